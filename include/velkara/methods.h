// Method numbers: the first word of a method message, each with one name,
// for the core (which sends them), the backend and the list and tree widgets
// (which serve them) and the tests. The method tables (core/methodtables.cpp)
// give the script's method names the same numbers, written by these names;
// the last groups are messages of the plug-in's own that no table names.
//
// VELKARA_METHOD_NUMBERS(X) lists every name and number once, as
// X(name, number); the enum below gives each as MID_<name>, and
// MethodNumberNames (core/methodtables.cpp) lists them for the checks of the
// tables.
#pragma once
#include <stdint.h>

// Every method number lives in this one list: a new method needs only a new X(name, number) line
// here to gain both its MID_ constant and its entry in MethodNumberNames. The notes inside the
// list are block comments because a line comment would swallow the backslash that continues the
// macro. The last entry has no backslash, so an entry added at the end needs one put on the line
// before it. A number may serve two script names: 0x109 is both GroupAppend and the Application's
// AddWindow, so a dispatcher that receives MID_GroupAppend cannot tell from the number alone which
// name the script used.
#define VELKARA_METHOD_NUMBERS(X)                                                \
  /* membership, modal dialogs, Redraw, the About box */                         \
  X(GroupAppend, 0x109) /* also the Application's AddWindow */                   \
  X(GroupRemove, 0x10a) /* also the Application's RemoveWindow */                \
  X(InitChange, 0x80420887)                                                      \
  X(ExitChange, 0x8042d1cc)                                                      \
  X(ExitChangeRelayout, 0x8042e541)                                              \
  X(Insert, 0x80424d34)                                                          \
  X(Prepend, 0x8042e200)                                                         \
  X(MenuAppend, 0x8042d752)                                                      \
  X(MenuRemove, 0x8042f8a9)                                                      \
  X(ShowModal, 0x8000005d)                                                       \
  X(EndModal, 0x8000005e)                                                        \
  X(Redraw, 0x800000ac)                                                          \
  X(AboutVelkara, 0x80000027)                                                    \
  /* text */                                                                     \
  X(EntryCut, 0x851b071e)                                                        \
  X(EntryCopy, 0x851b071f)                                                       \
  X(EntryPaste, 0x851b0720)                                                      \
  X(EntryUndo, 0x851b074a)                                                       \
  X(EntryRedo, 0x851b074b)                                                       \
  X(EntryInsert, 0x851b0728)                                                     \
  X(EntryMark, 0x80000035)                                                       \
  X(EntryMarkAll, 0x80000036)                                                    \
  X(EntryMarkNone, 0x80000037)                                                   \
  X(EntryGetSelection, 0x80000038)                                               \
  X(ViewAppend, 0x8042a221)                                                      \
  X(EditorCommand, 0xad000023)                                                   \
  X(EditorClear, 0xad000024)                                                     \
  X(EditorInsert, 0xad000026)                                                    \
  X(EditorMark, 0xad00002c)                                                      \
  X(EditorStyle, 0xad00002e)                                                     \
  X(EditorColor, 0x8000005a)                                                     \
  X(EditorGetSelection, 0xad000030)                                              \
  X(EditorGetText, 0xad000037)                                                   \
  X(EditorGetPosition, 0xad000043)                                               \
  X(EditorGetXY, 0xad000044)                                                     \
  X(EditorGetLineLength, 0x80000101)                                             \
  X(EditorScrollToLine, 0x80000102)                                              \
  /* pages, splitters, canvas, busy bar, help */                                 \
  X(PageAppend, 0x8000002b)                                                      \
  X(PageInsert, 0x80000089)                                                      \
  X(PagePrepend, 0x800000ab)                                                     \
  X(PageRemove, 0x8000002c)                                                      \
  X(PageGetID, 0x80000088)                                                       \
  X(Split, 0x80000262)                                                           \
  X(Unsplit, 0x80000263)                                                         \
  X(Scroll, 0x8000009d)                                                          \
  X(CanvasSetSize, 0x800000e9) /* the canvas's __SetSize */                      \
  X(BusyMove, 0x80020001)                                                        \
  X(BusyReset, 0x80000086)                                                       \
  X(HtmlReload, 0xad003019)                                                      \
  X(HtmlSearch, 0xad00301f)                                                      \
  X(HtmlGoBack, 0x80000078)                                                      \
  X(HtmlGoForward, 0x80000079)                                                   \
  X(HtmlClearHistory, 0x8000007e)                                                \
  X(ToolSetNotify, 0xf76b0233)                                                   \
  X(ToolSetQuiet, 0xf76b023b)                                                    \
  X(ToolGet, 0xf76b0234)                                                         \
  X(ShowHelp, 0x80426479)                                                        \
  X(ShowHelpNode, 0x800000be)                                                    \
  X(OpenConfigWindow, 0x804299ba)                                                \
  X(AboutMUI, 0x8042d21d)                                                        \
  /* choice, combo box, radio */                                                 \
  X(ItemClear, 0x800000de)                                                       \
  X(ItemRemove, 0x800000df)                                                      \
  X(ItemGetEntry, 0x800000e0)                                                    \
  X(ItemInsert, 0x800000e1)                                                      \
  X(ItemRename, 0x800000e2)                                                      \
  X(ComboOpen, 0x804258ba)                                                       \
  X(ComboClose, 0x8042dc52)                                                      \
  X(RadioSetItem, 0x80000273)                                                    \
  X(RadioGetItem, 0x80000274)                                                    \
  /* Listview */                                                                 \
  X(ListClear, 0x8042ad89)                                                       \
  X(ListExchange, 0x8042468c)                                                    \
  X(ListGetEntry, 0x804280ec)                                                    \
  X(ListInsert, 0x804254d5)                                                      \
  X(ListJump, 0x8042baab)                                                        \
  X(ListMove, 0x804253c2)                                                        \
  X(ListGetSelection, 0x80425f17)                                                \
  X(ListRemove, 0x8042647e)                                                      \
  X(ListSelect, 0x804252d8)                                                      \
  X(ListSort, 0x80422275)                                                        \
  X(ListRename, 0x80000029)                                                      \
  X(ListSetState, 0x800000b4)                                                    \
  X(ListGetState, 0x800000b5)                                                    \
  X(ListEdit, 0x800000ba)                                                        \
  X(ListSetDisabled, 0x800000bb)                                                 \
  X(ListGetDisabled, 0x800000bc)                                                 \
  X(ListInsertColumn, 0x80000277)                                                \
  X(ListRemoveColumn, 0x80000278)                                                \
  X(ListGetColumnID, 0x80000279)                                                 \
  /* Treeview (InsertNode and InsertLeaf share MID_TreeInsert), Node, Leaf */    \
  X(TreeInsert, 0x80020011)                                                      \
  X(TreeRemove, 0x80020012)                                                      \
  X(TreeOpen, 0x8002001e)                                                        \
  X(TreeClose, 0x8002001f)                                                       \
  X(TreeGetEntry, 0x8002002b)                                                    \
  X(TreeClear, 0x80000103)                                                       \
  X(NodeEdit, 0x800000c9)                                                        \
  X(LeafSetItem, 0x800000c0)                                                     \
  X(LeafSetIcon, 0x800000c1)                                                     \
  X(LeafSetState, 0x800000c2)                                                    \
  X(LeafSetDisabled, 0x800000c3)                                                 \
  X(LeafGetItem, 0x800000c4)                                                     \
  X(LeafGetIcon, 0x800000c5)                                                     \
  X(LeafGetState, 0x800000c6)                                                    \
  X(LeafGetDisabled, 0x800000c7)                                                 \
  X(LeafEdit, 0x800000c8)                                                        \
  /* tree entries changed by Set: {MID_TreeUpdate, entry, texts or name, */      \
  /* flags} and {MID_TreeSetIcon, entry, icon} */                                \
  X(TreeUpdate, 0x8002000c)                                                      \
  X(TreeSetIcon, 0x80000072)                                                     \
  /* notification wiring: {MID_Notify, record} and {MID_KillNotify, record}, */  \
  /* and the same for tool bar buttons */                                        \
  X(Notify, 0x8042c9cb)                                                          \
  X(KillNotify, 0x8042d240)                                                      \
  X(ToolNotify, 0xf76b0239)                                                      \
  X(ToolKillNotify, 0xf76b023a)

// The fixed underlying type matters because most numbers here exceed INT_MAX. For example,
// MID_ToolSetNotify is 0xf76b0233 and MID_EditorCommand is 0xad000023, and both are stored exactly
// as unsigned 32-bit values. The enum has no name, so its constants convert to uint32_t without
// casts when they are put into the first word of a method message or compared with it.
enum : uint32_t {
// Each list entry becomes one enumerator. For example, X(Redraw, 0x800000ac) expands to
// "MID_Redraw = 0x800000ac,", and the trailing comma after the last entry is allowed in an enum.
#define VELKARA_METHOD_ENUM(name, number) MID_##name = number,
  // The whole list expands here in the list's own order. The helper macro is undefined right
  // after, so that files including this header can define their own X macro under that name and
  // expand VELKARA_METHOD_NUMBERS again, as the name table does.
  VELKARA_METHOD_NUMBERS(VELKARA_METHOD_ENUM)
#undef VELKARA_METHOD_ENUM
};

// One name and its number.
struct MethodNumberName {
  // For example, the entry for MID_ListSort holds "ListSort". Checks of the method tables compare
  // against this text, so it must match the name in the list exactly, letter case included.
  const char *Name;  // without the MID_ prefix
  // The same value as the MID_ constant of that name. For the ListSort entry this is 0x80422275,
  // stored unsigned like the enum so that numbers above 0x7fffffff compare equal.
  uint32_t Number;
};
// Every method name and number, in the order of VELKARA_METHOD_NUMBERS.
extern const MethodNumberName MethodNumberNames[];
// The array is declared here without a bound, so code that includes this header cannot use sizeof
// to size it. Loops over MethodNumberNames must stop at this count, which covers the entries from
// the first X entry in the list to the last.
extern const int MethodNumberNameCount;
