// The stand-in Corvantis host: the host side of the plug-in interface.
//
// One Host object owns the function tables handed to the plug-in, the
// allocation accounting, the registered error messages and (later) the
// script VM. The program `corvantis` makes one; test programs make one
// in-process and hand its root to the plug-in's entry points directly.
#pragma once
#include <stddef.h>
#include <stdio.h>
#include <stdint.h>
#include <deque>
#include <map>
#include <unordered_set>
#include <string>
#include <utility>
#include <vector>
#include "corvantis_host.h"

struct lua_State;

namespace cvhost { class DisplayLayer; }

namespace cvhost {

// Error numbers of the host itself.
enum : int {
  ERR_NOMEM = 1000,
  ERR_WINDOW_CLOSED = 1003,
  ERR_WRONG_USAGE = 1055,
  ERR_ARGUMENT = 1140,
  ERR_TOO_MANY_ARGS = 1193,
  ERR_UNKNOWN_OPTION = 1222,
  ERR_BUFFER_RESIZE = 1522,
  // A VM argument check failed; the text names the argument and command.
  ERR_BAD_ARGUMENT = 1100,
  // A protected call raised a script error; the text is the script's message.
  ERR_SCRIPT = 1101,
  // Codes handed out by RegisterErrorMessage start here; 0 is never used.
  REGISTERED_BASE = 100000,
  // Outcome codes: what a script handler run by the host (a timer callback,
  // an event handler, a synchronous call) ended with when it did not simply
  // return. Each failing or quitting run gets a code of its own from this
  // range, handed out in a cycle; the host remembers the last
  // OUTCOME_MEMORY of them:
  // - a script error: the code's text is the script's message;
  // - corvantis.quit(value): CheckRaiseError lets the code through while a
  //   corvantis.wait() runs, so the plug-in ends its innermost loop with it,
  //   and the wait() that ran the main loop returns value instead of the
  //   code; a command or requester whose loop ended with the code raises
  //   it as a quit of the handler that called it (QuitPending).
  //   Outside wait() a quit from a handler run by corvantis.pump()
  //   makes pump() return value; anywhere else the host declines it.
  OUTCOME_BASE = 10000,
  OUTCOME_SPAN = 80000,  // codes 10000 .. 89999
  OUTCOME_MEMORY = 1024,
};

// A plug-in as the host sees it: its module, its exports (found by name) and
// its information record.
struct PluginModule {
  std::string name;
  std::string path;  // empty: the running program's own exports
  void *dl = nullptr;
  CvPluginInfo info{};
  bool initialised = false;  // InitPlugin accepted the host root
  bool registered = false;   // its script table is a script global
  bool freed = false;        // FreeLibrary and ClosePlugin ran
  int displayFlags = 0;      // written by the last successful RequirePlugin
  CvInitPluginFn InitPlugin = nullptr;
  CvClosePluginFn ClosePlugin = nullptr;
  CvRequirePluginFn RequirePlugin = nullptr;
  CvInitLibraryFn InitLibrary = nullptr;
  CvFreeLibraryFn FreeLibrary = nullptr;
  CvGetExtensionsFn GetExtensions = nullptr;
  CvGetBaseTableFn GetBaseTable = nullptr;
  CvGetCommandsFn GetCommands = nullptr;
  CvGetConstantsFn GetConstants = nullptr;
  CvGetHelpStringsFn GetHelpStrings = nullptr;
  // Event-loop and timer adapter, NULL when the plug-in has none.
  CvHandleEventsFn HandleEvents = nullptr;
  CvWaitEventsFn WaitEvents = nullptr;
  CvRegisterTimerFn RegisterTimer = nullptr;
  CvFreeTimerFn FreeTimer = nullptr;
  CvSleepFn Sleep = nullptr;
  bool required = false;     // a RequirePlugin succeeded
  // Any other export by name, NULL when absent.
  void *Symbol(const char *name) const;
};

// A brush or icon the host holds by number: 32-bit ARGB pixels, row by row.
struct HostImage {
  int width = 0, height = 0;
  bool alpha = false;  // some pixel is not fully opaque
  std::vector<uint32_t> pixels;
};

// Limits on the images scripts hand the host.
enum : int { MAX_IMAGE_SIDE = 16384 };
const long MAX_IMAGE_PIXELS = 16L * 1024 * 1024;
// True when width x height is a usable image size; else false with the reason.
bool ValidImageSize(double width, double height, std::string *why);
// Every file the host reads for a script or the plug-in is opened here:
// without blocking on the open (a FIFO nobody writes, a device), and only
// when it is a regular file. NULL with the reason ("not a regular file", or
// the system's) otherwise.
FILE *OpenFileForReading(const std::string &path, std::string *why);
// Reads a PNG file into 32-bit ARGB pixels; false with the reason on failure.
bool LoadPngImage(const std::string &path, HostImage *image, std::string *error);

// Script numbers as ints (host_numbers.cpp). NaN, the infinities and numbers
// outside [lo, hi] (taken within the int range) are refused before any
// conversion, with "bad argument #n to 'f' (WHAT expected (a whole number
// from LO to HI))"; the Cut forms cut a fraction toward zero ("a number
// from"), the others refuse it too.
bool NumberToInt(double v, double lo, double hi, bool whole, int *out);
// The whole number at index within [lo, hi] (any range: pixels pass
// 0xFFFFFFFF), or false.
bool IntegerAt(lua_State *L, int index, double lo, double hi, double *out);
int IntArg(lua_State *L, int n, double lo, double hi, const char *what);
int OptIntArg(lua_State *L, int n, int def, double lo, double hi, const char *what);
int CutIntArg(lua_State *L, int n, double lo, double hi, const char *what);
int OptCutIntArg(lua_State *L, int n, int def, double lo, double hi, const char *what);
// Field key of the table at argument table: def when nil, a boolean as 0 or
// 1, a number as CutIntArg takes it (the error names the key).
int CutIntField(lua_State *L, int table, const char *key, int def, double lo, double hi);
// A colour argument: a number from 0 to 0xFFFFFFFF, a fraction cut.
uint32_t ColourArg(lua_State *L, int n);

struct AllocStats {
  long live = 0;   // blocks allocated and not freed
  long made = 0;   // allocations made (successful or not)
  // The last allocation that failure injection refused: its label and its
  // number in `made`; NULL and 0 before any.
  const char *failedLabel = nullptr;
  long failedAt = 0;
  std::map<std::string, long> liveByLabel;
};

class Host {
 public:
  Host();
  ~Host();

  // The root record handed to InitPlugin.
  struct HostApi *Root() { return &root_; }
  void SetInterfaceVersion(int version, int revision);
  // String mode: true for UTF-8 (the default), false for ISO-8859-1.
  void SetUtf8(bool utf8) { utf8_ = utf8; }
  bool Utf8() const { return utf8_; }

  // Allocation accounting.
  const AllocStats &Allocations() const { return stats_; }
  // The n-th allocation from now fails (1 = the next); with always, every
  // later one fails too. n <= 0 stops failing. Scripts reach this as
  // corvantis.failalloc(n [, always]) and corvantis.failalloc(nil), the
  // command line as --fail-alloc N (counted from the start); the counts as
  // corvantis.allocations() (live blocks per label, `total` live, `made`),
  // and the last refused allocation as corvantis.failedalloc() (label, its
  // number in `made`).
  void FailAllocation(long n, bool always);

  // Errors: text of a code with the argument set before it was returned.
  std::string ErrorText(int code) const;
  // The registered messages in order.
  const std::vector<std::string> &RegisteredMessages() const { return messages_; }
  // The code of a registered message text, 0 when not registered.
  int CodeOfMessage(const std::string &text) const;
  // Argument set by SetErrorString / SetErrorNumber for the next error.
  const std::string &ErrorArgString() const { return errString_; }
  int ErrorArgNumber() const { return errNumber_; }
  void ClearErrorArgs();

  // Clock: real time unless a test fixes it.
  void SetFixedClock(bool fixed, uint32_t seconds = 0, uint32_t micros = 0);
  void AdvanceClock(uint32_t micros);

  // Host tags answered by QueryHostTags: the application information.
  void SetAppInfo(const std::string &title, const std::string &version,
                  const std::string &copyright, const std::string &author,
                  const std::string &description);
  bool answerAppInfo = true;  // false: the five app tags go unanswered
  double *scaleFactor = nullptr;   // tag 46, set by the plug-in
  std::map<uintptr_t, intptr_t> setTags;  // tags set with SetTag

  // ---- the script VM (Lua 5.1); scripts see the global table "corvantis"
  lua_State *Lua() { return L_; }
  // Runs a script file with its arguments in `arg`; on failure returns false
  // and the script's error message.
  bool RunScript(const std::string &path, const std::vector<std::string> &args, std::string *error);
  // Name of the command being run, for argument error texts.
  // The name of the plug-in command that runs now ("" when none); the name
  // is the plug-in's own, which lives as long as its command table.
  const char *CurrentCommand() const { return currentCommand_; }
  void SetCurrentCommand(const char *name) { currentCommand_ = name ? name : ""; }
  // Text of a failing command's code: the host raises it as a script error.
  std::string CommandErrorText(int code) const;

  // ---- plug-ins
  std::string pluginPath;        // --plugin: the file used for every plug-in name
  std::string pluginDir;         // where <name>.cvx is looked for otherwise
  bool pluginFromSelf = false;   // the running program exports the entry points
  uint32_t hostVersion = 10, hostRevision = 0;  // written into PluginInfo
  // Finds the module of a plug-in and its exports (no entry point called).
  PluginModule *OpenPlugin(const std::string &name, std::string *error);
  std::string PluginFile(const std::string &name) const;
  // The information record, filled by InitPlugin without a host root when the
  // plug-in has not been loaded yet.
  PluginModule *QueryPlugin(const std::string &name, std::string *error);
  // InitPlugin with the host root, InitLibrary, and the script table as a
  // script global.
  PluginModule *LoadPlugin(const std::string &name, std::string *error);
  // RequirePlugin with an option list; 0 or the error code.
  int RequirePlugin(PluginModule *module, CvContext context,
                    const std::vector<std::pair<std::string, double>> &options);
  // FreeLibrary and ClosePlugin for every loaded plug-in (once).
  void UnloadPlugins();
  // Plug-in kind calls made by RequirePlugin, in order; a test can make the
  // n-th of them (1 = the first from now) fail with ERR_WRONG_USAGE.
  std::vector<std::string> pluginKindCalls;
  int failPluginKindCall = 0;

  // ---- events and callbacks
  // The script function (and user data) that receives messages of a name.
  void SetScriptHandler(const std::string &name, int functionRef, int userDataRef);
  size_t QueuedNotifications() const { return queue_.size() - queueHead_; }
  int LiveEventHandlers() const;
  int LiveCallbacks() const;
  long removeHandlerCalls = 0, unregisterCallbackCalls = 0;
  // Calls every live callback of a kind with the arguments (kind 3: mode;
  // kind 4: display record, enable).
  void CallStringModeCallbacks(int utf8);
  void CallDropTargetCallbacks(void *record, int enable);
  // The host's dispatch of queued notifications (DispatchEvents slot).
  int Dispatch(CvContext context, int mode);
  // Queues a call of the script function at the top of the stack (popped)
  // for the next dispatch; the function gets no arguments.
  void PostScriptCall(lua_State *L);

  // ---- running script handlers, the event loop and timers (host_loop.cpp)
  // Calls the function below nargs arguments in a protected call, as the
  // host runs every script handler: 0 when it returned (its results on the
  // stack), else an outcome code (see OUTCOME_BASE) with the stack cut back
  // to its height before the function.
  int RunHandler(lua_State *L, int nargs, int nresults);
  // Outcome of a code: true when the code is a remembered outcome; *quit
  // tells a quit (with *value) from a script error (with *text).
  bool Outcome(int code, bool *quit, int *value, std::string *text) const;
  // corvantis.quit inside a handler: the running handler ends with a quit.
  bool InHandler() const { return handlerDepth_ > 0; }
  void RequestQuit(int value);
  // A quit the running handler asked for (its unwinding may have been
  // caught): true with its value. Every plug-in command it calls from then
  // on unwinds it again, and every handler a loop would run meanwhile ends
  // at once with the quit, so that the quit reaches wait() however the
  // script handled the error.
  bool QuitPending(int *value) const;
  // The plug-in that serves the event loop: the last one required that
  // exports WaitEvents; NULL when none.
  PluginModule *LoopModule() const;
  // Loop exports called by the script API. Wait returns WaitEvents' code.
  int Wait();
  int Pump(int flags);
  // Timers: the handle (> 0) of a new timer running the function at the top
  // of the stack (popped), 0 when the plug-in made none.
  int StartTimer(lua_State *L, int ms, bool repeat);
  // true when the handle named a live timer, now stopped and freed.
  bool StopTimer(int handle);
  int LiveTimers() const;
  // The host's timer of the plug-in's timer fired (SignalTimer slot).
  int SignalTimer(void *hostTimer, void *timer);
  // Hands every live timer back to the plug-in (before it is unloaded).
  void ReleaseTimers();
  // CheckRaiseError slot; with passErrors the host lets errors pass.
  int CheckRaiseError(CvContext context, int code);
  bool passErrors = false;
  // The code CheckRaiseError last let through as an error, and its text then.
  int RaisedCode() const { return raisedCode_; }
  const std::string &RaisedText() const { return raisedText_; }
  // Application icons (GetAppIcons/FreeAppIcons); pixels are ARGB, row by row.
  struct AppIcon {
    int width, height;
    std::vector<uint32_t> pixels;
  };
  void SetAppIcons(std::vector<AppIcon> icons) { appIcons_ = std::move(icons); }
  CvIconNode *GetAppIcons();
  void FreeAppIcons(CvIconNode *list);
  size_t IconListsHandedOut() const { return iconLists_.size(); }

  // ---- displays (host_display.cpp): host displays, bitmaps, posted events
  DisplayLayer &Displays() { return *displays_; }
  // An export of the loaded plug-ins by name (the last loaded first); NULL
  // when none has it.
  void *FindExport(const char *name) const;

  // ---- script constants and catalog strings
  void SetConstant(const std::string &name, double number);
  void SetConstant(const std::string &name, const std::string &text);
  void SetCatalog(const std::map<int, std::string> &catalog) { catalog_ = catalog; }
  const char *CatalogString(int n, const char *def) const;
  int FindConstant(const char *name, double *number, const char **string) const;

  // ---- brushes and icons, by number (graphics table)
  // Stores an image under its number, replacing one of the same number; the
  // alpha flag follows from the pixels, whose count must match the size. The
  // size is not checked here: a test may store an empty image to play a
  // faulty host (the script API validates sizes).
  void SetBrush(int number, HostImage image);
  void SetIcon(int number, HostImage image);
  bool FreeBrush(int number);
  bool FreeIcon(int number);
  const HostImage *Brush(int number) const;
  const HostImage *Icon(int number) const;
  // The mode of the last GetBrushPixels (-1: no mode tag) and GetIconPixels
  // call; -2 before any.
  int lastBrushMode = -2, lastIconMode = -2;
  // The object type and the tag-1 value of the last CheckObjectExists and
  // GetRGBData calls.
  int lastExistsType = 0;
  intptr_t lastRGBCheckTag = 0;
  // Calls of the image slots.
  long existsCalls = 0, rgbDataCalls = 0, brushPixelCalls = 0, iconPixelCalls = 0;
  // Pixel, icon and RGB blocks handed to the plug-in and not given back yet.
  long LiveImageBlocks() const { return (long)imageBlocks_.size(); }

  // The host in which the static callbacks run (one at a time).
  static Host *Current() { return current_; }

  // --- internal, used by the table functions
  void *Alloc(size_t size, const char *label, int clear);
  void Free(void *block);
  int Register(const char *text);
  void SetErrString(const char *s) { errString_ = s ? s : ""; haveErrString_ = true; }
  void SetErrNumber(int n) { errNumber_ = n; haveErrNumber_ = true; }
  void ReadClock(CvTime *t);
  int QueryTags(CvTag *tags);
  uintptr_t AddEventHandler(const char *name, CvEventHandlerFn fn);
  void RemoveEventHandler(uintptr_t handle);
  uintptr_t RegisterCallback(int kind, void *fn, intptr_t userData);
  void UnregisterCallback(uintptr_t handle);
  int QueueNotification(CvContext context, uintptr_t handler, void *record);
  int WithdrawNotification(void *record);
  int GetEventHandlerRef(CvVM vm, const char *name, CvTag *tags);
  int PluginKindCall(const char *what);
  int ObjectExists(int type, int number);
  CvRGBData *GetRGBData(int number, CvTag *tags);
  void FreeRGBData(CvRGBData *data);
  const uint32_t *GetBrushPixels(int number, CvTag *tags);
  void FreeBrushPixels(const uint32_t *pixels);
  CvIconPixels *GetIconPixels(int number, int mode);
  void FreeIconPixels(CvIconPixels *icon);

 private:
  static Host *current_;
  struct HostApi root_{};
  CvStringTable stringTable_{};
  CvSystemTable systemTable_{};
  CvFileTable fileTable_{};
  CvGraphicsTable graphicsTable_{};
  CvPluginTable pluginTable_{};
  CvVMTable vmTable_{};
  CvCharsetTable charsetTable_{};
  CvLocaleTable localeTable_{};
  bool utf8_ = true;

  std::map<int, HostImage> brushes_, icons_;
  // Blocks handed out by the image slots (one malloc each) and their kind.
  std::map<const void *, int> imageBlocks_;
  void *NewImageBlock(size_t header, const HostImage &image, int kind);
  void ReleaseImageBlock(const void *block, int kind, const char *what);

  AllocStats stats_;
  std::unordered_set<void *> liveBlocks_, freedBlocks_;
  long failAt_ = 0;
  bool failAlways_ = false;

  std::vector<std::string> messages_;
  std::string errString_;
  int errNumber_ = 0;
  bool haveErrString_ = false, haveErrNumber_ = false;

  bool fixedClock_ = false;
  CvTime clock_{};

  std::string appTitle_ = "Corvantis script", appVersion_ = "1.0", appCopyright_ = "",
              appAuthor_ = "", appDescription_ = "";

  void FillTables();
  void InstallScriptApi();
  bool RegisterScriptTable(PluginModule *module, std::string *error);

  lua_State *L_ = nullptr;
  const char *currentCommand_ = "";
  std::vector<PluginModule *> plugins_;

  struct EventHandler {
    std::string name;
    CvEventHandlerFn fn;
    bool live;
    // What a dispatch needs of the script handler registered under name:
    // looked up when the script handlers have changed since (generation),
    // not at every event. nameRef holds name as a script string.
    unsigned generation = 0;
    int functionRef = CV_NOREF, userDataRef = CV_NOREF, nameRef = CV_NOREF;
  };
  // Brings a handler's copy of its script handler up to date.
  void LookUpScriptHandler(EventHandler &handler);
  // The names of the fields that the host sets in every message table, kept
  // as script strings (made at the first message): storing a field under a
  // kept name spares Lua hashing and looking up the name's text each time.
  enum { kActionKey, kUserDataKey, kMessageKeyCount };
  int messageKeyRefs_[kMessageKeyCount] = {CV_NOREF, CV_NOREF};
  // Sets the field key of the new message table on top of the stack to the
  // value of the registry reference valueRef.
  void SetMessageField(lua_State *L, int key, int valueRef);
  struct ScriptHandler {
    int functionRef, userDataRef;
  };
  struct Queued {
    CvContext context;
    uintptr_t handler;  // 0: a call of the script function scriptRef
    void *record;
    int scriptRef;
  };
  struct Callback {
    int kind;
    void *fn;
    intptr_t userData;
    bool live;
  };
  std::vector<EventHandler> eventHandlers_;
  std::map<std::string, ScriptHandler> scriptHandlers_;
  unsigned scriptHandlersGeneration_ = 1;  // changes with scriptHandlers_
  // The queue: the entries from queueHead_ on wait; those before it are
  // delivered and go when the queue empties (or once they are half of it),
  // which keeps its storage for the next events instead of allocating as it
  // goes.
  std::vector<Queued> queue_;
  size_t queueHead_ = 0;
  std::vector<Callback> callbacks_;

  struct Constant {
    bool isString;
    double number;
    std::string text;
  };
  std::map<std::string, Constant> constants_;  // upper-case names
  std::map<int, std::string> catalog_;

  DisplayLayer *displays_ = nullptr;
  // Handler runs, outcomes, the loop and timers (host_loop.cpp).
  struct OutcomeRecord {
    bool quit;
    int value;
    std::string text;
  };
  int NewOutcome(bool quit, int value, const std::string &text);
  int handlerDepth_ = 0;
  bool quitRequested_ = false;
  int quitValue_ = 0;
  int nextOutcome_ = 0;
  std::map<int, OutcomeRecord> outcomes_;
  std::deque<int> outcomeOrder_;
  int waitDepth_ = 0;
  int raisedCode_ = 0;
  std::string raisedText_;
  struct Timer {
    int fnRef;
    void *pluginTimer;
    CvFreeTimerFn freeTimer;
    bool repeat;
    bool stopped;  // freed by the script or after its one shot
    int running;   // callbacks of it in progress
  };
  std::map<int, Timer> timers_;
  int nextTimer_ = 0;
  std::vector<AppIcon> appIcons_;
  std::unordered_set<CvIconNode *> iconLists_;
};

// Raises the message at the top of the stack as Lua's own library functions
// raise theirs: the calling script's "file:line: " goes in front (nothing when
// the caller is not a script function, as under pcall(f, ...)).
int RaiseAtCaller(lua_State *L);

// What a code that a loop or a requester returned (not 0) means for the
// script: true for a quit, with its value; otherwise pushes the error's text
// and returns false, *own telling the system's own error (to be raised with
// the caller's position, RaiseAtCaller) from a handler's script error (to be
// raised as it is: it keeps the position it was raised at).
bool PushCodeOutcome(lua_State *L, const Host *host, int rc, int *value, bool *own);

// Adds the event-loop functions of the script API to the table at the top of
// the stack (host_loop_script.cpp).
void AddLoopScriptApi(lua_State *L, Host *host);

// Table fillers of the host's parts.
void FillVMTable(CvVMTable *table);
// The brush and icon slots of the graphics table.
void FillImageSlots(CvGraphicsTable *table);

// Image files and the script's virtual files (host_files.cpp). The slots
// LoadImageFile, GetImagePixels and FreeImageFile read PNG files, real or
// virtual; FillFileSlots also forgets every virtual file and loaded image.
void FillFileSlots(CvGraphicsTable *table);
// The script globals definevirtualfilefromstring(data, name) -> virtual
// name and undefinevirtualstringfile(virtual name).
void AddFileScriptApi(lua_State *L);
// Virtual files defined and not undefined; images loaded and not freed.
long LiveVirtualFiles();
long LiveImageFiles();
// Calls of LoadImageFile, and the scale tag (2) of the last one (0 without).
long ImageFileLoads();
double LastImageFileScale();

// Rendered backgrounds (host_render.cpp). FillRenderSlots fills
// RenderBackground and FreeRenderedImage and wraps GetRGBData and
// FreeRGBData (call it after FillImageSlots): a reference whose second word
// is not 0 names a rendered image, whose pixels it then gives. It also
// forgets every rendered image and the background setting.
void FillRenderSlots(CvGraphicsTable *table);
// The script functions background(colour | {brush = n} | nil) and
// fillrect(brush, x, y, width, height, colour), added to the table at the top
// of the stack.
void AddRenderScriptApi(lua_State *L);
// Calls of the rendering slots, and faults a test may ask for.
struct RenderStats {
  long Calls = 0;          // RenderBackground calls
  long Frees = 0;          // FreeRenderedImage calls
  long PixelRequests = 0;  // GetRGBData calls for rendered images
  CvVM LastVM = nullptr;   // arguments of the last RenderBackground
  int LastWidth = 0, LastHeight = 0;
  int FailNext = 0;     // so many next renders fail with ERR_NOMEM
  int NoPixelsNext = 0; // so many next pixel requests give NULL
};
RenderStats &Rendering();
// Rendered images not given back yet, and their pixel blocks not freed.
long LiveRenderedImages();
long LiveRenderedPixelBlocks();

// Text of the host's own error numbers.
const char *HostErrorText(int code);

}  // namespace cvhost
