// The container window of a coloured or painted group.
#pragma once
#include <wx/panel.h>
#include "velkara/object.h"

// Keeps the script state of the command that created the group and the
// group's record, and takes its background colour from the group's Color.
// A group with a Paint notification gets the paint background style; the
// script paint callback itself is not connected in this build.
class wxMyPanel : public wxPanel {
 public:
  wxMyPanel(wxWindow *parent, ScriptVM vm, ZoadObject *group, wxWindowID id,
            const wxPoint &pos, const wxSize &size, long style, const wxString &name);
  ~wxMyPanel() override;

  ScriptVM Vm;
  ZoadObject *Group;
  bool NotPainted;

 private:
  wxDECLARE_CLASS(wxMyPanel);
};
