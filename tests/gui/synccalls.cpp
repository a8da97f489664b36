// Commands run by the script from inside a synchronous call: while a widget
// waits for the script's answer (a sort comparison, a paint, the start of an
// in-place edit, a context-menu veto), the script may call any command. The
// ones that would free that widget, or change the rows it is working on,
// are refused with an error until the call returns; every other command
// runs. One table: each kind of call against each command, under the
// sanitizers in the sanitizer build.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <string>
#include <vector>

#include <wx/dataview.h>
#include <wx/window.h>

#include "../../backend/wxmypanel.h"
#include "../../backend/wxmyscroll.h"
#include "displaytest.h"
#include "scripttest.h"
#include "velkara/object.h"

namespace {

const char StillAttached[] = "Cannot free object while it is still attached!";
const char WrongUsage[] = "Wrong usage/parameters for this command!";

// The window holds nothing of interest; everything the calls concern lives
// in the dialog "d" (so that FreeDialog frees it), except the report list
// "ol" made by CreateObject inside that dialog (so that FreeObject frees it).
const char AppXml[] =
    "<application><menu id=\"ctx\" title=\"C\"><item id=\"cut\">Cut</item></menu>"
    "<window id=\"w\" open=\"true\"><vgroup><button id=\"b\">B</button></vgroup></window>"
    "</application>";
const char DialogXml[] =
    "<dialog id=\"d\" width=\"500\" height=\"600\"><vgroup>"
    "<listview id=\"rl\" forcemode=\"Listview\" contextmenu=\"ctx\" notify=\"CompareItems; ContextMenu\">"
    "<column id=\"rlc\" sortable=\"true\" title=\"A\"/></listview>"
    "<listview id=\"dl\" forcemode=\"Dataview\" contextmenu=\"ctx\" "
    "notify=\"CompareItems; StartEditing; ContextMenu\">"
    "<column id=\"dlc\" sortable=\"true\" editable=\"true\" title=\"A\"/></listview>"
    "<treeview id=\"tv\" editablenodes=\"true\" contextmenu=\"ctx\" "
    "notify=\"StartEditing; ContextMenu\"><column/>"
    "<node id=\"n1\" name=\"N1\"><leaf id=\"x1\"><item>x</item></leaf></node>"
    "<node id=\"n2\" name=\"N2\"/></treeview>"
    "<vgroup id=\"pg\" notify=\"Paint\"><rectangle/></vgroup>"
    "<scrollcanvas id=\"sc\" notify=\"Paint\" virtwidth=\"600\" virtheight=\"600\"/>"
    "</vgroup></dialog>";

int SyncTagNow(lua_State *L);

class SyncCalls : public ScriptTest {
 public:
  static cvhost::Host *Host() { return host; }

 protected:
  static void SetUpTestSuite() {
    ScriptTest::SetUpTestSuite();
    lua_register(host->Lua(), "synctag", SyncTagNow);
    // A handler's error would otherwise be shown in a message box that
    // waits for a click; the cases check their outcomes themselves.
    Run("corvantis.passerrors(true)");
  }
  static void TearDownTestSuite() {
    Run("corvantis.passerrors(false)");
    ScriptTest::TearDownTestSuite();
  }
  void TearDown() override {
    Run("corvantis.handler('Velkara', nil)");
    ScriptTest::TearDown();
    PumpEvents();
  }

  // The application, the shown dialog "d", the detached report list "ol",
  // and three rows in each list.
  static void Build() {
    Run("corvantis.handler('Velkara', function(m) if m.attribute == 'CompareItems' then "
        "return m.entry1 < m.entry2 and -1 or (m.entry1 > m.entry2 and 1 or 0) end end)");
    Create(AppXml);
    Run(std::string("zoad.CreateDialog([[") + DialogXml + "]], 'w')");
    Run("zoad.CreateObject([[<listview id='ol' forcemode='Listview'>"
        "<column id='olc' sortable='true' title='A'/></listview>]], 'd')");
    Run("zoad.Notify('ol', 'CompareItems', 1)");
    Run("for _, id in ipairs({'rl', 'dl', 'ol'}) do "
        "  for _, t in ipairs({'b', 'c', 'a'}) do zoad.DoMethod(id, 'Insert', 'Bottom', t) end "
        "end");
    Run("zoad.Set('d', 'Open', 1)");
    PumpEvents();
  }

  static wxDataViewCtrl *DataView(const char *id) { return Widget<wxDataViewCtrl>(id); }
  // The first top-level item of a data view.
  static wxDataViewItem FirstItem(wxDataViewCtrl *dv) {
    wxDataViewItemArray items;
    if (dv && dv->GetModel()) dv->GetModel()->GetChildren(wxDataViewItem(), items);
    return items.empty() ? wxDataViewItem() : items[0];
  }
  static void Repaint(wxWindow *w) {
    if (!w) return;
    w->Refresh();
    w->Update();
    PumpEvents();
  }
};

// The value of host tag 33 right now, for the script.
int SyncTagNow(lua_State *L) {
  auto it = SyncCalls::Host()->setTags.find(CV_TAG_SYNCCALL);
  lua_pushnumber(L, it == SyncCalls::Host()->setTags.end() ? -1 : (double)it->second);
  return 1;
}

// A kind of synchronous call: the attribute of its message, the list whose
// rows the list commands change (the list concerned, or for a paint any
// list), and how the test makes the widget ask.
struct CallKind {
  const char *Name;
  const char *Attribute;
  const char *List;
  const char *Column;  // the list's sortable column; NULL: the list is the tree
  bool ListConcerned;  // the list commands change the rows the call works on
  const char *Free;    // frees the object concerned
  std::function<void()> Ask;
};

// A command run from inside the call; NULL where a kind has no such
// command. %L is the list, %C its column.
struct Command {
  const char *Name;
  const char *List;  // for a list
  const char *Tree;  // for the tree
};

std::string Expand(std::string code, const CallKind &k) {
  for (size_t p; (p = code.find("%L")) != std::string::npos;) code.replace(p, 2, k.List);
  for (size_t p; (p = code.find("%C")) != std::string::npos;) code.replace(p, 2, k.Column ? k.Column : "");
  return code;
}

TEST_F(SyncCalls, CommandsFromInsideEachCallAreRefusedOrRunWithoutTouchingFreedMemory) {
  auto run = [](const char *code) { return [code] { Run(code); }; };
  // A data-view event on the first item of a list or tree.
  auto onItem = [](const char *id, wxEventType type) {
    return [id, type] {
      wxDataViewCtrl *dv = DataView(id);
      ASSERT_NE(dv, nullptr);
      wxDataViewEvent event(type, dv, FirstItem(dv));
      event.SetColumn(0);
      dv->ProcessWindowEvent(event);
    };
  };
  const std::vector<CallKind> kinds = {
      {"report list Sort", "CompareItems", "rl", "rlc", true, "zoad.FreeDialog('d')",
       run("zoad.DoMethod('rl', 'Sort')")},
      {"report list sorted Insert", "CompareItems", "rl", "rlc", true, "zoad.FreeDialog('d')",
       run("zoad.DoMethod('rl', 'Insert', 'Sorted', 'bb')")},
      {"report list SortOrder", "CompareItems", "rl", "rlc", true, "zoad.FreeDialog('d')",
       run("zoad.Set('rlc', 'SortOrder', 'Descending')")},
      {"detached report list Sort", "CompareItems", "ol", "olc", true, "zoad.FreeObject('ol')",
       run("zoad.DoMethod('ol', 'Sort')")},
      {"data view Sort", "CompareItems", "dl", "dlc", true, "zoad.FreeDialog('d')",
       run("zoad.DoMethod('dl', 'Sort')")},
      {"data view sorted Insert", "CompareItems", "dl", "dlc", true, "zoad.FreeDialog('d')",
       run("zoad.DoMethod('dl', 'Insert', 'Sorted', 'bb')")},
      {"data view SortOrder", "CompareItems", "dl", "dlc", true, "zoad.FreeDialog('d')",
       run("zoad.Set('dlc', 'SortOrder', 'Descending')")},
      {"data view StartEditing", "StartEditing", "dl", "dlc", true, "zoad.FreeDialog('d')",
       onItem("dl", wxEVT_DATAVIEW_ITEM_START_EDITING)},
      {"data view ContextMenu", "ContextMenu", "dl", "dlc", true, "zoad.FreeDialog('d')",
       onItem("dl", wxEVT_DATAVIEW_ITEM_CONTEXT_MENU)},
      {"tree StartEditing", "StartEditing", "tv", nullptr, true, "zoad.FreeDialog('d')",
       onItem("tv", wxEVT_DATAVIEW_ITEM_START_EDITING)},
      {"tree ContextMenu", "ContextMenu", "tv", nullptr, true, "zoad.FreeDialog('d')",
       onItem("tv", wxEVT_DATAVIEW_ITEM_CONTEXT_MENU)},
      {"report list ContextMenu", "ContextMenu", "rl", "rlc", true, "zoad.FreeDialog('d')",
       [] {
         wxWindow *lv = Widget<wxWindow>("rl");
         ASSERT_NE(lv, nullptr);
         wxContextMenuEvent event(wxEVT_CONTEXT_MENU, lv->GetId(), lv->ClientToScreen(wxPoint(5, 5)));
         event.SetEventObject(lv);
         lv->ProcessWindowEvent(event);
       }},
      {"painted group", "Paint", "rl", "rlc", false, "zoad.FreeDialog('d')",
       [] {
         ZoadObject *g = Object("pg");
         Repaint(g ? dynamic_cast<wxMyPanel *>((wxWindow *)g->ContainerWindow) : nullptr);
       }},
      {"scroll canvas", "Paint", "rl", "rlc", false, "zoad.FreeDialog('d')",
       [] { Repaint(Widget<wxMyScrolledCanvas>("sc")); }},
  };
  const char *createApp =
      "zoad.CreateApp([[<application><window><vgroup><button/></vgroup></window></application>]])";
  const std::vector<Command> commands = {
      {"FreeApp", "zoad.FreeApp()", "zoad.FreeApp()"},
      {"CreateApp", createApp, createApp},
      {"free the object concerned", "", ""},
      {"Clear", "zoad.DoMethod('%L', 'Clear')", "zoad.DoMethod('%L', 'Clear')"},
      {"Insert", "zoad.DoMethod('%L', 'Insert', 'Top', 'new')",
       "zoad.DoMethod('%L', 'InsertLeaf', 'new', 'Root', 'Tail', -1, 'y')"},
      {"Remove", "zoad.DoMethod('%L', 'Remove', 'First')", "zoad.DoMethod('%L', 'Remove', 'n1')"},
      {"Sort", "zoad.DoMethod('%L', 'Sort')", nullptr},
      {"SortOrder", "zoad.Set('%C', 'SortOrder', 'Descending')", nullptr},
      // Reading is never refused.
      {"GetEntry", "zoad.DoMethod('%L', 'GetEntry', 1)", "zoad.DoMethod('%L', 'GetEntry', 'Root', 'Head')"},
      {"Get", "zoad.Get('%L', 'Active')", "zoad.Get('%L', 'Active')"},
  };

  for (const CallKind &kind : kinds) {
    for (const Command &command : commands) {
      const char *code = kind.Column ? command.List : command.Tree;
      if (!code) continue;
      std::string inner = *code ? Expand(code, kind) : kind.Free;
      SCOPED_TRACE(std::string(kind.Name) + " x " + command.Name);
      Build();
      // The handler runs the command at the first call of this kind, and
      // answers every call: compare by text, veto edits and menus.
      Run("inner = function() " + inner + " end\n"
          "want = '" + kind.Attribute + "'\n"
          "outcome = nil\n"
          "corvantis.handler('Velkara', function(m)\n"
          "  if m.attribute == want and outcome == nil then\n"
          "    outcome = 'running'\n"
          "    local ok, err = pcall(inner)\n"
          "    outcome = ok and 'ok' or tostring(err)\n"
          "  end\n"
          "  if m.attribute == 'CompareItems' then\n"
          "    return m.entry1 < m.entry2 and -1 or (m.entry1 > m.entry2 and 1 or 0)\n"
          "  end\n"
          "  if m.attribute == 'StartEditing' or m.attribute == 'ContextMenu' then return 0 end\n"
          "end)");
      kind.Ask();
      // A paint comes once the window system has the dialog on the screen.
      WaitFor([&] {
        std::string o = Eval("outcome");
        return o != "nil" && o != "running";
      });
      PumpEvents();
      std::string outcome = Eval("outcome");
      std::string name = command.Name;
      bool freeing = name == "FreeApp" || name == "CreateApp" || !*code;
      bool reading = name == "GetEntry" || name == "Get";
      if (freeing) {
        EXPECT_NE(outcome.find(StillAttached), std::string::npos) << outcome;
        EXPECT_NE(FindObjectById(kind.List), nullptr) << "nothing was freed";
      } else if (kind.ListConcerned && !reading) {
        EXPECT_NE(outcome.find(WrongUsage), std::string::npos) << outcome;
      } else {
        EXPECT_EQ(outcome, "ok") << "a read, or a list that is not the painted widget's";
      }
      // Every list and the tree still answer.
      if (freeing || kind.ListConcerned || reading) {
        Run("assert(zoad.Get('rl', 'Entries') >= 3) assert(zoad.Get('dl', 'Entries') >= 3)"
            "assert(zoad.Get('ol', 'Entries') >= 3)"
            "assert(select(1, zoad.DoMethod('tv', 'GetEntry', 'Root', 'Head')) ~= nil)");
        // Each row shows once.
        if (kind.Column) {
          EXPECT_EQ(Eval(Expand("(function() local seen, n = {}, zoad.Get('%L', 'Entries') "
                                "for r = 0, n - 1 do local t = zoad.DoMethod('%L', 'GetEntry', r) "
                                "if t == nil or seen[t] then return 'row ' .. r .. ': ' .. tostring(t) end "
                                "seen[t] = true end return 'distinct' end)()",
                                kind)),
                    "distinct");
        }
      }
      Run("corvantis.handler('Velkara', nil) zoad.FreeApp()");
      PumpEvents();
    }
  }
}

// Once the call has returned, the same commands run: the guard lasts
// exactly as long as the call.
TEST_F(SyncCalls, AfterTheCallTheCommandsRunAgain) {
  Build();
  Run("zoad.DoMethod('rl', 'Sort') zoad.DoMethod('rl', 'Clear') zoad.DoMethod('dl', 'Sort')"
      "zoad.Set('dlc', 'SortOrder', 'Descending') zoad.DoMethod('dl', 'Clear')"
      "assert(zoad.Get('rl', 'Entries') == 0) assert(zoad.Get('dl', 'Entries') == 0)"
      "zoad.DoMethod('ol', 'Sort') zoad.FreeObject('ol') zoad.FreeDialog('d') zoad.FreeApp()");
}

// A list commands from inside the call of another list change that other
// list; the calls nest, and host tag 33 stays raised until the outermost
// call returns.
TEST_F(SyncCalls, CallsNestAndOnlyTheirOwnListsAreHeld) {
  Build();
  Run("tags = {} nested = nil\n"
      "corvantis.handler('Velkara', function(m)\n"
      "  if m.attribute ~= 'CompareItems' then return end\n"
      "  if m.id == 'rl' and nested == nil then\n"
      "    nested = 'running'\n"
      "    zoad.DoMethod('ol', 'Sort')\n"
      "    zoad.DoMethod('dl', 'Insert', 'Top', 'zz')\n"
      "    tags[#tags + 1] = synctag()\n"
      "    nested = select(2, pcall(zoad.DoMethod, 'rl', 'Clear'))\n"
      "  end\n"
      "  if m.id == 'ol' then tags[#tags + 1] = synctag() end\n"
      "  return m.entry1 < m.entry2 and -1 or (m.entry1 > m.entry2 and 1 or 0)\n"
      "end)");
  Run("zoad.DoMethod('rl', 'Sort')");
  EXPECT_NE(Eval("nested").find(WrongUsage), std::string::npos) << Eval("nested");
  EXPECT_EQ(Eval("zoad.Get('dl', 'Entries')"), "4") << "another list's rows change";
  EXPECT_EQ(Eval("table.concat(tags, ',')").find('0'), std::string::npos)
      << "tag 33 dropped while the outer call ran: " << Eval("table.concat(tags, ',')");
  EXPECT_EQ(Eval("synctag()"), "0");
  EXPECT_EQ(Eval("select(1, zoad.DoMethod('rl', 'GetEntry', 0))"), "a");
}

}  // namespace
