// Commands run by a timer while a nested loop runs: a requester's dialog,
// the box of an error raised before the main loop ran, a context menu, a
// dialog shown modally. Each loop works on windows and
// menus of the application; the commands that would free them (FreeApp,
// CreateApp, FreeDialog of the dialog concerned or of its parent, FreeObject
// of the menu on screen) are refused with "Cannot free object while it is
// still attached!" until the loop has returned, and every other one runs.
// One table: each loop against each command, under the sanitizers in the
// sanitizer build.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <lua.hpp>
#include <string>
#include <vector>

#include "../../backend/wxbackend.h"
#include "../../backend/wxnotify.h"
#include "displaytest.h"
#include "scripttest.h"
#include "velkara/object.h"

namespace {

const char StillAttached[] = "Cannot free object while it is still attached!";

// The window "w" with a button "wb", the dialog "d" (a child of "w") with a
// button "db", both buttons with the context menu "ctx", and the dialog
// "d2", a child of "d", for ShowModal.
const char AppXml[] =
    "<application id=\"app\"><menu id=\"ctx\" title=\"C\"><item id=\"cut\">Cut</item></menu>"
    "<window id=\"w\" open=\"true\"><vgroup><button id=\"wb\" contextmenu=\"ctx\">B</button>"
    "</vgroup></window></application>";
const char DialogXml[] =
    "<dialog id=\"d\" parent=\"w\"><vgroup>"
    "<button id=\"db\" contextmenu=\"ctx\">D</button></vgroup></dialog>";
const char ChildDialogXml[] =
    "<dialog id=\"d2\" parent=\"d\"><vgroup><button>E</button></vgroup></dialog>";

// Answers nothing: notes the dialog shown last, so that the test can end it,
// and counts the modal dialogs open.
class Watcher : public wxModalDialogHook {
 public:
  wxDialog *Last = nullptr;
  wxWindow *LastParent = nullptr;
  bool LastParentDoomed = false;  // its parent or a window above it was going
  int Open = 0;

 protected:
  int Enter(wxDialog *dialog) override {
    Last = dialog;
    LastParent = dialog->GetParent();
    LastParentDoomed = false;
    for (wxWindow *w = LastParent; w; w = w->GetParent())
      if (w->IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(w)) LastParentDoomed = true;
    Open++;
    return wxID_NONE;
  }
  void Exit(wxDialog *) override { Open--; }
};
Watcher *TheWatcher = nullptr;

enum { GTK_OK = -5 };

// looping(): the nested loops running now (modal dialogs and context menus).
int LoopingNow(lua_State *L) {
  lua_pushnumber(L, TheWatcher->Open + (ContextMenuSource ? 1 : 0));
  return 1;
}

class LoopHolds : public ScriptTest {
 protected:
  static void SetUpTestSuite() {
    ScriptTest::SetUpTestSuite();
    lua_register(host->Lua(), "looping", LoopingNow);
    Run("corvantis.passerrors(true)");
    watcher = TheWatcher = new Watcher;
    watcher->Register();
  }
  static void TearDownTestSuite() {
    watcher->Unregister();
    delete watcher;
    Run("corvantis.passerrors(false)");
    ScriptTest::TearDownTestSuite();
  }
  void TearDown() override {
    ScriptTest::TearDown();
    PumpEvents();
  }

  static void Build() {
    Create(AppXml);
    Run(std::string("zoad.CreateDialog([[") + DialogXml + "]])");
    Run(std::string("zoad.CreateDialog([[") + ChildDialogXml + "]])");
    Run("zoad.Set('d', 'Open', 1)");
    PumpEvents();
  }

  // Runs the command from a script timer inside the loop that start opens;
  // end closes the loop once the command has run. The command's outcome:
  // "ok" or its error text; "not run in a loop" when no loop opened within
  // a minute. The timer keeps looking until the loop is open: on a busy
  // machine it may be due before the loop's own start (the error box waits
  // for a timer of its own).
  static std::string RunInside(const std::string &command, const std::function<void()> &start,
                               const std::function<void()> &end) {
    Run("outcome = nil\n"
        "local since = os.time()\n"
        "command_timer = corvantis.timer(30, function(handle)\n"
        "  if looping() == 0 then\n"
        "    if os.time() - since < 60 then return end\n"
        "    corvantis.stoptimer(handle)\n"
        "    outcome = 'not run in a loop'\n"
        "    return\n"
        "  end\n"
        "  corvantis.stoptimer(handle)\n"
        "  local ok, err = pcall(function() " +
        command +
        " end)\n"
        "  outcome = ok and 'ok' or tostring(err)\n"
        "end, true)");
    wxTimer poll;
    bool ended = false;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
      if (Eval("outcome") == "nil") return;
      if (!ended) {
        ended = true;
        end();
      } else if (ContextMenuSource) {
        // A popup menu closed before it was on screen stays open: again.
        end();
      }
    });
    poll.Start(10);
    start();
    poll.Stop();
    // A loop that never opened leaves the timer looking: it must not run the
    // command in the next case's loop.
    Run("corvantis.stoptimer(command_timer)");
    return Eval("outcome");
  }

  static inline Watcher *watcher = nullptr;

 public:
  using ScriptTest::Run;
  static wxDialog *Shown() { return watcher->Last; }
  static std::string Outcome() { return Eval("outcome"); }
};

// A nested loop: how the test opens it and ends it, and whether it runs on
// the dialog "d": a context menu of its widget, a child of it shown
// modally, a requester's dialog that wx gave to "d" as the active window.
struct Loop {
  const char *Name;
  std::function<void()> Start;
  std::function<void()> End;
  bool ShowsMenu;
  bool HoldsDialog;              // whether "d" is held
  bool Requester;                // its dialog went to "d" exactly when HoldsDialog
  const char *Active = nullptr;  // the widget whose window is made active first
};

// Makes the object's top-level window the active one: wxWidgets gives a
// dialog without a parent the active window as its parent.
void Activate(const char *id) {
  ZoadObject *o = FindObjectById(id);
  wxWindow *w = o ? dynamic_cast<wxWindow *>((wxObject *)o->BackendObject) : nullptr;
  ASSERT_NE(w, nullptr) << id;
  wxWindow *top = wxGetTopLevelParent(w);
  top->Raise();
  w->SetFocus();
  ASSERT_TRUE(WaitFor([&] {
    wxWindow *active = wxGetActiveWindow();
    return active && wxGetTopLevelParent(active) == top;
  })) << id << " did not become active";
}

void ContextMenuOf(const char *id) {
  ZoadObject *o = FindObjectById(id);
  wxWindow *w = o ? dynamic_cast<wxWindow *>((wxObject *)o->BackendObject) : nullptr;
  ASSERT_NE(w, nullptr) << id;
  wxContextMenuEvent event(wxEVT_CONTEXT_MENU, w->GetId(), w->ClientToScreen(wxPoint(3, 3)));
  event.SetEventObject(w);
  w->ProcessWindowEvent(event);
}

// The menu "ctx" and the dialog "d2" of the case that runs.
wxMenu *Menu = nullptr;
wxDialog *Child = nullptr;

// A script timer fails before the main loop ever ran: the error is shown in
// a box (the host does not let it pass), whose loop runs until the command
// has run and the box is answered.
void ShowErrorBox() {
  LoopHolds::Run("corvantis.passerrors(false) corvantis.timer(1, function() error('boom') end)");
  WaitFor([] { return LoopHolds::Outcome() != "nil"; });
  LoopHolds::Run("corvantis.passerrors(true)");
}

void EndRequester() {
  wxDialog *d = LoopHolds::Shown();
  ASSERT_NE(d, nullptr);
  if (dynamic_cast<wxMessageDialog *>(d))
    NativeResponse(d, GTK_OK);
  else
    d->EndModal(wxID_OK);
}

const Loop Loops[] = {
    {"MessageBox", [] { LoopHolds::Run("zoad.Request('t', 'b', 'OK')"); }, EndRequester, false,
     false, true},
    {"CustomLabels", [] { LoopHolds::Run("zoad.Request('t', 'b', 'A|B')"); }, EndRequester, false,
     false, true},
    {"MessageBoxOverTheActiveDialog", [] { LoopHolds::Run("zoad.Request('t', 'b', 'OK')"); },
     EndRequester, false, true, true, "db"},
    {"CustomLabelsOverTheActiveDialog", [] { LoopHolds::Run("zoad.Request('t', 'b', 'A|B')"); },
     EndRequester, false, true, true, "db"},
    {"ErrorBox", ShowErrorBox, EndRequester, false, false, true},
    {"ErrorBoxOverTheActiveDialog", ShowErrorBox, EndRequester, false, true, true, "db"},
    {"ContextMenuOfTheWindowsButton", [] { ContextMenuOf("wb"); }, [] { PopDownMenu(Menu); }, true,
     false, false},
    {"ContextMenuOfTheDialogsButton", [] { ContextMenuOf("db"); }, [] { PopDownMenu(Menu); }, true,
     true, false},
    {"ChildDialogShownModally", [] { LoopHolds::Run("zoad.DoMethod('d2', 'ShowModal')"); },
     [] { Child->EndModal(0); }, false, true, false},
};

void PrintTo(const Loop &loop, std::ostream *out) { *out << loop.Name; }

struct Command {
  const char *Name;
  const char *Code;
  int Refused;  // 1 always, 0 never, 2 when the loop shows the menu, 3 when it runs on "d"
};

const Command Commands[] = {
    {"FreeApp", "zoad.FreeApp()", 1},
    {"CreateApp",
     "zoad.CreateApp([[<application><window><vgroup><button/></vgroup></window></application>]])",
     1},
    {"FreeDialog of d", "zoad.FreeDialog('d')", 3},
    // Every loop runs on "w": d belongs to it, and the requesters go to it
    // or to d. Freeing w takes d with it, and before, a context menu of d's
    // button never closed.
    {"FreeObject of w, which d belongs to",
     "zoad.DoMethod('app', 'RemoveWindow', 'w') zoad.FreeObject('w')", 1},
    {"FreeObject of the menu once no button uses it",
     "zoad.Set('wb', 'ContextMenu', '(none)') zoad.Set('db', 'ContextMenu', '(none)') "
     "zoad.FreeObject('ctx')",
     2},
    {"a harmless Set", "zoad.Set('wb', 'Disabled', 1)", 0},
};

class EachLoop : public LoopHolds, public ::testing::WithParamInterface<Loop> {};

TEST_P(EachLoop, CommandsThatWouldFreeWhatItRunsOnAreRefusedUntilItReturns) {
  const Loop &loop = GetParam();
  for (const Command &command : Commands) {
    SCOPED_TRACE(command.Name);
    Build();
    Menu = Widget<wxMenu>("ctx");
    Child = Widget<wxDialog>("d2");
    wxWindow *dialog = Widget<wxWindow>("d");
    ASSERT_TRUE(Menu && Child && dialog);
    if (loop.Active) Activate(loop.Active);
    watcher->Last = nullptr;
    watcher->LastParent = nullptr;
    std::string outcome = RunInside(command.Code, loop.Start, loop.End);
    // A requester's dialog went to the active window.
    if (loop.Requester) {
      EXPECT_EQ(watcher->LastParent == dialog, loop.HoldsDialog);
    }
    bool refused = command.Refused == 1 || (command.Refused == 2 && loop.ShowsMenu) ||
                   (command.Refused == 3 && loop.HoldsDialog);
    if (refused) {
      EXPECT_NE(outcome.find(StillAttached), std::string::npos) << outcome;
    } else {
      EXPECT_EQ(outcome, "ok");
    }
    EXPECT_EQ(ModalStack.Depth, 0);
    EXPECT_EQ(ContextMenuSource, nullptr);
    // Once the loop has returned the commands run again.
    Run("zoad.FreeApp()");
    PumpEvents();
  }
}

// A window freed while a window of its own is open: wx deletes that one
// with it at its next idle pass, which a requester's loop runs. A requester
// opened in the same turn, while the child is the active window, must not
// take it for its parent: the box would be left on a deleted window.
TEST_P(EachLoop, ARequesterTakesNoWindowThatGoesWithAFreedOne) {
  const Loop &loop = GetParam();
  // The requesters a script opens at once (the error box waits for a timer).
  if (!loop.Requester || loop.Active || std::string(loop.Name).rfind("ErrorBox", 0) == 0)
    GTEST_SKIP() << "not a requester the script opens itself";
  Create("<application id=\"app\"><window id=\"w\" open=\"true\"><vgroup><button>B</button>"
         "</vgroup></window><window id=\"c\" parent=\"w\" open=\"true\"><vgroup>"
         "<button id=\"cb\">C</button></vgroup></window></application>");
  PumpEvents();
  Activate("cb");
  watcher->Last = nullptr;
  wxTimer end;
  end.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
    if (watcher->Last && watcher->Open) loop.End();
  });
  end.Start(50);
  // The same turn: no idle pass between the free and the requester.
  Run("zoad.DoMethod('app', 'RemoveWindow', 'w') zoad.FreeObject('w')");
  loop.Start();
  end.Stop();
  ASSERT_NE(watcher->Last, nullptr);
  EXPECT_FALSE(watcher->LastParentDoomed);
  EXPECT_EQ(ModalStack.Depth, 0);
  PumpEvents();
}

// A context menu on screen, and inside its loop the group that holds its
// widget is taken out of the window: the widget stays among the window's
// own widgets, which go with the window. Freeing the window is refused until
// the menu has closed; before, the menu's widget went with it and the menu
// never closed.
TEST_P(EachLoop, AMenuHoldsTheWindowOfAGroupTakenOutAroundItsWidget) {
  const Loop &loop = GetParam();
  if (std::string(loop.Name) != "ContextMenuOfTheWindowsButton") GTEST_SKIP() << "the window's context menu only";
  Create("<application id=\"app\"><menu id=\"ctx\" title=\"C\"><item>Cut</item></menu>"
         "<window id=\"w\" open=\"true\"><vgroup id=\"root\"><button>A</button><vgroup id=\"g\">"
         "<button id=\"gb\" contextmenu=\"ctx\">G</button></vgroup></vgroup></window></application>");
  PumpEvents();
  Menu = Widget<wxMenu>("ctx");
  ASSERT_NE(Menu, nullptr);
  std::string outcome = RunInside(
      "zoad.DoMethod('root', 'Remove', 'g') zoad.DoMethod('app', 'RemoveWindow', 'w') zoad.FreeObject('w')",
      [] { ContextMenuOf("gb"); }, loop.End);
  EXPECT_NE(outcome.find(StillAttached), std::string::npos) << outcome;
  EXPECT_EQ(ContextMenuSource, nullptr);
  // Once the menu has closed the window goes.
  Run("zoad.FreeObject('w')");
  Run("zoad.FreeApp()");
  PumpEvents();
}

INSTANTIATE_TEST_SUITE_P(Loops, EachLoop, ::testing::ValuesIn(Loops),
                         [](const ::testing::TestParamInfo<Loop> &info) {
                           return info.param.Name;
                         });

}  // namespace
