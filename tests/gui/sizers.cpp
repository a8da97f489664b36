// Layout of the backend's own box and flex grid sizers, checked through the
// rectangles their items get after SetDimension.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "../../backend/wxsizer.h"
#include "testsupport.h"

namespace {

// Installed as the wx assert handler in SetUp, so any wx assertion raised during a test is printed
// to stderr and recorded as a non-fatal gtest failure. The test keeps running and reports it at
// the end.
void FailOnAssert(const wxString &file, int line, const wxString &func, const wxString &cond,
                  const wxString &msg)
{
    fprintf(stderr, "wx assertion %s:%d %s: %s %s\n", (const char *)file.utf8_str(), line,
            (const char *)func.utf8_str(), (const char *)cond.utf8_str(),
            (const char *)msg.utf8_str());
    ADD_FAILURE() << "wx assertion at " << file.utf8_str() << ":" << line << ": "
                  << cond.utf8_str() << " " << msg.utf8_str();
}

// Brings up one wx application for the whole test binary. gtest calls SetUp before the first test
// and TearDown after the last, so every test below shares this app and can create windows without
// setting up wx itself.
class WxEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The temporary folder stands in for HOME, so anything wx reads or writes under the home
        // folder stays out of the real one. If no folder is made, HOME is left as it was.
        home_ = MakeTempFolder("velkara-sizers", true);
        if (!home_.empty())
            setenv("HOME", home_.c_str(), 1);
        // The handler is set before wxEntryStart, so assertions raised during start-up are
        // reported too.
        wxSetAssertHandler(FailOnAssert);
        // The instance has to exist before wxEntryStart, which initialises the app that is set
        // here.
        wxApp::SetInstance(new wxApp);
        int argc = 0;
        // No command line is passed: argc is 0 and argv is null.
        ASSERT_TRUE(wxEntryStart(argc, (wxChar **)nullptr));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        // SetActiveTarget returns the target it replaces, and that old target is deleted here; log
        // output then goes to stderr next to the test output.
        delete wxLog::SetActiveTarget(new wxLogStderr);
    }
    void TearDown() override
    {
        // Shuts down in the reverse order of SetUp: OnExit first, then wxEntryCleanup.
        wxTheApp->OnExit();
        wxEntryCleanup();
    }

private:
    std::string home_;
};

// Registered during static initialisation, before main runs any test; gtest takes ownership of the
// environment object.
const ::testing::Environment *const wxEnv =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// Describes one spacer in a box test. min is its size on the main axis, prop its proportion (0 for
// a fixed item), and hidden makes MakeBox hide it after adding it.
struct ItemDef
{
    int min;    // main-axis minimum
    int prop;   // proportion
    bool hidden;
};

// Rectangles of the items, in order.
std::vector<wxRect> Rects(wxSizer *sizer)
{
    std::vector<wxRect> out;
    for (wxSizerItem *item : sizer->GetChildren())
        out.push_back(item->GetRect());
    return out;
}

// A box sizer of spacers: main-axis minimum as given, cross minimum 5.
wxMyBoxSizer *MakeBox(int orient, bool sameSize, const std::vector<ItemDef> &items)
{
    wxMyBoxSizer *sizer = new wxMyBoxSizer(orient, sameSize);
    for (const ItemDef &s : items) {
        // The cross size of 5 is below the 40 that LayOut gives the other axis, so it is wxEXPAND
        // that makes every item 40 across.
        wxSizerItem *item = orient == wxVERTICAL ? sizer->Add(5, s.min, s.prop, wxEXPAND)
                                                 : sizer->Add(s.min, 5, s.prop, wxEXPAND);
        // The item is hidden after Add, so it still sits in the child list and the sizer has to
        // skip it by itself.
        if (s.hidden)
            item->Show(false);
    }
    return sizer;
}

// Main-axis sizes after laying the sizer out at `main` x 40 (or 40 x main),
// checking on the way that shown items follow each other without gaps.
std::vector<int> LayOut(wxMyBoxSizer *sizer, int main)
{
    const bool vertical = sizer->IsVertical();
    // A non-zero origin shows whether item positions are offset by the sizer's own position.
    const wxPoint origin(7, 11);
    sizer->SetDimension(origin, vertical ? wxSize(40, main) : wxSize(main, 40));
    std::vector<int> sizes;
    // pos is where the next shown item has to start. Each item begins where the previous shown one
    // ended, so any gap or overlap fails the EXPECT_EQ.
    int pos = vertical ? origin.y : origin.x;
    for (wxSizerItem *item : sizer->GetChildren()) {
        // Hidden items are neither checked nor reported, so the result has one entry per shown
        // item, which is what expected in BoxCase holds.
        if (!item->IsShown())
            continue;
        const wxRect r = item->GetRect();
        EXPECT_EQ(vertical ? r.y : r.x, pos);
        EXPECT_EQ(vertical ? r.width : r.height, 40) << "expanded across";
        const int size = vertical ? r.height : r.width;
        pos += size;
        sizes.push_back(size);
    }
    return sizes;
}

struct BoxCase
{
    const char *name;
    int orient;
    bool sameSize;
    int main;
    std::vector<ItemDef> items;
    std::vector<int> expected;  // sizes of the shown items
};

TEST(MyBoxSizer, DistributesSpaceAsTabled)
{
    // Tracing the first case through ReferenceSizes: both items start at 10, leaving 80 pixels.
    // Their targets are 100/3 = 33 and 200/3 = 66, so the sweeps bring them to 33 and 66. The last
    // pixel goes to the first item in phase 1, because its target exceeds its minimum: 34/66. In
    // the first same-size case the three stretchable items start at 60 with targets of 230/3 = 76,
    // and the two leftover pixels go to the first two: 77, 77, 76.
    const BoxCase cases[] = {
        {"weights 1:2 give 34/66", wxVERTICAL, false, 100, {{10, 1}, {10, 2}}, {34, 66}},
        {"minimum 50 gives 50/50", wxVERTICAL, false, 100, {{50, 1}, {10, 2}}, {50, 50}},
        {"horizontal 1:2 gives 34/66", wxHORIZONTAL, false, 100, {{10, 1}, {10, 2}}, {34, 66}},
        {"fixed item keeps its minimum", wxVERTICAL, false, 300, {{30, 0}, {10, 1}}, {30, 270}},
        {"fixed items never grow", wxHORIZONTAL, false, 500, {{10, 0}, {20, 0}}, {10, 20}},
        {"remainder in list order when targets equal minimums", wxVERTICAL, false, 101,
         {{50, 1}, {50, 1}}, {51, 50}},
        {"same size: start at the largest, then grow", wxVERTICAL, true, 250,
         {{20, 0}, {40, 1}, {60, 1}, {50, 1}}, {20, 77, 77, 76}},
        {"same size at its minimum", wxHORIZONTAL, true, 200,
         {{20, 0}, {40, 1}, {60, 1}, {50, 1}}, {20, 60, 60, 60}},
        {"too small: fixed first, stretchable from what is left", wxVERTICAL, false, 25,
         {{10, 0}, {10, 1}, {20, 0}}, {10, 0, 15}},
        {"too small: stretchable get the rest in order", wxHORIZONTAL, false, 45,
         {{10, 0}, {20, 1}, {20, 1}}, {10, 20, 15}},
        {"hidden items take no space", wxVERTICAL, false, 100,
         {{10, 1}, {30, 0, true}, {10, 2}}, {34, 66}},
    };
    // Each case gets a fresh sizer, and SCOPED_TRACE adds the case name to any failure raised
    // inside LayOut.
    for (const BoxCase &c : cases) {
        SCOPED_TRACE(c.name);
        wxMyBoxSizer *sizer = MakeBox(c.orient, c.sameSize, c.items);
        EXPECT_EQ(LayOut(sizer, c.main), c.expected);
        delete sizer;
    }
}

TEST(MyBoxSizer, MinimumIsPlainSumOrSameSize)
{
    const std::vector<ItemDef> items = {{20, 0}, {40, 1}, {60, 2}, {50, 1}};
    wxMyBoxSizer *plain = MakeBox(wxVERTICAL, false, items);
    wxMyBoxSizer *same = MakeBox(wxVERTICAL, true, items);
    // Proportions play no part; same size counts every stretchable item as
    // large as the largest one.
    EXPECT_EQ(plain->GetMinSize(), wxSize(5, 170));
    EXPECT_EQ(same->GetMinSize(), wxSize(5, 20 + 3 * 60));
    // Only items with a non-zero proportion count as stretchable, which is three of the four.
    EXPECT_EQ(same->GetStretchCount(), 3);

    // Had the hidden 90 counted as the largest stretchable item, the minimum would be 20 + 90.
    // With it skipped, the minimum is 20 + 30 = 50.
    wxMyBoxSizer *hidden = MakeBox(wxHORIZONTAL, true, {{20, 0}, {90, 1, true}, {30, 1}});
    EXPECT_EQ(hidden->GetMinSize(), wxSize(50, 5)) << "hidden items count for nothing";
    delete plain;
    delete same;
    delete hidden;
}

// Cross-axis placement of a single 20 x 10 spacer in a 100 x 50 vertical sizer.
TEST(MyBoxSizer, CrossAxisAlignment)
{
    struct
    {
        int flag;
        int x, width;
    } cases[] = {
        {0, 0, 20},
        {wxEXPAND, 0, 100},
        {wxALIGN_RIGHT, 80, 20},
        {wxALIGN_CENTER_HORIZONTAL, 40, 20},
        {wxCENTER, 40, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flag);
        wxMyBoxSizer sizer(wxVERTICAL);
        // With proportion 0 the item keeps its 10 pixels of height at the top, y 4, in every case.
        // Even wxCENTER moves it only across: (100 - 20) / 2 = 40.
        sizer.Add(20, 10, 0, c.flag);
        sizer.SetDimension(wxPoint(3, 4), wxSize(100, 50));
        EXPECT_EQ(sizer.GetItem((size_t)0)->GetRect(), wxRect(3 + c.x, 4, c.width, 10));
    }
    // An item wider than the sizer is cut to the sizer's width.
    wxMyBoxSizer sizer(wxHORIZONTAL);
    // Here the cut is on the height: 80 becomes 50, and the rect stays at y 0 despite
    // wxALIGN_BOTTOM.
    sizer.Add(10, 80, 0, wxALIGN_BOTTOM);
    sizer.SetDimension(wxPoint(0, 0), wxSize(100, 50));
    EXPECT_EQ(sizer.GetItem((size_t)0)->GetRect(), wxRect(0, 0, 10, 50));
}

TEST(MyBoxSizer, AddSpacerRunsAlongTheMainAxis)
{
    wxMyBoxSizer v(wxVERTICAL), h(wxHORIZONTAL);
    // AddSpacer makes an item whose size runs along the main axis and is 0 across.
    EXPECT_EQ(v.AddSpacer(7)->GetMinSize(), wxSize(0, 7));
    EXPECT_EQ(h.AddSpacer(7)->GetMinSize(), wxSize(7, 0));
}

// The straightforward reading of the distribution: pixel by pixel, sweep by
// sweep, in three phases. The sizer computes the sweeps in closed form; both
// must agree on every layout.
std::vector<int> ReferenceSizes(const std::vector<ItemDef> &items, bool sameSize, int main)
{
    // Hidden items are dropped first, so they take no space and play no part in the largest
    // minimum or in the proportions.
    std::vector<ItemDef> shown;
    for (const ItemDef &s : items)
        if (!s.hidden)
            shown.push_back(s);
    // largest counts only stretchable items and stays 0 without sameSize, so total is then the
    // plain sum of the minimums.
    int largest = 0;
    for (const ItemDef &s : shown)
        if (s.prop && sameSize && s.min > largest)
            largest = s.min;
    int total = 0;
    for (const ItemDef &s : shown)
        total += (s.prop && sameSize) ? largest : s.min;

    std::vector<int> size(shown.size(), 0);
    // Used when the space is too small for all minimums. Pass 0 fills the fixed items and pass 1
    // the stretchable ones; each gets its own minimum or whatever is left, and 0 once nothing
    // remains. For 25 pixels with a fixed 10, a stretchable 10 and a fixed 20, the result is 10,
    // then 15, then 0 for the stretchable item. In this path, same-size items are capped by their
    // own minimum, not by largest.
    if (main < total) {
        int remaining = main;
        for (int pass = 0; pass < 2; pass++)
            for (size_t i = 0; i < shown.size(); i++) {
                if ((shown[i].prop != 0) != (pass == 1))
                    continue;
                size[i] = remaining > 0 ? std::min(shown[i].min, remaining) : 0;
                remaining -= size[i];
            }
        return size;
    }
    // Every item starts at its minimum, or at largest for a same-size stretchable item. fixed sums
    // the items with proportion 0, which keep their size from here on.
    int totalProp = 0, fixed = 0, all = 0, stretch = 0;
    for (size_t i = 0; i < shown.size(); i++) {
        size[i] = (shown[i].prop && sameSize) ? largest : shown[i].min;
        if (shown[i].prop) {
            totalProp += shown[i].prop;
            stretch++;
        } else {
            fixed += size[i];
        }
        all += size[i];
    }
    // Targets divide the space not taken by fixed items, not just the leftover, so space includes
    // the stretchable items' own starting sizes.
    const int space = main - fixed;
    int left = main - all;
    std::vector<int> target(shown.size(), 0);
    for (size_t i = 0; i < shown.size(); i++)
        if (shown[i].prop)
            target[i] = std::max((int)((double)space / totalProp * shown[i].prop), shown[i].min);
    // Phase 0 grows items still below their target. Phase 1 also grows items whose target exceeds
    // their minimum, and phase 2 grows every stretchable item. Each sweep gives at most one pixel
    // per item, in list order, and a sweep that gives nothing moves on to the next phase, so
    // leftover pixels land on the first items. Phase 2 always takes a pixel, so the loop ends.
    int phase = 0;
    // With no stretchable item the leftover pixels stay unused, which is why fixed items never
    // grow.
    while (left > 0 && stretch > 0) {
        bool took = false;
        for (size_t i = 0; i < shown.size() && left > 0; i++) {
            if (!shown[i].prop)
                continue;
            const bool below = size[i] < target[i];
            const bool eligible = phase == 0   ? below
                                  : phase == 1 ? (below || target[i] > shown[i].min)
                                               : true;
            if (eligible) {
                size[i]++;
                left--;
                took = true;
            }
        }
        if (!took)
            phase++;
    }
    return size;
}

TEST(MyBoxSizer, ClosedFormMatchesPixelSweeps)
{
    // The fixed seed makes any failing round repeatable, and the failure message names the round.
    std::mt19937 rng(20240611);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 3000; round++) {
        std::vector<ItemDef> items(pick(1, 7));
        for (ItemDef &s : items) {
            s.min = pick(0, 80);
            // About a quarter of the items are fixed. The rest get proportions of 1 to 5,
            // sometimes scaled by 100, which produces large totals of proportions.
            s.prop = pick(0, 3) == 0 ? 0 : pick(1, 5) * (pick(0, 1) ? 1 : 100);
            s.hidden = pick(0, 9) == 0;
        }
        const bool sameSize = pick(0, 1) == 1;
        // Minimums add up to at most 7 * 80 = 560, so main values from 0 to 900 exercise both the
        // too-small path and the growing path.
        const int main = pick(0, 900);
        const int orient = pick(0, 1) ? wxVERTICAL : wxHORIZONTAL;
        wxMyBoxSizer *sizer = MakeBox(orient, sameSize, items);
        const std::vector<int> got = LayOut(sizer, main);
        const std::vector<int> want = ReferenceSizes(items, sameSize, main);
        delete sizer;
        // ASSERT_EQ ends the test at the first mismatch instead of reporting every later round.
        ASSERT_EQ(got, want) << "round " << round << " main " << main << " same " << sameSize;
    }
}

// ---------------------------------------------------------------------------

// A grid of 10 x 10 spacers with wxEXPAND.
wxMyFlexGridSizer *MakeGrid(int rows, int cols, int count, int vgap, int hgap)
{
    // Each spacer is 10 x 10 with wxEXPAND, so it fills its whole cell.
    wxMyFlexGridSizer *grid = new wxMyFlexGridSizer(rows, cols, vgap, hgap);
    for (int i = 0; i < count; i++)
        grid->Add(10, 10, 0, wxEXPAND);
    return grid;
}

TEST(MyFlexGridSizer, GrowableColumnsShareByProportion)
{
    wxMyFlexGridSizer *grid = MakeGrid(1, 2, 2, 0, 0);
    grid->AddGrowableCol(0, 100);
    grid->AddGrowableCol(1, 100);
    ASSERT_EQ(grid->GetMinSize(), wxSize(20, 10));
    // The 101 extra pixels split as 50 and 51 at equal proportions, with the odd pixel going to
    // the later column. The box sizer instead gives leftover pixels to the first items.
    grid->SetDimension(wxPoint(0, 0), wxSize(20 + 101, 10));
    const std::vector<wxRect> r = Rects(grid);
    EXPECT_EQ(r[0], wxRect(0, 0, 10 + 50, 10));
    EXPECT_EQ(r[1], wxRect(60, 0, 10 + 51, 10));

    // Unequal proportions, and rows growing the same way.
    wxMyFlexGridSizer *g2 = MakeGrid(2, 2, 4, 3, 3);
    g2->AddGrowableCol(1, 1);
    g2->AddGrowableRow(0, 1);
    g2->AddGrowableRow(1, 3);
    // The minimum is 10 + 3 + 10 = 23 each way, so 40 pixels are extra. Column 1 alone is growable
    // and takes all 40, for a width of 50. Rows at 1:3 take 10 and 30, for heights of 20 and 40,
    // and the lower row starts at 5 + 20 + 3 = 28.
    g2->SetDimension(wxPoint(5, 5), wxSize(23 + 40, 23 + 40));
    const std::vector<wxRect> q = Rects(g2);
    EXPECT_EQ(q[0], wxRect(5, 5, 10, 20));
    EXPECT_EQ(q[1], wxRect(18, 5, 50, 20));
    EXPECT_EQ(q[3], wxRect(18, 28, 50, 40));
    delete grid;
    delete g2;
}

TEST(MyFlexGridSizer, EvenSplitWhenProportionsAreZero)
{
    wxMyFlexGridSizer *grid = MakeGrid(1, 3, 3, 0, 0);
    grid->AddGrowableCol(0);
    grid->AddGrowableCol(2);
    // Growable columns added without a proportion share the 7 extra pixels evenly as 3 and 4, with
    // the odd pixel again going to the later column.
    grid->SetDimension(wxPoint(0, 0), wxSize(30 + 7, 10));
    EXPECT_EQ(grid->GetColWidths(), (std::vector<int>{13, 10, 14}));
    delete grid;
}

TEST(MyFlexGridSizer, HiddenColumnTakesNoWidthAndNoGap)
{
    // A grid of 2 rows by 3 columns, with vgap 4 and hgap 5. Hiding items 1 and 4 empties column 1
    // in both rows.
    wxMyFlexGridSizer *grid = MakeGrid(2, 3, 6, 4, 5);
    grid->GetItem((size_t)1)->Show(false);
    grid->GetItem((size_t)4)->Show(false);
    grid->AddGrowableCol(1, 100);  // hidden: gets nothing
    grid->AddGrowableCol(2, 100);
    // The hidden column drops out along with one of its two gaps, giving 10 + 5 + 10 wide; the two
    // rows and their gap give 24 high.
    EXPECT_EQ(grid->GetMinSize(), wxSize(10 + 5 + 10, 24));
    grid->SetDimension(wxPoint(0, 0), wxSize(25 + 9, 24));
    // -1 marks the hidden column. All 9 extra pixels go to column 2, making it 10 + 9 = 19 wide,
    // and it starts at 10 + 5 = 15.
    EXPECT_EQ(grid->GetColWidths(), (std::vector<int>{10, -1, 19}));
    const std::vector<wxRect> r = Rects(grid);
    EXPECT_EQ(r[2], wxRect(15, 0, 19, 10));
    EXPECT_EQ(r[5], wxRect(15, 14, 19, 10));

    // A row of hidden items likewise.
    wxMyFlexGridSizer *rows = MakeGrid(3, 1, 3, 4, 0);
    rows->GetItem((size_t)1)->Show(false);
    EXPECT_EQ(rows->GetMinSize(), wxSize(10, 24));
    rows->SetDimension(wxPoint(0, 0), wxSize(10, 24));
    // With row 1 hidden, row 2 follows row 0 after a single gap: 10 + 4 = 14.
    EXPECT_EQ(rows->GetItem((size_t)2)->GetRect().y, 14);
    delete grid;
    delete rows;
}

TEST(MyFlexGridSizer, EachDirectionAlignsOnItsOwn)
{
    // The cell is 50 x 40 and the item 10 x 10. An alignment flag overrides wxEXPAND only in its
    // own direction: centring vertically gives y = (40 - 10) / 2 = 15 while the width still fills
    // 50, and wxALIGN_CENTER cancels expansion in both directions.
    struct
    {
        int flag;
        wxRect rect;
    } cases[] = {
        {wxEXPAND | wxALIGN_CENTER_VERTICAL, wxRect(0, 15, 50, 10)},
        {wxEXPAND | wxALIGN_CENTER_HORIZONTAL, wxRect(20, 0, 10, 40)},
        {wxEXPAND, wxRect(0, 0, 50, 40)},
        {wxALIGN_RIGHT | wxALIGN_BOTTOM, wxRect(40, 30, 10, 10)},
        {0, wxRect(0, 0, 10, 10)},
        {wxEXPAND | wxALIGN_CENTER, wxRect(20, 15, 10, 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flag);
        // Both the single column and the single row are growable, so the cell takes the whole 50 x
        // 40.
        wxMyFlexGridSizer grid(1, 1, 0, 0);
        grid.Add(10, 10, 0, c.flag);
        grid.AddGrowableCol(0, 100);
        grid.AddGrowableRow(0, 100);
        grid.SetDimension(wxPoint(0, 0), wxSize(50, 40));
        EXPECT_EQ(grid.GetItem((size_t)0)->GetRect(), c.rect);
    }
}

TEST(MyFlexGridSizer, IsNotAFlexGridSizer)
{
    // wxDynamicCast's own check, without the macro's static downcast (which
    // the undefined-behaviour sanitizer rightly rejects for a wrong class).
    wxMyFlexGridSizer grid(1, 1, 0, 0);
    wxSizer *asSizer = &grid;
    // wxMyFlexGridSizer derives from wxGridSizer but not from wxFlexGridSizer, and wxMyBoxSizer
    // derives from wxSizer but not from wxBoxSizer. A dynamic cast to either stock class therefore
    // returns null for these sizers.
    EXPECT_EQ(wxCheckDynamicCast(asSizer, wxCLASSINFO(wxFlexGridSizer)), nullptr);
    EXPECT_NE(wxCheckDynamicCast(asSizer, wxCLASSINFO(wxGridSizer)), nullptr);
    EXPECT_EQ(wxString(asSizer->GetClassInfo()->GetClassName()), "wxMyFlexGridSizer");

    wxMyBoxSizer box(wxVERTICAL);
    asSizer = &box;
    EXPECT_EQ(wxCheckDynamicCast(asSizer, wxCLASSINFO(wxBoxSizer)), nullptr);
    EXPECT_NE(wxCheckDynamicCast(asSizer, wxCLASSINFO(wxSizer)), nullptr);
    EXPECT_EQ(wxString(asSizer->GetClassInfo()->GetClassName()), "wxMyBoxSizer");
    EXPECT_EQ(wxString(asSizer->GetClassInfo()->GetBaseClassName1()), "wxSizer");
}

TEST(MyFlexGridSizer, FullGridGrowsARowInsteadOfOverfilling)
{
    // Two complete rows of two; a fifth item (appended or inserted) must
    // neither assert nor fall outside the arrays.
    wxMyFlexGridSizer *grid = MakeGrid(2, 2, 4, 0, 0);
    // The fifth item arrives when every cell is full, so the grid gains a third row, giving rows *
    // cols = 6.
    grid->Add(10, 20, 0, wxEXPAND);
    // Inserting the 30 x 10 spacer at index 0 shifts every other item one cell on, so the 10 x 20
    // spacer ends up as item 5, in row 2, column 1.
    grid->Insert(0, 30, 10, 0, wxEXPAND);
    EXPECT_EQ(grid->GetItemCount(), 6u);
    EXPECT_EQ(grid->GetRows() * grid->GetCols(), 6);
    // Column 0 is as wide as its widest item, 30, and row 2 as tall as the 20-high item, which
    // gives 40 x 40.
    EXPECT_EQ(grid->GetMinSize(), wxSize(30 + 10, 10 + 10 + 20));
    grid->SetDimension(wxPoint(0, 0), wxSize(40, 40));
    EXPECT_EQ(grid->GetItem((size_t)5)->GetRect(), wxRect(30, 20, 10, 20));
    delete grid;

    // Rows shrunk by hand below what the items need: layout still covers
    // every item.
    wxMyFlexGridSizer *shrunk = MakeGrid(3, 2, 6, 0, 0);
    // SetRows(1) leaves six items for a single row of two. The minimum of 20 x 30 shows that
    // layout still uses three rows.
    shrunk->SetRows(1);
    EXPECT_EQ(shrunk->GetMinSize(), wxSize(20, 30));
    shrunk->SetDimension(wxPoint(0, 0), wxSize(20, 30));
    EXPECT_EQ(shrunk->GetItem((size_t)5)->GetRect(), wxRect(10, 20, 10, 10));
    delete shrunk;
}

TEST(MyFlexGridSizer, GrowableIndicesAreBounded)
{
    // With rows at 0, three items in two columns make two rows.
    wxMyFlexGridSizer *grid = MakeGrid(0, 2, 3, 0, 0);  // rows follow the items
    grid->AddGrowableCol(2, 100);                        // beyond the fixed columns
    EXPECT_FALSE(grid->IsColGrowable(2));
    grid->AddGrowableRow(7, 100);                        // kept, but no such row
    // Beyond any int; where size_t is wider than 32 bits, also one whose low
    // word names row 1.
    std::vector<size_t> beyond = {(size_t)INT_MAX + 1, SIZE_MAX};
    if (SIZE_MAX > UINT_MAX) beyond.push_back((size_t)UINT_MAX + 2);
    // The heights checked below stay {10, 10}, so none of these oversized indices reached row 1,
    // including the one whose low word is 1.
    for (size_t idx : beyond) grid->AddGrowableRow(idx, 100);
    EXPECT_TRUE(grid->IsRowGrowable(7));
    for (size_t idx : beyond) EXPECT_FALSE(grid->IsRowGrowable(idx)) << idx;
    grid->SetDimension(wxPoint(0, 0), wxSize(100, 100));
    // Row 7 is kept but no such row exists, so no row grows and the extra height stays unused.
    EXPECT_EQ(grid->GetRowHeights(), (std::vector<int>{10, 10}));
    EXPECT_EQ(grid->GetColWidths(), (std::vector<int>{10, 10}));

    grid->AddGrowableRow(1, 100);
    grid->RemoveGrowableRow(7);
    EXPECT_FALSE(grid->IsRowGrowable(7));
    grid->SetDimension(wxPoint(0, 0), wxSize(100, 100));
    // Once row 1 is growable, it takes all 100 - 10 = 90 pixels beyond row 0.
    EXPECT_EQ(grid->GetRowHeights(), (std::vector<int>{10, 90}));
    delete grid;
}

// ---------------------------------------------------------------------------

TEST(MyStaticBoxSizer, PlacesItemsInsideTheBox)
{
    wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "box");
    wxPanel *panel = new wxPanel(frame);
    wxMyStaticBoxSizer *sizer = new wxMyStaticBoxSizer(wxVERTICAL, panel, "Frame");
    wxStaticBox *box = sizer->GetStaticBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetName(), "groupBox");
    // The sizer registers itself as the box's containing sizer.
    EXPECT_EQ(box->GetContainingSizer(), sizer);

    sizer->Add(30, 20, 0, wxEXPAND);
    int top = 0, other = 0;
    // top is the border above the items and other the border on each remaining side; the expected
    // minimum and item rectangle below are built from them.
    box->GetBordersForSizer(&top, &other);
    const wxSize min = sizer->GetMinSize();
    EXPECT_GE(min.x, 30 + 2 * other);
    // The box's best width is also a lower bound on the sizer's minimum width.
    EXPECT_GE(min.x, box->GetBestSize().x);
    EXPECT_EQ(min.y, 20 + top + other);

    // The box has no child windows: items are its siblings, placed in the
    // parent's coordinates inside the borders.
    sizer->SetDimension(wxPoint(10, 12), wxSize(200, 100));
    // The box takes the sizer's whole rectangle.
    EXPECT_EQ(box->GetRect(), wxRect(10, 12, 200, 100));
    EXPECT_EQ(sizer->GetItem((size_t)0)->GetRect(),
              wxRect(10 + other, 12 + top, 200 - 2 * other, 20));
    EXPECT_EQ(sizer->GetPosition(), wxPoint(10, 12));
    EXPECT_EQ(sizer->GetSize(), wxSize(200, 100));

    // ShowItems(false) also hides the box itself.
    sizer->ShowItems(false);
    EXPECT_FALSE(box->IsShown());
    EXPECT_FALSE(sizer->AreAnyItemsShown());
    sizer->ShowItems(true);
    EXPECT_TRUE(sizer->AreAnyItemsShown());

    // Destroying the window tree first leaves the sizer without its box;
    // deleting the sizer afterwards must not touch it.
    delete frame;
    // Deleting the frame destroyed the box along with the window tree, and the sizer's pointer to
    // it is now null.
    EXPECT_EQ(sizer->GetStaticBox(), nullptr);
    delete sizer;
}

TEST(MyStaticBoxSizer, DeletingTheSizerKeepsWindowsInsideTheBox)
{
    wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "box");
    wxPanel *panel = new wxPanel(frame);
    wxMyStaticBoxSizer *sizer = new wxMyStaticBoxSizer(wxHORIZONTAL, panel, "Frame");
    // This window's parent is the box rather than the panel.
    wxStaticText *inside = new wxStaticText(sizer->GetStaticBox(), wxID_ANY, "inside");
    sizer->Add(inside);
    sizer->SetDimension(wxPoint(10, 10), wxSize(300, 80));
    // Windows made inside the box are placed in the box's own coordinates.
    EXPECT_EQ(sizer->GetItem((size_t)0)->GetRect().GetPosition(), wxPoint(0, 0));
    delete sizer;
    // Deleting the sizer reparents such windows to the panel, so they live on until the frame is
    // deleted.
    EXPECT_EQ(inside->GetParent(), panel) << "moved to the box's parent, not destroyed";
    delete frame;
}

}  // namespace
