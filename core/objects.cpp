// Object records and the object tree: creation, the changes to the tree
// (which keep the lookup index of lookup.cpp right as they go), the records
// of destroyed widgets, column helpers and the free chain.
#include "velkara/object.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "velkara/backend.h"
#include "velkara/events.h"
#include "velkara/handles.h"
#include "velkara/purefuncs.h"
#include "velkara/services.h"
#include "velkara/tables.h"
#include "lookup.h"

using namespace lookup;

RecordField<ZoadObject *> ApplicationObject;
RecordField<ZoadObject *> WindowList;
RecordField<DetachedNode *> DetachedList;

namespace {

// Set while records are being freed. They are unlinked before the first of
// them goes, so that lookups and walks never meet them; but a freed
// object's widget takes the widgets made inside it along, and the records
// of those (a detached label made inside a freed group) learn of it when
// the freeing is over, in one walk for all of them (see
// ForgetDestroyedWidgets).
int RecordsBeingFreed = 0;
void FlushGoneWidgets();
struct FreeingRecords {
  FreeingRecords() { RecordsBeingFreed++; }
  ~FreeingRecords() {
    if (--RecordsBeingFreed == 0) FlushGoneWidgets();
  }
};

bool IsColumn(const ZoadObject *o) {
  return o->ClassIndex == ClassTreeColumn || o->ClassIndex == ClassListviewColumn;
}

}  // namespace

// ---------------------------------------------------------------- creation

int CreateObjectRecord(int cls, ZoadObject *holder, int position, ZoadObject **out, int textFlag,
                       const char *id) {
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
    char *copy = HostStrDup(id, "zoid");
    if (!copy) {
      HostFree(obj->Text);
      HostFree(obj);
      return 1000;
    }
    Put(obj->Id, copy);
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
  if (holder) LinkChild(holder, obj, position);
  if (out) *out = obj;
  return 0;
}

namespace {

// ---- links

// The link that starts obj's list: its holder's first child, or the
// window list.
RecordField<ZoadObject *> &HeadOf(ZoadObject *obj) {
  return obj->Place == PlaceChild ? obj->Holder->FirstChild : WindowList;
}

// The link that points at obj in its list; NULL when it is in none.
RecordField<ZoadObject *> *LinkTo(ZoadObject *obj) {
  if (obj->Place != PlaceChild && obj->Place != PlaceWindow) return NULL;
  RecordField<ZoadObject *> *link = &HeadOf(obj);
  while (*link && *link != obj) link = &(*link)->Next;
  return *link ? link : NULL;
}

// obj leaves the place it has, whatever it is.
void Release(ZoadObject *obj) {
  switch ((int)obj->Place) {
    case PlaceChild:
    case PlaceWindow:
      UnlinkObject(obj);
      break;
    case PlaceApplication:
      SetApplicationRecord(NULL);
      break;
    case PlaceDetached:
      for (DetachedNode *n = DetachedList; n; n = n->Next)
        if (n->Object == obj) {
          TakeDetached(n);
          break;
        }
      break;
  }
}

// Takes a list whose first link is head out of it, from its first record
// on: every record of it is unlinked.
ZoadObject *TakeList(RecordField<ZoadObject *> &head) {
  ZoadObject *first = head;
  Put(head, (ZoadObject *)NULL);
  for (ZoadObject *o = first; o; o = o->Next) {
    Unsee(o);
    Put(o->Place, PlaceNone);
    Put(o->Holder, (ZoadObject *)NULL);
  }
  return first;
}

}  // namespace

void LinkChild(ZoadObject *holder, ZoadObject *obj, int position) {
  if (!holder || !obj || obj == holder) return;
  Release(obj);
  RecordField<ZoadObject *> *link = &holder->FirstChild;
  if (position < 0) {
    while (*link) link = &(*link)->Next;
  } else {
    // After the n-th element; past the end appends.
    for (int i = 0; i < position && *link; i++) link = &(*link)->Next;
  }
  Put(obj->Next, (ZoadObject *)*link);
  Put(*link, obj);
  Put(obj->Holder, holder);
  Put(obj->Place, PlaceChild);
  if (holder->Seen && Descends(holder)) See(obj);
}

void LinkAfter(ZoadObject *previous, ZoadObject *obj) {
  if (!previous || !obj || obj == previous) return;
  if (previous->Place != PlaceChild && previous->Place != PlaceWindow) return;
  Release(obj);
  Put(obj->Next, (ZoadObject *)previous->Next);
  Put(previous->Next, obj);
  Put(obj->Holder, (ZoadObject *)previous->Holder);
  Put(obj->Place, (int)previous->Place);
  if (previous->Seen) See(obj);
}

void LinkWindow(ZoadObject *window) {
  if (!window) return;
  Release(window);
  RecordField<ZoadObject *> *link = &WindowList;
  while (*link) link = &(*link)->Next;
  Put(window->Next, (ZoadObject *)NULL);
  Put(*link, window);
  Put(window->Place, PlaceWindow);
  See(window);
}

void UnlinkObject(ZoadObject *obj) {
  RecordField<ZoadObject *> *link = obj ? LinkTo(obj) : NULL;
  if (!link) return;
  Put(*link, (ZoadObject *)obj->Next);
  Put(obj->Next, (ZoadObject *)NULL);
  Put(obj->Holder, (ZoadObject *)NULL);
  Put(obj->Place, PlaceNone);
  Unsee(obj);
}

void SetApplicationRecord(ZoadObject *app) {
  ZoadObject *old = ApplicationObject;
  if (old == app) return;
  if (app) Release(app);
  if (old) {
    Unsee(old);
    Put(old->Place, PlaceNone);
  }
  Put(ApplicationObject, app);
  if (app) {
    // The walks look at the application record alone.
    Put(app->Place, PlaceApplication);
    Put(app->Seen, 1);
    SeenCount++;
    AddIdKey(app);
  }
}

void AppendDetached(DetachedNode *node, ZoadObject *obj) {
  if (!node) return;
  if (obj) Release(obj);
  Put(node->Object, obj);
  Put(node->Next, (DetachedNode *)NULL);
  RecordField<DetachedNode *> *link = &DetachedList;
  while (*link) link = &(*link)->Next;
  Put(*link, node);
  if (obj) {
    Put(obj->Place, PlaceDetached);
    Put(obj->Holder, (ZoadObject *)NULL);
    See(obj);
  }
}

namespace {

// Unlinks the node that link points at.
void TakeDetachedAt(RecordField<DetachedNode *> *link) {
  DetachedNode *node = *link;
  Put(*link, (DetachedNode *)node->Next);
  Put(node->Next, (DetachedNode *)NULL);
  if (ZoadObject *obj = node->Object) {
    Unsee(obj);
    Put(obj->Place, PlaceNone);
  }
}

}  // namespace

void TakeDetached(DetachedNode *node) {
  RecordField<DetachedNode *> *link = &DetachedList;
  while (*link && *link != node) link = &(*link)->Next;
  if (*link) TakeDetachedAt(link);
}

DetachedNode *TakeDetachedObject(ZoadObject *obj) {
  if (!obj || obj->Place != PlaceDetached) return NULL;
  RecordField<DetachedNode *> *link = &DetachedList;
  while (*link && (*link)->Object != obj) link = &(*link)->Next;
  DetachedNode *node = *link;
  if (node) TakeDetachedAt(link);
  return node;
}

void SetObjectId(ZoadObject *obj, char *id) {
  if (!obj) return;
  if (obj->Seen) DropIdKey(obj);
  Put(obj->Id, id);
  if (obj->Seen) AddIdKey(obj);
}

void SetObjectWidget(ZoadObject *obj, void *widget) {
  if (!obj) return;
  if (obj->Seen) DropWidgetKeys(obj);
  Put(obj->BackendObject, widget);
  if (obj->Seen) AddWidgetKeys(obj);
}

void SetObjectInnerSizer(ZoadObject *obj, void *sizer) {
  if (!obj) return;
  if (obj->Seen) DropWidgetKeys(obj);
  Put(obj->InnerSizer, sizer);
  if (obj->Seen) AddWidgetKeys(obj);
}

namespace {

// ---- widgets destroyed

// The backend objects of the records below a destroyed menu bar: its menus
// and their items went with it.
void ForgetMenusIn(ZoadObject *first) {
  for (ZoadObject *o = first; o; o = o->Next) {
    SetObjectWidget(o, NULL);
    ForgetMenusIn(o->FirstChild);
  }
}

// The destroyed objects, sorted when there are many.
struct GoneSet {
  void *const *Objects;
  int Count;
  bool Sorted;
};

int ComparePointers(const void *a, const void *b) {
  uintptr_t x = (uintptr_t) * (void *const *)a, y = (uintptr_t) * (void *const *)b;
  return x < y ? -1 : x > y;
}

bool IsGone(void *pointer, const GoneSet &gone) {
  if (!pointer) return false;
  if (gone.Sorted) return bsearch(&pointer, gone.Objects, gone.Count, sizeof(void *), ComparePointers) != NULL;
  for (int i = 0; i < gone.Count; i++)
    if (gone.Objects[i] == pointer) return true;
  return false;
}

// One record: every pointer it holds to a destroyed object is cleared.
void ForgetIn(ZoadObject *o, const GoneSet &gone) {
  if (o->ClassIndex != ClassToolbarButton && IsGone(o->BackendObject, gone)) {
    SetObjectWidget(o, NULL);
    if (o->ClassIndex == ClassMenubar) ForgetMenusIn(o->FirstChild);
  }
  if (IsGone(o->InnerSizer, gone)) SetObjectInnerSizer(o, NULL);
  if (IsGone(o->ContainerWindow, gone)) o->ContainerWindow = NULL;
  if (IsGone(o->OwnerWindow, gone)) o->OwnerWindow = NULL;
}

// Every record of the sibling list from first on, with their subtrees.
void ForgetInSiblings(ZoadObject *first, const GoneSet &gone) {
  for (ZoadObject *o = first; o; o = o->Next) {
    ForgetIn(o, gone);
    ForgetInSiblings(o->FirstChild, gone);
  }
}

void ForgetNow(const GoneSet &gone) {
  if (ApplicationObject && IsGone(ApplicationObject->BackendObject, gone))
    SetObjectWidget(ApplicationObject, NULL);
  ForgetInSiblings(WindowList, gone);
  // A detached object is one record with its subtree: its Next is not hers.
  for (DetachedNode *n = DetachedList; n; n = n->Next) {
    ZoadObject *o = n->Object;
    if (!o) continue;
    ForgetIn(o, gone);
    ForgetInSiblings(o->FirstChild, gone);
  }
}

// Objects destroyed while records were being freed, for FlushGoneWidgets:
// in a buffer of their own, or in a host block once there are many.
enum { GONE_KEPT = 256 };
void *GoneKept[GONE_KEPT];
void **GoneWhileFreeing = GoneKept;
int GoneCount, GoneCapacity = GONE_KEPT;

// 1 when the objects were kept for later; 0 without memory.
int KeepGone(void *const *objects, int count) {
  if (count > GoneCapacity - GoneCount) {
    if (count > (1 << 24) || GoneCount > (1 << 24)) return 0;
    int capacity = GoneCapacity;
    while (capacity < GoneCount + count) capacity *= 2;
    void **grown = (void **)HostAlloc((size_t)capacity * sizeof(void *), "gonewidgets");
    if (!grown) return 0;
    memcpy(grown, GoneWhileFreeing, (size_t)GoneCount * sizeof(void *));
    if (GoneWhileFreeing != GoneKept) HostFree(GoneWhileFreeing);
    GoneWhileFreeing = grown;
    GoneCapacity = capacity;
  }
  memcpy(GoneWhileFreeing + GoneCount, objects, (size_t)count * sizeof(void *));
  GoneCount += count;
  return 1;
}

void FlushGoneWidgets() {
  if (!GoneCount) return;
  void **objects = GoneWhileFreeing;
  int count = GoneCount;
  GoneCount = 0;
  qsort(objects, (size_t)count, sizeof(void *), ComparePointers);
  ForgetNow(GoneSet{objects, count, true});
  if (objects != GoneKept) {
    HostFree(objects);
    GoneWhileFreeing = GoneKept;
    GoneCapacity = GONE_KEPT;
  }
}

// 1 when object was destroyed while the records being freed now were
// (the records learn of it when the freeing is over).
int GoneWhileFreeingHolds(const void *object) {
  for (int i = 0; i < GoneCount; i++)
    if (GoneWhileFreeing[i] == object) return 1;
  return 0;
}

}  // namespace

void ForgetDestroyedWidgets(void *const *objects, int count) {
  if (!objects || count <= 0) return;
  // The records being freed are out of the lists already; the others learn
  // of it when the freeing is over, or now when that cannot be kept.
  if (RecordsBeingFreed && KeepGone(objects, count)) return;
  ForgetNow(GoneSet{objects, count, false});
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
      // (A list view column's Icon has the tree column's number.)
      if (GetTagValue(TAG_TreeColumn_Icon, c->CreationTags, 0)) n++;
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
  // Its handles are gone from here on: what runs while it goes (a binding's
  // end) finds no record behind them.
  ReleaseNotifyHandle(rec);
  // Its bindings go first: a binding left on a widget that outlives the
  // record (a window that goes later) would hand the freed record to the
  // next event.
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
    uintptr_t tag = p->Tag == TAG_Background ? TAG_Group_Color : p->Tag;
    AttributeRow *row = NULL;
    for (int t = 0; t < ntables && !row; t++) row = FindRowByTag(tables[t], (uint32_t)tag);
    if (!row || (row->Type != TypeString && row->Type != TypeColour)) continue;
    if (obj->ContextMenuResolved && (p->Tag == TAG_ContextMenu || p->Tag == TAG_Application_ContextMenu)) {
      p->Data = 0;
      continue;
    }
    HostFree((void *)p->Data);
    p->Data = 0;
  }
}

void FreeSiblings(ScriptVM vm, ZoadObject *first, int destroy);

// One record with its subtree, out of every list already. Children are
// always freed with their parent; only classes that can have children ever
// get them.
void FreeOneObject(ScriptVM vm, ZoadObject *obj, int destroy) {
  FreeingRecords freeing;
#ifdef VELKARA_CHECK_LOOKUPS
  if (obj->Seen || obj->Place != PlaceNone) {
    fprintf(stderr, "Velkara: a record is freed while it is linked\n");
    abort();
  }
#endif
  FreeSiblings(vm, TakeList(obj->FirstChild), destroy);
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

// obj and the siblings after it leave their list, which ends before obj.
ZoadObject *TakeFrom(ZoadObject *obj) {
  if (obj->Place == PlaceChild || obj->Place == PlaceWindow) {
    if (RecordField<ZoadObject *> *link = LinkTo(obj)) return TakeList(*link);
  }
  Release(obj);
  for (ZoadObject *o = obj->Next; o; o = o->Next) Release(o);
  return obj;
}

}  // namespace

void FreeCreationTagValues(ZoadObject *obj) {
  if (obj) FreeTagValues(obj);
}

void FreeObjectRecord(ScriptVM vm, ZoadObject *obj, int destroy) {
  if (!obj) return;
  FreeingRecords freeing;
  // Its handles are gone from here on: a widget that goes with it, or that
  // outlives it, finds no record behind them.
  ReleaseObjectHandle(obj);

  // 1. notification records, and the strings the VM kept for their messages
  for (NotifyRecord *r = obj->Notifications, *next; r; r = next) {
    next = r->Next;
    if (vm && r->MessageVM)
      for (int i = 0; i < 3; i++)
        if (r->MessageRefs[i] > 0) FreeRegistryRef(vm, r->MessageRefs[i]);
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
    void *block = obj->BackendObject;
    SetObjectWidget(obj, NULL);
    HostFree(block);
  } else if (destroy && obj->BackendObject && OwnsWxObject(obj)) {
    DestroyWxObject(obj->BackendObject);
  }

  // 4. id and user data
  char *id = obj->Id;
  SetObjectId(obj, NULL);
  HostFree(id);
  HostFree(obj->NotifyData);
  HostFree(obj->UserDataString);
  obj->NotifyData = obj->UserDataString = NULL;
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
  FreeingRecords freeing;
  // The records leave the lists (and the lookups) before the first goes.
  ZoadObject *first = !obj ? TakeList(WindowList) : self ? TakeFrom(obj) : TakeList(obj->FirstChild);
  FreeSiblings(vm, first, destroy);
  if (all) {
    if (ZoadObject *app = ApplicationObject) {
      SetApplicationRecord(NULL);
      // The application's backend object is the caller's to destroy.
      FreeObjectRecord(vm, app, 0);
      HostFree(app);
    }
    FreeSiblings(vm, TakeList(WindowList), destroy);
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
    TagPair *pair = FindTag(TAG_ContextMenu, obj->CreationTags);
    if (pair && pair->Data) {
      ZoadObject *menu = FindObjectByWidget((void *)pair->Data);
      if (menu && menu->UseCount > 0) menu->UseCount--;
    }
  }
  if (Descends(obj)) ReleaseRefsOfSiblings(obj->FirstChild);
}

// The wx objects of obj's subtree that are their records' own, obj's first,
// in the walk's order; count only when objects is NULL.
int CollectWxObjects(const ZoadObject *obj, void **objects, int n) {
  if (OwnsWxObject(obj) && obj->BackendObject) {
    if (objects) objects[n] = obj->BackendObject;
    n++;
  }
  for (const ZoadObject *c = obj->FirstChild; c; c = c->Next) n = CollectWxObjects(c, objects, n);
  return n;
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
  // Nothing can reach the object's widgets once its records are gone: they
  // go with them. The list is taken while the records are there; without
  // memory for a long one, the object's own widget goes alone (with what
  // is inside it).
  enum { KEPT_WIDGETS = 64 };
  void *kept[KEPT_WIDGETS];
  void **widgets = NULL;
  int count = 0;
  if (!keepBackend && former) {
    count = CollectWxObjects(obj, NULL, 0);
    widgets = count <= KEPT_WIDGETS ? kept
                                    : (void **)HostAlloc((size_t)count * sizeof(void *), "freedwidgets");
    if (widgets) CollectWxObjects(obj, widgets, 0);
  }
  Release(obj);
  FreeOneObject(vm, obj, 0);
  // A widget that went with another one during this freeing (a menu with
  // its bar's window) is not destroyed again: when the object's own went,
  // everything inside it went too.
  if (!keepBackend && former && !GoneWhileFreeingHolds(former)) {
    if (widgets) {
      int live = 0;
      for (int i = 0; i < count; i++)
        if (!GoneWhileFreeingHolds(widgets[i])) widgets[live++] = widgets[i];
      DestroyFreedWidgets(widgets, live);
    } else {
      DestroyFreedWidgets(&former, 1);
    }
  }
  if (widgets != kept) HostFree(widgets);
}

void FreeApplication(ScriptVM vm, int destroy) {
  FreeingRecords freeing;
  if (ApplicationObject && ApplicationObject->BackendObject)
    DestroyWxObject(ApplicationObject->BackendObject);
  FreeObjectTree(vm, NULL, destroy, 1, 0);
  // Every detached object leaves the list before the first goes.
  DetachedNode *nodes = DetachedList;
  for (DetachedNode *n = nodes; n; n = n->Next)
    if (ZoadObject *o = n->Object) {
      Unsee(o);
      Put(o->Place, PlaceNone);
    }
  Put(DetachedList, (DetachedNode *)NULL);
  FreeDetachedNodes(vm, nodes);
  FreeImageCache();
  CoreListCalls.FreeImageRegistry();
  ForgetMessageKeys(vm);
  ResetElementStack();
  // Destroyed top-level windows would wait for an idle pass of an event loop
  // that may never run again. Not while a synchronous script call runs: the
  // code that made the call may still be working on one of them.
  if (destroy && SyncCallDepth() == 0) DeleteDestroyedWindows();
  FreeLookupIndexes();
}

namespace {

// Unlinks the record that link points at and frees it.
void FreeAt(ScriptVM vm, RecordField<ZoadObject *> *link) {
  ZoadObject *o = *link;
  Put(*link, (ZoadObject *)o->Next);
  Put(o->Next, (ZoadObject *)NULL);
  Put(o->Holder, (ZoadObject *)NULL);
  Put(o->Place, PlaceNone);
  Unsee(o);
  FreeOneObject(vm, o, 0);
}

// Unlinks and frees entry when it is among holder's children or, depth
// first, inside one of its nodes; 1 when found.
int RemoveEntryFrom(ScriptVM vm, ZoadObject *holder, ZoadObject *entry) {
  for (RecordField<ZoadObject *> *link = &holder->FirstChild; *link; link = &(*link)->Next) {
    ZoadObject *o = *link;
    if (o == entry) {
      FreeAt(vm, link);
      return 1;
    }
    if (o->ClassIndex == ClassNode && RemoveEntryFrom(vm, o, entry)) return 1;
  }
  return 0;
}

}  // namespace

void RemoveTreeEntryObjects(ScriptVM vm, ZoadObject *holder, ZoadObject *entry, int all) {
  if (!holder) return;
  FreeingRecords freeing;
  if (all) {
    for (RecordField<ZoadObject *> *link = &holder->FirstChild; *link;) {
      ZoadObject *o = *link;
      if (o->ClassIndex == ClassNode || o->ClassIndex == ClassLeaf)
        FreeAt(vm, link);
      else
        link = &o->Next;
    }
    return;
  }
  if (!entry || (entry->ClassIndex != ClassNode && entry->ClassIndex != ClassLeaf)) return;
  RemoveEntryFrom(vm, holder, entry);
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
