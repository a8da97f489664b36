// Context menus outlive the main loop: whoever owns a ContextMenu (a widget
// from the XML, a widget given its menu by Set, a widget of a dialog made by
// CreateDialog, a detached widget appended to a window, the application),
// and however the loop ends (the script quits, the user closes the window),
// FreeApp afterwards frees every record without touching the menu's backend
// object as a string. The main loop runs once per process, so each case runs
// in a process of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <lua.hpp>
#include <string>

#include <wx/toplevel.h>

#include "testsupport.h"
#include "velkara/object.h"

namespace {

struct Case {
  const char *Name;
  const char *AppAttrs;  // attributes of <application>
  const char *Inner;     // the window's root group
  const char *Setup;     // script run after CreateApp, before the loop
};

const char *const Plain = R"(<button id="other">b</button><hgroup id="framed" frame="true"><button>c</button></hgroup>)";

const Case Owners[] = {
    {"Widget", "",
     R"(<listview id="list" contextmenu="ctx"><column title="Name"></column></listview>)", ""},
    {"WidgetBySet", "", "", "zoad.Set('other', 'ContextMenu', 'ctx')"},
    {"DialogWidget", "", "",
     R"(zoad.CreateDialog([[<dialog id="dlg" title="d" open="true"><vgroup>
        <button id="dbutton" contextmenu="ctx">x</button></vgroup></dialog>]]))"},
    {"AppendedWidget", "", "",
     R"(zoad.CreateObject([[<button id="loose" contextmenu="ctx">x</button>]], 'framed')
        zoad.DoMethod('framed', 'InitChange')
        zoad.DoMethod('framed', 'Append', 'loose')
        zoad.DoMethod('framed', 'ExitChange'))"},
    {"Application", R"( contextmenu="ctx")", "", ""},
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.Name; }

std::string App(const Case &c) {
  return std::string("<application") + c.AppAttrs +
         R"(><menu id="ctx" title="File"><item id="a">Open</item></menu>)"
         R"(<window id="win" title="t" open="true"><vgroup id="root">)" +
         c.Inner + Plain + "</vgroup></window></application>";
}

// corvantis.closewindow(id): the user closes the object's top-level window.
int ApiCloseWindow(lua_State *L) {
  ZoadObject *o = FindObjectById(luaL_checkstring(L, 1));
  wxWindow *w = o ? dynamic_cast<wxWindow *>((wxObject *)o->BackendObject) : nullptr;
  if (!w) return luaL_error(L, "no window %s", lua_tostring(L, 1));
  wxGetTopLevelParent(w)->Close();
  return 0;
}

// Ends the case's process without running exit handlers in a process whose
// wxWidgets was never cleaned up; its home folder goes first.
[[noreturn]] void EndCase(int code) {
  RemoveTempFolders();
  _exit(code);
}

// Runs one case to its end; exits 0 when the script ran through and FreeApp
// returned every host allocation the application made. Failures exit 1 (a
// host abort or a sanitizer report ends the process otherwise).
void RunCase(const Case &c, bool userCloses) {
  cvhost::Host *host = NewScriptHost();
  lua_State *L = host->Lua();
  lua_getglobal(L, "corvantis");
  lua_pushcfunction(L, ApiCloseWindow);
  lua_setfield(L, -2, "closewindow");
  lua_pop(L, 1);
  std::string xml = App(c);
  std::string script = "corvantis.require('velkara')\n"
                       "before = corvantis.allocations().total\n"
                       "zoad.CreateApp([[" + xml + "]])\n" + c.Setup + "\n" +
                       (userCloses ? "corvantis.timer(300, function() corvantis.closewindow('win') end)\n"
                                   : "corvantis.timer(300, function() corvantis.quit(0) end)\n") +
                       "result = corvantis.wait()\n"
                       "zoad.FreeApp()\n"
                       "left = corvantis.allocations().total - before\n";
  if (luaL_dostring(L, script.c_str()) != 0) {
    fprintf(stderr, "script error: %s\n", lua_tostring(L, -1));
    EndCase(1);
  }
  lua_getglobal(L, "result");
  int result = (int)lua_tonumber(L, -1);
  lua_getglobal(L, "left");
  int left = (int)lua_tonumber(L, -1);
  int expected = userCloses ? 1003 : 0;
  if (result != expected) {
    fprintf(stderr, "wait returned %d, expected %d\n", result, expected);
    EndCase(1);
  }
  if (left != 0) {
    fprintf(stderr, "%d host allocations left after FreeApp\n", left);
    EndCase(1);
  }
  EndCase(0);
}

class ContextMenuAfterLoop : public ::testing::TestWithParam<std::tuple<Case, bool>> {};

TEST_P(ContextMenuAfterLoop, FreeAppFreesEveryRecordOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Case &c = std::get<0>(GetParam());
  bool userCloses = std::get<1>(GetParam());
  EXPECT_EXIT(RunCase(c, userCloses), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(OwnersAndEndings, ContextMenuAfterLoop,
                         ::testing::Combine(::testing::ValuesIn(Owners), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Case, bool>> &info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  (std::get<1>(info.param) ? "UserCloses" : "ScriptQuits");
                         });

}  // namespace
