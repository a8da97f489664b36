// The attribute tables of every class, their value tables and the window size
// and placement forms. One row per line: tag, name, type, value table or
// default string, default number, notification trigger, flags.
//
// Unnamed rows are string-typed where their pair holds a host allocation that
// belongs to the creation list and is freed with it (element texts, toolbar
// button and image records, status bar widths and entries, the colour
// picker's "Dummy"). The rest are numbers, among them the item arrays of
// Choice, Radio, Combobox and Leaf (owned by the record's ItemStrings) and the
// Pageview title and image arrays (inside its register block).
#include <string.h>

#include "velkara/classes.h"
#include "velkara/tables.h"

// Accepts text as a font name unless one of its bytes is refused. A byte is refused if it is a
// control code below 0x20, the DEL code 0x7F, or one of five characters: double quote, backslash,
// semicolon and the two braces. Scanning stops at the first NUL, so strchr is only ever asked
// about nonzero bytes; asked about 0, it would match the set's own terminator and reject every
// string. Example: "Courier New" passes, "Sans;12" fails at the semicolon, and a name holding a
// tab (0x09) fails too. Bytes from 0x80 up pass, so names in a multibyte encoding get through.
bool IsFontName(const char *text) {
  // The loop condition tests p before reading *p, so a NULL text runs no iteration at all. The
  // cast to unsigned char matters where plain char is signed: there a byte such as 0xC3 would read
  // as -61, fall below 0x20 and be refused, while as unsigned it is 195 and passes the range
  // checks.
  for (const unsigned char *p = (const unsigned char *)text; p && *p; p++)
    if (*p < 0x20 || *p == 0x7F || strchr("\"\\;{}", *p)) return false;
  // Reached only when no byte was refused. That includes the empty string and a NULL pointer, and
  // both count as valid font names.
  return true;
}

// ---- Value tables (names compared without regard to case) ----

const ValueTable FontSizeValues[] = {
  {"Normal", -1},
  {"Small", -3},
  {"Big", -6},
  {NULL, 0},
};

// Each name except Normal is a single bit (1, 2, 4, 8), so names can be combined without clashing.
// Bold with Underlined gives 5, and Bold, Italic and Fixed give 11. Normal is 0 and adds nothing,
// so it can only mean that no bit is set. The common FontStyle row is typed as a flag set over
// this table, and its default number 0 equals Normal. As in every table here, the row with a NULL
// name ends the search, and its 0 is not a value.
const ValueTable FontStyleValues[] = {
  {"Normal", 0},
  {"Bold", 1},
  {"Italic", 2},
  {"Underlined", 4},
  {"Fixed", 8},
  {NULL, 0},
};

// Two names for the Window Left row, which takes a number or a name. Both are negative and use the
// same codes as Centered and Moused in WindowTopForms, so both axes share -1 and -2. A plain
// number keeps its own value. Left is paired with a value table rather than a form table, so it
// has no counterpart to Top's Delta:n form and no converter slot to fill at start-up.
const ValueTable WindowLeftValues[] = {
  {"Centered", -1},
  {"Moused", -2},
  {NULL, 0},
};

// The Window Orientation row takes a name only. Its default number 0 corresponds to Device, and
// Portrait and Landscape are 1 and 2. The same row is also flagged for notification, so changes
// come back under these same numbers.
const ValueTable OrientationValues[] = {
  {"Device", 0},
  {"Portrait", 1},
  {"Landscape", 2},
  {NULL, 0},
};

// One table serves the Type rows of Menu, Menuitem and ToolbarButton, so a given name yields the
// same number in all three classes. Each of those rows defaults to 0, which is Normal. Toggle and
// Radio are 1 and 2, and Quit, About, Help and Preferences follow as 3 to 6. Adding or renumbering
// a name here changes all three classes at once.
const ValueTable ItemTypeValues[] = {
  {"Normal", 0},
  {"Toggle", 1},
  {"Radio", 2},
  {"Quit", 3},
  {"About", 4},
  {"Help", 5},
  {"Preferences", 6},
  {NULL, 0},
};

// Shared by every IconType row (Group, Button, both column classes and ToolbarButton) and by
// Image's BrushType row. Each of those rows defaults to 0, so Brush applies whenever the attribute
// is absent, and only the name Icon selects 1.
const ValueTable ImageTypeValues[] = {
  {"Brush", 0},
  {"Icon", 1},
  {NULL, 0},
};

// Used by the Group HAlign row, whose default 0 is Left. The numbers match those in AlignValues
// (Left 0, Center 1, Right 2), although the two tables list them in different orders. A name
// search finds the same value whatever the row order.
const ValueTable HAlignValues[] = {
  {"Left", 0},
  {"Center", 1},
  {"Right", 2},
  {NULL, 0},
};

// Used by the Group VAlign row. The default 0 is Top, then Center 1 and Bottom 2. This parallels
// the horizontal table, so 1 stands for centring on both axes.
const ValueTable VAlignValues[] = {
  {"Top", 0},
  {"Center", 1},
  {"Bottom", 2},
  {NULL, 0},
};

// The Pageview Active row accepts a page number or one of these names. First is 0, the same as the
// plain page number 0, so after conversion the two cannot be told apart. Last, Prev and Next are
// -1, -2 and -3, below every index from 0 up, so a negative value marks an end or relative
// position rather than a page. Example: "Next" gives -3, while "2" stays 2.
const ValueTable PageActiveValues[] = {
  {"First", 0},
  {"Last", -1},
  {"Prev", -2},
  {"Next", -3},
  {NULL, 0},
};

// The listing order does not follow the numbers: None is listed first but is 3, and Tabs, List and
// Choice take 0 to 2. A lookup by name is unaffected by this order. The Pageview Mode row defaults
// to 0, so Tabs, not None, applies when Mode is not given.
const ValueTable PageModeValues[] = {
  {"None", 3},
  {"Tabs", 0},
  {"List", 1},
  {"Choice", 2},
  {NULL, 0},
};

// Used by the Pageview Position row. The names are listed Left, Right, Top, Bottom but numbered 2,
// 3, 0, 1. The row's default number 0 therefore gives Top when the attribute is left out.
const ValueTable PagePositionValues[] = {
  {"Left", 2},
  {"Right", 3},
  {"Top", 0},
  {"Bottom", 1},
  {NULL, 0},
};

// Used by the Button IconPos row. The default 0 places the icon Left, and 1 places it Right.
const ValueTable IconPosValues[] = {
  {"Left", 0},
  {"Right", 1},
  {NULL, 0},
};

// Used by the Button Hint row. The default 0 is None, followed by Positive 1, Negative 2 and
// Neutral 3.
const ValueTable ButtonHintValues[] = {
  {"None", 0},
  {"Positive", 1},
  {"Negative", 2},
  {"Neutral", 3},
  {NULL, 0},
};

// Choice Active names map differently from Pageview's: here Next is -1 and Prev is -2, while
// PageActiveValues gives Next -3 and Prev -2. Choice also has no First or Last. The same word
// therefore yields a different number depending on which class's row converts it, and moving a
// code from one table to the other would change its meaning. Numbers from 0 up stay plain values.
const ValueTable ChoiceActiveValues[] = {
  {"Next", -1},
  {"Prev", -2},
  {NULL, 0},
};

// Used by the Listview Active row. Seven names sit on -1 to -7, one each for Off, Top, Bottom, Up,
// Down, PageUp and PageDown, which leaves 0 and every positive number to plain values. Example:
// "PageDown" gives -7 and "Off" gives -1, while "0" stays 0. A new name would need a code below -7
// to keep these apart.
const ValueTable ListActiveValues[] = {
  {"Off", -1},
  {"Top", -2},
  {"Bottom", -3},
  {"Up", -4},
  {"Down", -5},
  {"PageUp", -6},
  {"PageDown", -7},
  {NULL, 0},
};

// Used by the Listview ForceMode row, whose default 0 is Normal. Dataview is 3 here but 2 in
// TreeForceModeValues, because Listbox sits between the two here. The two tables therefore cannot
// be swapped, even for the names they share.
const ValueTable ListForceModeValues[] = {
  {"Normal", 0},
  {"Listview", 1},
  {"Listbox", 2},
  {"Dataview", 3},
  {NULL, 0},
};

// Used by the Listview ItemStyle row. Its default 0 is Default, which is distinct from Normal at
// 1, so leaving the attribute out does not give the same number as naming Normal.
const ValueTable ItemStyleValues[] = {
  {"Default", 0},
  {"Normal", 1},
  {"Big", 2},
  {NULL, 0},
};

// Used by the Align rows of Text, Textview, Label, Texteditor and both column classes. Center is
// listed after Right but numbered 1, so the numbers run Left 0, Center 1, Right 2, the same as
// HAlignValues. Every one of those rows defaults to 0, which is Left.
const ValueTable AlignValues[] = {
  {"Left", 0},
  {"Right", 2},
  {"Center", 1},
  {NULL, 0},
};

// Used by the Scrollbar UseWinBorder row, which takes a name only. The default 0 is None, and
// Left, Right and Bottom are 1, 2 and 3. There is no Top entry, so a top border cannot be named.
const ValueTable BorderScrollerValues[] = {
  {"None", 0},
  {"Left", 1},
  {"Right", 2},
  {"Bottom", 3},
  {NULL, 0},
};

// Used by the Treeview ForceMode row, where Normal 0 is the default and Treeview is 1. Dataview is
// 2 here, not the 3 it carries in ListForceModeValues.
const ValueTable TreeForceModeValues[] = {
  {"Normal", 0},
  {"Treeview", 1},
  {"Dataview", 2},
  {NULL, 0},
};

// Used by the Toolbar ViewMode row. The default 0 is TextGfx, then Gfx 1 and Text 2.
const ValueTable ViewModeValues[] = {
  {"TextGfx", 0},
  {"Gfx", 1},
  {"Text", 2},
  {NULL, 0},
};

// Used only by the ListviewColumn SortOrder row, whose default 0 is Ascending and Descending is 1.
// That row is also a notification with TriggerEveryTime, so these numbers are also the values it
// reports.
const ValueTable SortOrderValues[] = {
  {"Ascending", 0},
  {"Descending", 1},
  {NULL, 0},
};

// The AcceleratorItem Mod row reads this table as a flag set: Ctrl 1, Cmd 2, Alt 4 and Shift 8,
// each a separate bit. Ctrl with Shift gives 9, and Ctrl, Alt and Shift give 13. None is 0 and so
// is the row's default number, so an accelerator given no Mod carries no modifier bits.
const ValueTable ModifierValues[] = {
  {"None", 0},
  {"Ctrl", 1},
  {"Cmd", 2},
  {"Alt", 4},
  {"Shift", 8},
  {NULL, 0},
};

// ---- Form tables; LinkClassTables stores the converters at start-up ----

FormTable WindowWidthForms[] = {
  {"Default", -1001, NULL},
  {"Screen", 0, NULL},  // Screen:n gives -200 - n
  {NULL, 0, NULL},
};

// The height forms mirror the width forms. Unlike the value tables, these arrays are not const,
// because their third field is filled in at start-up. Default is -1001. Screen:n works as its
// comment says: Screen:0 gives -200, Screen:50 gives -250 and Screen:800 gives -1000. Over n from
// 0 to 800 the results stay above Default's -1001 and below the small negative codes that Left and
// Top use for Centered and Moused.
FormTable WindowHeightForms[] = {
  {"Default", -1001, NULL},
  {"Screen", 0, NULL},  // Screen:n gives -200 - n
  {NULL, 0, NULL},
};

// Window Top takes a number or one of these forms. Centered and Moused are fixed codes, -1 and -2,
// matching the same names in WindowLeftValues. Delta:n gives -3 - n, so Delta:0 is -3 and Delta:10
// is -13. For n of 0 or more, the results start just below Moused and never reach -1 or -2, which
// keeps them apart from the two named placements.
FormTable WindowTopForms[] = {
  {"Centered", -1, NULL},
  {"Moused", -2, NULL},
  {"Delta", 0, NULL},  // Delta:n gives -3 - n
  {NULL, 0, NULL},
};

// ---- Attribute tables ----

// Common table, for the classes that use the common attribute and method tables
AttributeRow CommonAttributes[] = {
  {0x80000019, "NoAutoKey", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80429ba8, "Hide", TypeInvertedBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80428fe3, "Tooltip", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80423661, "Disabled", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80421d1f, "Weight", TypeNumber, NULL, 0, 0, FlagX},
  {0x8000005f, "FixWidth", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80000060, "FixHeight", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042bec6, "Left", TypeNumber, NULL, 0, 0, FlagG},
  {0x8042509b, "Top", TypeNumber, NULL, 0, 0, FlagG},
  {0x8042b59c, "Width", TypeNumber, NULL, 0, 0, FlagX | FlagG},
  {0x80423237, "Height", TypeNumber, NULL, 0, 0, FlagX | FlagG},
  {0x8042b704, "ContextMenu", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagN},
  {0x8042a2c1, "__ContextMenu", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x80000259, "FontName", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagF},
  {0x8000025a, "FontSize", TypeNumberOrName, FontSizeValues, 0, 0, FlagX | FlagS | FlagG},
  {0x8000025b, "FontStyle", TypeFlagSet, FontStyleValues, 0, 0, FlagX | FlagS | FlagG},
  {0x80000258, NULL, TypeNumber, NULL, 100, 0, FlagA},
  {0x80000097, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8000025c, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8000025d, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Application (Application.mui)
AttributeRow ApplicationAttributes[] = {
  {0x80425711, "Sleep", TypeBoolean, NULL, 0, 0, FlagS | FlagG},
  {0x804293f4, "HelpFile", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x800000f0, "UseIcons", TypeBoolean, NULL, 0, 0, FlagX},
  {0x804235cb, "Icon", TypeString, NULL, 0, 0, FlagX},
  {0x80000267, "ContextMenu", TypeString, NULL, 0, 0, FlagX},
  {0x80000276, "WindowMenu", TypeString, NULL, 0, 0, FlagX},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Window (Window.mui)
AttributeRow WindowAttributes[] = {
  {0x8042ad3d, "Title", TypeString, ":::apptitle:::", 0, 0, FlagX | FlagS | FlagG | FlagA | FlagL},
  {0x80428aa0, "Open", TypeBoolean, NULL, 1, 0, FlagX | FlagS | FlagG | FlagA},
  {0x8042a110, "CloseGadget", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042e33d, "SizeGadget", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80429b79, "Borderless", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042045d, "DragBar", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80428d2f, "Activate", TypeBoolean, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN | FlagO},
  {0x8042e86e, "CloseRequest", TypeNumber, NULL, 0, 1, FlagN},
  {0x80427925, "ActiveObject", TypeString, NULL, 0, 0, FlagS | FlagG},
  {0x804294d7, "DefaultObject", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80000065, "Menubar", TypeString, NULL, 0, 0, FlagX | FlagO},
  {0x8042dcae, "Width", TypeNumberOrForm, WindowWidthForms, 0, 0, FlagX | FlagG},
  {0x80425846, "Height", TypeNumberOrForm, WindowHeightForms, 0, 0, FlagX | FlagG},
  {0x80426c65, "Left", TypeNumberOrName, WindowLeftValues, 0, 0, FlagX | FlagG},
  {0x80427c66, "Top", TypeNumberOrForm, WindowTopForms, 0, 0, FlagX | FlagG},
  {0x80000076, "Margin", TypeNumber, NULL, 0, 0, FlagX},
  {0x800000d4, "Accelerator", TypeString, NULL, 0, 0, FlagX},
  {0x80000264, "Remember", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80000269, "SizeChange", TypeNumber, NULL, 0, 0, FlagN},
  {0x804278e4, "PubScreen", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x8042433e, "UseLeftBorderScroller", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042c05e, "UseRightBorderScroller", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80424e79, "UseBottomBorderScroller", TypeBoolean, NULL, 0, 0, FlagX},
  {0x804234b0, "ScreenTitle", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80000043, "MinimizeGadget", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80000044, "MaximizeGadget", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80000045, "HideFromTaskbar", TypeBoolean, NULL, 0, 0, FlagX | FlagO},
  {0x80000046, "StayOnTop", TypeBoolean, NULL, 0, 0, FlagX | FlagO},
  {0x80000047, "Toolwindow", TypeBoolean, NULL, 0, 0, FlagX | FlagO},
  {0x80000048, "Parent", TypeString, NULL, 0, 0, FlagX},
  {0x800000e7, "SingleMenu", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000f8, "NoCyclerMenu", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000e8, "Subtitle", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagA | FlagL},
  {0x80000100, "Orientation", TypeName, OrientationValues, 0, 0, FlagX | FlagS | FlagG | FlagA | FlagN},
  {0x8042cba5, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x80000066, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x80000095, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x800000d5, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x800000f9, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x804280cf, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x804201bd, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8000026a, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Menu (Menu.mui)
AttributeRow MenuAttributes[] = {
  {0x8042a0e3, "Title", TypeString, "Unnamed", 0, 0, FlagX | FlagS | FlagG | FlagA | FlagL},
  {0x8042ed48, "Disabled", TypeInvertedBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80000019, "NoAutoKey", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80000275, "Type", TypeName, ItemTypeValues, 0, 0, FlagX},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Item (Menuitem.mui)
AttributeRow MenuitemAttributes[] = {
  {0x804218be, "Title", TypeString, NULL, 0, 0, FlagS | FlagG | FlagA | FlagL},
  {0x80000021, "Type", TypeName, ItemTypeValues, 0, 0, FlagX | FlagG},
  {0x8042562a, "Selected", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80426f32, "Selected", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x8042ae0f, "Disabled", TypeInvertedBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80422030, "Shortcut", TypeString, NULL, 0, 0, FlagX | FlagA | FlagL},
  {0x80000019, "NoAutoKey", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8000003c, "Help", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
  {0x80425ace, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x80424d5c, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8042b9cc, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x80420bc6, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8000003b, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x800000d9, NULL, TypeString, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// VGroup (Group.mui), HGroup (Group.mui), Colgroup (_Colgroup.mui)
AttributeRow GroupAttributes[] = {
  {0x8042ac64, "Frame", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042d1c7, "FrameTitle", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
  {0x8042f416, "Columns", TypeNumber, NULL, 0, 0, FlagX},
  {0x8042c651, "HorizSpacing", TypeNumber, NULL, 0, 0, FlagX},
  {0x8042866d, "Spacing", TypeNumber, NULL, 0, 0, FlagX},
  {0x8042e1bf, "VertSpacing", TypeNumber, NULL, 0, 0, FlagX},
  {0x8000004a, "Title", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
  {0x80000074, "Icon", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x800000ed, "IconType", TypeName, ImageTypeValues, 0, 0, FlagX},
  {0x800000f3, "IconScale", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042cc64, "HAlign", TypeName, HAlignValues, 0, 0, FlagX},
  {0x8042c008, "VAlign", TypeName, VAlignValues, 0, 0, FlagX},
  {0x8000008a, "Padding", TypeNumber, NULL, 0, 0, FlagX},
  {0x80421d1f, "Weight", TypeNumber, NULL, 0, 0, FlagX},
  {0x80429ba8, "Hide", TypeInvertedBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x800000ad, "Paint", TypeNumber, NULL, 0, 0, FlagN},
  {0x80420860, "SameSize", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000af, "Color", TypeColour, NULL, 0, 0, FlagX},
  {0x8042536b, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Scrollgroup (Scrollgroup.mui)
AttributeRow ScrollgroupAttributes[] = {
  {0x8042f50e, "AutoBars", TypeBoolean, NULL, 1, 0, FlagX | FlagA},
  {0x800000a9, "Horiz", TypeBoolean, NULL, 0, 0, FlagX},
  {0x804284c1, "UseWinBorder", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80421261, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Scrollcanvas (_Scrollcanvas.mui)
AttributeRow ScrollcanvasAttributes[] = {
  {0x80000098, "VirtWidth", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG | FlagR},
  {0x80000099, "VirtHeight", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG | FlagR},
  {0x8000009a, "Paint", TypeNumber, NULL, 0, 0, FlagN},
  {0x8000009b, "AutoBars", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8000009c, "StepSize", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x800000f7, "AutoScale", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8000009f, "UseWinBorder", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000a0, "UseLeftBorder", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000fc, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// _Virtgroup (Virtgroup.mui)
AttributeRow VirtgroupAttributes[] = {
  {0x8042536b, "Horiz", TypeBoolean, NULL, 0, 0, FlagX},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Pageview (Register.mui)
AttributeRow PageviewAttributes[] = {
  {0x80424199, "Active", TypeNumberOrName, PageActiveValues, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN | FlagNum},
  {0x8000002e, "Pages", TypeNumber, NULL, 0, 0, FlagG},
  {0x8000007f, "Mode", TypeName, PageModeValues, 0, 0, FlagX},
  {0x804273a3, "Position", TypeName, PagePositionValues, 0, 0, FlagX},
  {0x8000008b, "PlainBG", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8000008e, "Multiline", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x804297ec, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8042349b, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x80000075, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x80000080, NULL, TypeNumber, NULL, 27, 0, FlagA},
  {0x80000081, NULL, TypeNumber, NULL, 21, 0, FlagA},
  {0x80000082, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// VSplitter (_Splitter.mui), HSplitter (_Splitter.mui)
AttributeRow SplitterAttributes[] = {
  {0x8000025f, "Position", TypeNumber, NULL, 0, 0, FlagS | FlagG},
  {0x80000260, "Gravity", TypeNumber, NULL, 0, 0, FlagS | FlagG},
  {0x80000261, "MinPaneSize", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x8000026e, "Border", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042536b, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Button (_Button.mui)
AttributeRow ButtonAttributes[] = {
  {0x80423535, "Pressed", TypeNumber, NULL, 0, 0, FlagN},
  {0x8042654b, "Selected", TypeBoolean, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN},
  {0x8000001a, "Toggle", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80000068, "Icon", TypeNumber, NULL, 0, 0, FlagX | FlagI},
  {0x80000069, "IconPos", TypeName, IconPosValues, 0, 0, FlagX},
  {0x800000ec, "IconType", TypeName, ImageTypeValues, 0, 0, FlagX},
  {0x800000f2, "IconScale", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8000006a, "Text", TypeString, NULL, 0, 0, FlagS | FlagG | FlagA | FlagL},
  {0x800000ea, "Hint", TypeName, ButtonHintValues, 0, 0, FlagX},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x8042f8dc, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Choice (Cycle.mui)
AttributeRow ChoiceAttributes[] = {
  {0x80421788, "Active", TypeNumberOrName, ChoiceActiveValues, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN | FlagNum},
  {0x800000dd, "Count", TypeNumber, NULL, 0, 0, FlagG},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x80420629, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Listview (Listview.mui)
AttributeRow ListviewAttributes[] = {
  {0x80424635, "DoubleClick", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x80427e08, "MultiSelect", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042d1b3, "ClickColumn", TypeNumber, NULL, 0, TriggerEveryTime, FlagG | FlagN},
  {0x8042b296, "DefClickColumn", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x8042391c, "Active", TypeNumberOrName, ListActiveValues, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN | FlagNum},
  {0x80421654, "Entries", TypeNumber, NULL, 0, 0, FlagG},
  {0x804238d4, "First", TypeNumber, NULL, 0, 0, FlagS | FlagG},
  {0x8042d8c7, "Quiet", TypeBoolean, NULL, 0, 0, FlagS},
  {0x8042191f, "Visible", TypeNumber, NULL, 0, 0, FlagG},
  {0x8042a308, "Alternate", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80000055, "CompareItems", TypeNumber, NULL, 0, 0, FlagN},
  {0x80422fd9, "TitleClick", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x80000039, "VRules", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000b6, "ValueChange", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000b9, "StartEditing", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000db, "DropTarget", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x800000dc, "DropFile", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000e4, "AbortEditing", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x8042d1c3, "RowHeight", TypeNumber, NULL, 0, 0, FlagX},
  {0x8000027a, "Columns", TypeNumber, NULL, 0, 0, FlagG},
  {0x8042cafb, "SortColumn", TypeNumber, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN},
  {0x8000003a, "HRules", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000b7, "ForceMode", TypeName, ListForceModeValues, 0, 0, FlagX},
  {0x80000268, "SystemTheme", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000fe, "LongClick", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000ff, "ItemStyle", TypeName, ItemStyleValues, 0, 0, FlagX},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x8042bcce, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x804214c2, NULL, TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000da, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Radio (Radio.mui)
AttributeRow RadioAttributes[] = {
  {0x80429b41, "Active", TypeNumber, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN},
  {0x80000008, "Title", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
  {0x80000272, "Columns", TypeNumber, NULL, 0, 0, FlagX},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x8042b6a1, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Text (Text.mui)
AttributeRow TextAttributes[] = {
  {0x8042ac64, "Frame", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042f8dc, "Text", TypeString, NULL, 0, 0, FlagS | FlagG | FlagA},
  {0x80000073, "Align", TypeName, AlignValues, 0, 0, FlagX | FlagS | FlagG},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Textentry (String.mui)
AttributeRow TextentryAttributes[] = {
  {0x8042e3e1, "Accept", TypeString, NULL, 0, 0, FlagX | FlagL},
  {0x8042179c, "Reject", TypeString, NULL, 0, 0, FlagX | FlagL},
  {0x80428769, "Password", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042026c, "Acknowledge", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x804226de, "AdvanceOnCR", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80428ffd, "Text", TypeString, NULL, 0, TriggerEveryTime, FlagS | FlagG | FlagA | FlagL | FlagN},
  {0x80424984, "MaxLen", TypeNumber, NULL, 0, 0, FlagX},
  {0x80427ecf, "Hint", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
  {0x851b0791, "CursorPos", TypeNumber, NULL, 0, 0, FlagS | FlagG},
  {0x8000026f, "ReadOnly", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x8042ac64, NULL, TypeNumber, NULL, 4, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Progressbar (Gauge.mui)
AttributeRow ProgressbarAttributes[] = {
  {0x8042f0dd, "Level", TypeNumber, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN},
  {0x8042bcdb, "Max", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x804232dd, "Horiz", TypeBoolean, NULL, 1, 0, FlagX | FlagA},
  {0x8042ac64, NULL, TypeNumber, NULL, 8, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Slider (Slider.mui)
AttributeRow SliderAttributes[] = {
  {0x8042fad1, "Horiz", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80420b26, "Quiet", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042e404, "Min", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x8042d78a, "Max", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x8042ae3a, "Level", TypeNumber, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN},
  {0x8042f2a0, "Reverse", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80423535, "Release", TypeNumber, NULL, 0, 0, FlagN},
  {0x80000270, "Drag", TypeNumber, NULL, 0, 0, FlagN},
  {0x80000271, "StepSize", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x8042ac64, NULL, TypeNumber, NULL, 12, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Checkbox (_Checkmark.mui)
AttributeRow CheckboxAttributes[] = {
  {0x8042654b, "Selected", TypeBoolean, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN},
  {0x80000034, "Right", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x80000009, NULL, TypeString, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Textview (Floattext.mui)
AttributeRow TextviewAttributes[] = {
  {0x8042d16a, "Text", TypeString, NULL, 0, 0, FlagS | FlagG | FlagA},
  {0x80000062, "Align", TypeName, AlignValues, 0, 0, FlagX | FlagS | FlagG},
  {0x80000063, "Styled", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x8042bcce, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8042682d, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8042ac64, NULL, TypeNumber, NULL, 5, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// HSpace (_HSpace.mui)
AttributeRow HSpaceAttributes[] = {
  {0x8042a3f1, "Width", TypeNumber, NULL, 0, 0, FlagX | FlagA},
  {0x804298d0, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// VSpace (_VSpace.mui)
AttributeRow VSpaceAttributes[] = {
  {0x8042a92b, "Height", TypeNumber, NULL, 0, 0, FlagX | FlagA},
  {0x80426db9, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Label (_Label.mui)
AttributeRow LabelAttributes[] = {
  {0x8000000a, "Align", TypeName, AlignValues, 0, 0, FlagX},
  {0x8042f8dc, "Text", TypeString, NULL, 0, 0, FlagS | FlagG | FlagA | FlagL},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Scrollbar (Scrollbar.mui)
AttributeRow ScrollbarAttributes[] = {
  {0x8042fbdb, "Range", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x8042d4b2, "Level", TypeNumber, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN},
  {0x8042f4f3, "Horiz", TypeBoolean, NULL, 0, 0, FlagX | FlagG},
  {0x8042fea6, "Visible", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80426c07, "StepSize", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x800000a2, "Target", TypeString, NULL, 0, 0, FlagX},
  {0x800000fd, "AutoScale", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042deee, "UseWinBorder", TypeName, BorderScrollerValues, 0, 0, FlagX},
  {0x800000fc, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Image (Image.mui)
AttributeRow ImageAttributes[] = {
  {0x80000053, "Brush", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagR | FlagI},
  {0x800000ec, "BrushType", TypeName, ImageTypeValues, 0, 0, FlagX},
  {0x800000f2, "BrushScale", TypeBoolean, NULL, 0, 0, FlagX},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Corvantis (_Corvantis.mui)
AttributeRow CorvantisAttributes[] = {
  {0x8000004c, "Display", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagR},
  {0x800000db, "DropTarget", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x800000dc, "DropFile", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x8000005c, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Popcolor (Poppen.mui)
AttributeRow PopcolorAttributes[] = {
  {0x8042ad3d, "Title", TypeString, NULL, 0, 0, FlagX | FlagL},
  {0x8042a204, "RGB", TypeColour, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x804276f2, NULL, TypeString, "Dummy", 0, 0, FlagA},
  {0x8042be50, NULL, TypeNumber, NULL, -7, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Popfile (Popasl.mui)
AttributeRow PopfileAttributes[] = {
  {0x80428ffd, "File", TypeString, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagL | FlagN},
  {0x80080001, "Title", TypeString, NULL, 0, 0, FlagX | FlagL},
  {0x8008000a, "Pattern", TypeString, NULL, 0, 0, FlagX | FlagL},
  {0x8008002c, "SaveMode", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x8042df3d, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x804239ea, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8042d0b9, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8008002e, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Poppath (Popasl.mui)
AttributeRow PoppathAttributes[] = {
  {0x80428ffd, "Path", TypeString, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagL | FlagN},
  {0x80080001, "Title", TypeString, NULL, 0, 0, FlagX | FlagL},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x8042df3d, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x804239ea, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8042d0b9, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8008002f, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Popfont (Popasl.mui)
AttributeRow PopfontAttributes[] = {
  {0x80428ffd, "Font", TypeString, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagL | FlagN},
  {0x80080001, "Title", TypeString, NULL, 0, 0, FlagX | FlagL},
  {0x80080010, "MinSize", TypeNumber, NULL, 0, 0, FlagX},
  {0x80080011, "MaxSize", TypeNumber, NULL, 0, 0, FlagX},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x8042df3d, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x804239ea, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8042d0b9, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Combobox (Popobject.mui)
AttributeRow ComboboxAttributes[] = {
  {0x80428ffd, "Value", TypeString, NULL, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagL | FlagN},
  {0x8042026c, "Acknowledge", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x80424635, "Selected", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000dd, "Count", TypeNumber, NULL, 0, 0, FlagG},
  {0x80000265, "Popup", TypeNumber, NULL, 0, TriggerEveryTime, FlagA | FlagN},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x804239ea, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8042d0b9, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8042fbe1, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8042db44, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8042f194, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x804293e3, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x8000006f, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Treeview (Listtree.mcc)
AttributeRow TreeviewAttributes[] = {
  {0x80020020, "Active", TypeObjectId, NULL, 0, TriggerEveryTime, FlagS | FlagG | FlagN},
  {0x8002000d, "DoubleClick", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000b6, "ValueChange", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000b9, "StartEditing", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000ca, "EditableNodes", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80000039, "VRules", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000db, "DropTarget", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x800000dc, "DropFile", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000e4, "AbortEditing", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x8042a308, "Alternate", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8042d1b3, "ClickColumn", TypeNumber, NULL, 0, TriggerEveryTime, FlagG | FlagN},
  {0x8000003a, "HRules", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000b7, "ForceMode", TypeName, TreeForceModeValues, 0, 0, FlagX},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x8042bcce, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x80020031, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x80425cd3, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x804214c2, NULL, TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000da, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Toolbar (TheBar.mcc)
AttributeRow ToolbarAttributes[] = {
  {0x8042536b, "Horiz", TypeBoolean, NULL, 1, 0, FlagX | FlagA},
  {0xf76b023b, "ViewMode", TypeName, ViewModeValues, 0, 0, FlagX},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0xf76b0237, NULL, TypeString, NULL, 0, 0, FlagA},
  {0xf76b0238, NULL, TypeString, NULL, 0, 0, FlagA},
  {0xf76b0278, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x800000d6, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x800000d7, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Texteditor (TextEditor.mcc)
AttributeRow TexteditorAttributes[] = {
  {0xad000002, "Text", TypeString, NULL, 0, 0, FlagS | FlagG | FlagA},
  {0xad00004b, "HasChanged", TypeBoolean, NULL, 0, 1, FlagS | FlagG | FlagN},
  {0xad000019, "ReadOnly", TypeBoolean, NULL, 0, 0, FlagX},
  {0xad00000b, "Align", TypeName, AlignValues, 0, 0, FlagX | FlagS | FlagG},
  {0x80000064, "Styled", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80000067, "NoWrap", TypeBoolean, NULL, 0, 0, FlagX},
  {0xad000013, "RedoAvailable", TypeNumber, NULL, 0, TriggerEveryTime, FlagG | FlagN},
  {0xad000012, "UndoAvailable", TypeNumber, NULL, 0, TriggerEveryTime, FlagG | FlagN},
  {0xad000042, "CursorPos", TypeNumber, NULL, 0, TriggerEveryTime, FlagS | FlagG | FlagN},
  {0xad000014, "AreaMarked", TypeBoolean, NULL, 0, TriggerEveryTime, FlagG | FlagN},
  {0xad00001c, "Bold", TypeBoolean, NULL, 0, TriggerEveryTime, FlagS | FlagG | FlagN},
  {0xad00001d, "Italic", TypeBoolean, NULL, 0, TriggerEveryTime, FlagS | FlagG | FlagN},
  {0xad00001e, "Underline", TypeBoolean, NULL, 0, TriggerEveryTime, FlagS | FlagG | FlagN},
  {0xad00002e, "Color", TypeNumber, NULL, 0, TriggerEveryTime, FlagS | FlagG | FlagN},
  {0xad00004d, "Hint", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
  {0x80421ce7, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0xad000045, NULL, TypeNumber, NULL, 1, 0, FlagA},
  {0x800000d0, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// HTMLview (HTMLview.mcc)
AttributeRow HTMLviewAttributes[] = {
  {0xad003029, "URL", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0xad003004, "Title", TypeString, NULL, 0, 0, FlagG},
  {0xad003005, "Contents", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x8000007a, "File", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x8000007d, "CanGoBack", TypeBoolean, NULL, 0, TriggerEveryTime, FlagG | FlagN},
  {0x8000007c, "CanGoForward", TypeBoolean, NULL, 0, TriggerEveryTime, FlagG | FlagN},
  {0x8042ac64, NULL, TypeNumber, NULL, 5, 0, FlagA},
  {0xad003023, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Statusbar (_Statusbar.mui)
AttributeRow StatusbarAttributes[] = {
  {0x80000040, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0x80000041, NULL, TypeString, NULL, 0, 0, FlagA},
  {0x80000042, NULL, TypeString, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Busybar (Busy.mcc)
AttributeRow BusybarAttributes[] = {
  {0x80020049, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Accelerator (_Accelerator.mui)
AttributeRow AcceleratorAttributes[] = {
  {0x80000097, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Hyperlink (Hyperlink.mcc)
AttributeRow HyperlinkAttributes[] = {
  {0xfed10033, "URL", TypeString, NULL, 0, 0, FlagS | FlagG | FlagA | FlagL},
  {0x8042f8dc, "Label", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
  {0x80000280, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Finddialog (_Finddialog.mui)
AttributeRow FinddialogAttributes[] = {
  {0x8000000b, "Open", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x8000000c, "ReplaceMode", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8000000d, "NoUpDown", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8000000e, "NoMatchCase", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8000000f, "NoWholeWord", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80000010, "FindString", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80000011, "ReplaceString", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80000012, "Down", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80000013, "MatchCase", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80000014, "WholeWord", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80000015, "Find", TypeNumber, NULL, 0, 0, FlagN},
  {0x80000016, "FindNext", TypeNumber, NULL, 0, 0, FlagN},
  {0x80000017, "Replace", TypeNumber, NULL, 0, 0, FlagN},
  {0x80000018, "ReplaceAll", TypeNumber, NULL, 0, 0, FlagN},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Column (Listtreecolumn.mui)
AttributeRow TreeColumnAttributes[] = {
  {0x80000004, "Width", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80000007, "Title", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
  {0x8000006b, "Icon", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000f1, "IconType", TypeName, ImageTypeValues, 0, 0, FlagX},
  {0x800000f4, "IconScale", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000b0, "Checkbox", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000b1, "Editable", TypeBoolean, NULL, 0, 0, FlagX},
  {0x80000005, "Hide", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x800000b2, "Align", TypeName, AlignValues, 0, 0, FlagX | FlagS | FlagG},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Node (Listtreenode.mui)
AttributeRow NodeAttributes[] = {
  {0x80000022, "Name", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL | FlagR},
  {0x80000070, "Icon", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x800000aa, "UID", TypePointer, NULL, 0, 0, FlagG},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Leaf (Listtreeleaf.mui)
AttributeRow LeafAttributes[] = {
  {0x800000aa, "UID", TypePointer, NULL, 0, 0, FlagG},
  {0x800000bf, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Column (Listviewcolumn.mui)
AttributeRow ListviewColumnAttributes[] = {
  {0x80000004, "Width", TypeNumber, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80000007, "Title", TypeString, NULL, 0, 0, FlagX | FlagS | FlagG | FlagL},
  {0x8000006b, "Icon", TypeBoolean, NULL, 0, 0, FlagX | FlagG},
  {0x800000f1, "IconType", TypeName, ImageTypeValues, 0, 0, FlagX},
  {0x800000f4, "IconScale", TypeBoolean, NULL, 0, 0, FlagX},
  {0x800000b0, "Checkbox", TypeBoolean, NULL, 0, 0, FlagX | FlagG},
  {0x800000b1, "Editable", TypeBoolean, NULL, 0, 0, FlagX | FlagG},
  {0x80000005, "Hide", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x800000b2, "Align", TypeName, AlignValues, 0, 0, FlagX | FlagS | FlagG},
  {0x800000b3, "Sortable", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x8000027c, "SortOrder", TypeName, SortOrderValues, 0, TriggerEveryTime, FlagX | FlagS | FlagG | FlagN},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Item (Listviewitem.mui)
AttributeRow ListviewItemAttributes[] = {
  {0x8000006c, "Icon", TypeNumber, NULL, 0, 0, FlagX},
  {0x8000006d, NULL, TypeString, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Button (Toolbarbutton.mui)
AttributeRow ToolbarButtonAttributes[] = {
  {0x8000001b, "Icon", TypeNumber, NULL, 0, 0, FlagX},
  {0x800000f5, "IconType", TypeName, ImageTypeValues, 0, 0, FlagX},
  {0x800000f6, "IconScale", TypeBoolean, NULL, 0, 0, FlagX},
  {0x8000001c, "Tooltip", TypeString, NULL, 0, 0, FlagX},
  {0x8000001e, "Type", TypeName, ItemTypeValues, 0, 0, FlagX},
  {0x8000001f, "Disabled", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80000020, "Selected", TypeBoolean, NULL, 0, 0, FlagX | FlagS | FlagG},
  {0x80423535, "Pressed", TypeNumber, NULL, 0, 0, FlagN},
  {0x8042654b, "Selected", TypeNumber, NULL, 0, 1, FlagN},
  {0x8000006e, "Help", TypeString, NULL, 0, 0, FlagX | FlagL},
  {0x8000001d, NULL, TypeString, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Item (Statusbaritem.mui)
AttributeRow StatusbarItemAttributes[] = {
  {0x8000003e, "Text", TypeString, NULL, 0, 0, FlagS | FlagG | FlagA | FlagL},
  {0x8000003f, "Width", TypeNumber, NULL, 0, 0, FlagX},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Item (Acceleratoritem.mui)
AttributeRow AcceleratorItemAttributes[] = {
  {0x800000d2, "Mod", TypeFlagSet, ModifierValues, 0, 0, FlagX},
  {0x800000d3, "Pressed", TypeNumber, NULL, 0, TriggerEveryTime, FlagN},
  {0x800000d1, NULL, TypeString, NULL, 0, 0, FlagA},
  {0x800000d8, NULL, TypeNumber, NULL, 0, 0, FlagA},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Rows of the <item> children of a Leaf
AttributeRow LeafItemAttributes[] = {
  {0x80000070, "Icon", TypeNumber, NULL, 0, 0, FlagX},
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Dialog, Rectangle, HLine and VLine: no rows of their own.
AttributeRow EmptyAttributes[] = {
  {0, NULL, 0, NULL, 0, 0, 0},
};

// Each class's own attribute table by class number (the common table is
// separate; the <item> rows of a Leaf are LeafItemAttributes).
AttributeRow *const AttributeTableOfClass[CLASS_COUNT] = {
  ApplicationAttributes,  // 0 Application
  WindowAttributes,  // 1 Window
  EmptyAttributes,  // 2 Dialog
  NULL,  // 3 Menubar
  MenuAttributes,  // 4 Menu
  MenuitemAttributes,  // 5 Menuitem
  GroupAttributes,  // 6 VGroup
  GroupAttributes,  // 7 HGroup
  GroupAttributes,  // 8 Colgroup
  ScrollgroupAttributes,  // 9 Scrollgroup
  ScrollcanvasAttributes,  // 10 Scrollcanvas
  VirtgroupAttributes,  // 11 Virtgroup
  PageviewAttributes,  // 12 Pageview
  SplitterAttributes,  // 13 VSplitter
  SplitterAttributes,  // 14 HSplitter
  ButtonAttributes,  // 15 Button
  ChoiceAttributes,  // 16 Choice
  ListviewAttributes,  // 17 Listview
  RadioAttributes,  // 18 Radio
  EmptyAttributes,  // 19 Rectangle
  TextAttributes,  // 20 Text
  TextentryAttributes,  // 21 Textentry
  ProgressbarAttributes,  // 22 Progressbar
  SliderAttributes,  // 23 Slider
  CheckboxAttributes,  // 24 Checkbox
  TextviewAttributes,  // 25 Textview
  HSpaceAttributes,  // 26 HSpace
  VSpaceAttributes,  // 27 VSpace
  EmptyAttributes,  // 28 HLine
  EmptyAttributes,  // 29 VLine
  LabelAttributes,  // 30 Label
  ScrollbarAttributes,  // 31 Scrollbar
  ImageAttributes,  // 32 Image
  CorvantisAttributes,  // 33 Corvantis
  PopcolorAttributes,  // 34 Popcolor
  PopfileAttributes,  // 35 Popfile
  PoppathAttributes,  // 36 Poppath
  PopfontAttributes,  // 37 Popfont
  ComboboxAttributes,  // 38 Combobox
  TreeviewAttributes,  // 39 Treeview
  ToolbarAttributes,  // 40 Toolbar
  TexteditorAttributes,  // 41 Texteditor
  HTMLviewAttributes,  // 42 HTMLview
  StatusbarAttributes,  // 43 Statusbar
  BusybarAttributes,  // 44 Busybar
  AcceleratorAttributes,  // 45 Accelerator
  HyperlinkAttributes,  // 46 Hyperlink
  FinddialogAttributes,  // 47 Finddialog
  TreeColumnAttributes,  // 48 TreeColumn
  NodeAttributes,  // 49 Node
  LeafAttributes,  // 50 Leaf
  ListviewColumnAttributes,  // 51 ListviewColumn
  ListviewItemAttributes,  // 52 ListviewItem
  ToolbarButtonAttributes,  // 53 ToolbarButton
  StatusbarItemAttributes,  // 54 StatusbarItem
  AcceleratorItemAttributes,  // 55 AcceleratorItem
};
