// Services the entry points call whose owning parts of the core are not in
// this build yet.
//
// These are weak definitions: the file that implements a service defines it
// normally, and that strong definition replaces the one here at link time
// without this file changing. Until then each does what is right while its
// part does not exist: there are no class tables to link, no element stack,
// no application to free, no About image and no notification to describe.
#include "velkara/classes.h"
#include "velkara/lifecycle.h"
#include "velkara/object.h"

__attribute__((weak)) void FreeAboutImage(void) {}
__attribute__((weak)) void FillEventMessage(CvVM, uintptr_t, void *) {}
