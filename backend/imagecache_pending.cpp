// Default of the image cache lookup that widgets with images call. It is
// weak and obtains nothing; the image cache defines the real one.
#include "velkara/errors.h"
#include "velkara/imagecache.h"

__attribute__((weak)) int ObtainImage(int number, int type, int scale, int oneShot,
                                      ImageCacheEntry **entry) {
  if (entry) *entry = nullptr;
  return FailWithNumber(type == 1 ? MSG_IconData : MSG_BrushData, number);
}
