// List columns: the control column of each Column child in the report list
// or the data view, Get and Set of the column attributes, and the refit of
// columns without an explicit width after their content changed.
#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "velkara/events.h"
#include "velkara/plugin.h"
#include "velkara/tables.h"
#include "wxlists.h"

namespace {

enum { ALIGN_CENTER = 1, ALIGN_RIGHT = 2, ORDER_ASCENDING = 0 };

// A data-view column whose model column can be renumbered when a column is
// inserted before it.
class wxMyDataViewColumn : public wxDataViewColumn {
 public:
  wxMyDataViewColumn(const wxString &title, wxDataViewRenderer *renderer, unsigned int model, int width,
                     wxAlignment align, int flags)
      : wxDataViewColumn(title, renderer, model, width, align, flags) {}
  void SetWidth(int width) override {
    Autosized = width == wxCOL_WIDTH_AUTOSIZE;
    if (!Autosized) ForgetColumnFits();
    // Never narrower than GTK's least for its header button.
    if (width >= 0) width = wxMax(width, GtkLeastColumnWidth(this));
    wxDataViewColumn::SetWidth(width);
  }
  // Whether the column was last given the autosize width: the control then
  // fits it to its content by itself as rows come and go.
  bool Autosized = false;

  void Renumber(unsigned int model) {
    if (GetModelColumn() == model) return;
    m_model_column = model;
    // GTK keeps the model column of a sortable column from SetSortable, and
    // the control the one of its sorting column from SetSortOrder.
    if (IsSortable()) SetSortable(true);
    if (GetOwner() && GetOwner()->GetSortingColumn() == this) SetSortOrder(IsSortOrderAscending());
  }
};

wxString ColumnTitle(ZoadObject *column, int titles) {
  if (TagPair *t = FindTag(TAG_ListviewColumn_Title, column->CreationTags))
    return HostStringToWx((const char *)t->Data);
  return titles ? wxString("Column") : wxString();
}

// A width from the script, scaled and at most the largest window side; a
// negative one means the default.
int Scaled(intptr_t value) { return ExplicitSide(value); }

bool HasWidth(ZoadObject *column) { return FindTag(TAG_ListviewColumn_Width, column->CreationTags) != nullptr; }

// Counts the changes that can give a column fit something to do: a column
// given a width of its own, a column inserted or removed. Data views whose
// columns were all fitted at the count seen now need no new fit.
uint64_t ColumnChanges = 1;

// Gives every column without a width the autosize width unless it has it;
// true when a second call with nothing changed in between would do nothing.
bool FitColumns(ZoadObject *object, wxMyListView *lv, wxDataViewCtrl *dv) {
  int k = 0;
  bool settled = true;
  std::vector<int> fit;
  for (ZoadObject *c = object->FirstChild; IsColumnObject(c); c = c->Next, k++) {
    if (HasWidth(c)) continue;
    if (lv) {
      if (k < lv->GetColumnCount()) fit.push_back(k);
    } else if (k < (int)dv->GetColumnCount()) {
      wxDataViewColumn *col = dv->GetColumn((unsigned)k);
      wxMyDataViewColumn *own = dynamic_cast<wxMyDataViewColumn *>(col);
      if (!own || !own->Autosized) col->SetWidth(wxCOL_WIDTH_AUTOSIZE);
      // Only an own column keeps in mind that it was autosized.
      if (!own) settled = false;
    }
  }
  if (lv && !fit.empty()) lv->AutoSizeColumns(fit);
  return settled && !lv;
}

}  // namespace

bool IsColumnObject(const ZoadObject *o) {
  return o && (o->ClassIndex == ClassListviewColumn || o->ClassIndex == ClassTreeColumn);
}

void ForgetColumnFits() { ColumnChanges++; }

void RefreshColumnNumbers(wxDataViewCtrl *dv) {
  unsigned n = dv->GetColumnCount();
  for (unsigned i = 0; i < n; i++)
    if (wxMyDataViewColumn *col = dynamic_cast<wxMyDataViewColumn *>(dv->GetColumn(i))) col->Renumber(i);
}

void AddListColumn(wxObject *control, int position, ZoadObject *column, int titles) {
  ForgetColumnFits();
  if (!column) return;
  TagPair *tags = column->CreationTags;
  int checkbox = GetTagValue(TAG_Checkbox, tags, 0) != 0;
  int icon = GetTagValue(TAG_ListviewColumn_Icon, tags, 0) != 0;
  int sortable = GetTagValue(TAG_Sortable, tags, 0) != 0;
  int ascending = GetTagValue(TAG_SortOrder, tags, ORDER_ASCENDING) == ORDER_ASCENDING;
  TagPair *width = FindTag(TAG_ListviewColumn_Width, tags);
  wxString title = ColumnTitle(column, titles);

  if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
    MyListStoreDerivedModel *model = ListModelOf(dv);
    if (!model) return;
    int count = (int)dv->GetColumnCount();
    if (position < 0 || position > count) position = count;
    wxDataViewCellMode mode =
        GetTagValue(TAG_Editable, tags, 0) ? wxDATAVIEW_CELL_EDITABLE : wxDATAVIEW_CELL_INERT;
    int flags = wxDATAVIEW_COL_RESIZABLE;
    if (sortable && !checkbox) flags |= wxDATAVIEW_COL_SORTABLE;
    if (GetTagValue(TAG_ListviewColumn_Hide, tags, 0)) flags |= wxDATAVIEW_COL_HIDDEN;
    int w = width ? Scaled(width->Data) : -1;
    intptr_t align = GetTagValue(TAG_ListviewColumn_Align, tags, 0);
    wxAlignment alignment =
        align == ALIGN_CENTER ? wxALIGN_CENTER : align == ALIGN_RIGHT ? wxALIGN_RIGHT : wxALIGN_LEFT;
    wxDataViewRenderer *renderer;
    wxString type;
    if (checkbox) {
      type = "bool";
      renderer = new wxDataViewToggleRenderer("bool", wxDATAVIEW_CELL_ACTIVATABLE);
    } else if (icon) {
      type = "wxDataViewIconText";
      renderer = new wxDataViewIconTextRenderer("wxDataViewIconText", mode);
    } else {
      type = "string";
      renderer = new wxDataViewTextRenderer("string", mode);
    }
    wxMyDataViewColumn *col = new wxMyDataViewColumn(title, renderer, (unsigned)position, w, alignment, flags);
    dv->InsertColumn((unsigned)position, col, type);
    if (w >= 0) col->SetWidth(w);  // now that it has a button to measure
    WatchCellEditor(col);
    if (position != count) RefreshColumnNumbers(dv);
    model->InsertColumnCells(position, checkbox, icon, ascending);
  } else if (wxMyListView *lv = KindCast<wxMyListView>(control)) {
    int count = lv->GetColumnCount();
    if (position < 0 || position > count) position = count;
    lv->InsertColumn(position, title, wxLIST_FORMAT_LEFT, -1);
    if (width && Scaled(width->Data) >= 0) lv->SetColumnWidth(position, Scaled(width->Data));
    lv->InsertColumnCells(position, sortable, ascending);
    // A column inserted before the sort column moves it.
    if (position < count && lv->SortColumn >= position) lv->SortColumn++;
  } else {
    return;
  }
  if (column->Parent) RefreshColumnWidths(column->Parent);
}

void RefreshColumnWidths(ZoadObject *object) {
  if (!object || !object->BackendObject) return;
  wxObject *control = (wxObject *)object->BackendObject;
  wxMyListView *lv = KindCast<wxMyListView>(control);
  wxDataViewCtrl *dv = lv ? nullptr : KindCast<wxDataViewCtrl>(control);
  if (!lv && !dv) return;
  FitColumns(object, lv, dv);
}

void RefreshListColumnWidths(ZoadObject *object, wxDataViewListCtrl *dv, MyListStoreDerivedModel *model) {
  if (!object || object->BackendObject != (void *)(wxObject *)dv || !model) {
    RefreshColumnWidths(object);
    return;
  }
  if (model->ColumnsFittedAt == ColumnChanges) return;
  uint64_t changes = ColumnChanges;
  model->ColumnWalks++;
  bool settled = FitColumns(object, nullptr, dv);
  model->ColumnsFittedAt = settled && changes == ColumnChanges ? changes : 0;
}

int GetColumnAttr(ZoadObject *column, uint32_t tag, intptr_t *value) {
  if (!column || !value) return 0;
  ZoadObject *list = column->Parent;
  wxObject *control = list ? (wxObject *)list->BackendObject : nullptr;
  int index = list ? IndexOfColumn(list, column) : -1;
  if (!control || index < 0) return 0;
  if (tag == TAG_ListviewColumn_Width) {
    int w = 0;
    if (wxListBox *box = KindCast<wxListBox>(control)) w = box->GetClientSize().x;
    else if (wxDataViewCtrl *dv = KindCast<wxDataViewCtrl>(control))
      w = index < (int)dv->GetColumnCount() ? dv->GetColumn((unsigned)index)->GetWidth() : 0;
    else if (wxMyListView *lv = KindCast<wxMyListView>(control))
      w = index < lv->GetColumnCount() ? lv->GetColumnWidth(index) : 0;
    *value = ScaleOut(w);
    return 1;
  }
  if (tag == TAG_SortOrder) {
    *value = GetColumnSortOrder(control, index);
    return 1;
  }
  return 0;
}

int SetColumnAttrs(ZoadObject *column, TagPair *tags) {
  if (!column || column->ClassIndex != ClassListviewColumn) return 0;
  ZoadObject *list = column->Parent;
  wxObject *control = list ? (wxObject *)list->BackendObject : nullptr;
  int index = list ? IndexOfColumn(list, column) : -1;
  if (!control || index < 0) return 1;
  wxMyListView *lv = KindCast<wxMyListView>(control);
  wxDataViewListCtrl *dv = lv ? nullptr : KindCast<wxDataViewListCtrl>(control);
  if (!lv && !dv) return 1;
  if (lv && index >= lv->GetColumnCount()) return 1;
  if (dv && index >= (int)dv->GetColumnCount()) return 1;
  wxDataViewColumn *col = dv ? dv->GetColumn((unsigned)index) : nullptr;
  int noNotify = GetTagValue(TAG_NoNotify, tags, 0) != 0;

  TagPair *cursor = tags;
  while (TagPair *p = NextTag(&cursor)) {
    switch ((uint32_t)p->Tag) {
      case TAG_ListviewColumn_Width:
        if (Scaled(p->Data) < 0) break;
        if (lv) lv->SetColumnWidth(index, Scaled(p->Data));
        else col->SetWidth(Scaled(p->Data));
        break;
      case TAG_ListviewColumn_Title: {
        wxString text = HostStringToWx((const char *)p->Data);
        if (lv) {
          wxListItem item;
          item.SetMask(wxLIST_MASK_TEXT);
          item.SetText(text);
          lv->SetColumn(index, item);
          if (!HasWidth(column)) lv->AutoSizeColumn(index);
        } else {
          col->SetTitle(text);
          if (!HasWidth(column)) col->SetWidth(wxCOL_WIDTH_AUTOSIZE);
        }
        break;
      }
      case TAG_ListviewColumn_Hide:
        if (col) col->ChangeFlag(wxDATAVIEW_COL_HIDDEN, p->Data != 0);
        break;
      case TAG_ListviewColumn_Align:
        if (col)
          col->SetAlignment(p->Data == ALIGN_CENTER ? wxALIGN_CENTER
                            : p->Data == ALIGN_RIGHT ? wxALIGN_RIGHT
                                                     : wxALIGN_LEFT);
        break;
      case TAG_Sortable:
        if (lv) lv->Sortable[(size_t)index] = p->Data != 0;
        else col->ChangeFlag(wxDATAVIEW_COL_SORTABLE, p->Data != 0);
        break;
      case TAG_SortOrder: {
        intptr_t v = p->Data;
        if (v == GetColumnSortOrder(control, index)) break;
        bool ascending = v == ORDER_ASCENDING;
        if (dv) {
          if (col->IsSortable()) {
            if (MyListStoreDerivedModel *model = ListModelOf(dv)) model->SetColumnAscending(index, ascending);
            if (dv->GetSortingColumn() == col) col->SetSortOrder(ascending);
          }
        } else if (lv->Sortable[(size_t)index]) {
          lv->Ascending[(size_t)index] = ascending;
        }
        if (index == GetSortColumn(control)) ResortList(control);
        if (!noNotify) NotifyAttr(column, TAG_SortOrder);
        break;
      }
      default:
        break;
    }
  }
  return 1;
}
