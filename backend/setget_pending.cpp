// List column attributes that Set and Get hand to the list widgets. They are
// weak: the list code defines the real ones, which replace these. Until then
// no list is realised, so no column takes a list or answers a tag.
#include "velkara/backend.h"

__attribute__((weak)) int SetColumnAttrs(ZoadObject *, TagPair *) { return 0; }
__attribute__((weak)) int GetColumnAttr(ZoadObject *, uint32_t, intptr_t *) { return 0; }
