// Every GLib, GObject, GDK, GTK and Pango function the plug-in calls
// directly, declared once here: only the run-time libraries are installed,
// not their development headers. The workarounds that call them sit with
// their widget family: backend/gtkcontrols.cpp (radio box, notebook,
// file buttons, combo box list), backend/gtkmenus.cpp (menu bars, shortcut groups),
// lists/gtktreeview.cpp (list boxes and data views) and
// display/gtkrequesters.cpp (the requesters' dialogs).
#pragma once
#include <wx/defs.h>  // says whether wx runs on GTK

#ifdef __WXGTK__
#include <stddef.h>
#include <stdint.h>

extern "C" {
// Opaque GTK and GLib types: the code only passes pointers to them and never reads their fields,
// so they are left incomplete.
struct _GtkWidget;
struct _GtkTreeView;
struct _GtkTreePath;
struct _GtkTreeViewColumn;
struct _GtkTreeSelection;
struct _GtkAdjustment;
struct _GtkCellArea;
struct _GSList;
// GTK writes through this struct in gtk_widget_get_allocation and
// gtk_tree_view_get_background_area, and the size-allocate override edits it in place. Its four
// ints must stay in this order to match GTK's own rectangle.
struct GtkRowRect {
  int x, y, width, height;
};
// Walked by hand through next and data, as OpenComboList and FitComboListToScreen do, so the field
// order must match GLib's list node. g_list_free frees only the nodes, never the data they point
// to.
struct _GList {
  void *data;
  _GList *next, *prev;
};

// ---- GLib and GObject
unsigned g_idle_add_full(int priority, int (*function)(void *), void *data, void (*notify)(void *));
int g_source_remove(unsigned id);
void *g_object_ref(void *);
void g_object_unref(void *);
// Takes property name and value pairs and needs a null pointer after the last pair.
// FitComboListToScreen passes ints for both "ellipsize" and "max-width-chars".
void g_object_set(void *, const char *, ...);
// With GSignalMatchData, these act on every handler whose user data equals the pointer given as
// the last argument. TextViewUnmapping passes the text view, so only the view's own handlers on
// the adjustment are blocked.
unsigned g_signal_handlers_block_matched(void *, int, unsigned, uint32_t, void *, void *, void *);
unsigned g_signal_handlers_unblock_matched(void *, int, unsigned, uint32_t, void *, void *, void *);
unsigned g_signal_handlers_disconnect_matched(void *, int, unsigned, uint32_t, void *, void *, void *);
// The destroy notify runs once, when the handler is disconnected or its instance goes. That is
// where the weak references and the shared TextViewScroll count are released. The last argument,
// connect flags, is always 0 here.
unsigned long g_signal_connect_data(void *, const char *, void (*)(void), void *, void (*)(void *, void *), int);
void g_signal_handler_disconnect(void *, unsigned long);
void g_signal_handler_block(void *, unsigned long);
void g_signal_handler_unblock(void *, unsigned long);
unsigned g_signal_lookup(const char *, unsigned long);
unsigned long g_signal_handler_find(void *, int, unsigned, uint32_t, void *, void *, void *);
unsigned long g_type_from_name(const char *);
// Replaces the class handler for every widget of the type. The replacement must call
// g_signal_chain_from_overridden_handler with the same arguments, or GTK's own allocation never
// runs.
void g_signal_override_class_handler(const char *, unsigned long, void (*)(void));
void g_signal_chain_from_overridden_handler(void *, ...);
unsigned long g_signal_add_emission_hook(unsigned signal, uint32_t detail,
                                         int (*hook)(void *hint, unsigned count, const void *values, void *data),
                                         void *data, void (*destroy)(void *));
void *g_value_peek_pointer(const void *value);
void g_free(void *);
char *gtk_font_chooser_get_font(void *chooser);
void g_type_ensure(unsigned long type);
int g_type_check_instance_is_a(void *instance, size_t type);
_GSList *g_slist_find(_GSList *list, const void *data);
void g_list_free(_GList *list);
void g_signal_emit_by_name(void *instance, const char *signal, ...);
enum { GSignalMatchData = 16 };  // G_SIGNAL_MATCH_DATA

// ---- Pango
unsigned long pango_font_family_get_type(void);
unsigned long pango_font_face_get_type(void);

// ---- GTK widgets
_GtkWidget *gtk_widget_get_parent(_GtkWidget *);
int gtk_widget_get_realized(_GtkWidget *);
void gtk_widget_realize(_GtkWidget *);
// The allocation override asks for the width first and then for the height at the width it settled
// on, because a label's height depends on its width.
void gtk_widget_get_preferred_width(_GtkWidget *, int *, int *);
void gtk_widget_get_preferred_height(_GtkWidget *, int *, int *);
void gtk_widget_get_preferred_height_for_width(_GtkWidget *, int width, int *, int *);
int gtk_widget_is_toplevel(_GtkWidget *);
unsigned long gtk_widget_get_type(void);
unsigned long gtk_scrollable_get_type(void);
void gtk_widget_set_size_request(_GtkWidget *, int width, int height);
void gtk_widget_queue_resize(_GtkWidget *);
void gtk_widget_get_allocation(_GtkWidget *, GtkRowRect *);
// An allocation smaller than the widget's minimum gives the warnings that the override in
// gtkallocation.cpp prevents by raising the size first.
void gtk_widget_size_allocate(_GtkWidget *, GtkRowRect *);
_GtkWidget *gtk_frame_get_label_widget(_GtkWidget *);
_GtkWidget *gtk_bin_get_child(_GtkWidget *);
// Returns a new list that the caller frees with g_list_free. WatchCheckBoxFont reads only its
// first node.
_GList *gtk_container_get_children(_GtkWidget *);
void gtk_scrolled_window_set_min_content_height(void *window, int height);
void gtk_scrolled_window_get_policy(void *window, int *horizontal, int *vertical);
void gtk_scrolled_window_set_policy(void *window, int horizontal, int vertical);
_GtkWidget *gtk_tree_view_column_get_button(void *column);
_GtkWidget *gtk_scrolled_window_get_vscrollbar(_GtkWidget *window);
_GtkWidget *gtk_scrolled_window_get_hscrollbar(_GtkWidget *window);
_GtkAdjustment *gtk_scrolled_window_get_hadjustment(_GtkWidget *window);
_GtkAdjustment *gtk_scrolled_window_get_vadjustment(_GtkWidget *window);
size_t gtk_scrolled_window_get_type(void);
size_t gtk_text_view_get_type(void);
int gtk_tree_view_get_headers_visible(_GtkWidget *tree);
// Returns null past the last column, which is what ends the header loop in GtkLeastViewSize.
void *gtk_tree_view_get_column(_GtkWidget *tree, int n);
int gtk_widget_get_mapped(_GtkWidget *);

// ---- GTK menus and shortcut groups
_GList *gtk_menu_get_for_attach_widget(_GtkWidget *);
void gtk_menu_popdown(void *);
size_t gtk_menu_shell_get_type(void);
void gtk_menu_shell_deactivate(void *shell);
_GSList *gtk_accel_groups_from_object(void *object);
void gtk_window_remove_accel_group(void *window, void *group);
_GList *gtk_widget_list_accel_closures(void *widget);
void *gtk_accel_group_from_accel_closure(void *closure);
int gtk_accel_group_disconnect(void *group, void *closure);

// ---- GTK tree views
_GtkTreePath *gtk_tree_path_new_from_indicesv(int *, size_t);
void gtk_tree_path_free(_GtkTreePath *);
void gtk_tree_view_set_model(_GtkTreeView *, void *);
_GtkTreeSelection *gtk_tree_view_get_selection(_GtkTreeView *);
int gtk_tree_selection_count_selected_rows(_GtkTreeSelection *);
// The path it writes out is the caller's and must be freed with gtk_tree_path_free.
void gtk_tree_view_get_cursor(_GtkTreeView *, _GtkTreePath **, void **);
int gtk_tree_view_get_search_column(_GtkTreeView *);
void gtk_tree_view_set_search_column(_GtkTreeView *, int);
void gtk_tree_view_get_background_area(_GtkTreeView *, _GtkTreePath *, _GtkTreeViewColumn *, GtkRowRect *);
// When it returns true, both paths belong to the caller and must be freed.
int gtk_tree_view_get_visible_range(_GtkTreeView *, _GtkTreePath **, _GtkTreePath **);
_GtkAdjustment *gtk_scrollable_get_vadjustment(void *);
_GtkAdjustment *gtk_scrollable_get_hadjustment(void *);
double gtk_adjustment_get_value(_GtkAdjustment *);
double gtk_adjustment_get_page_size(_GtkAdjustment *);
double gtk_adjustment_get_upper(_GtkAdjustment *);
double gtk_adjustment_get_lower(_GtkAdjustment *);
void gtk_adjustment_set_value(_GtkAdjustment *, double);
_GtkCellArea *gtk_cell_layout_get_area(void *);
void *gtk_cell_area_get_edited_cell(_GtkCellArea *);
void gtk_cell_area_stop_editing(_GtkCellArea *, int);
void *gtk_cell_area_get_focus_cell(_GtkCellArea *);
void gtk_cell_area_set_focus_cell(_GtkCellArea *, void *);
void gtk_cell_editable_editing_done(void *);

// ---- GDK events and combo boxes
void *gtk_widget_get_window(_GtkWidget *);
void gdk_window_get_user_data(void *window, void **widget);
// The event is the caller's until gdk_event_free. OpenComboList writes its fields through
// PropertyEvent, so that struct's layout must match GDK's property event.
void *gdk_event_new(int type);
void gdk_event_free(void *event);
void gdk_event_set_device(void *event, void *device);
void *gtk_widget_get_display(_GtkWidget *);
void *gdk_display_get_default_seat(void *display);
void *gdk_seat_get_pointer(void *seat);
int gdk_display_device_is_grabbed(void *display, void *device);
enum { GdkSeatCapabilityAll = 15, GdkGrabSuccess = 0 };  // GDK_SEAT_CAPABILITY_ALL, GDK_GRAB_SUCCESS
// OpenComboList passes the event it built as the triggering one and ungrabs right after a grab
// succeeds. The grab only tests whether the seat can be taken now.
int gdk_seat_grab(void *seat, void *window, int capabilities, int ownerEvents, void *cursor, const void *event,
                  void *prepare, void *prepareData);
void gdk_seat_ungrab(void *seat);
// Dispatches the event synchronously. The "event" handler that OpenComboList connects therefore
// runs, and opens the list, before this call returns.
void gtk_main_do_event(void *event);
uint32_t gtk_get_current_event_time(void);
void gtk_combo_box_popup(_GtkWidget *combo);
_GList *gtk_cell_layout_get_cells(void *layout);
enum { PangoEllipsizeEnd = 3 };  // PANGO_ELLIPSIZE_END
size_t gtk_cell_renderer_text_get_type(void);

// ---- GTK windows and their keys
unsigned long gtk_window_get_type(void);
_GtkWidget *gtk_window_get_focus(_GtkWidget *window);
void gtk_window_set_focus(_GtkWidget *window, _GtkWidget *focus);
int gtk_window_activate_key(_GtkWidget *window, void *key_event);
}
#endif
