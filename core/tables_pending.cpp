// Stand-in attribute and method tables, used only until the full tables
// (core/attrtables.cpp, core/methodtables.cpp with include/velkara/tables.h)
// are in the tree. They hold a few real rows of some classes so that the class
// lookups can be built and exercised; everything is weak so that the full
// tables replace it, and once their header exists this file compiles to
// nothing at all (a weak table left in a static archive could otherwise be
// picked instead of the real one).
#if !__has_include("velkara/tables.h")
#include "velkara/classes.h"

// A weak symbol gives way at link time to any strong definition of the same name, so each table
// marked with it is used only when no other object in the link defines that name.
#define WEAK __attribute__((weak))

namespace {

// Internal to this file, and used as the sixth field of several rows below; those rows are the
// only ones with a nonzero value there apart from CloseRequest, which has 1.
const uint32_t EveryTime = 0x49893131;

// Each value table is a list of name and number pairs that ends at the pair with a NULL name.
ValueTable LeftValues[] = {{"Centered", -1}, {"Moused", -2}, {NULL, 0}};
ValueTable OrientationValues[] = {{"Device", 0}, {"Portrait", 1}, {"Landscape", 2}, {NULL, 0}};
ValueTable FontSizeValues[] = {{"Normal", -1}, {"Small", -3}, {"Big", -6}, {NULL, 0}};
ValueTable IconTypeValues[] = {{"Brush", 0}, {"Icon", 1}, {NULL, 0}};
// The numbers do not follow the order of the pairs (Right is 2, Center is 1), so a pair's position
// in the list is not its value.
ValueTable AlignValues[] = {{"Left", 0}, {"Right", 2}, {"Center", 1}, {NULL, 0}};

// Each row list ends at the all-zero row. In Title below, the fourth field holds a string where
// other rows hold a value or form table.
AttributeRow ApplicationRows[] = {
    {0x80425711, "Sleep", TypeBoolean, NULL, 0, 0, FlagS | FlagG},
    {0x804293f4, "HelpFile", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0x80000267, "ContextMenu", TypeString, NULL, 0, 0, FlagX},
    {0, NULL, 0, NULL, 0, 0, 0},
};

// Width, Height and Top point at form tables that are defined further down with external weak
// linkage, so a strong definition of those tables elsewhere changes what these rows point to.
AttributeRow WindowRows[] = {
    {0x8042ad3d, "Title", TypeString, ":::apptitle:::", 0, 0, FlagX | FlagS | FlagG | FlagA | FlagL},
    {0x80428aa0, "Open", TypeBoolean, NULL, 1, 0, FlagX | FlagS | FlagG | FlagA},
    {0x80428d2f, "Activate", TypeBoolean, NULL, 0, EveryTime, FlagX | FlagS | FlagG | FlagN | FlagO},
    {0x8042e86e, "CloseRequest", TypeNumber, NULL, 0, 1, FlagN},
    {0x804294d7, "DefaultObject", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0x80000065, "Menubar", TypeString, NULL, 0, 0, FlagX | FlagO},
    {0x8042dcae, "Width", TypeNumberOrForm, WindowWidthForms, 0, 0, FlagX | FlagG},
    {0x80425846, "Height", TypeNumberOrForm, WindowHeightForms, 0, 0, FlagX | FlagG},
    {0x80426c65, "Left", TypeNumberOrName, LeftValues, 0, 0, FlagX | FlagG},
    {0x80427c66, "Top", TypeNumberOrForm, WindowTopForms, 0, 0, FlagX | FlagG},
    {0x80000045, "HideFromTaskbar", TypeBoolean, NULL, 0, 0, FlagX | FlagO},
    {0x80000100, "Orientation", TypeName, OrientationValues, 0, 0, FlagX | FlagS | FlagG | FlagA | FlagN},
    {0x80000066, NULL, TypeNumber, NULL, 0, 0, FlagA},
    {0, NULL, 0, NULL, 0, 0, 0},
};

// A single terminator row, shared by each class slot that has no attributes, so that a walk over
// its rows ends at once. Slot 3 of the class table is NULL instead and must be checked first.
AttributeRow EmptyRows[] = {{0, NULL, 0, NULL, 0, 0, 0}};

AttributeRow MenuRows[] = {
    {0x8042a0e3, "Title", TypeString, "Unnamed", 0, 0, FlagX | FlagS | FlagG | FlagA | FlagL},
    {0x8042ed48, "Disabled", TypeInvertedBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0, NULL, 0, NULL, 0, 0, 0},
};

// Two rows share the name Selected but differ in tag, type and flags, so only the tag tells them
// apart.
AttributeRow MenuitemRows[] = {
    {0x804218be, "Title", TypeString, NULL, 0, 0, FlagS | FlagG | FlagA | FlagL},
    {0x8042562a, "Selected", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0x80426f32, "Selected", TypeNumber, NULL, 0, EveryTime, FlagN},
    {0, NULL, 0, NULL, 0, 0, 0},
};

// Hide and Weight repeat the tags of rows in CommonAttributes. The tag of the nameless last row is
// also the tag of Horiz in VirtgroupRows.
AttributeRow GroupRows[] = {
    {0x8042ac64, "Frame", TypeBoolean, NULL, 0, 0, FlagX},
    {0x8042d1c7, "FrameTitle", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
    {0x8042f416, "Columns", TypeNumber, NULL, 0, 0, FlagX},
    {0x80421d1f, "Weight", TypeNumber, NULL, 0, 0, FlagX},
    {0x80429ba8, "Hide", TypeInvertedBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0x800000af, "Color", TypeColour, NULL, 0, 0, FlagX},
    {0x8042536b, NULL, TypeNumber, NULL, 0, 0, FlagA},
    {0, NULL, 0, NULL, 0, 0, 0},
};

AttributeRow VirtgroupRows[] = {
    {0x8042536b, "Horiz", TypeBoolean, NULL, 0, 0, FlagX},
    {0, NULL, 0, NULL, 0, 0, 0},
};

// Icon is the only row here that carries FlagI.
AttributeRow ButtonRows[] = {
    {0x80423535, "Pressed", TypeNumber, NULL, 0, 0, FlagN},
    {0x8042654b, "Selected", TypeBoolean, NULL, 0, EveryTime, FlagX | FlagS | FlagG | FlagN},
    {0x80000068, "Icon", TypeNumber, NULL, 0, 0, FlagX | FlagI},
    {0x8000006a, "Text", TypeString, NULL, 0, 0, FlagS | FlagG | FlagA | FlagL},
    {0, NULL, 0, NULL, 0, 0, 0},
};

// Width, Title and Icon have the same tags as in ListviewColumnRows. Icon here lacks FlagG, and
// the fourth row differs in tag and value table.
AttributeRow TreeColumnRows[] = {
    {0x80000004, "Width", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0x80000007, "Title", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
    {0x8000006b, "Icon", TypeBoolean, NULL, 0, 0, FlagX},
    {0x800000f1, "IconType", TypeName, IconTypeValues, 0, 0, FlagX},
    {0, NULL, 0, NULL, 0, 0, 0},
};

// Name is the only row here that carries FlagR. UID has only FlagG and shares its tag with UID in
// LeafRows.
AttributeRow NodeRows[] = {
    {0x80000022, "Name", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL | FlagR},
    {0x80000070, "Icon", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0x800000aa, "UID", TypePointer, NULL, 0, 0, FlagG},
    {0, NULL, 0, NULL, 0, 0, 0},
};

AttributeRow LeafRows[] = {
    {0x800000aa, "UID", TypePointer, NULL, 0, 0, FlagG},
    {0x800000bf, NULL, TypeNumber, NULL, 0, 0, FlagA},
    {0, NULL, 0, NULL, 0, 0, 0},
};

AttributeRow ListviewColumnRows[] = {
    {0x80000004, "Width", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0x80000007, "Title", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
    {0x8000006b, "Icon", TypeBoolean, NULL, 0, 0, FlagX | FlagG},
    {0x800000b2, "Align", TypeName, AlignValues, 0, 0, FlagX | FlagS | FlagG},
    {0, NULL, 0, NULL, 0, 0, 0},
};

AttributeRow ListviewItemRows[] = {
    {0x8000006c, "Icon", TypeNumber, NULL, 0, 0, FlagX},
    {0x8000006d, NULL, TypeString, NULL, 0, 0, FlagA},
    {0, NULL, 0, NULL, 0, 0, 0},
};

// Method ids repeat between classes under other names (0x109 is AddWindow here and Append in
// GroupMethods), so an id has meaning only within its class's table.
MethodRow ApplicationMethods[] = {
    {0x80000027, "AboutVelkara", {}},
    {0x109, "AddWindow", {{0x20000, 0}}},
    {0x10a, "RemoveWindow", {{0x20000, 0}}},
    {0, NULL, {}},
};

MethodRow DialogMethods[] = {
    {0x8000005d, "ShowModal", {}},
    {0x8000005e, "EndModal", {{0x1, 0}, {0x80001, 0}}},
    {0, NULL, {}},
};

// This one list serves class slots 6 to 9 of MethodTableOfClass.
MethodRow GroupMethods[] = {
    {0x80420887, "InitChange", {}},
    {0x109, "Append", {{0x20000, 0}}},
    {0x10a, "Remove", {{0x20000, 0}}},
    {0, NULL, {}},
};

}  // namespace

// Defined outside the anonymous namespace, so they have external linkage and WindowRows can refer
// to them by name. Each table ends at the entry with a NULL name.
WEAK FormTable WindowWidthForms[] = {{"Default", -1001, NULL}, {"Screen", 0, NULL}, {NULL, 0, NULL}};
WEAK FormTable WindowHeightForms[] = {{"Default", -1001, NULL}, {"Screen", 0, NULL}, {NULL, 0, NULL}};
WEAK FormTable WindowTopForms[] = {
    {"Centered", -1, NULL}, {"Moused", -2, NULL}, {"Delta", 0, NULL}, {NULL, 0, NULL}};

WEAK AttributeRow CommonAttributes[] = {
    {0x80429ba8, "Hide", TypeInvertedBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0x80428fe3, "Tooltip", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0x80423661, "Disabled", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0x80421d1f, "Weight", TypeNumber, NULL, 0, 0, FlagX},
    {0x8042b59c, "Width", TypeNumber, NULL, 0, 0, FlagX | FlagG},
    {0x8042b704, "ContextMenu", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagN},
    {0x8042a2c1, "__ContextMenu", TypeNumber, NULL, 0, EveryTime, FlagN},
    {0x80000259, "FontName", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
    {0x8000025a, "FontSize", TypeNumberOrName, FontSizeValues, 0, 0, FlagX | FlagS | FlagG},
    {0x80000258, NULL, TypeNumber, NULL, 100, 0, FlagA},
    {0x80000097, NULL, TypeNumber, NULL, 0, 0, FlagA},
    {0, NULL, 0, NULL, 0, 0, 0},
};

WEAK MethodRow CommonMethods[] = {
    {0x800000ac, "Redraw", {}},
    {0, NULL, {}},
};

// Writing extern on a const array with an initializer gives it external linkage, which a
// namespace-scope const would otherwise lack. Slots 0 to 55 are listed, slots 6 to 8 share
// GroupRows, and any slot beyond 55 is a null pointer.
WEAK extern AttributeRow *const AttributeTableOfClass[CLASS_COUNT] = {
    /* 0 */ ApplicationRows, WindowRows, EmptyRows, NULL, MenuRows,
    /* 5 */ MenuitemRows, GroupRows, GroupRows, GroupRows, EmptyRows,
    /* 10 */ EmptyRows, VirtgroupRows, EmptyRows, EmptyRows, EmptyRows,
    /* 15 */ ButtonRows, EmptyRows, EmptyRows, EmptyRows, EmptyRows,
    /* 20 */ EmptyRows, EmptyRows, EmptyRows, EmptyRows, EmptyRows,
    /* 25 */ EmptyRows, EmptyRows, EmptyRows, EmptyRows, EmptyRows,
    /* 30 */ EmptyRows, EmptyRows, EmptyRows, EmptyRows, EmptyRows,
    /* 35 */ EmptyRows, EmptyRows, EmptyRows, EmptyRows, EmptyRows,
    /* 40 */ EmptyRows, EmptyRows, EmptyRows, EmptyRows, EmptyRows,
    /* 45 */ EmptyRows, EmptyRows, EmptyRows, TreeColumnRows, NodeRows,
    /* 50 */ LeafRows, ListviewColumnRows, ListviewItemRows, EmptyRows, EmptyRows,
    /* 55 */ EmptyRows,
};

// Only slots 0 to 9 are listed. The remaining slots, and slots 1, 3, 4 and 5, are null pointers,
// so a caller must check for NULL before walking a class's methods.
WEAK extern MethodRow *const MethodTableOfClass[CLASS_COUNT] = {
    /* 0 */ ApplicationMethods, NULL, DialogMethods, NULL, NULL,
    /* 5 */ NULL, GroupMethods, GroupMethods, GroupMethods, GroupMethods,
};

#endif
