// Bringing a row of a GTK tree view into sight by its real position.
//
// The list box and the data view are GTK tree views. GTK's own scroll to a
// row (behind wxListBox::EnsureVisible and SetFirstItem, and
// wxDataViewCtrl::EnsureVisible) is applied later, from row heights that are
// partly estimates, and lands several rows away from the asked row. Here the
// rows' heights are measured first, then the view's vertical position is set
// from the row's real rectangle.
#include <wx/dataview.h>
#include <wx/listbox.h>

#include "../backend/wxfactory.h"
#include "../backend/gtkcalls.h"
#include "wxlists.h"

#ifdef __WXGTK3__

static _GtkTreeView *TreeViewOf(wxObject *control) {
  if (wxListBox *box = KindCast<wxListBox>(control)) {
    // The view keeps the row at its top in place and measures the rows that
    // came in first: rows inserted above it in this turn move it down.
    if (wxMyListBox *mine = dynamic_cast<wxMyListBox *>(box)) mine->BringViewUpToDate();
    return box->m_treeview;
  }
  if (wxDataViewCtrl *dv = KindCast<wxDataViewCtrl>(control)) return (_GtkTreeView *)dv->GtkGetTreeView();
  return nullptr;
}

int ShowGtkListRow(wxObject *control, int row) {
  _GtkTreeView *view = TreeViewOf(control);
  if (!view || row < 0 || !gtk_widget_get_realized((_GtkWidget *)view)) return 0;
  // Asking for the width measures the rows whose height is still an
  // estimate.
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_width((_GtkWidget *)view, &minimum, &natural);
  _GtkAdjustment *adjustment = gtk_scrollable_get_vadjustment(view);
  if (!adjustment) return 0;
  _GtkTreePath *path = gtk_tree_path_new_from_indicesv(&row, 1);
  GtkRowRect rect = {0, 0, 0, 0};
  gtk_tree_view_get_background_area(view, path, nullptr, &rect);
  gtk_tree_path_free(path);
  if (rect.height <= 0) return 0;
  // The rectangle is relative to the rows shown now.
  double value = gtk_adjustment_get_value(adjustment);
  double page = gtk_adjustment_get_page_size(adjustment);
  double top = value + rect.y, target = value;
  if (top < value) target = top;
  else if (top + rect.height > value + page) target = top + rect.height - page;
  double lowest = gtk_adjustment_get_lower(adjustment);
  double highest = gtk_adjustment_get_upper(adjustment) - page;
  if (target > highest) target = highest;
  if (target < lowest) target = lowest;
  // Set even when it stays: that ends a glide GTK began toward a row's
  // estimated place.
  gtk_adjustment_set_value(adjustment, target);
  return 1;
}

int GtkTopRowHidden(wxObject *control) {
  _GtkTreeView *view = TreeViewOf(control);
  if (!view || !gtk_widget_get_realized((_GtkWidget *)view)) return 0;
  _GtkTreePath *start = nullptr;
  if (!gtk_tree_view_get_visible_range(view, &start, nullptr) || !start) return 0;
  GtkRowRect rect = {0, 0, 0, 0};
  gtk_tree_view_get_background_area(view, start, nullptr, &rect);
  gtk_tree_path_free(start);
  return rect.height > 0 && rect.y + rect.height <= 0 ? 1 : 0;
}
#else
int ShowGtkListRow(wxObject *, int) { return 0; }
int GtkTopRowHidden(wxObject *) { return 0; }
#endif
