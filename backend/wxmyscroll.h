// The Scrollbar widget, counted in entries, and the Scrollcanvas widget, a
// scrolled window whose sizes are given in script units.
#pragma once
#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include "velkara/backend.h"
#include "velkara/object.h"
#include "wxleast.h"
#include "wxmypanel.h"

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

// A scrolled canvas painted by the script like a painted group. Its virtual
// size, scroll rate and scroll position are given in script pixels,
// multiplied by the GUI scale factor when AutoScale is on; with AutoScale the
// script draws a view of the unscaled size, which is stretched to the window.
class wxMyScrolledCanvas : public wxTakesGtkLeast<wxScrolled<wxWindow>> {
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
  RenderedBackground Background;  // the rendered image at the view size
  bool AutoScale;
  // The canvas's record; NULL once it is freed.
  ObjectRef Canvas;
  // The script state the paint call and the render run in: that of the most
  // recent CreateApp when the canvas was made. The host context is not a
  // script state and cannot run the script's handler.
  CvVM Vm;

 private:
  void OnPaint(wxPaintEvent &event);
  wxDECLARE_CLASS(wxMyScrolledCanvas);
  wxDECLARE_EVENT_TABLE();
};

