// A GUI test suite that drives the plug-in through scripts in process: one
// stand-in host for the suite (NewScriptHost), the plug-in required once,
// and the application freed after every test.
#pragma once
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include <wx/object.h>

#include "testsupport.h"
#include "velkara/object.h"

class ScriptTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    host = NewScriptHost();
    Run("corvantis.require('velkara')");
  }
  static void TearDownTestSuite() {
    delete host;
    host = nullptr;
  }
  void TearDown() override { Run("zoad.FreeApp()"); }

  // Runs code; a script error fails the test.
  static void Run(const std::string &code) {
    lua_State *L = host->Lua();
    ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
  }
  // zoad.CreateApp(xml); an error fails the test.
  static void Create(const std::string &xml) {
    lua_State *L = host->Lua();
    lua_getglobal(L, "zoad");
    lua_getfield(L, -1, "CreateApp");
    lua_pushstring(L, xml.c_str());
    ASSERT_EQ(lua_pcall(L, 1, 0, 0), 0) << lua_tostring(L, -1);
    lua_pop(L, 1);
  }
  // The value of a script expression as text, or "error: " and the error.
  static std::string Eval(const std::string &expr) {
    lua_State *L = host->Lua();
    std::string code = "return tostring(" + expr + ")";
    if (luaL_dostring(L, code.c_str()) != 0) {
      std::string e = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "error: " + e;
    }
    std::string v = lua_tostring(L, -1);
    lua_pop(L, 1);
    return v;
  }
  static ZoadObject *Object(const char *id) {
    ZoadObject *o = FindObjectById(id);
    EXPECT_NE(o, nullptr) << id;
    return o;
  }
  template <typename T>
  static T *Widget(const char *id) {
    ZoadObject *o = Object(id);
    return o ? dynamic_cast<T *>((wxObject *)o->BackendObject) : nullptr;
  }

  static inline cvhost::Host *host = nullptr;
};
