// Menus, accelerators, focus advance, editor state polling and file drop
// targets: the wx-typed helpers that the widget factory, the notification
// wiring and the menu methods share.
//
// Backend objects travel through the core as void pointers that hold a
// wxObject pointer; every function here that takes a void pointer expects
// exactly that.
#pragma once
#include <stdint.h>
#include <vector>
#include <wx/accel.h>
#include <wx/dnd.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "velkara/handles.h"
#include "velkara/object.h"
#include "velkara/tags.h"

struct DisplayRecord;

// ---------------------------------------------------------------- menus

// Factory branches of the menu classes. Tags are the creation tag list of the
// object; none of the results is a window.
//   "Menuitem.mui"     -> CreateMenuitemWidget
//   "Menu.mui"         -> CreateMenuWidget
//   "Menustrip.mui"    -> CreateMenustripWidget
//   "_Accelerator.mui" -> CreateAcceleratorWidget (NULL on a bad key or no memory)
wxMenuItem *CreateMenuitemWidget(TagPair *tags);
wxMenu *CreateMenuWidget(TagPair *tags);
wxMenuBar *CreateMenustripWidget(TagPair *tags);
wxAcceleratorTable *CreateAcceleratorWidget(TagPair *tags);

// The entries of an accelerator record's table, one per item in order, each
// with a newly reserved command id that is also stored in the record's new
// IdCache ((items + 1) words, the last 0). 0 when the IdCache cannot be
// allocated or an item's key is empty or unknown (the entries are then
// cleared; the ids reserved so far stay in IdCache).
int BuildAcceleratorEntries(ZoadObject *accel, std::vector<wxAcceleratorEntry> &entries);

// A new menu of the items announced in tags (menu-mode child pairs), each
// checked and disabled after appending as its record says.
wxMenu *BuildMenu(TagPair *tags);

// Position of item in menu or, recursively, in one of its submenus; *owner
// becomes the menu that holds it. -1 when the item is nowhere in the tree
// (*owner is then left alone).
// The position of menu in the menu bar that shows it; -1 when no bar shows it.
int MenuBarPosition(wxMenu *menu);
int FindMenuItemPosition(wxMenu *menu, wxMenuItem *item, wxMenu **owner);

// The wx key code of an accelerator key text: a one-character text is its own
// byte value, a longer one is looked up by name without regard to case.
// 0 for NULL, an empty text or an unknown name.
int AcceleratorKeyCode(const char *keyText);
// wx accelerator flags of an accelerator item's Mod bits (Ctrl 1, Cmd 2,
// Alt 4, Shift 8).
int AcceleratorFlags(intptr_t mod);

// The frame that a window object's backend object is, or NULL when it is
// none (a dialog, a mini frame for menu bars, a missing backend object).
// Status bars, tool bars and menu bars attach only through this check.
wxFrame *FrameOfObject(ZoadObject *windowObject);
// Attaches a realised menu bar to a top-level window. Only a plain frame
// takes one (a dialog is not a frame; a mini frame never gets a menu bar);
// returns 1 when attached, 0 when the window cannot take it (the bar then
// stays with its record).
int AttachMenuBar(wxObject *window, wxMenuBar *bar);
// Ends the open state of a menu bar about to leave its window (GTK keeps a
// bar the user has open active until it is destroyed). In gtkmenus.cpp, with
// ForgetSubmenuShortcuts.
void EndOpenMenuBar(wxMenuBar *menuBar);
// Before item leaves the menu owner: when it holds a submenu, the shortcuts
// of the submenu's items leave the shortcut group of owner's outermost menu,
// and the submenu's own groups leave the window of owner's bar.
void ForgetSubmenuShortcuts(wxMenu *owner, wxMenuItem *item);
// Makes window the owner window of every item of the accelerator whose
// table this is, then installs the table on the window.
void AttachAccelerators(wxWindow *window, wxAcceleratorTable *table);

// ---------------------------------------------------------------- focus

// Moves the focus to the next sibling (in the parent's child order) that can
// take it now; hidden and disabled siblings are passed over. No wrap-around,
// no descent into children.
void FocusNext(wxWindow *window);
// wxEVT_TEXT_ENTER handler bound by BindAdvanceOnCR.
void OnAdvanceOnCR(wxCommandEvent &event);
// wxEVT_IDLE handler of Texteditor and HTMLview widgets; its user data is a
// wxMyUserData whose object is the watched object.
void PollEditorState(wxIdleEvent &event);

// ---------------------------------------------------------------- dropping

// Drop target of lists, trees and display canvases: a widget target reports
// to its object's DropFile notification, a display target posts host display
// event 11.
class MyFileDropTarget : public wxFileDropTarget {
 public:
  MyFileDropTarget(ZoadObject *object, DisplayRecord *display)
      : Object(object), Display(display) {}
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString &names) override;

  ObjectRef Object;         // NULL for a display target, or once freed
  DisplayRecord *Display;   // NULL for a widget target
};

// The NUL-separated list of names in host encoding, ended by an extra NUL, in
// a host block labelled "dropfiles"; NULL when out of memory. A name that the
// host encoding cannot carry is left out (an empty name would end the list).
char *MakeDropFileList(const wxArrayString &names);
