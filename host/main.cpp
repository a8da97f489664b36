// corvantis: the stand-in host. Runs a Lua script with the plug-in interface
// of the Corvantis host.
//
//   corvantis [--plugin PATH] [--host-version X.Y] [--interface X.Y] [--latin1]
//             [--fail-alloc N] [--allow-leaks] script.lua [args]
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "cvhost.h"

namespace {

void Usage() {
  fprintf(stderr,
          "usage: corvantis [--plugin PATH] [--host-version X.Y] [--interface X.Y] [--latin1]\n"
          "                 [--fail-alloc N] [--allow-leaks] script.lua [args]\n");
}

bool ParseVersion(const char *text, uint32_t *version, uint32_t *revision) {
  unsigned v = 0, r = 0;
  char tail;
  int n = sscanf(text, "%u.%u%c", &v, &r, &tail);
  // Accepts "X.Y", or a bare "X" with no dot, which gives revision 0. "2." reads one number but
  // contains a dot, so it fails. "2.1x" fills tail, so n is 3 and it fails.
  if (n != 2 && !(n == 1 && !strchr(text, '.'))) return false;
  *version = v;
  *revision = r;
  return true;
}

std::string ExecutableDir() {
  char buf[PATH_MAX];
  // readlink does not add a NUL, so one byte is kept free for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  char *slash = strrchr(buf, '/');
  if (!slash) return ".";
  *slash = 0;
  return buf;
}

}  // namespace

int main(int argc, char **argv) {
  cvhost::Host host;
  host.pluginDir = ExecutableDir();
  bool latin1 = false, allowLeaks = false;
  long failAlloc = 0;
  int i = 1;
  // Options end at the first argument that does not start with "--". An option that needs a value
  // but comes last has hasValue false, so it falls through to Usage.
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; i++) {
    std::string opt = argv[i];
    bool hasValue = i + 1 < argc;
    if (opt == "--plugin" && hasValue) {
      host.pluginPath = argv[++i];
    } else if (opt == "--host-version" && hasValue) {
      // The comma expression prints usage and then returns 2, the exit code for every command-line
      // error.
      if (!ParseVersion(argv[++i], &host.hostVersion, &host.hostRevision)) return Usage(), 2;
    } else if (opt == "--interface" && hasValue) {
      uint32_t v, r;
      if (!ParseVersion(argv[++i], &v, &r)) return Usage(), 2;
      // ParseVersion yields unsigned values, which are passed on as ints; "--interface 3" sets
      // revision 0.
      host.SetInterfaceVersion((int)v, (int)r);
    } else if (opt == "--latin1") {
      latin1 = true;
    } else if (opt == "--fail-alloc" && hasValue) {
      // atol gives 0 for text that is not a number. Zero and negative counts leave allocation
      // failure off (see the check further down).
      failAlloc = atol(argv[++i]);
    } else if (opt == "--allow-leaks") {
      allowLeaks = true;
    } else {
      Usage();
      return 2;
    }
  }
  if (i >= argc) {
    Usage();
    return 2;
  }
  std::string script = argv[i++];
  std::vector<std::string> args(argv + i, argv + argc);
  if (latin1) host.SetUtf8(false);
  if (failAlloc > 0) host.FailAllocation(failAlloc, false);

  std::string error;
  bool ok = host.RunScript(script, args, &error);
  // Plug-ins are unloaded whether or not the script succeeded. This comes before the leak checks
  // because blocks are only expected back after unloading.
  host.UnloadPlugins();
  if (!ok) {
    fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Everything the plug-in allocated must be back once it has been unloaded.
  const cvhost::AllocStats &s = host.Allocations();
  // Exit codes: 1 means the script failed, 3 means a leak, and --allow-leaks turns both leak
  // checks off.
  if (s.live != 0 && !allowLeaks) {
    fprintf(stderr, "corvantis: %ld host allocation(s) still live after the plug-in was closed:", s.live);
    for (const auto &kv : s.liveByLabel) fprintf(stderr, " %s=%ld", kv.first.c_str(), kv.second);
    fprintf(stderr, "\n");
    return 3;
  }
  if (host.LiveImageBlocks() != 0 && !allowLeaks) {
    fprintf(stderr, "corvantis: %ld brush or icon pixel block(s) never given back to the host\n",
            host.LiveImageBlocks());
    return 3;
  }
  return 0;
}
