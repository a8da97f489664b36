// Event delivery to scripts: the message table that the host hands to the
// script's handler for a queued notification record.
#include <string.h>

#include "velkara/backend.h"
#include "velkara/classes.h"
#include "velkara/lifecycle.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/tables.h"

namespace {

enum : uint32_t {
  TagLongClick = TAG_LongClick,
  MethodToolbarGetState = 0xf76b0234,
  MethodListGetEntry = 0x804280ec,
};

void SetStringField(CvVM vm, const char *key, const char *value) {
  HostApi->VM->PushString(vm, value ? value : "");
  HostApi->VM->SetField(vm, -2, key);
}

void SetNumberField(CvVM vm, const char *key, double value) {
  HostApi->VM->PushNumber(vm, value);
  HostApi->VM->SetField(vm, -2, key);
}

int Bits(intptr_t v, int shift, int mask) { return (int)(((uint32_t)v >> shift) & (uint32_t)mask); }

int ChildIndex(const ZoadObject *parent, const ZoadObject *child) {
  int i = 0;
  for (const ZoadObject *k = parent ? parent->FirstChild : NULL; k; k = k->Next, i++)
    if (k == child) return i;
  return -1;
}

// The text at index n of a NULL-terminated string array, or "".
const char *NthText(char **texts, int n) {
  if (!texts || n < 0) return "";
  for (int i = 0; texts[i]; i++)
    if (i == n) return texts[i];
  return "";
}

const char *EntryName(const ListtreeEntry *e) {
  if (!e) return "Off";
  return e->Name && *e->Name ? e->Name : "(none)";
}

// The row and column of a list event value (-1 both for -1).
void SetRowColumn(CvVM vm, intptr_t value) {
  bool none = (int32_t)value == -1;
  SetNumberField(vm, "row", none ? -1 : Bits(value, 8, 0x3fffff));
  SetNumberField(vm, "column", none ? -1 : Bits(value, 0, 0xff));
}

void SetItemField(CvVM vm, const NotifyRecord *r) {
  const ListtreeEntry *e = (const ListtreeEntry *)r->Item;
  SetStringField(vm, "item", e && e->Name && *e->Name ? e->Name : "(none)");
}

// The attribute read back from the widget for the trigger value.
intptr_t ReadTrigger(const NotifyRecord *r, ZoadObject *o) {
  uint32_t tag = r->Row->Tag;
  if (!o || !o->BackendObject || o->ClassIndex == ClassAcceleratorItem) return 0;
  if (tag == TAG_ContextMenu) return 0;
  uint32_t read = tag;
  if (tag == TAG_Menuitem_SelectedNotify && o->ClassIndex == ClassMenuitem) read = TAG_Menuitem_Selected;
  else if (tag == TAG_Combobox_Selected && o->ClassIndex == ClassCombobox) read = TAG_Textentry_Text;
  else if (tag == TagLongClick) read = TAG_Listview_Active;
  intptr_t value = 0;
  GetWidgetAttr(read, o->BackendObject, &value);
  return value;
}

void SetTriggerValue(CvVM vm, NotifyRecord *r, ZoadObject *o) {
  uint32_t tag = r->Row->Tag;
  const char *key = "triggervalue";
  if (tag == TAG_ToolbarButton_SelectedNotify && o && o->ClassIndex == ClassToolbarButton) {
    ZoadObject *bar = o->Parent;
    intptr_t state = 0;
    if (bar && bar->BackendObject)
      state = DoMethodWords(bar->BackendObject, 3, (intptr_t)MethodToolbarGetState,
                            (intptr_t)ChildIndex(bar, o), (intptr_t)TAG_ToolbarButtonSelectedState);
    SetNumberField(vm, key, (double)state);
    return;
  }
  intptr_t value = ReadTrigger(r, o);
  switch (tag) {
    case TAG_Treeview_Active:
    case TAG_Treeview_DoubleClick:
      if (o && o->ClassIndex == ClassTreeview) {
        intptr_t active = 0;
        if (o->BackendObject) GetWidgetAttr(TAG_Treeview_Active, o->BackendObject, &active);
        SetStringField(vm, key, EntryName((const ListtreeEntry *)active));
        return;
      }
      break;
    case TAG_TitleClick:
      SetNumberField(vm, key, (double)r->EventValue);
      return;
    case TAG_ValueChange:
    case TAG_AbortEditing: {
      intptr_t ev = r->EventValue;
      if ((uint32_t)ev & 0x40000000u) {
        SetNumberField(vm, key, ((uint32_t)ev & 0x80000000u) ? 1 : 0);
        return;
      }
      int column = Bits(ev, 0, 0xff);
      if (o && o->ClassIndex == ClassTreeview) {
        const ListtreeEntry *e = (const ListtreeEntry *)r->Item;
        SetStringField(vm, key, e ? NthText(e->Texts, column) : "");
      } else if (o && o->ClassIndex == ClassListview && o->BackendObject) {
        char **entry = NULL;
        DoMethodWords(o->BackendObject, 4, (intptr_t)MethodListGetEntry,
                      (intptr_t)Bits(ev, 8, 0x3fffff), (intptr_t)0, (intptr_t)&entry);
        SetStringField(vm, key, NthText(entry, column));
      } else {
        SetStringField(vm, key, "");
      }
      return;
    }
    case TAG_DropFile: {
      HostApi->VM->NewTable(vm);
      int i = 0;
      for (const char *p = r->DroppedFiles; p && *p; p += strlen(p) + 1, i++) {
        HostApi->VM->PushString(vm, p);
        HostApi->VM->RawSetI(vm, -2, i);
      }
      HostApi->VM->SetField(vm, -2, key);
      HostFree(r->DroppedFiles);
      r->DroppedFiles = NULL;
      return;
    }
    case TAG_Texteditor_Color:
      SetNumberField(vm, key, (double)(value & 0xffffff));
      return;
    case TAG_Textentry_Text:
    case TAG_Acknowledge:
      SetStringField(vm, key, (const char *)value);
      return;
    case TAG_Orientation: {
      const char *name = "(none)";
      for (const ValueTable *v = OrientationValues; v->Name; v++)
        if (v->Value == value) name = v->Name;
      SetStringField(vm, key, name);
      return;
    }
    case TAG_SortOrder:
      SetStringField(vm, key, value == 0 ? "Ascending" : value == 1 ? "Descending" : "(none)");
      return;
    default:
      break;
  }
  if (tag == TAG_Combobox_Selected && o && o->ClassIndex == ClassCombobox) {
    SetStringField(vm, key, (const char *)value);
    return;
  }
  if (tag == TAG_RGB && value) {
    // Three 32-bit words, each component in every byte: the top byte of each.
    const uint32_t *rgb = (const uint32_t *)value;
    value = (intptr_t)(((rgb[0] >> 24) << 16) | ((rgb[1] >> 24) << 8) | (rgb[2] >> 24));
  }
  SetNumberField(vm, key, (double)(int32_t)value);
}

// The text of the entry "name: text" of a NotifyData list for the row name.
void SetNotifyData(CvVM vm, const char *data, const char *name) {
  if (!data || !name) return;
  size_t nameLen = strlen(name);
  const char *p = data;
  while (*p) {
    while (*p == ' ') p++;
    const char *end = strchr(p, ';');
    if (!end) end = p + strlen(p);
    if ((size_t)(end - p) > nameLen && p[nameLen] == ':') {
      char head[256];
      if (nameLen < sizeof(head)) {
        memcpy(head, p, nameLen);
        head[nameLen] = 0;
        if (HostStrCaseCmp(head, name) == 0) {
          const char *v = p + nameLen + 1;
          while (*v == ' ' && v < end) v++;
          HostApi->VM->PushBytes(vm, v, (size_t)(end - v));
          HostApi->VM->SetField(vm, -2, "notifydata");
          return;
        }
      }
    }
    if (!*end) break;
    p = end + 1;
  }
}

}  // namespace

void FillEventMessage(CvVM vm, uintptr_t handler, void *record) {
  (void)handler;
  NotifyRecord *r = (NotifyRecord *)record;
  if (!vm || !r || !r->Row || !HostApi || !HostApi->VM) return;
  ZoadObject *o = r->Object;
  uint32_t tag = r->Row->Tag;
  int cls = o ? o->ClassIndex : -1;

  SetStringField(vm, "class", o ? ScriptClassName(cls) : "");
  SetStringField(vm, "attribute", r->Row->Name);
  SetStringField(vm, "id", o && o->Id ? o->Id : "(none)");
  if (r->ParentId) {
    SetStringField(vm, "parent", r->ParentId);
    HostFree(r->ParentId);
    r->ParentId = NULL;
  }
  if (tag == TAG_DropFile) {
    SetNumberField(vm, "x", Bits(r->EventValue, 16, 0xffff));
    SetNumberField(vm, "y", Bits(r->EventValue, 0, 0xffff));
  } else if (tag == TAG_SizeChange) {
    SetNumberField(vm, "width", Bits(r->EventValue, 16, 0xffff));
    SetNumberField(vm, "height", Bits(r->EventValue, 0, 0xffff));
  } else if (tag == TAG_ContextMenu) {
    SetNumberField(vm, "x", (double)r->X);
    SetNumberField(vm, "y", (double)r->Y);
  }
  bool cell = tag == TAG_ContextMenu || tag == TAG_ValueChange || tag == TAG_AbortEditing;
  if (cell && cls == ClassListview) SetRowColumn(vm, r->EventValue);
  else if (cell && cls == ClassTreeview) SetItemField(vm, r);
  else if (tag == TAG_ContextMenu && cls == ClassTexteditor)
    SetNumberField(vm, "cursorpos", (double)r->EventValue);

  SetTriggerValue(vm, r, o);

  if (o && o->UserDataRef != -1) {
    HostApi->VM->RefPush(vm, o->UserDataRef);
    HostApi->VM->SetField(vm, -2, "zoaduserdata");
  } else if (o && o->UserDataString) {
    SetStringField(vm, "zoaduserdata", o->UserDataString);
  }
  if (o) SetNotifyData(vm, o->NotifyData, r->Row->Name);
}
