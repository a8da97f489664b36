// Requester internals shared with their tests.
#pragma once
#include <wx/string.h>
#include "corvantis_host.h"

// The wildcard a FileRequest shows for its tag list: "*" without tag 2 or
// 5, else the one built from the last of them. 0, 1000, or 1055 for a
// wildcard longer than the 16384-byte filter buffer.
int FileRequestWildcard(CvTag *tags, wxString *wildcard);

// GTK's behaviour worked around for the requesters (gtkrequesters.cpp): the
// list of a choice dialog gets the height of GTK's rows, and Pango's font
// types exist before GTK's font chooser names them, and the font dialog's OK
// does nothing while no font is chosen.
class wxSingleChoiceDialog;
class wxFontDialog;
void FitChoiceList(wxSingleChoiceDialog &dialog);
void MakeFontChooserTypes();
void TakeFontResponses(wxFontDialog &dialog);
