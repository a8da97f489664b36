// Default body of a service that FreeApplication calls and that another part
// of the core provides: the XML loader's element stack. It is weak; the
// loader defines the real one, which replaces it. Until then there is no
// stack to reset.
#include "velkara/object.h"

__attribute__((weak)) void ResetElementStack(void) {}
