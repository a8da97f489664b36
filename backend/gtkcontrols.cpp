// GTK's behaviour around the plain controls, worked around in one place: a
// radio box whose font outgrew its frame, a notebook given less room than
// its tabs need, and the dialog of a native file or folder button. Each
// piece says what GTK does and why it is worked around.
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include "gtkcalls.h"
#include "wxfactory.h"
#include "wxlayout.h"
#include "wxleast.h"
#include "wxprivate.h"

// ---------------------------------------------------------------- radio box

#ifdef __WXGTK3__
namespace {

// A radio box draws its buttons in a GTK frame whose label line, there even
// without a title, is as high as the font. With a font that grew past the
// box's room (FontSize 40 on a box laid out for the normal font, also given
// at creation: wx measures the box before GTK has taken the font), GTK gave
// the buttons a negative height at every layout and complained. GTK takes a
// new font into the frame's label just before it lays the window out, and
// into the buttons after it: the box's window is laid out again at once,
// which gives the box at least the label's room, and once more after that
// pass, when GTK knows the room the buttons need as well.
bool RadioTooSmall(wxRadioBox *radio) {
  int width = 0, height = 0, natural = 0;
  gtk_widget_get_preferred_width(GtkWidgetOf(radio), &width, &natural);
  gtk_widget_get_preferred_height(GtkWidgetOf(radio), &height, &natural);
  wxSize size = radio->GetSize();
  return size.x < width || size.y < height;
}

void RelayoutAround(wxRadioBox *radio) {
  radio->InvalidateBestSize();
  wxWindow *top = wxGetTopLevelParent(radio);
  wxWindow *panel = top ? FindRootPanel(top) : nullptr;
  wxSizer *root = panel ? panel->GetSizer() : nullptr;
  if (root && root->GetItem(radio, true)) {
    SaveTopLevelSize(root);
    RelayoutWindow(root);
  } else {
    // In no window's layout (made for a later Append): its own size.
    radio->SetSize(radio->GetBestSize());
  }
}

void RadioLabelStyled(_GtkWidget *, void *data) {
  wxRadioBox *radio = ((wxWeakRef<wxRadioBox> *)data)->get();
  if (!radio || radio->IsBeingDeleted() || !GtkWidgetOf(radio) || !RadioTooSmall(radio)) return;
  RelayoutAround(radio);
  radio->CallAfter([radio] {
    if (!radio->IsBeingDeleted() && RadioTooSmall(radio)) RelayoutAround(radio);
  });
}

void ForgetRadio(void *data, void *) { delete (wxWeakRef<wxRadioBox> *)data; }

}  // namespace

void WatchRadioFont(wxRadioBox *radio) {
  _GtkWidget *label = GtkWidgetOf(radio) ? gtk_frame_get_label_widget(GtkWidgetOf(radio)) : nullptr;
  if (!label) return;
  g_signal_connect_data(label, "style-updated", (void (*)(void))RadioLabelStyled, new wxWeakRef<wxRadioBox>(radio),
                        ForgetRadio, 0);
}
#else
void WatchRadioFont(wxRadioBox *) {}
#endif

// ---------------------------------------------------------------- least sizes

// The least size GTK's widget of window asks for (its minimum width and
// height); none (0, 0) where wx does not run on GTK 3. GTK complains at
// every layout ("size >= 0") of a notebook given less room than its tabs
// need, or a scrolled window less than its scroll bars: those ask for and
// take at least this (wxleast.h).
wxSize GtkLeastSize(const wxWindow *window) {
  int width = 0, height = 0;
#ifdef __WXGTK3__
  int natural = 0;
  if (GtkWidgetOf(window)) {
    gtk_widget_get_preferred_width(GtkWidgetOf(window), &width, &natural);
    gtk_widget_get_preferred_height(GtkWidgetOf(window), &height, &natural);
  }
#endif
  return wxSize(width, height);
}

void RaiseToGtkLeast(const wxWindow *window, int &width, int &height) {
  wxSize least = GtkLeastSize(window);
  if (width >= 0 && width < least.x) width = least.x;
  if (height >= 0 && height < least.y) height = least.y;
}

// ---------------------------------------------------------------- file buttons

// GTK's native file and folder buttons make their dialog along with
// themselves, and wx hangs that dialog under whatever window is open at the
// time (the active one, else the application's first): a requester's, or any
// window but the picker's own. That window's destruction would delete the
// dialog with it, and the button deletes its dialog again when it goes. The
// button alone owns its dialog, so the dialog leaves that window. (A save
// picker's button is the generic one: it makes its dialog when clicked.)
void ReleaseButtonDialog(wxControl *button) {
#ifdef __WXGTK__
  wxDialog *dialog = nullptr;
  if (wxFileButton *file = wxDynamicCast(button, wxFileButton))
    dialog = FileButtonDialog(file);
  else if (wxDirButton *dir = wxDynamicCast(button, wxDirButton))
    dialog = DirButtonDialog(dir);
  if (dialog && dialog->GetParent()) dialog->GetParent()->RemoveChild(dialog);
#else
  (void)button;
#endif
}

