// The attribute getter: reads one attribute back from a realised widget, in
// the form the setter takes. Strings go into the owning object's reusable
// host string buffer (labels with their mnemonics turned back into the host
// form); the long texts of text views and editors are fresh host blocks
// ("tebuf") that the caller frees; colours are one static block of three
// words shared by every colour result.
//
// A tag that no case handles, or that does not fit the widget's class,
// reads 0. The row of the record's class in the class table
// (classdispatch.h) answers first: windows, dialogs, menus, the text
// editor, sliders, scroll bars, splitters and scroll canvases here, lists
// and trees in lists/. Status bar items and HTML views
// answer through their widgets' own entries.
#include <string.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/filepicker.h>
#include <wx/fontpicker.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>

#include "velkara/object.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "classdispatch.h"
#include "subsystems.h"
#include "wxbackend.h"

#include <math.h>
#include "wxmenus.h"
#include "wxmyscroll.h"
#include "wxsizer.h"

namespace {

enum { TEXTEDITOR_TAG_BASE = 0xad000000u };

// The colour result block: red, green and blue, each in all four bytes.
uint32_t ColourResult[3];

// The classes the getter asks its widget about, each a bit of the set of
// those that a widget's class is or derives from. The set is worked out once
// per class and kept, so that a Get asks one question however many kinds it
// tries.
#define GETTER_KINDS(X)                                                                        \
  X(wxWindow) X(wxPickerBase) X(wxMyStaticBoxSizer) X(wxBookCtrlBase) X(wxFilePickerCtrl)      \
  X(wxDirPickerCtrl) X(wxFontPickerCtrl) X(wxComboBox) X(wxTextCtrl) X(wxButton)               \
  X(wxToggleButton) X(wxCheckBox) X(wxHyperlinkCtrl) X(wxStaticText) X(wxRadioBox) X(wxGauge)  \
  X(wxColourPickerCtrl)

enum {
#define GETTER_KIND_INDEX(T) KindIndex_##T,
  GETTER_KINDS(GETTER_KIND_INDEX)
#undef GETTER_KIND_INDEX
  KIND_COUNT
};
static_assert(KIND_COUNT <= 32, "the kinds are the bits of one word");

template <class T>
struct KindBit;  // only the listed classes have one
#define GETTER_KIND_BIT(T) \
  template <>              \
  struct KindBit<T> {      \
    static constexpr uint32_t Bit = 1u << KindIndex_##T; \
  };
GETTER_KINDS(GETTER_KIND_BIT)
#undef GETTER_KIND_BIT

struct ClassKinds {
  const wxClassInfo *Of;  // NULL: empty slot
  uint32_t Bits;
};
enum { CLASS_KIND_SLOTS = 64 };
ClassKinds ClassKindSets[CLASS_KIND_SLOTS];

__attribute__((noinline)) uint32_t WorkOutKinds(ClassKinds *slot, const wxClassInfo *of) {
  static const wxClassInfo *const kinds[] = {
#define GETTER_KIND_INFO(T) wxCLASSINFO(T),
      GETTER_KINDS(GETTER_KIND_INFO)
#undef GETTER_KIND_INFO
  };
  uint32_t bits = 0;
  for (int i = 0; i < KIND_COUNT; i++)
    if (of->IsKindOf(kinds[i])) bits |= 1u << i;
  *slot = ClassKinds{of, bits};
  return bits;
}

inline uint32_t KindsOf(const wxClassInfo *of) {
  uintptr_t mix = (uintptr_t)of >> 4;
  ClassKinds *slot = &ClassKindSets[(mix ^ (mix >> 6)) % CLASS_KIND_SLOTS];
  return slot->Of == of ? slot->Bits : WorkOutKinds(slot, of);
}

// o as a T when its class is T or derived from it, else NULL.
template <class T>
T *As(const wxObject *o) {
  wxObject *object = const_cast<wxObject *>(o);
  return object && (KindsOf(object->GetClassInfo()) & KindBit<T>::Bit) ? static_cast<T *>(object) : nullptr;
}

struct Getter {
  wxObject *Widget;
  ZoadObject *Record;  // as the core handed it over
  wxWindow *Window;    // the widget as a window; NULL for menus and items
  uint32_t Kinds;      // the widget's kinds (KindsOf its class)

  // The widget as a T when its class is T or derived from it, else NULL.
  template <class T>
  T *Is() const {
    return (Kinds & KindBit<T>::Bit) ? static_cast<T *>(Widget) : nullptr;
  }

  TagPair *CreationTags() const { return Record ? Record->CreationTags : nullptr; }
  intptr_t Store(const wxString &text, int mnemonic = 0) {
    return (intptr_t)StoreHostString(Widget, text, mnemonic);
  }
};

// A long text as a fresh host block ("tebuf"); 0 when out of memory.
intptr_t AllocatedText(const wxString &text) {
  wxCharBuffer bytes = WxStringToHost(text);
  size_t length = strlen(bytes.data());
  char *copy = (char *)HostAlloc(length + 1, "tebuf");
  if (!copy) return 0;
  memcpy(copy, bytes.data(), length + 1);
  return (intptr_t)copy;
}

intptr_t FontStyleBits(const wxFont &font) {
  intptr_t bits = 0;
  if (font.GetWeight() == wxFONTWEIGHT_BOLD) bits |= 1;
  if (font.GetStyle() == wxFONTSTYLE_ITALIC) bits |= 2;
  if (font.GetUnderlined()) bits |= 4;
  if (font.GetFamily() == wxFONTFAMILY_TELETYPE) bits |= 8;
  return bits;
}

// ---------------------------------------------------------------- windows

bool ReadFindDialog(Getter &g, wxFindReplaceDialog *dialog, uint32_t tag, intptr_t *out) {
  int flags = FindReplaceData.GetFlags();
  switch (tag) {
    case TAG_Finddialog_Open: *out = dialog->IsShown(); return true;
    case TAG_FindString: *out = g.Store(FindReplaceData.GetFindString()); return true;
    case TAG_ReplaceString: *out = g.Store(FindReplaceData.GetReplaceString()); return true;
    case TAG_Down: *out = (flags & wxFR_DOWN) != 0; return true;
    case TAG_MatchCase: *out = (flags & wxFR_MATCHCASE) != 0; return true;
    case TAG_WholeWord: *out = (flags & wxFR_WHOLEWORD) != 0; return true;
    case TAG_ReplaceMode:
    case TAG_NoUpDown:
    case TAG_NoMatchCase:
    case TAG_NoWholeWord: *out = 0; return true;
    default: return false;
  }
}

bool ReadWindow(Getter &g, wxTopLevelWindow *w, uint32_t tag, intptr_t *out) {
  wxRect rect = w->GetRect();
  switch (tag) {
    case TAG_Window_Open: *out = w->IsShown(); return true;
    case TAG_Activate: *out = GetTagValue(TAG_ActiveFlag, g.CreationTags(), 1); return true;
    case TAG_ActiveObject: *out = (intptr_t)wxWindow::FindFocus(); return true;
    case TAG_DefaultObject: {
      wxWindow *item = w->GetTmpDefaultItem();
      *out = (intptr_t)(item ? item : w->GetDefaultItem());
      return true;
    }
    case TAG_Window_Title: *out = g.Store(w->GetTitle()); return true;
    case TAG_Window_Left: *out = ScaleOut(rect.x); return true;
    case TAG_Window_Top: *out = ScaleOut(rect.y); return true;
    case TAG_Window_Width: *out = ScaleOut(rect.width); return true;
    case TAG_Window_Height: *out = ScaleOut(rect.height); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- common

bool ReadCommon(Getter &g, uint32_t tag, intptr_t *out) {
  if (tag == TAG_Hide) {
    *out = g.Record ? g.Record->Visible : 1;
    return true;
  }
  wxWindow *w = g.Window;
  if (!w) return false;
  switch (tag) {
    case TAG_Disabled: *out = !w->IsEnabled(); return true;
    case TAG_Tooltip: {
      // A picker hands its tip to the controls it is made of and keeps none.
      wxPickerBase *picker = g.Is<wxPickerBase>();
      wxWindow *tipped = picker && picker->GetPickerCtrl() ? picker->GetPickerCtrl() : w;
      *out = g.Store(tipped->GetToolTipText());
      return true;
    }
    case TAG_Left:
    case TAG_Top: {
      wxWindow *top = wxGetTopLevelParent(w);
      if (!top || top == w) return true;
      wxPoint p = top->ScreenToClient(w->GetScreenPosition());
      *out = ScaleOut(tag == TAG_Left ? p.x : p.y);
      return true;
    }
    case TAG_Width: *out = ScaleOut(w->GetClientSize().x); return true;
    case TAG_Height: *out = ScaleOut(w->GetClientSize().y); return true;
    case TAG_FontName: *out = g.Store(w->GetFont().GetFaceName()); return true;
    case TAG_FontSize: *out = w->GetFont().GetPointSize(); return true;
    case TAG_FontStyle: *out = FontStyleBits(w->GetFont()); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- menus

intptr_t ReadMenuItem(Getter &g, wxMenuItem *item, uint32_t tag) {
  switch (tag) {
    case TAG_Menuitem_Title: {
      // The shortcut after the TAB is not part of the title.
      wxString label = item->GetItemLabel().BeforeFirst('\t');
      if (label == " ") label.clear();
      return g.Store(label, 1);
    }
    case TAG_Menuitem_Help: return g.Store(item->GetHelp());
    // An item in no menu has no toolkit item to ask: its own state answers.
    case TAG_Menuitem_Selected:
      if (!item->IsCheckable()) return 0;
      return item->GetMenu() ? item->IsChecked() : item->wxMenuItemBase::IsChecked();
    case TAG_Menuitem_Disabled: return item->IsEnabled();
    default: return 0;
  }
}

intptr_t ReadMenu(Getter &g, wxMenu *menu, uint32_t tag) {
  if (tag == TAG_Menu_Disabled) {
    // Menus are never disabled here; the stored value (1 enabled) stands.
    return GetTagValue(TAG_Menu_Disabled, g.CreationTags(), 1);
  }
  if (tag != TAG_Menu_Title) return 0;
  // A menu of a menu bar has its title in the bar.
  int position = MenuBarPosition(menu);
  if (position >= 0) {
    wxString label = menu->GetMenuBar()->GetMenuLabel((size_t)position);
    if (label == " ") label.clear();
    return g.Store(label, 1);
  }
  return g.Store(menu->GetTitle(), 1);
}

// ---------------------------------------------------------------- groups

bool ReadGroup(Getter &g, uint32_t tag, intptr_t *out) {
  switch (tag) {
    case TAG_Group_Title: {
      ZoadObject *rec = g.Record;
      ZoadObject *parent = rec ? rec->Parent : nullptr;
      wxBookCtrlBase *book =
          parent ? As<wxBookCtrlBase>((wxObject *)parent->BackendObject) : nullptr;
      if (book)
        for (size_t i = 0; i < book->GetPageCount(); i++)
          if ((wxObject *)book->GetPage(i) == g.Widget) *out = g.Store(book->GetPageText(i));
      return true;
    }
    case TAG_FrameTitle:
      if (wxMyStaticBoxSizer *box = g.Is<wxMyStaticBoxSizer>())
        if (box->GetStaticBox()) *out = g.Store(box->GetStaticBox()->GetLabel());
      return true;
    case TAG_Pageview_Active:
    case TAG_Pages:
      if (wxBookCtrlBase *book = g.Is<wxBookCtrlBase>())
        *out = tag == TAG_Pages ? (intptr_t)book->GetPageCount() : book->GetSelection();
      return true;
    case TAG_ScrollgroupContents:
      *out = GetTagValue(tag, g.CreationTags(), 0);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- texts

// Text 0x80428ffd of entries, combo boxes and pickers, and Acknowledge.
intptr_t ReadEntryText(Getter &g) {
  if (wxFilePickerCtrl *f = g.Is<wxFilePickerCtrl>()) return g.Store(f->GetPath());
  if (wxDirPickerCtrl *d = g.Is<wxDirPickerCtrl>()) return g.Store(d->GetPath());
  if (wxFontPickerCtrl *p = g.Is<wxFontPickerCtrl>()) {
    wxFont font = p->GetSelectedFont();
    return g.Store(wxString::Format("%s/%d", font.GetFaceName(), font.GetPointSize()));
  }
  if (wxComboBox *c = g.Is<wxComboBox>()) return g.Store(c->GetValue());
  if (wxTextCtrl *t = g.Is<wxTextCtrl>()) return g.Store(t->GetValue());
  return 0;
}

intptr_t ReadTexteditor(Getter &g, wxTextCtrl *text, uint32_t tag) {
  long from = 0, to = 0;
  switch (tag) {
    case TAG_Texteditor_Text:
      return AllocatedText(
          GetStyledText(text, 0, -1, (int)GetTagValue(TAG_Texteditor_Styled, g.CreationTags(), 0)));
    case TAG_UndoAvailable: return text->CanUndo();
    case TAG_RedoAvailable: return text->CanRedo();
    case TAG_AreaMarked:
      text->GetSelection(&from, &to);
      return from != to;
    case TAG_Bold:
    case TAG_Italic:
    case TAG_Underline:
    case TAG_Texteditor_Color: {
      wxTextAttr style;
      if (!text->GetStyle(text->GetInsertionPoint(), style)) return 0;
      if (tag == TAG_Texteditor_Color) {
        wxColour c = style.GetTextColour();
        return c.IsOk() ? (intptr_t)((c.Red() << 16) | (c.Green() << 8) | c.Blue()) : 0;
      }
      if (!style.HasFont()) return 0;
      wxFont font = style.GetFont();
      if (tag == TAG_Bold) return font.GetWeight() == wxFONTWEIGHT_BOLD;
      if (tag == TAG_Italic) return font.GetStyle() == wxFONTSTYLE_ITALIC;
      return font.GetUnderlined();
    }
    case TAG_Texteditor_CursorPos: return text->GetInsertionPoint();
    case TAG_HasChanged: return text->IsModified();
    case TAG_Texteditor_Hint: return g.Store(text->GetHint());
    default: return 0;
  }
}

bool ReadTexts(Getter &g, uint32_t tag, intptr_t *out) {
  switch (tag) {
    case TAG_Button_Text:
      if (g.Is<wxButton>() || g.Is<wxToggleButton>())
        *out = g.Store(g.Is<wxWindow>()->GetLabel(), 1);
      return true;
    case TAG_Button_Selected:
      if (wxToggleButton *t = g.Is<wxToggleButton>()) *out = t->GetValue();
      else if (wxCheckBox *c = g.Is<wxCheckBox>()) *out = c->GetValue();
      return true;
    case TAG_Text_Text:  // Text and Label texts, Hyperlink Label
      if (wxHyperlinkCtrl *link = g.Is<wxHyperlinkCtrl>()) *out = g.Store(link->GetLabel());
      else if (wxStaticText *label = g.Is<wxStaticText>()) *out = g.Store(label->GetLabel(), 1);
      else if (wxTextCtrl *text = g.Is<wxTextCtrl>()) *out = g.Store(text->GetValue());
      return true;
    case TAG_Hyperlink_URL:
      if (wxHyperlinkCtrl *link = g.Is<wxHyperlinkCtrl>()) *out = g.Store(link->GetURL());
      return true;
    case TAG_Textview_Text:
      if (wxTextCtrl *text = g.Is<wxTextCtrl>())
        *out = AllocatedText(
            GetStyledText(text, 0, -1, (int)GetTagValue(TAG_Textview_Styled, g.CreationTags(), 0)));
      return true;
    case TAG_Textentry_Text:
      *out = ReadEntryText(g);
      return true;
    case TAG_Acknowledge:
      *out = ReadEntryText(g);
      return true;
    case TAG_Textentry_CursorPos:
      if (wxTextCtrl *text = g.Is<wxTextCtrl>()) *out = text->GetInsertionPoint();
      return true;
    case TAG_TextentrySelectionStart:
    case TAG_TextentrySelectionEnd:
      if (wxTextCtrl *text = g.Is<wxTextCtrl>()) {
        long from = 0, to = 0;
        text->GetSelection(&from, &to);
        *out = from == to ? -1 : tag == TAG_TextentrySelectionStart ? from : to;
      }
      return true;
    case TAG_Textentry_Hint:
      if (wxTextCtrl *text = g.Is<wxTextCtrl>()) *out = g.Store(text->GetHint());
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- controls

bool ReadControls(Getter &g, uint32_t tag, intptr_t *out) {
  switch (tag) {
    case TAG_Radio_Title:
      if (wxRadioBox *r = g.Is<wxRadioBox>()) *out = g.Store(r->GetLabel());
      return true;
    case TAG_Radio_Active:
      if (wxRadioBox *r = g.Is<wxRadioBox>()) *out = r->GetSelection();
      return true;
    case TAG_Choice_Active:
      if (wxComboBox *c = g.Is<wxComboBox>()) *out = c->GetSelection();
      return true;
    case TAG_Count:
      if (wxComboBox *c = g.Is<wxComboBox>()) *out = (intptr_t)c->GetCount();
      return true;
    case TAG_Popup:
      *out = GetTagValue(TAG_Popup, g.CreationTags(), 0);
      return true;
    case TAG_Progressbar_Level:
    case TAG_Progressbar_Max:
      if (wxGauge *gauge = g.Is<wxGauge>())
        *out = tag == TAG_Progressbar_Level ? gauge->GetValue() : gauge->GetRange();
      return true;
    case TAG_RGB:
      if (wxColourPickerCtrl *p = g.Is<wxColourPickerCtrl>()) {
        wxColour c = p->GetColour();
        ColourResult[0] = c.Red() * 0x01010101u;
        ColourResult[1] = c.Green() * 0x01010101u;
        ColourResult[2] = c.Blue() * 0x01010101u;
        *out = (intptr_t)ColourResult;
      }
      return true;
    default:
      return false;
  }
}

intptr_t ReadValue(Getter &g, uint32_t tag) {
  intptr_t value = 0;
  wxObject *o = g.Widget;
  switch (tag) {
    case TAG_HTMLview_Title:
    case TAG_HTMLview_URL:
    case TAG_Contents:
    case TAG_CanGoBack:
    case TAG_CanGoForward:
      if (GetHtmlViewAttr(o, tag, &value) == 0) return value;
      return 0;
    default:
      break;
  }
  if (ReadCommon(g, tag, &value)) return value;
  if (ReadGroup(g, tag, &value)) return value;
  if (ReadTexts(g, tag, &value)) return value;
  ReadControls(g, tag, &value);
  return value;
}

}  // namespace

// ---------------------------------------------------------------- class rows

// The Get entries of the backend's rows in the class table: the class
// decides the widget's type, so the widget is taken as that type.

int GetWindowClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out) {
  Getter g{(wxObject *)widget, record, nullptr, 0};
  return ReadWindow(g, static_cast<wxTopLevelWindow *>(g.Widget), tag, out);
}

int GetFinddialogClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out) {
  Getter g{(wxObject *)widget, record, nullptr, 0};
  wxFindReplaceDialog *dialog = static_cast<wxFindReplaceDialog *>(g.Widget);
  return ReadFindDialog(g, dialog, tag, out) || ReadWindow(g, dialog, tag, out);
}

// A menu with items below it is a menu or, inside another menu, an item
// with a submenu; a bar (and the rest) reads what every widget reads.
int GetMenuClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out) {
  Getter g{(wxObject *)widget, record, nullptr, 0};
  if (wxMenuItem *item = wxDynamicCast(g.Widget, wxMenuItem)) {
    *out = ReadMenuItem(g, item, tag);
    return 1;
  }
  if (wxMenu *menu = wxDynamicCast(g.Widget, wxMenu)) {
    *out = ReadMenu(g, menu, tag);
    return 1;
  }
  return 0;
}

int GetSliderClassAttr(ZoadObject *, void *widget, uint32_t tag, intptr_t *out) {
  wxSlider *s = static_cast<wxSlider *>((wxObject *)widget);
  switch (tag) {
    case TAG_Slider_Level: *out = s->GetValue(); return 1;
    case TAG_Min: *out = s->GetMin(); return 1;
    case TAG_Slider_Max: *out = s->GetMax(); return 1;
    case TAG_Slider_StepSize: *out = s->GetPageSize(); return 1;
    default: return 0;
  }
}

int GetScrollbarClassAttr(ZoadObject *, void *widget, uint32_t tag, intptr_t *out) {
  wxMyScrollBar *bar = static_cast<wxMyScrollBar *>((wxObject *)widget);
  switch (tag) {
    case TAG_Scrollbar_Level:
      *out = (intptr_t)bar->GetThumbPosition() * bar->GetStepSize();
      return 1;
    case TAG_Scrollbar_StepSize: *out = bar->GetStepSize(); return 1;
    case TAG_Range: *out = bar->GetRange(); return 1;
    case TAG_Scrollbar_Visible: *out = bar->GetVisibleEntries(); return 1;
    case TAG_Scrollbar_Horiz: *out = !(bar->GetWindowStyleFlag() & wxSB_VERTICAL); return 1;
    default: return 0;
  }
}

int GetSplitterClassAttr(ZoadObject *, void *widget, uint32_t tag, intptr_t *out) {
  wxSplitterWindow *s = static_cast<wxSplitterWindow *>((wxObject *)widget);
  switch (tag) {
    case TAG_Splitter_Position: *out = ScaleOut(s->GetSashPosition()); return 1;
    // Rounded: 0.58 * 100 is 57.999..., and the percent set must come back.
    case TAG_Gravity: *out = (intptr_t)lround(s->GetSashGravity() * 100); return 1;
    case TAG_MinPaneSize: *out = ScaleOut(s->GetMinimumPaneSize()); return 1;
    default: return 0;
  }
}

int GetScrollcanvasClassAttr(ZoadObject *, void *widget, uint32_t tag, intptr_t *out) {
  wxMyScrolledCanvas *c = static_cast<wxMyScrolledCanvas *>((wxObject *)widget);
  int x = 0, y = 0;
  switch (tag) {
    case TAG_VirtWidth:
    case TAG_VirtHeight:
      c->GetVirtualSizeScaled(&x, &y);
      *out = tag == TAG_VirtHeight ? y : x;
      return 1;
    case TAG_Scrollcanvas_StepSize:
      c->GetScrollRateScaled(&x, &y);
      *out = x;
      return 1;
    default: return 0;
  }
}

int GetTexteditorClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out) {
  if ((tag & 0xffff0000u) != TEXTEDITOR_TAG_BASE) return 0;
  Getter g{(wxObject *)widget, record, nullptr, 0};
  *out = ReadTexteditor(g, static_cast<wxTextCtrl *>(g.Widget), tag);
  return 1;
}

int GetWidgetAttr(ZoadObject *record, uint32_t tag, void *widget, intptr_t *out) {
  if (!out) return 0;
  *out = 0;
  if (!widget) return 0;
  Getter g{(wxObject *)widget, record, nullptr, 0};
  // A status bar item's handle is its own record, not a wx object; and the
  // classes realised inside their parent's control have no wx object either.
  if (ZoadObject *rec = g.Record) {
    if ((void *)rec == widget && rec->ClassIndex == ClassStatusbarItem) {
      const char *text = nullptr;
      if (tag == TAG_StatusbarItem_Text && GetStatusbarItemText(rec, &text) == 0)
        *out = (intptr_t)text;
      return 0;
    }
    if ((void *)rec == widget || !OwnsWxObject(rec)) return 0;
  }
  if (auto get = HandlersOf(record).Get)
    if (get(record, widget, tag, out)) return 0;
  g.Kinds = KindsOf(g.Widget->GetClassInfo());
  g.Window = g.Is<wxWindow>();
  *out = ReadValue(g, tag);
  return 0;
}
