// GUI test environment: no modal assertion boxes, logs on stderr.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <wx/log.h>
#include <wx/debug.h>
#include "testsupport.h"

static void FailOnAssert(const wxString &file, int line, const wxString &func,
                         const wxString &cond, const wxString &msg) {
  ADD_FAILURE() << "wx assertion at " << file.ToStdString() << ":" << line << " in "
                << func.ToStdString() << ": " << cond.ToStdString() << " "
                << msg.ToStdString();
}

void PrepareGuiTestEnvironment() {
  static bool done = false;
  if (done) return;
  done = true;
  char tmpl[] = "/tmp/velkara-home-XXXXXX";
  if (mkdtemp(tmpl)) setenv("HOME", tmpl, 1);
  setenv("GDK_BACKEND", "x11", 0);
  setenv("NO_AT_BRIDGE", "1", 0);
  setenv("GTK_OVERLAY_SCROLLING", "0", 0);
  wxSetAssertHandler(FailOnAssert);
  delete wxLog::SetActiveTarget(new wxLogStderr);
}
