// The GLib and GTK calls the lists make on the toolkit's tree views directly,
// declared here: only the run-time libraries are installed, not their
// development headers.
#pragma once
#include <wx/defs.h>  // says whether wx runs on GTK 3

#ifdef __WXGTK3__
#include <stddef.h>
#include <stdint.h>

extern "C" {
// Left incomplete: the lists only pass pointers to these GTK objects and never read their fields.
struct _GtkWidget;
struct _GtkTreeView;
struct _GtkTreePath;
struct _GtkTreeViewColumn;
struct _GtkTreeSelection;
struct _GtkAdjustment;
struct _GtkCellArea;
// Must keep GTK's rectangle layout, four ints in this order, since the allocation and
// background-area calls below write into it.
struct GtkRowRect {
  int x, y, width, height;
};

// The returned id is kept so the source can be removed with g_source_remove; a callback returning
// 0 ends the source itself.
unsigned g_idle_add_full(int priority, int (*function)(void *), void *data, void (*notify)(void *));
int g_source_remove(unsigned id);
void *g_object_ref(void *);
void g_object_unref(void *);
// The int is a mask of GLib's match flags: only the arguments whose flag is set are compared.
unsigned g_signal_handlers_block_matched(void *, int, unsigned, uint32_t, void *, void *, void *);
unsigned g_signal_handlers_unblock_matched(void *, int, unsigned, uint32_t, void *, void *, void *);
// The callback is cast to the generic function type; the last int holds connect flags, 0 for an
// ordinary handler. The returned id is what disconnect takes.
unsigned long g_signal_connect_data(void *, const char *, void (*)(void), void *, void (*)(void *, void *), int);
void g_signal_handler_disconnect(void *, unsigned long);
unsigned g_signal_lookup(const char *, unsigned long);
unsigned long g_signal_handler_find(void *, int, unsigned, uint32_t, void *, void *, void *);
unsigned long g_type_from_name(const char *);
void g_object_set(void *, const char *, ...);
// Mirrors GLib's list node field for field, since callers walk next directly.
struct _GList {
  void *data;
  _GList *next, *prev;
};
_GList *gtk_menu_get_for_attach_widget(_GtkWidget *);
void gtk_menu_popdown(void *);
void gtk_cell_editable_editing_done(void *);
unsigned g_signal_handlers_disconnect_matched(void *, int, unsigned, uint32_t, void *, void *, void *);
_GtkWidget *gtk_widget_get_parent(_GtkWidget *);
void g_signal_handler_block(void *, unsigned long);
void g_signal_handler_unblock(void *, unsigned long);

int gtk_widget_get_realized(_GtkWidget *);
void gtk_widget_get_preferred_width(_GtkWidget *, int *, int *);
void gtk_widget_get_preferred_height(_GtkWidget *, int *, int *);
void gtk_widget_queue_resize(_GtkWidget *);
void gtk_widget_get_allocation(_GtkWidget *, GtkRowRect *);
void gtk_widget_size_allocate(_GtkWidget *, GtkRowRect *);
// An array of indexes and its length; one index names a top-level row.
_GtkTreePath *gtk_tree_path_new_from_indicesv(int *, size_t);
void gtk_tree_path_free(_GtkTreePath *);
void gtk_tree_view_set_model(_GtkTreeView *, void *);
_GtkTreeSelection *gtk_tree_view_get_selection(_GtkTreeView *);
int gtk_tree_selection_count_selected_rows(_GtkTreeSelection *);
// The cursor path comes back newly allocated, or NULL when there is no cursor, and must be freed.
void gtk_tree_view_get_cursor(_GtkTreeView *, _GtkTreePath **, void **);
int gtk_tree_view_get_search_column(_GtkTreeView *);
void gtk_tree_view_set_search_column(_GtkTreeView *, int);
// A NULL column spans the row across all columns; a path with no row gives height 0.
void gtk_tree_view_get_background_area(_GtkTreeView *, _GtkTreePath *, _GtkTreeViewColumn *, GtkRowRect *);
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
// The int is the canceled flag: 1 ends the edit without storing its value.
void gtk_cell_area_stop_editing(_GtkCellArea *, int);
void *gtk_cell_area_get_focus_cell(_GtkCellArea *);
void gtk_cell_area_set_focus_cell(_GtkCellArea *, void *);
}
#endif
