// Group layout rules: how each child of a group is added to the group's
// sizer (growth, flag, proportion), the gaps between children, which rows and
// columns of a column group grow, and the re-application of those rules after
// children were hidden, shown, added or removed.
#include "wxlayout.h"

#include <string.h>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/dataview.h>
#include <wx/filepicker.h>
#include <wx/fontpicker.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include "velkara/classes.h"
#include "velkara/errors.h"
#include "htmlview_code.h"
#include "subsystems.h"
#include "wxfactory.h"
#include "wxsizer.h"

using namespace layouttag;

wxIMPLEMENT_CLASS(wxSizerUserData, wxObject);

// ---------------------------------------------------------------- alignment

int GetSpacingDefault(uintptr_t tag, TagPair *tags) {
  TagPair *pair = FindTag(tag, tags);
  if (pair) return (int)pair->Data;
  // Defaults of the group class.
  static const struct {
    const char *Class;
    uintptr_t Tag;
    int Value;
  } defaults[] = {{"Group", HorizSpacing, 4}, {"Group", VertSpacing, 4}};
  for (const auto &d : defaults)
    if (d.Tag == tag) return d.Value;
  return 0;
}

static int NonNegative(int v) { return v < 0 ? 0 : v; }

GroupAlignment GroupAlign(TagPair *tags) {
  GroupAlignment a;
  switch (GetTagValue(HAlign, tags, 1)) {
    case 0: a.HAlign = 0; break;
    case 2: a.HAlign = LAYOUT_RIGHT; break;
    default: a.HAlign = LAYOUT_CENTER_H; break;
  }
  switch (GetTagValue(VAlign, tags, 1)) {
    case 0: a.VAlign = 0; break;
    case 2: a.VAlign = LAYOUT_BOTTOM; break;
    default: a.VAlign = LAYOUT_CENTER_V; break;
  }
  if (TagPair *spacing = FindTag(Spacing, tags)) {
    a.HSpacing = a.VSpacing = NonNegative(ScaleIn((int)spacing->Data));
  } else {
    a.HSpacing = NonNegative(ScaleIn(GetSpacingDefault(HorizSpacing, tags)));
    a.VSpacing = NonNegative(ScaleIn(GetSpacingDefault(VertSpacing, tags)));
  }
  return a;
}

// ---------------------------------------------------------------- child rules

namespace {

// Growth of a widget by its wx class: {h when FixWidth unset, h when FixWidth
// false, v when FixHeight unset, v when FixHeight false}.
struct ClassGrowth {
  int HUnset, HFalse, VUnset, VFalse;
};

ClassGrowth GrowthByClass(ZoadObject *child, wxObject *object) {
  TagPair *tags = child ? child->CreationTags : nullptr;
  int cls = child ? child->ClassIndex : -1;
  if (child && wxDynamicCast(object, wxSlider)) {
    int h = GetTagValue(SliderHoriz, tags, 1) != 0;
    return {h, h, !h, !h};
  }
  if (child && wxDynamicCast(object, wxGauge)) {
    int h = GetTagValue(GaugeHoriz, tags, 1) != 0;
    return {h, 1, !h, 1};
  }
  if (child && wxDynamicCast(object, wxScrollBar)) {
    int h = GetTagValue(ScrollbarHoriz, tags, 0) != 0;
    return {h, 0, !h, 0};
  }
  if (wxDynamicCast(object, wxStaticLine)) return {cls == ClassHLine, 0, cls == ClassVLine, 0};
  if (wxDynamicCast(object, wxStaticText)) return {cls == ClassLabel ? 0 : 1, 1, 0, 1};
  if (wxDynamicCast(object, wxTextCtrl)) return {1, 1, cls == ClassTextentry ? 0 : 1, 1};
  if (wxDynamicCast(object, wxButton) || wxDynamicCast(object, wxToggleButton)) return {1, 1, 0, 1};
  if (wxDynamicCast(object, wxComboBox) || wxDynamicCast(object, wxFilePickerCtrl) ||
      wxDynamicCast(object, wxDirPickerCtrl) || wxDynamicCast(object, wxFontPickerCtrl) ||
      wxDynamicCast(object, wxColourPickerCtrl))
    return {1, 1, 0, 0};
  if (wxDynamicCast(object, wxCheckBox) || wxDynamicCast(object, wxRadioBox) ||
      wxDynamicCast(object, wxStaticBitmap) || wxDynamicCast(object, wxHyperlinkCtrl))
    return {0, 0, 0, 0};
  if (DisplayCalls.IsCanvas(object)) return {0, 1, 0, 1};
  if (wxDynamicCast(object, wxListView) || wxDynamicCast(object, wxListBox) ||
      wxDynamicCast(object, wxTreeCtrl) || wxDynamicCast(object, wxScrolledWindow) ||
      wxDynamicCast(object, wxDataViewListCtrl) || IsHtmlViewWidget(object))
    return {1, 1, 1, 1};
  return {1, 0, 1, 0};
}

bool IsSubGroup(wxObject *object) {
  return object && (wxDynamicCast(object, wxSizer) || wxDynamicCast(object, wxMyPanel));
}

}  // namespace

ChildLayout ChildSizerFlags(ZoadObject *child, wxObject *object, int grid, int horizontal,
                            int halign, int valign) {
  ChildLayout r = {0, 0, 0, 0};
  TagPair *tags = child ? child->CreationTags : nullptr;
  if (IsSubGroup(object)) {
    if (child) {
      r.GrowH = child->GrowH != 0;
      r.GrowV = child->GrowV != 0;
    }
  } else if (object) {
    ClassGrowth g = GrowthByClass(child, object);
    intptr_t fixW = GetTagValue(FixWidth, tags, -1), fixH = GetTagValue(FixHeight, tags, -1);
    r.GrowH = fixW == -1 ? g.HUnset : fixW == 0 ? g.HFalse : 0;
    r.GrowV = fixH == -1 ? g.VUnset : fixH == 0 ? g.VFalse : 0;
  }

  int weight = NonNegative((int)GetTagValue(Weight, tags, LAYOUT_WEIGHT));
  if (grid) {
    if (r.GrowH && r.GrowV) r.Flag = LAYOUT_EXPAND;
    else if (r.GrowH) r.Flag = LAYOUT_EXPAND | LAYOUT_CENTER_V;
    else if (r.GrowV) r.Flag = LAYOUT_EXPAND | LAYOUT_CENTER_H;
    else r.Flag = valign;
  } else if (!horizontal) {
    r.Proportion = r.GrowV ? weight : 0;
    r.Flag = r.GrowH ? LAYOUT_EXPAND : halign;
  } else {
    r.Proportion = r.GrowH ? weight : 0;
    r.Flag = r.GrowV ? LAYOUT_EXPAND : valign;
  }

  // A label's own alignment takes over where the label does not fill its
  // cell across the group's direction.
  if (child && child->ClassIndex == ClassLabel && (grid || !horizontal)) {
    if (!grid) r.Flag &= ~LAYOUT_HALIGN_BITS;
    switch (GetTagValue(LabelAlign, tags, 2)) {
      case 1: r.Flag |= LAYOUT_CENTER_H | LAYOUT_CENTER_V; break;
      case 2: r.Flag |= LAYOUT_RIGHT; break;
      default: break;
    }
  }
  // Placement follows the centring where a direction has both a centring
  // and an edge bit (a label growing only in height, say); the edge bit
  // goes, as wx refuses sizer items that carry both.
  if (r.Flag & LAYOUT_CENTER_H) r.Flag &= ~LAYOUT_RIGHT;
  if (r.Flag & LAYOUT_CENTER_V) r.Flag &= ~LAYOUT_BOTTOM;
  return r;
}

// ---------------------------------------------------------------- helpers

namespace {

enum GroupKind { KIND_NONE, KIND_VBOX, KIND_HBOX, KIND_GRID };

GroupKind KindOfGroup(ZoadObject *group, TagPair *tags) {
  switch (group->ClassIndex) {
    case ClassColgroup: return KIND_GRID;
    case ClassHGroup: return KIND_HBOX;
    case ClassVirtgroup: return GetTagValue(GroupHoriz, tags, 0) ? KIND_HBOX : KIND_VBOX;
    default: return KIND_VBOX;
  }
}

bool IsSpaceClass(int cls) { return cls == ClassHSpace || cls == ClassVSpace || cls == ClassRectangle; }

// The user data of a space's handle item.
wxSizerUserData *HandleDataOf(wxObject *handle) {
  wxSizerItem *item = KindCast<wxSizerItem>(handle);
  return item ? KindCast<wxSizerUserData>(item->GetUserData()) : nullptr;
}

// The records of a group's members, found from the records by the widgets
// and the items of the group's sizer. A member's item holds its widget (a
// window or a sizer), or is the spacer its handle names. The members are
// the group's record children and the objects attached to it by a method
// (Append, Insert, Prepend), which stay in the detached list. Children come
// in the order of their items, so the next child is tried first; a miss
// looks through the other children once, and then among the attached
// objects. The group itself stands for its own inner sizer (which a framed
// group's box holds). A sizer of no group (a window's root sizer, a page's
// wrapper) holds the sizer or the window of one group.
class GroupMembers {
 public:
  explicit GroupMembers(ZoadObject *group)
      : Group(group), Next(group ? (ZoadObject *)group->FirstChild : nullptr) {}

  // The record whose widget is widget: a member, or the group itself.
  ZoadObject *WithWidget(void *widget) {
    if (!widget) return nullptr;
    if (Group && Group->InnerSizer == widget) return Group;
    if (ZoadObject *child = Child([widget](ZoadObject *o) { return Realises(o, widget); }))
      return child;
    return FindObjectByWidget(widget);
  }

  // The member of the group that item shows; NULL for a gap, a stretch
  // spacer, the group's own inner sizer and anything not the group's.
  ZoadObject *MemberOf(const wxSizerItem *item) {
    if (!Group || IsOwnInnerSizer(item)) return nullptr;
    if (void *widget = WidgetIn(item)) return WithWidget(widget);
    if (!IsSpaceSpacer(item)) return nullptr;
    if (ZoadObject *child = Child([item](ZoadObject *o) { return IsSpacerOf(item, o); }))
      return child;
    for (DetachedNode *node = DetachedList; node; node = node->Next)
      if (IsSpacerOf(item, node->Object)) return node->Object;
    return nullptr;
  }

  // MemberOf, or the group itself for its own inner sizer, or for a sizer
  // of no group the group whose widget item holds.
  ZoadObject *RecordOf(const wxSizerItem *item) {
    if (IsOwnInnerSizer(item)) return Group;
    if (Group) return MemberOf(item);
    void *widget = WidgetIn(item);
    return widget ? FindObjectByWidget(widget) : nullptr;
  }

 private:
  static void *WidgetIn(const wxSizerItem *item) {
    if (item->IsWindow()) return item->GetWindow();
    if (item->IsSizer()) return item->GetSizer();
    return nullptr;
  }

  static bool Realises(ZoadObject *o, void *widget) {
    return o->BackendObject == widget || o->InnerSizer == widget;
  }

  bool IsOwnInnerSizer(const wxSizerItem *item) const {
    return Group && item->IsSizer() && Group->InnerSizer == (void *)item->GetSizer();
  }

  // The first child that matches, the next one tried first.
  template <class Match>
  ZoadObject *Child(Match matches) {
    ZoadObject *found = nullptr;
    if (Next && matches(Next)) {
      found = Next;
    } else if (Group) {
      for (ZoadObject *o = Group->FirstChild; o && !found; o = o->Next)
        if (o != Next && matches(o)) found = o;
    }
    if (found) Next = found->Next;
    return found;
  }

  ZoadObject *Group;
  ZoadObject *Next;
};

int CountChildMembers(TagPair *tags) {
  int n = 0;
  TagPair *cursor = tags;
  while (TagPair *p = NextTag(&cursor))
    if (p->Tag == ChildMember) n++;
  return n;
}

// Grid bookkeeping while a column group is built or laid out.
struct GridFlags {
  int Rows = 0, Cols = 0;
  std::vector<unsigned char> ColGrows, RowGrows, ColContent;

  void Reset(int rows, int cols) {
    Rows = rows;
    Cols = cols;
    ColGrows.assign(cols, 1);
    RowGrows.assign(rows, 1);
    // A column holds content only once a child that is not a label or a
    // horizontal space sits in it.
    ColContent.assign(cols, 0);
  }

  // Child number i (hidden ones counted) with its growth.
  void Note(int i, ZoadObject *child, int shown, int growH, int growV) {
    if (!shown || Cols <= 0) return;
    int cls = child ? child->ClassIndex : -1;
    if (cls == ClassLabel || cls == ClassHSpace) return;
    int row = i / Cols, col = i % Cols;
    ColContent[col] = 1;
    if (!growH) ColGrows[col] = 0;
    if (!growV && row < Rows) RowGrows[row] = 0;
  }
};

// Grow flags of a box group after one shown child.
void NoteBoxChild(ZoadObject *group, GroupKind kind, ZoadObject *child, int growH, int growV) {
  int cls = child ? child->ClassIndex : -1;
  bool exempt = cls == ClassLabel || (kind == KIND_HBOX && cls == ClassHSpace) ||
                (kind == KIND_VBOX && cls == ClassVSpace);
  if (kind == KIND_HBOX) {
    if (growH) group->GrowH = 1;
    if (!exempt && !growV) group->GrowV = 0;
  } else {
    if (growV) group->GrowV = 1;
    if (!exempt && !growH) group->GrowH = 0;
  }
}

// "<colgroup> is not balanced!": a column group too large for the grid
// bookkeeping. The message has no argument to set.
int ColgroupNotBalancedCode() { return RegisteredErrors[MSG_ColgroupNotBalanced]; }

intptr_t PackColumns(int cols, int rows) { return (intptr_t)(cols | (rows << 16)); }

// Writes the packed columns and rows into the group's own Columns pair.
bool StoreColumns(ZoadObject *group, int cols, int rows) {
  TagPair *pair = FindOrAddObjectTag(Columns, group, PackColumns(cols, rows));
  if (!pair) return false;
  pair->Data = PackColumns(cols, rows);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- building

void SetGrowables(ZoadObject *group, wxMyFlexGridSizer *sizer, int rows, int cols,
                  const unsigned char *colGrows, const unsigned char *rowGrows,
                  const unsigned char *colContent) {
  for (int r = 0; r < rows; r++) {
    if (rowGrows[r]) {
      if (!sizer->IsRowGrowable(r)) sizer->AddGrowableRow(r, LAYOUT_WEIGHT);
      group->GrowV = 1;
    } else if (sizer->IsRowGrowable(r)) {
      sizer->RemoveGrowableRow(r);
    }
  }
  for (int c = 0; c < cols; c++) {
    if (colContent[c] && colGrows[c]) {
      if (!sizer->IsColGrowable(c)) sizer->AddGrowableCol(c, LAYOUT_WEIGHT);
      group->GrowH = 1;
    } else if (sizer->IsColGrowable(c)) {
      sizer->RemoveGrowableCol(c);
    }
  }
}

wxSizer *BuildGroupSizer(TagPair *tags, int index, int *error) {
  if (error) *error = 0;
  ZoadObject *group = (ZoadObject *)GetTagValue(TAG_SELF_OBJECT, tags, 0);
  if (!group) return nullptr;
  int sameSize = GetTagValue(SameSize, tags, 0) != 0;
  GroupAlignment align = GroupAlign(tags);
  GroupKind kind = KindOfGroup(group, tags);
  bool grid = kind == KIND_GRID;
  bool horizontal = kind != KIND_VBOX;

  wxSizer *sizer = nullptr;
  void *own = group->InnerSizer ? group->InnerSizer : group->BackendObject;
  if (own) sizer = wxDynamicCast((wxObject *)own, wxSizer);
  bool extend = sizer != nullptr;
  int newCount = CountChildMembers(tags);
  GridFlags gridFlags;

  if (extend) {
    // A grid of fixed size must never take more items than rows x columns:
    // add the rows the new children need first.
    if (wxGridSizer *gs = wxDynamicCast(sizer, wxGridSizer)) {
      int cols = gs->GetCols(), rows = gs->GetRows();
      int total = (int)sizer->GetItemCount() + newCount;
      if (cols > 0 && rows > 0 && total > rows * cols) {
        int needed = (total + cols - 1) / cols;
        if (needed > GRID_MAX_LINES) {
          if (error) *error = ColgroupNotBalancedCode();
          return nullptr;
        }
        if (grid && !StoreColumns(group, cols, needed)) {
          if (error) *error = HOSTERR_NOMEM;
          return nullptr;
        }
        gs->SetRows(needed);
      }
    }
  } else {
    group->GrowH = group->GrowV = 0;
    if (grid) {
      intptr_t cols = GetTagValue(Columns, tags, 0);
      if (cols <= 0) return nullptr;
      intptr_t rows = (newCount + cols - 1) / cols;
      if (cols > GRID_MAX_LINES || rows > GRID_MAX_LINES) {
        if (error) *error = ColgroupNotBalancedCode();
        return nullptr;
      }
      if (!StoreColumns(group, (int)cols, (int)rows)) {
        if (error) *error = HOSTERR_NOMEM;
        return nullptr;
      }
      sizer = new wxMyFlexGridSizer((int)rows, (int)cols, align.VSpacing, align.HSpacing);
      gridFlags.Reset((int)rows, (int)cols);
    } else {
      sizer = new wxMyBoxSizer(horizontal ? wxHORIZONTAL : wxVERTICAL, sameSize);
      if (horizontal) group->GrowV = 1;
      else group->GrowH = 1;
    }
  }

  int itemCount = (int)sizer->GetItemCount();
  bool wasEmpty = itemCount == 0;
  int pos = extend ? (index < 0 ? 0 : index > itemCount ? itemCount : index) : 0;
  bool prepend = extend && pos == 0 && !wasEmpty;
  int placed = 0, gridIndex = 0;
  GroupMembers members(group);

  TagPair *cursor = tags;
  while (TagPair *pair = NextTag(&cursor)) {
    if (pair->Tag != ChildMember) continue;
    wxObject *object = (wxObject *)pair->Data;
    if (!object) continue;
    ZoadObject *child = members.WithWidget(object);
    int cls = child ? child->ClassIndex : -1;
    if (cls == ClassToolbar || cls == ClassStatusbar) continue;

    wxSizer *subSizer = wxDynamicCast(object, wxSizer);
    wxWindow *window = subSizer ? nullptr : wxDynamicCast(object, wxWindow);
    bool spacerObject = cls == ClassHSpace || cls == ClassVSpace || cls == ClassRectangle;
    if (!subSizer && !window && !spacerObject) continue;

    int shown = child ? GetTagValue(Hide, child->CreationTags, 1) != 0 : 1;
    if (child) child->Visible = shown;

    // The gap before this child.
    if (!grid && (placed > 0 || (extend && pos > 0 && !wasEmpty))) {
      wxSizerItem *gap = horizontal ? sizer->Insert(pos, align.HSpacing, 0, 0, 0, 0)
                                    : sizer->Insert(pos, 0, align.VSpacing, 0, 0, 0);
      if (!shown) gap->Show(false);
      pos++;
    }

    ChildLayout layout = {0, 0, 0, 0};
    wxSizerItem *item;
    if (spacerObject) {
      // The spacer is marked as a space's, and the space's handle names it.
      wxSizerUserData *marker = new wxSizerUserData();
      if (cls == ClassHSpace) {
        int w = NonNegative(ScaleIn((int)GetTagValue(HSpaceWidth, child->CreationTags, 0)));
        item = sizer->Insert(pos, w, 0, 0, 0, 0, marker);
      } else if (cls == ClassVSpace) {
        int h = NonNegative(ScaleIn((int)GetTagValue(VSpaceHeight, child->CreationTags, 0)));
        item = sizer->Insert(pos, 0, h, 0, 0, 0, marker);
      } else {
        item = sizer->Insert(pos, 0, 0, LAYOUT_WEIGHT, 0, 0, marker);
        layout.GrowH = layout.GrowV = 1;
      }
      if (wxSizerUserData *handle = HandleDataOf(object)) {
        handle->Placed = item;
        marker->Handle = (wxSizerItem *)object;
      }
    } else {
      layout = ChildSizerFlags(child, object, grid, horizontal, align.HAlign, align.VAlign);
      item = subSizer ? sizer->Insert(pos, subSizer, layout.Proportion, layout.Flag)
                      : sizer->Insert(pos, window, layout.Proportion, layout.Flag);
    }
    if (!shown) item->Show(false);
    pos++;

    if (shown && !grid) NoteBoxChild(group, kind, child, layout.GrowH, layout.GrowV);
    if (grid && !extend) gridFlags.Note(gridIndex, child, shown, layout.GrowH, layout.GrowV);
    gridIndex++;

    // Prepending: the gap goes after the first new child, and later new
    // children go in front of that gap.
    if (prepend && placed == 0) {
      wxSizerItem *gap = horizontal ? sizer->Insert(pos, align.HSpacing, 0, 0, 0, 0)
                                    : sizer->Insert(pos, 0, align.VSpacing, 0, 0, 0);
      if (!shown) gap->Show(false);
    }
    placed++;
  }

  if (grid && !extend)
    SetGrowables(group, (wxMyFlexGridSizer *)sizer, gridFlags.Rows, gridFlags.Cols,
                 gridFlags.ColGrows.data(), gridFlags.RowGrows.data(), gridFlags.ColContent.data());
  return sizer;
}

// ---------------------------------------------------------------- relayout

static void LayoutSizer(wxSizer *sizer, ZoadObject *group) {
  wxMyStaticBoxSizer *boxSizer = wxDynamicCast(sizer, wxMyStaticBoxSizer);
  GroupKind kind = KIND_NONE;
  GroupAlignment align = {0, 0, 0, 0};
  GridFlags gridFlags;
  if (group && boxSizer) {
    kind = KIND_VBOX;
  } else if (group) {
    TagPair *tags = group->CreationTags;
    align = GroupAlign(tags);
    group->GrowH = group->GrowV = 0;
    kind = KindOfGroup(group, tags);
    if (kind == KIND_VBOX) group->GrowH = 1;
    else if (kind == KIND_HBOX) group->GrowV = 1;
    else {
      intptr_t packed = GetTagValue(Columns, tags, 0);
      int cols = (int)(packed & 0xffff), rows = (int)((packed >> 16) & 0xffff);
      if (wxGridSizer *gs = wxDynamicCast(sizer, wxGridSizer)) {
        if (cols <= 0) cols = gs->GetCols();
        if (gs->GetRows() > rows) rows = gs->GetRows();
      }
      if (cols > GRID_MAX_LINES) cols = GRID_MAX_LINES;
      if (rows > GRID_MAX_LINES) rows = GRID_MAX_LINES;
      if (cols < 0) cols = 0;
      gridFlags.Reset(rows, cols);
    }
  }
  bool grid = kind == KIND_GRID, horizontal = kind == KIND_HBOX || grid;

  GroupMembers items(group);
  int gridIndex = 0;
  for (wxSizerItemList::compatibility_iterator node = sizer->GetChildren().GetFirst(); node;
       node = node->GetNext()) {
    wxSizerItem *item = node->GetData();
    ZoadObject *child = nullptr;
    ChildLayout layout = {0, 0, 0, 0};
    wxSizer *sub = nullptr;
    wxObject *subObject = nullptr;

    if (item->IsSizer()) {
      sub = item->GetSizer();
      subObject = sub;
      child = items.RecordOf(item);
    } else if (item->IsWindow()) {
      wxWindow *window = item->GetWindow();
      child = items.RecordOf(item);
      wxMyPanel *panel = wxDynamicCast(window, wxMyPanel);
      if (panel && panel->GetSizer()) {
        sub = panel->GetSizer();
        subObject = panel;
      } else if (kind != KIND_NONE) {
        layout = ChildSizerFlags(child, window, grid, horizontal, align.HAlign, align.VAlign);
      }
    } else if (IsSpaceSpacer(item)) {
      child = items.RecordOf(item);
      int cls = child ? child->ClassIndex : -1;
      if (cls == ClassRectangle) layout.GrowH = layout.GrowV = 1;
    } else if (item->GetProportion() == 0) {
      continue;  // a gap between children: neither a child nor a grid cell
    } else {
      layout.GrowH = layout.GrowV = 1;  // a stretch spacer
    }

    if (sub) {
      LayoutSizer(sub, child);
      if (kind != KIND_NONE && child) {
        layout = ChildSizerFlags(child, subObject, grid, horizontal, align.HAlign, align.VAlign);
        if (boxSizer) {
          item->SetFlag(layout.GrowH ? (LAYOUT_EXPAND | LAYOUT_ALL) : LAYOUT_ALL);
          item->SetProportion(layout.GrowV ? LAYOUT_WEIGHT : 0);
        } else {
          item->SetFlag(layout.Flag);
          item->SetProportion(layout.Proportion);
        }
      }
    }
    if (kind == KIND_NONE) continue;

    int shown = child ? child->Visible != 0 : item->IsShown();
    if (grid) gridFlags.Note(gridIndex, child, shown, layout.GrowH, layout.GrowV);
    else if (shown) NoteBoxChild(group, kind, child, layout.GrowH, layout.GrowV);
    gridIndex++;
  }

  if (grid)
    if (wxMyFlexGridSizer *gs = wxDynamicCast(sizer, wxMyFlexGridSizer))
      SetGrowables(group, gs, gridFlags.Rows, gridFlags.Cols, gridFlags.ColGrows.data(),
                   gridFlags.RowGrows.data(), gridFlags.ColContent.data());
}

void GroupLayout(wxSizer *sizer) {
  if (!sizer) return;
  LayoutSizer(sizer, FindObjectByWidget(sizer));
}

// ---------------------------------------------------------------- showing

void ShowSizerItems(wxSizer *sizer, ZoadObject *group, bool show) {
  GroupMembers items(group);
  for (wxSizerItemList::compatibility_iterator node = sizer->GetChildren().GetFirst(); node;
       node = node->GetNext()) {
    wxSizerItem *item = node->GetData();
    // Only the group's members may be hidden; the group's inner sizer (in a
    // framed group's box) shows with the group.
    ZoadObject *child = items.MemberOf(item);
    bool visible = !child || child->Visible;
    if (item->IsSizer()) {
      wxSizer *sub = item->GetSizer();
      ZoadObject *subGroup = child ? child : items.RecordOf(item);
      if (!show) ShowSizerItems(sub, subGroup, false);
      else if (visible) ShowSizerItems(sub, subGroup, true);
    } else if (!show) {
      item->Show(false);
    } else if (visible) {
      item->Show(true);
    }
  }
  if (wxMyStaticBoxSizer *boxSizer = wxDynamicCast(sizer, wxMyStaticBoxSizer))
    if (boxSizer->GetStaticBox()) boxSizer->GetStaticBox()->Show(show);
}

void ShowSizerItems(wxSizer *sizer, bool show) {
  if (sizer) ShowSizerItems(sizer, FindObjectByWidget(sizer), show);
}

void ShowObject(wxObject *object, bool show) {
  if (!object) return;
  if (wxWindow *window = wxDynamicCast(object, wxWindow)) window->Show(show);
  else if (wxSizer *sizer = wxDynamicCast(object, wxSizer)) sizer->ShowItems(show);
}

// ---------------------------------------------------------------- finding

bool IsSpaceSpacer(const wxSizerItem *item) {
  return item->IsSpacer() && KindCast<wxSizerUserData>(item->GetUserData());
}

bool IsSpacerOf(const wxSizerItem *item, const ZoadObject *object) {
  if (!object || !IsSpaceClass(object->ClassIndex)) return false;
  wxSizerUserData *handle = HandleDataOf((wxObject *)object->BackendObject);
  if (!handle || !handle->Placed || handle->Placed != item) return false;
  wxSizerUserData *marker = item->IsSpacer() ? KindCast<wxSizerUserData>(item->GetUserData()) : nullptr;
  return marker && marker->Handle == (wxSizerItem *)object->BackendObject;
}

void ForgetPlacedSpacer(wxObject *handle) {
  if (wxSizerUserData *data = HandleDataOf(handle)) data->Placed = nullptr;
}

// Looks for the space's spacer among the items of sizer (and of its
// sub-sizers when recursive).
static wxSizerItem *FindSpacer(wxSizer *sizer, const ZoadObject *object, int recursive, int *index,
                               wxSizer **holder) {
  int i = 0;
  for (wxSizerItemList::compatibility_iterator node = sizer->GetChildren().GetFirst(); node;
       node = node->GetNext(), i++) {
    wxSizerItem *item = node->GetData();
    if (item->IsSizer()) {
      if (recursive)
        if (wxSizerItem *found = FindSpacer(item->GetSizer(), object, 1, index, holder))
          return found;
      continue;
    }
    if (IsSpacerOf(item, object)) {
      if (index) *index = i;
      if (holder) *holder = sizer;
      return item;
    }
  }
  return nullptr;
}

wxSizerItem *FindSizerItemOfObject(wxSizer *sizer, ZoadObject *object, int recursive, int *index,
                                   wxSizer **holder) {
  if (!sizer || !object || !IsSpaceClass(object->ClassIndex)) return nullptr;
  return FindSpacer(sizer, object, recursive, index, holder);
}

wxSizer *FindParentSizer(wxSizer *sizer, wxSizer *sub) {
  if (!sizer || !sub) return nullptr;
  for (wxSizerItemList::compatibility_iterator node = sizer->GetChildren().GetFirst(); node;
       node = node->GetNext())
    if (node->GetData()->GetSizer() == sub) return sizer;
  for (wxSizerItemList::compatibility_iterator node = sizer->GetChildren().GetFirst(); node;
       node = node->GetNext())
    if (wxSizer *inner = node->GetData()->GetSizer())
      if (wxSizer *found = FindParentSizer(inner, sub)) return found;
  return nullptr;
}
