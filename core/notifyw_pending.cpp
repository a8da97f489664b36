// Services of the list widgets that the event delivery calls before those
// widgets exist in this build.
//
// Weak definitions: the list column code defines the same function normally,
// and that strong definition replaces the one here at link time.
#include "velkara/events.h"

// No list columns yet: no column answers.
__attribute__((weak)) int GetColumnAttr(ZoadObject *, uint32_t, int *) { return 0; }
