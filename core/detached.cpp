// Detached objects and dialogs: CreateObject and CreateDialog build one
// object tree from an XML fragment into the detached list, HaveObject tells
// whether an id is in use (FreeObject and FreeDialog: freeing.cpp).
#include <string.h>

#include "velkara/backend.h"
#include "velkara/commands.h"
#include "velkara/domethod.h"
#include "velkara/errors.h"
#include "velkara/holds.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

namespace {

bool IsTopLevelClass(int cls) {
  return cls == ClassWindow || cls == ClassDialog || cls == ClassFinddialog;
}

bool IsWindowOrDialog(const ZoadObject *o) {
  return o && (o->ClassIndex == ClassWindow || o->ClassIndex == ClassDialog);
}

// Classes that can take new children at run time.
bool CanTakeChildren(const ZoadObject *o) {
  switch (o->ClassIndex) {
    case ClassWindow:
    case ClassDialog:
    case ClassScrollgroup:
    case ClassPageview:
      return true;
    case ClassVGroup:
    case ClassHGroup:
    case ClassColgroup:
      return GetTagValue(TAG_Frame, o->CreationTags, 0) != 0;
    default:
      return false;
  }
}

// Frees the nodes a failed parse or realisation left after last (NULL: from
// the head), with their objects.
void DropNodesAfter(CvVM vm, DetachedNode *last) {
  while (DetachedNode *node = last ? last->Next : DetachedList) {
    TakeDetached(node);
    if (node->Object) DisposeObject(vm, node->Object, 0, 0);
    HostFree(node);
  }
}

DetachedNode *LastNode() {
  DetachedNode *n = DetachedList;
  while (n && n->Next) n = n->Next;
  return n;
}

int RealiseWindowObject(CvVM vm, ZoadObject *o, const char *parentId, int dialog) {
  if (const char *named = (const char *)GetTagValue(TAG_Parent, o->CreationTags, 0)) {
    ZoadObject *p = FindObjectById(named);
    if (!p) return FailWithString(MSG_ObjectNotFound, named);
    if (!IsWindowOrDialog(p) || p == o) return FailWithString(MSG_NoValidParent, named);
  } else if (*parentId) {
    ZoadObject *p = FindObjectById(parentId);
    if (!IsWindowOrDialog(p)) return FailWithString(MSG_NoValidParent, parentId);
    char *copy = HostStrDup(parentId, "parentid");
    if (!copy) return HOSTERR_NOMEM;
    if (TagPair *reserved = FindTag(TAG_ParentReserved, o->CreationTags)) {
      reserved->Tag = TAG_Parent;
      reserved->Data = (intptr_t)copy;
    } else if (TagPair *pair = FindOrAddObjectTag(TAG_Parent, o, (intptr_t)copy)) {
      if (pair->Data != (intptr_t)copy) {
        HostFree((void *)pair->Data);
        pair->Data = (intptr_t)copy;
      }
    } else {
      HostFree(copy);
      return HOSTERR_NOMEM;
    }
  }
  return RealiseWindow(vm, o);
}

int RealiseOther(CvVM vm, ZoadObject *o, ZoadObject *parent) {
  int cls = o->ClassIndex;
  bool menu = cls == ClassMenubar || cls == ClassMenu || cls == ClassMenuitem;
  if (menu || cls == ClassAccelerator) {
    if ((cls == ClassMenubar || cls == ClassMenu) && !o->FirstChild)
      return ErrorCode(MSG_MenubarNeedsMenu);
    if (cls == ClassMenubar || cls == ClassMenu || (cls == ClassMenuitem && o->FirstChild))
      return RealiseContainer(vm, NULL, o, 1, 0, 0);
    return RealiseWidget(vm, NULL, o);
  }
  if (!parent) return ErrorCode(MSG_NeedParent);
  bool spacer = cls == ClassRectangle || cls == ClassHSpace || cls == ClassVSpace;
  if (!spacer)
    if (int rc = BeginChange(parent)) return rc;
  int rc;
  {
    HoldScope build(HoldBuild, parent, NULL, NULL);
    if (!build) {
      rc = NestingErrorCode();
    } else if (IsGroupClass(cls)) {
      int pc = parent->ClassIndex;
      int inBook = pc == ClassPageview || pc == ClassVSplitter || pc == ClassHSplitter;
      int weights = FindTag(TAG_Weight, o->CreationTags) != NULL;
      rc = RealiseContainer(vm, parent, o, 0, inBook, weights);
    } else {
      rc = RealiseWidget(vm, parent, o);
    }
  }
  if (!spacer) EndChange(parent, rc ? NULL : o);
  return rc;
}

int CreateObjectCore(CvVM vm, int dialog) {
  const char *xml = NULL, *parentId = NULL;
  if (int rc = CheckStringArg(vm, 1, &xml)) return rc;
  if (int rc = OptStringArg(vm, 2, "", &parentId)) return rc;
  if (!RequireFlag) return ErrorCode(MSG_NeedRequire);
  if (!*xml) return HOSTERR_WRONG_USAGE;
  // Objects are built into an application: its notifications, and the
  // dialogs it takes, need one.
  if (!ApplicationObject) return HOSTERR_WRONG_USAGE;
  ZoadObject *parent = NULL;
  if (*parentId) {
    parent = FindObjectById(parentId);
    if (!parent) return FailWithString(MSG_ObjectNotFound, parentId);
    if (!CanTakeChildren(parent)) return FailWithString(MSG_NoValidParent, parentId);
    // A parent without its widgets has nothing to build into: one not made
    // yet (a handler called while the application is being built, before
    // the parent's turn) or one whose window was destroyed. Nor has one
    // whose widgets are being built: the build, which called the handler,
    // goes on from where it left them.
    if (!parent->BackendObject || !parent->ContainerWindow || MayAct(ActBuildInto, parent))
      return FailWithString(MSG_NoValidParent, parentId);
  }

  DetachedNode *before = LastNode();
  ResetElementStack(KindDynamicRoot);
  int rc = ParseGuiXml(xml);
  ResetElementStack(KindRoot);
  DetachedNode *node = before ? before->Next : DetachedList;
  while (!rc && node && node->Next) node = node->Next;
  if (!rc && (!node || !node->Object)) rc = HOSTERR_WRONG_USAGE;
  if (rc) {
    DropNodesAfter(vm, before);
    return rc;
  }
  ZoadObject *o = node->Object;
  int cls = o->ClassIndex;
  if (dialog && cls != ClassDialog && cls != ClassFinddialog) rc = HOSTERR_WRONG_USAGE;
  else if (IsTopLevelClass(cls)) rc = RealiseWindowObject(vm, o, parentId, dialog);
  else rc = RealiseOther(vm, o, parent);
  if (rc) {
    DropNodesAfter(vm, before);
    return rc;
  }
  o->AttachState = 0;
  if (dialog) {
    // The dialog joins the application at once; its notifications come
    // with it.
    int base = HostApi->VM->GetTop(vm);
    int found = 0, pushed = 0;
    HostApi->VM->PushString(vm, "dummy");
    HostApi->VM->PushString(vm, "AddWindow");
    bool lent = !o->Id;
    if (lent) SetObjectId(o, (char *)"__prvtempid");
    HostApi->VM->PushString(vm, o->Id);
    CallMethod(vm, ApplicationObject, "AddWindow", ApplicationObject->MethodTable, base, &found,
               &pushed);
    if (lent) SetObjectId(o, NULL);
    HostApi->VM->SetTop(vm, base);
  }
  return 0;
}

}  // namespace

int CmdCreateObject(CvVM vm) { return CreateObjectCore(vm, 0); }
int CmdCreateDialog(CvVM vm) { return CreateObjectCore(vm, 1); }

int CmdHaveObject(CvVM vm) {
  const char *id = NULL;
  if (int rc = CheckStringArg(vm, 1, &id)) return rc;
  if (!RequireFlag) return ErrorCode(MSG_NeedRequire);
  HostApi->VM->PushNumber(vm, FindObjectById(id) ? 1 : 0);
  return 1;
}
