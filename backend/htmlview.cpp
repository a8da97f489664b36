// The HTML view: a wxWebView with the WebKit backend. Scripts hand it a URL,
// a local file or an HTML text; files and the base of HTML texts become
// "file:///" URLs that WebKit accepts. Only what the script names is loaded:
// nothing here starts a program or hands anything to the desktop, and no
// page saves a file: every download WebKit starts in a view is refused.
#include <set>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/webview.h>

#include "velkara/errors.h"
#include "velkara/methods.h"
#include "htmlview_code.h"
#include "wxfactory.h"

#ifdef __WXGTK__
// WebKitGTK and GObject, which the web view runs on (only their run-time
// libraries are installed, not their headers).
extern "C" {
void *webkit_web_view_get_context(void *webView);
void webkit_download_cancel(void *download);
unsigned long g_signal_connect_data(void *instance, const char *signal, void (*handler)(void), void *data,
                                    void (*destroy)(void *, void *), int flags);
}
#endif

namespace {

#ifdef __WXGTK__
// WebKit saves what a page downloads (a link with a download attribute that
// its own script clicks, a response it cannot show) without asking, into the
// downloads folder or the home folder. A view shows pages: each download is
// cancelled as it starts, and should WebKit still ask where to save it, the
// answer is nowhere.
int RefuseDestination(void *download, const char *, void *) {
  webkit_download_cancel(download);
  return 1;  // handled: no destination is chosen
}

void RefuseDownload(void *, void *download, void *) {
  g_signal_connect_data(download, "decide-destination", (void (*)(void))RefuseDestination, nullptr, nullptr, 0);
  webkit_download_cancel(download);
}

// Views share WebKit's context: its downloads are refused once for all.
void RefuseDownloads(wxWebView *web) {
  static std::set<void *> refusing;
  void *view = web->GetNativeBackend();
  void *context = view ? webkit_web_view_get_context(view) : nullptr;
  if (!context || !refusing.insert(context).second) return;
  g_signal_connect_data(context, "download-started", (void (*)(void))RefuseDownload, nullptr, nullptr, 0);
}
#else
void RefuseDownloads(wxWebView *) {}
#endif

// The plug-in's string bridge and tag reader (see htmlview_code.h).
const HtmlViewImports *Imports;
wxString FromHost(const char *text) { return Imports->HostStringToWx(text); }
char *StoreForHost(void *widget, const wxString &text, int mnemonic) {
  return Imports->StoreHostString(widget, text, mnemonic);
}
intptr_t TagValue(uintptr_t tag, TagPair *list, intptr_t def) { return Imports->GetTagValue(tag, list, def); }

enum { SEARCH_CASE_SENSITIVE = 1, SEARCH_BACKWARDS = 4 };

wxWebView *AsWebView(void *object) {
  return object ? KindCast<wxWebView>((wxObject *)object) : nullptr;
}

// What the last search of a view found. WebKit's Find answers a new search
// (other text or other case flag) with the number of matches, 0 when there
// is none, and a repeated search (the next match) always with wxNOT_FOUND;
// the view keeps the outcome of the new search for the repeats.
class SearchState : public wxClientData {
 public:
  wxString Text;
  bool MatchCase = false;
  bool Found = false;
};

bool Search(wxWebView *web, const wxString &text, int flags) {
  SearchState *state = dynamic_cast<SearchState *>(web->GetClientObject());
  if (text.empty()) {
    web->Find(text, flags);  // clears the highlighting; the next search is new
    if (state) state->Text.clear();
    return false;
  }
  if (!state) {
    state = new SearchState;
    web->SetClientObject(state);
  }
  bool matchCase = (flags & wxWEBVIEW_FIND_MATCH_CASE) != 0;
  bool repeat = !state->Text.empty() && state->Text == text && state->MatchCase == matchCase;
  long result = web->Find(text, flags);
  if (!repeat) {
    state->Text = text;
    state->MatchCase = matchCase;
    state->Found = result != wxNOT_FOUND && result > 0;
  }
  return state->Found;
}

wxFileName FullName(const wxString &path) {
  wxFileName name(path, wxPATH_NATIVE);
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE, wxFileName::GetCwd());
  return name;
}

wxString FileUrl(const wxString &path) {
  wxFileName name = FullName(path);
  wxString url = wxFileSystem::FileNameToURL(name);
  // WebKit wants the empty host written out: "file:/x" becomes "file:///x".
  // Only the scheme is touched; the path may hold "file:/" itself, and a
  // URL that already has "file://" is left as it is.
  if (url.StartsWith("file:/") && !url.StartsWith("file://")) url.insert(5, "//");
  return url;
}

int LoadFile(void *view, const char *name) {
  wxWebView *web = AsWebView(view);
  if (!web) return HOSTERR_WRONG_USAGE;
  if (!name) return 0;
  wxString path = FromHost(name);
  // A file that is there but is no regular file (a FIFO nobody writes, a
  // device) is not handed to WebKit, whose loader would wait on it for
  // ever: the view shows an empty page instead.
  if (Imports->IsOtherThanRegularFile(FullName(path).GetFullPath().fn_str())) {
    web->LoadURL("about:blank");
    return 0;
  }
  web->LoadURL(FileUrl(path));
  return 0;
}

int SetContents(void *view, const char *html) {
  wxWebView *web = AsWebView(view);
  if (!web) return HOSTERR_WRONG_USAGE;
  web->Stop();
  // The working directory taken as a full path: the base has no trailing '/'.
  web->SetPage(FromHost(html), FileUrl(wxFileName::GetCwd()));
  return 0;
}

int LoadURL(void *view, const char *url) {
  wxWebView *web = AsWebView(view);
  if (!web) return HOSTERR_WRONG_USAGE;
  if (url) web->LoadURL(FromHost(url));
  return 0;
}

wxObject *Create(const FactoryInputs &in) {
  if (!in.Parent) return nullptr;
  wxWebView *web = wxWebView::New(in.Parent, wxID_ANY, "about:blank", wxDefaultPosition, in.Size,
                                  wxWebViewBackendWebKit, 0, "wxWebView");
  if (!web) return nullptr;
  RefuseDownloads(web);
  TagPair *tags = in.Tags;
  // Only the first of URL, File and Contents that is given is loaded.
  if (const char *url = (const char *)TagValue(TAG_HTMLview_URL, tags, 0))
    LoadURL(web, url);
  else if (const char *file = (const char *)TagValue(TAG_HTMLview_File, tags, 0))
    LoadFile(web, file);
  else if (const char *html = (const char *)TagValue(TAG_Contents, tags, 0))
    SetContents(web, html);
  return web;
}

int SetAttr(void *view, uint32_t tag, intptr_t data) {
  switch (tag) {
    case TAG_Contents:
      return SetContents(view, (const char *)data);
    case TAG_HTMLview_URL:
      return LoadURL(view, (const char *)data);
    case TAG_HTMLview_File:
      return LoadFile(view, (const char *)data);
    default:
      return AsWebView(view) ? 0 : HOSTERR_WRONG_USAGE;
  }
}

int GetAttr(void *view, uint32_t tag, intptr_t *out) {
  wxWebView *web = AsWebView(view);
  if (!web || !out) return HOSTERR_WRONG_USAGE;
  wxString text;
  switch (tag) {
    case TAG_HTMLview_Title:
      text = web->GetCurrentTitle();
      break;
    case TAG_HTMLview_URL:
      text = web->GetCurrentURL();
      break;
    case TAG_Contents:
      text = web->GetPageSource();
      break;
    case TAG_CanGoBack:
      *out = web->CanGoBack() ? 1 : 0;
      return 0;
    case TAG_CanGoForward:
      *out = web->CanGoForward() ? 1 : 0;
      return 0;
    default:
      *out = 0;
      return 0;
  }
  char *stored = StoreForHost(web, text, 0);
  if (!stored) return HOSTERR_NOMEM;
  *out = (intptr_t)stored;
  return 0;
}

intptr_t DoMethod(void *view, intptr_t *message, int *error) {
  if (error) *error = 0;
  wxWebView *web = AsWebView(view);
  if (!web || !message) {
    if (error) *error = HOSTERR_WRONG_USAGE;
    return 0;
  }
  switch (message[0]) {
    case (intptr_t)MID_HtmlReload:
      web->Reload();
      return 0;
    case (intptr_t)MID_HtmlGoBack:
      if (web->CanGoBack()) web->GoBack();
      return 0;
    case (intptr_t)MID_HtmlGoForward:
      if (web->CanGoForward()) web->GoForward();
      return 0;
    case (intptr_t)MID_HtmlClearHistory:
      web->ClearHistory();
      return 0;
    case (intptr_t)MID_HtmlSearch: {
      int flags = 0;
      if (message[2] & SEARCH_CASE_SENSITIVE) flags |= wxWEBVIEW_FIND_MATCH_CASE;
      if (message[2] & SEARCH_BACKWARDS) flags |= wxWEBVIEW_FIND_BACKWARDS;
      return Search(web, FromHost((const char *)message[1]), flags) ? 1 : 0;
    }
    default:
      if (error) *error = HOSTERR_WRONG_USAGE;
      return 0;
  }
}

const HtmlViewCode Code = {Create, LoadFile, SetContents, LoadURL, SetAttr, GetAttr, DoMethod, FileUrl};

}  // namespace

extern "C" __attribute__((visibility("default"))) const HtmlViewCode *VelkaraWebViewCode(
    const HtmlViewImports *imports) {
  Imports = imports;
  return &Code;
}
