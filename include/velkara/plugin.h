// Plug-in state shared by the core and the backend.
#pragma once
#include "corvantis_host.h"

extern CvPluginInfo *PluginInfoRecord;
extern int HostStringMode;   // 1: host strings are UTF-8, else ISO-8859-1
extern uintptr_t EventHandlerHandle;
extern uintptr_t StringModeCallbackHandle;
extern uintptr_t DropTargetCallbackHandle;
extern int BackendStarted;   // 1 once RequirePlugin started the backend
extern int RequireFlag;      // 1 once RequirePlugin succeeded
extern int ScaleGui;         // require option "scalegui" (1 at load)
extern int InterpolateGui;   // require option "interpolategui" (1 at load)
extern double ScaleFactor;   // the GUI scale factor (1.0); the host may write it
