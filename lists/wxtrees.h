// The tree widgets: a Treeview is realised either as wxMyTreeCtrl (a generic
// tree control with a hidden root, one column) or as a wxDataViewCtrl with
// the tree model MyTreeModel (several columns, titles, rules, check boxes,
// editable cells). Both keep one ListtreeEntry per node and leaf: in the
// tree control inside the item's wxMyTreeItemData, in the data view inside
// the model's TreeNode. The entry's Owner word names that holder.
#pragma once
#include <stdint.h>

#include <wx/dataview.h>
#include <wx/treectrl.h>

#include "velkara/handles.h"
#include "velkara/object.h"
#include "velkara/realise.h"

// ---------------------------------------------------------------- entries

// Fills a cleared entry from an entry source: a node gets its own copy of
// name ("tnname") and the source's node icon; a leaf a packed copy of the
// source's texts ("listentry") and of one icon number per text
// ("constructhook2"). The id is copied ("lti_id") when the source has one.
// 0, or HOSTERR_NOMEM with everything already copied freed again (the entry
// is then cleared).
int FillListtreeEntry(ListtreeEntry *entry, const char *name, const TreeEntrySource *source, int node,
                      void *owner);
// Frees the blocks an entry owns; the entry is cleared afterwards.
void FreeListtreeEntry(ListtreeEntry *entry);
// The number of column texts of a leaf entry (0 for a node).
int EntryTextCount(const ListtreeEntry *entry);
// Text k of a leaf entry, NULL when the leaf has fewer texts.
char *EntryText(const ListtreeEntry *entry, int k);
// Icon k of a leaf entry, -1 when the leaf has fewer icons.
int EntryIcon(const ListtreeEntry *entry, int k);
// Replaces a node's name (holder NULL: a copy of name, "newt") or a leaf's
// texts (the holder's LeafTexts, packed anew). Nothing changes when the
// copy cannot be made; 0 or HOSTERR_NOMEM.
int SetTreeEntryText(const char *name, const TreeEntrySource *holder, ListtreeEntry *entry);

// Every live entry is registered with the tree that holds it (the tree
// control, or the data view's model), so that an entry pointer that comes
// from a script is used only when it is one of that tree's.
bool IsTreeEntryOf(const void *tree, const ListtreeEntry *entry);
void RegisterTreeEntry(const void *tree, const ListtreeEntry *entry);

// ---------------------------------------------------------------- tree control

class wxMyTreeItemData : public wxTreeItemData {
 public:
  wxMyTreeItemData() { memset(&Entry, 0, sizeof Entry); }
  ~wxMyTreeItemData() override;
  ListtreeEntry Entry;
};

class wxMyTreeCtrl : public wxTreeCtrl {
 public:
  wxMyTreeCtrl(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style,
               const wxValidator &validator, const wxString &name);
  ~wxMyTreeCtrl() override;

 private:
  wxMyTreeCtrl() {}
  wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxMyTreeCtrl);
};

// The entry of a tree control item, NULL for the hidden root or no item.
ListtreeEntry *TreeItemEntry(wxTreeCtrl *tree, const wxTreeItemId &item);

// ---------------------------------------------------------------- data view

struct TreeNode {
  TreeNode(TreeNode *parent);  // cleared entry, no children
  ~TreeNode();                 // frees the children array only

  bool IsContainer() const { return Container != 0; }
  TreeNode *GetParent() const { return Parent; }
  int GetChildCount() const { return Count; }
  TreeNode *GetChild(int n) const { return Children[n]; }
  int IndexOfChild(const TreeNode *child) const;
  // Makes room for one more child; false when memory runs out.
  bool Reserve();
  // Inserts at n (0 .. count; anything else appends); false when the
  // children array cannot grow.
  bool InsertChild(TreeNode *child, int n);
  bool AppendChild(TreeNode *child) { return InsertChild(child, Count); }
  // Takes the child out (first occurrence); false when it is not a child.
  bool TakeChild(TreeNode *child);

  unsigned char Container;
  ListtreeEntry Entry;
  TreeNode *Parent;
  int Count;
  int Capacity;
  TreeNode **Children;
};

// Frees the children of node with their subtrees and entries, then node's
// own entry and children array (node itself stays).
void FreeSubtree(TreeNode *node);

class MyTreeModel : public wxDataViewModel {
 public:
  explicit MyTreeModel(ZoadObject *tree);
  ~MyTreeModel() override;

  unsigned int GetColumnCount() const override;
  wxString GetColumnType(unsigned int column) const override;
  void GetValue(wxVariant &variant, const wxDataViewItem &item, unsigned int column) const override;
  bool SetValue(const wxVariant &variant, const wxDataViewItem &item, unsigned int column) override;
  bool IsEnabled(const wxDataViewItem &item, unsigned int column) const override;
  wxDataViewItem GetParent(const wxDataViewItem &item) const override;
  bool IsContainer(const wxDataViewItem &item) const override;
  unsigned int GetChildren(const wxDataViewItem &item, wxDataViewItemArray &children) const override;

  // Positions: n >= 0 the n-th child, -1 the last, -2 the control's
  // selection, -3 next sibling, -4 previous sibling, -5 parent.
  TreeNode *GetEntry(wxDataViewCtrl *control, int position, TreeNode *reference) const;
  // A new node under parent (NULL: the root) at position (-1 appends); NULL
  // when memory runs out (nothing inserted).
  TreeNode *InsertNode(TreeNode *parent, int position, const char *name, const TreeEntrySource *source,
                       int node);
  void RemoveNode(TreeNode *node);
  void ClearTree();
  int IndexOfChildNode(TreeNode *parent, TreeNode *child) const;
  TreeNode *GetRoot() { return Root; }
  // The tree's record while its control lives; NULL once the control is
  // going away (the record is freed before the window is deleted).
  ZoadObject *TreeObject() const;
  // The tree's record is going (it may be freed already): the model shows
  // nothing from here on, while the views drop its rows.
  void ForgetTreeObject() { Tree.Reset(); }
  void SetControl(wxDataViewCtrl *control) { Control = control; }

  static wxDataViewItem ItemOf(TreeNode *node) { return wxDataViewItem(node); }
  wxDataViewItem ParentItemOf(TreeNode *node) const {
    return node && node != Root ? wxDataViewItem(node) : wxDataViewItem();
  }

 private:
  // Drops the control's wait to bring an item into sight when the item is
  // removed or one of its parents (before their memory goes).
  void ForgetShown(const TreeNode *removed);

  ObjectRef Tree;  // NULL once the record is freed
  TreeNode *Root;
  wxDataViewCtrl *Control = nullptr;
};

// The tree model of a data view, NULL for any other control.
MyTreeModel *TreeModelOf(wxObject *control);
// Expands the containers under node top-down, collapses them bottom-up.
void ExpandAll(wxDataViewCtrl *control, TreeNode *node);
void CollapseAll(wxDataViewCtrl *control, TreeNode *node);
// The item whose cell the data view is editing, invalid when none; and the
// end of that edit, cancelled (nothing when no cell is being edited).
wxDataViewItem GtkEditedItem(wxDataViewCtrl *control);
void CancelGtkEditing(wxDataViewCtrl *control);
// Cancels the edit of a cell of COLUMN, if one is open.
void CancelGtkEditingIn(wxDataViewColumn *column);
// Opens item's cell in column of a data view (list or tree) for editing, as
// the script's Edit asks, holding the view (HoldCellEdit) meanwhile.
void StartCellEditing(wxDataViewCtrl *control, const wxDataViewItem &item, wxDataViewColumn *column);
// Vetoes editing of nodes without EditableNodes and of leaves whose first
// column is not Editable.
void OnTreeStartEditing(wxDataViewEvent &event);

// A data view asks the script's StartEditing handler while GTK is opening
// the cell: GTK has just applied the row to the column's cells, and after
// the call it hands the editor the column's own copy of the row's path. A
// column that has a row applied to it meanwhile (the view drawn or measured
// while the handler ran a loop of the toolkit's: a Paste waiting for the
// clipboard, a modal dialog, a requester) has freed that copy and holds
// another row's values, so the cell must not open then. The watch counts
// those while it lives, on the column given (every column for none).
class EditedColumnWatch {
 public:
  EditedColumnWatch(wxDataViewCtrl *control, wxDataViewColumn *column);
  ~EditedColumnWatch();
  EditedColumnWatch(const EditedColumnWatch &) = delete;
  EditedColumnWatch &operator=(const EditedColumnWatch &) = delete;
  // Whether a row was applied to a watched column since the watch began.
  bool Touched() const { return Applied > 0; }

 private:
  void **Areas = nullptr;
  unsigned long *Handlers = nullptr;
  unsigned Count = 0;
  int Applied = 0;
};

// Closes a text cell's edit through its editor when the editor leaves the
// view without having ended the edit, so that no timer of GTK's outlives the
// column's renderer; called for each column a data view gets.
void WatchCellEditor(wxDataViewColumn *column);

// Arms the one-shot suppression of the object's notification on tag for a
// programmatic change and disarms it afterwards, whether the change raised
// the event (which then used the shot) or not.
class QuietNotification {
 public:
  QuietNotification(ZoadObject *object, uint32_t tag)
      : Record(object ? FindNotification(object, tag) : nullptr) {
    if (NotifyRecord *record = Record) record->OneShot = 1;
  }
  ~QuietNotification() {
    // The change may have freed the record (a handler it ran freed the object).
    if (NotifyRecord *record = Record) record->OneShot = 0;
  }

 private:
  NotifyRef Record;
};

// Switches the object's notification on tag off for a programmatic change
// that may raise its event any number of times (a shown data view moves its
// cursor off a removed row, which selects another), and back on afterwards.
class MutedNotification {
 public:
  MutedNotification(ZoadObject *object, uint32_t tag)
      : Record(object ? FindNotification(object, tag) : nullptr) {
    if (NotifyRecord *record = Record) {
      Was = record->Disabled;
      record->Disabled = 1;
    }
  }
  ~MutedNotification() {
    // The change may have freed the record (a handler it ran freed the object).
    if (NotifyRecord *record = Record) record->Disabled = Was;
  }

 private:
  NotifyRef Record;
  intptr_t Was = 0;
};

// The tree part of OnDataViewNotifyEvent, for a record that is not
// suppressed while the backend runs; object is the binding's object (NULL
// where the binding has none).
void TreeDataViewEvent(wxDataViewEvent &event, NotifyRecord *record, ZoadObject *object);

// ---------------------------------------------------------------- creation, methods

// The "Listtree.mcc" branch of the widget factory; NULL when the columns
// cannot be shown (a check box in the first column, or with an icon or an
// editable cell) or ForceMode is unknown.
wxObject *CreateTreeview(wxWindow *parent, const wxSize &size, TagPair *tags);
// 1 when control is a tree (either realisation).
int IsTreeControl(void *control);
