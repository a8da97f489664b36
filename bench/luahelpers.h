// What the benchmarks that drive a script share: stopping with a message,
// running a piece of Lua (stopping on its error), reading a global number.
#pragma once
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

inline void Fail(const char *what) {
  fprintf(stderr, "%s\n", what);
  exit(1);
}

inline void Run(lua_State *L, const std::string &code) {
  if (luaL_dostring(L, code.c_str())) {
    fprintf(stderr, "%s: %s\n", code.c_str(), lua_tostring(L, -1));
    exit(1);
  }
}

inline double Number(lua_State *L, const char *global) {
  lua_getglobal(L, global);
  double v = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return v;
}
