// The out-of-memory sweeps and the script-argument table of tests/lua/sweep,
// run in process through the stand-in host. The scripts get one more host
// function, corvantis.idle(): an idle pass of wxWidgets, in which windows
// destroyed by FreeApp are really deleted, returning the number of
// top-level windows left. Without it destroyed windows would pile up (no
// event loop runs during a sweep), each sweep would run slower than the
// last, and a window that a failed run leaves behind could not be told.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <stdlib.h>
#include <string>

#include <wx/app.h>
#include <wx/toplevel.h>

#include "testsupport.h"

namespace {

int ApiIdle(lua_State *L) {
  // Two passes: deleting a window may post events that need one more.
  for (int i = 0; i < 2; i++) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
  lua_pushnumber(L, (lua_Number)wxTopLevelWindows.GetCount());
  return 1;
}

class Sweeps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PrepareGuiTestEnvironment();
    ResetPluginState();
    host = new cvhost::Host;
    host->pluginFromSelf = true;
    lua_State *L = host->Lua();
    lua_getglobal(L, "corvantis");
    lua_pushcfunction(L, ApiIdle);
    lua_setfield(L, -2, "idle");
    lua_pop(L, 1);
  }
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
