// Modal situations inside the running main loop. The main loop runs once per
// process, so one test drives every situation from inside it, one after the
// other; the last one, an error at depth 0, ends the loop.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/modalhook.h>

#include "../../backend/wxbackend.h"
#include "fakehost_loop.h"
#include "velkara/errors.h"

namespace {

int ContextWord;
int TimerTag;

struct Outcome {
  bool Ran = false;
  int Result = -100;
  int Slot = -100;
  int DepthAfter = -1;
  bool MainLoopAlive = false;  // the loop was still running when the row ran
  int Extra = -100;            // a row's own observation
};

struct Row {
  const char *Name;
  std::function<void(Outcome &)> Run;
  int ExpectedResult;
  std::function<int()> ExpectedSlot;
  int ExpectedExtra;
};

// Whether modal level 1 was marked as ended from outside its dialog's own
// buttons, read as its ShowModal returns, while the level still runs; -1
// before a dialog has returned.
int LevelOneEnded = -1;
class LevelWatcher : public wxModalDialogHook {
 protected:
  int Enter(wxDialog *) override { return wxID_NONE; }
  void Exit(wxDialog *) override {
    HoldRecord *level = HoldOf(ModalLevelHold(1));
    LevelOneEnded = level && (level->Word & HOLD_ENDED) ? 1 : 0;
  }
};

wxDialog *MakeDialog() {
  wxDialog *dialog = new wxDialog(nullptr, wxID_ANY, "modal");
  dialog->Bind(wxEVT_CLOSE_WINDOW, OnDialogClose);
  return dialog;
}

// Fires a host timer once, making the host callback return code.
void *FailingTimer(int code) {
  fakeloop::Host().OnSignal = [code](void *, void *) { return code; };
  return CreateHostTimer(&TimerTag, 5, 1);
}

TEST(ModalLevelsInTheMainLoop, SituationsTable) {
  fakeloop::Install();
  fakeloop::StartBackendForTests(&ContextWord);
  const int internal = fakeloop::CodeOf("....this error is just for internal use...");
  const int timerError = fakeloop::HostErrorCode("timer callback failed");
  const int declined = fakeloop::HostErrorCode("declined by the host");
  const int nativeError = fakeloop::HostErrorCode("failed under a requester");
  const int depthZeroError = fakeloop::HostErrorCode("failed at depth 0");
  fakeloop::Host().DeclinedCodes.push_back(declined);

  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "main");
  frame->Bind(wxEVT_CLOSE_WINDOW, OnFrameClose);
  frame->Show();
  LevelWatcher watcher;
  watcher.Register();

  std::vector<Row> rows = {
      {"close box on a modal dialog",
       [](Outcome &o) {
         wxDialog *d = MakeDialog();
         d->CallAfter([d] { d->Close(); });
         o.Result = RunModal(d, 1);
         o.Extra = LevelOneEnded;
         d->Destroy();
       },
       0, [=] { return internal; }, 1},
      {"EndModal by the script",
       [](Outcome &o) {
         wxDialog *d = MakeDialog();
         d->CallAfter([d] { d->EndModal(7); });
         o.Result = RunModal(d, 1);
         o.Extra = LevelOneEnded;
         d->Destroy();
       },
       7, [] { return 0; }, 0},
      {"error from a timer inside RunModal",
       [=](Outcome &o) {
         wxDialog *d = MakeDialog();
         void *timer = FailingTimer(timerError);
         o.Result = RunModal(d, 1);
         o.Extra = LevelOneEnded;
         DeleteHostTimer(timer);
         d->Destroy();
       },
       0, [=] { return timerError; }, 1},
      {"error the host declines",
       [=](Outcome &o) {
         wxDialog *d = MakeDialog();
         fakeloop::Host().OnSignal = [=](void *, void *) {
           d->CallAfter([d] { d->EndModal(3); });
           return declined;
         };
         void *timer = CreateHostTimer(&TimerTag, 5, 1);
         o.Result = RunModal(d, 1);
         o.Extra = LevelOneEnded;
         DeleteHostTimer(timer);
         d->Destroy();
       },
       3, [] { return 0; }, 0},
      {"error at a native level above a dialog",
       [=](Outcome &o) {
         wxDialog *d = MakeDialog();
         d->CallAfter([=, &o] {
           // A requester's common dialog: its own loop, which nothing ends
           // from outside; here it ends after the failing timer fired.
           EXPECT_EQ(PushRequesterLevel(), 0);
           wxGUIEventLoop requester;
           fakeloop::Host().OnSignal = [&](void *, void *) {
             requester.ScheduleExit(0);
             return nativeError;
           };
           void *timer = CreateHostTimer(&TimerTag, 5, 1);
           requester.Run();
           o.Extra = ModalErrorSlot;  // what the requester returns
           PopRequesterLevel();
           DeleteHostTimer(timer);
           // The dialog below was not ended by the error.
           if (d->IsModal()) d->EndModal(9);
         });
         o.Result = RunModal(d, 1);
         d->Destroy();
       },
       9, [=] { return nativeError; }, nativeError},
      {"error at depth 0",
       [=](Outcome &o) {
         void *timer = FailingTimer(depthZeroError);
         o.Result = 0;
         o.Extra = 0;
         // The loop ends once the timer fired; the timer stays for shut-down.
         (void)timer;
       },
       0, [] { return 0; }, 0},
  };

  std::vector<Outcome> outcomes(rows.size());
  std::function<void(size_t)> runRow = [&](size_t i) {
    if (i >= rows.size()) return;
    Outcome &o = outcomes[i];
    o.Ran = true;
    o.MainLoopAlive = wxTheApp->GetMainLoop() && wxTheApp->GetMainLoop()->IsRunning();
    fakeloop::Host().OnSignal = nullptr;
    ModalErrorSlot = 0;
    LevelOneEnded = -1;
    rows[i].Run(o);
    o.Slot = ModalErrorSlot;
    o.DepthAfter = ModalDepth();
    // The next row runs only if the main loop goes on.
    frame->CallAfter([&, i] { runRow(i + 1); });
  };
  frame->CallAfter([&] { runRow(0); });

  int exitCode = RunMainLoop();
  EXPECT_EQ(exitCode, depthZeroError);

  for (size_t i = 0; i < rows.size(); i++) {
    const Outcome &o = outcomes[i];
    SCOPED_TRACE(rows[i].Name);
    ASSERT_TRUE(o.Ran) << "the main loop ended before this row";
    EXPECT_TRUE(o.MainLoopAlive);
    EXPECT_EQ(o.Result, rows[i].ExpectedResult);
    EXPECT_EQ(o.Slot, rows[i].ExpectedSlot());
    EXPECT_EQ(o.Extra, rows[i].ExpectedExtra);
    EXPECT_EQ(o.DepthAfter, 0);
  }
  // The loop ran once: later calls return at once.
  EXPECT_EQ(RunMainLoop(), HOSTERR_WINDOW_CLOSED);
  EXPECT_EQ(BackendShutDown, 1);
  std::vector<int> raised = fakeloop::Host().RaiseChecks;
  EXPECT_NE(std::find(raised.begin(), raised.end(), declined), raised.end());
  watcher.Unregister();
  StopWx();
}

}  // namespace
