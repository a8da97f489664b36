// Plug-in state of the entry points, with its values at load.
#include "velkara/plugin.h"

int HostStringMode = 0;
double ScaleFactor = 1.0;
int ScaleGui = 1;
int InterpolateGui = 1;
int RequireFlag = 0;
int BackendStarted = 0;
