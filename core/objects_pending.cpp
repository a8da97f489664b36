// Default bodies of services that FreeApplication calls and that other parts
// of the core provide: the XML loader's element stack and the image cache.
// They are weak; the loader and the image cache define the real ones, which
// replace these. Until then there is no stack or cache to reset.
#include "velkara/object.h"

__attribute__((weak)) void ResetElementStack(void) {}
