// The Scrollbar widget, counted in entries, and the Scrollcanvas widget, a
// scrolled window whose sizes are given in script units.
#pragma once
#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include "velkara/backend.h"
#include "velkara/object.h"

class wxBitmap;
class wxPaintDC;

// A scroll bar whose range, visible part and position are counted in
// entries; wxWidgets sees them in steps of StepSize entries. With Visible 0
// the visible part follows the client size of the Target object's window.
class wxMyScrollBar : public wxScrollBar {
 public:
  wxMyScrollBar(wxWindow *parent, int level, int entries, const char *target, int stepSize,
                int visible, bool autoScale, wxWindowID id, const wxPoint &pos,
                const wxSize &size, long style);
  ~wxMyScrollBar() override;

  void SetEntries(int entries);
  void SetVisibleEntries(int visible);
  int GetVisibleEntries() const { return VisibleEntries; }
  void SetStepSize(int step);
  int GetStepSize() const { return EntriesPerStep; }
  void SetScrollbarInSteps(int visible, int entries, int step);

  int Entries;
  int Orientation;
  int VisibleEntries;
  bool AutoScale;
  int EntriesPerStep;
  int RangeSteps, ThumbSteps;
  int RecalcDepth;
  wxString TargetName;

 private:
  void OnSize(wxSizeEvent &event);
  wxDECLARE_CLASS(wxMyScrollBar);
  wxDECLARE_EVENT_TABLE();
};

// Recomputes the bar's range and thumb from its entries and visible part.
void RecalcScrollBar(wxMyScrollBar *bar);

// A scrolled canvas. Its virtual size, scroll rate and scroll position are
// given in script pixels, multiplied by the GUI scale factor when AutoScale
// is on.
class wxMyScrolledCanvas : public wxScrolled<wxWindow> {
 public:
  wxMyScrolledCanvas(wxWindow *parent, CvContext context, bool autoScale, ZoadObject *canvas,
                     wxWindowID id, const wxPoint &pos, const wxSize &size, long style,
                     const wxString &name);
  ~wxMyScrolledCanvas() override;

  void SetVirtualSizeScaled(int width, int height);
  void SetScrollRateScaled(int x, int y);
  void ScrollScaled(int x, int y);
  void GetVirtualSizeScaled(int *width, int *height) const;
  void GetScrollRateScaled(int *x, int *y) const;

  CvContext HostContext;
  wxBitmap *CachedBitmap;
  intptr_t RenderedImage;
  int CachedWidth, CachedHeight;
  bool AutoScale;
  ZoadObject *Canvas;

 private:
  void OnPaint(wxPaintEvent &event);
  wxDECLARE_CLASS(wxMyScrolledCanvas);
  wxDECLARE_EVENT_TABLE();
};

// Draws a canvas from its script's paint callback. The display code provides
// it; without it the canvas shows its plain background.
void PaintScrolledCanvas(wxMyScrolledCanvas *canvas, wxPaintDC &dc) __attribute__((weak));
