// Book controls of page views: the control and style each Mode and Position
// give, pages added by the factory, page selection by number and by First,
// Last, Prev and Next, and the image registry cleaned when a book goes.
#include <set>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/choicebk.h>
#include <wx/listbook.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/simplebook.h>

#include "factorytest.h"
#include "velkara/imagecache.h"
#include "../../backend/wxfactory.h"
#include "../../lists/imagelist.h"

using namespace factorytest;

namespace {

::testing::Environment *const Env = ::testing::AddGlobalTestEnvironment(new Environment);

// Each test gets a fresh Scene and frame record; Begin starts a book under that frame, and
// WithPages adds pages to it by calling the factory.
class Books : public ::testing::Test {
 protected:
  void SetUp() override { window = scene.Frame(); }

  // A Pageview record with its book begun in the window.
  wxBookCtrlBase *Begin(std::vector<TagPair> tags, ZoadObject **pageview = nullptr) {
    // The record is made and handed back through pageview even when no book comes of it, so a
    // caller can inspect a failed Pageview.
    ZoadObject *pv = scene.Record(ClassPageview, tags, window);
    if (pageview) *pageview = pv;
    // BeginBookCtrl makes the book the frame's container and raises its ParentDepth by one, so a
    // later PopParent is needed to undo that.
    wxObject *book = (wxObject *)BeginBookCtrl(window, pv);
    return book ? KindCast<wxBookCtrlBase>(book) : nullptr;
  }

  // A book of n plain pages, created through the factory.
  wxBookCtrlBase *WithPages(std::vector<TagPair> tags, int n, intptr_t active = -1000) {
    ZoadObject *pv = nullptr;
    wxBookCtrlBase *book = Begin(tags, &pv);
    if (!book) return nullptr;
    // The array holds n titles, a null at slot n, then n image slots starting at n+1. For n = 3
    // that is 7 slots, with titles in 0..2, the null at 3 and empty images in 4..6. It is a member
    // so the pointers stay valid through the factory call.
    titles.assign(2 * n + 1, nullptr);
    // Names repeat every five pages, so page 5 would be titled "One" again.
    static const char *names[] = {"One", "Two", "Three", "Four", "Five"};
    for (int i = 0; i < n; i++) {
      ZoadObject *page = scene.Record(ClassVGroup, {}, pv);
      // The panel is created with the book as its window parent.
      SetObjectWidget(page, new wxPanel(book));
      titles[i] = (char *)names[i % 5];
    }
    // Page records are already attached under pv, so the frame's container can go back to what it
    // was before the book is registered.
    PopParent(window);
    std::vector<TagPair> extra = {{TAG_SELF_OBJECT, (intptr_t)pv},
                                  {TAG_PageTitles, (intptr_t)titles.data()},
                                  {TAG_PageImages, (intptr_t)(titles.data() + n + 1)},
                                  {TAG_PRE_PARENT, (intptr_t)book}};
    // -1000 marks "no Active tag"; it lies outside 0, -1, -2 and -3, which all select something.
    if (active != -1000) extra.push_back({TAG_Pageview_Active, active});
    wxObject *made = scene.Widget("Register.mui", window, pv, extra);
    // The factory hands back the same book it was given through TAG_PRE_PARENT.
    EXPECT_EQ(made, book);
    return book;
  }

  Scene scene;
  ZoadObject *window = nullptr;
  std::vector<char *> titles;
};

// Mode 0 to 3 give notebook, listbook, choicebook and simplebook. Position 0 to 3 give top,
// bottom, left and right, and any other value gives no position style.
TEST_F(Books, ModesAndPositions) {
  struct Case {
    const char *Name;
    std::vector<TagPair> Tags;
    const char *WxClass;
    long Align;
    bool Multiline;
  };
  const Case cases[] = {
      {"tabs", {}, "wxMyNotebook", wxBK_TOP, false},
      {"tabs bottom multiline", {{TAG_Pageview_Position, 1}, {TAG_Multiline, 1}}, "wxMyNotebook",
       wxBK_BOTTOM, true},
      // No position style: wx puts the tabs on top by itself.
      {"tabs position 9", {{TAG_Pageview_Position, 9}}, "wxMyNotebook", wxBK_TOP, false},
      {"list", {{TAG_Mode, 1}}, "wxMyListbook", wxBK_LEFT, false},
      {"list right", {{TAG_Mode, 1}, {TAG_Pageview_Position, 3}}, "wxMyListbook", wxBK_RIGHT, false},
      {"choice", {{TAG_Mode, 2}}, "wxMyChoicebook", wxBK_TOP, false},
      {"choice left", {{TAG_Mode, 2}, {TAG_Pageview_Position, 2}}, "wxMyChoicebook", wxBK_LEFT,
       false},
      {"none", {{TAG_Mode, 3}, {TAG_Pageview_Position, 1}, {TAG_Multiline, 1}}, "wxSimplebook",
       wxBK_TOP, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    // These are saved to check that Begin pushes the book as container and PopParent restores it.
    void *container = window->ContainerWindow;
    int depth = window->ParentDepth;
    ZoadObject *pv = nullptr;
    wxBookCtrlBase *book = Begin(c.Tags, &pv);
    ASSERT_NE(book, nullptr);
    if (strcmp(c.WxClass, "wxSimplebook") == 0) {
      EXPECT_NE(dynamic_cast<wxSimplebook *>(book), nullptr);  // it has no class info of its own
    } else {
      EXPECT_EQ(ClassOf(book), c.WxClass);
    }
    // Only the alignment bits are compared, since the book adds style bits of its own.
    EXPECT_EQ(book->GetWindowStyleFlag() & wxBK_ALIGN_MASK, c.Align);
    EXPECT_EQ((book->GetWindowStyleFlag() & wxNB_MULTILINE) != 0, c.Multiline);
    EXPECT_EQ(book->GetParent(), container);
    EXPECT_EQ(window->ContainerWindow, book);
    EXPECT_EQ(pv->ContainerWindow, book);
    EXPECT_EQ(window->ParentDepth, depth + 1);
    PopParent(window);
    EXPECT_EQ(window->ContainerWindow, container);
  }
}

TEST_F(Books, UnknownModeMakesNothing) {
  void *container = window->ContainerWindow;
  // Any mode outside 0..3 leaves the frame's container and depth as they were and gives pv no
  // container.
  for (intptr_t mode : {4, -1, 1000}) {
    ZoadObject *pv = nullptr;
    EXPECT_EQ(Begin({{TAG_Mode, mode}}, &pv), nullptr) << mode;
    EXPECT_EQ(window->ContainerWindow, container);
    EXPECT_EQ(window->ParentDepth, 0);
    EXPECT_EQ(pv->ContainerWindow, nullptr);
  }
}

TEST_F(Books, PagesGetTheirTitles) {
  wxBookCtrlBase *book = WithPages({}, 3);
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->GetPageCount(), 3u);
  EXPECT_EQ(book->GetPageText(0), "One");
  EXPECT_EQ(book->GetPageText(2), "Three");
  // Without Active the book keeps its own first page.
  EXPECT_EQ(book->GetSelection(), 0);
  wxBookCtrlBase *third = WithPages({{TAG_Mode, 1}}, 3, 2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetSelection(), 2);
}

TEST_F(Books, ActiveValues) {
  struct Case {
    const char *Name;
    int Pages, Start;
    intptr_t Value;
    int Expected;
  };
  // Value 0 selects First, -1 Last, -2 Prev and -3 Next, and these do not wrap. A value of 0 or
  // more selects that page only when it is below the page count: with 3 pages, 7 and 3 leave page
  // 1 selected. Any other negative value changes nothing, and with no pages the selection stays
  // -1.
  const Case cases[] = {
      {"First", 3, 2, 0, 0},        {"Last", 3, 0, -1, 2},       {"Prev", 3, 2, -2, 1},
      {"Prev on first", 3, 0, -2, 0}, {"Next", 3, 0, -3, 1},     {"Next on last", 3, 2, -3, 2},
      {"number", 3, 0, 1, 1},       {"beyond the pages", 3, 1, 7, 1}, {"three", 3, 1, 3, 1},
      {"other negative", 3, 1, -4, 1}, {"Last of none", 0, -1, -1, -1}, {"Next of none", 0, -1, -3, -1},
  };
  for (intptr_t mode : {0, 1, 2, 3}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ": " << c.Name);
      wxBookCtrlBase *book = WithPages({{TAG_Mode, mode}}, c.Pages);
      ASSERT_NE(book, nullptr);
      // A Start of -1 stands for an empty book, where there is no page to select beforehand.
      if (c.Start >= 0) book->ChangeSelection(c.Start);
      SetActivePage(book, c.Value, nullptr);
      EXPECT_EQ(book->GetSelection(), c.Expected);
    }
  }
}

TEST_F(Books, NoNotifySelectsWithoutEvents) {
  for (intptr_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    wxBookCtrlBase *book = WithPages({{TAG_Mode, mode}}, 3);
    ASSERT_NE(book, nullptr);
    int changed = 0;
    // A std::set binds each distinct type once, so if two of these names share one event type, a
    // single page change is still counted once.
    std::set<wxEventType> types = {wxEVT_NOTEBOOK_PAGE_CHANGED, wxEVT_LISTBOOK_PAGE_CHANGED,
                                   wxEVT_CHOICEBOOK_PAGE_CHANGED, wxEVT_BOOKCTRL_PAGE_CHANGED};
    for (wxEventType type : types)
      book->Bind(wxEventTypeTag<wxBookCtrlEvent>(type), [&changed](wxBookCtrlEvent &e) { changed++; });
    TagPair *quiet = scene.List({{TAG_NoNotify, 1}});
    TagPair *loud = scene.List({{TAG_NoNotify, 0}});
    // NoNotify 1 changes the page without events; NoNotify 0 sends exactly one page-changed event.
    SetActivePage(book, 2, quiet);
    EXPECT_EQ(book->GetSelection(), 2);
    EXPECT_EQ(changed, 0);
    SetActivePage(book, 0, loud);
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(changed, 1);
  }
}

TEST_F(Books, DestroyedBookLeavesNoImagesBehind) {
  std::vector<uint32_t> pixels(16 * 16, 0xFF3366CC);
  wxBitmap *bitmap = (wxBitmap *)BitmapFromHost(pixels.data(), 16, 16);
  ASSERT_NE(bitmap, nullptr);
  ImageCacheEntry entry = {};
  entry.Bitmap = bitmap;
  entry.Width = entry.Height = 16;

  for (intptr_t mode : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    ZoadObject *pv = nullptr;
    wxBookCtrlBase *book = Begin({{TAG_Mode, mode}}, &pv);
    ASSERT_NE(book, nullptr);
    ZoadObject *page = scene.Record(ClassVGroup, {}, pv);
    SetObjectWidget(page, new wxPanel(book));
    PopParent(window);
    // One title, the null end of the titles, then the image slot, which points to an
    // ImageCacheEntry passed as a char pointer.
    char *pageTitles[] = {(char *)"Icon", nullptr, (char *)&entry};
    ASSERT_EQ(scene.Widget("Register.mui", window, pv,
                           {{TAG_SELF_OBJECT, (intptr_t)pv},
                            {TAG_PageTitles, (intptr_t)pageTitles},
                            {TAG_PageImages, (intptr_t)(pageTitles + 2)},
                            {TAG_PRE_PARENT, (intptr_t)book}}),
              book);
    wxImageList *list = book->GetImageList();
    ASSERT_NE(list, nullptr);
    // Mode 2 (choice) is not checked for a page image.
    if (mode != 2) {
      EXPECT_EQ(book->GetPageImage(0), 0);  // a choice shows no images
    }
    auto entriesOf = [](wxImageList *l) {
      int n = 0;
      // Counts the registry entries that refer to this book's image list; registering the page
      // adds one.
      for (ImageUse *u = ImageRegistry; u; u = u->Next) n += u->ImageList == l;
      return n;
    };
    EXPECT_EQ(entriesOf(list), 1);
    // Deleting the book must remove its registry entries, or they would keep pointing at a list
    // that no longer exists.
    delete book;
    EXPECT_EQ(entriesOf(list), 0);
  }
  // The bitmap was shared by all three books, so it is deleted only after the registry is freed.
  FreeImageRegistry();
  DeleteBitmap(bitmap);
}

}  // namespace
