// The application object, wxWidgets start-up and shut-down, the bridge between
// the host's event loop and wxWidgets', and host timers.
#include "wxbackend.h"
#include "wxfactory.h"

#include <wx/apptrait.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/taskbar.h>
#include <wx/toplevel.h>
#include <wx/bitmap.h>
#include <wx/icon.h>

#include <stdio.h>
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "velkara/errors.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"
#include "subsystems.h"

int MainLoopExitCode = 0;
int MainLoopRunning = 0;
int BackendShutDown = 0;

wxIconBundle *AppIconBundle = nullptr;
wxWindowDisabler *SleepDisabler = nullptr;
wxTaskBarIcon *TrayIcon = nullptr;
wxFindReplaceData FindReplaceData(0);

// Time of the last successful dispatch by DispatchHostEvents, or of start-up.
static CvTime LastHostDispatch;

// wxWidgets may be set up once per process: 0 not yet, 1 running, 2 cleaned up.
enum { WX_NOT_STARTED, WX_RUNNING, WX_CLEANED_UP };
static int WxState = WX_NOT_STARTED;

// Every timer that exists, so that shut-down can stop them and StopWx can
// delete them while wxWidgets is still there; FreeTimer of a timer that
// StopWx already deleted finds nothing here and does nothing.
static std::unordered_set<wxCorvantisTimer *> LiveTimers;

static int WxSetupError() {
  int code = RegisteredErrors[MSG_WxSetup];
  return code ? code : HOSTERR_WRONG_USAGE;
}

// ---------------------------------------------------------------- application

wxIMPLEMENT_DYNAMIC_CLASS(wxCorvantisApp, wxApp);

wxBEGIN_EVENT_TABLE(wxCorvantisApp, wxApp)
  EVT_IDLE(wxCorvantisApp::OnAppIdle)
wxEND_EVENT_TABLE()

// A sizer with the sizers nested in it, which it deletes with itself.
static void CollectSizers(wxSizer *sizer, std::vector<void *> &out) {
  if (!sizer) return;
  out.push_back(sizer);
  for (wxSizerItem *item : sizer->GetChildren())
    if (item && item->IsSizer()) CollectSizers(item->GetSizer(), out);
}

int wxCorvantisApp::FilterEvent(wxEvent &event) {
  if (event.GetEventType() == wxEVT_DESTROY) {
    // The window's sizers are deleted with it, and no event tells of that.
    std::vector<void *> gone{event.GetEventObject()};
    if (wxWindow *window = wxDynamicCast(event.GetEventObject(), wxWindow))
      CollectSizers(window->GetSizer(), gone);
    ForgetDestroyedWidgets(gone.data(), (int)gone.size());
  }
  return Event_Skip;
}

bool wxCorvantisApp::OnInit() { return wxApp::OnInit(); }

namespace {
class CorvantisTraits : public wxGUIAppTraits {
 public:
  wxConfigBase *CreateConfig() override { return NewSettingsConfig(wxTheApp->GetAppName()); }
};
}  // namespace

wxAppTraits *wxCorvantisApp::CreateTraits() { return new CorvantisTraits; }

// Host events pending while wxWidgets idles are dispatched from here.
void wxCorvantisApp::OnAppIdle(wxIdleEvent &event) {
  int rc = HostDispatchEvents(HostContext, CV_DISPATCH_IDLE);
  if (rc) RaiseHostError(rc);
}

wxCorvantisApp &wxGetApp() { return *static_cast<wxCorvantisApp *>(wxApp::GetInstance()); }

wxAppConsole *CreateAppObject() {
  wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "velkara");
  return new wxCorvantisApp;
}

static wxAppInitializer CorvantisAppInitializer((wxAppInitializerFunction)CreateAppObject);

CvContext GetHostContext(void) {
  wxCorvantisApp *app = wxDynamicCast(wxApp::GetInstance(), wxCorvantisApp);
  return app ? app->HostContext : nullptr;
}

// ---------------------------------------------------------------- start, stop

// wxWidgets' own assertion handler, as it stands when the plug-in is loaded.
static const wxAssertHandler_t WxDefaultAssertHandler = wxTheAssertHandler;

static void PrintAssertion(const wxString &file, int line, const wxString &func,
                           const wxString &cond, const wxString &msg) {
  fprintf(stderr, "velkara: wx assertion failed at %s:%d in %s(): %s %s\n",
          (const char *)file.utf8_str(), line, (const char *)func.utf8_str(),
          (const char *)cond.utf8_str(), (const char *)msg.utf8_str());
}

static void LoadAppIcons() {
  CvIconNode *list = GetAppIcons();
  if (!list) return;
  AppIconBundle = new wxIconBundle;
  for (CvIconNode *node = list; node; node = node->Next) {
    if (node->Width > 255 || node->Height > 255) continue;
    wxBitmap *bitmap =
        (wxBitmap *)ListCalls.BitmapFromHost(node->Pixels, node->Width, node->Height);
    if (!bitmap) continue;
    wxIcon icon;
    icon.CopyFromBitmap(*bitmap);
    ListCalls.DeleteBitmap(bitmap);
    AppIconBundle->AddIcon(icon);
  }
  FreeAppIcons(list);
}

int StartWx(CvContext context) {
  if (WxState == WX_RUNNING) {
    // wxWidgets runs already: a later require only brings its context.
    wxGetApp().HostContext = context;
    return 0;
  }
  if (WxState == WX_CLEANED_UP) return WxSetupError();
  static int argc = 0;
  // A failed wx assertion must never open a modal box inside the host's
  // process: report it on stderr instead, unless the embedding program has
  // installed a handler of its own.
  wxAssertHandler_t previous = wxSetAssertHandler(PrintAssertion);
  if (previous != WxDefaultAssertHandler) wxSetAssertHandler(previous);
  if (!wxEntryStart(argc, (wxChar **)nullptr)) return WxSetupError();
  WxState = WX_RUNNING;
  // Messages wxWidgets logs (a file it cannot read, say) go to stderr. The
  // default target would collect them and show them in a modal box at the
  // next idle time or, when the loop never runs again, at unload, where the
  // box would hold the host's exit for ever.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxCorvantisApp *app = wxDynamicCast(wxApp::GetInstance(), wxCorvantisApp);
  if (!app) return WxSetupError();
  if (!app->CallOnInit()) return WxSetupError();
  app->SetExitOnFrameDelete(false);
  app->HostContext = context;
  WatchModalDialogs(1);
  KeepAllocationsAtLeastMinimum();
  KeepKeysFromUnrealisedFocus();
  wxInitAllImageHandlers();
  LoadAppIcons();
  ReadClock(&LastHostDispatch);
  return 0;
}

void StopWx(void) {
  if (WxState != WX_RUNNING) return;
  // Timers the host never freed go while wxWidgets can still stop them.
  std::vector<wxCorvantisTimer *> timers(LiveTimers.begin(), LiveTimers.end());
  for (wxCorvantisTimer *timer : timers) delete timer;
  delete AppIconBundle;
  AppIconBundle = nullptr;
  FreeSharedStringBuffer();
  // The configuration that remembered window geometry is written now, while
  // its errors (a home folder that cannot be written) still go to stderr.
  // Past this point nothing may make a new log target on demand: the
  // clean-up deletes the application first, and a default target made after
  // that would try to show its messages in a box and crash.
  WatchModalDialogs(0);
  delete wxConfigBase::Set(nullptr);
  wxLog::FlushActive();
  wxLog::DontCreateOnDemand();
  wxEntryCleanup();
  WxState = WX_CLEANED_UP;
}

// ---------------------------------------------------------------- event loop

int DispatchHostEvents(CvContext context, int flags) {
  CvTime elapsed;
  ReadClock(&elapsed);
  SubtractTime(&elapsed, &LastHostDispatch);
  if (!(flags & 0xC) && elapsed.Seconds == 0 && elapsed.Micros < 10000) return 0;
  int rc = HostDispatchEvents(context, CV_DISPATCH_POLL);
  if (rc) return rc;
  ReadClock(&LastHostDispatch);
  return 0;
}

void ForgetWindowRecords(void *const *windows, int count) {
  if (count <= 0) return;
  std::vector<void *> sorted(windows, windows + count);
  std::sort(sorted.begin(), sorted.end());
  for (ZoadObject *obj = WindowList; obj; obj = obj->Next)
    if (obj->BackendObject && std::binary_search(sorted.begin(), sorted.end(), (void *)obj->BackendObject))
      SetObjectWidget(obj, nullptr);
}

int RunMainLoop(void) {
  if (MainLoopRunning || WxState != WX_RUNNING) return HOSTERR_WINDOW_CLOSED;
  MainLoopRunning = 1;
  wxTheApp->MainLoop();

  delete SleepDisabler;
  SleepDisabler = nullptr;
  BackendShutDown = 1;
  // Timers the host still holds keep running: a requester or modal dialog
  // opened after the main loop delivers them in its own loop.

  // Destroy only schedules top-level windows for deletion, so the list stays
  // as it is during the walk.
  std::vector<void *> destroyed;
  for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node;
       node = node->GetNext()) {
    wxWindow *window = node->GetData();
    window->Destroy();
    destroyed.push_back(window);
  }
  ForgetWindowRecords(destroyed.data(), (int)destroyed.size());

  delete TrayIcon;
  TrayIcon = nullptr;
  wxTheApp->OnExit();
  return MainLoopExitCode;
}

void WakeUpEventLoop(void) { wxWakeUpIdle(); }

void SleepMillis(int ms) {
  if (ms > 0) wxMilliSleep(ms);
}

// ---------------------------------------------------------------- timers

wxCorvantisTimer::wxCorvantisTimer(void *hostTimer) : wxTimer(), HostTimer(hostTimer) {
  SetOwner(this, -1);
  LiveTimers.insert(this);
}

wxCorvantisTimer::~wxCorvantisTimer() { LiveTimers.erase(this); }

void wxCorvantisTimer::Notify() {
  if (WxState != WX_RUNNING) return;
  // The host may free this timer inside the call: nothing of it is used after.
  int rc = SignalTimer(HostTimer, this);
  if (rc) RaiseHostError(rc);
}

void *CreateHostTimer(void *hostTimer, int ms, int oneShot) {
  if (WxState != WX_RUNNING) return nullptr;
  wxCorvantisTimer *timer = new wxCorvantisTimer(hostTimer);
  // With a negative interval the timer exists but never fires, as after a
  // failed Start.
  if (ms >= 0) timer->Start(ms, oneShot ? wxTIMER_ONE_SHOT : wxTIMER_CONTINUOUS);
  return timer;
}

void DeleteHostTimer(void *timer) {
  auto it = LiveTimers.find(static_cast<wxCorvantisTimer *>(timer));
  if (it == LiveTimers.end()) return;
  wxCorvantisTimer *t = *it;
  t->Stop();
  delete t;
}
