// The attribute getter: reads one attribute back from a realised widget, in
// the form the setter takes.
//
// Read so far, what the event messages of the wired notifications report as
// their trigger value: window Open 0x80428aa0, Activate 0x80428d2f and Title
// 0x8042ad3d; Selected 0x8042654b of toggle buttons and check boxes;
// Menuitem Selected 0x8042562a; Slider Level, Min and Max 0x8042ae3a,
// 0x8042e404, 0x8042d78a; Gauge Level and Max 0x8042f0dd, 0x8042bcdb; Radio
// Active 0x80429b41; Choice Active 0x80421788; Pageview Active 0x80424199;
// the text 0x80428ffd and Acknowledge 0x8042026c of text entries, combo boxes
// and pickers. Every other tag reads 0 until the rest of the getter is built.
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filepicker.h>
#include <wx/fontpicker.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include "velkara/object.h"
#include "velkara/tables.h"
#include "wxbackend.h"

namespace {

intptr_t StoreText(wxObject *widget, const wxString &text) {
  return (intptr_t)StoreHostString(widget, text, 0);
}

intptr_t ReadText(wxObject *o, uint32_t tag) {
  if (wxFilePickerCtrl *f = wxDynamicCast(o, wxFilePickerCtrl)) return StoreText(o, f->GetPath());
  if (wxDirPickerCtrl *d = wxDynamicCast(o, wxDirPickerCtrl)) return StoreText(o, d->GetPath());
  if (wxFontPickerCtrl *p = wxDynamicCast(o, wxFontPickerCtrl)) {
    wxFont font = p->GetSelectedFont();
    return StoreText(o, wxString::Format("%s/%d", font.GetFaceName(), font.GetPointSize()));
  }
  if (wxComboBox *c = wxDynamicCast(o, wxComboBox)) return StoreText(o, c->GetValue());
  if (wxTextCtrl *t = wxDynamicCast(o, wxTextCtrl)) return StoreText(o, t->GetValue());
  (void)tag;
  return 0;
}

intptr_t ReadValue(wxObject *o, uint32_t tag) {
  if (wxTopLevelWindow *w = wxDynamicCast(o, wxTopLevelWindow)) {
    switch (tag) {
      case TAG_Window_Open: return w->IsShown();
      case TAG_Activate: {
        ZoadObject *record = FindObjectByWidget(w);
        return record ? GetTagValue(TAG_ActiveFlag, record->CreationTags, 1) : 1;
      }
      case TAG_Window_Title: return StoreText(o, w->GetTitle());
      default: return 0;
    }
  }
  switch (tag) {
    case TAG_Button_Selected:
      if (wxToggleButton *t = wxDynamicCast(o, wxToggleButton)) return t->GetValue();
      if (wxCheckBox *c = wxDynamicCast(o, wxCheckBox)) return c->GetValue();
      return 0;
    case TAG_Menuitem_Selected:
      if (wxMenuItem *item = wxDynamicCast(o, wxMenuItem))
        return item->IsCheckable() ? item->IsChecked() : 0;
      return 0;
    case TAG_Slider_Level:
    case TAG_Min:
    case TAG_Slider_Max:
      if (wxSlider *s = wxDynamicCast(o, wxSlider))
        return tag == TAG_Slider_Level ? s->GetValue() : tag == TAG_Min ? s->GetMin() : s->GetMax();
      return 0;
    case TAG_Progressbar_Level:
    case TAG_Progressbar_Max:
      if (wxGauge *g = wxDynamicCast(o, wxGauge))
        return tag == TAG_Progressbar_Level ? g->GetValue() : g->GetRange();
      return 0;
    case TAG_Radio_Active:
      if (wxRadioBox *r = wxDynamicCast(o, wxRadioBox)) return r->GetSelection();
      return 0;
    case TAG_Choice_Active:
      if (wxComboBox *c = wxDynamicCast(o, wxComboBox)) return c->GetSelection();
      return 0;
    case TAG_Pageview_Active:
      if (wxBookCtrlBase *b = wxDynamicCast(o, wxBookCtrlBase)) return b->GetSelection();
      return 0;
    case TAG_Textentry_Text:
    case TAG_Acknowledge:
      return ReadText(o, tag);
    default:
      return 0;
  }
}

}  // namespace

int GetWidgetAttr(uint32_t tag, void *widget, intptr_t *out) {
  if (!out) return 0;
  *out = 0;
  if (widget) *out = ReadValue((wxObject *)widget, tag);
  return 0;
}
