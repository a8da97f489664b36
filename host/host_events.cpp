// Event handlers, host callbacks and the queue of notifications that the
// host dispatches to script functions.
#include <lua.hpp>
#include "cvhost.h"
#include "host_display.h"
#include "host_services.h"

namespace cvhost {

namespace {
// Room in a notification's message table for "action", "userdata" and the
// most fields a plug-in's handler sets (a list's context menu: class,
// attribute, id, parent, x, y, row, column, triggervalue, zoaduserdata and
// notifydata).
const int kMessageFields = 16;
}  // namespace

// Handles are positions in the handler and callback lists plus one, so that
// 0 always means failure.

uintptr_t Host::AddEventHandler(const char *name, CvEventHandlerFn fn) {
  if (!name || !*name || !fn) return 0;
  eventHandlers_.push_back(EventHandler{name, fn, true});
  return eventHandlers_.size();
}

void Host::RemoveEventHandler(uintptr_t handle) {
  removeHandlerCalls++;
  if (handle == 0 || handle > eventHandlers_.size()) return;
  eventHandlers_[handle - 1].live = false;
  // Queued records of a removed handler can no longer be delivered.
  for (auto it = queue_.begin(); it != queue_.end();)
    it = it->handler == handle ? queue_.erase(it) : it + 1;
}

int Host::LiveEventHandlers() const {
  int n = 0;
  for (const EventHandler &h : eventHandlers_) n += h.live;
  return n;
}

uintptr_t Host::RegisterCallback(int kind, void *fn, intptr_t userData) {
  if (!fn || (kind != CV_CALLBACK_STRINGMODE && kind != CV_CALLBACK_DROPTARGET)) return 0;
  callbacks_.push_back(Callback{kind, fn, userData, true});
  return callbacks_.size();
}

void Host::UnregisterCallback(uintptr_t handle) {
  unregisterCallbackCalls++;
  if (handle == 0 || handle > callbacks_.size()) return;
  callbacks_[handle - 1].live = false;
}

int Host::LiveCallbacks() const {
  int n = 0;
  for (const Callback &c : callbacks_) n += c.live;
  return n;
}

void Host::CallStringModeCallbacks(int utf8) {
  utf8_ = utf8 != 0;
  for (const Callback &c : callbacks_)
    if (c.live && c.kind == CV_CALLBACK_STRINGMODE) ((int (*)(int))c.fn)(utf8);
}

void Host::CallDropTargetCallbacks(void *record, int enable) {
  for (const Callback &c : callbacks_)
    if (c.live && c.kind == CV_CALLBACK_DROPTARGET) ((void (*)(void *, int))c.fn)(record, enable);
}

int Host::QueueNotification(CvContext context, uintptr_t handler, void *record) {
  if (handler == 0 || handler > eventHandlers_.size() || !eventHandlers_[handler - 1].live || !record)
    return ERR_WRONG_USAGE;
  queue_.push_back(Queued{context, handler, record, CV_NOREF});
  return 0;
}

int Host::WithdrawNotification(void *record) {
  int n = 0;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->handler != 0 && it->record == record) {
      it = queue_.erase(it);
      n++;
    } else {
      ++it;
    }
  }
  return n;
}

void Host::SetScriptHandler(const std::string &name, int functionRef, int userDataRef) {
  auto it = scriptHandlers_.find(name);
  if (it != scriptHandlers_.end()) {
    luaL_unref(L_, LUA_REGISTRYINDEX, it->second.functionRef);
    luaL_unref(L_, LUA_REGISTRYINDEX, it->second.userDataRef);
    scriptHandlers_.erase(it);
  }
  if (functionRef != CV_NOREF) scriptHandlers_[name] = ScriptHandler{functionRef, userDataRef};
}

int Host::GetEventHandlerRef(CvVM, const char *name, CvTag *tags) {
  auto it = scriptHandlers_.find(name ? name : "");
  int udRef = it == scriptHandlers_.end() ? CV_NOREF : it->second.userDataRef;
  for (CvTag *t = tags; t && t->Tag != 0; t++)
    if (t->Tag == 1 && t->Data) *(int *)t->Data = udRef;
  return it == scriptHandlers_.end() ? CV_NOREF : it->second.functionRef;
}

// Delivers the events queued before the call, oldest first. For a
// notification, a new message table with "action" (the handler's name) and
// "userdata" is filled by the plug-in's handler and passed to the script
// function; a posted script call runs its function without arguments. Each
// event leaves the queue before its function runs, so a function may queue
// more (delivered on a later dispatch) or dispatch again itself. Modes 2
// (poll) and 3 (idle) deliver alike. The first function that fails or quits
// ends the dispatch with its outcome code; the events behind it stay queued.
int Host::Dispatch(CvContext context, int mode) {
  if (mode != CV_DISPATCH_POLL && mode != CV_DISPATCH_IDLE) return ERR_WRONG_USAGE;
  lua_State *L = context ? (lua_State *)context : L_;
  size_t pending = queue_.size();
  while (pending-- > 0 && !queue_.empty()) {
    Queued q = queue_.front();
    queue_.pop_front();
    int top = lua_gettop(L);
    if (!lua_checkstack(L, 8)) {
      queue_.push_front(q);
      return ERR_NOMEM;
    }
    if (q.handler == 0) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, q.scriptRef);
      luaL_unref(L, LUA_REGISTRYINDEX, q.scriptRef);
      int rc = RunHandler(L, 0, 0);
      lua_settop(L, top);
      if (rc) return rc;
      continue;
    }
    const EventHandler h = eventHandlers_[q.handler - 1];  // a copy: handlers may add handlers
    if (!h.live) continue;
    auto it = scriptHandlers_.find(h.name);
    if (it == scriptHandlers_.end()) continue;
    lua_rawgeti(L, LUA_REGISTRYINDEX, it->second.functionRef);
    if (!lua_isfunction(L, -1)) {
      lua_settop(L, top);
      continue;
    }
    // Made at its final size: the handler's fields never make it grow.
    lua_createtable(L, 0, kMessageFields);
    lua_pushstring(L, h.name.c_str());
    lua_setfield(L, -2, "action");
    if (it->second.userDataRef != CV_NOREF) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, it->second.userDataRef);
      lua_setfield(L, -2, "userdata");
    }
    h.fn(L, q.handler, q.record);
    lua_settop(L, top + 2);  // whatever the handler left, the function and its table stay
    int rc = RunHandler(L, 1, 0);
    lua_settop(L, top);
    if (rc) return rc;
  }
  // Then port messages and tray clicks, the events the plug-in posted for
  // script displays, and at idle
  // time the script's idle function.
  if (int rc = DeliverServiceEvents(this, L)) return rc;
  if (int rc = displays_->DeliverEvents(L)) return rc;
  if (mode == CV_DISPATCH_IDLE) return displays_->Idle(L);
  return 0;
}

void Host::PostScriptCall(lua_State *L) {
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  queue_.push_back(Queued{L_, 0, nullptr, ref});
}

}  // namespace cvhost
