// The record of a host display. OpenDisplay allocates it in host memory
// (label "wxdisplay", cleared) and hands the pointer to the host as its handle
// of the display; the host passes it back to every later call.
#pragma once
#include <stdint.h>

struct DisplayRecord {
  void *DisplayFrame;      // the wxFrame of the display
  void *Canvas;            // the wxCorvantis canvas
  void *MenuBar;           // wxMenuBar from the host's menu description, or NULL
  void *HostDisplay;       // the host's handle: receiver of every posted event
  int32_t DisplayWidth;    // as passed to OpenDisplay
  int32_t DisplayHeight;
  intptr_t Tag1Value;      // open tag data, stored for the host only
  intptr_t Tag2Value;
  intptr_t Tag12Value;
  intptr_t Reserved1;
  uint32_t Qualifiers;     // qualifier word of the last key event
  int32_t NoQuitOnClose;   // closing the frame does not end the main loop
  intptr_t Reserved2;
  int32_t MouseX;          // last mouse position in the canvas
  int32_t MouseY;
  int32_t PointerType;     // last SetPointer type, 0 at open
  void *PointerCursor;     // last custom cursor, NULL at open
  void *MenuDescription;   // the host's menu description
};
