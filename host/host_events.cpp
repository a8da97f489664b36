// Event handlers, host callbacks and the queue of notifications that the
// host dispatches to script functions.
#include <lua.hpp>
#include "cvhost.h"
#include "host_display.h"
#include "host_services.h"

namespace cvhost {

namespace {
// Room in a notification's message table for "action", "userdata" and the
// fields a plug-in's handler sets for most events (class, attribute, id,
// triggervalue, zoaduserdata, notifydata). The few that carry more (a
// list's context menu: parent, x, y, row and column too) grow the table
// once; a table made larger for them would cost every other event the
// collection of the room it never uses.
const int kMessageFields = 8;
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
  EventHandler &h = eventHandlers_[handle - 1];
  h.live = false;
  if (h.nameRef != CV_NOREF && L_) luaL_unref(L_, LUA_REGISTRYINDEX, h.nameRef);
  h.nameRef = CV_NOREF;
  // Queued records of a removed handler can no longer be delivered.
  for (auto it = queue_.begin() + queueHead_; it != queue_.end();)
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
  for (auto it = queue_.begin() + queueHead_; it != queue_.end();) {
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
  scriptHandlersGeneration_++;
}

void Host::LookUpScriptHandler(EventHandler &handler) {
  auto it = scriptHandlers_.find(handler.name);
  handler.functionRef = it == scriptHandlers_.end() ? CV_NOREF : it->second.functionRef;
  handler.userDataRef = it == scriptHandlers_.end() ? CV_NOREF : it->second.userDataRef;
  if (handler.nameRef == CV_NOREF) {
    lua_pushlstring(L_, handler.name.data(), handler.name.size());
    handler.nameRef = luaL_ref(L_, LUA_REGISTRYINDEX);
  }
  handler.generation = scriptHandlersGeneration_;
}

int Host::GetEventHandlerRef(CvVM, const char *name, CvTag *tags) {
  auto it = scriptHandlers_.find(name ? name : "");
  int udRef = it == scriptHandlers_.end() ? CV_NOREF : it->second.userDataRef;
  for (CvTag *t = tags; t && t->Tag != 0; t++)
    if (t->Tag == 1 && t->Data) *(int *)t->Data = udRef;
  return it == scriptHandlers_.end() ? CV_NOREF : it->second.functionRef;
}

void Host::SetMessageField(lua_State *L, int key, int valueRef) {
  static const char *const names[kMessageKeyCount] = {"action", "userdata"};
  int &keyRef = messageKeyRefs_[key];
  if (keyRef == CV_NOREF) {
    lua_pushstring(L, names[key]);
    keyRef = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, keyRef);
  lua_rawgeti(L, LUA_REGISTRYINDEX, valueRef);
  lua_rawset(L, -3);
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
  size_t pending = QueuedNotifications();
  while (pending-- > 0 && queueHead_ < queue_.size()) {
    Queued q = queue_[queueHead_++];
    if (queueHead_ == queue_.size()) {
      queue_.clear();
      queueHead_ = 0;
    } else if (queueHead_ >= 64 && queueHead_ * 2 >= queue_.size()) {
      // Handlers that queue as fast as they are delivered never let the
      // queue empty: the delivered entries go once they are half of it.
      queue_.erase(queue_.begin(), queue_.begin() + queueHead_);
      queueHead_ = 0;
    }
    int top = lua_gettop(L);
    if (!lua_checkstack(L, 8)) {
      queue_.insert(queue_.begin() + queueHead_, q);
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
    EventHandler &handler = eventHandlers_[q.handler - 1];
    if (!handler.live) continue;
    if (handler.generation != scriptHandlersGeneration_) LookUpScriptHandler(handler);
    // Copies: the functions called below may add handlers.
    const CvEventHandlerFn fn = handler.fn;
    const int functionRef = handler.functionRef, userDataRef = handler.userDataRef;
    const int nameRef = handler.nameRef;
    if (functionRef == CV_NOREF) continue;
    lua_rawgeti(L, LUA_REGISTRYINDEX, functionRef);
    if (!lua_isfunction(L, -1)) {
      lua_settop(L, top);
      continue;
    }
    lua_createtable(L, 0, kMessageFields);
    SetMessageField(L, kActionKey, nameRef);
    if (userDataRef != CV_NOREF) SetMessageField(L, kUserDataKey, userDataRef);
    fn(L, q.handler, q.record);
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
