// The widget factory's standard controls: buttons, check boxes, choices,
// radio boxes, labels and texts, the text classes, gauges, sliders,
// hyperlinks, the pickers, the combo box and the image. Each branch reads its
// creation attributes and builds one control; CreateWidget applies the
// finishing steps that every window gets.
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/fontpicker.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>
#include <wx/valtext.h>
#include <wx/weakref.h>

#include "velkara/classes.h"
#include "velkara/errors.h"
#include "velkara/imagecache.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/xmlload.h"
#include "subsystems.h"
#include "wxlayout.h"
#include "wxbackend.h"
#include "wxfactory.h"

// FileWildcard builds its whole result in one heap block of WILDCARD_BUFFER bytes. FontFromSpec
// copies the face into a stack array of FONT_FACE_BUFFER bytes, so a face of 1023 bytes fits and
// one of 1024 does not.
enum {
  WILDCARD_BUFFER = 16384,  // bytes of a file picker's wildcard
  FONT_FACE_BUFFER = 1024,  // bytes of a font face, with its NUL
};

// ---------------------------------------------------------------- helpers

namespace {

// A NULL-terminated host string array as wx strings (no label conversion).
wxArrayString StringArray(char **strings) {
  wxArrayString result;
  // A null array gives an empty list. The loop stops at the first null entry, so an array whose
  // first entry is null is empty too.
  if (strings)
    for (char **s = strings; *s; s++) result.Add(HostStringToWx(*s));
  return result;
}

// Active clamped into 0 .. count-1 (0 for an empty list).
int ClampIndex(intptr_t active, size_t count) {
  // A negative index or an empty list gives 0; an index past the end gives the last one, e.g.
  // active 7 with 3 entries gives 2.
  if (count == 0 || active < 0) return 0;
  if ((size_t)active >= count) return (int)(count - 1);
  return (int)active;
}

// Narrows an intptr_t into low..high before the cast to int, so a value beyond the int range
// cannot wrap: ClampInt(-5, 0, 100) is 0 and ClampInt(1 << 40, 1, INT32_MAX) is INT32_MAX.
int ClampInt(intptr_t value, int low, int high) {
  if (value < low) return low;
  if (value > high) return high;
  return (int)value;
}

// Alignment style of labels and texts from an Align value.
long AlignStyle(intptr_t align) {
  // 1 centres and 2 right-aligns. Any other value, 0 included, adds no flag and leaves wx's
  // default left alignment.
  if (align == 1) return wxALIGN_CENTRE_HORIZONTAL;
  if (align == 2) return wxALIGN_RIGHT;
  return 0;
}

// The image's entry from the cache, NULL when it cannot be obtained; when
// memory ran out, the factory reports that instead of a failed creation.
ImageCacheEntry *ObtainEntry(intptr_t number, int icon, int scale, int oneShot) {
  ImageCacheEntry *entry = nullptr;
  // Only an out-of-memory failure is recorded in FactoryError; any other error code just yields
  // NULL. An entry is returned only when the call reports 0.
  int err = ObtainImage((int)number, icon, scale, oneShot, &entry);
  if (err == HOSTERR_NOMEM) FactoryError = HOSTERR_NOMEM;
  return err ? nullptr : entry;
}

// The bitmap of a host image, NULL when it cannot be obtained.
wxBitmap *ObtainBitmap(intptr_t number, int icon, int scale, int oneShot) {
  ImageCacheEntry *entry = ObtainEntry(number, icon, scale, oneShot);
  if (!entry) return nullptr;
  // The cache stores the bitmap untyped. An entry with no bitmap, or one wx reports as not OK,
  // counts as unobtainable.
  wxBitmap *bitmap = (wxBitmap *)entry->Bitmap;
  return bitmap && bitmap->IsOk() ? bitmap : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- hyperlinks

int IsOpenableUrl(const wxString &url) {
  // The scan runs before the scheme check, so a URL with a space, tab, newline or DEL anywhere is
  // rejected whatever its scheme.
  for (wxString::const_iterator it = url.begin(); it != url.end(); ++it) {
    wxUniChar c = *it;
    // No blanks or control characters: the text goes to the desktop's opener.
    if (c.GetValue() <= 0x20 || c.GetValue() == 0x7f) return 0;
  }
  wxString lower = url.Lower();
  static const char *const withHost[] = {"http://", "https://", "ftp://"};
  for (const char *scheme : withHost) {
    size_t n = strlen(scheme);
    if (lower.StartsWith(scheme) && lower.length() > n && lower[n] != '/') return 1;
  }
  // "mailto:" needs at least one character after its 7 bytes. Every other scheme, file: included,
  // gives 0.
  if (lower.StartsWith("mailto:") && lower.length() > 7) return 1;
  return 0;
}

static bool LaunchInBrowser(const wxString &url) { return wxLaunchDefaultBrowser(url); }
// OnHyperlinkClicked opens URLs through this global pointer. It starts at wxLaunchDefaultBrowser
// and, being non-const, can be reassigned.
bool (*LaunchUrl)(const wxString &url) = LaunchInBrowser;

// A click on a hyperlink: the URL is opened only when it is a web or mail
// address. The event is always taken so that wx opens nothing by itself.
static void OnHyperlinkClicked(wxHyperlinkEvent &event) {
  if (IsOpenableUrl(event.GetURL())) LaunchUrl(event.GetURL());
}

// ---------------------------------------------------------------- wildcards

// The file picker wildcard of a Pattern such as "txt|.doc": for each pattern
// "TXT files (*.txt)|*.txt", joined by "|", then "|All files (*.*)|*.*".
// Patterns that would not fit into the buffer are left out whole; the
// result always ends with the all-files entry. "" when memory runs out.
wxString FileWildcard(const char *pattern) {
  // A null pattern, or one that begins with '*', gives the bare "*" wildcard without the all-files
  // trailer.
  if (!pattern || pattern[0] == '*') return "*";
  static const char allFiles[] = "All files (*.*)|*.*";
  char *buffer = (char *)malloc(WILDCARD_BUFFER);
  if (!buffer) return wxString();
  size_t used = 0;
  // sizeof allFiles is 20 (19 characters and the NUL). Patterns may therefore fill at most 16364
  // bytes, and the trailer always fits after them.
  const size_t limit = WILDCARD_BUFFER - sizeof allFiles;  // room for the trailer and NUL
  const char *p = pattern;
  while (*p) {
    // Each '|'-separated segment is one pattern. An empty segment, as in "txt||doc", adds nothing.
    const char *end = strchr(p, '|');
    size_t len = end ? (size_t)(end - p) : strlen(p);
    if (len > 0) {
      size_t dots = 0;
      for (size_t i = 0; i < len; i++)
        if (p[i] == '.') dots++;
      // A pattern given with its leading dot gets no extra dot, so "doc" and ".doc" both produce
      // "*.doc".
      bool dotted = p[0] == '.';
      // NAME files (*.ext)|*.ext|
      size_t need = (len - dots) + 9 + (dotted ? 0 : 1) + len + 3 + (dotted ? 0 : 1) + len + 1;
      // A pattern that does not fit is skipped, but later, shorter patterns are still tried and
      // may still be added.
      if (used + need <= limit) {
        char *out = buffer + used;
        for (size_t i = 0; i < len; i++)
          if (p[i] != '.') *out++ = (char)toupper((unsigned char)p[i]);
        memcpy(out, " files (*", 9);
        out += 9;
        if (!dotted) *out++ = '.';
        memcpy(out, p, len);
        out += len;
        memcpy(out, ")|*", 3);
        out += 3;
        if (!dotted) *out++ = '.';
        memcpy(out, p, len);
        out += len;
        *out++ = '|';
        used = (size_t)(out - buffer);
      }
    }
    if (!end) break;
    p = end + 1;
  }
  // The trailer's NUL is copied with it, so the buffer is a terminated string. The '|' after the
  // last pattern joins it to the trailer.
  memcpy(buffer + used, allFiles, sizeof allFiles);
  wxString result = LocaleStringToWx(buffer);
  // The buffer is freed only after LocaleStringToWx has built the wxString from it.
  free(buffer);
  return result;
}

// A font from "Face/size". The face is what comes before the first '/'; a
// face too long for its buffer or not only a name, or a missing or
// implausible size, falls back to the default face or size.
wxFont FontFromSpec(const char *spec) {
  // A null spec yields wxNullFont rather than a default font.
  if (!spec) return wxNullFont;
  char face[FONT_FACE_BUFFER];
  const char *slash = strchr(spec, '/');
  // The face runs up to the first slash, or over the whole string: "Sans/12" gives "Sans", and
  // "Sans" gives "Sans" with no size.
  size_t faceLength = slash ? (size_t)(slash - spec) : strlen(spec);
  // A face of 1024 bytes or more is cut to nothing rather than truncated, so the default face is
  // used.
  if (faceLength >= sizeof face) faceLength = 0;
  memcpy(face, spec, faceLength);
  face[faceLength] = 0;
  // A face that IsFontName rejects is emptied. An empty face name leaves wx to pick the face from
  // the default family.
  if (!IsFontName(face)) face[0] = 0;
  int size = -1;
  if (slash) {
    // strtol stops at the first non-digit, so "Sans/12pt" gives 12. "Sans/0", "Sans/-3", "Sans/x"
    // or a value above FONT_SIZE_MAX leave size at -1.
    long n = strtol(slash + 1, nullptr, 10);
    if (n > 0 && n <= FONT_SIZE_MAX) size = (int)n;
  }
  // A size still at -1 takes the point size of wx's normal font.
  if (size == -1) size = wxNORMAL_FONT->GetPointSize();
  return wxFont(size, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                HostStringToWx(face), wxFONTENCODING_DEFAULT);
}

// ---------------------------------------------------------------- branches

static wxObject *CreateButton(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  // The label goes through HostLabelToWx with the whole tag list; a missing text is passed on as
  // NULL.
  wxString label = HostLabelToWx((const char *)GetTagValue(TAG_Button_Text, tags, 0), tags);
  wxBitmap *bitmap = nullptr;
  intptr_t icon = GetTagValue(TAG_Button_Icon, tags, -1);
  if (icon != -1) {
    // Only an IconType of exactly 1 selects icon mode. Without the tag, UseIconsDefault decides.
    int iconType = GetTagValue(TAG_Button_IconType, tags, UseIconsDefault) == 1;
    int scale = (int)GetTagValue(TAG_Button_IconScale, tags, ScaleGui);
    // The bitmap stays in the image cache.
    bitmap = ObtainBitmap(icon, iconType, scale, 0);
    // An icon that was asked for but cannot be loaded fails the whole button; no button is made
    // without it.
    if (!bitmap) return nullptr;
  }
  wxAnyButton *button;
  // TAG_Toggle makes a wxToggleButton whose pressed state comes from Button_Selected. Both kinds
  // are held as wxAnyButton, so the bitmap step below serves either.
  if (TagValueOrZero(tags, TAG_Toggle)) {
    wxToggleButton *toggle = new wxToggleButton(in.Parent, wxID_ANY, label, wxDefaultPosition,
                                                in.Size, 0, wxDefaultValidator, "check");
    if (TagValueOrZero(tags, TAG_Button_Selected)) toggle->SetValue(true);
    button = toggle;
  } else {
    button = new wxButton(in.Parent, wxID_ANY, label, wxDefaultPosition, in.Size, 0,
                          wxDefaultValidator, "button");
  }
  if (bitmap) {
    button->SetBitmap(*bitmap, wxLEFT);
    // The bitmap sits left of the label. IconPos 1 moves it to the right; any other value keeps it
    // left.
    if (GetTagValue(TAG_IconPos, tags, 0) == 1) button->SetBitmapPosition(wxRIGHT);
  }
  return button;
}

static wxObject *CreateCheckmark(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  wxString label = HostLabelToWx((const char *)GetTagValue(TAG_CheckboxLabel, tags, 0), tags);
  // On a check box, wxALIGN_RIGHT puts the box after the label.
  long style = TagValueOrZero(tags, TAG_Right) ? wxALIGN_RIGHT : 0;
  wxCheckBox *box = new wxCheckBox(in.Parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize,
                                   style, wxDefaultValidator, "check");
  if (TagValueOrZero(tags, TAG_Checkbox_Selected)) box->SetValue(true);
  WatchCheckBoxFont(box);
  return box;
}

static wxObject *CreateCycle(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  char **entries = (char **)GetTagValue(TAG_ChoiceEntries, tags, 0);
  // Entries are taken as plain host strings, with none of the label conversion Radio applies.
  wxArrayString choices = StringArray(entries);
  // An entries array without strings is the same as none.
  int active = ClampIndex(GetTagValue(TAG_Choice_Active, tags, 0), choices.size());
  // The read-only combo starts on the first entry and moves only when active is not 0. An empty
  // list shows an empty value.
  wxString value = choices.empty() ? wxString() : choices[0];
  wxComboBox *combo = new wxComboBox(in.Parent, wxID_ANY, value, wxDefaultPosition, in.Size,
                                     choices, wxCB_READONLY, wxDefaultValidator, "comboBox");
  if (!choices.empty() && active != 0) combo->SetSelection(active);
  FitComboListToScreen(combo);
  return combo;
}

static wxObject *CreateRadio(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  wxArrayString choices;
  if (char **entries = (char **)GetTagValue(TAG_RadioEntries, tags, 0)) {
    for (char **s = entries; *s; s++) {
      // Each radio label goes through HostLabelToWx with the same tag list as the other labels.
      wxString label = HostLabelToWx(*s, tags);
      choices.Add(label);
    }
  }
  // Active is clamped against the labels actually collected, so a null or empty entries array
  // gives 0.
  int active = ClampIndex(GetTagValue(TAG_Radio_Active, tags, 0), choices.size());
  // A major dimension below 1 would make wx lay the box out with no columns.
  int columns = ClampInt(GetTagValue(TAG_Radio_Columns, tags, 1), 1, 1 << 16);
  // The title gets plain string conversion, not label conversion.
  wxString title = HostStringToWx((const char *)GetTagValue(TAG_Radio_Title, tags, 0));
  wxRadioBox *radio = new wxRadioBox(in.Parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                                     choices, columns, wxRA_SPECIFY_COLS, wxDefaultValidator,
                                     "radioBox");
  // wx starts a radio box on its first item, so the selection is set only for a non-zero index.
  if (!choices.empty() && active != 0) radio->SetSelection(active);
  WatchRadioFont(radio);
  return radio;
}

static wxObject *CreateLabel(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  wxString label = HostLabelToWx((const char *)GetTagValue(TAG_Label_Text, tags, 0), tags);
  // Without a Label_Align tag, the default 2 right-aligns the label. wxST_NO_AUTORESIZE stops the
  // control from resizing itself when its text later changes.
  return new wxStaticText(in.Parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize,
                          wxST_NO_AUTORESIZE | AlignStyle(GetTagValue(TAG_Label_Align, tags, 2)),
                          "staticText");
}

static wxObject *CreateText(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  const char *text = (const char *)GetTagValue(TAG_Text_Text, tags, 0);
  // A Text's default Align is 0, left, unlike a Label's right.
  long align = AlignStyle(GetTagValue(TAG_Text_Align, tags, 0));
  // Only the width comes from the requested size; a height of -1 leaves it to wx.
  wxSize size(in.Size.GetWidth(), -1);
  // A framed text becomes a read-only text control instead of a static text.
  if (TagValueOrZero(tags, TAG_Frame)) {
    wxString value = HostStringToWx(text);
    // The framed text skips HostLabelToWx. Instead, unless NoAutoKey is set, every '_' is removed:
    // "_Name" shows as "Name".
    if (!TagValueOrZero(tags, TAG_NoAutoKey)) value.Replace("_", wxEmptyString);
    return new wxTextCtrl(in.Parent, wxID_ANY, value, wxDefaultPosition, size,
                          wxTE_READONLY | align, wxDefaultValidator, "text");
  }
  wxString label = HostLabelToWx(text, tags);
  return new wxStaticText(in.Parent, wxID_ANY, label, wxDefaultPosition, size,
                          wxST_NO_AUTORESIZE | align, "staticText");
}

// Floattext (editor 0) and TextEditor (editor 1).
static wxObject *CreateTextView(bool editor, const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  const char *text;
  long style;
  int styled;
  wxSize size;
  // The editor and the viewer read different tags and defaults. Only the editor can be writable,
  // and only the editor honours NoWrap and a hint.
  if (editor) {
    text = (const char *)GetTagValue(TAG_Texteditor_Text, tags, 0);
    styled = (int)TagValueOrZero(tags, TAG_Texteditor_Styled);
    style = wxTE_MULTILINE | AlignStyle(GetTagValue(TAG_Texteditor_Align, tags, 0));
    if (TagValueOrZero(tags, TAG_Texteditor_ReadOnly)) style |= wxTE_READONLY;
    // A styled editor uses wxTE_RICH2; a styled viewer uses wxTE_RICH.
    if (styled) style |= wxTE_RICH2;
    if (TagValueOrZero(tags, TAG_NoWrap)) style |= wxTE_DONTWRAP;
    // The editor defaults to 300 by 100 through FactoryScale. The viewer's height comes from
    // ScaleIn instead.
    size = wxSize(FactoryScale(300), FactoryScale(100));
  } else {
    text = (const char *)GetTagValue(TAG_Textview_Text, tags, 0);
    styled = (int)TagValueOrZero(tags, TAG_Textview_Styled);
    style = wxTE_MULTILINE | wxTE_READONLY | AlignStyle(GetTagValue(TAG_Textview_Align, tags, 0));
    if (styled) style |= wxTE_RICH;
    size = wxSize(FactoryScale(300), ScaleIn(40));
  }
  // When ParagraphTooLongToWrap reports the text, wrapping is turned off for either kind, even
  // without NoWrap.
  if (ParagraphTooLongToWrap(text, 0)) style |= wxTE_DONTWRAP;
  // A weighted text takes the size its group gives it.
  if (FindTag(TAG_Weight, tags)) size = wxDefaultSize;
  // Order matters here. A Weight tag drops the default size, and any given width or height in
  // in.Size then replaces both. For example, in.Size (200, -1) gives width 200 and the default
  // height.
  if (in.Size.GetWidth() != -1 || in.Size.GetHeight() != -1) size = in.Size;

  wxString value;
  // Styled text is not passed to the constructor. The control starts empty and SetStyledText fills
  // it below.
  if (!styled && text) value = HostStringToWx(text);
  wxTextCtrl *control = new wxTextCtrl(in.Parent, wxID_ANY, value, wxDefaultPosition, size, style,
                                       wxDefaultValidator, "text");
  KeepTextScrollThroughUnmap(control);
  if (editor) {
    if (const char *hint = (const char *)GetTagValue(TAG_Texteditor_Hint, tags, 0))
      control->SetHint(HostStringToWx(hint));
  }
  // An editor with an empty styled text skips the styled fill; a viewer runs it even for an empty
  // string.
  if (styled && text && (!editor || text[0])) {
    SetStyledText(control, text, styled, 0);
    // After the styled fill, the size is applied again, the caret goes to the start and the view
    // scrolls to the top.
    control->SetInitialSize(size);
    control->SetSelection(0, 0);
    control->ShowPosition(0);
  }
  return control;
}

// One-character strings of each character of a locale-encoded list.
static wxArrayString CharList(const char *chars) {
  // After locale conversion, each character becomes its own one-character entry, the form the
  // char-list filters compare against: "abc" gives "a", "b" and "c".
  wxArrayString list;
  wxString all = LocaleStringToWx(chars);
  for (wxString::const_iterator it = all.begin(); it != all.end(); ++it) list.Add(wxString(*it));
  return list;
}

static wxObject *CreateString(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  // wxTE_PROCESS_ENTER makes Enter produce a text-enter event. wxTE_NOHIDESEL keeps the selection
  // shown while the control lacks focus.
  long style = wxTE_NOHIDESEL | wxTE_PROCESS_ENTER;
  if (TagValueOrZero(tags, TAG_Password)) style |= wxTE_PASSWORD;
  if (TagValueOrZero(tags, TAG_Textentry_ReadOnly)) style |= wxTE_READONLY;
  const char *accept = (const char *)GetTagValue(TAG_Accept, tags, 0);
  const char *reject = (const char *)GetTagValue(TAG_Reject, tags, 0);
  wxTextValidator validator;
  // When both Accept and Reject are given, Accept wins and Reject is ignored.
  if (accept) {
    validator.SetStyle(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetIncludes(CharList(accept));
  } else if (reject) {
    validator.SetStyle(wxFILTER_EXCLUDE_CHAR_LIST);
    validator.SetExcludes(CharList(reject));
  }
  // With neither tag, the plain default validator is used and no characters are filtered.
  const wxValidator &used = accept || reject ? (const wxValidator &)validator : wxDefaultValidator;
  wxTextCtrl *control =
      new wxTextCtrl(in.Parent, wxID_ANY, HostStringToWx((const char *)GetTagValue(
                                              TAG_Textentry_Text, tags, 0)),
                     wxDefaultPosition, in.Size, style, used, "text");
  intptr_t maxLen = TagValueOrZero(tags, TAG_MaxLen);
  // Only a positive MaxLen sets a limit; 0 or a negative value leaves the length unlimited.
  if (maxLen > 0) control->SetMaxLength((unsigned long)maxLen);
  if (const char *hint = (const char *)GetTagValue(TAG_Textentry_Hint, tags, 0))
    control->SetHint(HostStringToWx(hint));
  return control;
}

static wxObject *CreateGauge(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  // The gauge is horizontal unless Horiz is given as 0.
  long style = GetTagValue(TAG_Progressbar_Horiz, tags, 1) ? wxGA_HORIZONTAL : wxGA_VERTICAL;
  // wx asserts on a negative range and on a value outside it.
  int range = ClampInt(GetTagValue(TAG_Progressbar_Max, tags, 100), 0, INT32_MAX);
  wxGauge *gauge = new wxGauge(in.Parent, wxID_ANY, range, wxDefaultPosition, in.Size, style,
                               wxDefaultValidator, "gauge");
  // The level is clamped into 0..range after the range itself. Max -5 gives range 0 and level 0;
  // Max 50 with Level 80 shows 50.
  int level = ClampInt(TagValueOrZero(tags, TAG_Progressbar_Level), 0, range);
  if (level != 0) gauge->SetValue(level);
  return gauge;
}

static wxObject *CreateBusy(const FactoryInputs &in) {
  // A Busybar is a plain gauge with a fixed range of 100 and no level.
  return new wxGauge(in.Parent, wxID_ANY, 100, wxDefaultPosition, in.Size, wxGA_HORIZONTAL,
                     wxDefaultValidator, "gauge");
}

static wxObject *CreateSlider(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  wxSize size = in.Size;
  long style;
  // Horizontal is the default. The cross dimension is reset to -1, so only the length along the
  // slider's axis comes from the request.
  if (GetTagValue(TAG_Slider_Horiz, tags, 1)) {
    style = wxSL_HORIZONTAL;
    size.SetHeight(-1);
  } else {
    style = wxSL_VERTICAL;
    size.SetWidth(-1);
  }
  // The value label is shown unless Quiet is set. Reverse inverts the direction.
  if (!TagValueOrZero(tags, TAG_Slider_Quiet)) style |= wxSL_VALUE_LABEL;
  if (TagValueOrZero(tags, TAG_Reverse)) style |= wxSL_INVERSE;
  // Both ends are narrowed to int before being compared.
  int min = ClampInt(TagValueOrZero(tags, TAG_Min), INT32_MIN, INT32_MAX);
  int max = ClampInt(GetTagValue(TAG_Slider_Max, tags, 100), INT32_MIN, INT32_MAX);
  // An empty or reversed range is one value wide; the level stays inside it.
  if (max <= min) {
    // Min 10 with Max 10 or Max 3 gives 10..11. Min INT32_MAX gives INT32_MAX-1..INT32_MAX, since
    // max cannot go higher.
    if (min < INT32_MAX) max = min + 1;
    else min = (max = INT32_MAX) - 1;
  }
  // The level defaults to min and is clamped into the final range.
  int level = ClampInt(GetTagValue(TAG_Slider_Level, tags, min), min, max);
  wxSlider *slider = new wxSlider(in.Parent, wxID_ANY, level, min, max, wxDefaultPosition, size,
                                  style, wxDefaultValidator, "slider");
  // The step is at least 1 and becomes the slider's page size.
  int step = ClampInt(GetTagValue(TAG_Slider_StepSize, tags, 1), 1, INT32_MAX);
  slider->SetPageSize(step);
  return slider;
}

static wxObject *CreateHyperlink(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  const char *url = (const char *)GetTagValue(TAG_Hyperlink_URL, tags, 0);
  const char *label = (const char *)GetTagValue(TAG_Label, tags, 0);
  // A given label sets the Data of HyperlinkLabelSet, when that tag is present, in the caller's
  // own tag list.
  if (label) {
    if (TagPair *given = FindTag(TAG_HyperlinkLabelSet, tags)) given->Data = 1;
  } else {
    // Without a label, the URL itself is shown as the text.
    label = url;
  }
  // An empty text shows the other one. With both empty the link is made
  // with a stand-in and then emptied, as Set would leave it: wx refuses to
  // make a link of two empty texts.
  wxString labelText = HostStringToWx(label), urlText = HostStringToWx(url);
  bool empty = labelText.empty() && urlText.empty();
  wxHyperlinkCtrl *link = new wxHyperlinkCtrl(
      in.Parent, wxID_ANY, empty ? wxString(" ") : labelText, urlText, wxDefaultPosition,
      wxDefaultSize, wxHL_CONTEXTMENU | wxBORDER_NONE | wxHL_ALIGN_LEFT, "hyperlink");
  if (empty) {
    link->SetURL(wxString());
    link->SetLabel(wxString());
  }
  // Clicks go to OnHyperlinkClicked, which opens only addresses that IsOpenableUrl accepts.
  link->Bind(wxEVT_HYPERLINK, OnHyperlinkClicked);
  return link;
}

static wxObject *CreateColourPicker(const FactoryInputs &in) {
  const uint32_t *rgb = (const uint32_t *)GetTagValue(TAG_RGB, in.Tags, 0);
  wxColour colour(0, 0, 0, 255);
  if (rgb) colour.Set((rgb[0] >> 16) & 0xff, (rgb[1] >> 8) & 0xff, rgb[2] & 0xff, 255);
  return new wxColourPickerCtrl(in.Parent, wxID_ANY, colour, wxDefaultPosition,
                                wxSize(in.Size.GetWidth(), -1), 0, wxDefaultValidator,
                                "colourpicker");
}

static wxObject *CreatePicker(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  // Only the width comes from the requested size, as for the colour picker.
  wxSize size(in.Size.GetWidth(), -1);
  // Kind 1 makes a font picker and kind 0 a file or directory picker. Any other kind makes no
  // widget.
  intptr_t kind = TagValueOrZero(tags, TAG_PickerKind);
  if (kind == 1) {
    wxFontPickerCtrl *picker =
        new wxFontPickerCtrl(in.Parent, wxID_ANY, FontFromSpec((const char *)GetTagValue(
                                                      TAG_Font, tags, 0)),
                             wxDefaultPosition, size, wxFNTP_FONTDESC_AS_LABEL,
                             wxDefaultValidator, "fontpicker");
    // wx refuses sizes below 0.
    intptr_t minSize = TagValueOrZero(tags, TAG_MinSize), maxSize = TagValueOrZero(tags, TAG_MaxSize);
    // Only positive bounds are applied; ClampInt narrows each to int.
    if (minSize > 0) picker->SetMinPointSize(ClampInt(minSize, 0, INT32_MAX));
    if (maxSize > 0) picker->SetMaxPointSize(ClampInt(maxSize, 0, INT32_MAX));
    return picker;
  }
  if (kind != 0) return nullptr;
  wxString title = HostStringToWx((const char *)GetTagValue(TAG_Popfile_Title, tags, 0));
  wxPickerBase *picker;
  // PickerPath makes a directory picker that needs an existing directory. Otherwise a file picker
  // is made, with its wildcard built from Pattern by FileWildcard.
  if (TagValueOrZero(tags, TAG_PickerPath)) {
    picker = new wxDirPickerCtrl(in.Parent, wxID_ANY,
                                 HostStringToWx((const char *)GetTagValue(TAG_Path, tags, 0)),
                                 title, wxDefaultPosition, size, wxDIRP_DIR_MUST_EXIST,
                                 wxDefaultValidator, "dirpicker");
  } else {
    // SaveMode picks a save dialog that prompts before overwriting. Otherwise an open dialog is
    // used, and it needs an existing file.
    long style = TagValueOrZero(tags, TAG_SaveMode) ? (wxFLP_SAVE | wxFLP_OVERWRITE_PROMPT)
                                                    : (wxFLP_OPEN | wxFLP_FILE_MUST_EXIST);
    picker = new wxFilePickerCtrl(
        in.Parent, wxID_ANY, HostStringToWx((const char *)GetTagValue(TAG_Popfile_File, tags, 0)),
        title, FileWildcard((const char *)GetTagValue(TAG_Pattern, tags, 0)), wxDefaultPosition,
        size, style, wxDefaultValidator, "filepicker");
  }
  ReleaseButtonDialog(picker->GetPickerCtrl());
  return picker;
}

static wxObject *CreateCombobox(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  // Unlike Cycle, this combo is editable and reports Enter. Its items get no label conversion.
  wxComboBox *combo = new wxComboBox(
      in.Parent, wxID_ANY, wxEmptyString, wxDefaultPosition, in.Size,
      StringArray((char **)GetTagValue(TAG_ComboboxItems, tags, 0)), wxTE_PROCESS_ENTER,
      wxDefaultValidator, "comboBox");
  // ChangeValue sets the text without sending a text-changed event. With no Value, the text stays
  // empty.
  if (const char *value = (const char *)GetTagValue(TAG_Value, tags, 0))
    combo->ChangeValue(HostStringToWx(value));
  FitComboListToScreen(combo);
  return combo;
}

static wxObject *CreateImage(const FactoryInputs &in) {
  TagPair *tags = in.Tags;
  // The image is requested as a one-shot entry (last argument 1), unlike a button's icon, which
  // stays cached.
  int icon = GetTagValue(TAG_BrushType, tags, UseIconsDefault) == 1;
  int scale = (int)GetTagValue(TAG_BrushScale, tags, ScaleGui);
  ImageCacheEntry *entry = ObtainEntry(TagValueOrZero(tags, TAG_Brush), icon, scale, 1);
  if (!entry) return nullptr;
  wxBitmap *bitmap = (wxBitmap *)entry->Bitmap;
  // A bitmap that is present but not OK is deleted before the creation fails.
  if (!bitmap || !bitmap->IsOk()) {
    if (bitmap) ListCalls.DeleteBitmap(bitmap);
    return nullptr;
  }
  wxStaticBitmap *image = new wxStaticBitmap(in.Parent, wxID_ANY, *bitmap, wxDefaultPosition,
                                             wxDefaultSize, 0, "staticBitmap");
  // The one-shot bitmap is ours; the control keeps its own reference.
  ListCalls.DeleteBitmap(bitmap);
  // The entry's pointer is cleared, so the entry no longer refers to the deleted bitmap.
  entry->Bitmap = nullptr;
  return image;
}

// ---------------------------------------------------------------- dispatch

wxObject *CreateStandardControl(const char *className, const FactoryInputs &in) {
  // Each row maps a class name to the builder that makes its control.
  struct Row {
    const char *Name;
    wxObject *(*Create)(const FactoryInputs &);
  };
  // Names match exactly and case-sensitively by strcmp, and the first match wins. The two
  // text-view lambdas capture nothing, so they convert to plain function pointers.
  static const Row rows[] = {
      {"_Button.mui", CreateButton},
      {"_Checkmark.mui", CreateCheckmark},
      {"Cycle.mui", CreateCycle},
      {"Radio.mui", CreateRadio},
      {"_Label.mui", CreateLabel},
      {"Text.mui", CreateText},
      {"Floattext.mui", [](const FactoryInputs &i) { return CreateTextView(false, i); }},
      {"TextEditor.mcc", [](const FactoryInputs &i) { return CreateTextView(true, i); }},
      {"String.mui", CreateString},
      {"Gauge.mui", CreateGauge},
      {"Busy.mcc", CreateBusy},
      {"Slider.mui", CreateSlider},
      {"Hyperlink.mcc", CreateHyperlink},
      {"Poppen.mui", CreateColourPicker},
      {"Popasl.mui", CreatePicker},
      {"Popobject.mui", CreateCombobox},
      {"Image.mui", CreateImage},
  };
  // A null class name or a missing parent gives NULL before any lookup, and so does a name with no
  // row.
  if (!className || !in.Parent) return nullptr;
  for (const Row &row : rows)
    if (strcmp(row.Name, className) == 0) return row.Create(in);
  return nullptr;
}
