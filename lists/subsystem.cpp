// Hands the backend the list, tree and image services it calls
// (backend/subsystems.h) and the rows of Listview and Treeview in its class
// table (backend/classdispatch.h), and the core the image and column
// services it calls (velkara/services.h), when the plug-in is loaded.
#include "../backend/classdispatch.h"
#include "../backend/subsystems.h"
#include "../backend/wxfactory.h"
#include "handlers.h"
#include "imagelist.h"
#include "velkara/backend.h"
#include "velkara/services.h"
#include "wxlists.h"
#include "wxtrees.h"

void RegisterListSubsystem(void) {
  ListSubsystem &calls = ListCalls;
  calls.CreateListview = CreateListview;
  calls.CreateTreeview = CreateTreeview;
  calls.IsListControl = IsListControl;
  calls.IsTreeControl = IsTreeControl;
  calls.ListItemUnderPoint = ListItemUnderPoint;
  calls.ReleaseTreeEntries = ReleaseTreeEntries;
  calls.CancelCellEditsWithin = CancelCellEditsWithin;
  calls.BitmapFromHost = BitmapFromHost;
  calls.DeleteBitmap = DeleteBitmap;
  calls.UnregisterImages = UnregisterImages;
  calls.GetImageIndex = GetImageIndex;

  CoreListServices &core = CoreListCalls;
  core.FreeImageRegistry = FreeImageRegistry;
  core.DeleteBitmap = DeleteBitmap;
  core.BitmapFromHost = BitmapFromHost;
  core.UnregisterImages = UnregisterImages;
  core.ReplaceImage = ReplaceImage;
  core.ImageHandleOf = ImageHandleOf;
  core.SetColumnAttrs = SetColumnAttrs;
  core.GetColumnAttr = GetColumnAttr;
  core.RefreshColumnWidths = RefreshColumnWidths;
  core.IsListBox = IsListBox;

  ClassDispatch[ClassListview] =
      ClassHandlers{ListviewSetAttr, ListviewGetAttr, ListviewMethod, ListviewWireNotify};
  ClassDispatch[ClassTreeview] =
      ClassHandlers{TreeviewSetAttr, TreeviewGetAttr, TreeviewMethod, TreeviewWireNotify};
}

namespace {

// The tables are filled before any code of the plug-in runs: the core names
// no function of lists/, not even this one. The tables are constant (or
// zero) initialised, so they are in place before this runs.
[[maybe_unused]] const bool Registered = (RegisterListSubsystem(), true);

}  // namespace
