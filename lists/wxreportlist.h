// The report list realisation of a list: the virtual report list
// wxMyListView and its rows (ListViewRow). Row n is the n-th row from the
// top, in the order the list keeps them.
#pragma once
#include <stdint.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/dc.h>
#include <wx/listctrl.h>

#include "chunked.h"
#include "velkara/backend.h"
#include "velkara/events.h"
#include "velkara/object.h"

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
