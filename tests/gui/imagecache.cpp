// The image cache against the stand-in host, in process: shared entries,
// one-shot loads, existence checks by host version, the modes handed to the
// host, allocation failures, dropping and reloading entries, and freeing the
// whole cache.
//
// BitmapFromHost and DeleteBitmap are wrapped at link time (see
// tests/CMakeLists.txt) so that every bitmap the cache makes and deletes is
// recorded, and a bitmap can be made to fail.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../lists/imagelist.h"
#include "testsupport.h"
#include "velkara/backend.h"
#include "velkara/errors.h"
#include "velkara/imagecache.h"
#include "velkara/object.h"
#include "velkara/plugin.h"

namespace {
// Each bitmap the wrapped BitmapFromHost returns is pushed onto made and each non-null one passed
// to DeleteBitmap onto deleted; TearDown compares sorted copies of the two, so a bitmap made
// twice, leaked or deleted twice fails the test.
std::vector<void *> made, deleted;
// When set, the wrapper returns null before the real BitmapFromHost runs, so no bitmap is made or
// recorded; SetUp clears it for every test.
bool failBitmaps;
}  // namespace

// These are the mangled names of BitmapFromHost(const uint32_t *, int, int) and DeleteBitmap(void
// *) with the linker's __real_ prefix, declared extern "C" so the compiler keeps them exactly as
// written; a changed signature needs new names here and in the wrap list.
extern "C" void *__real__Z14BitmapFromHostPKjii(const uint32_t *pixels, int width, int height);
extern "C" void __real__Z12DeleteBitmapPv(void *bitmap);

// A null from the real function is passed on unrecorded, so made holds only bitmaps that must
// later appear in deleted.
extern "C" void *__wrap__Z14BitmapFromHostPKjii(const uint32_t *pixels, int width, int height) {
  if (failBitmaps) return nullptr;
  void *bitmap = __real__Z14BitmapFromHostPKjii(pixels, width, height);
  if (bitmap) made.push_back(bitmap);
  return bitmap;
}
// Null is forwarded to the real DeleteBitmap but not recorded, matching the wrapper above, which
// never records a null.
extern "C" void __wrap__Z12DeleteBitmapPv(void *bitmap) {
  if (bitmap) deleted.push_back(bitmap);
  __real__Z12DeleteBitmapPv(bitmap);
}

namespace {

// Starts wxWidgets once for the whole test binary without a main loop, since making and converting
// bitmaps needs an initialised library.
class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    PrepareGuiTestEnvironment();
    wxApp::SetInstance(new wxApp);
    int argc = 0;
    ASSERT_TRUE(wxEntryStart(argc, (wxChar **)nullptr)) << "wxWidgets did not start (no display?)";
    started_ = true;
  }
  // started_ stays false when the ASSERT in SetUp fails and returns early, so cleanup runs only
  // after a successful start.
  void TearDown() override {
    if (started_) wxEntryCleanup();
  }

 private:
  bool started_ = false;
};
::testing::Environment *const Env = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// Colours are 0xAARRGGBB; all four are opaque, so an image made of them alone has no transparent
// pixel.
const uint32_t Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, White = 0xFFFFFFFF;

// Pixels go row by row, and nothing checks that their count is w * h; brush 5 below relies on the
// order, with row 0 holding Red, Green, Blue.
cvhost::HostImage Image(int w, int h, std::vector<uint32_t> pixels) {
  cvhost::HostImage image;
  image.width = w;
  image.height = h;
  image.pixels = std::move(pixels);
  return image;
}
cvhost::HostImage Solid(int w, int h, uint32_t argb) {
  // The product is taken as size_t so a large width times height is not done in int.
  return Image(w, h, std::vector<uint32_t>((size_t)w * h, argb));
}

// 0xAARRGGBB of one pixel of a bitmap.
uint32_t PixelAt(void *bitmap, int x, int y) {
  // A bitmap without an alpha channel reads as alpha 255, so opaque pixels compare equal to the
  // constants above either way.
  wxImage img = static_cast<wxBitmap *>(bitmap)->ConvertToImage();
  uint32_t a = img.HasAlpha() ? img.GetAlpha(x, y) : 255;
  return a << 24 | img.GetRed(x, y) << 16 | img.GetGreen(x, y) << 8 | img.GetBlue(x, y);
}
wxSize SizeOf(void *bitmap) { return static_cast<wxBitmap *>(bitmap)->GetSize(); }

// Walks the ImageCache list through Next; an empty cache (null head) gives 0.
int CacheLength() {
  int n = 0;
  for (ImageCacheEntry *e = ImageCache; e; e = e->Next) n++;
  return n;
}

class Cache : public ::testing::Test {
 protected:
  // The recorders and failBitmaps are cleared here so each test counts only the bitmaps it makes
  // itself.
  void SetUp() override {
    ResetPluginState();
    UseHost(host);
    RegisterAllErrorMessages();
    made.clear();
    deleted.clear();
    failBitmaps = false;
    // Brush 5: three columns, two rows, so that a swapped size shows.
    host.SetBrush(5, Image(3, 2, {Red, Green, Blue, White, Red, 0x80000000}));
    // The last brush pixel, 0x80000000, is half transparent, so the brush entry gets Alpha 1,
    // while this all-opaque icon gets Alpha 0.
    host.SetIcon(5, Solid(2, 2, Blue));
  }
  // FreeImageCache runs first so that the checks after it see what the whole cache left behind: no
  // entries, no "mi" blocks, no host allocations, no pixel blocks, and every bitmap made deleted
  // once. Tests that take one-shot bitmaps delete them themselves so the last check holds.
  void TearDown() override {
    FreeImageCache();
    EXPECT_EQ(ImageCache, nullptr);
    EXPECT_EQ(Live("mi"), 0);
    EXPECT_EQ(host.Allocations().live, 0) << "no host block of the cache or the registry is left";
    EXPECT_EQ(host.LiveImageBlocks(), 0) << "every pixel block went back to the host";
    std::vector<void *> a = made, b = deleted;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "every bitmap made was deleted exactly once";
    ResetPluginState();
  }
  // Counts live host allocations under one label; a label never allocated reads as 0.
  long Live(const char *label) {
    auto &m = host.Allocations().liveByLabel;
    auto it = m.find(label);
    return it == m.end() ? 0 : it->second;
  }
  std::string Text(int code) { return host.ErrorText(code); }
  // A failure is reported with the host's error text, but the null entry is still returned so the
  // calling test goes on.
  ImageCacheEntry *Obtain(int number, int type, int scale = 1) {
    ImageCacheEntry *entry = nullptr;
    int err = ObtainImage(number, type, scale, 0, &entry);
    EXPECT_EQ(err, 0) << Text(err);
    return entry;
  }

  cvhost::Host host;
};

TEST_F(Cache, BrushRequestedTwiceSharesOneEntryAndOneBitmap) {
  ImageCacheEntry *a = Obtain(5, IMAGE_BRUSH, 1);
  ImageCacheEntry *b = Obtain(5, IMAGE_BRUSH, 0);
  ASSERT_NE(a, nullptr);
  // Scale 1 then 0 gives one entry: the second request does not load again, as made and
  // brushPixelCalls both stay at 1.
  EXPECT_EQ(a, b) << "found by number and type only, whatever the scale flag";
  EXPECT_EQ(a->Scale, 1) << "the entry keeps the flag it was loaded with";
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(host.brushPixelCalls, 1);
  EXPECT_EQ(Live("mi"), 1);
  EXPECT_EQ(ImageCache, a);
  EXPECT_EQ(a->Number, 5);
  EXPECT_EQ(a->Type, IMAGE_BRUSH);
  EXPECT_EQ(a->Width, 3);
  EXPECT_EQ(a->Height, 2);
  EXPECT_EQ(a->Alpha, 1);
  ASSERT_EQ(SizeOf(a->Bitmap), wxSize(3, 2));
  EXPECT_EQ(PixelAt(a->Bitmap, 2, 0), Blue);
  EXPECT_EQ(PixelAt(a->Bitmap, 0, 1), White);
}

TEST_F(Cache, IconOfTheSameNumberIsASeparateEntry) {
  ImageCacheEntry *brush = Obtain(5, IMAGE_BRUSH);
  ImageCacheEntry *icon = Obtain(5, IMAGE_ICON);
  ASSERT_NE(icon, nullptr);
  EXPECT_NE(icon, brush);
  EXPECT_NE(icon->Bitmap, brush->Bitmap);
  EXPECT_EQ(icon->Type, IMAGE_ICON);
  EXPECT_EQ(icon->Alpha, 0) << "the host's icon is opaque";
  EXPECT_EQ(SizeOf(icon->Bitmap), wxSize(2, 2));
  EXPECT_EQ(PixelAt(icon->Bitmap, 1, 1), Blue);
  EXPECT_EQ(ImageCache, brush);
  // The brush was cached first and stays at the head; the icon, loaded second, is linked after it.
  EXPECT_EQ(brush->Next, icon) << "new entries go to the end";
  EXPECT_EQ(Obtain(5, IMAGE_ICON), icon);
  EXPECT_EQ(Live("mi"), 2);
  EXPECT_EQ(made.size(), 2u);
}

TEST_F(Cache, OneShotLoadLeavesTheCacheUnchanged) {
  ImageCacheEntry *cached = Obtain(5, IMAGE_BRUSH);
  ImageCacheEntry *shot = nullptr;
  ASSERT_EQ(ObtainImage(5, IMAGE_BRUSH, 1, 1, &shot), 0);
  EXPECT_EQ(shot, &OneShotImage);
  EXPECT_NE(shot->Bitmap, cached->Bitmap) << "a one-shot load always makes its own bitmap";
  void *first = shot->Bitmap;
  // A second one-shot load reuses the same OneShotImage record, overwriting its fields, so the
  // first bitmap is kept in first before this call.
  ASSERT_EQ(ObtainImage(5, IMAGE_ICON, 0, 1, &shot), 0);
  EXPECT_EQ(shot, &OneShotImage);
  EXPECT_EQ(shot->Type, IMAGE_ICON);
  EXPECT_EQ(shot->Scale, 0);
  EXPECT_EQ(ImageCache, cached);
  EXPECT_EQ(CacheLength(), 1);
  EXPECT_EQ(Live("mi"), 1);
  // The one-shot bitmaps are the caller's.
  EXPECT_EQ(std::count(deleted.begin(), deleted.end(), first), 0);
  // Both one-shot bitmaps are deleted here, not by the cache, so made and deleted still match in
  // TearDown.
  DeleteBitmap(first);
  DeleteBitmap(shot->Bitmap);
}

TEST_F(Cache, MissingImagesNameTheirNumber) {
  struct Case {
    int number, type;
    const char *message;
  } cases[] = {
      {9, IMAGE_BRUSH, "Error obtaining graphics data from brush 9!"},
      {12, IMAGE_ICON, "Error obtaining graphics data from icon 12!"},
      {-3, IMAGE_BRUSH, "Error obtaining graphics data from brush -3!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Text(CheckImageExists(c.number, c.type)), c.message);
    for (int oneShot = 0; oneShot <= 1; oneShot++) {
      // entry starts non-null so the check below shows that a failed ObtainImage writes null into
      // it, both cached and one-shot.
      ImageCacheEntry *entry = &OneShotImage;
      int err = ObtainImage(c.number, c.type, 1, oneShot, &entry);
      EXPECT_EQ(Text(err), c.message);
      EXPECT_EQ(entry, nullptr);
    }
  }
  EXPECT_EQ(CheckImageExists(5, IMAGE_BRUSH), 0);
  EXPECT_EQ(host.lastExistsType, CV_OBJECT_BRUSH);
  EXPECT_EQ(CheckImageExists(5, IMAGE_ICON), 0);
  EXPECT_EQ(host.lastExistsType, CV_OBJECT_ICON);
  // A type that is neither IMAGE_BRUSH nor IMAGE_ICON is not looked up and reports success.
  EXPECT_EQ(CheckImageExists(9, 2), 0) << "other types pass";
  EXPECT_EQ(ImageCache, nullptr);
  EXPECT_TRUE(made.empty());
}

TEST_F(Cache, HostsOfInterfaceSevenOrBelowHaveNoIcons) {
  // 5 and 7 fall on the old side of the version <= 7 split, 8 and 10 on the new side; the call
  // counters are zeroed each round so the counts below belong to that version alone.
  for (int version : {5, 7, 8, 10}) {
    SCOPED_TRACE(version);
    host.SetInterfaceVersion(version, 3);
    host.existsCalls = host.rgbDataCalls = host.iconPixelCalls = 0;
    host.lastRGBCheckTag = 0;
    bool old = version <= 7;

    int err = CheckImageExists(5, IMAGE_ICON);
    ImageCacheEntry *entry = nullptr;
    int obtained = ObtainImage(5, IMAGE_ICON, 1, 0, &entry);
    if (old) {
      EXPECT_EQ(Text(err), "Error obtaining graphics data from icon 5!");
      EXPECT_EQ(Text(obtained), "Error obtaining graphics data from icon 5!");
      EXPECT_EQ(entry, nullptr);
      EXPECT_EQ(host.iconPixelCalls, 0) << "old hosts are not asked for icon pixels";
    } else {
      EXPECT_EQ(err, 0);
      EXPECT_EQ(obtained, 0);
      EXPECT_NE(entry, nullptr);
    }

    // Brushes exist on every host; old ones answer through their RGB data.
    long exists = host.existsCalls;
    EXPECT_EQ(CheckImageExists(5, IMAGE_BRUSH), 0);
    EXPECT_EQ(Text(CheckImageExists(9, IMAGE_BRUSH)), "Error obtaining graphics data from brush 9!");
    if (old) {
      EXPECT_EQ(host.existsCalls, 0);
      // Two RGB data calls: one for brush 5 and one for brush 9.
      EXPECT_EQ(host.rgbDataCalls, 2);
      EXPECT_EQ(host.lastRGBCheckTag, 1) << "tag 1 = 1 asks for a plain check";
    } else {
      EXPECT_EQ(host.existsCalls, exists + 2);
      EXPECT_EQ(host.rgbDataCalls, 0);
    }
    EXPECT_EQ(host.LiveImageBlocks(), 0);
    // Newer hosts cache icon 5; freeing here makes the next round ask its host again instead of
    // finding the entry.
    FreeImageCache();
  }
}

// Worked example: a brush with InterpolateGui 1 and scale 1 gets 1 + 2 = 3; an icon with
// InterpolateGui 1 and scale 0 gets 8 + 2 = 10. Scale 7 acts like 1 (brush 3, icon 8), and the
// other type's mode staying at -2 shows that only one kind of host call was made.
TEST_F(Cache, ModesHandedToTheHost) {
  struct Case {
    int interpolate, scale, type, mode;
  } cases[] = {
      // Brushes: 1 for the scale flag, plus 2 for InterpolateGui.
      {1, 1, IMAGE_BRUSH, 3}, {1, 0, IMAGE_BRUSH, 2}, {0, 1, IMAGE_BRUSH, 1}, {0, 0, IMAGE_BRUSH, 0},
      // Icons: 8 for InterpolateGui, plus 2 when the scale flag is 0.
      {1, 1, IMAGE_ICON, 8}, {1, 0, IMAGE_ICON, 10}, {0, 1, IMAGE_ICON, 0}, {0, 0, IMAGE_ICON, 2},
      {1, 7, IMAGE_BRUSH, 3}, {1, 7, IMAGE_ICON, 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "interpolate " << c.interpolate << " scale " << c.scale
                                    << " type " << c.type);
    InterpolateGui = c.interpolate;
    host.lastBrushMode = host.lastIconMode = -2;
    void *bitmap = nullptr;
    ASSERT_EQ(LoadHostImage(5, c.type, c.scale, &bitmap, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(c.type == IMAGE_BRUSH ? host.lastBrushMode : host.lastIconMode, c.mode);
    EXPECT_EQ(c.type == IMAGE_BRUSH ? host.lastIconMode : host.lastBrushMode, -2);
    DeleteBitmap(bitmap);
  }
  EXPECT_EQ(ImageCache, nullptr) << "loading alone caches nothing";
}

TEST_F(Cache, EntryAllocationFailureDeletesTheNewBitmap) {
  // With the second allocation failing in LookupsWorkWithoutTheIndex described as the index, the
  // first allocation here is the entry itself.
  host.FailAllocation(1, false);
  ImageCacheEntry *entry = &OneShotImage;
  // Allocation failure comes back as 1000, and the bitmap already made is deleted at once (deleted
  // equals made).
  EXPECT_EQ(ObtainImage(5, IMAGE_BRUSH, 1, 0, &entry), 1000);
  EXPECT_EQ(entry, nullptr);
  ASSERT_EQ(made.size(), 1u) << "the image was loaded before the entry was allocated";
  EXPECT_EQ(deleted, made);
  EXPECT_EQ(ImageCache, nullptr);
  EXPECT_EQ(host.Allocations().live, 0);
  EXPECT_EQ(host.LiveImageBlocks(), 0);
  // The next request loads it afresh.
  EXPECT_NE(Obtain(5, IMAGE_BRUSH), nullptr);
  EXPECT_EQ(CacheLength(), 1);
}

TEST_F(Cache, BitmapFailureGivesThePixelsBack) {
  // The host's pixels are fetched before the bitmap fails: one pixel call per type for each
  // oneShot value gives 2 each, and the blocks must go back every time.
  failBitmaps = true;
  for (int type : {IMAGE_BRUSH, IMAGE_ICON}) {
    for (int oneShot = 0; oneShot <= 1; oneShot++) {
      ImageCacheEntry *entry = &OneShotImage;
      EXPECT_EQ(ObtainImage(5, type, 1, oneShot, &entry), 1000);
      EXPECT_EQ(entry, nullptr);
      EXPECT_EQ(host.LiveImageBlocks(), 0);
    }
  }
  EXPECT_EQ(host.brushPixelCalls, 2);
  EXPECT_EQ(host.iconPixelCalls, 2);
  EXPECT_EQ(ImageCache, nullptr);
}

TEST_F(Cache, EmptyHostImagesAreRefusedBeforeAnyBitmap) {
  host.SetBrush(11, Image(0, 0, {}));
  host.SetIcon(11, Image(0, 0, {}));
  // A zero-sized host image fails with the usual message before any bitmap is made; the null out
  // pointer is accepted here.
  EXPECT_EQ(Text(ObtainImage(11, IMAGE_BRUSH, 1, 0, nullptr)),
            "Error obtaining graphics data from brush 11!");
  EXPECT_EQ(Text(ObtainImage(11, IMAGE_ICON, 1, 1, nullptr)),
            "Error obtaining graphics data from icon 11!");
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(host.LiveImageBlocks(), 0);
}

TEST_F(Cache, ManyImagesStayFindableThroughGrowthAndDrops) {
  const int count = 300;
  // Each brush's one pixel carries its number in the blue byte, so brush 100 (0x64) reads back as
  // 0xFF000064.
  for (int n = 100; n < 100 + count; n++) host.SetBrush(n, Solid(1, 1, 0xFF000000u | (uint32_t)n));
  std::vector<ImageCacheEntry *> entries;
  for (int n = 100; n < 100 + count; n++) entries.push_back(Obtain(n, IMAGE_BRUSH));
  for (int n = 100; n < 100 + count; n++) EXPECT_EQ(Obtain(n, IMAGE_BRUSH), entries[n - 100]);
  EXPECT_EQ((int)made.size(), count);
  EXPECT_EQ(FindCachedImage(100, IMAGE_ICON), nullptr);

  // Drop every third one; the others are still found, the dropped ones load
  // again as new entries at the end.
  for (int n = 100; n < 100 + count; n += 3) EXPECT_EQ(DropCachedImage(n, IMAGE_BRUSH), 0);
  for (int n = 100; n < 100 + count; n++) {
    ImageCacheEntry *e = FindCachedImage(n, IMAGE_BRUSH);
    if ((n - 100) % 3 == 0) EXPECT_EQ(e, nullptr) << n;
    else EXPECT_EQ(e, entries[n - 100]) << n;
  }
  ImageCacheEntry *again = Obtain(100, IMAGE_BRUSH);
  ImageCacheEntry *last = ImageCache;
  while (last->Next) last = last->Next;
  EXPECT_EQ(last, again);
  EXPECT_EQ(CacheLength(), count - (count + 2) / 3 + 1);
  EXPECT_EQ(PixelAt(again->Bitmap, 0, 0), 0xFF000064u);
}

TEST_F(Cache, LookupsWorkWithoutTheIndex) {
  // The entry allocation succeeds and the index allocation fails; finds and drops below still give
  // the same entries as with an index.
  host.FailAllocation(2, false);  // the entry succeeds, the index does not
  ImageCacheEntry *brush = Obtain(5, IMAGE_BRUSH);
  EXPECT_EQ(Live("miindex"), 0);
  ImageCacheEntry *icon = Obtain(5, IMAGE_ICON);
  EXPECT_EQ(Obtain(5, IMAGE_BRUSH), brush);
  EXPECT_EQ(Obtain(5, IMAGE_ICON), icon);
  EXPECT_EQ(made.size(), 2u);
  EXPECT_EQ(DropCachedImage(5, IMAGE_BRUSH), 0);
  EXPECT_EQ(FindCachedImage(5, IMAGE_BRUSH), nullptr);
  EXPECT_EQ(FindCachedImage(5, IMAGE_ICON), icon);
}

TEST_F(Cache, DropFreesTheFirstMatchOrEverything) {
  for (int n = 1; n <= 3; n++) host.SetBrush(n, Solid(2, 2, Red));
  ImageCacheEntry *one = Obtain(1, IMAGE_BRUSH);
  Obtain(2, IMAGE_BRUSH);
  Obtain(3, IMAGE_BRUSH);
  ImageCacheEntry *icon = Obtain(5, IMAGE_ICON);
  void *iconBitmap = icon->Bitmap;
  // A data view shows brush 1: dropping it removes the registry entry too.
  wxIcon *shown = nullptr;
  // Puts brush 1's bitmap in the image registry, which takes one "lvi" block that dropping the
  // entry must free.
  GetImageIndex(nullptr, nullptr, nullptr, (wxBitmap *)one->Bitmap, nullptr, &shown, 1);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(Live("lvi"), 1);

  // Only icon 5 is cached under number 5, so the brush drop fails and leaves all four entries and
  // every bitmap in place.
  EXPECT_EQ(Text(DropCachedImage(5, IMAGE_BRUSH)), "Could not find specified image!")
      << "only icon 5 is cached";
  EXPECT_EQ(CacheLength(), 4);
  EXPECT_TRUE(deleted.empty());
  EXPECT_EQ(DropCachedImage(5, IMAGE_ICON), 0);
  EXPECT_EQ(deleted, std::vector<void *>{iconBitmap});
  EXPECT_EQ(DropCachedImage(1, IMAGE_BRUSH), 0);
  EXPECT_EQ(Live("lvi"), 0);
  EXPECT_EQ(CacheLength(), 2);

  // -1 frees the two brushes left, whatever the type argument: icon, brush 1, 2 and 3 make four
  // deleted bitmaps.
  EXPECT_EQ(DropCachedImage(-1, IMAGE_ICON), 0) << "-1 frees every entry of any type";
  EXPECT_EQ(ImageCache, nullptr);
  EXPECT_EQ(deleted.size(), 4u);
  EXPECT_EQ(Live("mi"), 0);
  EXPECT_EQ(DropCachedImage(-1, IMAGE_BRUSH), 0) << "also on an empty cache";
  // The cache works again afterwards, the tail included.
  Obtain(2, IMAGE_BRUSH);
  Obtain(3, IMAGE_BRUSH);
  EXPECT_EQ(CacheLength(), 2);
}

TEST_F(Cache, ReloadReplacesTheBitmapWhereItIsShown) {
  ImageCacheEntry *entry = Obtain(5, IMAGE_BRUSH, 0);
  void *old = entry->Bitmap;
  wxIcon *shown = nullptr;
  GetImageIndex(nullptr, nullptr, nullptr, (wxBitmap *)old, nullptr, &shown, 5);
  ASSERT_NE(ImageRegistry, nullptr);

  // The replacement is 6x5 and opaque, so the reload must change Width, Height and Alpha as well
  // as the bitmap.
  host.SetBrush(5, Solid(6, 5, Green));
  InterpolateGui = 0;
  host.lastBrushMode = -2;
  ASSERT_EQ(ReloadCachedImage(5, IMAGE_BRUSH), 0);
  // The entry was loaded with scale 0 and InterpolateGui is 0 here, so by the mode table the brush
  // mode is 0 + 0 = 0.
  EXPECT_EQ(host.lastBrushMode, 0) << "reloaded with the entry's scale flag";
  EXPECT_EQ(FindCachedImage(5, IMAGE_BRUSH), entry);
  EXPECT_NE(entry->Bitmap, old);
  EXPECT_EQ(deleted, std::vector<void *>{old});
  EXPECT_EQ(SizeOf(entry->Bitmap), wxSize(6, 5));
  EXPECT_EQ(PixelAt(entry->Bitmap, 5, 4), Green);
  EXPECT_EQ(entry->Width, 6);
  EXPECT_EQ(entry->Height, 5);
  EXPECT_EQ(entry->Alpha, 0);
  EXPECT_EQ((void *)ImageRegistry->Bitmap, entry->Bitmap) << "the data view follows the new bitmap";

  EXPECT_EQ(Text(ReloadCachedImage(5, IMAGE_ICON)), "Could not find specified image!");
  // With the brush gone from the host, the reload fails and the entry keeps its 6x5 bitmap.
  host.FreeBrush(5);
  void *current = entry->Bitmap;
  EXPECT_EQ(Text(ReloadCachedImage(5, IMAGE_BRUSH)), "Error obtaining graphics data from brush 5!");
  EXPECT_EQ(entry->Bitmap, current) << "a failed reload leaves the entry as it was";
  EXPECT_EQ(entry->Width, 6);
}

TEST_F(Cache, HandleNamesTheCachedBitmap) {
  uint32_t handle = 0, again = 0;
  ASSERT_EQ(ObtainImageHandle(5, IMAGE_BRUSH, 1, &handle), 0);
  ASSERT_EQ(ObtainImageHandle(5, IMAGE_BRUSH, 0, &again), 0);
  // One entry serves both scale flags, so both calls give the same handle.
  EXPECT_EQ(handle, again);
  EXPECT_EQ((void *)BitmapFromImageHandle(handle), FindCachedImage(5, IMAGE_BRUSH)->Bitmap);
  uint32_t none = 77;
  EXPECT_EQ(Text(ObtainImageHandle(9, IMAGE_ICON, 1, &none)),
            "Error obtaining graphics data from icon 9!");
  // A failed call clears the handle, overwriting the preset 77.
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(DropCachedImage(5, IMAGE_BRUSH), 0);
  EXPECT_EQ(BitmapFromImageHandle(handle), nullptr) << "the handle dies with the bitmap";
}

TEST_F(Cache, FreeImageCacheLeavesNoEntries) {
  // 40 brushes plus icon 5 make 41 entries, and the first brush is also put in the registry, so
  // freeing must clear "mi", "miindex" and "lvi" together.
  for (int n = 1; n <= 40; n++) host.SetBrush(n, Solid(3, 3, Red));
  for (int n = 1; n <= 40; n++) Obtain(n, IMAGE_BRUSH);
  Obtain(5, IMAGE_ICON);
  wxIcon *shown = nullptr;
  GetImageIndex(nullptr, nullptr, nullptr, (wxBitmap *)ImageCache->Bitmap, nullptr, &shown, 1);
  EXPECT_EQ(Live("mi"), 41);
  FreeImageCache();
  EXPECT_EQ(ImageCache, nullptr);
  EXPECT_EQ(Live("mi"), 0);
  EXPECT_EQ(Live("miindex"), 0);
  EXPECT_EQ(Live("lvi"), 0);
  EXPECT_EQ(deleted.size(), 41u);
  EXPECT_EQ(FindCachedImage(1, IMAGE_BRUSH), nullptr);
  ImageCacheEntry *fresh = Obtain(1, IMAGE_BRUSH);
  EXPECT_EQ(ImageCache, fresh);
  // The cache takes new entries after being freed: one new bitmap brings the total made to 42.
  EXPECT_EQ(made.size(), 42u);
}

}  // namespace
