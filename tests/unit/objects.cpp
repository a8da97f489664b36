// Object records and the object tree: creation, lookup, columns, the free
// chain, packed string arrays and creation-tag growth.
#include <gtest/gtest.h>
#include <string.h>
#include <algorithm>
#include <initializer_list>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>
#include "testsupport.h"
#include "velkara/backend.h"
#include "velkara/classes.h"
#include "velkara/handles.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"

// This program is linked with --wrap for the widget backend's destruction
// entries, so that the test sees every handle the core gives them and no
// fake handle reaches wxWidgets.
static std::vector<void *> destroyed;
static std::vector<intptr_t *> releasedIds;
extern "C" void __wrap__Z15DestroyWxObjectPv(void *object) { destroyed.push_back(object); }
// A freed object's widgets: its own goes as by DestroyWxObject, and the
// whole list is kept.
static std::vector<void *> freedWidgets;
extern "C" void __wrap__Z19DestroyFreedWidgetsPKPvi(void *const *objects, int count) {
  destroyed.push_back(objects[0]);
  freedWidgets.assign(objects, objects + count);
}
// ReleaseWindowIds' mangled name depends on what intptr_t is (long or int):
// the build passes the wrapper's name.
extern "C" void WRAP_RELEASE_WINDOW_IDS(intptr_t *idCache) { releasedIds.push_back(idCache); }

namespace {

std::vector<void *> withdrawn;
std::vector<int> freedRefs;

int RecordWithdraw(void *record) {
  // The record must still be intact when the host is asked to drop it.
  NotifyRecord *r = (NotifyRecord *)record;
  EXPECT_NE(r->Object, nullptr);
  withdrawn.push_back(record);
  return 0;
}
void RecordRefFree(CvVM, int ref) { freedRefs.push_back(ref); }

// Stand-ins for wx objects: never dereferenced by the core.
char fakeWx[32];
void *Wx(int n) { return &fakeWx[n]; }

class ObjectsTest : public ::testing::Test {
 protected:
  cvhost::Host host;
  int vmState = 0;
  ScriptVM vm = &vmState;

  void SetUp() override {
    UseHost(host);
    LinkClassTables();
    host.Root()->System->WithdrawNotification = RecordWithdraw;
    host.Root()->VM->RefFree = RecordRefFree;
    destroyed.clear();
    freedWidgets.clear();
    releasedIds.clear();
    withdrawn.clear();
    freedRefs.clear();
    ASSERT_EQ(ApplicationObject, nullptr);
    ASSERT_EQ(WindowList, nullptr);
    ASSERT_EQ(DetachedList, nullptr);
  }
  void TearDown() override {
    FreeApplication(vm, 0);
    EXPECT_EQ(host.Allocations().live, 0);
    for (auto &kv : host.Allocations().liveByLabel) ADD_FAILURE() << "left: " << kv.first;
  }

  // A record among holder's children (NULL: unlinked).
  ZoadObject *Make(int cls, ZoadObject *holder, const char *id = NULL) {
    ZoadObject *o = NULL;
    EXPECT_EQ(CreateObjectRecord(cls, holder, -1, &o, ClassTable[cls].TextFlag, id), 0);
    return o;
  }
  // A record at the end of the window list.
  ZoadObject *MakeWindow(int cls, const char *id = NULL) {
    ZoadObject *o = Make(cls, NULL, id);
    LinkWindow(o);
    return o;
  }
  ZoadObject *MakeApp(const char *id) {
    ZoadObject *app = Make(ClassApplication, NULL, id);
    SetApplicationRecord(app);
    return app;
  }
  ZoadObject *MakeDetached(int cls, const char *id) {
    ZoadObject *o = Make(cls, NULL, id);
    AppendDetached((DetachedNode *)HostAllocClear(sizeof(DetachedNode), "dynamicobj"), o);
    return o;
  }
  DetachedNode *NodeOf(ZoadObject *o) {
    for (DetachedNode *n = DetachedList; n; n = n->Next)
      if (n->Object == o) return n;
    return NULL;
  }
  // A host "zotags" list of the given pairs.
  TagPair *Tags(std::initializer_list<TagPair> pairs) {
    TagPair *list = (TagPair *)HostAllocClear((pairs.size() + 1) * sizeof(TagPair), "zotags");
    size_t i = 0;
    for (const TagPair &p : pairs) list[i++] = p;
    return list;
  }
  intptr_t Str(const char *s) { return (intptr_t)HostStrDup(s, "tagstring"); }
  NotifyRecord *Watch(ZoadObject *o, const char *attr) {
    NotifyRecord *r = (NotifyRecord *)HostAllocClear(sizeof(NotifyRecord), "mn");
    r->Row = FindAttributeByName(o->ClassIndex, attr, FlagN);
    EXPECT_NE(r->Row, nullptr) << attr;
    r->Object = o;
    r->Next = o->Notifications;
    o->Notifications = r;
    return r;
  }
  std::vector<std::string> Ids(ZoadObject *first) {
    std::vector<std::string> v;
    for (ZoadObject *o = first; o; o = o->Next) v.push_back(o->Id ? o->Id : "-");
    return v;
  }
};

TEST_F(ObjectsTest, CreateLinksAtTheGivenPosition) {
  ZoadObject *holder = Make(ClassVGroup, NULL), *o = NULL;
  struct Step {
    const char *id;
    int position;
  } steps[] = {{"a", -1}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", 99}, {"f", 1}};
  for (const Step &s : steps) ASSERT_EQ(CreateObjectRecord(ClassButton, holder, s.position, &o, 1, s.id), 0);
  EXPECT_EQ(Ids(holder->FirstChild), (std::vector<std::string>{"c", "f", "a", "d", "b", "e"}));

  EXPECT_EQ(o->ClassIndex, ClassButton);
  EXPECT_EQ(o->UserDataRef, -1);
  EXPECT_EQ(o->CatalogId, -1);
  EXPECT_EQ(o->TextCapacity, OBJECT_TEXT_INITIAL);
  EXPECT_EQ(o->TextLength, 0);
  ASSERT_NE(o->Text, nullptr);
  EXPECT_STREQ(o->Text, "");
  EXPECT_EQ(o->AttributeTable, ClassTable[ClassButton].Attributes);

  ZoadObject *plain = NULL;
  ASSERT_EQ(CreateObjectRecord(ClassVGroup, NULL, -1, &plain, 0, NULL), 0);
  EXPECT_EQ(plain->Text, nullptr);
  EXPECT_EQ(plain->Id, nullptr);
  EXPECT_EQ(plain->Next, nullptr);
  FreeObjectTree(vm, plain, 0, 0, 1);
  FreeObjectTree(vm, holder, 0, 0, 1);
}

TEST_F(ObjectsTest, CreateFailsCleanlyWhenMemoryRunsOut) {
  ZoadObject *holder = Make(ClassVGroup, NULL);
  Make(ClassButton, holder, "first");
  long live = host.Allocations().live;
  for (int n = 1; n <= 3; n++) {
    host.FailAllocation(n, false);
    ZoadObject *o = (ZoadObject *)&fakeWx;
    EXPECT_EQ(CreateObjectRecord(ClassButton, holder, -1, &o, 1, "second"), 1000) << n;
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(host.Allocations().live, live) << n;
    EXPECT_EQ(Ids(holder->FirstChild), (std::vector<std::string>{"first"}));
  }
  host.FailAllocation(0, false);
  FreeObjectTree(vm, holder, 0, 0, 1);
}

TEST_F(ObjectsTest, FindByIdInAnyCaseInTheFixedOrder) {
  MakeApp("Main");
  ZoadObject *menu = MakeDetached(ClassMenu, "main");     // loses to the application
  ZoadObject *shared = MakeDetached(ClassMenu, "Shared");
  ZoadObject *item = Make(ClassMenuitem, menu, "Open");
  ZoadObject *sub = Make(ClassMenu, item, "InsideItem");
  ZoadObject *win = MakeWindow(ClassWindow, "Win");
  ZoadObject *group = Make(ClassVGroup, win);
  ZoadObject *button = Make(ClassButton, group, "shared");  // detached one first
  ZoadObject *hidden = Make(ClassButton, button, "Hidden");  // buttons are not descended into
  ZoadObject *lv = Make(ClassListview, group, "List");
  ZoadObject *col = Make(ClassListviewColumn, lv);
  ZoadObject *row = Make(ClassListviewItem, col, "Row");
  ZoadObject *win2 = MakeWindow(ClassWindow, "Second");

  struct Case {
    const char *id;
    ZoadObject *expect;
  } cases[] = {
      {"MAIN", ApplicationObject}, {"main", ApplicationObject}, {"SHARED", shared},
      {"open", item},              {"insideitem", sub},         {"win", win},
      {"HIDDEN", NULL},            {"row", row},                {"second", win2},
      {"", NULL},                  {"nobody", NULL},
  };
  for (const Case &c : cases) EXPECT_EQ(FindObjectById(c.id), c.expect) << c.id;
  EXPECT_EQ(FindObjectById(NULL), nullptr);
  (void)hidden;

  // Without children a menu item is not descended into, with them it is.
  ZoadObject *lone = Make(ClassMenuitem, menu, "Lone");
  EXPECT_EQ(FindObjectById("lone"), lone);
  UnlinkObject(sub);
  EXPECT_EQ(FindObjectById("InsideItem"), nullptr);
  LinkChild(item, sub, -1);
  EXPECT_EQ(FindObjectById("InsideItem"), sub);
}

TEST_F(ObjectsTest, FindByWidgetSkipsToolbarButtons) {
  ZoadObject *win = MakeWindow(ClassWindow, "w");
  SetObjectWidget(win, Wx(0));
  ZoadObject *group = Make(ClassHGroup, win);
  SetObjectWidget(group, Wx(1));
  SetObjectInnerSizer(group, Wx(2));
  ZoadObject *bar = Make(ClassToolbar, group);
  SetObjectWidget(bar, Wx(3));
  ZoadObject *tb = Make(ClassToolbarButton, bar);
  SetObjectWidget(tb, Wx(4));
  ZoadObject *menu = MakeDetached(ClassMenu, "m");
  SetObjectWidget(menu, Wx(5));
  ZoadObject *twin = MakeDetached(ClassButton, "b");
  SetObjectWidget(twin, Wx(1));  // the window tree is searched first

  EXPECT_EQ(FindObjectByWidget(Wx(0)), win);
  EXPECT_EQ(FindObjectByWidget(Wx(1)), group);
  EXPECT_EQ(FindObjectByWidget(Wx(2)), group);
  EXPECT_EQ(FindObjectByWidget(Wx(3)), bar);
  EXPECT_EQ(FindObjectByWidget(Wx(4)), nullptr);
  EXPECT_EQ(FindObjectByWidget(Wx(5)), menu);
  EXPECT_EQ(FindObjectByWidget(Wx(6)), nullptr);
  EXPECT_EQ(FindObjectByWidget(NULL), nullptr);  // many records have no backend object
  for (ZoadObject *o : {win, group, bar, tb, menu, twin}) SetObjectWidget(o, NULL);
}

// The fields the lookups see change only through the functions that keep
// the lookup tables right: assigning one does not compile.
static_assert(!std::is_assignable<decltype((std::declval<ZoadObject &>().Id)), char *>::value, "Id");
static_assert(!std::is_assignable<decltype((std::declval<ZoadObject &>().BackendObject)), void *>::value,
              "BackendObject");
static_assert(!std::is_assignable<decltype((std::declval<ZoadObject &>().InnerSizer)), void *>::value,
              "InnerSizer");
static_assert(!std::is_assignable<decltype((std::declval<ZoadObject &>().Next)), ZoadObject *>::value, "Next");
static_assert(!std::is_assignable<decltype((std::declval<ZoadObject &>().FirstChild)), ZoadObject *>::value,
              "FirstChild");
static_assert(!std::is_assignable<decltype((WindowList)), ZoadObject *>::value, "WindowList");
static_assert(!std::is_assignable<decltype((DetachedList)), DetachedNode *>::value, "DetachedList");
static_assert(!std::is_assignable<decltype((std::declval<DetachedNode &>().Object)), ZoadObject *>::value,
              "Object");

// A tree large enough for the lookup tables, with ids and widgets given to
// several records (the application, detached objects, siblings, nested
// records, a window and a group sharing a widget, a toolbar button), changed
// in every way the tree changes: after every change every id (in two cases)
// and every widget is looked up, and the tables answer what the walk does.
TEST_F(ObjectsTest, EveryChangeKeepsTheLookupsAsTheWalk) {
  ZoadObject *app = MakeApp("dup");
  ZoadObject *menu = MakeDetached(ClassMenu, "Dup");
  ZoadObject *item = Make(ClassMenuitem, menu, "item");
  SetObjectWidget(item, Wx(1));
  ZoadObject *win = MakeWindow(ClassWindow, "w");
  SetObjectWidget(win, Wx(2));
  ZoadObject *group = Make(ClassVGroup, win, "g");
  SetObjectWidget(group, Wx(2));  // the window's widget: the window comes first
  SetObjectInnerSizer(group, Wx(3));
  std::vector<ZoadObject *> labels;
  std::vector<std::string> ids = {"dup", "DUP", "Dup", "same", "SAME", "item", "w", "w2", "g", "bar", "tool",
                                  "nobody", "x"};
  for (int i = 0; i < 60; i++) {
    std::string own = "l" + std::to_string(i);
    ids.push_back(own);
    ZoadObject *l = Make(ClassLabel, group, i % 10 == 0 ? "DUP" : i % 7 == 0 ? "same" : own.c_str());
    SetObjectWidget(l, Wx(4 + i % 20));  // shared by three labels each
    labels.push_back(l);
  }
  ZoadObject *inner = Make(ClassHGroup, group, "same");
  ZoadObject *deep = Make(ClassButton, inner, "dup");
  SetObjectWidget(deep, Wx(5));
  ZoadObject *bar = Make(ClassToolbar, group, "bar");
  SetObjectWidget(Make(ClassToolbarButton, bar, "tool"), Wx(24));  // never found by its widget
  ZoadObject *win2 = MakeWindow(ClassWindow, "w2");
  SetObjectWidget(win2, Wx(1));
  ZoadObject *button = MakeDetached(ClassButton, "same");
  SetObjectWidget(button, Wx(4));

  auto expectAsTheWalk = [&](const char *step) {
    SCOPED_TRACE(step);
    for (const std::string &id : ids) EXPECT_EQ(FindObjectById(id.c_str()), LinearFindById(id.c_str())) << id;
    for (int i = 0; i < 32; i++) EXPECT_EQ(FindObjectByWidget(Wx(i)), LinearFindByWidget(Wx(i))) << i;
  };
  // A lookup in this tree goes through the tables.
  unsigned long visits = ObjectLookupVisits;
  EXPECT_EQ(FindObjectById("w2"), win2);
  EXPECT_LE(ObjectLookupVisits - visits, 4u);
  expectAsTheWalk("built");

  UnlinkObject(labels[0]);
  expectAsTheWalk("a label unlinked");
  LinkChild(group, labels[0], 5);
  expectAsTheWalk("linked again after the fifth");
  LinkAfter(labels[30], labels[11]);
  expectAsTheWalk("moved after another");
  LinkChild(inner, labels[20], 0);
  expectAsTheWalk("moved into a nested group");
  UnlinkObject(inner);
  expectAsTheWalk("a group with its subtree unlinked");
  LinkChild(win2, inner, -1);
  expectAsTheWalk("linked into the second window");
  char *taken = labels[40]->Id;
  SetObjectId(labels[40], NULL);
  HostFree(taken);
  expectAsTheWalk("an id taken");
  char *given = labels[41]->Id;
  SetObjectId(labels[41], (char *)"Same");
  expectAsTheWalk("an id given");
  SetObjectWidget(labels[42], Wx(2));
  SetObjectInnerSizer(labels[43], Wx(5));
  expectAsTheWalk("widgets given");
  SetObjectWidget(group, NULL);
  expectAsTheWalk("a shared widget taken");
  DetachedNode *node = NodeOf(button);
  TakeDetached(node);
  expectAsTheWalk("a detached object taken");
  AppendDetached(node, button);
  expectAsTheWalk("appended again");
  UnlinkObject(win);
  expectAsTheWalk("the first window unlinked");
  LinkWindow(win);
  expectAsTheWalk("appended as the last window");
  SetApplicationRecord(NULL);
  expectAsTheWalk("no application");
  SetApplicationRecord(Make(ClassApplication, NULL, "DUP"));
  expectAsTheWalk("another application");
  FreeObjectTree(vm, app, 0, 0, 1);
  FreeObjectTree(vm, labels[50], 0, 0, 1);  // with the siblings after it
  expectAsTheWalk("labels freed");
  FreeObjectTree(vm, inner, 0, 0, 0);  // its children
  expectAsTheWalk("children freed");
  SetObjectId(labels[41], given);  // "Same" is a literal: not the record's to free
  TakeDetached(node);
  DisposeObject(vm, button, 0, 0);
  HostFree(node);
  expectAsTheWalk("a detached object freed");
}

TEST_F(ObjectsTest, ColumnsAreTheLeadingColumnChildren) {
  ZoadObject *win = MakeWindow(ClassWindow);
  ZoadObject *tree = Make(ClassTreeview, win);
  ZoadObject *c0 = Make(ClassTreeColumn, tree);
  ZoadObject *c1 = Make(ClassTreeColumn, tree);
  c1->CreationTags = Tags({{0x8000006b, 1}});
  ZoadObject *c2 = Make(ClassTreeColumn, tree);
  c2->CreationTags = Tags({{0x8000006b, 0}});
  ZoadObject *node = Make(ClassNode, tree, "n");
  ZoadObject *late = Make(ClassTreeColumn, tree);  // after a node: not a column

  EXPECT_EQ(CountColumns(tree), 3);
  EXPECT_EQ(CountIconColumns(tree), 1);
  EXPECT_EQ(GetColumnChild(tree, 0), c0);
  EXPECT_EQ(GetColumnChild(tree, 2), c2);
  EXPECT_EQ(GetColumnChild(tree, 3), nullptr);
  EXPECT_EQ(GetColumnChild(tree, -1), nullptr);
  EXPECT_EQ(IndexOfColumn(tree, c1), 1);
  EXPECT_EQ(IndexOfColumn(tree, node), -1);
  EXPECT_EQ(IndexOfColumn(tree, late), -1);

  ZoadObject *list = Make(ClassListview, win);
  ZoadObject *item = Make(ClassListviewItem, list);
  Make(ClassListviewColumn, list);
  EXPECT_EQ(CountColumns(list), 0);
  EXPECT_EQ(GetColumnChild(list, 0), nullptr);
  EXPECT_EQ(IndexOfColumn(list, item), -1);
  EXPECT_EQ(CountColumns(NULL), 0);
}

TEST_F(ObjectsTest, FindNotificationByTag) {
  ZoadObject *win = MakeWindow(ClassWindow);
  NotifyRecord *close = Watch(win, "CloseRequest");
  NotifyRecord *activate = Watch(win, "Activate");
  EXPECT_EQ(FindNotification(win, 0x8042e86e), close);
  EXPECT_EQ(FindNotification(win, 0x80428d2f), activate);
  EXPECT_EQ(FindNotification(win, 0x8042ad3d), nullptr);
  EXPECT_EQ(FindNotification(NULL, 0x8042e86e), nullptr);
}

TEST_F(ObjectsTest, PositionBitsNeverShiftBy32OrMore) {
  struct Case {
    int position;
    uint32_t bit;
  } cases[] = {{0, 1}, {5, 0x20}, {31, 0x80000000u}, {32, 0}, {33, 0}, {64, 0}, {-1, 0}};
  for (const Case &c : cases) EXPECT_EQ(PositionBit(c.position), c.bit) << c.position;
}

TEST_F(ObjectsTest, FindOrAddObjectTagGrowsTheCreationList) {
  ZoadObject *o = MakeWindow(ClassButton);
  TagPair *pair = FindOrAddObjectTag(0x8042654b, o, 1);  // from no list at all
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair, o->CreationTags);
  o->CreationTags[0].Data = 7;

  EXPECT_EQ(FindOrAddObjectTag(0x8042654b, o, 99), o->CreationTags);  // found: not written
  EXPECT_EQ(o->CreationTags[0].Data, 7);

  pair = FindOrAddObjectTag(0x80000068, o, 42);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair, o->CreationTags + 1);
  EXPECT_EQ(o->CreationTags[0].Tag, 0x8042654bu);
  EXPECT_EQ(o->CreationTags[1].Data, 42);
  EXPECT_EQ(o->CreationTags[2].Tag, (uintptr_t)TAG_DONE);
  EXPECT_EQ(host.Allocations().liveByLabel.at("newtags"), 1);

  TagPair *before = o->CreationTags;
  host.FailAllocation(1, false);
  EXPECT_EQ(FindOrAddObjectTag(0x80000069, o, 1), nullptr);
  EXPECT_EQ(o->CreationTags, before);
  EXPECT_EQ(GetTagValue(0x80000068, o->CreationTags, 0), 42);
}

TEST_F(ObjectsTest, PackStringArrayLeavesRoomForOnAndOff) {
  const char *texts[] = {"", "ab", "Checked", "", NULL};
  char **packed = PackStringArray((char **)texts);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(packed[4], nullptr);
  EXPECT_EQ((char *)packed[0], (char *)(packed + 5));  // the strings follow the pointers
  for (int i = 0; i < 4; i++) {
    EXPECT_STREQ(packed[i], texts[i]);
    if (i) {
      EXPECT_EQ(packed[i] - packed[i - 1], (ptrdiff_t)strlen(texts[i - 1]) + 4);
    }
  }
  // Every slot takes a text three bytes longer than its own, in place,
  // without touching its neighbours ("Off" over ""); the sanitizer build
  // checks that the last slot stays inside the block.
  std::vector<std::string> longer;
  for (int i = 0; i < 4; i++) longer.push_back(std::string(texts[i]) + "Off");
  for (int i = 0; i < 4; i++) strcpy(packed[i], longer[i].c_str());
  for (int i = 0; i < 4; i++) EXPECT_EQ(packed[i], longer[i]);
  HostFree(packed);

  const char *none[] = {NULL};
  for (char **input : {(char **)none, (char **)NULL}) {
    char **empty = PackStringArray(input);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], nullptr);
    HostFree(empty);
  }
  host.FailAllocation(1, false);
  EXPECT_EQ(PackStringArray((char **)texts), nullptr);
}

TEST_F(ObjectsTest, TrueStrings) {
  struct Case {
    const char *s;
    int value;
  } cases[] = {{"true", 1}, {"TRUE", 1}, {"On", 1}, {"1", 1},    {"yes", 0},
               {"false", 0}, {"0", 0},   {"", 0},   {"10", 0},   {NULL, 0}};
  for (const Case &c : cases) EXPECT_EQ(IsTrueString(c.s), c.value) << (c.s ? c.s : "NULL");
}

TEST_F(ObjectsTest, FreeArgTagListFreesOnlyStringData) {
  AttributeRow table[] = {
      {0x100, "Name", TypeString, NULL, 0, 0, FlagX},
      {0x101, "Count", TypeNumber, NULL, 0, 0, FlagX},
      {0, NULL, 0, NULL, 0, 0, 0},
  };
  TagPair *list = Tags({{0x100, Str("x")}, {0x101, 5}, {TAG_IGNORE, 9}, {0x100, 0}, {0x999, 3}});
  FreeArgTagList(list, table);
  void **array = (void **)HostAllocClear(3 * sizeof(void *), "array");
  array[0] = (void *)Str("a");
  array[1] = (void *)Str("b");
  FreePointerArray(array);
  FreePointerArray(NULL);
  FreeArgTagList(NULL, table);
  EXPECT_EQ(host.Allocations().live, 0);
}

TEST_F(ObjectsTest, NotificationRecordIsWithdrawnBeforeItIsFreed) {
  ZoadObject *win = MakeWindow(ClassWindow);
  NotifyRecord *r = Watch(win, "CloseRequest");
  r->ParentId = (char *)Str("parent");
  r->DroppedFiles = (char *)HostAllocClear(8, "dropped");
  win->Notifications = NULL;
  FreeNotifyRecord(r);
  EXPECT_EQ(withdrawn, std::vector<void *>{r});
}

// A handle names its record until the record is freed, by whichever way:
// then every handle of it names nothing, also once another record has taken
// its slot (each free moves the slot to a new generation).
TEST_F(ObjectsTest, HandlesNameTheirRecordUntilItIsFreed) {
  EXPECT_EQ(ResolveHandle(HandleOf(NULL)), nullptr);
  EXPECT_EQ(ResolveNotifyHandle(NotifyHandleOf(NULL)), nullptr);
  ZoadObject *win = MakeWindow(ClassWindow, "w");
  ZoadObject *group = Make(ClassVGroup, win);
  ZoadObject *button = Make(ClassButton, group, "b");
  ZoadObject *detached = MakeDetached(ClassButton, "d");
  NotifyRecord *close = Watch(win, "CloseRequest");
  ObjectHandle hw = HandleOf(win), hg = HandleOf(group), hb = HandleOf(button), hd = HandleOf(detached);
  NotifyHandle hc = NotifyHandleOf(close);
  // A second handle of a record is the first.
  EXPECT_EQ(HandleOf(button).Index, hb.Index);
  EXPECT_EQ(HandleOf(button).Generation, hb.Generation);
  EXPECT_EQ(ResolveHandle(hw), win);
  EXPECT_EQ(ResolveHandle(hb), button);
  EXPECT_EQ(ResolveNotifyHandle(hc), close);

  // Children go with their holder; the watched window keeps its own.
  FreeObjectTree(vm, win, 0, 0, 0);
  EXPECT_EQ(ResolveHandle(hg), nullptr);
  EXPECT_EQ(ResolveHandle(hb), nullptr);
  EXPECT_EQ(ResolveHandle(hw), win);
  EXPECT_EQ(ResolveNotifyHandle(hc), close);
  // The freed slots are taken again: the old handles still name nothing.
  ZoadObject *again[2] = {Make(ClassButton, win), Make(ClassButton, win)};
  ObjectHandle ha[2] = {HandleOf(again[0]), HandleOf(again[1])};
  EXPECT_TRUE(ha[0].Index == hb.Index || ha[1].Index == hb.Index);
  EXPECT_EQ(ResolveHandle(hb), nullptr);
  EXPECT_EQ(ResolveHandle(hg), nullptr);
  EXPECT_EQ(ResolveHandle(ha[0]), again[0]);
  EXPECT_EQ(ResolveHandle(ha[1]), again[1]);

  DetachedNode *node = NodeOf(detached);
  TakeDetached(node);
  HostFree(node);
  DisposeObject(vm, detached, 0, 0);
  EXPECT_EQ(ResolveHandle(hd), nullptr);
  FreeObjectTree(vm, win, 0, 0, 1);
  EXPECT_EQ(ResolveHandle(hw), nullptr);
  EXPECT_EQ(ResolveHandle(ha[0]), nullptr);
  EXPECT_EQ(ResolveNotifyHandle(hc), nullptr);
  // A handle of no slot the table has names nothing either.
  EXPECT_EQ(ResolveHandle(ObjectHandle{0x7fffffff, hw.Generation}), nullptr);
}

TEST_F(ObjectsTest, OnlyClassesWithAWxObjectOfTheirOwnReachTheBackend) {
  for (int c = 0; c < CLASS_COUNT; c++) {
    ZoadObject *o = Make(c, NULL);
    EXPECT_EQ(OwnsWxObject(o), c < ClassTreeColumn ? 1 : 0) << c;
    SetObjectWidget(o, c == ClassAcceleratorItem ? HostAlloc(16, "accelentry") : Wx(c % 32));
    FreeObjectRecord(vm, o, 1);
    HostFree(o);
    EXPECT_EQ(destroyed.size(), c < ClassTreeColumn ? 1u : 0u) << c;
    destroyed.clear();
  }
  EXPECT_EQ(OwnsWxObject(NULL), 0);
}

// The whole tree of an application with everything a record can own; freeing
// it returns every host allocation and gives the backend only its own objects.
TEST_F(ObjectsTest, BuildAndFreeAWholeApplication) {
  ZoadObject *app = MakeApp("app");
  SetObjectWidget(app, Wx(0));
  app->UserDataString = (char *)Str("appdata");
  app->NotifyData = (char *)Str("appnotify");
  app->UserDataRef = 17;
  // HelpFile (a string) and the application's ContextMenu, realised: its data
  // is now the menu's backend object, which must not be freed.
  app->CreationTags = Tags({{0x804293f4, Str("help.guide")}, {0x80000267, (intptr_t)Wx(10)}});
  app->ContextMenuResolved = 1;

  ZoadObject *win = MakeWindow(ClassWindow, "Main");
  SetObjectWidget(win, Wx(1));
  win->ParentStack = (void **)HostAllocClear(PARENT_STACK_SIZE * sizeof(void *), "panelcache");
  win->HostStringBuffer = (char *)HostAllocClear(32, "stringbuffer");
  win->CreationTags = Tags({{0x8042ad3d, Str("Title")},
                            {0x804294d7, Str("ok")},   // DefaultObject: always a name
                            {0x80000066, (intptr_t)Wx(12)},   // menu bar object, a number row
                            {TAG_IGNORE, (intptr_t)Wx(13)}});
  NotifyRecord *close = Watch(win, "CloseRequest");
  close->ParentId = (char *)Str("parent");
  close->DroppedFiles = (char *)HostAllocClear(8, "dropped");
  Watch(win, "Activate");

  ZoadObject *group = Make(ClassVGroup, win);
  SetObjectWidget(group, Wx(2));
  group->CreationTags = Tags({{0x8042545b, (intptr_t)HostAllocClear(4, "colour")},
                              {0x8042d1c7, Str("Frame title")}});
  ZoadObject *button = Make(ClassButton, group, "ok");
  SetObjectWidget(button, Wx(3));
  button->UserDataString = (char *)Str("u");
  button->UserDataRef = 18;
  button->CreationTags = Tags({{0x8000006a, Str("OK")}, {0x80428fe3, Str("tip")},
                               {0x80421d1f, 50}, {0x8042b704, (intptr_t)Wx(10)}});
  button->ContextMenuResolved = 1;
  Watch(button, "Pressed");
  ZoadObject *choice = Make(ClassChoice, group);
  SetObjectWidget(choice, Wx(4));
  choice->ItemStrings = (char **)HostAllocClear(3 * sizeof(char *), "items");
  choice->ItemStrings[0] = (char *)Str("one");
  choice->ItemStrings[1] = (char *)Str("two");
  choice->ItemIcons = (int *)HostAllocClear(2 * sizeof(int), "itemicons");
  ZoadObject *pages = Make(ClassPageview, group);
  SetObjectWidget(pages, Wx(5));
  const char *titles[] = {"First", "Second", NULL};
  pages->ItemStrings = PackStringArray((char **)titles);  // one block
  ZoadObject *list = Make(ClassListview, group);
  SetObjectWidget(list, Wx(6));
  ZoadObject *lcol = Make(ClassListviewColumn, list);
  SetObjectWidget(lcol, Wx(20));
  lcol->CreationTags = Tags({{0x80000007, Str("Name")}});
  ZoadObject *litem = Make(ClassListviewItem, lcol);
  SetObjectWidget(litem, Wx(21));
  ZoadObject *tree = Make(ClassTreeview, group);
  SetObjectWidget(tree, Wx(7));
  SetObjectWidget(Make(ClassTreeColumn, tree), Wx(22));
  ZoadObject *node = Make(ClassNode, tree, "node");
  SetObjectWidget(node, Wx(23));
  node->CreationTags = Tags({{0x80000022, Str("Node name")}});
  ZoadObject *leaf = Make(ClassLeaf, node, "leaf");
  SetObjectWidget(leaf, Wx(24));
  leaf->ItemIcons = (int *)HostAllocClear(2 * sizeof(int), "itemicons");
  ZoadObject *bar = Make(ClassToolbar, group);
  SetObjectWidget(bar, Wx(8));
  SetObjectWidget(Make(ClassToolbarButton, bar), Wx(25));
  ZoadObject *status = Make(ClassStatusbar, group);
  SetObjectWidget(status, Wx(9));
  SetObjectWidget(Make(ClassStatusbarItem, status), Wx(26));

  // Detached: a context menu in use, an attached accelerator and menu bar,
  // and a free group that was never realised.
  ZoadObject *menu = MakeDetached(ClassMenu, "ctx");
  SetObjectWidget(menu, Wx(10));
  menu->AttachState = 2;
  menu->UseCount = 1;
  ZoadObject *mitem = Make(ClassMenuitem, menu, "cut");
  SetObjectWidget(mitem, Wx(14));
  Watch(mitem, "Selected");
  ZoadObject *accel = MakeDetached(ClassAccelerator, "keys");
  SetObjectWidget(accel, Wx(15));
  accel->AttachState = 1;
  accel->IdCache = (intptr_t *)HostAllocClear(2 * sizeof(intptr_t), "idcache");
  intptr_t *ids = accel->IdCache;
  ZoadObject *aitem = Make(ClassAcceleratorItem, accel);
  SetObjectWidget(aitem, HostAllocClear(16, "accelentry"));
  aitem->OwnerWindow = Wx(1);
  ZoadObject *menubar = MakeDetached(ClassMenubar, "bar");
  SetObjectWidget(menubar, Wx(16));
  menubar->AttachState = 1;
  ZoadObject *loose = MakeDetached(ClassHGroup, "loose");
  ZoadObject *unrealised = Make(ClassButton, loose);
  unrealised->CreationTags = Tags({{0x8042b704, Str("ctx")}});  // still a menu id

  ASSERT_GT(host.Allocations().live, 40);
  FreeApplication(vm, 1);

  EXPECT_EQ(host.Allocations().live, 0);
  for (auto &kv : host.Allocations().liveByLabel) ADD_FAILURE() << "left: " << kv.first;
  EXPECT_EQ(ApplicationObject, nullptr);
  EXPECT_EQ(WindowList, nullptr);
  EXPECT_EQ(DetachedList, nullptr);

  // The application first; children before their parents; then the disposed
  // detached objects that nothing keeps.
  std::vector<void *> expect = {Wx(0), Wx(3), Wx(4), Wx(5), Wx(6), Wx(7), Wx(8),
                                Wx(9), Wx(2), Wx(1), Wx(10)};
  EXPECT_EQ(destroyed, expect);
  EXPECT_EQ(releasedIds, std::vector<intptr_t *>{ids});
  EXPECT_EQ(withdrawn.size(), 4u);
  EXPECT_EQ(freedRefs, (std::vector<int>{18, 17}));
}

TEST_F(ObjectsTest, DisposeReleasesContextMenuReferencesAndOnlyItsOwnTree) {
  ZoadObject *menu = MakeDetached(ClassMenu, "ctx");
  SetObjectWidget(menu, Wx(10));
  menu->AttachState = 2;
  menu->UseCount = 3;
  ZoadObject *group = MakeDetached(ClassVGroup, "g");
  SetObjectWidget(group, Wx(1));
  ZoadObject *b1 = Make(ClassButton, group);
  SetObjectWidget(b1, Wx(2));
  b1->CreationTags = Tags({{0x8042b704, (intptr_t)Wx(10)}});
  b1->ContextMenuResolved = 1;
  ZoadObject *inner = Make(ClassHGroup, group);
  SetObjectWidget(inner, Wx(3));
  ZoadObject *b2 = Make(ClassButton, inner);
  SetObjectWidget(b2, Wx(4));
  b2->CreationTags = Tags({{0x8042b704, (intptr_t)Wx(10)}});
  b2->ContextMenuResolved = 1;
  ZoadObject *b3 = Make(ClassButton, inner);  // not realised: its id is no reference
  b3->CreationTags = Tags({{0x8042b704, Str("ctx")}});
  ZoadObject *other = MakeDetached(ClassButton, "other");

  // The node is unlinked first, as FreeObject does.
  DetachedNode *node = NodeOf(group);
  TakeDetached(node);
  DisposeObject(vm, group, 0, 0);
  HostFree(node);
  EXPECT_EQ(menu->UseCount, 1);
  EXPECT_EQ(destroyed, std::vector<void *>{Wx(1)});
  EXPECT_EQ(FindObjectById("other"), other);
  EXPECT_EQ(FindObjectById("g"), nullptr);

  destroyed.clear();
  ZoadObject *kept = MakeDetached(ClassVGroup, "kept");
  SetObjectWidget(kept, Wx(5));
  DetachedNode *knode = NodeOf(kept);
  TakeDetached(knode);
  HostFree(knode);
  DisposeObject(vm, kept, 1, 1);
  EXPECT_TRUE(destroyed.empty());
}

TEST_F(ObjectsTest, RemoveTreeEntryObjects) {
  ZoadObject *win = MakeWindow(ClassWindow);
  ZoadObject *tree = Make(ClassTreeview, win);
  ZoadObject *col = Make(ClassTreeColumn, tree, "col");
  ZoadObject *n1 = Make(ClassNode, tree, "n1");
  Make(ClassLeaf, n1, "a");
  ZoadObject *n2 = Make(ClassNode, n1, "n2");
  ZoadObject *b = Make(ClassLeaf, n2, "b");
  b->CreationTags = Tags({{0x80000022, 0}});
  Make(ClassLeaf, tree, "c");
  ZoadObject *n3 = Make(ClassNode, tree, "n3");
  Make(ClassLeaf, n3, "d");

  long live = host.Allocations().live;
  RemoveTreeEntryObjects(vm, tree, b, 0);  // nested two levels down
  EXPECT_EQ(n2->FirstChild, nullptr);
  EXPECT_EQ(FindObjectById("b"), nullptr);
  EXPECT_LT(host.Allocations().live, live);

  RemoveTreeEntryObjects(vm, tree, col, 0);  // columns are not entries
  EXPECT_EQ(FindObjectById("col"), col);

  RemoveTreeEntryObjects(vm, tree, n1, 0);  // with its subtree
  EXPECT_EQ(Ids(tree->FirstChild), (std::vector<std::string>{"col", "c", "n3"}));
  EXPECT_EQ(FindObjectById("a"), nullptr);

  RemoveTreeEntryObjects(vm, tree, NULL, 1);
  EXPECT_EQ(Ids(tree->FirstChild), (std::vector<std::string>{"col"}));
  EXPECT_EQ(FindObjectById("d"), nullptr);
  EXPECT_TRUE(destroyed.empty());
}

}  // namespace
