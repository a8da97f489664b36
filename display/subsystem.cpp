// Hands the backend the canvas, display record and pixel services it calls
// (backend/subsystems.h).
#include <string.h>

#include "../backend/subsystems.h"
#include "pixels.h"
#include "velkara/backend.h"
#include "wxcorvantis.h"

namespace {

wxWindow *CreateCanvas(wxWindow *parent, intptr_t display, void *owner, const wxSize &size,
                       bool fixWidth, bool fixHeight) {
  return new wxCorvantis(parent, display, owner, size, fixWidth, fixHeight, nullptr);
}

int IsCanvas(wxObject *object) { return wxDynamicCast(object, wxCorvantis) != nullptr; }

void ReattachDisplay(wxObject *object, intptr_t display) {
  if (wxCorvantis *canvas = wxDynamicCast(object, wxCorvantis))
    canvas->ReattachDisplay(display);
}

void *HostDisplayOf(DisplayRecord *record) { return record->HostDisplay; }

void CopyHostPicture(const uint32_t *pixels, int width, int height, int modulo, wxBitmap *bitmap) {
  BlitSource source;
  memset(&source, 0, sizeof source);
  source.Pixels = pixels;
  source.SourceWidth = width;
  source.SourceHeight = height;
  source.Modulo = modulo;
  source.Format = PixelFormatBGRA;
  source.Width = width;
  source.Height = height;
  CopyPixelsToBitmap(&source, bitmap, 0);
}

}  // namespace

void RegisterDisplaySubsystem(void) {
  DisplaySubsystem &calls = DisplayCalls;
  calls.CreateCanvas = CreateCanvas;
  calls.IsCanvas = IsCanvas;
  calls.ReattachDisplay = ReattachDisplay;
  calls.HostDisplayOf = HostDisplayOf;
  calls.CopyHostPicture = CopyHostPicture;
}
