// The widget backend entry points that the core can reach from the loader,
// for the core-only fuzz build. The loader creates no widget; images it
// would cache cannot be made here (BitmapFromHost gives none), which the
// core reports as an error like any failed bitmap.
#include <stdint.h>
#include "velkara/backend.h"
#include "velkara/events.h"
#include "velkara/services.h"

void DestroyWxObject(void *object) {}
void DestroyFreedWidgets(void *const *objects, int count) {}
void ReleaseWindowIds(intptr_t *idCache) {}
void ReleaseNotifyBindings(NotifyRecord *record) {}
void DeleteDestroyedWindows(void) {}

// Reached from the free path and the realisation code that the loader's
// objects link with; the loader realises nothing, so none of them runs.
int WindowTakesWidget(void *, void *) { return 0; }
int WidgetHolds(void *, void *) { return 0; }
void ReleaseMenuBar(void *, void *) {}
void *BeginGroupContainer(void *, ZoadObject *, int, ZoadObject *) { return nullptr; }
void EndGroup(ZoadObject *, int, ZoadObject *) {}
void *BeginSplitter(ZoadObject *, ZoadObject *) { return nullptr; }
void PopParent(ZoadObject *) {}
int PreCreateHook(ZoadObject *, TagPair *) { return 0; }
void BindCloseHandler(ZoadObject *) {}
void BindAdvanceOnCR(ZoadObject *) {}
void *CreateWidget(const char *, TagPair *) { return nullptr; }
int FactoryError;
void *BeginBookCtrl(ZoadObject *, ZoadObject *) { return nullptr; }
void SetWidgetAttrs(ZoadObject *, void *, TagPair *) {}
int GetWidgetAttr(ZoadObject *, uint32_t, void *, intptr_t *) { return 0; }
intptr_t DoWidgetMethod(ZoadObject *, void *, intptr_t *, int *error) {
  if (error) *error = 0;
  return 0;
}

// The image services the core calls (velkara/services.h), filled before the
// fuzzer starts as the plug-in's list code fills them.
namespace {

[[maybe_unused]] const bool ImageServicesFilled = [] {
  CoreListServices &core = CoreListCalls;
  core.FreeImageRegistry = [] {};
  core.DeleteBitmap = [](void *) {};
  core.BitmapFromHost = [](const uint32_t *, int, int) -> void * { return nullptr; };
  core.UnregisterImages = [](void *, void *) {};
  core.ReplaceImage = [](void *, void *) {};
  core.ImageHandleOf = [](void *) -> uint32_t { return 0; };
  return true;
}();

}  // namespace
