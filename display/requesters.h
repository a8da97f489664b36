// Requester internals shared with their tests.
#pragma once
#include <wx/string.h>
#include "corvantis_host.h"

// The wildcard a FileRequest shows for its tag list: "*" without tag 2 or
// 5, else the one built from the last of them. 0, 1000, or 1055 for a
// wildcard longer than the 16384-byte filter buffer.
int FileRequestWildcard(CvTag *tags, wxString *wildcard);

// A requester's text as a screen can show it: a word longer than a line of
// `columns` characters is broken into lines, and the text is cut after
// `rows` lines (lines GTK wraps counted as it would wrap them, at the last
// space before the column), the cut marked by a line holding an ellipsis.
// A 1 MB word made a message box wider and taller than X takes.
wxString TextWithinLines(const wxString &text, size_t columns, size_t rows);
// The text within half the screen, measured in the GUI font's widest letters.
wxString RequesterText(const wxString &text);

// GTK's behaviour worked around for the requesters (gtkrequesters.cpp): the
// list of a choice dialog gets the height of GTK's rows, and Pango's font
// types exist before GTK's font chooser names them, and the font dialog's OK
// does nothing while no font is chosen.
class wxSingleChoiceDialog;
class wxFontDialog;
void FitChoiceList(wxSingleChoiceDialog &dialog);
void MakeFontChooserTypes();
void TakeFontResponses(wxFontDialog &dialog);
