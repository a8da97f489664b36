// A script that changes its application while it reads it:
//
// 1. Lookups after a change, in applications of 200, 2000 and 8000 widgets:
//      change+get  a Lua loop of zoad.CreateObject('<item id="t">x</item>') +
//                  zoad.FreeObject('t') + zoad.Get('s', 'Level')
//      get         a Lua loop of zoad.Get('s', 'Level') alone
//    against a plain program that keeps its objects in a presized
//    std::unordered_map by name and does the same visible work from Lua C
//    functions: makes a wxMenuItem and enters it, takes it out and deletes
//    it, finds the slider and reads it. Then the Get alone is timed from C,
//    call by call, once right after such a change and once after another
//    Get (the change itself is not timed).
// 2. A window that builds and drops a part of itself: a window of 200
//    labels in a group, and 1,000 cycles of zoad.CreateObject of a label
//    in it, Append to the group, Remove, FreeObject; against plain code
//    that makes a wxStaticText in the panel, adds it to the sizer, lays
//    out, detaches and destroys it. Prints what one CreateObject (one new
//    label) costs at the start and after the cycles, and the windows the
//    window holds.
//
// Every size is made anew in each round, the sides take turns in which
// goes first, and each side's result is checked after every loop. Prints
// min / median / max over the rounds.
//
// Run under an X server from a Release build. Optional arguments: rounds,
// calls per loop (part 1), cycles (part 2).
#include <lua.hpp>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menuitem.h>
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
#include <unordered_map>
#include <vector>

#include "cvhost.h"
#include "luahelpers.h"
#include "rounds.h"
#include "velkara/object.h"

namespace {

const int kSizes[] = {200, 2000, 8000};
const char *const kLoops[] = {"change+get", "get", "get after a change", "get after a get"};
enum { kLoopCount = 4, kLuaLoops = 2, kSamples = 51 };

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// ---------------------------------------------------------------- the plain side

// What the plain program names: its widgets and its menu items.
std::unordered_map<std::string, wxObject *> Names;
wxSlider *PlainSlider;

int BareCreate(lua_State *L) {
  const char *id = luaL_checkstring(L, 1);
  if (Names.count(id)) return luaL_error(L, "id %s used", id);
  Names.emplace(id, new wxMenuItem(nullptr, wxID_ANY, "x"));
  return 0;
}

int BareFree(lua_State *L) {
  auto it = Names.find(luaL_checkstring(L, 1));
  if (it == Names.end()) return luaL_error(L, "no such object");
  delete it->second;
  Names.erase(it);
  return 0;
}

int BareGet(lua_State *L) {
  auto it = Names.find(luaL_checkstring(L, 1));
  luaL_checkstring(L, 2);
  wxSlider *slider = it == Names.end() ? nullptr : dynamic_cast<wxSlider *>(it->second);
  if (!slider) return luaL_error(L, "no slider");
  lua_pushnumber(L, slider->GetValue());
  return 1;
}

// ---------------------------------------------------------------- part 1

std::string AppXml(int widgets) {
  // The labels come before the slider: a walk in order meets them first.
  std::string labels;
  for (int i = 0; i < widgets - 3; i++) labels += "<label id=\"x" + std::to_string(i) + "\">x</label>";
  return "<application><window id=\"w\" open=\"false\"><vgroup>" + labels +
         "<slider id=\"s\" max=\"1000\"/></vgroup></window></application>";
}

const char *const kOurs[] = {
    "local n = %d local c, f, g = zoad.CreateObject, zoad.FreeObject, zoad.Get local s = 0 "
    "for i = 1, n do c('<item id=\"t\">x</item>') f('t') s = s + g('s', 'Level') end got = s",
    "local n = %d local g = zoad.Get local s = 0 for i = 1, n do s = s + g('s', 'Level') end got = s",
};
const char *const kBare[] = {
    "local n = %d local c, f, g = bare_create, bare_free, bare_get local s = 0 "
    "for i = 1, n do c('t') f('t') s = s + g('s', 'Level') end got = s",
    "local n = %d local g = bare_get local s = 0 for i = 1, n do s = s + g('s', 'Level') end got = s",
};
// The chunks timed from C: a change, and one Get adding to "got".
const char *const kOurChange = "zoad.CreateObject('<item id=\"t\">x</item>') zoad.FreeObject('t')";
const char *const kOurGet = "got = got + zoad.Get('s', 'Level')";
const char *const kBareChange = "bare_create('t') bare_free('t')";
const char *const kBareGet = "got = got + bare_get('s', 'Level')";

double TimeLua(lua_State *L, const char *pattern, int calls, double *got) {
  char code[512];
  snprintf(code, sizeof(code), pattern, calls);
  auto t0 = std::chrono::steady_clock::now();
  Run(L, code);
  double t = Seconds(t0);
  *got = Number(L, "got");
  return t * 1e9 / calls;
}

struct Sample {
  double Ours, Bare;
};

int ChunkRef(lua_State *L, const char *code) {
  if (luaL_loadstring(L, code)) Fail(lua_tostring(L, -1));
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void Call(lua_State *L, int ref) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  if (lua_pcall(L, 0, 0, 0)) Fail(lua_tostring(L, -1));
}

// Gets timed one by one from C (ns each), each after a change or after
// another Get; got holds their sum.
double TimeGets(lua_State *L, const char *before, const char *get, int calls, double *got) {
  int first = ChunkRef(L, before), second = ChunkRef(L, get);
  Run(L, "got = 0");
  double total = 0;
  for (int i = 0; i < calls; i++) {
    Call(L, first);
    auto t0 = std::chrono::steady_clock::now();
    Call(L, second);
    total += Seconds(t0);
  }
  luaL_unref(L, LUA_REGISTRYINDEX, first);
  luaL_unref(L, LUA_REGISTRYINDEX, second);
  *got = Number(L, "got");
  return total * 1e9 / calls;
}

void LookupRound(lua_State *L, int widgets, int calls, std::map<int, std::vector<Sample>> *out, bool oursFirst) {
  lua_getglobal(L, "zoad");
  lua_getfield(L, -1, "CreateApp");
  lua_pushstring(L, AppXml(widgets).c_str());
  if (lua_pcall(L, 1, 0, 0)) {
    fprintf(stderr, "CreateApp: %s\n", lua_tostring(L, -1));
    exit(1);
  }
  lua_pop(L, 1);
  Run(L, "zoad.Set('s', 'Level', 37)");

  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "bare");
  wxPanel *panel = new wxPanel(frame);
  wxBoxSizer *sizer = new wxBoxSizer(wxVERTICAL);
  Names.clear();
  Names.reserve(2 * (size_t)widgets);
  Names.emplace("w", frame);
  for (int i = 0; i < widgets - 3; i++) {
    wxStaticText *label = new wxStaticText(panel, wxID_ANY, "x");
    sizer->Add(label);
    Names.emplace("x" + std::to_string(i), label);
  }
  PlainSlider = new wxSlider(panel, wxID_ANY, 37, 0, 1000);
  sizer->Add(PlainSlider);
  Names.emplace("s", PlainSlider);
  panel->SetSizer(sizer);
  Settle();

  for (int k = 0; k < kLoopCount; k++) {
    Sample s{0, 0};
    double gotOurs = 0, gotBare = 0;
    for (int side = 0; side < 2; side++) {
      bool ours = (side == 0) == oursFirst;
      double *got = ours ? &gotOurs : &gotBare;
      double t;
      if (k < kLuaLoops)
        t = TimeLua(L, ours ? kOurs[k] : kBare[k], calls, got);
      else if (k == 2)
        t = TimeGets(L, ours ? kOurChange : kBareChange, ours ? kOurGet : kBareGet, calls, got);
      else
        t = TimeGets(L, ours ? kOurGet : kBareGet, ours ? kOurGet : kBareGet, calls, got);
      (ours ? s.Ours : s.Bare) = t;
    }
    // The Gets after Gets add up both.
    if (k == 3) gotOurs /= 2, gotBare /= 2;
    if (gotOurs != gotBare || gotOurs != 37.0 * calls) {
      fprintf(stderr, "%s, %d widgets: ours gave %.0f, bare %.0f\n", kLoops[k], widgets, gotOurs, gotBare);
      exit(1);
    }
    (*out)[k].push_back(s);
  }
  // Both sides end with the item gone and every other name kept.
  Run(L, "got = zoad.HaveObject('t') + zoad.HaveObject('x0') + zoad.HaveObject('s')");
  if (Number(L, "got") != 2 || Names.count("t") || Names.size() != (size_t)widgets - 1)
    Fail("an item outlived its loop");
  frame->Destroy();
  Names.clear();
  Run(L, "zoad.FreeApp()");
  Settle();
}

// ---------------------------------------------------------------- part 2

// The windows below w, w's included.
size_t WindowsIn(wxWindow *w) {
  size_t n = 1;
  for (wxWindow *child : w->GetChildren()) n += WindowsIn(child);
  return n;
}

struct Churn {
  double StartUs, AfterUs;         // one new label, median of kSamples
  size_t WindowsStart, WindowsAfter;
};

struct PlainForm {
  wxFrame *Frame;
  wxPanel *Panel;
  wxBoxSizer *Sizer;
};

PlainForm MakePlainForm() {
  PlainForm f;
  f.Frame = new wxFrame(nullptr, wxID_ANY, "bare");
  f.Panel = new wxPanel(f.Frame);
  f.Sizer = new wxBoxSizer(wxVERTICAL);
  for (int i = 0; i < 200; i++) f.Sizer->Add(new wxStaticText(f.Panel, wxID_ANY, "x"));
  f.Panel->SetSizer(f.Sizer);
  f.Frame->Show();
  return f;
}

// One plain cycle: a label made (timed when made is given), added, laid
// out, detached, destroyed.
void PlainCycle(PlainForm &f, double *made) {
  auto t0 = std::chrono::steady_clock::now();
  wxStaticText *label = new wxStaticText(f.Panel, wxID_ANY, "x");
  label->Hide();
  if (made) *made = Seconds(t0) * 1e6;
  f.Sizer->Add(label);
  label->Show();
  f.Panel->Layout();
  f.Sizer->Detach(label);
  label->Destroy();
}

// One of ours: CreateObject timed when made is given, then the rest.
void OurCycle(lua_State *L, int create, int rest, double *made) {
  auto t0 = std::chrono::steady_clock::now();
  Call(L, create);
  if (made) *made = Seconds(t0) * 1e6;
  Call(L, rest);
}

double MedianOf(std::vector<double> v) { return Summary(std::move(v)).Median; }

void ChurnRound(lua_State *L, int cycles, Churn *ours, Churn *plain, bool oursFirst) {
  std::string labels;
  for (int i = 0; i < 200; i++) labels += "<label>x</label>";
  Run(L, "zoad.CreateApp([[<application><window id='w'><vgroup id='g'>" + labels +
             "</vgroup></window></application>]])");
  wxWindow *window = (wxWindow *)FindObjectById("w")->BackendObject;
  int create = ChunkRef(L, "zoad.CreateObject([[<label id='t'>x</label>]], 'w')");
  int rest = ChunkRef(L, "zoad.DoMethod('g', 'Append', 't') zoad.DoMethod('g', 'Remove', 't') "
                         "zoad.FreeObject('t')");
  PlainForm form = MakePlainForm();
  Settle();

  auto measure = [&](bool start) {
    for (int side = 0; side < 2; side++) {
      bool isOurs = (side == 0) == oursFirst;
      std::vector<double> t(kSamples);
      for (double &v : t) isOurs ? OurCycle(L, create, rest, &v) : PlainCycle(form, &v);
      Churn *c = isOurs ? ours : plain;
      size_t windows = WindowsIn(isOurs ? window : form.Frame);
      (start ? c->StartUs : c->AfterUs) = MedianOf(t);
      (start ? c->WindowsStart : c->WindowsAfter) = windows;
    }
  };
  measure(true);
  for (int i = 0; i < cycles; i++) {
    OurCycle(L, create, rest, nullptr);
    PlainCycle(form, nullptr);
    if (i % 50 == 0) Settle();
  }
  Settle();
  measure(false);
  Run(L, "got = zoad.HaveObject('t')");
  if (Number(L, "got") != 0) Fail("ours: the label outlived its cycle");
  luaL_unref(L, LUA_REGISTRYINDEX, create);
  luaL_unref(L, LUA_REGISTRYINDEX, rest);
  form.Frame->Destroy();
  Run(L, "zoad.FreeApp()");
  Settle();
}

void Print(const char *what, const Stats &s, const char *format = "%9.3f") {
  printf("    %-34s ", what);
  printf(format, s.Min);
  printf(" / ");
  printf(format, s.Median);
  printf(" / ");
  printf(format, s.Max);
  printf("\n");
}

}  // namespace

int main(int argc, char **argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  wxLog::EnableLogging(false);
  int rounds = argc > 1 ? atoi(argv[1]) : 5;
  int calls = argc > 2 ? atoi(argv[2]) : 2000;
  int cycles = argc > 3 ? atoi(argv[3]) : 1000;
  cvhost::Host host;
  host.pluginFromSelf = true;
  lua_State *L = host.Lua();
  Run(L, "corvantis.require('velkara')");
  lua_register(L, "bare_create", BareCreate);
  lua_register(L, "bare_free", BareFree);
  lua_register(L, "bare_get", BareGet);

  // 1. samples[size][loop]
  std::map<int, std::map<int, std::vector<Sample>>> samples;
  for (int r = 0; r < rounds; r++)
    for (int widgets : kSizes) LookupRound(L, widgets, calls, &samples[widgets], r % 2 == 0);

  printf("1. lookups after a change: per loop pass in us, min / median / max of %d rounds, %d passes a loop\n",
         rounds, calls);
  for (int widgets : kSizes) {
    printf("  %d widgets\n", widgets);
    const std::map<int, std::vector<Sample>> &v = samples[widgets], &base = samples[200];
    for (int k = 0; k < kLoopCount; k++) {
      std::vector<double> ours, bare, share, growth;
      for (size_t i = 0; i < v.at(k).size(); i++) {
        ours.push_back(v.at(k)[i].Ours / 1000);
        bare.push_back(v.at(k)[i].Bare / 1000);
        share.push_back(v.at(k)[i].Bare / v.at(k)[i].Ours);
        growth.push_back(v.at(k)[i].Ours / base.at(k)[i].Ours);
      }
      printf("   %s\n", kLoops[k]);
      Print("ours (us)", Summary(ours));
      Print("plain name map (us)", Summary(bare));
      Print("plain / ours", Summary(share));
      if (widgets != 200) Print("ours / ours at 200 widgets", Summary(growth));
    }
    std::vector<double> ratio, bareRatio;
    for (size_t i = 0; i < v.at(2).size(); i++) {
      ratio.push_back(v.at(2)[i].Ours / v.at(3)[i].Ours);
      bareRatio.push_back(v.at(2)[i].Bare / v.at(3)[i].Bare);
    }
    printf("   the Get timed alone\n");
    Print("ours after a change / after a get", Summary(ratio));
    Print("plain after a change / after a get", Summary(bareRatio));
  }

  // 2.
  std::vector<Churn> ours(rounds), plain(rounds);
  for (int r = 0; r < rounds; r++) ChurnRound(L, cycles, &ours[r], &plain[r], r % 2 == 0);
  printf("2. a 200-label window, %d cycles of make, append, remove, free: min / median / max of %d rounds\n",
         cycles, rounds);
  for (int side = 0; side < 2; side++) {
    std::vector<Churn> &v = side ? plain : ours;
    std::vector<double> start, after, ratio, wStart, wAfter;
    for (const Churn &c : v) {
      start.push_back(c.StartUs);
      after.push_back(c.AfterUs);
      ratio.push_back(c.AfterUs / c.StartUs);
      wStart.push_back((double)c.WindowsStart);
      wAfter.push_back((double)c.WindowsAfter);
    }
    printf("  %s\n", side ? "plain wx (new wxStaticText)" : "ours (zoad.CreateObject of a label)");
    Print("one new label at the start (us)", Summary(start));
    Print("one new label after the cycles (us)", Summary(after));
    Print("after / start", Summary(ratio));
    Print("windows in the window at the start", Summary(wStart), "%9.0f");
    Print("windows in the window after", Summary(wAfter), "%9.0f");
  }
  return 0;
}
