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
//
// That handler runs inside GTK's opening of the cell, between the row being
// applied to the column's cells and the editor being made from them with the
// column's copy of the row's path. A loop run by the handler lets the view
// draw, which applies other rows and frees that copy: the edit is then
// vetoed (EditedColumnWatch) instead of opening on freed memory.
#include <wx/dataview.h>

#include "../backend/gtkcalls.h"
#include "velkara/backend.h"
#include "velkara/holds.h"
#include "wxtrees.h"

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
  // The view's StartEditing handler runs inside, under wx's cursor lock for
  // all data views: the view is held, and no other Edit opens meanwhile.
  HoldScope hold(HoldCellEdit, FindObjectByWidget(control), nullptr, nullptr);
  if (hold) control->EditItem(item, column);
}

#ifdef __WXGTK3__

// "apply-attributes" of a cell area: a row's values went into its cells.
static void CountApplied(_GtkCellArea *, void *, void *, int, int, void *count) { ++*(int *)count; }

EditedColumnWatch::EditedColumnWatch(wxDataViewCtrl *control, wxDataViewColumn *column) {
  unsigned n = column ? 1 : (control ? control->GetColumnCount() : 0);
  if (!n) return;
  Areas = new void *[n];
  Handlers = new unsigned long[n];
  for (unsigned i = 0; i < n; i++) {
    wxDataViewColumn *watched = column ? column : control->GetColumn(i);
    _GtkCellArea *area = watched ? gtk_cell_layout_get_area(watched->GetGtkHandle()) : nullptr;
    if (!area) continue;
    // Held until the watch ends: the handler is taken off the same area.
    g_object_ref(area);
    Areas[Count] = area;
    Handlers[Count] = g_signal_connect_data(area, "apply-attributes", (void (*)(void))CountApplied, &Applied,
                                            nullptr, 0);
    Count++;
  }
}

EditedColumnWatch::~EditedColumnWatch() {
  for (unsigned i = 0; i < Count; i++) {
    g_signal_handler_disconnect(Areas[i], Handlers[i]);
    g_object_unref(Areas[i]);
  }
  delete[] Areas;
  delete[] Handlers;
}

// A text cell's editor gets a timer from GTK when the editor's context menu
// closes: half a second later it ends the edit unless the editor has the
// focus, and only the end of the edit through the editor ("editing-done")
// stops it. An edit closed any other way (the view stopping it, the view
// destroyed with the editor open) left the timer running on the cell
// renderer, which the view frees with its columns: the timer then used a
// freed renderer. The renderer is held while its editor is in the view, and
// an editor taken out of the view before it ended the edit itself is made to
// end it, cancelled, after its menu is closed (a menu closing starts the
// timer again). The renderer's focus-out handler on the editor is what tells
// an edit not ended yet: GTK takes it off when the edit ends.
enum { MatchId = 1, MatchFunc = 8, MatchData = 16, MatchUnblocked = 32 };

static void EditorParentSet(_GtkWidget *editor, _GtkWidget *, void *renderer) {
  if (gtk_widget_get_parent(editor)) return;
  g_signal_handlers_disconnect_matched(editor, MatchFunc | MatchData, 0, 0, nullptr, (void *)EditorParentSet,
                                       renderer);
  unsigned focusOut = g_signal_lookup("focus-out-event", g_type_from_name("GtkWidget"));
  if (focusOut && g_signal_handler_find(editor, MatchId | MatchData, focusOut, 0, nullptr, nullptr, renderer)) {
    for (_GList *m = gtk_menu_get_for_attach_widget(editor); m; m = m->next) gtk_menu_popdown(m->data);
    g_object_set(editor, "editing-canceled", 1, nullptr);
    // Only the renderer hears it: the view's own handlers belong to a view
    // that may be half destroyed here, and the edit is cancelled anyway.
    unsigned done = g_signal_lookup("editing-done", g_type_from_name("GtkCellEditable"));
    unsigned long own = done ? g_signal_handler_find(editor, MatchId | MatchData, done, 0, nullptr, nullptr, renderer) : 0;
    if (own) {
      // Every other unblocked handler is blocked for the call, one by one
      // (GLib blocks by signal only through a search).
      unsigned long others[16];
      unsigned n = 0;
      g_signal_handler_block(editor, own);
      while (n < 16) {
        unsigned long h = g_signal_handler_find(editor, MatchId | MatchUnblocked, done, 0, nullptr, nullptr, nullptr);
        if (!h) break;
        g_signal_handler_block(editor, h);
        others[n++] = h;
      }
      bool alone = !g_signal_handler_find(editor, MatchId | MatchUnblocked, done, 0, nullptr, nullptr, nullptr);
      g_signal_handler_unblock(editor, own);
      if (alone) gtk_cell_editable_editing_done(editor);
      while (n) g_signal_handler_unblock(editor, others[--n]);
    }
  }
  g_object_unref(renderer);
}

static void EditingStarted(void *renderer, _GtkWidget *editor, const char *, void *) {
  g_object_ref(renderer);
  g_signal_connect_data(editor, "parent-set", (void (*)(void))EditorParentSet, renderer, nullptr, 0);
}

void WatchCellEditor(wxDataViewColumn *column) {
  wxDataViewRenderer *renderer = column ? column->GetRenderer() : nullptr;
  void *cell = renderer ? (void *)renderer->GetGtkHandle() : nullptr;
  if (cell) g_signal_connect_data(cell, "editing-started", (void (*)(void))EditingStarted, nullptr, nullptr, 0);
}

#else
EditedColumnWatch::EditedColumnWatch(wxDataViewCtrl *, wxDataViewColumn *) {}
EditedColumnWatch::~EditedColumnWatch() {}
void WatchCellEditor(wxDataViewColumn *) {}
#endif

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

void CancelCellEditsWithin(void *window) {
  wxWindow *w = window ? dynamic_cast<wxWindow *>((wxObject *)window) : nullptr;
  if (!w) return;
  if (wxDataViewCtrl *view = dynamic_cast<wxDataViewCtrl *>(w)) CancelGtkEditing(view);
  for (wxWindow *child : w->GetChildren())
    if (!child->IsTopLevel()) CancelCellEditsWithin(child);
}
