// Shared helpers of the test programs.
#include "testsupport.h"
#include <stdlib.h>
#include "velkara/errors.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"

cvhost::Host &UseHost(cvhost::Host &host) {
  HostApi = host.Root();
  return host;
}

void ResetPluginState() {
  HostApi = nullptr;
  PluginInfoRecord = nullptr;
  HostStringMode = 0;
  EventHandlerHandle = StringModeCallbackHandle = DropTargetCallbackHandle = 0;
  RequireFlag = 0;
  ScaleGui = InterpolateGui = 1;
  ScaleFactor = 1.0;
  for (int &code : RegisteredErrors) code = 0;
}
