// Services of the list and tree widgets that realisation calls. They are
// weak: the list and tree code defines the real ones, which replace these.
// Until then no list or tree can be realised, so there is nothing to size.
#include "velkara/backend.h"

__attribute__((weak)) void RefreshColumnWidths(ZoadObject *) {}
