// Menu bars of host displays, built from the host's menu description (a tree
// of HostMenuNode records the host owns). Chosen items go to the host as
// display event 14 with the node; the host sets and reads the checked and
// disabled state of items through the node.
//
// The plug-in writes the wx id of every item and separator into the node's
// CommandId, which is how a menu event finds its node again.
#include "wxcorvantis.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "velkara/backend.h"
#include "velkara/purefuncs.h"

namespace {

// Descriptions nest no deeper than this, and no walk over one visits more
// nodes than MaxMenuNodes; what lies beyond is left out. A description whose
// Next chain or submenus loop back into themselves can then neither exhaust
// the stack nor keep a walk going for ever.
const int MaxMenuDepth = 32;
const int MaxMenuNodes = 4096;

// Menu events being handled. The host may replace or remove the bar while
// it takes event 14; the old bar's menus are still on the call stack then.
int MenuEventDepth = 0;

HostMenuNode *FindNode(HostMenuNode *nodes, int id, int depth, int *budget) {
  if (depth > MaxMenuDepth) return nullptr;
  for (HostMenuNode *n = nodes; n && (*budget)-- > 0; n = n->Next) {
    if (n->Submenu) {
      if (HostMenuNode *found = FindNode(n->Submenu, id, depth + 1, budget)) return found;
    } else if (n->CommandId == id) {
      return n;
    }
  }
  return nullptr;
}

int FindNodeId(HostMenuNode *nodes, HostMenuNode *node, int depth, int *budget) {
  if (depth > MaxMenuDepth) return -1;
  for (HostMenuNode *n = nodes; n && (*budget)-- > 0; n = n->Next) {
    if (n->Submenu) {
      int id = FindNodeId(n->Submenu, node, depth + 1, budget);
      if (id != -1) return id;
    } else if (n == node) {
      return n->CommandId;
    }
  }
  return -1;
}

// wx refuses menus and normal items without a text (it asserts): a title or
// label that is empty, or that the host's string mode cannot read, shows a
// blank instead, as in the application's own menus. A label wider than the
// screen is cut to it: GTK sizes the menu bar, and the frame with it, to the
// whole text.
wxString LabelText(const char *label) {
  wxString text = TextWithinScreen(nullptr, HostStringToWx(label));
  return text.empty() ? wxString(" ") : text;
}

// The text of an item: the label, and after a tab its shortcut; a shortcut
// of one character means that character with Ctrl.
wxString ItemText(const HostMenuNode *node) {
  wxString text = LabelText(node->Label);
  if (node->Shortcut && node->Shortcut[0]) {
    wxString shortcut = HostStringToWx(node->Shortcut);
    if (shortcut.length() == 1) text << "\tCtrl+" << shortcut;
    else if (!shortcut.empty()) text << "\t" << shortcut;
  }
  return text;
}

void BuildLevel(DisplayRecord *record, HostMenuNode *nodes, wxMenuBar *bar, wxMenu *parent,
                int depth, int *budget);

void OnDisplayMenu(wxCommandEvent &event) {
  wxDisplayUserData *data = static_cast<wxDisplayUserData *>(event.GetEventUserData());
  DisplayRecord *record = data ? data->Record : nullptr;
  if (!record || !record->MenuBar) return;
  int id = event.GetId();
  HostMenuNode *node = FindHostMenuItem(record->MenuDescription, id);
  if (!node) return;
  wxMenuItem *item = record->MenuBar->FindItem(id);
  int flags = 0;
  if (item && item->IsCheckable() && item->IsChecked()) flags = CV_MENU_CHECKED;
  CvMenuEvent payload = {record, node, flags};
  // The host may close the display or change its bar while it takes the
  // event: nothing of either is touched afterwards.
  MenuEventDepth++;
  PostHostEvent(record->HostDisplay, CV_EVENT_MENU, &payload);
  MenuEventDepth--;
}

void BuildLevel(DisplayRecord *record, HostMenuNode *nodes, wxMenuBar *bar, wxMenu *parent,
                int depth, int *budget) {
  if (depth > MaxMenuDepth) return;
  for (HostMenuNode *n = nodes; n && (*budget)-- > 0; n = n->Next) {
    if (n->Submenu) {
      wxMenu *menu = new wxMenu(wxString(), 0);
      BuildLevel(record, n->Submenu, nullptr, menu, depth + 1, budget);
      if (bar) bar->Append(menu, LabelText(n->Label));
      else if (parent)
        parent->Append(new wxMenuItem(nullptr, wxID_ANY, LabelText(n->Label), wxString(), wxITEM_NORMAL, menu));
      else delete menu;
      continue;
    }
    // Items and separators need a menu to go into: at the top level of the
    // bar they are left out, and their ids are not written.
    if (!parent) continue;
    wxMenuItem *item;
    if (n->Label) {
      wxItemKind kind = (n->Flags & CV_MENU_RADIO)   ? wxITEM_RADIO
                        : (n->Flags & CV_MENU_CHECK) ? wxITEM_CHECK
                                                     : wxITEM_NORMAL;
      item = new wxMenuItem(nullptr, wxID_ANY, ItemText(n), wxString(), kind);
      parent->Append(item);
      // Only check and radio items carry a check mark.
      if (n->Flags & CV_MENU_DISABLED) item->Enable(false);
      if ((n->Flags & CV_MENU_CHECKED) && item->IsCheckable()) item->Check(true);
    } else {
      item = new wxMenuItem(nullptr, wxID_SEPARATOR, wxString(), wxString());
      parent->Append(item);
    }
    int id = item->GetId();
    parent->Bind(wxEVT_MENU, OnDisplayMenu, id, id, new wxDisplayUserData(record));
    n->CommandId = id;
  }
}

// The item of a node in the display's bar, NULL when there is none.
wxMenuItem *ItemOfNode(DisplayRecord *record, void *node) {
  if (!record || !record->MenuBar || !node) return nullptr;
  int id = GetHostMenuItemId(record->MenuDescription, node);
  if (id == -1 || id == wxID_SEPARATOR) return nullptr;
  return record->MenuBar->FindItem(id);
}

}  // namespace

HostMenuNode *FindHostMenuItem(void *nodes, int id) {
  int budget = MaxMenuNodes;
  return FindNode(static_cast<HostMenuNode *>(nodes), id, 0, &budget);
}

int GetHostMenuItemId(void *nodes, void *node) {
  int budget = MaxMenuNodes;
  return FindNodeId(static_cast<HostMenuNode *>(nodes), static_cast<HostMenuNode *>(node), 0, &budget);
}

void BuildDisplayMenu(DisplayRecord *record, void *nodes, wxMenuBar *bar, wxMenu *parent) {
  int budget = MaxMenuNodes;
  BuildLevel(record, static_cast<HostMenuNode *>(nodes), bar, parent, 0, &budget);
}

void SetDisplayMenuBar(DisplayRecord *record, void *nodes) {
  if (!record) return;
  wxFrame *frame = record->DisplayFrame;
  wxMenuBar *bar = nullptr;
  if (frame) {
    wxMenuBar *old = frame->GetMenuBar();
    if (nodes) {
      bar = new wxMenuBar(0);
      BuildDisplayMenu(record, nodes, bar, nullptr);
      frame->SetMenuBar(bar);
    } else {
      frame->SetMenuBar(nullptr);
    }
    // The client area keeps the display's size (while the display opens, the
    // panel is not there yet and the frame is sized afterwards). GTK takes
    // the bar in or out of the frame only at its next layout, and until then
    // the frame's size may still hold the old bar's room: once wx's loop is
    // past that layout, the client size is given again where it differs.
    if (wxWindow *panel = FindDisplayPanel(frame)) {
      frame->SetClientSize(panel->GetBestSize());
      frame->CallAfter([frame] {
        wxWindow *later = FindDisplayPanel(frame);
        if (later && !frame->IsBeingDeleted() && frame->GetClientSize() != later->GetBestSize())
          frame->SetClientSize(later->GetBestSize());
      });
    }
    if (old) {
      // Inside a menu event the old bar's menus are still on the call stack.
      if (MenuEventDepth > 0 && wxTheApp) wxTheApp->ScheduleForDestruction(old);
      else delete old;
    }
  }
  record->MenuBar = bar;
  record->MenuDescription = nodes;
}

namespace adapter {

int SetMenuBar(void *record, void *nodes) {
  SetDisplayMenuBar(static_cast<DisplayRecord *>(record), nodes);
  return 1;
}

int SetMenuAttributes(void *record, void *node, uint32_t set, uint32_t clear) {
  wxMenuItem *item = ItemOfNode(static_cast<DisplayRecord *>(record), node);
  if (!item) return 1;
  // Only check and radio items can be checked.
  if (item->IsCheckable()) {
    if (set & CV_MENU_CHECKED) item->Check(true);
    if (clear & CV_MENU_CHECKED) item->Check(false);
  }
  if (set & CV_MENU_DISABLED) item->Enable(false);
  if (clear & CV_MENU_DISABLED) item->Enable(true);
  return 1;
}

int GetMenuAttributes(void *record, void *node, int *flags) {
  int out = 0;
  if (wxMenuItem *item = ItemOfNode(static_cast<DisplayRecord *>(record), node)) {
    if (item->IsCheckable() && item->IsChecked()) out |= CV_MENU_CHECKED;
    if (!item->IsEnabled()) out |= CV_MENU_DISABLED;
  }
  if (flags) *flags = out;
  return 1;
}

}  // namespace adapter
