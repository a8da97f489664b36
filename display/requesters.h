// Requester internals shared with their tests.
#pragma once
#include <wx/string.h>
#include "corvantis_host.h"

// The wildcard a FileRequest shows for its tag list: "*" without tag 2 or
// 5, else the one built from the last of them. 0, 1000, or 1055 for a
// wildcard longer than the 16384-byte filter buffer.
int FileRequestWildcard(CvTag *tags, wxString *wildcard);
