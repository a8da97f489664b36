// The list widgets: the virtual report list wxMyListView, the data-view list
// model MyListStoreDerivedModel, the adapters that hide which of the three
// realisations (wxListBox, wxMyListView, wxDataViewListCtrl) a list got, and
// the column code.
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

// ---------------------------------------------------------------- report list

// One row of the report list. Its cells sit in one block: the texts
// (without inline image code), then each cell's measured width (-1 not
// measured), then, only when some cell has one, each cell's index in the
// small image list and its host image number (-1 none). A cell past the
// row's end reads as an empty text without image.
class ListViewRow {
 public:
  ListViewRow() = default;
  ListViewRow(const ListViewRow &other);
  ListViewRow &operator=(const ListViewRow &) = delete;
  ~ListViewRow();

  size_t Cells() const { return Count; }
  const wxString &Text(size_t column) const;
  int Image(size_t column) const { return Icons && column < Count ? IconWords()[column] : -1; }
  int Value(size_t column) const { return Icons && column < Count ? IconWords()[Count + column] : -1; }
  // The cached width of a cell inside the row.
  int &Width(size_t column) { return Widths()[column]; }
  // New cells, all unmeasured; images and values may be shorter than texts
  // (the missing ones are none). The sort key is forgotten.
  void Assign(const std::vector<wxString> &texts, const std::vector<int> &images, const std::vector<int> &values);
  // An empty, unmeasured cell without image before column (at the end when
  // column is past it), or the cell at column taken out.
  void InsertCell(size_t column);
  void EraseCell(size_t column);

  // What the row sorts by: the text of its cell in column KeyColumn in the
  // host encoding (host string mode KeyMode), made when the row is first
  // compared on that column; KeyColumn -1 none. It sits with the row so
  // that a comparison reads no more than the row. The text stays where it
  // is until the row is compared on another column or in another mode.
  const char *Key(int column, int mode) const;
  void ForgetKey() const { KeyColumn = -1; }

 private:
  wxString *Texts() const { return (wxString *)Block; }
  int *Widths() const { return (int *)(Texts() + Count); }
  int *IconWords() const { return Widths() + Count; }
  // Makes a block for count cells with icon words or without; the texts
  // are made empty, the words left for the caller.
  void Allocate(size_t count, bool icons);
  void Release();

  void *Block = nullptr;
  mutable char *KeyText = nullptr;
  uint32_t Count = 0;
  mutable int16_t KeyColumn = -1;
  mutable int8_t KeyMode = -1;
  bool Icons = false;
};

ListViewRow *CloneListViewRow(const ListViewRow *row);
void DeleteListViewRow(ListViewRow *row);

class wxMyListView : public wxListView {
 public:
  wxMyListView(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style,
               int systemTheme, const wxValidator &validator, const wxString &name);
  ~wxMyListView() override;

  wxString OnGetItemText(long item, long column) const override;
  int OnGetItemColumnImage(long item, long column) const override;
  int OnGetItemImage(long item) const override { return OnGetItemColumnImage(item, 0); }

  int GetIconValue(int row, int column) const;
  // The child window that shows the rows (below the header, when there is
  // one): item rectangles and hit tests are in its coordinates.
  wxWindow *RowsWindow() const;
  int RowCount() const { return (int)Rows.size(); }
  const ListViewRow *Row(int row) const { return Rows[(size_t)row]; }

  // Columns are fitted to their content once per turn of the event loop:
  // a change asks for a fit, which runs when the loop next handles its
  // pending calls, or at once when something reads a column width first.
  void RequestFit();
  void CompletePendingFit();
  int GetColumnWidth(int column) const override;

  // Inserts a new row at *position, or with a sort column at its sorted
  // place, and writes the place back. The caller sets the item count.
  void InsertRow(int *position, const std::vector<wxString> &texts, const std::vector<int> &images,
                 const std::vector<int> &values, NotifyRecord *compare);
  void SetRow(int row, const std::vector<wxString> &texts, const std::vector<int> &images,
              const std::vector<int> &values);
  void ExchangeRows(int a, int b);
  void MoveRow(int from, int to);
  void RemoveRow(int row);
  void ClearRows();
  void InsertColumnCells(int column, int sortable, int ascending);
  void RemoveColumnCells(int column);
  void AutoSizeColumn(int column);
  void AutoSizeColumns(const std::vector<int> &columns);
  int CellWidth(int row, int column);
  int TextWidth(const wxString &text);
  void SortRows(NotifyRecord *compare);
  int CompareRows(const ListViewRow *a, const ListViewRow *b, int column, int ascending,
                  NotifyRecord *compare);
  void ColumnFromX(int x);
  void OnMouseButton(wxMouseEvent &event);

  // The work of fitting so far: column fits run and texts measured.
  long FitsRun = 0, TextsMeasured = 0;

  // Per-column flags, one entry per column.
  std::vector<int> Sortable;
  std::vector<int> Ascending;
  int ClickColumn;
  int SortColumn;  // -1 none

 private:
  // Widest measured cell of each column and the rows added since it was
  // taken, so that refitting a column measures only new cells; a column
  // whose widest cell may have gone is measured again in full.
  struct ColumnFit {
    bool Valid = false;
    int Widest = -1;
    std::vector<ListViewRow *> Pending;
    // The width of the title, measured in TitleFont; -1 not measured.
    wxString Title;
    wxFont TitleFont;
    int TitleWidth = -1;
  };
  void ForgetFits();
  int MeasureText(wxDC &dc, const wxString &text);
  // The width of a cell's image and the gap after it, 0 without one.
  int ImageWidth(const ListViewRow *row, int column);
  // A text's characters: their count and the sum of the widths of eight of
  // each in a row, plus one.
  struct TextShape {
    uint64_t Eighths = 0;
    uint64_t Length = 0;
  };
  int EightWide(wxDC &dc, uint32_t code);
  TextShape ShapeOf(wxDC &dc, const wxString &text);
  // The width of a text in the fitting font, measured once per shape.
  int ShapeWidth(wxDC &dc, const wxString &text, const TextShape &shape);
  // The most a text can measure: its characters' widths side by side
  // (shaping a text only brings its characters closer together).
  int ShapeBound(const wxString &text, const TextShape &shape);
  // The sort key of a row's cell.
  const char *KeyOf(const ListViewRow *row, int column);
  int CompareKeys(const char *a, const char *b, int ascending, NotifyRecord *compare);
  void ForgetSortKeys();

  ChunkedVector<ListViewRow *> Rows;
  // The sort keys of the rows in row order on column KeysColumn (-1 none
  // made), so that a sorted insert reads keys alone, not rows: the rows'
  // own key texts, which stay put while the keys are valid (anything that
  // makes a row's key again, or takes a row out, forgets them or takes its
  // entry out).
  ChunkedVector<const char *> SortKeys;
  int KeysColumn = -1, KeysMode = -1;
  std::vector<ColumnFit> Fits;
  bool FitPending = false, FitScheduled = false;
  int LatinWidths[256];                             // width of eight of a character, -1 unknown
  std::unordered_map<uint32_t, int> CharWidths;     // the same above 255
  std::unordered_map<uint64_t, int> ShapeWidths;    // text width by TextShape
  wxFont TextWidthsFont;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxMyListView);
  wxDECLARE_EVENT_TABLE();
  wxMyListView() : ClickColumn(0), SortColumn(-1) { std::fill(std::begin(LatinWidths), std::end(LatinWidths), -1); }
};

// ---------------------------------------------------------------- data view

// The model shows its rows to the control as a virtual list: the control's
// item for shown position p is p + 1, it keeps no node per row and never
// sorts the rows itself. The model keeps the rows in its store (in the order
// they came in, when sorted) and RowOrder gives the store row of every shown
// position while the control has a sorting column.
class MyListStoreDerivedModel : public wxDataViewListStore {
 public:
  MyListStoreDerivedModel(wxDataViewListCtrl *control, ZoadObject *object, int sortColumn)
      : Control(control), Object(object), CurrentSortColumn(sortColumn) {}
  ~MyListStoreDerivedModel() override;

  bool IsVirtualListModel() const override { return true; }
  unsigned int GetCount() const override { return (unsigned)m_data.size(); }
  // The store row shown at the item's position.
  unsigned GetRow(const wxDataViewItem &item) const override;
  // The item of the position where a store row is shown.
  wxDataViewItem GetItem(unsigned row) const;
  static int PositionOfItem(const wxDataViewItem &item) { return (int)(uintptr_t)item.GetID() - 1; }

  bool IsEnabled(const wxDataViewItem &item, unsigned int column) const override;
  // The order the items are shown in, whatever the column, the direction
  // or a CompareItems script: the control sorts with it only the item list
  // it builds on a reset, with a sort that needs a consistent order.
  int Compare(const wxDataViewItem &item1, const wxDataViewItem &item2, unsigned int column,
              bool ascending) const override;

  // Puts a new row into the store at store row store without telling the
  // control; ShowNewRow tells it once the row has its shown position. The
  // row takes the values: values is left empty.
  void AddRow(unsigned store, wxVector<wxVariant> &values);
  // Tells the control of a new row at position.
  void ShowNewRow(unsigned position);
  // Removes store row store, shown at position.
  void RemoveRow(unsigned store, unsigned position);
  void ClearRows();
  // Writes a cell and tells the control.
  void SetCell(unsigned store, unsigned column, const wxVariant &value);
  bool SetValueByRow(const wxVariant &value, unsigned row, unsigned column) override;
  // The cell as a variant: made from the row's block when wx asks for it.
  void GetValueByRow(wxVariant &value, unsigned row, unsigned column) const override;
  // The cells a store row holds.
  size_t CellCount(unsigned row) const;
  // Whether the control has a sorting column and RowOrder holds every row.
  bool ShowsRowOrder() const;

  void SortRows();
  int RowAtPosition(int position) const { return RowOrder[(size_t)position]; }
  int PositionOfRow(int row) const;
  void RemovePosition(int position);
  void ClearRowOrder() {
    RowOrder.clear();
    std::vector<SortKey>().swap(SortKeys);
  }
  void SetColumnAscending(int column, int flag);
  int GetColumnAscending(int column) const;
  void InsertColumnCells(int column, int checkbox, int icon, int ascending);
  void RemoveColumn(int column);
  // Puts the store rows into the order they are shown in and empties
  // RowOrder, while the control still has its sorting column: the rows of a
  // list that loses it stay where they are.
  void StoreShownOrder();
  // Fills RowOrder with every store row that it lacks (rows inserted while
  // there was no sorting column), in store order.
  void CompleteRowOrder();

  // Host image numbers of icon cells, by row and column (-1 none): the
  // icon of a cell cannot be traced back to its image. They sit in the
  // row's block; a cell that is no icon cell has none.
  int GetIconValue(const wxDataViewItem &item, int column) const;
  void SetIconValue(const wxDataViewItem &item, int column, int value);
  void ForgetIconValues(const wxDataViewItem &item);
  void IconValuesClear();

  // The bitmaps of the icon cells, one for each image shown, by the image's
  // data.
  typedef std::unordered_map<const void *, wxBitmapBundle> BitmapTable;

  // The serial number of a store row: rows are numbered as they come in.
  uintptr_t SerialOf(unsigned row) const;

  // Compares two store rows on a column from the rows' sort keys: through
  // the CompareItems script when there is one, else as host strings with
  // equal texts ordered by serial (descending the exact reverse).
  int CompareRows(unsigned row1, unsigned row2, unsigned column, int ascending, NotifyRecord *compare) const;

  wxDataViewListCtrl *Control;
  ZoadObject *Object;
  int CurrentSortColumn;
  ChunkedVector<int> RowOrder;
  std::vector<int> AscendingFlags;
  // The count of column changes at which every column was last found
  // fitted, 0 none (see RefreshListColumnWidths).
  uint64_t ColumnsFittedAt = 0;
  // The walks over the columns made to fit them, for tests.
  long ColumnWalks = 0;

 private:
  // A store line with the serial number of its row. Its cells sit in one
  // block of their own (see wxlistmodel.cpp), not in the line's variants,
  // which stay empty.
  struct Line : wxDataViewListStoreLine {
    Line() = default;
    Line(const Line &) = delete;
    Line &operator=(const Line &) = delete;
    ~Line();
    uintptr_t Serial = 0;
    char *Cells = nullptr;
  };
  static const Line *LineOf(const wxDataViewListStoreLine *line) { return static_cast<const Line *>(line); }
  // Gives a store row the cells values with the host image numbers
  // iconValues of its icon cells, one per cell (the row's old cells go).
  void SetRowCells(unsigned row, const wxVector<wxVariant> &values, const std::vector<int> &iconValues);
  // The store row's cells as variants, and the host image number of each
  // (-1 none).
  void RowCells(unsigned row, wxVector<wxVariant> &values, std::vector<int> &iconValues) const;
  // Where the host image number of an icon cell is kept, NULL for no such
  // cell.
  int32_t *IconValueCell(const wxDataViewItem &item, int column) const;
  // What a row sorts by: the text of its cell in the sorting column in the
  // host encoding, made once instead of on every comparison (a sorted insert
  // compares log n rows, a sort n log n). The keys are kept in store order,
  // a key per row; writing a cell forgets its row's key.
  struct SortKey {
    std::string Text;
    int Column = -1;  // the column the key was made from, -1 none
    int Mode = 0;     // the host string mode Text was converted in
    bool IsBool = false;
  };
  // The sort key of a store row's cell; the row and column must exist.
  const SortKey &SortKeyOf(unsigned row, unsigned column) const;

  // The last key made for each store row, in store order.
  mutable std::vector<SortKey> SortKeys;
  uintptr_t NextSerial = 1;
  BitmapTable SharedBitmaps;
};

// The data view's model, NULL for another control.
MyListStoreDerivedModel *ListModelOf(wxDataViewListCtrl *control);

// Enters a new store row into RowOrder; returns its shown position.
int FindSortedPosition(MyListStoreDerivedModel *model, int row, int column, int ascending);

// What the cells of a data-view list column hold, from the column's tags.
enum { LIST_CELL_TEXT, LIST_CELL_CHECKBOX, LIST_CELL_ICON };
int ListColumnKind(TagPair *columnTags);

// The variant of one cell of a data-view list column of kind kind (above)
// from its host text. value receives the host image number of an icon cell
// (-1 none).
void MakeListCellValue(wxVariant *out, int kind, const char *text, int *value);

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

// Whether o is the record of a list or tree column.
bool IsColumnObject(const ZoadObject *o);

// RefreshColumnWidths for a list's data view: it walks the columns only when
// one may have lost its fit since the last walk that left them all fitted.
void RefreshListColumnWidths(ZoadObject *object, wxDataViewListCtrl *dv, MyListStoreDerivedModel *model);
// Tells the data views that their columns have to be fitted again: a column
// was inserted, removed or given a width.
void ForgetColumnFits();

// Quiet of a list or tree control: freezes it, or thaws a frozen one and,
// with fitColumns, fits its columns to what arrived meanwhile.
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

// ---------------------------------------------------------------- list box

// The list box. Its sorted form keeps its rows in order itself: the control
// underneath is unsorted, every row's sort key is kept in row order, and a new
// row goes where a binary search over those keys puts it, so an insert
// neither reads rows back from the control nor has the toolkit move rows
// after it. The keys and the places are those of the toolkit's own sorted
// list box (case-folded collation keys, a new row before the rows whose key
// equals its own).
//
// Many rows inserted in one turn of the event loop go into the row store
// while the tree view is parted from it: the view then neither places nor
// counts each new row, and takes the whole store back at the start of the
// next turn (before any input, drawing or layout of that turn) or as soon as
// something needs it. The box parts them only when the view holds nothing to
// lose: never on screen yet (a view on screen keeps the row it shows at its
// top as rows go in above it, and answers from its measured rows), no row
// selected, no cursor row, scrolled to the top, no scroll asked for. While parted, nothing is selected, so the selection reads answer
// without the view; and the sorted form's new rows wait beside the store
// (their keys already in place) and go into it in row order when the view
// takes it back or a row is read, which touches the store's rows one after
// the other instead of at scattered places.
class wxMyListBox : public wxListBox {
 public:
  wxMyListBox(wxWindow *parent, const wxSize &size, long style, bool sorted);
  ~wxMyListBox() override;

  bool IsSorted() const override { return Sorted; }
  unsigned int GetCount() const override;
  wxString GetString(unsigned int n) const override;
  // A renamed row of a sorted box moves to the place of its new key.
  void SetString(unsigned int n, const wxString &s) override;
  int FindString(const wxString &s, bool caseSensitive = false) const override;

  bool IsSelected(int n) const override;
  int GetSelection() const override;
  int GetSelections(wxArrayInt &selections) const override;
  void EnsureVisible(int n) override;
  int GetTopItem() const override;
  int GetCountPerPage() const override;

  // Gives the view its rows back if they were parted (see above).
  void JoinView() const;
  // JoinView, and a view on screen measures the rows that came in and puts
  // the row it keeps at its top back there, as it will when the loop turns:
  // what it answers then does not depend on when the rows came in.
  void BringViewUpToDate() const;
  bool ViewParted() const { return Parted; }

  // Key comparisons made placing rows, and the times the view was parted
  // from its rows, for tests.
  size_t Comparisons = 0;
  size_t Partings = 0;

  // A row's sort key: its first 16 bytes in two words compared as unsigned
  // numbers (the bytes' order), the whole key kept aside only when longer,
  // so that most comparisons read no other memory and the keys move as
  // plain bytes.
  struct Key {
    uint64_t Head[2];
    std::string *Long;  // the whole key, when longer than 16 bytes
    uint32_t Waiting;   // 1 + the index of the row's text among Waiting, or 0
  };

 protected:
  int DoInsertItems(const wxArrayStringsAdapter &items, unsigned int pos, void **clientData,
                    wxClientDataType type) override;
  void DoDeleteOneItem(unsigned int n) override;
  void DoClear() override;
  wxSize DoGetBestSize() const override;
  void DoSetSelection(int n, bool select) override;
  void DoSetFirstItem(int n) override;
  int DoListHitTest(const wxPoint &point) const override;
  void DoSetItemClientData(unsigned int n, void *clientData) override;
  void *DoGetItemClientData(unsigned int n) const override;

 private:
  // Where a row with this key goes among the rows' keys (the first row whose
  // key is not smaller), leaving out row skip.
  unsigned Place(const Key &key, size_t skip);
  // Counts an insertion of this turn, and parts the view from its rows when
  // this turn's insertions are many and the view holds nothing to lose.
  void CountInsertion();
  // Puts the rows that wait into the store, in row order.
  void StoreWaitingRows() const;
  void DropKeys();
  void SetViewModel(void *model) const;
  static int EndOfTurn(void *box);
  // Going: stops watching for the end of the turn, and gives a parted view
  // its rows back.
  void EndTurnWatch();

  bool Sorted;
  ChunkedVector<Key> Keys;  // the sort key of every row, in row order
  mutable std::vector<wxString> Waiting;  // texts of new rows not yet in the store
  mutable bool Parted = false;
  bool ScrollAsked = false;         // a first row or a row to show was asked for
  size_t TurnInsertions = 0;        // rows inserted since this turn began
  mutable unsigned TurnSource = 0;  // the main loop source that ends the turn
};

// The key a sorted list box orders a text by.
std::string ListBoxSortKey(const wxString &text);
