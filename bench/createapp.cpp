// Creation speed of a whole GUI: one generated definition of about 2000
// widgets in nested groups, built three ways in the same run:
//   ours: zoad.CreateApp on the XML definition (parse and realisation),
//   XRC:  the same GUI from an equivalent XRC file with wxXmlResource
//         (loading the file and creating the frame),
//   hand: hand-written wxWidgets code with wx's own box sizers.
// Prints the median times and the ratios ours / XRC and ours / hand.
//
// Run under an X server (xvfb-run) from a Release build.
#include <lua.hpp>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cvhost.h"

namespace {

// 20 columns of 10 rows of 10 widgets: 2000 widgets, 221 groups.
const int kColumns = 20, kRows = 10, kPerRow = 10;
// With five rounds, Median picks index 2 of the sorted times, which is the middle of the five.
const int kRounds = 5;

// The widget at a position: a button, a label, a check box or a text entry.
int KindAt(int c, int r, int k) { return (c + r + k) % 4; }

// Each position gets its own text, for example (3, 7, 2) gives "W3_7_2". All three builds use the
// same labels, so every one of them creates the same strings.
std::string Label(int c, int r, int k) {
  return "W" + std::to_string(c) + "_" + std::to_string(r) + "_" + std::to_string(k);
}

// Produces one outer hgroup holding a vgroup per column, and each vgroup holds an hgroup per row.
// The window's open attribute is "false".
std::string OurXml() {
  std::string x = "<application><window id=\"main\" title=\"Bench\" open=\"false\"><hgroup>";
  for (int c = 0; c < kColumns; c++) {
    x += "<vgroup>";
    for (int r = 0; r < kRows; r++) {
      x += "<hgroup>";
      for (int k = 0; k < kPerRow; k++) {
        std::string l = Label(c, r, k);
        // The kind rotates with the sum of the indices, so every row of ten mixes all four kinds.
        // For example, c=1, r=2, k=0 gives 3, which makes a textentry.
        switch (KindAt(c, r, k)) {
          case 0: x += "<button>" + l + "</button>"; break;
          case 1: x += "<label>" + l + "</label>"; break;
          case 2: x += "<checkbox>" + l + "</checkbox>"; break;
          default: x += "<textentry>" + l + "</textentry>"; break;
        }
      }
      x += "</hgroup>";
    }
    x += "</vgroup>";
  }
  return x + "</hgroup></window></application>";
}

// Gives proportion 1, wxEXPAND|wxALL and border 2, the same arguments HandWritten passes to Add.
// This makes the XRC and hand-written trees match item for item.
std::string XrcItem(const std::string &object) {
  return "<object class=\"sizeritem\"><option>1</option><flag>wxEXPAND|wxALL</flag><border>2</border>" +
         object + "</object>";
}

std::string XrcFile() {
  std::string x =
      "<?xml version=\"1.0\"?><resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">"
      "<object class=\"wxFrame\" name=\"main\"><title>Bench</title>"
      "<object class=\"wxPanel\"><object class=\"wxBoxSizer\"><orient>wxHORIZONTAL</orient>";
  for (int c = 0; c < kColumns; c++) {
    // A column sizer is completed with its closing tag before XrcItem wraps it. The sizeritem has
    // to enclose the whole sizer object.
    std::string column = "<object class=\"wxBoxSizer\"><orient>wxVERTICAL</orient>";
    for (int r = 0; r < kRows; r++) {
      std::string row = "<object class=\"wxBoxSizer\"><orient>wxHORIZONTAL</orient>";
      for (int k = 0; k < kPerRow; k++) {
        std::string l = Label(c, r, k);
        switch (KindAt(c, r, k)) {
          case 0: row += XrcItem("<object class=\"wxButton\"><label>" + l + "</label></object>"); break;
          case 1: row += XrcItem("<object class=\"wxStaticText\"><label>" + l + "</label></object>"); break;
          case 2: row += XrcItem("<object class=\"wxCheckBox\"><label>" + l + "</label></object>"); break;
          // A wxTextCtrl gets its text from value rather than label.
          default: row += XrcItem("<object class=\"wxTextCtrl\"><value>" + l + "</value></object>"); break;
        }
      }
      column += XrcItem(row + "</object>");
    }
    x += XrcItem(column + "</object>");
  }
  // Closes, from the inside out, the horizontal sizer, the panel, the frame and the resource.
  return x + "</object></object></object></resource>";
}

// All widgets are children of the panel, and the sizers only arrange them. The outer sizer around
// the panel lets SetSizerAndFit size the frame to the panel's best size, and that is part of the
// timed work.
wxFrame *HandWritten() {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "Bench");
  wxPanel *panel = new wxPanel(frame);
  wxBoxSizer *top = new wxBoxSizer(wxHORIZONTAL);
  for (int c = 0; c < kColumns; c++) {
    wxBoxSizer *column = new wxBoxSizer(wxVERTICAL);
    for (int r = 0; r < kRows; r++) {
      wxBoxSizer *row = new wxBoxSizer(wxHORIZONTAL);
      for (int k = 0; k < kPerRow; k++) {
        wxString l = Label(c, r, k);
        wxWindow *w;
        switch (KindAt(c, r, k)) {
          case 0: w = new wxButton(panel, wxID_ANY, l); break;
          case 1: w = new wxStaticText(panel, wxID_ANY, l); break;
          case 2: w = new wxCheckBox(panel, wxID_ANY, l); break;
          default: w = new wxTextCtrl(panel, wxID_ANY, l); break;
        }
        row->Add(w, 1, wxEXPAND | wxALL, 2);
      }
      column->Add(row, 1, wxEXPAND | wxALL, 2);
    }
    top->Add(column, 1, wxEXPAND | wxALL, 2);
  }
  panel->SetSizer(top);
  wxBoxSizer *outer = new wxBoxSizer(wxVERTICAL);
  outer->Add(panel, 1, wxEXPAND);
  frame->SetSizerAndFit(outer);
  return frame;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The vector is taken by copy, so the caller's samples stay in round order.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Lets wx delete the windows destroyed since the last call.
void Settle() {
  // If this were left out, frames destroyed in one measurement would still exist during the next
  // one.
  if (wxTheApp) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

}  // namespace

int main() {
  wxLog::EnableLogging(false);
  cvhost::Host host;
  host.pluginFromSelf = true;
  lua_State *L = host.Lua();
  // On failure the error message is left on top of the Lua stack.
  if (luaL_dostring(L, "corvantis.require('velkara')")) {
    fprintf(stderr, "%s\n", lua_tostring(L, -1));
    return 1;
  }
  std::string xml = OurXml();
  // The XRC text is written to the file once, outside the timing, so the rounds time only loading
  // and creating.
  wxString xrcPath = wxFileName::CreateTempFileName("velkara-bench");
  {
    // The file is closed when this block ends, so its contents are complete before the first Load.
    wxFFile f(xrcPath, "w");
    f.Write(XrcFile());
  }
  // LoadFrame needs the handlers for wxFrame, wxPanel, the sizers and the controls registered.
  wxXmlResource::Get()->InitAllHandlers();

  std::vector<double> ours, xrc, hand;
  for (int round = 0; round < kRounds; round++) {
    // ours
    lua_getglobal(L, "zoad");
    lua_getfield(L, -1, "CreateApp");
    // The stack now holds the zoad table, CreateApp and the definition. Pushing the string happens
    // before t0, so its copy is not timed.
    lua_pushlstring(L, xml.data(), xml.size());
    auto t0 = std::chrono::steady_clock::now();
    // The call removes the function and its argument. The zoad table stays on the stack and is
    // popped below.
    int rc = lua_pcall(L, 1, 0, 0);
    auto t1 = std::chrono::steady_clock::now();
    if (rc) {
      fprintf(stderr, "CreateApp: %s\n", lua_tostring(L, -1));
      return 1;
    }
    lua_pop(L, 1);
    ours.push_back(Seconds(t0, t1));
    // Freeing happens outside the timed span, and its result is not checked.
    luaL_dostring(L, "zoad.FreeApp()");
    Settle();

    // XRC
    t0 = std::chrono::steady_clock::now();
    // The file is parsed inside the timed span. Because the file is unloaded after each round,
    // every round loads it again.
    wxXmlResource::Get()->Load(xrcPath);
    wxFrame *frame = wxXmlResource::Get()->LoadFrame(nullptr, "main");
    // Sized to its content as the other two are.
    if (frame && !frame->GetChildren().IsEmpty())
      frame->SetClientSize(frame->GetChildren().GetFirst()->GetData()->GetBestSize());
    // t1 is taken after the sizing, so XRC pays for fitting as the other two builds do.
    t1 = std::chrono::steady_clock::now();
    if (!frame) {
      fprintf(stderr, "XRC: no frame\n");
      return 1;
    }
    xrc.push_back(Seconds(t0, t1));
    wxXmlResource::Get()->Unload(xrcPath);
    frame->Destroy();
    Settle();

    // hand-written
    t0 = std::chrono::steady_clock::now();
    frame = HandWritten();
    t1 = std::chrono::steady_clock::now();
    hand.push_back(Seconds(t0, t1));
    frame->Destroy();
    Settle();
  }
  wxRemoveFile(xrcPath);

  // Each value is the median time in seconds, across rounds, for one side.
  double o = Median(ours), x = Median(xrc), h = Median(hand);
  printf("%d widgets in %d groups, median of %d rounds\n", kColumns * kRows * kPerRow,
         1 + kColumns + kColumns * kRows, kRounds);
  printf("CreateApp     %8.1f ms\n", o * 1000);
  printf("XRC           %8.1f ms\n", x * 1000);
  printf("hand-written  %8.1f ms\n", h * 1000);
  // A ratio above 1 means CreateApp was slower. For example, 30 ms against 20 ms prints 1.50.
  printf("ours / XRC           %.2f\n", o / x);
  printf("ours / hand-written  %.2f\n", o / h);
  return 0;
}
