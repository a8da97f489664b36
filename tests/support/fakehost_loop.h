// A small in-process host for the event-loop, error-routing and string tests:
// counted allocations, a clock under test control, registered error texts,
// and recorders for dispatches, timer signals and raised errors.
#pragma once
#include <stdint.h>
#include <functional>
#include <string>
#include <vector>
#include "corvantis_host.h"

namespace fakeloop {

struct DispatchCall {
  CvContext Context;
  int Mode;
};

struct TimerSignal {
  void *HostTimer;
  void *Timer;
};

struct State {
  // Memory: live host blocks; the next FailAllocsAfter allocations succeed,
  // then every one fails (-1: never fail).
  long LiveBlocks = 0;
  long FailAllocsAfter = -1;
  std::vector<std::string> AllocLabels;

  // The host clock; the test moves it.
  CvTime Clock = {1000, 0};

  std::vector<DispatchCall> Dispatches;
  std::function<int(CvContext, int)> OnDispatch;  // default: 0

  std::vector<TimerSignal> Signals;
  std::function<int(void *, void *)> OnSignal;  // default: 0

  std::vector<int> RaiseChecks;
  std::vector<int> DeclinedCodes;  // CheckRaiseError answers 0 for these

  std::vector<std::string> Messages;  // registered texts; code = base + index

  std::vector<void *> Queued;

  // Icons handed out by GetAppIcons (none when empty).
  struct Icon {
    int Width, Height;
    std::vector<uint32_t> Pixels;
  };
  std::vector<Icon> Icons;
  int IconListsHandedOut = 0;
  int IconListsFreed = 0;
};

State &Host();

// Makes the fake the plug-in's host and registers every error message of the
// plug-in with it (as InitPlugin does). May be called once per process.
void Install();
// Forgets the recordings (not the registered messages, icons or clock).
void ClearRecords();
// Moves the clock on by micros microseconds.
void Advance(uint32_t micros);
// The code the fake handed out for a registered text; 0 when unknown.
int CodeOf(const char *text);
// A code with its own text, as the host's own errors have.
int HostErrorCode(const std::string &text);

// Test process guards: a wx assertion fails the running test and prints;
// wx log output goes to stderr; HOME is a fresh temporary folder.
void InstallTestGuards();
// Same as the above, then StartWx with a context; fails the test on error.
void StartBackendForTests(CvContext context);

}  // namespace fakeloop
