// The method tables: method id, name and eight argument slots of {type word,
// extra word}. The extra word is a value table, a default value or string, or
// an attribute table (Listview InsertColumn).
#include "velkara/classes.h"
#include "velkara/tables.h"

// ---- Value tables of method arguments ----

const ValueTable HelpNodeValues[] = {
  {"Contents", (intptr_t)":contents"},
  {"Index", (intptr_t)":index"},
  {"Search", (intptr_t)":search"},
  {NULL, 0},
};

const ValueTable PageIdValues[] = {
  {"First", 0},
  {"Last", -1},
  {"Active", -2},
  {NULL, 0},
};

const ValueTable ActiveEntryValues[] = {
  {"Active", -1},
  {NULL, 0},
};

const ValueTable ChoiceInsertValues[] = {
  {"Top", 0},
  {"Bottom", -3},
  {"Active", -1},
  {NULL, 0},
};

const ValueTable RemovePositionValues[] = {
  {"First", 0},
  {"Active", -1},
  {"Last", -2},
  {NULL, 0},
};

const ValueTable ListMoveValues[] = {
  {"Top", 0},
  {"Active", -1},
  {"Bottom", -2},
  {"Next", -3},
  {"Previous", -4},
  {NULL, 0},
};

const ValueTable ListInsertValues[] = {
  {"Top", 0},
  {"Active", -1},
  {"Bottom", -3},
  {"Sorted", -3},
  {NULL, 0},
};

const ValueTable ListJumpValues[] = {
  {"Active", -1},
  {"Top", 0},
  {"Bottom", -2},
  {NULL, 0},
};

const ValueTable ListSelectValues[] = {
  {"Active", -1},
  {"All", -2},
  {NULL, 0},
};

const ValueTable SelectModeValues[] = {
  {"Off", 0},
  {"On", 1},
  {"Toggle", 2},
  {"Ask", 3},
  {NULL, 0},
};

const ValueTable ColumnPositionValues[] = {
  {"First", 0},
  {"Last", -2},
  {NULL, 0},
};

const ValueTable ComboInsertValues[] = {
  {"Top", 0},
  {"Bottom", -3},
  {NULL, 0},
};

const ValueTable TreeRootValues[] = {
  {"Root", 0},
  {NULL, 0},
};

const ValueTable TreeInsertPositionValues[] = {
  {"Head", 0},
  {"Tail", -1},
  {"Active", -2},
  {NULL, 0},
};

const ValueTable TreeRemoveValues[] = {
  {"Active", -2},
  {"Root", 0},
  {NULL, 0},
};

const ValueTable TreeNodeValues[] = {
  {"Root", 0},
  {"Active", -2},
  {NULL, 0},
};

const ValueTable TreeEntryPositionValues[] = {
  {"Head", 0},
  {"Tail", -1},
  {"Active", -2},
  {"Next", -3},
  {"Previous", -4},
  {"Parent", -5},
  {NULL, 0},
};

const ValueTable TextInsertPositionValues[] = {
  {"Cursor", 0},
  {"Top", 1},
  {"Bottom", 2},
  {NULL, 0},
};

const ValueTable SearchFlagValues[] = {
  {"CaseSensitive", 1},
  {"Backwards", 4},
  {NULL, 0},
};

// ---- Method tables ----

// Common methods (classes that use the common attribute table)
MethodRow CommonMethods[] = {
  {0x800000ac, "Redraw", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Application (Application.mui)
MethodRow ApplicationMethods[] = {
  {0x80000027, "AboutVelkara", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x109, "AddWindow", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x10a, "RemoveWindow", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80426479, "ShowHelp", {{0x1000000, (intptr_t)HelpNodeValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000be, "ShowHelpNode", {{0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x804299ba, "OpenConfigWindow", {{0x21, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8042d21d, "AboutMUI", {{0x21, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Dialog (_Dialog.mui)
MethodRow DialogMethods[] = {
  {0x8000005d, "ShowModal", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8000005e, "EndModal", {{0x1, 0}, {0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Menubar (Menustrip.mui), Menu (Menu.mui)
MethodRow MenuMethods[] = {
  {0x8042f8a9, "Remove", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80424d34, "Insert", {{0x20000, 0}, {0x40, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8042e200, "Prepend", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8042d752, "Append", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// VGroup (Group.mui), HGroup (Group.mui), Colgroup (_Colgroup.mui), Scrollgroup (Scrollgroup.mui)
MethodRow GroupMethods[] = {
  {0x80420887, "InitChange", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8042d1cc, "ExitChange", {{0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x109, "Append", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x10a, "Remove", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8042e200, "Prepend", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80424d34, "Insert", {{0x20000, 0}, {0x40, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Scrollcanvas (_Scrollcanvas.mui)
MethodRow ScrollcanvasMethods[] = {
  {0x8000009d, "Scroll", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Pageview (Register.mui)
MethodRow PageviewMethods[] = {
  {0x8000002b, "Append", {{0x20000, 0}, {0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000ab, "Prepend", {{0x20000, 0}, {0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000089, "Insert", {{0x20000, 0}, {0x1, 0}, {0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8000002c, "Remove", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000088, "GetPageID", {{0x80, (intptr_t)PageIdValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// VSplitter (_Splitter.mui), HSplitter (_Splitter.mui)
MethodRow SplitterMethods[] = {
  {0x80000262, "Split", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000263, "Unsplit", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Choice (Cycle.mui)
MethodRow ChoiceMethods[] = {
  {0x800000de, "Clear", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000e0, "GetEntry", {{0x80, (intptr_t)ActiveEntryValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000e1, "Insert", {{0x80, (intptr_t)ChoiceInsertValues}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000df, "Remove", {{0x80, (intptr_t)RemovePositionValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000e2, "Rename", {{0x80, (intptr_t)ActiveEntryValues}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Listview (Listview.mui)
MethodRow ListviewMethods[] = {
  {0x8042ad89, "Clear", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8042468c, "Exchange", {{0x80, (intptr_t)ListMoveValues}, {0x80, (intptr_t)ListMoveValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x804280ec, "GetEntry", {{0x80, (intptr_t)ActiveEntryValues}, {0x80001, 0}, {0x420, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x804254d5, "Insert", {{0x80, (intptr_t)ListInsertValues}, {0x200, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8042baab, "Jump", {{0x80, (intptr_t)ListJumpValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x804253c2, "Move", {{0x80, (intptr_t)ListMoveValues}, {0x80, (intptr_t)ListMoveValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80425f17, "GetSelection", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8042647e, "Remove", {{0x80, (intptr_t)RemovePositionValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x804252d8, "Select", {{0x80, (intptr_t)ListSelectValues}, {0x80, (intptr_t)SelectModeValues}, {0x120, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80422275, "Sort", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000029, "Rename", {{0x80, (intptr_t)ActiveEntryValues}, {0x200, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000b4, "SetState", {{0x1, 0}, {0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000b5, "GetState", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000ba, "Edit", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000bb, "SetDisabled", {{0x1, 0}, {0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000bc, "GetDisabled", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000277, "InsertColumn", {{0x80, (intptr_t)ColumnPositionValues}, {0x40000, 0}, {0x2080000, (intptr_t)ListviewColumnAttributes}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000278, "RemoveColumn", {{0x80, (intptr_t)ColumnPositionValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000279, "GetColumnID", {{0x80, (intptr_t)ColumnPositionValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Radio (Radio.mui)
MethodRow RadioMethods[] = {
  {0x80000274, "GetItem", {{0x80, (intptr_t)ActiveEntryValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000273, "SetItem", {{0x80, (intptr_t)ActiveEntryValues}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Textentry (String.mui)
MethodRow TextentryMethods[] = {
  {0x851b071e, "Cut", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x851b071f, "Copy", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x851b0720, "Paste", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x851b074a, "Undo", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x851b074b, "Redo", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x851b0728, "Insert", {{0x2, 0}, {0x21, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000035, "Mark", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000037, "MarkNone", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000036, "MarkAll", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000038, "GetSelection", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Textview (Floattext.mui)
MethodRow TextviewMethods[] = {
  {0x8042a221, "Append", {{0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Corvantis (_Corvantis.mui)
MethodRow CorvantisMethods[] = {
  {0x800000e9, "__SetSize", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Combobox (Popobject.mui)
MethodRow ComboboxMethods[] = {
  {0x800000de, "Clear", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000e0, "GetEntry", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000e1, "Insert", {{0x80, (intptr_t)ComboInsertValues}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000df, "Remove", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000e2, "Rename", {{0x1, 0}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x804258ba, "Open", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8042dc52, "Close", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Treeview (Listtree.mcc)
MethodRow TreeviewMethods[] = {
  {0x80020011, "InsertNode", {{0x40000, 0}, {0x4000, (intptr_t)TreeRootValues}, {0x8000, (intptr_t)TreeInsertPositionValues}, {0x21, 2}, {0x200, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80020011, "InsertLeaf", {{0x40000, 0}, {0x4000, (intptr_t)TreeRootValues}, {0x8000, (intptr_t)TreeInsertPositionValues}, {0x21, 0}, {0x200, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80020012, "Remove", {{0x8000, (intptr_t)TreeRemoveValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8002001e, "Open", {{0x4000, (intptr_t)TreeNodeValues}, {0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8002001f, "Close", {{0x4000, (intptr_t)TreeNodeValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8002002b, "GetEntry", {{0x10000, (intptr_t)TreeNodeValues}, {0x80, (intptr_t)TreeEntryPositionValues}, {0x21, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000103, "Clear", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Texteditor (TextEditor.mcc)
MethodRow TexteditorMethods[] = {
  {0xad000024, "Clear", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad000023, "Cut", {{0x22, (intptr_t)"CUT"}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad000023, "Copy", {{0x22, (intptr_t)"COPY"}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad000023, "Paste", {{0x22, (intptr_t)"PASTE"}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad000023, "Undo", {{0x22, (intptr_t)"UNDO"}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad000023, "Redo", {{0x22, (intptr_t)"REDO"}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad000026, "Insert", {{0x2, 0}, {0x8, (intptr_t)TextInsertPositionValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad000030, "GetSelection", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad00002c, "Mark", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad00002c, "MarkNone", {{0x21, 0}, {0x21, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad00002c, "MarkAll", {{0x21, -1}, {0x21, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad000037, "GetText", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad00002e, "SetBold", {{0x1, 0}, {0x1, 0}, {0x21, 2}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad00002e, "SetItalic", {{0x1, 0}, {0x1, 0}, {0x21, 4}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad00002e, "SetUnderline", {{0x1, 0}, {0x1, 0}, {0x21, 8}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8000005a, "SetColor", {{0x1, 0}, {0x1, 0}, {0x21, 1}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad000044, "GetXY", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad000043, "GetPosition", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000101, "GetLineLength", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000102, "ScrollToLine", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// HTMLview (HTMLview.mcc)
MethodRow HTMLviewMethods[] = {
  {0xad003019, "Reload", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0xad00301f, "Search", {{0x2, 0}, {0x2000, (intptr_t)SearchFlagValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000078, "GoBack", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000079, "GoForward", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x8000007e, "ClearHistory", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Busybar (Busy.mcc)
MethodRow BusybarMethods[] = {
  {0x80020001, "Move", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x80000086, "Reset", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Node (Listtreenode.mui)
MethodRow NodeMethods[] = {
  {0x800000c9, "Edit", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Leaf (Listtreeleaf.mui)
MethodRow LeafMethods[] = {
  {0x800000c0, "SetItem", {{0x1, 0}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000c1, "SetIcon", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000c2, "SetState", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000c3, "SetDisabled", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000c4, "GetItem", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000c5, "GetIcon", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000c6, "GetState", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000c7, "GetDisabled", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0x800000c8, "Edit", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Each class's own method table by class number (CommonMethods is separate).
MethodRow *const MethodTableOfClass[CLASS_COUNT] = {
  ApplicationMethods,  // 0 Application
  NULL,  // 1 Window
  DialogMethods,  // 2 Dialog
  MenuMethods,  // 3 Menubar
  MenuMethods,  // 4 Menu
  NULL,  // 5 Menuitem
  GroupMethods,  // 6 VGroup
  GroupMethods,  // 7 HGroup
  GroupMethods,  // 8 Colgroup
  GroupMethods,  // 9 Scrollgroup
  ScrollcanvasMethods,  // 10 Scrollcanvas
  NULL,  // 11 Virtgroup
  PageviewMethods,  // 12 Pageview
  SplitterMethods,  // 13 VSplitter
  SplitterMethods,  // 14 HSplitter
  NULL,  // 15 Button
  ChoiceMethods,  // 16 Choice
  ListviewMethods,  // 17 Listview
  RadioMethods,  // 18 Radio
  NULL,  // 19 Rectangle
  NULL,  // 20 Text
  TextentryMethods,  // 21 Textentry
  NULL,  // 22 Progressbar
  NULL,  // 23 Slider
  NULL,  // 24 Checkbox
  TextviewMethods,  // 25 Textview
  NULL,  // 26 HSpace
  NULL,  // 27 VSpace
  NULL,  // 28 HLine
  NULL,  // 29 VLine
  NULL,  // 30 Label
  NULL,  // 31 Scrollbar
  NULL,  // 32 Image
  CorvantisMethods,  // 33 Corvantis
  NULL,  // 34 Popcolor
  NULL,  // 35 Popfile
  NULL,  // 36 Poppath
  NULL,  // 37 Popfont
  ComboboxMethods,  // 38 Combobox
  TreeviewMethods,  // 39 Treeview
  NULL,  // 40 Toolbar
  TexteditorMethods,  // 41 Texteditor
  HTMLviewMethods,  // 42 HTMLview
  NULL,  // 43 Statusbar
  BusybarMethods,  // 44 Busybar
  NULL,  // 45 Accelerator
  NULL,  // 46 Hyperlink
  NULL,  // 47 Finddialog
  NULL,  // 48 TreeColumn
  NodeMethods,  // 49 Node
  LeafMethods,  // 50 Leaf
  NULL,  // 51 ListviewColumn
  NULL,  // 52 ListviewItem
  NULL,  // 53 ToolbarButton
  NULL,  // 54 StatusbarItem
  NULL,  // 55 AcceleratorItem
};
