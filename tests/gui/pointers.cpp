// Mouse pointers of displays: the stock pointers, custom pointers from host
// pixels with their size and hot spot checks, the hidden pointer, a freed
// custom pointer, and the same through a callback canvas's commands.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <vector>

#include "displaytest.h"
#include "host_display.h"
#include "velkara/backend.h"
#include "velkara/entry.h"
#include "../../display/wxcorvantis.h"

namespace {

class Pointers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The plugin is started on the fixture's host first, and the display below is opened through
    // that plugin.
    StartPluginWithHost(host, &info);
    CvTag tags[] = {{1, 7}, {2, 9}, {5, 0x5150}, {0, 0}};
    // The display is 60x40 at (10, 10). If it fails to open, the ASSERT stops the test, and
    // TearDown then skips CloseDisplay for the null record.
    record = static_cast<DisplayRecord *>(OpenDisplay("Pointers", 10, 10, 60, 40, 0, tags));
    ASSERT_NE(record, nullptr);
    PumpEvents();
  }
  void TearDown() override {
    // The display is closed before the custom pointers it may still hold are freed.
    if (record) CloseDisplay(record);
    for (void *c : cursors) FreePointer(c);
    PumpEvents();
  }
  // Custom asks CreatePointer for a w x h picture of one opaque colour and expects the width and
  // height, passed by pointer, back unchanged. Only a pointer that was made is kept for TearDown
  // to free.
  void *Custom(int w, int h, int hotX, int hotY) {
    // A size with a zero or negative side still gets one pixel, so the pixel pointer is never
    // null. For example, 8x-4 passes a one-pixel buffer and tests only the size check.
    std::vector<uint32_t> pixels(w > 0 && h > 0 ? w * h : 1, 0xff20c040);
    int width = w, height = h;
    void *c = CreatePointer(pixels.data(), hotX, hotY, &width, &height);
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
    if (c) cursors.push_back(c);
    return c;
  }
  // This is the frame cursor that SetPointer and ShowHidePointer change.
  const wxCursor &FrameCursor() { return record->DisplayFrame->GetCursor(); }

  cvhost::Host host;
  CvPluginInfo info{};
  DisplayRecord *record = nullptr;
  std::vector<void *> cursors;
};

TEST_F(Pointers, TypesSetTheFramesPointer) {
  wxCursor *custom = static_cast<wxCursor *>(Custom(8, 8, 2, 3));
  ASSERT_NE(custom, nullptr);
  struct Case {
    int type;
    const wxCursor *expected;
  } cases[] = {{1, wxHOURGLASS_CURSOR}, {0, wxSTANDARD_CURSOR}, {2, custom}, {1, wxHOURGLASS_CURSOR}};
  for (const Case &c : cases) {
    // The custom cursor is passed for every type, and PointerCursor must hold it afterwards. Only
    // type 2 puts it on the frame.
    SetPointer(record, c.type, custom);
    EXPECT_TRUE(FrameCursor().IsSameAs(*c.expected)) << c.type;
    EXPECT_EQ(record->PointerType, c.type);
    EXPECT_EQ(record->PointerCursor, custom);
  }
  // An unknown type changes nothing but is remembered, so showing the
  // pointer again changes nothing either.
  SetPointer(record, 5, nullptr);
  EXPECT_TRUE(FrameCursor().IsSameAs(*wxHOURGLASS_CURSOR));
  EXPECT_EQ(record->PointerType, 5);
  ShowHidePointer(record, 1);
  EXPECT_TRUE(FrameCursor().IsSameAs(*wxHOURGLASS_CURSOR));
}

TEST_F(Pointers, HidingAndShowingRestoresTheCustomPointer) {
  wxCursor *custom = static_cast<wxCursor *>(Custom(12, 10, 4, 5));
  ASSERT_NE(custom, nullptr);
  SetPointer(record, 2, custom);
  ShowHidePointer(record, 0);
  // The hidden pointer is a valid cursor of its own: neither the custom one nor either stock one.
  const wxCursor hidden = FrameCursor();
  EXPECT_TRUE(hidden.IsOk());
  EXPECT_FALSE(hidden.IsSameAs(*custom));
  EXPECT_FALSE(hidden.IsSameAs(*wxSTANDARD_CURSOR));
  EXPECT_FALSE(hidden.IsSameAs(*wxHOURGLASS_CURSOR));
  ShowHidePointer(record, 1);
  EXPECT_TRUE(FrameCursor().IsSameAs(*custom));
}

TEST_F(Pointers, CustomPointerSizesAndHotSpotsAreChecked) {
  struct Case {
    int w, h;
    bool made;
  } cases[] = {{0, 0, false},    {0, 8, false},    {8, 0, false},  {-4, 8, false}, {8, -4, false},
               {257, 8, false},  {8, 257, false},  {1, 1, true},   {256, 256, true}, {32, 16, true}};
  // Each side must be 1 to 256. A zero, negative or 257 side gives a null pointer, while 1x1 and
  // 256x256 are made.
  for (const Case &c : cases) EXPECT_EQ(Custom(c.w, c.h, 0, 0) != nullptr, c.made) << c.w << "x" << c.h;

  uint32_t pixels[4] = {0xffffffff, 0xff000000, 0xff000000, 0xffffffff};
  int two = 2;
  // A null pixel buffer, or a null width or height pointer, is refused with a null result.
  EXPECT_EQ(CreatePointer(nullptr, 0, 0, &two, &two), nullptr);
  EXPECT_EQ(CreatePointer(pixels, 0, 0, nullptr, &two), nullptr);
  EXPECT_EQ(CreatePointer(pixels, 0, 0, &two, nullptr), nullptr);

  // A hot spot outside the picture is moved onto its nearest edge.
  std::vector<uint32_t> eight(64, 0xff000000);
  struct Hot {
    int x, y, expectedX, expectedY;
  } hots[] = {{3, 4, 3, 4}, {20, -3, 7, 0}, {-1, 9, 0, 7}, {7, 7, 7, 7}};
  for (const Hot &h : hots) {
    wxImage image = PointerImage(eight.data(), h.x, h.y, 8, 8);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), h.expectedX) << h.x;
    EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), h.expectedY) << h.y;
  }
}

TEST_F(Pointers, PointerPicturesKeepColourAndAlpha) {
  // ARGB words: opaque red, half-transparent green, transparent blue.
  uint32_t pixels[3] = {0xffff0000, 0x8000ff00, 0x000000ff};
  // The top byte of each word becomes the alpha: 0xff gives 255, 0x80 gives 128 and 0x00 gives 0.
  wxImage image = PointerImage(pixels, 0, 0, 3, 1);
  ASSERT_TRUE(image.IsOk());
  ASSERT_TRUE(image.HasAlpha());
  EXPECT_EQ(image.GetRed(0, 0), 255);
  EXPECT_EQ(image.GetAlpha(0, 0), 255);
  EXPECT_EQ(image.GetAlpha(1, 0), 128);
  EXPECT_EQ(image.GetAlpha(2, 0), 0);

  // The invisible pointer: 16x16, every pixel masked, hot spot (1, 1).
  wxImage none = InvisiblePointerImage();
  ASSERT_TRUE(none.IsOk());
  EXPECT_EQ(none.GetSize(), wxSize(16, 16));
  ASSERT_TRUE(none.HasMask());
  // All 256 pixels are checked, and none may be left unmasked.
  int shown = 0;
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) shown += !none.IsTransparent(x, y);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(none.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), 1);
  EXPECT_EQ(none.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 1);
}

TEST_F(Pointers, AFreedCustomPointerIsNeverUsedAgain) {
  std::vector<uint32_t> pixels(64, 0xffff0000);
  int w = 8, h = 8;
  void *custom = CreatePointer(pixels.data(), 1, 1, &w, &h);
  ASSERT_NE(custom, nullptr);
  SetPointer(record, 2, custom);
  ShowHidePointer(record, 0);
  const wxCursor hidden = FrameCursor();
  // After this free the record still holds the freed cursor as its type 2 pointer, so the calls
  // that follow must leave the hidden cursor in place.
  FreePointer(custom);
  // The display still remembers the freed cursor as its type 2 pointer:
  // showing it leaves the pointer as it is.
  ShowHidePointer(record, 1);
  EXPECT_TRUE(FrameCursor().IsSameAs(hidden));
  SetPointer(record, 2, custom);
  EXPECT_TRUE(FrameCursor().IsSameAs(hidden));
  SetPointer(record, 2, nullptr);
  EXPECT_TRUE(FrameCursor().IsSameAs(hidden));
  // A second free of the same pointer and a free of null must both return quietly.
  FreePointer(custom);  // twice: ignored
  FreePointer(nullptr);
  // Type 0 uses no custom cursor, so the stock pointer comes back.
  SetPointer(record, 0, nullptr);
  EXPECT_TRUE(FrameCursor().IsSameAs(*wxSTANDARD_CURSOR));
}

TEST_F(Pointers, MovePointerWarpsInTheFrame) {
  record->DisplayFrame->Raise();
  // Warped to a point of the frame where the frame is on the screen.
  ASSERT_TRUE(WaitFor([&] { return OnScreenAndLaidOut(record->DisplayFrame); })) << "the frame did not come up";
  MovePointer(record, 15, 12);
  wxPoint expected = record->DisplayFrame->ClientToScreen(wxPoint(15, 12));
  // The warp can reach the reported mouse position later, so it is polled before the check.
  WaitFor([&] { return wxGetMousePosition() == expected; });
  EXPECT_EQ(wxGetMousePosition(), expected);
  // Each pointer call given a null record must return without touching any display.
  MovePointer(nullptr, 1, 1);
  SetPointer(nullptr, 0, nullptr);
  ShowHidePointer(nullptr, 0);
}

TEST_F(Pointers, CallbackCanvasCommandsSetShowAndHideThePointer) {
  cvhost::DisplayLayer &layer = host.Displays();
  // The host display and the canvas below both use the number 4.
  cvhost::HostDisplay *hd = layer.AddHostDisplay(4, 30, 20);
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "callback");
  wxPanel *panel = new wxPanel(frame, 6000);
  // The canvas is placed in a sizer on a panel of its own frame, outside the fixture's display.
  wxCorvantis *canvas = new wxCorvantis(panel, 4, nullptr, wxSize(-1, -1), true, true, nullptr);
  wxBoxSizer *sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(canvas, 0, 0, 0);
  panel->SetSizer(sizer);
  frame->Show();
  PumpEvents();

  wxCursor *custom = static_cast<wxCursor *>(Custom(6, 6, 1, 2));
  ASSERT_NE(custom, nullptr);
  CvPointerRecord set = {2, custom};
  // A SETPOINTER command with type 2 puts the record's custom cursor on the canvas.
  layer.Draw(hd, CV_DRAW_SETPOINTER, &set);
  EXPECT_TRUE(canvas->GetCursor().IsSameAs(*custom));
  CvShowRecord hide = {0};
  // A SHOWPOINTER record of 0 hides the pointer with a valid cursor that is not the custom one,
  // and 1 brings the custom one back.
  layer.Draw(hd, CV_DRAW_SHOWPOINTER, &hide);
  EXPECT_FALSE(canvas->GetCursor().IsSameAs(*custom));
  EXPECT_TRUE(canvas->GetCursor().IsOk());
  CvShowRecord show = {1};
  layer.Draw(hd, CV_DRAW_SHOWPOINTER, &show);
  EXPECT_TRUE(canvas->GetCursor().IsSameAs(*custom));
  CvPointerRecord busy = {1, nullptr};
  // Type 1 gives the hourglass even with a null cursor.
  layer.Draw(hd, CV_DRAW_SETPOINTER, &busy);
  EXPECT_TRUE(canvas->GetCursor().IsSameAs(*wxHOURGLASS_CURSOR));
  // Destroy only schedules the frame's deletion, so events are pumped to finish it before the test
  // ends.
  frame->Destroy();
  PumpEvents();
}

}  // namespace
