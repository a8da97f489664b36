// The services of the list and tree widgets (lists/) and of the displays
// (display/) that the backend calls.
//
// lists/ and display/ build on the backend: they include its headers and
// call it directly. The backend never includes theirs nor calls them by
// name: it reaches them through the two tables below, which
// RegisterListSubsystem and RegisterDisplaySubsystem (velkara/backend.h)
// fill when the plug-in starts, before wxWidgets does. A program that links
// the objects itself (tests, benchmarks, fuzz targets) registers them too.
//
// Until then every entry is a stand-in that reports the subsystem nobody
// registered on stderr and aborts, so a forgotten registration fails loudly
// at the first call instead of calling through a null pointer.
#pragma once
#include <stdint.h>
#include "velkara/services.h"
#include "velkara/tags.h"

class wxBitmap;
class wxBookCtrlBase;
class wxIcon;
class wxListCtrl;
class wxObject;
class wxSize;
class wxTreeCtrl;
class wxWindow;
struct DisplayRecord;  // a display's record: its layout belongs to display/
struct NotifyRecord;

// Reports a call into a subsystem that was never registered, and aborts.
[[noreturn]] void UnregisteredSubsystemCall(const char *subsystem);

namespace subsystem_detail {
inline constexpr char Lists[] = "list and tree";
inline constexpr char Displays[] = "display";
template <const char *Subsystem>
using Unregistered = UnregisteredCalls<Subsystem, UnregisteredSubsystemCall>;
using UnregisteredList = Unregistered<Lists>;
using UnregisteredDisplay = Unregistered<Displays>;
}  // namespace subsystem_detail

// Listview and Treeview widgets, and the image lists and host bitmaps they
// keep (lists/). The functions are those of the same names declared in
// velkara/backend.h and lists/.
struct ListSubsystem {
  using Unset = subsystem_detail::UnregisteredList;
  // The widgets of a Listview and of a Treeview (NULL when they cannot be
  // made).
  wxObject *(*CreateListview)(wxWindow *parent, const wxSize &size, TagPair *tags) = Unset();
  wxObject *(*CreateTreeview)(wxWindow *parent, const wxSize &size, TagPair *tags) = Unset();
  int (*IsListControl)(void *control) = Unset();
  int (*IsTreeControl)(void *control) = Unset();
  // Their Set, Get, methods and notification wiring are the rows of
  // Listview and Treeview in the class table (classdispatch.h).
  int (*ListItemUnderPoint)(void *control, int x, int y, int known, intptr_t *value) = Unset();
  void (*ReleaseTreeEntries)(void *control) = Unset();
  // Ends, cancelled, every cell edit open in a data view inside window.
  void (*CancelCellEditsWithin)(void *window) = Unset();
  // Host bitmaps and the image-list registry (lists/imagelist.h).
  void *(*BitmapFromHost)(const uint32_t *pixels, int width, int height) = Unset();
  void (*DeleteBitmap)(void *bitmap) = Unset();
  void (*UnregisterImages)(void *imageList, void *bitmap) = Unset();
  void (*GetImageIndex)(wxListCtrl *list, wxTreeCtrl *tree, wxBookCtrlBase *book, wxBitmap *bitmap,
                        int *index, wxIcon **icon, int value) = Unset();
};

// The drawing canvas of the Corvantis widget, display records and pixel
// copies (display/).
struct DisplaySubsystem {
  using Unset = subsystem_detail::UnregisteredDisplay;
  // A canvas in callback mode: host display number display, script state
  // owner, fixed width and height flags.
  wxWindow *(*CreateCanvas)(wxWindow *parent, intptr_t display, void *owner, const wxSize &size,
                            bool fixWidth, bool fixHeight) = Unset();
  // 1 when object is such a canvas (or a display frame's canvas).
  int (*IsCanvas)(wxObject *object) = Unset();
  // Attaches the canvas to another host display number; nothing for an
  // object that is not a canvas.
  void (*ReattachDisplay)(wxObject *canvas, intptr_t display) = Unset();
  // The host's receiver of the events posted for the display record.
  void *(*HostDisplayOf)(DisplayRecord *record) = Unset();
  // Copies a host picture of width x height BGRA pixels (modulo pixels per
  // row) to the top left of the bitmap, clipped to both; alpha 255.
  void (*CopyHostPicture)(const uint32_t *pixels, int width, int height, int modulo,
                          wxBitmap *bitmap) = Unset();
};

extern ListSubsystem ListCalls;
extern DisplaySubsystem DisplayCalls;
