// Running script handlers and what they end with, the event loop of the
// plug-in that serves it, timers, error routing and application icons.
#include <stdint.h>
#include <algorithm>
#include <new>
#include <lua.hpp>
#include "cvhost.h"

namespace cvhost {

// ---------------------------------------------------------------- handlers

int Host::NewOutcome(bool quit, int value, const std::string &text) {
  int code = OUTCOME_BASE + nextOutcome_;
  nextOutcome_ = (nextOutcome_ + 1) % OUTCOME_SPAN;
  // The span is far larger than the memory, so a code handed out again has
  // been forgotten long before.
  outcomes_[code] = OutcomeRecord{quit, value, text};
  outcomeOrder_.push_back(code);
  while (outcomeOrder_.size() > OUTCOME_MEMORY) {
    outcomes_.erase(outcomeOrder_.front());
    outcomeOrder_.pop_front();
  }
  return code;
}

bool Host::Outcome(int code, bool *quit, int *value, std::string *text) const {
  auto it = outcomes_.find(code);
  if (it == outcomes_.end()) return false;
  if (quit) *quit = it->second.quit;
  if (value) *value = it->second.value;
  if (text) *text = it->second.text;
  return true;
}

void Host::RequestQuit(int value) {
  quitRequested_ = true;
  quitValue_ = value;
}

bool Host::QuitPending(int *value) const {
  if (!InHandler() || !quitRequested_) return false;
  if (value) *value = quitValue_;
  return true;
}

namespace {
std::string QuitText(int value) { return "The script quit with code " + std::to_string(value) + "."; }
}  // namespace

// A quit is honoured even when the handler caught the error that
// corvantis.quit raised to unwind it. A handler run while a handler around
// it has a quit pending (it caught the unwinding and went on into a loop)
// is not run: it ends with that quit, which ends the loop.
int Host::RunHandler(lua_State *L, int nargs, int nresults) {
  int base = lua_gettop(L) - nargs - 1;
  if (base < 0) return ERR_WRONG_USAGE;
  int pending = 0;
  if (QuitPending(&pending)) {
    lua_settop(L, base);
    return NewOutcome(true, pending, QuitText(pending));
  }
  bool outerQuit = quitRequested_;
  int outerValue = quitValue_;
  quitRequested_ = false;
  handlerDepth_++;
  int rc = lua_pcall(L, nargs, nresults, 0);
  handlerDepth_--;
  bool quit = quitRequested_;
  int value = quitValue_;
  quitRequested_ = outerQuit;
  quitValue_ = outerValue;
  if (quit) {
    lua_settop(L, base);
    return NewOutcome(true, value, QuitText(value));
  }
  if (rc == 0) return 0;
  std::string text;
  if (const char *msg = lua_tostring(L, -1))
    text = msg;
  else
    text = std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
  lua_settop(L, base);
  return NewOutcome(false, 0, text);
}

int Host::CheckRaiseError(CvContext, int code) {
  bool quit = false;
  if (Outcome(code, &quit, nullptr, nullptr) && quit) {
    // Only a running wait() can take a quit; the code then ends the
    // innermost loop.
    return waitDepth_ > 0 ? code : 0;
  }
  if (passErrors) return 0;
  raisedCode_ = code;
  raisedText_ = ErrorText(code);
  return code;
}

// ---------------------------------------------------------------- loop

PluginModule *Host::LoopModule() const {
  for (auto it = plugins_.rbegin(); it != plugins_.rend(); ++it) {
    PluginModule *m = *it;
    if (m->required && !m->freed && m->WaitEvents) return m;
  }
  return nullptr;
}

int Host::Wait() {
  PluginModule *m = LoopModule();
  if (!m) return ERR_WRONG_USAGE;
  waitDepth_++;
  int rc = m->WaitEvents(L_);
  waitDepth_--;
  return rc;
}

int Host::Pump(int flags) {
  PluginModule *m = LoopModule();
  if (!m || !m->HandleEvents) return ERR_WRONG_USAGE;
  return m->HandleEvents(L_, flags);
}

// ---------------------------------------------------------------- timers

// The plug-in knows a timer by its number, passed as its host handle: a
// stale or foreign handle finds nothing.

int Host::StartTimer(lua_State *L, int ms, bool repeat) {
  PluginModule *m = LoopModule();
  if (!m || !m->RegisterTimer || !m->FreeTimer) {
    lua_pop(L, 1);
    return 0;
  }
  // Handles are never reused while the host lives; after 2^31 timers the
  // host refuses more.
  if (nextTimer_ == INT32_MAX) {
    lua_pop(L, 1);
    return 0;
  }
  int handle = ++nextTimer_;
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  timers_[handle] = Timer{ref, nullptr, m->FreeTimer, repeat, false, 0};
  void *t = m->RegisterTimer((void *)(intptr_t)handle, ms, repeat ? 0 : 1);
  if (!t) {
    luaL_unref(L_, LUA_REGISTRYINDEX, ref);
    timers_.erase(handle);
    return 0;
  }
  timers_[handle].pluginTimer = t;
  return handle;
}

bool Host::StopTimer(int handle) {
  auto it = timers_.find(handle);
  if (it == timers_.end() || it->second.stopped) return false;
  Timer &t = it->second;
  t.stopped = true;
  void *pluginTimer = t.pluginTimer;
  CvFreeTimerFn freeTimer = t.freeTimer;
  // The function and the record stay while a callback of the timer runs;
  // SignalTimer lets them go when the last one returns.
  if (t.running == 0) {
    luaL_unref(L_, LUA_REGISTRYINDEX, t.fnRef);
    timers_.erase(it);
  }
  freeTimer(pluginTimer);
  return true;
}

int Host::LiveTimers() const {
  int n = 0;
  for (const auto &kv : timers_) n += !kv.second.stopped;
  return n;
}

int Host::SignalTimer(void *hostTimer, void *timer) {
  int handle = (int)(intptr_t)hostTimer;
  auto it = timers_.find(handle);
  if (it == timers_.end() || it->second.stopped || it->second.pluginTimer != timer) return 0;
  lua_State *L = L_;
  if (!lua_checkstack(L, 4)) return ERR_NOMEM;
  it->second.running++;
  lua_rawgeti(L, LUA_REGISTRYINDEX, it->second.fnRef);
  lua_pushinteger(L, handle);
  int rc = RunHandler(L, 1, 0);
  // The callback may have started or stopped timers: look the record up again.
  it = timers_.find(handle);
  if (it != timers_.end()) {
    Timer &t = it->second;
    t.running--;
    if (!t.repeat && !t.stopped) {
      // A one-shot timer is done: hand it back.
      StopTimer(handle);
    } else if (t.stopped && t.running == 0) {
      luaL_unref(L_, LUA_REGISTRYINDEX, t.fnRef);
      timers_.erase(it);
    }
  }
  return rc;
}

void Host::ReleaseTimers() {
  std::vector<int> handles;
  for (const auto &kv : timers_)
    if (!kv.second.stopped) handles.push_back(kv.first);
  for (int h : handles) StopTimer(h);
}

// ---------------------------------------------------------------- icons

namespace {
void DeleteIconList(CvIconNode *list) {
  while (list) {
    CvIconNode *next = list->Next;
    delete[] list->Pixels;
    delete list;
    list = next;
  }
}
}  // namespace

CvIconNode *Host::GetAppIcons() {
  CvIconNode *head = nullptr, **tail = &head;
  for (const AppIcon &icon : appIcons_) {
    CvIconNode *node = new (std::nothrow) CvIconNode{};
    uint32_t *pixels = node ? new (std::nothrow) uint32_t[icon.pixels.size()] : nullptr;
    if (!pixels) {
      delete node;
      DeleteIconList(head);
      return nullptr;
    }
    std::copy(icon.pixels.begin(), icon.pixels.end(), pixels);
    node->Pixels = pixels;
    node->Width = icon.width;
    node->Height = icon.height;
    *tail = node;
    tail = &node->Next;
  }
  if (head) iconLists_.insert(head);
  return head;
}

void Host::FreeAppIcons(CvIconNode *list) {
  // Only lists this host handed out, and each once.
  if (list && iconLists_.erase(list)) DeleteIconList(list);
}

}  // namespace cvhost
