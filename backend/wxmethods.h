// The method families of the dispatcher: each takes the target, the message
// and the error word and returns the method's result word. Every family
// tests the kind of the target itself and does nothing (result 0, no error)
// for a target it does not serve.
#pragma once
#include <stdint.h>
#include <wx/object.h>
#include <wx/string.h>

// Method ids the families serve.
enum : uint32_t {
  // membership and modal dialogs
  MID_GroupAppend = 0x109,  // also the Application's AddWindow
  MID_GroupRemove = 0x10a,  // also the Application's RemoveWindow
  MID_InitChange = 0x80420887,
  MID_ExitChange = 0x8042d1cc,
  MID_ExitChangeRelayout = 0x8042e541,
  MID_Insert = 0x80424d34,
  MID_Prepend = 0x8042e200,
  MID_MenuAppend = 0x8042d752,
  MID_MenuRemove = 0x8042f8a9,
  MID_ShowModal = 0x8000005d,
  MID_EndModal = 0x8000005e,
  MID_Redraw = 0x800000ac,
  // text
  MID_EntryCut = 0x851b071e,
  MID_EntryCopy = 0x851b071f,
  MID_EntryPaste = 0x851b0720,
  MID_EntryUndo = 0x851b074a,
  MID_EntryRedo = 0x851b074b,
  MID_EntryInsert = 0x851b0728,
  MID_EntryMark = 0x80000035,
  MID_EntryMarkAll = 0x80000036,
  MID_EntryMarkNone = 0x80000037,
  MID_ViewAppend = 0x8042a221,
  MID_EditorCommand = 0xad000023,
  MID_EditorClear = 0xad000024,
  MID_EditorInsert = 0xad000026,
  MID_EditorMark = 0xad00002c,
  MID_EditorStyle = 0xad00002e,
  MID_EditorColor = 0x8000005a,
  MID_EditorGetSelection = 0xad000030,
  MID_EditorGetText = 0xad000037,
  MID_EditorGetPosition = 0xad000043,
  MID_EditorGetXY = 0xad000044,
  MID_EditorGetLineLength = 0x80000101,
  MID_EditorScrollToLine = 0x80000102,
  // pages, splitters, canvas, busy bar, help
  MID_PageAppend = 0x8000002b,
  MID_PageInsert = 0x80000089,
  MID_PageRemove = 0x8000002c,
  MID_PageGetID = 0x80000088,
  MID_Split = 0x80000262,
  MID_Unsplit = 0x80000263,
  MID_Scroll = 0x8000009d,
  MID_BusyMove = 0x80020001,
  MID_BusyReset = 0x80000086,
  MID_HtmlReload = 0xad003019,
  MID_HtmlSearch = 0xad00301f,
  MID_HtmlGoBack = 0x80000078,
  MID_HtmlGoForward = 0x80000079,
  MID_HtmlClearHistory = 0x8000007e,
  MID_ToolSetNotify = 0xf76b0233,
  MID_ToolSetQuiet = 0xf76b023b,
  MID_ToolGet = 0xf76b0234,
  MID_ShowHelp = 0x80426479,
  MID_ShowHelpNode = 0x800000be,
  // choice, combo box, radio
  MID_ItemClear = 0x800000de,
  MID_ItemRemove = 0x800000df,
  MID_ItemGetEntry = 0x800000e0,
  MID_ItemInsert = 0x800000e1,
  MID_ItemRename = 0x800000e2,
  MID_ComboOpen = 0x804258ba,
  MID_ComboClose = 0x8042dc52,
  MID_RadioSetItem = 0x80000273,
  MID_RadioGetItem = 0x80000274,
};

// Groups, menus, menu bars, modal dialogs and Redraw (methods.cpp).
intptr_t GroupMethod(wxObject *target, const intptr_t *message, int *error);
intptr_t MenuMethod(wxObject *target, const intptr_t *message, int *error);
intptr_t ModalMethod(wxObject *target, const intptr_t *message, int *error);
// 1 when outer is inner or holds it: in its sizers, or, for a window, in
// its own sizer or its child windows (top-level windows excepted).
bool HoldsObject(wxObject *outer, const wxObject *inner);
// Textentry, Textview and Texteditor (methods_text.cpp).
intptr_t TextMethod(wxObject *target, const intptr_t *message, int *error);
// Pageview, splitters, Scrollcanvas, Busybar and help (methods_misc.cpp).
intptr_t PageMethod(wxObject *target, const intptr_t *message, int *error);
intptr_t MiscMethod(wxObject *target, const intptr_t *message, int *error);
intptr_t HelpMethod(const intptr_t *message, int *error);
// Choice, Combobox and Radio (methods_items.cpp).
intptr_t ItemMethod(wxObject *target, const intptr_t *message, int *error);

// Opens a help page (a file:// URL). Tests replace it to observe the pages
// opened; it returns whether the page could be handed on.
extern bool (*OpenHelpPage)(const wxString &url);

enum { HELP_PATH_SIZE = 1024 };
// Builds the help path of a node (":contents", ":index", ":search" or a
// page name) from the help file or folder into path (HELP_PATH_SIZE bytes).
// 0 when the node may not be opened: a page name that would leave the help
// folder, or a path that does not fit.
int BuildHelpPath(const char *helpFile, const char *node, char *path);
