// Closing a display frame inside the main loop: the close posts kind 5 and
// ends WaitEvents with 1003, except for a display whose host asked with
// SetDisplayAttributes tag 1 that closing it does not quit. The main loop
// runs once per process, so this is a program of its own.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "displaytest.h"
#include "host_display.h"
#include "velkara/entry.h"
#include "../../display/wxcorvantis.h"

TEST(DisplayMainLoop, CloseEndsTheLoopUnlessTheHostSaidNo) {
  cvhost::Host host;
  CvPluginInfo info{};
  StartPluginWithHost(host, &info);
  cvhost::DisplayLayer &layer = host.Displays();
  CvTag tagsA[] = {{1, 1}, {2, 1}, {5, 0xA}, {0, 0}};
  CvTag tagsB[] = {{1, 1}, {2, 1}, {5, 0xB}, {0, 0}};
  DisplayRecord *a = (DisplayRecord *)OpenDisplay("A", 0, 0, 20, 20, 0, tagsA);
  DisplayRecord *b = (DisplayRecord *)OpenDisplay("B", 40, 0, 20, 20, 0, tagsB);
  ASSERT_TRUE(a && b);
  CvTag noQuit[] = {{7, 7}, {1, 1}, {0, 0}};
  EXPECT_EQ(SetDisplayAttributes(a, noQuit), 0);
  EXPECT_EQ(a->NoQuitOnClose, 1);

  // Close A, then (on a later turn of the loop, which still runs) close B.
  int closesSeenWhileRunning = -1;
  wxTheApp->CallAfter([&] {
    a->DisplayFrame->Close();
    wxTheApp->CallAfter([&] {
      closesSeenWhileRunning = (int)layer.posted.size();
      b->DisplayFrame->Close();
    });
  });
  // A loop that the closes failed to end still ends, with another code.
  wxTimer guard;
  guard.Bind(wxEVT_TIMER, [](wxTimerEvent &) { wxTheApp->ExitMainLoop(); });
  guard.StartOnce(60000);

  layer.ClearRecords();
  int rc = WaitEvents(host.Lua());
  guard.Stop();
  EXPECT_EQ(rc, 1003);
  std::vector<void *> closed;
  for (const cvhost::PostedEvent &e : layer.posted)
    if (e.Kind == CV_EVENT_CLOSE) closed.push_back(e.Receiver);
  EXPECT_EQ(closed, (std::vector<void *>{(void *)0xA, (void *)0xB}));
  EXPECT_GE(closesSeenWhileRunning, 1) << "the loop went on after A's close";

  // The main loop's end destroyed the frames; the host still holds the
  // records and closes them afterwards.
  WaitFor([&] { return a->DisplayFrame == nullptr; });
  EXPECT_EQ(a->DisplayFrame, nullptr);
  EXPECT_EQ(a->Canvas, nullptr);
  RectFill(a, 0, 0, 5, 5, 1);
  VWait(b);
  EXPECT_EQ(ChangeBufferSize(b, 10, 10), 1522);
  EXPECT_EQ(CloseDisplay(a), 0);
  EXPECT_EQ(CloseDisplay(b), 0);
  EXPECT_EQ(host.Allocations().liveByLabel.count("wxdisplay"), 0u);
}
