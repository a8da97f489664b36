// The backend's own sizers: the box sizer that lays out groups, its framed
// variant, and the flex grid sizer of column groups.
//
// wxMyBoxSizer computes its minimum as the plain sum of its items' minimums
// (optionally with every stretchable item as large as the largest one) and
// hands out extra space so that stretchable items reach their proportional
// share, never fall below their minimum, and take the truncated remainder in
// list order.
//
// wxMyFlexGridSizer behaves like a flex grid sizer that grows in both
// directions by the proportions of its growable rows and columns, but it is a
// class of its own: a dynamic cast to wxFlexGridSizer fails for it.
#pragma once

#include <wx/sizer.h>
#include <wx/statbox.h>

#include <vector>

class wxMyBoxSizer : public wxSizer
{
public:
    // orient: wxHORIZONTAL or wxVERTICAL. sameSize: every stretchable item
    // gets at least the largest minimum among the stretchable items.
    wxMyBoxSizer(int orient, bool sameSize = false);
    virtual ~wxMyBoxSizer();

    // A spacer along the main axis only: 0 x size in a vertical sizer,
    // size x 0 in a horizontal one.
    virtual wxSizerItem *AddSpacer(int size) wxOVERRIDE;

    virtual wxSize CalcMin() wxOVERRIDE;
    virtual void RepositionChildren(const wxSize &minSize) wxOVERRIDE;
    // Kept for callers of the older interface; lays out with the last minimum.
    virtual void RecalcSizes() wxOVERRIDE;

    int GetOrientation() const { return m_orient; }
    bool IsVertical() const { return m_orient == wxVERTICAL; }
    bool IsSameSize() const { return m_sameSize; }
    int GetStretchCount() const { return m_stretchCount; }
    wxSize GetCalculatedMinSize() const { return m_calcMin; }

protected:
    int m_orient;
    int m_stretchCount;       // shown items with a non-zero proportion
    int m_largestStretchMin;  // largest main-axis minimum of those (same size only)
    bool m_sameSize;
    wxSize m_calcMin;         // result of the last CalcMin

private:
    wxDECLARE_CLASS(wxMyBoxSizer);
    wxDECLARE_NO_COPY_CLASS(wxMyBoxSizer);
};

// A wxMyBoxSizer framed by a static box that it owns.
class wxMyStaticBoxSizer : public wxMyBoxSizer
{
public:
    // Creates the box in parent with the given label.
    wxMyStaticBoxSizer(int orient, wxWindow *parent, const wxString &label = wxEmptyString);
    // Adopts an existing box.
    wxMyStaticBoxSizer(wxStaticBox *box, int orient);
    virtual ~wxMyStaticBoxSizer();

    // Detaching the box only forgets it (it is being destroyed by its parent).
    virtual bool Detach(wxWindow *window) wxOVERRIDE;
    virtual bool Detach(wxSizer *sizer) wxOVERRIDE { return wxSizer::Detach(sizer); }
    virtual bool Detach(int index) wxOVERRIDE { return wxSizer::Detach(index); }

    virtual wxSize CalcMin() wxOVERRIDE;
    virtual void RepositionChildren(const wxSize &minSize) wxOVERRIDE;

    virtual void ShowItems(bool show) wxOVERRIDE;
    virtual bool AreAnyItemsShown() const wxOVERRIDE;

    wxStaticBox *GetStaticBox() const { return m_staticBox; }

protected:
    wxStaticBox *m_staticBox;

private:
    wxDECLARE_CLASS(wxMyStaticBoxSizer);
    wxDECLARE_NO_COPY_CLASS(wxMyStaticBoxSizer);
};

class wxMyFlexGridSizer : public wxGridSizer
{
public:
    wxMyFlexGridSizer(int rows, int cols, int vgap, int hgap);
    wxMyFlexGridSizer(int cols, int vgap, int hgap);
    wxMyFlexGridSizer(int cols, const wxSize &gap = wxSize(0, 0));
    wxMyFlexGridSizer(int rows, int cols, const wxSize &gap);
    virtual ~wxMyFlexGridSizer();

    void AddGrowableRow(size_t idx, int proportion = 0);
    void RemoveGrowableRow(size_t idx);
    void AddGrowableCol(size_t idx, int proportion = 0);
    void RemoveGrowableCol(size_t idx);
    bool IsRowGrowable(size_t idx) const;
    bool IsColGrowable(size_t idx) const;

    int GetFlexibleDirection() const { return m_flexDirection; }
    wxFlexSizerGrowMode GetNonFlexibleGrowMode() const { return m_growMode; }

    // Row heights and column widths of the last layout; -1 marks a row or
    // column whose items are all hidden.
    const std::vector<int> &GetRowHeights() const { return m_rowHeights; }
    const std::vector<int> &GetColWidths() const { return m_colWidths; }

    virtual wxSize CalcMin() wxOVERRIDE;
    virtual void RepositionChildren(const wxSize &minSize) wxOVERRIDE;

protected:
    // Grows the number of rows instead of overfilling a grid of fixed size.
    virtual wxSizerItem *DoInsert(size_t index, wxSizerItem *item) wxOVERRIDE;

    // Rows and columns that hold every item, whatever the fixed counts say.
    // Returns the number of items.
    int EffectiveRowsCols(int &nrows, int &ncols) const;
    int SumSizes(const std::vector<int> &sizes, int gap) const;
    void FindRowHeights(int ncols);

    std::vector<int> m_rowHeights, m_colWidths;
    std::vector<int> m_growableRows, m_growableCols;
    std::vector<int> m_growableRowsProportions, m_growableColsProportions;
    int m_flexDirection;
    wxFlexSizerGrowMode m_growMode;

private:
    void Init();

    wxDECLARE_CLASS(wxMyFlexGridSizer);
    wxDECLARE_NO_COPY_CLASS(wxMyFlexGridSizer);
};
