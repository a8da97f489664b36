// GTK's behaviour around menus, worked around in one place: a menu bar
// left open when it leaves its window, and the shortcut groups GTK keeps
// for a submenu taken out of its menu.
#include <wx/frame.h>
#include <wx/menu.h>

#include "gtkcalls.h"
#include "wxmenus.h"
#include "wxprivate.h"

void EndOpenMenuBar(wxMenuBar *menuBar) {
#ifdef __WXGTK__
  // A bar the user has open (one of its menus shown) stayed active when it
  // left its window: GTK ended it only when it was destroyed, and then gave
  // the bar, by then a top-level widget of its own, to a call for windows
  // ("invalid cast from 'GtkMenuBar' to 'GtkWindow'"). It ends now, in its
  // window.
  void *shell = GtkWidgetOf(menuBar);
  if (shell && g_type_check_instance_is_a(shell, gtk_menu_shell_get_type())) gtk_menu_shell_deactivate(shell);
#else
  (void)menuBar;
#endif
}

#ifdef __WXGTK__
namespace {

// Takes the shortcuts of the items of menu and of its submenus out of group.
void DisconnectShortcuts(wxMenu *menu, void *group) {
  for (wxMenuItem *item : menu->GetMenuItems()) {
    if (void *widget = item->GetMenuItem()) {
      _GList *closures = gtk_widget_list_accel_closures(widget);
      for (_GList *c = closures; c; c = c->next)
        if (gtk_accel_group_from_accel_closure(c->data) == group) gtk_accel_group_disconnect(group, c->data);
      g_list_free(closures);
    }
    if (wxMenu *sub = item->GetSubMenu()) DisconnectShortcuts(sub, group);
  }
}

// Takes the shortcut groups of menu and of the submenus inside it off the
// GTK window.
void RemoveShortcutGroups(wxMenu *menu, void *window) {
  if (MenuAccelGroup(menu) && g_slist_find(gtk_accel_groups_from_object(window), MenuAccelGroup(menu)))
    gtk_window_remove_accel_group(window, MenuAccelGroup(menu));
  for (wxMenuItem *item : menu->GetMenuItems())
    if (wxMenu *sub = item->GetSubMenu()) RemoveShortcutGroups(sub, window);
}

}  // namespace
#endif

void ForgetSubmenuShortcuts(wxMenu *owner, wxMenuItem *item) {
#ifdef __WXGTK__
  // wx keeps the shortcuts of a menu's items, submenus' included, in the
  // shortcut group of the outermost menu, and gives the window of its bar the
  // submenus' own groups too. An item taken out of a menu goes with its GTK
  // item and its shortcut, but a submenu keeps its items: their shortcuts
  // would stay in the old group, and the submenu's groups on the old window,
  // answering their keys there wherever the submenu went.
  wxMenu *sub = item ? item->GetSubMenu() : nullptr;
  if (!sub || !owner) return;
  wxMenu *outermost = owner;
  while (outermost->GetParent()) outermost = outermost->GetParent();
  if (MenuAccelGroup(outermost)) DisconnectShortcuts(sub, MenuAccelGroup(outermost));
  wxMenuBar *bar = owner->GetMenuBar();
  wxFrame *frame = bar ? bar->GetFrame() : nullptr;
  if (frame && GtkWidgetOf(frame)) RemoveShortcutGroups(sub, GtkWidgetOf(frame));
#else
  (void)owner;
  (void)item;
#endif
}
