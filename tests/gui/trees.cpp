// Trees realised by CreateApp in process: which control each definition
// gets, the tree methods on both realisations (tree control and data view
// with the tree model), the model's cell values, the children arrays, the
// Active notification on removal, expanding and collapsing, and the context
// menu, AbortEditing and ClickColumn notifications.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <stdlib.h>
#include <string.h>

#include <functional>

#include <string>
#include <vector>

#include <wx/dataview.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "../../backend/wxbackend.h"
#include "../../backend/wxmenus.h"
#include "../../backend/wxnotify.h"
#include "../../lists/wxtrees.h"
#include "scripttest.h"
#include "velkara/methods.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/tables.h"

// The GTK side of a data-view tree: whether one of its cells is being
// edited.
extern "C" {
struct _GtkCellArea;
_GtkCellArea *gtk_cell_layout_get_area(void *);
void *gtk_cell_area_get_edited_cell(_GtkCellArea *);
void *gtk_cell_area_get_edit_widget(_GtkCellArea *);
void g_signal_emit_by_name(void *, const char *, ...);
unsigned g_log_set_handler(const char *, int, void (*)(const char *, int, const char *, void *), void *);
void g_log_remove_handler(const char *, unsigned);
}

namespace {

enum : intptr_t { ROOT = 0, CURRENT = -2, HEAD = 0, TAIL = -1 };

ZoadObject *const Sentinel = (ZoadObject *)(uintptr_t)0x5eed0;

class Trees : public ScriptTest {
 protected:
  static void SetUpTestSuite() {
    ScriptTest::SetUpTestSuite();
    DefaultHandler();
  }
  void TearDown() override {
    ScriptTest::TearDown();
    DefaultHandler();
  }
  static void DefaultHandler() {
    Run("events = {} corvantis.handler('Velkara', function(m) events[#events + 1] = m.attribute "
        "last = tostring(m.triggervalue) .. '|' .. tostring(m.item) end)");
  }
  // The events delivered since the last call, after a few loop passes.
  static std::string Events() {
    Run("corvantis.pump(4) delivered = table.concat(events, ' ') events = {}");
    lua_State *L = host->Lua();
    lua_getglobal(L, "delivered");
    std::string s = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return s;
  }
  // The trigger value and item of the last event delivered.
  static std::string Last() {
    lua_State *L = host->Lua();
    lua_getglobal(L, "last");
    std::string s = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return s;
  }
  // Puts the real pointer over the client point of window.
  static bool PointerTo(wxWindow *window, const wxPoint &client) {
    wxUIActionSimulator sim;
    wxPoint screen = window->ClientToScreen(client);
    sim.MouseMove(screen);
    return WaitFor([&] { return wxGetMousePosition() == screen; });
  }
  // A real click of button at the client point of window; true once done
  // holds.
  static bool ClickAt(wxWindow *window, const wxPoint &client, int button, const std::function<bool()> &done) {
    if (!PointerTo(window, client)) return false;
    wxUIActionSimulator sim;
    sim.MouseClick(button);
    return WaitFor(done);
  }
  // before: definitions that go ahead of the window (menus).
  static std::string TryCreate(const std::string &tree, const std::string &before = "") {
    std::string xml =
        "<application>" + before + "<window id=\"w\"><vgroup>" + tree + "</vgroup></window></application>";
    lua_State *L = host->Lua();
    lua_getglobal(L, "zoad");
    lua_getfield(L, -1, "CreateApp");
    lua_pushstring(L, xml.c_str());
    std::string error;
    if (lua_pcall(L, 1, 0, 0) != 0) {
      const char *e = lua_tostring(L, -1);
      error = e ? e : "?";
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return error;
  }
  static wxObject *Create(const std::string &tree, const std::string &before = "") {
    EXPECT_EQ(TryCreate(tree, before), "");
    ZoadObject *o = FindObjectById("t");
    return o ? (wxObject *)o->BackendObject : nullptr;
  }

  static intptr_t Call(wxObject *t, uint32_t method, std::vector<intptr_t> args = {}) {
    std::vector<intptr_t> words = {(intptr_t)method};
    words.insert(words.end(), args.begin(), args.end());
    words.resize(8, 0);
    int error = -1;
    intptr_t r = DoWidgetMethod(FindObjectByWidget(t), t, words.data(), &error);
    EXPECT_EQ(error, 0);
    return r;
  }
  static ListtreeEntry *Node(wxObject *t, const char *name, intptr_t parent, intptr_t position) {
    TreeEntrySource source;
    memset(&source, 0, sizeof source);
    source.Object = Sentinel;
    source.NodeIcon = -1;
    return (ListtreeEntry *)Call(t, MID_TreeInsert,
                                 {(intptr_t)name, (intptr_t)&source, parent, position, 2});
  }
  static ListtreeEntry *Leaf(wxObject *t, std::vector<const char *> texts, intptr_t parent, intptr_t position) {
    std::vector<char *> array;
    for (const char *s : texts) array.push_back((char *)s);
    array.push_back(nullptr);
    std::vector<int> icons(texts.size() + 1, -1);
    TreeEntrySource source;
    memset(&source, 0, sizeof source);
    source.Object = Sentinel;
    source.LeafTexts = array.data();
    source.LeafIcons = icons.data();
    return (ListtreeEntry *)Call(t, MID_TreeInsert, {0, (intptr_t)&source, parent, position, 0});
  }
  static ListtreeEntry *Get(wxObject *t, const void *reference, intptr_t position) {
    return (ListtreeEntry *)Call(t, MID_TreeGetEntry, {(intptr_t)reference, position, 0});
  }
  static std::string Label(const ListtreeEntry *e) {
    if (!e) return "-";
    if (e->Flags & TREE_ENTRY_NODE) return e->Name;
    return e->Texts && e->Texts[0] ? e->Texts[0] : "?";
  }
  // The labels of the children of reference (0: the root), in order.
  static std::string Children(wxObject *t, const void *reference) {
    std::string s;
    for (ListtreeEntry *e = Get(t, reference, HEAD); e; e = Get(t, e, -3)) s += (s.empty() ? "" : ",") + Label(e);
    return s;
  }
};

bool GtkEditing(wxDataViewCtrl *dv) {
  for (unsigned i = 0; i < dv->GetColumnCount(); i++)
    if (gtk_cell_area_get_edited_cell(gtk_cell_layout_get_area(dv->GetColumn(i)->GetGtkHandle()))) return true;
  return false;
}

// The editor of the data view's edited cell, NULL for none.
void *GtkEditor(wxDataViewCtrl *dv) {
  for (unsigned i = 0; i < dv->GetColumnCount(); i++)
    if (void *editor = gtk_cell_area_get_edit_widget(gtk_cell_layout_get_area(dv->GetColumn(i)->GetGtkHandle())))
      return editor;
  return nullptr;
}

// Counts the warnings and criticals of GLib's object system and of GTK.
void CountComplaint(const char *, int, const char *, void *count) { ++*(int *)count; }

std::string Tree(const std::string &attrs, const std::string &columns) {
  return "<treeview id=\"t\" " + attrs + ">" + columns +
         "<node id=\"n\" name=\"N\"><leaf id=\"x\"><item>a</item></leaf></node></treeview>";
}
std::string Col(const std::string &attrs = "") { return "<column " + attrs + "/>"; }

const char *const Realisations[] = {"", "forcemode=\"dataview\""};

TEST_F(Trees, EachDefinitionGetsItsRealisation) {
  enum Kind { CTRL, VIEW, FAIL };
  struct Case {
    const char *Name;
    std::string Xml;
    Kind Expect;
  };
  const Case cases[] = {
      {"one plain column", Tree("", Col()), CTRL},
      {"one plain column, forced data view", Tree("forcemode=\"dataview\"", Col()), VIEW},
      {"one plain column, forced tree", Tree("forcemode=\"treeview\"", Col()), CTRL},
      {"an icon in the only column", Tree("", Col("icon=\"true\"")), CTRL},
      {"two columns, forced tree", Tree("forcemode=\"treeview\"", Col() + Col()), VIEW},
      {"a title", Tree("", Col("title=\"T\"")), VIEW},
      {"alternate rows", Tree("alternate=\"true\"", Col()), VIEW},
      {"vertical rules", Tree("vrules=\"true\"", Col()), VIEW},
      {"horizontal rules", Tree("hrules=\"true\"", Col()), VIEW},
      {"editable nodes", Tree("editablenodes=\"true\"", Col()), VIEW},
      {"an editable column", Tree("", Col("editable=\"true\"")), VIEW},
      {"a hidden column", Tree("", Col("hide=\"true\"")), VIEW},
      {"an aligned column", Tree("", Col("align=\"right\"")), VIEW},
      {"a check box column", Tree("", Col() + Col("checkbox=\"true\"")), VIEW},
      {"a check box first", Tree("", Col("checkbox=\"true\"") + Col()), FAIL},
      {"a check box that is editable", Tree("", Col() + Col("checkbox=\"true\" editable=\"true\"")), FAIL},
      {"a check box with an icon", Tree("", Col() + Col("checkbox=\"true\" icon=\"true\"")), FAIL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    std::string error = TryCreate(c.Xml);
    if (c.Expect == FAIL) {
      EXPECT_EQ(error, "Error creating ZOAD object \"Treeview\"!");
      Run("zoad.FreeApp()");
      continue;
    }
    ASSERT_EQ(error, "");
    wxObject *o = (wxObject *)FindObjectById("t")->BackendObject;
    if (c.Expect == CTRL) {
      wxTreeCtrl *tree = dynamic_cast<wxTreeCtrl *>(o);
      ASSERT_TRUE(tree);
      EXPECT_STREQ(o->GetClassInfo()->GetClassName(), L"wxMyTreeCtrl");
      EXPECT_EQ(tree->GetName(), "treeCtrl");
      EXPECT_TRUE(tree->HasFlag(wxTR_HIDE_ROOT));
      EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "Root");
    } else {
      wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(o);
      ASSERT_TRUE(dv);
      EXPECT_TRUE(TreeModelOf(dv));
      EXPECT_EQ(dv->GetName(), "dataviewCtrl");
      EXPECT_EQ(dv->HasFlag(wxDV_NO_HEADER), c.Xml.find("title") == std::string::npos);
    }
    // The entries of the definition are there on either control.
    EXPECT_EQ(Children(o, nullptr), "N");
    EXPECT_EQ(Children(o, Get(o, nullptr, HEAD)), "a");
    Run("zoad.FreeApp()");
  }
}

TEST_F(Trees, DataViewColumnsTakeTitlesWidthsAndFlags) {
  double scale = ScaleFactor;
  ScaleFactor = 1.5;
  wxObject *o = Create(Tree("", Col("title=\"First\"") + Col("width=\"80\"") + Col() + Col("hide=\"true\"")));
  ScaleFactor = scale;
  wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(o);
  ASSERT_TRUE(dv);
  ASSERT_EQ(dv->GetColumnCount(), 4u);
  EXPECT_EQ(dv->GetColumn(0)->GetTitle(), "First");
  EXPECT_EQ(dv->GetColumn(1)->GetTitle(), "Column") << "a titled tree names untitled columns";
  EXPECT_EQ(dv->GetColumn(1)->GetWidth(), 120);
  EXPECT_FALSE(dv->GetColumn(1)->IsHidden());
  EXPECT_TRUE(dv->GetColumn(3)->IsHidden());
}

TEST_F(Trees, EditingIsVetoedWhereNodesAndLeavesDiffer) {
  struct Case {
    const char *Attrs, *Column;
    bool Node, Leaf;
  };
  const Case cases[] = {
      {"editablenodes=\"true\"", "", true, false},
      {"editablenodes=\"true\"", "editable=\"true\"", true, true},
      {"", "editable=\"true\"", false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Attrs) + " / " + c.Column);
    wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(Create(Tree(c.Attrs, Col(c.Column))));
    ASSERT_TRUE(dv);
    ListtreeEntry *node = Get(dv, nullptr, HEAD);
    ListtreeEntry *leaf = Get(dv, node, HEAD);
    ASSERT_TRUE(node && leaf);
    auto allowed = [&](ListtreeEntry *e) {
      wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_START_EDITING, dv, wxDataViewItem(e->Owner));
      dv->ProcessWindowEvent(event);
      return event.IsAllowed();
    };
    EXPECT_EQ(allowed(node), c.Node);
    EXPECT_EQ(allowed(leaf), c.Leaf);
    Run("zoad.FreeApp()");
  }
}

TEST_F(Trees, InsertGetAndRemoveActTheSameOnBothRealisations) {
  for (const char *attrs : Realisations) {
    SCOPED_TRACE(attrs);
    wxObject *t = Create(Tree(attrs, Col()));
    ASSERT_TRUE(t);
    Call(t, MID_TreeRemove, {0});
    EXPECT_EQ(Children(t, nullptr), "");
    ListtreeEntry *a = Node(t, "A", ROOT, TAIL);
    ListtreeEntry *b = Node(t, "B", ROOT, TAIL);
    ListtreeEntry *c = Node(t, "C", ROOT, HEAD);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(Children(t, nullptr), "C,A,B");
    ListtreeEntry *d = Leaf(t, {"d"}, (intptr_t)a, TAIL);
    ListtreeEntry *e = Leaf(t, {"e"}, (intptr_t)a, HEAD);
    ListtreeEntry *f = Leaf(t, {"f"}, (intptr_t)a, (intptr_t)d);
    EXPECT_EQ(Children(t, a), "e,d,f") << "after an entry: right behind it";
    // After an entry that is no child of the parent, or after nothing:
    // appended.
    EXPECT_TRUE(Leaf(t, {"g"}, (intptr_t)b, (intptr_t)d));
    EXPECT_TRUE(Leaf(t, {"h"}, (intptr_t)b, CURRENT));
    EXPECT_EQ(Children(t, b), "g,h");
    EXPECT_EQ(Leaf(t, {"i"}, (intptr_t)d, TAIL), nullptr) << "a leaf holds no entries";
    int unknown = 0;
    EXPECT_EQ(Node(t, "J", (intptr_t)&unknown, TAIL), nullptr) << "no such parent";

    // Positions.
    struct Step {
      const void *Reference;
      intptr_t Position;
      const char *Expect;
    };
    const Step steps[] = {
        {nullptr, HEAD, "C"}, {nullptr, TAIL, "B"}, {a, 1, "d"},  {a, 2, "f"},  {a, 3, "-"},
        {d, -3, "f"},         {f, -3, "-"},         {d, -4, "e"}, {e, -4, "-"}, {d, -5, "A"},
        {a, -5, "-"},         {d, HEAD, "-"},       {d, -6, "-"}, {&unknown, HEAD, "-"},
    };
    for (const Step &s : steps) {
      SCOPED_TRACE(std::string(s.Reference == &unknown ? "unknown" : Label((const ListtreeEntry *)s.Reference)) +
                   " " + std::to_string(s.Position));
      EXPECT_EQ(Label(Get(t, s.Reference, s.Position)), s.Expect);
    }

    // Remove answers the entry's record; an unknown entry removes nothing.
    EXPECT_EQ(Call(t, MID_TreeRemove, {(intptr_t)d}), (intptr_t)Sentinel);
    EXPECT_EQ(Children(t, a), "e,f");
    EXPECT_EQ(Call(t, MID_TreeRemove, {(intptr_t)&unknown}), 0);
    EXPECT_EQ(Call(t, MID_TreeRemove, {(intptr_t)a}), (intptr_t)Sentinel);
    EXPECT_EQ(Children(t, nullptr), "C,B");
    Call(t, MID_TreeRemove, {0});
    EXPECT_EQ(Children(t, nullptr), "");
    EXPECT_TRUE(Node(t, "K", ROOT, TAIL)) << "a cleared tree takes new entries";
    Run("zoad.FreeApp()");
  }
}

TEST_F(Trees, UpdateReplacesNamesTextsAndIcons) {
  Run("corvantis.brush(1, 4, 4, 0xFF123456)");
  for (const char *attrs : Realisations) {
    SCOPED_TRACE(attrs);
    wxObject *t = Create(Tree(attrs, Col("icon=\"true\"")));
    ListtreeEntry *n = Get(t, nullptr, HEAD);
    ListtreeEntry *x = Get(t, n, HEAD);
    ASSERT_TRUE(n && x);
    Call(t, MID_TreeUpdate, {(intptr_t)n, (intptr_t)"Renamed", 0});
    EXPECT_STREQ(n->Name, "Renamed");
    char *texts[] = {(char *)"b", nullptr};
    int icons[] = {-1, -1};
    TreeEntrySource source;
    memset(&source, 0, sizeof source);
    source.LeafTexts = texts;
    source.LeafIcons = icons;
    Call(t, MID_TreeUpdate, {(intptr_t)x, (intptr_t)&source, 0x100});
    EXPECT_STREQ(x->Texts[0], "b");
    EXPECT_EQ(EntryIcon(x, 0), -1);
    icons[0] = 1;
    Call(t, MID_TreeUpdate, {(intptr_t)x, (intptr_t)&source, 0x100});
    EXPECT_EQ(EntryIcon(x, 0), 1) << "the icon alone changed";
    // A node has no column texts to replace.
    Call(t, MID_TreeUpdate, {(intptr_t)n, (intptr_t)&source, 0x100});
    EXPECT_EQ(n->Texts, nullptr);
    if (wxTreeCtrl *tree = dynamic_cast<wxTreeCtrl *>(t)) {
      wxTreeItemIdValue cookie;
      wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
      EXPECT_EQ(tree->GetItemText(first), "Renamed");
      wxTreeItemId leaf = tree->GetFirstChild(first, cookie);
      EXPECT_EQ(tree->GetItemText(leaf), "b");
      EXPECT_NE(tree->GetItemImage(leaf), -1) << "the tree control shows the new icon";
    }
    Run("zoad.FreeApp()");
  }
}

// A leaf with the texts x, true and OFF, the last two in check-box columns,
// and a fourth text column the leaf has no text for.
TEST_F(Trees, ModelCellsReadAndWriteInPlace) {
  wxObject *t = Create("<treeview id=\"t\"><column/><column checkbox=\"true\"/><column checkbox=\"true\"/>"
                       "<column/><node id=\"n\" name=\"N\"><leaf id=\"x\"><item>x</item><item>true</item>"
                       "<item>OFF</item></leaf></node></treeview>");
  MyTreeModel *model = TreeModelOf(t);
  ASSERT_TRUE(model);
  ListtreeEntry *node = Get(t, nullptr, HEAD);
  ListtreeEntry *leaf = Get(t, node, HEAD);
  ASSERT_TRUE(node && leaf);
  wxDataViewItem li(leaf->Owner), ni(node->Owner);
  auto value = [&](const wxDataViewItem &item, unsigned column) {
    wxVariant v;
    model->GetValue(v, item, column);
    return v;
  };
  wxDataViewIconText first;
  first << value(li, 0);
  EXPECT_EQ(first.GetText(), "x");
  EXPECT_TRUE(value(li, 1).GetBool());
  EXPECT_FALSE(value(li, 2).GetBool());
  EXPECT_EQ(value(li, 3).GetString(), "") << "a missing text reads empty";

  const char *before2 = leaf->Texts[2];
  EXPECT_TRUE(model->SetValue(wxVariant(true), li, 2));
  EXPECT_EQ(leaf->Texts[2], before2) << "written in place";
  EXPECT_STREQ(leaf->Texts[2], "On");
  EXPECT_TRUE(model->SetValue(wxVariant(false), li, 1));
  EXPECT_STREQ(leaf->Texts[1], "Off");
  EXPECT_STREQ(leaf->Texts[0], "x");

  // A node's check-box cell holds nothing.
  EXPECT_FALSE(value(ni, 1).GetBool());
  EXPECT_TRUE(model->SetValue(wxVariant(true), ni, 1));
  EXPECT_STREQ(node->Name, "N");

  // Renaming a node through its first column.
  wxDataViewIconText renamed("M");
  wxVariant rv;
  rv << renamed;
  EXPECT_TRUE(model->SetValue(rv, ni, 0));
  EXPECT_STREQ(node->Name, "M");
  EXPECT_EQ(node->Name2, node->Name);

  // A text for the column the leaf had none for.
  EXPECT_TRUE(model->SetValue(wxVariant("new"), li, 3));
  EXPECT_STREQ(EntryText(leaf, 3), "new");
  EXPECT_STREQ(leaf->Texts[1], "Off") << "the other texts stay";

  // Without memory for the new text nothing changes.
  host->FailAllocation(1, false);
  EXPECT_FALSE(model->SetValue(wxVariant("lost"), li, 3));
  host->FailAllocation(0, false);
  EXPECT_STREQ(EntryText(leaf, 3), "new");

  // Cell states through the leaf methods.
  ZoadObject *record = FindObjectById("x");
  ASSERT_TRUE(record);
  EXPECT_EQ(Call(t, MID_LeafGetState, {2, 0, (intptr_t)record}), 1);
  Call(t, MID_LeafSetState, {2, 0, (intptr_t)record});
  EXPECT_STREQ(leaf->Texts[2], "Off");
  EXPECT_EQ(Call(t, MID_LeafGetState, {2, 0, (intptr_t)record}), 0);
  Call(t, MID_LeafSetDisabled, {2, 1, (intptr_t)record});
  EXPECT_EQ(Call(t, MID_LeafGetDisabled, {2, 0, (intptr_t)record}), 1);
  EXPECT_EQ(leaf->DisabledColumns, 1 << 2);
  EXPECT_FALSE(model->IsEnabled(li, 2));
  EXPECT_TRUE(model->IsEnabled(li, 40)) << "columns from 32 on are always enabled";
  Call(t, MID_LeafSetState, {0, 1, (intptr_t)record});
  EXPECT_STREQ(leaf->Texts[0], "x") << "a column without a check box keeps its text";
}

TEST_F(Trees, CellChangesByTheUserReportAndProgrammaticOnesDoNot) {
  wxObject *t = Create("<treeview id=\"t\" notify=\"ValueChange\"><column/><column checkbox=\"true\"/>"
                       "<column editable=\"true\"/><leaf id=\"x\"><item>x</item><item>off</item>"
                       "<item>t</item></leaf></treeview>");
  MyTreeModel *model = TreeModelOf(t);
  ASSERT_TRUE(model);
  ListtreeEntry *leaf = Get(t, nullptr, HEAD);
  ASSERT_TRUE(leaf);
  Events();
  // As the control changes a cell for the user.
  EXPECT_TRUE(model->ChangeValue(wxVariant(true), wxDataViewItem(leaf->Owner), 1));
  EXPECT_EQ(Events(), "ValueChange");
  EXPECT_EQ(Last(), "1|(none)") << "a ticked box";
  EXPECT_TRUE(model->ChangeValue(wxVariant("typed"), wxDataViewItem(leaf->Owner), 2));
  EXPECT_EQ(Events(), "ValueChange");
  EXPECT_EQ(Last(), "typed|(none)") << "the cell's new text";
  // The leaf methods change cells quietly.
  Call(t, MID_LeafSetState, {1, 0, (intptr_t)FindObjectById("x")});
  EXPECT_STREQ(leaf->Texts[1], "Off");
  EXPECT_EQ(Events(), "");
  EXPECT_TRUE(model->ChangeValue(wxVariant(true), wxDataViewItem(leaf->Owner), 1));
  EXPECT_EQ(Events(), "ValueChange") << "the suppression was used up";
}

TEST_F(Trees, StartEditingAsksTheScriptOnlyForEditableEntries) {
  wxObject *t = Create("<treeview id=\"t\" editablenodes=\"true\" notify=\"StartEditing\"><column/>"
                       "<node id=\"yes\" name=\"Y\"><leaf id=\"x\"><item>x</item></leaf></node>"
                       "<node id=\"no\" name=\"N\"/></treeview>");
  wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(t);
  ASSERT_TRUE(dv);
  Run("asked = {} corvantis.handler('Velkara', function(m) "
      "if m.attribute == 'StartEditing' then asked[#asked + 1] = m.item return m.item ~= 'no' and 1 or 0 end end)");
  ListtreeEntry *yes = Get(t, nullptr, HEAD);
  ListtreeEntry *no = Get(t, nullptr, 1);
  ListtreeEntry *leaf = Get(t, yes, HEAD);
  ASSERT_TRUE(yes && no && leaf);
  auto allowed = [&](ListtreeEntry *e) {
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_START_EDITING, dv, wxDataViewItem(e->Owner));
    dv->ProcessWindowEvent(event);
    return event.IsAllowed();
  };
  EXPECT_TRUE(allowed(yes));
  EXPECT_FALSE(allowed(no)) << "the script said no";
  EXPECT_FALSE(allowed(leaf)) << "leaves of this tree are never edited";
  Run("asked = table.concat(asked, ',')");
  lua_State *L = host->Lua();
  lua_getglobal(L, "asked");
  EXPECT_STREQ(lua_tostring(L, -1), "yes,no") << "the leaf was refused without asking";
  lua_pop(L, 1);
  Run("events = {} corvantis.handler('Velkara', function(m) events[#events + 1] = m.attribute "
      "last = tostring(m.triggervalue) .. '|' .. tostring(m.item) end)");
}

TEST_F(Trees, DoubleClickAndDropTargetOnBothRealisations) {
  for (const char *attrs : Realisations) {
    SCOPED_TRACE(attrs);
    wxObject *t = Create(Tree(std::string(attrs) + " droptarget=\"true\" notify=\"DoubleClick\"", Col()));
    wxWindow *window = dynamic_cast<wxWindow *>(t);
    ASSERT_TRUE(window);
    MyFileDropTarget *target = dynamic_cast<MyFileDropTarget *>(window->GetDropTarget());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Object, FindObjectById("t"));
    SetAttrsTags(FindObjectById("t"), (intptr_t)TAG_DropTarget, (intptr_t)0, (intptr_t)0);
    EXPECT_EQ(window->GetDropTarget(), nullptr);
    SetAttrsTags(FindObjectById("t"), (intptr_t)TAG_DropTarget, (intptr_t)1, (intptr_t)0);
    EXPECT_TRUE(dynamic_cast<MyFileDropTarget *>(window->GetDropTarget()));

    Events();
    ListtreeEntry *n = Get(t, nullptr, HEAD);
    ASSERT_TRUE(n);
    if (wxTreeCtrl *tree = dynamic_cast<wxTreeCtrl *>(t)) {
      wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, tree, ((wxMyTreeItemData *)n->Owner)->GetId());
      tree->ProcessWindowEvent(event);
    } else {
      wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(t);
      wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, dv, wxDataViewItem(n->Owner));
      dv->ProcessWindowEvent(event);
    }
    EXPECT_EQ(Events(), "DoubleClick");
    Run("zoad.FreeApp()");
  }
}

TEST_F(Trees, ChildrenArraysGrowBySixteenThenDouble) {
  TreeNode parent(nullptr);
  std::vector<TreeNode *> kids;
  for (int i = 0; i < 33; i++) {
    kids.push_back(new TreeNode(&parent));
    ASSERT_TRUE(parent.AppendChild(kids.back()));
    if (i == 0) {
      EXPECT_EQ(parent.Capacity, 16);
    } else if (i == 15) {
      EXPECT_EQ(parent.Capacity, 16);
    } else if (i == 16) {
      EXPECT_EQ(parent.Capacity, 32);
    } else if (i == 32) {
      EXPECT_EQ(parent.Capacity, 64);
    }
  }
  TreeNode *extra = new TreeNode(&parent);
  ASSERT_TRUE(parent.InsertChild(extra, 0));
  EXPECT_EQ(parent.GetChild(0), extra);
  EXPECT_EQ(parent.GetChild(1), kids[0]);
  TreeNode *beyond = new TreeNode(&parent);
  ASSERT_TRUE(parent.InsertChild(beyond, 99));
  EXPECT_EQ(parent.GetChild(parent.GetChildCount() - 1), beyond) << "beyond the count appends";
  EXPECT_EQ(parent.IndexOfChild(kids[5]), 6);
  FreeSubtree(&parent);
  EXPECT_EQ(parent.GetChildCount(), 0);
}

TEST_F(Trees, RemovingTheCurrentEntryReportsActiveAndNothingElseDoes) {
  for (int shown = 0; shown < 2; shown++)
  for (const char *attrs : Realisations) {
    SCOPED_TRACE(attrs);
    SCOPED_TRACE(shown ? "shown" : "not shown");
    wxObject *t = Create(Tree(std::string(attrs) + " notify=\"Active\"", Col()));
    ASSERT_TRUE(t);
    if (shown) {
      // A shown data view moves its cursor off a removed row, which selects
      // another row or none: one more selection event.
      wxWindow *top = wxGetTopLevelParent((wxWindow *)t);
      ASSERT_TRUE(top);
      top->SetSize(300, 300);
      top->Show();
      // On the screen, with the view laid out where the window puts it.
      ASSERT_TRUE(WaitFor([&] { return OnScreenAndLaidOut((wxWindow *)t); })) << "the window did not come up";
    }
    Call(t, MID_TreeRemove, {0});
    ListtreeEntry *a = Node(t, "A", ROOT, TAIL);
    ListtreeEntry *b = Node(t, "B", ROOT, TAIL);
    ListtreeEntry *c = Leaf(t, {"c"}, (intptr_t)b, TAIL);
    ASSERT_TRUE(a && b && c);
    Events();
    // The control may have made an entry current when it got the focus.
    SetAttrsTags(FindObjectById("t"), (intptr_t)TAG_Treeview_Active, (intptr_t)0, (intptr_t)0);
    Events();
    EXPECT_EQ(Call(t, MID_TreeRemove, {CURRENT}), 0) << "no current entry";
    EXPECT_EQ(Events(), "");
    SetAttrsTags(FindObjectById("t"), (intptr_t)TAG_Treeview_Active, (intptr_t)c, (intptr_t)0);
    intptr_t active = 0;
    GetWidgetAttr(FindObjectByWidget(t), TAG_Treeview_Active, t, &active);
    EXPECT_EQ(active, (intptr_t)c);
    EXPECT_NE(Events(), "");
    Call(t, MID_TreeRemove, {(intptr_t)a});
    EXPECT_EQ(Events(), "") << "neither the current entry nor one of its parents";
    Call(t, MID_TreeRemove, {(intptr_t)b});
    // Once on both realisations: the data view's own selection change is
    // not reported beside the Remove's.
    std::string removed = Events();
    size_t first = removed.find("Active");
    EXPECT_NE(first, std::string::npos) << "the current entry went with its parent";
    EXPECT_EQ(removed.find("Active", first + 1), std::string::npos) << "reported once: " << removed;
    GetWidgetAttr(FindObjectByWidget(t), TAG_Treeview_Active, t, &active);
    EXPECT_EQ(active, 0);
    Call(t, MID_TreeRemove, {0});
    EXPECT_EQ(Events(), "") << "clearing an empty tree";
    // The current entry itself, first, in the middle and last among its
    // siblings, and every entry at once: reported once each time.
    ListtreeEntry *d = Node(t, "D", ROOT, TAIL);
    std::vector<ListtreeEntry *> leaves;
    for (int i = 0; i < 5; i++) leaves.push_back(Leaf(t, {"l"}, (intptr_t)d, TAIL));
    Call(t, MID_TreeOpen, {(intptr_t)d, 0});
    Events();
    // Chosen by the user where the tree is shown: the control's cursor goes
    // to the row as well.
    auto choose = [&](ListtreeEntry *e) {
      wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(t);
      if (shown && dv) {
        wxDataViewItem item(e->Owner);
        // The rows get their places once the control has laid them out.
        wxDataViewItem parent(d->Owner);
        WaitFor([&] { return dv->GetItemRect(item).y > dv->GetItemRect(parent).y; });
        wxRect row = dv->GetItemRect(item);
        ASSERT_TRUE(ClickAt(dv, row.GetPosition() + wxPoint(row.width / 2, row.height / 2), wxMOUSE_BTN_LEFT,
                            [&] { return dv->GetSelection() == item; }));
      } else {
        SetAttrsTags(FindObjectById("t"), (intptr_t)TAG_Treeview_Active, (intptr_t)e, (intptr_t)0);
      }
      Events();
    };
    for (int i : {1, 0, 2, 4, -1}) {
      SCOPED_TRACE(i);
      choose(leaves[i < 0 ? 3 : i]);
      Call(t, MID_TreeRemove, {i < 0 ? ROOT : CURRENT});
      removed = Events();
      first = removed.find("Active");
      EXPECT_NE(first, std::string::npos) << "the current entry removed";
      EXPECT_EQ(removed.find("Active", first + 1), std::string::npos) << "reported once: " << removed;
    }
    Run("zoad.FreeApp()");
  }
}

// An entry brought into sight (made active, or opened) and removed in the
// same turn, by itself, with its parent or with the whole tree: the
// control's next idle pass finds nothing of it, and the tree goes on.
TEST_F(Trees, AnEntryShownAndRemovedInTheSameTurnIsForgotten) {
  struct Show {
    const char *Script, *Target;
  };
  // b a node inside a, x a leaf inside b; only nodes open.
  const Show shows[] = {{"zoad.Set('t', 'Active', '%s')", "b"},
                        {"zoad.Set('t', 'Active', '%s')", "x"},
                        {"zoad.DoMethod('t', 'Open', '%s')", "b"}};
  const char *const removals[] = {"zoad.DoMethod('t', 'Remove', '%s')", "zoad.DoMethod('t', 'Remove', 'a')",
                                  "zoad.DoMethod('t', 'Clear')"};
  for (const char *attrs : Realisations)
    for (const Show &show : shows)
      for (const char *removal : removals) {
        const char *target = show.Target;
        char shown[80], removed[80];
        snprintf(shown, sizeof shown, show.Script, target);
        snprintf(removed, sizeof removed, removal, target);
        SCOPED_TRACE(std::string(attrs) + " " + shown + " " + removed);
        ASSERT_TRUE(Create("<treeview id=\"t\" " + std::string(attrs) +
                           "><column/><node id=\"a\" name=\"A\"><node id=\"b\" name=\"B\"><leaf id=\"x\">"
                           "<item>x</item></leaf></node></node><node id=\"c\" name=\"C\"/></treeview>"));
        Run(std::string(shown) + "\n" + removed + "\ncorvantis.pump(4)\ncorvantis.idle()");
        EXPECT_EQ(Eval(std::string("zoad.HaveObject('") + target + "')"), "0");
        // The tree still takes entries and shows them.
        Run("zoad.DoMethod('t', 'InsertNode', 'd', 'Root', 'Tail', 'D')\nzoad.Set('t', 'Active', 'd')\n"
            "zoad.DoMethod('t', 'Open', 'd')\ncorvantis.pump(4)\ncorvantis.idle()");
        EXPECT_EQ(Eval("zoad.Get('t', 'Active')"), "d");
        Run("zoad.FreeApp()");
      }
}

// An entry being edited inside a node that is closed, alone or with the
// whole tree, in the same turn: the edit is cancelled before its row goes,
// and the tree is laid out again without it. Closing another node leaves
// the edit alone.
TEST_F(Trees, ClosingANodeAroundAnEntryBeingEditedCancelsTheEdit) {
  struct Case {
    const char *Close;
    bool Ends;
  };
  const Case cases[] = {{"Root", true}, {"a", true}, {"c", false}};
  for (const char *attrs : Realisations)
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(attrs) + " close " + c.Close);
      // A widget left of the tree: the edited cell does not start at the
      // window's edge.
      wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(
          Create("<hgroup><button id=\"l\">Left</button><treeview id=\"t\" editablenodes=\"true\" " +
                 std::string(attrs) +
                 "><column editable=\"true\"/><node id=\"a\" name=\"A\"><node id=\"b\" name=\"B\">"
                 "<leaf id=\"x\"><item>x</item></leaf></node></node><node id=\"c\" name=\"C\">"
                 "<leaf id=\"y\"><item>y</item></leaf></node></treeview></hgroup>"));
      ASSERT_TRUE(dv);
      Run("zoad.DoMethod('t', 'Open', 'Root')");
      // The edit starts once GTK has the rows laid out.
      ASSERT_TRUE(WaitFor([&] {
        if (GtkEditing(dv)) return true;
        Run("zoad.DoMethod('b', 'Edit')");
        return false;
      })) << "the edit never started";
      Run(std::string("zoad.DoMethod('t', 'Close', '") + c.Close + "')");
      if (c.Ends) WaitFor([&] { return !GtkEditing(dv); });
      else EXPECT_TRUE(LoopWentPast());
      EXPECT_EQ(GtkEditing(dv), !c.Ends);
      Run("zoad.DoMethod('t', 'Open', 'Root')\ncorvantis.pump(4)");
      EXPECT_EQ(Label(Get(dv, Get(dv, Get(dv, nullptr, HEAD), HEAD), HEAD)), "x");
      Run("zoad.FreeApp()");
    }
}

// The context menu of a cell's editor closing starts a timer of GTK's that
// ends the edit half a second later; the view freed with the edit open
// (which closes the menu) freed the cell renderer the timer then used.
TEST_F(Trees, AViewFreedWithItsEditorsMenuOpenLeavesNoTimerOnItsCells) {
  for (const char *attrs : Realisations) {
    if (!*attrs) continue;
    SCOPED_TRACE(attrs);
    wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(
        Create("<hgroup><button id=\"l\">Left</button><treeview id=\"t\" editablenodes=\"true\" " +
               std::string(attrs) + "><column editable=\"true\"/><node id=\"a\" name=\"A\"/></treeview></hgroup>"));
    ASSERT_TRUE(dv);
    WaitFor([&] {
      if (GtkEditor(dv)) return true;
      Run("zoad.DoMethod('a', 'Edit')");
      return false;
    });
    void *editor = GtkEditor(dv);
    ASSERT_TRUE(editor);
    int handled = 0;
    g_signal_emit_by_name(editor, "popup-menu", &handled);
    EXPECT_TRUE(LoopWentPast());
    int complaints = 0;
    const int levels = 1 << 3 | 1 << 4;  // critical, warning
    unsigned object = g_log_set_handler("GLib-GObject", levels, CountComplaint, &complaints);
    unsigned gtk = g_log_set_handler("Gtk", levels, CountComplaint, &complaints);
    Run("zoad.FreeApp()");
    // Past the timer's half second: a timer of a second started after it
    // has fired.
    EXPECT_TRUE(LoopWentPast(1000));
    g_log_remove_handler("GLib-GObject", object);
    g_log_remove_handler("Gtk", gtk);
    EXPECT_EQ(complaints, 0);
  }
}

// A data view made insensitive while one of its cells is open for editing:
// GTK destroyed the editor in the middle of its walk over the widgets whose
// sensitivity changed and went on over it ("invalid (NULL) class pointer").
// The edit ends, cancelled, first, whether the view itself, a page view
// around it, or every window (the application asleep) is disabled;
// enabled again, the view takes a new edit. Each realisation: tree, forced
// data-view tree and data-view list.
TEST_F(Trees, DisablingAViewOrAWindowAroundItEndsItsEditFirst) {
  struct View {
    const char *Name, *Xml, *Edit;
  };
  const View views[] = {
      {"tree", "<treeview id=\"t\" editablenodes=\"true\"><column editable=\"true\"/>"
               "<node id=\"a\" name=\"A\"/></treeview>", "zoad.DoMethod('a', 'Edit')"},
      {"data-view tree", "<treeview id=\"t\" editablenodes=\"true\" forcemode=\"dataview\">"
                         "<column editable=\"true\"/><node id=\"a\" name=\"A\"/></treeview>",
       "zoad.DoMethod('a', 'Edit')"},
      {"data-view list", "<listview id=\"t\"><column editable=\"true\"><item>a</item></column></listview>",
       "zoad.DoMethod('t', 'Edit', 0, 0)"},
  };
  struct How {
    const char *Name, *Id, *Attribute;
  };
  const How hows[] = {
      {"the view", "t", "Disabled"},
      {"its page view", "pv", "Disabled"},
      {"the application asleep", "app", "Sleep"},
  };
  for (const View &v : views)
    for (const How &h : hows) {
      SCOPED_TRACE(std::string(v.Name) + ", " + h.Name + " disabled");
      ScriptTest::Create("<application id=\"app\"><window id=\"w\"><vgroup><pageview id=\"pv\">"
                         "<hgroup id=\"p\" title=\"P\"><button id=\"l\">Left</button>" +
                         std::string(v.Xml) + "</hgroup></pageview></vgroup></window></application>");
      wxDataViewCtrl *dv = Widget<wxDataViewCtrl>("t");
      ASSERT_TRUE(dv);
      // The edit starts once GTK has the rows laid out.
      WaitFor([&] {
        if (GtkEditing(dv)) return true;
        Run(v.Edit);
        return false;
      });
      ASSERT_TRUE(GtkEditing(dv));
      int complaints = 0;
      const int levels = 1 << 3 | 1 << 4;  // critical, warning
      unsigned object = g_log_set_handler("GLib-GObject", levels, CountComplaint, &complaints);
      unsigned gtk = g_log_set_handler("Gtk", levels, CountComplaint, &complaints);
      Run(std::string("zoad.Set('") + h.Id + "', '" + h.Attribute + "', true)");
      WaitFor([&] { return !GtkEditing(dv); });
      EXPECT_TRUE(LoopWentPast());
      g_log_remove_handler("GLib-GObject", object);
      g_log_remove_handler("Gtk", gtk);
      EXPECT_EQ(complaints, 0);
      EXPECT_FALSE(GtkEditing(dv));
      EXPECT_FALSE(dv->IsEnabled());
      Run(std::string("zoad.Set('") + h.Id + "', '" + h.Attribute + "', false)");
      WaitFor([&] {
        if (GtkEditing(dv)) return true;
        Run(v.Edit);
        return false;
      });
      EXPECT_TRUE(GtkEditing(dv));
      Run("zoad.FreeApp()");
    }
}

TEST_F(Trees, ExpandGoesTopDownAndCollapseBottomUp) {
  wxObject *t = Create(
      "<treeview id=\"t\" forcemode=\"dataview\"><column/><node name=\"1\"><node name=\"2\"><node name=\"3\">"
      "<leaf><item>x</item></leaf></node></node></node></treeview>");
  wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(t);
  MyTreeModel *model = TreeModelOf(t);
  ASSERT_TRUE(dv && model);
  std::string order;
  auto note = [&](wxDataViewEvent &event) {
    TreeNode *n = (TreeNode *)event.GetItem().GetID();
    order += (event.GetEventType() == wxEVT_DATAVIEW_ITEM_EXPANDED ? "+" : "-") + std::string(n->Entry.Name);
  };
  dv->Bind(wxEVT_DATAVIEW_ITEM_EXPANDED, note);
  dv->Bind(wxEVT_DATAVIEW_ITEM_COLLAPSED, note);
  ExpandAll(dv, model->GetRoot());
  EXPECT_EQ(order, "+1+2+3");
  order.clear();
  CollapseAll(dv, model->GetRoot());
  EXPECT_EQ(order, "-3-2-1");
  // The same through the methods: an entry with all its children, the root.
  ListtreeEntry *one = Get(t, nullptr, HEAD);
  order.clear();
  Call(t, MID_TreeOpen, {(intptr_t)one, 1});
  EXPECT_EQ(order.substr(0, 2), "+1");
  EXPECT_NE(order.find("+2+3"), std::string::npos) << order;
  order.clear();
  Call(t, MID_TreeClose, {ROOT});
  EXPECT_EQ(order, "-3-2-1");
  order.clear();
  Call(t, MID_TreeOpen, {(intptr_t)one, 0});
  EXPECT_EQ(order, "+1") << "without all, the entry alone";

  // The tree control opens the whole tree from the root.
  Run("zoad.FreeApp()");
  wxTreeCtrl *tree = dynamic_cast<wxTreeCtrl *>(
      Create("<treeview id=\"t\"><column/><node name=\"1\"><node name=\"2\"><leaf><item>x</item></leaf>"
             "</node></node></treeview>"));
  ASSERT_TRUE(tree);
  Call(tree, MID_TreeOpen, {ROOT, 0});
  one = Get(tree, nullptr, HEAD);
  ListtreeEntry *two = Get(tree, one, HEAD);
  wxTreeItemId i1 = ((wxMyTreeItemData *)one->Owner)->GetId(), i2 = ((wxMyTreeItemData *)two->Owner)->GetId();
  EXPECT_TRUE(tree->IsExpanded(i1));
  EXPECT_TRUE(tree->IsExpanded(i2));
  Call(tree, MID_TreeClose, {(intptr_t)one});
  EXPECT_FALSE(tree->IsExpanded(i1));
  EXPECT_FALSE(tree->IsExpanded(i2));
}

// A right click on a data-view tree asks the script with the entry under
// the pointer and the point in the tree's client coordinates, with and
// without a header; the script's 0 keeps the menu from showing (the test
// would hang in the menu's loop).
TEST_F(Trees, ContextMenuOfADataViewTreeNamesTheEntryUnderThePointer) {
  for (const char *titles : {"", "title=\"T\""}) {
    SCOPED_TRACE(titles);
    wxObject *t = Create("<treeview id=\"t\" forcemode=\"dataview\" contextmenu=\"ctx\" notify=\"ContextMenu\">" +
                             Col(titles) + "<node name=\"N\"><leaf><item>a</item></leaf></node><node name=\"M\"/>"
                                           "</treeview>",
                         "<menu id=\"ctx\" title=\"C\"><item>Cut</item></menu>");
    wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(t);
    ASSERT_TRUE(dv);
    ListtreeEntry *n = Get(t, nullptr, HEAD);
    ListtreeEntry *m = Get(t, nullptr, TAIL);
    ASSERT_TRUE(n && m);
    wxDataViewItem ni(n->Owner), mi(m->Owner);
    // The rows get their places once the control has laid them out.
    WaitFor([&] { return dv->GetItemRect(mi).y > dv->GetItemRect(ni).y; });
    Run("asked = 0 corvantis.handler('Velkara', function(m) if m.attribute == 'ContextMenu' then "
        "asked = asked + 1 ax, ay, aitem = m.x, m.y, tostring(m.item) return 0 end end)");
    wxRect nrow = dv->GetItemRect(ni), mrow = dv->GetItemRect(mi);
    ASSERT_GT(mrow.y, nrow.y);
    struct Case {
      const char *Name;
      wxPoint Point;
      const char *Item;
    };
    const Case cases[] = {
        {"on the first node", nrow.GetPosition() + wxPoint(20, nrow.height / 2), "N"},
        {"on the second node", mrow.GetPosition() + wxPoint(30, mrow.height / 2), "M"},
        {"below the rows", wxPoint(20, (mrow.GetBottom() + dv->GetClientSize().y) / 2), "(none)"},
        {"on the first node again", nrow.GetPosition() + wxPoint(40, nrow.height / 2), "N"},
    };
    ASSERT_GT(cases[2].Point.y, mrow.GetBottom() + 2);
    for (const Case &c : cases) {
      SCOPED_TRACE(c.Name);
      int before = atoi(Eval("asked").c_str());
      ASSERT_TRUE(ClickAt(dv, c.Point, wxMOUSE_BTN_RIGHT, [&] { return atoi(Eval("asked").c_str()) > before; }));
      EXPECT_EQ(Eval("asked"), std::to_string(before + 1)) << "asked once";
      EXPECT_EQ(Eval("aitem"), c.Item);
      // The control's frame may shift the point by a pixel or two.
      EXPECT_NEAR(atoi(Eval("ax").c_str()), c.Point.x, 2);
      EXPECT_NEAR(atoi(Eval("ay").c_str()), c.Point.y, 2);
    }
    EXPECT_EQ(ContextMenuSource, nullptr) << "no menu was shown";

    // The point reaches the script scaled like every other coordinate.
    double scale = ScaleFactor;
    ScaleFactor = 2;
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, dv, mi);
    event.SetPosition(40, 22);
    dv->ProcessWindowEvent(event);
    ScaleFactor = scale;
    EXPECT_EQ(Eval("ax .. ',' .. ay .. '|' .. aitem"), "20,11|M");
    Run("zoad.FreeApp()");
  }
}

// AbortEditing reports a cancelled edit with the entry and the cell's text;
// an edit that ended normally reports nothing.
TEST_F(Trees, AbortEditingOfADataViewTreeReportsOnlyACancelledEdit) {
  wxObject *t = Create("<treeview id=\"t\" editablenodes=\"true\" notify=\"AbortEditing\"><column editable=\"true\"/>"
                       "<column editable=\"true\"/><node id=\"n\" name=\"N\"><leaf id=\"x\"><item>a</item>"
                       "<item>b</item></leaf></node></treeview>");
  wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(t);
  ASSERT_TRUE(dv);
  ListtreeEntry *node = Get(t, nullptr, HEAD);
  ListtreeEntry *leaf = Get(t, node, HEAD);
  ASSERT_TRUE(node && leaf);
  struct Case {
    const char *Name;
    ListtreeEntry *Entry;
    unsigned Column;
    bool Cancelled;
    const char *Events, *Last;
  };
  const Case cases[] = {
      {"leaf, second column, cancelled", leaf, 1, true, "AbortEditing", "b|(none)"},
      {"leaf, first column, cancelled", leaf, 0, true, "AbortEditing", "a|(none)"},
      {"node, cancelled", node, 0, true, "AbortEditing", "|N"},
      {"leaf, ended normally", leaf, 1, false, "", nullptr},
      {"node, ended normally", node, 0, false, "", nullptr},
  };
  Events();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_EDITING_DONE, dv, dv->GetColumn(c.Column),
                          wxDataViewItem(c.Entry->Owner));
    if (c.Cancelled) event.SetEditCancelled();
    dv->ProcessWindowEvent(event);
    EXPECT_EQ(Events(), c.Events);
    if (c.Last) {
      EXPECT_EQ(Last(), c.Last);
    }
  }
}

// The column under the pointer at a data-view event of the tree, in the
// order of the columns, hidden ones passed over: reported as ClickColumn
// ahead of the event and kept for Get.
TEST_F(Trees, ClickColumnOfADataViewTreeIsTheColumnUnderThePointer) {
  wxObject *t = Create("<treeview id=\"t\" notify=\"ClickColumn;ValueChange;AbortEditing\"><column width=\"60\"/>"
                       "<column width=\"60\" editable=\"true\"/><column hide=\"true\"/><column width=\"60\"/>"
                       "<leaf id=\"x\"><item>a</item><item>b</item><item>c</item><item>d</item></leaf></treeview>");
  wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(t);
  ASSERT_TRUE(dv);
  ASSERT_EQ(dv->GetColumnCount(), 4u);
  ListtreeEntry *leaf = Get(t, nullptr, HEAD);
  ASSERT_TRUE(leaf);
  // Mid points of the visible columns, and a point right of them all.
  int right[4], sum = 0;
  for (unsigned i = 0; i < 4; i++) {
    if (!dv->GetColumn(i)->IsHidden()) sum += dv->GetColumn(i)->GetWidth();
    right[i] = sum;
  }
  struct Case {
    int X, Column;
  };
  const Case cases[] = {
      {right[0] / 2, 0},
      {(right[0] + right[1]) / 2, 1},
      {(right[2] + right[3]) / 2, 3},
      {right[3] + 20, -1},
      {right[0] + 5, 1},
  };
  Events();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.X);
    ASSERT_TRUE(PointerTo(dv, wxPoint(c.X, 5)));
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, dv, dv->GetColumn(1), wxDataViewItem(leaf->Owner));
    dv->ProcessWindowEvent(event);
    EXPECT_EQ(Events(), "ClickColumn ValueChange") << "the click column first";
    EXPECT_EQ(Eval("zoad.Get('t', 'ClickColumn')"), std::to_string(c.Column));
  }
  // The end of an edit leaves the click column alone.
  ASSERT_TRUE(PointerTo(dv, wxPoint(right[0] / 2, 5)));
  wxDataViewEvent done(wxEVT_DATAVIEW_ITEM_EDITING_DONE, dv, dv->GetColumn(1), wxDataViewItem(leaf->Owner));
  done.SetEditCancelled();
  dv->ProcessWindowEvent(done);
  EXPECT_EQ(Events(), "AbortEditing");
  EXPECT_EQ(Eval("zoad.Get('t', 'ClickColumn')"), "1");
}

// The tree control reports ClickColumn on every press of the left button,
// always column 0.
TEST_F(Trees, ClickColumnOfATreeControlReportsEveryLeftPress) {
  wxTreeCtrl *tree = dynamic_cast<wxTreeCtrl *>(Create(Tree("notify=\"ClickColumn\"", Col())));
  ASSERT_TRUE(tree);
  Events();
  // Notifications may be delivered while the click is awaited.
  auto one = [&] {
    Run("corvantis.pump(4)");
    return Eval("#events") != "0";
  };
  ASSERT_TRUE(ClickAt(tree, wxPoint(5, 5), wxMOUSE_BTN_LEFT, one));
  EXPECT_EQ(Events(), "ClickColumn");
  EXPECT_EQ(Last(), "0|nil");
  EXPECT_EQ(Eval("zoad.Get('t', 'ClickColumn')"), "0");
  // A right press is no click; the left one after it is reported once.
  ASSERT_LT(60, tree->GetClientSize().y);
  ASSERT_TRUE(PointerTo(tree, wxPoint(5, 60)));
  wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(ClickAt(tree, wxPoint(5, 60), wxMOUSE_BTN_LEFT, one));
  EXPECT_EQ(Events(), "ClickColumn");
}

}  // namespace
