// Realisation of object trees: the core asks the backend to create the wx
// object of every record of a loaded tree, completes the creation lists with
// what only the core knows, resolves references between objects and installs
// the notifications the loader recorded. Also the small routines that send
// method messages to backend objects and search tree entries.
#pragma once
#include <stdint.h>
#include "velkara/object.h"
#include "velkara/tags.h"

// ---------------------------------------------------------------- records

// What the tree widgets copy into every new entry (the entry's user part).
struct TreeEntrySource {
  intptr_t First;      // 0
  const char *Id;      // the entry object's id (NULL without one)
  ZoadObject *Object;  // the entry's record
  intptr_t Owner;      // 0 here; the tree fills in the entry's holder
  intptr_t NodeIcon;   // nodes: image number, -1 none
  int *LeafIcons;      // leaves: one image number per column, -1 none
  char **LeafTexts;    // leaves: the packed column texts
  intptr_t Word8, Word9;
};

// One tree entry as the tree widgets keep it. The core reads the flags and
// the id of the user part when it searches a tree.
struct ListtreeEntry {
  void *Links[2];
  char *Name;
  uintptr_t Flags;  // TREE_ENTRY_NODE for nodes
  TreeEntrySource *User;  // points at the user part below
  intptr_t First;
  const char *Id;
  ZoadObject *Object;
  void *Owner;
  intptr_t NodeIcon;
  int *LeafIcons;
  char **Texts;
  intptr_t DisabledColumns;
  char *Name2;
  char Inline[sizeof(void *)];
};
enum { TREE_ENTRY_NODE = 0x2 };

// One tool bar button as realisation hands it to the tool bar widget; the
// array ends with a record whose Image is -1.
struct ToolbarButtonRecord {
  int Image;  // the button index, -2 without an image (a separator), -1 ends
  int Id;     // the button index
  const char *Label;
  const char *Tooltip;
  uint32_t Flags;    // TOOLBAR_BUTTON_*
  uint32_t Exclude;  // radio run: bits of the other members
  intptr_t Zero;
  const char *Help;
};
enum : uint32_t {
  TOOLBAR_BUTTON_TOGGLE = 0x4,
  TOOLBAR_BUTTON_DISABLED = 0x8,
  TOOLBAR_BUTTON_SELECTED = 0x10,
};

// The image of one tool bar button (zero for a button without one).
struct ToolbarImageRecord {
  void *Data;  // the cached bitmap
  uint16_t DataWidth, DataHeight, BytesPerRow, Left, Top, Width, Height, Zero;
  void *ColourTable;
  int ColourCount;
  int Transparent;
  int CompressedSize;
  int Flags;  // 3
  int Reserved[4];
};

// ---------------------------------------------------------------- realisers

// A window, dialog or find dialog with everything inside it. 0 or an error.
int RealiseWindow(ScriptVM vm, ZoadObject *window);
// A group, Scrollgroup, Pageview, splitter, menu bar, menu, or menu item
// with a submenu, with all its children. menuMode: menus realised outside
// windows; inBook: the container's parent is a Pageview or splitter;
// weights: a group above gave its children explicit weights.
int RealiseContainer(ScriptVM vm, ZoadObject *window, ZoadObject *container, int menuMode,
                     int inBook, int weights);
// Any other object, with its per-class preparations.
int RealiseWidget(ScriptVM vm, ZoadObject *window, ZoadObject *object);

// Replaces the menu id held in the list's pair of tag by the menu's backend
// object (the menu's UseCount grows, its AttachState becomes 2). The pair, or
// NULL when the list has none, is stored through pairOut when given.
int ResolveMenuReference(uintptr_t tag, TagPair *list, TagPair **pairOut);

// ---------------------------------------------------------------- notifications

// Installs (or, with remove, removes) the notifications of every object of a
// subtree: with self, object and its subtree; with an object, its children's
// subtrees; with NULL, every window's.
void InstallNotifications(void *app, ZoadObject *object, int self, int remove);
// The detached menus, menu bars and accelerators that are in use and whose
// notifications are not installed yet.
void InstallDetachedNotifications(void);
// One Notify or KillNotify message for a record of object.
void SendNotifyMethod(void *app, ZoadObject *object, NotifyRecord *record, int remove);

// ---------------------------------------------------------------- methods and trees

enum { METHOD_WORDS_MAX = 31 };
// Sends a method message of n words (each passed as intptr_t) to the widget
// of a record and returns the dispatcher's result; the dispatcher's error is
// dropped. More than 31 words: a complaint on standard output and 0.
intptr_t DoMethodWords(ZoadObject *record, int n, ...);
// The first entry, depth first from the children of start (NULL: the root),
// whose id equals id without regard to case; with flat only start's own
// children are searched. NULL when none matches.
ListtreeEntry *FindTreeEntryById(ZoadObject *tree, ListtreeEntry *start, const char *id, int flat);
// 1 when entry is one of the tree's live entries (compared by address, never
// read before it is found).
int TreeHoldsEntry(ZoadObject *tree, const ListtreeEntry *entry);
// Inserts the entry objects from first on (leading columns skipped) under
// parentEntry, nodes with their children. 0 or an image check error.
int InsertTreeEntries(ZoadObject *tree, TreeEntrySource *source, ZoadObject *first,
                      void *parentEntry);
// Fills source (cleared by the caller) for an entry object whose Parent is
// its tree, checks its images and gives the name to insert it with.
int MakeTreeEntrySource(ZoadObject *entry, TreeEntrySource *source, const char **name);

// ---------------------------------------------------------------- list formats

enum { LIST_FORMAT_SIZE = 256 };
// Appends a keyword to a format string of LIST_FORMAT_SIZE bytes, with a
// blank before it unless the string is empty or ends in "," or " ". 0, or -1
// when it does not fit (the string is then unchanged).
int AppendFormatKeyword(char *format, const char *keyword);
// Appends one column's format; 0, or -1 when it does not fit.
int AppendColumnFormat(ZoadObject *column, char *format, int bar);
int HasColumnTitles(ZoadObject *object);
int HasSortableColumn(ZoadObject *object);

// ---------------------------------------------------------------- attributes

// Applies {tag, data} pairs ending with a 0 tag to the widget of a record
// through the attribute setter. Every tag and every value must be passed as
// intptr_t.
void SetAttrsTags(ZoadObject *record, ...);

// ---------------------------------------------------------------- the application

enum { APP_BASE_NAME_SIZE = 256 };
// The base name of a host title: its letters A-Z, a-z and digits, in order,
// at most APP_BASE_NAME_SIZE - 1 of them; "VELKARA" when it has none.
void MakeBaseName(const char *title, char *out);
// The base name of the most recent CreateApp.
const char *ApplicationBaseName(void);
