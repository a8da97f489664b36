// The plug-in's side of the HTML view: its entry points forward to the
// module velkara_webview.so (see htmlview_code.h), which is loaded when a
// script first makes an HTML view. A program that links the module's code
// in (the test programs) uses it as it is, without loading anything.
#include <dlfcn.h>
#include <stdio.h>
#include <string>
#include <wx/object.h>

#include "velkara/errors.h"
#include "velkara/files.h"
#include "velkara/holds.h"
#include "velkara/object.h"
#include "htmlview_code.h"
#include "wxbackend.h"
#include "wxfactory.h"

// Defined only where the module's code is linked in.
extern "C" const HtmlViewCode *VelkaraWebViewCode(const HtmlViewImports *imports) __attribute__((weak));

namespace {

const HtmlViewCode *Loaded;
bool Tried;
const wxClassInfo *WebViewClass;

wxString ImportHostString(const char *text) { return HostStringToWx(text); }

const HtmlViewImports Imports = {ImportHostString, StoreHostString, GetTagValue, IsOtherThanRegularFile};

// The folder of the file this code was loaded from (the plug-in), with a
// trailing '/'; empty when it cannot be told.
std::string OwnFolder() {
  Dl_info info;
  if (!dladdr((void *)&OwnFolder, &info) || !info.dli_fname) return "";
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const HtmlViewCode *Load() {
  if (VelkaraWebViewCode) return VelkaraWebViewCode(&Imports);
  std::string path = OwnFolder() + VELKARA_WEBVIEW_MODULE;
  // The module stays for the life of the process: web views and WebKit's
  // own state outlive any one application.
  void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!module) {
    fprintf(stderr, "Velkara: the HTML view cannot be used: %s\n", dlerror());
    return nullptr;
  }
  auto entry = (const HtmlViewCode *(*)(const HtmlViewImports *))dlsym(module, VELKARA_WEBVIEW_ENTRY);
  if (!entry) {
    fprintf(stderr, "Velkara: the HTML view cannot be used: %s has no %s\n", path.c_str(),
            VELKARA_WEBVIEW_ENTRY);
    return nullptr;
  }
  return entry(&Imports);
}

}  // namespace

const HtmlViewCode *HtmlViewModule() {
  if (!Loaded && !Tried) {
    Tried = true;
    Loaded = Load();
    if (Loaded) WebViewClass = wxClassInfo::FindClass(wxT("wxWebView"));
  }
  return Loaded;
}

bool IsHtmlViewWidget(const wxObject *object) {
  return object && WebViewClass && object->IsKindOf(WebViewClass);
}

// Every entry below answers as for "not an HTML view" while the module is
// not loaded: no web view can exist before it is.
wxObject *CreateHtmlviewWidget(const FactoryInputs &in) {
  const HtmlViewCode *code = HtmlViewModule();
  return code ? code->Create(in) : nullptr;
}

int LoadHtmlFile(void *view, const char *name) {
  return Loaded ? Loaded->LoadFile(view, name) : HOSTERR_WRONG_USAGE;
}

int SetHtmlContents(void *view, const char *html) {
  return Loaded ? Loaded->SetContents(view, html) : HOSTERR_WRONG_USAGE;
}

int LoadHtmlURL(void *view, const char *url) {
  return Loaded ? Loaded->LoadURL(view, url) : HOSTERR_WRONG_USAGE;
}

int SetHtmlViewAttr(void *view, uint32_t tag, intptr_t data) {
  return Loaded ? Loaded->SetAttr(view, tag, data) : HOSTERR_WRONG_USAGE;
}

// A web view answers some questions from a loop of its own, in which timers
// run: it waits for WebKit (the page's source). Until it returns it holds
// its object.
int GetHtmlViewAttr(void *view, uint32_t tag, intptr_t *out) {
  if (!Loaded) return HOSTERR_WRONG_USAGE;
  HoldScope hold(HoldWebView, FindObjectByWidget(view), nullptr, nullptr);
  if (!hold) return NestingErrorCode();
  return Loaded->GetAttr(view, tag, out);
}

intptr_t DoHtmlViewMethod(void *view, intptr_t *message, int *error) {
  if (Loaded) {
    HoldScope hold(HoldWebView, FindObjectByWidget(view), nullptr, nullptr);
    if (!hold) {
      if (error) *error = NestingErrorCode();
      return 0;
    }
    return Loaded->DoMethod(view, message, error);
  }
  if (error) *error = HOSTERR_WRONG_USAGE;
  return 0;
}

wxString HtmlFileUrl(const wxString &path) {
  const HtmlViewCode *code = HtmlViewModule();
  return code ? code->FileUrl(path) : wxString();
}
