// The About box: a modal dialog with a notebook of two pages, the logo
// centred on the first and the styled about text on the second.
#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "velkara/errors.h"
#include "velkara/plugin.h"

int ShowAboutDialog(const uint32_t *pixels, int width, int height, const char *text) {
  int margin = (int)(ScaleFactor * 100);
  wxDialog *dialog = new wxDialog(nullptr, wxID_ANY, "About Velkara", wxDefaultPosition,
                                  wxSize(width + margin, height + margin), wxDEFAULT_DIALOG_STYLE,
                                  "dialog");
  // The close box ends the modal level as every dialog's does.
  dialog->Bind(wxEVT_CLOSE_WINDOW, OnDialogClose);
  wxPanel *panel = new wxPanel(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
  wxBoxSizer *panelSizer = new wxBoxSizer(wxVERTICAL);
  wxNotebook *notebook = new wxNotebook(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");

  // The logo, centred both ways by stretch spacers.
  wxPanel *logoPage = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
  wxBitmap *bitmap = (wxBitmap *)BitmapFromHost(pixels, width, height);
  wxStaticBitmap *logo = new wxStaticBitmap(logoPage, wxID_ANY, bitmap ? *bitmap : wxNullBitmap,
                                            wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
  if (bitmap) DeleteBitmap(bitmap);
  wxBoxSizer *logoColumn = new wxBoxSizer(wxVERTICAL);
  wxBoxSizer *logoRow = new wxBoxSizer(wxHORIZONTAL);
  logoColumn->AddStretchSpacer(1);
  logoRow->AddStretchSpacer(1);
  logoRow->Add(logo, 0, 0);
  logoRow->AddStretchSpacer(1);
  logoColumn->Add(logoRow, 0, wxEXPAND);
  logoColumn->AddStretchSpacer(1);
  logoPage->SetSizer(logoColumn);
  logoColumn->Fit(logoPage);
  notebook->AddPage(logoPage, "About", false);

  // The text, opened at its first line with nothing selected.
  wxPanel *textPage = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
  wxTextCtrl *about = new wxTextCtrl(textPage, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH | wxTE_CENTRE,
                                     wxDefaultValidator, "text");
  KeepTextScrollThroughUnmap(about);
  SetStyledText(about, text, 1, 0);
  about->SetInitialSize(wxDefaultSize);
  about->SetSelection(0, 0);
  about->ShowPosition(0);
  wxBoxSizer *textColumn = new wxBoxSizer(wxVERTICAL);
  textColumn->Add(about, 1, wxEXPAND);
  textPage->SetSizer(textColumn);
  textColumn->Fit(textPage);
  notebook->AddPage(textPage, "License", false);

  panelSizer->Add(notebook, 1, wxEXPAND);
  panel->SetSizerAndFit(panelSizer);

  RunModal(dialog, 0);
  delete dialog;
  // A host error raised while the box was open is the method's error; the
  // close box's own code only says how the box ended.
  int error = ModalErrorSlot;
  return error == RegisteredErrors[MSG_Internal] ? 0 : error;
}
