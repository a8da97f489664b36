// The stand-in host runs script handlers the same way everywhere: what a
// handler ends with (results, a script error, a quit) becomes a code the
// host can route, and CheckRaiseError decides which codes end loops.
#include <gtest/gtest.h>
#include <string>
#include <lua.hpp>
#include "testsupport.h"

namespace {

bool EndsWith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class HostHandlers : public ::testing::Test {
 protected:
  HostHandlers() : L(host.Lua()) {}
  // Runs body as a handler with nresults results, below a marker value.
  int RunBody(const char *body, int nresults) {
    lua_settop(L, 0);
    lua_pushstring(L, "below");
    EXPECT_EQ(luaL_loadstring(L, body), 0) << lua_tostring(L, -1);
    return host.RunHandler(L, 0, nresults);
  }
  cvhost::Host host;
  lua_State *L;
};

struct HandlerCase {
  const char *body;
  int nresults;
  enum { RETURNED, FAILED, QUIT } ends;
  int quitValue;
  const char *text;  // the error text, or the top result when it returned
};

TEST_F(HostHandlers, WhatAHandlerEndsWith) {
  const HandlerCase cases[] = {
      {"return 'r1', 'r2'", 2, HandlerCase::RETURNED, 0, "r2"},
      {"error('went wrong', 0)", 1, HandlerCase::FAILED, 0, "went wrong"},
      {"error(setmetatable({}, {}))", 0, HandlerCase::FAILED, 0, "(error object is a table value)"},
      {"corvantis.quit(4)", 0, HandlerCase::QUIT, 4, nullptr},
      {"corvantis.quit()", 0, HandlerCase::QUIT, 0, nullptr},
      {"corvantis.quit(-7) error('not reached')", 0, HandlerCase::QUIT, -7, nullptr},
      // The quit stands although the handler caught its unwinding and returned.
      {"assert(not pcall(corvantis.quit, 5)) return 'ignored'", 1, HandlerCase::QUIT, 5, nullptr},
      // A bad exit code is an ordinary error.
      {"corvantis.quit(1.5)", 0, HandlerCase::FAILED, 0, nullptr},
  };
  for (const HandlerCase &c : cases) {
    SCOPED_TRACE(c.body);
    int code = RunBody(c.body, c.nresults);
    bool quit = true;
    int value = -99;
    std::string text;
    if (c.ends == HandlerCase::RETURNED) {
      EXPECT_EQ(code, 0);
      ASSERT_EQ(lua_gettop(L), 1 + c.nresults);
      EXPECT_STREQ(lua_tostring(L, -1), c.text);
      continue;
    }
    ASSERT_NE(code, 0);
    EXPECT_GE(code, cvhost::OUTCOME_BASE);
    EXPECT_LT(code, cvhost::OUTCOME_BASE + cvhost::OUTCOME_SPAN);
    ASSERT_EQ(lua_gettop(L), 1) << "the stack is cut back to below the function";
    EXPECT_STREQ(lua_tostring(L, 1), "below");
    ASSERT_TRUE(host.Outcome(code, &quit, &value, &text));
    EXPECT_EQ(quit, c.ends == HandlerCase::QUIT);
    if (c.ends == HandlerCase::QUIT) {
      EXPECT_EQ(value, c.quitValue);
    }
    if (c.text) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(host.ErrorText(code), text) << "GetErrorText gives the same text";
  }
}

TEST_F(HostHandlers, QuitOutsideAHandlerIsAnError) {
  ASSERT_NE(luaL_dostring(L, "corvantis.quit(1)"), 0);
  EXPECT_TRUE(EndsWith(lua_tostring(L, -1), "corvantis.quit: only a timer or event handler can quit"))
      << lua_tostring(L, -1);
  EXPECT_FALSE(host.InHandler());
  // And it leaves no quit behind for the next handler.
  EXPECT_EQ(RunBody("return 1", 1), 0);
}

TEST_F(HostHandlers, CheckRaiseErrorRoutesCodes) {
  int error = RunBody("error('late', 0)", 0);
  int quit = RunBody("corvantis.quit(2)", 0);
  host.SetErrString("argument");
  // An error is raised with its text as it stands now.
  EXPECT_EQ(host.Root()->System->CheckRaiseError(L, error, 0), error);
  EXPECT_EQ(host.RaisedCode(), error);
  EXPECT_EQ(host.RaisedText(), "late");
  EXPECT_EQ(host.Root()->System->CheckRaiseError(L, cvhost::ERR_UNKNOWN_OPTION, 0), cvhost::ERR_UNKNOWN_OPTION);
  EXPECT_EQ(host.RaisedText(), "Unknown option \"argument\"!");
  // A quit can end only a running wait(): outside one the host declines it.
  EXPECT_EQ(host.Root()->System->CheckRaiseError(L, quit, 0), 0);
  // With errors let pass, the host declines errors and keeps no record.
  host.passErrors = true;
  EXPECT_EQ(host.Root()->System->CheckRaiseError(L, error, 0), 0);
  EXPECT_EQ(host.Root()->System->CheckRaiseError(L, cvhost::ERR_NOMEM, 0), 0);
  EXPECT_EQ(host.RaisedCode(), cvhost::ERR_UNKNOWN_OPTION);
}

TEST_F(HostHandlers, OutcomesAreDistinctAndOnlyTheRecentOnesRemembered) {
  int first = RunBody("error('first', 0)", 0);
  int second = RunBody("error('second', 0)", 0);
  EXPECT_NE(first, second);
  for (int i = 0; i < cvhost::OUTCOME_MEMORY - 1; i++) RunBody("error('more', 0)", 0);
  EXPECT_FALSE(host.Outcome(first, nullptr, nullptr, nullptr));
  EXPECT_EQ(host.ErrorText(first), "Error " + std::to_string(first));
  EXPECT_EQ(host.ErrorText(second), "second");
}

TEST_F(HostHandlers, ProtectedCallOfTheVMTableIsAHandlerRun) {
  lua_settop(L, 0);
  ASSERT_EQ(luaL_loadstring(L, "corvantis.quit(9)"), 0);
  int code = host.Root()->VM->CallProtected(L, 0, 1, 0);
  bool quit = false;
  int value = 0;
  ASSERT_TRUE(host.Outcome(code, &quit, &value, nullptr));
  EXPECT_TRUE(quit);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HostHandlers, AppIconListsInOrderAndHandedBackOnce) {
  CvSystemTable *sys = host.Root()->System;
  EXPECT_EQ(sys->GetAppIcons(), nullptr) << "no icons by default";
  ASSERT_EQ(luaL_dostring(L, "corvantis.appicons{{w = 2, h = 1, pixels = {0xFFFF0000, 0x80000000 + 0xFF}},"
                             " {w = 3, h = 2, pixels = 0x11223344}}"), 0)
      << lua_tostring(L, -1);
  CvIconNode *list = sys->GetAppIcons();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->Next, nullptr);
  EXPECT_EQ(list->Next->Next, nullptr);
  EXPECT_EQ(list->Width, 2);
  EXPECT_EQ(list->Height, 1);
  EXPECT_EQ(list->Pixels[0], 0xFFFF0000u);
  EXPECT_EQ(list->Pixels[1], 0x800000FFu);
  EXPECT_EQ(list->Next->Width, 3);
  EXPECT_EQ(list->Next->Height, 2);
  for (int i = 0; i < 6; i++) EXPECT_EQ(list->Next->Pixels[i], 0x11223344u);
  CvIconNode *second = sys->GetAppIcons();
  EXPECT_NE(second, list) << "each call hands out a list of its own";
  EXPECT_EQ(host.IconListsHandedOut(), 2u);
  CvIconNode stranger{};
  sys->FreeAppIcons(&stranger);  // not the host's: ignored
  sys->FreeAppIcons(list);
  sys->FreeAppIcons(list);  // a second time: ignored
  sys->FreeAppIcons(second);
  EXPECT_EQ(host.IconListsHandedOut(), 0u);
  ASSERT_EQ(luaL_dostring(L, "corvantis.appicons(nil)"), 0);
  EXPECT_EQ(sys->GetAppIcons(), nullptr);
}

TEST_F(HostHandlers, NoTimersOrLoopWithoutAGuiPlugin) {
  ASSERT_NE(luaL_dostring(L, "corvantis.wait()"), 0);
  EXPECT_TRUE(EndsWith(lua_tostring(L, -1), "corvantis.wait: require a GUI plug-in first"))
      << lua_tostring(L, -1);
  EXPECT_EQ(host.Root()->System->SignalTimer((void *)(intptr_t)1, nullptr), 0) << "no such timer";
  EXPECT_EQ(host.LiveTimers(), 0);
}

}  // namespace
