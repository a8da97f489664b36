// The item methods of Choice and Combobox (both a wxComboBox; a Choice is
// the read-only one whose record has class Choice) and of Radio: the Method
// entries of their rows in the class table.
#include <wx/combobox.h>
#include <wx/radiobox.h>

#include "velkara/classes.h"
#include "velkara/tables.h"
#include "wxbackend.h"
#include "wxfactory.h"
#include "classdispatch.h"
#include "wxmethods.h"

namespace {

// Position codes that a message carries in place of an index: PosActive stands for the selected
// entry, RemoveLast for the last entry and InsertBottom for the end of the list.
enum { PosActive = -1, RemoveLast = -2, InsertBottom = -3 };

void NotifyActive(wxComboBox *combo) { FireNotify(combo, TAG_Choice_Active, nullptr); }

intptr_t Store(wxObject *widget, const wxString &text) {
  return (intptr_t)StoreHostString(widget, text, 0);
}

// A position of PosActive takes the current selection. When nothing is selected that gives -1,
// which falls outside the range, so the call returns 0 and changes nothing. Any id other than
// GetItem renames the entry at that position.
intptr_t RadioMethod(wxRadioBox *radio, const intptr_t *message) {
  int count = (int)radio->GetCount();
  int position = (int)message[1];
  if (position == PosActive) position = radio->GetSelection();
  if (position < 0 || position >= count) return 0;
  if ((uint32_t)message[0] == MID_RadioGetItem) return Store(radio, radio->GetString(position));
  radio->SetString((unsigned)position, HostStringToWx((const char *)message[2]));
  return 0;
}

intptr_t ComboMethod(wxComboBox *combo, bool choice, const intptr_t *message) {
  uint32_t id = (uint32_t)message[0];
  int count = (int)combo->GetCount();
  int sel = combo->GetSelection();
  int position = (int)message[1];

  switch (id) {
    case MID_ItemClear:
      combo->Clear();
      if (choice && sel != wxNOT_FOUND) NotifyActive(combo);
      return 0;
    case MID_ItemRemove: {
      if (choice) {
        // Only a Choice maps the codes here. For a Combobox a negative position is out of range
        // and nothing is deleted.
        if (position == PosActive) position = sel;
        else if (position == RemoveLast) position = count - 1;
      }
      if (position < 0 || position >= count) return 0;
      combo->Delete((unsigned)position);
      if (!choice) return 0;
      int now = combo->GetSelection();
      // The selection moves only when the deleted entry was at or before it. For example, with
      // sel=2, deleting position 0 or 2 gives now=1. With sel=0 the next entry takes index 0, and
      // when the only entry goes nothing is selected.
      if (sel != wxNOT_FOUND && position <= sel) {
        if (count - 1 == 0) now = wxNOT_FOUND;
        else if (sel == 0) now = 0;
        else now = sel - 1;
        if (now == wxNOT_FOUND) combo->SetSelection(wxNOT_FOUND);
        else combo->SetSelection(now);
      }
      // Notifies when the index changed or when the selected entry itself went, even if the index
      // stayed the same.
      if (now != sel || (sel != wxNOT_FOUND && position == sel)) NotifyActive(combo);
      return 0;
    }
    case MID_ItemGetEntry:
      if (choice && position == PosActive) position = sel;
      if (position < 0 || position >= count) return 0;
      return Store(combo, combo->GetString((unsigned)position));
    case MID_ItemInsert: {
      if (position == InsertBottom) position = count;
      else if (position == PosActive) position = choice ? sel : 0;
      if (position < 0) position = 0;
      if (position > count) position = count;
      combo->Insert(HostStringToWx((const char *)message[2]), (unsigned)position);
      if (!choice) return 0;
      // The first entry put into an empty Choice becomes selected, so the -1 to 0 change triggers
      // the notification below.
      if (count == 0) combo->SetSelection(0);
      if (combo->GetSelection() != sel) NotifyActive(combo);
      return 0;
    }
    case MID_ItemRename:
      if (choice && position == PosActive) position = sel;
      if (position < 0 || position >= count) return 0;
      combo->SetString((unsigned)position, HostStringToWx((const char *)message[2]));
      return 0;
    case MID_ComboOpen:
      // Only a Combobox has a list to open or close, so a Choice ignores both.
      if (!choice) OpenComboList(combo);
      return 0;
    case MID_ComboClose:
      if (!choice) combo->Dismiss();
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int RadioClassMethod(ZoadObject *, void *widget, intptr_t *message, intptr_t *result, int *) {
  uint32_t id = (uint32_t)message[0];
  // Returning 0 leaves other ids to the dispatcher's own switch; returning 1 means the result is
  // set.
  if (id != MID_RadioSetItem && id != MID_RadioGetItem) return 0;
  *result = RadioMethod(static_cast<wxRadioBox *>((wxObject *)widget), message);
  return 1;
}

// Choice and Combobox.
int ComboClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                     int *) {
  switch ((uint32_t)message[0]) {
    case MID_ItemClear:
    case MID_ItemRemove:
    case MID_ItemGetEntry:
    case MID_ItemInsert:
    case MID_ItemRename:
    case MID_ComboOpen:
    case MID_ComboClose:
      *result = ComboMethod(static_cast<wxComboBox *>((wxObject *)widget),
                            record->ClassIndex == ClassChoice, message);
      return 1;
    default:
      return 0;
  }
}
