// The method dispatcher: the one entry through which the core sends method
// messages to backend objects.
//
// Served so far: Notify 0x8042c9cb and KillNotify 0x8042d240 (the notification
// wiring). The tool bar forms 0xf76b0239 and 0xf76b023a, the list and tree
// messages that realisation sends (Insert 0x804254d5, InsertNode/InsertLeaf
// 0x80020011, GetEntry 0x8002002b) and every other method id answer 0 with
// no error until their widgets and method families are built.
#include "wxbackend.h"
#include "wxnotify.h"

namespace {

enum : uintptr_t {
  MethodNotify = 0x8042c9cb,
  MethodKillNotify = 0x8042d240,
};

}  // namespace

intptr_t DoWidgetMethod(void *target, intptr_t *message, int *error) {
  if (error) *error = 0;
  if (!target || !message) return 0;
  wxObject *object = (wxObject *)target;
  switch ((uintptr_t)message[0]) {
    case MethodNotify:
      NotifyMessage(object, message, true);
      return 0;
    case MethodKillNotify:
      NotifyMessage(object, message, false);
      return 0;
    default:
      return 0;
  }
}
