// The image-list registry: controls sharing images, freeing and updating an
// image as FreeImage and UpdateImage do it, control destruction, image
// handles and the inline image code.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>

#include <stdio.h>
#include <algorithm>
#include <string>
#include <vector>

#include "../../lists/imagelist.h"
#include "fakehost_images.h"
#include "wxenv_images.h"

// Calling the registration from a static initialiser makes it run before main and so before any
// test; the stored result is never read.
static const bool registered = RegisterWxImageTestEnvironment();

namespace {

// A host picture of one colour, as 0xAARRGGBB words.
wxBitmap *HostBitmap(int w, int h, uint32_t argb) {
  std::vector<uint32_t> pixels(w * h, argb);
  // BitmapFromHost returns null for sizes it refuses (see the BitmapFromHost test), so callers get
  // null for those too.
  return static_cast<wxBitmap *>(BitmapFromHost(pixels.data(), w, h));
}

// 0xAARRGGBB of the centre pixel.
uint32_t Centre(const wxBitmap &bmp) {
  // Samples the pixel at half the width and height, e.g. (8, 8) in a 16x16 picture. A picture
  // without an alpha channel counts as fully opaque, 0xFF.
  wxImage img = bmp.ConvertToImage();
  int x = img.GetWidth() / 2, y = img.GetHeight() / 2;
  uint32_t a = img.HasAlpha() ? img.GetAlpha(x, y) : 255;
  return a << 24 | img.GetRed(x, y) << 16 | img.GetGreen(x, y) << 8 | img.GetBlue(x, y);
}

uint32_t ListPixel(wxImageList *list, int index) { return Centre(list->GetBitmap(index)); }

const uint32_t Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Yellow = 0xFFFFFF00;

// The frame owns the list, tree and notebook, so deleting it in TearDown destroys all three
// controls.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(NULL, wxID_ANY, "images");
    // Report style with one column, so InsertItem can give rows an image index.
    list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    list->AppendColumn("c");
    tree = new wxTreeCtrl(frame, wxID_ANY);
    book = new wxNotebook(frame, wxID_ANY);
  }
  void TearDown() override {
    // The registry is emptied before the controls and bitmaps go. Afterwards the fake host must
    // report no live "lvi" objects and nothing live at all, so every test must release everything
    // it made.
    FreeImageRegistry();
    delete frame;
    for (wxBitmap *b : bitmaps) DeleteBitmap(b);
    EXPECT_EQ(host.Live("lvi"), 0);
    EXPECT_EQ(host.LiveTotal(), 0);
  }
  wxBitmap *Make(int w, int h, uint32_t argb) {
    wxBitmap *b = HostBitmap(w, h, argb);
    // Only bitmaps that were actually made are recorded, so TearDown never passes null to
    // DeleteBitmap.
    if (b) bitmaps.push_back(b);
    return b;
  }
  // As FreeImage frees one cached image.
  void FreeImage(wxBitmap *b) {
    // A null list with a bitmap drops that bitmap's entries from every list and icon before the
    // bitmap itself is deleted. The bitmap must have come from Make, or the erase below has no
    // match.
    UnregisterImages(NULL, b);
    DeleteBitmap(b);
    bitmaps.erase(std::find(bitmaps.begin(), bitmaps.end(), b));
  }
  int Index(wxListCtrl *l, wxTreeCtrl *t, wxBookCtrlBase *k, wxBitmap *b, int value = -1) {
    // -2 is never written by GetImageIndex, so a result of -2 shows the call left the index
    // untouched.
    int index = -2;
    GetImageIndex(l, t, k, b, &index, NULL, value);
    return index;
  }
  wxIcon *Icon(wxBitmap *b, int value = -1) {
    wxIcon *icon = NULL;
    // No control and no index pointer: the call asks only for the icon of the bitmap.
    GetImageIndex(NULL, NULL, NULL, b, NULL, &icon, value);
    return icon;
  }

  FakeImageHost host;
  wxFrame *frame;
  wxListCtrl *list;
  wxTreeCtrl *tree;
  wxNotebook *book;
  std::vector<wxBitmap *> bitmaps;
};

}  // namespace

TEST_F(Registry, ControlsAndADataViewShareImages) {
  wxBitmap *a = Make(16, 16, Red), *b = Make(16, 16, Green), *c = Make(16, 16, Blue);
  // Each control numbers its own images: the list gives 0, 1, 2 and reuses 0 for a again, while
  // the tree starts again at 0.
  EXPECT_EQ(Index(list, NULL, NULL, a), 0);
  EXPECT_EQ(Index(list, NULL, NULL, b), 1);
  EXPECT_EQ(Index(list, NULL, NULL, c), 2);
  EXPECT_EQ(Index(list, NULL, NULL, a), 0);
  EXPECT_EQ(Index(NULL, tree, NULL, c), 0);
  EXPECT_EQ(Index(NULL, tree, NULL, a), 1);
  EXPECT_EQ(Index(NULL, NULL, book, b), 0);
  wxIcon *icon = Icon(a, 4);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Icon(a), icon);  // one icon per bitmap
  // Seven live image objects: three in the list, two in the tree, one in the notebook and one
  // icon.
  EXPECT_EQ(host.Live("lvi"), 7);
  EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_SMALL)->GetImageCount(), 3);
  EXPECT_EQ(ListPixel(list->GetImageList(wxIMAGE_LIST_SMALL), 1), Green);
  EXPECT_EQ(ListPixel(tree->GetImageList(), 1), Red);
  EXPECT_EQ(Centre(*icon), Red);

  // The value stays the one of the first use.
  for (ImageUse *e = ImageRegistry; e; e = e->Next)
    if (!e->ImageList) {
      EXPECT_EQ(e->Value, 4);
    }
}

TEST_F(Registry, FreeingAnImageKeepsEveryOtherIndexAndPicture) {
  wxBitmap *a = Make(16, 16, Red), *b = Make(16, 16, Green), *c = Make(16, 16, Blue);
  Index(list, NULL, NULL, a);
  Index(list, NULL, NULL, b);
  Index(list, NULL, NULL, c);
  Index(NULL, tree, NULL, a);
  Index(NULL, tree, NULL, c);
  Icon(a);
  list->InsertItem(0, "row a", 0);
  list->InsertItem(1, "row b", 1);
  list->InsertItem(2, "row c", 2);
  // Six live image objects: list 3, tree 2, icon 1. Freeing a removes its list, tree and icon
  // entries, which leaves 3.
  EXPECT_EQ(host.Live("lvi"), 6);

  FreeImage(a);
  EXPECT_EQ(host.Live("lvi"), 3);
  wxImageList *images = list->GetImageList(wxIMAGE_LIST_SMALL);
  // Rows keep their indexes, and each index still shows its own image.
  ASSERT_EQ(images->GetImageCount(), 3);
  wxListItem row;
  row.SetId(1);
  row.SetMask(wxLIST_MASK_IMAGE);
  ASSERT_TRUE(list->GetItem(row));
  EXPECT_EQ(ListPixel(images, row.GetImage()), Green);
  row.SetId(2);
  ASSERT_TRUE(list->GetItem(row));
  EXPECT_EQ(ListPixel(images, row.GetImage()), Blue);
  // The freed image's row shows nothing.
  row.SetId(0);
  ASSERT_TRUE(list->GetItem(row));
  // The freed slot stays in the list, which keeps the other indexes, but it now holds a fully
  // transparent picture.
  EXPECT_EQ(ListPixel(images, row.GetImage()) >> 24, 0u);
  // A later row with C gets C's index again; a new image gets a new one.
  EXPECT_EQ(Index(list, NULL, NULL, c), 2);
  EXPECT_EQ(Index(NULL, tree, NULL, c), 1);
  EXPECT_EQ(ListPixel(tree->GetImageList(), 0) >> 24, 0u);
  wxBitmap *d = Make(16, 16, Yellow);
  // A new image is appended at 3 rather than taking a's freed slot 0.
  EXPECT_EQ(Index(list, NULL, NULL, d), 3);
  EXPECT_EQ(ListPixel(images, 3), Yellow);
}

TEST_F(Registry, UpdatingAnImageFollowsItIntoListsAndDataViews) {
  wxBitmap *b = Make(16, 16, Green), *other = Make(16, 16, Blue);
  Index(list, NULL, NULL, other);
  Index(list, NULL, NULL, b);
  Index(NULL, tree, NULL, b);
  wxIcon *oldIcon = Icon(b, 9);
  // Four live image objects here: two in the list, one in the tree and one icon. The replacement
  // must not change this count.
  int lists = host.Live("lvi");

  // As UpdateImage: reload, replace, delete the old bitmap.
  wxBitmap *b2 = Make(24, 24, Yellow);
  // ReplaceImage runs while b still exists, and only then is b deleted; the entries then name b2
  // in place of b.
  ReplaceImage(b, b2);
  DeleteBitmap(b);
  bitmaps.erase(std::find(bitmaps.begin(), bitmaps.end(), b));

  EXPECT_EQ(host.Live("lvi"), lists);
  EXPECT_EQ(ListPixel(list->GetImageList(wxIMAGE_LIST_SMALL), 1), Yellow);
  EXPECT_EQ(ListPixel(list->GetImageList(wxIMAGE_LIST_SMALL), 0), Blue);
  EXPECT_EQ(ListPixel(tree->GetImageList(), 0), Yellow);
  // The 24x24 replacement is scaled into the list's existing 16x16 slot at the same index.
  EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_SMALL)->GetBitmap(1).GetSize(), wxSize(16, 16));
  EXPECT_EQ(Index(list, NULL, NULL, b2), 1);
  wxIcon *newIcon = Icon(b2);
  ASSERT_NE(newIcon, nullptr);
  EXPECT_EQ(Centre(*newIcon), Yellow);
  (void)oldIcon;  // deleted by the update
  for (ImageUse *e = ImageRegistry; e; e = e->Next) {
    EXPECT_NE(e->Bitmap, b);
    if (!e->ImageList) {
      EXPECT_EQ(e->Value, 9);
    }
  }
}

TEST_F(Registry, ImagesOfOtherSizesGetExactlyOneIndex) {
  // The first image sets the list's size; narrower, wider and taller ones
  // are scaled to it.
  wxBitmap *first = Make(16, 16, Red);
  EXPECT_EQ(Index(NULL, tree, NULL, first), 0);
  // These sizes are narrower, wider, taller, tiny and larger than 16x16. Each is appended at the
  // next index, and the list then grows by exactly one image.
  const wxSize sizes[] = {{8, 8}, {40, 16}, {16, 40}, {1, 1}, {48, 48}};
  int expected = 1;
  for (const wxSize &s : sizes) {
    wxBitmap *b = Make(s.x, s.y, Blue);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Index(NULL, tree, NULL, b), expected) << s.x << "x" << s.y;
    EXPECT_EQ(tree->GetImageList()->GetImageCount(), expected + 1);
    EXPECT_EQ(tree->GetImageList()->GetBitmap(expected).GetSize(), wxSize(16, 16));
    // Resampling may round the alpha of a uniform picture down a little.
    uint32_t scaled = ListPixel(tree->GetImageList(), expected);
    EXPECT_EQ(scaled & 0xFFFFFF, Blue & 0xFFFFFF);
    EXPECT_GE(scaled >> 24, 0xF0u);
    expected++;
  }
}

TEST_F(Registry, DestroyingAControlDropsOnlyItsEntries) {
  wxBitmap *a = Make(16, 16, Red);
  Index(list, NULL, NULL, a);
  Index(NULL, tree, NULL, a);
  Index(NULL, NULL, book, a);
  Icon(a);
  // Four live image objects: list, tree, notebook and icon entries, all of a.
  EXPECT_EQ(host.Live("lvi"), 4);

  // The control's own code unregisters its list ...
  wxImageList *treeImages = tree->GetImageList();
  // Passing a list and no bitmap drops every entry of that list.
  UnregisterImages(treeImages, NULL);
  delete tree;
  EXPECT_EQ(host.Live("lvi"), 3);
  // ... and a control whose code does not is caught by its destruction.
  delete list;
  EXPECT_EQ(host.Live("lvi"), 2);
  // Only the notebook's entry and the icon remain, and both still refer to a.
  for (ImageUse *e = ImageRegistry; e; e = e->Next) EXPECT_EQ(e->Bitmap, a);
  EXPECT_EQ(Index(NULL, NULL, book, a), 0);
}

TEST_F(Registry, InvalidBitmapsAndFailedAllocationsLeaveNothing) {
  wxBitmap *a = Make(16, 16, Red);
  wxBitmap empty;
  // An empty bitmap and a null bitmap leave the index at -2 and create no image list for the
  // control.
  EXPECT_EQ(Index(list, NULL, NULL, &empty), -2);
  EXPECT_EQ(Index(list, NULL, NULL, NULL), -2);
  EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_SMALL), nullptr);

  host.FailAllocationsFrom(0);
  int index = -2;
  // The icon is preset to a non-null address that is not an icon, so an unchanged pointer proves
  // the failed call wrote nothing.
  wxIcon *icon = (wxIcon *)&index;
  GetImageIndex(list, NULL, NULL, a, &index, NULL, -1);
  GetImageIndex(NULL, NULL, NULL, a, NULL, &icon, -1);
  EXPECT_EQ(index, -2);
  EXPECT_EQ(icon, (wxIcon *)&index);
  // Failed allocations leave no registry entry and no live image object behind.
  EXPECT_EQ(ImageRegistry, nullptr);
  EXPECT_EQ(host.Live("lvi"), 0);
  host.FailAllocationsFrom(-1);
  EXPECT_EQ(Index(list, NULL, NULL, a), 0);
}

TEST(BitmapFromHost, PixelsAndRefusedSizes) {
  FakeImageHost host;
  const uint32_t pixels[2] = {0x80112233, 0xFF445566};
  // Refused inputs: a zero width or height, a negative width, null pixels and a 1x40000 picture.
  void *none[] = {BitmapFromHost(pixels, 0, 0), BitmapFromHost(pixels, 0, 5), BitmapFromHost(pixels, 5, 0),
                  BitmapFromHost(pixels, -1, 2), BitmapFromHost(NULL, 2, 1),
                  BitmapFromHost(pixels, 1, 40000)};
  for (void *b : none) EXPECT_EQ(b, nullptr);

  wxBitmap *b = static_cast<wxBitmap *>(BitmapFromHost(pixels, 2, 1));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetDepth(), 32);
  wxImage img = b->ConvertToImage();
  ASSERT_TRUE(img.HasAlpha());
  // The word 0x80112233 gives alpha 0x80 and red 0x11, the byte order that Centre also uses.
  EXPECT_EQ(img.GetAlpha(0, 0), 0x80);
  EXPECT_EQ(img.GetRed(0, 0), 0x11);
  EXPECT_EQ(img.GetBlue(1, 0), 0x66);
  DeleteBitmap(b);
  // DeleteBitmap accepts null.
  DeleteBitmap(NULL);
}

TEST(ImageHandles, LiveOnlyWithTheirBitmap) {
  FakeImageHost host;
  const uint32_t px = 0xFFFFFFFF;
  wxBitmap *a = static_cast<wxBitmap *>(BitmapFromHost(&px, 1, 1));
  uint32_t ha = ImageHandleOf(a);
  ASSERT_NE(ha, 0u);
  EXPECT_EQ(BitmapFromImageHandle(ha), a);
  wxBitmap plain(4, 4, 32);
  // Only bitmaps made by BitmapFromHost have a handle; a plain wxBitmap and null both give 0.
  EXPECT_EQ(ImageHandleOf(&plain), 0u);
  EXPECT_EQ(ImageHandleOf(NULL), 0u);
  DeleteBitmap(a);
  // A deleted bitmap's handle no longer resolves, and neither does any value in the list below
  // that does not match a live bitmap's handle.
  EXPECT_EQ(BitmapFromImageHandle(ha), nullptr);
  // A new bitmap in the same slot gets another handle; the old one stays dead.
  wxBitmap *b = static_cast<wxBitmap *>(BitmapFromHost(&px, 1, 1));
  wxBitmap *c = static_cast<wxBitmap *>(BitmapFromHost(&px, 1, 1));
  EXPECT_NE(ImageHandleOf(b), ha);
  EXPECT_NE(ImageHandleOf(c), ha);
  EXPECT_EQ(BitmapFromImageHandle(ha), nullptr);
  EXPECT_EQ(BitmapFromImageHandle(ImageHandleOf(c)), c);
  for (uint32_t forged : {0u, 1u, 0xFFFFFFFFu, 0xFFF00001u, ImageHandleOf(c) ^ 0x00100000u})
    if (forged != ImageHandleOf(b) && forged != ImageHandleOf(c)) {
      EXPECT_EQ(BitmapFromImageHandle(forged), nullptr) << std::hex << forged;
    }
  DeleteBitmap(b);
  DeleteBitmap(c);
}

TEST_F(Registry, InlineImageCodes) {
  wxBitmap *a = Make(16, 16, Red);
  wxBitmap *gone = Make(16, 16, Blue);
  char handle[16], stale[16];
  // Handles are written as eight lowercase hex digits, the form the inline code expects.
  snprintf(handle, sizeof handle, "%08x", ImageHandleOf(a));
  snprintf(stale, sizeof stale, "%08x", ImageHandleOf(gone));
  FreeImage(gone);
  const std::string h = handle, esc = "\033A[";

  struct Case {
    std::string text;
    bool image;       // an image is registered
    int value;
    std::string rest;  // text left after the code
  } cases[] = {
      {"Name", false, -1, "Name"},
      {esc + h + ",7] Name", true, 7, "Name"},
      {esc + h + "] Name", true, -1, "Name"},
      {esc + h + ",-3]xName", true, -3, "Name"},
      {esc + h + "]", true, -1, ""},                 // "]" last
      {esc + h + ",7", false, -1, ""},               // no "]"
      {esc + h, false, -1, ""},
      {esc, false, -1, ""},
      {"\033A", false, -1, "\033A"},
      {"\033B[" + h + "] Name", false, -1, "\033B[" + h + "] Name"},
      {esc + "deadbeef,3] Name", false, -1, "Name"},  // forged
      {esc + std::string(stale) + ",5] Name", false, -1, "Name"},  // deleted image
      {esc + "00" + h + "] Name", false, -1, "Name"},  // ten digits
      {esc + "] Name", false, -1, "Name"},
      {esc + h + "zz] Name", false, -1, "Name"},
      {esc + h + ",] Name", false, -1, "Name"},
      {esc + h + ",99999999999] Name", false, -1, "Name"},
      {esc + h + "]] Name", true, -1, " Name"},
  };
  for (const Case &c : cases) {
    // The leading ESC is left out of the trace so the message prints cleanly.
    SCOPED_TRACE(testing::Message() << "text \"" << c.text.substr(c.text[0] == '\033' ? 1 : 0) << "\"");
    for (wxListCtrl *target : {(wxListCtrl *)NULL, list}) {
      const char *text = c.text.c_str();
      int index = -2, value = -2;
      // Both outputs are preset to values the parser never produces, so every expectation below
      // checks something the parser wrote.
      wxIcon *icon = (wxIcon *)&index;
      ParseInlineImage(target, &text, &index, &icon, &value);
      EXPECT_EQ(std::string(text), c.rest);
      EXPECT_GE(text, c.text.c_str());
      EXPECT_LE(text, c.text.c_str() + c.text.size());
      EXPECT_EQ(value, c.value);
      if (target) {
        // With a list as target the image gets an index in the list and no icon. Without a target
        // it gets an icon of the red picture, and the index is also 0.
        EXPECT_EQ(index, c.image ? 0 : -1);
        EXPECT_EQ(icon, nullptr);
      } else {
        EXPECT_EQ(index, c.image ? 0 : -1);
        EXPECT_EQ(icon != nullptr, c.image);
        if (c.image) {
          EXPECT_EQ(Centre(*icon), Red);
        }
      }
    }
  }
}
