// The rows of Listview and Treeview in the backend's class table
// (backend/classdispatch.h): Set, Get, method and notification wiring of an
// object of that class, with its record and its widget. Each tells the
// realisations of its class apart (list box, report list or data-view list;
// tree control or data-view tree) and passes on what they do not take.
#pragma once
#include <stdint.h>
#include "velkara/tags.h"

struct NotifyRecord;
struct ZoadObject;

int ListviewSetAttr(ZoadObject *record, void *control, uint32_t tag, intptr_t value, TagPair *tags);
int ListviewGetAttr(ZoadObject *record, void *control, uint32_t tag, intptr_t *out);
int ListviewMethod(ZoadObject *record, void *control, intptr_t *message, intptr_t *result,
                   int *error);
int ListviewWireNotify(ZoadObject *record, void *control, NotifyRecord *notify, int install);

int TreeviewSetAttr(ZoadObject *record, void *control, uint32_t tag, intptr_t value, TagPair *tags);
int TreeviewGetAttr(ZoadObject *record, void *control, uint32_t tag, intptr_t *out);
int TreeviewMethod(ZoadObject *record, void *control, intptr_t *message, intptr_t *result,
                   int *error);
int TreeviewWireNotify(ZoadObject *record, void *control, NotifyRecord *notify, int install);

// 1 when control is one of a Listview's realisations (asked of a Listview's
// widget only: a list box is one whatever else might use it).
int IsListRealisation(void *control);
