// Weak default bodies of the tag-list walkers, so that the object records can
// be built and tested before the tag-list module is in the tree. The tag-list
// module's strong definitions replace them.
#include "velkara/tags.h"

#define WEAK __attribute__((weak))

WEAK TagPair *NextTag(TagPair **cursor) {
  if (!cursor) return NULL;
  TagPair *p = *cursor;
  while (p) {
    switch (p->Tag) {
      case TAG_DONE:
        *cursor = NULL;
        return NULL;
      case TAG_IGNORE:
        p++;
        break;
      case TAG_MORE:
        p = (TagPair *)p->Data;
        break;
      case TAG_SKIP:
        p += (size_t)p->Data + 1;
        break;
      default:
        *cursor = p + 1;
        return p;
    }
  }
  *cursor = NULL;
  return NULL;
}

WEAK TagPair *FindTag(uintptr_t tag, TagPair *list) {
  TagPair *cursor = list, *p;
  while ((p = NextTag(&cursor)))
    if (p->Tag == tag) return p;
  return NULL;
}

WEAK intptr_t GetTagValue(uintptr_t tag, TagPair *list, intptr_t def) {
  TagPair *p = FindTag(tag, list);
  return p ? p->Data : def;
}

WEAK intptr_t TagValueOrZero(TagPair *list, uintptr_t tag) { return GetTagValue(tag, list, 0); }

WEAK size_t CountTagPairs(const TagPair *list) {
  size_t n = 0;
  if (list)
    while (list[n].Tag != TAG_DONE) n++;
  return n;
}
