// Realisation of a Listview: a plain list box for one untitled column of
// plain text, the virtual report list for several columns, titles, rules,
// icons or a descending sort, and a data view with the list model when a
// column is hidden, editable, a check box or not left-aligned. ForceMode
// overrides the automatic choice.
#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "../backend/wxleast.h"
#include "../backend/wxmenus.h"
#include "velkara/plugin.h"
#include "velkara/tables.h"
#include "wxlists.h"

namespace {

// CreateListview reads the list's tags. CollectFeatures sums up the column children of the
// widget's object, and Choose turns those features, the forced mode and the title and rule flags
// into one realisation, or into none, in which case nothing is built. The sort column is then
// checked against the column count and the size is settled. The chosen control is built with
// styles taken from the same tags; the report list and the data view get their columns from the
// same child chain that CollectFeatures walked.
enum { MODE_NORMAL = 0, MODE_LISTVIEW = 1, MODE_LISTBOX = 2, MODE_DATAVIEW = 3 };
enum { ALIGN_LEFT = 0, ORDER_DESCENDING = 1 };
enum Realisation { REAL_NONE, REAL_LISTBOX, REAL_LISTVIEW, REAL_DATAVIEW };

// Count is the number of column children before the first child that is not a column. Each flag is
// set when any column has that feature, and FirstSortable is the index of the first sortable
// column, or -1 when none is.
struct ColumnFeatures {
  int Count = 0;
  bool Icon = false, Checkbox = false, Editable = false, Hidden = false, Aligned = false;
  bool Sortable = false, Descending = false;
  int FirstSortable = -1;
};

// A null object yields Count 0 with every flag false. Count also serves as the current column's
// index, so if only the second and fourth columns are sortable, FirstSortable is 1.
ColumnFeatures CollectFeatures(ZoadObject *object) {
  ColumnFeatures f;
  if (!object) return f;
  for (ZoadObject *c = object->FirstChild; IsColumnObject(c); c = c->Next, f.Count++) {
    TagPair *t = c->CreationTags;
    if (GetTagValue(TAG_ListviewColumn_Icon, t, 0)) f.Icon = true;
    if (GetTagValue(TAG_Checkbox, t, 0)) f.Checkbox = true;
    if (GetTagValue(TAG_Editable, t, 0)) f.Editable = true;
    if (GetTagValue(TAG_ListviewColumn_Hide, t, 0)) f.Hidden = true;
    if (GetTagValue(TAG_ListviewColumn_Align, t, ALIGN_LEFT) != ALIGN_LEFT) f.Aligned = true;
    if (GetTagValue(TAG_Sortable, t, 0)) {
      if (!f.Sortable) f.FirstSortable = f.Count;
      f.Sortable = true;
      if (GetTagValue(TAG_SortOrder, t, 0) == ORDER_DESCENDING) f.Descending = true;
    }
  }
  return f;
}

// With no columns the mode alone decides, and an unknown mode yields REAL_NONE. A forced report
// list refuses check boxes, hidden and editable columns but accepts alignment. A forced list box
// takes one plain column only. Example: normal mode, one column, no titles or rules, no icon and
// an ascending sort give a list box; right-aligning that column gives a data view instead.
Realisation Choose(const ColumnFeatures &f, intptr_t mode, int titles, int rules) {
  if (f.Count == 0) {
    switch (mode) {
      case MODE_NORMAL:
      case MODE_LISTVIEW: return REAL_LISTVIEW;
      case MODE_LISTBOX: return REAL_LISTBOX;
      case MODE_DATAVIEW: return REAL_DATAVIEW;
      default: return REAL_NONE;
    }
  }
  switch (mode) {
    case MODE_LISTVIEW:
      return f.Checkbox || f.Hidden || f.Editable ? REAL_NONE : REAL_LISTVIEW;
    case MODE_LISTBOX:
      return f.Count > 1 || f.Checkbox || f.Icon || f.Editable || f.Hidden ? REAL_NONE : REAL_LISTBOX;
    case MODE_DATAVIEW:
      return REAL_DATAVIEW;
    case MODE_NORMAL:
      if (f.Hidden || f.Editable || f.Checkbox || f.Aligned) return REAL_DATAVIEW;
      if (f.Count == 1 && !titles && !rules && !f.Icon && !f.Descending) return REAL_LISTBOX;
      return REAL_LISTVIEW;
    default:
      return REAL_NONE;
  }
}

}  // namespace

wxObject *CreateListview(wxWindow *parent, const wxSize &given, TagPair *tags) {
  if (!parent) return nullptr;
  ZoadObject *object = (ZoadObject *)GetTagValue(TAG_WIDGET_SELF, tags, 0);
  int titles = GetTagValue(TAG_ListTitles, tags, 0) != 0;
  int multi = GetTagValue(TAG_MultiSelect, tags, 0) != 0;
  int vrules = GetTagValue(TAG_VRules, tags, 0) != 0;
  int hrules = GetTagValue(TAG_HRules, tags, 0) != 0;
  intptr_t mode = GetTagValue(TAG_ForceMode, tags, MODE_NORMAL);
  int alternate = GetTagValue(TAG_Alternate, tags, 0) != 0;
  int systemTheme = GetTagValue(TAG_SystemTheme, tags, 0) != 0;
  intptr_t rowHeight = GetTagValue(TAG_RowHeight, tags, 0);

  ColumnFeatures f = CollectFeatures(object);
  // Vertical or horizontal rules count as one flag for the choice. REAL_NONE comes from a forced
  // mode that the columns contradict, and then nothing is built.
  Realisation kind = Choose(f, mode, titles, vrules || hrules);
  if (kind == REAL_NONE) return nullptr;

  int sortColumn = -1;
  if (f.Count > 0 && f.Sortable) {
    // -1 asks for no sort column: the rows keep the order they come in.
    sortColumn = (int)GetTagValue(TAG_SortColumn, tags, f.FirstSortable);
    // A value out of range falls back to the first sortable column. For example, with three
    // columns, the first sortable at 1 and a tag of 5, the result is 1.
    if (sortColumn != -1 && (sortColumn < 0 || sortColumn >= f.Count)) sortColumn = f.FirstSortable;
  }

  wxSize size = given;
  // This applies only when neither dimension is given. A Weight tag leaves the default size to the
  // layout; otherwise the list is 300 by 100, scaled.
  if (size.x == -1 && size.y == -1)
    size = FindTag(TAG_Weight, tags) ? wxDefaultSize
                                     : wxSize((int)(300 * ScaleFactor), (int)(100 * ScaleFactor));

  wxWindow *control = nullptr;
  if (kind == REAL_LISTVIEW) {
    long style = wxLC_REPORT | wxLC_VIRTUAL;
    if (!titles) style |= wxLC_NO_HEADER;
    if (!multi) style |= wxLC_SINGLE_SEL;
    if (vrules) style |= wxLC_VRULES;
    if (hrules) style |= wxLC_HRULES;
    wxMyListView *lv = new wxMyListView(parent, wxID_ANY, wxDefaultPosition, size, style, systemTheme,
                                        wxDefaultValidator, "listCtrl");
    if (alternate) lv->EnableAlternateRowColours(true);
    int k = 0;
    for (ZoadObject *c = object ? object->FirstChild : nullptr; IsColumnObject(c); c = c->Next, k++)
      AddListColumn(lv, -1, c, titles);
    // After the columns: their flags must exist for the sort column.
    lv->SortColumn = sortColumn;
    control = lv;
  } else if (kind == REAL_DATAVIEW) {
    long style = 0;
    if (multi) style |= wxDV_MULTIPLE;
    if (!titles) style |= wxDV_NO_HEADER;
    if (vrules) style |= wxDV_VERT_RULES;
    if (hrules) style |= wxDV_HORIZ_RULES;
    if (alternate) style |= wxDV_ROW_LINES;
    wxDataViewListCtrl *dv = new wxViewTakesGtkLeast<wxDataViewListCtrl>(parent, wxID_ANY, wxDefaultPosition,
                                                                          size, style, wxDefaultValidator);
    // Associating the model gives the control its own reference, so after DecRef the control holds
    // the model.
    MyListStoreDerivedModel *model = new MyListStoreDerivedModel(dv, object, sortColumn);
    dv->AssociateModel(model);
    model->DecRef();
    for (ZoadObject *c = object ? object->FirstChild : nullptr; IsColumnObject(c); c = c->Next)
      AddListColumn(dv, -1, c, titles);
    // The sort order is set only when that column was actually added. A missing column record
    // counts as ascending.
    if (sortColumn != -1 && sortColumn < (int)dv->GetColumnCount()) {
      ZoadObject *column = GetColumnChild(object, sortColumn);
      int ascending = !column || GetTagValue(TAG_SortOrder, column->CreationTags, 0) != ORDER_DESCENDING;
      dv->GetColumn((unsigned)sortColumn)->SetSortOrder(ascending);
    }
    // A row height that is not positive keeps the default.
    if (rowHeight > 0 && FactoryScale(rowHeight) > 0) dv->SetRowHeight(FactoryScale(rowHeight));
    if (titles) dv->Bind(wxEVT_DATAVIEW_COLUMN_SORTED, &OnListColumnSorted);
    dv->Bind(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, &OnListValueChanged);
    WatchViewFont(dv);
    control = dv;
  } else {
    long style = multi ? (wxHSCROLL | wxLB_EXTENDED) : wxLB_SINGLE;
    // The list box is told whether any column is sortable.
    control = new wxMyListBox(parent, size, style, f.Sortable);
  }
  // A drop target needs the object, so none is set without one.
  if (GetTagValue(TAG_DropTarget, tags, 0) && object)
    control->SetDropTarget(new MyFileDropTarget(object, nullptr));
  return control;
}
