// What belongs to what among the widgets: the one place the core's
// questions about freeing and membership are answered (GoesWith, TakesWindow
// and the attached-inside rule in core/holds.cpp and core/freeing.cpp, a
// member's Remove in core/domethod.cpp) and the backend's own (a member, a
// page) are answered from.
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/window.h>

#include "wxbackend.h"
#include "wxfactory.h"
#include "wxmenus.h"
#include "wxmethods.h"

// outer is inner, or holds it in its sizers or child windows (windows of
// their own parented to it excepted).
bool HoldsObject(wxObject *outer, const wxObject *inner) {
  if (!outer || !inner) return false;
  if (outer == inner) return true;
  if (wxSizer *sizer = KindCast<wxSizer>(outer)) {
    if (wxStaticBoxSizer *box = KindCast<wxStaticBoxSizer>(sizer))
      if (HoldsObject(box->GetStaticBox(), inner)) return true;
    for (wxSizerItem *item : sizer->GetChildren()) {
      if (item == inner) return true;
      if (item->IsWindow() && HoldsObject(item->GetWindow(), inner)) return true;
      if (item->IsSizer() && HoldsObject(item->GetSizer(), inner)) return true;
    }
    return false;
  }
  wxWindow *window = KindCast<wxWindow>(outer);
  if (!window) return false;
  if (HoldsObject(window->GetSizer(), inner)) return true;
  // Windows of their own (dialogs and frames parented here) hold nothing of
  // this one.
  for (wxWindow *child : window->GetChildren())
    if (!child->IsTopLevel() && HoldsObject(child, inner)) return true;
  return false;
}

// The same for the core's records' widgets, with menu bars, menus and
// submenu items holding their menus and items; not inner itself.
int WidgetHolds(void *outer, void *inner) {
  wxObject *o = (wxObject *)outer, *i = (wxObject *)inner;
  if (!o || !i || o == i) return 0;
  if (wxMenuBar *bar = dynamic_cast<wxMenuBar *>(o)) {
    for (size_t p = 0; p < bar->GetMenuCount(); p++)
      if (bar->GetMenu(p) == i || WidgetHolds(bar->GetMenu(p), inner)) return 1;
    return 0;
  }
  if (wxMenuItem *item = dynamic_cast<wxMenuItem *>(o)) {
    wxMenu *sub = item->GetSubMenu();
    return sub && (sub == i || WidgetHolds(sub, inner));
  }
  if (wxMenu *menu = dynamic_cast<wxMenu *>(o)) {
    wxMenuItem *item = dynamic_cast<wxMenuItem *>(i);
    wxMenu *owner = nullptr;
    if (item && FindMenuItemPosition(menu, item, &owner) >= 0) return 1;
    for (wxMenuItem *at : menu->GetMenuItems())
      if (at->GetSubMenu() && (at->GetSubMenu() == i || WidgetHolds(at->GetSubMenu(), inner)))
        return 1;
    return 0;
  }
  return HoldsObject(o, i) ? 1 : 0;
}

// A window takes the windows it holds with it: widget's own window, or one
// it was made under, is window.
int WindowTakesWidget(void *window, void *widget) {
  wxWindow *w = window && widget ? dynamic_cast<wxWindow *>((wxObject *)widget) : nullptr;
  // A window takes the windows it holds with it.
  for (; w; w = w->GetParent())
    if ((void *)(wxObject *)w == window) return 1;
  return 0;
}

