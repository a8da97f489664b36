// A minimal start and stop of wxWidgets, and event-loop and timer bodies
// that answer "not available", for builds without the full application
// object and event-loop bridge.
//
// Every function here is a weak definition: the event-loop bridge defines
// them normally, and its strong definitions replace these at link time
// without this file changing.
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>
#include "velkara/backend.h"
#include "velkara/errors.h"

#define WEAK __attribute__((weak))

namespace {
CvContext FallbackHostContext;
}

WEAK int StartWx(CvContext context) {
  if (!wxTheApp) wxApp::SetInstance(new wxApp);
  int argc = 0;
  if (!wxEntryStart(argc, (wxChar **)nullptr)) return ErrorCode(MSG_WxSetup);
  if (!wxTheApp || !wxTheApp->CallOnInit()) {
    // Leave nothing half started, so that a later attempt starts afresh.
    wxEntryCleanup();
    return ErrorCode(MSG_WxSetup);
  }
  wxTheApp->SetExitOnFrameDelete(false);
  FallbackHostContext = context;
  return 0;
}

WEAK void StopWx(void) { wxEntryCleanup(); }

WEAK CvContext GetHostContext(void) { return FallbackHostContext; }

WEAK int DispatchHostEvents(CvContext, int) { return HOSTERR_WRONG_USAGE; }
WEAK int RunMainLoop(void) { return HOSTERR_WRONG_USAGE; }
WEAK void WakeUpEventLoop(void) {}
WEAK void SleepMillis(int ms) {
  if (ms > 0) wxMilliSleep((unsigned long)ms);
}
WEAK void *CreateHostTimer(void *, int, int) { return nullptr; }
WEAK void DeleteHostTimer(void *) {}
