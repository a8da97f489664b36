// Services of other families that the list code calls. They are weak: the
// owners' definitions replace them. Until the synchronous script calls exist,
// a CompareItems callback answers "not available" and the comparison counts
// as equal.
#include "wxlists.h"

__attribute__((weak)) int CallSortCallback(NotifyRecord *, const char *, const char *, int *) {
  return 1055;
}

__attribute__((weak)) int CallListCallback(int, int, const char *, NotifyRecord *, int *) { return 1055; }
