// The cell GTK is editing in a data view, and ending that edit.
//
// GTK edits a cell of a tree view in a widget of its own placed over the
// row, and keeps the row's place in its row tree beside it. Collapsing a row
// drops the rows under it from that tree without ending an edit among them;
// the next layout then reads the dropped rows. The tree methods end such an
// edit first, cancelled, as GTK itself does when a row is deleted.
//
// The script's Edit opens a cell through wx, which moves the view's cursor
// under a selection lock of which there is one for all data views; the
// view's StartEditing handler runs under it, and an Edit of any data view
// asked from there is refused rather than taking the lock a second time.
#include <wx/dataview.h>

#include "gtkcalls.h"
#include "velkara/backend.h"
#include "wxtrees.h"

// Edits being opened, counted: the view's StartEditing handler runs inside.
static int CellEditsStarting = 0;

void StartCellEditing(wxDataViewCtrl *control, const wxDataViewItem &item, wxDataViewColumn *column) {
#ifdef __WXGTK3__
  // A tree view that has the keyboard focus keeps a focus cell in each
  // column, and GTK opens that one. In a tree's column it is another cell
  // than the text (the icon beside it), and nothing opened: the cell to open
  // is the column's own renderer.
  if (column && column->GetRenderer()) {
    _GtkCellArea *area = gtk_cell_layout_get_area(column->GetGtkHandle());
    void *cell = column->GetRenderer()->GetGtkHandle();
    if (area && cell && gtk_cell_area_get_focus_cell(area) != cell) gtk_cell_area_set_focus_cell(area, cell);
  }
#endif
  CellEditsStarting++;
  control->EditItem(item, column);
  CellEditsStarting--;
}

int CellEditStarting(void) { return CellEditsStarting > 0; }

#ifdef __WXGTK3__

// The area of the control column whose cell is being edited, NULL for none.
static _GtkCellArea *EditedArea(wxDataViewCtrl *control) {
  unsigned n = control->GetColumnCount();
  for (unsigned i = 0; i < n; i++) {
    wxDataViewColumn *column = control->GetColumn(i);
    _GtkCellArea *area = column ? gtk_cell_layout_get_area(column->GetGtkHandle()) : nullptr;
    if (area && gtk_cell_area_get_edited_cell(area)) return area;
  }
  return nullptr;
}

wxDataViewItem GtkEditedItem(wxDataViewCtrl *control) {
  if (!control || !EditedArea(control)) return wxDataViewItem();
  // GTK edits the cell of the cursor row.
  _GtkTreePath *path = nullptr;
  gtk_tree_view_get_cursor((_GtkTreeView *)control->GtkGetTreeView(), &path, nullptr);
  if (!path) return wxDataViewItem();
  wxDataViewItem item = control->GTKPathToItem(path);
  gtk_tree_path_free(path);
  return item;
}

void CancelGtkEditing(wxDataViewCtrl *control) {
  if (_GtkCellArea *area = control ? EditedArea(control) : nullptr) gtk_cell_area_stop_editing(area, 1);
}
#else
wxDataViewItem GtkEditedItem(wxDataViewCtrl *) { return wxDataViewItem(); }
void CancelGtkEditing(wxDataViewCtrl *) {}
#endif
