// Default bodies of the construction-scope entry points that the core's free
// chain reaches. They are weak and do nothing, which is safe for NULL and for
// any handle; the widget backend defines the real ones, which replace these.
#include "velkara/backend.h"

#define WEAK __attribute__((weak))

WEAK void DestroyWxObject(void *object) {}
WEAK void ReleaseWindowIds(intptr_t *idCache) {}
