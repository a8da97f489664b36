// Inserting rows one by one into a list, ours against plain wxWidgets code
// doing the same visible work, in the same run with the two sides
// interleaved over a few rounds:
//   ours: the list method Insert (at the bottom) on a list realised by
//         zoad.CreateApp as the report list, the data view and the list box,
//         each unsorted and sorted on its first column;
//   wx:   the best plain code for the same rows, which it gets as UTF-8
//         strings as ours does:
//         - report list: a virtual wxListCtrl over a vector of row pointers,
//           sorted rows placed by a binary search, its columns fitted to the
//           content (each new text measured, the width set when it grows);
//           the same without fitting is printed as the bare list;
//         - data view: a wxDataViewCtrl over a virtual list model on a
//           vector of rows, sorted rows placed by a binary search; unsorted
//           also wxDataViewListCtrl::AppendItem, printed as the list ctrl;
//         - list box: wxListBox::Append, with wxLB_SORT when sorted.
// Both sides' row count and order are checked after every round. Prints
// min / median / max of the times and of the ratios ours / wx, the memory
// the rows took (bytes per row in use by the allocator after the inserts,
// minus before them) and its ratio ours / wx, and the growth of the median
// and of the minimum time from 10k to 100k rows.
//
// Run under an X server (xvfb-run) from a Release build.
#include <lua.hpp>

#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "../lists/wxlists.h"
#include "cvhost.h"
#include "rounds.h"
#include "velkara/methods.h"
#include "velkara/object.h"

namespace {

// Rounds per size: at least kRounds, more for the smaller sizes (whose
// times are short and most disturbed by the rest of the machine), so that
// each size's median rests on about the same total time.
const int kRounds = 5;
int RoundsFor(int rows) { return std::min(25, std::max(kRounds, kRounds * 100000 / (2 * rows))); }
const int kSizes[] = {10000, 30000, 100000};

enum Realisation { REPORT, DATAVIEW, LISTBOX };

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Bytes the allocator has handed out and not taken back, mapped blocks
// included.
double BytesInUse() {
  struct mallinfo2 m = mallinfo2();
  return (double)m.uordblks + (double)m.hblkhd;
}

// What the last timed side's rows took, bytes in use after the inserts
// minus before.
double LastBytes = 0;

// Row texts in an order that is not sorted; all of one length, so that
// every string comparison orders them alike.
std::vector<std::string> Texts(int rows) {
  std::vector<std::string> texts;
  char buffer[32];
  for (int i = 0; i < rows; i++) {
    snprintf(buffer, sizeof(buffer), "row%07d", (int)(((long long)i * 7919) % rows));
    texts.push_back(buffer);
  }
  return texts;
}

std::vector<std::string> Expected(const std::vector<std::string> &texts, bool sorted) {
  std::vector<std::string> want = texts;
  if (sorted) std::sort(want.begin(), want.end());
  return want;
}

void Check(const char *side, const std::vector<std::string> &got, const std::vector<std::string> &want) {
  if (got == want) return;
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) i++;
  fprintf(stderr, "%s: %zu rows, want %zu; first difference at row %zu\n", side, got.size(), want.size(), i);
  exit(1);
}

// ---------------------------------------------------------------- ours

double Ours(lua_State *L, Realisation kind, bool sorted, const std::vector<std::string> &texts) {
  std::string column = sorted ? "sortable=\"true\" " : "";
  std::string columns;
  if (kind == REPORT) columns = "<column title=\"A\" " + column + "/><column title=\"B\"/>";
  else if (kind == DATAVIEW) columns = "<column title=\"A\" editable=\"true\" " + column + "/><column title=\"B\"/>";
  else columns = "<column " + column + "/>";
  std::string xml = "<application><window id=\"w\" open=\"false\"><vgroup><listview id=\"l\">" + columns +
                    "</listview></vgroup></window></application>";
  lua_getglobal(L, "zoad");
  lua_getfield(L, -1, "CreateApp");
  lua_pushstring(L, xml.c_str());
  if (lua_pcall(L, 1, 0, 0)) {
    fprintf(stderr, "CreateApp: %s\n", lua_tostring(L, -1));
    exit(1);
  }
  lua_pop(L, 1);
  wxObject *control = (wxObject *)FindObjectById("l")->BackendObject;
  bool right = kind == REPORT ? KindCast<wxMyListView>(control) != nullptr
               : kind == DATAVIEW ? KindCast<wxDataViewListCtrl>(control) != nullptr
                                  : KindCast<wxListBox>(control) != nullptr;
  if (!right) {
    fprintf(stderr, "the list got another realisation\n");
    exit(1);
  }
  Settle();
  double before = BytesInUse();
  auto t0 = std::chrono::steady_clock::now();
  for (const std::string &text : texts) {
    char *entries[3] = {(char *)text.c_str(), (char *)"value", nullptr};
    intptr_t message[8] = {(intptr_t)MID_ListInsert, (intptr_t)entries, -3};
    intptr_t result;
    ListMethod(control, message, &result);
  }
  // A list box given many rows in one turn takes them into its view at the
  // start of the next turn: that work is counted too.
  if (wxMyListBox *box = dynamic_cast<wxMyListBox *>(control)) box->JoinView();
  Settle();
  auto t1 = std::chrono::steady_clock::now();
  LastBytes = BytesInUse() - before;
  std::vector<std::string> got;
  int n = GetListEntryCount(control);
  for (int r = 0; r < n; r++) {
    wxString text;
    if (wxMyListView *lv = KindCast<wxMyListView>(control)) {
      text = lv->Row(r)->Text(0);
    } else if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(control)) {
      wxVariant v;
      ListModelOf(dv)->GetValueByRow(v, (unsigned)SortedToStoreRow(control, r), 0);
      text = v.GetString();
    } else {
      text = KindCast<wxListBox>(control)->GetString((unsigned)r);
    }
    got.push_back(text.ToStdString());
  }
  Check("ours", got, Expected(texts, sorted));
  luaL_dostring(L, "zoad.FreeApp()");
  Settle();
  return Seconds(t0, t1);
}

// ---------------------------------------------------------------- plain wx

struct PlainRow {
  wxString Texts[2];
};

// Where a row goes in rows sorted by their first text.
template <class Rows>
size_t SortedPlace(const Rows &rows, const wxString &text) {
  size_t lo = 0, hi = rows.size();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (rows[mid]->Texts[0] < text) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

class PlainVirtualList : public wxListCtrl {
 public:
  PlainVirtualList(wxWindow *parent)
      : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(300, 100), wxLC_REPORT | wxLC_VIRTUAL) {}
  ~PlainVirtualList() override {
    for (PlainRow *row : Rows) delete row;
  }
  wxString OnGetItemText(long item, long column) const override { return Rows[(size_t)item]->Texts[column]; }
  std::vector<PlainRow *> Rows;
};

double PlainReport(bool sorted, bool fit, const std::vector<std::string> &texts) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "b");
  PlainVirtualList *list = new PlainVirtualList(frame);
  list->InsertColumn(0, "A");
  list->InsertColumn(1, "B");
  int widths[2] = {0, 0};
  Settle();
  double before = BytesInUse();
  auto t0 = std::chrono::steady_clock::now();
  for (const std::string &utf8 : texts) {
    wxString text = wxString::FromUTF8(utf8.c_str());
    PlainRow *row = new PlainRow{{text, "value"}};
    size_t place = sorted ? SortedPlace(list->Rows, text) : list->Rows.size();
    list->Rows.insert(list->Rows.begin() + (ptrdiff_t)place, row);
    long count = (long)list->Rows.size();
    list->SetItemCount(count);
    list->RefreshItems((long)place, count - 1);
    if (fit)
      for (int c = 0; c < 2; c++) {
        int w = list->GetTextExtent(row->Texts[c]).x + 15;
        if (w > widths[c]) list->SetColumnWidth(c, widths[c] = w);
      }
  }
  Settle();
  auto t1 = std::chrono::steady_clock::now();
  LastBytes = BytesInUse() - before;
  std::vector<std::string> got;
  for (long r = 0; r < list->GetItemCount(); r++) got.push_back(list->OnGetItemText(r, 0).ToStdString());
  Check("wx report list", got, Expected(texts, sorted));
  frame->Destroy();
  Settle();
  return Seconds(t0, t1);
}

class PlainListModel : public wxDataViewVirtualListModel {
 public:
  ~PlainListModel() override {
    for (PlainRow *row : Rows) delete row;
  }
  unsigned GetColumnCount() const override { return 2; }
  wxString GetColumnType(unsigned) const override { return "string"; }
  void GetValueByRow(wxVariant &value, unsigned row, unsigned column) const override {
    value = Rows[row]->Texts[column];
  }
  bool SetValueByRow(const wxVariant &value, unsigned row, unsigned column) override {
    Rows[row]->Texts[column] = value.GetString();
    return true;
  }
  std::vector<PlainRow *> Rows;
};

double PlainDataView(bool sorted, const std::vector<std::string> &texts) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "b");
  wxDataViewCtrl *dv = new wxDataViewCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 100));
  PlainListModel *model = new PlainListModel;
  dv->AssociateModel(model);
  model->DecRef();
  dv->AppendTextColumn("A", 0, wxDATAVIEW_CELL_EDITABLE, wxCOL_WIDTH_AUTOSIZE, wxALIGN_LEFT,
                       wxDATAVIEW_COL_RESIZABLE | wxDATAVIEW_COL_SORTABLE);
  dv->AppendTextColumn("B", 1, wxDATAVIEW_CELL_INERT, wxCOL_WIDTH_AUTOSIZE);
  if (sorted) dv->GetColumn(0)->SetSortOrder(true);
  Settle();
  double before = BytesInUse();
  auto t0 = std::chrono::steady_clock::now();
  for (const std::string &utf8 : texts) {
    wxString text = wxString::FromUTF8(utf8.c_str());
    PlainRow *row = new PlainRow{{text, "value"}};
    size_t place = sorted ? SortedPlace(model->Rows, text) : model->Rows.size();
    model->Rows.insert(model->Rows.begin() + (ptrdiff_t)place, row);
    if (place + 1 == model->Rows.size()) model->RowAppended();
    else model->RowInserted((unsigned)place);
  }
  Settle();
  auto t1 = std::chrono::steady_clock::now();
  LastBytes = BytesInUse() - before;
  std::vector<std::string> got;
  for (unsigned r = 0; r < model->GetCount(); r++) {
    wxVariant v;
    model->GetValueByRow(v, r, 0);
    got.push_back(v.GetString().ToStdString());
  }
  Check("wx data view", got, Expected(texts, sorted));
  frame->Destroy();
  Settle();
  return Seconds(t0, t1);
}

// The data view as plain code fills it most simply: wxDataViewListCtrl with
// AppendItem (unsorted only: with a sorting column wxGTK sorts every row
// again on each append, hours for 100k rows).
double PlainDataViewListCtrl(const std::vector<std::string> &texts) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "b");
  wxDataViewListCtrl *dv = new wxDataViewListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 100));
  dv->AppendTextColumn("A", wxDATAVIEW_CELL_EDITABLE, wxCOL_WIDTH_AUTOSIZE);
  dv->AppendTextColumn("B", wxDATAVIEW_CELL_INERT, wxCOL_WIDTH_AUTOSIZE);
  Settle();
  double before = BytesInUse();
  auto t0 = std::chrono::steady_clock::now();
  for (const std::string &utf8 : texts) {
    wxVector<wxVariant> values;
    values.push_back(wxString::FromUTF8(utf8.c_str()));
    values.push_back(wxString("value"));
    dv->AppendItem(values);
  }
  Settle();
  auto t1 = std::chrono::steady_clock::now();
  LastBytes = BytesInUse() - before;
  std::vector<std::string> got;
  for (unsigned r = 0; r < (unsigned)dv->GetItemCount(); r++) got.push_back(dv->GetTextValue(r, 0).ToStdString());
  Check("wx data view list ctrl", got, Expected(texts, false));
  frame->Destroy();
  Settle();
  return Seconds(t0, t1);
}

double PlainListBox(bool sorted, const std::vector<std::string> &texts) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "b");
  wxListBox *box = new wxListBox(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 100), 0, nullptr,
                                 wxLB_SINGLE | (sorted ? wxLB_SORT : 0));
  Settle();
  double before = BytesInUse();
  auto t0 = std::chrono::steady_clock::now();
  for (const std::string &utf8 : texts) box->Append(wxString::FromUTF8(utf8.c_str()));
  Settle();
  auto t1 = std::chrono::steady_clock::now();
  LastBytes = BytesInUse() - before;
  std::vector<std::string> got;
  for (unsigned r = 0; r < box->GetCount(); r++) got.push_back(box->GetString(r).ToStdString());
  Check("wx list box", got, Expected(texts, sorted));
  frame->Destroy();
  Settle();
  return Seconds(t0, t1);
}

void Print(const char *what, const Stats &s) { printf("  %-28s %8.3f / %8.3f / %8.3f\n", what, s.Min, s.Median, s.Max); }

}  // namespace

int main(int argc, char **argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  wxLog::EnableLogging(false);
  cvhost::Host host;
  host.pluginFromSelf = true;
  lua_State *L = host.Lua();
  if (luaL_dostring(L, "corvantis.require('velkara')")) {
    fprintf(stderr, "%s\n", lua_tostring(L, -1));
    return 1;
  }
  // Optional arguments: the largest size, and a word the names of the cases
  // to run must contain (for a quick run); a word starting with '=' is the
  // whole name of the one case to run, timed against its first wx side
  // only.
  int largest = argc > 1 ? atoi(argv[1]) : 100000;
  std::string only = argc > 2 ? argv[2] : "";
  struct Case {
    const char *Name;
    Realisation Kind;
    bool Sorted;
  };
  const Case cases[] = {
      {"report list", REPORT, false}, {"report list, sorted", REPORT, true},
      {"data view", DATAVIEW, false}, {"data view, sorted", DATAVIEW, true},
      {"list box", LISTBOX, false},   {"list box, sorted", LISTBOX, true},
  };
  printf("rows inserted one by one; times in s and ratios ours / wx, min / median / max of %d to %d rounds\n",
         RoundsFor(100000), RoundsFor(10000));
  // Both sides' times by case and size, for the growth figures.
  std::map<std::string, std::map<int, std::pair<Stats, Stats>>> times;
  for (const Case &c : cases) {
    bool exact = !only.empty() && only[0] == '=';
    if (exact ? only.substr(1) != c.Name : std::string(c.Name).find(only) == std::string::npos) continue;
    for (int rows : kSizes) {
      if (rows > largest) continue;
      std::vector<std::string> texts = Texts(rows);
      std::vector<double> ours, wx, bare, ratio, bareRatio, oursBytes, wxBytes, bytesRatio;
      for (int round = 0; round < RoundsFor(rows); round++) {
        // The sides take turns in which goes first.
        double o = 0, w = 0, b = 0, ob = 0, wb = 0;
        auto plain = [&]() {
          if (c.Kind == REPORT) w = PlainReport(c.Sorted, true, texts);
          else if (c.Kind == DATAVIEW) w = PlainDataView(c.Sorted, texts);
          else w = PlainListBox(c.Sorted, texts);
          wb = LastBytes;
        };
        auto ourSide = [&]() {
          o = Ours(L, c.Kind, c.Sorted, texts);
          ob = LastBytes;
        };
        if (round % 2) {
          plain();
          ourSide();
        } else {
          ourSide();
          plain();
        }
        oursBytes.push_back(ob / rows);
        wxBytes.push_back(wb / rows);
        bytesRatio.push_back(ob / wb);
        if (c.Kind == REPORT && !exact) b = PlainReport(c.Sorted, false, texts);
        if (c.Kind == DATAVIEW && !c.Sorted && !exact) b = PlainDataViewListCtrl(texts);
        ours.push_back(o);
        wx.push_back(w);
        ratio.push_back(o / w);
        if (b > 0) {
          bare.push_back(b);
          bareRatio.push_back(o / b);
        }
      }
      printf("%6d rows, %s\n", rows, c.Name);
      Stats so = Summary(ours), sw = Summary(wx);
      Print("ours", so);
      Print("wx", sw);
      Print("ratio ours / wx", Summary(ratio));
      if (c.Kind == REPORT && !bare.empty()) {
        Print("wx bare list (no fitting)", Summary(bare));
        Print("ratio ours / bare list", Summary(bareRatio));
      } else if (!bare.empty()) {
        Print("wx list ctrl", Summary(bare));
        Print("ratio ours / wx list ctrl", Summary(bareRatio));
      }
      Print("ours, bytes per row", Summary(oursBytes));
      Print("wx, bytes per row", Summary(wxBytes));
      Print("memory ratio ours / wx", Summary(bytesRatio));
      times[c.Name][rows] = {so, sw};
    }
  }
  printf("growth of the time from 10k to 100k rows, of the median and of the minimum (n log n: x12.5)\n");
  for (const Case &c : cases) {
    auto &m = times[c.Name];
    if (!m.count(10000) || !m.count(100000)) continue;
    const Stats &o10 = m[10000].first, &o100 = m[100000].first, &w10 = m[10000].second, &w100 = m[100000].second;
    printf("  %-22s ours x%5.1f (min x%5.1f)   wx x%5.1f (min x%5.1f)\n", c.Name, o100.Median / o10.Median,
           o100.Min / o10.Min, w100.Median / w10.Median, w100.Min / w10.Min);
  }
  luaL_dostring(L, "zoad.FreeApp()");
  return 0;
}
