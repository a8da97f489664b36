// Wrappers around the host's function tables: every call the plug-in makes
// into the host goes through here.
#pragma once
#include <stdint.h>
#include <stddef.h>
#include "corvantis_host.h"
#include "velkara/tags.h"

// The host root, kept by InitPlugin for the life of the plug-in.
extern struct HostApi *HostApi;

// Interface version of the host root is at least ver.rev (0 without a root).
int HostInterfaceAtLeast(int ver, int rev);
// Interface version strictly above ver (ver.x for any x).
int HostInterfaceAbove(int ver);

// Memory. NULL means no memory (host error 1000).
void *HostAlloc(size_t size, const char *label);
void *HostAllocClear(size_t size, const char *label);
void HostFree(void *block);
// A copy of s in host memory; NULL when out of memory. NULL s gives "".
char *HostStrDup(const char *s, const char *label);

// Errors: the argument of the code returned next.
int RegisterErrorMessage(const char *text);
void SetErrorString(const char *s);
void SetErrorNumber(int n);
void GetErrorText(int code, char *buffer, int size);

// Strings.
int HostStrCaseCmp(const char *a, const char *b);
int HostCompareStrings(const char *a, const char *b);

// Host brushes and icons (graphics table), named by number. A slot the host
// leaves empty answers "none".
int HostObjectExists(int type, int number);
CvRGBData *HostGetRGBData(int number, CvTag *tags);
void HostFreeRGBData(CvRGBData *data);
const uint32_t *HostGetBrushPixels(int number, CvTag *tags);
void HostFreeBrushPixels(const uint32_t *pixels);
CvIconPixels *HostGetIconPixels(int number, int mode);
void HostFreeIconPixels(CvIconPixels *icon);
// Image files (graphics table): the host loads a file by name (tags: 1 = 1,
// 2 = double * scale, 3 = 1), NULL on failure; its ARGB pixels; freeing.
void *HostLoadImageFile(const char *name, CvTag *tags, int *width, int *height, int *extra);
const uint32_t *HostGetImagePixels(void *image);
void HostFreeImageFile(void *image);

// Host tags.
int QueryHostTags(CvTag *tags);
int HostSetTag(uintptr_t tag, intptr_t value);

// Clock.
void ReadClock(CvTime *t);
void SubtractTime(CvTime *a, const CvTime *b);

// Host displays and bitmaps (graphics table) and the charset check.
void *OpenHostDisplay(CvImageRef *ref, CvDisplayCallbackFn callback, void *userData, CvTag *tags);
void CloseHostDisplay(void *hostDisplay);
void RefreshHostDisplay(void *hostDisplay, int flags);
void ResizeHostDisplay(void *hostDisplay, int width, int height, CvTag *tags);
void QueryHostDisplay(void *hostDisplay, CvTag *tags);
void *LockHostBitMap(void *bitmap, CvBitMapLock *out);
int UnlockHostBitMap(void *lock);
int TestCharCode(uint32_t code);

// Events and callbacks.
uintptr_t AddEventHandler(const char *name, CvEventHandlerFn fn);
void RemoveEventHandler(uintptr_t handle);
uintptr_t RegisterCallback(int kind, void *fn, intptr_t userData);
void UnregisterCallback(uintptr_t handle);
int QueueNotification(CvContext context, uintptr_t handler, void *record);
int WithdrawNotification(void *record);
int HostDispatchEvents(CvContext context, int mode);
int SignalTimer(void *hostTimer, void *timer);
int CheckRaiseError(CvContext context, int code);
void PostHostEvent(void *receiver, int kind, void *payload);
void PostDisplayInput(void *hostDisplay, int kind, void *payload);
int GetEventHandlerRef(CvVM vm, const char *name, int *userDataRef);
// The application's icons (NULL when none), handed back with FreeAppIcons.
CvIconNode *GetAppIcons(void);
void FreeAppIcons(CvIconNode *list);

// Script VM (all take the VM state of the running command).
int CheckStringArg(CvVM vm, int n, const char **out);
int OptStringArg(CvVM vm, int n, const char *def, const char **out);
int CheckNumberArg(CvVM vm, int n, double *out);
int OptNumberArg(CvVM vm, int n, double def, double *out);
void FreeRegistryRef(CvVM vm, int ref);

// Catalog strings: the catalog text n, or def itself when there is none.
const char *GetCatalogString(int n, const char *def);
