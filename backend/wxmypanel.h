// The container window of a coloured or painted group, and the rendered
// background that painted windows share.
#pragma once
#include <wx/panel.h>
#include "corvantis_host.h"
#include "velkara/handles.h"
#include "velkara/object.h"

class wxBitmap;
class wxDC;

// A host-rendered background image at one size and the bitmap it is copied
// into. Ref is the image reference handed to the host: {0, 1} before a
// render, the host's handle in its second word after one; the script's paint
// call receives its address as "brush".
struct RenderedBackground {
  CvImageRef Ref;
  bool HaveImage;       // Ref holds a rendered image that must be released
  wxBitmap *Bitmap;     // owned
  int Width, Height;    // the size the image was rendered at; 0 x 0 when none
};
void InitRenderedBackground(RenderedBackground *bg);
// Releases the host image and deletes the bitmap.
void ReleaseRenderedBackground(RenderedBackground *bg);
// Renders a new image of w x h when the cached size differs, releasing the
// old one first. false when the host refused or no bitmap could be made; the
// cached size then stays unset so the next paint renders again.
bool EnsureRenderedBackground(RenderedBackground *bg, CvVM vm, int w, int h);
// Copies the image's current pixels into the bitmap. false when the host has
// no pixels for it.
bool CopyRenderedBackground(RenderedBackground *bg);

// A group's container when the group is coloured (Color) or painted (a
// Paint notification). A coloured one is drawn by wxWidgets; a painted one
// is drawn on every paint by the script into a host image of the panel's
// size, which is then copied to the screen.
class wxMyPanel : public wxPanel {
 public:
  wxMyPanel(wxWindow *parent, CvVM vm, ZoadObject *group, wxWindowID id,
            const wxPoint &pos, const wxSize &size, long style, const wxString &name);
  ~wxMyPanel() override;

  CvVM Vm;  // the script state of the command that created the group
  RenderedBackground Background;
  bool NotPainted;
  // The group's record; NULL once it is freed (the panel may outlive it
  // until its delayed destruction).
  ObjectRef Group;

 private:
  void OnPaint(wxPaintEvent &event);
  wxDECLARE_CLASS(wxMyPanel);
  wxDECLARE_EVENT_TABLE();
};
