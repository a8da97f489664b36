// The stand-in host's brushes and icons: images held by number as 32-bit
// ARGB pixels, the graphics-table slots that hand them to the plug-in, and
// the PNG reader behind corvantis.loadbrush.
//
// Every block handed to the plug-in is a copy in one malloc block of its
// own, so that a script may replace or free an image while the plug-in still
// holds its pixels. The host remembers each block until the plug-in gives it
// back with the matching free slot; a block freed twice or through the wrong
// slot stops the program, as a bad Free does.
#include <math.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cvhost.h"

namespace cvhost {

namespace {

// Each handed-out block is tagged with the kind of slot that made it, so ReleaseImageBlock can
// refuse a block given back through a different free slot.
enum BlockKind { BLOCK_BRUSH = 1, BLOCK_ICON = 2, BLOCK_RGB = 3 };

Host *H() { return Host::Current(); }

// Each slot wrapper answers 0 or null for a null ref and otherwise passes the ref's Number, cast
// to int, to the current host. The unnamed arguments are ignored.
int CheckObjectExistsFn(int type, CvImageRef *ref, intptr_t) {
  return ref ? H()->ObjectExists(type, (int)ref->Number) : 0;
}
CvRGBData *GetRGBDataFn(CvImageRef *ref, CvTag *tags) {
  return ref ? H()->GetRGBData((int)ref->Number, tags) : nullptr;
}
void FreeRGBDataFn(CvRGBData *data) { H()->FreeRGBData(data); }
const uint32_t *GetBrushPixelsFn(CvImageRef *ref, CvTag *tags) {
  return ref ? H()->GetBrushPixels((int)ref->Number, tags) : nullptr;
}
void FreeBrushPixelsFn(const uint32_t *pixels) { H()->FreeBrushPixels(pixels); }
CvIconPixels *GetIconPixelsFn(CvImageRef *ref, intptr_t, int mode, intptr_t) {
  return ref ? H()->GetIconPixels((int)ref->Number, mode) : nullptr;
}
void FreeIconPixelsFn(CvIconPixels *icon) { H()->FreeIconPixels(icon); }

// True when any pixel's top byte is not 0xFF; an empty image counts as having no alpha.
bool HasAlpha(const std::vector<uint32_t> &pixels) {
  for (uint32_t p : pixels)
    if (p >> 24 != 0xFF) return true;
  return false;
}

void Settle(HostImage *image) {
  // A pixel count that does not match width times height stops the program, so every stored image
  // holds exactly one word per pixel. The alpha flag is then recomputed from the pixels.
  if ((long)image->pixels.size() != (long)image->width * image->height) {
    fprintf(stderr, "corvantis: image of %dx%d with %zu pixels\n", image->width, image->height,
            image->pixels.size());
    abort();
  }
  image->alpha = HasAlpha(image->pixels);
}

}  // namespace

void FillImageSlots(CvGraphicsTable *g) {
  g->CheckObjectExists = CheckObjectExistsFn;
  g->GetRGBData = GetRGBDataFn;
  g->FreeRGBData = FreeRGBDataFn;
  g->GetBrushPixels = GetBrushPixelsFn;
  g->FreeBrushPixels = FreeBrushPixelsFn;
  g->GetIconPixels = GetIconPixelsFn;
  g->FreeIconPixels = FreeIconPixelsFn;
}

bool ValidImageSize(double width, double height, std::string *why) {
  const char *reason = nullptr;
  // The rules are checked in order: whole numbers first (NaN fails this equality too), then at
  // least 1, then the per-side and total limits. The first rule that fails gives the reason, which
  // is written only when why is non-null.
  if (!(width == floor(width)) || !(height == floor(height)))
    reason = "image width and height must be whole numbers";
  else if (width < 1 || height < 1)
    reason = "image width and height must be at least 1";
  else if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE || width * height > MAX_IMAGE_PIXELS)
    reason = "image is too large";
  if (reason && why) *why = reason;
  return !reason;
}

// Reads a PNG file from disk into 0xAARRGGBB pixels. On failure it returns false with a message
// naming the path in *error and does not touch image.
bool LoadPngImage(const std::string &path, HostImage *image, std::string *error) {
  std::string why;
  FILE *file = OpenFileForReading(path, &why);
  if (!file) {
    *error = "cannot read PNG file \"" + path + "\": " + why;
    return false;
  }
  png_image png;
  memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&png, file)) {
    *error = "cannot read PNG file \"" + path + "\": " + png.message;
    fclose(file);
    return false;
  }
  // The size is checked before PNG_IMAGE_SIZE is used to allocate the buffer, so an oversized
  // header never causes the allocation.
  if (!ValidImageSize(png.width, png.height, &why)) {
    png_image_free(&png);
    fclose(file);
    *error = "PNG file \"" + path + "\": " + why;
    return false;
  }
  png.format = PNG_FORMAT_ARGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
  bool read = png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr);
  // The file is closed whether or not decoding succeeded, before the outcome is checked.
  fclose(file);
  if (!read) {
    *error = "cannot read PNG file \"" + path + "\": " + png.message;
    png_image_free(&png);
    return false;
  }
  image->width = (int)png.width;
  image->height = (int)png.height;
  image->pixels.resize((size_t)image->width * image->height);
  for (size_t i = 0; i < image->pixels.size(); i++) {
    const uint8_t *p = &bytes[i * 4];
    image->pixels[i] = (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
  }
  image->alpha = HasAlpha(image->pixels);
  return true;
}

// ---------------------------------------------------------------- the store

void Host::SetBrush(int number, HostImage image) {
  // Settle stops the program on a malformed image before anything is stored; an image already
  // under this number is replaced.
  Settle(&image);
  brushes_[number] = std::move(image);
}

void Host::SetIcon(int number, HostImage image) {
  Settle(&image);
  icons_[number] = std::move(image);
}

// Returns whether an entry with that number existed.
bool Host::FreeBrush(int number) { return brushes_.erase(number) != 0; }
bool Host::FreeIcon(int number) { return icons_.erase(number) != 0; }

const HostImage *Host::Brush(int number) const {
  auto it = brushes_.find(number);
  return it == brushes_.end() ? nullptr : &it->second;
}

const HostImage *Host::Icon(int number) const {
  auto it = icons_.find(number);
  return it == icons_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- the slots

void *Host::NewImageBlock(size_t header, const HostImage &image, int kind) {
  size_t bytes = image.pixels.size() * sizeof(uint32_t);
  char *block = (char *)malloc(header + bytes + (header + bytes == 0));
  if (!block) return nullptr;
  if (bytes) memcpy(block + header, image.pixels.data(), bytes);
  imageBlocks_[block] = kind;
  return block;
}

void Host::ReleaseImageBlock(const void *block, int kind, const char *what) {
  if (!block) return;
  auto it = imageBlocks_.find(block);
  // A block that was never recorded, was already released, or is of another kind stops the
  // program.
  if (it == imageBlocks_.end() || it->second != kind) {
    fprintf(stderr, "corvantis: %s of a block the host did not hand out for it\n", what);
    abort();
  }
  // The record is erased before the free, so a later call with the same address is refused.
  imageBlocks_.erase(it);
  free(const_cast<void *>(block));
}

int Host::ObjectExists(int type, int number) {
  // The call count and the last type asked for are kept on the host.
  existsCalls++;
  lastExistsType = type;
  if (type == CV_OBJECT_BRUSH) return Brush(number) != nullptr;
  if (type == CV_OBJECT_ICON) return Icon(number) != nullptr;
  // Any type other than brush or icon reports 0.
  return 0;
}

CvRGBData *Host::GetRGBData(int number, CvTag *tags) {
  rgbDataCalls++;
  bool checkOnly = false;
  lastRGBCheckTag = 0;
  // Every tag 1 is recorded, and the last one wins; only the value 1 selects check-only mode.
  for (CvTag *t = tags; t && t->Tag; t++)
    if (t->Tag == 1) {
      lastRGBCheckTag = t->Data;
      checkOnly = t->Data == 1;
    }
  const HostImage *image = Brush(number);
  if (!image) return nullptr;
  // In check-only mode the empty image yields a block that is just the header, so Pixels is null
  // while width, height and alpha still describe the brush.
  static const HostImage empty;
  CvRGBData *data =
      (CvRGBData *)NewImageBlock(sizeof(CvRGBData), checkOnly ? empty : *image, BLOCK_RGB);
  if (!data) return nullptr;
  data->Pixels = checkOnly ? nullptr : (const uint32_t *)(data + 1);
  data->Width = image->width;
  data->Height = image->height;
  // Modulo equals the width because rows are packed with no padding.
  data->Modulo = image->width;
  data->HasAlpha = image->alpha;
  return data;
}

void Host::FreeRGBData(CvRGBData *data) { ReleaseImageBlock(data, BLOCK_RGB, "FreeRGBData"); }

const uint32_t *Host::GetBrushPixels(int number, CvTag *tags) {
  brushPixelCalls++;
  // A mode of -1 records that no CV_BRUSH_MODE tag was given.
  int mode = -1;
  for (CvTag *t = tags; t && t->Tag; t++)
    if (t->Tag == CV_BRUSH_MODE) mode = (int)t->Data;
  lastBrushMode = mode;
  const HostImage *image = Brush(number);
  if (!image) return nullptr;
  // With no header, the block starts at the pixels, so the pointer returned is exactly the one
  // FreeBrushPixels must receive.
  const uint32_t *pixels = (const uint32_t *)NewImageBlock(0, *image, BLOCK_BRUSH);
  if (!pixels) return nullptr;
  // Width, height and alpha tags carry pointers to int that receive the brush's values. They are
  // written only once the copy succeeded, and tags with null Data are skipped.
  for (CvTag *t = tags; t && t->Tag; t++) {
    if (!t->Data) continue;
    if (t->Tag == CV_BRUSH_WIDTH) *(int *)t->Data = image->width;
    if (t->Tag == CV_BRUSH_HEIGHT) *(int *)t->Data = image->height;
    if (t->Tag == CV_BRUSH_ALPHA) *(int *)t->Data = image->alpha;
  }
  return pixels;
}

void Host::FreeBrushPixels(const uint32_t *pixels) {
  ReleaseImageBlock(pixels, BLOCK_BRUSH, "FreeBrushPixels");
}

CvIconPixels *Host::GetIconPixels(int number, int mode) {
  iconPixelCalls++;
  lastIconMode = mode;
  const HostImage *image = Icon(number);
  if (!image) return nullptr;
  CvIconPixels *icon = (CvIconPixels *)NewImageBlock(sizeof(CvIconPixels), *image, BLOCK_ICON);
  if (!icon) return nullptr;
  // The pixels follow the header in the same block, so one FreeIconPixels call releases both.
  icon->Pixels = (const uint32_t *)(icon + 1);
  icon->Width = image->width;
  icon->Height = image->height;
  icon->Flags = image->alpha ? CV_ICON_ALPHA : 0;
  return icon;
}

void Host::FreeIconPixels(CvIconPixels *icon) {
  ReleaseImageBlock(icon, BLOCK_ICON, "FreeIconPixels");
}

}  // namespace cvhost
