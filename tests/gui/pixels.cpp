// Pixel copy, rectangle fill, lines and line clipping on real wxBitmaps.
// The clipping cases are meant for the sanitizer build as well: source
// pictures are heap blocks of exactly their size.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/rawbmp.h>

#include <limits.h>
#include <stdint.h>
#include <set>
#include <utility>
#include <vector>

#include "../../display/pixels.h"
#include "wxenv_images.h"

static const bool registered = RegisterWxImageTestEnvironment();

namespace {

struct Rgba {
  int r, g, b, a;  // a is -1 in a 24-bit bitmap
  bool operator==(const Rgba &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream &operator<<(std::ostream &os, const Rgba &p) {
  return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// Reads every pixel of a bitmap through the raw access of its depth.
std::vector<Rgba> ReadPixels(wxBitmap &bmp) {
  std::vector<Rgba> out;
  if (bmp.GetDepth() == 32) {
    wxAlphaPixelData data(bmp);
    wxAlphaPixelData::Iterator row(data);
    for (int y = 0; y < data.GetHeight(); y++, row.OffsetY(data, 1)) {
      wxAlphaPixelData::Iterator p = row;
      for (int x = 0; x < data.GetWidth(); x++, ++p) out.push_back({p.Red(), p.Green(), p.Blue(), p.Alpha()});
    }
  } else {
    wxNativePixelData data(bmp);
    wxNativePixelData::Iterator row(data);
    for (int y = 0; y < data.GetHeight(); y++, row.OffsetY(data, 1)) {
      wxNativePixelData::Iterator p = row;
      for (int x = 0; x < data.GetWidth(); x++, ++p) out.push_back({p.Red(), p.Green(), p.Blue(), -1});
    }
  }
  return out;
}

wxBitmap FilledBitmap(int w, int h, int depth, uint32_t colour) {
  wxBitmap bmp(w, h, depth);
  FillRecord all = {0, 0, w, h, colour};
  FillBitmapRect(&all, &bmp);
  return bmp;
}

Rgba Colour(uint32_t c, int depth) {
  return {(int)(c >> 16 & 0xFF), (int)(c >> 8 & 0xFF), (int)(c & 0xFF), depth == 32 ? 255 : -1};
}

}  // namespace

// ------------------------------------------------------------------ formats

TEST(CopyPixels, FormatsPickChannelBytes) {
  // Source pixels given as their four memory bytes.
  const uint8_t bytes[2][4] = {{0x11, 0x22, 0x33, 0x44}, {0xA0, 0xB1, 0xC2, 0xD3}};
  struct Case {
    int format;
    int r, g, b, a;  // byte offsets
  } cases[] = {{10, 2, 1, 0, 3}, {11, 1, 2, 3, 0}, {12, 3, 2, 1, 0}, {13, 0, 1, 2, 3}};
  for (const Case &c : cases)
    for (int depth : {32, 24})
      for (int alpha : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " depth " << depth << " alpha " << alpha);
        uint32_t *pixels = new uint32_t[2];
        memcpy(pixels, bytes, sizeof bytes);
        wxBitmap bmp = FilledBitmap(2, 1, depth, 0x000000);
        BlitSource src = {};
        src.Pixels = pixels;
        src.SourceWidth = 2;
        src.SourceHeight = 1;
        src.Modulo = 2;
        src.Format = c.format;
        src.Width = 2;
        src.Height = 1;
        ASSERT_EQ(CopyPixelsToBitmap(&src, &bmp, alpha), 1);
        std::vector<Rgba> got = ReadPixels(bmp);
        for (int i = 0; i < 2; i++) {
          const uint8_t *p = bytes[i];
          Rgba want = {p[c.r], p[c.g], p[c.b], depth == 32 ? (alpha ? p[c.a] : 255) : -1};
          EXPECT_EQ(got[i], want) << "pixel " << i;
        }
        delete[] pixels;
      }
}

TEST(CopyPixels, FormatsOutsideTheTableCopyAsFormat11) {
  // Memory bytes A, R, G, B as format 11 reads them.
  const uint8_t bytes[4] = {0x80, 0x12, 0x34, 0x56};
  uint32_t pixel;
  memcpy(&pixel, bytes, 4);
  for (int format : {7, 9, 14, 0, -1, INT_MIN, INT_MAX})
    for (int depth : {32, 24}) {
      SCOPED_TRACE(testing::Message() << "format " << format << " depth " << depth);
      wxBitmap bmp = FilledBitmap(1, 1, depth, 0xABCDEF);
      BlitSource src = {};
      src.Pixels = &pixel;
      src.SourceWidth = src.SourceHeight = src.Modulo = 1;
      src.Format = format;
      src.Width = src.Height = 1;
      EXPECT_EQ(CopyPixelsToBitmap(&src, &bmp, 1), 1);
      EXPECT_EQ(ReadPixels(bmp)[0], (Rgba{0x12, 0x34, 0x56, depth == 32 ? 0x80 : -1}));
    }
}

// Words 8 and 12 of the record (the picture's width and height) are not the
// host's to give: left 0 they do not stop the copy, which reads the
// rectangle as given and the columns up to the modulo; given, they bound it.
// Source blocks are exactly as large as the rows the copy may read.
TEST(CopyPixels, ThePictureSizeBoundsTheCopyOnlyWhereItIsGiven) {
  const int MOD = 6, DW = 8, DH = 6;
  struct Case {
    const char *Name;
    int SourceWidth, SourceHeight, Modulo, SourceX, SourceY, Width, Height;
    int ReadWidth, ReadHeight;  // the part of the rectangle that is copied
  } cases[] = {
      {"no size", 0, 0, MOD, 1, 1, 4, 3, 4, 3},
      {"no size, past the modulo", 0, 0, MOD, 2, 0, 8, 4, 4, 4},
      {"no width", 0, 2, MOD, 0, 0, 5, 4, 5, 2},
      {"no height", 3, 0, MOD, 0, 1, 5, 3, 3, 3},
      {"both given", 3, 2, MOD, 0, 0, 5, 4, 3, 2},
      {"a negative width", -1, 0, MOD, 0, 0, 4, 4, 0, 0},
      {"a negative height", 0, -1, MOD, 0, 0, 4, 4, 0, 0},
      {"no modulo", 0, 0, 0, 0, 0, 4, 4, 0, 0},
  };
  for (int depth : {32, 24})
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << c.Name << ", depth " << depth);
      // Exactly the rows the copy reaches.
      size_t words = c.ReadHeight ? (size_t)((c.SourceY + c.ReadHeight) * MOD) : 1;
      uint32_t *pixels = new uint32_t[words];
      for (size_t i = 0; i < words; i++) pixels[i] = 0xFF000000u | (uint32_t)(i + 1);
      wxBitmap bmp = FilledBitmap(DW, DH, depth, 0xEEEEEE);
      BlitSource src = {};
      src.Pixels = pixels;
      src.SourceWidth = c.SourceWidth;
      src.SourceHeight = c.SourceHeight;
      src.Modulo = c.Modulo;
      src.Format = 10;
      src.SourceX = c.SourceX;
      src.SourceY = c.SourceY;
      src.DestX = 1;
      src.DestY = 1;
      src.Width = c.Width;
      src.Height = c.Height;
      EXPECT_EQ(CopyPixelsToBitmap(&src, &bmp, 1), 1);
      std::vector<Rgba> got = ReadPixels(bmp);
      for (int y = 0; y < DH; y++)
        for (int x = 0; x < DW; x++) {
          int ox = x - 1, oy = y - 1;
          bool copied = ox >= 0 && oy >= 0 && ox < c.ReadWidth && oy < c.ReadHeight;
          uint32_t want = copied ? pixels[(c.SourceY + oy) * MOD + c.SourceX + ox] & 0xFFFFFF : 0xEEEEEE;
          ASSERT_EQ(got[y * DW + x], Colour(want, depth)) << x << "," << y;
        }
      delete[] pixels;
    }
}

TEST(CopyPixels, MaskBitsAreReadMostSignificantFirst) {
  // 0xAA per byte: columns 0, 2, 4, ... of the mask are set.
  const int W = 20, H = 3;
  for (int depth : {32, 24})
    for (int sourceX : {0, 1, 9}) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << " source x " << sourceX);
      std::vector<uint32_t> pixels(W * H, 0xFF102030);  // format 10: R 0x10 G 0x20 B 0x30
      const int maskModulo = 4;
      std::vector<uint8_t> mask(maskModulo * H, 0xAA);
      wxBitmap bmp = FilledBitmap(W, H, depth, 0xC0C0C0);
      BlitSource src = {};
      src.Pixels = pixels.data();
      src.SourceWidth = W;
      src.SourceHeight = H;
      src.Modulo = W;
      src.Format = 10;
      src.Mask = mask.data();
      src.MaskModulo = maskModulo;
      src.SourceX = sourceX;
      src.Width = W - sourceX;
      src.Height = H;
      ASSERT_EQ(CopyPixelsToBitmap(&src, &bmp, 0), 1);
      std::vector<Rgba> got = ReadPixels(bmp);
      for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
          bool copied = x < W - sourceX && (x + sourceX) % 2 == 0;
          EXPECT_EQ(got[y * W + x], Colour(copied ? 0x102030 : 0xC0C0C0, depth)) << x << "," << y;
        }
    }
}

TEST(CopyPixels, MaskRunsOfWholeBytesAndPartialBytes) {
  // Runs of 0xFF and 0x00 bytes, partial bytes between them, copies that
  // start inside a byte and end inside one, into a bitmap at an offset; every
  // format, both depths, alpha copied or 255.
  const uint8_t row[] = {0xFF, 0xFF, 0x00, 0x0F, 0xFF, 0x00, 0x00, 0x81, 0xFF, 0xF0, 0xAA, 0x55, 0x3C};
  const int MM = sizeof row, W = MM * 8, H = 2;
  // Byte offsets of R, G, B, A inside a source word, by format - 10.
  const int offR[4] = {2, 1, 3, 0}, offG[4] = {1, 2, 2, 1}, offB[4] = {0, 3, 1, 2}, offA[4] = {3, 0, 0, 3};
  // The copy with the processor's vector unit and the portable one.
  for (int portable : {0, 1})
  for (int format : {10, 11, 12, 13})
    for (int depth : {32, 24})
      for (int alpha : {0, 1})
        for (int sx : {0, 3, 8, 13})
          for (int dx : {0, 5})
            for (int w : {W - sx, W - sx - 5, 9, 16, 1}) {
              SCOPED_TRACE(testing::Message() << (portable ? "portable " : "") << "format " << format
                                              << " depth " << depth << " alpha " << alpha << " source x " << sx
                                              << " dest x " << dx << " width " << w);
              UsePortablePixelCopy(portable);
              std::vector<uint32_t> pixels(W * H);
              for (int i = 0; i < W * H; i++) pixels[i] = (uint32_t)(i * 2654435761u + 1);
              std::vector<uint8_t> mask(MM * H);
              for (int y = 0; y < H; y++) memcpy(&mask[y * MM], row, MM);
              wxBitmap bmp = FilledBitmap(W + dx, H, depth, 0xABCDEF);
              BlitSource src = {};
              src.Pixels = pixels.data();
              src.SourceWidth = W;
              src.SourceHeight = H;
              src.Modulo = W;
              src.Format = format;
              src.Mask = mask.data();
              src.MaskModulo = MM;
              src.SourceX = sx;
              src.DestX = dx;
              src.Width = w;
              src.Height = H;
              CopyPixelsToBitmap(&src, &bmp, alpha);
              UsePortablePixelCopy(0);
              std::vector<Rgba> got = ReadPixels(bmp);
              const int f = format - 10;
              for (int y = 0; y < H; y++)
                for (int x = 0; x < W + dx; x++) {
                  int bit = sx + x - dx;
                  bool copied = x >= dx && x - dx < w && (row[bit / 8] & (0x80 >> (bit % 8)));
                  Rgba want = Colour(0xABCDEF, depth);
                  if (copied) {
                    uint32_t p = pixels[y * W + bit];
                    auto byte = [&](int off) { return (int)(p >> (8 * off) & 0xFF); };
                    want = {byte(offR[f]), byte(offG[f]), byte(offB[f]),
                            depth == 32 ? (alpha ? byte(offA[f]) : 255) : -1};
                  }
                  ASSERT_EQ(got[y * (W + dx) + x], want) << x << "," << y;
                }
            }
}

// ------------------------------------------------------------------ clipping

// Source: a 6 x 5 picture with 7 pixels per row, in a heap block of exactly
// that size; destination: a 9 x 8 bitmap. Every pixel of the bitmap is
// checked against where the unclipped copy would have put it.
TEST(CopyPixels, RectanglesAreClippedToSourceAndBitmap) {
  const int SW = 6, SH = 5, MOD = 7, DW = 9, DH = 8;
  struct Case {
    int sx, sy, dx, dy, w, h;
  } cases[] = {
      {0, 0, 0, 0, SW, SH},
      {0, 0, 5, 6, SW, SH},                    // runs past the bitmap's right and bottom
      {-3, -2, 0, 0, SW, SH},                  // negative source origin
      {0, 0, -4, -1, SW, SH},                  // negative destination origin
      {2, 1, 1, 1, 100, 100},                  // size past the source
      {0, 0, 0, 0, INT_MAX, INT_MAX},
      {INT_MIN, INT_MIN, 0, 0, INT_MAX, INT_MAX},
      {0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {INT_MAX, INT_MAX, 0, 0, INT_MAX, INT_MAX},
      {0, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {-2, 0, INT_MAX - 1, 0, 4, 4},
      {1, 1, 1, 1, 0, 3},
      {1, 1, 1, 1, -5, 3},
      {1, 1, 1, 1, INT_MIN, INT_MIN},
      {SW, 0, 0, 0, 3, 3},                     // starts just past the source
      {0, 0, DW, DH, 3, 3},                    // starts just past the bitmap
  };
  for (int depth : {32, 24})
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << " src " << c.sx << "," << c.sy << " dst "
                                      << c.dx << "," << c.dy << " size " << c.w << "x" << c.h);
      uint32_t *pixels = new uint32_t[MOD * SH];
      for (int i = 0; i < MOD * SH; i++) pixels[i] = 0xFF000000u | (uint32_t)(i + 1);
      wxBitmap bmp = FilledBitmap(DW, DH, depth, 0xEEEEEE);
      BlitSource src = {};
      src.Pixels = pixels;
      src.SourceWidth = SW;
      src.SourceHeight = SH;
      src.Modulo = MOD;
      src.Format = 10;
      src.SourceX = c.sx;
      src.SourceY = c.sy;
      src.DestX = c.dx;
      src.DestY = c.dy;
      src.Width = c.w;
      src.Height = c.h;
      EXPECT_EQ(CopyPixelsToBitmap(&src, &bmp, 1), 1);
      std::vector<Rgba> got = ReadPixels(bmp);
      for (int y = 0; y < DH; y++)
        for (int x = 0; x < DW; x++) {
          int64_t ox = (int64_t)x - c.dx, oy = (int64_t)y - c.dy;  // offset inside the copy
          int64_t px = c.sx + ox, py = c.sy + oy;                  // source pixel
          bool inside = ox >= 0 && oy >= 0 && ox < c.w && oy < c.h && px >= 0 && py >= 0 && px < SW &&
                        py < SH;
          uint32_t want = inside ? pixels[py * MOD + px] & 0xFFFFFF : 0xEEEEEE;
          ASSERT_EQ(got[y * DW + x], Colour(want, depth)) << x << "," << y;
        }
      delete[] pixels;
    }
}

TEST(CopyPixels, ModuloAndMaskLimitTheReadableColumns) {
  // A modulo smaller than the width, and a mask narrower than the copy,
  // both stop the copy at their edge.
  const int W = 16;
  uint32_t *pixels = new uint32_t[4 * 2];
  for (int i = 0; i < 8; i++) pixels[i] = 0xFF0000FF;
  wxBitmap bmp = FilledBitmap(W, 2, 32, 0);
  BlitSource src = {};
  src.Pixels = pixels;
  src.SourceWidth = W;
  src.SourceHeight = 2;
  src.Modulo = 4;
  src.Format = 10;
  src.Width = W;
  src.Height = 2;
  CopyPixelsToBitmap(&src, &bmp, 1);
  std::vector<Rgba> got = ReadPixels(bmp);
  for (int x = 0; x < W; x++) EXPECT_EQ(got[W + x], Colour(x < 4 ? 0x0000FF : 0, 32)) << x;
  delete[] pixels;

  std::vector<uint32_t> wide(W * 2, 0xFF00FF00);
  uint8_t *mask = new uint8_t[2]{0xFF, 0xFF};  // one byte per row: 8 columns
  wxBitmap bmp2 = FilledBitmap(W, 2, 32, 0);
  src.Pixels = wide.data();
  src.Modulo = W;
  src.Mask = mask;
  src.MaskModulo = 1;
  CopyPixelsToBitmap(&src, &bmp2, 1);
  got = ReadPixels(bmp2);
  for (int x = 0; x < W; x++) EXPECT_EQ(got[W + x], Colour(x < 8 ? 0x00FF00 : 0, 32)) << x;
  delete[] mask;

  // A negative size, no modulo or no pixels: nothing is read.
  for (int field = 0; field < 3; field++) {
    BlitSource bad = src;
    bad.Mask = NULL;
    if (field == 0) bad.SourceWidth = -1;
    if (field == 1) bad.SourceHeight = -1;
    if (field == 2) bad.Modulo = 0;
    wxBitmap untouched = FilledBitmap(W, 2, 32, 0x010203);
    CopyPixelsToBitmap(&bad, &untouched, 1);
    for (const Rgba &p : ReadPixels(untouched)) ASSERT_EQ(p, Colour(0x010203, 32)) << field;
  }
  BlitSource none = src;
  none.Pixels = NULL;
  EXPECT_EQ(CopyPixelsToBitmap(&none, &bmp2, 1), 0);
  wxBitmap invalid;
  EXPECT_EQ(CopyPixelsToBitmap(&src, &invalid, 1), 0);
}

TEST(FillRect, ClippedToTheBitmap) {
  const int W = 7, H = 5;
  FillRecord cases[] = {
      {1, 1, 3, 2, 0},      {-3, -3, 5, 5, 0},          {5, 3, 100, 100, 0},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0},          {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0},
      {-1, 2, INT_MAX, 1, 0}, {2, 2, 0, 3, 0},          {2, 2, -4, -4, 0},
      {INT_MAX - 2, 0, 10, 10, 0}, {0, 0, W, H, 0},
  };
  for (int depth : {32, 24})
    for (FillRecord r : cases) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << " rect " << r.X << "," << r.Y << " " << r.Width
                                      << "x" << r.Height);
      r.Colour = 0xA1B2C3;
      wxBitmap bmp = FilledBitmap(W, H, depth, 0x000000);
      FillBitmapRect(&r, &bmp);
      std::vector<Rgba> got = ReadPixels(bmp);
      for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
          bool inside = x >= r.X && y >= r.Y && (int64_t)x < (int64_t)r.X + r.Width &&
                        (int64_t)y < (int64_t)r.Y + r.Height;
          ASSERT_EQ(got[y * W + x], Colour(inside ? 0xA1B2C3 : 0, depth)) << x << "," << y;
        }
    }
}

// ------------------------------------------------------------------ lines

namespace {

typedef std::set<std::pair<int64_t, int64_t>> Points;

// The error walk exactly as written: start at the end with the smaller major
// coordinate, step the minor one when the error is not negative.
Points ReferenceLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  Points pts;
  int64_t adx = x2 > x1 ? x2 - x1 : x1 - x2, ady = y2 > y1 ? y2 - y1 : y1 - y2;
  if (adx >= ady) {
    int64_t ystep = (y2 - y1) * (x1 <= x2 ? 1 : -1) > 0 ? 1 : -1;
    int64_t x = std::min(x1, x2), y = x1 <= x2 ? y1 : y2, xe = std::max(x1, x2);
    int64_t e = 2 * ady - adx;
    pts.insert({x, y});
    while (x < xe) {
      x++;
      if (e >= 0) y += ystep, e += 2 * (ady - adx);
      else e += 2 * ady;
      pts.insert({x, y});
    }
  } else {
    int64_t xstep = (x2 - x1) * (y1 <= y2 ? 1 : -1) > 0 ? 1 : -1;
    int64_t y = std::min(y1, y2), x = y1 <= y2 ? x1 : x2, ye = std::max(y1, y2);
    int64_t e = 2 * adx - ady;
    pts.insert({x, y});
    while (y < ye) {
      y++;
      if (e >= 0) x += xstep, e += 2 * (adx - ady);
      else e += 2 * adx;
      pts.insert({x, y});
    }
  }
  return pts;
}

Points DrawnPoints(int w, int h, const LineRecord &line) {
  wxBitmap bmp = FilledBitmap(w, h, 32, 0);
  DrawBitmapLine(&line, &bmp);
  std::vector<Rgba> got = ReadPixels(bmp);
  Points pts;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (got[y * w + x] == Colour(line.Colour, 32)) pts.insert({x, y});
      else EXPECT_EQ(got[y * w + x], Colour(0, 32));
  return pts;
}

Points Inside(const Points &pts, int w, int h) {
  Points in;
  for (auto &p : pts)
    if (p.first >= 0 && p.second >= 0 && p.first < w && p.second < h) in.insert(p);
  return in;
}

}  // namespace

TEST(DrawLine, BresenhamPoints) {
  Points want = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
  EXPECT_EQ(DrawnPoints(8, 8, {0, 0, 4, 2, 0xFFFFFF}), want);
  EXPECT_EQ(DrawnPoints(8, 8, {4, 2, 0, 0, 0xFFFFFF}), want);
  EXPECT_EQ(DrawnPoints(8, 8, {3, 5, 3, 5, 0xFFFFFF}), (Points{{3, 5}}));
}

TEST(DrawLine, MatchesTheErrorWalkInsideAndAcrossTheEdges) {
  // Every line between points of a grid reaching 3 pixels past each edge of
  // a 6 x 5 bitmap: the pixels drawn are exactly the walk's pixels inside.
  const int W = 6, H = 5;
  std::vector<std::pair<int, int>> ends;
  for (int x = -3; x < W + 3; x += 2)
    for (int y = -3; y < H + 3; y += 2) ends.push_back({x, y});
  ends.push_back({-1, 0});
  ends.push_back({W, H - 1});
  for (auto &a : ends)
    for (auto &b : ends) {
      LineRecord line = {a.first, a.second, b.first, b.second, 0x102030};
      ASSERT_EQ(DrawnPoints(W, H, line), Inside(ReferenceLine(a.first, a.second, b.first, b.second), W, H))
          << a.first << "," << a.second << " -> " << b.first << "," << b.second;
    }
}

TEST(DrawLine, HugeCoordinatesDrawOnlyTheVisiblePart) {
  const int W = 10, H = 10;
  Points diagonal, row5, column0, row1;
  for (int i = 0; i < 10; i++) {
    diagonal.insert({i, i});
    row5.insert({i, 5});
    column0.insert({0, i});
    row1.insert({i, 1});
  }
  EXPECT_EQ(DrawnPoints(W, H, {INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX, 1}), diagonal);
  EXPECT_EQ(DrawnPoints(W, H, {INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1, 1}), diagonal);
  EXPECT_EQ(DrawnPoints(W, H, {INT_MIN, 5, INT_MAX, 5, 1}), row5);
  EXPECT_EQ(DrawnPoints(W, H, {0, INT_MAX, 0, INT_MIN, 1}), column0);
  // Slope 2 / 3 from x = INT_MIN: the first visible step's error term,
  // 2 dy k, is above 2^63 and needs more than 64 signed bits.
  const int m = 1431655765;  // dx = 3m = 2^32 - 1, dy = 2m
  Points twoThirds;
  for (int x = 0; x < 10; x++) twoThirds.insert({x, (4 * x + 5) / 6});
  EXPECT_EQ(DrawnPoints(W, H, {INT_MIN, -m, INT_MAX, m, 1}), twoThirds);
  // Slope 2 / 2e9: the ideal line is y = 1 across the bitmap.
  EXPECT_EQ(DrawnPoints(W, H, {-1000000000, 0, 1000000000, 2, 1}), row1);
  EXPECT_EQ(DrawnPoints(W, H, {INT_MIN, INT_MIN, INT_MIN, INT_MAX, 1}), Points());
  EXPECT_EQ(DrawnPoints(W, H, {INT_MAX, INT_MIN, INT_MIN, INT_MAX, 1}), Points());  // misses the corner
}

TEST(ClipLine, AxisCases) {
  struct Case {
    int a1, b1, a2, b2, max;
    int result, ra1, rb1, ra2, rb2;
  } cases[] = {
      {-10, 5, 10, 5, 99, 1, 0, 5, 10, 5},
      {-10, -5, -1, 50, 99, 0, -10, -5, -1, 50},       // wholly left
      {200, 5, 150, 5, 99, 0, 200, 5, 150, 5},         // wholly right
      {-10, 0, 110, 120, 99, 1, 0, 10, 99, 109},
      {110, 120, -10, 0, 99, 1, 99, 109, 0, 10},
      {50, 10, 150, 110, 99, 1, 50, 10, 99, 59},
      {50, 10, -50, -90, 99, 1, 50, 10, 0, -40},
      {5, 1, 5, 9, 99, 1, 5, 1, 5, 9},                 // vertical, inside
      {5, 1, 5, 9, -1, 0, 5, 1, 5, 9},                 // empty picture
  };
  for (const Case &c : cases) {
    int a1 = c.a1, b1 = c.b1, a2 = c.a2, b2 = c.b2;
    EXPECT_EQ(ClipLineAxis(&a1, &b1, &a2, &b2, c.max), c.result) << c.a1 << "," << c.b1;
    EXPECT_EQ(a1, c.ra1);
    EXPECT_EQ(b1, c.rb1);
    EXPECT_EQ(a2, c.ra2);
    EXPECT_EQ(b2, c.rb2);
  }
  // Extremes stay in range (the sanitizer build checks the conversions).
  int a1 = INT_MIN, b1 = INT_MIN, a2 = INT_MAX, b2 = INT_MAX;
  EXPECT_EQ(ClipLineAxis(&a1, &b1, &a2, &b2, 99), 1);
  EXPECT_EQ(a1, 0);
  EXPECT_EQ(a2, 99);
  EXPECT_LE(b1, 1);
  EXPECT_GE(b1, -1);
  a1 = INT_MIN, b1 = INT_MAX, a2 = INT_MAX, b2 = INT_MIN;
  EXPECT_EQ(ClipLineAxis(&a1, &b1, &a2, &b2, 99), 1);
  EXPECT_EQ(a1, 0);
  EXPECT_EQ(a2, 99);
}
