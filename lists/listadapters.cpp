// The list adapters: the common list operations on whichever control a list
// was realised as (wxListBox, the data view with its list model, or the
// report list), with rows counted as the user sees them; and the two
// data-view handlers bound at creation (header clicks, edited cells).
#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "velkara/tables.h"
#include "wxlists.h"

bool IsListBox(wxObject *control) { return KindCast<wxListBox>(control) != nullptr; }

static wxMyListView *AsListView(wxObject *control) { return KindCast<wxMyListView>(control); }

// Each realisation is tried in turn and the first match answers; a control of any other kind
// counts as empty, so callers that clamp a row against this count leave it alone.
int GetListEntryCount(wxObject *control) {
  if (wxListBox *box = KindCast<wxListBox>(control)) return (int)box->GetCount();
  if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
    // A row a sorted insert is placing is not counted before it is shown.
    MyListStoreDerivedModel *model = ListModelOf(dv);
    return (int)(model ? model->ShownRows() : dv->GetStore()->GetItemCount());
  }
  if (wxMyListView *lv = AsListView(control)) return lv->GetItemCount();
  return 0;
}

// Rows per page, which SetActive uses to step a page; 0 when the control is no list realisation.
int GetListVisibleCount(wxObject *control) {
  if (wxListBox *box = KindCast<wxListBox>(control)) return box->GetCountPerPage();
  if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) return dv->GetCountPerPage();
  if (wxMyListView *lv = AsListView(control)) return lv->GetCountPerPage();
  return 0;
}

// The answer is a column position. A list box has only one column, so it is either sorted by
// column 0 or not sorted (-1). For the data view, the position of its sorting column is returned,
// not its model column.
int GetSortColumn(wxObject *control) {
  if (wxListBox *box = KindCast<wxListBox>(control)) return box->IsSorted() ? 0 : -1;
  if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
    wxDataViewColumn *col = dv->GetSortingColumn();
    return col ? dv->GetColumnPosition(col) : -1;
  }
  if (wxMyListView *lv = AsListView(control)) return lv->SortColumn;
  return -1;
}

// Returns 1 for descending and 0 for ascending, so a stored ascending flag of 0 gives 1. A list
// box, a missing model and a column outside the report list's range all give 0.
int GetColumnSortOrder(wxObject *control, int column) {
  if (KindCast<wxListBox>(control)) return 0;
  if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
    MyListStoreDerivedModel *model = ListModelOf(dv);
    return model && model->GetColumnAscending(column) == 0 ? 1 : 0;
  }
  if (wxMyListView *lv = AsListView(control))
    return column >= 0 && (size_t)column < lv->Ascending.size() && lv->Ascending[(size_t)column] == 0;
  return 0;
}

// Null when the control has no object or the object has no CompareItems notification; SortRows is
// then handed null.
NotifyRecord *CompareNotification(wxObject *control) {
  ZoadObject *object = FindObjectByWidget(control);
  return object ? FindNotification(object, TAG_CompareItems) : nullptr;
}

// A list box is not reordered here. The other two are reordered only while they have a sort
// column.
void ResortList(wxObject *control) {
  if (wxMyListView *lv = AsListView(control)) {
    if (lv->SortColumn < 0) return;
    lv->SortRows(CompareNotification(control));
    // The whole range is refreshed because sorting may move any row.
    int count = lv->GetItemCount();
    // RefreshItems over an empty range asserts.
    if (count > 0) lv->RefreshItems(0, count - 1);
    return;
  }
  if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
    // Without a sorting column or a model there is no order to restore.
    if (!dv->GetSortingColumn()) return;
    MyListStoreDerivedModel *model = ListModelOf(dv);
    if (!model) return;
    ReorderDataView(dv, model);
  }
}

void ReorderDataView(wxDataViewListCtrl *dv, MyListStoreDerivedModel *model) {
  // The control keeps its selection by position: the selected rows are
  // selected again at their new places.
  std::vector<int> selected;
  // Rows are taken from the model before SortRows and turned back into items by GetItem after it.
  // Invalid items are skipped.
  if (dv->HasSelection()) {
    wxDataViewItemArray items;
    dv->GetSelections(items);
    for (const wxDataViewItem &item : items)
      if (item.IsOk()) selected.push_back((int)model->GetRow(item));
  }
  model->SortRows();
  // With nothing selected before, SetSelections is not called, so the sort selects nothing new.
  if (!selected.empty()) {
    wxDataViewItemArray items;
    for (int row : selected) items.push_back(model->GetItem((unsigned)row));
    dv->SetSelections(items);
  }
  dv->Refresh();
}

// Turns a position as the user sees it into a row of the store. The position comes back unchanged
// for another control, a negative position or an unsorted view. It is -1 past the shown rows.
int SortedToStoreRow(wxObject *control, int position) {
  wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control);
  if (!dv || position < 0 || !dv->GetSortingColumn()) return position;
  MyListStoreDerivedModel *model = ListModelOf(dv);
  if (!model) return position;
  // A RowOrder whose size differs from the data is stale, for example 4 entries for 5 rows after
  // an insert. It is sorted again unless a sort is already running, so that every row has a place
  // before the lookup.
  if (!model->Ordering && model->RowOrder.size() != model->m_data.size()) model->SortRows();
  // While the rows are compared, RowOrder may not hold them all yet: the
  // rows are then shown in store order.
  if (!model->ShowsRowOrder()) return (unsigned)position < model->ShownRows() ? position : -1;
  if ((size_t)position >= model->RowOrder.size()) return -1;
  return model->RowAtPosition(position);
}

// Does the opposite of SortedToStoreRow, with the same early returns and the same rebuild of a
// stale order.
int StoreToSortedRow(wxObject *control, int row) {
  wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control);
  if (!dv || row < 0 || !dv->GetSortingColumn()) return row;
  MyListStoreDerivedModel *model = ListModelOf(dv);
  if (!model) return row;
  if (!model->Ordering && model->RowOrder.size() != model->m_data.size()) model->SortRows();
  if (!model->ShowsRowOrder()) return (unsigned)row < model->ShownRows() ? row : -1;
  return model->PositionOfRow(row);
}

// The row is a shown position. The data view needs the store row to find its item, yet passes the
// shown row to ShowGtkListRow. EnsureVisible is used only when that call returns false. Rows out
// of range are ignored.
void EnsureListRowVisible(wxObject *control, int row) {
  if (wxListBox *box = KindCast<wxListBox>(control)) {
    if (row >= 0 && row < (int)box->GetCount() && !ShowGtkListRow(box, row)) box->EnsureVisible(row);
    return;
  }
  if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
    int store = SortedToStoreRow(control, row);
    MyListStoreDerivedModel *model = ListModelOf(dv);
    if (!model || store < 0 || (unsigned)store >= model->ShownRows()) return;
    wxDataViewItem item = model->GetItem((unsigned)store);
    if (item.IsOk() && !ShowGtkListRow(dv, row)) dv->EnsureVisible(item);
    return;
  }
  if (wxMyListView *lv = AsListView(control))
    if (row >= 0 && row < lv->GetItemCount()) lv->EnsureVisible(row);
}

void SelectListRow(wxObject *control, int row) {
  if (wxListBox *box = KindCast<wxListBox>(control)) {
    if (row < 0) {
      int sel = box->GetSelection();
      if (sel != wxNOT_FOUND) box->Deselect(sel);
    } else if (row < (int)box->GetCount()) {
      box->SetSelection(row);
    }
    return;
  }
  if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
    // A negative row is not mapped and stands for no selection; the data view is then handed an
    // empty item.
    int store = row < 0 ? -1 : SortedToStoreRow(control, row);
    MyListStoreDerivedModel *model = ListModelOf(dv);
    if (!model || (store >= 0 && (unsigned)store >= model->ShownRows())) return;
    dv->Select(store < 0 ? wxDataViewItem() : model->GetItem((unsigned)store));
    return;
  }
  // In the report list a negative or out-of-range row does nothing, so it never clears a selection
  // here.
  if (wxMyListView *lv = AsListView(control))
    if (row >= 0 && row < lv->GetItemCount())
      lv->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

int GetListActiveRow(wxObject *control) {
  if (wxListBox *box = KindCast<wxListBox>(control)) {
    // GetSelection is meant for single-selection boxes, so an extended box reads the first of its
    // selections.
    if (box->HasFlag(wxLB_EXTENDED)) {
      wxArrayInt selections;
      box->GetSelections(selections);
      return selections.empty() ? -1 : selections[0];
    }
    return box->GetSelection();
  }
  if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
    wxDataViewItem item;
    // A single-selection control is asked once.
    if (!dv->HasFlag(wxDV_MULTIPLE) || dv->GetSelectedItemsCount() <= 1) {
      item = dv->GetSelection();
    } else {
      wxDataViewItemArray items;
      dv->GetSelections(items);
      if (!items.empty()) item = items[0];
    }
    if (!item.IsOk()) return -1;
    // The control's items are the shown positions.
    return MyListStoreDerivedModel::PositionOfItem(item);
  }
  if (wxMyListView *lv = AsListView(control)) {
    // The control counts its selected rows without looking at them; finding
    // the first walks the rows from the top, which every Insert would pay
    // twice on a list with nothing selected.
    if (lv->GetSelectedItemCount() == 0) return -1;
    return (int)lv->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  }
  return -1;
}

// Runs on a header click. The direction is stored before ReorderDataView so the sort uses it.
// SortColumn is notified only when the column changed, but the clicked column's SortOrder is
// notified every time.
void OnListColumnSorted(wxDataViewEvent &event) {
  wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(event.GetEventObject());
  if (!dv) return;
  wxDataViewColumn *col = dv->GetSortingColumn();
  if (!col) return;
  MyListStoreDerivedModel *model = ListModelOf(dv);
  if (!model) return;
  int position = dv->GetColumnPosition(col);
  ZoadObject *object = FindObjectByWidget(dv);
  model->SetColumnAscending(position, col->IsSortOrderAscending());
  ReorderDataView(dv, model);
  if (position != model->CurrentSortColumn) {
    model->CurrentSortColumn = position;
    if (object) NotifyAttr(object, TAG_SortColumn);
  }
  if (object)
    if (ZoadObject *column = GetColumnChild(object, position)) NotifyAttr(column, TAG_SortOrder);
}

void OnListValueChanged(wxDataViewEvent &event) {
  wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(event.GetEventObject());
  if (!dv) return;
  wxDataViewColumn *col = dv->GetSortingColumn();
  if (!col) return;
  // The event's column is a model column, so it is compared with the model column of the sorting
  // column. An edit in any other column leaves the order as it was.
  if (event.GetColumn() != (int)col->GetModelColumn()) return;
  MyListStoreDerivedModel *model = ListModelOf(dv);
  if (!model) return;
  ReorderDataView(dv, model);
}
