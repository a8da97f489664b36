// The application commands: CreateApp turns one XML GUI definition into the
// application, its windows, menus and accelerators; FreeApp discards it.
#include <string.h>

#include "velkara/backend.h"
#include "velkara/commands.h"
#include "velkara/domethod.h"
#include "velkara/errors.h"
#include "velkara/events.h"
#include "velkara/holds.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

namespace {

const char DefaultBaseName[] = "VELKARA";
const char DefaultTitle[] = "Velkara";

char BaseName[APP_BASE_NAME_SIZE] = "VELKARA";

// Anything past the first window's Parent chain longer than the window list
// is a cycle.
int CountWindows() {
  int n = 0;
  for (ZoadObject *w = WindowList; w; w = w->Next) n++;
  return n;
}

const char *ParentIdOf(ZoadObject *w) { return (const char *)GetTagValue(TAG_Parent, w->CreationTags, 0); }

bool InWindowList(const ZoadObject *o) {
  for (ZoadObject *w = WindowList; w; w = w->Next)
    if (w == o) return true;
  return false;
}

// Realises a window that names a parent, after that parent. A parent that
// itself has a parent and comes later in the list is realised first, so no
// window is ever created without the parent it names; a chain that leads
// back to itself is no valid parent.
int RealiseChildWindow(ScriptVM vm, ZoadObject *w, int depth, int limit) {
  if (w->BackendObject) return 0;
  const char *id = ParentIdOf(w);
  if (!id) return RealiseWindow(vm, w);
  ZoadObject *parent = FindObjectById(id);
  if (!parent) return FailWithString(MSG_ObjectNotFound, id);
  if (parent == w || (parent->ClassIndex != ClassWindow && parent->ClassIndex != ClassDialog))
    return FailWithString(MSG_NoValidParent, id);
  if (!parent->BackendObject) {
    if (!InWindowList(parent) || depth >= limit) return FailWithString(MSG_NoValidParent, id);
    if (int rc = RealiseChildWindow(vm, parent, depth + 1, limit)) return rc;
  }
  return RealiseWindow(vm, w);
}

int RealiseDetached(ScriptVM vm) {
  for (DetachedNode *n = DetachedList; n; n = n->Next) {
    ZoadObject *o = n->Object;
    if (!o) continue;
    int rc = 0;
    switch (o->ClassIndex) {
      case ClassMenubar:
      case ClassMenu:
        if (!o->FirstChild) return ErrorCode(MSG_MenubarNeedsMenu);
        rc = RealiseContainer(vm, NULL, o, 1, 0, 0);
        break;
      case ClassMenuitem:
        rc = o->FirstChild ? RealiseContainer(vm, NULL, o, 1, 0, 0) : RealiseWidget(vm, NULL, o);
        break;
      case ClassAccelerator:
        rc = RealiseWidget(vm, NULL, o);
        break;
      default:
        break;
    }
    if (rc) return rc;
  }
  return 0;
}

int RealiseWindows(ScriptVM vm) {
  for (ZoadObject *w = WindowList; w; w = w->Next)
    if (!ParentIdOf(w))
      if (int rc = RealiseWindow(vm, w)) return rc;
  int limit = CountWindows();
  for (ZoadObject *w = WindowList; w; w = w->Next)
    if (ParentIdOf(w))
      if (int rc = RealiseChildWindow(vm, w, 0, limit)) return rc;
  return 0;
}

void OpenWindow(ZoadObject *w) {
  TagPair *open = FindTag(TAG_Window_Open, w->CreationTags);
  if (!open || !w->BackendObject) return;
  SetAttrsTags(w, (intptr_t)TAG_Window_Open, open->Data, (intptr_t)0);
  if (open->Data && GetTagValue(TAG_Activate, w->CreationTags, 1))
    SetAttrsTags(w, (intptr_t)TAG_Activate, (intptr_t)1, (intptr_t)0);
}

void OpenWindows() {
  for (ZoadObject *w = WindowList; w; w = w->Next)
    if (!ParentIdOf(w)) OpenWindow(w);
  for (ZoadObject *w = WindowList; w; w = w->Next)
    if (ParentIdOf(w)) OpenWindow(w);
}

const char *NonEmpty(const char *s) { return s && *s ? s : NULL; }

// Steps 9 to 12: the application object itself.
int CreateApplicationObject() {
  int windows = CountWindows();
  size_t own = CountTagPairs(ApplicationObject->CreationTags);
  TagPair *list =
      (TagPair *)HostAllocClear(((size_t)windows + own + 32) * sizeof(TagPair), "tagsbuf");
  if (!list) return HOSTERR_NOMEM;

  const char *title = NULL, *author = NULL, *version = NULL, *copyright = NULL,
             *description = NULL;
  CvTag query[6] = {{CV_TAG_APPTITLE, (intptr_t)&title},
                    {CV_TAG_APPAUTHOR, (intptr_t)&author},
                    {CV_TAG_APPVERSION, (intptr_t)&version},
                    {CV_TAG_APPCOPYRIGHT, (intptr_t)&copyright},
                    {CV_TAG_APPDESCRIPTION, (intptr_t)&description},
                    {0, 0}};
  if (QueryHostTags(query) != 5) {
    HostFree(list);
    return ErrorCode(MSG_IncompatibleBridge);
  }

  size_t n = 0;
  if (NonEmpty(title)) {
    list[n++] = TagPair{TAG_ApplicationTitle, (intptr_t)title};
    MakeBaseName(title, BaseName);
  } else {
    list[n++] = TagPair{TAG_ApplicationTitle, (intptr_t)DefaultTitle};
  }
  if (NonEmpty(author)) list[n++] = TagPair{TAG_ApplicationAuthor, (intptr_t)author};
  if (NonEmpty(version)) list[n++] = TagPair{TAG_ApplicationVersion, (intptr_t)version};
  if (NonEmpty(copyright)) list[n++] = TagPair{TAG_ApplicationCopyright, (intptr_t)copyright};
  if (NonEmpty(description))
    list[n++] = TagPair{TAG_ApplicationDescription, (intptr_t)description};
  list[n++] = TagPair{TAG_ApplicationBase, (intptr_t)BaseName};
  list[n++] = TagPair{TAG_ApplicationUnusedA, 0};
  list[n++] = TagPair{TAG_ApplicationUnusedB, 0};
  if (own) memcpy(list + n, ApplicationObject->CreationTags, own * sizeof(TagPair));
  n += own;
  for (ZoadObject *w = WindowList; w; w = w->Next)
    list[n++] = TagPair{TAG_ApplicationWindow, (intptr_t)w->BackendObject};
  list[n++] = TagPair{TAG_PARENT_OBJECT, 0};
  list[n] = TagPair{TAG_DONE, 0};

  FactoryError = 0;
  void *app = CreateWidget("Application.mui", list);
  HostFree(list);
  if (!app) {
    int code = FactoryError;
    FactoryError = 0;
    return code ? code : FailWithString(MSG_ErrorCreatingObject, "Application");
  }
  SetObjectWidget(ApplicationObject, app);
  return 0;
}

// Steps 4 to 14; any error leaves the records for the caller to free.
int BuildApplication(CvVM vm, const char *xml) {
  if (int rc = ParseGuiXml(xml)) return rc;
  bool haveWindow = false;
  for (ZoadObject *w = WindowList; w; w = w->Next)
    if (w->ClassIndex == ClassWindow) haveWindow = true;
  if (!haveWindow) return ErrorCode(MSG_NeedWindow);
  if (!ApplicationObject) return ErrorCode(MSG_NeedWindow);
  if (int rc = RealiseDetached(vm)) return rc;
  if (int rc = RealiseWindows(vm)) return rc;
  TagPair *menuPair = NULL;
  if (int rc = ResolveMenuReference(TAG_Application_ContextMenu, ApplicationObject->CreationTags,
                                    &menuPair))
    return rc;
  if (menuPair) ApplicationObject->ContextMenuResolved = 1;
  if (int rc = CreateApplicationObject()) {
    // The pair holds the menu's backend object now, not a string the record
    // could free, and the application that would have used it never came.
    if (menuPair) {
      if (ZoadObject *menu = FindObjectByWidget((void *)menuPair->Data))
        if (menu->UseCount > 0) menu->UseCount--;
      menuPair->Data = 0;
    }
    return rc;
  }
  InstallNotifications(ApplicationObject->BackendObject, NULL, 0, 0);
  InstallDetachedNotifications();
  OpenWindows();
  return 0;
}

}  // namespace

void MakeBaseName(const char *title, char *out) {
  size_t n = 0;
  for (const char *p = title; p && *p && n < APP_BASE_NAME_SIZE - 1; p++) {
    char c = *p;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out[n++] = c;
  }
  if (n == 0) {
    memcpy(out, DefaultBaseName, sizeof(DefaultBaseName));
    return;
  }
  out[n] = 0;
}

const char *ApplicationBaseName(void) { return BaseName; }

int CmdCreateApp(CvVM vm) {
  const char *xml = NULL;
  if (int rc = CheckStringArg(vm, 1, &xml)) return rc;
  if (!RequireFlag) return ErrorCode(MSG_NeedRequire);
  // A handler run inside a loop (a dialog's ShowModal, a requester, a
  // context menu, a synchronous call) may not pull the application, and
  // with it what the loop runs on, away.
  if (int rc = MayAct(ActReplaceApp, NULL)) return rc;
  memcpy(BaseName, DefaultBaseName, sizeof(DefaultBaseName));
  LastVM = vm;
  if (ApplicationObject) FreeApplication(vm, 1);
  ResetElementStack(KindRoot);
  int rc = BuildApplication(vm, xml);
  if (rc) {
    // Nothing of the failed definition stays: records, backend objects,
    // detached objects, cached images and the element stack all go.
    FreeApplication(vm, 1);
    return rc;
  }
  return 0;
}

int CmdFreeApp(CvVM vm) {
  if (!RequireFlag) return ErrorCode(MSG_NeedRequire);
  if (int rc = MayAct(ActReplaceApp, NULL)) return rc;
  if (ApplicationObject) FreeApplication(vm, 1);
  return 0;
}
