// The list widgets: the adapters that hide which of the three realisations
// a list got (the list box, wxlistbox.h; the report list, wxreportlist.h;
// the data-view list, wxdataviewlist.h), the column code and creation.
//
// Rows are counted as the user sees them: row n is the n-th row from the top.
// A list box and the report list keep their rows in that order; the data view
// keeps them in its store and shows them sorted by its sorting column, and the
// model's RowOrder gives the store row of every shown position.
#pragma once
#include <stdint.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/dataview.h>
#include <wx/dc.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

#include "chunked.h"
#include "velkara/backend.h"
#include "velkara/events.h"
#include "velkara/object.h"
#include "wxdataviewlist.h"
#include "wxlistbox.h"
#include "wxreportlist.h"

// ---------------------------------------------------------------- adapters

bool IsListBox(wxObject *control);
int GetListEntryCount(wxObject *control);
int GetListVisibleCount(wxObject *control);
int GetSortColumn(wxObject *control);
int GetColumnSortOrder(wxObject *control, int column);
void ResortList(wxObject *control);
int SortedToStoreRow(wxObject *control, int position);
int StoreToSortedRow(wxObject *control, int row);
void EnsureListRowVisible(wxObject *control, int row);
// Scrolls a list box or data view (GTK tree views) just far enough that the
// row at shown position row is wholly in sight, using the rows' measured
// heights; 0 when the control cannot be scrolled that way (not yet realised,
// no such row).
int ShowGtkListRow(wxObject *control, int row);
// 1 when the row GTK names as the first visible one of a list box or data
// view lies wholly above the view: GTK counts the pixel line where two rows
// meet to the upper row, so with a row exactly at the top it names the row
// before it. The row shown first is then the next one.
int GtkTopRowHidden(wxObject *control);
void SelectListRow(wxObject *control, int row);
int GetListActiveRow(wxObject *control);
// Sorts a sorted data view's rows again; the selected rows stay selected.
void ReorderDataView(wxDataViewListCtrl *control, MyListStoreDerivedModel *model);
// The list object's CompareItems record, NULL when the script installed none.
NotifyRecord *CompareNotification(wxObject *control);

void OnListColumnSorted(wxDataViewEvent &event);
// The one handler of every data-view event a list or tree notification
// binds: selection, activation, header clicks, cell changes, editing and
// the context menu. Trees go on to TreeDataViewEvent.
void OnDataViewNotifyEvent(wxDataViewEvent &event);
void OnListValueChanged(wxDataViewEvent &event);

// ---------------------------------------------------------------- columns

// Creates the control column of a column child at position (-1 appends).
void AddListColumn(wxObject *control, int position, ZoadObject *column, int titles);

// Gives every column of a data view the model column of its position.
void RefreshColumnNumbers(wxDataViewCtrl *control);

// Closes a text cell's edit through its editor when the editor leaves the
// view without having ended the edit, so that no timer of GTK's outlives the
// column's renderer; called for each column a data view gets (also declared
// in wxtrees.h, for the trees).
void WatchCellEditor(wxDataViewColumn *column);
// GTK's least width of the column's header button; 0 outside a view.
int GtkLeastColumnWidth(wxDataViewColumn *column);

// Whether o is the record of a list or tree column.
bool IsColumnObject(const ZoadObject *o);

// RefreshColumnWidths for a list's data view: it walks the columns only when
// one may have lost its fit since the last walk that left them all fitted.
void RefreshListColumnWidths(ZoadObject *object, wxDataViewListCtrl *dv, MyListStoreDerivedModel *model);
// Tells the data views that their columns have to be fitted again: a column
// was inserted, removed or given a width.
void ForgetColumnFits();

// Quiet of a list or tree control: freezes it, or thaws one that Quiet froze
// and, with fitColumns, fits its columns to what arrived meanwhile. Freezes
// made by others (its window's, during a change) are theirs to undo.
void SetQuiet(wxObject *control, intptr_t quiet, bool fitColumns);

// Host string comparison of two strings in the host encoding, or the
// CompareItems script's answer when compare is its record.
int CompareHostStrings(const char *a, const char *b, NotifyRecord *compare);

// ---------------------------------------------------------------- creation

// The "Listview.mui" branch of the widget factory.
wxObject *CreateListview(wxWindow *parent, const wxSize &size, TagPair *tags);

// Sorts v with a bottom-up merge sort: before(a, b) true puts a first. It
// stays inside the array whatever before answers, which matters when a
// script decides the order and need not be consistent.
template <class T, class Before>
void SafeSort(std::vector<T> &v, Before before) {
  size_t n = v.size();
  if (n < 2) return;
  std::vector<T> buffer(n);
  std::vector<T> *from = &v, *to = &buffer;
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = lo + width < n ? lo + width : n;
      size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) (*to)[k++] = before((*from)[j], (*from)[i]) ? (*from)[j++] : (*from)[i++];
      while (i < mid) (*to)[k++] = (*from)[i++];
      while (j < hi) (*to)[k++] = (*from)[j++];
    }
    std::swap(from, to);
  }
  if (from != &v) v.swap(buffer);
}
