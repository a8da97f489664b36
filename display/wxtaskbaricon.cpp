// The tray icon: one icon in the desktop's notification area for the whole
// program. A left click goes to the host as application event 16; a right
// click shows the application's context menu.
#include <wx/app.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/taskbar.h>

#include "wxtaskbaricon.h"

#include "../backend/wxbackend.h"
#include "../backend/wxnotify.h"
#include "velkara/backend.h"
#include "velkara/events.h"
#include "velkara/holds.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "velkara/tags.h"

namespace {

class wxMyTaskBarIcon : public wxTaskBarIcon {
 public:
  wxMyTaskBarIcon() : wxTaskBarIcon(wxTBI_DEFAULT_TYPE) {}

  // wxWidgets shows this menu on a right click and does not delete it: it
  // stays the application object's, freed with its other creation values.
  wxMenu *GetPopupMenu() override { return TrayPopupMenu(); }

  // The menu's loop runs on the application's menu: commands run by timers
  // meanwhile may not free it (FreeApp, CreateApp and FreeObject are
  // refused until it has closed).
  bool PopupMenu(wxMenu *menu) override {
    HoldScope hold(HoldContextMenu, nullptr, FindObjectByWidget(menu), nullptr);
    return hold && wxTaskBarIcon::PopupMenu(menu);
  }
};

void OnTrayIconClick(wxTaskBarIconEvent &event) {
  PostHostEvent(GetHostContext(), CV_EVENT_TRAY, nullptr);
}

}  // namespace

wxMenu *TrayPopupMenu() {
  if (!ApplicationObject) return nullptr;
  TagPair *pair = FindTag(TAG_Application_ContextMenu, ApplicationObject->CreationTags);
  return pair ? reinterpret_cast<wxMenu *>(pair->Data) : nullptr;
}

namespace adapter {

int SetTrayIcon(CvContext context, const uint32_t *pixels, int width, int height, CvTag *tags) {
  if (!wxTheApp) return 0;
  if (!pixels) {
    // Hidden only: the next call with pixels shows it again.
    if (TrayIcon) TrayIcon->RemoveIcon();
    return 1;
  }
  wxBitmap *bitmap = static_cast<wxBitmap *>(BitmapFromHost(pixels, width, height));
  if (!bitmap) return 0;
  wxIcon icon;
  icon.CopyFromBitmap(*bitmap);
  DeleteBitmap(bitmap);
  if (!TrayIcon) {
    if (!wxTaskBarIcon::IsAvailable()) return 0;
    wxMyTaskBarIcon *tray = new wxMyTaskBarIcon;
    tray->Bind(wxEVT_TASKBAR_LEFT_DOWN, OnTrayIconClick, wxID_ANY, wxID_ANY,
               new wxMyUserData(nullptr, nullptr));
    TrayIcon = tray;
  }
  const char *tooltip = nullptr;
  for (CvTag *t = tags; t && t->Tag != 0; t++)
    if (t->Tag == CV_TRAY_TOOLTIP) tooltip = reinterpret_cast<const char *>(t->Data);
  if (!TrayIcon->SetIcon(icon, HostStringToWx(tooltip))) return 0;
  return 1;
}

}  // namespace adapter
