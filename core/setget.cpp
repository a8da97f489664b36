// The Set and Get commands: zoad.Set(id$, attr$, value, ...) converts each
// attribute/value pair by its attribute row into a tag list for the widget
// backend's setter; r = zoad.Get(id$, attr$) reads one attribute back through
// the backend's getter and pushes it by the row's type. Both also answer the
// pseudo attributes (userdata, notifydata, nonotify, class), toolbar buttons,
// tree entries, context menus and the values the core keeps in an object's
// creation tag list.
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "velkara/backend.h"
#include "velkara/classes.h"
#include "velkara/commands.h"
#include "velkara/errors.h"
#include "velkara/events.h"
#include "velkara/holds.h"
#include "velkara/imagecache.h"
#include "velkara/methods.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/services.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

namespace {

enum { SET_PAIRS_MAX = 64, FLAG_NAMES_BUFFER = 512 };

enum : uint32_t {
  ListJumpBottom = (uint32_t)-2,
};

// ---------------------------------------------------------------- helpers

CvVMTable *VM(void) { return HostApi->VM; }

// A script number as a 32-bit integer: truncated toward zero, NaN 0,
// clamped into the int range.
intptr_t IntOf(double v) {
  if (v != v) return 0;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (intptr_t)(int)v;
}

int NumberArg(CvVM vm, int n, intptr_t *out) {
  double v = 0;
  if (int rc = CheckNumberArg(vm, n, &v)) return rc;
  *out = IntOf(v);
  return 0;
}

// String argument n copied into host memory ("buf"). With the single-line
// flag a CR, LF or TAB is refused, with the font-name flag anything that is
// not only a name; the copy is made all the same and is the
// caller's in every case.
int CopyStringArg(CvVM vm, int n, uint32_t flags, char **copy) {
  *copy = NULL;
  const char *s = NULL;
  if (int rc = CheckStringArg(vm, n, &s)) return rc;
  *copy = HostStrDup(s, "buf");
  if (!*copy) return HOSTERR_NOMEM;
  if ((flags & FlagL) && strpbrk(*copy, "\r\n\t")) return ErrorCode(MSG_InvalidCharsString);
  if ((flags & FlagF) && !IsFontName(*copy)) return ErrorCode(MSG_InvalidCharsString);
  return 0;
}

int LookupNameArg(CvVM vm, int n, const ValueTable *table, intptr_t *value) {
  const char *name = NULL;
  if (int rc = CheckStringArg(vm, n, &name)) return rc;
  if (!LookupValueName(table, name, value)) return FailWithString(MSG_UnknownValue, name);
  return 0;
}

bool StartsLikeNumber(const char *s) {
  if (s[0] == '-') s++;
  return s[0] >= '0' && s[0] <= '9';
}

// A decimal integer from the start of s, clamped into the int range.
intptr_t DecimalOf(const char *s) {
  bool negative = *s == '-';
  if (negative) s++;
  long long v = 0;
  for (; *s >= '0' && *s <= '9'; s++) {
    v = v * 10 + (*s - '0');
    if (v > (long long)INT_MAX + 1) v = (long long)INT_MAX + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  return (intptr_t)v;
}

// The colour block of a 0xRRGGBB value: three words, each holding its
// component in all four bytes.
uint32_t *NewColourBlock(uint32_t rgb) {
  uint32_t *block = (uint32_t *)HostAlloc(3 * sizeof(uint32_t), "rgb");
  if (!block) return NULL;
  for (int i = 0; i < 3; i++) block[i] = ((rgb >> (16 - 8 * i)) & 0xff) * 0x01010101u;
  return block;
}

// The colour of script argument n: a whole number from 0 to 0xFFFFFF (a
// numeric string counts as its number).
int ColourArg(CvVM vm, int n, uint32_t *out) {
  int type = VM()->Type(vm, n);
  double v = -1;
  if ((type == CV_TNUMBER || type == CV_TSTRING) && CheckNumberArg(vm, n, &v) == 0 &&
      v == floor(v) && v >= 0 && v <= (double)0xffffff) {
    *out = (uint32_t)v;
    return 0;
  }
  return ErrorCode(MSG_InvalidColor);
}

int ChildIndex(const ZoadObject *parent, const ZoadObject *child) {
  int i = 0;
  for (const ZoadObject *k = parent ? parent->FirstChild : NULL; k; k = k->Next, i++)
    if (k == child) return i;
  return -1;
}

// The Treeview that holds a tree entry object (its nearest Treeview ancestor).
ZoadObject *TreeOf(ZoadObject *o) {
  for (ZoadObject *p = o ? o->Parent : NULL; p; p = p->Parent)
    if (p->ClassIndex == ClassTreeview) return p;
  return NULL;
}

bool IsTreeEntry(const ZoadObject *o) {
  return o->ClassIndex == ClassNode || o->ClassIndex == ClassLeaf;
}

// The tree entry of a Node or Leaf object, found by the object's id.
ListtreeEntry *EntryOf(ZoadObject *o, ZoadObject **tree) {
  ZoadObject *t = TreeOf(o);
  if (tree) *tree = t;
  if (!t || !t->BackendObject || !o->Id) return NULL;
  return FindTreeEntryById(t, NULL, o->Id, 0);
}

// The backend object that Set and Get address for an object: a Leaf's
// Treeview's, everyone else's own.
void *TargetOf(ZoadObject *o) {
  if (o->ClassIndex == ClassLeaf) {
    ZoadObject *tree = TreeOf(o);
    return tree ? tree->BackendObject : NULL;
  }
  return o->BackendObject;
}

// The record of the backend object that TargetOf gives.
ZoadObject *TargetRecordOf(ZoadObject *o) {
  return o->ClassIndex == ClassLeaf ? TreeOf(o) : o;
}

// The tables searched for an attribute name, in order, and whether each is
// the object's own table (own-class-only rows count only there).
int TablesOf(ZoadObject *o, AttributeRow *tables[3], bool own[3]) {
  int n = 0;
  int cls = o->ClassIndex;
  if (o->AttributeTable) {
    tables[n] = o->AttributeTable;
    own[n++] = true;
  }
  if (cls < 0 || cls >= CLASS_COUNT) return n;
  if (UsesCommonTables(cls)) {
    tables[n] = CommonAttributes;
    own[n++] = false;
  }
  int super = ClassTable[cls].Super;
  if (super > 0 && ClassTable[super].Attributes) {
    tables[n] = ClassTable[super].Attributes;
    own[n++] = false;
  }
  return n;
}

// The hash of a name that the host's case-insensitive compare cannot tell
// apart from another gives both the same value (ASCII letters folded, bytes
// of 0x80 and above left out), so a row whose hash differs from the name's
// cannot match it and needs no compare.
uint32_t NameHash(const char *name) { return (uint32_t)IdHash(name ? name : ""); }

// Each attribute table's name hashes, one a row in the table's order, made
// the first time the table is searched. Tables live as long as the plug-in.
struct RowHashes {
  const AttributeRow *Table;
  uint32_t *Hashes;
};
enum { ROW_HASH_SLOTS = 256 };
RowHashes RowHashCache[ROW_HASH_SLOTS];

// The hashes of table's rows; NULL when they cannot be had (no memory, cache
// full), and the caller compares every row.
const uint32_t *HashesOf(const AttributeRow *table) {
  size_t slot = ((uintptr_t)table >> 4) % ROW_HASH_SLOTS;
  for (size_t probe = 0; probe < ROW_HASH_SLOTS; probe++, slot = (slot + 1) % ROW_HASH_SLOTS) {
    RowHashes &entry = RowHashCache[slot];
    if (entry.Table == table) return entry.Hashes;
    if (entry.Table) continue;
    size_t rows = 0;
    while (table[rows].Tag) rows++;
    uint32_t *hashes = (uint32_t *)malloc((rows + 1) * sizeof(uint32_t));
    if (!hashes) return NULL;
    for (size_t i = 0; i < rows; i++) hashes[i] = NameHash(table[i].Name);
    entry.Table = table;
    entry.Hashes = hashes;
    return hashes;
  }
  return NULL;
}

// The first row of table named name (whose NameHash is hash) that has flag;
// rows only for the table's own class count only when own.
AttributeRow *FindRow(AttributeRow *table, bool own, const char *name, uint32_t hash, uint32_t flag) {
  if (!table) return NULL;
  const uint32_t *hashes = HashesOf(table);
  for (AttributeRow *row = table; row->Tag; row++) {
    if (hashes && hashes[row - table] != hash) continue;
    if (!row->Name || !(row->Flags & flag)) continue;
    if (!own && (row->Flags & FlagO)) continue;
    if (HostStrCaseCmp(row->Name, name) == 0) return row;
  }
  return NULL;
}

// The names Set and Get answer themselves, before any table.
enum PseudoName { PseudoNone, PseudoUserData, PseudoNotifyData, PseudoNoNotify, PseudoClass };

// Which pseudo attribute name (of NameHash hash) is, by the host's compare.
PseudoName PseudoNameOf(const char *name, uint32_t hash) {
  static const char *const names[] = {"userdata", "notifydata", "nonotify", "class"};
  static uint32_t hashes[4];
  static bool ready = false;
  if (!ready) {
    for (int i = 0; i < 4; i++) hashes[i] = NameHash(names[i]);
    ready = true;
  }
  for (int i = 0; i < 4; i++)
    if (hashes[i] == hash && HostStrCaseCmp(name, names[i]) == 0) return (PseudoName)(i + 1);
  return PseudoNone;
}

// What an attribute name comes to for Set or Get on an object: the pseudo
// attribute it names, and the first row of the object's tables that has the
// command's flag. It depends only on the name's bytes, the object's own
// table and class (the tables never change), so scripts that ask for the
// same names again and again find their answers kept here, in slots chosen
// by where the script's string lives; the bytes are compared in full, so a
// string that has been freed and replaced at the same place never takes an
// answer that is not its own. Names too long for a slot are not kept.
enum { NAME_ANSWER_SLOTS = 64, NAME_ANSWER_CHARS = 24 };

struct NameAnswer {
  const char *Key;  // the string the answer was made for; NULL: empty slot
  const AttributeRow *Table;
  int ClassIndex;
  uint32_t Flag;
  char Name[NAME_ANSWER_CHARS];
  PseudoName Pseudo;
  AttributeRow *Row;
};
NameAnswer NameAnswers[NAME_ANSWER_SLOTS];

// Pseudo attribute and row of name for o under flag (FlagS or FlagG).
void ResolveName(ZoadObject *o, const char *name, uint32_t flag, PseudoName *pseudo, AttributeRow **row) {
  uintptr_t mix = ((uintptr_t)name >> 3) ^ ((uintptr_t)o->AttributeTable >> 5) ^ (uintptr_t)o->ClassIndex ^ flag;
  NameAnswer &slot = NameAnswers[(mix ^ (mix >> 7)) % NAME_ANSWER_SLOTS];
  if (slot.Key == name && slot.Table == o->AttributeTable && slot.ClassIndex == o->ClassIndex &&
      slot.Flag == flag && SameBytes(slot.Name, name)) {
    *pseudo = slot.Pseudo;
    *row = slot.Row;
    return;
  }
  uint32_t hash = NameHash(name);
  *pseudo = PseudoNameOf(name, hash);
  *row = NULL;
  AttributeRow *tables[3];
  bool own[3];
  int count = TablesOf(o, tables, own);
  for (int t = 0; t < count && !*row; t++) *row = FindRow(tables[t], own[t], name, hash, flag);
  size_t length = strlen(name);
  if (length >= NAME_ANSWER_CHARS) return;
  slot.Key = name;
  slot.Table = o->AttributeTable;
  slot.ClassIndex = o->ClassIndex;
  slot.Flag = flag;
  memcpy(slot.Name, name, length + 1);
  slot.Pseudo = *pseudo;
  slot.Row = *row;
}

// Tags whose current value Get reads from the creation tag list.
bool IsKeptTag(uint32_t tag) {
  switch (tag) {
    case TAG_Sleep:
    case TAG_ContextMenu:
    case TAG_HelpFile:
    case TAG_DropTarget:
    case TAG_Node_Icon:
    case TAG_Text_Align:
    case TAG_Textview_Align:
    case TAG_Texteditor_Align:
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- Set

// What one Set call gathers: the tag list and the context menu it names.
struct SetList {
  TagPair Pairs[SET_PAIRS_MAX + 1];
  // Per pair: the tag under which the object keeps the value (0: not kept)
  // and whether the data is a new string copy or colour block.
  uintptr_t KeepTag[SET_PAIRS_MAX];
  intptr_t KeepData[SET_PAIRS_MAX];
  bool Owned[SET_PAIRS_MAX];
  int Count;
  bool HasContextMenu;
  void *ContextMenu;  // the new menu's backend object, NULL for none
};

// Stores data as the object's kept value of tag. A string or colour block
// kept before is freed; an earlier pair of this very Set that still points
// at it is passed over (the later value wins anyway).
int KeepValue(ZoadObject *o, uintptr_t tag, intptr_t data, bool owned, SetList *list) {
  TagPair *pair = FindTag(tag, o->CreationTags);
  if (!pair) return FindOrAddObjectTag(tag, o, data) ? 0 : HOSTERR_NOMEM;
  intptr_t old = pair->Data;
  pair->Data = data;
  if (owned && old && old != data) {
    for (int i = 0; i < list->Count; i++)
      if (list->Pairs[i].Tag == tag && list->Pairs[i].Data == old) list->Pairs[i].Tag = TAG_IGNORE;
    HostFree((void *)old);
  }
  return 0;
}

// The ContextMenu value: a menu id, or "(none)".
int ConvertContextMenu(CvVM vm, int n, ZoadObject *o, SetList *list, TagPair *out) {
  const char *id = NULL;
  if (int rc = CheckStringArg(vm, n, &id)) return rc;
  void *menuBackend = NULL;
  if (ZoadObject *menu = FindObjectById(id)) {
    if (menu->ClassIndex != ClassMenu) return FailWithString(MSG_NotAMenu, id);
    if (menu->AttachState == 1) return FailWithString(MSG_MenubarUsed, id);
    // A wx menu lives in one place: a submenu or a menu of a menu bar cannot
    // also pop up on its own.
    if (menu->Parent || !menu->BackendObject) return ErrorCode(MSG_ContextMenu);
    menuBackend = menu->BackendObject;
  } else if (HostStrCaseCmp(id, "(none)") != 0) {
    return FailWithString(MSG_ObjectNotFound, id);
  }
  // The pair that will hold the menu must exist before anything is applied.
  if (!FindOrAddObjectTag(TAG_ContextMenu, o, 0)) return HOSTERR_NOMEM;
  list->HasContextMenu = true;
  list->ContextMenu = menuBackend;
  out->Tag = TAG_ContextMenu;
  out->Data = (intptr_t)menuBackend;
  return 0;
}

// Converts script argument n by row into the list's next pair. A string or
// colour block made here is marked owned and is the list's until the values
// are kept (or freed when the Set fails).
int ConvertByRow(CvVM vm, int n, ZoadObject *o, AttributeRow *row, SetList *list, TagPair *out) {
  int slot = list->Count;
  list->KeepTag[slot] = 0;
  list->KeepData[slot] = 0;
  list->Owned[slot] = false;
  uint32_t tag = row->Tag;
  if (tag == TAG_ContextMenu) return ConvertContextMenu(vm, n, o, list, out);

  intptr_t data = 0;
  bool owned = false;  // data is a new string copy or colour block
  int rc = 0;
  switch (row->Type) {
    case TypeString: {
      char *copy = NULL;
      rc = CopyStringArg(vm, n, row->Flags, &copy);
      if (rc) {
        HostFree(copy);
        return rc;
      }
      data = (intptr_t)copy;
      owned = true;
      break;
    }
    case TypeName:
      rc = LookupNameArg(vm, n, (const ValueTable *)row->Extra, &data);
      break;
    case TypeNumberOrName:
      if (VM()->Type(vm, n) == CV_TSTRING) {
        const char *s = VM()->ToString(vm, n, NULL);
        if (s && StartsLikeNumber(s))
          data = DecimalOf(s);
        else
          rc = LookupNameArg(vm, n, (const ValueTable *)row->Extra, &data);
      } else {
        rc = NumberArg(vm, n, &data);
      }
      break;
    case TypeColour: {
      uint32_t rgb = 0;
      rc = ColourArg(vm, n, &rgb);
      if (rc) return rc;
      uint32_t *block = NewColourBlock(rgb);
      if (!block) return HOSTERR_NOMEM;
      data = (intptr_t)block;
      owned = true;
      break;
    }
    case TypeFlagSet: {
      const char *s = NULL;
      rc = CheckStringArg(vm, n, &s);
      if (!rc) rc = ParseFlagSet((const ValueTable *)row->Extra, s, &data);
      break;
    }
    case TypeObjectId: {
      const char *s = NULL;
      rc = CheckStringArg(vm, n, &s);
      if (rc) return rc;
      if (row->Extra ? LookupValueName((const ValueTable *)row->Extra, s, &data)
                     : HostStrCaseCmp(s, "Off") == 0) {
        if (!row->Extra) data = 0;
        break;
      }
      ZoadObject *tree = o->ClassIndex == ClassTreeview ? o : TreeOf(o);
      ListtreeEntry *entry =
          tree && tree->BackendObject ? FindTreeEntryById(tree, NULL, s, 0) : NULL;
      if (!entry) return FailWithString(MSG_ObjectNotFound, s);
      data = (intptr_t)entry;
      break;
    }
    case TypeInvertedBoolean:
      rc = NumberArg(vm, n, &data);
      data = data == 0;
      break;
    case TypeBoolean:
      // Any number but 0 is true, and a boolean reads back as 1 or 0: the
      // widgets and the kept values get 1 for it.
      rc = NumberArg(vm, n, &data);
      data = data != 0;
      break;
    default:
      rc = NumberArg(vm, n, &data);
      break;
  }
  if (rc) return rc;

  // Per-tag work after the conversion.
  uintptr_t outTag = tag;
  bool keep = owned || o->ClassIndex == ClassListviewColumn || IsKeptTag(tag);
  if (tag == TAG_Group_Icon && IsGroupClass(o->ClassIndex)) {
    intptr_t number = data;
    data = 0;
    if (number != -1) {
      int type = GetTagValue(TAG_Group_IconType, o->CreationTags, UseIconsDefault) == 1;
      int scale = (int)GetTagValue(TAG_Group_IconScale, o->CreationTags, ScaleGui);
      ImageCacheEntry *entry = NULL;
      if (int err = ObtainImage((int)number, type, scale, 0, &entry)) return err;
      data = entry ? (intptr_t)entry->Bitmap : 0;
    }
    o->IconNumber = (int)number;
  } else if ((tag == TAG_Name || tag == TAG_Node_Icon) && IsTreeEntry(o)) {
    ZoadObject *tree = NULL;
    ListtreeEntry *entry = EntryOf(o, &tree);
    if (!entry) {
      if (owned) HostFree((void *)data);
      return FailWithString(MSG_ObjectNotFound, o->Id ? o->Id : "");
    }
    if (tag == TAG_Name) {
      // The tree takes the new name as it is; without memory for its copy
      // the name stays and the Set fails.
      intptr_t message[METHOD_WORDS_MAX + 1] = {(intptr_t)MID_TreeUpdate, (intptr_t)entry, data,
                                                0};
      int error = 0;
      DoWidgetMethod(tree, tree->BackendObject, message, &error);
      HostFree((void *)data);
      out->Tag = TAG_IGNORE;
      out->Data = 0;
      return error;
    }
    void *bitmap = NULL;
    if (data != -1) {
      ZoadObject *first = GetColumnChild(tree, 0);
      TagPair *ct = first ? first->CreationTags : NULL;
      int type = GetTagValue(TAG_TreeColumn_IconType, ct, UseIconsDefault) == 1;
      int scale = (int)GetTagValue(TAG_TreeColumn_IconScale, ct, ScaleGui);
      ImageCacheEntry *image = NULL;
      if (int err = ObtainImage((int)data, type, scale, 0, &image)) return err;
      bitmap = image ? image->Bitmap : NULL;
    }
    DoMethodWords(tree, 3, (intptr_t)MID_TreeSetIcon, (intptr_t)entry,
                  (intptr_t)bitmap);
    if (entry->User) entry->User->NodeIcon = data;
    outTag = TAG_IGNORE;
  } else if (tag == TAG_Sleep) {
    if (data == GetTagValue(TAG_Sleep, o->CreationTags, 0)) {
      out->Tag = TAG_IGNORE;
      out->Data = data;
      return 0;
    }
  } else if (tag == TAG_ActiveObject || tag == TAG_DefaultObject) {
    char *id = (char *)data;
    ZoadObject *target = FindObjectById(id);
    if (!target) {
      rc = FailWithString(MSG_ObjectNotFound, id);
      HostFree(id);
      return rc;
    }
    HostFree(id);
    // Only a window or a widget of one can take the focus or be a window's
    // default: other objects (menus, items, accelerators) are no windows.
    if (!IsWindowOrWidgetClass(target->ClassIndex)) return HOSTERR_WRONG_USAGE;
    data = (intptr_t)target->BackendObject;
    owned = false;
    keep = false;
  } else if (tag == TAG_Brush && o->ClassIndex == ClassImage) {
    int icon = GetTagValue(TAG_BrushType, o->CreationTags, UseIconsDefault) == 1;
    if (int err = CheckImageExists((int)data, icon)) return err;
  }

  if (keep) {
    list->KeepTag[slot] = tag;
    list->KeepData[slot] = data;
  }
  list->Owned[slot] = owned;
  out->Tag = outTag;
  out->Data = data;
  return 0;
}

// Frees the strings and colour blocks of the pairs from first on that no
// creation list has taken.
void FreeOwnedValues(SetList *list, int first) {
  for (int i = first; i < list->Count; i++)
    if (list->Owned[i]) HostFree((void *)list->KeepData[i]);
}

// Once every pair converted, the kept values go into the creation list.
int KeepValues(ZoadObject *o, SetList *list) {
  for (int i = 0; i < list->Count; i++) {
    if (!list->KeepTag[i]) continue;
    if (int err = KeepValue(o, list->KeepTag[i], list->KeepData[i], list->Owned[i], list)) {
      FreeOwnedValues(list, i);
      return err;
    }
  }
  return 0;
}

// 1 with *out filled when a table has a Set row of that name, else 0;
// *error non-zero when the row was found but the value refused.
int ConvertSetValue(CvVM vm, int n, const char *name, ZoadObject *o, SetList *list, TagPair *out,
                    int *error) {
  *error = 0;
  PseudoName pseudo = PseudoNone;
  AttributeRow *row = NULL;
  ResolveName(o, name, FlagS, &pseudo, &row);
  if (pseudo == PseudoUserData) {
    if (o->UserDataRef != -1) FreeRegistryRef(vm, o->UserDataRef);
    o->UserDataRef = -1;
    VM()->PushValue(vm, n);
    o->UserDataRef = VM()->RefCreate(vm);
    *out = TagPair{TAG_IGNORE, 0};
    return 1;
  }
  if (pseudo == PseudoNotifyData) {
    const char *s = NULL;
    if ((*error = CheckStringArg(vm, n, &s))) return 1;
    char *copy = HostStrDup(s, "sc");
    if (!copy) {
      *error = HOSTERR_NOMEM;
      return 1;
    }
    HostFree(o->NotifyData);
    o->NotifyData = copy;
    *out = TagPair{TAG_IGNORE, 0};
    return 1;
  }
  if (pseudo == PseudoNoNotify) {
    intptr_t v = 0;
    if ((*error = NumberArg(vm, n, &v))) return 1;
    *out = TagPair{TAG_NoNotify, (intptr_t)(uint32_t)v};
    return 1;
  }
  if (!row) return 0;
  // Nothing is converted, kept or sent for a widget that is gone.
  *error = WidgetOf(o) ? ConvertByRow(vm, n, o, row, list, out) : HOSTERR_WRONG_USAGE;
  return 1;
}

// The context menu of a Set list goes into effect: the old menu is used once
// less, the new one once more, and the object's __ContextMenu notification
// is switched to match.
int ApplyContextMenu(ZoadObject *o, void *menuBackend) {
  TagPair *pair = FindTag(TAG_ContextMenu, o->CreationTags);
  if (!pair) return HOSTERR_NOMEM;
  if (pair->Data)
    if (ZoadObject *old = FindObjectByWidget((void *)pair->Data))
      if (old->ClassIndex == ClassMenu && old->UseCount > 0) old->UseCount--;
  pair->Data = (intptr_t)menuBackend;
  o->ContextMenuResolved = 1;
  NotifyRecord *record = FindNotification(o, TAG_InternalContextMenu);
  if (!menuBackend) {
    if (record) record->Disabled = 1;
    return 0;
  }
  void *app = ApplicationObject ? ApplicationObject->BackendObject : NULL;
  ZoadObject *menu = FindObjectByWidget(menuBackend);
  if (menu) {
    menu->UseCount++;
    if (menu->AttachState == 0) {
      if (!menu->NotificationsInstalled) {
        InstallNotifications(app, menu, 1, 0);
        menu->NotificationsInstalled = 1;
      }
      menu->AttachState = 2;
    }
  }
  if (!record) {
    if (int rc = AddNotification(o, TAG_InternalContextMenu)) return rc;
    record = FindNotification(o, TAG_InternalContextMenu);
    if (!record) return 0;
    SendNotifyMethod(app, o, record, 0);
  }
  record->Disabled = 0;
  return 0;
}

int ApplySetList(ZoadObject *o, SetList *list) {
  TagPair *pairs = list->Pairs;
  bool anything = false;
  for (int i = 0; i < list->Count; i++)
    if (pairs[i].Tag > TAG_SKIP && pairs[i].Tag != TAG_NoNotify) anything = true;
  if (o->ClassIndex == ClassToolbarButton) {
    ZoadObject *bar = o->Parent;
    if (!bar || !bar->BackendObject) return anything ? HOSTERR_WRONG_USAGE : 0;
    intptr_t index = ChildIndex(bar, o);
    // Any NoNotify pair makes every change of the list a quiet one.
    int notify = FindTag(TAG_NoNotify, pairs) ? 0 : 1;
    TagPair *cursor = pairs;
    while (TagPair *p = NextTag(&cursor)) {
      uintptr_t state;
      if (p->Tag == TAG_ToolbarButton_Disabled) state = TAG_ToolbarButtonDisabledState;
      else if (p->Tag == TAG_ToolbarButton_Selected) state = TAG_ToolbarButtonSelectedState;
      else continue;
      SetToolbarButtonState(bar->BackendObject, index, state, p->Data, notify);
    }
    return 0;
  }
  void *target = TargetOf(o);
  if (!target && o->ClassIndex != ClassListviewColumn) {
    // No widget realises the object in this build: nothing can take the list.
    return anything ? HOSTERR_WRONG_USAGE : 0;
  }
  if (target)
    for (int i = 0; i < list->Count; i++)
      if (pairs[i].Tag == TAG_First) {
        DoMethodWords(TargetRecordOf(o), 2, (intptr_t)MID_ListJump, (intptr_t)(int32_t)ListJumpBottom);
        DoMethodWords(TargetRecordOf(o), 2, (intptr_t)MID_ListJump, pairs[i].Data);
        pairs[i].Tag = TAG_IGNORE;
      }
  if (!CoreListCalls.SetColumnAttrs(o, pairs) && target) SetWidgetAttrs(TargetRecordOf(o), target, pairs);
  if (list->HasContextMenu) return ApplyContextMenu(o, list->ContextMenu);
  return 0;
}

// ---------------------------------------------------------------- Get

const char *ValueName(const ValueTable *table, intptr_t value) {
  for (const ValueTable *v = table; v && v->Name; v++)
    if (v->Value == value) return v->Name;
  return NULL;
}

void PushFlagNames(CvVM vm, const ValueTable *table, intptr_t value) {
  char buffer[FLAG_NAMES_BUFFER];
  size_t used = 0;
  buffer[0] = 0;
  for (const ValueTable *v = table; v && v->Name; v++) {
    if (!(v->Value & value)) continue;
    size_t len = strlen(v->Name);
    // Names that no longer fit are left out whole.
    if (used + (used ? 1 : 0) + len + 1 > sizeof buffer) break;
    if (used) buffer[used++] = ';';
    memcpy(buffer + used, v->Name, len + 1);
    used += len;
  }
  if (!used) {
    const char *zero = ValueName(table, 0);
    VM()->PushString(vm, zero ? zero : "");
    return;
  }
  VM()->PushString(vm, buffer);
}

void PushNumber(CvVM vm, intptr_t value) { VM()->PushNumber(vm, (double)(int32_t)value); }

void PushByType(CvVM vm, AttributeRow *row, intptr_t value) {
  const ValueTable *table = (const ValueTable *)row->Extra;
  switch (row->Type) {
    case TypeString:
      VM()->PushString(vm, value ? (const char *)value : "");
      return;
    case TypeName: {
      const char *name = ValueName(table, value);
      VM()->PushString(vm, name ? name : "???");
      return;
    }
    case TypeNumberOrName: {
      const char *name = (row->Flags & FlagNum) ? NULL : ValueName(table, value);
      if (name) VM()->PushString(vm, name);
      else PushNumber(vm, value);
      return;
    }
    case TypeColour: {
      const uint32_t *rgb = (const uint32_t *)value;
      uint32_t v = rgb ? ((rgb[0] >> 24) << 16) | ((rgb[1] >> 24) << 8) | (rgb[2] >> 24) : 0;
      VM()->PushNumber(vm, (double)v);
      return;
    }
    case TypeInvertedBoolean:
      VM()->PushNumber(vm, value == 0 ? 1 : 0);
      return;
    case TypeFlagSet:
      PushFlagNames(vm, table, value);
      return;
    case TypeObjectId: {
      const char *name = table ? ValueName(table, value) : (value == 0 ? "Off" : NULL);
      if (name) {
        VM()->PushString(vm, name);
        return;
      }
      const ListtreeEntry *e = (const ListtreeEntry *)value;
      const char *id = e ? (e->User ? e->User->Id : e->Id) : NULL;
      VM()->PushString(vm, id ? id : "");
      return;
    }
    case TypePointer:
      VM()->PushPointer(vm, (void *)value);
      return;
    default:
      PushNumber(vm, value);
      return;
  }
}

// Texts the backend hands over as fresh host allocations.
bool IsAllocatedText(uint32_t tag) { return tag == TAG_Textview_Text || tag == TAG_Texteditor_Text; }

// The value of row for object o, read from the place that holds it. *pushed
// is set when the value was pushed here already.
int ReadValue(CvVM vm, ZoadObject *o, AttributeRow *row, intptr_t *value, bool *pushed) {
  uint32_t tag = row->Tag;
  TagPair *tags = o->CreationTags;
  *value = 0;
  *pushed = false;
  if (o->ClassIndex == ClassToolbarButton) {
    ZoadObject *bar = o->Parent;
    intptr_t state = tag == TAG_ToolbarButton_Disabled   ? (intptr_t)TAG_ToolbarButtonDisabledState
                     : tag == TAG_ToolbarButton_Selected ? (intptr_t)TAG_ToolbarButtonSelectedState
                                                         : 0;
    if (state && bar && bar->BackendObject)
      GetToolbarButtonState(bar->BackendObject, ChildIndex(bar, o), (uintptr_t)state, value);
    return 0;
  }
  if (o->ClassIndex == ClassListviewColumn && tag != TAG_ListviewColumn_Width &&
      tag != TAG_SortOrder) {
    *value = GetTagValue(tag, tags, 0);
    return 0;
  }
  switch (tag) {
    case TAG_Menuitem_Type:
    case TAG_HTMLview_File:
    case TAG_DropTarget:
    case TAG_Sleep:
    case TAG_HelpFile:
    case TAG_Textview_Align:
    case TAG_Text_Align:
    case TAG_Texteditor_Align:
      *value = GetTagValue(tag, tags, 0);
      return 0;
    case TAG_ContextMenu: {
      void *menu = (void *)GetTagValue(TAG_ContextMenu, tags, 0);
      ZoadObject *m = menu && o->BackendObject ? FindObjectByWidget(menu) : NULL;
      VM()->PushString(vm, m && m->Id ? m->Id : "(none)");
      *pushed = true;
      return 0;
    }
    case TAG_Listview_Columns:
      if (o->ClassIndex == ClassListview) {
        *value = CountColumns(o);
        return 0;
      }
      break;
    default:
      break;
  }
  if (IsTreeEntry(o) && (tag == TAG_Node_Icon || tag == TAG_Name || tag == TAG_UID)) {
    if (tag == TAG_Node_Icon) {
      *value = GetTagValue(tag, tags, -1);
      return 0;
    }
    ListtreeEntry *entry = EntryOf(o, NULL);
    if (!entry) return FailWithString(MSG_ObjectNotFound, o->Id ? o->Id : "");
    *value = tag == TAG_Name ? (intptr_t)entry->Name : (intptr_t)entry;
    return 0;
  }
  if (tag == TAG_Group_Icon && IsGroupClass(o->ClassIndex)) {
    *value = o->IconNumber;
    return 0;
  }
  if (CoreListCalls.GetColumnAttr(o, tag, value)) return 0;
  void *target = TargetOf(o);
  if (!target) return HOSTERR_WRONG_USAGE;
  // A widget that runs a loop of its own to answer (a web view's source)
  // holds its object until it has.
  GetWidgetAttr(TargetRecordOf(o), tag, target, value);
  if (tag == TAG_ActiveObject || tag == TAG_DefaultObject) {
    ZoadObject *holder = *value ? FindObjectByWidget((void *)*value) : NULL;
    VM()->PushString(vm, holder && holder->Id ? holder->Id : "");
    *pushed = true;
  }
  return 0;
}

// 1 when o's tables have a Get row (row not NULL; then the value is pushed
// unless *error is set), else 0.
int PushAttributeValue(CvVM vm, AttributeRow *row, ZoadObject *o, int *error) {
  *error = 0;
  if (!row) return 0;
  // A widget that is gone has no value to give, not even a kept one.
  if (!WidgetOf(o)) {
    *error = HOSTERR_WRONG_USAGE;
    return 1;
  }
  intptr_t value = 0;
  bool pushed = false;
  if ((*error = ReadValue(vm, o, row, &value, &pushed))) return 1;
  if (!pushed) PushByType(vm, row, value);
  if (IsAllocatedText(row->Tag) && value) HostFree((void *)value);
  return 1;
}

// 1 when every attribute of a Set of that many pairs leaves a list's rows,
// their order and its columns as they are: the script's own data on the
// object, the row selected (Active) and the row shown first (First).
bool KeepsRows(CvVM vm, int pairs) {
  static const char *const Names[] = {"userdata", "notifydata", "nonotify", "Active", "First"};
  for (int i = 0; i < pairs; i++) {
    if (VM()->Type(vm, 2 + 2 * i) != CV_TSTRING) return false;
    const char *name = VM()->ToString(vm, 2 + 2 * i, NULL);
    bool keeps = false;
    for (const char *n : Names) keeps = keeps || (name && HostStrCaseCmp(name, n) == 0);
    if (!keeps) return false;
  }
  return true;
}

}  // namespace

int CmdSet(CvVM vm) {
  if (!RequireFlag) return ErrorCode(MSG_NeedRequire);
  const char *id = NULL;
  if (int rc = CheckStringArg(vm, 1, &id)) return rc;
  int top = VM()->GetTop(vm);
  ZoadObject *o = FindObjectById(id);
  if (!o) return FailWithString(MSG_ObjectNotFound, id);
  int pairs = top > 1 ? top / 2 : 0;  // a name without a value is read as nil
  if (pairs > SET_PAIRS_MAX) return HOSTERR_TOO_MANY_ARGS;
  // A list that waits for the script's answer in the middle of sorting or
  // editing keeps its rows, their order and its columns until it has it.
  // (The names are looked at only then: a Set compares no name twice.)
  if (int rc = MayAct(ActChangeList, o))
    if (!KeepsRows(vm, pairs)) return rc;

  SetList list;
  list.Count = 0;
  list.HasContextMenu = false;
  list.ContextMenu = NULL;
  for (int i = 0; i < pairs; i++) {
    int nameArg = 2 + 2 * i;
    const char *name = NULL;
    if (int rc = CheckStringArg(vm, nameArg, &name)) return rc;
    TagPair pair{TAG_IGNORE, 0};
    int error = 0;
    list.KeepTag[list.Count] = 0;
    list.KeepData[list.Count] = 0;
    list.Owned[list.Count] = false;
    int found = ConvertSetValue(vm, nameArg + 1, name, o, &list, &pair, &error);
    if (!found || error) {
      // None of the pairs is applied, and none of their values is kept.
      FreeOwnedValues(&list, 0);
      return found ? error : FailWithString(MSG_AttributeNotRecognized, name);
    }
    list.Pairs[list.Count++] = pair;
  }
  list.Pairs[list.Count] = TagPair{TAG_DONE, 0};
  if (int rc = KeepValues(o, &list)) return rc;
  return ApplySetList(o, &list);
}

int CmdGet(CvVM vm) {
  if (!RequireFlag) return ErrorCode(MSG_NeedRequire);
  const char *id = NULL, *name = NULL;
  if (int rc = CheckStringArg(vm, 1, &id)) return rc;
  if (int rc = CheckStringArg(vm, 2, &name)) return rc;
  ZoadObject *o = FindObjectById(id);
  if (!o) return FailWithString(MSG_ObjectNotFound, id);
  PseudoName pseudo = PseudoNone;
  AttributeRow *row = NULL;
  ResolveName(o, name, FlagG, &pseudo, &row);
  if (pseudo == PseudoUserData) {
    if (o->UserDataRef != -1) VM()->RefPush(vm, o->UserDataRef);
    else if (o->UserDataString) VM()->PushString(vm, o->UserDataString);
    else return 0;
    return 1;
  }
  if (pseudo == PseudoNotifyData) {
    VM()->PushString(vm, o->NotifyData ? o->NotifyData : "");
    return 1;
  }
  if (pseudo == PseudoClass) {
    VM()->PushString(vm, ScriptClassName(o->ClassIndex));
    return 1;
  }
  int error = 0;
  if (!PushAttributeValue(vm, row, o, &error)) return FailWithString(MSG_AttributeNotRecognized, name);
  return error ? error : 1;
}
