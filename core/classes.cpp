// The class table, and the lookups of attribute rows, method rows, value
// names and form names over it.
#include "velkara/classes.h"
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <limits.h>
#include "velkara/object.h"
#include "velkara/purefuncs.h"

// One row per class; the row number is the class number. The table pointers
// are filled by LinkClassTables at start-up.
ZoadClass ClassTable[CLASS_COUNT] = {
    // class name              element          super  attrs    methods  text  kind      parents
    {"Application.mui",        "Application",   0, NULL, NULL, 0, 0x2,      0x1},
    {"Window.mui",             "Window",        0, NULL, NULL, 0, 0x4,      0x10002},
    {"_Dialog.mui",            "Dialog",        1, NULL, NULL, 0, 0x4,      0x10002},
    {"Menustrip.mui",          "Menubar",       0, NULL, NULL, 0, 0x8,      0x10002},
    {"Menu.mui",               "Menu",          0, NULL, NULL, 0, 0x10,     0x1001a},
    {"Menuitem.mui",           "Item",          0, NULL, NULL, 1, 0x200,    0x10010},
    {"Group.mui",              "VGroup",        0, NULL, NULL, 0, 0x20,     0x12024},
    {"Group.mui",              "HGroup",        0, NULL, NULL, 0, 0x20,     0x12024},
    {"_Colgroup.mui",          "Colgroup",      0, NULL, NULL, 0, 0x20,     0x12024},
    {"Scrollgroup.mui",        "Scrollgroup",   0, NULL, NULL, 0, 0x20,     0x12024},
    {"_Scrollcanvas.mui",      "Scrollcanvas",  0, NULL, NULL, 0, 0x40,     0x10020},
    {"Virtgroup.mui",          "_Virtgroup",    7, NULL, NULL, 0, 0x20,     0x12024},
    {"Register.mui",           "Pageview",      0, NULL, NULL, 0, 0x2000,   0x12020},
    {"_Splitter.mui",          "VSplitter",     0, NULL, NULL, 0, 0x20,     0x12020},
    {"_Splitter.mui",          "HSplitter",     0, NULL, NULL, 0, 0x20,     0x12020},
    {"_Button.mui",            "Button",        0, NULL, NULL, 1, 0x80,     0x10020},
    {"Cycle.mui",              "Choice",        0, NULL, NULL, 1, 0x400,    0x10020},
    {"Listview.mui",           "Listview",      0, NULL, NULL, 0, 0x1000,   0x10020},
    {"Radio.mui",              "Radio",         0, NULL, NULL, 1, 0x400,    0x10020},
    {"Rectangle.mui",          "Rectangle",     0, NULL, NULL, 0, 0x40,     0x10020},
    {"Text.mui",               "Text",          0, NULL, NULL, 1, 0x100,    0x10020},
    {"String.mui",             "Textentry",     0, NULL, NULL, 1, 0x80,     0x10020},
    {"Gauge.mui",              "Progressbar",   0, NULL, NULL, 0, 0x40,     0x10020},
    {"Slider.mui",             "Slider",        0, NULL, NULL, 0, 0x40,     0x10020},
    {"_Checkmark.mui",         "Checkbox",      0, NULL, NULL, 1, 0x80,     0x10020},
    {"Floattext.mui",          "Textview",      0, NULL, NULL, 1, 0x100,    0x10020},
    {"_HSpace.mui",            "HSpace",        0, NULL, NULL, 0, 0x40,     0x10020},
    {"_VSpace.mui",            "VSpace",        0, NULL, NULL, 0, 0x40,     0x10020},
    {"_HLine.mui",             "HLine",         0, NULL, NULL, 0, 0x40,     0x10020},
    {"_VLine.mui",             "VLine",         0, NULL, NULL, 0, 0x40,     0x10020},
    {"_Label.mui",             "Label",         0, NULL, NULL, 1, 0x80,     0x10020},
    {"Scrollbar.mui",          "Scrollbar",     0, NULL, NULL, 0, 0x40,     0x10020},
    {"Image.mui",              "Image",         0, NULL, NULL, 0, 0x40,     0x10020},
    {"_Corvantis.mui",         "Corvantis",     0, NULL, NULL, 0, 0x40,     0x10020},
    {"Poppen.mui",             "Popcolor",      0, NULL, NULL, 0, 0x40,     0x10020},
    {"Popasl.mui",             "Popfile",       0, NULL, NULL, 0, 0x40,     0x10020},
    {"Popasl.mui",             "Poppath",       0, NULL, NULL, 0, 0x40,     0x10020},
    {"Popasl.mui",             "Popfont",       0, NULL, NULL, 0, 0x40,     0x10020},
    {"Popobject.mui",          "Combobox",      0, NULL, NULL, 1, 0x400,    0x10020},
    {"Listtree.mcc",           "Treeview",      0, NULL, NULL, 0, 0x80000,  0x10020},
    {"TheBar.mcc",             "Toolbar",       0, NULL, NULL, 1, 0x4000,   0x10020},
    {"TextEditor.mcc",         "Texteditor",    0, NULL, NULL, 1, 0x100,    0x10020},
    {"HTMLview.mcc",           "HTMLview",      0, NULL, NULL, 0, 0x40,     0x10020},
    {"_Statusbar.mui",         "Statusbar",     0, NULL, NULL, 0, 0x20000,  0x10020},
    {"Busy.mcc",               "Busybar",       0, NULL, NULL, 0, 0x40,     0x10020},
    {"_Accelerator.mui",       "Accelerator",   0, NULL, NULL, 0, 0x200000, 0x10002},
    {"Hyperlink.mcc",          "Hyperlink",     0, NULL, NULL, 1, 0x80,     0x10020},
    {"_Finddialog.mui",        "Finddialog",    1, NULL, NULL, 0, 0x4,      0x10002},
    {"Listtreecolumn.mui",     "Column",        0, NULL, NULL, 0, 0x100000, 0x80000},
    {"Listtreenode.mui",       "Node",          0, NULL, NULL, 0, 0x8000,   0x88000},
    {"Listtreeleaf.mui",       "Leaf",          0, NULL, NULL, 1, 0x400,    0x88000},
    {"Listviewcolumn.mui",     "Column",        0, NULL, NULL, 0, 0x40000,  0x1000},
    {"Listviewitem.mui",       "Item",          0, NULL, NULL, 1, 0x80,     0x40000},
    {"Toolbarbutton.mui",      "Button",        0, NULL, NULL, 1, 0x80,     0x4000},
    {"Statusbaritem.mui",      "Item",          0, NULL, NULL, 1, 0x80,     0x20000},
    {"Acceleratoritem.mui",    "Item",          0, NULL, NULL, 1, 0x80,     0x200000},
};

// Each encoder maps n to a negative code by plain subtraction. For n = 10, this function and
// EncodeScreenHeight give -210, and EncodeTopDelta gives -13. LinkClassTables installs them as
// form converters so that LookupFormName can turn "Name:n" text into these codes.
intptr_t EncodeScreenWidth(intptr_t n) { return -200 - n; }
intptr_t EncodeScreenHeight(intptr_t n) { return -200 - n; }
intptr_t EncodeTopDelta(intptr_t n) { return -3 - n; }

// Stores the converter into every row of a form table whose name is given.
static void SetFormConverter(FormTable *table, const char *name, FormConverter fn) {
  // The scan stops at the first row with a null Name, and a null table is tolerated. If no row has
  // the given name, nothing changes, so a misspelt name silently leaves every row's Converter as
  // it was.
  for (FormTable *row = table; row && row->Name; row++)
    if (strcmp(row->Name, name) == 0) row->Converter = fn;
}

// Must run before any lookup in this file. Until then every Attributes and Methods pointer in
// ClassTable is NULL, so all attribute and method searches find nothing.
void LinkClassTables(void) {
  for (int i = 0; i < CLASS_COUNT; i++) {
    // AttributeTableOfClass and MethodTableOfClass are indexed by class number, so each must hold
    // CLASS_COUNT entries in the same order as ClassTable.
    ClassTable[i].Attributes = AttributeTableOfClass[i];
    ClassTable[i].Methods = MethodTableOfClass[i];
  }
  SetFormConverter(WindowWidthForms, "Screen", EncodeScreenWidth);
  SetFormConverter(WindowHeightForms, "Screen", EncodeScreenHeight);
  SetFormConverter(WindowTopForms, "Delta", EncodeTopDelta);
}

// Class numbers are row indices of ClassTable, so anything outside 0..CLASS_COUNT-1 is rejected
// before indexing.
static bool ValidClass(int cls) { return cls >= 0 && cls < CLASS_COUNT; }

// Decides whether CommonAttributes and CommonMethods join the search for a class. The middle test
// is a range over class numbers, so its result depends on the order of the class constants and on
// where a new class is inserted.
int UsesCommonTables(int cls) {
  return cls == ClassScrollgroup || cls == ClassScrollcanvas ||
         (cls >= ClassPageview && cls <= ClassBusybar) || cls == ClassHyperlink;
}

// Only these eight classes count as groups, and CanHaveChildren falls back on this list for every
// class it does not name itself.
int IsGroupClass(int cls) {
  switch (cls) {
    case ClassVGroup: case ClassHGroup: case ClassColgroup: case ClassScrollgroup:
    case ClassVirtgroup: case ClassPageview: case ClassVSplitter: case ClassHSplitter:
      return 1;
  }
  return 0;
}

// Holding is read from the table: the member's ParentMask must share a bit with the container's
// Kind. For example, Menubar has Kind 0x8 and Menu has ParentMask 0x1001a; 0x1001a & 0x8 = 0x8, so
// a Menubar may hold a Menu. An out-of-range number on either side gives 0.
int ClassMayHold(int container, int member) {
  if (container < 0 || container >= CLASS_COUNT || member < 0 || member >= CLASS_COUNT) return 0;
  // The application's membership methods are its window methods.
  if (container == ClassApplication) return ClassTable[member].Kind == KindWindow;
  return (ClassTable[member].ParentMask & ClassTable[container].Kind) != 0;
}

int IsWindowOrWidgetClass(int cls) {
  if (cls < 0 || cls >= CLASS_COUNT) return 0;
  // True for rows whose Kind is KindWindow and for any class whose ParentMask admits a KindGroup
  // container. Invalid class numbers give 0.
  return ClassTable[cls].Kind == KindWindow || (ClassTable[cls].ParentMask & KindGroup) != 0;
}

// The listed classes always accept children. A Menuitem accepts them only once it already has a
// first child, so firstChild matters only for that class and may be NULL otherwise. Every other
// class defers to IsGroupClass.
int CanHaveChildren(const ZoadObject *firstChild, int cls) {
  switch (cls) {
    case ClassWindow: case ClassDialog: case ClassMenubar: case ClassMenu:
    case ClassListview: case ClassTreeview: case ClassToolbar: case ClassStatusbar:
    case ClassAccelerator: case ClassFinddialog: case ClassNode: case ClassListviewColumn:
      return 1;
    case ClassMenuitem:
      return firstChild != NULL;
  }
  return IsGroupClass(cls);
}

// Several rows share an element name (Item, Column, Button), so these classes get distinct script
// names. All other classes use their element name, and an invalid class gives an empty string
// rather than NULL.
const char *ScriptClassName(int cls) {
  switch (cls) {
    case ClassMenuitem: return "Menuitem";
    case ClassTreeColumn: return "Treeviewcolumn";
    case ClassNode: return "Treeviewnode";
    case ClassLeaf: return "Treeviewleaf";
    case ClassListviewColumn: return "Listviewcolumn";
    case ClassToolbarButton: return "Toolbarbutton";
    case ClassStatusbarItem: return "Statusbaritem";
  }
  return ValidClass(cls) ? ClassTable[cls].ElementName : "";
}

// The match is case-insensitive and the first row in table order wins, so a shared element name
// resolves to its earliest row: "Item" always gives Menuitem here. Use ClassByElementAndParent to
// reach the other rows. A null name gives -1.
int ClassByElementName(const char *element) {
  if (!element) return -1;
  for (int i = 0; i < CLASS_COUNT; i++)
    if (HostStrCaseCmp(ClassTable[i].ElementName, element) == 0) return i;
  return -1;
}

// Only rows whose ParentMask shares a bit with parentKinds are compared. For example, "Item" with
// parentKinds 0x20000 skips Menuitem (0x10010) and Listviewitem (0x40000) and matches
// Statusbaritem (0x20000).
int ClassByElementAndParent(const char *element, uint32_t parentKinds) {
  if (!element) return -1;
  for (int i = 0; i < CLASS_COUNT; i++)
    if ((ClassTable[i].ParentMask & parentKinds) &&
        HostStrCaseCmp(ClassTable[i].ElementName, element) == 0)
      return i;
  return -1;
}

// ---------------------------------------------------------------- tables searched

int ClassTablesToSearch(int cls, AttributeRow *tables[3]) {
  // Fills at most three slots, in the order own table, common table, superclass table, skipping
  // any table that is NULL. The caller's array needs room for three, and only the first n returned
  // entries are set. A Super of 0 means no superclass, so row 0 can never serve as one.
  int n = 0;
  if (!ValidClass(cls)) return 0;
  if (ClassTable[cls].Attributes) tables[n++] = ClassTable[cls].Attributes;
  if (UsesCommonTables(cls)) tables[n++] = CommonAttributes;
  int super = ClassTable[cls].Super;
  if (super > 0 && ClassTable[super].Attributes) tables[n++] = ClassTable[super].Attributes;
  return n;
}

// Walks up to the terminating row whose Tag is 0. It skips rows without a name, rows missing any
// bit of required, and, when skipOwnOnly is set, rows flagged FlagO. The first case-insensitive
// match wins.
static AttributeRow *FindNamedRow(AttributeRow *table, const char *name, uint32_t required,
                                  bool skipOwnOnly) {
  for (AttributeRow *row = table; row && row->Tag; row++) {
    if (!row->Name || (row->Flags & required) != required) continue;
    if (skipOwnOnly && (row->Flags & FlagO)) continue;
    if (HostStrCaseCmp(row->Name, name) == 0) return row;
  }
  return NULL;
}

// Searches the same tables in the same order as ClassTablesToSearch and stops at the first hit, so
// a row in the class's own table hides a same-named row in the common or superclass table. For
// example, Dialog (Super 1) tries its own rows first and Window's rows last, leaving out Window's
// FlagO rows.
AttributeRow *FindAttributeByName(int cls, const char *name, uint32_t requiredFlags) {
  if (!ValidClass(cls) || !name) return NULL;
  AttributeRow *row = FindNamedRow(ClassTable[cls].Attributes, name, requiredFlags, false);
  // Rows marked own-class-only answer only for the class whose table holds
  // them: never through the common table or on behalf of a subclass.
  if (!row && UsesCommonTables(cls)) row = FindNamedRow(CommonAttributes, name, requiredFlags, true);
  int super = ClassTable[cls].Super;
  if (!row && super > 0) row = FindNamedRow(ClassTable[super].Attributes, name, requiredFlags, true);
  return row;
}

// Tags are compared exactly, and tag 0 can never match because it ends the table. A NULL table
// gives NULL.
AttributeRow *FindRowByTag(AttributeRow *table, uint32_t tag) {
  for (AttributeRow *row = table; row && row->Tag; row++)
    if (row->Tag == tag) return row;
  return NULL;
}

// Unlike the search by name, this search never consults the superclass table, so a tag defined
// only by the superclass is not found for the subclass. FlagO rows in the common table are not
// filtered out here either.
AttributeRow *FindAttributeByTag(int cls, uint32_t tag) {
  if (!ValidClass(cls) || tag == 0) return NULL;
  AttributeRow *row = FindRowByTag(ClassTable[cls].Attributes, tag);
  if (!row && UsesCommonTables(cls)) row = FindRowByTag(CommonAttributes, tag);
  return row;
}

// The table ends at the row whose Id is 0. Unnamed rows are skipped, and there is no flag filter.
static MethodRow *FindMethodRow(MethodRow *table, const char *name) {
  for (MethodRow *row = table; row && row->Id; row++)
    if (row->Name && HostStrCaseCmp(row->Name, name) == 0) return row;
  return NULL;
}

// Uses the same order as FindAttributeByName (own methods, common methods, then the superclass's
// methods) but hides no row as own-class-only.
MethodRow *FindMethodByName(int cls, const char *name) {
  if (!ValidClass(cls) || !name) return NULL;
  MethodRow *row = FindMethodRow(ClassTable[cls].Methods, name);
  if (!row && UsesCommonTables(cls)) row = FindMethodRow(CommonMethods, name);
  int super = ClassTable[cls].Super;
  if (!row && super > 0) row = FindMethodRow(ClassTable[super].Methods, name);
  return row;
}

// Clears FlagGiven in each row of every table the class searches and returns how many of those
// rows carry FlagA. The common and superclass tables are shared with other classes, so their given
// flags are reset for those classes too.
int ResetGivenFlags(int cls) {
  AttributeRow *tables[3];
  int n = ClassTablesToSearch(cls, tables), always = 0;
  for (int t = 0; t < n; t++)
    for (AttributeRow *row = tables[t]; row->Tag; row++) {
      row->Flags &= ~(uint32_t)FlagGiven;
      if (row->Flags & FlagA) always++;
    }
  return always;
}

// ---------------------------------------------------------------- value and form names

int LookupValueName(const ValueTable *table, const char *name, intptr_t *value) {
  // The first case-insensitive match wins. The value is written only on a match, and value may be
  // NULL when the caller only tests membership. A NULL table or name gives 0.
  if (!name) return 0;
  for (const ValueTable *row = table; row && row->Name; row++)
    if (HostStrCaseCmp(row->Name, name) == 0) {
      if (value) *value = row->Value;
      return 1;
    }
  return 0;
}

// Reads a whole decimal integer (optional sign); 0 for anything else.
static int ParseDecimal(const char *s, intptr_t *out) {
  if (!s || !*s) return 0;
  const char *p = s;
  if (*p == '+' || *p == '-') p++;
  // Requiring a digit right after the optional sign rejects leading white space, which strtoll
  // would otherwise skip, and text that has no digits at all.
  if (*p < '0' || *p > '9') return 0;
  errno = 0;
  char *end;
  long long v = strtoll(s, &end, 10);
  // Trailing characters, long long overflow and values outside int are all refused, and *out is
  // left unchanged on failure. For example, "42" gives 42, while "4 2", "42x" and "3000000000"
  // give 0.
  if (*end || errno == ERANGE || v < INT_MIN || v > INT_MAX) return 0;
  *out = (intptr_t)v;
  return 1;
}

// Rows without a converter must match the whole text and return their stored Value. Rows with a
// converter match only "Name:n" text and return Converter(n). Rows are tried in order and the
// first match wins: after LinkClassTables, the text "screen:10" in the width forms matches the
// Screen row and yields EncodeScreenWidth(10) = -210.
int LookupFormName(const FormTable *table, const char *text, intptr_t *value) {
  if (!text) return 0;
  for (const FormTable *row = table; row && row->Name; row++) {
    if (!row->Converter) {
      if (HostStrCaseCmp(row->Name, text) == 0) {
        if (value) *value = row->Value;
        return 1;
      }
      continue;
    }
    // "Name:n": the name and the colon in any case, then a decimal integer.
    size_t len = strlen(row->Name);
    // The text must be longer than the name and have a colon right after it. A bare "Screen" is
    // skipped here, while "Screen:" gets past this test and then fails in ParseDecimal.
    if (strlen(text) <= len || text[len] != ':') continue;
    char head[64];
    // Names of 64 characters or more cannot be copied into head, so such converter rows never
    // match.
    if (len >= sizeof head) continue;
    memcpy(head, text, len);
    head[len] = 0;
    intptr_t n;
    // The name part is compared case-insensitively on a copy. A bad number does not end the
    // lookup; the search goes on to later rows.
    if (HostStrCaseCmp(row->Name, head) == 0 && ParseDecimal(text + len + 1, &n)) {
      if (value) *value = row->Converter(n);
      return 1;
    }
  }
  return 0;
}
