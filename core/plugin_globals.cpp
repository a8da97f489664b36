// Plug-in state shared by the core and the backend.
#include "velkara/plugin.h"

CvPluginInfo *PluginInfoRecord;
int HostStringMode;
uintptr_t EventHandlerHandle;
uintptr_t StringModeCallbackHandle;
uintptr_t DropTargetCallbackHandle;
int BackendStarted;
int RequireFlag;
int ScaleGui = 1;
int InterpolateGui = 1;
double ScaleFactor = 1.0;
