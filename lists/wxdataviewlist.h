// The data-view list realisation of a list: the model
// MyListStoreDerivedModel of a wxDataViewListCtrl and its cells. The data
// view keeps its rows in its store and shows them sorted by its sorting
// column; the model's RowOrder gives the store row of every shown position.
#pragma once
#include <stdint.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/dataview.h>

#include "chunked.h"
#include "velkara/backend.h"
#include "velkara/events.h"
#include "velkara/handles.h"
#include "velkara/object.h"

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
  // Whether the control has a sorting column and RowOrder holds every row
  // the control shows.
  bool ShowsRowOrder() const;
  // The rows the control shows: every store row but the one being placed.
  unsigned ShownRows() const { return (unsigned)m_data.size() - (Placing >= 0 ? 1 : 0); }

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
  ObjectRef Object;  // the list's record; NULL once it is freed
  int CurrentSortColumn;
  ChunkedVector<int> RowOrder;
  // Above 0 while rows are compared to order them (SortRows and
  // FindSortedPosition): a CompareItems script may read the list, select
  // and scroll, and the row functions then answer from RowOrder as it is
  // instead of ordering the rows again from inside the comparison.
  int Ordering = 0;
  // The store row a sorted insert is placing, -1 none: it is in the store
  // but neither in RowOrder nor shown yet.
  int Placing = -1;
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
