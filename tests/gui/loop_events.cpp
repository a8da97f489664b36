// Host event dispatch with its 10 ms window, application icons and host
// timers. The main loop never runs in this program; timers fire inside a
// local event loop.
#include <gtest/gtest.h>

#include <wx/evtloop.h>
#include <wx/image.h>

#include "../../backend/wxbackend.h"
#include "fakehost_loop.h"
#include "velkara/purefuncs.h"

namespace {

int ContextWord;
CvContext const TheContext = &ContextWord;

class LoopEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fakeloop::Install();
    auto add = [](int w, int h, uint32_t colour) {
      fakeloop::State::Icon icon;
      icon.Width = w;
      icon.Height = h;
      icon.Pixels.assign((size_t)w * h, colour);
      fakeloop::Host().Icons.push_back(icon);
    };
    add(256, 16, 0xFF0000FF);
    add(16, 256, 0xFF0000FF);
    add(255, 255, 0xFF00FF00);
    add(32, 32, 0xFFFF0000);  // replaced by the next one of the same size
    add(32, 32, 0xFF0000FF);
    add(0, 0, 0xFF000000);    // no bitmap can be made: skipped
    fakeloop::StartBackendForTests(TheContext);
  }
};

::testing::Environment *const Env = ::testing::AddGlobalTestEnvironment(new LoopEnvironment);

TEST(AppIcons, OversizedIconsAreSkippedAndSameSizeReplaces) {
  ASSERT_NE(AppIconBundle, nullptr);
  EXPECT_EQ(fakeloop::Host().IconListsHandedOut, 1);
  EXPECT_EQ(fakeloop::Host().IconListsFreed, 1);
  std::vector<wxSize> sizes;
  for (size_t i = 0; i < AppIconBundle->GetIconCount(); i++) {
    wxIcon icon = AppIconBundle->GetIconByIndex(i);
    sizes.push_back(icon.GetSize());
  }
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), wxSize(255, 255)), sizes.end());
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), wxSize(32, 32)), sizes.end());
  wxIcon small = AppIconBundle->GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NONE);
  ASSERT_TRUE(small.IsOk());
  wxImage image = wxBitmap(small).ConvertToImage();
  EXPECT_EQ(image.GetRed(5, 5), 0);
  EXPECT_EQ(image.GetBlue(5, 5), 255);  // the later icon of the size won
}

TEST(AppIcons, HostContextIsTheRequiringOne) { EXPECT_EQ(GetHostContext(), TheContext); }

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override { fakeloop::ClearRecords(); }
  // A successful insisting dispatch sets the time of the last dispatch.
  void Baseline() {
    ASSERT_EQ(DispatchHostEvents(TheContext, 0x4), 0);
    fakeloop::ClearRecords();
  }
  size_t PollCount() {
    size_t n = 0;
    for (const fakeloop::DispatchCall &c : fakeloop::Host().Dispatches) {
      EXPECT_EQ(c.Context, TheContext);
      if (c.Mode == CV_DISPATCH_POLL) n++;
    }
    return n;
  }
};

TEST_F(Dispatch, TenMillisecondWindowUnlessTheCallerInsists) {
  struct Case {
    int flags;
    uint32_t gapMicros;
    bool dispatches;
  };
  const Case cases[] = {
      {0, 5000, false},   {0, 9999, false},     {0, 10000, true},   {0, 15000, true},
      {0, 0, false},      {0, 1000000, true},   {0x4, 5000, true},  {0x8, 5000, true},
      {0x4, 0, true},     {0x8, 0, true},       {0x3, 5000, false}, {0xC, 0, true},
  };
  for (const Case &c : cases) {
    Baseline();
    fakeloop::Advance(c.gapMicros);
    EXPECT_EQ(DispatchHostEvents(TheContext, c.flags), 0);
    EXPECT_EQ(PollCount(), c.dispatches ? 1u : 0u) << "flags " << c.flags << " gap " << c.gapMicros;
  }
}

TEST_F(Dispatch, TwoCallsFiveMillisecondsApartDispatchOnce) {
  Baseline();
  fakeloop::Advance(15000);
  EXPECT_EQ(DispatchHostEvents(TheContext, 0), 0);
  fakeloop::Advance(5000);
  EXPECT_EQ(DispatchHostEvents(TheContext, 0), 0);
  EXPECT_EQ(PollCount(), 1u);
}

TEST_F(Dispatch, FailingDispatchKeepsTheOldTime) {
  Baseline();
  int failure = fakeloop::HostErrorCode("dispatch failed");
  fakeloop::Host().OnDispatch = [&](CvContext, int) { return failure; };
  fakeloop::Advance(15000);
  EXPECT_EQ(DispatchHostEvents(TheContext, 0), failure);
  fakeloop::Host().OnDispatch = nullptr;
  // 5 ms after the failure is 20 ms after the last success: it dispatches.
  fakeloop::Advance(5000);
  EXPECT_EQ(DispatchHostEvents(TheContext, 0), 0);
  EXPECT_EQ(PollCount(), 2u);
  // And now the window counts from this success.
  fakeloop::Advance(5000);
  EXPECT_EQ(DispatchHostEvents(TheContext, 0), 0);
  EXPECT_EQ(PollCount(), 2u);
}

// Runs a local event loop until stop() is called from a callback.
struct LocalLoop {
  wxGUIEventLoop loop;
  void Run() { loop.Run(); }
  void Stop() { loop.ScheduleExit(0); }
};

int TimerTag[3];

class Timers : public ::testing::Test {
 protected:
  void SetUp() override { fakeloop::ClearRecords(); }
  size_t SignalsOf(void *hostTimer) {
    size_t n = 0;
    for (const fakeloop::TimerSignal &s : fakeloop::Host().Signals)
      if (s.HostTimer == hostTimer) n++;
    return n;
  }
};

// The watcher is a repeating timer whose signals measure time passing: the
// loop ends after it fired often enough for the timer under test to have
// fired again had it been wrong.
TEST_F(Timers, OneShotSignalsOnceRepeatingUntilFreed) {
  LocalLoop local;
  void *oneShotHost = &TimerTag[0];
  void *repeatingHost = &TimerTag[1];
  void *watcherHost = &TimerTag[2];
  void *oneShot = CreateHostTimer(oneShotHost, 5, 1);
  void *repeating = CreateHostTimer(repeatingHost, 5, 0);
  void *watcher = nullptr;
  ASSERT_NE(oneShot, nullptr);
  ASSERT_NE(repeating, nullptr);
  int watcherTicks = 0;
  fakeloop::Host().OnSignal = [&](void *host, void *timer) {
    if (host == repeatingHost) {
      EXPECT_EQ(timer, repeating);
      if (SignalsOf(repeatingHost) == 4 && !watcher) watcher = CreateHostTimer(watcherHost, 5, 0);
    } else if (host == oneShotHost) {
      EXPECT_EQ(timer, oneShot);
    } else if (host == watcherHost) {
      if (++watcherTicks == 10) local.Stop();
    }
    return 0;
  };
  local.Run();
  EXPECT_EQ(SignalsOf(oneShotHost), 1u);
  EXPECT_GE(SignalsOf(repeatingHost), 4u + 5u);  // it kept firing next to the watcher
  DeleteHostTimer(repeating);
  DeleteHostTimer(oneShot);
  DeleteHostTimer(watcher);
}

TEST_F(Timers, TimerFreedInsideItsOwnCallback) {
  LocalLoop local;
  void *selfHost = &TimerTag[0];
  void *watcherHost = &TimerTag[2];
  void *self = CreateHostTimer(selfHost, 5, 0);
  void *watcher = nullptr;
  int watcherTicks = 0;
  fakeloop::Host().OnSignal = [&](void *host, void *timer) {
    if (host == selfHost) {
      if (SignalsOf(selfHost) == 2) {
        DeleteHostTimer(timer);  // the script freed its timer from its callback
        watcher = CreateHostTimer(watcherHost, 5, 0);
      }
    } else if (++watcherTicks == 10) {
      local.Stop();
    }
    return 0;
  };
  local.Run();
  EXPECT_EQ(SignalsOf(selfHost), 2u);
  DeleteHostTimer(self);  // already gone: nothing happens
  DeleteHostTimer(watcher);
}

TEST_F(Timers, NegativeIntervalMakesATimerThatNeverFires) {
  void *timer = CreateHostTimer(&TimerTag[0], -5, 0);
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(static_cast<wxCorvantisTimer *>(timer)->IsRunning());
  DeleteHostTimer(timer);
}

TEST_F(Timers, IdleTimeDispatchesWithTheApplicationsContext) {
  LocalLoop local;
  void *stopper = CreateHostTimer(&TimerTag[0], 20, 1);
  fakeloop::Host().OnSignal = [&](void *, void *) {
    local.Stop();
    return 0;
  };
  wxWakeUpIdle();
  local.Run();
  bool idleDispatch = false;
  for (const fakeloop::DispatchCall &c : fakeloop::Host().Dispatches)
    if (c.Mode == CV_DISPATCH_IDLE && c.Context == TheContext) idleDispatch = true;
  EXPECT_TRUE(idleDispatch);
  DeleteHostTimer(stopper);
}

}  // namespace
