// Every member of a wx class that the plug-in reaches although wx keeps it
// for itself, in one place, with the wx version each access was written for.
//
// These are not wx's API: a new wx may rename a member, change what it
// holds or drop it, and the code here would still compile or quietly do
// the wrong thing. Each access below was checked against wx 3.2 (GTK 3),
// the wx this project is built and tested with; under a wx 3.1 they build
// unchecked. A wx of 3.3 or later stops the build, naming each member to
// re-check (and what reads it) before the bound is raised.
//
// Reached through the accessors of this header:
//   wxDataViewCtrl::m_ensureVisibleDefered  private   PendingVisible
//   wxFileButton::m_dialog                  protected FileButtonDialog
//   wxDirButton::m_dialog                   protected DirButtonDialog
//   wxWindow::m_widget                      wxGTK's   GtkWidgetOf
//   wxListBox::m_treeview                   wxGTK's   ListBoxTreeView
//   wxListBox::m_liststore                  wxGTK's   ListBoxStore
//   wxMenu::m_accel                         wxGTK's   MenuAccelGroup
// (wxGTK's: public in wxGTK's headers, under "implementation", and in no
// other port's.)
//
// Reached as their own by the plug-in's subclasses (protected or internal
// members; the same version check covers them):
//   wxDataViewColumn::m_model_column        lists/listcolumns.cpp
//   wxDataViewListStore::m_data, m_cols     lists/wxlistmodel.cpp,
//                                           listmethods.cpp, listadapters.cpp
//   wxTCPServer::m_server, m_filename       display/wxipc.cpp
//   wxSizer::m_children, m_size, m_position, m_containingWindow,
//   wxGridSizer::m_rows, m_cols, m_hgap, m_vgap  backend/wxsizer.cpp
//
// GTK's own handles that wx hands out as API (GetGtkHandle, GtkGetTreeView)
// are used where the GTK workarounds need them (lists/gtktreeview.cpp).
#pragma once
#include <wx/defs.h>
#include <wx/version.h>

#if wxCHECK_VERSION(3, 3, 0)
#error "wxprivate.h: checked against wx 3.2 only: re-check wxDataViewCtrl::m_ensureVisibleDefered (PendingVisible, lists/gtktreeview.cpp)"
#error "wxprivate.h: checked against wx 3.2 only: re-check wxFileButton::m_dialog and wxDirButton::m_dialog (backend/gtkcontrols.cpp)"
#error "wxprivate.h: checked against wx 3.2 only: re-check wxWindow::m_widget, wxListBox::m_treeview and m_liststore, wxMenu::m_accel"
#error "wxprivate.h: checked against wx 3.2 only: re-check wxDataViewColumn::m_model_column, wxDataViewListStore::m_data and m_cols, wxTCPServer::m_server and m_filename, and the sizers' protected members"
#endif

#ifdef __WXGTK__
#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/window.h>

// wxGTK's data view remembers the item of its last EnsureVisible and shows
// it once more in its next idle pass. The member is private; an explicit
// instantiation may name it, and the friend defined there hands it out.
namespace {
template <wxDataViewItem wxDataViewCtrl::*Member>
struct PendingVisibleAccess {
  friend wxDataViewItem &PendingVisible(wxDataViewCtrl &control) { return control.*Member; }
};
wxDataViewItem &PendingVisible(wxDataViewCtrl &control);
template struct PendingVisibleAccess<&wxDataViewCtrl::m_ensureVisibleDefered>;
}  // namespace

// The dialog a native file or folder button made along with itself
// (protected: a subclass may name it).
struct FileButtonDialogAccess : wxFileButton {
  static wxDialog *Of(wxFileButton *button) { return button->*(&FileButtonDialogAccess::m_dialog); }
};
struct DirButtonDialogAccess : wxDirButton {
  static wxDialog *Of(wxDirButton *button) { return button->*(&DirButtonDialogAccess::m_dialog); }
};
inline wxDialog *FileButtonDialog(wxFileButton *button) { return FileButtonDialogAccess::Of(button); }
inline wxDialog *DirButtonDialog(wxDirButton *button) { return DirButtonDialogAccess::Of(button); }

// The outermost GTK widget of a window (of a list box, the scrolled window
// around its tree view; of a menu bar, the GTK menu bar).
inline GtkWidget *GtkWidgetOf(const wxWindow *window) { return window->m_widget; }
// A list box's GTK tree view, and the row store the view shows.
inline struct _GtkTreeView *ListBoxTreeView(const wxListBox *box) { return box->m_treeview; }
inline struct _GtkListStore *ListBoxStore(const wxListBox *box) { return box->m_liststore; }
// The shortcut group wx keeps for a menu's items (the outermost menu's
// holds its submenus' too).
inline void *MenuAccelGroup(const wxMenu *menu) { return menu->m_accel; }
#endif
