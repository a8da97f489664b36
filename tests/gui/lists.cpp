// Lists realised by CreateApp in process: the realisation each definition
// gets, and the list methods, attributes and sorting on each realisation
// (list box, virtual report list, data-view list with its model), and the
// data-view list's context menu.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "../../backend/wxbackend.h"
#include "../../lists/imagelist.h"
#include "../../lists/wxlists.h"
#include "scripttest.h"
#include "velkara/methods.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/tables.h"

// The row a GTK tree view shows at a point of its rows' window, read from
// the view itself (the list box and the data view are GTK tree views).
extern "C" {
struct _GtkTreeView;
struct _GtkTreePath;
struct _GtkTreeViewColumn;
int gtk_tree_view_get_path_at_pos(_GtkTreeView *, int, int, _GtkTreePath **, _GtkTreeViewColumn **, int *, int *);
int *gtk_tree_path_get_indices(_GtkTreePath *);
void gtk_tree_path_free(_GtkTreePath *);
void *gtk_tree_view_get_model(_GtkTreeView *);
int gtk_tree_model_iter_n_children(void *, void *);
int gtk_tree_sortable_get_sort_column_id(void *, int *, int *);
unsigned g_log_set_handler(const char *, int, void (*)(const char *, int, const char *, void *), void *);
void g_log_remove_handler(const char *, unsigned);
}

namespace {

class Lists : public ScriptTest {
 protected:
  // CreateApp of a window holding the list; "" on success, else the error.
  // before: definitions that go ahead of the window (menus).
  // window: attributes of the window.
  static std::string TryCreate(const std::string &list, const std::string &before = "",
                               const std::string &window = "") {
    std::string xml = "<application>" + before + "<window id=\"w\" " + window + "><vgroup>" + list +
                      "</vgroup></window></application>";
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
  // The list "l" of a new application, emptied of the rows of its
  // definition.
  static wxObject *Create(const std::string &list, const std::string &before = "", const std::string &window = "") {
    std::string error = TryCreate(list, before, window);
    EXPECT_EQ(error, "");
    ZoadObject *o = FindObjectById("l");
    wxObject *control = o ? (wxObject *)o->BackendObject : nullptr;
    if (control) Call(control, MID_ListClear);
    return control;
  }

  // ---- method messages, as the dispatcher hands them over
  static intptr_t Call(wxObject *control, uint32_t method, std::vector<intptr_t> args = {}) {
    std::vector<intptr_t> words = {(intptr_t)method};
    words.insert(words.end(), args.begin(), args.end());
    words.resize(8, 0);
    intptr_t result = 0;
    EXPECT_EQ(ListMethod(control, words.data(), &result), 1);
    return result;
  }
  static intptr_t Insert(wxObject *control, std::vector<const char *> texts, intptr_t position) {
    std::vector<char *> entries;
    for (const char *t : texts) entries.push_back((char *)t);
    entries.push_back(nullptr);
    return Call(control, MID_ListInsert, {(intptr_t)entries.data(), position});
  }
  static void Rename(wxObject *control, std::vector<const char *> texts, intptr_t position) {
    std::vector<char *> entries;
    for (const char *t : texts) entries.push_back((char *)t);
    entries.push_back(nullptr);
    Call(control, MID_ListRename, {(intptr_t)entries.data(), position});
  }
  // The entry's words: texts, or numbers where icon values stand.
  static std::vector<std::string> Entry(wxObject *control, intptr_t row, int icons = 0) {
    intptr_t slot = -1;
    Call(control, MID_ListGetEntry, {row, icons, (intptr_t)&slot});
    std::vector<std::string> out;
    if (!slot) return out;
    intptr_t *array = *(intptr_t **)slot;
    ZoadObject *o = FindObjectByWidget(control);
    char *lo = o->HostStringBuffer, *hi = lo + o->HostStringCapacity;
    for (int i = 0; array[i]; i++) {
      char *p = (char *)array[i];
      if (p >= lo && p < hi) out.push_back(p);
      else out.push_back("#" + std::to_string(array[i]));
    }
    return out;
  }
  // The first column of every row, top to bottom.
  static std::string Rows(wxObject *control) {
    std::string s;
    int n = GetListEntryCount(control);
    for (int r = 0; r < n; r++) {
      std::vector<std::string> e = Entry(control, r);
      if (r) s += ",";
      s += e.empty() ? "?" : e[0];
    }
    return s;
  }
};

enum Kind { BOX, VIEW, DATA, FAIL };

const char *KindName(wxObject *o) {
  if (!o) return "none";
  if (dynamic_cast<wxListBox *>(o)) return "listbox";
  if (dynamic_cast<wxMyListView *>(o)) return "listview";
  if (dynamic_cast<wxDataViewListCtrl *>(o)) return "dataview";
  return "other";
}

std::string Col(const std::string &attrs = "") { return "<column " + attrs + "><item>a</item></column>"; }
std::string List(const std::string &attrs, const std::string &columns) {
  return "<listview id=\"l\" " + attrs + ">" + columns + "</listview>";
}

TEST_F(Lists, EachDefinitionGetsItsRealisation) {
  struct Case {
    const char *Name;
    std::string Xml;
    Kind Expect;
    bool Sorted;
  };
  const Case cases[] = {
      {"one plain column", List("", Col()), BOX, false},
      {"one sortable column", List("", Col("sortable=\"true\"")), BOX, true},
      {"descending sortable column", List("", Col("sortable=\"true\" sortorder=\"descending\"")), VIEW, true},
      {"vertical rules", List("vrules=\"true\"", Col()), VIEW, false},
      {"horizontal rules", List("hrules=\"true\"", Col()), VIEW, false},
      {"alternate only", List("alternate=\"true\"", Col()), BOX, false},
      {"a title", List("", Col("title=\"Name\"")), VIEW, false},
      {"an icon column", List("", Col("icon=\"true\"")), VIEW, false},
      {"two columns", List("", Col() + Col()), VIEW, false},
      {"a hidden column", List("", Col() + Col("hide=\"true\"")), DATA, false},
      {"an editable column", List("", Col("editable=\"true\"") + Col()), DATA, false},
      {"a check box column", List("", Col() + Col("checkbox=\"true\"")), DATA, false},
      {"a right-aligned column", List("", Col() + Col("align=\"right\"")), DATA, false},
      {"a centred column", List("", Col("align=\"center\"")), DATA, false},
      {"forced list view", List("forcemode=\"listview\"", Col()), VIEW, false},
      {"forced list view, editable", List("forcemode=\"listview\"", Col("editable=\"true\"")), FAIL, false},
      {"forced list view, aligned", List("forcemode=\"listview\"", Col("align=\"right\"")), VIEW, false},
      {"forced list box, two columns", List("forcemode=\"listbox\"", Col() + Col()), FAIL, false},
      {"forced list box, icon", List("forcemode=\"listbox\"", Col("icon=\"true\"")), FAIL, false},
      {"forced list box, titled", List("forcemode=\"listbox\"", Col("title=\"T\"")), BOX, false},
      {"forced data view", List("forcemode=\"dataview\"", Col()), DATA, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    std::string error = TryCreate(c.Xml);
    if (c.Expect == FAIL) {
      EXPECT_NE(error.find("Error creating ZOAD object"), std::string::npos) << error;
      Run("zoad.FreeApp()");
      continue;
    }
    ASSERT_EQ(error, "");
    wxObject *o = (wxObject *)FindObjectById("l")->BackendObject;
    const char *expect = c.Expect == BOX ? "listbox" : c.Expect == VIEW ? "listview" : "dataview";
    EXPECT_STREQ(KindName(o), expect);
    EXPECT_EQ(GetSortColumn(o) != -1, c.Sorted);
    if (c.Expect == VIEW) {
      EXPECT_EQ(((wxWindow *)o)->HasFlag(wxLC_NO_HEADER), c.Xml.find("title") == std::string::npos);
    }
    Run("zoad.FreeApp()");
  }
}

// Quiet undoes only its own Freeze: inside a group's change the list is
// frozen with its window, and Quiet false then has nothing of its own to
// thaw; a Quiet set inside a change outlives the change.
TEST_F(Lists, QuietThawsOnlyWhatItFroze) {
  for (const char *mode : {"listbox", "listview", "dataview"}) {
    SCOPED_TRACE(mode);
    for (int round = 0; round < 2; round++) {
      ASSERT_EQ(TryCreate("<vgroup id=\"g\">" + List(std::string("forcemode=\"") + mode + "\"", Col()) + "</vgroup>"),
                "");
      wxWindow *list = dynamic_cast<wxWindow *>((wxObject *)FindObjectById("l")->BackendObject);
      ASSERT_NE(list, nullptr);
      wxWindow *top = wxGetTopLevelParent(list);
      Run("zoad.DoMethod('g', 'InitChange') zoad.Set('l', 'Quiet', false)");
      EXPECT_TRUE(list->IsFrozen());
      Run("zoad.DoMethod('g', 'ExitChange', 0)");
      EXPECT_FALSE(list->IsFrozen());
      EXPECT_FALSE(top->IsFrozen());
      Run("zoad.DoMethod('g', 'InitChange') zoad.Set('l', 'Quiet', true, 'Quiet', true)"
          " zoad.DoMethod('g', 'ExitChange', 0)");
      EXPECT_TRUE(list->IsFrozen());
      EXPECT_FALSE(top->IsFrozen());
      Run("zoad.Set('l', 'Quiet', false)");
      EXPECT_FALSE(list->IsFrozen());
      // A list freed while quiet leaves nothing behind for the next one.
      Run("zoad.Set('l', 'Quiet', true)");
      Run("zoad.FreeApp()");
    }
  }
}

TEST_F(Lists, RowsOfTheDefinitionAppearInTheirOrder) {
  const char *lists[] = {"", "vrules=\"true\"", "forcemode=\"dataview\""};
  for (const char *attrs : lists) {
    SCOPED_TRACE(attrs);
    ASSERT_EQ(TryCreate(List(attrs, "<column sortable=\"true\"><item>b</item><item>c</item><item>a</item></column>"
                                    "<column><item>2</item><item>3</item><item>1</item></column>")),
              "");
    wxObject *l = (wxObject *)FindObjectById("l")->BackendObject;
    // The list box shows one column only.
    bool box = dynamic_cast<wxListBox *>(l) != nullptr;
    EXPECT_FALSE(box);
    EXPECT_EQ(Rows(l), "a,b,c");
    EXPECT_EQ(Entry(l, 0), (std::vector<std::string>{"a", "1"}));
    // Through the dispatcher, as the core sends it.
    intptr_t slot = 0;
    intptr_t message[8] = {(intptr_t)MID_ListGetEntry, 2, 0, (intptr_t)&slot};
    int error = -1;
    DoWidgetMethod(FindObjectByWidget(l), l, message, &error);
    EXPECT_EQ(error, 0);
    ASSERT_NE(slot, 0);
    EXPECT_STREQ((*(char ***)slot)[1], "3");
    intptr_t entries = 0;
    GetWidgetAttr(FindObjectByWidget(l), TAG_Entries, l, &entries);
    EXPECT_EQ(entries, 3);
    Run("zoad.FreeApp()");
  }
}

// SortColumn -1 asks for no sort column: the report list and the data view
// keep the rows of the definition in their order until a sort column is set.
TEST_F(Lists, SortColumnMinusOneKeepsTheOrderOfTheDefinition) {
  const char *lists[] = {"vrules=\"true\"", "forcemode=\"dataview\""};
  for (const char *attrs : lists) {
    SCOPED_TRACE(attrs);
    ASSERT_EQ(TryCreate(List(std::string(attrs) + " sortcolumn=\"-1\"",
                             "<column sortable=\"true\"><item>b</item><item>c</item><item>a</item></column>")),
              "");
    wxObject *l = (wxObject *)FindObjectById("l")->BackendObject;
    EXPECT_EQ(GetSortColumn(l), -1);
    EXPECT_EQ(Rows(l), "b,c,a");
    EXPECT_EQ(Insert(l, {"0"}, -3), 3) << "a row at the bottom stays there";
    EXPECT_EQ(ListSetAttr(l, TAG_SortColumn, 0, nullptr), 1);
    EXPECT_EQ(GetSortColumn(l), 0);
    EXPECT_EQ(Rows(l), "0,a,b,c");
    Run("zoad.FreeApp()");
  }
}

TEST_F(Lists, DefaultSizeGivesWayToAWeightAndToAGivenSide) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "t");
  TagPair plain[] = {{TAG_DONE, 0}};
  TagPair weighted[] = {{TAG_Weight, 100}, {TAG_DONE, 0}};
  wxWindow *a = (wxWindow *)CreateListview(frame, wxSize(-1, -1), plain);
  wxWindow *b = (wxWindow *)CreateListview(frame, wxSize(-1, -1), weighted);
  wxWindow *c = (wxWindow *)CreateListview(frame, wxSize(40, -1), plain);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->GetSize(), wxSize(300, 100)) << "the default at scale 1";
  // A size given at creation is also the control's minimum; wxDefaultSize
  // leaves the minimum open on both sides.
  EXPECT_EQ(a->GetMinSize(), wxSize(300, 100));
  EXPECT_EQ(b->GetMinSize(), wxDefaultSize) << "a weight: no default size";
  EXPECT_EQ(c->GetMinSize(), wxSize(40, -1));
  EXPECT_EQ(c->GetSize().x, 40);
  EXPECT_NE(c->GetSize().y, 100) << "a given width alone keeps the default height";
  frame->Destroy();
}

// The same method sequence on each realisation gives the same rows.
TEST_F(Lists, MethodsActTheSameOnEveryRealisation) {
  const char *lists[] = {"<listview id=\"l\">" /* list box */, "<listview id=\"l\" vrules=\"true\">",
                         "<listview id=\"l\" forcemode=\"dataview\">"};
  for (const char *open : lists) {
    SCOPED_TRACE(open);
    wxObject *l = Create(std::string(open) + "<column><item>x</item></column></listview>");
    ASSERT_TRUE(l);
    EXPECT_EQ(Insert(l, {"b"}, -3), 0);
    EXPECT_EQ(Insert(l, {"c"}, -3), 1);
    EXPECT_EQ(Insert(l, {"a"}, 99), 2) << "beyond the count appends";
    EXPECT_EQ(Insert(l, {"d"}, -1), 0) << "no active row: at the top";
    EXPECT_EQ(Rows(l), "d,b,c,a");
    Call(l, MID_ListRemove, {0});
    Call(l, MID_ListExchange, {0, -2});
    EXPECT_EQ(Rows(l), "a,c,b");
    Call(l, MID_ListExchange, {1, 1});
    Call(l, MID_ListMove, {0, -3});
    EXPECT_EQ(Rows(l), "c,a,b");
    Rename(l, {"z"}, 2);
    EXPECT_EQ(Rows(l), "c,a,z");
    Call(l, MID_ListRemove, {7});
    EXPECT_EQ(GetListEntryCount(l), 3) << "out of range removes nothing";
    EXPECT_TRUE(Entry(l, 3).empty());

    // Selection: Select On, the active row, GetSelection's walk, Ask.
    Call(l, MID_ListSelect, {1, 1, 0});
    EXPECT_EQ(GetListActiveRow(l), 1);
    intptr_t ask = -1;
    Call(l, MID_ListSelect, {1, 3, (intptr_t)&ask});
    EXPECT_EQ(ask, 1);
    intptr_t word = -1;
    Call(l, MID_ListGetSelection, {(intptr_t)&word});
    EXPECT_EQ(word, 1);
    Call(l, MID_ListGetSelection, {(intptr_t)&word});
    EXPECT_EQ(word, -1);
    // Removing the active last row makes the new last row active.
    Call(l, MID_ListSelect, {2, 1, 0});
    Call(l, MID_ListRemove, {-1});
    EXPECT_EQ(GetListActiveRow(l), 1);
    EXPECT_EQ(Rows(l), "c,a");
    Call(l, MID_ListClear);
    EXPECT_EQ(GetListEntryCount(l), 0);
    EXPECT_EQ(GetListActiveRow(l), -1);
    Run("zoad.FreeApp()");
  }
}

TEST_F(Lists, ReportListInsertsAtTheSortedPlace) {
  wxObject *l = Create(List("", Col("sortable=\"true\" title=\"N\"") + Col()));
  ASSERT_STREQ(KindName(l), "listview");
  EXPECT_EQ(Insert(l, {"b", "1"}, 0), 0);
  EXPECT_EQ(Insert(l, {"c", "2"}, 0), 1);
  EXPECT_EQ(Insert(l, {"a", "3"}, 0), 0);
  EXPECT_EQ(Rows(l), "a,b,c");
  EXPECT_EQ(Entry(l, 2), (std::vector<std::string>{"c", "2"}));
  // The direction flips through the column's SortOrder.
  ZoadObject *column = GetColumnChild(FindObjectById("l"), 0);
  TagPair set[] = {{TAG_SortOrder, 1}, {TAG_DONE, 0}};
  EXPECT_EQ(SetColumnAttrs(column, set), 1);
  EXPECT_EQ(Rows(l), "c,b,a");
  intptr_t order = -1;
  EXPECT_EQ(GetColumnAttr(column, TAG_SortOrder, &order), 1);
  EXPECT_EQ(order, 1);
  EXPECT_EQ(Insert(l, {"bb", "4"}, 0), 1);
  EXPECT_EQ(Rows(l), "c,bb,b,a");
}

TEST_F(Lists, ReportListColumnsFitTheirWidestCellOrTitle) {
  wxObject *l = Create(List("forcemode=\"listview\"", Col("title=\"N\"") + Col("title=\"Value\"")));
  ASSERT_STREQ(KindName(l), "listview");
  wxMyListView *lv = (wxMyListView *)l;
  ASSERT_FALSE(lv->HasFlag(wxLC_NO_HEADER));
  auto fits = [&](const char *when) {
    SCOPED_TRACE(when);
    for (int c = 0; c < 2; c++) {
      wxListItem item;
      item.SetMask(wxLIST_MASK_TEXT);
      lv->GetColumn(c, item);
      int want = lv->TextWidth(item.GetText());
      for (int r = 0; r < lv->RowCount(); r++) want = std::max(want, lv->CellWidth(r, c));
      EXPECT_EQ(lv->GetColumnWidth(c), want) << "column " << c;
    }
  };
  Insert(l, {"a", "x"}, -3);
  fits("one row");
  Insert(l, {"a much longer first cell", "y"}, -3);
  fits("a wider cell");
  Insert(l, {"b", "a value wider than its title"}, 0);
  fits("a wider cell in the second column");

  ZoadObject *column = GetColumnChild(FindObjectById("l"), 0);
  TagPair longer[] = {{TAG_ListviewColumn_Title, (intptr_t) "A title wider than every cell of its column"},
                      {TAG_DONE, 0}};
  SetColumnAttrs(column, longer);
  fits("a wider title");
  TagPair shorter[] = {{TAG_ListviewColumn_Title, (intptr_t) "T"}, {TAG_DONE, 0}};
  SetColumnAttrs(column, shorter);
  fits("a narrow title again");
  Insert(l, {"c", "z"}, -3);
  fits("a narrow row under the narrow title");

  // Without its widest row a column narrows at the next row that comes in.
  Call(l, MID_ListRemove, {2});
  Insert(l, {"d", "w"}, -3);
  fits("the widest row removed");
  Rename(l, {"a renamed cell that is the widest of all", "v"}, 0);
  Insert(l, {"e", "u"}, -3);
  fits("a row renamed wider");
}

// A data-view column without a width fits its cells again after Rename.
TEST_F(Lists, DataViewColumnsFitARenamedRow) {
  wxObject *l = Create(List("forcemode=\"dataview\" notify=\"ValueChange\"", Col("title=\"N\"") + Col("title=\"V\"")));
  ASSERT_STREQ(KindName(l), "dataview");
  wxDataViewListCtrl *dv = (wxDataViewListCtrl *)l;
  NotifyRecord *changes = FindNotification(FindObjectById("l"), TAG_ValueChange);
  ASSERT_NE(changes, nullptr);
  ASSERT_EQ(ListWireNotify(dv, changes, 1), 1);
  wxFrame *frame = dynamic_cast<wxFrame *>(wxGetTopLevelParent(dv));
  ASSERT_NE(frame, nullptr);
  frame->SetSize(900, 400);
  frame->Show();
  Insert(l, {"a", "x"}, -3);
  Insert(l, {"b", "y"}, -3);
  ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen() && dv->GetColumn(0)->GetWidth() > 0; }));
  int before = dv->GetColumn(0)->GetWidth();
  const char *wide = "a renamed first cell much wider than the column was";
  size_t queued = host->QueuedNotifications();
  Rename(l, {wide, "x"}, 0);
  int text = dv->GetTextExtent(wide).x;
  WaitFor([&] { return dv->GetColumn(0)->GetWidth() >= text; });
  EXPECT_EQ(host->QueuedNotifications(), queued) << "a renamed row is no user's edit";
  EXPECT_GT(dv->GetColumn(0)->GetWidth(), before);
  EXPECT_GE(dv->GetColumn(0)->GetWidth(), text) << "the renamed text is not cut off";
}

TEST_F(Lists, ReportListKeepsTheActiveEntryWhenARowGoesInBeforeIt) {
  wxObject *l = Create(List("vrules=\"true\"", Col()));
  Insert(l, {"a"}, -3);
  Insert(l, {"b"}, -3);
  Call(l, MID_ListSelect, {1, 1, 0});
  Insert(l, {"new"}, 0);
  EXPECT_EQ(GetListActiveRow(l), 2);
  EXPECT_EQ(Entry(l, -1)[0], "b");
}

TEST_F(Lists, DataViewMapsShownPositionsThroughRowOrder) {
  wxObject *l = Create(List("", Col("sortable=\"true\" editable=\"true\" title=\"N\"") + Col()));
  ASSERT_STREQ(KindName(l), "dataview");
  wxDataViewListCtrl *dv = (wxDataViewListCtrl *)l;
  MyListStoreDerivedModel *model = ListModelOf(dv);
  ASSERT_TRUE(model && dv->GetSortingColumn());
  EXPECT_EQ(Insert(l, {"b", "1"}, -3), 0);
  EXPECT_EQ(Insert(l, {"c", "2"}, -3), 1);
  EXPECT_EQ(Insert(l, {"a", "3"}, -3), 0);
  EXPECT_EQ(model->RowOrder, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(Rows(l), "a,b,c");
  // Selecting the top row shown gives position 0 although it is store row 2.
  SelectListRow(l, 0);
  EXPECT_EQ(GetListActiveRow(l), 0);
  EXPECT_EQ(dv->GetSelectedRow(), 2);
  Call(l, MID_ListRemove, {1});
  EXPECT_EQ(model->RowOrder, (std::vector<int>{1, 0}));
  EXPECT_EQ(Rows(l), "a,c");
  // Renaming a row re-sorts it.
  Rename(l, {"zz", "9"}, 0);
  EXPECT_EQ(Rows(l), "c,zz");
}

TEST_F(Lists, DataViewTieBreakByItemIdReversesWhenDescending) {
  wxObject *l = Create(List("", Col("sortable=\"true\" hide=\"false\" align=\"right\"") + Col()));
  ASSERT_STREQ(KindName(l), "dataview");
  Insert(l, {"same", "first"}, -3);
  Insert(l, {"same", "second"}, -3);
  EXPECT_EQ(Entry(l, 0)[1], "first");
  TagPair set[] = {{TAG_SortOrder, 1}, {TAG_DONE, 0}};
  SetColumnAttrs(GetColumnChild(FindObjectById("l"), 0), set);
  EXPECT_EQ(Entry(l, 0)[1], "second");
}

// Whether the model's Compare, which the data view sorts its rows with,
// puts every shown row strictly before the next one and after the one before.
bool CompareAgreesWithRowOrder(MyListStoreDerivedModel *model, bool ascending) {
  const std::vector<int> &order = model->RowOrder;
  for (size_t i = 0; i + 1 < order.size(); i++) {
    wxDataViewItem a = model->GetItem((unsigned)order[i]), b = model->GetItem((unsigned)order[i + 1]);
    if (model->Compare(a, b, 0, ascending) >= 0 || model->Compare(b, a, 0, ascending) <= 0) return false;
  }
  return true;
}

TEST_F(Lists, DataViewOrdersManyEqualKeysByArrivalInBothDirections) {
  wxObject *l = Create(List("forcemode=\"dataview\"", Col("sortable=\"true\" title=\"K\"") + Col()));
  ASSERT_STREQ(KindName(l), "dataview");
  MyListStoreDerivedModel *model = ListModelOf((wxDataViewListCtrl *)l);
  // Each row: its key and its serial number, which names it in column 1.
  std::vector<std::pair<std::string, int>> rows;
  int serial = 0;
  auto add = [&](const std::string &key) {
    std::string name = std::to_string(serial);
    Insert(l, {key.c_str(), name.c_str()}, -3);
    rows.push_back({key, serial++});
  };
  auto expect = [&](bool ascending, const char *when) {
    SCOPED_TRACE(when);
    // Equal keys keep the order the rows came in, and descending is the
    // exact reverse.
    std::vector<std::pair<std::string, int>> want = rows;
    std::sort(want.begin(), want.end());
    if (!ascending) std::reverse(want.begin(), want.end());
    std::string expected, got;
    for (size_t r = 0; r < want.size(); r++) {
      expected += want[r].first + ":" + std::to_string(want[r].second) + " ";
      std::vector<std::string> e = Entry(l, (intptr_t)r);
      got += e.size() == 2 ? e[0] + ":" + e[1] + " " : "? ";
    }
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(CompareAgreesWithRowOrder(model, ascending)) << "the view sorts as the rows are answered";
  };
  const char *keys[] = {"b", "a", "c", "b", "a", "a", "", "c"};
  for (int i = 0; i < 60; i++) add(keys[(i * 5) % 8]);
  expect(true, "inserted");

  // A renamed row sorts by its new key, and rows that come in later are
  // placed against that key.
  for (int position : {0, 17, 41}) {
    std::vector<std::string> e = Entry(l, position);
    ASSERT_EQ(e.size(), 2u);
    for (auto &row : rows)
      if (std::to_string(row.second) == e[1]) row.first = "b";
    Rename(l, {"b", e[1].c_str()}, position);
  }
  for (int i = 0; i < 20; i++) add(keys[(i * 3) % 8]);
  expect(true, "renamed, then more inserted");

  // Removing rows shifts the store; the rows after them keep their keys.
  for (int position : {3, 30, 0}) {
    std::vector<std::string> e = Entry(l, position);
    ASSERT_EQ(e.size(), 2u);
    rows.erase(std::find_if(rows.begin(), rows.end(),
                            [&](const std::pair<std::string, int> &row) { return std::to_string(row.second) == e[1]; }));
    Call(l, MID_ListRemove, {position});
  }
  for (int i = 0; i < 20; i++) add(keys[(i * 7) % 8]);
  expect(true, "removed, then more inserted");

  TagPair set[] = {{TAG_SortOrder, 1}, {TAG_DONE, 0}};
  SetColumnAttrs(GetColumnChild(FindObjectById("l"), 0), set);
  expect(false, "descending");
  for (int i = 0; i < 20; i++) add(keys[(i * 3) % 8]);
  expect(false, "descending, then more inserted");
}

TEST_F(Lists, DataViewCheckBoxCellsAndDisabledBits) {
  wxObject *l = Create(List("", Col() + Col("checkbox=\"true\"")));
  ASSERT_STREQ(KindName(l), "dataview");
  Insert(l, {"a", "on"}, -3);
  Insert(l, {"b", "off"}, -3);
  EXPECT_EQ(Call(l, MID_ListGetState, {0, 1}), 1);
  EXPECT_EQ(Call(l, MID_ListGetState, {1, 1}), 0);
  Call(l, MID_ListSetState, {1, 1, 1});
  EXPECT_EQ(Entry(l, 1), (std::vector<std::string>{"b", "On"}));
  EXPECT_EQ(Call(l, MID_ListGetState, {0, 0}), 0) << "not a check box column";
  Call(l, MID_ListSetDisabled, {0, 1, 1});
  EXPECT_EQ(Call(l, MID_ListGetDisabled, {0, 1}), 1);
  MyListStoreDerivedModel *model = ListModelOf((wxDataViewListCtrl *)l);
  EXPECT_FALSE(model->IsEnabled(model->GetItem(0), 1));
  EXPECT_TRUE(model->IsEnabled(model->GetItem(0), 40)) << "columns past 31 are always enabled";
  Call(l, MID_ListSetDisabled, {0, 1, 0});
  EXPECT_EQ(Call(l, MID_ListGetDisabled, {0, 1}), 0);
}

TEST_F(Lists, ImagesFromHostPixelsInReportAndDataViewCells) {
  std::vector<uint32_t> pixels(4 * 4, 0xff336699u);
  void *bitmap = BitmapFromHost(pixels.data(), 4, 4);
  ASSERT_TRUE(bitmap);
  char text[64];
  snprintf(text, sizeof(text), "\033A[%08x,7] Name", (unsigned)ImageHandleOf(bitmap));
  for (const char *extra : {"", "editable=\"true\""}) {
    SCOPED_TRACE(extra);
    wxObject *l = Create(List("", Col(std::string("icon=\"true\" ") + extra) + Col()));
    Insert(l, {text, "x"}, -3);
    Insert(l, {"plain", "y"}, -3);
    EXPECT_EQ(Entry(l, 0), (std::vector<std::string>{"Name", "x"}));
    EXPECT_EQ(Entry(l, 0, 1), (std::vector<std::string>{"#7", "Name", "x"}));
    EXPECT_EQ(Entry(l, 1, 1), (std::vector<std::string>{"#-1", "plain", "y"}));
    if (wxMyListView *lv = dynamic_cast<wxMyListView *>(l)) {
      EXPECT_GE(lv->OnGetItemColumnImage(0, 0), 0);
      EXPECT_EQ(lv->OnGetItemColumnImage(1, 0), -1);
    } else {
      wxVariant v;
      ((wxDataViewListCtrl *)l)->GetValue(v, 0, 0);
      wxDataViewIconText it;
      it << v;
      EXPECT_TRUE(it.GetBitmapBundle().IsOk());
    }
    // A renamed row takes the image numbers of its new texts, none as well.
    Rename(l, {"renamed", "x"}, 0);
    Rename(l, {text, "y"}, 1);
    EXPECT_EQ(Entry(l, 0, 1), (std::vector<std::string>{"#-1", "renamed", "x"}));
    EXPECT_EQ(Entry(l, 1, 1), (std::vector<std::string>{"#7", "Name", "y"}));
    Run("zoad.FreeApp()");
  }
  UnregisterImages(nullptr, bitmap);
  DeleteBitmap(bitmap);
}

TEST_F(Lists, ActiveAndSortColumnAttributes) {
  wxObject *l = Create(List("", Col("sortable=\"true\" title=\"A\"") + Col("sortable=\"true\"") + Col()));
  ASSERT_STREQ(KindName(l), "listview");
  Insert(l, {"b", "2", "x"}, -3);
  Insert(l, {"a", "3", "y"}, -3);
  Insert(l, {"c", "1", "z"}, -3);
  EXPECT_EQ(Rows(l), "a,b,c");
  EXPECT_EQ(ListSetAttr(l, TAG_SortColumn, 1, nullptr), 1);
  EXPECT_EQ(GetSortColumn(l), 1);
  EXPECT_EQ(Rows(l), "c,b,a");
  ListSetAttr(l, TAG_SortColumn, 2, nullptr);
  EXPECT_EQ(GetSortColumn(l), 1) << "a column that is not sortable is refused";
  intptr_t v = 0;
  ListSetAttr(l, TAG_Listview_Active, -3, nullptr);  // Bottom
  ListGetAttr(l, TAG_Listview_Active, &v);
  EXPECT_EQ(v, 2);
  ListSetAttr(l, TAG_Listview_Active, -4, nullptr);  // Up
  ListGetAttr(l, TAG_Listview_Active, &v);
  EXPECT_EQ(v, 1);
  ListSetAttr(l, TAG_Listview_Active, -1, nullptr);  // Off
  ListGetAttr(l, TAG_Listview_Active, &v);
  EXPECT_EQ(v, -1);
  ListGetAttr(l, TAG_Entries, &v);
  EXPECT_EQ(v, 3);
}

TEST_F(Lists, EmptyListsTakeEveryMethodWithoutHarm) {
  const char *lists[] = {"", "vrules=\"true\"", "forcemode=\"dataview\""};
  for (const char *attrs : lists) {
    SCOPED_TRACE(attrs);
    wxObject *l = Create(List(attrs, Col("sortable=\"true\"")));
    for (uint32_t id : {MID_ListClear, MID_ListExchange, MID_ListMove, MID_ListRemove,
                        MID_ListRename, MID_ListSelect, MID_ListGetState, MID_ListSetDisabled})
      for (intptr_t p : {-4, -3, -2, -1, 0, 1}) Call(l, id, {p, p, 0});
    EXPECT_TRUE(Entry(l, -1).empty());
    intptr_t v = 5;
    ListSetAttr(l, TAG_Listview_Active, -2, nullptr);
    ListGetAttr(l, TAG_Listview_Active, &v);
    EXPECT_EQ(v, -1);
    ResortList(l);
    Run("zoad.FreeApp()");
  }
}

TEST_F(Lists, FreeAppGivesBackEveryAllocation) {
  long before = host->Allocations().live;
  for (const char *attrs : {"", "vrules=\"true\"", "forcemode=\"dataview\""}) {
    wxObject *l = Create(List(attrs, Col("title=\"T\"")));
    for (int i = 0; i < 20; i++) Insert(l, {"row"}, -3);
    Entry(l, 3);
    Run("zoad.FreeApp()");
    EXPECT_EQ(host->Allocations().live, before) << attrs;
  }
}

}  // namespace

namespace {

// A column record put in front of the list's columns, as CallMethod makes
// it before InsertColumn; and taken out again, as it frees it before
// RemoveColumn.
ZoadObject *NewFrontColumn(ZoadObject *list, uintptr_t flag) {
  ZoadObject *col = nullptr;
  EXPECT_EQ(CreateObjectRecord(ClassListviewColumn, list, 0, &col, 0, nullptr), 0);
  TagPair *tags = (TagPair *)HostAllocClear(2 * sizeof(TagPair), "coltags");
  tags[0] = {flag, 1};
  col->CreationTags = tags;
  col->Parent = list;
  return col;
}

void DropFrontColumn(ZoadObject *list) {
  ZoadObject *col = list->FirstChild;
  UnlinkObject(col);
  HostFree(col->CreationTags);
  HostFree(col);
}

TEST_F(Lists, ColumnsInsertedInFrontShiftEveryRowAndGoAgain) {
  struct Case {
    const char *Attrs;
    uintptr_t Flag;
    const char *Default;
  };
  const Case cases[] = {
      {"forcemode=\"dataview\"", TAG_Checkbox, "Off"},
      {"forcemode=\"dataview\"", TAG_Sortable, ""},
      {"vrules=\"true\"", TAG_Sortable, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Attrs);
    wxObject *l = Create(List(c.Attrs, Col("title=\"A\"") + Col() + Col()));
    ZoadObject *list = FindObjectById("l");
    Insert(l, {"a", "b", "c"}, -3);
    Insert(l, {"d", "e", "f"}, -3);
    ZoadObject *col = NewFrontColumn(list, c.Flag);
    Call(l, MID_ListInsertColumn, {0, (intptr_t)col, 4, (intptr_t)list});
    EXPECT_EQ(Entry(l, 1), (std::vector<std::string>{c.Default, "d", "e", "f"}));
    if (wxDataViewListCtrl *dv = dynamic_cast<wxDataViewListCtrl *>(l)) {
      for (unsigned i = 0; i < dv->GetColumnCount(); i++) EXPECT_EQ(dv->GetColumn(i)->GetModelColumn(), i);
    }
    Insert(l, {"on", "g", "h", "i"}, -3);
    EXPECT_EQ(Entry(l, 2)[1], "g");
    DropFrontColumn(list);
    Call(l, MID_ListRemoveColumn, {0, 0, 4, (intptr_t)list});
    EXPECT_EQ(Entry(l, 0), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Entry(l, 2), (std::vector<std::string>{"g", "h", "i"}));
    Run("zoad.FreeApp()");
  }
}

// The data view's columns are walked to fit them at a new row only when a
// column may have lost its fit since the last walk: given a width, inserted
// or removed.
TEST_F(Lists, DataViewWalksItsColumnsAgainOnlyAfterAColumnChanged) {
  wxObject *l = Create(List("forcemode=\"dataview\"", Col("title=\"N\"") + Col("title=\"V\"")));
  ASSERT_STREQ(KindName(l), "dataview");
  MyListStoreDerivedModel *model = ListModelOf((wxDataViewListCtrl *)l);
  ZoadObject *list = FindObjectById("l");
  // The walks made by n more rows.
  auto walks = [&](int n) {
    long before = model->ColumnWalks;
    for (int i = 0; i < n; i++) Insert(l, {"a", "b", "c"}, -3);
    return model->ColumnWalks - before;
  };
  walks(1);
  EXPECT_EQ(walks(100), 0);
  TagPair width[] = {{TAG_ListviewColumn_Width, 20}, {TAG_DONE, 0}};
  SetColumnAttrs(GetColumnChild(list, 0), width);
  EXPECT_EQ(walks(1), 1) << "a column given a width";
  EXPECT_EQ(walks(10), 0);
  ZoadObject *col = NewFrontColumn(list, TAG_Sortable);
  Call(l, MID_ListInsertColumn, {0, (intptr_t)col, 3, (intptr_t)list});
  EXPECT_EQ(walks(1), 1) << "a column inserted";
  DropFrontColumn(list);
  Call(l, MID_ListRemoveColumn, {0, 0, 3, (intptr_t)list});
  EXPECT_EQ(walks(1), 1) << "a column removed";
  EXPECT_EQ(walks(10), 0);
}

// A data-view row keeps its own cells only, whether it came in by Insert or
// by Move: its cells sit in its block, and the store's variants (a wxVector
// makes room for 16 at the least) take no room.
TEST_F(Lists, DataViewRowsKeepNoRoomToSpare) {
  wxObject *l = Create(List("forcemode=\"dataview\"", Col() + Col() + Col()));
  ASSERT_STREQ(KindName(l), "dataview");
  MyListStoreDerivedModel *model = ListModelOf((wxDataViewListCtrl *)l);
  for (const char *t : {"a", "b", "c", "d"}) Insert(l, {t, "x", "y"}, -3);
  Insert(l, {"e"}, 1);
  Call(l, MID_ListMove, {0, 3});
  ASSERT_EQ(model->m_data.size(), 5u);
  for (size_t r = 0; r < model->m_data.size(); r++) {
    EXPECT_EQ(model->CellCount((unsigned)r), 3u) << "row " << r;
    EXPECT_EQ(model->m_data[r]->m_values.capacity(), 0u) << "row " << r;
  }
  EXPECT_EQ(Rows(l), "e,b,c,a,d");
}

// Data-view cells hold their own texts, long and short, one after the other.
TEST_F(Lists, DataViewCellsHoldTheirTextsWhateverCameBefore) {
  wxObject *l = Create(List("forcemode=\"dataview\"", Col() + Col()));
  ASSERT_STREQ(KindName(l), "dataview");
  std::string longer(5000, 'x'), longest(9000, 'y');
  std::vector<std::vector<std::string>> rows = {
      {longer, "a"}, {"b", longest}, {"c", ""}, {longest, longer}, {"", "d"}};
  for (const auto &r : rows) Insert(l, {r[0].c_str(), r[1].c_str()}, -3);
  for (size_t i = 0; i < rows.size(); i++) EXPECT_EQ(Entry(l, (intptr_t)i), rows[i]) << "row " << i;
}

// A data-view cell gives back every character its text was given, whatever
// its width, a NUL character among them, and a check box and an icon cell
// their values.
TEST_F(Lists, DataViewCellsGiveBackWhatTheyWereGiven) {
  wxObject *l = Create(List("forcemode=\"dataview\"", Col() + Col("checkbox=\"true\"") + Col("icon=\"true\"")));
  ASSERT_STREQ(KindName(l), "dataview");
  Insert(l, {"a", "on", "b"}, -3);
  wxDataViewListStore *store = ((wxDataViewListCtrl *)l)->GetStore();
  const wchar_t nul[] = {L'x', 0, L'y'};
  const wxString texts[] = {wxString(), wxString(L"\u00e4\u00f6 \u65e5\u672c \U0001F600!"), wxString(nul, 3),
                            wxString(L"\u07ff\u0800\uffff\U00010000\U0010ffff"), wxString(300, L'\u00e9')};
  for (const wxString &text : texts) {
    ASSERT_TRUE(store->SetValueByRow(wxVariant(text), 0, 0));
    wxVariant back;
    store->GetValueByRow(back, 0, 0);
    EXPECT_EQ(back.GetType(), "string");
    EXPECT_TRUE(back.GetString() == text) << "length " << text.length();
  }
  wxVariant box;
  store->GetValueByRow(box, 0, 1);
  EXPECT_EQ(box.GetType(), "bool");
  EXPECT_TRUE(box.GetBool());
  store->SetValueByRow(wxVariant(false), 0, 1);
  store->GetValueByRow(box, 0, 1);
  EXPECT_FALSE(box.GetBool());
  wxVariant icon;
  store->GetValueByRow(icon, 0, 2);
  ASSERT_EQ(icon.GetType(), "wxDataViewIconText");
  wxDataViewIconText iconText;
  iconText << icon;
  EXPECT_EQ(iconText.GetText(), "b");
}

// A column put in front of a report list's sort column moves the sort
// column with it: the list keeps sorting by the same column's texts.
TEST_F(Lists, AColumnInFrontOfTheSortColumnKeepsTheSorting) {
  wxObject *l = Create(List("vrules=\"true\"", Col("title=\"A\"") + Col("sortable=\"true\" title=\"S\"")));
  ASSERT_STREQ(KindName(l), "listview");
  ZoadObject *list = FindObjectById("l");
  ASSERT_EQ(ListSetAttr(l, TAG_SortColumn, 1, nullptr), 1);
  Insert(l, {"x", "b"}, -3);
  Insert(l, {"y", "a"}, -3);
  ASSERT_EQ(GetSortColumn(l), 1);
  ZoadObject *col = NewFrontColumn(list, TAG_Sortable);
  Call(l, MID_ListInsertColumn, {0, (intptr_t)col, 4, (intptr_t)list});
  EXPECT_EQ(GetSortColumn(l), 2);
  Insert(l, {"z", "w", "0"}, -3);
  std::vector<std::string> top = Entry(l, 0);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[2], "0") << "sorted by the texts of the column that was sorted before";
  DropFrontColumn(list);
  Call(l, MID_ListRemoveColumn, {0, 0, 4, (intptr_t)list});
  EXPECT_EQ(GetSortColumn(l), 1);
}

// A column removed from a sorted report list or data view: the list goes on
// sorting by the same column's texts when the column was in front of it or
// after it. When it was the sort column itself, the list has no sort column
// any more: the rows stay where they are shown and new ones go where they
// are put.
TEST_F(Lists, RemovingTheSortColumnOrAnotherKeepsTheListSound) {
  struct Case {
    bool Third;
    int Remove;
    int SortColumn;
    const char *Insert, *Rows;
  };
  // Sorted by S: a2 (1), a3 (2), a1 (3). With a third column C, sortable
  // too, ordered the other way round.
  const Case cases[] = {
      {true, 0, 0, "'0', 'w'", "0,1,2,3"},
      {true, 1, -1, "'a0', 'w'", "a2,a3,a1,a0"},
      {true, 2, 1, "'a0', '0'", "a0,a2,a3,a1"},
      {false, 0, 0, "'0'", "0,1,2,3"},
  };
  for (const char *attrs : {"vrules=\"true\"", "forcemode=\"dataview\""})
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(attrs) + (c.Third ? " three" : " two") + " columns, remove " +
                   std::to_string(c.Remove));
      wxObject *l = Create(List(attrs, Col("title=\"A\"") + Col("sortable=\"true\" title=\"S\"") +
                                           (c.Third ? Col("sortable=\"true\" title=\"C\"") : "")));
      ASSERT_EQ(ListSetAttr(l, TAG_SortColumn, 1, nullptr), 1);
      Insert(l, {"a1", "3", "x"}, -3);
      Insert(l, {"a2", "1", "z"}, -3);
      Insert(l, {"a3", "2", "y"}, -3);
      ASSERT_EQ(Rows(l), "a2,a3,a1");
      Run("zoad.DoMethod('l', 'RemoveColumn', " + std::to_string(c.Remove) + ")");
      EXPECT_EQ(GetSortColumn(l), c.SortColumn);
      EXPECT_EQ(Eval("zoad.Get('l', 'SortColumn')"), std::to_string(c.SortColumn));
      if (wxDataViewListCtrl *dv = dynamic_cast<wxDataViewListCtrl *>(l)) {
        // GTK is told the model column the control sorts by now.
        int id = -7, order = 0;
        gtk_tree_sortable_get_sort_column_id(gtk_tree_view_get_model((_GtkTreeView *)dv->GtkGetTreeView()), &id,
                                             &order);
        EXPECT_EQ(id, c.SortColumn);
      }
      Run(std::string("zoad.DoMethod('l', 'Insert', 'Bottom', ") + c.Insert + ")");
      EXPECT_EQ(Rows(l), c.Rows);
      Run("zoad.DoMethod('l', 'Sort')");
      EXPECT_EQ(Rows(l), c.Rows);
      Run("zoad.FreeApp()");
    }
}

}  // namespace

namespace {

std::string Events() {
  // One handler for the whole program: the events table is emptied per test.
  return "events = {}\ncompared = 0\n"
         "if not handlerSet then handlerSet = true\n"
         "corvantis.handler('Velkara', function(msg)\n"
         "  if msg.entry1 then compared = compared + 1; return compare(msg.entry1, msg.entry2) end\n"
         "  local e = msg.class .. '/' .. msg.attribute\n"
         "  if msg.row then e = e .. '/' .. msg.row .. ':' .. msg.column end\n"
         "  events[#events + 1] = e\n"
         "end) end";
}

void Wire(ZoadObject *o, uint32_t tag) {
  NotifyRecord *r = FindNotification(o, tag);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(ListWireNotify(o->BackendObject, r, 1), 1);
}

// Shows the window that holds control at the given size and waits until
// it is on the screen with the control laid out.
void ShowWindowOf(wxObject *control, int width, int height) {
  wxFrame *frame = dynamic_cast<wxFrame *>(wxGetTopLevelParent((wxWindow *)control));
  ASSERT_NE(frame, nullptr);
  frame->SetSize(width, height);
  frame->Show();
  ASSERT_TRUE(WaitFor([&] { return OnScreenAndLaidOut((wxWindow *)control); })) << "the window did not come up";
}

// Moves the pointer to a point of the screen and waits until it is there.
void PointerTo(const wxPoint &screen) {
  wxUIActionSimulator sim;
  sim.MouseMove(screen);
  ASSERT_TRUE(WaitFor([&] { return wxGetMousePosition() == screen; })) << "the pointer did not move";
}

TEST_F(Lists, ReportListSelectionNotifiesUnlessSetWithNoNotify) {
  wxObject *l = Create(List("vrules=\"true\" notify=\"Active;TitleClick\"", Col()));
  ZoadObject *o = FindObjectById("l");
  Wire(o, TAG_Listview_Active);
  Wire(o, TAG_TitleClick);
  Insert(l, {"a"}, -3);
  Insert(l, {"b"}, -3);
  Run(Events());
  TagPair quiet[] = {{TAG_NoNotify, 1}, {TAG_DONE, 0}};
  ListSetAttr(l, TAG_Listview_Active, 0, quiet);
  EXPECT_EQ(GetListActiveRow(l), 0);
  ListSetAttr(l, TAG_Listview_Active, 1, nullptr);
  wxListEvent click(wxEVT_LIST_COL_CLICK, ((wxWindow *)l)->GetId());
  click.SetEventObject(l);
  click.m_col = 0;
  ((wxWindow *)l)->ProcessWindowEvent(click);
  Run("corvantis.pump(4)\n"
      "assert(#events == 2, 'events: ' .. table.concat(events, ', '))\n"
      "assert(events[1] == 'Listview/Active', events[1])\n"
      "assert(events[2] == 'Listview/TitleClick', events[2])");
}

// A row inserted before the active entry moves it down one row: every
// realisation reports the entry's new row as Active, once.
TEST_F(Lists, InsertBeforeTheActiveEntryReportsItsNewRow) {
  struct Case {
    const char *Attrs;
    const char *Events;
  } cases[] = {
      {"", "Active=2"}, {"forcemode=\"dataview\"", "Active=2"}, {"vrules=\"true\"", "Active=2"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Attrs);
    wxObject *l = Create(List(std::string(c.Attrs) + " notify=\"Active\"", Col()));
    Wire(FindObjectById("l"), TAG_Listview_Active);
    Insert(l, {"a"}, -3);
    Insert(l, {"b"}, -3);
    Insert(l, {"c"}, -3);
    ListSetAttr(l, TAG_Listview_Active, 1, nullptr);
    Run("corvantis.pump(4)\nseen = {}\nhandlerSet = nil\n"
        "corvantis.handler('Velkara', function(msg) seen[#seen + 1] = msg.attribute .. '=' .. "
        "tostring(msg.triggervalue) end)");
    EXPECT_EQ(Insert(l, {"new"}, 0), 0);
    EXPECT_EQ(GetListActiveRow(l), 2);
    EXPECT_EQ(Entry(l, -1)[0], "b");
    Run("corvantis.pump(4)");
    EXPECT_EQ(Eval("table.concat(seen, ',')"), c.Events);
    // A row inserted after the active entry changes nothing.
    Run("seen = {}");
    Insert(l, {"last"}, -3);
    Run("corvantis.pump(4)");
    EXPECT_EQ(Eval("table.concat(seen, ',')"), "");
    Run("corvantis.handler('Velkara', nil)\nzoad.FreeApp()");
  }
}

// One user action or one Remove that changes the active row reports Active
// once on every realisation: a right click on a row, and the removal of the
// active row in the middle and at the end.
TEST_F(Lists, OneChangeOfTheActiveRowReportsActiveOnce) {
  for (const char *attrs : {"", "vrules=\"true\"", "forcemode=\"dataview\""}) {
    SCOPED_TRACE(attrs);
    wxObject *l = Create(List(std::string(attrs) + " notify=\"Active\"", Col()));
    Wire(FindObjectById("l"), TAG_Listview_Active);
    for (const char *t : {"a", "b", "c", "d"}) Insert(l, {t}, -3);
    wxWindow *w = (wxWindow *)l;
    ShowWindowOf(l, 400, 300);
    Run("handlerSet = nil\nseen = {}\n"
        "corvantis.handler('Velkara', function(msg) seen[#seen + 1] = msg.attribute .. '=' .. "
        "tostring(msg.triggervalue) end)");
    // What reached the script since the last look, once done() holds
    // (the user's action has been handled).
    auto seen = [&](const std::function<bool()> &done) {
      WaitFor([&] {
        Run("corvantis.pump(4)");
        return done();
      });
      // Nothing more comes of the action.
      EXPECT_TRUE(LoopWentPast());
      Run("corvantis.pump(4)");
      std::string s = Eval("table.concat(seen, ',')");
      Run("seen = {}");
      return s;
    };
    auto something = [&] { return Eval("#seen") != "0"; };
    ListSetAttr(l, TAG_Listview_Active, 2, nullptr);
    seen(something);

    // A right click on row 0 (the top row; a list box has no row rectangles).
    wxPoint p(10, 8);
    if (wxMyListView *lv = dynamic_cast<wxMyListView *>(l)) {
      wxRect r;
      ASSERT_TRUE(lv->GetItemRect(0, r));
      p = wxPoint(10, r.y + r.height / 2);
    } else if (wxDataViewListCtrl *dv = dynamic_cast<wxDataViewListCtrl *>(l)) {
      wxRect r = dv->GetItemRect(dv->RowToItem(0));
      p = wxPoint(10, r.y + r.height / 2);
    }
    PointerTo(w->ClientToScreen(p));
    wxUIActionSimulator sim;
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(seen(something), "Active=0") << "a right click";
    EXPECT_EQ(GetListActiveRow(l), 0);

    // Removing the active row: the next row becomes active; at the end,
    // the row before it.
    ListSetAttr(l, TAG_Listview_Active, 1, nullptr);
    seen(something);
    Call(l, MID_ListRemove, {1});
    EXPECT_EQ(seen(something), "Active=1") << "the active row removed from the middle";
    ListSetAttr(l, TAG_Listview_Active, 2, nullptr);
    seen(something);
    Call(l, MID_ListRemove, {2});
    EXPECT_EQ(seen(something), "Active=1") << "the active last row removed";
    Run("corvantis.handler('Velkara', nil)\nzoad.FreeApp()");
  }
}

// A row the script inserts above the row the user chose moves the control's
// keyboard cursor with the selection: Down and Up go on from the chosen row,
// whatever the list went through before and however it is sorted.
TEST_F(Lists, DataViewKeyboardCursorFollowsTheChosenRowWhenRowsGoInAbove) {
  struct Case {
    const char *Name;
    const char *Attrs;
    bool RemoveFirst;
  } cases[] = {
      {"fresh", "", false},
      {"after a Remove", "", true},
      {"sorted", "sortable=\"true\"", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    wxObject *l = Create(List("forcemode=\"dataview\"", Col(c.Attrs)));
    wxDataViewListCtrl *dv = dynamic_cast<wxDataViewListCtrl *>(l);
    ASSERT_TRUE(dv);
    for (const char *t : {"m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8"}) Insert(l, {t}, -3);
    if (c.RemoveFirst) {
      Insert(l, {"m9"}, -3);
      Call(l, MID_ListRemove, {-2});
    }
    ShowWindowOf(l, 300, 400);
    // The rows get their places once the control has laid them out.
    WaitFor([&] { return dv->GetItemRect(dv->RowToItem(3)).y > dv->GetItemRect(dv->RowToItem(2)).y; });
    wxRect r = dv->GetItemRect(dv->RowToItem(3));
    ASSERT_GT(r.height, 0);
    PointerTo(dv->ClientToScreen(wxPoint(r.x + 20, r.y + r.height / 2)));
    wxUIActionSimulator sim;
    sim.MouseClick();
    WaitFor([&] { return GetListActiveRow(l) == 3; });
    ASSERT_EQ(GetListActiveRow(l), 3) << "the user's click";
    EXPECT_EQ(Insert(l, {"a0"}, 0), 0);
    EXPECT_EQ(GetListActiveRow(l), 4);
    EXPECT_EQ(Entry(l, -1)[0], "m4");
    ASSERT_TRUE(LoopWentPast());
    sim.Char(WXK_DOWN);
    WaitFor([&] { return GetListActiveRow(l) != 4; });
    EXPECT_EQ(GetListActiveRow(l), 5) << "Down";
    EXPECT_EQ(Entry(l, -1)[0], "m5");
    sim.Char(WXK_UP);
    WaitFor([&] { return GetListActiveRow(l) != 5; });
    EXPECT_EQ(GetListActiveRow(l), 4) << "Up";
    Run("zoad.FreeApp()");
  }
}

TEST_F(Lists, DataViewReportsCheckBoxChangesWithRowAndColumn) {
  wxObject *l = Create(List("notify=\"ValueChange;Active\"", Col() + Col() + Col("checkbox=\"true\"")));
  ASSERT_STREQ(KindName(l), "dataview");
  ZoadObject *o = FindObjectById("l");
  Wire(o, TAG_ValueChange);
  Wire(o, TAG_Listview_Active);
  for (int i = 0; i < 6; i++) Insert(l, {"a", "b", "off"}, -3);
  size_t queued = host->QueuedNotifications();
  wxDataViewListCtrl *dv = (wxDataViewListCtrl *)l;
  // A programmatic change is not a user edit.
  Call(l, MID_ListSetState, {5, 2, 1});
  // The user ticks row 5, column 2.
  dv->GetStore()->SetValueByRow(wxVariant(true), 5, 2);
  wxDataViewEvent changed(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, dv, dv->GetColumn(2), dv->RowToItem(5));
  dv->ProcessWindowEvent(changed);
  NotifyRecord *r = FindNotification(o, TAG_ValueChange);
  EXPECT_EQ((uint32_t)r->EventValue, 0xC0000502u);
  EXPECT_EQ(host->QueuedNotifications(), queued + 1) << "the user's change only";
  // Selecting from the script notifies Active once: the selection event
  // that wxWidgets raises is not reported a second time.
  ListSetAttr(l, TAG_Listview_Active, 3, nullptr);
  EXPECT_EQ(host->QueuedNotifications(), queued + 2);
  EXPECT_EQ(GetListActiveRow(l), 3);
  Run("corvantis.pump()");
}

// A user's edit of a text cell reports the cell's new text, whatever the
// column; a cancelled edit reports the text the cell keeps. Rename writes
// every cell of a row and reports nothing.
TEST_F(Lists, DataViewEditsReportTheEditedCellsTextAndRenameReportsNothing) {
  wxObject *l = Create(List("notify=\"ValueChange;AbortEditing\"",
                            Col("editable=\"true\"") + Col("editable=\"true\"") + Col("editable=\"true\"")));
  ASSERT_STREQ(KindName(l), "dataview");
  ZoadObject *o = FindObjectById("l");
  Wire(o, TAG_ValueChange);
  Wire(o, TAG_AbortEditing);
  wxDataViewListCtrl *dv = (wxDataViewListCtrl *)l;
  Insert(l, {"a0", "b0", "c0"}, -3);
  Insert(l, {"a1", "b1", "c1"}, -3);
  Insert(l, {"a2", "b2", "c2"}, -3);
  Run("corvantis.pump(4)\nseen = {}\nhandlerSet = nil\n"
      "corvantis.handler('Velkara', function(msg) seen[#seen + 1] = msg.attribute .. '/' .. "
      "tostring(msg.row) .. ':' .. tostring(msg.column) .. '=' .. tostring(msg.triggervalue) end)");
  auto seen = [&] {
    Run("corvantis.pump(4)");
    std::string s = Eval("table.concat(seen, ',')");
    Run("seen = {}");
    return s;
  };
  for (unsigned column = 0; column < 3; column++) {
    SCOPED_TRACE(column);
    std::string typed = "NEW" + std::to_string(column);
    dv->GetStore()->SetValueByRow(wxVariant(wxString(typed)), 1, column);
    wxDataViewEvent changed(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, dv, dv->GetColumn(column), dv->RowToItem(1));
    dv->ProcessWindowEvent(changed);
    EXPECT_EQ(seen(), "ValueChange/1:" + std::to_string(column) + "=" + typed);
    wxDataViewEvent cancelled(wxEVT_DATAVIEW_ITEM_EDITING_DONE, dv, dv->GetColumn(column), dv->RowToItem(2));
    cancelled.SetEditCancelled();
    dv->ProcessWindowEvent(cancelled);
    EXPECT_EQ(seen(), "AbortEditing/2:" + std::to_string(column) + "=" + std::string(1, (char)('a' + column)) + "2");
  }
  Rename(l, {"x", "y", "z"}, 0);
  EXPECT_EQ(Rows(l), "x,NEW0,a2");
  EXPECT_EQ(seen(), "") << "a Rename is no edit";
  // Nothing of the Rename is left to swallow the user's next edit.
  dv->GetStore()->SetValueByRow(wxVariant(wxString("after")), 0, 1);
  wxDataViewEvent changed(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, dv, dv->GetColumn(1), dv->RowToItem(0));
  dv->ProcessWindowEvent(changed);
  EXPECT_EQ(seen(), "ValueChange/0:1=after");
  Run("corvantis.handler('Velkara', nil)");
}

TEST_F(Lists, ScriptCompareItemsOrdersReportListsAndDataViews) {
  for (const char *extra : {"", "editable=\"true\""}) {
    SCOPED_TRACE(extra);
    wxObject *l = Create(List("notify=\"CompareItems\"", Col(std::string("sortable=\"true\" title=\"A\" ") + extra)));
    Run(Events());
    // The script orders by length, longest first; the host would order a, bb, ccc.
    Run("compare = function(a, b) return #b - #a end");
    Insert(l, {"bb"}, -3);
    Insert(l, {"a"}, -3);
    Insert(l, {"ccc"}, -3);
    EXPECT_EQ(Rows(l), "ccc,bb,a");
    // Descending: the callback receives the texts swapped.
    TagPair set[] = {{TAG_SortOrder, 1}, {TAG_DONE, 0}};
    SetColumnAttrs(GetColumnChild(FindObjectById("l"), 0), set);
    EXPECT_EQ(Rows(l), "a,bb,ccc");
    Run("assert(compared > 0)");
    Run("zoad.FreeApp()");
  }
}

TEST_F(Lists, ContextMenuPointOfAReportListNamesRowAndColumn) {
  wxObject *l = Create(List("", Col("title=\"A\" width=\"60\"") + Col("title=\"B\" width=\"60\"")));
  wxMyListView *lv = dynamic_cast<wxMyListView *>(l);
  ASSERT_TRUE(lv);
  for (int i = 0; i < 3; i++) Insert(l, {"a", "b"}, -3);
  lv->GetParent()->Layout();
  wxRect row1;
  ASSERT_TRUE(lv->GetItemRect(1, row1));
  // Item rectangles are in the list's client coordinates, header included.
  int y = row1.y + row1.height / 2;
  intptr_t v = 0;
  EXPECT_EQ(ListItemUnderPoint(l, lv->GetColumnWidth(0) + 2, y, 1, &v), 1);
  EXPECT_EQ(v, (1 << 8) | 1);
  EXPECT_EQ(ListItemUnderPoint(l, 2, y, 1, &v), 1);
  EXPECT_EQ(v, 1 << 8);
  EXPECT_EQ(ListItemUnderPoint(l, lv->GetColumnWidth(0) + lv->GetColumnWidth(1) + 2, y, 1, &v), 1);
  EXPECT_EQ(v, -1) << "right of the last column";
  EXPECT_EQ(ListItemUnderPoint(l, 2, y, 0, &v), 1);
  EXPECT_EQ(v, -1) << "a point from the keyboard";
  wxListBox *other = nullptr;
  EXPECT_EQ(ListItemUnderPoint(other, 2, y, 1, &v), 0);
}

// A right click on a data-view list asks the script with the row and column
// under the pointer and the point, with and without a header; the script's
// 0 keeps the menu from showing (the test would hang in the menu's loop).
// The column under the pointer is kept for Get ClickColumn as well.
TEST_F(Lists, DataViewContextMenuNamesRowColumnAndPoint) {
  for (const char *titles : {"", "title=\"T\""}) {
    SCOPED_TRACE(titles);
    std::string col = std::string("width=\"60\" ") + titles;
    wxObject *l = Create(List("forcemode=\"dataview\" contextmenu=\"ctx\" notify=\"ContextMenu;ClickColumn\"",
                              Col(col) + Col(col)),
                         "<menu id=\"ctx\" title=\"C\"><item>Cut</item></menu>");
    wxDataViewListCtrl *dv = dynamic_cast<wxDataViewListCtrl *>(l);
    ASSERT_TRUE(dv);
    Insert(l, {"r0", "s0"}, -3);
    Insert(l, {"r1", "s1"}, -3);
    Insert(l, {"r2", "s2"}, -3);
    ASSERT_EQ(Rows(l), "r0,r1,r2");
    // The rows get their places once the control has laid them out.
    WaitFor([&] { return dv->GetItemRect(dv->RowToItem(2)).y > dv->GetItemRect(dv->RowToItem(1)).y; });
    // The other tests install their handler again after this one.
    Run("handlerSet = nil asked = 0 corvantis.handler('Velkara', function(m) if m.attribute == 'ContextMenu' then "
        "asked = asked + 1 answer = m.row .. ',' .. m.column ax, ay = m.x, m.y return 0 end end)");
    auto cell = [&](int row, unsigned column) {
      wxRect r = dv->GetItemRect(dv->RowToItem(row), dv->GetColumn(column));
      return r.GetPosition() + wxPoint(r.width / 2, r.height / 2);
    };
    wxRect last = dv->GetItemRect(dv->RowToItem(2));
    ASSERT_GT(last.height, 0);
    struct Case {
      const char *Name;
      wxPoint Point;
      const char *Answer, *ClickColumn;
    };
    const Case cases[] = {
        {"row 1, column 1", cell(1, 1), "1,1", "1"},
        {"row 2, column 0", cell(2, 0), "2,0", "0"},
        {"below the rows", wxPoint(20, (last.GetBottom() + dv->GetClientSize().y) / 2), "-1,-1", "0"},
        {"row 0, column 1", cell(0, 1), "0,1", "1"},
    };
    ASSERT_GT(cases[2].Point.y, last.GetBottom() + 2);
    for (const Case &c : cases) {
      SCOPED_TRACE(c.Name);
      PointerTo(dv->ClientToScreen(c.Point));
      Run("before = asked");
      wxUIActionSimulator sim;
      sim.MouseClick(wxMOUSE_BTN_RIGHT);
      WaitFor([&] { return Eval("asked == before") != "true"; });
      EXPECT_EQ(Eval("asked - before"), "1") << "asked once";
      EXPECT_EQ(Eval("answer"), c.Answer);
      // The control's frame may shift the point by a pixel or two.
      EXPECT_NEAR(atoi(Eval("ax").c_str()), c.Point.x, 2);
      EXPECT_NEAR(atoi(Eval("ay").c_str()), c.Point.y, 2);
      EXPECT_EQ(Eval("zoad.Get('l', 'ClickColumn')"), c.ClickColumn);
    }
    Run("zoad.FreeApp()");
  }
}

}  // namespace

namespace {

// n sorted inserts into a list whose CompareItems script counts its calls:
// a binary search per row costs at most n * (log2 n + 1) comparisons; a
// list that sorted every row again on each insert would cost n * n log n.
TEST_F(Lists, SortedInsertsCompareEachRowAboutLogNTimes) {
  struct Case {
    const char *Name;
    const char *Column;
    const char *Kind;
  };
  const Case cases[] = {
      {"report list", "sortable=\"true\" title=\"A\"", "listview"},
      {"data view", "sortable=\"true\" title=\"A\" editable=\"true\"", "dataview"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    wxObject *l = Create(List("notify=\"CompareItems\"", Col(c.Column) + Col()));
    ASSERT_STREQ(KindName(l), c.Kind);
    Run(Events());
    Run("compare = function(a, b) if a < b then return -1 elseif a > b then return 1 else return 0 end end");
    const int n = 600;
    std::vector<std::string> keys;
    for (int i = 0; i < n; i++) keys.push_back("k" + std::to_string(100000 + (i * 7919) % n));
    for (const std::string &key : keys) Insert(l, {key.c_str(), "v"}, -3);
    // Whatever the control does with its rows once the loop turns counts too.
    ASSERT_TRUE(LoopWentPast());
    std::sort(keys.begin(), keys.end());
    std::string want;
    for (const std::string &key : keys) want += (want.empty() ? "" : ",") + key;
    EXPECT_EQ(Rows(l), want);
    Run("bound = " + std::to_string((int)(n * (std::log2((double)n) + 1))) +
        "\nassert(compared > 0 and compared <= bound, 'comparisons: ' .. compared .. ', bound ' .. bound)");
    Run("zoad.FreeApp()");
  }
}

}  // namespace

namespace {

// Rows that come in one after the other are fitted once, when the event
// loop turns or a width is read, and each text (or text of the same
// characters' widths) is measured once, not once per cell.
TEST_F(Lists, ReportListFitsColumnsOncePerTurnMeasuringEachTextOnce) {
  wxObject *l = Create(List("forcemode=\"listview\"", Col("title=\"N\"") + Col("title=\"Value\"")));
  ASSERT_STREQ(KindName(l), "listview");
  wxMyListView *lv = (wxMyListView *)l;
  ASSERT_TRUE(LoopWentPast());
  long fits = lv->FitsRun, measured = lv->TextsMeasured;
  const char *texts[] = {"a", "a much longer first cell", "mid size"};
  for (int i = 0; i < 300; i++) Insert(l, {texts[i % 3], "x"}, -3);
  int width = lv->GetColumnWidth(0);
  EXPECT_EQ(lv->FitsRun - fits, 1) << "one fit for the rows of one turn";
  EXPECT_LE(lv->TextsMeasured - measured, 6) << "each distinct text once";
  EXPECT_EQ(width, std::max(lv->TextWidth("N"), lv->TextWidth("a much longer first cell")));
  // Nothing is left to fit when the loop turns.
  ASSERT_TRUE(LoopWentPast());
  EXPECT_EQ(lv->FitsRun - fits, 1);
  Insert(l, {"b", "y"}, -3);
  WaitFor([&] { return lv->FitsRun - fits >= 2; });
  EXPECT_EQ(lv->FitsRun - fits, 2) << "the next turn fits the new row";
  EXPECT_EQ(lv->GetColumnWidth(0), width);
}

}  // namespace

namespace {

// Sorted inserts between removals, renames and changes of direction and of
// sort column keep every sorted list in order, on every realisation that
// sorts by a column.
TEST_F(Lists, SortedInsertsStayInOrderAmongOtherChanges) {
  for (const char *mode : {"listview", "dataview"}) {
    SCOPED_TRACE(mode);
    wxObject *l = Create(List(std::string("forcemode=\"") + mode + "\"",
                              Col("sortable=\"true\" title=\"A\"") + Col("sortable=\"true\" title=\"B\"")));
    ZoadObject *list = FindObjectById("l");
    auto sortedBy = [&](int column, bool ascending) {
      std::vector<std::string> cells;
      for (int r = 0; r < GetListEntryCount(l); r++) cells.push_back(Entry(l, r)[(size_t)column]);
      std::vector<std::string> want = cells;
      std::sort(want.begin(), want.end());
      if (!ascending) std::reverse(want.begin(), want.end());
      return cells == want;
    };
    int column = 0;
    bool ascending = true;
    uint32_t seed = 7;
    for (int step = 0; step < 400; step++) {
      seed = seed * 1103515245u + 12345u;
      int what = (int)(seed >> 16) % 20, n = GetListEntryCount(l);
      std::string a = "a" + std::to_string((seed >> 8) % 97), b = "b" + std::to_string((seed >> 4) % 89);
      if (what < 13 || n < 3) {
        Insert(l, {a.c_str(), b.c_str()}, -3);
      } else if (what < 16) {
        Call(l, MID_ListRemove, {(intptr_t)((seed >> 12) % (uint32_t)n)});
      } else if (what < 18) {
        Rename(l, {a.c_str(), b.c_str()}, (intptr_t)((seed >> 12) % (uint32_t)n));
        Call(l, MID_ListSort);
      } else if (what < 19) {
        ascending = !ascending;
        TagPair set[] = {{TAG_SortOrder, ascending ? 0 : 1}, {TAG_DONE, 0}};
        SetColumnAttrs(GetColumnChild(list, column), set);
      } else {
        column = 1 - column;
        ListSetAttr(l, TAG_SortColumn, column, nullptr);
        TagPair set[] = {{TAG_SortOrder, ascending ? 0 : 1}, {TAG_DONE, 0}};
        SetColumnAttrs(GetColumnChild(list, column), set);
      }
      ASSERT_EQ(GetSortColumn(l), column);
      ASSERT_TRUE(sortedBy(column, ascending)) << "step " << step << ", change " << what;
    }
    Run("zoad.FreeApp()");
  }
}

}  // namespace

namespace {
// The row drawn at the top of a list's rows, -1 for none: the row under
// the second pixel line, since GTK counts the line where two rows meet to
// the upper one.
int ShownTopRow(wxObject *control) {
  _GtkTreeView *view = nullptr;
  if (wxListBox *box = dynamic_cast<wxListBox *>(control)) view = box->m_treeview;
  if (wxDataViewCtrl *dv = dynamic_cast<wxDataViewCtrl *>(control)) view = (_GtkTreeView *)dv->GtkGetTreeView();
  if (wxListCtrl *lv = dynamic_cast<wxListCtrl *>(control)) {
    int flags = 0;
    return (int)lv->HitTest(wxPoint(2, 1), flags);
  }
  if (!view) return -1;
  _GtkTreePath *path = nullptr;
  if (!gtk_tree_view_get_path_at_pos(view, 2, 1, &path, nullptr, nullptr, nullptr) || !path) return -1;
  int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}
}  // namespace

// Set First n shows row n at the top of each realisation, or the last page
// when row n cannot come to the top, and Get First reads the same row back.
TEST_F(Lists, SetFirstShowsTheRowAtTheTop) {
  const char *column = "<column><item>x</item></column>";
  const std::string lists[] = {
      List("", column) /* list box */, List("vrules=\"true\"", column), List("forcemode=\"dataview\"", column),
      List("forcemode=\"dataview\"", "<column sortable=\"true\" sortorder=\"descending\"><item>x</item></column>")};
  // Waits until the row drawn at the top is top (or, for top -1, any row
  // other than from); the row drawn then.
  auto shown = [](wxObject *l, int top, int from = -1) {
    WaitFor([&] { return top >= 0 ? ShownTopRow(l) == top : ShownTopRow(l) != from; });
    return ShownTopRow(l);
  };
  for (const std::string &list : lists) {
    SCOPED_TRACE(list);
    wxObject *l = Create(list);
    ASSERT_TRUE(l);
    wxFrame *frame = dynamic_cast<wxFrame *>(wxGetTopLevelParent((wxWindow *)l));
    ASSERT_NE(frame, nullptr);
    frame->SetSize(300, 300);
    for (int i = 0; i < 100; i++) {
      char text[8];
      snprintf(text, sizeof text, "r%02d", i);
      Insert(l, {text}, -3);
    }
    // Set before the window first opens.
    Run("zoad.Set('l', 'First', 40)");
    frame->Show();
    EXPECT_EQ(shown(l, 40), 40) << "set before the window opened";
    EXPECT_EQ(Eval("zoad.Get('l', 'First')"), "40");
    // The top row of the last page: where a row near the end stays.
    Run("zoad.DoMethod('l', 'Jump', 'Bottom')");
    int lastPage = shown(l, -1, 40);
    ASSERT_GT(lastPage, 40);
    ASSERT_LT(lastPage, 99);
    Run("zoad.DoMethod('l', 'Jump', 'Top')");
    EXPECT_EQ(shown(l, 0), 0);
    // Each step: n, the row shown at the top, the row Get First reads.
    std::string want, got;
    for (int n : {40, 0, 99, 40, lastPage, lastPage - 1, 1, 60, 40}) {
      Run("zoad.Set('l', 'First', " + std::to_string(n) + ")");
      int top = std::min(n, lastPage);
      shown(l, top);
      want += " " + std::to_string(n) + ":" + std::to_string(top) + "/" + std::to_string(top);
      got += " " + std::to_string(n) + ":" + std::to_string(ShownTopRow(l)) + "/" + Eval("zoad.Get('l', 'First')");
    }
    EXPECT_EQ(got, want);
    Run("zoad.FreeApp()");
  }
}

namespace {

// The rows of a plain sorted wxListBox that gets the texts appended in this
// order, and the place each append reported.
std::vector<std::string> PlainSortedBox(const std::vector<std::string> &texts, std::vector<int> *places) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "t");
  wxListBox *box = new wxListBox(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SORT);
  for (const std::string &t : texts) {
    int place = box->Append(wxString::FromUTF8(t.c_str()));
    if (places) places->push_back(place);
  }
  std::vector<std::string> rows;
  for (unsigned r = 0; r < box->GetCount(); r++) rows.push_back(box->GetString(r).utf8_str().data());
  frame->Destroy();
  return rows;
}

std::vector<std::string> BoxRows(wxObject *l) {
  wxListBox *box = dynamic_cast<wxListBox *>(l);
  std::vector<std::string> rows;
  for (unsigned r = 0; box && r < box->GetCount(); r++) rows.push_back(box->GetString(r).utf8_str().data());
  return rows;
}

// A sorted list box puts every row where the toolkit's own sorted list box
// puts it: case folded, by collation, a row before the rows that sort equal
// to it; Insert gives the place.
TEST_F(Lists, SortedListBoxPlacesRowsAsAPlainSortedBox) {
  const std::vector<std::string> texts = {
      "beta", "Alpha", "alpha", "ALPHA", "gamma", "", "Beta", "10", "9", "a b", "a-b", "ab", "Zeta",
      "\xc3\xa9t\xc3\xa9" /* été */, "e\xcc\x81t\xc3\xa9" /* decomposed é */, "ete", "\xef\xac\x81n" /* ﬁn */,
      "fin", "Fin", "beta", "_x", "x_", "\xc3\x9f" /* ß */, "ss", "alpha", "\xce\xb1" /* α */};
  wxObject *l = Create(List("", Col("sortable=\"true\"")));
  ASSERT_STREQ(KindName(l), "listbox");
  ASSERT_EQ(GetSortColumn(l), 0);
  std::vector<int> want;
  std::vector<std::string> rows = PlainSortedBox(texts, &want);
  std::vector<int> got;
  for (const std::string &t : texts) got.push_back((int)Insert(l, {t.c_str()}, -3));
  EXPECT_EQ(BoxRows(l), rows);
  EXPECT_EQ(got, want);
  // A position given to Insert does not change where the row goes.
  Call(l, MID_ListClear);
  for (size_t i = 0; i < texts.size(); i++) Insert(l, {texts[i].c_str()}, (intptr_t)(i % 3));
  EXPECT_EQ(BoxRows(l), rows);
  Run("zoad.FreeApp()");
}

// A renamed row of a sorted list box goes to the place of its new text and
// stays selected; the rows it passes keep their selection.
TEST_F(Lists, SortedListBoxMovesARenamedRowToItsPlace) {
  wxObject *l = Create(List("multiselect=\"true\"", Col("sortable=\"true\"")));
  ASSERT_STREQ(KindName(l), "listbox");
  wxListBox *box = dynamic_cast<wxListBox *>(l);
  std::vector<std::string> texts = {"b", "d", "f", "h", "j"};
  for (const std::string &t : texts) Insert(l, {t.c_str()}, -3);
  struct Case {
    int Row;
    const char *Text;
    const char *Rows;
  };
  const Case cases[] = {
      {1, "i", "b,f,h,i,j"},  // down past two rows
      {3, "a", "a,b,f,h,j"},  // up to the top
      {2, "g", "a,b,g,h,j"},  // stays
      {4, "A", "A,a,b,g,h"},  // before the row that sorts equal
      {0, "z", "a,b,g,h,z"},  // from the top to the bottom
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    Call(l, MID_ListSelect, {-2, 0});
    int other = c.Row == 0 ? 3 : 0;
    Call(l, MID_ListSelect, {c.Row, 1});
    Call(l, MID_ListSelect, {other, 1});
    std::string otherText = BoxRows(l)[(size_t)other];
    Rename(l, {c.Text}, c.Row);
    EXPECT_EQ(Rows(l), c.Rows);
    wxArrayInt selected;
    box->GetSelections(selected);
    std::vector<std::string> on;
    for (int r : selected) on.push_back(BoxRows(l)[(size_t)r]);
    std::sort(on.begin(), on.end());
    std::vector<std::string> want = {c.Text, otherText};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(on, want);
  }
  Run("zoad.FreeApp()");
}

// n sorted inserts into a list box compare the new row's key with at most
// log2 n + 1 kept keys each and read no row back from the control.
TEST_F(Lists, SortedListBoxInsertsCompareEachRowAboutLogNTimes) {
  wxObject *l = Create(List("", Col("sortable=\"true\"")));
  wxMyListBox *box = dynamic_cast<wxMyListBox *>(l);
  ASSERT_TRUE(box);
  const int n = 3000;
  std::vector<std::string> texts;
  for (int i = 0; i < n; i++) texts.push_back("k" + std::to_string(100000 + (i * 7919) % n));
  size_t before = box->Comparisons;
  for (const std::string &t : texts) Insert(l, {t.c_str()}, -3);
  size_t compared = box->Comparisons - before;
  EXPECT_GT(compared, 0u);
  EXPECT_LE(compared, (size_t)(n * (std::log2((double)n) + 1)));
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(BoxRows(l), texts);
  Run("zoad.FreeApp()");
}

// Texts for many inserts: upper and lower case, duplicates, long texts that
// share their first 16 bytes and differ after them, and those 16 bytes alone.
std::vector<std::string> ManyTexts(int n) {
  std::vector<std::string> texts;
  char buffer[64];
  for (int i = 0; i < n; i++) {
    int k = (int)(((long long)i * 7919) % n);
    if (i % 7 == 3) k = (int)(((long long)(i - 1) * 7919) % n);  // the text before it again
    if (k % 11 == 1) snprintf(buffer, sizeof buffer, "a long shared pr");  // exactly those 16 bytes
    else if (k % 11 == 2) snprintf(buffer, sizeof buffer, "a long shared p");
    else if (k % 5 == 0) snprintf(buffer, sizeof buffer, k % 2 ? "a long shared prefix, then %05d" : "A LONG SHARED PREFIX, THEN %05d", k);
    else snprintf(buffer, sizeof buffer, k % 3 ? "Item %05d" : "item %05d", k);
    texts.push_back(buffer);
  }
  return texts;
}

// GTK's complaints (criticals and warnings) while it lives.
struct GtkComplaints {
  std::vector<std::string> Messages;
  unsigned Handler;
  GtkComplaints() : Handler(g_log_set_handler("Gtk", (1 << 3) | (1 << 4), &Note, &Messages)) {}
  ~GtkComplaints() { g_log_remove_handler("Gtk", Handler); }
  static void Note(const char *, int, const char *message, void *data) {
    ((std::vector<std::string> *)data)->push_back(message ? message : "");
  }
};

// Many rows inserted in one turn: the list box parts its view from the rows
// only when the view holds nothing (not on screen, no selected row, no asked
// scroll); a
// read, a removal or a selection between the inserts sees every row in its
// place; Insert gives each row's place; the rows end up where a plain list
// box puts them; the next turn gives the view every row; a box freed while
// rows wait gives back every allocation.
TEST_F(Lists, ListBoxTakesManyRowsInOneTurnAndKeepsWhatItsViewHolds) {
  struct Case {
    const char *Name;
    bool Sorted;
    const char *Before;  // "select": row 3 selected first; "first": row 2 asked for at the top
    bool Parts;
    bool FreeWhileWaiting;
  };
  const Case cases[] = {
      {"sorted, nothing held", true, "", true, false},
      {"unsorted, nothing held", false, "", true, false},
      {"sorted, a row selected", true, "select", false, false},
      {"unsorted, a row selected", false, "select", false, false},
      {"sorted, a first row asked for", true, "first", false, false},
      {"sorted, freed while rows wait", true, "", true, true},
  };
  const std::vector<std::string> texts = ManyTexts(600);
  GtkComplaints complaints;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    long live = host->Allocations().live;
    wxObject *l = Create(List("multiselect=\"true\"", Col(c.Sorted ? "sortable=\"true\"" : "")), "",
                         "open=\"false\"");
    wxMyListBox *box = dynamic_cast<wxMyListBox *>(l);
    ASSERT_TRUE(box);
    wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "plain");
    wxListBox *plain = new wxListBox(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                     wxLB_MULTIPLE | (c.Sorted ? wxLB_SORT : 0));
    std::vector<std::string> selected;
    for (int i = 0; i < 10; i++) {
      std::string t = "pre " + std::to_string(i);
      Insert(l, {t.c_str()}, -3);
      plain->Append(wxString::FromUTF8(t.c_str()));
    }
    if (!strcmp(c.Before, "select")) {
      Call(l, MID_ListSelect, {3, 1});
      selected.push_back(BoxRows(l)[3]);
    }
    if (!strcmp(c.Before, "first")) Run("zoad.Set('l', 'First', 2)");
    ASSERT_TRUE(LoopWentPast());
    size_t partings = box->Partings;
    std::vector<int> places, plainPlaces;
    for (size_t i = 0; i < texts.size(); i++) {
      if (c.FreeWhileWaiting && i == 400) break;
      places.push_back((int)Insert(l, {texts[i].c_str()}, -3));
      plainPlaces.push_back(plain->Append(wxString::FromUTF8(texts[i].c_str())));
      if (i == 300 && !c.FreeWhileWaiting) {
        EXPECT_EQ(Entry(l, 0), std::vector<std::string>{plain->GetString(0).utf8_str().data()});
        Call(l, MID_ListRemove, {5});
        plain->Delete(5);
      }
      if (i == 450) {
        Call(l, MID_ListSelect, {8, 1});
        selected.push_back(plain->GetString(8).utf8_str().data());
      }
    }
    EXPECT_EQ(box->Partings > partings, c.Parts);
    if (c.FreeWhileWaiting) {
      frame->Destroy();
      Run("zoad.FreeApp()");
      EXPECT_EQ(host->Allocations().live, live);
      continue;
    }
    EXPECT_EQ(places, plainPlaces);
    std::vector<std::string> want;
    for (unsigned r = 0; r < plain->GetCount(); r++) want.push_back(plain->GetString(r).utf8_str().data());
    EXPECT_EQ(BoxRows(l), want);
    WaitFor([&] { return !box->ViewParted(); });
    EXPECT_FALSE(box->ViewParted());
    EXPECT_EQ(gtk_tree_view_get_model(box->m_treeview), (void *)box->m_liststore);
    EXPECT_EQ(gtk_tree_model_iter_n_children(box->m_liststore, nullptr), (int)want.size());
    wxArrayInt on;
    box->GetSelections(on);
    std::vector<std::string> onTexts;
    for (int r : on) onTexts.push_back(want[(size_t)r]);
    std::sort(onTexts.begin(), onTexts.end());
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(onTexts, selected);
    frame->Destroy();
    Run("zoad.FreeApp()");
    EXPECT_EQ(host->Allocations().live, live);
  }
  EXPECT_EQ(complaints.Messages.size(), 0u) << complaints.Messages.front();
}

}  // namespace

namespace {

// What a script and a user see of a list box on screen does not depend on
// how many rows arrived in one turn: box "a" takes every step's rows in one
// turn, box "b" beside it the same rows one per turn. First, Visible and
// Active read in the turn of the rows, and once the loop turned, and the row
// drawn at the top are the same: a box keeps the row it showed at its top
// there as rows go in above it, and answers as it will show the rows. A row
// selected comes into sight at once, only as far as needed, whether or not
// the view measured its rows yet.
TEST_F(Lists, ListBoxAnswersAlikeHoweverManyRowsArriveInOneTurn) {
  struct Case {
    const char *Name;
    bool Sorted;
    int Before;       // rows the box holds, given one turn before
    int Burst;        // rows inserted in the step's turn
    intptr_t Where;   // where they go: 0 at the top, -3 at the bottom
    int Select = -1;  // a row selected after them in the same turn, -1 none
    bool Below = false;  // the selected row lies below the rows shown
  };
  const Case cases[] = {
      {"300 above the shown row", false, 100, 300, 0},
      {"255 above the shown row", false, 100, 255, 0},
      {"300 sorted above the shown row", true, 100, 300, -3},
      {"300 into an empty box", false, 0, 300, -3},
      {"300 below, then one selected", false, 100, 300, -3, 250, true},
      {"300 above, then one selected", false, 100, 300, 0, 120},
      {"none, one selected in a view that measured its rows", false, 400, 0, -3, 250, true},
  };
  // The loop runs what it has to do about the rows so far.
  auto turn = [] { EXPECT_TRUE(LoopWentPast()); };
  // Lets the loop run until the box shows at its top the row Get First
  // answers (an empty box: at once).
  auto drawnAsAnswered = [](const char *id, wxObject *l) {
    WaitFor([&] {
      return GetListEntryCount(l) == 0 ||
             ShownTopRow(l) == atoi(Eval(std::string("zoad.Get('") + id + "', 'First')").c_str());
    });
  };
  GtkComplaints complaints;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    std::string column = c.Sorted ? Col("sortable=\"true\"") : Col();
    ASSERT_EQ(TryCreate("<listview id=\"a\">" + column + "</listview><listview id=\"b\">" + column + "</listview>"),
              "");
    wxObject *boxes[2] = {(wxObject *)FindObjectById("a")->BackendObject,
                          (wxObject *)FindObjectById("b")->BackendObject};
    ASSERT_TRUE(dynamic_cast<wxMyListBox *>(boxes[0]) && dynamic_cast<wxMyListBox *>(boxes[1]));
    for (wxObject *l : boxes) Call(l, MID_ListClear);
    ShowWindowOf(boxes[0], 300, 400);
    for (int i = 0; i < c.Before; i++) {
      char text[16];
      snprintf(text, sizeof text, "m%05d", i + 1);
      for (wxObject *l : boxes) Insert(l, {text}, -3);
    }
    for (int k = 0; k < 2; k++) drawnAsAnswered(k ? "b" : "a", boxes[k]);
    // What a script reads of a box, and the row drawn at its top.
    auto answers = [&](const char *id, wxObject *l) {
      std::string first = Eval(std::string("zoad.Get('") + id + "', 'First')");
      std::string s = "First " + first + ", Visible " + Eval(std::string("zoad.Get('") + id + "', 'Visible')") +
                      ", Active " + Eval(std::string("zoad.Get('") + id + "', 'Active')");
      int top = atoi(first.c_str());
      if (top >= 0 && top < GetListEntryCount(l)) s += ", first row " + Entry(l, top)[0];
      return s;
    };
    std::string after[2], drawn[2], inTurn[2];
    for (int k = 0; k < 2; k++) {
      wxObject *l = boxes[k];
      const char *id = k ? "b" : "a";
      for (int i = 0; i < c.Burst; i++) {
        char text[16];
        snprintf(text, sizeof text, "a%05d", 99999 - i);
        Insert(l, {text}, c.Where);
        if (k) turn();
      }
      if (c.Select >= 0) {
        Call(l, MID_ListSelect, {c.Select, 1});
        if (k) turn();
      }
      inTurn[k] = answers(id, l);
      drawnAsAnswered(id, l);
      after[k] = answers(id, l);
      drawn[k] = std::to_string(ShownTopRow(l));
    }
    EXPECT_EQ(inTurn[0], inTurn[1]) << "in the turn of the rows";
    EXPECT_EQ(after[0], after[1]) << "after it";
    EXPECT_EQ(drawn[0], drawn[1]) << "the row drawn at the top";
    if (c.Select >= 0) {
      // The selected row came into sight only as far as needed: at the
      // bottom from below, at the top from above.
      int first = atoi(Eval("zoad.Get('a', 'First')").c_str());
      int visible = atoi(Eval("zoad.Get('a', 'Visible')").c_str());
      if (c.Below) EXPECT_TRUE(c.Select > first && c.Select <= first + visible) << after[0];
      else EXPECT_EQ(first, c.Select) << after[0];
    }
    Run("zoad.FreeApp()");
  }
  EXPECT_EQ(complaints.Messages.size(), 0u) << complaints.Messages.front();
}

}  // namespace

namespace {

// Select All On selects every row of a multi-selection list; a
// single-selection list holds one selected row, the last, whichever
// realisation it got (a single-selection GTK view refuses to select all and
// complains). All Off leaves none.
TEST_F(Lists, SelectAllOnSelectsEveryRowOrTheLastOfASingleSelectionList) {
  struct Case {
    const char *Mode;
    bool Multi;
    const char *On;
  };
  const Case cases[] = {
      {"listbox", false, "3"},  {"listbox", true, "0,1,2,3"},  {"listview", false, "3"},
      {"listview", true, "0,1,2,3"}, {"dataview", false, "3"}, {"dataview", true, "0,1,2,3"},
  };
  auto selected = [](wxObject *l) {
    std::string s;
    intptr_t word = -1;
    for (int i = 0; i < 10; i++) {
      Call(l, MID_ListGetSelection, {(intptr_t)&word});
      if (word < 0) break;
      s += (s.empty() ? "" : ",") + std::to_string(word);
    }
    return s;
  };
  GtkComplaints complaints;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Mode) + (c.Multi ? ", multiple" : ", single"));
    std::string attrs = std::string("forcemode=\"") + c.Mode + "\"" + (c.Multi ? " multiselect=\"true\"" : "");
    wxObject *l = Create(List(attrs, Col()));
    ASSERT_STREQ(KindName(l), c.Mode);
    for (const char *text : {"a", "b", "c", "d"}) Insert(l, {text}, -2);
    Call(l, MID_ListSelect, {-2, 1, 0});
    EXPECT_EQ(selected(l), c.On);
    Call(l, MID_ListSelect, {-2, 0, 0});
    EXPECT_EQ(selected(l), "");
    Run("zoad.FreeApp()");
  }
  EXPECT_EQ(complaints.Messages.size(), 0u) << complaints.Messages.front();
}

}  // namespace

namespace {

// A column given a width far beyond any window (2^31, where GTK's sums of
// widths wrap to negative ones) gets the largest side a window can have:
// the view is laid out and drawn without GTK complaining, and the width
// reads back as that side.
TEST_F(Lists, ColumnGivenAHugeWidthGetsTheLargestWindowSide) {
  struct Case {
    const char *Name;
    std::string Xml;
    const char *Then;  // script run after the definition
    bool Tree;
  };
  const std::string rows = "<item>a</item>";
  const std::string huge = "width=\"2147483648\"";
  const Case cases[] = {
      {"data view list, definition",
       List("forcemode=\"dataview\"", "<column id=\"c\" title=\"A\" " + huge + ">" + rows + "</column>" + Col()), "",
       false},
      {"data view list, Set",
       List("forcemode=\"dataview\"", "<column id=\"c\" title=\"A\">" + rows + "</column>" + Col()),
       "zoad.Set('c', 'Width', 2^31)", false},
      {"data view list, InsertColumn", List("forcemode=\"dataview\"", Col("title=\"A\"") + Col()),
       "zoad.DoMethod('l', 'InsertColumn', 'First', 'c', {title = 'N', width = 2^31})", false},
      {"report list, definition",
       List("forcemode=\"listview\"", "<column id=\"c\" title=\"A\" " + huge + ">" + rows + "</column>" + Col()), "",
       false},
      {"tree, definition",
       "<treeview id=\"l\"><column id=\"c\" title=\"T\" " + huge +
           "/><column title=\"U\"/><node name=\"N\"><leaf><item>x</item><item>y</item></leaf></node></treeview>",
       "", true},
  };
  GtkComplaints complaints;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(TryCreate(c.Xml), "");
    if (*c.Then) Run(c.Then);
    wxObject *l = (wxObject *)FindObjectById("l")->BackendObject;
    ShowWindowOf(l, 500, 300);
    auto width = [&]() -> int {
      if (c.Tree) return (int)dynamic_cast<wxDataViewCtrl *>(l)->GetColumn(0)->GetWidth();
      return atoi(Eval("zoad.Get('c', 'Width')").c_str());
    };
    // The view has its columns laid out once the column has its width,
    // which stays.
    WaitFor([&] { return width() > 0; });
    EXPECT_TRUE(LoopWentPast());
    EXPECT_EQ(width(), 32767);
    Run("zoad.FreeApp()");
  }
  EXPECT_EQ(complaints.Messages.size(), 0u) << complaints.Messages.front();
}

}  // namespace
