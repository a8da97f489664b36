// Event delivery to scripts: the message table of a queued notification
// (FillEventMessage, velkara/lifecycle.h) and the synchronous calls of the
// script's "Velkara" handler for answers a widget needs at once.
#pragma once
#include <stdint.h>
#include "corvantis_host.h"

struct NotifyRecord;
struct ZoadObject;

// Each call asks the script's handler with a message table built like a
// queued notification's, plus the fields of the call, in the VM of the most
// recent CreateApp (the paint call: the VM given). Host tag 33 is 1 while
// the handler runs. 0 or an error code: 1055 when no handler is installed
// or (sort, list, action) its result is not usable.
//
// Sort: "entry1", "entry2"; *out = the number (or numeric string) returned.
int CallSortCallback(NotifyRecord *record, const char *text1, const char *text2, int *out);
// Paint: "brush", the view size and the rectangle; with virtWidth other than
// -1 also the virtual size and the scroll position. No result is read.
int CallPaintCallback(CvVM vm, void *brush, NotifyRecord *record, int scrollX, int scrollY,
                      int virtWidth, int virtHeight, int viewWidth, int viewHeight, int x, int y,
                      int width, int height);
// List cell: "column" and, with item text, "item" ("(none)" when empty),
// else "row". *out = the result; nil gives 1.
int CallListCallback(int row, int column, const char *item, NotifyRecord *record, int *out);
// Context menu: *out = the result, nil gives 1; 1 when the handler is no
// function.
int CallActionCallback(NotifyRecord *record, int *out);
// The synchronous calls in progress. A widget that asked one waits in the
// middle of its own work for the answer; meanwhile the commands that would
// free it fail with "Cannot free object while it is still attached!", and
// those that would change the list or tree it works on with host error 1055.
// The number of calls in progress, nested ones included.
int SyncCallDepth(void);
// 1 when obj, or an object inside it, is the object of a call in progress:
// freeing obj would free a widget that waits for the script.
int SyncCallHolds(const ZoadObject *obj);
// 1 when obj is the object of a call in progress or lies inside one (the
// column of a list that is being sorted): its rows and order must stay.
int SyncCallBusy(const ZoadObject *obj);
// 1 when obj is a list or tree, or a column or entry of one, that is busy
// so: its rows, columns and order stay as they are until the call returns.
int SyncCallFreezes(const ZoadObject *obj);

// Nested loops. A requester, a context menu and a modal dialog each run a
// loop of their own, in which timers and handlers run scripts; like a
// synchronous call, each holds what it runs on until it returns, and the
// commands that would free that fail with "Cannot free object while it is
// still attached!".
//
// A context menu on screen holds the widget it was opened on and the menu,
// the tray icon's menu the menu (NULL is counted and holds nothing);
// released innermost first.
void HoldForLoop(ZoadObject *obj);
void ReleaseFromLoop(void);
// 1 when freeing obj would free what a loop or a synchronous call runs on:
// a held object or the widget of a call inside obj, or (for a window) a
// dialog that runs modally, a requester's dialog or the error box, that
// belongs to it.
int LoopHolds(const ZoadObject *obj);
// 1 while any nested loop or synchronous call runs: the application can be
// neither freed nor replaced.
int NestedLoopRunning(void);

// The method calls (and Gets) in progress. A widget may run a loop of its
// own to carry out a method or answer a Get (a Paste waits for the
// clipboard, a web view for its source), in which timers and handlers run;
// until it returns, the commands that would free the object it runs on (or
// the member object it was given) fail with "Cannot free object while it is
// still attached!", as they do for the synchronous calls.
void BeginMethodHold(const ZoadObject *obj, const ZoadObject *member);
void EndMethodHold(void);
// The number of method calls in progress, nested ones included.
int MethodCallDepth(void);
// 1 when obj, or an object inside it, is held by a method call in progress.
int MethodCallHolds(const ZoadObject *obj);

