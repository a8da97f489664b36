// The HTML view's code lives in a module of its own, velkara_webview.so,
// beside the plug-in: loading it brings in WebKit and its network and media
// libraries, which only scripts that show an HTML view should pay for. The
// plug-in loads it when a script first makes an HTML view
// (backend/htmlview_loader.cpp); the module reaches back into the plug-in
// only through the imports it is handed.
#ifndef VELKARA_HTMLVIEW_CODE_H
#define VELKARA_HTMLVIEW_CODE_H

#include <stdint.h>
#include <wx/string.h>
#include "velkara/tags.h"

struct FactoryInputs;
class wxObject;

// What the module takes from the plug-in.
struct HtmlViewImports {
  wxString (*HostStringToWx)(const char *text);
  char *(*StoreHostString)(void *widget, const wxString &text, int mnemonic);
  intptr_t (*GetTagValue)(uintptr_t tag, TagPair *list, intptr_t def);
  bool (*IsOtherThanRegularFile)(const char *path);
};

// What the module offers: the entries of include/velkara/backend.h and
// backend/wxfactory.h for HTML views, with the same contracts.
struct HtmlViewCode {
  wxObject *(*Create)(const FactoryInputs &in);
  int (*LoadFile)(void *view, const char *name);
  int (*SetContents)(void *view, const char *html);
  int (*LoadURL)(void *view, const char *url);
  int (*SetAttr)(void *view, uint32_t tag, intptr_t data);
  int (*GetAttr)(void *view, uint32_t tag, intptr_t *out);
  intptr_t (*DoMethod)(void *view, intptr_t *message, int *error);
  wxString (*FileUrl)(const wxString &path);
};

// The module's one exported function: its table, once it has been handed
// the imports (the same imports every time).
#define VELKARA_WEBVIEW_ENTRY "VelkaraWebViewCode"
extern "C" const HtmlViewCode *VelkaraWebViewCode(const HtmlViewImports *imports);

// The module's file name, looked for in the folder of the plug-in.
#define VELKARA_WEBVIEW_MODULE "velkara_webview.so"

// The loaded module's table, loading it on the first call; NULL (with a line
// on standard error saying why) when it cannot be loaded. Later calls after
// a failure try no more.
const HtmlViewCode *HtmlViewModule();
// Whether object is a web view; false while the module is not loaded (no web
// view can exist then).
bool IsHtmlViewWidget(const wxObject *object);

#endif
