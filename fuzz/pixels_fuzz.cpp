// libFuzzer target: the pixel copy, rectangle fill, line drawing and line
// clipping of display/pixels.cpp over every source format and both target
// depths. Every buffer is allocated at exactly the size the routines may
// touch, so that AddressSanitizer reports any read or write past it:
// - the target bitmap wraps a pixel buffer of its own with rows packed
//   without padding (width x 3 or width x 4 bytes per row);
// - the source holds (H - 1) x Modulo + the readable width of the last row
//   pixels, the mask (H - 1) x MaskModulo + the bytes of the last row's
//   readable bits, where H is SourceHeight or, for a record that leaves it
//   0, the rows that the rectangle reaches inside the target.
// Each result is compared with a plain per-pixel model of the routine on a
// copy of the target taken before the call.
//
// Input: a target (width, height, depth), then operations until the data
// runs out; each reads its record fields from the data.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include <wx/bitmap.h>
#include <wx/init.h>
#include <wx/rawbmp.h>

#include "../display/pixels.h"

// The one GdkPixbuf call needed, declared here: a pixbuf over pixels of our
// own (the system has the library but not its development headers).
extern "C" {
typedef void (*PixbufDestroyFn)(unsigned char *pixels, void *data);
GdkPixbuf *gdk_pixbuf_new_from_data(const unsigned char *data, int colorspace, int hasAlpha, int bitsPerSample,
                                    int width, int height, int rowstride, PixbufDestroyFn destroy, void *data2);
}

namespace {

const int ColorspaceRGB = 0;

const int ChannelR[4] = {2, 1, 3, 0};
const int ChannelG[4] = {1, 2, 2, 1};
const int ChannelB[4] = {0, 3, 1, 2};
const int ChannelA[4] = {3, 0, 0, 3};

void Fail(const char *what, long a, long b) {
  fprintf(stderr, "pixels: %s (%ld, %ld)\n", what, a, b);
  abort();
}

void FreePixels(unsigned char *pixels, void *) { free(pixels); }

// A coordinate or size: mostly near the bitmap, sometimes anywhere.
int32_t Coordinate(FuzzedDataProvider &in) {
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: return in.ConsumeIntegral<int32_t>();
    case 1: return in.PickValueInArray<int32_t>({INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1, -1, 0});
    default: return in.ConsumeIntegralInRange<int32_t>(-40, 80);
  }
}

struct Picture {
  int Width, Height, Bytes;
  uint8_t *Pixels;  // owned by the pixbuf
  std::vector<uint8_t> Before;
  uint8_t *At(int64_t x, int64_t y) { return &Before[(size_t)((y * Width + x) * Bytes)]; }
};

void ModelPut(Picture &p, int64_t x, int64_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (x < 0 || y < 0 || x >= p.Width || y >= p.Height) return;
  uint8_t *d = p.At(x, y);
  d[0] = r, d[1] = g, d[2] = b;
  if (p.Bytes == 4) d[3] = a;
}

void Compare(Picture &p, const char *what) {
  if (memcmp(p.Pixels, p.Before.data(), p.Before.size()) != 0) {
    size_t i = 0;
    while (p.Pixels[i] == p.Before[i]) i++;
    Fail(what, (long)(i / p.Bytes % p.Width), (long)(i / p.Bytes / p.Width));
  }
}

void Copy(FuzzedDataProvider &in, Picture &p, wxBitmap &bitmap) {
  BlitSource s = {};
  s.SourceWidth = in.ConsumeIntegralInRange<int32_t>(-2, 40);
  s.SourceHeight = in.ConsumeIntegralInRange<int32_t>(-2, 40);
  s.Modulo = in.ConsumeBool() ? s.SourceWidth : in.ConsumeIntegralInRange<int32_t>(-2, 48);
  s.Format = in.ConsumeIntegralInRange<int32_t>(9, 14);
  bool masked = in.ConsumeBool();
  s.MaskModulo = in.ConsumeIntegralInRange<int32_t>(-1, 7);
  s.SourceX = Coordinate(in), s.SourceY = Coordinate(in);
  s.DestX = Coordinate(in), s.DestY = Coordinate(in);
  s.Width = Coordinate(in), s.Height = Coordinate(in);
  int copyAlpha = in.ConsumeBool();

  // A width or height of 0 is not given: the modulo (and the mask) limit the
  // columns, the rectangle itself the rows. A negative one copies nothing.
  int64_t readW = s.Modulo, readH = s.SourceHeight;
  if (s.SourceWidth > 0) readW = std::min<int64_t>(readW, s.SourceWidth);
  if (masked) readW = std::min<int64_t>(readW, (int64_t)s.MaskModulo * 8);
  if (s.SourceWidth < 0 || s.SourceHeight < 0) readW = 0;
  if (s.SourceHeight == 0) {
    // The rows the copy reaches: row i of the rectangle lands inside the
    // target and reads source row SourceY + i, which is not negative.
    int64_t first = std::max<int64_t>({0, -(int64_t)s.DestY, -(int64_t)s.SourceY});
    int64_t last = std::min<int64_t>((int64_t)s.Height - 1, (int64_t)p.Height - 1 - s.DestY);
    readH = first <= last ? (int64_t)s.SourceY + last + 1 : 0;
    if (readH > 128) {  // far down in a picture: give its height instead
      s.SourceHeight = in.ConsumeIntegralInRange<int32_t>(1, 40);
      readH = s.SourceHeight;
    }
  }
  size_t pixelCount = 0, maskBytes = 0;
  if (readW > 0 && readH > 0) {
    pixelCount = (size_t)((readH - 1) * s.Modulo + readW);
    if (masked) maskBytes = (size_t)((readH - 1) * s.MaskModulo + (readW + 7) / 8);
  }
  // At least one word, so that the pointer is real; nothing may be read
  // from it when the picture is empty.
  uint32_t *pixels = (uint32_t *)malloc(std::max<size_t>(pixelCount, 1) * 4);
  for (size_t i = 0; i < pixelCount; i++) pixels[i] = in.ConsumeIntegral<uint32_t>() ^ (uint32_t)(i * 0x9E3779B9u);
  uint8_t *mask = masked ? (uint8_t *)malloc(std::max<size_t>(maskBytes, 1)) : nullptr;
  for (size_t i = 0; i < maskBytes; i++) mask[i] = in.ConsumeIntegral<uint8_t>();
  s.Pixels = pixels;
  s.Mask = mask;

  int rc = CopyPixelsToBitmap(&s, &bitmap, copyAlpha);
  if (rc != 1) Fail("copy result", rc, s.Format);
  if (pixelCount) {
    // Every target pixel, from the source pixel the rectangle puts there; a
    // format outside the table reads as 11.
    bool known = s.Format >= PixelFormatBGRA && s.Format <= PixelFormatRGBA;
    int f = known ? s.Format - PixelFormatBGRA : PixelFormatARGB - PixelFormatBGRA;
    for (int64_t dy = 0; dy < p.Height; dy++) {
      int64_t i = dy - s.DestY, sy = (int64_t)s.SourceY + i;
      if (i < 0 || i >= s.Height || sy < 0 || sy >= readH) continue;
      for (int64_t dx = 0; dx < p.Width; dx++) {
        int64_t j = dx - s.DestX, sx = (int64_t)s.SourceX + j;
        if (j < 0 || j >= s.Width || sx < 0 || sx >= readW) continue;
        if (masked && !(mask[sy * s.MaskModulo + (sx >> 3)] & (0x80 >> (sx & 7)))) continue;
        const uint8_t *b = (const uint8_t *)&pixels[sy * s.Modulo + sx];
        ModelPut(p, dx, dy, b[ChannelR[f]], b[ChannelG[f]], b[ChannelB[f]], copyAlpha ? b[ChannelA[f]] : 255);
      }
    }
  }
  free(pixels);
  free(mask);
  Compare(p, "copy differs from the model at");
}

void Fill(FuzzedDataProvider &in, Picture &p, wxBitmap &bitmap) {
  FillRecord r = {Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in), in.ConsumeIntegral<uint32_t>()};
  FillBitmapRect(&r, &bitmap);
  int64_t x0 = std::max<int64_t>(r.X, 0), y0 = std::max<int64_t>(r.Y, 0);
  int64_t x1 = std::min<int64_t>((int64_t)r.X + r.Width, p.Width);
  int64_t y1 = std::min<int64_t>((int64_t)r.Y + r.Height, p.Height);
  for (int64_t y = y0; y < y1; y++)
    for (int64_t x = x0; x < x1; x++)
      ModelPut(p, x, y, (uint8_t)(r.Colour >> 16), (uint8_t)(r.Colour >> 8), (uint8_t)r.Colour, 255);
  Compare(p, "fill differs from the model at");
}

// The line as the plain error walk from one end to the other; only lines
// short enough to walk are modelled.
void Line(FuzzedDataProvider &in, Picture &p, wxBitmap &bitmap) {
  LineRecord l = {Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in), in.ConsumeIntegral<uint32_t>()};
  DrawBitmapLine(&l, &bitmap);
  int64_t x1 = l.X1, y1 = l.Y1, x2 = l.X2, y2 = l.Y2;
  int64_t adx = std::llabs(x2 - x1), ady = std::llabs(y2 - y1);
  if (adx > 4096 || ady > 4096) {
    memcpy(p.Before.data(), p.Pixels, p.Before.size());
    return;
  }
  uint8_t r = (uint8_t)(l.Colour >> 16), g = (uint8_t)(l.Colour >> 8), b = (uint8_t)l.Colour;
  bool xMajor = adx >= ady;
  if (xMajor ? x1 > x2 : y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
  int64_t da = xMajor ? adx : ady, db = xMajor ? ady : adx;
  int64_t step = xMajor ? (y2 - y1 > 0 ? 1 : -1) : (x2 - x1 > 0 ? 1 : -1);
  int64_t a = xMajor ? x1 : y1, m = xMajor ? y1 : x1, e = 2 * db - da;
  for (int64_t k = 0; k <= da; k++, a++) {
    if (xMajor) ModelPut(p, a, m, r, g, b, 255);
    else ModelPut(p, m, a, r, g, b, 255);
    if (e >= 0) m += step, e += 2 * (db - da);
    else e += 2 * db;
  }
  Compare(p, "line differs from the model at");
}

void Clip(FuzzedDataProvider &in) {
  int a1 = Coordinate(in), b1 = Coordinate(in), a2 = Coordinate(in), b2 = Coordinate(in);
  int max = in.ConsumeIntegralInRange<int>(-1, 100);
  bool outside = max < 0 || (a1 < 0 && a2 < 0) || (a1 > max && a2 > max);
  int rc = ClipLineAxis(&a1, &b1, &a2, &b2, max);
  if (rc != (outside ? 0 : 1)) Fail("clip result", rc, max);
  if (rc && (a1 < 0 || a1 > max || a2 < 0 || a2 > max)) Fail("clipped ends outside", a1, a2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  wxInitialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzedDataProvider in(data, size);
  Picture p;
  p.Width = in.ConsumeIntegralInRange<int>(1, 48);
  p.Height = in.ConsumeIntegralInRange<int>(1, 48);
  p.Bytes = in.ConsumeBool() ? 4 : 3;
  size_t bytes = (size_t)p.Width * p.Height * p.Bytes;
  p.Pixels = (uint8_t *)malloc(bytes);
  for (size_t i = 0; i < bytes; i++) p.Pixels[i] = (uint8_t)(i * 7 + 1);
  GdkPixbuf *pixbuf = gdk_pixbuf_new_from_data(p.Pixels, ColorspaceRGB, p.Bytes == 4, 8, p.Width, p.Height,
                                               p.Width * p.Bytes, FreePixels, nullptr);
  wxBitmap bitmap(pixbuf, p.Bytes == 4 ? 32 : 24);
  // The routines must reach exactly this buffer, at this row distance.
  if (p.Bytes == 4) {
    wxAlphaPixelData raw(bitmap);
    if (!raw || (uint8_t *)wxAlphaPixelData::Iterator(raw).m_ptr != p.Pixels || raw.GetRowStride() != p.Width * 4)
      Fail("the 32-bit bitmap does not use the exact buffer", p.Width, p.Height);
  } else {
    wxNativePixelData raw(bitmap);
    if (!raw || (uint8_t *)wxNativePixelData::Iterator(raw).m_ptr != p.Pixels || raw.GetRowStride() != p.Width * 3)
      Fail("the 24-bit bitmap does not use the exact buffer", p.Width, p.Height);
  }
  p.Before.assign(p.Pixels, p.Pixels + bytes);
  for (int op = 0; op < 16 && in.remaining_bytes() > 0; op++) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: Copy(in, p, bitmap); break;
      case 1: Fill(in, p, bitmap); break;
      case 2: Line(in, p, bitmap); break;
      default: Clip(in); break;
    }
  }
  return 0;
}
