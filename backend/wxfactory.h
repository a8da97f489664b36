// The widget factory: the inputs every branch shares, the branches of the
// standard controls and the book controls.
#pragma once
#include <stdint.h>
#include <wx/bookctrl.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/window.h>
#include "velkara/backend.h"
#include "velkara/object.h"
#include "velkara/tables.h"
#include "velkara/tags.h"


// obj as a T when its wx class is T or derived from it, else NULL. Unlike
// wxDynamicCast it never static-casts an object of another class, which the
// undefined-behaviour sanitizer reports even when the result is unused.
template <class T>
inline T *KindCast(const wxObject *obj) {
  wxObject *o = const_cast<wxObject *>(obj);
  return o && o->IsKindOf(wxCLASSINFO(T)) ? static_cast<T *>(o) : nullptr;
}

// Internal pairs of the Popasl classes that only the factory reads.
enum : uintptr_t {
  TAG_PickerKind = 0x8042df3d,  // 0 file or path, 1 font
  TAG_PickerPath = 0x8008002f,  // with kind 0: a path picker
};

// Values every branch of CreateWidget reads first.
struct FactoryInputs {
  TagPair *Tags;       // the creation tag list
  ZoadObject *Owner;   // the owning window object (0x80000087), NULL for windows
  wxWindow *Parent;    // the owner's ContainerWindow: the construction parent
  wxSize Size;         // explicit Width x Height, scaled; -1 for a side not given
};

// A size from the script scaled by the GUI scale factor, truncated toward
// zero, kept inside the int range.
int FactoryScale(intptr_t value);

// The largest side and coordinate X takes for a window: X keeps them in 16
// bits, GDK refuses wider or taller native windows ("Native Windows wider or
// taller than 32767 pixels are not supported"), and the X server may refuse
// the picture of a window that large (BadAlloc), which ends the program.
// Every size that reaches GTK is brought within it by NativeSide.
enum { MAX_NATIVE_SIDE = 32767 };

// A side at most MAX_NATIVE_SIDE; a negative side (wx's "default" or "no
// limit") stays as it is.
int NativeSide(int side);
// A script's length in pixels, scaled, within 0 .. MAX_NATIVE_SIDE: a
// splitter's least pane size far past its window put its panes at
// positions whose extent GTK's sums overflow.
int NativeLength(intptr_t value);
// A coordinate within -MAX_NATIVE_SIDE .. MAX_NATIVE_SIDE (-1, wx's
// "default", stays as it is).
int NativeCoordinate(int coordinate);

// A one-line text no wider and no taller than the screen in window's font
// (the default GUI font when window is NULL): a longer one is cut and ends
// in an ellipsis ("…"). GTK gives a widget the whole room of its text, and
// 70,000 characters made the window around it wider than X takes. A text of
// at most SHORT_TEXT_LENGTH characters is kept as it is.
enum { SHORT_TEXT_LENGTH = 64 };
wxString TextWithinScreen(const wxWindow *window, const wxString &text);

// One side of a widget's explicit size (or a column's width), scaled: -1
// when negative, at most MAX_NATIVE_SIDE (NativeSide): GTK sums such sides
// in ints.
int ExplicitSide(intptr_t value);

// A top-level window whose sizes, limits and position are brought within what
// X takes (NativeSide) whoever sets them: its own layout after a change of
// content, a script's Width and Height, the persistence store.
template <class Base>
class wxWithinNativeSize : public Base {
 public:
  using Base::Base;

  void SetMinSize(const wxSize &size) override { Base::SetMinSize(Within(size)); }
  void SetMaxSize(const wxSize &size) override { Base::SetMaxSize(Within(size)); }

 protected:
  void DoSetSize(int x, int y, int width, int height, int flags) override {
    Base::DoSetSize(NativeCoordinate(x), NativeCoordinate(y), NativeSide(width), NativeSide(height), flags);
  }
  void DoSetClientSize(int width, int height) override {
    Base::DoSetClientSize(NativeSide(width), NativeSide(height));
  }
  void DoSetSizeHints(int minW, int minH, int maxW, int maxH, int incW, int incH) override {
    Base::DoSetSizeHints(NativeSide(minW), NativeSide(minH), NativeSide(maxW), NativeSide(maxH), incW, incH);
  }

 private:
  static wxSize Within(const wxSize &size) { return wxSize(NativeSide(size.x), NativeSide(size.y)); }
};

// The standard controls ("_Button.mui" ... "Image.mui"). NULL for a class
// that is not one of them, or when the control cannot be built.
wxObject *CreateStandardControl(const char *className, const FactoryInputs &in);

// The file picker wildcard of a Pattern such as "txt|.doc":
// "TXT files (*.txt)|*.txt|DOC files (*.doc)|*.doc|All files (*.*)|*.*".
// NULL or a pattern beginning with '*' gives "*". It never grows past 16384
// bytes: patterns that do not fit are left out whole.
wxString FileWildcard(const char *pattern);

// GTK's behaviour worked around for the plain controls (gtkcontrols.cpp):
// a radio box laid out again when its font outgrows its frame; the dialog
// of a native file or folder button taken off the window wx hung it under.
// (The least size GTK's widget asks for is in wxleast.h.)
class wxRadioBox;
class wxCheckBox;
class wxControl;
void WatchRadioFont(wxRadioBox *radio);
void WatchCheckBoxFont(wxCheckBox *box);
void ReleaseButtonDialog(wxControl *button);
// Lets a multi-line text control's scrolled window end a running scroll
// animation when it is unmapped without its text view ending it again.
class wxTextCtrl;
void KeepTextScrollThroughUnmap(wxTextCtrl *control);
// Opens a combo box's list as a click on it would, with an event GTK can take
// the list's seat and time from.
class wxComboBox;
void OpenComboList(wxComboBox *combo);
// Cuts the entries of combo's list to the screen's width where it is drawn
// (their texts stay whole); called when the box is made and its font set.
void FitComboListToScreen(wxComboBox *combo);
// Makes GTK give every widget at least its least size, whatever size wx
// hands it (backend/gtkallocation.cpp); called once when wx starts.
void KeepAllocationsAtLeastMinimum();
// Keys go to a window's focus widget only once it is realised (gtkkeys.cpp).
void KeepKeysFromUnrealisedFocus();
// A font from a "Face/size" spec; NULL gives wxNullFont.
wxFont FontFromSpec(const char *spec);

// ---- hyperlinks

// 1 when url may be handed to the desktop's browser: an http, https or ftp
// URL with a host part, or a mailto address; 0 for anything else (file:,
// local paths, commands, control characters).
int IsOpenableUrl(const wxString &url);
// Opens a URL in the browser; tests replace it to observe clicks.
extern bool (*LaunchUrl)(const wxString &url);

// ---- book controls

// Selects a page: 0 First, -1 Last, -2 Prev, -3 Next, else the page number.
// A target outside the pages is ignored. NoNotify in tags selects without
// page-change events.
void SetActivePage(wxBookCtrlBase *book, intptr_t value, TagPair *tags);

// ---- status bar, tool bar and HTML view
// Factory branches of "_Statusbar.mui", "TheBar.mcc" and "HTMLview.mcc".
wxObject *CreateStatusbarWidget(const FactoryInputs &in);
wxObject *CreateToolbarWidget(const FactoryInputs &in);
wxObject *CreateHtmlviewWidget(const FactoryInputs &in);
// The "file:///" URL of a path made absolute against the working directory,
// with "." and ".." removed and "~" expanded.
wxString HtmlFileUrl(const wxString &path);
