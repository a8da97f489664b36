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

// The cache itself: the first entry, NULL when empty. New entries go to the
// end.
extern ImageCacheEntry *ImageCache;
// The entry of every one-shot load; never linked into the cache.
extern ImageCacheEntry OneShotImage;

enum { IMAGE_BRUSH = 0, IMAGE_ICON = 1 };

// Fetches image number of type from the host and makes a new bitmap of it
// (the caller's). The size and alpha outputs may be NULL. 0 or an error code;
// on failure *bitmap is NULL.
int LoadHostImage(int number, int type, int scale, void **bitmap, int *width, int *height,
                  int *alpha);

// 1 when the host has brush (icon) number, else 0. Hosts of interface 7 or
// below have no icons.
int BrushExists(int number);
int IconExists(int number);

// The first cache entry of (number, type), NULL when none.
ImageCacheEntry *FindCachedImage(int number, int type);

// Frees the first cache entry of (number, type), or with number -1 every
// entry of any type: each bitmap leaves every control's image list and is
// deleted. 0, or "Could not find specified image!" when number is not -1 and
// no entry matches.
int DropCachedImage(int number, int type);

// Loads the first cache entry of (number, type) again from the host with the
// scale flag it was loaded with; controls that show the old bitmap show the
// new one, and the old bitmap is deleted. 0, "Could not find specified
// image!", or the load's error (the entry is then unchanged).
int ReloadCachedImage(int number, int type);

// FreeImageCache (velkara/object.h) frees every entry with its bitmap.
