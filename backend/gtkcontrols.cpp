// GTK's behaviour around the plain controls, worked around in one place: a
// radio box whose font outgrew its frame, a notebook given less room than
// its tabs need, and the dialog of a native file or folder button. Each
// piece says what GTK does and why it is worked around.
#include <algorithm>

#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/pickerbase.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dataview.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "gtkcalls.h"
#include "wxfactory.h"
#include "wxlayout.h"
#include "wxleast.h"
#include "wxprivate.h"

// ---------------------------------------------------------------- fonts that grow

// GTK puts a tree view's vertical scroll bar beside its rows, below its
// header: a view whose header grew with its font (FontSize 60) left the bar
// less than its least length, and GTK complained at every layout ("size >=
// 0" in GtkScrollbar). The view needs its header (its tallest button, as GTK
// measures it now), both bars' least lengths and the frame around them,
// with a pixel to spare.
wxSize GtkLeastViewSize(const wxWindow *view) {
#ifdef __WXGTK3__
  enum { HEADER_PADDING = 8 };
  _GtkWidget *scrolled = view ? GtkWidgetOf(view) : nullptr;
  if (!scrolled || !wxDynamicCast(view, wxDataViewCtrl)) return wxSize(0, 0);
  _GtkWidget *tree = gtk_bin_get_child(scrolled);
  _GtkWidget *vertical = gtk_scrolled_window_get_vscrollbar(scrolled);
  _GtkWidget *horizontal = gtk_scrolled_window_get_hscrollbar(scrolled);
  if (!tree || !vertical || !horizontal) return wxSize(0, 0);
  int vWidth = 0, vHeight = 0, hWidth = 0, hHeight = 0, natural = 0;
  gtk_widget_get_preferred_width(vertical, &vWidth, &natural);
  gtk_widget_get_preferred_height(vertical, &vHeight, &natural);
  gtk_widget_get_preferred_width(horizontal, &hWidth, &natural);
  gtk_widget_get_preferred_height(horizontal, &hHeight, &natural);
  int header = 0;
  if (gtk_tree_view_get_headers_visible(tree)) {
    for (int i = 0;; i++) {
      void *column = gtk_tree_view_get_column(tree, i);
      if (!column) break;
      _GtkWidget *button = gtk_tree_view_column_get_button(column);
      int height = 0;
      if (button) gtk_widget_get_preferred_height(button, &height, &natural);
      if (height > header) header = height;
    }
  }
  if (gtk_tree_view_get_headers_visible(tree)) {
    // GTK takes a new font into the header bit by bit, over the frames of
    // its style transition (a header grew from 33 to 94 pixels in eleven
    // steps at FontSize 60), and answers with the size of the moment: a
    // window laid out at each step was a step behind on a slow machine. A
    // header is at least the view's font's line and a button's padding
    // around it (8 pixels in GTK's own theme), whatever GTK answers now.
    int line = 0;
    wxFont font = view->GetFont();
    view->GetTextExtent("Ag", nullptr, &line, nullptr, nullptr, &font);
    if (line + HEADER_PADDING > header) header = line + HEADER_PADDING;
  }
  enum { FRAME = 4 };
  return wxSize(vWidth + hWidth + FRAME, header + vHeight + hHeight + FRAME);
#else
  (void)view;
  return wxSize(0, 0);
#endif
}

#ifdef __WXGTK3__
namespace {

// wx measures a control when its font is set, before GTK has taken the font
// (FontSize 40 on a radio box or 48 on a check box laid out for the normal
// font, also given at creation): the control kept the room of the old font,
// and GTK, given less than the new one needs, complained at every layout (a
// radio box's buttons got a negative height; a check box's "size >= 0").
// GTK takes a new font into the watched widget (a radio box's frame label,
// a check box's label) just before it lays the window out, and into the
// rest after it: the control's window is laid out again at once, which
// gives the control at least that widget's room, and once more after that
// pass, when GTK knows the room of the rest as well.
bool TooSmallForGtk(wxWindow *control) {
  int width = 0, height = 0, natural = 0;
  gtk_widget_get_preferred_width(GtkWidgetOf(control), &width, &natural);
  gtk_widget_get_preferred_height(GtkWidgetOf(control), &height, &natural);
  wxSize least = GtkLeastViewSize(control);
  wxSize size = control->GetSize();
  return size.x < width || size.y < height || size.x < least.x || size.y < least.y;
}

void RelayoutAround(wxWindow *control) {
  control->InvalidateBestSize();
  wxWindow *top = wxGetTopLevelParent(control);
  wxWindow *panel = top ? FindRootPanel(top) : nullptr;
  wxSizer *root = panel ? panel->GetSizer() : nullptr;
  if (root && root->GetItem(control, true)) {
    SaveTopLevelSize(root);
    RelayoutWindow(root);
  } else {
    // In no window's layout (made for a later Append): its own size.
    control->SetSize(control->GetBestSize());
  }
}

void FontStyled(_GtkWidget *, void *data) {
  wxWindow *control = ((wxWeakRef<wxWindow> *)data)->get();
  if (!control || control->IsBeingDeleted() || !GtkWidgetOf(control) || !TooSmallForGtk(control)) return;
  RelayoutAround(control);
  control->CallAfter([control] {
    if (!control->IsBeingDeleted() && TooSmallForGtk(control)) RelayoutAround(control);
  });
}

void ForgetControl(void *data, void *) { delete (wxWeakRef<wxWindow> *)data; }

void WatchFontOf(wxWindow *control, _GtkWidget *styled) {
  if (!styled) return;
  g_signal_connect_data(styled, "style-updated", (void (*)(void))FontStyled, new wxWeakRef<wxWindow>(control),
                        ForgetControl, 0);
}

}  // namespace

void WatchRadioFont(wxRadioBox *radio) {
  WatchFontOf(radio, GtkWidgetOf(radio) ? gtk_frame_get_label_widget(GtkWidgetOf(radio)) : nullptr);
}

// The label: inside the check button, or before it in a box of the two when
// the label is on the left.
void WatchCheckBoxFont(wxCheckBox *box) {
  _GtkWidget *widget = GtkWidgetOf(box);
  if (!widget) return;
  if (!box->HasFlag(wxALIGN_RIGHT)) {
    WatchFontOf(box, gtk_bin_get_child(widget));
    return;
  }
  _GList *children = gtk_container_get_children(widget);
  if (children) WatchFontOf(box, (_GtkWidget *)children->data);
  g_list_free(children);
}
// A data view takes a new font into its header buttons before GTK lays it
// out: a view on the screen that then has less room than its header and
// scroll bars need lays its window out at once, and once more after GTK's
// pass. Views not yet on the screen are sized when they are laid out.
namespace {
void ViewRestyled(_GtkWidget *, void *data) {
  wxWindow *view = ((wxWeakRef<wxWindow> *)data)->get();
  if (!view || view->IsBeingDeleted() || !GtkWidgetOf(view) || !gtk_widget_get_mapped(GtkWidgetOf(view)) ||
      !TooSmallForGtk(view))
    return;
  RelayoutAround(view);
  view->CallAfter([view] {
    if (!view->IsBeingDeleted() && TooSmallForGtk(view)) RelayoutAround(view);
  });
}
}  // namespace

// A data view on the screen that a new font left less room than its header
// and scroll bars need is laid out again at once, in the call that set the
// font: GTK measures with the new font as soon as it is asked, and waiting
// for its signal let a slow machine lay the view out once in the old room
// first ("size >= 0" in GtkScrollbar).
void FitViewToFont(wxWindow *view) {
  if (!view || view->IsBeingDeleted() || !GtkWidgetOf(view) || !wxDynamicCast(view, wxDataViewCtrl) ||
      !gtk_widget_get_mapped(GtkWidgetOf(view)) || !TooSmallForGtk(view))
    return;
  RelayoutAround(view);
}

void WatchViewFont(wxWindow *view) {
  _GtkWidget *widget = GtkWidgetOf(view);
  _GtkWidget *tree = widget ? gtk_bin_get_child(widget) : nullptr;
  if (!tree) return;
  void *column = gtk_tree_view_get_column(tree, 0);
  _GtkWidget *button = column ? gtk_tree_view_column_get_button(column) : nullptr;
  g_signal_connect_data(button ? button : tree, "style-updated", (void (*)(void))ViewRestyled,
                        new wxWeakRef<wxWindow>(view), ForgetControl, 0);
}
#else
void WatchRadioFont(wxRadioBox *) {}
void WatchCheckBoxFont(wxCheckBox *) {}
void WatchViewFont(wxWindow *) {}
void FitViewToFont(wxWindow *) {}
#endif

// ---------------------------------------------------------------- least sizes

// The least size GTK's widget of window asks for (its minimum width and
// height); none (0, 0) where wx does not run on GTK 3. GTK complains at
// every layout ("size >= 0") of a notebook given less room than its tabs
// need, or a scrolled window less than its scroll bars: those ask for and
// take at least this (wxleast.h).
//
// A picker (the font, colour, file and folder buttons) is a wx window
// around its button and text field, which wx lays out side by side in the
// room the picker gets: its least size is theirs.
wxSize GtkLeastSize(const wxWindow *window) {
  int width = 0, height = 0;
#ifdef __WXGTK3__
  int natural = 0;
  if (wxDynamicCast(window, wxDataViewCtrl)) {
    // Its header and scroll bars: asking GTK's tree view for its size
    // before it is shown loses the row a script asked it to show first.
    return GtkLeastViewSize(window);
  } else if (wxPickerBase *picker = wxDynamicCast(const_cast<wxWindow *>(window), wxPickerBase)) {
    for (const wxWindow *part : {(const wxWindow *)picker->GetPickerCtrl(), (const wxWindow *)picker->GetTextCtrl()}) {
      if (!part || !part->IsShown()) continue;
      wxSize least = GtkLeastSize(part);
      width += least.x;
      height = std::max(height, least.y);
    }
  } else if (GtkWidgetOf(window)) {
    gtk_widget_get_preferred_width(GtkWidgetOf(window), &width, &natural);
    gtk_widget_get_preferred_height(GtkWidgetOf(window), &height, &natural);
  }
#endif
  return wxSize(width, height);
}

void LayOutToGtkLeast(wxWindow *window) {
#ifdef __WXGTK3__
  if (!window || window->IsBeingDeleted() || !GtkWidgetOf(window) || !TooSmallForGtk(window)) return;
  RelayoutAround(window);
#else
  (void)window;
#endif
}

void GrowToGtkLeast(wxWindow *window) {
  if (!window || window->IsBeingDeleted()) return;
  wxSize size = window->GetSize();
  wxSize least = size;
  least.IncTo(GtkLeastSize(window));
  if (least != size) window->SetSize(least);
}

void RaiseToGtkLeast(const wxWindow *window, int &width, int &height) {
  wxSize least = GtkLeastSize(window);
  if (width >= 0 && width < least.x) width = least.x;
  if (height >= 0 && height < least.y) height = least.y;
}

// ---------------------------------------------------------------- file buttons

// GTK's native file and folder buttons make their dialog along with
// themselves, and wx hangs that dialog under whatever window is open at the
// time (the active one, else the application's first): a requester's, or any
// window but the picker's own. That window's destruction would delete the
// dialog with it, and the button deletes its dialog again when it goes. The
// button alone owns its dialog, so the dialog leaves that window. (A save
// picker's button is the generic one: it makes its dialog when clicked.)
void ReleaseButtonDialog(wxControl *button) {
#ifdef __WXGTK__
  wxDialog *dialog = nullptr;
  if (wxFileButton *file = wxDynamicCast(button, wxFileButton))
    dialog = FileButtonDialog(file);
  else if (wxDirButton *dir = wxDynamicCast(button, wxDirButton))
    dialog = DirButtonDialog(dir);
  if (dialog && dialog->GetParent()) dialog->GetParent()->RemoveChild(dialog);
#else
  (void)button;
#endif
}

// ---------------------------------------------------------------- text views

// A scrolled window that is unmapped while it animates a scroll (a text
// view scrolling to its cursor glides there) ends the animation by setting
// its adjustment to where the scroll was going. A text view answers that
// change by laying out the lines it now shows, which may set the adjustment
// again and end the same animation a second time, under GTK's feet
// ("g_signal_handler_disconnect: 'handler_id > 0'", then
// "gdk_frame_clock_idle_end_updating: 'updating_count > 0'"): it happened
// when a window with such a text view went. The text view's own handlers of
// the adjustments wait while the scrolled window is unmapped (the text view
// is unmapped inside it, before the animation ends) and are given the new
// value once it is.
#ifdef __WXGTK__
namespace {
struct TextViewScroll {
  int refs;  // the two handlers that share it
  _GtkWidget *view;
  _GtkAdjustment *blocked[2];
  double values[2];
};

void ReleaseTextViewScroll(void *data, void *) {
  TextViewScroll *scroll = static_cast<TextViewScroll *>(data);
  if (--scroll->refs > 0) return;
  for (_GtkAdjustment *adjustment : scroll->blocked)
    if (adjustment) g_object_unref(adjustment);
  delete scroll;
}

void TextViewUnmapping(_GtkWidget *view, void *data) {
  TextViewScroll *scroll = static_cast<TextViewScroll *>(data);
  _GtkWidget *scrolled = gtk_widget_get_parent(view);
  // Only inside the scrolled window's own unmapping, which has cleared its
  // mapped mark by now.
  if (!scrolled || gtk_widget_get_mapped(scrolled) || scroll->blocked[0] || scroll->blocked[1]) return;
  _GtkAdjustment *adjustments[2] = {gtk_scrolled_window_get_hadjustment(scrolled),
                                    gtk_scrolled_window_get_vadjustment(scrolled)};
  for (int i = 0; i < 2; i++) {
    if (!adjustments[i]) continue;
    scroll->blocked[i] = static_cast<_GtkAdjustment *>(g_object_ref(adjustments[i]));
    scroll->values[i] = gtk_adjustment_get_value(adjustments[i]);
    g_signal_handlers_block_matched(adjustments[i], GSignalMatchData, 0, 0, nullptr, nullptr, view);
  }
}

void ScrolledUnmapped(_GtkWidget *, void *data) {
  TextViewScroll *scroll = static_cast<TextViewScroll *>(data);
  for (int i = 0; i < 2; i++) {
    _GtkAdjustment *adjustment = scroll->blocked[i];
    if (!adjustment) continue;
    scroll->blocked[i] = nullptr;
    g_signal_handlers_unblock_matched(adjustment, GSignalMatchData, 0, 0, nullptr, nullptr, scroll->view);
    if (gtk_adjustment_get_value(adjustment) != scroll->values[i]) g_signal_emit_by_name(adjustment, "value-changed");
    g_object_unref(adjustment);
  }
}
}  // namespace
#endif

void KeepTextScrollThroughUnmap(wxTextCtrl *control) {
#ifdef __WXGTK__
  _GtkWidget *scrolled = GtkWidgetOf(control);
  if (!scrolled || !g_type_check_instance_is_a(scrolled, gtk_scrolled_window_get_type())) return;
  _GtkWidget *view = gtk_bin_get_child(scrolled);
  if (!view || !g_type_check_instance_is_a(view, gtk_text_view_get_type())) return;
  TextViewScroll *scroll = new TextViewScroll{2, view, {nullptr, nullptr}, {0, 0}};
  g_signal_connect_data(view, "unmap", (void (*)(void))TextViewUnmapping, scroll, ReleaseTextViewScroll, 0);
  g_signal_connect_data(scrolled, "unmap", (void (*)(void))ScrolledUnmapped, scroll, ReleaseTextViewScroll, 0);
#else
  (void)control;
#endif
}

// ---------------------------------------------------------------- combo box list

// GTK opens a combo box's list as a menu that takes its seat, button and time
// from the event that asked for it. Opened by a method, outside any input
// event, there is none: GTK warned "no trigger event for menu popup" and
// guessed. The list is opened instead while GTK dispatches an event made for
// it (a property change of no property on the window the combo box draws
// on, which nothing else acts on), so that GTK finds that event as the
// current one.
#ifdef __WXGTK__
namespace {
enum { GDK_PROPERTY_NOTIFY_EVENT = 16 };

// GdkEventProperty's fields.
struct PropertyEvent {
  int type;
  void *window;
  signed char sendEvent;
  void *atom;
  uint32_t time;
  unsigned state;
};

struct ComboOpening {
  void *event;
  _GtkWidget *combo;
};

int OpenComboOnEvent(_GtkWidget *, void *event, void *data) {
  ComboOpening *opening = static_cast<ComboOpening *>(data);
  if (event != opening->event) return 0;
  gtk_combo_box_popup(opening->combo);
  return 1;
}
}  // namespace
#endif

// GTK makes a combo box's list a menu as wide as its widest entry, and an
// entry wider than 32767 pixels made a window X cannot take ("Native
// Windows wider or taller than 32767"). Each entry is shown cut with an
// ellipsis to the width of the screen, counted in characters of the larger
// of the box's font and the default one (the list is drawn in one of them);
// the entry keeps its whole text. The count follows the box's font.
void FitComboListToScreen(wxComboBox *combo) {
#ifdef __WXGTK__
  _GtkWidget *widget = GtkWidgetOf(combo);
  if (!widget) return;
  wxSize screen = wxGetDisplaySize();
  int width = screen.x > 0 && screen.x < MAX_NATIVE_SIDE ? screen.x : MAX_NATIVE_SIDE;
  // The default font's width is measured once: boxes are made by the hundred.
  static const int defaultCharWidth = [] {
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    return dc.GetCharWidth();
  }();
  int charWidth = std::max({combo->GetCharWidth(), defaultCharWidth, 1});
  int chars = std::max(width / charWidth, 1);
  _GList *cells = gtk_cell_layout_get_cells(widget);
  for (_GList *cell = cells; cell; cell = cell->next)
    if (g_type_check_instance_is_a(cell->data, gtk_cell_renderer_text_get_type()))
      g_object_set(cell->data, "ellipsize", (int)PangoEllipsizeEnd, "max-width-chars", chars, nullptr);
  g_list_free(cells);
#else
  (void)combo;
#endif
}

void OpenComboList(wxComboBox *combo) {
#ifdef __WXGTK__
  _GtkWidget *widget = GtkWidgetOf(combo);
  // GTK opens no list for a combo box that is not realised, and one that is
  // not on the screen (hidden, or in a hidden group or window) has none to
  // open: no click could reach it, and the seat cannot be taken for a
  // window that is not shown ("has not been made visible").
  if (!widget || !gtk_widget_get_mapped(widget)) return;
  // The combo box has no window of its own: GTK hands an event of the
  // window it draws on to the widget that owns that window.
  void *window = gtk_widget_get_window(widget);
  void *owner = nullptr;
  if (window) gdk_window_get_user_data(window, &owner);
  PropertyEvent *event =
      owner ? static_cast<PropertyEvent *>(gdk_event_new(GDK_PROPERTY_NOTIFY_EVENT)) : nullptr;
  if (!event) {
    combo->Popup();
    return;
  }
  event->window = g_object_ref(window);  // the event's, freed with it
  event->sendEvent = 1;
  event->atom = nullptr;
  event->time = gtk_get_current_event_time();
  // The seat's pointer, as for a click: GTK grabs the seat for the list.
  void *display = gtk_widget_get_display(widget);
  void *seat = gdk_display_get_default_seat(display);
  void *pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer) gdk_event_set_device(event, pointer);
  // While another program holds the pointer or the keyboard (a window
  // manager moving a window), GTK cannot take them for the list and shows
  // none, but the combo box still selects its entry in the list that never
  // showed, which takes GTK's input for it: keys and clicks went to that
  // list until it was closed. The list opens only where the seat can be
  // taken now, as a click on the box would find it; a grab this program
  // holds already (another list open) is taken over by the list as usual.
  if (seat && pointer && !gdk_display_device_is_grabbed(display, pointer)) {
    if (gdk_seat_grab(seat, window, GdkSeatCapabilityAll, 1, nullptr, event, nullptr, nullptr) != GdkGrabSuccess) {
      gdk_event_free(event);
      return;
    }
    gdk_seat_ungrab(seat);
  }
  ComboOpening opening = {event, widget};
  // Both widgets stay until the handler is gone, whatever opening the list
  // sets off.
  g_object_ref(owner);
  g_object_ref(widget);
  unsigned long handler =
      g_signal_connect_data(owner, "event", (void (*)(void))OpenComboOnEvent, &opening, nullptr, 0);
  gtk_main_do_event(event);
  g_signal_handler_disconnect(owner, handler);
  // Should the seat have been taken in between, a list that did not show
  // gives back the input it took.
  for (_GList *menu = gtk_menu_get_for_attach_widget(widget); menu; menu = menu->next)
    if (!gtk_widget_get_mapped((_GtkWidget *)menu->data)) gtk_menu_shell_deactivate(menu->data);
  g_object_unref(widget);
  g_object_unref(owner);
  gdk_event_free(event);
#else
  combo->Popup();
#endif
}
