// Notification wiring: the Notify and KillNotify messages bind and unbind
// the wx events that report a watched attribute, and the handlers fill the
// record's event words and hand it to the host.
//
// Wired: Pressed 0x80423535 (button; slider thumb release), Selected
// 0x8042654b (toggle button, check box), Menuitem Selected 0x80426f32,
// Acceleratoritem Pressed 0x800000d3, Acknowledge 0x8042026c,
// Text/Value/File/Path/Font 0x80428ffd and HasChanged 0xad00004b, Radio
// Active 0x80429b41, Choice Active 0x80421788, Combobox Selected 0x80424635
// and Popup 0x80000265, Slider Level 0x8042ae3a and Drag 0x80000270,
// Scrollbar Level 0x8042d4b2, Pageview Active 0x80424199, Popcolor RGB
// 0x8042a204, Window Activate 0x80428d2f, SizeChange 0x80000269 and
// CloseRequest 0x8042e86e, Finddialog Find, FindNext, Replace and
// ReplaceAll 0x80000015-0x80000018, the context menu 0x8042a2c1 and the
// polled editor and HTML view states.
//
// Tool bar buttons: ToolNotifyMessage, the tool bar's own message form.
//
// The list, tree and data view events are wired by the list and tree code
// (the WireNotify entries of the Listview and Treeview rows of the class
// table), which brings its own handlers.
#include <stdio.h>
#include <string.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choicebk.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/filepicker.h>
#include <wx/fontpicker.h>
#include <wx/listbook.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include "velkara/events.h"
#include "velkara/holds.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "classdispatch.h"
#include "subsystems.h"
#include "wxbackend.h"
#include "wxmenus.h"
#include "wxnotify.h"

NotifyRecord *ContextMenuSource = nullptr;

bool AwaitsDestruction(wxWindow *window) {
  // IsBeingDeleted answers for the window and its parents up to its top-level
  // window: one call per top-level window on the way up, not one per window.
  for (wxWindow *w = window; w;) {
    if (w->IsBeingDeleted()) return true;
    wxWindow *top = w;
    while (!top->IsTopLevel() && top->GetParent()) top = top->GetParent();
    if (top->IsTopLevel() && wxTheApp && wxTheApp->IsScheduledForDestruction(top)) return true;
    w = top->GetParent();
  }
  return false;
}

wxIMPLEMENT_ABSTRACT_CLASS(wxMyUserData, wxObject);

NotifyRecord *NotifyRecordOf(wxEvent &event, ZoadObject **object) {
  if (object) *object = nullptr;
  // wx's class tests, not C++ type names: this runs on every notification.
  wxMyUserData *data = wxDynamicCast(event.GetEventUserData(), wxMyUserData);
  NotifyRecord *record = data ? data->Record.Get() : nullptr;
  if (!record) return nullptr;
  if (AwaitsDestruction(wxDynamicCast(event.GetEventObject(), wxWindow))) return nullptr;
  if (object) *object = data->Object.Get();
  return record;
}

uint32_t NotifyTagOf(const NotifyRecord *record) {
  return record && record->Row ? record->Row->Tag : 0;
}

void PostNotify(NotifyRecord *record) {
  if (record) CallNotifyHook(GetHostContext(), record);
}

namespace {

// ---------------------------------------------------------------- handlers

// Menu item chosen from a context menu: the record carries the id of the
// object whose menu it was ("parent" of the message). False when the copy
// cannot be made (nothing is posted then).
bool NoteContextMenuParent(NotifyRecord *r) {
  if (!ContextMenuSource) return true;
  ZoadObject *owner = ContextMenuSource->Object;
  char *copy = HostStrDup(owner && owner->Id ? owner->Id : "(none)", "ctxtmenuid");
  if (!copy) return false;
  HostFree(r->ParentId);
  r->ParentId = copy;
  return true;
}

void OnCommandNotify(wxCommandEvent &event) {
  NotifyRecord *r = NotifyRecordOf(event);
  if (!r) return;
  ZoadObject *object = r->Object;
  switch (NotifyTagOf(r)) {
    case TAG_Popup:
      if (object && object->ClassIndex == ClassCombobox)
        if (TagPair *popup = FindTag(TAG_Popup, object->CreationTags))
          popup->Data = event.GetEventType() == wxEVT_COMBOBOX_DROPDOWN ? 1 : 0;
      break;
    case TAG_Acknowledge:
      if (object && GetTagValue(TAG_AdvanceOnCR, object->CreationTags, 0) && object->BackendObject)
        FocusNext(dynamic_cast<wxWindow *>((wxObject *)object->BackendObject));
      break;
    case TAG_Menuitem_SelectedNotify:
      if (object && object->ClassIndex == ClassMenuitem && !NoteContextMenuParent(r)) return;
      break;
    case TAG_Slider_Level:
      if (object && object->ClassIndex == ClassSlider) {
        if (event.GetInt() == r->LastValue) return;
        r->LastValue = event.GetInt();
      }
      break;
    case TAG_HasChanged:
      if (object && object->ClassIndex == ClassTexteditor && r->OneShot) return;
      break;
    default:
      break;
  }
  PostNotify(r);
}

void OnToolNotify(wxCommandEvent &event) { PostNotify(NotifyRecordOf(event)); }

void OnScrollNotify(wxScrollEvent &event) { PostNotify(NotifyRecordOf(event)); }

void OnScrollDragNotify(wxScrollEvent &event) {
  NotifyRecord *r = NotifyRecordOf(event);
  if (!r) return;
  if (r->OneShot == 0) PostNotify(r);
  // Drag reports once per drag; the release re-arms it.
  if (NotifyTagOf(r) == TAG_Drag) {
    r->OneShot = 1;
  } else if (NotifyTagOf(r) == TAG_Release) {
    if (NotifyRecord *drag = FindNotification(r->Object, TAG_Drag)) drag->OneShot = 0;
  }
}

void OnBookCtrlNotify(wxBookCtrlEvent &event) {
  NotifyRecord *r = NotifyRecordOf(event);
  // A page removed by the script selects another one quietly.
  if (r && !r->OneShot) PostNotify(r);
}
void OnFileDirPickerNotify(wxFileDirPickerEvent &event) { PostNotify(NotifyRecordOf(event)); }
void OnFontPickerNotify(wxFontPickerEvent &event) { PostNotify(NotifyRecordOf(event)); }
void OnColourPickerNotify(wxColourPickerEvent &event) { PostNotify(NotifyRecordOf(event)); }
void OnFindDialogNotify(wxFindDialogEvent &event) { PostNotify(NotifyRecordOf(event)); }

void OnSizeNotify(wxSizeEvent &event) {
  NotifyRecord *r = NotifyRecordOf(event);
  wxWindow *window = dynamic_cast<wxWindow *>(event.GetEventObject());
  if (r && window) {
    wxSize size = window->GetClientSize();
    r->EventValue = (intptr_t)(((uint32_t)ScaleOut(size.x) << 16) | ((uint32_t)ScaleOut(size.y) & 0xffff));
    PostNotify(r);
  }
  event.Skip();
}

void OnActivateNotify(wxActivateEvent &event) {
  NotifyRecord *r = NotifyRecordOf(event);
  ZoadObject *object = r ? r->Object : nullptr;
  if (object)
    if (TagPair *flag = FindTag(TAG_ActiveFlag, object->CreationTags)) {
      bool active = event.GetActive();
      if ((flag->Data != 0) != active) {
        flag->Data = active;
        PostNotify(r);
      }
    }
  event.Skip();
}

// Once bound it runs before the default close handler and takes the event:
// closing only tells the script (nothing at all while the record is
// disabled).
void OnCloseNotify(wxCloseEvent &event) { PostNotify(NotifyRecordOf(event)); }

// The item under a context-menu point of the widget, in the event value's
// form; returns false when the widget has no such notion (the value stays).
bool ItemUnderPoint(ZoadObject *object, wxObject *widget, const wxPoint &client, bool known,
                    intptr_t *value) {
  if (wxListBox *box = dynamic_cast<wxListBox *>(widget)) {
    int row = known ? box->HitTest(client) : wxNOT_FOUND;
    *value = row == wxNOT_FOUND ? -1 : (intptr_t)((uint32_t)row << 8);
    return true;
  }
  if (ListCalls.ListItemUnderPoint(widget, client.x, client.y, known, value)) return true;
  if (object->ClassIndex == ClassTexteditor)
    if (wxTextCtrl *text = dynamic_cast<wxTextCtrl *>(widget)) {
      long pos = -1;
      if (!known || text->HitTest(client, &pos) != wxTE_HT_ON_TEXT) pos = -1;
      *value = pos;
      return true;
    }
  return false;
}

void OnContextMenuNotify(wxContextMenuEvent &event) {
  NotifyRecord *r = NotifyRecordOf(event);
  if (!r || !r->Object) return;
  ZoadObject *object = r->Object;
  wxObject *widget = (wxObject *)object->BackendObject;
  wxWindow *window = dynamic_cast<wxWindow *>(widget);
  if (NotifyRecord *menu = FindNotification(object, TAG_ContextMenu)) {
    // A menu asked for from the keyboard has no position: the point is then
    // reported as -1, -1 and nothing lies under it.
    wxPoint screen = event.GetPosition();
    bool known = screen != wxDefaultPosition && window;
    wxPoint client = known ? window->ScreenToClient(screen) : wxPoint(-1, -1);
    menu->X = known ? ScaleOut(client.x) : -1;
    menu->Y = known ? ScaleOut(client.y) : -1;
    intptr_t value;
    if (ItemUnderPoint(object, widget, client, known, &value)) menu->EventValue = value;
  }
  ShowContextMenu(r);
}

// ---------------------------------------------------------------- wiring

struct Wiring {
  bool Install;
  NotifyRecord *Record;
  ZoadObject *Object;  // the user data's object
};

template <typename Tag, typename Event>
void Wire(const Wiring &w, wxEvtHandler *source, const Tag &type, void (*handler)(Event &), int id,
          int slot) {
  WireNotify(w.Install, w.Record, w.Object, source, type, handler, id, slot);
}

// The command id of an accelerator item: the id at its position in its
// accelerator's id cache.
int AcceleratorItemId(ZoadObject *item) {
  ZoadObject *accel = item->Parent;
  if (!accel || !accel->IdCache) return wxID_NONE;
  int i = 0;
  for (ZoadObject *k = accel->FirstChild; k; k = k->Next, i++) {
    if (accel->IdCache[i] == 0) break;
    if (k == item) return (int)accel->IdCache[i];
  }
  return wxID_NONE;
}

bool IsPolledState(uint32_t tag, int cls) {
  if (cls == ClassTexteditor)
    switch (tag) {
      case TAG_UndoAvailable:
      case TAG_RedoAvailable:
      case TAG_AreaMarked:
      case TAG_Bold:
      case TAG_Italic:
      case TAG_Underline:
      case TAG_Texteditor_Color:
      case TAG_Texteditor_CursorPos:
        return true;
    }
  if (cls == ClassHTMLview) return tag == TAG_CanGoBack || tag == TAG_CanGoForward;
  return false;
}

void WireRecord(wxObject *target, NotifyRecord *record, bool install) {
  uint32_t tag = NotifyTagOf(record);
  ZoadObject *self = record->Object;
  if (tag == TAG_AcceleratorItem_Pressed) {
    // An accelerator item's backend object is only a placeholder: its
    // events come from the window that owns the accelerator.
    if (ZoadObject *item = self) {
      wxEvtHandler *source = dynamic_cast<wxEvtHandler *>((wxObject *)item->OwnerWindow);
      Wiring w{install, record, item};
      Wire(w, source, wxEVT_MENU, &OnCommandNotify, AcceleratorItemId(item), 0);
    }
    return;
  }
  // Items realised inside their parent's control (status bar items, list
  // items, columns, tree entries) have no wx object of their own.
  if (!self || !OwnsWxObject(self) || self->BackendObject != (void *)target) return;
  if (auto wire = HandlersOf(self).WireNotify)
    if (wire(self, target, record, install)) return;
  Wiring plain{install, record, nullptr}, withObject{install, record, self};
  wxEvtHandler *handler = dynamic_cast<wxEvtHandler *>(target);
  int any = wxID_ANY;

  if (IsPolledState(tag, self->ClassIndex)) {
    Wire(withObject, handler, wxEVT_IDLE, &PollEditorState, any, 0);
    return;
  }
  switch (tag) {
    case TAG_Button_Pressed:  // also Slider Release
      if (wxSlider *slider = dynamic_cast<wxSlider *>(target))
        Wire(withObject, slider, wxEVT_SCROLL_THUMBRELEASE, &OnScrollDragNotify, any, 0);
      else
        Wire(plain, handler, wxEVT_BUTTON, &OnCommandNotify, any, 0);
      break;
    case TAG_Button_Selected:
      if (dynamic_cast<wxToggleButton *>(target))
        Wire(plain, handler, wxEVT_TOGGLEBUTTON, &OnCommandNotify, any, 0);
      else if (dynamic_cast<wxCheckBox *>(target))
        Wire(plain, handler, wxEVT_CHECKBOX, &OnCommandNotify, any, 0);
      break;
    case TAG_Menuitem_SelectedNotify:
      if (wxMenuItem *item = dynamic_cast<wxMenuItem *>(target)) {
        wxEvtHandler *source = item->GetMenu();
        if (!source) source = dynamic_cast<wxEvtHandler *>((wxObject *)self->OwnerWindow);
        Wire(plain, source, wxEVT_MENU, &OnCommandNotify, item->GetId(), 0);
      }
      break;
    case TAG_Acknowledge:
      Wire(plain, handler, wxEVT_TEXT_ENTER, &OnCommandNotify, any, 0);
      break;
    case TAG_Textentry_Text:  // Text, Value, File, Path, Font
    case TAG_HasChanged:
      if (dynamic_cast<wxFilePickerCtrl *>(target))
        Wire(plain, handler, wxEVT_FILEPICKER_CHANGED, &OnFileDirPickerNotify, any, 0);
      else if (dynamic_cast<wxDirPickerCtrl *>(target))
        Wire(plain, handler, wxEVT_DIRPICKER_CHANGED, &OnFileDirPickerNotify, any, 0);
      else if (dynamic_cast<wxFontPickerCtrl *>(target))
        Wire(plain, handler, wxEVT_FONTPICKER_CHANGED, &OnFontPickerNotify, any, 0);
      else
        Wire(plain, handler, wxEVT_TEXT, &OnCommandNotify, any, 0);
      break;
    case TAG_Radio_Active:
      Wire(plain, handler, wxEVT_RADIOBOX, &OnCommandNotify, any, 0);
      break;
    case TAG_Choice_Active:
      Wire(plain, handler, wxEVT_COMBOBOX, &OnCommandNotify, any, 0);
      break;
    case TAG_Combobox_Selected:  // also Listview DoubleClick
      if (dynamic_cast<wxComboBox *>(target))
        Wire(plain, handler, wxEVT_COMBOBOX, &OnCommandNotify, any, 0);
      break;
    case TAG_Popup:
      if (dynamic_cast<wxComboBox *>(target)) {
        Wire(withObject, handler, wxEVT_COMBOBOX_DROPDOWN, &OnCommandNotify, any, 0);
        Wire(withObject, handler, wxEVT_COMBOBOX_CLOSEUP, &OnCommandNotify, any, 1);
      }
      break;
    case TAG_Slider_Level:
      if (wxSlider *slider = dynamic_cast<wxSlider *>(target)) {
        if (install) record->LastValue = slider->GetValue();
        Wire(plain, slider, wxEVT_SLIDER, &OnCommandNotify, any, 0);
      }
      break;
    case TAG_Drag:
      Wire(plain, handler, wxEVT_SCROLL_THUMBTRACK, &OnScrollDragNotify, any, 0);
      break;
    case TAG_Scrollbar_Level:
      if (wxScrollBar *bar = dynamic_cast<wxScrollBar *>(target)) {
        Wire(plain, bar, wxEVT_SCROLL_TOP, &OnScrollDragNotify, any, 0);
        Wire(plain, bar, wxEVT_SCROLL_BOTTOM, &OnScrollDragNotify, any, 1);
        Wire(plain, bar, wxEVT_SCROLL_LINEUP, &OnScrollNotify, any, 2);
        Wire(plain, bar, wxEVT_SCROLL_LINEDOWN, &OnScrollNotify, any, 3);
        Wire(plain, bar, wxEVT_SCROLL_PAGEUP, &OnScrollDragNotify, any, 4);
        Wire(plain, bar, wxEVT_SCROLL_PAGEDOWN, &OnScrollDragNotify, any, 5);
        Wire(plain, bar, wxEVT_SCROLL_THUMBTRACK, &OnScrollNotify, any, 6);
      }
      break;
    case TAG_Pageview_Active: {
      intptr_t mode = GetTagValue(TAG_Mode, self->CreationTags, 0);
      if (mode == 0 || mode == 3)
        Wire(plain, handler, wxEVT_NOTEBOOK_PAGE_CHANGED, &OnBookCtrlNotify, any, 0);
      else if (mode == 1)
        Wire(plain, handler, wxEVT_LISTBOOK_PAGE_CHANGED, &OnBookCtrlNotify, any, 0);
      else if (mode == 2)
        Wire(plain, handler, wxEVT_CHOICEBOOK_PAGE_CHANGED, &OnBookCtrlNotify, any, 0);
      break;
    }
    case TAG_RGB:
      Wire(plain, handler, wxEVT_COLOURPICKER_CHANGED, &OnColourPickerNotify, any, 0);
      break;
    case TAG_Activate:
      Wire(withObject, handler, wxEVT_ACTIVATE, &OnActivateNotify, any, 0);
      break;
    case TAG_SizeChange:
      Wire(plain, handler, wxEVT_SIZE, &OnSizeNotify, any, 0);
      break;
    case TAG_CloseRequest:
      if (dynamic_cast<wxFindReplaceDialog *>(target))
        Wire(plain, handler, wxEVT_FIND_CLOSE, &OnFindDialogNotify, any, 0);
      else
        Wire(plain, handler, wxEVT_CLOSE_WINDOW, &OnCloseNotify, any, 0);
      break;
    case TAG_Find:
      Wire(plain, handler, wxEVT_FIND, &OnFindDialogNotify, any, 0);
      break;
    case TAG_FindNext:
      Wire(plain, handler, wxEVT_FIND_NEXT, &OnFindDialogNotify, any, 0);
      break;
    case TAG_Replace:
      Wire(plain, handler, wxEVT_FIND_REPLACE, &OnFindDialogNotify, any, 0);
      break;
    case TAG_ReplaceAll:
      Wire(plain, handler, wxEVT_FIND_REPLACE_ALL, &OnFindDialogNotify, any, 0);
      break;
    case TAG_InternalContextMenu:
      if (dynamic_cast<wxWindow *>(target))
        Wire(plain, handler, wxEVT_CONTEXT_MENU, &OnContextMenuNotify, any, 0);
      break;
    default:
      break;
  }
}

// 1 while the record is still one of the object's records that the widget
// realises; after a synchronous script call the script may have freed both.
bool RecordStillLive(void *widget, ZoadObject *object, NotifyRecord *record) {
  if (!widget) return false;
  if (AwaitsDestruction(dynamic_cast<wxWindow *>((wxObject *)widget))) return false;
  if (FindObjectByWidget(widget) != object) return false;
  for (NotifyRecord *r = object->Notifications; r; r = r->Next)
    if (r == record) return true;
  return false;
}

}  // namespace

void ShowContextMenu(NotifyRecord *record) {
  if (!record || !record->Object) return;
  ZoadObject *object = record->Object;
  void *widget = object->BackendObject;
  if (NotifyRecord *ask = FindNotification(object, TAG_ContextMenu)) {
    if (!ask->Disabled) {
      int answer = 1;
      int rc = CallActionCallback(ask, &answer);
      if (rc) {
        RaiseHostError(rc);
        return;
      }
      // The script ran: it may have freed the object or the application.
      if (!RecordStillLive(widget, object, record)) return;
      if (answer == 0) return;
    }
  }
  // Until realisation resolves it, the pair holds the menu's name.
  if (!object->ContextMenuResolved) return;
  wxMenu *menu = dynamic_cast<wxMenu *>((wxObject *)GetTagValue(TAG_ContextMenu, object->CreationTags, 0));
  wxWindow *window = dynamic_cast<wxWindow *>((wxObject *)widget);
  if (!menu || !window) return;
  // The menu's loop runs on the widget and the menu: commands run by timers
  // meanwhile may free neither.
  HoldScope hold(HoldContextMenu, object, FindObjectByWidget(menu), nullptr);
  if (!hold) return;
  NotifyRecord *outer = ContextMenuSource;
  ContextMenuSource = record;
  window->PopupMenu(menu, wxDefaultPosition);
  ContextMenuSource = outer;
}

wxMyUserData *NewNotifyUserData(NotifyRecord *record, ZoadObject *object, int slot) {
  if (slot < 0 || slot > 7) {
    printf("Velkara -- internal limit reached!!!\n");
    fflush(stdout);
    return nullptr;
  }
  if (!record) return nullptr;
  wxMyUserData *data = new wxMyUserData(record, object);
  record->UserData[slot] = data;
  return data;
}

void UnbindNotifySlot(NotifyRecord *record, int slot) {
  if (!record || slot < 0 || slot > 7 || !record->UserData[slot]) return;
  wxMyUserData *data = (wxMyUserData *)record->UserData[slot];
  record->UserData[slot] = nullptr;
  // wx deletes the user data, and with it this function, with the binding.
  std::function<void()> unbind = std::move(data->Unbind);
  if (unbind) unbind();
}

wxMyUserData::~wxMyUserData() {
  NotifyRecord *record = Slot >= 0 && Slot < 8 ? Record.Get() : nullptr;
  if (record && record->UserData[Slot] == this) record->UserData[Slot] = nullptr;
}

void ReleaseNotifyBindings(NotifyRecord *record) {
  if (!record) return;
  for (int slot = 0; slot < 8; slot++) UnbindNotifySlot(record, slot);
}

void NotifyMessage(wxObject *target, const intptr_t *message, bool install) {
  if (!target || !message) return;
  NotifyRecord *record = (NotifyRecord *)(install ? message[6] : message[2]);
  if (!record || !record->Row || (intptr_t)record->Row->Tag != message[1]) return;
  WireRecord(target, record, install);
}

void ToolNotifyMessage(wxObject *toolbar, const intptr_t *message, bool install) {
  if (!toolbar || !message) return;
  NotifyRecord *record = (NotifyRecord *)(install ? message[7] : message[4]);
  if (!record || !record->Row || (intptr_t)record->Row->Tag != message[2]) return;
  wxEvtHandler *source = dynamic_cast<wxEvtHandler *>(toolbar);
  intptr_t index = message[1];
  if (!source || index < 0 || index > INT32_MAX) return;
  uint32_t tag = record->Row->Tag;
  // Pressed and Selected (one tag for both kinds of button rows).
  if (tag != TAG_ToolbarButton_Pressed && tag != TAG_ToolbarButton_SelectedNotify) return;
  ZoadObject *owner = tag == TAG_ToolbarButton_SelectedNotify ? FindObjectByWidget(toolbar) : nullptr;
  Wiring w{install, record, owner};
  Wire(w, source, wxEVT_MENU, &OnToolNotify, (int)index, 0);
}

int NotifyAttr(ZoadObject *object, uint32_t tag) {
  NotifyRecord *record = FindNotification(object, tag);
  if (!record) return 0;
  return CallNotifyHook(GetHostContext(), record);
}

int FireNotify(void *widget, uint32_t tag, TagPair *tags) {
  ZoadObject *object = FindObjectByWidget(widget);
  if (!object) return 0;
  if (GetTagValue(TAG_NoNotify, tags, 0)) return 0;
  return NotifyAttr(object, tag);
}
