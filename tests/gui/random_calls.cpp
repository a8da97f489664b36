// Random sequences of script commands over live applications, run in process
// so that a wx assertion fails the test (tests/lua/random/calls.lua holds the
// sequences and what they must leave behind).
#include <gtest/gtest.h>
#include <lua.hpp>

#include <stdlib.h>
#include <set>
#include <string>


#include "testsupport.h"
#include "velkara/classes.h"

namespace {

// Methods that wait for the user (a modal dialog, a popup menu) or start a
// browser are left out.
const std::set<std::string> Waiting = {"ShowModal", "AboutVelkara", "AboutMUI", "OpenConfigWindow",
                                       "ShowHelp", "ShowHelpNode", "Popup"};

void SetNames(lua_State *L, const char *global, const std::set<std::string> &names) {
  lua_newtable(L);
  int i = 1;
  for (const std::string &name : names) {
    lua_pushstring(L, name.c_str());
    lua_rawseti(L, -2, i++);
  }
  lua_setglobal(L, global);
}

class RandomCalls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { host = NewScriptHost(); }
  static void TearDownTestSuite() {
    delete host;
    host = nullptr;
  }
  static void Run(const std::string &code) {
    lua_State *L = host->Lua();
    ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
  }
  static cvhost::Host *host;
};
cvhost::Host *RandomCalls::host = nullptr;

TEST_F(RandomCalls, ObjectsMadeInAFreedDialogLoseTheirWidget) {
  // The dialog takes the button's window with it when it is destroyed; the
  // button's record stays (it is the script's to free) but points at no
  // widget any more, so Set and Get fail instead of reaching freed memory.
  Run("corvantis.require('velkara')"
      "zoad.CreateApp([[<application><window id='w'><vgroup><button>x</button></vgroup></window></application>]])"
      "local base = corvantis.allocations().total "
      "zoad.CreateDialog('<dialog id=\"d\"><vgroup><button>OK</button></vgroup></dialog>', 'w')"
      "zoad.CreateObject('<button id=\"lone\">lone</button>', 'd')"
      "zoad.FreeDialog('d')"
      "corvantis.idle()"
      "assert(zoad.HaveObject('lone') == 1)"
      "assert(not pcall(zoad.Set, 'lone', 'Disabled', true))"
      "assert(not pcall(zoad.Get, 'lone', 'Disabled'))"
      "zoad.FreeObject('lone')"
      "assert(corvantis.allocations().total == base)"
      "zoad.FreeApp()");
}

TEST_F(RandomCalls, NoSequenceCrashesAssertsOrLeavesAnythingBehind) {
  lua_State *L = host->Lua();

  std::set<std::string> attributes, methods;
  auto addAttributes = [&](const AttributeRow *rows) {
    for (const AttributeRow *r = rows; r && r->Tag; r++)
      if (r->Name) attributes.insert(r->Name);
  };
  auto addMethods = [&](const MethodRow *rows) {
    for (const MethodRow *r = rows; r && r->Id; r++)
      if (r->Name && !Waiting.count(r->Name)) methods.insert(r->Name);
  };
  addAttributes(CommonAttributes);
  addMethods(CommonMethods);
  for (int c = 0; c < CLASS_COUNT; c++) {
    addAttributes(AttributeTableOfClass[c]);
    addMethods(MethodTableOfClass[c]);
  }
  ASSERT_GT(attributes.size(), 100u);
  ASSERT_GT(methods.size(), 50u);
  SetNames(L, "ATTRS", attributes);
  SetNames(L, "METHODS", methods);

  // The names each class takes, by the class name scripts see: its own
  // rows, the common ones and its super classes' rows.
  const char *globals[2] = {"ATTRS_OF", "METHODS_OF"};
  for (int kind = 0; kind < 2; kind++) {
    lua_newtable(L);
    for (int c = 0; c < CLASS_COUNT; c++) {
      std::set<std::string> names;
      int depth = 0;
      for (int k = c; depth < CLASS_COUNT; k = ClassTable[k].Super, depth++) {
        if (kind == 0) {
          for (const AttributeRow *r = AttributeTableOfClass[k]; r && r->Tag; r++)
            if (r->Name) names.insert(r->Name);
        } else {
          for (const MethodRow *r = MethodTableOfClass[k]; r && r->Id; r++)
            if (r->Name && !Waiting.count(r->Name)) names.insert(r->Name);
        }
        if (!ClassTable[k].Super) break;
      }
      if (kind == 0)
        for (const AttributeRow *r = CommonAttributes; r->Tag; r++) {
          if (r->Name) names.insert(r->Name);
        }
      else
        for (const MethodRow *r = CommonMethods; r->Id; r++) {
          if (r->Name && !Waiting.count(r->Name)) names.insert(r->Name);
        }
      lua_newtable(L);
      int i = 1;
      for (const std::string &name : names) {
        lua_pushstring(L, name.c_str());
        lua_rawseti(L, -2, i++);
      }
      lua_setfield(L, -2, ScriptClassName(c));
    }
    lua_setglobal(L, globals[kind]);
  }

  const char *source = getenv("VELKARA_SOURCE");
  std::string path = std::string(source ? source : ".") + "/tests/lua/random/calls.lua";
  std::string error;
  EXPECT_TRUE(host->RunScript(path, {}, &error)) << error;
}

}  // namespace
