// Tree entries and the data-view tree model: filling and freeing the
// ListtreeEntry of a node or leaf, the TreeNode that holds an entry in a
// data view, and MyTreeModel, whose items are TreeNode addresses (the NULL
// item is the invisible root).
#include <stddef.h>
#include <string.h>

#include <unordered_map>

#include "../backend/wxbackend.h"
#include "imagelist.h"
#include "velkara/errors.h"
#include "velkara/imagecache.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"
#include "wxtrees.h"

// The entry's user part is read as a TreeEntrySource by the core.
static_assert(offsetof(ListtreeEntry, Id) - offsetof(ListtreeEntry, First) == offsetof(TreeEntrySource, Id),
              "user part layout");
// These asserts keep Id, Texts and LeafIcons at the same distances from First as Id, LeafTexts and
// LeafIcons have in TreeEntrySource, so that &e->First can be handed out as a TreeEntrySource
// pointer through User.
static_assert(offsetof(ListtreeEntry, Texts) - offsetof(ListtreeEntry, First) ==
                  offsetof(TreeEntrySource, LeafTexts),
              "user part layout");
static_assert(offsetof(ListtreeEntry, LeafIcons) - offsetof(ListtreeEntry, First) ==
                  offsetof(TreeEntrySource, LeafIcons),
              "user part layout");

namespace {

// entry -> the tree control or model that holds it. Never destroyed: trees
// still free their entries while the program ends, after static objects
// may have gone.
std::unordered_map<const ListtreeEntry *, const void *> &LiveEntries() {
  // A function-local static builds the map on first use, so it exists whatever order the static
  // initialisers run in.
  static auto *live = new std::unordered_map<const ListtreeEntry *, const void *>;
  return *live;
}

// A NULL list is packed as an empty list that holds only the terminating NULL, so a NULL result
// comes only from a failed PackStringArray, and both callers treat it as out of memory.
char **CopyTexts(char **texts) {
  static char *none[1] = {nullptr};
  return PackStringArray(texts ? texts : none);
}

}  // namespace

// ---------------------------------------------------------------- entries

void RegisterTreeEntry(const void *tree, const ListtreeEntry *entry) {
  // Registration is best effort: if the insert throws, the entry stays unknown, and IsTreeEntryOf
  // then rejects it, so Active cannot select it.
  try {
    LiveEntries()[entry] = tree;
  } catch (...) {
  }
}

// True only for an entry registered to this exact tree or model and not yet freed, because
// FreeListtreeEntry erases the entry from the map.
bool IsTreeEntryOf(const void *tree, const ListtreeEntry *entry) {
  if (!entry || !tree) return false;
  auto it = LiveEntries().find(entry);
  return it != LiveEntries().end() && it->second == tree;
}

// Id and Name first point at the entry's own Inline buffer. FreeListtreeEntry frees only pointers
// that differ from Inline, which is how it tells owned copies from that buffer. Returns 0 or
// HOSTERR_NOMEM, and after any failure past the id copy the entry is freed and zeroed.
int FillListtreeEntry(ListtreeEntry *e, const char *name, const TreeEntrySource *source, int node,
                      void *owner) {
  memset(e, 0, sizeof *e);
  e->Id = e->Inline;
  e->Name = e->Inline;
  // User points into the entry itself at First; the asserts above keep that region laid out like a
  // TreeEntrySource.
  e->User = (TreeEntrySource *)&e->First;
  e->Owner = owner;
  if (source) {
    e->First = source->First;
    e->Object = source->Object;
  }
  if (source && source->Id) {
    // The id is copied, so the caller's string need not outlive the entry.
    char *id = HostStrDup(source->Id, "lti_id");
    if (!id) return HOSTERR_NOMEM;
    e->Id = id;
  }
  // A node keeps only a name and a node icon. Its Texts and LeafIcons stay NULL, so EntryTextCount
  // gives 0 and EntryIcon gives -1 for it.
  if (node) {
    char *copy = HostStrDup(name ? name : "", "tnname");
    if (!copy) {
      FreeListtreeEntry(e);
      return HOSTERR_NOMEM;
    }
    e->Name = copy;
    // -1 means no icon; GetValue skips the image lookup for it.
    e->NodeIcon = source ? source->NodeIcon : -1;
    e->Flags = TREE_ENTRY_NODE;
    e->User = (TreeEntrySource *)&e->First;
    return 0;
  }
  e->Texts = CopyTexts(source ? source->LeafTexts : nullptr);
  if (!e->Texts) {
    FreeListtreeEntry(e);
    return HOSTERR_NOMEM;
  }
  int n = EntryTextCount(e);
  // One icon word per text, at least one block so that the entry always
  // owns its array; a source without icons gives -1 everywhere.
  e->LeafIcons = (int *)HostAlloc(sizeof(int) * (size_t)(n > 0 ? n : 1), "constructhook2");
  if (!e->LeafIcons) {
    FreeListtreeEntry(e);
    return HOSTERR_NOMEM;
  }
  // Example: two texts with source icons {5,7} give {5,7}, and an entry without texts gets a
  // single word set to -1.
  for (int i = 0; i < (n > 0 ? n : 1); i++)
    e->LeafIcons[i] = source && source->LeafIcons && i < n ? source->LeafIcons[i] : -1;
  e->User = (TreeEntrySource *)&e->First;
  return 0;
}

void FreeListtreeEntry(ListtreeEntry *e) {
  if (!e) return;
  // Erasing first makes IsTreeEntryOf reject the entry before its strings are released.
  LiveEntries().erase(e);
  HostFree(e->Texts);
  // Only a pointer that differs from Inline was allocated; the inline buffer belongs to the entry
  // itself.
  if (e->Id && e->Id != e->Inline) HostFree((void *)e->Id);
  HostFree(e->LeafIcons);
  if (e->Name && e->Name != e->Inline) HostFree(e->Name);
  // After zeroing, every pointer reads as NULL, including Id and Name, which no longer point at
  // Inline.
  memset(e, 0, sizeof *e);
}

// Counts texts up to the NULL terminator, and gives 0 for a node or for an entry without a text
// array.
int EntryTextCount(const ListtreeEntry *e) {
  int n = 0;
  if (e && e->Texts)
    while (e->Texts[n]) n++;
  return n;
}

// Walks the list instead of indexing it, so a k past the last text gives NULL rather than reading
// past the terminator.
char *EntryText(const ListtreeEntry *e, int k) {
  if (!e || !e->Texts || k < 0) return nullptr;
  for (int i = 0; e->Texts[i]; i++)
    if (i == k) return e->Texts[i];
  return nullptr;
}

int EntryIcon(const ListtreeEntry *e, int k) {
  // Bounded by the text count, because LeafIcons holds one word per text, or a single word when
  // there are none.
  if (!e || !e->LeafIcons || k < 0 || k >= EntryTextCount(e)) return -1;
  return e->LeafIcons[k];
}

// Without a holder it replaces the name, which is how nodes are renamed; with a holder it replaces
// all the leaf texts. New storage is allocated before old storage is freed, so on HOSTERR_NOMEM
// the entry is left as it was.
int SetTreeEntryText(const char *name, const TreeEntrySource *holder, ListtreeEntry *e) {
  if (!e) return 0;
  if (!holder) {
    char *copy = HostStrDup(name ? name : "", "newt");
    if (!copy) return HOSTERR_NOMEM;
    if (e->Name && e->Name != e->Inline) HostFree(e->Name);
    e->Name = copy;
    return 0;
  }
  char **packed = CopyTexts(holder->LeafTexts);
  if (!packed) return HOSTERR_NOMEM;
  // The icon array keeps one word per text: a longer text list gets a
  // larger array, the new words without an icon.
  int n = 0;
  while (packed[n]) n++;
  // The icon array only grows. A shorter list keeps the old array, and EntryIcon no longer reaches
  // its extra words. Example: texts 2 with icons {5,7}, given 3 texts, become {5,7,-1}.
  if (n > EntryTextCount(e)) {
    int *icons = (int *)HostAlloc(sizeof(int) * (size_t)n, "constructhook2");
    if (!icons) {
      HostFree(packed);
      return HOSTERR_NOMEM;
    }
    // EntryIcon still sees the old texts here, so it returns the old icon for an index below the
    // old count and -1 beyond it.
    for (int i = 0; i < n; i++) icons[i] = EntryIcon(e, i);
    HostFree(e->LeafIcons);
    e->LeafIcons = icons;
  }
  HostFree(e->Texts);
  e->Texts = packed;
  return 0;
}

// ---------------------------------------------------------------- nodes

TreeNode::TreeNode(TreeNode *parent)
    : Container(1), Parent(parent), Count(0), Capacity(0), Children(nullptr) {
  // Zeroing makes the entry's pointers read as NULL until FillListtreeEntry runs.
  memset(&Entry, 0, sizeof Entry);
}

// Only the child array is freed here. FreeSubtree releases the children and the entry, and callers
// run it before delete.
TreeNode::~TreeNode() { free(Children); }

int TreeNode::IndexOfChild(const TreeNode *child) const {
  for (int i = 0; i < Count; i++)
    if (Children[i] == child) return i;
  return -1;
}

// Makes room for one more child. It grows by 16 while Count is under 16 and by Count after that,
// so the capacity goes 16, 32, 64 and so on: Count 16 with Capacity 16 gives 32. If realloc fails,
// the old array and Capacity are kept.
bool TreeNode::Reserve() {
  if (Count < Capacity) return true;
  int grow = Count < 16 ? 16 : Count;
  int capacity = Capacity + grow;
  if (capacity < Count + 1) capacity = Count + 1;
  void *more = realloc(Children, sizeof(TreeNode *) * (size_t)capacity);
  if (!more) return false;
  Children = (TreeNode **)more;
  Capacity = capacity;
  return true;
}

// Any position out of range, including -1, appends. Example: with Count 3 and n 7, n becomes 3 and
// nothing moves.
bool TreeNode::InsertChild(TreeNode *child, int n) {
  if (!Reserve()) return false;
  if (n < 0 || n > Count) n = Count;
  memmove(Children + n + 1, Children + n, sizeof(TreeNode *) * (size_t)(Count - n));
  Children[n] = child;
  Count++;
  return true;
}

// Removes the pointer only; the child is neither freed nor given a new Parent.
bool TreeNode::TakeChild(TreeNode *child) {
  int i = IndexOfChild(child);
  if (i < 0) return false;
  memmove(Children + i, Children + i + 1, sizeof(TreeNode *) * (size_t)(Count - i - 1));
  Count--;
  return true;
}

// Deletes every descendant but not node itself, and leaves node with no children and a freed
// entry; callers delete node afterwards.
void FreeSubtree(TreeNode *node) {
  if (!node) return;
  for (int i = 0; i < node->Count; i++) {
    FreeSubtree(node->Children[i]);
    delete node->Children[i];
  }
  node->Count = 0;
  FreeListtreeEntry(&node->Entry);
  free(node->Children);
  node->Children = nullptr;
  node->Capacity = 0;
}

// ---------------------------------------------------------------- model

MyTreeModel::MyTreeModel(ZoadObject *tree) : Tree(tree), Root(new TreeNode(nullptr)) {}

MyTreeModel::~MyTreeModel() {
  FreeSubtree(Root);
  delete Root;
}

// Gives NULL once the control or its top-level window is being torn down, so model callbacks made
// during destruction do not reach the tree object.
ZoadObject *MyTreeModel::TreeObject() const {
  if (!Control || Control->IsBeingDeleted()) return nullptr;
  wxWindow *top = wxGetTopLevelParent(Control);
  if (top && wxTheApp && wxTheApp->IsScheduledForDestruction(top)) return nullptr;
  return Tree.Get();
}

unsigned int MyTreeModel::GetColumnCount() const {
  ZoadObject *tree = TreeObject();
  int n = tree ? CountColumns(tree) : 0;
  // A negative count is reported as 0 columns.
  return n > 0 ? (unsigned)n : 0u;
}

static bool ColumnFlag(ZoadObject *column, uint32_t tag) {
  return column && GetTagValue(tag, column->CreationTags, 0) != 0;
}

wxString MyTreeModel::GetColumnType(unsigned int column) const {
  ZoadObject *tree = TreeObject();
  ZoadObject *c = tree ? GetColumnChild(tree, (int)column) : nullptr;
  if (ColumnFlag(c, TAG_Checkbox)) return "bool";
  // Column 0 always uses the icon-and-text renderer, whatever its tags say.
  if (column == 0 || ColumnFlag(c, TAG_TreeColumn_Icon)) return "wxDataViewIconText";
  return "string";
}

// A node shows its name in every text column and false in a checkbox column.
void MyTreeModel::GetValue(wxVariant &variant, const wxDataViewItem &item, unsigned int column) const {
  TreeNode *node = (TreeNode *)item.GetID();
  if (!node) return;
  const ListtreeEntry *e = &node->Entry;
  bool isNode = (e->Flags & TREE_ENTRY_NODE) != 0;
  ZoadObject *tree = TreeObject();
  // A tree going away shows nothing: its columns are no longer known.
  if (!tree) return;
  ZoadObject *c = GetColumnChild(tree, (int)column);
  if (ColumnFlag(c, TAG_Checkbox)) {
    // A leaf's checkbox state is its cell text read by IsTrueString.
    variant = isNode ? false : IsTrueString(EntryText(e, (int)column)) != 0;
    return;
  }
  wxString text = HostStringToWx(isNode ? e->Name : EntryText(e, (int)column));
  if (column == 0 || ColumnFlag(c, TAG_TreeColumn_Icon)) {
    int number = isNode ? (int)e->NodeIcon : EntryIcon(e, (int)column);
    wxIcon *icon = nullptr;
    // The images were loaded when the entry was made; a tree going away
    // loads none.
    if (number != -1 && tree) {
      TagPair *ct = c ? c->CreationTags : nullptr;
      // type is 1 only when the tag value is exactly 1, and 0 for any other value.
      int type = GetTagValue(TAG_TreeColumn_IconType, ct, UseIconsDefault) == 1;
      int scale = (int)GetTagValue(TAG_TreeColumn_IconScale, ct, ScaleGui);
      ImageCacheEntry *image = nullptr;
      // An image is used only when ObtainImage returns 0 and gives an entry; otherwise the cell
      // shows its text with an empty bitmap.
      if (ObtainImage(number, type, scale, 0, &image) == 0 && image)
        GetImageIndex(nullptr, nullptr, nullptr, (wxBitmap *)image->Bitmap, nullptr, &icon, number);
    }
    wxDataViewIconText value(text, icon ? wxBitmapBundle(*icon) : wxBitmapBundle());
    variant << value;
    return;
  }
  variant = text;
}

// Returns true only when the new text was stored, except for checkbox columns, which always report
// true.
bool MyTreeModel::SetValue(const wxVariant &variant, const wxDataViewItem &item, unsigned int column) {
  TreeNode *node = (TreeNode *)item.GetID();
  if (!node) return false;
  ListtreeEntry *e = &node->Entry;
  bool isNode = (e->Flags & TREE_ENTRY_NODE) != 0;
  ZoadObject *tree = TreeObject();
  ZoadObject *c = tree ? GetColumnChild(tree, (int)column) : nullptr;
  if (ColumnFlag(c, TAG_Checkbox)) {
    // Every packed text has room for three more bytes than it holds, so
    // "On" and "Off" always fit in place.
    if (!isNode)
      if (char *text = EntryText(e, (int)column)) strcpy(text, variant.GetBool() ? "On" : "Off");
    return true;
  }
  wxString value;
  if (variant.GetType() == "wxDataViewIconText") {
    wxDataViewIconText it;
    it << variant;
    value = it.GetText();
  } else {
    value = variant.GetString();
  }
  // The text is converted to host bytes and duplicated. SetTreeEntryText packs copies of its
  // input, so copy is freed at the end on every path.
  wxCharBuffer host = WxStringToHost(value);
  const char *bytes = host.data() ? host.data() : "";
  char *copy = HostStrDup(bytes, "newvalue");
  if (!copy) return false;
  bool done = false;
  if (isNode) {
    if (SetTreeEntryText(copy, nullptr, e) == 0) {
      // Name2 is kept equal to Name after a rename.
      e->Name2 = e->Name;
      done = true;
    }
  } else {
    int n = (int)GetColumnCount();
    int have = EntryTextCount(e);
    // One slot per column (a leaf may hold fewer texts than the tree has
    // columns: the missing ones become empty), and the NULL end.
    int slots = (n > have ? n : have) + 1;
    char **entries = (char **)HostAllocClear(sizeof(char *) * (size_t)slots, "entries");
    if (entries) {
      // entries only borrows the current texts and the "" literals. SetTreeEntryText packs copies
      // of them before it frees the old Texts, so only the pointer array is freed here.
      for (int i = 0; i < slots - 1; i++) entries[i] = i < have ? e->Texts[i] : (char *)"";
      // A column past both counts changes no text, but the texts are still repacked.
      if ((int)column < slots - 1) entries[column] = copy;
      TreeEntrySource holder;
      memset(&holder, 0, sizeof holder);
      holder.LeafTexts = entries;
      done = SetTreeEntryText(nullptr, &holder, e) == 0;
      HostFree(entries);
    }
  }
  HostFree(copy);
  return done;
}

bool MyTreeModel::IsEnabled(const wxDataViewItem &item, unsigned int column) const {
  TreeNode *node = (TreeNode *)item.GetID();
  // DisabledColumns can disable only columns 0 to 31, one bit each; any higher column is always
  // enabled.
  if (!node || column >= 32) return true;
  return !((uintptr_t)node->Entry.DisabledColumns & ((uintptr_t)1 << column));
}

wxDataViewItem MyTreeModel::GetParent(const wxDataViewItem &item) const {
  TreeNode *node = (TreeNode *)item.GetID();
  // Root's children report the invalid item as their parent, because the view sees the root as
  // that invisible item.
  if (!node || !node->Parent || node->Parent == Root) return wxDataViewItem();
  return wxDataViewItem(node->Parent);
}

bool MyTreeModel::IsContainer(const wxDataViewItem &item) const {
  TreeNode *node = (TreeNode *)item.GetID();
  // The invalid item stands for the root, which is always a container.
  return !node || node->IsContainer();
}

unsigned int MyTreeModel::GetChildren(const wxDataViewItem &item, wxDataViewItemArray &children) const {
  // An invalid item means Root.
  TreeNode *node = item.IsOk() ? (TreeNode *)item.GetID() : Root;
  for (int i = 0; i < node->Count; i++) children.Add(wxDataViewItem(node->Children[i]));
  return (unsigned)node->Count;
}

// A position of 0 or more picks that child of reference, or of Root when reference is NULL.
// Negative positions pick relatives: -1 the last child, -2 the single selected item of control, -3
// the next sibling, -4 the previous sibling, -5 the parent (NULL for Root's children). Any other
// value, or a target that does not exist, gives NULL.
TreeNode *MyTreeModel::GetEntry(wxDataViewCtrl *control, int position, TreeNode *reference) const {
  TreeNode *r = reference ? reference : Root;
  if (position >= 0) return r->IsContainer() && r->Count > position ? r->Children[position] : nullptr;
  switch (position) {
    case -1:
      return r->IsContainer() && r->Count > 0 ? r->Children[r->Count - 1] : nullptr;
    case -2: {
      if (!control) return nullptr;
      wxDataViewItemArray selected;
      // No selection, or more than one selected item, gives NULL.
      if (control->GetSelections(selected) != 1) return nullptr;
      return (TreeNode *)selected[0].GetID();
    }
    case -3: {
      TreeNode *p = r->Parent;
      int i = p ? p->IndexOfChild(r) : -1;
      return i >= 0 && i + 1 < p->Count ? p->Children[i + 1] : nullptr;
    }
    case -4: {
      TreeNode *p = r->Parent;
      int i = p ? p->IndexOfChild(r) : -1;
      return i > 0 ? p->Children[i - 1] : nullptr;
    }
    case -5:
      return r->Parent && r->Parent != Root ? r->Parent : nullptr;
    default:
      return nullptr;
  }
}

// Returns the new node, or NULL; on failure nothing was inserted and the views are not told.
TreeNode *MyTreeModel::InsertNode(TreeNode *parent, int position, const char *name,
                                  const TreeEntrySource *source, int node) {
  TreeNode *p = parent ? parent : Root;
  TreeNode *n = new TreeNode(p);
  n->Container = node ? 1 : 0;
  // The entry's Owner is its TreeNode, which SetActive uses to get from an entry to its node.
  if (FillListtreeEntry(&n->Entry, name, source, node, n) != 0 || !p->InsertChild(n, position)) {
    FreeListtreeEntry(&n->Entry);
    delete n;
    return nullptr;
  }
  // Registered with the model as holder, which is what IsTreeEntryOf(model, e) checks.
  RegisterTreeEntry(this, &n->Entry);
  // The views are told only after the child is in place, so GetChildren already lists it when they
  // ask.
  ItemAdded(ParentItemOf(p), ItemOf(n));
  return n;
}

void MyTreeModel::RemoveNode(TreeNode *node) {
  if (!node || node == Root || !node->Parent) return;
  TreeNode *parent = node->Parent;
  // Nothing happens when node is not among its parent's children.
  if (!parent->TakeChild(node)) return;
  // The views forget the item while its memory is still there.
  ItemDeleted(ParentItemOf(parent), ItemOf(node));
  ForgetShown(node);
  FreeSubtree(node);
  delete node;
}

void MyTreeModel::ClearTree() {
  int count = Root->Count;
  // Always takes child 0 and checks Count again, so the loop ends even if the list changes while
  // items are deleted.
  for (int i = 0; i < count && Root->Count > 0; i++) {
    TreeNode *first = Root->Children[0];
    Root->TakeChild(first);
    ItemDeleted(wxDataViewItem(), ItemOf(first));
    ForgetShown(first);
    FreeSubtree(first);
    delete first;
  }
}

int MyTreeModel::IndexOfChildNode(TreeNode *parent, TreeNode *child) const {
  return (parent ? parent : Root)->IndexOfChild(child);
}

MyTreeModel *TreeModelOf(wxObject *control) {
  // wx's own class test: no type names compared, and asked on every Get and
  // Set of any widget.
  wxDataViewCtrl *dv = wxDynamicCast(control, wxDataViewCtrl);
  // wxDataViewListCtrl derives from wxDataViewCtrl, so it has to be excluded by name; the
  // dynamic_cast then rejects any model that is not a MyTreeModel.
  if (!dv || wxDynamicCast(control, wxDataViewListCtrl)) return nullptr;
  return dynamic_cast<MyTreeModel *>(dv->GetModel());
}
