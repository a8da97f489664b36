// The method families of the dispatcher: each takes the target, the message
// and the error word and returns the method's result word. Every family
// tests the kind of the target itself and does nothing (result 0, no error)
// for a target it does not serve.
#pragma once
#include <stdint.h>
#include <wx/object.h>
#include <wx/string.h>
#include "velkara/methods.h"

struct ZoadObject;

// Groups, menus, menu bars, modal dialogs and Redraw (methods.cpp).
intptr_t GroupMethod(ZoadObject *group, wxObject *target, const intptr_t *message, int *error);
intptr_t MenuMethod(wxObject *target, const intptr_t *message, int *error);
intptr_t ModalMethod(wxObject *target, const intptr_t *message, int *error);
// 1 when outer is inner or holds it: in its sizers, or, for a window, in
// its own sizer or its child windows (top-level windows excepted).
bool HoldsObject(wxObject *outer, const wxObject *inner);
// Textentry, Textview and Texteditor (methods_text.cpp).
intptr_t TextMethod(wxObject *target, const intptr_t *message, int *error);
// Pageview, splitters, Scrollcanvas, Busybar and help (methods_misc.cpp).
intptr_t PageMethod(wxObject *target, const intptr_t *message, int *error);
intptr_t MiscMethod(wxObject *target, const intptr_t *message, int *error);
intptr_t HelpMethod(const intptr_t *message, int *error);
// Choice, Combobox and Radio (methods_items.cpp).
intptr_t ItemMethod(wxObject *target, const intptr_t *message, int *error);

// Opens a help page (a file:// URL). Tests replace it to observe the pages
// opened; it returns whether the page could be handed on.
extern bool (*OpenHelpPage)(const wxString &url);

enum { HELP_PATH_SIZE = 1024 };
// Builds the help path of a node (":contents", ":index", ":search" or a
// page name) from the help file or folder into path (HELP_PATH_SIZE bytes).
// 0 when the node may not be opened: a page name that would leave the help
// folder, or a path that does not fit.
int BuildHelpPath(const char *helpFile, const char *node, char *path);
