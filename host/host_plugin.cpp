// Loading plug-ins: the module, its exports by name, the entry points.
#include <ctype.h>
#include <dlfcn.h>
#include <unistd.h>
#include <lua.hpp>
#include "cvhost.h"
#include "host_display.h"
#include "host_services.h"

namespace cvhost {

void *PluginModule::Symbol(const char *name) const { return dl ? dlsym(dl, name) : nullptr; }

namespace {

bool ValidPluginName(const std::string &name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!isalnum((unsigned char)c) && c != '_' && c != '-') return false;
  return true;
}

std::string Lower(std::string s) {
  for (char &c : s) c = (char)tolower((unsigned char)c);
  return s;
}

}  // namespace

// A plug-in lies beside the host (a build folder), or in the plug-in folder
// of an installation: <prefix>/lib/corvantis/plugins beside <prefix>/bin.
std::string Host::PluginFile(const std::string &name) const {
  std::string dir = pluginDir.empty() ? std::string(".") : pluginDir;
  std::string beside = dir + "/" + name + ".cvx";
  if (access(beside.c_str(), F_OK) == 0) return beside;
  std::string installed = dir + "/../lib/corvantis/plugins/" + name + ".cvx";
  if (access(installed.c_str(), F_OK) == 0) return installed;
  return beside;
}

PluginModule *Host::OpenPlugin(const std::string &requested, std::string *error) {
  std::string name = Lower(requested);
  for (PluginModule *m : plugins_)
    if (m->name == name) return m;
  if (!ValidPluginName(name)) {
    *error = "Invalid plug-in name \"" + requested + "\"!";
    return nullptr;
  }
  PluginModule *m = new PluginModule;
  m->name = name;
  if (!pluginPath.empty()) m->path = pluginPath;
  else if (!pluginFromSelf) m->path = PluginFile(name);
  // The module stays loaded for the life of the process: the plug-in's
  // toolkit keeps state that outlives its last entry point.
  m->dl = dlopen(m->path.empty() ? nullptr : m->path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!m->dl) {
    const char *why = dlerror();
    *error = "Cannot load plug-in \"" + name + "\": " + (why ? why : "unknown reason");
    delete m;
    return nullptr;
  }
#define RESOLVE(field, type) m->field = (type)dlsym(m->dl, #field)
  RESOLVE(InitPlugin, CvInitPluginFn);
  RESOLVE(ClosePlugin, CvClosePluginFn);
  RESOLVE(RequirePlugin, CvRequirePluginFn);
  RESOLVE(InitLibrary, CvInitLibraryFn);
  RESOLVE(FreeLibrary, CvFreeLibraryFn);
  RESOLVE(GetExtensions, CvGetExtensionsFn);
  RESOLVE(GetBaseTable, CvGetBaseTableFn);
  RESOLVE(GetCommands, CvGetCommandsFn);
  RESOLVE(GetConstants, CvGetConstantsFn);
  RESOLVE(GetHelpStrings, CvGetHelpStringsFn);
  RESOLVE(HandleEvents, CvHandleEventsFn);
  RESOLVE(WaitEvents, CvWaitEventsFn);
  RESOLVE(RegisterTimer, CvRegisterTimerFn);
  RESOLVE(FreeTimer, CvFreeTimerFn);
  RESOLVE(Sleep, CvSleepFn);
#undef RESOLVE
  if (!m->InitPlugin || !m->ClosePlugin || !m->RequirePlugin || !m->GetBaseTable || !m->GetCommands) {
    *error = "\"" + name + "\" is not a Corvantis plug-in (entry points missing)!";
    if (!m->path.empty()) dlclose(m->dl);
    delete m;
    return nullptr;
  }
  plugins_.push_back(m);
  return m;
}

PluginModule *Host::QueryPlugin(const std::string &name, std::string *error) {
  PluginModule *m = OpenPlugin(name, error);
  if (!m) return nullptr;
  if (!m->initialised) {
    CvPluginInfo info{};
    info.HostVersion = hostVersion;
    info.HostRevision = hostRevision;
    m->info = info;
    if (!m->InitPlugin(&m->info, nullptr)) {
      *error = "Plug-in \"" + m->name + "\" refused this host's version!";
      return nullptr;
    }
  }
  return m;
}

PluginModule *Host::LoadPlugin(const std::string &name, std::string *error) {
  PluginModule *m = OpenPlugin(name, error);
  if (!m) return nullptr;
  if (m->freed) {
    *error = "Plug-in \"" + m->name + "\" has been closed!";
    return nullptr;
  }
  if (!m->initialised) {
    CvPluginInfo info{};
    info.HostVersion = hostVersion;
    info.HostRevision = hostRevision;
    m->info = info;
    current_ = this;
    if (!m->InitPlugin(&m->info, &root_)) {
      *error = "Plug-in \"" + m->name + "\" could not be initialised!";
      return nullptr;
    }
    m->initialised = true;
    // The plug-in assumes UTF-8 from a host of this version; tell it when we
    // run in ISO-8859-1.
    if (!utf8_) CallStringModeCallbacks(0);
    if (m->InitLibrary) m->InitLibrary(L_);
  }
  if (!m->registered && !RegisterScriptTable(m, error)) return nullptr;
  return m;
}

int Host::RequirePlugin(PluginModule *m, CvContext context,
                        const std::vector<std::pair<std::string, double>> &options) {
  std::vector<CvRequireOption> nodes(options.size());
  for (size_t i = 0; i < options.size(); i++) {
    nodes[i].Next = i + 1 < options.size() ? &nodes[i + 1] : nullptr;
    nodes[i].Name = options[i].first.c_str();
    nodes[i].Value = options[i].second;
  }
  int flags = 0;
  CvTag tags[3] = {{CV_REQUIRE_OPTIONS, (intptr_t)(nodes.empty() ? nullptr : &nodes[0])},
                   {CV_REQUIRE_FLAGS_OUT, (intptr_t)&flags},
                   {0, 0}};
  ClearErrorArgs();
  int err = m->RequirePlugin(context, 0, 0, 0, tags);
  if (!err) {
    m->displayFlags = flags;
    m->required = true;
  }
  return err;
}

void Host::UnloadPlugins() {
  // Displays the scripts left open go while their plug-in is still there.
  if (displays_) displays_->CloseScriptDisplays();
  // So do the message ports.
  CloseServices(this);
  // Timers go back to their plug-in while it can still take them.
  ReleaseTimers();
  for (PluginModule *m : plugins_) {
    if (!m->initialised || m->freed) continue;
    m->freed = true;
    if (m->FreeLibrary) m->FreeLibrary(L_);
    m->ClosePlugin();
  }
}

}  // namespace cvhost
