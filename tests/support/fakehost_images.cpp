/*
 * Serves host memory to the plug-in through a HostApi whose system table holds only Alloc and
 * Free. It tracks each live block with its label so that tests can count leaks and make
 * allocations fail on demand. Constructing FakeImageHost installs it, and destroying it restores
 * the previous host.
 */
#include "fakehost_images.h"

#include <stdlib.h>
#include <string.h>

#include "corvantis_host.h"
#include "velkara/purefuncs.h"

namespace {

// blocks maps each live block to its label, and liveByLabel holds a per-label count of those
// blocks.
std::map<void *, std::string> blocks;
std::map<std::string, int> liveByLabel;
// -1 never fails; n > 0 lets n more allocations succeed, then 0 fails every one, e.g.
// FailAllocationsFrom(2) gives two successes, then failures.
int failCountdown = -1;

void *FakeAlloc(size_t size, const char *label, int clear) {
  if (failCountdown == 0) return NULL;
  if (failCountdown > 0) failCountdown--;
  // A zero size becomes 1, so each call yields a distinct block that can be tracked.
  void *block = clear ? calloc(1, size ? size : 1) : malloc(size ? size : 1);
  if (!block) return NULL;
  std::string name = label ? label : "";
  blocks[block] = name;
  liveByLabel[name]++;
  return block;
}

void FakeFree(void *block) {
  if (!block) return;
  auto it = blocks.find(block);
  // Aborting makes a foreign or twice-freed block end the test run at once.
  if (it == blocks.end()) abort();  // not ours, or freed twice
  liveByLabel[it->second]--;
  blocks.erase(it);
  free(block);
}

CvSystemTable systemTable;
struct HostApi root;

}  // namespace

FakeImageHost::FakeImageHost() : previous_(::HostApi) {
  // Zeroing leaves every other table entry null.
  memset(&systemTable, 0, sizeof systemTable);
  systemTable.Alloc = FakeAlloc;
  systemTable.Free = FakeFree;
  memset(&root, 0, sizeof root);
  root.Version = 8;
  root.System = &systemTable;
  failCountdown = -1;
  ::HostApi = &root;
}

FakeImageHost::~FakeImageHost() {
  ::HostApi = previous_;
  failCountdown = -1;
}

int FakeImageHost::Live(const std::string &label) const {
  auto it = liveByLabel.find(label);
  return it == liveByLabel.end() ? 0 : it->second;
}

int FakeImageHost::LiveTotal() const { return (int)blocks.size(); }

void FakeImageHost::FailAllocationsFrom(int n) { failCountdown = n; }
