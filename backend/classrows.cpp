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
  ClassDispatch[ClassPageview] =
      ClassHandlers{SetPageviewClassAttr, nullptr, PageviewClassMethod, nullptr};
  ClassDispatch[ClassTextentry] = ClassHandlers{SetEntryClassAttr, nullptr, TextClassMethod, nullptr};
  ClassDispatch[ClassTextview] =
      ClassHandlers{SetTextviewClassAttr, nullptr, TextClassMethod, nullptr};
  ClassDispatch[ClassTexteditor] =
      ClassHandlers{SetTexteditorClassAttr, GetTexteditorClassAttr, TextClassMethod, nullptr};
  ClassDispatch[ClassChoice] = ClassHandlers{SetChoiceClassAttr, nullptr, ComboClassMethod, nullptr};
  ClassDispatch[ClassCombobox] = ClassHandlers{SetEntryClassAttr, nullptr, ComboClassMethod, nullptr};
  ClassDispatch[ClassRadio] = ClassHandlers{SetRadioClassAttr, nullptr, RadioClassMethod, nullptr};
  // A Progressbar and a Busybar are both a gauge: the class tells them apart.
  ClassDispatch[ClassProgressbar] = ClassHandlers{SetProgressbarClassAttr, nullptr, nullptr, nullptr};
  ClassDispatch[ClassBusybar] = ClassHandlers{nullptr, nullptr, BusybarClassMethod, nullptr};
  ClassDispatch[ClassButton] = ClassHandlers{SetButtonClassAttr, nullptr, nullptr, nullptr};
  ClassDispatch[ClassCheckbox] = ClassHandlers{SetCheckboxClassAttr, nullptr, nullptr, nullptr};
  const ClassHandlers label = {SetLabelClassAttr, nullptr, nullptr, nullptr};
  ClassDispatch[ClassText] = label;
  ClassDispatch[ClassLabel] = label;
  ClassDispatch[ClassHyperlink] = label;
  const ClassHandlers picker = {SetEntryClassAttr, nullptr, nullptr, nullptr};
  ClassDispatch[ClassPopfile] = picker;
  ClassDispatch[ClassPoppath] = picker;
  ClassDispatch[ClassPopfont] = picker;
  ClassDispatch[ClassPopcolor] = ClassHandlers{SetPopcolorClassAttr, nullptr, nullptr, nullptr};
  ClassDispatch[ClassImage] = ClassHandlers{SetImageClassAttr, nullptr, nullptr, nullptr};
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
