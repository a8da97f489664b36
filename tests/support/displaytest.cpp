/*
 * Starts the plug-in in process under a cvhost::Host and gives display tests ways to drive and
 * inspect wxWidgets. They can pump pending work, read a pixel's colour back from a bitmap, and
 * answer GTK dialogs or close GTK menus through GTK functions looked up at run time.
 */
#include "displaytest.h"

#include <dlfcn.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/bitmap.h>
#include <wx/rawbmp.h>
#include "testsupport.h"
#include "velkara/entry.h"

void StartPluginWithHost(cvhost::Host &host, CvPluginInfo *info) {
  PrepareGuiTestEnvironment();
  ResetPluginState();
  info->HostVersion = 10;
  ASSERT_EQ(InitPlugin(info, host.Root()), 1);
  int flags = 0;
  // The zero pair ends the tag list, and flags has its address passed, so it must live until
  // RequirePlugin returns.
  CvTag tags[] = {{CV_REQUIRE_FLAGS_OUT, (intptr_t)&flags}, {0, 0}};
  ASSERT_EQ(RequirePlugin(host.Lua(), 0, 0, 0, tags), 0);
}

void PumpEvents(int rounds) {
  for (int i = 0; i < rounds; i++) {
    // Work handled in one round may post more for the next, so a single round can leave events
    // behind.
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

uint32_t PixelAt(wxBitmap *bitmap, int x, int y) {
  // A missing bitmap or a point outside it gives 0xff000000, which has bits above 0xRRGGBB set, so
  // no real pixel can equal it.
  if (!bitmap || x < 0 || y < 0 || x >= bitmap->GetWidth() || y >= bitmap->GetHeight())
    return 0xff000000u;
  // Bitmaps of depth 32 need the alpha accessor, and the alpha value is dropped from the result.
  if (bitmap->GetDepth() == 32) {
    wxAlphaPixelData data(*bitmap);
    wxAlphaPixelData::Iterator p(data);
    p.MoveTo(data, x, y);
    // For example, red 0x12, green 0x34 and blue 0x56 give 0x123456.
    return (uint32_t)p.Red() << 16 | (uint32_t)p.Green() << 8 | p.Blue();
  }
  wxNativePixelData data(*bitmap);
  wxNativePixelData::Iterator p(data);
  p.MoveTo(data, x, y);
  return (uint32_t)p.Red() << 16 | (uint32_t)p.Green() << 8 | p.Blue();
}

// GTK is found at run time: wxWidgets links it, the tests do not.
void NativeResponse(wxDialog *dialog, int response) {
  typedef void (*ResponseFn)(void *, int);
  // Static, so the lookup runs once per process; a null result fails the test before any call is
  // made.
  static ResponseFn respond = (ResponseFn)dlsym(RTLD_DEFAULT, "gtk_dialog_response");
  ASSERT_NE(respond, nullptr);
  respond(dialog->GetHandle(), response);
}

void PopDownMenu(wxMenu *menu) {
  typedef void (*PopDownFn)(void *);
  static PopDownFn popdown = (PopDownFn)dlsym(RTLD_DEFAULT, "gtk_menu_popdown");
  ASSERT_NE(popdown, nullptr);
  popdown(menu->m_menu);
}
