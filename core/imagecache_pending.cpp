// Weak stand-ins until the image cache is built; its definitions replace
// these. Without a cache no image can be obtained.
#include "velkara/imagecache.h"
#include "velkara/errors.h"

__attribute__((weak)) int CheckImageExists(int number, int type) { return 0; }

__attribute__((weak)) int ObtainImageHandle(int number, int type, int scale, uint32_t *handle) {
  return FailWithNumber(type == 1 ? MSG_IconData : MSG_BrushData, number);
}
