// Styled text: host strings with ESC codes for bold, italic, underline and
// colour, shown in and read back from rich text controls.
#include "wxbackend.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The codes are two bytes: ESC b bold, ESC i italic, ESC u underline, ESC n clearing all three
// (but not the colour). ESC P [RRGGBB] is ten bytes and sets the colour from six hex digits.
enum { ESC = 0x1b };

// Opaque black is the colour ResetTextStyle sets and GetStyledText starts from, so black text gets
// no colour code.
static const wxColour Black(0, 0, 0, 255);

static void SetUnderline(wxTextAttr &attr, bool on) {
  attr.SetFontUnderlined(on ? wxTEXT_ATTR_UNDERLINE_SOLID : wxTEXT_ATTR_UNDERLINE_NONE, wxNullColour);
}

// keep 0 empties the control first. The style at position 0 is the base, with weight, slant,
// underline and colour reset. It becomes the default for text written next and is returned so
// SetStyledText can build on it.
wxTextAttr ResetTextStyle(wxTextCtrl *control, int keep) {
  if (!keep) control->Clear();
  wxTextAttr attr;
  control->GetStyle(0, attr);
  attr.SetFontStyle(wxFONTSTYLE_NORMAL);
  attr.SetFontWeight(wxFONTWEIGHT_NORMAL);
  SetUnderline(attr, false);
  attr.SetTextColour(Black);
  control->SetDefaultStyle(attr);
  return attr;
}

// Counts characters per paragraph, starting from lead characters already on the line; UTF-8
// continuation bytes are skipped. With lead at the limit, "a" gives limit+1 and so 1. Empty text
// with lead past the limit also gives 1; null text gives 0.
int ParagraphTooLongToWrap(const char *text, size_t lead) {
  if (!text) return 0;
  size_t run = lead;
  for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
    if (*p == '\n' || *p == '\r') run = 0;
    else if ((*p & 0xC0) != 0x80 && ++run > WRAPPED_PARAGRAPH_MAX) return 1;  // characters, not bytes
  }
  return run > WRAPPED_PARAGRAPH_MAX;
}

// Before text goes into the control (at its insertion point when appending):
// a paragraph that would grow past the wrapping limit turns wrapping off.
static void UnwrapForLongParagraphs(wxTextCtrl *control, const char *text, int append) {
  if (!control->IsMultiLine() || control->HasFlag(wxTE_DONTWRAP)) return;
  size_t lead = 0;
  long x = 0, y = 0;
  // lead is the whole length of the line holding the insertion point, not just the part before it.
  if (append && control->PositionToXY(control->GetInsertionPoint(), &x, &y))
    lead = (size_t)wxMax(0, control->GetLineLength(y));
  if (ParagraphTooLongToWrap(text, lead))
    control->SetWindowStyleFlag(control->GetWindowStyleFlag() | wxTE_DONTWRAP);
}

void SetStyledText(wxTextCtrl *control, const char *text, int styled, int append) {
  // Null text empties the control and resets its style even when appending.
  if (!text) {
    ResetTextStyle(control, 0);
    return;
  }
  UnwrapForLongParagraphs(control, text, append);
  // Unstyled text goes in as it is, ESC bytes included.
  if (!styled) {
    if (append)
      control->WriteText(HostStringToWx(text));
    else
      control->SetValue(HostStringToWx(text));
    return;
  }
  wxTextAttr attr = ResetTextStyle(control, append);
  size_t len = strlen(text);
  size_t run = 0, i = 0;
  // run marks the first plain byte not yet written. At each ESC the pending bytes are written
  // under the old default style before the code changes it.
  while (i < len) {
    if ((unsigned char)text[i] != ESC) {
      i++;
      continue;
    }
    if (i > run) control->WriteText(HostBytesToWx(text + run, i - run));
    // A code cut off by the end of the text has no effect and ends the text.
    if (i + 1 >= len) {
      run = len;
      break;
    }
    // Two-byte codes end at i+2. An unknown letter is consumed silently and only reapplies the
    // current style.
    size_t next = i + 2;
    switch (text[i + 1]) {
      case 'b':
        attr.SetFontWeight(wxFONTWEIGHT_BOLD);
        break;
      case 'i':
        attr.SetFontStyle(wxFONTSTYLE_ITALIC);
        break;
      case 'u':
        SetUnderline(attr, true);
        break;
      case 'n':
        attr.SetFontWeight(wxFONTWEIGHT_NORMAL);
        attr.SetFontStyle(wxFONTSTYLE_NORMAL);
        SetUnderline(attr, false);
        break;
      case 'P': {
        // ESC P [ R R G G B B ]: ten bytes in all.
        if (len - i < 10) {
          // A colour code shorter than ten bytes drops itself and everything after it.
          run = len;
          i = len;
          continue;
        }
        char digits[7];
        // Bytes 3 to 8 are read as hex; the brackets are not checked. "FF8000" gives red 255,
        // green 128, blue 0. "12zz00" stops at z, giving 0x12, so blue is 18.
        memcpy(digits, text + i + 3, 6);
        digits[6] = 0;
        long v = strtol(digits, nullptr, 16);
        attr.SetTextColour(wxColour((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 255));
        next = i + 10;
        break;
      }
      default:
        break;
    }
    control->SetDefaultStyle(attr);
    run = i = next;
  }
  // The plain bytes after the last code.
  if (run < len) control->WriteText(HostBytesToWx(text + run, len - run));
}

wxString GetStyledText(wxTextCtrl *control, long from, long to, int styled) {
  long last = control->GetLastPosition();
  // A to of -1, or one past the end, means the end; a negative from means 0.
  if (to == -1) to = last;
  if (to > last) to = last;
  if (from < 0) from = 0;
  if (!styled) {
    if (from == 0 && to == last) return control->GetValue();
    return from < to ? control->GetRange(from, to) : wxString();
  }
  wxString result;
  if (from >= to) return result;
  // One read of the characters; positions are characters on this platform.
  wxString chars = control->GetRange(from, to);
  // Characters are indexed in the single read when its length matches the position count.
  // Otherwise each position is read on its own.
  bool byIndex = chars.length() == (size_t)(to - from);
  bool bold = false, italic = false, underline = false;
  wxColour current = Black;
  control->Freeze();
  for (long p = from; p < to; p++) {
    wxTextAttr attr;
    control->GetStyle(p, attr);
    bool isBold = attr.GetFontWeight() == wxFONTWEIGHT_BOLD;
    bool isItalic = attr.GetFontStyle() == wxFONTSTYLE_ITALIC;
    bool isUnderlined = attr.GetFontUnderlined();
    // ESC n clears all three flags at once. Losing any one emits it, and the flags still on are
    // emitted again below: bold+italic followed by italic alone gives ESC n ESC i. Colour is
    // tracked apart, since n leaves it.
    if ((bold && !isBold) || (italic && !isItalic) || (underline && !isUnderlined)) {
      result += wxString::FromAscii("\033n");
      bold = italic = underline = false;
    }
    if (attr.HasTextColour()) {
      const wxColour &colour = attr.GetTextColour();
      // Only RGB is compared, and the code written is the ten-byte form SetStyledText reads.
      if (colour.IsOk() && (colour.Red() != current.Red() || colour.Green() != current.Green() ||
                            colour.Blue() != current.Blue())) {
        char code[16];
        snprintf(code, sizeof code, "\033P[%.2x%.2x%.2x]", colour.Red(), colour.Green(), colour.Blue());
        result += wxString::FromAscii(code);
        current = colour;
      }
    }
    if (!bold && isBold) {
      result += wxString::FromAscii("\033b");
      bold = true;
    }
    if (!italic && isItalic) {
      result += wxString::FromAscii("\033i");
      italic = true;
    }
    if (!underline && isUnderlined) {
      result += wxString::FromAscii("\033u");
      underline = true;
    }
    if (byIndex)
      result += chars[p - from];
    else
      result += control->GetRange(p, p + 1);
  }
  control->Thaw();
  return result;
}

// Starts from the style at position, so unrelated attributes stay. For the colour op message[4]
// holds 0xRRGGBB. Otherwise message[3] picks the attribute and message[4] turns it on or off; an
// unknown attribute leaves the style as read.
void TextStyleToAttr(wxTextCtrl *control, long position, const intptr_t *message, wxTextAttr &attr) {
  attr = wxTextAttr();
  control->GetStyle(position, attr);
  if (message[0] == TEXTSTYLE_OP_COLOR) {
    long v = (long)message[4];
    attr.SetTextColour(wxColour((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 255));
    return;
  }
  switch (message[3]) {
    case TEXTSTYLE_ITALIC:
      attr.SetFontStyle(message[4] ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
      break;
    case TEXTSTYLE_UNDERLINE:
      SetUnderline(attr, message[4] != 0);
      break;
    case TEXTSTYLE_BOLD:
      attr.SetFontWeight(message[4] ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
      break;
    default:
      break;
  }
}

void ApplyTextStyle(wxTextCtrl *control, const intptr_t *message, int atInsertionPoint) {
  wxTextAttr attr;
  if (atInsertionPoint) {
    // message[1] is the position whose style is the base; the result styles text typed or written
    // afterwards.
    TextStyleToAttr(control, (long)message[1], message, attr);
    control->SetDefaultStyle(attr);
    return;
  }
  // The range is clamped to the text: an end of -1 or past the end means the
  // end, a negative start means 0.
  long last = control->GetLastPosition();
  long start = message[1] < 0 ? 0 : (long)message[1];
  long end = (message[2] < 0 || message[2] > last) ? last : (long)message[2];
  if (start >= end) return;
  control->Freeze();
  // Each character is restyled from its own style, so only the chosen attribute changes. Making
  // italic "a" and plain "b" bold keeps "a" italic.
  for (long p = start; p < end; p++) {
    TextStyleToAttr(control, p, message, attr);
    control->SetStyle(p, p + 1, attr);
  }
  control->Thaw();
}
