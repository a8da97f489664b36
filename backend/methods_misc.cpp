// The smaller method families: pages of a Pageview, the splitters, the
// Scrollcanvas, the Busybar (each the Method entry of its class's row in
// the class table) and the application's help pages.
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <wx/bookctrl.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/gauge.h>
#include <wx/splitter.h>
#include <wx/utils.h>

#include "velkara/classes.h"
#include "velkara/errors.h"
#include "velkara/files.h"
#include "velkara/imagecache.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"
#include "subsystems.h"
#include "wxbackend.h"
#include "wxfactory.h"
#include "classdispatch.h"
#include "wxmethods.h"
#include "wxmyscroll.h"

namespace {

enum { PageLast = -1, PageActive = -2 };

const char DefaultPageTitle[] = "Tab";

void Fail(int *error, int code) {
  if (error) *error = code;
}

// Adds the page object at position (or at the end for -1). A page is a
// window, or a group that a sizer realises, which no book can take.
void AddPage(ZoadObject *bookRecord, wxBookCtrlBase *book, wxObject *member, int position,
             bool select, int *error) {
  wxWindow *page = KindCast<wxWindow>(member);
  // A book cannot be its own page, nor a page of a book inside it.
  if (!page || page->IsTopLevel() || HoldsObject(page, book)) {
    Fail(error, HOSTERR_WRONG_USAGE);
    return;
  }
  if (book->FindPage(page) != wxNOT_FOUND) return;
  ZoadObject *pageRecord = FindObjectByWidget(page);
  TagPair *pageTags = pageRecord ? pageRecord->CreationTags : nullptr;
  TagPair *bookTags = bookRecord->CreationTags;

  int imageIndex = -1;
  int icon = (int)GetTagValue(TAG_Group_Icon, pageTags, -1);
  if (icon != -1) {
    int type = GetTagValue(TAG_Group_IconType, pageTags, UseIconsDefault) == 1;
    int scale = (int)GetTagValue(TAG_Group_IconScale, pageTags, ScaleGui);
    ImageCacheEntry *entry = nullptr;
    if (int rc = ObtainImage(icon, type, scale, 0, &entry)) {
      Fail(error, rc);
      return;
    }
    if (entry && entry->Bitmap)
      ListCalls.GetImageIndex(nullptr, nullptr, book, (wxBitmap *)entry->Bitmap, &imageIndex,
                              nullptr, -1);
  }
  const char *title = (const char *)GetTagValue(TAG_Group_Title, pageTags, 0);
  wxString text = HostLabelToWx(title ? title : DefaultPageTitle, bookTags);

  // A page must be a child of its book.
  if (page->GetParent() != book) page->Reparent(book);
  page->Show(true);
  int count = (int)book->GetPageCount();
  if (position < 0 || position >= count) book->AddPage(page, text, select, imageIndex);
  else book->InsertPage((size_t)position, page, text, select, imageIndex);
  if (pageRecord) pageRecord->Parent = bookRecord;
}

}  // namespace

// The pages of a Pageview, whose widget is a book.
int PageviewClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                        int *error) {
  wxBookCtrlBase *book = static_cast<wxBookCtrlBase *>((wxObject *)widget);
  switch ((uint32_t)message[0]) {
    case MID_PageAppend:
      AddPage(record, book, (wxObject *)message[1], -1, message[2] != 0, error);
      return 1;
    case MID_PageInsert: {
      int position = (int)message[2];
      if (position < 0) position = 0;
      AddPage(record, book, (wxObject *)message[1], position, message[3] != 0, error);
      return 1;
    }
    case MID_PageRemove: {
      wxWindow *page = KindCast<wxWindow>((wxObject *)message[1]);
      int index = page ? book->FindPage(page) : wxNOT_FOUND;
      if (index == wxNOT_FOUND) {
        // No page of this book: the caller keeps it where it is.
        Fail(error, HOSTERR_WRONG_USAGE);
        return 1;
      }
      // Removing the selected page makes the book select another one: that
      // is no change the user made, so its page-changed event is dropped.
      NotifyRecord *active = FindNotification(record, TAG_Pageview_Active);
      if (active) active->OneShot = 1;
      book->RemovePage((size_t)index);
      if (active) active->OneShot = 0;
      page->Show(false);
      if (book->GetPageCount() == 0) FireNotify(book, TAG_Pageview_Active, nullptr);
      return 1;
    }
    case MID_PageGetID: {
      int count = (int)book->GetPageCount();
      int n = (int)message[1];
      if (n == PageActive) n = book->GetSelection();
      else if (n == PageLast) n = count - 1;
      if (n < 0 || n >= count) return 1;
      ZoadObject *page = FindObjectByWidget(book->GetPage((size_t)n));
      *result = page && page->Id ? (intptr_t)page->Id : 0;
      return 1;
    }
    default:
      return 0;
  }
}

// Split and Unsplit of a VSplitter or HSplitter. Its panes are its first
// two children, when both are windows (a group realised as a sizer is none).
int SplitterClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *,
                        int *) {
  wxSplitterWindow *splitter = static_cast<wxSplitterWindow *>((wxObject *)widget);
  switch ((uint32_t)message[0]) {
    case MID_Split: {
      if (splitter->IsSplit()) return 1;
      ZoadObject *first = record->FirstChild;
      ZoadObject *second = first ? first->Next : nullptr;
      wxWindow *one = first ? KindCast<wxWindow>((wxObject *)first->BackendObject) : nullptr;
      wxWindow *two = second ? KindCast<wxWindow>((wxObject *)second->BackendObject) : nullptr;
      if (!one || !two || one == two) return 1;
      one->Show(true);
      two->Show(true);
      int sash = (int)message[1];
      if (record->ClassIndex == ClassVSplitter) splitter->SplitHorizontally(one, two, sash);
      else splitter->SplitVertically(one, two, sash);
      return 1;
    }
    case MID_Unsplit:
      if (!splitter->IsSplit()) return 1;
      if (message[1] == 0) splitter->Unsplit(splitter->GetWindow1());
      else if (message[1] == 1 && splitter->GetWindow2()) splitter->Unsplit(splitter->GetWindow2());
      return 1;
    default:
      return 0;
  }
}

int ScrollcanvasClassMethod(ZoadObject *, void *widget, intptr_t *message, intptr_t *, int *) {
  if ((uint32_t)message[0] != MID_Scroll) return 0;
  static_cast<wxMyScrolledCanvas *>((wxObject *)widget)
      ->ScrollScaled((int)message[1], (int)message[2]);
  return 1;
}

// Move and Reset of a Busybar, whose widget is a gauge.
int BusybarClassMethod(ZoadObject *, void *widget, intptr_t *message, intptr_t *, int *) {
  wxGauge *gauge = static_cast<wxGauge *>((wxObject *)widget);
  switch ((uint32_t)message[0]) {
    case MID_BusyMove:
      gauge->Pulse();
      return 1;
    case MID_BusyReset:
      gauge->SetValue(0);
      return 1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- help

namespace {

bool LaunchHelp(const wxString &url) { return wxLaunchDefaultBrowser(url, 0); }

bool EndsInHtml(const char *path) {
  size_t n = strlen(path);
  return n > 4 && strcasecmp(path + n - 5, ".html") == 0;
}

bool Append(char *path, const char *text) {
  size_t n = strlen(path), add = strlen(text);
  if (n + add >= HELP_PATH_SIZE) return false;
  memcpy(path + n, text, add + 1);
  return true;
}

// A page name names one file inside the help folder: no separators, no
// parent references, no control characters.
bool IsPageName(const char *node) {
  if (!node || !*node || strcmp(node, ".") == 0 || strcmp(node, "..") == 0) return false;
  for (const unsigned char *p = (const unsigned char *)node; *p; p++)
    if (*p == '/' || *p == '\\' || *p < 0x20 || *p == 0x7f) return false;
  return true;
}

const char *FilePartOf(const char *path) {
  if (HostApi && HostApi->File && HostApi->File->FilePart) return HostApi->File->FilePart(path);
  const char *slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

bool Readable(const char *path) { return IsReadableRegularFile(path); }

}  // namespace

bool (*OpenHelpPage)(const wxString &url) = LaunchHelp;

int BuildHelpPath(const char *helpFile, const char *node, char *path) {
  path[0] = 0;
  if (!helpFile || !node || !Append(path, helpFile)) return 0;
  if (strcmp(node, ":contents") == 0 || strcmp(node, ":search") == 0) {
    if (!EndsInHtml(path) && !Append(path, "/index.html")) return 0;
    return 1;
  }
  bool index = strcmp(node, ":index") == 0;
  if (!index && !IsPageName(node)) return 0;
  if (EndsInHtml(path)) {
    const char *file = FilePartOf(path);
    if (file >= path && file <= path + strlen(path)) path[file - path] = 0;
  }
  size_t n = strlen(path);
  if (n > 0 && path[n - 1] != '/' && !Append(path, "/")) return 0;
  if (index) {
    size_t base = strlen(path);
    if (!Append(path, "findex.html")) return 0;
    if (!Readable(path)) {
      path[base] = 0;
      if (!Append(path, "_findex.html")) return 0;
    }
    return 1;
  }
  if (!Append(path, node)) return 0;
  if (!EndsInHtml(path) && !Append(path, ".html")) return 0;
  return 1;
}

intptr_t HelpMethod(const intptr_t *message, int *error) {
  const char *helpFile =
      ApplicationObject ? (const char *)GetTagValue(TAG_HelpFile, ApplicationObject->CreationTags, 0)
                        : nullptr;
  const char *node = (const char *)message[1];
  if (!helpFile || !*helpFile || !node) return 0;
  char path[HELP_PATH_SIZE];
  if (!BuildHelpPath(helpFile, node, path)) return 0;
  // A page that is there but is no regular file (a FIFO, a device) is not
  // handed to the browser, which would wait on it for ever.
  if (IsOtherThanRegularFile(path)) return 0;
  // Always a file:// URL of an absolute path: the browser gets a page to
  // show, never a word it could take for an option or a command.
  wxFileName name(wxString(path, wxConvLibc));
  name.MakeAbsolute();
  OpenHelpPage(wxFileSystem::FileNameToURL(name));
  return 0;
}
