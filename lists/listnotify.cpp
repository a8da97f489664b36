// Notifications of lists: which events report a watched Listview attribute on
// each realisation, and the handlers of the report list and of data-view
// lists (selection, activation, header clicks, cell changes, editing,
// context menus).
#include <wx/utils.h>
#include <wx/weakref.h>

#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "../backend/wxnotify.h"
#include "velkara/tables.h"
#include "handlers.h"
#include "wxlists.h"
#include "wxtrees.h"

namespace {

// Connects list notification records to the events of whichever control realises a Listview (a
// list box, a data-view list or the report list), and turns those events into posted
// notifications. ListviewWireNotify picks an event type and a handler for each tag and realisation
// and passes both to WireNotify. The handlers find the record through the event, drop one event
// while the record's OneShot is set, fill EventValue and post the record. The data-view events
// share one handler: it packs the sorted row and the column as (row << 8) | column, adds the
// check-box bits for value changes, notes the column under the mouse and passes tree data views on
// to TreeDataViewEvent.
enum : intptr_t { CHECKBOX_CELL = 0x40000000, CHECKBOX_TICKED = (intptr_t)0x80000000u };

// Posts the record found for the event; unlike the other handlers it neither tests OneShot nor
// fills EventValue.
void OnListBoxNotify(wxCommandEvent &event) { PostNotify(NotifyRecordOf(event)); }

void OnListNotify(wxListEvent &event) {
  NotifyRecord *r = NotifyRecordOf(event);
  if (!r) return;
  // A set OneShot swallows exactly one event: the flag is cleared and that event reports nothing.
  if (r->OneShot) {
    r->OneShot = 0;
    return;
  }
  // For a header click, EventValue carries the index of the clicked column.
  if (NotifyTagOf(r) == TAG_TitleClick) r->EventValue = event.GetColumn();
  PostNotify(r);
}

void OnMouseNotify(wxMouseEvent &event) {
  // Skip lets the control's own left-click handling run as well; this handler does not test
  // OneShot.
  event.Skip();
  PostNotify(NotifyRecordOf(event));
}

// The column at client x, in display order; -1 when none.
int ColumnAt(wxDataViewCtrl *dv, int x) {
  // Widths of visible columns add up until the sum passes x. With widths 50 and 80 and x = 100,
  // the sum is 50 and then 130, so the answer is 1. Hidden columns add no width but still count in
  // the index.
  int sum = 0;
  unsigned n = dv->GetColumnCount();
  for (unsigned i = 0; i < n; i++) {
    wxDataViewColumn *col = dv->GetColumn(i);
    if (!col || col->IsHidden()) continue;
    sum += col->GetWidth();
    if (sum > x) return (int)i;
  }
  return -1;
}

// The column under the mouse; -1 when none.
int ColumnUnderMouse(wxDataViewCtrl *dv) { return ColumnAt(dv, dv->ScreenToClient(wxGetMousePosition()).x); }

// Fixes the id at wxID_ANY, so the call sites name only the event type, the handler, the object
// and the slot.
template <typename Tag, typename Event>
void Wire(bool install, NotifyRecord *record, ZoadObject *object, wxEvtHandler *source, const Tag &type,
          void (*handler)(Event &), int slot) {
  WireNotify(install, record, object, source, type, handler, wxID_ANY, slot);
}

}  // namespace

// One handler serves every data-view event type wired below. The record's tag, not the event type,
// decides what is reported; object is whatever NotifyRecordOf hands back for the record, and it
// may be null.
void OnDataViewNotifyEvent(wxDataViewEvent &event) {
  ZoadObject *object = nullptr;
  NotifyRecord *r = NotifyRecordOf(event, &object);
  if (!r) return;
  wxEventType type = event.GetEventType();
  if (r->OneShot) {
    r->OneShot = 0;
    return;
  }
  // Once BackendShutDown is set, no event is reported.
  if (BackendShutDown) return;
  // A data-view event from anything other than a wxDataViewListCtrl belongs to a tree data view
  // and is handed over whole.
  wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(event.GetEventObject());
  if (!dv) {
    TreeDataViewEvent(event, r, object);
    return;
  }
  uint32_t tag = NotifyTagOf(r);
  // The position of the event's column object comes first; the event's plain column number is the
  // fallback when it carries no column object.
  int column = event.GetDataViewColumn() ? dv->GetColumnPosition(event.GetDataViewColumn()) : event.GetColumn();
  // GTK names no column for a context menu: take the one at the click.
  if (tag == TAG_InternalContextMenu && column < 0 && event.GetPosition() != wxDefaultPosition)
    column = ColumnAt(dv, event.GetPosition().x);
  wxDataViewItem item = event.GetItem();
  // store is the row in the list's store; row is the same row as displayed after sorting, and -1
  // when there is no item.
  int store = item.IsOk() ? (int)dv->GetStore()->GetRow(item) : -1;
  int row = store < 0 ? -1 : StoreToSortedRow(dv, store);
  bool post = true;
  if (tag == TAG_Listview_Active && type == wxEVT_DATAVIEW_SELECTION_CHANGED) {
    // One action may change the selection in steps (a right click clears
    // it, then selects the row under the pointer; a removed row takes its
    // selection along): the steps report Active once, when they are over.
    post = false;
    // Word8 marks a report already queued, so a burst of selection changes queues only one
    // CallAfter; a disabled record queues none.
    if (!r->Disabled && !r->Word8) {
      r->Word8 = 1;
      // The weak reference, with a fresh lookup by widget and tag, makes the deferred call do
      // nothing if the control or its record is gone before it runs.
      wxWeakRef<wxDataViewListCtrl> control(dv);
      dv->CallAfter([control] {
        ZoadObject *owner = control ? FindObjectByWidget(control.get()) : nullptr;
        NotifyRecord *active = owner ? FindNotification(owner, TAG_Listview_Active) : nullptr;
        if (!active) return;
        // Word8 is cleared before posting so that the next change can queue a report again.
        active->Word8 = 0;
        PostNotify(active);
      });
    }
  }
  switch (tag) {
    case TAG_StartEditing: {
      post = false;
      // result starts at 1, which allows the edit, and the callback may set it to 0 to veto. A
      // non-zero rc is raised as a host error instead, without a veto.
      int result = 1;
      EditedColumnWatch watch(dv, event.GetDataViewColumn());
      int rc = CallListCallback(row, column, nullptr, r, &result);
      if (rc) RaiseHostError(rc);
      else if (result == 0) event.Veto();
      // The handler let the view apply rows to the column (it ran a loop):
      // the row GTK was opening is gone from its cells.
      if (watch.Touched()) event.Veto();
      break;
    }
    case TAG_TitleClick:
      // Skip lets the control's own header-click handling run as well.
      r->EventValue = event.GetColumn();
      event.Skip();
      break;
    case TAG_ValueChange:
    case TAG_AbortEditing:
    case TAG_InternalContextMenu: {
      // Row 3 in column 2 packs as (3 << 8) | 2 = 770. Only the low 8 bits of the column are kept,
      // and a missing row gives -1.
      intptr_t value = row < 0 ? -1 : ((intptr_t)row << 8) | (column & 0xff);
      ZoadObject *col = object ? GetColumnChild(object, column) : nullptr;
      // For a value change in a check-box column, CHECKBOX_CELL marks the cell and CHECKBOX_TICKED
      // carries the new state read from the store row.
      if (tag == TAG_ValueChange && col && store >= 0 && GetTagValue(TAG_Checkbox, col->CreationTags, 0)) {
        value |= CHECKBOX_CELL;
        if (dv->GetToggleValue((unsigned)store, (unsigned)column)) value |= CHECKBOX_TICKED;
      }
      r->EventValue = value;
      // An editing-done event that was not a cancel still sets EventValue but is not posted.
      if (tag == TAG_AbortEditing && !event.IsEditCancelled()) post = false;
      // The ContextMenu record gets the same cell value and the event position, each converted
      // with ScaleOut.
      if (tag == TAG_InternalContextMenu && object)
        if (NotifyRecord *menu = FindNotification(object, TAG_ContextMenu)) {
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
  // Every other tag stores the column under the mouse in the ClickColumnState tag and posts the
  // ClickColumn record when there is one.
  if (object && tag != TAG_TitleClick && tag != TAG_AbortEditing) {
    int click = ColumnUnderMouse(dv);
    if (TagPair *pair = FindOrAddObjectTag(TAG_ClickColumnState, object, click)) pair->Data = click;
    if (NotifyRecord *cc = FindNotification(object, TAG_ClickColumn)) PostNotify(cc);
  }
  // The internal context menu opens the menu instead of posting its own record.
  if (tag == TAG_InternalContextMenu) ShowContextMenu(r);
  else if (post) PostNotify(r);
  // A value change reaches OnListValueChanged after it has been reported.
  if (type == wxEVT_DATAVIEW_ITEM_VALUE_CHANGED) OnListValueChanged(event);
}

// Entry point by widget: non-list controls give 0; the rest go through ListviewWireNotify with
// their owning object.
int ListWireNotify(void *control, NotifyRecord *record, int install) {
  if (!IsListControl(control)) return 0;
  return ListviewWireNotify(FindObjectByWidget(control), control, record, install);
}

// Returns 1 for every tag in the switch except InternalContextMenu on a non-data-view list, even
// where the realisation wires nothing (a ValueChange on a list box, for one). Any other tag gives
// 0.
int ListviewWireNotify(ZoadObject *, void *control, NotifyRecord *record, int install) {
  if (!record || !IsListRealisation(control)) return 0;
  wxObject *o = (wxObject *)control;
  wxEvtHandler *source = dynamic_cast<wxEvtHandler *>(o);
  if (!source) return 0;
  ZoadObject *self = record->Object;
  // The casts run in order and stop at the first match, so at most one of box, dv and lv is set.
  wxListBox *box = KindCast<wxListBox>(o);
  wxDataViewListCtrl *dv = box ? nullptr : KindCast<wxDataViewListCtrl>(o);
  wxMyListView *lv = box || dv ? nullptr : KindCast<wxMyListView>(o);
  bool on = install != 0;
  switch (NotifyTagOf(record)) {
    case TAG_Listview_Active:
      // Only the data-view wirings pass self as the object.
      if (box) Wire(on, record, nullptr, source, wxEVT_LISTBOX, &OnListBoxNotify, 0);
      else if (dv) Wire(on, record, self, source, wxEVT_DATAVIEW_SELECTION_CHANGED, &OnDataViewNotifyEvent, 0);
      else Wire(on, record, nullptr, source, wxEVT_LIST_ITEM_SELECTED, &OnListNotify, 0);
      return 1;
    case TAG_Listview_DoubleClick:
      if (box) Wire(on, record, nullptr, source, wxEVT_LISTBOX_DCLICK, &OnListBoxNotify, 0);
      else if (dv) Wire(on, record, self, source, wxEVT_DATAVIEW_ITEM_ACTIVATED, &OnDataViewNotifyEvent, 0);
      else Wire(on, record, nullptr, source, wxEVT_LIST_ITEM_ACTIVATED, &OnListNotify, 0);
      return 1;
    case TAG_TitleClick:
      if (dv) Wire(on, record, nullptr, source, wxEVT_DATAVIEW_COLUMN_HEADER_CLICK, &OnDataViewNotifyEvent, 0);
      else if (lv) Wire(on, record, nullptr, source, wxEVT_LIST_COL_CLICK, &OnListNotify, 0);
      return 1;
    case TAG_ValueChange:
      if (dv) Wire(on, record, self, source, wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, &OnDataViewNotifyEvent, 0);
      return 1;
    case TAG_StartEditing:
      if (dv) Wire(on, record, self, source, wxEVT_DATAVIEW_ITEM_START_EDITING, &OnDataViewNotifyEvent, 0);
      return 1;
    case TAG_AbortEditing:
      if (dv) Wire(on, record, self, source, wxEVT_DATAVIEW_ITEM_EDITING_DONE, &OnDataViewNotifyEvent, 0);
      return 1;
    case TAG_ClickColumn:
      if (lv) Wire(on, record, nullptr, source, wxEVT_LEFT_DOWN, &OnMouseNotify, 0);
      return 1;
    case TAG_InternalContextMenu:
      // The other lists take the window's own context-menu event.
      if (!dv) return 0;
      Wire(on, record, self, source, wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &OnDataViewNotifyEvent, 0);
      return 1;
    default:
      return 0;
  }
}

// Returns 0 only when the control is not the report list or value is null; otherwise it returns 1,
// and value stays -1 unless a row is hit. With known 0 the answer is -1 straight away.
int ListItemUnderPoint(void *control, int x, int y, int known, intptr_t *value) {
  wxMyListView *lv = KindCast<wxMyListView>((wxObject *)control);
  if (!lv || !value) return 0;
  *value = -1;
  if (!known) return 1;
  // The rows live in the list's main window, below the header.
  wxWindow *main = lv->RowsWindow();
  // x and y are client coordinates of the list; they pass through screen coordinates into the rows
  // window.
  wxPoint p = main ? main->ScreenToClient(lv->ClientToScreen(wxPoint(x, y))) : wxPoint(x, y);
  int flags = 0;
  long row = lv->HitTest(p, flags);
  if (row == wxNOT_FOUND) return 1;
  // Column widths add up from column 0 against x, and the hit is packed as in the data view.
  // Widths 100 and 100 with x = 150 give column 1, so row 4 gives (4 << 8) | 1 = 1025.
  int sum = 0, n = lv->GetColumnCount();
  for (int c = 0; c < n; c++) {
    sum += lv->GetColumnWidth(c);
    if (sum > x) {
      *value = ((intptr_t)row << 8) | c;
      return 1;
    }
  }
  return 1;
}
