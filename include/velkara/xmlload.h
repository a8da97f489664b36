// The XML GUI loader and the conversion of XML attribute texts into tag
// values. CreateApp, CreateObject and CreateDialog set the root frame and
// call ParseGuiXml; realisation, Set and DoMethod use the value services.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "corvantis_host.h"
#include "velkara/classes.h"
#include "velkara/object.h"
#include "velkara/tags.h"

// ---- element stack

// One frame per open element.
struct ElementFrame {
  uint32_t Kind;       // kind of the element's class (KindItem for <item>)
  int ItemValue;       // <item>: catalog number, -1 none
  ZoadObject *Object;  // the element's object; NULL for the root and <item>
  int ItemCount;       // item lists: strings gathered so far
  int ItemCapacity;    // item lists: slots of ItemStrings (without the NULL)
  ZoadObject *LastChild;  // last child linked under Object by this parse
};

enum { ELEMENT_STACK_FRAMES = 64 };

extern ElementFrame ElementStack[ELEMENT_STACK_FRAMES];
extern int ElementDepth;  // index of the top frame; 0 = the root frame

// Depth 0 with root kind KindRoot (plug-in start, FreeApplication).
void ResetElementStack(void);
// Depth 0 with the given root kind (KindRoot or KindDynamicRoot): called by
// CreateApp, CreateObject and CreateDialog before every ParseGuiXml.
void ResetElementStack(uint32_t rootKind);

// Parses one XML text into object records; 0 or an error code. Objects made
// before an error stay in the tree for the caller to free.
int ParseGuiXml(const char *text);

// The current line of the running parse, -1 when no parse runs.
int XmlCurrentLine(void);

// Decodes UTF-8 into ISO-8859-1: characters above 0xFF and malformed
// sequences become '?'. Reads exactly count bytes of src, writes at most
// count + 1 bytes to dst (NUL included); returns the output length.
size_t Utf8ToLatin1(const char *src, char *dst, size_t count);

// Builds obj's creation tag list from XML attributes (name, value pairs
// ending with NULL; attrs may be NULL) with the class's tables; then adds
// defaults, checks required rows and adds the loader's own notifications.
int BuildCreationTags(ZoadObject *obj, const char **attrs, AttributeRow *table,
                      MethodRow *methods);

// ---- notifications

// The object's record watching tag, or a new one appended for row.
// 0 or 1000; *created tells whether a record was made.
int AddNotificationForRow(ZoadObject *obj, AttributeRow *row, NotifyRecord **out, int *created);
// Watches tag with the row from the class's own table, else the common
// table; an existing record is kept. 0, 1000, or 0 with nothing done when
// no row has that tag.
int AddNotification(ZoadObject *obj, uint32_t tag);
// Adds a record for the notifiable row called name in table (own: the
// class's own table, which alone offers own-class-only rows). Returns 1
// when the table has such a row, else 0. *error: 0, 1000, or the double
// notification message when the object already watches that row.
int AddNotificationByName(AttributeRow *table, int own, const char *name, ZoadObject *obj,
                          int *error);

// ---- attribute values

// Image type (0 brush, 1 icon) assumed by image rows whose object gives none.
extern int UseIconsDefault;

// Converts value for the first XML row called name in table; 1 when a row
// matched (then *error is 0 or the conversion's error), else 0.
int MatchXmlAttribute(int cls, AttributeRow *table, int own, const char *name,
                      const char *value, TagPair **cursor, int *error);
// Writes one pair for row at *cursor and advances it; NULL value = default.
int ConvertAttributeValue(TagPair **cursor, AttributeRow *row, const char *value);
// Image checks, defaults of always-passed rows and required rows of table
// for the list [start, *cursor).
int AddDefaultTags(AttributeRow *table, int cls, TagPair *start, TagPair **cursor);
// A decimal number or "#NAME" of a numeric script constant.
int ParseNumberOrConstant(const char *text, int *out);
// OR of the names of table in a ";"-separated text.
int ParseFlagSet(const ValueTable *table, const char *text, intptr_t *out);
// Text mode (listMode 0): expands backslash escapes in place. List mode:
// turns every inline image code ESC "A[n]" into a code naming the image
// cache's handle; may replace *str with a new host string.
int ParseEscapeCodes(char **str, int listMode, int imageType, int scale, int withValue);
// Replaces *str by catalog string number, or expands the escapes of *str
// when the catalog has none.
int TranslateCatalogString(int number, char **str);

// The script state the constant lookup uses (the most recent CreateApp's).
extern CvVM LastVM;
