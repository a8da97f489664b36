// The variadic form of the attribute setter, used by realisation and
// CreateApp. Kept apart from the tag-list functions, which need no backend.
#include <stdarg.h>
#include "velkara/backend.h"
#include "velkara/object.h"
#include "velkara/realise.h"
#include "velkara/tags.h"

void SetAttrsTags(ZoadObject *record, ...) {
  // The arguments are read only up to the 0 tag, and never more pairs than
  // the buffer holds: a longer list is cut (CopyTagList complains).
  TagPair collected[TAG_COPY_PAIRS];
  int n = 0;
  va_list ap;
  va_start(ap, record);
  for (; n < TAG_COPY_PAIRS - 1; n++) {
    intptr_t tag = va_arg(ap, intptr_t);
    if (tag == 0) break;
    collected[n].Tag = (uintptr_t)tag;
    collected[n].Data = va_arg(ap, intptr_t);
  }
  va_end(ap);
  if (n < TAG_COPY_PAIRS - 1) collected[n] = TagPair{TAG_DONE, 0};
  TagPair buffer[TAG_COPY_PAIRS];
  CopyTagList(collected, buffer);
  if (record && record->BackendObject) SetWidgetAttrs(record, record->BackendObject, buffer);
}
