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
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

namespace {

// Method ids the core looks at.
enum : uint32_t {
  MethodAboutVelkara = 0x80000027,
  MethodAddOrAppend = 0x109,
  MethodRemoveMember = 0x10a,
  MethodPageAppend = 0x8000002b,
  MethodPageInsert = 0x80000089,
  MethodPagePrepend = 0x800000ab,
  MethodPageRemove = 0x8000002c,
  MethodInsert = 0x80424d34,
  MethodMenuAppend = 0x8042d752,
  MethodPrepend = 0x8042e200,
  MethodMenuRemove = 0x8042f8a9,
  MethodExitChange = 0x8042d1cc,
  MethodExitChangeRelayout = 0x8042e541,
  MethodEntryInsert = 0x851b0728,
  MethodEntryGetSelection = 0x80000038,
  MethodEditorGetSelection = 0xad000030,
  MethodShowModal = 0x8000005d,
  MethodEndModal = 0x8000005e,
  MethodItemGetEntry = 0x800000e0,
  MethodRadioGetItem = 0x80000274,
  MethodPageGetID = 0x80000088,
  MethodEditorGetText = 0xad000037,
  MethodEditorGetXY = 0xad000044,
  MethodEditorGetPosition = 0xad000043,
  MethodEditorGetLineLength = 0x80000101,
};

const char TempDialogId[] = "__prvtempid";

CvVMTable *VM() { return HostApi->VM; }

// ---------------------------------------------------------------- modal dialogs

// Dialogs whose ShowModal runs, innermost last. An EndModal that asks for
// the dialog to be freed while its ShowModal still runs only marks it: the
// ShowModal frees it once its level has ended.
struct RunningDialog {
  ZoadObject *Object;
  int FreeAfter;
};
enum { RUNNING_DIALOGS_MAX = 64 };
RunningDialog Running[RUNNING_DIALOGS_MAX];
int RunningCount = 0;

RunningDialog *RunningEntry(const ZoadObject *obj) {
  for (int i = RunningCount - 1; i >= 0; i--)
    if (Running[i].Object == obj) return &Running[i];
  return NULL;
}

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
  return id == MethodAddOrAppend || id == MethodPageAppend || id == MethodPageInsert ||
         id == MethodPagePrepend || id == MethodInsert || id == MethodMenuAppend ||
         id == MethodPrepend;
}

// The list, tree and entry methods that change nothing.
bool ReadsOnly(uint32_t id) {
  switch (id) {
    case 0x804280ec:  // Listview GetEntry
    case 0x80425f17:  // Listview GetSelection
    case 0x800000b5:  // Listview GetState
    case 0x800000bc:  // Listview GetDisabled
    case 0x80000279:  // Listview GetColumnID
    case 0x8002002b:  // Treeview GetEntry
    case 0x800000c4:  // entry GetItem
    case 0x800000c5:  // entry GetIcon
    case 0x800000c6:  // entry GetState
    case 0x800000c7:  // entry GetDisabled
      return true;
    default:
      return false;
  }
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

// The record found by an attaching or detaching method's argument.
struct MemberOp {
  ZoadObject *Object = NULL;
  bool Attach = false;
  bool FromTree = false;      // detaching an object that sits inside a tree
  DetachedNode *Node = NULL;  // its new node in the detached list
};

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

// Steps 1 and 2: methods answered before any marshalling. Returns 1 when
// the method was answered (with *rc and *pushed set).
bool AnswerAtOnce(CvVM vm, ZoadObject *obj, MethodRow *row, int *rc, int *pushed) {
  switch (row->Id) {
    case MethodAboutVelkara:
      if (obj->ClassIndex != ClassApplication) return false;
      *rc = AboutVelkara(vm);
      return true;
    case MethodEditorGetSelection: {
      if (obj->ClassIndex != ClassTexteditor) return false;
      intptr_t start = -1, end = -1;
      if (!DoMethodWords(obj->BackendObject, 3, (intptr_t)MethodEditorGetSelection,
                         (intptr_t)&start, (intptr_t)&end))
        start = end = -1;
      VM()->PushNumber(vm, (double)start);
      VM()->PushNumber(vm, (double)end);
      *pushed = 2;
      return true;
    }
    case MethodEntryGetSelection: {
      if (obj->ClassIndex != ClassTextentry) return false;
      intptr_t start = 0, end = 0;
      GetWidgetAttr(TAG_TextentrySelectionStart, obj->BackendObject, &start);
      GetWidgetAttr(TAG_TextentrySelectionEnd, obj->BackendObject, &end);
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

}  // namespace

int IsRunningModal(const ZoadObject *obj) { return obj && RunningEntry(obj) ? 1 : 0; }

int AnyDialogRunningModal(void) { return RunningCount > 0; }

int CallMethod(CvVM vm, ZoadObject *obj, const char *name, MethodRow *table, int base, int *found,
               int *pushed) {
  *found = 0;
  *pushed = 0;
  MethodRow *row = FindRow(table, name);
  if (!row) return 0;
  *found = 1;
  // An object whose widget is gone takes no method: no answer, no change.
  if (!obj || !WidgetOf(obj)) return HOSTERR_WRONG_USAGE;
  // A list that waits for the script's answer in the middle of sorting or
  // editing only answers questions until it has it.
  if (SyncCallFreezes(obj) && !ReadsOnly(row->Id)) return HOSTERR_WRONG_USAGE;
  if (obj->ClassIndex == ClassListview && table == obj->MethodTable) return CallListMethod(vm, obj, row, base, pushed);
  if (IsTreeClass(obj->ClassIndex) && table == obj->MethodTable) return CallTreeMethod(vm, obj, row, base, pushed);
  int rc = 0;
  if (AnswerAtOnce(vm, obj, row, &rc, pushed)) return rc;

  // 3. the message
  intptr_t message[METHOD_MESSAGE_WORDS];
  memset(message, 0, sizeof message);
  message[0] = (intptr_t)row->Id;
  intptr_t numberResult = 0, entryResult = 0;
  bool wantNumber = false;
  TagPair *tagList = NULL;
  AttributeRow *tagTable = NULL;
  MemberOp member;
  int top = VM()->GetTop(vm);
  int arg = base + 3;
  int words = 1;
  for (int k = 0; k < METHOD_ARG_SLOTS && !rc; k++) {
    uint32_t type = row->Args[k].Type;
    intptr_t extra = row->Args[k].Extra;
    if (!type) break;
    if (words >= METHOD_MESSAGE_WORDS) {
      // Never reached with eight slots; a row that wanted more would write
      // past the message.
      printf("**** DO METHOD BUFFER OVERRUN!\n");
      fflush(stdout);
      rc = HOSTERR_WRONG_USAGE;
      break;
    }
    intptr_t *word = &message[words++];
    if ((type & ArgFixed) || ((type & ArgOptional) && arg > top)) {
      if (type & ArgEntryResult) *word = (intptr_t)&entryResult;
      else if (type & ArgNumberResult) {
        *word = (intptr_t)&numberResult;
        wantNumber = true;
      } else if (type & ArgTable) *word = 0;
      else *word = extra;
      continue;
    }
    int n = arg++;
    uint32_t kind = type & ~(uint32_t)ArgOptional;
    const char *s = NULL;
    double d = 0;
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
        if (!(rc = CheckStringArg(vm, n, &s))) rc = LookupName((const ValueTable *)extra, s, word);
        break;
      case ArgNumberOrName: {
        int t = VM()->Type(vm, n);
        if (t == CV_TNUMBER || t == CV_TBOOLEAN) {
          if (!(rc = CheckNumberArg(vm, n, &d))) *word = ToInt32(d);
        } else if (!(rc = CheckStringArg(vm, n, &s))) {
          bool digits = isdigit((unsigned char)s[0]) ||
                        (s[0] == '-' && isdigit((unsigned char)s[1]));
          if (digits) *word = ToInt32(strtod(s, NULL));
          else rc = LookupName((const ValueTable *)extra, s, word);
        }
        break;
      }
      case ArgStringName:
        if (!(rc = CheckStringArg(vm, n, &s))) rc = LookupName((const ValueTable *)extra, s, word);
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
        if (!(rc = CheckStringArg(vm, n, &s))) rc = FindMember(obj, s, row->Id, &member);
        if (!rc) *word = (intptr_t)member.Object->BackendObject;
        break;
      case ArgTable:
        if (VM()->Type(vm, n) != CV_TTABLE) {
          SetErrorNumber(n - base);
          rc = HOSTERR_ARGUMENT;
        } else if (!tagList) {
          tagTable = (AttributeRow *)extra;
          rc = TagListFromTable(vm, n, tagTable, &tagList);
          *word = (intptr_t)tagList;
        }
        break;
      case ArgEntry:
      case ArgTreeNode:
      case ArgTreeEntry:
      case ArgTreePointer:
        // Entries belong to the list and tree methods, which marshal their
        // own arguments; no other table has such slots.
        rc = HOSTERR_WRONG_USAGE;
        break;
      default:
        *word = 0;
        break;
    }
  }

  // 4. rewrites
  if (!rc) {
    switch (row->Id) {
      case MethodPagePrepend:
        if (obj->ClassIndex == ClassPageview) {
          message[0] = MethodPageInsert;
          message[3] = message[2];
          message[2] = 0;
        }
        break;
      case MethodExitChange:
        if (message[1]) {
          message[0] = MethodExitChangeRelayout;
          message[1] = 1;
        }
        break;
      case MethodEntryInsert:
        if (obj->ClassIndex == ClassTextentry)
          message[2] = message[1] ? (intptr_t)strlen((const char *)message[1]) : 0;
        break;
      default:
        break;
    }
  }

  // 5. send
  bool freeDialog = false;
  bool modal = row->Id == MethodShowModal && (obj->ClassIndex == ClassDialog ||
                                              obj->ClassIndex == ClassFinddialog);
  intptr_t result = 0;
  if (!rc) {
    void *target = obj->BackendObject;
    if (obj->ClassIndex == ClassScrollgroup) {
      intptr_t inner = 0;
      GetWidgetAttr(TAG_ScrollgroupContents, target, &inner);
      if (!inner) inner = GetTagValue(TAG_ScrollgroupContents, obj->CreationTags, 0);
      if (inner) target = (void *)inner;
    }
    if (modal) {
      if (RunningCount >= RUNNING_DIALOGS_MAX) {
        rc = HOSTERR_WRONG_USAGE;
      } else {
        Running[RunningCount].Object = obj;
        Running[RunningCount].FreeAfter = 0;
        RunningCount++;
      }
    }
    if (!rc) {
      int error = 0;
      // The widget may run a loop of its own (a Paste waits for the
      // clipboard) in which timers and handlers run: the object and the
      // member object stay until the call returns.
      BeginMethodHold(obj, member.Object);
      result = DoWidgetMethod(target, message, &error);
      EndMethodHold();
      if (modal) {
        RunningCount--;
        freeDialog = Running[RunningCount].FreeAfter != 0;
        // A script run inside the modal level may have freed the dialog.
        if (!StillExists(obj)) {
          if (tagList) FreeArgTagList(tagList, tagTable);
          HostFree(member.Node);
          VM()->PushNumber(vm, (double)(int32_t)result);
          *pushed = 1;
          return 0;
        }
      }
      if (error && error == RegisteredErrors[MSG_Internal]) freeDialog = true;
      else if (error) rc = error;
    }
  }
  if (rc) {
    if (tagList) FreeArgTagList(tagList, tagTable);
    HostFree(member.Node);
    return rc;
  }
  if (tagList) FreeArgTagList(tagList, tagTable);

  // 7. results
  int n = 0;
  switch (row->Id) {
    case MethodShowModal:
    case 0x800000b5:
    case 0x800000bc:
    case 0x800000c6:
    case 0x800000c7:
    case MethodEditorGetLineLength:
    case 0x804254d5:
    case MethodEditorGetPosition:
    case 0xad00301f:
      VM()->PushNumber(vm, (double)(int32_t)result);
      n = 1;
      break;
    case MethodItemGetEntry:
    case MethodRadioGetItem:
      PushString(vm, (const char *)result, "");
      n = 1;
      break;
    case MethodPageGetID:
      PushString(vm, (const char *)result, "(none)");
      n = 1;
      break;
    case MethodEditorGetText:
      PushString(vm, (const char *)result, "");
      HostFree((void *)result);
      n = 1;
      break;
    case MethodEditorGetXY: {
      int32_t w = (int32_t)result;
      VM()->PushNumber(vm, w == -1 ? -1 : (double)((uint32_t)w & 0xffff));
      VM()->PushNumber(vm, w == -1 ? -1 : (double)((uint32_t)w >> 16));
      n = 2;
      break;
    }
    default:
      if (wantNumber) {
        VM()->PushNumber(vm, (double)(int32_t)numberResult);
        n = 1;
      }
      break;
  }
  (void)entryResult;
  *pushed = n;

  // 8. attach and detach
  if (member.Object) {
    ZoadObject *o = member.Object;
    if (member.FromTree) MoveToDetached(&member);
    o->AttachState = member.Attach ? 1 : 0;
    void *app = ApplicationObject ? ApplicationObject->BackendObject : NULL;
    InstallNotifications(app, o, 1, member.Attach ? 0 : 1);
    o->NotificationsInstalled = member.Attach ? 1 : 0;
    if (member.Attach) InstallDetachedNotifications();
  }

  // 9. dialogs
  bool dialog = obj->ClassIndex == ClassDialog || obj->ClassIndex == ClassFinddialog;
  if (dialog && row->Id == MethodEndModal && message[2] == 0) {
    if (RunningDialog *running = RunningEntry(obj)) running->FreeAfter = 1;
    else freeDialog = true;
  }
  if (dialog && freeDialog) {
    int above = VM()->GetTop(vm);
    FreeDetachedRecord(vm, obj, above, 1);
    VM()->SetTop(vm, above);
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

// ---------------------------------------------------------------- freeing

namespace {

// A window about to be freed gives back its menu bar and its accelerator:
// wx would delete the bar and its menus with the frame while their records
// stay. The bar leaves the frame alive; both become free, to be freed or
// taken by another window.
void ReleaseWindowBars(ZoadObject *window) {
  void *bar = (void *)GetTagValue(TAG_MenuStrip, window->CreationTags, 0);
  ZoadObject *barRecord = bar ? FindObjectByWidget(bar) : NULL;
  if (barRecord && barRecord->ClassIndex == ClassMenubar) {
    ReleaseMenuBar(window->BackendObject, bar);
    barRecord->AttachState = 0;
  }
  void *accel = (void *)GetTagValue(TAG_ACCEL_OBJECT, window->CreationTags, 0);
  ZoadObject *accelRecord = accel ? FindObjectByWidget(accel) : NULL;
  if (accelRecord && accelRecord->ClassIndex == ClassAccelerator) {
    for (ZoadObject *item = accelRecord->FirstChild; item; item = item->Next)
      if (item->OwnerWindow == window->BackendObject) item->OwnerWindow = NULL;
    accelRecord->AttachState = 0;
  }
}

}  // namespace

namespace {

// 1 when another detached object is attached inside obj (appended to one of
// its groups, menus or pages): wx would delete its widget with obj's while
// its record stays.
bool HoldsAttachedObject(const ZoadObject *obj) {
  if (!obj->BackendObject) return false;
  for (DetachedNode *n = DetachedList; n; n = n->Next) {
    ZoadObject *o = n->Object;
    if (o && o != obj && o->AttachState == 1 && o->BackendObject && OwnsWxObject(o) &&
        WidgetHolds(obj->BackendObject, o->BackendObject))
      return true;
  }
  return false;
}

}  // namespace

int FreeDetachedRecord(CvVM vm, ZoadObject *obj, int base, int dialog) {
  if (!obj) return HOSTERR_WRONG_USAGE;
  if (dialog && obj->ClassIndex != ClassDialog && obj->ClassIndex != ClassFinddialog)
    return HOSTERR_WRONG_USAGE;
  // The dialog's modal level still runs on it, a widget inside it waits
  // for a synchronous call's answer, runs a method or shows its context
  // menu, or a dialog running modally belongs to it: the record and the
  // window stay until that loop or call has returned.
  if (IsRunningModal(obj) || LoopHolds(obj) || MethodCallHolds(obj)) return ErrorCode(MSG_StillAttached);
  // An object that holds another one attached inside it waits until that
  // one is taken out.
  if (HoldsAttachedObject(obj)) return ErrorCode(MSG_StillAttached);
  if (dialog) RunApplicationWindowMethod(vm, obj, "RemoveWindow", base);
  DetachedNode *node = DetachedList;
  while (node && node->Object != obj) node = node->Next;
  if (!node) return FailWithString(MSG_ObjectNotFound, obj->Id ? obj->Id : "");
  if (obj->AttachState == 1 || (obj->AttachState == 2 && obj->UseCount > 0))
    return ErrorCode(MSG_StillAttached);
  // Lookups see the object gone from here on: taking the menu bar out of
  // the frame below can run handlers (a Paint call) that look objects up.
  TakeDetached(node);
  if (obj->ClassIndex == ClassWindow || obj->ClassIndex == ClassDialog ||
      obj->ClassIndex == ClassFinddialog)
    ReleaseWindowBars(obj);
  DisposeObject(vm, obj, 0, 0);
  HostFree(node);
  return 0;
}

int FreeDetachedObject(CvVM vm, int cls, const char *id, int base, int dialog) {
  if (dialog && cls != ClassDialog && cls != ClassFinddialog) return HOSTERR_WRONG_USAGE;
  ZoadObject *target = NULL;
  if (id) {
    // Among the detached objects, or (for a dialog, which RemoveWindow takes
    // out of the window list) anywhere.
    for (DetachedNode *n = DetachedList; n && !target; n = n->Next)
      if (n->Object && n->Object->Id && HostStrCaseCmp(n->Object->Id, id) == 0) target = n->Object;
    if (!target && dialog) target = FindObjectById(id);
  }
  if (!target) return FailWithString(MSG_ObjectNotFound, id ? id : "");
  return FreeDetachedRecord(vm, target, base, dialog);
}
