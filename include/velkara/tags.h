// Tag lists: arrays of {tag, data} pairs ending with tag 0.
#pragma once
#include <stdint.h>
#include <stddef.h>

// Control tags.
enum : uintptr_t {
  TAG_DONE = 0,  // end of the list
  TAG_IGNORE = 1,  // skip this pair
  TAG_MORE = 2,  // continue at the TagPair array in Data (NULL ends)
  TAG_SKIP = 3,  // skip this pair and the next Data pairs
};

// Internal tags that realisation adds for the widget factory.
enum : uintptr_t {
  TAG_PARENT_OBJECT = 0x80000087,   // ZoadObject whose container window is the parent
  TAG_SELF_OBJECT = 0x80000031,     // the object's own ZoadObject (windows, containers)
  TAG_WIDGET_SELF = 0x80000097,     // always-passed row; realisation writes the object into it
  TAG_HAS_SUBMENU = 0x8000003d,     // menus and menu items: 1 when carrying a submenu
  TAG_PRE_PARENT = 0x80000085,      // container's backend window made before the container
  TAG_MENUBAR_OBJECT = 0x80000066,  // backend object of the window's Menubar
  TAG_ACCEL_OBJECT = 0x800000d5,    // backend object of the window's Accelerator
};

struct TagPair {
  uintptr_t Tag;
  intptr_t Data;
};

enum { TAG_COPY_PAIRS = 128 };

// Returns the next ordinary pair and advances the cursor; NULL at the end.
TagPair *NextTag(TagPair **cursor);
// First ordinary pair with this tag, or NULL.
TagPair *FindTag(uintptr_t tag, TagPair *list);
intptr_t GetTagValue(uintptr_t tag, TagPair *list, intptr_t def);
intptr_t TagValueOrZero(TagPair *list, uintptr_t tag);
// Copies at most 127 pairs verbatim into buffer (TAG_COPY_PAIRS pairs) and
// always terminates it.
void CopyTagList(const TagPair *source, TagPair *buffer);
// Counts the pairs of a list flat (control tags counted, not followed) up to
// and not including the 0 pair.
size_t CountTagPairs(const TagPair *list);
