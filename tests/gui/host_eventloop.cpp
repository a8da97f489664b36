// The stand-in host drives the plug-in's event loop in process, through the
// host loader over this program's own exports: the application icons a
// script gives reach the plug-in, and closing a frame ends corvantis.wait()
// with 1003. The main loop runs once per process, so the tests run in order
// on one host.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "../../backend/wxbackend.h"
#include "testsupport.h"

namespace {

class HostLoop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PrepareGuiTestEnvironment();
    ResetPluginState();
    host = new cvhost::Host;
    host->pluginFromSelf = true;
  }
  // The host unloads the plug-in when it goes, which stops wxWidgets.
  static void TearDownTestSuite() {
    delete host;
    host = nullptr;
  }
  static void Run(const char *code) {
    lua_State *L = host->Lua();
    ASSERT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1);
  }
  static cvhost::Host *host;
};
cvhost::Host *HostLoop::host = nullptr;

TEST_F(HostLoop, AppIconsOfTheScriptUpTo255PixelsReachThePlugin) {
  // A 16x16 icon whose first row is red and the rest blue shows that rows
  // go in order; the sizes above 255 are left out. Lists given before the
  // last one, and the list cleared in between, are not taken.
  Run("corvantis.appicons{{w = 32, h = 32, pixels = 0xFF00FF00}}\n"
      "corvantis.appicons(nil)\n"
      "corvantis.appicons{{w = 48, h = 48, pixels = 0xFF00FF00}}\n"
      "local px = {}\n"
      "for i = 1, 16 * 16 do px[i] = i <= 16 and 0xFFFF0000 or 0xFF0000FF end\n"
      "corvantis.appicons{{w = 256, h = 16, pixels = 0xFF00FF00},\n"
      "                   {w = 16, h = 256, pixels = 0xFF00FF00},\n"
      "                   {w = 255, h = 255, pixels = 0xFF00FF00},\n"
      "                   {w = 16, h = 16, pixels = px}}\n"
      "corvantis.require('velkara')");
  ASSERT_NE(AppIconBundle, nullptr);
  ASSERT_EQ(AppIconBundle->GetIconCount(), 2u);
  wxIcon big = AppIconBundle->GetIconOfExactSize(wxSize(255, 255));
  wxIcon small = AppIconBundle->GetIconOfExactSize(wxSize(16, 16));
  EXPECT_TRUE(big.IsOk());
  ASSERT_TRUE(small.IsOk());
  EXPECT_FALSE(AppIconBundle->GetIconOfExactSize(wxSize(256, 16)).IsOk());
  EXPECT_FALSE(AppIconBundle->GetIconOfExactSize(wxSize(16, 256)).IsOk());
  EXPECT_FALSE(AppIconBundle->GetIconOfExactSize(wxSize(32, 32)).IsOk()) << "a replaced list";
  EXPECT_FALSE(AppIconBundle->GetIconOfExactSize(wxSize(48, 48)).IsOk()) << "a replaced list";
  wxBitmap bitmap;
  bitmap.CopyFromIcon(small);
  wxImage image = bitmap.ConvertToImage();
  EXPECT_EQ(image.GetRed(5, 0), 255);
  EXPECT_EQ(image.GetBlue(5, 0), 0);
  EXPECT_EQ(image.GetRed(5, 1), 0);
  EXPECT_EQ(image.GetBlue(5, 1), 255);
  EXPECT_EQ(host->IconListsHandedOut(), 0u) << "the plug-in handed the list back";
}

TEST_F(HostLoop, ClosingAFrameEndsWaitWith1003AndTheLoopRunsOnce) {
  ASSERT_NE(wxTheApp, nullptr);
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "frame");
  frame->Bind(wxEVT_CLOSE_WINDOW, OnFrameClose);
  frame->Show();
  frame->CallAfter([frame] { frame->Close(); });
  // A repeating timer that nobody stops outlives the loop.
  Run("ticks = 0\n"
      "corvantis.timer(5, function() ticks = ticks + 1 end, true)\n"
      "local rc = corvantis.wait()\n"
      "assert(rc == 1003, 'wait returned ' .. tostring(rc))\n"
      "assert(corvantis.wait() == 1003, 'a second wait returns 1003 at once')");
  EXPECT_EQ(wxTopLevelWindows.GetCount(), 0u) << "shut-down destroyed the frame";
  EXPECT_EQ(host->LiveTimers(), 1);
  // Unloading hands the timer back before the plug-in cleans wxWidgets up.
  host->UnloadPlugins();
  EXPECT_EQ(host->LiveTimers(), 0);
}

}  // namespace
