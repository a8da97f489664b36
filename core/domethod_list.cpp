// The Listview methods of the DoMethod command: the core side of every
// method of a list. Entries given by the script become a NULL-terminated
// array of host strings (one per column, icons turned into inline image
// codes); the array comes in front of the position for Insert and Rename.
// InsertColumn and RemoveColumn make and free the column's object record
// around the backend call, GetSelection asks the backend row by row, and
// GetEntry turns the backend's entry block into script values.
#include <stdlib.h>
#include <stdio.h>
#include <string.h>

#include "velkara/backend.h"
#include "velkara/domethod.h"
#include "velkara/errors.h"
#include "velkara/methods.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/services.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

namespace {

const intptr_t PositionLast = -2;

CvVMTable *VM() { return HostApi->VM; }

bool IconColumn(ZoadObject *column) {
  return GetTagValue(TAG_ListviewColumn_Icon, column->CreationTags, 0) != 0;
}

// One cell text of a new entry: a copy of the script's text, prefixed with
// the inline image code of icon (-1: none), which the escape parser turns
// into a reference to the cached image.
int MakeCellText(ZoadObject *column, int icon, const char *text, char **out) {
  *out = NULL;
  char prefix[32];
  int plen = icon == -1 ? 0 : snprintf(prefix, sizeof prefix, "\033A[%d] ", icon);
  size_t tlen = strlen(text);
  char *s = (char *)HostAlloc((size_t)plen + tlen + 1, "newentry");
  if (!s) return HOSTERR_NOMEM;
  memcpy(s, prefix, (size_t)plen);
  memcpy(s + plen, text, tlen + 1);
  if (icon != -1) {
    int type = GetTagValue(TAG_ListviewColumn_IconType, column->CreationTags, UseIconsDefault) == 1;
    int scale = (int)GetTagValue(TAG_ListviewColumn_IconScale, column->CreationTags, ScaleGui);
    if (int rc = ParseEscapeCodes(&s, 1, type, scale, 1)) {
      HostFree(s);
      return rc;
    }
  }
  *out = s;
  return 0;
}

}  // namespace

// The array and its strings are host allocations ("newentry").
int MakeListEntry(CvVM vm, ZoadObject *list, int *arg, char ***out) {
  *out = NULL;
  int columns = CountColumns(list);
  char **entry = (char **)HostAllocClear(((size_t)columns + 1) * sizeof(char *), "newentry");
  if (!entry) return HOSTERR_NOMEM;
  int i = 0;
  for (ZoadObject *col = list->FirstChild; i < columns; col = col->Next, i++) {
    int icon = -1;
    if (IconColumn(col)) {
      double d = 0;
      if (int rc = CheckNumberArg(vm, (*arg)++, &d)) {
        FreePointerArray((void **)entry);
        return rc;
      }
      icon = ToInt32(d);
      if (icon < 0) icon = -1;
    }
    const char *text = NULL;
    int rc = CheckStringArg(vm, (*arg)++, &text);
    if (!rc) rc = MakeCellText(col, icon, text, &entry[i]);
    if (rc) {
      FreePointerArray((void **)entry);
      return rc;
    }
  }
  *out = entry;
  return 0;
}

namespace {

// GetSelection: the selected rows in a new table at keys 0, 1, 2, ...
int PushSelection(CvVM vm, ZoadObject *list, int *pushed) {
  intptr_t count = 0;
  GetWidgetAttr(list, TAG_Entries, list->BackendObject, &count);
  VM()->NewTable(vm);
  int table = VM()->GetTop(vm);
  intptr_t row = -1;
  // Never more answers than rows: a list that kept answering would
  // otherwise hold the command forever.
  for (intptr_t n = 0; n <= count; n++) {
    DoMethodWords(list, 2, (intptr_t)MID_ListGetSelection, (intptr_t)&row);
    if (row < 0) break;
    VM()->PushNumber(vm, (double)row);
    VM()->RawSetI(vm, table, (int)n);
  }
  *pushed = 1;
  return 0;
}

// GetEntry: per leading column the icon value (with icons asked, on icon
// columns) and the text without its inline image code.
int PushEntry(CvVM vm, ZoadObject *list, intptr_t block, bool icons, int *pushed) {
  int columns = CountColumns(list);
  int values = columns + (icons ? CountIconColumns(list) : 0);
  if (!VM()->CheckStack(vm, values + 1)) return HOSTERR_NOMEM;
  const intptr_t *words = block ? *(const intptr_t *const *)block : NULL;
  // Texts are read only from inside the list's string buffer, which holds
  // the whole block.
  const char *low = list->HostStringBuffer;
  const char *high = low ? low + (list->HostStringCapacity > 0 ? list->HostStringCapacity : 0) : low;
  int w = 0;
  int i = 0;
  for (ZoadObject *col = list->FirstChild; i < columns; col = col->Next, i++) {
    if (icons && IconColumn(col)) {
      intptr_t value = words ? words[w++] : -1;
      VM()->PushNumber(vm, (double)(int32_t)value);
    }
    const char *text = words ? (const char *)words[w++] : NULL;
    if (!text || text < low || text >= high) text = "";
    if (text[0] == '\033' && text[1] == 'A' && text[2] == '[') {
      const char *close = strchr(text, ']');
      if (close) text = close[1] ? close + 2 : close + 1;
    }
    VM()->PushString(vm, text);
  }
  *pushed = values;
  return 0;
}

// InsertColumn: the column's record at the position asked for, keeping
// the tag list (and the strings in it) as its creation tags; the message
// then names the position, the record, the new count and the list.
int MakeColumnRecord(ZoadObject *obj, int count, MethodArgs *args) {
  intptr_t *message = args->Message;
  intptr_t p = message[1];
  if (p == PositionLast || p >= count) p = count;
  else if (p < 0) p = 0;
  const char *newId = (const char *)message[2];
  TagPair *tags = args->TagList;
  if (!tags) {
    tags = (TagPair *)HostAllocClear(sizeof(TagPair), "taglist");
    if (!tags) return HOSTERR_NOMEM;
    tags[0] = TagPair{TAG_DONE, 0};
  }
  ZoadObject *col = NULL;
  int rc = CreateObjectRecord(ClassListviewColumn, obj, (int)p, &col, 0, newId && *newId ? newId : NULL);
  if (rc) {
    if (tags != args->TagList) HostFree(tags);
    return rc;
  }
  col->CreationTags = tags;
  col->Parent = obj;
  args->TagList = NULL;
  message[1] = p;
  message[2] = (intptr_t)col;
  message[3] = count + 1;
  message[4] = (intptr_t)obj;
  return 0;
}

// RemoveColumn: the column's record leaves the list (*removed, freed once
// the backend is done with it); the message names the position, the old
// count and the list.
int TakeColumnRecord(ZoadObject *obj, int count, intptr_t *message, ZoadObject **removed) {
  if (count == 0) return HOSTERR_WRONG_USAGE;
  intptr_t p = message[1];
  if (p == PositionLast || p >= count) p = count - 1;
  else if (p < 0) p = 0;
  *removed = obj->FirstChild;
  for (intptr_t i = 0; i < p; i++) *removed = (*removed)->Next;
  UnlinkObject(*removed);
  message[1] = p;
  message[2] = 0;
  message[3] = count;
  message[4] = (intptr_t)obj;
  return 0;
}

}  // namespace

int NumberOrName(CvVM vm, int n, const ValueTable *table, intptr_t *word) {
  int t = VM()->Type(vm, n);
  double d = 0;
  const char *s = NULL;
  if (t == CV_TNUMBER || t == CV_TBOOLEAN) {
    if (int rc = CheckNumberArg(vm, n, &d)) return rc;
    *word = ToInt32(d);
    return 0;
  }
  if (int rc = CheckStringArg(vm, n, &s)) return rc;
  bool digits = (s[0] >= '0' && s[0] <= '9') || (s[0] == '-' && s[1] >= '0' && s[1] <= '9');
  if (digits) {
    *word = ToInt32(strtod(s, NULL));
    return 0;
  }
  return LookupName(table, s, word);
}

int CallListMethod(CvVM vm, ZoadObject *obj, MethodRow *row, int base, int *pushed) {
  *pushed = 0;
  uint32_t id = row->Id;
  if (id == MID_ListGetSelection) return PushSelection(vm, obj, pushed);
  if ((id == MID_ListInsertColumn || id == MID_ListRemoveColumn) && CoreListCalls.IsListBox(obj->BackendObject))
    return ErrorCode(MSG_ColumnsOnlyListview);
  MethodArgs args;
  int rc = MarshalMethodArgs(vm, obj, row, base, &args);
  intptr_t *message = args.Message;

  // Column records, and methods that need no backend call
  ZoadObject *removed = NULL;
  bool send = true;
  if (!rc) {
    int count = CountColumns(obj);
    switch (id) {
      case MID_ListExchange:
      case MID_ListMove:
        // Rows of a list sorted by a column keep the sorted order.
        if (HasSortableColumn(obj)) send = false;
        break;
      case MID_ListGetColumnID: {
        intptr_t p = message[1] == PositionLast ? count - 1 : message[1];
        ZoadObject *col = p >= 0 && p < count ? GetColumnChild(obj, (int)p) : NULL;
        if (!col) {
          rc = HOSTERR_WRONG_USAGE;
          break;
        }
        VM()->PushString(vm, col->Id ? col->Id : "(none)");
        *pushed = 1;
        send = false;
        break;
      }
      case MID_ListInsertColumn:
        rc = MakeColumnRecord(obj, count, &args);
        break;
      case MID_ListRemoveColumn:
        rc = TakeColumnRecord(obj, count, message, &removed);
        break;
      default:
        break;
    }
  }

  // Send
  intptr_t result = 0;
  if (!rc && send) {
    int error = 0;
    result = DoWidgetMethod(obj, obj->BackendObject, message, &error);
    if (error) rc = error;
  }
  // The column leaves the list before the backend removes its cells and is
  // freed only once the backend is done with it.
  if (removed) FreeObjectTree(vm, removed, 1, 0, 1);
  FreeMethodArgs(&args);
  if (rc || !send) return rc;

  // Results
  if (id == MID_ListGetEntry) return PushEntry(vm, obj, args.EntryResult, message[2] != 0, pushed);
  *pushed = PushMethodResults(vm, row, result, &args);
  return 0;
}
