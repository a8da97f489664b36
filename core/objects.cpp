// Object records and the object tree: creation, lookup, column helpers and
// the free chain.
#include "velkara/object.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "velkara/backend.h"
#include "velkara/events.h"
#include "velkara/purefuncs.h"

ZoadObject *ApplicationObject;
ZoadObject *WindowList;
DetachedNode *DetachedList;

namespace {

// Set while records are being freed: backend objects destroyed then belong
// to those records, some already freed, so ForgetDestroyedWidget must not
// walk the lists.
int RecordsBeingFreed = 0;
// Records made and not yet freed.
int LiveRecords = 0;
struct FreeingRecords {
  FreeingRecords() { RecordsBeingFreed++; }
  ~FreeingRecords() { RecordsBeingFreed--; }
};

const uintptr_t TagContextMenu = 0x8042b704;
const uintptr_t TagAppContextMenu = 0x80000267;
const uintptr_t TagBackground = 0x8042545b;
const uintptr_t TagColor = 0x800000af;
const uintptr_t TagColumnIcon = 0x8000006b;

bool IsColumn(const ZoadObject *o) {
  return o->ClassIndex == ClassTreeColumn || o->ClassIndex == ClassListviewColumn;
}

bool Descends(const ZoadObject *o) {
  return o->FirstChild && CanHaveChildren(o->FirstChild, o->ClassIndex);
}

}  // namespace

// ---------------------------------------------------------------- creation

int CreateObjectRecord(int cls, ZoadObject **listHead, int position, ZoadObject **out,
                       int textFlag, const char *id) {
  if (out) *out = NULL;
  ZoadObject *obj = (ZoadObject *)HostAllocClear(sizeof(ZoadObject), "zo");
  if (!obj) return 1000;
  if (textFlag) {
    obj->Text = (char *)HostAllocClear(OBJECT_TEXT_INITIAL, "zotext");
    if (!obj->Text) {
      HostFree(obj);
      return 1000;
    }
    obj->TextCapacity = OBJECT_TEXT_INITIAL;
  }
  if (id) {
    obj->Id = HostStrDup(id, "zoid");
    if (!obj->Id) {
      HostFree(obj->Text);
      HostFree(obj);
      return 1000;
    }
  }
  obj->ClassIndex = cls;
  // Shown until something hides it: a group's layout sets its members' own
  // from their Hide, and Set of Hide keeps it; pages, a window's root group,
  // tool and status bars are shown as made.
  obj->Visible = 1;
  obj->UserDataRef = -1;
  obj->CatalogId = -1;
  obj->IconNumber = -1;
  if (cls >= 0 && cls < CLASS_COUNT) {
    obj->AttributeTable = ClassTable[cls].Attributes;
    obj->MethodTable = ClassTable[cls].Methods;
  }

  if (listHead) {
    ZoadObject **link = listHead;
    if (position < 0) {
      while (*link) link = &(*link)->Next;
    } else {
      // After the n-th element; past the end appends.
      for (int i = 0; i < position && *link; i++) link = &(*link)->Next;
    }
    obj->Next = *link;
    *link = obj;
  }
  LiveRecords++;
  ObjectTreeChanged();
  if (out) *out = obj;
  return 0;
}

// ---------------------------------------------------------------- lookup

size_t IdHash(const char *id) {
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char *p = (const unsigned char *)id; *p; p++) {
    unsigned char c = *p;
    if (c >= 0x80) continue;
    if (c >= 'A' && c <= 'Z') c = (unsigned char)(c - 'A' + 'a');
    h = (h ^ c) * 1099511628211ull;
  }
  // Mixes the high bits into the low ones, which pick the slot.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return (size_t)h;
}

namespace {

// Depth first over one object and (when the walks may descend into it) its
// subtree; siblings are walked in a loop, only the depth recurses.
template <typename Match>
ZoadObject *SearchObject(ZoadObject *obj, const Match &match);

template <typename Match>
ZoadObject *SearchSiblings(ZoadObject *first, const Match &match) {
  for (ZoadObject *o = first; o; o = o->Next)
    if (ZoadObject *hit = SearchObject(o, match)) return hit;
  return NULL;
}

template <typename Match>
ZoadObject *SearchObject(ZoadObject *obj, const Match &match) {
  if (match(obj)) return obj;
  return Descends(obj) ? SearchSiblings(obj->FirstChild, match) : NULL;
}

}  // namespace

namespace {

// The records FindObjectById looks at, in its order, until match takes one.
template <typename Match>
ZoadObject *SearchById(const Match &match) {
  if (ApplicationObject && match(ApplicationObject)) return ApplicationObject;
  for (DetachedNode *n = DetachedList; n; n = n->Next)
    if (n->Object)
      if (ZoadObject *hit = SearchObject(n->Object, match)) return hit;
  return SearchSiblings(WindowList, match);
}

}  // namespace

namespace {

// The first byte of s below 0x80, an ASCII letter folded to lower case; 0
// for none. Ids that the host's compare cannot tell apart have the same
// bytes below 0x80 up to ASCII case (see IdHash), so ids whose first such
// bytes differ need no compare.
unsigned char FirstFolded(const char *s) {
  const unsigned char *p = (const unsigned char *)s;
  while (*p >= 0x80) p++;
  unsigned char c = *p;
  return c >= 'A' && c <= 'Z' ? (unsigned char)(c - 'A' + 'a') : c;
}

}  // namespace

ZoadObject *LinearFindById(const char *id) {
  unsigned char first = FirstFolded(id);
  return SearchById([id, first](ZoadObject *o) {
    ObjectLookupVisits++;
    return o->Id && FirstFolded(o->Id) == first && HostStrCaseCmp(o->Id, id) == 0;
  });
}

void ForEachIdentifiedObject(void (*visit)(ZoadObject *obj, void *context), void *context) {
  SearchById([visit, context](ZoadObject *o) {
    if (o->Id) visit(o, context);
    return false;
  });
}

namespace {

// The records FindObjectByWidget looks at, in its order, until match takes
// one: the windows' trees, then the detached objects'.
template <typename Match>
ZoadObject *SearchByWidget(const Match &match) {
  if (ZoadObject *hit = SearchSiblings(WindowList, match)) return hit;
  for (DetachedNode *n = DetachedList; n; n = n->Next)
    if (n->Object)
      if (ZoadObject *hit = SearchObject(n->Object, match)) return hit;
  return NULL;
}

// Toolbar buttons are addressed by number and own no backend object.
bool HasWidget(const ZoadObject *o) { return o->ClassIndex != ClassToolbarButton; }

}  // namespace

ZoadObject *LinearFindByWidget(void *widget) {
  return SearchByWidget([widget](ZoadObject *o) {
    ObjectLookupVisits++;
    return HasWidget(o) && (o->BackendObject == widget || o->InnerSizer == widget);
  });
}

// ---------------------------------------------------------------- indexes

// Lookups by id and by widget run on every command and every notification.
// In an application of more than a few records they go through two hash
// tables instead of walking the tree: each maps a key to the record the
// walk would return first, and is built by one walk in the walk's own
// order, so it answers exactly what the walk answers. Every change to what
// the walks see (a record made or freed, linked or unlinked, an id, a
// backend object or an inner sizer set) calls ObjectTreeChanged, and the
// next lookup builds the table again. While records are being freed, and
// when the tables cannot be had (no memory), lookups walk as before.
unsigned long ObjectLookupVisits;

namespace {

unsigned long TreeGeneration = 1;

// Below this many records a walk is as cheap as a table.
enum { INDEX_MIN_RECORDS = 48 };

struct LookupIndex {
  const void **Keys;      // an id string or a widget; NULL: empty slot
  ZoadObject **Records;
  size_t Capacity;        // a power of two; 0 without a table
  unsigned long Generation;  // the tree generation the table was built for
};

LookupIndex IdIndex, WidgetIndex;

size_t PointerHash(const void *p) {
  uint64_t h = (uint64_t)(uintptr_t)p;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return (size_t)h;
}

void DropIndex(LookupIndex *index) {
  HostFree(index->Keys);
  HostFree(index->Records);
  index->Keys = NULL;
  index->Records = NULL;
  index->Capacity = 0;
  index->Generation = 0;
}

// Room for wanted keys at half load, emptied; 0 without memory.
int PrepareIndex(LookupIndex *index, size_t wanted) {
  size_t capacity = 64;
  while (capacity < 2 * wanted) capacity *= 2;
  if (index->Capacity != capacity) {
    DropIndex(index);
    index->Keys = (const void **)HostAllocClear(capacity * sizeof(void *), "objindex");
    index->Records = (ZoadObject **)HostAllocClear(capacity * sizeof(ZoadObject *), "objindex");
    if (!index->Keys || !index->Records) {
      DropIndex(index);
      return 0;
    }
    index->Capacity = capacity;
  } else {
    memset(index->Keys, 0, capacity * sizeof(void *));
  }
  return 1;
}

// Adds key for rec unless the table holds it already (the first record the
// walk meets keeps it).
void PutId(ZoadObject *rec) {
  size_t mask = IdIndex.Capacity - 1;
  for (size_t i = IdHash(rec->Id) & mask;; i = (i + 1) & mask) {
    if (!IdIndex.Keys[i]) {
      IdIndex.Keys[i] = rec->Id;
      IdIndex.Records[i] = rec;
      return;
    }
    if (HostStrCaseCmp((const char *)IdIndex.Keys[i], rec->Id) == 0) return;
  }
}

void PutWidget(const void *widget, ZoadObject *rec) {
  size_t mask = WidgetIndex.Capacity - 1;
  for (size_t i = PointerHash(widget) & mask;; i = (i + 1) & mask) {
    if (!WidgetIndex.Keys[i]) {
      WidgetIndex.Keys[i] = widget;
      WidgetIndex.Records[i] = rec;
      return;
    }
    if (WidgetIndex.Keys[i] == widget) return;
  }
}

bool IndexUsable() { return !RecordsBeingFreed && LiveRecords >= INDEX_MIN_RECORDS; }

// 1 when the id table is current (built now if it was not).
int IdIndexReady() {
  if (IdIndex.Capacity && IdIndex.Generation == TreeGeneration) return 1;
  size_t n = 0;
  SearchById([&n](ZoadObject *o) {
    if (o->Id) n++;
    return false;
  });
  if (!PrepareIndex(&IdIndex, n)) return 0;
  SearchById([](ZoadObject *o) {
    if (o->Id) PutId(o);
    return false;
  });
  IdIndex.Generation = TreeGeneration;
  return 1;
}

int WidgetIndexReady() {
  if (WidgetIndex.Capacity && WidgetIndex.Generation == TreeGeneration) return 1;
  size_t n = 0;
  SearchByWidget([&n](ZoadObject *o) {
    if (HasWidget(o)) n += (o->BackendObject != NULL) + (o->InnerSizer != NULL);
    return false;
  });
  if (!PrepareIndex(&WidgetIndex, n)) return 0;
  SearchByWidget([](ZoadObject *o) {
    if (!HasWidget(o)) return false;
    if (o->BackendObject) PutWidget(o->BackendObject, o);
    if (o->InnerSizer) PutWidget(o->InnerSizer, o);
    return false;
  });
  WidgetIndex.Generation = TreeGeneration;
  return 1;
}

ZoadObject *IndexedById(const char *id) {
  size_t mask = IdIndex.Capacity - 1;
  for (size_t i = IdHash(id) & mask;; i = (i + 1) & mask) {
    const char *key = (const char *)IdIndex.Keys[i];
    if (!key) return NULL;
    ObjectLookupVisits++;
    if (HostStrCaseCmp(key, id) == 0) return IdIndex.Records[i];
  }
}

ZoadObject *IndexedByWidget(void *widget) {
  size_t mask = WidgetIndex.Capacity - 1;
  for (size_t i = PointerHash(widget) & mask;; i = (i + 1) & mask) {
    const void *key = WidgetIndex.Keys[i];
    if (!key) return NULL;
    ObjectLookupVisits++;
    if (key == widget) return WidgetIndex.Records[i];
  }
}

#ifdef VELKARA_CHECK_LOOKUPS
// Checked builds compare every indexed answer with the walk's.
ZoadObject *Checked(ZoadObject *indexed, ZoadObject *walked, const char *what) {
  if (indexed != walked) {
    fprintf(stderr, "Velkara: the %s index answered %p, the walk %p\n", what, (void *)indexed,
            (void *)walked);
    abort();
  }
  return indexed;
}
#endif

}  // namespace

void ObjectTreeChanged(void) { TreeGeneration++; }

void FreeLookupIndexes(void) {
  DropIndex(&IdIndex);
  DropIndex(&WidgetIndex);
}

namespace {

// The last answers of the id table, in slots chosen by where the asking
// string lives: scripts name the same few objects with the same strings
// call after call. An answer holds for the tree generation it was found in
// and for the very bytes it was found for (they are compared in full: the
// string at that place may be another by now); ids too long for a slot are
// not kept.
enum { ID_ANSWER_SLOTS = 16, ID_ANSWER_CHARS = 32 };

struct IdAnswer {
  const char *Key;  // NULL: empty slot
  unsigned long Generation;
  ZoadObject *Record;
  char Id[ID_ANSWER_CHARS];
};
IdAnswer IdAnswers[ID_ANSWER_SLOTS];

IdAnswer *IdAnswerSlot(const char *id) {
  uintptr_t mix = (uintptr_t)id >> 3;
  return &IdAnswers[(mix ^ (mix >> 5)) % ID_ANSWER_SLOTS];
}

ZoadObject *KeptIdAnswer(const char *id, bool *kept) {
  IdAnswer *slot = IdAnswerSlot(id);
  *kept = slot->Key == id && slot->Generation == TreeGeneration && SameBytes(slot->Id, id);
  return *kept ? slot->Record : NULL;
}

void KeepIdAnswer(const char *id, ZoadObject *record) {
  size_t length = strlen(id);
  if (length >= ID_ANSWER_CHARS) return;
  IdAnswer *slot = IdAnswerSlot(id);
  slot->Key = id;
  slot->Generation = TreeGeneration;
  slot->Record = record;
  memcpy(slot->Id, id, length + 1);
}

// The last answers of the widget lookup, kept like the id answers: every
// Get and notification asks for the record of a widget, often the same one.
enum { WIDGET_ANSWER_SLOTS = 16 };

struct WidgetAnswer {
  const void *Widget;  // NULL: empty slot
  unsigned long Generation;
  ZoadObject *Record;
};
WidgetAnswer WidgetAnswers[WIDGET_ANSWER_SLOTS];

WidgetAnswer *WidgetAnswerSlot(const void *widget) {
  uintptr_t mix = (uintptr_t)widget >> 4;
  return &WidgetAnswers[(mix ^ (mix >> 6)) % WIDGET_ANSWER_SLOTS];
}

}  // namespace

// A kept answer holds while the tree is as it was when it was found, in an
// application of any size (scripts name objects by id on every command);
// while records are being freed nothing is kept.
ZoadObject *FindObjectById(const char *id) {
  if (!id) return NULL;
  if (RecordsBeingFreed) return LinearFindById(id);
  bool kept = false;
  ZoadObject *found = KeptIdAnswer(id, &kept);
  if (!kept) {
    found = IndexUsable() && IdIndexReady() ? IndexedById(id) : LinearFindById(id);
    KeepIdAnswer(id, found);
  }
#ifdef VELKARA_CHECK_LOOKUPS
  unsigned long visits = ObjectLookupVisits;
  ZoadObject *walked = LinearFindById(id);
  ObjectLookupVisits = visits;
  return Checked(found, walked, "id");
#else
  return found;
#endif
}

ZoadObject *FindObjectByWidget(void *widget) {
  if (!widget) return NULL;
  if (RecordsBeingFreed) return LinearFindByWidget(widget);
  WidgetAnswer *slot = WidgetAnswerSlot(widget);
  ZoadObject *found;
  if (slot->Widget == widget && slot->Generation == TreeGeneration) {
    found = slot->Record;
  } else {
    found = IndexUsable() && WidgetIndexReady() ? IndexedByWidget(widget) : LinearFindByWidget(widget);
    *slot = WidgetAnswer{widget, TreeGeneration, found};
  }
#ifdef VELKARA_CHECK_LOOKUPS
  unsigned long visits = ObjectLookupVisits;
  ZoadObject *walked = LinearFindByWidget(widget);
  ObjectLookupVisits = visits;
  return Checked(found, walked, "widget");
#else
  return found;
#endif
}

namespace {

// The backend objects of the records below a destroyed menu bar: its menus
// and their items went with it.
void ForgetMenusIn(ZoadObject *first) {
  for (ZoadObject *o = first; o; o = o->Next) {
    o->BackendObject = NULL;
    ForgetMenusIn(o->FirstChild);
  }
}

bool IsGone(void *pointer, void *const *gone, int count) {
  if (!pointer) return false;
  for (int i = 0; i < count; i++)
    if (gone[i] == pointer) return true;
  return false;
}

// One record: every pointer it holds to a destroyed object is cleared.
void ForgetIn(ZoadObject *o, void *const *gone, int count) {
  if (o->ClassIndex != ClassToolbarButton && IsGone(o->BackendObject, gone, count)) {
    o->BackendObject = NULL;
    if (o->ClassIndex == ClassMenubar) ForgetMenusIn(o->FirstChild);
  }
  if (IsGone(o->InnerSizer, gone, count)) o->InnerSizer = NULL;
  if (IsGone(o->ContainerWindow, gone, count)) o->ContainerWindow = NULL;
  if (IsGone(o->OwnerWindow, gone, count)) o->OwnerWindow = NULL;
}

// Every record of the sibling list from first on, with their subtrees.
void ForgetInSiblings(ZoadObject *first, void *const *gone, int count) {
  for (ZoadObject *o = first; o; o = o->Next) {
    ForgetIn(o, gone, count);
    ForgetInSiblings(o->FirstChild, gone, count);
  }
}

}  // namespace

void ForgetDestroyedWidgets(void *const *objects, int count) {
  if (!objects || count <= 0 || RecordsBeingFreed) return;
  ObjectTreeChanged();
  if (ApplicationObject && IsGone(ApplicationObject->BackendObject, objects, count))
    ApplicationObject->BackendObject = NULL;
  ForgetInSiblings(WindowList, objects, count);
  // A detached object is one record with its subtree: its Next is not hers.
  for (DetachedNode *n = DetachedList; n; n = n->Next) {
    ZoadObject *o = n->Object;
    if (!o) continue;
    ForgetIn(o, objects, count);
    ForgetInSiblings(o->FirstChild, objects, count);
  }
}

void ForgetDestroyedWidget(void *widget) { ForgetDestroyedWidgets(&widget, 1); }

bool InTree(const ZoadObject *inner, const ZoadObject *outer) {
  if (inner == outer) return true;
  for (const ZoadObject *k = outer->FirstChild; k; k = k->Next)
    if (InTree(inner, k)) return true;
  return false;
}

void *WidgetOf(const ZoadObject *obj) {
  // Columns, tree entries, tools and items live in their parent's control.
  while (obj && !OwnsWxObject(obj)) obj = obj->Parent;
  return obj ? obj->BackendObject : NULL;
}

NotifyRecord *FindNotification(ZoadObject *obj, uint32_t tag) {
  if (!obj) return NULL;
  for (NotifyRecord *r = obj->Notifications; r; r = r->Next)
    if (r->Row && r->Row->Tag == tag) return r;
  return NULL;
}

// ---------------------------------------------------------------- columns

int CountColumns(ZoadObject *obj) {
  int n = 0;
  if (obj)
    for (ZoadObject *c = obj->FirstChild; c && IsColumn(c); c = c->Next) n++;
  return n;
}

int CountIconColumns(ZoadObject *obj) {
  int n = 0;
  if (obj)
    for (ZoadObject *c = obj->FirstChild; c && IsColumn(c); c = c->Next)
      if (GetTagValue(TagColumnIcon, c->CreationTags, 0)) n++;
  return n;
}

ZoadObject *GetColumnChild(ZoadObject *obj, int n) {
  if (!obj || n < 0) return NULL;
  for (ZoadObject *c = obj->FirstChild; c && IsColumn(c); c = c->Next)
    if (n-- == 0) return c;
  return NULL;
}

int IndexOfColumn(ZoadObject *obj, ZoadObject *column) {
  if (!obj || !column) return -1;
  int i = 0;
  for (ZoadObject *c = obj->FirstChild; c && IsColumn(c); c = c->Next, i++)
    if (c == column) return i;
  return -1;
}

uint32_t PositionBit(int position) {
  return position >= 0 && position < 32 ? (uint32_t)1 << position : 0;
}

// ---------------------------------------------------------------- tags

TagPair *FindOrAddObjectTag(uintptr_t tag, ZoadObject *obj, intptr_t data) {
  if (!obj) return NULL;
  if (TagPair *pair = FindTag(tag, obj->CreationTags)) return pair;
  size_t n = obj->CreationTags ? CountTagPairs(obj->CreationTags) : 0;
  TagPair *list = (TagPair *)HostAllocClear((n + 2) * sizeof(TagPair), "newtags");
  if (!list) return NULL;
  if (n) memcpy(list, obj->CreationTags, n * sizeof(TagPair));
  list[n].Tag = tag;
  list[n].Data = data;
  HostFree(obj->CreationTags);
  obj->CreationTags = list;
  return &list[n];
}

// ---------------------------------------------------------------- free chain

int OwnsWxObject(const ZoadObject *obj) {
  // Classes 48-55 (columns, tree nodes and leaves, list items, toolbar
  // buttons, status-bar items, accelerator items) are realised inside their
  // parent's control; whatever their BackendObject holds is not a wx object.
  return obj && obj->ClassIndex >= 0 && obj->ClassIndex < ClassTreeColumn;
}

void FreeNotifyRecord(NotifyRecord *rec) {
  if (!rec) return;
  // Its bindings go first: a binding left on a widget that outlives the
  // record (a plain control stays with its window until the window goes)
  // would hand the freed record to the next event.
  ReleaseNotifyBindings(rec);
  // The host may still hold the record in its queue of pending events: take
  // it out before the memory goes, so that it is never delivered afterwards.
  WithdrawNotification(rec);
  HostFree(rec->ParentId);
  HostFree(rec->DroppedFiles);
  HostFree(rec);
}

namespace {

// Frees the data of the string and colour pairs of a creation list. The name
// of a context menu was replaced by the menu's backend object when the owner
// was realised (or by Set): that pair is only cleared then. Whether it was
// replaced is the record's own mark, not whether its backend object still
// exists: ending the main loop destroys windows and forgets them in their
// records before FreeApp comes. A default object's name is always a string
// here: realisation takes it out of the list, and Set never keeps one.
void FreeTagValues(ZoadObject *obj) {
  AttributeRow *tables[3];
  int ntables = ClassTablesToSearch(obj->ClassIndex, tables);
  for (TagPair *p = obj->CreationTags; p && p->Tag != TAG_DONE; p++) {
    if (p->Tag <= TAG_SKIP || !p->Data) continue;
    uintptr_t tag = p->Tag == TagBackground ? TagColor : p->Tag;
    AttributeRow *row = NULL;
    for (int t = 0; t < ntables && !row; t++) row = FindRowByTag(tables[t], (uint32_t)tag);
    if (!row || (row->Type != TypeString && row->Type != TypeColour)) continue;
    if (obj->ContextMenuResolved && (p->Tag == TagContextMenu || p->Tag == TagAppContextMenu)) {
      p->Data = 0;
      continue;
    }
    HostFree((void *)p->Data);
    p->Data = 0;
  }
}

void FreeSiblings(ScriptVM vm, ZoadObject *first, int destroy);

// One record with its subtree. Children are always freed with their parent;
// only classes that can have children ever get them.
void FreeOneObject(ScriptVM vm, ZoadObject *obj, int destroy) {
  FreeingRecords freeing;
  if (obj->FirstChild) FreeSiblings(vm, obj->FirstChild, destroy);
  obj->FirstChild = NULL;
  FreeObjectRecord(vm, obj, destroy);
  HostFree(obj);
}

void FreeSiblings(ScriptVM vm, ZoadObject *first, int destroy) {
  while (first) {
    ZoadObject *next = first->Next;
    FreeOneObject(vm, first, destroy);
    first = next;
  }
}

}  // namespace

void FreeCreationTagValues(ZoadObject *obj) {
  if (obj) FreeTagValues(obj);
}

void FreeObjectRecord(ScriptVM vm, ZoadObject *obj, int destroy) {
  if (!obj) return;
  FreeingRecords freeing;
  LiveRecords--;
  ObjectTreeChanged();

  // 1. notification records
  for (NotifyRecord *r = obj->Notifications, *next; r; r = next) {
    next = r->Next;
    FreeNotifyRecord(r);
  }
  obj->Notifications = NULL;

  // 2. construction stack and reserved command ids
  HostFree(obj->ParentStack);
  obj->ParentStack = NULL;
  if (obj->IdCache) {
    ReleaseWindowIds(obj->IdCache);
    HostFree(obj->IdCache);
    obj->IdCache = NULL;
  }

  // 3. the backend object
  if (obj->ClassIndex == ClassAcceleratorItem) {
    HostFree(obj->BackendObject);
    obj->BackendObject = NULL;
  } else if (destroy && obj->BackendObject && OwnsWxObject(obj)) {
    DestroyWxObject(obj->BackendObject);
  }

  // 4. id and user data
  HostFree(obj->Id);
  HostFree(obj->NotifyData);
  HostFree(obj->UserDataString);
  obj->Id = obj->NotifyData = obj->UserDataString = NULL;
  if (obj->UserDataRef != -1) FreeRegistryRef(vm, obj->UserDataRef);
  obj->UserDataRef = -1;

  // 5. texts and items; a Pageview's item strings live in the array's block
  HostFree(obj->Text);
  obj->Text = NULL;
  if (obj->ItemStrings) {
    if (obj->ClassIndex != ClassPageview)
      for (char **s = obj->ItemStrings; *s; s++) HostFree(*s);
    HostFree(obj->ItemStrings);
    obj->ItemStrings = NULL;
  }
  HostFree(obj->ItemIcons);
  obj->ItemIcons = NULL;
  HostFree(obj->HostStringBuffer);
  obj->HostStringBuffer = NULL;

  // 6. creation tags
  FreeTagValues(obj);
  HostFree(obj->CreationTags);
  obj->CreationTags = NULL;
}

void FreeObjectTree(ScriptVM vm, ZoadObject *obj, int destroy, int all, int self) {
  if (!obj) {
    FreeSiblings(vm, WindowList, destroy);
    WindowList = NULL;
  } else if (self) {
    FreeSiblings(vm, obj, destroy);
  } else {
    FreeSiblings(vm, obj->FirstChild, destroy);
    obj->FirstChild = NULL;
  }
  if (all) {
    if (ApplicationObject) {
      // The application's backend object is the caller's to destroy.
      FreeObjectRecord(vm, ApplicationObject, 0);
      HostFree(ApplicationObject);
    }
    ApplicationObject = NULL;
    WindowList = NULL;
  }
}

namespace {

void ReleaseRefsOf(ZoadObject *obj);

void ReleaseRefsOfSiblings(ZoadObject *first) {
  for (ZoadObject *o = first; o; o = o->Next) ReleaseRefsOf(o);
}

void ReleaseRefsOf(ZoadObject *obj) {
  // Only a resolved pair is a reference; before realisation it is a name.
  if (obj->ContextMenuResolved) {
    TagPair *pair = FindTag(TagContextMenu, obj->CreationTags);
    if (pair && pair->Data) {
      ZoadObject *menu = FindObjectByWidget((void *)pair->Data);
      if (menu && menu->UseCount > 0) menu->UseCount--;
    }
  }
  if (Descends(obj)) ReleaseRefsOfSiblings(obj->FirstChild);
}

}  // namespace

void ReleaseContextMenuRefs(ZoadObject *first) { ReleaseRefsOfSiblings(first); }

void DisposeObject(ScriptVM vm, ZoadObject *obj, int keepBackend, int keepMenuRefs) {
  if (!obj) return;
  FreeingRecords freeing;
  void *former = OwnsWxObject(obj) ? obj->BackendObject : NULL;
  // A detached object is one record with its subtree; its Next is never
  // followed, so a stale sibling link cannot take other records with it.
  if (!keepMenuRefs) ReleaseRefsOf(obj);
  FreeOneObject(vm, obj, 0);
  if (!keepBackend && former) DestroyWxObject(former);
}

void FreeApplication(ScriptVM vm, int destroy) {
  FreeingRecords freeing;
  if (ApplicationObject && ApplicationObject->BackendObject)
    DestroyWxObject(ApplicationObject->BackendObject);
  FreeObjectTree(vm, NULL, destroy, 1, 0);
  for (DetachedNode *n = DetachedList, *next; n; n = next) {
    next = n->Next;
    // An attached object's backend object belongs to its parent, which
    // destroys it; but windows attached to the application (CreateDialog,
    // AddWindow) have no wx parent that would, so they are destroyed here.
    if (ZoadObject *o = n->Object) {
      int topLevel = o->ClassIndex == ClassWindow || o->ClassIndex == ClassDialog ||
                     o->ClassIndex == ClassFinddialog;
      DisposeObject(vm, o, o->AttachState == 1 && !topLevel, 1);
    }
    HostFree(n);
  }
  DetachedList = NULL;
  ObjectTreeChanged();
  FreeLookupIndexes();
  FreeImageCache();
  FreeImageRegistry();
  ResetElementStack();
  ApplicationObject = NULL;
  WindowList = NULL;
  // Destroyed top-level windows would wait for an idle pass of an event loop
  // that may never run again. Not while a synchronous script call runs: the
  // code that made the call may still be working on one of them.
  if (destroy && SyncCallDepth() == 0) DeleteDestroyedWindows();
}

namespace {

// Unlinks and frees entry when it is in the list or, depth first, inside one
// of its nodes; 1 when found.
int RemoveEntryFrom(ScriptVM vm, ZoadObject **head, ZoadObject *entry) {
  for (ZoadObject **link = head; *link; link = &(*link)->Next) {
    ZoadObject *o = *link;
    if (o == entry) {
      *link = o->Next;
      FreeOneObject(vm, o, 0);
      return 1;
    }
    if (o->ClassIndex == ClassNode && RemoveEntryFrom(vm, &o->FirstChild, entry)) return 1;
  }
  return 0;
}

}  // namespace

void RemoveTreeEntryObjects(ScriptVM vm, ZoadObject **head, ZoadObject *entry, int all) {
  if (!head) return;
  if (all) {
    for (ZoadObject **link = head; *link;) {
      ZoadObject *o = *link;
      if (o->ClassIndex == ClassNode || o->ClassIndex == ClassLeaf) {
        *link = o->Next;
        FreeOneObject(vm, o, 0);
      } else {
        link = &o->Next;
      }
    }
    return;
  }
  if (!entry || (entry->ClassIndex != ClassNode && entry->ClassIndex != ClassLeaf)) return;
  RemoveEntryFrom(vm, head, entry);
}

// ---------------------------------------------------------------- helpers

char **PackStringArray(char **strings) {
  size_t count = 0, bytes = 0;
  if (strings)
    for (; strings[count]; count++) bytes += strlen(strings[count]) + 4;
  // The pointer array with its NULL, then every string with its NUL and three
  // spare bytes, so that a copy can be overwritten in place by a text up to
  // three bytes longer.
  size_t size = (count + 1) * sizeof(char *) + bytes;
  char **block = (char **)HostAllocClear(size, "listentry");
  if (!block) return NULL;
  char *dst = (char *)(block + count + 1);
  for (size_t i = 0; i < count; i++) {
    size_t len = strlen(strings[i]);
    memcpy(dst, strings[i], len + 1);
    block[i] = dst;
    dst += len + 4;
  }
  block[count] = NULL;
  return block;
}

int IsTrueString(const char *s) {
  if (!s) return 0;
  return HostStrCaseCmp(s, "true") == 0 || HostStrCaseCmp(s, "on") == 0 || strcmp(s, "1") == 0;
}

void FreePointerArray(void **array) {
  if (!array) return;
  for (void **p = array; *p; p++) HostFree(*p);
  HostFree(array);
}

void FreeArgTagList(TagPair *list, AttributeRow *table) {
  if (!list) return;
  for (TagPair *p = list; p->Tag != TAG_DONE; p++) {
    if (p->Tag <= TAG_SKIP || !p->Data) continue;
    AttributeRow *row = FindRowByTag(table, (uint32_t)p->Tag);
    if (row && row->Type == TypeString) HostFree((void *)p->Data);
  }
  HostFree(list);
}
