// Full-display blits: 640 x 480 host pictures shown through the BltBitMap
// export (lock, copy into the backing bitmap, synchronous repaint), against
// plain wxWidgets code doing the same work: the pixels written into a
// wxBitmap through raw access and painted with wxPaintDC::DrawBitmap, in one
// run. Prints blits per second, paints per blit and the ratio. Needs an X
// display.
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/rawbmp.h>

#include <stdio.h>
#include <algorithm>
#include <chrono>
#include <functional>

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
  // The same pixels as the blit: ARGB words into R, G, B, A.
  void Show(const uint32_t *pixels) {
    wxAlphaPixelData data(bitmap);
    wxAlphaPixelData::Iterator row(data);
    for (int y = 0; y < H; y++) {
      wxAlphaPixelData::Iterator p = row;
      const uint32_t *s = pixels + (size_t)y * W;
      for (int x = 0; x < W; x++, ++p) {
        p.Red() = (uint8_t)(s[x] >> 16);
        p.Green() = (uint8_t)(s[x] >> 8);
        p.Blue() = (uint8_t)s[x];
        p.Alpha() = 255;
      }
      row.OffsetY(data, 1);
    }
    Refresh(false);
    Update();
  }
  wxBitmap bitmap;
  long paints = 0;
};

// Best time of several rounds, in seconds per call.
double Time(const std::function<void()> &fn) {
  double best = 1e30;
  for (int round = 0; round < 7; round++) {
    const int calls = 30;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; i++) fn();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / calls);
  }
  return best;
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
  double ours = Time([&] {
    BltBitMap(pictures[turn ^= 1], display, rect, 0);
    blits++;
  });
  double base = Time([&] {
    plain->Show(pictures[turn ^= 1]->Pixels.data());
    shows++;
  });

  printf("%-44s %10.1f blits/s %6.2f paints/blit\n", "BltBitMap export, 640x480, with repaint", 1 / ours,
         (double)displayPaints / blits);
  printf("%-44s %10.1f blits/s %6.2f paints/blit\n", "plain wx: raw access + wxPaintDC::DrawBitmap", 1 / base,
         (double)plain->paints / shows);
  printf("ratio (BltBitMap / plain wx): %.2f\n", base / ours);

  frame->Destroy();
  CloseDisplay(display);
  for (int i = 0; i < 5; i++) wxTheApp->Yield(true);
  host.UnloadPlugins();
  return 0;
}
