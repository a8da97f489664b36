// Realisation of a Treeview: the plain tree control for one column without
// titles, rules or cell features, the data view with the tree model for
// anything more. ForceMode chooses between them only for a plain tree.
#include <limits.h>

#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "../backend/wxleast.h"
#include "../backend/wxmenus.h"
#include "velkara/plugin.h"
#include "velkara/tables.h"
#include "wxtrees.h"

// Builds the control that realises a Treeview and holds helpers the tree code shares.
// CreateTreeview first scans the leading column children with CollectFeatures. A refused check box
// cancels the whole tree. More than one column, any column feature, or the titles, rules,
// alternate or editable-node tags select a wxDataViewCtrl driven by a MyTreeModel. Otherwise
// ForceMode may still pick the data view, and an unknown mode cancels. The plain wxMyTreeCtrl gets
// a hidden root that carries every entry, and ReleaseTreeEntries empties either kind with its
// event handler switched off.
wxIMPLEMENT_DYNAMIC_CLASS(wxMyTreeCtrl, wxTreeCtrl);

namespace {

// ForceMode values: only MODE_DATAVIEW changes the outcome, and MODE_NORMAL and MODE_TREEVIEW both
// keep the tree control.
enum { MODE_NORMAL = 0, MODE_TREEVIEW = 1, MODE_DATAVIEW = 2 };
// Values of TreeColumn_Align. CreateDataView maps 1 and 2 and leaves anything else with
// wxALIGN_NOT, while CollectFeatures counts any value other than 0 as an alignment.
enum { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

// Column children are the leading run of children of these two classes; every loop here stops at
// the first child that is neither.
bool IsColumnObject(const ZoadObject *o) {
  return o && (o->ClassIndex == ClassTreeColumn || o->ClassIndex == ClassListviewColumn);
}

// A creation tag read as a boolean, off when absent.
bool Flag(ZoadObject *c, uint32_t tag) { return GetTagValue(tag, c->CreationTags, 0) != 0; }

// Count is the number of leading column children; each boolean is true when at least one column
// asks for that feature, and Refused when a check box sits where it cannot go.
struct TreeFeatures {
  int Count = 0;
  bool Refused = false;
  bool Checkbox = false, Editable = false, Hidden = false, Aligned = false;
};

TreeFeatures CollectFeatures(ZoadObject *object) {
  TreeFeatures f;
  for (ZoadObject *c = object ? object->FirstChild : nullptr; IsColumnObject(c); c = c->Next, f.Count++) {
    bool box = Flag(c, TAG_Checkbox);
    // A check box cannot be the first column (the tree's own column), nor
    // share its cell with an icon or an editor.
    if (box && (f.Count == 0 || Flag(c, TAG_TreeColumn_Icon) || Flag(c, TAG_Editable))) f.Refused = true;
    if (box) f.Checkbox = true;
    if (Flag(c, TAG_Editable)) f.Editable = true;
    if (Flag(c, TAG_TreeColumn_Hide)) f.Hidden = true;
    if (GetTagValue(TAG_TreeColumn_Align, c->CreationTags, ALIGN_LEFT) != ALIGN_LEFT) f.Aligned = true;
  }
  return f;
}

// A column width from the script, scaled and at most the largest window
// side; -1 (the default) for none above 0.
int ScaledWidth(intptr_t width) { return width > 0 ? ExplicitSide(width) : -1; }

// Column k of the view shows model column k. The first column, and every icon column, is
// icon-and-text so that it can carry an icon; check-box columns are activatable toggles whatever
// their Editable flag says.
wxDataViewCtrl *CreateDataView(wxWindow *parent, const wxSize &size, TagPair *tags, ZoadObject *object,
                               int titles) {
  // EditableNodes makes column 0 editable as well, and then the row decides further below.
  bool editableNodes = GetTagValue(TAG_EditableNodes, tags, 0) != 0;
  long style = 0;
  if (!titles) style |= wxDV_NO_HEADER;
  if (GetTagValue(TAG_VRules, tags, 0)) style |= wxDV_VERT_RULES;
  if (GetTagValue(TAG_HRules, tags, 0)) style |= wxDV_HORIZ_RULES;
  if (GetTagValue(TAG_Alternate, tags, 0)) style |= wxDV_ROW_LINES;
  wxDataViewCtrl *dv = new wxViewTakesGtkLeast<wxDataViewCtrl>(parent, wxID_ANY, wxDefaultPosition, size, style,
                                                                wxDefaultValidator, "dataviewCtrl");
  MyTreeModel *model = new MyTreeModel(object);
  dv->AssociateModel(model);
  model->SetControl(dv);
  // AssociateModel takes its own reference to the model, so DecRef leaves the view as its only
  // owner.
  model->DecRef();
  int k = 0;
  for (ZoadObject *c = object ? object->FirstChild : nullptr; IsColumnObject(c); c = c->Next, k++) {
    TagPair *t = c->CreationTags;
    bool editable = Flag(c, TAG_Editable) || (k == 0 && editableNodes);
    wxDataViewCellMode mode = editable ? wxDATAVIEW_CELL_EDITABLE : wxDATAVIEW_CELL_INERT;
    const char *title = (const char *)GetTagValue(TAG_TreeColumn_Title, t, 0);
    // A column without a title shows "Column" when titles are on and nothing otherwise.
    wxString label = title ? HostStringToWx(title) : wxString(titles ? "Column" : "");
    intptr_t given = GetTagValue(TAG_TreeColumn_Width, t, -1);
    // A width tag that is absent, or not above 0, gives -1, the default width.
    int width = FindTag(TAG_TreeColumn_Width, t) ? ScaledWidth(given) : -1;
    int flags = wxDATAVIEW_COL_RESIZABLE;
    if (Flag(c, TAG_TreeColumn_Hide)) flags |= wxDATAVIEW_COL_HIDDEN;
    intptr_t align = GetTagValue(TAG_TreeColumn_Align, t, ALIGN_LEFT);
    wxAlignment alignment = align == ALIGN_CENTER  ? wxALIGN_CENTER
                            : align == ALIGN_RIGHT ? wxALIGN_RIGHT
                                                   : wxALIGN_NOT;
    if (k == 0 || Flag(c, TAG_TreeColumn_Icon))
      dv->AppendIconTextColumn(label, (unsigned)k, mode, width, alignment, flags);
    else if (Flag(c, TAG_Checkbox))
      dv->AppendToggleColumn(label, (unsigned)k, wxDATAVIEW_CELL_ACTIVATABLE, width, alignment, flags);
    else
      dv->AppendTextColumn(label, (unsigned)k, mode, width, alignment, flags);
  }
  // The watchers go on only once every column exists, one on each column of the view.
  for (unsigned i = 0; i < dv->GetColumnCount(); i++) WatchCellEditor(dv->GetColumn(i));
  WatchViewFont(dv);
  // Only where nodes and leaves differ does a cell's editability depend on
  // the row. A tree without columns has nothing to edit.
  ZoadObject *first = object && IsColumnObject(object->FirstChild) ? object->FirstChild : nullptr;
  bool leavesEditable = first && Flag(first, TAG_Editable);
  // When both agree, the cell mode alone decides. With EditableNodes on and the first column not
  // editable, OnTreeStartEditing lets nodes edit and vetoes leaves.
  if (editableNodes != leavesEditable) dv->Bind(wxEVT_DATAVIEW_ITEM_START_EDITING, &OnTreeStartEditing);
  return dv;
}

// Recurses over container children only. Expanding opens a parent before its children so that they
// can be reached; collapsing closes the children first and the parent last.
void ExpandOrCollapse(wxDataViewCtrl *control, TreeNode *node, bool expand) {
  if (!control || !node) return;
  for (int i = 0; i < node->GetChildCount(); i++) {
    TreeNode *child = node->GetChild(i);
    if (!child->IsContainer()) continue;
    if (expand) {
      control->Expand(MyTreeModel::ItemOf(child));
      ExpandOrCollapse(control, child, true);
    } else {
      ExpandOrCollapse(control, child, false);
      control->Collapse(MyTreeModel::ItemOf(child));
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- tree control

wxMyTreeItemData::~wxMyTreeItemData() { FreeListtreeEntry(&Entry); }

// The base is built with its default constructor, and Create then makes the window.
wxMyTreeCtrl::wxMyTreeCtrl(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                           long style, const wxValidator &validator, const wxString &name) {
  Create(parent, id, pos, size, style, validator, name);
}

// Images in the tree's image list are unregistered when the control goes.
wxMyTreeCtrl::~wxMyTreeCtrl() {
  if (wxImageList *images = GetImageList()) UnregisterImages(images, nullptr);
}

// Null for an invalid item and for any item whose data is not a wxMyTreeItemData, such as the
// hidden root, which is added with no data.
ListtreeEntry *TreeItemEntry(wxTreeCtrl *tree, const wxTreeItemId &item) {
  if (!tree || !item.IsOk()) return nullptr;
  wxMyTreeItemData *data = dynamic_cast<wxMyTreeItemData *>(tree->GetItemData(item));
  return data ? &data->Entry : nullptr;
}

// ---------------------------------------------------------------- data view helpers

void ExpandAll(wxDataViewCtrl *control, TreeNode *node) { ExpandOrCollapse(control, node, true); }

void CollapseAll(wxDataViewCtrl *control, TreeNode *node) { ExpandOrCollapse(control, node, false); }

// Skip comes first so that other handlers of the event still run. Nodes follow the tree's
// EditableNodes, and leaves follow the first column's Editable, whichever column is being edited.
void OnTreeStartEditing(wxDataViewEvent &event) {
  event.Skip();
  ZoadObject *object = FindObjectByWidget(event.GetEventObject());
  // The model uses the TreeNode pointer as the item id.
  TreeNode *node = (TreeNode *)event.GetItem().GetID();
  if (!object || !node) return;
  bool allowed;
  if (node->IsContainer()) {
    allowed = GetTagValue(TAG_EditableNodes, object->CreationTags, 0) != 0;
  } else {
    ZoadObject *first = IsColumnObject(object->FirstChild) ? object->FirstChild : nullptr;
    allowed = first && Flag(first, TAG_Editable);
  }
  if (!allowed) event.Veto();
}

// Either realisation counts: a tree control, or any object for which TreeModelOf finds a model.
int IsTreeControl(void *control) {
  wxObject *o = (wxObject *)control;
  if (!o) return 0;
  return KindCast<wxTreeCtrl>(o) || TreeModelOf(o) ? 1 : 0;
}

// ---------------------------------------------------------------- factory

wxObject *CreateTreeview(wxWindow *parent, const wxSize &given, TagPair *tags) {
  if (!parent) return nullptr;
  // The object comes from TAG_WIDGET_SELF; without one there are no column children, so Count is
  // 0.
  ZoadObject *object = (ZoadObject *)GetTagValue(TAG_WIDGET_SELF, tags, 0);
  TreeFeatures f = CollectFeatures(object);
  if (f.Refused) return nullptr;
  int titles = GetTagValue(TAG_TreeTitles, tags, 0) != 0;
  bool dataview = f.Count > 1 || GetTagValue(TAG_Alternate, tags, 0) || titles ||
                  GetTagValue(TAG_VRules, tags, 0) || GetTagValue(TAG_HRules, tags, 0) ||
                  GetTagValue(TAG_EditableNodes, tags, 0) || f.Checkbox || f.Editable || f.Hidden ||
                  f.Aligned;
  if (!dataview) {
    // ForceMode is read only when nothing already calls for the data view. With one plain column,
    // ForceMode 2 gives a data view and 5 gives no control at all.
    intptr_t mode = GetTagValue(TAG_ForceMode, tags, MODE_NORMAL);
    if (mode == MODE_DATAVIEW) dataview = true;
    else if (mode != MODE_NORMAL && mode != MODE_TREEVIEW) return nullptr;
  }

  wxSize size = given;
  // With no size given, a Weight tag leaves sizing to the layout; otherwise the size is 300 by 100
  // times ScaleFactor, so a factor of 2 gives 600 by 200.
  if (size.x == -1 && size.y == -1)
    size = FindTag(TAG_Weight, tags) ? wxDefaultSize
                                     : wxSize((int)(300 * ScaleFactor), (int)(100 * ScaleFactor));

  wxWindow *control;
  if (dataview) {
    control = CreateDataView(parent, size, tags, object, titles);
  } else {
    wxMyTreeCtrl *tree = new wxMyTreeCtrl(parent, wxID_ANY, wxDefaultPosition, size,
                                          wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_HIDE_ROOT,
                                          wxDefaultValidator, "treeCtrl");
    // The hidden root carries no item data, so TreeItemEntry finds no entry for it.
    tree->AddRoot("Root", -1, -1, nullptr);
    control = tree;
  }
  // A drop target is set only when the tree has its object.
  if (GetTagValue(TAG_DropTarget, tags, 0) && object)
    control->SetDropTarget(new MyFileDropTarget(object, nullptr));
  return control;
}

void ReleaseTreeEntries(void *control) {
  wxObject *o = (wxObject *)control;
  wxWindow *window = dynamic_cast<wxWindow *>(o);
  if (!window) return;
  // Events are switched off first and stay off, so the removals below report no selection changes.
  window->SetEvtHandlerEnabled(false);
  if (wxTreeCtrl *tree = dynamic_cast<wxTreeCtrl *>(o)) {
    // Only the root's children go; the root stays in place.
    if (tree->GetRootItem().IsOk()) tree->DeleteChildren(tree->GetRootItem());
  } else if (MyTreeModel *model = TreeModelOf(o)) {
    // The tree's records go before its control: the rows removed below make
    // the view redraw, and it must not ask the freed columns for values.
    model->ForgetTreeObject();
    model->ClearTree();
  }
}
