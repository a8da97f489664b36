// Hands the backend the list, tree and image services it calls
// (backend/subsystems.h).
#include "../backend/subsystems.h"
#include "../backend/wxfactory.h"
#include "imagelist.h"
#include "velkara/backend.h"
#include "wxlists.h"
#include "wxtrees.h"

void RegisterListSubsystem(void) {
  ListSubsystem &calls = ListCalls;
  calls.CreateListview = CreateListview;
  calls.CreateTreeview = CreateTreeview;
  calls.IsListControl = IsListControl;
  calls.IsTreeControl = IsTreeControl;
  calls.ListSetAttr = ListSetAttr;
  calls.ListGetAttr = ListGetAttr;
  calls.TreeSetAttr = TreeSetAttr;
  calls.TreeGetAttr = TreeGetAttr;
  calls.ListMethod = ListMethod;
  calls.TreeMethod = TreeMethod;
  calls.ListItemUnderPoint = ListItemUnderPoint;
  calls.ListWireNotify = ListWireNotify;
  calls.TreeWireNotify = TreeWireNotify;
  calls.ReleaseTreeEntries = ReleaseTreeEntries;
  calls.CancelCellEditsWithin = CancelCellEditsWithin;
  calls.BitmapFromHost = BitmapFromHost;
  calls.DeleteBitmap = DeleteBitmap;
  calls.UnregisterImages = UnregisterImages;
  calls.GetImageIndex = GetImageIndex;
}
