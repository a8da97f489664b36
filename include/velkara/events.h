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
// or (sort, list, action) its result is not usable; "Too many nesting
// levels!" when the call cannot be held (velkara/holds.h) and is not made.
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
// Gives the names of the message fields that the VM keeps for the messages
// (made at the first message of an application, in its VM) back through
// vm; FreeApplication calls it. The next message makes them anew.
void ForgetMessageKeys(CvVM vm);
// The synchronous calls in progress, nested ones included. Each call holds
// its widget's object (velkara/holds.h, HoldSyncCall) until it returns.
int SyncCallDepth(void);
