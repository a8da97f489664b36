/*
 * Implements the fakeloop host. A single static State records allocations, dispatches, timer
 * signals, raised-error checks, queued notifications and icon lists. Install fills a system table
 * and a string table with functions that read or write that state, makes them the plug-in's
 * HostApi, and registers the plug-in's error texts. Tests reset recordings with ClearRecords, move
 * the clock with Advance, and map texts to codes with CodeOf or HostErrorCode. InstallTestGuards
 * and StartBackendForTests prepare the process and start wxWidgets.
 */
#include "fakehost_loop.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/log.h>

#include "testsupport.h"
#include "velkara/backend.h"
#include "velkara/errors.h"
#include "velkara/purefuncs.h"

namespace fakeloop {

static State TheState;
State &Host() { return TheState; }

// Message i gets code CODE_BASE + i, e.g. the third registered text gets 20002.
enum { CODE_BASE = 20000 };

static void *FakeAlloc(size_t size, const char *label, int clear) {
  State &s = TheState;
  if (s.FailAllocsAfter == 0) return nullptr;
  // With FailAllocsAfter at 1, the next allocation succeeds and sets it to 0, and every later one
  // fails.
  if (s.FailAllocsAfter > 0) s.FailAllocsAfter--;
  void *block = clear ? calloc(1, size ? size : 1) : malloc(size ? size : 1);
  if (block) {
    s.LiveBlocks++;
    // Labels are kept in allocation order, for successful allocations only.
    s.AllocLabels.push_back(label ? label : "");
  }
  return block;
}

static void FakeFree(void *block) {
  if (!block) return;
  // LiveBlocks is a net count that drops for any non-null block.
  TheState.LiveBlocks--;
  free(block);
}

static int FakeRegisterError(const char *text) {
  TheState.Messages.push_back(text);
  return CODE_BASE + (int)TheState.Messages.size() - 1;
}

static void FakeSetErrorString(const char *) {}
static void FakeSetErrorNumber(int) {}

// The code >= CODE_BASE test comes first, because a lower code would wrap to a huge size_t index.
// Unknown codes read as "error N", e.g. 5 gives "error 5", and snprintf truncates to size.
static void FakeGetErrorText(int code, char *buffer, int size) {
  if (size <= 0) return;
  size_t index = (size_t)(code - CODE_BASE);
  std::string text = code >= CODE_BASE && index < TheState.Messages.size()
                         ? TheState.Messages[index]
                         : "error " + std::to_string(code);
  snprintf(buffer, (size_t)size, "%s", text.c_str());
}

static void FakeReadClock(CvTime *t) { *t = TheState.Clock; }

static void FakeSubtractTime(CvTime *a, const CvTime *b) {
  // Both times become microseconds, and a negative difference clamps to zero, e.g. {2, 0} minus
  // {1, 500000} gives {0, 500000}.
  uint64_t x = (uint64_t)a->Seconds * 1000000u + a->Micros;
  uint64_t y = (uint64_t)b->Seconds * 1000000u + b->Micros;
  uint64_t d = x >= y ? x - y : 0;
  a->Seconds = (uint32_t)(d / 1000000u);
  a->Micros = (uint32_t)(d % 1000000u);
}

static int FakeQueueNotification(CvContext, uintptr_t, void *record) {
  TheState.Queued.push_back(record);
  return 0;
}

static int FakeWithdraw(void *) { return 0; }

static int FakeDispatch(CvContext context, int mode, intptr_t) {
  TheState.Dispatches.push_back({context, mode});
  // The optional hook decides the result; without it every dispatch answers 0.
  return TheState.OnDispatch ? TheState.OnDispatch(context, mode) : 0;
}

static int FakeSignalTimer(void *hostTimer, void *timer) {
  TheState.Signals.push_back({hostTimer, timer});
  return TheState.OnSignal ? TheState.OnSignal(hostTimer, timer) : 0;
}

static int FakeCheckRaiseError(CvContext, int code, intptr_t) {
  TheState.RaiseChecks.push_back(code);
  // Declined codes answer 0, and every other code is answered with itself.
  for (int declined : TheState.DeclinedCodes)
    if (declined == code) return 0;
  return code;
}

// The icon list handed out: nodes point into the state's icon pixels.
static std::vector<CvIconNode> IconNodes;

static CvIconNode *FakeGetAppIcons() {
  if (TheState.Icons.empty()) return nullptr;
  // Each call rebuilds the nodes, linked in order with the last Next null.
  IconNodes.assign(TheState.Icons.size(), CvIconNode());
  for (size_t i = 0; i < TheState.Icons.size(); i++) {
    IconNodes[i].Next = i + 1 < TheState.Icons.size() ? &IconNodes[i + 1] : nullptr;
    IconNodes[i].Pixels = TheState.Icons[i].Pixels.data();
    IconNodes[i].Width = TheState.Icons[i].Width;
    IconNodes[i].Height = TheState.Icons[i].Height;
  }
  TheState.IconListsHandedOut++;
  return &IconNodes[0];
}

static void FakeFreeAppIcons(CvIconNode *list) {
  // Only the head handed out by FakeGetAppIcons counts as a free.
  if (list == &IconNodes[0]) TheState.IconListsFreed++;
}

static int FakeSetTag(uintptr_t, intptr_t) { return 0; }

static CvSystemTable SystemTable;
static CvStringTable StringTable;
static struct HostApi Root;

void Install() {
  SystemTable.RegisterErrorMessage = FakeRegisterError;
  SystemTable.SetErrorString = FakeSetErrorString;
  SystemTable.SetErrorNumber = FakeSetErrorNumber;
  SystemTable.GetErrorText = FakeGetErrorText;
  SystemTable.ReadClock = FakeReadClock;
  SystemTable.SubtractTime = FakeSubtractTime;
  SystemTable.Alloc = FakeAlloc;
  SystemTable.Free = FakeFree;
  SystemTable.QueueNotification = FakeQueueNotification;
  SystemTable.WithdrawNotification = FakeWithdraw;
  SystemTable.DispatchEvents = FakeDispatch;
  SystemTable.SignalTimer = FakeSignalTimer;
  SystemTable.CheckRaiseError = FakeCheckRaiseError;
  SystemTable.GetAppIcons = FakeGetAppIcons;
  SystemTable.FreeAppIcons = FakeFreeAppIcons;
  SystemTable.SetTag = FakeSetTag;
  StringTable.StrCaseCmp = strcasecmp;
  Root.Version = 9;
  Root.Revision = 0;
  Root.System = &SystemTable;
  Root.String = &StringTable;
  HostApi = &Root;
  // The loop starts at 1, so index 0 of the message tables is not registered.
  for (int i = 1; i < MSG_COUNT; i++) RegisteredErrors[i] = RegisterErrorMessage(ErrorMessageTexts[i]);
}

void ClearRecords() {
  State &s = TheState;
  s.Dispatches.clear();
  s.Signals.clear();
  s.RaiseChecks.clear();
  s.Queued.clear();
  s.AllocLabels.clear();
  s.OnDispatch = nullptr;
  s.OnSignal = nullptr;
  s.DeclinedCodes.clear();
  // -1 restores the never-fail default.
  s.FailAllocsAfter = -1;
}

void Advance(uint32_t micros) {
  // Microseconds carry into seconds, e.g. {1000, 900000} plus 250000 gives {1001, 150000}.
  uint64_t t = (uint64_t)TheState.Clock.Seconds * 1000000u + TheState.Clock.Micros + micros;
  TheState.Clock.Seconds = (uint32_t)(t / 1000000u);
  TheState.Clock.Micros = (uint32_t)(t % 1000000u);
}

// This is a linear search where the first match wins. 0 means unknown because real codes start at
// CODE_BASE.
int CodeOf(const char *text) {
  for (size_t i = 0; i < TheState.Messages.size(); i++)
    if (TheState.Messages[i] == text) return CODE_BASE + (int)i;
  return 0;
}

int HostErrorCode(const std::string &text) {
  int code = CodeOf(text.c_str());
  // Registering only unknown texts makes repeated calls with one text return the same code.
  return code ? code : FakeRegisterError(text.c_str());
}

static void FailingAssertHandler(const wxString &file, int line, const wxString &func,
                                 const wxString &cond, const wxString &msg) {
  fprintf(stderr, "wx assertion failed: %s:%d %s: %s %s\n", (const char *)file.utf8_str(), line,
          (const char *)func.utf8_str(), (const char *)cond.utf8_str(), (const char *)msg.utf8_str());
  // ADD_FAILURE marks the test failed but lets it run on.
  ADD_FAILURE() << "wx assertion: " << cond.utf8_str() << " " << msg.utf8_str() << " at "
                << file.utf8_str() << ":" << line;
}

void InstallTestGuards() {
  // The static flag makes the guards run once per process.
  static bool done = false;
  if (done) return;
  done = true;
  wxSetAssertHandler(FailingAssertHandler);
  std::string home = MakeTempFolder("velkara-home", true);
  if (!home.empty()) setenv("HOME", home.c_str(), 1);
}

void StartBackendForTests(CvContext context) {
  InstallTestGuards();
  int rc = StartWx(context);
  // On failure ASSERT_EQ returns from this function, so the log target is left unchanged.
  ASSERT_EQ(rc, 0) << "StartWx failed";
  // SetActiveTarget returns the old target, which is deleted here.
  delete wxLog::SetActiveTarget(new wxLogStderr);
}

}  // namespace fakeloop
