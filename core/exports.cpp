// The adapter exports: each forwards its arguments to the body that serves
// it (the display services of velkara/services.h, or the backend) and
// returns that body's result; the exports that do no work.
#include "velkara/backend.h"
#include "velkara/entry.h"
#include "velkara/services.h"

// ---- event loop and timers
VELKARA_EXPORT int HandleEvents(CvContext context, int flags) { return DispatchHostEvents(context, flags); }
// The context argument is not passed on; the host gets whatever RunMainLoop returns, and the call
// lasts as long as that loop runs.
VELKARA_EXPORT int WaitEvents(CvContext) { return RunMainLoop(); }
// Only WakeUpEventLoop is called, and nothing is returned, so the host cannot learn whether the
// wake-up took effect.
VELKARA_EXPORT void ForceEventLoopIteration(void) { WakeUpEventLoop(); }
// The host's timer pointer, the period in milliseconds and the one-shot flag go on unchanged, and
// the pointer CreateHostTimer gives back is returned as it stands.
VELKARA_EXPORT void *RegisterTimer(void *hostTimer, int milliseconds, int oneShot) {
  return CreateHostTimer(hostTimer, milliseconds, oneShot);
}
// The pointer goes to DeleteHostTimer as given, with no check here for null or for a timer already
// deleted.
VELKARA_EXPORT void FreeTimer(void *timer) { DeleteHostTimer(timer); }
// Always reports 0, whatever SleepMillis does with the value; a zero or negative duration is
// passed on as it stands.
VELKARA_EXPORT int Sleep(int milliseconds) {
  SleepMillis(milliseconds);
  return 0;
}

// ---- displays
VELKARA_EXPORT void *OpenDisplay(const char *title, int x, int y, int width, int height, int flags,
                                 CvTag *tags) {
  // Each display, pointer, menu, requester, port and tray export from here down to SetTrayIcon
  // calls the CoreDisplayCalls member of the same name with its arguments in the same order. Where
  // that member has a result, it is returned unchanged.
  return CoreDisplayCalls.OpenDisplay(title, x, y, width, height, flags, tags);
}
VELKARA_EXPORT int CloseDisplay(void *record) { return CoreDisplayCalls.CloseDisplay(record); }
// Only the new width and height go with the record; whether the buffer keeps its contents is left
// to the table.
VELKARA_EXPORT int ChangeBufferSize(void *record, int width, int height) {
  return CoreDisplayCalls.ChangeBufferSize(record, width, height);
}
VELKARA_EXPORT int ShowHideDisplay(void *record, int show) { return CoreDisplayCalls.ShowHideDisplay(record, show); }
VELKARA_EXPORT int SizeMoveDisplay(void *record, int x, int y, int width, int height) {
  return CoreDisplayCalls.SizeMoveDisplay(record, x, y, width, height);
}
VELKARA_EXPORT void SetDisplayTitle(void *record, const char *title) {
  CoreDisplayCalls.SetDisplayTitle(record, title);
}
VELKARA_EXPORT void ActivateDisplay(void *record) { CoreDisplayCalls.ActivateDisplay(record); }
VELKARA_EXPORT int SetDisplayAttributes(void *record, CvTag *tags) {
  return CoreDisplayCalls.SetDisplayAttributes(record, tags);
}
// Nothing is returned. The position reaches the host only through the x and y pointers, which the
// table is handed as they are.
VELKARA_EXPORT void GetMousePos(void *record, int *x, int *y) { CoreDisplayCalls.GetMousePos(record, x, y); }
VELKARA_EXPORT uint32_t GetQualifiers(void *record) { return CoreDisplayCalls.GetQualifiers(record); }
// rect is an int pointer, not a struct, so its layout is whatever the table's BltBitMap reads from
// it.
VELKARA_EXPORT int BltBitMap(void *bitmap, void *record, int *rect, int flags) {
  return CoreDisplayCalls.BltBitMap(bitmap, record, rect, flags);
}
VELKARA_EXPORT void RectFill(void *record, int x, int y, int width, int height, uint32_t colour) {
  CoreDisplayCalls.RectFill(record, x, y, width, height, colour);
}
VELKARA_EXPORT void WritePixel(void *record, int x, int y, uint32_t colour) {
  CoreDisplayCalls.WritePixel(record, x, y, colour);
}
VELKARA_EXPORT void Line(void *record, int x1, int y1, int x2, int y2, uint32_t colour) {
  CoreDisplayCalls.Line(record, x1, y1, x2, y2, colour);
}
VELKARA_EXPORT void VWait(void *record) { CoreDisplayCalls.VWait(record); }

// ---- pointers
VELKARA_EXPORT void *CreatePointer(const uint32_t *pixels, int hotX, int hotY, int *width, int *height) {
  // width and height are passed as pointers rather than values. The cursor pointer returned is the
  // kind FreePointer and SetPointer below take.
  return CoreDisplayCalls.CreatePointer(pixels, hotX, hotY, width, height);
}
VELKARA_EXPORT void FreePointer(void *cursor) { CoreDisplayCalls.FreePointer(cursor); }
VELKARA_EXPORT void SetPointer(void *record, int type, void *cursor) {
  CoreDisplayCalls.SetPointer(record, type, cursor);
}
VELKARA_EXPORT void ShowHidePointer(void *record, int show) { CoreDisplayCalls.ShowHidePointer(record, show); }
VELKARA_EXPORT void MovePointer(void *record, int x, int y) { CoreDisplayCalls.MovePointer(record, x, y); }

// ---- display menus
VELKARA_EXPORT int SetMenuBar(void *record, void *firstNode) { return CoreDisplayCalls.SetMenuBar(record, firstNode); }
VELKARA_EXPORT int SetMenuAttributes(void *record, void *node, uint32_t set, uint32_t clear) {
  return CoreDisplayCalls.SetMenuAttributes(record, node, set, clear);
}
VELKARA_EXPORT int GetMenuAttributes(void *record, void *node, int *flags) {
  return CoreDisplayCalls.GetMenuAttributes(record, node, flags);
}

// ---- requesters
VELKARA_EXPORT int SystemRequest(CvContext context, const char *title, const char *body, int flags,
                                 int *result, CvTag *tags) {
  // The status is the int return, while the answer itself comes back through the result pointer.
  return CoreDisplayCalls.SystemRequest(context, title, body, flags, result, tags);
}
VELKARA_EXPORT int FileRequest(CvContext context, const char *title, int flags, char **result,
                               CvTag *tags) {
  return CoreDisplayCalls.FileRequest(context, title, flags, result, tags);
}
VELKARA_EXPORT int PathRequest(CvContext context, const char *title, intptr_t unused, char **result,
                               CvTag *tags) {
  // The intptr_t argument is passed through under the name it has, as in ListRequest, FontRequest
  // and ColorRequest.
  return CoreDisplayCalls.PathRequest(context, title, unused, result, tags);
}
VELKARA_EXPORT int StringRequest(CvContext context, const char *title, const char *body, int flags,
                                 char **result, CvTag *tags) {
  return CoreDisplayCalls.StringRequest(context, title, body, flags, result, tags);
}
VELKARA_EXPORT int ListRequest(CvContext context, const char *title, const char *body,
                               const char *entries, intptr_t unused, int *result, CvTag *tags) {
  return CoreDisplayCalls.ListRequest(context, title, body, entries, unused, result, tags);
}
VELKARA_EXPORT int FontRequest(CvContext context, const char *title, intptr_t unused, char **result,
                               int *style, CvTag *tags) {
  return CoreDisplayCalls.FontRequest(context, title, unused, result, style, tags);
}
VELKARA_EXPORT int ColorRequest(CvContext context, const char *title, intptr_t unused, int *result,
                                CvTag *tags) {
  return CoreDisplayCalls.ColorRequest(context, title, unused, result, tags);
}
// Nothing is returned, so a failure inside the table's FreeRequest cannot reach the host.
VELKARA_EXPORT void FreeRequest(CvContext context, void *result) { CoreDisplayCalls.FreeRequest(context, result); }

// ---- message ports and tray
VELKARA_EXPORT void *CreateIPCPort(const char *name) { return CoreDisplayCalls.CreateIPCPort(name); }
VELKARA_EXPORT void FreeIPCPort(void *port) { CoreDisplayCalls.FreeIPCPort(port); }
// Unlike FreeIPCPort, this takes a port name rather than a port pointer, along with size bytes of
// data.
VELKARA_EXPORT int SendIPCMessage(const char *name, const void *data, int size) {
  return CoreDisplayCalls.SendIPCMessage(name, data, size);
}
VELKARA_EXPORT int SetTrayIcon(CvContext context, const uint32_t *pixels, int width, int height,
                               CvTag *tags) {
  return CoreDisplayCalls.SetTrayIcon(context, pixels, width, height, tags);
}

// ---- exports that do no work: the host asks, nothing is done
VELKARA_EXPORT int DetermineBorderSizes(void *, int *left, int *top, int *right, int *bottom) {
  // Each of the four out pointers is written only when it is non-null. For example, a host passing
  // only left and top reads 0 and 0 there, right and bottom are not touched, and the call returns
  // 0.
  if (left) *left = 0;
  if (top) *top = 0;
  if (right) *right = 0;
  if (bottom) *bottom = 0;
  return 0;
}
// These ignore their argument and report 0, so every buffer, flip and clear request looks
// accepted.
VELKARA_EXPORT int BeginDoubleBuffer(void *) { return 0; }
VELKARA_EXPORT int EndDoubleBuffer(void *) { return 0; }
VELKARA_EXPORT int Flip(void *) { return 0; }
VELKARA_EXPORT int Cls(void *) { return 0; }
// The allocating and reading exports return nullptr, and their Free partners do nothing. A host
// that checks for null before using or freeing the result therefore never reaches the Free call
// with anything real.
VELKARA_EXPORT void *GetMonitorInfo(void *) { return nullptr; }
VELKARA_EXPORT void FreeMonitorInfo(void *) {}
VELKARA_EXPORT void *GrabScreenPixels(void *) { return nullptr; }
VELKARA_EXPORT void FreeGrabScreenPixels(void *) {}
VELKARA_EXPORT void *AllocVideoBitMap(void *) { return nullptr; }
VELKARA_EXPORT void FreeVideoBitMap(void *) {}
VELKARA_EXPORT void *ReadVideoPixels(void *) { return nullptr; }
VELKARA_EXPORT void FreeVideoPixels(void *) {}
VELKARA_EXPORT int DoVideoBitMapMethod(void *) { return 0; }
VELKARA_EXPORT void *AllocBitMap(void *) { return nullptr; }
VELKARA_EXPORT void FreeBitMap(void *) {}
VELKARA_EXPORT void *LockBitMap(void *) { return nullptr; }
VELKARA_EXPORT void UnLockBitMap(void *) {}
// Returns 0 for any attribute, since the single argument is never read.
VELKARA_EXPORT intptr_t GetBitMapAttr(void *) { return 0; }
