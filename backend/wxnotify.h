// Notification plumbing shared by every event handler that reports to a
// script: the user data of run-time bindings and the one routine through
// which a notification record is handed to the host.
#pragma once
#include <wx/event.h>
#include <wx/object.h>

#include <functional>

#include "corvantis_host.h"
#include "velkara/handles.h"
#include "velkara/object.h"

// User data of every run-time event binding. The binding owns it and deletes
// it when the binding goes away.
class wxMyUserData : public wxObject {
 public:
  wxMyUserData(NotifyRecord *record, ZoadObject *object) : Record(record), Object(object) {}
  // A notification binding's user data leaves its record's slot when the
  // binding goes, also when wx removes it with the source's event handler.
  ~wxMyUserData() override;

  // The NotifyRecord of the binding, NULL for other bindings; NULL too once
  // the record is freed.
  NotifyRef Record;
  // The watched object, or NULL where the binding does not need it; NULL
  // too once it is freed.
  ObjectRef Object;
  // For a notification binding: the record's slot that holds this user data
  // (-1 for other bindings), and how to remove the binding from the source
  // it was made on, wherever the object has moved since.
  int Slot = -1;
  std::function<void()> Unbind;

  // wx's class information: every notification asks for it.
  wxDECLARE_ABSTRACT_CLASS(wxMyUserData);
};

// Hands the record to the host for delivery. A disabled record is dropped
// (0). A host error is routed to RaiseHostError and returned.
int CallNotifyHook(CvContext hostContext, NotifyRecord *record);

class wxEvent;
// The record of the binding that delivered event (and, when object is given,
// the binding's watched object). None once the window that sent the event is
// being deleted or waits for its delayed destruction: its object records,
// and with them the notification records, are gone by then, while wx may
// still deliver events to it.
NotifyRecord *NotifyRecordOf(wxEvent &event, ZoadObject **object = nullptr);
// The attribute tag a record watches, 0 for none.
uint32_t NotifyTagOf(const NotifyRecord *record);
// Hands record, when there is one, to the host.
void PostNotify(NotifyRecord *record);

// A new user data for a binding of record, stored in the record's slot
// (0-7). A slot outside 0-7 complains on standard output and gives NULL.
wxMyUserData *NewNotifyUserData(NotifyRecord *record, ZoadObject *object, int slot);
// Removes the binding of the record's slot, from the source it was made on.
void UnbindNotifySlot(NotifyRecord *record, int slot);

// Binds (install) or unbinds one event of record through its user data slot.
// A record is bound at most once: a slot that holds a binding already is left
// as it is, and unbinding removes the binding where it was made. An empty
// slot unbinds nothing: wx would take a NULL user data for "any" and remove
// another record's binding.
template <typename Tag, typename Event>
void WireNotify(bool install, NotifyRecord *record, ZoadObject *object, wxEvtHandler *source,
                const Tag &type, void (*handler)(Event &), int id, int slot) {
  if (!source || !record) return;
  if (!install) {
    UnbindNotifySlot(record, slot);
    return;
  }
  if (slot >= 0 && slot < 8 && record->UserData[slot]) return;
  wxMyUserData *data = NewNotifyUserData(record, object, slot);
  if (!data) return;
  data->Slot = slot;
  data->Unbind = [source, type, handler, id, data] { source->Unbind(type, handler, id, id, data); };
  source->Bind(type, handler, id, id, data);
}
// A Notify (install) or KillNotify message for target: binds or unbinds the
// events that report the record's attribute.
void NotifyMessage(wxObject *target, const intptr_t *message, bool install);
// The tool bar's Notify {0xf76b0239, button index, tag, trigger, application,
// 2, 0x804276ef, record} (install) or KillNotify {0xf76b023a, button index,
// tag, 0, record}: the tool bar's menu event of that tool id reports the
// button's Pressed or Selected record.
void ToolNotifyMessage(wxObject *toolbar, const intptr_t *message, bool install);

// The __ContextMenu record whose menu is on screen; set only while
// ShowContextMenu runs the popup menu, NULL otherwise.
extern NotifyRecord *ContextMenuSource;
// Shows the context menu of the record's object: the script's ContextMenu
// notification, when there is one, is asked first and may veto it (0); an
// error of that call is raised and no menu is shown.
void ShowContextMenu(NotifyRecord *record);
