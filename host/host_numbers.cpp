// Script numbers as ints. Every place where the host turns a number a script
// gave into an int goes through here: NaN, the infinities and numbers outside
// the range the call takes are refused with a bad-argument error before any
// conversion, since a float outside the int range has no int value at all.
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <lua.hpp>
#include "cvhost.h"

namespace cvhost {

namespace {

// Lua raises errors with longjmp, which must not cross C++ objects: the
// message is built in a plain buffer.
int RaiseRange(lua_State *L, int n, const char *what, double lo, double hi, bool whole) {
  char msg[160];
  snprintf(msg, sizeof msg, "%s expected (a %snumber from %.0f to %.0f)", what, whole ? "whole " : "", lo,
           hi);
  return luaL_argerror(L, n, msg);
}

}  // namespace

bool NumberToInt(double v, double lo, double hi, bool whole, int *out) {
  if (lo < (double)INT_MIN) lo = INT_MIN;
  if (hi > (double)INT_MAX) hi = INT_MAX;
  // NaN fails both comparisons.
  if (!(v >= lo && v <= hi)) return false;
  double cut = trunc(v);
  if (whole && cut != v) return false;
  *out = (int)cut;
  return true;
}

bool IntegerAt(lua_State *L, int index, double lo, double hi, double *out) {
  if (lua_type(L, index) != LUA_TNUMBER) return false;
  double v = lua_tonumber(L, index);
  if (!(v >= lo && v <= hi) || v != floor(v)) return false;
  *out = v;
  return true;
}

int IntArg(lua_State *L, int n, double lo, double hi, const char *what) {
  int v = 0;
  if (lua_type(L, n) != LUA_TNUMBER || !NumberToInt(lua_tonumber(L, n), lo, hi, true, &v))
    RaiseRange(L, n, what, lo, hi, true);
  return v;
}

int OptIntArg(lua_State *L, int n, int def, double lo, double hi, const char *what) {
  return lua_isnoneornil(L, n) ? def : IntArg(L, n, lo, hi, what);
}

int CutIntArg(lua_State *L, int n, double lo, double hi, const char *what) {
  int v = 0;
  if (!lua_isnumber(L, n) || !NumberToInt(lua_tonumber(L, n), lo, hi, false, &v))
    RaiseRange(L, n, what, lo, hi, false);
  return v;
}

int OptCutIntArg(lua_State *L, int n, int def, double lo, double hi, const char *what) {
  return lua_isnoneornil(L, n) ? def : CutIntArg(L, n, lo, hi, what);
}

int CutIntField(lua_State *L, int table, const char *key, int def, double lo, double hi) {
  lua_getfield(L, table, key);
  int v = def;
  if (lua_isboolean(L, -1)) v = lua_toboolean(L, -1);
  else if (!lua_isnil(L, -1) && (!lua_isnumber(L, -1) || !NumberToInt(lua_tonumber(L, -1), lo, hi, false, &v)))
    RaiseRange(L, table, key, lo, hi, false);
  lua_pop(L, 1);
  return v;
}

uint32_t ColourArg(lua_State *L, int n) {
  double v = lua_isnumber(L, n) ? lua_tonumber(L, n) : NAN;
  if (!(v >= 0 && v <= 4294967295.0)) {
    luaL_argerror(L, n, "colour expected (a number from 0 to 0xFFFFFFFF)");
    return 0;
  }
  return (uint32_t)v;
}

}  // namespace cvhost
