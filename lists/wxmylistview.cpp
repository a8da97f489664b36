// The virtual report list: a generic list control in virtual report mode that
// keeps its rows itself, in shown order, and answers the control's questions
// for cell texts and images from them. It inserts rows at their sorted place,
// sorts on its sort column, caches measured cell widths to fit columns to
// their content, and records the column of the last mouse press.
#include <algorithm>
#include <memory>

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

int CompareHostTexts(const wxString &a, const wxString &b, NotifyRecord *compare) {
  wxCharBuffer ha = WxStringToHost(a), hb = WxStringToHost(b);
  return CompareHostStrings(ha.data() ? ha.data() : "", hb.data() ? hb.data() : "", compare);
}

wxMyListView::wxMyListView(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                           long style, int systemTheme, const wxValidator &validator,
                           const wxString &name)
    : wxListView(parent, id, pos, size, style, validator, name), ClickColumn(0), SortColumn(-1) {
  (void)systemTheme;
}

wxMyListView::~wxMyListView() {
  if (wxImageList *images = GetImageList(wxIMAGE_LIST_SMALL)) UnregisterImages(images, nullptr);
  for (ListViewRow *row : Rows) DeleteListViewRow(row);
  Rows.clear();
}

wxString wxMyListView::OnGetItemText(long item, long column) const {
  if (item < 0 || (size_t)item >= Rows.size()) return wxString();
  const ListViewRow *row = Rows[(size_t)item];
  if (column < 0 || (size_t)column >= row->Texts.size()) return wxString();
  return row->Texts[(size_t)column];
}

int wxMyListView::OnGetItemColumnImage(long item, long column) const {
  if (item < 0 || (size_t)item >= Rows.size()) return -1;
  const ListViewRow *row = Rows[(size_t)item];
  if (column < 0 || (size_t)column >= row->Images.size()) return -1;
  return row->Images[(size_t)column];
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
  if (column < 0 || (size_t)column >= r->Values.size()) return -1;
  return r->Values[(size_t)column];
}

int wxMyListView::CompareRows(const ListViewRow *a, const ListViewRow *b, int column, int ascending,
                              NotifyRecord *compare) {
  wxString ta = (size_t)column < a->Texts.size() ? a->Texts[(size_t)column] : wxString();
  wxString tb = (size_t)column < b->Texts.size() ? b->Texts[(size_t)column] : wxString();
  if (!ascending) std::swap(ta, tb);
  return CompareHostTexts(ta, tb, compare);
}

void wxMyListView::InsertRow(int *position, const std::vector<wxString> &texts,
                             const std::vector<int> &images, const std::vector<int> &values,
                             NotifyRecord *compare) {
  ListViewRow *row = new ListViewRow;
  row->Texts = texts;
  row->Images = images;
  row->Values = values;
  row->Widths.assign(texts.size(), -1);
  int count = (int)Rows.size();
  int place = *position;
  if (SortColumn >= 0 && (size_t)SortColumn < Ascending.size()) {
    int d = Ascending[(size_t)SortColumn];
    int lo = 0, hi = count;
    place = -1;
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      int c = CompareRows(row, Rows[(size_t)mid], SortColumn, d, compare);
      if (c == 0) {
        place = mid;
        break;
      }
      if (c > 0) lo = mid + 1;
      else hi = mid;
    }
    if (place < 0) place = lo;
  }
  if (place < 0) place = 0;
  if (place > count) place = count;
  *position = place;
  Rows.insert(Rows.begin() + place, row);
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
  r->Texts = texts;
  r->Images = images;
  r->Values = values;
  r->Widths.assign(texts.size(), -1);
  ForgetFits();
}

void wxMyListView::ExchangeRows(int a, int b) {
  int n = (int)Rows.size();
  if (a < 0 || b < 0 || a >= n || b >= n) return;
  std::swap(Rows[(size_t)a], Rows[(size_t)b]);
  RefreshItems(std::min(a, b), std::max(a, b));
}

void wxMyListView::MoveRow(int from, int to) {
  int n = (int)Rows.size();
  if (from < 0 || from >= n || to < 0 || to >= n) return;
  // The row itself moves: a copy would change nothing a caller can see.
  ListViewRow *row = Rows[(size_t)from];
  Rows.erase(Rows.begin() + from);
  Rows.insert(Rows.begin() + to, row);
  RefreshItems(std::min(from, to), std::max(from, to));
}

void wxMyListView::RemoveRow(int row) {
  if (row >= 0 && (size_t)row < Rows.size()) {
    DeleteListViewRow(Rows[(size_t)row]);
    Rows.erase(Rows.begin() + row);
    ForgetFits();
  }
  SetItemCount((long)Rows.size());
  Refresh();
}

void wxMyListView::ClearRows() {
  for (ListViewRow *row : Rows) DeleteListViewRow(row);
  Rows.clear();
  ForgetFits();
  SetItemCount(0);
  Refresh();
}

void wxMyListView::InsertColumnCells(int column, int sortable, int ascending) {
  for (ListViewRow *row : Rows) {
    size_t c = std::min((size_t)column, row->Texts.size());
    row->Texts.insert(row->Texts.begin() + c, wxString());
    row->Images.insert(row->Images.begin() + c, -1);
    row->Values.insert(row->Values.begin() + c, -1);
    row->Widths.insert(row->Widths.begin() + c, -1);
  }
  size_t c = std::min((size_t)column, Sortable.size());
  Sortable.insert(Sortable.begin() + c, sortable);
  c = std::min((size_t)column, Ascending.size());
  Ascending.insert(Ascending.begin() + c, ascending);
  c = std::min((size_t)column, Fits.size());
  Fits.insert(Fits.begin() + c, ColumnFit());
}

void wxMyListView::RemoveColumnCells(int column) {
  if (column < 0) return;
  size_t c = (size_t)column;
  for (ListViewRow *row : Rows) {
    if (c < row->Texts.size()) row->Texts.erase(row->Texts.begin() + c);
    if (c < row->Images.size()) row->Images.erase(row->Images.begin() + c);
    if (c < row->Values.size()) row->Values.erase(row->Values.begin() + c);
    if (c < row->Widths.size()) row->Widths.erase(row->Widths.begin() + c);
  }
  if (c < Sortable.size()) Sortable.erase(Sortable.begin() + c);
  if (c < Ascending.size()) Ascending.erase(Ascending.begin() + c);
  if (c < Fits.size()) Fits.erase(Fits.begin() + c);
  // A sort column after the removed one moves with it; the sort column
  // stays a column that exists.
  if (SortColumn > column) SortColumn--;
  if (SortColumn >= (int)Ascending.size()) SortColumn = -1;
}

int wxMyListView::MeasureText(wxDC &dc, const wxString &text) {
  if (text.empty()) return 0;
  return dc.GetTextExtent(text).x + (int)(15 * ScaleFactor);
}

int wxMyListView::MeasureCell(wxDC &dc, ListViewRow *r, int column) {
  int width = MeasureText(dc, r->Texts[(size_t)column]);
  if (r->Images[(size_t)column] >= 0)
    if (wxImageList *images = GetImageList(wxIMAGE_LIST_SMALL)) {
      int w = 0, h = 0;
      images->GetSize(r->Images[(size_t)column], w, h);
      width += w + (int)(5 * ScaleFactor);
    }
  return width;
}

int wxMyListView::TextWidth(const wxString &text) {
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  return MeasureText(dc, text);
}

int wxMyListView::CellWidth(int row, int column) {
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  return MeasureCell(dc, Rows[(size_t)row], column);
}

void wxMyListView::AutoSizeColumn(int column) { AutoSizeColumns(std::vector<int>(1, column)); }

void wxMyListView::AutoSizeColumns(const std::vector<int> &columns) {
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
      if ((size_t)column >= r->Widths.size()) return;
      if (r->Widths[(size_t)column] == -1) r->Widths[(size_t)column] = MeasureCell(measuring(), r, column);
      fit.Widest = std::max(fit.Widest, r->Widths[(size_t)column]);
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
      wxFont font = GetFont();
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
  SafeSort(Rows, [&](const ListViewRow *a, const ListViewRow *b) {
    return CompareRows(a, b, column, ascending, compare) < 0;
  });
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
