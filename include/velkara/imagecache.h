// The image cache: host brushes and icons turned into backend bitmaps.
#pragma once
#include <stdint.h>

// 0 when image number of type (0 brush, 1 icon, other types pass) exists,
// else the brush or icon graphics-data message with the number.
int CheckImageExists(int number, int type);

// Loads (or finds) image number of type into the cache and gives the handle
// by which an inline image code names the cached bitmap; the image list
// registry checks that handle before it uses it. 0 or an error code.
int ObtainImageHandle(int number, int type, int scale, uint32_t *handle);

// One cached image (host allocation "mi", cleared). Entries are found by
// (Number, Type) only.
struct ImageCacheEntry {
  ImageCacheEntry *Next;
  void *Bitmap;  // the backend bitmap (a wxBitmap made by BitmapFromHost)
  int Number;
  int Width, Height;  // as the host delivered them
  int Type;           // 0 brush, 1 icon
  int Scale;          // scale flag it was loaded with
  int Alpha;          // the pixels carry alpha
};

// Loads image number of type (0 brush, 1 icon). With oneShot the image goes
// into one static entry that the cache neither keeps nor frees (its bitmap is
// the caller's); otherwise the cache is searched and a miss appends a new
// entry. 0 with *entry set, or an error code.
int ObtainImage(int number, int type, int scale, int oneShot, ImageCacheEntry **entry);
