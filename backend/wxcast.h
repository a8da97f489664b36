// Included first into every source that uses wxWidgets (see CMakeLists.txt).
//
// wxDynamicCast as wxWidgets defines it static_casts its argument to the
// target class before checking the class, which is undefined behaviour when
// the object is of another class (the sanitizer build reports it, and the
// backend asks "is this a sizer or a window?" all the time). This form asks
// the class info first and casts only an object of the right class.
#pragma once
#include <wx/object.h>

#undef wxDynamicCast
#define wxDynamicCast(obj, className)                                                \
  ((className *)wxCheckDynamicCast(                                                  \
      const_cast<wxObject *>(static_cast<const wxObject *>(obj)), &className::ms_classInfo))
