// The class table and the lookups over it: element names by parent, attribute
// rows in their fixed order, method rows, value and form names.
#include <gtest/gtest.h>
#include <string.h>
#include "testsupport.h"
#include "velkara/classes.h"
#include "velkara/object.h"

namespace {

class ClassesTest : public ::testing::Test {
 protected:
  cvhost::Host host;
  void SetUp() override {
    UseHost(host);
    LinkClassTables();
  }
};

// A miss (null row) reads as tag 0, the value the cases use for not found.
uint32_t TagOf(const AttributeRow *row) { return row ? row->Tag : 0; }

TEST_F(ClassesTest, EveryClassHasOneKindAndTheSuperClassesAreTheThreeGiven) {
  for (int c = 0; c < CLASS_COUNT; c++) {
    uint32_t k = ClassTable[c].Kind;
    // A kind is a single bit. k & (k - 1) clears the lowest set bit, so 8 & 7 is 0 and passes,
    // while 12 & 11 is 8 and fails. A k of 0 fails on its own.
    EXPECT_TRUE(k && (k & (k - 1)) == 0) << "class " << c;
    int super = ClassTable[c].Super;
    // Only three classes have a super class: Dialog and Finddialog take Window, and Virtgroup
    // takes HGroup. All other classes have 0.
    if (c == ClassDialog || c == ClassFinddialog)
      EXPECT_EQ(super, ClassWindow);
    else if (c == ClassVirtgroup)
      EXPECT_EQ(super, ClassHGroup);
    else
      EXPECT_EQ(super, 0) << "class " << c;
    // Dynamic creation accepts every class but the application and the
    // entries that only live inside lists, trees, bars and accelerators.
    bool dynamic = (ClassTable[c].ParentMask & KindDynamicRoot) != 0;
    // Class numbers 1 to 47 carry KindDynamicRoot in their ParentMask, and no other class does.
    EXPECT_EQ(dynamic, c >= 1 && c <= 47) << "class " << c;
  }
}

TEST_F(ClassesTest, TheParentDecidesWhichClassAnElementNames) {
  struct Case {
    const char *element;
    uint32_t parentKind;
    int cls;
  } cases[] = {
      {"Column", KindTreeview, ClassTreeColumn},
      {"column", KindListview, ClassListviewColumn},
      {"Column", KindDynamicRoot, -1},
      {"Item", KindMenu, ClassMenuitem},
      {"ITEM", KindListviewColumn, ClassListviewItem},
      {"item", KindStatusbar, ClassStatusbarItem},
      {"Item", KindAccelerator, ClassAcceleratorItem},
      {"Item", KindGroup, -1},
      {"Button", KindGroup, ClassButton},
      {"button", KindToolbar, ClassToolbarButton},
      {"Button", KindDynamicRoot, ClassButton},
      {"Window", KindApplication, ClassWindow},
      {"Window", KindGroup, -1},
      {"application", KindRoot, ClassApplication},
      {"Application", KindDynamicRoot, -1},
      {"Node", KindNode, ClassNode},
      {"Leaf", KindTreeview, ClassLeaf},
      {"_virtgroup", KindGroup, ClassVirtgroup},
      {"VGroup", KindPageview, ClassVGroup},
      {"Nothing", 0xffffffff, -1},
  };
  // One element name resolves to different classes by the kind of its parent, in any letter case.
  // -1 means that parent cannot hold it, as for Column in a dynamic root or Window in a group.
  for (const Case &c : cases)
    EXPECT_EQ(ClassByElementAndParent(c.element, c.parentKind), c.cls)
        << c.element << " in kind 0x" << std::hex << c.parentKind;
  // Without a parent kind, "column" resolves to the tree's column.
  EXPECT_EQ(ClassByElementName("column"), ClassTreeColumn);
  EXPECT_EQ(ClassByElementName("nothing"), -1);
}

TEST_F(ClassesTest, AttributeLookupByNameFollowsTheFixedOrder) {
  struct Case {
    int cls;
    const char *name;
    uint32_t flags;
    uint32_t tag;  // 0: not found
  } cases[] = {
      {ClassWindow, "Title", FlagX, 0x8042ad3d},
      {ClassDialog, "title", FlagX, 0x8042ad3d},        // through the super class
      {ClassWindow, "Menubar", FlagX, 0x80000065},
      {ClassDialog, "Menubar", FlagX, 0},               // own class only
      {ClassFinddialog, "MENUBAR", 0, 0},
      {ClassDialog, "HideFromTaskbar", 0, 0},
      {ClassWindow, "Activate", FlagN, 0x80428d2f},
      {ClassDialog, "Activate", FlagN, 0},
      {ClassWindow, "CloseRequest", FlagX, 0},          // the row lacks X
      {ClassDialog, "CloseRequest", FlagN, 0x8042e86e},
      {ClassVirtgroup, "Frame", FlagX, 0x8042ac64},     // HGroup's row
      {ClassVirtgroup, "Horiz", FlagX, 0x8042536b},     // its own row
      {ClassVirtgroup, "Tooltip", 0, 0},                // no common table
      {ClassVirtgroup, "FontName", 0, 0},
      {ClassHGroup, "Tooltip", 0, 0},
      {ClassWindow, "Tooltip", 0, 0},
      {ClassButton, "Tooltip", FlagX | FlagS, 0x80428fe3},
      {ClassButton, "Menubar", 0, 0},
      {ClassWindow, "Width", FlagX, 0x8042dcae},        // its own Width
      {ClassButton, "width", FlagX, 0x8042b59c},        // the common Width
      {ClassButton, "ContextMenu", FlagN, 0x8042b704},
      {ClassMenuitem, "Selected", FlagX, 0x8042562a},   // same name: the flag decides
      {ClassMenuitem, "Selected", FlagN, 0x80426f32},
      {ClassListviewColumn, "Icon", FlagX | FlagG, 0x8000006b},
      {ClassTreeColumn, "Icon", FlagG, 0},
      {ClassMenubar, "Title", 0, 0},                    // no attribute table
      {ClassRectangle, "Hide", FlagX, 0x80429ba8},      // empty table, common rows
      {-1, "Title", 0, 0},
      {CLASS_COUNT, "Title", 0, 0},
  };
  // A row is returned only when its Flags hold every requested flag, so CloseRequest asked with
  // FlagX misses while FlagN finds it. Dialog reaches Window's Title and CloseRequest but finds no
  // Menubar or Activate.
  for (const Case &c : cases)
    EXPECT_EQ(TagOf(FindAttributeByName(c.cls, c.name, c.flags)), c.tag)
        << "class " << c.cls << " " << c.name;
  // A null name finds nothing rather than matching an unnamed row.
  EXPECT_EQ(FindAttributeByName(ClassWindow, NULL, 0), nullptr);
}

TEST_F(ClassesTest, AttributeLookupByTagSearchesOwnAndCommonTablesOnly) {
  struct Case {
    int cls;
    uint32_t tag;
    bool found;
  } cases[] = {
      {ClassButton, 0x8042654b, true},   // own
      {ClassButton, 0x80428fe3, true},   // common
      {ClassButton, 0x80000097, true},   // unnamed common row
      {ClassDialog, 0x8042ad3d, false},  // the super class is not searched
      {ClassVirtgroup, 0x8042ac64, false},
      {ClassHGroup, 0x80428fe3, false},
      {ClassWindow, 0x80000066, true},   // unnamed own row
      {ClassMenubar, 0x8042ad3d, false},
  };
  // By tag the super class is never searched, unlike by name: Dialog misses the Title tag that its
  // name lookup finds. Unnamed rows are found here, own or common.
  for (const Case &c : cases) {
    AttributeRow *row = FindAttributeByTag(c.cls, c.tag);
    EXPECT_EQ(row != nullptr, c.found) << "class " << c.cls << " tag 0x" << std::hex << c.tag;
    if (row) {
      EXPECT_EQ(row->Tag, c.tag);
    }
  }
}

TEST_F(ClassesTest, MethodLookupByName) {
  struct Case {
    int cls;
    const char *name;
    uint32_t id;
  } cases[] = {
      {ClassDialog, "ShowModal", 0x8000005d},
      {ClassDialog, "showmodal", 0x8000005d},
      {ClassWindow, "ShowModal", 0},
      {ClassFinddialog, "ShowModal", 0},   // Dialog is not its super class
      {ClassVirtgroup, "Append", 0x109},   // HGroup's method
      {ClassVirtgroup, "Redraw", 0},
      {ClassHGroup, "Redraw", 0},
      {ClassButton, "Redraw", 0x800000ac},
      {ClassApplication, "AddWindow", 0x109},
      {ClassApplication, "Append", 0},
      {ClassMenubar, "Nothing", 0},
  };
  // Dialog finds its own ShowModal, which Window and Finddialog lack. Virtgroup reaches HGroup's
  // Append. The common Redraw answers for Button but not for HGroup or Virtgroup.
  for (const Case &c : cases) {
    MethodRow *row = FindMethodByName(c.cls, c.name);
    EXPECT_EQ(row ? row->Id : 0, c.id) << "class " << c.cls << " " << c.name;
  }
}

TEST_F(ClassesTest, ValueNamesInAnyCase) {
  AttributeRow *left = FindAttributeByName(ClassWindow, "Left", FlagX);
  ASSERT_NE(left, nullptr);
  ASSERT_EQ(left->Type, (uint32_t)TypeNumberOrName);
  const ValueTable *values = (const ValueTable *)left->Extra;
  struct Case {
    const char *name;
    bool found;
    intptr_t value;
  } cases[] = {
      {"Centered", true, -1}, {"CENTERED", true, -1}, {"moused", true, -2},
      {"Center", false, 0},   {"", false, 0},         {"Centered ", false, 0},
  };
  // v starts at 12345, so each case also checks that a miss leaves the output untouched and a hit
  // writes the value. Names match whole and in any case, so a prefix or a trailing space misses.
  for (const Case &c : cases) {
    intptr_t v = 12345;
    EXPECT_EQ(LookupValueName(values, c.name, &v), c.found ? 1 : 0) << c.name;
    EXPECT_EQ(v, c.found ? c.value : 12345) << c.name;
  }
  // A null name or a null table returns 0, even with a null output pointer.
  EXPECT_EQ(LookupValueName(values, NULL, NULL), 0);
  EXPECT_EQ(LookupValueName(NULL, "Centered", NULL), 0);
}

TEST_F(ClassesTest, FormNames) {
  auto forms = [](const char *name) {
    AttributeRow *row = FindAttributeByName(ClassWindow, name, FlagX);
    EXPECT_NE(row, nullptr) << name;
    EXPECT_EQ(row ? row->Type : 0, (uint32_t)TypeNumberOrForm) << name;
    return row ? (const FormTable *)row->Extra : nullptr;
  };
  struct Case {
    const char *attr, *text;
    bool found;
    intptr_t value;
  } cases[] = {
      {"Width", "Screen:3", true, -203},
      {"Width", "screen:3", true, -203},
      {"Width", "SCREEN:0", true, -200},
      {"Width", "Screen", false, 0},  // the row has a converter
      {"Width", "Screen:", false, 0},
      {"Width", "Screen:3x", false, 0},
      {"Width", "Screen 3", false, 0},
      {"Width", "Screen:99999999999999999999", false, 0},
      {"Width", "Default", true, -1001},
      {"Width", "default", true, -1001},
      {"Width", "Default:3", false, 0},
      {"Height", "Screen:10", true, -210},
      {"Top", "Delta:5", true, -8},
      {"Top", "delta:0", true, -3},
      {"Top", "Centered", true, -1},
      {"Top", "moused", true, -2},
      {"Top", "Delta", false, 0},
      {"Top", "Screen:3", false, 0},
  };
  // Forms ending in ":n" take the number into the value, as the cases show. Screen:n gives -200 -
  // n (Screen:3 is -203, Height's Screen:10 is -210), and Delta:n gives -3 - n (Delta:5 is -8).
  // Names without a number, such as Default or Centered, match only when bare.
  for (const Case &c : cases) {
    // 777 checks that rejected text writes nothing: an empty or trailing number, a space, a number
    // too large, or a form from another table.
    intptr_t v = 777;
    EXPECT_EQ(LookupFormName(forms(c.attr), c.text, &v), c.found ? 1 : 0) << c.attr << " " << c.text;
    EXPECT_EQ(v, c.found ? c.value : 777) << c.attr << " " << c.text;
  }
}

TEST_F(ClassesTest, Predicates) {
  const int groups[] = {6, 7, 8, 9, 11, 12, 13, 14};
  const int parents[] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 17, 39, 40, 43, 45, 47, 49, 51};
  const int common[] = {9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                        28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 46};
  auto in = [](const int *set, size_t n, int c) {
    for (size_t i = 0; i < n; i++)
      if (set[i] == c) return true;
    return false;
  };
  // A zeroed object stands in for an existing child. With it, CanHaveChildren also allows
  // Menuitem, the only class whose answer changes.
  ZoadObject child{};
  // Each predicate is compared for every class against the lists above, so a class added to or
  // dropped from a set fails here.
  for (int c = 0; c < CLASS_COUNT; c++) {
    EXPECT_EQ(IsGroupClass(c), in(groups, 8, c) ? 1 : 0) << c;
    EXPECT_EQ(UsesCommonTables(c), in(common, sizeof common / sizeof *common, c) ? 1 : 0) << c;
    bool descend = in(parents, sizeof parents / sizeof *parents, c);
    EXPECT_EQ(CanHaveChildren(NULL, c), descend ? 1 : 0) << c;
    EXPECT_EQ(CanHaveChildren(&child, c), descend || c == ClassMenuitem ? 1 : 0) << c;
  }
  struct Name {
    int cls;
    const char *name;
  } names[] = {{5, "Menuitem"}, {48, "Treeviewcolumn"}, {49, "Treeviewnode"}, {50, "Treeviewleaf"},
               {51, "Listviewcolumn"}, {52, "Item"}, {53, "Toolbarbutton"}, {54, "Statusbaritem"},
               {55, "Item"}, {11, "_Virtgroup"}, {0, "Application"}, {15, "Button"}};
  // Script names are fixed per class number, and two classes both answer "Item".
  for (const Name &n : names) EXPECT_STREQ(ScriptClassName(n.cls), n.name);
}

TEST_F(ClassesTest, ResetGivenFlagsClearsEveryTableSearched) {
  AttributeRow *title = FindAttributeByName(ClassDialog, "Title", 0);    // Window's table
  AttributeRow *tooltip = FindAttributeByName(ClassButton, "Tooltip", 0);  // common table
  AttributeRow *text = FindAttributeByName(ClassButton, "Text", 0);      // Button's own
  ASSERT_TRUE(title && tooltip && text);
  // FlagGiven is set by hand in three tables: Window's, the common one and Button's own.
  title->Flags |= FlagGiven;
  tooltip->Flags |= FlagGiven;
  text->Flags |= FlagGiven;
  // Button's reset clears its own table and the common one but not Window's, which Button never
  // searches.
  EXPECT_GT(ResetGivenFlags(ClassButton), 0);  // Text is always passed
  EXPECT_FALSE(tooltip->Flags & FlagGiven);
  EXPECT_FALSE(text->Flags & FlagGiven);
  EXPECT_TRUE(title->Flags & FlagGiven);
  // Dialog's reset reaches Window's table through the super class and clears only FlagGiven,
  // leaving FlagX. The shared tables end the test with no FlagGiven set.
  EXPECT_GT(ResetGivenFlags(ClassDialog), 0);  // Title is always passed
  EXPECT_FALSE(title->Flags & FlagGiven);
  EXPECT_TRUE(title->Flags & FlagX);
}

}  // namespace
