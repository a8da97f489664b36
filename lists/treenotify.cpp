// Treeview attributes and notifications: Active set and get on either
// realisation, and which events report a watched Treeview attribute, with
// the handlers of the tree control and of the data-view tree.
#include <wx/utils.h>

#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "../backend/wxnotify.h"
#include "velkara/events.h"
#include "velkara/tables.h"
#include "wxlists.h"
#include "wxtrees.h"
#include "handlers.h"

namespace {

// These are the event value bits for TreeDataViewEvent: the low byte holds the column, and these
// two higher bits mark a checkbox cell and its ticked state.
enum : intptr_t { CHECKBOX_CELL = 0x40000000, CHECKBOX_TICKED = (intptr_t)0x80000000u };

// Gives the entry of the current selection in either realisation, or NULL when nothing is
// selected; for the data view, NULL also when more than one item is selected.
ListtreeEntry *SelectedEntry(wxObject *o) {
  if (wxTreeCtrl *tree = dynamic_cast<wxTreeCtrl *>(o)) return TreeItemEntry(tree, tree->GetSelection());
  if (MyTreeModel *model = TreeModelOf(o)) {
    TreeNode *n = model->GetEntry(dynamic_cast<wxDataViewCtrl *>(o), -2, nullptr);
    return n ? &n->Entry : nullptr;
  }
  return nullptr;
}

// value is a ListtreeEntry pointer, or 0 to clear the selection. An entry not registered to this
// control is ignored, and so is the entry that is already selected.
void SetActive(wxObject *o, intptr_t value, TagPair *tags) {
  ListtreeEntry *e = (ListtreeEntry *)value;
  if (wxTreeCtrl *tree = dynamic_cast<wxTreeCtrl *>(o)) {
    if (!value) {
      if (tree->GetSelection().IsOk()) {
        tree->Unselect();
        // Notification is fired only when something was actually deselected.
        FireNotify(o, TAG_Treeview_Active, tags);
      }
      return;
    }
    if (!IsTreeEntryOf(tree, e)) return;
    // For the tree control the entry's Owner is the item data, whose id is the wxTreeItemId.
    wxTreeItemId item = ((wxMyTreeItemData *)e->Owner)->GetId();
    if (item == tree->GetSelection()) return;
    // The selection event reports the change, unless the list says NoNotify.
    ZoadObject *object = GetTagValue(TAG_NoNotify, tags, 0) ? FindObjectByWidget(o) : nullptr;
    NotifyRecord *r = object ? FindNotification(object, TAG_Treeview_Active) : nullptr;
    if (r) r->OneShot = 1;
    tree->SelectItem(item, true);
    if (r) r->OneShot = 0;
    return;
  }
  MyTreeModel *model = TreeModelOf(o);
  wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(o);
  if (!model || !dv) return;
  TreeNode *cur = model->GetEntry(dv, -2, nullptr);
  if (!value) {
    if (cur) {
      {
        // The control's own selection event would report the change a
        // second time.
        QuietNotification quiet(model->TreeObject(), TAG_Treeview_Active);
        dv->Unselect(MyTreeModel::ItemOf(cur));
      }
      FireNotify(o, TAG_Treeview_Active, tags);
    }
    return;
  }
  if (!IsTreeEntryOf(model, e)) return;
  // For the data view the Owner is the TreeNode set by InsertNode.
  TreeNode *node = (TreeNode *)e->Owner;
  if (node == cur) return;
  {
    QuietNotification quiet(model->TreeObject(), TAG_Treeview_Active);
    dv->Select(MyTreeModel::ItemOf(node));
    dv->EnsureVisible(MyTreeModel::ItemOf(node));
  }
  // The notification is fired once, explicitly, after the quiet scope has closed.
  FireNotify(o, TAG_Treeview_Active, tags);
}

// ---- handlers

void OnTreeNotify(wxTreeEvent &event) {
  NotifyRecord *r = NotifyRecordOf(event);
  if (!r) return;
  // Consumes the flag set on SetActive's NoNotify path, so exactly that one selection event goes
  // unreported.
  if (r->OneShot) {
    r->OneShot = 0;
    return;
  }
  // The hidden root is never an entry: the control selects it by itself
  // when nothing else is selected.
  wxTreeCtrl *tree = dynamic_cast<wxTreeCtrl *>(event.GetEventObject());
  if (tree && event.GetItem().IsOk() && event.GetItem() == tree->GetRootItem()) return;
  PostNotify(r);
}

void OnTreeMouseNotify(wxMouseEvent &event) {
  // Skip lets the control still handle the click itself.
  event.Skip();
  PostNotify(NotifyRecordOf(event));
}

// Adds up the widths of the visible columns from the left and returns the index of the first whose
// right edge lies past the mouse, or -1. Example: widths 100 and 80 with the mouse at x 150 give
// 1.
int ColumnUnderMouse(wxDataViewCtrl *dv) {
  wxPoint p = dv->ScreenToClient(wxGetMousePosition());
  int sum = 0;
  unsigned n = dv->GetColumnCount();
  for (unsigned i = 0; i < n; i++) {
    wxDataViewColumn *col = dv->GetColumn(i);
    if (!col || col->IsHidden()) continue;
    sum += col->GetWidth();
    if (sum > p.x) return (int)i;
  }
  return -1;
}

}  // namespace

// Turns data-view events of a Treeview into core notifications. It fills the record's item and
// value, decides whether to post, and records the clicked column.
void TreeDataViewEvent(wxDataViewEvent &event, NotifyRecord *r, ZoadObject *object) {
  wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(event.GetEventObject());
  MyTreeModel *model = dv ? TreeModelOf(dv) : nullptr;
  if (!model) return;
  uint32_t tag = NotifyTagOf(r);
  // Uses the column object's position when the event carries a column, and the event's column
  // index otherwise.
  int column = event.GetDataViewColumn() ? dv->GetColumnPosition(event.GetDataViewColumn()) : event.GetColumn();
  TreeNode *node = (TreeNode *)event.GetItem().GetID();
  ListtreeEntry *entry = node ? &node->Entry : nullptr;
  bool post = true;
  switch (tag) {
    // StartEditing is never posted; it only asks the callback whether editing may begin.
    case TAG_StartEditing: {
      post = false;
      ZoadObject *tree = model->TreeObject();
      bool allowed = false;
      if (node && tree) {
        if (node->IsContainer()) {
          // A node is editable by the tree's EditableNodes tag, and a leaf by column 0's Editable
          // tag, whichever column is edited.
          allowed = GetTagValue(TAG_EditableNodes, tree->CreationTags, 0) != 0;
        } else {
          ZoadObject *first = GetColumnChild(tree, 0);
          allowed = first && GetTagValue(TAG_Editable, first->CreationTags, 0) != 0;
        }
      }
      if (!allowed) {
        event.Veto();
        break;
      }
      // result starts at 1, so editing is allowed unless the callback sets it to 0. A nonzero
      // return code is raised as a host error instead and does not veto.
      int result = 1;
      EditedColumnWatch watch(dv, event.GetDataViewColumn());
      int rc = CallListCallback(0, column, entry->Id, r, &result);
      if (rc) RaiseHostError(rc);
      else if (result == 0) event.Veto();
      // The handler let the view apply rows to the column (it ran a loop):
      // the row GTK was opening is gone from its cells.
      if (watch.Touched()) event.Veto();
      break;
    }
    case TAG_ValueChange:
    case TAG_AbortEditing:
    case TAG_InternalContextMenu: {
      // Example: a ticked checkbox in column 2 gives 2 | CHECKBOX_CELL | CHECKBOX_TICKED.
      intptr_t value = column & 0xff;
      ZoadObject *col = object ? GetColumnChild(object, column) : nullptr;
      if (tag == TAG_ValueChange && col && entry && GetTagValue(TAG_Checkbox, col->CreationTags, 0)) {
        value |= CHECKBOX_CELL;
        if (IsTrueString(EntryText(entry, column))) value |= CHECKBOX_TICKED;
      }
      // A context menu over no item reports -1.
      if (tag == TAG_InternalContextMenu && !entry) value = -1;
      // Item is the entry's user part, its TreeEntrySource view.
      r->Item = entry ? (void *)entry->User : nullptr;
      r->EventValue = value;
      // Editing-done is posted as an abort only when the edit was cancelled.
      if (tag == TAG_AbortEditing && !event.IsEditCancelled()) post = false;
      // The ContextMenu record gets the same item and value, with the position scaled.
      if (tag == TAG_InternalContextMenu && object)
        if (NotifyRecord *menu = FindNotification(object, TAG_ContextMenu)) {
          menu->Item = r->Item;
          menu->EventValue = value;
          wxPoint p = event.GetPosition();
          menu->X = ScaleOut(p.x);
          menu->Y = ScaleOut(p.y);
        }
      break;
    }
    default:
      break;
  }
  // Every event except editing done stores the column under the mouse in ClickColumnState and
  // posts ClickColumn when it is watched.
  if (object && tag != TAG_AbortEditing) {
    int click = ColumnUnderMouse(dv);
    if (TagPair *pair = FindOrAddObjectTag(TAG_ClickColumnState, object, click)) pair->Data = click;
    if (NotifyRecord *cc = FindNotification(object, TAG_ClickColumn)) PostNotify(cc);
  }
  // A context menu is shown rather than posted.
  if (tag == TAG_InternalContextMenu) ShowContextMenu(r);
  else if (post) PostNotify(r);
}

namespace {

template <typename Tag, typename Event>
void Wire(bool install, NotifyRecord *record, ZoadObject *object, wxEvtHandler *source, const Tag &type,
          void (*handler)(Event &)) {
  // Binds or unbinds handler for events of type from any window id.
  WireNotify(install, record, object, source, type, handler, wxID_ANY, 0);
}

}  // namespace

// These three entry points look up the object for the widget and pass it to the Treeview functions
// below.
int TreeSetAttr(void *control, uint32_t tag, intptr_t value, TagPair *tags) {
  return TreeviewSetAttr(FindObjectByWidget(control), control, tag, value, tags);
}

int TreeGetAttr(void *control, uint32_t tag, intptr_t *out) {
  return TreeviewGetAttr(FindObjectByWidget(control), control, tag, out);
}

int TreeWireNotify(void *control, NotifyRecord *record, int install) {
  return TreeviewWireNotify(FindObjectByWidget(control), control, record, install);
}

// The realisations of a Treeview (tree control or data-view tree) are told
// apart below; the record is a Treeview's.
int TreeviewSetAttr(ZoadObject *, void *control, uint32_t tag, intptr_t value, TagPair *tags) {
  // The tag first: the realisation is asked only for the tree's own.
  if (tag != TAG_Treeview_Active && tag != TAG_Listview_Quiet) return 0;
  // Only a tree control is handled; any other widget leaves the tag to its own code.
  if (!IsTreeControl(control)) return 0;
  wxObject *o = (wxObject *)control;
  switch (tag) {
    case TAG_Treeview_Active:
      SetActive(o, value, tags);
      return 1;
    case TAG_Listview_Quiet:
      // The third argument tells SetQuiet whether this is the data-view realisation.
      SetQuiet(o, value, TreeModelOf(o) != nullptr);
      return 1;
    default:
      return 0;
  }
}

int TreeviewGetAttr(ZoadObject *record, void *control, uint32_t tag, intptr_t *out) {
  if (tag != TAG_Treeview_Active && tag != TAG_ClickColumn) return 0;
  if (!out || !IsTreeControl(control)) return 0;
  wxObject *o = (wxObject *)control;
  switch (tag) {
    case TAG_Treeview_Active:
      *out = (intptr_t)SelectedEntry(o);
      return 1;
    // On the data view the value is the column stored by TreeDataViewEvent, or -1 before any
    // click; the tree control always reports 0.
    case TAG_ClickColumn:
      if (TreeModelOf(o)) {
        *out = record ? GetTagValue(TAG_ClickColumnState, record->CreationTags, -1) : -1;
      } else {
        *out = 0;
      }
      return 1;
    default:
      return 0;
  }
}

int TreeviewWireNotify(ZoadObject *, void *control, NotifyRecord *record, int install) {
  // Returns 1 for each Treeview tag listed here, even where the tree control wires nothing, and 0
  // for any other tag.
  if (!record || !IsTreeControl(control)) return 0;
  wxObject *o = (wxObject *)control;
  wxEvtHandler *source = dynamic_cast<wxEvtHandler *>(o);
  if (!source) return 0;
  ZoadObject *self = record->Object;
  bool ctrl = dynamic_cast<wxTreeCtrl *>(o) != nullptr;
  bool on = install != 0;
  switch (NotifyTagOf(record)) {
    case TAG_Treeview_Active:
      if (ctrl) Wire(on, record, nullptr, source, wxEVT_TREE_SEL_CHANGED, &OnTreeNotify);
      else Wire(on, record, nullptr, source, wxEVT_DATAVIEW_SELECTION_CHANGED, &OnDataViewNotifyEvent);
      return 1;
    case TAG_Treeview_DoubleClick:
      if (ctrl) Wire(on, record, nullptr, source, wxEVT_TREE_ITEM_ACTIVATED, &OnTreeNotify);
      else Wire(on, record, nullptr, source, wxEVT_DATAVIEW_ITEM_ACTIVATED, &OnDataViewNotifyEvent);
      return 1;
    case TAG_ValueChange:
      if (!ctrl) Wire(on, record, self, source, wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, &OnDataViewNotifyEvent);
      return 1;
    case TAG_StartEditing:
      if (!ctrl) Wire(on, record, self, source, wxEVT_DATAVIEW_ITEM_START_EDITING, &OnDataViewNotifyEvent);
      return 1;
    case TAG_AbortEditing:
      if (!ctrl) Wire(on, record, self, source, wxEVT_DATAVIEW_ITEM_EDITING_DONE, &OnDataViewNotifyEvent);
      return 1;
    case TAG_ClickColumn:
      // The tree control reports ClickColumn on a left mouse-down, while the data view sets it
      // from TreeDataViewEvent.
      if (ctrl) Wire(on, record, nullptr, source, wxEVT_LEFT_DOWN, &OnTreeMouseNotify);
      return 1;
    case TAG_InternalContextMenu:
      // The tree control takes the window's own context-menu event.
      if (ctrl) return 0;
      Wire(on, record, self, source, wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &OnDataViewNotifyEvent);
      return 1;
    default:
      return 0;
  }
}
