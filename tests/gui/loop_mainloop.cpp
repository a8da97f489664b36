// The life of the main loop: closing a frame ends it with 1003, shut-down
// destroys every top-level window and forgets them in their records, timers
// keep running for the loops opened later, and after StopWx nothing calls into wxWidgets any more. The main loop
// runs once per process, so one test walks the whole life in order.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/taskbar.h>
#include <wx/weakref.h>

#include "../../backend/wxbackend.h"
#include "fakehost_loop.h"
#include "velkara/errors.h"
#include "velkara/object.h"

namespace {

int ContextWord;
int TimerTags[3];

TEST(MainLoopLife, CloseShutDownAndCleanUp) {
  fakeloop::Install();
  fakeloop::StartBackendForTests(&ContextWord);

  wxFrame *main = new wxFrame(nullptr, wxID_ANY, "main");
  main->Bind(wxEVT_CLOSE_WINDOW, OnFrameClose);
  wxFrame *other = new wxFrame(nullptr, wxID_ANY, "other");
  other->Bind(wxEVT_CLOSE_WINDOW, OnFrameClose);
  wxDialog *dialog = new wxDialog(main, wxID_ANY, "dialog");
  dialog->Bind(wxEVT_CLOSE_WINDOW, OnDialogClose);
  main->Show();
  other->Show();
  dialog->Show();

  // Records of the windows, and one of a window that is not top-level.
  ZoadObject records[4] = {};
  int notAWindow = 0;
  SetObjectWidget(&records[0], main);
  SetObjectWidget(&records[1], other);
  SetObjectWidget(&records[2], dialog);
  SetObjectWidget(&records[3], &notAWindow);
  for (int i = 0; i < 4; i++) LinkWindow(&records[i]);

  std::vector<wxWeakRef<wxWindow>> windows = {main, other, dialog};
  SleepDisabler = new wxWindowDisabler();
  EXPECT_FALSE(main->IsEnabled());
  TrayIcon = new wxTaskBarIcon();

  // A repeating timer the host never frees, and one it frees after StopWx.
  void *forgotten = CreateHostTimer(&TimerTags[0], 5, 0);
  void *freedLate = CreateHostTimer(&TimerTags[1], 5, 0);
  size_t signalsAtShutDown = 0;
  bool closeWasNotDestroy = false;
  main->CallAfter([&] {
    main->Close();
    // The close handler ended the loop but left the frame alone.
    closeWasNotDestroy = !main->IsBeingDeleted() && main->IsShown();
  });

  EXPECT_EQ(RunMainLoop(), HOSTERR_WINDOW_CLOSED);
  EXPECT_TRUE(closeWasNotDestroy);
  signalsAtShutDown = fakeloop::Host().Signals.size();

  // Shut down: disabler and tray icon gone, windows destroyed (the
  // application's exit handler deletes what was scheduled), their records
  // forgotten; the host's timers still run.
  EXPECT_EQ(BackendShutDown, 1);
  EXPECT_EQ(SleepDisabler, nullptr);
  EXPECT_EQ(TrayIcon, nullptr);
  for (const wxWeakRef<wxWindow> &w : windows) EXPECT_FALSE(w) << "a top-level window survived";
  EXPECT_EQ(wxTopLevelWindows.GetCount(), 0u);
  EXPECT_EQ(records[0].BackendObject, nullptr);
  EXPECT_EQ(records[1].BackendObject, nullptr);
  EXPECT_EQ(records[2].BackendObject, nullptr);
  EXPECT_EQ(records[3].BackendObject, &notAWindow);
  EXPECT_TRUE(static_cast<wxCorvantisTimer *>(forgotten)->IsRunning());
  EXPECT_TRUE(static_cast<wxCorvantisTimer *>(freedLate)->IsRunning());

  // The loop runs once: a second call returns at once.
  EXPECT_EQ(RunMainLoop(), HOSTERR_WINDOW_CLOSED);
  // A timer made after shut-down runs as well.
  void *late = CreateHostTimer(&TimerTags[2], 5, 0);
  ASSERT_NE(late, nullptr);
  EXPECT_TRUE(static_cast<wxCorvantisTimer *>(late)->IsRunning());
  // An error raised now has no loop to end and shows nothing.
  RaiseHostError(fakeloop::HostErrorCode("late failure"));
  EXPECT_EQ(fakeloop::Host().Signals.size(), signalsAtShutDown) << "no loop runs: nothing fires";

  // A modal dialog's loop after the main loop delivers the timers: it ends
  // once each of the three has signalled the host.
  auto fired = [&](void *tag) {
    for (size_t i = signalsAtShutDown; i < fakeloop::Host().Signals.size(); i++)
      if (fakeloop::Host().Signals[i].HostTimer == tag) return true;
    return false;
  };
  wxDialog *late_dialog = new wxDialog(nullptr, wxID_ANY, "after the loop");
  wxTimer watch;
  wxStopWatch since;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
    bool all = fired(&TimerTags[0]) && fired(&TimerTags[1]) && fired(&TimerTags[2]);
    // A generous while for timers that do not come.
    if ((all || since.Time() > 60000) && late_dialog->IsModal()) late_dialog->EndModal(wxID_OK);
  });
  watch.Start(5);
  late_dialog->ShowModal();
  watch.Stop();
  late_dialog->Destroy();
  EXPECT_TRUE(fired(&TimerTags[0]));
  EXPECT_TRUE(fired(&TimerTags[1]));
  EXPECT_TRUE(fired(&TimerTags[2]));
  DeleteHostTimer(late);

  while (WindowList) UnlinkObject(WindowList);
  // FreeLibrary: wxWidgets is cleaned up; timers still held by the host were
  // deleted first, and freeing them afterwards does nothing.
  StopWx();
  EXPECT_EQ(wxTheApp, nullptr);
  DeleteHostTimer(freedLate);
  DeleteHostTimer(forgotten);
  EXPECT_EQ(CreateHostTimer(&TimerTags[2], 5, 0), nullptr);
  EXPECT_EQ(GetHostContext(), nullptr);
  EXPECT_EQ(RunMainLoop(), HOSTERR_WINDOW_CLOSED);
  RaiseHostError(fakeloop::HostErrorCode("after clean-up"));
  StopWx();  // a second clean-up does nothing
  EXPECT_NE(StartWx(&ContextWord), 0);  // wxWidgets cannot be set up again
}

}  // namespace
