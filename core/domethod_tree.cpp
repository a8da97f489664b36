// The Treeview, Node and Leaf methods of the DoMethod command. Entries are
// named by their object ids (or Root, Active and the other position names);
// GetEntry also takes the entry pointer ("uid") that an earlier GetEntry
// gave. Inserting makes the entry's Node or Leaf record under its parent's
// record before the tree makes the entry; removing frees the records of the
// removed entries once the tree has let them go. The Leaf methods find the
// leaf's entry by the leaf's id and go to the Treeview's backend object.
#include <stdlib.h>
#include <string.h>

#include "velkara/backend.h"
#include "velkara/domethod.h"
#include "velkara/errors.h"
#include "velkara/imagecache.h"
#include "velkara/methods.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

namespace {

// Reference and position words of the tree messages: 0 names the root, -2 the active entry, -1 the
// end of the parent's children, and -3 asks GetEntry for the sibling after the reference.
enum : intptr_t { EntryRoot = 0, EntryActive = -2, InsertTail = -1, NextSibling = -3 };
// UpdateWithSource is the flag word of the TreeUpdate message that UpdateCell sends.
// InsertNodeFlag is both the bit that marks a node insert in the method row's fourth argument and
// the flag word of the TreeInsert message.
enum { UpdateWithSource = 0x100, InsertNodeFlag = 0x2 };

CvVMTable *VM() { return HostApi->VM; }

// Walks up from o's parent and returns the first Treeview above it. The result is NULL for a NULL
// o or when no Treeview is above it. Records made by Insert have the tree as their Parent, so for
// them the first step already finds it.
ZoadObject *TreeOfEntry(ZoadObject *o) {
  for (ZoadObject *p = o ? o->Parent : NULL; p; p = p->Parent)
    if (p->ClassIndex == ClassTreeview) return p;
  return NULL;
}

bool IconColumn(ZoadObject *column) {
  return GetTagValue(TAG_TreeColumn_Icon, column->CreationTags, 0) != 0;
}

// Asks the tree's backend for the entry found from reference and position. The answer is the entry
// pointer, or 0 when there is none.
intptr_t GetEntryWord(ZoadObject *tree, intptr_t reference, intptr_t position) {
  return DoMethodWords(tree, 4, (intptr_t)MID_TreeGetEntry, reference, position, (intptr_t)0);
}

// A string argument naming a value of table, or a tree entry by its id. With
// nodeOnly the entry must be a node.
int EntryArg(CvVM vm, int n, ZoadObject *tree, const ValueTable *table, bool nodeOnly, intptr_t *word) {
  const char *s = NULL;
  if (int rc = CheckStringArg(vm, n, &s)) return rc;
  // A value name of the table wins over an entry id: an entry whose id equals a name such as Root
  // cannot be named by its id here.
  if (table && LookupValueName(table, s, word)) return 0;
  // Without a backend object no entry can be found, so any id fails with ObjectNotFound.
  ListtreeEntry *e = tree->BackendObject ? FindTreeEntryById(tree, NULL, s, 0) : NULL;
  if (!e) return FailWithString(MSG_ObjectNotFound, s);
  if (nodeOnly && !(e->Flags & TREE_ENTRY_NODE)) return FailWithString(MSG_ExpectedNode, s);
  *word = (intptr_t)e;
  return 0;
}

// ---------------------------------------------------------------- insert

// The record of a new entry with what MakeTreeEntrySource reads: a node's
// Name and Icon, a leaf's texts (one per column, empty where the script gave
// none) and icons.
struct NewEntry {
  // Each member is owned here until Insert hands it to the record and sets it to NULL. The
  // destructor therefore frees only what no record took, including the partial arrays of a failed
  // ReadCells.
  char *Name = NULL;
  // -1 means no icon, as for every icon word here.
  intptr_t Icon = -1;
  char **Texts = NULL;
  int *Icons = NULL;
  ~NewEntry() {
    HostFree(Name);
    FreePointerArray((void **)Texts);
    HostFree(Icons);
  }
};

// Takes arguments from *arg on. A node takes a name, then an icon only when the next argument is a
// number. A leaf takes, per column, an icon number on icon columns and then a text. Example: for
// three columns with an icon on column 1, it reads text0, icon1, text1, text2, four arguments. On
// failure, whatever was allocated stays in cells for the destructor.
int ReadCells(CvVM vm, ZoadObject *tree, bool node, int *arg, NewEntry *cells) {
  if (node) {
    const char *name = NULL;
    if (int rc = CheckStringArg(vm, (*arg)++, &name)) return rc;
    cells->Name = HostStrDup(name, "freestr");
    if (!cells->Name) return HOSTERR_NOMEM;
    if (VM()->Type(vm, *arg) == CV_TNUMBER) {
      double d = 0;
      if (int rc = CheckNumberArg(vm, (*arg)++, &d)) return rc;
      // Negative icons mean none: -5 becomes -1, 7 stays 7.
      cells->Icon = ToInt32(d) < 0 ? -1 : ToInt32(d);
    }
    return 0;
  }
  int columns = CountColumns(tree);
  // Cleared, so the slots not yet filled are NULL and the array is NULL-terminated even when the
  // loop stops early.
  cells->Texts = (char **)HostAllocClear(((size_t)columns + 1) * sizeof(char *), "newentry");
  if (!cells->Texts) return HOSTERR_NOMEM;
  cells->Icons = (int *)HostAlloc(((size_t)columns + 1) * sizeof(int), "newicons");
  if (!cells->Icons) return HOSTERR_NOMEM;
  int i = 0;
  for (ZoadObject *col = tree->FirstChild; i < columns; col = col->Next, i++) {
    cells->Icons[i] = -1;
    if (IconColumn(col)) {
      double d = 0;
      if (int rc = CheckNumberArg(vm, (*arg)++, &d)) return rc;
      cells->Icons[i] = ToInt32(d) < 0 ? -1 : ToInt32(d);
    }
    const char *text = NULL;
    if (int rc = CheckStringArg(vm, (*arg)++, &text)) return rc;
    cells->Texts[i] = HostStrDup(text, "newentry");
    if (!cells->Texts[i]) return HOSTERR_NOMEM;
  }
  // The icon array gets a -1 after the last column, like the NULL after the last text.
  cells->Icons[columns] = -1;
  return 0;
}

// 1 when entry is a direct child of parent (0: the root).
bool IsChildOf(ZoadObject *tree, intptr_t parent, intptr_t entry) {
  // Takes the parent's first child with position 0, then follows NextSibling until the backend
  // answers 0. The cost grows with the number of children.
  for (intptr_t e = GetEntryWord(tree, parent, 0); e; e = GetEntryWord(tree, e, NextSibling))
    if (e == entry) return true;
  return false;
}

// Takes a record that never got its entry out of its parent's children and
// frees it.
void DropRecord(CvVM vm, ZoadObject *record) {
  // Parent was set to the tree even though the record is linked under its holder, so it is cleared
  // here after the unlink and before the record is freed.
  UnlinkObject(record);
  record->Parent = NULL;
  FreeObjectTree(vm, record, 0, 0, 1);
}

int Insert(CvVM vm, ZoadObject *tree, MethodRow *row, int base) {
  // The arguments in order are the id, the parent, the position, then the cells that ReadCells
  // takes.
  int arg = base + 3;
  const char *id = NULL;
  if (int rc = CheckStringArg(vm, arg++, &id)) return rc;
  // An empty id is allowed. A non-empty id that any object already has is refused.
  if (*id && FindObjectById(id)) return FailWithString(MSG_IdUsed, id);
  intptr_t parent = 0, position = 0;
  if (int rc = EntryArg(vm, arg++, tree, (const ValueTable *)row->Args[1].Extra, true, &parent)) return rc;
  if (int rc = EntryArg(vm, arg++, tree, (const ValueTable *)row->Args[2].Extra, false, &position)) return rc;
  // Root is the only name the parent slot knows; Active as a parent is
  // not one of its values.
  bool node = (row->Args[3].Extra & InsertNodeFlag) != 0;
  NewEntry cells;
  // All arguments are read and checked before the backend is looked at, so argument errors are
  // reported first.
  if (int rc = ReadCells(vm, tree, node, &arg, &cells)) return rc;
  void *backend = tree->BackendObject;
  if (!backend) return HOSTERR_WRONG_USAGE;
  // A position that is an entry, not 0, InsertTail or EntryActive, must be a direct child of
  // parent; otherwise the insert fails with NotAChild.
  if (position != 0 && position != InsertTail && position != EntryActive &&
      !IsChildOf(tree, parent, position))
    return ErrorCode(MSG_NotAChild);
  if (position == EntryActive) {
    intptr_t active = 0;
    GetWidgetAttr(tree, TAG_Treeview_Active, backend, &active);
    // With no active entry, an Active position inserts at the end.
    if (!active) position = InsertTail;
  }

  // The record, under the parent entry's record (the tree's for the root).
  ZoadObject *holder = parent ? ((ListtreeEntry *)parent)->Object : tree;
  // The record goes last (-1) among the holder's children: the holder is the parent entry's
  // record, or the tree for the root or for an entry without a record.
  if (!holder) holder = tree;
  ZoadObject *record = NULL;
  if (int rc = CreateObjectRecord(node ? ClassNode : ClassLeaf, holder, -1, &record, 0,
                                  *id ? id : NULL))
    return rc;
  record->Parent = tree;
  int rc = 0;
  if (node) {
    TagPair *name = FindOrAddObjectTag(TAG_Name, record, 0);
    TagPair *icon = name ? FindOrAddObjectTag(TAG_Node_Icon, record, -1) : NULL;
    // Both tags are added before any ownership moves, so if either add fails, cells still owns the
    // name.
    if (!icon) rc = HOSTERR_NOMEM;
    else {
      name = FindTag(TAG_Name, record->CreationTags);
      name->Data = (intptr_t)cells.Name;
      cells.Name = NULL;
      icon->Data = cells.Icon;
    }
  } else {
    TagPair *texts = FindOrAddObjectTag(TAG_LeafTexts, record, 0);
    if (!texts) rc = HOSTERR_NOMEM;
    else {
      // The texts and icons now belong to the record and its LeafTexts tag. Clearing them in cells
      // keeps the destructor from freeing them.
      record->ItemStrings = cells.Texts;
      record->ItemIcons = cells.Icons;
      texts->Data = (intptr_t)cells.Texts;
      cells.Texts = NULL;
      cells.Icons = NULL;
    }
  }
  TreeEntrySource source;
  memset(&source, 0, sizeof source);
  const char *name = NULL;
  if (!rc) rc = MakeTreeEntrySource(record, &source, &name);
  if (!rc) {
    // The message words are the name that MakeTreeEntrySource gave, the source, the parent entry,
    // the position and the node flag.
    intptr_t made = DoMethodWords(tree, 6, (intptr_t)MID_TreeInsert, (intptr_t)name,
                                  (intptr_t)&source, parent, position,
                                  (intptr_t)(node ? InsertNodeFlag : 0));
    // The images were checked: a tree that made no entry ran out of memory.
    if (!made) rc = HOSTERR_NOMEM;
  }
  // Any failure after the record was made takes it away again, so a failed insert leaves no record
  // under the holder.
  if (rc) DropRecord(vm, record);
  return rc;
}

// ---------------------------------------------------------------- get entry

int PushEntry(CvVM vm, ZoadObject *tree, const ListtreeEntry *e, int *pushed) {
  // Two values are always pushed: 1 or 0 for found, then a table, which stays empty when no entry
  // was found. Four stack slots cover the flag, the table, the items table and one value at a
  // time.
  if (!VM()->CheckStack(vm, 4)) return HOSTERR_NOMEM;
  VM()->PushNumber(vm, e ? 1 : 0);
  VM()->NewTable(vm);
  *pushed = 2;
  if (!e) return 0;
  int table = VM()->GetTop(vm);
  VM()->PushString(vm, e->Id ? e->Id : "");
  VM()->SetField(vm, table, "id");
  VM()->NewTable(vm);
  if (e->Flags & TREE_ENTRY_NODE) {
    VM()->PushString(vm, e->Name ? e->Name : "");
    // A node's items table holds its name at key 0.
    VM()->RawSetI(vm, table + 1, 0);
  } else {
    int columns = CountColumns(tree);
    int i = 0;
    // A leaf's texts go to keys 0 up to the column count minus one, stopping early at the first
    // NULL.
    for (char **t = e->Texts; t && *t && i < columns; t++, i++) {
      VM()->PushString(vm, *t);
      VM()->RawSetI(vm, table + 1, i);
    }
  }
  VM()->SetField(vm, table, "items");
  VM()->PushNumber(vm, (e->Flags & TREE_ENTRY_NODE) ? 1 : 0);
  VM()->SetField(vm, table, "node");
  // uid is the entry pointer itself, which GetEntry accepts back as a reference.
  VM()->PushPointer(vm, (void *)e);
  VM()->SetField(vm, table, "uid");
  return 0;
}

int GetEntry(CvVM vm, ZoadObject *tree, MethodRow *row, int base, int *pushed) {
  int arg = base + 3;
  intptr_t reference = 0, position = 0;
  // A pointer argument is an earlier uid. Any other argument must be a name in the first
  // argument's value table.
  if (VM()->Type(vm, arg) == CV_TPOINTER) {
    reference = (intptr_t)VM()->ToPointer(vm, arg);
  } else {
    const char *s = NULL;
    if (int rc = CheckStringArg(vm, arg, &s)) return rc;
    if (int rc = LookupName((const ValueTable *)row->Args[0].Extra, s, &reference)) return rc;
  }
  arg++;
  // The position may be a number, a numeric string, or a name from the second argument's table.
  if (int rc = NumberOrName(vm, arg, (const ValueTable *)row->Args[1].Extra, &position)) return rc;
  if (!tree->BackendObject) return HOSTERR_WRONG_USAGE;
  // A pointer the tree does not hold finds nothing: the backend checks it.
  const ListtreeEntry *e = (const ListtreeEntry *)GetEntryWord(tree, reference, position);
  return PushEntry(vm, tree, e, pushed);
}

// ---------------------------------------------------------------- leaves

int LeafColumn(CvVM vm, int n, ZoadObject *tree, bool needIcon, int *column) {
  double d = 0;
  if (int rc = CheckNumberArg(vm, n, &d)) return rc;
  int c = ToInt32(d);
  // The column must lie in 0 to count-1; with three columns, 3 fails with ColumnOutOfRange. With
  // needIcon it must also be an icon column.
  if (c < 0 || c >= CountColumns(tree)) return ErrorCode(MSG_ColumnOutOfRange);
  if (needIcon && !IconColumn(GetColumnChild(tree, c))) return ErrorCode(MSG_ColumnNoIcons);
  *column = c;
  return 0;
}

ListtreeEntry *LeafEntry(ZoadObject *tree, ZoadObject *leaf) {
  // The entry is found by the leaf's id, so a leaf without an id, or a tree without a backend,
  // finds none.
  return tree->BackendObject && leaf->Id ? FindTreeEntryById(tree, NULL, leaf->Id, 0) : NULL;
}

// SetItem and SetIcon: the entry's texts and icons with one column
// replaced, as a new source for the update message.
int UpdateCell(CvVM vm, ZoadObject *tree, ZoadObject *leaf, ListtreeEntry *e, int column, bool icon,
               int base) {
  int columns = CountColumns(tree);
  // The new texts array borrows the entry's own strings. Only the replaced cell gets a fresh copy,
  // and columns the entry has no text for get "" and icon -1. Example: an entry with 2 texts in a
  // 3-column tree, with column 2 set, gives e0, e1 and the new text.
  char **texts = (char **)HostAllocClear(((size_t)columns + 1) * sizeof(char *), "copy");
  int *icons = (int *)HostAlloc(((size_t)columns + 1) * sizeof(int), "newicons");
  char *fresh = NULL;
  int rc = texts && icons ? 0 : HOSTERR_NOMEM;
  int have = 0;
  while (e->Texts && e->Texts[have]) have++;
  for (int i = 0; !rc && i < columns; i++) {
    texts[i] = i < have ? e->Texts[i] : (char *)"";
    icons[i] = i < have && e->LeafIcons ? e->LeafIcons[i] : -1;
  }
  if (!rc) {
    if (icon) {
      double d = 0;
      rc = CheckNumberArg(vm, base + 4, &d);
      if (!rc) {
        icons[column] = ToInt32(d) < 0 ? -1 : ToInt32(d);
        if (icons[column] != -1) {
          ZoadObject *col = GetColumnChild(tree, column);
          int type = (int)GetTagValue(TAG_TreeColumn_IconType, col->CreationTags, UseIconsDefault);
          // A new icon must exist for the column's icon type before any update is sent.
          rc = CheckImageExists(icons[column], type);
        }
      }
    } else {
      const char *s = NULL;
      rc = CheckStringArg(vm, base + 4, &s);
      if (!rc) {
        fresh = HostStrDup(s, "copyx");
        if (!fresh) rc = HOSTERR_NOMEM;
        else texts[column] = fresh;
      }
    }
  }
  if (!rc) {
    icons[columns] = -1;
    TreeEntrySource source;
    memset(&source, 0, sizeof source);
    source.Id = leaf->Id;
    source.Object = leaf;
    source.LeafTexts = texts;
    source.LeafIcons = icons;
    int error = 0;
    intptr_t message[METHOD_MESSAGE_WORDS] = {(intptr_t)MID_TreeUpdate, (intptr_t)e,
                                              (intptr_t)&source, (intptr_t)UpdateWithSource};
    DoWidgetMethod(tree, tree->BackendObject, message, &error);
    rc = error;
  }
  // Only the fresh text and the two arrays are freed. The borrowed texts stay the entry's.
  HostFree(fresh);
  HostFree(texts);
  HostFree(icons);
  return rc;
}

int LeafMethod(CvVM vm, ZoadObject *leaf, MethodRow *row, int base, int *pushed) {
  ZoadObject *tree = TreeOfEntry(leaf);
  // Node and Leaf records use the backend of the Treeview above them, which they must have.
  if (!tree || !tree->BackendObject) return HOSTERR_WRONG_USAGE;
  uint32_t id = row->Id;
  if (id == MID_NodeEdit) {
    // NodeEdit takes no further arguments and gives no result.
    DoMethodWords(tree, 3, (intptr_t)MID_NodeEdit, (intptr_t)0, (intptr_t)leaf);
    return 0;
  }
  int column = 0;
  bool needIcon = id == MID_LeafSetIcon || id == MID_LeafGetIcon;
  // Only the item and icon methods have their column checked. State, disabled and edit pass any
  // number on as the column.
  bool checked = id == MID_LeafSetItem || needIcon || id == MID_LeafGetItem;
  if (checked) {
    if (int rc = LeafColumn(vm, base + 3, tree, needIcon, &column)) return rc;
  } else {
    double d = 0;
    if (int rc = CheckNumberArg(vm, base + 3, &d)) return rc;
    column = ToInt32(d);
  }
  switch (id) {
    case MID_LeafSetState:
    case MID_LeafSetDisabled: {
      double d = 0;
      if (int rc = CheckNumberArg(vm, base + 4, &d)) return rc;
      // The words are the method id, the column, the new value and the leaf record.
      DoMethodWords(tree, 4, (intptr_t)id, (intptr_t)column, (intptr_t)ToInt32(d),
                    (intptr_t)leaf);
      return 0;
    }
    case MID_LeafGetState:
    case MID_LeafGetDisabled: {
      intptr_t r = DoMethodWords(tree, 4, (intptr_t)id, (intptr_t)column, (intptr_t)0,
                                 (intptr_t)leaf);
      // The backend's answer is pushed as a signed 32-bit number.
      VM()->PushNumber(vm, (double)(int32_t)r);
      *pushed = 1;
      return 0;
    }
    case MID_LeafEdit:
      DoMethodWords(tree, 3, (intptr_t)MID_LeafEdit, (intptr_t)column,
                    (intptr_t)leaf);
      return 0;
    default:
      break;
  }
  // Only the item and icon methods need the entry, which is found by the leaf's id.
  ListtreeEntry *e = LeafEntry(tree, leaf);
  if (!e) return FailWithString(MSG_ObjectNotFound, leaf->Id ? leaf->Id : "");
  switch (id) {
    case MID_LeafSetItem:
    case MID_LeafSetIcon:
      return UpdateCell(vm, tree, leaf, e, column, id == MID_LeafSetIcon, base);
    case MID_LeafGetItem: {
      const char *text = "";
      // Gives "" when the entry has fewer texts than the column index needs.
      for (int i = 0; e->Texts && e->Texts[i]; i++)
        if (i == column) text = e->Texts[i];
      VM()->PushString(vm, text);
      *pushed = 1;
      return 0;
    }
    case MID_LeafGetIcon: {
      int have = 0;
      while (e->Texts && e->Texts[have]) have++;
      VM()->PushNumber(vm, column < have && e->LeafIcons ? e->LeafIcons[column] : -1);
      *pushed = 1;
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

int CallTreeMethod(CvVM vm, ZoadObject *obj, MethodRow *row, int base, int *pushed) {
  *pushed = 0;
  // Node and Leaf objects go to LeafMethod. Otherwise obj is the Treeview itself.
  if (obj->ClassIndex == ClassNode || obj->ClassIndex == ClassLeaf) return LeafMethod(vm, obj, row, base, pushed);
  void *backend = obj->BackendObject;
  int arg = base + 3;
  switch (row->Id) {
    case MID_TreeInsert:
      return Insert(vm, obj, row, base);
    case MID_TreeGetEntry:
      return GetEntry(vm, obj, row, base, pushed);
    case MID_TreeRemove:
    // Clear sends the same Remove message with entry 0.
    case MID_TreeClear: {
      intptr_t entry = 0;
      if (row->Id == MID_TreeRemove)
        if (int rc = EntryArg(vm, arg, obj, (const ValueTable *)row->Args[0].Extra, false, &entry)) return rc;
      if (!backend) return HOSTERR_WRONG_USAGE;
      int error = 0;
      // All words after the entry are zero.
      intptr_t message[METHOD_MESSAGE_WORDS] = {(intptr_t)MID_TreeRemove, entry};
      ZoadObject *removed = (ZoadObject *)DoWidgetMethod(obj, backend, message, &error);
      if (error) return error;
      // The records go once the tree has let their entries go; a removal that
      // found no entry frees nothing.
      if (entry == 0) RemoveTreeEntryObjects(vm, obj, NULL, 1);
      else if (removed) RemoveTreeEntryObjects(vm, obj, removed, 0);
      return 0;
    }
    case MID_TreeOpen:
    case MID_TreeClose: {
      intptr_t entry = 0, all = 0;
      if (int rc = EntryArg(vm, arg++, obj, (const ValueTable *)row->Args[0].Extra, true, &entry)) return rc;
      // The "all" number is optional and read only when an argument is present at that place on
      // the stack.
      if (row->Id == MID_TreeOpen && arg <= VM()->GetTop(vm)) {
        double d = 0;
        if (int rc = CheckNumberArg(vm, arg, &d)) return rc;
        all = ToInt32(d);
      }
      if (!backend) return HOSTERR_WRONG_USAGE;
      DoMethodWords(obj, 3, (intptr_t)row->Id, entry, all);
      return 0;
    }
    default:
      // Method ids other than those above are refused as wrong usage.
      return HOSTERR_WRONG_USAGE;
  }
}
