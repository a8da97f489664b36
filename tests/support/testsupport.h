// Shared helpers of the test programs.
#pragma once
#include "cvhost.h"

// Points the plug-in's host root at an in-process stand-in host (without
// running InitPlugin); returns the host for convenience.
cvhost::Host &UseHost(cvhost::Host &host);

// For GUI test programs: wx assertions fail the running test loudly instead
// of opening a modal dialog, wxLog goes to stderr, HOME is a fresh temporary
// folder. Call once before starting wxWidgets.
void PrepareGuiTestEnvironment();
