// Group layout, construction scopes and top-level window sizing: the
// declarations that carry wxWidgets types. The core-facing entry points are
// in velkara/backend.h.
#pragma once
#include <stdint.h>
#include <wx/object.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include "velkara/backend.h"
#include "velkara/handles.h"
#include "velkara/object.h"
#include "velkara/tables.h"
#include "velkara/tags.h"
#include "wxmypanel.h"

// Short names of the tags that the layout code reads from creation tag lists.
namespace layouttag {
enum : uintptr_t {
  ChildMember = TAG_GroupChild,   // one pair per child of a group: its backend object
  RootObject = TAG_RootObject,    // a window's root group backend object
  // groups
  Frame = TAG_Frame,
  FrameTitle = TAG_FrameTitle,
  Columns = TAG_Group_Columns,
  HorizSpacing = TAG_HorizSpacing,
  Spacing = TAG_Spacing,
  VertSpacing = TAG_VertSpacing,
  HAlign = TAG_HAlign,
  VAlign = TAG_VAlign,
  Padding = TAG_Padding,
  SameSize = TAG_SameSize,
  Paint = TAG_Group_Paint,
  Background = TAG_Background,
  GroupHoriz = TAG_Virtgroup_Horiz,    // Virtgroup (and the realisation's HGroup marker)
  AutoBars = TAG_Scrollgroup_AutoBars,      // Scrollgroup
  SplitterBorder = TAG_Border,
  // every widget
  Hide = TAG_Hide,          // stored inverted: 1 shown, 0 hidden
  Weight = TAG_Weight,
  FixWidth = TAG_FixWidth,
  FixHeight = TAG_FixHeight,
  WidgetWidth = TAG_Width,
  WidgetHeight = TAG_Height,
  // particular widgets
  HSpaceWidth = TAG_HSpace_Width,
  VSpaceHeight = TAG_VSpace_Height,
  LabelAlign = TAG_Label_Align,
  GaugeHoriz = TAG_Progressbar_Horiz,
  SliderHoriz = TAG_Slider_Horiz,
  ScrollbarHoriz = TAG_Scrollbar_Horiz,
  // windows
  WindowLeft = TAG_Window_Left,
  WindowTop = TAG_Window_Top,
  WindowWidth = TAG_Window_Width,
  WindowHeight = TAG_Window_Height,
  Remember = TAG_Remember,
};
}  // namespace layouttag

// Special window size and position values.
enum {
  SIZE_NOT_GIVEN = -1001,     // Width/Height Default
  SIZE_BEST = -1,
  SIZE_SCREEN_BASE = -200,    // Screen:n is -200 - n
  POS_CENTERED = -1,
  POS_MOUSED = -2,
  POS_DELTA_BASE = -3,        // Top Delta:n is -3 - n
};

// Sizer flag values the layout rules use.
enum {
  LAYOUT_ALL = 0xF0,
  LAYOUT_EXPAND = 0x2000,
  LAYOUT_CENTER_H = 0x100,
  LAYOUT_RIGHT = 0x200,
  LAYOUT_BOTTOM = 0x400,
  LAYOUT_CENTER_V = 0x800,
  LAYOUT_HALIGN_BITS = 0x300,
  LAYOUT_WEIGHT = 100,        // proportion of stretchable members
  ROOT_PANEL_ID = 6000,
};

// A column group supports this many rows and this many columns: the grid
// bookkeeping arrays have one entry per row or column.
enum { GRID_MAX_LINES = 1024 };

// The user data of the sizer items that stand for a space (HSpace, VSpace,
// Rectangle). The spacer that the group layout places for a space carries
// one naming the space's handle (Handle) and no record: it tells a space from
// the gaps between children and the stretch spacers, which carry none. The
// space's own widget, the handle item the factory makes (which is in no
// sizer), carries one naming the window the space was made for, and Placed:
// the spacer that shows the space in its group, NULL while it is in none.
// The two name each other, so a spacer deleted with its sizer is never taken
// for the space's: Placed is only compared with the items of live sizers.
class wxSizerUserData : public wxObject {
 public:
  wxSizerUserData() = default;
  explicit wxSizerUserData(ZoadObject *object) : Object(object) {}
  ObjectRef Object;
  wxSizerItem *Placed = nullptr;
  const wxSizerItem *Handle = nullptr;

 private:
  wxDECLARE_CLASS(wxSizerUserData);
};

// ---- group layout

struct GroupAlignment {
  int HAlign, VAlign;            // sizer alignment flags
  int HSpacing, VSpacing;        // pixels
};
GroupAlignment GroupAlign(TagPair *tags);
int GetSpacingDefault(uintptr_t tag, TagPair *tags);

struct ChildLayout {
  int GrowH, GrowV;
  int Flag, Proportion;
};
// Growth, sizer flag and proportion of one child of a group. child may be
// NULL (a widget without a record); object is the child's wx object.
ChildLayout ChildSizerFlags(ZoadObject *child, wxObject *object, int grid, int horizontal,
                            int halign, int valign);

// Builds the sizer of the group named by TAG_SELF_OBJECT in tags, with one
// item per ChildMember pair; a group that has a sizer already gets the new
// children inserted at index. NULL when the group cannot be built; *error
// (when given) then holds an error code, or 0 when the reason has none.
wxSizer *BuildGroupSizer(TagPair *tags, int index, int *error = nullptr);
class wxMyFlexGridSizer;
void SetGrowables(ZoadObject *group, wxMyFlexGridSizer *sizer, int rows, int cols,
                  const unsigned char *colGrows, const unsigned char *rowGrows,
                  const unsigned char *colContent);
// Re-applies the layout rules to sizer and, depth first, its sub-sizers.
void GroupLayout(wxSizer *sizer);
// Shows or hides the items of sizer and of its sub-sizers; showing leaves
// the items of hidden children hidden. group is the record whose sizer it is
// (the 2-argument form looks it up).
void ShowSizerItems(wxSizer *sizer, bool show);
void ShowSizerItems(wxSizer *sizer, ZoadObject *group, bool show);
void ShowObject(wxObject *object, bool show);
// A space child's spacer among sizer's items (among those of its sub-sizers
// too when recursive), with its index and the sizer that holds it.
wxSizerItem *FindSizerItemOfObject(wxSizer *sizer, ZoadObject *object, int recursive,
                                   int *index, wxSizer **holder);
// true when item, an item of a live sizer, is the spacer that shows the
// space object in its group.
bool IsSpacerOf(const wxSizerItem *item, const ZoadObject *object);
// The space whose handle is given has left its group: its spacer is gone.
void ForgetPlacedSpacer(wxObject *handle);
// true when item is a space's spacer (not a gap or a stretch spacer).
bool IsSpaceSpacer(const wxSizerItem *item);
wxSizer *FindParentSizer(wxSizer *sizer, wxSizer *sub);

// ---- window size and placement

struct SavedSize {
  int Width, Height;
};
extern SavedSize SavedClientSize;

void SaveTopLevelSize(wxSizer *sizer);
void RelayoutWindow(wxSizer *sizer);
void ApplySizeAttrs(wxTopLevelWindow *window, wxWindow *rootPanel, TagPair *tags,
                    ZoadObject *root, int relayout);
void SetMaxClientSizeHint(wxTopLevelWindow *window, ZoadObject *root, int width, int height);
void PlaceTopLevel(wxTopLevelWindow *window);
// The panel with id 6000 among the window's children, NULL when none.
wxWindow *FindRootPanel(wxWindow *window);
// Sets the client size; a -1 dimension keeps the current value of that
// dimension instead of handing -1 to wxWidgets.
void SetClientSizeKeeping(wxWindow *window, int width, int height);
