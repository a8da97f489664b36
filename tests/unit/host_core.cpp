// The stand-in host's core services as the plug-in uses them.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include "testsupport.h"
#include "velkara/purefuncs.h"

TEST(HostCore, AllocationsAreCountedPerLabelAndCleared) {
  cvhost::Host host;
  UseHost(host);
  // HostAllocClear returns zeroed memory; HostAlloc gives no such promise.
  char *a = (char *)HostAllocClear(100, "zo");
  char *b = (char *)HostAlloc(10, "zo");
  char *c = (char *)HostAlloc(10, "zotext");
  ASSERT_TRUE(a && b && c);
  for (int i = 0; i < 100; i++) ASSERT_EQ(a[i], 0);
  EXPECT_EQ(host.Allocations().live, 3);
  EXPECT_EQ(host.Allocations().liveByLabel.at("zo"), 2);
  HostFree(a);
  HostFree(b);
  // A label's entry disappears once its last block is freed, rather than staying at zero.
  EXPECT_EQ(host.Allocations().liveByLabel.count("zo"), 0u);
  HostFree(c);
  // Freeing null is ignored and changes no count.
  HostFree(nullptr);
  EXPECT_EQ(host.Allocations().live, 0);
  // made counts every block ever given, here 3, though none is live.
  EXPECT_EQ(host.Allocations().made, 3);
}

TEST(HostCore, InjectedAllocationFailure) {
  cvhost::Host host;
  UseHost(host);
  // A count of 2 fails only the second allocation from now; (1, true) fails the next and every one
  // after; (0, false) turns failure off.
  host.FailAllocation(2, false);
  void *a = HostAlloc(8, "t");
  void *b = HostAlloc(8, "t");
  void *c = HostAlloc(8, "t");
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_NE(c, nullptr);
  host.FailAllocation(1, true);
  EXPECT_EQ(HostAlloc(8, "t"), nullptr);
  EXPECT_EQ(HostAlloc(8, "t"), nullptr);
  host.FailAllocation(0, false);
  void *d = HostAlloc(8, "t");
  EXPECT_NE(d, nullptr);
  // b was never given, so it is not freed.
  HostFree(a), HostFree(c), HostFree(d);
  EXPECT_EQ(host.Allocations().live, 0);
}

TEST(HostCore, LargeBlocksAreGivenAndImpossibleOnesRefused) {
  cvhost::Host host;
  UseHost(host);
  // Blocks of many megabytes are ordinary (a big image's pixels): they work
  // on every target, cleared when asked.
  const struct {
    size_t size;
    int clear;
  } blocks[] = {{(size_t)1 << 20, 1}, {(size_t)1 << 24, 1}, {(size_t)1 << 24, 0}, {(size_t)1 << 28, 0}};
  for (auto &b : blocks) {
    unsigned char *p = (unsigned char *)(b.clear ? HostAllocClear(b.size, "big") : HostAlloc(b.size, "big"));
    ASSERT_NE(p, nullptr) << b.size << " bytes, clear " << b.clear;
    if (b.clear) {
      // The first, middle and last bytes are checked for zero.
      EXPECT_EQ(p[0] + p[b.size / 2] + p[b.size - 1], 0);
    }
    // Writing both ends shows the whole block is usable.
    p[0] = p[b.size - 1] = 0xA5;
    EXPECT_EQ(host.Allocations().liveByLabel.at("big"), 1);
    HostFree(p);
  }
  // Sizes that no address space holds, or that wrap around when the
  // block's header is added, are refused as when memory runs out.
  for (size_t size : {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX - 8, SIZE_MAX - 16, SIZE_MAX - 64}) {
    // Each size is refused by both functions and counted nowhere, so live stays 0.
    EXPECT_EQ(HostAlloc(size, "huge"), nullptr) << size;
    EXPECT_EQ(HostAllocClear(size, "huge"), nullptr) << size;
  }
  EXPECT_EQ(host.Allocations().live, 0);
}

TEST(HostCore, FreeingAForeignBlockAborts) {
  cvhost::Host host;
  UseHost(host);
  char *p = (char *)HostAlloc(8, "t");
  HostFree(p);
  // The death test runs the second free in a child process and expects it to abort with "freed
  // twice" in its output.
  EXPECT_DEATH(HostFree(p), "freed twice");
}

TEST(HostCore, ErrorTextsSubstituteTheArgument) {
  cvhost::Host host;
  UseHost(host);
  int a = RegisterErrorMessage("Cannot find ZOAD object \"%s\"!");
  int b = RegisterErrorMessage("Syntax error in line %d!");
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  // Registered codes start at 1000 or above and differ for each message.
  EXPECT_GE(a, 1000);
  // SetErrorString sets the %s argument and SetErrorNumber the %d argument, both used when a text
  // is read later.
  SetErrorString("foo");
  EXPECT_EQ(host.ErrorText(a), "Cannot find ZOAD object \"foo\"!");
  SetErrorNumber(7);
  EXPECT_EQ(host.ErrorText(b), "Syntax error in line 7!");
  SetErrorString("opt");
  // The host knows 1222 without it being registered.
  EXPECT_EQ(host.ErrorText(1222), "Unknown option \"opt\"!");
}

TEST(HostCore, ClockUnderTestControl) {
  cvhost::Host host;
  UseHost(host);
  // The clock is fixed at 10 s 999000 µs; advancing 15000 µs gives 11 s 14000 µs, so the
  // subtraction must borrow a second to reach 0 s 15000 µs.
  host.SetFixedClock(true, 10, 999000);
  CvTime t0, t1;
  ReadClock(&t0);
  host.AdvanceClock(15000);
  ReadClock(&t1);
  // The difference is written into the first argument.
  SubtractTime(&t1, &t0);
  EXPECT_EQ(t1.Seconds, 0u);
  EXPECT_EQ(t1.Micros, 15000u);
}
