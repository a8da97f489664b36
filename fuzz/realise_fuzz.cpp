// libFuzzer target: a GUI definition realised with the real wxWidgets
// backend (on the X server in DISPLAY), driven by a short sequence of Set,
// Get, DoMethod and Notify calls, then freed. The stand-in host runs in
// process and loads the program itself as its plug-in. The notification
// handler takes further calls from the same input, so commands also run
// from inside callbacks. After every input the host's count of live blocks
// and the number of top-level windows must be back where they started; a wx
// assertion aborts.
//
// Input: the XML definition up to the first NUL byte, then the calls: each
// is a byte choosing the command (Set, Get, DoMethod, Notify, a pass of the
// event loop, FreeObject, FreeDialog, FreeApp) and the bytes that choose
// its object (one of the records with an id), its attribute or method
// (mostly one the object's class has), and its values.
#include <lua.hpp>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include "cvhost.h"
#include "velkara/classes.h"
#include "velkara/object.h"

// GLib's loop, which wxWidgets runs on (declared here: the system has no
// GLib development headers).
extern "C" int g_main_context_iteration(void *context, int mayBlock);

namespace {

cvhost::Host *TheHost;

// The calls of one input.
struct Calls {
  const uint8_t *Data = nullptr;
  size_t Size = 0;
  int Depth = 0;  // handlers nest at most this deep
  int Left = 0;   // calls still allowed for this input
  uint8_t Byte() {
    if (!Size) return 0;
    Size--;
    return *Data++;
  }
};
Calls In;

// Methods that wait for a user (a modal dialog, a popup menu, a help
// viewer or a browser).
const char *const Waiting[] = {"ShowModal", "AboutVelkara", "AboutMUI", "OpenConfigWindow",
                               "ShowHelp", "ShowHelpNode", "Popup"};

bool IsWaiting(const char *name) {
  for (const char *w : Waiting)
    if (!strcmp(w, name)) return true;
  return false;
}

void CollectId(ZoadObject *obj, void *context) {
  ((std::vector<std::string> *)context)->push_back((const char *)obj->Id);
}

// The names the object's class takes: its own rows, the common ones and
// those of its super classes; attributes with one of the flags (FlagS for
// Set, FlagG for Get, FlagN for Notify), or methods when flags is 0.
std::vector<const char *> NamesOf(const ZoadObject *obj, uint32_t flags) {
  bool methods = flags == 0;
  std::vector<const char *> names;
  auto addAttributes = [&](const AttributeRow *r) {
    for (; r && r->Tag; r++)
      if (r->Name && (r->Flags & flags)) names.push_back(r->Name);
  };
  auto addMethods = [&](const MethodRow *r) {
    for (; r && r->Id; r++)
      if (r->Name && !IsWaiting(r->Name)) names.push_back(r->Name);
  };
  int cls = obj->ClassIndex;
  for (int k = cls, depth = 0; k >= 0 && k < CLASS_COUNT && depth < CLASS_COUNT; depth++) {
    if (methods) addMethods(MethodTableOfClass[k]);
    else addAttributes(AttributeTableOfClass[k]);
    if (!ClassTable[k].Super) break;
    k = ClassTable[k].Super;
  }
  if (methods) addMethods(CommonMethods);
  else addAttributes(CommonAttributes);
  return names;
}

// Any attribute or method name of any class, now and then.
const char *AnyName(bool methods) {
  int cls = In.Byte() % CLASS_COUNT;
  ZoadObject probe = {};
  probe.ClassIndex = cls;
  std::vector<const char *> names = NamesOf(&probe, methods ? 0 : ~0u);
  return names.empty() ? "Class" : names[In.Byte() % names.size()];
}

// The ids of the records there are now.
std::vector<std::string> Ids() {
  std::vector<std::string> ids;
  ForEachIdentifiedObject(CollectId, &ids);
  return ids;
}

void PushValue(lua_State *L) {
  uint8_t kind = In.Byte();
  switch (kind % 13) {
    case 8: {
      std::vector<std::string> ids = Ids();
      lua_pushstring(L, ids.empty() ? "" : ids[In.Byte() % ids.size()].c_str());
      break;
    }
    case 0: lua_pushnumber(L, (int8_t)In.Byte()); break;
    case 1: lua_pushnumber(L, (double)(int32_t)(In.Byte() << 24 | In.Byte() << 16 | In.Byte() << 8 | In.Byte())); break;
    case 2: lua_pushboolean(L, In.Byte() & 1); break;
    case 3: {
      static const char *const words[] = {"", "x", "Off", "On", "Active", "Head", "Tail", "Next", "Prev",
                                          "First", "Last", "#1", "\x1b" "A[1]x", "Screen:200", "-1"};
      lua_pushstring(L, words[In.Byte() % (sizeof words / sizeof *words)]);
      break;
    }
    case 4: {
      // Raw bytes of the input as a string (up to 63).
      size_t n = In.Byte() % 64;
      if (n > In.Size) n = In.Size;
      lua_pushlstring(L, (const char *)In.Data, n);
      In.Data += n, In.Size -= n;
      break;
    }
    case 5: lua_pushnumber(L, 1e300); break;
    case 6: lua_pushnumber(L, 0.0 / 0.0); break;
    case 7: lua_pushstring(L, std::string(In.Byte() * 40u, 'W').c_str()); break;
    default: lua_pushnumber(L, In.Byte() % 8); break;
  }
}

// Calls zoad.<command> with the arguments pushed by args; errors are the
// system's messages and are dropped.
// REALISE_TRACE=1 names every call and its outcome on stderr.
const bool Trace = getenv("REALISE_TRACE") != nullptr;

template <class Args>
void Call(lua_State *L, const char *command, Args args) {
  int top = lua_gettop(L);
  lua_getglobal(L, "zoad");
  lua_getfield(L, -1, command);
  int n = args(L);
  if (Trace) {
    fprintf(stderr, "%*s%s", In.Depth * 2, "", command);
    int base = lua_gettop(L) - n;
    for (int i = 1; i <= n; i++) {
      lua_pushvalue(L, base + i);  // a copy: tostring converts numbers in place
      const char *v = lua_tostring(L, -1);
      fprintf(stderr, " [%.40s]", v ? v : luaL_typename(L, -1));
      lua_pop(L, 1);
    }
  }
  int rc = lua_pcall(L, n, LUA_MULTRET, 0);
  if (Trace) fprintf(stderr, " -> %s\n", rc ? lua_tostring(L, -1) : "ok");
  lua_settop(L, top);
}

void RunCalls(lua_State *L);

// The notification handler: a few more calls from the input.
int Handler(lua_State *L) {
  if (In.Depth >= 2) return 0;
  In.Depth++;
  RunCalls(L);
  In.Depth--;
  return 0;
}

void Pump(lua_State *L) {
  int top = lua_gettop(L);
  lua_getglobal(L, "corvantis");
  lua_getfield(L, -1, "pump");
  lua_pushnumber(L, 4);
  lua_pcall(L, 1, 0, 0);
  lua_settop(L, top);
}

void Idle() {
  for (int i = 0; i < 2; i++) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

// The web processes WebKit started for this process's html views that are
// still running.
int WebProcesses() {
  DIR *proc = opendir("/proc");
  if (!proc) return 0;
  int n = 0;
  const long self = (long)getpid();
  while (struct dirent *e = readdir(proc)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    char path[300], line[512];
    snprintf(path, sizeof path, "/proc/%s/stat", e->d_name);
    FILE *f = fopen(path, "r");
    if (!f) continue;
    size_t got = fread(line, 1, sizeof line - 1, f);
    fclose(f);
    line[got] = 0;
    // pid (comm) state ppid ...
    const char *close = strrchr(line, ')');
    long ppid = 0;
    char state = 0;
    if (close && sscanf(close + 1, " %c %ld", &state, &ppid) == 2 && ppid == self && state != 'Z' &&
        strstr(line, "(WebKitWebProces"))
      n++;
  }
  closedir(proc);
  return n;
}

// Each html view gets a web process of its own, which holds a connection to
// the X server until it has wound down; inputs with html views in quick
// succession would run the server out of clients. Waits (two seconds at
// most) until only a few are left, running GLib's loop so that WebKit can
// end them.
void WaitForWebProcesses() {
  for (int i = 0; i < 200 && WebProcesses() >= 16; i++) {
    while (g_main_context_iteration(nullptr, 0)) {
    }
    usleep(10000);
  }
}

// One call; false when the input has run out.
bool RunCall(lua_State *L) {
  if (!In.Size || In.Left <= 0) return false;
  In.Left--;
  uint8_t op = In.Byte();
  if (op >= 0xF0) {
    // A few calls end the sequence of a handler.
    return false;
  }
  std::vector<std::string> ids = Ids();
  if (ids.empty()) return false;
  std::string id = ids[In.Byte() % ids.size()];
  ZoadObject *obj = FindObjectById(id.c_str());
  bool methods = op % 8 == 4 || op % 8 == 5;
  const uint32_t flags[8] = {FlagS, FlagS, FlagS, FlagG, 0, 0, FlagN, FlagG};
  std::vector<const char *> names = NamesOf(obj, flags[op % 8]);
  const char *name = (In.Byte() & 7) == 0 || names.empty() ? AnyName(methods) : names[In.Byte() % names.size()];
  switch (op % 8) {
    case 0:
    case 1:
    case 2:
      Call(L, "Set", [&](lua_State *L) {
        lua_pushstring(L, id.c_str());
        lua_pushstring(L, name);
        PushValue(L);
        return 3;
      });
      break;
    case 3:
      Call(L, "Get", [&](lua_State *L) {
        lua_pushstring(L, id.c_str());
        lua_pushstring(L, name);
        return 2;
      });
      break;
    case 4:
    case 5:
      Call(L, "DoMethod", [&](lua_State *L) {
        lua_pushstring(L, id.c_str());
        lua_pushstring(L, name);
        int n = In.Byte() % 5;
        for (int i = 0; i < n; i++) PushValue(L);
        return 2 + n;
      });
      break;
    case 6:
      Call(L, "Notify", [&](lua_State *L) {
        lua_pushstring(L, id.c_str());
        lua_pushstring(L, name);
        lua_pushnumber(L, In.Byte() & 1);
        return 3;
      });
      break;
    default:
      // Mostly a pass of the event loop; now and then an object, a dialog
      // or the whole application is freed (also from inside a handler).
      switch (In.Byte() % 8) {
        case 5:
          Call(L, "FreeObject", [&](lua_State *L) {
            lua_pushstring(L, id.c_str());
            return 1;
          });
          break;
        case 6:
          Call(L, "FreeDialog", [&](lua_State *L) {
            lua_pushstring(L, id.c_str());
            return 1;
          });
          break;
        case 7:
          Call(L, "FreeApp", [](lua_State *) { return 0; });
          break;
        default:
          Pump(L);
          break;
      }
      break;
  }
  return true;
}

void RunCalls(lua_State *L) {
  while (RunCall(L)) {
  }
}

void AbortOnAssert(const wxString &file, int line, const wxString &func, const wxString &cond,
                   const wxString &msg) {
  fprintf(stderr, "wx assertion at %s:%d in %s: %s %s\n", (const char *)file.utf8_str(), line,
          (const char *)func.utf8_str(), (const char *)cond.utf8_str(), (const char *)msg.utf8_str());
  abort();
}

void RunOrDie(lua_State *L, const char *code) {
  if (luaL_dostring(L, code) != 0) {
    fprintf(stderr, "realise fuzz set-up: %s\n", lua_tostring(L, -1));
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  // wx persistence writes under HOME. (tools/fuzz.sh sets GDK_BACKEND,
  // GTK_OVERLAY_SCROLLING and NO_AT_BRIDGE as for the GUI tests.)
  char home[] = "/tmp/velkara-fuzz-home-XXXXXX";
  if (mkdtemp(home)) setenv("HOME", home, 1);
  wxSetAssertHandler(AbortOnAssert);
  TheHost = new cvhost::Host;
  TheHost->pluginFromSelf = true;
  lua_State *L = TheHost->Lua();
  RunOrDie(L,
           "corvantis.require('velkara')\n"
           "corvantis.brush(1, 4, 4, 0xFF123456)\n"
           "corvantis.brush(2, 3, 2, 0x80654321)\n"
           "corvantis.icon(1, 4, 4, 0xFF00FF00)\n"
           "corvantis.icon(2, 2, 2, 0x7F0000FF)\n");
  delete wxLog::SetActiveTarget(new wxLogStderr);
  lua_pushcfunction(L, Handler);
  lua_setglobal(L, "fuzz_handler");
  RunOrDie(L, "corvantis.handler('Velkara', function() fuzz_handler() end)");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  lua_State *L = TheHost->Lua();
  const uint8_t *nul = (const uint8_t *)memchr(data, 0, size);
  std::string xml((const char *)data, nul ? (size_t)(nul - data) : size);
  In.Data = nul ? nul + 1 : data + size;
  In.Size = nul ? size - (size_t)(nul + 1 - data) : 0;
  In.Depth = 0;
  In.Left = 64;

  Idle();
  WaitForWebProcesses();
  long baseline = TheHost->Allocations().live;
  size_t windows = wxTopLevelWindows.GetCount();

  Call(L, "CreateApp", [&](lua_State *L) {
    lua_pushlstring(L, xml.data(), xml.size());
    return 1;
  });
  RunCalls(L);
  Pump(L);
  Call(L, "FreeApp", [](lua_State *) { return 0; });
  Pump(L);
  Idle();

  long live = TheHost->Allocations().live;
  size_t windowsAfter = wxTopLevelWindows.GetCount();
  if (live != baseline || windowsAfter != windows) {
    fprintf(stderr, "after the input: %ld host blocks live (expected %ld), %zu top-level windows (expected %zu):",
            live, baseline, windowsAfter, windows);
    for (auto &e : TheHost->Allocations().liveByLabel) fprintf(stderr, " %s=%ld", e.first.c_str(), e.second);
    fprintf(stderr, "\n");
    abort();
  }
  return 0;
}
