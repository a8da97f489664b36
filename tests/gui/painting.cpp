// Painted and coloured groups, the scroll bar counted in entries and the
// scroll canvas, through CreateApp in process with the stand-in host: the
// host renders each background once per size, the script's paint handler
// gets its fields and draws into the image, and the window shows it.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include "../../backend/wxmypanel.h"
#include "../../backend/wxmyscroll.h"
#include "displaytest.h"
#include "scripttest.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/xmlload.h"

namespace {

// Fixture for the paint tests: each test starts with a script table paints that collects every
// Paint message, and TearDown undoes the handler, the background and the scale factor so the next
// test starts from the same state.
class Painting : public ScriptTest {
 protected:
  // Runs before each test, so every Create sees the same background colour 0x102030 and the same
  // handler, and tests read the collected messages back through Number.
  void SetUp() override {
    // Each paint message is kept; the handler fills the top left 10 x 10
    // of the image red.
    Run("paints = {}\n"
        "corvantis.background(0x102030)\n"
        "corvantis.handler('Velkara', function(msg)\n"
        "  if msg.attribute ~= 'Paint' then return end\n"
        "  paints[#paints + 1] = msg\n"
        "  corvantis.fillrect(msg.brush, 0, 0, 10, 10, 0xff0000)\n"
        "end)");
  }
  // The application is freed before the handler goes. PumpEvents lets windows that are scheduled
  // for destruction go before the next test. ScaleFactor is reset because the autoscale test sets
  // it to 2.
  void TearDown() override {
    Run("zoad.FreeApp() corvantis.handler('Velkara', nil) corvantis.background()");
    PumpEvents();
    ScaleFactor = 1.0;
  }

  // Evaluates a Lua expression in the host's state and returns its numeric result. A result that
  // is not a number comes back as -12345, so a comparison fails visibly instead of matching 0. The
  // value is popped so the stack stays balanced across calls.
  static double Number(const std::string &expr) {
    lua_State *L = host->Lua();
    EXPECT_EQ(luaL_dostring(L, ("return " + expr).c_str()), 0) << lua_tostring(L, -1);
    double n = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -12345;
    lua_pop(L, 1);
    return n;
  }
  // Builds the application and waits until its window is on the screen.
  static void Create(const std::string &xml) {
    // Named with the base class because this static Create hides ScriptTest::Create.
    ScriptTest::Create(xml);
    wxWindow *w = Widget<wxWindow>("w");
    // ASSERT inside a void helper returns only from the helper, so the calling test carries on
    // after this failure.
    ASSERT_TRUE(WaitFor([&] { return OnScreenAndLaidOut(w); })) << "the window did not come up";
    PumpEvents();
  }
  // Returns null when no object has the id, or when its container window is not a wxMyPanel; the
  // dynamic_cast turns the second case into null rather than a wrong pointer.
  static wxMyPanel *Panel(const char *id) {
    ZoadObject *o = Object(id);
    return o ? dynamic_cast<wxMyPanel *>((wxWindow *)o->ContainerWindow) : nullptr;
  }
  // Counts the paint events a window gets; its own handler paints as ever.
  struct PaintCounter {
    // Binding in the constructor and unbinding in the destructor ties the counting to the object's
    // scope, so a counter on the stack stops counting when its block ends.
    explicit PaintCounter(wxWindow *w) : W(w) { W->Bind(wxEVT_PAINT, &PaintCounter::OnPaint, this); }
    ~PaintCounter() { W->Unbind(wxEVT_PAINT, &PaintCounter::OnPaint, this); }
    void OnPaint(wxPaintEvent &event) {
      Count++;
      // Without Skip the event would end here and the window's real drawing would not run.
      event.Skip();
    }
    wxWindow *W;
    int Count = 0;
  };
  // Has the window painted again, and waits until it has been.
  static void Repaint(wxWindow *w) {
    PaintCounter painted(w);
    // Refresh marks the whole window invalid and Update asks for the paint at once; WaitFor still
    // guards the case where the paint event comes later.
    w->Refresh();
    w->Update();
    EXPECT_TRUE(WaitFor([&] { return painted.Count > 0; })) << "the window was not painted";
    // Lets follow-on events settle before the test reads counters or pixels.
    PumpEvents();
  }
};

// Wraps the inner XML in an open 300 x 200 window with id w, which Create waits for.
std::string App(const std::string &inner) {
  return "<application><window id=\"w\" open=\"true\" width=\"300\" height=\"200\"><vgroup>" +
         inner + "</vgroup></window></application>";
}

TEST_F(Painting, APaintedGroupShowsTheScriptsDrawingOnTheRenderedBackground) {
  Create(App("<vgroup id=\"g\" notify=\"Paint\"><rectangle/></vgroup>"));
  wxMyPanel *panel = Panel("g");
  ASSERT_NE(panel, nullptr);
  // A fixed 80 x 60 size gives the render call known dimensions. The pixel at 3,3 lies in the
  // handler's red 10 x 10 square. The pixel at 70,50 lies outside it, so it shows the background
  // colour set in SetUp.
  panel->SetSize(80, 60);
  cvhost::RenderStats before = cvhost::Rendering();
  Repaint(panel);
  const cvhost::RenderStats &r = cvhost::Rendering();
  ASSERT_EQ(r.Calls, before.Calls + 1);
  EXPECT_EQ(r.LastVM, (CvVM)host->Lua());
  EXPECT_EQ(r.LastWidth, 80);
  EXPECT_EQ(r.LastHeight, 60);
  ASSERT_NE(panel->Background.Bitmap, nullptr);
  EXPECT_EQ(PixelAt(panel->Background.Bitmap, 3, 3), 0xff0000u) << "the script's drawing";
  EXPECT_EQ(PixelAt(panel->Background.Bitmap, 70, 50), 0x102030u) << "the host's background";
  EXPECT_EQ(cvhost::LiveRenderedPixelBlocks(), 0) << "the pixels were given back";
  ASSERT_GE(Number("#paints"), 1);
  EXPECT_EQ(Number("paints[#paints].viewwidth"), 80);
  EXPECT_EQ(Number("paints[#paints].viewheight"), 60);
  // Lua booleans are mapped to 1 or 0 with the and/or idiom, because Number reads only numbers.
  EXPECT_EQ(Number("type(paints[#paints].virtwidth) == 'nil' and 1 or 0"), 1)
      << "a group has no virtual size or scroll position";
  EXPECT_EQ(Number("type(paints[#paints].brush) == 'userdata' and 1 or 0"), 1);
  // Its update rectangle lies inside the view.
  EXPECT_LE(Number("paints[#paints].x + paints[#paints].width"), 80);
  EXPECT_LE(Number("paints[#paints].y + paints[#paints].height"), 60);
}

TEST_F(Painting, TheBackgroundIsRenderedAgainOnlyWhenTheSizeChanges) {
  Create(App("<vgroup id=\"g\" notify=\"Paint\"><rectangle/></vgroup>"));
  wxMyPanel *panel = Panel("g");
  ASSERT_NE(panel, nullptr);
  panel->SetSize(80, 60);
  Repaint(panel);
  // Counts are taken after the first paint at 80 x 60, so the later checks measure only what each
  // repaint adds.
  long calls = cvhost::Rendering().Calls, frees = cvhost::Rendering().Frees;
  double paints = Number("#paints");
  long live = cvhost::LiveRenderedImages();

  Repaint(panel);
  EXPECT_EQ(cvhost::Rendering().Calls, calls) << "same size: the image is kept";
  EXPECT_GT(Number("#paints"), paints) << "but the script draws again";

  panel->SetSize(120, 50);
  Repaint(panel);
  EXPECT_EQ(cvhost::Rendering().Calls, calls + 1);
  EXPECT_EQ(cvhost::Rendering().Frees, frees + 1) << "the old image was given back first";
  EXPECT_EQ(cvhost::Rendering().LastWidth, 120);
  EXPECT_EQ(cvhost::LiveRenderedImages(), live);
  EXPECT_EQ(panel->Background.Bitmap->GetWidth(), 120);
  // 110,40 is outside the red square but inside the new 120 x 50 size, so it can only come from
  // the newly rendered image.
  EXPECT_EQ(PixelAt(panel->Background.Bitmap, 110, 40), 0x102030u);
  EXPECT_EQ(Number("paints[#paints].viewwidth"), 120);

  // A panel that goes gives its image back.
  Run("zoad.FreeApp()");
  PumpEvents();
  EXPECT_EQ(cvhost::LiveRenderedImages(), 0);
}

TEST_F(Painting, AFailedRenderOrMissingPixelsLeaveOnePaintUndrawn) {
  Create(App("<vgroup id=\"g\" notify=\"Paint\"><rectangle/></vgroup>"));
  wxMyPanel *panel = Panel("g");
  ASSERT_NE(panel, nullptr);
  panel->SetSize(70, 40);

  // The render fails: the script is not called, and the next paint renders.
  cvhost::Rendering().FailNext = 1;
  long calls = cvhost::Rendering().Calls;
  double paints = Number("#paints");
  Repaint(panel);
  EXPECT_GE(cvhost::Rendering().Calls, calls + 1);
  // More than one paint may arrive during one Repaint and retry the render already. Only when
  // exactly one render happened does the check that the script was not called hold; a second
  // Repaint then forces the retry.
  if (cvhost::Rendering().Calls == calls + 1) {
    EXPECT_EQ(Number("#paints"), paints);
    Repaint(panel);
  }
  EXPECT_GE(cvhost::Rendering().Calls, calls + 2) << "a failed render is tried again";
  ASSERT_NE(panel->Background.Bitmap, nullptr);
  EXPECT_EQ(PixelAt(panel->Background.Bitmap, 3, 3), 0xff0000u);

  // The pixels are missing: the image is kept and asked for again. Every
  // request fails until the first repaint is over, however many paints
  // the window system sends for it.
  Run("corvantis.handler('Velkara', function(msg)\n"
      "  if msg.attribute == 'Paint' then corvantis.fillrect(msg.brush, 0, 0, 10, 10, 0x00ff00) end\n"
      "end)");
  calls = cvhost::Rendering().Calls;
  long asked = cvhost::Rendering().PixelRequests;
  // A count large enough that no number of paints in one Repaint uses it up.
  cvhost::Rendering().NoPixelsNext = 1000000;
  Repaint(panel);
  EXPECT_GE(cvhost::Rendering().PixelRequests, asked + 1);
  EXPECT_EQ(PixelAt(panel->Background.Bitmap, 3, 3), 0xff0000u) << "nothing was copied";
  // With requests succeeding again, an unchanged Calls count shows the kept image was asked for
  // its pixels again rather than rendered anew. The green square then replaces the red one.
  cvhost::Rendering().NoPixelsNext = 0;
  asked = cvhost::Rendering().PixelRequests;
  Repaint(panel);
  EXPECT_EQ(cvhost::Rendering().Calls, calls) << "the same image";
  EXPECT_GE(cvhost::Rendering().PixelRequests, asked + 1);
  EXPECT_EQ(PixelAt(panel->Background.Bitmap, 3, 3), 0x00ff00u);
}

TEST_F(Painting, AColouredGroupIsLeftToWxWidgetsAndABrushBackgroundIsTiled) {
  // Brush 7 is made the background before Create, so the painted group's rendered image is filled
  // from it.
  Run("corvantis.brush(7, 2, 1, {0xff0000ff, 0xff00ff00})\n"
      "corvantis.background{brush = 7}");
  Create(App("<vgroup id=\"c\" color=\"#FF8000\"><rectangle/></vgroup>"
             "<vgroup id=\"g\" notify=\"Paint\"><rectangle/></vgroup>"));
  wxMyPanel *coloured = Panel("c");
  ASSERT_NE(coloured, nullptr);
  EXPECT_EQ(coloured->GetBackgroundColour(), wxColour(0xff, 0x80, 0x00));
  long calls = cvhost::Rendering().Calls;
  Repaint(coloured);
  // The coloured group has no Paint notify, so repainting it makes no render and keeps no
  // background bitmap.
  EXPECT_EQ(cvhost::Rendering().Calls, calls);
  EXPECT_EQ(coloured->Background.Bitmap, nullptr);

  wxMyPanel *painted = Panel("g");
  ASSERT_NE(painted, nullptr);
  painted->SetSize(40, 30);
  Repaint(painted);
  ASSERT_NE(painted->Background.Bitmap, nullptr);
  EXPECT_EQ(PixelAt(painted->Background.Bitmap, 20, 15), 0x0000ffu);
  // Adjacent pixels 20 and 21 get the brush's two different colours, which shows the brush is
  // repeated across the group.
  EXPECT_EQ(PixelAt(painted->Background.Bitmap, 21, 15), 0x00ff00u);
}

TEST_F(Painting, TheScriptCannotDrawThroughAStaleBrush) {
  Create(App("<vgroup id=\"g\" notify=\"Paint\"><rectangle/></vgroup>"));
  wxMyPanel *panel = Panel("g");
  ASSERT_NE(panel, nullptr);
  panel->SetSize(50, 30);
  Repaint(panel);
  ASSERT_GE(Number("#paints"), 1);
  Run("kept = paints[#paints].brush");
  Run("zoad.FreeApp()");
  PumpEvents();
  lua_State *L = host->Lua();
  // luaL_dostring returns nonzero when fillrect raises an error on the brush kept from the freed
  // application; the error message is left on the stack, and the pop removes it.
  EXPECT_NE(luaL_dostring(L, "corvantis.fillrect(kept, 0, 0, 5, 5, 0)"), 0);
  lua_pop(L, 1);
}

// ---------------------------------------------------------------- scroll bar

TEST_F(Painting, AScrollBarWithoutVisibleFollowsItsTargetsHeight) {
  // Any window can be the target; a canvas is one.
  Create("<application><window id=\"w\" open=\"true\" width=\"300\" height=\"300\"><hgroup>"
         "<scrollcanvas id=\"tg\" virtwidth=\"10\" virtheight=\"10\"/>"
         "<scrollbar id=\"sb\" range=\"10000\" stepsize=\"3\" target=\"tg\"/>"
         "<scrollbar id=\"own\" range=\"10000\"/>"
         "</hgroup></window></application>");
  wxMyScrollBar *bar = Widget<wxMyScrollBar>("sb");
  wxWindow *target = Widget<wxWindow>("tg");
  ASSERT_TRUE(bar && target);
  struct Case {
    int height;
  } cases[] = {{150}, {90}, {200}};
  for (const Case &c : cases) {
    // The target's height is changed, and then the bar gets a size event so it recomputes from the
    // target's client height. With stepsize 3, a client height of 150 would give a thumb of 50
    // steps.
    target->SetSize(target->GetSize().x, c.height);
    wxSizeEvent size(bar->GetSize(), bar->GetId());
    size.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(size);
    int h = target->GetClientSize().y;
    EXPECT_EQ(bar->ThumbSteps, h / 3) << c.height;
    // The range rounds up: (10000 + 2) / 3 = 3334 steps.
    EXPECT_EQ(bar->RangeSteps, (10000 + 2) / 3);
    EXPECT_EQ(bar->GetThumbSize(), h / 3);
  }
  // Without a target the bar's own height counts.
  wxMyScrollBar *own = Widget<wxMyScrollBar>("own");
  ASSERT_NE(own, nullptr);
  // This bar has no target and no stepsize, so the expectation pairs its thumb with its own client
  // height.
  RecalcScrollBar(own);
  EXPECT_EQ(own->ThumbSteps, own->GetClientSize().y);
}

TEST_F(Painting, ScrollBarStepsFollowEntriesVisibleAndStepSize) {
  Create(App("<scrollbar id=\"sb\" range=\"100\" stepsize=\"10\" visible=\"25\"/>"));
  wxMyScrollBar *bar = Widget<wxMyScrollBar>("sb");
  ASSERT_NE(bar, nullptr);
  struct Case {
    int entries, visible, step, position;
    int range, thumb, newPosition;
  } cases[] = {
      {100, 25, 10, 9, 10, 2, 8},  // the position is clamped to range - thumb
      {5, 3, 10, 0, 1, 1, 0},      // a thumb of 0 steps becomes 1
      {30, 40, 10, 2, 3, 4, 0},    // all visible: position 0
      {100, 25, 0, 3, 100, 25, 3}, // a step of 0 entries counts as 1
  };
  for (const Case &c : cases) {
    // Each case starts from its own position inside a large range, so the clamping done by
    // SetScrollbarInSteps is what the test sees.
    bar->SetScrollbar(c.position, 1, 1000, 1);
    bar->SetScrollbarInSteps(c.visible, c.entries, c.step);
    // First case: 100 entries at 10 per step give 10 steps. 25 visible give 25 / 10 = 2. Position
    // 9 is clamped to 10 - 2 = 8.
    EXPECT_EQ(bar->RangeSteps, c.range) << c.entries << "/" << c.step;
    EXPECT_EQ(bar->ThumbSteps, c.thumb) << c.entries << "/" << c.step;
    EXPECT_EQ(bar->GetThumbPosition(), c.newPosition) << c.entries << "/" << c.step;
  }
  // The step reads back as 1. SetVisibleEntries then recomputes with that step and the last case's
  // 100 entries, giving a thumb of 40 and a range of 100.
  bar->SetStepSize(0);
  EXPECT_EQ(bar->GetStepSize(), 1);
  bar->SetVisibleEntries(40);
  EXPECT_EQ(bar->ThumbSteps, 40);
  EXPECT_EQ(bar->RangeSteps, 100);
}

// ---------------------------------------------------------------- scroll canvas

TEST_F(Painting, TheCanvasPaintCallGetsScrollPositionVirtualAndViewSizes) {
  Create(App("<scrollcanvas id=\"sc\" notify=\"Paint\" virtwidth=\"1000\" virtheight=\"800\" "
             "stepsize=\"10\" autoscale=\"false\"/>"));
  wxMyScrolledCanvas *canvas = Widget<wxMyScrolledCanvas>("sc");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->Vm, LastVM) << "the script state, not the host context";
  canvas->SetSize(200, 150);
  // The position the script must get back as scrollx and scrolly; autoscale is off, so no factor
  // lies between them.
  canvas->ScrollScaled(50, 30);
  Repaint(canvas);
  wxSize client = canvas->GetClientSize();
  ASSERT_GE(Number("#paints"), 1);
  EXPECT_EQ(Number("paints[#paints].scrollx"), 50);
  EXPECT_EQ(Number("paints[#paints].scrolly"), 30);
  EXPECT_EQ(Number("paints[#paints].virtwidth"), 1000);
  EXPECT_EQ(Number("paints[#paints].virtheight"), 800);
  // Compared with the client size rather than 200 x 150, because the window's borders or scroll
  // bars can take part of its size.
  EXPECT_EQ(Number("paints[#paints].viewwidth"), client.x);
  EXPECT_EQ(Number("paints[#paints].viewheight"), client.y);
  EXPECT_EQ(cvhost::Rendering().LastWidth, client.x);
  EXPECT_EQ(cvhost::Rendering().LastVM, (CvVM)host->Lua());
  ASSERT_NE(canvas->Background.Bitmap, nullptr);
  EXPECT_EQ(PixelAt(canvas->Background.Bitmap, 3, 3), 0xff0000u);
}

TEST_F(Painting, WithAutoScaleTheCanvasShowsTheScriptAnUnscaledView) {
  ScaleFactor = 2.0;
  Create(App("<scrollcanvas id=\"sc\" notify=\"Paint\" virtwidth=\"1000\" virtheight=\"800\" "
             "stepsize=\"10\" autoscale=\"true\"/>"));
  wxMyScrolledCanvas *canvas = Widget<wxMyScrolledCanvas>("sc");
  ASSERT_NE(canvas, nullptr);
  ASSERT_TRUE(canvas->AutoScale);
  // With ScaleFactor 2 the 1000 x 800 virtual size becomes 2000 x 1600 in window pixels, while the
  // scaled getter gives back the values from the XML.
  EXPECT_EQ(canvas->GetVirtualSize(), wxSize(2000, 1600));
  int w = 0, h = 0;
  canvas->GetVirtualSizeScaled(&w, &h);
  EXPECT_EQ(wxSize(w, h), wxSize(1000, 800));
  canvas->SetSize(400, 300);
  canvas->ScrollScaled(50, 30);
  Repaint(canvas);
  wxSize client = canvas->GetClientSize();
  ASSERT_GE(Number("#paints"), 1);
  // The script sees the view in unscaled units, which is the client size halved with integer
  // division.
  EXPECT_EQ(Number("paints[#paints].viewwidth"), client.x / 2);
  EXPECT_EQ(Number("paints[#paints].viewheight"), client.y / 2);
  EXPECT_EQ(Number("paints[#paints].scrollx"), 50);
  EXPECT_EQ(Number("paints[#paints].scrolly"), 30);
  EXPECT_EQ(Number("paints[#paints].virtwidth"), 1000);
  // The whole view is redrawn.
  EXPECT_EQ(Number("paints[#paints].x"), 0);
  EXPECT_EQ(Number("paints[#paints].width"), client.x / 2);
  EXPECT_EQ(Number("paints[#paints].height"), client.y / 2);
  EXPECT_EQ(canvas->Background.Width, client.x / 2);

  // A rate of 1 pixel reads back as 1, not 0.
  canvas->SetScrollRate(1, 1);
  int rx = 0, ry = 0;
  canvas->GetScrollRateScaled(&rx, &ry);
  EXPECT_EQ(rx, 1);
  EXPECT_EQ(ry, 1);
}

}  // namespace

// FreeDialog frees the records at once, while the dialog's windows go at the
// next idle time: a paint that comes in between calls no script for the freed
// group or canvas (it read the freed records before).
TEST_F(Painting, NoPaintCallReachesTheScriptAfterItsDialogWasFreed) {
  Create(App("<button>B</button>"));
  Run("zoad.CreateDialog([[<dialog id='d'><vgroup>"
      "<vgroup id='g' notify='Paint'><rectangle/></vgroup>"
      "<scrollcanvas id='sc' notify='Paint' virtwidth='300' virtheight='300'/>"
      "</vgroup></dialog>]]) zoad.Set('d', 'Open', true)");
  PumpEvents();
  wxMyPanel *panel = Panel("g");
  wxMyScrolledCanvas *canvas = Widget<wxMyScrolledCanvas>("sc");
  wxDialog *dialog = Widget<wxDialog>("d");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(dialog, nullptr);
  panel->SetSize(80, 60);
  canvas->SetSize(80, 60);
  Repaint(panel);
  Repaint(canvas);
  double before = Number("#paints");
  ASSERT_GE(before, 2) << "both painted while alive";
  Run("zoad.FreeDialog('d')");
  // FreeDialog only schedules the dialog for destruction, so panel and canvas still exist for the
  // forced paints below.
  ASSERT_TRUE(wxTheApp->IsScheduledForDestruction(dialog));
  // Paints are forced on both windows in the gap before destruction; the count of collected
  // messages must not grow.
  for (wxWindow *w : {(wxWindow *)panel, (wxWindow *)canvas}) {
    w->Refresh();
    w->Update();
  }
  EXPECT_EQ(Number("#paints"), before);
  // Lets the scheduled destruction happen before TearDown frees the application.
  PumpEvents();
}
