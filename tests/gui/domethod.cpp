// DoMethod in process through the stand-in host, with the widgets
// inspected: group membership in the sizers (positions and the spacing gaps
// that go with a member), menu membership, pages, a dialog closed through
// its close box while ShowModal runs, and the paths of help pages.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <stdio.h>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include "../../backend/wxmethods.h"
#include "scripttest.h"
#include "velkara/object.h"
#include "velkara/tables.h"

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

}  // namespace
