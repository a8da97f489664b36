// The XML GUI loader: one expat parse over a GUI definition turns every
// element into a ZoadObject record with its creation tag list, checks what
// may nest where, gathers element text and <item> lists, and leaves the
// records in the object tree for realisation. It creates no widget.
#include <expat.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include "velkara/errors.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

ElementFrame ElementStack[ELEMENT_STACK_FRAMES];
int ElementDepth;

namespace {


// The ids in use while a parse runs, for the check that every "id" is new:
// an open-addressing hash set of the records' own id strings. A parse walks
// the object tree for its first few ids as before; from then on it builds
// the set once and adds each new id, so that a definition with n ids costs
// n lookups and not n walks. Ids the host's case-insensitive comparison
// calls equal hash equally: the hash folds ASCII letters and leaves out
// bytes of 0x80 and above, and the host's comparison decides between
// candidates.
struct IdIndex {
  const char **Slots;  // NULL or a record's Id
  size_t Capacity;     // a power of two; 0 while there is no set
  size_t Count;
  int Checks;          // ids checked by this parse
};

enum { ID_INDEX_AFTER = 8 };

struct ParseState {
  XML_Parser Parser;
  int Error;  // code of the first handler that failed, 0 none
  IdIndex Ids;
};

ParseState *RunningParse;  // the parse in progress, NULL outside ParseGuiXml

int IsoMode(void) { return HostStringMode != 1; }

int IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

ElementFrame *Top(void) { return &ElementStack[ElementDepth]; }

int LineError(ErrorMessage msg) { return FailWithNumber(msg, XmlCurrentLine()); }

int NamedLineError(ErrorMessage msg, const char *fmt, const char *name) {
  return FailWithFormat(msg, fmt, name, XmlCurrentLine());
}

// The tables searched for a class's attributes, in lookup order; own[i]
// tells whether table i is the class's own table.
int SearchTables(int cls, AttributeRow *ownTable, AttributeRow *tables[3], int own[3]) {
  int n = 0;
  if (ownTable) tables[n] = ownTable, own[n++] = 1;
  if (UsesCommonTables(cls)) tables[n] = CommonAttributes, own[n++] = 0;
  int super = ClassTable[cls].Super;
  if (super > 0 && super < CLASS_COUNT && ClassTable[super].Attributes)
    tables[n] = ClassTable[super].Attributes, own[n++] = 0;
  return n;
}

AttributeRow *RowByTag(AttributeRow *table, uint32_t tag) {
  if (!table) return NULL;
  for (AttributeRow *row = table; row->Tag; row++)
    if (row->Tag == tag) return row;
  return NULL;
}

uint32_t TextTagOf(const ZoadObject *obj, uint32_t kind) {
  if (kind == KindMenuItem) return TAG_Menuitem_Title;
  switch (obj->ClassIndex) {
    case ClassButton: return TAG_Button_Text;
    case ClassTextentry: return TAG_Textentry_Text;
    case ClassCheckbox: return TAG_CheckboxLabel;
    case ClassTextview: return TAG_Textview_Text;
    case ClassTexteditor: return TAG_Texteditor_Text;
    case ClassHyperlink: return TAG_Hyperlink_URL;
    case ClassListviewItem: return TAG_ListviewItemText;
    case ClassToolbarButton: return TAG_ToolbarButtonLabel;
    case ClassStatusbarItem: return TAG_StatusbarItem_Text;
    case ClassAcceleratorItem: return TAG_AcceleratorItemKey;
    default: return TAG_Label;
  }
}

uint32_t ItemsTagOf(int cls) {
  switch (cls) {
    case ClassChoice: return TAG_ChoiceEntries;
    case ClassRadio: return TAG_RadioEntries;
    case ClassCombobox: return TAG_ComboboxItems;
    case ClassLeaf: return TAG_LeafTexts;
    default: return 0;
  }
}

// ---- id index


// The slot holding id, or the empty slot where it belongs.
const char **IdSlot(IdIndex *index, const char *id) {
  size_t mask = index->Capacity - 1;
  for (size_t i = IdHash(id) & mask;; i = (i + 1) & mask) {
    const char **slot = &index->Slots[i];
    if (!*slot || HostStrCaseCmp(*slot, id) == 0) return slot;
  }
}

void DropIdIndex(IdIndex *index) {
  HostFree(index->Slots);
  index->Slots = NULL;
  index->Capacity = index->Count = 0;
}

// Makes the set room for at least wanted ids at half load; 0 without memory.
int ResizeIdIndex(IdIndex *index, size_t wanted) {
  size_t capacity = 64;
  while (capacity < 2 * wanted) {
    if (capacity > ((size_t)-1) / sizeof(char *) / 4) return 0;
    capacity *= 2;
  }
  const char **slots = (const char **)HostAllocClear(capacity * sizeof(char *), "idindex");
  if (!slots) return 0;
  IdIndex bigger = {slots, capacity, 0, index->Checks};
  // The ids are distinct already: each goes to the first free slot of its
  // chain without being compared.
  for (size_t i = 0; i < index->Capacity; i++) {
    const char *id = index->Slots[i];
    if (!id) continue;
    size_t j = IdHash(id) & (capacity - 1);
    while (slots[j]) j = (j + 1) & (capacity - 1);
    slots[j] = id;
    bigger.Count++;
  }
  HostFree(index->Slots);
  *index = bigger;
  return 1;
}

// Adds id to a set that has room for one more.
void PutIndexedId(IdIndex *index, const char *id) {
  const char **slot = IdSlot(index, id);
  if (!*slot) *slot = id, index->Count++;
}

void IndexObjectId(ZoadObject *obj, void *context) { PutIndexedId((IdIndex *)context, obj->Id); }

void CountObjectId(ZoadObject *, void *context) { ++*(size_t *)context; }

// 0 when id is free, else the message of a used id or out of memory.
int CheckIdFree(const char *id) {
  IdIndex *index = RunningParse ? &RunningParse->Ids : NULL;
  if (index && !index->Capacity && ++index->Checks > ID_INDEX_AFTER) {
    size_t count = 0;
    ForEachIdentifiedObject(CountObjectId, &count);
    if (!ResizeIdIndex(index, count + 16)) return HOSTERR_NOMEM;
    ForEachIdentifiedObject(IndexObjectId, index);
  }
  bool used = index && index->Capacity ? *IdSlot(index, id) != NULL : FindObjectById(id) != NULL;
  return used ? FailWithString(MSG_IdUsed, id) : 0;
}

// obj has just got its id: 0, or out of memory.
int RememberId(ZoadObject *obj) {
  IdIndex *index = RunningParse ? &RunningParse->Ids : NULL;
  if (!index || !index->Capacity) return 0;
  if (2 * (index->Count + 1) > index->Capacity && !ResizeIdIndex(index, index->Count + 1))
    return HOSTERR_NOMEM;
  PutIndexedId(index, obj->Id);
  return 0;
}

// ---- element text

// Appends character data to obj's text, folding runs of blanks.
int FoldText(ZoadObject *obj, const char *data, size_t length) {
  size_t used = obj->Text ? (size_t)obj->TextLength : 0;
  size_t capacity = obj->Text ? (size_t)obj->TextCapacity : 0;
  if (used + length + 1 > capacity) {
    size_t grow = length + 1 > 64 ? length + 1 : 64;
    size_t newCapacity = capacity + grow;
    // At least doubling: text delivered in many small pieces (one per
    // character reference) is copied a bounded number of times overall.
    if (newCapacity < 2 * capacity && 2 * capacity <= (size_t)INT_MAX) newCapacity = 2 * capacity;
    if (newCapacity > INT_MAX) return HOSTERR_NOMEM;
    char *buffer = (char *)HostAlloc(newCapacity, "newbuf");
    if (!buffer) return HOSTERR_NOMEM;
    if (used) memcpy(buffer, obj->Text, used);
    buffer[used] = 0;
    HostFree(obj->Text);
    obj->Text = buffer;
    obj->TextCapacity = (int)newCapacity;
  }
  char *t = obj->Text;
  size_t n = used;
  for (size_t i = 0; i < length; i++) {
    char c = data[i];
    if (IsBlank(c)) {
      if (n == 0 || t[n - 1] == ' ') continue;
      if (n >= 2 && t[n - 2] == '\\' && (t[n - 1] == 'n' || t[n - 1] == 't')) continue;
      c = ' ';
    }
    t[n++] = c;
  }
  t[n] = 0;
  obj->TextLength = (int)n;
  return 0;
}

// Takes obj's gathered text out of the object and finishes it: catalog
// text, or its escapes expanded; with singleLine it must hold no line break
// or tab. *out receives the string (a host allocation) on success.
int FinishText(ZoadObject *obj, int catalog, int singleLine, char **out) {
  char *s = obj->Text;
  obj->Text = NULL;
  obj->TextLength = obj->TextCapacity = 0;
  if (!s && !(s = HostStrDup("", "zotext"))) return HOSTERR_NOMEM;
  int err = catalog != -1 ? TranslateCatalogString(catalog, &s) : ParseEscapeCodes(&s, 0, 0, 0, 0);
  if (!err && singleLine && strpbrk(s, "\r\n\t")) err = LineError(MSG_InvalidCharsElement);
  if (err) {
    HostFree(s);
    return err;
  }
  *out = s;
  return 0;
}

// Stores a finished string in the pair of tag, freeing the pair's old string.
int StoreTextPair(ZoadObject *obj, uint32_t tag, char *s) {
  TagPair *pair = FindOrAddObjectTag(tag, obj, 0);
  if (!pair) {
    HostFree(s);
    return HOSTERR_NOMEM;
  }
  AttributeRow *row = RowByTag(obj->AttributeTable, tag);
  if (!row && UsesCommonTables(obj->ClassIndex)) row = RowByTag(CommonAttributes, tag);
  if (row && row->Type == TypeString) HostFree((void *)pair->Data);
  pair->Data = (intptr_t)s;
  return 0;
}

// ---- item lists

// Makes room for one more item string (and icon, for a Leaf).
int GrowItems(ElementFrame *frame, ZoadObject *obj, int withIcons) {
  if (frame->ItemCount < frame->ItemCapacity) return 0;
  if (frame->ItemCapacity > INT_MAX / 4) return HOSTERR_NOMEM;
  int capacity = frame->ItemCapacity ? frame->ItemCapacity * 2 : 4;
  char **strings = (char **)HostAllocClear(sizeof(char *) * (size_t)(capacity + 1), "newentries");
  if (!strings) return HOSTERR_NOMEM;
  int *icons = NULL;
  if (withIcons) {
    icons = (int *)HostAllocClear(sizeof(int) * (size_t)(capacity + 1), "newicons");
    if (!icons) {
      HostFree(strings);
      return HOSTERR_NOMEM;
    }
    if (obj->ItemIcons) memcpy(icons, obj->ItemIcons, sizeof(int) * (size_t)frame->ItemCount);
    HostFree(obj->ItemIcons);
    obj->ItemIcons = icons;
  }
  if (obj->ItemStrings) memcpy(strings, obj->ItemStrings, sizeof(char *) * (size_t)frame->ItemCount);
  HostFree(obj->ItemStrings);
  obj->ItemStrings = strings;
  frame->ItemCapacity = capacity;
  return 0;
}

// Appends s (taken over) with icon to the item list of frame's object.
int AppendItem(ElementFrame *frame, char *s, int icon) {
  ZoadObject *obj = frame->Object;
  int leaf = obj->ClassIndex == ClassLeaf;
  int err = GrowItems(frame, obj, leaf);
  if (err) {
    HostFree(s);
    return err;
  }
  obj->ItemStrings[frame->ItemCount] = s;
  if (leaf) obj->ItemIcons[frame->ItemCount] = icon;
  frame->ItemCount++;
  obj->ItemStrings[frame->ItemCount] = NULL;
  return 0;
}

// ---- notifications the loader adds

int AddOwnNotifications(ZoadObject *obj) {
  int cls = obj->ClassIndex;
  int err = 0;
  if (obj->Id) {
    TagPair *tags = obj->CreationTags;
    switch (cls) {
      case ClassMenuitem:
        err = AddNotification(obj, TAG_Menuitem_SelectedNotify);
        break;
      case ClassButton:
        err = AddNotification(obj, GetTagValue(TAG_Toggle, tags, 0) ? TAG_Button_Selected : TAG_Button_Pressed);
        break;
      case ClassToolbarButton:
        err = AddNotification(obj, GetTagValue(TAG_ToolbarButton_Type, tags, 0) != 0 ? TAG_Button_Selected
                                                                                  : TAG_Button_Pressed);
        break;
      case ClassAcceleratorItem:
        err = AddNotification(obj, TAG_AcceleratorItem_Pressed);
        break;
    }
    if (err) return err;
  }
  if (GetTagValue(TAG_ContextMenu, obj->CreationTags, 0)) err = AddNotification(obj, TAG_InternalContextMenu);
  return err;
}

// The names of a "notify" attribute, separated by ";".
int AddNotifyList(ZoadObject *obj, AttributeRow *tables[3], int own[3], int count, const char *list) {
  char *copy = HostStrDup(list, "tmpstr");
  if (!copy) return HOSTERR_NOMEM;
  int err = 0;
  for (char *p = copy; p && !err;) {
    while (*p == ' ') p++;
    char *semi = strchr(p, ';');
    if (semi) *semi = 0;
    if (*p) {
      int found = 0;
      for (int i = 0; i < count && !found && !err; i++)
        found = AddNotificationByName(tables[i], own[i], p, obj, &err);
      if (!found && !err) err = NamedLineError(MSG_UnknownNotification, "\"%s\" in line %d!", p);
    }
    p = semi ? semi + 1 : NULL;
  }
  HostFree(copy);
  return err;
}

int CopyAttribute(char **field, const char *value, const char *label) {
  char *copy = HostStrDup(value, label);
  if (!copy) return HOSTERR_NOMEM;
  HostFree(*field);
  *field = copy;
  return 0;
}

// ---- elements

int StartElement(const char *name, const char **attrs);

// Attribute values converted to ISO-8859-1: a copy of attrs whose values
// are new host strings, or attrs itself in UTF-8 mode.
int ConvertAttributes(const char **attrs, const char ***out) {
  *out = attrs;
  if (!IsoMode() || !attrs || !attrs[0]) return 0;
  size_t n = 0;
  while (attrs[n]) n += 2;
  const char **copy = (const char **)HostAllocClear(sizeof(char *) * (n + 1), "isoconv");
  if (!copy) return HOSTERR_NOMEM;
  for (size_t i = 0; i < n; i += 2) {
    copy[i] = attrs[i];
    size_t length = strlen(attrs[i + 1]);
    char *value = (char *)HostAlloc(length + 1, "isoconv");
    if (!value) {
      for (size_t j = 1; j < i; j += 2) HostFree((void *)copy[j]);
      HostFree(copy);
      return HOSTERR_NOMEM;
    }
    Utf8ToLatin1(attrs[i + 1], value, length);
    copy[i + 1] = value;
  }
  *out = copy;
  return 0;
}

void FreeConvertedAttributes(const char **converted, const char **attrs) {
  if (!converted || converted == attrs) return;
  for (size_t i = 0; converted[i]; i += 2) HostFree((void *)converted[i + 1]);
  HostFree(converted);
}

void PushFrame(uint32_t kind, int itemValue, ZoadObject *obj) {
  ElementFrame *frame = &ElementStack[++ElementDepth];
  frame->Kind = kind;
  frame->ItemValue = itemValue;
  frame->Object = obj;
  frame->ItemCount = 0;
  frame->ItemCapacity = 0;
  frame->LastChild = NULL;
}

// Links a new record into the tree where its element stands.
int PlaceObject(int cls, ZoadObject **out) {
  ElementFrame *top = Top();
  int textFlag = ClassTable[cls].TextFlag;
  *out = NULL;
  int detached = top->Kind == KindDynamicRoot ||
                 (top->Kind == KindApplication &&
                  (cls == ClassMenubar || cls == ClassMenu || cls == ClassMenuitem || cls == ClassAccelerator));
  if (detached) {
    DetachedNode *node = (DetachedNode *)HostAllocClear(sizeof(DetachedNode), "dynamicobj");
    if (!node) return HOSTERR_NOMEM;
    ZoadObject *obj;
    int err = CreateObjectRecord(cls, NULL, -1, &obj, textFlag, NULL);
    if (err) {
      HostFree(node);
      return err;
    }
    AppendDetached(node, obj);
    *out = obj;
    return 0;
  }
  if (cls == ClassApplication) {
    if (ApplicationObject) return LineError(MSG_OneApplication);
    int err = CreateObjectRecord(cls, NULL, -1, out, textFlag, NULL);
    if (!err) SetApplicationRecord(*out);
    return err;
  }
  if (cls == ClassWindow || cls == ClassDialog || cls == ClassFinddialog) {
    int err = CreateObjectRecord(cls, NULL, -1, out, textFlag, NULL);
    if (!err) LinkWindow(*out);
    return err;
  }
  if (!top->Object) return LineError(MSG_NotAllowedHere);
  // Columns come first, so a parent with a node or leaf has one as its last child.
  ZoadObject *last = top->LastChild;
  if (cls == ClassTreeColumn && last && (last->ClassIndex == ClassNode || last->ClassIndex == ClassLeaf))
    return ErrorCode(MSG_ColumnsFirst);
  // Linked through the frame's last child so that long child lists stay linear.
  int err = CreateObjectRecord(cls, NULL, -1, out, textFlag, NULL);
  if (err) return err;
  if (last)
    LinkAfter(last, *out);
  else
    LinkChild(top->Object, *out, -1);
  top->LastChild = *out;
  return 0;
}

int CreateElementObject(int cls, const char **attrs) {
  ElementFrame *top = Top();
  if (cls == ClassMenu && ElementDepth > 3) return ErrorCode(MSG_NoNestedSubmenus);
  if ((cls == ClassNode || cls == ClassLeaf) && top->Kind == KindTreeview) {
    ZoadObject *first = top->Object ? top->Object->FirstChild : NULL;
    if (!first || first->ClassIndex != ClassTreeColumn) return LineError(MSG_ColumnExpected);
  }
  const char **converted;
  int err = ConvertAttributes(attrs, &converted);
  if (err) return err;
  ZoadObject *obj;
  err = PlaceObject(cls, &obj);
  if (!err) err = BuildCreationTags(obj, converted, ClassTable[cls].Attributes, ClassTable[cls].Methods);
  FreeConvertedAttributes(converted, attrs);
  if (err) return err;
  PushFrame(ClassTable[cls].Kind, -1, obj);
  if (cls == ClassScrollgroup) {
    // The children of a scrollgroup live in an inner virtual group.
    const char *inner[] = {"Horiz", GetTagValue(TAG_Scrollgroup_Horiz, obj->CreationTags, 0) ? "True" : "False",
                           NULL};
    return StartElement("_Virtgroup", inner);
  }
  return 0;
}

int StartItem(const char **attrs) {
  ElementFrame *list = Top();
  ZoadObject *obj = list->Object;
  int leaf = obj->ClassIndex == ClassLeaf;
  int value = -1;
  if (leaf) obj->IconNumber = -1;
  const char **converted;
  int err = ConvertAttributes(attrs, &converted);
  if (err) return err;
  for (size_t i = 0; converted && converted[i] && !err; i += 2) {
    const char *name = converted[i], *text = converted[i + 1];
    if (!strcasecmp(name, "i18n")) {
      err = ParseNumberOrConstant(text, &value);
      continue;
    }
    if (leaf) {
      TagPair pair[2] = {};
      TagPair *cursor = pair;
      if (MatchXmlAttribute(ClassLeaf, LeafItemAttributes, 1, name, text, &cursor, &err)) {
        if (!err && pair[0].Tag == TAG_LeafItem_Icon) obj->IconNumber = (int)pair[0].Data;
        continue;
      }
    }
    err = NamedLineError(MSG_UnknownAttribute, "\"%s\" in line %d!", name);
  }
  FreeConvertedAttributes(converted, attrs);
  if (err) return err;
  PushFrame(KindItem, value, NULL);
  return 0;
}

int NoMatch(const char *name) {
  switch (Top()->Kind) {
    case KindRoot: return LineError(MSG_ApplicationExpected);
    case KindApplication: return LineError(MSG_WindowElementExpected);
    case KindWindow:
    case KindPageview: return LineError(MSG_GroupExpected);
    case KindMenubar: return LineError(MSG_MenuExpected);
    case KindMenu:
    case KindStatusbar:
    case KindListviewColumn:
    case KindAccelerator: return LineError(MSG_ItemExpected);
    case KindWidget:
    case KindTextWidget:
    case KindTextView:
    case KindMenuItem:
    case KindItem:
    case KindTreeColumn:
    case KindItemList: return LineError(MSG_NotAllowedHere);
    case KindListview: return LineError(MSG_ColumnExpected);
    case KindToolbar: return LineError(MSG_ButtonExpected);
    case KindNode: return LineError(MSG_NodeOrLeafExpected);
    case KindDynamicRoot: return ErrorCode(MSG_NotDynamic);
    case KindTreeview: return LineError(MSG_ColumnNodeOrLeafExpected);
    default: return NamedLineError(MSG_UnknownElement, "<%s> in line %d!", name);
  }
}

int StartElement(const char *name, const char **attrs) {
  if (ElementDepth >= ELEMENT_STACK_FRAMES - 1) return ErrorCode(MSG_TooManyNesting);
  uint32_t kind = Top()->Kind;
  for (int cls = 0; cls < CLASS_COUNT; cls++) {
    const char *element = ClassTable[cls].ElementName;
    if (element && (ClassTable[cls].ParentMask & kind) && !strcasecmp(name, element))
      return CreateElementObject(cls, attrs);
  }
  if (kind & (KindApplication | KindMenu | KindDynamicRoot)) {
    if (!strcasecmp(name, "menuitem")) return CreateElementObject(ClassMenuitem, attrs);
    if (!strcasecmp(name, "submenu")) return CreateElementObject(ClassMenu, attrs);
  }
  if (kind == KindItemList && !strcasecmp(name, "item")) return StartItem(attrs);
  return NoMatch(name);
}

// A menu inside a menu becomes a menu item carrying a submenu.
void RetagAsSubmenuItem(ZoadObject *obj) {
  for (TagPair *p = obj->CreationTags; p && p->Tag; p++) {
    if (p->Tag == TAG_Menu_Title)
      p->Tag = TAG_Menuitem_Title;
    else if (p->Tag == TAG_Menu_Disabled)
      p->Tag = TAG_Menuitem_Disabled;
  }
  obj->AttributeTable = ClassTable[ClassMenuitem].Attributes;
  obj->ClassIndex = ClassMenuitem;
  obj->HasSubmenu = 1;
}

int CountChildren(const ZoadObject *obj) {
  int n = 0;
  for (const ZoadObject *c = obj->FirstChild; c; c = c->Next) n++;
  return n;
}

int EndItemList(ElementFrame *frame) {
  ZoadObject *obj = frame->Object;
  int cls = obj->ClassIndex;
  if (cls == ClassRadio && frame->ItemCount == 0) return LineError(MSG_NeedItem);
  if (cls == ClassLeaf) {
    int columns = 0;
    for (int d = ElementDepth - 1; d > 0; d--) {
      if (ElementStack[d].Kind == KindTreeview) {
        columns = CountColumns(ElementStack[d].Object);
        break;
      }
    }
    if (frame->ItemCount > columns) return LineError(MSG_LeafTooManyItems);
    while (frame->ItemCount < columns) {
      char *pad = HostStrDup("", "padentry");
      if (!pad) return HOSTERR_NOMEM;
      int err = AppendItem(frame, pad, -1);
      if (err) return err;
    }
  }
  TagPair *pair = FindOrAddObjectTag(ItemsTagOf(cls), obj, 0);
  if (!pair) return HOSTERR_NOMEM;
  // The array stays owned by the record (ItemStrings); the pair hands it on.
  pair->Data = (intptr_t)obj->ItemStrings;
  return 0;
}

int EndItem(void) {
  ElementFrame *item = Top();
  ElementFrame *list = &ElementStack[ElementDepth - 1];
  ZoadObject *obj = list->Object;
  char *fresh = (char *)HostAllocClear(OBJECT_TEXT_INITIAL, "motext2");
  if (!fresh) return HOSTERR_NOMEM;
  char *s;
  int err = FinishText(obj, item->ItemValue, 1, &s);
  obj->Text = fresh;
  obj->TextLength = 0;
  obj->TextCapacity = OBJECT_TEXT_INITIAL;
  if (err) return err;
  return AppendItem(list, s, obj->IconNumber);
}

int EndFrame(const char *name) {
  ElementFrame *top = Top();
  ZoadObject *obj = top->Object;
  int err = 0;
  switch (top->Kind) {
    case KindMenu:
      if (ElementStack[ElementDepth - 1].Kind == KindMenu || !strcasecmp(name, "submenu"))
        RetagAsSubmenuItem(obj);
      break;
    case KindTextWidget:
    case KindTextView:
    case KindMenuItem: {
      char *s;
      err = FinishText(obj, obj->CatalogId, top->Kind != KindTextView, &s);
      if (!err) err = StoreTextPair(obj, TextTagOf(obj, top->Kind), s);
      break;
    }
    case KindItem:
      err = EndItem();
      break;
    case KindItemList:
      err = EndItemList(top);
      break;
    case KindListview:
    case KindTreeview:
      if (!obj->FirstChild) err = LineError(MSG_ColumnExpected);
      break;
    case KindToolbar:
      if (!obj->FirstChild) err = LineError(MSG_ButtonExpected);
      break;
    case KindStatusbar:
    case KindAccelerator:
      if (!obj->FirstChild) err = LineError(MSG_ItemExpected);
      break;
    case KindListviewColumn: {
      ZoadObject *first = ElementStack[ElementDepth - 1].Object->FirstChild;
      if (first != obj && CountChildren(first) != CountChildren(obj)) err = LineError(MSG_ItemsNotBalanced);
      break;
    }
  }
  if (err) return err;
  ElementDepth--;
  return 0;
}

int EndElement(const char *name) {
  ElementFrame *top = Top();
  if (!strcasecmp(name, "scrollgroup") && ElementDepth >= 2 && top->Object &&
      top->Object->ClassIndex == ClassVirtgroup && ElementStack[ElementDepth - 1].Object &&
      ElementStack[ElementDepth - 1].Object->ClassIndex == ClassScrollgroup) {
    int err = EndFrame("_Virtgroup");
    if (err) return err;
  }
  return EndFrame(name);
}

// ---- expat handlers

void Fail(ParseState *state, int code) {
  if (!state->Error) state->Error = code;
  XML_StopParser(state->Parser, XML_FALSE);
}

void XMLCALL XmlStartElement(void *userData, const XML_Char *name, const XML_Char **attrs) {
  ParseState *state = (ParseState *)userData;
  if (state->Error) return;
  int err = StartElement(name, attrs);
  if (err) Fail(state, err);
}

void XMLCALL XmlEndElement(void *userData, const XML_Char *name) {
  ParseState *state = (ParseState *)userData;
  if (state->Error || ElementDepth <= 0) return;
  int err = EndElement(name);
  if (err) Fail(state, err);
}

void XMLCALL XmlCharacterData(void *userData, const XML_Char *data, int length) {
  ParseState *state = (ParseState *)userData;
  if (state->Error || length <= 0) return;
  ElementFrame *top = Top();
  ZoadObject *target = NULL;
  if (top->Kind == KindTextWidget || top->Kind == KindTextView || top->Kind == KindMenuItem)
    target = top->Object;
  else if (top->Kind == KindItem && ElementDepth > 0)
    target = ElementStack[ElementDepth - 1].Object;
  if (!target) {
    for (int i = 0; i < length; i++) {
      if (!IsBlank(data[i])) {
        Fail(state, LineError(MSG_Syntax));
        return;
      }
    }
    return;
  }
  int err;
  if (IsoMode()) {
    char *buffer = (char *)HostAlloc((size_t)length + 1, "tmpbuf");
    if (!buffer) {
      Fail(state, HOSTERR_NOMEM);
      return;
    }
    size_t n = Utf8ToLatin1(data, buffer, (size_t)length);
    err = FoldText(target, buffer, n);
    HostFree(buffer);
  } else {
    err = FoldText(target, data, (size_t)length);
  }
  if (err) Fail(state, err);
}

}  // namespace

void ResetElementStack(void) { ResetElementStack(KindRoot); }

void ResetElementStack(uint32_t rootKind) {
  ElementDepth = 0;
  memset(&ElementStack[0], 0, sizeof(ElementStack[0]));
  ElementStack[0].Kind = rootKind;
  ElementStack[0].ItemValue = -1;
}

int XmlCurrentLine(void) {
  if (!RunningParse) return -1;
  XML_Size line = XML_GetCurrentLineNumber(RunningParse->Parser);
  return line > (XML_Size)INT_MAX ? INT_MAX : (int)line;
}

size_t Utf8ToLatin1(const char *src, char *dst, size_t count) {
  const unsigned char *s = (const unsigned char *)src;
  size_t i = 0, n = 0;
  while (i < count) {
    unsigned char b = s[i];
    if (b < 0x80) {
      dst[n++] = (char)b;
      i++;
      continue;
    }
    // Sequence length and the range of its second byte (RFC 3629).
    int need;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
      need = 1;
    else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      dst[n++] = '?';  // stray continuation byte or invalid lead
      i++;
      continue;
    }
    uint32_t cp = b & (0x3F >> need);
    size_t j = i + 1;
    int ok = 1;
    for (int k = 0; k < need; k++, j++) {
      unsigned char c = j < count ? s[j] : 0;
      unsigned char min = k == 0 ? lo : 0x80, max = k == 0 ? hi : 0xBF;
      if (j >= count || c < min || c > max) {
        ok = 0;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // A malformed sequence gives one '?' and resumes at the offending byte.
    dst[n++] = ok && cp <= 0xFF ? (char)cp : '?';
    i = j;
  }
  dst[n] = 0;
  return n;
}

int AddNotificationForRow(ZoadObject *obj, AttributeRow *row, NotifyRecord **out, int *created) {
  NotifyRecord **tail = &obj->Notifications;
  for (; *tail; tail = &(*tail)->Next) {
    if ((*tail)->Row && (*tail)->Row->Tag == row->Tag) {
      if (out) *out = *tail;
      if (created) *created = 0;
      return 0;
    }
  }
  NotifyRecord *rec = (NotifyRecord *)HostAllocClear(sizeof(NotifyRecord), "mn");
  if (!rec) return HOSTERR_NOMEM;
  rec->Row = row;
  rec->Object = obj;
  *tail = rec;
  if (out) *out = rec;
  if (created) *created = 1;
  return 0;
}

int AddNotification(ZoadObject *obj, uint32_t tag) {
  AttributeRow *row = RowByTag(obj->AttributeTable, tag);
  if (!row && UsesCommonTables(obj->ClassIndex)) row = RowByTag(CommonAttributes, tag);
  if (!row) return 0;
  return AddNotificationForRow(obj, row, NULL, NULL);
}

int AddNotificationByName(AttributeRow *table, int own, const char *name, ZoadObject *obj, int *error) {
  *error = 0;
  if (!table) return 0;
  for (AttributeRow *row = table; row->Tag; row++) {
    if (!row->Name || !(row->Flags & FlagN)) continue;
    if ((row->Flags & FlagO) && !own) continue;
    if (strcasecmp(row->Name, name) != 0) continue;
    int created = 0;
    *error = AddNotificationForRow(obj, row, NULL, &created);
    if (!*error && !created) *error = FailWithString(MSG_DoubleNotification, name);
    return 1;
  }
  return 0;
}

int BuildCreationTags(ZoadObject *obj, const char **attrs, AttributeRow *table, MethodRow *methods) {
  int cls = obj->ClassIndex;
  obj->AttributeTable = table;
  obj->MethodTable = methods;
  AttributeRow *tables[3];
  int own[3];
  int count = SearchTables(cls, table, tables, own);
  size_t always = 0;
  for (int i = 0; i < count; i++) {
    for (AttributeRow *row = tables[i]; row->Tag; row++) {
      row->Flags &= ~FlagGiven;
      if (row->Flags & FlagA) always++;
    }
  }
  size_t given = 0;
  while (attrs && attrs[2 * given]) given++;
  TagPair *list = (TagPair *)HostAllocClear(sizeof(TagPair) * (always + given + 1), "zotags");
  if (!list) return HOSTERR_NOMEM;
  obj->CreationTags = list;
  TagPair *cursor = list;
  for (size_t a = 0; a < given; a++) {
    const char *name = attrs[2 * a], *value = attrs[2 * a + 1];
    int err = 0;
    if (!strcasecmp(name, "id")) {
      if (int used = CheckIdFree(value)) return used;
      char *old = obj->Id, *id = HostStrDup(value, "zoid");
      if (!id) return HOSTERR_NOMEM;
      SetObjectId(obj, id);
      HostFree(old);
      err = RememberId(obj);
    } else if (!strcasecmp(name, "userdata")) {
      err = CopyAttribute(&obj->UserDataString, value, "zoud");
    } else if (!strcasecmp(name, "notifydata")) {
      err = CopyAttribute(&obj->NotifyData, value, "zoed");
    } else if (!strcasecmp(name, "notify")) {
      err = AddNotifyList(obj, tables, own, count, value);
    } else if (!strcasecmp(name, "i18n")) {
      err = ParseNumberOrConstant(value, &obj->CatalogId);
    } else {
      int matched = 0;
      for (int i = 0; i < count && !matched; i++)
        matched = MatchXmlAttribute(cls, tables[i], own[i], name, value, &cursor, &err);
      if (!matched) err = NamedLineError(MSG_UnknownAttribute, "\"%s\" in line %d!", name);
    }
    if (err) return err;
  }
  for (int i = 0; i < count; i++) {
    int err = AddDefaultTags(tables[i], cls, list, &cursor);
    if (err) return err;
  }
  return AddOwnNotifications(obj);
}

int ParseGuiXml(const char *text) {
  size_t length = text ? strlen(text) : 0;
  if (length > (size_t)INT_MAX) return HOSTERR_NOMEM;
  XML_Parser parser = XML_ParserCreate(NULL);
  if (!parser) return ErrorCode(MSG_XmlParserCreate);
  ParseState state = {parser, 0, {NULL, 0, 0, 0}};
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, XmlStartElement, XmlEndElement);
  XML_SetCharacterDataHandler(parser, XmlCharacterData);
  ParseState *outer = RunningParse;
  RunningParse = &state;
  int result = 0;
  if (XML_Parse(parser, text ? text : "", (int)length, 0) != XML_STATUS_ERROR) {
    if (ElementDepth != 0) result = ErrorCode(MSG_DeclarationsNotBalanced);
  } else if (!state.Error) {
    int line = XmlCurrentLine();
    result = FailWithFormat(MSG_XmlParse, "%s (line: %d)", XML_ErrorString(XML_GetErrorCode(parser)), line);
  } else {
    // Every message that names a line got it where the handler failed; the
    // image messages carry their image number instead.
    result = state.Error;
  }
  DropIdIndex(&state.Ids);
  // A parse run inside another added records the outer set does not hold.
  if (outer) DropIdIndex(&outer->Ids);
  RunningParse = outer;
  XML_ParserFree(parser);
  return result;
}
