// The adapter exports: each forwards its arguments to the body that serves
// it and returns that body's result; the exports that do no work.
#include "velkara/backend.h"
#include "velkara/entry.h"

// ---- event loop and timers
VELKARA_EXPORT int HandleEvents(CvContext context, int flags) { return DispatchHostEvents(context, flags); }
VELKARA_EXPORT int WaitEvents(CvContext) { return RunMainLoop(); }
VELKARA_EXPORT void ForceEventLoopIteration(void) { WakeUpEventLoop(); }
VELKARA_EXPORT void *RegisterTimer(void *hostTimer, int milliseconds, int oneShot) {
  return CreateHostTimer(hostTimer, milliseconds, oneShot);
}
VELKARA_EXPORT void FreeTimer(void *timer) { DeleteHostTimer(timer); }
VELKARA_EXPORT int Sleep(int milliseconds) {
  SleepMillis(milliseconds);
  return 0;
}

// ---- displays
VELKARA_EXPORT void *OpenDisplay(const char *title, int x, int y, int width, int height, int flags,
                                 CvTag *tags) {
  return adapter::OpenDisplay(title, x, y, width, height, flags, tags);
}
VELKARA_EXPORT int CloseDisplay(void *record) { return adapter::CloseDisplay(record); }
VELKARA_EXPORT int ChangeBufferSize(void *record, int width, int height) {
  return adapter::ChangeBufferSize(record, width, height);
}
VELKARA_EXPORT int ShowHideDisplay(void *record, int show) { return adapter::ShowHideDisplay(record, show); }
VELKARA_EXPORT int SizeMoveDisplay(void *record, int x, int y, int width, int height) {
  return adapter::SizeMoveDisplay(record, x, y, width, height);
}
VELKARA_EXPORT void SetDisplayTitle(void *record, const char *title) {
  adapter::SetDisplayTitle(record, title);
}
VELKARA_EXPORT void ActivateDisplay(void *record) { adapter::ActivateDisplay(record); }
VELKARA_EXPORT int SetDisplayAttributes(void *record, CvTag *tags) {
  return adapter::SetDisplayAttributes(record, tags);
}
VELKARA_EXPORT void GetMousePos(void *record, int *x, int *y) { adapter::GetMousePos(record, x, y); }
VELKARA_EXPORT uint32_t GetQualifiers(void *record) { return adapter::GetQualifiers(record); }
VELKARA_EXPORT int BltBitMap(void *bitmap, void *record, int *rect, int flags) {
  return adapter::BltBitMap(bitmap, record, rect, flags);
}
VELKARA_EXPORT void RectFill(void *record, int x, int y, int width, int height, uint32_t colour) {
  adapter::RectFill(record, x, y, width, height, colour);
}
VELKARA_EXPORT void WritePixel(void *record, int x, int y, uint32_t colour) {
  adapter::WritePixel(record, x, y, colour);
}
VELKARA_EXPORT void Line(void *record, int x1, int y1, int x2, int y2, uint32_t colour) {
  adapter::Line(record, x1, y1, x2, y2, colour);
}
VELKARA_EXPORT void VWait(void *record) { adapter::VWait(record); }

// ---- pointers
VELKARA_EXPORT void *CreatePointer(const uint32_t *pixels, int hotX, int hotY, int *width, int *height) {
  return adapter::CreatePointer(pixels, hotX, hotY, width, height);
}
VELKARA_EXPORT void FreePointer(void *cursor) { adapter::FreePointer(cursor); }
VELKARA_EXPORT void SetPointer(void *record, int type, void *cursor) {
  adapter::SetPointer(record, type, cursor);
}
VELKARA_EXPORT void ShowHidePointer(void *record, int show) { adapter::ShowHidePointer(record, show); }
VELKARA_EXPORT void MovePointer(void *record, int x, int y) { adapter::MovePointer(record, x, y); }

// ---- display menus
VELKARA_EXPORT int SetMenuBar(void *record, void *firstNode) { return adapter::SetMenuBar(record, firstNode); }
VELKARA_EXPORT int SetMenuAttributes(void *record, void *node, uint32_t set, uint32_t clear) {
  return adapter::SetMenuAttributes(record, node, set, clear);
}
VELKARA_EXPORT int GetMenuAttributes(void *record, void *node, int *flags) {
  return adapter::GetMenuAttributes(record, node, flags);
}

// ---- requesters
VELKARA_EXPORT int SystemRequest(CvContext context, const char *title, const char *body, int flags,
                                 int *result, CvTag *tags) {
  return adapter::SystemRequest(context, title, body, flags, result, tags);
}
VELKARA_EXPORT int FileRequest(CvContext context, const char *title, int flags, char **result,
                               CvTag *tags) {
  return adapter::FileRequest(context, title, flags, result, tags);
}
VELKARA_EXPORT int PathRequest(CvContext context, const char *title, intptr_t unused, char **result,
                               CvTag *tags) {
  return adapter::PathRequest(context, title, unused, result, tags);
}
VELKARA_EXPORT int StringRequest(CvContext context, const char *title, const char *body, int flags,
                                 char **result, CvTag *tags) {
  return adapter::StringRequest(context, title, body, flags, result, tags);
}
VELKARA_EXPORT int ListRequest(CvContext context, const char *title, const char *body,
                               const char *entries, intptr_t unused, int *result, CvTag *tags) {
  return adapter::ListRequest(context, title, body, entries, unused, result, tags);
}
VELKARA_EXPORT int FontRequest(CvContext context, const char *title, intptr_t unused, char **result,
                               int *style, CvTag *tags) {
  return adapter::FontRequest(context, title, unused, result, style, tags);
}
VELKARA_EXPORT int ColorRequest(CvContext context, const char *title, intptr_t unused, int *result,
                                CvTag *tags) {
  return adapter::ColorRequest(context, title, unused, result, tags);
}
VELKARA_EXPORT void FreeRequest(CvContext context, void *result) { adapter::FreeRequest(context, result); }

// ---- message ports and tray
VELKARA_EXPORT void *CreateIPCPort(const char *name) { return adapter::CreateIPCPort(name); }
VELKARA_EXPORT void FreeIPCPort(void *port) { adapter::FreeIPCPort(port); }
VELKARA_EXPORT int SendIPCMessage(const char *name, const void *data, int size) {
  return adapter::SendIPCMessage(name, data, size);
}
VELKARA_EXPORT int SetTrayIcon(CvContext context, const uint32_t *pixels, int width, int height,
                               CvTag *tags) {
  return adapter::SetTrayIcon(context, pixels, width, height, tags);
}

// ---- exports that do no work: the host asks, nothing is done
VELKARA_EXPORT int DetermineBorderSizes(void *, int *left, int *top, int *right, int *bottom) {
  if (left) *left = 0;
  if (top) *top = 0;
  if (right) *right = 0;
  if (bottom) *bottom = 0;
  return 0;
}
VELKARA_EXPORT int BeginDoubleBuffer(void *) { return 0; }
VELKARA_EXPORT int EndDoubleBuffer(void *) { return 0; }
VELKARA_EXPORT int Flip(void *) { return 0; }
VELKARA_EXPORT int Cls(void *) { return 0; }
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
VELKARA_EXPORT intptr_t GetBitMapAttr(void *) { return 0; }
