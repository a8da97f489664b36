// The cost of one script call and of one notification, in applications of
// 10, 2000 and 8000 widgets, against bare code doing the same wx work:
//   Get       zoad.Get("s", "Level") against a Lua C function returning
//             wxSlider::GetValue;
//   Set       zoad.Set("s", "Level", v) against one calling SetValue;
//   GetEntry  zoad.DoMethod("l", "GetEntry", r) on a report list against
//             one returning the row's two texts from a virtual wxListCtrl
//             over a vector of rows;
//   Insert    zoad.DoMethod("l", "Insert", "Bottom", a, b) against one
//             appending a row to that virtual list;
//   Notify    a wxEVT_SLIDER event on the watched slider delivered through
//             the host's queue to the script's handler, against a plain
//             program that binds wxEVT_SLIDER to a function that fills an
//             equal message table (made at its size, the value taken from
//             the event) and calls the Lua handler with lua_pcall. The
//             slider is moved before each event, outside the time taken:
//             the loops time the deliveries alone, less what reading the
//             clock around each one costs.
// The bare side's window holds what ours does: the labels, the slider and
// the list in one column of a panel.
// Every side runs in a Lua loop (the notifications in a C loop), the sides
// take turns in which goes first, and every application size is made anew
// in each round, so that the sizes are interleaved too. Each side's loop
// starts after a full garbage collection, so that neither pays for the
// other's garbage. Each side's result is checked after every loop. Prints per call times (ns) and the ratios
// bare / ours (the share of the bare speed that ours reaches) and
// size / 10 widgets (the growth with the application), min / median / max.
//
// Run under an X server from a Release build. Optional arguments: rounds,
// calls per loop.
#include <lua.hpp>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../backend/wxbackend.h"
#include "cvhost.h"
#include "luahelpers.h"
#include "rounds.h"
#include "velkara/object.h"

namespace {

const int kSizes[] = {10, 2000, 8000};
const char *const kKinds[] = {"Get", "Set", "GetEntry", "Insert", "Notify"};
enum { kKindCount = 5, kListRows = 200 };

// ---------------------------------------------------------------- the bare side

struct PlainRow {
  wxString Texts[2];
};

class PlainList : public wxListCtrl {
 public:
  explicit PlainList(wxWindow *parent)
      : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(300, 100), wxLC_REPORT | wxLC_VIRTUAL) {
    InsertColumn(0, "A");
    InsertColumn(1, "B");
  }
  wxString OnGetItemText(long item, long column) const override { return Rows[(size_t)item].Texts[column]; }
  std::vector<PlainRow> Rows;
};

wxSlider *PlainSlider;
PlainList *PlainListView;
int PlainHandlerRef = LUA_NOREF;
lua_State *PlainL;

int BareGet(lua_State *L) {
  luaL_checkstring(L, 1);
  lua_pushnumber(L, PlainSlider->GetValue());
  return 1;
}

int BareSet(lua_State *L) {
  luaL_checkstring(L, 1);
  PlainSlider->SetValue((int)luaL_checknumber(L, 2));
  return 0;
}

int BareGetEntry(lua_State *L) {
  luaL_checkstring(L, 1);
  long row = (long)luaL_checknumber(L, 2);
  if (row < 0 || row >= PlainListView->GetItemCount()) return 0;
  for (int c = 0; c < 2; c++) lua_pushstring(L, PlainListView->OnGetItemText(row, c).utf8_str());
  return 2;
}

int BareInsert(lua_State *L) {
  luaL_checkstring(L, 1);
  PlainRow row{{wxString::FromUTF8(luaL_checkstring(L, 2)), wxString::FromUTF8(luaL_checkstring(L, 3))}};
  PlainListView->Rows.push_back(row);
  long count = (long)PlainListView->Rows.size();
  PlainListView->SetItemCount(count);
  PlainListView->RefreshItem(count - 1);
  lua_pushnumber(L, (double)(count - 1));
  return 1;
}

int BareClear(lua_State *L) {
  PlainListView->Rows.clear();
  PlainListView->SetItemCount(0);
  PlainListView->Refresh();
  (void)L;
  return 0;
}

// The plain program's slider handler: the same message table as ours.
void OnPlainSlider(wxCommandEvent &event) {
  lua_State *L = PlainL;
  lua_rawgeti(L, LUA_REGISTRYINDEX, PlainHandlerRef);
  lua_createtable(L, 0, 5);
  lua_pushliteral(L, "Velkara");
  lua_setfield(L, -2, "action");
  lua_pushliteral(L, "Slider");
  lua_setfield(L, -2, "class");
  lua_pushliteral(L, "Level");
  lua_setfield(L, -2, "attribute");
  lua_pushliteral(L, "s");
  lua_setfield(L, -2, "id");
  lua_pushnumber(L, event.GetInt());
  lua_setfield(L, -2, "triggervalue");
  if (lua_pcall(L, 1, 0, 0)) {
    fprintf(stderr, "plain handler: %s\n", lua_tostring(L, -1));
    exit(1);
  }
}

// ---------------------------------------------------------------- one round

std::string AppXml(int widgets) {
  // The slider, the list, the group and the window are four of the widgets.
  // The labels come first: a search that walked the records in order would
  // meet every label before the slider and the list.
  std::string labels;
  for (int i = 0; i < widgets - 4; i++) labels += "<label id=\"x" + std::to_string(i) + "\">x</label>";
  return "<application><window id=\"w\" open=\"false\"><vgroup>" + labels +
         "<slider id=\"s\" max=\"1000\"/>"
         "<listview id=\"l\"><column title=\"A\"/><column title=\"B\"/></listview>"
         "</vgroup></window></application>";
}

// Loops of the script side and of the bare side for each kind; %d is the
// number of calls. Each leaves its check value in the global "got".
const char *const kOurs[] = {
    "local n = %d local s = 0 local get = zoad.Get for i = 1, n do s = s + get('s', 'Level') end got = s",
    "local n = %d local set = zoad.Set for i = 1, n do set('s', 'Level', i %% 1000) end got = zoad.Get('s', 'Level')",
    "local n = %d local s = 0 local m = zoad.DoMethod for i = 1, n do local a, b = m('l', 'GetEntry', i %% 200) "
    "s = s + #a + #b end got = s",
    "local n = %d local m = zoad.DoMethod for i = 1, n do m('l', 'Insert', 'Bottom', 'row', 'value') end "
    "got = zoad.Get('l', 'Entries') zoad.DoMethod('l', 'Clear')",
};
const char *const kBare[] = {
    "local n = %d local s = 0 local get = bare_get for i = 1, n do s = s + get('s') end got = s",
    "local n = %d local set = bare_set for i = 1, n do set('s', i %% 1000) end got = bare_get('s')",
    "local n = %d local s = 0 local m = bare_getentry for i = 1, n do local a, b = m('l', i %% 200) "
    "s = s + #a + #b end got = s",
    "local n = %d local m = bare_insert for i = 1, n do m('l', 'row', 'value') end "
    "got = bare_count() bare_clear()",
};

double TimeLua(lua_State *L, const char *pattern, int calls, double *got) {
  char code[512];
  snprintf(code, sizeof(code), pattern, calls);
  // Each side starts with no garbage of the other's loop to collect.
  Run(L, "collectgarbage()");
  auto t0 = std::chrono::steady_clock::now();
  Run(L, code);
  auto t1 = std::chrono::steady_clock::now();
  *got = Number(L, "got");
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / calls;
}

// The notifications: the slider moves, its event reaches the handler.
double TimeNotify(cvhost::Host &host, lua_State *L, wxSlider *slider, bool plain, int calls, double *got) {
  if (!plain) Run(L, "zoad.Notify('s', 'Level', 1)");
  host.Dispatch(nullptr, CV_DISPATCH_POLL);
  Run(L, "hits = 0 hitsum = 0 collectgarbage()");
  std::chrono::steady_clock::duration took{}, clock{};
  for (int i = 0; i < calls; i++) {
    const int value = (i % 2) ? 700 : 300;
    slider->SetValue(value);
    // What reading the clock adds to each delivery's time, taken off below.
    auto c0 = std::chrono::steady_clock::now();
    clock += std::chrono::steady_clock::now() - c0;
    auto t0 = std::chrono::steady_clock::now();
    wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
    event.SetEventObject(slider);
    event.SetInt(value);
    slider->ProcessWindowEvent(event);
    if (!plain) host.Dispatch(nullptr, CV_DISPATCH_POLL);
    took += std::chrono::steady_clock::now() - t0;
  }
  if (!plain) Run(L, "zoad.Notify('s', 'Level', 0)");
  if (Number(L, "hits") != calls) Fail(plain ? "plain: a notification was lost" : "ours: a notification was lost");
  if (Number(L, "hitsum") != (double)(calls / 2) * 300 + (double)(calls - calls / 2) * 700)
    Fail(plain ? "plain: a wrong value" : "ours: a wrong value");
  *got = Number(L, "hitsum");
  return std::chrono::duration<double, std::nano>(took - clock).count() / calls;
}

struct Sample {
  double Ours, Bare;
};

void Round(cvhost::Host &host, lua_State *L, int widgets, int calls, std::map<int, std::vector<Sample>> *out,
           bool oursFirst) {
  lua_getglobal(L, "zoad");
  lua_getfield(L, -1, "CreateApp");
  lua_pushstring(L, AppXml(widgets).c_str());
  if (lua_pcall(L, 1, 0, 0)) {
    fprintf(stderr, "CreateApp: %s\n", lua_tostring(L, -1));
    exit(1);
  }
  lua_pop(L, 1);
  Run(L, "for i = 0, 199 do zoad.DoMethod('l', 'Insert', 'Bottom', 'row' .. i, 'v' .. i) end "
         "zoad.Set('s', 'Level', 37)");
  wxSlider *slider = dynamic_cast<wxSlider *>((wxObject *)FindObjectById("s")->BackendObject);
  if (!slider) Fail("no slider");
  Settle();

  // The same window as ours: the labels, the slider and the list in one
  // column of a panel.
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "bare");
  wxPanel *panel = new wxPanel(frame);
  wxBoxSizer *column = new wxBoxSizer(wxVERTICAL);
  for (int i = 0; i < widgets - 4; i++) column->Add(new wxStaticText(panel, wxID_ANY, "x"));
  PlainSlider = new wxSlider(panel, wxID_ANY, 37, 0, 1000);
  PlainSlider->Bind(wxEVT_SLIDER, OnPlainSlider);
  PlainListView = new PlainList(panel);
  column->Add(PlainSlider);
  column->Add(PlainListView);
  panel->SetSizer(column);
  for (int i = 0; i < kListRows; i++)
    PlainListView->Rows.push_back(PlainRow{{"row" + std::to_string(i), "v" + std::to_string(i)}});
  PlainListView->SetItemCount(kListRows);
  Settle();

  for (int k = 0; k < kKindCount; k++) {
    Sample s{0, 0};
    double gotOurs = 0, gotBare = 0;
    int n = k == 4 ? calls / 4 : calls;
    for (int side = 0; side < 2; side++) {
      bool ours = (side == 0) == oursFirst;
      double t;
      if (k == 4) t = TimeNotify(host, L, ours ? slider : PlainSlider, !ours, n, ours ? &gotOurs : &gotBare);
      else t = TimeLua(L, ours ? kOurs[k] : kBare[k], n, ours ? &gotOurs : &gotBare);
      (ours ? s.Ours : s.Bare) = t;
    }
    if (gotOurs != gotBare) {
      fprintf(stderr, "%s, %d widgets: ours gave %.0f, bare %.0f\n", kKinds[k], widgets, gotOurs, gotBare);
      exit(1);
    }
    (*out)[k].push_back(s);
  }
  frame->Destroy();
  Run(L, "zoad.FreeApp()");
  Settle();
}

void Print(const char *what, const Stats &s) { printf("    %-26s %9.3f / %9.3f / %9.3f\n", what, s.Min, s.Median, s.Max); }

}  // namespace

int main(int argc, char **argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  wxLog::EnableLogging(false);
  int rounds = argc > 1 ? atoi(argv[1]) : 9;
  int calls = argc > 2 ? atoi(argv[2]) : 20000;
  cvhost::Host host;
  host.pluginFromSelf = true;
  lua_State *L = host.Lua();
  PlainL = L;
  Run(L, "corvantis.require('velkara')");
  lua_register(L, "bare_get", BareGet);
  lua_register(L, "bare_set", BareSet);
  lua_register(L, "bare_getentry", BareGetEntry);
  lua_register(L, "bare_insert", BareInsert);
  lua_register(L, "bare_clear", BareClear);
  lua_register(L, "bare_count", [](lua_State *S) {
    lua_pushnumber(S, (double)PlainListView->Rows.size());
    return 1;
  });
  // One handler for both sides, as a script would write it.
  Run(L, "function on_level(m) hits = hits + 1 hitsum = hitsum + m.triggervalue end "
         "corvantis.handler('Velkara', on_level)");
  lua_getglobal(L, "on_level");
  PlainHandlerRef = luaL_ref(L, LUA_REGISTRYINDEX);

  // samples[size][kind]
  std::map<int, std::map<int, std::vector<Sample>>> samples;
  for (int r = 0; r < rounds; r++)
    for (int widgets : kSizes) Round(host, L, widgets, calls, &samples[widgets], r % 2 == 0);

  printf("per call times in ns and ratios, min / median / max of %d rounds, %d calls a loop (notifications: %d)\n",
         rounds, calls, calls / 4);
  for (int k = 0; k < kKindCount; k++) {
    printf("%s\n", kKinds[k]);
    for (int widgets : kSizes) {
      const std::vector<Sample> &v = samples[widgets][k], &base = samples[10][k];
      std::vector<double> ours, bare, share, growth;
      for (size_t i = 0; i < v.size(); i++) {
        ours.push_back(v[i].Ours);
        bare.push_back(v[i].Bare);
        share.push_back(v[i].Bare / v[i].Ours);
        growth.push_back(v[i].Ours / base[i].Ours);
      }
      printf("  %d widgets\n", widgets);
      Print("ours (ns)", Summary(ours));
      Print(k == 4 ? "plain bind + lua_pcall (ns)" : "bare C function (ns)", Summary(bare));
      Print(k == 4 ? "plain / ours" : "bare / ours", Summary(share));
      if (widgets != 10) Print("ours / ours at 10 widgets", Summary(growth));
    }
  }
  return 0;
}
