// Handles of records: what a widget keeps instead of a record's address. A
// handle is a slot of the handle table and the generation the slot had when
// the handle was made. Freeing a record (FreeObjectRecord, FreeNotifyRecord)
// empties its slot and moves the slot on to its next generation, so every
// handle of the record resolves to NULL from then on, wherever it is kept,
// also once the slot is given to another record.
#pragma once
#include <stdint.h>
#include "velkara/object.h"

struct ObjectHandle {
  uint32_t Index;  // the slot + 1; 0: no record
  uint32_t Generation;
};
struct NotifyHandle {
  uint32_t Index;  // the slot + 1; 0: no record
  uint32_t Generation;
};

// The handle of obj (NULL: none), giving it a slot at its first handle. No
// handle when the table cannot grow (no memory): it resolves as a freed
// record does.
ObjectHandle HandleOf(ZoadObject *obj);
// The record of handle; NULL once it is freed, and for none.
ZoadObject *ResolveHandle(ObjectHandle handle);
NotifyHandle NotifyHandleOf(NotifyRecord *record);
NotifyRecord *ResolveNotifyHandle(NotifyHandle handle);
// The free chain: the record's handles resolve to NULL from now on.
void ReleaseObjectHandle(ZoadObject *obj);
void ReleaseNotifyHandle(NotifyRecord *record);

// A record as a widget keeps it: made from the record's address, read as the
// address while the record lives and as NULL once it is freed. Every read
// resolves the handle again.
class ObjectRef {
 public:
  ObjectRef() : Handle{0, 0} {}
  explicit ObjectRef(ZoadObject *obj) : Handle(HandleOf(obj)) {}
  ZoadObject *Get() const { return ResolveHandle(Handle); }
  operator ZoadObject *() const { return Get(); }
  void Reset() { Handle = ObjectHandle{0, 0}; }

 private:
  ObjectHandle Handle;
};

class NotifyRef {
 public:
  NotifyRef() : Handle{0, 0} {}
  explicit NotifyRef(NotifyRecord *record) : Handle(NotifyHandleOf(record)) {}
  NotifyRecord *Get() const { return ResolveNotifyHandle(Handle); }
  operator NotifyRecord *() const { return Get(); }

 private:
  NotifyHandle Handle;
};
