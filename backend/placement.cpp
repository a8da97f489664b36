// Top-level window size and placement: sizes follow the content, windows
// keep the size the user gave them where the content can stretch, and a
// window is placed by its Left/Top/Width/Height values or restored from the
// persistence store.
#include <limits.h>
#include <math.h>

#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/persist.h>
#include <wx/persist/toplevel.h>
#include <wx/utils.h>

#include "velkara/plugin.h"
#include "wxbackend.h"
#include "wxfactory.h"
#include "wxlayout.h"

using namespace layouttag;

SavedSize SavedClientSize;

// ---------------------------------------------------------------- scaling

static int TruncateToInt(double v) {
  if (!(v == v)) return 0;  // NaN
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

int ScaleIn(int value) { return TruncateToInt(value * ScaleFactor); }

int ScaleOut(int value) {
  if (!(ScaleFactor > 0)) return value;  // a factor of 0 cannot be divided by
  return TruncateToInt(value / ScaleFactor);
}

// ---------------------------------------------------------------- helpers

wxWindow *FindRootPanel(wxWindow *window) {
  if (!window) return nullptr;
  for (wxWindowList::compatibility_iterator node = window->GetChildren().GetFirst(); node;
       node = node->GetNext())
    if (node->GetData()->GetId() == ROOT_PANEL_ID) return node->GetData();
  return nullptr;
}

void SetClientSizeKeeping(wxWindow *window, int width, int height) {
  // wxWidgets would not keep the other dimension for a -1.
  wxSize current = window->GetClientSize();
  window->SetClientSize(width == -1 ? current.x : width, height == -1 ? current.y : height);
}

static ZoadObject *RootGroupOf(ZoadObject *windowRecord) {
  if (!windowRecord) return nullptr;
  void *root = (void *)GetTagValue(RootObject, windowRecord->CreationTags, 0);
  return root ? FindObjectByWidget(root) : nullptr;
}

static int ScaledIfPositive(intptr_t v) { return v > 0 ? ScaleIn((int)v) : (int)v; }

// ---------------------------------------------------------------- sizing

void SaveTopLevelSize(wxSizer *sizer) {
  wxWindow *container = sizer ? sizer->GetContainingWindow() : nullptr;
  wxWindow *top = container ? wxGetTopLevelParent(container) : nullptr;
  if (!top) return;
  wxSize size = top->GetClientSize();
  SavedClientSize.Width = size.x;
  SavedClientSize.Height = size.y;
  top->Freeze();
}

void SetMaxClientSizeHint(wxTopLevelWindow *window, ZoadObject *root, int width, int height) {
  if (root && root->GrowH) width = -1;
  if (root && root->GrowV) height = -1;
  window->SetMaxClientSize(wxSize(width, height));
}

// Minimum and maximum at once; the old limits are dropped first so that a
// new minimum above an old maximum is accepted.
static void SetClientLimits(wxTopLevelWindow *window, ZoadObject *root, wxSize min, wxSize max) {
  window->SetMaxClientSize(wxDefaultSize);
  window->SetMinClientSize(min);
  SetMaxClientSizeHint(window, root, max.x, max.y);
}

void ApplySizeAttrs(wxTopLevelWindow *window, wxWindow *rootPanel, TagPair *tags,
                    ZoadObject *root, int relayout) {
  if (!window || !rootPanel) return;
  wxSize best = rootPanel->GetBestSize();
  int growH = root && root->GrowH, growV = root && root->GrowV;
  if (relayout) {
    int w = (growH && SavedClientSize.Width > best.x) ? SavedClientSize.Width : best.x;
    int h = (growV && SavedClientSize.Height > best.y) ? SavedClientSize.Height : best.y;
    window->SetClientSize(w, h);
    SetClientLimits(window, root, best, best);
    return;
  }
  intptr_t width = GetTagValue(WindowWidth, tags, SIZE_NOT_GIVEN);
  intptr_t height = GetTagValue(WindowHeight, tags, SIZE_NOT_GIVEN);
  if (width == SIZE_NOT_GIVEN && height == SIZE_NOT_GIVEN) {
    window->SetClientSize(best);
    wxSize size = window->GetClientSize();
    SetClientLimits(window, root, size, size);
  } else {
    // The size itself is applied when the window opens.
    SetClientLimits(window, root, best, best);
  }
}

void RelayoutWindow(wxSizer *sizer) {
  if (!sizer) return;
  wxWindow *container = sizer->GetContainingWindow();
  wxTopLevelWindow *top =
      container ? wxDynamicCast(wxGetTopLevelParent(container), wxTopLevelWindow) : nullptr;
  if (!top) {
    sizer->Layout();
    return;
  }
  // A freed window waits for wx's next idle pass to be deleted, and its
  // records are gone already: its layout holds items whose objects were
  // freed. An object made beside it and still alive (built in it for a
  // later Append) lays out only its own sizer, whose records are its own.
  if (AwaitsDestruction(top)) {
    if (top->IsFrozen()) top->Thaw();
    sizer->Layout();
    return;
  }
  ZoadObject *record = FindObjectByWidget(top);
  ZoadObject *root = RootGroupOf(record);
  wxWindow *rootPanel = FindRootPanel(top);

  for (wxWindowList::compatibility_iterator node = top->GetChildren().GetFirst(); node;
       node = node->GetNext()) {
    wxSizer *windowSizer = node->GetData()->GetSizer();
    if (!windowSizer) continue;
    GroupLayout(windowSizer);
    if (root && !windowSizer->GetChildren().IsEmpty()) {
      wxSizerItem *first = windowSizer->GetChildren().GetFirst()->GetData();
      int flag = first->GetFlag();
      first->SetFlag(root->GrowH ? (flag | LAYOUT_EXPAND) : (flag & ~LAYOUT_EXPAND));
      first->SetProportion(root->GrowV ? 1 : 0);
    }
    windowSizer->Layout();
  }
  if (top->IsFrozen()) top->Thaw();
  top->SetMinClientSize(wxDefaultSize);
  top->SetMaxClientSize(wxDefaultSize);
  if (rootPanel) {
    rootPanel->InvalidateBestSize();
    ApplySizeAttrs(top, rootPanel, record ? record->CreationTags : nullptr, root, 1);
  }
  top->Refresh();
}

// ---------------------------------------------------------------- placement

// Screen:n as a size: n percent of the display's extent.
static int ScreenPercent(intptr_t value, int extent) {
  double percent = (double)(SIZE_SCREEN_BASE - value);
  double size = percent / 100.0 * extent;
  if (size < 0) size = 0;
  if (size > 100.0 * extent) size = 100.0 * extent;
  return (int)size;
}

// A window size from the tags: -1001 not given, -1 best, else pixels.
static int ResolveSize(intptr_t value, int extent) {
  if (value == SIZE_NOT_GIVEN || value == SIZE_BEST) return (int)value;
  if (value <= SIZE_SCREEN_BASE) return ScreenPercent(value, extent);
  if (value < 0) return SIZE_BEST;  // no meaning of its own: the best size
  return ScaledIfPositive(value);
}

// The screen area a window may take: the work area of the display the
// window is on (or of the first), the whole screen when none is known.
static wxRect ScreenArea(const wxWindow *window) {
  int index = wxDisplay::GetFromWindow(window);
  if (index == wxNOT_FOUND) index = 0;
  wxRect area = (unsigned)index < wxDisplay::GetCount() ? wxDisplay((unsigned)index).GetClientArea() : wxRect();
  if (area.width <= 0 || area.height <= 0) area = wxRect(wxPoint(0, 0), wxGetDisplaySize());
  return area;
}

// A window's geometry in the persistence store, read and saved as wx does,
// but read as what a screen can show: the settings file is outside input,
// and a width of 40,000 reached GDK ("Native Windows wider or taller than
// 32767 pixels") while 2^31 - 1 made wx assert ("int overflow"). A saved
// number is read as text and kept within MAX_NATIVE_SIDE either way (one
// that is no number is not there); once restored, the window is made no
// larger than the screen's work area and moved into it.
class wxPersistentWindowOnScreen : public wxPersistentWindow<wxTopLevelWindow>,
                                   private wxTopLevelWindow::GeometrySerializer {
 public:
  explicit wxPersistentWindowOnScreen(wxTopLevelWindow *window) : wxPersistentWindow<wxTopLevelWindow>(window) {}

  void Save() const override { Get()->SaveGeometry(*this); }
  bool Restore() override {
    wxTopLevelWindow *window = Get();
    bool restored = window->RestoreToGeometry(*this);
    if (restored && !window->IsMaximized() && !window->IsIconized()) KeepOnScreen(window);
    return restored;
  }
  wxString GetKind() const override { return wxPERSIST_TLW_KIND; }

 private:
  bool SaveField(const wxString &name, int value) const override { return SaveValue(name, value); }
  bool RestoreField(const wxString &name, int *value) override {
    wxString text;
    long long number = 0;
    if (!RestoreValue(name, &text) || !text.Trim().Trim(false).ToLongLong(&number)) return false;
    *value = number > MAX_NATIVE_SIDE ? MAX_NATIVE_SIDE : number < -MAX_NATIVE_SIDE ? -MAX_NATIVE_SIDE : (int)number;
    return true;
  }

  static void KeepOnScreen(wxTopLevelWindow *window) {
    wxRect area = ScreenArea(window);
    wxRect rect = window->GetRect();
    wxSize least = window->GetMinSize();
    int width = wxMin(rect.width, area.width), height = wxMin(rect.height, area.height);
    // A window cannot be smaller than its content's minimum, even on a small screen.
    width = wxMax(width, least.x);
    height = wxMax(height, least.y);
    int x = wxMax(area.x, wxMin(rect.x, area.GetRight() + 1 - width));
    int y = wxMax(area.y, wxMin(rect.y, area.GetBottom() + 1 - height));
    if (wxRect(x, y, width, height) != rect) window->SetSize(x, y, width, height, wxSIZE_ALLOW_MINUS_ONE);
  }
};

// A remembered window gets the geometry saved for it; true when that placed
// it. On the first run nothing is saved yet: the window is registered all
// the same (its geometry is saved when it goes) and the caller places it by
// its tags.
static bool RestoreRemembered(wxTopLevelWindow *window, ZoadObject *record) {
  if (!record || !record->Id || !*record->Id) return false;
  if (!GetTagValue(Remember, record->CreationTags, 0)) return false;
  wxPersistenceManager &manager = wxPersistenceManager::Get();
  if (manager.Find(window)) return true;
  window->SetName(HostStringToWx(record->Id));
  return manager.Register(window, new wxPersistentWindowOnScreen(window)) && manager.Restore(window);
}

void PlaceTopLevel(wxTopLevelWindow *window) {
  if (!window) return;
  ZoadObject *record = FindObjectByWidget(window);
  if (RestoreRemembered(window, record)) return;
  TagPair *tags = record ? record->CreationTags : nullptr;

  intptr_t left = GetTagValue(WindowLeft, tags, POS_CENTERED);
  intptr_t top = GetTagValue(WindowTop, tags, POS_CENTERED);
  wxSize display = wxGetDisplaySize();
  int w = ResolveSize(GetTagValue(WindowWidth, tags, SIZE_NOT_GIVEN), display.x);
  int h = ResolveSize(GetTagValue(WindowHeight, tags, SIZE_NOT_GIVEN), display.y);
  int l = ScaledIfPositive(left), t = ScaledIfPositive(top);
  wxPoint mouse = wxGetMousePosition();

  wxWindow *rootPanel = FindRootPanel(window);
  wxSize best = rootPanel ? rootPanel->GetBestSize() : window->GetBestSize();
  bool wGiven = w != SIZE_NOT_GIVEN, hGiven = h != SIZE_NOT_GIVEN;
  if (!wGiven && hGiven && h != SIZE_BEST) {
    window->SetSize(-1, -1, -1, h, wxSIZE_AUTO);
    SetClientSizeKeeping(window, best.x, -1);
  } else if (wGiven && !hGiven && w != SIZE_BEST) {
    window->SetSize(-1, -1, w, -1, wxSIZE_AUTO);
    SetClientSizeKeeping(window, -1, best.y);
  } else if (wGiven && hGiven && !(w == SIZE_BEST && h == SIZE_BEST)) {
    window->SetSize(-1, -1, w, h, wxSIZE_AUTO);
    if (w == SIZE_BEST) SetClientSizeKeeping(window, best.x, -1);
    else if (h == SIZE_BEST) SetClientSizeKeeping(window, -1, best.y);
  }

  wxSize size = window->GetSize();
  int x, y;
  if (l >= 0) x = l;
  else if (l == POS_MOUSED) x = wxMax(0, mouse.x - size.x / 2);
  else x = mouse.x;

  if (t == POS_CENTERED) {
    window->SetSize(x, mouse.y, -1, -1, 0);
    window->Centre(l == POS_CENTERED ? wxBOTH : wxVERTICAL);
    return;
  }
  if (t >= 0) y = t;
  else if (t == POS_MOUSED) y = wxMax(0, mouse.y - size.y / 2);
  else y = POS_DELTA_BASE - t;  // Delta:n
  window->SetSize(x, y, -1, -1, 0);
  if (l == POS_CENTERED) window->Centre(wxHORIZONTAL);
}
