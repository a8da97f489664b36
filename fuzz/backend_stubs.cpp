// The widget backend entry points that the core can reach from the loader,
// for the core-only fuzz build. The loader creates no widget; images it
// would cache cannot be made here (BitmapFromHost gives none), which the
// core reports as an error like any failed bitmap.
#include <stdint.h>
#include "velkara/backend.h"
#include "velkara/events.h"

void DestroyWxObject(void *object) {}
void DestroyFreedWidgets(void *const *objects, int count) {}
void ReleaseWindowIds(intptr_t *idCache) {}
void FreeImageRegistry(void) {}
void DeleteBitmap(void *bitmap) {}
void *BitmapFromHost(const uint32_t *pixels, int width, int height) { return nullptr; }
void UnregisterImages(void *imageList, void *bitmap) {}
void ReplaceImage(void *oldBitmap, void *newBitmap) {}
uint32_t ImageHandleOf(void *bitmap) { return 0; }
void ReleaseNotifyBindings(NotifyRecord *record) {}
void DeleteDestroyedWindows(void) {}
// The loader makes no script calls: none is ever in progress.
int SyncCallDepth(void) { return 0; }
