// The method dispatcher: the one entry through which the core sends method
// messages to backend objects. A method goes to the row of its object's
// class in the class table (classdispatch.h), whose family takes the widget
// as the type its class realises; what no row takes (notifications, Redraw,
// the tool bar's and the HTML view's entries) is answered here. This file
// holds the families of the application, groups, menus, menu bars and
// dialogs; the others live in methods_text.cpp, methods_misc.cpp and
// methods_items.cpp, lists and trees in lists/.
//
// HTML view methods and the tool bar button states go to their widgets'
// code (htmlview.cpp, bars.cpp), which tests the widget itself. A list or
// tree method sent to another widget answers "wrong usage" (1055).
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "velkara/classes.h"
#include "velkara/errors.h"
#include "velkara/purefuncs.h"
#include "classdispatch.h"
#include "subsystems.h"
#include "wxbackend.h"
#include "wxfactory.h"
#include "wxlayout.h"
#include "wxmenus.h"
#include "wxmethods.h"
#include "wxnotify.h"

namespace {

void Fail(int *error, int code) {
  if (error) *error = code;
}

// List and tree method ids, with the messages that realisation sends for
// their entries: sent to a widget that is neither a list nor a tree they
// are refused.
bool IsUnavailableMethod(uint32_t id) {
  switch (id) {
    case MID_ListClear: case MID_ListExchange: case MID_ListGetEntry: case MID_ListInsert:
    case MID_ListJump: case MID_ListMove: case MID_ListGetSelection: case MID_ListRemove:
    case MID_ListSelect: case MID_ListSort: case MID_ListRename: case MID_ListSetState:
    case MID_ListGetState: case MID_ListEdit: case MID_ListSetDisabled: case MID_ListGetDisabled:
    case MID_ListInsertColumn: case MID_ListRemoveColumn:
    case MID_TreeInsert: case MID_TreeRemove: case MID_TreeOpen: case MID_TreeClose: case MID_TreeGetEntry:
    case MID_LeafSetState: case MID_LeafSetDisabled: case MID_LeafGetState: case MID_LeafGetDisabled:
    case MID_LeafEdit: case MID_NodeEdit: case MID_TreeUpdate: case MID_TreeSetIcon:
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- groups

// The sizer that holds a group's members: the record's own sizer when the
// group was wrapped in a panel or frame (only a sizer is ever kept there),
// else the target. A group is realised as its sizer or as the window or
// frame that holds it, and a Scrollgroup whose contents are missing is its
// scrolled window: the target is asked whether it is a sizer.
wxSizer *MemberSizerOf(wxObject *target, ZoadObject *group) {
  if (group && group->InnerSizer) return static_cast<wxSizer *>((void *)group->InnerSizer);
  return KindCast<wxSizer>(target);
}

// A window added to a group must be a child of the window that holds the
// group's sizer; an object built under another container is moved there.
void ReparentMember(wxObject *member, wxWindow *container) {
  if (!container || !member) return;
  if (wxWindow *window = KindCast<wxWindow>(member)) {
    if (window->GetParent() != container && !window->IsTopLevel()) window->Reparent(container);
    return;
  }
  wxSizer *sizer = KindCast<wxSizer>(member);
  if (!sizer) return;
  if (wxStaticBoxSizer *box = KindCast<wxStaticBoxSizer>(sizer))
    if (box->GetStaticBox() && box->GetStaticBox()->GetParent() != container)
      box->GetStaticBox()->Reparent(container);
  for (wxSizerItemList::compatibility_iterator node = sizer->GetChildren().GetFirst(); node;
       node = node->GetNext()) {
    wxSizerItem *item = node->GetData();
    if (item->IsWindow()) ReparentMember(item->GetWindow(), container);
    else if (item->IsSizer()) ReparentMember(item->GetSizer(), container);
  }
}

}  // namespace

namespace {

// Position after the direct item that realises reference (counting from
// 1), -1 when none does.
int PositionAfter(wxSizer *sizer, void *reference) {
  int count = 0;
  // A space's item is the spacer that the space's handle names.
  ZoadObject *space = reference ? FindObjectByWidget(reference) : nullptr;
  for (wxSizerItemList::compatibility_iterator node = sizer->GetChildren().GetFirst(); node;
       node = node->GetNext()) {
    count++;
    wxSizerItem *item = node->GetData();
    if (item->IsWindow() && item->GetWindow() == reference) return count;
    if (item->IsSizer() && item->GetSizer() == reference) return count;
    if (space && IsSpacerOf(item, space)) return count;
  }
  return -1;
}

int DirectIndex(wxSizer *sizer, const wxSizerItem *wanted) {
  int i = 0;
  for (wxSizerItemList::compatibility_iterator node = sizer->GetChildren().GetFirst(); node;
       node = node->GetNext(), i++)
    if (node->GetData() == wanted) return i;
  return -1;
}

// The window that the group's members are children of: the parent of a
// window already in the sizer, else the window that holds the sizer.
wxWindow *MemberParent(wxSizer *sizer) {
  for (wxSizerItem *item : sizer->GetChildren()) {
    if (item->IsWindow() && item->GetWindow()->GetParent()) return item->GetWindow()->GetParent();
    if (item->IsSizer())
      if (wxWindow *parent = MemberParent(item->GetSizer())) return parent;
  }
  return nullptr;
}

void AddMember(wxObject *target, ZoadObject *group, wxSizer *sizer, wxObject *member, int position,
               int *error) {
  // A window sits in one sizer at a time, and nothing goes into itself or
  // into one of its own members.
  wxWindow *window = KindCast<wxWindow>(member);
  if ((window && (window->IsTopLevel() || window->GetContainingSizer())) ||
      KindCast<wxMenuItem>(member) || KindCast<wxMenu>(member) || HoldsObject(member, target) ||
      HoldsObject(member, sizer)) {
    Fail(error, HOSTERR_WRONG_USAGE);
    return;
  }
  wxWindow *parent = MemberParent(sizer);
  ReparentMember(member, parent ? parent : sizer->GetContainingWindow());
  TagPair tags[4] = {{TAG_SELF_OBJECT, (intptr_t)group},
                     {TAG_GroupChild, (intptr_t)member},
                     {TAG_MORE, (intptr_t)group->CreationTags},
                     {TAG_DONE, 0}};
  int rc = 0;
  if (!BuildGroupSizer(tags, position, &rc)) {
    Fail(error, rc);
    return;
  }
  ShowObject(member, true);
}

// Takes a member out of the group. Only a direct member can go: anything
// else (a member of a group inside this one, of another group, or an object
// no group holds) is refused with 1055 and nothing changes, so that the
// caller never detaches a record whose widget stays where it was.
void RemoveMember(ZoadObject *group, wxSizer *sizer, wxObject *member, int *error) {
  int count = (int)sizer->GetItemCount();
  int index = -1;
  bool detached = false, hide = false;
  if (wxWindow *window = KindCast<wxWindow>(member)) {
    wxSizerItem *item = sizer->GetItem(window, false);
    if (item) {
      index = DirectIndex(sizer, item);
      detached = sizer->Detach(window);
    }
    hide = true;
  } else if (wxSizer *sub = KindCast<wxSizer>(member)) {
    wxSizerItem *item = sizer->GetItem(sub, false);
    if (item) {
      index = DirectIndex(sizer, item);
      detached = sizer->Detach(sub);
    }
    if (detached) sub->SetContainingWindow(nullptr);
    hide = true;
  } else if (KindCast<wxSizerItem>(member)) {
    ZoadObject *record = FindObjectByWidget(member);
    wxSizer *holder = nullptr;
    if (record && FindSizerItemOfObject(sizer, record, 0, &index, &holder) && index >= 0)
      detached = sizer->Detach(index);
    if (detached) ForgetPlacedSpacer(member);
  }
  if (!detached) {
    Fail(error, HOSTERR_WRONG_USAGE);
    return;
  }
  if (group && group->ClassIndex != ClassColgroup && count > 1 && index != -1) {
    int gap = index == count - 1 ? index - 1 : index;
    if (gap >= 0 && gap < (int)sizer->GetItemCount()) sizer->Detach(gap);
  }
  if (hide) ShowObject(member, false);
}

}  // namespace

intptr_t GroupMethod(ZoadObject *group, wxObject *target, const intptr_t *message, int *error) {
  uint32_t id = (uint32_t)message[0];
  wxSizer *sizer = MemberSizerOf(target, group);
  if (!sizer || !group) return 0;
  wxObject *member = (wxObject *)message[1];
  switch (id) {
    case MID_InitChange:
      SaveTopLevelSize(sizer);
      return 0;
    case MID_ExitChange:
    case MID_ExitChangeRelayout:
      RelayoutWindow(sizer);
      return 0;
    case MID_GroupAppend:
      if (member) AddMember(target, group, sizer, member, (int)sizer->GetItemCount(), error);
      return 0;
    case MID_Prepend:
      if (member) AddMember(target, group, sizer, member, 0, error);
      return 0;
    case MID_Insert: {
      if (!member) return 0;
      int position = PositionAfter(sizer, (void *)message[2]);
      if (position >= 0) AddMember(target, group, sizer, member, position, error);
      return 0;
    }
    case MID_GroupRemove:
      if (member) RemoveMember(group, sizer, member, error);
      return 0;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- menus

namespace {

// 1 when menu is the item's submenu or lies inside it: the item cannot go
// into it.
bool HoldsMenu(const wxMenuItem *item, const wxMenu *menu) {
  const wxMenu *sub = item->GetSubMenu();
  if (!sub) return false;
  for (const wxMenu *m = menu; m; m = m->GetParent())
    if (m == sub) return true;
  return false;
}

// A menu gives each item it takes a new toolkit item, made with the
// toolkit's defaults: a check item unchecked, a radio item checked when it
// is alone in its run, every item enabled. The item's own state (kept while
// it was in no menu, or set there by the script) is put back, so a moved
// item shows and does what it did. A check item that lost its mark also
// swallowed the next choice: the toolkit reports a change only when the
// item's mark and its kept state differ.
void KeepItemState(wxMenuItem *item, bool checked, bool enabled) {
  if (item->IsCheckable() && item->IsChecked() != checked) {
    if (item->GetKind() == wxITEM_RADIO && !checked) {
      // A radio item alone in its run is checked whatever it was: a run
      // always has one item checked. The kept state follows what is shown.
      item->wxMenuItemBase::Check(true);
    } else {
      // Check() changes nothing when the kept state already says checked.
      item->wxMenuItemBase::Check(!checked);
      item->Check(checked);
    }
  }
  if (!enabled) {
    item->wxMenuItemBase::Enable(true);
    item->Enable(false);
  }
}

// The members named in a message are the widgets of whatever objects the
// script named: each is asked whether it is a menu (an item) before it is
// taken as one.
intptr_t MenuBarMethod(wxMenuBar *bar, const intptr_t *message, int *error) {
  uint32_t id = (uint32_t)message[0];
  wxMenu *menu = KindCast<wxMenu>((wxObject *)message[1]);
  if (!menu) {
    Fail(error, HOSTERR_WRONG_USAGE);
    return 0;
  }
  int count = (int)bar->GetMenuCount();
  if (id != MID_MenuRemove && (menu->IsAttached() || menu->GetParent())) {
    Fail(error, HOSTERR_WRONG_USAGE);
    return 0;
  }
  if (id == MID_MenuRemove) {
    for (int p = 0; p < count; p++)
      if (bar->GetMenu(p) == menu) {
        bar->Remove(p);
        return 0;
      }
    // Not one of the bar's menus: the caller keeps it where it is.
    Fail(error, HOSTERR_WRONG_USAGE);
    return 0;
  }
  int position;
  if (id == MID_MenuAppend) {
    position = count;
  } else if (id == MID_Prepend) {
    position = 0;
  } else {
    wxMenu *after = KindCast<wxMenu>((wxObject *)message[2]);
    if (!after) {
      Fail(error, HOSTERR_WRONG_USAGE);
      return 0;
    }
    position = -1;
    for (int p = 0; p < count; p++)
      if (bar->GetMenu(p) == after) {
        position = p + 1;
        break;
      }
    if (position < 0) return 0;
  }
  ZoadObject *record = FindObjectByWidget(menu);
  TagPair *tags = record ? record->CreationTags : nullptr;
  char *title = (char *)GetTagValue(TAG_Menu_Title, tags, 0);
  wxString label = HostLabelToWx(title, tags);
  if (position >= count) bar->Append(menu, label);
  else bar->Insert(position, menu, label);
  return 0;
}

// Insert, Prepend, Append and Remove of a menu's items. A menu is its wx
// menu; a menu item takes them into its submenu.
intptr_t MenuItemsMethod(wxMenu *menu, const intptr_t *message, int *error) {
  uint32_t id = (uint32_t)message[0];
  wxMenuItem *item = KindCast<wxMenuItem>((wxObject *)message[1]);
  if (!menu || !item || (id != MID_MenuRemove && (item->GetMenu() || HoldsMenu(item, menu)))) {
    Fail(error, HOSTERR_WRONG_USAGE);
    return 0;
  }
  // What the item shows before a menu takes it (the toolkit keeps it while
  // the item is in no menu).
  bool checked = item->IsCheckable() && item->wxMenuItemBase::IsChecked();
  bool enabled = item->wxMenuItemBase::IsEnabled();
  switch (id) {
    case MID_MenuAppend:
      menu->Append(item);
      KeepItemState(item, checked, enabled);
      return 0;
    case MID_Prepend:
      menu->Insert(0, item);
      KeepItemState(item, checked, enabled);
      return 0;
    case MID_Insert: {
      wxMenuItem *after = KindCast<wxMenuItem>((wxObject *)message[2]);
      wxMenu *owner = nullptr;
      int p = after ? FindMenuItemPosition(menu, after, &owner) : -1;
      if (p < 0 || !owner) {
        Fail(error, HOSTERR_WRONG_USAGE);
        return 0;
      }
      owner->Insert((size_t)p + 1, item);
      KeepItemState(item, checked, enabled);
      return 0;
    }
    default: {  // Remove
      wxMenu *owner = nullptr;
      int p = FindMenuItemPosition(menu, item, &owner);
      if (p < 0 || !owner) {
        Fail(error, HOSTERR_WRONG_USAGE);
        return 0;
      }
      if (ZoadObject *record = FindObjectByWidget(item)) record->OwnerWindow = menu;
      ForgetSubmenuShortcuts(owner, item);
      owner->Remove(item);
      return 0;
    }
  }
}

}  // namespace

// Menu bars, menus and menu items (the class tells which wx object the
// widget is); an accelerator takes no method.
int MenuClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                    int *error) {
  uint32_t id = (uint32_t)message[0];
  if (id != MID_Insert && id != MID_Prepend && id != MID_MenuAppend && id != MID_MenuRemove)
    return 0;
  wxObject *object = (wxObject *)widget;
  switch (record->ClassIndex) {
    case ClassMenubar:
      *result = MenuBarMethod(static_cast<wxMenuBar *>(object), message, error);
      return 1;
    case ClassMenu:
      *result = MenuItemsMethod(static_cast<wxMenu *>(object), message, error);
      return 1;
    case ClassMenuitem:
      *result = MenuItemsMethod(static_cast<wxMenuItem *>(object)->GetSubMenu(), message, error);
      return 1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- dialogs

// ShowModal and EndModal of a dialog (a Dialog or a Finddialog: both are wx
// dialogs).
int DialogClassMethod(ZoadObject *, void *widget, intptr_t *message, intptr_t *result,
                      int *error) {
  uint32_t id = (uint32_t)message[0];
  if (id != MID_ShowModal && id != MID_EndModal) return 0;
  wxDialog *dialog = static_cast<wxDialog *>((wxObject *)widget);
  if (id == MID_ShowModal) {
    // A dialog runs one modal level at a time, and none on a dialog that
    // goes at the next idle pass: its own loop would run that pass.
    if (dialog->IsModal() || AwaitsDestruction(dialog)) {
      Fail(error, HOSTERR_WRONG_USAGE);
      return 1;
    }
    *result = RunModal(dialog, 1);
    if (ModalErrorSlot) {
      Fail(error, ModalErrorSlot);
      ModalErrorSlot = 0;
    }
    return 1;
  }
  // EndModal: only a dialog whose modal level runs can end it; a level
  // below the innermost one ends once the levels above it have returned.
  if (dialog->IsModal()) EndModalLevel(dialog, (int)message[1]);
  return 1;
}

// ---------------------------------------------------------------- groups and the application

int GroupClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                     int *error) {
  switch ((uint32_t)message[0]) {
    case MID_InitChange:
    case MID_ExitChange:
    case MID_ExitChangeRelayout:
    case MID_GroupAppend:
    case MID_GroupRemove:
    case MID_Prepend:
    case MID_Insert:
      *result = GroupMethod(record, (wxObject *)widget, message, error);
      return 1;
    default:
      return 0;
  }
}

// The help pages; AddWindow and RemoveWindow leave the widgets as they are
// (the core's bookkeeping alone attaches a window to the application).
int ApplicationClassMethod(ZoadObject *, void *, intptr_t *message, intptr_t *result, int *error) {
  switch ((uint32_t)message[0]) {
    case MID_ShowHelp:
    case MID_ShowHelpNode:
      *result = HelpMethod(message, error);
      return 1;
    case MID_GroupAppend:
    case MID_GroupRemove:
      return 1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- dispatcher

intptr_t DoWidgetMethod(ZoadObject *record, void *target, intptr_t *message, int *error) {
  if (error) *error = 0;
  if (!target || !message) return 0;
  wxObject *object = (wxObject *)target;
  uint32_t id = (uint32_t)message[0];
  if (auto method = HandlersOf(record).Method) {
    intptr_t result = 0;
    if (method(record, target, message, &result, error)) return result;
  }
  switch (id) {
    case MID_Notify:
      NotifyMessage(object, message, true);
      return 0;
    case MID_KillNotify:
      NotifyMessage(object, message, false);
      return 0;
    case MID_ToolNotify:
    case MID_ToolKillNotify:
      ToolNotifyMessage(object, message, id == MID_ToolNotify);
      return 0;
    case MID_Redraw:
      // Every class takes it; a group may be realised as a sizer, which has
      // nothing to draw.
      if (wxWindow *window = KindCast<wxWindow>(object)) window->Refresh(true, nullptr);
      return 0;
    case MID_HtmlReload:
    case MID_HtmlSearch:
    case MID_HtmlGoBack:
    case MID_HtmlGoForward:
    case MID_HtmlClearHistory:
      return DoHtmlViewMethod(object, message, error);
    case MID_ToolSetNotify:
    case MID_ToolSetQuiet:
    case MID_ToolGet:
      return DoToolbarMethod(object, message, error);
    default:
      // A method of another class does nothing here; one of a list or a
      // tree is refused.
      if (IsUnavailableMethod(id)) Fail(error, HOSTERR_WRONG_USAGE);
      return 0;
  }
}
