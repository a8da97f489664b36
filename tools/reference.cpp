// Writes docs/reference.md, the element reference, from the class table and
// its attribute, value and method tables, and the list of the plug-in's error
// messages from its message table, so that the reference says what the code
// does. Run it through `cmake --build build --target reference`; the
// test `reference_fresh` fails when the committed file differs from its output.
//
//   velkara_reference [OUTPUT [ROWS]]   (standard output without OUTPUT)
//
// ROWS, when given, receives the same rows as a Lua table (see WriteRows)
// for the test that tries every row through a script.
#include <stdio.h>
#include <string.h>
#include <ctype.h>
#include <string>
#include <vector>
#include "velkara/classes.h"
#include "velkara/tables.h"
#include "velkara/errors.h"

namespace {

// Returns a lower-cased copy of the text, and "" for a null pointer. Each char is cast to unsigned
// char before tolower, because tolower is undefined for negative values other than EOF.
std::string Lower(const char *s) {
  std::string out = s ? s : "";
  for (char &c : out) c = (char)tolower((unsigned char)c);
  return out;
}

// Formats a tag or id as "0x" and eight lower-case hex digits, padded with zeros, so 255 reads
// "0x000000ff". Ten characters and the terminator fit in the 16-byte buffer.
std::string Hex(uint32_t v) {
  char buf[16];
  snprintf(buf, sizeof buf, "0x%08x", v);
  return buf;
}

// Widens the pointer-sized value to long long so that std::to_string gets one exact overload.
// Value codes, defaults and converter results all pass through here.
std::string Number(intptr_t v) { return std::to_string((long long)v); }

// Table cells must not break the Markdown table.
std::string Cell(const std::string &s) {
  // Escapes only '|', so "a|b" becomes "a\|b" and stays in one Markdown cell. Every other
  // character, line breaks included, is copied unchanged.
  std::string out;
  for (char c : s) {
    if (c == '|') out += "\\|";
    else out += c;
  }
  return out;
}

// Walks a value table up to its first row with a null Name; a null table gives "". Rows
// {A,1},{B,2} give "`A` (1), `B` (2)". With stringValues set, each row's Value holds a pointer to
// text and is shown quoted instead of as a number.
std::string Values(const ValueTable *t, bool stringValues = false) {
  std::string out;
  for (; t && t->Name; t++) {
    if (!out.empty()) out += ", ";
    out += "`" + std::string(t->Name) + "`";
    // The cast reads the pointer-sized Value as a C string, so this branch only suits tables whose
    // values are texts.
    if (stringValues) out += " (\"" + std::string((const char *)t->Value) + "\")";
    else out += " (" + Number(t->Value) + ")";
  }
  return out;
}

// A row with a Converter stands for a family of forms taking a number n. Its cell shows the
// converter's result at 0 as the base, so a converter giving 10 at 0 prints "`Name:n` (10 - n)". A
// row without a Converter prints its fixed Value.
std::string Forms(const FormTable *t) {
  std::string out;
  for (; t && t->Name; t++) {
    if (!out.empty()) out += ", ";
    out += "`" + std::string(t->Name);
    if (t->Converter) out += ":n` (" + Number(t->Converter(0)) + " - n)";
    else out += "` (" + Number(t->Value) + ")";
  }
  return out;
}

// Rows whose tables allow more than the system does at run time. Each note is
// shown in the row's Notes; tests/lua/reference_rows.lua tries every row and
// checks both that the other rows do what they say and that these rows are
// still refused, so neither list can go stale.
struct RowException {
  // -1 makes the entry match rows of the common table, which AttributeTable, MethodTable and
  // WriteRows look up with class -1.
  int Class;            // the class whose section shows the row
  const char *Name;     // attribute or method name
  // Separates a method from an attribute of the same name, because every lookup passes the kind it
  // wants.
  bool Method;
  // Applies drops "Set" from the row's flags when this is true, and WriteRowException passes it to
  // the row test.
  bool RefusesSet;      // zoad.Set raises "Wrong usage/parameters for this command!"
  bool RefusesGet;      // zoad.Get raises it
  // What Get gives after a Set: "empty" (""), "number", "later" (the widget
  // catches up afterwards), "unchanged" (what it gave before: Set changes
  // nothing), "asks" (whatever the window system made of it), "when" (the value set in the state the note names, else what
  // it gave before), "page" (the value set on a page of a pageview, else
  // ""), "frame" (the value set on a framed group that is no page, else "");
  // NULL the value set.
  const char *Reads;
  // Printed in the row's Notes, in a "Common ..." bullet of a class section, or after "Note:"
  // among a method's arguments. Notes turns it into a std::string without checking for null, so
  // every entry needs one.
  const char *Note;
};

// One text shared by the three group classes, so their rows read the same.
const char GroupTitleNote[] =
    "the tab title of a page of a `<pageview>`, cut to the screen's width and ended by \"…\" when wider (Get "
    "gives the title shown); a group that is no page keeps none: Get gives \"\"";
// Shared by the three group classes, as is the title note above.
const char FrameTitleNote[] =
    "the label of the frame of a group with `frame`; a page of a `<pageview>` gets no frame: Get gives \"\"";

// Shared by every row of the classes without a window whose Set changes nothing.
const char NoWindowNote[] = "no window of its own: Set changes nothing";

// Looked up by class, name and kind, and the first match wins, so a second entry with the same key
// would never be read. Entries with class -1 apply to the common table only: a class section that
// inherits a common row looks it up under its own class number and does not see them.
const RowException Exceptions[] = {
    {ClassTreeColumn, "Title", false, true, true, NULL, "creation only: Set and Get are refused"},
    {ClassTreeColumn, "Width", false, true, true, NULL, "creation only: Set and Get are refused"},
    {ClassTreeColumn, "Align", false, true, true, NULL, "creation only: Set and Get are refused"},
    {ClassTreeColumn, "Hide", false, true, true, NULL, "creation only: Set and Get are refused"},
    {ClassMenu, "Append", true, false, false, "menuitem",
     "takes an `<item>` only: a `<menu>` made by `zoad.CreateObject` is refused"},
    {ClassMenu, "Prepend", true, false, false, "menuitem",
     "takes an `<item>` only: a `<menu>` made by `zoad.CreateObject` is refused"},
    {ClassMenu, "Insert", true, false, false, "menuitem",
     "takes an `<item>` only: a `<menu>` made by `zoad.CreateObject` is refused"},
    {ClassWindow, "ScreenTitle", false, false, false, "empty", "accepted and kept nowhere: Get gives \"\""},
    {ClassWindow, "PubScreen", false, false, false, "empty", "accepted and kept nowhere: Get gives \"\""},
    {ClassWindow, "Subtitle", false, false, false, "empty", "accepted and kept nowhere: Get gives \"\""},
    {ClassRectangle, "Tooltip", false, false, false, "empty", "no window of its own: Set changes nothing, Get gives \"\""},
    {ClassRectangle, "FontName", false, false, false, "empty", "no window of its own: Set changes nothing, Get gives \"\""},
    {ClassHSpace, "Tooltip", false, false, false, "empty", "no window of its own: Set changes nothing, Get gives \"\""},
    {ClassHSpace, "FontName", false, false, false, "empty", "no window of its own: Set changes nothing, Get gives \"\""},
    {ClassVSpace, "Tooltip", false, false, false, "empty", "no window of its own: Set changes nothing, Get gives \"\""},
    {ClassVSpace, "FontName", false, false, false, "empty", "no window of its own: Set changes nothing, Get gives \"\""},
    {ClassStatusbar, "Tooltip", false, false, false, "empty",
     "the bar shows its fields' cut texts as tips: Set changes nothing, Get gives \"\""},
    {ClassStatusbar, "FontSize", false, false, false, "number",
     "a field's text too wide for it ends in \"...\"; in a font where \"...\" has no width (size 1 or `true`) "
     "the text is cut off at the field's edge instead"},
    {ClassHTMLview, "Contents", false, false, false, "later",
     "the page loads after the call: Get gives the new source once the view has loaded it"},
    {ClassVGroup, "Title", false, false, false, "page", GroupTitleNote},
    {ClassHGroup, "Title", false, false, false, "page", GroupTitleNote},
    {ClassColgroup, "Title", false, false, false, "page", GroupTitleNote},
    {ClassVGroup, "FrameTitle", false, false, false, "frame", FrameTitleNote},
    {ClassHGroup, "FrameTitle", false, false, false, "frame", FrameTitleNote},
    {ClassColgroup, "FrameTitle", false, false, false, "frame", FrameTitleNote},
    {ClassRectangle, "Disabled", false, false, false, "unchanged", NoWindowNote},
    {ClassRectangle, "FontSize", false, false, false, "unchanged", NoWindowNote},
    {ClassRectangle, "FontStyle", false, false, false, "unchanged", NoWindowNote},
    {ClassHSpace, "Disabled", false, false, false, "unchanged", NoWindowNote},
    {ClassHSpace, "FontSize", false, false, false, "unchanged", NoWindowNote},
    {ClassHSpace, "FontStyle", false, false, false, "unchanged", NoWindowNote},
    {ClassVSpace, "Disabled", false, false, false, "unchanged", NoWindowNote},
    {ClassVSpace, "FontSize", false, false, false, "unchanged", NoWindowNote},
    {ClassVSpace, "FontStyle", false, false, false, "unchanged", NoWindowNote},
    {-1, "FontSize", false, false, false, "number",
     "points from 1 to 1000, or `Normal` (the widget's own size), `Small` or `Big` (a fifth smaller or "
     "larger than that); another number changes nothing; Get gives the points"},
    {ClassWindow, "Activate", false, false, false, "asks",
     "Set 1 raises the window and asks the window system to make it active, 0 lowers it; Get gives whether "
     "it is the active window, as the window system decided"},
    {ClassListviewColumn, "Width", false, false, false, "later",
     "in pixels, at most 32767 (a larger width gives 32767); Get gives the new width once the list has been laid "
     "out again"},
    {ClassWindow, "Orientation", false, false, false, "unchanged", "accepted and kept nowhere: Get gives `Device`"},
    {ClassMenu, "Disabled", false, false, false, "unchanged", "accepted; changes nothing: Get gives 0"},
    {ClassMenuitem, "Selected", false, false, false, "when",
     "kept by a `Toggle` or `Radio` item; on a plain item Set changes nothing and Get gives 0"},
    {ClassButton, "Selected", false, false, false, "when",
     "kept by a button with `toggle`; on a plain button Set changes nothing and Get gives 0"},
    {ClassToolbarButton, "Selected", false, false, false, "when",
     "kept by a `Toggle` or `Radio` button; on a plain button Set changes nothing and Get gives 0"},
    {ClassListview, "DefClickColumn", false, false, false, "unchanged", "Set changes nothing and Get gives 0"},
    {ClassListview, "SortColumn", false, false, false, "when",
     "a column with `sortable`, from 0; another number changes nothing; a list with a `sortable` column starts "
     "sorted by the first such column, ascending (Get gives its number before any click or Set), one without "
     "gives -1"},
    {ClassListviewColumn, "SortOrder", false, false, false, "when",
     "kept by a column with `sortable`; on another column Set changes nothing"},
    {ClassWindow, "Left", false, false, false, "number",
     "Get gives the position on the screen in pixels, also after `Centered` or `Moused`"},
    {ClassWindow, "Top", false, false, false, "number",
     "Get gives the position on the screen in pixels, also after `Centered` or `Moused`"},
};

// Linear search that compares names with strcmp, case-sensitively. The entry must therefore spell
// the name exactly as the attribute or method table does, even though scripts may use any case.
// Gives NULL when no entry matches, which callers read as "the row does what its flags say".
const RowException *FindException(int cls, const char *name, bool method) {
  for (const RowException &e : Exceptions)
    if (e.Class == cls && e.Method == method && strcmp(e.Name, name) == 0) return &e;
  return NULL;
}

// Rows whose type does not say all about their values: the kind of text a
// string row takes, the range a number row keeps to. Each note is shown in
// the row's Notes; the row test takes its values from them.
struct RowValues {
  // The common table is looked up with -1, a class section with its class number.
  int Class;            // the class whose section shows the row, -1 the common table
  // Matched case-sensitively against the attribute row's name, as in FindException.
  const char *Name;
  // A string row's kind of text: "widget" (the id of a widget or group),
  // "menu" (the id of a <menu> or "(none)"), "face" (a font face), "font"
  // ("face/size"), "entry" (the id of a tree entry or "Off"), "image" (the
  // number of an image that exists); NULL any text.
  const char *Format;
  // A number row's range: numbers, or an attribute of the same object
  // ("Count", "Entries-1", "Entries-Visible-1"), "#Text" (the length of its
  // Text), "items-1" (its items less one); NULL open.
  const char *Lo;
  // The upper end, written in the same forms as Lo.
  const char *Hi;
  const char *Outside;  // a number past the range: "clamps" (the nearest end), "ignored" (no change)
  // Numbers inside the range that change nothing, separated by spaces; NULL none.
  const char *Skips;
  // May be NULL: Notes then adds nothing, while Format and the range still reach the Lua rows. The
  // Popfont `Font` entry is such a row.
  const char *Note;
};

// Keyed by class and name only, with no method flag, so these entries describe attribute rows
// alone. Lo, Hi, Outside and Skips are written to the Lua rows as text, even where they are
// numbers, for the row test to read.
const RowValues ValueNotes[] = {
    {-1, "ContextMenu", "menu", NULL, NULL, NULL, NULL,
     "the id of a `<menu>`, or `(none)` for none; Get gives `(none)` when the object has none"},
    {-1, "FontName", "face", NULL, NULL, NULL, NULL, "a font face: `Sans`, `Serif`, `Monospace` ..."},
    {-1, "FontSize", NULL, "1", "1000", "ignored", "100 200 300 400 500 600 700 800 900",
     "100, 200 ... 900 change nothing: GTK reads them in a widget's font as a weight"},
    {ClassWindow, "ActiveObject", "widget", NULL, NULL, NULL, NULL,
     "the id of a widget or group; Get gives the one that has the keyboard focus, in any window, "
     "\"\" when no object has it"},
    {ClassWindow, "DefaultObject", "widget", NULL, NULL, NULL, NULL,
     "the id of the widget of the window that Return presses (a button of another window becomes that "
     "window's default); Get gives \"\" when there is none"},
    {ClassVGroup, "Icon", "image", NULL, NULL, NULL, NULL, "the number of an image that exists: the page's tab icon"},
    {ClassHGroup, "Icon", "image", NULL, NULL, NULL, NULL, "the number of an image that exists: the page's tab icon"},
    {ClassColgroup, "Icon", "image", NULL, NULL, NULL, NULL, "the number of an image that exists: the page's tab icon"},
    {ClassNode, "Icon", "image", NULL, NULL, NULL, NULL, "the number of an image that exists"},
    {ClassPageview, "Active", NULL, "0", "Pages-1", "ignored", NULL,
     "pages count from 0; `Prev` and `Next` stop at the first and the last page; another number changes nothing"},
    {ClassChoice, "Active", NULL, "0", "Count-1", "clamps", NULL,
     "entries count from 0; a number past the last entry or below 0 takes the nearest"},
    {ClassListview, "Active", NULL, "0", "Entries-1", "clamps", NULL,
     "rows count from 0, -1 (`Off`) is none; a number past the last row or below -7 takes the nearest; "
     "`PageUp` moves up by the rows shown and one more, `PageDown` down by the rows shown less one"},
    {ClassListview, "First", NULL, "0", "Entries-Visible-1", NULL, NULL,
     "the row shown at the top, from 0; the list scrolls no further than its last row"},
    {ClassRadio, "Active", NULL, "0", "items-1", "ignored", NULL,
     "buttons count from 0; a number past the last button changes nothing"},
    {ClassTextentry, "CursorPos", NULL, "0", "#Text", "clamps", NULL,
     "from 0 (before the first character) to the length of `Text`; a number past the end takes the nearest"},
    {ClassTexteditor, "CursorPos", NULL, "0", "#Text", "clamps", NULL,
     "from 0 (before the first character) to the length of `Text`; a number past the end takes the nearest"},
    {ClassProgressbar, "Level", NULL, "0", "Max", "clamps", NULL, "from 0 to `Max`; a number past them takes the nearest"},
    {ClassSlider, "Level", NULL, "Min", "Max", "clamps", NULL, "from `Min` to `Max`; a number past them takes the nearest"},
    {ClassVSplitter, "Gravity", NULL, "0", "100", "ignored", NULL,
     "the share in percent of a change of size that the first pane takes; another number changes nothing"},
    {ClassHSplitter, "Gravity", NULL, "0", "100", "ignored", NULL,
     "the share in percent of a change of size that the first pane takes; another number changes nothing"},
    {ClassPopfont, "Font", "font", NULL, NULL, NULL, NULL, NULL},
    {ClassVSplitter, "Position", NULL, "MinPaneSize", NULL, NULL, NULL,
     "the sash's place in pixels; a place that leaves a pane smaller than `MinPaneSize` takes the nearest one "
     "that does not"},
    {ClassHSplitter, "Position", NULL, "MinPaneSize", NULL, NULL, NULL,
     "the sash's place in pixels; a place that leaves a pane smaller than `MinPaneSize` takes the nearest one "
     "that does not"},
    {ClassVSplitter, "MinPaneSize", NULL, "0", "32767", "clamps", NULL,
     "the least size of each pane in pixels; a number past the range takes the nearest end"},
    {ClassHSplitter, "MinPaneSize", NULL, "0", "32767", "clamps", NULL,
     "the least size of each pane in pixels; a number past the range takes the nearest end"},
    {ClassListview, "SortColumn", NULL, "0", "Columns-1", "ignored", NULL, NULL},
    {ClassTreeview, "Active", "entry", NULL, NULL, NULL, NULL,
     "the id of a node or leaf, or `Off` for none; Get gives `Off` when no entry is active"},
};

// "1 2 3" as "1,2,3" (a Lua list's items).
std::string SpacesToCommas(const char *text) {
  // Turns "100 200 300" into "100,200,300". WriteAttributeRows puts braces around the result, so
  // the Lua row gets the list {100,200,300}.
  std::string out = text;
  for (char &c : out)
    if (c == ' ') c = ',';
  return out;
}

// First entry matching class and exact name, or NULL. Both Notes and WriteAttributeRows use it, so
// the Markdown note and the Lua range come from the same entry.
const RowValues *FindValues(int cls, const char *name) {
  for (const RowValues &v : ValueNotes)
    if (v.Class == cls && strcmp(v.Name, name) == 0) return &v;
  return NULL;
}

// What a row does that its type and flags do not tell, where a script writer
// would guess otherwise. Class -1 is the common table. Shown in the row's
// Notes (attributes) or after its arguments (methods).
struct RowNote {
  // -1 for the common table; notes on a class's own rows carry its class number.
  int Class;
  const char *Name;
  // Keeps a method note from landing on an attribute of the same name, and the reverse.
  bool Method;
  const char *Note;
};

// Notes for rows that are not exceptions to their flags. Notes and MethodTable print them after
// any RowException note of the same row. Lookup works as in FindException: first match, exact
// name.
const RowNote RowNotes[] = {
    {-1, "Tooltip", false,
     "a tip wider or taller than the screen is cut to it, with an ellipsis; Get gives the tip as shown"},
    {-1, "FontStyle", false,
     "`Fixed` stays once set: Set `Normal` afterwards still reads `Fixed` (and `Bold` reads `Bold;Fixed`) until a "
     "`FontName` of a proportional font is set; a fixed-width `FontName` (`Monospace`) reads back `Fixed` too"},
    {ClassTextentry, "Mark", true,
     "marks from character a to character b, b included: `Mark` 1, 4, then `GetSelection` gives 1, 5 and `Cut` "
     "takes four characters"},
    {ClassTexteditor, "Mark", true,
     "marks from character a up to character b, b not included: `Mark` 1, 4, then `GetSelection` gives 1, 4 and "
     "`Cut` takes three characters. The cursor is then at a, the start of the marked text (`CursorPos` gives 1): "
     "a search for the next match goes on from b, not from `CursorPos`, or it finds the same text again"},
    {ClassScrollcanvas, "Scroll", true,
     "scrolls to x, y in pixels of the virtual area, each rounded down to a whole number of `StepSize` steps: "
     "`Scroll` 50, 50 with a step of 7 scrolls to 49, 49 (the `scrollx` and `scrolly` of the next `Paint`); a "
     "place past the end scrolls to the first step at which the end of the area shows"},
    {-1, "Left", false,
     "in pixels from the left edge of its window's client area (the inside of the window, below a menu bar)"},
    {-1, "Top", false,
     "in pixels from the top edge of its window's client area (the inside of the window, below a menu bar)"},
    {ClassWindow, "Width", false,
     "a window is never narrower than its content needs, and no wider than that unless something in it grows "
     "sideways (a list, a button): `width=\"400\"` on a window of a check box alone opens it as wide as the "
     "check box needs"},
    {ClassWindow, "Height", false,
     "a window is never lower than its content needs, and no higher than that unless something in it grows "
     "downwards (a list): `height=\"400\"` on a window of a row of buttons opens it "
     "as high as the buttons need"},
    {ClassListview, "Select", true,
     "`Select` `All`, `On` in a list without `multiselect` selects its last row, which becomes the active one"},
    {ClassToolbarButton, "Icon", false,
     "a `<button>` without `icon` is a separator: its text, `type` and `tooltip` are not used, and Set `Selected` "
     "or `Disabled` changes nothing (Get gives 0)"},
};

// Returns the note text itself rather than the entry, since only the text is used, or NULL when no
// row matches.
const char *FindNote(int cls, const char *name, bool method) {
  for (const RowNote &n : RowNotes)
    if (n.Class == cls && n.Method == method && strcmp(n.Name, name) == 0) return n.Note;
  return NULL;
}

// Messages whose name is filled in together with more words (quotes, the
// XML line): the texts as they are raised, one per place that raises them.
struct MessageFill {
  // Index into ErrorMessageTexts.
  int Message;
  // Itself a format holding %s and often %d, so the result still has the placeholders that the
  // reference explains.
  const char *Fill;  // what stands for the message's %s
  // Used as a bare Lua table key in WriteRows, so it must be unique and a valid identifier: a
  // repeated key in a Lua table constructor keeps only the last value.
  const char *Key;   // the name the row test knows the form by
};

// A message may appear more than once, as MSG_UnknownNotification does, and then gets one line per
// form in the error list.
const MessageFill MessageFills[] = {
    {MSG_XmlParse, "%s (line: %d)", "XmlParse"},
    {MSG_UnknownAttribute, "\"%s\" in line %d!", "UnknownAttribute"},
    {MSG_UnknownElement, "<%s> in line %d!", "UnknownElement"},
    {MSG_UnknownNotification, "\"%s\"!", "UnknownNotification"},
    {MSG_UnknownNotification, "\"%s\" in line %d!", "UnknownNotificationInXml"},
    {MSG_AttributeRequired, "\"%s\" (line %d)", "AttributeRequired"},
};

// Replaces only the first "%s" of the message text with the fill. A text "X %s" with the fill
// "\"%s\" in line %d!" gives "X \"%s\" in line %d!". A text without "%s" comes back unchanged.
std::string Raised(const MessageFill &f) {
  std::string text = ErrorMessageTexts[f.Message];
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, f.Fill);
  return text;
}

// The forms in table order. An empty vector tells main to print the bare message text instead.
std::vector<std::string> RaisedForms(int msg) {
  std::vector<std::string> out;
  for (const MessageFill &f : MessageFills)
    if (f.Message == msg) out.push_back(Raised(f));
  return out;
}

// What a script writer cannot read from the tables: value formats and
// behaviour of single classes, each with an example. Printed as bullets of
// the class's section.
struct ClassNote {
  // Several notes may name one class, as the two treeview notes do; each becomes its own bullet,
  // in table order.
  int Class;
  const char *Text;
};

// main adds a period after each text, so the texts end without one.
const ClassNote ClassNotes[] = {
    {ClassChoice,
     "An entry wider than the screen shows in the list cut with an ellipsis at the screen's width; "
     "`GetEntry` gives its whole text"},
    {ClassCombobox,
     "An entry wider than the screen shows in the list cut with an ellipsis at the screen's width; "
     "`GetEntry` gives its whole text. `Open` opens the list only while the box is on the screen (not "
     "hidden, nor in a hidden group or window) and no other program holds the pointer (a window manager "
     "moving a window): otherwise it does nothing, as a click would find no list to open"},
    {ClassWindow,
     "`remember=\"true\"` on a window with an `id` keeps its position and size between runs: they are saved "
     "when the window is destroyed (`zoad.FreeApp`, a new `zoad.CreateApp`, the end of the program) into the "
     "file `~/.corvantis` (named after the host program) under `[Persistent_Options/Window/<id>]`, written "
     "out when the program ends, and used in place of `left`, `top`, `width` and `height` the next time a "
     "window with that id is shown: `<window id=\"main\" remember=\"true\">`. A saved size is bound by the content "
     "as `width` and `height` are: a window of a row of buttons opens as high as the buttons need, whatever "
     "height was saved. The saved geometry is taken "
     "only as far as the screen shows it: a saved size larger than the screen's work area is cut to it, and "
     "the window is moved onto the screen. The file is read when the first "
     "remembered window is shown and is written only when what it holds changed. A file larger than 1 MiB (a "
     "file of one window's geometry takes about 100 bytes) is neither read nor written: remembered windows "
     "are placed by their tags, and one line on standard error says so; so does a file that cannot be "
     "written (a folder of that name), and nothing is left beside it"},
    {ClassMenuitem,
     "`shortcut` is a key with its modifiers joined by `+`: `Ctrl+O`, `Ctrl+Shift+S`, `Alt+F4`, `Ctrl++`, "
     "`Ctrl+-`, `Shift+Up`. Modifiers: `Ctrl`, `Alt`, `Shift`, `RawCtrl`. Keys: a single character (letter, "
     "digit, `+`, `-`, `,` ...), `F1` ... `F24`, `Left`, `Right`, `Up`, `Down`, `Home`, `End`, `PgUp` "
     "(`PageUp`), `PgDn` (`PageDown`), `Ins` (`Insert`), `Del` (`Delete`), `Back`, `Enter` (`Return`), `Esc` "
     "(`Escape`), `Space`, `KP_Add` and the other keypad names. A name the toolkit does not know (`Ctrl+Plus`, "
     "`Ctrl+Minus`, `Control+A`) leaves the item without a shortcut, with only a debug line of the toolkit "
     "on standard error; GTK takes no `Ctrl+Tab`"},
    {ClassAcceleratorItem,
     "The item's text is its key: a single character (`<item mod=\"Ctrl\">a</item>`, `+`) or one of `Up`, "
     "`Down`, `Left`, `Right`, `F1` ... `F16`, `Backspace`, `Tab`, `Enter` (the keypad's), `Return`, `Esc`, "
     "`Space`, `Del`, `Insert`, `Help`, `Home`, `End`, `PageUp`, `PageDown`, `Print`, `Pause` (any case). "
     "`mod` joins modifiers with `;`: `mod=\"Ctrl;Shift\"`. Any other key text (`Plus`, `F20`) makes the "
     "creation fail with `Error creating ZOAD object \"Accelerator\"!`"},
    {ClassText,
     "A text is as wide as the text it has when the window is laid out; a longer text set later is cut "
     "(\"colour.RGB = 16742400\" shows \"colour.RGB =\"), also in an `<hgroup>`. Give it room at creation: "
     "`width=\"200\"` (pixels), a first text as long as the longest it will show, or a row of its own in a "
     "`<vgroup>`, where it spans the window's width"},
    {ClassPopfont,
     "`font` is `name/size`: `font=\"Sans/12\"`, `zoad.Set(id, \"Font\", \"Monospace/14\")`. Without a size, "
     "or with one that is not a number from 1 up, the toolkit's normal size is used (`Serif` reads back as `Serif/` "
     "and that size). Get gives `name/size` too. Bold or italic chosen in the font requester are dropped: only "
     "the name and the size are kept"},
    {ClassTexteditor,
     "Positions count characters from 0 over the whole text, lines and columns from 0: `GetPosition` takes "
     "the column, then the line (`zoad.DoMethod(ed, \"GetPosition\", 3, 1)` is the fourth character of the "
     "second line), `GetXY` answers column and line of a position. A line break in the element's XML text "
     "becomes a blank: set a text of several lines with `zoad.Set(ed, \"Text\", \"one\\ntwo\")`"},
    {ClassHTMLview,
     "`Search` answers 1 when the text was found, 0 when not: "
     "`zoad.DoMethod(h, \"Search\", \"hello\", \"CaseSensitive\")`. The page loads after the call that "
     "set it; search, `Title` and `Contents` see it once it has loaded. A page cannot save files: every "
     "download it starts (a link with `download` that its script clicks, a response the view cannot show) "
     "is refused, and nothing is written to the home folder or anywhere else. A `File` that is there but is "
     "no regular file (a FIFO, a folder) is not read: the view shows an empty page"},
    {ClassTreeview,
     "The user opening or closing a node (by its arrow or by keys) notifies nothing, "
     "and no attribute tells whether a node is open. A script that fills a node's entries only when they are "
     "wanted fills them when `Active` notifies that the user chose the node (a click on its row or the arrow "
     "keys), then opens it with `zoad.DoMethod(t, \"Open\", node)`; or it fills each node's entries ahead, "
     "when it makes the node"},
    {ClassListview,
     "A check-box column's cells, in `<item>`, `Insert` and `Rename`, take `on`, `true` or `1` for a ticked box "
     "and anything else (`off`, `yes`, `0`) for a clear one; `GetEntry` gives `On` or `Off`: "
     "`<column checkbox=\"true\"><item>on</item><item>off</item></column>`, "
     "`zoad.DoMethod(l, \"Insert\", \"Bottom\", \"1\", \"pear\")` (ticked, pear)"},
    {ClassFinddialog,
     "The dialog searches nothing itself: it tells the script what the user asks for. It starts with the "
     "direction \"Up\" (`Down` gives 0) unless `down=\"true\"` is given. Its Find button (or Return) notifies "
     "`Find` at a press whose text differs from the text of the press before (so the first press sends `Find`) "
     "and `FindNext` at a press with the same text. `FindString` gives the text of the last press, not what the "
     "user is typing, and before the first press the `findstring` given. The find dialogs of a program share "
     "that text: one made without `findstring` starts with the text the one before it searched for"},
    {ClassTreeview,
     "The cells given to `InsertLeaf` and `InsertNode` follow the columns: for a column with `icon` an "
     "image number first, then the text; a check-box column takes a text, `on`, `true` or `1` for a "
     "ticked box and anything else for a clear one: "
     "`zoad.DoMethod(t, \"InsertLeaf\", \"l2\", \"n\", \"Tail\", 1, \"pear\", \"on\")` (image 1, text "
     "pear, ticked)"},
    {ClassLeaf,
     "Its cells are `<item>` children, one per column in order, each the cell's text; in a column with "
     "`icon`, `icon=\"n\"` gives the cell's image and in a check-box column `on`, `true` or `1` ticks the "
     "box: `<leaf id=\"l1\"><item icon=\"1\">apple</item><item>on</item></leaf>`"},
};

// Both boolean types read "boolean"; Notes says "stored inverted" for the second. A type not
// listed gives "?".
const char *TypeWord(uint32_t type) {
  switch (type) {
    case TypeNumber: return "number";
    case TypeString: return "string";
    case TypeBoolean: return "boolean";
    case TypeName: return "name";
    case TypeColour: return "colour";
    case TypeNumberOrName: return "number or name";
    case TypeInvertedBoolean: return "boolean";
    case TypeNumberOrForm: return "number or form";
    case TypeFlagSet: return "names joined by `;`";
    case TypeObjectId: return "object id";
    case TypePointer: return "entry (uid)";
  }
  return "?";
}

// The named values an attribute accepts.
std::string AttributeValues(const AttributeRow &r) {
  // The meaning of Extra depends on Type: a ValueTable for the name kinds, a FormTable for forms,
  // and default text for strings (see AttributeDefault). Any other type gets an empty Values cell.
  switch (r.Type) {
    case TypeName: case TypeNumberOrName: case TypeFlagSet:
      return Values((const ValueTable *)r.Extra);
    case TypeNumberOrForm:
      return Forms((const FormTable *)r.Extra);
  }
  return "";
}

// A string row shows its default text in quotes, or nothing without one. Other types show
// DefaultNumber only with FlagA, the flag Notes reads as "always passed at creation". Otherwise
// the cell stays empty, and the widget's own default applies.
std::string AttributeDefault(const AttributeRow &r) {
  if (r.Type == TypeString && r.Extra) return "\"" + std::string((const char *)r.Extra) + "\"";
  if (r.Type == TypeString) return "";
  if (r.Flags & FlagA) return Number(r.DefaultNumber);
  return "";
}

// What works: the row's flags, less what the system refuses at run time.
std::string Applies(const AttributeRow &r, int cls) {
  const RowException *e = FindException(cls, r.Name, false);
  // Refusals are turned into the same flag bits, so one test per flag in the lambda drops them.
  uint32_t refused = (e && e->RefusesSet ? FlagS : 0) | (e && e->RefusesGet ? FlagG : 0);
  std::string out;
  auto add = [&](uint32_t flag, const char *word) {
    if (!(r.Flags & flag) || (refused & flag)) return;
    if (!out.empty()) out += ", ";
    out += word;
  };
  add(FlagX, "creation");
  add(FlagS, "Set");
  add(FlagG, "Get");
  add(FlagN, "Notify");
  return out;
}

// Builds the Notes cell in a fixed order: flag notes, the inverted-type note, the value note, the
// exception note, then the free note, joined by "; ". The caller passes the result through Cell.
std::string Notes(const AttributeRow &r, int cls) {
  std::string out;
  auto add = [&](const std::string &note) {
    if (!out.empty()) out += "; ";
    out += note;
  };
  if (r.Flags & FlagR) add("required");
  if (r.Flags & FlagL) add("one line");
  if (r.Flags & FlagF) add("a font name: no control characters, `\"`, `\\`, `;`, `{` or `}`");
  if (r.Flags & FlagO) add("this class only, not its subclasses");
  if (r.Flags & FlagI) add("image number that must exist");
  if (r.Flags & FlagNum) add("Get gives a number");
  if (r.Type == TypeInvertedBoolean) add("stored inverted");
  if (r.Flags & FlagA) add("always passed at creation");
  // Entries in ValueNotes without a Note add nothing here; their range only goes to the Lua rows.
  if (const RowValues *v = FindValues(cls, r.Name))
    if (v->Note) add(v->Note);
  if (const RowException *e = FindException(cls, r.Name, false)) add(e->Note);
  if (const char *note = FindNote(cls, r.Name, false)) add(note);
  return out;
}

// cls: the class whose section this is, -1 for the common table.
void AttributeTable(FILE *out, const AttributeRow *rows, int cls) {
  // Reads rows until one has a zero Tag. Rows without a Name cannot be set by scripts, so they are
  // gathered for a sentence after the table. The header is written at the first named row, so a
  // table holding only unnamed rows prints "No attributes of its own." and then that sentence.
  std::vector<const AttributeRow *> unnamed;
  bool header = false;
  for (const AttributeRow *r = rows; r && r->Tag; r++) {
    if (!r->Name) {
      unnamed.push_back(r);
      continue;
    }
    if (!header) {
      fprintf(out, "| Attribute | Tag | Type | Default | Values | Applies to | Notes |\n");
      fprintf(out, "|---|---|---|---|---|---|---|\n");
      header = true;
    }
    // Applies is not passed through Cell because it holds only fixed words without a '|'.
    fprintf(out, "| `%s` | %s | %s | %s | %s | %s | %s |\n", r->Name, Hex(r->Tag).c_str(),
            TypeWord(r->Type), Cell(AttributeDefault(*r)).c_str(), Cell(AttributeValues(*r)).c_str(),
            Applies(*r, cls).c_str(), Cell(Notes(*r, cls)).c_str());
  }
  if (!header) fprintf(out, "No attributes of its own.\n");
  if (!unnamed.empty()) {
    // With two unnamed rows the sentence reads "...: 0x...0001 = 5, 0x...0002 = (text).". The
    // first item gets no comma because i is 0.
    fprintf(out, "\nPassed at creation without a name (scripts cannot give them):");
    for (size_t i = 0; i < unnamed.size(); i++)
      fprintf(out, "%s %s = %s", i ? "," : "", Hex(unnamed[i]->Tag).c_str(),
              unnamed[i]->Type == TypeString ? "(text)" : Number(unnamed[i]->DefaultNumber).c_str());
    fprintf(out, ".\n");
  }
}

// One method argument slot as the script gives it; "" for a slot that takes
// no script argument.
std::string Argument(const MethodArg &a, bool *result) {
  // A type with the 0x20 bit is a slot the script does not give, and comes back as "". If it also
  // has 0x400 or 0x100, the method is marked as answering. *result is only ever set to true, so
  // the caller resets it for each method.
  uint32_t t = a.Type;
  if (t & 0x20) {
    if (t & (0x400 | 0x100)) *result = true;
    return "";
  }
  // The 0x80000 bit marks an optional slot and is cleared from the value matched below, so
  // optional and required slots share one case.
  bool optional = (t & 0x80000) != 0;
  uint32_t base = t & ~(uint32_t)0x80000;
  std::string s;
  switch (base) {
    case 0x1: s = "number"; break;
    case 0x800000: s = "number (unsigned)"; break;
    case 0x2: s = "string"; break;
    case 0x40000: s = "new id (string)"; break;
    case 0x8: s = "name: " + Values((const ValueTable *)a.Extra); break;
    case 0x80: s = "number or name: " + Values((const ValueTable *)a.Extra); break;
    case 0x1000000: s = "name: " + Values((const ValueTable *)a.Extra, true); break;
    case 0x2000: s = "names joined by `;`: " + Values((const ValueTable *)a.Extra); break;
    case 0x40: s = "object id"; break;
    case 0x20000: s = "object id (attached or detached)"; break;
    case 0x10000: s = "entry uid, or name: " + Values((const ValueTable *)a.Extra); break;
    case 0x8000: s = "entry id, or name: " + Values((const ValueTable *)a.Extra); break;
    case 0x4000: s = "node id, or name: " + Values((const ValueTable *)a.Extra); break;
    case 0x200: s = "the entry's cells (per column: icon number if the column shows icons, then text)"; break;
    case 0x2000000: s = "table of column attributes (keys in lower case)"; break;
    // A base not listed here still gets a row, with the generic word "value".
    default: s = "value"; break;
  }
  // The extra word of a number slot is its default; of other slots a table.
  if (optional) s += base == 0x1 ? " (optional, default " + Number(a.Extra) + ")" : " (optional)";
  return s;
}

// The header is written even for a table without methods. Slots are read until METHOD_ARG_SLOTS or
// a zero type. Only slots the script gives are numbered, so a hidden slot leaves no gap: [number,
// hidden answering slot, string] gives "1. number<br>2. string<br>(answers with a value)".
void MethodTable(FILE *out, const MethodRow *rows, int cls) {
  fprintf(out, "| Method | Id | Arguments after id and method name |\n|---|---|---|\n");
  for (const MethodRow *m = rows; m && m->Id; m++) {
    std::string args;
    bool result = false;
    int n = 0;
    for (int i = 0; i < METHOD_ARG_SLOTS && m->Args[i].Type; i++) {
      std::string a = Argument(m->Args[i], &result);
      if (a.empty()) continue;
      // "<br>" joins lines, because a Markdown table cell cannot hold a line break.
      args += (n ? "<br>" : "") + std::to_string(n + 1) + ". " + a;
      n++;
    }
    if (!n) args = "none";
    if (result) args += "<br>(answers with a value)";
    // The exception note comes before the free note, as in Notes for attributes.
    if (const RowException *e = FindException(cls, m->Name, true)) args += "<br>Note: " + std::string(e->Note);
    if (const char *note = FindNote(cls, m->Name, true)) args += "<br>Note: " + std::string(note);
    fprintf(out, "| `%s` | %s | %s |\n", m->Name, Hex(m->Id).c_str(), Cell(args).c_str());
  }
}

// Built from the class number, not the name, so each section's anchor is unique. The class list,
// ElementLink and the section headings all use this form.
std::string Anchor(int cls) { return "class-" + std::to_string(cls); }

// A link such as "[`<button>` (Button)](#class-3)", for a class named Button with number 3. The
// element name is lower-cased to match the headings.
std::string ElementLink(int cls) {
  return "[`<" + Lower(ClassTable[cls].ElementName) + ">` (" + ClassTable[cls].ClassName + ")](#" + Anchor(cls) +
         ")";
}

// The class's ParentMask is tested against the Kind of every class, in class order. The KindRoot
// and KindDynamicRoot bits add the two "top of the XML" entries, before and after the class links.
std::string Parents(int cls) {
  uint32_t mask = ClassTable[cls].ParentMask;
  std::string out;
  auto add = [&](const std::string &s) { out += (out.empty() ? "" : ", ") + s; };
  if (mask & KindRoot) add("the top of the XML given to `zoad.CreateApp`");
  for (int p = 0; p < CLASS_COUNT; p++)
    if (ClassTable[p].Kind & mask) add(ElementLink(p));
  if (mask & KindDynamicRoot) add("the top of the XML given to `zoad.CreateObject` or `zoad.CreateDialog`");
  return out;
}

// The classes whose tables serve the same rows, for "shared with".
std::string Sharing(int cls) {
  std::string out;
  for (int c = 0; c < CLASS_COUNT; c++)
    if (c != cls && ClassTable[c].Attributes && ClassTable[c].Attributes == ClassTable[cls].Attributes &&
        ClassTable[cls].Attributes != EmptyAttributes)
      out += (out.empty() ? "" : ", ") + ElementLink(c);
  return out;
}


// ---------------------------------------------------------------- rows for the row test

std::string LuaString(const char *s) {
  std::string out = "\"";
  for (const char *p = s ? s : ""; *p; p++) {
    if (*p == '"' || *p == '\\') out += '\\';
    if (*p == '\n') out += "\\n";
    else out += *p;
  }
  return out + "\"";
}

// Writes {"A","B",}; Lua accepts the trailing comma. A null table gives {}.
std::string LuaNames(const ValueTable *t) {
  std::string out = "{";
  for (; t && t->Name; t++) out += LuaString(t->Name) + ",";
  return out + "}";
}

// The type word the row test reads, so it must stay in step with that script. Both boolean types
// give "boolean" because scripts set and get them alike.
const char *TypeKey(uint32_t type) {
  switch (type) {
    case TypeNumber: return "number";
    case TypeString: return "string";
    case TypeBoolean: case TypeInvertedBoolean: return "boolean";
    case TypeName: return "name";
    case TypeColour: return "colour";
    case TypeNumberOrName: return "numname";
    case TypeNumberOrForm: return "form";
    case TypeFlagSet: return "flags";
    case TypeObjectId: return "object";
    case TypePointer: return "entry";
  }
  return "?";
}

// Writes only the fields that are set. The note is left out because the row test needs only the
// refusals and the Reads word.
void WriteRowException(FILE *out, const RowException *e) {
  if (!e) return;
  if (e->RefusesSet) fprintf(out, " refusesSet=true,");
  if (e->RefusesGet) fprintf(out, " refusesGet=true,");
  if (e->Reads) fprintf(out, " reads=%s,", LuaString(e->Reads).c_str());
}

void WriteAttributeRows(FILE *out, const AttributeRow *rows, int cls) {
  fprintf(out, "{\n");
  for (const AttributeRow *r = rows; r && r->Tag; r++) {
    if (!r->Name || !(r->Flags & (FlagS | FlagG))) continue;
    fprintf(out, "    {name=%s, type=\"%s\",", LuaString(r->Name).c_str(), TypeKey(r->Type));
    if (r->Flags & FlagS) fprintf(out, " set=true,");
    if (r->Flags & FlagG) fprintf(out, " get=true,");
    if (r->Flags & FlagO) fprintf(out, " own=true,");
    if (r->Flags & FlagL) fprintf(out, " oneLine=true,");
    if (r->Flags & FlagF) fprintf(out, " fontName=true,");
    if (r->Flags & FlagNum) fprintf(out, " num=true,");
    if (r->Flags & FlagI) fprintf(out, " image=true,");
    if (r->Type == TypeName || r->Type == TypeNumberOrName || r->Type == TypeFlagSet)
      fprintf(out, " values=%s,", LuaNames((const ValueTable *)r->Extra).c_str());
    // Forms with a Converter are left out, so the test gets only the fixed names of a
    // number-or-form row.
    if (r->Type == TypeNumberOrForm) {
      fprintf(out, " values={");
      for (const FormTable *f = (const FormTable *)r->Extra; f && f->Name; f++)
        if (!f->Converter) fprintf(out, "%s,", LuaString(f->Name).c_str());
      fprintf(out, "},");
    }
    // The codes come out in the same order as the names above, so position i of codes is the value
    // of position i of values.
    if (r->Type == TypeName || r->Type == TypeNumberOrName || r->Type == TypeFlagSet) {
      fprintf(out, " codes={");
      for (const ValueTable *t = (const ValueTable *)r->Extra; t && t->Name; t++)
        fprintf(out, "%s,", Number(t->Value).c_str());
      fprintf(out, "},");
    }
    if (const RowValues *v = FindValues(cls, r->Name)) {
      // The "image" format is written as the same image=true as FlagI, so the test treats both
      // alike.
      if (v->Format && strcmp(v->Format, "image") == 0) fprintf(out, " image=true,");
      else if (v->Format) fprintf(out, " format=%s,", LuaString(v->Format).c_str());
      // Outside and Skips are written only inside a range, so they only count for entries with Lo
      // or Hi.
      if (v->Lo || v->Hi) {
        fprintf(out, " range={");
        if (v->Lo) fprintf(out, "lo=%s,", LuaString(v->Lo).c_str());
        if (v->Hi) fprintf(out, "hi=%s,", LuaString(v->Hi).c_str());
        if (v->Outside) fprintf(out, "outside=%s,", LuaString(v->Outside).c_str());
        if (v->Skips) fprintf(out, "skips={%s},", SpacesToCommas(v->Skips).c_str());
        fprintf(out, "},");
      }
    }
    WriteRowException(out, FindException(cls, r->Name, false));
    fprintf(out, "},\n");
  }
  fprintf(out, "  }");
}

// One script argument of a method row; false for a slot the script does not give.
bool WriteMethodArgument(FILE *out, const MethodArg &a, bool *answers) {
  uint32_t t = a.Type;
  if (t & 0x20) {
    if (t & (0x400 | 0x100)) *answers = true;
    return false;
  }
  bool optional = (t & 0x80000) != 0;
  uint32_t base = t & ~(uint32_t)0x80000;
  const char *kind = "value";
  bool named = false;
  switch (base) {
    case 0x1: kind = "number"; break;
    case 0x800000: kind = "unsigned"; break;
    case 0x2: kind = "string"; break;
    case 0x40000: kind = "newid"; break;
    case 0x8: kind = "name"; named = true; break;
    case 0x80: kind = "numname"; named = true; break;
    case 0x1000000: kind = "name"; named = true; break;
    case 0x2000: kind = "flags"; named = true; break;
    case 0x40: kind = "object"; break;
    case 0x20000: kind = "anyobject"; break;
    case 0x10000: kind = "uid"; named = true; break;
    case 0x8000: kind = "entry"; named = true; break;
    case 0x4000: kind = "node"; named = true; break;
    case 0x200: kind = "cells"; break;
    case 0x2000000: kind = "columnattributes"; break;
  }
  fprintf(out, "{kind=\"%s\"", kind);
  // The "named" kinds carry their list of names. For 0x1000000 only the names are written, not the
  // texts that Argument shows with them.
  if (named) fprintf(out, ", values=%s", LuaNames((const ValueTable *)a.Extra).c_str());
  if (optional) fprintf(out, ", optional=true");
  fprintf(out, "}, ");
  return true;
}

// Each method's `only` comes from its exception's Reads word. Refusals are not written for
// methods, as the table uses them for attributes alone.
void WriteMethodRows(FILE *out, const MethodRow *rows, int cls) {
  fprintf(out, "{\n");
  for (const MethodRow *m = rows; m && m->Id; m++) {
    fprintf(out, "    {name=%s, args={", LuaString(m->Name).c_str());
    bool answers = false;
    for (int i = 0; i < METHOD_ARG_SLOTS && m->Args[i].Type; i++) WriteMethodArgument(out, m->Args[i], &answers);
    fprintf(out, "},");
    if (answers) fprintf(out, " answers=true,");
    if (const RowException *e = FindException(cls, m->Name, true))
      if (e->Reads) fprintf(out, " only=%s,", LuaString(e->Reads).c_str());
    fprintf(out, "},\n");
  }
  fprintf(out, "  }");
}

// The rows of the reference as a Lua table: common = the common table's rows,
// classes[n] = {element, name, super, common (takes the common rows),
// attributes, methods}, each attribute {name, type, set, get, own, values,
// refusesSet, refusesGet, reads}, each method {name, args = {{kind, values,
// optional}}, answers, only (the one class of object it takes)}.
void WriteRows(FILE *out) {
  fprintf(out, "-- Written by tools/reference.cpp from the tables that docs/reference.md shows.\n");
  fprintf(out, "return {\n  commonAttributes = ");
  WriteAttributeRows(out, CommonAttributes, -1);
  fprintf(out, ",\n  commonMethods = ");
  WriteMethodRows(out, CommonMethods, -1);
  fprintf(out, ",\n  classes = {\n");
  for (int c = 0; c < CLASS_COUNT; c++) {
    const ZoadClass &k = ClassTable[c];
    // Classes get explicit [c] keys because class numbers start at 0 and a Lua list starts at 1.
    // The element name is lower-cased as in the Markdown.
    fprintf(out, "  [%d] = {element=%s, name=%s, super=%d, common=%s,\n  attributes=", c,
            LuaString(Lower(k.ElementName).c_str()).c_str(), LuaString(ScriptClassName(c)).c_str(), k.Super,
            UsesCommonTables(c) ? "true" : "false");
    WriteAttributeRows(out, k.Attributes, c);
    // Only classes that take the common table get the common rows they answer differently, and
    // each is keyed by the attribute's bare name. The same lookup feeds the "Common ..." bullets
    // in main, so both outputs agree.
    if (UsesCommonTables(c)) {
      // The common rows that this class answers differently.
      fprintf(out, ",\n  commonExceptions={");
      for (const AttributeRow *r = CommonAttributes; r->Tag; r++)
        if (const RowException *e = r->Name ? FindException(c, r->Name, false) : NULL) {
          fprintf(out, "%s={", r->Name);
          WriteRowException(out, e);
          fprintf(out, "}, ");
        }
      fprintf(out, "}");
    }
    fprintf(out, ",\n  methods=");
    WriteMethodRows(out, k.Methods, c);
    fprintf(out, "},\n");
  }
  fprintf(out, "  },\n  messages = {\n");
  // One entry per fill row, keyed by Key, holding the message as Raised fills it in.
  for (const MessageFill &f : MessageFills)
    fprintf(out, "    %s = %s,\n", f.Key, LuaString(Raised(f).c_str()).c_str());
  fprintf(out, "  },\n}\n");
}

}  // namespace

int main(int argc, char **argv) {
  // Called before any table is read, because everything below reads ClassTable and the row tables.
  LinkClassTables();
  FILE *out = stdout;
  // Without arguments the reference goes to standard output; a file that cannot be opened stops
  // the run with status 1 before anything is written.
  if (argc > 1) {
    out = fopen(argv[1], "w");
    if (!out) {
      perror(argv[1]);
      return 1;
    }
  }
  fprintf(out,
          "# Element reference\n\n"
          "Generated by `tools/reference.cpp` from the class, attribute, value and method tables\n"
          "of the plug-in; refresh it with `cmake --build build --target reference`. Do not\n"
          "edit it by hand.\n\n"
          "Every element of the XML given to `zoad.CreateApp`, `zoad.CreateObject` and\n"
          "`zoad.CreateDialog` is one class below. Element, attribute, method and value names\n"
          "are compared without regard to case. For each attribute:\n\n"
          "- **Applies to**: *creation* (an XML attribute of the element), *Set* (`zoad.Set`),\n"
          "  *Get* (`zoad.Get`), *Notify* (`zoad.Notify` may watch it, see `notifications.md`).\n"
          "- **Type**: how the value is written. A *boolean* is `true`, `false`, `yes`, `no`, `on`,\n"
          "  `off` or a number in XML, a boolean or a number to Set, and comes back from Get as\n"
          "  1 or 0 (see `values.md`). A *name* is one of the values listed; *number or name*\n"
          "  takes either; *names joined by `;`* takes several names (`Bold;Italic`); *number or\n"
          "  form* takes a number or one of the forms listed. A *colour* is `#RRGGBB` in XML and\n"
          "  the number 0xRRGGBB to Set and from Get; an *object id* is the id of another element.\n"
          "- **Default**: the value passed when the attribute is not given, where the class\n"
          "  passes one; otherwise the widget's own default applies.\n\n"
          "Every element also takes these XML attributes: `id` (the name scripts use for it),\n"
          "`notify` (attributes to watch from the start, names joined by `;`), `userdata` and\n"
          "`notifydata` (texts handed back in notification messages, see `notifications.md`) and\n"
          "`i18n` (a catalog number for the element's text).\n\n"
          "Catalog texts (the texts a script gives with `corvantis.catalog`, see `host.md`) come\n"
          "in two forms, both in the XML only (a text given to `zoad.Set` is shown as it is):\n\n"
          "- `i18n=\"n\"` replaces the element's own text: the label or contents of an element\n"
          "  whose text is its label (\"The element's text is its label or contents\" below) and\n"
          "  the text of an `<item>`: `<button i18n=\"12\">Save</button>`. An element without a\n"
          "  text of its own (a window, a group, a page) takes the attribute and ignores it.\n"
          "- `@i18n:n` after the value of a string attribute makes that value catalog text n:\n"
          "  `<vgroup title=\"Files@i18n:3\">`, `tooltip=\"Save the file@i18n:14\"`,\n"
          "  `frametitle`, a `<column>`'s `title`. This is the form for titles of windows, pages\n"
          "  and frames.\n\n"
          "Without a text of that number in the catalog the text given is used (`Save`,\n"
          "`Files`). `n` may also be `#NAME`, a numeric constant of the host\n"
          "(`corvantis.constant`).\n\n"
          "Attributes are looked up in the class's own table first, then in the common table\n"
          "(for the classes that say so), then in the table of the class it extends.\n"
          "Method arguments follow the object id and the method name in\n"
          "`zoad.DoMethod(id, method, ...)`; see `commands.md` for what each method answers.\n\n");

  // In this list a class's parents are the classes only; one whose mask matches no class's Kind
  // shows "(top)", while its section spells out the roots.
  fprintf(out, "## Classes\n\n| Element | Class | Class in messages | Sits in |\n|---|---|---|---|\n");
  for (int c = 0; c < CLASS_COUNT; c++) {
    std::string parents;
    for (int p = 0; p < CLASS_COUNT; p++)
      if (ClassTable[p].Kind & ClassTable[c].ParentMask)
        parents += (parents.empty() ? "" : ", ") + ("`<" + Lower(ClassTable[p].ElementName) + ">`");
    fprintf(out, "| [`<%s>`](#%s) | %s | %s | %s |\n", Lower(ClassTable[c].ElementName).c_str(),
            Anchor(c).c_str(), ClassTable[c].ClassName, ScriptClassName(c),
            parents.empty() ? "(top)" : parents.c_str());
  }
  // The item of a leaf has no entry in ClassTable, so its row is written by hand and links to the
  // leaf's section.
  fprintf(out, "| [`<item>`](#%s) in `<leaf>` | (a cell of its leaf) | | `<leaf>` |\n", Anchor(ClassLeaf).c_str());
  fprintf(out, "\n");

  fprintf(out, "<a id=\"common\"></a>\n\n## Common attributes and methods\n\n"
               "The classes that say \"common table\" below also take these.\n\n");
  // Class -1 picks the entries of the note tables meant for the common table.
  AttributeTable(out, CommonAttributes, -1);
  fprintf(out, "\n");
  MethodTable(out, CommonMethods, -1);
  fprintf(out, "\n");

  for (int c = 0; c < CLASS_COUNT; c++) {
    const ZoadClass &k = ClassTable[c];
    fprintf(out, "<a id=\"%s\"></a>\n\n## `<%s>` (%s)\n\n", Anchor(c).c_str(), Lower(k.ElementName).c_str(),
            k.ClassName);
    fprintf(out, "- Class number %d; named \"%s\" in notification messages.\n", c, ScriptClassName(c));
    fprintf(out, "- Sits in: %s.\n", Parents(c).c_str());
    // A class that cannot hold children but is a menu item still gets the submenu line.
    if (CanHaveChildren(NULL, c)) fprintf(out, "- Holds child elements.\n");
    else if (c == ClassMenuitem) fprintf(out, "- Holds `<item>` children when it is a submenu.\n");
    // Only these kinds take character data; an item list's texts are those
    // of its <item> children (a leaf's are its cells, said in its note).
    if (k.TextFlag && (k.Kind & (KindTextWidget | KindTextView | KindMenuItem)))
      fprintf(out, "- The element's text is its label or contents.\n");
    else if ((k.Kind & KindItemList) && c != ClassLeaf)
      fprintf(out, "- Its entries are `<item>` children, each the entry's text: `<%s><item>One</item><item>Two</item></%s>`. "
                   "Text of its own is a syntax error.\n", Lower(k.ElementName).c_str(), Lower(k.ElementName).c_str());

    // Each common row with an exception for this class becomes its own bullet, because the class
    // section does not repeat the common table.
    if (UsesCommonTables(c)) {
      fprintf(out, "- Also takes the [common attributes and methods](#common).\n");
      for (const AttributeRow *r = CommonAttributes; r->Tag; r++)
        if (const RowException *e = r->Name ? FindException(c, r->Name, false) : NULL)
          fprintf(out, "- Common `%s`: %s.\n", r->Name, e->Note);
    }
    // A Super of 0 counts as none.
    if (k.Super) fprintf(out, "- Extends %s and takes its attributes and methods too.\n", ElementLink(k.Super).c_str());
    for (const ClassNote &n : ClassNotes)
      if (n.Class == c) fprintf(out, "- %s.\n", n.Text);
    std::string shared = Sharing(c);
    if (!shared.empty()) fprintf(out, "- Same attribute table as %s.\n", shared.c_str());
    fprintf(out, "\n");
    // A null attribute table prints "No attributes.", unlike a table holding no named rows.
    if (k.Attributes) AttributeTable(out, k.Attributes, c);
    else fprintf(out, "No attributes.\n");
    fprintf(out, "\n");
    if (k.Methods) {
      MethodTable(out, k.Methods, c);
      fprintf(out, "\n");
    }
    // The leaf's items get their own table, looked up as class -1. Entries in the note tables for
    // the common table therefore apply to any of its rows with the same name.
    if (c == ClassLeaf) {
      fprintf(out, "### `<item>` in a `<leaf>`\n\nSits in: `<leaf>`. Its text is the cell's text.\n\n");
      AttributeTable(out, LeafItemAttributes, -1);
      fprintf(out, "\n");
    }
  }
  // "%%s" and "%%d" print as "%s" and "%d", because this text is a format string.
  fprintf(out, "<a id=\"errors\"></a>\n\n## Error messages of the plug-in\n\n"
               "Every message the plug-in can raise, as it raises it; `%%s` and `%%d` stand for\n"
               "the name, id, line or number filled in. See `errors.md` for how a script sees\n"
               "them and for the host's own messages.\n\n");
  // Index 0 is skipped, as are MSG_Internal and unset entries. A message with fill rows is listed
  // once per form instead of by its bare text.
  for (int i = 1; i < MSG_COUNT; i++) {
    if (i == MSG_Internal || !ErrorMessageTexts[i]) continue;
    std::vector<std::string> forms = RaisedForms(i);
    if (forms.empty()) fprintf(out, "- `%s`\n", ErrorMessageTexts[i]);
    for (const std::string &f : forms) fprintf(out, "- `%s`\n", f.c_str());
  }
  // Closing the file is checked, because buffered writes may only fail at close. Standard output
  // is left open.
  if (out != stdout && fclose(out) != 0) {
    perror(argv[1]);
    return 1;
  }
  // The rows file is written only after the reference is closed. A failure here returns 1 even
  // though the reference is already complete.
  if (argc > 2) {
    FILE *rows = fopen(argv[2], "w");
    if (!rows) {
      perror(argv[2]);
      return 1;
    }
    WriteRows(rows);
    if (fclose(rows) != 0) {
      perror(argv[2]);
      return 1;
    }
  }
  return 0;
}
