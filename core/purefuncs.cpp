// The plug-in's calls into the host.
#include "velkara/purefuncs.h"
#include <string.h>

// Table of host entry points that every wrapper below calls through. HostInterfaceAtLeast,
// HostInterfaceAbove and WithdrawNotification return 0 while it is null; most other wrappers
// dereference it directly and so expect it to be set first.
struct HostApi *HostApi;

// Compares version first, then revision only when the versions are equal. For a host at 3.2, (3,1)
// gives 1, (3,5) gives 0 and (2,9) gives 1, because any higher version passes regardless of
// revision.
int HostInterfaceAtLeast(int ver, int rev) {
  if (!HostApi) return 0;
  return HostApi->Version > ver || (HostApi->Version == ver && HostApi->Revision >= rev);
}

// The test is strict, so a host at version 3 with any revision gives 0 for HostInterfaceAbove(3).
int HostInterfaceAbove(int ver) { return HostApi && HostApi->Version > ver; }

// HostAlloc and HostAllocClear differ only in the last flag passed to the host allocator: 0 here,
// 1 for the clearing variant.
void *HostAlloc(size_t size, const char *label) { return HostApi->System->Alloc(size, label, 0); }
void *HostAllocClear(size_t size, const char *label) { return HostApi->System->Alloc(size, label, 1); }
// A null block is skipped, so callers may free unconditionally.
void HostFree(void *block) {
  if (block) HostApi->System->Free(block);
}

// A null source is copied as the empty string, so the result is a one-byte buffer holding only the
// terminator. The n + 1 bytes include the terminating zero, and a failed allocation returns null
// without copying.
char *HostStrDup(const char *s, const char *label) {
  if (!s) s = "";
  size_t n = strlen(s);
  char *copy = (char *)HostAlloc(n + 1, label);
  if (copy) memcpy(copy, s, n + 1);
  return copy;
}

int RegisterErrorMessage(const char *text) { return HostApi->System->RegisterErrorMessage(text); }
void SetErrorString(const char *s) { HostApi->System->SetErrorString(s); }
void SetErrorNumber(int n) { HostApi->System->SetErrorNumber(n); }
void GetErrorText(int code, char *buffer, int size) { HostApi->System->GetErrorText(code, buffer, size); }

int HostStrCaseCmp(const char *a, const char *b) { return HostApi->String->StrCaseCmp(a, b); }
// Passes 0 as the host's third argument. StrCaseCmp above takes only the two strings.
int HostCompareStrings(const char *a, const char *b) { return HostApi->String->CompareStrings(a, b, 0); }

int QueryHostTags(CvTag *tags) { return HostApi->System->QueryHostTags(tags); }
int HostSetTag(uintptr_t tag, intptr_t value) { return HostApi->System->SetTag(tag, value); }

void ReadClock(CvTime *t) { HostApi->System->ReadClock(t); }
void SubtractTime(CvTime *a, const CvTime *b) { HostApi->System->SubtractTime(a, b); }

uintptr_t AddEventHandler(const char *name, CvEventHandlerFn fn) {
  return HostApi->System->AddEventHandler(name, fn);
}
void RemoveEventHandler(uintptr_t handle) { HostApi->System->RemoveEventHandler(handle); }
uintptr_t RegisterCallback(int kind, void *fn, intptr_t userData) {
  return HostApi->System->RegisterCallback(kind, fn, userData);
}
void UnregisterCallback(uintptr_t handle) { HostApi->System->UnregisterCallback(handle); }
int QueueNotification(CvContext context, uintptr_t handler, void *record) {
  return HostApi->System->QueueNotification(context, handler, record);
}
int WithdrawNotification(void *record) {
  return HostApi ? HostApi->System->WithdrawNotification(record) : 0;
}
int HostDispatchEvents(CvContext context, int mode) {
  return HostApi->System->DispatchEvents(context, mode, 0);
}
int SignalTimer(void *hostTimer, void *timer) { return HostApi->System->SignalTimer(hostTimer, timer); }
int CheckRaiseError(CvContext context, int code) {
  return HostApi->System->CheckRaiseError(context, code, 0);
}
void PostHostEvent(void *receiver, int kind, void *payload) {
  HostApi->System->PostHostEvent(receiver, kind, payload, 0);
}
void PostDisplayInput(void *hostDisplay, int kind, void *payload) {
  HostApi->System->PostDisplayInput(hostDisplay, kind, payload);
}
int GetEventHandlerRef(CvVM vm, const char *name, int *userDataRef) {
  // Tag list: entry 1 carries the out-pointer and {0, 0} ends the list. When userDataRef is null,
  // tags + 1 passes only the terminator, an empty list.
  CvTag tags[2] = {{1, (intptr_t)userDataRef}, {0, 0}};
  // Preset to CV_NOREF so the caller sees no reference if the host leaves it unwritten.
  if (userDataRef) *userDataRef = CV_NOREF;
  return HostApi->System->GetEventHandlerRef(vm, name, userDataRef ? tags : tags + 1);
}
CvIconNode *GetAppIcons(void) { return HostApi->System->GetAppIcons(); }
// A null list is not passed to the host.
void FreeAppIcons(CvIconNode *list) {
  if (list) HostApi->System->FreeAppIcons(list);
}

// ---- host brushes and icons
static CvGraphicsTable *Graphics(void) { return HostApi ? HostApi->Graphics : nullptr; }
// Each image helper wraps the number in a CvImageRef whose second field is 0. It returns 0 or null
// when there is no graphics table or the table lacks that entry.
int HostObjectExists(int type, int number) {
  CvImageRef ref = {number, 0};
  CvGraphicsTable *g = Graphics();
  return g && g->CheckObjectExists ? g->CheckObjectExists(type, &ref, 0) : 0;
}
CvRGBData *HostGetRGBData(int number, CvTag *tags) {
  CvImageRef ref = {number, 0};
  CvGraphicsTable *g = Graphics();
  return g && g->GetRGBData ? g->GetRGBData(&ref, tags) : nullptr;
}
void HostFreeRGBData(CvRGBData *data) {
  // Frees only non-null data, and only when the table supplies FreeRGBData.
  if (data && Graphics()->FreeRGBData) Graphics()->FreeRGBData(data);
}
const uint32_t *HostGetBrushPixels(int number, CvTag *tags) {
  CvImageRef ref = {number, 0};
  CvGraphicsTable *g = Graphics();
  return g && g->GetBrushPixels ? g->GetBrushPixels(&ref, tags) : nullptr;
}
void HostFreeBrushPixels(const uint32_t *pixels) {
  if (pixels && Graphics()->FreeBrushPixels) Graphics()->FreeBrushPixels(pixels);
}
CvIconPixels *HostGetIconPixels(int number, int mode) {
  CvImageRef ref = {number, 0};
  CvGraphicsTable *g = Graphics();
  // The two zero arguments around mode are fixed here; callers choose only the number and the
  // mode.
  return g && g->GetIconPixels ? g->GetIconPixels(&ref, 0, mode, 0) : nullptr;
}
void HostFreeIconPixels(CvIconPixels *icon) {
  if (icon && Graphics()->FreeIconPixels) Graphics()->FreeIconPixels(icon);
}
void *HostLoadImageFile(const char *name, CvTag *tags, int *width, int *height, int *extra) {
  CvGraphicsTable *g = Graphics();
  return g && g->LoadImageFile ? g->LoadImageFile(name, tags, width, height, extra) : nullptr;
}
const uint32_t *HostGetImagePixels(void *image) {
  CvGraphicsTable *g = Graphics();
  // A null image also yields null without calling the host.
  return image && g && g->GetImagePixels ? g->GetImagePixels(image) : nullptr;
}
void HostFreeImageFile(void *image) {
  if (image && Graphics()->FreeImageFile) Graphics()->FreeImageFile(image);
}

// Passes null for the host's final out-argument.
int CheckStringArg(CvVM vm, int n, const char **out) {
  return HostApi->VM->CheckStringArg(vm, n, out, nullptr);
}
int OptStringArg(CvVM vm, int n, const char *def, const char **out) {
  return HostApi->VM->OptStringArg(vm, n, def, out, nullptr);
}
int CheckNumberArg(CvVM vm, int n, double *out) { return HostApi->VM->CheckNumberArg(vm, n, out); }
int OptNumberArg(CvVM vm, int n, double def, double *out) {
  return HostApi->VM->OptNumberArg(vm, n, def, out);
}
void FreeRegistryRef(CvVM vm, int ref) {
  // Skips CV_NOREF and a null vm, so unset references can be freed without a check.
  if (ref != CV_NOREF && vm) HostApi->VM->RefFree(vm, ref);
}

const char *GetCatalogString(int n, const char *def) {
  return HostApi->Locale->GetCatalogString(n, def);
}

// ---- host displays and bitmaps
void *OpenHostDisplay(CvImageRef *ref, CvDisplayCallbackFn callback, void *userData, CvTag *tags) {
  return HostApi->Graphics->OpenHostDisplay(ref, callback, userData, tags);
}
void CloseHostDisplay(void *hostDisplay) { HostApi->Graphics->CloseHostDisplay(hostDisplay); }
void RefreshHostDisplay(void *hostDisplay, int flags) {
  HostApi->Graphics->RefreshHostDisplay(hostDisplay, flags);
}
void ResizeHostDisplay(void *hostDisplay, int width, int height, CvTag *tags) {
  HostApi->Graphics->ResizeHostDisplay(hostDisplay, width, height, tags);
}
void QueryHostDisplay(void *hostDisplay, CvTag *tags) {
  HostApi->Graphics->QueryHostDisplay(hostDisplay, tags);
}
void *LockHostBitMap(void *bitmap, CvBitMapLock *out) {
  // The lock call's second and fourth arguments are fixed at 0. The returned pointer is what
  // UnlockHostBitMap expects.
  return HostApi->Graphics->LockHostBitMap(bitmap, 0, out, 0);
}
int UnlockHostBitMap(void *lock) { return HostApi->Graphics->UnlockHostBitMap(lock); }
int TestCharCode(uint32_t code) { return HostApi->Charset->TestCharCode(code); }
