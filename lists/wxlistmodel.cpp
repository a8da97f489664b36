// The model of a list shown as a data view: the list store extended with
// per-cell disabled states (bits of each row's item data), the toolkit's sort
// order (host string comparison with a tie-break by item id, or the script's
// CompareItems callback) on sort keys kept per row, RowOrder (the store row
// shown at each position), per-column sort directions, and column insertion
// and removal in every row.
#include <algorithm>
#include <new>
#include <typeinfo>
#include <vector>

#include "../backend/wxbackend.h"
#include "imagelist.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "wxlists.h"

namespace {

// A data-view row's cells in one block:
//   a header: the count of cells and of icon cells;
//   the icon cells' bitmaps, in column order (a bitmap bundle is one
//   pointer), then their host image numbers (-1 none);
//   a word per cell: a check box's state, or the offset of the cell's text
//   in the block;
//   a kind byte per cell;
//   the texts of the text and icon cells, UTF-8, each ended by a NUL.
// A cell is made into a variant only when it is read.
enum : uint8_t { CELL_TEXT, CELL_BOOL, CELL_ICON };

struct CellsHeader {
  uint32_t Count;
  uint32_t Icons;
};
static_assert(sizeof(CellsHeader) % alignof(wxBitmapBundle) == 0, "bitmaps follow the header");

const CellsHeader &HeaderOf(const char *cells) { return *reinterpret_cast<const CellsHeader *>(cells); }
wxBitmapBundle *BitmapsOf(char *cells) { return reinterpret_cast<wxBitmapBundle *>(cells + sizeof(CellsHeader)); }
const wxBitmapBundle *BitmapsOf(const char *cells) {
  return reinterpret_cast<const wxBitmapBundle *>(cells + sizeof(CellsHeader));
}
int32_t *IconValuesOf(char *cells) {
  return reinterpret_cast<int32_t *>(cells + sizeof(CellsHeader) + HeaderOf(cells).Icons * sizeof(wxBitmapBundle));
}
const int32_t *IconValuesOf(const char *cells) { return IconValuesOf(const_cast<char *>(cells)); }
const uint32_t *WordsOf(const char *cells) {
  return reinterpret_cast<const uint32_t *>(IconValuesOf(cells) + HeaderOf(cells).Icons);
}
const uint8_t *KindsOf(const char *cells) {
  return reinterpret_cast<const uint8_t *>(WordsOf(cells) + HeaderOf(cells).Count);
}

size_t CellCountOf(const char *cells) { return cells ? HeaderOf(cells).Count : 0; }

// What a variant holds, told by the class of its data: its type name is a
// string made anew on every call. CELL_TEXT for a string, or (string false)
// for any other kind of value, which is kept as its text.
uint8_t KindOf(const wxVariant &value, bool *string) {
  static const std::type_info &stringData = typeid(*wxVariant(wxString()).GetData());
  static const std::type_info &boolData = typeid(*wxVariant(false).GetData());
  static const std::type_info &iconData = []() -> const std::type_info & {
    wxVariant icon;
    icon << wxDataViewIconText();
    return typeid(*icon.GetData());
  }();
  *string = false;
  const wxVariantData *data = value.GetData();
  if (!data) return CELL_TEXT;
  const std::type_info &type = typeid(*data);
  if (type == stringData) {
    *string = true;
    return CELL_TEXT;
  }
  if (type == boolData) return CELL_BOOL;
  if (type == iconData) return CELL_ICON;
  return CELL_TEXT;
}

// Texts are kept as UTF-8 written from the string's characters one by one
// (a NUL character as two bytes), and read back the same way, so that every
// character a string can hold comes back as it was.
size_t Utf8Length(const wxString &text) {
  size_t n = 0;
  for (const wchar_t *p = text.wc_str(), *end = p + text.length(); p < end; p++) {
    uint32_t code = (uint32_t)*p;
    n += code && code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  }
  return n;
}

void WriteUtf8(const wxString &text, char *out) {
  unsigned char *o = reinterpret_cast<unsigned char *>(out);
  for (const wchar_t *p = text.wc_str(), *end = p + text.length(); p < end; p++) {
    uint32_t code = (uint32_t)*p;
    // Past the range of four bytes: the replacement character.
    if (code > 0x1FFFFF) code = 0xFFFD;
    // A NUL character takes two bytes, so that the text's end stays the
    // only zero byte.
    if (code && code < 0x80) {
      *o++ = (unsigned char)code;
    } else if (code < 0x800) {
      *o++ = (unsigned char)(0xC0 | (code >> 6));
      *o++ = (unsigned char)(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *o++ = (unsigned char)(0xE0 | (code >> 12));
      *o++ = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
      *o++ = (unsigned char)(0x80 | (code & 0x3F));
    } else {
      *o++ = (unsigned char)(0xF0 | (code >> 18));
      *o++ = (unsigned char)(0x80 | ((code >> 12) & 0x3F));
      *o++ = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
      *o++ = (unsigned char)(0x80 | (code & 0x3F));
    }
  }
}

// Room for count elements for the time of a call: inside the array for up
// to N of them, else on the heap.
template <class T, size_t N>
struct ScratchArray {
  explicit ScratchArray(size_t count) {
    if (count > N) {
      Large.resize(count);
      Data = Large.data();
    }
  }
  T Small[N];
  std::vector<T> Large;
  T *Data = Small;
};

wxString ReadUtf8(const char *text) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
  size_t n = 0;
  for (const unsigned char *q = p; *q; q++)
    if ((*q & 0xC0) != 0x80) n++;
  ScratchArray<wchar_t, 128> scratch(n);
  wchar_t *out = scratch.Data;
  size_t i = 0;
  while (*p) {
    uint32_t code = *p++;
    int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (more) code &= 0x3F >> more;
    for (; more && (*p & 0xC0) == 0x80; more--) code = code << 6 | (*p++ & 0x3F);
    out[i++] = (wchar_t)code;
  }
  return wxString(out, i);
}

void FreeCells(char *cells) {
  if (!cells) return;
  wxBitmapBundle *bitmaps = BitmapsOf(cells);
  for (uint32_t i = 0; i < HeaderOf(cells).Icons; i++) bitmaps[i].~wxBitmapBundle();
  ::operator delete(cells);
}

// The icon cell at column counted among the row's icon cells, -1 when the
// cell is none.
int IconIndexOf(const char *cells, size_t column) {
  if (column >= CellCountOf(cells)) return -1;
  const uint8_t *kinds = KindsOf(cells);
  if (kinds[column] != CELL_ICON) return -1;
  int icon = 0;
  for (size_t c = 0; c < column; c++)
    if (kinds[c] == CELL_ICON) icon++;
  return icon;
}

// The bitmap of an icon cell, shared with every other cell showing the same
// image: a bitmap bundle made from an image takes blocks of its own.
wxBitmapBundle SharedBitmap(const wxBitmapBundle &bitmap, MyListStoreDerivedModel::BitmapTable &shared) {
  if (!bitmap.IsOk()) return bitmap;
  const void *image = bitmap.GetBitmap(wxDefaultSize).GetRefData();
  if (!image) return bitmap;
  auto found = shared.find(image);
  if (found != shared.end()) return found->second;
  shared.emplace(image, bitmap);
  return bitmap;
}

// The block of the cells values with the host image numbers iconValues of
// the icon cells (one per cell, or NULL for none); NULL for a row without
// cells.
char *PackCells(const wxVariant *values, const int *iconValues, size_t count,
                MyListStoreDerivedModel::BitmapTable &shared) {
  if (!count) return nullptr;
  // Each cell's kind and text are taken out once: an icon cell's text sits
  // inside its variant's object.
  struct Cell {
    uint8_t Kind = CELL_TEXT;
    wxString Text;
    size_t Length = 0;
  };
  ScratchArray<Cell, 8> scratch(count);
  Cell *cell = scratch.Data;
  std::vector<wxDataViewIconText> icons;
  size_t textBytes = 0;
  for (size_t c = 0; c < count; c++) {
    bool string = false;
    cell[c].Kind = KindOf(values[c], &string);
    if (cell[c].Kind == CELL_BOOL) continue;
    if (cell[c].Kind == CELL_ICON) {
      icons.emplace_back();
      icons.back() << values[c];
      cell[c].Text = icons.back().GetText();
    } else if (!values[c].IsNull()) {
      cell[c].Text = string ? values[c].GetString() : values[c].MakeString();
    }
    cell[c].Length = Utf8Length(cell[c].Text);
    textBytes += cell[c].Length + 1;
  }
  size_t head = sizeof(CellsHeader) + icons.size() * (sizeof(wxBitmapBundle) + sizeof(int32_t));
  size_t textStart = head + count * sizeof(uint32_t) + count;
  char *cells = static_cast<char *>(::operator new(textStart + textBytes));
  CellsHeader *header = reinterpret_cast<CellsHeader *>(cells);
  header->Count = (uint32_t)count;
  header->Icons = (uint32_t)icons.size();
  wxBitmapBundle *bitmaps = BitmapsOf(cells);
  for (size_t i = 0; i < icons.size(); i++)
    new (&bitmaps[i]) wxBitmapBundle(SharedBitmap(icons[i].GetBitmapBundle(), shared));
  int32_t *numbers = IconValuesOf(cells);
  uint32_t *words = const_cast<uint32_t *>(WordsOf(cells));
  uint8_t *kinds = const_cast<uint8_t *>(KindsOf(cells));
  size_t at = textStart;
  for (size_t c = 0; c < count; c++) {
    kinds[c] = cell[c].Kind;
    if (kinds[c] == CELL_BOOL) {
      words[c] = values[c].GetBool() ? 1 : 0;
      continue;
    }
    if (kinds[c] == CELL_ICON) *numbers++ = iconValues ? iconValues[c] : -1;
    words[c] = (uint32_t)at;
    WriteUtf8(cell[c].Text, cells + at);
    cells[at + cell[c].Length] = '\0';
    at += cell[c].Length + 1;
  }
  return cells;
}

const char *CellUtf8(const char *cells, size_t column) { return cells + WordsOf(cells)[column]; }

void CellValue(const char *cells, size_t column, wxVariant &value) {
  uint8_t kind = KindsOf(cells)[column];
  if (kind == CELL_BOOL) {
    value = WordsOf(cells)[column] != 0;
    return;
  }
  wxString text = ReadUtf8(CellUtf8(cells, column));
  if (kind == CELL_TEXT) {
    value = text;
    return;
  }
  value << wxDataViewIconText(text, BitmapsOf(cells)[IconIndexOf(cells, column)]);
}

}  // namespace

MyListStoreDerivedModel::Line::~Line() { FreeCells(Cells); }

size_t MyListStoreDerivedModel::CellCount(unsigned row) const {
  return row < m_data.size() ? CellCountOf(LineOf(m_data[row])->Cells) : 0;
}

void MyListStoreDerivedModel::RowCells(unsigned row, wxVector<wxVariant> &values, std::vector<int> &iconValues) const {
  size_t count = CellCount(row);
  values.clear();
  values.resize(count);
  iconValues.assign(count, -1);
  const char *cells = count ? LineOf(m_data[row])->Cells : nullptr;
  for (size_t c = 0; c < count; c++) {
    CellValue(cells, c, values[c]);
    int icon = IconIndexOf(cells, c);
    if (icon >= 0) iconValues[c] = IconValuesOf(cells)[icon];
  }
}

void MyListStoreDerivedModel::SetRowCells(unsigned row, const wxVector<wxVariant> &values,
                                          const std::vector<int> &iconValues) {
  Line *line = static_cast<Line *>(m_data[row]);
  char *cells = PackCells(values.empty() ? nullptr : &values[0], iconValues.size() == values.size() ? iconValues.data() : nullptr,
                          values.size(), SharedBitmaps);
  FreeCells(line->Cells);
  line->Cells = cells;
}

void MyListStoreDerivedModel::GetValueByRow(wxVariant &value, unsigned row, unsigned column) const {
  if (column >= CellCount(row)) {
    value.MakeNull();
    return;
  }
  CellValue(LineOf(m_data[row])->Cells, column, value);
}

MyListStoreDerivedModel *ListModelOf(wxDataViewListCtrl *control) {
  return control ? dynamic_cast<MyListStoreDerivedModel *>(control->GetModel()) : nullptr;
}

MyListStoreDerivedModel::~MyListStoreDerivedModel() {
  // The lines are the model's own kind: the store would delete them as
  // plain lines.
  for (wxDataViewListStoreLine *line : m_data) delete static_cast<Line *>(line);
  m_data.clear();
}

bool MyListStoreDerivedModel::ShowsRowOrder() const {
  return Control && Control->GetSortingColumn() && RowOrder.size() == ShownRows();
}

unsigned MyListStoreDerivedModel::GetRow(const wxDataViewItem &item) const {
  int position = PositionOfItem(item);
  if (position >= 0 && ShowsRowOrder() && (size_t)position < RowOrder.size())
    return (unsigned)RowOrder[(size_t)position];
  return (unsigned)position;
}

wxDataViewItem MyListStoreDerivedModel::GetItem(unsigned row) const {
  int position = ShowsRowOrder() ? PositionOfRow((int)row) : (int)row;
  if (position < 0 || (size_t)position >= m_data.size()) return wxDataViewItem();
  return wxDataViewItem((void *)(uintptr_t)(position + 1));
}

uintptr_t MyListStoreDerivedModel::SerialOf(unsigned row) const {
  return row < m_data.size() ? static_cast<const Line *>(m_data[row])->Serial : 0;
}

void MyListStoreDerivedModel::AddRow(unsigned store, wxVector<wxVariant> &values) {
  Line *line = new Line;
  line->Cells = PackCells(values.empty() ? nullptr : &values[0], nullptr, values.size(), SharedBitmaps);
  values.clear();
  line->Serial = NextSerial++;
  if (store > m_data.size()) store = (unsigned)m_data.size();
  m_data.insert(m_data.begin() + store, line);
  // No keys made reads as every key still to be made: the keys are kept
  // row by row only once some were made.
  if (!SortKeys.empty() && SortKeys.size() + 1 == m_data.size()) SortKeys.insert(SortKeys.begin() + store, SortKey());
  else SortKeys.clear();
}

void MyListStoreDerivedModel::ShowNewRow(unsigned position) {
  wxDataViewItem item((void *)(uintptr_t)(position + 1));
  // The store's own row lookup must know every row for the control's row
  // methods; it grows only by appending, which tells the control of a row
  // at the end.
  if (wxDataViewIndexListModel::GetCount() < m_data.size()) {
    RowAppended();
    if (position + 1 == m_data.size()) return;
    // The row went in above the end: the control is told that the row at
    // the end went again and a row came in at its place, so that its
    // cursor, selection and shown rows move down with the rows below it.
    // The control never counts more rows than the store holds.
    ItemDeleted(wxDataViewItem(), wxDataViewItem((void *)(uintptr_t)m_data.size()));
  }
  ItemAdded(wxDataViewItem(), item);
}

void MyListStoreDerivedModel::RemoveRow(unsigned store, unsigned position) {
  if (store >= m_data.size()) return;
  delete static_cast<Line *>(m_data[store]);
  m_data.erase(m_data.begin() + store);
  if (store < SortKeys.size() && SortKeys.size() == m_data.size() + 1) SortKeys.erase(SortKeys.begin() + store);
  else SortKeys.clear();
  ItemDeleted(wxDataViewItem(), wxDataViewItem((void *)(uintptr_t)(position + 1)));
}

void MyListStoreDerivedModel::ClearRows() {
  for (wxDataViewListStoreLine *line : m_data) delete static_cast<Line *>(line);
  m_data.clear();
  SortKeys.clear();
  SharedBitmaps.clear();
  Reset(0);
}

void MyListStoreDerivedModel::SetCell(unsigned store, unsigned column, const wxVariant &value) {
  if (store >= m_data.size()) return;
  SetValueByRow(value, store, column);
  wxDataViewItem item = GetItem(store);
  if (item.IsOk()) ValueChanged(item, column);
}

bool MyListStoreDerivedModel::IsEnabled(const wxDataViewItem &item, unsigned int column) const {
  if (column >= 32) return true;
  uintptr_t mask = GetItemData(item);
  return !(mask & ((uintptr_t)1 << column));
}

const MyListStoreDerivedModel::SortKey &MyListStoreDerivedModel::SortKeyOf(unsigned row,
                                                                           unsigned column) const {
  if (SortKeys.size() != m_data.size()) SortKeys.resize(m_data.size());
  SortKey &key = SortKeys[row];
  if (key.Column != (int)column || key.Mode != HostStringMode) {
    const char *cells = LineOf(m_data[row])->Cells;
    key.IsBool = KindsOf(cells)[column] == CELL_BOOL;
    wxCharBuffer text;
    if (!key.IsBool) text = WxStringToHost(ReadUtf8(CellUtf8(cells, column)));
    key.Text = text.data() ? text.data() : "";
    key.Mode = HostStringMode;
    key.Column = (int)column;
  }
  return key;
}

bool MyListStoreDerivedModel::SetValueByRow(const wxVariant &value, unsigned row, unsigned column) {
  if (row >= m_data.size() || column >= CellCount(row)) return false;
  if (row < SortKeys.size()) SortKeys[row].Column = -1;
  wxVector<wxVariant> values;
  std::vector<int> iconValues;
  RowCells(row, values, iconValues);
  values[column] = value;
  SetRowCells(row, values, iconValues);
  return true;
}

int MyListStoreDerivedModel::CompareRows(unsigned row1, unsigned row2, unsigned column, int ascending,
                                         NotifyRecord *compare) const {
  const SortKey &key1 = SortKeyOf(row1, column);
  const SortKey &key2 = SortKeyOf(row2, column);
  // Check boxes never order rows.
  if (key1.IsBool) return 0;
  const SortKey &a = ascending ? key1 : key2;
  const SortKey &b = ascending ? key2 : key1;
  if (compare) {
    // The script may change the list while it compares: it gets copies.
    std::string ta = a.Text, tb = b.Text;
    return CompareHostStrings(ta.c_str(), tb.c_str(), compare);
  }
  int result = CompareHostStrings(a.Text.c_str(), b.Text.c_str(), nullptr);
  if (result) return result;
  // Equal texts: the rows' serial numbers decide, so that descending is the
  // exact reverse. They are looked up only here: most comparisons end before.
  uintptr_t id1 = SerialOf(row1), id2 = SerialOf(row2);
  if (id1 == id2) return 0;
  if (ascending) return id1 < id2 ? -1 : 1;
  return id2 < id1 ? -1 : 1;
}

int MyListStoreDerivedModel::Compare(const wxDataViewItem &item1, const wxDataViewItem &item2,
                                     unsigned int, bool) const {
  // The control asks this only when it sorts the list of items it builds on
  // a reset (it shows a virtual list by position and never sorts it itself).
  // Its sort walks outside that list when the answers are not a consistent
  // order, which a CompareItems script need not give: the answer is the
  // order the rows are shown in (an item is its shown position, the
  // direction already part of it), the order RowOrder holds.
  int position1 = PositionOfItem(item1), position2 = PositionOfItem(item2);
  return position1 < position2 ? -1 : position1 > position2 ? 1 : 0;
}

namespace {
// Marks the rows of a model as being ordered for as long as it lives.
class OrderingRows {
 public:
  OrderingRows(MyListStoreDerivedModel *model, int placing) : Model(model), Placing(model->Placing) {
    model->Ordering++;
    model->Placing = placing;
  }
  ~OrderingRows() {
    Model->Ordering--;
    Model->Placing = Placing;
  }
  OrderingRows(const OrderingRows &) = delete;
  OrderingRows &operator=(const OrderingRows &) = delete;

 private:
  MyListStoreDerivedModel *Model;
  int Placing;
};
}  // namespace

int FindSortedPosition(MyListStoreDerivedModel *model, int row, int column, int ascending) {
  int rows = (int)model->m_data.size();
  if ((int)model->RowOrder.size() != rows - 1) {
    // Rows came in while the list had no sorting column: order them all.
    model->SortRows();
    return model->PositionOfRow(row);
  }
  ZoadObject *list = model->Object.Get();
  NotifyRecord *compare = list ? FindNotification(list, TAG_CompareItems) : nullptr;
  int lo = 0, hi = (int)model->RowOrder.size(), place = -1;
  OrderingRows ordering(model, row);
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    int other = model->RowOrder[(size_t)mid];
    int c = model->CompareRows((unsigned)row, (unsigned)other, (unsigned)column, ascending, compare);
    if (c == 0) {
      place = mid;
      break;
    }
    if (c > 0) lo = mid + 1;
    else hi = mid;
  }
  if (place < 0) place = lo;
  model->RowOrder.insert((size_t)place, row);
  return place;
}

void MyListStoreDerivedModel::SortRows() {
  // RowOrder is made to hold every store row first: rows inserted or
  // removed while there was no sorting column are not in it.
  size_t rows = m_data.size();
  std::vector<int> order(rows);
  for (size_t i = 0; i < rows; i++) order[i] = (int)i;
  wxDataViewColumn *col = Control ? Control->GetSortingColumn() : nullptr;
  if (!col) {
    RowOrder.Assign(order);
    return;
  }
  unsigned p = col->GetModelColumn();
  int ascending = col->IsSortOrderAscending();
  ZoadObject *list = Object.Get();
  NotifyRecord *compare = list ? FindNotification(list, TAG_CompareItems) : nullptr;
  OrderingRows ordering(this, Placing);
  // A CompareItems script may remove rows while the rows are sorted.
  SafeSort(order, [&](int a, int b) {
    if ((size_t)a >= m_data.size() || (size_t)b >= m_data.size()) return false;
    if (p >= CellCount((unsigned)a) || p >= CellCount((unsigned)b)) return false;
    return CompareRows((unsigned)a, (unsigned)b, p, ascending, compare) < 0;
  });
  if (m_data.size() != rows) {
    for (size_t i = 0; i < m_data.size(); i++) order[i] = (int)i;
    order.resize(m_data.size());
  }
  RowOrder.Assign(order);
}

void MyListStoreDerivedModel::StoreShownOrder() {
  if (!Control || !Control->GetSortingColumn()) return;
  if (RowOrder.size() != m_data.size()) SortRows();
  wxVector<wxDataViewListStoreLine *> shown;
  shown.reserve(m_data.size());
  for (int row : RowOrder) shown.push_back(m_data[(size_t)row]);
  m_data.swap(shown);
  ClearRowOrder();
}

int MyListStoreDerivedModel::PositionOfRow(int row) const {
  int i = 0;
  for (int r : RowOrder) {
    if (r == row) return i;
    i++;
  }
  return -1;
}

void MyListStoreDerivedModel::RemovePosition(int position) {
  if (position < 0 || (size_t)position >= RowOrder.size()) return;
  int row = RowOrder[(size_t)position];
  RowOrder.erase((size_t)position);
  for (int &r : RowOrder)
    if (r > row) r--;
}

void MyListStoreDerivedModel::SetColumnAscending(int column, int flag) {
  if (column >= 0 && (size_t)column < AscendingFlags.size()) AscendingFlags[(size_t)column] = flag;
}

int MyListStoreDerivedModel::GetColumnAscending(int column) const {
  if (column >= 0 && (size_t)column < AscendingFlags.size()) return AscendingFlags[(size_t)column];
  return 1;
}

void MyListStoreDerivedModel::InsertColumnCells(int column, int checkbox, int icon, int ascending) {
  wxVariant cell;
  if (checkbox) cell = wxVariant(false);
  else if (icon) cell << wxDataViewIconText();
  else cell = wxVariant(wxString());
  wxVector<wxVariant> values;
  std::vector<int> iconValues;
  for (unsigned row = 0; row < m_data.size(); row++) {
    RowCells(row, values, iconValues);
    size_t c = std::min((size_t)column, values.size());
    values.insert(values.begin() + c, cell);
    iconValues.insert(iconValues.begin() + (ptrdiff_t)c, -1);
    SetRowCells(row, values, iconValues);
  }
  size_t c = std::min((size_t)column, AscendingFlags.size());
  AscendingFlags.insert(AscendingFlags.begin() + c, ascending);
  SortKeys.clear();
  Reset((unsigned)m_data.size());
}

void MyListStoreDerivedModel::RemoveColumn(int column) {
  if (column < 0) return;
  size_t c = (size_t)column;
  if (c < m_cols.size()) m_cols.RemoveAt(c);
  wxVector<wxVariant> values;
  std::vector<int> iconValues;
  for (unsigned row = 0; row < m_data.size(); row++) {
    if (c >= CellCount(row)) continue;
    RowCells(row, values, iconValues);
    values.erase(values.begin() + c);
    iconValues.erase(iconValues.begin() + (ptrdiff_t)c);
    SetRowCells(row, values, iconValues);
  }
  if (c < AscendingFlags.size()) AscendingFlags.erase(AscendingFlags.begin() + c);
  if (CurrentSortColumn == column) CurrentSortColumn = -1;
  else if (CurrentSortColumn > column) CurrentSortColumn--;
  SortKeys.clear();
  Reset((unsigned)m_data.size());
}

int32_t *MyListStoreDerivedModel::IconValueCell(const wxDataViewItem &item, int column) const {
  if (!item.IsOk() || column < 0) return nullptr;
  unsigned row = GetRow(item);
  if (row >= m_data.size()) return nullptr;
  char *cells = LineOf(m_data[row])->Cells;
  int icon = IconIndexOf(cells, (size_t)column);
  return icon < 0 ? nullptr : &IconValuesOf(cells)[icon];
}

int MyListStoreDerivedModel::GetIconValue(const wxDataViewItem &item, int column) const {
  int32_t *value = IconValueCell(item, column);
  return value ? *value : -1;
}

void MyListStoreDerivedModel::SetIconValue(const wxDataViewItem &item, int column, int value) {
  if (int32_t *cell = IconValueCell(item, column)) *cell = value;
}

void MyListStoreDerivedModel::ForgetIconValues(const wxDataViewItem &item) {
  if (!item.IsOk()) return;
  unsigned row = GetRow(item);
  if (row >= m_data.size()) return;
  char *cells = LineOf(m_data[row])->Cells;
  if (!cells) return;
  for (uint32_t i = 0; i < HeaderOf(cells).Icons; i++) IconValuesOf(cells)[i] = -1;
}

void MyListStoreDerivedModel::IconValuesClear() {
  for (unsigned row = 0; row < m_data.size(); row++) ForgetIconValues(GetItem(row));
}

int ListColumnKind(TagPair *columnTags) {
  // The first pair of each tag counts; a check box column is one whatever
  // its Icon pair says.
  TagPair *checkbox = nullptr, *icon = nullptr;
  TagPair *cursor = columnTags;
  while (TagPair *p = NextTag(&cursor)) {
    if (p->Tag == TAG_Checkbox && !checkbox) {
      checkbox = p;
      if (p->Data) return LIST_CELL_CHECKBOX;
    } else if (p->Tag == TAG_ListviewColumn_Icon && !icon) {
      icon = p;
    }
  }
  return icon && icon->Data ? LIST_CELL_ICON : LIST_CELL_TEXT;
}

void MakeListCellValue(wxVariant *out, int kind, const char *text, int *value) {
  if (value) *value = -1;
  if (kind == LIST_CELL_CHECKBOX) {
    *out = wxVariant((bool)(text && IsTrueString(text)));
    return;
  }
  if (kind != LIST_CELL_ICON) {
    // The variant takes a copy: the text is converted into a string kept
    // for the purpose, which needs no memory of its own for every cell.
    static wxString converted;
    HostStringToWx(text, converted);
    *out = wxVariant(converted);
    // A long text does not keep its memory taken for good.
    if (converted.length() > 4096) wxString().swap(converted);
    return;
  }
  const char *rest = text ? text : "";
  wxIcon *icon = nullptr;
  int v = -1;
  ParseInlineImage(nullptr, &rest, nullptr, &icon, &v);
  if (value) *value = v;
  wxDataViewIconText cell(HostStringToWx(rest), icon ? wxBitmapBundle(*icon) : wxBitmapBundle());
  wxVariant variant;
  variant << cell;
  *out = variant;
}
