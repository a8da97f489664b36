// The widget work of each class, in one table indexed by the class number
// (velkara/classes.h) the way an opcode table is indexed by its enum: what
// a Set, a Get, a method and the wiring of a notification do with the
// object's widget.
//
// The core hands the backend the record with its widget (SetWidgetAttrs,
// GetWidgetAttr, DoWidgetMethod); the backend goes straight to the row of
// the record's class. backend/ fills the rows of its own widgets, lists/
// those of Listview and Treeview, when the plug-in is loaded (the same
// load-time registration that fills the service tables). A row or entry
// left empty passes the request on to what every widget takes.
#pragma once
#include <stdint.h>

#include "velkara/classes.h"
#include "velkara/object.h"
#include "velkara/tags.h"

struct NotifyRecord;

struct ClassHandlers {
  // Applies one attribute of a Set list (tags is the whole list, for
  // NoNotify). 1 when the class took the tag, 0 to pass it on.
  int (*Set)(ZoadObject *record, void *widget, uint32_t tag, intptr_t value, TagPair *tags);
  // Reads one attribute into *out. 1 when the class answered, 0 to pass it
  // on.
  int (*Get)(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out);
  // Runs a method: 1 when message[0] is one of the class's own, which then
  // ran (*result gets its result word, *error, when given, an error code);
  // 0 for any other method (nothing done).
  int (*Method)(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                int *error);
  // Binds (install) or unbinds the events of a notification record: 1 when
  // its attribute is one of the class's own and was handled.
  int (*WireNotify)(ZoadObject *record, void *widget, NotifyRecord *notify, int install);
};

// Zero-initialised: every row is empty until its folder registers it.
extern ClassHandlers ClassDispatch[CLASS_COUNT];

// The row of the record's class; an empty row for no record.
inline const ClassHandlers &HandlersOf(const ZoadObject *record) {
  static const ClassHandlers none = {};
  return record && record->ClassIndex >= 0 && record->ClassIndex < CLASS_COUNT
             ? ClassDispatch[record->ClassIndex]
             : none;
}

// ---- the backend's own rows (attrset.cpp, attrget.cpp); classrows.cpp
// puts them in the table.
int SetWindowClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags);
int SetFinddialogClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                           TagPair *tags);
int SetMenuClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags);
int SetTexteditorClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                           TagPair *tags);
int SetSliderClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags);
int SetScrollbarClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                          TagPair *tags);
int SetSplitterClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                         TagPair *tags);
int SetScrollcanvasClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                             TagPair *tags);
int SetPageviewClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                         TagPair *tags);
int SetButtonClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags);
int SetCheckboxClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                         TagPair *tags);
// Text, Label and Hyperlink.
int SetLabelClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags);
int SetTextviewClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                         TagPair *tags);
// Textentry, Combobox, Popfile, Poppath and Popfont.
int SetEntryClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags);
int SetChoiceClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags);
int SetRadioClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags);
int SetProgressbarClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                            TagPair *tags);
int SetImageClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data, TagPair *tags);
int SetPopcolorClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t data,
                         TagPair *tags);
int GetWindowClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out);
int GetFinddialogClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out);
int GetMenuClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out);
int GetSliderClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out);
int GetScrollbarClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out);
int GetSplitterClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out);
int GetScrollcanvasClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out);
int GetTexteditorClassAttr(ZoadObject *record, void *widget, uint32_t tag, intptr_t *out);

// The Method entries of the backend's rows: each takes the widget as the wx
// type its classes realise, runs the methods that are the classes' own and
// passes on the rest (0).
// Application: help pages, AddWindow and RemoveWindow (methods.cpp).
int ApplicationClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                           int *error);
// VGroup, HGroup, Colgroup, Scrollgroup, Virtgroup (methods.cpp).
int GroupClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                     int *error);
// Menubar, Menu and Menuitem: a shared family that tells them apart by the
// record's class (methods.cpp).
int MenuClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                    int *error);
// Dialog and Finddialog (methods.cpp).
int DialogClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                      int *error);
// Textentry, Textview and Texteditor (methods_text.cpp).
int TextClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                    int *error);
// Pageview, VSplitter and HSplitter, Scrollcanvas, Busybar (methods_misc.cpp).
int PageviewClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                        int *error);
int SplitterClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                        int *error);
int ScrollcanvasClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                            int *error);
int BusybarClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                       int *error);
// Choice and Combobox (one family: the class tells the read-only Choice
// apart), Radio (methods_items.cpp).
int ComboClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                     int *error);
int RadioClassMethod(ZoadObject *record, void *widget, intptr_t *message, intptr_t *result,
                     int *error);

// Fills the backend's rows. Runs when the plug-in (or a program that links
// the backend's objects) is loaded, before any of its code; again changes
// nothing.
void RegisterBackendClasses(void);
