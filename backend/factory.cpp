// The widget factory: turns one toolkit object into its wxWidgets object.
// CreateWidget dispatches on the class name; this file holds the shared
// inputs, the finishing steps every window gets, and the branches for the
// application, top-level windows, the find dialog, groups, Scrollgroups,
// page views, splitters, the scrolled canvas, scroll bars, spacers, lines and
// the display canvas. The standard controls are in controls.cpp.
#include <limits.h>
#include <string.h>

#include <wx/accel.h>
#include <wx/dialog.h>
#include <wx/dnd.h>
#include <wx/fdrepdlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/minifram.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statline.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>

#include "velkara/errors.h"
#include "velkara/imagecache.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "subsystems.h"
#include "wxlayout.h"
#include "wxbackend.h"
#include "wxfactory.h"
#include "wxmenus.h"
#include "wxmyscroll.h"

// Within this file it is set only by CreateWidget, reset to 0 at the start of each call. A failed
// parent-stack allocation sets it to HOSTERR_NOMEM, and a group whose sizer cannot be built sets
// it to the builder's error. Every other null return here leaves it at 0.
int FactoryError;

// Window ids and styles of the factory.
enum {
  ROOTPANEL_ID = 6000,
  ROOTPANEL_STYLE = wxTAB_TRAVERSAL | wxBORDER_NONE,  // 0x280000
  // Default of TAG_Pageview_Active. It lets an absent tag be told apart from any page index, so
  // SetActivePage is skipped when no page was asked for.
  PAGE_ACTIVE_NOT_GIVEN = -1000,
  // Proportion given to the two empty spacers CreateScrollgroup puts before and after the
  // contents. Equal weights split the spare room evenly between them.
  STRETCH_WEIGHT = 100,
  // Minimum pane size in unscaled units when TAG_MinPaneSize is absent. It goes through
  // NativeLength, so with ScaleFactor 1.5 it becomes 75.
  MIN_PANE_DEFAULT = 50,
};

// Tags of the Scrollbar and Scrollcanvas rows that carry no table name.
enum : uintptr_t {
  // The scrolled canvas reads its own record from the same tag every widget uses for itself.
  TAG_Scrollcanvas_Self = TAG_WIDGET_SELF,
};

// ---------------------------------------------------------------- helpers

int FactoryScale(intptr_t value) {
  // Scales in double so a large intptr_t cannot overflow an int multiply. A NaN product gives 0,
  // results are clamped to the int range, and the final cast truncates toward zero: 3 × 1.5 = 4.5
  // gives 4, and 200 × 1.25 gives 250.
  double v = (double)value * ScaleFactor;
  if (!(v == v)) return 0;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

// Caps only the upper end; a negative side passes through unchanged.
int NativeSide(int side) { return side > MAX_NATIVE_SIDE ? MAX_NATIVE_SIDE : side; }

// A length is never negative: a scaled −10 becomes 0, and anything above MAX_NATIVE_SIDE is capped
// to it.
int NativeLength(intptr_t value) {
  int v = FactoryScale(value);
  return v < 0 ? 0 : NativeSide(v);
}

// Clamps into the symmetric range −MAX_NATIVE_SIDE to MAX_NATIVE_SIDE, so offsets may be negative
// but stay bounded.
int NativeCoordinate(int coordinate) {
  return coordinate > MAX_NATIVE_SIDE ? MAX_NATIVE_SIDE : coordinate < -MAX_NATIVE_SIDE ? -MAX_NATIVE_SIDE : coordinate;
}

// Produces a wx size side, where −1 means "let wx choose". Any negative input, such as the −1
// default of TAG_Width, stays −1 without scaling, and a scaled result below zero also gives −1.
// Zero stays 0, and positive values are scaled and capped.
int ExplicitSide(intptr_t value) {
  if (value < 0) return -1;
  int side = FactoryScale(value);
  return side < 0 ? -1 : NativeSide(side);
}

// The backend window of the window or dialog named by a Parent id; NULL when
// there is none or the object is not a top-level window.
static wxTopLevelWindow *ParentWindowById(TagPair *tags) {
  const char *id = (const char *)GetTagValue(TAG_Parent, tags, 0);
  if (!id) return nullptr;
  // The Parent tag holds an object id string, not a pointer. An id naming no object, or an object
  // not yet realised, yields no parent.
  ZoadObject *parent = FindObjectById(id);
  if (!parent || !parent->BackendObject) return nullptr;
  return KindCast<wxTopLevelWindow>((wxObject *)parent->BackendObject);
}

// Null in gives null out. Otherwise the caller gets the cast's result, which is null for a
// non-window object, so callers treat null as "not a window".
static wxWindow *AsWindow(void *object) {
  return object ? KindCast<wxWindow>((wxObject *)object) : nullptr;
}

// Any nonzero tag value becomes 1, so a stored 5 counts as set. The default applies only when the
// tag is absent.
static int TagFlag(uintptr_t tag, TagPair *tags, intptr_t def) {
  return GetTagValue(tag, tags, def) != 0;
}

// ---------------------------------------------------------------- finishing

bool TakesToolTip(wxWindow *window) {
  // A status bar that shows its own tips (wxSTB_SHOW_TIPS) gets no window tool tip; every other
  // non-null window does.
  return window && !(wxDynamicCast(window, wxStatusBar) && window->HasFlag(wxSTB_SHOW_TIPS));
}

// Disabled state, tool tip and font of every window the factory makes.
static void FinishWindow(wxWindow *window, TagPair *tags) {
  if (TagValueOrZero(tags, TAG_Disabled)) window->Enable(false);
  if (const char *tip = (const char *)GetTagValue(TAG_Tooltip, tags, 0))
    if (TakesToolTip(window)) window->SetToolTip(TextWithinScreen(nullptr, HostStringToWx(tip)));
  // Size −1 and style 0 mean "not given". Any one of style, size or face being given triggers the
  // font change; otherwise the widget keeps its default font.
  int style = (int)GetTagValue(TAG_FontStyle, tags, 0);
  int size = (int)GetTagValue(TAG_FontSize, tags, -1);
  const char *face = (const char *)GetTagValue(TAG_FontName, tags, 0);
  if (style != 0 || size != -1 || face) {
    // Later font changes start from the size the widget had at creation.
    if (TagPair *base = FindTag(TAG_BaseFontSize, tags))
      base->Data = window->GetFont().GetPointSize();
    SetWidgetFont(window, face, size, 0, style, 0);
  }
}

// ---------------------------------------------------------------- windows

// Gives a top-level window its root panel, which becomes the container of
// its widgets, and its record the parent stack (allocated beforehand).
static void AddRootPanel(wxTopLevelWindow *window, ZoadObject *self, void **stack) {
  // The panel is a child of the top-level window and is created before the record is touched. With
  // self null, the panel still exists but nothing records it.
  wxPanel *panel = new wxPanel(window, ROOTPANEL_ID, wxDefaultPosition, wxDefaultSize,
                               ROOTPANEL_STYLE, "panel");
  // When stack is null the record already had a stack, which is kept. In both cases the depth
  // restarts at 0 and the new panel becomes the container.
  if (self) {
    if (stack) self->ParentStack = stack;
    self->ParentDepth = 0;
    self->ContainerWindow = panel;
  }
}

static wxObject *CreateTopLevel(bool dialog, const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  wxString title = HostStringToWx((const char *)GetTagValue(TAG_Window_Title, tags, 0));
  ZoadObject *self = (ZoadObject *)GetTagValue(TAG_SELF_OBJECT, tags, 0);
  wxTopLevelWindow *parent = ParentWindowById(tags);
  // Only a non-dialog can be a tool window; plainWindow is an ordinary frame, which alone gets the
  // frame-only flags below.
  int tool = !dialog && TagFlag(TAG_Toolwindow, tags, 0);
  int plainWindow = !dialog && !tool;
  int stayOnTop = TagFlag(TAG_StayOnTop, tags, 0);
  // The parent stack first: when memory runs out nothing has been made yet.
  void **stack = nullptr;
  // Allocated only for a record that has none yet, so a record reused for a second window keeps
  // its stack and stack stays null.
  if (self && !self->ParentStack) {
    stack = (void **)HostAllocClear(PARENT_STACK_SIZE * sizeof(void *), "panelcache");
    if (!stack) {
      // Returning here leaves no wx object to undo, because allocation happens before any window
      // is created.
      FactoryError = HOSTERR_NOMEM;
      return nullptr;
    }
  }

  // Gadget defaults depend on the kind. A dialog with no tags gets wxCAPTION | wxSYSTEM_MENU |
  // wxCLOSE_BOX; a plain window also gets resize, minimize and maximize; a tool window gets resize
  // but not minimize or maximize.
  long style = 0;
  if (plainWindow) style |= wxCLIP_CHILDREN;
  if (TagFlag(TAG_DragBar, tags, 1)) style |= wxCAPTION | wxSYSTEM_MENU;
  if (TagFlag(TAG_CloseGadget, tags, 1)) style |= wxCLOSE_BOX;
  if (TagFlag(TAG_SizeGadget, tags, dialog ? 0 : 1)) style |= wxRESIZE_BORDER;
  if (TagFlag(TAG_MinimizeGadget, tags, plainWindow)) style |= wxMINIMIZE_BOX;
  if (TagFlag(TAG_MaximizeGadget, tags, plainWindow)) style |= wxMAXIMIZE_BOX;
  if (stayOnTop) style |= wxSTAY_ON_TOP;

  wxTopLevelWindow *window;
  if (dialog) {
    window = new wxWithinNativeSize<wxDialog>(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                                              style, "dialog");
  } else if (tool) {
    window = new wxWithinNativeSize<wxMiniFrame>(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                                                 style, "frame");
  } else {
    if (TagFlag(TAG_HideFromTaskbar, tags, 0)) style |= wxFRAME_NO_TASKBAR;
    // Floating over the parent is used only when a parent exists and the window does not already
    // stay on top of everything.
    if (parent && !stayOnTop) style |= wxFRAME_FLOAT_ON_PARENT;
    wxFrame *frame = new wxWithinNativeSize<wxFrame>(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                                                     style, "frame");
    window = frame;
    // Only a plain frame carries a menu bar; a bar that is not one is ignored.
    wxObject *bar = (wxObject *)GetTagValue(TAG_MenuStrip, tags, 0);
    if (wxMenuBar *menuBar = KindCast<wxMenuBar>(bar)) AttachMenuBar(frame, menuBar);
  }

  // The accelerator table is attached to any top-level kind; a tag value that is not a table is
  // ignored.
  wxObject *accel = (wxObject *)GetTagValue(TAG_ACCEL_OBJECT, tags, 0);
  if (wxAcceleratorTable *table = KindCast<wxAcceleratorTable>(accel))
    AttachAccelerators(window, table);
  if (AppIconBundle) window->SetIcons(*AppIconBundle);

  // The root panel is added last, after the menu bar, accelerators and icons.
  AddRootPanel(window, self, stack);
  return window;
}

// Every find dialog made here points at the same FindReplaceData object, so its flags replace
// those of any earlier dialog. A find or replace string is set only when its tag is given;
// otherwise the previous string stays.
static wxObject *CreateFindDialog(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  long style = 0;
  if (TagFlag(TAG_ReplaceMode, tags, 0)) style |= wxFR_REPLACEDIALOG;
  if (TagFlag(TAG_NoUpDown, tags, 0)) style |= wxFR_NOUPDOWN;
  if (TagFlag(TAG_NoMatchCase, tags, 0)) style |= wxFR_NOMATCHCASE;
  if (TagFlag(TAG_NoWholeWord, tags, 0)) style |= wxFR_NOWHOLEWORD;

  int flags = 0;
  if (TagFlag(TAG_Down, tags, 0)) flags |= wxFR_DOWN;
  if (TagFlag(TAG_MatchCase, tags, 0)) flags |= wxFR_MATCHCASE;
  if (TagFlag(TAG_WholeWord, tags, 0)) flags |= wxFR_WHOLEWORD;
  FindReplaceData.SetFlags(flags);
  if (const char *find = (const char *)GetTagValue(TAG_FindString, tags, 0))
    FindReplaceData.SetFindString(HostStringToWx(find));
  if (const char *replace = (const char *)GetTagValue(TAG_ReplaceString, tags, 0))
    FindReplaceData.SetReplaceString(HostStringToWx(replace));

  wxString title = HostStringToWx((const char *)GetTagValue(TAG_Window_Title, tags, 0));
  wxFindReplaceDialog *dialog =
      new wxFindReplaceDialog(ParentWindowById(tags), &FindReplaceData, title, style);
  // Without TAG_Finddialog_Open the dialog is created hidden.
  if (TagFlag(TAG_Finddialog_Open, tags, 0)) dialog->Show(true);
  return dialog;
}

// ---------------------------------------------------------------- containers

static wxObject *CreateScrollgroup(const FactoryInputs &in) {
  // The owner's container window must itself be a wxScrolledWindow, and the contents must be a
  // sizer. If either is missing the result is null with FactoryError still 0.
  wxScrolledWindow *container =
      in.Parent ? KindCast<wxScrolledWindow>(in.Parent) : nullptr;
  wxObject *contents = (wxObject *)GetTagValue(TAG_ScrollgroupContents, in.Tags, 0);
  wxSizer *sizer = contents ? KindCast<wxSizer>(contents) : nullptr;
  if (!container || !sizer) return nullptr;
  ZoadObject *inner = FindObjectByWidget(sizer);
  if (!inner || !inner->GrowH || !inner->GrowV) {
    // Contents that do not fill the view both ways are centred.
    sizer->Insert(0, 0, 0, STRETCH_WEIGHT, 0, 0);
    sizer->Add(0, 0, STRETCH_WEIGHT, 0, 0);
  }
  // The container now owns the sizer; passing true deletes any sizer it had before.
  container->SetSizer(sizer, true);
  // Fit sizes the container to the sizer's minimum size before the scroll rate of 10 pixels per
  // step is set.
  sizer->Fit(container);
  container->SetScrollRate(10, 10);
  return container;
}

// The notebook is made earlier and passed as TAG_PRE_PARENT, so the child pages already exist with
// the book as their parent. Each child of self becomes one page, in list order.
static wxObject *CreatePageview(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  wxObject *pre = (wxObject *)GetTagValue(TAG_PRE_PARENT, tags, 0);
  wxBookCtrlBase *book = pre ? KindCast<wxBookCtrlBase>(pre) : nullptr;
  ZoadObject *self = (ZoadObject *)GetTagValue(TAG_SELF_OBJECT, tags, 0);
  if (!book || !self) return nullptr;
  char **titles = (char **)GetTagValue(TAG_PageTitles, tags, 0);
  ImageCacheEntry **images = (ImageCacheEntry **)GetTagValue(TAG_PageImages, tags, 0);
  // The title array ends with a NULL; images exist only with titles.
  bool titlesLeft = titles != nullptr;
  int i = 0;
  for (ZoadObject *child = self->FirstChild; child; child = child->Next, i++) {
    wxWindow *page = AsWindow(child->BackendObject);
    // A child that is not a window, or whose parent is not the book, aborts with null; pages
    // already added stay in the book.
    if (!page || page->GetParent() != book) return nullptr;
    const char *title = "Tab";
    int imageIndex = -1;
    // Once a NULL title is met, this and all later pages are called "Tab" and get no image. With
    // titles {"A","B",NULL} and three children, the pages are A, B, Tab.
    if (titlesLeft && !titles[i]) titlesLeft = false;
    if (titlesLeft) {
      title = titles[i];
      // Images are indexed in step with titles; a missing array, entry or bitmap leaves imageIndex
      // at −1, meaning no image.
      ImageCacheEntry *image = images ? images[i] : nullptr;
      if (image && image->Bitmap)
        ListCalls.GetImageIndex(nullptr, nullptr, book, (wxBitmap *)image->Bitmap, &imageIndex,
                                nullptr, -1);
    }
    book->AddPage(page, HostStringToWx(title), false, imageIndex);
  }
  intptr_t active = GetTagValue(TAG_Pageview_Active, tags, PAGE_ACTIVE_NOT_GIVEN);
  if (active != PAGE_ACTIVE_NOT_GIVEN) SetActivePage(book, active, nullptr);
  return book;
}

static wxObject *CreateSplitter(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  wxObject *pre = (wxObject *)GetTagValue(TAG_PRE_PARENT, tags, 0);
  wxSplitterWindow *splitter = pre ? KindCast<wxSplitterWindow>(pre) : nullptr;
  ZoadObject *self = (ZoadObject *)GetTagValue(TAG_SELF_OBJECT, tags, 0);
  // At least two children are needed; only the first two are split, and any further children are
  // ignored.
  if (!splitter || !self || !self->FirstChild || !self->FirstChild->Next) return nullptr;
  wxWindow *first = AsWindow(self->FirstChild->BackendObject);
  wxWindow *second = AsWindow(self->FirstChild->Next->BackendObject);
  // wx splits only two distinct windows of its own.
  if (!first || !second || first == second || first->GetParent() != splitter ||
      second->GetParent() != splitter)
    return nullptr;
  // Gravity 0.5 makes both panes share any size change equally.
  splitter->SetSashGravity(0.5);
  splitter->SetMinimumPaneSize(NativeLength(GetTagValue(TAG_MinPaneSize, tags, MIN_PANE_DEFAULT)));
  // A sash position of 0 puts the sash in the middle.
  if (TagValueOrZero(tags, TAG_Virtgroup_Horiz))
    splitter->SplitVertically(first, second, 0);  // side by side
  else
    splitter->SplitHorizontally(first, second, 0);  // one above the other
  return splitter;
}

static wxObject *CreateScrollcanvas(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  // Automatic bars are the default (style 0); only an explicit 0 in the tag forces both bars to
  // show always.
  long style = GetTagValue(TAG_Scrollcanvas_AutoBars, tags, 1) == 0 ? wxALWAYS_SHOW_SB : 0;
  // If the running app is not the backend's own app class, the canvas gets a null host context.
  wxCorvantisApp *app = KindCast<wxCorvantisApp>(wxTheApp);
  CvContext context = app ? app->HostContext : nullptr;
  wxMyScrolledCanvas *canvas = new wxMyScrolledCanvas(
      in.Parent, context, TagFlag(TAG_Scrollcanvas_AutoScale, tags, ScaleGui),
      (ZoadObject *)GetTagValue(TAG_Scrollcanvas_Self, tags, 0), wxID_ANY, wxDefaultPosition,
      in.Size, style, "scrolledWindow");
  // The step defaults to 1, and the virtual size to 0×0. Both go through the canvas's scaled
  // setters rather than the plain wx ones.
  int step = (int)GetTagValue(TAG_Scrollcanvas_StepSize, tags, 1);
  canvas->SetScrollRateScaled(step, step);
  canvas->SetVirtualSizeScaled((int)GetTagValue(TAG_VirtWidth, tags, 0),
                               (int)GetTagValue(TAG_VirtHeight, tags, 0));
  return canvas;
}

static wxObject *CreateScrollbar(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  // Defaults are vertical orientation, level 0, range 0, step 1, visible 0, and automatic scaling
  // taken from ScaleGui.
  long style = TagValueOrZero(tags, TAG_Scrollbar_Horiz) ? wxSB_HORIZONTAL : wxSB_VERTICAL;
  return new wxMyScrollBar(in.Parent, (int)GetTagValue(TAG_Scrollbar_Level, tags, 0),
                           (int)GetTagValue(TAG_Range, tags, 0),
                           (const char *)GetTagValue(TAG_Target, tags, 0),
                           (int)GetTagValue(TAG_Scrollbar_StepSize, tags, 1),
                           (int)GetTagValue(TAG_Scrollbar_Visible, tags, 0),
                           TagFlag(TAG_Scrollbar_AutoScale, tags, ScaleGui), wxID_ANY,
                           wxDefaultPosition, in.Size, style);
}

static wxObject *CreateLine(bool horizontal, const FactoryInputs &in) {
  // Only the length along the line comes from the requested size; the thickness is left to wx. A
  // horizontal line with size (200, −1) is created at (200, −1).
  wxSize size = horizontal ? wxSize(in.Size.GetWidth(), -1) : wxSize(-1, in.Size.GetHeight());
  return new wxStaticLine(in.Parent, wxID_ANY, wxDefaultPosition, size,
                          horizontal ? wxLI_HORIZONTAL : wxLI_VERTICAL, "staticLine");
}

static wxObject *CreateCorvantis(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  // Fixed width and fixed height both default to on.
  wxWindow *canvas = DisplayCalls.CreateCanvas(
      in.Parent, GetTagValue(TAG_Display, tags, 0), (void *)GetTagValue(TAG_CorvantisVM, tags, 0),
      in.Size, TagFlag(TAG_FixWidth, tags, 1), TagFlag(TAG_FixHeight, tags, 1));
  // The drop target is built with the widget's own record and no display record.
  if (TagValueOrZero(tags, TAG_DropTarget))
    canvas->SetDropTarget(
        new MyFileDropTarget((ZoadObject *)GetTagValue(TAG_WIDGET_SELF, tags, 0), nullptr));
  return canvas;
}

// The menu classes: none of them is a window.
static wxObject *CreateMenuClass(const char *className, TagPair *tags) {
  // Any name other than the three compared here is treated as an accelerator. Through Branches
  // that can only be "_Accelerator.mui".
  if (strcmp(className, "Menuitem.mui") == 0) return CreateMenuitemWidget(tags);
  if (strcmp(className, "Menu.mui") == 0) return CreateMenuWidget(tags);
  if (strcmp(className, "Menustrip.mui") == 0) return CreateMenustripWidget(tags);
  return CreateAcceleratorWidget(tags);
}

// ---------------------------------------------------------------- dispatch

namespace {

// One case per creation path. Several class names share a case, and the case decides both the
// parent check and whether the result is finished as a window.
enum Branch {
  B_APPLICATION,
  B_WINDOW,
  B_DIALOG,
  B_FINDDIALOG,
  B_GROUP,
  B_SCROLLGROUP,
  B_PAGEVIEW,
  B_SPLITTER,
  B_SCROLLCANVAS,
  B_SCROLLBAR,
  B_SPACE,
  B_HLINE,
  B_VLINE,
  B_CORVANTIS,
  B_MENU,
  B_CONTROL,
  B_STATUSBAR,
  B_TOOLBAR,
  B_HTMLVIEW,
  B_LIST,   // Listview: list box, report list or data view
  B_TREE,   // Treeview: tree control or data view
};

struct ClassBranch {
  const char *Name;
  Branch Kind;
};

// Searched linearly by exact, case-sensitive strcmp; the first match wins. A name not listed here
// makes CreateWidget return null.
const ClassBranch Branches[] = {
    {"Application.mui", B_APPLICATION},
    {"Window.mui", B_WINDOW},
    {"_Dialog.mui", B_DIALOG},
    {"_Finddialog.mui", B_FINDDIALOG},
    {"Group.mui", B_GROUP},
    {"_Colgroup.mui", B_GROUP},
    {"Virtgroup.mui", B_GROUP},
    {"Scrollgroup.mui", B_SCROLLGROUP},
    {"Register.mui", B_PAGEVIEW},
    {"_Splitter.mui", B_SPLITTER},
    {"_Scrollcanvas.mui", B_SCROLLCANVAS},
    {"Scrollbar.mui", B_SCROLLBAR},
    {"_HSpace.mui", B_SPACE},
    {"_VSpace.mui", B_SPACE},
    {"Rectangle.mui", B_SPACE},
    {"_HLine.mui", B_HLINE},
    {"_VLine.mui", B_VLINE},
    {"_Corvantis.mui", B_CORVANTIS},
    {"Menustrip.mui", B_MENU},
    {"Menu.mui", B_MENU},
    {"Menuitem.mui", B_MENU},
    {"_Accelerator.mui", B_MENU},
    {"_Button.mui", B_CONTROL},
    {"_Checkmark.mui", B_CONTROL},
    {"Cycle.mui", B_CONTROL},
    {"Radio.mui", B_CONTROL},
    {"_Label.mui", B_CONTROL},
    {"Text.mui", B_CONTROL},
    {"Floattext.mui", B_CONTROL},
    {"TextEditor.mcc", B_CONTROL},
    {"String.mui", B_CONTROL},
    {"Gauge.mui", B_CONTROL},
    {"Busy.mcc", B_CONTROL},
    {"Slider.mui", B_CONTROL},
    {"Hyperlink.mcc", B_CONTROL},
    {"Poppen.mui", B_CONTROL},
    {"Popasl.mui", B_CONTROL},
    {"Popobject.mui", B_CONTROL},
    {"Image.mui", B_CONTROL},
    {"_Statusbar.mui", B_STATUSBAR},
    {"TheBar.mcc", B_TOOLBAR},
    {"HTMLview.mcc", B_HTMLVIEW},
    {"Listview.mui", B_LIST},
    {"Listtree.mcc", B_TREE},
};

// Branches that make a child window and so need a construction parent.
bool NeedsParent(Branch kind) {
  // Branches not listed here either need no parent, or, like Scrollgroup, page view and splitter,
  // check their own parent objects and return null themselves.
  switch (kind) {
    case B_SCROLLCANVAS:
    case B_SCROLLBAR:
    case B_HLINE:
    case B_VLINE:
    case B_CORVANTIS:
    case B_CONTROL:
    case B_HTMLVIEW:
    case B_LIST:
    case B_TREE:
      return true;
    default:
      return false;
  }
}

}  // namespace

// An unknown or null class name returns null with FactoryError left at 0, so callers can tell
// "unknown" from "failed with an error".
void *CreateWidget(const char *className, TagPair *tags) {
  FactoryError = 0;
  if (!className) return nullptr;
  const ClassBranch *branch = nullptr;
  for (const ClassBranch &b : Branches)
    if (strcmp(b.Name, className) == 0) {
      branch = &b;
      break;
    }
  if (!branch) return nullptr;

  FactoryInputs in;
  in.Tags = tags;
  // The construction parent is the container window of the parent record: for a top-level window
  // that is its root panel.
  in.Owner = (ZoadObject *)GetTagValue(TAG_PARENT_OBJECT, tags, 0);
  in.Parent = in.Owner ? (wxWindow *)in.Owner->ContainerWindow : nullptr;
  // Absent sides stay −1 for wx defaults. A width of 100 with ScaleFactor 2 becomes 200.
  intptr_t w = GetTagValue(TAG_Width, tags, -1), h = GetTagValue(TAG_Height, tags, -1);
  in.Size = wxSize(ExplicitSide(w), ExplicitSide(h));
  // A child widget without a window to live in cannot be made (wx would
  // assert and leave a parentless control behind).
  if (NeedsParent(branch->Kind) && !in.Parent) return nullptr;

  wxObject *result = nullptr;
  switch (branch->Kind) {
    case B_APPLICATION:
      // The application needs only a plain placeholder object and returns before any finishing
      // step.
      return new wxObject;
    case B_WINDOW:
      result = CreateTopLevel(false, in);
      break;
    case B_DIALOG:
      result = CreateTopLevel(true, in);
      break;
    case B_FINDDIALOG:
      result = CreateFindDialog(in);
      break;
    case B_GROUP: {
      int error = 0;
      // A group is a sizer, not a window, so it gets no finishing. A null result passes the
      // builder's error on through FactoryError.
      wxSizer *sizer = BuildGroupSizer(tags, 0, &error);
      if (!sizer) FactoryError = error;
      return sizer;
    }
    case B_SCROLLGROUP:
      result = CreateScrollgroup(in);
      break;
    case B_PAGEVIEW:
      result = CreatePageview(in);
      break;
    case B_SPLITTER:
      result = CreateSplitter(in);
      break;
    case B_SCROLLCANVAS:
      result = CreateScrollcanvas(in);
      break;
    case B_SCROLLBAR:
      result = CreateScrollbar(in);
      break;
    case B_SPACE:
      // Only the record's handle: the group layout adds a spacer of its own.
      return new wxSizerItem(1, 1, 0, 0, 0, new wxSizerUserData(in.Owner));
    case B_HLINE:
      result = CreateLine(true, in);
      break;
    case B_VLINE:
      result = CreateLine(false, in);
      break;
    case B_CORVANTIS:
      result = CreateCorvantis(in);
      break;
    case B_MENU:
      // Menu objects are not windows and are returned without finishing.
      return CreateMenuClass(className, tags);
    case B_CONTROL:
      result = CreateStandardControl(className, in);
      break;
    case B_STATUSBAR:
      result = CreateStatusbarWidget(in);
      break;
    case B_TOOLBAR:
      result = CreateToolbarWidget(in);
      break;
    case B_HTMLVIEW:
      result = CreateHtmlviewWidget(in);
      break;
    case B_LIST:
      result = ListCalls.CreateListview(in.Parent, in.Size, tags);
      break;
    case B_TREE:
      result = ListCalls.CreateTreeview(in.Parent, in.Size, tags);
      break;
  }
  // Only results that are windows get the disabled state, tool tip and font. That covers top-level
  // windows, the find dialog and all child controls.
  if (!result) return nullptr;
  if (wxWindow *window = KindCast<wxWindow>(result)) FinishWindow(window, tags);
  return result;
}
