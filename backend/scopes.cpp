// Construction scopes: the stack of parent windows while an object tree is
// realised, the containers of groups and splitters, the bracket around
// objects created inside an existing window, and the destruction of backend
// objects when their records are freed.
#include <wx/accel.h>
#include <wx/bookctrl.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/weakref.h>
#include <wx/windowid.h>

#include <algorithm>
#include <vector>

#include "velkara/classes.h"
#include "velkara/errors.h"
#include "velkara/purefuncs.h"
#include "subsystems.h"
#include "wxbackend.h"
#include "wxlayout.h"
#include "wxleast.h"
#include "wxsizer.h"

using namespace layouttag;

extern int BackendShutDown;

// ---------------------------------------------------------------- the stack

static bool PushParent(ZoadObject *owner, wxWindow *window) {
  if (!owner->ParentStack || owner->ParentDepth < 0 || owner->ParentDepth >= PARENT_STACK_SIZE)
    return false;
  owner->ParentStack[owner->ParentDepth++] = owner->ContainerWindow;
  owner->ContainerWindow = window;
  return true;
}

void PopParent(ZoadObject *owner) {
  if (!owner || !owner->ParentStack || owner->ParentDepth <= 0) return;
  owner->ContainerWindow = owner->ParentStack[--owner->ParentDepth];
}

static bool IsPainted(ZoadObject *group) {
  return FindNotification(group, (uint32_t)Paint) != nullptr;
}

static bool IsColoured(ZoadObject *group) {
  return TagValueOrZero(group->CreationTags, Background) != 0;
}

// ---------------------------------------------------------------- groups

void *BeginGroupContainer(void *vm, ZoadObject *owner, int pageFlag, ZoadObject *group) {
  if (!owner || !group) return nullptr;
  wxWindow *parent = (wxWindow *)owner->ContainerWindow;
  TagPair *tags = group->CreationTags;
  if (!PushParent(owner, nullptr)) return nullptr;

  wxWindow *container = nullptr;
  if (group->ClassIndex == ClassScrollgroup) {
    int w = (int)GetTagValue(WidgetWidth, tags, -1), h = (int)GetTagValue(WidgetHeight, tags, -1);
    if (w != -1) w = ScaleIn(w);
    if (h != -1) h = ScaleIn(h);
    long style = wxHSCROLL | wxVSCROLL;
    if (GetTagValue(AutoBars, tags, 1) == 0) style |= wxALWAYS_SHOW_SB;
    container = new wxTakesGtkLeast<wxScrolledWindow>(parent, wxID_ANY, wxDefaultPosition, wxSize(w, h), style,
                                                      "panel");
  } else if (IsPainted(group) || IsColoured(group)) {
    container = new wxMyPanel(parent, vm, group, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL, "panel");
  } else if (!pageFlag && GetTagValue(Frame, tags, 0)) {
    TagPair *framePair = FindTag(Frame, tags);
    wxMyStaticBoxSizer *box = new wxMyStaticBoxSizer(
        wxVERTICAL, parent, HostStringToWx((const char *)GetTagValue(FrameTitle, tags, 0)));
    // EndGroup finds the framing sizer in the group's own Frame pair.
    framePair->Data = (intptr_t)box;
    container = box->GetStaticBox();
  }
  if (!container)
    container = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
  owner->ContainerWindow = container;
  return container;
}

void EndGroup(ZoadObject *owner, int pageFlag, ZoadObject *group) {
  if (!owner || !group) return;
  wxWindow *container = (wxWindow *)owner->ContainerWindow;
  int pad = ScaleIn((int)GetTagValue(Padding, group->CreationTags, 4));
  if (pad < 0) pad = 0;
  wxSizer *sizer = group->BackendObject ? wxDynamicCast((wxObject *)group->BackendObject, wxSizer)
                                        : nullptr;
  int growH = group->GrowH, growV = group->GrowV;

  if (group->ClassIndex == ClassScrollgroup || !sizer || !container) {
    // A Scrollgroup's scrolled window already holds its contents, and it is
    // the page or pane itself when the group is one.
    if (group->BackendObject) group->ContainerWindow = group->BackendObject;
  } else if (pageFlag) {
    wxMyBoxSizer *wrapper = new wxMyBoxSizer(wxVERTICAL);
    if (growV) {
      wrapper->Add(sizer, LAYOUT_WEIGHT, growH ? (LAYOUT_EXPAND | LAYOUT_ALL) : LAYOUT_ALL, pad);
    } else {
      wrapper->Add(0, 0, LAYOUT_WEIGHT);
      wrapper->Add(sizer, 0, growH ? (LAYOUT_EXPAND | LAYOUT_ALL) : (LAYOUT_ALL | LAYOUT_CENTER_H),
                   pad);
      wrapper->Add(0, 0, LAYOUT_WEIGHT);
    }
    SetObjectWidget(group, container);
    group->ContainerWindow = container;
    // The group's own sizer stays reachable so that members can be added to
    // a page group like to any other group.
    SetObjectInnerSizer(group, sizer);
    container->SetSizer(wrapper, true);
    wrapper->Fit(container);
  } else if (wxMyPanel *panel = wxDynamicCast(container, wxMyPanel)) {
    SetObjectWidget(group, panel);
    group->ContainerWindow = panel;
    SetObjectInnerSizer(group, sizer);
    panel->SetSizer(sizer, true);
    sizer->Fit(panel);
  } else if (wxDynamicCast(container, wxStaticBox) &&
             ((wxMyStaticBoxSizer *)GetTagValue(Frame, group->CreationTags, 0))->GetStaticBox() ==
                 container) {
    wxMyStaticBoxSizer *box = (wxMyStaticBoxSizer *)GetTagValue(Frame, group->CreationTags, 0);
    box->Add(sizer, growV ? LAYOUT_WEIGHT : 0, growH ? (LAYOUT_EXPAND | LAYOUT_ALL) : LAYOUT_ALL, pad);
    SetObjectWidget(group, box);
    SetObjectInnerSizer(group, sizer);
    group->ContainerWindow = box->GetStaticBox();
  } else {
    // A plain panel outside a book: holds the sizer directly.
    SetObjectWidget(group, container);
    group->ContainerWindow = container;
    SetObjectInnerSizer(group, sizer);
    container->SetSizer(sizer, true);
    sizer->Fit(container);
  }
  PopParent(owner);
}

// ---------------------------------------------------------------- splitters

void *BeginSplitter(ZoadObject *owner, ZoadObject *splitter) {
  if (!owner || !splitter) return nullptr;
  long style = GetTagValue(SplitterBorder, splitter->CreationTags, 1)
                   ? (wxSP_3D | wxSP_LIVE_UPDATE)
                   : (wxSP_3DSASH | wxSP_LIVE_UPDATE);
  wxSplitterWindow *window = new wxSplitterWindow((wxWindow *)owner->ContainerWindow, wxID_ANY,
                                                  wxDefaultPosition, wxDefaultSize, style,
                                                  "splitter");
  if (!PushParent(owner, window)) {
    window->Destroy();
    return nullptr;
  }
  splitter->ContainerWindow = window;
  return window;
}

// ---------------------------------------------------------------- changes

static wxWindow *TopLevelOf(void *window) {
  return window ? wxGetTopLevelParent((wxWindow *)window) : nullptr;
}

int BeginChange(ZoadObject *parent) {
  if (!parent) return 0;
  if (!parent->ParentStack) {
    parent->ParentStack = (void **)HostAllocClear(PARENT_STACK_SIZE * sizeof(void *), "panelcache");
    if (!parent->ParentStack) return HOSTERR_NOMEM;
    parent->ParentDepth = 0;
  }
  // The children of a book are its pages. An object made for a book is
  // built beside it and only becomes the book's child when it is added as a
  // page: a GTK notebook cannot give back a child that never was one, so an
  // object built inside it could go nowhere else. A book that is itself a
  // page of another book has that book for its parent: the object is built
  // beside the outermost book of the run, in the first window that is none.
  wxWindow *container = (wxWindow *)parent->ContainerWindow;
  if (wxDynamicCast(container, wxBookCtrlBase)) {
    wxWindow *beside = container->GetParent();
    while (beside && wxDynamicCast(beside, wxBookCtrlBase)) beside = beside->GetParent();
    if (!beside || !PushParent(parent, beside)) return HOSTERR_WRONG_USAGE;
  }
  if (wxWindow *top = TopLevelOf(parent->ContainerWindow)) top->Freeze();
  parent->ChangeInProgress = 1;
  return 0;
}

void EndChange(ZoadObject *parent, ZoadObject *newObject) {
  if (!parent) return;
  // A realisation that failed half way may have left containers pushed:
  // the window at the bottom of the stack is the parent's own.
  if (parent->ParentStack && parent->ParentDepth > 0)
    parent->ContainerWindow = parent->ParentStack[0];
  parent->ParentDepth = 0;
  wxWindow *top = TopLevelOf(parent->ContainerWindow);
  if (newObject && newObject->BackendObject) ShowObject((wxObject *)newObject->BackendObject, false);
  if (top && top->IsFrozen()) top->Thaw();
  parent->ChangeInProgress = 0;
  if (parent->ParentStack) HostFree(parent->ParentStack);
  parent->ParentStack = nullptr;
}

// ---------------------------------------------------------------- destruction

namespace {

// Top-level windows destroyed by DestroyWxObject: wx only schedules them for
// deletion at its next idle time.
std::vector<wxWeakRef<wxTopLevelWindow>> ScheduledWindows;

}  // namespace

void DestroyWxObject(void *object) {
  if (BackendShutDown || !object) return;
  wxObject *o = (wxObject *)object;
  // A tree's entries are host memory: they go with the tree's record, not
  // later with the window.
  if (ListCalls.IsTreeControl(object)) ListCalls.ReleaseTreeEntries(object);
  if (wxTopLevelWindow *top = wxDynamicCast(o, wxTopLevelWindow)) {
    // wx deletes a window's own top-level windows with it at its next idle
    // pass, which a nested loop may run. Until then they would look usable:
    // a requester or a dialog opened meanwhile could take one for its parent
    // and lose it under its own loop. They are destroyed with it.
    wxWindowList children = top->GetChildren();
    for (wxWindow *child : children)
      if (child->IsTopLevel() && !child->IsBeingDeleted() &&
          !(wxTheApp && wxTheApp->IsScheduledForDestruction(child)))
        DestroyWxObject(child);
    top->Destroy();
    if (wxTheApp && wxTheApp->IsScheduledForDestruction(top)) {
      // Windows that an idle pass deleted meanwhile leave empty references.
      ScheduledWindows.erase(std::remove_if(ScheduledWindows.begin(), ScheduledWindows.end(),
                                            [](const wxWeakRef<wxTopLevelWindow> &w) { return !w; }),
                             ScheduledWindows.end());
      ScheduledWindows.emplace_back(top);
    }
  } else if (wxDynamicCast(o, wxMenuBar) || wxDynamicCast(o, wxMenu) ||
             wxDynamicCast(o, wxMenuItem) || wxDynamicCast(o, wxSizerItem) ||
             wxDynamicCast(o, wxAcceleratorTable)) {
    delete o;
  } else if (wxSizer *sizer = wxDynamicCast(o, wxSizer)) {
    if (!wxDynamicCast(sizer, wxMyStaticBoxSizer) && !sizer->GetContainingWindow()) delete sizer;
  }
}

void DestroyFreedWidgets(void *const *objects, int count) {
  if (BackendShutDown || !objects || count <= 0 || !objects[0]) return;
  wxObject *first = (wxObject *)objects[0];
  bool takesItsOwn = wxDynamicCast(first, wxTopLevelWindow) || wxDynamicCast(first, wxMenuBar) ||
                     wxDynamicCast(first, wxMenu) || wxDynamicCast(first, wxMenuItem) ||
                     wxDynamicCast(first, wxAcceleratorTable);
  // Taken before anything goes: a window deleted with its parent, or with
  // a sizer's box, leaves its reference empty.
  std::vector<wxWeakRef<wxWindow>> windows;
  if (!takesItsOwn)
    for (int i = 0; i < count; i++)
      if (wxWindow *window = wxDynamicCast((wxObject *)objects[i], wxWindow))
        if (!window->IsTopLevel()) windows.emplace_back(window);
  // A framed group's sizer that is in no window takes its box along (and
  // hands the box's windows to the box's parent, for the loop below).
  // DestroyWxObject leaves such sizers alone: inside a tree they belong to
  // their parent's sizer, but a freed object is in none.
  wxMyStaticBoxSizer *framing = wxDynamicCast(first, wxMyStaticBoxSizer);
  if (framing && !framing->GetContainingWindow())
    delete framing;
  else
    DestroyWxObject(first);
  for (size_t i = 0; i < windows.size(); i++) {
    wxWindow *window = windows[i].get();
    if (!window || window->IsBeingDeleted()) continue;
    // DestroyWxObject released the first one's tree entries already.
    if (window != first && ListCalls.IsTreeControl(window)) ListCalls.ReleaseTreeEntries(window);
    // A child window is deleted at once; it leaves its sizer as it goes.
    window->Destroy();
  }
}

void DeleteDestroyedWindows(void) {
  std::vector<wxWeakRef<wxTopLevelWindow>> windows;
  windows.swap(ScheduledWindows);
  // A window deleted with its parent leaves its reference empty.
  for (wxWeakRef<wxTopLevelWindow> &ref : windows) {
    wxTopLevelWindow *window = ref.get();
    if (!window || !wxTheApp || !wxTheApp->IsScheduledForDestruction(window)) continue;
    wxPendingDelete.DeleteObject(window);
    delete window;
  }
}

void ReleaseWindowIds(intptr_t *ids) {
  if (!ids) return;
  for (; *ids; ids++) {
    // Only ids that the id manager handed out can be given back to it.
    if (*ids >= wxID_AUTO_LOWEST && *ids <= wxID_AUTO_HIGHEST)
      wxIdManager::UnreserveId((wxWindowID)*ids, 1);
  }
}

int PreCreateHook(ZoadObject *object, TagPair *tags) { return 0; }

// ---------------------------------------------------------------- paints

static int PaintDepth;
PaintScope::PaintScope() { PaintDepth++; }
PaintScope::~PaintScope() { PaintDepth--; }
bool PaintsRunning() { return PaintDepth > 0; }
