// The DoMethod command: finds the object and the method row by name,
// marshals the script arguments into a method message by the row's argument
// slots, rewrites the messages that need core work, sends the message to the
// widget backend's dispatcher and pushes the results. Attaching and
// detaching objects, and the freeing of dialogs after ShowModal and
// EndModal, are kept here too.
#include "velkara/domethod.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "velkara/backend.h"
#include "velkara/commands.h"
#include "velkara/errors.h"
#include "velkara/events.h"
#include "velkara/holds.h"
#include "velkara/methods.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

namespace {

const char TempDialogId[] = "__prvtempid";

CvVMTable *VM() { return HostApi->VM; }

// 1 when the record is still one of the application's: a script run inside
// a modal level may have freed it.
bool StillExists(const ZoadObject *obj) {
  for (ZoadObject *w = WindowList; w; w = w->Next)
    if (w == obj) return true;
  for (DetachedNode *n = DetachedList; n; n = n->Next)
    if (n->Object == obj) return true;
  return false;
}

// ---------------------------------------------------------------- helpers

}  // namespace

int32_t ToInt32(double d) {
  if (isnan(d)) return 0;
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return (int32_t)d;
}

namespace {

uint32_t ToUint32(double d) {
  if (isnan(d) || d <= 0) return d <= -1.0 ? (uint32_t)ToInt32(d) : 0;
  if (d >= 4294967295.0) return UINT32_MAX;
  return (uint32_t)d;
}

MethodRow *FindRow(MethodRow *table, const char *name) {
  if (!table || !name) return NULL;
  for (MethodRow *row = table; row->Id; row++)
    if (row->Name && HostStrCaseCmp(row->Name, name) == 0) return row;
  return NULL;
}

bool IsAttaching(uint32_t id) {
  return id == MID_GroupAppend || id == MID_PageAppend || id == MID_PageInsert ||
         id == MID_PagePrepend || id == MID_Insert || id == MID_MenuAppend ||
         id == MID_Prepend;
}

// The list, tree and entry methods that change nothing.
bool ReadsOnly(uint32_t id) {
  switch (id) {
    case MID_ListGetEntry:
    case MID_ListGetSelection:
    case MID_ListGetState:
    case MID_ListGetDisabled:
    case MID_ListGetColumnID:
    case MID_TreeGetEntry:
    case MID_LeafGetItem:
    case MID_LeafGetIcon:
    case MID_LeafGetState:
    case MID_LeafGetDisabled:
      return true;
    default:
      return false;
  }
}

// The methods that leave a list's rows, their order and its columns as they
// are, though they are no queries: selecting rows and scrolling.
bool KeepsRows(uint32_t id) { return id == MID_ListSelect || id == MID_ListJump; }

// The methods that open a cell of a list or tree for editing.
bool IsEditMethod(uint32_t id) {
  return id == MID_ListEdit || id == MID_LeafEdit || id == MID_NodeEdit;
}

// Classes whose own methods the tree code marshals.
bool IsTreeClass(int cls) {
  return cls == ClassTreeview || cls == ClassNode || cls == ClassLeaf;
}

}  // namespace

int LookupName(const ValueTable *table, const char *name, intptr_t *value) {
  if (table && LookupValueName(table, name, value)) return 0;
  return FailWithString(MSG_UnknownValue, name ? name : "");
}

namespace {

// A copy of the string at stack index n ("buf"). With the single-line flag,
// CR, LF and TAB are refused once the copy is made.
int CopyString(CvVM vm, int n, uint32_t flags, char **out) {
  *out = NULL;
  const char *s = NULL;
  if (int rc = CheckStringArg(vm, n, &s)) return rc;
  *out = HostStrDup(s, "buf");
  if (!*out) return HOSTERR_NOMEM;
  if ((flags & FlagL) && strpbrk(*out, "\r\n\t")) return ErrorCode(MSG_InvalidCharsString);
  return 0;
}

}  // namespace

// A tag list from the script table at stack index n, converted by the
// attribute rows of table ("taglistarg"); freed by FreeArgTagList.
int TagListFromTable(CvVM vm, int n, AttributeRow *table, TagPair **out) {
  *out = NULL;
  size_t rows = 0;
  for (AttributeRow *row = table; row && row->Tag; row++) rows++;
  TagPair *list = (TagPair *)HostAllocClear((rows + 1) * sizeof(TagPair), "taglistarg");
  if (!list) return HOSTERR_NOMEM;
  size_t used = 0;
  int rc = 0;
  for (AttributeRow *row = table; row && row->Tag && !rc; row++) {
    if (!row->Name) continue;
    char key[128];
    size_t len = strlen(row->Name);
    if (len >= sizeof key) continue;  // no script key is that long
    for (size_t i = 0; i <= len; i++) key[i] = (char)tolower((unsigned char)row->Name[i]);
    VM()->GetField(vm, n, key);
    int top = VM()->GetTop(vm);
    int type = VM()->Type(vm, top);
    if (type == CV_TNIL) {
      VM()->SetTop(vm, top - 1);
      continue;
    }
    intptr_t value = 0;
    switch (row->Type) {
      case TypeNumber:
      case TypeBoolean:
      case TypeInvertedBoolean:
      case TypeNumberOrName:
        value = ToInt32(VM()->ToNumber(vm, top));
        break;
      case TypeString: {
        char *copy = NULL;
        rc = CopyString(vm, top, row->Flags, &copy);
        value = (intptr_t)copy;
        break;
      }
      case TypeName: {
        const char *s = NULL;
        rc = CheckStringArg(vm, top, &s);
        if (!rc) rc = LookupName((const ValueTable *)row->Extra, s, &value);
        break;
      }
      default:
        break;
    }
    VM()->SetTop(vm, top - 1);
    // A copy made before its check failed still goes into the list, which
    // frees it.
    if (value || !rc) list[used++] = TagPair{row->Tag, value};
  }
  list[used] = TagPair{TAG_DONE, 0};
  if (rc) {
    FreeArgTagList(list, table);
    return rc;
  }
  *out = list;
  return 0;
}

namespace {

// 1 when obj sits inside a tree: in a child list or the window list.
bool InTreeList(const ZoadObject *obj) { return obj->Place == PlaceChild || obj->Place == PlaceWindow; }

// The class whose members target takes: a menu item that carries a submenu
// takes what a menu takes.
int HoldingClass(const ZoadObject *target) {
  return target->ClassIndex == ClassMenuitem && target->HasSubmenu ? ClassMenu : target->ClassIndex;
}

// The member named by an attaching or detaching method of target. A member
// of a kind the target never holds is refused before anything else; the
// backend refuses one that is no member of the target (Remove) or that
// holds the target (Append, Insert, Prepend).
int FindMember(ZoadObject *target, const char *id, uint32_t methodId, MemberOp *op) {
  bool attach = IsAttaching(methodId);
  for (DetachedNode *n = DetachedList; n; n = n->Next) {
    ZoadObject *o = n->Object;
    if (!o || !o->Id || HostStrCaseCmp(o->Id, id) != 0) continue;
    if (!ClassMayHold(HoldingClass(target), o->ClassIndex)) return HOSTERR_WRONG_USAGE;
    if (attach && o->AttachState != 0) return ErrorCode(MSG_AlreadyAttached);
    if (!attach && o->AttachState == 0) return ErrorCode(MSG_NotAttached);
    op->Object = o;
    op->Attach = attach;
    return 0;
  }
  ZoadObject *o = FindObjectById(id);
  if (!o) return FailWithString(MSG_ObjectNotFound, id);
  if (!ClassMayHold(HoldingClass(target), o->ClassIndex)) return HOSTERR_WRONG_USAGE;
  if (attach) return ErrorCode(MSG_AlreadyAttached);
  if (!InTreeList(o)) return HOSTERR_WRONG_USAGE;  // the application itself
  op->Node = (DetachedNode *)HostAllocClear(sizeof(DetachedNode), "objlistinfo");
  if (!op->Node) return HOSTERR_NOMEM;
  op->Object = o;
  op->FromTree = true;
  return 0;
}

// Moves an object out of its tree into a new node at the end of the
// detached list.
void MoveToDetached(MemberOp *op) {
  ZoadObject *o = op->Object;
  UnlinkObject(o);
  o->Parent = NULL;
  AppendDetached(op->Node, o);
  op->Node = NULL;
}

}  // namespace

// Pushes three strings "dummy", method and the dialog's id (a lent id for
// a dialog without one) above base and runs the application's method.
void RunApplicationWindowMethod(CvVM vm, ZoadObject *dialog, const char *method, int base) {
  if (!ApplicationObject || !dialog) return;
  VM()->SetTop(vm, base);
  bool lent = !dialog->Id;
  if (lent) SetObjectId(dialog, (char *)TempDialogId);
  VM()->PushString(vm, "dummy");
  VM()->PushString(vm, method);
  VM()->PushString(vm, dialog->Id);
  int found = 0, pushed = 0;
  CallMethod(vm, ApplicationObject, method, ApplicationObject->MethodTable, base, &found, &pushed);
  if (lent) SetObjectId(dialog, NULL);
  VM()->SetTop(vm, base);
}

namespace {

// Steps 1 and 2: methods answered before any marshalling. Returns 1 when
// the method was answered (with *rc and *pushed set).
bool AnswerAtOnce(CvVM vm, ZoadObject *obj, MethodRow *row, int *rc, int *pushed) {
  switch (row->Id) {
    case MID_AboutVelkara:
      if (obj->ClassIndex != ClassApplication) return false;
      *rc = AboutVelkara(vm);
      return true;
    case MID_EditorGetSelection: {
      if (obj->ClassIndex != ClassTexteditor) return false;
      intptr_t start = -1, end = -1;
      if (!DoMethodWords(obj, 3, (intptr_t)MID_EditorGetSelection,
                         (intptr_t)&start, (intptr_t)&end))
        start = end = -1;
      VM()->PushNumber(vm, (double)start);
      VM()->PushNumber(vm, (double)end);
      *pushed = 2;
      return true;
    }
    case MID_EntryGetSelection: {
      if (obj->ClassIndex != ClassTextentry) return false;
      intptr_t start = 0, end = 0;
      GetWidgetAttr(obj, TAG_TextentrySelectionStart, obj->BackendObject, &start);
      GetWidgetAttr(obj, TAG_TextentrySelectionEnd, obj->BackendObject, &end);
      VM()->PushNumber(vm, (double)start);
      VM()->PushNumber(vm, (double)end);
      *pushed = 2;
      return true;
    }
    default:
      return false;
  }
}

void PushString(CvVM vm, const char *s, const char *none) { VM()->PushString(vm, s ? s : none); }

// ---------------------------------------------------------------- the steps of a call

// Check: the question every command asks before it changes anything. A
// list that waits for the script's answer in the middle of sorting or
// editing keeps its rows, their order and its columns until it has it: it
// answers questions, selects and scrolls; no cell opens for editing while
// another view is opening one.
int CheckMethodAct(ZoadObject *obj, MethodRow *row) {
  if (!ReadsOnly(row->Id) && !KeepsRows(row->Id))
    if (int rc = MayAct(ActChangeList, obj)) return rc;
  if (IsEditMethod(row->Id))
    if (int rc = MayAct(ActEdit, obj)) return rc;
  return 0;
}

// One argument slot whose value the script gives, at stack index n.
int MarshalSlot(CvVM vm, ZoadObject *obj, MethodRow *row, int k, int base, int *arg,
                intptr_t *word, MethodArgs *args) {
  uint32_t kind = row->Args[k].Type & ~(uint32_t)ArgOptional;
  intptr_t extra = row->Args[k].Extra;
  int n = *arg;
  const char *s = NULL;
  double d = 0;
  int rc = 0;
  if (kind != ArgEntry) (*arg)++;
  switch (kind) {
    case ArgNumber:
      if (!(rc = CheckNumberArg(vm, n, &d))) *word = ToInt32(d);
      break;
    case ArgUnsigned:
      if (!(rc = CheckNumberArg(vm, n, &d))) *word = (intptr_t)ToUint32(d);
      break;
    case ArgString:
      if (!(rc = CheckStringArg(vm, n, &s))) *word = (intptr_t)s;
      break;
    case ArgNewId:
      if (!(rc = CheckStringArg(vm, n, &s))) {
        if (*s && FindObjectById(s)) rc = FailWithString(MSG_IdUsed, s);
        else *word = (intptr_t)s;
      }
      break;
    case ArgName:
    case ArgStringName:
      if (!(rc = CheckStringArg(vm, n, &s))) rc = LookupName((const ValueTable *)extra, s, word);
      break;
    case ArgNumberOrName:
      rc = NumberOrName(vm, n, (const ValueTable *)extra, word);
      break;
    case ArgFlagSet:
      if (!(rc = CheckStringArg(vm, n, &s))) rc = ParseFlagSet((const ValueTable *)extra, s, word);
      break;
    case ArgObject:
      // The member after which an Insert puts the new one: an object of a
      // kind the target holds.
      if (!(rc = CheckStringArg(vm, n, &s))) {
        ZoadObject *o = FindObjectById(s);
        if (!o) rc = FailWithString(MSG_ObjectNotFound, s);
        else if (!ClassMayHold(HoldingClass(obj), o->ClassIndex)) rc = HOSTERR_WRONG_USAGE;
        else *word = (intptr_t)o->BackendObject;
      }
      break;
    case ArgMember:
      if (!(rc = CheckStringArg(vm, n, &s))) rc = FindMember(obj, s, row->Id, &args->Member);
      if (!rc) *word = (intptr_t)args->Member.Object->BackendObject;
      break;
    case ArgTable:
      if (VM()->Type(vm, n) != CV_TTABLE) {
        SetErrorNumber(n - base);
        rc = HOSTERR_ARGUMENT;
      } else if (!args->TagList) {
        args->TagTable = (AttributeRow *)extra;
        rc = TagListFromTable(vm, n, args->TagTable, &args->TagList);
        *word = (intptr_t)args->TagList;
      }
      break;
    case ArgEntry:
      // A list's new entry, made of as many arguments as it has cells: it
      // goes in front of the position taken before it. Tree entries belong
      // to the tree methods, which read their own arguments; no other
      // table has such slots.
      if (obj->ClassIndex != ClassListview) {
        rc = HOSTERR_WRONG_USAGE;
      } else if (!args->Entry && !(rc = MakeListEntry(vm, obj, arg, &args->Entry))) {
        *word = word[-1];
        word[-1] = (intptr_t)args->Entry;
      }
      break;
    case ArgTreeNode:
    case ArgTreeEntry:
    case ArgTreePointer:
      rc = HOSTERR_WRONG_USAGE;
      break;
    default:
      *word = 0;
      break;
  }
  return rc;
}

}  // namespace

void FreeMethodArgs(MethodArgs *args) {
  if (args->TagList) FreeArgTagList(args->TagList, args->TagTable);
  if (args->Entry) FreePointerArray((void **)args->Entry);
  HostFree(args->Member.Node);
  args->TagList = NULL;
  args->Entry = NULL;
  args->Member.Node = NULL;
}

int MarshalMethodArgs(CvVM vm, ZoadObject *obj, MethodRow *row, int base, MethodArgs *args) {
  memset(args, 0, sizeof *args);
  args->Message[0] = (intptr_t)row->Id;
  int top = VM()->GetTop(vm);
  int arg = base + 3;
  int words = 1;
  for (int k = 0; k < METHOD_ARG_SLOTS; k++) {
    uint32_t type = row->Args[k].Type;
    if (!type) break;
    if (words >= METHOD_MESSAGE_WORDS) {
      // Never reached with eight slots; a row that wanted more would write
      // past the message.
      printf("**** DO METHOD BUFFER OVERRUN!\n");
      fflush(stdout);
      return HOSTERR_WRONG_USAGE;
    }
    intptr_t *word = &args->Message[words++];
    if ((type & ArgFixed) || ((type & ArgOptional) && arg > top)) {
      if (type & ArgEntryResult) *word = (intptr_t)&args->EntryResult;
      else if (type & ArgNumberResult) {
        *word = (intptr_t)&args->NumberResult;
        args->WantNumber = 1;
      } else if (type & ArgTable) *word = 0;
      else *word = row->Args[k].Extra;
      continue;
    }
    if (int rc = MarshalSlot(vm, obj, row, k, base, &arg, word, args)) return rc;
  }
  return 0;
}

int PushMethodResults(CvVM vm, MethodRow *row, intptr_t result, const MethodArgs *args) {
  switch (row->Id) {
    case MID_ShowModal:
    case MID_ListGetState:
    case MID_ListGetDisabled:
    case MID_LeafGetState:
    case MID_LeafGetDisabled:
    case MID_EditorGetLineLength:
    case MID_ListInsert:
    case MID_EditorGetPosition:
    case MID_HtmlSearch:
      VM()->PushNumber(vm, (double)(int32_t)result);
      return 1;
    case MID_ItemGetEntry:
    case MID_RadioGetItem:
      PushString(vm, (const char *)result, "");
      return 1;
    case MID_PageGetID:
      PushString(vm, (const char *)result, "(none)");
      return 1;
    case MID_EditorGetText:
      PushString(vm, (const char *)result, "");
      HostFree((void *)result);
      return 1;
    case MID_EditorGetXY: {
      int32_t w = (int32_t)result;
      VM()->PushNumber(vm, w == -1 ? -1 : (double)((uint32_t)w & 0xffff));
      VM()->PushNumber(vm, w == -1 ? -1 : (double)((uint32_t)w >> 16));
      return 2;
    }
    default:
      if (!args->WantNumber) return 0;
      VM()->PushNumber(vm, (double)(int32_t)args->NumberResult);
      return 1;
  }
}

namespace {

// Rewrites of messages whose widget side takes another form.
void RewriteMessage(ZoadObject *obj, intptr_t *message) {
  switch ((uint32_t)message[0]) {
    case MID_PagePrepend:
      if (obj->ClassIndex == ClassPageview) {
        message[0] = MID_PageInsert;
        message[3] = message[2];
        message[2] = 0;
      }
      break;
    case MID_ExitChange:
      if (message[1]) {
        message[0] = MID_ExitChangeRelayout;
        message[1] = 1;
      }
      break;
    case MID_EntryInsert:
      if (obj->ClassIndex == ClassTextentry)
        message[2] = message[1] ? (intptr_t)strlen((const char *)message[1]) : 0;
      break;
    default:
      break;
  }
}

// Send: the message goes to the widget (a scroll group's contents for a
// scroll group); *target gets the backend object it went to. A widget that
// runs a loop of its own (a modal level, a Paste's wait for the clipboard)
// holds what it runs on until it returns.
intptr_t SendMethod(ZoadObject *obj, intptr_t *message, void **target, int *error) {
  *target = obj->BackendObject;
  ZoadObject *record = obj;
  if (obj->ClassIndex == ClassScrollgroup) {
    intptr_t inner = 0;
    GetWidgetAttr(obj, TAG_ScrollgroupContents, *target, &inner);
    if (!inner) inner = GetTagValue(TAG_ScrollgroupContents, obj->CreationTags, 0);
    if (inner) {
      *target = (void *)inner;
      record = FindObjectByWidget(*target);
    }
  }
  return DoWidgetMethod(record, *target, message, error);
}

// Attach and detach. A member that an attaching method did not put into the
// target (an Insert whose reference is no member of it) stays free. The
// application's AddWindow leaves its widgets as they are: the bookkeeping
// alone attaches the window.
void ApplyMembership(ZoadObject *obj, void *target, MemberOp *member) {
  if (member->Object && member->Attach && obj->ClassIndex != ClassApplication &&
      !WidgetHolds(target, member->Object->BackendObject))
    member->Object = NULL;
  if (!member->Object) return;
  ZoadObject *o = member->Object;
  if (member->FromTree) MoveToDetached(member);
  o->AttachState = member->Attach ? 1 : 0;
  void *app = ApplicationObject ? ApplicationObject->BackendObject : NULL;
  InstallNotifications(app, o, 1, member->Attach ? 0 : 1);
  o->NotificationsInstalled = member->Attach ? 1 : 0;
  if (member->Attach) InstallDetachedNotifications();
}

bool IsDialog(const ZoadObject *obj) {
  return obj->ClassIndex == ClassDialog || obj->ClassIndex == ClassFinddialog;
}

}  // namespace

int CallMethod(CvVM vm, ZoadObject *obj, const char *name, MethodRow *table, int base, int *found,
               int *pushed) {
  *found = 0;
  *pushed = 0;
  MethodRow *row = FindRow(table, name);
  if (!row) return 0;
  *found = 1;
  // An object whose widget is gone takes no method: no answer, no change.
  if (!obj || !WidgetOf(obj)) return HOSTERR_WRONG_USAGE;
  if (int rc = CheckMethodAct(obj, row)) return rc;
  if (obj->ClassIndex == ClassListview && table == obj->MethodTable) return CallListMethod(vm, obj, row, base, pushed);
  if (IsTreeClass(obj->ClassIndex) && table == obj->MethodTable) return CallTreeMethod(vm, obj, row, base, pushed);
  int rc = 0;
  if (AnswerAtOnce(vm, obj, row, &rc, pushed)) return rc;

  MethodArgs args;
  if ((rc = MarshalMethodArgs(vm, obj, row, base, &args))) {
    FreeMethodArgs(&args);
    return rc;
  }
  RewriteMessage(obj, args.Message);
  bool modal = row->Id == MID_ShowModal && IsDialog(obj);
  void *target = NULL;
  int error = 0;
  intptr_t result = SendMethod(obj, args.Message, &target, &error);
  // The modal level holds its dialog: this only guards against a freeing
  // that went past the holds.
  if (modal && !StillExists(obj)) {
    FreeMethodArgs(&args);
    VM()->PushNumber(vm, (double)(int32_t)result);
    *pushed = 1;
    return 0;
  }
  // The level's end with the internal code: closed by its close box, or an
  // EndModal asked for the dialog to be freed while it ran.
  bool freeDialog = error && error == RegisteredErrors[MSG_Internal];
  if (error && !freeDialog) {
    FreeMethodArgs(&args);
    return error;
  }
  *pushed = PushMethodResults(vm, row, result, &args);
  ApplyMembership(obj, target, &args.Member);
  FreeMethodArgs(&args);

  // Dialogs: one whose EndModal asks for it to be freed goes now; while its
  // ShowModal runs it is only marked, and the ShowModal frees it once its
  // level has ended.
  if (IsDialog(obj) && row->Id == MID_EndModal && args.Message[2] == 0) {
    if (HoldRecord *running = HoldOn(HoldModalDialog, obj)) running->Word |= HOLD_FREE_AFTER;
    else freeDialog = true;
  }
  // It goes with the objects the script attached inside it, as its widgets
  // do. A loop that still holds it (a synchronous call waiting in one of its
  // widgets) keeps it: the call reports that instead of its results.
  if (IsDialog(obj) && freeDialog) {
    int above = VM()->GetTop(vm);
    int rc = FreeDetachedRecord(vm, obj, above, 1, 1);
    VM()->SetTop(vm, rc ? above - *pushed : above);
    if (rc) {
      *pushed = 0;
      return rc;
    }
  }
  return 0;
}

int CmdDoMethod(CvVM vm) {
  const char *id = NULL, *name = NULL;
  if (int rc = CheckStringArg(vm, 1, &id)) return rc;
  if (int rc = CheckStringArg(vm, 2, &name)) return rc;
  if (!RequireFlag) return ErrorCode(MSG_NeedRequire);
  ZoadObject *obj = FindObjectById(id);
  if (!obj) return FailWithString(MSG_ObjectNotFound, id);
  int cls = obj->ClassIndex;
  MethodRow *tables[3] = {obj->MethodTable, NULL, NULL};
  if (UsesCommonTables(cls)) tables[1] = CommonMethods;
  if (cls >= 0 && cls < CLASS_COUNT && ClassTable[cls].Super)
    tables[2] = ClassTable[ClassTable[cls].Super].Methods;
  for (MethodRow *table : tables) {
    if (!table) continue;
    int found = 0, pushed = 0;
    if (int rc = CallMethod(vm, obj, name, table, 0, &found, &pushed)) return rc;
    if (found) return pushed;
  }
  return FailWithString(MSG_MethodNotRecognized, name);
}
