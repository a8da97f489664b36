// Pixel copy and drawing primitives on the raw memory of wxBitmaps.
#include "pixels.h"

#include <wx/bitmap.h>
#include <wx/rawbmp.h>

#include <limits.h>
#include <math.h>
#include <string.h>
#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__arm__) && !defined(__aarch64__)
#include <arm_neon.h>
#include <sys/auxv.h>
#endif

namespace {

// The bitmap's pixels while raw access is held.
struct Target {
  uint8_t *Base;      // pixel (0, 0)
  ptrdiff_t Stride;   // bytes from one row to the next
  int Width, Height;
  int Bytes;          // 4 (R, G, B, A) or 3 (R, G, B)
};

// Runs fn(Target &) with raw access to the whole bitmap; false when the
// bitmap cannot be reached.
template <class Fn>
bool WithTarget(wxBitmap *bitmap, Fn fn) {
  if (!bitmap || !bitmap->IsOk() || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return false;
  if (bitmap->GetDepth() == 32) {
    wxAlphaPixelData data(*bitmap);
    if (!data) return false;
    wxAlphaPixelData::Iterator it(data);
    Target t = {(uint8_t *)it.m_ptr, data.GetRowStride(), data.GetWidth(), data.GetHeight(), 4};
    fn(t);
  } else {
    wxNativePixelData data(*bitmap);
    if (!data) return false;
    wxNativePixelData::Iterator it(data);
    Target t = {(uint8_t *)it.m_ptr, data.GetRowStride(), data.GetWidth(), data.GetHeight(), 3};
    fn(t);
  }
  return true;
}

inline uint32_t LoadWord(const uint32_t *p) { return *p; }

// A source word as the R, G, B, A bytes of a 32-bit target (little-endian
// words). The permutations of the four formats are a byte swap, a rotation
// or a swap of two bytes, which the compiler turns into vector shuffles.
template <int R, int G, int B, int A>
inline uint32_t ToRGBA(uint32_t s) {
  if (R == 3 && G == 2 && B == 1 && A == 0)  // A B G R
    return s >> 24 | (s >> 8 & 0xFF00u) | (s << 8 & 0xFF0000u) | s << 24;
  if (R == 1 && G == 2 && B == 3 && A == 0) return s >> 8 | s << 24;      // A R G B
  if (R == 0 && G == 1 && B == 2 && A == 3) return s;                     // R G B A
  if (R == 2 && G == 1 && B == 0 && A == 3)                               // B G R A
    return (s & 0xFF00FF00u) | (s >> 16 & 0xFFu) | (s & 0xFFu) << 16;
  return (s >> (8 * R) & 0xFF) | (s >> (8 * G) & 0xFF) << 8 | (s >> (8 * B) & 0xFF) << 16 |
         (s >> (8 * A) & 0xFF) << 24;
}

// One row without a mask. The channel offsets are constants here so that
// the compiler vectorises the loop; on x86 an AVX2 clone is picked at load
// time where the processor has it, elsewhere the plain loop is the only one.
#if defined(__x86_64__) || defined(__i386__)
#define VELKARA_ROW_CLONES __attribute__((target_clones("default", "avx2")))
#else
#define VELKARA_ROW_CLONES
#endif

template <int R, int G, int B, int A, bool CopyAlpha>
VELKARA_ROW_CLONES void CopyRow32(const uint32_t *src, uint8_t *dst, int64_t width) {
  uint32_t *out = (uint32_t *)dst;
  for (int64_t j = 0; j < width; j++) {
    uint32_t p = ToRGBA<R, G, B, A>(LoadWord(src + j));
    out[j] = CopyAlpha ? p : p | 0xFF000000u;
  }
}

template <int R, int G, int B>
VELKARA_ROW_CLONES void CopyRow24(const uint32_t *src, uint8_t *dst, int64_t width) {
  for (int64_t j = 0; j < width; j++) {
    uint32_t s = LoadWord(src + j);
    dst[0] = (uint8_t)(s >> (8 * R));
    dst[1] = (uint8_t)(s >> (8 * G));
    dst[2] = (uint8_t)(s >> (8 * B));
    dst += 3;
  }
}

typedef void (*RowCopier)(const uint32_t *src, uint8_t *dst, int64_t width);

// Row copiers by format - 10 and target kind: [format][0 24-bit, 1 32-bit
// with alpha 255, 2 32-bit with source alpha].
const RowCopier RowCopiers[4][3] = {
    {CopyRow24<2, 1, 0>, CopyRow32<2, 1, 0, 3, false>, CopyRow32<2, 1, 0, 3, true>},
    {CopyRow24<1, 2, 3>, CopyRow32<1, 2, 3, 0, false>, CopyRow32<1, 2, 3, 0, true>},
    {CopyRow24<3, 2, 1>, CopyRow32<3, 2, 1, 0, false>, CopyRow32<3, 2, 1, 0, true>},
    {CopyRow24<0, 1, 2>, CopyRow32<0, 1, 2, 3, false>, CopyRow32<0, 1, 2, 3, true>},
};

// One row under a mask into a 32-bit target. Mask bit b (most significant
// bit first) is the row's pixel b - bit0. Whole mask bytes are taken at once:
// 0 skips eight pixels, 0xFF copies them, any other byte converts all eight
// and blends them with the old pixels under the byte's bits, with no branch
// per pixel (the compiler turns the eight lanes into one vector operation).
template <int R, int G, int B, int A, bool CopyAlpha>
VELKARA_ROW_CLONES void MaskRow32(const uint32_t *src, uint8_t *dst, const uint8_t *mask, int64_t bit0,
                                  int64_t width) {
  uint32_t *out = (uint32_t *)dst;
  auto conv = [](uint32_t s) {
    uint32_t p = ToRGBA<R, G, B, A>(s);
    return CopyAlpha ? p : p | 0xFF000000u;
  };
  int64_t j = 0;
  for (; j < width && ((bit0 + j) & 7); j++)
    if (mask[(bit0 + j) >> 3] & (0x80 >> ((bit0 + j) & 7))) out[j] = conv(LoadWord(src + j));
  const uint8_t *m = mask + ((bit0 + j) >> 3);
  for (; j + 8 <= width; j += 8, m++) {
    const uint32_t bits = *m;
    if (bits == 0) continue;
    if (bits == 0xFF) {
      for (int k = 0; k < 8; k++) out[j + k] = conv(LoadWord(src + j + k));
      continue;
    }
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
    for (int k = 0; k < 8; k++) {
      const uint32_t sel = 0u - ((bits >> (7 - k)) & 1u);
      out[j + k] = (conv(LoadWord(src + j + k)) & sel) | (out[j + k] & ~sel);
    }
#else
    // Without vector registers to blend in, only the set bits are visited,
    // from the most significant down.
    for (uint32_t rest = bits; rest;) {
      const int k = __builtin_clz(rest) - 24;
      out[j + k] = conv(LoadWord(src + j + k));
      rest &= ~(0x80u >> k);
    }
#endif
  }
  for (; j < width; j++)
    if (mask[(bit0 + j) >> 3] & (0x80 >> ((bit0 + j) & 7))) out[j] = conv(LoadWord(src + j));
}

// The same into a 24-bit target: runs of 0xFF bytes go through the row
// copier, set bits of mixed bytes pixel by pixel.
template <int R, int G, int B>
VELKARA_ROW_CLONES void MaskRow24(const uint32_t *src, uint8_t *dst, const uint8_t *mask, int64_t bit0,
                                  int64_t width) {
  auto put = [](uint32_t s, uint8_t *d) {
    d[0] = (uint8_t)(s >> (8 * R));
    d[1] = (uint8_t)(s >> (8 * G));
    d[2] = (uint8_t)(s >> (8 * B));
  };
  int64_t j = 0;
  while (j < width) {
    const int64_t bit = bit0 + j;
    const uint8_t m = mask[bit >> 3];
    if ((bit & 7) == 0 && width - j >= 8) {
      if (m == 0xFF) {
        int64_t run = 8;
        while (width - j - run >= 8 && mask[(bit + run) >> 3] == 0xFF) run += 8;
        CopyRow24<R, G, B>(src + j, dst + j * 3, run);
        j += run;
        continue;
      }
      if (m)
        for (int k = 0; k < 8; k++)
          if (m & (0x80 >> k)) put(LoadWord(src + j + k), dst + (j + k) * 3);
      j += 8;
      continue;
    }
    if (m & (0x80 >> (bit & 7))) put(LoadWord(src + j), dst + j * 3);
    j++;
  }
}

#if defined(__SSE2__)
// The 32-bit masked row with SSE2, which every x86-64 processor has: the
// row of processors without AVX2. Per mask byte, two groups of four source
// words are converted with shifts and masks (SSE2 has no byte shuffle), the
// mask byte's bits become lane masks, and the old pixels are kept where a
// bit is clear. Head and tail pixels that do not fill a whole mask byte go
// through the plain row.
template <int R, int G, int B, int A>
inline __m128i SseToRGBA(__m128i s) {
  const __m128i low = _mm_set1_epi32(0xFF);
  if (R == 0 && G == 1 && B == 2 && A == 3) return s;
  if (R == 2 && G == 1 && B == 0 && A == 3)  // B G R A: swap bytes 0 and 2
    return _mm_or_si128(_mm_and_si128(s, _mm_set1_epi32((int)0xFF00FF00u)),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 16), low),
                                     _mm_slli_epi32(_mm_and_si128(s, low), 16)));
  if (R == 1 && G == 2 && B == 3 && A == 0)  // A R G B: rotate by a byte
    return _mm_or_si128(_mm_srli_epi32(s, 8), _mm_slli_epi32(s, 24));
  // A B G R: reverse the bytes.
  const __m128i mid = _mm_set1_epi32(0xFF00);
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(s, 24), _mm_srli_epi32(s, 24)),
                      _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 8), mid),
                                   _mm_slli_epi32(_mm_and_si128(s, mid), 8)));
}

template <int R, int G, int B, int A, bool CopyAlpha>
void MaskRow32Sse2(const uint32_t *src, uint8_t *dst, const uint8_t *mask, int64_t bit0, int64_t width) {
  int64_t head = (8 - (bit0 & 7)) & 7;
  if (head > width) head = width;
  if (head) MaskRow32<R, G, B, A, CopyAlpha>(src, dst, mask, bit0, head);
  int64_t j = head;
  const uint8_t *m = mask + ((bit0 + j) >> 3);
  uint32_t *out = (uint32_t *)dst;
  const __m128i opaque = _mm_set1_epi32(CopyAlpha ? 0 : (int)0xFF000000u);
  const __m128i lanesHigh = _mm_setr_epi32(0x80, 0x40, 0x20, 0x10), lanesLow = _mm_setr_epi32(8, 4, 2, 1);
  for (; j + 8 <= width; j += 8, m++) {
    const int bits = *m;
    if (bits == 0) continue;
    __m128i p0 = _mm_or_si128(SseToRGBA<R, G, B, A>(_mm_loadu_si128((const __m128i *)(src + j))), opaque);
    __m128i p1 = _mm_or_si128(SseToRGBA<R, G, B, A>(_mm_loadu_si128((const __m128i *)(src + j + 4))), opaque);
    if (bits != 0xFF) {
      const __m128i b = _mm_set1_epi32(bits);
      const __m128i sel0 = _mm_cmpeq_epi32(_mm_and_si128(b, lanesHigh), lanesHigh);
      const __m128i sel1 = _mm_cmpeq_epi32(_mm_and_si128(b, lanesLow), lanesLow);
      const __m128i old0 = _mm_loadu_si128((const __m128i *)(out + j));
      const __m128i old1 = _mm_loadu_si128((const __m128i *)(out + j + 4));
      p0 = _mm_or_si128(_mm_and_si128(sel0, p0), _mm_andnot_si128(sel0, old0));
      p1 = _mm_or_si128(_mm_and_si128(sel1, p1), _mm_andnot_si128(sel1, old1));
    }
    _mm_storeu_si128((__m128i *)(out + j), p0);
    _mm_storeu_si128((__m128i *)(out + j + 4), p1);
  }
  if (j < width) MaskRow32<R, G, B, A, CopyAlpha>(src + j, dst + j * 4, mask, bit0 + j, width - j);
}
#define VELKARA_MASK32_PORTABLE(R, G, B, A, C) MaskRow32Sse2<R, G, B, A, C>
#else
#define VELKARA_MASK32_PORTABLE(R, G, B, A, C) MaskRow32<R, G, B, A, C>
#endif

#if defined(__x86_64__) || defined(__i386__)
// The 32-bit masked row with AVX2: eight source words converted by one byte
// shuffle, the mask byte spread into eight lane masks, one blend. Used when
// the processor has AVX2 (chosen at run time); head and tail pixels that do
// not fill a whole mask byte go through the portable row.
template <int R, int G, int B, int A, bool CopyAlpha>
__attribute__((target("avx2"))) void MaskRow32Avx2(const uint32_t *src, uint8_t *dst, const uint8_t *mask,
                                                   int64_t bit0, int64_t width) {
  int64_t head = (8 - (bit0 & 7)) & 7;
  if (head > width) head = width;
  if (head) MaskRow32<R, G, B, A, CopyAlpha>(src, dst, mask, bit0, head);
  int64_t j = head;
  const uint8_t *m = mask + ((bit0 + j) >> 3);
  uint32_t *out = (uint32_t *)dst;
  const __m256i order = _mm256_setr_epi8(R, G, B, A, R + 4, G + 4, B + 4, A + 4, R + 8, G + 8, B + 8, A + 8,
                                         R + 12, G + 12, B + 12, A + 12, R, G, B, A, R + 4, G + 4, B + 4,
                                         A + 4, R + 8, G + 8, B + 8, A + 8, R + 12, G + 12, B + 12, A + 12);
  const __m256i opaque = _mm256_set1_epi32(CopyAlpha ? 0 : (int)0xFF000000u);
  const __m256i lanes = _mm256_setr_epi32(0x80, 0x40, 0x20, 0x10, 8, 4, 2, 1);
  for (; j + 8 <= width; j += 8, m++) {
    const int bits = *m;
    if (bits == 0) continue;
    __m256i p = _mm256_loadu_si256((const __m256i *)(src + j));
    p = _mm256_or_si256(_mm256_shuffle_epi8(p, order), opaque);
    if (bits != 0xFF) {
      const __m256i sel = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(bits), lanes), lanes);
      p = _mm256_blendv_epi8(_mm256_loadu_si256((const __m256i *)(out + j)), p, sel);
    }
    _mm256_storeu_si256((__m256i *)(out + j), p);
  }
  if (j < width) MaskRow32<R, G, B, A, CopyAlpha>(src + j, dst + j * 4, mask, bit0 + j, width - j);
}

const bool HaveAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#define VELKARA_MASK32(R, G, B, A, C) \
  (HaveAvx2 ? MaskRow32Avx2<R, G, B, A, C> : VELKARA_MASK32_PORTABLE(R, G, B, A, C))
#elif defined(__arm__) && !defined(__aarch64__)
// The 32-bit masked row with NEON on 32-bit ARM, chosen at run time where
// the processor has it (the armhf baseline does not promise NEON): four
// source words at a time converted with shifts and masks, the mask byte's
// bits tested into lane masks, one bit select.
template <int Shift>
__attribute__((target("fpu=neon"))) inline uint32x4_t ByteTo(uint32x4_t s, int from) {
  const uint32x4_t b = vandq_u32(vshlq_u32(s, vdupq_n_s32(-8 * from)), vdupq_n_u32(0xFF));
  return vshlq_u32(b, vdupq_n_s32(Shift));
}

template <int R, int G, int B, int A, bool CopyAlpha>
__attribute__((target("fpu=neon"))) inline uint32x4_t NeonToRGBA(uint32x4_t s) {
  uint32x4_t p = vorrq_u32(vorrq_u32(ByteTo<0>(s, R), ByteTo<8>(s, G)), ByteTo<16>(s, B));
  return CopyAlpha ? vorrq_u32(p, ByteTo<24>(s, A)) : vorrq_u32(p, vdupq_n_u32(0xFF000000u));
}

template <int R, int G, int B, int A, bool CopyAlpha>
__attribute__((target("fpu=neon"))) void MaskRow32Neon(const uint32_t *src, uint8_t *dst, const uint8_t *mask,
                                                       int64_t bit0, int64_t width) {
  int64_t head = (8 - (bit0 & 7)) & 7;
  if (head > width) head = width;
  if (head) MaskRow32<R, G, B, A, CopyAlpha>(src, dst, mask, bit0, head);
  int64_t j = head;
  const uint8_t *m = mask + ((bit0 + j) >> 3);
  uint32_t *out = (uint32_t *)dst;
  static const uint32_t high[4] = {0x80, 0x40, 0x20, 0x10}, low[4] = {8, 4, 2, 1};
  const uint32x4_t lanesHigh = vld1q_u32(high), lanesLow = vld1q_u32(low);
  for (; j + 8 <= width; j += 8, m++) {
    const uint32_t bits = *m;
    if (bits == 0) continue;
    uint32x4_t p0 = NeonToRGBA<R, G, B, A, CopyAlpha>(vld1q_u32(src + j));
    uint32x4_t p1 = NeonToRGBA<R, G, B, A, CopyAlpha>(vld1q_u32(src + j + 4));
    if (bits != 0xFF) {
      const uint32x4_t b = vdupq_n_u32(bits);
      p0 = vbslq_u32(vtstq_u32(b, lanesHigh), p0, vld1q_u32(out + j));
      p1 = vbslq_u32(vtstq_u32(b, lanesLow), p1, vld1q_u32(out + j + 4));
    }
    vst1q_u32(out + j, p0);
    vst1q_u32(out + j + 4, p1);
  }
  if (j < width) MaskRow32<R, G, B, A, CopyAlpha>(src + j, dst + j * 4, mask, bit0 + j, width - j);
}

// HWCAP_NEON of the ARM Linux auxiliary vector.
const bool HaveNeon = (getauxval(AT_HWCAP) & (1ul << 12)) != 0;
#define VELKARA_MASK32(R, G, B, A, C) (HaveNeon ? MaskRow32Neon<R, G, B, A, C> : MaskRow32<R, G, B, A, C>)
#else
#define VELKARA_MASK32(R, G, B, A, C) VELKARA_MASK32_PORTABLE(R, G, B, A, C)
#endif

typedef void (*MaskRowCopier)(const uint32_t *src, uint8_t *dst, const uint8_t *mask, int64_t bit0,
                              int64_t width);

// Masked row copiers, indexed as RowCopiers: with the vector unit the
// processor has (AVX2, NEON), and with the baseline of the architecture
// only (SSE2 on x86-64, plain code elsewhere).
const MaskRowCopier FastMaskRowCopiers[4][3] = {
    {MaskRow24<2, 1, 0>, VELKARA_MASK32(2, 1, 0, 3, false), VELKARA_MASK32(2, 1, 0, 3, true)},
    {MaskRow24<1, 2, 3>, VELKARA_MASK32(1, 2, 3, 0, false), VELKARA_MASK32(1, 2, 3, 0, true)},
    {MaskRow24<3, 2, 1>, VELKARA_MASK32(3, 2, 1, 0, false), VELKARA_MASK32(3, 2, 1, 0, true)},
    {MaskRow24<0, 1, 2>, VELKARA_MASK32(0, 1, 2, 3, false), VELKARA_MASK32(0, 1, 2, 3, true)},
};
const MaskRowCopier PortableMaskRowCopiers[4][3] = {
    {MaskRow24<2, 1, 0>, VELKARA_MASK32_PORTABLE(2, 1, 0, 3, false), VELKARA_MASK32_PORTABLE(2, 1, 0, 3, true)},
    {MaskRow24<1, 2, 3>, VELKARA_MASK32_PORTABLE(1, 2, 3, 0, false), VELKARA_MASK32_PORTABLE(1, 2, 3, 0, true)},
    {MaskRow24<3, 2, 1>, VELKARA_MASK32_PORTABLE(3, 2, 1, 0, false), VELKARA_MASK32_PORTABLE(3, 2, 1, 0, true)},
    {MaskRow24<0, 1, 2>, VELKARA_MASK32_PORTABLE(0, 1, 2, 3, false), VELKARA_MASK32_PORTABLE(0, 1, 2, 3, true)},
};
const MaskRowCopier (*MaskRowCopiers)[3] = FastMaskRowCopiers;

inline int64_t Min3(int64_t a, int64_t b, int64_t c) { return std::min(a, std::min(b, c)); }

inline void PutPixel(const Target &t, int64_t x, int64_t y, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t *p = t.Base + (ptrdiff_t)y * t.Stride + (ptrdiff_t)x * t.Bytes;
  p[0] = r;
  p[1] = g;
  p[2] = b;
  if (t.Bytes == 4) p[3] = 255;
}

// Clamps a double to the int range and truncates it toward zero.
int TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

}  // namespace

void UsePortablePixelCopy(int portable) {
  MaskRowCopiers = portable ? PortableMaskRowCopiers : FastMaskRowCopiers;
}

int CopyPixelsToBitmap(const BlitSource *source, wxBitmap *bitmap, int copyAlpha) {
  if (!source || !source->Pixels) return 0;
  // A format outside the table copies as A, R, G, B.
  const int format = source->Format >= PixelFormatBGRA && source->Format <= PixelFormatRGBA
                         ? source->Format
                         : PixelFormatARGB;
  const int f = format - PixelFormatBGRA;
  return WithTarget(bitmap, [&](Target &t) {
    // The readable source: columns below the modulo (and the mask's width);
    // where the record gives the picture's width and height, only the
    // picture's columns and rows. A record that leaves them 0 vouches for
    // its rectangle itself; a negative one gives no picture at all.
    if (source->SourceWidth < 0 || source->SourceHeight < 0) return;
    int64_t srcW = source->Modulo;
    if (source->SourceWidth > 0) srcW = std::min<int64_t>(srcW, source->SourceWidth);
    if (source->Mask) srcW = std::min<int64_t>(srcW, (int64_t)source->MaskModulo * 8);
    const int64_t srcH = source->SourceHeight > 0 ? source->SourceHeight : INT64_MAX / 4;
    if (srcW <= 0) return;

    int64_t sx = source->SourceX, sy = source->SourceY;
    int64_t dx = source->DestX, dy = source->DestY;
    int64_t w = source->Width, h = source->Height;
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = Min3(w, srcW - sx, t.Width - dx);
    h = Min3(h, srcH - sy, t.Height - dy);
    if (w <= 0 || h <= 0) return;

    const uint32_t *src = source->Pixels + (ptrdiff_t)sy * source->Modulo + sx;
    uint8_t *dst = t.Base + (ptrdiff_t)dy * t.Stride + (ptrdiff_t)dx * t.Bytes;

    RowCopier copy = RowCopiers[f][t.Bytes == 3 ? 0 : copyAlpha ? 2 : 1];
    if (!source->Mask) {
      for (int64_t i = 0; i < h; i++) {
        copy(src, dst, w);
        src += source->Modulo;
        dst += t.Stride;
      }
      return;
    }

    const MaskRowCopier maskCopy = MaskRowCopiers[f][t.Bytes == 3 ? 0 : copyAlpha ? 2 : 1];
    const uint8_t *mask = source->Mask + (ptrdiff_t)sy * source->MaskModulo;
    for (int64_t i = 0; i < h; i++) {
      maskCopy(src, dst, mask, sx, w);
      src += source->Modulo;
      mask += source->MaskModulo;
      dst += t.Stride;
    }
  }) ? 1 : 0;
}

void FillBitmapRect(const FillRecord *rect, wxBitmap *bitmap) {
  if (!rect) return;
  WithTarget(bitmap, [&](Target &t) {
    int64_t x0 = std::max<int64_t>(rect->X, 0), y0 = std::max<int64_t>(rect->Y, 0);
    int64_t x1 = std::min<int64_t>((int64_t)rect->X + rect->Width, t.Width);
    int64_t y1 = std::min<int64_t>((int64_t)rect->Y + rect->Height, t.Height);
    if (x0 >= x1 || y0 >= y1) return;
    const uint8_t r = (uint8_t)(rect->Colour >> 16), g = (uint8_t)(rect->Colour >> 8),
                  b = (uint8_t)rect->Colour;
    uint8_t *row = t.Base + (ptrdiff_t)y0 * t.Stride + (ptrdiff_t)x0 * t.Bytes;
    const int64_t w = x1 - x0;
    if (t.Bytes == 4) {
      const uint32_t word = r | (g << 8) | (b << 16) | 0xFF000000u;
      for (int64_t y = y0; y < y1; y++, row += t.Stride) {
        uint32_t *p = (uint32_t *)row;
        for (int64_t j = 0; j < w; j++) p[j] = word;
      }
    } else {
      for (int64_t y = y0; y < y1; y++, row += t.Stride) {
        uint8_t *p = row;
        for (int64_t j = 0; j < w; j++, p += 3) {
          p[0] = r;
          p[1] = g;
          p[2] = b;
        }
      }
    }
  });
}

// q = floor((a * b + c) / m), r = the remainder, for a product wider than 64
// bits (m < 2^62, a quotient that fits 64 bits): b's bits are taken from the
// top, doubling and adding a in the quotient-remainder form, so no word wider
// than 64 bits is needed on any target.
static void MulAddDivMod(uint64_t a, uint64_t b, uint64_t c, uint64_t m, uint64_t *q,
                         uint64_t *r) {
  const uint64_t aq = a / m, ar = a % m;
  uint64_t qq = 0, rr = 0;
  auto carry = [&]() {
    if (rr >= m) {
      rr -= m;
      qq++;
    }
  };
  for (int bit = 63; bit >= 0; bit--) {
    qq *= 2;
    rr *= 2;
    carry();
    if (b >> bit & 1) {
      qq += aq;
      rr += ar;
      carry();
    }
  }
  qq += c / m;
  rr += c % m;
  carry();
  *q = qq;
  *r = rr;
}

// Bresenham along the major axis a (the minor axis is b). Step k from the
// start (a0, b0) lies at a0 + k, b0 + step * n(k) with
// n(k) = floor((2 db k + da) / (2 da)): the closed form of the error walk
// e := 2 db - da; per step: e >= 0 ? (b += step, e += 2 (db - da)) : e += 2 db.
// Only the steps whose a lies in [0, amax) are walked, so the work is bounded
// by the bitmap and the coordinates cannot overflow.
template <class Plot>
static void WalkLine(int64_t a0, int64_t b0, int64_t da, int64_t db, int64_t step, int64_t amax,
                     int64_t bmax, Plot plot) {
  int64_t kFirst = std::max<int64_t>(0, -a0);
  int64_t kLast = std::min<int64_t>(da, amax - 1 - a0);
  if (kFirst > kLast) return;
  int64_t n = 0, e = 2 * db - da;
  if (da > 0 && kFirst > 0) {
    // n = floor((2 db k + da) / (2 da)); the walk's error at step k + 1 is
    // 2 db (k + 1) - da - 2 da n = rem + 2 db - 2 da. 2 db k reaches 2^64.
    uint64_t q = 0, rem = 0;
    MulAddDivMod(2 * (uint64_t)db, (uint64_t)kFirst, (uint64_t)da, 2 * (uint64_t)da, &q, &rem);
    n = (int64_t)q;
    e = (int64_t)rem + 2 * db - 2 * da;
  }
  int64_t b = b0 + step * n;
  for (int64_t k = kFirst; k <= kLast; k++) {
    if (b >= 0 && b < bmax)
      plot(a0 + k, b);
    else if ((step > 0 && b >= bmax) || (step < 0 && b < 0))
      return;  // b only moves further away
    if (e >= 0) {
      b += step;
      e += 2 * (db - da);
    } else {
      e += 2 * db;
    }
  }
}

void DrawBitmapLine(const LineRecord *line, wxBitmap *bitmap) {
  if (!line) return;
  WithTarget(bitmap, [&](Target &t) {
    const uint8_t r = (uint8_t)(line->Colour >> 16), g = (uint8_t)(line->Colour >> 8),
                  b = (uint8_t)line->Colour;
    int64_t x1 = line->X1, y1 = line->Y1, x2 = line->X2, y2 = line->Y2;
    int64_t adx = x2 > x1 ? x2 - x1 : x1 - x2;
    int64_t ady = y2 > y1 ? y2 - y1 : y1 - y2;
    if (adx >= ady) {
      if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      int64_t step = y2 - y1 > 0 ? 1 : -1;
      WalkLine(x1, y1, adx, ady, step, t.Width, t.Height,
               [&](int64_t x, int64_t y) { PutPixel(t, x, y, r, g, b); });
    } else {
      if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      int64_t step = x2 - x1 > 0 ? 1 : -1;
      WalkLine(y1, x1, ady, adx, step, t.Height, t.Width,
               [&](int64_t y, int64_t x) { PutPixel(t, x, y, r, g, b); });
    }
  });
}

int ClipLineAxis(int *a1, int *b1, int *a2, int *b2, int max) {
  // The slope is needed only when an end moves, and then a1 != a2.
  auto slope = [&]() { return ((double)*b2 - (double)*b1) / ((double)*a2 - (double)*a1); };
  if (max < 0) return 0;  // an empty picture: nothing is inside
  if (*a1 < 0) {
    if (*a2 < 0) return 0;
    double s = slope();
    *b1 = TruncToInt((double)*b1 - s * (double)*a1);
    *a1 = 0;
    if (*a2 > max) {
      *b2 = TruncToInt((double)*b2 + s * ((double)max - (double)*a2));
      *a2 = max;
    }
  } else if (*a1 > max) {
    if (*a2 > max) return 0;
    double s = slope();
    *b1 = TruncToInt((double)*b1 + s * ((double)max - (double)*a1));
    *a1 = max;
    if (*a2 < 0) {
      *b2 = TruncToInt((double)*b2 - s * (double)*a2);
      *a2 = 0;
    }
  } else if (*a2 > max) {
    double s = slope();
    *b2 = TruncToInt((double)*b2 + s * ((double)max - (double)*a2));
    *a2 = max;
  } else if (*a2 < 0) {
    double s = slope();
    *b2 = TruncToInt((double)*b2 - s * (double)*a2);
    *a2 = 0;
  }
  return 1;
}
