// Services of other parts of the core that the entry points call at load,
// require and unload time. Until their owners define them, weak fallbacks in
// core/lifecycle_pending.cpp stand in (see there).
#pragma once
#include <stdint.h>
#include "corvantis_host.h"

// Fills the script's message table (top of the stack) for a queued
// notification record; registered with the host under "Velkara".
void FillEventMessage(CvVM vm, uintptr_t handler, void *record);
// Empties the XML element stack: depth 0, bottom frame of the root kind
// (declared in object.h).
void ResetElementStack(void);
// Releases the About box logo pixels when they were made.
void FreeAboutImage(void);
