// The lookup index: the id and widget tables that FindObjectById and
// FindObjectByWidget answer from, the walks they stand for (and that answer
// below a few dozen records), the keys the changes to the tree (objects.cpp)
// add and drop as they go, the kept last answers, and the checked build's
// comparison of every answer with the walk's.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lookup.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"

// ---------------------------------------------------------------- walks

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

// The records FindObjectById looks at, in its order, until match takes one:
// the application record itself, then each detached object with its
// subtree, then the windows' trees.
template <typename Match>
ZoadObject *SearchById(const Match &match) {
  if (ApplicationObject && match(ApplicationObject)) return ApplicationObject;
  for (DetachedNode *n = DetachedList; n; n = n->Next)
    if (n->Object)
      if (ZoadObject *hit = SearchObject(n->Object, match)) return hit;
  return SearchSiblings(WindowList, match);
}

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

ZoadObject *LinearFindByWidget(void *widget) {
  return SearchByWidget([widget](ZoadObject *o) {
    ObjectLookupVisits++;
    return HasWidget(o) && (o->BackendObject == widget || o->InnerSizer == widget);
  });
}

// ---------------------------------------------------------------- tables

// Lookups by id and by widget run on every command and every notification.
// They go through two hash tables instead of walking the tree. Each holds
// one entry per key of every record that the walks reach (the "seen"
// records: an id; a backend object and an inner sizer), so a key given to
// several records has several entries, and a lookup answers the one that
// comes first in the walk's order: what the walk answers. The functions
// that change the tree (below) keep the tables right as they go: a record
// linked where the walks reach enters them with its subtree, one unlinked
// leaves them, a new id or widget replaces the old key. Below a few dozen
// records the walk is as cheap: the tables are built (by one walk) at the
// first lookup in a larger tree, and given back when the tree is empty.
// When a table cannot grow (no memory) both are dropped, and the next
// lookup builds them again, or walks.
unsigned long ObjectLookupVisits;

namespace lookup {

struct TableEntry {
  const void *Key;  // an id string or a widget; NULL: empty slot
  ZoadObject *Record;
  size_t Hash;
  int Alone;  // 1 when no other entry has an equal key: a lookup stops here
};

struct LookupTable {
  TableEntry *Slots;
  size_t Capacity;  // a power of two; 0 without a table
  size_t Count;
  bool ById;  // keys are ids, equal under the host's compare; else pointers
};

LookupTable IdTable = {NULL, 0, 0, true}, WidgetTable = {NULL, 0, 0, false};
// 1 while the tables hold the keys of every seen record.
int TablesBuilt = 0;
// Seen records; below this many a walk is as cheap as a table.
int SeenCount = 0;
enum { INDEX_MIN_RECORDS = 48 };

bool SameKey(const LookupTable *table, const TableEntry &e, const void *key, size_t hash) {
  if (e.Key == key) return true;
  if (!table->ById || e.Hash != hash) return false;
  return HostStrCaseCmp((const char *)e.Key, (const char *)key) == 0;
}

// Marks the entries of key in the run from its home slot: alone when one.
void MarkAlone(LookupTable *table, const void *key, size_t hash) {
  size_t mask = table->Capacity - 1, found = 0, at = 0;
  for (size_t i = hash & mask; table->Slots[i].Key; i = (i + 1) & mask)
    if (SameKey(table, table->Slots[i], key, hash)) {
      table->Slots[i].Alone = 0;
      at = i;
      found++;
    }
  if (found == 1) table->Slots[at].Alone = 1;
}

size_t PointerHash(const void *p) {
  uint64_t h = (uint64_t)(uintptr_t)p;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return (size_t)h;
}

void DropTable(LookupTable *table) {
  HostFree(table->Slots);
  table->Slots = NULL;
  table->Capacity = table->Count = 0;
}

// Room for wanted entries at half load; 0 without memory (the table is as
// it was then).
int ReserveTable(LookupTable *table, size_t wanted) {
  if (2 * wanted <= table->Capacity) return 1;
  size_t capacity = table->Capacity ? table->Capacity : 64;
  while (capacity < 2 * wanted) {
    if (capacity > ((size_t)-1) / sizeof(TableEntry) / 4) return 0;
    capacity *= 2;
  }
  TableEntry *slots = (TableEntry *)HostAllocClear(capacity * sizeof(TableEntry), "objindex");
  if (!slots) return 0;
  for (size_t i = 0; i < table->Capacity; i++) {
    const TableEntry &e = table->Slots[i];
    if (!e.Key) continue;
    size_t j = e.Hash & (capacity - 1);
    while (slots[j].Key) j = (j + 1) & (capacity - 1);
    slots[j] = e;
  }
  HostFree(table->Slots);
  table->Slots = slots;
  table->Capacity = capacity;
  return 1;
}

int TableInsert(LookupTable *table, const void *key, size_t hash, ZoadObject *rec) {
  if (!ReserveTable(table, table->Count + 1)) return 0;
  size_t mask = table->Capacity - 1, i = hash & mask;
  while (table->Slots[i].Key) i = (i + 1) & mask;
  table->Slots[i] = TableEntry{key, rec, hash, 1};
  table->Count++;
  MarkAlone(table, key, hash);
  return 1;
}

// Removes the entry of key for rec; the entries after it in its run move
// back, so that every entry stays reachable from its home slot.
void TableRemove(LookupTable *table, const void *key, size_t hash, ZoadObject *rec) {
  if (!table->Capacity) return;
  size_t mask = table->Capacity - 1, i = hash & mask;
  TableEntry *slots = table->Slots;
  while (slots[i].Key && !(slots[i].Key == key && slots[i].Record == rec)) i = (i + 1) & mask;
  if (!slots[i].Key) return;
  for (size_t j = i;;) {
    slots[i].Key = NULL;
    for (;;) {
      j = (j + 1) & mask;
      if (!slots[j].Key) {
        table->Count--;
        // Another entry of an equal key may be alone now.
        for (size_t k = hash & mask; slots[k].Key; k = (k + 1) & mask)
          if (SameKey(table, slots[k], key, hash)) {
            MarkAlone(table, slots[k].Key, hash);
            break;
          }
        return;
      }
      size_t home = slots[j].Hash & mask;
      // The entry at j may fill the hole at i unless its home lies
      // (cyclically) after i and up to j.
      bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (!stays) break;
    }
    slots[i] = slots[j];
    i = j;
  }
}

// ---- kept answers

// The last answers of the lookups. Scripts name the same few objects with
// the same strings call after call: an id answer sits in a slot chosen by
// where the asking string lives and holds for the very bytes it was found
// for (they are compared in full: the string at that place may be another
// by now); ids too long for a slot are not kept. A widget answer sits in a
// slot chosen by the widget. An answer holds until the tables gain or lose
// an entry of its key.
enum { ID_ANSWER_SLOTS = 16, ID_ANSWER_CHARS = 32, WIDGET_ANSWER_SLOTS = 16 };

struct IdAnswer {
  const char *Key;  // NULL: empty slot
  size_t Hash;
  ZoadObject *Record;
  char Id[ID_ANSWER_CHARS];
};
IdAnswer IdAnswers[ID_ANSWER_SLOTS];

struct WidgetAnswer {
  const void *Widget;  // NULL: empty slot
  ZoadObject *Record;
};
WidgetAnswer WidgetAnswers[WIDGET_ANSWER_SLOTS];

IdAnswer *IdAnswerSlot(const char *id) {
  uintptr_t mix = (uintptr_t)id >> 3;
  return &IdAnswers[(mix ^ (mix >> 5)) % ID_ANSWER_SLOTS];
}

WidgetAnswer *WidgetAnswerSlot(const void *widget) {
  uintptr_t mix = (uintptr_t)widget >> 4;
  return &WidgetAnswers[(mix ^ (mix >> 6)) % WIDGET_ANSWER_SLOTS];
}

void ForgetIdAnswers(size_t hash) {
  for (IdAnswer &a : IdAnswers)
    if (a.Key && a.Hash == hash) a.Key = NULL;
}

void ForgetWidgetAnswer(const void *widget) {
  WidgetAnswer *slot = WidgetAnswerSlot(widget);
  if (slot->Widget == widget) slot->Widget = NULL;
}

void ForgetAllAnswers() {
  for (IdAnswer &a : IdAnswers) a.Key = NULL;
  for (WidgetAnswer &a : WidgetAnswers) a.Widget = NULL;
}

// ---- the keys of a seen record

void DropTables() {
  DropTable(&IdTable);
  DropTable(&WidgetTable);
  TablesBuilt = 0;
}

void AddIdKey(ZoadObject *o) {
  if (!o->Id) return;
  size_t hash = IdHash(o->Id);
  ForgetIdAnswers(hash);
  if (TablesBuilt && !TableInsert(&IdTable, o->Id, hash, o)) DropTables();
}

void DropIdKey(ZoadObject *o) {
  if (!o->Id) return;
  size_t hash = IdHash(o->Id);
  ForgetIdAnswers(hash);
  if (TablesBuilt) TableRemove(&IdTable, o->Id, hash, o);
}

// The walk by widget passes the application record by.
bool WidgetKeysOf(const ZoadObject *o, void *keys[2]) {
  keys[0] = keys[1] = NULL;
  if (o->Place == PlaceApplication || !HasWidget(o)) return false;
  keys[0] = o->BackendObject;
  if (o->InnerSizer != o->BackendObject) keys[1] = o->InnerSizer;
  return true;
}

void AddWidgetKeys(ZoadObject *o) {
  void *keys[2];
  if (!WidgetKeysOf(o, keys)) return;
  for (void *key : keys) {
    if (!key) continue;
    ForgetWidgetAnswer(key);
    if (TablesBuilt && !TableInsert(&WidgetTable, key, PointerHash(key), o)) DropTables();
  }
}

void DropWidgetKeys(ZoadObject *o) {
  void *keys[2];
  if (!WidgetKeysOf(o, keys)) return;
  for (void *key : keys) {
    if (!key) continue;
    ForgetWidgetAnswer(key);
    if (TablesBuilt) TableRemove(&WidgetTable, key, PointerHash(key), o);
  }
}

// o and, where the walks descend, its subtree: the walks reach them now.
void See(ZoadObject *o) {
  Put(o->Seen, 1);
  SeenCount++;
  AddIdKey(o);
  AddWidgetKeys(o);
  if (Descends(o))
    for (ZoadObject *c = o->FirstChild; c; c = c->Next) See(c);
}

// o and the seen records of its subtree: the walks no longer reach them.
void Unsee(ZoadObject *o) {
  if (!o->Seen) return;
  DropIdKey(o);
  DropWidgetKeys(o);
  Put(o->Seen, 0);
  // An empty tree gives the tables' memory back.
  if (--SeenCount == 0 && TablesBuilt) DropTables();
  for (ZoadObject *c = o->FirstChild; c; c = c->Next) Unsee(c);
}

// Builds the tables from a walk; 0 without memory (they stay dropped).
int RebuildTables() {
  DropTables();
  TablesBuilt = 1;
  size_t ids = 0, widgets = 0;
  SearchById([&ids](ZoadObject *o) {
    ids += o->Id != NULL;
    return false;
  });
  SearchByWidget([&widgets](ZoadObject *o) {
    widgets += 2;
    (void)o;
    return false;
  });
  if (!ReserveTable(&IdTable, ids) || !ReserveTable(&WidgetTable, widgets)) {
    DropTables();
    return 0;
  }
  SearchById([](ZoadObject *o) {
    AddIdKey(o);
    return false;
  });
  SearchByWidget([](ZoadObject *o) {
    AddWidgetKeys(o);
    return false;
  });
  return TablesBuilt;
}

// ---- the walk's order

// A record's depth below the root of its tree.
int DepthOf(const ZoadObject *o) {
  int depth = 0;
  for (; o->Place == PlaceChild; o = o->Holder) depth++;
  return depth;
}

// The walks meet the roots by kind (by id: the application, the detached
// objects, the windows; by widget: the windows, the detached objects), and
// roots of one kind in list order.
int RootKind(const ZoadObject *root, bool byWidget) {
  switch ((int)root->Place) {
    case PlaceApplication: return 0;
    case PlaceDetached: return byWidget ? 2 : 1;
    case PlaceWindow: return byWidget ? 1 : 2;
  }
  return 3;
}

bool RootBefore(const ZoadObject *a, const ZoadObject *b, bool byWidget) {
  int ka = RootKind(a, byWidget), kb = RootKind(b, byWidget);
  if (ka != kb) return ka < kb;
  if (a->Place == PlaceWindow) {
    for (ZoadObject *w = WindowList; w; w = w->Next) {
      if (w == a) return true;
      if (w == b) return false;
    }
  } else if (a->Place == PlaceDetached) {
    for (DetachedNode *n = DetachedList; n; n = n->Next) {
      if (n->Object == a) return true;
      if (n->Object == b) return false;
    }
  }
  return false;
}

// 1 when the walk meets a before b (both seen).
bool Precedes(const ZoadObject *a, const ZoadObject *b, bool byWidget) {
  if (a == b) return false;
  int da = DepthOf(a), db = DepthOf(b);
  const ZoadObject *x = a, *y = b;
  for (int d = da; d > db; d--) x = x->Holder;
  for (int d = db; d > da; d--) y = y->Holder;
  // One holds the other: the walk meets the holder first.
  if (x == y) return da < db;
  while (x->Place == PlaceChild && x->Holder != y->Holder) x = x->Holder, y = y->Holder;
  if (x->Place != PlaceChild) return RootBefore(x, y, byWidget);
  for (const ZoadObject *s = x->Next; s; s = s->Next)
    if (s == y) return true;
  return false;
}

ZoadObject *IndexedById(const char *id, size_t hash) {
  size_t mask = IdTable.Capacity - 1;
  ZoadObject *best = NULL;
  if (!IdTable.Capacity) return NULL;
  for (size_t i = hash & mask; IdTable.Slots[i].Key; i = (i + 1) & mask) {
    const TableEntry &e = IdTable.Slots[i];
    ObjectLookupVisits++;
    if (e.Hash != hash || HostStrCaseCmp((const char *)e.Key, id) != 0) continue;
    if (e.Alone) return e.Record;
    if (!best || Precedes(e.Record, best, false)) best = e.Record;
  }
  return best;
}

ZoadObject *IndexedByWidget(const void *widget) {
  size_t hash = PointerHash(widget), mask = WidgetTable.Capacity - 1;
  ZoadObject *best = NULL;
  if (!WidgetTable.Capacity) return NULL;
  for (size_t i = hash & mask; WidgetTable.Slots[i].Key; i = (i + 1) & mask) {
    const TableEntry &e = WidgetTable.Slots[i];
    ObjectLookupVisits++;
    if (e.Key != widget) continue;
    if (e.Alone) return e.Record;
    if (!best || (e.Record != best && Precedes(e.Record, best, true))) best = e.Record;
  }
  return best;
}

// 1 when the tables answer: built, or built now for a tree large enough.
bool TablesReady() { return TablesBuilt || (SeenCount >= INDEX_MIN_RECORDS && RebuildTables()); }

#ifdef VELKARA_CHECK_LOOKUPS
// Checked builds compare every answer with the walk's.
ZoadObject *Checked(ZoadObject *indexed, ZoadObject *walked, const char *what) {
  if (indexed != walked) {
    fprintf(stderr, "Velkara: the %s index answered %p, the walk %p\n", what, (void *)indexed,
            (void *)walked);
    abort();
  }
  return indexed;
}
#endif

}  // namespace lookup

using namespace lookup;

void FreeLookupIndexes(void) {
  DropTables();
  ForgetAllAnswers();
}

// ---------------------------------------------------------------- lookup

ZoadObject *FindObjectById(const char *id) {
  if (!id) return NULL;
  IdAnswer *slot = IdAnswerSlot(id);
  ZoadObject *found;
  if (slot->Key == id && SameBytes(slot->Id, id)) {
    found = slot->Record;
  } else {
    size_t hash = IdHash(id);
    found = TablesReady() ? IndexedById(id, hash) : LinearFindById(id);
    size_t length = strlen(id);
    if (length < ID_ANSWER_CHARS) {
      slot->Key = id;
      slot->Hash = hash;
      slot->Record = found;
      memcpy(slot->Id, id, length + 1);
    }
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
  WidgetAnswer *slot = WidgetAnswerSlot(widget);
  ZoadObject *found;
  if (slot->Widget == widget) {
    found = slot->Record;
  } else {
    found = TablesReady() ? IndexedByWidget(widget) : LinearFindByWidget(widget);
    *slot = WidgetAnswer{widget, found};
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
