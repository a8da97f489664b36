// The plug-in's exported entry points: the only symbols velkara.cvx makes
// visible. The host finds them by name; in-process test programs call them
// directly.
#pragma once
#include <stdint.h>
#include "corvantis_host.h"

// extern "C" keeps each name unmangled, so the host's lookup by plain name finds the symbol, and
// default visibility exports it even where the rest of the library stays hidden.
#define VELKARA_EXPORT extern "C" __attribute__((visibility("default")))

// The plain version tag of the library.
extern const char VelkaraVersionTag[];

// ---- life cycle
VELKARA_EXPORT int InitPlugin(CvPluginInfo *info, struct HostApi *api);
// ClosePlugin returns nothing, so the host gets no failure report from the plug-in's teardown.
VELKARA_EXPORT void ClosePlugin(void);
VELKARA_EXPORT int RequirePlugin(CvContext context, intptr_t a, intptr_t b, intptr_t c, CvTag *tags);
VELKARA_EXPORT int InitLibrary(CvVM vm);
VELKARA_EXPORT void FreeLibrary(CvVM vm);
VELKARA_EXPORT int GetExtensions(int query);

// ---- script library
VELKARA_EXPORT const char *GetBaseTable(void);
// The command, constant and help tables come back as pointers to const: the host reads them and
// must not write into them.
VELKARA_EXPORT const CvCommand *GetCommands(void);
VELKARA_EXPORT const CvConstant *GetConstants(void);
VELKARA_EXPORT const CvHelpString *GetHelpStrings(void);

// ---- event loop and timers
VELKARA_EXPORT int HandleEvents(CvContext context, int flags);
VELKARA_EXPORT int WaitEvents(CvContext context);
VELKARA_EXPORT void ForceEventLoopIteration(void);
// The void pointer RegisterTimer returns is the caller's only handle on the timer, and FreeTimer
// takes that same pointer back.
VELKARA_EXPORT void *RegisterTimer(void *hostTimer, int milliseconds, int oneShot);
VELKARA_EXPORT void FreeTimer(void *timer);
VELKARA_EXPORT int Sleep(int milliseconds);

// ---- displays
VELKARA_EXPORT void *OpenDisplay(const char *title, int x, int y, int width, int height, int flags,
                                 CvTag *tags);
// The record that every display call below takes is the opaque pointer OpenDisplay returned;
// CloseDisplay takes it for the last time.
VELKARA_EXPORT int CloseDisplay(void *record);
VELKARA_EXPORT int ChangeBufferSize(void *record, int width, int height);
VELKARA_EXPORT int ShowHideDisplay(void *record, int show);
VELKARA_EXPORT int SizeMoveDisplay(void *record, int x, int y, int width, int height);
VELKARA_EXPORT void SetDisplayTitle(void *record, const char *title);
VELKARA_EXPORT void ActivateDisplay(void *record);
VELKARA_EXPORT int SetDisplayAttributes(void *record, CvTag *tags);
VELKARA_EXPORT void GetMousePos(void *record, int *x, int *y);
VELKARA_EXPORT uint32_t GetQualifiers(void *record);
// BltBitMap takes the bitmap first and the display record second, the reverse of the other display
// calls, which all begin with the record.
VELKARA_EXPORT int BltBitMap(void *bitmap, void *record, int *rect, int flags);
VELKARA_EXPORT void RectFill(void *record, int x, int y, int width, int height, uint32_t colour);
VELKARA_EXPORT void WritePixel(void *record, int x, int y, uint32_t colour);
VELKARA_EXPORT void Line(void *record, int x1, int y1, int x2, int y2, uint32_t colour);
VELKARA_EXPORT void VWait(void *record);

// ---- pointers
VELKARA_EXPORT void *CreatePointer(const uint32_t *pixels, int hotX, int hotY, int *width, int *height);
// FreePointer and SetPointer take the cursor pointer that CreatePointer returned.
VELKARA_EXPORT void FreePointer(void *cursor);
VELKARA_EXPORT void SetPointer(void *record, int type, void *cursor);
VELKARA_EXPORT void ShowHidePointer(void *record, int show);
VELKARA_EXPORT void MovePointer(void *record, int x, int y);

// ---- display menus
VELKARA_EXPORT int SetMenuBar(void *record, void *firstNode);
VELKARA_EXPORT int SetMenuAttributes(void *record, void *node, uint32_t set, uint32_t clear);
VELKARA_EXPORT int GetMenuAttributes(void *record, void *node, int *flags);

// ---- requesters
VELKARA_EXPORT int SystemRequest(CvContext context, const char *title, const char *body, int flags,
                                 int *result, CvTag *tags);
// Each requester's dialog holds one modal level (velkara/holds.h) while it runs, so once all 63
// hold places are taken the loop is not opened and the call is refused.
VELKARA_EXPORT int FileRequest(CvContext context, const char *title, int flags, char **result,
                               CvTag *tags);
VELKARA_EXPORT int PathRequest(CvContext context, const char *title, intptr_t unused, char **result,
                               CvTag *tags);
VELKARA_EXPORT int StringRequest(CvContext context, const char *title, const char *body, int flags,
                                 char **result, CvTag *tags);
VELKARA_EXPORT int ListRequest(CvContext context, const char *title, const char *body,
                               const char *entries, intptr_t unused, int *result, CvTag *tags);
VELKARA_EXPORT int FontRequest(CvContext context, const char *title, intptr_t unused, char **result,
                               int *style, CvTag *tags);
VELKARA_EXPORT int ColorRequest(CvContext context, const char *title, intptr_t unused, int *result,
                                CvTag *tags);
// FreeRequest takes a context and an untyped result, matching the char ** outputs through which
// the requesters above hand back their results.
VELKARA_EXPORT void FreeRequest(CvContext context, void *result);

// ---- message ports and tray
VELKARA_EXPORT void *CreateIPCPort(const char *name);
VELKARA_EXPORT void FreeIPCPort(void *port);
// SendIPCMessage names its target port by name, not by the pointer CreateIPCPort gives, so a
// sender needs no port of its own; size counts the bytes at data.
VELKARA_EXPORT int SendIPCMessage(const char *name, const void *data, int size);
// A context menu opened on the tray icon is held as a HoldContextMenu with no Object
// (velkara/holds.h).
VELKARA_EXPORT int SetTrayIcon(CvContext context, const uint32_t *pixels, int width, int height,
                               CvTag *tags);

// ---- exports that do no work
VELKARA_EXPORT int DetermineBorderSizes(void *unused, int *left, int *top, int *right, int *bottom);
VELKARA_EXPORT int BeginDoubleBuffer(void *record);
VELKARA_EXPORT int EndDoubleBuffer(void *record);
VELKARA_EXPORT int Flip(void *record);
VELKARA_EXPORT int Cls(void *record);
// GetMonitorInfo, GrabScreenPixels, AllocVideoBitMap, ReadVideoPixels, AllocBitMap and LockBitMap
// each have a release call declared right after them that takes a void pointer back.
VELKARA_EXPORT void *GetMonitorInfo(void *unused);
VELKARA_EXPORT void FreeMonitorInfo(void *info);
VELKARA_EXPORT void *GrabScreenPixels(void *unused);
VELKARA_EXPORT void FreeGrabScreenPixels(void *pixels);
VELKARA_EXPORT void *AllocVideoBitMap(void *unused);
VELKARA_EXPORT void FreeVideoBitMap(void *bitmap);
VELKARA_EXPORT void *ReadVideoPixels(void *unused);
VELKARA_EXPORT void FreeVideoPixels(void *pixels);
VELKARA_EXPORT int DoVideoBitMapMethod(void *unused);
VELKARA_EXPORT void *AllocBitMap(void *unused);
VELKARA_EXPORT void FreeBitMap(void *bitmap);
VELKARA_EXPORT void *LockBitMap(void *unused);
VELKARA_EXPORT void UnLockBitMap(void *lock);
VELKARA_EXPORT intptr_t GetBitMapAttr(void *unused);

// The host callbacks (not exported: the host receives them through
// RegisterCallback).
int OnStringModeChanged(int value);
// These are declared without VELKARA_EXPORT, so they keep C++ linkage and stay out of the exported
// set; the host reaches them only through the pointers given to RegisterCallback.
void OnDisplayDropTarget(void *record, int enable);
