// DoMethod in process through the stand-in host, with the widgets
// inspected: group membership in the sizers (positions and the spacing gaps
// that go with a member), menu membership, pages, a dialog closed through
// its close box while ShowModal runs, and the paths of help pages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <lua.hpp>

#include <stdio.h>
#include <functional>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "../../backend/wxbackend.h"
#include "../../backend/wxmethods.h"
#include "scripttest.h"
#include "stderrcapture.h"
#include "velkara/object.h"
#include "velkara/tables.h"

extern "C" int gtk_widget_get_sensitive(GtkWidget *widget);
extern "C" int gtk_widget_get_mapped(GtkWidget *widget);
extern "C" void g_object_get(void *object, const char *name, ...);

namespace {

class DoMethod : public ScriptTest {
 protected:
  // Runs code and drops what it returned.
  static void Run(const std::string &code) {
    lua_State *L = host->Lua();
    ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
    lua_settop(L, 0);
  }
  // Objects that may be gone: no expectation that they exist.
  static ZoadObject *Object(const char *id) { return FindObjectById(id); }
  template <typename T>
  static T *Widget(const char *id) {
    ZoadObject *o = Object(id);
    return o ? dynamic_cast<T *>((wxObject *)o->BackendObject) : nullptr;
  }
  // The group's own sizer.
  static wxSizer *SizerOf(const char *id) {
    ZoadObject *o = Object(id);
    if (!o) return nullptr;
    return dynamic_cast<wxSizer *>((wxObject *)(o->InnerSizer ? o->InnerSizer : o->BackendObject));
  }
  // The sizer's items: window labels, "-" for a gap.
  static std::string Items(wxSizer *sizer) {
    std::string s;
    for (wxSizerItem *item : sizer->GetChildren()) {
      if (!s.empty()) s += " ";
      if (item->IsWindow()) s += item->GetWindow()->GetLabel().ToStdString();
      else s += "-";
    }
    return s;
  }
  // Puts the frame on the screen with the keyboard focus in the widget.
  static void FocusOnScreen(wxFrame *frame, wxWindow *widget) {
    frame->Raise();
    widget->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen() && wxWindow::FindFocus() == widget; }))
        << "the frame did not come up with the focus in its widget";
  }
  // Types key with modifiers on the frame, as a user does, then a plain
  // 'x', which goes into the focused text entry: once the 'x' is there,
  // the key before it has been handled. Then the notifications queued
  // meanwhile are delivered (a call posted behind them has run).
  static void PressKey(wxFrame *frame, wxTextCtrl *text, int key, int modifiers) {
    wxUIActionSimulator sim;
    wxPoint inside = frame->GetScreenRect().GetPosition() + wxPoint(20, 60);
    sim.MouseMove(inside);
    WaitFor([&] { return wxGetMousePosition() == inside; });
    size_t before = text->GetValue().length();
    sim.Char(key, modifiers);
    sim.Char('x');
    EXPECT_TRUE(WaitFor([&] { return text->GetValue().length() > before; })) << "the keys did not arrive";
    Run("delivered = false corvantis.post(function() delivered = true end)");
    EXPECT_TRUE(WaitFor([&] {
      Run("corvantis.pump()");
      return Eval("delivered") == "true";
    })) << "the notifications were not delivered";
  }
};

const char *const ThreeButtons =
    "<application><window id='w'><vgroup id='root'>"
    "<vgroup id='g' frame='true'><button id='a'>A</button><button id='b'>B</button>"
    "<button id='c'>C</button></vgroup>"
    "<colgroup id='cg' columns='2' frame='true'><button id='x'>X</button><button id='y'>Y</button></colgroup>"
    "</vgroup></window></application>";

TEST_F(DoMethod, RemovingAMemberTakesTheGapNextToItExceptInAColumnGroup) {
  Run(std::string("zoad.CreateApp([[") + ThreeButtons + "]])");
  wxSizer *g = SizerOf("g");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(Items(g), "A - B - C");
  Run("zoad.DoMethod('g', 'Remove', 'b')");  // a middle member: the gap after it
  EXPECT_EQ(Items(g), "A - C");
  EXPECT_FALSE(Widget<wxButton>("b")->IsShown());
  Run("zoad.DoMethod('g', 'Remove', 'c')");  // the last member: the gap before it
  EXPECT_EQ(Items(g), "A");
  Run("zoad.DoMethod('g', 'Remove', 'a')");  // the only member: no gap
  EXPECT_EQ(Items(g), "");
  wxSizer *cg = SizerOf("cg");
  ASSERT_NE(cg, nullptr);
  ASSERT_EQ(Items(cg), "X Y");
  Run("zoad.DoMethod('cg', 'Remove', 'x')");
  EXPECT_EQ(Items(cg), "Y");
}

TEST_F(DoMethod, AppendPrependAndInsertPlaceMembersWithTheirGaps) {
  Run(std::string("zoad.CreateApp([[") + ThreeButtons + "]])");
  wxSizer *g = SizerOf("g");
  ASSERT_NE(g, nullptr);
  Run("zoad.DoMethod('g', 'Remove', 'a')\n"
      "zoad.DoMethod('g', 'Remove', 'c')\n"
      "zoad.DoMethod('g', 'InitChange')\n"
      "zoad.DoMethod('g', 'Append', 'c')\n"
      "zoad.DoMethod('g', 'Prepend', 'a')\n"
      "zoad.CreateObject('<button id=\"n\">N</button>', 'g')\n"
      "zoad.DoMethod('g', 'Insert', 'n', 'b')\n"
      "zoad.DoMethod('g', 'ExitChange')");
  EXPECT_EQ(Items(g), "A - B - N - C");
  EXPECT_TRUE(Widget<wxButton>("n")->IsShown());
  // A member built in another group moves to the group's window.
  Run("zoad.DoMethod('g', 'Remove', 'n')\n"
      "zoad.DoMethod('cg', 'Append', 'n')");
  EXPECT_EQ(Items(SizerOf("cg")), "X Y N");
  EXPECT_EQ(Widget<wxButton>("n")->GetParent(), Widget<wxButton>("x")->GetParent());
  // Records follow: the removed ones are detached, the attached ones marked.
  EXPECT_EQ(Object("n")->AttachState, 1);
  Run("zoad.DoMethod('g', 'Remove', 'b')");
  EXPECT_EQ(Object("b")->AttachState, 0);
  bool detached = false;
  for (DetachedNode *node = DetachedList; node; node = node->Next)
    if (node->Object == Object("b")) detached = true;
  EXPECT_TRUE(detached);
}

TEST_F(DoMethod, MenuItemsAndMenusJoinAndLeaveMenusAndMenuBars) {
  Run("zoad.CreateApp([[<application><menubar id='mb'><menu id='m1' title='One'><item id='i1'>I1</item>"
      "</menu></menubar><window id='w' menubar='mb'><vgroup><button>x</button></vgroup></window>"
      "</application>]])\n"
      "zoad.CreateObject('<item id=\"ni\">New</item>')\n"
      "zoad.CreateObject('<menu id=\"m2\" title=\"Two\"><item>I2</item></menu>')\n"
      "zoad.DoMethod('m1', 'Insert', 'ni', 'i1')\n"
      "zoad.DoMethod('mb', 'Prepend', 'm2')");
  wxMenu *m1 = Widget<wxMenu>("m1");
  wxMenuBar *bar = Widget<wxMenuBar>("mb");
  ASSERT_TRUE(m1 && bar);
  ASSERT_EQ(m1->GetMenuItemCount(), 2u);
  EXPECT_EQ(m1->FindItemByPosition(1), Widget<wxMenuItem>("ni"));
  ASSERT_EQ(bar->GetMenuCount(), 2u);
  EXPECT_EQ(bar->GetMenu(0), Widget<wxMenu>("m2"));
  EXPECT_EQ(bar->GetMenuLabelText(0), "Two");
  Run("zoad.DoMethod('m1', 'Remove', 'ni')\n"
      "zoad.DoMethod('mb', 'Remove', 'm2')");
  EXPECT_EQ(m1->GetMenuItemCount(), 1u);
  EXPECT_EQ(bar->GetMenuCount(), 1u);
  // Both stay alive outside any menu and can be freed.
  EXPECT_EQ(Widget<wxMenuItem>("ni")->GetMenu(), nullptr);
  Run("zoad.FreeObject('ni')\nzoad.FreeObject('m2')");
}

// A menu item moved to another menu of the bar, or into a submenu, keeps its
// shortcut: the key chooses it as before, and so does the menu it is in.
TEST_F(DoMethod, AMovedMenuItemKeepsItsShortcut) {
  Run("zoad.CreateApp([[<application><menubar id='mb'>"
      "<menu id='m1' title='One'><item id='k' shortcut='ctrl+K' notify='Selected'>Keep</item>"
      "<item>Stay</item></menu>"
      "<menu id='m2' title='Two'><item>Other</item><menu id='sm' title='Sub'><item>S</item></menu></menu>"
      "</menubar>"
      "<window id='w' menubar='mb' open='true'><vgroup><textentry id='te'/></vgroup></window>"
      "</application>]])\n"
      "chosen = 0\n"
      "corvantis.handler('Velkara', function(msg)\n"
      "  if msg.id == 'k' then chosen = chosen + 1 end\n"
      "end)");
  wxFrame *frame = Widget<wxFrame>("w");
  wxTextCtrl *text = Widget<wxTextCtrl>("te");
  ASSERT_TRUE(frame && text);
  FocusOnScreen(frame, text);
  // How often the item was reported by Ctrl+K.
  auto PressCtrlK = [&]() {
    Run("chosen = 0");
    PressKey(frame, text, 'k', wxMOD_CONTROL);
    return Eval("chosen");
  };
  // The item chosen from the menu that holds it (a submenu is its item's).
  auto ChooseFrom = [&](const char *menuId) {
    wxMenu *menu = Widget<wxMenu>(menuId);
    if (!menu && Widget<wxMenuItem>(menuId)) menu = Widget<wxMenuItem>(menuId)->GetSubMenu();
    wxMenuItem *item = Widget<wxMenuItem>("k");
    if (!menu || !item || item->GetMenu() != menu) return std::string("not in ") + menuId;
    Run("chosen = 0");
    menu->SendEvent(item->GetId());
    WaitFor([&] {
      Run("corvantis.pump()");
      return Eval("chosen") != "0";
    });
    return Eval("chosen");
  };
  ASSERT_EQ(PressCtrlK(), "1") << "the shortcut works where the item was made";
  struct Move {
    const char *from, *method, *to;
  } moves[] = {{"m1", "Append", "m2"}, {"m2", "Append", "sm"}, {"m2", "Prepend", "m1"}};
  for (const Move &m : moves) {
    SCOPED_TRACE(std::string(m.method) + " to " + m.to);
    Run(std::string("zoad.DoMethod('") + m.from + "', 'Remove', 'k')\n" + "zoad.DoMethod('" +
        m.to + "', '" + m.method + "', 'k')");
    EXPECT_EQ(ChooseFrom(m.to), "1");
    EXPECT_EQ(PressCtrlK(), "1") << "the moved item keeps its shortcut";
  }
  // Outside any menu it has none.
  Run("zoad.DoMethod('m1', 'Remove', 'k')");
  EXPECT_EQ(PressCtrlK(), "0");
  Run("corvantis.handler('Velkara', nil)");
}

// A moved item shows what it showed and does what it did: a checked toggle
// item stays checked and the next choice unchecks it (before, the mark was
// lost and that choice reported nothing), a disabled item stays greyed, a
// checked radio item stays checked in the run it joins, and a radio item
// alone in its run is checked as any such run is.
TEST_F(DoMethod, AMovedMenuItemKeepsItsStateAndEveryChoiceCounts) {
  Run("zoad.CreateApp([[<application><menubar id='mb'>"
      "<menu id='m1' title='One'><item id='t' type='toggle' shortcut='ctrl+T'>Toggle</item>"
      "<item id='d' shortcut='ctrl+D'>Dim</item>"
      "<item id='r1' type='radio' shortcut='ctrl+1'>R1</item>"
      "<item id='r2' type='radio' shortcut='ctrl+2'>R2</item></menu>"
      "<menu id='m2' title='Two'><item>Other</item>"
      "<item id='q1' type='radio' shortcut='ctrl+3'>Q1</item>"
      "<item id='q2' type='radio' shortcut='ctrl+4'>Q2</item></menu>"
      "</menubar>"
      "<window id='w' menubar='mb' open='true'><vgroup><textentry id='te'/></vgroup></window>"
      "</application>]])\n"
      "seen = {}\n"
      "corvantis.handler('Velkara', function(msg)\n"
      "  if msg.attribute == 'Selected' then seen[#seen + 1] = msg.id .. '=' .. tostring(msg.triggervalue) end\n"
      "end)");
  wxFrame *frame = Widget<wxFrame>("w");
  wxTextCtrl *text = Widget<wxTextCtrl>("te");
  ASSERT_TRUE(frame && text);
  FocusOnScreen(frame, text);
  // What the menus show: the mark of each check and radio item, as the
  // toolkit draws it, and "dim" for an item the user cannot choose.
  auto Shown = [&]() {
    std::string shown;
    for (const char *id : {"t", "d", "r1", "r2", "q1", "q2"}) {
      wxMenuItem *item = Widget<wxMenuItem>(id);
      if (!item || !item->GetMenuItem()) return std::string(id) + " in no menu";
      if (!shown.empty()) shown += " ";
      shown += id;
      if (item->IsCheckable()) shown += item->IsChecked() ? ":1" : ":0";
      if (!gtk_widget_get_sensitive(item->GetMenuItem())) shown += ":dim";
    }
    return shown;
  };
  struct Step {
    const char *script;  // what the script does
    const char *shown;   // what the menus show then
    char key;            // the shortcut then typed (ctrl and the key)
    const char *chosen;  // the notifications it brings
  } steps[] = {
      {"zoad.Set('t', 'Selected', true)\n"
       "zoad.DoMethod('m1', 'Remove', 't') zoad.DoMethod('m2', 'Append', 't')",
       "t:1 d r1:1 r2:0 q1:1 q2:0", 't', "t=0"},
      {"zoad.DoMethod('m2', 'Remove', 't') zoad.DoMethod('m1', 'Prepend', 't')",
       "t:0 d r1:1 r2:0 q1:1 q2:0", 't', "t=1"},
      {"zoad.Set('d', 'Disabled', true)\n"
       "zoad.DoMethod('m1', 'Remove', 'd') zoad.DoMethod('m2', 'Append', 'd')",
       "t:1 d:dim r1:1 r2:0 q1:1 q2:0", 'd', ""},
      {"zoad.Set('d', 'Disabled', false)", "t:1 d r1:1 r2:0 q1:1 q2:0", 'd', "d=0"},
      // r2 joins the run of q1 and q2, checked: q1 is unchecked by it.
      {"zoad.Set('r2', 'Selected', true)\n"
       "zoad.DoMethod('m1', 'Remove', 'r2') zoad.DoMethod('m2', 'Insert', 'r2', 'q2')",
       "t:1 d r1:0 r2:1 q1:0 q2:0", '3', "q1=1"},
      // The run r2 left still works.
      {"", "t:1 d r1:0 r2:0 q1:1 q2:0", '1', "r1=1"},
      // Alone in a run of its own, r2 is checked, as a run's one item is,
      // and choosing it changes nothing.
      {"zoad.DoMethod('m2', 'Remove', 'r2') zoad.DoMethod('m1', 'Prepend', 'r2')",
       "t:1 d r1:1 r2:1 q1:1 q2:0", '2', ""},
  };
  int n = 0;
  for (const Step &step : steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    Run(step.script);
    EXPECT_EQ(Shown(), step.shown);
    Run("seen = {}");
    PressKey(frame, text, step.key, wxMOD_CONTROL);
    EXPECT_EQ(Eval("table.concat(seen, ' ')"), step.chosen);
  }
  Run("corvantis.handler('Velkara', nil)");
}

// A menu's Title names the menu where the bar shows it, also after menus
// were added by a method: Set and Get agree, and no other menu changes.
TEST_F(DoMethod, AMenuTitleFollowsTheMenusPlaceInTheBar) {
  Run("zoad.CreateApp([[<application><menubar id='mb'><menu id='m1' title='One'><item>I1</item></menu>"
      "<menu id='m3' title='Three'><item>I3</item></menu></menubar>"
      "<window id='w' menubar='mb'><vgroup><button>x</button></vgroup></window></application>]])\n"
      "zoad.CreateObject('<menu id=\"m0\" title=\"Zero\"><item>I0</item></menu>')\n"
      "zoad.CreateObject('<menu id=\"m2\" title=\"Two\"><item>I2</item></menu>')\n"
      "zoad.DoMethod('mb', 'Prepend', 'm0')\n"
      "zoad.DoMethod('mb', 'Insert', 'm2', 'm1')");
  wxMenuBar *bar = Widget<wxMenuBar>("mb");
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetMenuCount(), 4u);
  struct Case {
    const char *id, *title;
    size_t position;
  } cases[] = {{"m3", "Drei", 3}, {"m1", "Eins", 1}, {"m0", "Null", 0}, {"m2", "Zwei", 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    Run(std::string("zoad.Set('") + c.id + "', 'Title', '" + c.title + "')");
    EXPECT_EQ(Eval(std::string("zoad.Get('") + c.id + "', 'Title')"), c.title);
    EXPECT_EQ(bar->GetMenu(c.position), Widget<wxMenu>(c.id));
    EXPECT_EQ(bar->GetMenuLabelText(c.position), c.title);
  }
  const char *shown[] = {"Null", "Eins", "Zwei", "Drei"};
  for (size_t i = 0; i < 4; i++) EXPECT_EQ(bar->GetMenuLabelText(i), shown[i]) << i;
}

// A window whose menu bar the user has open (a click on its title shows the
// menu), taken out of the application and freed: its bar stays, free, and
// was still active, so GTK ended it only when FreeApp destroyed it, and gave
// the bar, a top-level widget of its own by then, to a call for windows
// ("invalid cast from 'GtkMenuBar' to 'GtkWindow'"). The bar ends as it
// leaves its window: FreeApp is quiet.
TEST_F(DoMethod, AMenuBarOpenWhenItsWindowIsFreedEndsAsItLeaves) {
  ScriptTest::Create(
      "<application id=\"app\"><menubar id=\"mb\"><menu id=\"m1\" title=\"File\"><item>Open</item></menu>"
      "</menubar><window id=\"main\" menubar=\"mb\"><vgroup><button>Button</button></vgroup></window>"
      "</application>");
  wxFrame *frame = Widget<wxFrame>("main");
  wxMenu *menu = Widget<wxMenu>("m1");
  ASSERT_TRUE(frame && menu);
  ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
  // The bar runs along the top of the frame (no window manager, so no
  // decorations above it); its first title starts at the left.
  wxUIActionSimulator sim;
  for (int i = 0; i < 20 && !gtk_widget_get_mapped(menu->m_menu); i++) {
    sim.MouseMove(frame->GetScreenPosition() + wxPoint(10, 8));
    wxYield();
    sim.MouseClick();
    WaitFor([&] { return gtk_widget_get_mapped(menu->m_menu) != 0; });
  }
  ASSERT_TRUE(gtk_widget_get_mapped(menu->m_menu)) << "the menu did not open";
  wxWeakRef<wxFrame> gone(frame);
  Run("zoad.DoMethod('app', 'RemoveWindow', 'main') zoad.FreeObject('main')");
  ASSERT_TRUE(WaitFor([&] { return !gone; }));
  EXPECT_FALSE(gtk_widget_get_mapped(menu->m_menu));
  StderrCapture complaints;
  Run("zoad.FreeApp()");
  EXPECT_EQ(complaints.Text(), "");
}

// A combo box's Open and Close show and hide its list, outside any input
// event, without GTK's complaint that it had no event to open the list with.
TEST_F(DoMethod, AComboBoxListOpensAndClosesByMethodWithoutComplaint) {
  ScriptTest::Create(
      "<application><window id=\"main\"><vgroup><combobox id=\"cmb\" value=\"x\"><item>x</item>"
      "<item>y</item></combobox></vgroup></window></application>");
  wxComboBox *combo = Widget<wxComboBox>("cmb");
  ASSERT_TRUE(combo);
  auto await = [](const std::function<bool()> &done) {
    for (int i = 0; i < 6000 && !done(); i++) {
      wxYield();
      wxMilliSleep(10);
    }
    return done();
  };
  auto shown = [&] {
    int popupShown = 0;
    g_object_get(combo->m_widget, "popup-shown", &popupShown, nullptr);
    return popupShown != 0;
  };
  ASSERT_TRUE(await([&] { return combo->IsShownOnScreen(); }));
  StderrCapture complaints;
  Run("zoad.DoMethod('cmb', 'Open')");
  EXPECT_TRUE(await(shown)) << "the list did not open";
  Run("zoad.DoMethod('cmb', 'Close')");
  EXPECT_TRUE(await([&] { return !shown(); })) << "the list did not close";
  EXPECT_EQ(complaints.Text(), "");
}

TEST_F(DoMethod, PagesJoinAndLeaveAPageViewAndTheLastOneNotifies) {
  Run("zoad.CreateApp([[<application><window id='w'><vgroup>"
      "<pageview id='pv' notify='Active'><vgroup id='p1' title='One'><button>x</button></vgroup></pageview>"
      "</vgroup></window></application>]])\n"
      "zoad.CreateObject('<vgroup id=\"p2\"><button>y</button></vgroup>', 'pv')\n"
      "zoad.DoMethod('pv', 'Prepend', 'p2')\n"
      "events = {}\n"
      "corvantis.handler('Velkara', function(msg) events[#events + 1] = msg.id end)");
  wxBookCtrlBase *book = Widget<wxBookCtrlBase>("pv");
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->GetPageCount(), 2u);
  EXPECT_EQ(book->GetPageText(0), "Tab");  // no Title
  EXPECT_EQ(Object("p2")->Parent, Object("pv"));
  Run("zoad.DoMethod('pv', 'Remove', 'p2')\ncorvantis.pump(4)\nassert(#events == 0)");
  Run("zoad.DoMethod('pv', 'Remove', 'p1')\ncorvantis.pump(4)\n"
      "assert(#events == 1 and events[1] == 'pv', #events)\ncorvantis.handler('Velkara', nil)");
  EXPECT_EQ(book->GetPageCount(), 0u);
}

#ifdef __WXGTK__
extern "C" {
typedef void (*GLogHandler)(const char *domain, int level, const char *message, void *data);
unsigned g_log_set_handler(const char *domain, int levels, GLogHandler handler, void *data);
void g_log_remove_handler(const char *domain, unsigned id);
}

// Counts the GTK criticals and warnings logged while it lives.
class GtkComplaints {
 public:
  GtkComplaints() : Id(g_log_set_handler("Gtk", CriticalOrWarning, Count, this)) {}
  ~GtkComplaints() { g_log_remove_handler("Gtk", Id); }
  std::vector<std::string> Messages;

 private:
  enum { CriticalOrWarning = (1 << 3) | (1 << 4) };
  static void Count(const char *, int, const char *message, void *data) {
    static_cast<GtkComplaints *>(data)->Messages.push_back(message ? message : "");
  }
  unsigned Id;
};

// An object made for a page view goes into a group instead, or becomes a
// page of the page view it was made for: it moves there like any other, in
// GTK as in wx, and the window is freed cleanly. The page view may itself
// be a page of another page view (made by the script and added as a page,
// two levels deep too): the object is built beside the outermost one, never
// inside a book it is no page of, where GTK would keep it when it moves.
TEST_F(DoMethod, AnObjectMadeForAPageViewCanJoinAGroup) {
  const char *objects[] = {"<button id=\"n\">N</button>",
                           "<vgroup id=\"n\" frame=\"true\"><button>N</button></vgroup>",
                           "<vgroup id=\"n\"><button>N</button></vgroup>"};
  struct Book {
    const char *id;     // the page view the object is made for
    const char *setup;  // what makes it a page of pv
  };
  const Book books[] = {
      {"pv", ""},
      {"pv2",
       "zoad.CreateObject([[<pageview id='pv2'><vgroup title='P'><button>p</button></vgroup>"
       "</pageview>]], 'pv')\nzoad.DoMethod('pv', 'Append', 'pv2')\n"},
      {"pv3",
       "zoad.CreateObject([[<pageview id='pv2'><vgroup title='P'><button>p</button></vgroup>"
       "</pageview>]], 'pv')\nzoad.DoMethod('pv', 'Prepend', 'pv2')\n"
       "zoad.CreateObject([[<pageview id='pv3'><vgroup title='Q'><button>q</button></vgroup>"
       "</pageview>]], 'pv2')\nzoad.DoMethod('pv2', 'Append', 'pv3')\n"},
  };
  for (const Book &book : books) {
    for (const char *object : objects) {
      // A button cannot be a page: it only goes into the group.
      bool page = std::string(object).find("<vgroup") == 0;
      for (const char *into : {"g", page ? book.id : nullptr}) {
        if (!into) continue;
        SCOPED_TRACE(std::string(book.id) + " " + object + " into " + into);
        GtkComplaints complaints;
        Run("zoad.CreateApp([[<application><window id='w' open='true'><vgroup>"
            "<hgroup id='g' frame='true'><button id='a'>A</button></hgroup>"
            "<pageview id='pv'><vgroup title='One'><button>x</button></vgroup></pageview>"
            "</vgroup></window></application>]])\n" +
            std::string(book.setup) + "corvantis.pump(4)\n" + "zoad.CreateObject('" + object +
            "', '" + book.id + "')");
        // Built beside the books: no book holds a child that is none of its
        // pages.
        ZoadObject *made = Object("n");
        ASSERT_NE(made, nullptr);
        if (wxWindow *w = dynamic_cast<wxWindow *>((wxObject *)made->BackendObject)) {
          EXPECT_EQ(wxDynamicCast(w->GetParent(), wxBookCtrlBase), nullptr);
        }
        bool group = std::string(into) == "g";
        Run(std::string(group ? "zoad.DoMethod('g', 'InitChange')\n" : "") + "zoad.DoMethod('" +
            into + "', 'Append', 'n')\n" + (group ? "zoad.DoMethod('g', 'ExitChange')\n" : "") +
            "corvantis.pump(4)");
        if (group) {
          wxSizer *g = SizerOf("g");
          ASSERT_NE(g, nullptr);
          EXPECT_EQ(g->GetItemCount(), 3u);  // A, the gap, the new member
        } else {
          wxBookCtrlBase *target = dynamic_cast<wxBookCtrlBase *>((wxObject *)Object(into)->BackendObject);
          ASSERT_NE(target, nullptr);
          EXPECT_EQ(target->GetPageCount(), 2u);
        }
        Run(std::string("zoad.DoMethod('") + into + "', 'Remove', 'n')\nzoad.FreeObject('n')\n" +
            "zoad.FreeApp()");
        EXPECT_TRUE(complaints.Messages.empty()) << complaints.Messages.front();
      }
    }
  }
}
#endif

// A style method on a range that reaches past the text, or ends at -1,
// styles every character from its start on; a range that starts past the
// text styles nothing.
TEST_F(DoMethod, TextStylesReachToTheEndOfTheText) {
  struct Case {
    const char *call;
    const char *styled;  // per character: '1' where the style is on
  } cases[] = {
      {"'SetBold', 2, -1, 1", "001111"},      {"'SetBold', 1, 99, 1", "011111"},
      {"'SetItalic', 3, -1, 1", "000111"},    {"'SetUnderline', 0, 7, 1", "111111"},
      {"'SetColor', 4, -1, 0xff0000", "000011"}, {"'SetBold', 1, 3, 1", "011000"},
      {"'SetBold', 6, -1, 1", "000000"},      {"'SetBold', 9, -1, 1", "000000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.call);
    Run("zoad.CreateApp([[<application><window id='w'><vgroup><texteditor id='ed'/></vgroup></window>"
        "</application>]])\nzoad.Set('ed', 'Text', 'abcdef')\nzoad.DoMethod('ed', " +
        std::string(c.call) + ")");
    wxTextCtrl *text = Widget<wxTextCtrl>("ed");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetLastPosition(), 6);
    std::string styled;
    for (long p = 0; p < 6; p++) {
      wxTextAttr attr;
      text->GetStyle(p, attr);
      wxColour colour = attr.GetTextColour();
      bool on = attr.GetFontWeight() == wxFONTWEIGHT_BOLD || attr.GetFontStyle() == wxFONTSTYLE_ITALIC ||
                attr.GetFontUnderlined() || (colour.IsOk() && colour.Red() == 255 && colour.Green() == 0);
      styled += on ? '1' : '0';
    }
    EXPECT_EQ(styled, c.styled);
    Run("zoad.FreeApp()");
  }
}

// Removing the selected page, in every page mode, notifies nothing while
// other pages remain: the page the book selects instead is no user's choice.
TEST_F(DoMethod, RemovingTheSelectedPageNotifiesNothing) {
  for (const char *mode : {"Tabs", "List", "Choice", "None"}) {
    SCOPED_TRACE(mode);
    Run(std::string("zoad.CreateApp([[<application><window id='w'><vgroup>"
                    "<pageview id='pv' notify='Active' active='1' mode='") +
        mode +
        "'><vgroup id='p1' title='One'><button>x</button></vgroup>"
        "<vgroup id='p2' title='Two'><button>y</button></vgroup>"
        "<vgroup id='p3' title='Three'><button>z</button></vgroup></pageview>"
        "</vgroup></window></application>]])\n"
        "events = {}\n"
        "corvantis.handler('Velkara', function(msg) events[#events + 1] = msg.id end)");
    wxBookCtrlBase *book = Widget<wxBookCtrlBase>("pv");
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetSelection(), 1);
    Run("corvantis.pump(4)\nevents = {}");
    Run("zoad.DoMethod('pv', 'Remove', 'p2')\ncorvantis.pump(4)\nassert(#events == 0, #events)");
    EXPECT_EQ(book->GetPageCount(), 2u);
    EXPECT_NE(book->GetSelection(), wxNOT_FOUND);
    // The page selected instead is removed in turn, then the last one.
    Run("events = {}\nzoad.DoMethod('pv', 'Remove', zoad.DoMethod('pv', 'GetPageID', 'Active'))\n"
        "corvantis.pump(4)\nassert(#events == 0, #events)");
    Run("events = {}\nzoad.DoMethod('pv', 'Remove', zoad.DoMethod('pv', 'GetPageID', 'Active'))\n"
        "corvantis.pump(4)\nassert(#events == 1 and events[1] == 'pv', #events)\n"
        "corvantis.handler('Velkara', nil)");
    EXPECT_EQ(book->GetPageCount(), 0u);
    Run("zoad.FreeApp()");
  }
}

// Closes the dialog through its close box once its modal level runs.
class Closer : public wxTimer {
 public:
  explicit Closer(wxDialog *dialog) : Dialog(dialog) {}
  void Notify() override {
    if (Dialog->IsModal()) Dialog->Close();
    else StartOnce(10);
  }
  wxDialog *Dialog;
};

TEST_F(DoMethod, ADialogClosedThroughItsCloseBoxIsFreedWhenShowModalReturns) {
  Run("zoad.CreateApp([[<application><window id='w'><vgroup><button>x</button></vgroup></window>"
      "</application>]])\n"
      "zoad.CreateDialog('<dialog id=\"d\"><vgroup><button>OK</button></vgroup></dialog>', 'w')");
  wxDialog *dialog = Widget<wxDialog>("d");
  ASSERT_NE(dialog, nullptr);
  Closer closer(dialog);
  closer.StartOnce(20);
  Run("assert(zoad.DoMethod('d', 'ShowModal') == 0)\n"
      "assert(zoad.HaveObject('d') == 0, 'the dialog is freed')");
}

// Ends the active modal loop when the script's last modal level has ended
// but its ShowModal has not returned a generous while (30 s) later, so that
// a level that never returns fails the test instead of hanging it.
class StuckLevelBreaker : public wxTimer {
 public:
  explicit StuckLevelBreaker(lua_State *L) : L(L) {}
  void Notify() override {
    lua_getglobal(L, "outer_ended");
    bool ended = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (!ended) return;
    if (!Ended) {
      Ended = true;
      Since.Start();
    }
    if (Since.Time() > 30000) {
      Broke = true;
      Stop();
      if (wxEventLoopBase *loop = wxEventLoopBase::GetActive()) loop->Exit(-1);
    }
  }
  lua_State *L;
  bool Ended = false;
  wxStopWatch Since;
  bool Broke = false;
};

struct NestedModalCase {
  const char *name;
  const char *script;  // runs with the dialogs a, b and c made; notes what returned
  const char *order;
};

TEST_F(DoMethod, NestedModalLevelsReturnInTheOrderTheyUnwind) {
  const NestedModalCase cases[] = {
      {"the outer level ended from the inner one",
       "corvantis.timer(20, function()\n"
       "  corvantis.timer(20, function()\n"
       "    zoad.DoMethod('a', 'EndModal', 5, 1)\n"
       "    zoad.DoMethod('b', 'EndModal', 6, 1)\n"
       "    outer_ended = true\n"
       "  end)\n"
       "  note('b' .. zoad.DoMethod('b', 'ShowModal'))\n"
       "end)\n"
       "note('a' .. zoad.DoMethod('a', 'ShowModal'))\n",
       "b6 a5"},
      {"the outer level ended from the innermost, the middle one later",
       "corvantis.timer(20, function()\n"
       "  corvantis.timer(20, function()\n"
       "    corvantis.timer(20, function()\n"
       "      zoad.DoMethod('a', 'EndModal', 1, 1)\n"
       "      zoad.DoMethod('c', 'EndModal', 3, 1)\n"
       "    end)\n"
       "    note('c' .. zoad.DoMethod('c', 'ShowModal'))\n"
       "    corvantis.timer(20, function()\n"
       "      zoad.DoMethod('b', 'EndModal', 2, 1)\n"
       "      outer_ended = true\n"
       "    end)\n"
       "  end)\n"
       "  note('b' .. zoad.DoMethod('b', 'ShowModal'))\n"
       "end)\n"
       "note('a' .. zoad.DoMethod('a', 'ShowModal'))\n",
       "c3 b2 a1"},
      {"the outer level ended again from its own level: the first end holds",
       "corvantis.timer(20, function()\n"
       "  corvantis.timer(20, function()\n"
       "    zoad.DoMethod('a', 'EndModal', 5, 1)\n"
       "    zoad.DoMethod('b', 'EndModal', 6, 1)\n"
       "  end)\n"
       "  note('b' .. zoad.DoMethod('b', 'ShowModal'))\n"
       "  zoad.DoMethod('a', 'EndModal', 9, 1)\n"
       "  outer_ended = true\n"
       "end)\n"
       "note('a' .. zoad.DoMethod('a', 'ShowModal'))\n",
       "b6 a5"},
      {"the outer level ended from the inner one and freed",
       "corvantis.timer(20, function()\n"
       "  corvantis.timer(20, function()\n"
       "    zoad.DoMethod('a', 'EndModal', 4)\n"
       "    zoad.DoMethod('b', 'EndModal', 6, 1)\n"
       "    outer_ended = true\n"
       "  end)\n"
       "  note('b' .. zoad.DoMethod('b', 'ShowModal'))\n"
       "end)\n"
       "note('a' .. zoad.DoMethod('a', 'ShowModal'))\n"
       "note('have a ' .. zoad.HaveObject('a'))\n",
       "b6 a4 have a 0"},
  };
  for (const NestedModalCase &c : cases) {
    SCOPED_TRACE(c.name);
    Run("zoad.CreateApp([[<application><window id='w'><vgroup><button>x</button></vgroup></window>"
        "</application>]])\n"
        "for _, id in ipairs({'a', 'b', 'c'}) do\n"
        "  zoad.CreateDialog('<dialog id=\"' .. id .. '\"><vgroup><button>' .. id .. '</button></vgroup></dialog>', 'w')\n"
        "end\n"
        "order, outer_ended = {}, false\n"
        "function note(s) order[#order + 1] = s end");
    StuckLevelBreaker breaker(host->Lua());
    breaker.Start(10);
    Run(c.script);
    breaker.Stop();
    EXPECT_FALSE(breaker.Broke) << "a ShowModal did not return once its level had ended";
    EXPECT_EQ(Eval("table.concat(order, ' ')"), c.order);
    EXPECT_EQ(ModalDepth(), 0);
    Run("zoad.FreeApp()");
  }
}

TEST_F(DoMethod, HelpPagesStayInsideTheHelpFolder) {
  struct Case {
    const char *help, *node, *path;  // path NULL: refused
  } cases[] = {
      {"docs/manual.html", ":contents", "docs/manual.html"},
      {"docs/manual.html", ":search", "docs/manual.html"},
      {"docs/manual.html", "intro", "docs/intro.html"},
      {"docs/manual.html", "intro.html", "docs/intro.html"},
      {"docs", ":contents", "docs/index.html"},
      {"docs", ":index", "docs/_findex.html"},
      {"docs", "../../etc/passwd", nullptr},
      {"docs", "..", nullptr},
      {"docs", "a\\b", nullptr},
      {"docs", "", nullptr},
  };
  char path[HELP_PATH_SIZE];
  for (const Case &c : cases) {
    int ok = BuildHelpPath(c.help, c.node, path);
    if (!c.path) {
      EXPECT_EQ(ok, 0) << c.node;
      continue;
    }
    ASSERT_EQ(ok, 1) << c.node;
    EXPECT_STREQ(path, c.path) << c.help << " " << c.node;
  }
  // A path that does not fit its buffer is refused, not cut.
  std::string longHelp(HELP_PATH_SIZE - 4, 'd');
  EXPECT_EQ(BuildHelpPath(longHelp.c_str(), "intro", path), 0);
  // The index file is used when it exists.
  std::string dir = MakeTempFolder("velkara-help", false);
  ASSERT_EQ(system(("touch " + dir + "/findex.html").c_str()), 0);
  EXPECT_EQ(BuildHelpPath(dir.c_str(), ":index", path), 1);
  EXPECT_EQ(std::string(path), dir + "/findex.html");
  RemoveFolderTree(dir);
}

TEST_F(DoMethod, ShowHelpOpensAFileUrlOfThePage) {
  static std::vector<std::string> opened;
  OpenHelpPage = [](const wxString &url) {
    opened.push_back(url.ToStdString());
    return true;
  };
  Run("zoad.CreateApp([[<application id='app' helpfile='/tmp/docs/manual.html'><window id='w'><vgroup>"
      "<button>x</button></vgroup></window></application>]])\n"
      "zoad.DoMethod('app', 'ShowHelp', 'Contents')\n"
      "zoad.DoMethod('app', 'ShowHelpNode', 'intro')\n"
      "zoad.DoMethod('app', 'ShowHelpNode', '../../bin/sh')");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "file:///tmp/docs/manual.html");
  EXPECT_EQ(opened[1], "file:///tmp/docs/intro.html");
}

// Help pages that are there but are no regular files (a FIFO that nobody
// writes, a folder) are neither opened by the plug-in, which would wait on
// the FIFO for ever, nor handed to the browser.
TEST_F(DoMethod, HelpPagesThatAreNoRegularFilesAreNotUsed) {
  static std::vector<std::string> opened;
  OpenHelpPage = [](const wxString &url) {
    opened.push_back(url.ToStdString());
    return true;
  };
  std::string dir = MakeTempFolder("velkara-help", false);
  ASSERT_EQ(mkfifo((dir + "/findex.html").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir + "/fifo.html").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir + "/folder.html").c_str(), 0700), 0);
  char path[HELP_PATH_SIZE];
  EXPECT_EQ(BuildHelpPath(dir.c_str(), ":index", path), 1);
  EXPECT_EQ(std::string(path), dir + "/_findex.html");
  Run("zoad.CreateApp([[<application id='app' helpfile='" + dir +
      "/manual.html'><window id='w'><vgroup><button>x</button></vgroup></window></application>]])\n"
      "zoad.DoMethod('app', 'ShowHelpNode', 'fifo')\n"
      "zoad.DoMethod('app', 'ShowHelpNode', 'folder')\n"
      "zoad.DoMethod('app', 'ShowHelpNode', 'intro')");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "file://" + dir + "/intro.html");
  Run("zoad.FreeApp()");
  RemoveFolderTree(dir);
}

}  // namespace
