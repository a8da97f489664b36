// GTK's behaviour around the requesters' dialogs, worked around in one
// place: the list of a choice dialog sized for GTK's rows, and Pango's font
// types made before GTK's font chooser names them.
#include <stdint.h>

#include <wx/choicdlg.h>
#include <wx/fontdlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "../backend/gtkcalls.h"
#include "../backend/wxprivate.h"
#include "requesters.h"

// wxWidgets sizes a choice dialog's list for rows of its own estimate, which
// GTK's rows outgrow: the list showed a row or more fewer than meant, and a
// short list got a vertical scroll bar too short for GTK to lay out, which
// it logged as a critical. The list is given the height of its rows as GTK
// measures them instead, all of them up to ten and at least three rows'
// height; a list whose rows all show has no vertical scroll bar.
void FitChoiceList(wxSingleChoiceDialog &dialog) {
#ifdef __WXGTK3__
  enum { POLICY_NEVER = 2 };
  wxListBox *list = nullptr;
  for (wxWindow *child : dialog.GetChildren())
    if ((list = dynamic_cast<wxListBox *>(child))) break;
  if (!list || !ListBoxTreeView(list) || !GtkWidgetOf(list)) return;
  int count = (int)list->GetCount();
  int horizontal = 0, vertical = 0;
  gtk_scrolled_window_get_policy(GtkWidgetOf(list), &horizontal, &vertical);
  if (count <= 10) gtk_scrolled_window_set_policy(GtkWidgetOf(list), horizontal, POLICY_NEVER);
  if (count == 0) return;
  // GTK measures the rows of a realized view only; the view's height is
  // that of all its rows.
  gtk_widget_realize((_GtkWidget *)ListBoxTreeView(list));
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_height((_GtkWidget *)ListBoxTreeView(list), &minimum, &natural);
  int shown = count < 3 ? 3 : count > 10 ? 10 : count;
  int height = (int)((int64_t)natural * shown / count);
  if (height <= 0) return;
  // The view asks for that height where it shows all its rows, the scrolled
  // window around it where it scrolls; the scrolled window adds its frame
  // (and the room of a horizontal scroll bar).
  if (count <= 10) gtk_widget_set_size_request((_GtkWidget *)ListBoxTreeView(list), -1, height);
  else gtk_scrolled_window_set_min_content_height(GtkWidgetOf(list), height);
  gtk_widget_get_preferred_height(GtkWidgetOf(list), &minimum, &natural);
  list->SetMinSize(wxSize(list->GetMinSize().x, minimum));
  dialog.GetSizer()->SetSizeHints(&dialog);
  dialog.Layout();
  dialog.Centre(wxBOTH);
#endif
}

// GTK builds its font chooser from a template whose list names Pango's font
// family and face types. GTK finds a type by its name only once it exists,
// or through the program's global symbols; a plug-in loaded with local
// symbols has neither until some font widget has made them, and the chooser
// then builds a list without columns and crashes filling it. Making the two
// types first gives the template what it names.
void MakeFontChooserTypes() {
#ifdef __WXGTK3__
  g_type_ensure(pango_font_family_get_type());
  g_type_ensure(pango_font_face_get_type());
#endif
}

// GTK's font chooser answers OK with no font when its search matched none
// (a name typed and Return). wx's answer then makes a font of no description,
// and Pango complained ("desc != NULL"). The dialog's answers are taken here
// instead of by wx: OK with no font does nothing and the dialog stays; OK
// with a font ends it with that font; anything else cancels.
#ifdef __WXGTK3__
namespace {
enum { GTK_RESPONSE_OK = -5, MATCH_ID = 1 << 0, MATCH_DATA = 1 << 4 };

void FontResponse(void *widget, int response, void *data) {
  wxFontDialog *dialog = static_cast<wxFontDialog *>(data);
  if (response == GTK_RESPONSE_OK) {
    char *name = gtk_font_chooser_get_font(widget);
    if (!name) return;
    dialog->GetFontData().SetChosenFont(wxFont(wxString::FromUTF8(name)));
    g_free(name);
    if (dialog->IsModal()) dialog->EndModal(wxID_OK);
    return;
  }
  if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
}
}  // namespace

void TakeFontResponses(wxFontDialog &dialog) {
  void *widget = GtkWidgetOf(&dialog);
  if (!widget) return;
  unsigned response = g_signal_lookup("response", g_type_from_name("GtkDialog"));
  // wx's own handler has the dialog as its data.
  if (!g_signal_handlers_block_matched(widget, MATCH_ID | MATCH_DATA, response, 0, nullptr, nullptr, &dialog)) return;
  g_signal_connect_data(widget, "response", (void (*)(void))FontResponse, &dialog, nullptr, 0);
}
#else
void TakeFontResponses(wxFontDialog &) {}
#endif
