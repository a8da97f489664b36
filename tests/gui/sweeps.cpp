// The out-of-memory sweeps and the script-argument table of tests/lua/sweep,
// run in process through the stand-in host. The scripts use corvantis.idle()
// (NewScriptHost): without it destroyed windows would pile up (no event loop
// runs during a sweep), each sweep would run slower than the last, and a
// window that a failed run leaves behind could not be told.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <lua.hpp>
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

  // A script that stopped half-way leaves its application open, with its
  // windows; the next test would count them as its own. Each test ends
  // with no application and those windows deleted.
  void TearDown() override {
    lua_State *L = host->Lua();
    if (luaL_dostring(L, "if zoad then zoad.FreeApp() end corvantis.idle()") != 0) {
      ADD_FAILURE() << "freeing the application after the test: " << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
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
