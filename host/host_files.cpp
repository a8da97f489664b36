// The stand-in host's image files and the script's virtual files.
//
// A script hands bytes to definevirtualfilefromstring and gets back a name
// under which the host's file functions find them until
// undefinevirtualstringfile. The graphics slots LoadImageFile,
// GetImagePixels and FreeImageFile read a PNG file, virtual or on disk, at a
// scale, as 32-bit ARGB pixels.
#include <errno.h>
#include <fcntl.h>
#include <lua.hpp>
#include <math.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <map>
#include <memory>
#include <string>
#include <unordered_set>

#include "cvhost.h"

namespace cvhost {

FILE *OpenFileForReading(const std::string &path, std::string *why) {
  // O_NONBLOCK: the open of a FIFO without a writer returns at once instead
  // of waiting for one; only a regular file is then taken.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *why = strerror(errno);
    return nullptr;
  }
  struct stat st;
  const char *refused = nullptr;
  if (fstat(fd, &st) != 0) refused = strerror(errno);
  else if (!S_ISREG(st.st_mode)) refused = "not a regular file";
  else {
    int flags = fcntl(fd, F_GETFL);
    // Blocking mode is put back so that later reads on the stream wait for data as usual; if the
    // flags cannot be read or set, the file is refused.
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) refused = strerror(errno);
  }
  // On success the stream owns the descriptor. On any failure the descriptor is closed here, so an
  // error path never leaves it open.
  FILE *file = refused ? nullptr : fdopen(fd, "rb");
  if (!file) {
    *why = refused ? refused : strerror(errno);
    close(fd);
  }
  return file;
}

namespace {

struct LoadedImage {
  HostImage Image;
};

struct FileStore {
  std::map<std::string, std::string> Virtual;  // name -> bytes
  // Every handle that LoadImageFileFn has handed out and FreeImageFileFn has not yet taken back;
  // Known checks each incoming handle against this set.
  std::unordered_set<LoadedImage *> Images;
  // Counter behind virtual names. FillFileSlots does not reset it, so a name handed out before a
  // reset is never handed out again.
  long NextVirtual = 0;
  long Loads = 0;
  double LastScale = 0;
  ~FileStore() {
    // Images still held when the static store is destroyed are deleted here.
    for (LoadedImage *image : Images) delete image;
  }
};

FileStore &Store() {
  static FileStore store;
  return store;
}

// Decodes PNG bytes held in memory into pixels packed as 0xAARRGGBB. It returns false on bad data
// or on a size that ValidImageSize refuses, and that check runs before the pixel buffer is
// allocated.
bool DecodePngBytes(const std::string &bytes, HostImage *image) {
  png_image png;
  memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
  if (!ValidImageSize(png.width, png.height, nullptr)) {
    png_image_free(&png);
    return false;
  }
  // In this format libpng writes four bytes per pixel in A, R, G, B order, which the loop below
  // packs with alpha in the top byte.
  png.format = PNG_FORMAT_ARGB;
  std::vector<uint8_t> data(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, data.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  image->width = (int)png.width;
  image->height = (int)png.height;
  image->pixels.resize((size_t)image->width * image->height);
  for (size_t i = 0; i < image->pixels.size(); i++) {
    const uint8_t *p = &data[i * 4];
    image->pixels[i] = (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
  }
  return true;
}

// Resamples bilinearly to width x height.
HostImage Scaled(const HostImage &in, int width, int height) {
  HostImage out;
  out.width = width;
  out.height = height;
  out.pixels.resize((size_t)width * height);
  for (int y = 0; y < height; y++) {
    // Maps the centre of each output pixel back into the source. Example: a 4-wide source scaled
    // to 2 wide gives sx = (0+0.5)*4/2-0.5 = 0.5 for x=0, so x0=0, x1=1 and fx=0.5, an even blend
    // of source columns 0 and 1. Clamping at 0 and at the last row or column keeps reads inside
    // the source.
    double sy = std::max(0.0, (y + 0.5) * in.height / height - 0.5);
    int y0 = std::min((int)sy, in.height - 1), y1 = std::min(y0 + 1, in.height - 1);
    double fy = sy - y0;
    for (int x = 0; x < width; x++) {
      double sx = std::max(0.0, (x + 0.5) * in.width / width - 0.5);
      int x0 = std::min((int)sx, in.width - 1), x1 = std::min(x0 + 1, in.width - 1);
      double fx = sx - x0;
      uint32_t a = in.pixels[(size_t)y0 * in.width + x0], b = in.pixels[(size_t)y0 * in.width + x1];
      uint32_t c = in.pixels[(size_t)y1 * in.width + x0], d = in.pixels[(size_t)y1 * in.width + x1];
      uint32_t word = 0;
      // Each 8-bit channel, alpha included, is blended on its own and rounded to the nearest
      // value.
      for (int shift = 0; shift < 32; shift += 8) {
        double top = ((a >> shift) & 0xff) * (1 - fx) + ((b >> shift) & 0xff) * fx;
        double bottom = ((c >> shift) & 0xff) * (1 - fx) + ((d >> shift) & 0xff) * fx;
        word |= (uint32_t)(top * (1 - fy) + bottom * fy + 0.5) << shift;
      }
      out.pixels[(size_t)y * width + x] = word;
    }
  }
  return out;
}

void *LoadImageFileFn(const char *name, CvTag *tags, int *width, int *height, int *extra) {
  FileStore &store = Store();
  store.Loads++;
  double scale = 1.0;
  // LastScale stays 0 unless a tag 2 gives a scale, so a call without one reads back as 0 rather
  // than 1.
  store.LastScale = 0;
  for (CvTag *t = tags; t && t->Tag; t++)
    if (t->Tag == 2 && t->Data) scale = store.LastScale = *(const double *)t->Data;
  // The negated comparison also refuses NaN; infinities are refused by isfinite.
  if (!name || !(scale > 0) || !isfinite(scale)) return nullptr;
  std::unique_ptr<LoadedImage> loaded(new LoadedImage);
  // Virtual names are looked up first, so a virtual file shadows a disk file with the same path.
  auto v = store.Virtual.find(name);
  if (v != store.Virtual.end()) {
    if (!DecodePngBytes(v->second, &loaded->Image)) return nullptr;
  } else {
    std::string error;
    if (!LoadPngImage(name, &loaded->Image, &error)) return nullptr;
  }
  HostImage &image = loaded->Image;
  // Rounds the scaled size to the nearest whole number, with at least 1 per side. Example: a 3x3
  // image at scale 0.1 gives 0.3, which rounds to 0 and becomes 1x1.
  double w = floor(image.width * scale + 0.5), h = floor(image.height * scale + 0.5);
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  if (!ValidImageSize(w, h, nullptr)) return nullptr;
  if ((int)w != image.width || (int)h != image.height) image = Scaled(image, (int)w, (int)h);
  if (width) *width = image.width;
  if (height) *height = image.height;
  if (extra) *extra = 0;
  // Until this point the unique_ptr frees the image on every early return. Once the image is
  // recorded, ownership passes to the returned handle.
  store.Images.insert(loaded.get());
  return loaded.release();
}

LoadedImage *Known(void *image) {
  LoadedImage *loaded = (LoadedImage *)image;
  // Any pointer not in Images stops the program, which catches a handle that was freed twice or
  // never handed out.
  if (!Store().Images.count(loaded)) {
    fprintf(stderr, "corvantis: image file call with a handle the host did not hand out\n");
    abort();
  }
  return loaded;
}

const uint32_t *GetImagePixelsFn(void *image) {
  return image ? Known(image)->Image.pixels.data() : nullptr;
}

void FreeImageFileFn(void *image) {
  if (!image) return;
  LoadedImage *loaded = Known(image);
  // The handle is erased before the delete, so the set never holds a freed pointer.
  Store().Images.erase(loaded);
  delete loaded;
}

// definevirtualfilefromstring(data, name) -> the name to load it by.
int ApiDefineVirtualFile(lua_State *L) {
  size_t length;
  const char *data = luaL_checklstring(L, 1, &length);
  const char *name = luaL_checkstring(L, 2);
  FileStore &store = Store();
  // The counter makes every key distinct, so defining the same name twice yields two files.
  // Example: the first call with "a.png" returns "virtual:1/a.png".
  std::string key = "virtual:" + std::to_string(++store.NextVirtual) + "/" + name;
  // The length from Lua is kept, so data that contains zero bytes is stored whole.
  store.Virtual[key] = std::string(data, length);
  lua_pushstring(L, key.c_str());
  return 1;
}

// undefinevirtualstringfile(name)
int ApiUndefineVirtualFile(lua_State *L) {
  const char *name = luaL_checkstring(L, 1);
  // A count of zero erased means there is no such name, which raises a Lua error.
  if (!Store().Virtual.erase(name)) return luaL_error(L, "no virtual file \"%s\"", name);
  return 0;
}

}  // namespace

// Resets the store for a new graphics table: images still out are deleted, and virtual files,
// Loads and LastScale are cleared. The three slots are then filled.
void FillFileSlots(CvGraphicsTable *g) {
  FileStore &store = Store();
  for (LoadedImage *image : store.Images) delete image;
  store.Images.clear();
  store.Virtual.clear();
  store.Loads = 0;
  store.LastScale = 0;
  g->LoadImageFile = LoadImageFileFn;
  g->GetImagePixels = GetImagePixelsFn;
  g->FreeImageFile = FreeImageFileFn;
}

void AddFileScriptApi(lua_State *L) {
  lua_register(L, "definevirtualfilefromstring", ApiDefineVirtualFile);
  lua_register(L, "undefinevirtualstringfile", ApiUndefineVirtualFile);
}

long LiveVirtualFiles() { return (long)Store().Virtual.size(); }
long LiveImageFiles() { return (long)Store().Images.size(); }
long ImageFileLoads() { return Store().Loads; }
double LastImageFileScale() { return Store().LastScale; }

}  // namespace cvhost
