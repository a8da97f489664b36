// Modal levels shared by modal dialogs and requesters, the default close
// handlers of top-level windows, and the routing of host errors raised
// inside callbacks.
#include "wxbackend.h"

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include "velkara/errors.h"
#include "velkara/events.h"
#include "velkara/holds.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"

ModalStackRecord ModalStack;
int ModalErrorSlot = 0;

static int InternalModalCode() { return RegisteredErrors[MSG_Internal]; }

// The level innermost first that RunModal opened for dialog, 0 for none.
static int LevelOf(wxDialog *dialog) {
  for (int level = ModalStack.Depth; level > 0; level--)
    if (!ModalStack.Native[level] && ModalStack.Window[level] == dialog) return level;
  return 0;
}

// A level has returned: the one below it is innermost again, and an end
// asked for it meanwhile takes effect now.
static void PopModalLevel() {
  if (ModalStack.Depth > 0) ModalStack.Depth--;
  int level = ModalStack.Depth;
  if (level <= 0 || !ModalStack.EndPending[level]) return;
  ModalStack.EndPending[level] = 0;
  wxDialog *dialog = ModalStack.Window[level];
  if (!ModalStack.Native[level] && dialog && dialog->IsModal()) dialog->EndModal(ModalStack.PendingResult[level]);
}

int EndModalLevel(wxDialog *dialog, int result) {
  int level = LevelOf(dialog);
  if (level && level < ModalStack.Depth) {
    ModalStack.EndPending[level] = 1;
    ModalStack.PendingResult[level] = result;
  } else if (dialog->IsModal()) {
    dialog->EndModal(result);
  }
  return level;
}

int RunModal(wxDialog *dialog, int place) {
  ModalErrorSlot = 0;
  if (ModalStack.Depth >= MODAL_MAX_DEPTH) {
    ModalErrorSlot = NestingErrorCode();
    return 0;
  }
  if (int rc = MayAct(ActOpenDialog, nullptr)) {
    ModalErrorSlot = rc;
    return 0;
  }
  // Opened before anything can run: the level holds its dialog, and the
  // record shown in it, from now on.
  HoldScope hold(HoldModalDialog, FindObjectByWidget((wxObject *)dialog), nullptr, (wxObject *)dialog);
  if (!hold) {
    ModalErrorSlot = NestingErrorCode();
    return 0;
  }
  int level = ++ModalStack.Depth;
  ModalStack.Native[level] = 0;
  ModalStack.Ended[level] = 0;
  ModalStack.EndPending[level] = 0;
  ModalStack.Window[level] = dialog;
  ModalStack.Hold[level] = hold.Handle;
  if (place && PlaceTopLevel) PlaceTopLevel(dialog);
  int result = dialog->ShowModal();
  if (ModalStack.Ended[level] && ModalErrorSlot == 0) ModalErrorSlot = InternalModalCode();
  // An EndModal that asked for the dialog to be freed meanwhile: the level
  // ends as its close box ends it, on which ShowModal frees the dialog.
  HoldRecord *held = hold.Record();
  if (held && (held->Word & HOLD_FREE_AFTER) && ModalErrorSlot == 0) ModalErrorSlot = InternalModalCode();
  ModalStack.Hold[level] = 0;
  PopModalLevel();
  return result;
}

bool ScriptEndsModal(wxDialog *dialog) { return LevelOf(dialog) != 0; }

int PushRequesterLevel(void) {
  ModalErrorSlot = 0;
  if (ModalStack.Depth >= MODAL_MAX_DEPTH) return NestingErrorCode();
  // No input would reach the requester's dialog inside a wait for the
  // clipboard.
  if (int rc = MayAct(ActOpenDialog, nullptr)) return rc;
  // The window the dialog goes to is known once wx shows it (ModalHook).
  int hold = OpenHold(HoldRequester, nullptr, nullptr, nullptr);
  if (!hold) return NestingErrorCode();
  ModalStack.Native[++ModalStack.Depth] = 1;
  ModalStack.EndPending[ModalStack.Depth] = 0;
  ModalStack.Hold[ModalStack.Depth] = hold;
  return 0;
}

void PopRequesterLevel(void) {
  if (ModalStack.Depth > 0) {
    CloseHold(ModalStack.Hold[ModalStack.Depth]);
    ModalStack.Hold[ModalStack.Depth] = 0;
  }
  PopModalLevel();
}

namespace {

// The record of window, or of the nearest window above it that has one.
ZoadObject *RecordAround(wxWindow *window) {
  for (wxWindow *w = window; w; w = w->GetParent())
    if (ZoadObject *rec = FindObjectByWidget((wxObject *)w)) return rec;
  return nullptr;
}

// The window a dialog wx shows goes to, as a hold's window.
void *HeldWindow(wxDialog *dialog) {
  wxWindow *parent = dialog->GetParent();
  return parent ? (void *)(wxObject *)parent : nullptr;
}

// Every modal dialog wx runs passes through here. A requester's dialog, and
// the error box, go to the window wx gives them (made without a parent, they
// get the active window, else the main one, and die with it): that window
// is noted in the innermost requester level's hold, else in the error box's.
// Dialogs of RunModal are held by their own levels. Any other is one that
// wx runs by itself (a save-mode file picker's file dialog, which the
// picker's button runs from its click and deletes when the loop returns):
// until it returns it holds the window it belongs to and the object it was
// opened for (the picker whose button was clicked), or wx is told not to
// show it when no more loops can be held.
class ModalHook : public wxModalDialogHook {
 protected:
  int Enter(wxDialog *dialog) override {
    // wx announces a dialog again from its base class's ShowModal.
    HoldRecord *own = HoldOf(InnermostHold(HoldWxDialog));
    if (own && own->Runner == dialog) {
      own->Word++;
      return wxID_NONE;
    }
    int level = ModalStack.Depth;
    bool requester = level > 0 && ModalStack.Native[level];
    HoldRecord *asker = requester ? HoldOf(ModalStack.Hold[level]) : nullptr;
    HoldRecord *errorBox = HoldOf(InnermostHold(HoldErrorBox));
    if (asker && !asker->Window) asker->Window = HeldWindow(dialog);
    else if (errorBox && !errorBox->Window) errorBox->Window = HeldWindow(dialog);
    if (requester || errorBox || (level > 0 && ModalStack.Window[level] == dialog)) return wxID_NONE;
    // The object the dialog was opened for: wx tells neither the dialog
    // (a file picker's button makes its dialog without a parent, and wx
    // gives it the active window) nor the hook, so it is the record around
    // the widget that has the keyboard focus: the button that was clicked.
    ZoadObject *opener = RecordAround(wxWindow::FindFocus());
    int hold = OpenHold(HoldWxDialog, opener, nullptr, HeldWindow(dialog));
    if (!hold) return wxID_CANCEL;
    HoldOf(hold)->Runner = dialog;
    HoldOf(hold)->Word = 1;
    return wxID_NONE;
  }
  void Exit(wxDialog *dialog) override {
    int hold = InnermostHold(HoldWxDialog);
    HoldRecord *own = HoldOf(hold);
    if (!own || own->Runner != dialog || --own->Word > 0) return;
    CloseHold(hold);
  }
};
ModalHook Hook;

}  // namespace

void WatchModalDialogs(int on) {
  if (on) Hook.Register();
  else Hook.Unregister();
}

void OnFrameClose(wxCloseEvent &event) {
  MainLoopExitCode = HOSTERR_WINDOW_CLOSED;
  if (wxTheApp) wxTheApp->ExitMainLoop();
}

void OnDialogClose(wxCloseEvent &event) {
  wxDialog *dialog = wxDynamicCast(event.GetEventObject(), wxDialog);
  if (!dialog) return;
  if (dialog->IsModal()) {
    int level = EndModalLevel(dialog, 0);
    if (!level) level = ModalStack.Depth;
    if (level > 0) ModalStack.Ended[level] = 1;
  } else {
    dialog->Show(false);
  }
}

void RaiseHostError(int code) {
  if (!wxTheApp) return;  // wxWidgets is not running: nothing to end or show
  if (!CheckRaiseError(GetHostContext(), code)) return;
  if (MainLoopRunning) {
    int level = ModalStack.Depth;
    if (level == 0) {
      MainLoopExitCode = code;
      wxTheApp->ExitMainLoop();
      return;
    }
    ModalErrorSlot = code;
    ModalStack.Ended[level] = 1;
    wxDialog *dialog = ModalStack.Window[level];
    // A second error before the loop returns must not end the dialog twice.
    if (!ModalStack.Native[level] && dialog && dialog->IsModal()) dialog->EndModal(0);
    return;
  }
  // The main loop has never run: show the error and drop it. A callback
  // that fails again from inside the box's own loop does not stack up
  // further boxes.
  if (HoldsOpen(HoldErrorBox)) return;
  // The window the box goes to is known once wx shows it (ModalHook).
  HoldScope hold(HoldErrorBox, nullptr, nullptr, nullptr);
  if (!hold) return;
  char text[1024];
  text[0] = 0;
  GetErrorText(code, text, sizeof text);
  text[sizeof text - 1] = 0;
  wxMessageBox(HostStringToWx(text), wxString("Corvantis", wxConvLibc), wxOK | wxICON_ERROR, nullptr);
}
