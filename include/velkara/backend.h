// Entry points of the widget backend, the list widgets and the display
// services that the toolkit core calls. wx objects travel as void pointers so
// that the core never sees a wxWidgets header.
#pragma once
#include <stdint.h>
#include "corvantis_host.h"
#include "velkara/tags.h"

struct ZoadObject;

// ---- subsystems
// The list and tree widgets and the displays hand the backend the services
// it calls them through (backend/subsystems.h), and the core those it calls
// them through (velkara/services.h). Each registers itself when the plug-in
// (or a program that links its objects) is loaded, before any of its code
// runs; registering again changes nothing.
void RegisterListSubsystem(void);
void RegisterDisplaySubsystem(void);

// ---- application object and event loop
int StartWx(CvContext context);
void StopWx(void);
int DispatchHostEvents(CvContext context, int flags);
int RunMainLoop(void);
void WakeUpEventLoop(void);
void SleepMillis(int ms);
void *CreateHostTimer(void *hostTimer, int ms, int oneShot);
void DeleteHostTimer(void *timer);
CvContext GetHostContext(void);

// The value that WaitEvents returns once the main loop ends (1003 for a
// closed window, or the code of an error raised at modal depth 0).
extern int MainLoopExitCode;
// Set when WaitEvents enters the main loop; never cleared.
extern int MainLoopRunning;
// Set once the main loop has ended: every top-level window is destroyed.
extern int BackendShutDown;
// Clears the BackendObject of every record in WindowList whose window is one
// of the count windows given (they are being destroyed).
void ForgetWindowRecords(void *const *windows, int count);

// ---- modal levels and error routing
// Host error code raised while a modal level ran, or the internal code of a
// dialog closed by its close box; 0 when none.
extern int ModalErrorSlot;
// Routes a host error raised inside a callback: ends the innermost modal
// level or the main loop, or, before the main loop ever ran, shows it.
void RaiseHostError(int code);
// A requester's modal level around a native dialog. Push clears
// ModalErrorSlot and returns 0, or "Too many nesting levels!" when the
// registry of holds (velkara/holds.h) has no place left, or
// 1055 inside a wait for the clipboard, which holds back the user's input
// (then the requester must not run its dialog and must not pop).
int PushRequesterLevel(void);
void PopRequesterLevel(void);
// 1 when freeing window (a top-level backend object) takes widget with it:
// widget's own window or dialog is window, or was made under it (with it
// as its parent, or under such a window).
int WindowTakesWidget(void *window, void *widget);

// ---- construction scopes and object destruction
void DestroyWxObject(void *object);
// Destroys the widgets of a freed object, whose records are gone: objects
// holds its own wx object first, then those of its members. The first goes
// as DestroyWxObject has it; unless it is a top-level window, a menu or an
// accelerator table (which take what is inside them along), every window
// among them that is still there is destroyed too: a control, or a member
// that a deleted sizer leaves behind in its window.
void DestroyFreedWidgets(void *const *objects, int count);
// 1 when the backend object outer holds inner (not inner itself): in its
// sizers or child windows, or, for menu bars, menus and submenu items, in
// its menus and items.
int WidgetHolds(void *outer, void *inner);
// Takes the menu bar bar off the frame window (when the frame holds it), so
// that destroying the frame leaves the bar and its menus alive.
void ReleaseMenuBar(void *window, void *bar);
void ReleaseWindowIds(intptr_t *idCache);

// ---- images
// (lists/; the core calls them through CoreListCalls, velkara/services.h)
void FreeImageRegistry(void);
void DeleteBitmap(void *bitmap);
void *BitmapFromHost(const uint32_t *pixels, int width, int height);
// With an image list: forgets every registry entry of that list (its control
// is going away). With NULL: removes the bitmap from every control's image
// list and drops its data-view icon (FreeImage).
void UnregisterImages(void *imageList, void *bitmap);
// Every control that shows oldBitmap shows newBitmap from now on (UpdateImage).
void ReplaceImage(void *oldBitmap, void *newBitmap);
// The handle that inline image codes carry for a bitmap of BitmapFromHost
// (written "\33A[%08x"); 0 for any other bitmap. The handle dies with the
// bitmap (DeleteBitmap).
uint32_t ImageHandleOf(void *bitmap);

// ---- widget factory and layout
// Sizes times or divided by the GUI scale factor, truncated toward zero.
int ScaleIn(int value);
int ScaleOut(int value);
// Construction scopes. The returned windows are wxWindow pointers.
void *BeginGroupContainer(void *vm, struct ZoadObject *owner, int pageFlag,
                          struct ZoadObject *group);
void EndGroup(struct ZoadObject *owner, int pageFlag, struct ZoadObject *group);
void *BeginSplitter(struct ZoadObject *owner, struct ZoadObject *splitter);
void PopParent(struct ZoadObject *owner);
// Brackets the realisation of a new object inside an existing parent. 0 or
// host error 1000; EndChange must run after a failed realisation too (with
// the new object or NULL): it thaws the window and resets the parent stack.
int BeginChange(struct ZoadObject *parent);
void EndChange(struct ZoadObject *parent, struct ZoadObject *newObject);
// Called before each plain widget is created; a non-zero result stops the
// realisation with that error.
int PreCreateHook(struct ZoadObject *object, TagPair *tags);
// Binds the default close handler to a realised window object: dialogs end
// their modal level or hide, other top-level windows end the main loop.
void BindCloseHandler(ZoadObject *object);
// Return in the object's text entry moves the focus to the next sibling that
// can take it.
void BindAdvanceOnCR(ZoadObject *object);

// The widget factory: the backend object (a wxObject) of an object of the
// class named (e.g. "Window.mui", "_Button.mui"), made from its creation tag
// list; NULL when the class is unknown or the object cannot be built.
void *CreateWidget(const char *className, TagPair *tags);
// Error code behind the last NULL of CreateWidget: 1000 when memory ran out,
// the message code of a group that could not be built, 0 when the
// configuration cannot be built and there is nothing more to say.
extern int FactoryError;
// Creates the book control of a Pageview, pushes it on the owner's parent
// stack and makes it the container of both; NULL for a Mode outside 0-3.
void *BeginBookCtrl(struct ZoadObject *owner, struct ZoadObject *pageview);

// ---- attributes, methods, notifications
// The three entries below take the object's record together with its
// widget: record is the object whose backend object widget is (the
// Treeview's for a Leaf, the contents' for a scroll group's method), or,
// for a status bar item, whose handle widget is (the record itself). The
// backend dispatches on the record's class and never looks it up again.
// Applies a tag list of attribute values to a realised backend object; tags
// that do not apply to it are passed over.
void SetWidgetAttrs(struct ZoadObject *record, void *widget, TagPair *tags);
// Reads one attribute of a realised backend object into *out (0 when the tag
// does not apply); returns 0.
int GetWidgetAttr(struct ZoadObject *record, uint32_t tag, void *widget, intptr_t *out);
// The method dispatcher: message word 0 is the method id, the others its
// arguments. Returns the result word; *error (when given) is set to 0, or
// to an error code when the method failed.
intptr_t DoWidgetMethod(struct ZoadObject *record, void *target, intptr_t *message, int *error);
// Fires the object's notification on tag after a programmatic change of the
// widget, unless tags carry NoNotify. 0 or the host's error.
int FireNotify(void *widget, uint32_t tag, TagPair *tags);
// Fires the object's notification on tag, if it has one. 0 or the host's error.
int NotifyAttr(struct ZoadObject *object, uint32_t tag);
// Removes every event binding of a notification record, from the sources
// they were made on; called before the record is freed, so that no binding
// is left pointing at it.
void ReleaseNotifyBindings(struct NotifyRecord *record);
// Deletes now the top-level windows that DestroyWxObject only scheduled for
// deletion: without an event loop running afterwards nothing else would.
void DeleteDestroyedWindows(void);
// The column services below, RefreshColumnWidths and IsListBox are served
// by lists/; the core calls them through CoreListCalls (velkara/services.h).
// Applies a Set tag list to a list column object; non-zero when the object
// is a column and the list was handled, 0 otherwise.
int SetColumnAttrs(struct ZoadObject *object, TagPair *tags);
// Reads one attribute of a list column object into *value; non-zero when it
// answered, 0 otherwise.
int GetColumnAttr(struct ZoadObject *object, uint32_t tag, intptr_t *value);

// ---- lists and trees
// Sizes the columns of a realised list or tree to their contents.
void RefreshColumnWidths(struct ZoadObject *object);
// 1 when control is the backend object of a Listview (list box, report list
// or data-view list).
int IsListControl(void *control);
// 1 when control is a Listview realised as a plain list box (no column
// support).
int IsListBox(void *control);
// The Listview methods: 1 when control is a list and message[0] one of its
// methods, which then ran; *result gets the method's result word. 0 for any
// other control or method (nothing done). Result slots in the message are
// pointers to intptr_t words.
int ListMethod(void *control, intptr_t *message, intptr_t *result);
// A Listview attribute set by Set or realisation (Active, SortColumn, Quiet);
// tags is the whole Set list (NoNotify). 1 when handled.
int ListSetAttr(void *control, uint32_t tag, intptr_t value, TagPair *tags);
// A Listview attribute read (Active, Entries, Visible, SortColumn, First,
// ClickColumn) into *out. 1 when handled.
int ListGetAttr(void *control, uint32_t tag, intptr_t *out);
// The report list's row << 8 | column under the client point (x, y) into
// *value, -1 when no cell lies there or the point is not known: 1 for a
// report list, 0 (nothing written) for any other control.
int ListItemUnderPoint(void *control, int x, int y, int known, intptr_t *value);
// Binds (install) or unbinds the events of a Listview notification record:
// 1 when the record's attribute is one of the list's and was handled.
int ListWireNotify(void *control, struct NotifyRecord *record, int install);
// 1 when control is the backend object of a Treeview (tree control or
// data-view tree).
int IsTreeControl(void *control);
// Frees every entry of a tree whose record goes away; the control, deleted
// later with its window, reports nothing from then on.
void ReleaseTreeEntries(void *control);
// The Treeview, Node and Leaf methods: 1 when control is a tree and
// message[0] one of its methods, which then ran; *result gets the result
// word, *error (when given) an error code. 0 for any other control or
// method (nothing done).
int TreeMethod(void *control, intptr_t *message, intptr_t *result, int *error);
// Ends, cancelled, the cell edit of every data view (list or tree) that is
// window or lies inside it (windows of their own excepted). Called before
// window becomes insensitive: GTK would destroy an open cell editor in the
// middle of its walk over the widgets whose sensitivity changes, and go on
// over the destroyed editor.
void CancelCellEditsWithin(void *window);
// Treeview Active (an entry, 0 none) and Quiet set; tags is the whole Set
// list (NoNotify). 1 when handled.
int TreeSetAttr(void *control, uint32_t tag, intptr_t value, TagPair *tags);
// Treeview Active (the selected entry, 0 none) and ClickColumn read. 1 when
// handled.
int TreeGetAttr(void *control, uint32_t tag, intptr_t *out);
// Binds or unbinds the events of a Treeview notification record: 1 when the
// record's attribute is one of the tree's and was handled.
int TreeWireNotify(void *control, struct NotifyRecord *record, int install);

// ---- displays, requesters, menus, IPC, tray
// The bodies of the display, pointer, menu, requester, message-port and tray
// exports. They carry the names of the exports they serve, so they live in
// a namespace of their own; core/exports.cpp forwards each export here
// through CoreDisplayCalls (velkara/services.h), as it does for ScriptRequest
// and ShowAboutDialog below.
namespace adapter {
void *OpenDisplay(const char *title, int x, int y, int width, int height, int flags, CvTag *tags);
int CloseDisplay(void *record);
int ChangeBufferSize(void *record, int width, int height);
int ShowHideDisplay(void *record, int show);
int SizeMoveDisplay(void *record, int x, int y, int width, int height);
void SetDisplayTitle(void *record, const char *title);
void ActivateDisplay(void *record);
int SetDisplayAttributes(void *record, CvTag *tags);
void GetMousePos(void *record, int *x, int *y);
uint32_t GetQualifiers(void *record);
int BltBitMap(void *bitmap, void *record, int *rect, int flags);
void RectFill(void *record, int x, int y, int width, int height, uint32_t colour);
void WritePixel(void *record, int x, int y, uint32_t colour);
void Line(void *record, int x1, int y1, int x2, int y2, uint32_t colour);
void VWait(void *record);
void SetDisplayDropTarget(void *record, int enable);

void *CreatePointer(const uint32_t *pixels, int hotX, int hotY, int *width, int *height);
void FreePointer(void *cursor);
void SetPointer(void *record, int type, void *cursor);
void ShowHidePointer(void *record, int show);
void MovePointer(void *record, int x, int y);

int SetMenuBar(void *record, void *firstNode);
int SetMenuAttributes(void *record, void *node, uint32_t set, uint32_t clear);
int GetMenuAttributes(void *record, void *node, int *flags);

int SystemRequest(CvContext context, const char *title, const char *body, int flags, int *result,
                  CvTag *tags);
int FileRequest(CvContext context, const char *title, int flags, char **result, CvTag *tags);
int PathRequest(CvContext context, const char *title, intptr_t unused, char **result, CvTag *tags);
int StringRequest(CvContext context, const char *title, const char *body, int flags, char **result,
                  CvTag *tags);
int ListRequest(CvContext context, const char *title, const char *body, const char *entries,
                intptr_t unused, int *result, CvTag *tags);
int FontRequest(CvContext context, const char *title, intptr_t unused, char **result, int *style,
                CvTag *tags);
int ColorRequest(CvContext context, const char *title, intptr_t unused, int *result, CvTag *tags);
void FreeRequest(CvContext context, void *result);

void *CreateIPCPort(const char *name);
void FreeIPCPort(void *port);
int SendIPCMessage(const char *name, const void *data, int size);

int SetTrayIcon(CvContext context, const uint32_t *pixels, int width, int height, CvTag *tags);
}  // namespace adapter

// ---- status bar, tool bar and HTML view
// Field text of a Statusbaritem record (its position among the bar's items is
// the field). 0, 1055 when the item has no realised field, or 1000 (Get:
// out of memory). Get stores the text in the bar's host string buffer.
int SetStatusbarItemText(struct ZoadObject *item, const char *text);
int GetStatusbarItemText(struct ZoadObject *item, const char **out);
// Tool bar button states, addressed by button number (the tool id). subId is
// 0xf76b022e Disabled or 0xf76b022f Selected; other sub-ids and numbers that
// name no button do nothing. Setting Selected to another state with notify
// tells the button's record through NotifyAttr (0x8042654b).
void SetToolbarButtonState(void *toolbar, intptr_t number, uintptr_t subId, intptr_t value,
                           int notify);
// Stores 1 or 0 in *answer; leaves it alone for another sub-id or number.
void GetToolbarButtonState(void *toolbar, intptr_t number, uintptr_t subId, intptr_t *answer);
// The tool bar's internal messages: {0xf76b0233 (with notification) or
// 0xf76b023b (without), number, sub-id, value} and {0xf76b0234, number,
// sub-id, pointer to the answer word}. *error: 0, or 1055 for another id.
intptr_t DoToolbarMethod(void *toolbar, intptr_t *message, int *error);
// HTML view loading: a local file (relative to the working directory, "~"
// expanded), an HTML text (based on the working directory), a URL. 0, or
// 1055 when view is not an HTML view. NULL file names and URLs load nothing.
int LoadHtmlFile(void *view, const char *name);
int SetHtmlContents(void *view, const char *html);
int LoadHtmlURL(void *view, const char *url);
// HTML view attributes: Set of Contents, URL and File; Get of Title, URL,
// Contents (strings in the view's host string buffer), CanGoBack and
// CanGoForward. Other tags: nothing set, 0 read. 0, 1055 (not an HTML view)
// or 1000 (out of memory).
int SetHtmlViewAttr(void *view, uint32_t tag, intptr_t data);
int GetHtmlViewAttr(void *view, uint32_t tag, intptr_t *out);
// HTML view methods: Reload, GoBack, GoForward, ClearHistory, and Search
// {0xad00301f, text, flags (1 case-sensitive, 4 backwards)}, whose result
// is 1 when found. *error: 0, or 1055 for another method id.
intptr_t DoHtmlViewMethod(void *view, intptr_t *message, int *error);
// The Request command's message box: buttons "OK", "OK|Cancel", "Yes|No",
// "Yes|No|Cancel" or custom labels separated by '|'; icon "none",
// "information", "error", "warning" or "question" (any case). 0 and the
// chosen button in *result, or the requester's error code.
int ScriptRequest(const char *title, const char *body, const char *buttons, const char *icon,
                  int *result);
// Builds and runs the modal About box around the logo pixels (32-bit ARGB,
// width x height) and the styled about text. 0, or the host error raised
// while it was open.
int ShowAboutDialog(const uint32_t *pixels, int width, int height, const char *text);
