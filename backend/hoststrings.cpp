// The string bridge between host strings and wx strings, host label
// conventions, the per-object host string buffer, and widget fonts.
#include "wxbackend.h"
#include "wxleast.h"
#include "wxfactory.h"

#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/window.h>

#include <stdlib.h>
#include <string.h>

#include <vector>

#include "velkara/classes.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"

// The converters of the two host string modes, fetched once.
static wxMBConv *Utf8Converter;
static wxMBConv *LatinConverter;

static wxMBConv &HostConverter() {
  if (HostStringMode == 1) {
    if (!Utf8Converter) Utf8Converter = &wxConvUTF8;
    return *Utf8Converter;
  }
  if (!LatinConverter) LatinConverter = &wxConvISO8859_1;
  return *LatinConverter;
}

bool IsValidUtf8(const char *bytes, size_t length) {
  const unsigned char *p = (const unsigned char *)bytes;
  const unsigned char *end = p + length;
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      p++;
      continue;
    }
    // The length of the sequence and the range its second byte must be in:
    // these ranges refuse overlong forms, surrogates (ED A0..BF) and code
    // points past U+10FFFF (F4 90.., F5..FF).
    size_t n;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;  // a continuation byte, C0, C1 or F5..FF
    }
    if ((size_t)(end - p) < n) return false;  // cut short
    if (p[1] < low || p[1] > high) return false;
    for (size_t i = 2; i < n; i++)
      if (p[i] < 0x80 || p[i] > 0xBF) return false;
    p += n;
  }
  return true;
}

void HostStringToWx(const char *text, wxString &out) {
  if (!text) {
    out.clear();
    return;
  }
  // Plain ASCII reads the same in both host encodings and needs no
  // converter: each byte is its character.
  const unsigned char *p = (const unsigned char *)text;
  while (*p && *p < 0x80) p++;
  if (!*p) {
    size_t n = (size_t)(p - (const unsigned char *)text);
    wchar_t small[128];
    std::vector<wchar_t> large;
    wchar_t *wide = n <= 128 ? small : (large.resize(n), large.data());
    for (size_t i = 0; i < n; i++) wide[i] = (wchar_t)(unsigned char)text[i];
    out.assign(wide, n);
    return;
  }
  // Text that is not valid UTF-8 yields an empty string. wx's converter
  // alone is not enough: it decodes surrogates and code points past
  // U+10FFFF, which GTK and Pango refuse.
  if (HostStringMode == 1 && !IsValidUtf8(text, strlen(text))) {
    out.clear();
    return;
  }
  out = wxString(text, HostConverter());
}

wxString HostStringToWx(const char *text) {
  wxString out;
  HostStringToWx(text, out);
  return out;
}

wxString HostBytesToWx(const char *bytes, size_t length) {
  if (!bytes || !length) return wxString();
  if (HostStringMode == 1 && !IsValidUtf8(bytes, length)) return wxString();
  return wxString(bytes, HostConverter(), length);
}

// The C library decodes code points past U+10FFFF in a UTF-8 locale, and a
// converter of another encoding may give surrogates: the characters decoded
// are checked, not the bytes.
wxString LocaleStringToWx(const char *text) {
  if (!text) return wxString();
  wxString out(text, wxConvLibc);
  for (wxString::const_iterator it = out.begin(); it != out.end(); ++it) {
    wxUint32 c = (wxUint32)(*it).GetValue();
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return wxString();
  }
  return out;
}

wxCharBuffer WxStringToHost(const wxString &text) {
  wxCharBuffer bytes = text.mb_str(HostConverter());
  if (!bytes.data()) return wxCharBuffer("");
  return bytes;
}

char *LabelFromHost(char **text, TagPair *tags) {
  const char *source = *text ? *text : "";
  size_t n = strlen(source), amps = 0;
  for (const char *p = source; *p; p++)
    if (*p == '&') amps++;
  char *copy = (char *)HostAlloc(n + amps + 2, "labelconv");
  if (!copy) return nullptr;
  int noAutoKey = tags ? (int)GetTagValue(TAG_NoAutoKey, tags, 0) : 0;
  char *out = copy;
  for (const char *p = source; *p; p++) {
    if (*p == '_' && !noAutoKey) {
      *out++ = '&';
    } else if (*p == '&') {
      *out++ = '&';
      *out++ = '&';
    } else {
      *out++ = *p;
    }
  }
  *out = 0;
  *text = copy;
  return copy;
}

// A label cut to the screen (TextWithinScreen): a cut that ends inside a
// doubled '&' leaves out its lone half, which would mark the ellipsis as
// the mnemonic.
static wxString LabelWithinScreen(const wxString &label) {
  wxString shown = TextWithinScreen(nullptr, label);
  if (shown.length() == label.length()) return shown;
  size_t end = shown.length() - 1, amps = 0;  // before the ellipsis
  while (amps < end && shown[end - 1 - amps] == '&') amps++;
  if (amps % 2) shown.erase(end - 1, 1);
  return shown;
}

wxString HostLabelToWx(const char *text, TagPair *tags) {
  char *label = (char *)(text ? text : "");
  if (!LabelFromHost(&label, tags)) return LabelWithinScreen(HostStringToWx(text));
  wxString result = HostStringToWx(label);
  HostFree(label);
  return LabelWithinScreen(result);
}

// Buffer for string results of widgets that have no object record.
static char *SharedStringBuffer;
static size_t SharedStringCapacity;

void FreeSharedStringBuffer(void) {
  free(SharedStringBuffer);
  SharedStringBuffer = nullptr;
  SharedStringCapacity = 0;
}

// "&&" becomes '&', a single '&' becomes '_'.
static void MnemonicsToHost(char *s) {
  char *out = s;
  for (const char *p = s; *p; p++) {
    if (*p == '&') {
      if (p[1] == '&') {
        *out++ = '&';
        p++;
      } else {
        *out++ = '_';
      }
    } else {
      *out++ = *p;
    }
  }
  *out = 0;
}

char *StoreHostString(void *widget, const wxString &text, int mnemonic) {
  wxCharBuffer bytes = WxStringToHost(text);
  size_t needed = strlen(bytes.data()) + 1;
  ZoadObject *obj = widget ? FindObjectByWidget(widget) : nullptr;
  char *buffer;
  if (obj) {
    if (obj->HostStringCapacity < 0 || (size_t)obj->HostStringCapacity < needed) {
      if (needed > (size_t)INT32_MAX) return nullptr;
      // The old buffer goes only once the new one exists.
      char *fresh = (char *)HostAlloc(needed, "stringbuffer");
      if (!fresh) return nullptr;
      HostFree(obj->HostStringBuffer);
      obj->HostStringBuffer = fresh;
      obj->HostStringCapacity = (int)needed;
    }
    buffer = obj->HostStringBuffer;
  } else {
    if (SharedStringCapacity < needed) {
      char *fresh = (char *)realloc(SharedStringBuffer, needed);
      if (!fresh) return nullptr;
      SharedStringBuffer = fresh;
      SharedStringCapacity = needed;
    }
    buffer = SharedStringBuffer;
  }
  memcpy(buffer, bytes.data(), needed);
  if (mnemonic) MnemonicsToHost(buffer);
  return buffer;
}

void SetWidgetFont(wxWindow *window, const char *face, int size, int base, int style, int reset) {
  wxFont font = window->GetFont();
  // A face that is not only a name would break out of the style sheet rule
  // wx gives GTK: the face stays as it was. (Set and the XML loader refuse
  // such names before they get here.)
  if (face && !IsFontName(face)) face = nullptr;
  if (face) {
    font = wxFont(font.GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                  false, HostStringToWx(face), wxFONTENCODING_DEFAULT);
  } else if (style & 8) {
    font = wxFont(font.GetPointSize(), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                  false, wxEmptyString, wxFONTENCODING_DEFAULT);
  }
  switch (size) {
    case -3:
      if (base > 0) font.SetPointSize(base);
      font.Scale(1.0f / 1.2f);
      break;
    case -6:
      if (base > 0) font.SetPointSize(base);
      font.Scale(1.2f);
      break;
    case -1:
      if (reset && base > 0) font.SetPointSize(base);
      break;
    default:
      // A size of 0 or below, past FONT_SIZE_MAX, or one GTK cannot take,
      // names no font: the size stays.
      if (size > 0 && size <= FONT_SIZE_MAX && GtkTakesFontSize(size)) font.SetPointSize(size);
      break;
  }
  if (reset) {
    font.SetStyle(wxFONTSTYLE_NORMAL);
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    font.SetUnderlined(false);
  }
  if (style & 1) font.MakeBold();
  if (style & 2) font.MakeItalic();
  if (style & 4) font.MakeUnderlined();
  window->SetFont(font);
  FitViewToFont(window);
  if (wxComboBox *combo = wxDynamicCast(window, wxComboBox)) FitComboListToScreen(combo);
}
