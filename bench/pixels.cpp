// Pixel copy speed: 640 x 480 host pictures of each format copied into a
// bitmap, against memcpy of the same bytes and against wxBitmap(wxImage) of
// the same pixels, all in this one run. Every round times each side once,
// one after the other, so that the ratios compare sides measured under the
// same conditions; min / median / max of the per-round ratios are printed.
// Each side's result is checked: the copied bitmap holds the source's
// channels (alpha copied or 255, masked pixels untouched), the memcpy target
// the source bytes and the wxImage bitmap the source's size and alpha.
// Needs an X display.
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/rawbmp.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "../display/pixels.h"

namespace {

// The picture size: 640 x 480, and for the masked copies also 1920 x 1080.
int W = 640, H = 480;
const int kRounds = 15, kCalls = 20;

void Quiet(const wxString &, int, const wxString &, const wxString &cond, const wxString &msg) {
  fprintf(stderr, "wx assertion %s: %s\n", (const char *)cond.utf8_str(), (const char *)msg.utf8_str());
}

// Seconds per call of one batch of calls.
double Batch(const std::function<void()> &fn) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCalls; i++) fn();
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count() / kCalls;
}

struct Stats {
  double Min, Median, Max;
};

Stats Summary(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

volatile uint8_t sink;

void Fail(const char *what, int x, int y) {
  fprintf(stderr, "%s: wrong pixel at %d,%d\n", what, x, y);
  exit(1);
}

// The R, G, B, A bytes of a source pixel in a format.
void Channels(uint32_t p, int format, uint8_t out[4]) {
  uint8_t b0 = (uint8_t)p, b1 = (uint8_t)(p >> 8), b2 = (uint8_t)(p >> 16), b3 = (uint8_t)(p >> 24);
  switch (format) {
    case PixelFormatBGRA: out[0] = b2, out[1] = b1, out[2] = b0, out[3] = b3; break;
    case PixelFormatARGB: out[0] = b1, out[1] = b2, out[2] = b3, out[3] = b0; break;
    case PixelFormatABGR: out[0] = b3, out[1] = b2, out[2] = b1, out[3] = b0; break;
    default: out[0] = b0, out[1] = b1, out[2] = b2, out[3] = b3; break;
  }
}

// Checks a bitmap after a copy of the source in format: every pixel, or
// under a mask (W / 8 bytes a row) the pixels whose bit is set (the others
// keep old).
void CheckBitmap(const char *what, wxBitmap &bitmap, const std::vector<uint32_t> &pixels, int format,
                 int alpha, const uint8_t *mask, uint32_t old) {
  auto check = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, int a) {
    uint8_t want[4];
    bool copied = !mask || (mask[y * (W / 8) + x / 8] & (0x80 >> (x % 8)));
    if (copied) {
      Channels(pixels[(size_t)(y * W + x)], format, want);
      if (!alpha) want[3] = 255;
    } else {
      want[0] = (uint8_t)(old >> 16), want[1] = (uint8_t)(old >> 8), want[2] = (uint8_t)old, want[3] = 255;
    }
    if (r != want[0] || g != want[1] || b != want[2] || (a >= 0 && a != want[3])) Fail(what, x, y);
  };
  if (bitmap.GetDepth() == 32) {
    wxAlphaPixelData data(bitmap);
    wxAlphaPixelData::Iterator row(data);
    for (int y = 0; y < H; y++, row.OffsetY(data, 1)) {
      wxAlphaPixelData::Iterator it = row;
      for (int x = 0; x < W; x++, ++it) check(x, y, it.Red(), it.Green(), it.Blue(), it.Alpha());
    }
  } else {
    wxNativePixelData data(bitmap);
    wxNativePixelData::Iterator row(data);
    for (int y = 0; y < H; y++, row.OffsetY(data, 1)) {
      wxNativePixelData::Iterator it = row;
      for (int x = 0; x < W; x++, ++it) check(x, y, it.Red(), it.Green(), it.Blue(), -1);
    }
  }
}

// The masked copy as one would write it by hand: a test and a branch per
// pixel, the four bytes of format 10 (BGRA words) swapped into the 32-bit
// bitmap's R, G, B, A and stored as one word.
void NaiveMaskedCopy(const std::vector<uint32_t> &pixels, const uint8_t *mask, wxBitmap &bitmap) {
  wxAlphaPixelData data(bitmap);
  wxAlphaPixelData::Iterator it(data);
  uint8_t *base = (uint8_t *)it.m_ptr;
  const ptrdiff_t stride = data.GetRowStride();
  for (int y = 0; y < H; y++) {
    uint8_t *row = base + y * stride;
    const uint32_t *src = pixels.data() + (size_t)y * W;
    const uint8_t *m = mask + (size_t)y * (W / 8);
    for (int x = 0; x < W; x++) {
      if (m[x >> 3] & (0x80 >> (x & 7))) {
        const uint32_t p = src[x];
        const uint32_t rgba = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        memcpy(row + 4 * x, &rgba, 4);
      }
    }
  }
}

void FillBitmap(wxBitmap &bitmap, uint32_t colour) {
  FillRecord all = {0, 0, W, H, colour};
  FillBitmapRect(&all, &bitmap);
}

// Masked copies, format 10 into a 32-bit bitmap with alpha, of a w x h
// picture: ours (with the processor's vector unit, and portable) against
// memcpy of the same bytes and against the hand-written loop, for a mask of
// every second pixel, a random mask and a sprite (a filled circle with a
// ragged edge, the shape a game's sprite mask has).
void MaskedCopies(int w, int h) {
  W = w;
  H = h;
  std::vector<uint32_t> pixels((size_t)W * H);
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (uint32_t)i * 2654435761u;
  std::vector<uint8_t> target((size_t)W * H * 4);
  struct MaskCase {
    const char *Name;
    std::vector<uint8_t> Bits;
  };
  std::vector<MaskCase> masks = {{"mask 0xAA", std::vector<uint8_t>(W / 8 * H, 0xAA)},
                                 {"mask random", std::vector<uint8_t>(W / 8 * H)},
                                 {"mask sprite", std::vector<uint8_t>(W / 8 * H)}};
  uint32_t seed = 12345;
  for (uint8_t &b : masks[1].Bits) b = (uint8_t)((seed = seed * 1103515245u + 12345u) >> 16);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      const int dx = x - W / 2, dy = y - H / 2, r = H * 5 / 12 + (int)((x * 7 + y * 13) % 5);
      if (dx * dx + dy * dy < r * r) masks[2].Bits[y * (W / 8) + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    }
  printf("\n%dx%d masked copy, format 10 into 32-bit with alpha; ratios min / median / max\n", W, H);
  printf("%-24s %10s %10s %22s %22s\n", "", "ours Mpx/s", "loop Mpx/s", "memcpy time / ours", "loop time / ours");
  for (MaskCase &mc : masks) {
    BlitSource src = BlitSource();
    src.Pixels = pixels.data();
    src.SourceWidth = W;
    src.SourceHeight = H;
    src.Modulo = W;
    src.Format = PixelFormatBGRA;
    src.Width = W;
    src.Height = H;
    src.Mask = mc.Bits.data();
    src.MaskModulo = W / 8;
    const uint32_t old = 0x654321;
    wxBitmap mine(W, H, 32), theirs(W, H, 32);
    FillBitmap(mine, old);
    FillBitmap(theirs, old);
    // Ours with the processor's vector unit and ours portable (the copy of
    // processors without AVX2), each checked.
    for (int portable : {0, 1}) {
      UsePortablePixelCopy(portable);
      FillBitmap(mine, old);
      if (!CopyPixelsToBitmap(&src, &mine, 1)) Fail(mc.Name, -1, -1);
      CheckBitmap(mc.Name, mine, pixels, 10, 1, mc.Bits.data(), old);
    }
    UsePortablePixelCopy(0);
    NaiveMaskedCopy(pixels, mc.Bits.data(), theirs);
    CheckBitmap("hand-written loop", theirs, pixels, 10, 1, mc.Bits.data(), old);
    std::vector<double> oursT[2], loopT, toMem[2], toLoop[2];
    for (int round = 0; round < kRounds; round++) {
      double m = Batch([&] {
        memcpy(target.data(), pixels.data(), target.size());
        sink = target[W * H];
      });
      double l = Batch([&] { NaiveMaskedCopy(pixels, mc.Bits.data(), theirs); });
      loopT.push_back(l);
      for (int portable : {0, 1}) {
        UsePortablePixelCopy(portable);
        double o = Batch([&] { CopyPixelsToBitmap(&src, &mine, 1); });
        oursT[portable].push_back(o);
        toMem[portable].push_back(m / o);
        toLoop[portable].push_back(l / o);
      }
      UsePortablePixelCopy(0);
    }
    for (int portable : {0, 1}) {
      Stats o = Summary(oursT[portable]), l = Summary(loopT), a = Summary(toMem[portable]),
            b = Summary(toLoop[portable]);
      std::string name = std::string(mc.Name) + (portable ? ", portable" : "");
      printf("%-24s %10.1f %10.1f %6.2f / %5.2f / %5.2f %6.2f / %5.2f / %5.2f\n", name.c_str(),
             W * H / o.Median / 1e6, W * H / l.Median / 1e6, a.Min, a.Median, a.Max, b.Min, b.Median, b.Max);
    }
  }

}

}  // namespace

int main() {
  wxSetAssertHandler(Quiet);
  wxApp::SetInstance(new wxApp);
  int argc = 0;
  if (!wxEntryStart(argc, (wxChar **)NULL)) {
    fprintf(stderr, "wxWidgets did not start (no display?)\n");
    return 1;
  }
  delete wxLog::SetActiveTarget(new wxLogStderr);

  std::vector<uint32_t> pixels(W * H);
  for (int i = 0; i < W * H; i++) pixels[i] = (uint32_t)i * 2654435761u;
  std::vector<uint8_t> target(W * H * 4);

  // The same pixels as a wxImage (RGB + alpha), made once.
  wxImage image(W, H, false);
  image.SetAlpha();
  for (int i = 0; i < W * H; i++) {
    uint32_t p = pixels[i];
    image.GetData()[3 * i] = p >> 16;
    image.GetData()[3 * i + 1] = p >> 8;
    image.GetData()[3 * i + 2] = p;
    image.GetAlpha()[i] = p >> 24;
  }

  wxBitmap bmp32(W, H, 32), bmp24(W, H, 24);
  std::vector<uint8_t> mask(W / 8 * H, 0xAA);
  struct Case {
    const char *Name;
    int Format;
    wxBitmap *Bitmap;
    int Alpha;
    bool Masked;
  };
  const Case cases[] = {
      {"format 10, 32-bit, alpha copied", 10, &bmp32, 1, false},
      {"format 10, 32-bit, alpha 255", 10, &bmp32, 0, false},
      {"format 11, 32-bit, alpha copied", 11, &bmp32, 1, false},
      {"format 12, 32-bit, alpha copied", 12, &bmp32, 1, false},
      {"format 13, 32-bit, alpha copied", 13, &bmp32, 1, false},
      {"format 10, 24-bit", 10, &bmp24, 0, false},
      {"format 13, 24-bit", 13, &bmp24, 0, false},
      {"format 10, 32-bit, mask 0xAA", 10, &bmp32, 1, true},
  };
  const size_t n = sizeof(cases) / sizeof(cases[0]);

  // Each side once per case before timing: its result is checked.
  memcpy(target.data(), pixels.data(), target.size());
  if (memcmp(target.data(), pixels.data(), target.size())) Fail("memcpy", 0, 0);
  {
    wxBitmap bmp(image, 32);
    wxImage back = bmp.ConvertToImage();
    if (!bmp.IsOk() || back.GetWidth() != W || back.GetHeight() != H || !back.HasAlpha() ||
        memcmp(back.GetAlpha(), image.GetAlpha(), (size_t)W * H))
      Fail("wxBitmap(wxImage)", 0, 0);
  }
  std::vector<BlitSource> sources(n);
  for (size_t c = 0; c < n; c++) {
    BlitSource &src = sources[c];
    src = BlitSource();
    src.Pixels = pixels.data();
    src.SourceWidth = W;
    src.SourceHeight = H;
    src.Modulo = W;
    src.Format = cases[c].Format;
    src.Width = W;
    src.Height = H;
    if (cases[c].Masked) {
      src.Mask = mask.data();
      src.MaskModulo = W / 8;
    }
    const uint32_t old = 0x123456;
    FillBitmap(*cases[c].Bitmap, old);
    if (!CopyPixelsToBitmap(&src, cases[c].Bitmap, cases[c].Alpha)) Fail(cases[c].Name, -1, -1);
    CheckBitmap(cases[c].Name, *cases[c].Bitmap, pixels, cases[c].Format, cases[c].Alpha,
                cases[c].Masked ? mask.data() : nullptr, old);
  }

  // Rounds: every side once per round, in turn.
  std::vector<double> memcpyTimes, imageTimes;
  std::vector<std::vector<double>> ours(n), toMemcpy(n), toImage(n);
  for (int round = 0; round < kRounds; round++) {
    double m = Batch([&] {
      memcpy(target.data(), pixels.data(), target.size());
      sink = target[W * H];
    });
    double im = Batch([&] {
      wxBitmap bmp(image, 32);
      sink = bmp.IsOk();
    });
    memcpyTimes.push_back(m);
    imageTimes.push_back(im);
    for (size_t c = 0; c < n; c++) {
      double t = Batch([&] { CopyPixelsToBitmap(&sources[c], cases[c].Bitmap, cases[c].Alpha); });
      ours[c].push_back(t);
      toMemcpy[c].push_back(t / m);
      toImage[c].push_back(t / im);
    }
  }

  Stats m = Summary(memcpyTimes), im = Summary(imageTimes);
  printf("640x480 copy, %d rounds; time ratios min / median / max (lower is faster)\n", kRounds);
  printf("%-34s %10s %22s %22s\n", "", "Mpixel/s", "time / memcpy", "time / wxBitmap(img)");
  printf("%-34s %10.1f\n", "memcpy of the same bytes", W * H / m.Median / 1e6);
  printf("%-34s %10.1f\n", "wxBitmap(wxImage)", W * H / im.Median / 1e6);
  for (size_t c = 0; c < n; c++) {
    Stats t = Summary(ours[c]), a = Summary(toMemcpy[c]), b = Summary(toImage[c]);
    printf("%-34s %10.1f %6.2f / %5.2f / %5.2f %6.2f / %5.2f / %5.2f\n", cases[c].Name, W * H / t.Median / 1e6,
           a.Min, a.Median, a.Max, b.Min, b.Median, b.Max);
  }

  // Masked copies at two sizes.
  MaskedCopies(640, 480);
  MaskedCopies(1920, 1080);

  wxEntryCleanup();
  return 0;
}
