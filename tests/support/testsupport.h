// Shared helpers of the test programs.
#pragma once
#include "cvhost.h"

// Points the plug-in's host root at an in-process stand-in host (without
// running InitPlugin); returns the host for convenience.
cvhost::Host &UseHost(cvhost::Host &host);

#include <string>

// A new folder "<prefix>-XXXXXX" in the temporary folder ($TMPDIR, else
// /tmp). With removeAtExit it goes, with everything written into it, when the
// program exits.
std::string MakeTempFolder(const char *prefix, bool removeAtExit);
// Removes a folder and everything in it.
void RemoveFolderTree(const std::string &path);
// Removes now the folders that would go at exit (for a process that ends
// with _exit).
void RemoveTempFolders();

// Puts the plug-in's entry-point state back as it is at load: no host root,
// no registered messages, not required. BackendStarted is left alone: once
// wxWidgets runs in a test program it stays running.
void ResetPluginState();

// For GUI test programs: wx assertions fail the running test loudly instead
// of opening a modal dialog, wxLog goes to stderr, HOME is a fresh temporary
// folder. Call once before starting wxWidgets.
void PrepareGuiTestEnvironment();

// For GUI test programs that run scripts in process: prepares the
// environment, resets the plug-in state and returns a new stand-in host
// whose plug-in is the test program itself. Its scripts get one more host
// function, corvantis.idle(): an idle pass of wxWidgets, in which destroyed
// windows are really deleted, returning the number of top-level windows
// left (no event loop runs while such a script does).
cvhost::Host *NewScriptHost();

#include <functional>

// Lets wxWidgets run (GTK's events and sources, wx's pending events and idle
// work), pausing a few milliseconds between passes, until done() holds;
// false when it still does not after `seconds`. The suite runs on busy
// machines and under qemu-arm, where a window shows, a focus moves or a
// child process answers seconds later than on an idle machine: a test waits
// for the state it checks this way, never for a fixed time or number of
// passes.
bool WaitFor(const std::function<bool()> &done, int seconds = 60);

// For a check that something does not happen: lets wxWidgets run until the
// loop has gone past the point where it would have happened: a call posted
// now has run (after every call posted before it), GTK has run what it had
// queued at a higher priority than idle work (events, layout, drawing) and,
// with milliseconds, a timer of the loop started now has fired (past a
// timer of GTK's or wx's own that was started earlier for a shorter time;
// a paint comes at the next frame of its window's clock, within some 20 ms).
// False when that does not come within `seconds`.
bool LoopWentPast(int milliseconds = 0, int seconds = 60);

class wxWindow;
// Whether GTK has w on the screen (mapped) at the place its window's layout
// gives it (allocated at its wxWidgets size): a shown window's widgets get
// there some passes of the loop after Show, later on a busy machine.
bool OnScreenAndLaidOut(wxWindow *w);
