// Set and Get of the Listview attributes on whichever control the list was
// realised as: the active row with its specials, the sort column, Quiet, and
// the counts and positions that Get reads.
#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "velkara/tables.h"
#include "handlers.h"
#include "wxlists.h"

#include <unordered_set>

namespace {

// Active values below zero. OFF clears the active row. The others move relative to the ends, the
// active row or a page, and are clamped to the rows.
enum {
  ACTIVE_OFF = -1,
  ACTIVE_TOP = -2,
  ACTIVE_BOTTOM = -3,
  ACTIVE_UP = -4,
  ACTIVE_DOWN = -5,
  ACTIVE_PAGEUP = -6,
  ACTIVE_PAGEDOWN = -7,
};

void DeselectAll(wxObject *control) {
  if (wxListBox *box = KindCast<wxListBox>(control)) {
    box->DeselectAll();
  } else if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
    dv->UnselectAll();
  } else if (wxMyListView *lv = KindCast<wxMyListView>(control)) {
    // Each found row is deselected and the search goes on after it, until GetNextItem returns -1.
    long item = -1;
    while ((item = lv->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
      lv->SetItemState(item, 0, wxLIST_STATE_SELECTED);
  }
}

void SetActive(wxObject *control, intptr_t value, TagPair *tags) {
  wxMyListView *lv = KindCast<wxMyListView>(control);
  // With nothing active, nothing is cleared and no notification is fired.
  if (value == ACTIVE_OFF) {
    int a = GetListActiveRow(control);
    if (a == -1) return;
    if (KindCast<wxListBox>(control)) {
      SelectListRow(control, -1);
    } else if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
      // The data view unselects by item, so the shown row is mapped to its store row first.
      int store = SortedToStoreRow(control, a);
      MyListStoreDerivedModel *model = ListModelOf(dv);
      dv->Unselect(store < 0 || !model ? wxDataViewItem() : model->GetItem((unsigned)store));
    } else if (lv) {
      lv->SetItemState(a, 0, wxLIST_STATE_SELECTED);
    }
    FireNotify(control, TAG_Listview_Active, tags);
    return;
  }
  // When nothing is active, a is -1. UP then gives -2, which is clamped to row 0, and DOWN gives
  // row 0 too.
  int n = GetListEntryCount(control), a = GetListActiveRow(control);
  long t;
  switch (value) {
    case ACTIVE_TOP: t = 0; break;
    case ACTIVE_BOTTOM: t = n - 1; break;
    case ACTIVE_UP: t = a - 1; break;
    case ACTIVE_DOWN: t = a + 1; break;
    // With a = 10 and 8 rows a page, PAGEUP gives 1 and PAGEDOWN gives 17, before clamping.
    case ACTIVE_PAGEUP: t = a - GetListVisibleCount(control) - 1; break;
    case ACTIVE_PAGEDOWN: t = a + GetListVisibleCount(control) - 1; break;
    default: t = (long)value; break;
  }
  // On an empty list t becomes 0 and then n - 1 = -1. That equals an a of -1, so the call ends.
  if (t < 0) t = 0;
  if (t >= n) t = n - 1;
  // A move to the active row changes nothing and fires nothing.
  if (t == a) return;
  DeselectAll(control);
  // The report list does not get the FireNotify below. With NoNotify, its Active notification
  // record is marked OneShot instead.
  if (lv && GetTagValue(TAG_NoNotify, tags, 0)) {
    ZoadObject *object = FindObjectByWidget(control);
    if (NotifyRecord *r = object ? FindNotification(object, TAG_Listview_Active) : nullptr) r->OneShot = 1;
  }
  SelectListRow(control, (int)t);
  EnsureListRowVisible(control, (int)t);
  if (!lv) FireNotify(control, TAG_Listview_Active, tags);
}

// Ignored when the value is the current sort column or lies outside the list's Column children.
// The data view also needs a sortable column and a model, and the report list needs the column's
// Sortable flag.
void SetSortColumn(wxObject *control, intptr_t v, TagPair *tags) {
  ZoadObject *object = FindObjectByWidget(control);
  if (!object) return;
  int c = CountColumns(object), s = GetSortColumn(control);
  if (v == s || v >= c || v < 0) return;
  if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
    if ((unsigned)v >= dv->GetColumnCount()) return;
    wxDataViewColumn *col = dv->GetColumn((unsigned)v);
    if (!col->IsSortable()) return;
    MyListStoreDerivedModel *model = ListModelOf(dv);
    if (!model) return;
    wxDataViewColumn *old = dv->GetSortingColumn();
    // Kept in step with the column made the sort key. The old key is unset first so that only one
    // column sorts, and the new one takes the direction the model stored for it.
    model->CurrentSortColumn = (int)v;
    if (old) old->UnsetAsSortKey();
    col->SetSortOrder(model->GetColumnAscending((int)v) != 0);
    ResortList(control);
  } else if (wxMyListView *lv = KindCast<wxMyListView>(control)) {
    if ((size_t)v >= lv->Sortable.size() || !lv->Sortable[(size_t)v]) return;
    lv->SortColumn = (int)v;
    ResortList(control);
  } else {
    return;
  }
  // Reached only when a column was actually changed; the other paths return earlier.
  if (!GetTagValue(TAG_NoNotify, tags, 0)) NotifyAttr(object, TAG_SortColumn);
}

}  // namespace

// The controls that Quiet froze. A control is also frozen while its window
// is (a group's InitChange freezes the whole window), so IsFrozen cannot tell
// whether Quiet has a Freeze to undo.
static std::unordered_set<wxWindow *> QuietControls;

static void ForgetQuietControl(wxWindowDestroyEvent &event) {
  // Skip lets the window's other destroy handlers run. Erasing the window stops a later window at
  // the same address from being taken as quiet.
  event.Skip();
  wxWindow *w = wxDynamicCast(event.GetEventObject(), wxWindow);
  if (w && QuietControls.erase(w)) w->Unbind(wxEVT_DESTROY, ForgetQuietControl);
}

void SetQuiet(wxObject *control, intptr_t quiet, bool fitColumns) {
  wxWindow *w = dynamic_cast<wxWindow *>(control);
  if (!w) return;
  if (quiet) {
    // Quiet is a state: a second Quiet true freezes nothing more.
    if (!QuietControls.insert(w).second) return;
    w->Bind(wxEVT_DESTROY, ForgetQuietControl);
    w->Freeze();
  } else if (QuietControls.erase(w)) {
    w->Unbind(wxEVT_DESTROY, ForgetQuietControl);
    w->Thaw();
    if (fitColumns) RefreshColumnWidths(FindObjectByWidget(control));
  }
}

int ListSetAttr(void *control, uint32_t tag, intptr_t value, TagPair *tags) {
  if (!IsListControl(control)) return 0;
  return ListviewSetAttr(FindObjectByWidget(control), control, tag, value, tags);
}

int ListviewSetAttr(ZoadObject *, void *control, uint32_t tag, intptr_t value, TagPair *tags) {
  // The tag first: the realisation is asked only for the list's own.
  if (tag != TAG_Listview_Active && tag != TAG_SortColumn && tag != TAG_Listview_Quiet) return 0;
  if (!IsListRealisation(control)) return 0;
  wxObject *o = (wxObject *)control;
  switch (tag) {
    case TAG_Listview_Active:
      SetActive(o, value, tags);
      return 1;
    case TAG_SortColumn:
      SetSortColumn(o, value, tags);
      return 1;
    case TAG_Listview_Quiet:
      // A list box has no columns to refit, so only the data view and the report list ask for it.
      SetQuiet(o, value, KindCast<wxDataViewListCtrl>(o) || KindCast<wxMyListView>(o));
      return 1;
    default:
      return 0;
  }
}

int ListGetAttr(void *control, uint32_t tag, intptr_t *out) {
  if (!IsListControl(control)) return 0;
  return ListviewGetAttr(FindObjectByWidget(control), control, tag, out);
}

int ListviewGetAttr(ZoadObject *record, void *control, uint32_t tag, intptr_t *out) {
  switch (tag) {
    case TAG_Listview_Active: case TAG_Entries: case TAG_Listview_Visible: case TAG_SortColumn:
    case TAG_First: case TAG_ClickColumn:
      break;
    default:
      return 0;
  }
  // Returns 0 with no out pointer, or when the control is no list realisation.
  if (!out || !IsListRealisation(control)) return 0;
  wxObject *o = (wxObject *)control;
  switch (tag) {
    case TAG_Listview_Active: *out = GetListActiveRow(o); return 1;
    case TAG_Entries: *out = GetListEntryCount(o); return 1;
    case TAG_Listview_Visible: *out = GetListVisibleCount(o); return 1;
    case TAG_SortColumn: *out = GetSortColumn(o); return 1;
    case TAG_First:
      if (wxListBox *box = KindCast<wxListBox>(o)) {
        int row = box->GetTopItem();
        // When GTK hides the top row, the next row is reported as the first, unless that row would
        // be past the last one.
        if (row >= 0 && row + 1 < (int)box->GetCount() && GtkTopRowHidden(box)) row++;
        *out = row;
      } else if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(o)) {
        wxDataViewItem top = dv->GetTopItem();
        // The store row of the top item is mapped to its shown position; no top item gives 0.
        int row = top.IsOk() ? StoreToSortedRow(o, (int)dv->GetStore()->GetRow(top)) : -1;
        if (row >= 0 && row + 1 < GetListEntryCount(dv) && GtkTopRowHidden(dv)) row++;
        *out = row < 0 ? 0 : row;
      } else if (wxMyListView *lv = KindCast<wxMyListView>(o)) {
        *out = lv->GetTopItem();
      }
      return 1;
    // A list box reports column 0. The data view reads the state kept among its creation tags, -1
    // when there is none.
    case TAG_ClickColumn:
      if (KindCast<wxListBox>(o)) {
        *out = 0;
      } else if (KindCast<wxDataViewListCtrl>(o)) {
        *out = record ? GetTagValue(TAG_ClickColumnState, record->CreationTags, -1) : -1;
      } else if (wxMyListView *lv = KindCast<wxMyListView>(o)) {
        *out = lv->ClickColumn;
      }
      return 1;
    default:
      return 0;
  }
}
