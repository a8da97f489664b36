// Host services that the GUI plug-in serves for the host, reached by
// scripts: named message ports, the tray icon and the system requesters.
// Every function calls the plug-in's exports (CreateIPCPort, SendIPCMessage,
// SetTrayIcon, SystemRequest, ...) exactly as the host's own commands do;
// what each one does for a script is described in docs/host.md.
//
// The plug-in reports a message that reached one of its ports (event 15)
// and a left click on the tray icon (event 16) through PostHostEvent. The
// host copies the message, queues both and hands them to the script's
// functions (onmessage, ontray) at its next dispatch; a long queue over
// several dispatches, at most a slice of time at each.
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <chrono>
#include <deque>
#include <set>
#include <string>
#include <vector>
#include <lua.hpp>
#include "cvhost.h"
#include "host_services.h"

namespace cvhost {
namespace {

typedef void *(*CreateIPCPortFn)(const char *name);
typedef void (*FreeIPCPortFn)(void *port);
typedef int (*SendIPCMessageFn)(const char *name, const void *data, int size);
typedef int (*SetTrayIconFn)(CvContext context, const uint32_t *pixels, int width, int height,
                             CvTag *tags);
typedef int (*SystemRequestFn)(CvContext, const char *, const char *, int, int *, CvTag *);
typedef int (*FileRequestFn)(CvContext, const char *, int, char **, CvTag *);
typedef int (*PathRequestFn)(CvContext, const char *, intptr_t, char **, CvTag *);
typedef int (*StringRequestFn)(CvContext, const char *, const char *, int, char **, CvTag *);
typedef int (*ListRequestFn)(CvContext, const char *, const char *, const char *, intptr_t, int *,
                             CvTag *);
typedef int (*FontRequestFn)(CvContext, const char *, intptr_t, char **, int *, CvTag *);
typedef int (*ColorRequestFn)(CvContext, const char *, intptr_t, int *, CvTag *);
typedef void (*FreeRequestFn)(CvContext, void *);

const char *const PortMeta = "corvantis.port";

typedef std::chrono::steady_clock Clock;
// The time one dispatch may spend handing port messages and tray clicks to
// the script.
const std::chrono::milliseconds kDeliverySlice(5);

// A port the script opened: the plug-in's handle (NULL once closed) and
// the name it was opened with.
struct Port {
  void *server;
  char name[1];
};

struct ServiceEvent {
  int kind;          // CV_EVENT_PORT or CV_EVENT_TRAY
  std::string data;  // the message of a port
};

struct Services {
  Host *host = nullptr;
  void (*chained)(void *, int, void *, intptr_t) = nullptr;
  std::deque<ServiceEvent> events;
  int messageRef = LUA_NOREF, trayRef = LUA_NOREF;
  std::set<Port *> ports;  // open ports
  bool delivering = false;
};
// Hosts are made during static initialisation too (test programs): the
// state is made on first use.
Services &Svc() {
  static Services services;
  return services;
}

Host *HostOf(lua_State *L) { return (Host *)lua_touserdata(L, lua_upvalueindex(1)); }

// The export of the plug-in that serves the host's loop; raises when no GUI
// plug-in has been required or it lacks the export.
void *Export(lua_State *L, const char *function, const char *name) {
  // A handler that has a quit pending uses no service: the call unwinds it
  // again, as its plug-in commands do.
  if (HostOf(L)->QuitPending(nullptr)) {
    lua_pushstring(L, "corvantis.quit");
    lua_error(L);
  }
  PluginModule *m = HostOf(L)->LoopModule();
  if (!m) luaL_error(L, "corvantis.%s: require a GUI plug-in first", function);
  void *fn = m->Symbol(name);
  if (!fn) luaL_error(L, "corvantis.%s: the plug-in does not serve %s", function, name);
  return fn;
}

// A string argument without NUL bytes (the plug-in takes C strings).
const char *CString(lua_State *L, int n, const char *what) {
  size_t length = 0;
  const char *s = luaL_checklstring(L, n, &length);
  if (strlen(s) != length) {
    char msg[96];
    snprintf(msg, sizeof msg, "%s must not hold a NUL byte", what);
    luaL_argerror(L, n, msg);
  }
  return s;
}

const char *OptCString(lua_State *L, int n, const char *what) {
  return lua_isnoneornil(L, n) ? nullptr : CString(L, n, what);
}

void PostHostEventFn(void *receiver, int kind, void *payload, intptr_t zero) {
  if (kind == CV_EVENT_PORT) {
    // Port messages are the services' alone: the display layer keeps a
    // record of every event it is told of, which a stream of messages would
    // grow without end (and copy whole as it grows, inside a turn of the
    // loop).
    const CvPortEvent *e = (const CvPortEvent *)payload;
    if (e && e->Size >= 0 && (e->Data || e->Size == 0))
      Svc().events.push_back(ServiceEvent{kind, std::string((const char *)e->Data, (size_t)e->Size)});
    return;
  }
  if (kind == CV_EVENT_TRAY) {
    Svc().events.push_back(ServiceEvent{kind, std::string()});
  }
  if (Svc().chained) Svc().chained(receiver, kind, payload, zero);
}

// ---------------------------------------------------------------- ports

Port *CheckPort(lua_State *L, int n) { return (Port *)luaL_checkudata(L, n, PortMeta); }

// Closes a port; one this host no longer knows (its plug-in went) is only
// marked closed.
void ClosePort(Port *p) {
  if (!p->server) return;
  bool known = Svc().ports.erase(p) > 0;
  void *server = p->server;
  p->server = nullptr;
  PluginModule *m = known && Svc().host ? Svc().host->LoopModule() : nullptr;
  FreeIPCPortFn freePort = m ? (FreeIPCPortFn)m->Symbol("FreeIPCPort") : nullptr;
  if (freePort) freePort(server);
}

// openport(name): a port object; raises when the plug-in refuses the name
// or a port of that name exists already.
int ApiOpenPort(lua_State *L) {
  const char *name = CString(L, 1, "port name");
  auto create = (CreateIPCPortFn)Export(L, "openport", "CreateIPCPort");
  size_t length = strlen(name);
  // The object exists before the port, so that raising cannot lose it.
  Port *p = (Port *)lua_newuserdata(L, sizeof(Port) + length);
  p->server = nullptr;
  memcpy(p->name, name, length + 1);
  luaL_getmetatable(L, PortMeta);
  lua_setmetatable(L, -2);
  p->server = create(name);
  if (!p->server)
    return luaL_error(L, "message port \"%s\" cannot be opened: the name is in use or not allowed",
                      name);
  Svc().ports.insert(p);
  return 1;
}

int PortClose(lua_State *L) {
  Port *p = CheckPort(L, 1);
  if (!p->server) return luaL_error(L, "message port \"%s\" is closed already", p->name);
  ClosePort(p);
  return 0;
}

int PortName(lua_State *L) {
  lua_pushstring(L, CheckPort(L, 1)->name);
  return 1;
}

int PortIsOpen(lua_State *L) {
  lua_pushboolean(L, CheckPort(L, 1)->server != nullptr);
  return 1;
}

int PortGc(lua_State *L) {
  ClosePort(CheckPort(L, 1));
  return 0;
}

int PortToString(lua_State *L) {
  Port *p = CheckPort(L, 1);
  lua_pushfstring(L, "port \"%s\"%s", p->name, p->server ? "" : " (closed)");
  return 1;
}

// send(name, data): true; raises when no port of that name took it.
int ApiSend(lua_State *L) {
  const char *name = CString(L, 1, "port name");
  size_t size = 0;
  const char *data = luaL_checklstring(L, 2, &size);
  if (size == 0) luaL_argerror(L, 2, "a message holds at least one byte");
  if (size > INT_MAX) luaL_argerror(L, 2, "message too long");
  auto send = (SendIPCMessageFn)Export(L, "send", "SendIPCMessage");
  if (!send(name, data, (int)size))
    return luaL_error(L, "no message port \"%s\" took the message (no such port, closed, or the "
                         "message is too long)", name);
  lua_pushboolean(L, 1);
  return 1;
}

// onmessage(fn) / ontray(fn): the function that gets the messages of the
// script's ports / the tray icon's left clicks; nil removes it.
int SetHandler(lua_State *L, int *ref) {
  if (!lua_isnoneornil(L, 1)) luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 1);
  luaL_unref(L, LUA_REGISTRYINDEX, *ref);
  *ref = lua_isnil(L, 1) ? LUA_NOREF : luaL_ref(L, LUA_REGISTRYINDEX);
  return 0;
}
int ApiOnMessage(lua_State *L) { return SetHandler(L, &Svc().messageRef); }
int ApiOnTray(lua_State *L) { return SetHandler(L, &Svc().trayRef); }

// ---------------------------------------------------------------- tray

// tray(brush [, tooltip]) or tray(w, h, pixels [, tooltip]): shows the
// tray icon; tray() hides it.
int ApiTray(lua_State *L) {
  auto set = (SetTrayIconFn)Export(L, "tray", "SetTrayIcon");
  CvContext context = HostOf(L)->Lua();
  if (lua_isnoneornil(L, 1)) {
    set(context, nullptr, 0, 0, nullptr);
    return 0;
  }
  bool pixels = lua_type(L, 2) == LUA_TNUMBER;
  const char *tooltip = OptCString(L, pixels ? 4 : 2, "tooltip");
  int brush = 0;
  if (!pixels) {
    double n = luaL_checknumber(L, 1);
    if (n != floor(n) || n < INT_MIN || n > INT_MAX) luaL_argerror(L, 1, "brush number expected");
    brush = (int)n;
  }
  bool ok = true;
  {
    HostImage image;
    const HostImage *shown = &image;
    char error[160] = "";
    if (pixels) {
      ReadImageArgs(L, 1, &image, error, sizeof error);
    } else {
      shown = HostOf(L)->Brush(brush);
      if (!shown || shown->pixels.empty()) snprintf(error, sizeof error, "no brush %d", brush);
    }
    if (!*error) {
      CvTag tags[] = {{CV_TRAY_TOOLTIP, (intptr_t)tooltip}, {0, 0}};
      if (!set(context, shown->pixels.data(), shown->width, shown->height, tooltip ? tags : nullptr))
        snprintf(error, sizeof error, "the tray icon could not be set (no notification area?)");
    }
    if (*error) {
      lua_pushfstring(L, "corvantis.tray: %s", error);
      ok = false;
    }
  }
  if (!ok) return RaiseAtCaller(L);
  return 0;
}

// ---------------------------------------------------------------- requesters

// Raises the error a requester returned: a handler's script error as it
// was raised, the host's own codes with this call's position. A quit asked
// for by a handler while the requester was open goes on to the handler
// running the requester, if any; else the requester counts as cancelled
// (returns false).
bool RequesterFailed(lua_State *L, int rc) {
  if (rc == 0) return false;
  Host *host = HostOf(L);
  int value = 0;
  bool own = false;
  if (PushCodeOutcome(L, host, rc, &value, &own)) {
    if (!host->InHandler()) return true;
    host->RequestQuit(value);
    lua_pushstring(L, "corvantis.quit");
    lua_error(L);
  }
  if (own) RaiseAtCaller(L);
  lua_error(L);
  return true;
}

// Options of a requester: the table at index n (or none).
void CheckOptions(lua_State *L, int n) {
  if (!lua_isnoneornil(L, n)) luaL_checktype(L, n, LUA_TTABLE);
}

// An option's string (NULL when absent); raises on another type.
const char *OptionString(lua_State *L, int n, const char *key) {
  if (lua_isnoneornil(L, n)) return nullptr;
  lua_getfield(L, n, key);
  const char *s = nullptr;
  if (!lua_isnil(L, -1)) {
    size_t length = 0;
    s = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
    if (!s || strlen(s) != length) luaL_error(L, "option %s must be a string without NUL bytes", key);
  }
  lua_pop(L, 1);  // the table keeps the string alive
  return s;
}

bool OptionFlag(lua_State *L, int n, const char *key) {
  if (lua_isnoneornil(L, n)) return false;
  lua_getfield(L, n, key);
  bool on = lua_toboolean(L, -1);
  lua_pop(L, 1);
  return on;
}

// An option's whole number within [lo, hi]; present tells whether it was given.
double OptionNumber(lua_State *L, int n, const char *key, double lo, double hi, bool *present) {
  *present = false;
  if (lua_isnoneornil(L, n)) return 0;
  lua_getfield(L, n, key);
  double v = 0;
  if (!lua_isnil(L, -1)) {
    v = lua_tonumber(L, -1);
    if (lua_type(L, -1) != LUA_TNUMBER || v != floor(v) || v < lo || v > hi) {
      char msg[128];
      snprintf(msg, sizeof msg, "option %s must be a whole number from %.0f to %.0f", key, lo, hi);
      luaL_error(L, "%s", msg);
    }
    *present = true;
  }
  lua_pop(L, 1);
  return v;
}

struct ButtonSet {
  const char *name;
  int flags;
};
const ButtonSet Buttons[] = {{"OK", CV_SYSREQ_OK},
                             {"OK|Cancel", CV_SYSREQ_OKCANCEL},
                             {"Yes|No", CV_SYSREQ_YESNO},
                             {"Yes|No|Cancel", CV_SYSREQ_YESNOCANCEL}};
const ButtonSet Icons[] = {{"none", CV_SYSREQ_ICONNONE},
                           {"information", CV_SYSREQ_INFORMATION},
                           {"error", CV_SYSREQ_ERROR},
                           {"warning", CV_SYSREQ_WARNING},
                           {"question", CV_SYSREQ_QUESTION}};

// message(title, body [, {buttons=, icon=}]): the number of the chosen
// button.
int ApiMessage(lua_State *L) {
  const char *title = CString(L, 1, "title");
  const char *body = CString(L, 2, "body");
  CheckOptions(L, 3);
  const char *buttons = OptionString(L, 3, "buttons");
  const char *icon = OptionString(L, 3, "icon");
  int flags = 0;
  if (buttons) {
    flags = CV_SYSREQ_CUSTOM;
    for (const ButtonSet &b : Buttons)
      if (!strcmp(buttons, b.name)) flags = b.flags;
    if (flags == CV_SYSREQ_CUSTOM && !*buttons) luaL_error(L, "option buttons must not be empty");
  }
  if (icon) {
    int found = 0;
    for (const ButtonSet &i : Icons)
      if (!strcmp(icon, i.name)) found = i.flags;
    if (!found) luaL_error(L, "option icon must be none, information, error, warning or question");
    flags |= found;
  }
  auto request = (SystemRequestFn)Export(L, "message", "SystemRequest");
  CvTag tags[] = {{CV_SYSREQ_LABELS, (intptr_t)buttons}, {0, 0}};
  int result = 0;
  if (RequesterFailed(L, request(HostOf(L)->Lua(), title, body, flags, &result, tags))) return 0;
  lua_pushinteger(L, result);
  return 1;
}

// FreeRequest of the plug-in, looked up before a requester runs, so that
// nothing can raise while its result is held.
FreeRequestFn FreeRequestOf(lua_State *L, const char *function) {
  return (FreeRequestFn)Export(L, function, "FreeRequest");
}

// Pushes a text result (a string, or nil) and hands it back to the plug-in.
void PushTextResult(lua_State *L, FreeRequestFn freeRequest, char *result) {
  if (!result) {
    lua_pushnil(L);
    return;
  }
  lua_pushstring(L, result);
  freeRequest(HostOf(L)->Lua(), result);
}

// filerequest(title [, options]): a path, an array of paths with
// multiple = true, or nil when cancelled.
int ApiFileRequest(lua_State *L) {
  const char *title = CString(L, 1, "title");
  CheckOptions(L, 2);
  int flags = (OptionFlag(L, 2, "multiple") ? CV_FILEREQ_MULTIPLE : 0) |
              (OptionFlag(L, 2, "save") ? CV_FILEREQ_SAVE : 0);
  if (flags == (CV_FILEREQ_MULTIPLE | CV_FILEREQ_SAVE))
    luaL_error(L, "options multiple and save cannot be given together");
  const char *extensions = OptionString(L, 2, "extensions");
  const char *directory = OptionString(L, 2, "directory");
  const char *file = OptionString(L, 2, "file");
  // Filters: an array of {name=, pattern=, nameonly=}, kept in a block the
  // script VM owns (this function may raise while it is in use).
  CvFileFilter *filters = nullptr;
  if (!lua_isnoneornil(L, 2)) {
    lua_getfield(L, 2, "filters");
    int list = lua_gettop(L);
    if (!lua_isnil(L, list)) {
      if (!lua_istable(L, list)) luaL_error(L, "option filters must be an array of {name=, pattern=}");
      size_t count = lua_objlen(L, list);
      if (count == 0 || count > 256) luaL_error(L, "option filters must hold 1 to 256 filters");
      filters = (CvFileFilter *)lua_newuserdata(L, count * sizeof(CvFileFilter));
      for (size_t i = 0; i < count; i++) {
        lua_rawgeti(L, list, (int)i + 1);
        int entry = lua_gettop(L);
        if (!lua_istable(L, entry)) luaL_error(L, "filter %d must be a table {name=, pattern=}", (int)i + 1);
        const char *name = OptionString(L, entry, "name");
        const char *pattern = OptionString(L, entry, "pattern");
        if (!name) luaL_error(L, "filter %d has no name", (int)i + 1);
        filters[i].Next = i + 1 < count ? &filters[i + 1] : nullptr;
        filters[i].Name = name;
        filters[i].Pattern = pattern ? pattern : "";
        filters[i].Flags = OptionFlag(L, entry, "nameonly") ? CV_FILTER_NAMEONLY : 0;
        lua_pop(L, 1);  // the list keeps its entries alive
      }
      // The block stays on the stack until the call has returned.
    }
  }
  CvTag tags[5];
  int n = 0;
  if (extensions) tags[n++] = {CV_FILEREQ_EXTENSIONS, (intptr_t)extensions};
  if (directory) tags[n++] = {CV_FILEREQ_DIRECTORY, (intptr_t)directory};
  if (file) tags[n++] = {CV_FILEREQ_FILE, (intptr_t)file};
  if (filters) tags[n++] = {CV_FILEREQ_FILTERS, (intptr_t)filters};
  tags[n] = {0, 0};
  auto request = (FileRequestFn)Export(L, "filerequest", "FileRequest");
  FreeRequestFn freeRequest = FreeRequestOf(L, "filerequest");
  char *result = nullptr;
  if (RequesterFailed(L, request(HostOf(L)->Lua(), title, flags, &result, tags))) return 0;
  if (result && (flags & CV_FILEREQ_MULTIPLE)) {
    // Paths each ended by a NUL, the list by an empty one.
    lua_newtable(L);
    int i = 0;
    for (const char *path = result; *path; path += strlen(path) + 1) {
      lua_pushstring(L, path);
      lua_rawseti(L, -2, ++i);
    }
    freeRequest(HostOf(L)->Lua(), result);
    return 1;
  }
  PushTextResult(L, freeRequest, result);
  return 1;
}

// pathrequest(title [, {path=}]): a folder, or nil.
int ApiPathRequest(lua_State *L) {
  const char *title = CString(L, 1, "title");
  CheckOptions(L, 2);
  const char *path = OptionString(L, 2, "path");
  CvTag tags[] = {{CV_PATHREQ_DEFAULT, (intptr_t)path}, {0, 0}};
  auto request = (PathRequestFn)Export(L, "pathrequest", "PathRequest");
  FreeRequestFn freeRequest = FreeRequestOf(L, "pathrequest");
  char *result = nullptr;
  if (RequesterFailed(L, request(HostOf(L)->Lua(), title, 0, &result, path ? tags : nullptr))) return 0;
  PushTextResult(L, freeRequest, result);
  return 1;
}

// stringrequest(title, body [, {text=, maxlength=, numeric=, password=}]):
// the text entered, or nil.
int ApiStringRequest(lua_State *L) {
  const char *title = CString(L, 1, "title");
  const char *body = CString(L, 2, "body");
  CheckOptions(L, 3);
  const char *text = OptionString(L, 3, "text");
  bool haveMax = false;
  double maxLength = OptionNumber(L, 3, "maxlength", 0, INT_MAX, &haveMax);
  int flags = (OptionFlag(L, 3, "numeric") ? CV_STRINGREQ_NUMERIC : 0) |
              (OptionFlag(L, 3, "password") ? CV_STRINGREQ_PASSWORD : 0);
  CvTag tags[3];
  int n = 0;
  if (text) tags[n++] = {CV_STRINGREQ_DEFAULT, (intptr_t)text};
  if (haveMax) tags[n++] = {CV_STRINGREQ_MAXLEN, (intptr_t)maxLength};
  tags[n] = {0, 0};
  auto request = (StringRequestFn)Export(L, "stringrequest", "StringRequest");
  FreeRequestFn freeRequest = FreeRequestOf(L, "stringrequest");
  char *result = nullptr;
  if (RequesterFailed(L, request(HostOf(L)->Lua(), title, body, flags, &result, tags))) return 0;
  PushTextResult(L, freeRequest, result);
  return 1;
}

// listrequest(title, body, entries [, {selected=}]): the chosen entry's
// position in entries (from 1), or nil.
int ApiListRequest(lua_State *L) {
  const char *title = CString(L, 1, "title");
  const char *body = CString(L, 2, "body");
  luaL_checktype(L, 3, LUA_TTABLE);
  CheckOptions(L, 4);
  size_t count = lua_objlen(L, 3);
  if (count > 100000) luaL_argerror(L, 3, "at most 100000 entries");
  bool haveSelected = false;
  double selected = OptionNumber(L, 4, "selected", 1, count ? (double)count : 1, &haveSelected);
  if (haveSelected && count == 0) luaL_error(L, "option selected needs entries");
  // Each entry ended by a NUL, the list by an empty one.
  luaL_Buffer entries;
  luaL_buffinit(L, &entries);
  for (size_t i = 1; i <= count; i++) {
    lua_rawgeti(L, 3, (int)i);
    size_t length = 0;
    const char *s = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
    if (!s || !*s || strlen(s) != length)
      luaL_error(L, "entry %d must be a non-empty string without NUL bytes", (int)i);
    luaL_addvalue(&entries);
    luaL_addchar(&entries, '\0');
  }
  luaL_addchar(&entries, '\0');
  luaL_pushresult(&entries);
  const char *list = lua_tostring(L, -1);
  CvTag tags[] = {{CV_LISTREQ_SELECTION, haveSelected ? (intptr_t)selected - 1 : -1}, {0, 0}};
  auto request = (ListRequestFn)Export(L, "listrequest", "ListRequest");
  int result = -1;
  if (RequesterFailed(L, request(HostOf(L)->Lua(), title, body, list, 0, &result, tags))) return 0;
  if (result < 0) lua_pushnil(L);
  else lua_pushinteger(L, result + 1);
  return 1;
}

// fontrequest(title [, {face=, size=}]): {face=, size=, style=, bold=,
// italic=, slanted=, light=}, or nil.
int ApiFontRequest(lua_State *L) {
  const char *title = CString(L, 1, "title");
  CheckOptions(L, 2);
  const char *face = OptionString(L, 2, "face");
  bool haveSize = false;
  double size = OptionNumber(L, 2, "size", 1, 1000, &haveSize);
  CvTag tags[3];
  int n = 0;
  if (face) tags[n++] = {CV_FONTREQ_FACE, (intptr_t)face};
  if (haveSize) tags[n++] = {CV_FONTREQ_SIZE, (intptr_t)size};
  tags[n] = {0, 0};
  auto request = (FontRequestFn)Export(L, "fontrequest", "FontRequest");
  FreeRequestFn freeRequest = FreeRequestOf(L, "fontrequest");
  char *result = nullptr;
  int style = 0;
  if (RequesterFailed(L, request(HostOf(L)->Lua(), title, 0, &result, &style, tags))) return 0;
  if (!result) {
    lua_pushnil(L);
    return 1;
  }
  // "face|size|0"
  lua_newtable(L);
  const char *bar = strchr(result, '|');
  lua_pushlstring(L, result, bar ? (size_t)(bar - result) : strlen(result));
  lua_setfield(L, -2, "face");
  lua_pushinteger(L, bar ? atoi(bar + 1) : 0);
  lua_setfield(L, -2, "size");
  freeRequest(HostOf(L)->Lua(), result);
  lua_pushinteger(L, style);
  lua_setfield(L, -2, "style");
  const struct {
    const char *key;
    int mask, value;
  } bits[] = {{"italic", 0x23000, 0x21000}, {"slanted", 0x23000, 0x22000}, {"bold", 0x10080, 0x10080},
              {"light", 4, 4}};
  for (const auto &b : bits) {
    lua_pushboolean(L, (style & b.mask) == b.value);
    lua_setfield(L, -2, b.key);
  }
  return 1;
}

// colorrequest(title [, {color=0xRRGGBB}]): 0xRRGGBB, or nil.
int ApiColorRequest(lua_State *L) {
  const char *title = CString(L, 1, "title");
  CheckOptions(L, 2);
  bool haveColor = false;
  double color = OptionNumber(L, 2, "color", 0, 0xffffff, &haveColor);
  CvTag tags[] = {{CV_COLORREQ_INITIAL, (intptr_t)color}, {0, 0}};
  auto request = (ColorRequestFn)Export(L, "colorrequest", "ColorRequest");
  int result = -1;
  if (RequesterFailed(L, request(HostOf(L)->Lua(), title, 0, &result, haveColor ? tags : nullptr)))
    return 0;
  if (result < 0) lua_pushnil(L);
  else lua_pushinteger(L, result);
  return 1;
}

}  // namespace

// ---------------------------------------------------------------- host side

void FillServiceSlots(Host *host, CvSystemTable *system) {
  Svc().host = host;
  Svc().events.clear();
  Svc().ports.clear();
  Svc().messageRef = Svc().trayRef = LUA_NOREF;
  Svc().delivering = false;
  if (system->PostHostEvent != PostHostEventFn) Svc().chained = system->PostHostEvent;
  system->PostHostEvent = PostHostEventFn;
  ForgetAnswers();
}

int DeliverServiceEvents(Host *host, lua_State *L) {
  ApplyAnswer(host);
  Services &svc = Svc();
  // Every dispatch comes here: with nothing queued it is done at once.
  if (svc.events.empty() || svc.delivering || svc.host != host) return 0;
  svc.delivering = true;
  int rc = 0;
  // A burst of messages goes to the script in slices of time: what is left
  // waits for the next turn of the loop, which timers and input get first.
  const Clock::time_point start = Clock::now();
  bool cut = false;
  // Only what was queued before: a function may send to its own port.
  size_t pending = svc.events.size();
  while (pending-- > 0 && !svc.events.empty() && !rc) {
    if (Clock::now() - start >= kDeliverySlice) {
      cut = true;
      break;
    }
    ServiceEvent e = std::move(svc.events.front());
    svc.events.pop_front();
    int ref = e.kind == CV_EVENT_PORT ? svc.messageRef : svc.trayRef;
    if (ref == LUA_NOREF || !lua_checkstack(L, 4)) continue;
    int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    int nargs = 0;
    if (e.kind == CV_EVENT_PORT) {
      lua_pushlstring(L, e.data.data(), e.data.size());
      nargs = 1;
    }
    std::string().swap(e.data);
    rc = host->RunHandler(L, nargs, 0);
    lua_settop(L, top);
  }
  svc.delivering = false;
  if (cut) {
    // Another turn of the loop for the rest, soon.
    if (void *more = host->FindExport("ForceEventLoopIteration")) ((void (*)(void))more)();
  }
  return rc;
}

void CloseServices(Host *host) {
  if (Svc().host != host) return;
  std::set<Port *> open = Svc().ports;
  for (Port *p : open) ClosePort(p);
  Svc().events.clear();
}

void AddServiceScriptApi(lua_State *L, Host *host) {
  luaL_newmetatable(L, PortMeta);
  lua_newtable(L);
  const luaL_Reg methods[] = {{"close", PortClose}, {"name", PortName}, {"isopen", PortIsOpen},
                              {nullptr, nullptr}};
  for (const luaL_Reg *r = methods; r->name; r++) {
    lua_pushcfunction(L, r->func);
    lua_setfield(L, -2, r->name);
  }
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, PortGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, PortToString);
  lua_setfield(L, -2, "__tostring");
  lua_pop(L, 1);

  const luaL_Reg api[] = {{"openport", ApiOpenPort},
                          {"send", ApiSend},
                          {"onmessage", ApiOnMessage},
                          {"tray", ApiTray},
                          {"ontray", ApiOnTray},
                          {"message", ApiMessage},
                          {"filerequest", ApiFileRequest},
                          {"pathrequest", ApiPathRequest},
                          {"stringrequest", ApiStringRequest},
                          {"listrequest", ApiListRequest},
                          {"fontrequest", ApiFontRequest},
                          {"colorrequest", ApiColorRequest},
                          {nullptr, nullptr}};
  for (const luaL_Reg *r = api; r->name; r++) {
    lua_pushlightuserdata(L, host);
    lua_pushcclosure(L, r->func, 1);
    lua_setfield(L, -2, r->name);
  }
  AddAnswerScriptApi(L, host);
}

}  // namespace cvhost
