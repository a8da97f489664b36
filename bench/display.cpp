// Full-display blits: 640 x 480 host pictures shown through the BltBitMap
// export (lock, copy into the backing bitmap, synchronous repaint), against
// plain wxWidgets code doing the same work as well as it can: the pixels
// written into a wxBitmap through raw access a row at a time, a word per
// pixel in a loop the compiler vectorises, and painted with
// wxPaintDC::DrawBitmap. The sides take turns over several rounds; prints
// blits per second, paints per blit and min / median / max of the per-round
// ratios. Needs an X display.
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/rawbmp.h>

#include <stdio.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "cvhost.h"
#include "host_display.h"
#include "velkara/entry.h"
#include "../display/wxcorvantis.h"

namespace {

const int W = 640, H = 480;

void Quiet(const wxString &, int, const wxString &, const wxString &cond, const wxString &msg) {
  fprintf(stderr, "wx assertion %s: %s\n", (const char *)cond.utf8_str(), (const char *)msg.utf8_str());
}

// The plain wxWidgets window: a bitmap painted in its paint handler.
class PlainCanvas : public wxWindow {
 public:
  PlainCanvas(wxWindow *parent) : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(W, H)), bitmap(W, H, 32) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent &) {
      wxPaintDC dc(this);
      dc.DrawBitmap(bitmap, 0, 0, false);
      paints++;
    });
  }
  // The same pixels as the blit: ARGB words into R, G, B, A bytes, a row
  // at a time through the bitmap's memory.
  void Show(const uint32_t *pixels) {
    {
      wxAlphaPixelData data(bitmap);
      wxAlphaPixelData::Iterator origin(data);
      uint8_t *base = (uint8_t *)origin.m_ptr;
      ptrdiff_t stride = data.GetRowStride();
      for (int y = 0; y < H; y++) {
        const uint32_t *s = pixels + (size_t)y * W;
        uint32_t *out = (uint32_t *)(base + y * stride);
        for (int x = 0; x < W; x++) {
          uint32_t p = s[x];
          out[x] = (p & 0x0000FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16 | 0xFF000000u;
        }
      }
    }
    Refresh(false);
    Update();
  }
  wxBitmap bitmap;
  long paints = 0;
};

// Seconds per call of one batch of calls.
double Batch(const std::function<void()> &fn) {
  const int calls = 30;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; i++) fn();
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count() / calls;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  cvhost::Host host;
  CvPluginInfo info{};
  info.HostVersion = 10;
  if (InitPlugin(&info, host.Root()) != 1) return fprintf(stderr, "InitPlugin failed\n"), 1;
  int flags = 0;
  CvTag require[] = {{CV_REQUIRE_FLAGS_OUT, (intptr_t)&flags}, {0, 0}};
  if (RequirePlugin(host.Lua(), 0, 0, 0, require) != 0) {
    fprintf(stderr, "wxWidgets did not start (no display?)\n");
    return 1;
  }
  wxSetAssertHandler(Quiet);

  // Two pictures, shown in turn, so that every blit changes the display.
  cvhost::HostBitmap *pictures[2] = {host.Displays().NewBitmap(W, H, 0), host.Displays().NewBitmap(W, H, 0)};
  for (int n = 0; n < 2; n++)
    for (int i = 0; i < W * H; i++) pictures[n]->Pixels[i] = 0xff000000u | (uint32_t)(i * (n ? 7 : 13));

  CvTag tags[] = {{1, 1}, {2, 1}, {0, 0}};
  DisplayRecord *display = (DisplayRecord *)OpenDisplay("bench", 0, 0, W, H, 0, tags);
  if (!display) return fprintf(stderr, "OpenDisplay failed\n"), 1;
  long displayPaints = 0;
  display->Canvas->Bind(wxEVT_PAINT, [&](wxPaintEvent &e) {
    displayPaints++;
    e.Skip();
  });

  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "plain", wxPoint(0, 0));
  PlainCanvas *plain = new PlainCanvas(frame);
  frame->SetClientSize(W, H);
  frame->Show();
  for (int i = 0; i < 20; i++) wxTheApp->Yield(true);

  int rect[6] = {0, 0, 0, 0, W, H};
  int turn = 0;
  long blits = 0, shows = 0;
  displayPaints = plain->paints = 0;
  // The sides take turns, each going first in every other round.
  std::vector<double> oursTimes, baseTimes, ratios;
  for (int round = 0; round < 9; round++) {
    auto blit = [&] {
      return Batch([&] {
        BltBitMap(pictures[turn ^= 1], display, rect, 0);
        blits++;
      });
    };
    auto show = [&] {
      return Batch([&] {
        plain->Show(pictures[turn ^= 1]->Pixels.data());
        shows++;
      });
    };
    double o, b;
    if (round % 2) {
      b = show();
      o = blit();
    } else {
      o = blit();
      b = show();
    }
    oursTimes.push_back(o);
    baseTimes.push_back(b);
    ratios.push_back(o / b);
  }
  std::sort(ratios.begin(), ratios.end());

  printf("%-44s %10.1f blits/s %6.2f paints/blit\n", "BltBitMap export, 640x480, with repaint",
         1 / Median(oursTimes), (double)displayPaints / blits);
  printf("%-44s %10.1f blits/s %6.2f paints/blit\n", "plain wx: raw rows + wxPaintDC::DrawBitmap",
         1 / Median(baseTimes), (double)plain->paints / shows);
  printf("time ratio BltBitMap / plain wx, min / median / max of %zu rounds: %.2f / %.2f / %.2f\n", ratios.size(),
         ratios.front(), ratios[ratios.size() / 2], ratios.back());

  frame->Destroy();
  CloseDisplay(display);
  for (int i = 0; i < 5; i++) wxTheApp->Yield(true);
  host.UnloadPlugins();
  return 0;
}
