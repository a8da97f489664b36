// The backend's rows in the class table (classdispatch.h): the classes whose
// widgets the backend makes and whose attributes it sets and reads by class.
// lists/ fills the rows of Listview and Treeview.
#include "classdispatch.h"

void RegisterBackendClasses(void) {
  const ClassHandlers window = {SetWindowClassAttr, GetWindowClassAttr, nullptr, nullptr};
  const ClassHandlers menu = {SetMenuClassAttr, GetMenuClassAttr, nullptr, nullptr};
  ClassDispatch[ClassWindow] = window;
  ClassDispatch[ClassDialog] = window;
  ClassDispatch[ClassFinddialog] =
      ClassHandlers{SetFinddialogClassAttr, GetFinddialogClassAttr, nullptr, nullptr};
  ClassDispatch[ClassMenubar] = menu;
  ClassDispatch[ClassMenu] = menu;
  ClassDispatch[ClassMenuitem] = menu;
  ClassDispatch[ClassAccelerator] = menu;
  ClassDispatch[ClassTexteditor] =
      ClassHandlers{SetTexteditorClassAttr, GetTexteditorClassAttr, nullptr, nullptr};
  ClassDispatch[ClassSlider] =
      ClassHandlers{SetSliderClassAttr, GetSliderClassAttr, nullptr, nullptr};
  ClassDispatch[ClassScrollbar] =
      ClassHandlers{SetScrollbarClassAttr, GetScrollbarClassAttr, nullptr, nullptr};
  const ClassHandlers splitter = {SetSplitterClassAttr, GetSplitterClassAttr, nullptr, nullptr};
  ClassDispatch[ClassVSplitter] = splitter;
  ClassDispatch[ClassHSplitter] = splitter;
  ClassDispatch[ClassScrollcanvas] =
      ClassHandlers{SetScrollcanvasClassAttr, GetScrollcanvasClassAttr, nullptr, nullptr};
}

namespace {

// The rows are filled before any code of the plug-in runs, like the service
// tables: the table is zero-initialised, so it is in place before this runs.
[[maybe_unused]] const bool Registered = (RegisterBackendClasses(), true);

}  // namespace
