// The plug-in's life-cycle and script-library entry points and the two host
// callbacks.
#include <stddef.h>
#include "velkara/entry.h"
#include "velkara/backend.h"
#include "velkara/classes.h"
#include "velkara/commands.h"
#include "velkara/errors.h"
#include "velkara/lifecycle.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/services.h"

// Carried in the library so that tools that read version tags find it.
extern const char VelkaraVersionTag[];
__attribute__((used)) const char VelkaraVersionTag[] = "$VER: velkara.cvx 2.1 (24.10.21) [Linux]";

namespace {

const uint32_t kCapabilities = 0x423c02;

// The host's version as it reads PluginInfo after InitPlugin.
const uint32_t kReportedHostVersion = 9;

const CvConstant kNoConstants[1] = {{nullptr, 0, 0}};

// An option value truncated toward zero; values outside the int range are
// cut to its ends and NaN counts as 0.
int TruncateOption(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return (int)-2147483647 - 1;
  return (int)v;
}

// Set once FreeLibrary has stopped wxWidgets, which must not happen twice.
int BackendStopped;

// The display flags word of RequirePlugin.
enum { FLAG_HIDE_DISPLAYS = 1, FLAG_SCALE_DISPLAYS = 2, FLAG_INTERPOLATE_DISPLAYS = 4 };

}  // namespace

VELKARA_EXPORT int InitPlugin(CvPluginInfo *info, struct HostApi *api) {
  if (!info) return 0;
  if (info->HostVersion < 5 || (info->HostVersion == 5 && info->HostRevision < 2)) return 0;
  HostStringMode = info->HostVersion > 6 ? 1 : 0;

  info->Capabilities = kCapabilities;
  info->Version = 2;
  info->Revision = 1;
  info->HostVersion = kReportedHostVersion;
  info->HostRevision = 0;
  info->Name = "Velkara";
  info->ModuleName = "velkara";
  info->Author = "The Velkara developers";
  info->Description = "The Cross-Platform GUI Toolkit for Corvantis";
  info->Notice = "Velkara is free software; see the documentation for the licence.";
  info->Url = "https://velkara.example.org";
  info->Date = "24.10.21";
  info->Word12 = 0;
  info->HelpFile = "Velkara/index.html";
  PluginInfoRecord = info;
  HostApi = api;
  if (!api) return 1;

  RegisterAllErrorMessages();
  EventHandlerHandle = AddEventHandler("Velkara", FillEventMessage);
  if (!EventHandlerHandle) return 0;
  if (HostInterfaceAtLeast(8, 1)) {
    StringModeCallbackHandle =
        RegisterCallback(CV_CALLBACK_STRINGMODE, (void *)OnStringModeChanged, 0);
    DropTargetCallbackHandle =
        RegisterCallback(CV_CALLBACK_DROPTARGET, (void *)OnDisplayDropTarget, 0);
  }
  LinkClassTables();
  ResetElementStack();
  return 1;
}

// Only hosts of interface 8.1 and later expect the handler and callbacks to
// be removed; older ones remove them themselves.
VELKARA_EXPORT void ClosePlugin(void) {
  if (!HostApi || !HostInterfaceAtLeast(8, 1)) return;
  if (EventHandlerHandle) RemoveEventHandler(EventHandlerHandle);
  if (StringModeCallbackHandle) UnregisterCallback(StringModeCallbackHandle);
  if (DropTargetCallbackHandle) UnregisterCallback(DropTargetCallbackHandle);
}

VELKARA_EXPORT int RequirePlugin(CvContext context, intptr_t, intptr_t, intptr_t, CvTag *tags) {
  if (!HostApi) return HOSTERR_WRONG_USAGE;
  int hideDisplays = 1, scaleDisplays = 1, interpolateDisplays = 0;
  int scaleGui = ScaleGui, interpolateGui = InterpolateGui;

  // Every option is checked before anything changes, so that an unknown one
  // leaves the plug-in as it was.
  for (CvTag *t = tags; t && t->Tag != 0; t++) {
    if (t->Tag != CV_REQUIRE_OPTIONS) continue;
    for (CvRequireOption *o = (CvRequireOption *)t->Data; o; o = o->Next) {
      const char *name = o->Name ? o->Name : "";
      int value = TruncateOption(o->Value);
      if (HostStrCaseCmp(name, "scalegui") == 0) scaleGui = value;
      else if (HostStrCaseCmp(name, "interpolategui") == 0) interpolateGui = value;
      else if (HostStrCaseCmp(name, "scalecorvantis") == 0) scaleDisplays = value;
      else if (HostStrCaseCmp(name, "interpolatecorvantis") == 0) interpolateDisplays = value;
      else if (HostStrCaseCmp(name, "hidedisplays") == 0) hideDisplays = value;
      else {
        SetErrorString(name);
        return HOSTERR_UNKNOWN_OPTION;
      }
    }
  }
  ScaleGui = scaleGui;
  InterpolateGui = interpolateGui;

  // wxWidgets is started once for the life of the plug-in: a second require,
  // or one after a require that failed past this point, finds it running.
  if (!BackendStarted) {
    int err = StartWx(context);
    if (err) return err;
    BackendStarted = 1;
  }

  int err = HostApi->Plugin->SetGraphicsPluginFlags(PluginInfoRecord, 0x61301);
  if (!err) err = HostApi->Plugin->SetPluginKindMask(PluginInfoRecord, 255);
  if (!err) err = HostApi->Plugin->SetSystemPluginFlag(PluginInfoRecord, 1);
  if (!err) err = HostApi->Plugin->SetSystemPluginState(PluginInfoRecord, 1);
  if (err) return err;

  if (HostInterfaceAbove(7)) {
    CvTag query[2] = {{CV_TAG_SCALEFACTOR, (intptr_t)&ScaleFactor}, {0, 0}};
    QueryHostTags(query);
    HostSetTag(CV_TAG_GUIPLUGIN, 1);
  }

  int flags = (hideDisplays ? FLAG_HIDE_DISPLAYS : 0) | (scaleDisplays ? FLAG_SCALE_DISPLAYS : 0) |
              (interpolateDisplays ? FLAG_INTERPOLATE_DISPLAYS : 0);
  for (CvTag *t = tags; t && t->Tag != 0; t++)
    if (t->Tag == CV_REQUIRE_FLAGS_OUT && t->Data) *(int *)t->Data = flags;

  RequireFlag = 1;
  return 0;
}

VELKARA_EXPORT int InitLibrary(CvVM) { return 0; }

VELKARA_EXPORT void FreeLibrary(CvVM vm) {
  if (!HostApi) return;
  FreeApplication(vm, 0);
  if (BackendStarted && !BackendStopped) {
    StopWx();
    BackendStopped = 1;
  }
  FreeAboutImage();
}

VELKARA_EXPORT int GetExtensions(int query) {
  if (query == 2) return 4;
  if (query == 2048) return 12;
  return 0;
}

VELKARA_EXPORT const char *GetBaseTable(void) { return "zoad"; }
VELKARA_EXPORT const CvCommand *GetCommands(void) { return ZoadCommands; }
VELKARA_EXPORT const CvConstant *GetConstants(void) { return kNoConstants; }
VELKARA_EXPORT const CvHelpString *GetHelpStrings(void) { return ZoadHelpStrings; }

int OnStringModeChanged(int value) {
  HostStringMode = value;
  return value;
}

void OnDisplayDropTarget(void *record, int enable) {
  CoreDisplayCalls.SetDisplayDropTarget(record, enable);
}
