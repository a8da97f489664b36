// libFuzzer target: arbitrary text through the XML GUI loader with the
// stand-in host in-process. Every input is parsed, the result freed, and the
// host's count of live allocations must be back where it started.
//
// An input whose first byte is below 0x20 uses it as flags: bit 0 parses as
// CreateObject does (dynamic root), bit 1 in ISO-8859-1 string mode, bit 2
// makes the n-th host allocation fail (n = the second byte + 1), bit 3 also
// runs the escape expansion over the text in both modes. Other inputs (the
// seed fixtures) are plain XML for CreateApp.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include "cvhost.h"
#include "velkara/errors.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/xmlload.h"

namespace {

cvhost::Host *TheHost;

void CheckNoLiveBlocks(long baseline, const char *where) {
  long live = TheHost->Allocations().live;
  if (live == baseline) return;
  fprintf(stderr, "%s: %ld host blocks live, expected %ld:", where, live, baseline);
  for (auto &e : TheHost->Allocations().liveByLabel) fprintf(stderr, " %s=%ld", e.first.c_str(), e.second);
  fprintf(stderr, "\n");
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  TheHost = new cvhost::Host();
  HostApi = TheHost->Root();
  LinkClassTables();
  RegisterAllErrorMessages();
  LastVM = (CvVM)TheHost->Lua();
  TheHost->SetConstant("NUM", 7);
  TheHost->SetConstant("TEXT", std::string("text"));
  TheHost->SetCatalog({{1, "One"}, {2, "Two\\n"}, {7, "Seven"}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  unsigned flags = 0, failAt = 0;
  if (size > 0 && data[0] < 0x20) {
    flags = data[0];
    data++, size--;
    if ((flags & 4) && size > 0) {
      failAt = data[0] + 1u;
      data++, size--;
    }
  }
  std::string text((const char *)data, size);  // stops at the first NUL below
  HostStringMode = (flags & 2) ? 0 : 1;
  long baseline = TheHost->Allocations().live;

  if (failAt) TheHost->FailAllocation(failAt, false);
  ResetElementStack((flags & 1) ? KindDynamicRoot : KindRoot);
  int rc = ParseGuiXml(text.c_str());
  TheHost->FailAllocation(0, false);
  if (ElementDepth < 0 || ElementDepth >= ELEMENT_STACK_FRAMES) abort();
  (void)rc;
  FreeApplication(NULL, 0);
  CheckNoLiveBlocks(baseline, "after parse and free");

  if (flags & 8) {
    for (int listMode = 0; listMode < 2; listMode++) {
      char *s = HostStrDup(text.c_str(), "fuzz");
      if (!s) abort();
      ParseEscapeCodes(&s, listMode, 0, 0, 1);
      HostFree(s);
      CheckNoLiveBlocks(baseline, "after escapes");
    }
  }
  return 0;
}
