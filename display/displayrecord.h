// The host's handle of a display opened with OpenDisplay: allocated cleared in
// host memory ("wxdisplay"), freed by CloseDisplay; the host passes it back to
// every later call. Words that can carry a pointer are pointer-sized.
#pragma once
#include <stdint.h>

class wxFrame;
class wxCorvantis;
class wxMenuBar;

struct DisplayRecord {
  wxFrame *DisplayFrame;     // NULL once the frame has been destroyed
  wxCorvantis *Canvas;       // NULL once the canvas has been destroyed
  wxMenuBar *MenuBar;        // NULL when none
  void *HostDisplay;         // open tag 5: receiver of every posted event
  int32_t DisplayWidth;      // as passed to OpenDisplay
  int32_t DisplayHeight;
  intptr_t Tag1Value;        // open tags 1, 2 and 12, stored for the host
  intptr_t Tag2Value;
  intptr_t Tag12Value;
  intptr_t Reserved1;
  uint32_t Qualifiers;       // of the last key event; 0 after a character
  intptr_t NoQuitOnClose;    // SetDisplayAttributes tag 1
  intptr_t Reserved2;
  int32_t MouseX;            // last mouse event in the canvas, canvas pixels
  int32_t MouseY;
  int32_t PointerType;       // last SetPointer
  void *PointerCursor;       // custom cursor of the last SetPointer (a wxCursor)
  void *MenuDescription;     // the host's menu description (first node)
};
