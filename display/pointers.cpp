// Mouse pointers of host displays: the standard arrow, the busy pointer,
// custom pointers made from host pixels, and the invisible pointer that
// hides it. Adapter displays reach this through the pointer exports,
// callback displays through the canvas commands 6, 7 and 8.
//
// A custom pointer is a wxCursor the host holds as its handle until
// FreePointer. The host may free a cursor that a display still remembers as
// its last custom pointer, or pass a handle that never was one: the cursors
// handed out and not yet freed are kept in a set, and a handle that is not
// in it is never dereferenced.
#include "wxcorvantis.h"

#include <wx/cursor.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <unordered_set>

#include "velkara/backend.h"

namespace {

std::unordered_set<wxCursor *> LiveCursors;

wxCursor *LiveCursor(void *cursor) {
  wxCursor *c = static_cast<wxCursor *>(cursor);
  return (c && LiveCursors.count(c)) ? c : nullptr;
}

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

void SetCanvasPointer(wxWindow *window, int type, void *cursor) {
  if (!window) return;
  switch (type) {
    case CV_POINTER_ARROW:
      window->SetCursor(*wxSTANDARD_CURSOR);
      break;
    case CV_POINTER_BUSY:
      window->SetCursor(*wxHOURGLASS_CURSOR);
      break;
    case CV_POINTER_CUSTOM:
      // A freed or unknown cursor leaves the pointer as it is.
      if (wxCursor *c = LiveCursor(cursor)) window->SetCursor(*c);
      break;
    default:
      break;
  }
}

wxImage InvisiblePointerImage() {
  // Every pixel black with black as the mask colour: all transparent.
  wxImage image(16, 16, true);
  image.SetMaskColour(0, 0, 0);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 1);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 1);
  return image;
}

wxImage PointerImage(const uint32_t *pixels, int hotX, int hotY, int width, int height) {
  if (!pixels || width <= 0 || height <= 0 || width > MaxPointerSide || height > MaxPointerSide)
    return wxImage();
  wxBitmap *bitmap = static_cast<wxBitmap *>(BitmapFromHost(pixels, width, height));
  if (!bitmap) return wxImage();
  wxImage image = bitmap->ConvertToImage();
  DeleteBitmap(bitmap);
  if (!image.IsOk()) return wxImage();
  // GTK refuses a cursor whose hot spot lies outside its picture.
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, Clamp(hotX, 0, width - 1));
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, Clamp(hotY, 0, height - 1));
  return image;
}

void ShowCanvasPointer(wxWindow *window, int type, void *cursor, int show) {
  if (!window) return;
  if (show) SetCanvasPointer(window, type, cursor);
  else window->SetCursor(wxCursor(InvisiblePointerImage()));
}

void WarpCanvasPointer(wxWindow *window, int x, int y) {
  if (window) window->WarpPointer(x, y);
}

namespace adapter {

void *CreatePointer(const uint32_t *pixels, int hotX, int hotY, int *width, int *height) {
  if (!width || !height) return nullptr;
  wxImage image = PointerImage(pixels, hotX, hotY, *width, *height);
  if (!image.IsOk()) return nullptr;
  wxCursor *cursor = new wxCursor(image);
  if (!cursor->IsOk()) {
    delete cursor;
    return nullptr;
  }
  LiveCursors.insert(cursor);
  return cursor;
}

void FreePointer(void *cursor) {
  wxCursor *c = LiveCursor(cursor);
  if (!c) return;
  LiveCursors.erase(c);
  // Windows that show it keep their own reference.
  delete c;
}

void SetPointer(void *handle, int type, void *cursor) {
  DisplayRecord *record = static_cast<DisplayRecord *>(handle);
  if (!record) return;
  SetCanvasPointer(record->DisplayFrame, type, cursor);
  record->PointerType = type;
  record->PointerCursor = cursor;
}

void ShowHidePointer(void *handle, int show) {
  DisplayRecord *record = static_cast<DisplayRecord *>(handle);
  if (!record) return;
  ShowCanvasPointer(record->DisplayFrame, record->PointerType, record->PointerCursor, show);
}

void MovePointer(void *handle, int x, int y) {
  DisplayRecord *record = static_cast<DisplayRecord *>(handle);
  if (!record) return;
  WarpCanvasPointer(record->DisplayFrame, x, y);
}

}  // namespace adapter
