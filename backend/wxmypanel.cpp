// The container window of a coloured or painted group.
#include "wxmypanel.h"
#include <stdio.h>
#include "velkara/tags.h"

wxIMPLEMENT_CLASS(wxMyPanel, wxPanel);

namespace {
enum : uintptr_t { kTagBackground = 0x8042545b, kTagPaint = 0x800000ad };
}

wxMyPanel::wxMyPanel(wxWindow *parent, ScriptVM vm, ZoadObject *group, wxWindowID id,
                     const wxPoint &pos, const wxSize &size, long style, const wxString &name)
    : Vm(vm), Group(group), NotPainted(true) {
  Create(parent, id, pos, size, style, name);
  if (!group) return;
  // The loader stores a group's Color as "2:rrrrrrrr,gggggggg,bbbbbbbb", each
  // colour byte repeated over 32 bits; the low byte of each is the colour.
  const char *background = (const char *)GetTagValue(kTagBackground, group->CreationTags, 0);
  unsigned long r, g, b;
  if (background && sscanf(background, "2:%lx,%lx,%lx", &r, &g, &b) == 3)
    SetBackgroundColour(wxColour(r & 0xff, g & 0xff, b & 0xff, 255));
  if (FindNotification(group, (uint32_t)kTagPaint)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    NotPainted = false;
  }
}

wxMyPanel::~wxMyPanel() {}
