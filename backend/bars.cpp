// The status bar and the tool bar of a frame: the two factory branches that
// attach their bar to the frame itself instead of placing it in the group
// layout, the button state messages of the tool bar, and the field texts of
// status-bar items.
#include <string.h>

#include <vector>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "velkara/errors.h"
#include "velkara/methods.h"
#include "velkara/purefuncs.h"
#include "velkara/realise.h"
#include "wxbackend.h"
#include "wxfactory.h"

namespace {

enum : long {
  STATUSBAR_STYLE = wxSTB_SIZEGRIP | wxSTB_SHOW_TIPS | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE,
  TOOLBAR_BASE_STYLE = wxTB_FLAT | wxTB_DOCKABLE,
};

enum { VIEWMODE_TEXTGFX = 0, VIEWMODE_GFX = 1, VIEWMODE_TEXT = 2 };
enum { IMAGE_SEPARATOR = -2, IMAGE_END = -1 };

// The frame a bar attaches to: the owning window's, while that window is
// realised for the first time. Bars cannot be added by a dynamic change, and
// dialogs have no place for them.
wxFrame *BarFrame(const FactoryInputs &in) {
  ZoadObject *owner = in.Owner;
  if (!owner || !owner->BackendObject || owner->ChangeInProgress) return nullptr;
  return KindCast<wxFrame>((wxObject *)owner->BackendObject);
}

// A host string through the string bridge; NULL gives an empty text.
wxString Text(const char *s) { return s ? HostStringToWx(s) : wxString(); }

// The tool of a button number that can carry a state (not a separator);
// NULL when there is none.
wxToolBarToolBase *StateTool(wxToolBar *bar, intptr_t number) {
  if (!bar || number < 0 || number > INT32_MAX) return nullptr;
  wxToolBarToolBase *tool = bar->FindById((int)number);
  return tool && !tool->IsSeparator() ? tool : nullptr;
}

// A field's text that does not fit is cut with "..." at its end, which wx
// measures with the bar's font at every paint; it cannot cut with a font in
// which "..." has no width (a script's font size of 1 is such a font). With
// such a font the text is clipped at the field's edge instead, and a later
// font that has the width cuts with "..." again. Runs before the bar's own
// paint handler.
void KeepEllipsisDrawable(wxPaintEvent &event) {
  wxStatusBar *bar = wxDynamicCast(event.GetEventObject(), wxStatusBar);
  if (bar) {
    bool drawable = bar->GetTextExtent("...").GetWidth() > 0;
    if (drawable != bar->HasFlag(wxSTB_ELLIPSIZE_END)) bar->ToggleWindowStyle(wxSTB_ELLIPSIZE_END);
  }
  event.Skip();
}

wxToolBar *AsToolBar(void *object) {
  return object ? KindCast<wxToolBar>((wxObject *)object) : nullptr;
}

// wx repaints a field whose text is set at once (Update). Set from a
// script's Paint handler, GTK was drawing the window already and crashed;
// while a paint runs the field is repainted with the window's next paint.
class wxScriptStatusBar : public wxStatusBar {
 public:
  using wxStatusBar::wxStatusBar;

 protected:
  void DoUpdateStatusText(int number) override {
    if (!PaintsRunning()) {
      wxStatusBar::DoUpdateStatusText(number);
      return;
    }
    wxRect field;
    if (GetFieldRect(number, field)) RefreshRect(field);
  }
};

}  // namespace

// ---------------------------------------------------------------- status bar

wxObject *CreateStatusbarWidget(const FactoryInputs &in) {
  wxFrame *frame = BarFrame(in);
  if (!frame) return nullptr;
  TagPair *tags = in.Tags;
  intptr_t count = GetTagValue(TAG_StatusbarCount, tags, 0);
  intptr_t *widths = (intptr_t *)GetTagValue(TAG_StatusbarWidths, tags, 0);
  const char **texts = (const char **)GetTagValue(TAG_StatusbarEntries, tags, 0);
  // Without its arrays the count means nothing.
  if (count < 0 || count > INT32_MAX || (count > 0 && (!widths || !texts))) return nullptr;
  int n = (int)count;

  std::vector<int> scaled(n);
  for (int i = 0; i < n; i++) {
    // The arrays keep the widths in pixels from here on.
    widths[i] = ScaleIn((int)widths[i]);
    scaled[i] = (int)widths[i];
  }

  wxStatusBar *bar = new wxScriptStatusBar(frame, wxID_ANY, STATUSBAR_STYLE, "statusBar");
  // wx needs at least one field; a bar without items keeps its one empty field.
  if (n > 0) {
    bar->SetFieldsCount(n);
    bar->SetStatusWidths(n, scaled.data());
    for (int i = 0; i < n; i++) bar->SetStatusText(Text(texts[i]), i);
  }
  bar->Bind(wxEVT_PAINT, KeepEllipsisDrawable);
  frame->SetStatusBar(bar);
  return bar;
}

// The field of a status-bar item is its position among the bar's items.
static wxStatusBar *ItemField(ZoadObject *item, int *field) {
  if (!item || item->ClassIndex != ClassStatusbarItem || !item->Parent) return nullptr;
  wxStatusBar *bar = item->Parent->BackendObject
                         ? KindCast<wxStatusBar>((wxObject *)item->Parent->BackendObject)
                         : nullptr;
  if (!bar) return nullptr;
  int i = 0;
  for (ZoadObject *c = item->Parent->FirstChild; c && c != item; c = c->Next) i++;
  if (i >= bar->GetFieldsCount()) return nullptr;
  *field = i;
  return bar;
}

int SetStatusbarItemText(ZoadObject *item, const char *text) {
  int field = 0;
  wxStatusBar *bar = ItemField(item, &field);
  if (!bar) return HOSTERR_WRONG_USAGE;
  bar->SetStatusText(Text(text), field);
  return 0;
}

int GetStatusbarItemText(ZoadObject *item, const char **out) {
  int field = 0;
  wxStatusBar *bar = ItemField(item, &field);
  if (!bar) return HOSTERR_WRONG_USAGE;
  char *stored = StoreHostString(bar, bar->GetStatusText(field), 0);
  if (!stored) return HOSTERR_NOMEM;
  *out = stored;
  return 0;
}

// ---------------------------------------------------------------- tool bar

wxObject *CreateToolbarWidget(const FactoryInputs &in) {
  wxFrame *frame = BarFrame(in);
  if (!frame) return nullptr;
  TagPair *tags = in.Tags;
  const ToolbarButtonRecord *buttons =
      (const ToolbarButtonRecord *)GetTagValue(TAG_ToolbarButtons, tags, 0);
  ToolbarImageRecord *const *images = (ToolbarImageRecord *const *)GetTagValue(TAG_ToolbarImages, tags, 0);
  if (!buttons || !images) return nullptr;

  // The image pointers end with a NULL: their number bounds the button
  // records and the image indexes. Everything is checked and every label
  // converted before the bar exists, so a failure leaves nothing behind.
  int n = 0;
  while (images[n]) n++;
  struct Tool {
    bool Separator;
    wxString Label, Tip, Help;
    const wxBitmap *Bitmap;
    wxItemKind Kind;
    uint32_t Flags;
  };
  std::vector<Tool> tools;
  tools.reserve(n);
  for (int i = 0;; i++) {
    if (i > n) return nullptr;  // no end record where there must be one
    const ToolbarButtonRecord &r = buttons[i];
    if (r.Image == IMAGE_END) break;
    Tool t = {};
    if (r.Image == IMAGE_SEPARATOR) {
      t.Separator = true;
      tools.push_back(t);
      continue;
    }
    if (r.Image < 0 || r.Image >= n) return nullptr;
    t.Bitmap = (const wxBitmap *)images[r.Image]->Data;
    if (!t.Bitmap || !t.Bitmap->IsOk()) return nullptr;
    // Mnemonic marks always become wx's, whatever NoAutoKey says.
    t.Label = HostLabelToWx(r.Label, nullptr);
    t.Tip = TextWithinScreen(nullptr, Text(r.Tooltip));  // GTK sizes a tip's window to its text
    t.Help = Text(r.Help);
    t.Kind = (r.Flags & TOOLBAR_BUTTON_TOGGLE) ? wxITEM_CHECK
             : r.Exclude                        ? wxITEM_RADIO
                                                : wxITEM_NORMAL;
    t.Flags = r.Flags;
    tools.push_back(t);
  }

  long style = GetTagValue(TAG_Toolbar_Horiz, tags, 1) ? wxTB_HORIZONTAL : wxTB_VERTICAL;
  style |= TOOLBAR_BASE_STYLE;
  switch (GetTagValue(TAG_ViewMode, tags, VIEWMODE_GFX)) {
    case VIEWMODE_TEXTGFX:
      style |= wxTB_TEXT;
      break;
    case VIEWMODE_TEXT:
      style |= wxTB_TEXT | wxTB_NOICONS;
      break;
    default:
      break;
  }
  wxToolBar *bar = new wxToolBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "toolbar");
  frame->SetToolBar(bar);
  // Tool ids are the record positions: a separator uses one up too.
  for (int i = 0; i < (int)tools.size(); i++) {
    const Tool &t = tools[i];
    if (t.Separator) {
      bar->AddSeparator();
      continue;
    }
    bar->AddTool(i, t.Label, *t.Bitmap, wxNullBitmap, t.Kind, t.Tip, t.Help, nullptr);
    if (t.Flags & TOOLBAR_BUTTON_SELECTED) bar->ToggleTool(i, true);
    if (t.Flags & TOOLBAR_BUTTON_DISABLED) bar->EnableTool(i, false);
  }
  bar->Realize();
  return bar;
}

void SetToolbarButtonState(void *toolbar, intptr_t number, uintptr_t subId, intptr_t value,
                           int notify) {
  wxToolBar *bar = AsToolBar(toolbar);
  wxToolBarToolBase *tool = StateTool(bar, number);
  if (!tool) return;
  int id = tool->GetId();
  if (subId == TAG_ToolbarButtonDisabledState) {
    bar->EnableTool(id, value == 0);
  } else if (subId == TAG_ToolbarButtonSelectedState) {
    if (bar->GetToolState(id) == (value != 0)) return;
    bar->ToggleTool(id, value != 0);
    if (!notify) return;
    // The button's record is the tool bar record's child at that position.
    ZoadObject *owner = FindObjectByWidget(bar);
    ZoadObject *button = owner ? owner->FirstChild : nullptr;
    for (intptr_t i = 0; button && i < number; i++) button = button->Next;
    if (button) NotifyAttr(button, TAG_ToolbarButton_SelectedNotify);
  }
}

void GetToolbarButtonState(void *toolbar, intptr_t number, uintptr_t subId, intptr_t *answer) {
  wxToolBar *bar = AsToolBar(toolbar);
  wxToolBarToolBase *tool = StateTool(bar, number);
  if (!tool || !answer) return;
  if (subId == TAG_ToolbarButtonDisabledState)
    *answer = bar->GetToolEnabled(tool->GetId()) ? 0 : 1;
  else if (subId == TAG_ToolbarButtonSelectedState)
    *answer = bar->GetToolState(tool->GetId()) ? 1 : 0;
}

intptr_t DoToolbarMethod(void *toolbar, intptr_t *message, int *error) {
  if (error) *error = 0;
  if (!AsToolBar(toolbar) || !message) {
    if (error) *error = HOSTERR_WRONG_USAGE;
    return 0;
  }
  switch (message[0]) {
    case (intptr_t)MID_ToolSetNotify:
    case (intptr_t)MID_ToolSetQuiet:
      SetToolbarButtonState(toolbar, message[1], (uintptr_t)message[2], message[3],
                            message[0] == (intptr_t)MID_ToolSetNotify);
      return 0;
    case (intptr_t)MID_ToolGet:
      GetToolbarButtonState(toolbar, message[1], (uintptr_t)message[2], (intptr_t *)message[3]);
      return 0;
    default:
      if (error) *error = HOSTERR_WRONG_USAGE;
      return 0;
  }
}
