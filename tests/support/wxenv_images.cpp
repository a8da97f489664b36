/*
 * Runs wxWidgets around a whole GoogleTest program: the environment's SetUp routes wx assertions
 * to test failures, starts wx with a new wxApp and no arguments, and sends wxLog to stderr.
 * TearDown cleans up only when a failing ASSERT_TRUE did not return from SetUp before started_ was
 * set.
 */
#include "wxenv_images.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <stdio.h>

namespace {

void FailOnAssert(const wxString &file, int line, const wxString &func, const wxString &cond,
                  const wxString &msg) {
  ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " (" << msg.utf8_string() << ") at "
                << file.utf8_string() << ":" << line << " in " << func.utf8_string();
}

class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    wxSetAssertHandler(FailOnAssert);
    wxApp::SetInstance(new wxApp);
    int argc = 0;
    ASSERT_TRUE(wxEntryStart(argc, (wxChar **)NULL)) << "wxWidgets did not start (no display?)";
    // SetActiveTarget returns the previous target, which is deleted here.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    started_ = true;
  }
  void TearDown() override {
    if (started_) wxEntryCleanup();
  }

 private:
  bool started_ = false;
};

}  // namespace

bool RegisterWxImageTestEnvironment() {
  ::testing::AddGlobalTestEnvironment(new WxEnvironment);
  return true;
}
