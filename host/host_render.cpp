// The stand-in host's rendered backgrounds: the images that painted groups
// and scroll canvases draw on.
//
// RenderBackground makes an image of the asked size filled with the
// script's background (corvantis.background: a colour, or a brush tiled from
// the top left corner) and writes its handle into the second word of the
// plug-in's image reference. The plug-in hands that reference to the
// script's paint handler as "brush", and the script draws on the image with
// corvantis.fillrect(brush, ...). GetRGBData with the reference gives the
// image's pixels; FreeRenderedImage gives the image back.
//
// The script's "brush" is only ever used after the host has checked that it
// is a reference it rendered into and that is still live, so a stale or
// foreign value is refused, never read.
#include <limits.h>
#include <lua.hpp>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <new>
#include <unordered_set>
#include <vector>

#include "cvhost.h"

namespace cvhost {

namespace {

struct RenderedImage {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // ARGB words, row = Width
};

struct RenderStore {
  std::map<intptr_t, RenderedImage> Images;    // handle -> image
  std::map<const CvImageRef *, intptr_t> Refs;  // reference -> handle it holds
  std::unordered_set<const void *> Blocks;      // RGB blocks of rendered images
  intptr_t NextHandle = 0;
  // The background: an ARGB colour, or a brush number when BrushSet.
  uint32_t Colour = 0xFFFFFFFF;
  bool BrushSet = false;
  int Brush = 0;
  RenderStats Stats;
  CvRGBData *(*ImageGetRGBData)(CvImageRef *, CvTag *) = nullptr;
  void (*ImageFreeRGBData)(CvRGBData *) = nullptr;
  void Clear() {
    for (const void *b : Blocks) free(const_cast<void *>(b));
    Blocks.clear();
    Images.clear();
    Refs.clear();
    Colour = 0xFFFFFFFF;
    BrushSet = false;
    Brush = 0;
    Stats = RenderStats();
  }
  ~RenderStore() { Clear(); }
};

RenderStore &Store() {
  static RenderStore store;
  return store;
}

// The image a reference holds, NULL when it holds none of ours.
RenderedImage *ImageOfRef(const CvImageRef *ref) {
  RenderStore &s = Store();
  auto r = s.Refs.find(ref);
  if (r == s.Refs.end()) return nullptr;
  auto i = s.Images.find(r->second);
  return i == s.Images.end() ? nullptr : &i->second;
}

void FillBackground(RenderedImage *image) {
  RenderStore &s = Store();
  const HostImage *brush = s.BrushSet && Host::Current() ? Host::Current()->Brush(s.Brush) : nullptr;
  if (!brush || brush->width < 1 || brush->height < 1) {
    std::fill(image->Pixels.begin(), image->Pixels.end(), s.Colour);
    return;
  }
  for (int y = 0; y < image->Height; y++) {
    const uint32_t *row = &brush->pixels[(size_t)(y % brush->height) * brush->width];
    uint32_t *out = &image->Pixels[(size_t)y * image->Width];
    for (int x = 0; x < image->Width; x++) out[x] = row[x % brush->width];
  }
}

int RenderBackgroundFn(CvVM vm, CvImageRef *ref, int width, int height, void *) {
  RenderStore &s = Store();
  s.Stats.Calls++;
  s.Stats.LastVM = vm;
  s.Stats.LastWidth = width;
  s.Stats.LastHeight = height;
  if (!ref || !ValidImageSize(width, height, nullptr)) return ERR_WRONG_USAGE;
  if (s.Stats.FailNext) {
    s.Stats.FailNext--;
    return ERR_NOMEM;
  }
  RenderedImage image;
  image.Width = width;
  image.Height = height;
  try {
    image.Pixels.resize((size_t)width * height);
  } catch (const std::bad_alloc &) {
    return ERR_NOMEM;
  }
  FillBackground(&image);
  intptr_t handle = ++s.NextHandle;
  s.Images[handle] = std::move(image);
  // A reference the plug-in reuses without giving its image back keeps
  // only the newest one reachable; the older stays counted as live.
  s.Refs[ref] = handle;
  ref->Zero = handle;
  return 0;
}

void FreeRenderedImageFn(CvImageRef *ref) {
  RenderStore &s = Store();
  auto r = s.Refs.find(ref);
  if (!ref || r == s.Refs.end() || r->second != ref->Zero) {
    fprintf(stderr, "corvantis: FreeRenderedImage of an image the host did not render\n");
    abort();
  }
  s.Images.erase(r->second);
  s.Refs.erase(r);
  s.Stats.Frees++;
}

CvRGBData *GetRGBDataFn(CvImageRef *ref, CvTag *tags) {
  RenderStore &s = Store();
  // Brush references carry 0 in their second word; a rendered image's
  // reference carries its handle there.
  if (!ref || ref->Zero == 0) return s.ImageGetRGBData ? s.ImageGetRGBData(ref, tags) : nullptr;
  s.Stats.PixelRequests++;
  if (s.Stats.NoPixelsNext) {
    s.Stats.NoPixelsNext--;
    return nullptr;
  }
  RenderedImage *image = ImageOfRef(ref);
  if (!image || s.Refs[ref] != ref->Zero) return nullptr;
  size_t bytes = image->Pixels.size() * sizeof(uint32_t);
  CvRGBData *data = (CvRGBData *)malloc(sizeof(CvRGBData) + bytes);
  if (!data) return nullptr;
  memcpy(data + 1, image->Pixels.data(), bytes);
  data->Pixels = (const uint32_t *)(data + 1);
  data->Width = image->Width;
  data->Height = image->Height;
  data->Modulo = image->Width;
  data->HasAlpha = 0;
  s.Blocks.insert(data);
  return data;
}

void FreeRGBDataFn(CvRGBData *data) {
  RenderStore &s = Store();
  auto it = s.Blocks.find(data);
  if (it == s.Blocks.end()) {
    if (s.ImageFreeRGBData) s.ImageFreeRGBData(data);
    return;
  }
  s.Blocks.erase(it);
  free(data);
}

// ---------------------------------------------------------------- script API

// background(colour 0xRRGGBB) / background{brush = n} / background(): what
// later renders fill their images with (white without a setting). Images
// already rendered keep theirs.
int ApiBackground(lua_State *L) {
  RenderStore &s = Store();
  if (lua_isnoneornil(L, 1)) {
    s.BrushSet = false;
    s.Colour = 0xFFFFFFFF;
  } else if (lua_istable(L, 1)) {
    lua_getfield(L, 1, "brush");
    double brush = 0;
    if (!IntegerAt(L, -1, 0, INT_MAX, &brush))
      return luaL_argerror(L, 1, "table with a brush number expected (a whole number from 0 to 2147483647)");
    s.Brush = (int)brush;
    s.BrushSet = true;
  } else {
    s.BrushSet = false;
    s.Colour = 0xFF000000 | (ColourArg(L, 1) & 0xFFFFFF);
  }
  return 0;
}

// fillrect(brush, x, y, width, height, colour 0xRRGGBB): fills a rectangle
// of the rendered image a paint message's "brush" names, clipped to it.
int ApiFillRect(lua_State *L) {
  luaL_checktype(L, 1, LUA_TLIGHTUSERDATA);
  const CvImageRef *ref = (const CvImageRef *)lua_touserdata(L, 1);
  RenderedImage *image = ImageOfRef(ref);
  // Only after the lookup is the reference known to be live and readable.
  if (!image || Store().Refs[ref] != ref->Zero)
    return luaL_argerror(L, 1, "not the brush of a live rendered image");
  double v[4];
  for (int i = 0; i < 4; i++) v[i] = luaL_checknumber(L, i + 2);
  uint32_t colour = 0xFF000000 | (ColourArg(L, 6) & 0xFFFFFF);
  double x0 = v[0] < 0 ? 0 : v[0], y0 = v[1] < 0 ? 0 : v[1];
  double x1 = v[0] + v[2], y1 = v[1] + v[3];
  if (x1 > image->Width) x1 = image->Width;
  if (y1 > image->Height) y1 = image->Height;
  if (!(x0 < x1) || !(y0 < y1)) return 0;
  for (int y = (int)y0; y < (int)y1; y++)
    for (int x = (int)x0; x < (int)x1; x++) image->Pixels[(size_t)y * image->Width + x] = colour;
  return 0;
}

}  // namespace

void FillRenderSlots(CvGraphicsTable *g) {
  RenderStore &s = Store();
  s.Clear();
  s.ImageGetRGBData = g->GetRGBData;
  s.ImageFreeRGBData = g->FreeRGBData;
  g->GetRGBData = GetRGBDataFn;
  g->FreeRGBData = FreeRGBDataFn;
  g->RenderBackground = RenderBackgroundFn;
  g->FreeRenderedImage = FreeRenderedImageFn;
}

void AddRenderScriptApi(lua_State *L) {
  lua_pushcfunction(L, ApiBackground);
  lua_setfield(L, -2, "background");
  lua_pushcfunction(L, ApiFillRect);
  lua_setfield(L, -2, "fillrect");
}

RenderStats &Rendering() { return Store().Stats; }
long LiveRenderedImages() { return (long)Store().Images.size(); }
long LiveRenderedPixelBlocks() { return (long)Store().Blocks.size(); }

}  // namespace cvhost
