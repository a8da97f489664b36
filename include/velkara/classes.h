// The class table and the attribute, method and value rows.
#pragma once
#include <stdint.h>
#include <stddef.h>

// Kind bits: each class has exactly one; element frames carry masks of them.
enum : uint32_t {
  KindRoot = 0x1,
  KindApplication = 0x2,
  KindWindow = 0x4,
  KindMenubar = 0x8,
  KindMenu = 0x10,
  KindGroup = 0x20,
  KindWidget = 0x40,
  KindTextWidget = 0x80,
  KindTextView = 0x100,
  KindMenuItem = 0x200,
  KindItemList = 0x400,
  KindItem = 0x800,
  KindListview = 0x1000,
  KindPageview = 0x2000,
  KindToolbar = 0x4000,
  KindNode = 0x8000,
  KindDynamicRoot = 0x10000,
  KindStatusbar = 0x20000,
  KindListviewColumn = 0x40000,
  KindTreeview = 0x80000,
  KindTreeColumn = 0x100000,
  KindAccelerator = 0x200000,
};

// Attribute value types.
enum : uint32_t {
  TypeNumber = 0x1,
  TypeString = 0x2,
  TypeBoolean = 0x4,
  TypeName = 0x8,
  TypeColour = 0x10,
  TypeNumberOrName = 0x80,
  TypeInvertedBoolean = 0x800,
  TypeNumberOrForm = 0x1000,
  TypeFlagSet = 0x2000,
  TypeObjectId = 0x8000,
  TypePointer = 0x100000,
};

// Attribute row flags (letters as the attribute tables spell them).
enum : uint32_t {
  FlagX = 0x1,      // may be given in XML
  FlagS = 0x2,      // may be given to Set
  FlagG = 0x4,      // may be read with Get
  FlagA = 0x8,      // always passed with its default
  FlagGiven = 0x10, // run-time mark: converted for the object being built
  FlagL = 0x20,     // single line
  FlagN = 0x40,     // notifiable
  FlagR = 0x80,     // required in XML
  FlagO = 0x100,    // own class only
  FlagI = 0x200,    // image number that must exist
  FlagNum = 0x400,  // Get returns the value as a number
  FlagF = 0x800,    // a font name
};

// Whether text is only a font name: no control character and none of
// " \ ; { } , which would end a name inside GTK's style sheet (wx hands a
// widget's font face to GTK as a quoted style sheet string).
bool IsFontName(const char *text);

struct ValueTable {
  const char *Name;  // NULL ends the table
  intptr_t Value;
};

typedef intptr_t (*FormConverter)(intptr_t n);

struct FormTable {
  const char *Name;  // NULL ends the table
  intptr_t Value;
  FormConverter Converter;  // set: accepts "Name:n" and gives Converter(n)
};

struct AttributeRow {
  uint32_t Tag;           // 0 ends the table
  const char *Name;       // NULL: unnamed row, never matched by name
  uint32_t Type;
  const void *Extra;      // ValueTable*, FormTable* or default string
  intptr_t DefaultNumber;
  uint32_t TriggerValue;
  uint32_t Flags;
};

struct MethodArg {
  uint32_t Type;   // type word (see the DoMethod marshalling)
  intptr_t Extra;  // ValueTable*, default value or string, or AttributeRow*
};

enum { METHOD_ARG_SLOTS = 8 };

struct MethodRow {
  uint32_t Id;  // 0 ends the table
  const char *Name;
  MethodArg Args[METHOD_ARG_SLOTS];
};

struct ZoadClass {
  const char *ClassName;    // MUI-style class name
  const char *ElementName;  // XML element
  int Super;                // super-class number, 0 none
  AttributeRow *Attributes; // may be NULL (Menubar)
  MethodRow *Methods;       // may be NULL
  int TextFlag;
  uint32_t Kind;
  uint32_t ParentMask;
};

enum { CLASS_COUNT = 56 };

// Class numbers.
enum {
  ClassApplication = 0, ClassWindow = 1, ClassDialog = 2, ClassMenubar = 3, ClassMenu = 4,
  ClassMenuitem = 5, ClassVGroup = 6, ClassHGroup = 7, ClassColgroup = 8, ClassScrollgroup = 9,
  ClassScrollcanvas = 10, ClassVirtgroup = 11, ClassPageview = 12, ClassVSplitter = 13,
  ClassHSplitter = 14, ClassButton = 15, ClassChoice = 16, ClassListview = 17, ClassRadio = 18,
  ClassRectangle = 19, ClassText = 20, ClassTextentry = 21, ClassProgressbar = 22,
  ClassSlider = 23, ClassCheckbox = 24, ClassTextview = 25, ClassHSpace = 26, ClassVSpace = 27,
  ClassHLine = 28, ClassVLine = 29, ClassLabel = 30, ClassScrollbar = 31, ClassImage = 32,
  ClassCorvantis = 33, ClassPopcolor = 34, ClassPopfile = 35, ClassPoppath = 36,
  ClassPopfont = 37, ClassCombobox = 38, ClassTreeview = 39, ClassToolbar = 40,
  ClassTexteditor = 41, ClassHTMLview = 42, ClassStatusbar = 43, ClassBusybar = 44,
  ClassAccelerator = 45, ClassHyperlink = 46, ClassFinddialog = 47, ClassTreeColumn = 48,
  ClassNode = 49, ClassLeaf = 50, ClassListviewColumn = 51, ClassListviewItem = 52,
  ClassToolbarButton = 53, ClassStatusbarItem = 54, ClassAcceleratorItem = 55,
};

extern ZoadClass ClassTable[CLASS_COUNT];
extern AttributeRow CommonAttributes[];
extern MethodRow CommonMethods[];

// Links every class row to its tables and stores the form converters.
void LinkClassTables(void);
// 1 for the classes that use the common attribute and method tables.
int UsesCommonTables(int cls);
int IsGroupClass(int cls);
// 1 when an object of class container may hold one of class member: the
// member's class stands in parents of the container's kind. The application
// holds windows only.
int ClassMayHold(int container, int member);
// 1 for windows and for the classes that stand in groups: the objects whose
// backend object may be a window of a window's own.
int IsWindowOrWidgetClass(int cls);
int CanHaveChildren(const struct ZoadObject *firstChild, int cls);
const char *ScriptClassName(int cls);
// Looks an attribute up by name in the fixed order; requiredFlags must all be
// set on the row (0 accepts any named row). NULL when not found.
AttributeRow *FindAttributeByName(int cls, const char *name, uint32_t requiredFlags);
// Looks an attribute up by tag in the class's own table, then the common table.
AttributeRow *FindAttributeByTag(int cls, uint32_t tag);
MethodRow *FindMethodByName(int cls, const char *name);
// Finds a value name in a value table (any case); returns 1 and the value.
int LookupValueName(const ValueTable *table, const char *name, intptr_t *value);
// Finds a form name ("Default", "Screen:3"); returns 1 and the value.
int LookupFormName(const FormTable *table, const char *text, intptr_t *value);
int ClassByElementName(const char *element);  // first class with that element, -1 none
// First class with that element whose parent mask shares a bit with
// parentKinds (the kind of the enclosing element); -1 none.
int ClassByElementAndParent(const char *element, uint32_t parentKinds);
// The attribute tables searched for a class, in lookup order: its own table,
// the common table (classes using it), the super class's own table. Returns
// how many were stored (tables that are NULL are left out).
int ClassTablesToSearch(int cls, AttributeRow *tables[3]);
// First row of one table with that tag (any row, named or not), NULL none.
AttributeRow *FindRowByTag(AttributeRow *table, uint32_t tag);
// Clears the given mark of every row of the tables searched for a class and
// returns how many of those rows are always passed.
int ResetGivenFlags(int cls);

intptr_t EncodeScreenWidth(intptr_t n);
intptr_t EncodeScreenHeight(intptr_t n);
intptr_t EncodeTopDelta(intptr_t n);

// Each class's own attribute and method tables (NULL where a class has none),
// indexed by class number; LinkClassTables stores them into ClassTable.
extern AttributeRow *const AttributeTableOfClass[CLASS_COUNT];
extern MethodRow *const MethodTableOfClass[CLASS_COUNT];
// The form tables whose converters LinkClassTables stores.
extern FormTable WindowWidthForms[];
extern FormTable WindowHeightForms[];
extern FormTable WindowTopForms[];
