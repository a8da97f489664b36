// Menu items, menus, menu bars and accelerator tables built from realised
// menu objects, and a key press reaching a window as the accelerator's menu
// event.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/minifram.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../../backend/wxmenus.h"
#include "fakehost_loop.h"
#include "testsupport.h"
#include "velkara/backend.h"
#include "velkara/errors.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"

namespace {

// Its address is handed to the backend once, in the environment's SetUp; the tests never read it.
int ContextWord;

// Runs once before every test in the binary; HostStringMode is set here only, so every test sees
// 1.
class MenuEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fakeloop::Install();
    fakeloop::StartBackendForTests(&ContextWord);
    HostStringMode = 1;
  }
};

::testing::Environment *const Env = ::testing::AddGlobalTestEnvironment(new MenuEnvironment);

// Object records of one test, each reachable through FindObjectByWidget as a
// detached object; the list is emptied when the test ends. Links and
// widgets are set through the functions that keep the lookups right, as the
// toolkit's own are.
class Records {
 public:
  // The detached nodes are taken out first, so FindObjectByWidget no longer reaches records about
  // to be freed; each record's IdCache, filled by the accelerator builders, is released with
  // HostFree.
  ~Records() {
    for (auto &node : nodes_) TakeDetached(node.get());
    for (auto &obj : objects_) HostFree(obj->IdCache);
  }
  // Appends TAG_DONE to the list. Lists live in a deque, whose push_back never moves existing
  // elements, so each record's CreationTags pointer stays valid as more records are added. Pass
  // detached false for records reachable only as a linked child of another record.
  ZoadObject *Add(int cls, std::vector<TagPair> tags, bool detached = true) {
    tags.push_back({TAG_DONE, 0});
    tagLists_.push_back(std::move(tags));
    objects_.push_back(std::make_unique<ZoadObject>());
    ZoadObject *obj = objects_.back().get();
    obj->ClassIndex = cls;
    obj->CreationTags = tagLists_.back().data();
    if (detached) {
      nodes_.push_back(std::make_unique<DetachedNode>());
      AppendDetached(nodes_.back().get(), obj);
    }
    return obj;
  }

 private:
  std::deque<std::vector<TagPair>> tagLists_;
  std::vector<std::unique_ptr<ZoadObject>> objects_;
  std::vector<std::unique_ptr<DetachedNode>> nodes_;
};

template <typename V>
TagPair T(uintptr_t tag, V data) {
  return TagPair{tag, (intptr_t)data};
}

// A realised menu item: its record carries the tags; the item is its backend
// object.
wxMenuItem *MakeItem(Records &records, std::vector<TagPair> tags) {
  // The record is made first, the item is built from the record's own tag list, and
  // SetObjectWidget then joins the two, so lookups from the item reach its record.
  ZoadObject *obj = records.Add(ClassMenuitem, tags);
  wxMenuItem *item = CreateMenuitemWidget(obj->CreationTags);
  SetObjectWidget(obj, (wxObject *)item);
  return item;
}

std::string Utf8(const wxString &s) { return std::string(s.utf8_str()); }

// ---------------------------------------------------------------- items

struct ItemCase {
  // Title -1 marks a separator; the other fields are the shortcut tag, the check and toggle flags,
  // and the expected label and kind.
  const char *title;  // nullptr: -1 (separator)
  const char *shortcut;
  int mark, toggle;
  const char *wantText;
  wxItemKind wantKind;
};

TEST(MenuItem, TextsAndKinds) {
  // An underscore becomes wx's & mnemonic and a literal & is doubled; a rawctrl prefix in any case
  // is cut to its last four letters, keeping their case. Mark with toggle or toggle alone gives a
  // check item, mark alone a radio item, and a -1 title a separator whatever else is given.
  const ItemCase cases[] = {
      {"_Open", "rawctrl+O", 0, 0, "&Open\tctrl+O", wxITEM_NORMAL},
      {"Save", "", 0, 0, "Save", wxITEM_NORMAL},
      {"Fish & Chips", nullptr, 0, 0, "Fish && Chips", wxITEM_NORMAL},
      {"Cut", "RawCtrl+X", 0, 0, "Cut\tCtrl+X", wxITEM_NORMAL},
      {"Copy", "RAWCTRL+C", 0, 0, "Copy\tCTRL+C", wxITEM_NORMAL},
      {"Both", nullptr, 1, 1, "Both", wxITEM_CHECK},
      {"Mark", nullptr, 1, 0, "Mark", wxITEM_RADIO},
      {"Toggle", nullptr, 0, 1, "Toggle", wxITEM_CHECK},
      {nullptr, "ctrl+Q", 1, 1, "", wxITEM_SEPARATOR},
      // A title that cannot be converted shows a blank: wx refuses a normal
      // item without a label.
      {"\xff", nullptr, 0, 0, " ", wxITEM_NORMAL},
  };
  // Live host blocks are counted before and after all cases to show that each label copy made
  // while building an item is released.
  long live = fakeloop::Host().LiveBlocks;
  for (const ItemCase &c : cases) {
    Records records;
    std::vector<TagPair> tags = {
        T(TAG_Menuitem_Title, c.title ? (intptr_t)c.title : (intptr_t)-1),
        T(TAG_Shortcut, c.shortcut), T(TAG_MenuitemCheckIt, c.mark),
        T(TAG_MenuitemToggle, c.toggle), T(TAG_Menuitem_Help, "Some help")};
    // A new Records per case, so its destructor detaches and frees the case's record before the
    // next one.
    wxMenuItem *item = MakeItem(records, tags);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Utf8(item->GetItemLabel()), c.wantText) << (c.title ? c.title : "(separator)");
    EXPECT_EQ(item->GetKind(), c.wantKind) << (c.title ? c.title : "(separator)");
    if (c.title) EXPECT_EQ(Utf8(item->GetHelp()), "Some help");
    EXPECT_NE(item->GetId(), wxID_ANY);
    delete item;
  }
  EXPECT_EQ(fakeloop::Host().LiveBlocks, live) << "label copies are freed";
}

TEST(MenuItem, ShortcutBecomesTheItemsAccelerator) {
  Records records;
  wxMenuItem *item = MakeItem(records, {T(TAG_Menuitem_Title, "_Open"), T(TAG_Shortcut, "rawctrl+O")});
  // GetAccel returns a new entry that the caller owns, hence the unique_ptr; only the ctrl bit may
  // be set among the modifiers.
  std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
  ASSERT_TRUE(accel);
  EXPECT_EQ(accel->GetFlags() & (wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT), wxACCEL_CTRL);
  EXPECT_EQ(accel->GetKeyCode(), 'O');
  delete item;
}

TEST(MenuItem, LongTitleAndShortcutAreKeptWhole) {
  // Far beyond any fixed label buffer: nothing overflows and nothing is cut.
  std::string title(3000, 'x');
  std::string shortcut = "ctrl+" + std::string(1500, 'y');
  Records records;
  long live = fakeloop::Host().LiveBlocks;
  wxMenuItem *item =
      MakeItem(records, {T(TAG_Menuitem_Title, title.c_str()), T(TAG_Shortcut, shortcut.c_str())});
  std::string text = Utf8(item->GetItemLabel());
  size_t tab = text.find('\t');
  ASSERT_NE(tab, std::string::npos);
  EXPECT_EQ(text.substr(0, tab), title);
  EXPECT_EQ(text.substr(tab + 1), shortcut);
  EXPECT_EQ(fakeloop::Host().LiveBlocks, live);
  delete item;
}

TEST(MenuItem, SubmenuItemCarriesItsChildren) {
  Records records;
  wxMenuItem *a = MakeItem(records, {T(TAG_Menuitem_Title, "A")});
  wxMenuItem *b = MakeItem(records, {T(TAG_Menuitem_Title, "B")});
  // With TAG_HAS_SUBMENU the TAG_MenuChild items go into a submenu in tag order; a and b are not
  // deleted separately, as deleting sub is expected to take its submenu with it.
  wxMenuItem *sub = MakeItem(records, {T(TAG_Menuitem_Title, "_More"), T(TAG_MenuChild, (intptr_t)(wxObject *)a),
                                       T(TAG_MenuChild, (intptr_t)(wxObject *)b), T(TAG_HAS_SUBMENU, 1)});
  ASSERT_NE(sub->GetSubMenu(), nullptr);
  EXPECT_EQ(Utf8(sub->GetItemLabel()), "&More");
  ASSERT_EQ(sub->GetSubMenu()->GetMenuItemCount(), 2u);
  EXPECT_EQ(sub->GetSubMenu()->FindItemByPosition(0), a);
  EXPECT_EQ(sub->GetSubMenu()->FindItemByPosition(1), b);
  delete sub;
}

// ---------------------------------------------------------------- menus

TEST(BuildMenu, RadioItemsAreCheckedAfterAppending) {
  Records records;
  // Normal, then a radio run of three whose last member is selected, then a
  // check item that is selected and disabled, then a normal item that says
  // Selected (it cannot carry a mark).
  wxMenuItem *normal = MakeItem(records, {T(TAG_Menuitem_Title, "Normal")});
  // R1 to R3 carry the mark without toggle, so they form one radio run; only R3 is selected, and
  // it must end up the checked one, so the selection is set after the items are appended.
  wxMenuItem *r1 = MakeItem(records, {T(TAG_Menuitem_Title, "R1"), T(TAG_MenuitemCheckIt, 1)});
  wxMenuItem *r2 = MakeItem(records, {T(TAG_Menuitem_Title, "R2"), T(TAG_MenuitemCheckIt, 1)});
  wxMenuItem *r3 = MakeItem(records, {T(TAG_Menuitem_Title, "R3"), T(TAG_MenuitemCheckIt, 1),
                                      T(TAG_Menuitem_Selected, 1)});
  // The test expects an item given TAG_Menuitem_Disabled with the value 0 to end up disabled.
  wxMenuItem *check = MakeItem(records, {T(TAG_Menuitem_Title, "Check"), T(TAG_MenuitemCheckIt, 1),
                                         T(TAG_MenuitemToggle, 1), T(TAG_Menuitem_Selected, 1),
                                         T(TAG_Menuitem_Disabled, 0)});
  // Selected without the mark gives a plain item, so it is not checkable.
  wxMenuItem *plain = MakeItem(records, {T(TAG_Menuitem_Title, "Plain"), T(TAG_Menuitem_Selected, 1)});
  std::vector<TagPair> tags;
  // The menu's tags name the items by their widgets, in menu order, ending with TAG_DONE.
  for (wxMenuItem *i : {normal, r1, r2, r3, check, plain}) tags.push_back(T(TAG_MenuChild, (intptr_t)(wxObject *)i));
  tags.push_back(T(TAG_DONE, 0));
  std::unique_ptr<wxMenu> menu(BuildMenu(tags.data()));

  ASSERT_EQ(menu->GetMenuItemCount(), 6u);
  EXPECT_FALSE(r1->IsChecked());
  EXPECT_FALSE(r2->IsChecked());
  EXPECT_TRUE(r3->IsChecked());
  EXPECT_TRUE(check->IsChecked());
  EXPECT_FALSE(check->IsEnabled());
  EXPECT_TRUE(normal->IsEnabled());
  EXPECT_FALSE(plain->IsCheckable());
  EXPECT_EQ(menu->FindItemByPosition(3), r3);
}

TEST(BuildMenu, ItemRecordsComeFromTheMenusOwnChildren) {
  // The item records are only the menu's children, not reachable through the
  // object tree: the menu's own record (in its tags) leads to them.
  Records records;
  // The menu record is not detached; its children are linked under it and reached only through
  // TAG_SELF_OBJECT.
  ZoadObject *menuObj = records.Add(ClassMenu, {}, false);
  std::vector<TagPair> tags = {T(TAG_SELF_OBJECT, menuObj)};
  std::vector<wxMenuItem *> items;
  for (int i = 0; i < 3; i++) {
    // The three radio items: only the middle one is selected; the first two get
    // TAG_Menuitem_Disabled 1 and the last 0, and the checks expect the middle one enabled and the
    // last disabled.
    ZoadObject *obj = records.Add(ClassMenuitem, {T(TAG_Menuitem_Title, "R"), T(TAG_MenuitemCheckIt, 1),
                                                  T(TAG_Menuitem_Selected, i == 1),
                                                  T(TAG_Menuitem_Disabled, i != 2)},
                                  false);
    obj->Parent = menuObj;
    LinkChild(menuObj, obj, -1);
    items.push_back(CreateMenuitemWidget(obj->CreationTags));
    SetObjectWidget(obj, (wxObject *)items.back());
    tags.push_back(T(TAG_MenuChild, (wxObject *)items.back()));
  }
  tags.push_back(T(TAG_DONE, 0));
  std::unique_ptr<wxMenu> menu(BuildMenu(tags.data()));
  ASSERT_EQ(menu->GetMenuItemCount(), 3u);
  EXPECT_FALSE(items[0]->IsChecked());
  EXPECT_TRUE(items[1]->IsChecked());
  EXPECT_TRUE(items[1]->IsEnabled());
  EXPECT_FALSE(items[2]->IsEnabled());
}

TEST(BuildMenu, MenuBarTitlesGetLabelConversion) {
  Records records;
  wxMenuItem *a = MakeItem(records, {T(TAG_Menuitem_Title, "A")});
  wxMenuItem *b = MakeItem(records, {T(TAG_Menuitem_Title, "B")});
  ZoadObject *file = records.Add(ClassMenu, {T(TAG_Menu_Title, "_File"), T(TAG_MenuChild, (intptr_t)(wxObject *)a)});
  SetObjectWidget(file, (wxObject *)CreateMenuWidget(file->CreationTags));
  ZoadObject *edit = records.Add(ClassMenu, {T(TAG_Menu_Title, "Edit"), T(TAG_MenuChild, (intptr_t)(wxObject *)b)});
  SetObjectWidget(edit, (wxObject *)CreateMenuWidget(edit->CreationTags));
  wxMenuItem *c = MakeItem(records, {T(TAG_Menuitem_Title, "C")});
  ZoadObject *untitled = records.Add(ClassMenu, {T(TAG_MenuChild, (intptr_t)(wxObject *)c)});
  SetObjectWidget(untitled, (wxObject *)CreateMenuWidget(untitled->CreationTags));
  // The strip names each menu by the record's backend object, set just above by SetObjectWidget.
  ZoadObject *strip = records.Add(ClassMenubar, {T(TAG_MenuChild, (intptr_t)file->BackendObject),
                                                 T(TAG_MenuChild, (intptr_t)edit->BackendObject),
                                                 T(TAG_MenuChild, (intptr_t)untitled->BackendObject)});
  long live = fakeloop::Host().LiveBlocks;
  // The block count around the build shows that title conversions free what they allocate.
  std::unique_ptr<wxMenuBar> bar(CreateMenustripWidget(strip->CreationTags));
  EXPECT_EQ(fakeloop::Host().LiveBlocks, live);
  ASSERT_EQ(bar->GetMenuCount(), 3u);
  EXPECT_EQ(Utf8(bar->GetMenuLabel(0)), "&File");
  EXPECT_EQ(Utf8(bar->GetMenuLabel(1)), "Edit");
  EXPECT_EQ(Utf8(bar->GetMenuLabel(2)), " ");  // wx takes no menu without a title
  // The bar holds the very menu object built for the File record, not a copy.
  EXPECT_EQ(bar->GetMenu(0), (wxMenu *)(wxObject *)file->BackendObject);
}

TEST(FindMenuItemPosition, SearchesSubmenusAndReportsTheHolder) {
  wxMenu menu;
  menu.Append(wxID_ANY, "one");
  wxMenu *sub = new wxMenu;
  sub->Append(wxID_ANY, "s0");
  wxMenuItem *target = sub->Append(wxID_ANY, "s1");
  menu.AppendSubMenu(sub, "sub");
  wxMenuItem *last = menu.Append(wxID_ANY, "three");
  wxMenuItem stray(nullptr, wxID_ANY, "stray");

  wxMenu *owner = nullptr;
  // The returned position is within the menu that actually holds the item: 1 inside sub, with
  // owner set to sub, and 2 in the top menu; an item in no menu gives -1 and leaves owner null.
  EXPECT_EQ(FindMenuItemPosition(&menu, target, &owner), 1);
  EXPECT_EQ(owner, sub);
  EXPECT_EQ(FindMenuItemPosition(&menu, last, &owner), 2);
  EXPECT_EQ(owner, &menu);
  owner = nullptr;
  EXPECT_EQ(FindMenuItemPosition(&menu, &stray, &owner), -1);
  EXPECT_EQ(owner, nullptr);
}

// ---------------------------------------------------------------- accelerators

TEST(Accelerator, KeyTextsAndFlags) {
  struct KeyCase {
    const char *text;
    int code;
  } keys[] = {{"a", 97},       {"A", 65},          {"enter", WXK_NUMPAD_ENTER}, {"RETURN", 13},
              {"Esc", 27},     {"f16", WXK_F16},   {"pause", WXK_PAUSE},        {"F17", 0},
              {"", 0},         {nullptr, 0},       {"xy", 0}};
  for (const KeyCase &k : keys) EXPECT_EQ(AcceleratorKeyCode(k.text), k.code) << (k.text ? k.text : "NULL");
  // Results are wx's wxACCEL bits: mods 1 and 2 both give 2 (ctrl), 4|8 gives 5 (alt and shift),
  // and all three give 7.
  EXPECT_EQ(AcceleratorFlags(1), 2);
  EXPECT_EQ(AcceleratorFlags(2), 2);
  EXPECT_EQ(AcceleratorFlags(4 | 8), 5);
  EXPECT_EQ(AcceleratorFlags(1 | 4 | 8), 7);
  EXPECT_EQ(AcceleratorFlags(0), 0);
}

// An accelerator record with items {key text, Mod}; its table's tag list.
struct AccelFixture {
  Records records;
  ZoadObject *accel;
  std::vector<TagPair> tags;
  // The accelerator record is detached and its items are only linked children; the tags give no
  // parent and name the accelerator record as TAG_WIDGET_SELF.
  AccelFixture(std::vector<std::pair<const char *, int>> items) {
    accel = records.Add(ClassAccelerator, {});
    for (auto &item : items) {
      ZoadObject *child = records.Add(ClassAcceleratorItem,
                                      {T(TAG_AcceleratorItemKey, item.first), T(TAG_Mod, item.second)}, false);
      child->Parent = accel;
      LinkChild(accel, child, -1);
    }
    tags = {T(TAG_PARENT_OBJECT, 0), T(TAG_WIDGET_SELF, (intptr_t)accel), T(TAG_DONE, 0)};
  }
};

wxKeyEvent KeyDown(int code, bool ctrl, bool alt, bool shift) {
  // The key code is set directly on the event; only the three modifiers are set.
  wxKeyEvent event(wxEVT_KEY_DOWN);
  event.m_keyCode = code;
  event.SetControlDown(ctrl);
  event.SetAltDown(alt);
  event.SetShiftDown(shift);
  return event;
}

TEST(Accelerator, EntriesAndReservedIds) {
  // Mods 1, 0 and 4|8 should give flags 2, 0 and 5.
  AccelFixture f({{"a", 1}, {"A", 0}, {"enter", 4 | 8}});
  std::vector<wxAcceleratorEntry> entries;
  // Returns 1 on success and fills IdCache, allocated with the "idcache" label: one id per item,
  // followed by a 0 at ids[3]; the ids are distinct and negative.
  ASSERT_EQ(BuildAcceleratorEntries(f.accel, entries), 1);
  intptr_t *ids = f.accel->IdCache;
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(fakeloop::Host().AllocLabels.back(), "idcache");
  EXPECT_EQ(ids[3], 0);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
  for (int i = 0; i < 3; i++) EXPECT_LT(ids[i], 0) << "a reserved wx id";

  const int want[3][2] = {{2, 97}, {0, 65}, {5, 370}};
  ASSERT_EQ(entries.size(), 3u);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(entries[i].GetFlags(), want[i][0]) << i;
    EXPECT_EQ(entries[i].GetKeyCode(), want[i][1]) << i;
    EXPECT_EQ(entries[i].GetCommand(), ids[i]) << i;
  }
}

TEST(Accelerator, TableMatchesKeyEventsToTheReservedIds) {
  AccelFixture f({{"a", 1}, {"A", 0}, {"enter", 4 | 8}});
  // Built from the same three items as the previous test, so each entry's command is the matching
  // IdCache id.
  std::unique_ptr<wxAcceleratorTable> table(CreateAcceleratorWidget(f.tags.data()));
  ASSERT_TRUE(table);
  ASSERT_TRUE(table->IsOk());
  intptr_t *ids = f.accel->IdCache;
  // Key events carry upper-case letters; wx matches letters without regard
  // to case.
  EXPECT_EQ(table->GetCommand(KeyDown('A', true, false, false)), ids[0]);
  EXPECT_EQ(table->GetCommand(KeyDown('A', false, false, false)), ids[1]);
  EXPECT_EQ(table->GetCommand(KeyDown(WXK_NUMPAD_ENTER, false, true, true)), ids[2]);
  EXPECT_EQ(table->GetCommand(KeyDown(WXK_NUMPAD_ENTER, false, false, true)), -1);
}

TEST(Accelerator, UnknownKeyFailsTheTableAndKeepsTheIdsSoFar) {
  // F17 is not a known key, so the whole table fails; b, before it, already got its negative id,
  // while F17 and c keep 0.
  AccelFixture f({{"b", 1}, {"F17", 0}, {"c", 0}});
  EXPECT_EQ(CreateAcceleratorWidget(f.tags.data()), nullptr);
  ASSERT_NE(f.accel->IdCache, nullptr);
  EXPECT_LT(f.accel->IdCache[0], 0);
  EXPECT_EQ(f.accel->IdCache[1], 0);
  EXPECT_EQ(f.accel->IdCache[2], 0);

  // An empty key text also fails the table.
  AccelFixture empty({{"", 1}});
  EXPECT_EQ(CreateAcceleratorWidget(empty.tags.data()), nullptr);
}

TEST(Accelerator, NoMemoryForTheIdCacheGivesNull) {
  AccelFixture f({{"a", 1}});
  // 0 makes the next host allocation fail; -1 is restored straight after, so later tests allocate
  // normally.
  fakeloop::Host().FailAllocsAfter = 0;
  wxAcceleratorTable *table = CreateAcceleratorWidget(f.tags.data());
  fakeloop::Host().FailAllocsAfter = -1;
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(f.accel->IdCache, nullptr);
  EXPECT_EQ(FactoryError, HOSTERR_NOMEM) << "realisation reports no memory, not a failed creation";
  // Cleared so the recorded error cannot show up in a later test.
  FactoryError = 0;
}

TEST(Accelerator, KeyPressGivesTheMenuEventWithTheReservedId) {
  AccelFixture f({{"F5", 0}, {"q", 1}});
  wxAcceleratorTable *table = CreateAcceleratorWidget(f.tags.data());
  ASSERT_NE(table, nullptr);
  // Linking the table to the accelerator record, as realisation would, before it is attached to a
  // window.
  SetObjectWidget(f.accel, (wxObject *)table);

  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "accel", wxPoint(50, 50), wxSize(300, 200));
  wxTextCtrl *text = new wxTextCtrl(frame, wxID_ANY);
  // Attaching also records the frame as the OwnerWindow of each item record, as the two checks
  // below expect.
  AttachAccelerators(frame, table);
  EXPECT_EQ(f.accel->FirstChild->OwnerWindow, frame);
  EXPECT_EQ(f.accel->FirstChild->Next->OwnerWindow, frame);

  std::vector<int> got;
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent &e) { got.push_back(e.GetId()); });
  frame->Show();
  frame->Raise();
  text->SetFocus();
  // The simulated key goes to the focused window, so the test waits until the frame is on screen
  // with the entry focused before sending anything.
  ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen() && wxWindow::FindFocus() == text; }))
      << "the frame did not come up with the focus in its entry";

  wxUIActionSimulator sim;
  // The pointer is moved inside the frame, and the test waits until it gets there before sending
  // F5.
  wxPoint inside = frame->GetScreenRect().GetPosition() + wxPoint(20, 20);
  sim.MouseMove(inside);
  WaitFor([&] { return wxGetMousePosition() == inside; });
  sim.Char(WXK_F5);
  WaitFor([&] { return !got.empty(); });
  ASSERT_EQ(got.size(), 1u);
  // F5 is the first item, so the menu event carries IdCache[0].
  EXPECT_EQ(got[0], f.accel->IdCache[0]);

  // Destroy is deferred in wx, so the test waits until the frame has really gone before the next
  // test runs.
  frame->Destroy();
  delete table;
  WaitFor([&] { return !wxTheApp->IsScheduledForDestruction(frame); });
}

// ---------------------------------------------------------------- attaching

TEST(Attach, OnlyPlainFramesTakeAMenuBar) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "frame");
  wxDialog *dialog = new wxDialog(nullptr, wxID_ANY, "dialog");
  wxMiniFrame *mini = new wxMiniFrame(nullptr, wxID_ANY, "mini");
  wxMenuBar *bar = new wxMenuBar;
  bar->Append(new wxMenu, "File");

  // A dialog and a mini frame refuse the bar (0) and leave it unattached; only the plain frame
  // takes it (1).
  EXPECT_EQ(AttachMenuBar(dialog, bar), 0);
  EXPECT_EQ(AttachMenuBar(mini, bar), 0);
  EXPECT_FALSE(bar->IsAttached());
  EXPECT_EQ(AttachMenuBar(frame, bar), 1);
  EXPECT_EQ(frame->GetMenuBar(), bar);

  Records records;
  ZoadObject *frameObj = records.Add(ClassWindow, {});
  ZoadObject *dialogObj = records.Add(ClassDialog, {});
  ZoadObject *noWindow = records.Add(ClassWindow, {});
  SetObjectWidget(frameObj, (wxObject *)frame);
  SetObjectWidget(dialogObj, (wxObject *)dialog);
  // Only a record whose widget is a frame gives that frame; a dialog record, a record with no
  // widget and a null record give null.
  EXPECT_EQ(FrameOfObject(frameObj), frame);
  EXPECT_EQ(FrameOfObject(dialogObj), nullptr);
  EXPECT_EQ(FrameOfObject(noWindow), nullptr);
  EXPECT_EQ(FrameOfObject(nullptr), nullptr);

  // All three windows are destroyed with deferred destruction, and the test waits for all of them
  // to go.
  frame->Destroy();
  dialog->Destroy();
  mini->Destroy();
  WaitFor([&] {
    return !wxTheApp->IsScheduledForDestruction(frame) && !wxTheApp->IsScheduledForDestruction(dialog) &&
           !wxTheApp->IsScheduledForDestruction(mini);
  });
}

}  // namespace
