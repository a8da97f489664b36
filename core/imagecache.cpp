// The image cache: host brushes and icons, fetched as 32-bit ARGB pixels and
// turned into backend bitmaps. Images shown by lists, trees, menus and inline
// image codes are kept here so that every use of one image shares one bitmap;
// one-shot loads (an image widget's picture) go into a single static entry
// and their bitmap belongs to the caller.
//
// The cache is a list in order of loading. Beside it an open-addressing
// index by (number, type) keeps lookups constant-time when a script shows
// many different images; when the index cannot be allocated the lookups walk
// the list instead.
#include "velkara/imagecache.h"

#include <string.h>

#include "velkara/backend.h"
#include "velkara/errors.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/services.h"

ImageCacheEntry *ImageCache;
ImageCacheEntry OneShotImage;

namespace {

ImageCacheEntry *CacheTail;
size_t CacheCount;

ImageCacheEntry **Index;  // host allocation "miindex"; NULL: walk the list
size_t IndexSize;         // a power of two, 0 without an index

// Largest side of a host image the cache accepts; the host's own data is
// outside input as far as sizes go.
const int MaxImageSide = 32767;

size_t IndexSlot(int number, int type) {
  uint64_t key = (uint64_t)(uint32_t)number << 32 | (uint32_t)type;
  key *= 0x9E3779B97F4A7C15ull;
  return (size_t)(key >> 32) & (IndexSize - 1);
}

void IndexPut(ImageCacheEntry *entry) {
  size_t i = IndexSlot(entry->Number, entry->Type);
  while (Index[i]) i = (i + 1) & (IndexSize - 1);
  Index[i] = entry;
}

void DropIndex(void) {
  HostFree(Index);
  Index = NULL;
  IndexSize = 0;
}

// Makes the index hold every cache entry, in a table at most half full. A
// table that is big enough is refilled in place; a bigger one is allocated,
// and when that fails the index is dropped.
void RebuildIndex(void) {
  size_t want = 64;
  while (want < CacheCount * 2) want *= 2;
  if (want > IndexSize) {
    ImageCacheEntry **table =
        (ImageCacheEntry **)HostAllocClear(want * sizeof(ImageCacheEntry *), "miindex");
    DropIndex();
    if (!table) return;
    Index = table;
    IndexSize = want;
  } else {
    memset(Index, 0, IndexSize * sizeof(ImageCacheEntry *));
  }
  for (ImageCacheEntry *e = ImageCache; e; e = e->Next) IndexPut(e);
}

void AppendEntry(ImageCacheEntry *entry) {
  entry->Next = NULL;
  if (CacheTail) CacheTail->Next = entry;
  else ImageCache = entry;
  CacheTail = entry;
  CacheCount++;
  if (Index && CacheCount * 2 <= IndexSize) IndexPut(entry);
  else RebuildIndex();
}

// Unlinks entry (prev is the one before it, NULL for the head) and frees it
// with its bitmap.
void FreeEntry(ImageCacheEntry *prev, ImageCacheEntry *entry) {
  if (prev) prev->Next = entry->Next;
  else ImageCache = entry->Next;
  if (CacheTail == entry) CacheTail = prev;
  CacheCount--;
  // The bitmap leaves every control's image list before it goes.
  CoreListCalls.UnregisterImages(NULL, entry->Bitmap);
  CoreListCalls.DeleteBitmap(entry->Bitmap);
  HostFree(entry);
}

int UsablePixels(const uint32_t *pixels, int width, int height) {
  return pixels && width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide;
}

int LoadIcon(int number, int scale, void **bitmap, int *width, int *height, int *alpha) {
  // The icon calls exist from interface 8 on; older hosts have no icons.
  if (!HostInterfaceAbove(7)) return FailWithNumber(MSG_IconData, number);
  int mode = (InterpolateGui ? 8 : 0) + (scale == 0 ? 2 : 0);
  CvIconPixels *icon = HostGetIconPixels(number, mode);
  if (!icon) return FailWithNumber(MSG_IconData, number);
  // An empty or absurd image is refused before any bitmap is made.
  if (!UsablePixels(icon->Pixels, icon->Width, icon->Height)) {
    HostFreeIconPixels(icon);
    return FailWithNumber(MSG_IconData, number);
  }
  *bitmap = CoreListCalls.BitmapFromHost(icon->Pixels, icon->Width, icon->Height);
  *width = icon->Width;
  *height = icon->Height;
  *alpha = (icon->Flags & CV_ICON_ALPHA) != 0;
  HostFreeIconPixels(icon);
  return *bitmap ? 0 : HOSTERR_NOMEM;
}

int LoadBrush(int number, int scale, void **bitmap, int *width, int *height, int *alpha) {
  int mode = (scale ? 1 : 0) + (InterpolateGui ? 2 : 0);
  int w = 0, h = 0, a = 0;
  CvTag tags[] = {{CV_BRUSH_WIDTH, (intptr_t)&w},
                  {CV_BRUSH_HEIGHT, (intptr_t)&h},
                  {CV_BRUSH_ALPHA, (intptr_t)&a},
                  {CV_BRUSH_MODE, (intptr_t)mode},
                  {0, 0}};
  const uint32_t *pixels = HostGetBrushPixels(number, tags);
  if (!pixels) return FailWithNumber(MSG_BrushData, number);
  if (!UsablePixels(pixels, w, h)) {
    HostFreeBrushPixels(pixels);
    return FailWithNumber(MSG_BrushData, number);
  }
  *bitmap = CoreListCalls.BitmapFromHost(pixels, w, h);
  *width = w;
  *height = h;
  *alpha = a != 0;
  HostFreeBrushPixels(pixels);
  return *bitmap ? 0 : HOSTERR_NOMEM;
}

}  // namespace

int LoadHostImage(int number, int type, int scale, void **bitmap, int *width, int *height,
                  int *alpha) {
  void *made = NULL;
  int w = 0, h = 0, a = 0;
  int err = type == IMAGE_BRUSH ? LoadBrush(number, scale, &made, &w, &h, &a)
                                : LoadIcon(number, scale, &made, &w, &h, &a);
  *bitmap = err ? NULL : made;
  if (err) return err;
  if (width) *width = w;
  if (height) *height = h;
  if (alpha) *alpha = a;
  return 0;
}

ImageCacheEntry *FindCachedImage(int number, int type) {
  if (Index) {
    for (size_t i = IndexSlot(number, type); Index[i]; i = (i + 1) & (IndexSize - 1))
      if (Index[i]->Number == number && Index[i]->Type == type) return Index[i];
    return NULL;
  }
  for (ImageCacheEntry *e = ImageCache; e; e = e->Next)
    if (e->Number == number && e->Type == type) return e;
  return NULL;
}

int ObtainImage(int number, int type, int scale, int oneShot, ImageCacheEntry **entry) {
  if (entry) *entry = NULL;
  ImageCacheEntry *found = oneShot ? NULL : FindCachedImage(number, type);
  if (!found) {
    void *bitmap;
    int width, height, alpha;
    int err = LoadHostImage(number, type, scale, &bitmap, &width, &height, &alpha);
    if (err) return err;
    if (oneShot) {
      found = &OneShotImage;
      memset(found, 0, sizeof *found);
    } else {
      found = (ImageCacheEntry *)HostAllocClear(sizeof(ImageCacheEntry), "mi");
      if (!found) {
        CoreListCalls.DeleteBitmap(bitmap);
        return HOSTERR_NOMEM;
      }
    }
    found->Bitmap = bitmap;
    found->Number = number;
    found->Width = width;
    found->Height = height;
    found->Type = type;
    found->Scale = scale;
    found->Alpha = alpha;
    if (!oneShot) AppendEntry(found);
  }
  if (entry) *entry = found;
  return 0;
}

int ObtainImageHandle(int number, int type, int scale, uint32_t *handle) {
  if (handle) *handle = 0;
  ImageCacheEntry *entry;
  int err = ObtainImage(number, type, scale, 0, &entry);
  if (err) return err;
  if (handle) *handle = CoreListCalls.ImageHandleOf(entry->Bitmap);
  return 0;
}

int BrushExists(int number) {
  if (HostInterfaceAbove(7)) return HostObjectExists(CV_OBJECT_BRUSH, number) != 0;
  // Older hosts: asking for the brush's RGB data with tag 1 = 1 is a plain
  // existence check.
  CvTag tags[] = {{1, 1}, {0, 0}};
  CvRGBData *data = HostGetRGBData(number, tags);
  if (!data) return 0;
  HostFreeRGBData(data);
  return 1;
}

int IconExists(int number) {
  if (!HostInterfaceAbove(7)) return 0;
  return HostObjectExists(CV_OBJECT_ICON, number) != 0;
}

int CheckImageExists(int number, int type) {
  if (type == IMAGE_BRUSH && !BrushExists(number)) return FailWithNumber(MSG_BrushData, number);
  if (type == IMAGE_ICON && !IconExists(number)) return FailWithNumber(MSG_IconData, number);
  return 0;
}

int DropCachedImage(int number, int type) {
  if (number == -1) {
    FreeImageCache();
    return 0;
  }
  ImageCacheEntry *prev = NULL;
  for (ImageCacheEntry *e = ImageCache; e; prev = e, e = e->Next) {
    if (e->Number != number || e->Type != type) continue;
    FreeEntry(prev, e);
    if (Index) RebuildIndex();
    return 0;
  }
  return ErrorCode(MSG_ImageNotFound);
}

int ReloadCachedImage(int number, int type) {
  ImageCacheEntry *entry = FindCachedImage(number, type);
  if (!entry) return ErrorCode(MSG_ImageNotFound);
  void *bitmap;
  int width, height, alpha;
  int err = LoadHostImage(number, type, entry->Scale, &bitmap, &width, &height, &alpha);
  if (err) return err;
  CoreListCalls.ReplaceImage(entry->Bitmap, bitmap);
  CoreListCalls.DeleteBitmap(entry->Bitmap);
  entry->Bitmap = bitmap;
  // The entry describes the bitmap it holds now.
  entry->Width = width;
  entry->Height = height;
  entry->Alpha = alpha;
  return 0;
}

void FreeImageCache(void) {
  ImageCacheEntry *e = ImageCache;
  ImageCache = CacheTail = NULL;
  CacheCount = 0;
  DropIndex();
  while (e) {
    ImageCacheEntry *next = e->Next;
    CoreListCalls.DeleteBitmap(e->Bitmap);
    HostFree(e);
    e = next;
  }
}
