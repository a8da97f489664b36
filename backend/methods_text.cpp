// The methods of the text classes on their wxTextCtrl realisations:
// Textentry (single line), Textview (read-only rich text) and Texteditor,
// the Method entry of their rows in the class table.
#include <string.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>

#include "velkara/classes.h"
#include "velkara/errors.h"
#include "velkara/holds.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "wxbackend.h"
#include "wxfactory.h"
#include "classdispatch.h"
#include "wxmethods.h"

namespace {

enum { EditorInsertCursor = 0, EditorInsertTop = 1, EditorInsertBottom = 2 };

int StyledOf(ZoadObject *record, uint32_t tag) {
  return (int)GetTagValue(tag, record->CreationTags, 0);
}

bool SameWord(intptr_t word, const char *text) {
  const char *s = (const char *)word;
  return s && strcmp(s, text) == 0;
}

// Pastes the clipboard's text over the selection before it returns. The
// toolkit's own paste asks for the clipboard and inserts the answer whenever
// it comes, which may be after the script has freed the control; the
// toolkit then writes into a control that is gone. wx waits for the answer
// in a loop that runs timers but holds back the user's input: the control
// is held until it returns, and no dialog may open meanwhile. wx has one
// clipboard, open while a Paste waits for it: a Paste run by a timer or
// handler meanwhile (into any control) is refused with 1055, as is one the
// clipboard does not let in; no Paste reports success without having
// asked the clipboard.
int PasteNow(ZoadObject *record, wxTextCtrl *control) {
  if (!control->IsEditable()) return 0;
  if (InnermostHold(HoldClipboard)) return HOSTERR_WRONG_USAGE;
  HoldScope hold(HoldClipboard, record, nullptr, nullptr);
  if (!hold) return NestingErrorCode();
  if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open()) return HOSTERR_WRONG_USAGE;
  wxTextDataObject data;
  bool got = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data);
  wxTheClipboard->Close();
  if (!got) return 0;
  long from = 0, to = 0;
  control->GetSelection(&from, &to);
  if (from != to) control->Replace(from, to, data.GetText());
  else control->WriteText(data.GetText());
  return 0;
}

// A Paste that is refused gives its code to the command.
void Paste(ZoadObject *record, wxTextCtrl *control, int *error) {
  int rc = PasteNow(record, control);
  if (rc && error) *error = rc;
}

void EditorCommand(ZoadObject *record, wxTextCtrl *control, intptr_t word, int *error) {
  if (SameWord(word, "CUT")) control->Cut();
  else if (SameWord(word, "COPY")) control->Copy();
  else if (SameWord(word, "PASTE")) Paste(record, control, error);
  else if (SameWord(word, "UNDO")) control->Undo();
  else if (SameWord(word, "REDO")) control->Redo();
}

// Empties the editor without reporting a change to the script.
void ClearEditor(ZoadObject *record, wxTextCtrl *control) {
  NotifyRecord *changed = FindNotification(record, TAG_HasChanged);
  if (changed) changed->OneShot = 1;
  ResetTextStyle(control, 0);
  if (changed) changed->OneShot = 0;
}

intptr_t GetText(ZoadObject *record, wxTextCtrl *control, long start, long end, int *error) {
  wxString text = GetStyledText(control, start, end, StyledOf(record, TAG_Texteditor_Styled));
  const char *stored = StoreHostString(control, text, 0);
  if (!stored) {
    if (error) *error = HOSTERR_NOMEM;
    return 0;
  }
  size_t length = strlen(stored);
  char *copy = (char *)HostAlloc(length + 1, "tebuf");
  if (!copy) {
    if (error) *error = HOSTERR_NOMEM;
    return 0;
  }
  memcpy(copy, stored, length + 1);
  return (intptr_t)copy;
}

}  // namespace

int TextClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                    int *error) {
  wxTextCtrl *control = static_cast<wxTextCtrl *>((wxObject *)widget);
  switch ((uint32_t)message[0]) {
    case MID_EntryCut: control->Cut(); return 1;
    case MID_EntryCopy: control->Copy(); return 1;
    case MID_EntryPaste: Paste(record, control, error); return 1;
    case MID_EntryUndo: control->Undo(); return 1;
    case MID_EntryRedo: control->Redo(); return 1;
    case MID_EntryInsert:
      control->WriteText(HostStringToWx((const char *)message[1]));
      return 1;
    case MID_EntryMark: {
      // The last character given is part of the selection.
      long first = (long)(int)message[1], last = (long)(int)message[2];
      if (last < INT32_MAX) last++;
      control->SetSelection(first, last);
      return 1;
    }
    case MID_EntryMarkAll: control->SelectAll(); return 1;
    case MID_EntryMarkNone: control->SelectNone(); return 1;
    case MID_ViewAppend:
      control->SetInsertionPointEnd();
      SetStyledText(control, (const char *)message[1], StyledOf(record, TAG_Textview_Styled), 1);
      return 1;
    case MID_EditorCommand:
      EditorCommand(record, control, message[1], error);
      return 1;
    case MID_EditorClear:
      ClearEditor(record, control);
      return 1;
    case MID_EditorInsert:
      if (message[2] == EditorInsertTop) control->SetInsertionPoint(0);
      else if (message[2] == EditorInsertBottom) control->SetInsertionPointEnd();
      SetStyledText(control, (const char *)message[1], StyledOf(record, TAG_Texteditor_Styled), 1);
      return 1;
    case MID_EditorMark: {
      long start = (long)(int)message[1], end = (long)(int)message[2];
      if (start == -1) control->SelectAll();
      else if (end == -1) control->SelectNone();
      else control->SetSelection(start, end);
      return 1;
    }
    case MID_EditorStyle:
    case MID_EditorColor:
      // An end of -1 or past the text styles every character from the start on.
      ApplyTextStyle(control, message, 0);
      return 1;
    case MID_EditorGetSelection: {
      long a = 0, b = 0;
      control->GetSelection(&a, &b);
      if (a == b) return 1;
      if (message[1]) *(intptr_t *)message[1] = a;
      if (message[2]) *(intptr_t *)message[2] = b;
      *result = 1;
      return 1;
    }
    case MID_EditorGetText: {
      long last = control->GetLastPosition();
      long start = (long)(int)message[1], end = (long)(int)message[2];
      if (start < 0) start = 0;
      if (end < 0 || end > last) end = last;
      if (start > end) start = end;
      *result = GetText(record, control, start, end, error);
      return 1;
    }
    case MID_EditorGetPosition: {
      long column = (long)(int)message[1], line = (long)(int)message[2];
      if (column < 0 || line < 0 || line >= control->GetNumberOfLines()) {
        *result = -1;
        return 1;
      }
      *result = control->XYToPosition(column, line);
      return 1;
    }
    case MID_EditorGetXY: {
      long x = 0, y = 0;
      long position = (long)(int)message[1];
      if (position < 0 || position > control->GetLastPosition() ||
          !control->PositionToXY(position, &x, &y)) {
        *result = -1;
        return 1;
      }
      *result = (intptr_t)(uint32_t)(((uint32_t)y << 16) | ((uint32_t)x & 0xffff));
      return 1;
    }
    case MID_EditorGetLineLength: {
      long line = (long)(int)message[1];
      if (line < 0 || line >= control->GetNumberOfLines()) {
        *result = -1;
        return 1;
      }
      *result = control->GetLineLength(line);
      return 1;
    }
    case MID_EditorScrollToLine: {
      long line = (long)(int)message[1];
      if (line < 0 || line >= control->GetNumberOfLines()) return 1;
      long p = control->XYToPosition(0, line);
      if (p != -1) control->ShowPosition(p);
      return 1;
    }
    default:
      return 0;
  }
}
