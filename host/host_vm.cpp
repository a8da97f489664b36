// The script VM table over Lua 5.1. The plug-in passes the lua_State as its
// VM state. Nothing here unwinds through the plug-in: argument checks return
// an error code (whose text names the argument), and operations on values
// of the wrong kind do nothing instead of raising a Lua error.
#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <lua.hpp>
#include "cvhost.h"

namespace cvhost {
namespace {

// Each function below turns its handle back into the Lua state with this cast before touching the
// stack.
lua_State *S(CvVM vm) { return (lua_State *)vm; }

// The interface's globals index is Lua 5.1's LUA_GLOBALSINDEX; the registry
// index is the same in both.
int Idx(int index) { return index == CV_GLOBALSINDEX ? LUA_GLOBALSINDEX : index; }

// An index that names a stack slot (of a stack top high) or a pseudo index
// we serve.
bool ValidAt(int top, int index) {
  // Only these two pseudo indices are served; any other pseudo index, such as an upvalue index,
  // fails every test and is refused, and so is index 0.
  if (index == CV_REGISTRYINDEX || index == CV_GLOBALSINDEX) return true;
  if (index > 0) return index <= top;
  // Negative indices count down from the top: with a top of 3, -3 names the bottom slot and -4 is
  // refused, just as 4 is.
  if (index < 0 && index > CV_REGISTRYINDEX) return -index <= top;
  return false;
}

bool Valid(lua_State *L, int index) { return ValidAt(lua_gettop(L), index); }

// Idx turns the interface's globals index into Lua's, so the globals table counts as a table here.
bool IsTable(lua_State *L, int index) { return Valid(L, index) && lua_istable(L, Idx(index)); }

// Reports the error the plug-in's way: the message is kept on the current host and a code
// returned, never raised. A missing second argument to a command gives "bad argument #2 to 'cmd'
// (string expected, got no value)".
int ArgError(lua_State *L, int n, const char *expected) {
  const char *got = Valid(L, n) ? lua_typename(L, lua_type(L, n)) : "no value";
  const char *cmd = Host::Current() ? Host::Current()->CurrentCommand() : "";
  char text[256];
  snprintf(text, sizeof text, "bad argument #%d to '%s' (%s expected, got %s)", n,
           *cmd ? cmd : "?", expected, got);
  if (Host::Current()) Host::Current()->SetErrString(text);
  return ERR_BAD_ARGUMENT;
}

// A slot above the top counts as absent just like nil, so the Opt functions fall back to their
// default.
bool IsNone(lua_State *L, int n) { return !Valid(L, n) || lua_isnil(L, n); }

int CheckStringArg(CvVM vm, int n, const char **out, size_t *length) {
  lua_State *L = S(vm);
  if (out) *out = nullptr;
  if (length) *length = 0;
  // Arguments are numbered from 1; a relative or pseudo index is not an argument.
  if (n <= 0) return ArgError(L, n, "string");
  // A slot above the top has no type (LUA_TNONE).
  int t = lua_type(L, n);
  // Numbers pass as strings; lua_tolstring then turns that stack slot into a string in place, so a
  // later Type call on it reports a string.
  if (t != LUA_TSTRING && t != LUA_TNUMBER) return ArgError(L, n, "string");
  size_t len = 0;
  const char *s = lua_tolstring(L, n, &len);
  if (out) *out = s;
  if (length) *length = len;
  return 0;
}

int OptStringArg(CvVM vm, int n, const char *def, const char **out, size_t *length) {
  lua_State *L = S(vm);
  if (IsNone(L, n)) {
    if (out) *out = def;
    // A null default gives a null string of length 0.
    if (length) *length = def ? strlen(def) : 0;
    return 0;
  }
  return CheckStringArg(vm, n, out, length);
}

int CheckNumberArg(CvVM vm, int n, double *out) {
  lua_State *L = S(vm);
  if (out) *out = 0;
  if (n <= 0 || !Valid(L, n)) return ArgError(L, n, "number");
  // Booleans count as 1 or 0, which lua_isnumber alone would refuse; numeric strings such as "12"
  // pass the next test and convert.
  if (lua_isboolean(L, n)) {
    if (out) *out = lua_toboolean(L, n) ? 1 : 0;
    return 0;
  }
  if (!lua_isnumber(L, n)) return ArgError(L, n, "number");
  if (out) *out = lua_tonumber(L, n);
  return 0;
}

int OptNumberArg(CvVM vm, int n, double def, double *out) {
  if (IsNone(S(vm), n)) {
    if (out) *out = def;
    return 0;
  }
  return CheckNumberArg(vm, n, out);
}

int GetTop(CvVM vm) { return lua_gettop(S(vm)); }

void SetTop(CvVM vm, int index) {
  lua_State *L = S(vm);
  int top = lua_gettop(L);
  if (index >= 0) {
    // The stack is grown before the top is raised so the new slots, filled with nil, exist; when
    // growing fails the top stays as it was.
    if (index > top && !lua_checkstack(L, index - top)) return;
    lua_settop(L, index);
  } else if (-index <= top + 1) {
    lua_settop(L, index);
  }
}

int Type(CvVM vm, int index) {
  lua_State *L = S(vm);
  // An out-of-range index gives -1, which is Lua's LUA_TNONE.
  return Valid(L, index) ? lua_type(L, Idx(index)) : -1;
}

double ToNumber(CvVM vm, int index) {
  lua_State *L = S(vm);
  if (!Valid(L, index)) return 0;
  index = Idx(index);
  // Booleans give 1 or 0; tables and non-numeric strings give 0 through lua_tonumber.
  if (lua_isboolean(L, index)) return lua_toboolean(L, index) ? 1 : 0;
  return lua_tonumber(L, index);
}

const char *ToString(CvVM vm, int index, size_t *length) {
  lua_State *L = S(vm);
  if (length) *length = 0;
  if (!Valid(L, index)) return nullptr;
  index = Idx(index);
  int t = lua_type(L, index);
  // Any other type gives null with the length left at 0; a number slot is turned into a string in
  // place.
  if (t != LUA_TSTRING && t != LUA_TNUMBER) return nullptr;
  return lua_tolstring(L, index, length);
}

void *ToPointer(CvVM vm, int index) {
  lua_State *L = S(vm);
  if (!Valid(L, index)) return nullptr;
  index = Idx(index);
  // Full and light userdata give their address; tables, functions and threads give lua_topointer's
  // identity pointer, other values null.
  if (lua_isuserdata(L, index)) return lua_touserdata(L, index);
  return (void *)lua_topointer(L, index);
}

int ToBoolean(CvVM vm, int index) {
  lua_State *L = S(vm);
  return Valid(L, index) ? lua_toboolean(L, Idx(index)) : 0;
}

void PushNil(CvVM vm) { lua_pushnil(S(vm)); }
void PushNumber(CvVM vm, double n) { lua_pushnumber(S(vm), n); }
void PushString(CvVM vm, const char *s) { lua_pushstring(S(vm), s); }
void PushBytes(CvVM vm, const void *data, size_t length) {
  // Null data pushes the empty string whatever the length says.
  lua_pushlstring(S(vm), (const char *)data, data ? length : 0);
}
void PushPointer(CvVM vm, void *p) { lua_pushlightuserdata(S(vm), p); }
void PushBoolean(CvVM vm, int b) { lua_pushboolean(S(vm), b); }
void PushValue(CvVM vm, int index) {
  lua_State *L = S(vm);
  if (Valid(L, index)) lua_pushvalue(L, Idx(index));
  else lua_pushnil(L);
}
void NewTable(CvVM vm) { lua_newtable(S(vm)); }

void SetField(CvVM vm, int index, const char *key) {
  lua_State *L = S(vm);
  // Every field of every message comes here: the top is read once.
  int top = lua_gettop(L);
  if (top < 1) return;
  // The value is popped even when nothing is stored, so the caller's stack stays balanced. A
  // relative index still counts the value: -2 names the slot just below it.
  if (!key || !ValidAt(top, index) || !lua_istable(L, Idx(index))) {
    lua_pop(L, 1);
    return;
  }
  lua_setfield(L, Idx(index), key);
}

void GetField(CvVM vm, int index, const char *key) {
  lua_State *L = S(vm);
  if (!key || !IsTable(L, index)) {
    lua_pushnil(L);
    return;
  }
  lua_getfield(L, Idx(index), key);
}

void RawSetI(CvVM vm, int index, int n) {
  lua_State *L = S(vm);
  // Same rule as SetField: an empty stack is left alone, and a value for a non-table is popped and
  // dropped.
  if (lua_gettop(L) < 1) return;
  if (!IsTable(L, index)) {
    lua_pop(L, 1);
    return;
  }
  lua_rawseti(L, Idx(index), n);
}

void RawGetI(CvVM vm, int index, int n) {
  lua_State *L = S(vm);
  if (!IsTable(L, index)) {
    lua_pushnil(L);
    return;
  }
  lua_rawgeti(L, Idx(index), n);
}

void SetTable(CvVM vm, int index) {
  lua_State *L = S(vm);
  // Every message field stored under a kept name comes here: the top is
  // read once.
  int top = lua_gettop(L);
  if (top < 2) return;
  // lua_settable raises on a nil key, so a nil key drops the key and value instead.
  if (!ValidAt(top, index) || !lua_istable(L, Idx(index)) || lua_isnil(L, -2)) {
    lua_pop(L, 2);
    return;
  }
  lua_settable(L, Idx(index));
}

int Next(CvVM vm, int index) {
  lua_State *L = S(vm);
  // The key to continue from (nil to start) is on top; on a non-table it is popped and 0 returned,
  // as lua_next does at the end.
  if (lua_gettop(L) < 1) return 0;
  if (!IsTable(L, index)) {
    lua_pop(L, 1);
    return 0;
  }
  return lua_next(L, Idx(index));
}

int RefCreate(CvVM vm) {
  lua_State *L = S(vm);
  // luaL_ref pops the value it stores; an empty stack gives CV_NOREF without touching it.
  if (lua_gettop(L) < 1) return CV_NOREF;
  return luaL_ref(L, LUA_REGISTRYINDEX);  // nil gives LUA_REFNIL, which is CV_NOREF
}
void RefPush(CvVM vm, int ref) {
  lua_State *L = S(vm);
  // CV_NOREF pushes nil, so a reference made from nil reads back as nil.
  if (ref == CV_NOREF) lua_pushnil(L);
  else lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}
void RefFree(CvVM vm, int ref) {
  if (ref != CV_NOREF) luaL_unref(S(vm), LUA_REGISTRYINDEX, ref);
}

// A count of zero or less succeeds without asking Lua.
int CheckStack(CvVM vm, int n) { return n <= 0 || lua_checkstack(S(vm), n); }

int CallProtected(CvVM vm, int nargs, int nresults, intptr_t) {
  lua_State *L = S(vm);
  // The function and its arguments must all be on the stack: two arguments need a top of at least
  // 3.
  if (nargs < 0 || nargs + 1 > lua_gettop(L)) return ERR_WRONG_USAGE;
  if (!Host::Current()) {
    if (lua_pcall(L, nargs, nresults < 0 ? LUA_MULTRET : nresults, 0) == 0) return 0;
    // Without a host the error message is popped and only ERR_SCRIPT comes back; on success the
    // results stay on the stack.
    lua_pop(L, 1);
    return ERR_SCRIPT;
  }
  // The function runs as every script handler does: a failure or a quit
  // comes back as an outcome code, the stack cut back.
  return Host::Current()->RunHandler(L, nargs, nresults < 0 ? LUA_MULTRET : nresults);
}

int FindConstantFn(CvVM, const char *name, double *number, const char **string) {
  // With no current host every constant is missing.
  return Host::Current() ? Host::Current()->FindConstant(name, number, string) : CV_CONST_MISSING;
}

}  // namespace

// The plug-in reaches the script stack only through these slots, so each of its stack operations
// goes through the checks above.
void FillVMTable(CvVMTable *t) {
  t->CheckStringArg = CheckStringArg;
  t->OptStringArg = OptStringArg;
  t->CheckNumberArg = CheckNumberArg;
  t->OptNumberArg = OptNumberArg;
  t->GetTop = GetTop;
  t->SetTop = SetTop;
  t->Type = Type;
  t->ToNumber = ToNumber;
  t->ToString = ToString;
  t->ToPointer = ToPointer;
  t->ToBoolean = ToBoolean;
  t->PushNil = PushNil;
  t->PushNumber = PushNumber;
  t->PushString = PushString;
  t->PushBytes = PushBytes;
  t->PushPointer = PushPointer;
  t->PushBoolean = PushBoolean;
  t->PushValue = PushValue;
  t->NewTable = NewTable;
  t->SetField = SetField;
  t->GetField = GetField;
  t->RawSetI = RawSetI;
  t->RawGetI = RawGetI;
  t->SetTable = SetTable;
  t->Next = Next;
  t->RefCreate = RefCreate;
  t->RefPush = RefPush;
  t->RefFree = RefFree;
  t->CheckStack = CheckStack;
  t->CallProtected = CallProtected;
  t->FindConstant = FindConstantFn;
}

// ---------------------------------------------------------------- constants

namespace {
// One leading '#' is dropped and letters upper-cased, so "#width", "Width" and "WIDTH" name one
// constant; a null name gives the empty key.
std::string ConstantKey(const char *name) {
  if (name && *name == '#') name++;
  std::string key = name ? name : "";
  for (char &c : key) c = (char)toupper((unsigned char)c);
  return key;
}
}  // namespace

void Host::SetConstant(const std::string &name, double number) {
  // Storing replaces any earlier constant under the same key, whether it held a number or a
  // string.
  constants_[ConstantKey(name.c_str())] = Constant{false, number, std::string()};
}

void Host::SetConstant(const std::string &name, const std::string &text) {
  constants_[ConstantKey(name.c_str())] = Constant{true, 0, text};
}

int Host::FindConstant(const char *name, double *number, const char **string) const {
  auto it = constants_.find(ConstantKey(name));
  if (it == constants_.end()) return CV_CONST_MISSING;
  // Only the out pointer of the found kind is written; the other keeps what the caller put there.
  if (it->second.isString) {
    if (string) *string = it->second.text.c_str();
    return CV_CONST_STRING;
  }
  if (number) *number = it->second.number;
  return CV_CONST_NUMBER;
}

// The string of catalog entry n, or def when the catalog has no such entry.
const char *Host::CatalogString(int n, const char *def) const {
  auto it = catalog_.find(n);
  return it == catalog_.end() ? def : it->second.c_str();
}

}  // namespace cvhost
