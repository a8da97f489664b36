// Pixel copy speed: 640 x 480 host pictures of each format copied into a
// bitmap, against memcpy of the same bytes and against wxBitmap(wxImage) of
// the same pixels, all in this one run. Needs an X display.
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <chrono>
#include <functional>
#include <vector>

#include "../display/pixels.h"

namespace {

const int W = 640, H = 480;

void Quiet(const wxString &, int, const wxString &, const wxString &cond, const wxString &msg) {
  fprintf(stderr, "wx assertion %s: %s\n", (const char *)cond.utf8_str(), (const char *)msg.utf8_str());
}

// Best time of several rounds, in seconds per call.
double Time(const std::function<void()> &fn) {
  double best = 1e30;
  for (int round = 0; round < 15; round++) {
    const int calls = 40;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; i++) fn();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / calls);
  }
  return best;
}

volatile uint8_t sink;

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

  double memcpyTime = Time([&] {
    memcpy(target.data(), pixels.data(), target.size());
    sink = target[W * H];
  });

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
  double imageTime = Time([&] {
    wxBitmap bmp(image, 32);
    sink = bmp.IsOk();
  });

  wxBitmap bmp32(W, H, 32), bmp24(W, H, 24);
  printf("%-34s %10s %10s %12s\n", "640x480 copy", "Mpixel/s", "x memcpy", "x wxBitmap(img)");
  printf("%-34s %10.1f %10.2f %12.2f\n", "memcpy of the same bytes", W * H / memcpyTime / 1e6, 1.0,
         imageTime / memcpyTime);
  printf("%-34s %10.1f %10.2f %12.2f\n", "wxBitmap(wxImage)", W * H / imageTime / 1e6, memcpyTime / imageTime,
         1.0);

  struct Run {
    const char *name;
    int format;
    wxBitmap *bitmap;
    int alpha;
  } runs[] = {
      {"format 10, 32-bit, alpha copied", 10, &bmp32, 1}, {"format 10, 32-bit, alpha 255", 10, &bmp32, 0},
      {"format 11, 32-bit, alpha copied", 11, &bmp32, 1}, {"format 12, 32-bit, alpha copied", 12, &bmp32, 1},
      {"format 13, 32-bit, alpha copied", 13, &bmp32, 1}, {"format 10, 24-bit", 10, &bmp24, 0},
      {"format 13, 24-bit", 13, &bmp24, 0},
  };
  for (const Run &r : runs) {
    BlitSource src = {};
    src.Pixels = pixels.data();
    src.SourceWidth = W;
    src.SourceHeight = H;
    src.Modulo = W;
    src.Format = r.format;
    src.Width = W;
    src.Height = H;
    double t = Time([&] { CopyPixelsToBitmap(&src, r.bitmap, r.alpha); });
    printf("%-34s %10.1f %10.2f %12.2f\n", r.name, W * H / t / 1e6, memcpyTime / t, imageTime / t);
  }

  // With a mask (0xAA: every second pixel).
  std::vector<uint8_t> mask(W / 8 * H, 0xAA);
  BlitSource masked = {};
  masked.Pixels = pixels.data();
  masked.SourceWidth = W;
  masked.SourceHeight = H;
  masked.Modulo = W;
  masked.Format = 10;
  masked.Mask = mask.data();
  masked.MaskModulo = W / 8;
  masked.Width = W;
  masked.Height = H;
  double t = Time([&] { CopyPixelsToBitmap(&masked, &bmp32, 1); });
  printf("%-34s %10.1f %10.2f %12.2f\n", "format 10, 32-bit, mask 0xAA", W * H / t / 1e6, memcpyTime / t,
         imageTime / t);

  wxEntryCleanup();
  return 0;
}
