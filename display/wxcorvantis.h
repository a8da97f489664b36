// Host displays: the display record, the drawing canvas wxCorvantis and its
// input handling.
//
// A canvas works in one of two modes, fixed at construction:
// - adapter mode: the canvas of a display frame made by OpenDisplay. It has a
//   DisplayRecord; the host draws through the display exports, and input goes
//   back as events posted to the record's HostDisplay;
// - callback mode: the Corvantis widget. It opens a host display by number
//   with a drawing callback; the host sends drawing commands to the callback
//   and input goes to the host with PostDisplayInput.
#pragma once
#include <stdint.h>
#include <wx/bitmap.h>
#include <wx/window.h>
#include "corvantis_host.h"

class wxFrame;
class wxMenuBar;
class wxCorvantis;
class wxDropTarget;
class wxKeyEvent;
class wxMouseEvent;
class wxTopLevelWindow;
struct ZoadObject;

#include "displayrecord.h"

// User data of every handler bound at run time for a display.
class wxDisplayUserData : public wxObject {
 public:
  explicit wxDisplayUserData(DisplayRecord *record) : Record(record) {}
  DisplayRecord *Record;
};

// Open flags -> frame style and the fixed-size rule.
long DisplayFrameStyle(int flags, bool *fixedSize);
// The frame's panel with id 6000, NULL when none.
wxWindow *FindDisplayPanel(wxWindow *frame);

// Host keys: the table of {host code, wx key code}, ended by {0, 0}.
struct HostKeyPair {
  int HostCode;
  int WxKey;
};
extern const HostKeyPair HostKeyTable[];
// The qualifier word of the modifier state.
uint32_t KeyQualifiers(bool shift, bool alt, bool ctrl);
// The host code and qualifier word of a key event (code 0: no key code);
// capsLock tells whether Caps Lock is on.
void TranslateKey(int keyCode, bool shift, bool alt, bool ctrl, bool meta, bool capsLock,
                  int *hostCode, uint32_t *qualifiers);

// A new depth-32 bitmap, NULL when it cannot be made (size 0 or less, or
// too large).
wxBitmap *NewBackingBitmap(int width, int height);

// Frame pacing sleeps through this (SleepMillis unless a test replaces it).
extern void (*DisplaySleep)(int ms);

// The drawing callback handed to the host with OpenHostDisplay.
int DisplayCallback(void *hostDisplay, int command, void *record, void *canvas);

class wxCorvantis : public wxWindow {
 public:
  // display: a host display number (callback mode) or -1 (adapter mode).
  wxCorvantis(wxWindow *parent, intptr_t display, void *owner, const wxSize &size, bool fixWidth,
              bool fixHeight, DisplayRecord *record);
  ~wxCorvantis() override;

  int AttachDisplay(intptr_t display, const wxSize &size);
  int ReattachDisplay(intptr_t display);
  void DetachDisplay();
  // Drops the display record (CloseDisplay): the canvas forgets it before it
  // is freed, so nothing that runs until the deferred destruction reaches it.
  void DetachRecord();

  int ChangeBufferSize(int width, int height);
  void SizeMoveDisplay(int width, int height, int force);
  void BltBitMap(const uint32_t *pixels, int sourceX, int sourceY, int destX, int destY, int width,
                 int height, int bitmapWidth, int bitmapHeight, int modulo, int flags);
  void RectFill(int x, int y, int width, int height, uint32_t colour);
  void WritePixel(int x, int y, uint32_t colour);
  void Line(int x1, int y1, int x2, int y2, uint32_t colour);
  void VWait();
  void HandleDisplayCommand(int code, void *record);
  void ResizeBuffer(int width, int height, int refresh);
  void RefreshFromHost();

  // Input (input.cpp).
  void HandleMouse(int button, wxMouseEvent &event);
  void HandleKey(wxKeyEvent &event, int down, int character);

  void *Owner = nullptr;
  void *HostDisplayHandle = nullptr;
  wxBitmap *BackingBitmap = nullptr;
  wxBitmap *SecondaryBitmap = nullptr;
  bool HostRefreshInProgress = false;
  bool SkipNextHostRefresh = false;
  int DisplayWidth = 0, DisplayHeight = 0;
  int BufferWidth = 0, BufferHeight = 0;
  int RefreshRate = 0;
  bool Resizing = false;
  bool FixWidth = false, FixHeight = false;
  double Scale = 1.0;
  int SecondaryWidth = 0, SecondaryHeight = 0;
  DisplayRecord *Record = nullptr;
  CvTime LastFrameTime = {0, 0};
  int PointerType = 0;
  void *PointerCursor = nullptr;

 protected:
  wxSize DoGetBestClientSize() const override;

 private:
  void Repaint();
  void PaintNow();
  void OnPaint(wxPaintEvent &event);
  void OnMouseMotion(wxMouseEvent &event);
  void OnLeftButton(wxMouseEvent &event);
  void OnRightButton(wxMouseEvent &event);
  void OnMiddleButton(wxMouseEvent &event);
  void OnKeyDown(wxKeyEvent &event);
  void OnKeyUp(wxKeyEvent &event);
  void OnChar(wxKeyEvent &event);
  void OnSize(wxSizeEvent &event);
  void OnMouseCaptureLost(wxMouseCaptureLostEvent &event);

  wxDECLARE_ABSTRACT_CLASS(wxCorvantis);
  wxDECLARE_EVENT_TABLE();
};

// Pointers (pointers.cpp): type 0 arrow, 1 busy, 2 a cursor of CreatePointer;
// show 0 sets the invisible pointer; x, y are the window's coordinates.
void SetCanvasPointer(wxWindow *window, int type, void *cursor);
void ShowCanvasPointer(wxWindow *window, int type, void *cursor, int show);
void WarpCanvasPointer(wxWindow *window, int x, int y);
// The pictures of custom pointers (with the hot spot as image options; a
// hot spot outside the picture moves onto its edge) and of the invisible
// one. Custom pointers are at most MaxPointerSide pixels on each side; an
// invalid picture gives an image that is not IsOk.
class wxImage;
const int MaxPointerSide = 256;
wxImage PointerImage(const uint32_t *pixels, int hotX, int hotY, int width, int height);
wxImage InvisiblePointerImage();

// Display menu bars (displaymenus.cpp). nodes is the host's description, a
// list of HostMenuNode; NULL removes the bar.
class wxMenu;
void SetDisplayMenuBar(DisplayRecord *record, void *nodes);
void BuildDisplayMenu(DisplayRecord *record, void *nodes, wxMenuBar *bar, wxMenu *parent);
// The item or separator node whose command id is id, NULL when none.
HostMenuNode *FindHostMenuItem(void *nodes, int id);
// The command id of a node of the description, -1 when it is not in it.
int GetHostMenuItemId(void *nodes, void *node);

// Services of other parts of the backend that the displays use when they are
// linked in: drop targets and window size limits.
wxDropTarget *NewFileDropTarget(ZoadObject *object, DisplayRecord *record) __attribute__((weak));
void SetMaxClientSizeHint(wxTopLevelWindow *window, ZoadObject *rootGroup, int width, int height)
    __attribute__((weak));
