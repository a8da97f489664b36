// Display and requester services that are not in this build yet.
//
// Every function here is a weak definition that answers "not available":
// NULL for a new object, 0 for a success flag, the host's error for an
// operation that reports one, nothing for the others. The file that
// implements a service defines it normally, and that strong definition
// replaces the one here at link time without this file changing.
#include "velkara/backend.h"
#include "velkara/errors.h"
#include <stdlib.h>

#define WEAK __attribute__((weak))

namespace adapter {

WEAK void *OpenDisplay(const char *, int, int, int, int, int, CvTag *) { return nullptr; }
WEAK int CloseDisplay(void *) { return 0; }
WEAK int ChangeBufferSize(void *, int, int) { return HOSTERR_BUFFER_RESIZE; }
WEAK int ShowHideDisplay(void *, int) { return 0; }
WEAK int SizeMoveDisplay(void *, int, int, int, int) { return 0; }
WEAK void SetDisplayTitle(void *, const char *) {}
WEAK void ActivateDisplay(void *) {}
WEAK int SetDisplayAttributes(void *, CvTag *) { return 0; }
WEAK void GetMousePos(void *, int *x, int *y) {
  if (x) *x = 0;
  if (y) *y = 0;
}
WEAK uint32_t GetQualifiers(void *) { return 0; }
WEAK int BltBitMap(void *, void *, int *, int) { return 0; }
WEAK void RectFill(void *, int, int, int, int, uint32_t) {}
WEAK void WritePixel(void *, int, int, uint32_t) {}
WEAK void Line(void *, int, int, int, int, uint32_t) {}
WEAK void VWait(void *) {}
WEAK void SetDisplayDropTarget(void *, int) {}

WEAK int SystemRequest(CvContext, const char *, const char *, int, int *, CvTag *) {
  return HOSTERR_WRONG_USAGE;
}
WEAK int FileRequest(CvContext, const char *, int, char **, CvTag *) { return HOSTERR_WRONG_USAGE; }
WEAK int PathRequest(CvContext, const char *, intptr_t, char **, CvTag *) {
  return HOSTERR_WRONG_USAGE;
}
WEAK int StringRequest(CvContext, const char *, const char *, int, char **, CvTag *) {
  return HOSTERR_WRONG_USAGE;
}
WEAK int ListRequest(CvContext, const char *, const char *, const char *, intptr_t, int *, CvTag *) {
  return HOSTERR_WRONG_USAGE;
}
WEAK int FontRequest(CvContext, const char *, intptr_t, char **, int *, CvTag *) {
  return HOSTERR_WRONG_USAGE;
}
WEAK int ColorRequest(CvContext, const char *, intptr_t, int *, CvTag *) {
  return HOSTERR_WRONG_USAGE;
}
WEAK void FreeRequest(CvContext, void *result) { free(result); }  // results come from malloc

}  // namespace adapter
