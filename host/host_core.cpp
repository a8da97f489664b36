// The stand-in host's core services: memory with labels, error messages,
// string compare, clock and host tags.
#include "cvhost.h"
#include "host_display.h"
#include "host_services.h"
#include <stddef.h>
#include <stdint.h>
#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/time.h>

namespace cvhost {

// The one host that every table slot function reaches through Host::Current(); the constructor
// sets it, so plug-in calls go to the Host constructed last.
Host *Host::current_ = nullptr;

namespace {

// Every block carries a header so that Free can check it came from us and
// the accounting knows its label.
struct BlockHeader {
  // Holds kLiveMagic while the block is allocated; Free overwrites it with kDeadMagic just before
  // releasing the memory.
  uint64_t magic;
  // The caller's label pointer as given, or "?" when null; Free looks it up again in liveByLabel,
  // so the text must stay valid while the block lives.
  const char *label;
  // The size the caller asked for, which may be 0 even though one payload byte is allocated.
  size_t size;
  uint64_t pad;  // keeps the payload aligned as malloc's own blocks are
};
// The payload starts at h + 1, so the header size must be a multiple of max_align_t's alignment;
// with 8-byte pointers and size_t the header is 32 bytes, a multiple of 16.
static_assert(sizeof(BlockHeader) % alignof(max_align_t) == 0, "payload alignment");
// Larger requests are refused (NULL, as when memory runs out): above 2^40
// bytes the sanitizers' allocator aborts instead of returning NULL, and on a
// 32-bit target the header must still fit in front without the sum wrapping.
const uint64_t kMaxBlock = std::min<uint64_t>((uint64_t)1 << 40, SIZE_MAX - sizeof(BlockHeader));
const uint64_t kLiveMagic = 0x434f5256414c4c43ull;  // "CORVALLC"
// Stamped by Free, so a released header no longer carries kLiveMagic.
const uint64_t kDeadMagic = 0x44454144424c4f43ull;

// Every slot function below forwards through this to whichever Host registered itself last.
Host *H() { return Host::Current(); }

// ---- string table
int StrCaseCmpFn(const char *a, const char *b) { return strcasecmp(a ? a : "", b ? b : ""); }
// Null strings compare as empty, and the third argument is ignored, so the comparison is always
// case-sensitive byte order.
int CompareStringsFn(const char *a, const char *b, int) { return strcmp(a ? a : "", b ? b : ""); }

// ---- system table
int QueryHostTagsFn(CvTag *tags) { return H()->QueryTags(tags); }
int RegisterErrorMessageFn(const char *text) { return H()->Register(text); }
void SetErrorStringFn(const char *s) { H()->SetErrString(s); }
void SetErrorNumberFn(int n) { H()->SetErrNumber(n); }
// snprintf truncates to size - 1 characters and terminates the buffer; with size 8, "Out of
// memory!" becomes "Out of " plus NUL. A null buffer or a size of zero or less leaves nothing
// written.
void GetErrorTextFn(int code, char *buffer, int size) {
  if (!buffer || size <= 0) return;
  std::string t = H()->ErrorText(code);
  snprintf(buffer, (size_t)size, "%s", t.c_str());
}
void ReadClockFn(CvTime *t) { H()->ReadClock(t); }
// Replaces a with a - b in whole microseconds, clamped at zero: a = 5 s 200 µs and b = 3 s 900000
// µs give 5000200 - 3900000 = 1100200, so 1 s 100200 µs; if b is later than a the result is 0 s 0
// µs.
void SubtractTimeFn(CvTime *a, const CvTime *b) {
  int64_t ua = (int64_t)a->Seconds * 1000000 + a->Micros;
  int64_t ub = (int64_t)b->Seconds * 1000000 + b->Micros;
  int64_t d = ua - ub;
  if (d < 0) d = 0;
  a->Seconds = (uint32_t)(d / 1000000);
  a->Micros = (uint32_t)(d % 1000000);
}
void *AllocFn(size_t size, const char *label, int clear) { return H()->Alloc(size, label, clear); }
void FreeFn(void *block) { H()->Free(block); }
// Sends one tag and a terminator through QueryTags, so an unrecognised tag is stored in setTags
// and a known one is answered as a query; the result is 0 or 1. A tag of 0 ends the list at once
// and gives 0.
int SetTagFn(uintptr_t tag, intptr_t value) {
  CvTag tags[2] = {{tag, value}, {0, 0}};
  return H()->QueryTags(tags);
}

// ---- events and callbacks (host_events.cpp)
uintptr_t AddEventHandlerFn(const char *name, CvEventHandlerFn fn) { return H()->AddEventHandler(name, fn); }
void RemoveEventHandlerFn(uintptr_t handle) { H()->RemoveEventHandler(handle); }
uintptr_t RegisterCallbackFn(int kind, void *fn, intptr_t ud) { return H()->RegisterCallback(kind, fn, ud); }
void UnregisterCallbackFn(uintptr_t handle) { H()->UnregisterCallback(handle); }
int QueueNotificationFn(CvContext c, uintptr_t h, void *r) { return H()->QueueNotification(c, h, r); }
int WithdrawNotificationFn(void *r) { return H()->WithdrawNotification(r); }
// The third argument is dropped; only the context and mode reach the host.
int DispatchEventsFn(CvContext c, int mode, intptr_t) { return H()->Dispatch(c, mode); }
int GetEventHandlerRefFn(CvVM vm, const char *name, CvTag *tags) {
  return H()->GetEventHandlerRef(vm, name, tags);
}

// ---- timers, error routing, icons (host_loop.cpp)
int SignalTimerFn(void *hostTimer, void *timer) { return H()->SignalTimer(hostTimer, timer); }
// As with dispatch, the trailing argument is not passed on.
int CheckRaiseErrorFn(CvContext c, int code, intptr_t) { return H()->CheckRaiseError(c, code); }
CvIconNode *GetAppIconsFn(void) { return H()->GetAppIcons(); }
void FreeAppIconsFn(CvIconNode *list) { H()->FreeAppIcons(list); }

// Slots whose services a later part of the host provides answer "nothing".

// ---- plug-in kind table: recorded, and failing on request
int SetGraphicsPluginFlagsFn(CvPluginInfo *, uint32_t) { return H()->PluginKindCall("graphicsflags"); }
int SetPluginKindMaskFn(CvPluginInfo *, uint32_t) { return H()->PluginKindCall("kindmask"); }
int SetSystemPluginFlagFn(CvPluginInfo *, int) { return H()->PluginKindCall("systemflag"); }
int SetSystemPluginStateFn(CvPluginInfo *, int) { return H()->PluginKindCall("systemstate"); }

// ---- file, charset, locale
const char *FilePartFn(const char *path) {
  // Returns a pointer into path just after the last '/': "a/b/c.txt" gives "c.txt", "dir/" gives
  // "", a path without a slash comes back whole, and null comes back null.
  if (!path) return path;
  const char *slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}
// Accepts every nonzero code up to 0x10FFFF; zero and anything larger are refused.
int TestCharCodeFn(uint32_t code) { return code != 0 && code <= 0x10ffff; }
const char *GetCatalogStringFn(int n, const char *def) { return H()->CatalogString(n, def); }

}  // namespace

// current_ is set before anything else, so whatever the later steps reach through the tables
// already resolves to this host.
Host::Host() {
  current_ = this;
  displays_ = new DisplayLayer(this);
  FillTables();
  SetInterfaceVersion(10, 0);
  InstallScriptApi();
}

// Records each call's name, then counts failPluginKindCall down: set to 2, the first call returns
// 0, the second returns ERR_WRONG_USAGE, and because the counter then rests at 0 every later call
// succeeds again.
int Host::PluginKindCall(const char *what) {
  pluginKindCalls.push_back(what);
  if (failPluginKindCall > 0 && --failPluginKindCall == 0) return ERR_WRONG_USAGE;
  return 0;
}

void Host::SetInterfaceVersion(int version, int revision) {
  root_.Version = version;
  root_.Revision = revision;
}

// The local system slots are set first and the helpers from the other files run afterwards, so a
// slot that both set keeps the helper's function. root_ is linked last, once every sub-table is
// filled.
void Host::FillTables() {
  stringTable_.StrCaseCmp = StrCaseCmpFn;
  stringTable_.CompareStrings = CompareStringsFn;

  CvSystemTable &s = systemTable_;
  s.QueryHostTags = QueryHostTagsFn;
  s.RegisterErrorMessage = RegisterErrorMessageFn;
  s.SetErrorString = SetErrorStringFn;
  s.SetErrorNumber = SetErrorNumberFn;
  s.GetErrorText = GetErrorTextFn;
  s.ReadClock = ReadClockFn;
  s.SubtractTime = SubtractTimeFn;
  s.AddEventHandler = AddEventHandlerFn;
  s.RemoveEventHandler = RemoveEventHandlerFn;
  s.RegisterCallback = RegisterCallbackFn;
  s.UnregisterCallback = UnregisterCallbackFn;
  s.Alloc = AllocFn;
  s.Free = FreeFn;
  s.QueueNotification = QueueNotificationFn;
  s.WithdrawNotification = WithdrawNotificationFn;
  s.DispatchEvents = DispatchEventsFn;
  s.SignalTimer = SignalTimerFn;
  s.CheckRaiseError = CheckRaiseErrorFn;
  s.GetAppIcons = GetAppIconsFn;
  s.FreeAppIcons = FreeAppIconsFn;
  s.GetEventHandlerRef = GetEventHandlerRefFn;
  s.SetTag = SetTagFn;
  FillDisplayTables(&systemTable_, &graphicsTable_);
  FillServiceSlots(this, &systemTable_);

  fileTable_.FilePart = FilePartFn;
  charsetTable_.TestCharCode = TestCharCodeFn;
  localeTable_.GetCatalogString = GetCatalogStringFn;

  FillVMTable(&vmTable_);
  FillImageSlots(&graphicsTable_);
  FillFileSlots(&graphicsTable_);
  FillRenderSlots(&graphicsTable_);

  pluginTable_.SetGraphicsPluginFlags = SetGraphicsPluginFlagsFn;
  pluginTable_.SetPluginKindMask = SetPluginKindMaskFn;
  pluginTable_.SetSystemPluginFlag = SetSystemPluginFlagFn;
  pluginTable_.SetSystemPluginState = SetSystemPluginStateFn;

  // root_ points at members of this Host, so those pointers are valid only while the Host lives.
  root_.String = &stringTable_;
  root_.System = &systemTable_;
  root_.File = &fileTable_;
  root_.Graphics = &graphicsTable_;
  root_.Plugin = &pluginTable_;
  root_.VM = &vmTable_;
  root_.Charset = &charsetTable_;
  root_.Locale = &localeTable_;
}

// ---------------------------------------------------------------- memory

void Host::FailAllocation(long n, bool always) {
  // n counts from now: with made = 10 and n = 3, failAt_ becomes 13 and the third Alloc from here
  // fails; with always, every later one fails too. An n of zero or less turns injection off.
  failAt_ = n > 0 ? stats_.made + n : 0;
  failAlways_ = n > 0 && always;
}

void *Host::Alloc(size_t size, const char *label, int clear) {
  // Every call is counted, including injected failures and oversized requests, so failAt_
  // positions include those as well.
  stats_.made++;
  // An injected failure records the label and call number and hands out no block.
  if (failAt_ > 0 && (stats_.made == failAt_ || (failAlways_ && stats_.made > failAt_))) {
    stats_.failedLabel = label ? label : "?";
    stats_.failedAt = stats_.made;
    return nullptr;
  }
  if ((uint64_t)size > kMaxBlock) return nullptr;
  // A size of 0 still allocates one payload byte, so a non-null, distinct pointer can be returned;
  // the memset then writes nothing.
  BlockHeader *h = (BlockHeader *)malloc(sizeof(BlockHeader) + (size ? size : 1));
  if (!h) return nullptr;
  h->magic = kLiveMagic;
  h->label = label ? label : "?";
  h->size = size;
  void *p = h + 1;
  if (clear) memset(p, 0, size);
  stats_.live++;
  stats_.liveByLabel[h->label]++;
  liveBlocks_.insert(p);
  // malloc can return an address freed earlier; removing it here keeps a later Free of the new
  // block from being reported as "freed twice".
  freedBlocks_.erase(p);
  return p;
}

void Host::Free(void *block) {
  if (!block) return;
  // Only addresses currently in liveBlocks_ are accepted; any other pointer stops the process, and
  // the message says whether freedBlocks_ still remembers it as freed.
  if (!liveBlocks_.erase(block)) {
    fprintf(stderr, "corvantis: free of a block that is not a live host allocation (%s)\n",
            freedBlocks_.count(block) ? "freed twice" : "unknown block");
    abort();
  }
  BlockHeader *h = (BlockHeader *)block - 1;
  h->magic = kDeadMagic;
  freedBlocks_.insert(block);
  // Once more than 100000 freed addresses are remembered the set is emptied, after which a
  // repeated free of an old address is reported as "unknown block".
  if (freedBlocks_.size() > 100000) freedBlocks_.clear();  // only a diagnostic aid
  stats_.live--;
  auto it = stats_.liveByLabel.find(h->label);
  // An entry is erased when its count reaches zero, so liveByLabel lists only labels that still
  // have live blocks.
  if (it != stats_.liveByLabel.end() && --it->second == 0) stats_.liveByLabel.erase(it);
  free(h);
}

// ---------------------------------------------------------------- errors

const char *HostErrorText(int code) {
  // Format texts of the host's own codes: ErrorText fills %s from the error string and %d from the
  // error number. An unknown code gives null.
  switch (code) {
    case ERR_NOMEM: return "Out of memory!";
    case ERR_WINDOW_CLOSED: return "Window closed.";
    case ERR_WRONG_USAGE: return "Wrong usage/parameters for this command!";
    case ERR_ARGUMENT: return "Table expected in argument %d!";
    case ERR_TOO_MANY_ARGS: return "Too many arguments for this function!";
    case ERR_UNKNOWN_OPTION: return "Unknown option \"%s\"!";
    case ERR_BUFFER_RESIZE: return "Could not change the buffer size of the display!";
    case ERR_BAD_ARGUMENT: return "%s";
    case ERR_SCRIPT: return "%s";
  }
  return nullptr;
}

// Codes are handed out in order from REGISTERED_BASE and never reused; registering the same text
// twice yields two codes. Null registers as "".
int Host::Register(const char *text) {
  messages_.push_back(text ? text : "");
  return REGISTERED_BASE + (int)messages_.size() - 1;
}

// A linear search that gives the lowest code when a text was registered more than once, and 0 when
// it is not registered.
int Host::CodeOfMessage(const std::string &text) const {
  for (size_t i = 0; i < messages_.size(); i++)
    if (messages_[i] == text) return REGISTERED_BASE + (int)i;
  return 0;
}

void Host::ClearErrorArgs() {
  errString_.clear();
  errNumber_ = 0;
  haveErrString_ = haveErrNumber_ = false;
}

// Looks in this order: Outcome, then registered messages, then the host's own texts, and otherwise
// "Error <code>". For example, ERR_ARGUMENT with the error number 2 gives "Table expected in
// argument 2!".
std::string Host::ErrorText(int code) const {
  std::string fmt;
  std::string outcome;
  if (Outcome(code, nullptr, nullptr, &outcome)) return outcome;
  if (code >= REGISTERED_BASE && code - REGISTERED_BASE < (int)messages_.size())
    fmt = messages_[code - REGISTERED_BASE];
  else if (const char *t = HostErrorText(code))
    fmt = t;
  else
    return "Error " + std::to_string(code);
  // Put the arguments in: the first %s gets the string, the first %d the number.
  std::string out;
  // Only the first %s and the first %d are filled; a later %s is copied as written, "%%" becomes
  // "%", and a lone trailing '%' is kept.
  bool didS = false, didD = false;
  for (size_t i = 0; i < fmt.size(); i++) {
    if (fmt[i] == '%' && i + 1 < fmt.size()) {
      char c = fmt[i + 1];
      if (c == 's' && !didS) { out += errString_; didS = true; i++; continue; }
      if (c == 'd' && !didD) { out += std::to_string(errNumber_); didD = true; i++; continue; }
      if (c == '%') { out += '%'; i++; continue; }
    }
    out += fmt[i];
  }
  return out;
}

// ---------------------------------------------------------------- clock

void Host::SetFixedClock(bool fixed, uint32_t seconds, uint32_t micros) {
  // While fixed, ReadClock returns clock_ exactly, and only SetFixedClock or AdvanceClock change
  // it.
  fixedClock_ = fixed;
  clock_.Seconds = seconds;
  clock_.Micros = micros;
}

void Host::AdvanceClock(uint32_t micros) {
  // Carries the microseconds into seconds: 3 s 900000 µs advanced by 250000 gives 4150000 µs, so 4
  // s 150000 µs.
  uint64_t t = (uint64_t)clock_.Seconds * 1000000 + clock_.Micros + micros;
  clock_.Seconds = (uint32_t)(t / 1000000);
  clock_.Micros = (uint32_t)(t % 1000000);
}

void Host::ReadClock(CvTime *t) {
  if (fixedClock_) {
    *t = clock_;
    return;
  }
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  // The seconds from gettimeofday are cut to 32 bits.
  t->Seconds = (uint32_t)tv.tv_sec;
  t->Micros = (uint32_t)tv.tv_usec;
}

// ---------------------------------------------------------------- tags

void Host::SetAppInfo(const std::string &title, const std::string &version,
                      const std::string &copyright, const std::string &author,
                      const std::string &description) {
  appTitle_ = title;
  appVersion_ = version;
  appCopyright_ = copyright;
  appAuthor_ = author;
  appDescription_ = description;
}

int Host::QueryTags(CvTag *tags) {
  int answered = 0;
  // Walks the list up to the tag 0; a null list answers nothing. The result counts the tags
  // handled, including those that were only stored.
  for (CvTag *t = tags; t && t->Tag != 0; t++) {
    switch (t->Tag) {
      case CV_TAG_APPTITLE:
      case CV_TAG_APPVERSION:
      case CV_TAG_APPCOPYRIGHT:
      case CV_TAG_APPAUTHOR:
      case CV_TAG_APPDESCRIPTION: {
        // App info is given only when answerAppInfo is set and Data is non-null; the handed-out
        // c_str() pointer stays valid until SetAppInfo replaces that string.
        if (!answerAppInfo || !t->Data) break;
        const std::string &v = t->Tag == CV_TAG_APPTITLE     ? appTitle_
                               : t->Tag == CV_TAG_APPVERSION ? appVersion_
                               : t->Tag == CV_TAG_APPCOPYRIGHT ? appCopyright_
                               : t->Tag == CV_TAG_APPAUTHOR  ? appAuthor_
                                                             : appDescription_;
        *(const char **)t->Data = v.c_str();
        answered++;
        break;
      }
      case CV_TAG_REFRESHRATE:
        // The refresh rate is always reported as 60.
        if (t->Data) *(int *)t->Data = 60, answered++;
        break;
      case CV_TAG_SCALEFACTOR:
        // The Data pointer itself is kept, not read through, even when it is null, and the tag
        // counts as answered.
        scaleFactor = (double *)t->Data;
        answered++;
        break;
      default:
        // Any other tag is recorded with its Data in setTags and counted as answered.
        setTags[t->Tag] = t->Data;
        answered++;
        break;
    }
  }
  return answered;
}

}  // namespace cvhost
