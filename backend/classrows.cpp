// The backend's rows in the class table (classdispatch.h): the classes whose
// widgets the backend makes and whose attributes it sets and reads, and
// whose methods it runs, by class. lists/ fills the rows of Listview and
// Treeview.
#include "classdispatch.h"

void RegisterBackendClasses(void) {
  ClassDispatch[ClassApplication] = ClassHandlers{nullptr, nullptr, ApplicationClassMethod, nullptr};
  const ClassHandlers window = {SetWindowClassAttr, GetWindowClassAttr, nullptr, nullptr};
  ClassDispatch[ClassWindow] = window;
  ClassDispatch[ClassDialog] = window;
  ClassDispatch[ClassDialog].Method = DialogClassMethod;
  ClassDispatch[ClassFinddialog] =
      ClassHandlers{SetFinddialogClassAttr, GetFinddialogClassAttr, DialogClassMethod, nullptr};
  const ClassHandlers menu = {SetMenuClassAttr, GetMenuClassAttr, MenuClassMethod, nullptr};
  ClassDispatch[ClassMenubar] = menu;
  ClassDispatch[ClassMenu] = menu;
  ClassDispatch[ClassMenuitem] = menu;
  ClassDispatch[ClassAccelerator] = ClassHandlers{SetMenuClassAttr, GetMenuClassAttr, nullptr, nullptr};
  const ClassHandlers group = {nullptr, nullptr, GroupClassMethod, nullptr};
  ClassDispatch[ClassVGroup] = group;
  ClassDispatch[ClassHGroup] = group;
  ClassDispatch[ClassColgroup] = group;
  ClassDispatch[ClassScrollgroup] = group;
  ClassDispatch[ClassVirtgroup] = group;
  ClassDispatch[ClassPageview] = ClassHandlers{nullptr, nullptr, PageviewClassMethod, nullptr};
  const ClassHandlers text = {nullptr, nullptr, TextClassMethod, nullptr};
  ClassDispatch[ClassTextentry] = text;
  ClassDispatch[ClassTextview] = text;
  ClassDispatch[ClassTexteditor] =
      ClassHandlers{SetTexteditorClassAttr, GetTexteditorClassAttr, TextClassMethod, nullptr};
  const ClassHandlers combo = {nullptr, nullptr, ComboClassMethod, nullptr};
  ClassDispatch[ClassChoice] = combo;
  ClassDispatch[ClassCombobox] = combo;
  ClassDispatch[ClassRadio] = ClassHandlers{nullptr, nullptr, RadioClassMethod, nullptr};
  ClassDispatch[ClassBusybar] = ClassHandlers{nullptr, nullptr, BusybarClassMethod, nullptr};
  ClassDispatch[ClassSlider] =
      ClassHandlers{SetSliderClassAttr, GetSliderClassAttr, nullptr, nullptr};
  ClassDispatch[ClassScrollbar] =
      ClassHandlers{SetScrollbarClassAttr, GetScrollbarClassAttr, nullptr, nullptr};
  const ClassHandlers splitter = {SetSplitterClassAttr, GetSplitterClassAttr, SplitterClassMethod,
                                  nullptr};
  ClassDispatch[ClassVSplitter] = splitter;
  ClassDispatch[ClassHSplitter] = splitter;
  ClassDispatch[ClassScrollcanvas] = ClassHandlers{SetScrollcanvasClassAttr, GetScrollcanvasClassAttr,
                                                   ScrollcanvasClassMethod, nullptr};
}

namespace {

// The rows are filled before any code of the plug-in runs, like the service
// tables: the table is zero-initialised, so it is in place before this runs.
[[maybe_unused]] const bool Registered = (RegisterBackendClasses(), true);

}  // namespace
