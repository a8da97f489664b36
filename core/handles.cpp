// The handle table: one slot per record that a widget keeps a handle of,
// holding the record's address while it lives. A freed record's slot is
// emptied and moves on to its next generation before it is reused, so a
// handle made before resolves to NULL. The table only grows: a slot's
// generation must outlive every handle of it, and wx may keep handles (in
// a window waiting for its delayed destruction) beyond any freeing.
#include "velkara/handles.h"
#include <stdlib.h>
#include "lookup.h"

namespace {

struct Slot {
  void *Record;  // NULL while free
  uint32_t Generation;
  uint32_t NextFree;  // the next free slot + 1, while free
};

struct HandleTable {
  Slot *Slots = nullptr;
  uint32_t Count = 0, Capacity = 0;
  uint32_t FreeHead = 0;  // the first free slot + 1; 0: none

  // The slot + 1 that record is in, where index (the record's own note of
  // it) still names it; 0 otherwise.
  uint32_t Holding(const void *record, uint32_t index) const {
    return index && index <= Count && Slots[index - 1].Record == record ? index : 0;
  }

  // A slot for record; 0 without memory.
  uint32_t Take(void *record) {
    uint32_t index = FreeHead;
    if (index) {
      FreeHead = Slots[index - 1].NextFree;
    } else {
      if (Count == Capacity) {
        if (Capacity >= (1u << 28)) return 0;
        uint32_t capacity = Capacity ? Capacity * 2 : 256;
        Slot *grown = (Slot *)realloc(Slots, (size_t)capacity * sizeof(Slot));
        if (!grown) return 0;
        Slots = grown;
        Capacity = capacity;
      }
      Slots[Count] = Slot{nullptr, 1, 0};
      index = ++Count;
    }
    Slots[index - 1].Record = record;
    Slots[index - 1].NextFree = 0;
    return index;
  }

  void *Resolve(uint32_t index, uint32_t generation) const {
    if (!index || index > Count) return nullptr;
    const Slot &s = Slots[index - 1];
    return s.Generation == generation ? s.Record : nullptr;
  }

  void Release(const void *record, uint32_t index) {
    if (!Holding(record, index)) return;
    Slot &s = Slots[index - 1];
    s.Record = nullptr;
    // Generation 0 is never given: a handle of all zeros names nothing.
    if (++s.Generation == 0) s.Generation = 1;
    s.NextFree = FreeHead;
    FreeHead = index;
  }
};

HandleTable ObjectHandles, NotifyHandles;

}  // namespace

ObjectHandle HandleOf(ZoadObject *obj) {
  if (!obj) return ObjectHandle{0, 0};
  uint32_t index = ObjectHandles.Holding(obj, obj->HandleIndex);
  if (!index) {
    index = ObjectHandles.Take(obj);
    if (!index) return ObjectHandle{0, 0};
    Put(obj->HandleIndex, index);
  }
  return ObjectHandle{index, ObjectHandles.Slots[index - 1].Generation};
}

ZoadObject *ResolveHandle(ObjectHandle handle) {
  return (ZoadObject *)ObjectHandles.Resolve(handle.Index, handle.Generation);
}

void ReleaseObjectHandle(ZoadObject *obj) {
  if (!obj || !obj->HandleIndex) return;
  ObjectHandles.Release(obj, obj->HandleIndex);
  Put(obj->HandleIndex, 0);
}

NotifyHandle NotifyHandleOf(NotifyRecord *record) {
  if (!record) return NotifyHandle{0, 0};
  uint32_t index = NotifyHandles.Holding(record, record->HandleIndex);
  if (!index) {
    index = NotifyHandles.Take(record);
    if (!index) return NotifyHandle{0, 0};
    record->HandleIndex = index;
  }
  return NotifyHandle{index, NotifyHandles.Slots[index - 1].Generation};
}

NotifyRecord *ResolveNotifyHandle(NotifyHandle handle) {
  return (NotifyRecord *)NotifyHandles.Resolve(handle.Index, handle.Generation);
}

void ReleaseNotifyHandle(NotifyRecord *record) {
  if (!record || !record->HandleIndex) return;
  NotifyHandles.Release(record, record->HandleIndex);
  record->HandleIndex = 0;
}
