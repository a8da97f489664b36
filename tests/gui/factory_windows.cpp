// The widget factory's dispatch, windows and containers: window styles and
// kinds, root panels, menu bars and accelerators, shared find data,
// Scrollgroup spacers, splitters, scroll bars, canvases, spacers, lines and
// the finishing steps every window gets.
#include <wx/accel.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/fdrepdlg.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/minifram.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "factorytest.h"
#include "../../backend/wxbackend.h"
#include "../../backend/wxfactory.h"
#include "../../backend/wxlayout.h"
#include "../../backend/wxmenus.h"
#include "../../backend/wxmyscroll.h"
#include "../../display/wxcorvantis.h"
#include "../../backend/wxsizer.h"
#include "../../backend/subsystems.h"

using namespace factorytest;

namespace {

::testing::Environment *const Env = ::testing::AddGlobalTestEnvironment(new Environment);

// Each test gets a fresh Scene. TearDown puts ScaleFactor back to 1.0 because several tests raise
// it, and an assertion that fails before a test's own reset would otherwise leave every later test
// scaled.
class Factory : public ::testing::Test {
 protected:
  void TearDown() override { ScaleFactor = 1.0; }
  Scene scene;
};

// Counts the windows in wx's global top-level list, so a test can check that a failed or refused
// creation left no window behind.
size_t TopLevelCount() { return wxTopLevelWindows.GetCount(); }

// ---------------------------------------------------------------- windows

struct StyleCase {
  // Label shown by SCOPED_TRACE when this case fails.
  const char *Name;
  // Name handed to the factory's dispatch; it also decides whether the record is made as a dialog
  // or as a window.
  const char *ClassName;
  // Tags stored on the record before the window is made from it.
  std::vector<TagPair> Tags;
  bool WithParent;         // a Parent window named "main" exists
  const char *WxClass;     // the wx class made
  long Style;              // the style word the window gets
};

// Each case runs in its own Scene, so a frame named main from an earlier case can never be found
// as a parent. The style word is compared whole, so a bit gained or lost anywhere fails the case.
TEST_F(Factory, WindowKindsGetTheirStyleWords) {
  const StyleCase cases[] = {
      {"window", "Window.mui", {}, false, "wxFrame", 0x20401e40},
      {"dialog", "_Dialog.mui", {}, false, "wxDialog", 0x20001800},
      {"resizable dialog", "_Dialog.mui", {{TAG_SizeGadget, 1}}, false, "wxDialog", 0x20001840},
      {"tool window", "Window.mui", {{TAG_Toolwindow, 1}}, false, "wxMiniFrame", 0x20001840},
      {"tool window with boxes", "Window.mui",
       {{TAG_Toolwindow, 1}, {TAG_MinimizeGadget, 1}, {TAG_MaximizeGadget, 1}}, false,
       "wxMiniFrame", 0x20001e40},
      {"no gadgets", "Window.mui",
       {{TAG_DragBar, 0}, {TAG_CloseGadget, 0}, {TAG_SizeGadget, 0}, {TAG_MinimizeGadget, 0},
        {TAG_MaximizeGadget, 0}},
       false, "wxFrame", 0x400000},
      {"stay on top", "Window.mui", {{TAG_StayOnTop, 1}}, false, "wxFrame", 0x20409e40},
      {"hidden from taskbar", "Window.mui", {{TAG_HideFromTaskbar, 1}}, false, "wxFrame",
       0x20401e42},
      {"with parent", "Window.mui", {{TAG_Parent, (intptr_t) "main"}}, true, "wxFrame",
       0x20401e48},
      {"with parent on top", "Window.mui", {{TAG_Parent, (intptr_t) "main"}, {TAG_StayOnTop, 1}},
       true, "wxFrame", 0x20409e40},
      {"dialog with parent", "_Dialog.mui", {{TAG_Parent, (intptr_t) "main"}}, true, "wxDialog",
       0x20001800},
  };
  for (const StyleCase &c : cases) {
    SCOPED_TRACE(c.Name);
    Scene s;
    // The parent frame is made only when the case names one; its id main is what the TAG_Parent
    // string looks up.
    ZoadObject *main = c.WithParent ? s.Frame({}, "main") : nullptr;
    // Only _Dialog.mui gets a dialog record; every other name in the table gets a window record.
    int cls = strcmp(c.ClassName, "_Dialog.mui") == 0 ? ClassDialog : ClassWindow;
    ZoadObject *w = s.Record(cls, c.Tags);
    wxObject *o = s.Window(c.ClassName, w);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(ClassOf(o), c.WxClass);
    wxTopLevelWindow *top = KindCast<wxTopLevelWindow>(o);
    ASSERT_NE(top, nullptr);
    long style = top->GetWindowStyleFlag();
    // wxDialog adds tab traversal of its own.
    if (KindCast<wxDialog>(o)) style &= ~(long)wxTAB_TRAVERSAL;
    // On failure the actual style word is printed in hex, so it can be compared bit for bit with
    // the table.
    EXPECT_EQ(style, c.Style) << std::hex << style;
    // With a parent, the top-level window hangs under main's backend window; without one it has no
    // parent at all.
    EXPECT_EQ(top->GetParent(), main ? (wxWindow *)main->BackendObject : nullptr);
  }
}

TEST_F(Factory, WindowGetsRootPanelAndParentStack) {
  // Counts the live host blocks labelled panelcache before the frame exists, so the check at the
  // end proves that making one window adds exactly one such block.
  long before = LiveBlocks("panelcache");
  // The title is given as UTF-8 bytes, and the frame must show them decoded as UTF-8 rather than
  // byte by byte.
  ZoadObject *w = scene.Frame({{TAG_Window_Title, (intptr_t) "Caf\xc3\xa9"}});
  wxFrame *frame = KindCast<wxFrame>((wxObject *)w->BackendObject);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8("Caf\xc3\xa9"));
  // ContainerWindow is the root panel that later children are made in; FindRootPanel must reach
  // the same panel starting from the frame.
  wxWindow *panel = (wxWindow *)w->ContainerWindow;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetId(), 6000);
  EXPECT_EQ(panel->GetParent(), frame);
  EXPECT_TRUE(KindCast<wxPanel>(panel));
  // Only the bits in the mask are checked; the panel may carry other style bits as well.
  EXPECT_EQ(panel->GetWindowStyleFlag() & 0x280000, 0x280000);
  EXPECT_EQ(FindRootPanel(frame), panel);
  // The parent stack exists from the start, but nothing has been pushed onto it yet, so the depth
  // is 0.
  ASSERT_NE(w->ParentStack, nullptr);
  EXPECT_EQ(w->ParentDepth, 0);
  EXPECT_EQ(LiveBlocks("panelcache"), before + 1);
}

// Arms the host to fail an allocation while the window is made. The factory must return null,
// report HOSTERR_NOMEM and undo everything it had already done: no extra top-level window, the
// same count of live allocations and no container left on the record.
TEST_F(Factory, WindowOutOfMemoryLeavesNothing) {
  ZoadObject *w = scene.Record(ClassWindow, {});
  size_t windows = TopLevelCount();
  long live = TheHost().Allocations().live;
  TheHost().FailAllocation(1, false);
  EXPECT_EQ(scene.Window("Window.mui", w), nullptr);
  // Disarmed before the checks, so the retry below can allocate normally.
  TheHost().FailAllocation(0, false);
  EXPECT_EQ(FactoryError, HOSTERR_NOMEM);
  EXPECT_EQ(TopLevelCount(), windows);
  EXPECT_EQ(TheHost().Allocations().live, live);
  EXPECT_EQ(w->ContainerWindow, nullptr);
  // The next creation succeeds and clears the error.
  EXPECT_NE(scene.Window("Window.mui", w), nullptr);
  EXPECT_EQ(FactoryError, 0);
}

// Only a plain Window.mui frame takes the menu bar; a tool window and a dialog leave it
// unattached. KindCast<wxFrame> yields null for the dialog, so the expected bar is null for it
// either way.
TEST_F(Factory, MenuBarOnlyOnPlainFrames) {
  struct Case {
    const char *Name;
    const char *ClassName;
    std::vector<TagPair> Tags;
    bool Gets;
  };
  const Case cases[] = {
      {"window", "Window.mui", {}, true},
      {"tool window", "Window.mui", {{TAG_Toolwindow, 1}}, false},
      {"dialog", "_Dialog.mui", {}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    Scene s;
    wxMenuBar *bar = new wxMenuBar;
    bar->Append(new wxMenu, "File");
    std::vector<TagPair> tags = c.Tags;
    tags.push_back({TAG_MenuStrip, (intptr_t)bar});
    // strcmp is nonzero for every name except Window.mui, so all other names get a dialog record.
    ZoadObject *w = s.Record(strcmp(c.ClassName, "Window.mui") ? ClassDialog : ClassWindow, tags);
    wxObject *o = s.Window(c.ClassName, w);
    ASSERT_NE(o, nullptr);
    wxFrame *frame = KindCast<wxFrame>(o);
    EXPECT_EQ(frame ? frame->GetMenuBar() : nullptr, c.Gets ? bar : nullptr);
    // A bar that no window took still belongs to the test and is deleted here; a bar that was
    // taken is left to its frame.
    if (!c.Gets) delete bar;
  }
}

// A button record gets the id notawindow and is linked so that lookups by id find it. A window
// whose TAG_Parent names that id must get no parent and no float-on-parent style, because the
// named object is not a window.
TEST_F(Factory, ParentThatIsNoWindowIsIgnored) {
  ZoadObject *main = scene.Frame();
  ZoadObject *b = scene.Record(ClassButton, {{TAG_Button_Text, (intptr_t) "b"}}, nullptr);
  SetObjectId(b, HostStrDup("notawindow", "zoid"));
  LinkWindow(b);  // findable by id
  ASSERT_NE(scene.Widget("_Button.mui", main, b), nullptr);
  ZoadObject *w = scene.Record(ClassWindow, {{TAG_Parent, (intptr_t) "notawindow"}});
  wxTopLevelWindow *top = KindCast<wxTopLevelWindow>(scene.Window("Window.mui", w));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetParent(), nullptr);
  EXPECT_EQ(top->GetWindowStyleFlag() & wxFRAME_FLOAT_ON_PARENT, 0);
  // Unlinked so that the id no longer resolves in later tests.
  UnlinkObject(b);
}

// The accelerator record's widget is the table, its two items are children of that record, and the
// frame is made with the same table in TAG_ACCEL_OBJECT. The test expects each item's OwnerWindow
// to become the frame and the frame to carry a valid table.
TEST_F(Factory, AcceleratorItemsGetTheirOwnerWindow) {
  wxAcceleratorEntry entries[2] = {{wxACCEL_CTRL, 'A', 7001}, {wxACCEL_NORMAL, WXK_F2, 7002}};
  wxAcceleratorTable *table = new wxAcceleratorTable(2, entries);
  ZoadObject *accel = scene.Record(ClassAccelerator, {});
  SetObjectWidget(accel, table);
  ZoadObject *i1 = scene.Record(ClassAcceleratorItem, {}, accel);
  ZoadObject *i2 = scene.Record(ClassAcceleratorItem, {}, accel);
  ZoadObject *w = scene.Frame({{TAG_ACCEL_OBJECT, (intptr_t)table}});
  wxWindow *frame = (wxWindow *)w->BackendObject;
  EXPECT_EQ(i1->OwnerWindow, frame);
  EXPECT_EQ(i2->OwnerWindow, frame);
  EXPECT_TRUE(frame->GetAcceleratorTable()->IsOk());
  // The table was made by the test and is deleted by it.
  delete table;
}

// ---------------------------------------------------------------- find dialog

TEST_F(Factory, FindDialogsShareFlagsAndStrings) {
  // Sets Down and MatchCase, gives both strings and turns on replace mode, so this record yields a
  // find-and-replace dialog.
  ZoadObject *f1 = scene.Record(ClassFinddialog,
                                {{TAG_Down, 1},
                                 {TAG_MatchCase, 1},
                                 {TAG_FindString, (intptr_t) "needle"},
                                 {TAG_ReplaceString, (intptr_t) "thread"},
                                 {TAG_ReplaceMode, 1}});
  wxFindReplaceDialog *d1 = KindCast<wxFindReplaceDialog>(scene.Window("_Finddialog.mui", f1));
  ASSERT_NE(d1, nullptr);
  // FindReplaceData is one shared object: every find dialog is handed its address, as the second
  // dialog confirms below.
  EXPECT_EQ(d1->GetData(), &FindReplaceData);
  // TAG_Down maps to wxFR_DOWN and TAG_MatchCase maps to wxFR_MATCHCASE; TAG_ReplaceMode adds no
  // flag of its own.
  EXPECT_EQ(FindReplaceData.GetFlags(), wxFR_DOWN | wxFR_MATCHCASE);
  EXPECT_EQ(FindReplaceData.GetFindString(), "needle");
  EXPECT_EQ(FindReplaceData.GetReplaceString(), "thread");

  // The second dialog's flags replace the first one's; its absent strings
  // keep the first one's.
  ZoadObject *f2 = scene.Record(ClassFinddialog, {{TAG_WholeWord, 1}});
  wxFindReplaceDialog *d2 = KindCast<wxFindReplaceDialog>(scene.Window("_Finddialog.mui", f2));
  ASSERT_NE(d2, nullptr);
  EXPECT_EQ(d2->GetData(), d1->GetData());
  EXPECT_EQ(FindReplaceData.GetFlags(), wxFR_WHOLEWORD);
  EXPECT_EQ(FindReplaceData.GetFindString(), "needle");
  EXPECT_EQ(FindReplaceData.GetReplaceString(), "thread");

  // The replace dialog has a replace field; the find dialog has not.
  auto fields = [](wxWindow *w) {
    // Counts only the dialog's direct children that are text controls.
    int n = 0;
    for (wxWindow *c : w->GetChildren()) n += KindCast<wxTextCtrl>(c) != nullptr;
    return n;
  };
  EXPECT_EQ(fields(d1), 2);
  EXPECT_EQ(fields(d2), 1);
  // Creating the dialog does not show it.
  EXPECT_FALSE(d2->IsShown());
}

// ---------------------------------------------------------------- containers

TEST_F(Factory, ScrollgroupGetsSpacersOnlyWhenContentsDoNotFill) {
  // GrowH and GrowV are set on the inner group. Items is how many entries the contents sizer must
  // hold afterwards: 1 when the group grows both ways, and 3 when a spacer is added before and
  // after the contents.
  struct Case {
    int GrowH, GrowV;
    size_t Items;
  };
  // Only the case that grows both ways fills the scrolled area, so only it gets no spacers;
  // growing in one direction alone is not enough.
  const Case cases[] = {{1, 1, 1}, {1, 0, 3}, {0, 1, 3}, {0, 0, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "grow " << c.GrowH << "," << c.GrowV);
    Scene s;
    ZoadObject *w = s.Frame();
    ZoadObject *sg = s.Record(ClassScrollgroup, {}, w);
    ZoadObject *inner = s.Record(ClassVirtgroup, {}, sg);
    // Opens the scrolled window that the Scrollgroup builds into. The button below is made inside
    // it, so the contents sizer manages a real child window.
    wxWindow *container = (wxWindow *)BeginGroupContainer(nullptr, w, 0, sg);
    ASSERT_TRUE(KindCast<wxScrolledWindow>(container));
    wxSizer *contents = new wxMyBoxSizer(wxVERTICAL);
    contents->Add(new wxButton(container, wxID_ANY, "x"));
    SetObjectWidget(inner, contents);
    inner->GrowH = c.GrowH;
    inner->GrowV = c.GrowV;
    // The contents sizer is handed over by tag; the factory returns the scrolled window itself and
    // installs the sizer on it.
    wxObject *o = s.Widget("Scrollgroup.mui", w, sg, {{TAG_ScrollgroupContents, (intptr_t)contents}});
    ASSERT_EQ(o, container);
    EXPECT_EQ(container->GetSizer(), contents);
    ASSERT_EQ(contents->GetItemCount(), c.Items);
    if (c.Items == 3) {
      // The spacers sit at index 0 and index 2, around the contents at index 1. Each has
      // proportion 100, so they share any spare room equally.
      for (size_t i : {size_t(0), size_t(2)}) {
        wxSizerItem *spacer = contents->GetItem(i);
        EXPECT_TRUE(spacer->IsSpacer());
        EXPECT_EQ(spacer->GetProportion(), 100);
        EXPECT_EQ(spacer->GetFlag(), 0);
        EXPECT_EQ(spacer->GetMinSize(), wxSize(0, 0));  // no room of its own
      }
      EXPECT_TRUE(contents->GetItem(1)->IsWindow());
    }
    int rx = 0, ry = 0;
    KindCast<wxScrolledWindow>(container)->GetScrollPixelsPerUnit(&rx, &ry);
    // The scrolled window scrolls 10 pixels per unit in both directions.
    EXPECT_EQ(rx, 10);
    EXPECT_EQ(ry, 10);
    // Closing the group sets the window's container back to its root panel.
    EndGroup(w, 0, sg);
    EXPECT_EQ(w->ContainerWindow, FindRootPanel((wxWindow *)w->BackendObject));
  }
}

// The factory must refuse and leave the sizer untouched, adding no spacers. The sizer lives on the
// stack because nothing ever takes ownership of it.
TEST_F(Factory, ScrollgroupWithoutItsContainerFails) {
  ZoadObject *w = scene.Frame();
  ZoadObject *sg = scene.Record(ClassScrollgroup, {});
  wxMyBoxSizer contents(wxVERTICAL);
  // The owner's container is the root panel, not a scrolled window.
  EXPECT_EQ(scene.Widget("Scrollgroup.mui", w, sg, {{TAG_ScrollgroupContents, (intptr_t)&contents}}),
            nullptr);
  EXPECT_EQ(contents.GetItemCount(), 0u);
}

// Horiz 1 gives panes side by side (wxSPLIT_VERTICAL) and Horiz 0 gives stacked panes. The minimum
// pane size is scaled: the default 50 becomes 75 at scale 1.5, and a MinPaneSize of 20 becomes 40
// at scale 2.
TEST_F(Factory, SplittersSplitTheirTwoPanes) {
  struct Case {
    const char *Name;
    int Horiz;
    std::vector<TagPair> Tags;
    double Scale;
    wxSplitMode Mode;
    int MinPane;
  };
  const Case cases[] = {
      {"HSplitter default", 1, {}, 1.5, wxSPLIT_VERTICAL, 75},
      {"VSplitter default", 0, {}, 1.0, wxSPLIT_HORIZONTAL, 50},
      {"HSplitter MinPaneSize 20", 1, {{TAG_MinPaneSize, 20}}, 2.0, wxSPLIT_VERTICAL, 40},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    Scene s;
    // The scale is set before the frame and the splitter exist, and it is reset right after the
    // factory call. Only creation sees it, and the assertions run at 1.0 even if one of them
    // fails.
    ScaleFactor = c.Scale;
    ZoadObject *w = s.Frame();
    ZoadObject *sp = s.Record(c.Horiz ? ClassHSplitter : ClassVSplitter, c.Tags);
    // BeginSplitter makes the splitter and pushes it as the parent, so both panes are created
    // inside it; PopParent closes it before the splitter is finished.
    wxSplitterWindow *splitter = KindCast<wxSplitterWindow>((wxObject *)BeginSplitter(w, sp));
    ASSERT_NE(splitter, nullptr);
    ZoadObject *a = s.Record(ClassVGroup, {}, sp);
    ZoadObject *b = s.Record(ClassVGroup, {}, sp);
    SetObjectWidget(a, new wxPanel(splitter));
    SetObjectWidget(b, new wxPanel(splitter));
    PopParent(w);
    // TAG_SELF_OBJECT names the splitter record whose two children become the panes, in order.
    // TAG_PRE_PARENT hands back the splitter made earlier.
    wxObject *o = s.Widget("_Splitter.mui", w, sp,
                           {{TAG_SELF_OBJECT, (intptr_t)sp},
                            {TAG_Virtgroup_Horiz, c.Horiz},
                            {TAG_PRE_PARENT, (intptr_t)splitter}});
    ScaleFactor = 1.0;
    ASSERT_EQ(o, splitter);
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSplitMode(), c.Mode);
    EXPECT_EQ(splitter->GetWindow1(), a->BackendObject);
    EXPECT_EQ(splitter->GetWindow2(), b->BackendObject);
    EXPECT_EQ(splitter->GetMinimumPaneSize(), c.MinPane);
    // A gravity of 0.5 splits any change in size evenly between the two panes.
    EXPECT_DOUBLE_EQ(splitter->GetSashGravity(), 0.5);
  }
}

// Both panes must be children of the splitter. Here the second pane is a child of the frame, so
// the factory returns null and leaves the splitter unsplit.
TEST_F(Factory, SplitterWithAForeignPaneFails) {
  ZoadObject *w = scene.Frame();
  ZoadObject *sp = scene.Record(ClassHSplitter, {});
  wxSplitterWindow *splitter = KindCast<wxSplitterWindow>((wxObject *)BeginSplitter(w, sp));
  ZoadObject *a = scene.Record(ClassVGroup, {}, sp);
  ZoadObject *b = scene.Record(ClassVGroup, {}, sp);
  SetObjectWidget(a, new wxPanel(splitter));
  SetObjectWidget(b, new wxPanel((wxWindow *)w->BackendObject));  // not a pane of the splitter
  PopParent(w);
  EXPECT_EQ(scene.Widget("_Splitter.mui", w, sp,
                         {{TAG_SELF_OBJECT, (intptr_t)sp}, {TAG_PRE_PARENT, (intptr_t)splitter}}),
            nullptr);
  EXPECT_FALSE(splitter->IsSplit());
}

// Group.mui and Virtgroup.mui both yield a sizer that holds the windows passed as TAG_GroupChild,
// one tag per child.
TEST_F(Factory, GroupsGetTheirSizers) {
  ZoadObject *w = scene.Frame();
  for (const char *name : {"Group.mui", "Virtgroup.mui"}) {
    SCOPED_TRACE(name);
    ZoadObject *g = scene.Record(ClassVGroup, {{TAG_Virtgroup_Horiz, 1}}, w);
    ZoadObject *a = scene.Record(ClassButton, {{TAG_Button_Text, (intptr_t) "a"}}, g);
    ZoadObject *b = scene.Record(ClassButton, {{TAG_Button_Text, (intptr_t) "b"}}, g);
    // Both buttons are made first, so their backend windows exist when they are passed to the
    // group.
    scene.Widget("_Button.mui", w, a);
    scene.Widget("_Button.mui", w, b);
    wxObject *o = scene.Widget(name, w, g,
                               {{TAG_SELF_OBJECT, (intptr_t)g},
                                {TAG_GroupChild, (intptr_t)a->BackendObject},
                                {TAG_GroupChild, (intptr_t)b->BackendObject}});
    // A failed creation gives null, which is checked before any cast.
    wxSizer *sizer = o ? KindCast<wxSizer>(o) : nullptr;
    ASSERT_NE(sizer, nullptr);
    EXPECT_NE(sizer->GetItem((wxWindow *)a->BackendObject), nullptr);
    EXPECT_NE(sizer->GetItem((wxWindow *)b->BackendObject), nullptr);
    ((wxWindow *)w->ContainerWindow)->SetSizer(sizer, true);
  }
}

// ---------------------------------------------------------------- small widgets

TEST_F(Factory, ScrollBarCountsInEntries) {
  // Range, Step, Visible and Position are the record's values, counted in entries. RangeSteps and
  // Thumb are the expected bar values, counted in steps, and ThumbPosition is the expected
  // position after SetScrollbarInSteps.
  struct Case {
    int Range, Step, Visible, Position;
    int RangeSteps, Thumb, ThumbPosition;
  };
  // Entries divide down to steps. 100/10 gives 10 and 25/10 gives 2. 5/10 and 3/10 both give 0,
  // and the test expects 1 for each. A step of 0 leaves 100 and 30 as they are.
  const Case cases[] = {
      {100, 10, 25, 9, 10, 2, 8},
      {5, 10, 3, 0, 1, 1, 0},
      {100, 0, 30, 0, 100, 30, 0},  // a step of 0 counts as 1
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.Range << "/" << c.Step << "/" << c.Visible);
    Scene s;
    ZoadObject *w = s.Frame();
    ZoadObject *sb = s.Record(ClassScrollbar, {{TAG_Range, c.Range},
                                               {TAG_Scrollbar_StepSize, c.Step},
                                               {TAG_Scrollbar_Visible, c.Visible},
                                               {TAG_Scrollbar_Horiz, 1},
                                               {TAG_Scrollbar_Level, 50}});
    wxMyScrollBar *bar = KindCast<wxMyScrollBar>(s.Widget("Scrollbar.mui", w, sb));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetRange(), c.RangeSteps);
    EXPECT_EQ(bar->GetThumbSize(), c.Thumb);
    EXPECT_EQ(bar->GetThumbPosition(), 0);  // Level is not applied at creation
    EXPECT_TRUE(bar->IsVertical() == false);
    // A position beyond the new thumb's room is pulled back into the range.
    bar->SetScrollbar(c.Position, 1, std::max(c.RangeSteps, c.Position + 1), 1);
    // Worked case: position 9, with 10 steps and a thumb of 2, leaves room only up to 10-2=8, so
    // the position becomes 8. The other cases start at 0 and stay there.
    bar->SetScrollbarInSteps(c.Visible, c.Range, c.Step);
    EXPECT_EQ(bar->GetThumbPosition(), c.ThumbPosition);
  }
}

// With ScaleFactor 2, the virtual size of 400x300 becomes 800x600 pixels, while the scaled getters
// divide back to the record's 400x300 and step 3. A raw rate of 1 pixel at scale 2 must still read
// as 1, so the smallest rate does not read as 0.
TEST_F(Factory, ScrolledCanvasScalesItsSizes) {
  ScaleFactor = 2.0;
  ZoadObject *w = scene.Frame();
  ZoadObject *cv = scene.Record(ClassScrollcanvas, {{TAG_Scrollcanvas_StepSize, 3},
                                                   {TAG_VirtWidth, 400},
                                                   {TAG_VirtHeight, 300},
                                                   {TAG_Scrollcanvas_AutoScale, 1}});
  wxMyScrolledCanvas *canvas = KindCast<wxMyScrolledCanvas>(scene.Widget("_Scrollcanvas.mui", w, cv));
  ASSERT_NE(canvas, nullptr);
  // The canvas keeps a pointer back to its record.
  EXPECT_EQ(canvas->Canvas, cv);
  EXPECT_EQ(canvas->GetVirtualSize(), wxSize(800, 600));
  int vw, vh, rx, ry;
  canvas->GetVirtualSizeScaled(&vw, &vh);
  canvas->GetScrollRateScaled(&rx, &ry);
  EXPECT_EQ(vw, 400);
  EXPECT_EQ(vh, 300);
  EXPECT_EQ(rx, 3);
  EXPECT_EQ(ry, 3);
  canvas->SetScrollRateScaled(0, 0);
  canvas->SetScrollRate(1, 1);
  canvas->GetScrollRateScaled(&rx, &ry);
  EXPECT_EQ(rx, 1);  // 1 pixel at scale 2 reports 1, not 0
}

// All three names give a bare spacer item, 1 by 1 with proportion 0 despite the Width of 40, whose
// user data points at the owning window object. The record class is the same for all three, so the
// dispatch name alone picks the path.
TEST_F(Factory, SpacersAreSizerItemsNamingTheirWindow) {
  ZoadObject *w = scene.Frame();
  for (const char *name : {"_HSpace.mui", "_VSpace.mui", "Rectangle.mui"}) {
    SCOPED_TRACE(name);
    ZoadObject *sp = scene.Record(ClassHSpace, {{TAG_Width, 40}});
    wxSizerItem *item = KindCast<wxSizerItem>(scene.Widget(name, w, sp));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsSpacer());
    EXPECT_EQ(item->GetSpacer(), wxSize(1, 1));
    EXPECT_EQ(item->GetProportion(), 0);
    wxSizerUserData *data = static_cast<wxSizerUserData *>(item->GetUserData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Object, w);
    // The item was never added to a sizer, so the test deletes it.
    delete item;
  }
}

// At scale 1.5 only the line's long side is scaled: Width 100 becomes 150 on the horizontal line,
// and Height 30 becomes 45 on the vertical one. An explicit button Width of 200 becomes 300, while
// the button's height stays that of an unsized button.
TEST_F(Factory, LinesAndExplicitSizesAreScaled) {
  ScaleFactor = 1.5;
  ZoadObject *w = scene.Frame();
  ZoadObject *h = scene.Record(ClassHLine, {{TAG_Width, 100}, {TAG_Height, 30}});
  ZoadObject *v = scene.Record(ClassVLine, {{TAG_Width, 100}, {TAG_Height, 30}});
  wxStaticLine *hl = KindCast<wxStaticLine>(scene.Widget("_HLine.mui", w, h));
  wxStaticLine *vl = KindCast<wxStaticLine>(scene.Widget("_VLine.mui", w, v));
  ASSERT_NE(hl, nullptr);
  ASSERT_NE(vl, nullptr);
  EXPECT_TRUE(hl->IsVertical() == false);
  EXPECT_TRUE(vl->IsVertical());
  EXPECT_EQ(hl->GetSize().GetWidth(), 150);
  EXPECT_EQ(vl->GetSize().GetHeight(), 45);
  EXPECT_LT(hl->GetSize().GetHeight(), 45);  // the cross side keeps its own size

  // Width -1 given explicitly is the same as no Width.
  ZoadObject *b1 = scene.Record(ClassButton, {{TAG_Button_Text, (intptr_t) "Same"}});
  ZoadObject *b2 = scene.Record(ClassButton, {{TAG_Button_Text, (intptr_t) "Same"}, {TAG_Width, -1}});
  ZoadObject *b3 = scene.Record(ClassButton, {{TAG_Button_Text, (intptr_t) "Same"}, {TAG_Width, 200}});
  wxWindow *w1 = KindCast<wxWindow>(scene.Widget("_Button.mui", w, b1));
  wxWindow *w2 = KindCast<wxWindow>(scene.Widget("_Button.mui", w, b2));
  wxWindow *w3 = KindCast<wxWindow>(scene.Widget("_Button.mui", w, b3));
  EXPECT_EQ(w1->GetSize(), w2->GetSize());
  EXPECT_EQ(w3->GetSize().GetWidth(), 300);
  EXPECT_EQ(w3->GetSize().GetHeight(), w1->GetSize().GetHeight());
}

// Both display canvases are made in the root panel. Only the one with TAG_DropTarget gets a file
// drop target, which holds its record and no display record.
TEST_F(Factory, DisplayCanvasWithDropTarget) {
  ZoadObject *w = scene.Frame();
  ZoadObject *plain = scene.Record(ClassCorvantis, {{TAG_Width, 64}, {TAG_Height, 48}});
  ZoadObject *dropping = scene.Record(ClassCorvantis, {{TAG_DropTarget, 1}});
  wxCorvantis *a = KindCast<wxCorvantis>(scene.Widget("_Corvantis.mui", w, plain));
  wxCorvantis *b = KindCast<wxCorvantis>(scene.Widget("_Corvantis.mui", w, dropping));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetParent(), w->ContainerWindow);
  EXPECT_EQ(a->GetDropTarget(), nullptr);
  MyFileDropTarget *target = dynamic_cast<MyFileDropTarget *>(b->GetDropTarget());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Object, dropping);
  EXPECT_EQ(target->Display, nullptr);
}

// ---------------------------------------------------------------- dispatch

TEST_F(Factory, DispatchByClassNameIsExact) {
  // Dispatch compares the whole name, case included: window.mui and Button.mui match nothing, and
  // neither does an empty name. The record is a button every time, so the name alone decides what
  // is made.
  ZoadObject *w = scene.Frame();
  struct Case {
    const char *Name;
    bool Made;
  };
  const Case cases[] = {
      {"Application.mui", true},   {"Listview.mui", true},  {"Listtree.mcc", true},
      {"window.mui", false},   {"Button.mui", false},
      {"", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    ZoadObject *o = scene.Record(ClassButton, {});
    wxObject *made = scene.Widget(c.Name, w, o);
    EXPECT_EQ(made != nullptr, c.Made);
    if (made && strcmp(c.Name, "Listview.mui") == 0) {
      // A list without columns is a report list.
      EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxListView)));
      ((wxWindow *)made)->Destroy();
    } else if (made && strcmp(c.Name, "Listtree.mcc") == 0) {
      // A tree without columns is the plain tree control.
      EXPECT_STREQ(made->GetClassInfo()->GetClassName(), L"wxMyTreeCtrl");
      ((wxWindow *)made)->Destroy();
    } else if (made) {
      // Objects other than the two list windows are not windows, so the test deletes them directly
      // instead of calling Destroy.
      EXPECT_FALSE(made->IsKindOf(wxCLASSINFO(wxWindow)));
      delete made;
    }
  }
  // A null first argument makes CreateWidget return null.
  EXPECT_EQ(CreateWidget(nullptr, scene.List({})), nullptr);
}

// A program that never registered the list or display subsystem stops at
// its first call into one, naming the subsystem, instead of calling through
// a null pointer. Each case runs in a child process forked from this one
// (not a new run of the program, which an emulator could not start): it
// stops before it touches the display.
TEST_F(Factory, UnregisteredSubsystemsStopTheProgramLoudly) {
  ::testing::FLAGS_gtest_death_test_style = "fast";
  ZoadObject *w = scene.Frame();
  ZoadObject *list = scene.Record(ClassListview, {});
  ZoadObject *tree = scene.Record(ClassTreeview, {});
  ZoadObject *canvas = scene.Record(ClassCorvantis, {});
  // Each block swaps in a default-constructed subsystem table inside the child process only. The
  // parent keeps its registration, so the next case still starts from a working backend.
  EXPECT_DEATH(
      {
        ListCalls = ListSubsystem();
        scene.Widget("Listview.mui", w, list);
      },
      "called the list and tree subsystem, which was never registered");
  EXPECT_DEATH(
      {
        ListCalls = ListSubsystem();
        scene.Widget("Listtree.mcc", w, tree);
      },
      "called the list and tree subsystem, which was never registered");
  EXPECT_DEATH(
      {
        DisplayCalls = DisplaySubsystem();
        scene.Widget("_Corvantis.mui", w, canvas);
      },
      "called the display subsystem, which was never registered");
}

TEST_F(Factory, ControlsNeedAWindowToLiveIn) {
  ZoadObject *b = scene.Record(ClassButton, {{TAG_Button_Text, (intptr_t) "b"}});
  // Counted before the calls, so any window made along the way would show up at the end.
  size_t windows = TopLevelCount();
  // No owning window object: nothing is made and nothing asserts.
  for (const char *name : {"_Button.mui", "String.mui", "_HLine.mui", "Scrollbar.mui"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(scene.Widget(name, nullptr, b), nullptr);
  }
  EXPECT_EQ(TopLevelCount(), windows);
}

// FontSize -1 with FontStyle 0 leaves the default font, while FontSize 31 with FontStyle 1 gives a
// bold 31-point font. The finishing steps also store TAG_BaseFontSize: 0 for the plain button, and
// the plain button's point size for the styled one.
TEST_F(Factory, FinishingStepsDisableTipAndFont) {
  ZoadObject *w = scene.Frame();
  ZoadObject *plain = scene.Record(ClassButton, {{TAG_Button_Text, (intptr_t) "plain"},
                                                 {TAG_FontSize, -1},
                                                 {TAG_FontStyle, 0}});
  ZoadObject *styled = scene.Record(ClassButton, {{TAG_Button_Text, (intptr_t) "styled"},
                                                  {TAG_Disabled, 1},
                                                  {TAG_Tooltip, (intptr_t) "A tip"},
                                                  {TAG_FontSize, 31},
                                                  {TAG_FontStyle, 1}});
  wxWindow *p = KindCast<wxWindow>(scene.Widget("_Button.mui", w, plain));
  wxWindow *s = KindCast<wxWindow>(scene.Widget("_Button.mui", w, styled));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(p->IsEnabled());
  EXPECT_EQ(p->GetToolTip(), nullptr);
  // The default of -5 cannot be mistaken for a stored 0, so this check proves the tag was written.
  EXPECT_EQ(GetTagValue(TAG_BaseFontSize, plain->CreationTags, -5), 0);
  EXPECT_EQ(p->GetFont().GetPointSize(), wxNORMAL_FONT->GetPointSize());

  EXPECT_FALSE(s->IsEnabled());
  ASSERT_NE(s->GetToolTip(), nullptr);
  EXPECT_EQ(s->GetToolTipText(), "A tip");
  EXPECT_EQ(GetTagValue(TAG_BaseFontSize, styled->CreationTags, -5), p->GetFont().GetPointSize());
  EXPECT_EQ(s->GetFont().GetPointSize(), 31);
  EXPECT_EQ(s->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
}

}  // namespace
