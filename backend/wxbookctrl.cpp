// Book controls of page views: the control picked by Mode, the own book
// classes whose destructors drop their page images from the image registry,
// and page selection by number or First, Last, Prev and Next.
#include <wx/bookctrl.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <memory>
#include <wx/gdicmn.h>
#include <wx/choicebk.h>
#include <wx/listbook.h>
#include <wx/notebook.h>
#include <wx/simplebook.h>

#include "velkara/backend.h"
#include "velkara/object.h"
#include "velkara/tables.h"
#include "subsystems.h"
#include "wxfactory.h"
#include "wxleast.h"

wxString TextWithinScreen(const wxWindow *window, const wxString &title) {
  // Short texts fit any screen in any font a widget takes, and are not
  // measured: labels are made by the thousand.
  if (title.length() <= SHORT_TEXT_LENGTH) return title;
  wxSize screen = wxGetDisplaySize();
  int width = screen.x > 0 && screen.x < MAX_NATIVE_SIDE ? screen.x : MAX_NATIVE_SIDE;
  int height = screen.y > 0 && screen.y < MAX_NATIVE_SIDE ? screen.y : MAX_NATIVE_SIDE;
  // Without a window the text is measured in the default GUI font.
  std::unique_ptr<wxScreenDC> dc;
  if (!window) {
    dc.reset(new wxScreenDC);
    dc->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  }
  auto fits = [&](const wxString &text) {
    wxSize extent = window ? window->GetTextExtent(text) : dc->GetMultiLineTextExtent(text);
    return extent.x <= width && extent.y <= height;
  };
  // A character takes a pixel or more: no more characters than pixels are
  // measured.
  if (title.length() <= (size_t)width && fits(title)) return title;
  const wxString ellipsis = wxString::FromUTF8("\xe2\x80\xa6");
  size_t low = 0, high = title.length() < (size_t)width ? title.length() : (size_t)width;
  while (low < high) {  // the longest start that fits with the ellipsis
    size_t middle = low + (high - low + 1) / 2;
    if (fits(title.Left(middle) + ellipsis)) low = middle;
    else high = middle - 1;
  }
  return title.Left(low) + ellipsis;
}

// Page titles set on the book, when the page is added or later, are cut to a
// screen (TextWithinScreen): GTK gives a tab or a list entry the whole room
// of its text, and a title of 70,000 characters made the window around the
// book wider than X takes; a title set later that needs more room than
// the book has lays the window out again, as the same title given at the
// start would have sized it.
template <class Base>
class wxTitlesWithinScreen : public Base {
 public:
  using Base::Base;

  bool SetPageText(size_t n, const wxString &text) override {
    bool done = Base::SetPageText(n, TextWithinScreen(this, text));
    LayOutToGtkLeast(this);
    return done;
  }
  // A new tab makes the book need more: it takes that room at once. A book
  // made by CreateObject keeps the size it was made with, before it had
  // pages, until its window is laid out, and GTK may lay it out first (a
  // book appended to a group just before a dialog opens: "size >= 0" and
  // "Negative content width" of the tabs' header).
  bool InsertPage(size_t n, wxWindow *page, const wxString &text, bool select = false,
                  int image = Base::NO_IMAGE) override {
    bool done = Base::InsertPage(n, page, TextWithinScreen(this, text), select, image);
    GrowToGtkLeast(this);
    return done;
  }
};

// The own book classes: the base control plus a destructor that forgets the
// registry entries of the book's image list before the list goes.
class wxMyNotebook : public wxTitlesWithinScreen<wxNotebook> {
 public:
  wxMyNotebook(wxWindow *parent, long style)
      : wxTitlesWithinScreen<wxNotebook>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "notebook") {}
  ~wxMyNotebook() override { ListCalls.UnregisterImages(GetImageList(), nullptr); }

 protected:
  // The size wx makes of the pages leaves out what the tabs need: a row of
  // tabs wider than the pages, or a book squeezed in a crowded group, got
  // less room than GTK's notebook needs, and GTK complained at every layout
  // ("size >= 0"). The book asks for at least GTK's minimum and never takes
  // less: squeezed, it is cut at the edge of the window around it.
  wxSize DoGetBestSize() const override {
    wxSize best = wxNotebook::DoGetBestSize();
    best.IncTo(GtkLeastSize(this));
    return best;
  }
  void DoSetSize(int x, int y, int width, int height, int flags) override {
    RaiseToGtkLeast(this, width, height);
    wxNotebook::DoSetSize(x, y, width, height, flags);
  }

 private:
  wxDECLARE_CLASS(wxMyNotebook);
};
wxIMPLEMENT_CLASS(wxMyNotebook, wxNotebook);

class wxMyListbook : public wxTitlesWithinScreen<wxListbook> {
 public:
  wxMyListbook(wxWindow *parent, long style)
      : wxTitlesWithinScreen<wxListbook>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, wxEmptyString) {}
  ~wxMyListbook() override { ListCalls.UnregisterImages(GetImageList(), nullptr); }

 private:
  wxDECLARE_CLASS(wxMyListbook);
};
wxIMPLEMENT_CLASS(wxMyListbook, wxListbook);

class wxMyChoicebook : public wxTitlesWithinScreen<wxChoicebook> {
 public:
  wxMyChoicebook(wxWindow *parent, long style)
      : wxTitlesWithinScreen<wxChoicebook>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, wxEmptyString) {}
  ~wxMyChoicebook() override { ListCalls.UnregisterImages(GetImageList(), nullptr); }

 private:
  wxDECLARE_CLASS(wxMyChoicebook);
};
wxIMPLEMENT_CLASS(wxMyChoicebook, wxChoicebook);

enum { MODE_TABS = 0, MODE_LIST = 1, MODE_CHOICE = 2, MODE_NONE = 3 };
enum { POSITION_TOP = 0, POSITION_LEFT = 2 };

// Position value 0 Top, 1 Bottom, 2 Left, 3 Right as a book style.
static long PositionStyle(intptr_t position) {
  static const long styles[] = {wxBK_TOP, wxBK_BOTTOM, wxBK_LEFT, wxBK_RIGHT};
  return position >= 0 && position <= 3 ? styles[position] : 0;
}

void *BeginBookCtrl(ZoadObject *owner, ZoadObject *pageview) {
  if (!owner || !pageview || !owner->ParentStack || owner->ParentDepth < 0 ||
      owner->ParentDepth >= PARENT_STACK_SIZE)
    return nullptr;
  wxWindow *parent = (wxWindow *)owner->ContainerWindow;
  if (!parent) return nullptr;
  TagPair *tags = pageview->CreationTags;
  wxBookCtrlBase *book;
  switch (GetTagValue(TAG_Mode, tags, MODE_TABS)) {
    case MODE_TABS: {
      long style = PositionStyle(GetTagValue(TAG_Pageview_Position, tags, POSITION_TOP));
      if (TagValueOrZero(tags, TAG_Multiline)) style |= wxNB_MULTILINE;
      book = new wxMyNotebook(parent, style);
      break;
    }
    case MODE_LIST:
      book = new wxMyListbook(parent, PositionStyle(GetTagValue(TAG_Pageview_Position, tags,
                                                                POSITION_LEFT)));
      break;
    case MODE_CHOICE:
      book = new wxMyChoicebook(parent, PositionStyle(GetTagValue(TAG_Pageview_Position, tags,
                                                                  POSITION_TOP)));
      break;
    case MODE_NONE:
      book = new wxSimplebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBK_TOP,
                              wxEmptyString);
      break;
    default:
      return nullptr;
  }
  owner->ParentStack[owner->ParentDepth++] = owner->ContainerWindow;
  owner->ContainerWindow = book;
  pageview->ContainerWindow = book;
  return book;
}

void SetActivePage(wxBookCtrlBase *book, intptr_t value, TagPair *tags) {
  if (!book) return;
  long long n = (long long)book->GetPageCount();
  long long current = book->GetSelection();  // wxNOT_FOUND (-1) without pages
  long long target;
  switch (value) {
    case 0:  // First
      target = 0;
      break;
    case -1:  // Last
      target = n - 1;
      break;
    case -2:  // Prev
      target = current - 1;
      break;
    case -3:  // Next
      target = current + 1;
      break;
    default:
      target = value;
      break;
  }
  // No wrapping at either end; nothing outside the pages.
  if (target < 0 || target >= n) return;
  if (tags && GetTagValue(TAG_NoNotify, tags, 0))
    book->ChangeSelection((size_t)target);
  else
    book->SetSelection((size_t)target);
}
