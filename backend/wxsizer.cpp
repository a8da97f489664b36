// The backend's own sizers; see wxsizer.h.
#include "wxsizer.h"

#include <wx/window.h>

#include "wxleast.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

wxIMPLEMENT_CLASS(wxMyBoxSizer, wxSizer);
wxIMPLEMENT_CLASS(wxMyStaticBoxSizer, wxMyBoxSizer);
wxIMPLEMENT_CLASS(wxMyFlexGridSizer, wxGridSizer);

namespace {

// One shown item of a box sizer during a layout pass.
struct BoxSlot
{
    wxSizerItem *item;
    int minMain;   // main-axis minimum with border, after the inform pass
    int minCross;  // cross-axis minimum with border
    int prop;      // proportion; non-zero means stretchable
    int size;      // main-axis size handed out
    int target;    // proportional share (stretchable items only)
};

inline int MainOf(const wxSize &s, bool vertical) { return vertical ? s.y : s.x; }
inline int CrossOf(const wxSize &s, bool vertical) { return vertical ? s.x : s.y; }

inline int ClampToInt(int64_t v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

// trunc(space / totalProp * prop) in double precision, as an int.
int ProportionalShare(int64_t space, int64_t totalProp, int prop)
{
    if (totalProp == 0)
        return 0;
    const double t = std::trunc((double)space / (double)totalProp * (double)prop);
    if (!(t < (double)INT_MAX))
        return INT_MAX;
    if (!(t > (double)INT_MIN))
        return INT_MIN;
    return (int)t;
}

// Hands out `left` pixels to the stretchable slots, one pixel per eligible
// item per sweep in list order, stopping the moment nothing is left:
//   phase A: items below their target;
//   phase B: (entered when a phase A sweep gave nothing) items below their
//            target or whose target is above their own minimum;
//   phase C: (entered when a phase B sweep gave nothing) every item.
// The sweeps are not run one by one: the number of complete sweeps is
// computed and only the last, partial sweep is walked, which gives the same
// sizes in time independent of the amount of space.
void DistributePixels(std::vector<BoxSlot> &slots, int64_t left)
{
    if (left <= 0)
        return;

    // Phase A. A complete sweep number j gives a pixel to every item whose
    // deficit is at least j, so k complete sweeps cost sum(min(deficit, k)).
    int64_t sumDeficit = 0;
    int maxDeficit = 0;
    for (const BoxSlot &s : slots) {
        if (s.prop == 0 || s.size >= s.target)
            continue;
        const int d = s.target - s.size;
        sumDeficit += d;
        if (d > maxDeficit)
            maxDeficit = d;
    }
    if (sumDeficit > 0) {
        if (left >= sumDeficit) {
            for (BoxSlot &s : slots)
                if (s.prop != 0 && s.size < s.target)
                    s.size = s.target;
            left -= sumDeficit;
        } else {
            auto cost = [&slots](int k) {
                int64_t g = 0;
                for (const BoxSlot &s : slots)
                    if (s.prop != 0 && s.size < s.target)
                        g += std::min(s.target - s.size, k);
                return g;
            };
            // Largest k with cost(k) <= left; cost(maxDeficit) > left.
            int lo = 0, hi = maxDeficit;
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                if (cost(mid) <= left)
                    lo = mid;
                else
                    hi = mid;
            }
            for (BoxSlot &s : slots) {
                if (s.prop == 0 || s.size >= s.target)
                    continue;
                const int give = std::min(s.target - s.size, lo);
                s.size += give;
                left -= give;
            }
            // The partial sweep k + 1 uses up the rest.
            for (BoxSlot &s : slots) {
                if (left <= 0)
                    break;
                if (s.prop != 0 && s.size < s.target) {
                    s.size++;
                    left--;
                }
            }
            return;
        }
    }
    if (left <= 0)
        return;

    // Phase B: every item has reached its target now, so the eligible set is
    // fixed: the items whose target is above their own minimum. Phase C, when
    // there are none, takes every stretchable item.
    int eligible = 0;
    for (const BoxSlot &s : slots)
        if (s.prop != 0 && s.target > s.minMain)
            eligible++;
    const bool phaseC = eligible == 0;
    if (phaseC)
        for (const BoxSlot &s : slots)
            if (s.prop != 0)
                eligible++;
    if (eligible == 0)
        return;

    const int64_t each = left / eligible;
    int64_t extra = left % eligible;
    for (BoxSlot &s : slots) {
        if (s.prop == 0 || (!phaseC && s.target <= s.minMain))
            continue;
        int64_t give = each;
        if (extra > 0) {
            give++;
            extra--;
        }
        s.size = ClampToInt((int64_t)s.size + give);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// GTK's least room
//
// GTK lays a widget out within the room wx gives it and complains at every
// layout of one given less than its own minimum ("size >= 0" in a scroll
// bar or a notebook's tabs, "Negative content height" in a font button),
// then draws it wrong anyway. wx's minimum of a control is what GTK asked for
// when wx last measured it, which a new font, a longer text or a squeezed
// window leaves behind. The sizers count every window item at no less than
// GTK's minimum for it, and place it at no less: a window squeezed below that
// has its content cut at its edge.

namespace {

// GTK's minimum of a window item with the item's border; 0 x 0 for a spacer
// or a sub-sizer (whose windows are counted on their own).
wxSize GtkLeastWithBorder(wxSizerItem *item)
{
    wxWindow *window = item->GetWindow();
    if (!window)
        return wxSize(0, 0);
    wxSize least = GtkLeastSize(window);
    if (least.x <= 0 && least.y <= 0)
        return least;
    const int flag = item->GetFlag(), border = item->GetBorder();
    if (flag & wxWEST)
        least.x += border;
    if (flag & wxEAST)
        least.x += border;
    if (flag & wxNORTH)
        least.y += border;
    if (flag & wxSOUTH)
        least.y += border;
    return least;
}

// The item's minimum with its border, at least GTK's.
wxSize LeastWithBorder(wxSizerItem *item)
{
    wxSize size = item->GetMinSizeWithBorder();
    size.IncTo(GtkLeastWithBorder(item));
    return size;
}

// The item's minimum measured again (sub-sizers included), at least GTK's.
wxSize CalcLeast(wxSizerItem *item)
{
    wxSize size = item->CalcMin();
    size.IncTo(GtkLeastWithBorder(item));
    return size;
}

// Gives the item size at pos, or GTK's minimum where that is more; returns
// the size given.
wxSize PlaceItem(wxSizerItem *item, const wxPoint &pos, wxSize size)
{
    size.IncTo(GtkLeastWithBorder(item));
    item->SetDimension(pos, size);
    return size;
}

} // namespace

// ---------------------------------------------------------------------------
// wxMyBoxSizer

wxMyBoxSizer::wxMyBoxSizer(int orient, bool sameSize)
    : m_orient(orient == wxVERTICAL ? wxVERTICAL : wxHORIZONTAL),
      m_stretchCount(0),
      m_largestStretchMin(0),
      m_sameSize(sameSize),
      m_calcMin(0, 0)
{
}

wxMyBoxSizer::~wxMyBoxSizer()
{
}

wxSizerItem *wxMyBoxSizer::AddSpacer(int size)
{
    return IsVertical() ? Add(0, size) : Add(size, 0);
}

wxSize wxMyBoxSizer::CalcMin()
{
    const bool vertical = IsVertical();
    m_stretchCount = 0;
    m_largestStretchMin = 0;
    int minMain = 0, minCross = 0;

    for (wxSizerItemList::compatibility_iterator node = m_children.GetFirst(); node;
         node = node->GetNext()) {
        wxSizerItem *item = node->GetData();
        if (!item->IsShown())
            continue;
        const wxSize s = CalcLeast(item);
        const int sMain = MainOf(s, vertical), sCross = CrossOf(s, vertical);
        if (item->GetProportion() != 0) {
            m_stretchCount++;
            if (m_sameSize) {
                // Counted below as stretch count x largest minimum.
                if (sMain > m_largestStretchMin)
                    m_largestStretchMin = sMain;
                if (sCross > minCross)
                    minCross = sCross;
                continue;
            }
        }
        minMain += sMain;
        if (sCross > minCross)
            minCross = sCross;
    }
    if (m_sameSize)
        minMain += m_stretchCount * m_largestStretchMin;

    m_calcMin = vertical ? wxSize(minCross, minMain) : wxSize(minMain, minCross);
    return m_calcMin;
}

void wxMyBoxSizer::RecalcSizes()
{
    RepositionChildren(m_calcMin);
}

void wxMyBoxSizer::RepositionChildren(const wxSize &WXUNUSED(minSize))
{
    if (m_children.IsEmpty())
        return;

    const bool vertical = IsVertical();
    const int main = MainOf(m_size, vertical);
    const int cross = CrossOf(m_size, vertical);
    const int crossDirection = vertical ? wxHORIZONTAL : wxVERTICAL;

    std::vector<BoxSlot> slots;
    slots.reserve(m_children.GetCount());

    // Inform pass: tell every shown item its cross size; items whose minimum
    // depends on it (wrapping text) may change their main-axis minimum.
    int delta = main - MainOf(m_calcMin, vertical);
    int64_t totalMin = 0;
    int stretchables = 0;
    for (wxSizerItemList::compatibility_iterator node = m_children.GetFirst(); node;
         node = node->GetNext()) {
        wxSizerItem *item = node->GetData();
        if (!item->IsShown())
            continue;
        const int before = MainOf(LeastWithBorder(item), vertical);
        item->InformFirstDirection(crossDirection, cross, delta);
        const wxSize after = LeastWithBorder(item);
        const int afterMain = MainOf(after, vertical);
        if (afterMain != before)
            delta -= afterMain - before;

        BoxSlot s;
        s.item = item;
        s.minMain = afterMain;
        s.minCross = CrossOf(after, vertical);
        s.prop = item->GetProportion();
        s.size = -1;
        s.target = 0;
        slots.push_back(s);

        if (s.prop != 0)
            stretchables++;
        totalMin += (s.prop != 0 && m_sameSize) ? m_largestStretchMin : afterMain;
    }
    if (vertical)
        m_calcMin.y = ClampToInt(totalMin);
    else
        m_calcMin.x = ClampToInt(totalMin);

    if (main < totalMin) {
        // Too small: fixed items first, in list order, then the stretchable
        // ones, each taking its minimum or what remains.
        int64_t remaining = main;
        for (int pass = 0; pass < 2; pass++) {
            for (BoxSlot &s : slots) {
                if ((s.prop != 0) != (pass == 1))
                    continue;
                int take = 0;
                if (remaining > 0)
                    take = (int)std::min<int64_t>(std::max(s.minMain, 0), remaining);
                s.size = take;
                remaining -= take;
            }
        }
    } else {
        int64_t totalProp = 0, fixedSum = 0, allSum = 0;
        for (BoxSlot &s : slots) {
            if (s.prop != 0) {
                s.size = m_sameSize ? m_largestStretchMin : std::max(s.minMain, 0);
                if (s.size < 0)
                    s.size = 0;
                totalProp += s.prop;
            } else {
                s.size = std::max(s.minMain, 0);
                fixedSum += s.size;
            }
            allSum += s.size;
        }
        const int64_t space = main - fixedSum;
        const int64_t left = main - allSum;
        for (BoxSlot &s : slots) {
            if (s.prop == 0)
                continue;
            s.target = ProportionalShare(space, totalProp, s.prop);
            if (s.target < s.minMain)
                s.target = s.minMain;
        }
        if (stretchables > 0)
            DistributePixels(slots, left);
    }

    // Placement along the main axis, aligned or expanded across it.
    wxPoint pt(m_position);
    for (const BoxSlot &s : slots) {
        wxSizerItem *item = s.item;
        const int flag = item->GetFlag();
        int crossSize = s.minCross;
        if ((flag & (int)(wxEXPAND | wxSHAPED)) || crossSize > cross) {
            crossSize = cross;
            const int maxCross = CrossOf(item->GetMaxSizeWithBorder(), vertical);
            if (maxCross >= 0 && maxCross < cross)
                crossSize = maxCross;
        }
        if (crossSize < 0)
            crossSize = 0;

        wxPoint pos(pt);
        int &crossPos = vertical ? pos.x : pos.y;
        const int endFlag = vertical ? (int)wxALIGN_RIGHT : (int)wxALIGN_BOTTOM;
        const int centreFlag = (int)wxCENTER |
            (vertical ? (int)wxALIGN_CENTER_HORIZONTAL : (int)wxALIGN_CENTER_VERTICAL);
        if (flag & endFlag)
            crossPos += cross - crossSize;
        else if (flag & centreFlag)
            crossPos += (cross - crossSize) / 2;

        if (!vertical && m_containingWindow)
            pos.x = m_containingWindow->AdjustForLayoutDirection(pos.x, s.size, m_size.x);

        // An item squeezed below GTK's minimum takes that and pushes the
        // ones after it on, past the sizer's end when there is no room.
        const wxSize given =
            PlaceItem(item, pos, vertical ? wxSize(crossSize, s.size) : wxSize(s.size, crossSize));
        if (vertical)
            pt.y += given.y;
        else
            pt.x += given.x;
    }
}

// ---------------------------------------------------------------------------
// wxMyStaticBoxSizer

wxMyStaticBoxSizer::wxMyStaticBoxSizer(int orient, wxWindow *parent, const wxString &label)
    : wxMyBoxSizer(orient, false),
      m_staticBox(new wxStaticBox(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                                  "groupBox"))
{
    m_staticBox->SetContainingSizer(this);
}

wxMyStaticBoxSizer::wxMyStaticBoxSizer(wxStaticBox *box, int orient)
    : wxMyBoxSizer(orient, false), m_staticBox(box)
{
    if (m_staticBox)
        m_staticBox->SetContainingSizer(this);
}

wxMyStaticBoxSizer::~wxMyStaticBoxSizer()
{
    // The box may already be gone: its parent destroyed it and it detached
    // itself from this sizer on the way.
    wxStaticBox *box = m_staticBox;
    if (!box)
        return;
    m_staticBox = NULL;
    // Windows created inside the box outlive it: move them to its parent.
    wxWindow *parent = box->GetParent();
    const wxWindowList children = box->GetChildren();
    for (wxWindowList::const_iterator i = children.begin(); i != children.end(); ++i)
        (*i)->Reparent(parent);
    box->SetContainingSizer(NULL);
    delete box;
}

bool wxMyStaticBoxSizer::Detach(wxWindow *window)
{
    if (window && window == m_staticBox) {
        m_staticBox = NULL;
        return true;
    }
    return wxSizer::Detach(window);
}

wxSize wxMyStaticBoxSizer::CalcMin()
{
    wxSize ret(wxMyBoxSizer::CalcMin());
    if (!m_staticBox)
        return ret;
    int top = 0, other = 0;
    m_staticBox->GetBordersForSizer(&top, &other);
    ret.x += 2 * other;
    const int boxWidth = std::max(m_staticBox->GetBestSize().x, GtkLeastSize(m_staticBox).x);
    if (ret.x < boxWidth)
        ret.x = boxWidth;
    ret.y += top + other;
    ret.IncTo(GtkLeastSize(m_staticBox));
    return ret;
}

void wxMyStaticBoxSizer::RepositionChildren(const wxSize &minSize)
{
    if (!m_staticBox) {
        wxMyBoxSizer::RepositionChildren(minSize);
        return;
    }
    int top = 0, other = 0;
    m_staticBox->GetBordersForSizer(&top, &other);
    int boxWidth = m_size.x, boxHeight = m_size.y;
    RaiseToGtkLeast(m_staticBox, boxWidth, boxHeight);
    m_staticBox->SetSize(m_position.x, m_position.y, boxWidth, boxHeight);

    const wxSize oldSize(m_size);
    const wxPoint oldPos(m_position);
    m_size.x = std::max(0, m_size.x - 2 * other);
    m_size.y = std::max(0, m_size.y - (top + other));
    if (!m_staticBox->GetChildren().IsEmpty()) {
        // Items created inside the box are placed in its coordinates.
        m_position = wxPoint(0, 0);
    } else {
        // Items are the box's siblings: place them in the parent's coordinates.
        m_position.x += other;
        m_position.y += top;
    }

    wxMyBoxSizer::RepositionChildren(minSize);

    m_position = oldPos;
    m_size = oldSize;
}

void wxMyStaticBoxSizer::ShowItems(bool show)
{
    if (m_staticBox)
        m_staticBox->Show(show);
    wxSizer::ShowItems(show);
}

bool wxMyStaticBoxSizer::AreAnyItemsShown() const
{
    if (!m_staticBox)
        return wxSizer::AreAnyItemsShown();
    return m_staticBox->IsShown();
}

// ---------------------------------------------------------------------------
// wxMyFlexGridSizer

namespace {

// Extra space for the growable rows or columns that exist and are not hidden:
// by proportion in array order (each takes delta x proportion / remaining sum,
// then delta and the sum shrink), or evenly when every proportion is 0.
void DistributeToGrowables(int delta, const std::vector<int> &growable,
                           const std::vector<int> &proportions, std::vector<int> &sizes)
{
    if (delta <= 0)
        return;
    const int64_t count = (int64_t)sizes.size();
    auto usable = [&](size_t idx) {
        const int g = growable[idx];
        return g >= 0 && g < count && sizes[g] != -1;
    };

    int64_t sumProportions = 0;
    int64_t num = 0;
    for (size_t idx = 0; idx < growable.size(); idx++) {
        if (!usable(idx))
            continue;
        sumProportions += proportions[idx];
        num++;
    }
    if (num == 0)
        return;

    int64_t rest = delta;
    for (size_t idx = 0; idx < growable.size(); idx++) {
        if (!usable(idx))
            continue;
        int64_t cur;
        if (sumProportions == 0) {
            cur = num > 0 ? rest / num : 0;
            num--;
        } else {
            const int64_t prop = proportions[idx];
            cur = rest * prop / sumProportions;
            sumProportions -= prop;
        }
        int &size = sizes[growable[idx]];
        size = ClampToInt((int64_t)size + cur);
        rest -= cur;
    }
}

// Places an item in its cell, each direction on its own: centred or
// end-aligned at its minimum, else filling the cell when it expands.
void PlaceInCell(wxSizerItem *item, int x, int y, int w, int h)
{
    wxPoint pt(x, y);
    wxSize sz(LeastWithBorder(item));
    const int flag = item->GetFlag();
    if (flag & (int)wxSHAPED) {
        sz = wxSize(w, h);
    } else {
        if (flag & (int)wxALIGN_CENTER_HORIZONTAL)
            pt.x = x + (w - sz.x) / 2;
        else if (flag & (int)wxALIGN_RIGHT)
            pt.x = x + (w - sz.x);
        else if (flag & (int)wxEXPAND)
            sz.x = w;

        if (flag & (int)wxALIGN_CENTER_VERTICAL)
            pt.y = y + (h - sz.y) / 2;
        else if (flag & (int)wxALIGN_BOTTOM)
            pt.y = y + (h - sz.y);
        else if (flag & (int)wxEXPAND)
            sz.y = h;
    }
    PlaceItem(item, pt, sz);
}

} // namespace

wxMyFlexGridSizer::wxMyFlexGridSizer(int rows, int cols, int vgap, int hgap)
    : wxGridSizer(std::max(rows, 0), std::max(cols, 0), vgap, hgap)
{
    Init();
}

wxMyFlexGridSizer::wxMyFlexGridSizer(int cols, int vgap, int hgap)
    : wxGridSizer(std::max(cols, 0), vgap, hgap)
{
    Init();
}

wxMyFlexGridSizer::wxMyFlexGridSizer(int cols, const wxSize &gap)
    : wxGridSizer(std::max(cols, 0), gap)
{
    Init();
}

wxMyFlexGridSizer::wxMyFlexGridSizer(int rows, int cols, const wxSize &gap)
    : wxGridSizer(std::max(rows, 0), std::max(cols, 0), gap)
{
    Init();
}

void wxMyFlexGridSizer::Init()
{
    m_flexDirection = wxBOTH;
    m_growMode = wxFLEX_GROWMODE_SPECIFIED;
}

wxMyFlexGridSizer::~wxMyFlexGridSizer()
{
}

void wxMyFlexGridSizer::AddGrowableRow(size_t idx, int proportion)
{
    if (idx > (size_t)INT_MAX || (m_rows > 0 && idx >= (size_t)m_rows))
        return;
    m_growableRows.push_back((int)idx);
    m_growableRowsProportions.push_back(proportion);
}

void wxMyFlexGridSizer::AddGrowableCol(size_t idx, int proportion)
{
    if (idx > (size_t)INT_MAX || (m_cols > 0 && idx >= (size_t)m_cols))
        return;
    m_growableCols.push_back((int)idx);
    m_growableColsProportions.push_back(proportion);
}

static void RemoveGrowable(std::vector<int> &indices, std::vector<int> &proportions, size_t idx)
{
    for (size_t n = 0; n < indices.size(); n++) {
        if ((size_t)indices[n] == idx) {
            indices.erase(indices.begin() + n);
            proportions.erase(proportions.begin() + n);
            return;
        }
    }
}

void wxMyFlexGridSizer::RemoveGrowableRow(size_t idx)
{
    RemoveGrowable(m_growableRows, m_growableRowsProportions, idx);
}

void wxMyFlexGridSizer::RemoveGrowableCol(size_t idx)
{
    RemoveGrowable(m_growableCols, m_growableColsProportions, idx);
}

bool wxMyFlexGridSizer::IsRowGrowable(size_t idx) const
{
    for (int g : m_growableRows)
        if ((size_t)g == idx)
            return true;
    return false;
}

bool wxMyFlexGridSizer::IsColGrowable(size_t idx) const
{
    for (int g : m_growableCols)
        if ((size_t)g == idx)
            return true;
    return false;
}

wxSizerItem *wxMyFlexGridSizer::DoInsert(size_t index, wxSizerItem *item)
{
    // A grid of fixed rows and columns that is full gets another row rather
    // than more items than cells.
    if (m_rows > 0 && m_cols > 0) {
        const size_t count = m_children.GetCount();
        if (count >= (size_t)m_rows * (size_t)m_cols)
            m_rows = (int)(count / (size_t)m_cols) + 1;
    }
    // wxSizer's insertion, not wxGridSizer's: that one also rejects flag
    // combinations (wxEXPAND with alignment both ways) that PlaceInCell
    // defines, treating each direction on its own.
    return wxSizer::DoInsert(index, item);
}

int wxMyFlexGridSizer::EffectiveRowsCols(int &nrows, int &ncols) const
{
    const int count = (int)m_children.GetCount();
    nrows = ncols = 0;
    if (count == 0)
        return 0;
    if (m_cols > 0) {
        ncols = m_cols;
        nrows = (count + ncols - 1) / ncols;
        if (m_rows > nrows)
            nrows = m_rows;
    } else if (m_rows > 0) {
        nrows = m_rows;
        ncols = (count + nrows - 1) / nrows;
    } else {
        nrows = 1;
        ncols = count;
    }
    return count;
}

int wxMyFlexGridSizer::SumSizes(const std::vector<int> &sizes, int gap) const
{
    int64_t total = 0;
    bool any = false;
    for (int s : sizes) {
        if (s == -1)
            continue;
        if (any)
            total += gap;
        total += s;
        any = true;
    }
    return ClampToInt(total);
}

void wxMyFlexGridSizer::FindRowHeights(int ncols)
{
    std::fill(m_rowHeights.begin(), m_rowHeights.end(), -1);
    size_t n = 0;
    for (wxSizerItemList::compatibility_iterator node = m_children.GetFirst(); node;
         node = node->GetNext(), n++) {
        wxSizerItem *item = node->GetData();
        if (!item->IsShown())
            continue;
        const size_t row = n / (size_t)ncols;
        if (row >= m_rowHeights.size())
            break;
        const int h = LeastWithBorder(item).y;
        if (h > m_rowHeights[row])
            m_rowHeights[row] = h;
    }
}

wxSize wxMyFlexGridSizer::CalcMin()
{
    int nrows, ncols;
    if (!EffectiveRowsCols(nrows, ncols)) {
        m_rowHeights.clear();
        m_colWidths.clear();
        return wxSize(0, 0);
    }
    m_rowHeights.assign(nrows, -1);
    m_colWidths.assign(ncols, -1);

    size_t n = 0;
    for (wxSizerItemList::compatibility_iterator node = m_children.GetFirst(); node;
         node = node->GetNext(), n++) {
        wxSizerItem *item = node->GetData();
        if (!item->IsShown())
            continue;
        const wxSize sz = CalcLeast(item);
        const size_t row = n / (size_t)ncols, col = n % (size_t)ncols;
        if (sz.y > m_rowHeights[row])
            m_rowHeights[row] = sz.y;
        if (sz.x > m_colWidths[col])
            m_colWidths[col] = sz.x;
    }
    return wxSize(SumSizes(m_colWidths, m_hgap), SumSizes(m_rowHeights, m_vgap));
}

void wxMyFlexGridSizer::RepositionChildren(const wxSize &minSize)
{
    int nrows, ncols;
    if (!EffectiveRowsCols(nrows, ncols))
        return;

    wxSize minimum(minSize);
    // Items were added or removed since the last CalcMin: measure again so
    // that the row and column arrays cover every item.
    if (m_rowHeights.size() != (size_t)nrows || m_colWidths.size() != (size_t)ncols)
        minimum = CalcMin();

    const wxPoint pt(GetPosition());
    const wxSize sz(GetSize());

    // Horizontally first; then tell the items their column widths, and when
    // that changed a minimum, measure the rows again before the vertical pass.
    DistributeToGrowables(sz.x - minimum.x, m_growableCols, m_growableColsProportions,
                          m_colWidths);
    bool changed = false;
    size_t n = 0;
    for (wxSizerItemList::compatibility_iterator node = m_children.GetFirst(); node;
         node = node->GetNext(), n++) {
        wxSizerItem *item = node->GetData();
        if (!item->IsShown())
            continue;
        const int width = m_colWidths[n % (size_t)ncols];
        if (item->InformFirstDirection(wxHORIZONTAL, width, sz.y - minimum.y))
            changed = true;
    }
    if (changed) {
        FindRowHeights(ncols);
        minimum.y = SumSizes(m_rowHeights, m_vgap);
    }
    DistributeToGrowables(sz.y - minimum.y, m_growableRows, m_growableRowsProportions,
                          m_rowHeights);

    // Offsets of the rows and columns; hidden ones take no space and no gap.
    std::vector<int> colX(ncols, -1), rowY(nrows, -1);
    int64_t x = 0;
    for (int c = 0; c < ncols; c++) {
        if (m_colWidths[c] == -1)
            continue;
        colX[c] = ClampToInt(x);
        x += (int64_t)m_colWidths[c] + m_hgap;
    }
    int64_t y = 0;
    for (int r = 0; r < nrows; r++) {
        if (m_rowHeights[r] == -1)
            continue;
        rowY[r] = ClampToInt(y);
        y += (int64_t)m_rowHeights[r] + m_vgap;
    }

    n = 0;
    for (wxSizerItemList::compatibility_iterator node = m_children.GetFirst(); node;
         node = node->GetNext(), n++) {
        const size_t r = n / (size_t)ncols, c = n % (size_t)ncols;
        if (m_rowHeights[r] == -1 || m_colWidths[c] == -1)
            continue;
        // Clip the cell to what is left of the sizer.
        const int w = std::max(0, std::min(m_colWidths[c], sz.x - colX[c]));
        const int h = std::max(0, std::min(m_rowHeights[r], sz.y - rowY[r]));
        PlaceInCell(node->GetData(), pt.x + colX[c], pt.y + rowY[r], w, h);
    }
}
