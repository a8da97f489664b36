// The event-loop part of the script API: wait, quit, pump, sleep, timers,
// posted calls, error passing and application icons. What each function
// does for a script is described in docs/host.md.
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <lua.hpp>
#include "cvhost.h"

namespace cvhost {
namespace {

// The host comes from the light userdata that AddLoopScriptApi binds as each function's first
// upvalue.
Host *HostOf(lua_State *L) { return (Host *)lua_touserdata(L, lua_upvalueindex(1)); }

// Lua raises errors with longjmp, which must not cross C++ objects: messages
// are built inside a scope and raised after it.

PluginModule *NeedLoop(lua_State *L, const char *function) {
  // luaL_error does not return, so m is returned only when it is non-null.
  PluginModule *m = HostOf(L)->LoopModule();
  if (!m) luaL_error(L, "corvantis.%s: require a GUI plug-in first", function);
  return m;
}

int ApiWait(lua_State *L) {
  Host *host = HostOf(L);
  NeedLoop(L, "wait");
  int rc = host->Wait();
  bool raise = false, quit = false, own = false;
  int value = 0;
  {
    std::string text;
    // A quit outcome makes wait return the quit's value. An error from a handler is raised again
    // with its text unchanged.
    if (host->Outcome(rc, &quit, &value, &text)) {
      // A handler's script error keeps the position it was raised at.
      if (!quit) {
        lua_pushstring(L, text.c_str());
        raise = true;
      }
    } else if (rc != 0 && rc != ERR_WINDOW_CLOSED && rc == host->RaisedCode()) {
      // Another error the host let end the loop: its text as it was then.
      lua_pushstring(L, host->RaisedText().c_str());
      raise = own = true;
    }
  }
  // Raising only here, after the block has destroyed text, keeps that string out of the longjmp.
  // Host errors are raised at the caller; handler text goes through lua_error as is.
  if (own) return RaiseAtCaller(L);
  if (raise) return lua_error(L);
  // Otherwise the plug-in's code itself is returned, for example 0 or ERR_WINDOW_CLOSED.
  lua_pushnumber(L, quit ? value : rc);
  return 1;
}

int ApiQuit(lua_State *L) {
  int value = OptIntArg(L, 1, 0, INT_MIN, INT_MAX, "exit code");
  Host *host = HostOf(L);
  // Outside a handler there is no running handler to unwind, so the request is refused.
  if (!host->InHandler()) return luaL_error(L, "corvantis.quit: only a timer or event handler can quit");
  host->RequestQuit(value);
  // Unwinds the handler; the host sees the request when the handler ends.
  lua_pushstring(L, "corvantis.quit");
  // The value raised is a plain string. Because the request is already recorded, RunHandler treats
  // the end of the handler as a quit even if the script caught this error.
  return lua_error(L);
}

int ApiPump(lua_State *L) {
  int flags = OptIntArg(L, 1, 0, 0, INT_MAX, "flags");
  Host *host = HostOf(L);
  PluginModule *m = NeedLoop(L, "pump");
  if (!m->HandleEvents) return luaL_error(L, "corvantis.pump: the plug-in cannot handle events");
  int rc = host->Pump(flags);
  // A zero code returns nothing. Otherwise a quit outcome returns its value, and any other code
  // raises.
  if (rc == 0) return 0;
  int value = 0;
  bool own = false;
  if (!PushCodeOutcome(L, host, rc, &value, &own)) return own ? RaiseAtCaller(L) : lua_error(L);
  lua_pushnumber(L, value);
  return 1;
}

int ApiSleep(lua_State *L) {
  // Any int, including a negative one, is passed to the plug-in unchecked.
  int ms = IntArg(L, 1, INT_MIN, INT_MAX, "milliseconds");
  PluginModule *m = NeedLoop(L, "sleep");
  if (!m->Sleep) return luaL_error(L, "corvantis.sleep: the plug-in cannot sleep");
  m->Sleep(ms);
  return 0;
}

int ApiTimer(lua_State *L) {
  int ms = IntArg(L, 1, 0, INT_MAX, "milliseconds");
  luaL_checktype(L, 2, LUA_TFUNCTION);
  bool repeat = lua_toboolean(L, 3);
  NeedLoop(L, "timer");
  // Extra arguments are dropped so the function is on top of the stack, where StartTimer takes it
  // into the registry.
  lua_settop(L, 2);
  int handle = HostOf(L)->StartTimer(L, ms, repeat);
  // StartTimer never hands out handle 0; it signals a failed start.
  if (!handle) return luaL_error(L, "corvantis.timer: the plug-in made no timer");
  lua_pushinteger(L, handle);
  return 1;
}

int ApiStopTimer(lua_State *L) {
  double h = 0;
  // A number outside 1..INT_MAX, or one that is not a live timer, gives false; only a non-number
  // argument raises.
  bool stopped = IntegerAt(L, 1, 1, INT_MAX, &h) && HostOf(L)->StopTimer((int)h);
  if (!stopped && lua_type(L, 1) != LUA_TNUMBER) luaL_argerror(L, 1, "timer handle expected");
  lua_pushboolean(L, stopped);
  return 1;
}

int ApiPost(lua_State *L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  // Leaves the function as the only value on the stack for PostScriptCall.
  lua_settop(L, 1);
  HostOf(L)->PostScriptCall(L);
  return 0;
}

int ApiPassErrors(lua_State *L) {
  Host *host = HostOf(L);
  // Returns the old setting. A given argument sets the new one by truthiness, so passerrors(nil)
  // turns passing off, while passerrors() only reads it.
  lua_pushboolean(L, host->passErrors);
  if (!lua_isnone(L, 1)) host->passErrors = lua_toboolean(L, 1);
  return 1;
}

// Pushes t[key] without metamethods, which could raise.
void RawField(lua_State *L, int index, const char *key) {
  // lua_rawget pops the key and leaves the value on the stack.
  lua_pushstring(L, key);
  lua_rawget(L, index);
}

enum { MAX_ICONS = 64, MAX_ICON_SIDE = 1024 };

// Reads the icon list at index 1 into icons; false with a message on a bad
// value.
bool ReadIcons(lua_State *L, std::vector<Host::AppIcon> *icons, std::string *error) {
  // Only entries 1 to the length Lua reports are read; at most MAX_ICONS are allowed.
  int count = (int)lua_objlen(L, 1);
  if (count > MAX_ICONS) {
    *error = "corvantis.appicons: at most " + std::to_string((int)MAX_ICONS) + " icons";
    return false;
  }
  for (int i = 1; i <= count; i++) {
    std::string where = "corvantis.appicons: icon " + std::to_string(i) + ": ";
    int top = lua_gettop(L);
    // Every exit path sets the stack back to top, so no icon leaves values behind.
    lua_rawgeti(L, 1, i);
    if (!lua_istable(L, -1)) {
      *error = where + "a table {w=, h=, pixels=} expected";
      lua_settop(L, top);
      return false;
    }
    int entry = lua_gettop(L);
    double w = 0, h = 0;
    RawField(L, entry, "w");
    RawField(L, entry, "h");
    // After the two RawField calls, w is at -2 and h at -1.
    if (!IntegerAt(L, -2, 1, MAX_ICON_SIDE, &w) || !IntegerAt(L, -1, 1, MAX_ICON_SIDE, &h)) {
      *error = where + "w and h must be whole numbers from 1 to " + std::to_string((int)MAX_ICON_SIDE);
      lua_settop(L, top);
      return false;
    }
    Host::AppIcon icon{(int)w, (int)h, {}};
    // Example: w=2 and h=3 give a size of 6, the pixel count a table must match.
    size_t size = (size_t)icon.width * (size_t)icon.height;
    RawField(L, entry, "pixels");
    int pixels = lua_gettop(L);
    double v = 0;
    // A single number fills every pixel with that colour.
    if (lua_type(L, pixels) == LUA_TNUMBER) {
      if (!IntegerAt(L, pixels, 0, 4294967295.0, &v)) {
        *error = where + "a pixel must be an ARGB number from 0 to 0xFFFFFFFF";
        lua_settop(L, top);
        return false;
      }
      icon.pixels.assign(size, (uint32_t)v);
    } else if (lua_istable(L, pixels)) {
      if (lua_objlen(L, pixels) != size) {
        *error = where + "pixels must hold w*h = " + std::to_string(size) + " numbers";
        lua_settop(L, top);
        return false;
      }
      icon.pixels.resize(size);
      for (size_t p = 0; p < size; p++) {
        // The size is at most 1024*1024, so the index always fits in an int.
        lua_rawgeti(L, pixels, (int)p + 1);
        bool ok = IntegerAt(L, -1, 0, 4294967295.0, &v);
        lua_pop(L, 1);
        if (!ok) {
          *error = where + "pixel " + std::to_string(p + 1) + " must be an ARGB number from 0 to 0xFFFFFFFF";
          lua_settop(L, top);
          return false;
        }
        icon.pixels[p] = (uint32_t)v;
      }
    } else {
      *error = where + "pixels must be an array of ARGB numbers or one ARGB number";
      lua_settop(L, top);
      return false;
    }
    lua_settop(L, top);
    // An icon is appended only once it is fully checked. On any error SetAppIcons is never called,
    // so the previous icons stay.
    icons->push_back(std::move(icon));
  }
  return true;
}

int ApiAppIcons(lua_State *L) {
  Host *host = HostOf(L);
  // A nil or missing argument clears the icons.
  if (lua_isnoneornil(L, 1)) {
    host->SetAppIcons({});
    return 0;
  }
  luaL_checktype(L, 1, LUA_TTABLE);
  bool ok;
  {
    std::vector<Host::AppIcon> icons;
    std::string error;
    ok = ReadIcons(L, &icons, &error);
    if (ok) host->SetAppIcons(std::move(icons));
    else lua_pushstring(L, error.c_str());
  }
  // The message was pushed inside the block and is raised only after the vector and string are
  // destroyed.
  if (!ok) return RaiseAtCaller(L);
  return 0;
}

}  // namespace

// Returns true only for a quit outcome, with *value set and nothing pushed. Otherwise it pushes a
// message and returns false. *own is true when rc is not a recorded outcome; the text then comes
// from ErrorText and *value is left untouched.
bool PushCodeOutcome(lua_State *L, const Host *host, int rc, int *value, bool *own) {
  bool quit = false;
  std::string text;
  *own = false;
  if (!host->Outcome(rc, &quit, value, &text)) {
    text = host->ErrorText(rc);
    *own = true;
  }
  if (!quit) lua_pushstring(L, text.c_str());
  return quit;
}

void AddLoopScriptApi(lua_State *L, Host *host) {
  const luaL_Reg api[] = {
      {"wait", ApiWait},
      {"quit", ApiQuit},
      {"pump", ApiPump},
      {"sleep", ApiSleep},
      {"timer", ApiTimer},
      {"stoptimer", ApiStopTimer},
      {"post", ApiPost},
      {"passerrors", ApiPassErrors},
      {"appicons", ApiAppIcons},
      {nullptr, nullptr},
  };
  // Expects the target table on top of the stack. Each closure carries the host as its upvalue and
  // is stored at -2 because it sits above the table.
  for (const luaL_Reg *r = api; r->name; r++) {
    lua_pushlightuserdata(L, host);
    lua_pushcclosure(L, r->func, 1);
    lua_setfield(L, -2, r->name);
  }
}

}  // namespace cvhost
