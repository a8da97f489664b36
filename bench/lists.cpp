// Inserting 10000 two-column rows into a list, two ways in the same run:
//   ours: the list methods (Insert at the bottom) on a list realised by
//         zoad.CreateApp, as the report list and as the data-view list, each
//         unsorted and sorted on its first column;
// wxGTK re-sorts every row of a sorted data view for each row added, so
// the sorted data view case inserts 1000 rows (both ways alike).
//   wx:   plain wxWidgets code doing the same: a report wxListCtrl filled
//         with InsertItem and SetItem, and a wxDataViewListCtrl filled with
//         AppendItem (sorted: the same rows with a sorting column set).
// Prints the median times and the ratios ours / wx.
//
// Run under an X server (xvfb-run) from a Release build.
#include <lua.hpp>

#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../lists/wxlists.h"
#include "cvhost.h"
#include "velkara/object.h"

namespace {

int kRows = 10000;
const int kRounds = 3;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Settle() {
  for (int i = 0; i < 3; i++) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

// Row texts in an order that is not sorted.
std::string Text(int i) { return "row" + std::to_string((i * 7919) % kRows); }

double Ours(lua_State *L, const char *listAttrs, const char *columnAttrs) {
  std::string xml = std::string("<application><window id=\"w\" open=\"false\"><vgroup><listview id=\"l\" ") +
                    listAttrs + "><column title=\"A\" " + columnAttrs +
                    "><item>x</item></column><column><item>y</item></column></listview></vgroup></window>"
                    "</application>";
  lua_getglobal(L, "zoad");
  lua_getfield(L, -1, "CreateApp");
  lua_pushstring(L, xml.c_str());
  if (lua_pcall(L, 1, 0, 0)) {
    fprintf(stderr, "CreateApp: %s\n", lua_tostring(L, -1));
    exit(1);
  }
  lua_pop(L, 1);
  void *control = FindObjectById("l")->BackendObject;
  std::vector<std::string> texts;
  for (int i = 0; i < kRows; i++) texts.push_back(Text(i));
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRows; i++) {
    char *entries[3] = {(char *)texts[(size_t)i].c_str(), (char *)"value", nullptr};
    intptr_t message[8] = {(intptr_t)0x804254d5, (intptr_t)entries, -3};
    intptr_t result;
    ListMethod(control, message, &result);
  }
  Settle();
  auto t1 = std::chrono::steady_clock::now();
  luaL_dostring(L, "zoad.FreeApp()");
  Settle();
  return Seconds(t0, t1);
}

double PlainReport(bool sorted) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "b");
  wxListCtrl *list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 100), wxLC_REPORT);
  list->InsertColumn(0, "A");
  list->InsertColumn(1, "B");
  std::vector<wxString> texts;
  for (int i = 0; i < kRows; i++) texts.push_back(Text(i));
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRows; i++) {
    long item = list->InsertItem(list->GetItemCount(), texts[(size_t)i]);
    list->SetItem(item, 1, "value");
  }
  if (sorted)
    list->SortItems([](wxIntPtr a, wxIntPtr b, wxIntPtr) { return a < b ? -1 : a > b; }, 0);
  list->SetColumnWidth(0, wxLIST_AUTOSIZE);
  list->SetColumnWidth(1, wxLIST_AUTOSIZE);
  Settle();
  auto t1 = std::chrono::steady_clock::now();
  frame->Destroy();
  Settle();
  return Seconds(t0, t1);
}

double PlainDataView(bool sorted) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "b");
  wxDataViewListCtrl *dv = new wxDataViewListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 100));
  dv->AppendTextColumn("A", wxDATAVIEW_CELL_EDITABLE, -1, wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE | wxDATAVIEW_COL_SORTABLE);
  dv->AppendTextColumn("B");
  if (sorted) dv->GetColumn(0)->SetSortOrder(true);
  std::vector<wxString> texts;
  for (int i = 0; i < kRows; i++) texts.push_back(Text(i));
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRows; i++) {
    wxVector<wxVariant> values;
    values.push_back(texts[(size_t)i]);
    values.push_back(wxString("value"));
    dv->AppendItem(values);
  }
  Settle();
  auto t1 = std::chrono::steady_clock::now();
  frame->Destroy();
  Settle();
  return Seconds(t0, t1);
}

}  // namespace

int main() {
  setvbuf(stdout, nullptr, _IONBF, 0);
  wxLog::EnableLogging(false);
  cvhost::Host host;
  host.pluginFromSelf = true;
  lua_State *L = host.Lua();
  if (luaL_dostring(L, "corvantis.require('velkara')")) {
    fprintf(stderr, "%s\n", lua_tostring(L, -1));
    return 1;
  }
  struct Case {
    const char *Name;
    const char *ListAttrs, *ColumnAttrs;
    bool DataView, Sorted;
    int Rows;
  };
  const Case cases[] = {
      {"report list", "", "", false, false, 10000},
      {"report list, sorted", "", "sortable=\"true\"", false, true, 10000},
      {"data view", "", "editable=\"true\"", true, false, 10000},
      {"data view, sorted", "", "editable=\"true\" sortable=\"true\"", true, true, 1000},
  };
  printf("rows inserted one by one, median of %d rounds\n", kRounds);
  for (const Case &c : cases) {
    kRows = c.Rows;
    std::vector<double> ours, wx;
    for (int round = 0; round < kRounds; round++) {
      ours.push_back(Ours(L, c.ListAttrs, c.ColumnAttrs));
      wx.push_back(c.DataView ? PlainDataView(c.Sorted) : PlainReport(c.Sorted));
    }
    double o = Median(ours), w = Median(wx);
    printf("%5d rows, %-20s ours %8.3f s   wx %8.3f s   ratio %.2f\n", c.Rows, c.Name, o, w, o / w);
  }
  luaL_dostring(L, "zoad.FreeApp()");
  return 0;
}
