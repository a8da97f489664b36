// Errors raised before the main loop ever ran are shown in a message box and
// dropped; no modal level opens beyond the last place of the registry of
// holds. The main loop never runs in this program.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "../../backend/wxbackend.h"
#include "fakehost_loop.h"
#include "velkara/holds.h"
#include "velkara/plugin.h"

namespace {

int ContextWord;

struct Box {
  std::wstring Message, Caption;
  long Style;
};

// Answers message boxes at once and records them; lets other dialogs run.
class Watcher : public wxModalDialogHook {
 public:
  std::vector<Box> Boxes;
  std::vector<wxDialog *> Dialogs;
  std::function<void()> OnBox;
  int Enter(wxDialog *dialog) override {
    if (auto *box = dynamic_cast<wxMessageDialogBase *>(dialog)) {
      Boxes.push_back({box->GetMessage().ToStdWstring(), box->GetCaption().ToStdWstring(),
                       box->GetMessageDialogStyle()});
      if (OnBox) OnBox();
      return wxID_OK;
    }
    Dialogs.push_back(dialog);
    return wxID_NONE;
  }
};

Watcher *TheWatcher;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    fakeloop::Install();
    fakeloop::StartBackendForTests(&ContextWord);
    TheWatcher = new Watcher;
    TheWatcher->Register();
  }
};
::testing::Environment *const Env = ::testing::AddGlobalTestEnvironment(new Environment);

class BeforeTheLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeloop::ClearRecords();
    TheWatcher->Boxes.clear();
    TheWatcher->Dialogs.clear();
    TheWatcher->OnBox = nullptr;
    HostStringMode = 1;
    ModalErrorSlot = 0;
    ASSERT_EQ(MainLoopRunning, 0);
  }
};

TEST_F(BeforeTheLoop, ErrorIsShownInACorvantisBoxAndDropped) {
  int code = fakeloop::HostErrorCode("Script failed in caf\xC3\xA9");
  RaiseHostError(code);
  ASSERT_EQ(TheWatcher->Boxes.size(), 1u);
  EXPECT_EQ(TheWatcher->Boxes[0].Caption, L"Corvantis");
  EXPECT_EQ(TheWatcher->Boxes[0].Message, L"Script failed in caf\u00E9");
  EXPECT_TRUE(TheWatcher->Boxes[0].Style & wxICON_ERROR);
  EXPECT_TRUE(TheWatcher->Boxes[0].Style & wxOK);
  EXPECT_EQ(MainLoopExitCode, 0);
  EXPECT_EQ(ModalErrorSlot, 0);
  EXPECT_EQ(fakeloop::Host().RaiseChecks, std::vector<int>{code});
}

TEST_F(BeforeTheLoop, ErrorTheHostDeclinesShowsNothing) {
  int code = fakeloop::HostErrorCode("declined");
  fakeloop::Host().DeclinedCodes.push_back(code);
  RaiseHostError(code);
  EXPECT_TRUE(TheWatcher->Boxes.empty());
  EXPECT_EQ(fakeloop::Host().RaiseChecks, std::vector<int>{code});
}

TEST_F(BeforeTheLoop, ErrorsWhileTheBoxIsOpenDoNotStackUpBoxes) {
  int first = fakeloop::HostErrorCode("first failure");
  int again = fakeloop::HostErrorCode("failed again");
  int nested = 0;
  // While the box runs its loop, the failing callback fires again.
  TheWatcher->OnBox = [&] {
    if (nested++ < 3) RaiseHostError(again);
  };
  RaiseHostError(first);
  EXPECT_EQ(TheWatcher->Boxes.size(), 1u);
  EXPECT_EQ(nested, 1);
  TheWatcher->OnBox = nullptr;
  // Once the box is closed, the next error gets its own box.
  RaiseHostError(again);
  ASSERT_EQ(TheWatcher->Boxes.size(), 2u);
  EXPECT_EQ(TheWatcher->Boxes[1].Message, L"failed again");
}

TEST_F(BeforeTheLoop, IdleDispatchErrorIsRouted) {
  int code = fakeloop::HostErrorCode("idle dispatch failed");
  int failures = 0;
  fakeloop::Host().OnDispatch = [&](CvContext context, int mode) {
    EXPECT_EQ(context, &ContextWord);
    return mode == CV_DISPATCH_IDLE && failures++ == 0 ? code : 0;
  };
  wxGUIEventLoop loop;
  TheWatcher->OnBox = [&] { loop.ScheduleExit(0); };
  wxWakeUpIdle();
  loop.Run();
  ASSERT_EQ(TheWatcher->Boxes.size(), 1u);
  EXPECT_EQ(TheWatcher->Boxes[0].Message, L"idle dispatch failed");
}

TEST_F(BeforeTheLoop, TimerErrorInsideAModalDialogLeavesTheDialogOpen) {
  int code = fakeloop::HostErrorCode("timer failed");
  wxDialog *dialog = new wxDialog(nullptr, wxID_ANY, "modal");
  dialog->Bind(wxEVT_CLOSE_WINDOW, OnDialogClose);
  int timerTag = 0;
  void *timer = CreateHostTimer(&timerTag, 5, 1);
  fakeloop::Host().OnSignal = [&](void *, void *) { return code; };
  bool stillModal = false;
  TheWatcher->OnBox = [&] {
    stillModal = dialog->IsModal();
    dialog->CallAfter([dialog] { dialog->EndModal(5); });
  };
  EXPECT_EQ(RunModal(dialog, 0), 5);
  EXPECT_TRUE(stillModal);
  EXPECT_EQ(TheWatcher->Boxes.size(), 1u);
  EXPECT_EQ(ModalErrorSlot, 0);
  EXPECT_EQ(ModalDepth(), 0);
  DeleteHostTimer(timer);
  dialog->Destroy();
}

TEST_F(BeforeTheLoop, CloseBoxOfAModalDialogEndsItWithTheInternalCode) {
  wxDialog *dialog = new wxDialog(nullptr, wxID_ANY, "modal");
  dialog->Bind(wxEVT_CLOSE_WINDOW, OnDialogClose);
  dialog->CallAfter([dialog] { dialog->Close(); });
  EXPECT_EQ(RunModal(dialog, 0), 0);
  EXPECT_EQ(ModalErrorSlot, fakeloop::CodeOf("....this error is just for internal use..."));
  EXPECT_NE(ModalErrorSlot, 0);
  EXPECT_FALSE(dialog->IsShown());
  dialog->Destroy();
}

// The close box of a dialog that is not modal hides it and ends no modal
// level: neither at no level nor inside a dialog's.
TEST_F(BeforeTheLoop, CloseBoxOfADialogShownWithoutModalityHidesIt) {
  for (bool insideALevel : {false, true}) {
    SCOPED_TRACE(insideALevel ? "inside a modal level" : "at no modal level");
    ModalErrorSlot = 0;
    wxDialog *dialog = new wxDialog(nullptr, wxID_ANY, "modeless");
    dialog->Bind(wxEVT_CLOSE_WINDOW, OnDialogClose);
    bool shown = true, beingDeleted = true;
    intptr_t levelMarks = 0;
    auto showAndClose = [&] {
      dialog->Show();
      dialog->Close();
      shown = dialog->IsShown();
      beingDeleted = dialog->IsBeingDeleted();
      if (HoldRecord *level = HoldOf(ModalLevelHold(1))) levelMarks = level->Word;
    };
    if (insideALevel) {
      wxDialog *outer = new wxDialog(nullptr, wxID_ANY, "modal");
      outer->Bind(wxEVT_CLOSE_WINDOW, OnDialogClose);
      outer->CallAfter([&, outer] {
        showAndClose();
        outer->EndModal(3);
      });
      EXPECT_EQ(RunModal(outer, 0), 3);
      outer->Destroy();
    } else {
      showAndClose();
    }
    EXPECT_FALSE(shown);
    EXPECT_FALSE(beingDeleted);
    EXPECT_EQ(ModalDepth(), 0);
    EXPECT_EQ(levelMarks & HOLD_ENDED, 0);
    EXPECT_EQ(ModalErrorSlot, 0);
    dialog->Destroy();
  }
}

// The levels below the last one are requesters' here: each holds a place
// in the registry of holds as it runs.
TEST_F(BeforeTheLoop, NoLevelBeyondTheLastOne) {
  const int nesting = fakeloop::CodeOf("Too many nesting levels!");
  ASSERT_NE(nesting, 0);
  auto openLevelsTo = [](int depth) {
    while (ModalDepth() < depth && PushRequesterLevel() == 0) {
    }
  };
  wxDialog *dialog = new wxDialog(nullptr, wxID_ANY, "deep");
  // The last level still runs.
  openLevelsTo(HOLDS_MAX - 1);
  ASSERT_EQ(ModalDepth(), HOLDS_MAX - 1);
  HoldRecord lastLevel{};
  dialog->CallAfter([&, dialog] {
    if (HoldRecord *level = HoldOf(ModalLevelHold(HOLDS_MAX))) lastLevel = *level;
    dialog->EndModal(4);
  });
  EXPECT_EQ(RunModal(dialog, 0), 4);
  EXPECT_EQ(lastLevel.Window, (void *)(wxObject *)dialog);
  EXPECT_EQ(ModalDepth(), HOLDS_MAX - 1);
  EXPECT_EQ(ModalErrorSlot, 0);
  // One more is refused: not shown, the caller gets the error.
  TheWatcher->Dialogs.clear();
  openLevelsTo(HOLDS_MAX);
  ASSERT_EQ(ModalDepth(), HOLDS_MAX);
  EXPECT_EQ(RunModal(dialog, 0), 0);
  EXPECT_EQ(ModalErrorSlot, nesting);
  EXPECT_TRUE(TheWatcher->Dialogs.empty());
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(ModalDepth(), HOLDS_MAX);
  // Requesters too.
  ModalErrorSlot = 0;
  EXPECT_EQ(PushRequesterLevel(), nesting);
  EXPECT_EQ(ModalDepth(), HOLDS_MAX);
  PopRequesterLevel();
  ASSERT_EQ(ModalDepth(), HOLDS_MAX - 1);
  EXPECT_EQ(PushRequesterLevel(), 0);
  HoldRecord *last = HoldOf(ModalLevelHold(HOLDS_MAX));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Kind, HoldRequester);
  PopRequesterLevel();
  EXPECT_EQ(ModalDepth(), HOLDS_MAX - 1);
  for (int level = ModalDepth(); level > 0; level--) PopRequesterLevel();
  EXPECT_EQ(ModalDepth(), 0);
  EXPECT_EQ(HoldsOpen(-1), 0);
  dialog->Destroy();
}

// The modal levels are the holds of modal dialogs and requesters, in the
// order they opened, whatever other loops run between them; a dialog's
// level is found by its window, which a requester's level only names as
// the window its dialog went to.
TEST_F(BeforeTheLoop, ModalLevelsAreTheDialogAndRequesterHoldsInTheirOrder) {
  int first = 0, second = 0, other = 0;
  void *const a = &first, *const b = &second, *const stranger = &other;
  ASSERT_EQ(HoldsOpen(-1), 0);
  int call = OpenHold(HoldSyncCall, nullptr, nullptr, nullptr);
  int outer = OpenHold(HoldModalDialog, nullptr, nullptr, a);
  int menu = OpenHold(HoldContextMenu, nullptr, nullptr, nullptr);
  int asker = OpenHold(HoldRequester, nullptr, nullptr, a);
  int inner = OpenHold(HoldModalDialog, nullptr, nullptr, b);
  int build = OpenHold(HoldBuild, nullptr, nullptr, nullptr);
  ASSERT_TRUE(call && outer && menu && asker && inner && build);
  EXPECT_EQ(ModalDepth(), 3);
  const struct {
    int Level, Hold;
  } levels[] = {{0, 0}, {1, outer}, {2, asker}, {3, inner}, {4, 0}, {-1, 0}};
  for (const auto &l : levels) {
    SCOPED_TRACE(l.Level);
    EXPECT_EQ(ModalLevelHold(l.Level), l.Hold);
  }
  EXPECT_EQ(ModalLevelOf(a), 1);
  EXPECT_EQ(ModalLevelOf(b), 3);
  EXPECT_EQ(ModalLevelOf(stranger), 0);
  EXPECT_EQ(ModalLevelOf(nullptr), 0);
  // A level closed out of turn takes the levels above it along.
  CloseHold(asker);
  EXPECT_EQ(ModalDepth(), 1);
  EXPECT_EQ(ModalLevelHold(1), outer);
  EXPECT_EQ(ModalLevelHold(2), 0);
  EXPECT_EQ(ModalLevelOf(b), 0);
  CloseHold(call);
  EXPECT_EQ(ModalDepth(), 0);
  EXPECT_EQ(HoldsOpen(-1), 0);
}

// Loops nest as deep as the registry of holds has places: one more modal
// level or requester is not opened, and its opener gets "Too many nesting
// levels!"; once a place is free the dialog runs again.
TEST_F(BeforeTheLoop, NoLoopBeyondTheLastHold) {
  const int nesting = fakeloop::CodeOf("Too many nesting levels!");
  ASSERT_NE(nesting, 0);
  std::vector<int> holds;
  for (int h; (h = OpenHold(HoldBuild, nullptr, nullptr, nullptr)) != 0;) holds.push_back(h);
  EXPECT_EQ(holds.size(), (size_t)HOLDS_MAX);
  wxDialog *dialog = new wxDialog(nullptr, wxID_ANY, "held");
  TheWatcher->Dialogs.clear();
  EXPECT_EQ(RunModal(dialog, 0), 0);
  EXPECT_EQ(ModalErrorSlot, nesting);
  EXPECT_TRUE(TheWatcher->Dialogs.empty());
  EXPECT_EQ(ModalDepth(), 0);
  ModalErrorSlot = 0;
  EXPECT_EQ(PushRequesterLevel(), nesting);
  EXPECT_EQ(ModalDepth(), 0);
  CloseHold(holds.back());
  holds.pop_back();
  dialog->CallAfter([dialog] { dialog->EndModal(4); });
  EXPECT_EQ(RunModal(dialog, 0), 4);
  EXPECT_EQ(ModalErrorSlot, 0);
  EXPECT_EQ(TheWatcher->Dialogs.size(), 1u);
  EXPECT_EQ(HoldsOpen(-1), HOLDS_MAX - 1);
  while (!holds.empty()) {
    CloseHold(holds.back());
    holds.pop_back();
  }
  EXPECT_EQ(HoldsOpen(-1), 0);
  dialog->Destroy();
}

// A modal level takes one place in the registry of holds while it runs, and
// the registry is the only bound: real dialogs, each opened from inside the
// one below it, nest until every place is taken, and the next one is
// refused with "Too many nesting levels!" without being shown.
TEST_F(BeforeTheLoop, ModalLevelsNestAsDeepAsTheRegistryHasPlaces) {
  const int nesting = fakeloop::CodeOf("Too many nesting levels!");
  ASSERT_NE(nesting, 0);
  ASSERT_EQ(HoldsOpen(-1), 0);
  int deepest = 0, refusals = 0;
  std::vector<wxDialog *> dialogs;
  std::function<void()> nest = [&] {
    wxDialog *dialog = new wxDialog(nullptr, wxID_ANY, "nested");
    dialogs.push_back(dialog);
    // Run by the dialog's own level once it is shown; a refused dialog,
    // never shown, is not modal when some outer level runs its call.
    wxTheApp->CallAfter([&, dialog] {
      if (!dialog->IsModal()) return;
      deepest = std::max(deepest, ModalDepth());
      nest();
      dialog->EndModal(1);
    });
    if (RunModal(dialog, 0) == 0 && ModalErrorSlot == nesting) {
      refusals++;
      EXPECT_FALSE(dialog->IsShown());
    }
  };
  TheWatcher->Dialogs.clear();
  nest();
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(deepest, (int)HOLDS_MAX);
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(TheWatcher->Dialogs.size(), (size_t)HOLDS_MAX);
  EXPECT_EQ(ModalDepth(), 0);
  EXPECT_EQ(HoldsOpen(-1), 0);
  for (wxDialog *dialog : dialogs) dialog->Destroy();
}

}  // namespace
