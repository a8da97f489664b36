// The services of the list and tree widgets (lists/) and of the displays
// (display/) that the core calls.
//
// lists/ and display/ build on the core and the backend; the core never
// calls them by name. It reaches them through the two tables below, which
// RegisterListSubsystem and RegisterDisplaySubsystem (velkara/backend.h)
// fill, together with the backend's own tables, when the plug-in is loaded.
// A program that links the core without those folders (the loader's fuzz
// target) fills the entries it needs itself.
//
// Until then every entry is a stand-in that reports the services nobody
// registered on stderr and aborts, so a forgotten registration fails loudly
// at the first call instead of calling through a null pointer.
#pragma once
#include <stdint.h>
#include <stdlib.h>
#include "corvantis_host.h"
#include "velkara/tags.h"

struct ZoadObject;

// Reports a call into services that were never registered, and aborts.
[[noreturn]] void UnregisteredServiceCall(const char *services);

// A stand-in entry of a table of calls between the folders: it converts to
// a pointer to a function of any signature, which hands Name to Report (a
// function that says on stderr what was never registered, and aborts).
// The core's service tables and the backend's subsystem tables both start
// out filled with these.
template <const char *Name, void (*Report)(const char *)>
struct UnregisteredCalls {
  template <typename R, typename... A>
  static R Call(A...) {
    Report(Name);
    abort();
  }
  template <typename R, typename... A>
  using Function = R (*)(A...);
  template <typename R, typename... A>
  constexpr operator Function<R, A...>() const {
    return &Call<R, A...>;
  }
};

namespace service_detail {
inline constexpr char Lists[] = "list and image";
inline constexpr char Displays[] = "display";
template <const char *Services>
using Unregistered = UnregisteredCalls<Services, UnregisteredServiceCall>;
}  // namespace service_detail

// Host bitmaps, the image-list registry and list columns (lists/). The
// functions are those of the same names declared in velkara/backend.h.
struct CoreListServices {
  using Unset = service_detail::Unregistered<service_detail::Lists>;
  void (*FreeImageRegistry)(void) = Unset();
  void (*DeleteBitmap)(void *bitmap) = Unset();
  void *(*BitmapFromHost)(const uint32_t *pixels, int width, int height) = Unset();
  void (*UnregisterImages)(void *imageList, void *bitmap) = Unset();
  void (*ReplaceImage)(void *oldBitmap, void *newBitmap) = Unset();
  uint32_t (*ImageHandleOf)(void *bitmap) = Unset();
  int (*SetColumnAttrs)(ZoadObject *object, TagPair *tags) = Unset();
  int (*GetColumnAttr)(ZoadObject *object, uint32_t tag, intptr_t *value) = Unset();
  void (*RefreshColumnWidths)(ZoadObject *object) = Unset();
  int (*IsListBox)(void *control) = Unset();
};

// The bodies of the display, pointer, menu, requester, message-port and tray
// exports (core/exports.cpp forwards each export to the entry of its name),
// the Request command's message box and the About box (display/). The
// functions are those of the same names declared in velkara/backend.h.
struct CoreDisplayServices {
  using Unset = service_detail::Unregistered<service_detail::Displays>;
  void *(*OpenDisplay)(const char *title, int x, int y, int width, int height, int flags,
                       CvTag *tags) = Unset();
  int (*CloseDisplay)(void *record) = Unset();
  int (*ChangeBufferSize)(void *record, int width, int height) = Unset();
  int (*ShowHideDisplay)(void *record, int show) = Unset();
  int (*SizeMoveDisplay)(void *record, int x, int y, int width, int height) = Unset();
  void (*SetDisplayTitle)(void *record, const char *title) = Unset();
  void (*ActivateDisplay)(void *record) = Unset();
  int (*SetDisplayAttributes)(void *record, CvTag *tags) = Unset();
  void (*GetMousePos)(void *record, int *x, int *y) = Unset();
  uint32_t (*GetQualifiers)(void *record) = Unset();
  int (*BltBitMap)(void *bitmap, void *record, int *rect, int flags) = Unset();
  void (*RectFill)(void *record, int x, int y, int width, int height, uint32_t colour) = Unset();
  void (*WritePixel)(void *record, int x, int y, uint32_t colour) = Unset();
  void (*Line)(void *record, int x1, int y1, int x2, int y2, uint32_t colour) = Unset();
  void (*VWait)(void *record) = Unset();
  void (*SetDisplayDropTarget)(void *record, int enable) = Unset();

  void *(*CreatePointer)(const uint32_t *pixels, int hotX, int hotY, int *width,
                         int *height) = Unset();
  void (*FreePointer)(void *cursor) = Unset();
  void (*SetPointer)(void *record, int type, void *cursor) = Unset();
  void (*ShowHidePointer)(void *record, int show) = Unset();
  void (*MovePointer)(void *record, int x, int y) = Unset();

  int (*SetMenuBar)(void *record, void *firstNode) = Unset();
  int (*SetMenuAttributes)(void *record, void *node, uint32_t set, uint32_t clear) = Unset();
  int (*GetMenuAttributes)(void *record, void *node, int *flags) = Unset();

  int (*SystemRequest)(CvContext context, const char *title, const char *body, int flags,
                       int *result, CvTag *tags) = Unset();
  int (*FileRequest)(CvContext context, const char *title, int flags, char **result,
                     CvTag *tags) = Unset();
  int (*PathRequest)(CvContext context, const char *title, intptr_t unused, char **result,
                     CvTag *tags) = Unset();
  int (*StringRequest)(CvContext context, const char *title, const char *body, int flags,
                       char **result, CvTag *tags) = Unset();
  int (*ListRequest)(CvContext context, const char *title, const char *body, const char *entries,
                     intptr_t unused, int *result, CvTag *tags) = Unset();
  int (*FontRequest)(CvContext context, const char *title, intptr_t unused, char **result,
                     int *style, CvTag *tags) = Unset();
  int (*ColorRequest)(CvContext context, const char *title, intptr_t unused, int *result,
                      CvTag *tags) = Unset();
  void (*FreeRequest)(CvContext context, void *result) = Unset();

  void *(*CreateIPCPort)(const char *name) = Unset();
  void (*FreeIPCPort)(void *port) = Unset();
  int (*SendIPCMessage)(const char *name, const void *data, int size) = Unset();

  int (*SetTrayIcon)(CvContext context, const uint32_t *pixels, int width, int height,
                     CvTag *tags) = Unset();

  int (*ScriptRequest)(const char *title, const char *body, const char *buttons, const char *icon,
                       int *result) = Unset();
  int (*ShowAboutDialog)(const uint32_t *pixels, int width, int height, const char *text) = Unset();
};

extern CoreListServices CoreListCalls;
extern CoreDisplayServices CoreDisplayCalls;
