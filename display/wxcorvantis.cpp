// The display canvas: the off-screen picture of a host display, drawing into
// it, painting it, frame pacing and sizing.
#include "wxcorvantis.h"

#include <math.h>
#include <stddef.h>
#include <string.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "../backend/wxbackend.h"
#include "pixels.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"

// The host's blit record and the pixel copier's record are one layout.
static_assert(sizeof(CvBlitRecord) == sizeof(BlitSource), "blit record size");
// HandleDisplayCommand copies a host blit record into a BlitSource byte for byte with memcpy, so
// the two sizes and these field offsets must agree; a mismatch stops the build instead of letting
// the copy read fields from the wrong places.
static_assert(offsetof(CvBlitRecord, Modulo) == offsetof(BlitSource, Modulo), "blit record layout");
static_assert(offsetof(CvBlitRecord, Mask) == offsetof(BlitSource, Mask), "blit record layout");
static_assert(offsetof(CvBlitRecord, SourceX) == offsetof(BlitSource, SourceX), "blit record layout");
static_assert(offsetof(CvBlitRecord, Height) == offsetof(BlitSource, Height), "blit record layout");
// The fill and line cases of HandleDisplayCommand memcpy host records into FillRecord and
// LineRecord in the same way, so these sizes must match too.
static_assert(sizeof(CvFillRecord) == sizeof(FillRecord) && sizeof(CvLineRecord) == sizeof(LineRecord),
              "fill and line records");

// Frame pacing sleeps through here, so that tests can watch it.
void (*DisplaySleep)(int ms) = SleepMillis;

// Gives the class wxWidgets run-time type info, which the wxDynamicCast calls that recognise a
// canvas need.
wxIMPLEMENT_ABSTRACT_CLASS(wxCorvantis, wxWindow);

// Down, up and double-click of each mouse button share one handler per button.
wxBEGIN_EVENT_TABLE(wxCorvantis, wxWindow)
  EVT_PAINT(wxCorvantis::OnPaint)
  EVT_MOTION(wxCorvantis::OnMouseMotion)
  EVT_LEFT_DOWN(wxCorvantis::OnLeftButton)
  EVT_LEFT_UP(wxCorvantis::OnLeftButton)
  EVT_LEFT_DCLICK(wxCorvantis::OnLeftButton)
  EVT_RIGHT_DOWN(wxCorvantis::OnRightButton)
  EVT_RIGHT_UP(wxCorvantis::OnRightButton)
  EVT_RIGHT_DCLICK(wxCorvantis::OnRightButton)
  EVT_MIDDLE_DOWN(wxCorvantis::OnMiddleButton)
  EVT_MIDDLE_UP(wxCorvantis::OnMiddleButton)
  EVT_MIDDLE_DCLICK(wxCorvantis::OnMiddleButton)
  EVT_KEY_DOWN(wxCorvantis::OnKeyDown)
  EVT_KEY_UP(wxCorvantis::OnKeyUp)
  EVT_CHAR(wxCorvantis::OnChar)
  EVT_SIZE(wxCorvantis::OnSize)
  EVT_MOUSE_CAPTURE_LOST(wxCorvantis::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

// Bitmaps are limited to sizes that can be made: 0 or less asserts in
// wxWidgets, and a buffer is at most 256 MB.
enum { MAX_BITMAP_SIDE = 32767 };
// 2^26 pixels is 67,108,864; at 4 bytes per 32-bit pixel that is the 256 MB cap. For example,
// 8192×8192 is allowed and 8192×8193 is refused.
static const int64_t MaxBitmapPixels = (int64_t)1 << 26;

// Returns a new black bitmap that the caller owns, or nullptr. The product is taken in 64 bits, so
// 32767×32767 passes the side checks, does not overflow, and is refused by the pixel cap.
wxBitmap *NewBackingBitmap(int width, int height) {
  if (width <= 0 || height <= 0 || width > MAX_BITMAP_SIDE || height > MAX_BITMAP_SIDE ||
      (int64_t)width * height > MaxBitmapPixels)
    return nullptr;
  wxBitmap *bitmap = new wxBitmap(width, height, 32);
  if (!bitmap->IsOk()) {
    delete bitmap;
    return nullptr;
  }
  // A new bitmap's memory is undefined; the display starts black and opaque.
  FillRecord all = {0, 0, width, height, 0};
  FillBitmapRect(&all, bitmap);
  return bitmap;
}

// The host hands back as canvas the pointer given to OpenHostDisplay, which is the wxCorvantis
// itself. A null canvas is ignored, and the result is always 0.
int DisplayCallback(void *hostDisplay, int command, void *record, void *canvas) {
  if (canvas) static_cast<wxCorvantis *>(canvas)->HandleDisplayCommand(command, record);
  return 0;
}

// ---------------------------------------------------------------- life cycle

wxCorvantis::wxCorvantis(wxWindow *parent, intptr_t display, void *owner, const wxSize &size,
                         bool fixWidth, bool fixHeight, DisplayRecord *record)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, size, wxWANTS_CHARS, "panel") {
  // Paint covers the whole canvas: no background erase before it.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Record = record;
  Owner = owner;
  FixWidth = fixWidth;
  FixHeight = fixHeight;
  Scale = 1.0;
  // A display of -1 gives a plain bitmap of the given size with no host display; any other value
  // opens a host display.
  AttachDisplay(display, size);
  // Only a canvas with a record asks the host for its refresh rate, which VWait paces to.
  if (record) {
    CvTag tags[2] = {{CV_TAG_REFRESHRATE, (intptr_t)&RefreshRate}, {0, 0}};
    QueryHostTags(tags);
  }
  // The first frame wait is measured from construction.
  ReadClock(&LastFrameTime);
  // AttachDisplay has already refreshed from the host, so the first paint draws the bitmap without
  // asking the host again.
  SkipNextHostRefresh = true;
}

wxCorvantis::~wxCorvantis() {
  if (HasCapture()) ReleaseMouse();
  // Closes the host display and frees both bitmaps.
  DetachDisplay();
  // The frame goes with its canvas: the record (when the host still holds
  // it) no longer points at either.
  if (Record) {
    Record->Canvas = nullptr;
    Record->DisplayFrame = nullptr;
    Record->MenuBar = nullptr;
    Record = nullptr;
  }
}

int wxCorvantis::AttachDisplay(intptr_t display, const wxSize &size) {
  DetachDisplay();
  // With -1 and a size of (-1,-1), as ReattachDisplay passes, NewBackingBitmap refuses the size
  // and the result is 0.
  if (display == -1) {
    DisplayWidth = BufferWidth = size.x;
    DisplayHeight = BufferHeight = size.y;
    BackingBitmap = NewBackingBitmap(size.x, size.y);
    return BackingBitmap ? 1 : 0;
  }
  CvImageRef ref = {display, 0};
  int width = 0, height = 0;
  CvTag tags[] = {{1, (intptr_t)&width}, {2, (intptr_t)&height}, {3, 1}, {4, 1}, {9, 1}, {0, 0}};
  void *handle = OpenHostDisplay(&ref, DisplayCallback, this, tags);
  // The earlier display and bitmaps are already gone, so a failed open leaves the canvas with no
  // picture.
  if (!handle) return 0;
  HostDisplayHandle = handle;
  DisplayWidth = BufferWidth = width;
  DisplayHeight = BufferHeight = height;
  double scale = 1.0;
  CvTag query[] = {{10, 1}, {11, (intptr_t)&scale}, {0, 0}};
  QueryHostDisplay(handle, query);
  // A scale that cannot divide sizes counts as 1.
  Scale = (isfinite(scale) && scale > 0) ? scale : 1.0;
  BackingBitmap = NewBackingBitmap(width, height);
  if (!BackingBitmap) return 0;
  // A size of -1 keeps the size the host opened with; ResizeBuffer does nothing when the size
  // already matches.
  if (size.x != -1 && size.y != -1) ResizeBuffer(size.x, size.y, 0);
  // Fills the new bitmap through the callback as a replay, without a repaint per command.
  RefreshFromHost();
  return 1;
}

void wxCorvantis::DetachDisplay() {
  if (HostDisplayHandle) {
    void *handle = HostDisplayHandle;
    // The member is cleared before the close, so RefreshFromHost and ResizeBuffer, which test it,
    // ignore a handle being closed. Calling this twice is harmless.
    HostDisplayHandle = nullptr;
    CloseHostDisplay(handle);
  }
  delete BackingBitmap;
  BackingBitmap = nullptr;
  delete SecondaryBitmap;
  SecondaryBitmap = nullptr;
}

void wxCorvantis::DetachRecord() {
  if (HasCapture()) ReleaseMouse();
  // A drop target of the display carries the record.
  if (GetDropTarget()) SetDropTarget(nullptr);
  // Unlike the destructor, this drops the record without writing to it.
  Record = nullptr;
  DetachDisplay();
}

int wxCorvantis::ReattachDisplay(intptr_t display) {
  int oldWidth = DisplayWidth, oldHeight = DisplayHeight;
  // The old display is detached even when this fails, leaving no picture.
  if (!AttachDisplay(display, wxSize(-1, -1))) return 0;
  if (DisplayWidth != oldWidth || DisplayHeight != oldHeight)
    SizeMoveDisplay(DisplayWidth, DisplayHeight, 1);
  Refresh(false);
  // Refresh(false) queues a paint without erase, and Update paints at once unless PaintsRunning()
  // reports true.
  if (!PaintsRunning()) Update();
  return 1;
}

// Sizers fit the canvas to the display's size.
wxSize wxCorvantis::DoGetBestClientSize() const { return wxSize(DisplayWidth, DisplayHeight); }

// ---------------------------------------------------------------- buffers

int wxCorvantis::ChangeBufferSize(int width, int height) {
  // The new bitmap is made first, so on failure the old one stays. The display size is left alone
  // and the host is not told.
  wxBitmap *bitmap = NewBackingBitmap(width, height);
  if (!bitmap) return 0;
  delete BackingBitmap;
  BackingBitmap = bitmap;
  BufferWidth = width;
  BufferHeight = height;
  return 1;
}

void wxCorvantis::ResizeBuffer(int width, int height, int refresh) {
  // Compares against the display size, not the buffer size.
  if (width == DisplayWidth && height == DisplayHeight) return;
  wxBitmap *bitmap = NewBackingBitmap(width, height);
  if (!bitmap) return;
  delete BackingBitmap;
  BackingBitmap = bitmap;
  DisplayWidth = width;
  DisplayHeight = height;
  if (!HostDisplayHandle) return;
  int hostWidth = width, hostHeight = height;
  // Host sizes are canvas sizes divided by the scale. For example, 800 at scale 2.0 gives 400, and
  // 2 at scale 3.0 gives (int)0.66 = 0, which is raised to 1.
  if (Scale != 1.0) {
    hostWidth = wxMax(1, (int)(width / Scale));
    hostHeight = wxMax(1, (int)(height / Scale));
  }
  CvTag tags[] = {{1, width}, {2, height}, {0, 0}};
  ResizeHostDisplay(HostDisplayHandle, hostWidth, hostHeight, tags);
  // The new bitmap starts black, so the host is asked to redraw into it.
  if (refresh && HostDisplayHandle) RefreshHostDisplay(HostDisplayHandle, 1);
}

void wxCorvantis::RefreshFromHost() {
  if (!HostDisplayHandle || HostRefreshInProgress) return;
  // The flag blocks re-entry and makes HandleDisplayCommand treat the commands that arrive
  // meanwhile as a replay.
  HostRefreshInProgress = true;
  RefreshHostDisplay(HostDisplayHandle, 1);
  HostRefreshInProgress = false;
}

// ---------------------------------------------------------------- drawing

void wxCorvantis::PaintNow() {
  Refresh(false);
  if (!PaintsRunning()) Update();
}

void wxCorvantis::Repaint() {
  // The command has already drawn into the bitmap, so the paint it causes does not ask the host to
  // redraw everything.
  SkipNextHostRefresh = true;
  PaintNow();
}

// Cuts a length so that start + length stays within limit (64-bit, so that
// no sum overflows).
static int32_t CutToLimit(int32_t start, int32_t length, int limit) {
  // For example, start 790, length 20 and limit 800 give 10. A start of 900 gives -100, which
  // callers reject as zero or less.
  if ((int64_t)start + length > limit) return (int32_t)((int64_t)limit - start);
  return length;
}

void wxCorvantis::HandleDisplayCommand(int code, void *record) {
  // Read before the switch: it holds for the whole of one command.
  bool replay = HostRefreshInProgress;
  switch (code) {
    case CV_DRAW_BLIT: {
      if (!record || !BackingBitmap) return;
      BlitSource blit;
      memcpy(&blit, record, sizeof blit);
      // A destination past the right edge leaves a width of zero or less, and the blit is dropped.
      blit.Width = CutToLimit(blit.DestX, blit.Width, DisplayWidth);
      blit.Height = CutToLimit(blit.DestY, blit.Height, DisplayHeight);
      if (blit.Width <= 0 || blit.Height <= 0) return;
      CopyPixelsToBitmap(&blit, BackingBitmap, 0);
      break;
    }
    case CV_DRAW_FILL: {
      if (!record || !BackingBitmap) return;
      FillRecord fill;
      memcpy(&fill, record, sizeof fill);
      fill.Width = CutToLimit(fill.X, fill.Width, DisplayWidth);
      fill.Height = CutToLimit(fill.Y, fill.Height, DisplayHeight);
      if (fill.Width <= 0 || fill.Height <= 0) return;
      FillBitmapRect(&fill, BackingBitmap);
      break;
    }
    case CV_DRAW_LINE: {
      if (!record || !BackingBitmap || DisplayWidth <= 0 || DisplayHeight <= 0) return;
      LineRecord line;
      memcpy(&line, record, sizeof line);
      // Clips the x coordinates to 0..width-1; the second call swaps the axes to clip y against
      // the height.
      if (!ClipLineAxis(&line.X1, &line.Y1, &line.X2, &line.Y2, DisplayWidth - 1)) return;
      if (!ClipLineAxis(&line.Y1, &line.X1, &line.Y2, &line.X2, DisplayHeight - 1)) return;
      DrawBitmapLine(&line, BackingBitmap);
      break;
    }
    case CV_DRAW_PIXEL: {
      if (!record || !BackingBitmap) return;
      const CvPixelRecord *p = static_cast<const CvPixelRecord *>(record);
      // A point at or past the right or bottom edge is dropped.
      if (p->X >= DisplayWidth || p->Y >= DisplayHeight) return;
      FillRecord dot = {p->X, p->Y, 1, 1, p->Colour};
      FillBitmapRect(&dot, BackingBitmap);
      break;
    }
    case CV_DRAW_RESIZE: {
      // A new size in the middle of a replay would change the picture the
      // replay is drawing into.
      if (!record || replay) return;
      const CvSizeRecord *s = static_cast<const CvSizeRecord *>(record);
      if (s->Width == DisplayWidth && s->Height == DisplayHeight) return;
      wxBitmap *bitmap = NewBackingBitmap(s->Width, s->Height);
      if (!bitmap) return;
      delete BackingBitmap;
      BackingBitmap = bitmap;
      // Sets the display size and fits the window to it. The canvas returns here without
      // repainting.
      SizeMoveDisplay(s->Width, s->Height, 0);
      return;
    }
    // Pacing and pointer commands draw nothing: no repaint.
    case CV_DRAW_WAIT: {
      if (replay) return;
      CvTime now;
      ReadClock(&now);
      CvTime elapsed = now;
      SubtractTime(&elapsed, &LastFrameTime);
      // 16666 µs is one frame at 60 Hz. For example, 5000 µs elapsed sleeps (16666-5000)/1000 = 11
      // ms; a second or more elapsed sleeps nothing.
      if (elapsed.Seconds == 0 && elapsed.Micros <= 16665)
        DisplaySleep((int)((16666 - elapsed.Micros) / 1000));
      // The clock is read after the sleep, so the next frame is measured from now.
      ReadClock(&LastFrameTime);
      return;
    }
    case CV_DRAW_SETPOINTER: {
      if (!record) return;
      const CvPointerRecord *p = static_cast<const CvPointerRecord *>(record);
      SetCanvasPointer(this, p->Type, p->Cursor);
      // Kept so that a later show command restores the same pointer.
      PointerType = p->Type;
      PointerCursor = p->Cursor;
      return;
    }
    case CV_DRAW_SHOWPOINTER:
      if (!record) return;
      ShowCanvasPointer(this, PointerType, PointerCursor,
                        static_cast<const CvShowRecord *>(record)->Show);
      return;
    case CV_DRAW_MOVEPOINTER:
      if (!record) return;
      WarpPointer(static_cast<const CvPointRecord *>(record)->X,
                  static_cast<const CvPointRecord *>(record)->Y);
      return;
    default:
      break;
  }
  // A replay collects the whole picture and is painted once by its caller.
  if (!replay) Repaint();
}

void wxCorvantis::BltBitMap(const uint32_t *pixels, int sourceX, int sourceY, int destX, int destY,
                            int width, int height, int bitmapWidth, int bitmapHeight, int modulo,
                            int flags) {
  if (!BackingBitmap) return;
  BlitSource blit = {pixels, 0, bitmapWidth, bitmapHeight, modulo, PixelFormatBGRA, nullptr, 0,
                     sourceX, sourceY, destX, destY, width, height, 0};
  wxBitmap *target = BackingBitmap;
  if (flags & CV_BLIT_SECONDARY) {
    // The secondary bitmap is made again only when the source size changes.
    if (SecondaryWidth != bitmapWidth || SecondaryHeight != bitmapHeight) {
      delete SecondaryBitmap;
      SecondaryBitmap = NewBackingBitmap(bitmapWidth, bitmapHeight);
      if (!SecondaryBitmap) return;
      SecondaryWidth = bitmapWidth;
      SecondaryHeight = bitmapHeight;
    }
    if (SecondaryBitmap) target = SecondaryBitmap;
  } else if (SecondaryBitmap) {
    delete SecondaryBitmap;
    SecondaryBitmap = nullptr;
  }
  // The locked bitmap's size bounds the copy: one of no size has no pixels
  // (a record's size of 0 would leave the copy to the rectangle).
  if (bitmapWidth > 0 && bitmapHeight > 0) CopyPixelsToBitmap(&blit, target, 0);
  // PaintNow leaves SkipNextHostRefresh alone, so with a host display the paint refreshes from the
  // host.
  PaintNow();
}

void wxCorvantis::RectFill(int x, int y, int width, int height, uint32_t colour) {
  if (!BackingBitmap) return;
  FillRecord fill = {x, y, width, height, colour};
  FillBitmapRect(&fill, BackingBitmap);
  PaintNow();
}

// A pixel is a 1×1 fill.
void wxCorvantis::WritePixel(int x, int y, uint32_t colour) { RectFill(x, y, 1, 1, colour); }

void wxCorvantis::Line(int x1, int y1, int x2, int y2, uint32_t colour) {
  if (!BackingBitmap) return;
  LineRecord line = {x1, y1, x2, y2, colour};
  DrawBitmapLine(&line, BackingBitmap);
  PaintNow();
}

void wxCorvantis::VWait() {
  CvTime now;
  ReadClock(&now);
  CvTime elapsed = now;
  SubtractTime(&elapsed, &LastFrameTime);
  // Without a refresh rate from the host there is nothing to pace to.
  if (elapsed.Seconds == 0 && RefreshRate > 0) {
    uint32_t period = 1000000u / (uint32_t)RefreshRate;
    if (elapsed.Micros < period) DisplaySleep((int)((period - elapsed.Micros) / 1000));
  }
  ReadClock(&LastFrameTime);
}

// ---------------------------------------------------------------- sizing

void wxCorvantis::SizeMoveDisplay(int width, int height, int force) {
  if (width <= 0 || height <= 0) return;
  // ReattachDisplay passes force because the sizes already match when it calls.
  if (width == DisplayWidth && height == DisplayHeight && !force) return;
  DisplayWidth = width;
  DisplayHeight = height;
  // While set, OnSize of a canvas without a record skips ResizeBuffer for the size changes made
  // here.
  Resizing = true;
  SetSize(-1, -1, width, height, wxSIZE_USE_EXISTING);
  wxTopLevelWindow *top = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow);
  wxWindow *panel = top ? FindDisplayPanel(top) : nullptr;
  if (!panel) {
    Resizing = false;
    return;
  }
  ZoadObject *object = HostDisplayHandle ? FindObjectByWidget(top) : nullptr;
  // Inside a scrolled window the canvas is pinned to the size and the scroll area follows it; the
  // top-level window is left untouched.
  if (object && GetParent() && GetParent()->IsKindOf(wxCLASSINFO(wxScrolledWindow))) {
    SetMinSize(wxSize(width, height));
    SetMaxSize(wxSize(width, height));
    GetParent()->SetVirtualSize(width, height);
    Resizing = false;
    return;
  }
  // The old limits are cleared so SetClientSize can both shrink and grow the window.
  top->SetMinClientSize(wxSize(-1, -1));
  top->SetMaxClientSize(wxSize(-1, -1));
  SetMinSize(wxSize(width, height));
  SetMaxSize(wxSize(width, height));
  // The panel's best size includes the canvas minimum just set.
  top->SetClientSize(panel->GetBestSize());
  // A window with an object is frozen at its new client size, through the hint function when one
  // is set.
  if (object) {
    wxSize client = top->GetClientSize();
    top->SetMinClientSize(client);
    if (SetMaxClientSizeHint) SetMaxClientSizeHint(top, object->FirstChild, client.x, client.y);
    else top->SetMaxClientSize(client);
  } else {
    top->SetMinClientSize(wxSize(FixWidth ? width : 1, FixHeight ? height : 1));
  }
  // Loosens the maximum on each free axis so the canvas can grow with the window.
  SetMaxSize(wxSize(FixWidth ? width : -1, FixHeight ? height : -1));
  if (HostDisplayHandle) {
    // With a free axis, the layout decides the canvas size and the host buffer follows it.
    if (!(FixWidth && FixHeight)) {
      if (panel->GetSizer()) panel->GetSizer()->Layout();
      wxSize client = GetClientSize();
      ResizeBuffer(client.x, client.y, 1);
    }
  } else {
    top->SetMaxClientSize(wxSize(FixWidth ? width : -1, FixHeight ? height : -1));
  }
  Resizing = false;
}

// ---------------------------------------------------------------- events

void wxCorvantis::OnPaint(wxPaintEvent &) {
  PaintScope painting;
  wxPaintDC dc(this);
  if (!HostDisplayHandle) {
    // The secondary picture is shown only when there is no host display.
    if (BackingBitmap) dc.DrawBitmap(SecondaryBitmap ? *SecondaryBitmap : *BackingBitmap, 0, 0, false);
    return;
  }
  // A skip lasts for one paint only.
  if (SkipNextHostRefresh) SkipNextHostRefresh = false;
  else RefreshFromHost();
  if (BackingBitmap) dc.DrawBitmap(*BackingBitmap, 0, 0, false);
}

void wxCorvantis::OnSize(wxSizeEvent &event) {
  wxSize size = event.GetSize();
  if (Record) {
    // With a record, the host is told of the new size as an event instead of the buffer being
    // resized here. Updating DisplayWidth first means a repeat of the same size posts nothing.
    if (size.x != DisplayWidth || size.y != DisplayHeight) {
      DisplayWidth = size.x;
      DisplayHeight = size.y;
      CvResizeEvent payload = {Record, size.x, size.y, 0};
      PostHostEvent(Record->HostDisplay, CV_EVENT_RESIZE, &payload);
    }
    event.Skip();
    return;
  }
  if (Resizing || !HostDisplayHandle) {
    event.Skip();
    return;
  }
  // A zero size is not passed on: NewBackingBitmap would refuse it, and the event is not skipped.
  if (size.x == 0 || size.y == 0) return;
  ResizeBuffer(size.x, size.y, 1);
  event.Skip();
}

// wxWidgets requires a window that captures the mouse to handle this event, even with no action.
void wxCorvantis::OnMouseCaptureLost(wxMouseCaptureLostEvent &) {}
