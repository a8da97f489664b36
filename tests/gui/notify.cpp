// Notifications in process through the stand-in host: wx events synthesised
// on realised widgets reach the script's "Velkara" handler with their
// message fields; the Notify command switches records on and off; the
// one-shot and last-value rules; KillNotify; the context menu veto; the
// polled editor states; the synchronous script calls and the fields that
// FillEventMessage writes.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string.h>
#include <strings.h>
#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toolbar.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "../../backend/wxbackend.h"
#include "../../backend/wxnotify.h"
#include "testsupport.h"
#include "velkara/events.h"
#include "velkara/lifecycle.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

// GTK closes a menu that wxWidgets pops up (linked in for this test).
extern "C" void gtk_menu_popdown(GtkWidget *menu);

namespace {

cvhost::Host *TheHost = nullptr;

// corvantis-side probe: the value of host tag 33 right now.
int SyncTagNow(lua_State *L) {
  auto it = TheHost->setTags.find(CV_TAG_SYNCCALL);
  lua_pushnumber(L, it == TheHost->setTags.end() ? -1 : (double)it->second);
  return 1;
}

class Notify : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PrepareGuiTestEnvironment();
    ResetPluginState();
    TheHost = new cvhost::Host;
    TheHost->pluginFromSelf = true;
    Run("corvantis.require('velkara')");
    lua_register(TheHost->Lua(), "synctag", SyncTagNow);
  }
  static void TearDownTestSuite() {
    delete TheHost;
    TheHost = nullptr;
  }
  void SetUp() override {
    // Every message as "attribute|id|triggervalue", the last one whole.
    Run("got = {}\n"
        "corvantis.handler('Velkara', function(m)\n"
        "  got[#got + 1] = m.attribute .. '|' .. tostring(m.id) .. '|' .. tostring(m.triggervalue)\n"
        "  last = m\n"
        "end)");
  }
  void TearDown() override {
    Run("corvantis.handler('Velkara', nil)");
    Run("zoad.FreeApp()");
  }

  static void Run(const std::string &code) {
    lua_State *L = TheHost->Lua();
    ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
  }
  // The error text of a script that must fail, "" when it did not.
  static std::string Fails(const std::string &code) {
    lua_State *L = TheHost->Lua();
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
  static std::string Eval(const std::string &expr) {
    lua_State *L = TheHost->Lua();
    std::string code = "return tostring(" + expr + ")";
    if (luaL_dostring(L, code.c_str()) != 0) {
      std::string e = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "error: " + e;
    }
    std::string v = lua_tostring(L, -1);
    lua_pop(L, 1);
    return v;
  }
  static void Create(const std::string &xml) {
    lua_State *L = TheHost->Lua();
    lua_getglobal(L, "zoad");
    lua_getfield(L, -1, "CreateApp");
    lua_pushstring(L, xml.c_str());
    ASSERT_EQ(lua_pcall(L, 1, 0, 0), 0) << lua_tostring(L, -1);
    lua_pop(L, 1);
  }
  // The messages delivered since the last call, in order.
  static std::vector<std::string> Messages() {
    // Flag 4: dispatch now, however short the time since the last dispatch.
    Run("corvantis.pump(4)");
    lua_State *L = TheHost->Lua();
    std::vector<std::string> out;
    lua_getglobal(L, "got");
    for (int i = 1;; i++) {
      lua_rawgeti(L, -1, i);
      if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        break;
      }
      out.push_back(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    Run("got = {}");
    return out;
  }
  static std::string Joined(const std::vector<std::string> &v) {
    std::string s;
    for (const std::string &m : v) s += (s.empty() ? "" : ", ") + m;
    return s;
  }
  static ZoadObject *Object(const char *id) {
    ZoadObject *o = FindObjectById(id);
    EXPECT_NE(o, nullptr) << id;
    return o;
  }
  template <typename T>
  static T *Widget(const char *id) {
    ZoadObject *o = Object(id);
    return o ? dynamic_cast<T *>((wxObject *)o->BackendObject) : nullptr;
  }
  template <typename E>
  static void Send(wxWindow *w, E &event) {
    event.SetEventObject(w);
    w->ProcessWindowEvent(event);
  }
  static void Command(wxWindow *w, wxEventType type, int value = 0, const wxString &text = "") {
    wxCommandEvent e(type, w->GetId());
    e.SetInt(value);
    e.SetString(text);
    Send(w, e);
  }
  static void Scroll(wxWindow *w, wxEventType type, int pos = 0) {
    wxScrollEvent e(type, w->GetId(), pos);
    Send(w, e);
  }
};

std::string App(const std::string &inner, const std::string &winAttrs = "id=\"w\"") {
  return "<application><window " + winAttrs + "><vgroup>" + inner + "</vgroup></window></application>";
}

TEST_F(Notify, EveryWiredControlReportsItsEventWithTheValueReadBack) {
  Create(App("<button id=\"b\">B</button>"
             "<button id=\"t\" toggle=\"true\">T</button>"
             "<checkbox id=\"cb\" notify=\"Selected\">C</checkbox>"
             "<textentry id=\"te\" notify=\"Text; Acknowledge\">x</textentry>"
             "<choice id=\"ch\" notify=\"Active\"><item>a</item><item>b</item></choice>"
             "<radio id=\"ra\" notify=\"Active\"><item>p</item><item>q</item></radio>"
             "<combobox id=\"co\" notify=\"Selected\"><item>one</item><item>two</item></combobox>"
             "<pageview id=\"pv\" notify=\"Active\"><vgroup title=\"1\"><button>1</button></vgroup>"
             "<vgroup title=\"2\"><button>2</button></vgroup></pageview>"));
  struct Case {
    const char *what;
    std::function<void()> act;
    const char *expected;
  } cases[] = {
      {"button", [] { Command(Widget<wxWindow>("b"), wxEVT_BUTTON); }, "Pressed|b|0"},
      {"toggle button",
       [] {
         Widget<wxToggleButton>("t")->SetValue(true);
         Command(Widget<wxWindow>("t"), wxEVT_TOGGLEBUTTON, 1);
       },
       "Selected|t|1"},
      {"check box",
       [] {
         Widget<wxCheckBox>("cb")->SetValue(true);
         Command(Widget<wxWindow>("cb"), wxEVT_CHECKBOX, 1);
       },
       "Selected|cb|1"},
      // SetValue raises the text event itself.
      {"text", [] { Widget<wxTextCtrl>("te")->SetValue("hello"); }, "Text|te|hello"},
      {"return", [] { Command(Widget<wxWindow>("te"), wxEVT_TEXT_ENTER); }, "Acknowledge|te|hello"},
      {"choice",
       [] {
         Widget<wxComboBox>("ch")->SetSelection(1);
         Command(Widget<wxWindow>("ch"), wxEVT_COMBOBOX, 1);
       },
       "Active|ch|1"},
      {"radio",
       [] {
         Widget<wxRadioBox>("ra")->SetSelection(1);
         Command(Widget<wxWindow>("ra"), wxEVT_RADIOBOX, 1);
       },
       "Active|ra|1"},
      {"combo box",
       [] {
         Widget<wxComboBox>("co")->ChangeValue("two");
         Command(Widget<wxWindow>("co"), wxEVT_COMBOBOX, 1);
       },
       "Selected|co|two"},
      // ChangeSelection raises no event; the event is sent as the user's.
      {"page",
       [] {
         wxBookCtrlBase *book = Widget<wxBookCtrlBase>("pv");
         book->ChangeSelection(1);
         wxBookCtrlEvent e(wxEVT_NOTEBOOK_PAGE_CHANGED, book->GetId(), 1, 0);
         Send(book, e);
       },
       "Active|pv|1"},
  };
  for (const Case &c : cases) {
    c.act();
    std::vector<std::string> got = Messages();
    EXPECT_EQ(Joined(got), c.expected) << c.what;
  }
}

TEST_F(Notify, TheMessageCarriesUserDataNotifyDataAndNoneForAnObjectWithoutId) {
  Create(App("<checkbox id=\"cb\" notify=\"Selected\" userdata=\"mine\" "
             "notifydata=\"Pressed: hello; Selected:world\">C</checkbox>"
             "<checkbox notify=\"Selected\" notifydata=\"Selected :no\">D</checkbox>"));
  Command(Widget<wxWindow>("cb"), wxEVT_CHECKBOX);
  Messages();
  EXPECT_EQ(Eval("last.class"), "Checkbox");
  EXPECT_EQ(Eval("last.zoaduserdata"), "mine");
  EXPECT_EQ(Eval("last.notifydata"), "world");
  EXPECT_EQ(Eval("last.action"), "Velkara");
  // The second box: no id, and a blank before the colon names nothing.
  ZoadObject *cb = Object("cb");
  ZoadObject *other = cb->Next;
  ASSERT_NE(other, nullptr);
  wxWindow *w = dynamic_cast<wxWindow *>((wxObject *)other->BackendObject);
  ASSERT_NE(w, nullptr);
  Command(w, wxEVT_CHECKBOX);
  EXPECT_EQ(Joined(Messages()), "Selected|(none)|0");
  EXPECT_EQ(Eval("last.notifydata"), "nil");
  EXPECT_EQ(Eval("last.zoaduserdata"), "nil");
}

TEST_F(Notify, ASliderReportsOnlyChangedLevelsAndADragOncePerDrag) {
  Create(App("<slider id=\"s\" notify=\"Level; Drag; Release\" max=\"100\"/>"));
  wxSlider *s = Widget<wxSlider>("s");
  ASSERT_NE(s, nullptr);
  int start = s->GetValue();
  // The level at Notify time counts as reported.
  Command(s, wxEVT_SLIDER, start);
  EXPECT_TRUE(Messages().empty());
  s->SetValue(start + 5);
  Command(s, wxEVT_SLIDER, start + 5);
  Command(s, wxEVT_SLIDER, start + 5);
  EXPECT_EQ(Joined(Messages()), "Level|s|" + std::to_string(start + 5));

  Scroll(s, wxEVT_SCROLL_THUMBTRACK);
  Scroll(s, wxEVT_SCROLL_THUMBTRACK);
  Scroll(s, wxEVT_SCROLL_THUMBTRACK);
  EXPECT_EQ(Messages().size(), 1u) << "one Drag per drag";
  Scroll(s, wxEVT_SCROLL_THUMBRELEASE);
  Scroll(s, wxEVT_SCROLL_THUMBTRACK);
  std::vector<std::string> got = Messages();
  ASSERT_EQ(got.size(), 2u) << Joined(got);
  EXPECT_EQ(got[0].substr(0, 8), "Release|");
  EXPECT_EQ(got[1].substr(0, 5), "Drag|");
}

// The level a script sets is reported with that level, and a user's move
// back to the level before it is a change too: it is reported, not dropped
// as a repeat of the last event. Each row: what changes the level, then
// the messages expected from it and from the user's move back.
TEST_F(Notify, ASliderLevelSetByTheScriptIsReportedAndSoIsAMoveBack) {
  struct Case {
    const char *Change;
    const char *Reported;
  };
  const Case cases[] = {
      {"zoad.Set('s', 'Level', 40)", "Level|s|40"},
      {"zoad.Set('s', 'Max', 3)", "Level|s|3"},
      {"zoad.Set('s', 'Min', 60)", "Level|s|60"},
      {"zoad.Set('s', 'NoNotify', 1, 'Level', 40)", ""},
  };
  for (const Case &c : cases) {
    Create(App("<slider id=\"s\" notify=\"Level\" max=\"100\"/>"));
    wxSlider *s = Widget<wxSlider>("s");
    ASSERT_NE(s, nullptr);
    s->SetValue(5);
    Command(s, wxEVT_SLIDER, 5);
    EXPECT_EQ(Joined(Messages()), "Level|s|5") << c.Change;

    Run(c.Change);
    EXPECT_EQ(Joined(Messages()), c.Reported) << c.Change;
    int set = s->GetValue();
    EXPECT_NE(set, 5) << c.Change;
    // Max and Min leave no room for 5: the range opens again first.
    Run("zoad.Set('s', 'NoNotify', 1, 'Min', 0, 'Max', 100)");
    EXPECT_TRUE(Messages().empty()) << c.Change;
    s->SetValue(5);
    Command(s, wxEVT_SLIDER, 5);
    EXPECT_EQ(Joined(Messages()), "Level|s|5") << c.Change << ": the move back to 5";
    Run("zoad.FreeApp()");
  }
}

TEST_F(Notify, AScrollBarReportsEveryScrollAndKillNotifyRemovesAllSevenBindings) {
  Create(App("<scrollbar id=\"sb\" notify=\"Level\" range=\"100\"/>"));
  wxScrollBar *bar = Widget<wxScrollBar>("sb");
  ASSERT_NE(bar, nullptr);
  const wxEventType types[] = {wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,   wxEVT_SCROLL_LINEUP,
                               wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,   wxEVT_SCROLL_PAGEDOWN,
                               wxEVT_SCROLL_THUMBTRACK};
  for (int round = 0; round < 2; round++)
    for (wxEventType t : types) Scroll(bar, t);
  EXPECT_EQ(Messages().size(), 14u);

  ZoadObject *o = Object("sb");
  NotifyRecord *r = FindNotification(o, TAG_Scrollbar_Level);
  ASSERT_NE(r, nullptr);
  SendNotifyMethod(ApplicationObject->BackendObject, o, r, 1);
  for (int slot = 0; slot < 7; slot++) EXPECT_EQ(r->UserData[slot], nullptr) << slot;
  for (wxEventType t : types) Scroll(bar, t);
  EXPECT_TRUE(Messages().empty());
  // A second KillNotify finds nothing to remove and removes nothing else.
  SendNotifyMethod(ApplicationObject->BackendObject, o, r, 1);
  SendNotifyMethod(ApplicationObject->BackendObject, o, r, 0);
  Scroll(bar, wxEVT_SCROLL_LINEUP);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(Notify, AToolBarButtonReportsItsToolAndKillNotifyRemovesOnlyIt) {
  Run("corvantis.brush(1, 4, 4, 0xFF00FF00)");
  Create(App("<toolbar id=\"tb\"><button id=\"t0\" icon=\"1\">A</button>"
             "<button id=\"t1\" icon=\"1\">B</button></toolbar><button>OK</button>"));
  wxToolBar *bar = Widget<wxToolBar>("tb");
  ASSERT_NE(bar, nullptr);
  NotifyRecord *r0 = FindNotification(Object("t0"), TAG_ToolbarButton_Pressed);
  NotifyRecord *r1 = FindNotification(Object("t1"), TAG_ToolbarButton_Pressed);
  ASSERT_TRUE(r0 && r1);
  // Realisation has bound both buttons through the method dispatcher.
  auto click = [bar](int tool) {
    wxCommandEvent e(wxEVT_MENU, tool);
    e.SetEventObject(bar);
    bar->ProcessWindowEvent(e);
  };
  click(1);
  click(0);
  EXPECT_EQ(Joined(Messages()), "Pressed|t1|0, Pressed|t0|0");
  intptr_t k0[5] = {(intptr_t)0xf76b023a, 0, (intptr_t)TAG_ToolbarButton_Pressed, 0, (intptr_t)r0};
  ToolNotifyMessage(bar, k0, false);
  click(0);
  click(1);
  EXPECT_EQ(Joined(Messages()), "Pressed|t1|0");
  ToolNotifyMessage(bar, k0, false);
  click(1);
  EXPECT_EQ(Joined(Messages()), "Pressed|t1|0");
}

TEST_F(Notify, NotifyCreatesADisabledRecordBindsItOnceAndSwitchesItOnAndOff) {
  Create(App("<checkbox id=\"cb\">C</checkbox>"));
  wxWindow *cb = Widget<wxWindow>("cb");
  EXPECT_EQ(FindNotification(Object("cb"), TAG_Button_Selected), nullptr);
  Run("zoad.Notify('cb', 'Selected', 0)");
  NotifyRecord *r = FindNotification(Object("cb"), TAG_Button_Selected);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Disabled, 1);
  Command(cb, wxEVT_CHECKBOX);
  EXPECT_TRUE(Messages().empty());
  // Enabling (also with a fraction and a case-blind name) only clears the
  // flag: still one binding, one message per event.
  Run("zoad.Notify('cb', 'selected', 0.5)");
  EXPECT_EQ(r->Disabled, 1) << "0.5 truncates to 0";
  Run("zoad.Notify('cb', 'SELECTED', 1)");
  Run("zoad.Notify('cb', 'Selected', -2)");
  EXPECT_EQ(r->Disabled, 0);
  Command(cb, wxEVT_CHECKBOX);
  EXPECT_EQ(Joined(Messages()), "Selected|cb|0");
  int records = 0;
  for (NotifyRecord *k = Object("cb")->Notifications; k; k = k->Next) records++;
  EXPECT_EQ(records, 1);
}

TEST_F(Notify, NotifyRefusesUnknownObjectsAndNamesThatAreNotNotifiable) {
  Create(App("<button id=\"b\">B</button>"));
  struct Case {
    const char *call, *error;
  } cases[] = {
      {"zoad.Notify('nope', 'Pressed', 1)", "Cannot find ZOAD object \"nope\"!"},
      {"zoad.Notify('b', 'Bogus', 1)", "Unknown notification \"Bogus\"!"},
      // An attribute, but not one that notifies.
      {"zoad.Notify('b', 'Disabled', 1)", "Unknown notification \"Disabled\"!"},
      // Own-class rows of another class are not found.
      {"zoad.Notify('b', 'CloseRequest', 1)", "Unknown notification \"CloseRequest\"!"},
  };
  for (const Case &c : cases) EXPECT_NE(Fails(c.call).find(c.error), std::string::npos) << c.call;
  // A name far longer than the message buffer is cut, not overrun.
  std::string longName(600, 'x');
  EXPECT_NE(Fails("zoad.Notify('b', '" + longName + "', 1)").find("Unknown notification \"xxx"),
            std::string::npos);
}

TEST_F(Notify, ACloseRequestOnlyNotifiesAndDoesNothingWhileSwitchedOff) {
  Create(App("<button>B</button>", "id=\"w\" open=\"true\" notify=\"CloseRequest\""));
  wxFrame *frame = Widget<wxFrame>("w");
  ASSERT_NE(frame, nullptr);
  frame->Close();
  EXPECT_EQ(Joined(Messages()), "CloseRequest|w|0");
  Run("zoad.Notify('w', 'CloseRequest', 0)");
  frame->Close();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(frame->IsShown());
  EXPECT_FALSE(frame->IsBeingDeleted());
}

TEST_F(Notify, ACloseRequestAddedByNotifyTakesOverTheCloseBox) {
  Create(App("<button>B</button>", "id=\"w\" open=\"true\""));
  Run("zoad.Notify('w', 'CloseRequest', 1)");
  wxFrame *frame = Widget<wxFrame>("w");
  frame->Close();
  EXPECT_EQ(Joined(Messages()), "CloseRequest|w|0");
  EXPECT_TRUE(frame->IsShown());
}

TEST_F(Notify, TheComboBoxPopupStateFollowsTheDropDown) {
  Create(App("<combobox id=\"co\" notify=\"Popup\"><item>a</item></combobox>"));
  wxWindow *co = Widget<wxWindow>("co");
  ZoadObject *o = Object("co");
  Command(co, wxEVT_COMBOBOX_DROPDOWN);
  EXPECT_EQ(GetTagValue(TAG_Popup, o->CreationTags, -1), 1);
  Command(co, wxEVT_COMBOBOX_CLOSEUP);
  EXPECT_EQ(GetTagValue(TAG_Popup, o->CreationTags, -1), 0);
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(Notify, ASizeChangeReportsTheClientSizeAsWidthAndHeight) {
  Create(App("<button>B</button>", "id=\"w\" notify=\"SizeChange\" open=\"false\""));
  wxFrame *frame = Widget<wxFrame>("w");
  frame->SetClientSize(640, 480);
  wxSizeEvent e(frame->GetSize(), frame->GetId());
  Send(frame, e);
  Messages();
  NotifyRecord *r = FindNotification(Object("w"), TAG_SizeChange);
  wxSize client = frame->GetClientSize();
  EXPECT_EQ((uint32_t)r->EventValue, ((uint32_t)client.x << 16) | (uint32_t)client.y);
  EXPECT_EQ(Eval("last.width"), std::to_string(client.x));
  EXPECT_EQ(Eval("last.height"), std::to_string(client.y));
}

TEST_F(Notify, AContextMenuAsksTheScriptWhichMayVetoIt) {
  Create("<application><menu id=\"ctx\" title=\"C\"><item id=\"cut\">Cut</item></menu>"
         "<window id=\"w\" open=\"true\"><vgroup>"
         "<texteditor id=\"ed\" contextmenu=\"ctx\" notify=\"ContextMenu\">hello world</texteditor>"
         "</vgroup></window></application>");
  wxTextCtrl *ed = Widget<wxTextCtrl>("ed");
  ASSERT_NE(ed, nullptr);
  Run("answers = {}\n"
      "corvantis.handler('Velkara', function(m)\n"
      "  answers[#answers + 1] = m.attribute .. '|' .. m.x .. '|' .. m.y .. '|' .. m.cursorpos ..\n"
      "                          '|' .. synctag()\n"
      "  return 0\n"
      "end)");
  wxPoint client(3, 4);
  wxContextMenuEvent e(wxEVT_CONTEXT_MENU, ed->GetId(), ed->ClientToScreen(client));
  Send(ed, e);
  // Vetoed: no menu ran (the test would hang in it), and the call reported
  // the point and ran with host tag 33 raised.
  EXPECT_EQ(Eval("answers[1]:match('^ContextMenu|3|4|')"), "ContextMenu|3|4|");
  EXPECT_EQ(Eval("answers[1]:sub(-2)"), "|1");
  EXPECT_EQ(TheHost->setTags[CV_TAG_SYNCCALL], 0);
  EXPECT_EQ(ContextMenuSource, nullptr);
  // A failing handler shows no menu either; its error is offered to the
  // host (which lets it pass here instead of showing it).
  Run("corvantis.handler('Velkara', function(m) error('boom') end)\n"
      "corvantis.passerrors(true)");
  wxContextMenuEvent again(wxEVT_CONTEXT_MENU, ed->GetId(), ed->ClientToScreen(client));
  Send(ed, again);
  Run("corvantis.passerrors(false)");
  EXPECT_EQ(ContextMenuSource, nullptr);
}

// The containers that take a ContextMenu (page view, scroll group, both
// splitters) hold the menu itself once realised, like any widget: a right
// click pops it up, Get names it, and the menu counts as in use.
TEST_F(Notify, AContainerWithAContextMenuPopsItUp) {
  const struct {
    const char *Name, *Inner;
  } containers[] = {
      {"pageview", "<pageview id=\"c\" contextmenu=\"ctx\"><vgroup title=\"P\"><button>B</button></vgroup></pageview>"},
      {"scrollgroup", "<scrollgroup id=\"c\" contextmenu=\"ctx\"><vgroup><button>B</button></vgroup></scrollgroup>"},
      {"vsplitter", "<vsplitter id=\"c\" contextmenu=\"ctx\"><button>B</button><button>C</button></vsplitter>"},
      {"hsplitter", "<hsplitter id=\"c\" contextmenu=\"ctx\"><button>B</button><button>C</button></hsplitter>"},
  };
  for (const auto &c : containers) {
    SCOPED_TRACE(c.Name);
    Create("<application><menu id=\"ctx\" title=\"C\"><item id=\"cut\">Cut</item></menu>"
           "<window id=\"w\" open=\"true\"><vgroup>" + std::string(c.Inner) +
           "</vgroup></window></application>");
    EXPECT_EQ(Eval("zoad.Get('c', 'ContextMenu')"), "ctx");
    wxMenu *menu = Widget<wxMenu>("ctx");
    wxWindow *window = Widget<wxWindow>("c");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(window, nullptr);
    // The popup runs a loop of its own; a timer inside it closes the menu,
    // again on every tick: a menu closed before it was on the screen stays
    // open.
    bool popped = false;
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
      if (!ContextMenuSource) return;
      popped = true;
      gtk_menu_popdown(menu->m_menu);
    });
    closer.Start(50);
    wxContextMenuEvent e(wxEVT_CONTEXT_MENU, window->GetId(), window->ClientToScreen(wxPoint(5, 5)));
    Send(window, e);
    closer.Stop();
    EXPECT_TRUE(popped) << "the menu popped up";
    EXPECT_EQ(ContextMenuSource, nullptr);
    EXPECT_NE(Fails("zoad.FreeObject('ctx')"), "") << "the menu is in use";
    Run("zoad.FreeApp()");
  }
}

TEST_F(Notify, AMenuItemChosenFromAContextMenuNamesTheObjectItBelongsTo) {
  Create("<application><menu id=\"ctx\" title=\"C\"><item id=\"cut\">Cut</item></menu>"
         "<window id=\"w\"><vgroup><button id=\"b\" contextmenu=\"ctx\">B</button>"
         "</vgroup></window></application>");
  wxMenuItem *cut = Widget<wxMenuItem>("cut");
  ASSERT_NE(cut, nullptr);
  NotifyRecord *popup = FindNotification(Object("b"), TAG_InternalContextMenu);
  ASSERT_NE(popup, nullptr);
  long before = TheHost->Allocations().live;
  Run("parents = {}\n"
      "corvantis.handler('Velkara', function(m) parents[#parents + 1] = tostring(m.parent) end)");
  // What ShowContextMenu does around the popup menu's loop. A second choice
  // before the script has seen the first replaces the pending copy.
  ContextMenuSource = popup;
  cut->GetMenu()->SendEvent(cut->GetId());
  cut->GetMenu()->SendEvent(cut->GetId());
  ContextMenuSource = nullptr;
  EXPECT_EQ(TheHost->Allocations().live, before + 1);
  Messages();
  // The copy is reported once and freed.
  EXPECT_EQ(Eval("table.concat(parents, ',')"), "b,nil");
  EXPECT_EQ(FindNotification(Object("cut"), TAG_Menuitem_SelectedNotify)->ParentId, nullptr);
  EXPECT_EQ(TheHost->Allocations().live, before);
  // Chosen outside a context menu: no parent.
  cut->GetMenu()->SendEvent(cut->GetId());
  Messages();
  EXPECT_EQ(Eval("parents[3]"), "nil");
}

TEST_F(Notify, TheEditorStatesArePolledAtIdleTimeAndReportedOncePerChange) {
  Create(App("<texteditor id=\"ed\" notify=\"CursorPos; AreaMarked\">hello world</texteditor>"));
  wxTextCtrl *ed = Widget<wxTextCtrl>("ed");
  ASSERT_NE(ed, nullptr);
  auto idle = [ed] {
    wxIdleEvent e;
    Send(ed, e);
  };
  ed->SetInsertionPoint(0);
  idle();
  Messages();
  ed->SetInsertionPoint(3);
  idle();
  idle();
  // The trigger value is read back from the editor when the message is filled.
  EXPECT_EQ(Joined(Messages()), "CursorPos|ed|3");
  EXPECT_EQ(FindNotification(Object("ed"), TAG_Texteditor_CursorPos)->LastValue, 3);
  ed->SetSelection(0, 5);
  idle();
  std::vector<std::string> got = Messages();
  EXPECT_NE(Joined(got).find("AreaMarked|ed|"), std::string::npos) << Joined(got);
  // A disabled state still follows the editor but tells nobody.
  Run("zoad.Notify('ed', 'AreaMarked', 0)");
  ed->SetSelection(2, 2);
  idle();
  got = Messages();
  EXPECT_EQ(Joined(got).find("AreaMarked"), std::string::npos) << Joined(got);
  EXPECT_EQ(FindNotification(Object("ed"), TAG_AreaMarked)->LastValue, 0);
}

TEST_F(Notify, EventsOfAWindowWaitingForItsDestructionAreDropped) {
  Create(App("<button>B</button>"));
  Run("zoad.CreateDialog([[<dialog id='d' open='true' notify='SizeChange'>"
      "<vgroup><button>x</button></vgroup></dialog>]])");
  wxDialog *frame = Widget<wxDialog>("d");
  ASSERT_NE(frame, nullptr);
  Messages();
  Run("zoad.FreeDialog('d')");
  // The records are gone while the dialog waits for the next idle time.
  ASSERT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
  wxActivateEvent activate(wxEVT_ACTIVATE, false, frame->GetId());
  Send(frame, activate);
  wxSizeEvent size(wxSize(10, 10), frame->GetId());
  Send(frame, size);
  EXPECT_EQ(TheHost->QueuedNotifications(), 0u);
}

// ---------------------------------------------------------------- synchronous calls

TEST_F(Notify, TheSynchronousCallsReadTheHandlersResultByTheirRules) {
  Create(App("<button id=\"b\">B</button>"));
  NotifyRecord *r = FindNotification(Object("b"), TAG_Button_Pressed);
  ASSERT_NE(r, nullptr);
  struct Case {
    const char *returns;
    int sortRc, sortOut;  // out starts at 77
    int listRc, listOut;
  } cases[] = {
      {"5", 0, 5, 0, 5},
      {"-3.7", 0, -3, 0, -3},
      {"'12'", 0, 12, 0, 12},
      {"'abc'", 0, 0, 0, 0},
      {"nil", 1055, 77, 0, 1},
      {"{}", 1055, 77, 1055, 77},
      {"true", 1055, 77, 1055, 77},
      {"1e300", 0, 2147483647, 0, 2147483647},
  };
  for (const Case &c : cases) {
    Run(std::string("corvantis.handler('Velkara', function(m) return ") + c.returns + " end)");
    int out = 77;
    EXPECT_EQ(CallSortCallback(r, "a", "b", &out), c.sortRc) << c.returns;
    EXPECT_EQ(out, c.sortOut) << c.returns;
    out = 77;
    EXPECT_EQ(CallListCallback(2, 1, nullptr, r, &out), c.listRc) << c.returns;
    EXPECT_EQ(out, c.listOut) << c.returns;
    out = 77;
    EXPECT_EQ(CallActionCallback(r, &out), c.listRc) << c.returns;
    EXPECT_EQ(out, c.listOut) << c.returns;
  }
  lua_State *L = TheHost->Lua();
  int top = lua_gettop(L);
  // A failing handler's code comes back; the stack is as it was.
  Run("corvantis.handler('Velkara', function(m) error('no') end)");
  int out = 77;
  EXPECT_NE(CallSortCallback(r, "a", "b", &out), 0);
  EXPECT_EQ(out, 77);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(TheHost->setTags[CV_TAG_SYNCCALL], 0);
  // No handler at all.
  Run("corvantis.handler('Velkara', nil)");
  EXPECT_EQ(CallSortCallback(r, "a", "b", &out), 1055);
  EXPECT_EQ(CallActionCallback(r, &out), 1055);
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(Notify, TheSynchronousCallsFillTheirOwnFieldsAndTheMessage) {
  Create(App("<button id=\"b\">B</button>"));
  NotifyRecord *r = FindNotification(Object("b"), TAG_Button_Pressed);
  Run("corvantis.handler('Velkara', function(m)\n"
      "  seen = m\n"
      "  seen.tag = synctag()\n"
      "  return 1\n"
      "end, 'ud')");
  int out = 0;
  ASSERT_EQ(CallSortCallback(r, "left", "right", &out), 0);
  EXPECT_EQ(Eval("seen.entry1 .. seen.entry2"), "leftright");
  EXPECT_EQ(Eval("seen.action .. seen.userdata .. seen.id .. seen.attribute .. seen.tag"),
            "VelkaraudbPressed1");
  ASSERT_EQ(CallListCallback(4, 2, "", r, &out), 0);
  EXPECT_EQ(Eval("seen.item .. seen.column .. tostring(seen.row)"), "(none)2nil");
  ASSERT_EQ(CallListCallback(4, 2, nullptr, r, &out), 0);
  EXPECT_EQ(Eval("tostring(seen.item) .. seen.column .. seen.row"), "nil24");

  int brush = 0;
  ASSERT_EQ(CallPaintCallback(TheHost->Lua(), &brush, r, 1, 2, -1, -1, 30, 40, 5, 6, 7, 8), 0);
  EXPECT_EQ(Eval("seen.viewwidth .. seen.viewheight .. seen.x .. seen.y .. seen.width .. seen.height"),
            "304056" "78");
  EXPECT_EQ(Eval("tostring(seen.virtwidth) .. tostring(seen.scrollx)"), "nilnil");
  EXPECT_EQ(Eval("type(seen.brush)"), "userdata");
  ASSERT_EQ(CallPaintCallback(TheHost->Lua(), &brush, r, 1, 2, 300, 400, 30, 40, 5, 6, 7, 8), 0);
  EXPECT_EQ(Eval("seen.virtwidth .. seen.virtheight .. seen.scrollx .. seen.scrolly"), "30040012");
}

// ---------------------------------------------------------------- message fields

TEST_F(Notify, DroppedNamesBecomeATableAndTheListIsFreedOnceReported) {
  Create(App("<button id=\"b\">B</button>"));
  ZoadObject *b = Object("b");
  // The drop target's record: a DropFile row watched on the button.
  static AttributeRow dropRow = {TAG_DropFile, "DropFile", TypeNumber, NULL, 0, 0, FlagN};
  NotifyRecord *r = nullptr;
  ASSERT_EQ(AddNotificationForRow(b, &dropRow, &r, nullptr), 0);
  ASSERT_NE(r, nullptr);
  long before = TheHost->Allocations().live;
  char *list = (char *)HostAlloc(5, "dropfiles");
  memcpy(list, "a\0b\0", 5);
  r->DroppedFiles = list;
  r->EventValue = (10 << 16) | 20;
  lua_State *L = TheHost->Lua();
  lua_newtable(L);
  FillEventMessage(L, EventHandlerHandle, r);
  lua_setglobal(L, "m");
  EXPECT_EQ(Eval("m.x .. ',' .. m.y"), "10,20");
  EXPECT_EQ(Eval("m.triggervalue[0] .. m.triggervalue[1] .. tostring(m.triggervalue[2])"), "abnil");
  EXPECT_EQ(r->DroppedFiles, nullptr);
  EXPECT_EQ(TheHost->Allocations().live, before);
}

// A detached object with a notification, attached and removed in every
// order, then freed: its record is bound at most once (one message per
// event) and unbound wholly (no message once removed, and after FreeObject
// no binding is left that would hand the freed record to the next event).
TEST_F(Notify, ADetachedRecordIsBoundAtMostOnceAndUnboundWhollyInAnyOrder) {
  // How one kind of object is made, attached and made to send its event.
  struct Kind {
    const char *Name;
    const char *Xml;         // CreateObject fragment of the object "obj"
    const char *Parent;      // CreateObject's parent argument, "" for none
    const char *Container;   // what it is appended to
    const char *Watched;     // the object whose notification is switched on
    const char *Attribute;
    bool BindsWhileDetached;  // menu items wait until they are in a menu
    // The event source, taken while the object exists, and its event.
    std::function<wxEvtHandler *()> Source;
    std::function<void(wxEvtHandler *)> Fire;
  };
  auto command = [](wxEventType type) {
    return [type](wxEvtHandler *h) { Command(static_cast<wxWindow *>(h), type); };
  };
  auto window = [](const char *id) { return [id] { return (wxEvtHandler *)Widget<wxWindow>(id); }; };
  int itemId = 0;
  const Kind kinds[] = {
      {"button", "<button id='obj'>B</button>", "g", "g", "obj", "Pressed", true, window("obj"),
       command(wxEVT_BUTTON)},
      {"check box", "<checkbox id='obj'>C</checkbox>", "g", "g", "obj", "Selected", true,
       window("obj"), command(wxEVT_CHECKBOX)},
      {"scroll bar", "<scrollbar id='obj' range='100'/>", "g", "g", "obj", "Level", true,
       window("obj"), [](wxEvtHandler *h) { Scroll(static_cast<wxWindow *>(h), wxEVT_SCROLL_THUMBTRACK); }},
      {"combo box popup", "<combobox id='obj'><item>one</item></combobox>", "g", "g", "obj", "Popup",
       true, window("obj"), command(wxEVT_COMBOBOX_DROPDOWN)},
      {"button in a group", "<hgroup id='obj' frame='true'><button id='inner'>I</button></hgroup>", "g",
       "g", "inner", "Pressed", true, window("inner"), command(wxEVT_BUTTON)},
      {"menu item", "<menuitem id='obj'>Item</menuitem>", "", "m", "obj", "Selected", false,
       [&itemId] {
         itemId = Widget<wxMenuItem>("obj")->GetId();
         return (wxEvtHandler *)Widget<wxMenuItem>("keep")->GetMenu();
       },
       [&itemId](wxEvtHandler *h) { static_cast<wxMenu *>(h)->SendEvent(itemId); }},
  };
  // N Notify, A Append, R Remove, F FreeObject (refused while attached).
  const char *orders[] = {"NARF", "ANRF", "NAFRF", "ARNF", "NF", "NARARF", "ANRNARF", "NNARNARF"};

  for (const Kind &k : kinds) {
    for (const char *order : orders) {
      SCOPED_TRACE(std::string(k.Name) + " " + order);
      Create("<application><menu id='m' title='M'><item id='keep'>Keep</item></menu>"
             "<window id='w'><vgroup><hgroup id='g' frame='true'><button>b</button></hgroup>"
             "</vgroup></window></application>");
      Run(std::string("zoad.CreateObject([[") + k.Xml + "]]" +
          (*k.Parent ? std::string(", '") + k.Parent + "'" : "") + ")");
      wxEvtHandler *source = k.Source();
      ASSERT_NE(source, nullptr);
      wxWeakRef<wxEvtHandler> alive(source);
      // Some records come with the object (a button's Pressed); a detached
      // object's records wait for it to be attached.
      bool record = false, bound = false, attached = false, freed = false;
      for (NotifyRecord *r = Object(k.Watched)->Notifications; r; r = r->Next)
        if (r->Row && r->Row->Name && strcasecmp(r->Row->Name, k.Attribute) == 0) record = true;
      std::string expect = std::string(k.Attribute) + "|" + k.Watched + "|";
      for (const char *step = order; *step; step++) {
        SCOPED_TRACE(std::string("after ") + std::string(order, step - order + 1));
        switch (*step) {
          case 'N':
            Run(std::string("zoad.Notify('") + k.Watched + "', '" + k.Attribute + "', 1)");
            if (!record) bound = attached || k.BindsWhileDetached;
            record = true;
            break;
          case 'A':
            Run(std::string("zoad.DoMethod('") + k.Container + "', 'Append', 'obj')");
            attached = true;
            bound = record;
            break;
          case 'R':
            Run(std::string("zoad.DoMethod('") + k.Container + "', 'Remove', 'obj')");
            attached = bound = false;
            break;
          case 'F':
            if (attached) {
              EXPECT_NE(Fails("zoad.FreeObject('obj')"), "");
              break;
            }
            Run("zoad.FreeObject('obj')");
            freed = true;
            record = bound = false;
            break;
        }
        if (!alive) continue;  // gone with the object: no event to send
        k.Fire(source);
        std::vector<std::string> got = Messages();
        ASSERT_EQ(got.size(), record && bound ? 1u : 0u) << Joined(got);
        if (!got.empty()) {
          EXPECT_EQ(got[0].substr(0, expect.size()), expect);
        }
      }
      EXPECT_TRUE(freed);
      Run("zoad.FreeApp()");
    }
  }
}

}  // namespace
