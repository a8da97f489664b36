// Tool bars and status bars realised through CreateApp in the stand-in host:
// both attach to the frame, tool ids follow the button records, button kinds,
// states, labels, helps and images come from the XML, the view mode and
// direction choose the style, status fields get scaled widths and texts, and
// the button state and item text entries that Set and Get use.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <limits.h>
#include <stdint.h>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "../../backend/wxbackend.h"
#include "../../backend/wxfactory.h"
#include "displaytest.h"
#include "scripttest.h"
#include "velkara/backend.h"
#include "velkara/errors.h"
#include "velkara/methods.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/realise.h"
#include "velkara/tables.h"

namespace {

class Bars : public ScriptTest {
 protected:
  static void SetUpTestSuite() {
    ScriptTest::SetUpTestSuite();
    Run("corvantis.brush(1, 24, 16, 0xFFFF0000)\n"
        "corvantis.brush(2, 20, 12, 0xFF00FF00)");
  }
  void TearDown() override {
    ScriptTest::TearDown();
    ScaleFactor = 1.0;
  }

  // CreateApp's error message, or "" when it succeeded.
  static std::string TryCreate(const std::string &xml) {
    lua_State *L = host->Lua();
    lua_getglobal(L, "zoad");
    lua_getfield(L, -1, "CreateApp");
    lua_pushstring(L, xml.c_str());
    std::string error;
    if (lua_pcall(L, 1, 0, 0) != 0) {
      const char *e = lua_tostring(L, -1);
      error = e ? e : "(no message)";
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return error;
  }
  static void Create(const std::string &xml) { ASSERT_EQ(TryCreate(xml), ""); }
};

std::string App(const std::string &window) { return "<application>" + window + "</application>"; }
std::string Win(const std::string &inner, const std::string &attrs = "id=\"w\"") {
  return "<window " + attrs + "><vgroup>" + inner + "</vgroup></window>";
}
const char *const Status = "<statusbar id=\"sb\"><item id=\"s0\">Ready</item></statusbar>";

std::string Utf8(const wxString &s) { return std::string(s.utf8_str()); }

TEST_F(Bars, AToolBarFirstAndAStatusBarLastAttachToTheFrame) {
  Create(App(Win("<toolbar id=\"tb\"><button icon=\"1\">A</button></toolbar>"
                 "<button id=\"ok\">OK</button>" +
                 std::string(Status))));
  wxFrame *frame = Widget<wxFrame>("w");
  wxToolBar *toolbar = Widget<wxToolBar>("tb");
  wxStatusBar *status = Widget<wxStatusBar>("sb");
  wxButton *ok = Widget<wxButton>("ok");
  ASSERT_TRUE(frame && toolbar && status && ok);
  EXPECT_EQ(frame->GetToolBar(), toolbar);
  EXPECT_EQ(frame->GetStatusBar(), status);
  EXPECT_EQ(toolbar->GetParent(), frame);
  EXPECT_EQ(status->GetParent(), frame);
  // The group's widgets stay in the root panel, not in a bar.
  EXPECT_NE(ok->GetParent(), frame);
  EXPECT_EQ(ok->GetParent()->GetParent(), frame);
  EXPECT_EQ(ok->GetParent()->GetId(), 6000);
  // The buttons' records belong to their tool bar.
  ZoadObject *tb = Object("tb");
  ASSERT_NE(tb->FirstChild, nullptr);
  EXPECT_EQ(tb->FirstChild->Parent, tb);
}

TEST_F(Bars, ToolsFollowTheirButtonRecords) {
  Create(App(Win("<toolbar id=\"tb\" viewmode=\"TextGfx\">"
                 "<button icon=\"1\" tooltip=\"Open a file\" help=\"Opens a file from disk\">_Open</button>"
                 "<button>gap</button>"
                 "<button icon=\"2\" type=\"toggle\" selected=\"true\">Bold &amp; more</button>"
                 "<button icon=\"1\" type=\"toggle\" disabled=\"true\">Italic</button>"
                 "<button icon=\"2\" type=\"toggle\" selected=\"true\" disabled=\"true\">Both</button>"
                 "<button icon=\"2\">Save_As</button>"
                 "</toolbar><button>x</button>")));
  wxToolBar *bar = Widget<wxToolBar>("tb");
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetToolsCount(), 6u);
  struct Case {
    int id;
    bool separator;
    wxItemKind kind;
    const char *label;
    bool pressed, enabled;
    const char *shortHelp, *longHelp;
    int width, height;
  } cases[] = {
      {0, false, wxITEM_NORMAL, "&Open", false, true, "Open a file", "Opens a file from disk", 24, 16},
      {1, true, wxITEM_NORMAL, "", false, true, "", "", 0, 0},
      {2, false, wxITEM_CHECK, "Bold && more", true, true, "", "", 20, 12},
      {3, false, wxITEM_CHECK, "Italic", false, false, "", "", 24, 16},
      {4, false, wxITEM_CHECK, "Both", true, false, "", "", 20, 12},
      // Tool labels always take '_' as the mnemonic mark.
      {5, false, wxITEM_NORMAL, "Save&As", false, true, "", "", 20, 12},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    const wxToolBarToolBase *tool = bar->GetToolByPos(c.id);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->IsSeparator(), c.separator);
    if (c.separator) continue;
    EXPECT_EQ(tool->GetId(), c.id);
    EXPECT_EQ(tool->GetKind(), c.kind);
    EXPECT_EQ(Utf8(tool->GetLabel()), c.label);
    EXPECT_EQ(bar->GetToolState(c.id), c.pressed);
    EXPECT_EQ(bar->GetToolEnabled(c.id), c.enabled);
    EXPECT_EQ(Utf8(tool->GetShortHelp()), c.shortHelp);
    EXPECT_EQ(Utf8(tool->GetLongHelp()), c.longHelp);
    wxBitmap bitmap = tool->GetNormalBitmap();
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), c.width);
    EXPECT_EQ(bitmap.GetHeight(), c.height);
  }
}

TEST_F(Bars, RadioRunsStartWithTheirChosenButtonPressed) {
  Create(App(Win("<toolbar id=\"tb\">"
                 "<button icon=\"1\" type=\"radio\">R0</button>"
                 "<button icon=\"1\" type=\"radio\" selected=\"true\">R1</button>"
                 "<button icon=\"1\">N2</button>"
                 "<button icon=\"2\" type=\"radio\">R3</button>"
                 "</toolbar><button>x</button>")));
  wxToolBar *bar = Widget<wxToolBar>("tb");
  ASSERT_NE(bar, nullptr);
  // A radio button alone in its run excludes nobody: it is a plain button.
  const wxItemKind kinds[] = {wxITEM_RADIO, wxITEM_RADIO, wxITEM_NORMAL, wxITEM_NORMAL};
  const bool pressed[] = {false, true, false, false};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    const wxToolBarToolBase *tool = bar->FindById(i);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetKind(), kinds[i]);
    EXPECT_EQ(bar->GetToolState(i), pressed[i]);
  }
  // Pressing the other member of the run releases the chosen one.
  SetToolbarButtonState(bar, 0, TAG_ToolbarButtonSelectedState, 1, 0);
  EXPECT_TRUE(bar->GetToolState(0));
  EXPECT_FALSE(bar->GetToolState(1));
}

// Which member of a run of three starts pressed: a Selected member after
// the first wins over the first, whether or not the first is Selected too.
TEST_F(Bars, ALaterSelectedMemberOfARunWinsOverTheFirst) {
  struct Case {
    const char *selected;  // '1' where the member is Selected
    int pressed;
  } cases[] = {{"000", 0}, {"100", 0}, {"010", 1}, {"110", 1}, {"101", 2}, {"011", 1}, {"111", 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.selected);
    std::string buttons;
    for (int i = 0; i < 3; i++)
      buttons += std::string("<button icon=\"1\" type=\"radio\"") +
                 (c.selected[i] == '1' ? " selected=\"true\"" : "") + ">R</button>";
    Create(App(Win("<toolbar id=\"tb\">" + buttons + "</toolbar><button>x</button>")));
    wxToolBar *bar = Widget<wxToolBar>("tb");
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 3; i++) EXPECT_EQ(bar->GetToolState(i), i == c.pressed) << "button " << i;
    Run("zoad.FreeApp()");
  }
}

TEST_F(Bars, ViewModeAndDirectionChooseTheStyle) {
  struct Case {
    const char *attrs;
    long set, clear;
  } cases[] = {
      {"", wxTB_HORIZONTAL | wxTB_FLAT | wxTB_DOCKABLE, wxTB_TEXT | wxTB_NOICONS | wxTB_VERTICAL},
      {"viewmode=\"Gfx\"", wxTB_HORIZONTAL, wxTB_TEXT | wxTB_NOICONS},
      {"viewmode=\"TextGfx\"", wxTB_TEXT, wxTB_NOICONS},
      {"viewmode=\"Text\"", wxTB_TEXT | wxTB_NOICONS, 0},
      {"horiz=\"false\"", wxTB_VERTICAL | wxTB_FLAT, wxTB_HORIZONTAL | wxTB_TEXT},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.attrs);
    Create(App(Win(std::string("<toolbar id=\"tb\" ") + c.attrs +
                   "><button icon=\"1\">A</button></toolbar><button>x</button>")));
    wxToolBar *bar = Widget<wxToolBar>("tb");
    ASSERT_NE(bar, nullptr);
    long style = bar->GetWindowStyleFlag();
    EXPECT_EQ(style & c.set, c.set);
    EXPECT_EQ(style & c.clear, 0);
    Run("zoad.FreeApp()");
  }
}

TEST_F(Bars, StatusFieldsGetScaledWidthsAndTheirTexts) {
  ScaleFactor = 2.0;
  Create(App(Win("<button>x</button><statusbar id=\"sb\">"
                 "<item id=\"a\" width=\"100\">Ready</item><item id=\"b\">\xc3\xa9t\xc3\xa9</item>"
                 "<item id=\"c\" width=\"30\"></item></statusbar>")));
  wxStatusBar *bar = Widget<wxStatusBar>("sb");
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetFieldsCount(), 3);
  // A missing width is a variable field (-1), scaled like the others.
  const int widths[] = {200, -2, 60};
  const char *texts[] = {"Ready", "\xc3\xa9t\xc3\xa9", ""};
  intptr_t *kept = (intptr_t *)GetTagValue(TAG_StatusbarWidths, Object("sb")->CreationTags, 0);
  ASSERT_NE(kept, nullptr);
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bar->GetStatusWidth(i), widths[i]);
    EXPECT_EQ(kept[i], widths[i]);
    EXPECT_EQ(Utf8(bar->GetStatusText(i)), texts[i]);
  }
  EXPECT_EQ(bar->GetWindowStyleFlag() & 0x10130, 0x10130);
  // The fields the bar lays out follow the scaled widths.
  wxRect wide, narrow;
  ASSERT_TRUE(bar->GetFieldRect(0, wide));
  ASSERT_TRUE(bar->GetFieldRect(2, narrow));
  EXPECT_GT(wide.width, 2 * narrow.width);
}

int Paints = 0;
void CountPaint(wxPaintEvent &event) {
  Paints++;
  event.Skip();
}

// The bar cuts a text that does not fit its field with "...", which wx
// cannot do (it asserts at every paint) with a font in which "..." has no
// width, such as a font size of 1. Whatever font the script gives, the bar
// never asks for it then; back at a usable size it cuts with "..." again.
TEST_F(Bars, AStatusBarCutsItsTextsOnlyWithAFontThatCanDrawTheDots) {
  struct Case {
    const char *attrs;  // on the <statusbar> element
    const char *sets;   // Set pairs after creation
  };
  const Case cases[] = {
      {"fontsize=\"1\"", ""},
      {"", "'FontSize', 1"},
      {"", "'FontSize', true"},
      {"", "'FontSize', 1, 'FontSize', 0"},
      {"", "'FontSize', 1, 'FontSize', 1e9"},
      {"", "'FontName', 'NoSuchFontAtAll', 'FontSize', 1"},
      {"", "'FontName', '', 'FontSize', 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.attrs) + " / " + c.sets);
    Create(App(Win("<button>x</button><statusbar id=\"sb\" " + std::string(c.attrs) +
                       "><item width=\"40\">A text far too long for its field</item>"
                       "<item>Second</item></statusbar>",
                   "id=\"w\" width=\"300\"")));
    wxStatusBar *bar = Widget<wxStatusBar>("sb");
    ASSERT_NE(bar, nullptr);
    wxFrame *frame = dynamic_cast<wxFrame *>(bar->GetParent());
    ASSERT_NE(frame, nullptr);
    frame->Show();
    bar->Bind(wxEVT_PAINT, CountPaint);
    auto repaint = [&]() {
      int before = Paints;
      // Asked again on every pass: the first asks may come before the bar is on the screen.
      EXPECT_TRUE(WaitFor([&] {
        if (Paints != before) return true;
        bar->Refresh();
        bar->Update();
        return false;
      })) << "the bar was not painted";
      EXPECT_GT(Paints, before);
    };
    if (*c.sets) Run(std::string("zoad.Set('sb', ") + c.sets + ")");
    repaint();
    EXPECT_TRUE(bar->GetTextExtent("...").GetWidth() > 0 || !bar->HasFlag(wxSTB_ELLIPSIZE_END))
        << bar->GetFont().GetPointSize();
    // A usable size again: the text is cut with "..." as before.
    Run("zoad.Set('sb', 'FontSize', 10, 'FontStyle', 'Normal')");
    repaint();
    EXPECT_GT(bar->GetTextExtent("...").GetWidth(), 0);
    EXPECT_TRUE(bar->HasFlag(wxSTB_ELLIPSIZE_END));
    EXPECT_TRUE(bar->GetField(0).IsEllipsized());
    bar->Unbind(wxEVT_PAINT, CountPaint);
    Run("zoad.FreeApp()");
  }
}

TEST_F(Bars, AStatusBarShowingItsFieldsAsTipsTakesNoTipOfItsOwn) {
  // wx refuses (asserts on) a tip for a bar that shows its fields as tips.
  Create(App(Win("<button>x</button><statusbar id=\"sb\" tooltip=\"A tip\">"
                 "<item>Ready</item></statusbar>")));
  wxStatusBar *bar = Widget<wxStatusBar>("sb");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->HasFlag(wxSTB_SHOW_TIPS));
  EXPECT_EQ(bar->GetToolTip(), nullptr);
  Run("zoad.Set('sb', 'Tooltip', 'Another')");
  EXPECT_EQ(bar->GetToolTip(), nullptr);
}

TEST_F(Bars, ItemTextsAreSetAndReadByPosition) {
  Create(App(Win("<button>x</button><statusbar id=\"sb\">"
                 "<item id=\"a\">one</item><item id=\"b\">two</item></statusbar>")));
  wxStatusBar *bar = Widget<wxStatusBar>("sb");
  ASSERT_NE(bar, nullptr);
  // An item's backend object is its own record.
  EXPECT_EQ(Object("b")->BackendObject, Object("b"));
  EXPECT_EQ(SetStatusbarItemText(Object("b"), "zwei"), 0);
  EXPECT_EQ(Utf8(bar->GetStatusText(1)), "zwei");
  EXPECT_EQ(Utf8(bar->GetStatusText(0)), "one");
  EXPECT_EQ(SetStatusbarItemText(Object("a"), nullptr), 0);
  EXPECT_EQ(Utf8(bar->GetStatusText(0)), "");
  const char *text = nullptr;
  EXPECT_EQ(GetStatusbarItemText(Object("b"), &text), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "zwei");
  // Not an item of a realised bar.
  EXPECT_EQ(SetStatusbarItemText(nullptr, "x"), HOSTERR_WRONG_USAGE);
  EXPECT_EQ(GetStatusbarItemText(Object("sb"), &text), HOSTERR_WRONG_USAGE);
}

TEST_F(Bars, BarsNeedAFrame) {
  const std::string dialogToolbar =
      "<dialog id=\"d\"><vgroup><toolbar><button icon=\"1\">A</button></toolbar><button>x</button></vgroup></dialog>";
  const std::string dialogStatus =
      "<dialog id=\"d\"><vgroup><button>x</button><statusbar><item>S</item></statusbar></vgroup></dialog>";
  const std::string main = Win("<button>m</button>", "id=\"main\"");
  EXPECT_EQ(TryCreate(App(main + dialogToolbar)), "Error creating ZOAD object \"Toolbar\"!");
  EXPECT_EQ(TryCreate(App(main + dialogStatus)), "Error creating ZOAD object \"Statusbar\"!");
}

TEST_F(Bars, MalformedOrLateBarsAreNotMade) {
  Create(App(Win("<button>x</button>")));
  ZoadObject *w = Object("w");
  wxFrame *frame = Widget<wxFrame>("w");
  ASSERT_NE(frame, nullptr);
  size_t children = frame->GetChildren().GetCount();
  wxBitmap bitmap(8, 8);
  ToolbarImageRecord image = {};
  image.Data = &bitmap;
  ToolbarImageRecord noBitmap = {};
  ToolbarImageRecord *oneImage[] = {&image, nullptr};
  ToolbarImageRecord *badImage[] = {&noBitmap, nullptr};
  ToolbarImageRecord *noImages[] = {nullptr};
  ToolbarButtonRecord good[] = {{0, 0, "A", nullptr, 0, 0, 0, nullptr}, {-1, 0, nullptr, nullptr, 0, 0, 0, nullptr}};
  ToolbarButtonRecord outOfRange[] = {{1, 0, "A", nullptr, 0, 0, 0, nullptr}, {-1, 0, nullptr, nullptr, 0, 0, 0, nullptr}};
  ToolbarButtonRecord unended[] = {{0, 0, "A", nullptr, 0, 0, 0, nullptr}, {-2, 1, nullptr, nullptr, 0, 0, 0, nullptr}};
  ToolbarButtonRecord negative[] = {{-7, 0, "A", nullptr, 0, 0, 0, nullptr}, {-1, 0, nullptr, nullptr, 0, 0, 0, nullptr}};
  auto MakeBar = [&](ZoadObject *owner, ToolbarButtonRecord *buttons, ToolbarImageRecord **images) {
    TagPair tags[] = {{TAG_PARENT_OBJECT, (intptr_t)owner},
                      {TAG_ToolbarButtons, (intptr_t)buttons},
                      {TAG_ToolbarImages, (intptr_t)images},
                      {TAG_DONE, 0}};
    return CreateWidget("TheBar.mcc", tags);
  };
  struct Case {
    const char *what;
    ToolbarButtonRecord *buttons;
    ToolbarImageRecord **images;
  } cases[] = {
      {"image index past the images", outOfRange, oneImage},
      {"no end record", unended, oneImage},
      {"image without bitmap", good, badImage},
      {"button without any image", good, noImages},
      {"negative image index", negative, oneImage},
      {"no button records", nullptr, oneImage},
      {"no image records", good, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MakeBar(w, c.buttons, c.images), nullptr);
    EXPECT_EQ(frame->GetToolBar(), nullptr);
    EXPECT_EQ(frame->GetChildren().GetCount(), children);
  }
  // Neither bar without an owning window, nor during a dynamic change.
  EXPECT_EQ(MakeBar(nullptr, good, oneImage), nullptr);
  intptr_t widths[] = {10};
  const char *texts[] = {"t"};
  auto MakeStatus = [&](ZoadObject *owner, intptr_t count, intptr_t *w, const char **t) {
    TagPair tags[] = {{TAG_PARENT_OBJECT, (intptr_t)owner},
                      {TAG_StatusbarCount, count},
                      {TAG_StatusbarWidths, (intptr_t)w},
                      {TAG_StatusbarEntries, (intptr_t)t},
                      {TAG_DONE, 0}};
    return CreateWidget("_Statusbar.mui", tags);
  };
  EXPECT_EQ(MakeStatus(nullptr, 1, widths, texts), nullptr);
  EXPECT_EQ(MakeStatus(w, 1, nullptr, texts), nullptr);
  EXPECT_EQ(MakeStatus(w, 1, widths, nullptr), nullptr);
  EXPECT_EQ(MakeStatus(w, -1, widths, texts), nullptr);
  w->ChangeInProgress = 1;
  EXPECT_EQ(MakeBar(w, good, oneImage), nullptr);
  EXPECT_EQ(MakeStatus(w, 1, widths, texts), nullptr);
  w->ChangeInProgress = 0;
  EXPECT_EQ(frame->GetToolBar(), nullptr);
  EXPECT_EQ(frame->GetStatusBar(), nullptr);
  EXPECT_EQ(frame->GetChildren().GetCount(), children);
  // The well-formed records make a bar.
  wxToolBar *bar = KindCast<wxToolBar>((wxObject *)MakeBar(w, good, oneImage));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(frame->GetToolBar(), bar);
  EXPECT_EQ(bar->GetToolsCount(), 1u);
}

TEST_F(Bars, ButtonStateMessages) {
  Create(App(Win("<toolbar id=\"tb\">"
                 "<button icon=\"1\" id=\"t0\" type=\"toggle\" notify=\"Selected\">T</button>"
                 "<button>gap</button>"
                 "<button icon=\"2\" id=\"n2\">N</button>"
                 "</toolbar><button>x</button>")));
  wxToolBar *bar = Widget<wxToolBar>("tb");
  ASSERT_NE(bar, nullptr);
  Run("events = {}\n"
      "corvantis.handler('Velkara', function(msg)\n"
      "  events[#events + 1] = msg.attribute .. '/' .. msg.id .. '/' .. tostring(msg.triggervalue)\n"
      "end)");
  auto Send = [&](intptr_t id, intptr_t number, uintptr_t sub, intptr_t value) {
    intptr_t message[4] = {id, number, (intptr_t)sub, value};
    int error = -1;
    DoToolbarMethod(bar, message, &error);
    return error;
  };
  auto Get = [&](intptr_t number, uintptr_t sub) {
    intptr_t answer = 77;
    intptr_t message[4] = {(intptr_t)MID_ToolGet, number, (intptr_t)sub, (intptr_t)&answer};
    int error = -1;
    DoToolbarMethod(bar, message, &error);
    EXPECT_EQ(error, 0);
    return answer;
  };
  const intptr_t notify = (intptr_t)MID_ToolSetNotify, quiet = (intptr_t)MID_ToolSetQuiet;
  // Selected with notification tells the button; the same state again does not.
  EXPECT_EQ(Send(notify, 0, TAG_ToolbarButtonSelectedState, 1), 0);
  EXPECT_TRUE(bar->GetToolState(0));
  EXPECT_EQ(Send(notify, 0, TAG_ToolbarButtonSelectedState, 5), 0);
  EXPECT_EQ(Get(0, TAG_ToolbarButtonSelectedState), 1);
  // Without notification the state changes silently.
  EXPECT_EQ(Send(quiet, 0, TAG_ToolbarButtonSelectedState, 0), 0);
  EXPECT_FALSE(bar->GetToolState(0));
  EXPECT_EQ(Get(0, TAG_ToolbarButtonSelectedState), 0);
  Run("corvantis.pump(4)\n"
      "assert(#events == 1, 'events: ' .. table.concat(events, ', '))\n"
      "assert(events[1]:find('^Selected/t0/'), events[1])\n"
      "corvantis.handler('Velkara', nil)");

  // Disabled answers the inverse of wx's enabled state.
  EXPECT_EQ(Get(2, TAG_ToolbarButtonDisabledState), 0);
  EXPECT_EQ(Send(quiet, 2, TAG_ToolbarButtonDisabledState, 1), 0);
  EXPECT_FALSE(bar->GetToolEnabled(2));
  EXPECT_EQ(Get(2, TAG_ToolbarButtonDisabledState), 1);
  EXPECT_EQ(Send(notify, 2, TAG_ToolbarButtonDisabledState, 0), 0);
  EXPECT_TRUE(bar->GetToolEnabled(2));

  // Numbers that name no button, and other sub-ids, leave everything alone:
  // also the ends of the word, and where a word is wider than an int, a
  // number whose low 32 bits name button 0.
  std::vector<intptr_t> numbers = {1, -1, 3, INTPTR_MAX, INTPTR_MIN};
  if (INTPTR_MAX > INT_MAX) numbers.push_back((intptr_t)((uintptr_t)UINT_MAX + 1));
  for (intptr_t number : numbers) {
    SCOPED_TRACE(number);
    EXPECT_EQ(Send(notify, number, TAG_ToolbarButtonSelectedState, 1), 0);
    EXPECT_EQ(Get(number, TAG_ToolbarButtonSelectedState), 77);
    EXPECT_EQ(Get(number, TAG_ToolbarButtonDisabledState), 77);
  }
  EXPECT_EQ(Get(0, 0x12345678), 77);
  // Other message ids and other objects are refused.
  EXPECT_EQ(Send(0x80000078, 0, 0, 0), HOSTERR_WRONG_USAGE);
  intptr_t message[4] = {notify, 0, (intptr_t)TAG_ToolbarButtonSelectedState, 1};
  int error = 0;
  DoToolbarMethod(Object("w")->BackendObject, message, &error);
  EXPECT_EQ(error, HOSTERR_WRONG_USAGE);
}

// The Selected notification of a tool carries the tool's state as it is
// when the script's handler runs: after a click that presses a toggle tool
// or a radio member, and after Set, it is 1 (what Get reads), after a click
// that releases a toggle tool 0.
TEST_F(Bars, SelectedNotificationsCarryTheToolState) {
  Create(App(Win("<toolbar id=\"tb\">"
                 "<button icon=\"1\" id=\"t0\" type=\"toggle\" notify=\"Selected\">T</button>"
                 "<button icon=\"1\" id=\"r1\" type=\"radio\" notify=\"Selected\">R1</button>"
                 "<button icon=\"2\" id=\"r2\" type=\"radio\" selected=\"true\" notify=\"Selected\">R2</button>"
                 "</toolbar><button>x</button>")));
  wxToolBar *bar = Widget<wxToolBar>("tb");
  ASSERT_NE(bar, nullptr);
  Run("events = {}\n"
      "corvantis.handler('Velkara', function(msg)\n"
      "  events[#events + 1] = msg.id .. '=' .. tostring(msg.triggervalue) .. '/' ..\n"
      "                        tostring(zoad.Get(msg.id, 'Selected'))\n"
      "end)");
  // What a click does: the tool changes state, then the bar reports it.
  auto Click = [&](int id) {
    const wxToolBarToolBase *tool = bar->FindById(id);
    bool on = tool->GetKind() == wxITEM_RADIO ? true : !tool->IsToggled();
    bar->ToggleTool(id, on);
    bar->OnLeftClick(id, on);
  };
  auto Delivered = [&]() {
    Run("corvantis.pump(4)\n"
        "delivered = table.concat(events, ' ')\n"
        "events = {}");
    return Eval("delivered");
  };
  Click(0);
  EXPECT_EQ(Delivered(), "t0=1/1");
  Click(0);
  EXPECT_EQ(Delivered(), "t0=0/0");
  Click(1);
  EXPECT_EQ(Delivered(), "r1=1/1");
  Run("zoad.Set('t0', 'Selected', 1)");
  EXPECT_EQ(Delivered(), "t0=1/1");
  Run("zoad.Set('r2', 'Selected', 1)");
  EXPECT_EQ(Delivered(), "r2=1/1");
  Run("corvantis.handler('Velkara', nil)");
}

}  // namespace
