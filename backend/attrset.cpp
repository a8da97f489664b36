// The attribute setter: applies a tag list of attribute values to a realised
// widget.
//
// Handled so far, the attributes that realisation and CreateApp set, on
// top-level windows: Open 0x80428aa0 (placed, then shown; 0 hides), Activate
// 0x80428d2f (raised; 0 lowers), DefaultObject 0x804294d7 and the root object
// 0x8042cba5. Every other tag is passed over until the rest of the setter
// is built.
#include <wx/button.h>
#include <wx/toplevel.h>

#include "velkara/plugin.h"
#include "wxbackend.h"
#include "wxlayout.h"
#include "wxsizer.h"

namespace {

enum { DefaultMargin = 8 };

// Puts the root group R into the window's root panel, with the window's
// margin around it, and sizes the window to it.
void InstallRootObject(wxTopLevelWindow *window, wxObject *r) {
  ZoadObject *record = FindObjectByWidget(window);
  ZoadObject *root = FindObjectByWidget(r);
  if (!record || !r) return;
  wxWindow *panel = (wxWindow *)record->ContainerWindow;
  if (!panel) panel = FindRootPanel(window);
  if (!panel) return;
  int border = ScaleIn((int)GetTagValue(TAG_Margin, record->CreationTags, DefaultMargin));
  if (border < 0) border = 0;
  TagPair *pair = FindOrAddObjectTag(TAG_RootObject, record, (intptr_t)r);
  if (!pair) return;
  pair->Data = (intptr_t)r;

  int growH = root && root->GrowH, growV = root && root->GrowV;
  int flag = growH ? (LAYOUT_EXPAND | LAYOUT_ALL) : LAYOUT_ALL;
  int proportion = growV ? LAYOUT_WEIGHT : 0;
  wxMyBoxSizer *sizer = new wxMyBoxSizer(wxVERTICAL);
  if (wxWindow *w = wxDynamicCast(r, wxWindow)) sizer->Add(w, proportion, flag, border);
  else if (wxSizer *s = wxDynamicCast(r, wxSizer)) sizer->Add(s, proportion, flag, border);
  panel->SetSizer(sizer, true);
  ApplySizeAttrs(window, panel, record->CreationTags, root, 0);
}

void SetDefaultObject(wxTopLevelWindow *window, wxObject *target) {
  if (wxButton *button = wxDynamicCast(target, wxButton)) {
    button->SetDefault();
    return;
  }
  window->SetDefaultItem(target ? wxDynamicCast(target, wxWindow) : nullptr);
}

}  // namespace

void SetWidgetAttrs(void *widget, TagPair *tags) {
  if (!widget) return;
  wxObject *object = (wxObject *)widget;
  wxTopLevelWindow *window = wxDynamicCast(object, wxTopLevelWindow);
  TagPair *cursor = tags;
  while (TagPair *p = NextTag(&cursor)) {
    if (!window) continue;
    switch ((uint32_t)p->Tag) {
      case TAG_Window_Open:
        if (p->Data == 1) {
          PlaceTopLevel(window);
          window->Show(true);
        } else if (p->Data == 0) {
          window->Show(false);
        }
        break;
      case TAG_Activate:
        if (p->Data) window->Raise();
        else window->Lower();
        break;
      case TAG_DefaultObject:
        SetDefaultObject(window, (wxObject *)p->Data);
        break;
      case TAG_RootObject:
        InstallRootObject(window, (wxObject *)p->Data);
        break;
      default:
        break;
    }
  }
}
