// Object records, notification records and the object tree.
#pragma once
#include <stdint.h>
#include <stddef.h>
#include <type_traits>
#include "velkara/tags.h"
#include "velkara/classes.h"

typedef void *ScriptVM;  // the host's script VM state

struct NotifyRecord;

// Writes the fields below; only core/objects.cpp has it.
class RecordWriter;

// What a RecordField can be made from: its value, but no string for an id.
template <typename T>
struct RecordFieldValue {
  typedef T Type;
};
template <>
struct RecordFieldValue<char *> {
  struct None {};
  typedef None Type;
};

// A field of the object tree that the lookups by id and by widget see (a
// link, an id, a widget) or of the bookkeeping that keeps them: read like
// a T, written only by the functions of core/objects.cpp declared below,
// which keep the lookup tables right as they write. Assigning one anywhere
// else does not compile.
template <typename T>
class RecordField {
 public:
  RecordField() = default;
  // For reading only: "cond ? o->BackendObject : NULL" takes the field's
  // type. (Not for ids, which would take string literals.)
  RecordField(typename RecordFieldValue<T>::Type value) : Value(value) {}
  operator T() const { return Value; }
  T operator->() const { return Value; }
  // Casts read the value as casts of a plain field would.
  template <typename U>
  explicit operator U *() const {
    return (U *)Value;
  }
  template <typename I, typename = typename std::enable_if<std::is_integral<I>::value>::type>
  explicit operator I() const {
    return (I)(uintptr_t)Value;
  }
  RecordField &operator=(const RecordField &) = delete;

 private:
  friend class RecordWriter;
  T Value;
};

struct ZoadObject {
  RecordField<ZoadObject *> Next;
  RecordField<ZoadObject *> FirstChild;
  ZoadObject *Parent;
  int ClassIndex;
  RecordField<char *> Id;
  TagPair *CreationTags;
  RecordField<void *> BackendObject;
  RecordField<void *> InnerSizer;
  void *ContainerWindow;
  void **ParentStack;  // 64 entries, label "panelcache"
  void *OwnerWindow;
  int ParentDepth;
  int ChangeInProgress;
  int Visible;
  intptr_t *IdCache;  // zero-terminated, label "idcache"
  char *Text;
  int TextLength;
  int TextCapacity;
  char **ItemStrings;
  int *ItemIcons;
  int IconNumber;
  AttributeRow *AttributeTable;
  MethodRow *MethodTable;
  NotifyRecord *Notifications;
  char *UserDataString;
  int UserDataRef;
  char *NotifyData;
  int AttachState;  // 0 free, 1 attached, 2 context menu
  int GrowH, GrowV;
  char *HostStringBuffer;
  int HostStringCapacity;
  int RadioScratch;
  int HasSubmenu;
  int NotificationsInstalled;
  int CatalogId;
  int UseCount;
  // 1 once the ContextMenu pair (the application's too) holds a menu's
  // backend object instead of the name the loader copied there: from then on
  // the pair's data is not the record's to free, whatever happens to the
  // record's own backend object.
  int ContextMenuResolved;
  // Where the record is linked (a PlaceKind) and, for PlaceChild, the
  // record among whose children it is; Seen is 1 while the lookups' walks
  // reach it, and then its id and widgets are in the lookup tables.
  RecordField<ZoadObject *> Holder;
  RecordField<int> Place;
  RecordField<int> Seen;
  // The record's slot + 1 in the handle table (handles.h); 0 before its
  // first handle.
  RecordField<uint32_t> HandleIndex;
};

enum PlaceKind { PlaceNone, PlaceChild, PlaceWindow, PlaceDetached, PlaceApplication };

enum { PARENT_STACK_SIZE = 64, OBJECT_TEXT_INITIAL = 64 };

// One per watched (object, attribute) pair: 22 words.
struct NotifyRecord {
  NotifyRecord *Next;          // 0
  AttributeRow *Row;           // 1
  ZoadObject *Object;          // 2
  intptr_t Disabled;           // 3
  intptr_t EventValue;         // 4
  intptr_t Word5;              // 5 (backend)
  char *ParentId;              // 6 host allocation, freed once reported
  char *DroppedFiles;          // 7 NUL-separated, host allocation
  intptr_t Word8;              // 8 (backend)
  void *Item;                  // 9 list or tree item record
  intptr_t X, Y;               // 10, 11
  void *UserData[8];           // 12-19 wxMyUserData slots
  intptr_t LastValue;          // 20
  intptr_t OneShot;            // 21 drag or one-shot state
  // The message's class name, attribute name and id as the script VM keeps
  // them (registry references; 0 none), made at the record's first message
  // in MessageVM and given back when the record is freed. MessageId is the
  // id the third was made for.
  ScriptVM MessageVM;
  int MessageRefs[3];
  const char *MessageId;
  // The record's slot + 1 in the handle table (handles.h); 0 before its
  // first handle.
  uint32_t HandleIndex;
};

struct DetachedNode {
  RecordField<DetachedNode *> Next;
  RecordField<ZoadObject *> Object;
};

extern RecordField<ZoadObject *> ApplicationObject;
extern RecordField<ZoadObject *> WindowList;
extern RecordField<DetachedNode *> DetachedList;

// Makes a record; with a holder, links it among the holder's children
// (position -1 at the end, 0 first, n after the n-th), else leaves it
// unlinked.
int CreateObjectRecord(int cls, ZoadObject *holder, int position, ZoadObject **out, int textFlag,
                       const char *id);

// ---- changes to the tree
// The tree changes only through these functions and the free chain below.
// Each keeps the lookup tables right: a lookup after a change costs what
// one before it costs, and answers what the ordered walk answers. A record
// is linked in one place at a time: one that is linked is unlinked first.

// Links obj among holder's children (position as for CreateObjectRecord).
void LinkChild(ZoadObject *holder, ZoadObject *obj, int position);
// Links obj right after previous, in previous's list.
void LinkAfter(ZoadObject *previous, ZoadObject *obj);
// Appends a window to the window list.
void LinkWindow(ZoadObject *window);
// Takes obj out of its child list or the window list; its subtree stays
// with it.
void UnlinkObject(ZoadObject *obj);
// Makes app (NULL: none) the application record.
void SetApplicationRecord(ZoadObject *app);
// Fills node with obj and appends it to the detached list.
void AppendDetached(DetachedNode *node, ZoadObject *obj);
// Takes node out of the detached list; node->Object stays set, and is
// unlinked from then on.
void TakeDetached(DetachedNode *node);
// Takes obj's node out of the detached list and returns it (the caller
// frees it), NULL when obj is not a detached object.
DetachedNode *TakeDetachedObject(ZoadObject *obj);
// The id (the caller's allocation, or NULL), the backend object and the
// inner sizer of a record.
void SetObjectId(ZoadObject *obj, char *id);
void SetObjectWidget(ZoadObject *obj, void *widget);
void SetObjectInnerSizer(ZoadObject *obj, void *sizer);

// ---- lookups
ZoadObject *FindObjectById(const char *id);
// Calls visit for every record with an id that FindObjectById can find.
void ForEachIdentifiedObject(void (*visit)(ZoadObject *obj, void *context), void *context);
ZoadObject *FindObjectByWidget(void *widget);
// Gives back the tables' memory (FreeApplication does).
void FreeLookupIndexes(void);
// Records a lookup has looked at, the tables' probes included (for tests).
extern unsigned long ObjectLookupVisits;
// The walks of the tree the tables stand in for (for tests).
ZoadObject *LinearFindById(const char *id);
ZoadObject *LinearFindByWidget(void *widget);

// 1 when a and b hold the same bytes: how a kept lookup answer is checked,
// inline because the ids and names compared are a few bytes long.
inline int SameBytes(const char *a, const char *b) {
  while (*a == *b) {
    if (!*a) return 1;
    a++, b++;
  }
  return 0;
}
// The hash of an id under the host's case-insensitive comparison: ASCII
// letters folded, bytes of 0x80 and above left out.
size_t IdHash(const char *id);
// Clears every record's pointers to widget, a backend window that is being
// destroyed: a window takes its child windows with it, and records of
// objects made inside it (a detached button in a freed dialog, say) must not
// keep pointing at them. While records are being freed (and a freed
// object's widgets go), the records learn of it when the freeing is over.
void ForgetDestroyedWidget(void *widget);
// The same for count objects that go at once: a window with the sizers it
// owns. Sizers, menus and menu items are no windows, so their records learn
// of their end only this way: with the window that holds them, or with the
// menu bar that holds them.
void ForgetDestroyedWidgets(void *const *objects, int count);
// The backend object that shows obj: its own, or for an object realised
// inside its parent's control (column, tree entry, tool, status-bar item)
// that control. NULL when there is none, or when it has been destroyed: no
// command can reach the widget then.
void *WidgetOf(const ZoadObject *obj);
// 1 when inner is outer or one of the objects of outer's tree. The tree is
// walked: only columns and tree entries are sure to name their parent.
bool InTree(const ZoadObject *inner, const ZoadObject *outer);
NotifyRecord *FindNotification(ZoadObject *obj, uint32_t tag);
int CountColumns(ZoadObject *obj);
int CountIconColumns(ZoadObject *obj);
ZoadObject *GetColumnChild(ZoadObject *obj, int n);
int IndexOfColumn(ZoadObject *obj, ZoadObject *column);
void FreeObjectRecord(ScriptVM vm, ZoadObject *obj, int destroy);
void FreeObjectTree(ScriptVM vm, ZoadObject *obj, int destroy, int all, int self);
void FreeApplication(ScriptVM vm, int destroy);
void DisposeObject(ScriptVM vm, ZoadObject *obj, int keepBackend, int keepMenuRefs);
// Frees every record of a chain of detached nodes already out of the
// detached list, and the nodes (core/freeing.cpp; FreeApplication).
void FreeDetachedNodes(ScriptVM vm, DetachedNode *nodes);
void ReleaseContextMenuRefs(ZoadObject *first);
// Frees the given Node or Leaf found among holder's children (inside
// nodes too), or with all every Node and Leaf among them.
void RemoveTreeEntryObjects(ScriptVM vm, ZoadObject *holder, ZoadObject *entry, int all);
char **PackStringArray(char **strings);
int IsTrueString(const char *s);
void FreePointerArray(void **array);
void FreeArgTagList(TagPair *list, AttributeRow *table);
void FreeNotifyRecord(NotifyRecord *rec);
// Returns the pair of tag in the object's creation list, appending it with
// data when absent; NULL when out of memory.
TagPair *FindOrAddObjectTag(uintptr_t tag, ZoadObject *obj, intptr_t data);

// 1 when the record's BackendObject is a wx object of its own that the free
// chain may hand to DestroyWxObject. Columns, tree nodes and leaves, list
// items, toolbar buttons, status-bar items and accelerator items have none.
int OwnsWxObject(const ZoadObject *obj);
// Frees the string and colour data of an object's creation tags (the list
// itself stays).
void FreeCreationTagValues(ZoadObject *obj);
// The bit of a position in a 32-bit position mask; 0 for positions outside
// 0..31, so that no shift is ever 32 or more.
uint32_t PositionBit(int position);

// ---- provided by the XML loader and the image cache (called by FreeApplication)
// Leaves the XML element stack at depth 0 with root kind KindRoot.
void ResetElementStack(void);
// Frees every image cache entry with its bitmap.
void FreeImageCache(void);
