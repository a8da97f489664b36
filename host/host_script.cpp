// The script side of the host: the Lua state, the global table "corvantis"
// and the plug-ins' script tables.
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <lua.hpp>
#include "cvhost.h"
#include "host_display.h"
#include "host_services.h"

namespace cvhost {
namespace {

Host *HostOf(lua_State *L) { return (Host *)lua_touserdata(L, lua_upvalueindex(1)); }

// Lua raises errors with longjmp, which must not cross C++ objects: every
// function below builds its message inside a scope, pushes it, and raises
// only after the scope has ended, with the script's position in front.
int RaisePushed(lua_State *L) { return RaiseAtCaller(L); }

// ---- plug-in commands: upvalues host, the command's row of the plug-in's table
// A quit that reached a command of the running handler (a handler run by
// the command's loop quit, which ended the loop) goes on as a quit of this
// handler: it unwinds it as corvantis.quit does, and stands when the script
// catches the error. A handler that has a quit pending runs no command.
int CallCommand(lua_State *L) {
  Host *host = HostOf(L);
  const CvCommand &cmd = *(const CvCommand *)lua_touserdata(L, lua_upvalueindex(2));
  if (host->QuitPending(nullptr)) {
    lua_pushstring(L, "corvantis.quit");
    return lua_error(L);
  }
  bool failed = false, quit = false;
  int r;
  {
    const char *outer = host->CurrentCommand();
    host->SetCurrentCommand(cmd.Name);
    host->ClearErrorArgs();
    r = cmd.Handler(L);
    host->SetCurrentCommand(outer);
    // Counts of pushed values are small; host codes start at 1000 and
    // registered codes far above.
    int value = 0;
    if ((r >= 1000 || r < 0) && host->InHandler() && host->Outcome(r, &quit, &value, nullptr) && quit) {
      host->RequestQuit(value);
    } else if (r >= 1000 || r < 0 || r > lua_gettop(L)) {
      quit = false;
      lua_pushstring(L, host->CommandErrorText(r).c_str());
      failed = true;
    }
  }
  if (quit) {
    lua_pushstring(L, "corvantis.quit");
    return lua_error(L);
  }
  if (failed) return RaisePushed(L);
  return r;
}

// Loads the plug-in named by argument 1; raises on failure.
PluginModule *Load(lua_State *L) {
  const char *name = luaL_checkstring(L, 1);
  PluginModule *m;
  {
    std::string error;
    m = HostOf(L)->LoadPlugin(name, &error);
    if (!m) lua_pushstring(L, error.c_str());
  }
  if (!m) RaisePushed(L);
  return m;
}

PluginModule *Query(lua_State *L) {
  const char *name = luaL_checkstring(L, 1);
  PluginModule *m;
  {
    std::string error;
    m = HostOf(L)->QueryPlugin(name, &error);
    if (!m) lua_pushstring(L, error.c_str());
  }
  if (!m) RaisePushed(L);
  return m;
}

int ApiLoad(lua_State *L) {
  Load(L);
  return 0;
}

int ApiRequire(lua_State *L) {
  Host *host = HostOf(L);
  PluginModule *m = Load(L);
  bool haveOptions = !lua_isnoneornil(L, 2);
  if (haveOptions) {
    luaL_checktype(L, 2, LUA_TTABLE);
    lua_pushnil(L);
    while (lua_next(L, 2)) {
      if (lua_type(L, -2) != LUA_TSTRING) return luaL_error(L, "require options are name = number pairs");
      if (!lua_isboolean(L, -1) && lua_type(L, -1) != LUA_TNUMBER)
        return luaL_error(L, "option \"%s\" needs a number", lua_tostring(L, -2));
      lua_pop(L, 1);
    }
  }
  int err;
  {
    std::vector<std::pair<std::string, double>> options;
    if (haveOptions) {
      lua_pushnil(L);
      while (lua_next(L, 2)) {
        double v = lua_isboolean(L, -1) ? lua_toboolean(L, -1) : lua_tonumber(L, -1);
        options.emplace_back(lua_tostring(L, -2), v);
        lua_pop(L, 1);
      }
    }
    err = host->RequirePlugin(m, L, options);
    if (err) lua_pushstring(L, host->CommandErrorText(err).c_str());
  }
  if (err) return RaisePushed(L);
  return 0;
}

void SetStringField(lua_State *L, const char *key, const char *value) {
  lua_pushstring(L, value ? value : "");
  lua_setfield(L, -2, key);
}

int ApiInfo(lua_State *L) {
  PluginModule *m = Query(L);
  const CvPluginInfo &i = m->info;
  lua_newtable(L);
  SetStringField(L, "name", i.Name);
  SetStringField(L, "modulename", i.ModuleName);
  SetStringField(L, "author", i.Author);
  SetStringField(L, "description", i.Description);
  SetStringField(L, "notice", i.Notice);
  SetStringField(L, "url", i.Url);
  SetStringField(L, "date", i.Date);
  SetStringField(L, "helpfile", i.HelpFile);
  lua_pushnumber(L, i.Version);
  lua_setfield(L, -2, "version");
  lua_pushnumber(L, i.Revision);
  lua_setfield(L, -2, "revision");
  lua_pushnumber(L, i.Capabilities);
  lua_setfield(L, -2, "capabilities");
  return 1;
}

int ApiHelp(lua_State *L) {
  PluginModule *m = Query(L);
  lua_newtable(L);
  if (!m->GetHelpStrings) return 1;
  // The help table has one row per command and no end row.
  const CvCommand *cmds = m->GetCommands();
  const CvHelpString *help = m->GetHelpStrings();
  for (int n = 0; cmds && cmds[n].Name; n++) {
    lua_pushstring(L, help[n].Text ? help[n].Text : "");
    lua_rawseti(L, -2, n + 1);
  }
  return 1;
}

int ApiDisplayFlags(lua_State *L) {
  const char *name = luaL_optstring(L, 1, "velkara");
  PluginModule *m;
  {
    std::string error;
    m = HostOf(L)->OpenPlugin(name, &error);
    if (!m) lua_pushstring(L, error.c_str());
  }
  if (!m) return RaisePushed(L);
  lua_pushnumber(L, m->displayFlags);
  return 1;
}

int ApiAllocations(lua_State *L) {
  const AllocStats &s = HostOf(L)->Allocations();
  lua_newtable(L);
  for (const auto &kv : s.liveByLabel) {
    lua_pushnumber(L, kv.second);
    lua_setfield(L, -2, kv.first.c_str());
  }
  lua_pushnumber(L, s.live);
  lua_setfield(L, -2, "total");
  lua_pushnumber(L, s.made);
  lua_setfield(L, -2, "made");
  return 1;
}

int ApiFailAlloc(lua_State *L) {
  if (lua_isnoneornil(L, 1)) HostOf(L)->FailAllocation(0, false);
  else HostOf(L)->FailAllocation(CutIntArg(L, 1, INT_MIN, INT_MAX, "allocation number"), lua_toboolean(L, 2));
  return 0;
}

// The label and number of the last allocation that failalloc refused; nil
// before any.
int ApiFailedAlloc(lua_State *L) {
  const AllocStats &s = HostOf(L)->Allocations();
  if (!s.failedLabel) return 0;
  lua_pushstring(L, s.failedLabel);
  lua_pushnumber(L, s.failedAt);
  return 2;
}

int ApiConstant(lua_State *L) {
  const char *name = luaL_checkstring(L, 1);
  if (lua_type(L, 2) == LUA_TNUMBER) {
    HostOf(L)->SetConstant(name, lua_tonumber(L, 2));
  } else {
    const char *text = luaL_checkstring(L, 2);
    HostOf(L)->SetConstant(name, std::string(text));
  }
  return 0;
}

int ApiCatalog(lua_State *L) {
  bool have = !lua_isnoneornil(L, 1);
  if (have) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushnil(L);
    while (lua_next(L, 1)) {
      double number = 0;
      if (!IntegerAt(L, -2, INT_MIN, INT_MAX, &number) || lua_type(L, -1) != LUA_TSTRING)
        return luaL_error(L, "catalog entries are number = string pairs (a whole number from -2147483648 to "
                             "2147483647)");
      lua_pop(L, 1);
    }
  }
  std::map<int, std::string> catalog;
  if (have) {
    lua_pushnil(L);
    while (lua_next(L, 1)) {
      catalog[(int)lua_tonumber(L, -2)] = lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }
  HostOf(L)->SetCatalog(catalog);
  return 0;
}

// appinfo{title=, version=, copyright=, author=, description=}; appinfo(false)
// makes the host leave the application tags unanswered.
int ApiAppInfo(lua_State *L) {
  Host *host = HostOf(L);
  if (lua_isboolean(L, 1) && !lua_toboolean(L, 1)) {
    host->answerAppInfo = false;
    return 0;
  }
  luaL_checktype(L, 1, LUA_TTABLE);
  const char *keys[5] = {"title", "version", "copyright", "author", "description"};
  const char *v[5];
  for (int i = 0; i < 5; i++) {
    lua_getfield(L, 1, keys[i]);  // stays on the stack, keeping the string alive
    v[i] = lua_isnil(L, -1) ? "" : luaL_checkstring(L, -1);
  }
  host->SetAppInfo(v[0], v[1], v[2], v[3], v[4]);
  host->answerAppInfo = true;
  return 0;
}

// handler(name, fn [, userdata]); handler(name, nil) removes it.
int ApiHandler(lua_State *L) {
  const char *name = luaL_checkstring(L, 1);
  if (lua_isnoneornil(L, 2)) {
    HostOf(L)->SetScriptHandler(name, CV_NOREF, CV_NOREF);
    return 0;
  }
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 3);
  int udRef = luaL_ref(L, LUA_REGISTRYINDEX);  // nil gives LUA_REFNIL (-1)
  int fnRef = luaL_ref(L, LUA_REGISTRYINDEX);
  HostOf(L)->SetScriptHandler(name, fnRef, udRef);
  return 0;
}

// ---- brushes and icons

// The image number of argument n: a whole number from 0 to INT_MAX.
int CheckImageNumber(lua_State *L, int n) {
  double v = luaL_checknumber(L, n);
  if (v != floor(v) || v < 0 || v > 2147483647.0)
    return luaL_error(L, "image number must be a whole number from 0 up, not %f", v);
  return (int)v;
}

}  // namespace

// The image arguments (w, h, pixels) from first on: pixels is an array of
// w * h ARGB numbers, row by row, or one ARGB number for a solid image.
void ReadImageArgs(lua_State *L, int first, HostImage *image, char *error, size_t size) {
  int kind = lua_type(L, first + 2);
  if (lua_type(L, first) != LUA_TNUMBER || lua_type(L, first + 1) != LUA_TNUMBER) {
    snprintf(error, size, "width and height must be numbers");
    return;
  }
  if (kind != LUA_TNUMBER && kind != LUA_TTABLE) {
    snprintf(error, size, "pixels must be an array of ARGB numbers or one ARGB number");
    return;
  }
  double w = lua_tonumber(L, first), h = lua_tonumber(L, first + 1);
  std::string why;
  if (!ValidImageSize(w, h, &why)) {
    snprintf(error, size, "%s (%gx%g)", why.c_str(), w, h);
    return;
  }
  image->width = (int)w;
  image->height = (int)h;
  if (!ReadScriptPixels(L, first + 2, image->width, image->height, &image->pixels, &why))
    snprintf(error, size, "%s", why.c_str());
}

namespace {

// brush(n, w, h, pixels) / icon(n, w, h, pixels)
int SetImageFromScript(lua_State *L, bool icon) {
  int number = CheckImageNumber(L, 1);
  luaL_checknumber(L, 2);
  luaL_checknumber(L, 3);
  char error[160] = "";
  {
    HostImage image;
    ReadImageArgs(L, 2, &image, error, sizeof error);
    if (!*error) {
      if (icon) HostOf(L)->SetIcon(number, std::move(image));
      else HostOf(L)->SetBrush(number, std::move(image));
    }
  }
  if (*error) return luaL_error(L, "%s", error);
  return 0;
}

int ApiBrush(lua_State *L) { return SetImageFromScript(L, false); }
int ApiIcon(lua_State *L) { return SetImageFromScript(L, true); }

// loadbrush(n, "file.png")
int ApiLoadBrush(lua_State *L) {
  int number = CheckImageNumber(L, 1);
  const char *path = luaL_checkstring(L, 2);
  bool ok;
  {
    HostImage image;
    std::string error;
    ok = LoadPngImage(path, &image, &error);
    if (ok) HostOf(L)->SetBrush(number, std::move(image));
    else lua_pushstring(L, error.c_str());
  }
  if (!ok) return RaisePushed(L);
  return 0;
}

// freebrush(n) / freeicon(n): true when the image existed.
int ApiFreeBrush(lua_State *L) {
  lua_pushboolean(L, HostOf(L)->FreeBrush(CheckImageNumber(L, 1)));
  return 1;
}
int ApiFreeIcon(lua_State *L) {
  lua_pushboolean(L, HostOf(L)->FreeIcon(CheckImageNumber(L, 1)));
  return 1;
}

// brushinfo(n) / iconinfo(n): nil, or {width=, height=, alpha=, pixels...}.
int PushImageInfo(lua_State *L, const HostImage *image) {
  if (!image) {
    lua_pushnil(L);
    return 1;
  }
  lua_createtable(L, (int)image->pixels.size(), 3);
  lua_pushnumber(L, image->width);
  lua_setfield(L, -2, "width");
  lua_pushnumber(L, image->height);
  lua_setfield(L, -2, "height");
  lua_pushboolean(L, image->alpha);
  lua_setfield(L, -2, "alpha");
  for (size_t i = 0; i < image->pixels.size(); i++) {
    lua_pushnumber(L, image->pixels[i]);
    lua_rawseti(L, -2, (int)i + 1);
  }
  return 1;
}
int ApiBrushInfo(lua_State *L) {
  int number = CheckImageNumber(L, 1);
  return PushImageInfo(L, HostOf(L)->Brush(number));
}
int ApiIconInfo(lua_State *L) {
  int number = CheckImageNumber(L, 1);
  return PushImageInfo(L, HostOf(L)->Icon(number));
}

}  // namespace

int RaiseAtCaller(lua_State *L) {
  luaL_where(L, 1);
  lua_insert(L, -2);
  lua_concat(L, 2);
  return lua_error(L);
}

Host::~Host() {
  UnloadPlugins();
  if (L_) lua_close(L_);
  L_ = nullptr;
  for (PluginModule *m : plugins_) delete m;
  delete displays_;
  displays_ = nullptr;
  if (current_ == this) current_ = nullptr;
}

void Host::InstallScriptApi() {
  L_ = luaL_newstate();
  luaL_openlibs(L_);
  const luaL_Reg api[] = {
      {"load", ApiLoad},
      {"require", ApiRequire},
      {"info", ApiInfo},
      {"help", ApiHelp},
      {"displayflags", ApiDisplayFlags},
      {"allocations", ApiAllocations},
      {"failalloc", ApiFailAlloc},
      {"failedalloc", ApiFailedAlloc},
      {"constant", ApiConstant},
      {"catalog", ApiCatalog},
      {"appinfo", ApiAppInfo},
      {"handler", ApiHandler},
      {"brush", ApiBrush},
      {"icon", ApiIcon},
      {"loadbrush", ApiLoadBrush},
      {"freebrush", ApiFreeBrush},
      {"freeicon", ApiFreeIcon},
      {"brushinfo", ApiBrushInfo},
      {"iconinfo", ApiIconInfo},
      {nullptr, nullptr},
  };
  lua_newtable(L_);
  for (const luaL_Reg *r = api; r->name; r++) {
    lua_pushlightuserdata(L_, this);
    lua_pushcclosure(L_, r->func, 1);
    lua_setfield(L_, -2, r->name);
  }
  AddLoopScriptApi(L_, this);
  AddFileScriptApi(L_);
  AddRenderScriptApi(L_);
  AddServiceScriptApi(L_, this);
  lua_setglobal(L_, "corvantis");
  displays_->InstallScriptApi(L_);
}

bool Host::RegisterScriptTable(PluginModule *m, std::string *error) {
  const char *table = m->GetBaseTable();
  const CvCommand *cmds = m->GetCommands();
  if (!table || !*table || !cmds) {
    *error = "Plug-in \"" + m->name + "\" has no script table!";
    return false;
  }
  lua_newtable(L_);
  for (int i = 0; cmds[i].Name; i++) {
    if (!cmds[i].Handler) continue;
    // The plug-in's command table stays where it is while the plug-in is
    // loaded: each function keeps its own row.
    lua_pushlightuserdata(L_, this);
    lua_pushlightuserdata(L_, (void *)&cmds[i]);
    lua_pushcclosure(L_, CallCommand, 2);
    lua_setfield(L_, -2, cmds[i].Name);
  }
  lua_setglobal(L_, table);
  if (m->GetConstants)
    for (const CvConstant *c = m->GetConstants(); c && c->Name; c++)
      SetConstant(c->Name, (double)c->Value);
  m->registered = true;
  return true;
}

std::string Host::CommandErrorText(int code) const {
  return ErrorText(code);
}

bool Host::RunScript(const std::string &path, const std::vector<std::string> &args,
                     std::string *error) {
  lua_newtable(L_);
  lua_pushstring(L_, path.c_str());
  lua_rawseti(L_, -2, 0);
  // arg[-1]: the running program, so that a script can start another host.
  {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
      lua_pushlstring(L_, self, (size_t)n);
      lua_rawseti(L_, -2, -1);
    }
  }
  for (size_t i = 0; i < args.size(); i++) {
    lua_pushstring(L_, args[i].c_str());
    lua_rawseti(L_, -2, (int)i + 1);
  }
  lua_setglobal(L_, "arg");
  int top = lua_gettop(L_);
  int rc = luaL_loadfile(L_, path.c_str());
  if (rc == 0) {
    for (const std::string &a : args) lua_pushstring(L_, a.c_str());
    rc = lua_pcall(L_, (int)args.size(), 0, 0);
  }
  if (rc != 0) {
    const char *msg = lua_tostring(L_, -1);
    *error = msg ? msg : "(error object is not a string)";
  }
  lua_settop(L_, top);
  return rc == 0;
}

}  // namespace cvhost
