// Modal levels shared by modal dialogs and requesters, the default close
// handlers of top-level windows, and the routing of host errors raised
// inside callbacks.
#include "wxbackend.h"

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include "velkara/errors.h"
#include "velkara/events.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"

ModalStackRecord ModalStack;
int ModalErrorSlot = 0;

// Set while the message box of an error raised before the main loop runs is
// open: a callback that fails again from inside the box's own loop must not
// stack up further boxes.
static int ErrorBoxOpen = 0;

static int NestingError() {
  int code = RegisteredErrors[MSG_TooManyNesting];
  return code ? code : HOSTERR_WRONG_USAGE;
}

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
    ModalErrorSlot = NestingError();
    return 0;
  }
  if (ClipboardWaits > 0) {
    ModalErrorSlot = HOSTERR_WRONG_USAGE;
    return 0;
  }
  int level = ++ModalStack.Depth;
  ModalStack.Native[level] = 0;
  ModalStack.Ended[level] = 0;
  ModalStack.EndPending[level] = 0;
  // Stored before anything can run: the level holds its dialog from now on.
  ModalStack.Window[level] = dialog;
  if (place && PlaceTopLevel) PlaceTopLevel(dialog);
  int result = dialog->ShowModal();
  if (ModalStack.Ended[level] && ModalErrorSlot == 0) ModalErrorSlot = InternalModalCode();
  PopModalLevel();
  return result;
}

namespace {

// The window the open error box belongs to, NULL for none.
wxWindow *ErrorBoxOwner = nullptr;

// Whether window is held or a parent of it: a window takes the windows it
// holds with it.
bool HoldsWindow(wxWindow *held, void *window) {
  for (wxWindow *w = held; w; w = w->GetParent())
    if ((void *)(wxObject *)w == window) return true;
  return false;
}

}  // namespace

int PushRequesterLevel(void) {
  ModalErrorSlot = 0;
  if (ModalStack.Depth >= MODAL_MAX_DEPTH) return NestingError();
  // No input would reach the requester's dialog (see ClipboardWaits).
  if (ClipboardWaits > 0) return HOSTERR_WRONG_USAGE;
  ModalStack.Native[++ModalStack.Depth] = 1;
  ModalStack.EndPending[ModalStack.Depth] = 0;
  ModalStack.Owner[ModalStack.Depth] = nullptr;
  return 0;
}

void PopRequesterLevel(void) {
  if (ModalStack.Depth > 0) ModalStack.Owner[ModalStack.Depth] = nullptr;
  PopModalLevel();
}

namespace {

// Modal dialogs that wx runs by itself, not through RunModal or a
// requester: a save-mode file picker's file dialog, say, which the picker's
// button runs from its click and deletes when the loop returns. Until then
// such a dialog holds the window it belongs to, and the object whose widget
// had the keyboard focus when it opened (the picker whose button was
// clicked): freeing either inside the dialog's loop left the dialog, or the
// button's click, on freed windows.
struct ForeignModal {
  wxDialog *Dialog;
  wxWindow *Owner;
  int Entries;  // wx announces a dialog again from its base class's ShowModal
};
enum { FOREIGN_MODALS_MAX = 16 };
ForeignModal ForeignModals[FOREIGN_MODALS_MAX];
int ForeignDepth = 0;  // past the array the dialogs are only counted

// The record of window, or of the nearest window above it that has one.
ZoadObject *RecordAround(wxWindow *window) {
  for (wxWindow *w = window; w; w = w->GetParent())
    if (ZoadObject *rec = FindObjectByWidget((wxObject *)w)) return rec;
  return nullptr;
}

// Every modal dialog wx runs passes through here. A requester's dialog, and
// the error box, go to the window wx gives them (made without a parent, they
// get the active window, else the main one, and die with it): that window
// is noted for the innermost requester level, else for the error box.
// Dialogs of RunModal are held by their own levels; any other is one that
// wx runs by itself.
class ModalHook : public wxModalDialogHook {
 protected:
  int Enter(wxDialog *dialog) override {
    bool counted = ForeignDepth > 0 && ForeignDepth <= FOREIGN_MODALS_MAX;
    if (counted && ForeignModals[ForeignDepth - 1].Dialog == dialog) {
      ForeignModals[ForeignDepth - 1].Entries++;
      return wxID_NONE;
    }
    int level = ModalStack.Depth;
    bool requester = level > 0 && ModalStack.Native[level];
    if (requester && !ModalStack.Owner[level])
      ModalStack.Owner[level] = dialog->GetParent();
    else if (ErrorBoxOpen && !ErrorBoxOwner)
      ErrorBoxOwner = dialog->GetParent();
    if (requester || ErrorBoxOpen || (level > 0 && ModalStack.Window[level] == dialog)) return wxID_NONE;
    if (ForeignDepth < FOREIGN_MODALS_MAX) ForeignModals[ForeignDepth] = ForeignModal{dialog, dialog->GetParent(), 1};
    ForeignDepth++;
    HoldForLoop(RecordAround(wxWindow::FindFocus()));
    return wxID_NONE;
  }
  void Exit(wxDialog *dialog) override {
    if (ForeignDepth <= 0) return;
    if (ForeignDepth <= FOREIGN_MODALS_MAX) {
      ForeignModal &top = ForeignModals[ForeignDepth - 1];
      if (top.Dialog != dialog || --top.Entries > 0) return;
    }
    ForeignDepth--;
    ReleaseFromLoop();
  }
};
ModalHook Hook;

}  // namespace

void WatchModalDialogs(int on) {
  if (on) Hook.Register();
  else Hook.Unregister();
}

int ModalLoopsOpen(void) { return ModalStack.Depth + ErrorBoxOpen + ForeignDepth; }

int ModalLoopHoldsWindow(void *window) {
  if (!window) return 0;
  for (int level = ModalStack.Depth; level > 0; level--) {
    wxWindow *held = ModalStack.Native[level] ? ModalStack.Owner[level] : ModalStack.Window[level];
    if (HoldsWindow(held, window)) return 1;
  }
  int foreign = ForeignDepth < FOREIGN_MODALS_MAX ? ForeignDepth : FOREIGN_MODALS_MAX;
  for (int i = 0; i < foreign; i++)
    if (HoldsWindow(ForeignModals[i].Owner, window)) return 1;
  return ErrorBoxOpen && HoldsWindow(ErrorBoxOwner, window) ? 1 : 0;
}

int WindowTakesWidget(void *window, void *widget) {
  wxWindow *w = window && widget ? dynamic_cast<wxWindow *>((wxObject *)widget) : nullptr;
  return w && HoldsWindow(w, window) ? 1 : 0;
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
  // The main loop has never run: show the error and drop it.
  if (ErrorBoxOpen) return;
  ErrorBoxOpen = 1;
  ErrorBoxOwner = nullptr;
  char text[1024];
  text[0] = 0;
  GetErrorText(code, text, sizeof text);
  text[sizeof text - 1] = 0;
  wxMessageBox(HostStringToWx(text), wxString("Corvantis", wxConvLibc), wxOK | wxICON_ERROR, nullptr);
  ErrorBoxOwner = nullptr;
  ErrorBoxOpen = 0;
}
