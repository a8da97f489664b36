// The registry of what the running loops hold, the table of loop kinds x
// acts, and the question the commands ask of both (velkara/holds.h).
#include "velkara/holds.h"

#include <stddef.h>

#include "velkara/backend.h"
#include "velkara/classes.h"
#include "velkara/errors.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"

// Columns: free, replace the application, change a list, build into, open
// a dialog, edit.
const HoldKindRow HoldKinds[HOLD_KINDS] = {
    // The widget waits for the script's answer: nothing it works on may go,
    // and the list it sorts or edits keeps its rows.
    {"synchronous call", {RuleGoesWith, RuleAlways, RuleInside, RuleFree, RuleFree, RuleFree}},
    {"context menu", {RuleGoesWith, RuleWithApp, RuleFree, RuleFree, RuleFree, RuleFree}},
    {"modal dialog", {RuleGoesWith, RuleWithApp, RuleFree, RuleFree, RuleFree, RuleFree}},
    {"requester", {RuleGoesWith, RuleWithApp, RuleFree, RuleFree, RuleFree, RuleFree}},
    {"error box", {RuleGoesWith, RuleWithApp, RuleFree, RuleFree, RuleFree, RuleFree}},
    {"dialog run by wx", {RuleGoesWith, RuleWithApp, RuleFree, RuleFree, RuleFree, RuleFree}},
    // A handler called while widgets are built (a sort of the rows) builds
    // nothing into the tree being built: the build goes on from where it
    // left its widgets.
    {"build", {RuleFree, RuleFree, RuleFree, RuleOverlaps, RuleFree, RuleFree}},
    // wx has one cursor lock for all data views: no second Edit meanwhile.
    {"cell edit", {RuleGoesWith, RuleAlways, RuleFree, RuleFree, RuleFree, RuleAlways}},
    // wx holds back the user's input until the clipboard has answered: a
    // dialog opened meanwhile could never be answered.
    {"clipboard wait", {RuleGoesWith, RuleAlways, RuleFree, RuleFree, RuleAlways, RuleFree}},
    {"web view wait", {RuleGoesWith, RuleAlways, RuleFree, RuleFree, RuleFree, RuleFree}},
};

namespace {

HoldRecord Holds[HOLDS_MAX];
int HoldCount = 0;

bool IsTopLevel(const ZoadObject *obj) {
  int cls = obj->ClassIndex;
  return cls == ClassWindow || cls == ClassDialog || cls == ClassFinddialog;
}

bool IsListPart(const ZoadObject *obj) {
  switch (obj->ClassIndex) {
    case ClassListview: case ClassListviewColumn: case ClassListviewItem:
    case ClassTreeview: case ClassTreeColumn: case ClassNode: case ClassLeaf:
      return true;
    default:
      return false;
  }
}

// 1 when the act on obj takes what h holds with it.
bool TakesHeld(const HoldRecord &h, const ZoadObject *obj) {
  if (!obj) return false;
  if (h.Object && GoesWith(h.Object, obj)) return true;
  if (h.Member && GoesWith(h.Member, obj)) return true;
  return h.Window && TakesWindow(obj, h.Window);
}

// 1 when obj is h's object or lies inside it.
bool InsideHeld(const HoldRecord &h, const ZoadObject *obj) {
  for (const ZoadObject *o = obj; o && h.Object; o = o->Parent)
    if (o == h.Object) return true;
  return false;
}

bool Refuses(const HoldRecord &h, int act, const ZoadObject *obj) {
  switch (HoldKinds[h.Kind].Rule[act]) {
    case RuleAlways:
      return true;
    case RuleWithApp:
      return ApplicationObject != NULL;
    case RuleGoesWith:
      return TakesHeld(h, obj);
    case RuleInside:
      return obj && IsListPart(obj) && InsideHeld(h, obj);
    case RuleOverlaps:
      return obj && h.Object && (InTree(obj, h.Object) || InTree(h.Object, obj));
    default:
      return false;
  }
}

}  // namespace

int OpenHold(int kind, const ZoadObject *object, const ZoadObject *member, void *window) {
  if (kind < 0 || kind >= HOLD_KINDS || HoldCount >= HOLDS_MAX) return 0;
  Holds[HoldCount] = HoldRecord{kind, object, member, window, NULL, 0, 0};
  return ++HoldCount;
}

void CloseHold(int handle) {
  // Holds close innermost first; one closed out of turn takes the holds
  // above it along (their loops have ended with it).
  if (handle >= 1 && handle <= HoldCount) HoldCount = handle - 1;
}

HoldRecord *HoldOf(int handle) { return handle >= 1 && handle <= HoldCount ? &Holds[handle - 1] : NULL; }

int InnermostHold(int kind) {
  for (int i = HoldCount - 1; i >= 0; i--)
    if (kind < 0 || Holds[i].Kind == kind) return i + 1;
  return 0;
}

HoldRecord *HoldOn(int kind, const ZoadObject *obj) {
  for (int i = HoldCount - 1; obj && i >= 0; i--)
    if (Holds[i].Kind == kind && Holds[i].Object == obj) return &Holds[i];
  return NULL;
}

int HoldsOpen(int kind) {
  if (kind < 0) return HoldCount;
  int n = 0;
  for (int i = 0; i < HoldCount; i++)
    if (Holds[i].Kind == kind) n++;
  return n;
}

int IsModalLevel(int kind) { return kind == HoldModalDialog || kind == HoldRequester; }

int ModalDepth(void) {
  int depth = 0;
  for (int i = 0; i < HoldCount; i++)
    if (IsModalLevel(Holds[i].Kind)) depth++;
  return depth;
}

int ModalLevelHold(int level) {
  for (int i = 0; level > 0 && i < HoldCount; i++)
    if (IsModalLevel(Holds[i].Kind) && --level == 0) return i + 1;
  return 0;
}

int ModalLevelOf(const void *window) {
  int level = ModalDepth();
  for (int i = HoldCount - 1; window && i >= 0; i--) {
    if (!IsModalLevel(Holds[i].Kind)) continue;
    if (Holds[i].Kind == HoldModalDialog && Holds[i].Window == window) return level;
    level--;
  }
  return 0;
}

int MayAct(int act, const ZoadObject *obj) {
  if (act < 0 || act >= HOLD_ACTS) return HOSTERR_WRONG_USAGE;
  for (int i = 0; i < HoldCount; i++)
    if (Refuses(Holds[i], act, obj))
      return act == ActFree || act == ActReplaceApp ? ErrorCode(MSG_StillAttached) : HOSTERR_WRONG_USAGE;
  return 0;
}

int GoesWith(const ZoadObject *held, const ZoadObject *obj) {
  if (!held || !obj) return 0;
  if (InTree(held, obj)) return 1;
  if (!held->BackendObject || !obj->BackendObject || !OwnsWxObject(held) || !OwnsWxObject(obj))
    return 0;
  if (WidgetHolds(obj->BackendObject, held->BackendObject)) return 1;
  return TakesWindow(obj, held->BackendObject);
}

int TakesWindow(const ZoadObject *obj, void *window) {
  return obj && window && IsTopLevel(obj) && obj->BackendObject &&
         WindowTakesWidget(obj->BackendObject, window);
}

int NestingErrorCode(void) {
  int code = RegisteredErrors[MSG_TooManyNesting];
  return code ? code : HOSTERR_WRONG_USAGE;
}
