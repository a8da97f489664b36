// Host displays in process: frame styles, opening, drawing with its clipping
// edges, posted events, mouse capture, the key table, characters, callback
// mode, frame pacing and closing.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <stdint.h>
#include <algorithm>
#include <string>
#include <vector>

#include "displaytest.h"
#include "host_display.h"
#include "velkara/backend.h"
#include "velkara/entry.h"
#include "../../display/wxcorvantis.h"

namespace {
using cvhost::PostedEvent;

// Every sleep the display code asks for, in milliseconds, in the order asked. The pacing tests
// compare this list exactly, so it is cleared in SetUp and again just before the wait being
// measured.
std::vector<int> Slept;
// Installed as DisplaySleep in SetUp, so a frame wait never really sleeps; each call only appends
// its argument to Slept.
void RecordSleep(int ms) { Slept.push_back(ms); }

// Fixture for every display test: it starts the plugin against the host, keeps the host's display
// layer to inspect posted events and bitmaps, and closes whatever the test opened through Open and
// did not close through Close.
class Display : public ::testing::Test {
 protected:
  // The sleep hook is swapped in and Slept emptied after the plugin starts, so each test begins
  // with no recorded sleeps.
  void SetUp() override {
    StartPluginWithHost(host, &info);
    layer = &host.Displays();
    DisplaySleep = RecordSleep;
    Slept.clear();
  }
  // Closes each display still listed in open, then pumps events so the frames' deferred
  // destruction runs before the next test starts.
  void TearDown() override {
    for (void *r : open) CloseDisplay(r);
    PumpEvents();
  }
  // Opens a display with tags 1, 2, 5 and 12 set. Tag 5's value comes back as the record's
  // HostDisplay and as the Receiver of posted events. Only a successful open is tracked for
  // TearDown; on failure the result is null.
  DisplayRecord *Open(int w, int h, int flags = 0, void *handle = (void *)0x5150) {
    CvTag tags[] = {{1, 7}, {2, 9}, {5, (intptr_t)handle}, {12, 33}, {0, 0}};
    void *r = OpenDisplay("Test", 10, 10, w, h, flags, tags);
    if (r) open.push_back(r);
    return static_cast<DisplayRecord *>(r);
  }
  // The record is taken out of open before it is closed, so TearDown never closes it a second
  // time.
  void Close(DisplayRecord *r) {
    open.erase(std::remove(open.begin(), open.end(), (void *)r), open.end());
    CloseDisplay(r);
  }
  // Posted events of one kind, in the order they were posted. ClearRecords empties the list these
  // are read from, so tests clear it before the actions they measure.
  std::vector<PostedEvent> Posted(int kind) {
    std::vector<PostedEvent> out;
    for (const PostedEvent &e : layer->posted)
      if (e.Kind == kind) out.push_back(e);
    return out;
  }
  cvhost::Host host;
  CvPluginInfo info{};
  cvhost::DisplayLayer *layer = nullptr;
  // Displays opened through Open and not yet closed through Close.
  std::vector<void *> open;
};

// ---------------------------------------------------------------- open

TEST_F(Display, FlagsToStyleTable) {
  // Each case gives a flag word, the frame style DisplayFrameStyle must return and whether the
  // frame must come out fixed in size. Only flag 2 gives a resize border and a non-fixed frame.
  // Flag 0x400 with 1, 2 and 8 gives the toolkit's default style.
  struct Case {
    int flags;
    long style;
    bool fixed;
  } cases[] = {
      {0, wxCLIP_CHILDREN | wxMINIMIZE_BOX | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, true},
      {0x19, wxCLIP_CHILDREN, true},
      {1, wxCLIP_CHILDREN | wxMINIMIZE_BOX, true},
      {2, wxCLIP_CHILDREN | wxMINIMIZE_BOX | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
              wxMAXIMIZE_BOX,
       false},
      {8 | 0x10, wxCLIP_CHILDREN | wxCAPTION | wxSYSTEM_MENU, true},
      {0x400 | 1 | 2 | 8, wxDEFAULT_FRAME_STYLE, true},
      {0x4 | 0x40 | 0x100, wxCLIP_CHILDREN | wxMINIMIZE_BOX | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, true},
  };
  for (const Case &c : cases) {
    // The output is seeded with the opposite of the expected value, so a pass proves
    // DisplayFrameStyle wrote it rather than left it alone.
    bool fixed = !c.fixed;
    EXPECT_EQ(DisplayFrameStyle(c.flags, &fixed), c.style) << "flags " << c.flags;
    EXPECT_EQ(fixed, c.fixed) << "flags " << c.flags;
  }
  // Pins the toolkit's default frame style word that the 0x400 case is compared against.
  EXPECT_EQ(wxDEFAULT_FRAME_STYLE, 0x20401e40);
}

TEST_F(Display, OpenBuildsTheTreeAndTheRecord) {
  // Tags 3 and 4 carry the addresses of these cells; a successful open sets each one to 1.
  int done3 = 0, done4 = 0;
  CvTag tags[] = {{1, 7}, {2, 9}, {5, 0x77}, {12, 33}, {3, (intptr_t)&done3}, {4, (intptr_t)&done4}, {0, 0}};
  DisplayRecord *r = (DisplayRecord *)OpenDisplay("Title", 5, 5, 64, 48, 0, tags);
  ASSERT_NE(r, nullptr);
  open.push_back(r);
  EXPECT_EQ(done3, 1);
  EXPECT_EQ(done4, 1);
  // An open display holds exactly one host allocation labelled "wxdisplay"; after Close the label
  // has no live allocation at all.
  EXPECT_EQ(host.Allocations().liveByLabel.at("wxdisplay"), 1);
  EXPECT_EQ(r->HostDisplay, (void *)0x77);
  EXPECT_EQ(r->Tag1Value, 7);
  EXPECT_EQ(r->Tag2Value, 9);
  EXPECT_EQ(r->Tag12Value, 33);
  EXPECT_EQ(r->DisplayWidth, 64);
  ASSERT_NE(r->DisplayFrame, nullptr);
  wxWindow *panel = FindDisplayPanel(r->DisplayFrame);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(r->Canvas->GetParent(), panel);
  EXPECT_EQ(r->DisplayFrame->GetTitle(), "Title");
  EXPECT_EQ(r->Canvas->GetClientSize(), wxSize(64, 48));
  // The frame's client area is sized to the panel's best size, so the frame fits the canvas
  // exactly.
  EXPECT_EQ(r->DisplayFrame->GetClientSize(), panel->GetBestSize());
  EXPECT_EQ(r->Canvas->BackingBitmap->GetWidth(), 64);
  EXPECT_EQ(r->Canvas->BackingBitmap->GetDepth(), 32);
  EXPECT_EQ(r->Canvas->RefreshRate, 60) << "adapter mode asks the host for its rate";
  // Seeded with -1 so the check proves GetMousePos writes 0 before any mouse event has arrived.
  int x = -1, y = -1;
  GetMousePos(r, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  Close(r);
  EXPECT_EQ(host.Allocations().liveByLabel.count("wxdisplay"), 0u);
}

TEST_F(Display, FixedAndSizeableLimits) {
  DisplayRecord *fixed = Open(50, 40, 0);
  DisplayRecord *grow = Open(50, 40, 2);
  ASSERT_TRUE(fixed && grow);
  wxSizerItem *fi = FindDisplayPanel(fixed->DisplayFrame)->GetSizer()->GetItem(fixed->Canvas);
  wxSizerItem *gi = FindDisplayPanel(grow->DisplayFrame)->GetSizer()->GetItem(grow->Canvas);
  // The fixed display's canvas has proportion 0 and no expand flag, so it keeps its size. The
  // sizeable one, opened with flag 2, has proportion 1 and expands to follow the frame.
  EXPECT_EQ(fi->GetProportion(), 0);
  EXPECT_EQ(fi->GetFlag() & wxEXPAND, 0);
  EXPECT_EQ(gi->GetProportion(), 1);
  EXPECT_NE(gi->GetFlag() & wxEXPAND, 0);
  EXPECT_EQ(grow->DisplayFrame->GetMinClientSize(), wxSize(1, 1));
  // The double negation reads as: the fixed display's canvas has FixWidth set.
  EXPECT_FALSE(fixed->Canvas->FixWidth == false);
  EXPECT_FALSE(grow->Canvas->FixWidth);

  // SizeMoveDisplay: the canvas takes the new size; a fixed display keeps it
  // as its limits, a sizeable one may shrink to 1x1 and grow without limit.
  SizeMoveDisplay(fixed, -1, -1, 80, 30);
  SizeMoveDisplay(grow, -1, -1, 80, 30);
  // The new sizes take effect through the event loop, so the test waits until both canvases report
  // 80x30 before checking the frame limits.
  WaitFor([&] {
    return fixed->Canvas->GetClientSize() == wxSize(80, 30) && grow->Canvas->GetClientSize() == wxSize(80, 30);
  });
  EXPECT_EQ(fixed->Canvas->GetClientSize(), wxSize(80, 30));
  EXPECT_EQ(fixed->DisplayFrame->GetMinClientSize(), wxSize(80, 30));
  EXPECT_EQ(fixed->DisplayFrame->GetMaxClientSize(), wxSize(80, 30));
  EXPECT_EQ(grow->Canvas->GetClientSize(), wxSize(80, 30));
  EXPECT_EQ(grow->DisplayFrame->GetMinClientSize(), wxSize(1, 1));
  EXPECT_EQ(grow->DisplayFrame->GetMaxClientSize(), wxDefaultSize);
  // A size set by the host through SizeMoveDisplay posts no resize event; only the user's resize
  // in ResizeByTheUserPostsKind6 does.
  EXPECT_TRUE(Posted(CV_EVENT_RESIZE).empty()) << "a size the host set is not reported back";
}

TEST_F(Display, MissingTagOrSizeOpensNothing) {
  // The window count and the live host allocations are taken first, so the checks after the loop
  // prove no failed open left a frame or an allocation behind.
  size_t windows = wxTopLevelWindows.GetCount();
  long live = host.Allocations().live;
  // The cases lack tag 1 or tag 2, give one of them a zero value, or give a zero width or a
  // negative height; each open must return null.
  struct Case {
    CvTag tags[3];
    int w, h;
  } cases[] = {
      {{{2, 1}, {0, 0}}, 10, 10},
      {{{1, 1}, {0, 0}}, 10, 10},
      {{{1, 1}, {2, 0}, {0, 0}}, 10, 10},
      {{{1, 0}, {2, 1}, {0, 0}}, 10, 10},
      {{{1, 1}, {2, 1}, {0, 0}}, 0, 10},
      {{{1, 1}, {2, 1}, {0, 0}}, 10, -5},
  };
  for (Case &c : cases) {
    int done = 0;
    // The case's tags are copied into five slots, and the first zero slot becomes tag 3 pointing
    // at done, with zero slots still after it as terminators. For the first case this gives {2,1},
    // {3,&done}, then {0,0}.
    CvTag tags[5] = {c.tags[0], c.tags[1], c.tags[2], {0, 0}, {0, 0}};
    for (CvTag &t : tags)
      if (t.Tag == 0) {
        t = {3, (intptr_t)&done};
        break;
      }
    EXPECT_EQ(OpenDisplay("x", 0, 0, c.w, c.h, 0, tags), nullptr);
    EXPECT_EQ(done, 0) << "a failed open leaves tag 3's cell alone";
  }
  EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
  EXPECT_EQ(host.Allocations().live, live);
  // Makes the first host allocation fail. The open must then return null and must not leave a
  // top-level window behind.
  host.FailAllocation(1, false);
  CvTag tags[] = {{1, 1}, {2, 1}, {0, 0}};
  EXPECT_EQ(OpenDisplay("x", 0, 0, 10, 10, 0, tags), nullptr) << "out of host memory";
  EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
}

// ---------------------------------------------------------------- drawing

TEST_F(Display, DrawingReadsBackWithClipping) {
  DisplayRecord *r = Open(20, 10);
  ASSERT_NE(r, nullptr);
  // A reference to the canvas's own pointer, so bm follows the new bitmap when ChangeBufferSize
  // replaces it.
  wxBitmap *&bm = r->Canvas->BackingBitmap;
  // A 4x3 host bitmap whose pixel (x, y) is 0xff00XXYY-like: red x*16, green y*16.
  cvhost::HostBitmap *src = layer->NewBitmap(4, 3, 0);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 4; x++) src->Pixels[y * 4 + x] = 0xff000000u | (x * 16) << 16 | (y * 16) << 8 | 0x80;

  // From how the cases read: source x and y, destination x and y, then width and height. Copying
  // 4x3 from the source origin to (1,1) puts source pixel (3,2) at (4,3), which is red 0x30, green
  // 0x20 and blue 0x80, read back as 0x302080.
  int rect[6] = {0, 0, 1, 1, 4, 3};
  BltBitMap(src, r, rect, 0);
  EXPECT_EQ(PixelAt(bm, 1, 1), 0x000080u);
  EXPECT_EQ(PixelAt(bm, 4, 3), 0x302080u);
  EXPECT_EQ(PixelAt(bm, 5, 1), 0x000000u) << "nothing right of the rectangle";
  EXPECT_EQ(src->Locks, 0) << "the bitmap is unlocked again";

  // Negative destination: the visible part starts inside the source.
  int neg[6] = {0, 0, -2, -1, 4, 3};
  BltBitMap(src, r, neg, 0);
  EXPECT_EQ(PixelAt(bm, 0, 0), 0x201080u);
  EXPECT_EQ(PixelAt(bm, 1, 1), 0x302080u);
  // Past the right and bottom edges, and a source rectangle larger than the
  // host bitmap: only what exists is copied.
  int edge[6] = {2, 1, 18, 8, 100, 100};
  BltBitMap(src, r, edge, 0);
  EXPECT_EQ(PixelAt(bm, 18, 8), 0x201080u);
  EXPECT_EQ(PixelAt(bm, 19, 9), 0x302080u);
  // Extreme coordinates and sizes are clipped without wrapping around; the call only has to
  // return.
  int wild[6] = {-50, -50, INT32_MIN / 2, INT32_MAX - 1, INT32_MAX, INT32_MAX};
  BltBitMap(src, r, wild, 0);

  // The fill starts at (-5,-5) and is 8 wide and 7 high, so it covers x 0 to 2 and y 0 to 1 on the
  // canvas. (3,2) keeps the earlier blit's pixel.
  RectFill(r, -5, -5, 8, 7, 0x112233);
  EXPECT_EQ(PixelAt(bm, 0, 0), 0x112233u);
  EXPECT_EQ(PixelAt(bm, 2, 1), 0x112233u);
  EXPECT_EQ(PixelAt(bm, 3, 2), 0x201080u) << "fill ends at x 2, y 1";
  // The oversized fill is clipped to the canvas's right and bottom edges; column 14 lies left of
  // it and stays black.
  RectFill(r, 15, 5, 1000, 1000, 0x445566);
  EXPECT_EQ(PixelAt(bm, 19, 9), 0x445566u);
  EXPECT_EQ(PixelAt(bm, 14, 9), 0x000000u);

  WritePixel(r, 7, 3, 0xabcdef);
  EXPECT_EQ(PixelAt(bm, 7, 3), 0xabcdefu);
  // Points at x = 20 (the width), x = -1 and y = 10 (the height) are all outside the canvas and
  // are ignored.
  WritePixel(r, 20, 3, 0xffffff);
  WritePixel(r, -1, 3, 0xffffff);
  WritePixel(r, 3, 10, 0xffffff);
  EXPECT_EQ(PixelAt(bm, 19, 3), 0x000000u);

  // The horizontal line from x -10 to 30 is clipped at both ends; row 7 below it stays untouched.
  Line(r, -10, 6, 30, 6, 0x00ff00);
  EXPECT_EQ(PixelAt(bm, 0, 6), 0x00ff00u);
  EXPECT_EQ(PixelAt(bm, 14, 6), 0x00ff00u);
  EXPECT_EQ(PixelAt(bm, 14, 7), 0x000000u);
  Line(r, -100, -100, -50, 400, 0xff0000);  // wholly outside

  // The buffer and the display size differ: a smaller buffer clips every
  // export to itself.
  ASSERT_EQ(ChangeBufferSize(r, 6, 4), 0);
  EXPECT_EQ(bm->GetWidth(), 6);
  EXPECT_EQ(r->Canvas->DisplayWidth, 20) << "the display keeps its size";
  RectFill(r, 0, 0, 20, 10, 0x010203);
  Line(r, 0, 0, 19, 9, 0xffffff);
  WritePixel(r, 10, 3, 0xffffff);
  BltBitMap(src, r, rect, 0);
  // The 4x3 blit to (1,1) still fits inside the 6x4 buffer, so (4,3) gets its pixel. (5,0) shows
  // the fill, because the white diagonal and the pixel at (10,3) fall outside the buffer.
  EXPECT_EQ(PixelAt(bm, 4, 3), 0x302080u);
  EXPECT_EQ(PixelAt(bm, 5, 0), 0x010203u);
  // A zero width or a size too large for a bitmap is refused with 1522, and the old 6x4 buffer
  // stays.
  EXPECT_EQ(ChangeBufferSize(r, 0, 4), 1522);
  EXPECT_EQ(ChangeBufferSize(r, 70000, 70000), 1522);
  EXPECT_EQ(bm->GetWidth(), 6) << "a failed change keeps the old buffer";
}

TEST_F(Display, BlitToTheSecondaryBitmapAndLockFailure) {
  DisplayRecord *r = Open(8, 8);
  ASSERT_NE(r, nullptr);
  cvhost::HostBitmap *src = layer->NewBitmap(8, 8, 0xff102030);
  int rect[6] = {0, 0, 0, 0, 8, 8};
  // Flag 0x20 sends the blit to a secondary bitmap, which it creates, and leaves the backing
  // bitmap black.
  BltBitMap(src, r, rect, 0x20);
  ASSERT_NE(r->Canvas->SecondaryBitmap, nullptr);
  EXPECT_EQ(PixelAt(r->Canvas->SecondaryBitmap, 3, 3), 0x102030u);
  EXPECT_EQ(PixelAt(r->Canvas->BackingBitmap, 3, 3), 0x000000u);
  BltBitMap(src, r, rect, 0);
  EXPECT_EQ(r->Canvas->SecondaryBitmap, nullptr) << "an ordinary blit drops the secondary bitmap";
  EXPECT_EQ(PixelAt(r->Canvas->BackingBitmap, 3, 3), 0x102030u);

  // The address of a plain int is no bitmap the layer made, so its lock fails and the blit returns
  // 0 without drawing.
  int unknown = 0;
  EXPECT_EQ(BltBitMap(&unknown, r, rect, 0), 0) << "a bitmap the host cannot lock draws nothing";

  // The lock gives the bitmap's size: a bitmap of no width or height has no
  // pixels to copy, whatever the rectangle and the modulo say.
  cvhost::HostBitmap *sizeless = layer->NewBitmap(8, 8, 0xff405060);
  sizeless->Width = 0;
  BltBitMap(sizeless, r, rect, 0);
  sizeless->Width = 8;
  sizeless->Height = 0;
  BltBitMap(sizeless, r, rect, 0);
  EXPECT_EQ(PixelAt(r->Canvas->BackingBitmap, 3, 3), 0x102030u) << "a bitmap of no size draws nothing";
}

TEST_F(Display, BrushesBlitWithTheirCurrentPixels) {
  DisplayRecord *r = Open(8, 8);
  ASSERT_NE(r, nullptr);
  cvhost::HostImage brush;
  brush.width = 2, brush.height = 1;
  brush.pixels = {0xff112233, 0xff445566};
  host.SetBrush(7, brush);
  // The 2x1 brush is copied from its origin to (3,4), so its two pixels land at (3,4) and (4,4).
  int rect[6] = {0, 0, 3, 4, 2, 1};
  ASSERT_NE(layer->BrushBitmap(7), nullptr);
  BltBitMap(layer->BrushBitmap(7), r, rect, 0);
  EXPECT_EQ(PixelAt(r->Canvas->BackingBitmap, 3, 4), 0x112233u);
  EXPECT_EQ(PixelAt(r->Canvas->BackingBitmap, 4, 4), 0x445566u);

  // The brush is replaced under the same number, and the next blit reads its new pixels, not those
  // from the first blit. An unknown number and a freed brush both give no bitmap.
  brush.pixels = {0xff0000ff, 0xff00ff00};
  host.SetBrush(7, brush);
  BltBitMap(layer->BrushBitmap(7), r, rect, 0);
  EXPECT_EQ(PixelAt(r->Canvas->BackingBitmap, 3, 4), 0x0000ffu) << "a replaced brush blits its new pixels";
  EXPECT_EQ(layer->BrushBitmap(99), nullptr);
  host.FreeBrush(7);
  EXPECT_EQ(layer->BrushBitmap(7), nullptr) << "a freed brush cannot be blitted";
}

TEST_F(Display, CallsWithoutABitmapDoNothing) {
  DisplayRecord *r = Open(8, 8);
  ASSERT_NE(r, nullptr);
  // After DetachDisplay the canvas has no bitmap. Each drawing call, the frame wait and the
  // repaint below must then return without drawing, and no bitmap is made on their behalf.
  r->Canvas->DetachDisplay();
  cvhost::HostBitmap *src = layer->NewBitmap(8, 8, 0xff102030);
  int rect[6] = {0, 0, 0, 0, 8, 8};
  BltBitMap(src, r, rect, 0);
  BltBitMap(src, r, rect, 0x20);
  RectFill(r, 0, 0, 8, 8, 1);
  WritePixel(r, 1, 1, 1);
  Line(r, 0, 0, 7, 7, 1);
  VWait(r);
  r->Canvas->Refresh();
  // Past the paint: GTK paints at the next frame of the window's clock.
  EXPECT_TRUE(LoopWentPast(100));
  EXPECT_EQ(r->Canvas->BackingBitmap, nullptr);
  EXPECT_EQ(r->Canvas->SecondaryBitmap, nullptr);
}

TEST_F(Display, VWaitPacesByTheRefreshRate) {
  DisplayRecord *r = Open(8, 8);
  ASSERT_NE(r, nullptr);
  // The clock is fixed, so only AdvanceClock moves time and the sleeps asked for are exact.
  host.SetFixedClock(true, 100, 0);
  wxCorvantis *c = r->Canvas;
  // The expected sleeps fit clock steps read as microseconds. At rate 50 a frame is 20 ms, so 5000
  // steps leave 15 to sleep. At rate 60, 10000 steps leave 6 of about 16.7, truncated. A frame
  // already overrun, or a rate of zero or below, sleeps nothing.
  struct Case {
    int rate;
    uint32_t after;
    std::vector<int> sleeps;
  } cases[] = {
      {50, 5000, {15}}, {50, 25000, {}}, {60, 10000, {6}}, {60, 1000000, {}}, {0, 1000, {}}, {-3, 1000, {}},
  };
  for (const Case &k : cases) {
    c->RefreshRate = k.rate;
    VWait(r);  // sets the last frame time
    // Emptied after the first wait, so only the second wait's sleep is compared.
    Slept.clear();
    host.AdvanceClock(k.after);
    VWait(r);
    EXPECT_EQ(Slept, k.sleeps) << "rate " << k.rate << " after " << k.after;
  }
}

// ---------------------------------------------------------------- events

TEST_F(Display, ResizeByTheUserPostsKind6) {
  DisplayRecord *r = Open(30, 20, 2);
  ASSERT_NE(r, nullptr);
  // Pumping and then clearing first keeps the events of opening out of the count; the resize
  // arrives through the loop, hence the wait.
  PumpEvents();
  layer->ClearRecords();
  r->DisplayFrame->SetClientSize(wxSize(70, 50));
  WaitFor([&] { return !Posted(CV_EVENT_RESIZE).empty(); });
  std::vector<PostedEvent> resized = Posted(CV_EVENT_RESIZE);
  ASSERT_FALSE(resized.empty());
  EXPECT_EQ(resized.back().Receiver, (void *)0x5150);
  EXPECT_EQ(resized.back().Display, r);
  // Words 0 and 1 carry the new client size, 70 by 50. The receiver is the handle from tag 5 that
  // Open passed.
  EXPECT_EQ(resized.back().Word[0], 70);
  EXPECT_EQ(resized.back().Word[1], 50);
  EXPECT_EQ(r->Canvas->BackingBitmap->GetWidth(), 30) << "the host resizes the buffer itself";
  // The fill is larger than the 30-wide buffer and is clipped to it.
  RectFill(r, 0, 0, 70, 50, 0xffffff);  // larger than the buffer: clipped
}

TEST_F(Display, CloseBoxPostsKind5AndLeavesTheFrame) {
  DisplayRecord *r = Open(10, 10);
  ASSERT_NE(r, nullptr);
  layer->ClearRecords();
  r->DisplayFrame->Close();
  // Exactly one close event, naming the record; the frame is neither hidden nor destroyed by its
  // own close box.
  ASSERT_EQ(Posted(CV_EVENT_CLOSE).size(), 1u);
  EXPECT_EQ(Posted(CV_EVENT_CLOSE)[0].Display, r);
  EXPECT_TRUE(r->DisplayFrame->IsShown()) << "only the host closes a display";
}

TEST_F(Display, CloseDisplayLeavesNothingThatReachesTheRecord) {
  DisplayRecord *r = Open(10, 10);
  ASSERT_NE(r, nullptr);
  wxFrame *frame = r->DisplayFrame;
  wxCorvantis *canvas = r->Canvas;
  // A left press inside the canvas takes the mouse capture; the test then checks that CloseDisplay
  // releases it.
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.SetPosition(wxPoint(2, 2));
  down.SetLeftDown(true);
  canvas->GetEventHandler()->ProcessEvent(down);
  ASSERT_TRUE(canvas->HasCapture());
  Close(r);
  EXPECT_FALSE(canvas->HasCapture());
  // Until the deferred destruction the frame and canvas still get events;
  // none of them may reach the freed record.
  layer->ClearRecords();
  // The frame and canvas outlive the record until deferred destruction. A close, a motion and a
  // size event sent now must post nothing, since each would reach the freed record.
  frame->Close();
  wxMouseEvent motion(wxEVT_MOTION);
  canvas->GetEventHandler()->ProcessEvent(motion);
  wxSizeEvent size(wxSize(3, 3));
  canvas->GetEventHandler()->ProcessEvent(size);
  EXPECT_TRUE(layer->posted.empty());
  // The record's allocation goes once the frame's deferred destruction has run.
  WaitFor([&] { return host.Allocations().liveByLabel.count("wxdisplay") == 0; });
  EXPECT_EQ(host.Allocations().liveByLabel.count("wxdisplay"), 0u);
}

TEST_F(Display, HostClosingTheDisplayWhileTakingTheCloseEvent) {
  DisplayRecord *r = Open(10, 10);
  ASSERT_NE(r, nullptr);
  SetDisplayAttributes(r, std::vector<CvTag>{{1, 1}, {0, 0}}.data());
  // The host closes the display from inside the close-event post, while the close event is still
  // being handled. The call must return with exactly one close posted and the record freed.
  layer->onPost = [&](const PostedEvent &e) {
    if (e.Kind == CV_EVENT_CLOSE) Close(r);
  };
  r->DisplayFrame->Close();
  // The hook is cleared so no later post closes the display again.
  layer->onPost = nullptr;
  EXPECT_EQ(Posted(CV_EVENT_CLOSE).size(), 1u);
  EXPECT_EQ(host.Allocations().liveByLabel.count("wxdisplay"), 0u);
  // Lets the frame's deferred destruction run while the fixture still exists.
  PumpEvents();
}

// ---------------------------------------------------------------- mouse

wxMouseEvent Mouse(wxEventType type, int x, int y) {
  wxMouseEvent e(type);
  e.SetPosition(wxPoint(x, y));
  e.SetLeftDown(type == wxEVT_LEFT_DOWN);
  e.SetRightDown(type == wxEVT_RIGHT_DOWN);
  return e;
}

TEST_F(Display, MouseCaptureRules) {
  DisplayRecord *r = Open(40, 30);
  ASSERT_NE(r, nullptr);
  wxCorvantis *c = r->Canvas;
  auto send = [&](wxEventType t, int x, int y) {
    wxMouseEvent e = Mouse(t, x, y);
    c->GetEventHandler()->ProcessEvent(e);
  };
  layer->ClearRecords();
  send(wxEVT_LEFT_DOWN, 5, 6);
  EXPECT_TRUE(c->HasCapture());
  send(wxEVT_MOTION, -20, 300);
  send(wxEVT_LEFT_UP, -21, 301);
  EXPECT_FALSE(c->HasCapture());
  std::vector<PostedEvent> m = Posted(CV_EVENT_MOUSE);
  ASSERT_EQ(m.size(), 3u);
  // Words are x, y, button number and 1 for a press or 0 for a release. Motion has button 0. With
  // the capture held, motion and release are reported at (-20,300) and (-21,301), outside the
  // canvas, and GetMousePos returns the last position.
  intptr_t expect[3][4] = {{5, 6, 1, 1}, {-20, 300, 0, 0}, {-21, 301, 1, 0}};
  for (int i = 0; i < 3; i++)
    for (int w = 0; w < 4; w++) EXPECT_EQ(m[i].Word[w], expect[i][w]) << "event " << i << " word " << w;
  int x, y;
  GetMousePos(r, &x, &y);
  EXPECT_EQ(x, -21);
  EXPECT_EQ(y, 301);

  layer->ClearRecords();
  // Without the capture, a release outside is dropped. A press at x = 40, equal to the width,
  // counts as outside: it is dropped and takes no capture. A release inside is still reported.
  send(wxEVT_LEFT_UP, 50, 5);    // release outside without the capture
  send(wxEVT_LEFT_DOWN, 40, 5);  // press outside (x = width)
  EXPECT_FALSE(c->HasCapture());
  EXPECT_TRUE(Posted(CV_EVENT_MOUSE).empty());
  send(wxEVT_LEFT_UP, 3, 3);  // release inside without the capture
  EXPECT_EQ(Posted(CV_EVENT_MOUSE).size(), 1u);

  // A second button while the first holds the mouse: one capture only (a
  // second one would assert), released with the next release.
  layer->ClearRecords();
  send(wxEVT_LEFT_DOWN, 1, 1);
  send(wxEVT_RIGHT_DOWN, 2, 2);
  EXPECT_TRUE(c->HasCapture());
  send(wxEVT_RIGHT_UP, 2, 2);
  EXPECT_FALSE(c->HasCapture());
  EXPECT_EQ(wxWindow::GetCapture(), nullptr) << "no capture left on the stack";
  std::vector<PostedEvent> b = Posted(CV_EVENT_MOUSE);
  ASSERT_EQ(b.size(), 3u);
  // The right press is still posted as button 2 pressed, though the left press already holds the
  // capture.
  EXPECT_EQ(b[1].Word[2], 2);
  EXPECT_EQ(b[1].Word[3], 1);
}

// The toolkit reports the second press of a double click as a double click,
// not as a press: the host still sees press, release, press, release.
TEST_F(Display, DoubleClickPostsItsSecondPress) {
  DisplayRecord *r = Open(40, 30);
  ASSERT_NE(r, nullptr);
  struct Case {
    int button;
    wxEventType down, up, doubleClick;
  } cases[] = {{1, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK},
               {2, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK},
               {3, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK}};
  for (const Case &c : cases) {
    layer->ClearRecords();
    // Each button sends press, release, double click and release. The double click must post as a
    // press, so the host sees four events with the button's number, alternating press and release.
    for (wxEventType t : {c.down, c.up, c.doubleClick, c.up}) {
      wxMouseEvent e = Mouse(t, 7, 8);
      r->Canvas->GetEventHandler()->ProcessEvent(e);
    }
    std::vector<PostedEvent> m = Posted(CV_EVENT_MOUSE);
    ASSERT_EQ(m.size(), 4u) << "button " << c.button;
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(m[i].Word[2], c.button) << "button " << c.button << " event " << i;
      EXPECT_EQ(m[i].Word[3], i % 2 == 0 ? 1 : 0) << "button " << c.button << " event " << i;
    }
    EXPECT_FALSE(r->Canvas->HasCapture()) << "the second release ends the second capture";
  }
  // A double click outside the display is a press outside: dropped.
  layer->ClearRecords();
  // (40,5) lies at the canvas's width, so the double click is treated like a press outside:
  // nothing is posted and no capture taken.
  wxMouseEvent outside = Mouse(wxEVT_LEFT_DCLICK, 40, 5);
  r->Canvas->GetEventHandler()->ProcessEvent(outside);
  EXPECT_TRUE(Posted(CV_EVENT_MOUSE).empty());
  EXPECT_FALSE(r->Canvas->HasCapture());
}

// Files dropped on a display reach the host as event 11: the host reads the
// coordinates and the name list where it expects them, takes the list and
// frees it (the stand-in host aborts on a free of anything else).
TEST_F(Display, DroppedFilesReachTheHostWithTheirNamesAndPosition) {
  DisplayRecord *r = Open(40, 30);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Canvas->GetDropTarget(), nullptr);
  // Passing 1 gives the canvas a file drop target; passing 0, at the end, removes it again.
  host.CallDropTargetCallbacks(r, 1);
  wxFileDropTarget *target = dynamic_cast<wxFileDropTarget *>(r->Canvas->GetDropTarget());
  ASSERT_NE(target, nullptr);
  layer->ClearRecords();
  wxArrayString names;
  names.Add("/tmp/a.txt");
  names.Add("/tmp/dir with space/b");
  // Each drop is accepted. Words 0 and 1 carry the drop position, and the names arrive in the
  // order given, spaces kept.
  EXPECT_TRUE(target->OnDropFiles(12, 34, names));
  names.Clear();
  names.Add("c");
  EXPECT_TRUE(target->OnDropFiles(0, 29, names));

  std::vector<PostedEvent> drops = Posted(CV_EVENT_DROPFILES);
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0].Receiver, (void *)0x5150);
  EXPECT_EQ(drops[0].Display, r);
  EXPECT_EQ(drops[0].Word[0], 12);
  EXPECT_EQ(drops[0].Word[1], 34);
  EXPECT_EQ(drops[0].Names, (std::vector<std::string>{"/tmp/a.txt", "/tmp/dir with space/b"}));
  EXPECT_EQ(drops[1].Word[0], 0);
  EXPECT_EQ(drops[1].Word[1], 29);
  EXPECT_EQ(drops[1].Names, (std::vector<std::string>{"c"}));
  // No "dropfiles" allocation is left live, so the host took and freed each name list.
  EXPECT_EQ(host.Allocations().liveByLabel.count("dropfiles"), 0u) << "the host freed each list";

  host.CallDropTargetCallbacks(r, 0);
  EXPECT_EQ(r->Canvas->GetDropTarget(), nullptr);
}

// ---------------------------------------------------------------- keys

wxKeyEvent Key(wxEventType type, int code, int modifiers = 0, wxChar unicode = 0) {
  wxKeyEvent e(type);
  e.m_keyCode = code;
  e.m_uniChar = unicode;
  e.SetShiftDown(modifiers & wxMOD_SHIFT);
  e.SetAltDown(modifiers & wxMOD_ALT);
  e.SetRawControlDown(modifiers & wxMOD_RAW_CONTROL);
  e.SetControlDown(modifiers & wxMOD_CONTROL);
  e.SetMetaDown(modifiers & wxMOD_META);
  return e;
}

TEST_F(Display, KeyTable) {
  DisplayRecord *r = Open(10, 10);
  ASSERT_NE(r, nullptr);
  struct Case {
    int key;
    int modifiers;
    int code;
    uint32_t qualifiers;
  } cases[] = {
      {WXK_UP, 0, 256, 0x80000000},       {WXK_DOWN, 0, 257, 0x80000000},
      {WXK_RIGHT, 0, 258, 0x80000000},    {WXK_LEFT, 0, 259, 0x80000000},
      {WXK_HELP, 0, 260, 0x80000000},     {WXK_F1, 0, 261, 0x80000000},
      {WXK_F2, 0, 262, 0x80000000},       {WXK_F3, 0, 263, 0x80000000},
      {WXK_F4, 0, 264, 0x80000000},       {WXK_F5, 0, 265, 0x80000000},
      {WXK_F6, 0, 266, 0x80000000},       {WXK_F7, 0, 267, 0x80000000},
      {WXK_F8, 0, 268, 0x80000000},       {WXK_F9, 0, 269, 0x80000000},
      {WXK_F10, 0, 270, 0x80000000},      {WXK_BACK, 0, 271, 0x80000000},
      {WXK_TAB, 0, 272, 0x80000000},      {WXK_NUMPAD_ENTER, 0, 273, 0x80000000},
      {WXK_RETURN, 0, 274, 0x80000000},   {WXK_ESCAPE, 0, 275, 0x80000000},
      {WXK_SPACE, 0, 276, 0x80000000},    {WXK_DELETE, 0, 277, 0x80000000},
      {WXK_F11, 0, 278, 0x80000000},      {WXK_F12, 0, 279, 0x80000000},
      {WXK_INSERT, 0, 280, 0x80000000},   {WXK_HOME, 0, 281, 0x80000000},
      {WXK_END, 0, 282, 0x80000000},      {WXK_PAGEUP, 0, 283, 0x80000000},
      {WXK_PAGEDOWN, 0, 284, 0x80000000}, {WXK_PRINT, 0, 285, 0x80000000},
      {WXK_PAUSE, 0, 286, 0x80000000},    {WXK_F13, 0, 287, 0x80000000},
      {WXK_F14, 0, 288, 0x80000000},      {WXK_F15, 0, 289, 0x80000000},
      {WXK_F16, 0, 290, 0x80000000},
      {WXK_F1, wxMOD_SHIFT | wxMOD_CONTROL, 261, 0x80F30000},
      {'A', 0, 'a', 0x80000000},          {'A', wxMOD_SHIFT, 'A', 0x80030000},
      {'A', wxMOD_CONTROL | wxMOD_RAW_CONTROL, 0, 0x80F00000},
      {'X', wxMOD_ALT | wxMOD_SHIFT, 0, 0x800F0000},
      {'Q', wxMOD_META, 0, 0x80000000},   {'7', 0, '7', 0x80000000},
      {'7', wxMOD_SHIFT, '7', 0x80030000}, {',', 0, 0, 0x80000000},
      {WXK_CONTROL, wxMOD_CONTROL | wxMOD_RAW_CONTROL, 0, 0x80F00000},
  };
  int table = 0;
  // The table ends at the first entry whose HostCode is 0; its 35 entries match the 35 special-key
  // cases above.
  for (const HostKeyPair *k = HostKeyTable; k->HostCode; k++) table++;
  EXPECT_EQ(table, 35);
  wxCorvantis *c = r->Canvas;
  for (const Case &k : cases) {
    layer->ClearRecords();
    // Every case is pressed and released. The press posts word 1 as 1 and the release posts 0. The
    // qualifiers after the release still equal the case's, since the release event carries the
    // same modifiers.
    wxKeyEvent down = Key(wxEVT_KEY_DOWN, k.key, k.modifiers);
    c->GetEventHandler()->ProcessEvent(down);
    wxKeyEvent up = Key(wxEVT_KEY_UP, k.key, k.modifiers);
    c->GetEventHandler()->ProcessEvent(up);
    std::vector<PostedEvent> keys = Posted(CV_EVENT_KEY);
    ASSERT_EQ(keys.size(), 2u) << "key " << k.key;
    EXPECT_EQ(keys[0].Word[0], k.code) << "key " << k.key;
    EXPECT_EQ(keys[0].Word[1], 1);
    EXPECT_EQ((uint32_t)keys[0].Word[2], k.qualifiers) << "key " << k.key;
    EXPECT_EQ(keys[1].Word[1], 0) << "key up";
    EXPECT_EQ(GetQualifiers(r), k.qualifiers);
  }
  // Caps Lock without Shift keeps the capital.
  int code;
  uint32_t q;
  TranslateKey('A', false, false, false, false, true, &code, &q);
  EXPECT_EQ(code, 'A');
  EXPECT_EQ(q, 0x80000000u);
  layer->ClearRecords();
  // A key press with code 0 posts nothing.
  wxKeyEvent none = Key(wxEVT_KEY_DOWN, 0);
  c->GetEventHandler()->ProcessEvent(none);
  EXPECT_TRUE(layer->posted.empty()) << "key code 0 is ignored";
}

TEST_F(Display, CharactersOnlyAboveInterfaceVersion6) {
  DisplayRecord *r = Open(10, 10);
  ASSERT_NE(r, nullptr);
  wxCorvantis *c = r->Canvas;
  // A shifted press first makes the qualifiers non-zero, so the check below shows that a posted
  // character resets them to 0.
  wxKeyEvent shifted = Key(wxEVT_KEY_DOWN, 'A', wxMOD_SHIFT);
  c->GetEventHandler()->ProcessEvent(shifted);
  ASSERT_NE(GetQualifiers(r), 0u);
  struct Case {
    int version;
    wxChar ch;
    size_t posted;
  } cases[] = {{7, ',', 1}, {10, 0x20ac, 1}, {6, ',', 0}, {7, 0, 0}};
  for (const Case &k : cases) {
    host.SetInterfaceVersion(k.version, 0);
    layer->ClearRecords();
    wxKeyEvent ch = Key(wxEVT_CHAR, k.ch, 0, k.ch);
    c->GetEventHandler()->ProcessEvent(ch);
    std::vector<PostedEvent> chars = Posted(CV_EVENT_CHAR);
    ASSERT_EQ(chars.size(), k.posted) << "version " << k.version;
    if (k.posted) {
      EXPECT_EQ(chars[0].Word[0], (intptr_t)k.ch);
      EXPECT_EQ(GetQualifiers(r), 0u);
    }
  }
  // Leaves version 10 set after the cases that lowered it.
  host.SetInterfaceVersion(10, 0);
}

// ---------------------------------------------------------------- callback mode

class CallbackDisplay : public Display {
 protected:
  void SetUp() override {
    Display::SetUp();
    // Host display 3, 40x30, is filled with 0x0000ff before any canvas exists, so attaching has a
    // recorded picture to replay.
    hd = layer->AddHostDisplay(3, 40, 30);
    CvFillRecord base = {0, 0, 40, 30, 0x0000ff};
    layer->Draw(hd, CV_DRAW_FILL, &base);
    frame = new wxFrame(nullptr, wxID_ANY, "callback");
    wxPanel *panel = new wxPanel(frame, 6000);
    // The canvas is built for host display 3 inside a panel. TearDown checks that destroying the
    // frame closes that host display, as often as it was opened.
    canvas = new wxCorvantis(panel, 3, nullptr, wxSize(-1, -1), true, true, nullptr);
    wxBoxSizer *sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 0 with no expand, so the canvas keeps its own best size, which comes from the
    // host display.
    sizer->Add(canvas, 0, 0, 0);
    panel->SetSizer(sizer);
    frame->SetClientSize(panel->GetBestSize());
  }
  void TearDown() override {
    frame->Destroy();
    // The host display closes when the frame's destruction runs, so the check waits for that
    // first.
    WaitFor([&] { return !hd->Open; });
    EXPECT_FALSE(hd->Open) << "the canvas closes its host display";
    EXPECT_EQ(hd->Opens, hd->Closes);
    Display::TearDown();
  }
  cvhost::HostDisplay *hd = nullptr;
  wxFrame *frame = nullptr;
  wxCorvantis *canvas = nullptr;
};

TEST_F(CallbackDisplay, AttachReplaysThePicture) {
  ASSERT_NE(canvas->HostDisplayHandle, nullptr);
  EXPECT_EQ(hd->Opens, 1);
  bool tag3 = false, tag4 = false, tag9 = false;
  // The attach opened the host display once, with tags 3, 4 and 9 each set to 1.
  for (const CvTag &t : hd->OpenTags) {
    tag3 |= t.Tag == 3 && t.Data == 1;
    tag4 |= t.Tag == 4 && t.Data == 1;
    tag9 |= t.Tag == 9 && t.Data == 1;
  }
  EXPECT_TRUE(tag3 && tag4 && tag9);
  EXPECT_EQ(canvas->DisplayWidth, 40);
  EXPECT_EQ(canvas->GetBestSize(), wxSize(40, 30));
  // One refresh was asked on attach, and it replayed the setup fill: the far corner (39,29) shows
  // 0x0000ff.
  EXPECT_EQ(hd->Refreshes, 1);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 39, 29), 0x0000ffu);
}

TEST_F(CallbackDisplay, CommandsReachTheCanvasWithClipping) {
  // The fill at (-5,25), 10 by 100, lands on x 0 to 4 and y 25 to 29, so (5,29) keeps the blue.
  CvFillRecord fill = {-5, 25, 10, 100, 0x00ff00};
  layer->Draw(hd, CV_DRAW_FILL, &fill);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 0, 29), 0x00ff00u);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 5, 29), 0x0000ffu);
  // The line from x -10 to 10 on row 5 is clipped at the left and ends at x 10; x 11 stays blue. A
  // line wholly left of the canvas draws nothing.
  CvLineRecord line = {-10, 5, 10, 5, 0xff0000};
  layer->Draw(hd, CV_DRAW_LINE, &line);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 0, 5), 0xff0000u);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 10, 5), 0xff0000u);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 11, 5), 0x0000ffu);
  CvLineRecord left = {-10, 0, -1, 29, 0xffffff};
  layer->Draw(hd, CV_DRAW_LINE, &left);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 0, 0), 0x0000ffu);
  CvPixelRecord px = {7, 8, 0x123456};
  layer->Draw(hd, CV_DRAW_PIXEL, &px);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 7, 8), 0x123456u);
  // Each point lies just past one edge and must draw nothing.
  CvPixelRecord outside[] = {{40, 0, 1}, {-1, 0, 1}, {0, 30, 1}, {0, -1, 1}};
  for (CvPixelRecord &p : outside) layer->Draw(hd, CV_DRAW_PIXEL, &p);

  std::vector<uint32_t> pixels(4 * 4, 0xffa0b0c0);
  // A 4x4 blit at (38,28) draws only the 2x2 that fits, up to (39,29). At (-2,-2) it covers (0,0)
  // to (1,1). At x 40 it draws nothing.
  CvBlitRecord blit = {pixels.data(), 0, 4, 4, 4, 10, nullptr, 0, 0, 0, 38, 28, 4, 4, 0};
  layer->Draw(hd, CV_DRAW_BLIT, &blit);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 39, 29), 0xa0b0c0u);
  CvBlitRecord negative = {pixels.data(), 0, 4, 4, 4, 10, nullptr, 0, 0, 0, -2, -2, 4, 4, 0};
  layer->Draw(hd, CV_DRAW_BLIT, &negative);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 1, 1), 0xa0b0c0u);
  CvBlitRecord past = {pixels.data(), 0, 4, 4, 4, 10, nullptr, 0, 0, 0, 40, 0, 4, 4, 0};
  layer->Draw(hd, CV_DRAW_BLIT, &past);
  EXPECT_EQ(hd->Refreshes, 1) << "drawing commands never ask the host to redraw";
}

// A host's blit record need not give the picture's width and height (words
// 8 and 12): left 0 they do not keep the pixels off the display, and a
// pixel format outside the table copies as format 11 (A, R, G, B).
TEST_F(CallbackDisplay, BlitRecordsWithoutThePictureSizeOrWithAnUnknownFormatDraw) {
  // The bytes are laid out in memory order and copied into a word, so the picture does not depend
  // on the machine's byte order.
  const uint8_t argb[4] = {0xff, 0x12, 0x34, 0x56};  // memory order of format 11
  uint32_t word;
  memcpy(&word, argb, 4);
  std::vector<uint32_t> pixels(4 * 4, word);
  struct Case {
    int Format, SourceWidth, SourceHeight;
  } cases[] = {{11, 0, 0}, {7, 0, 0}, {11, 4, 0}, {11, 0, 4}, {7, 4, 4}, {99, 4, 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.Format << ", size " << c.SourceWidth << " x " << c.SourceHeight);
    // The canvas is wiped directly before each case, so each blit is checked on black.
    CvFillRecord wipe = {0, 0, 40, 30, 0};
    canvas->HandleDisplayCommand(CV_DRAW_FILL, &wipe);
    CvBlitRecord blit = {pixels.data(), 0, c.SourceWidth, c.SourceHeight, 4, c.Format, nullptr, 0, 0, 0, 10, 10, 4, 4, 0};
    canvas->HandleDisplayCommand(CV_DRAW_BLIT, &blit);
    EXPECT_EQ(PixelAt(canvas->BackingBitmap, 10, 10), 0x123456u);
    EXPECT_EQ(PixelAt(canvas->BackingBitmap, 13, 13), 0x123456u);
    EXPECT_EQ(PixelAt(canvas->BackingBitmap, 14, 13), 0x000000u);
    EXPECT_EQ(PixelAt(canvas->BackingBitmap, 13, 14), 0x000000u);
  }
}

TEST_F(CallbackDisplay, ARefreshReadsEachCommandAsItsOwnRecord) {
  // Records shorter than a blit record: read as blits they would reach past
  // their end and take colours for pointers.
  CvFillRecord fill = {0, 0, 10, 10, 0x00ff00};
  CvLineRecord line = {0, 20, 39, 20, 0xff00ff};
  CvPixelRecord px = {30, 5, 0xffff00};
  layer->Draw(hd, CV_DRAW_FILL, &fill);
  layer->Draw(hd, CV_DRAW_LINE, &line);
  layer->Draw(hd, CV_DRAW_PIXEL, &px);
  // Clear the canvas's picture without telling the host, then refresh.
  CvFillRecord wipe = {0, 0, 40, 30, 0};
  canvas->HandleDisplayCommand(CV_DRAW_FILL, &wipe);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 5, 5), 0x000000u);
  canvas->RefreshFromHost();
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 5, 5), 0x00ff00u);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 39, 20), 0xff00ffu);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 30, 5), 0xffff00u);
  EXPECT_EQ(PixelAt(canvas->BackingBitmap, 20, 25), 0x0000ffu);
}

TEST_F(CallbackDisplay, AnExposeAsksTheHostOnce) {
  frame->Show();
  // The shown canvas's first expose asks the host. The window system may
  // expose a new window more than once (a slow machine sees them apart): the
  // count is taken once a round trip to the X server and the events it
  // brought have added no more.
  static void *(*defaultDisplay)() = (void *(*)())dlsym(RTLD_DEFAULT, "gdk_display_get_default");
  static void (*sync)(void *) = (void (*)(void *))dlsym(RTLD_DEFAULT, "gdk_display_sync");
  ASSERT_TRUE(defaultDisplay && sync);
  // True only when a round trip to the X server and a pump added no refresh. The GDK calls are
  // looked up at run time through dlsym.
  auto settled = [&] {
    int seen = hd->Refreshes;
    sync(defaultDisplay());
    PumpEvents();
    return hd->Refreshes == seen;
  };
  ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen() && hd->Refreshes > 0 && settled(); }))
      << "never exposed";
  // From here, a drawing command's own repaint must not raise the refresh count. A Refresh with an
  // Update must raise it exactly once.
  int before = hd->Refreshes;
  CvFillRecord fill = {0, 0, 5, 5, 0x00ff00};
  layer->Draw(hd, CV_DRAW_FILL, &fill);
  // Past the repaint: GTK paints at the next frame of the window's clock.
  EXPECT_TRUE(LoopWentPast(100));
  EXPECT_EQ(hd->Refreshes, before) << "a command's own repaint does not ask the host";
  canvas->Refresh();
  canvas->Update();
  WaitFor([&] { return hd->Refreshes > before; });
  EXPECT_EQ(hd->Refreshes, before + 1);
}

TEST_F(CallbackDisplay, InputGoesToTheHostDisplay) {
  frame->Show();
  PumpEvents();
  layer->ClearRecords();
  wxMouseEvent down = Mouse(wxEVT_LEFT_DOWN, 3, 4);
  canvas->GetEventHandler()->ProcessEvent(down);
  // The release at x 60 is outside the 40-wide canvas but still delivered, since the press took
  // the capture.
  wxMouseEvent up = Mouse(wxEVT_LEFT_UP, 60, 4);
  canvas->GetEventHandler()->ProcessEvent(up);
  wxKeyEvent key = Key(wxEVT_KEY_DOWN, WXK_F1);
  canvas->GetEventHandler()->ProcessEvent(key);
  wxKeyEvent ch = Key(wxEVT_CHAR, 'z', 0, 'z');
  canvas->GetEventHandler()->ProcessEvent(ch);
  ASSERT_EQ(layer->inputs.size(), 4u);
  EXPECT_TRUE(layer->posted.empty());
  struct Expect {
    int kind;
    int32_t w[3];
  } expect[] = {{1, {3, 4, 1}}, {1, {60, 4, 0}}, {5, {261, 1, (int32_t)0x80000000}}, {6, {'z', 0, 0}}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(layer->inputs[i].HostDisplay, hd);
    EXPECT_EQ(layer->inputs[i].Kind, expect[i].kind);
    for (int w = 0; w < 3; w++) EXPECT_EQ(layer->inputs[i].Word[w], expect[i].w[w]) << i;
  }
}

TEST_F(CallbackDisplay, FramePacingAndResizeCommands) {
  host.SetFixedClock(true, 50, 0);
  // The first wait sets the last frame time. After 10000 steps the second wait sleeps 6. After a
  // further 17000 the third is already late and sleeps nothing.
  canvas->HandleDisplayCommand(CV_DRAW_WAIT, nullptr);
  Slept.clear();
  host.AdvanceClock(10000);
  canvas->HandleDisplayCommand(CV_DRAW_WAIT, nullptr);
  host.AdvanceClock(17000);
  canvas->HandleDisplayCommand(CV_DRAW_WAIT, nullptr);
  EXPECT_EQ(Slept, std::vector<int>{6});

  // A zero width, a negative height and a size too large for a bitmap leave the 40-wide buffer as
  // it was.
  CvSizeRecord bad[] = {{0, 10}, {10, -1}, {100000, 100000}};
  for (CvSizeRecord &s : bad) canvas->HandleDisplayCommand(CV_DRAW_RESIZE, &s);
  EXPECT_EQ(canvas->BackingBitmap->GetWidth(), 40) << "sizes no bitmap can have change nothing";
  CvSizeRecord grow = {60, 50};
  canvas->HandleDisplayCommand(CV_DRAW_RESIZE, &grow);
  EXPECT_EQ(canvas->BackingBitmap->GetWidth(), 60);
  EXPECT_EQ(canvas->GetClientSize(), wxSize(60, 50));
}

// Drawing commands and unknown codes repaint the canvas; the resize, frame
// wait and pointer commands draw nothing and do not.
TEST_F(CallbackDisplay, OnlyDrawingCommandsRepaint) {
  host.SetFixedClock(true, 50, 0);
  std::vector<uint32_t> pixels(4, 0xff00ff00);
  CvBlitRecord blit = {pixels.data(), 0, 2, 2, 2, 10, nullptr, 0, 0, 0, 0, 0, 2, 2, 0};
  CvFillRecord fill = {0, 0, 5, 5, 0x00ff00};
  CvLineRecord line = {0, 5, 10, 5, 0xff0000};
  CvPixelRecord px = {7, 8, 0x123456};
  CvSizeRecord same = {40, 30};
  CvPointerRecord pointer = {CV_POINTER_BUSY, nullptr};
  CvShowRecord show = {1};
  CvPointRecord point = {3, 4};
  struct Case {
    int code;
    void *record;
    bool repaints;
  } cases[] = {{CV_DRAW_BLIT, &blit, true},        {CV_DRAW_FILL, &fill, true},
               {CV_DRAW_LINE, &line, true},        {CV_DRAW_PIXEL, &px, true},
               {CV_DRAW_RESIZE, &same, false},     {CV_DRAW_WAIT, nullptr, false},
               {CV_DRAW_SETPOINTER, &pointer, false}, {CV_DRAW_SHOWPOINTER, &show, false},
               {CV_DRAW_MOVEPOINTER, &point, false},  {9, nullptr, true}};
  for (const Case &c : cases) {
    // Cleared before each command, so each case reads only its own command's effect. Code 9 is
    // unknown and still repaints.
    canvas->SkipNextHostRefresh = false;
    canvas->HandleDisplayCommand(c.code, c.record);
    EXPECT_EQ(canvas->SkipNextHostRefresh, c.repaints) << "command " << c.code;
  }
}

TEST_F(CallbackDisplay, AScaleOfZeroCountsAsOne) {
  // A host scale of 0 is taken as 1, so ResizeBuffer passes 20 by 10 to the host unchanged.
  hd->Scale = 0;
  ASSERT_EQ(canvas->ReattachDisplay(3), 1);
  EXPECT_EQ(canvas->Scale, 1.0);
  canvas->ResizeBuffer(20, 10, 1);
  EXPECT_EQ(hd->ResizeWidth, 20);
  EXPECT_EQ(hd->CanvasWidth, 20);
  hd->Scale = 2.0;
  ASSERT_EQ(canvas->ReattachDisplay(3), 1);
  // At scale 2, width 41 reaches the host as 20. Height 1 would halve to 0, which is raised to 1.
  canvas->ResizeBuffer(41, 1, 0);
  EXPECT_EQ(hd->ResizeWidth, 20);
  EXPECT_EQ(hd->ResizeHeight, 1) << "host sizes are at least 1";
  // A 0 by 0 resize is ignored; the canvas keeps its 41 width.
  canvas->ResizeBuffer(0, 0, 1);
  EXPECT_EQ(canvas->DisplayWidth, 41);
  // Reattaching to an unknown host display returns 0 and drops the bitmap. A line with no record
  // and a fill with no bitmap then do nothing. The final reattach to 3 restores the state TearDown
  // checks.
  EXPECT_EQ(canvas->ReattachDisplay(99), 0) << "an unknown host display";
  EXPECT_EQ(canvas->BackingBitmap, nullptr);
  canvas->HandleDisplayCommand(CV_DRAW_LINE, nullptr);
  CvFillRecord fill = {0, 0, 5, 5, 1};
  canvas->HandleDisplayCommand(CV_DRAW_FILL, &fill);
  ASSERT_EQ(canvas->ReattachDisplay(3), 1);
}

}  // namespace
