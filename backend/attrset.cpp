// The attribute setter: applies a tag list of attribute values to a realised
// widget. The list is walked once, in order; each tag is matched to the wx
// class that realises it and every other tag is passed over. Value-like
// attributes fire their notification after a real change unless the list
// carries NoNotify.
//
// Values arrive as the core converted them: numbers and names as integers,
// inverted booleans already inverted (1 shown / enabled), strings as host
// strings, objects as their backend wx objects, colours as three words with
// the component in every byte.
//
// Each tag goes first to the row of the record's class in the class table
// (classdispatch.h): windows, dialogs, menus, the text editor, sliders,
// scroll bars, splitters and scroll canvases here, lists and trees in
// lists/; what the row passes on is what every widget takes, or one of the
// controls' attributes. Status bar items and HTML views go through their
// widgets' own entries.
#include <limits.h>
#include <string.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/dialog.h>
#include <wx/combobox.h>
#include <wx/filepicker.h>
#include <wx/fontpicker.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include "velkara/handles.h"
#include "velkara/imagecache.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"
#include "classdispatch.h"
#include "subsystems.h"
#include "wxbackend.h"
#include "wxleast.h"
#include "wxfactory.h"
#include "wxlayout.h"
#include "wxmenus.h"
#include "wxmyscroll.h"
#include "wxsizer.h"

namespace {

enum { DefaultMargin = 8 };
enum { ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

// One call of the setter: the widget, its list and its object record (as
// the core handed them over).
struct Setter {
  wxObject *Widget;
  TagPair *Tags;
  ZoadObject *Record;

  TagPair *CreationTags() const { return Record ? Record->CreationTags : nullptr; }
  bool Quiet() const { return GetTagValue(TAG_NoNotify, Tags, 0) != 0; }
  void Fire(uint32_t tag) { FireNotify(Widget, tag, Tags); }
};

int ClampInt(intptr_t value, int low, int high) {
  if (value < low) return low;
  if (value > high) return high;
  return (int)value;
}

wxString Text(intptr_t data) { return HostStringToWx((const char *)data); }

// ---------------------------------------------------------------- windows

// Puts the root group R into the window's root panel, with the window's
// margin around it, and sizes the window to it.
void InstallRootObject(ZoadObject *record, wxTopLevelWindow *window, wxObject *r) {
  ZoadObject *root = FindObjectByWidget(r);
  if (!record || !r) return;
  wxWindow *panel = (wxWindow *)record->ContainerWindow;
  if (!panel) panel = FindRootPanel(window);
  if (!panel) return;
  int border = ScaleIn((int)GetTagValue(TAG_Margin, record->CreationTags, DefaultMargin));
  if (border < 0) border = 0;
  TagPair *pair = FindOrAddObjectTag(TAG_RootObject, record, (intptr_t)r);
  if (!pair) return;
  pair->Data = (intptr_t)r;

  int growH = root && root->GrowH, growV = root && root->GrowV;
  int flag = growH ? (LAYOUT_EXPAND | LAYOUT_ALL) : LAYOUT_ALL;
  int proportion = growV ? LAYOUT_WEIGHT : 0;
  wxMyBoxSizer *sizer = new wxMyBoxSizer(wxVERTICAL);
  if (wxWindow *w = wxDynamicCast(r, wxWindow)) sizer->Add(w, proportion, flag, border);
  else if (wxSizer *s = wxDynamicCast(r, wxSizer)) sizer->Add(s, proportion, flag, border);
  panel->SetSizer(sizer, true);
  ApplySizeAttrs(window, panel, record->CreationTags, root, 0);
}

void SetDefaultObject(wxTopLevelWindow *window, wxObject *target) {
  if (wxButton *button = wxDynamicCast(target, wxButton)) {
    button->SetDefault();
    return;
  }
  window->SetDefaultItem(target ? wxDynamicCast(target, wxWindow) : nullptr);
}

bool SetFindDialogAttr(wxFindReplaceDialog *dialog, uint32_t tag, intptr_t data) {
  int bit = 0;
  switch (tag) {
    case TAG_Finddialog_Open:
      dialog->Show(data != 0);
      return true;
    case TAG_FindString:
      FindReplaceData.SetFindString(Text(data));
      return true;
    case TAG_ReplaceString:
      FindReplaceData.SetReplaceString(Text(data));
      return true;
    case TAG_Down:
      bit = wxFR_DOWN;
      break;
    case TAG_MatchCase:
      bit = wxFR_MATCHCASE;
      break;
    case TAG_WholeWord:
      bit = wxFR_WHOLEWORD;
      break;
    default:
      return false;
  }
  int flags = FindReplaceData.GetFlags();
  FindReplaceData.SetFlags(data ? (flags | bit) : (flags & ~bit));
  return true;
}

bool SetWindowAttr(Setter &s, wxTopLevelWindow *window, uint32_t tag, intptr_t data) {
  switch (tag) {
    case TAG_Window_Open:
      if (data == 1) {
        PlaceTopLevel(window);
        window->Show(true);
      } else if (data == 0) {
        // A dialog running modally ends its level with the cancel code, as
        // wx ends it when it hides the top one; below the top, wx would hide
        // it and leave its level running with no window to end it: it ends
        // once the levels above it have.
        // (wx's own hiding of a modal dialog would take its modal state
        // without ending its loop: only the window is hidden.)
        wxDialog *dialog =
            s.Record->ClassIndex == ClassWindow ? nullptr : static_cast<wxDialog *>(window);
        if (dialog && dialog->IsModal() && EndModalLevel(dialog, wxID_CANCEL))
          dialog->wxTopLevelWindow::Show(false);
        else
          window->Show(false);
      }
      return true;
    case TAG_Activate:
      if (data) window->Raise();
      else window->Lower();
      return true;
    case TAG_ActiveObject:
      if (wxWindow *target = wxDynamicCast((wxObject *)data, wxWindow)) target->SetFocus();
      return true;
    case TAG_DefaultObject:
      SetDefaultObject(window, (wxObject *)data);
      return true;
    case TAG_Window_Title:
      window->SetTitle(Text(data));
      return true;
    case TAG_RootObject:
      InstallRootObject(s.Record, window, (wxObject *)data);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- visibility

wxWindow *TopOf(wxWindow *window) { return window ? wxGetTopLevelParent(window) : nullptr; }

// The sizer of the root panel of a top-level window.
wxSizer *RootSizerOf(wxWindow *top) {
  wxWindow *panel = top ? FindRootPanel(top) : nullptr;
  return panel ? panel->GetSizer() : nullptr;
}

bool IsSeparator(wxSizerItem *item) { return item->IsSpacer() && !IsSpaceSpacer(item); }

// Exactly one separator between two shown content items, none before the
// first or after the last.
void FixSeparators(wxSizer *holder) {
  bool seen = false;
  wxSizerItem *pending = nullptr;
  for (wxSizerItemList::compatibility_iterator node = holder->GetChildren().GetFirst(); node;
       node = node->GetNext()) {
    wxSizerItem *item = node->GetData();
    if (IsSeparator(item)) {
      if (seen) {
        item->Show(true);
        pending = item;
        seen = false;
      } else {
        item->Show(false);
      }
    } else if (item->IsShown()) {
      seen = true;
      pending = nullptr;
    } else {
      item->Show(false);
    }
  }
  if (pending) pending->Show(false);
}

bool HoldsItem(wxSizer *holder, wxSizerItem *item) {
  for (wxSizerItemList::compatibility_iterator node = holder->GetChildren().GetFirst(); node;
       node = node->GetNext())
    if (node->GetData() == item) return true;
  return false;
}

void SetVisibility(Setter &s, bool show) {
  if (ZoadObject *rec = s.Record) rec->Visible = show;
  wxSizer *holder = nullptr, *relayout = nullptr;
  wxSizerItem *item = nullptr;
  wxObject *widget = s.Widget;

  if (wxSizer *sizer = wxDynamicCast(widget, wxSizer)) {
    wxWindow *container = sizer->GetContainingWindow();
    wxWindow *top = TopOf(container);
    if (top && !top->GetChildren().IsEmpty()) {
      // The sizer sits in the tree of its container window's sizer (a page
      // or the root panel); the root panel's tree is searched as well.
      holder = FindParentSizer(container->GetSizer(), sizer);
      if (!holder) holder = FindParentSizer(RootSizerOf(top), sizer);
      if (holder) item = holder->GetItem(sizer, false);
    }
    relayout = sizer;
    SaveTopLevelSize(relayout);
    ShowSizerItems(sizer, show);
  } else if (wxWindow *window = wxDynamicCast(widget, wxWindow)) {
    wxWindow *top = window->IsTopLevel() ? nullptr : TopOf(window);
    if (top) relayout = RootSizerOf(top);
    holder = window->GetContainingSizer();
    if (holder) item = holder->GetItem(window, false);
    if (relayout) SaveTopLevelSize(relayout);
    window->Show(show);
  } else if (wxDynamicCast(widget, wxSizerItem)) {
    // A space: its spacer is in the tree of a window's root sizer. One that
    // a method put into a group may have gone to another window than the
    // one it was made in.
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst();
         node && s.Record; node = node->GetNext()) {
      wxSizer *root = RootSizerOf(node->GetData());
      item = root ? FindSizerItemOfObject(root, s.Record, 1, nullptr, &holder) : nullptr;
      if (item) {
        relayout = root;
        break;
      }
    }
    if (relayout) SaveTopLevelSize(relayout);
    if (item) item->Show(show);
  } else {
    return;
  }
  // Column groups keep their cells: only box groups have separators.
  if (holder && item && !wxDynamicCast(holder, wxMyFlexGridSizer) && HoldsItem(holder, item))
    FixSeparators(holder);
  if (relayout) RelayoutWindow(relayout);
}

// ---------------------------------------------------------------- fonts

void SetFontAttr(Setter &s, wxWindow *window, uint32_t tag, intptr_t data) {
  int base = window->GetFont().GetPointSize();
  if (ZoadObject *rec = s.Record) {
    TagPair *pair = FindOrAddObjectTag(TAG_BaseFontSize, rec, 0);
    if (pair) {
      if (pair->Data == 0) pair->Data = base;
      base = (int)pair->Data;
    }
  }
  if (tag == TAG_FontSize)
    SetWidgetFont(window, nullptr, (int)data, base, 0, 1);
  else if (tag == TAG_FontStyle)
    SetWidgetFont(window, nullptr, -1, base, (int)data, 1);
  else
    SetWidgetFont(window, (const char *)data, -1, base, 0, 1);
}

// ---------------------------------------------------------------- menus

bool SetMenuItemAttr(Setter &s, wxMenuItem *item, uint32_t tag, intptr_t data) {
  switch (tag) {
    case TAG_Menuitem_Title: {
      // The shortcut after the TAB stays with the item.
      wxString old = item->GetItemLabel();
      wxString label = HostLabelToWx((const char *)data, s.CreationTags());
      int tab = old.Find('\t');
      if (tab != wxNOT_FOUND) label += old.Mid((size_t)tab);
      if (label.empty()) label = " ";
      item->SetItemLabel(label);
      return true;
    }
    case TAG_Menuitem_Help:
      item->SetHelp(Text(data));
      return true;
    case TAG_Menuitem_Selected:
      // Only check and radio items carry a mark. An item in no menu (a
      // detached one) has no toolkit item yet: it keeps the state, which
      // its menu applies when the item is appended.
      if (!item->IsCheckable()) return true;
      if (item->GetMenu()) item->Check(data != 0);
      else item->wxMenuItemBase::Check(data != 0);
      return true;
    case TAG_Menuitem_Disabled:
      if (item->GetMenu()) item->Enable(data != 0);
      else item->wxMenuItemBase::Enable(data != 0);
      return true;
    default:
      return false;
  }
}

void SetMenuTitle(Setter &s, wxMenu *menu, intptr_t data) {
  // The bar's own position of the menu: menus added by a method are not
  // where the object tree would place them.
  int position = MenuBarPosition(menu);
  if (position < 0) return;
  ZoadObject *rec = s.Record;
  wxString label = HostLabelToWx((const char *)data, rec ? rec->CreationTags : nullptr);
  menu->GetMenuBar()->SetMenuLabel((size_t)position, label.empty() ? wxString(" ") : label);
}

// ---------------------------------------------------------------- groups and pages

// The index of page among the pages of its group's book (the widget of a
// Pageview parent), -1 when none.
int PageIndex(Setter &s, wxBookCtrlBase **bookOut) {
  ZoadObject *rec = s.Record;
  ZoadObject *parent = rec ? rec->Parent : nullptr;
  wxBookCtrlBase *book = parent && parent->ClassIndex == ClassPageview && parent->BackendObject
                             ? static_cast<wxBookCtrlBase *>((wxObject *)parent->BackendObject)
                             : nullptr;
  if (!book) return -1;
  *bookOut = book;
  for (size_t i = 0; i < book->GetPageCount(); i++)
    if ((wxObject *)book->GetPage(i) == s.Widget) return (int)i;
  return -1;
}

bool SetGroupAttr(Setter &s, uint32_t tag, intptr_t data) {
  switch (tag) {
    case TAG_Group_Title: {
      wxBookCtrlBase *book = nullptr;
      int index = PageIndex(s, &book);
      if (index >= 0) book->SetPageText((size_t)index, Text(data));
      return true;
    }
    case TAG_Group_Icon: {
      wxBookCtrlBase *book = nullptr;
      int index = PageIndex(s, &book);
      if (index < 0) return true;
      int image = -1;
      if (data) {
        wxBitmap *bitmap = (wxBitmap *)data;
        ListCalls.GetImageIndex(nullptr, nullptr, book, bitmap, &image, nullptr,
                                s.Record ? s.Record->IconNumber : -1);
      }
      book->SetPageImage((size_t)index, image);
      return true;
    }
    case TAG_FrameTitle:
      if (wxMyStaticBoxSizer *box = wxDynamicCast(s.Widget, wxMyStaticBoxSizer))
        if (box->GetStaticBox()) box->GetStaticBox()->SetLabel(Text(data));
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- texts

// The alignment bits of a text control's style for an Align value.
long TextAlignStyle(intptr_t align) {
  if (align == ALIGN_CENTER) return wxTE_CENTRE;
  if (align == ALIGN_RIGHT) return wxTE_RIGHT;
  return 0;
}

void AlignTextCtrl(wxTextCtrl *text, intptr_t align) {
  long style = text->GetWindowStyleFlag() & ~(long)(wxTE_CENTRE | wxTE_RIGHT);
  text->SetWindowStyleFlag(style | TextAlignStyle(align));
  text->Refresh();
}

// Clears the HasChanged suppress state again when it goes out of scope.
struct SuppressChanges {
  NotifyRef Record;  // the change may free the record (a handler it ran freed the object)
  explicit SuppressChanges(ZoadObject *rec, bool on = true)
      : Record(on ? FindNotification(rec, TAG_HasChanged) : nullptr) {
    if (NotifyRecord *record = Record) record->OneShot = 1;
  }
  ~SuppressChanges() {
    if (NotifyRecord *record = Record) record->OneShot = 0;
  }
};

// A position in a text control kept inside its text.
long TextPosition(wxTextCtrl *text, intptr_t value) {
  long last = text->GetLastPosition();
  if (value < 0) return 0;
  return value > last ? last : (long)value;
}

void SetTextStyle(Setter &s, wxTextCtrl *text, uint32_t tag, intptr_t data) {
  long from = 0, to = 0;
  text->GetSelection(&from, &to);
  intptr_t message[5] = {tag == TAG_Texteditor_Color ? TEXTSTYLE_OP_COLOR : TEXTSTYLE_OP_FONT,
                         (intptr_t)from, (intptr_t)to, 0, data};
  switch (tag) {
    case TAG_Bold: message[3] = TEXTSTYLE_BOLD; break;
    case TAG_Italic: message[3] = TEXTSTYLE_ITALIC; break;
    case TAG_Underline: message[3] = TEXTSTYLE_UNDERLINE; break;
    default: message[3] = TEXTSTYLE_COLOR; break;
  }
  SuppressChanges quiet(s.Record, from == to);
  ApplyTextStyle(text, message, from == to);
}

bool SetTexteditorAttr(Setter &s, wxTextCtrl *text, uint32_t tag, intptr_t data) {
  switch (tag) {
    case TAG_Texteditor_Text: {
      SuppressChanges quiet(s.Record);
      SetStyledText(text, (const char *)data,
                    (int)GetTagValue(TAG_Texteditor_Styled, s.CreationTags(), 0), 0);
      return true;
    }
    case TAG_Texteditor_Align: {
      bool focused = wxWindow::FindFocus() == text;
      long style = text->GetWindowStyleFlag() & ~(long)(wxTE_CENTRE | wxTE_RIGHT);
      text->SetWindowStyleFlag(style | TextAlignStyle(data));
      if (focused) text->SetFocus();
      return true;
    }
    case TAG_Bold:
    case TAG_Italic:
    case TAG_Underline:
    case TAG_Texteditor_Color:
      SetTextStyle(s, text, tag, data);
      return true;
    case TAG_Texteditor_CursorPos:
      text->SetInsertionPoint(TextPosition(text, data));
      return true;
    case TAG_HasChanged:
      if (data) text->MarkDirty();
      else text->DiscardEdits();
      return true;
    case TAG_Texteditor_Hint:
      text->SetHint(Text(data));
      return true;
    default:
      return false;
  }
}

// Text 0x80428ffd of text entries and combo boxes, File, Path and Font of the
// pickers: the class tells which widget it is (the three pickers are one
// factory class, told apart by their class's fixed attributes).
void SetEntryText(Setter &s, intptr_t data) {
  wxObject *o = s.Widget;
  switch (s.Record->ClassIndex) {
    case ClassPopfile:
      static_cast<wxFilePickerCtrl *>(o)->SetPath(Text(data));
      s.Fire(TAG_Textentry_Text);
      return;
    case ClassPoppath:
      static_cast<wxDirPickerCtrl *>(o)->SetPath(Text(data));
      s.Fire(TAG_Textentry_Text);
      return;
    case ClassPopfont: {
      // "Face/size"; a face too long or a size missing falls back to defaults.
      wxFont chosen = FontFromSpec((const char *)data);
      if (chosen.IsOk()) static_cast<wxFontPickerCtrl *>(o)->SetSelectedFont(chosen);
      s.Fire(TAG_Textentry_Text);
      return;
    }
    case ClassCombobox: {
      wxComboBox *combo = static_cast<wxComboBox *>(o);
      if (s.Quiet()) combo->ChangeValue(Text(data));
      else combo->SetValue(Text(data));
      return;
    }
    default: {  // Textentry
      wxTextCtrl *text = static_cast<wxTextCtrl *>(o);
      if (s.Quiet()) text->ChangeValue(Text(data));
      else text->SetValue(Text(data));
      return;
    }
  }
}

// The text of a Text, a Label or a Hyperlink. A Text is a static text, or
// a read-only text control when it has a frame: that one asks the widget.
void SetLabelText(Setter &s, intptr_t data) {
  wxObject *o = s.Widget;
  if (s.Record->ClassIndex == ClassHyperlink) {
    static_cast<wxHyperlinkCtrl *>(o)->SetLabel(Text(data));
    if (TagPair *pair = FindOrAddObjectTag(TAG_HyperlinkLabelSet, s.Record, 1)) pair->Data = 1;
  } else if (wxStaticText *label = wxDynamicCast(o, wxStaticText)) {
    label->SetLabel(HostLabelToWx((const char *)data, s.CreationTags()));
  } else if (wxTextCtrl *text = wxDynamicCast(o, wxTextCtrl)) {
    text->SetValue(Text(data));
  }
}

// The alignment of a Text (a static text or a framed text control).
void SetTextAlign(Setter &s, intptr_t data) {
  wxObject *o = s.Widget;
  if (wxStaticText *label = wxDynamicCast(o, wxStaticText)) {
    // Only the alignment bits change; the other style bits stay.
    const long bits = wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL;
    long align = data == ALIGN_CENTER ? wxALIGN_CENTRE : data == ALIGN_RIGHT ? wxALIGN_RIGHT : 0;
    label->SetWindowStyleFlag((label->GetWindowStyleFlag() & ~bits) | align);
    label->Refresh();
  } else if (wxTextCtrl *text = wxDynamicCast(o, wxTextCtrl)) {
    AlignTextCtrl(text, data);
  }
}

// ---------------------------------------------------------------- controls

void SetChoiceActive(Setter &s, wxComboBox *choice, intptr_t value) {
  int n = (int)choice->GetCount();
  if (n == 0) return;
  int old = choice->GetSelection();
  long long v = value;
  if (value == -2) {
    v = (long long)old - 1;
    if (v < 0) v = n - 1;
  } else if (value == -1) {
    v = (long long)old + 1;
    if (v == n) v = 0;
  }
  if (v > n - 1) v = n - 1;
  if (v < 0) v = 0;
  choice->SetSelection((int)v);
  if (v != old) s.Fire(TAG_Choice_Active);
}

// The level a slider's Level notifications last saw is the widget's own
// after every change made here, whether or not it notifies: the event
// handler drops events at that level as repeats, and the message's
// trigger value is read from it.
void NoteSliderLevel(Setter &s, wxSlider *slider) {
  ZoadObject *rec = s.Record;
  if (!rec) return;
  for (NotifyRecord *r = rec->Notifications; r; r = r->Next)
    if (r->Row && r->Row->Tag == TAG_Slider_Level) r->LastValue = slider->GetValue();
}

void SetSliderRange(Setter &s, wxSlider *slider, int min, int max) {
  // wx needs a range at least one value wide.
  if (max <= min) {
    if (min < INT_MAX) max = min + 1;
    else min = max - 1;
  }
  int old = slider->GetValue();
  slider->SetRange(min, max);
  NoteSliderLevel(s, slider);
  if (slider->GetValue() != old) s.Fire(TAG_Slider_Level);
}

bool SetSliderAttr(Setter &s, wxSlider *slider, uint32_t tag, intptr_t data) {
  switch (tag) {
    case TAG_Slider_Level: {
      int v = ClampInt(data, slider->GetMin(), slider->GetMax());
      int old = slider->GetValue();
      slider->SetValue(v);
      NoteSliderLevel(s, slider);
      if (v != old) s.Fire(TAG_Slider_Level);
      return true;
    }
    case TAG_Min:
      SetSliderRange(s, slider, ClampInt(data, INT_MIN, INT_MAX), slider->GetMax());
      return true;
    case TAG_Slider_Max:
      SetSliderRange(s, slider, slider->GetMin(), ClampInt(data, INT_MIN, INT_MAX));
      return true;
    case TAG_Slider_StepSize:
      slider->SetPageSize(ClampInt(data, 1, INT_MAX));
      return true;
    default:
      return false;
  }
}

bool SetScrollBarAttr(Setter &s, wxMyScrollBar *bar, uint32_t tag, intptr_t data) {
  switch (tag) {
    case TAG_Scrollbar_Level: {
      int step = bar->GetStepSize() > 0 ? bar->GetStepSize() : 1;
      long long position = data < 0 ? 0 : (long long)data / step;
      long long last = (long long)bar->GetRange() - bar->GetThumbSize();
      if (position > last) position = last < 0 ? 0 : last;
      if (position != bar->GetThumbPosition()) {
        bar->SetThumbPosition((int)position);
        s.Fire(TAG_Scrollbar_Level);
      }
      return true;
    }
    case TAG_Scrollbar_StepSize:
      bar->SetStepSize(ClampInt(data, 1, INT_MAX));
      return true;
    case TAG_Range:
      bar->SetEntries(ClampInt(data, 0, INT_MAX));
      return true;
    case TAG_Scrollbar_Visible:
      bar->SetVisibleEntries(ClampInt(data, 0, INT_MAX));
      return true;
    default:
      return false;
  }
}

bool SetSplitterAttr(wxSplitterWindow *splitter, uint32_t tag, intptr_t data) {
  switch (tag) {
    case TAG_Splitter_Position:
      splitter->SetSashPosition(FactoryScale(data), true);
      return true;
    case TAG_Gravity:
      // wx takes a gravity from 0 to 1 only.
      if (data >= 0 && data <= 100) splitter->SetSashGravity((double)data / 100.0);
      return true;
    case TAG_MinPaneSize:
      splitter->SetMinimumPaneSize(NativeLength(data));
      return true;
    default:
      return false;
  }
}

bool SetCanvasAttr(wxMyScrolledCanvas *canvas, uint32_t tag, intptr_t data) {
  int width = 0, height = 0;
  switch (tag) {
    case TAG_VirtWidth:
    case TAG_VirtHeight:
      canvas->GetVirtualSizeScaled(&width, &height);
      if (tag == TAG_VirtWidth) width = ClampInt(data, 0, INT_MAX);
      else height = ClampInt(data, 0, INT_MAX);
      canvas->SetVirtualSizeScaled(width, height);
      return true;
    case TAG_Scrollcanvas_StepSize:
      canvas->SetScrollRateScaled(ClampInt(data, 0, INT_MAX), ClampInt(data, 0, INT_MAX));
      return true;
    default:
      return false;
  }
}

void SetImageBrush(Setter &s, wxStaticBitmap *image, intptr_t number) {
  TagPair *tags = s.CreationTags();
  int icon = GetTagValue(TAG_BrushType, tags, UseIconsDefault) == 1;
  int scale = (int)GetTagValue(TAG_BrushScale, tags, ScaleGui);
  ImageCacheEntry *entry = nullptr;
  if (ObtainImage((int)number, icon, scale, 1, &entry) != 0 || !entry) return;
  wxBitmap *bitmap = (wxBitmap *)entry->Bitmap;
  entry->Bitmap = nullptr;
  if (!bitmap) return;
  // The control keeps its own reference; the one-shot bitmap is ours.
  if (bitmap->IsOk()) image->SetBitmap(*bitmap);
  ListCalls.DeleteBitmap(bitmap);
}

void SetDropTarget(Setter &s, wxWindow *window, intptr_t data) {
  if (!window) return;
  if (data == 1) window->SetDropTarget(new MyFileDropTarget(s.Record, nullptr));
  else if (data == 0) window->SetDropTarget(nullptr);
}

void SetColour(Setter &s, wxColourPickerCtrl *picker, intptr_t data) {
  const uint32_t *rgb = (const uint32_t *)data;
  if (!rgb) return;
  picker->SetColour(wxColour((rgb[0] >> 16) & 0xff, (rgb[1] >> 8) & 0xff, rgb[2] & 0xff, 255));
  s.Fire(TAG_RGB);
}

// ---------------------------------------------------------------- dispatch

// The tags that every window takes.
bool SetCommonAttr(Setter &s, uint32_t tag, intptr_t data) {
  wxWindow *window = wxDynamicCast(s.Widget, wxWindow);
  switch (tag) {
    case TAG_Hide:
      SetVisibility(s, data != 0);
      return true;
    case TAG_Disabled:
      if (!window) return true;
      if (data != 0) ListCalls.CancelCellEditsWithin(window);
      window->Enable(data == 0);
      return true;
    case TAG_Tooltip:
      // GTK sizes a tip's window to its text: one cut to the screen.
      if (TakesToolTip(window)) window->SetToolTip(TextWithinScreen(nullptr, Text(data)));
      return true;
    case TAG_FontName:
    case TAG_FontSize:
    case TAG_FontStyle:
      if (window) SetFontAttr(s, window, tag, data);
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- class rows

// The Set entries of the backend's rows in the class table: the class
// decides the widget's type, so the widget is taken as that type.

int SetWindowClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                       TagPair *tags) {
  Setter s{(wxObject *)widget, tags, record};
  return SetWindowAttr(s, static_cast<wxTopLevelWindow *>(s.Widget), tag, data);
}

int SetFinddialogClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                           TagPair *tags) {
  wxFindReplaceDialog *dialog = static_cast<wxFindReplaceDialog *>((wxObject *)widget);
  if (SetFindDialogAttr(dialog, tag, data)) return 1;
  Setter s{(wxObject *)widget, tags, record};
  return SetWindowAttr(s, dialog, tag, data);
}

// Menu bars, menus, items and accelerators: a Menu is a wx menu, a
// Menuitem a menu item (with a submenu when items lie below it); a bar and
// an accelerator take what every widget takes.
int SetMenuClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags) {
  Setter s{(wxObject *)widget, tags, record};
  switch (record->ClassIndex) {
    case ClassMenuitem:
      SetMenuItemAttr(s, static_cast<wxMenuItem *>(s.Widget), tag, data);
      return 1;
    case ClassMenu:
      if (tag == TAG_Menu_Title) SetMenuTitle(s, static_cast<wxMenu *>(s.Widget), data);
      return 1;
    default:
      return 0;
  }
}

int SetTexteditorClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                           TagPair *tags) {
  Setter s{(wxObject *)widget, tags, record};
  return SetTexteditorAttr(s, static_cast<wxTextCtrl *>(s.Widget), tag, data);
}

int SetSliderClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                       TagPair *tags) {
  Setter s{(wxObject *)widget, tags, record};
  return SetSliderAttr(s, static_cast<wxSlider *>(s.Widget), tag, data);
}

int SetScrollbarClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                          TagPair *tags) {
  Setter s{(wxObject *)widget, tags, record};
  return SetScrollBarAttr(s, static_cast<wxMyScrollBar *>(s.Widget), tag, data);
}

int SetSplitterClassAttr(ZoadObject *, void *widget, uint32_t tag, intptr_t data, TagPair *) {
  return SetSplitterAttr(static_cast<wxSplitterWindow *>((wxObject *)widget), tag, data);
}

int SetScrollcanvasClassAttr(ZoadObject *, void *widget, uint32_t tag, intptr_t data, TagPair *) {
  return SetCanvasAttr(static_cast<wxMyScrolledCanvas *>((wxObject *)widget), tag, data);
}

int SetPageviewClassAttr(ZoadObject *, void *widget, uint32_t tag, intptr_t data, TagPair *tags) {
  if (tag != TAG_Pageview_Active) return 0;
  SetActivePage(static_cast<wxBookCtrlBase *>((wxObject *)widget), data, tags);
  return 1;
}

// A Button is a push button, or a toggle button when it toggles: Selected
// asks the widget which.
int SetButtonClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                       TagPair *tags) {
  Setter s{(wxObject *)widget, tags, record};
  switch (tag) {
    case TAG_Button_Text: {
      // A text that needs more room than the button has lays the window out
      // again, as the same text in the definition would have sized it.
      wxWindow *button = static_cast<wxWindow *>(s.Widget);
      button->SetLabel(HostLabelToWx((const char *)data, s.CreationTags()));
      LayOutToGtkLeast(button);
      return 1;
    }
    case TAG_Button_Selected:
      if (wxToggleButton *toggle = wxDynamicCast(s.Widget, wxToggleButton)) {
        bool old = toggle->GetValue(), now = data != 0;
        toggle->SetValue(now);
        if (old != now) s.Fire(TAG_Button_Selected);
      }
      return 1;
    default:
      return 0;
  }
}

int SetCheckboxClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                         TagPair *tags) {
  if (tag != TAG_Button_Selected) return 0;
  Setter s{(wxObject *)widget, tags, record};
  wxCheckBox *box = static_cast<wxCheckBox *>(s.Widget);
  bool old = box->GetValue(), now = data != 0;
  box->SetValue(now);
  if (old != now) s.Fire(TAG_Button_Selected);
  return 1;
}

// Text, Label and Hyperlink.
int SetLabelClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags) {
  Setter s{(wxObject *)widget, tags, record};
  switch (tag) {
    case TAG_Text_Text:
      SetLabelText(s, data);
      return 1;
    case TAG_Text_Align:
      if (record->ClassIndex == ClassText) SetTextAlign(s, data);
      return 1;
    case TAG_Hyperlink_URL:
      if (record->ClassIndex == ClassHyperlink) {
        wxHyperlinkCtrl *link = static_cast<wxHyperlinkCtrl *>(s.Widget);
        link->SetURL(Text(data));
        if (GetTagValue(TAG_HyperlinkLabelSet, s.CreationTags(), 0) == 0) link->SetLabel(Text(data));
        link->Refresh();
      }
      return 1;
    default:
      return 0;
  }
}

int SetTextviewClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                         TagPair *) {
  wxTextCtrl *text = static_cast<wxTextCtrl *>((wxObject *)widget);
  switch (tag) {
    case TAG_Textview_Align:
      AlignTextCtrl(text, data);
      return 1;
    case TAG_Textview_Text:
      SetStyledText(text, (const char *)data,
                    (int)GetTagValue(TAG_Textview_Styled, record->CreationTags, 0), 0);
      return 1;
    default:
      return 0;
  }
}

// Textentry, Combobox and the three pickers of files, folders and fonts:
// their Text (Value, File, Path, Font); the entry's cursor and hint.
int SetEntryClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                      TagPair *tags) {
  Setter s{(wxObject *)widget, tags, record};
  switch (tag) {
    case TAG_Textentry_Text:
      SetEntryText(s, data);
      return 1;
    case TAG_Textentry_CursorPos:
      if (record->ClassIndex == ClassTextentry) {
        wxTextCtrl *text = static_cast<wxTextCtrl *>(s.Widget);
        text->SetFocus();
        text->SetInsertionPoint(TextPosition(text, data));
      }
      return 1;
    case TAG_Textentry_Hint:
      if (record->ClassIndex == ClassTextentry) static_cast<wxTextCtrl *>(s.Widget)->SetHint(Text(data));
      return 1;
    default:
      return 0;
  }
}

int SetChoiceClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                       TagPair *tags) {
  if (tag != TAG_Choice_Active) return 0;
  Setter s{(wxObject *)widget, tags, record};
  SetChoiceActive(s, static_cast<wxComboBox *>(s.Widget), data);
  return 1;
}

int SetRadioClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags) {
  Setter s{(wxObject *)widget, tags, record};
  wxRadioBox *radio = static_cast<wxRadioBox *>(s.Widget);
  switch (tag) {
    case TAG_Radio_Active:
      if (data >= 0 && data < (intptr_t)radio->GetCount()) {
        int old = radio->GetSelection();
        radio->SetSelection((int)data);
        if (old != (int)data) s.Fire(TAG_Radio_Active);
      }
      return 1;
    case TAG_Radio_Title:
      radio->SetLabel(Text(data));
      return 1;
    default:
      return 0;
  }
}

// A Progressbar's gauge (a Busybar is a gauge as well, with neither tag).
int SetProgressbarClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                            TagPair *tags) {
  Setter s{(wxObject *)widget, tags, record};
  wxGauge *gauge = static_cast<wxGauge *>(s.Widget);
  switch (tag) {
    case TAG_Progressbar_Level: {
      int v = ClampInt(data, 0, gauge->GetRange());
      if (v != gauge->GetValue()) {
        gauge->SetValue(v);
        s.Fire(TAG_Progressbar_Level);
      }
      return 1;
    }
    case TAG_Progressbar_Max:
      gauge->SetRange(ClampInt(data, 0, INT_MAX));
      return 1;
    default:
      return 0;
  }
}

int SetImageClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags) {
  if (tag != TAG_Brush) return 0;
  Setter s{(wxObject *)widget, tags, record};
  SetImageBrush(s, static_cast<wxStaticBitmap *>(s.Widget), data);
  return 1;
}

int SetPopcolorClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                         TagPair *tags) {
  if (tag != TAG_RGB) return 0;
  Setter s{(wxObject *)widget, tags, record};
  SetColour(s, static_cast<wxColourPickerCtrl *>(s.Widget), data);
  return 1;
}

namespace {

// ---------------------------------------------------------------- dispatch

void ApplyOne(Setter &s, uint32_t tag, intptr_t data) {
  wxObject *o = s.Widget;
  // The class's own attributes first; what it passes on is what every
  // widget takes, or one of the controls' below.
  if (auto set = HandlersOf(s.Record).Set)
    if (set(s.Record, o, tag, data, s.Tags)) return;
  if (tag == TAG_Sleep) {
    if (ApplicationObject && ApplicationObject->BackendObject == (void *)o) {
      delete SleepDisabler;
      SleepDisabler = nullptr;
      if (data == 1) {
        // Every window becomes insensitive, but for the dialogs of modal
        // loops that only the user's answer ends (a requester opened
        // before, a dialog wx runs by itself), the two innermost of them:
        // insensitive, they took no Escape nor click (GTK also drops their
        // grab and focus), and their loops never returned.
        wxWindow *answerable[2] = {nullptr, nullptr};
        for (wxWindow *top : wxTopLevelWindows) {
          ListCalls.CancelCellEditsWithin(top);
          wxDialog *dialog = wxDynamicCast(top, wxDialog);
          if (!dialog || !dialog->IsModal() || ScriptEndsModal(dialog)) continue;
          answerable[0] = answerable[1];
          answerable[1] = dialog;
        }
        SleepDisabler = answerable[1] ? new wxWindowDisabler(answerable[1], answerable[0])
                                      : new wxWindowDisabler(true);
      }
    }
    return;
  }
  if (SetCommonAttr(s, tag, data)) return;
  if (SetGroupAttr(s, tag, data)) return;
  switch (tag) {
    case TAG_Contents:
    case TAG_HTMLview_URL:
    case TAG_HTMLview_File:
      SetHtmlViewAttr(o, tag, data);  // passes over anything but an HTML view
      return;
    case TAG_Display:
      DisplayCalls.ReattachDisplay(o, data);
      return;
    case TAG_DropTarget:
      if (DisplayCalls.IsCanvas(o) || ListCalls.IsTreeControl(o) || ListCalls.IsListControl(o))
        SetDropTarget(s, wxDynamicCast(o, wxWindow), data);
      return;
    default:
      return;
  }
}

}  // namespace

void SetWidgetAttrs(ZoadObject *record, void *widget, TagPair *tags) {
  if (!widget) return;
  Setter s{(wxObject *)widget, tags, record};
  // A status bar item's handle is its own record, not a wx object; the other
  // classes realised inside their parent's control have no wx object either.
  if (ZoadObject *rec = s.Record) {
    if ((void *)rec == widget && rec->ClassIndex == ClassStatusbarItem) {
      TagPair *cursor = tags;
      while (TagPair *p = NextTag(&cursor))
        if (p->Tag == TAG_StatusbarItem_Text) SetStatusbarItemText(rec, (const char *)p->Data);
      return;
    }
    if ((void *)rec == widget || !OwnsWxObject(rec)) return;
  }
  TagPair *cursor = tags;
  while (TagPair *p = NextTag(&cursor)) ApplyOne(s, (uint32_t)p->Tag, p->Data);
}
