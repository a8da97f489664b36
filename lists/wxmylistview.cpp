// The virtual report list: a generic list control in virtual report mode that
// keeps its rows itself, in shown order, and answers the control's questions
// for cell texts and images from them. It inserts rows at their sorted place,
// sorts on its sort column, caches measured cell widths to fit columns to
// their content, and records the column of the last mouse press.
#include <string.h>

#include <algorithm>
#include <memory>
#include <new>

#include <wx/dcclient.h>
#include <wx/imaglist.h>

#include "../backend/wxbackend.h"
#include "imagelist.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "wxlists.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxMyListView, wxListView);

wxBEGIN_EVENT_TABLE(wxMyListView, wxListView)
  EVT_LEFT_DOWN(wxMyListView::OnMouseButton)
  EVT_LEFT_DCLICK(wxMyListView::OnMouseButton)
  EVT_RIGHT_DOWN(wxMyListView::OnMouseButton)
  EVT_RIGHT_DCLICK(wxMyListView::OnMouseButton)
wxEND_EVENT_TABLE()

// ---------------------------------------------------------------- rows

namespace {
char *CopyKey(const char *text) {
  size_t n = strlen(text) + 1;
  char *copy = new char[n];
  memcpy(copy, text, n);
  return copy;
}
}  // namespace

ListViewRow::ListViewRow(const ListViewRow &other) {
  Allocate(other.Count, other.Icons);
  for (size_t c = 0; c < Count; c++) Texts()[c] = other.Texts()[c];
  std::copy(other.Widths(), other.Widths() + (Icons ? 3 : 1) * (size_t)Count, Widths());
  if (other.KeyText) KeyText = CopyKey(other.KeyText);
  KeyColumn = other.KeyColumn;
  KeyMode = other.KeyMode;
}

ListViewRow::~ListViewRow() {
  Release();
  delete[] KeyText;
}

void ListViewRow::Allocate(size_t count, bool icons) {
  Count = (uint32_t)count;
  Icons = icons && count > 0;
  if (!count) return;
  size_t bytes = count * sizeof(wxString) + (Icons ? 3 : 1) * count * sizeof(int);
  Block = ::operator new(bytes);
  for (size_t c = 0; c < count; c++) new (Texts() + c) wxString();
}

void ListViewRow::Release() {
  for (size_t c = 0; c < Count; c++) Texts()[c].~wxString();
  ::operator delete(Block);
  Block = nullptr;
  Count = 0;
  Icons = false;
}

const wxString &ListViewRow::Text(size_t column) const {
  static const wxString empty;
  return column < Count ? Texts()[column] : empty;
}

void ListViewRow::Assign(const std::vector<wxString> &texts, const std::vector<int> &images,
                         const std::vector<int> &values) {
  bool icons = false;
  for (size_t c = 0; c < texts.size(); c++)
    if ((c < images.size() && images[c] != -1) || (c < values.size() && values[c] != -1)) icons = true;
  Release();
  Allocate(texts.size(), icons);
  for (size_t c = 0; c < Count; c++) {
    Texts()[c] = texts[c];
    Widths()[c] = -1;
    if (Icons) {
      IconWords()[c] = c < images.size() ? images[c] : -1;
      IconWords()[Count + c] = c < values.size() ? values[c] : -1;
    }
  }
  ForgetKey();
}

void ListViewRow::InsertCell(size_t column) {
  std::vector<wxString> texts;
  std::vector<int> images, values, widths;
  for (size_t c = 0; c <= Count; c++) {
    bool added = c == std::min(column, (size_t)Count);
    size_t from = added ? 0 : c < column ? c : c - 1;
    texts.push_back(added ? wxString() : Texts()[from]);
    images.push_back(added ? -1 : Image(from));
    values.push_back(added ? -1 : Value(from));
    widths.push_back(added ? -1 : Widths()[from]);
  }
  Assign(texts, images, values);
  std::copy(widths.begin(), widths.end(), Widths());
}

void ListViewRow::EraseCell(size_t column) {
  if (column >= Count) return;
  std::vector<wxString> texts;
  std::vector<int> images, values, widths;
  for (size_t c = 0; c < Count; c++) {
    if (c == column) continue;
    texts.push_back(Texts()[c]);
    images.push_back(Image(c));
    values.push_back(Value(c));
    widths.push_back(Widths()[c]);
  }
  Assign(texts, images, values);
  std::copy(widths.begin(), widths.end(), Widths());
}

const char *ListViewRow::Key(int column, int mode) const {
  if (!KeyText || KeyColumn != column || KeyMode != mode) {
    wxCharBuffer text = WxStringToHost(Text(column < 0 ? Count : (size_t)column));
    delete[] KeyText;
    KeyText = CopyKey(text.data() ? text.data() : "");
    // Columns past the short range are not remembered: their keys are made
    // again on each comparison.
    KeyColumn = column >= 0 && column <= INT16_MAX ? (int16_t)column : -1;
    KeyMode = (int8_t)mode;
  }
  return KeyText;
}

ListViewRow *CloneListViewRow(const ListViewRow *row) { return row ? new ListViewRow(*row) : nullptr; }

void DeleteListViewRow(ListViewRow *row) { delete row; }

int CompareHostStrings(const char *a, const char *b, NotifyRecord *compare) {
  if (compare) {
    int result = 0;
    int rc = CallSortCallback(compare, a, b, &result);
    if (rc) {
      RaiseHostError(rc);
      return 0;
    }
    return result;
  }
  return HostCompareStrings(a, b);
}

wxMyListView::wxMyListView(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                           long style, int systemTheme, const wxValidator &validator,
                           const wxString &name)
    : wxListView(parent, id, pos, size, style, validator, name), ClickColumn(0), SortColumn(-1) {
  (void)systemTheme;
  std::fill(std::begin(LatinWidths), std::end(LatinWidths), -1);
}

wxMyListView::~wxMyListView() {
  if (wxImageList *images = GetImageList(wxIMAGE_LIST_SMALL)) UnregisterImages(images, nullptr);
  for (ListViewRow *row : Rows) DeleteListViewRow(row);
  Rows.clear();
}

wxString wxMyListView::OnGetItemText(long item, long column) const {
  if (item < 0 || (size_t)item >= Rows.size()) return wxString();
  const ListViewRow *row = Rows[(size_t)item];
  if (column < 0) return wxString();
  return row->Text((size_t)column);
}

int wxMyListView::OnGetItemColumnImage(long item, long column) const {
  if (item < 0 || (size_t)item >= Rows.size()) return -1;
  const ListViewRow *row = Rows[(size_t)item];
  if (column < 0) return -1;
  return row->Image((size_t)column);
}

wxWindow *wxMyListView::RowsWindow() const {
  wxWindow *rows = nullptr;
  for (wxWindow *child : GetChildren())
    if (!rows || child->GetPosition().y > rows->GetPosition().y) rows = child;
  return rows;
}

int wxMyListView::GetIconValue(int row, int column) const {
  if (row < 0 || (size_t)row >= Rows.size()) return -1;
  const ListViewRow *r = Rows[(size_t)row];
  if (column < 0) return -1;
  return r->Value((size_t)column);
}

const char *wxMyListView::KeyOf(const ListViewRow *row, int column) {
  return row->Key(column, HostStringMode);
}

int wxMyListView::CompareRows(const ListViewRow *a, const ListViewRow *b, int column, int ascending,
                              NotifyRecord *compare) {
  return CompareKeys(KeyOf(a, column), KeyOf(b, column), ascending, compare);
}

int wxMyListView::CompareKeys(const char *a, const char *b, int ascending, NotifyRecord *compare) {
  const char *ka = ascending ? a : b, *kb = ascending ? b : a;
  if (compare) {
    // The script may change the list while it compares: it gets copies.
    std::string ta = ka, tb = kb;
    return CompareHostStrings(ta.c_str(), tb.c_str(), compare);
  }
  return CompareHostStrings(ka, kb, nullptr);
}

void wxMyListView::ForgetSortKeys() {
  KeysColumn = -1;
  SortKeys.clear();
}

void wxMyListView::InsertRow(int *position, const std::vector<wxString> &texts,
                             const std::vector<int> &images, const std::vector<int> &values,
                             NotifyRecord *compare) {
  ListViewRow *row = new ListViewRow;
  row->Assign(texts, images, values);
  int count = (int)Rows.size();
  int place = *position;
  bool sorted = SortColumn >= 0 && (size_t)SortColumn < Ascending.size();
  if (sorted) {
    int d = Ascending[(size_t)SortColumn];
    // The search reads the keys in row order, made once for all rows.
    if (KeysColumn != SortColumn || KeysMode != HostStringMode || SortKeys.size() != Rows.size()) {
      std::vector<const char *> keys;
      keys.reserve(Rows.size());
      for (ListViewRow *r : Rows) keys.push_back(KeyOf(r, SortColumn));
      SortKeys.Assign(keys);
      KeysColumn = SortColumn;
      KeysMode = HostStringMode;
    }
    // The new row is no list's yet: its key stays while the script compares.
    const char *key = KeyOf(row, SortColumn);
    int lo = 0, hi = count;
    place = -1;
    while (lo < hi) {
      // A CompareItems script may have removed rows meanwhile.
      if (hi > (int)SortKeys.size()) hi = (int)SortKeys.size();
      if (lo >= hi) break;
      int mid = lo + (hi - lo) / 2;
      int c = CompareKeys(key, SortKeys[(size_t)mid], d, compare);
      if (c == 0) {
        place = mid;
        break;
      }
      if (c > 0) lo = mid + 1;
      else hi = mid;
    }
    if (place < 0) place = lo;
  }
  count = (int)Rows.size();
  if (place < 0) place = 0;
  if (place > count) place = count;
  *position = place;
  Rows.insert((size_t)place, row);
  if (sorted && SortKeys.size() + 1 == Rows.size()) SortKeys.insert((size_t)place, KeyOf(row, SortColumn));
  else ForgetSortKeys();
  for (ColumnFit &fit : Fits)
    if (fit.Valid) fit.Pending.push_back(row);
}

void wxMyListView::ForgetFits() {
  for (ColumnFit &fit : Fits) {
    fit.Valid = false;
    fit.Widest = -1;
    std::vector<ListViewRow *>().swap(fit.Pending);
  }
}

void wxMyListView::SetRow(int row, const std::vector<wxString> &texts, const std::vector<int> &images,
                          const std::vector<int> &values) {
  if (row < 0 || (size_t)row >= Rows.size()) return;
  ListViewRow *r = Rows[(size_t)row];
  r->Assign(texts, images, values);
  ForgetSortKeys();
  ForgetFits();
}

void wxMyListView::ExchangeRows(int a, int b) {
  int n = (int)Rows.size();
  if (a < 0 || b < 0 || a >= n || b >= n) return;
  std::swap(Rows[(size_t)a], Rows[(size_t)b]);
  ForgetSortKeys();
  RefreshItems(std::min(a, b), std::max(a, b));
}

void wxMyListView::MoveRow(int from, int to) {
  int n = (int)Rows.size();
  if (from < 0 || from >= n || to < 0 || to >= n) return;
  // The row itself moves: a copy would change nothing a caller can see.
  ListViewRow *row = Rows[(size_t)from];
  Rows.erase((size_t)from);
  Rows.insert((size_t)to, row);
  ForgetSortKeys();
  RefreshItems(std::min(from, to), std::max(from, to));
}

void wxMyListView::RemoveRow(int row) {
  if (row >= 0 && (size_t)row < Rows.size()) {
    DeleteListViewRow(Rows[(size_t)row]);
    Rows.erase((size_t)row);
    if (SortKeys.size() == Rows.size() + 1) SortKeys.erase((size_t)row);
    else ForgetSortKeys();
    ForgetFits();
  }
  SetItemCount((long)Rows.size());
  Refresh();
}

void wxMyListView::ClearRows() {
  for (ListViewRow *row : Rows) DeleteListViewRow(row);
  Rows.clear();
  ForgetFits();
  ForgetSortKeys();
  SetItemCount(0);
  Refresh();
}

void wxMyListView::InsertColumnCells(int column, int sortable, int ascending) {
  for (ListViewRow *row : Rows) {
    row->InsertCell((size_t)column);
    row->ForgetKey();
  }
  size_t c = std::min((size_t)column, Sortable.size());
  Sortable.insert(Sortable.begin() + c, sortable);
  c = std::min((size_t)column, Ascending.size());
  Ascending.insert(Ascending.begin() + c, ascending);
  c = std::min((size_t)column, Fits.size());
  Fits.insert(Fits.begin() + c, ColumnFit());
  ForgetSortKeys();
}

void wxMyListView::RemoveColumnCells(int column) {
  if (column < 0) return;
  size_t c = (size_t)column;
  for (ListViewRow *row : Rows) {
    row->EraseCell(c);
    row->ForgetKey();
  }
  if (c < Sortable.size()) Sortable.erase(Sortable.begin() + c);
  if (c < Ascending.size()) Ascending.erase(Ascending.begin() + c);
  if (c < Fits.size()) Fits.erase(Fits.begin() + c);
  ForgetSortKeys();
  // A sort column after the removed one moves with it; when the sort column
  // itself goes, the list has none and its rows stay as they are.
  if (SortColumn == column) SortColumn = -1;
  else if (SortColumn > column) SortColumn--;
  if (SortColumn >= (int)Ascending.size()) SortColumn = -1;
}

int wxMyListView::MeasureText(wxDC &dc, const wxString &text) {
  if (text.empty()) return 0;
  TextsMeasured++;
  return dc.GetTextExtent(text).x + (int)(15 * ScaleFactor);
}

int wxMyListView::ImageWidth(const ListViewRow *r, int column) {
  if (r->Image((size_t)column) < 0) return 0;
  wxImageList *images = GetImageList(wxIMAGE_LIST_SMALL);
  if (!images) return 0;
  int w = 0, h = 0;
  images->GetSize(r->Image((size_t)column), w, h);
  return w + (int)(5 * ScaleFactor);
}

int wxMyListView::EightWide(wxDC &dc, uint32_t code) {
  if (code < 256 && LatinWidths[code] >= 0) return LatinWidths[code];
  if (code >= 256) {
    auto found = CharWidths.find(code);
    if (found != CharWidths.end()) return found->second;
  }
  int width = dc.GetTextExtent(wxString(wxUniChar(code), 8)).x;
  if (code < 256) LatinWidths[code] = width;
  else CharWidths.emplace(code, width);
  return width;
}

wxMyListView::TextShape wxMyListView::ShapeOf(wxDC &dc, const wxString &text) {
  TextShape shape;
  for (wxUniChar c : text) {
    shape.Eighths += (uint64_t)EightWide(dc, (uint32_t)c.GetValue()) + 1;
    shape.Length++;
  }
  return shape;
}

int wxMyListView::ShapeWidth(wxDC &dc, const wxString &text, const TextShape &shape) {
  if (text.empty()) return 0;
  // A text is as wide as one measured before whose characters are as wide
  // (rows like "item 0001" and "item 0002"), up to a pixel of kerning.
  uint64_t key = shape.Eighths << 20 | (shape.Length & 0xFFFFF);
  auto same = ShapeWidths.find(key);
  if (same != ShapeWidths.end()) return same->second;
  int width = MeasureText(dc, text);
  ShapeWidths.emplace(key, width);
  return width;
}

int wxMyListView::ShapeBound(const wxString &text, const TextShape &shape) {
  if (text.empty()) return 0;
  // Each character's width is taken from eight of them in a row, rounded
  // up: the sum is at least the text's width, which shaping only narrows.
  return (int)((shape.Eighths + 7) / 8) + 1 + (int)(15 * ScaleFactor);
}

int wxMyListView::TextWidth(const wxString &text) {
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  return MeasureText(dc, text);
}

int wxMyListView::CellWidth(int row, int column) {
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const ListViewRow *r = Rows[(size_t)row];
  return MeasureText(dc, r->Text((size_t)column)) + ImageWidth(r, column);
}

void wxMyListView::AutoSizeColumn(int column) { AutoSizeColumns(std::vector<int>(1, column)); }

void wxMyListView::RequestFit() {
  FitPending = true;
  if (FitScheduled) return;
  FitScheduled = true;
  CallAfter([this]() {
    FitScheduled = false;
    CompletePendingFit();
  });
}

void wxMyListView::CompletePendingFit() {
  if (!FitPending) return;
  FitPending = false;
  if (ZoadObject *object = FindObjectByWidget(this)) RefreshColumnWidths(object);
}

int wxMyListView::GetColumnWidth(int column) const {
  // What a script or a mouse press reads is the width after the fit.
  const_cast<wxMyListView *>(this)->CompletePendingFit();
  return wxListView::GetColumnWidth(column);
}

void wxMyListView::AutoSizeColumns(const std::vector<int> &columns) {
  FitsRun++;
  // Texts are measured once per font: the cache goes when the font changes.
  wxFont font = GetFont();
  if (!(TextWidthsFont == font)) {
    std::fill(std::begin(LatinWidths), std::end(LatinWidths), -1);
    CharWidths.clear();
    ShapeWidths.clear();
    TextWidthsFont = font;
  }
  // One device context for all the columns, made only once a text has to be
  // measured: making it costs as much as measuring a few texts.
  std::unique_ptr<wxClientDC> dc;
  auto measuring = [&]() -> wxDC & {
    if (!dc) {
      dc.reset(new wxClientDC(this));
      dc->SetFont(GetFont());
    }
    return *dc;
  };
  for (int column : columns) {
    if (column < 0 || column >= GetColumnCount() || (size_t)column >= Fits.size()) continue;
    ColumnFit &fit = Fits[(size_t)column];
    auto measure = [&](ListViewRow *r) {
      if ((size_t)column >= r->Cells()) return;
      int &width = r->Width((size_t)column);
      if (width == -1) {
        const wxString &text = r->Text((size_t)column);
        TextShape shape = ShapeOf(measuring(), text);
        int image = ImageWidth(r, column);
        // A cell that cannot be wider than the widest so far is left
        // unmeasured: most new rows of a long list are such cells.
        if (fit.Widest >= 0 && ShapeBound(text, shape) + image <= fit.Widest) return;
        width = ShapeWidth(measuring(), text, shape) + image;
      }
      fit.Widest = std::max(fit.Widest, width);
    };
    if (fit.Valid) {
      for (ListViewRow *r : fit.Pending) measure(r);
    } else {
      fit.Widest = -1;
      for (ListViewRow *r : Rows) measure(r);
      fit.Valid = true;
    }
    std::vector<ListViewRow *>().swap(fit.Pending);
    int width = fit.Widest;
    if (!HasFlag(wxLC_NO_HEADER)) {
      wxListItem item;
      item.SetMask(wxLIST_MASK_TEXT);
      GetColumn(column, item);
      // The title is measured again only when it or the font changed.
      const wxString &title = item.GetText();
      if (fit.TitleWidth == -1 || fit.Title != title || !(fit.TitleFont == font)) {
        fit.Title = title;
        fit.TitleFont = font;
        fit.TitleWidth = MeasureText(measuring(), title);
      }
      width = std::max(width, fit.TitleWidth);
    }
    if (width != -1) SetColumnWidth(column, width);
  }
}

void wxMyListView::SortRows(NotifyRecord *compare) {
  if (Rows.empty() || SortColumn < 0 || (size_t)SortColumn >= Ascending.size()) return;
  int column = SortColumn, ascending = Ascending[(size_t)SortColumn];
  std::vector<ListViewRow *> before = Rows.ToVector(), rows = before;
  SafeSort(rows, [&](const ListViewRow *a, const ListViewRow *b) {
    return CompareRows(a, b, column, ascending, compare) < 0;
  });
  // A CompareItems script may have changed the rows meanwhile: the sorted
  // order is taken only when the rows are still those that were sorted.
  if (Rows == before) Rows.Assign(rows);
  ForgetSortKeys();
}

void wxMyListView::ColumnFromX(int x) {
  int n = GetColumnCount(), sum = 0;
  ClickColumn = -1;
  for (int i = 0; i < n; i++) {
    sum += GetColumnWidth(i);
    if (sum > x) {
      ClickColumn = i;
      return;
    }
  }
}

void wxMyListView::OnMouseButton(wxMouseEvent &event) {
  ColumnFromX(event.GetX());
  int flags = 0;
  long item = HitTest(event.GetPosition(), flags);
  if (item != wxNOT_FOUND) event.Skip();
}
