// A key reaches a window's focus widget only once that widget is realised.
//
// A window hands a key press or release to its focus widget, then to that
// widget's parents: wx's own handler of the window does so first, then
// GTK's. A widget can hold the focus before it is realised (the folder
// chooser moves it into an entry it has not shown yet when a "/" is typed;
// a page view moves it into a page it has not shown yet), and GTK refuses
// the key at that widget ("WIDGET_REALIZED_FOR_EVENT"), counting it as
// taken. Before any handler of the window runs, a focus that is not
// realised is dropped: the key then goes to the window's mnemonics and
// shortcuts, which is what it came to before, without the complaint, and
// the next key goes where GTK puts the focus once the widget shows.
#include "gtkcalls.h"
#include "wxfactory.h"

#ifdef __WXGTK__
namespace {

int DropUnrealisedFocus(void *, unsigned count, const void *values, void *) {
  static const unsigned long windowType = gtk_window_get_type();
  _GtkWidget *window = count ? (_GtkWidget *)g_value_peek_pointer(values) : nullptr;
  if (window && g_type_check_instance_is_a(window, windowType)) {
    _GtkWidget *focus = gtk_window_get_focus(window);
    if (focus && focus != window && !gtk_widget_get_realized(focus)) gtk_window_set_focus(window, nullptr);
  }
  return 1;  // stays for every key
}

}  // namespace

void KeepKeysFromUnrealisedFocus() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const char *signal : {"key-press-event", "key-release-event"})
    g_signal_add_emission_hook(g_signal_lookup(signal, gtk_widget_get_type()), 0, &DropUnrealisedFocus, nullptr,
                               nullptr);
}
#else
void KeepKeysFromUnrealisedFocus() {}
#endif
