// A key reaches a window's focus widget only once that widget is realised.
//
// A window hands a key press or release to its focus widget, then to that
// widget's parents. A widget can take the focus before it is realised (the
// folder chooser moves it into an entry it has not shown yet when a "/" is
// typed); GTK then refuses the key at that widget ("WIDGET_REALIZED_FOR_EVENT")
// and counts it as taken. Here the window instead gives the key only to its
// mnemonics and shortcuts and takes it, which is what the key came to
// before, without the complaint.
#include "gtkcalls.h"
#include "wxfactory.h"

#ifdef __WXGTK__
namespace {

int KeyToRealisedFocus(_GtkWidget *window, void *event) {
  _GtkWidget *focus = gtk_window_get_focus(window);
  if (focus && focus != window && !gtk_widget_get_realized(focus)) {
    gtk_window_activate_key(window, event);
    return 1;
  }
  int handled = 0;
  g_signal_chain_from_overridden_handler(window, event, &handled);
  return handled;
}

}  // namespace

void KeepKeysFromUnrealisedFocus() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const char *signal : {"key-press-event", "key-release-event"})
    g_signal_override_class_handler(signal, gtk_window_get_type(), reinterpret_cast<void (*)(void)>(&KeyToRealisedFocus));
}
#else
void KeepKeysFromUnrealisedFocus() {}
#endif
