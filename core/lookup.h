// The lookup index (lookup.cpp) as the changes to the object tree
// (objects.cpp) reach it: the one writer of the record fields the lookups
// see, and the keys of the records that the walks reach ("seen" records),
// added and dropped as records are linked, unlinked and given new ids or
// widgets.
#pragma once
#include "velkara/object.h"
#include "velkara/classes.h"

// The one writer of the fields that the lookups see.
class RecordWriter {
 public:
  template <typename T>
  static void Set(RecordField<T> &field, T value) {
    field.Value = value;
  }
};

template <typename T, typename V>
inline void Put(RecordField<T> &field, V value) {
  RecordWriter::Set<T>(field, (T)value);
}

// Whether the walks descend into o's children.
inline bool Descends(const ZoadObject *o) {
  return o->FirstChild && CanHaveChildren(o->FirstChild, o->ClassIndex);
}

// Toolbar buttons are addressed by number and own no backend object.
inline bool HasWidget(const ZoadObject *o) { return o->ClassIndex != ClassToolbarButton; }

namespace lookup {

// Seen records; below INDEX_MIN_RECORDS of them a walk is as cheap as a
// table.
extern int SeenCount;
// A record's id, and its widget keys (backend object and inner sizer),
// enter or leave the tables.
void AddIdKey(ZoadObject *o);
void DropIdKey(ZoadObject *o);
void AddWidgetKeys(ZoadObject *o);
void DropWidgetKeys(ZoadObject *o);
// o and, where the walks descend, its subtree: the walks reach them now.
void See(ZoadObject *o);
// o and the seen records of its subtree: the walks no longer reach them.
void Unsee(ZoadObject *o);

}  // namespace lookup
