// Hands the backend the canvas, display record and pixel services it calls
// (backend/subsystems.h), and the core the bodies of the display exports,
// the Request message box and the About box (velkara/services.h), when the
// plug-in is loaded.
#include <string.h>

#include "../backend/subsystems.h"
#include "pixels.h"
#include "velkara/backend.h"
#include "velkara/services.h"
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

  CoreDisplayServices &core = CoreDisplayCalls;
  core.OpenDisplay = adapter::OpenDisplay;
  core.CloseDisplay = adapter::CloseDisplay;
  core.ChangeBufferSize = adapter::ChangeBufferSize;
  core.ShowHideDisplay = adapter::ShowHideDisplay;
  core.SizeMoveDisplay = adapter::SizeMoveDisplay;
  core.SetDisplayTitle = adapter::SetDisplayTitle;
  core.ActivateDisplay = adapter::ActivateDisplay;
  core.SetDisplayAttributes = adapter::SetDisplayAttributes;
  core.GetMousePos = adapter::GetMousePos;
  core.GetQualifiers = adapter::GetQualifiers;
  core.BltBitMap = adapter::BltBitMap;
  core.RectFill = adapter::RectFill;
  core.WritePixel = adapter::WritePixel;
  core.Line = adapter::Line;
  core.VWait = adapter::VWait;
  core.SetDisplayDropTarget = adapter::SetDisplayDropTarget;
  core.CreatePointer = adapter::CreatePointer;
  core.FreePointer = adapter::FreePointer;
  core.SetPointer = adapter::SetPointer;
  core.ShowHidePointer = adapter::ShowHidePointer;
  core.MovePointer = adapter::MovePointer;
  core.SetMenuBar = adapter::SetMenuBar;
  core.SetMenuAttributes = adapter::SetMenuAttributes;
  core.GetMenuAttributes = adapter::GetMenuAttributes;
  core.SystemRequest = adapter::SystemRequest;
  core.FileRequest = adapter::FileRequest;
  core.PathRequest = adapter::PathRequest;
  core.StringRequest = adapter::StringRequest;
  core.ListRequest = adapter::ListRequest;
  core.FontRequest = adapter::FontRequest;
  core.ColorRequest = adapter::ColorRequest;
  core.FreeRequest = adapter::FreeRequest;
  core.CreateIPCPort = adapter::CreateIPCPort;
  core.FreeIPCPort = adapter::FreeIPCPort;
  core.SendIPCMessage = adapter::SendIPCMessage;
  core.SetTrayIcon = adapter::SetTrayIcon;
  core.ScriptRequest = ScriptRequest;
  core.ShowAboutDialog = ShowAboutDialog;
}

namespace {

// The tables are filled before any code of the plug-in runs: the core names
// no function of display/, not even this one. Both tables are constant
// initialised, so they are in place before this runs.
[[maybe_unused]] const bool Registered = (RegisterDisplaySubsystem(), true);

}  // namespace
