// The one path by which the backend hands a notification record to the host.
#include "wxnotify.h"

#include "velkara/backend.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"

int CallNotifyHook(CvContext hostContext, NotifyRecord *record) {
  if (!record || record->Disabled) return 0;
  int rc = QueueNotification(hostContext, EventHandlerHandle, record);
  if (rc) RaiseHostError(rc);
  return rc;
}
