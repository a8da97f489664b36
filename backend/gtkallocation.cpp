// Every widget GTK allocates gets at least GTK's own minimum for it.
//
// wxWidgets places its native widgets itself, at the sizes its sizers and
// the script give, and GTK takes whatever it is handed: a scroll bar, a page
// view's tabs or a framed group given less than their least size make GTK
// complain ("size >= 0", "Negative content width") at every layout and
// leave the widget half drawn. The own sizers already give each member its
// least size where they can; this is the one place every size passes on its
// way into GTK, so a widget squeezed by any path (a splitter at its least,
// a window smaller than its content, a size set while GTK was still taking
// a new font) is given its minimum there and is cut at its parent's edge.
#include "gtkcalls.h"

#ifdef __WXGTK__
namespace {

void AllocateAtLeastMinimum(_GtkWidget *widget, GtkRowRect *allocation) {
  // Top-level windows take what the window manager and X give them; a
  // scrollable widget (a tree or text view, a viewport) asks for all its
  // content as its least size and is shown through its scrolled window at
  // the size of that window.
  static const unsigned long scrollable = gtk_scrollable_get_type();
  if (allocation && !gtk_widget_is_toplevel(widget) && !g_type_check_instance_is_a(widget, scrollable)) {
    int least = 0, natural = 0;
    gtk_widget_get_preferred_width(widget, &least, &natural);
    if (allocation->width < least) allocation->width = least;
    gtk_widget_get_preferred_height_for_width(widget, allocation->width, &least, &natural);
    if (allocation->height < least) allocation->height = least;
  }
  g_signal_chain_from_overridden_handler(widget, allocation);
}

}  // namespace

void KeepAllocationsAtLeastMinimum() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  g_signal_override_class_handler("size-allocate", gtk_widget_get_type(),
                                  reinterpret_cast<void (*)(void)>(&AllocateAtLeastMinimum));
}
#else
void KeepAllocationsAtLeastMinimum() {}
#endif
