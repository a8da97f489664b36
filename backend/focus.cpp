// Five small mechanisms the realisation and the notification wiring rely on:
// focus advance on Return, the default close handlers of top-level windows,
// polling of editor and HTML view states that wx reports through no event,
// the file drop target, and (in menus.cpp) the menu item position search.
#include "wxmenus.h"

#include <string.h>

#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "htmlview_code.h"
#include "subsystems.h"
#include "wxbackend.h"
#include "wxnotify.h"
#include "velkara/backend.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"

// ---------------------------------------------------------------- focus

void FocusNext(wxWindow *window) {
  if (!window) return;
  for (wxWindow *w = window->GetNextSibling(); w; w = w->GetNextSibling()) {
    if (w->AcceptsFocusRecursively() && w->CanBeFocused()) {
      w->SetFocus();
      return;
    }
  }
}

void OnAdvanceOnCR(wxCommandEvent &event) {
  FocusNext(dynamic_cast<wxWindow *>(event.GetEventObject()));
}

void BindAdvanceOnCR(ZoadObject *object) {
  if (!object || !object->BackendObject) return;
  wxWindow *window = dynamic_cast<wxWindow *>((wxObject *)object->BackendObject);
  if (window) window->Bind(wxEVT_TEXT_ENTER, &OnAdvanceOnCR, wxID_ANY, wxID_ANY);
}

// ---------------------------------------------------------------- closing

void BindCloseHandler(ZoadObject *object) {
  if (!object || !object->BackendObject) return;
  wxObject *backend = (wxObject *)object->BackendObject;
  if (wxDialog *dialog = dynamic_cast<wxDialog *>(backend)) {
    dialog->Bind(wxEVT_CLOSE_WINDOW, &OnDialogClose, wxID_ANY, wxID_ANY,
                 new wxMyUserData(nullptr, nullptr));
  } else if (wxTopLevelWindow *window = dynamic_cast<wxTopLevelWindow *>(backend)) {
    window->Bind(wxEVT_CLOSE_WINDOW, &OnFrameClose, wxID_ANY, wxID_ANY);
  }
}

// ---------------------------------------------------------------- polling

namespace {

// The text editor's state, read once per poll pass and only as far as a
// record needs it.
struct EditorState {
  wxTextCtrl *Text;
  long From = 0, To = 0;
  bool HaveStyle = false, StyleOk = false;
  wxTextAttr Style;

  explicit EditorState(wxTextCtrl *text) : Text(text) {
    if (Text) Text->GetSelection(&From, &To);
  }

  const wxTextAttr *StyleAtCursor() {
    if (!HaveStyle) {
      HaveStyle = true;
      StyleOk = Text->GetStyle(Text->GetInsertionPoint(), Style);
    }
    return StyleOk ? &Style : nullptr;
  }
};

intptr_t EditorValue(EditorState &state, NotifyRecord *record, uint32_t tag) {
  wxTextCtrl *text = state.Text;
  switch (tag) {
    case TAG_UndoAvailable:
      return text->CanUndo();
    case TAG_RedoAvailable:
      return text->CanRedo();
    case TAG_AreaMarked:
      return state.From != state.To;
    case TAG_Bold:
    case TAG_Italic:
    case TAG_Underline:
    case TAG_Texteditor_Color: {
      // A selection freezes these: the style under the cursor says nothing
      // about a marked area.
      if (state.From != state.To) return record->LastValue;
      const wxTextAttr *style = state.StyleAtCursor();
      if (!style) return 0;
      if (tag == TAG_Bold) return style->GetFontWeight() == wxFONTWEIGHT_BOLD;
      if (tag == TAG_Italic) return style->GetFontStyle() == wxFONTSTYLE_ITALIC;
      if (tag == TAG_Underline) return style->GetFontUnderlined();
      wxColour colour = style->GetTextColour();
      return colour.IsOk() ? (intptr_t)colour.GetRGB() : 0;
    }
    case TAG_Texteditor_CursorPos:
      return text->GetInsertionPoint();
    default:
      return 0;
  }
}

}  // namespace

void PollEditorState(wxIdleEvent &event) {
  wxMyUserData *data = dynamic_cast<wxMyUserData *>(event.GetEventUserData());
  ZoadObject *object = data ? data->Object.Get() : nullptr;
  if (!object || !object->BackendObject) return;
  wxObject *backend = (wxObject *)object->BackendObject;

  wxTextCtrl *text = object->ClassIndex == ClassTexteditor ? dynamic_cast<wxTextCtrl *>(backend) : nullptr;
  bool web = object->ClassIndex == ClassHTMLview && IsHtmlViewWidget(backend);

  // Every record of the object is polled, not only the one whose binding
  // runs, so the first handler to run reports each change once.
  EditorState state(text);
  for (NotifyRecord *r = object->Notifications; r; r = r->Next) {
    uint32_t tag = r->Row ? r->Row->Tag : 0;
    intptr_t v = 0;
    if (text)
      v = EditorValue(state, r, tag);
    else if (web && (tag == TAG_CanGoForward || tag == TAG_CanGoBack))
      GetHtmlViewAttr(backend, tag, &v);
    if (v != r->LastValue) {
      r->LastValue = v;
      CallNotifyHook(GetHostContext(), r);
    }
  }
}

// ---------------------------------------------------------------- dropping

char *MakeDropFileList(const wxArrayString &names) {
  size_t size = 1;
  for (const wxString &name : names) size += 4 * name.length() + 1;
  char *list = (char *)HostAlloc(size, "dropfiles");
  if (!list) return nullptr;
  char *end = list;
  for (const wxString &name : names) {
    wxCharBuffer bytes = WxStringToHost(name);
    size_t n = bytes.data() ? strlen(bytes.data()) : 0;
    // The host encoding cannot carry this name: an empty entry would end the
    // list early, so the name is left out.
    if (n == 0) continue;
    if (n > 4 * name.length()) n = 4 * name.length();
    memcpy(end, bytes.data(), n);
    end += n;
    *end++ = 0;
  }
  *end = 0;
  return list;
}

bool MyFileDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString &names) {
  if (Display) {
    char *list = MakeDropFileList(names);
    if (!list) return false;
    // The same record layout as every other display event: pointer-sized
    // words for the record and the list, 32-bit words for the rest.
    CvDropEvent payload = {Display, (int32_t)x, (int32_t)y, list, 0};
    PostHostEvent(DisplayCalls.HostDisplayOf(Display), CV_EVENT_DROPFILES, &payload);
    return true;  // the host owns the list now
  }

  ZoadObject *object = Object.Get();
  NotifyRecord *record = object ? FindNotification(object, TAG_DropFile) : nullptr;
  // Nobody listens (no record, or the notification is switched off): the
  // drop is refused and no list is made, so none can be left behind.
  if (!record || record->Disabled) return false;
  char *list = MakeDropFileList(names);
  if (!list) return false;
  if (record->DroppedFiles) HostFree(record->DroppedFiles);
  record->EventValue = (intptr_t)(((uint32_t)x << 16) | ((uint32_t)y & 0xffff));
  record->DroppedFiles = list;
  if (CallNotifyHook(GetHostContext(), record) != 0) {
    // The host did not take the notification: the list will never be
    // reported, so it goes now.
    HostFree(record->DroppedFiles);
    record->DroppedFiles = nullptr;
    return false;
  }
  return true;
}

// The drop target of a display canvas or of a widget that accepts files.
wxDropTarget *NewFileDropTarget(ZoadObject *object, DisplayRecord *record) {
  return new MyFileDropTarget(object, record);
}
