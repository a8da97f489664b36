// What the method families of the class table (classdispatch.h) share: the
// members of groups, the help pages.
#pragma once
#include <stdint.h>
#include <wx/object.h>
#include <wx/string.h>
#include "velkara/methods.h"

struct ZoadObject;

// The members of a group (methods.cpp): the group's record and its widget
// (its sizer, or the panel or frame that holds it); returns the result word.
intptr_t GroupMethod(ZoadObject *group, wxObject *target, const intptr_t *message, int *error);
// 1 when outer is inner or holds it: in its sizers, or, for a window, in
// its own sizer or its child windows (top-level windows excepted).
bool HoldsObject(wxObject *outer, const wxObject *inner);
// ShowHelp and ShowHelpNode of the application (methods_misc.cpp).
intptr_t HelpMethod(const intptr_t *message, int *error);

// Opens a help page (a file:// URL). Tests replace it to observe the pages
// opened; it returns whether the page could be handed on.
extern bool (*OpenHelpPage)(const wxString &url);

enum { HELP_PATH_SIZE = 1024 };
// Builds the help path of a node (":contents", ":index", ":search" or a
// page name) from the help file or folder into path (HELP_PATH_SIZE bytes).
// 0 when the node may not be opened: a page name that would leave the help
// folder, or a path that does not fit.
int BuildHelpPath(const char *helpFile, const char *node, char *path);
