// Which realisation a Listview got, for the core's column methods.
#include <wx/listbox.h>

#include "velkara/backend.h"

int IsListBox(void *control) {
  if (!IsListControl(control)) return 0;
  return wxDynamicCast((wxObject *)control, wxListBox) != nullptr ? 1 : 0;
}
