// The display adapter: every display the host opens with OpenDisplay becomes
// a frame -> panel 6000 -> vertical sizer -> wxCorvantis canvas, with one
// DisplayRecord in host memory as the host's handle. Frame events become
// display events posted to the host.
#include "wxcorvantis.h"

#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <limits.h>
#include <unordered_set>

#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "velkara/backend.h"
#include "velkara/errors.h"
#include "velkara/purefuncs.h"

// Records handed out and not yet closed. A handler that posts an event may
// see the host close the display inside the post; it checks here before it
// reads the record again.
static std::unordered_set<DisplayRecord *> LiveDisplays;

static bool IsLiveDisplay(DisplayRecord *record) { return record && LiveDisplays.count(record); }

long DisplayFrameStyle(int flags, bool *fixedSize) {
  if (flags & CV_DISPLAY_FULLSCREEN) {
    *fixedSize = true;
    return wxDEFAULT_FRAME_STYLE;
  }
  long style = wxCLIP_CHILDREN;
  if (!(flags & CV_DISPLAY_NOMINIMIZE)) style |= wxMINIMIZE_BOX;
  if (!(flags & CV_DISPLAY_BORDERLESS)) {
    style |= wxCAPTION | wxSYSTEM_MENU;
    if (!(flags & CV_DISPLAY_NOCLOSE)) style |= wxCLOSE_BOX;
  }
  if (flags & CV_DISPLAY_SIZEABLE) {
    style |= wxRESIZE_BORDER | wxMAXIMIZE_BOX;
    *fixedSize = false;
  } else {
    *fixedSize = true;
  }
  return style;
}

wxWindow *FindDisplayPanel(wxWindow *frame) { return frame ? frame->FindWindow(6000) : nullptr; }

static DisplayRecord *RecordOf(wxEvent &event) {
  wxDisplayUserData *data = static_cast<wxDisplayUserData *>(event.GetEventUserData());
  return data ? data->Record : nullptr;
}

// ---------------------------------------------------------------- frame events

static void OnDisplayClose(wxCloseEvent &event) {
  DisplayRecord *record = RecordOf(event);
  if (!record) return;
  intptr_t noQuit = record->NoQuitOnClose;
  CvCloseEvent payload = {record, 0};
  PostHostEvent(record->HostDisplay, CV_EVENT_CLOSE, &payload);
  // The host may have closed the display while it took the event; its
  // setting from before the post then decides.
  if (IsLiveDisplay(record)) noQuit = record->NoQuitOnClose;
  if (!noQuit) {
    MainLoopExitCode = HOSTERR_WINDOW_CLOSED;
    if (wxTheApp) wxTheApp->ExitMainLoop();
  }
  // Neither skipped nor vetoed: the frame stays until the host closes it.
}

static void OnDisplayIconize(wxIconizeEvent &event) {
  event.Skip();
  DisplayRecord *record = RecordOf(event);
  if (!record) return;
  CvStateEvent payload = {record, event.IsIconized() ? 0 : 1, 0};
  PostHostEvent(record->HostDisplay, CV_EVENT_ICONIFY, &payload);
}

static void OnDisplayMove(wxMoveEvent &event) {
  event.Skip();
  DisplayRecord *record = RecordOf(event);
  if (!record) return;
  wxPoint pos = event.GetPosition();
  CvMoveEvent payload = {record, pos.x, pos.y, 0};
  PostHostEvent(record->HostDisplay, CV_EVENT_MOVE, &payload);
}

static void OnDisplayActivate(wxActivateEvent &event) {
  event.Skip();
  DisplayRecord *record = RecordOf(event);
  if (!record) return;
  CvStateEvent payload = {record, event.GetActive() ? 1 : 0, 0};
  PostHostEvent(record->HostDisplay, CV_EVENT_ACTIVATE, &payload);
}

// ---------------------------------------------------------------- exports

namespace adapter {

void *OpenDisplay(const char *title, int x, int y, int width, int height, int flags, CvTag *tags) {
  intptr_t tag1 = 0, tag2 = 0, tag5 = 0, tag12 = 0, tag16 = 0;
  for (CvTag *t = tags; t && t->Tag != 0; t++) {
    switch (t->Tag) {
      case CV_DISPLAY_TAG1: tag1 = t->Data; break;
      case CV_DISPLAY_TAG2: tag2 = t->Data; break;
      case CV_DISPLAY_HANDLE: tag5 = t->Data; break;
      case CV_DISPLAY_TAG12: tag12 = t->Data; break;
      case CV_DISPLAY_MENU: tag16 = t->Data; break;
    }
  }
  if (!tag1 || !tag2) return nullptr;
  // A display needs a picture: a size of 0 or less, or one no bitmap can
  // have, opens nothing.
  wxBitmap *probe = NewBackingBitmap(width, height);
  if (!probe) return nullptr;
  delete probe;

  DisplayRecord *record = (DisplayRecord *)HostAllocClear(sizeof(DisplayRecord), "wxdisplay");
  if (!record) return nullptr;
  record->DisplayWidth = width;
  record->DisplayHeight = height;
  record->HostDisplay = (void *)tag5;
  record->Tag1Value = tag1;
  record->Tag2Value = tag2;
  record->Tag12Value = tag12;
  record->PointerType = 0;
  record->MenuDescription = (void *)tag16;

  bool fixed;
  long style = DisplayFrameStyle(flags, &fixed);
  // Its sizes are kept within what X takes, as every top-level window's are.
  wxFrame *frame = new wxWithinNativeSize<wxFrame>(nullptr, wxID_ANY, HostStringToWx(title), wxDefaultPosition,
                                                   wxDefaultSize, style, "frame");
  record->DisplayFrame = frame;
  if (AppIconBundle) frame->SetIcons(*AppIconBundle);
  if (tag16) SetDisplayMenuBar(record, (void *)tag16);

  wxPanel *panel = new wxPanel(frame, 6000, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
  wxCorvantis *canvas =
      new wxCorvantis(panel, -1, record->HostDisplay, wxSize(width, height), fixed, fixed, record);
  wxBoxSizer *sizer = new wxBoxSizer(wxVERTICAL);
  if (fixed) sizer->Add(canvas, 0, 0, 0);
  else sizer->Add(canvas, 1, wxEXPAND, 0);
  panel->SetSizer(sizer);
  frame->SetClientSize(panel->GetBestSize());

  frame->Bind(wxEVT_CLOSE_WINDOW, OnDisplayClose, wxID_ANY, wxID_ANY, new wxDisplayUserData(record));
  frame->Bind(wxEVT_ICONIZE, OnDisplayIconize, wxID_ANY, wxID_ANY, new wxDisplayUserData(record));
  frame->Bind(wxEVT_MOVE, OnDisplayMove, wxID_ANY, wxID_ANY, new wxDisplayUserData(record));
  frame->Bind(wxEVT_ACTIVATE, OnDisplayActivate, wxID_ANY, wxID_ANY, new wxDisplayUserData(record));
  LiveDisplays.insert(record);

  if (!fixed) {
    frame->SetMinClientSize(wxSize(1, 1));
    frame->SetMaxClientSize(wxSize(-1, -1));
  }
  if (flags & CV_DISPLAY_FULLSCREEN) {
    frame->ShowFullScreen(true, wxFULLSCREEN_ALL);
  } else {
    frame->SetSize(x, y, -1, -1, wxSIZE_USE_EXISTING);
    frame->Show(true);
  }
  record->Canvas = canvas;
  for (CvTag *t = tags; t && t->Tag != 0; t++)
    if ((t->Tag == CV_DISPLAY_DONE1 || t->Tag == CV_DISPLAY_DONE2) && t->Data) *(int *)t->Data = 1;
  return record;
}

int CloseDisplay(void *handle) {
  DisplayRecord *record = static_cast<DisplayRecord *>(handle);
  if (!record) return 0;
  LiveDisplays.erase(record);
  // The frame is destroyed later, at idle time: until then nothing of it may
  // reach the record, which is freed now. The canvas forgets it, the frame's
  // handlers go, and so does the menu bar whose items carry it.
  if (record->Canvas) record->Canvas->DetachRecord();
  if (wxFrame *frame = record->DisplayFrame) {
    frame->Unbind(wxEVT_CLOSE_WINDOW, OnDisplayClose);
    frame->Unbind(wxEVT_ICONIZE, OnDisplayIconize);
    frame->Unbind(wxEVT_MOVE, OnDisplayMove);
    frame->Unbind(wxEVT_ACTIVATE, OnDisplayActivate);
    if (wxMenuBar *bar = frame->GetMenuBar()) {
      frame->SetMenuBar(nullptr);
      delete bar;
    }
    frame->Show(false);
    frame->Destroy();
  }
  HostFree(record);
  return 0;
}

static wxCorvantis *CanvasOf(void *handle) {
  DisplayRecord *record = static_cast<DisplayRecord *>(handle);
  return record ? record->Canvas : nullptr;
}

static wxFrame *FrameOf(void *handle) {
  DisplayRecord *record = static_cast<DisplayRecord *>(handle);
  return record ? record->DisplayFrame : nullptr;
}

int ChangeBufferSize(void *record, int width, int height) {
  wxCorvantis *canvas = CanvasOf(record);
  if (!canvas || !canvas->ChangeBufferSize(width, height)) return HOSTERR_BUFFER_RESIZE;
  return 0;
}

int SizeMoveDisplay(void *record, int x, int y, int width, int height) {
  if (wxCorvantis *canvas = CanvasOf(record)) canvas->SizeMoveDisplay(width, height, 0);
  if (wxFrame *frame = FrameOf(record)) frame->SetSize(x, y, -1, -1, wxSIZE_USE_EXISTING);
  return 0;
}

int ShowHideDisplay(void *record, int show) {
  if (wxFrame *frame = FrameOf(record)) {
    if (show) frame->Restore();
    else frame->Iconize(true);
  }
  return 0;
}

void ActivateDisplay(void *record) {
  if (wxFrame *frame = FrameOf(record)) frame->Raise();
}

void SetDisplayTitle(void *record, const char *title) {
  if (wxFrame *frame = FrameOf(record)) frame->SetTitle(HostStringToWx(title));
}

int SetDisplayAttributes(void *handle, CvTag *tags) {
  DisplayRecord *record = static_cast<DisplayRecord *>(handle);
  if (!record) return 0;
  for (CvTag *t = tags; t && t->Tag != 0; t++)
    if (t->Tag == CV_DISPLAYATTR_NOQUIT) record->NoQuitOnClose = t->Data;
  return 0;
}

void GetMousePos(void *handle, int *x, int *y) {
  DisplayRecord *record = static_cast<DisplayRecord *>(handle);
  if (x) *x = record ? record->MouseX : 0;
  if (y) *y = record ? record->MouseY : 0;
}

uint32_t GetQualifiers(void *handle) {
  DisplayRecord *record = static_cast<DisplayRecord *>(handle);
  return record ? record->Qualifiers : 0;
}

// A word of the lock record as an int; values no int can hold count as 0,
// which makes the copy refuse the picture.
static int LockWord(intptr_t value) { return (value < 0 || value > INT_MAX) ? 0 : (int)value; }

int BltBitMap(void *bitmap, void *record, int *rect, int flags) {
  if (!record || !rect) return 0;
  CvBitMapLock lock = {};
  void *handle = LockHostBitMap(bitmap, &lock);
  if (!handle) return 0;
  if (wxCorvantis *canvas = CanvasOf(record)) {
    const CvBlitRect *r = reinterpret_cast<const CvBlitRect *>(rect);
    canvas->BltBitMap((const uint32_t *)lock.Pixels, r->SourceX, r->SourceY, r->DestX, r->DestY,
                      r->Width, r->Height, LockWord(lock.Width), LockWord(lock.Height),
                      LockWord(lock.Modulo), flags);
  }
  return UnlockHostBitMap(handle);
}

void RectFill(void *record, int x, int y, int width, int height, uint32_t colour) {
  if (wxCorvantis *canvas = CanvasOf(record)) canvas->RectFill(x, y, width, height, colour);
}

void WritePixel(void *record, int x, int y, uint32_t colour) {
  if (wxCorvantis *canvas = CanvasOf(record)) canvas->WritePixel(x, y, colour);
}

void Line(void *record, int x1, int y1, int x2, int y2, uint32_t colour) {
  if (wxCorvantis *canvas = CanvasOf(record)) canvas->Line(x1, y1, x2, y2, colour);
}

void VWait(void *record) {
  if (wxCorvantis *canvas = CanvasOf(record)) canvas->VWait();
}

void SetDisplayDropTarget(void *handle, int enable) {
  DisplayRecord *record = static_cast<DisplayRecord *>(handle);
  wxCorvantis *canvas = CanvasOf(record);
  if (!canvas) return;
  if (!enable) canvas->SetDropTarget(nullptr);
  else if (NewFileDropTarget) canvas->SetDropTarget(NewFileDropTarget(nullptr, record));
}

}  // namespace adapter
