// The method tables: method id (by its name in velkara/methods.h), name and
// eight argument slots of {type word, extra word}. The extra word is a value
// table, a default value or string, or an attribute table (Listview
// InsertColumn).
#include "velkara/classes.h"
#include "velkara/methods.h"
#include "velkara/tables.h"

// ---- Method names and numbers ----

#define VELKARA_METHOD_NAME(name, number) {#name, number},
// The name list is built by expanding the VELKARA_METHOD_NUMBERS list from velkara/methods.h with
// VELKARA_METHOD_NAME. Each entry of that list becomes one {"name", number} row, with the name
// produced by stringizing the identifier, so the rows follow the list's order. Adding a method id
// there adds its name here with no edit to this file. Unlike the value and method tables below,
// this array has no terminating row; its length comes from the count that follows.
const MethodNumberName MethodNumberNames[] = {VELKARA_METHOD_NUMBERS(VELKARA_METHOD_NAME)};
#undef VELKARA_METHOD_NAME
// The count is derived from the array's size, so it follows the number of entries the macro list
// expands to and never needs updating by hand. Callers must use it as the bound, because there is
// no NULL-named row to stop a walk.
const int MethodNumberNameCount = sizeof MethodNumberNames / sizeof MethodNumberNames[0];

// ---- Value tables of method arguments ----

const ValueTable HelpNodeValues[] = {
  {"Contents", (intptr_t)":contents"},
  {"Index", (intptr_t)":index"},
  {"Search", (intptr_t)":search"},
  {NULL, 0},
};

// Name-to-number table for the first argument of Pageview's GetPageID row, whose slot pairs type
// word 0x80 with this table as its extra word. Like every value table here, it ends with a row
// whose name is NULL, so a walk stops on the name and not on the value. This matters because 0 is
// also a real value ("First"). For example, "Last" maps to -1.
const ValueTable PageIdValues[] = {
  {"First", 0},
  {"Last", -1},
  {"Active", -2},
  {NULL, 0},
};

// One table shared by several rows: Choice GetEntry and Rename, Listview GetEntry and Rename, and
// Radio GetItem and SetItem all point their first slot here. Changing the number for "Active"
// therefore changes it for every one of those methods at once. A copy is needed if one class must
// differ.
const ValueTable ActiveEntryValues[] = {
  {"Active", -1},
  {NULL, 0},
};

// Used by the first slot of Choice's Insert row. The numbers belong to each table and not to one
// shared set: "Bottom" is -3 here, while -2 means "Last" in RemovePositionValues and "Active" in
// PageIdValues. Each table must be read on its own terms and never mixed with another method's.
const ValueTable ChoiceInsertValues[] = {
  {"Top", 0},
  {"Bottom", -3},
  {"Active", -1},
  {NULL, 0},
};

// Shared by the first slot of Choice Remove and Listview Remove. Combobox's Remove row uses a
// plain 0x1 slot with no table, so these names are not accepted there. Adding a name here changes
// both of the methods that use this table.
const ValueTable RemovePositionValues[] = {
  {"First", 0},
  {"Active", -1},
  {"Last", -2},
  {NULL, 0},
};

// Both argument slots of Listview's Exchange row and both slots of its Move row point here, so
// each of those four arguments accepts the same five names. "Next" (-3) and "Previous" (-4) appear
// only in this table among the list tables. Adding a name here widens all four arguments together.
const ValueTable ListMoveValues[] = {
  {"Top", 0},
  {"Active", -1},
  {"Bottom", -2},
  {"Next", -3},
  {"Previous", -4},
  {NULL, 0},
};

// Used only by the first slot of Listview's Insert row. Its second slot has type word 0x200 and no
// extra word, so only this position argument goes through a name table. "Active" is -1, as in
// ActiveEntryValues.
const ValueTable ListInsertValues[] = {
  {"Top", 0},
  {"Active", -1},
  {"Bottom", -3},
  {"Sorted", -3},
  {NULL, 0},
};

// Used by Listview's Jump row alone. Its rows are listed in a different order from the other list
// tables, but each name is distinct, so every name still maps to a single number. "Bottom" is -2
// here, the same number as "Last" in RemovePositionValues.
const ValueTable ListJumpValues[] = {
  {"Active", -1},
  {"Top", 0},
  {"Bottom", -2},
  {NULL, 0},
};

// First slot of Listview's Select row. The same row's second slot takes SelectModeValues, and its
// third slot has type word 0x120 with no table. The row thus pairs a target (an entry or "All",
// -2) with a mode.
const ValueTable ListSelectValues[] = {
  {"Active", -1},
  {"All", -2},
  {NULL, 0},
};

// Second slot of Listview's Select row. Unlike the position tables above, its numbers run upward
// from 0 with no negative values: "Off" 0, "On" 1, "Toggle" 2, "Ask" 3. Adding a mode means
// appending the next number, 4, before the terminating row.
const ValueTable SelectModeValues[] = {
  {"Off", 0},
  {"On", 1},
  {"Toggle", 2},
  {"Ask", 3},
  {NULL, 0},
};

// Shared by the first slot of InsertColumn, RemoveColumn and GetColumnID in the Listview table.
// InsertColumn's third slot carries an attribute table (ListviewColumnAttributes, type word
// 0x2080000) in place of a value table. That is the one place in this file where the extra word is
// an attribute table.
const ValueTable ColumnPositionValues[] = {
  {"First", 0},
  {"Last", -2},
  {NULL, 0},
};

// First slot of Combobox's Insert row. It has no "Active" name, unlike ChoiceInsertValues, even
// though both rows use MID_ItemInsert, so the same method id accepts different names depending on
// the class's table. "Bottom" is -3 in both.
const ValueTable ComboInsertValues[] = {
  {"Top", 0},
  {"Bottom", -3},
  {NULL, 0},
};

// Second slot, type word 0x4000, of both InsertNode and InsertLeaf. Those two Treeview rows share
// MID_TreeInsert and every slot except the fourth, whose extra word is 2 for InsertNode and 0 for
// InsertLeaf. That extra word is all that tells the two apart once the id is dispatched.
const ValueTable TreeRootValues[] = {
  {"Root", 0},
  {NULL, 0},
};

// Third slot, type word 0x8000, of both InsertNode and InsertLeaf. "Head" 0, "Tail" -1 and
// "Active" -2 have the same numbers as the first three rows of TreeEntryPositionValues, which
// extends this set.
const ValueTable TreeInsertPositionValues[] = {
  {"Head", 0},
  {"Tail", -1},
  {"Active", -2},
  {NULL, 0},
};

// First slot of Treeview's Remove row, with type word 0x8000. It holds the same two name-number
// pairs as TreeNodeValues, listed in the opposite order, and is kept as its own table so that
// Remove's accepted names can change without touching Open, Close or GetEntry.
const ValueTable TreeRemoveValues[] = {
  {"Active", -2},
  {"Root", 0},
  {NULL, 0},
};

// Shared by Treeview's Open and Close (first slot, type word 0x4000) and by GetEntry (first slot,
// type word 0x10000). The same names are read under two different type words, so this table can
// stay the same while the two slot types differ.
const ValueTable TreeNodeValues[] = {
  {"Root", 0},
  {"Active", -2},
  {NULL, 0},
};

// Second slot of Treeview's GetEntry row, type word 0x80. It extends the insert positions with
// "Next" -3, "Previous" -4 and "Parent" -5. With this slot, GetEntry takes a node from
// TreeNodeValues and a position relative to it. For example, "Parent" gives -5.
const ValueTable TreeEntryPositionValues[] = {
  {"Head", 0},
  {"Tail", -1},
  {"Active", -2},
  {"Next", -3},
  {"Previous", -4},
  {"Parent", -5},
  {NULL, 0},
};

// Second slot, type word 0x8, of Texteditor's Insert row; its first slot is the text (type word
// 0x2). The numbers are small non-negative values 0 to 2, so "Cursor" is 0, the same number that
// "Top" has in several list tables. It must not be confused with those tables.
const ValueTable TextInsertPositionValues[] = {
  {"Cursor", 0},
  {"Top", 1},
  {"Bottom", 2},
  {NULL, 0},
};

// Second slot, type word 0x2000, of HTMLview's Search row. The two numbers are separate bits (1 is
// bit 0 and 4 is bit 2), so an OR of both gives 5 and either can be tested back out of the result.
// A new flag needs a bit that neither of these uses.
const ValueTable SearchFlagValues[] = {
  {"CaseSensitive", 1},
  {"Backwards", 4},
  {NULL, 0},
};

// ---- Method tables ----

// Common methods (classes that use the common attribute table)
MethodRow CommonMethods[] = {
  {MID_Redraw, "Redraw", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Application (Application.mui)
MethodRow ApplicationMethods[] = {
  {MID_AboutVelkara, "AboutVelkara", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_GroupAppend, "AddWindow", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_GroupRemove, "RemoveWindow", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ShowHelp, "ShowHelp", {{0x1000000, (intptr_t)HelpNodeValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ShowHelpNode, "ShowHelpNode", {{0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_OpenConfigWindow, "OpenConfigWindow", {{0x21, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_AboutMUI, "AboutMUI", {{0x21, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Dialog (_Dialog.mui)
MethodRow DialogMethods[] = {
  {MID_ShowModal, "ShowModal", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EndModal, "EndModal", {{0x1, 0}, {0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Menubar (Menustrip.mui), Menu (Menu.mui)
MethodRow MenuMethods[] = {
  {MID_MenuRemove, "Remove", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_Insert, "Insert", {{0x20000, 0}, {0x40, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_Prepend, "Prepend", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_MenuAppend, "Append", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// VGroup (Group.mui), HGroup (Group.mui), Colgroup (_Colgroup.mui), Scrollgroup (Scrollgroup.mui)
MethodRow GroupMethods[] = {
  {MID_InitChange, "InitChange", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ExitChange, "ExitChange", {{0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_GroupAppend, "Append", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_GroupRemove, "Remove", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_Prepend, "Prepend", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_Insert, "Insert", {{0x20000, 0}, {0x40, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Scrollcanvas (_Scrollcanvas.mui)
MethodRow ScrollcanvasMethods[] = {
  {MID_Scroll, "Scroll", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Pageview (Register.mui)
MethodRow PageviewMethods[] = {
  {MID_PageAppend, "Append", {{0x20000, 0}, {0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_PagePrepend, "Prepend", {{0x20000, 0}, {0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_PageInsert, "Insert", {{0x20000, 0}, {0x1, 0}, {0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_PageRemove, "Remove", {{0x20000, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_PageGetID, "GetPageID", {{0x80, (intptr_t)PageIdValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// VSplitter (_Splitter.mui), HSplitter (_Splitter.mui)
MethodRow SplitterMethods[] = {
  {MID_Split, "Split", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_Unsplit, "Unsplit", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Choice (Cycle.mui)
MethodRow ChoiceMethods[] = {
  {MID_ItemClear, "Clear", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ItemGetEntry, "GetEntry", {{0x80, (intptr_t)ActiveEntryValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ItemInsert, "Insert", {{0x80, (intptr_t)ChoiceInsertValues}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ItemRemove, "Remove", {{0x80, (intptr_t)RemovePositionValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ItemRename, "Rename", {{0x80, (intptr_t)ActiveEntryValues}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Listview (Listview.mui)
MethodRow ListviewMethods[] = {
  {MID_ListClear, "Clear", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListExchange, "Exchange", {{0x80, (intptr_t)ListMoveValues}, {0x80, (intptr_t)ListMoveValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListGetEntry, "GetEntry", {{0x80, (intptr_t)ActiveEntryValues}, {0x80001, 0}, {0x420, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListInsert, "Insert", {{0x80, (intptr_t)ListInsertValues}, {0x200, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListJump, "Jump", {{0x80, (intptr_t)ListJumpValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListMove, "Move", {{0x80, (intptr_t)ListMoveValues}, {0x80, (intptr_t)ListMoveValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListGetSelection, "GetSelection", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListRemove, "Remove", {{0x80, (intptr_t)RemovePositionValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListSelect, "Select", {{0x80, (intptr_t)ListSelectValues}, {0x80, (intptr_t)SelectModeValues}, {0x120, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListSort, "Sort", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListRename, "Rename", {{0x80, (intptr_t)ActiveEntryValues}, {0x200, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListSetState, "SetState", {{0x1, 0}, {0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListGetState, "GetState", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListEdit, "Edit", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListSetDisabled, "SetDisabled", {{0x1, 0}, {0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListGetDisabled, "GetDisabled", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListInsertColumn, "InsertColumn", {{0x80, (intptr_t)ColumnPositionValues}, {0x40000, 0}, {0x2080000, (intptr_t)ListviewColumnAttributes}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListRemoveColumn, "RemoveColumn", {{0x80, (intptr_t)ColumnPositionValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ListGetColumnID, "GetColumnID", {{0x80, (intptr_t)ColumnPositionValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Radio (Radio.mui)
MethodRow RadioMethods[] = {
  {MID_RadioGetItem, "GetItem", {{0x80, (intptr_t)ActiveEntryValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_RadioSetItem, "SetItem", {{0x80, (intptr_t)ActiveEntryValues}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Textentry (String.mui)
MethodRow TextentryMethods[] = {
  {MID_EntryCut, "Cut", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EntryCopy, "Copy", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EntryPaste, "Paste", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EntryUndo, "Undo", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EntryRedo, "Redo", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EntryInsert, "Insert", {{0x2, 0}, {0x21, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EntryMark, "Mark", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EntryMarkNone, "MarkNone", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EntryMarkAll, "MarkAll", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EntryGetSelection, "GetSelection", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Textview (Floattext.mui)
MethodRow TextviewMethods[] = {
  {MID_ViewAppend, "Append", {{0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Corvantis (_Corvantis.mui)
MethodRow CorvantisMethods[] = {
  {MID_CanvasSetSize, "__SetSize", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Combobox (Popobject.mui)
MethodRow ComboboxMethods[] = {
  {MID_ItemClear, "Clear", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ItemGetEntry, "GetEntry", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ItemInsert, "Insert", {{0x80, (intptr_t)ComboInsertValues}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ItemRemove, "Remove", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ItemRename, "Rename", {{0x1, 0}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ComboOpen, "Open", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_ComboClose, "Close", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Treeview (Listtree.mcc)
MethodRow TreeviewMethods[] = {
  {MID_TreeInsert, "InsertNode", {{0x40000, 0}, {0x4000, (intptr_t)TreeRootValues}, {0x8000, (intptr_t)TreeInsertPositionValues}, {0x21, 2}, {0x200, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_TreeInsert, "InsertLeaf", {{0x40000, 0}, {0x4000, (intptr_t)TreeRootValues}, {0x8000, (intptr_t)TreeInsertPositionValues}, {0x21, 0}, {0x200, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_TreeRemove, "Remove", {{0x8000, (intptr_t)TreeRemoveValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_TreeOpen, "Open", {{0x4000, (intptr_t)TreeNodeValues}, {0x80001, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_TreeClose, "Close", {{0x4000, (intptr_t)TreeNodeValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_TreeGetEntry, "GetEntry", {{0x10000, (intptr_t)TreeNodeValues}, {0x80, (intptr_t)TreeEntryPositionValues}, {0x21, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_TreeClear, "Clear", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Texteditor (TextEditor.mcc)
MethodRow TexteditorMethods[] = {
  {MID_EditorClear, "Clear", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorCommand, "Cut", {{0x22, (intptr_t)"CUT"}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorCommand, "Copy", {{0x22, (intptr_t)"COPY"}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorCommand, "Paste", {{0x22, (intptr_t)"PASTE"}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorCommand, "Undo", {{0x22, (intptr_t)"UNDO"}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorCommand, "Redo", {{0x22, (intptr_t)"REDO"}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorInsert, "Insert", {{0x2, 0}, {0x8, (intptr_t)TextInsertPositionValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorGetSelection, "GetSelection", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorMark, "Mark", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorMark, "MarkNone", {{0x21, 0}, {0x21, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorMark, "MarkAll", {{0x21, -1}, {0x21, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorGetText, "GetText", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorStyle, "SetBold", {{0x1, 0}, {0x1, 0}, {0x21, 2}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorStyle, "SetItalic", {{0x1, 0}, {0x1, 0}, {0x21, 4}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorStyle, "SetUnderline", {{0x1, 0}, {0x1, 0}, {0x21, 8}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorColor, "SetColor", {{0x1, 0}, {0x1, 0}, {0x21, 1}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorGetXY, "GetXY", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorGetPosition, "GetPosition", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorGetLineLength, "GetLineLength", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_EditorScrollToLine, "ScrollToLine", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// HTMLview (HTMLview.mcc)
MethodRow HTMLviewMethods[] = {
  {MID_HtmlReload, "Reload", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_HtmlSearch, "Search", {{0x2, 0}, {0x2000, (intptr_t)SearchFlagValues}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_HtmlGoBack, "GoBack", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_HtmlGoForward, "GoForward", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_HtmlClearHistory, "ClearHistory", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Busybar (Busy.mcc)
MethodRow BusybarMethods[] = {
  {MID_BusyMove, "Move", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_BusyReset, "Reset", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Node (Listtreenode.mui)
MethodRow NodeMethods[] = {
  {MID_NodeEdit, "Edit", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {0, NULL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

// Leaf (Listtreeleaf.mui)
MethodRow LeafMethods[] = {
  {MID_LeafSetItem, "SetItem", {{0x1, 0}, {0x2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_LeafSetIcon, "SetIcon", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_LeafSetState, "SetState", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_LeafSetDisabled, "SetDisabled", {{0x1, 0}, {0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_LeafGetItem, "GetItem", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_LeafGetIcon, "GetIcon", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_LeafGetState, "GetState", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_LeafGetDisabled, "GetDisabled", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  {MID_LeafEdit, "Edit", {{0x1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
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
