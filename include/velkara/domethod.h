// The DoMethod command's core and the detached objects: the routine that
// marshals script arguments into a method message and pushes the results,
// and the freeing of detached objects and dialogs that CreateDialog,
// FreeDialog, ShowModal and EndModal share.
#pragma once
#include "corvantis_host.h"
#include "velkara/classes.h"
#include "velkara/object.h"

enum { METHOD_MESSAGE_WORDS = 64 };

// Runs the method called name of obj from table. The method's arguments are
// script arguments base + 3 and on. found: 1 when the table holds the
// method (0: nothing was done); pushed: the number of values pushed. 0 or an
// error code.
int CallMethod(CvVM vm, ZoadObject *obj, const char *name, MethodRow *table, int base, int *found,
               int *pushed);

// Frees the detached record obj (core/freeing.cpp). With dialog set the
// class must be Dialog or Finddialog and the dialog leaves the application
// first (its RemoveWindow runs with the strings pushed above base); with
// withAttached set the detached objects attached inside obj go with it
// instead of keeping it. 0 or an error code.
int FreeDetachedRecord(CvVM vm, ZoadObject *obj, int base, int dialog, int withAttached);
// Pushes "dummy", method and the dialog's id (a lent id for a dialog without
// one) above base and runs the application's method (AddWindow,
// RemoveWindow).
void RunApplicationWindowMethod(CvVM vm, ZoadObject *dialog, const char *method, int base);

// The Application method AboutVelkara: loads the About logo on first use and
// shows the About box. 0 or an error code. Its body lives with the About box.
int AboutVelkara(CvVM vm);

// ---- list methods
// The type words of a method row's argument slots.
enum : uint32_t {
  ArgNumber = 0x1,
  ArgString = 0x2,
  ArgName = 0x8,
  ArgFixed = 0x20,
  ArgObject = 0x40,
  ArgNumberOrName = 0x80,
  ArgNumberResult = 0x100,
  ArgEntry = 0x200,
  ArgEntryResult = 0x400,
  ArgFlagSet = 0x2000,
  ArgTreeNode = 0x4000,
  ArgTreeEntry = 0x8000,
  ArgTreePointer = 0x10000,
  ArgMember = 0x20000,
  ArgNewId = 0x40000,
  ArgOptional = 0x80000,
  ArgUnsigned = 0x800000,
  ArgStringName = 0x1000000,
  ArgTable = 0x2000000,
};

// ---- the steps of a method call, shared by the list methods
// CallMethod: check (may the act be done now, velkara/holds.h), marshal,
// send, results, then attach or detach the member and free a dialog.

// The member object an attaching or detaching method names.
struct MemberOp {
  ZoadObject *Object;
  int Attach;
  int FromTree;        // detaching an object that sits inside a tree
  DetachedNode *Node;  // its new node in the detached list
};

// One call's message, marshalled from the script's arguments by the method
// row's argument slots, and what it owns until the call is over.
struct MethodArgs {
  intptr_t Message[METHOD_MESSAGE_WORDS];
  intptr_t NumberResult;  // where a number-result slot points
  intptr_t EntryResult;   // where an entry-result slot points
  int WantNumber;         // the row has a number-result slot
  TagPair *TagList;       // a table slot's tag list, with its rows
  AttributeRow *TagTable;
  char **Entry;           // a list's new entry (an entry slot)
  MemberOp Member;        // a member slot's object
};

// Marshal: the message of row from script arguments base + 3 and on. 0 or
// an error code; FreeMethodArgs frees what it made in either case.
int MarshalMethodArgs(CvVM vm, ZoadObject *obj, MethodRow *row, int base, MethodArgs *args);
void FreeMethodArgs(MethodArgs *args);
// Results: pushes what row answers with (result: the widget's answer).
// Returns the number of values pushed.
int PushMethodResults(CvVM vm, MethodRow *row, intptr_t result, const MethodArgs *args);
// The cells of a list's new entry from the script arguments at *arg and on
// (per column an icon number first where the column shows icons, then the
// text), as a NULL-terminated array that FreePointerArray frees.
int MakeListEntry(CvVM vm, ZoadObject *list, int *arg, char ***out);

// Helpers of the method marshalling shared with the list methods.
int32_t ToInt32(double d);
// The value of name in table; unknown names fail with the unknown-value
// message.
int LookupName(const ValueTable *table, const char *name, intptr_t *value);
// Script argument n as a number, or as a name of table (a string of digits,
// with or without a leading "-", is read as a number). 0 or an error code.
int NumberOrName(CvVM vm, int n, const ValueTable *table, intptr_t *word);
// A tag list from the script table at stack index n, converted by the
// attribute rows of table; freed by FreeArgTagList.
int TagListFromTable(CvVM vm, int n, AttributeRow *table, TagPair **out);
// Runs a method of a Listview's own method table (row found by CallMethod):
// marshals its arguments, builds and frees entries and column records, sends
// the message and pushes the results. 0 or an error code.
int CallListMethod(CvVM vm, ZoadObject *obj, MethodRow *row, int base, int *pushed);

// ---- tree methods
// Runs a method of a Treeview's, Node's or Leaf's own method table (row
// found by CallMethod): marshals its arguments, makes and frees the entry
// records, sends the message (Node and Leaf methods to their Treeview) and
// pushes the results. 0 or an error code.
int CallTreeMethod(CvVM vm, ZoadObject *obj, MethodRow *row, int base, int *pushed);
