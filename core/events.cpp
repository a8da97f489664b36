// Event delivery to scripts: the message table that the host hands to the
// script's handler for a queued notification record, and the synchronous
// calls of that handler for answers that widgets need at once.
#include <limits.h>
#include <math.h>
#include <stddef.h>
#include <string.h>

#include "velkara/backend.h"
#include "velkara/classes.h"
#include "velkara/errors.h"
#include "velkara/events.h"
#include "velkara/holds.h"
#include "velkara/lifecycle.h"
#include "velkara/methods.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/services.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

namespace {

void SetStringField(CvVM vm, const char *key, const char *value) {
  HostApi->VM->PushString(vm, value ? value : "");
  HostApi->VM->SetField(vm, -2, key);
}

void SetNumberField(CvVM vm, const char *key, double value) {
  HostApi->VM->PushNumber(vm, value);
  HostApi->VM->SetField(vm, -2, key);
}

// The names of the fields that every message carries. They are kept as
// strings of the VM that fills the messages (registry references, made at
// the application's first message and given back with the application): a
// field stored under a kept name spares the VM hashing and looking up the
// name's text on each event. Messages filled in another VM store their
// fields by text.
enum KeptKey { KeyClass, KeyAttribute, KeyId, KeyTriggerValue, KeptKeyCount };
const char *const KeptKeyNames[KeptKeyCount] = {"class", "attribute", "id", "triggervalue"};

struct KeptKeys {
  CvVM Vm = NULL;
  int Refs[KeptKeyCount] = {};
} Keys;

// Makes the kept names in vm; false (nothing kept) when the VM cannot.
bool KeepKeys(CvVM vm) {
  const CvVMTable *V = HostApi->VM;
  for (int k = 0; k < KeptKeyCount; k++) {
    V->PushString(vm, KeptKeyNames[k]);
    int ref = V->RefCreate(vm);
    if (ref <= 0) {
      while (k-- > 0) V->RefFree(vm, Keys.Refs[k]);
      return false;
    }
    Keys.Refs[k] = ref;
  }
  Keys.Vm = vm;
  return true;
}

// Pushes the kept name of key, above the message table, when vm keeps it.
// Once the value is pushed above it, StoreField stores the field.
bool PushKey(CvVM vm, KeptKey key) {
  if (Keys.Vm != vm && (Keys.Vm || !KeepKeys(vm))) return false;
  HostApi->VM->RefPush(vm, Keys.Refs[key]);
  return true;
}

// Stores the value on top as the message table's field key; pushed says
// whether PushKey put the name below the value.
void StoreField(CvVM vm, KeptKey key, bool pushed) {
  if (pushed) HostApi->VM->SetTable(vm, -3);
  else HostApi->VM->SetField(vm, -2, KeptKeyNames[key]);
}

void SetStringField(CvVM vm, KeptKey key, const char *value) {
  bool pushed = PushKey(vm, key);
  HostApi->VM->PushString(vm, value ? value : "");
  StoreField(vm, key, pushed);
}

void SetNumberField(CvVM vm, KeptKey key, double value) {
  bool pushed = PushKey(vm, key);
  HostApi->VM->PushNumber(vm, value);
  StoreField(vm, key, pushed);
}

// A string field that the record's every message carries alike (slot 0
// the class name, 1 the attribute name, 2 the id): pushed from the VM's
// registry after the first message, which spares the VM hashing and looking
// up the text on each event; the text itself (text()) is then not asked
// for. A message filled in another VM pushes the text.
template <typename Text>
void SetKeptStringField(CvVM vm, NotifyRecord *r, int slot, KeptKey key, Text text) {
  const CvVMTable *V = HostApi->VM;
  bool pushed = PushKey(vm, key);
  if (!r->MessageVM) r->MessageVM = vm;
  int *ref = &r->MessageRefs[slot];
  if (r->MessageVM != vm) {
    V->PushString(vm, text());
  } else if (*ref > 0) {
    V->RefPush(vm, *ref);
  } else {
    V->PushString(vm, text());
    V->PushValue(vm, -1);
    int made = V->RefCreate(vm);
    *ref = made > 0 ? made : 0;
  }
  StoreField(vm, key, pushed);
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

// The tree entry a tree event names: its Item word holds the entry's user
// part. The event is read later than it was posted, so the entry is used
// only while the tree still holds it.
const ListtreeEntry *ItemEntry(const NotifyRecord *r, ZoadObject *o) {
  if (!r->Item || !o || !o->BackendObject) return NULL;
  const ListtreeEntry *e =
      (const ListtreeEntry *)((uintptr_t)r->Item - offsetof(ListtreeEntry, First));
  return TreeHoldsEntry(o, e) ? e : NULL;
}

void SetItemField(CvVM vm, const NotifyRecord *r) {
  const ListtreeEntry *e = ItemEntry(r, r->Object);
  SetStringField(vm, "item", e && e->Name && *e->Name ? e->Name : "(none)");
}

// The attribute read back from the widget for the trigger value.
intptr_t ReadTrigger(const NotifyRecord *r, ZoadObject *o) {
  uint32_t tag = r->Row->Tag;
  if (o && !o->BackendObject && tag == TAG_SortOrder) {
    intptr_t order = 0;
    return CoreListCalls.GetColumnAttr(o, TAG_SortOrder, &order) ? order : 0;
  }
  if (!o || !o->BackendObject || o->ClassIndex == ClassAcceleratorItem) return 0;
  if (tag == TAG_ContextMenu) return 0;
  uint32_t read = tag;
  if (tag == TAG_Menuitem_SelectedNotify && o->ClassIndex == ClassMenuitem) read = TAG_Menuitem_Selected;
  else if (tag == TAG_Combobox_Selected && o->ClassIndex == ClassCombobox) read = TAG_Textentry_Text;
  else if (tag == TAG_LongClick) read = TAG_Listview_Active;
  intptr_t value = 0;
  GetWidgetAttr(o, read, o->BackendObject, &value);
  return value;
}

void SetTriggerValue(CvVM vm, NotifyRecord *r, ZoadObject *o) {
  uint32_t tag = r->Row->Tag;
  const KeptKey key = KeyTriggerValue;
  if (tag == TAG_ToolbarButton_SelectedNotify && o && o->ClassIndex == ClassToolbarButton) {
    ZoadObject *bar = o->Parent;
    intptr_t state = 0;
    // The bar answers through the pointer in the message's last word.
    if (bar && bar->BackendObject)
      DoMethodWords(bar, 4, (intptr_t)MID_ToolGet,
                    (intptr_t)ChildIndex(bar, o), (intptr_t)TAG_ToolbarButtonSelectedState,
                    (intptr_t)&state);
    SetNumberField(vm, key, (double)state);
    return;
  }
  // A slider's level is the one its record last saw (its event's, or the
  // one a Set gave it), which is the widget's: the widget is not asked again.
  if (tag == TAG_Slider_Level && o && o->ClassIndex == ClassSlider && o->BackendObject) {
    SetNumberField(vm, key, (double)(int32_t)r->LastValue);
    return;
  }
  intptr_t value = ReadTrigger(r, o);
  switch (tag) {
    case TAG_Treeview_Active:
    case TAG_Treeview_DoubleClick:
      if (o && o->ClassIndex == ClassTreeview) {
        intptr_t active = 0;
        if (o->BackendObject) GetWidgetAttr(o, TAG_Treeview_Active, o->BackendObject, &active);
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
        const ListtreeEntry *e = ItemEntry(r, o);
        SetStringField(vm, key, e ? NthText(e->Texts, column) : "");
      } else if (o && o->ClassIndex == ClassListview && o->BackendObject) {
        // GetEntry answers with a block whose first word points to the
        // row's array of texts.
        char ***block = NULL;
        DoMethodWords(o, 4, (intptr_t)MID_ListGetEntry,
                      (intptr_t)Bits(ev, 8, 0x3fffff), (intptr_t)0, (intptr_t)&block);
        SetStringField(vm, key, NthText(block ? *block : NULL, column));
      } else {
        SetStringField(vm, key, "");
      }
      return;
    }
    case TAG_DropFile: {
      bool pushed = PushKey(vm, key);
      HostApi->VM->NewTable(vm);
      int i = 0;
      for (const char *p = r->DroppedFiles; p && *p; p += strlen(p) + 1, i++) {
        HostApi->VM->PushString(vm, p);
        HostApi->VM->RawSetI(vm, -2, i);
      }
      StoreField(vm, key, pushed);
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

  if (o) {
    SetKeptStringField(vm, r, 0, KeyClass, [cls] { return ScriptClassName(cls); });
    SetKeptStringField(vm, r, 1, KeyAttribute, [r] { return r->Row->Name ? r->Row->Name : ""; });
    // The id the reference was made for may have gone since (an id lent
    // for the time of a call): a reference for another id is made anew.
    const char *id = o->Id;
    if (id != r->MessageId && r->MessageVM == vm) {
      if (r->MessageRefs[2] > 0) HostApi->VM->RefFree(vm, r->MessageRefs[2]);
      r->MessageRefs[2] = 0;
      r->MessageId = id;
    }
    SetKeptStringField(vm, r, 2, KeyId, [id] { return id ? id : "(none)"; });
  } else {
    SetStringField(vm, KeyClass, "");
    SetStringField(vm, KeyAttribute, r->Row->Name);
    SetStringField(vm, KeyId, "(none)");
  }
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

void ForgetMessageKeys(CvVM vm) {
  // Made in the VM of a message, which may be a thread of vm's: the
  // registry they are in is the same.
  if (Keys.Vm && vm && HostApi && HostApi->VM)
    for (int k = 0; k < KeptKeyCount; k++) HostApi->VM->RefFree(vm, Keys.Refs[k]);
  Keys = KeptKeys();
}

// ---------------------------------------------------------------- synchronous calls

namespace {

enum : uintptr_t { SyncCallTag = CV_TAG_SYNCCALL };

// A script number as an int: truncated toward zero, limited to the int
// range; NaN gives 0.
int NumberToInt(double v) {
  if (isnan(v)) return 0;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

// A prepared call: the handler function and its new message table are on
// the stack above Base.
struct ScriptCall {
  CvVM Vm;
  int Base;
  int UserDataRef;
};

// Pushes the "Velkara" handler and a message table holding "action".
// Returns 0 with *isFunction 1 when the call can go on; 0 with *isFunction 0
// when the handler is not a function (nothing is left on the stack); 1055
// when no handler is installed or there is no VM; 1000 when the stack
// cannot grow.
int BeginCall(CvVM vm, ScriptCall *call, int *isFunction) {
  *isFunction = 0;
  if (!vm || !HostApi || !HostApi->VM) return HOSTERR_WRONG_USAGE;
  const CvVMTable *V = HostApi->VM;
  call->Vm = vm;
  call->UserDataRef = CV_NOREF;
  int ref = GetEventHandlerRef(vm, "Velkara", &call->UserDataRef);
  if (ref == CV_NOREF) return HOSTERR_WRONG_USAGE;
  if (!V->CheckStack(vm, 8)) return HOSTERR_NOMEM;
  call->Base = V->GetTop(vm);
  V->RefPush(vm, ref);
  if (V->Type(vm, -1) != CV_TFUNCTION) {
    V->SetTop(vm, call->Base);
    return 0;
  }
  *isFunction = 1;
  V->NewTable(vm);
  SetStringField(vm, "action", "Velkara");
  return 0;
}

// Adds "userdata" and the record's message fields, runs the handler with
// host tag 33 raised, and leaves its results on the stack. 0 or the call's
// error (the stack is then back at Base).
int RunCall(ScriptCall *call, NotifyRecord *record, int results) {
  CvVM vm = call->Vm;
  const CvVMTable *V = HostApi->VM;
  if (call->UserDataRef != CV_NOREF) {
    V->RefPush(vm, call->UserDataRef);
    V->SetField(vm, -2, "userdata");
  }
  // The widget is in the middle of its own work (sorting its rows,
  // painting, opening an editor): while the call runs it holds its object.
  HoldScope hold(HoldSyncCall, record ? record->Object : NULL, NULL, NULL);
  if (!hold) {
    V->SetTop(vm, call->Base);
    return NestingErrorCode();
  }
  FillEventMessage(vm, EventHandlerHandle, record);
  // Tag 33 stays raised until the outermost call returns.
  bool outermost = HoldsOpen(HoldSyncCall) == 1;
  if (outermost) HostSetTag(SyncCallTag, 1);
  int rc = V->CallProtected(vm, 1, results, 0);
  if (outermost) HostSetTag(SyncCallTag, 0);
  if (rc) V->SetTop(vm, call->Base);
  return rc;
}

// The result on top of the stack by the list rule (a number or numeric
// string; nil gives 1 when nilGivesOne; anything else 1055), popped with
// everything above Base.
int TakeResult(ScriptCall *call, bool nilGivesOne, int *out) {
  CvVM vm = call->Vm;
  const CvVMTable *V = HostApi->VM;
  int type = V->Type(vm, -1);
  int rc = 0;
  if (type == CV_TNUMBER || type == CV_TSTRING) {
    // The host's conversion: a string that is no number gives 0.
    if (out) *out = NumberToInt(V->ToNumber(vm, -1));
  } else if (type == CV_TNIL && nilGivesOne) {
    if (out) *out = 1;
  } else {
    rc = HOSTERR_WRONG_USAGE;
  }
  V->SetTop(vm, call->Base);
  return rc;
}

}  // namespace

int SyncCallDepth(void) { return HoldsOpen(HoldSyncCall); }

int CallSortCallback(NotifyRecord *record, const char *text1, const char *text2, int *out) {
  ScriptCall call;
  int isFunction;
  if (int rc = BeginCall(LastVM, &call, &isFunction)) return rc;
  if (!isFunction) return 0;
  SetStringField(call.Vm, "entry1", text1);
  SetStringField(call.Vm, "entry2", text2);
  if (int rc = RunCall(&call, record, 1)) return rc;
  return TakeResult(&call, false, out);
}

int CallPaintCallback(CvVM vm, void *brush, NotifyRecord *record, int scrollX, int scrollY,
                      int virtWidth, int virtHeight, int viewWidth, int viewHeight, int x, int y,
                      int width, int height) {
  ScriptCall call;
  int isFunction;
  if (int rc = BeginCall(vm, &call, &isFunction)) return rc;
  if (!isFunction) return 0;
  HostApi->VM->PushPointer(vm, brush);
  HostApi->VM->SetField(vm, -2, "brush");
  SetNumberField(vm, "viewwidth", viewWidth);
  SetNumberField(vm, "viewheight", viewHeight);
  SetNumberField(vm, "x", x);
  SetNumberField(vm, "y", y);
  SetNumberField(vm, "width", width);
  SetNumberField(vm, "height", height);
  if (virtWidth != -1) {
    SetNumberField(vm, "virtwidth", virtWidth);
    SetNumberField(vm, "virtheight", virtHeight);
    SetNumberField(vm, "scrollx", scrollX);
    SetNumberField(vm, "scrolly", scrollY);
  }
  int rc = RunCall(&call, record, 0);
  if (!rc) HostApi->VM->SetTop(vm, call.Base);
  return rc;
}

int CallListCallback(int row, int column, const char *item, NotifyRecord *record, int *out) {
  ScriptCall call;
  int isFunction;
  if (int rc = BeginCall(LastVM, &call, &isFunction)) return rc;
  if (!isFunction) return 0;
  SetNumberField(call.Vm, "column", column);
  if (item)
    SetStringField(call.Vm, "item", *item ? item : "(none)");
  else
    SetNumberField(call.Vm, "row", row);
  if (int rc = RunCall(&call, record, 1)) return rc;
  return TakeResult(&call, true, out);
}

int CallActionCallback(NotifyRecord *record, int *out) {
  ScriptCall call;
  int isFunction;
  if (int rc = BeginCall(LastVM, &call, &isFunction)) return rc;
  if (!isFunction) {
    if (out) *out = 1;
    return 0;
  }
  if (int rc = RunCall(&call, record, 1)) return rc;
  return TakeResult(&call, true, out);
}

