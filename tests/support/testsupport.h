// Shared helpers of the test programs.
#pragma once
#include "cvhost.h"

// Points the plug-in's host root at an in-process stand-in host (without
// running InitPlugin); returns the host for convenience.
cvhost::Host &UseHost(cvhost::Host &host);

// Puts the plug-in's entry-point state back as it is at load: no host root,
// no registered messages, not required. BackendStarted is left alone: once
// wxWidgets runs in a test program it stays running.
void ResetPluginState();

// For GUI test programs: wx assertions fail the running test loudly instead
// of opening a modal dialog, wxLog goes to stderr, HOME is a fresh temporary
// folder. Call once before starting wxWidgets.
void PrepareGuiTestEnvironment();
