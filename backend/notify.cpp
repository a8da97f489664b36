// Notification wiring: the Notify and KillNotify messages bind and unbind
// the wx events that report a watched attribute, and the handlers hand the
// record to the host.
//
// Wired so far (every other tag binds nothing yet; the list, tree, data
// view, tool bar, scroll bar, combo box pop-up, context menu and editor
// polling bindings come with their widgets):
//   Pressed 0x80423535 (button; slider thumb release), Selected 0x8042654b
//   (toggle button, check box), Menuitem Selected 0x80426f32, Acceleratoritem
//   Pressed 0x800000d3, Acknowledge 0x8042026c, Text/Value/File/Path/Font
//   0x80428ffd and HasChanged 0xad00004b, Radio Active 0x80429b41, Choice
//   Active 0x80421788, Slider Level 0x8042ae3a and Drag 0x80000270, Pageview
//   Active 0x80424199, Popcolor RGB 0x8042a204, Window Activate 0x80428d2f,
//   SizeChange 0x80000269 and CloseRequest 0x8042e86e, Finddialog Find,
//   FindNext, Replace and ReplaceAll 0x80000015-0x80000018.
#include <stdio.h>

#include <wx/bookctrl.h>
#include <wx/choicebk.h>
#include <wx/clrpicker.h>
#include <wx/filepicker.h>
#include <wx/fontpicker.h>
#include <wx/listbook.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/tglbtn.h>
#include <wx/checkbox.h>
#include <wx/toplevel.h>

#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "wxbackend.h"
#include "wxmenus.h"
#include "wxnotify.h"

namespace {

NotifyRecord *RecordOf(wxEvent &event) {
  wxMyUserData *data = dynamic_cast<wxMyUserData *>(event.GetEventUserData());
  return data ? (NotifyRecord *)data->Record : nullptr;
}

uint32_t TagOf(const NotifyRecord *r) { return r && r->Row ? r->Row->Tag : 0; }

void Post(NotifyRecord *r) {
  if (r) CallNotifyHook(GetHostContext(), r);
}

// ---------------------------------------------------------------- handlers

void OnCommandNotify(wxCommandEvent &event) {
  NotifyRecord *r = RecordOf(event);
  if (!r) return;
  ZoadObject *object = r->Object;
  switch (TagOf(r)) {
    case TAG_Acknowledge:
      if (object && GetTagValue(TAG_AdvanceOnCR, object->CreationTags, 0) && object->BackendObject)
        FocusNext(dynamic_cast<wxWindow *>((wxObject *)object->BackendObject));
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
  Post(r);
}

void OnScrollDragNotify(wxScrollEvent &event) {
  NotifyRecord *r = RecordOf(event);
  if (!r) return;
  if (r->OneShot == 0) Post(r);
  if (TagOf(r) == TAG_Drag) {
    r->OneShot = 1;
  } else if (TagOf(r) == TAG_Release) {
    if (NotifyRecord *drag = FindNotification(r->Object, TAG_Drag)) drag->OneShot = 0;
  }
}

void OnBookCtrlNotify(wxBookCtrlEvent &event) { Post(RecordOf(event)); }
void OnFileDirPickerNotify(wxFileDirPickerEvent &event) { Post(RecordOf(event)); }
void OnFontPickerNotify(wxFontPickerEvent &event) { Post(RecordOf(event)); }
void OnColourPickerNotify(wxColourPickerEvent &event) { Post(RecordOf(event)); }
void OnFindDialogNotify(wxFindDialogEvent &event) { Post(RecordOf(event)); }

void OnSizeNotify(wxSizeEvent &event) {
  NotifyRecord *r = RecordOf(event);
  wxWindow *window = dynamic_cast<wxWindow *>(event.GetEventObject());
  if (r && window) {
    wxSize size = window->GetClientSize();
    r->EventValue = (intptr_t)(((uint32_t)ScaleOut(size.x) << 16) | ((uint32_t)ScaleOut(size.y) & 0xffff));
    Post(r);
  }
  event.Skip();
}

void OnActivateNotify(wxActivateEvent &event) {
  NotifyRecord *r = RecordOf(event);
  ZoadObject *object = r ? r->Object : nullptr;
  if (object)
    if (TagPair *flag = FindTag(TAG_ActiveFlag, object->CreationTags)) {
      bool active = event.GetActive();
      if ((flag->Data != 0) != active) {
        flag->Data = active;
        Post(r);
      }
    }
  event.Skip();
}

// Once bound it runs before the default close handler and takes the event:
// closing only tells the script.
void OnCloseNotify(wxCloseEvent &event) { Post(RecordOf(event)); }

// ---------------------------------------------------------------- wiring

struct Wiring {
  bool Install;
  NotifyRecord *Record;
  ZoadObject *Object;  // the user data's object
};

template <typename Tag, typename Event>
void Wire(const Wiring &w, wxEvtHandler *source, const Tag &type, void (*handler)(Event &), int id,
          int slot) {
  if (!source) return;
  if (w.Install) {
    wxMyUserData *data = NewNotifyUserData(w.Record, w.Object, slot);
    if (data) source->Bind(type, handler, id, id, data);
  } else {
    source->Unbind(type, handler, id, id, (wxObject *)w.Record->UserData[slot]);
  }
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

void WireRecord(wxObject *target, NotifyRecord *record, bool install) {
  uint32_t tag = TagOf(record);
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
  Wiring plain{install, record, nullptr}, withObject{install, record, self};
  wxEvtHandler *handler = dynamic_cast<wxEvtHandler *>(target);
  int any = wxID_ANY;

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
        if (!source && self) source = dynamic_cast<wxEvtHandler *>((wxObject *)self->OwnerWindow);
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
    case TAG_Slider_Level:
      if (wxSlider *slider = dynamic_cast<wxSlider *>(target)) {
        if (install) record->LastValue = slider->GetValue();
        Wire(plain, slider, wxEVT_SLIDER, &OnCommandNotify, any, 0);
      }
      break;
    case TAG_Drag:
      Wire(plain, handler, wxEVT_SCROLL_THUMBTRACK, &OnScrollDragNotify, any, 0);
      break;
    case TAG_Pageview_Active: {
      intptr_t mode = self ? GetTagValue(TAG_Mode, self->CreationTags, 0) : 0;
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
    default:
      break;
  }
}

}  // namespace

wxMyUserData *NewNotifyUserData(NotifyRecord *record, ZoadObject *object, int slot) {
  if (slot < 0 || slot > 7) {
    printf("Velkara -- internal limit reached!!!\n");
    fflush(stdout);
    return nullptr;
  }
  wxMyUserData *data = new wxMyUserData(record, object);
  record->UserData[slot] = data;
  return data;
}

void NotifyMessage(wxObject *target, const intptr_t *message, bool install) {
  if (!target || !message) return;
  NotifyRecord *record = (NotifyRecord *)(install ? message[6] : message[2]);
  if (!record || !record->Row || (intptr_t)record->Row->Tag != message[1]) return;
  WireRecord(target, record, install);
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
