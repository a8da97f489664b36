// Plug-in state that the entry points own and the rest of the plug-in reads.
#pragma once

// 1 when host strings are UTF-8, else 0 (ISO-8859-1). Read at every string
// conversion, so a change of the host's string mode applies to the next one.
extern int HostStringMode;
// The GUI scale factor; its address is handed to the host, which may write it.
extern double ScaleFactor;
// Require options "scalegui" and "interpolategui" (1 at load).
extern int ScaleGui;
extern int InterpolateGui;
// 1 once RequirePlugin has finished successfully; never reset.
extern int RequireFlag;
// 1 once RequirePlugin has started the widget backend; never reset.
extern int BackendStarted;
