// Weak stand-ins for core symbols that the backend uses and that the object
// tree and tag list code of the core defines. The core's strong definitions
// replace them whenever they are linked in; these keep the backend linkable
// and testable on its own. Delete this file once the core provides them.
#include "velkara/object.h"
#include "velkara/tags.h"

__attribute__((weak)) ZoadObject *ApplicationObject = nullptr;
__attribute__((weak)) ZoadObject *WindowList = nullptr;
__attribute__((weak)) DetachedNode *DetachedList = nullptr;

static ZoadObject *FindInTree(ZoadObject *obj, void *widget) {
  for (; obj; obj = obj->Next) {
    if (obj->BackendObject == widget) return obj;
    if (ZoadObject *found = FindInTree(obj->FirstChild, widget)) return found;
  }
  return nullptr;
}

__attribute__((weak)) ZoadObject *FindObjectByWidget(void *widget) {
  if (!widget) return nullptr;
  if (ApplicationObject && ApplicationObject->BackendObject == widget) return ApplicationObject;
  if (ZoadObject *found = FindInTree(WindowList, widget)) return found;
  for (DetachedNode *node = DetachedList; node; node = node->Next) {
    if (!node->Object) continue;
    if (node->Object->BackendObject == widget) return node->Object;
    if (ZoadObject *found = FindInTree(node->Object->FirstChild, widget)) return found;
  }
  return nullptr;
}

__attribute__((weak)) TagPair *NextTag(TagPair **cursor) {
  TagPair *p = *cursor;
  while (p) {
    switch (p->Tag) {
      case TAG_DONE:
        *cursor = nullptr;
        return nullptr;
      case TAG_IGNORE:
        p++;
        break;
      case TAG_MORE:
        p = (TagPair *)p->Data;
        break;
      case TAG_SKIP:
        p += p->Data + 1;
        break;
      default:
        *cursor = p + 1;
        return p;
    }
  }
  *cursor = nullptr;
  return nullptr;
}

__attribute__((weak)) TagPair *FindTag(uintptr_t tag, TagPair *list) {
  TagPair *cursor = list;
  while (TagPair *pair = NextTag(&cursor))
    if (pair->Tag == tag) return pair;
  return nullptr;
}

__attribute__((weak)) intptr_t GetTagValue(uintptr_t tag, TagPair *list, intptr_t def) {
  TagPair *pair = FindTag(tag, list);
  return pair ? pair->Data : def;
}
