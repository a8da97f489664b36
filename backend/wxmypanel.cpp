// The container window of a coloured or painted group, and the rendered
// background shared with the scrolled canvas.
#include "wxmypanel.h"

#include <stdio.h>
#include <string.h>

#include <wx/bitmap.h>
#include <wx/dcclient.h>

#include "subsystems.h"
#include "velkara/backend.h"
#include "wxbackend.h"
#include "velkara/events.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "velkara/tags.h"

namespace {
CvGraphicsTable *Graphics() { return HostApi ? HostApi->Graphics : nullptr; }
}  // namespace

// ---------------------------------------------------------------- rendered background

void InitRenderedBackground(RenderedBackground *bg) {
  bg->Ref.Number = 0;
  bg->Ref.Zero = 1;
  bg->HaveImage = false;
  bg->Bitmap = nullptr;
  bg->Width = bg->Height = 0;
}

static void ReleaseImage(RenderedBackground *bg) {
  if (bg->HaveImage) {
    CvGraphicsTable *g = Graphics();
    if (g && g->FreeRenderedImage) g->FreeRenderedImage(&bg->Ref);
  }
  bg->HaveImage = false;
  bg->Ref.Number = 0;
  bg->Ref.Zero = 1;
}

void ReleaseRenderedBackground(RenderedBackground *bg) {
  ReleaseImage(bg);
  delete bg->Bitmap;
  bg->Bitmap = nullptr;
  bg->Width = bg->Height = 0;
}

bool EnsureRenderedBackground(RenderedBackground *bg, CvVM vm, int w, int h) {
  if (bg->HaveImage && bg->Bitmap && w == bg->Width && h == bg->Height) return true;
  // A window of no area has nothing to render; the host is not asked.
  if (w <= 0 || h <= 0) return false;
  ReleaseImage(bg);
  bg->Width = bg->Height = 0;
  CvGraphicsTable *g = Graphics();
  if (!g || !g->RenderBackground) return false;
  unsigned char tags[40];
  memset(tags, 0, sizeof tags);
  if (g->RenderBackground(vm, &bg->Ref, w, h, tags) != 0) {
    bg->Ref.Number = 0;
    bg->Ref.Zero = 1;
    return false;
  }
  bg->HaveImage = true;
  delete bg->Bitmap;
  bg->Bitmap = new wxBitmap(w, h, 32);
  if (!bg->Bitmap->IsOk()) {
    delete bg->Bitmap;
    bg->Bitmap = nullptr;
    return false;
  }
  bg->Width = w;
  bg->Height = h;
  return true;
}

bool CopyRenderedBackground(RenderedBackground *bg) {
  CvGraphicsTable *g = Graphics();
  if (!bg->HaveImage || !bg->Bitmap || !g || !g->GetRGBData) return false;
  CvRGBData *data = g->GetRGBData(&bg->Ref, nullptr);
  if (!data) return false;
  // The copy clips against both pictures, so a host image of another size
  // cannot write past the bitmap. The window is opaque: alpha 255.
  DisplayCalls.CopyHostPicture(data->Pixels, data->Width, data->Height, data->Modulo, bg->Bitmap);
  if (g->FreeRGBData) g->FreeRGBData(data);
  return true;
}

// ---------------------------------------------------------------- panel

wxIMPLEMENT_CLASS(wxMyPanel, wxPanel);
wxBEGIN_EVENT_TABLE(wxMyPanel, wxPanel)
  EVT_PAINT(wxMyPanel::OnPaint)
wxEND_EVENT_TABLE()

wxMyPanel::wxMyPanel(wxWindow *parent, CvVM vm, ZoadObject *group, wxWindowID id,
                     const wxPoint &pos, const wxSize &size, long style, const wxString &name)
    : Vm(vm), NotPainted(true), Group(group) {
  InitRenderedBackground(&Background);
  Create(parent, id, pos, size, style, name);
  if (!group) return;
  // The loader stores a group's Color as "2:rrrrrrrr,gggggggg,bbbbbbbb", each
  // colour byte repeated over 32 bits; the low byte of each is the colour.
  const char *background = (const char *)GetTagValue(TAG_Background, group->CreationTags, 0);
  unsigned long r, g, b;
  if (background && sscanf(background, "2:%lx,%lx,%lx", &r, &g, &b) == 3)
    SetBackgroundColour(wxColour(r & 0xff, g & 0xff, b & 0xff, 255));
  if (FindNotification(group, TAG_Group_Paint)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    NotPainted = false;
  }
}

// The host image is given back as well as the bitmap: the host would
// otherwise keep it until it ends.
wxMyPanel::~wxMyPanel() { ReleaseRenderedBackground(&Background); }

void wxMyPanel::OnPaint(wxPaintEvent &event) {
  // A merely coloured panel is drawn by wxWidgets.
  if (NotPainted) {
    event.Skip();
    return;
  }
  PaintScope painting;
  wxSize client = GetClientSize();
  wxPaintDC dc(this);
  // The update region can reach past the client area; the script is only
  // told about the part inside its image.
  wxRect update = GetUpdateRegion().GetBox().Intersect(wxRect(client));
  // A window that FreeDialog or FreeObject destroys goes at the next idle
  // time; its record is freed already, and there is nothing to draw.
  ZoadObject *group = Group.Get();
  if (!group) return;
  if (!EnsureRenderedBackground(&Background, Vm, client.GetWidth(), client.GetHeight())) return;
  // The notification may have been removed since the panel was made.
  if (NotifyRecord *paint = FindNotification(group, TAG_Group_Paint)) {
    int rc = CallPaintCallback(Vm, &Background.Ref, paint, 0, 0, -1, -1, Background.Width,
                               Background.Height, update.x, update.y, update.width,
                               update.height);
    if (rc) {
      RaiseHostError(rc);
      return;
    }
  }
  if (!CopyRenderedBackground(&Background)) return;
  dc.DrawBitmap(*Background.Bitmap, 0, 0, false);
}
