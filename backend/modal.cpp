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

int ModalErrorSlot = 0;

static int InternalModalCode() { return RegisteredErrors[MSG_Internal]; }

// The hold of the innermost modal level, NULL when none runs.
static HoldRecord *InnermostLevel() { return HoldOf(ModalLevelHold(ModalDepth())); }

// The dialog a level of RunModal shows, NULL for a requester's level.
static wxDialog *DialogOf(const HoldRecord *level) {
  if (!level || level->Kind != HoldModalDialog) return nullptr;
  return static_cast<wxDialog *>((wxObject *)level->Window);
}

// Closes the hold of a level that has returned: the one below it is
// innermost again, and an end asked for it meanwhile takes effect now.
static void CloseModalLevel(int hold) {
  CloseHold(hold);
  HoldRecord *below = InnermostLevel();
  if (!below || !(below->Word & HOLD_END_PENDING)) return;
  below->Word &= ~(intptr_t)HOLD_END_PENDING;
  wxDialog *dialog = DialogOf(below);
  if (dialog && dialog->IsModal()) dialog->EndModal(below->Result);
}

int EndModalLevel(wxDialog *dialog, int result) {
  int level = ModalLevelOf((wxObject *)dialog);
  if (level && level < ModalDepth()) {
    HoldRecord *held = HoldOf(ModalLevelHold(level));
    held->Word |= HOLD_END_PENDING;
    held->Result = result;
  } else if (dialog->IsModal()) {
    dialog->EndModal(result);
  }
  return level;
}

int RunModal(wxDialog *dialog, int place) {
  ModalErrorSlot = 0;
  if (int rc = MayAct(ActOpenDialog, nullptr)) {
    ModalErrorSlot = rc;
    return 0;
  }
  // Opened before anything can run: the level holds its dialog, and the
  // record shown in it, from now on. With no place left in the registry
  // no level is opened.
  int hold = OpenHold(HoldModalDialog, FindObjectByWidget((wxObject *)dialog), nullptr, (wxObject *)dialog);
  if (!hold) {
    ModalErrorSlot = NestingErrorCode();
    return 0;
  }
  if (place && PlaceTopLevel) PlaceTopLevel(dialog);
  int result = dialog->ShowModal();
  // Ended by its close box or an error, or an EndModal asked for the dialog
  // to be freed meanwhile: the level ends as its close box ends it, on
  // which ShowModal frees the dialog.
  HoldRecord *held = HoldOf(hold);
  if (held && (held->Word & (HOLD_ENDED | HOLD_FREE_AFTER)) && ModalErrorSlot == 0)
    ModalErrorSlot = InternalModalCode();
  CloseModalLevel(hold);
  return result;
}

bool ScriptEndsModal(wxDialog *dialog) { return ModalLevelOf((wxObject *)dialog) != 0; }

int PushRequesterLevel(void) {
  ModalErrorSlot = 0;
  // No input would reach the requester's dialog inside a wait for the
  // clipboard.
  if (int rc = MayAct(ActOpenDialog, nullptr)) return rc;
  // The window the dialog goes to is known once wx shows it (ModalHook).
  if (!OpenHold(HoldRequester, nullptr, nullptr, nullptr)) return NestingErrorCode();
  return 0;
}

void PopRequesterLevel(void) {
  int hold = ModalLevelHold(ModalDepth());
  if (HoldRecord *level = HoldOf(hold))
    if (level->Kind == HoldRequester) CloseModalLevel(hold);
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
    HoldRecord *level = InnermostLevel();
    HoldRecord *asker = level && level->Kind == HoldRequester ? level : nullptr;
    HoldRecord *errorBox = HoldOf(InnermostHold(HoldErrorBox));
    if (asker && !asker->Window) asker->Window = HeldWindow(dialog);
    else if (errorBox && !errorBox->Window) errorBox->Window = HeldWindow(dialog);
    if (asker || errorBox || DialogOf(level) == dialog) return wxID_NONE;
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
    HoldRecord *held = level ? HoldOf(ModalLevelHold(level)) : InnermostLevel();
    if (held) held->Word |= HOLD_ENDED;
  } else {
    dialog->Show(false);
  }
}

void RaiseHostError(int code) {
  if (!wxTheApp) return;  // wxWidgets is not running: nothing to end or show
  if (!CheckRaiseError(GetHostContext(), code)) return;
  if (MainLoopRunning) {
    HoldRecord *level = InnermostLevel();
    if (!level) {
      MainLoopExitCode = code;
      wxTheApp->ExitMainLoop();
      return;
    }
    ModalErrorSlot = code;
    level->Word |= HOLD_ENDED;
    // A requester's dialog returns by itself, and the requester finds the
    // code. A second error before the loop returns must not end the dialog
    // twice.
    wxDialog *dialog = DialogOf(level);
    if (dialog && dialog->IsModal()) dialog->EndModal(0);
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
