// What the running loops hold, and the one question every command asks
// before it changes anything: may this act be done on this object now?
//
// A loop that runs inside a command or a callback (a modal dialog, a
// requester, a context menu, a synchronous script call, a wait for the
// clipboard ...) lets timers and handlers run scripts, whose commands could
// free or change what the loop works on. The code that runs such a loop
// opens a hold before it starts and closes it when the loop has returned:
// the hold names the kind of loop, the object it runs on, a member object
// (the menu of a context menu) and a backend window (the dialog, or the
// window a requester's dialog went to). Holds close innermost first.
//
// The registry has HOLDS_MAX places, the one bound on how deep loops of
// any kind nest. When it is full a new loop is not opened: the opener gets
// 0 and refuses, with "Too many nesting levels!" where it has a caller to
// tell.
//
// The modal levels are holds too: a dialog run modally and a requester each
// hold one place for as long as they run, and the registry alone says which
// levels run, in which order, what each holds and how it is to end (the
// marks in its Word). The levels are numbered from 1, outermost first; the
// innermost is level ModalDepth().
//
// A command asks MayAct before it changes anything; the answer comes from
// one table of loop kinds x acts (HoldKinds below).
//
// A new kind of loop: a HoldKind here, its row of rules in HoldKinds
// (core/holds.cpp), a HoldScope (or OpenHold/CloseHold) around the code that
// runs the loop, and its loops in tests/gui/loop_holds.cpp, which runs each
// of them against the commands. A new command: MayAct with its act before
// it changes anything. A new act: a HoldAct here, its rule in every row of
// HoldKinds (a row without it does not compile), and a command that does it
// in the table of tests/gui/loop_holds.cpp, which runs every act against
// every loop.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct ZoadObject;

// The kinds of loops.
enum HoldKind {
  // A synchronous call of the script's handler (sort, paint, cell and
  // context-menu questions): the widget of Object waits for the answer in
  // the middle of its own work.
  HoldSyncCall = 0,
  // A context menu on screen: Object is the widget's record it was opened
  // on (none for the tray icon's), Member the menu's.
  HoldContextMenu,
  // A dialog shown modally (ShowModal, the About box): Object is its record
  // (none for the About box), Window the dialog.
  HoldModalDialog,
  // A requester's dialog: Window is the window wx gave it (set once known).
  HoldRequester,
  // The box of an error raised before the main loop ran: Window as above.
  HoldErrorBox,
  // A modal dialog wx runs by itself (a save-mode file picker's): Window is
  // its parent, Object the object it was opened for (the record around the
  // focused widget: the picker's button that was clicked; wx tells it no
  // other way), Runner the dialog.
  HoldWxDialog,
  // Widgets being built into Object (RealiseWindow, CreateObject): a handler
  // called meanwhile (a sort of the rows) may not build into the same tree.
  HoldBuild,
  // A data view opening a cell for editing at the script's request: wx has
  // one cursor lock for all data views.
  HoldCellEdit,
  // A Paste waiting for the clipboard of the text control Object: wx holds
  // back the user's input until it returns.
  HoldClipboard,
  // A web view waiting for WebKit's answer (its page source).
  HoldWebView,
  HOLD_KINDS
};

// What a command is about to do.
enum HoldAct {
  ActFree = 0,     // free the object (FreeObject, FreeDialog, freeing after EndModal)
  ActReplaceApp,   // free or replace the application (FreeApp, CreateApp); object NULL
  ActChangeList,   // change a list's or tree's rows, their order, its columns or entries (Set and
                   // methods, but for queries, Select, Jump and a Set of userdata, notifydata,
                   // nonotify, Active or First only)
  ActBuildInto,    // build new objects into the object (CreateObject's parent)
  ActOpenDialog,   // open a modal dialog or a requester; object NULL
  ActEdit,         // open a cell of a data view for editing
  HOLD_ACTS
};

// How a loop kind answers an act.
enum HoldRule {
  RuleFree = 0,   // the act may be done
  RuleAlways,     // refused while the loop runs
  RuleWithApp,    // refused while the loop runs and there is an application
  RuleGoesWith,   // refused when the act on obj would take what the loop holds with it
  RuleInside,     // refused when obj is what the loop holds or lies inside it (lists and trees)
  RuleOverlaps,   // refused when obj is in the tree the loop holds, or holds it
};

struct HoldKindRow {
  const char *Name;
  unsigned char Rule[HOLD_ACTS];
  // A row is its kind's name and one rule for every act, in HoldAct order:
  // {"name", {RuleFree, ...}}. A row with a rule too few or too many does
  // not compile, and as there is no row without rules, neither does a table
  // that leaves a kind out.
  template <size_t N>
  constexpr HoldKindRow(const char *name, const HoldRule (&rules)[N]) : Name(name), Rule{} {
    static_assert(N == HOLD_ACTS, "a row of HoldKinds names a rule for every act, in HoldAct order");
    for (size_t i = 0; i < N; i++) Rule[i] = (unsigned char)rules[i];
  }
};
// One row per kind, in HoldKind order.
extern const HoldKindRow HoldKinds[HOLD_KINDS];

struct HoldRecord {
  int Kind;
  const ZoadObject *Object;
  const ZoadObject *Member;
  void *Window;   // a backend object (the same pointer as a record's BackendObject)
  void *Runner;   // what runs the loop, for the opener to find its hold again
  intptr_t Word;  // the opener's own (entries counted, a modal level's marks)
  int Result;     // a modal level's result of an end asked for meanwhile (HOLD_END_PENDING)
};

// 63: as deep as modal dialogs have always nested; other loops (a context
// menu, a synchronous call) nest a few deep inside them.
enum { HOLDS_MAX = 63 };
// The marks in a modal level's Word.
enum {
  // An EndModal asked for the dialog to be freed while its level ran: the
  // level then ends with the internal code, on which ShowModal frees it.
  HOLD_FREE_AFTER = 1,
  // The level was ended from outside its dialog's own buttons: by its close
  // box or by an error raised in a callback.
  HOLD_ENDED = 2,
  // An end was asked for while a deeper level ran: it takes effect, with
  // the hold's Result, once every level above has returned (a modal loop
  // can only be left from inside itself).
  HOLD_END_PENDING = 4,
};

// Opens a hold; its handle (1 and up), or 0 when the registry is full (the
// loop must not run).
int OpenHold(int kind, const ZoadObject *object, const ZoadObject *member, void *window);
// Closes the hold (the innermost one).
void CloseHold(int handle);
// The open hold of a handle, NULL for none.
HoldRecord *HoldOf(int handle);
// The handle of the innermost open hold of kind (any kind for -1), 0 for
// none.
int InnermostHold(int kind);
// The innermost open hold of kind whose Object is obj, NULL for none.
HoldRecord *HoldOn(int kind, const ZoadObject *obj);
// The open holds of kind (all of them for -1).
int HoldsOpen(int kind);

// 1 for the kinds of hold that are modal levels: HoldModalDialog and
// HoldRequester.
int IsModalLevel(int kind);
// How many modal levels run: 0 when none does.
int ModalDepth(void);
// The hold of modal level (1 to ModalDepth(), 1 the outermost), 0 for none.
int ModalLevelHold(int level);
// The innermost level that shows window as its modal dialog, 0 when none
// does. A requester's level never answers: its Window is only the window
// its dialog went to.
int ModalLevelOf(const void *window);

// 0 when act may be done on obj now, else its refusal: "Cannot free object
// while it is still attached!" for ActFree and ActReplaceApp, host error
// 1055 for the others (CreateObject words its own).
int MayAct(int act, const ZoadObject *obj);

// 1 when freeing obj takes held with it: held is obj or one of its tree;
// held's widget is inside obj's (a group taken out of its window keeps its
// widgets in the window's own, which go with the window); or obj is a
// window or dialog that held's own window or dialog was made under.
int GoesWith(const ZoadObject *held, const ZoadObject *obj);
// 1 when freeing obj (a window or dialog) takes the backend window with it.
int TakesWindow(const ZoadObject *obj, void *window);

// "Too many nesting levels!": the refusal of a loop that cannot be held.
int NestingErrorCode(void);

// A hold as a scope: opened by the constructor, closed by the destructor.
// Test it before running the loop: false when it could not be opened.
struct HoldScope {
  int Handle;
  HoldScope(int kind, const ZoadObject *object, const ZoadObject *member, void *window)
      : Handle(OpenHold(kind, object, member, window)) {}
  ~HoldScope() {
    if (Handle) CloseHold(Handle);
  }
  explicit operator bool() const { return Handle != 0; }
  HoldRecord *Record() const { return HoldOf(Handle); }
  HoldScope(const HoldScope &) = delete;
  HoldScope &operator=(const HoldScope &) = delete;
};
