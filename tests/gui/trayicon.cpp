// The tray icon: on a desktop without a notification area SetTrayIcon fails
// cleanly and makes nothing; the right-click menu is the application's
// context menu; with a tray (trayer started on the test's X server, when it
// is installed) the icon is made once, hidden and shown again, and a left
// click posts event 16 to the application's host context.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/taskbar.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "displaytest.h"
#include "host_display.h"
#include "velkara/backend.h"
#include "velkara/commands.h"
#include "velkara/entry.h"
#include "velkara/errors.h"
#include "velkara/object.h"
#include "velkara/tables.h"
#include "../../backend/wxbackend.h"
#include "../../display/wxtaskbaricon.h"

// GDK's X error traps, from the GDK that wxWidgets runs on.
extern "C" {
struct _GdkDisplay;
_GdkDisplay *gdk_display_get_default(void);
void gdk_x11_display_error_trap_push(_GdkDisplay *display);
void gdk_x11_display_error_trap_pop_ignored(_GdkDisplay *display);
}

namespace {

// Calls the tray's own menu virtual, which wxWidgets keeps protected: a
// member pointer named inside a derived class reaches it on any tray icon.
struct TrayMenuAccess : wxTaskBarIcon {
  static wxMenu *Call(wxTaskBarIcon *icon) { return (icon->*(&TrayMenuAccess::GetPopupMenu))(); }
};
wxMenu *TrayIconMenu() { return TrayMenuAccess::Call(TrayIcon); }

class Tray : public ::testing::Test {
 protected:
  void SetUp() override {
    StartPluginWithHost(host, &info);
    layer = &host.Displays();
  }
  void TearDown() override {
    delete TrayIcon;
    TrayIcon = nullptr;
    if (trayer > 0) {
      kill(trayer, SIGTERM);
      waitpid(trayer, nullptr, 0);
    }
    PumpEvents();
    if (trapped) gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
  }
  // Starts trayer on this X server; false when it is not installed or no
  // notification area came up.
  bool StartTray() {
    if (access("/usr/bin/trayer", X_OK) != 0) return false;
    trayer = fork();
    if (trayer == 0) {
      execl("/usr/bin/trayer", "trayer", (char *)nullptr);
      _exit(127);
    }
    if (!WaitFor([] { return wxTaskBarIcon::IsAvailable(); })) return false;
    // trayer claims the tray selection before its panel is fully up and
    // replaces windows for a moment; GTK's docking of an icon then now and
    // again reaches a window that is already gone, and the X error would end
    // the test program. Those errors belong to the tray host's start-up, not
    // to the icon code under test: they are trapped for the test's length.
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    trapped = true;
    return true;
  }

  cvhost::Host host;
  CvPluginInfo info{};
  cvhost::DisplayLayer *layer = nullptr;
  pid_t trayer = 0;
  bool trapped = false;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(16 * 16, 0xff3366cc);
};

TEST_F(Tray, WithoutANotificationAreaNothingIsMade) {
  if (wxTaskBarIcon::IsAvailable()) GTEST_SKIP() << "this X server has a notification area";
  CvTag tags[] = {{CV_TRAY_TOOLTIP, (intptr_t) "Tip"}, {0, 0}};
  EXPECT_EQ(SetTrayIcon(host.Lua(), pixels.data(), 16, 16, tags), 0);
  EXPECT_EQ(TrayIcon, nullptr);
  // Hiding an icon that does not exist succeeds and does nothing.
  EXPECT_EQ(SetTrayIcon(host.Lua(), nullptr, 16, 16, tags), 1);
  EXPECT_EQ(TrayIcon, nullptr);
  // No picture: refused before the tray is even looked for.
  EXPECT_EQ(SetTrayIcon(host.Lua(), pixels.data(), 0, 16, nullptr), 0);
  EXPECT_EQ(SetTrayIcon(host.Lua(), pixels.data(), 16, -1, nullptr), 0);
  EXPECT_EQ(TrayIcon, nullptr);
}

TEST_F(Tray, TheMenuIsTheApplicationsContextMenu) {
  ZoadObject *saved = ApplicationObject;
  SetApplicationRecord(nullptr);
  EXPECT_EQ(TrayPopupMenu(), nullptr);

  ZoadObject app{};
  TagPair none[] = {{TAG_DONE, 0}};
  app.CreationTags = none;
  SetApplicationRecord(&app);
  EXPECT_EQ(TrayPopupMenu(), nullptr);

  wxMenu menu;
  TagPair with[] = {{TAG_Application_ContextMenu, (intptr_t)&menu}, {TAG_DONE, 0}};
  app.CreationTags = with;
  EXPECT_EQ(TrayPopupMenu(), &menu);
  EXPECT_EQ(TrayPopupMenu(), &menu) << "the menu stays the application's";
  SetApplicationRecord(saved);
}

TEST_F(Tray, OneIconHiddenShownAndClicked) {
  if (!StartTray()) GTEST_SKIP() << "no notification area (trayer is not installed or did not start)";
  CvTag tags[] = {{CV_TRAY_TOOLTIP, (intptr_t) "First"}, {99, 1}, {CV_TRAY_TOOLTIP, (intptr_t) "Last"},
                  {0, 0}};
  ASSERT_EQ(SetTrayIcon(host.Lua(), pixels.data(), 16, 16, tags), 1);
  wxTaskBarIcon *first = TrayIcon;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsIconInstalled());

  // A second icon replaces the picture of the same tray icon.
  std::vector<uint32_t> other(24 * 24, 0xffcc3366);
  EXPECT_EQ(SetTrayIcon(host.Lua(), other.data(), 24, 24, nullptr), 1);
  EXPECT_EQ(TrayIcon, first);
  // A picture that cannot be made leaves the icon as it was.
  EXPECT_EQ(SetTrayIcon(host.Lua(), other.data(), 0, 0, nullptr), 0);
  EXPECT_EQ(TrayIcon, first);
  EXPECT_TRUE(first->IsIconInstalled());

  // Without pixels the icon is only hidden; pixels show it again.
  EXPECT_EQ(SetTrayIcon(host.Lua(), nullptr, 0, 0, nullptr), 1);
  EXPECT_EQ(TrayIcon, first);
  EXPECT_FALSE(first->IsIconInstalled());
  EXPECT_EQ(SetTrayIcon(host.Lua(), pixels.data(), 16, 16, nullptr), 1);
  EXPECT_TRUE(first->IsIconInstalled());

  // A left click goes to the application's host context without payload.
  layer->ClearRecords();
  wxTaskBarIconEvent click(wxEVT_TASKBAR_LEFT_DOWN, TrayIcon);
  TrayIcon->ProcessEvent(click);
  ASSERT_EQ(layer->posted.size(), 1u);
  EXPECT_EQ(layer->posted[0].Kind, CV_EVENT_TRAY);
  EXPECT_EQ(layer->posted[0].Receiver, GetHostContext());
  EXPECT_EQ(layer->posted[0].Display, nullptr);

  // The right-click menu is the application's context menu.
  ZoadObject *saved = ApplicationObject;
  ZoadObject app{};
  wxMenu menu;
  TagPair with[] = {{TAG_Application_ContextMenu, (intptr_t)&menu}, {TAG_DONE, 0}};
  app.CreationTags = with;
  SetApplicationRecord(&app);
  EXPECT_EQ(TrayIconMenu(), &menu);
  SetApplicationRecord(nullptr);
  EXPECT_EQ(TrayIconMenu(), nullptr);
  SetApplicationRecord(saved);
}

// The tray's menu runs a loop of its own, in which timers run: FreeApp and
// CreateApp from there are refused until the menu has closed (they would
// free the menu on screen).
TEST_F(Tray, TheApplicationStaysWhileTheTrayMenuIsOpen) {
  if (!StartTray()) GTEST_SKIP() << "no notification area (trayer is not installed or did not start)";
  lua_State *L = host.Lua();
  lua_pushstring(L, "<application contextmenu=\"ctx\"><menu id=\"ctx\" title=\"C\"><item>Cut</item>"
                    "</menu><window><vgroup><button/></vgroup></window></application>");
  ASSERT_EQ(CmdCreateApp(L), 0);
  lua_settop(L, 0);
  ASSERT_EQ(SetTrayIcon(L, pixels.data(), 16, 16, nullptr), 1);
  wxMenu *menu = TrayPopupMenu();
  ASSERT_NE(menu, nullptr);
  int freeApp = -1, createApp = -1;
  bool tried = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
    if (!tried) {
      tried = true;
      freeApp = CmdFreeApp(L);
      lua_pushstring(L, "<application><window><vgroup><button/></vgroup></window></application>");
      createApp = CmdCreateApp(L);
      lua_settop(L, 0);
    }
    // Again on every tick: a menu closed before it was on the screen stays open.
    if (ApplicationObject) PopDownMenu(menu);
  });
  timer.Start(50);
  TrayIcon->PopupMenu(menu);
  timer.Stop();
  EXPECT_EQ(freeApp, RegisteredErrors[MSG_StillAttached]);
  EXPECT_EQ(createApp, RegisteredErrors[MSG_StillAttached]);
  EXPECT_EQ(CmdFreeApp(L), 0) << "once the menu has closed";
}

}  // namespace
