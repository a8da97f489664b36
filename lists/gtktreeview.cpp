// GTK's behaviour around its tree views (the list box and the data view
// are GTK tree views), worked around in one place: bringing a row into
// sight by its real position, the list box's row store parted from its view
// during many insertions, the cell GTK is editing and ending that edit, and
// the data view's pending EnsureVisible item.
#include <wx/dataview.h>
#include <wx/listbox.h>

#include "../backend/gtkcalls.h"
#include "../backend/wxfactory.h"
#include "../backend/wxprivate.h"
#include "velkara/backend.h"
#include "velkara/holds.h"
#include "wxlists.h"
#include "wxtrees.h"

// ---------------------------------------------------------------- scrolling

// Bringing a row of a GTK tree view into sight by its real position.
//
// The list box and the data view are GTK tree views. GTK's own scroll to a
// row (behind wxListBox::EnsureVisible and SetFirstItem, and
// wxDataViewCtrl::EnsureVisible) is applied later, from row heights that are
// partly estimates, and lands several rows away from the asked row. Here the
// rows' heights are measured first, then the view's vertical position is set
// from the row's real rectangle.

#ifdef __WXGTK3__

static _GtkTreeView *TreeViewOf(wxObject *control) {
  if (wxListBox *box = KindCast<wxListBox>(control)) {
    // The view keeps the row at its top in place and measures the rows that
    // came in first: rows inserted above it in this turn move it down.
    if (wxMyListBox *mine = dynamic_cast<wxMyListBox *>(box)) mine->BringViewUpToDate();
    return ListBoxTreeView(box);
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

// ---------------------------------------------------------------- list box's row store

// The list box parts its GTK tree view from the view's row store while many
// rows go in during one turn (see wxMyListBox in wxlistbox.h): GTK would
// place and count every new row in the view, each time.
#ifdef __WXGTK3__
// Insertions of one turn after which the view may be parted from its rows:
// at least this many, and at least a quarter of the rows there are, so that
// giving the view its rows back (which costs about as much as a quarter of
// that many insertions with the view there) never costs more than the
// insertions it saved.
static const size_t kPartAfter = 256;

// Changing the model tells the selection it changed; the box's own handler
// of that would read the selection of a view without rows, and nothing the
// user chose changes here.
void wxMyListBox::SetViewModel(void *model) const {
  _GtkTreeSelection *selection = gtk_tree_view_get_selection(ListBoxTreeView(this));
  void *self = const_cast<wxMyListBox *>(this);
  const int byData = 1 << 4;  // G_SIGNAL_MATCH_DATA
  g_signal_handlers_block_matched(selection, byData, 0, 0, nullptr, nullptr, self);
  int search = gtk_tree_view_get_search_column(ListBoxTreeView(this));
  gtk_tree_view_set_model(ListBoxTreeView(this), model);
  gtk_tree_view_set_search_column(ListBoxTreeView(this), search);
  g_signal_handlers_unblock_matched(selection, byData, 0, 0, nullptr, nullptr, self);
}

void wxMyListBox::EndTurnWatch() {
  if (TurnSource) g_source_remove(TurnSource);
  TurnSource = 0;
  if (Parted) {
    // Emptied while parted, the rows go without the view following each.
    DoClear();
    JoinView();
  }
}

void wxMyListBox::BringViewUpToDate() const {
  JoinView();
  _GtkWidget *view = (_GtkWidget *)ListBoxTreeView(this);
  if (!gtk_widget_get_realized(view)) return;
  // Rows that came in since the view last measured its rows are measured
  // now (the view measures some rows each time its size is asked for, and
  // its size is asked for anew only after a resize was queued), then the
  // view is placed again in its own space, which puts the row it keeps at
  // its top back there: it then answers as it will show the rows when the
  // loop turns.
  int minimum = 0, natural = 0, last = -1;
  for (int i = 0; i < 100 && natural != last; i++) {
    last = natural;
    gtk_widget_queue_resize(view);
    gtk_widget_get_preferred_width(view, &minimum, &natural);
    gtk_widget_get_preferred_height(view, &minimum, &natural);
  }
  GtkRowRect allocation = {0, 0, 0, 0};
  gtk_widget_get_allocation(view, &allocation);
  if (allocation.width > 0 && allocation.height > 0) gtk_widget_size_allocate(view, &allocation);
}

int wxMyListBox::EndOfTurn(void *data) {
  wxMyListBox *box = (wxMyListBox *)data;
  box->TurnSource = 0;
  box->TurnInsertions = 0;
  box->JoinView();
  return 0;
}

void wxMyListBox::JoinView() const {
  if (!Parted) return;
  StoreWaitingRows();
  Parted = false;
  SetViewModel(ListBoxStore(this));
  g_object_unref(ListBoxStore(this));
}

void wxMyListBox::CountInsertion() {
  if (!TurnSource) TurnSource = g_idle_add_full(-100 /* G_PRIORITY_HIGH */, &EndOfTurn, this, nullptr);
  // Looked at every kPartAfter insertions of the turn.
  if (++TurnInsertions % kPartAfter) return;
  if (Parted || ScrollAsked || TurnInsertions * 4 < GetCount()) return;
  // A view on screen holds the row it shows at its top, which it keeps
  // there as rows go in above it, and the rows' measured heights, which it
  // answers from: parted from its rows it would lose both.
  if (gtk_widget_get_realized((_GtkWidget *)ListBoxTreeView(this))) return;
  if (gtk_tree_selection_count_selected_rows(gtk_tree_view_get_selection(ListBoxTreeView(this))) > 0) return;
  _GtkTreePath *cursor = nullptr;
  gtk_tree_view_get_cursor(ListBoxTreeView(this), &cursor, nullptr);
  if (cursor) {
    gtk_tree_path_free(cursor);
    return;
  }
  _GtkTreeView *view = ListBoxTreeView(this);
  for (_GtkAdjustment *a : {gtk_scrollable_get_vadjustment(view), gtk_scrollable_get_hadjustment(view)})
    if (a && gtk_adjustment_get_value(a) != gtk_adjustment_get_lower(a)) return;
  // The view holds the only other reference to the rows.
  g_object_ref(ListBoxStore(this));
  SetViewModel(nullptr);
  Parted = true;
  Partings++;
}
#else
void wxMyListBox::EndTurnWatch() {}
int wxMyListBox::EndOfTurn(void *) { return 0; }
void wxMyListBox::JoinView() const {}
void wxMyListBox::BringViewUpToDate() const {}
void wxMyListBox::CountInsertion() {}
#endif

// ---------------------------------------------------------------- editing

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

// GTK's least width of a column's header button (its frame, padding and sort
// arrow): a column given less (Width 5) left GTK a negative width inside the
// button ("Negative content width", at every layout). 0 while the column is
// in no view, where it has no button yet.
int GtkLeastColumnWidth(wxDataViewColumn *column) {
  int least = 0;
#ifdef __WXGTK3__
  _GtkWidget *button = column && column->GetGtkHandle()
                           ? gtk_tree_view_column_get_button((void *)column->GetGtkHandle())
                           : nullptr;
  int natural = 0;
  if (button) gtk_widget_get_preferred_width(button, &least, &natural);
#else
  (void)column;
#endif
  return least;
}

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

void CancelGtkEditingIn(wxDataViewColumn *column) {
  _GtkCellArea *area = column ? gtk_cell_layout_get_area(column->GetGtkHandle()) : nullptr;
  if (area && gtk_cell_area_get_edited_cell(area)) gtk_cell_area_stop_editing(area, 1);
}
#else
wxDataViewItem GtkEditedItem(wxDataViewCtrl *) { return wxDataViewItem(); }
void CancelGtkEditing(wxDataViewCtrl *) {}
void CancelGtkEditingIn(wxDataViewColumn *) {}
#endif

void CancelCellEditsWithin(void *window) {
  wxWindow *w = window ? dynamic_cast<wxWindow *>((wxObject *)window) : nullptr;
  if (!w) return;
  if (wxDataViewCtrl *view = dynamic_cast<wxDataViewCtrl *>(w)) CancelGtkEditing(view);
  for (wxWindow *child : w->GetChildren())
    if (!child->IsTopLevel()) CancelCellEditsWithin(child);
}

// ---------------------------------------------------------------- data view's pending item

// wxGTK's data view remembers the item of its last EnsureVisible and shows
// it once more in its next idle pass (after the rows got their sizes),
// asking the model for the item's parents without knowing whether the item
// still exists. The member is private: PendingVisible (wxprivate.h) hands
// it out.

void MyTreeModel::ForgetShown(const TreeNode *removed) {
#ifdef __WXGTK__
  if (!Control) return;
  wxDataViewItem &pending = PendingVisible(*Control);
  // The item waiting is always a live node: it is forgotten here before any
  // node of its line is freed.
  for (const TreeNode *n = (const TreeNode *)pending.GetID(); n; n = n->Parent)
    if (n == removed) {
      pending = wxDataViewItem();
      return;
    }
#else
  (void)removed;
#endif
}
