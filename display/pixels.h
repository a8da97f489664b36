// Pixel copy and drawing primitives: host pictures written straight into the
// memory of wxBitmaps of depth 32 (R, G, B, A bytes) or 24 (R, G, B bytes).
//
// Every routine clips against the real bitmap and, for copies, against the
// source picture as far as the record gives it, so no request can write
// outside the bitmap, nor read outside a picture whose size it gives,
// whatever its coordinates (negative origins, sizes past the edges, values
// near INT_MIN / INT_MAX).
#pragma once
#include <stdint.h>

class wxBitmap;

// Host pixel formats: each source pixel is 4 bytes; the format picks the byte
// offset of every channel inside them.
enum {
  PixelFormatBGRA = 10,  // an ARGB word in little-endian memory
  PixelFormatARGB = 11,
  PixelFormatABGR = 12,
  PixelFormatRGBA = 13,
};

// A pixel copy. The host hands this record over as the blit command of a
// callback display, so its words keep their order; pointers are
// pointer-sized.
struct BlitSource {
  const uint32_t *Pixels;   // source pixels, 32 bits each
  int32_t Reserved;         // 0
  int32_t SourceWidth;      // width of the source picture in pixels; 0: not given
  int32_t SourceHeight;     // height of the source picture in rows; 0: not given
  int32_t Modulo;           // source pixels per row
  int32_t Format;           // PixelFormat*, 10 to 13; any other copies as 11
  const uint8_t *Mask;      // 1 bit per pixel, most significant bit first; NULL none
  int32_t MaskModulo;       // bytes per mask row
  int32_t SourceX, SourceY;
  int32_t DestX, DestY;
  int32_t Width, Height;
  int32_t Reserved2;        // 0
};
// The source has Modulo pixels per row; columns past the modulo are never
// read. Where SourceWidth and SourceHeight are given (above 0), the source
// picture is SourceWidth x SourceHeight pixels and nothing outside it is
// read. A host that leaves them 0 (they are not part of its record's
// meaning) vouches for the rectangle itself: its rows are read as given, its
// columns up to the modulo. A modulo of 0 or less, or a negative size,
// copies nothing. The mask, when given, covers the same rows and holds
// MaskModulo bytes per row; columns past MaskModulo * 8 are not copied.

// {x, y, width, height, colour 0xRRGGBB}
struct FillRecord {
  int32_t X, Y, Width, Height;
  uint32_t Colour;
};

// {x1, y1, x2, y2, colour 0xRRGGBB}
struct LineRecord {
  int32_t X1, Y1, X2, Y2;
  uint32_t Colour;
};

// Copies the source rectangle (SourceX, SourceY, Width, Height) to
// (DestX, DestY) in the bitmap. Pixels whose mask bit is clear keep their old
// value. In a 32-bit bitmap alpha comes from the source when copyAlpha is set,
// else it is 255. The rectangle is clipped against the source picture (as far
// as the record gives it) and the bitmap. Returns 0 when the request is
// refused (no pixels, an invalid bitmap), else 1, also when nothing was left
// after clipping.
int CopyPixelsToBitmap(const BlitSource *source, wxBitmap *bitmap, int copyAlpha);

// Masked copies use the vector unit the processor has (AVX2 on x86, NEON on
// ARM) unless portable is set: then the architecture's baseline (SSE2 on
// x86-64, plain code elsewhere), the copy of processors without it. Both give
// the same pixels; tests and benchmarks run each.
void UsePortablePixelCopy(int portable);

// Fills a rectangle (clipped to the bitmap) with the colour; alpha 255.
void FillBitmapRect(const FillRecord *rect, wxBitmap *bitmap);

// Draws the one-pixel Bresenham line from (X1, Y1) to (X2, Y2), both ends
// included. Only the line's pixels that lie inside the bitmap are written;
// the work is bounded by the bitmap's size, not by the line's length.
void DrawBitmapLine(const LineRecord *line, wxBitmap *bitmap);

// Clips a segment to 0 <= a <= max on its a axis (a is the first coordinate
// of each end, b the second); b values follow the slope and are truncated.
// Returns 0 when the segment lies wholly outside, else 1.
int ClipLineAxis(int *a1, int *b1, int *a2, int *b2, int max);
