// RequirePlugin with wxWidgets really started, in process: the options, the
// display flags word, the host tags, and that wxWidgets starts only once.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <wx/app.h>
#include "testsupport.h"
#include "velkara/entry.h"
#include "velkara/errors.h"
#include "velkara/plugin.h"

namespace {

class Require : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareGuiTestEnvironment();
    // State is reset both before and after each test, so RequireFlag, BackendStarted and the
    // option globals start from the same values in every test.
    ResetPluginState();
    info.HostVersion = 10;
    // Each test needs InitPlugin to succeed with HostVersion 10, and an ASSERT here stops the test
    // before its body runs.
    ASSERT_EQ(InitPlugin(&info, host.Root()), 1);
  }
  void TearDown() override { ResetPluginState(); }
  // When flagsB is null, both CV_REQUIRE_FLAGS_OUT tags point at flagsA. A repeated tag is
  // therefore written twice to one place, and the CV_REQUIRE_OPTIONS tag between them must not
  // stop the scan. The {0, 0} pair ends the list.
  int RequireWith(CvRequireOption *options, int *flagsA, int *flagsB = nullptr) {
    CvTag tags[] = {{CV_REQUIRE_FLAGS_OUT, (intptr_t)flagsA},
                    {CV_REQUIRE_OPTIONS, (intptr_t)options},
                    {CV_REQUIRE_FLAGS_OUT, (intptr_t)(flagsB ? flagsB : flagsA)},
                    {0, 0}};
    return RequirePlugin(host.Lua(), 0, 0, 0, tags);
  }
  cvhost::Host host;
  CvPluginInfo info{};
};

TEST_F(Require, StartsWxOnceAndSetsTheFlag) {
  int a = 0, b = 0;
  // Both out-pointers receive the same word, 3, with no options given.
  ASSERT_EQ(RequireWith(nullptr, &a, &b), 0);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3) << "every tag-1 pair receives the word";
  EXPECT_EQ(RequireFlag, 1);
  EXPECT_EQ(BackendStarted, 1);
  ASSERT_NE(wxTheApp, nullptr);
  wxAppConsole *app = wxTheApp;
  EXPECT_EQ(host.pluginKindCalls,
            (std::vector<std::string>{"graphicsflags", "kindmask", "systemflag", "systemstate"}));
  EXPECT_EQ(host.scaleFactor, &ScaleFactor);
  EXPECT_EQ(host.setTags.at(48), 1);

  // A second require passes only flagsA and must reuse the running wxTheApp rather than start
  // another.
  ASSERT_EQ(RequireWith(nullptr, &a), 0);
  EXPECT_EQ(wxTheApp, app) << "a second require keeps the running wxWidgets";
}

TEST_F(Require, OptionsInAnyCaseAndTruncated) {
  CvRequireOption interp{nullptr, "INTERPOLATECORVANTIS", 0, 0, 1.0};
  CvRequireOption hide{&interp, "HideDisplays", 0, 0, 0.0};
  CvRequireOption scale{&hide, "ScaleGui", 0, 0, 0.7};
  // The value 2.9 is truncated, so InterpolateGui ends up as 2, just as 0.7 gives 0 for ScaleGui.
  CvRequireOption igui{&scale, "interpolateGUI", 0, 0, 2.9};
  int flags = 0;
  ASSERT_EQ(RequireWith(&igui, &flags), 0);
  EXPECT_EQ(flags, 6);
  EXPECT_EQ(ScaleGui, 0) << "0.7 counts as 0";
  EXPECT_EQ(InterpolateGui, 2);

  CvRequireOption off{nullptr, "scalecorvantis", 0, 0, 0.7};
  ASSERT_EQ(RequireWith(&off, &flags), 0);
  EXPECT_EQ(flags, 1);
}

TEST_F(Require, FailedFlagCallThenRequireAgain) {
  host.failPluginKindCall = 2;
  int flags = 0;
  EXPECT_EQ(RequireWith(nullptr, &flags), 1055) << "the host's code comes back unchanged";
  EXPECT_EQ(RequireFlag, 0);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(BackendStarted, 1);
  wxAppConsole *app = wxTheApp;
  ASSERT_EQ(RequireWith(nullptr, &flags), 0);
  EXPECT_EQ(wxTheApp, app);
  EXPECT_EQ(RequireFlag, 1);
}

TEST_F(Require, OldInterfaceAsksNoScaleFactor) {
  host.SetInterfaceVersion(7, 9);
  int flags = 0;
  ASSERT_EQ(RequireWith(nullptr, &flags), 0);
  EXPECT_EQ(host.scaleFactor, nullptr);
  EXPECT_EQ(host.setTags.count(48), 0u);
}

// The host's loader finds the entry points among this program's exports;
// the script table then refuses until required. Keep this test last: the
// host unloads the plug-in when it goes, which stops wxWidgets for good.
TEST_F(Require, ThroughTheHostLoader) {
  // The fixture's host has already initialised the plug-in, so its state is cleared before the
  // second host h loads it again.
  ResetPluginState();
  cvhost::Host h;
  h.pluginFromSelf = true;
  lua_State *L = h.Lua();
  const char *script =
      "corvantis.load('velkara')\n"
      "local n = 0 for k, v in pairs(zoad) do assert(type(v) == 'function') n = n + 1 end\n"
      "assert(n == 14, n)\n"
      "local ok, err = pcall(zoad.Get, 'x', 'y')\n"
      "assert(err == 'You need to @REQUIRE this plugin before you can call its functions!', err)\n"
      "corvantis.require('velkara')\n"
      "assert(corvantis.displayflags() == 3)\n"
      "ok, err = pcall(zoad.Get, 'x', 'y')\n"
      "assert(err ~= 'You need to @REQUIRE this plugin before you can call its functions!', err)\n";
  // On failure, the Lua error string at the top of the stack is printed.
  ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
}

}  // namespace
