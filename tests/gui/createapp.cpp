// CreateApp in process through the stand-in host, with the realised widgets
// inspected: parent order, Open, the base name, splitter wrapping, weights,
// equal button sizes, radio runs of menu items, shortcuts, and the button
// and close notifications that reach the script's handler.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string.h>
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/bookctrl.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/splitter.h>
#include <wx/weakref.h>

#include "../../backend/wxbackend.h"
#include "../../backend/wxsizer.h"
#include "scripttest.h"
#include "velkara/object.h"
#include "velkara/realise.h"
#include "velkara/tables.h"

namespace {

class CreateApp : public ScriptTest {};

std::string Win(const std::string &attrs, const std::string &inner) {
  return "<window " + attrs + "><vgroup>" + inner + "</vgroup></window>";
}
std::string App(const std::string &body) { return "<application>" + body + "</application>"; }

// A label whose converted copy cannot be allocated is shown as the script
// gave it: the object is made all the same. Each allocation of the call
// fails in turn; the runs where the label conversion's fails must succeed
// and show the plain text.
TEST_F(CreateApp, ALabelThatCannotBeConvertedIsShownAsItIs) {
  const std::string menubar = "<menubar id='mb'><menu title='M'><item>i</item></menu></menubar>";
  struct Case {
    const char *Name;
    std::string Xml;   // the application
    std::string Call;  // the call whose allocations fail; "" for CreateApp itself
    std::function<wxString()> Label;
    const char *Plain;  // what Label reads when the label was not converted
  };
  auto label = [](const char *id) {
    return [id] {
      wxWindow *w = Widget<wxWindow>(id);
      return w ? w->GetLabel() : wxString("?");
    };
  };
  auto menuLabel = [](size_t position) {
    return [position] {
      wxFrame *frame = Widget<wxFrame>("w");
      wxMenuBar *bar = frame ? frame->GetMenuBar() : nullptr;
      return bar && position < bar->GetMenuCount() ? bar->GetMenuLabel(position) : wxString("?");
    };
  };
  const std::string added = "zoad.CreateObject([[<menu id='m2' title='_A&amp;x'><item>j</item></menu>]])\n";
  const Case cases[] = {
      {"button", App(Win("id='w'", "<button id='o'>_A&amp;x</button>")), "", label("o"), "_A&x"},
      {"label", App(Win("id='w'", "<label id='o'>_A&amp;x</label>")), "", label("o"), "_A&x"},
      {"check box", App(Win("id='w'", "<checkbox id='o'>_A&amp;x</checkbox>")), "", label("o"), "_A&x"},
      {"text", App(Win("id='w'", "<text id='o'>_A&amp;x</text>")), "",
       [] {
         wxWindow *w = Widget<wxWindow>("o");
         wxTextCtrl *t = dynamic_cast<wxTextCtrl *>(w);
         return t ? t->GetValue() : w ? w->GetLabel() : wxString("?");
       },
       "_A&x"},
      {"radio", App(Win("id='w'", "<radio id='o'><item>_A&amp;x</item></radio>")), "",
       [] {
         wxRadioBox *r = Widget<wxRadioBox>("o");
         return r ? r->GetString(0) : wxString("?");
       },
       // GTK drops the '&' of a radio label that has no mnemonic mark.
       "_Ax"},
      {"tool-bar button", App(Win("id='w'", "<toolbar id='o'><button icon='1'>_A&amp;x</button></toolbar><button>b</button>")),
       "",
       [] {
         wxToolBar *bar = Widget<wxToolBar>("o");
         const wxToolBarToolBase *tool = bar ? bar->GetToolByPos(0) : nullptr;
         return tool ? tool->GetLabel() : wxString("?");
       },
       "_A&x"},
      {"menu appended", App(menubar + Win("id='w' menubar='mb'", "<button>b</button>")),
       added + "zoad.DoMethod('mb', 'Append', 'm2')", menuLabel(1), "_A&x"},
      {"menu prepended", App(menubar + Win("id='w' menubar='mb'", "<button>b</button>")),
       added + "zoad.DoMethod('mb', 'Prepend', 'm2')", menuLabel(0), "_A&x"},
  };
  Run("corvantis.brush(1, 4, 4, 0xFF123456)");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    std::string call = c.Call.empty() ? "zoad.CreateApp([[" + c.Xml + "]])" : c.Call;
    int conversions = 0;
    bool plain = false;
    for (long n = 1;; n++) {
      if (!c.Call.empty()) Create(c.Xml);
      long before = host->Allocations().made;
      host->FailAllocation(n, false);
      lua_State *L = host->Lua();
      bool ok = luaL_dostring(L, call.c_str()) == 0;
      host->FailAllocation(0, false);
      std::string error = ok ? "" : lua_tostring(L, -1);
      lua_settop(L, 0);
      bool failedOne = host->Allocations().failedAt > before;
      std::string shown = ok ? c.Label().ToStdString() : "";
      if (!failedOne) {
        // Every allocation of the call has failed once; this run is clean.
        EXPECT_TRUE(ok) << error;
        EXPECT_NE(shown, c.Plain) << "the clean run converts the label";
        Run("zoad.FreeApp()");
        break;
      }
      // Other labels (menu items, the window's button) are converted in
      // the same call: one of the conversions' failures shows this one.
      if (strcmp(host->Allocations().failedLabel, "labelconv") == 0) {
        conversions++;
        EXPECT_TRUE(ok) << "allocation " << n << ": " << error;
        if (shown == c.Plain) plain = true;
      }
      Run("zoad.FreeApp()");
    }
    EXPECT_TRUE(plain) << "no run showed the plain label";
    EXPECT_GT(conversions, 0) << "the label was never converted";
  }
}

TEST_F(CreateApp, AWindowIsRealisedAfterTheParentItNamesWhateverTheOrder) {
  // b names a, which names c and comes later in the list.
  Create(App(Win("id=\"b\" parent=\"a\"", "<button>B</button>") +
             Win("id=\"a\" parent=\"c\"", "<button>A</button>") + Win("id=\"c\"", "<button>C</button>")));
  wxWindow *a = Widget<wxWindow>("a"), *b = Widget<wxWindow>("b"), *c = Widget<wxWindow>("c");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(b->GetParent(), a);
  EXPECT_EQ(a->GetParent(), c);
  EXPECT_EQ(c->GetParent(), nullptr);
}

TEST_F(CreateApp, OpenShowsAWindowByDefaultAndActivateFalseStillOpensIt) {
  struct Case {
    const char *attrs;
    bool shown;
  } cases[] = {
      {"id=\"w1\" open=\"true\"", true},
      {"id=\"w2\" open=\"true\" activate=\"false\"", true},
      {"id=\"w3\" open=\"false\"", false},
      // Open is always passed, with 1 when the XML does not give it.
      {"id=\"w4\"", true},
  };
  std::string body;
  for (const Case &c : cases) body += Win(c.attrs, "<button>x</button>");
  Create(App(body));
  const char *ids[] = {"w1", "w2", "w3", "w4"};
  for (int i = 0; i < 4; i++) {
    wxFrame *frame = Widget<wxFrame>(ids[i]);
    ASSERT_NE(frame, nullptr) << ids[i];
    EXPECT_EQ(frame->IsShown(), cases[i].shown) << cases[i].attrs;
  }
}

TEST_F(CreateApp, TheBaseNameKeepsTheLettersAndDigitsOfTheHostTitle) {
  std::string longTitle(300, 'a');
  struct Case {
    std::string title, base;
  } cases[] = {
      {"My App 2.0!", "MyApp20"},
      {"!?.,;", "VELKARA"},
      {"", "VELKARA"},
      {"x", "x"},
      // Bounded by its buffer whatever the host says.
      {longTitle + "!", std::string(APP_BASE_NAME_SIZE - 1, 'a')},
  };
  for (const Case &c : cases) {
    Run("corvantis.appinfo{title = '" + c.title + "'}");
    Create(App(Win("", "<button>x</button>")));
    EXPECT_EQ(std::string(ApplicationBaseName()), c.base) << c.title;
  }
  Run("corvantis.appinfo{}");
}

TEST_F(CreateApp, ASplitterWrapsAChildThatIsNoGroupInAVGroup) {
  Create(App(Win("id=\"w\"", "<hsplitter id=\"sp\"><button id=\"left\">L</button>"
                             "<vgroup><button>R</button></vgroup></hsplitter>")));
  ZoadObject *sp = Object("sp");
  ASSERT_NE(sp, nullptr);
  ASSERT_NE(sp->FirstChild, nullptr);
  EXPECT_EQ(sp->FirstChild->ClassIndex, ClassVGroup);
  EXPECT_EQ(sp->FirstChild->FirstChild, Object("left"));
  EXPECT_EQ(sp->FirstChild->Parent, sp);
  wxSplitterWindow *splitter = Widget<wxSplitterWindow>("sp");
  ASSERT_NE(splitter, nullptr);
  EXPECT_TRUE(splitter->IsSplit());
  // The button sits on the wrapping group's pane.
  wxButton *left = Widget<wxButton>("left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->GetParent(), splitter->GetWindow1());
}

TEST_F(CreateApp, OneWeightGivesEveryChildAWeightDownTheTree) {
  Create(App(Win("", "<hgroup><button id=\"a\">A</button><button id=\"b\" weight=\"30\">B</button>"
                     "<vgroup id=\"g\"><button id=\"c\">C</button></vgroup></hgroup>"
                     "<hgroup><button id=\"free\">F</button></hgroup>")));
  EXPECT_EQ(GetTagValue(TAG_Weight, Object("a")->CreationTags, -1), 100);
  EXPECT_EQ(GetTagValue(TAG_Weight, Object("b")->CreationTags, -1), 30);
  EXPECT_EQ(GetTagValue(TAG_Weight, Object("g")->CreationTags, -1), 100);
  EXPECT_EQ(GetTagValue(TAG_Weight, Object("c")->CreationTags, -1), 100);
  EXPECT_EQ(FindTag(TAG_Weight, Object("free")->CreationTags), nullptr);
}

TEST_F(CreateApp, ARowOfButtonsGetsOneSizeUnlessOneIsSized) {
  Create(App(Win("open=\"true\"",
                 "<hgroup><button id=\"s1\">A</button><button id=\"s2\">A much longer label</button></hgroup>"
                 "<hgroup><button id=\"f1\">A</button><button id=\"f2\" weight=\"50\">A much longer label</button></hgroup>"
                 "<hgroup><button id=\"x1\" fixwidth=\"true\">A</button><button id=\"x2\">A much longer label</button></hgroup>")));
  wxSize s1 = Widget<wxButton>("s1")->GetMinSize(), s2 = Widget<wxButton>("s2")->GetMinSize();
  EXPECT_EQ(Widget<wxButton>("s1")->GetSize().x, Widget<wxButton>("s2")->GetSize().x)
      << s1.x << " " << s2.x;
  EXPECT_LT(Widget<wxButton>("x1")->GetSize().x, Widget<wxButton>("x2")->GetSize().x);
  // Only the first row's sizer gives its members one size.
  struct Case {
    const char *id;
    bool sameSize;
  } cases[] = {{"s1", true}, {"f1", false}, {"x1", false}};
  for (const Case &c : cases) {
    wxMyBoxSizer *row = dynamic_cast<wxMyBoxSizer *>(Widget<wxButton>(c.id)->GetContainingSizer());
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_EQ(row->IsSameSize(), c.sameSize) << c.id;
  }
}

TEST_F(CreateApp, RadioRunsOfMenuItemsExcludeEachOtherAndOneIsChecked) {
  Create(App("<menubar id=\"mb\"><menu title=\"M\">"
             "<item id=\"i0\">N</item>"
             "<item id=\"i1\" type=\"radio\">R1</item><item id=\"i2\" type=\"radio\">R2</item>"
             "<item id=\"i3\" type=\"radio\">R3</item>"
             "<item id=\"i4\">N</item><item id=\"i5\" type=\"radio\">R5</item>"
             "<item id=\"s1\" shortcut=\"Q\">One</item><item id=\"s2\" shortcut=\"Ctrl+Q\">Two</item>"
             "</menu></menubar>" +
             Win("menubar=\"mb\"", "<button>x</button>")));
  struct Case {
    const char *id;
    intptr_t mask;
    bool checked;
  } cases[] = {{"i1", 0b1100, true}, {"i2", 0b1010, false}, {"i3", 0b0110, false}, {"i5", 0, true}};
  for (const Case &c : cases) {
    EXPECT_EQ(GetTagValue(TAG_MenuitemExclude, Object(c.id)->CreationTags, -1), c.mask) << c.id;
    wxMenuItem *item = Widget<wxMenuItem>(c.id);
    ASSERT_NE(item, nullptr) << c.id;
    EXPECT_EQ(item->IsChecked(), c.checked) << c.id;
  }
  // A normal item takes no mask; its pair is ignored.
  EXPECT_EQ(FindTag(TAG_MenuitemExclude, Object("i0")->CreationTags), nullptr);
  // A one-character shortcut is dropped, a longer one is kept.
  EXPECT_FALSE(Widget<wxMenuItem>("s1")->GetItemLabel().Contains("\t"));
  EXPECT_TRUE(Widget<wxMenuItem>("s2")->GetItemLabel().Contains("\tCtrl+Q"));
  EXPECT_EQ(GetTagValue(TAG_MenuitemCommandString, Object("s2")->CreationTags, 0), 1);
}

TEST_F(CreateApp, APressedButtonAChosenMenuItemAndAClosedWindowReachTheScript) {
  Create(App("<menubar id=\"mb\"><menu title=\"File\"><item id=\"quit\">Quit</item></menu></menubar>" +
             Win("id=\"main\" open=\"true\" notify=\"CloseRequest\" menubar=\"mb\"",
                 "<button id=\"go\">Go</button><checkbox id=\"cb\" notify=\"Selected\">C</checkbox>")));
  Run("events = {}\n"
      "corvantis.handler('Velkara', function(msg)\n"
      "  events[#events + 1] = msg.class .. '/' .. msg.attribute .. '/' .. msg.id .. '/' ..\n"
      "                        tostring(msg.triggervalue)\n"
      "end)");
  wxButton *go = Widget<wxButton>("go");
  ASSERT_NE(go, nullptr);
  wxCommandEvent press(wxEVT_BUTTON, go->GetId());
  press.SetEventObject(go);
  go->ProcessWindowEvent(press);
  wxCheckBox *cb = Widget<wxCheckBox>("cb");
  ASSERT_NE(cb, nullptr);
  cb->SetValue(true);
  wxCommandEvent check(wxEVT_CHECKBOX, cb->GetId());
  check.SetEventObject(cb);
  check.SetInt(1);
  cb->ProcessWindowEvent(check);
  wxMenuItem *quit = Widget<wxMenuItem>("quit");
  ASSERT_NE(quit, nullptr);
  ASSERT_NE(quit->GetMenu(), nullptr);
  quit->GetMenu()->SendEvent(quit->GetId());
  wxFrame *main = Widget<wxFrame>("main");
  ASSERT_NE(main, nullptr);
  main->Close();
  Run("corvantis.pump(4)\n"
      "assert(#events == 4, 'events: ' .. table.concat(events, ', '))\n"
      "assert(events[1] == 'Button/Pressed/go/0', events[1])\n"
      "assert(events[2] == 'Checkbox/Selected/cb/1', events[2])\n"
      "assert(events[3] == 'Menuitem/Selected/quit/0', events[3])\n"
      "assert(events[4] == 'Window/CloseRequest/main/0', events[4])\n"
      "corvantis.handler('Velkara', nil)");
  // The close box only told the script: the window stays.
  EXPECT_TRUE(main->IsShown());
  EXPECT_FALSE(main->IsBeingDeleted());
}

TEST_F(CreateApp, AMethodMessageOfMoreThan31WordsIsNeverSent) {
  Create(App(Win("", "<button id=\"b\">B</button>")));
  ZoadObject *button = Object("b");
  testing::internal::CaptureStdout();
  intptr_t r = DoMethodWords(button, 32, (intptr_t)0x800000ac, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "**** DO METHOD BUFFER OVERRUN!\n");
  testing::internal::CaptureStdout();
  DoMethodWords(button, 31, (intptr_t)0x800000ac, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// FreeApp, a CreateApp that replaces an application and a CreateApp that
// fails delete their top-level windows before they return: destroyed windows
// only wait for an idle pass of an event loop, which may never run again
// (and which a loop kept busy by timers never reaches), and every round
// would leave a whole window behind.
TEST_F(CreateApp, FreeingAnApplicationDeletesItsWindowsWithoutAnIdlePass) {
  const std::string app =
      App("<menubar id='bar'><menu title='M'><item id='i'>I</item></menu></menubar>" +
          Win("id='main' open='true' menubar='bar'", "<button>B</button>") +
          Win("id='second' open='true'", "<label>L</label>"));
  struct Case {
    const char *What;
    std::function<void()> Free;
  } cases[] = {
      {"FreeApp", [] { Run("zoad.FreeApp()"); }},
      {"CreateApp of another", [&] { Create(App(Win("id='other'", "<button>x</button>"))); }},
      {"failing CreateApp",
       [] { EXPECT_NE(Eval("select(2, pcall(zoad.CreateApp, '<application><window/></application>'))"), "nil"); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    Run("zoad.FreeApp()");
    Create(app);
    Run("zoad.CreateDialog([[<dialog id='dlg' open='true'><vgroup><button>d</button></vgroup></dialog>]])");
    std::vector<wxWeakRef<wxWindow>> windows = {Widget<wxWindow>("main"), Widget<wxWindow>("second"),
                                                Widget<wxWindow>("dlg")};
    for (wxWeakRef<wxWindow> &w : windows) ASSERT_TRUE(w);
    c.Free();
    for (size_t i = 0; i < windows.size(); i++) EXPECT_FALSE(windows[i]) << "window " << i << " is left";
  }
}

}  // namespace
