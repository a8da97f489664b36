// The out-of-memory sweeps and the script-argument table of tests/lua/sweep,
// run in process through the stand-in host. The scripts use corvantis.idle()
// (NewScriptHost): without it destroyed windows would pile up (no event loop
// runs during a sweep), each sweep would run slower than the last, and a
// window that a failed run leaves behind could not be told.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>


#include "testsupport.h"

namespace {

class Sweeps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { host = NewScriptHost(); }
  static void TearDownTestSuite() {
    delete host;
    host = nullptr;
  }

  static void RunScript(const char *name) {
    const char *source = getenv("VELKARA_SOURCE");
    std::string path = std::string(source ? source : ".") + "/tests/lua/sweep/" + name;
    std::string error;
    EXPECT_TRUE(host->RunScript(path, {}, &error)) << error;
  }
  static cvhost::Host *host;
};
cvhost::Host *Sweeps::host = nullptr;

TEST_F(Sweeps, CreateAppAndFreeAppWithEveryAllocationFailing) { RunScript("createapp.lua"); }

TEST_F(Sweeps, FreeAppDestroysTheWindowsMadeAtRunTime) { RunScript("dialogs.lua"); }

}  // namespace
