// The widget backend entry points that the core's free chain can reach, for
// the core-only fuzz build. The loader creates no widget, so none of them
// has anything to do here.
#include <stdint.h>
#include "velkara/backend.h"

void DestroyWxObject(void *object) {}
void ReleaseWindowIds(intptr_t *idCache) {}
void FreeImageRegistry(void) {}
void DeleteBitmap(void *bitmap) {}
