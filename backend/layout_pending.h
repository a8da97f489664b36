// The group layout declarations the factory uses. The layout module's own
// header carries them; until it is in the tree these stand in for it.
#pragma once
#if __has_include("wxlayout.h")
#include "wxlayout.h"
#else
#include <wx/object.h>
#include <wx/sizer.h>
#include "velkara/backend.h"
#include "velkara/object.h"

int ScaleIn(int value);
wxSizer *BuildGroupSizer(TagPair *tags, int index, int *error);
class wxSizerUserData : public wxObject {
 public:
  explicit wxSizerUserData(ZoadObject *object) : Object(object) {}
  ZoadObject *Object;
};
#endif
