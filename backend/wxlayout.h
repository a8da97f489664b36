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
#include "velkara/object.h"
#include "velkara/tags.h"
#include "wxmypanel.h"

// Tags that the layout code reads from creation tag lists.
namespace layouttag {
enum : uintptr_t {
  ChildMember = 0x804226e6,   // one pair per child of a group: its backend object
  RootObject = 0x8042cba5,    // a window's root group backend object
  // groups
  Frame = 0x8042ac64,
  FrameTitle = 0x8042d1c7,
  Columns = 0x8042f416,
  HorizSpacing = 0x8042c651,
  Spacing = 0x8042866d,
  VertSpacing = 0x8042e1bf,
  HAlign = 0x8042cc64,
  VAlign = 0x8042c008,
  Padding = 0x8000008a,
  SameSize = 0x80420860,
  Paint = 0x800000ad,
  Background = 0x8042545b,
  GroupHoriz = 0x8042536b,    // Virtgroup (and the realisation's HGroup marker)
  AutoBars = 0x8042f50e,      // Scrollgroup
  SplitterBorder = 0x8000026e,
  // every widget
  Hide = 0x80429ba8,          // stored inverted: 1 shown, 0 hidden
  Weight = 0x80421d1f,
  FixWidth = 0x8000005f,
  FixHeight = 0x80000060,
  WidgetWidth = 0x8042b59c,
  WidgetHeight = 0x80423237,
  // particular widgets
  HSpaceWidth = 0x8042a3f1,
  VSpaceHeight = 0x8042a92b,
  LabelAlign = 0x8000000a,
  GaugeHoriz = 0x804232dd,
  SliderHoriz = 0x8042fad1,
  ScrollbarHoriz = 0x8042f4f3,
  // windows
  WindowLeft = 0x80426c65,
  WindowTop = 0x80427c66,
  WindowWidth = 0x8042dcae,
  WindowHeight = 0x80425846,
  Remember = 0x80000264,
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

// The user data of every sizer item made for a child of a group: names the
// child's record. Spacing gaps between children carry none.
class wxSizerUserData : public wxObject {
 public:
  explicit wxSizerUserData(ZoadObject *object) : Object(object) {}
  ZoadObject *Object;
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
void ShowSizerItems(wxSizer *sizer, bool show);
void ShowObject(wxObject *object, bool show);
wxSizerItem *FindSizerItemOfObject(wxSizer *sizer, ZoadObject *object, int recursive,
                                   int *index, wxSizer **holder);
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
