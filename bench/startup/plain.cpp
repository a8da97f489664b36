// The plain side of the start-up benchmark: a wxWidgets program that shows
// the window the benchmark's script shows (a button, a text entry, a slider
// and a list in a vertical box), and ends at the first turn of its event
// loop after the window is on screen, as the script does. It is built twice:
// linked with the core libraries only, and also with the web view and
// network libraries the toolkit used to link.
#include <stdio.h>
#include <wx/wx.h>

namespace {

class Frame : public wxFrame {
 public:
  Frame() : wxFrame(nullptr, wxID_ANY, "Start") {
    wxPanel *panel = new wxPanel(this);
    wxBoxSizer *box = new wxBoxSizer(wxVERTICAL);
    box->Add(new wxButton(panel, wxID_ANY, "Button"), 0, wxEXPAND);
    box->Add(new wxTextCtrl(panel, wxID_ANY, "text"), 0, wxEXPAND);
    box->Add(new wxSlider(panel, wxID_ANY, 3, 0, 9), 0, wxEXPAND);
    wxListBox *list = new wxListBox(panel, wxID_ANY);
    for (int i = 0; i < 20; i++) list->Append(wxString::Format("row %d", i));
    box->Add(list, 1, wxEXPAND);
    panel->SetSizer(box);
    Show();
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent &) {
      printf("shown %d\n", IsShown() ? 1 : 0);
      fflush(stdout);
      Destroy();
      wxTheApp->ExitMainLoop();
    });
    timer_.StartOnce(1);
  }

 private:
  wxTimer timer_;
};

class App : public wxApp {
 public:
  bool OnInit() override {
    new Frame;
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(App);
