// Memory that a CreateApp/FreeApp round leaves behind: the demo definition
// (examples/demo.xml) made and freed by zoad.CreateApp and zoad.FreeApp,
// against the same window made and destroyed by plain wxWidgets code, in the
// same process. Two ways:
//   idle:  between rounds the GUI gets what an idle event loop would give it
//          (pending GTK events, idle passes), so only what never comes back
//          is counted;
//   busy:  rounds run from a repeating 20 ms timer inside a running event
//          loop that they keep busy, so that it never reaches idle time.
// After warm-up rounds on both sides, blocks of rounds are interleaved; each
// block's growth of the heap in use (malloc's count of allocated bytes) and
// of the resident set, divided by its rounds, is one sample. Prints
// min/median/max bytes per round for both sides.
//
// Run under an X server (xvfb-run) from a Release build.
#include <lua.hpp>
#include <malloc.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cvhost.h"

namespace {

const int kWarmUp = 30, kBlocks = 5, kRoundsPerBlock = 40;

long HeapInUse() {
  struct mallinfo2 m = mallinfo2();
  return (long)(m.uordblks + m.hblkhd);
}

long ResidentBytes() {
  long pages = 0, resident = 0;
  FILE *f = fopen("/proc/self/statm", "r");
  if (f) {
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

lua_State *L;
std::string DemoXml;

// What an idle event loop gives the GUI between rounds.
void Settle() {
  for (int i = 0; i < 2; i++) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

// ---------------------------------------------------------------- plain wx

wxMenuBar *PlainMenuBar() {
  wxMenuBar *bar = new wxMenuBar;
  wxMenu *project = new wxMenu;
  project->Append(wxID_ANY, "&New\tCtrl+N");
  project->Append(wxID_ANY, "&Open...\tCtrl+O");
  wxMenu *recent = new wxMenu;
  recent->Append(wxID_ANY, "notes.txt");
  recent->Append(wxID_ANY, "plan.xml");
  recent->Append(wxID_ANY, "budget.csv");
  project->AppendSubMenu(recent, "Open &recent");
  project->Append(wxID_ANY, "&Save\tCtrl+S");
  project->AppendSeparator();
  project->Append(wxID_ANY, "&Quit\tCtrl+Q");
  bar->Append(project, "&Project");
  wxMenu *view = new wxMenu;
  view->AppendCheckItem(wxID_ANY, "Show &details")->Check(true);
  view->AppendSeparator();
  view->AppendRadioItem(wxID_ANY, "&Small icons");
  view->AppendRadioItem(wxID_ANY, "&Medium icons")->Check(true);
  view->AppendRadioItem(wxID_ANY, "&Large icons");
  bar->Append(view, "&View");
  wxMenu *help = new wxMenu;
  help->Append(wxID_ANY, "&About Velkara demo\tF1");
  bar->Append(help, "&Help");
  return bar;
}

// The demo window in plain wxWidgets code.
wxFrame *PlainDemo() {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "Velkara demo");
  frame->SetMenuBar(PlainMenuBar());
  wxPanel *panel = new wxPanel(frame);
  wxBoxSizer *top = new wxBoxSizer(wxVERTICAL);

  wxBoxSizer *upper = new wxBoxSizer(wxHORIZONTAL);
  wxStaticBoxSizer *personal = new wxStaticBoxSizer(wxVERTICAL, panel, "Personal data");
  wxWindow *box = personal->GetStaticBox();
  wxFlexGridSizer *grid = new wxFlexGridSizer(2);
  grid->Add(new wxStaticText(box, wxID_ANY, "&Name:"), 0, wxALIGN_RIGHT | wxALL, 2);
  grid->Add(new wxTextCtrl(box, wxID_ANY, "Ada Lovelace", wxDefaultPosition, wxDefaultSize,
                           wxTE_PROCESS_ENTER), 1, wxEXPAND | wxALL, 2);
  grid->Add(new wxStaticText(box, wxID_ANY, "&E-mail:"), 0, wxALIGN_RIGHT | wxALL, 2);
  grid->Add(new wxTextCtrl(box, wxID_ANY, "ada@example.org", wxDefaultPosition, wxDefaultSize,
                           wxTE_PROCESS_ENTER), 1, wxEXPAND | wxALL, 2);
  grid->Add(new wxStaticText(box, wxID_ANY, "&Country:"), 0, wxALIGN_RIGHT | wxALL, 2);
  wxString countries[] = {"Denmark", "Finland", "Norway", "Sweden"};
  wxChoice *country = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, countries);
  country->SetSelection(2);
  grid->Add(country, 1, wxEXPAND | wxALL, 2);
  grid->AddGrowableCol(1);
  personal->Add(grid, 1, wxEXPAND);
  wxCheckBox *newsletter = new wxCheckBox(box, wxID_ANY, "Send me the &newsletter");
  newsletter->SetValue(true);
  personal->Add(newsletter, 0, wxALL, 2);
  personal->Add(new wxCheckBox(box, wxID_ANY, "Show my &profile to everyone"), 0, wxALL, 2);
  upper->Add(personal, 1, wxEXPAND | wxALL, 2);

  wxBoxSizer *right = new wxBoxSizer(wxVERTICAL);
  wxString themes[] = {"&Light", "&Dark", "&Follow the system"};
  wxRadioBox *theme = new wxRadioBox(panel, wxID_ANY, "Theme", wxDefaultPosition, wxDefaultSize, 3,
                                     themes, 1, wxRA_SPECIFY_COLS);
  theme->SetSelection(1);
  right->Add(theme, 0, wxEXPAND | wxALL, 2);
  wxBoxSizer *font = new wxBoxSizer(wxHORIZONTAL);
  font->Add(new wxStaticText(panel, wxID_ANY, "&Font:"), 0, wxALL, 2);
  wxString fonts[] = {"Sans 10", "Serif 11", "Monospace 10"};
  font->Add(new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, fonts), 1, wxALL, 2);
  right->Add(font, 0, wxEXPAND);
  upper->Add(right, 1, wxEXPAND | wxALL, 2);
  top->Add(upper, 0, wxEXPAND);

  wxNotebook *book = new wxNotebook(panel, wxID_ANY);
  wxPanel *sound = new wxPanel(book);
  wxBoxSizer *soundSizer = new wxBoxSizer(wxVERTICAL);
  wxFlexGridSizer *levels = new wxFlexGridSizer(2);
  levels->Add(new wxStaticText(sound, wxID_ANY, "Volume:"), 0, wxALIGN_RIGHT | wxALL, 2);
  levels->Add(new wxSlider(sound, wxID_ANY, 65, 0, 100), 1, wxEXPAND | wxALL, 2);
  levels->Add(new wxStaticText(sound, wxID_ANY, "Output:"), 0, wxALIGN_RIGHT | wxALL, 2);
  wxGauge *meter = new wxGauge(sound, wxID_ANY, 100);
  meter->SetValue(65);
  levels->Add(meter, 1, wxEXPAND | wxALL, 2);
  levels->AddGrowableCol(1);
  soundSizer->Add(levels, 0, wxEXPAND);
  wxBoxSizer *checks = new wxBoxSizer(wxHORIZONTAL);
  checks->Add(new wxCheckBox(sound, wxID_ANY, "&Mute"), 0, wxALL, 2);
  wxCheckBox *boost = new wxCheckBox(sound, wxID_ANY, "&Boost quiet passages");
  boost->SetValue(true);
  checks->Add(boost, 0, wxALL, 2);
  soundSizer->Add(checks, 0, wxEXPAND);
  sound->SetSizer(soundSizer);
  book->AddPage(sound, "Sound");
  wxPanel *notes = new wxPanel(book);
  wxBoxSizer *notesSizer = new wxBoxSizer(wxVERTICAL);
  notesSizer->Add(new wxTextCtrl(notes, wxID_ANY, "Meeting on Thursday"), 0, wxEXPAND | wxALL, 2);
  notesSizer->Add(new wxTextCtrl(notes, wxID_ANY, "Room 4, second floor"), 0, wxEXPAND | wxALL, 2);
  notes->SetSizer(notesSizer);
  book->AddPage(notes, "Notes");
  wxPanel *about = new wxPanel(book);
  wxBoxSizer *aboutSizer = new wxBoxSizer(wxVERTICAL);
  aboutSizer->Add(new wxStaticText(about, wxID_ANY, "Velkara builds real windows from XML definitions."),
                  0, wxALL, 2);
  about->SetSizer(aboutSizer);
  book->AddPage(about, "About");
  top->Add(book, 1, wxEXPAND | wxALL, 2);

  wxBoxSizer *buttons = new wxBoxSizer(wxHORIZONTAL);
  for (const char *label : {"&Apply", "&Reset", "&Quit"})
    buttons->Add(new wxButton(panel, wxID_ANY, label), 1, wxALL, 2);
  top->Add(buttons, 0, wxEXPAND);
  panel->SetSizer(top);
  frame->SetSizerAndFit(new wxBoxSizer(wxVERTICAL));
  frame->GetSizer()->Add(panel, 1, wxEXPAND);
  frame->Fit();
  frame->Show();
  return frame;
}

// ---------------------------------------------------------------- rounds

struct Side {
  const char *Name;
  bool (*Round)(bool settle);
  std::vector<double> Heap, Resident;
};

// One round of ours: CreateApp, then FreeApp. Each side checks that its
// round made one window and, once settled, left none.
bool OurRound(bool settle) {
  size_t before = wxTopLevelWindows.GetCount();
  lua_getglobal(L, "zoad");
  lua_getfield(L, -1, "CreateApp");
  lua_pushlstring(L, DemoXml.data(), DemoXml.size());
  if (lua_pcall(L, 1, 0, 0)) {
    fprintf(stderr, "CreateApp: %s\n", lua_tostring(L, -1));
    return false;
  }
  lua_pop(L, 1);
  bool made = wxTopLevelWindows.GetCount() == before + 1;
  if (luaL_dostring(L, "zoad.FreeApp()")) {
    fprintf(stderr, "FreeApp: %s\n", lua_tostring(L, -1));
    return false;
  }
  if (settle) Settle();
  return made && (!settle || wxTopLevelWindows.GetCount() == 0);
}

bool PlainRound(bool settle) {
  size_t before = wxTopLevelWindows.GetCount();
  wxFrame *frame = PlainDemo();
  bool made = wxTopLevelWindows.GetCount() == before + 1 && frame->GetChildren().GetCount() == 1;
  frame->Destroy();
  if (settle) Settle();
  return made && (!settle || wxTopLevelWindows.GetCount() == 0);
}

// Rounds from a repeating timer until the count is done.
class BusyRounds : public wxTimer {
 public:
  BusyRounds(Side &side, int rounds, wxEventLoopBase &loop) : side_(side), left_(rounds), loop_(loop) {}
  void Notify() override {
    if (!side_.Round(false)) Ok = false;
    if (--left_ <= 0 || !Ok) {
      Stop();
      loop_.Exit();
    }
  }
  bool Ok = true;

 private:
  Side &side_;
  int left_;
  wxEventLoopBase &loop_;
};

// One block of rounds; busy runs them in an event loop of their own. The
// growth is taken when the block ends (for busy: while the loop would still
// be running), then the GUI settles for the next block.
bool RunBlock(Side &side, int rounds, bool busy, bool record) {
  Settle();
  // The script's garbage (the definition text pushed every round) is not
  // what a round leaves behind: both ends of a block are measured collected.
  lua_gc(L, LUA_GCCOLLECT, 0);
  long heap = HeapInUse(), resident = ResidentBytes();
  bool ok = true;
  if (busy) {
    wxGUIEventLoop loop;
    BusyRounds timer(side, rounds, loop);
    timer.Start(20);
    loop.Run();
    ok = timer.Ok;
  } else {
    for (int i = 0; i < rounds && ok; i++) ok = side.Round(true);
  }
  if (!ok) {
    fprintf(stderr, "%s: a round did not make and free one window\n", side.Name);
    return false;
  }
  // A busy loop is measured as it stands: what it has not freed yet is
  // what it keeps while it runs on.
  if (!busy) Settle();
  lua_gc(L, LUA_GCCOLLECT, 0);
  if (record) {
    side.Heap.push_back((double)(HeapInUse() - heap) / rounds);
    side.Resident.push_back((double)(ResidentBytes() - resident) / rounds);
  }
  Settle();
  return true;
}

void Print(const char *what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  printf("  %-9s min %9.0f  median %9.0f  max %9.0f\n", what, v.front(), v[v.size() / 2], v.back());
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  wxLog::EnableLogging(false);
  cvhost::Host host;
  host.pluginFromSelf = true;
  L = host.Lua();
  if (luaL_dostring(L, "corvantis.require('velkara')")) {
    fprintf(stderr, "%s\n", lua_tostring(L, -1));
    return 1;
  }
  wxString text;
  wxFFile demo(VELKARA_DEMO_XML, "r");
  if (!demo.IsOpened() || !demo.ReadAll(&text, wxConvUTF8)) {
    fprintf(stderr, "cannot read %s\n", VELKARA_DEMO_XML);
    return 1;
  }
  DemoXml = text.utf8_str().data();

  for (bool busy : {false, true}) {
    Side ours{"ours", OurRound, {}, {}}, plain{"plain wx", PlainRound, {}, {}};
    if (!RunBlock(ours, kWarmUp, busy, false) || !RunBlock(plain, kWarmUp, busy, false)) return 1;
    for (int b = 0; b < kBlocks; b++)
      if (!RunBlock(ours, kRoundsPerBlock, busy, true) || !RunBlock(plain, kRoundsPerBlock, busy, true))
        return 1;
    printf("%s: examples/demo.xml, %d blocks of %d rounds after %d warm-up rounds; bytes per round\n",
           busy ? "busy event loop (20 ms timer)" : "idle between rounds", kBlocks, kRoundsPerBlock, kWarmUp);
    for (Side *side : {&ours, &plain}) {
      printf("%s\n", side->Name);
      Print("heap", side->Heap);
      Print("resident", side->Resident);
    }
    printf("heap growth ours - plain wx: %.0f bytes per round\n\n", Median(ours.Heap) - Median(plain.Heap));
  }
  return 0;
}
