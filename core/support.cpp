// Tag lists: the walker, lookups, the bounded copy and the variadic setter.
#include <stdio.h>
#include "velkara/realise.h"
#include "velkara/tags.h"

TagPair *NextTag(TagPair **cursor) {
  if (!cursor) return nullptr;
  TagPair *p = *cursor;
  while (p) {
    switch (p->Tag) {
      case TAG_DONE:
        p = nullptr;
        break;
      case TAG_IGNORE:
        p++;
        break;
      case TAG_MORE:
        p = (TagPair *)p->Data;
        break;
      case TAG_SKIP:
        // A negative count would walk backwards (or stay on this pair
        // for ever): it skips this pair only.
        p += (p->Data > 0 ? p->Data : 0) + 1;
        break;
      default:
        *cursor = p + 1;
        return p;
    }
  }
  *cursor = nullptr;
  return nullptr;
}

TagPair *FindTag(uintptr_t tag, TagPair *list) {
  TagPair *cursor = list;
  while (TagPair *p = NextTag(&cursor))
    if (p->Tag == tag) return p;
  return nullptr;
}

intptr_t GetTagValue(uintptr_t tag, TagPair *list, intptr_t def) {
  TagPair *p = FindTag(tag, list);
  return p ? p->Data : def;
}

intptr_t TagValueOrZero(TagPair *list, uintptr_t tag) { return GetTagValue(tag, list, 0); }

void CopyTagList(const TagPair *source, TagPair *buffer) {
  const int kMaxPairs = TAG_COPY_PAIRS - 1;
  int end = 0;  // index of the terminating pair in buffer
  if (source) {
    while (end < kMaxPairs && source[end].Tag != TAG_DONE) {
      buffer[end] = source[end];
      end++;
    }
  }
  if (end == kMaxPairs) printf("*** TAGS BUF OVERFLOW!!\n");
  // The pair at end is the source's own 0 pair (copied with its data) or the
  // terminator of a cut list.
  if (source && end < kMaxPairs) buffer[end] = source[end];
  else buffer[end] = TagPair{TAG_DONE, 0};

  // The copy stops at the first 0 tag even when that pair is data inside a
  // tag-3 skip, and a cut can fall inside a skip: either way a skip may now
  // reach past the terminator into pairs that were never copied. Such a skip
  // becomes the end of the list, which is where the walk would have stopped
  // within the copied pairs anyway.
  int i = 0;
  while (i < end) {
    uintptr_t tag = buffer[i].Tag;
    if (tag == TAG_SKIP) {
      intptr_t n = buffer[i].Data > 0 ? buffer[i].Data : 0;
      if (n > end - i - 1) {
        buffer[i] = TagPair{TAG_DONE, 0};
        break;
      }
      i += (int)n + 1;
    } else {
      i++;
    }
  }
}

size_t CountTagPairs(const TagPair *list) {
  size_t n = 0;
  if (list)
    while (list[n].Tag != TAG_DONE) n++;
  return n;
}
