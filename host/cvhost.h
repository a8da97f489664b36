// The stand-in Corvantis host: the host side of the plug-in interface.
//
// One Host object owns the function tables handed to the plug-in, the
// allocation accounting, the registered error messages and (later) the
// script VM. The program `corvantis` makes one; test programs make one
// in-process and hand its root to the plug-in's entry points directly.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <map>
#include <unordered_set>
#include <string>
#include <vector>
#include "corvantis_host.h"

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
  // Codes handed out by RegisterErrorMessage start here; 0 is never used.
  REGISTERED_BASE = 100000,
};

struct AllocStats {
  long live = 0;   // blocks allocated and not freed
  long made = 0;   // allocations made (successful or not)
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
  // later one fails too. n <= 0 stops failing.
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
};

// Text of the host's own error numbers.
const char *HostErrorText(int code);

}  // namespace cvhost
