// Freeing detached objects and dialogs: the FreeObject and FreeDialog
// commands, the free of a dialog whose EndModal asks for it, and the free
// of every detached record when the application goes. The rule (what may
// go, and what goes with it) and the free itself live here; the record
// functions (objects.cpp) unlink and dispose of the records.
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

namespace {

bool IsTopLevelClass(int cls) {
  return cls == ClassWindow || cls == ClassDialog || cls == ClassFinddialog;
}

bool IsDialogClass(int cls) { return cls == ClassDialog || cls == ClassFinddialog; }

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

// The node of the first other detached object attached inside obj
// (appended to one of its groups, menus or pages), NULL when there is none:
// wx would delete its widget with obj's while its record stays.
DetachedNode *AttachedInside(const ZoadObject *obj) {
  if (!obj->BackendObject) return NULL;
  for (DetachedNode *n = DetachedList; n; n = n->Next) {
    ZoadObject *o = n->Object;
    if (o && o != obj && o->AttachState == 1 && o->BackendObject && OwnsWxObject(o) &&
        WidgetHolds(obj->BackendObject, o->BackendObject))
      return n;
  }
  return NULL;
}

// Frees the records of every detached object attached inside obj, the ones
// attached inside those too. Their widgets stay where they are, inside
// obj's, and go when obj's widget is destroyed.
void FreeAttachedInside(CvVM vm, ZoadObject *obj) {
  void *app = ApplicationObject ? ApplicationObject->BackendObject : NULL;
  while (DetachedNode *node = AttachedInside(obj)) {
    ZoadObject *o = node->Object;
    InstallNotifications(app, o, 1, 1);
    o->NotificationsInstalled = 0;
    TakeDetached(node);
    DisposeObject(vm, o, 1, 0);
    HostFree(node);
  }
}

// FreeObject and FreeDialog: the id is looked up once; a FreeObject frees
// only a detached object, a FreeDialog a dialog wherever it is (its
// RemoveWindow takes it out of the window list first).
int FreeObjectCore(CvVM vm, int dialog) {
  const char *id = NULL;
  if (int rc = CheckStringArg(vm, 1, &id)) return rc;
  if (!RequireFlag) return ErrorCode(MSG_NeedRequire);
  int base = HostApi->VM->GetTop(vm);
  if (base > 1) return HOSTERR_TOO_MANY_ARGS;
  ZoadObject *o = FindObjectById(id);
  if (!o) return FailWithString(MSG_ObjectNotFound, id);
  if (dialog && !IsDialogClass(o->ClassIndex)) return HOSTERR_WRONG_USAGE;
  if (!dialog && o->Place != PlaceDetached) return FailWithString(MSG_ObjectNotFound, id);
  return FreeDetachedRecord(vm, o, base, dialog, 0);
}

}  // namespace

int FreeDetachedRecord(CvVM vm, ZoadObject *obj, int base, int dialog, int withAttached) {
  if (!obj) return HOSTERR_WRONG_USAGE;
  if (dialog && !IsDialogClass(obj->ClassIndex)) return HOSTERR_WRONG_USAGE;
  // The dialog's modal level still runs on it, a widget inside it waits
  // for a synchronous call's answer, runs a method or shows its context
  // menu, or a dialog running modally belongs to it: the record and the
  // window stay until that loop or call has returned.
  if (int rc = MayAct(ActFree, obj)) return rc;
  // An object that holds another one attached inside it waits until that
  // one is taken out.
  if (!withAttached && AttachedInside(obj)) return ErrorCode(MSG_StillAttached);
  if (dialog) RunApplicationWindowMethod(vm, obj, "RemoveWindow", base);
  if (obj->Place != PlaceDetached) return FailWithString(MSG_ObjectNotFound, obj->Id ? obj->Id : "");
  if (obj->AttachState == 1 || (obj->AttachState == 2 && obj->UseCount > 0))
    return ErrorCode(MSG_StillAttached);
  // Lookups see the object gone from here on: taking the menu bar out of
  // the frame below can run handlers (a Paint call) that look objects up.
  if (withAttached) FreeAttachedInside(vm, obj);
  DetachedNode *node = TakeDetachedObject(obj);
  if (IsTopLevelClass(obj->ClassIndex)) ReleaseWindowBars(obj);
  DisposeObject(vm, obj, 0, 0);
  HostFree(node);
  return 0;
}

void FreeDetachedNodes(CvVM vm, DetachedNode *nodes) {
  for (DetachedNode *n = nodes, *next; n; n = next) {
    next = n->Next;
    // An attached object's backend object belongs to its parent, which
    // destroys it; but windows attached to the application (CreateDialog,
    // AddWindow) have no wx parent that would, so they are destroyed here.
    if (ZoadObject *o = n->Object)
      DisposeObject(vm, o, o->AttachState == 1 && !IsTopLevelClass(o->ClassIndex), 1);
    HostFree(n);
  }
}

int CmdFreeObject(CvVM vm) { return FreeObjectCore(vm, 0); }
int CmdFreeDialog(CvVM vm) { return FreeObjectCore(vm, 1); }
