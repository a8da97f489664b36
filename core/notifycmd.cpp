// The Notify, FreeImage and UpdateImage commands: switching one attribute's
// notification of an object on or off, and dropping or reloading an image
// that the image cache made from a host brush or icon.
#include <math.h>
#include <stdio.h>

#include "velkara/backend.h"
#include "velkara/classes.h"
#include "velkara/commands.h"
#include "velkara/errors.h"
#include "velkara/imagecache.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/services.h"
#include "velkara/xmlload.h"

namespace {

// An image number or type argument as an int; false when the number is no
// int (no cached image can carry it).
bool ImageNumberOf(double v, int *out) {
  if (isnan(v)) return false;
  v = trunc(v);
  if (v < -2147483648.0 || v > 2147483647.0) return false;
  *out = (int)v;
  return true;
}

int ImageArgs(CvVM vm, int *number, int *type, bool *valid) {
  double n, t;
  if (int rc = CheckNumberArg(vm, 1, &n)) return rc;
  if (int rc = OptNumberArg(vm, 2, 0, &t)) return rc;
  *valid = ImageNumberOf(n, number) && ImageNumberOf(t, type);
  return 0;
}

// The top of the detached tree that holds object, or NULL when object is not
// detached.
ZoadObject *DetachedRoot(ZoadObject *object) {
  ZoadObject *top = object;
  while (top->Parent) top = top->Parent;
  for (DetachedNode *n = DetachedList; n; n = n->Next)
    if (n->Object == top) return top;
  return NULL;
}

// A detached menu-family object gets its notifications installed when it is
// attached; a record made before that must wait for it, or it would be bound
// twice.
bool InstallWaitsForAttach(ZoadObject *object) {
  ZoadObject *root = DetachedRoot(object);
  if (!root) return false;
  switch (root->ClassIndex) {
    case ClassMenubar: case ClassMenu: case ClassMenuitem: case ClassAccelerator:
    case ClassAcceleratorItem:
      return root->AttachState == 0 && !root->NotificationsInstalled;
  }
  return false;
}

}  // namespace

int CmdNotify(CvVM vm) {
  const char *id, *name;
  double enable;
  if (int rc = CheckStringArg(vm, 1, &id)) return rc;
  if (int rc = CheckStringArg(vm, 2, &name)) return rc;
  if (int rc = CheckNumberArg(vm, 3, &enable)) return rc;
  ZoadObject *object = FindObjectById(id);
  if (!object) return FailWithString(MSG_ObjectNotFound, id);
  // A widget that is gone sends nothing: no record is made for it.
  if (!WidgetOf(object)) return HOSTERR_WRONG_USAGE;

  // The class's own table, then the common table, then the super class's.
  int cls = object->ClassIndex;
  AttributeRow *tables[3];
  int own[3], count = 0;
  AttributeRow *ownTable = object->AttributeTable;
  if (!ownTable && cls >= 0 && cls < CLASS_COUNT) ownTable = ClassTable[cls].Attributes;
  if (ownTable) tables[count] = ownTable, own[count++] = 1;
  if (UsesCommonTables(cls)) tables[count] = CommonAttributes, own[count++] = 0;
  int super = cls >= 0 && cls < CLASS_COUNT ? ClassTable[cls].Super : 0;
  if (super > 0 && super < CLASS_COUNT && ClassTable[super].Attributes)
    tables[count] = ClassTable[super].Attributes, own[count++] = 0;

  int found = 0, err = 0;
  for (int i = 0; i < count && !found; i++) found = AddNotificationByName(tables[i], own[i], name, object, &err);
  if (!found) return FailWithFormat(MSG_UnknownNotification, "\"%s\"!", name);
  bool created = err == 0;
  if (err && err != ErrorCode(MSG_DoubleNotification)) return err;

  NotifyRecord *record = NULL;
  for (NotifyRecord *r = object->Notifications; r && !record; r = r->Next)
    if (r->Row && r->Row->Name && HostStrCaseCmp(r->Row->Name, name) == 0) record = r;
  if (!record) return 0;
  // A new record is bound at once; one that existed stays bound as it is.
  if (created && !InstallWaitsForAttach(object))
    SendNotifyMethod(ApplicationObject ? ApplicationObject->BackendObject : NULL, object, record, 0);
  // Switching off only marks the record: the binding stays and the backend
  // drops its events.
  record->Disabled = fabs(enable) < 1.0 ? 1 : 0;
  return 0;
}

int CmdFreeImage(CvVM vm) {
  int number = 0, type = 0;
  bool valid;
  if (int rc = ImageArgs(vm, &number, &type, &valid)) return rc;
  if (!valid) return ErrorCode(MSG_ImageNotFound);
  if (number == -1) {
    // Every entry, whatever its type: each bitmap first leaves the image
    // lists of the controls that show it, so none is left showing a deleted
    // bitmap.
    for (ImageCacheEntry *e = ImageCache; e; e = e->Next) CoreListCalls.UnregisterImages(NULL, e->Bitmap);
  }
  return DropCachedImage(number, type);
}

int CmdUpdateImage(CvVM vm) {
  int number = 0, type = 0;
  bool valid;
  if (int rc = ImageArgs(vm, &number, &type, &valid)) return rc;
  if (!valid) return ErrorCode(MSG_ImageNotFound);
  return ReloadCachedImage(number, type);
}
