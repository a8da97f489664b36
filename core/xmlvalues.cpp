// Attribute values from XML: every attribute text becomes one tag pair of
// the object's creation list by the type of the row that names it; then the
// always-passed rows add their defaults and required rows are enforced.
// Also the text services shared with Set and DoMethod: escape expansion
// (with inline image codes) and catalog strings.
#include <ctype.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include "velkara/errors.h"
#include "velkara/imagecache.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

int UseIconsDefault;
CvVM LastVM;

namespace {


const char kAppTitleMarker[] = ":::apptitle:::";
const char kCatalogMarker[] = "@i18n:";
const char kDefaultAppTitle[] = "Velkara";

// Decimal integer as strtol reads it, clamped to the int range.
intptr_t DecimalValue(const char *text) {
  long v = strtol(text, NULL, 10);
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return (intptr_t)v;
}

// Tells numbers from names for the mixed row types: "7" and "-7" count as numbers, but "+7" and
// "-x" go to the name lookup.
int IsNumberText(const char *t) {
  return isdigit((unsigned char)t[0]) || (t[0] == '-' && isdigit((unsigned char)t[1]));
}

// Words are matched without regard to case; any other text falls back to DecimalValue, so "2"
// stores 2 and "maybe" stores 0.
intptr_t BooleanValue(const char *t) {
  if (!strcasecmp(t, "true") || !strcasecmp(t, "yes") || !strcasecmp(t, "on")) return 1;
  if (!strcasecmp(t, "false") || !strcasecmp(t, "no") || !strcasecmp(t, "off")) return 0;
  return DecimalValue(t);
}

int UnknownValue(const char *text) { return FailWithString(MSG_UnknownValue, text); }

// Returns 0 on success; a row without a table treats every name as unknown.
int NameValue(const ValueTable *table, const char *text, intptr_t *out) {
  if (table && LookupValueName(table, text, out)) return 0;
  return UnknownValue(text);
}

// The application title the host reports; "Velkara" when it has none.
const char *HostAppTitle(void) {
  // The title stays NULL if the host leaves the tag unfilled; an empty title also falls back to
  // the default.
  const char *title = NULL;
  CvTag tags[2] = {{CV_TAG_APPTITLE, (intptr_t)&title}, {0, 0}};
  QueryHostTags(tags);
  return (title && *title) ? title : kDefaultAppTitle;
}

// A null text stores 0. "#FF8000" repeats each byte into a 32-bit word: r=0xFFFFFFFF,
// g=0x80808080, b=0. The mask keeps only the last six hex digits of a longer value. The result
// lives in host memory, as a string for group colour rows or as a block of three words otherwise.
int ConvertColour(const AttributeRow *row, const char *text, intptr_t *out) {
  if (!text) {
    *out = 0;
    return 0;
  }
  if (text[0] != '#' || !isxdigit((unsigned char)text[1])) return ErrorCode(MSG_InvalidColor);
  unsigned long rgb = strtoul(text + 1, NULL, 16) & 0xFFFFFFul;
  uint32_t r = (uint32_t)((rgb >> 16) & 0xFF) * 0x01010101u;
  uint32_t g = (uint32_t)((rgb >> 8) & 0xFF) * 0x01010101u;
  uint32_t b = (uint32_t)(rgb & 0xFF) * 0x01010101u;
  if (row->Tag == TAG_Group_Color) {
    char *s = (char *)HostAlloc(64, "rgb");
    if (!s) return HOSTERR_NOMEM;
    snprintf(s, 64, "2:%.8x,%.8x,%.8x", r, g, b);
    *out = (intptr_t)s;
  } else {
    uint32_t *block = (uint32_t *)HostAlloc(3 * sizeof(uint32_t), "rgb");
    if (!block) return HOSTERR_NOMEM;
    block[0] = r, block[1] = g, block[2] = b;
    *out = (intptr_t)block;
  }
  return 0;
}

// With no text, the row's Extra is used as the default string, and with neither the pair data
// stays 0. "Quit@i18n:12" keeps "Quit" as the fallback text and asks catalog entry 12 for it.
int ConvertString(const AttributeRow *row, const char *text, intptr_t *out) {
  *out = 0;
  if (!text) text = (const char *)row->Extra;
  if (!text) return 0;
  size_t length = strlen(text);
  int catalog = -1;
  if (const char *at = strstr(text, kCatalogMarker)) {
    int err = ParseNumberOrConstant(at + sizeof(kCatalogMarker) - 1, &catalog);
    if (err) return err;
    length = (size_t)(at - text);
  }
  const char *source = text;
  int hostTitle = 0;
  // The marker must be the whole text before any catalog marker, so ":::apptitle:::" alone is
  // replaced and "x:::apptitle:::" is not.
  if (length == sizeof(kAppTitleMarker) - 1 && !memcmp(text, kAppTitleMarker, length)) {
    source = HostAppTitle();
    length = strlen(source);
    hostTitle = 1;
  }
  char *s = (char *)HostAlloc(length + 1, "settag");
  if (!s) return HOSTERR_NOMEM;
  memcpy(s, source, length);
  s[length] = 0;
  int err = 0;
  if (catalog >= 0)
    err = TranslateCatalogString(catalog, &s);
  else if (!hostTitle)  // the host's title is plain text, not an XML string
    err = ParseEscapeCodes(&s, 0, 0, 0, 0);
  // Runs after escape expansion, so a "\n" escape in an FlagL row is refused just like a raw
  // newline; FlagF rows must also name a known font.
  if (!err && (((row->Flags & FlagL) && strpbrk(s, "\r\n\t")) || ((row->Flags & FlagF) && !IsFontName(s))))
    err = FailWithNumber(MSG_InvalidCharsElement, XmlCurrentLine());
  // Every failure after the allocation frees the copy, so no pair is written and nothing is kept.
  if (err) {
    HostFree(s);
    return err;
  }
  *out = (intptr_t)s;
  return 0;
}

// Searches the half-open range [start, end) of pairs written so far and returns the first match.
TagPair *FindPair(TagPair *start, TagPair *end, uintptr_t tag) {
  for (TagPair *p = start; p < end; p++)
    if (p->Tag == tag) return p;
  return NULL;
}

int ImageCodeCount(const char *s, int *count) {
  // Counts ESC "A[" n "]" codes; a code without digits or without its
  // closing "]" is refused. Never reads past the terminating NUL.
  *count = 0;
  for (const char *p = s; *p; p++) {
    if (p[0] != 27 || p[1] != 'A' || p[2] != '[') continue;
    const char *q = p + 3;
    if (!isdigit((unsigned char)*q)) return FailWithNumber(MSG_UnknownEscapeLine, XmlCurrentLine());
    while (isdigit((unsigned char)*q)) q++;
    if (*q != ']') return FailWithNumber(MSG_UnknownEscapeLine, XmlCurrentLine());
    (*count)++;
    p = q;
  }
  return 0;
}

int ExpandImageCodes(char **str, int imageType, int scale, int withValue) {
  int codes;
  int err = ImageCodeCount(*str, &codes);
  if (err || codes == 0) return err;
  size_t length = strlen(*str);
  // A rewritten code is at most 24 characters ("\33A[" plus 8 hex digits, a comma, up to 11 digits
  // and "]"), so 64 spare bytes per code always leave room.
  size_t size = length + 64 * (size_t)codes + 1;
  char *out = (char *)HostAlloc(size, "fmtstring");
  if (!out) return HOSTERR_NOMEM;
  char *w = out;
  for (const char *p = *str; *p;) {
    if (p[0] != 27 || p[1] != 'A' || p[2] != '[') {
      *w++ = *p++;
      continue;
    }
    char *end;
    long n = strtol(p + 3, &end, 10);  // digits and "]" checked above
    if (n > INT_MAX) n = INT_MAX;
    uint32_t handle = 0;
    err = ObtainImageHandle((int)n, imageType, scale, &handle);
    if (err) {
      HostFree(out);
      return err;
    }
    size_t room = size - (size_t)(w - out);
    int written = withValue ? snprintf(w, room, "\33A[%08x,%d]", handle, (int)n)
                            : snprintf(w, room, "\33A[%08x]", handle);
    w += written;
    // Skips past the "]" that ImageCodeCount confirmed.
    p = end + 1;
  }
  *w = 0;
  // The old string is replaced only on success; on failure *str is left unchanged.
  HostFree(*str);
  *str = out;
  return 0;
}

}  // namespace

// Only a leading digit or '#' is accepted, so "-5" is a syntax error here. A constant's fraction
// truncates toward zero (3.7 gives 3, -2.5 gives -2), and values beyond the int range clamp.
int ParseNumberOrConstant(const char *text, int *out) {
  if (isdigit((unsigned char)text[0])) {
    *out = (int)DecimalValue(text);
    return 0;
  }
  if (text[0] != '#') return FailWithNumber(MSG_Syntax, XmlCurrentLine());
  double number = 0;
  const char *string = NULL;
  int kind = CV_CONST_MISSING;
  // Without a VM or a lookup hook, every constant is reported as not found.
  if (LastVM && HostApi && HostApi->VM && HostApi->VM->FindConstant)
    kind = HostApi->VM->FindConstant(LastVM, text, &number, &string);
  if (kind == CV_CONST_STRING) return FailWithNumber(MSG_ConstantNotNumerical, XmlCurrentLine());
  if (kind != CV_CONST_NUMBER) return FailWithNumber(MSG_ConstantNotFound, XmlCurrentLine());
  if (isnan(number)) return FailWithNumber(MSG_ConstantNotNumerical, XmlCurrentLine());
  if (number >= (double)INT_MAX)
    *out = INT_MAX;
  else if (number <= (double)INT_MIN)
    *out = INT_MIN;
  else
    *out = (int)number;
  return 0;
}

// "A; B;0" ORs the table values of A and B, and "0" adds nothing. Leading spaces of an item are
// skipped, but blanks before a ';' stay part of the name. On error *out stays 0.
int ParseFlagSet(const ValueTable *table, const char *text, intptr_t *out) {
  *out = 0;
  if (!text || !*text) return 0;
  char *copy = HostStrDup(text, "tmpstr");
  if (!copy) return HOSTERR_NOMEM;
  intptr_t flags = 0;
  int err = 0;
  for (char *p = copy;;) {
    while (*p == ' ') p++;
    char *semi = strchr(p, ';');
    if (!semi && !*p) break;  // blanks only at the end
    if (semi) *semi = 0;
    if (strcmp(p, "0") != 0) {
      intptr_t v;
      if (!table || !LookupValueName(table, p, &v)) {
        err = UnknownValue(p);
        break;
      }
      flags |= v;
    }
    // A trailing ";" ends the list instead of making an empty item.
    if (!semi || !semi[1]) break;  // last item, or ";" at the very end
    p = semi + 1;
  }
  HostFree(copy);
  if (!err) *out = flags;
  return err;
}

int ParseEscapeCodes(char **str, int listMode, int imageType, int scale, int withValue) {
  if (!str || !*str) return 0;
  // In list mode only image codes are rewritten; backslashes are kept as they are.
  if (listMode) return ExpandImageCodes(str, imageType, scale, withValue);
  // Text mode: the result is never longer, so the string is rewritten in place.
  char *r = *str, *w = *str;
  while (*r) {
    if (*r != '\\') {
      *w++ = *r++;
      continue;
    }
    // Only \\, \n, \t and \33 (ESC) are known.
    switch (r[1]) {
      case '\\': *w++ = '\\', r += 2; break;
      case 'n': *w++ = '\n', r += 2; break;
      case 't': *w++ = '\t', r += 2; break;
      case '3':
        if (r[2] == '3') {
          *w++ = 27, r += 3;
          break;
        }
        // fall through
      default:
        *w = 0;
        return FailWithNumber(MSG_UnknownEscapeLine, XmlCurrentLine());
    }
  }
  *w = 0;
  return 0;
}

int TranslateCatalogString(int number, char **str) {
  // *str is passed as the default. When it comes back, that default text gets escape expansion; a
  // catalog text replaces it verbatim, without expansion.
  const char *text = GetCatalogString(number, *str);
  if (!text || text == *str) return ParseEscapeCodes(str, 0, 0, 0, 0);
  char *copy = HostStrDup(text, "newt");
  if (!copy) return HOSTERR_NOMEM;
  HostFree(*str);
  *str = copy;
  return 0;
}

// A null value asks for the row's default. Exactly one pair is written at *cursor, which is then
// advanced, so the caller must have room for it. Marking the row FlagGiven stops AddDefaultTags
// from adding it again.
int ConvertAttributeValue(TagPair **cursor, AttributeRow *row, const char *value) {
  intptr_t data = 0;
  int err = 0;
  switch (row->Type) {
    case TypeNumber:
      data = value ? DecimalValue(value) : row->DefaultNumber;
      break;
    case TypeBoolean:
      data = value ? BooleanValue(value) : row->DefaultNumber;
      break;
    case TypeInvertedBoolean:
      // The default is inverted too, so DefaultNumber holds the value before the inversion.
      data = !(value ? BooleanValue(value) : row->DefaultNumber);
      break;
    case TypeName:
      if (value)
        err = NameValue((const ValueTable *)row->Extra, value, &data);
      else
        data = row->DefaultNumber;
      break;
    case TypeNumberOrName:
      if (!value)
        data = row->DefaultNumber;
      else if (IsNumberText(value))
        data = DecimalValue(value);
      else
        err = NameValue((const ValueTable *)row->Extra, value, &data);
      break;
    case TypeNumberOrForm:
      if (!value)
        data = row->DefaultNumber;
      else if (IsNumberText(value))
        data = DecimalValue(value);
      else if (!row->Extra || !LookupFormName((const FormTable *)row->Extra, value, &data))
        err = UnknownValue(value);
      break;
    case TypeFlagSet:
      if (value)
        err = ParseFlagSet((const ValueTable *)row->Extra, value, &data);
      else
        data = row->DefaultNumber;
      break;
    case TypeColour:
      err = ConvertColour(row, value, &data);
      break;
    case TypeString:
      err = ConvertString(row, value, &data);
      break;
    case TypeObjectId:
    case TypePointer:
      // Values the backend hands out: never given as text.
      if (value)
        err = UnknownValue(value);
      else
        data = row->DefaultNumber;
      break;
    default:
      data = value ? DecimalValue(value) : row->DefaultNumber;
      break;
  }
  if (err) return err;
  // Once a nonzero TAG_UseIcons has been seen, nothing in this file resets UseIconsDefault to 0.
  if (row->Tag == TAG_UseIcons && data) UseIconsDefault = 1;
  TagPair *pair = *cursor;
  // Group colour rows are stored under TAG_Background, and AddDefaultTags looks them up under that
  // tag.
  pair->Tag = row->Tag == TAG_Group_Color ? TAG_Background : row->Tag;
  pair->Data = data;
  *cursor = pair + 1;
  row->Flags |= FlagGiven;
  return 0;
}

// Returns 1 once a row claims the name, even when the conversion fails; the failure goes to
// *error. Returns 0 so the caller can try another table. Names are compared without regard to
// case, only FlagX rows match, FlagO rows match only when own is set, and the first match wins.
int MatchXmlAttribute(int cls, AttributeRow *table, int own, const char *name, const char *value,
                      TagPair **cursor, int *error) {
  if (!table) return 0;
  for (AttributeRow *row = table; row->Tag; row++) {
    if (!row->Name || !(row->Flags & FlagX)) continue;
    if ((row->Flags & FlagO) && !own) continue;
    if (strcasecmp(row->Name, name) != 0) continue;
    *error = ConvertAttributeValue(cursor, row, value);
    return 1;
  }
  return 0;
}

int AddDefaultTags(AttributeRow *table, int cls, TagPair *start, TagPair **cursor) {
  if (!table) return 0;
  for (AttributeRow *row = table; row->Tag; row++) {
    // This check runs before the FlagGiven skip, so it tests image numbers that were given as text
    // as well as defaults.
    if (row->Flags & FlagI) {
      if (TagPair *pair = FindPair(start, *cursor, row->Tag)) {
        TagPair *typePair = FindPair(start, *cursor, TAG_BrushType);
        // The brush type written for this object takes precedence over UseIconsDefault.
        int type = typePair ? (int)typePair->Data : UseIconsDefault;
        int err = CheckImageExists((int)pair->Data, type);
        if (err) return err;
      }
    }
    if (row->Flags & FlagGiven) continue;
    if (row->Flags & FlagA) {
      // Dialog classes never get an automatic Window_Open pair.
      if (row->Tag == TAG_Window_Open && (cls == ClassDialog || cls == ClassFinddialog)) continue;
      uintptr_t tag = row->Tag == TAG_Group_Color ? TAG_Background : row->Tag;
      // A pair that is already present, for example one added from another table, is not
      // duplicated.
      if (FindPair(start, *cursor, tag)) continue;
      int err = ConvertAttributeValue(cursor, row, NULL);
      if (err) return err;
    } else if (row->Flags & FlagR) {
      return FailWithFormat(MSG_AttributeRequired, "\"%s\" (line %d)", row->Name ? row->Name : "",
                            XmlCurrentLine());
    }
  }
  return 0;
}
