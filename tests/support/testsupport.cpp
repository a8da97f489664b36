// Shared helpers of the test programs.
#include "testsupport.h"
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>
#include "velkara/errors.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"

cvhost::Host &UseHost(cvhost::Host &host) {
  HostApi = host.Root();
  return host;
}

// Every global the entry points write is put back, so a host root or registered code left by one
// test cannot reach the next.
void ResetPluginState() {
  HostApi = nullptr;
  PluginInfoRecord = nullptr;
  HostStringMode = 0;
  EventHandlerHandle = StringModeCallbackHandle = DropTargetCallbackHandle = 0;
  RequireFlag = 0;
  ScaleGui = InterpolateGui = 1;
  ScaleFactor = 1.0;
  for (int &code : RegisteredErrors) code = 0;
}

// ---------------------------------------------------------------- temporary folders

namespace {

std::vector<std::string> &FoldersToRemove() {
  // Created on the heap and never destroyed, so the list still exists when RemoveTempFolders runs
  // from atexit, whatever order static objects are destroyed in.
  static std::vector<std::string> *folders = new std::vector<std::string>;
  return *folders;
}

}  // namespace

void RemoveTempFolders() {
  for (const std::string &f : FoldersToRemove()) RemoveFolderTree(f);
  FoldersToRemove().clear();
}

void RemoveFolderTree(const std::string &path) {
  if (path.empty()) return;
  // FTW_DEPTH visits a folder's contents before the folder, so remove finds each folder empty.
  // FTW_PHYS removes links rather than their targets. A failing remove returns nonzero, which ends
  // the walk.
  nftw(path.c_str(),
       [](const char *name, const struct stat *, int, struct FTW *) { return remove(name); }, 16,
       FTW_DEPTH | FTW_PHYS);
}

std::string MakeTempFolder(const char *prefix, bool removeAtExit) {
  const char *tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, so it needs a writable, null-terminated copy of the
  // pattern.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return "";
  std::string path = buffer.data();
  if (removeAtExit) {
    static bool registered = false;
    if (!registered) atexit(RemoveTempFolders);
    registered = true;
    FoldersToRemove().push_back(path);
  }
  return path;
}
