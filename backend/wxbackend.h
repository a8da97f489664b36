// Backend-internal declarations that carry wxWidgets types: the application
// object, timers, modal levels, the string bridge and styled text.
#pragma once
#include <stdint.h>
#include <wx/app.h>
#include <wx/buffer.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/fdrepdlg.h>
#include <wx/iconbndl.h>
#include <wx/string.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include "velkara/backend.h"
#include "velkara/holds.h"
#include "velkara/methods.h"
#include "velkara/tags.h"

class wxTaskBarIcon;
class wxTopLevelWindow;

// ---------------------------------------------------------------- app, loop

class wxCorvantisApp : public wxApp {
 public:
  wxCorvantisApp() : HostContext(nullptr) {}
  ~wxCorvantisApp() override {}
  bool OnInit() override;
  // Sees every event first: a window being destroyed is forgotten by the
  // object records that still point at it.
  int FilterEvent(wxEvent &event) override;
  // Its traits make the configuration object of the settings file
  // (backend/settings.cpp).
  wxAppTraits *CreateTraits() override;

  // The host context of the script that required the plug-in.
  CvContext HostContext;

 private:
  void OnAppIdle(wxIdleEvent &event);
  wxDECLARE_DYNAMIC_CLASS(wxCorvantisApp);
  wxDECLARE_EVENT_TABLE();
};

wxCorvantisApp &wxGetApp();
// The configuration object of the settings file that remembered windows
// keep their geometry in, for the application appName (backend/settings.cpp).
class wxConfigBase;
wxConfigBase *NewSettingsConfig(const wxString &appName);
extern const size_t SettingsFileLimit;
// wxWidgets' application creator: a new wxCorvantisApp without a context.
wxAppConsole *CreateAppObject();

// A host timer: its own owner, id -1; Notify signals the host.
class wxCorvantisTimer : public wxTimer {
 public:
  explicit wxCorvantisTimer(void *hostTimer);
  ~wxCorvantisTimer() override;
  void Notify() override;

  void *HostTimer;
};

// Application icons from the host, NULL when it has none.
extern wxIconBundle *AppIconBundle;
// Disabler made by the Application attribute Sleep; deleted when the main
// loop ends.
extern wxWindowDisabler *SleepDisabler;
// The tray icon, when one was made; deleted when the main loop ends.
extern wxTaskBarIcon *TrayIcon;
// The find and replace data that every find dialog shares.
extern wxFindReplaceData FindReplaceData;

// Places and sizes a top-level window before it opens. Provided by the
// window placement code; RunModal calls it only when it is linked in.
void PlaceTopLevel(wxTopLevelWindow *window) __attribute__((weak));

// ---------------------------------------------------------------- paints

// While a window's paint handler runs (a script draws into a canvas from its
// Paint notification), GTK is drawing that window: a synchronous repaint
// (wxWindow::Update) of any window then asks GTK for a second drawing
// context of the same GDK window, gets none, and GTK crashes. Paint handlers
// hold a PaintScope; code that would repaint at once only refreshes while
// PaintsRunning().
class PaintScope {
 public:
  PaintScope();
  ~PaintScope();
  PaintScope(const PaintScope &) = delete;
  PaintScope &operator=(const PaintScope &) = delete;
};
bool PaintsRunning();

// ---------------------------------------------------------------- modal levels

// The modal levels are holds in the registry of holds (velkara/holds.h),
// which answers which run, in which order and what each holds: a level of
// RunModal holds its dialog as its Window, a requester's the window wx gave
// its dialog. The registry's capacity is the one bound on how deep they nest.

// Ends the modal level that dialog runs with result: at once when it is the
// innermost level, else once the levels above it have returned (a modal
// loop can only be left from inside itself). Returns the dialog's level, 0
// when no RunModal level shows it (a modal dialog then ends at once).
int EndModalLevel(wxDialog *dialog, int result);

// Shows dialog modally on a new level (placed first when place is non-zero)
// and returns the result of its ShowModal. With no place left in the
// registry of holds the dialog is not shown: ModalErrorSlot gets the code of "Too many nesting levels!" and
// the result is 0; where no dialog may open (inside a wait for the
// clipboard, which holds back the user's input) it gets 1055. An EndModal
// that asked for the dialog to be freed while it ran (HOLD_FREE_AFTER) ends
// the level with the internal code, as its close box does.
int RunModal(wxDialog *dialog, int place);
// Whether a modal loop runs dialog that the script can end by itself (a
// RunModal level's dialog, which EndModal ends). The other modal dialogs,
// a requester's or one wx runs by itself, only end on the user's answer.
bool ScriptEndsModal(wxDialog *dialog);
// Starts (on) or stops noting the modal dialogs wx runs: the window a
// requester's dialog or the error box went to, and the dialogs wx runs by
// itself (a file picker's), which hold their window and the object clicked
// meanwhile.
void WatchModalDialogs(int on);
// Default close handlers of frames and of dialogs.
void OnFrameClose(wxCloseEvent &event);
void OnDialogClose(wxCloseEvent &event);

// ---------------------------------------------------------------- strings

// Whether length bytes are well-formed UTF-8: no overlong form, no
// surrogate, nothing past U+10FFFF, no cut sequence.
bool IsValidUtf8(const char *bytes, size_t length);
// A host string as a wx string; NULL and text invalid in the current mode
// give an empty string.
wxString HostStringToWx(const char *text);
// The same into out, which keeps its memory: a string that takes text after
// text needs new memory only for a text longer than all before.
void HostStringToWx(const char *text, wxString &out);
// The same for length bytes that need not end with a NUL.
wxString HostBytesToWx(const char *bytes, size_t length);
// Text in the C library's encoding (the locale's) as a wx string; NULL and
// text that does not decode to Unicode characters give an empty string.
wxString LocaleStringToWx(const char *text);
// A wx string in the host's encoding, in a buffer that owns its bytes; a
// character the encoding cannot carry gives an empty string.
wxCharBuffer WxStringToHost(const wxString &text);
// Converts a host label ('_' marks the mnemonic) into a wx label ('&', with
// literal '&' doubled) in a new host block ("labelconv") that replaces *text
// and that the caller frees with HostFree. NoAutoKey in tags keeps '_'.
// NULL when out of memory; *text is then unchanged.
char *LabelFromHost(char **text, TagPair *tags);
// A host label as a wx label (LabelFromHost's conversion); the plain text
// when the converted copy cannot be made. A label wider or taller than the
// screen is cut to it (TextWithinScreen): labels reach buttons, check boxes,
// menu bars and tool bars through here, and GTK sizes their windows to the
// whole text.
wxString HostLabelToWx(const char *text, TagPair *tags);
// Stores text in the host string buffer of the object realised by widget and
// returns it; with mnemonic, wx mnemonics are turned back into host ones.
// A widget without a record uses one buffer shared by all such widgets.
// NULL when out of memory (the previous buffer stays as it was).
char *StoreHostString(void *widget, const wxString &text, int mnemonic);
// False for a window that must not be given a tool tip: a status bar that
// shows its fields' texts as tips (and NULL).
bool TakesToolTip(wxWindow *window);
// True for a window being deleted or inside a window that is, or inside a
// top-level window that waits for its destruction at the next idle time
// (FreeApp and FreeObject destroy windows that way, with the windows made
// with them as their parent): the records it was made for may be freed
// already.
bool AwaitsDestruction(wxWindow *window);
// Point sizes above this are no font: the size stays as it was (the text
// engine keeps sizes in a fixed-point int that larger ones overflow).
enum { FONT_SIZE_MAX = 1000 };
// Whether GTK can take a widget font of this many points: wx hands a widget's
// font to GTK as a style sheet rule "font: <size>pt <face>", in which GTK
// reads a size of 100, 200 ... 900 as a font weight and refuses the rule
// ("Theme parsing error ... not a number"). Such a size leaves the font as
// it was.
inline bool GtkTakesFontSize(int points) { return points % 100 != 0 || points > 900; }
// Applies face, size (-1 Normal, -3 Small, -6 Big, else points) and style bits
// (1 bold, 2 italic, 4 underlined, 8 fixed) to the window's font.
void SetWidgetFont(wxWindow *window, const char *face, int size, int base, int style, int reset);

// Frees the buffer shared by widgets without a record (at StopWx).
void FreeSharedStringBuffer(void);

// ---------------------------------------------------------------- styled text

// The Texteditor's style methods as message words.
enum : intptr_t {
  TEXTSTYLE_OP_FONT = (intptr_t)MID_EditorStyle,
  TEXTSTYLE_OP_COLOR = (intptr_t)MID_EditorColor,
};
enum { TEXTSTYLE_COLOR = 1, TEXTSTYLE_BOLD = 2, TEXTSTYLE_ITALIC = 4, TEXTSTYLE_UNDERLINE = 8 };

// Style operation message words: op, start, end (exclusive), kind, value.
void SetStyledText(wxTextCtrl *control, const char *text, int styled, int append);
// GTK lays out a wrapped paragraph in time that grows with the square of its
// length (each wrapped line shapes the rest of the paragraph again). A
// multi-line control that gets a paragraph longer than this many characters
// shows its text unwrapped from then on, which lays out in linear time.
enum { WRAPPED_PARAGRAPH_MAX = 4096 };
// 1 when text holds a paragraph longer than WRAPPED_PARAGRAPH_MAX, its first
// one counted on from lead characters that stand before it on its line.
int ParagraphTooLongToWrap(const char *text, size_t lead);
wxString GetStyledText(wxTextCtrl *control, long from, long to, int styled);
wxTextAttr ResetTextStyle(wxTextCtrl *control, int keep);
void ApplyTextStyle(wxTextCtrl *control, const intptr_t *message, int atInsertionPoint);
void TextStyleToAttr(wxTextCtrl *control, long position, const intptr_t *message, wxTextAttr &attr);
