// Layout speed of the backend's own sizers against wxWidgets' own box and
// flex grid sizers, on the same tree of about 1000 leaves in nested groups,
// in the same run. Prints ours / wx for a tree of spacers only, for a tree
// in which every tenth leaf is a small control, and for a window of 1000
// controls (labels, buttons and check boxes in turn).
//
// Run under an X server (xvfb-run) from a Release build.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../backend/wxsizer.h"
#include "velkara/backend.h"

namespace {

int g_asserts = 0;

void CountAssert(const wxString &file, int line, const wxString &func, const wxString &cond,
                 const wxString &msg)
{
    if (g_asserts++ < 5)
        fprintf(stderr, "wx assertion %s:%d %s %s\n", (const char *)file.utf8_str(), line,
                (const char *)cond.utf8_str(), (const char *)msg.utf8_str());
}

// Makes the sizers of one of the two kinds.
struct Kind
{
    bool ours;
    wxSizer *Box(int orient) const
    {
        return ours ? (wxSizer *)new wxMyBoxSizer(orient) : (wxSizer *)new wxBoxSizer(orient);
    }
    wxSizer *Grid(int rows, int cols, int gap) const
    {
        return ours ? (wxSizer *)new wxMyFlexGridSizer(rows, cols, gap, gap)
                    : (wxSizer *)new wxFlexGridSizer(rows, cols, gap, gap);
    }
    void GrowCol(wxSizer *grid, int col) const
    {
        if (ours)
            static_cast<wxMyFlexGridSizer *>(grid)->AddGrowableCol(col, 100);
        else
            static_cast<wxFlexGridSizer *>(grid)->AddGrowableCol(col, 100);
    }
    void GrowRow(wxSizer *grid, int row) const
    {
        if (ours)
            static_cast<wxMyFlexGridSizer *>(grid)->AddGrowableRow(row, 100);
        else
            static_cast<wxFlexGridSizer *>(grid)->AddGrowableRow(row, 100);
    }
};

const int kGap = 4;
const int kSections = 10, kGroups = 10, kLeaves = 10;  // 1000 leaves

struct Builder
{
    Kind kind;
    wxWindow *parent;
    int every;  // a control every this many leaves; 0: spacers only
    int leafCount = 0;

    // Adds one leaf: a spacer, or every `every`-th time a small control.
    void Leaf(wxSizer *sizer, bool grows, int flag)
    {
        const int n = leafCount++;
        const int proportion = grows ? 100 : 0;
        if (every && n % every == 0) {
            const wxString label = wxString::Format("L%d", n);
            wxWindow *w;
            if (every > 1 || n % 3 == 0)
                w = new wxStaticText(parent, wxID_ANY, label);
            else if (n % 3 == 1)
                w = new wxButton(parent, wxID_ANY, label);
            else
                w = new wxCheckBox(parent, wxID_ANY, label);
            sizer->Add(w, proportion, flag);
        } else {
            sizer->Add(8 + n % 13, 6 + n % 7, proportion, flag);
        }
    }

    // A box group of leaves with a gap between neighbours.
    wxSizer *BoxGroup(int orient)
    {
        wxSizer *box = kind.Box(orient);
        const bool vertical = orient == wxVERTICAL;
        for (int i = 0; i < kLeaves; i++) {
            if (i)
                box->Add(vertical ? 0 : kGap, vertical ? kGap : 0);
            const bool grows = i % 3 != 1;
            const int cross = vertical ? wxALIGN_CENTER_HORIZONTAL : wxALIGN_CENTER_VERTICAL;
            Leaf(box, grows, i % 2 ? (int)wxEXPAND : cross);
        }
        return box;
    }

    // A column group of leaves, two columns.
    wxSizer *GridGroup()
    {
        wxSizer *grid = kind.Grid(kLeaves / 2, 2, kGap);
        for (int i = 0; i < kLeaves; i++)
            Leaf(grid, false, i % 2 ? (int)wxEXPAND : (int)wxALIGN_CENTER_VERTICAL);
        kind.GrowCol(grid, 1);
        kind.GrowRow(grid, kLeaves / 2 - 1);
        return grid;
    }

    wxSizer *Tree()
    {
        wxSizer *root = kind.Box(wxVERTICAL);
        for (int s = 0; s < kSections; s++) {
            if (s)
                root->Add(0, kGap);
            wxSizer *section;
            if (s % 3 == 2) {
                // Sub-groups laid out in a grid of five columns.
                section = kind.Grid(kGroups / 5, 5, kGap);
                for (int g = 0; g < kGroups; g++)
                    section->Add(g % 2 ? BoxGroup(wxVERTICAL) : GridGroup(), 0, wxEXPAND);
                for (int c = 0; c < 5; c++)
                    kind.GrowCol(section, c);
                kind.GrowRow(section, 0);
            } else {
                const int orient = s % 3 == 0 ? wxHORIZONTAL : wxVERTICAL;
                section = kind.Box(orient);
                for (int g = 0; g < kGroups; g++) {
                    if (g)
                        section->Add(orient == wxVERTICAL ? 0 : kGap,
                                     orient == wxVERTICAL ? kGap : 0);
                    wxSizer *sub = g % 3 == 2 ? GridGroup()
                                              : BoxGroup(g % 2 ? wxHORIZONTAL : wxVERTICAL);
                    section->Add(sub, 100, wxEXPAND);
                }
            }
            root->Add(section, s % 2 ? 100 : 0, wxEXPAND);
        }
        return root;
    }
};

// Seconds for `repeat` layouts, alternating between two window sizes so that
// every layout moves items.
double TimeLayouts(wxSizer *root, int repeat)
{
    const wxSize sizes[2] = {root->GetMinSize() + wxSize(700, 500),
                             root->GetMinSize() + wxSize(450, 300)};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeat; i++)
        root->SetDimension(wxPoint(0, 0), sizes[i & 1]);
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    return d.count();
}

// Median over several rounds of ours/wx, each round timing both trees back
// to back.
double Ratio(wxFrame *frame, int controls, int repeat, int rounds, int *leaves,
             double *oursMicros, double *wxMicros)
{
    wxPanel *oursPanel = new wxPanel(frame);
    wxPanel *wxPanelBase = new wxPanel(frame);
    Builder oursBuilder{Kind{true}, oursPanel, controls};
    Builder wxBuilder{Kind{false}, wxPanelBase, controls};
    wxSizer *ours = oursBuilder.Tree();
    wxSizer *theirs = wxBuilder.Tree();
    *leaves = oursBuilder.leafCount;

    TimeLayouts(ours, repeat / 4 + 1);  // warm up both
    TimeLayouts(theirs, repeat / 4 + 1);
    std::vector<double> ratios, a, b;
    for (int r = 0; r < rounds; r++) {
        a.push_back(TimeLayouts(ours, repeat));
        b.push_back(TimeLayouts(theirs, repeat));
        ratios.push_back(a.back() / b.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    *oursMicros = a[a.size() / 2] * 1e6 / repeat;
    *wxMicros = b[b.size() / 2] * 1e6 / repeat;

    delete ours;
    delete theirs;
    oursPanel->Destroy();
    wxPanelBase->Destroy();
    return ratios[ratios.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    wxSetAssertHandler(CountAssert);
    // The plug-in's objects are linked in directly: the subsystems are
    // registered here, as the plug-in does when it starts.
    RegisterListSubsystem();
    RegisterDisplaySubsystem();
    wxApp::SetInstance(new wxApp);
    int wxArgc = 0;
    if (!wxEntryStart(wxArgc, (wxChar **)nullptr) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "layout bench: cannot start wxWidgets (no display?)\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);

    const int repeat = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int rounds = 7;
    wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "layout bench");

    int leaves = 0;
    double us = 0, uw = 0;
    frame->Show();
    const double spacers = Ratio(frame, 0, repeat, rounds, &leaves, &us, &uw);
    printf("layout spacers only: %d leaves, %d layouts x %d rounds, %.1f us vs %.1f us a layout: "
           "ours/wx = %.3f\n",
           leaves, repeat, rounds, us, uw, spacers);
    const int repeatMixed = repeat / 4 + 1;
    const double mixed = Ratio(frame, 10, repeatMixed, rounds, &leaves, &us, &uw);
    printf("layout with controls: %d leaves (every tenth a label), %d layouts x %d rounds, "
           "%.1f us vs %.1f us a layout: ours/wx = %.3f\n",
           leaves, repeatMixed, rounds, us, uw, mixed);
    const int repeatWidgets = repeat / 20 + 1;
    const double widgets = Ratio(frame, 1, repeatWidgets, rounds, &leaves, &us, &uw);
    printf("layout of a window of %d controls, %d layouts x %d rounds, "
           "%.1f us vs %.1f us a layout: ours/wx = %.3f\n",
           leaves, repeatWidgets, rounds, us, uw, widgets);
    if (g_asserts)
        printf("wx assertions: %d\n", g_asserts);

    delete frame;
    wxTheApp->OnExit();
    wxEntryCleanup();
    return g_asserts ? 1 : 0;
}
