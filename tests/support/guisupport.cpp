// GUI test environment: no modal assertion boxes, logs on stderr.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <lua.hpp>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/debug.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/window.h>
#include "testsupport.h"

extern "C" {
int gtk_widget_get_mapped(void *);
int gtk_widget_get_allocated_width(void *);
int gtk_widget_get_allocated_height(void *);
unsigned g_timeout_add_full(int priority, unsigned interval, int (*function)(void *), void *data,
                            void (*notify)(void *));
int g_source_remove(unsigned id);
}

static void FailOnAssert(const wxString &file, int line, const wxString &func,
                         const wxString &cond, const wxString &msg) {
  ADD_FAILURE() << "wx assertion at " << file.ToStdString() << ":" << line << " in "
                << func.ToStdString() << ": " << cond.ToStdString() << " "
                << msg.ToStdString();
}

void PrepareGuiTestEnvironment() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string home = MakeTempFolder("velkara-home", true);
  if (!home.empty()) setenv("HOME", home.c_str(), 1);
  setenv("GDK_BACKEND", "x11", 0);
  setenv("NO_AT_BRIDGE", "1", 0);
  setenv("GTK_OVERLAY_SCROLLING", "0", 0);
  // Dialogs that save settings (GTK's file chooser saves its own when it
  // closes) keep them in memory: no settings service of the machine is
  // written or started, and none can fail in the background.
  setenv("GSETTINGS_BACKEND", "memory", 1);
  wxSetAssertHandler(FailOnAssert);
  delete wxLog::SetActiveTarget(new wxLogStderr);
}

static int ApiIdle(lua_State *L) {
  // Two passes: deleting a window may post events that need one more.
  for (int i = 0; i < 2; i++) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
  lua_pushnumber(L, (lua_Number)wxTopLevelWindows.GetCount());
  return 1;
}

cvhost::Host *NewScriptHost() {
  PrepareGuiTestEnvironment();
  ResetPluginState();
  cvhost::Host *host = new cvhost::Host;
  host->pluginFromSelf = true;
  lua_State *L = host->Lua();
  lua_getglobal(L, "corvantis");
  lua_pushcfunction(L, ApiIdle);
  lua_setfield(L, -2, "idle");
  lua_pop(L, 1);
  return host;
}

bool WaitFor(const std::function<bool()> &done, int seconds) {
  wxStopWatch watch;
  while (!done()) {
    if (watch.Time() > seconds * 1000L) return done();
    if (wxEventLoopBase *loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_ALL);
    else wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    if (!done()) wxMilliSleep(2);
  }
  return true;
}

bool OnScreenAndLaidOut(wxWindow *w) {
  void *widget = w ? w->GetHandle() : nullptr;
  if (!widget || !gtk_widget_get_mapped(widget)) return false;
  wxSize size = w->GetSize();
  return gtk_widget_get_allocated_width(widget) == size.x && gtk_widget_get_allocated_height(widget) == size.y;
}

namespace {
// What LoopWentPast waits for; kept on the heap, so that a posted call or a
// timer that comes after a timed-out wait finds it still there.
struct PastMarks {
  bool posted = false, timed = false;
  unsigned timer = 0;
  int users = 3;  // the waiter, the posted call and the timer
  void Release() {
    if (--users == 0) delete this;
  }
};
int TimerFired(void *data) {
  PastMarks *marks = static_cast<PastMarks *>(data);
  marks->timed = true;
  marks->timer = 0;
  return 0;  // once
}
void TimerGone(void *data) { static_cast<PastMarks *>(data)->Release(); }
}  // namespace

bool LoopWentPast(int milliseconds, int seconds) {
  PastMarks *marks = new PastMarks;
  wxTheApp->CallAfter([marks] {
    marks->posted = true;
    marks->Release();
  });
  // G_PRIORITY_DEFAULT_IDLE: behind GDK's events and GTK's layout and
  // drawing, which run at higher priorities.
  marks->timer = g_timeout_add_full(200, milliseconds > 0 ? (unsigned)milliseconds : 0, TimerFired, marks,
                                    TimerGone);
  bool past = WaitFor([marks] { return marks->posted && marks->timed; }, seconds);
  if (marks->timer) g_source_remove(marks->timer);
  marks->Release();
  return past;
}
