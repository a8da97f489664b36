// Display menu bars from host menu descriptions: labels and shortcuts, item
// kinds and states, separators, submenus and the command ids written back;
// a chosen item posted as event 14; Set/GetMenuAttributes; removing and
// replacing the bar, also while the host takes a menu event.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <deque>
#include <vector>

#include "displaytest.h"
#include "host_display.h"
#include "velkara/backend.h"
#include "velkara/entry.h"
#include "velkara/plugin.h"
#include "../../display/wxcorvantis.h"

namespace {
using cvhost::PostedEvent;

void *const Handle = (void *)0x7070;

// Nodes of one description; their addresses stay put.
class Description {
 public:
  HostMenuNode *Node(const char *label, const char *shortcut = nullptr, int flags = 0,
                     HostMenuNode *submenu = nullptr) {
    nodes_.push_back(HostMenuNode{nullptr, label, 0, shortcut, flags, submenu, 12345});
    return &nodes_.back();
  }
  HostMenuNode *Separator() { return Node(nullptr); }
  // Links the nodes into one level and returns its first node.
  static HostMenuNode *Level(std::vector<HostMenuNode *> level) {
    for (size_t i = 0; i + 1 < level.size(); i++) level[i]->Next = level[i + 1];
    return level.empty() ? nullptr : level[0];
  }

 private:
  std::deque<HostMenuNode> nodes_;
};

class DisplayMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    StartPluginWithHost(host, &info);
    layer = &host.Displays();
  }
  void TearDown() override {
    layer->onPost = nullptr;
    if (record) CloseDisplay(record);
    PumpEvents();
  }
  DisplayRecord *Open(HostMenuNode *menu) {
    CvTag tags[] = {{1, 7}, {2, 9}, {5, (intptr_t)Handle}, {16, (intptr_t)menu}, {0, 0}};
    record = static_cast<DisplayRecord *>(OpenDisplay("Menus", 10, 10, 80, 60, 0, tags));
    return record;
  }
  wxMenuItem *Item(HostMenuNode *node) { return record->MenuBar->FindItem(node->CommandId); }
  std::vector<PostedEvent> Posted(int kind) {
    std::vector<PostedEvent> out;
    for (const PostedEvent &e : layer->posted)
      if (e.Kind == kind) out.push_back(e);
    return out;
  }
  int Flags(HostMenuNode *node) {
    int flags = -1;
    EXPECT_EQ(GetMenuAttributes(record, node, &flags), 1);
    return flags;
  }

  cvhost::Host host;
  CvPluginInfo info{};
  cvhost::DisplayLayer *layer = nullptr;
  DisplayRecord *record = nullptr;
  Description d;
};

TEST_F(DisplayMenus, LabelsAndShortcuts) {
  struct Case {
    const char *label, *shortcut, *text;
  } cases[] = {{"Open", "O", "Open\tCtrl+O"}, {"Open", "F5", "Open\tF5"}, {"Open", "", "Open"},
               {"Open", nullptr, "Open"},     {"Save", "Ctrl+Shift+S", "Save\tCtrl+Shift+S"}};
  std::vector<HostMenuNode *> items;
  for (const Case &c : cases) items.push_back(d.Node(c.label, c.shortcut));
  HostMenuNode *file = d.Node("File", nullptr, 0, Description::Level(items));
  ASSERT_NE(Open(file), nullptr);
  ASSERT_NE(record->MenuBar, nullptr);
  EXPECT_EQ(record->DisplayFrame->GetMenuBar(), record->MenuBar);
  EXPECT_EQ(record->MenuDescription, file);
  EXPECT_EQ(record->MenuBar->GetMenuLabelText(0), "File");
  for (size_t i = 0; i < items.size(); i++) {
    wxMenuItem *item = Item(items[i]);
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(item->GetItemLabel(), cases[i].text) << i;
  }
}

TEST_F(DisplayMenus, KindsStatesSeparatorsAndSubmenus) {
  struct Case {
    int flags;
    wxItemKind kind;
    bool checked, enabled;
    int reported;
  } cases[] = {{0, wxITEM_NORMAL, false, true, 0},  {1, wxITEM_CHECK, false, true, 0},
               {3, wxITEM_CHECK, true, true, 2},    {9, wxITEM_RADIO, true, true, 2},
               {12, wxITEM_RADIO, true, false, 6},  {2, wxITEM_NORMAL, false, true, 0},
               {5, wxITEM_CHECK, false, false, 4},  {7, wxITEM_CHECK, true, false, 6}};
  // Each case in a menu of its own, so that radio items do not share a group
  // (the only radio item of a group is the checked one).
  std::vector<HostMenuNode *> menus, items;
  for (const Case &c : cases) {
    items.push_back(d.Node("Item", nullptr, c.flags));
    menus.push_back(d.Node("Menu", nullptr, 0, items.back()));
  }
  HostMenuNode *sep = d.Separator();
  HostMenuNode *inner = d.Node("Inner");
  HostMenuNode *sub = d.Node("Sub", nullptr, 0, inner);
  HostMenuNode *after = d.Node("After");
  menus.push_back(d.Node("Last", nullptr, 0, Description::Level({d.Node("Before"), sep, sub, after})));
  ASSERT_NE(Open(Description::Level(menus)), nullptr);

  for (size_t i = 0; i < sizeof cases / sizeof *cases; i++) {
    wxMenuItem *item = Item(items[i]);
    ASSERT_NE(item, nullptr) << cases[i].flags;
    EXPECT_EQ(item->GetKind(), cases[i].kind) << cases[i].flags;
    EXPECT_EQ(item->IsCheckable() && item->IsChecked(), cases[i].checked) << cases[i].flags;
    EXPECT_EQ(item->IsEnabled(), cases[i].enabled) << cases[i].flags;
    EXPECT_EQ(Flags(items[i]), cases[i].reported) << cases[i].flags;
  }
  // The last menu: Before, a separator, a submenu holding Inner, After.
  wxMenu *last = record->MenuBar->GetMenu(menus.size() - 1);
  ASSERT_EQ(last->GetMenuItemCount(), 4u);
  EXPECT_EQ(sep->CommandId, wxID_SEPARATOR);
  EXPECT_TRUE(last->FindItemByPosition(1)->IsSeparator());
  wxMenuItem *subItem = last->FindItemByPosition(2);
  EXPECT_TRUE(subItem->IsSubMenu());
  EXPECT_EQ(subItem->GetItemLabel(), "Sub");
  EXPECT_EQ(sub->CommandId, 12345) << "a menu node gets no id";
  ASSERT_NE(Item(inner), nullptr);
  EXPECT_EQ(Item(inner)->GetMenu(), subItem->GetSubMenu());
  EXPECT_EQ(last->FindItemByPosition(3)->GetId(), after->CommandId);

  // Ids lead back to their nodes; menu nodes and strangers have none.
  EXPECT_EQ(FindHostMenuItem(record->MenuDescription, inner->CommandId), inner);
  EXPECT_EQ(FindHostMenuItem(record->MenuDescription, after->CommandId), after);
  EXPECT_EQ(GetHostMenuItemId(record->MenuDescription, after), after->CommandId);
  EXPECT_EQ(GetHostMenuItemId(record->MenuDescription, sub), -1);
  HostMenuNode stranger = {};
  EXPECT_EQ(GetHostMenuItemId(record->MenuDescription, &stranger), -1);
}

TEST_F(DisplayMenus, ChoosingAnItemPostsEvent14WithTheNodeAndItsState) {
  HostMenuNode *plain = d.Node("Plain");
  HostMenuNode *check = d.Node("Check", nullptr, 1);
  HostMenuNode *radioA = d.Node("A", nullptr, 8);
  HostMenuNode *radioB = d.Node("B", nullptr, 8);
  HostMenuNode *deep = d.Node("Deep");
  HostMenuNode *sub = d.Node("Sub", nullptr, 0, deep);
  ASSERT_NE(Open(d.Node("Menu", nullptr, 0, Description::Level({plain, check, radioA, radioB, sub}))),
            nullptr);
  wxFrame *frame = record->DisplayFrame;
  struct Case {
    HostMenuNode *node;
    int flags;
  } cases[] = {{plain, 0}, {check, 2}, {check, 0}, {radioB, 2}, {deep, 0}};
  for (const Case &c : cases) {
    layer->ClearRecords();
    ASSERT_TRUE(frame->ProcessCommand(c.node->CommandId)) << c.node->Label;
    std::vector<PostedEvent> menu = Posted(CV_EVENT_MENU);
    ASSERT_EQ(menu.size(), 1u) << c.node->Label;
    EXPECT_EQ(menu[0].Receiver, Handle);
    EXPECT_EQ(menu[0].Display, record);
    EXPECT_EQ(menu[0].Word[0], (intptr_t)c.node) << c.node->Label;
    EXPECT_EQ(menu[0].Word[1], c.flags) << c.node->Label;
  }
}

TEST_F(DisplayMenus, SetAndGetAttributes) {
  HostMenuNode *check = d.Node("Check", nullptr, 1);
  HostMenuNode *plain = d.Node("Plain");
  HostMenuNode *sep = d.Separator();
  ASSERT_NE(Open(d.Node("Menu", nullptr, 0, Description::Level({check, plain, sep}))), nullptr);
  struct Case {
    HostMenuNode *node;
    uint32_t set, clear;
    int flags;
  } cases[] = {
      {check, 2, 0, 2}, {check, 2, 2, 0}, {check, 4, 0, 4}, {check, 2, 0, 6},
      {check, 0, 4, 2}, {check, 0, 2, 0}, {plain, 2, 0, 0}, {plain, 4, 0, 4},
      {plain, 0, 4, 0}, {sep, 6, 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(SetMenuAttributes(record, c.node, c.set, c.clear), 1);
    EXPECT_EQ(Flags(c.node), c.flags) << c.node->Label << " " << c.set << "/" << c.clear;
  }
  HostMenuNode stranger = {};
  EXPECT_EQ(SetMenuAttributes(record, &stranger, 6, 0), 1);
  EXPECT_EQ(Flags(&stranger), 0);
  EXPECT_EQ(SetMenuAttributes(record, nullptr, 6, 0), 1);
  EXPECT_EQ(GetMenuAttributes(record, check, nullptr), 1);
}

TEST_F(DisplayMenus, RemovingAndReplacingTheBar) {
  HostMenuNode *check = d.Node("Check", nullptr, 3);
  ASSERT_NE(Open(d.Node("Menu", nullptr, 0, check)), nullptr);
  wxFrame *frame = record->DisplayFrame;
  wxWindow *panel = FindDisplayPanel(frame);
  ASSERT_NE(panel, nullptr);

  EXPECT_EQ(SetMenuBar(record, nullptr), 1);
  EXPECT_EQ(frame->GetMenuBar(), nullptr);
  EXPECT_EQ(record->MenuBar, nullptr);
  EXPECT_EQ(record->MenuDescription, nullptr);
  EXPECT_EQ(frame->GetClientSize(), panel->GetBestSize());
  // Without a bar the node has no state and nothing changes.
  EXPECT_EQ(SetMenuAttributes(record, check, 2, 0), 1);
  EXPECT_EQ(Flags(check), 0);

  HostMenuNode *second = d.Node("Second", "x");
  EXPECT_EQ(SetMenuBar(record, d.Node("Other", nullptr, 0, second)), 1);
  ASSERT_NE(record->MenuBar, nullptr);
  EXPECT_EQ(frame->GetMenuBar(), record->MenuBar);
  EXPECT_EQ(frame->GetClientSize(), panel->GetBestSize());
  EXPECT_EQ(Item(second)->GetItemLabel(), "Second\tCtrl+x");

  // The host replaces the bar while it takes a menu event of the old one.
  HostMenuNode *third = d.Node("Third");
  HostMenuNode *thirdMenu = d.Node("Third menu", nullptr, 0, third);
  layer->onPost = [&](const PostedEvent &e) {
    if (e.Kind == CV_EVENT_MENU) SetMenuBar(record, thirdMenu);
  };
  ASSERT_TRUE(frame->ProcessCommand(second->CommandId));
  layer->onPost = nullptr;
  WaitFor([&] { return record->MenuDescription == thirdMenu; });
  ASSERT_NE(record->MenuBar, nullptr);
  EXPECT_EQ(record->MenuDescription, thirdMenu);
  ASSERT_NE(Item(third), nullptr);
  layer->ClearRecords();
  ASSERT_TRUE(frame->ProcessCommand(third->CommandId));
  ASSERT_EQ(Posted(CV_EVENT_MENU).size(), 1u);
  EXPECT_EQ(Posted(CV_EVENT_MENU)[0].Word[0], (intptr_t)third);
}

// Taking the bar away gives the frame back the display's own size on the
// screen, not only in wx's count: the frame is as tall as the panel again,
// once GTK has taken the bar out, however late that is.
TEST_F(DisplayMenus, RemovingTheBarGivesBackItsRoom) {
  ASSERT_NE(Open(d.Node("Menu", nullptr, 0, d.Node("Item"))), nullptr);
  wxFrame *frame = record->DisplayFrame;
  wxWindow *panel = FindDisplayPanel(frame);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(WaitFor([&] { return OnScreenAndLaidOut(panel) && frame->GetSize().y > panel->GetSize().y; }))
      << "the frame with its bar is taller than the display";
  const wxSize display = panel->GetBestSize();

  EXPECT_EQ(SetMenuBar(record, nullptr), 1);
  auto back = [&] {
    return frame->GetClientSize() == display && frame->GetSize() == display && panel->GetSize() == display &&
           OnScreenAndLaidOut(panel);
  };
  EXPECT_TRUE(WaitFor(back)) << "frame " << frame->GetSize().x << "x" << frame->GetSize().y << ", client "
                             << frame->GetClientSize().x << "x" << frame->GetClientSize().y << ", display "
                             << display.x << "x" << display.y;
}

TEST_F(DisplayMenus, ItemsOutsideAnyMenuAreLeftOut) {
  HostMenuNode *loose = d.Node("Loose");
  HostMenuNode *looseSep = d.Separator();
  HostMenuNode *inside = d.Node("Inside");
  ASSERT_NE(Open(Description::Level({loose, looseSep, d.Node("Menu", nullptr, 0, inside)})), nullptr);
  EXPECT_EQ(record->MenuBar->GetMenuCount(), 1u);
  EXPECT_EQ(loose->CommandId, 12345);
  EXPECT_EQ(looseSep->CommandId, 12345);
  EXPECT_NE(Item(inside), nullptr);
}

// A label or title that is empty, or that the host's string mode cannot
// read, would give a menu or item without text, which wxWidgets refuses
// (it asserts): such an entry shows a blank and is there as any other.
TEST_F(DisplayMenus, EntriesWithoutATextShowABlank) {
  HostMenuNode *empty = d.Node("");
  HostMenuNode *latin1 = d.Node("caf\xe9", "K", CV_MENU_CHECK | CV_MENU_CHECKED);
  HostMenuNode *inner = d.Node("Inner");
  HostMenuNode *untitledSub = d.Node("", nullptr, 0, inner);
  HostMenuNode *inUntitled = d.Node("In an untitled menu");
  HostMenuNode *inBadTitle = d.Node("In a menu whose title is no UTF-8");
  HostMenuNode *file = d.Node("File", nullptr, 0, Description::Level({empty, latin1, untitledSub}));
  ASSERT_NE(Open(Description::Level({d.Node("", nullptr, 0, inUntitled), file,
                                     d.Node("\xff\xfe", nullptr, 0, inBadTitle)})),
            nullptr);
  ASSERT_NE(record->MenuBar, nullptr);
  ASSERT_EQ(record->MenuBar->GetMenuCount(), 3u);
  EXPECT_EQ(record->MenuBar->GetMenuLabel(0), " ");
  EXPECT_EQ(record->MenuBar->GetMenuLabel(1), "File");
  EXPECT_EQ(record->MenuBar->GetMenuLabel(2), " ");
  ASSERT_NE(Item(empty), nullptr);
  EXPECT_EQ(Item(empty)->GetItemLabel(), " ");
  ASSERT_NE(Item(latin1), nullptr);
  EXPECT_EQ(Item(latin1)->GetItemLabel(), " \tCtrl+K");
  EXPECT_EQ(Flags(latin1), CV_MENU_CHECKED);
  wxMenuItem *sub = record->MenuBar->GetMenu(1)->FindItemByPosition(2);
  ASSERT_TRUE(sub->IsSubMenu());
  EXPECT_EQ(sub->GetItemLabel(), " ");
  EXPECT_EQ(Item(inner)->GetMenu(), sub->GetSubMenu());
  EXPECT_EQ(Item(inUntitled)->GetMenu(), record->MenuBar->GetMenu(0));
  EXPECT_EQ(Item(inBadTitle)->GetMenu(), record->MenuBar->GetMenu(2));
  EXPECT_EQ(FindHostMenuItem(record->MenuDescription, empty->CommandId), empty);

  // In ISO-8859-1 mode the same bytes are a label.
  CloseDisplay(record);
  record = nullptr;
  PumpEvents();
  HostStringMode = 0;
  latin1->Next = nullptr;
  ASSERT_NE(Open(d.Node("Menu", nullptr, 0, latin1)), nullptr);
  HostStringMode = 1;
  ASSERT_NE(Item(latin1), nullptr);
  EXPECT_EQ(Item(latin1)->GetItemLabel(), wxString::FromUTF8("caf\xc3\xa9\tCtrl+K"));
}

TEST_F(DisplayMenus, LoopingDescriptionsEndTheirWalks) {
  // A level whose two submenus both name the level itself (each level down
  // doubles the paths): building, choosing and looking items up end, and
  // the item is found.
  HostMenuNode *first = d.Node("One");
  HostMenuNode *second = d.Node("Two");
  HostMenuNode *item = d.Node("Item");
  Description::Level({first, second, item});
  first->Submenu = first;
  second->Submenu = first;
  ASSERT_NE(Open(d.Node("Fan", nullptr, 0, first)), nullptr);
  ASSERT_NE(record->MenuBar, nullptr);
  EXPECT_EQ(record->MenuBar->GetMenuCount(), 1u);
  EXPECT_NE(item->CommandId, 12345);
  EXPECT_EQ(GetHostMenuItemId(record->MenuDescription, item), item->CommandId);
  EXPECT_EQ(FindHostMenuItem(record->MenuDescription, -12345), nullptr);
  int flags = -1;
  EXPECT_EQ(GetMenuAttributes(record, item, &flags), 1);
  CloseDisplay(record);
  record = nullptr;
  PumpEvents();

  // A Next chain that comes back to its start: the menu holds the items up
  // to the walk's limit, and a node outside the description is not found.
  HostMenuNode *a = d.Node("A");
  HostMenuNode *b = d.Node("B");
  a->Next = b;
  b->Next = a;
  ASSERT_NE(Open(d.Node("Ring", nullptr, 0, a)), nullptr);
  ASSERT_NE(record->MenuBar, nullptr);
  EXPECT_EQ(record->MenuBar->GetMenuCount(), 1u);
  EXPECT_NE(Item(a), nullptr);
  EXPECT_EQ(GetHostMenuItemId(record->MenuDescription, item), -1);
}

}  // namespace
