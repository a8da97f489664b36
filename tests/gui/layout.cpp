// Group layout rules, construction scopes and window placement, checked on
// real wx windows under an X server.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/panel.h>
#include <wx/persist.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "stderrcapture.h"
#include "testsupport.h"
#include "velkara/classes.h"
#include "velkara/errors.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "../../backend/wxlayout.h"
#include "../../backend/wxfactory.h"
#include "../../backend/wxsizer.h"

namespace {

// ---------------------------------------------------------------- fixture

class WxEnvironment : public ::testing::Environment {
 public:
  // Runs once before any test in the program, since it is registered through
  // AddGlobalTestEnvironment. The order matters: the host and the colgroup error message must be
  // set up before any layout code runs, and the wxApp instance is handed over before wxEntryStart,
  // which is given a zero argc and a null argv. A failed ASSERT here only returns from SetUp.
  void SetUp() override {
    PrepareGuiTestEnvironment();
    UseHost(host_);
    // The colgroup bound tests compare the error a refused build returns with this registered id,
    // and read its text back through GetErrorText, so the message is registered here once for
    // every test.
    RegisteredErrors[MSG_ColgroupNotBalanced] =
        RegisterErrorMessage(ErrorMessageTexts[MSG_ColgroupNotBalanced]);
    wxApp::SetInstance(new wxApp);
    int argc = 0;
    ASSERT_TRUE(wxEntryStart(argc, (wxChar **)nullptr));
    wxTheApp->SetAppName("velkara-layout-test");
    ASSERT_TRUE(wxTheApp->CallOnInit());
  }

 private:
  // Lives inside the environment object, which gtest keeps until the program ends, so the host
  // given to UseHost outlasts every test.
  cvhost::Host host_;
};
::testing::Environment *const wxEnv = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// Records built by hand: zero-initialised, linked into the window list so
// that the object lookups find them; links and widgets are set through the
// functions that keep the lookups right, as the toolkit's own are.
class Tree {
 public:
  // The window record is unlinked first, so the object lookups can no longer reach records that
  // are destroyed with this Tree. The spacer items that Widget made for classes without a widget
  // are deleted next. Deleting the frame also deletes the root panel and every widget made on it.
  // Sizers are not owned here: tests call Detach and delete their own sizer.
  ~Tree() {
    if (window_) UnlinkObject(window_);
    for (wxSizerItem *item : spacers_) delete item;
    if (frame_) delete frame_;
  }

  // A copy of tags gets its TAG_DONE terminator and is stored in tagStore_. Records live in a
  // deque, and so do tag lists, so later push_backs never move earlier elements. CreationTags
  // therefore stays valid, and so do records that point at each other. A record made by
  // emplace_back() starts value-initialised, so every field not set here is zero.
  ZoadObject *Record(int cls, std::vector<TagPair> tags, ZoadObject *parent = nullptr) {
    tags.push_back({TAG_DONE, 0});
    tagStore_.push_back(tags);
    records_.emplace_back();
    ZoadObject *o = &records_.back();
    o->ClassIndex = cls;
    o->CreationTags = tagStore_.back().data();
    if (parent) {
      o->Parent = parent;
      // Linked through LinkChild rather than by setting the fields by hand. Build walks
      // FirstChild/Next afterwards, and the item order expected in HidingAChildHidesTheGapBeforeIt
      // (a, gap, b, gap, c) shows that children keep the order they were recorded in.
      LinkChild(parent, o, -1);
    }
    return o;
  }

  // A frame with its root panel; the window record heads the window list.
  wxFrame *Frame(std::vector<TagPair> tags = {}, const char *id = nullptr) {
    // The window record has no parent. id may be null, and RememberRestoresGeometry relies on that
    // case to show that Remember is ignored without an id. ContainerWindow starts at the root
    // panel; Widget parents new widgets to it, and the scope tests expect it back there once a
    // container has ended. LinkWindow runs last, after the record has its widget.
    window_ = Record(ClassWindow, tags);
    SetObjectId(window_, const_cast<char *>(id));
    frame_ = new wxFrame(nullptr, wxID_ANY, "layout", wxDefaultPosition, wxDefaultSize,
                         0x20401e40);
    panel_ = new wxPanel(frame_, ROOT_PANEL_ID, wxDefaultPosition, wxDefaultSize, 0x280000, "panel");
    SetObjectWidget(window_, frame_);
    window_->ContainerWindow = panel_;
    LinkWindow(window_);
    return frame_;
  }
  wxWindow *Panel() { return panel_; }
  ZoadObject *Window() { return window_; }

  // A widget child of group realised as the factory would for its class.
  ZoadObject *Widget(ZoadObject *group, int cls, std::vector<TagPair> tags = {}) {
    // Widgets are parented to the window's current ContainerWindow, not to the group. So a widget
    // made between BeginGroupContainer and EndGroup lands inside that container.
    ZoadObject *o = Record(cls, tags, group);
    wxWindow *parent = (wxWindow *)window_->ContainerWindow;
    switch (cls) {
      case ClassLabel: SetObjectWidget(o, new wxStaticText(parent, wxID_ANY, "Label:")); break;
      case ClassTextentry: SetObjectWidget(o, new wxTextCtrl(parent, wxID_ANY)); break;
      case ClassButton: SetObjectWidget(o, new wxButton(parent, wxID_ANY, "Button")); break;
      case ClassListview:
        SetObjectWidget(o, new wxListView(parent, wxID_ANY, wxDefaultPosition, wxSize(80, 60)));
        break;
      default: {
        // A 1 x 1 spacer with proportion, flag and border all zero, carrying the window record as
        // user data. spacers_ keeps it so that ~Tree deletes it.
        wxSizerItem *item = new wxSizerItem(1, 1, 0, 0, 0, new wxSizerUserData(window_));
        spacers_.push_back(item);
        SetObjectWidget(o, item);
      }
    }
    return o;
  }

  // Builds the group's sizer from its children the way realisation does.
  wxSizer *Build(ZoadObject *group, int *error = nullptr) {
    // The list names the group, then one TAG_GroupChild for each child's backend object in link
    // order, then chains on to the group's creation tags through TAG_MORE; those end with the
    // TAG_DONE that Record added. The 0 passed below works as an insert position:
    // PrependPutsTheGapAfterTheNewChild passes 0 to an existing sizer and gets the new child
    // first.
    std::vector<TagPair> list = {{TAG_SELF_OBJECT, (intptr_t)group}};
    for (ZoadObject *c = group->FirstChild; c; c = c->Next)
      list.push_back({TAG_GroupChild, (intptr_t)c->BackendObject});
    list.push_back({TAG_MORE, (intptr_t)group->CreationTags});
    wxSizer *sizer = BuildGroupSizer(list.data(), 0, error);
    // Only a sizer that was built becomes the group's widget. On a refused build the record keeps
    // its old backend object, and *error, when given, holds the registered error id.
    if (sizer) SetObjectWidget(group, sizer);
    return sizer;
  }

  // Puts the root group's sizer on the root panel and lays it out at size.
  void Show(wxSizer *sizer, wxSize size) {
    // false keeps wx from deleting any sizer the panel had before. The panel now owns this sizer,
    // though, and would delete it with the frame, which is why Detach exists.
    panel_->SetSizer(sizer, false);
    rootSizer_ = sizer;
    panel_->SetSize(size);
    // Places every child at this panel size; RectOf reads the rectangles the checks compare.
    panel_->Layout();
  }

  // Releases the root sizer without deleting it, so the test's own delete is the only one. It does
  // nothing when Show was never called.
  void Detach() {
    if (panel_ && rootSizer_) panel_->SetSizer(nullptr, false);
  }

 private:
  // Deques rather than vectors: growing them keeps the addresses that records and CreationTags
  // hold pointing at live elements.
  std::deque<ZoadObject> records_;
  std::deque<std::vector<TagPair>> tagStore_;
  std::vector<wxSizerItem *> spacers_;
  ZoadObject *window_ = nullptr;
  wxFrame *frame_ = nullptr;
  wxPanel *panel_ = nullptr;
  wxSizer *rootSizer_ = nullptr;
};

// Only valid for children whose backend object is a wxWindow; spacer children must not be passed
// in.
wxRect RectOf(ZoadObject *o) { return ((wxWindow *)o->BackendObject)->GetRect(); }

// A direct item of sizer only, found through its window (false is the recursive flag). Returns
// null when the child has no window item there.
wxSizerItem *ItemOf(wxSizer *sizer, ZoadObject *o) {
  return sizer->GetItem((wxWindow *)o->BackendObject, false);
}

// saved is initialised before the constructor body writes the new factor, so it holds the previous
// value. The destructor restores it even when an ASSERT leaves the test early, so later tests see
// the old scale.
struct ScaleGuard {
  double saved = ScaleFactor;
  explicit ScaleGuard(double f) { ScaleFactor = f; }
  ~ScaleGuard() { ScaleFactor = saved; }
};

// ---------------------------------------------------------------- group rules

struct ChildSpec {
  int Class;
  std::vector<TagPair> Tags;
  // -1 makes the loop skip the flag, proportion and border checks for this child.
  int Flag, Proportion;  // expected; -1 when the child has no window item
};

struct GroupCase {
  const char *Name;
  int Class;
  std::vector<TagPair> GroupTags;
  std::vector<ChildSpec> Children;
  int GrowH, GrowV;
  // Columns are in the low 16 bits and the row count in the high half. Example: four children in
  // two columns pack to 2 | 2 << 16, two children to 2 | 1 << 16.
  intptr_t Columns;  // expected packed value, -1 not a column group
  // Checks the child rectangles after Layout at the panel size.
  std::function<void(std::vector<ZoadObject *> &, wxSizer *)> Check;
};

// Runs at scale 2, so the checks below expect gaps of 8 where the unscaled gap is 4.
TEST(GroupLayoutRules, EdgeCasesTable) {
  ScaleGuard scale(2.0);
  const wxSize size(400, 300);
  const std::vector<GroupCase> cases = {
      {"label and entry in a vgroup", ClassVGroup, {},
       {{ClassLabel, {}, 0x200, 0}, {ClassTextentry, {}, 0x2000, 0}}, 1, 0, -1,
       [&](std::vector<ZoadObject *> &c, wxSizer *) {
         wxRect label = RectOf(c[0]), entry = RectOf(c[1]);
         // GetRight is x + width - 1, so a right-aligned rectangle in a 400-wide panel ends at
         // 399.
         EXPECT_EQ(label.GetRight(), size.x - 1) << "label is right-aligned";
         EXPECT_LT(label.width, size.x) << "label keeps its width";
         EXPECT_EQ(entry.width, size.x) << "entry fills the width";
         // label.GetBottom() + 1 is the first row below the label; the entry starts 8 rows after
         // that.
         EXPECT_EQ(entry.y, label.GetBottom() + 1 + 8) << "one gap of 4 x scale";
       }},
      {"two buttons in an hgroup", ClassHGroup, {},
       {{ClassButton, {}, 0x800, 100}, {ClassButton, {}, 0x800, 100}}, 1, 0, -1,
       [&](std::vector<ZoadObject *> &c, wxSizer *) {
         wxRect a = RectOf(c[0]), b = RectOf(c[1]);
         // Counts the empty pixels between the buttons: b.x minus the first column after a.
         EXPECT_EQ(b.x - a.GetRight() - 1, 8) << "gap of 4 x scale";
         EXPECT_EQ(a.width + b.width + 8, size.x) << "buttons share the width";
         // Integer halving of the space left above and below, as a centred item gets it.
         EXPECT_EQ(a.y, (size.y - a.height) / 2) << "vertically centred";
         EXPECT_LT(a.height, size.y);
       }},
      {"rectangle makes a vgroup grow vertically", ClassVGroup, {},
       {{ClassButton, {}, 0x2000, 0}, {ClassRectangle, {}, -1, -1}}, 1, 1, -1, nullptr},
      {"hspace stops a vgroup growing horizontally", ClassVGroup, {},
       {{ClassHSpace, {{TAG_HSpace_Width, 10}}, -1, -1}, {ClassButton, {}, 0x2000, 0}}, 0, 0, -1,
       nullptr},
      {"colgroup of labels and entries", ClassColgroup, {{TAG_Group_Columns, 2}},
       {{ClassLabel, {}, 0xa00, 0},
        {ClassTextentry, {}, 0x2800, 0},
        {ClassLabel, {}, 0xa00, 0},
        {ClassTextentry, {}, 0x2800, 0}},
       1, 0, 2 | 2 << 16,
       [&](std::vector<ZoadObject *> &c, wxSizer *s) {
         // wxDynamicCast gives null for any other sizer class. An ASSERT here returns from the
         // lambda only, and the loop carries on with the next case.
         wxMyFlexGridSizer *grid = wxDynamicCast(s, wxMyFlexGridSizer);
         ASSERT_TRUE(grid);
         EXPECT_FALSE(grid->IsColGrowable(0));
         EXPECT_TRUE(grid->IsColGrowable(1));
         EXPECT_FALSE(grid->IsRowGrowable(0));
         EXPECT_FALSE(grid->IsRowGrowable(1));
         wxRect l0 = RectOf(c[0]), e0 = RectOf(c[1]), e1 = RectOf(c[3]);
         EXPECT_EQ(e0.x, e1.x);
         EXPECT_EQ(e0.GetRight(), size.x - 1) << "the entry column takes the extra width";
         // The label's column keeps its width, and the 8-pixel gap sits between it and the
         // growable entry column.
         EXPECT_EQ(e0.x - l0.GetRight() - 1, 8) << "column gap of 4 x scale";
       }},
      {"label growing only in height is centred across its cell", ClassColgroup,
       {{TAG_Group_Columns, 2}},
       {{ClassLabel, {{TAG_FixHeight, 0}}, 0x2100, 0}, {ClassTextentry, {}, 0x2800, 0}},
       1, 0, 2 | 1 << 16,
       [&](std::vector<ZoadObject *> &c, wxSizer *) {
         wxRect label = RectOf(c[0]), entry = RectOf(c[1]);
         EXPECT_GE(label.height, entry.height) << "the label fills its row's height";
         EXPECT_GT(entry.x, label.GetRight());
       }},
      {"hidden child keeps its grid cell", ClassColgroup, {{TAG_Group_Columns, 2}},
       {{ClassLabel, {}, 0xa00, 0},
        {ClassTextentry, {{TAG_Hide, 0}}, 0x2800, 0},
        {ClassLabel, {}, 0xa00, 0},
        {ClassTextentry, {}, 0x2800, 0}},
       1, 1, 2 | 2 << 16,  // the first row holds only a label and a hidden child
       [&](std::vector<ZoadObject *> &c, wxSizer *) {
         // The entry is hidden because of its TAG_Hide, yet the later checks show that the second
         // row still starts in column 0.
         EXPECT_FALSE(((wxWindow *)c[1]->BackendObject)->IsShown());
         EXPECT_GT(RectOf(c[3]).x, RectOf(c[2]).GetRight()) << "second entry stays in column 1";
       }},
      {"fixed-width listview in an hgroup", ClassHGroup, {},
       {{ClassListview, {{TAG_FixWidth, 1}}, 0x2000, 0}, {ClassButton, {}, 0x800, 100}}, 1, 0, -1,
       [&](std::vector<ZoadObject *> &c, wxSizer *) {
         wxRect list = RectOf(c[0]);
         EXPECT_EQ(list.height, size.y) << "still fills the height";
         EXPECT_LT(list.width, size.x / 2) << "keeps its width";
       }},
      {"weights share an hgroup", ClassHGroup, {{TAG_HorizSpacing, 0}},
       {{ClassButton, {{TAG_Weight, 100}}, 0x800, 100},
        {ClassButton, {{TAG_Weight, 300}}, 0x800, 300}},
       1, 0, -1,
       [&](std::vector<ZoadObject *> &c, wxSizer *) {
         EXPECT_EQ(RectOf(c[0]).width + RectOf(c[1]).width, size.x);
         // With spacing 0 the weights 100 and 300 become proportions, so the first button gets 100
         // / (100 + 300) of 400 = 100 pixels.
         EXPECT_EQ(RectOf(c[0]).width, size.x / 4);
       }},
  };

  // Every case gets a fresh Tree, so no records, windows or tags carry over from one case to the
  // next. A failed ASSERT ends the whole test, not just the case.
  for (const GroupCase &gc : cases) {
    SCOPED_TRACE(gc.Name);
    Tree tree;
    tree.Frame();
    // The group record hangs under the window record; its children get widgets on the root panel.
    ZoadObject *group = tree.Record(gc.Class, gc.GroupTags, tree.Window());
    std::vector<ZoadObject *> children;
    for (const ChildSpec &spec : gc.Children)
      children.push_back(tree.Widget(group, spec.Class, spec.Tags));
    wxSizer *sizer = tree.Build(group);
    ASSERT_TRUE(sizer);
    tree.Show(sizer, size);
    for (size_t i = 0; i < children.size(); i++) {
      if (gc.Children[i].Flag < 0) continue;
      wxSizerItem *item = ItemOf(sizer, children[i]);
      ASSERT_TRUE(item) << "child " << i;
      EXPECT_EQ(item->GetFlag(), gc.Children[i].Flag) << "child " << i;
      EXPECT_EQ(item->GetProportion(), gc.Children[i].Proportion) << "child " << i;
      EXPECT_EQ(item->GetBorder(), 0);
    }
    EXPECT_EQ(group->GrowH, gc.GrowH);
    EXPECT_EQ(group->GrowV, gc.GrowV);
    // The creation tag held the bare column count (2) before the build; the build writes the
    // packed columns-and-rows value back into it.
    if (gc.Columns >= 0) { EXPECT_EQ(GetTagValue(TAG_Group_Columns, group->CreationTags, 0), gc.Columns); }
    if (gc.Check) gc.Check(children, sizer);

    // Laying the group out again gives the same rules.
    int growH = group->GrowH, growV = group->GrowV;
    GroupLayout(sizer);
    EXPECT_EQ(group->GrowH, growH);
    EXPECT_EQ(group->GrowV, growV);
    // Detached before the delete; otherwise ~Tree would delete the sizer a second time through the
    // panel.
    tree.Detach();
    delete sizer;
  }
}

// Each child after the first is preceded by a gap item. Hiding a child hides the gap in front of
// it, so a and c end up with exactly one gap between them.
TEST(GroupLayoutRules, HidingAChildHidesTheGapBeforeIt) {
  Tree tree;
  tree.Frame();
  ZoadObject *group = tree.Record(ClassVGroup, {}, tree.Window());
  ZoadObject *a = tree.Widget(group, ClassButton);
  ZoadObject *b = tree.Widget(group, ClassButton, {{TAG_Hide, 0}});
  ZoadObject *c = tree.Widget(group, ClassButton);
  wxSizer *sizer = tree.Build(group);
  ASSERT_TRUE(sizer);
  // Three buttons and the two gap items between them.
  ASSERT_EQ(sizer->GetItemCount(), 5u);  // a, gap, b, gap, c
  EXPECT_FALSE(sizer->GetItem(1)->IsShown()) << "gap before the hidden child";
  EXPECT_FALSE(sizer->GetItem(2)->IsShown());
  EXPECT_TRUE(sizer->GetItem(3)->IsShown()) << "gap before the next shown child";
  // TAG_Hide shows up on the record as Visible 0, and that is what hides the gap too.
  EXPECT_EQ(b->Visible, 0);
  tree.Show(sizer, wxSize(200, 200));
  EXPECT_EQ(RectOf(c).y - RectOf(a).GetBottom() - 1, 4) << "exactly one gap between a and c";
  tree.Detach();
  delete sizer;
}

// The sizer is first built with two buttons (three items). A second BuildGroupSizer call names
// only the new member, with position 0, and extends that same sizer to five items: the member,
// then a spacer with no user data, then the old first button.
TEST(GroupLayoutRules, PrependPutsTheGapAfterTheNewChild) {
  Tree tree;
  tree.Frame();
  ZoadObject *group = tree.Record(ClassHGroup, {}, tree.Window());
  tree.Widget(group, ClassButton);
  tree.Widget(group, ClassButton);
  wxSizer *sizer = tree.Build(group);
  ASSERT_TRUE(sizer);
  ZoadObject *member = tree.Widget(group, ClassButton);
  TagPair list[] = {{TAG_SELF_OBJECT, (intptr_t)group},
                    {TAG_GroupChild, (intptr_t)member->BackendObject},
                    {TAG_MORE, (intptr_t)group->CreationTags}};
  ASSERT_EQ(BuildGroupSizer(list, 0), sizer) << "the existing sizer is extended";
  ASSERT_EQ(sizer->GetItemCount(), 5u);
  // The (size_t) cast picks the index overload of GetItem. A bare 0 would also match the window
  // and sizer pointer overloads and be ambiguous.
  EXPECT_EQ(sizer->GetItem((size_t)0)->GetWindow(), member->BackendObject);
  EXPECT_TRUE(sizer->GetItem(1)->IsSpacer());
  EXPECT_EQ(sizer->GetItem(1)->GetUserData(), nullptr);
  EXPECT_TRUE(sizer->GetItem(2)->IsWindow());
  delete sizer;
}

// The list view makes the group grow vertically. The test hides and shows it again through its
// record's Visible field, and checks that GroupLayout recomputes GrowV each time from the items
// that are shown.
TEST(GroupLayoutRules, RelayoutFollowsVisibility) {
  Tree tree;
  tree.Frame();
  ZoadObject *group = tree.Record(ClassVGroup, {}, tree.Window());
  ZoadObject *list = tree.Widget(group, ClassListview);
  tree.Widget(group, ClassButton);
  wxSizer *sizer = tree.Build(group);
  ASSERT_TRUE(sizer);
  EXPECT_EQ(group->GrowV, 1);
  wxWindow *listWindow = (wxWindow *)list->BackendObject;
  // Visible is set before ShowSizerItems, since the next check shows that ShowSizerItems leaves a
  // record with Visible 0 hidden.
  list->Visible = 0;
  listWindow->Show(false);
  ShowSizerItems(sizer, true);
  EXPECT_FALSE(listWindow->IsShown()) << "a hidden record is not shown again";
  GroupLayout(sizer);
  // Only the button is left, and a button alone does not make a vgroup grow vertically.
  EXPECT_EQ(group->GrowV, 0) << "only the button is left";
  list->Visible = 1;
  ShowSizerItems(sizer, true);
  EXPECT_TRUE(listWindow->IsShown());
  GroupLayout(sizer);
  EXPECT_EQ(group->GrowV, 1);
  // With false, every item is hidden, the list view included, whatever its record says.
  ShowSizerItems(sizer, false);
  EXPECT_FALSE(listWindow->IsShown());
  delete sizer;
}

// ---------------------------------------------------------------- bounds

TEST(GroupLayoutBounds, OversizedColgroupIsRefused) {
  // One column count above GRID_MAX_LINES, one column with more than GRID_MAX_LINES rows, and a
  // column count of 0x7fffffff with two children. Each is refused with the same registered error.
  struct Case {
    intptr_t Columns;
    int Children;
  } cases[] = {{GRID_MAX_LINES + 1, 0}, {1, GRID_MAX_LINES + 1}, {0x7fffffff, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Columns);
    Tree tree;
    tree.Frame();
    ZoadObject *group = tree.Record(ClassColgroup, {{TAG_Group_Columns, c.Columns}}, tree.Window());
    // HSpace children have no widget here, so each one becomes a spacer item through Widget's
    // default case.
    for (int i = 0; i < c.Children; i++) tree.Widget(group, ClassHSpace);
    int error = 0;
    EXPECT_EQ(tree.Build(group, &error), nullptr);
    EXPECT_EQ(error, RegisteredErrors[MSG_ColgroupNotBalanced]);
    char text[100];
    // The text of the registered id is read into a 100-byte buffer and compared word for word.
    GetErrorText(error, text, sizeof text);
    EXPECT_STREQ(text, "<colgroup> is not balanced!");
  }
}

// Two columns and 2 * GRID_MAX_LINES children give exactly GRID_MAX_LINES rows, the largest grid
// the build accepts. The sizer is never put on the panel, so no Detach is needed before the
// delete.
TEST(GroupLayoutBounds, LargestColgroupIsBuilt) {
  Tree tree;
  tree.Frame();
  ZoadObject *group = tree.Record(ClassColgroup, {{TAG_Group_Columns, 2}}, tree.Window());
  for (int i = 0; i < 2 * GRID_MAX_LINES; i++) tree.Widget(group, ClassHSpace);
  wxSizer *sizer = tree.Build(group);
  ASSERT_TRUE(sizer);
  EXPECT_EQ(GetTagValue(TAG_Group_Columns, group->CreationTags, 0), 2 | GRID_MAX_LINES << 16);
  GroupLayout(sizer);
  delete sizer;
}

// Four buttons start a 2 x 2 grid with no gap items, since the item count always equals the number
// of children. Each pass appends one child at the current item count, and the packed row count
// follows (n + 1) / 2: n = 5 and 6 give 3 rows, n = 7 gives 4.
TEST(GroupLayoutBounds, ExtendingAColgroupAddsRows) {
  Tree tree;
  tree.Frame();
  ZoadObject *group = tree.Record(ClassColgroup, {{TAG_Group_Columns, 2}}, tree.Window());
  for (int i = 0; i < 4; i++) tree.Widget(group, ClassButton);
  wxSizer *sizer = tree.Build(group);
  ASSERT_TRUE(sizer);
  wxGridSizer *grid = wxDynamicCast(sizer, wxGridSizer);
  ASSERT_TRUE(grid);
  for (int n = 5; n <= 7; n++) {
    ZoadObject *member = tree.Widget(group, ClassButton);
    TagPair list[] = {{TAG_SELF_OBJECT, (intptr_t)group},
                      {TAG_GroupChild, (intptr_t)member->BackendObject},
                      {TAG_MORE, (intptr_t)group->CreationTags}};
    ASSERT_EQ(BuildGroupSizer(list, (int)sizer->GetItemCount()), sizer);
    EXPECT_EQ((int)sizer->GetItemCount(), n);
    // The grid's own rows and columns must have room for every item, or the layout at Show would
    // overflow the grid.
    EXPECT_LE(n, grid->GetRows() * grid->GetCols());
    EXPECT_EQ(GetTagValue(TAG_Group_Columns, group->CreationTags, 0),
              2 | ((n + 1) / 2) << 16);
  }
  tree.Show(sizer, wxSize(300, 300));  // lays the grid out: no assertion may fire
  GroupLayout(sizer);
  tree.Detach();
  delete sizer;
}

// ---------------------------------------------------------------- scopes

TEST(ConstructionScopes, PageGroupIsWrapped) {
  // Scale 1, so the wrapper's border of 4 is the unscaled value. ParentStack is allocated by hand
  // here because no BeginChange runs to create it.
  ScaleGuard scale(1.0);
  struct Case {
    int ListInGroup;  // the page group grows vertically
    int FirstItemIsSpacer;
  } cases[] = {{1, 0}, {0, 1}};
  for (const Case &c : cases) {
    Tree tree;
    tree.Frame();
    ZoadObject *window = tree.Window();
    window->ParentStack = (void **)calloc(PARENT_STACK_SIZE, sizeof(void *));
    ZoadObject *page = tree.Record(ClassVGroup, {{TAG_Frame, 1}}, window);
    // With 1 as the third argument the page gets a plain container even though it has TAG_Frame.
    // FramedAndColouredGroups passes 0 with the same tag and gets a static box.
    wxWindow *container = (wxWindow *)BeginGroupContainer(nullptr, window, 1, page);
    ASSERT_TRUE(container);
    EXPECT_EQ(window->ContainerWindow, container);
    EXPECT_FALSE(wxDynamicCast(container, wxStaticBox)) << "no frame on a page";
    tree.Widget(page, c.ListInGroup ? ClassListview : ClassTextentry);
    ASSERT_TRUE(tree.Build(page));
    wxSizer *own = (wxSizer *)page->BackendObject;
    // Ending the group makes the container the page's backend object and puts ContainerWindow back
    // on the root panel. The page's own sizer then sits inside the container's sizer.
    EndGroup(window, 1, page);
    EXPECT_EQ(window->ContainerWindow, tree.Panel());
    EXPECT_EQ(page->BackendObject, container);
    wxSizer *wrapper = container->GetSizer();
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->GetItemCount(), c.FirstItemIsSpacer ? 3u : 1u);
    EXPECT_EQ(wrapper->GetItem((size_t)0)->IsSpacer(), (bool)c.FirstItemIsSpacer);
    wxSizerItem *item = wrapper->GetItem(own);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetBorder(), 4);
    EXPECT_EQ(item->GetFlag(), 0x20F0) << "grows horizontally";
    // Freed and nulled here so that nothing else frees the hand-made stack again.
    free(window->ParentStack);
    window->ParentStack = nullptr;
  }
}

TEST(ConstructionScopes, FramedAndColouredGroups) {
  Tree tree;
  tree.Frame();
  ZoadObject *window = tree.Window();
  window->ParentStack = (void **)calloc(PARENT_STACK_SIZE, sizeof(void *));
  // Static, because the record's tag points at this text for the rest of the test.
  static char colour[] = "2:ffffffff,80808080,00000000";
  ZoadObject *framed = tree.Record(ClassVGroup, {{TAG_Frame, 1}}, window);
  ZoadObject *coloured =
      tree.Record(ClassVGroup, {{TAG_Frame, 1}, {TAG_Background, (intptr_t)colour}}, window);

  // With 0 as the third argument a framed group gets a wxStaticBox as its container.
  wxWindow *box = (wxWindow *)BeginGroupContainer(nullptr, window, 0, framed);
  ASSERT_TRUE(wxDynamicCast(box, wxStaticBox));
  tree.Widget(framed, ClassButton);
  ASSERT_TRUE(tree.Build(framed));
  wxSizer *inner = (wxSizer *)framed->BackendObject;
  EndGroup(window, 0, framed);
  // After EndGroup the group's backend object is the box sizer around the sizer Build made, and
  // InnerSizer keeps that inner sizer.
  wxMyStaticBoxSizer *boxSizer = wxDynamicCast((wxObject *)framed->BackendObject, wxMyStaticBoxSizer);
  ASSERT_TRUE(boxSizer);
  EXPECT_EQ(framed->InnerSizer, inner);
  EXPECT_EQ(framed->ContainerWindow, box);
  EXPECT_EQ(boxSizer->GetStaticBox(), box);

  // A group with both a frame and a background becomes a wxMyPanel carrying the background colour,
  // and no static box.
  wxWindow *panel = (wxWindow *)BeginGroupContainer(nullptr, window, 0, coloured);
  wxMyPanel *myPanel = wxDynamicCast(panel, wxMyPanel);
  ASSERT_TRUE(myPanel) << "a coloured frame is a panel without a frame";
  EXPECT_EQ(myPanel->GetBackgroundColour(), wxColour(255, 128, 0));
  tree.Widget(coloured, ClassButton);
  ASSERT_TRUE(tree.Build(coloured));
  EndGroup(window, 0, coloured);
  EXPECT_EQ(coloured->BackendObject, panel);
  EXPECT_EQ(panel->GetSizer(), coloured->InnerSizer);
  // Both groups were ended, so the parent stack is empty again and ContainerWindow is back on the
  // root panel.
  EXPECT_EQ(window->ParentDepth, 0);
  EXPECT_EQ(window->ContainerWindow, tree.Panel());

  // Box sizers are never deleted through DestroyWxObject; their parent
  // sizer owns them.
  DestroyWxObject(boxSizer);
  // The static box is still attached after DestroyWxObject, so the box sizer is deleted directly
  // afterwards.
  EXPECT_EQ(boxSizer->GetStaticBox(), box);
  delete boxSizer;
  free(window->ParentStack);
  window->ParentStack = nullptr;
}

// BeginChange returns 0, freezes the frame and creates the parent stack. Two containers are begun
// and never ended, and EndChange must still unwind everything: thaw the frame, clear the flag,
// free and null the stack, reset the depth and restore ContainerWindow.
TEST(ConstructionScopes, EndChangeAfterFailedRealisation) {
  Tree tree;
  wxFrame *frame = tree.Frame();
  ZoadObject *window = tree.Window();
  ASSERT_EQ(BeginChange(window), 0);
  EXPECT_TRUE(frame->IsFrozen());
  EXPECT_EQ(window->ChangeInProgress, 1);
  ASSERT_TRUE(window->ParentStack);
  // A realisation that fails inside two containers never ends them.
  ZoadObject *outer = tree.Record(ClassVGroup, {{TAG_Frame, 1}}, window);
  ZoadObject *inner = tree.Record(ClassVGroup, {}, outer);
  ASSERT_TRUE(BeginGroupContainer(nullptr, window, 1, outer));
  ASSERT_TRUE(BeginGroupContainer(nullptr, window, 1, inner));
  EXPECT_EQ(window->ParentDepth, 2);
  // nullptr as the object stands for a change that made nothing.
  EndChange(window, nullptr);
  EXPECT_FALSE(frame->IsFrozen());
  EXPECT_EQ(window->ChangeInProgress, 0);
  EXPECT_EQ(window->ParentStack, nullptr);
  EXPECT_EQ(window->ParentDepth, 0);
  EXPECT_EQ(window->ContainerWindow, tree.Panel());

  // A successful change hides the new object.
  ASSERT_EQ(BeginChange(window), 0);
  // Made after EndChange restored ContainerWindow, so the button is parented to the root panel.
  ZoadObject *added = tree.Widget(window, ClassButton);
  EndChange(window, added);
  EXPECT_FALSE(((wxWindow *)added->BackendObject)->IsShown());
  EXPECT_FALSE(frame->IsFrozen());
}

// BeginSplitter makes the splitter the container of both the window and the splitter record.
// PopParent then undoes that once, and a second pop with nothing pushed leaves the root panel in
// place.
TEST(ConstructionScopes, SplitterIsPushed) {
  Tree tree;
  tree.Frame();
  ZoadObject *window = tree.Window();
  // Allocated by hand because no BeginChange runs in this test.
  window->ParentStack = (void **)calloc(PARENT_STACK_SIZE, sizeof(void *));
  ZoadObject *splitter = tree.Record(ClassHSplitter, {{TAG_Border, 0}}, window);
  wxWindow *w = (wxWindow *)BeginSplitter(window, splitter);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->GetWindowStyleFlag() & 0x380, 0x180);
  EXPECT_EQ(window->ContainerWindow, w);
  EXPECT_EQ(splitter->ContainerWindow, w);
  PopParent(window);
  EXPECT_EQ(window->ContainerWindow, tree.Panel());
  PopParent(window);  // an unbalanced pop changes nothing
  EXPECT_EQ(window->ContainerWindow, tree.Panel());
  free(window->ParentStack);
  window->ParentStack = nullptr;
}

// ---------------------------------------------------------------- placement

TEST(WindowPlacement, SizeAndPositionTable) {
  // The display size is read once and used for the screen-relative widths and heights and for the
  // centring checks. Any bools a case leaves out are false.
  const wxSize display = wxGetDisplaySize();
  struct Case {
    const char *Name;
    double Scale;
    intptr_t Left, Top, Width, Height;
    // expected; -1 where the value is checked otherwise
    int X, Y, W, H;
    bool ClientWidthIsBest, ClientHeightIsBest, CentredX, CentredY;
  } cases[] = {
      {"Screen:50 width", 1, 10, 10, -250, 300, 10, 10, display.x / 2, 300},
      {"Screen:25 height", 1, 10, 10, 320, -225, 10, 10, 320, display.y / 4},
      {"Delta:20", 1, 7, -23, 300, 200, 7, 20, 300, 200},
      {"scaled position", 2, 30, 40, 150, 100, 60, 80, 300, 200},
      {"centred horizontally at y 10", 1, -1, 10, 300, 200, -1, 10, 300, 200, false, false, true},
      {"centred both ways", 1, -1, -1, 300, 200, -1, -1, 300, 200, false, false, true, true},
      {"height only at scale 2", 2, 0, 0, -1001, 300, 0, 0, -1, 600, true},
      {"width only at scale 2", 2, 0, 0, 200, -1001, 0, 0, 400, -1, false, true},
      {"best width, height at scale 2", 2, 0, 0, -1, 150, 0, 0, -1, 300, true},
      {"height best, width at scale 2", 2, 0, 0, 160, -1, 0, 0, 320, -1, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    ScaleGuard scale(c.Scale);
    Tree tree;
    wxFrame *frame = tree.Frame({{TAG_Window_Left, c.Left},
                                 {TAG_Window_Top, c.Top},
                                 {TAG_Window_Width, c.Width},
                                 {TAG_Window_Height, c.Height}});
    // The button expands in the sizer, which gives the panel a best size. The panel owns content
    // once it is set.
    wxBoxSizer *content = new wxBoxSizer(wxVERTICAL);
    content->Add(new wxButton(tree.Panel(), wxID_ANY, "A button with some text"), 1, wxEXPAND);
    tree.Panel()->SetSizer(content);
    // A status bar makes the client area smaller than the window, as window
    // decorations do.
    frame->CreateStatusBar();
    // Starting at 50 x 50 makes every expected size the work of PlaceTopLevel.
    frame->SetSize(50, 50);
    // Read before placement, so it is the content's best size and not a size the frame imposed.
    wxSize best = tree.Panel()->GetBestSize();
    PlaceTopLevel(frame);
    wxRect r = frame->GetRect();
    wxSize client = frame->GetClientSize();
    if (c.W >= 0) { EXPECT_EQ(r.width, c.W); }
    if (c.H >= 0) { EXPECT_EQ(r.height, c.H); }
    if (c.ClientWidthIsBest) { EXPECT_EQ(client.x, best.x); }
    if (c.ClientHeightIsBest) { EXPECT_EQ(client.y, best.y); }
    if (c.X >= 0) { EXPECT_EQ(r.x, c.X); }
    if (c.Y >= 0) { EXPECT_EQ(r.y, c.Y); }
    // Allowed to be 1 pixel off, since halving an odd leftover can round either way.
    if (c.CentredX) { EXPECT_NEAR(r.x, (display.x - r.width) / 2, 1); }
    if (c.CentredY) { EXPECT_NEAR(r.y, (display.y - r.height) / 2, 1); }
  }
}

// Every pair of "no value" sizes, -1001 or -1 in any mix, leaves the frame at its 123 x 97.
TEST(WindowPlacement, NoSizeValuesKeepTheSize) {
  const intptr_t pairs[][2] = {{-1001, -1001}, {-1, -1}, {-1001, -1}, {-1, -1001}};
  for (const auto &p : pairs) {
    Tree tree;
    wxFrame *frame = tree.Frame({{TAG_Window_Width, p[0]}, {TAG_Window_Height, p[1]}});
    frame->SetSize(123, 97);
    PlaceTopLevel(frame);
    EXPECT_EQ(frame->GetSize(), wxSize(123, 97)) << p[0] << " x " << p[1];
  }
}

// ApplySizeAttrs fixes the client size and the least client size at the panel's best size. On an
// axis where the root group grows the maximum stays -1, which wx takes as no limit; on the others
// it is the best size too.
TEST(WindowSizing, NonGrowingWindowIsFixedAtBestSize) {
  struct Case {
    int GrowH, GrowV;
  } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (const Case &c : cases) {
    Tree tree;
    wxFrame *frame = tree.Frame();
    ZoadObject *root = tree.Record(ClassVGroup, {}, tree.Window());
    root->GrowH = c.GrowH;
    root->GrowV = c.GrowV;
    wxBoxSizer *content = new wxBoxSizer(wxVERTICAL);
    content->Add(new wxButton(tree.Panel(), wxID_ANY, "Fixed"), 0, wxALL, 10);
    tree.Panel()->SetSizer(content);
    wxSize best = tree.Panel()->GetBestSize();
    ApplySizeAttrs(frame, tree.Panel(), tree.Window()->CreationTags, root, 0);
    EXPECT_EQ(frame->GetClientSize(), best);
    EXPECT_EQ(frame->GetMinClientSize(), best);
    wxSize max = frame->GetMaxClientSize();
    EXPECT_EQ(max.x, c.GrowH ? -1 : best.x);
    EXPECT_EQ(max.y, c.GrowV ? -1 : best.y);
  }
}

// The root group holds a text entry, which grows only horizontally, and a button. The window is
// widened by the user, and after the button is hidden a relayout must keep the extra width while
// the height shrinks to the content.
TEST(WindowSizing, RelayoutKeepsUserSizeWhereContentGrows) {
  Tree tree;
  wxFrame *frame = tree.Frame();
  ZoadObject *root = tree.Record(ClassVGroup, {}, tree.Window());
  tree.Widget(root, ClassTextentry);  // grows horizontally only
  ZoadObject *button = tree.Widget(root, ClassButton);
  wxSizer *sizer = tree.Build(root);
  ASSERT_TRUE(sizer);
  wxMyBoxSizer *rootSizer = new wxMyBoxSizer(wxVERTICAL);
  // Wrapped in a box sizer with an 8-pixel border, which is then set on the root panel.
  rootSizer->Add(sizer, 0, LAYOUT_EXPAND | LAYOUT_ALL, 8);
  tree.Panel()->SetSizer(rootSizer);
  // The window record's root tag names the root group.
  static TagPair windowTags[] = {{TAG_RootObject, 0}, {TAG_DONE, 0}};
  windowTags[0].Data = (intptr_t)sizer;
  tree.Window()->CreationTags = windowTags;
  ApplySizeAttrs(frame, tree.Panel(), windowTags, root, 0);
  wxSize best = frame->GetClientSize();
  frame->SetClientSize(best.x + 100, best.y);  // the user widens the window

  // Freezes the frame until RelayoutWindow thaws it.
  SaveTopLevelSize(sizer);
  EXPECT_TRUE(frame->IsFrozen());
  button->Visible = 0;
  ((wxWindow *)button->BackendObject)->Show(false);
  // Item 1 is the gap in front of the button; it is hidden with the button, as a hidden child's
  // gap is.
  sizer->GetItem(1)->Show(false);  // the gap before the button
  RelayoutWindow(sizer);
  EXPECT_FALSE(frame->IsFrozen());
  wxSize after = frame->GetClientSize();
  EXPECT_EQ(after.x, best.x + 100) << "keeps the width the user gave it";
  EXPECT_LT(after.y, best.y) << "shrinks to the smaller content height";
  // Nothing in the window grows vertically any more, so the maximum height is the new, smaller
  // height.
  EXPECT_EQ(frame->GetMaxClientSize().y, after.y);
}

// Three Trees in turn. The first saves a geometry under the id "remembered" when its frame is
// deleted. The second, with the same id, gets that geometry back instead of its Left/Top tags. The
// third has no id, and only its tags place it.
TEST(WindowPlacement, RememberRestoresGeometry) {
  {
    Tree tree;
    wxFrame *frame = tree.Frame({{TAG_Remember, 1}, {TAG_Window_Left, 5}, {TAG_Window_Top, 5}},
                                "remembered");
    PlaceTopLevel(frame);
    // PlaceTopLevel names the frame after its id and registers it with wxPersistenceManager.
    EXPECT_EQ(frame->GetName(), "remembered");
    EXPECT_TRUE(wxPersistenceManager::Get().Find(frame));
    frame->SetSize(40, 60, 321, 234);
  }  // deleting the window saves its geometry
  {
    Tree tree;
    wxFrame *frame = tree.Frame({{TAG_Remember, 1}, {TAG_Window_Left, 5}, {TAG_Window_Top, 5}},
                                "remembered");
    frame->SetSize(0, 0, 100, 100);
    PlaceTopLevel(frame);
    EXPECT_EQ(frame->GetRect(), wxRect(40, 60, 321, 234));
  }
  {
    // Without an id Remember is ignored and Left/Top place the window.
    Tree tree;
    wxFrame *frame = tree.Frame({{TAG_Remember, 1}, {TAG_Window_Left, 5}, {TAG_Window_Top, 6}});
    PlaceTopLevel(frame);
    EXPECT_EQ(frame->GetPosition(), wxPoint(5, 6));
    EXPECT_FALSE(wxPersistenceManager::Get().Find(frame));
  }
}

// A remembered window with nothing saved for it yet (the first run) is sized
// and placed by its tags like any other; once its geometry was saved, that
// wins over the tags.
TEST(WindowPlacement, RememberUsesTheTagsUntilAGeometryIsSaved) {
  // A name of this process alone: nothing can have been saved under it.
  static const std::string id = "firstrun" + std::to_string(wxGetProcessId());
  // Width and height tags are given as well, so the first run shows all four tags applied while
  // there is nothing saved yet.
  const std::vector<TagPair> tags = {{TAG_Remember, 1},      {TAG_Window_Left, 15},
                                     {TAG_Window_Top, 25},   {TAG_Window_Width, 321},
                                     {TAG_Window_Height, 234}};
  {
    Tree tree;
    wxFrame *frame = tree.Frame(tags, id.c_str());
    frame->SetSize(0, 0, 100, 100);
    PlaceTopLevel(frame);
    EXPECT_EQ(frame->GetRect(), wxRect(15, 25, 321, 234));
    // Registered with wxPersistenceManager, so the geometry set next is saved when the Tree
    // deletes the frame.
    EXPECT_TRUE(wxPersistenceManager::Get().Find(frame)) << "saved when it goes";
    frame->SetSize(40, 60, 300, 200);
  }
  {
    Tree tree;
    wxFrame *frame = tree.Frame(tags, id.c_str());
    frame->SetSize(0, 0, 100, 100);
    PlaceTopLevel(frame);
    EXPECT_EQ(frame->GetRect(), wxRect(40, 60, 300, 200));
  }
}

// The settings file is outside input: a remembered window takes its saved
// geometry only as far as the screen can show it. A width of 40,000 reached
// GDK ("Native Windows wider or taller than 32767 pixels") and 2^31 - 1 made
// wx assert ("int overflow"); a window saved far off the screen came back
// there. Saved values inside the screen are taken as they are.
TEST(WindowPlacement, RememberedGeometryStaysOnTheScreen) {
  // Each case writes raw text for x, y, w and h under a fresh id for this process. These are the
  // keys the first case shows being read back for a frame named that id. Flush makes them readable
  // before the frame is placed.
  const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
  struct Case {
    const char *x, *y, *w, *h;
    // Cases with an empty Expected are only required to land inside the screen with a positive
    // size.
    wxRect Expected;  // empty: anywhere on the screen
  } cases[] = {
      {"40", "60", "321", "234", wxRect(40, 60, 321, 234)},
      {"0", "0", "40000", "300", wxRect()},
      {"10", "10", "2147483647", "2147483647", wxRect()},
      {"-2147483648", "99999999999999", "-5", "1e300", wxRect()},
      {"50000", "-40000", "200", "150", wxRect()},
      {"3000", "3000", "300", "200", wxRect()},
      {"20", "30", "wide", "", wxRect()},
  };
  wxConfigBase *config = wxConfigBase::Get();
  ASSERT_NE(config, nullptr);
  int n = 0;
  for (const Case &c : cases) {
    const std::string id = "saved" + std::to_string(n++) + "-" + std::to_string(wxGetProcessId());
    SCOPED_TRACE(id + ": " + c.x + ", " + c.y + ", " + c.w + " x " + c.h);
    const wxString key = "/Persistent_Options/Window/" + id + "/";
    config->Write(key + "x", c.x);
    config->Write(key + "y", c.y);
    config->Write(key + "w", c.w);
    config->Write(key + "h", c.h);
    config->Flush();
    // Collects anything wx or GTK prints to stderr during this case, and the case ends by
    // requiring that it stayed empty.
    StderrCapture complaints;
    Tree tree;
    wxFrame *frame = tree.Frame({{TAG_Remember, 1}}, id.c_str());
    // A known starting rect that the saved values must replace or correct.
    frame->SetSize(100, 100, 200, 100);
    PlaceTopLevel(frame);
    const wxRect rect = frame->GetRect();
    if (!c.Expected.IsEmpty()) EXPECT_EQ(rect, c.Expected);
    EXPECT_TRUE(screen.Contains(rect)) << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height;
    EXPECT_GT(rect.width, 0);
    EXPECT_GT(rect.height, 0);
    // A later pass of the loop: GDK has taken the size by then.
    frame->Show();
    EXPECT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
    EXPECT_EQ(complaints.Text(), "");
  }
}

// GTK's least size of a widget and the height it was given.
extern "C" {
// Declared by hand for the GTK calls below; GetHandle gives the GtkWidget as the void pointer they
// take.
void gtk_widget_get_preferred_width(void *widget, int *least, int *natural);
void gtk_widget_get_preferred_height_for_width(void *widget, int width, int *least, int *natural);
int gtk_widget_get_allocated_width(void *widget);
int gtk_widget_get_allocated_height(void *widget);
}

// Widgets that wx places at a size below GTK's least for them (set by hand
// here, as a squeezed pane or an early layout may leave them) are still
// given GTK's least size, cut at their parent's edge, and GTK says nothing
// ("size >= 0" in GtkScrollbar and GtkNotebook, "Negative content height").
TEST(GtkSizes, EveryWidgetGetsAtLeastGtksLeastSize) {
  // Called before any of the widgets below exist.
  KeepAllocationsAtLeastMinimum();
  StderrCapture complaints;
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "squeezed", wxPoint(0, 0), wxSize(300, 200));
  wxPanel *panel = new wxPanel(frame);
  wxArrayString rows;
  // Fifty rows, so the list box has more rows than it can show at any of its sizes here.
  for (int i = 0; i < 50; i++) rows.Add(wxString::Format("row %d", i));
  wxListBox *list = new wxListBox(panel, wxID_ANY, wxPoint(0, 0), wxSize(40, 80), rows);
  wxSlider *slider = new wxSlider(panel, wxID_ANY, 2, 0, 5, wxPoint(50, 0), wxSize(60, 40));
  wxNotebook *book = new wxNotebook(panel, wxID_ANY, wxPoint(120, 0), wxSize(150, 100));
  for (const char *title : {"first page", "second page", "third page"})
    book->AddPage(new wxPanel(book), title);
  frame->Show();
  // Waits until the list and the page view are shown and laid out, so the squeezed sizes below
  // replace a real layout.
  ASSERT_TRUE(WaitFor([&] { return OnScreenAndLaidOut(list) && OnScreenAndLaidOut(book); }));
  // Squeezed below what GTK needs for a scroll bar, a slider's trough and a
  // page view's tabs.
  list->SetSize(4, 4);
  slider->SetSize(3, 3);
  book->SetSize(6, 6);
  struct Widget {
    const char *Name;
    wxWindow *Window;
  } widgets[] = {{"list box", list}, {"slider", slider}, {"page view", book}};
  for (const Widget &w : widgets) {
    SCOPED_TRACE(w.Name);
    void *gtk = w.Window->GetHandle();
    int leastWidth = 0, leastHeight = 0, natural = 0;
    // Least width first, then the least height at that width, which is what GTK's allocation is
    // compared with.
    gtk_widget_get_preferred_width(gtk, &leastWidth, &natural);
    gtk_widget_get_preferred_height_for_width(gtk, leastWidth, &leastHeight, &natural);
    // Polls until GTK's allocation reaches at least the least size in both directions; the message
    // shows both sizes if it never does.
    EXPECT_TRUE(WaitFor([&] { return gtk_widget_get_allocated_width(gtk) >= leastWidth &&
                                     gtk_widget_get_allocated_height(gtk) >= leastHeight; }))
        << gtk_widget_get_allocated_width(gtk) << " x " << gtk_widget_get_allocated_height(gtk) << ", least "
        << leastWidth << " x " << leastHeight;
  }
  EXPECT_TRUE(LoopWentPast(50));
  EXPECT_EQ(complaints.Text(), "");
  // Destroy on a top-level window only schedules the deletion.
  frame->Destroy();
  EXPECT_TRUE(LoopWentPast());
}

// Both directions truncate toward zero. At 1.5, 3 scales in to 4 (from 4.5) and -3 to -4 (from
// -4.5, not -5); scaling out gives 2 and -2. At 2, 7 gives 14 in and 3 (from 3.5) out. A factor of
// 0 scales in to 0 and returns the input unchanged when scaling out, with no division by zero.
TEST(Scaling, TruncatesTowardZero) {
  struct Case {
    double Factor;
    int In, ScaledIn, ScaledOut;
  } cases[] = {{1.5, 3, 4, 2}, {1.5, -3, -4, -2}, {2, 7, 14, 3}, {0, 5, 0, 5}};
  for (const Case &c : cases) {
    ScaleGuard scale(c.Factor);
    EXPECT_EQ(ScaleIn(c.In), c.ScaledIn) << c.Factor << " " << c.In;
    EXPECT_EQ(ScaleOut(c.In), c.ScaledOut) << c.Factor << " " << c.In;
  }
}

}  // namespace
