// Helpers of the display tests: the plug-in started in process with a
// stand-in host, event pumping and reading pixels back from bitmaps.
#pragma once
#include <stdint.h>
#include "cvhost.h"
#include "testsupport.h"

class wxBitmap;
class wxDialog;
class wxMenu;

// InitPlugin and RequirePlugin with the host (wxWidgets starts the first
// time); fails the running test on error.
void StartPluginWithHost(cvhost::Host &host, CvPluginInfo *info);
// Lets wxWidgets handle what is pending: events, paints, idle work and
// deferred deletions.
void PumpEvents(int rounds = 5);
// 0xRRGGBB of a pixel of a bitmap of depth 32 or 24; 0xff000000 set when
// the pixel lies outside.
uint32_t PixelAt(wxBitmap *bitmap, int x, int y);
// Answers a native (GTK) dialog as a click on the button of that response
// would: GtkResponseType values, e.g. -5 OK, -6 Cancel, -3 Accept.
void NativeResponse(wxDialog *dialog, int response);
// Closes a popup menu that is on screen as a click outside it would.
void PopDownMenu(wxMenu *menu);
