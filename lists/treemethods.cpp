// The Treeview methods on either realisation: inserting, removing, opening,
// closing and walking entries, the leaf cell states, in-place editing, the
// update of an entry's texts and icons, and the entry icon. Entries arrive
// as ListtreeEntry pointers (0 the root, -2 the current item); a pointer
// that is not one of this tree's live entries is treated as no entry.
#include <string.h>

#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "imagelist.h"
#include "velkara/errors.h"
#include "velkara/imagecache.h"
#include "velkara/methods.h"
#include "velkara/plugin.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"
#include "handlers.h"
#include "wxtrees.h"

namespace {

// Carries out Treeview method messages on whichever control realises the tree. TreeviewMethod
// checks the method id, Resolve fills a Tree with either the wxTreeCtrl or the data view and its
// MyTreeModel, and the message goes to CtrlMethod or ViewMethod. A message is an intptr_t array:
// m[0] is the method id and the later words are its arguments. Entry words are 0 for the root and
// -2 for the current item, inserts mark nodes with 0x2 in m[5], and an update with 0x100 in m[3]
// takes a TreeEntrySource instead of a name. Entry words are checked against the entries
// registered under Key, so a stale pointer acts as no entry. In the data view, programmatic
// changes run under quiet or muted notifications, and the code fires Treeview_Active itself when
// the current item changed.
enum : intptr_t { ENTRY_ROOT = 0, ENTRY_CURRENT = -2 };
enum { UPDATE_WITH_SOURCE = 0x100, INSERT_NODE_FLAG = 0x2 };

// Resolve sets either Ctrl or Model. View is the same object cast to a data view and may be null.
// Key gives the tree control, or else the model, as the identity under which entries are
// registered.
struct Tree {
  wxTreeCtrl *Ctrl = nullptr;
  wxDataViewCtrl *View = nullptr;
  MyTreeModel *Model = nullptr;
  ZoadObject *Object = nullptr;
  const void *Key() const { return Ctrl ? (const void *)Ctrl : (const void *)Model; }
};

// False when the object is neither a tree control nor has a tree model; record may be null and is
// only stored.
bool Resolve(ZoadObject *record, wxObject *o, Tree &t) {
  t.Ctrl = dynamic_cast<wxTreeCtrl *>(o);
  if (!t.Ctrl) {
    t.Model = TreeModelOf(o);
    if (!t.Model) return false;
    t.View = dynamic_cast<wxDataViewCtrl *>(o);
  }
  t.Object = record;
  return true;
}

// A programmatic cell change that reports nothing by itself.
class QuietValueChange : public QuietNotification {
 public:
  explicit QuietValueChange(ZoadObject *object) : QuietNotification(object, TAG_ValueChange) {}
};

// The word is only a candidate pointer: it comes back only when IsTreeEntryOf finds it among this
// tree's entries, so a freed or foreign entry gives nullptr.
ListtreeEntry *Entry(const Tree &t, intptr_t word) {
  ListtreeEntry *e = (ListtreeEntry *)word;
  return IsTreeEntryOf(t.Key(), e) ? e : nullptr;
}

// The number of texts of a source (its icon array holds as many words).
int SourceTextCount(const TreeEntrySource *source) {
  int n = 0;
  if (source && source->LeafTexts)
    while (source->LeafTexts[n]) n++;
  return n;
}

// Copies the icon numbers of an update's source into a leaf entry, as far
// as both have texts.
void CopyIcons(ListtreeEntry *e, const TreeEntrySource *source) {
  // Stops at the shorter of the two text counts and copies nothing when either side lacks an icon
  // array.
  int n = EntryTextCount(e), m = SourceTextCount(source);
  for (int k = 0; k < n && k < m && source->LeafIcons && e->LeafIcons; k++) e->LeafIcons[k] = source->LeafIcons[k];
}

// Whether an update's icons differ from the entry's over the columns.
bool IconsDiffer(const ListtreeEntry *e, const TreeEntrySource *source, int columns) {
  // Compares at most columns icons and also stays within both text counts: with 3 columns and an
  // entry of 2 texts, only icons 0 and 1 are compared.
  int n = EntryTextCount(e), m = SourceTextCount(source);
  for (int k = 0; k < columns && k < n && k < m && source->LeafIcons; k++)
    if (source->LeafIcons[k] != EntryIcon(e, k)) return true;
  return false;
}

// ---- tree control

wxTreeItemId ItemOfEntry(const ListtreeEntry *e) {
  // In the tree control an entry's Owner is the wxMyTreeItemData that holds it, as passed to
  // FillListtreeEntry in CtrlInsert, and that data knows its item.
  wxMyTreeItemData *data = e ? (wxMyTreeItemData *)e->Owner : nullptr;
  return data ? data->GetId() : wxTreeItemId();
}

// Root (0), the current item (-2) or an entry's item; invalid for none.
wxTreeItemId CtrlItem(const Tree &t, intptr_t word) {
  if (word == ENTRY_ROOT) return t.Ctrl->GetRootItem();
  if (word == ENTRY_CURRENT) return t.Ctrl->GetFocusedItem();
  return ItemOfEntry(Entry(t, word));
}

// The image index of icon number in the tree control's image list, -1 for
// none (a leaf shows an icon only when the first column has icons). 0, or
// the image cache's error when the image cannot be loaded.
int CtrlImage(const Tree &t, intptr_t number, bool node, int *index) {
  *index = -1;
  if (number == -1) return 0;
  ZoadObject *first = t.Object ? GetColumnChild(t.Object, 0) : nullptr;
  TagPair *ct = first ? first->CreationTags : nullptr;
  if (!node && !GetTagValue(TAG_TreeColumn_Icon, ct, 0)) return 0;
  // type is 1 only when IconType, which defaults to UseIconsDefault, equals 1; otherwise it is 0.
  int type = GetTagValue(TAG_TreeColumn_IconType, ct, UseIconsDefault) == 1;
  int scale = (int)GetTagValue(TAG_TreeColumn_IconScale, ct, ScaleGui);
  ImageCacheEntry *image = nullptr;
  // A load failure is returned unchanged, and index stays -1.
  if (int rc = ObtainImage((int)number, type, scale, 0, &image)) return rc;
  if (!image) return HOSTERR_NOMEM;
  // Looks up the index of the cached bitmap in the control's image list.
  GetImageIndex(nullptr, t.Ctrl, nullptr, (wxBitmap *)image->Bitmap, index, nullptr, (int)number);
  return 0;
}

// m[1] is a node's name, m[2] the source, m[3] the parent entry (0 for the root) and m[4] the
// position: 0 first, -2 after the current item, an entry word after that entry, anything else
// last. Returns the new entry's address, or 0 on failure, with the item data deleted.
intptr_t CtrlInsert(const Tree &t, const intptr_t *m) {
  const TreeEntrySource *source = (const TreeEntrySource *)m[2];
  bool node = (m[5] & INSERT_NODE_FLAG) != 0;
  ListtreeEntry *parentEntry = m[3] == ENTRY_ROOT ? nullptr : Entry(t, m[3]);
  // Only nodes hold entries.
  if (parentEntry && !(parentEntry->Flags & TREE_ENTRY_NODE)) return 0;
  wxTreeItemId parent = m[3] == ENTRY_ROOT ? t.Ctrl->GetRootItem() : ItemOfEntry(parentEntry);
  if (!parent.IsOk()) return 0;
  const char *name = (const char *)m[1];
  intptr_t icon = -1;
  if (!node) {
    // A leaf is labelled with its first text and shows its first icon when it has texts; a node
    // shows the source's NodeIcon.
    name = source && source->LeafTexts && source->LeafTexts[0] ? source->LeafTexts[0] : "";
    icon = source && source->LeafIcons && source->LeafTexts && source->LeafTexts[0] ? source->LeafIcons[0] : -1;
  } else if (source) {
    icon = source->NodeIcon;
  }
  wxMyTreeItemData *data = new wxMyTreeItemData;
  if (FillListtreeEntry(&data->Entry, name, source, node, data) != 0) {
    delete data;
    return 0;
  }
  int index = -1;
  if (CtrlImage(t, icon, node, &index) != 0) {
    delete data;
    return 0;
  }
  // A node shows its name as stored in the entry; a leaf shows its first text.
  wxString text = HostStringToWx(node ? data->Entry.Name : name);
  wxTreeItemId item;
  intptr_t position = m[4];
  wxTreeItemId after;
  if (position == ENTRY_CURRENT) after = t.Ctrl->GetFocusedItem();
  else if (position != 0 && position != -1) after = ItemOfEntry(Entry(t, position));
  // Inserting after an item needs a sibling under the same parent; anything
  // else appends.
  if (after.IsOk() && t.Ctrl->GetItemParent(after) != parent) after = wxTreeItemId();
  // An after item that is not a sibling under the same parent has already been cleared, so it
  // appends.
  if (position == 0)
    item = t.Ctrl->InsertItem(parent, (size_t)0, text, index, -1, data);
  else if (after.IsOk())
    item = t.Ctrl->InsertItem(parent, after, text, index, -1, data);
  else
    item = t.Ctrl->AppendItem(parent, text, index, -1, data);
  if (!item.IsOk()) {
    delete data;
    return 0;
  }
  // Registration under the control makes the entry word valid for Entry in later calls.
  RegisterTreeEntry(t.Ctrl, &data->Entry);
  // A node gets its expand button even while it is still empty.
  if (node) t.Ctrl->SetItemHasChildren(item, true);
  return (intptr_t)&data->Entry;
}

// A non-zero m[1] removes that entry, or the current item for -2, and returns its Object; 0 clears
// the whole tree and returns 0.
intptr_t CtrlRemove(const Tree &t, const intptr_t *m) {
  wxTreeItemId before = t.Ctrl->GetFocusedItem();
  if (m[1] != 0) {
    wxTreeItemId item = CtrlItem(t, m[1]);
    ListtreeEntry *e = TreeItemEntry(t.Ctrl, item);
    if (!e) return 0;
    intptr_t object = (intptr_t)e->Object;
    t.Ctrl->Delete(item);
    // Active fires only when the focused item changed, as when the removed item held the focus.
    if (before.IsOk() && t.Ctrl->GetFocusedItem() != before) FireNotify(t.Ctrl, TAG_Treeview_Active, nullptr);
    return object;
  }
  // The selection events of the deletion report nothing; a record the
  // script had switched off stays off.
  NotifyRecord *active = t.Object ? FindNotification(t.Object, TAG_Treeview_Active) : nullptr;
  intptr_t wasDisabled = active ? active->Disabled : 0;
  if (active) active->Disabled = 1;
  // The hidden root stays: new entries go under it.
  t.Ctrl->DeleteChildren(t.Ctrl->GetRootItem());
  if (active) active->Disabled = wasDisabled;
  t.Ctrl->Refresh();
  // After clearing, Active fires if an entry other than the root had the focus before.
  if (before.IsOk() && before != t.Ctrl->GetRootItem()) FireNotify(t.Ctrl, TAG_Treeview_Active, nullptr);
  return 0;
}

intptr_t CtrlMethod(const Tree &t, const intptr_t *m, int *error) {
  switch ((uint32_t)m[0]) {
    case MID_TreeInsert:
      return CtrlInsert(t, m);
    case MID_TreeRemove:
      return CtrlRemove(t, m);
    // A non-zero m[2], or the root, opens the whole subtree. The hidden root is never expanded on
    // its own and never scrolled to.
    case MID_TreeOpen: {
      wxTreeItemId item = CtrlItem(t, m[1]);
      if (!item.IsOk()) return 0;
      bool hiddenRoot = item == t.Ctrl->GetRootItem();
      if (m[2] || m[1] == ENTRY_ROOT) t.Ctrl->ExpandAllChildren(item);
      else if (!hiddenRoot) t.Ctrl->Expand(item);
      if (m[1] != ENTRY_ROOT && !hiddenRoot) t.Ctrl->EnsureVisible(item);
      return 0;
    }
    case MID_TreeClose: {
      wxTreeItemId before = t.Ctrl->GetFocusedItem();
      wxTreeItemId item = CtrlItem(t, m[1]);
      if (!item.IsOk()) return 0;
      if (item == t.Ctrl->GetRootItem()) {
        // The hidden root itself cannot be collapsed: its children are.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = t.Ctrl->GetFirstChild(item, cookie); c.IsOk(); c = t.Ctrl->GetNextChild(item, cookie))
          t.Ctrl->CollapseAllChildren(c);
      } else {
        t.Ctrl->CollapseAllChildren(item);
      }
      // As in removal, Active fires only if collapsing moved the focus away from the item that
      // held it.
      if (before.IsOk() && t.Ctrl->GetFocusedItem() != before) FireNotify(t.Ctrl, TAG_Treeview_Active, nullptr);
      return 0;
    }
    // m[2] picks the answer: 0 first child, -1 last child, -2 focused item, -3 and -4 next and
    // previous sibling (none for the root), -5 parent, and n > 0 the child at index n. Any other
    // value, a top entry's parent (the hidden root) and a missing item all give 0.
    case MID_TreeGetEntry: {
      wxTreeItemId ref = CtrlItem(t, m[1]);
      if (!ref.IsOk()) return 0;
      wxTreeItemId found;
      wxTreeItemIdValue cookie;
      intptr_t p = m[2];
      switch (p) {
        case 0: found = t.Ctrl->GetFirstChild(ref, cookie); break;
        case -1: found = t.Ctrl->GetLastChild(ref); break;
        case -2: found = t.Ctrl->GetFocusedItem(); break;
        case -3: found = ref == t.Ctrl->GetRootItem() ? wxTreeItemId() : t.Ctrl->GetNextSibling(ref); break;
        case -4: found = ref == t.Ctrl->GetRootItem() ? wxTreeItemId() : t.Ctrl->GetPrevSibling(ref); break;
        case -5: found = t.Ctrl->GetItemParent(ref); break;
        default:
          if (p > 0) {
            found = t.Ctrl->GetFirstChild(ref, cookie);
            // With p = 2, the first child is followed by two GetNextChild steps, which reach the
            // child at index 2.
            for (intptr_t i = 0; i < p && found.IsOk(); i++) found = t.Ctrl->GetNextChild(ref, cookie);
          }
          break;
      }
      return (intptr_t)TreeItemEntry(t.Ctrl, found);
    }
    case MID_TreeUpdate: {
      wxTreeItemId item = m[1] == ENTRY_CURRENT ? t.Ctrl->GetFocusedItem() : ItemOfEntry(Entry(t, m[1]));
      ListtreeEntry *e = TreeItemEntry(t.Ctrl, item);
      if (!e) return 0;
      if (!(m[3] & UPDATE_WITH_SOURCE)) {
        const char *name = (const char *)m[2];
        // A null name, or one equal to the current name, changes nothing.
        if (!name || (e->Name && strcmp(name, e->Name) == 0)) return 0;
        if (SetTreeEntryText(name, nullptr, e) == 0) t.Ctrl->SetItemText(item, HostStringToWx(e->Name));
        else if (error) *error = HOSTERR_NOMEM;
        return 0;
      }
      const TreeEntrySource *source = (const TreeEntrySource *)m[2];
      // Column texts and icons belong to leaves.
      if (!source || (e->Flags & TREE_ENTRY_NODE)) return 0;
      // Without an object, only one column is compared.
      int columns = t.Object ? CountColumns(t.Object) : 1;
      int differs = -1;
      // Finds the first column whose new text differs from the stored one. Missing texts count as
      // empty, so a source shorter than the columns differs only where the entry had text.
      for (int k = 0; k < columns && source->LeafTexts; k++) {
        const char *a = nullptr;
        // The inner loop takes text k only when the array reaches index k.
        for (int i = 0; source->LeafTexts[i]; i++)
          if (i == k) a = source->LeafTexts[i];
        const char *b = EntryText(e, k);
        if (strcmp(a ? a : "", b ? b : "") != 0) {
          differs = k;
          break;
        }
      }
      if (differs >= 0) {
        // All texts are replaced at once from the source.
        if (SetTreeEntryText(nullptr, source, e) != 0) {
          if (error) *error = HOSTERR_NOMEM;
          return 0;
        }
        const char *text = EntryText(e, differs);
        t.Ctrl->SetItemText(item, HostStringToWx(text ? text : ""));
      }
      // The tree control shows only icon 0. It is reloaded when any compared icon differs, and
      // every icon is then copied into the entry.
      if (IconsDiffer(e, source, columns)) {
        int index = -1;
        if (int rc = CtrlImage(t, source->LeafIcons[0], false, &index)) {
          if (error) *error = rc;
          return 0;
        }
        t.Ctrl->SetItemImage(item, index, wxTreeItemIcon_Normal);
        CopyIcons(e, source);
      }
      return 0;
    }
    case MID_TreeSetIcon: {
      ListtreeEntry *e = Entry(t, m[1]);
      if (!e) return 0;
      int index = -1;
      // m[2] is a bitmap, and 0 gives index -1, which clears the item's image.
      if (m[2]) GetImageIndex(nullptr, t.Ctrl, nullptr, (wxBitmap *)m[2], &index, nullptr, -1);
      t.Ctrl->SetItemImage(ItemOfEntry(e), index, wxTreeItemIcon_Normal);
      return 0;
    }
    default:
      return 0;
  }
}

// ---- data view

// Loads the images a data-view entry shows (a node's icon in column 0, a
// leaf's icons in column 0 and the icon columns) into the image cache, so
// that drawing, which cannot report a failure, finds them there. 0 or the
// cache's error.
int LoadViewImages(const Tree &t, const TreeEntrySource *source, bool node) {
  if (!source || !t.Object) return 0;
  int columns = CountColumns(t.Object);
  // A node loads only column 0; a leaf loads column 0 and every later column tagged
  // TreeColumn_Icon. An icon of -1, or one beyond the leaf's texts, is skipped.
  for (int k = 0; k < (node ? 1 : columns); k++) {
    ZoadObject *c = GetColumnChild(t.Object, k);
    TagPair *ct = c ? c->CreationTags : nullptr;
    if (k > 0 && !GetTagValue(TAG_TreeColumn_Icon, ct, 0)) continue;
    intptr_t number = -1;
    if (node) {
      number = source->NodeIcon;
    } else if (source->LeafIcons && source->LeafTexts) {
      int n = 0;
      while (source->LeafTexts[n]) n++;
      number = k < n ? source->LeafIcons[k] : -1;
    }
    if (number == -1) continue;
    int type = GetTagValue(TAG_TreeColumn_IconType, ct, UseIconsDefault) == 1;
    int scale = (int)GetTagValue(TAG_TreeColumn_IconScale, ct, ScaleGui);
    ImageCacheEntry *image = nullptr;
    // The first failure ends the loop and is returned; the image is kept only in the cache.
    if (int rc = ObtainImage((int)number, type, scale, 0, &image)) return rc;
  }
  return 0;
}

// In the data view an entry's Owner is its TreeNode, and the node holds the entry as its Entry
// member.
TreeNode *NodeOf(const ListtreeEntry *e) { return e ? (TreeNode *)e->Owner : nullptr; }

// Word -2 asks the model for the current node; null when there is none.
TreeNode *CurrentNode(const Tree &t) { return t.Model->GetEntry(t.View, -2, nullptr); }

// Root (NULL with ok set), current (-2) or an entry's node.
TreeNode *ViewNode(const Tree &t, intptr_t word, bool *ok) {
  *ok = true;
  if (word == ENTRY_ROOT) return nullptr;
  TreeNode *n = word == ENTRY_CURRENT ? CurrentNode(t) : NodeOf(Entry(t, word));
  *ok = n != nullptr;
  return n;
}

// Skipped while the view is frozen or when there is no object.
void RefreshWidths(const Tree &t) {
  if (t.View && !t.View->IsFrozen() && t.Object) RefreshColumnWidths(t.Object);
}

// The leaf entry named by a leaf record and the check-box column's bit; NULL
// when the leaf or the column is not there.
ListtreeEntry *LeafCell(const Tree &t, intptr_t column, intptr_t record, bool needCheckbox) {
  // column must fall within the column children and, when needCheckbox is set, be a check-box
  // column. The leaf is found by its record's Id among the tree's entries and must belong to this
  // tree.
  ZoadObject *leaf = (ZoadObject *)record;
  if (!leaf || !leaf->Id || !t.Object) return nullptr;
  if (column < 0 || column >= CountColumns(t.Object)) return nullptr;
  ZoadObject *c = GetColumnChild(t.Object, (int)column);
  if (!c || (needCheckbox && !GetTagValue(TAG_Checkbox, c->CreationTags, 0))) return nullptr;
  ListtreeEntry *e = FindTreeEntryById(t.Object, nullptr, leaf->Id, 0);
  return IsTreeEntryOf(t.Key(), e) ? e : nullptr;
}

// Cancels the edit of a cell whose row closing node (NULL: every node)
// takes out of sight: GTK would keep its editor over a row it dropped.
void CancelEditInside(const Tree &t, const TreeNode *node) {
  TreeNode *edited = (TreeNode *)GtkEditedItem(t.View).GetID();
  if (!edited) return;
  const TreeNode *root = t.Model->GetRoot();
  bool inside = false;
  // For every node, any row below a top-level entry goes out of sight, while a top-level row
  // stays.
  if (!node) inside = edited->Parent && edited->Parent != root;
  // Otherwise this walks up from the edited row's parent: for a leaf under A under B, closing B
  // visits A and then B, and B matches.
  for (const TreeNode *p = edited->Parent; p && node && !inside; p = p->Parent) inside = p == node;
  if (inside) CancelGtkEditing(t.View);
}

intptr_t ViewMethod(const Tree &t, const intptr_t *m, int *error) {
  switch ((uint32_t)m[0]) {
    case MID_TreeInsert: {
      bool ok;
      TreeNode *parent = ViewNode(t, m[3], &ok);
      if (!ok || (parent && !parent->IsContainer())) return 0;
      intptr_t position = m[4];
      // Position 0 is first and -1 last; otherwise the new node goes after the named or current
      // node within parent, and one not among parent's children falls back to last.
      int at;
      if (position == 0) at = 0;
      else if (position == -1) at = -1;
      else {
        TreeNode *after = position == ENTRY_CURRENT ? CurrentNode(t) : NodeOf(Entry(t, position));
        int i = after ? t.Model->IndexOfChildNode(parent, after) : -1;
        // After the child at index 2, at becomes 3.
        at = i < 0 ? -1 : i + 1;
      }
      bool node = (m[5] & INSERT_NODE_FLAG) != 0;
      // Images are cached before the node exists so that drawing finds them; a load failure ends
      // the insert with 0.
      if (LoadViewImages(t, (const TreeEntrySource *)m[2], node) != 0) return 0;
      TreeNode *n = t.Model->InsertNode(parent, at, (const char *)m[1], (const TreeEntrySource *)m[2],
                                        (m[5] & INSERT_NODE_FLAG) != 0);
      if (!n) return 0;
      RefreshWidths(t);
      return (intptr_t)&n->Entry;
    }
    case MID_TreeRemove: {
      // An m[1] of 0 clears the tree; Active fires once afterwards if there was a current node.
      if (m[1] == 0) {
        TreeNode *before = CurrentNode(t);
        {
          // The control's own selection events would report the change
          // again.
          MutedNotification quiet(t.Object, TAG_Treeview_Active);
          t.Model->ClearTree();
        }
        if (before) FireNotify(t.View, TAG_Treeview_Active, nullptr);
        return 0;
      }
      TreeNode *before = CurrentNode(t);
      bool ok;
      TreeNode *n = ViewNode(t, m[1], &ok);
      if (!n) return 0;
      // The entry's Object is read before RemoveNode, to be returned.
      intptr_t object = (intptr_t)n->Entry.Object;
      {
        MutedNotification quiet(t.Object, TAG_Treeview_Active);
        t.Model->RemoveNode(n);
      }
      // Active fires only when the removal changed the current node.
      if (before && CurrentNode(t) != before) FireNotify(t.View, TAG_Treeview_Active, nullptr);
      return object;
    }
    case MID_TreeOpen: {
      // The root opens every container in the tree. Any other entry has its ancestors opened so
      // that its row can be shown, opens itself if it is a container, and with m[2] opens its
      // whole subtree.
      if (m[1] == ENTRY_ROOT) {
        ExpandAll(t.View, t.Model->GetRoot());
        return 0;
      }
      bool ok;
      TreeNode *n = ViewNode(t, m[1], &ok);
      if (!n) return 0;
      wxDataViewItem item = MyTreeModel::ItemOf(n);
      t.View->ExpandAncestors(item);
      if (n->IsContainer()) t.View->Expand(item);
      t.View->EnsureVisible(item);
      if (m[2]) ExpandAll(t.View, n);
      return 0;
    }
    case MID_TreeClose: {
      if (m[1] == ENTRY_ROOT) {
        // Editing is cancelled before collapsing, so no editor is left over a hidden row.
        CancelEditInside(t, nullptr);
        CollapseAll(t.View, t.Model->GetRoot());
        return 0;
      }
      bool ok;
      TreeNode *n = ViewNode(t, m[1], &ok);
      if (!n || !n->IsContainer()) return 0;
      CancelEditInside(t, n);
      t.View->Collapse(MyTreeModel::ItemOf(n));
      return 0;
    }
    case MID_TreeGetEntry: {
      bool ok;
      TreeNode *ref = ViewNode(t, m[1], &ok);
      if (!ok) return 0;
      // The position is clamped into int range: below -5 becomes -6 and above 0x7fffffff becomes
      // that maximum, so a large intptr_t does not wrap when narrowed.
      TreeNode *n = t.Model->GetEntry(t.View, (int)(m[2] < -5 ? -6 : m[2] > 0x7fffffff ? 0x7fffffff : m[2]), ref);
      return n ? (intptr_t)&n->Entry : 0;
    }
    case MID_LeafSetState:
    case MID_LeafSetDisabled:
    case MID_LeafGetState:
    case MID_LeafGetDisabled: {
      // m[1] is the column, m[2] the new value and m[3] the leaf's record; the column must be a
      // check-box column.
      ListtreeEntry *e = LeafCell(t, m[1], m[3], true);
      if (!e) return 0;
      // bit is the column's bit in DisabledColumns, so column 3 gives 8. Columns from 32 up give
      // 0, which changes no mask and always reads as enabled.
      uintptr_t bit = m[1] < 32 ? (uintptr_t)1 << m[1] : 0;
      TreeNode *n = NodeOf(e);
      switch ((uint32_t)m[0]) {
        case MID_LeafSetState: {
          char *text = EntryText(e, (int)m[1]);
          if (!text) return 0;
          QuietValueChange quiet(t.Object);
          // The state lives in the cell's text as On or Off, and reading it back goes through
          // IsTrueString.
          strcpy(text, m[2] ? "On" : "Off");
          t.Model->ItemChanged(MyTreeModel::ItemOf(n));
          return 0;
        }
        case MID_LeafSetDisabled: {
          uintptr_t mask = (uintptr_t)e->DisabledColumns;
          e->DisabledColumns = (intptr_t)(m[2] ? (mask | bit) : (mask & ~bit));
          QuietValueChange quiet(t.Object);
          t.Model->ItemChanged(MyTreeModel::ItemOf(n));
          return 0;
        }
        case MID_LeafGetState:
          return IsTrueString(EntryText(e, (int)m[1])) ? 1 : 0;
        default:
          return bit && ((uintptr_t)e->DisabledColumns & bit) ? 1 : 0;
      }
    }
    case MID_LeafEdit:
    case MID_NodeEdit: {
      // m[1] is the column and m[2] the leaf's record. Editing starts only when both the leaf and
      // the view column exist, whatever the column's type.
      ListtreeEntry *e = LeafCell(t, m[1], m[2], false);
      wxDataViewColumn *column = m[1] >= 0 && m[1] < (intptr_t)t.View->GetColumnCount()
                                     ? t.View->GetColumn((unsigned)m[1])
                                     : nullptr;
      if (e && column) StartCellEditing(t.View, MyTreeModel::ItemOf(NodeOf(e)), column);
      return 0;
    }
    case MID_TreeUpdate: {
      // -2 resolves to the current node's entry; any other word must be a registered entry.
      ListtreeEntry *e = m[1] == ENTRY_CURRENT ? (CurrentNode(t) ? &CurrentNode(t)->Entry : nullptr)
                                               : Entry(t, m[1]);
      if (!e) return 0;
      TreeNode *n = NodeOf(e);
      if (!(m[3] & UPDATE_WITH_SOURCE)) {
        const char *name = (const char *)m[2];
        // A null or unchanged name does nothing.
        if (!name || (e->Name && strcmp(name, e->Name) == 0)) return 0;
        if (SetTreeEntryText(name, nullptr, e) != 0) {
          if (error) *error = HOSTERR_NOMEM;
          return 0;
        }
        QuietValueChange quiet(t.Object);
        t.Model->ItemChanged(MyTreeModel::ItemOf(n));
        return 0;
      }
      const TreeEntrySource *source = (const TreeEntrySource *)m[2];
      if (!source || (e->Flags & TREE_ENTRY_NODE)) return 0;
      int columns = t.Object ? CountColumns(t.Object) : 1;
      bool textsDiffer = false;
      // Any single column that differs replaces all texts and redraws the row.
      for (int k = 0; k < columns && source->LeafTexts && !textsDiffer; k++) {
        const char *a = nullptr;
        for (int i = 0; source->LeafTexts[i]; i++)
          if (i == k) a = source->LeafTexts[i];
        const char *b = EntryText(e, k);
        textsDiffer = strcmp(a ? a : "", b ? b : "") != 0;
      }
      if (textsDiffer) {
        if (SetTreeEntryText(nullptr, source, e) != 0) {
          if (error) *error = HOSTERR_NOMEM;
          return 0;
        }
        QuietValueChange quiet(t.Object);
        t.Model->ItemChanged(MyTreeModel::ItemOf(n));
      }
      // Changed icons are cached first, so a load failure leaves the entry's icons as they were.
      if (IconsDiffer(e, source, columns)) {
        if (int rc = LoadViewImages(t, source, false)) {
          if (error) *error = rc;
          return 0;
        }
        CopyIcons(e, source);
        QuietValueChange quiet(t.Object);
        t.Model->ItemChanged(MyTreeModel::ItemOf(n));
      }
      return 0;
    }
    case MID_TreeSetIcon: {
      ListtreeEntry *e = Entry(t, m[1]);
      if (!e) return 0;
      QuietValueChange quiet(t.Object);
      // Only the entry's row is redrawn here.
      t.Model->ItemChanged(MyTreeModel::ItemOf(NodeOf(e)));
      return 0;
    }
    default:
      return 0;
  }
}

// Filters messages before Resolve, so other method ids give 0 (not handled) without touching the
// control.
bool IsTreeMethod(uint32_t id) {
  switch (id) {
    case MID_TreeInsert: case MID_TreeRemove: case MID_TreeOpen: case MID_TreeClose:
    case MID_TreeGetEntry: case MID_LeafSetState: case MID_LeafSetDisabled: case MID_LeafGetState:
    case MID_LeafGetDisabled: case MID_LeafEdit: case MID_NodeEdit: case MID_TreeUpdate:
    case MID_TreeSetIcon:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Entry point by widget: finds the owning object and goes through TreeviewMethod.
int TreeMethod(void *control, intptr_t *message, intptr_t *result, int *error) {
  return TreeviewMethod(FindObjectByWidget(control), control, message, result, error);
}

// Returns 1 when the method was handled, with its value in *result; error is written only on
// failure and may be null.
int TreeviewMethod(ZoadObject *record, void *control, intptr_t *message, intptr_t *result,
                   int *error) {
  if (!control || !message || !IsTreeMethod((uint32_t)message[0])) return 0;
  Tree t;
  if (!Resolve(record, (wxObject *)control, t)) return 0;
  *result = t.Ctrl ? CtrlMethod(t, message, error) : ViewMethod(t, message, error);
  return 1;
}
