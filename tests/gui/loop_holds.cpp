// Commands run by a timer while a nested loop runs: a requester's dialog,
// the box of an error raised before the main loop ran, a context menu, a
// dialog shown modally, a dialog wx runs by itself, a Paste's wait for the
// clipboard, a web view's wait for its page source; or run by a handler
// that a widget calls while it waits for the answer: a sort, a cell being
// opened for editing, a list being built. Each loop works on windows and
// menus of the application; the commands that would free them (FreeApp,
// CreateApp, FreeDialog of the dialog concerned or of its parent, FreeObject
// of the menu on screen) are refused with "Cannot free object while it is
// still attached!" until the loop has returned. A list that waits for the
// script's answer keeps its rows and opens no cell meanwhile, nothing is
// built into what is being built, no second cell opens for editing while
// one is opening, and no dialog opens while the clipboard holds back the
// user's input; every other command runs. One table: each loop against a
// command of each act (velkara/holds.h), under the sanitizers in the
// sanitizer build. Each kind of hold has its loops in the table, each act
// its commands, and each loop is seen to hold its kind while the command
// runs.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <cstdlib>
#include <functional>
#include <lua.hpp>
#include <string>
#include <vector>

#include "../../backend/wxbackend.h"
#include "../../backend/wxnotify.h"
#include "displaytest.h"
#include "scripttest.h"
#include "velkara/holds.h"
#include "velkara/object.h"

namespace {

const char StillAttached[] = "Cannot free object while it is still attached!";
const char WrongUsage[] = "Wrong usage/parameters for this command!";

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
// The dialog "d3", a child of "w", that a command shows modally.
const char OtherDialogXml[] =
    "<dialog id=\"d3\" parent=\"w\"><vgroup><button>F</button></vgroup></dialog>";
// The list "dl" in "d" of the loops that bring no list of their own, which
// a command changes, and the list "el" in "d" of every loop, whose cell a
// command opens for editing (the handler vetoes the edit).
const char PlainList[] =
    "<listview id=\"dl\"><column title=\"T\"><item>b</item><item>a</item></column></listview>";
const char EditedList[] =
    "<listview id=\"el\" notify=\"StartEditing\"><column title=\"T\" editable=\"true\">"
    "<item>b</item><item>a</item></column></listview>";

// Answers nothing: notes the first dialog shown since Last was cleared (the
// loop's, not one a command shows inside it), so that the test can end it,
// and counts the modal dialogs open.
class Watcher : public wxModalDialogHook {
 public:
  wxDialog *Last = nullptr;
  wxWindow *LastParent = nullptr;
  bool LastParentDoomed = false;  // its parent or a window above it was going
  int Open = 0;

 protected:
  int Enter(wxDialog *dialog) override {
    Open++;
    if (Last) return wxID_NONE;
    Last = dialog;
    LastParent = dialog->GetParent();
    LastParentDoomed = false;
    for (wxWindow *w = LastParent; w; w = w->GetParent())
      if (w->IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(w)) LastParentDoomed = true;
    return wxID_NONE;
  }
  void Exit(wxDialog *) override { Open--; }
};
Watcher *TheWatcher = nullptr;

enum { GTK_OK = -5 };

// looping(): the nested loops running now (modal dialogs, context menus and
// every other loop that holds something).
int LoopingNow(lua_State *L) {
  lua_pushnumber(L, TheWatcher->Open + (ContextMenuSource ? 1 : 0) + HoldsOpen(-1));
  return 1;
}

// holding(kind): the holds of that kind open now.
int HoldingNow(lua_State *L) {
  lua_pushnumber(L, HoldsOpen((int)luaL_checknumber(L, 1)));
  return 1;
}

class LoopHolds : public ScriptTest {
 protected:
  static void SetUpTestSuite() {
    ScriptTest::SetUpTestSuite();
    lua_register(host->Lua(), "looping", LoopingNow);
    lua_register(host->Lua(), "holding", HoldingNow);
    Run("corvantis.passerrors(true)");
    // The handler of the lists' calls: a sort gets its order, an edit is
    // vetoed; the call named by hook_attribute runs the command first.
    Run("corvantis.handler('Velkara', function(msg)\n"
        "  if msg.attribute == hook_attribute then try_command() end\n"
        "  if msg.attribute == 'CompareItems' then\n"
        "    return msg.entry1 < msg.entry2 and -1 or (msg.entry1 > msg.entry2 and 1 or 0)\n"
        "  end\n"
        "  return 0\n"
        "end)");
    watcher = TheWatcher = new Watcher;
    watcher->Register();
  }
  static void TearDownTestSuite() {
    watcher->Unregister();
    delete watcher;
    Run("corvantis.passerrors(false)");
    Run("corvantis.handler('Velkara', nil)");
    ScriptTest::TearDownTestSuite();
  }
  void TearDown() override {
    ScriptTest::TearDown();
    PumpEvents();
  }

  // The application, with the loop's own widgets in the dialog "d" (and
  // the list "dl" there when they bring none), and the list "el".
  static void Build(const char *widgets = "") {
    Create(AppXml);
    std::string dialog = DialogXml;
    std::string own = widgets;
    if (own.find("id=\"dl\"") == std::string::npos) own += PlainList;
    own += EditedList;
    dialog.insert(dialog.find("</vgroup>"), own);
    Run("zoad.CreateDialog([[" + dialog + "]])");
    Run(std::string("zoad.CreateDialog([[") + ChildDialogXml + "]])");
    Run(std::string("zoad.CreateDialog([[") + OtherDialogXml + "]])");
    Run("zoad.Set('d', 'Open', 1)");
    PumpEvents();
  }

  // Runs the command from a script timer inside the loop that start opens
  // (or from the handler of the call named by hook, when one is given); end
  // closes the loop once the command has run. The command's outcome: "ok"
  // or its error text; "not run in a loop" when no loop opened within a
  // minute. The timer keeps looking until the loop is open: on a busy
  // machine it may be due before the loop's own start (the error box waits
  // for a timer of its own). held: the holds of kind open as the command
  // ran.
  static std::string RunInside(const std::string &command, const std::function<void()> &start,
                               const std::function<void()> &end, int kind = 0, const char *hook = nullptr,
                               int *held = nullptr) {
    Run("outcome = nil\n"
        "held = 0\n"
        "hook_attribute = " + std::string(hook ? std::string("'") + hook + "'" : "nil") + "\n"
        "function try_command()\n"
        "  if outcome ~= nil then return end\n"
        "  held = holding(" + std::to_string(kind) + ")\n"
        "  local ok, err = pcall(function() " +
        command +
        " end)\n"
        "  outcome = ok and 'ok' or tostring(err)\n"
        "end\n"
        "local since = os.time()\n"
        "command_timer = corvantis.timer(30, function(handle)\n"
        "  if hook_attribute then return end\n"
        "  if looping() == 0 then\n"
        "    if os.time() - since < 60 then return end\n"
        "    corvantis.stoptimer(handle)\n"
        "    outcome = 'not run in a loop'\n"
        "    return\n"
        "  end\n"
        "  corvantis.stoptimer(handle)\n"
        "  try_command()\n"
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
    Run("corvantis.stoptimer(command_timer) hook_attribute = nil");
    if (held) *held = atoi(Eval("held").c_str());
    if (hook && Eval("outcome") == "nil") return "not run in the call";
    return Eval("outcome");
  }

  static inline Watcher *watcher = nullptr;

 public:
  using ScriptTest::Run;
  using ScriptTest::Widget;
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
  int Kind = -1;                 // the kind of hold it opens
  const char *Widgets = "";      // its own widgets in "d"
  const char *Hook = nullptr;    // the call whose handler runs the command
  bool HoldsList = false;        // whether the list "dl" waits for the handler's answer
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

// Runs code again and again until the command has run: each run opens a
// short loop of its own, and the command's timer becomes due inside one of
// them (nothing else runs the event loop meanwhile). Events are pumped
// between runs when pump is set (a web view loads its page meanwhile).
void RepeatUntilRun(const char *code, bool pump) {
  wxStopWatch watch;
  while (LoopHolds::Outcome() == "nil" && watch.Time() < 60000) {
    LoopHolds::Run(code);
    if (pump) PumpEvents(1);
    wxMilliSleep(2);
  }
}

// Clicks the button of the save-mode file picker "dp", which has the
// keyboard focus: the picker runs its file dialog (wx runs it by itself).
void ClickPicker() {
  wxFilePickerCtrl *picker = LoopHolds::Widget<wxFilePickerCtrl>("dp");
  ASSERT_NE(picker, nullptr);
  wxWindow *button = picker->GetPickerCtrl();
  button->SetFocus();
  WaitFor([&] { return wxWindow::FindFocus() == button; });
  ASSERT_EQ(wxWindow::FindFocus(), button);
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

void EndShown() {
  wxDialog *d = LoopHolds::Shown();
  ASSERT_NE(d, nullptr);
  d->EndModal(wxID_CANCEL);
}

void Nothing() {}

const char SortedList[] =
    "<listview id=\"dl\" notify=\"CompareItems;StartEditing\"><column title=\"T\" sortable=\"true\" "
    "editable=\"true\"><item>b</item><item>a</item><item>c</item></column></listview>";
// The same list under another id, built into "d" beside "dl".
const std::string BuiltList = [] {
  std::string xml = SortedList;
  xml.replace(xml.find("id=\"dl\""), 7, "id=\"bl\"");
  return xml;
}();

const Loop Loops[] = {
    {"MessageBox", [] { LoopHolds::Run("zoad.Request('t', 'b', 'OK')"); }, EndRequester, false,
     false, true, nullptr, HoldRequester},
    {"CustomLabels", [] { LoopHolds::Run("zoad.Request('t', 'b', 'A|B')"); }, EndRequester, false,
     false, true, nullptr, HoldRequester},
    {"MessageBoxOverTheActiveDialog", [] { LoopHolds::Run("zoad.Request('t', 'b', 'OK')"); },
     EndRequester, false, true, true, "db", HoldRequester},
    {"CustomLabelsOverTheActiveDialog", [] { LoopHolds::Run("zoad.Request('t', 'b', 'A|B')"); },
     EndRequester, false, true, true, "db", HoldRequester},
    {"ErrorBox", ShowErrorBox, EndRequester, false, false, true, nullptr, HoldErrorBox},
    {"ErrorBoxOverTheActiveDialog", ShowErrorBox, EndRequester, false, true, true, "db", HoldErrorBox},
    {"ContextMenuOfTheWindowsButton", [] { ContextMenuOf("wb"); }, [] { PopDownMenu(Menu); }, true,
     false, false, nullptr, HoldContextMenu},
    {"ContextMenuOfTheDialogsButton", [] { ContextMenuOf("db"); }, [] { PopDownMenu(Menu); }, true,
     true, false, nullptr, HoldContextMenu},
    {"ChildDialogShownModally", [] { LoopHolds::Run("zoad.DoMethod('d2', 'ShowModal')"); },
     [] { Child->EndModal(0); }, false, true, false, nullptr, HoldModalDialog},
    {"FilePickersDialog", ClickPicker, EndShown, false, true, false, "db", HoldWxDialog,
     "<popfile id=\"dp\" savemode=\"true\"/>"},
    {"PasteWaitingForTheClipboard", [] { RepeatUntilRun("zoad.DoMethod('de', 'Paste')", false); }, Nothing,
     false, true, false, nullptr, HoldClipboard, "<textentry id=\"de\">x</textentry>"},
    {"WebViewWaitingForItsSource", [] { RepeatUntilRun("zoad.Get('dh', 'Contents')", true); }, Nothing,
     false, true, false, nullptr, HoldWebView,
     "<htmlview id=\"dh\" contents=\"&lt;b&gt;Hello&lt;/b&gt;\"/>"},
    {"SortOfAList", [] { LoopHolds::Run("zoad.DoMethod('dl', 'Sort')"); }, Nothing, false, true, false,
     nullptr, HoldSyncCall, SortedList, "CompareItems", true},
    {"CellOpenedForEditing", [] { LoopHolds::Run("zoad.DoMethod('dl', 'Edit', 1, 0)"); }, Nothing, false,
     true, false, nullptr, HoldCellEdit, SortedList, "StartEditing", true},
    {"ListBuiltIntoTheDialog",
     [] { LoopHolds::Run("zoad.CreateObject([[" + BuiltList + "]], 'd')"); }, Nothing, false,
     true, false, nullptr, HoldBuild, "", "CompareItems"},
};

void PrintTo(const Loop &loop, std::ostream *out) { *out << loop.Name; }

struct Command {
  const char *Name;
  const char *Code;
  // 1 always, 0 never, 2 when the loop shows the menu, 3 when it runs on
  // "d", 4 when the list "dl" waits for the handler's answer, 5 when the
  // loop builds into "d", 6 when a cell is opening for editing, 7 when the
  // loop waits for the clipboard
  int Refused;
  int Act;                               // the act the command does
  const char *Refusal = StillAttached;   // the refusal's message
};

// Shows "d3" modally and ends it from a timer inside its loop.
#define SHOW_D3_MODALLY                                                                  \
  "local t = corvantis.timer(20, function() pcall(zoad.DoMethod, 'd3', 'EndModal', 0, 1) end, true) " \
  "local ok, err = pcall(zoad.DoMethod, 'd3', 'ShowModal') "                              \
  "corvantis.stoptimer(t) "                                                               \
  "if not ok then error(err, 0) end"

const Command Commands[] = {
    {"FreeApp", "zoad.FreeApp()", 1, ActReplaceApp},
    {"CreateApp",
     "zoad.CreateApp([[<application><window><vgroup><button/></vgroup></window></application>]])",
     1, ActReplaceApp},
    {"FreeDialog of d", "zoad.FreeDialog('d')", 3, ActFree},
    // Every loop runs on "w": d belongs to it, and the requesters go to it
    // or to d. Freeing w takes d with it, and before, a context menu of d's
    // button never closed.
    {"FreeObject of w, which d belongs to",
     "zoad.DoMethod('app', 'RemoveWindow', 'w') zoad.FreeObject('w')", 1, ActFree},
    {"FreeObject of the menu once no button uses it",
     "zoad.Set('wb', 'ContextMenu', '(none)') zoad.Set('db', 'ContextMenu', '(none)') "
     "zoad.FreeObject('ctx')",
     2, ActFree},
    {"a harmless Set", "zoad.Set('wb', 'Disabled', 1)", 0, ActChangeList},
    {"a row inserted into dl", "zoad.DoMethod('dl', 'Insert', 'Bottom', 'z')", 4, ActChangeList,
     WrongUsage},
    {"a button built into d", "zoad.CreateObject([[<button>N</button>]], 'd')", 5, ActBuildInto,
     "Object \"d\" is no valid parent!"},
    {"a cell of el opened for editing", "zoad.DoMethod('el', 'Edit', 0, 0)", 6, ActEdit, WrongUsage},
    {"d3 shown modally", SHOW_D3_MODALLY, 7, ActOpenDialog, WrongUsage},
};

class EachLoop : public LoopHolds, public ::testing::WithParamInterface<Loop> {};

TEST_P(EachLoop, CommandsThatWouldFreeWhatItRunsOnAreRefusedUntilItReturns) {
  const Loop &loop = GetParam();
  for (const Command &command : Commands) {
    SCOPED_TRACE(command.Name);
    Build(loop.Widgets);
    Menu = Widget<wxMenu>("ctx");
    Child = Widget<wxDialog>("d2");
    wxWindow *dialog = Widget<wxWindow>("d");
    ASSERT_TRUE(Menu && Child && dialog);
    if (loop.Active) Activate(loop.Active);
    watcher->Last = nullptr;
    watcher->LastParent = nullptr;
    int held = 0;
    std::string outcome = RunInside(command.Code, loop.Start, loop.End, loop.Kind, loop.Hook, &held);
    // The loop holds what it runs on in the registry, under its own kind.
    EXPECT_GT(held, 0) << HoldKinds[loop.Kind].Name;
    // A requester's dialog went to the active window.
    if (loop.Requester) {
      EXPECT_EQ(watcher->LastParent == dialog, loop.HoldsDialog);
    }
    bool refused = command.Refused == 1 || (command.Refused == 2 && loop.ShowsMenu) ||
                   (command.Refused == 3 && loop.HoldsDialog) || (command.Refused == 4 && loop.HoldsList) ||
                   (command.Refused == 5 && loop.Kind == HoldBuild) ||
                   (command.Refused == 6 && loop.Kind == HoldCellEdit) ||
                   (command.Refused == 7 && loop.Kind == HoldClipboard);
    if (refused) {
      EXPECT_NE(outcome.find(command.Refusal), std::string::npos) << outcome;
    } else {
      EXPECT_EQ(outcome, "ok");
    }
    EXPECT_EQ(ModalDepth(), 0);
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
  EXPECT_EQ(ModalDepth(), 0);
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

// Every kind of hold has its loops in the table above: a new kind of loop
// gets its rows there, against every command.
TEST(LoopKinds, EachKindOfHoldHasItsLoopsInTheTable) {
  for (int kind = 0; kind < HOLD_KINDS; kind++) {
    ASSERT_NE(HoldKinds[kind].Name, nullptr) << "kind " << kind << " has no row of rules";
    bool found = false;
    for (const Loop &loop : Loops) found = found || loop.Kind == kind;
    EXPECT_TRUE(found) << "no loop in the table holds a " << HoldKinds[kind].Name;
  }
}

// Every act has its commands in the table above: a new act gets a command
// there, against every loop.
TEST(LoopKinds, EachActHasItsCommandsInTheTable) {
  for (int act = 0; act < HOLD_ACTS; act++) {
    bool found = false;
    for (const Command &command : Commands) found = found || command.Act == act;
    EXPECT_TRUE(found) << "no command in the table does act " << act;
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, EachLoop, ::testing::ValuesIn(Loops),
                         [](const ::testing::TestParamInfo<Loop> &info) {
                           return info.param.Name;
                         });

}  // namespace
