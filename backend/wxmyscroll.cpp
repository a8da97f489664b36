// The Scrollbar and Scrollcanvas widgets.
#include "wxmyscroll.h"

#include <limits.h>
#include <math.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "velkara/events.h"
#include "velkara/plugin.h"
#include "velkara/xmlload.h"
#include "wxbackend.h"
#include "wxfactory.h"

// ---------------------------------------------------------------- helpers

// value times the scale factor, truncated toward zero, inside the int range.
static int TimesScale(int value) {
  double v = value * ScaleFactor;
  if (!(v == v)) return 0;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

// value divided by the scale factor, truncated; unchanged for a factor that
// cannot be divided by.
static int ByScale(int value) {
  if (!(ScaleFactor > 0)) return value;
  double v = value / ScaleFactor;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

// ---------------------------------------------------------------- scroll bar

wxIMPLEMENT_CLASS(wxMyScrollBar, wxScrollBar);
wxBEGIN_EVENT_TABLE(wxMyScrollBar, wxScrollBar)
  EVT_SIZE(wxMyScrollBar::OnSize)
wxEND_EVENT_TABLE()

wxMyScrollBar::wxMyScrollBar(wxWindow *parent, int level, int entries, const char *target,
                             int stepSize, int visible, bool autoScale, wxWindowID id,
                             const wxPoint &pos, const wxSize &size, long style)
    : Entries(entries < 0 ? 0 : entries),
      Orientation((style & wxSB_VERTICAL) ? wxSB_VERTICAL : wxSB_HORIZONTAL),
      VisibleEntries(visible < 0 ? 0 : visible),
      AutoScale(autoScale),
      EntriesPerStep(stepSize < 1 ? 1 : stepSize),
      RangeSteps(0),
      ThumbSteps(0),
      RecalcDepth(0),
      TargetName(target ? wxString::FromUTF8(target) : wxString()) {
  // The level given at creation is not applied: a new bar starts at 0.
  Create(parent, id, pos, size, style, wxDefaultValidator, "scrollBar");
  RecalcScrollBar(this);
}

wxMyScrollBar::~wxMyScrollBar() {}

void wxMyScrollBar::SetEntries(int entries) {
  Entries = entries < 0 ? 0 : entries;
  RecalcScrollBar(this);
}

void wxMyScrollBar::SetVisibleEntries(int visible) {
  VisibleEntries = visible < 0 ? 0 : visible;
  RecalcScrollBar(this);
}

void wxMyScrollBar::SetStepSize(int step) {
  // A step of 0 entries would divide by zero.
  EntriesPerStep = step < 1 ? 1 : step;
  RecalcScrollBar(this);
}

void wxMyScrollBar::SetScrollbarInSteps(int visible, int entries, int step) {
  if (step < 1) step = 1;
  if (entries < 0) entries = 0;
  if (visible < 0) visible = 0;
  int range = (int)(((long long)entries + step - 1) / step);
  int thumb = visible / step;
  int p = GetThumbPosition();
  if (thumb < range) {
    if (thumb < 1) thumb = 1;
    if (p > range - thumb) p = range - thumb;
    if (p < 0) p = 0;
  } else {
    p = 0;
  }
  RangeSteps = range;
  ThumbSteps = thumb;
  SetScrollbar(p, thumb, range, thumb, true);
}

void RecalcScrollBar(wxMyScrollBar *bar) {
  if (bar->RecalcDepth > 0) return;
  bar->RecalcDepth++;
  int visible = bar->VisibleEntries;
  if (visible == 0) {
    // The target is looked up each time: the bar is not told when it goes.
    wxWindow *source = bar;
    if (!bar->TargetName.empty()) {
      ZoadObject *target = FindObjectById(bar->TargetName.utf8_str());
      wxObject *backend = target ? (wxObject *)target->BackendObject : nullptr;
      if (wxWindow *window = backend ? KindCast<wxWindow>(backend) : nullptr) source = window;
    }
    wxSize client = source->GetClientSize();
    visible = bar->Orientation == wxSB_HORIZONTAL ? client.GetWidth() : client.GetHeight();
    if (bar->AutoScale) visible = ByScale(visible);
  }
  bar->SetScrollbarInSteps(visible, bar->Entries, bar->EntriesPerStep);
  bar->RecalcDepth--;
}

void wxMyScrollBar::OnSize(wxSizeEvent &event) {
  RecalcScrollBar(this);
  event.Skip();
}

// ---------------------------------------------------------------- canvas

wxIMPLEMENT_CLASS(wxMyScrolledCanvas, wxWindow);
wxBEGIN_EVENT_TABLE(wxMyScrolledCanvas, wxWindow)
  EVT_PAINT(wxMyScrolledCanvas::OnPaint)
wxEND_EVENT_TABLE()

wxMyScrolledCanvas::wxMyScrolledCanvas(wxWindow *parent, CvContext context, bool autoScale,
                                       ZoadObject *canvas, wxWindowID id, const wxPoint &pos,
                                       const wxSize &size, long style, const wxString &name)
    : HostContext(context), AutoScale(autoScale), Canvas(canvas), Vm(LastVM) {
  InitRenderedBackground(&Background);
  if (!(style & (wxHSCROLL | wxVSCROLL))) style |= wxHSCROLL | wxVSCROLL;
  Create(parent, id, pos, size, style, name);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

wxMyScrolledCanvas::~wxMyScrolledCanvas() { ReleaseRenderedBackground(&Background); }

// wx counts a canvas's scroll steps as (virtual side + rate - 1) / rate in
// ints: a virtual side near 2^31 overflowed into a negative count, which wx
// handed to GTK as a range below its start ("gtk_range_set_range: 'min <=
// max'"). A step is at most a native window's side (NativeSide), and a
// virtual side leaves room for one step below the int limit.
static int WithinStepCount(int side) {
  return side > INT_MAX - MAX_NATIVE_SIDE ? INT_MAX - MAX_NATIVE_SIDE : side;
}

void wxMyScrolledCanvas::SetVirtualSizeScaled(int width, int height) {
  if (AutoScale) {
    width = TimesScale(width);
    height = TimesScale(height);
  }
  SetVirtualSize(WithinStepCount(width), WithinStepCount(height));
}

void wxMyScrolledCanvas::SetScrollRateScaled(int x, int y) {
  if (AutoScale) {
    x = TimesScale(x);
    y = TimesScale(y);
  }
  // wx asserts on negative rates.
  SetScrollRate(x < 0 ? 0 : NativeSide(x), y < 0 ? 0 : NativeSide(y));
}

void wxMyScrolledCanvas::ScrollScaled(int x, int y) {
  if (AutoScale) {
    x = TimesScale(x);
    y = TimesScale(y);
  }
  int ux = 0, uy = 0;
  GetScrollPixelsPerUnit(&ux, &uy);
  Scroll(ux > 0 ? x / ux : -1, uy > 0 ? y / uy : -1);
}

void wxMyScrolledCanvas::GetVirtualSizeScaled(int *width, int *height) const {
  wxSize size = GetVirtualSize();
  int w = size.GetWidth(), h = size.GetHeight();
  if (AutoScale) {
    w = ByScale(w);
    h = ByScale(h);
  }
  if (width) *width = w;
  if (height) *height = h;
}

void wxMyScrolledCanvas::GetScrollRateScaled(int *x, int *y) const {
  int ux = 0, uy = 0;
  GetScrollPixelsPerUnit(&ux, &uy);
  if (AutoScale) {
    ux = ByScale(ux);
    uy = ByScale(uy);
    if (ux < 1) ux = 1;
    if (uy < 1) uy = 1;
  }
  if (x) *x = ux;
  if (y) *y = uy;
}

void wxMyScrolledCanvas::OnPaint(wxPaintEvent &) {
  PaintScope painting;
  wxSize client = GetClientSize();
  int cw = client.GetWidth(), ch = client.GetHeight();
  int vw = cw, vh = ch;
  if (AutoScale) {
    vw = ByScale(cw);
    vh = ByScale(ch);
  }
  wxPaintDC dc(this);
  // The update region can reach past the client area; the script is only
  // told about the part inside the window.
  wxRect update = GetUpdateRegion().GetBox().Intersect(wxRect(client));
  // A window that FreeDialog or FreeObject destroys goes at the next idle
  // time; its record is freed already, and there is nothing to draw.
  ZoadObject *canvas = Canvas.Get();
  if (!canvas) return;
  if (!EnsureRenderedBackground(&Background, Vm, vw, vh)) return;

  int vx = 0, vy = 0, ux = 0, uy = 0;
  GetViewStart(&vx, &vy);
  GetScrollPixelsPerUnit(&ux, &uy);
  int px = vx * ux, py = vy * uy;
  if (NotifyRecord *paint = FindNotification(canvas, TAG_Scrollcanvas_Paint)) {
    wxSize virt = GetVirtualSize();
    int sx = px, sy = py, virtW = virt.GetWidth(), virtH = virt.GetHeight();
    if (AutoScale && ScaleFactor != 1.0) {
      // The script sees unscaled units and redraws its whole view, as the
      // stretched copy does not keep pixel boundaries.
      sx = ByScale(sx);
      sy = ByScale(sy);
      virtW = ByScale(virtW);
      virtH = ByScale(virtH);
      update = wxRect(0, 0, Background.Width, Background.Height);
    }
    int rc = CallPaintCallback(Vm, &Background.Ref, paint, sx, sy, virtW, virtH,
                               Background.Width, Background.Height, update.x, update.y,
                               update.width, update.height);
    if (rc) {
      RaiseHostError(rc);
      return;
    }
  }
  if (!CopyRenderedBackground(&Background)) return;
  PrepareDC(dc);
  if (!AutoScale) {
    dc.DrawBitmap(*Background.Bitmap, px, py, false);
    return;
  }
  wxMemoryDC memory(*Background.Bitmap);
  dc.StretchBlit(px, py, cw, ch, &memory, 0, 0, Background.Width, Background.Height, wxCOPY,
                 false, -1, -1);
}
