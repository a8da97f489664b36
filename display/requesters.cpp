// The host's system requesters: message boxes, file, directory, string,
// list, font and colour choosers, each a wxWidgets common dialog.
//
// Every dialog runs inside a native modal level: a host error raised by a
// timer or by idle dispatch while it is open only lands in ModalErrorSlot,
// and once the dialog has returned that error is the requester's answer
// instead of its result. Text results come from malloc; the host hands them
// back through FreeRequest. The requesters return what the user chose and
// nothing else: a chosen path is never opened here.
#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <wx/choicdlg.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/valtext.h>

#include "velkara/errors.h"
#include "velkara/purefuncs.h"
#include "requesters.h"


namespace {

enum : size_t { WILDCARD_BUFFER = 16384, FONT_RESULT_BUFFER = 1024 };

// The data of the last pair of tag in a host tag list; def when absent.
intptr_t TagData(const CvTag *tags, uintptr_t tag, intptr_t def, bool *found = nullptr) {
  bool seen = false;
  for (const CvTag *t = tags; t && t->Tag; t++)
    if (t->Tag == tag) {
      def = t->Data;
      seen = true;
    }
  if (found) *found = seen;
  return def;
}

wxString LibcString(const char *text) { return LocaleStringToWx(text); }

// A malloc copy of a host string for the host; NULL when out of memory.
char *HostResult(const wxCharBuffer &bytes) {
  size_t n = strlen(bytes.data());
  char *copy = (char *)malloc(n + 1);
  if (copy) memcpy(copy, bytes.data(), n + 1);
  return copy;
}

// Runs a common dialog in a native modal level: push, run, pop. The level's
// error, when one was raised meanwhile, is left in ModalErrorSlot.
template <typename Run>
int InRequesterLevel(Run run) {
  int error = PushRequesterLevel();
  if (error) return error;
  run();
  PopRequesterLevel();
  return ModalErrorSlot;
}

// ---------------------------------------------------------------- wildcards

// Text appended into a fixed block; once something did not fit, the block
// is refused rather than cut in the middle of a filter.
struct FixedText {
  char *Data;
  size_t Capacity, Length;
  bool Overflow;
  void Add(const char *text, size_t n) {
    if (Overflow || n >= Capacity - Length) {
      Overflow = true;
      return;
    }
    memcpy(Data + Length, text, n);
    Length += n;
    Data[Length] = 0;
  }
  void Add(const char *text) { Add(text, strlen(text)); }
};

// "jpg|.png" as "*.jpg;*.png".
void AddPatternList(FixedText &out, const char *extensions) {
  const char *p = extensions;
  for (;;) {
    const char *end = strchr(p, '|');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    if (p != extensions) out.Add(";");
    out.Add(n && *p == '.' ? "*" : "*.");
    out.Add(p, n);
    if (!end) break;
    p = end + 1;
  }
}

// The mask of a filter record: "*.*" for an empty pattern, a pattern that
// starts with '*' and "#?"; else its pattern list, built in host memory.
int AddFilterMask(FixedText &out, const char *pattern) {
  if (!pattern || !*pattern || *pattern == '*' || strcmp(pattern, "#?") == 0) {
    out.Add("*.*");
    return 0;
  }
  size_t bars = 0, n = strlen(pattern);
  for (const char *p = pattern; *p; p++)
    if (*p == '|') bars++;
  size_t size = n + 2 * bars + 3;
  char *mask = (char *)HostAlloc(size, "newmask");
  if (!mask) return HOSTERR_NOMEM;
  FixedText text = {mask, size, 0, false};
  mask[0] = 0;
  AddPatternList(text, pattern);
  out.Add(mask, text.Length);
  HostFree(mask);
  return 0;
}

// Builds the wildcard of FileRequest's tag 2 (extensions) or tag 5 (filter
// records) into a malloc block. 0, 1000, or 1055 when it does not fit.
int BuildWildcard(uintptr_t tag, intptr_t data, wxString *wildcard) {
  char *buffer = (char *)malloc(WILDCARD_BUFFER);
  if (!buffer) return HOSTERR_NOMEM;
  buffer[0] = 0;
  FixedText out = {buffer, WILDCARD_BUFFER, 0, false};
  int error = 0;
  if (tag == CV_FILEREQ_EXTENSIONS) {
    out.Add("Files (");
    AddPatternList(out, (const char *)data);
    out.Add(")|");
    AddPatternList(out, (const char *)data);
    out.Add("|All files (*.*)|*.*");
  } else {
    for (const CvFileFilter *f = (const CvFileFilter *)data; f && !error && !out.Overflow; f = f->Next) {
      if (f != (const CvFileFilter *)data) out.Add("|");
      out.Add(f->Name ? f->Name : "");
      size_t maskStart;
      if (f->Flags & CV_FILTER_NAMEONLY) {
        out.Add("|");
        error = AddFilterMask(out, f->Pattern);
      } else {
        out.Add(" (");
        maskStart = out.Length;
        error = AddFilterMask(out, f->Pattern);
        size_t maskEnd = out.Length;
        out.Add(")|");
        // The same mask again, copied from the block itself.
        if (!error && !out.Overflow) {
          size_t n = maskEnd - maskStart;
          if (n >= out.Capacity - out.Length) out.Overflow = true;
          else {
            memmove(out.Data + out.Length, out.Data + maskStart, n);
            out.Length += n;
            out.Data[out.Length] = 0;
          }
        }
      }
    }
  }
  if (!error && out.Overflow) error = HOSTERR_WRONG_USAGE;
  if (!error) *wildcard = LocaleStringToWx(buffer);
  free(buffer);
  return error;
}

}  // namespace

wxString TextWithinLines(const wxString &text, size_t columns, size_t rows) {
  if (columns < 1) columns = 1;
  if (rows < 1) rows = 1;
  wxString out;
  size_t lines = 1, column = 0, word = 0;
  for (wxString::const_iterator i = text.begin(); i != text.end(); ++i) {
    wxUniChar c = *i;
    if (c == '\n') {
      column = word = 0;
      if (++lines > rows) break;
    } else if (c == ' ' || c == '\t') {
      column++;
      word = 0;
    } else {
      if (word == columns) {  // a word longer than a line: broken here
        if (++lines > rows) break;
        out += '\n';
        column = word = 0;
      }
      column++;
      word++;
    }
    if (column > columns) {  // GTK wraps the line before the word that passed it
      column = word;
      if (++lines > rows) break;
    }
    out += c;
  }
  if (lines > rows) {
    while (!out.empty() && (out.Last() == '\n' || out.Last() == ' ' || out.Last() == '\t')) out.RemoveLast();
    out += wxString::FromUTF8("\n\xe2\x80\xa6");
  }
  return out;
}

wxString RequesterText(const wxString &text) {
  wxSize screen = wxGetDisplaySize();
  wxScreenDC dc;
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  wxSize letter = dc.GetTextExtent("W");
  if (letter.x <= 0 || letter.y <= 0) letter = wxSize(16, 20);
  // Half the screen each way: the dialog's buttons, icon and margins fit in
  // the other half.
  size_t columns = wxMax(16, wxMin(200, screen.x / 2 / letter.x));
  size_t rows = wxMax(4, wxMin(200, screen.y / 2 / letter.y));
  return TextWithinLines(text, columns, rows);
}

int FileRequestWildcard(CvTag *tags, wxString *wildcard) {
  *wildcard = "*";
  for (const CvTag *t = tags; t && t->Tag; t++) {
    if ((t->Tag == CV_FILEREQ_EXTENSIONS || t->Tag == CV_FILEREQ_FILTERS) && t->Data) {
      int error = BuildWildcard(t->Tag, t->Data, wildcard);
      if (error) return error;
    }
  }
  return 0;
}

namespace adapter {

// wx's text and choice dialogs end their modal run from their OK button and
// from a double click on the list without asking whether the run has ended
// already. A second such event taken in the turn that ended the dialog (two
// Returns, or a double click and a Return, handled together on a busy
// machine) reached EndModal again for a dialog no longer modal, and wx
// asserted. Once the run has ended, those events do nothing.
static void EndsOnce(wxDialog &dialog) {
  auto ending = [&dialog](wxCommandEvent &event) {
    if (dialog.IsModal()) event.Skip();
  };
  dialog.Bind(wxEVT_BUTTON, ending, wxID_OK);
  dialog.Bind(wxEVT_LISTBOX_DCLICK, ending);
}

// ---------------------------------------------------------------- message box

static int CustomLabelRequest(const char *title, const char *body, int *result, CvTag *tags) {
  const char *labels = (const char *)TagData(tags, CV_SYSREQ_LABELS, 0);
  if (!labels) return HOSTERR_WRONG_USAGE;
  wxArrayString choices;
  for (const char *p = labels;;) {
    const char *end = strchr(p, '|');
    choices.Add(TextWithinScreen(nullptr, end ? HostBytesToWx(p, end - p) : HostStringToWx(p)));
    if (!end) break;
    p = end + 1;
  }
  int selection = 0;
  int error = InRequesterLevel([&] {
    wxSingleChoiceDialog dialog(nullptr, RequesterText(HostStringToWx(body)), HostStringToWx(title), choices,
                                (void **)nullptr, wxCHOICEDLG_STYLE & ~wxCANCEL, wxDefaultPosition);
    FitChoiceList(dialog);
    EndsOnce(dialog);
    dialog.ShowModal();  // however it was closed, the selection counts
    selection = dialog.GetSelection();
  });
  if (error) return error;
  if (result) *result = selection + 1 >= (int)choices.size() ? 0 : selection + 1;
  return 0;
}

int SystemRequest(CvContext, const char *title, const char *body, int flags, int *result,
                  CvTag *tags) {
  int buttons = flags & CV_SYSREQ_OK          ? CV_SYSREQ_OK
                : flags & CV_SYSREQ_OKCANCEL   ? CV_SYSREQ_OKCANCEL
                : flags & CV_SYSREQ_YESNO      ? CV_SYSREQ_YESNO
                : flags & CV_SYSREQ_YESNOCANCEL ? CV_SYSREQ_YESNOCANCEL
                                               : 0;
  if (!buttons && (flags & CV_SYSREQ_CUSTOM)) return CustomLabelRequest(title, body, result, tags);
  long style = buttons == CV_SYSREQ_OK         ? wxOK
               : buttons == CV_SYSREQ_OKCANCEL  ? wxOK | wxCANCEL
               : buttons == CV_SYSREQ_YESNO     ? wxYES_NO
               : buttons == CV_SYSREQ_YESNOCANCEL ? wxYES_NO | wxCANCEL
                                                : 0;
  style |= flags & CV_SYSREQ_ICONNONE      ? wxICON_NONE
           : flags & CV_SYSREQ_INFORMATION ? wxICON_INFORMATION
           : flags & CV_SYSREQ_ERROR       ? wxICON_ERROR
           : flags & CV_SYSREQ_WARNING     ? wxICON_WARNING
           : flags & CV_SYSREQ_QUESTION    ? wxICON_QUESTION
                                           : 0;
  int answer = wxCANCEL;
  int error = InRequesterLevel([&] {
    answer = wxMessageBox(RequesterText(HostStringToWx(body)), HostStringToWx(title), style, nullptr, -1, -1);
  });
  if (error) return error;
  int chosen = 0;
  if (answer == wxOK) chosen = (flags & CV_SYSREQ_OKCANCEL) ? 1 : 0;
  else if (answer == wxYES) chosen = 1;
  else if (answer == wxNO) chosen = (flags & CV_SYSREQ_YESNOCANCEL) ? 2 : 0;
  if (result) *result = chosen;
  return 0;
}

// ---------------------------------------------------------------- files

int FileRequest(CvContext, const char *title, int flags, char **result, CvTag *tags) {
  wxString wildcard;
  int error = FileRequestWildcard(tags, &wildcard);
  if (error) return error;
  wxString directory = LibcString((const char *)TagData(tags, CV_FILEREQ_DIRECTORY, 0));
  wxString file = LibcString((const char *)TagData(tags, CV_FILEREQ_FILE, 0));
  // A name that holds folders starts the dialog in them (below the folder
  // given, or where a full path says), with its last part as the name: wx's
  // dialogs take a bare name only.
  size_t slash = file.rfind('/');
  if (slash != wxString::npos) {
    wxString folders = file.substr(0, slash);
    if (file[0] == '/') directory = slash ? folders : wxString("/");
    else directory = directory.empty() ? folders : directory + "/" + folders;
    file = file.substr(slash + 1);
  }
  bool save = flags & CV_FILEREQ_SAVE;
  long style = save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
  wxString wxTitle = HostStringToWx(title);
  char *text = nullptr;

  // A save dialog names one file: several files can only be opened.
  if ((flags & CV_FILEREQ_MULTIPLE) && !save) {
    wxArrayString paths;
    bool cancelled = false;
    error = InRequesterLevel([&] {
      wxFileDialog dialog(nullptr, wxTitle, directory, file, wildcard, style | wxFD_MULTIPLE,
                          wxDefaultPosition, wxDefaultSize, "filedlg");
      cancelled = dialog.ShowModal() == wxID_CANCEL;
      if (!cancelled) dialog.GetPaths(paths);
    });
    if (error) return error;
    if (!cancelled && !paths.empty()) {
      // Each path as a host string and a NUL, then one more NUL. A path the
      // host's encoding cannot carry is left out: as an empty entry it would
      // end the list early.
      std::vector<wxCharBuffer> converted;
      size_t size = 1;
      for (const wxString &path : paths) {
        wxCharBuffer bytes = WxStringToHost(path);
        size_t n = strlen(bytes.data());
        if (!n) continue;
        size += n + 1;
        converted.push_back(bytes);
      }
      if (!converted.empty()) {
        text = (char *)malloc(size);
        if (!text) return HOSTERR_NOMEM;
        char *out = text;
        for (const wxCharBuffer &bytes : converted) {
          size_t n = strlen(bytes.data()) + 1;
          memcpy(out, bytes.data(), n);
          out += n;
        }
        *out = 0;
      }
    }
  } else {
    wxString path;
    error = InRequesterLevel([&] {
      path = wxFileSelector(wxTitle, directory, file, wxEmptyString, wildcard, style, nullptr, -1, -1);
    });
    if (error) return error;
    if (!path.empty()) {
      text = HostResult(WxStringToHost(path));
      if (!text) return HOSTERR_NOMEM;
    }
  }
  if (result) *result = text;
  else free(text);
  return 0;
}

int PathRequest(CvContext, const char *title, intptr_t, char **result, CvTag *tags) {
  wxString initial = LibcString((const char *)TagData(tags, CV_PATHREQ_DEFAULT, 0));
  wxString path;
  int error = InRequesterLevel([&] {
    path = wxDirSelector(HostStringToWx(title), initial, wxDD_DEFAULT_STYLE, wxDefaultPosition, nullptr);
  });
  if (error) return error;
  char *text = nullptr;
  if (!path.empty()) {
    text = HostResult(WxStringToHost(path));
    if (!text) return HOSTERR_NOMEM;
  }
  if (result) *result = text;
  else free(text);
  return 0;
}

// ---------------------------------------------------------------- text and lists

int StringRequest(CvContext, const char *title, const char *body, int flags, char **result,
                  CvTag *tags) {
  wxString initial = LibcString((const char *)TagData(tags, CV_STRINGREQ_DEFAULT, 0));
  long maxLength = (long)TagData(tags, CV_STRINGREQ_MAXLEN, 0);
  long style = wxOK | wxCANCEL;
  if (flags & CV_STRINGREQ_PASSWORD) style |= wxTE_PASSWORD;
  wxString value;
  bool cancelled = true;
  int error = InRequesterLevel([&] {
    wxTextEntryDialog dialog(nullptr, RequesterText(HostStringToWx(body)), HostStringToWx(title), initial, style,
                             wxDefaultPosition);
    EndsOnce(dialog);
    if (maxLength > 0) dialog.SetMaxLength(maxLength);
    if (flags & CV_STRINGREQ_NUMERIC) {
      wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
      wxArrayString includes;
      for (const char *c = "0123456789.-"; *c; c++) includes.Add(wxString(*c));
      validator.SetIncludes(includes);
      dialog.SetTextValidator(validator);
    }
    cancelled = dialog.ShowModal() == wxID_CANCEL;
    if (!cancelled) value = dialog.GetValue();
  });
  if (error) return error;
  char *text = nullptr;
  if (!cancelled) {
    text = HostResult(WxStringToHost(value));
    if (!text) return HOSTERR_NOMEM;
  }
  if (result) *result = text;
  else free(text);
  return 0;
}

int ListRequest(CvContext, const char *title, const char *body, const char *entries, intptr_t,
                int *result, CvTag *tags) {
  wxArrayString choices;
  // Each entry is cut to the screen: GTK sizes the list, and the requester
  // with it, to its widest entry.
  for (const char *p = entries; p && *p; p += strlen(p) + 1)
    choices.Add(TextWithinScreen(nullptr, HostStringToWx(p)));
  int initial = (int)TagData(tags, CV_LISTREQ_SELECTION, -1);
  int chosen = -1;
  int error = InRequesterLevel([&] {
    wxSingleChoiceDialog dialog(nullptr, RequesterText(HostStringToWx(body)), HostStringToWx(title), choices,
                                (void **)nullptr, wxCHOICEDLG_STYLE, wxDefaultPosition);
    FitChoiceList(dialog);
    EndsOnce(dialog);
    // An index outside the list selects nothing.
    if (initial >= 0 && initial < (int)choices.size()) dialog.SetSelection(initial);
    if (dialog.ShowModal() != wxID_CANCEL) chosen = dialog.GetSelection();
  });
  if (error) return error;
  if (result) *result = chosen;
  return 0;
}

// ---------------------------------------------------------------- font and colour

int FontRequest(CvContext, const char *title, intptr_t, char **result, int *style, CvTag *tags) {
  wxString face = LibcString((const char *)TagData(tags, CV_FONTREQ_FACE, 0));
  int size = (int)TagData(tags, CV_FONTREQ_SIZE, 24);
  if (size <= 0) size = 24;  // no font has a size of nothing
  wxFont initial;
  if (!face.empty())
    initial = wxFont(size, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, face,
                     wxFONTENCODING_DEFAULT);
  wxFont chosen;
  MakeFontChooserTypes();
  int error = InRequesterLevel([&] {
    wxFontData data;
    if (initial.IsOk()) data.SetInitialFont(initial);
    wxFontDialog dialog(nullptr, data);
    wxString caption = HostStringToWx(title);
    if (!caption.empty()) dialog.SetTitle(caption);
    TakeFontResponses(dialog);
    if (dialog.ShowModal() == wxID_OK) chosen = dialog.GetFontData().GetChosenFont();
  });
  if (error) return error;
  if (!chosen.IsOk()) {
    if (result) *result = nullptr;
    return 0;
  }
  char *text = (char *)malloc(FONT_RESULT_BUFFER);
  if (!text) return HOSTERR_NOMEM;
  wxCharBuffer name = chosen.GetFaceName().mb_str(wxConvLibc);
  snprintf(text, FONT_RESULT_BUFFER, "%s|%d|0", name.data() ? name.data() : "", chosen.GetPointSize());
  int bits = chosen.GetStyle() == wxFONTSTYLE_ITALIC ? 0x21000 : chosen.GetStyle() == wxFONTSTYLE_SLANT ? 0x22000 : 0;
  if (chosen.GetNumericWeight() == 300) bits += 4;
  else if (chosen.GetNumericWeight() == 700) bits += 0x10080;
  if (style) *style = bits;
  if (result) *result = text;
  else free(text);
  return 0;
}

int ColorRequest(CvContext, const char *title, intptr_t, int *result, CvTag *tags) {
  bool given = false;
  uint32_t rgb = (uint32_t)TagData(tags, CV_COLORREQ_INITIAL, 0, &given);
  wxColour initial;
  if (given) initial = wxColour((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255);
  wxColour chosen;
  int error = InRequesterLevel(
      [&] { chosen = wxGetColourFromUser(nullptr, initial, HostStringToWx(title), nullptr); });
  if (error) return error;
  int answer = -1;
  if (chosen.IsOk()) answer = (int)(chosen.Red() << 16 | chosen.Green() << 8 | chosen.Blue());
  if (result) *result = answer;
  return 0;
}

void FreeRequest(CvContext, void *result) { free(result); }

}  // namespace adapter

// ---------------------------------------------------------------- Request command

int ScriptRequest(const char *title, const char *body, const char *buttons, const char *icon,
                  int *result) {
  static const struct {
    const char *Name;
    int Flag;
  } ButtonSets[] = {{"OK", CV_SYSREQ_OK},
                    {"OK|Cancel", CV_SYSREQ_OKCANCEL},
                    {"Yes|No", CV_SYSREQ_YESNO},
                    {"Yes|No|Cancel", CV_SYSREQ_YESNOCANCEL}},
    Icons[] = {{"none", CV_SYSREQ_ICONNONE},
               {"information", CV_SYSREQ_INFORMATION},
               {"error", CV_SYSREQ_ERROR},
               {"warning", CV_SYSREQ_WARNING},
               {"question", CV_SYSREQ_QUESTION}};
  if (!buttons) buttons = "";
  int flags = 0;
  for (const auto &b : ButtonSets)
    if (strcmp(buttons, b.Name) == 0) flags = b.Flag;
  CvTag labels[2] = {{CV_SYSREQ_LABELS, (intptr_t)buttons}, {0, 0}};
  if (!flags) flags = CV_SYSREQ_CUSTOM;
  for (const auto &i : Icons)
    if (icon && HostStrCaseCmp(icon, i.Name) == 0) flags |= i.Flag;
  return adapter::SystemRequest(nullptr, title, body, flags, result,
                                (flags & CV_SYSREQ_CUSTOM) ? labels : nullptr);
}
