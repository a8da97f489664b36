// Realisation of object trees: windows, containers and widgets are created
// depth first through the widget factory, with the creation lists completed
// by what only the core knows (children, list formats and rows, tool bar
// records, status bar fields, radio runs of menu items), the references
// between objects resolved and the recorded notifications installed.
#include "velkara/realise.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "velkara/backend.h"
#include "velkara/classes.h"
#include "velkara/errors.h"
#include "velkara/holds.h"
#include "velkara/imagecache.h"
#include "velkara/methods.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/services.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

namespace {

// Tags and values used only here.
enum : uintptr_t {
  TagColumnsMarker = 0x80421a5f,  // group column bookkeeping the factory must not see
  // Passed unchanged as the fifth and sixth words of every MID_Notify and MID_ToolNotify message
  // that SendNotifyMethod builds.
  NotifyWord5 = 2,
  NotifyWord6 = 0x804276ef,
};
// ListInsertBottom is the position word of MID_ListInsert. TreeNextSibling is the second argument
// of MID_TreeGetEntry when the walk steps from an entry to its next sibling. TreeInsertTail and
// TreeNodeFlag are the position and flag words of MID_TreeInsert.
enum { ListInsertBottom = -3, TreeNextSibling = -3, TreeInsertTail = -1, TreeNodeFlag = 2 };
// Values of both TAG_Menuitem_Type and TAG_ToolbarButton_Type; any other value is a plain item or
// button.
enum { MenuTypeToggle = 1, MenuTypeRadio = 2 };
// Frame used for a Listview, Treeview or Textview whose creation tags carry no TAG_Frame.
enum { DefaultListFrame = 6 };

// Title given to a Pageview page that has no TAG_Group_Title.
const char *const DefaultPageTitle = "Tab";

// Column loops stop at the first child that fails this test, so only the columns that lead the
// child list count as columns.
bool IsColumn(const ZoadObject *o) {
  return o->ClassIndex == ClassTreeColumn || o->ClassIndex == ClassListviewColumn;
}

bool IsPlainGroup(int cls) {
  return cls == ClassVGroup || cls == ClassHGroup || cls == ClassColgroup ||
         cls == ClassVirtgroup;
}

bool IsSplitter(int cls) { return cls == ClassVSplitter || cls == ClassHSplitter; }

// Returns def when the tag is absent from the object's creation tags, so a stored 0 and a missing
// pair read alike only when def is 0.
intptr_t TagData(const ZoadObject *o, uintptr_t tag, intptr_t def) {
  return GetTagValue(tag, o->CreationTags, def);
}

// Reading FactoryError also clears it, so a code left by this creation cannot be reported again
// for a later one. A NULL name is reported as an empty string.
int ErrorCreating(const char *name) {
  // The factory may know better why it gave up (no memory, a group it could
  // not lay out); otherwise the object's element is named.
  int code = FactoryError;
  FactoryError = 0;
  if (code) return code;
  return FailWithString(MSG_ErrorCreatingObject, name ? name : "");
}

// An index outside the class table yields "" instead of reading past the table; ClassNameOf
// follows the same rule.
const char *ElementName(const ZoadObject *o) {
  return o->ClassIndex >= 0 && o->ClassIndex < CLASS_COUNT ? ClassTable[o->ClassIndex].ElementName
                                                           : "";
}

const char *ClassNameOf(const ZoadObject *o) {
  return o->ClassIndex >= 0 && o->ClassIndex < CLASS_COUNT ? ClassTable[o->ClassIndex].ClassName
                                                           : "";
}

// The object's pair of tag; appended with data when missing (NULL when out
// of memory).
TagPair *NeedTag(ZoadObject *o, uintptr_t tag, intptr_t data) {
  // An existing pair keeps its old data, so callers that need a given value assign Data
  // afterwards. Adding a pair may move the list, which leaves earlier pointers into it stale.
  return FindOrAddObjectTag(tag, o, data);
}

// Turns a reserved pair into a pair of another tag, keeping its data; when
// the reserved pair is missing, a pair {tag, data} is added instead. 0 or 1000.
int RenameReserved(ZoadObject *o, uintptr_t reserved, uintptr_t tag, intptr_t data, bool setData) {
  if (TagPair *p = FindTag(reserved, o->CreationTags)) {
    p->Tag = tag;
    if (setData) p->Data = data;
    return 0;
  }
  // The fallback stores data even when setData is false. A missing TAG_WeightReserved therefore
  // still yields a TAG_Weight of 100, while a present one keeps its own weight under the new tag.
  TagPair *p = NeedTag(o, tag, data);
  if (!p) return HOSTERR_NOMEM;
  p->Data = data;
  return 0;
}

// Depth-first search of id among the descendants of an object.
ZoadObject *SearchDescendants(ZoadObject *obj, const char *id) {
  // Ids compare without regard to case. A child is tested before its own subtree, so the first
  // match in document order wins.
  for (ZoadObject *c = obj->FirstChild; c; c = c->Next) {
    if (c->Id && HostStrCaseCmp(c->Id, id) == 0) return c;
    // Only children that CanHaveChildren accepts are searched into; children of other objects are
    // not part of the tree walk.
    if (c->FirstChild && CanHaveChildren(c->FirstChild, c->ClassIndex))
      if (ZoadObject *hit = SearchDescendants(c, id)) return hit;
  }
  return NULL;
}

// After a container failed, the children it had realised are sizers that
// belong to nothing, each owning the sizers of its own subtree. Only those
// top sizers may be deleted when the records go: the sizers inside them are
// deleted with them, so their records forget them here.
void ForgetOwnedSizers(ZoadObject *obj) {
  // The walk recurses through every level, clearing the widget of each plain group without an
  // InnerSizer that has a backend object.
  for (ZoadObject *c = obj->FirstChild; c; c = c->Next) {
    // Clearing the widget means the record no longer names a sizer that its top ancestor already
    // deletes.
    if (IsPlainGroup(c->ClassIndex) && !c->InnerSizer && c->BackendObject) SetObjectWidget(c, NULL);
    if (c->FirstChild && CanHaveChildren(c->FirstChild, c->ClassIndex)) ForgetOwnedSizers(c);
  }
}

// Each direct child that has a backend object and children keeps its own widget, because it is the
// top sizer that gets deleted; only the levels beneath it are forgotten.
void ForgetChildrenOfFailedContainer(ZoadObject *container) {
  for (ZoadObject *c = container->FirstChild; c; c = c->Next)
    if (c->BackendObject && c->FirstChild && CanHaveChildren(c->FirstChild, c->ClassIndex))
      ForgetOwnedSizers(c);
}

// ---------------------------------------------------------------- menus

// Radio runs of menu items: P and the radio items right after it exclude
// each other by their positions among the container's children.
int MarkRadioRun(ZoadObject *p, int position) {
  if (p->RadioScratch) return 0;  // a later member of a run already marked
  // A non-radio item loses any exclude pair, renamed to TAG_IGNORE, so no stale mask from an
  // earlier realisation reaches the factory.
  if (TagData(p, TAG_Menuitem_Type, 0) != MenuTypeRadio) {
    if (TagPair *ex = FindTag(TAG_MenuitemExclude, p->CreationTags)) ex->Tag = TAG_IGNORE;
    return 0;
  }
  // First pass: the mask of the whole run. For a run at positions 2, 3 and 4, all holds
  // PositionBit(2), PositionBit(3) and PositionBit(4), and the item at 3 later gets all without
  // PositionBit(3).
  uint32_t all = 0;
  bool anySelected = false;
  int pos = position;
  // The run ends at the first sibling that is not a plain radio Menuitem: another class, a type
  // other than radio, or an item with children or a submenu.
  for (ZoadObject *m = p; m; m = m->Next, pos++) {
    if (m->ClassIndex != ClassMenuitem || m->FirstChild || m->HasSubmenu ||
        TagData(m, TAG_Menuitem_Type, 0) != MenuTypeRadio)
      break;
    all |= PositionBit(pos);
    if (TagData(m, TAG_Menuitem_Selected, 0)) anySelected = true;
  }
  pos = position;
  // Second pass: each member gets the mask of the others, so selecting one deselects the rest.
  for (ZoadObject *m = p; m; m = m->Next, pos++) {
    if (m->ClassIndex != ClassMenuitem || m->FirstChild || m->HasSubmenu ||
        TagData(m, TAG_Menuitem_Type, 0) != MenuTypeRadio)
      break;
    TagPair *ex = NeedTag(m, TAG_MenuitemExclude, 0);
    if (!ex) return HOSTERR_NOMEM;
    ex->Data = (intptr_t)(all & ~PositionBit(pos));
    // Marked as done: a run of one, or of positions past 31, has a mask of
    // 0 and must still not be taken for the start of a run of its own.
    m->RadioScratch = 1;
  }
  // When no member is selected, the first member of the run becomes selected, through its reserved
  // pair if it has one and a new pair with data 1 otherwise.
  if (!anySelected) return RenameReserved(p, TAG_SelectedReserved, TAG_Menuitem_Selected, 1, true);
  return 0;
}

// 1 when the menu is a menu of its own among the detached objects; a menu
// inside a menu bar or used as a submenu is not.
bool IsFreeStandingMenu(const ZoadObject *menu) {
  // Linear scan of the detached list, comparing by pointer.
  for (DetachedNode *n = DetachedList; n; n = n->Next)
    if (n->Object == menu) return true;
  return false;
}

}  // namespace

// The pair's data starts as an id string and ends as the menu's backend object. A missing pair, or
// one with zero data, is no error: the result is 0 and *pairOut stays NULL.
int ResolveMenuReference(uintptr_t tag, TagPair *list, TagPair **pairOut) {
  TagPair *pair = FindTag(tag, list);
  if (pairOut) *pairOut = NULL;
  if (!pair || !pair->Data) return 0;
  const char *id = (const char *)pair->Data;
  ZoadObject *menu = FindObjectById(id);
  if (!menu) return FailWithString(MSG_ObjectNotFound, id);
  // AttachState 1 is set by AttachByReference for a window's menu bar, so such an object is
  // reported as already used.
  if (menu->AttachState == 1) return FailWithString(MSG_MenubarUsed, id);
  if (menu->ClassIndex != ClassMenu) return FailWithString(MSG_NotAMenu, id);
  // A wx menu can be in one place only: one inside a menu bar or serving as
  // a submenu cannot also pop up as a context menu.
  if (menu->Parent || !IsFreeStandingMenu(menu) || !menu->BackendObject)
    return ErrorCode(MSG_ContextMenu);
  // The id string is freed before the pointer is overwritten. From here on the pair holds a
  // widget, which DropContextMenu must clear after a failure instead of freeing.
  HostFree((void *)pair->Data);
  pair->Data = (intptr_t)menu->BackendObject;
  // State 2 marks the menu as a context menu. AttachByReference accepts only state 0, and
  // InstallDetachedNotifications installs the notifications of any non-zero state.
  menu->UseCount++;
  menu->AttachState = 2;
  if (pairOut) *pairOut = pair;
  return 0;
}

// ---------------------------------------------------------------- list formats

int AppendFormatKeyword(char *format, const char *keyword) {
  // A space separates the new keyword unless the format is empty or ends in a comma or a space.
  size_t len = strlen(format), add = strlen(keyword);
  bool blank = len > 0 && format[len - 1] != ',' && format[len - 1] != ' ';
  // The check counts the terminator. With format "BAR" and keyword "X", 3 + 1 + 1 must stay below
  // LIST_FORMAT_SIZE, and a keyword that does not fit leaves the format untouched.
  if (len + (blank ? 1 : 0) + add >= LIST_FORMAT_SIZE) return -1;
  if (blank) format[len++] = ' ';
  memcpy(format + len, keyword, add + 1);
  return 0;
}

int AppendColumnFormat(ZoadObject *column, char *format, int bar) {
  // All or nothing: a column whose keywords do not all fit leaves the
  // format as it was.
  char work[LIST_FORMAT_SIZE];
  memcpy(work, format, LIST_FORMAT_SIZE);
  intptr_t align = TagData(column, TAG_ListviewColumn_Align, 0);
  if (align == 1 && AppendFormatKeyword(work, "PREPARSE=\033c")) return -1;
  if (align == 2 && AppendFormatKeyword(work, "PREPARSE=\033r")) return -1;
  if (bar && AppendFormatKeyword(work, "BAR")) return -1;
  // A comma follows only when the next sibling is also a column, so the last column's keywords end
  // the format.
  if (column->Next && IsColumn(column->Next)) {
    size_t len = strlen(work);
    if (len + 1 >= LIST_FORMAT_SIZE) return -1;
    work[len] = ',';
    work[len + 1] = 0;
  }
  memcpy(format, work, LIST_FORMAT_SIZE);
  return 0;
}

// Only the leading columns are checked, and one titled column is enough.
int HasColumnTitles(ZoadObject *object) {
  if (!object) return 0;
  for (ZoadObject *c = object->FirstChild; c && IsColumn(c); c = c->Next)
    if (FindTag(TAG_ListviewColumn_Title, c->CreationTags)) return 1;
  return 0;
}

// Unlike HasColumnTitles, every child is checked, not only the leading columns.
int HasSortableColumn(ZoadObject *object) {
  if (!object) return 0;
  for (ZoadObject *c = object->FirstChild; c; c = c->Next)
    if (TagData(c, TAG_Sortable, 0)) return 1;
  return 0;
}

// ---------------------------------------------------------------- methods

intptr_t DoMethodWords(ZoadObject *record, int n, ...) {
  // Asking for more than METHOD_WORDS_MAX words calls nothing and returns 0, which callers cannot
  // tell apart from a method that answered 0.
  if (n > METHOD_WORDS_MAX) {
    printf("**** DO METHOD BUFFER OVERRUN!\n");
    fflush(stdout);
    return 0;
  }
  // The unused words, including the extra one past the last, stay 0.
  intptr_t words[METHOD_WORDS_MAX + 1] = {0};
  va_list ap;
  va_start(ap, n);
  // Every variadic argument must be passed as intptr_t, which is why callers cast each word,
  // including literal zeros.
  for (int i = 0; i < n; i++) words[i] = va_arg(ap, intptr_t);
  va_end(ap);
  int error = 0;
  // The error that DoWidgetMethod reports is discarded, and a NULL record gives 0.
  return record ? DoWidgetMethod(record, record->BackendObject, words, &error) : 0;
}

// Returns NULL when the tree has no backend object or id is NULL. With flat set, only the entries
// directly under start are searched; otherwise the search goes depth first into every node.
ListtreeEntry *FindTreeEntryById(ZoadObject *tree, ListtreeEntry *start, const char *id, int flat) {
  if (!tree || !tree->BackendObject || !id) return NULL;
  // Asks for the first entry under start; a NULL start asks for the tree's top level.
  ListtreeEntry *e = (ListtreeEntry *)DoMethodWords(tree, 4, (intptr_t)MID_TreeGetEntry,
                                                    (intptr_t)start, (intptr_t)0, (intptr_t)0);
  while (e) {
    const TreeEntrySource *user = e->User;
    if (user && user->Id && HostStrCaseCmp(user->Id, id) == 0) return e;
    // The recursion goes into a node before moving to that node's next sibling, so the first match
    // in tree order wins.
    if (!flat && (e->Flags & TREE_ENTRY_NODE))
      if (ListtreeEntry *hit = FindTreeEntryById(tree, e, id, 0)) return hit;
    // TreeNextSibling steps from e to the entry after it at the same level; NULL ends the level.
    e = (ListtreeEntry *)DoMethodWords(tree, 4, (intptr_t)MID_TreeGetEntry, (intptr_t)e,
                                       (intptr_t)TreeNextSibling, (intptr_t)0);
  }
  return NULL;
}

namespace {

// Entries are compared by pointer, and every node is searched into.
int HoldsEntryUnder(ZoadObject *tree, ListtreeEntry *start, const ListtreeEntry *entry) {
  ListtreeEntry *e = (ListtreeEntry *)DoMethodWords(tree, 4, (intptr_t)MID_TreeGetEntry,
                                                    (intptr_t)start, (intptr_t)0, (intptr_t)0);
  while (e) {
    if (e == entry) return 1;
    if ((e->Flags & TREE_ENTRY_NODE) && HoldsEntryUnder(tree, e, entry)) return 1;
    e = (ListtreeEntry *)DoMethodWords(tree, 4, (intptr_t)MID_TreeGetEntry, (intptr_t)e,
                                       (intptr_t)TreeNextSibling, (intptr_t)0);
  }
  return 0;
}

}  // namespace

// Searches the whole tree from its top level. A NULL tree or entry, or a tree without a backend
// object, gives 0.
int TreeHoldsEntry(ZoadObject *tree, const ListtreeEntry *entry) {
  return tree && tree->BackendObject && entry ? HoldsEntryUnder(tree, NULL, entry) : 0;
}

// ---------------------------------------------------------------- trees

int MakeTreeEntrySource(ZoadObject *entry, TreeEntrySource *source, const char **name) {
  // The tree is read through entry->Parent, which InsertTreeEntries sets before calling here.
  ZoadObject *tree = entry->Parent;
  source->First = 0;
  source->Id = entry->Id;
  source->Object = entry;
  source->NodeIcon = -1;
  // A node stores its icon, checks that image against the first column's icon type when the icon
  // is not -1, and is named by TAG_Name, or "" when it has none.
  if (entry->ClassIndex == ClassNode) {
    intptr_t icon = TagData(entry, TAG_Node_Icon, -1);
    source->NodeIcon = icon;
    if (icon != -1) {
      ZoadObject *first = GetColumnChild(tree, 0);
      int type = first ? (int)TagData(first, TAG_TreeColumn_IconType, UseIconsDefault)
                       : UseIconsDefault;
      // A missing image fails the entry before anything is inserted into the tree.
      if (int rc = CheckImageExists((int)icon, type)) return rc;
    }
    *name = (const char *)TagData(entry, TAG_Name, 0);
    if (!*name) *name = "";
    return 0;
  }
  // A leaf has no node icon. Its per-column texts and icons are handed over instead, and the fixed
  // name below stands for it.
  source->NodeIcon = 0;
  source->LeafIcons = entry->ItemIcons;
  source->LeafTexts = (char **)TagData(entry, TAG_LeafTexts, 0);
  if (entry->ItemIcons && source->LeafTexts) {
    int i = 0;
    // Column i is checked only while LeafTexts has a string at index i, so the texts array ends at
    // its first NULL. Columns without TAG_TreeColumn_Icon, and icons of -1, are skipped.
    for (ZoadObject *col = tree ? tree->FirstChild : NULL; col && IsColumn(col) && source->LeafTexts[i];
         col = col->Next, i++) {
      if (!TagData(col, TAG_TreeColumn_Icon, 0) || entry->ItemIcons[i] == -1) continue;
      int type = (int)TagData(col, TAG_TreeColumn_IconType, UseIconsDefault);
      if (int rc = CheckImageExists(entry->ItemIcons[i], type)) return rc;
    }
  }
  *name = "x";
  return 0;
}

int InsertTreeEntries(ZoadObject *tree, TreeEntrySource *source, ZoadObject *first,
                      void *parentEntry) {
  // Children that are neither Node nor Leaf are skipped without error.
  for (ZoadObject *e = first; e; e = e->Next) {
    if (e->ClassIndex != ClassNode && e->ClassIndex != ClassLeaf) continue;
    // Every entry, however deep, gets the tree as its Parent, because MakeTreeEntrySource finds
    // the columns through it.
    e->Parent = tree;
    // One source supplied by the caller is cleared and refilled for each entry in turn.
    memset(source, 0, sizeof(*source));
    const char *name = NULL;
    if (int rc = MakeTreeEntrySource(e, source, &name)) return rc;
    bool node = e->ClassIndex == ClassNode;
    // The words are the name, the source, the parent entry (NULL for the top level),
    // TreeInsertTail and, for a node, TreeNodeFlag.
    void *entry = (void *)DoMethodWords(tree, 6, (intptr_t)MID_TreeInsert, (intptr_t)name,
                                        (intptr_t)source, (intptr_t)parentEntry,
                                        (intptr_t)TreeInsertTail, (intptr_t)(node ? TreeNodeFlag : 0));
    // The images were checked above: an entry the tree could not make ran
    // out of memory.
    if (!entry) return HOSTERR_NOMEM;
    // A node's children go in under the entry just made, depth first.
    if (node && e->FirstChild)
      if (int rc = InsertTreeEntries(tree, source, e->FirstChild, entry)) return rc;
  }
  return 0;
}

namespace {

// ---------------------------------------------------------------- lists

// Rows of a Listview: row r takes the r-th item of every leading column,
// while every column has one.
int InsertListRows(ZoadObject *list) {
  // The columns know their list before the first row goes in: a sorted
  // insert asks the script, and while it answers the columns are held
  // with their list.
  for (ZoadObject *col = list->FirstChild; col && IsColumn(col); col = col->Next) col->Parent = list;
  // With no columns no row is inserted, and the result is 0.
  int columns = CountColumns(list);
  if (columns <= 0) return 0;
  // Up to 64 columns keep their cursors on the stack; wider lists get a heap array, which is freed
  // on the way out.
  ZoadObject *cursor[64];
  ZoadObject **items = cursor;
  if (columns > (int)(sizeof(cursor) / sizeof(cursor[0]))) {
    items = (ZoadObject **)HostAllocClear(columns * sizeof(ZoadObject *), "lvcursor");
    if (!items) return HOSTERR_NOMEM;
  }
  int c = 0;
  // Each cursor starts at the column's first ListviewItem child; other children are passed over.
  for (ZoadObject *col = list->FirstChild; c < columns; col = col->Next, c++) {
    ZoadObject *it = col->FirstChild;
    while (it && it->ClassIndex != ClassListviewItem) it = it->Next;
    items[c] = it;
  }
  int rc = 0;
  // Rows go in while every column still has an item. Columns holding 3, 2 and 4 items give 2 rows,
  // and the items past the shortest column are ignored.
  while (!rc) {
    bool complete = true;
    for (c = 0; c < columns; c++)
      if (!items[c]) complete = false;
    if (!complete) break;
    // The row has one slot more than there are columns; the cleared allocation leaves that last
    // slot NULL.
    char **row = (char **)HostAllocClear((columns + 1) * sizeof(char *), "newentry");
    if (!row) {
      rc = HOSTERR_NOMEM;
      break;
    }
    c = 0;
    for (ZoadObject *col = list->FirstChild; c < columns && !rc; col = col->Next, c++) {
      ZoadObject *item = items[c];
      TagPair *text = FindTag(TAG_ListviewItemText, item->CreationTags);
      TagPair *icon = FindTag(TAG_ListviewItem_Icon, item->CreationTags);
      if (text && icon && TagData(col, TAG_ListviewColumn_Icon, 0)) {
        // The icon goes in front of the text as an inline image code, which
        // the escape parser turns into a reference to the cached image.
        const char *old = text->Data ? (const char *)text->Data : "";
        char prefix[32];
        // The prefix carries the icon number in decimal, and the item's old text follows it
        // unchanged.
        int plen = snprintf(prefix, sizeof(prefix), "\033A[%d] ", (int)icon->Data);
        size_t tlen = strlen(old);
        char *s = (char *)HostAlloc((size_t)plen + tlen + 1, "lvotext");
        if (!s) {
          rc = HOSTERR_NOMEM;
          break;
        }
        memcpy(s, prefix, (size_t)plen);
        memcpy(s + plen, old, tlen + 1);
        HostFree((void *)text->Data);
        text->Data = (intptr_t)s;
        // type is 1 only when the column's icon type is 1; any other value gives 0.
        int type = (int)TagData(col, TAG_ListviewColumn_IconType, UseIconsDefault) == 1;
        int scale = (int)TagData(col, TAG_ListviewColumn_IconScale, ScaleGui);
        char *parsed = s;
        // The code keeps the image number, which GetEntry answers.
        rc = ParseEscapeCodes(&parsed, 1, type, scale, 1);
        // ParseEscapeCodes may replace the string, so the pair takes whatever pointer it leaves,
        // even when it fails.
        text->Data = (intptr_t)parsed;
        if (rc) break;
      }
      // An item without text fills its cell with an empty string.
      row[c] = text ? (char *)text->Data : NULL;
      if (!row[c]) row[c] = (char *)"";
    }
    if (!rc) {
      // What MID_ListInsert answers is not checked.
      DoMethodWords(list, 3, (intptr_t)MID_ListInsert, (intptr_t)row,
                    (intptr_t)ListInsertBottom);
      for (c = 0; c < columns; c++) {
        ZoadObject *it = items[c]->Next;
        while (it && it->ClassIndex != ClassListviewItem) it = it->Next;
        items[c] = it;
      }
    }
    // Only the row array is freed; the strings in it stay owned by the items' pairs. After a
    // failure the row is freed too, and the loop ends with rc set.
    HostFree(row);
  }
  if (items != cursor) HostFree(items);
  return rc;
}

// The format and title pairs of a Listview or Treeview.
int PrepareListFormat(ZoadObject *o, char *format, TagPair *titlePair, TagPair *formatPair) {
  // Listview and Treeview share the format and title building but use different tags; the checkbox
  // rule and the sort column apply only to a Listview.
  bool list = o->ClassIndex == ClassListview;
  int bar = (int)TagData(o, TAG_VRules, 0);
  format[0] = 0;
  int columns = 0;
  for (ZoadObject *col = o->FirstChild; col && IsColumn(col); col = col->Next, columns++) {
    // A checkbox column cannot also have an icon, be editable or be sortable.
    if (list && TagData(col, TAG_Checkbox, 0) &&
        (TagData(col, TAG_ListviewColumn_Icon, 0) || TagData(col, TAG_Editable, 0) ||
         TagData(col, TAG_Sortable, 0)))
      return ErrorCode(MSG_InvalidListview);
    if (AppendColumnFormat(col, format, bar)) return ErrorCode(MSG_TooManyColumns);
  }
  // A sort column past the last column falls back to 0: with 3 columns, a SortColumn of 5 becomes
  // 0.
  if (list)
    if (TagPair *sort = FindTag(TAG_SortColumn, o->CreationTags))
      if (sort->Data >= columns) sort->Data = 0;
  *titlePair = HasColumnTitles(o) ? TagPair{list ? TAG_ListTitles : TAG_TreeTitles, 1}
                                  : TagPair{TAG_IGNORE, 0};
  *formatPair = format[0] ? TagPair{list ? TAG_ListFormat : TAG_TreeFormat, (intptr_t)format}
                          : TagPair{TAG_IGNORE, 0};
  return 0;
}

// ---------------------------------------------------------------- tool bars

bool IsRadioButton(const ZoadObject *b) {
  return b && TagData(b, TAG_ToolbarButton_Type, 0) == MenuTypeRadio;
}

// Fills the button and image records from the children and stores them in the toolbar's own pairs,
// together with the toolbar itself and the first Statusbar that follows it among its siblings.
int PrepareToolbar(ZoadObject *o) {
  int n = 0;
  for (ZoadObject *b = o->FirstChild; b; b = b->Next) n++;
  ToolbarButtonRecord *buts =
      (ToolbarButtonRecord *)HostAllocClear((n + 1) * sizeof(ToolbarButtonRecord), "buts");
  if (!buts) return HOSTERR_NOMEM;
  // One block holds n + 1 image pointers and, after them, the n image records that the pointers
  // refer to; pointer n stays NULL.
  void **br = (void **)HostAllocClear((n + 1) * sizeof(void *) + n * sizeof(ToolbarImageRecord), "br");
  if (!br) {
    HostFree(buts);
    return HOSTERR_NOMEM;
  }
  // The image records begin right after the pointer slots.
  ToolbarImageRecord *images = (ToolbarImageRecord *)(br + n + 1);
  int i = 0;
  bool previousRadio = false;
  for (ZoadObject *b = o->FirstChild; b; b = b->Next, i++) {
    ToolbarButtonRecord &r = buts[i];
    br[i] = &images[i];
    // Button i uses image i and id i. A button without an icon, or whose icon is -2, gets image -2
    // instead.
    r.Image = i;
    r.Id = i;
    r.Label = (const char *)TagData(b, TAG_ToolbarButtonLabel, 0);
    TagPair *icon = FindTag(TAG_ToolbarButton_Icon, b->CreationTags);
    // No image is obtained for such a button, so its image record stays cleared.
    if (!icon || icon->Data == -2) {
      r.Image = -2;
    } else {
      ImageCacheEntry *entry = NULL;
      int type = TagData(b, TAG_ToolbarButton_IconType, UseIconsDefault) == 1;
      int scale = (int)TagData(b, TAG_ToolbarButton_IconScale, ScaleGui);
      if (int rc = ObtainImage((int)icon->Data, type, scale, 0, &entry)) {
        HostFree(buts);
        HostFree(br);
        return rc;
      }
      ToolbarImageRecord &img = images[i];
      img.Data = entry->Bitmap;
      img.DataWidth = img.Width = (uint16_t)entry->Width;
      img.DataHeight = img.Height = (uint16_t)entry->Height;
      // The row length is four bytes per pixel of the cached bitmap's width.
      img.BytesPerRow = (uint16_t)(4 * entry->Width);
      img.Flags = 3;
    }
    r.Tooltip = (const char *)TagData(b, TAG_ToolbarButton_Tooltip, 0);
    r.Help = (const char *)TagData(b, TAG_ToolbarButton_Help, 0);
    intptr_t type = TagData(b, TAG_ToolbarButton_Type, 0);
    bool radio = type == MenuTypeRadio;
    if (type == MenuTypeToggle) {
      r.Flags |= TOOLBAR_BUTTON_TOGGLE;
      if (TagData(b, TAG_ToolbarButton_Selected, 0)) r.Flags |= TOOLBAR_BUTTON_SELECTED;
    } else if (radio && !previousRadio) {
      // A new run: its members, their masks, and the one that starts
      // selected (the first Selected member after the first, else the first).
      uint32_t all = 0;
      // The whole run is handled at its first member. Later members are skipped here because
      // previousRadio is already set, and their own passes only add flags, so what is set now
      // survives.
      int k = i;
      ZoadObject *chosen = NULL;
      for (ZoadObject *m = b; IsRadioButton(m); m = m->Next, k++) {
        all |= PositionBit(k);
        if (!chosen && m != b && TagData(m, TAG_ToolbarButton_Selected, 0)) chosen = m;
      }
      // For a run of three starting at button 1 whose third member is Selected, the third is
      // chosen. The first member's own Selected flag is not looked at, since it is the fallback.
      if (!chosen) chosen = b;
      k = i;
      for (ZoadObject *m = b; IsRadioButton(m); m = m->Next, k++) {
        // Button k excludes every other member of its run: all without PositionBit(k).
        buts[k].Exclude = all & ~PositionBit(k);
        if (m == chosen) buts[k].Flags |= TOOLBAR_BUTTON_SELECTED;
      }
    }
    // Any non-radio button ends a run, so radio buttons after it start a new run.
    previousRadio = radio;
    if (TagData(b, TAG_ToolbarButton_Disabled, 0)) r.Flags |= TOOLBAR_BUTTON_DISABLED;
  }
  // Image -1 marks the record after the last button.
  buts[n].Image = -1;
  ZoadObject *status = NULL;
  // Only siblings that follow the toolbar are searched.
  for (ZoadObject *s = o->Next; s; s = s->Next)
    if (s->ClassIndex == ClassStatusbar) {
      status = s;
      break;
    }
  // The arrays belong to the record from here on: it frees them.
  TagPair *pb = NeedTag(o, TAG_ToolbarButtons, 0);
  if (!pb) {
    HostFree(buts);
    HostFree(br);
    return HOSTERR_NOMEM;
  }
  // A previous array in the pair is freed, so preparing the toolbar again replaces the records.
  HostFree((void *)pb->Data);
  pb->Data = (intptr_t)buts;
  TagPair *pi = NeedTag(o, TAG_ToolbarImages, 0);
  if (!pi) {
    // buts already belongs to its pair here, so only br is freed.
    HostFree(br);
    return HOSTERR_NOMEM;
  }
  HostFree((void *)pi->Data);
  pi->Data = (intptr_t)br;
  TagPair *po = NeedTag(o, TAG_ToolbarObject, 0);
  // From here on both arrays belong to their pairs, so nothing is freed on failure.
  if (!po) return HOSTERR_NOMEM;
  po->Data = (intptr_t)o;
  if (status) {
    TagPair *ps = NeedTag(o, TAG_ToolbarStatusbar, 0);
    if (!ps) return HOSTERR_NOMEM;
    ps->Data = (intptr_t)status;
  }
  return 0;
}

// ---------------------------------------------------------------- status bars

int PrepareStatusbar(ZoadObject *o) {
  // Both arrays get one slot more than there are items; the cleared allocation leaves that last
  // slot 0.
  int n = 0;
  for (ZoadObject *it = o->FirstChild; it; it = it->Next) n++;
  // widths and entries are freed here unless a pair has taken them.
  intptr_t *widths = (intptr_t *)HostAllocClear((n + 1) * sizeof(intptr_t), "widths");
  if (!widths) return HOSTERR_NOMEM;
  intptr_t *entries = (intptr_t *)HostAllocClear((n + 1) * sizeof(intptr_t), "entries");
  if (!entries) {
    HostFree(widths);
    return HOSTERR_NOMEM;
  }
  int i = 0;
  for (ZoadObject *it = o->FirstChild; it; it = it->Next, i++) {
    // Each item is given itself as its widget and the status bar as its Parent.
    SetObjectWidget(it, it);
    it->Parent = o;
    entries[i] = TagData(it, TAG_StatusbarItem_Text, 0);
    // An item without a width gets -1.
    widths[i] = TagData(it, TAG_StatusbarItem_Width, -1);
  }
  TagPair *pc = NeedTag(o, TAG_StatusbarCount, 0);
  // Each pair is requested only when the previous one was obtained; an array that a pair takes is
  // set to NULL here, so the cleanup below frees only what no pair holds.
  TagPair *pe = pc ? NeedTag(o, TAG_StatusbarEntries, 0) : NULL;
  if (pe) {
    HostFree((void *)pe->Data);
    pe->Data = (intptr_t)entries;
    entries = NULL;
  }
  TagPair *pw = pe ? NeedTag(o, TAG_StatusbarWidths, 0) : NULL;
  if (pw) {
    HostFree((void *)pw->Data);
    pw->Data = (intptr_t)widths;
    widths = NULL;
  }
  // Any pair that could not be had fails the whole preparation, and the count stays as it was.
  if (!pc || !pe || !pw) {
    HostFree(entries);
    HostFree(widths);
    return HOSTERR_NOMEM;
  }
  // The count is the number of items, without the terminating slots.
  pc->Data = n;
  return 0;
}

// ---------------------------------------------------------------- widgets

// Creates O from the list {0x80000087, W}, {2, inner}.
int CreateFrom(ZoadObject *w, ZoadObject *o, const char *className, TagPair *inner) {
  // The parent widget comes first, and TAG_MORE continues into the object's own list.
  TagPair top[2] = {{TAG_PARENT_OBJECT, (intptr_t)w}, {TAG_MORE, (intptr_t)inner}};
  // FactoryError is cleared first, so ErrorCreating reports only a code left by this creation.
  FactoryError = 0;
  void *backend = CreateWidget(className, top);
  if (!backend) return ErrorCreating(ElementName(o));
  SetObjectWidget(o, backend);
  return 0;
}

// Completes a plain Menuitem's list and creates it, unless it already has a backend object.
int RealiseMenuitem(ZoadObject *w, ZoadObject *o) {
  TagPair *title = FindTag(TAG_Menuitem_Title, o->CreationTags);
  char *emptyTitle = NULL;
  // A NULL or empty title turns the item into a separator.
  if (title && (!title->Data || *(const char *)title->Data == 0)) {
    // A separator for the factory; the string goes back into the pair
    // afterwards, whether the creation succeeded or not, so that the record
    // always frees a string there.
    emptyTitle = (char *)title->Data;
    // -1 is the value the factory receives in place of the title.
    title->Data = -1;
  }
  intptr_t type = TagData(o, TAG_Menuitem_Type, 0);
  int rc = 0;
  // A toggle gets both TAG_MenuitemToggle and TAG_MenuitemCheckIt set to 1, a radio item only
  // TAG_MenuitemCheckIt.
  if (type == MenuTypeToggle) {
    TagPair *t = NeedTag(o, TAG_MenuitemToggle, 1);
    TagPair *c = t ? NeedTag(o, TAG_MenuitemCheckIt, 1) : NULL;
    if (!t || !c) rc = HOSTERR_NOMEM;
    else t->Data = c->Data = 1;
  } else if (type == MenuTypeRadio) {
    TagPair *c = NeedTag(o, TAG_MenuitemCheckIt, 1);
    if (!c) rc = HOSTERR_NOMEM;
    else c->Data = 1;
  }
  // The shortcut is checked only when the earlier pairs were obtained.
  if (!rc)
    if (TagPair *sc = FindTag(TAG_Shortcut, o->CreationTags)) {
      const char *text = (const char *)sc->Data;
      // A shortcut of no or one character is freed and cleared; a longer one adds
      // TAG_MenuitemCommandString.
      if (!text || strlen(text) <= 1) {
        HostFree((void *)sc->Data);
        sc->Data = 0;
      } else {
        TagPair *cs = NeedTag(o, TAG_MenuitemCommandString, 1);
        if (!cs) rc = HOSTERR_NOMEM;
        else cs->Data = 1;
      }
    }
  // The title pair may have moved with the list when a pair was added.
  title = FindTag(TAG_Menuitem_Title, o->CreationTags);
  // The title pair is looked up again first, because NeedTag may have moved the list.
  if (!rc && !o->BackendObject) rc = CreateFrom(w, o, ClassNameOf(o), o->CreationTags);
  // The string goes back even after a failure, as the comment above requires.
  if (emptyTitle && title) title->Data = (intptr_t)emptyTitle;
  return rc;
}

// Prepares the class's creation list, creates the widget, then fills in what only the created
// widget can take: rows, tree entries, parents and bindings.
int RealiseWidgetBody(ScriptVM vm, ZoadObject *w, ZoadObject *o) {
  int cls = o->ClassIndex;
  const char *className = ClassNameOf(o);
  // These three are created even when they already have a backend object; other classes are
  // created only when they have none.
  bool alwaysCreate = cls == ClassListview || cls == ClassTreeview || cls == ClassTextview;
  bool create = alwaysCreate || !o->BackendObject;
  // Holds at most four pairs in front of the object's own list, which is chained on through
  // TAG_MORE.
  TagPair inner[4];
  TagPair *list = o->CreationTags;
  // The format buffer must outlive CreateFrom, because the format pair points into it.
  char format[LIST_FORMAT_SIZE];
  int rc = 0;

  switch (cls) {
    case ClassListview:
    case ClassTreeview:
      // inner gets the title and format pairs, either of which may be TAG_IGNORE, then the frame,
      // then the object's list.
      if ((rc = PrepareListFormat(o, format, &inner[0], &inner[1]))) return rc;
      inner[2] = TagPair{TAG_Frame, TagData(o, TAG_Frame, DefaultListFrame)};
      inner[3] = TagPair{TAG_MORE, (intptr_t)o->CreationTags};
      list = inner;
      break;
    case ClassTextview:
      inner[0] = TagPair{TAG_Frame, TagData(o, TAG_Frame, DefaultListFrame)};
      inner[1] = TagPair{TAG_MORE, (intptr_t)o->CreationTags};
      list = inner;
      break;
    case ClassMenuitem:
      // A Menuitem without a submenu leaves here through RealiseMenuitem, so none of the steps
      // below apply to it.
      if (!o->HasSubmenu) return RealiseMenuitem(w, o);
      if ((rc = PreCreateHook(o, o->CreationTags))) return rc;
      inner[0] = TagPair{TAG_HAS_SUBMENU, 1};
      inner[1] = TagPair{TAG_MORE, (intptr_t)o->CreationTags};
      list = inner;
      break;
    case ClassToolbar:
      // The records are prepared only when a widget is created.
      if (create && (rc = PrepareToolbar(o))) return rc;
      list = o->CreationTags;
      break;
    case ClassStatusbar:
      if (create && (rc = PrepareStatusbar(o))) return rc;
      list = o->CreationTags;
      break;
    case ClassCorvantis:
      // A Corvantis object receives the script VM in its creation list.
      if (TagPair *p = NeedTag(o, TAG_CorvantisVM, 0)) p->Data = (intptr_t)vm;
      else return HOSTERR_NOMEM;
      list = o->CreationTags;
      break;
    case ClassAccelerator:
      for (ZoadObject *it = o->FirstChild; it; it = it->Next) {
        if (!it->BackendObject) {
          // Each accelerator item without a backend object gets a one-byte allocation as its
          // widget, so its BackendObject is not NULL.
          SetObjectWidget(it, HostAlloc(1, "bla"));
          if (!it->BackendObject) return HOSTERR_NOMEM;
        }
        it->Parent = o;
      }
      list = o->CreationTags;
      break;
    default:
      if ((rc = PreCreateHook(o, o->CreationTags))) return rc;
      list = o->CreationTags;
      break;
  }

  // An object that needs no creation goes on to the steps after it with its existing widget.
  if (create)
    if ((rc = CreateFrom(w, o, className, list))) return rc;

  switch (cls) {
    case ClassListview:
      // Rows go in only once the list widget exists.
      if ((rc = InsertListRows(o))) return rc;
      break;
    case ClassTreeview: {
      TreeEntrySource source;
      // The walk starts at the tree's top level with a NULL parent entry.
      if ((rc = InsertTreeEntries(o, &source, o->FirstChild, NULL))) return rc;
      break;
    }
    case ClassToolbar:
      // The buttons need the toolbar as their Parent: SendNotifyMethod finds the bar and the
      // button's index through it.
      for (ZoadObject *b = o->FirstChild; b; b = b->Next) b->Parent = o;
      break;
    case ClassTextentry:
      // The advance binding is added only when the entry has no Acknowledge notification of its
      // own.
      if (TagData(o, TAG_AdvanceOnCR, 0) && !FindNotification(o, TAG_Acknowledge))
        BindAdvanceOnCR(o);
      break;
    default:
      break;
  }
  if (cls == ClassListview || cls == ClassTreeview) {
    // Column widths are refreshed after the rows and entries are in.
    CoreListCalls.RefreshColumnWidths(o);
    // The active entry is set only now, once rows exist to select.
    if (TagPair *active = FindTag(TAG_Listview_Active, o->CreationTags))
      SetAttrsTags(o, (intptr_t)TAG_Listview_Active, active->Data, (intptr_t)0);
  }
  return 0;
}

// The object's ContextMenu pair: the menu's name becomes the menu's backend
// object; *menu is that menu, NULL when the object names none.
int ResolveContextMenu(ZoadObject *o, void **menu) {
  TagPair *menuPair = NULL;
  *menu = NULL;
  if (int rc = ResolveMenuReference(TAG_ContextMenu, o->CreationTags, &menuPair)) return rc;
  if (menuPair) o->ContextMenuResolved = 1;
  if (menuPair) *menu = (void *)menuPair->Data;
  return 0;
}

// After a failed realisation: an object that got no backend object drops
// its menu (the pair names neither the menu nor a string to free), and the
// use that was counted for it never came about.
void DropContextMenu(ZoadObject *o, void *menu, int rc) {
  // Nothing is undone after a success, when the object still has a backend object, or when no menu
  // was resolved.
  if (!rc || o->BackendObject || !menu) return;
  if (TagPair *menuPair = FindTag(TAG_ContextMenu, o->CreationTags)) menuPair->Data = 0;
  // The count is lowered only while it is above 0.
  if (ZoadObject *m = FindObjectByWidget(menu))
    if (m->UseCount > 0) m->UseCount--;
}

}  // namespace

// A NULL object is no error.
int RealiseWidget(ScriptVM vm, ZoadObject *w, ZoadObject *o) {
  if (!o) return 0;
  // The self pair receives the object's own record.
  if (TagPair *self = FindTag(TAG_WIDGET_SELF, o->CreationTags)) self->Data = (intptr_t)o;
  void *menu = NULL;
  // The menu is resolved first, so the creation list already holds the menu's backend object.
  if (int rc = ResolveContextMenu(o, &menu)) return rc;
  int rc = RealiseWidgetBody(vm, w, o);
  DropContextMenu(o, menu, rc);
  return rc;
}

// ---------------------------------------------------------------- containers

namespace {

// Wraps every child of a splitter that is not a group in a new VGroup.
int WrapSplitterChildren(ZoadObject *c) {
  // next is read before relinking, because LinkAfter and LinkChild change child->Next.
  for (ZoadObject *child = c->FirstChild, *next; child; child = next) {
    next = child->Next;
    // Children that are already groups stay as they are.
    if (IsGroupClass(child->ClassIndex)) continue;
    ZoadObject *group = NULL;
    int rc = CreateObjectRecord(ClassVGroup, NULL, 0, &group, ClassTable[ClassVGroup].TextFlag, NULL);
    if (rc) return rc;
    rc = BuildCreationTags(group, NULL, ClassTable[ClassVGroup].Attributes,
                           ClassTable[ClassVGroup].Methods);
    if (rc) {
      FreeObjectRecord(NULL, group, 0);
      HostFree(group);
      return rc;
    }
    // The group takes the child's place, and the child goes into it.
    LinkAfter(child, group);
    // The child becomes the only child of the new group.
    LinkChild(group, child, -1);
    child->Parent = group;
  }
  return 0;
}

bool NeedsOwnContainer(ZoadObject *c, int inBook) {
  // Inside a book, and for every Scrollgroup, a container of its own is always needed; otherwise a
  // frame, a Group_Paint notification or a background asks for one.
  if (inBook || c->ClassIndex == ClassScrollgroup) return true;
  if (TagData(c, TAG_Frame, 0)) return true;
  if (FindNotification(c, TAG_Group_Paint)) return true;
  return TagData(c, TAG_Background, 0) != 0;
}

// Appends a pair to the container buffer, or replaces the one of that tag.
void SetBufferPair(TagPair *buffer, size_t *end, uintptr_t tag, intptr_t data) {
  // There is no capacity check: the caller must leave room for every pair that may be added.
  for (size_t i = 0; i < *end; i++)
    if (buffer[i].Tag == tag) {
      buffer[i].Data = data;
      return;
    }
  // A new pair goes at end, and end grows by one.
  buffer[(*end)++] = TagPair{tag, data};
}

// Fills the Pageview's title and image arrays ("register": n titles, NULL,
// n images) and hands them to the creation list.
int FillPageRegister(ZoadObject *c, TagPair *buffer, size_t *end) {
  // The number of pages decides the layout: for 3 pages, slots 0 to 2 hold titles, slot 3 is NULL
  // and slots 4 to 6 hold images. A page without an icon leaves its image slot NULL.
  int n = 0;
  for (ZoadObject *p = c->FirstChild; p; p = p->Next) n++;
  // Each page's icon number is stored on the page, -1 when it has none.
  void **reg = (void **)HostAllocClear((2 * n + 1) * sizeof(void *), "register");
  if (!reg) return HOSTERR_NOMEM;
  int i = 0;
  for (ZoadObject *p = c->FirstChild; p; p = p->Next, i++) {
    const char *title = (const char *)TagData(p, TAG_Group_Title, 0);
    // The title is a pointer to the page's own string or to DefaultPageTitle, not a copy.
    reg[i] = (void *)(title ? title : DefaultPageTitle);
    TagPair *icon = FindTag(TAG_Group_Icon, p->CreationTags);
    p->IconNumber = icon ? (int)icon->Data : -1;
    if (p->IconNumber != -1) {
      ImageCacheEntry *entry = NULL;
      int type = TagData(p, TAG_Group_IconType, UseIconsDefault) == 1;
      int scale = (int)TagData(p, TAG_Group_IconScale, ScaleGui);
      if (int rc = ObtainImage(p->IconNumber, type, scale, 0, &entry)) {
        HostFree(reg);
        return rc;
      }
      // The image slot holds the cache entry itself.
      reg[n + 1 + i] = entry;
    }
  }
  // The array replaces any earlier one in ItemStrings, which owns it from now on.
  if (c->ItemStrings) HostFree(c->ItemStrings);
  c->ItemStrings = (char **)reg;
  // The images pair points into the same array, just past the NULL slot.
  SetBufferPair(buffer, end, TAG_PageTitles, (intptr_t)reg);
  SetBufferPair(buffer, end, TAG_PageImages, (intptr_t)(reg + n + 1));
  return 0;
}

void SetBufferTag(TagPair *buffer, size_t end, uintptr_t tag, uintptr_t newTag) {
  // Renames every pair of that tag; the pair count does not change.
  for (size_t i = 0; i < end; i++)
    if (buffer[i].Tag == tag) buffer[i].Tag = newTag;
}

int RealiseContainerBody(ScriptVM vm, ZoadObject *w, ZoadObject *c, int menuMode, int inBook,
                         int weights, int n);

}  // namespace

int RealiseContainer(ScriptVM vm, ZoadObject *w, ZoadObject *c, int menuMode, int inBook,
                     int weights) {
  // Checks the child rules and holds any context menu, then lets RealiseContainerBody build, and
  // undoes the menu's use if the build fails.
  int cls = c->ClassIndex;
  int n = 0;
  for (ZoadObject *k = c->FirstChild; k; k = k->Next) n++;

  // 1. children
  if (IsSplitter(cls)) {
    // A splitter takes exactly two children. Wrapping puts each child into a group in its place,
    // so the count stays two.
    if (n != 2) return ErrorCode(MSG_SplitterChildren);
    if (int rc = WrapSplitterChildren(c)) return rc;
  }
  // Only a Pageview may be empty.
  if (n == 0 && cls != ClassPageview)
    return ErrorCode(menuMode ? MSG_NeedItemPerMenu : MSG_NeedWidget);

  // The containers that take a ContextMenu hold the menu, as widgets do,
  // before their pairs are copied.
  void *menu = NULL;
  // The body copies the container's pairs into its buffer, so the menu must be resolved before
  // that copy.
  if (int rc = ResolveContextMenu(c, &menu)) return rc;
  int rc = RealiseContainerBody(vm, w, c, menuMode, inBook, weights, n);
  DropContextMenu(c, menu, rc);
  return rc;
}

namespace {

// Steps 2 to 8 of a container's realisation, for its n children.
int RealiseContainerBody(ScriptVM vm, ZoadObject *w, ZoadObject *c, int menuMode, int inBook,
                         int weights, int n) {
  int cls = c->ClassIndex;
  // 2. the buffer: the container's own pairs, then the children and ours
  size_t own = CountTagPairs(c->CreationTags);
  // The buffer takes the container's own pairs, one pair per child and 32 spare slots for the
  // pairs added in steps 3, 7 and 8, plus one more for a splitter.
  size_t capacity = (size_t)n + own + 32 + (IsSplitter(cls) ? 1 : 0);
  TagPair *buffer = (TagPair *)HostAllocClear(capacity * sizeof(TagPair), "tagsbuf");
  if (!buffer) return HOSTERR_NOMEM;
  if (own) memcpy(buffer, c->CreationTags, own * sizeof(TagPair));
  size_t end = own;

  // 3. per class, before the children
  bool begun = false;
  void *preParent = NULL;
  bool book = cls == ClassPageview, splitter = IsSplitter(cls);
  // A VGroup or HGroup tells the factory its direction and hides Group_Columns.
  if (cls == ClassVGroup || cls == ClassHGroup) {
    SetBufferPair(buffer, &end, TAG_Virtgroup_Horiz, cls == ClassHGroup);
    SetBufferTag(buffer, end, TAG_Group_Columns, TAG_IGNORE);
  } else if (cls == ClassColgroup) {
    SetBufferTag(buffer, end, TAG_Virtgroup_Horiz, TAG_IGNORE);
    intptr_t columns = TagData(c, TAG_Group_Columns, 0);
    // A Colgroup needs a positive column count that divides the number of children: 6 children in
    // 3 columns pass, 6 in 4 leave a remainder of 2 and fail.
    if (columns <= 0) {
      HostFree(buffer);
      return ErrorCode(MSG_ColgroupNoColumns);
    }
    if (n % columns) {
      HostFree(buffer);
      return ErrorCode(MSG_ColgroupNotBalanced);
    }
    SetBufferTag(buffer, end, TagColumnsMarker, TAG_IGNORE);
  } else if (cls == ClassVirtgroup) {
    // A Virtgroup with columns hides its direction pair.
    if (FindTag(TAG_Group_Columns, c->CreationTags))
      SetBufferTag(buffer, end, TAG_Virtgroup_Horiz, TAG_IGNORE);
    SetBufferTag(buffer, end, TagColumnsMarker, TAG_IGNORE);
  }
  // A plain group or Scrollgroup that needs a container of its own begins one here, and EndGroup
  // closes it after creation, whether or not creation succeeded.
  if ((IsPlainGroup(cls) || cls == ClassScrollgroup) && NeedsOwnContainer(c, inBook)) {
    if (!BeginGroupContainer(vm, w, inBook, c)) {
      HostFree(buffer);
      return ErrorCreating(ElementName(c));
    }
    begun = true;
  } else if (book) {
    // A book and a splitter create their widget first. The children are built under it, and it is
    // popped from the parents after them.
    preParent = BeginBookCtrl(w, c);
    if (!preParent) {
      HostFree(buffer);
      FactoryError = 0;
      return FailWithString(MSG_ErrorCreatingObject, "BookCtrl");
    }
  } else if (splitter) {
    // A splitter's direction pair is 1 for an HSplitter and 0 otherwise.
    SetBufferPair(buffer, &end, TAG_Virtgroup_Horiz, cls == ClassHSplitter);
    preParent = BeginSplitter(w, c);
    if (!preParent) {
      HostFree(buffer);
      return FailWithString(MSG_ErrorCreatingObject, "SplitterCtrl");
    }
  }

  // 4. the class name
  const char *className;
  ZoadObject *first = c->FirstChild;
  // The class name depends on the first child: Menu children make a menu strip, and Menuitem
  // children make a menu or a submenu item. Steps 7 may still replace the name.
  if (first && first->ClassIndex == ClassMenu) className = "Menustrip.mui";
  else if (first && first->ClassIndex == ClassMenuitem)
    className = cls == ClassMenu ? "Menu.mui" : "Menuitem.mui";
  else className = cls == ClassColgroup ? "_Colgroup.mui" : "Group.mui";

  // 5. weights
  bool sized = false;
  // Only when no ancestor turned weights on are the children scanned. The scan stops at the first
  // child with a Weight, which turns weights on.
  if (!weights) {
    for (ZoadObject *k = c->FirstChild; k; k = k->Next) {
      bool childSized = TagData(k, TAG_FixWidth, 0) || FindTag(TAG_Width, k->CreationTags);
      if (childSized) sized = true;
      if (TagPair *wp = FindTag(TAG_Weight, k->CreationTags)) {
        weights = 1;
        // sized is set by a fixed width or width on any child up to that one, or by a weight other
        // than 100. Children A with a Width and B with Weight 100 give weights on and sized true.
        if (wp->Data != 100 || childSized) sized = true;
        break;
      }
    }
  }

  // 6. the children
  int rc = 0;
  int position = 0;
  ZoadObject *root = w ? w->FirstChild : NULL;
  for (ZoadObject *k = c->FirstChild; k && !rc; k = k->Next, position++) {
    int kc = k->ClassIndex;
    // With weights on, every child gets a weight: from its reserved pair if it has one, else 100.
    if (weights && !FindTag(TAG_Weight, k->CreationTags))
      if ((rc = RenameReserved(k, TAG_WeightReserved, TAG_Weight, 100, false))) break;
    // Groups, menus and Menuitems with children are containers. Their children are built inside a
    // book whenever this container is a book or a splitter, and the weights flag passes down to
    // them.
    if (IsGroupClass(kc) || kc == ClassMenu || (kc == ClassMenuitem && k->FirstChild)) {
      rc = RealiseContainer(vm, w, k, menuMode, book || splitter, weights);
    } else if (kc == ClassMenuitem && !k->HasSubmenu) {
      // A plain Menuitem marks the radio run that starts at its position before it is created.
      rc = MarkRadioRun(k, position);
      if (!rc) rc = RealiseWidget(vm, w, k);
    } else if (kc == ClassToolbar) {
      // A toolbar is accepted only as the first child of the window's root group.
      if (k != c->FirstChild || c != root) rc = ErrorCode(MSG_ToolbarFirst);
      else rc = RealiseWidget(vm, w, k);
    } else if (kc == ClassStatusbar) {
      // A status bar is accepted only as the last child of the window's root group.
      if (k->Next || c != root) rc = ErrorCode(MSG_StatusbarLast);
      else rc = RealiseWidget(vm, w, k);
    } else {
      rc = RealiseWidget(vm, w, k);
    }
    if (rc) break;
    // A Scrollgroup's children are not added as group children; its first child reaches it through
    // ScrollgroupContents instead.
    if (menuMode) buffer[end++] = TagPair{TAG_MenuChild, (intptr_t)k->BackendObject};
    else if (cls != ClassScrollgroup) buffer[end++] = TagPair{TAG_GroupChild, (intptr_t)k->BackendObject};
  }

  // 7. per class, after the children
  if (!rc) {
    // Menubar children get the bar as their Parent.
    if (cls == ClassMenubar) {
      for (ZoadObject *k = c->FirstChild; k; k = k->Next) k->Parent = c;
    } else if (cls == ClassHGroup) {
      bool allButtons = true;
      for (ZoadObject *k = c->FirstChild; k; k = k->Next)
        if (k->ClassIndex != ClassButton) allButtons = false;
      // An HGroup made only of buttons gets SameSize, unless weights or widths sized it or
      // SameSize is already given.
      if (allButtons && !sized && !FindTag(TAG_SameSize, c->CreationTags))
        buffer[end++] = TagPair{TAG_SameSize, 1};
    } else if (cls == ClassScrollgroup) {
      // The first child's widget goes into both the buffer and the record's own pair.
      intptr_t inner = first ? (intptr_t)first->BackendObject : 0;
      SetBufferPair(buffer, &end, TAG_ScrollgroupContents, inner);
      if (TagPair *p = NeedTag(c, TAG_ScrollgroupContents, 0)) p->Data = inner;
      else rc = HOSTERR_NOMEM;
      // The class names set in this step replace the one chosen in step 4.
      className = "Scrollgroup.mui";
    } else if (cls == ClassVirtgroup) {
      className = "Virtgroup.mui";
    } else if (book) {
      rc = FillPageRegister(c, buffer, &end);
      className = "Register.mui";
    } else if (splitter) {
      className = "_Splitter.mui";
    }
  }
  // Popped whether or not the children succeeded, so the parent stack stays balanced with the
  // Begin calls above.
  if (book || splitter) PopParent(w);

  // 8. the container itself
  if (!rc) {
    // TAG_DONE is written at end without growing end; the spare slots leave room for it.
    buffer[end++] = TagPair{TAG_SELF_OBJECT, (intptr_t)c};
    buffer[end++] = TagPair{TAG_HAS_SUBMENU, cls == ClassMenuitem};
    buffer[end++] = TagPair{TAG_PRE_PARENT, (intptr_t)preParent};
    // The buffer ends here; step 2 copied the creation tags without their terminator.
    buffer[end] = TagPair{TAG_DONE, 0};
    rc = CreateFrom(w, c, className, buffer);
  }
  // The group container begun in step 3 is closed whatever the result.
  if (begun) EndGroup(w, inBook, c);
  // Children of a book or a splitter get the container as their Parent only after a successful
  // creation.
  if (!rc && (book || splitter))
    for (ZoadObject *k = c->FirstChild; k; k = k->Next) k->Parent = c;
  // After a failure, the sizers that the realised children left behind are forgotten before the
  // buffer goes.
  if (rc) ForgetChildrenOfFailedContainer(c);
  HostFree(buffer);
  return rc;
}

}  // namespace

// ---------------------------------------------------------------- windows

namespace {

// Remembers which object a window attached and its previous state, so that a failure can put the
// state back.
struct Attachment {
  ZoadObject *Object = NULL;
  int Previous = 0;
};

// Looks up the Menubar or Accelerator a window names and marks it as used.
int AttachByReference(ZoadObject *w, uintptr_t tag, int cls, ErrorMessage wrongClass,
                      ErrorMessage used, uintptr_t reserved, uintptr_t newTag, Attachment *out) {
  // A missing pair, or one with zero data, attaches nothing and is no error.
  TagPair *pair = FindTag(tag, w->CreationTags);
  if (!pair || !pair->Data) return 0;
  const char *id = (const char *)pair->Data;
  ZoadObject *o = FindObjectById(id);
  if (!o) return FailWithString(MSG_ObjectNotFound, id);
  if (o->ClassIndex != cls) return FailWithString(wrongClass, id);
  // Only an object in state 0, attached nowhere, is accepted; a context menu in state 2 is refused
  // as used.
  if (o->AttachState != 0) return FailWithString(used, id);
  // The window's reserved pair, or a new pair, names the object's backend object under newTag.
  if (int rc = RenameReserved(w, reserved, newTag, (intptr_t)o->BackendObject, true)) return rc;
  out->Object = o;
  // The check above makes this 0.
  out->Previous = o->AttachState;
  o->AttachState = 1;
  return 0;
}

// Does nothing when no object was attached; clearing Object keeps a second call from acting.
void Detach(Attachment &a) {
  if (a.Object) a.Object->AttachState = a.Previous;
  a.Object = NULL;
}

}  // namespace

namespace {

int RealiseWindowParts(ScriptVM vm, ZoadObject *w);

}  // namespace

int RealiseWindow(ScriptVM vm, ZoadObject *w) {
  // A script handler the build calls (a sorted list asking to compare its
  // rows) builds nothing into the window: the build goes on from where it
  // left its widgets.
  HoldScope build(HoldBuild, w, NULL, NULL);
  // When the hold cannot be taken, the window is not built and the nesting error is returned.
  if (!build) return NestingErrorCode();
  return RealiseWindowParts(vm, w);
}

namespace {

int RealiseWindowParts(ScriptVM vm, ZoadObject *w) {
  ZoadObject *root = w->FirstChild;
  Attachment bar, accel;
  if (root) {
    // A window holds exactly one root group.
    if (root->Next) return ErrorCode(MSG_SingleRootGroup);
    int rc = AttachByReference(w, TAG_Menubar, ClassMenubar, MSG_NotAMenubar, MSG_MenubarUsed,
                               TAG_MENUBAR_OBJECT, TAG_MenuStrip, &bar);
    // The accelerator is looked up only when the menu bar succeeded; a failure of either one
    // leaves the menu bar detached again.
    if (!rc)
      rc = AttachByReference(w, TAG_Accelerator, ClassAccelerator, MSG_NotAnAccelerator,
                             MSG_AcceleratorUsed, TAG_ACCEL_OBJECT, TAG_ACCEL_OBJECT, &accel);
    if (rc) {
      Detach(bar);
      return rc;
    }
  } else if (w->ClassIndex != ClassFinddialog) {
    // Only a Finddialog may be built with no root group; it is created and returns right after.
    return ErrorCode(MSG_NeedGroup);
  }

  // 3. the window
  TagPair inner[2] = {{TAG_SELF_OBJECT, (intptr_t)w}, {TAG_MORE, (intptr_t)w->CreationTags}};
  // A window has no parent widget; its self pair comes before its own list.
  TagPair top[2] = {{TAG_PARENT_OBJECT, 0}, {TAG_MORE, (intptr_t)inner}};
  FactoryError = 0;
  void *backend = CreateWidget(ClassNameOf(w), top);
  if (!backend) {
    // Nothing took the menu bar or the accelerator: they stay free.
    Detach(bar);
    Detach(accel);
    return ErrorCreating(ElementName(w));
  }
  SetObjectWidget(w, backend);
  // A window without a root group is done once created.
  if (!root) return 0;

  // 4. the default object's id is taken over
  char *defaultId = NULL;
  // The id string passes from the pair to this function, which frees it on every path.
  if (TagPair *d = FindTag(TAG_DefaultObject, w->CreationTags)) {
    // The pair is renamed and its data cleared, so it no longer names the string.
    d->Tag = TAG_IGNORE;
    defaultId = (char *)d->Data;
    d->Data = 0;
  }

  // 5. the root group
  if (int rc = RealiseContainer(vm, w, root, 0, 0, 0)) {
    // A failure of the root group frees the taken id.
    HostFree(defaultId);
    return rc;
  }
  // 6.
  SetAttrsTags(w, (intptr_t)TAG_RootObject, (intptr_t)root->BackendObject, (intptr_t)0);
  // 7.
  if (defaultId) {
    // The default object is searched for among all the window's descendants, with ids compared
    // without regard to case.
    ZoadObject *target = SearchDescendants(w, defaultId);
    // An unknown id fails the window after the string is freed.
    int rc = target ? 0 : FailWithString(MSG_ObjectNotFound, defaultId);
    if (target)
      SetAttrsTags(w, (intptr_t)TAG_DefaultObject, (intptr_t)target->BackendObject,
                   (intptr_t)0);
    HostFree(defaultId);
    if (rc) return rc;
  }
  // 8.
  if (!FindNotification(w, TAG_CloseRequest)) BindCloseHandler(w);
  // A close handler is bound only when the window has no CloseRequest notification of its own.
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- notifications

namespace {

// Returns the 0-based position of child among its siblings, or -1 when the parent is NULL or does
// not hold it.
int IndexAmongSiblings(const ZoadObject *parent, const ZoadObject *child) {
  int i = 0;
  for (const ZoadObject *k = parent ? parent->FirstChild : NULL; k; k = k->Next, i++)
    if (k == child) return i;
  return -1;
}

// Sends the object's notifications, then recurses into children that CanHaveChildren accepts.
void InstallOne(void *app, ZoadObject *o, int remove) {
  for (NotifyRecord *r = o->Notifications; r; r = r->Next) SendNotifyMethod(app, o, r, remove);
  // Children are handled after their parent's own notifications.
  if (o->FirstChild && CanHaveChildren(o->FirstChild, o->ClassIndex))
    for (ZoadObject *k = o->FirstChild; k; k = k->Next) InstallOne(app, k, remove);
}

}  // namespace

void SendNotifyMethod(void *app, ZoadObject *o, NotifyRecord *r, int remove) {
  // A NULL object or record, or a record without a row, sends nothing.
  if (!o || !r || !r->Row) return;
  intptr_t tag = (intptr_t)r->Row->Tag;
  intptr_t trigger = (intptr_t)r->Row->TriggerValue;
  // A toolbar button has no widget of its own: its notification goes to the bar, naming the button
  // by its index.
  if (o->ClassIndex == ClassToolbarButton) {
    ZoadObject *bar = o->Parent;
    if (!bar || !bar->BackendObject) return;
    // The index must match the button's position, which is also the Id that PrepareToolbar gave
    // it.
    intptr_t index = IndexAmongSiblings(bar, o);
    // For the Selected notification, a toggle triggers on every change and a radio button only
    // when it becomes selected.
    if ((uint32_t)tag == TAG_ToolbarButton_SelectedNotify) {
      intptr_t type = TagData(o, TAG_ToolbarButton_Type, 0);
      if (type == MenuTypeToggle) trigger = TriggerEveryTime;
      else if (type == MenuTypeRadio) trigger = 1;
    }
    intptr_t words[8];
    // Removal sends five words and installation eight.
    if (remove) {
      intptr_t m[5] = {(intptr_t)MID_ToolKillNotify, index, tag, 0, (intptr_t)r};
      memcpy(words, m, sizeof(m));
    } else {
      intptr_t m[8] = {(intptr_t)MID_ToolNotify, index, tag, trigger, (intptr_t)app,
                       NotifyWord5, (intptr_t)NotifyWord6, (intptr_t)r};
      memcpy(words, m, sizeof(m));
    }
    DoWidgetMethod(bar, bar->BackendObject, words, NULL);
    return;
  }
  // Other objects without a backend object send nothing.
  if (!o->BackendObject) return;
  // A toggle Button's Selected notification fires on every change.
  if (o->ClassIndex == ClassButton && (uint32_t)tag == TAG_Button_Selected &&
      TagData(o, TAG_Toggle, 0))
    trigger = TriggerEveryTime;
  // Removal names the record; installation also passes the trigger value and the application.
  if (remove) {
    intptr_t m[3] = {(intptr_t)MID_KillNotify, tag, (intptr_t)r};
    DoWidgetMethod(o, o->BackendObject, m, NULL);
  } else {
    intptr_t m[7] = {(intptr_t)MID_Notify, tag, trigger, (intptr_t)app,
                     NotifyWord5, (intptr_t)NotifyWord6, (intptr_t)r};
    DoWidgetMethod(o, o->BackendObject, m, NULL);
  }
}

// With self set, only o and its subtree are handled. Otherwise o's children are handled, or every
// window when o is NULL.
void InstallNotifications(void *app, ZoadObject *o, int self, int remove) {
  if (self) {
    // Only the object itself and its subtree: a detached object's sibling
    // link means nothing.
    if (o) InstallOne(app, o, remove);
    return;
  }
  // An object whose children CanHaveChildren rejects contributes nothing.
  ZoadObject *first = o ? (o->FirstChild && CanHaveChildren(o->FirstChild, o->ClassIndex)
                               ? o->FirstChild
                               : NULL)
                        : WindowList;
  for (ZoadObject *k = first; k; k = k->Next) InstallOne(app, k, remove);
}

void InstallDetachedNotifications(void) {
  // Without an application object, NULL is passed as the application.
  void *app = ApplicationObject ? ApplicationObject->BackendObject : NULL;
  for (DetachedNode *n = DetachedList; n; n = n->Next) {
    ZoadObject *o = n->Object;
    if (!o) continue;
    int cls = o->ClassIndex;
    // Only menu bars, menus, menu items, accelerators and accelerator items are installed from
    // here.
    if (cls != ClassMenubar && cls != ClassMenu && cls != ClassMenuitem &&
        cls != ClassAccelerator && cls != ClassAcceleratorItem)
      continue;
    // Only attached objects whose notifications are not yet in are installed; the flag keeps a
    // second call from installing them twice.
    if (o->AttachState == 0 || o->NotificationsInstalled) continue;
    InstallNotifications(app, o, 1, 0);
    o->NotificationsInstalled = 1;
  }
}
