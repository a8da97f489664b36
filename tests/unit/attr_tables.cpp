// Structural checks of the attribute, method and value tables, and spot checks
// of single rows.
#include <gtest/gtest.h>
#include <string.h>
#include <strings.h>
#include <set>
#include <string>
#include <vector>
#include "velkara/classes.h"
#include "velkara/methods.h"
#include "velkara/tables.h"

namespace {

// Pairs each table with its own spelling, so a failed expectation can name the table. The four
// structs differ only in the row type, which picks the CountRows overload.
struct NamedAttrTable { const char *name; AttributeRow *rows; };
struct NamedMethodTable { const char *name; MethodRow *rows; };
struct NamedValueTable { const char *name; const ValueTable *rows; };
struct NamedFormTable { const char *name; FormTable *rows; };

#define T(x) {#x, x}
// Every attribute table the structural tests walk. A table left out here is not checked and is not
// treated as a neighbour by ExpectNoOverlap.
const NamedAttrTable kAttrTables[] = {
    T(CommonAttributes), T(ApplicationAttributes), T(WindowAttributes), T(MenuAttributes),
    T(MenuitemAttributes), T(GroupAttributes), T(ScrollgroupAttributes),
    T(ScrollcanvasAttributes), T(VirtgroupAttributes), T(PageviewAttributes),
    T(SplitterAttributes), T(ButtonAttributes), T(ChoiceAttributes), T(ListviewAttributes),
    T(RadioAttributes), T(TextAttributes), T(TextentryAttributes), T(ProgressbarAttributes),
    T(SliderAttributes), T(CheckboxAttributes), T(TextviewAttributes), T(HSpaceAttributes),
    T(VSpaceAttributes), T(LabelAttributes), T(ScrollbarAttributes), T(ImageAttributes),
    T(CorvantisAttributes), T(PopcolorAttributes), T(PopfileAttributes), T(PoppathAttributes),
    T(PopfontAttributes), T(ComboboxAttributes), T(TreeviewAttributes), T(ToolbarAttributes),
    T(TexteditorAttributes), T(HTMLviewAttributes), T(StatusbarAttributes),
    T(BusybarAttributes), T(AcceleratorAttributes), T(HyperlinkAttributes),
    T(FinddialogAttributes), T(TreeColumnAttributes), T(NodeAttributes), T(LeafAttributes),
    T(ListviewColumnAttributes), T(ListviewItemAttributes), T(ToolbarButtonAttributes),
    T(StatusbarItemAttributes), T(AcceleratorItemAttributes), T(LeafItemAttributes),
    T(EmptyAttributes),
};
const NamedMethodTable kMethodTables[] = {
    T(CommonMethods), T(ApplicationMethods), T(DialogMethods), T(MenuMethods),
    T(GroupMethods), T(ScrollcanvasMethods), T(PageviewMethods), T(SplitterMethods),
    T(ChoiceMethods), T(ListviewMethods), T(RadioMethods), T(TextentryMethods),
    T(TextviewMethods), T(CorvantisMethods), T(ComboboxMethods), T(TreeviewMethods),
    T(TexteditorMethods), T(HTMLviewMethods), T(BusybarMethods), T(NodeMethods),
    T(LeafMethods),
};
// IsValueTable accepts an Extra pointer only when it is the start of one of these arrays.
const NamedValueTable kValueTables[] = {
    T(FontSizeValues), T(FontStyleValues), T(WindowLeftValues), T(OrientationValues),
    T(ItemTypeValues), T(ImageTypeValues), T(HAlignValues), T(VAlignValues),
    T(PageActiveValues), T(PageModeValues), T(PagePositionValues), T(IconPosValues),
    T(ButtonHintValues), T(ChoiceActiveValues), T(ListActiveValues), T(ListForceModeValues),
    T(ItemStyleValues), T(AlignValues), T(BorderScrollerValues), T(TreeForceModeValues),
    T(ViewModeValues), T(SortOrderValues), T(ModifierValues), T(HelpNodeValues),
    T(PageIdValues), T(ActiveEntryValues), T(ChoiceInsertValues), T(RemovePositionValues),
    T(ListMoveValues), T(ListInsertValues), T(ListJumpValues), T(ListSelectValues),
    T(SelectModeValues), T(ColumnPositionValues), T(ComboInsertValues), T(TreeRootValues),
    T(TreeInsertPositionValues), T(TreeRemoveValues), T(TreeNodeValues),
    T(TreeEntryPositionValues), T(TextInsertPositionValues), T(SearchFlagValues),
};
const NamedFormTable kFormTables[] = {
    T(WindowWidthForms), T(WindowHeightForms), T(WindowTopForms),
};
#undef T

// Generous bounds: walking further means a terminator is missing.
const size_t kMaxAttrRows = 64, kMaxMethodRows = 32, kMaxValueRows = 16;

// Number of rows before the terminator, or kMaxAttrRows + 1 when none is found.
size_t CountRows(const AttributeRow *t) {
  size_t n = 0;
  while (n <= kMaxAttrRows && t[n].Tag != 0) n++;
  return n;
}
// The same walk for method rows, which end at an Id of 0. A result of kMaxMethodRows + 1 means no
// terminator was met in range.
size_t CountRows(const MethodRow *t) {
  size_t n = 0;
  while (n <= kMaxMethodRows && t[n].Id != 0) n++;
  return n;
}
// Value rows end at a null Name. The walk reads at most kMaxValueRows + 1 rows, so a runaway table
// stops the count rather than the program.
size_t CountRows(const ValueTable *t) {
  size_t n = 0;
  while (n <= kMaxValueRows && t[n].Name != NULL) n++;
  return n;
}
size_t CountRows(const FormTable *t) {
  size_t n = 0;
  while (n <= kMaxValueRows && t[n].Name != NULL) n++;
  return n;
}

// The match is by identity, not content: an Extra pointing into the middle of a table, or at a
// copy of one, fails.
bool IsValueTable(const void *p) {
  for (const NamedValueTable &v : kValueTables)
    if (v.rows == p) return true;
  return false;
}
bool IsFormTable(const void *p) {
  for (const NamedFormTable &f : kFormTables)
    if (f.rows == p) return true;
  return false;
}

// The eleven type words an attribute row may carry. Any other Type fails
// TypesFlagsAndExtrasAreConsistent.
const uint32_t kTypes[] = {TypeNumber,          TypeString,       TypeBoolean,
                           TypeName,            TypeColour,       TypeNumberOrName,
                           TypeInvertedBoolean, TypeNumberOrForm, TypeFlagSet,
                           TypeObjectId,        TypePointer};
const uint32_t kStaticFlags = FlagX | FlagS | FlagG | FlagA | FlagL | FlagN | FlagR | FlagO |
                              FlagI | FlagNum | FlagF;  // FlagGiven is set at run time only
// The flags by which a lookup selects a row. Two rows of one name must not share any of them.
const uint32_t kLookupFlags = FlagX | FlagS | FlagG | FlagN;

// Every bit a method argument type word may carry.
const uint32_t kMethodTypeBits = 0x1 | 0x2 | 0x8 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 |
                                 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x20000 | 0x40000 |
                                 0x80000 | 0x800000 | 0x1000000 | 0x2000000;

// Each table's rows end before the first row of any other table of the list:
// a missing terminator would walk into the neighbouring array.
template <typename Row, typename Named, size_t N>
void ExpectNoOverlap(const Named (&tables)[N]) {
  // For each pair of distinct tables a and b, end is the address of a's terminator as CountRows
  // finds it. If b starts after a's first row and no later than that terminator, a's counted rows
  // reach into b.
  for (const Named &a : tables) {
    const Row *end = a.rows + CountRows(a.rows);
    for (const Named &b : tables) {
      if (a.rows == b.rows) continue;
      EXPECT_FALSE(b.rows > a.rows && b.rows <= end) << a.name << " runs into " << b.name;
    }
  }
}

TEST(AttributeTables, EveryTableEndsWithAZeroRow) {
  for (const NamedAttrTable &t : kAttrTables) {
    size_t n = CountRows(t.rows);
    // ASSERT_LE ends the test at the first table with no terminator in range, before t.rows[n] is
    // read past the walk.
    ASSERT_LE(n, kMaxAttrRows) << t.name;
    // Every field of the terminator row is checked, not only the Tag that ends the count.
    const AttributeRow &z = t.rows[n];
    EXPECT_TRUE(z.Name == NULL && z.Type == 0 && z.Extra == NULL && z.DefaultNumber == 0 &&
                z.TriggerValue == 0 && z.Flags == 0)
        << t.name << ": terminator row not cleared";
  }
  // This runs after the loop, when every table is known to end within bounds, so the overlap walk
  // cannot run on.
  ExpectNoOverlap<AttributeRow>(kAttrTables);
}

TEST(AttributeTables, NamesAreUniqueForEveryLookup) {
  // Two rows of one table may share a name only when no lookup (XML, Set,
  // Get, Notify) could match both.
  for (const NamedAttrTable &t : kAttrTables) {
    for (const AttributeRow *a = t.rows; a->Tag; a++) {
      for (const AttributeRow *b = a + 1; b->Tag; b++) {
        EXPECT_NE(a->Tag, b->Tag) << t.name << ": tag twice";
        // Names compare without regard to case. Pairs where either row is unnamed, or the names
        // differ, need no flag check.
        if (!a->Name || !b->Name || strcasecmp(a->Name, b->Name) != 0) continue;
        // Example: Menuitem has two Selected rows, one with FlagN only and one with FlagX | FlagS
        // | FlagG. Their common lookup flags are 0, so both may stay.
        EXPECT_EQ(0u, a->Flags & b->Flags & kLookupFlags) << t.name << ": " << a->Name;
      }
    }
  }
}

TEST(AttributeTables, TypesFlagsAndExtrasAreConsistent) {
  for (const NamedAttrTable &t : kAttrTables) {
    for (const AttributeRow *r = t.rows; r->Tag; r++) {
      std::string where = std::string(t.name) + " " + (r->Name ? r->Name : "(unnamed)");
      bool known = false;
      for (uint32_t ty : kTypes) known |= r->Type == ty;
      EXPECT_TRUE(known) << where << ": type " << std::hex << r->Type;
      EXPECT_EQ(0u, r->Flags & ~kStaticFlags) << where;
      // Extra's meaning follows Type. Names, number-or-name and flag sets point at a listed value
      // table, and number-or-form points at a listed form table.
      switch (r->Type) {
        case TypeName: case TypeNumberOrName: case TypeFlagSet:
          EXPECT_TRUE(IsValueTable(r->Extra)) << where << ": needs a value table";
          break;
        case TypeNumberOrForm:
          EXPECT_TRUE(IsFormTable(r->Extra)) << where << ": needs a form table";
          break;
        case TypeString:
          // A string row may carry an Extra, such as Window's Title with the string checked in
          // SpotChecks, but never a value or form table.
          EXPECT_FALSE(IsValueTable(r->Extra) || IsFormTable(r->Extra)) << where;
          break;
        default:
          EXPECT_EQ(nullptr, r->Extra) << where;
      }
      // Unnamed rows are never looked up by name: always passed, or notifiable.
      if (!r->Name) {
        EXPECT_NE(0u, r->Flags & (FlagA | FlagN)) << where;
      }
      // Only notifiable rows carry a trigger.
      if (!(r->Flags & FlagN)) {
        EXPECT_EQ(0u, r->TriggerValue) << where;
      }
      // FlagL and FlagF are accepted only on string rows; a row with either flag and any other
      // type fails here.
      if (r->Flags & (FlagL | FlagF)) {
        EXPECT_EQ(TypeString, r->Type) << where;
      }
    }
  }
}

TEST(AttributeTables, ValueAndFormTablesEndWithANullName) {
  for (const NamedValueTable &v : kValueTables) {
    size_t n = CountRows(v.rows);
    ASSERT_LE(n, kMaxValueRows) << v.name;
    // Each table needs at least one named row, and its terminator must carry Value 0 as well as a
    // null Name.
    EXPECT_GT(n, 0u) << v.name;
    EXPECT_EQ(0, v.rows[n].Value) << v.name;
    std::set<std::string> names;
    for (size_t i = 0; i < n; i++) {
      // Names are folded to lower case byte by byte before going into the set, so "Centered" and
      // "CENTERED" in one table count as a duplicate.
      std::string lower(v.rows[i].Name);
      for (char &c : lower) c = (char)tolower((unsigned char)c);
      EXPECT_TRUE(names.insert(lower).second) << v.name << ": " << v.rows[i].Name;
    }
  }
  ExpectNoOverlap<ValueTable>(kValueTables);
  // Form tables are checked only for a terminator within bounds and for at least one row. Their
  // names are not compared here.
  for (const NamedFormTable &f : kFormTables) {
    size_t n = CountRows(f.rows);
    ASSERT_LE(n, kMaxValueRows) << f.name;
    EXPECT_GT(n, 0u) << f.name;
  }
  ExpectNoOverlap<FormTable>(kFormTables);
}

TEST(AttributeTables, ClassIndexHoldsOwnTablesOnly) {
  for (int c = 0; c < CLASS_COUNT; c++) {
    AttributeRow *t = AttributeTableOfClass[c];
    // No class's own entry is CommonAttributes, which the lookups search beside a class's table.
    EXPECT_NE(CommonAttributes, t) << c;
    // Menubar is the one class with no attribute table. Every other class has a non-null table
    // that is one of kAttrTables.
    if (c == ClassMenubar) {
      EXPECT_EQ(nullptr, t);
      continue;
    }
    ASSERT_NE(nullptr, t) << c;
    bool listed = false;
    for (const NamedAttrTable &n : kAttrTables) listed |= n.rows == t;
    EXPECT_TRUE(listed) << c;
    // The check holds both ways: these four classes have a table whose first row is the
    // terminator, and no other class may.
    bool empty = c == ClassDialog || c == ClassRectangle || c == ClassHLine || c == ClassVLine;
    EXPECT_EQ(empty, t[0].Tag == 0) << c;
  }
  for (int c = 0; c < CLASS_COUNT; c++) {
    MethodRow *m = MethodTableOfClass[c];
    EXPECT_NE(CommonMethods, m) << c;
    // A class may have a null method table, but a non-null one is never empty and never
    // CommonMethods.
    if (m) {
      EXPECT_NE(0u, m[0].Id) << c;
    }
  }
}

TEST(MethodTables, EveryTableEndsWithAZeroRowAndSlotsArePacked) {
  for (const NamedMethodTable &t : kMethodTables) {
    size_t n = CountRows(t.rows);
    ASSERT_LE(n, kMaxMethodRows) << t.name;
    EXPECT_EQ(nullptr, t.rows[n].Name) << t.name;
    // i runs to n inclusive, so the terminator's slots are checked too.
    for (size_t i = 0; i <= n; i++) {
      const MethodRow &r = t.rows[i];
      std::string where = std::string(t.name) + " " + (r.Name ? r.Name : "(end)");
      bool ended = i == n;  // the terminator's slots are all empty
      for (int s = 0; s < METHOD_ARG_SLOTS; s++) {
        const MethodArg &a = r.Args[s];
        // Slots fill from the front. From the first slot of type 0 on, every slot must have Type
        // and Extra 0, so a gap before a used slot fails.
        if (a.Type == 0) ended = true;
        if (ended) {
          EXPECT_TRUE(a.Type == 0 && a.Extra == 0) << where << " slot " << s;
          continue;
        }
        EXPECT_EQ(0u, a.Type & ~kMethodTypeBits) << where << " slot " << s;
        // Bit 0x80000 is masked off before the type is matched, so it may go with any of these
        // types. Example: InsertColumn's third slot, 0x2080000, masks to 0x2000000 and so must
        // point at ListviewColumnAttributes.
        uint32_t conv = a.Type & ~0x80000u;
        // These type words take a listed value table in Extra, which holds it as an integer, hence
        // the cast.
        if (conv == 0x8 || conv == 0x80 || conv == 0x2000 || conv == 0x4000 || conv == 0x8000 ||
            conv == 0x10000 || conv == 0x1000000) {
          EXPECT_TRUE(IsValueTable((const void *)a.Extra)) << where << " slot " << s;
        }
        if (conv == 0x2000000) {
          EXPECT_EQ((intptr_t)ListviewColumnAttributes, a.Extra) << where << " slot " << s;
        }
      }
    }
    // Method names within a table must differ, compared without case. The terminator is left out
    // because its Name is null.
    for (size_t i = 0; i < n; i++)
      for (size_t j = i + 1; j < n; j++)
        EXPECT_NE(0, strcasecmp(t.rows[i].Name, t.rows[j].Name)) << t.name << " " << t.rows[i].Name;
  }
  ExpectNoOverlap<MethodRow>(kMethodTables);
}

// Every method number has one name in velkara/methods.h, and every row of a
// method table (the tables as classes and scripts reach them, and the common
// table) carries a number that has a name. Rows of one table may share a
// number (InsertNode and InsertLeaf, the editor's Cut and Copy), never a
// name (checked above).
TEST(MethodTables, EveryNumberHasOneName) {
  // With an empty name list, every row below would fail the count check, so the test stops here
  // first.
  ASSERT_GT(MethodNumberNameCount, 0);
  std::set<uint32_t> numbers;
  std::set<std::string> names;
  for (int i = 0; i < MethodNumberNameCount; i++) {
    const MethodNumberName &m = MethodNumberNames[i];
    // The two sets make the list one-to-one: a number or a name seen twice fails its insert.
    EXPECT_TRUE(numbers.insert(m.Number).second) << m.Name << ": its number has another name too";
    EXPECT_TRUE(names.insert(m.Name).second) << m.Name << ": named twice";
  }
  // The per-class tables are added to the listed ones. A table reached both ways is simply checked
  // twice.
  std::vector<NamedMethodTable> tables(std::begin(kMethodTables), std::end(kMethodTables));
  for (int c = 0; c < CLASS_COUNT; c++)
    if (MethodTableOfClass[c]) tables.push_back({"MethodTableOfClass[class]", MethodTableOfClass[c]});
  for (const NamedMethodTable &t : tables) {
    ASSERT_LE(CountRows(t.rows), kMaxMethodRows) << t.name;
    for (const MethodRow *r = t.rows; r->Id; r++)
      EXPECT_EQ(1u, numbers.count(r->Id))
          << t.name << " " << r->Name << ": number 0x" << std::hex << r->Id << " has no name";
  }
}

// ---- Spot checks of single rows ----

const AttributeRow *FindRow(const AttributeRow *t, const char *name, uint32_t flag) {
  // With flag 0 the mask test always holds, so the first row of that name wins. With a flag, only
  // a row carrying it matches. A null table finds nothing.
  for (; t && t->Tag; t++)
    if (t->Name && strcasecmp(t->Name, name) == 0 && (t->Flags & flag) == flag) return t;
  return NULL;
}

TEST(AttributeTables, SpotChecks) {
  struct Case {
    const AttributeRow *table;
    const char *name;
    uint32_t need;  // a flag that selects among rows of one name
    uint32_t tag, type, flags;
    intptr_t def;
    uint32_t trigger;
  };
  // Each case picks a row by table, name and selecting flag, and gives every field the row must
  // hold.
  const Case cases[] = {
      {CommonAttributes, "ContextMenu", 0, 0x8042b704, TypeString, FlagX | FlagS | FlagG | FlagN, 0, 0},
      {CommonAttributes, "FontStyle", 0, 0x8000025b, TypeFlagSet, FlagX | FlagS | FlagG, 0, 0},
      {AttributeTableOfClass[ClassWindow], "Menubar", 0, 0x80000065, TypeString, FlagX | FlagO, 0, 0},
      {AttributeTableOfClass[ClassWindow], "Open", 0, 0x80428aa0, TypeBoolean, FlagX | FlagS | FlagG | FlagA, 1, 0},
      {AttributeTableOfClass[ClassWindow], "CloseRequest", 0, 0x8042e86e, TypeNumber, FlagN, 0, 1},
      {AttributeTableOfClass[ClassMenuitem], "Selected", FlagN, 0x80426f32, TypeNumber, FlagN, 0, TriggerEveryTime},
      {AttributeTableOfClass[ClassMenuitem], "Selected", FlagX, 0x8042562a, TypeBoolean, FlagX | FlagS | FlagG, 0, 0},
      {AttributeTableOfClass[ClassPageview], "Active", 0, 0x80424199, TypeNumberOrName, FlagX | FlagS | FlagG | FlagN | FlagNum, 0, TriggerEveryTime},
      {AttributeTableOfClass[ClassListview], "SortColumn", 0, 0x8042cafb, TypeNumber, FlagX | FlagS | FlagG | FlagN, 0, TriggerEveryTime},
      {AttributeTableOfClass[ClassProgressbar], "Horiz", 0, 0x804232dd, TypeBoolean, FlagX | FlagA, 1, 0},
      {AttributeTableOfClass[ClassImage], "Brush", 0, 0x80000053, TypeNumber, FlagX | FlagS | FlagR | FlagI, 0, 0},
      {AttributeTableOfClass[ClassCombobox], "Popup", 0, 0x80000265, TypeNumber, FlagA | FlagN, 0, TriggerEveryTime},
      {AttributeTableOfClass[ClassTreeview], "Active", 0, 0x80020020, TypeObjectId, FlagS | FlagG | FlagN, 0, TriggerEveryTime},
      {AttributeTableOfClass[ClassTexteditor], "HasChanged", 0, 0xad00004b, TypeBoolean, FlagS | FlagG | FlagN, 0, 1},
      {AttributeTableOfClass[ClassNode], "Name", 0, 0x80000022, TypeString, FlagX | FlagS | FlagG | FlagL | FlagR, 0, 0},
      {AttributeTableOfClass[ClassToolbarButton], "Selected", FlagN, 0x8042654b, TypeNumber, FlagN, 0, 1},
      {AttributeTableOfClass[ClassAcceleratorItem], "Mod", 0, 0x800000d2, TypeFlagSet, FlagX, 0, 0},
      {LeafItemAttributes, "Icon", 0, 0x80000070, TypeNumber, FlagX, 0, 0},
  };
  // ASSERT_NE ends the test at the first row not found, before its fields are read.
  for (const Case &c : cases) {
    const AttributeRow *r = FindRow(c.table, c.name, c.need);
    ASSERT_NE(nullptr, r) << c.name;
    EXPECT_EQ(c.tag, r->Tag) << c.name;
    EXPECT_EQ(c.type, r->Type) << c.name;
    EXPECT_EQ(c.flags, r->Flags) << c.name;
    EXPECT_EQ(c.def, r->DefaultNumber) << c.name;
    EXPECT_EQ(c.trigger, r->TriggerValue) << c.name;
  }

  const AttributeRow *title = FindRow(WindowAttributes, "Title", 0);
  ASSERT_NE(nullptr, title);
  // Title's Extra is a plain string, not a table: the case allowed for string rows above.
  EXPECT_STREQ(":::apptitle:::", (const char *)title->Extra);
  EXPECT_EQ(WindowTopForms, FindRow(WindowAttributes, "Top", 0)->Extra);
  EXPECT_EQ(WindowLeftValues, FindRow(WindowAttributes, "Left", 0)->Extra);
  // v starts at 0, so a PageDown missing from ListActiveValues fails the check just as a wrong
  // value does.
  intptr_t v = 0;
  for (const ValueTable *p = ListActiveValues; p->Name; p++)
    if (strcmp(p->Name, "PageDown") == 0) v = p->Value;
  EXPECT_EQ(-7, v);
}

TEST(MethodTables, SpotChecks) {
  // The same walk as FindRow with no flag: the first row in table order whose name matches in any
  // case.
  auto find = [](const MethodRow *t, const char *name) -> const MethodRow * {
    for (; t && t->Id; t++)
      if (strcasecmp(t->Name, name) == 0) return t;
    return NULL;
  };
  const MethodRow *r = find(MethodTableOfClass[ClassListview], "InsertColumn");
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(0x80000277u, r->Id);
  EXPECT_EQ(0x2080000u, r->Args[2].Type);

  r = find(MethodTableOfClass[ClassTexteditor], "MarkAll");
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(0xad00002cu, r->Id);
  EXPECT_EQ(0x21u, r->Args[0].Type);
  // Extra holds plain numbers too: -1 in MarkAll's first slot and 0 in its second.
  EXPECT_EQ(-1, r->Args[0].Extra);
  EXPECT_EQ(0, r->Args[1].Extra);

  r = find(MethodTableOfClass[ClassTexteditor], "Paste");
  ASSERT_NE(nullptr, r);
  // A slot's Extra may also hold a string pointer.
  EXPECT_STREQ("PASTE", (const char *)r->Args[0].Extra);

  r = find(MethodTableOfClass[ClassTreeview], "InsertNode");
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(0x80020011u, r->Id);
  EXPECT_EQ(0x21u, r->Args[3].Type);
  EXPECT_EQ(2, r->Args[3].Extra);

  r = find(MethodTableOfClass[ClassDialog], "EndModal");
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(0x8000005eu, r->Id);
  EXPECT_EQ(0x80001u, r->Args[1].Type);

  r = find(MethodTableOfClass[ClassApplication], "ShowHelp");
  ASSERT_NE(nullptr, r);
  // ShowHelp's first slot points at a value table whose second row holds a string pointer in
  // Value, so values are not always numbers.
  const ValueTable *help = (const ValueTable *)r->Args[0].Extra;
  EXPECT_STREQ(":index", (const char *)help[1].Value);

  r = find(CommonMethods, "Redraw");
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(0x800000acu, r->Id);
}

}  // namespace
