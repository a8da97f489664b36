// The system requesters, the Request command and the About box, in process
// through the stand-in host. A wxModalDialogHook answers every dialog: it
// looks at what the requester built, sets what a user would choose and
// returns the button, or lets the dialog run and ends it from inside.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/fontdlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/statbmp.h>
#include <wx/textdlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/valtext.h>

#include "../../backend/wxbackend.h"
#include "../../display/requesters.h"
#include "displaytest.h"
#include "testsupport.h"
#include "velkara/commands.h"
#include "velkara/errors.h"
#include "velkara/lifecycle.h"
#include "velkara/plugin.h"

using namespace adapter;

namespace {

// Ends what a test started to answer a dialog that is running (a file
// chooser's answer); called when the dialog's modal run ends.
void AnswerEnded(wxDialog *dialog);

// Answers modal dialogs with a function of the test; counts them. A native
// file dialog enters the hook twice, from its own ShowModal and from the
// dialog's that runs inside it: it is answered (and counted) once.
class Answerer : public wxModalDialogHook {
 public:
  std::function<int(wxDialog *)> Answer;
  int Shown = 0;

 protected:
  int Enter(wxDialog *dialog) override {
    if (Running[dialog]++ > 0) return wxID_NONE;  // the inner entry: runs as answered
    Shown++;
    int answer = wxID_CANCEL;
    if (Answer) answer = Answer(dialog);
    else ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().ToStdString();
    if (answer != wxID_NONE) Running.erase(dialog);  // not shown: no Exit follows
    return answer;
  }
  void Exit(wxDialog *dialog) override {
    if (--Running[dialog] > 0) return;
    Running.erase(dialog);
    AnswerEnded(dialog);
  }

 private:
  std::map<wxDialog *, int> Running;  // entries of each dialog being shown
};

enum { GTK_ACCEPT = -3, GTK_OK = -5, GTK_CANCEL = -6 };

class Requesters : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PrepareGuiTestEnvironment();
    ResetPluginState();
    host = new cvhost::Host;
    host->pluginFromSelf = true;
    Run("corvantis.require('velkara')");
    hook = new Answerer;
    hook->Register();
  }
  static void TearDownTestSuite() {
    hook->Unregister();
    delete hook;
    delete host;
    host = nullptr;
  }
  void SetUp() override {
    hook->Answer = nullptr;
    hook->Shown = 0;
    ModalErrorSlot = 0;
  }

  static void Run(const std::string &code) {
    lua_State *L = host->Lua();
    ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
  }
  // The text of a Lua call's error, "" when it succeeded.
  static std::string Fails(const std::string &code) {
    lua_State *L = host->Lua();
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
  static double Number(const std::string &expression) {
    lua_State *L = host->Lua();
    std::string code = "return " + expression;
    EXPECT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
    double n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return n;
  }

  static cvhost::Host *host;
  static Answerer *hook;
};
cvhost::Host *Requesters::host = nullptr;
Answerer *Requesters::hook = nullptr;

template <typename T>
T *As(wxDialog *dialog) {
  T *d = dynamic_cast<T *>(dialog);
  EXPECT_NE(d, nullptr);
  return d;
}

// ---------------------------------------------------------------- message boxes

TEST_F(Requesters, MessageBoxButtonsMapToResults) {
  struct Case {
    int Flags, Answer, Expected;
    long Buttons;
  } cases[] = {
      {2, wxID_OK, 1, wxOK | wxCANCEL},       {2, wxID_CANCEL, 0, wxOK | wxCANCEL},
      {8, wxID_YES, 1, wxYES_NO | wxCANCEL},  {8, wxID_NO, 2, wxYES_NO | wxCANCEL},
      {8, wxID_CANCEL, 0, wxYES_NO | wxCANCEL}, {4, wxID_YES, 1, wxYES_NO},
      {4, wxID_NO, 0, wxYES_NO},              {1, wxID_OK, 0, wxOK},
      {1 | 2, wxID_OK, 1, wxOK},              {0, wxID_OK, 0, wxOK},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.Flags << " answer " << c.Answer);
    long style = -1;
    wxString title, body;
    hook->Answer = [&](wxDialog *d) -> int {
      wxMessageDialog *box = As<wxMessageDialog>(d);
      if (box) {
        style = box->GetMessageDialogStyle();
        title = box->GetTitle();
        body = box->GetMessage();
      }
      return c.Answer;
    };
    int result = -7;
    EXPECT_EQ(SystemRequest(nullptr, "Title", "Body text", c.Flags, &result, nullptr), 0);
    EXPECT_EQ(result, c.Expected);
    EXPECT_EQ(style & (wxOK | wxCANCEL | wxYES_NO), c.Buttons);
    EXPECT_EQ(title, "Title");
    EXPECT_EQ(body, "Body text");
  }
}

TEST_F(Requesters, MessageBoxIconIsTheFirstIconFlag) {
  struct Case {
    int Flags;
    long Icon;
  } cases[] = {
      {2 | 0x20, wxICON_NONE},         {2 | 0x40, wxICON_INFORMATION},
      {2 | 0x80 | 0x100, wxICON_ERROR}, {2 | 0x100, wxICON_WARNING},
      {2 | 0x200, wxICON_QUESTION},    {2 | 0x20 | 0x200, wxICON_NONE},
      {4, wxICON_QUESTION},  // without an icon flag, Yes/No asks a question
      {2, wxICON_INFORMATION},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.Flags);
    long style = 0;
    hook->Answer = [&](wxDialog *d) -> int {
      if (wxMessageDialog *box = As<wxMessageDialog>(d)) style = box->GetMessageDialogStyle();
      return wxID_CANCEL;
    };
    int result = -7;
    EXPECT_EQ(SystemRequest(nullptr, "t", "b", c.Flags, &result, nullptr), 0);
    EXPECT_EQ(style & wxICON_MASK, c.Icon);
  }
}

TEST_F(Requesters, CustomLabelsCountFromOneAndTheLastIsZero) {
  const char *labels = "Save|Discard|Cancel";
  CvTag tags[] = {{CV_SYSREQ_LABELS, (intptr_t)"ignored"}, {CV_SYSREQ_LABELS, (intptr_t)labels}, {0, 0}};
  struct Case {
    int Pick, Answer, Expected;
  } cases[] = {{0, wxID_OK, 1}, {1, wxID_OK, 2}, {2, wxID_OK, 0},
               {1, wxID_CANCEL, 2}};  // however the dialog ends, the selection counts
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Pick);
    wxArrayString shown;
    long style = 0;
    hook->Answer = [&](wxDialog *d) -> int {
      wxSingleChoiceDialog *choice = As<wxSingleChoiceDialog>(d);
      if (!choice) return wxID_CANCEL;
      style = choice->GetWindowStyleFlag();
      wxListBox *list = nullptr;
      for (wxWindow *child : choice->GetChildren())
        if ((list = dynamic_cast<wxListBox *>(child))) break;
      if (list) shown = list->GetStrings();
      choice->SetSelection(c.Pick);
      return c.Answer;
    };
    int result = -7;
    EXPECT_EQ(SystemRequest(nullptr, "t", "b", 0x10 | 0x80, &result, tags), 0);
    EXPECT_EQ(result, c.Expected);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Save");
    EXPECT_EQ(shown[2], "Cancel");
    EXPECT_FALSE(style & wxCANCEL);
  }
}

TEST_F(Requesters, CustomLabelsWithoutTheLabelTagShowNothing) {
  int result = -7;
  EXPECT_EQ(SystemRequest(nullptr, "t", "b", 0x10, &result, nullptr), HOSTERR_WRONG_USAGE);
  CvTag other[] = {{3, (intptr_t)"A|B"}, {0, 0}};
  EXPECT_EQ(SystemRequest(nullptr, "t", "b", 0x10, &result, other), HOSTERR_WRONG_USAGE);
  EXPECT_EQ(hook->Shown, 0);
  EXPECT_EQ(result, -7);
  EXPECT_EQ(ModalDepth(), 0);
}

TEST_F(Requesters, ScriptRequestComparesButtonsExactlyAndIconsWithoutCase) {
  // "ok" is no button set: it becomes one custom label.
  wxArrayString shown;
  hook->Answer = [&](wxDialog *d) -> int {
    wxSingleChoiceDialog *choice = As<wxSingleChoiceDialog>(d);
    if (!choice) return wxID_CANCEL;
    for (wxWindow *child : choice->GetChildren())
      if (wxListBox *list = dynamic_cast<wxListBox *>(child)) shown = list->GetStrings();
    return wxID_OK;
  };
  int result = -7;
  EXPECT_EQ(ScriptRequest("t", "b", "ok", "information", &result), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "ok");
  EXPECT_EQ(result, 0);

  long style = 0;
  hook->Answer = [&](wxDialog *d) -> int {
    if (wxMessageDialog *box = As<wxMessageDialog>(d)) style = box->GetMessageDialogStyle();
    return wxID_NO;
  };
  EXPECT_EQ(ScriptRequest("t", "b", "Yes|No|Cancel", "ERROR", &result), 0);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(style & wxICON_MASK, wxICON_ERROR);
  EXPECT_EQ(style & (wxYES_NO | wxCANCEL | wxOK), wxYES_NO | wxCANCEL);
  EXPECT_EQ(ScriptRequest("t", "b", "OK|Cancel", "nonsense", &result), 0);
  EXPECT_EQ(style & wxICON_MASK, wxICON_INFORMATION);  // no icon flag: wx picks
}

TEST_F(Requesters, RequestCommandUsesTheAppTitleForAnEmptyTitle) {
  host->SetAppInfo("My Application", "1.0", "", "", "");
  wxString title, body;
  hook->Answer = [&](wxDialog *d) -> int {
    title = d->GetTitle();
    if (wxMessageDialog *box = As<wxMessageDialog>(d)) body = box->GetMessage();
    return wxID_NO;
  };
  EXPECT_EQ(Number("zoad.Request('', 'Quit now?', 'Yes|No|Cancel', 'question')"), 2);
  EXPECT_EQ(title, "My Application");
  EXPECT_EQ(body, "Quit now?");
  EXPECT_EQ(Number("zoad.Request('Own title', 'b', 'Yes|No')"), 0);
  EXPECT_EQ(title, "Own title");

  host->SetAppInfo("", "1.0", "", "", "");
  EXPECT_EQ(Number("zoad.Request('', 'b', 'OK')"), 0);
  EXPECT_EQ(title, "");
  host->SetAppInfo("Corvantis script", "1.0", "", "", "");
}

// ---------------------------------------------------------------- files

TEST_F(Requesters, FileWildcardsFromExtensionsAndFilters) {
  CvFileFilter any = {nullptr, "Any", "*", CV_FILTER_NAMEONLY};
  CvFileFilter images = {&any, "Images", "jpg|png", 0};
  CvFileFilter hidden = {nullptr, "Texts", ".txt|md", CV_FILTER_NAMEONLY};
  CvFileFilter anyName = {nullptr, "All", "#?", 0};
  CvFileFilter empty = {nullptr, "None", "", 0};
  struct Case {
    std::vector<CvTag> Tags;
    const char *Expected;
  } cases[] = {
      {{}, "*"},
      {{{2, (intptr_t)"jpg|.png"}}, "Files (*.jpg;*.png)|*.jpg;*.png|All files (*.*)|*.*"},
      {{{2, (intptr_t)"txt"}}, "Files (*.txt)|*.txt|All files (*.*)|*.*"},
      {{{5, (intptr_t)&images}}, "Images (*.jpg;*.png)|*.jpg;*.png|Any|*.*"},
      {{{5, (intptr_t)&hidden}}, "Texts|*.txt;*.md"},
      {{{5, (intptr_t)&anyName}}, "All (*.*)|*.*"},
      {{{5, (intptr_t)&empty}}, "None (*.*)|*.*"},
      // the later of two wildcard tags wins
      {{{5, (intptr_t)&images}, {2, (intptr_t)"c"}}, "Files (*.c)|*.c|All files (*.*)|*.*"},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.Expected);
    c.Tags.push_back({0, 0});
    long live = host->Allocations().live;
    wxString wildcard;
    EXPECT_EQ(FileRequestWildcard(c.Tags.data(), &wildcard), 0);
    EXPECT_EQ(wildcard, c.Expected);
    EXPECT_EQ(host->Allocations().live, live);  // the "newmask" blocks are gone
  }
}

TEST_F(Requesters, FileWildcardsThatDoNotFitAreRefusedAndMasksNeedMemory) {
  std::string many;
  for (int i = 0; i < 4000; i++) many += "ext|";
  many += "end";
  CvTag tags[] = {{2, (intptr_t)many.c_str()}, {0, 0}};
  wxString wildcard = "unchanged";
  EXPECT_EQ(FileRequestWildcard(tags, &wildcard), HOSTERR_WRONG_USAGE);
  char *result = (char *)"sentinel";
  EXPECT_EQ(FileRequest(nullptr, "t", 0, &result, tags), HOSTERR_WRONG_USAGE);
  EXPECT_STREQ(result, "sentinel");
  EXPECT_EQ(hook->Shown, 0);

  CvFileFilter images = {nullptr, "Images", "jpg|png", 0};
  CvTag filters[] = {{5, (intptr_t)&images}, {0, 0}};
  host->FailAllocation(1, false);
  EXPECT_EQ(FileRequestWildcard(filters, &wildcard), HOSTERR_NOMEM);
  host->FailAllocation(0, false);
}

// A temporary folder with files a and b.
struct TempFolder {
  std::string Path;
  TempFolder() {
    Path = MakeTempFolder("velkara-req", false);
    for (const char *name : {"a.txt", "b.txt"}) {
      FILE *f = fopen((Path + "/" + name).c_str(), "w");
      fputs("x", f);
      fclose(f);
    }
  }
  ~TempFolder() { RemoveFolderTree(Path); }
};

// GTK's view of a list box, and GLib's log writer, through which every
// message of GTK and GLib passes (GTK logs many of its criticals as
// structured messages, which handlers set with g_log_set_handler never see).
extern "C" {
struct GtkArea {
  int x, y, width, height;
};
int gtk_widget_get_mapped(void *widget);
int gtk_widget_get_allocated_height(void *widget);
void *gtk_scrollable_get_vadjustment(void *scrollable);
double gtk_adjustment_get_upper(void *adjustment);
double gtk_adjustment_get_page_size(void *adjustment);
void *gtk_tree_path_new_from_indicesv(int *indices, size_t length);
void gtk_tree_path_free(void *path);
void gtk_tree_view_get_background_area(void *view, void *path, void *column, GtkArea *area);
struct GLogField {
  const char *key;
  const void *value;
  ptrdiff_t length;
};
typedef int (*GLogWriterFunc)(int level, const GLogField *fields, size_t count, void *data);
void g_log_set_writer_func(GLogWriterFunc writer, void *data, void (*destroy)(void *));
int g_log_writer_default(int level, const GLogField *fields, size_t count, void *data);
}

// The criticals and warnings that GTK and GLib log while it lives (the
// messages are still printed).
class Complaints {
 public:
  Complaints() {
    static bool installed = false;  // GLib takes one writer per program
    if (!installed) g_log_set_writer_func(Write, nullptr, nullptr);
    installed = true;
    Active = this;
  }
  ~Complaints() { Active = nullptr; }
  std::vector<std::string> Messages;

  // The messages but those of GTK's file chooser about its own file list,
  // which it gives when the test's answer meets it still busy with the
  // folder's files (seen with every core busy): those come from the test
  // driving the chooser, not from the requester.
  std::vector<std::string> OutsideTheChoosersList() const {
    std::vector<std::string> kept;
    for (const std::string &m : Messages)
      if (m.find("GTK_IS_TREE_VIEW (tree_view)") == std::string::npos &&
          m.find("GTK_IS_TREE_SELECTION (selection)") == std::string::npos)
        kept.push_back(m);
    return kept;
  }

 private:
  enum { Critical = 1 << 3, Warning = 1 << 4 };
  static Complaints *Active;
  static int Write(int level, const GLogField *fields, size_t count, void *data) {
    if (Active && (level & (Critical | Warning))) {
      std::string text;
      for (size_t i = 0; i < count; i++)
        if (fields[i].length < 0 && (!strcmp(fields[i].key, "GLIB_DOMAIN") || !strcmp(fields[i].key, "MESSAGE")))
          text += std::string(text.empty() ? "" : ": ") + (const char *)fields[i].value;
      Active->Messages.push_back(text);
    }
    return g_log_writer_default(level, fields, count, data);
  }
};
Complaints *Complaints::Active = nullptr;

// GTK's file chooser, as the tests answer it.
extern "C" {
struct GSList_ {
  void *data;
  GSList_ *next;
};
char *gtk_file_chooser_get_current_folder(void *chooser);
int gtk_file_chooser_select_filename(void *chooser, const char *name);
void gtk_file_chooser_select_all(void *chooser);
GSList_ *gtk_file_chooser_get_filenames(void *chooser);
void g_slist_free_full(GSList_ *list, void (*free)(void *));
void g_free(void *);
unsigned long g_signal_connect_data(void *instance, const char *signal, void (*handler)(void), void *data,
                                    void (*destroy)(void *, void *), int flags);
void g_signal_handler_disconnect(void *instance, unsigned long id);
}

// Answers a native file dialog as a user would, one step after the other,
// each taken once its state is there: once the chooser shows the folder
// (the one it opened in; every name must be in it), the files are selected
// (with none given: every file of the folder); once the chooser holds
// exactly them (or, for "all", the expected count), the dialog is accepted.
// GTK loads the folder and applies a selection later, in steps of its own,
// and may change the selection meanwhile: the names are selected again only
// after the chooser's selection has changed, never on a timer. A name
// selected before the chooser has put the folder's file list in its view
// makes it load the folder again, and it keeps the name to select once the
// load is done; as it starts that load it reports its folder and then its
// selection as changed. That change is no reason to select again: each
// selection would start the load once more, and where a load takes longer
// than the poll (qemu-arm with every core busy) the chooser went on loading
// until the bound. When a state is not reached within 60 s the test fails
// and the dialog is cancelled.
struct ChooserAnswer {
  wxDialog *Dialog;
  std::string Folder;
  std::vector<std::string> Files;
  size_t Expected;
  wxTimer Poll;
  wxStopWatch Waited;
  unsigned long Handler = 0, FolderHandler = 0;
  bool SelectAgain = true;  // nothing selected yet, or the selection changed since
  bool Reloading = false;   // the chooser has just started loading its folder

  static void FolderChanged(void *, void *data) { static_cast<ChooserAnswer *>(data)->Reloading = true; }
  static void SelectionChanged(void *, void *data) {
    ChooserAnswer *answer = static_cast<ChooserAnswer *>(data);
    if (answer->Reloading) answer->Reloading = false;
    else answer->SelectAgain = true;
  }

  // The chooser's selection, sorted.
  std::vector<std::string> Selected(void *chooser) {
    std::vector<std::string> names;
    GSList_ *list = gtk_file_chooser_get_filenames(chooser);
    for (GSList_ *l = list; l; l = l->next) names.push_back((const char *)l->data);
    g_slist_free_full(list, g_free);
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::map<wxDialog *, ChooserAnswer *> &Running() {
    static std::map<wxDialog *, ChooserAnswer *> running;
    return running;
  }

  // Stops; the answer goes once the timer's handler has returned.
  void Finish() {
    Poll.Stop();
    g_signal_handler_disconnect(Dialog->GetHandle(), Handler);
    g_signal_handler_disconnect(Dialog->GetHandle(), FolderHandler);
    Running().erase(Dialog);
    ChooserAnswer *self = this;
    wxTheApp->CallAfter([self] { delete self; });
  }

  void Step() {
    void *chooser = Dialog->GetHandle();
    char *current = gtk_file_chooser_get_current_folder(chooser);
    bool inFolder = current && Folder == current;
    g_free(current);
    bool ready = false;
    if (inFolder) {
      std::vector<std::string> names = Selected(chooser);
      ready = Files.empty() ? names.size() == Expected : names == Files;
      if (!ready && SelectAgain) {
        SelectAgain = false;
        if (Files.empty()) gtk_file_chooser_select_all(chooser);
        for (const std::string &f : Files) gtk_file_chooser_select_filename(chooser, f.c_str());
      }
    }
    if (!ready && Waited.Time() < 60000) return;
    if (!ready) ADD_FAILURE() << (inFolder ? "the file chooser never held the wanted names"
                                           : "the file chooser never showed the folder " + Folder);
    wxDialog *dialog = Dialog;
    Finish();
    NativeResponse(dialog, ready ? GTK_ACCEPT : GTK_CANCEL);
  }
};

void AnswerEnded(wxDialog *dialog) {
  auto it = ChooserAnswer::Running().find(dialog);
  if (it == ChooserAnswer::Running().end()) return;
  ADD_FAILURE() << "the file dialog ended before it was answered";
  it->second->Finish();
}

int ChooseFiles(wxDialog *d, const std::string &folder, const std::vector<std::string> &files,
                size_t expected = 0) {
  ChooserAnswer *answer = new ChooserAnswer{d, folder, files, expected};
  ChooserAnswer::Running()[d] = answer;
  std::sort(answer->Files.begin(), answer->Files.end());
  answer->Handler = g_signal_connect_data(d->GetHandle(), "selection-changed",
                                          (void (*)(void))ChooserAnswer::SelectionChanged, answer, nullptr, 0);
  answer->FolderHandler = g_signal_connect_data(d->GetHandle(), "current-folder-changed",
                                                (void (*)(void))ChooserAnswer::FolderChanged, answer, nullptr, 0);
  answer->Poll.Bind(wxEVT_TIMER, [answer](wxTimerEvent &) { answer->Step(); });
  answer->Poll.Start(20);
  return wxID_NONE;
}

TEST_F(Requesters, OneFileIsReturnedAsItsPath) {
  Complaints complaints;
  TempFolder folder;
  std::string path = folder.Path + "/b.txt";
  wxString wildcard, directory, file;
  long style = 0;
  hook->Answer = [&](wxDialog *d) -> int {
    wxFileDialog *fd = As<wxFileDialog>(d);
    if (!fd) return wxID_CANCEL;
    wildcard = fd->GetWildcard();
    directory = fd->GetDirectory();
    style = fd->GetWindowStyleFlag();
    return ChooseFiles(d, folder.Path, {path});
  };
  CvTag tags[] = {{2, (intptr_t)"txt"}, {3, (intptr_t)folder.Path.c_str()}, {4, (intptr_t)"b.txt"}, {0, 0}};
  char *result = nullptr;
  ASSERT_EQ(FileRequest(nullptr, "Open", 0, &result, tags), 0);
  EXPECT_EQ(hook->Shown, 1) << "one dialog, answered once";
  ASSERT_NE(result, nullptr);
  EXPECT_STREQ(result, path.c_str());
  FreeRequest(nullptr, result);
  EXPECT_EQ(wildcard, "Files (*.txt)|*.txt|All files (*.*)|*.*");
  EXPECT_EQ(directory, folder.Path);
  EXPECT_TRUE(style & wxFD_OPEN);
  EXPECT_TRUE(style & wxFD_FILE_MUST_EXIST);
  EXPECT_FALSE(style & wxFD_MULTIPLE);

  // Cancelled: no result.
  hook->Answer = [&](wxDialog *d) -> int {
    style = d->GetWindowStyleFlag();
    return wxID_CANCEL;
  };
  result = (char *)"sentinel";
  ASSERT_EQ(FileRequest(nullptr, "Save", CV_FILEREQ_SAVE, &result, tags), 0);
  EXPECT_EQ(result, nullptr);
  EXPECT_TRUE(style & wxFD_SAVE);
  EXPECT_TRUE(style & wxFD_OVERWRITE_PROMPT);
  EXPECT_TRUE(complaints.OutsideTheChoosersList().empty()) << complaints.OutsideTheChoosersList().front();
}

// A file name that holds folders starts the dialog in those folders, below
// the folder given (or where the name says, for a full path), with the last
// part as the name: wx asserted that a name holds no folder.
TEST_F(Requesters, AFileNameWithFoldersStartsTheDialogInThem) {
  TempFolder folder;
  ASSERT_EQ(mkdir((folder.Path + "/x").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((folder.Path + "/x/z").c_str(), 0700), 0);
  struct Case {
    const char *Name;
    std::string Directory, File, ExpectedDirectory, ExpectedFile;
    int Flags;
  } cases[] = {
      {"save, one folder", folder.Path, "x/y.txt", folder.Path + "/x", "y.txt", CV_FILEREQ_SAVE},
      {"open, two folders", folder.Path, "x/z/y.txt", folder.Path + "/x/z", "y.txt", 0},
      {"save, a full path", "/", folder.Path + "/x/y.txt", folder.Path + "/x", "y.txt", CV_FILEREQ_SAVE},
      {"open several (no name shown)", folder.Path, "x/y.txt", folder.Path + "/x", "", CV_FILEREQ_MULTIPLE},
      {"save, a name alone", folder.Path, "y.txt", folder.Path, "y.txt", CV_FILEREQ_SAVE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    wxString directory, file;
    hook->Answer = [&](wxDialog *d) -> int {
      if (wxFileDialog *fd = As<wxFileDialog>(d)) {
        directory = fd->GetDirectory();
        if (!fd->HasFlag(wxFD_MULTIPLE)) file = fd->GetFilename();
      }
      return wxID_CANCEL;
    };
    CvTag tags[] = {{3, (intptr_t)c.Directory.c_str()}, {4, (intptr_t)c.File.c_str()}, {0, 0}};
    char *result = (char *)"sentinel";
    ASSERT_EQ(FileRequest(nullptr, "Files", c.Flags, &result, tags), 0);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(directory.ToStdString(), c.ExpectedDirectory);
    EXPECT_EQ(file.ToStdString(), c.ExpectedFile);
  }
}

TEST_F(Requesters, SeveralFilesAreNulSeparatedWithAnExtraNul) {
  Complaints complaints;
  TempFolder folder;
  std::string a = folder.Path + "/a.txt", b = folder.Path + "/b.txt";
  long style = 0;
  hook->Answer = [&](wxDialog *d) -> int {
    style = d->GetWindowStyleFlag();
    return ChooseFiles(d, folder.Path, {}, 2);  // the folder holds a and b
  };
  CvTag tags[] = {{3, (intptr_t)folder.Path.c_str()}, {0, 0}};
  char *result = nullptr;
  ASSERT_EQ(FileRequest(nullptr, "Open", CV_FILEREQ_MULTIPLE, &result, tags), 0);
  EXPECT_EQ(hook->Shown, 1) << "one dialog, answered once";
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(style & wxFD_MULTIPLE);
  std::vector<std::string> paths;
  for (const char *p = result; *p; p += strlen(p) + 1) paths.push_back(p);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{a, b}));
  FreeRequest(nullptr, result);

  hook->Answer = [&](wxDialog *) -> int { return wxID_CANCEL; };
  result = (char *)"sentinel";
  ASSERT_EQ(FileRequest(nullptr, "Open", CV_FILEREQ_MULTIPLE, &result, tags), 0);
  EXPECT_EQ(result, nullptr);
  EXPECT_TRUE(complaints.OutsideTheChoosersList().empty()) << complaints.OutsideTheChoosersList().front();
}

TEST_F(Requesters, PathRequestReturnsTheChosenFolder) {
  Complaints complaints;
  TempFolder folder;
  std::string sub = folder.Path + "/sub";
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  wxString shownPath;
  hook->Answer = [&](wxDialog *d) -> int {
    wxDirDialog *dd = As<wxDirDialog>(d);
    if (!dd) return wxID_CANCEL;
    shownPath = dd->GetPath();
    return ChooseFiles(d, folder.Path, {sub});
  };
  CvTag tags[] = {{2, (intptr_t)folder.Path.c_str()}, {0, 0}};
  char *result = nullptr;
  ASSERT_EQ(PathRequest(nullptr, "Folder", 0, &result, tags), 0);
  EXPECT_EQ(hook->Shown, 1) << "one dialog, answered once";
  ASSERT_NE(result, nullptr);
  EXPECT_STREQ(result, sub.c_str());
  FreeRequest(nullptr, result);

  hook->Answer = [&](wxDialog *) -> int { return wxID_CANCEL; };
  result = (char *)"sentinel";
  ASSERT_EQ(PathRequest(nullptr, "Folder", 0, &result, nullptr), 0);
  EXPECT_EQ(result, nullptr);
  EXPECT_TRUE(complaints.OutsideTheChoosersList().empty()) << complaints.OutsideTheChoosersList().front();
}

// ---------------------------------------------------------------- strings and lists

wxTextCtrl *TextOf(wxDialog *d) {
  for (wxWindow *child : d->GetChildren())
    if (wxTextCtrl *t = dynamic_cast<wxTextCtrl *>(child)) return t;
  return nullptr;
}

TEST_F(Requesters, StringRequestReturnsTheTextTyped) {
  wxString initial;
  bool password = true;
  hook->Answer = [&](wxDialog *d) -> int {
    wxTextEntryDialog *te = As<wxTextEntryDialog>(d);
    if (!te) return wxID_CANCEL;
    initial = te->GetValue();
    if (wxTextCtrl *t = TextOf(d)) password = t->HasFlag(wxTE_PASSWORD);
    te->SetValue(wxString::FromUTF8("typed \xc3\xa4"));
    return wxID_OK;
  };
  CvTag tags[] = {{2, (intptr_t)"start"}, {3, 40}, {0, 0}};
  char *result = nullptr;
  ASSERT_EQ(StringRequest(nullptr, "t", "Name:", 0, &result, tags), 0);
  ASSERT_NE(result, nullptr);
  EXPECT_STREQ(result, "typed \xc3\xa4");
  FreeRequest(nullptr, result);
  EXPECT_EQ(initial, "start");
  EXPECT_FALSE(password);

  hook->Answer = [&](wxDialog *d) -> int {
    if (wxTextCtrl *t = TextOf(d)) password = t->HasFlag(wxTE_PASSWORD);
    return wxID_CANCEL;
  };
  result = (char *)"sentinel";
  ASSERT_EQ(StringRequest(nullptr, "t", "b", CV_STRINGREQ_PASSWORD, &result, nullptr), 0);
  EXPECT_EQ(result, nullptr);
  EXPECT_TRUE(password);
}

TEST_F(Requesters, NumericStringRequestRefusesLetters) {
  wxString refusedLetters, refusedDigits = "x";
  hook->Answer = [&](wxDialog *d) -> int {
    wxTextCtrl *t = TextOf(d);
    wxTextValidator *v = t ? dynamic_cast<wxTextValidator *>(t->GetValidator()) : nullptr;
    if (!v) {
      ADD_FAILURE() << "no text validator";
      return wxID_CANCEL;
    }
    refusedLetters = v->IsValid("12a");
    refusedDigits = v->IsValid("-12.5");
    return wxID_CANCEL;
  };
  char *result = nullptr;
  ASSERT_EQ(StringRequest(nullptr, "t", "b", CV_STRINGREQ_NUMERIC, &result, nullptr), 0);
  EXPECT_FALSE(refusedLetters.empty());
  EXPECT_TRUE(refusedDigits.empty());
}

TEST_F(Requesters, ListRequestReturnsTheIndexChosen) {
  const char entries[] = "alpha\0beta\0gamma\0";
  struct Case {
    const char *Entries;
    intptr_t Initial;  // -2: no tag
    int ExpectedInitial, Pick, Answer, Expected;
    size_t Count;
  } cases[] = {
      {entries, 1, 1, 2, wxID_OK, 2, 3},
      {entries, -2, 0, 0, wxID_OK, 0, 3},
      {entries, -1, 0, 1, wxID_CANCEL, -1, 3},
      {entries, 7, 0, 1, wxID_OK, 1, 3},  // an initial index past the end selects nothing new
      {"\0", -2, -1, -1, wxID_OK, -1, 0},  // no entries
      {nullptr, -2, -1, -1, wxID_OK, -1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "initial " << c.Initial << " pick " << c.Pick);
    int initial = -5;
    size_t count = 99;
    hook->Answer = [&](wxDialog *d) -> int {
      wxSingleChoiceDialog *choice = As<wxSingleChoiceDialog>(d);
      if (!choice) return wxID_CANCEL;
      initial = choice->GetSelection();
      for (wxWindow *child : choice->GetChildren())
        if (wxListBox *list = dynamic_cast<wxListBox *>(child)) count = list->GetCount();
      if (c.Pick >= 0) choice->SetSelection(c.Pick);
      return c.Answer;
    };
    std::vector<CvTag> tags;
    if (c.Initial != -2) tags.push_back({2, c.Initial});
    tags.push_back({0, 0});
    int result = -7;
    ASSERT_EQ(ListRequest(nullptr, "t", "Pick one", c.Entries, 0, &result, tags.data()), 0);
    EXPECT_EQ(result, c.Expected);
    EXPECT_EQ(initial, c.ExpectedInitial);
    EXPECT_EQ(count, c.Count);
  }
}

// A requester ends once, however many of its ending events come in the
// turn that ends it: two Returns, or a double click and a Return, taken
// together on a busy machine, used to reach wx's EndModal a second time
// for a dialog no longer modal (a wx assertion).
TEST_F(Requesters, ARequesterEndsOnceWhenEndedTwiceInOneTurn) {
  enum Kind { String, List, Labels };
  struct Case {
    const char *Name;
    Kind Of;
    bool DoubleClick;  // a double click on the list first, then OK twice
  } cases[] = {
      {"string request, OK twice", String, false},
      {"list request, OK twice", List, false},
      {"list request, double click and OK twice", List, true},
      {"labels request, double click and OK twice", Labels, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    int ends = 0;
    hook->Answer = [&](wxDialog *d) -> int {
      if (wxSingleChoiceDialog *choice = dynamic_cast<wxSingleChoiceDialog *>(d)) choice->SetSelection(1);
      if (wxTextEntryDialog *te = dynamic_cast<wxTextEntryDialog *>(d)) te->SetValue("twice");
      // Shown; inside its run, every ending event in one go.
      d->CallAfter([d, &c, &ends] {
        if (c.DoubleClick) {
          for (wxWindow *child : d->GetChildren())
            if (wxListBox *list = dynamic_cast<wxListBox *>(child)) {
              wxCommandEvent click(wxEVT_LISTBOX_DCLICK, list->GetId());
              click.SetEventObject(list);
              click.SetInt(1);
              list->ProcessWindowEvent(click);
              ends++;
            }
        }
        for (int i = 0; i < 2; i++) {
          wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
          ok.SetEventObject(d);
          d->ProcessWindowEvent(ok);
          ends++;
        }
      });
      return wxID_NONE;
    };
    if (c.Of == String) {
      char *result = nullptr;
      ASSERT_EQ(StringRequest(nullptr, "t", "b", 0, &result, nullptr), 0);
      ASSERT_NE(result, nullptr);
      EXPECT_STREQ(result, "twice");
      FreeRequest(nullptr, result);
    } else if (c.Of == List) {
      int result = -7;
      ASSERT_EQ(ListRequest(nullptr, "t", "b", "alpha\0beta\0gamma\0", 0, &result, nullptr), 0);
      EXPECT_EQ(result, 1);
    } else {
      CvTag tags[] = {{CV_SYSREQ_LABELS, (intptr_t)"Save|Discard|Cancel"}, {0, 0}};
      int result = -7;
      ASSERT_EQ(SystemRequest(nullptr, "t", "b", 0x10 | 0x80, &result, tags), 0);
      EXPECT_EQ(result, 2);
    }
    EXPECT_EQ(ends, c.DoubleClick ? 3 : 2);
  }
}

// The rows a choice dialog's list shows: once the dialog is on the screen
// and GTK has measured every row, the height of a row, of the part shown and
// of all rows; then the dialog is cancelled.
struct ShownRows {
  double Row = 0, Page = 0, All = 0;
  bool Measured = false;
};

int MeasureRows(wxDialog *d, size_t count, ShownRows *shown) {
  wxListBox *list = nullptr;
  for (wxWindow *child : d->GetChildren())
    if ((list = dynamic_cast<wxListBox *>(child))) break;
  if (!list) {
    ADD_FAILURE() << "no list in the dialog";
    return wxID_CANCEL;
  }
  wxTimer *poll = new wxTimer;
  int *tries = new int(0);
  poll->Bind(wxEVT_TIMER, [=](wxTimerEvent &) {
    void *view = list->m_treeview;
    void *adjustment = gtk_scrollable_get_vadjustment(view);
    GtkArea row = {};
    bool mapped = gtk_widget_get_mapped(view);
    if (mapped && count) {
      int first = 0;
      void *path = gtk_tree_path_new_from_indicesv(&first, 1);
      gtk_tree_view_get_background_area(view, path, nullptr, &row);
      gtk_tree_path_free(path);
    }
    shown->Row = row.height;
    shown->Page = adjustment ? gtk_adjustment_get_page_size(adjustment) : 0;
    shown->All = adjustment ? gtk_adjustment_get_upper(adjustment) : 0;
    // Measured once GTK has laid the list out at the size wxWidgets gave it
    // and knows every row.
    bool settled = gtk_widget_get_allocated_height(list->m_widget) == list->GetSize().y;
    shown->Measured = mapped && settled && shown->Page > 0 &&
                      (count == 0 || (row.height > 0 && shown->All >= (double)count * row.height));
    if (shown->Measured || ++*tries > 1500) {  // 30 s
      poll->Stop();
      d->EndModal(wxID_CANCEL);
      wxTheApp->CallAfter([=] {
        delete poll;
        delete tries;
      });
    }
  });
  poll->Start(20);
  return wxID_NONE;
}

// A list shows its rows, up to ten at once and at least three rows' height,
// without a scroll bar squeezed into a sliver (which GTK complains about).
TEST_F(Requesters, ChoiceListsShowTheirRowsWithoutComplaints) {
  struct Case {
    const char *Name;
    size_t Count;
    bool Labels;  // custom labels of a message box instead of a list requester
  } cases[] = {{"no entries", 0, false},      {"one entry", 1, false},     {"three entries", 3, false},
               {"ten entries", 10, false},     {"forty entries", 40, false}, {"three labels", 3, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    std::string entries, labels;
    for (size_t i = 0; i < c.Count; i++) {
      std::string name = "entry " + std::to_string(i + 1);
      entries += name + '\0';
      labels += (i ? "|" : "") + name;
    }
    ShownRows shown;
    hook->Answer = [&](wxDialog *d) -> int { return MeasureRows(d, c.Count, &shown); };
    Complaints complaints;
    int result = -7;
    if (c.Labels) {
      CvTag tags[] = {{CV_SYSREQ_LABELS, (intptr_t)labels.c_str()}, {0, 0}};
      ASSERT_EQ(SystemRequest(nullptr, "t", "Pick one", 0x10, &result, tags), 0);
    } else {
      ASSERT_EQ(ListRequest(nullptr, "t", "Pick one", entries.c_str(), 0, &result, nullptr), 0);
    }
    ASSERT_TRUE(shown.Measured) << "the list was never measured: row " << shown.Row << ", shown " << shown.Page
                                << ", all " << shown.All;
    size_t rows = std::min<size_t>(std::max<size_t>(c.Count, 3), 10);
    if (c.Count) {
        EXPECT_GE(shown.Page, rows * shown.Row) << "shown " << shown.Page << " of " << shown.All;
      EXPECT_LT(shown.Page, (rows + 1) * shown.Row) << "shown " << shown.Page << ", row " << shown.Row;
    }
    EXPECT_TRUE(complaints.Messages.empty()) << complaints.Messages.front();
  }
}

// ---------------------------------------------------------------- fonts and colours

TEST_F(Requesters, FontRequestReturnsFaceSizeAndStyle) {
  struct Case {
    wxFontStyle Style;
    wxFontWeight Weight;
    int Expected;
  } cases[] = {
      {wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, 0x31080},
      {wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, 0},
      {wxFONTSTYLE_SLANT, wxFONTWEIGHT_LIGHT, 0x22004},
      {wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, 0x10080},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Expected);
    wxString initialFace;
    int initialSize = 0;
    hook->Answer = [&](wxDialog *d) -> int {
      wxFontDialog *fd = As<wxFontDialog>(d);
      if (!fd) return wxID_CANCEL;
      initialFace = fd->GetFontData().GetInitialFont().GetFaceName();
      initialSize = fd->GetFontData().GetInitialFont().GetPointSize();
      fd->GetFontData().SetChosenFont(wxFont(12, wxFONTFAMILY_DEFAULT, c.Style, c.Weight, false, "Sans"));
      return wxID_OK;
    };
    CvTag tags[] = {{2, (intptr_t)"Serif"}, {3, 17}, {0, 0}};
    char *result = nullptr;
    int style = -7;
    ASSERT_EQ(FontRequest(nullptr, "Font", 0, &result, &style, tags), 0);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, "Sans|12|0");
    EXPECT_EQ(style, c.Expected);
    EXPECT_EQ(initialFace, "Serif");
    EXPECT_EQ(initialSize, 17);
    FreeRequest(nullptr, result);
  }

  // Cancelled: no text and the style as it was; no face gives no initial font.
  bool initialOk = true;
  hook->Answer = [&](wxDialog *d) -> int {
    if (wxFontDialog *fd = As<wxFontDialog>(d)) initialOk = fd->GetFontData().GetInitialFont().IsOk();
    return wxID_CANCEL;
  };
  char *result = (char *)"sentinel";
  int style = 1234;
  ASSERT_EQ(FontRequest(nullptr, "Font", 0, &result, &style, nullptr), 0);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(style, 1234);
  EXPECT_FALSE(initialOk);
}

// GTK's font chooser, driven as a user who types a name that matches no
// font and presses Return.
extern "C" {
void gtk_container_forall(void *container, void (*callback)(void *, void *), void *data);
int g_type_check_instance_is_a(void *instance, unsigned long type);
unsigned long g_type_from_name(const char *name);
void gtk_entry_set_text(void *entry, const char *text);
char *gtk_font_chooser_get_font(void *chooser);
void gtk_dialog_response(void *dialog, int response);
}

void FindSearchEntry(void *widget, void *found) {
  void **entry = static_cast<void **>(found);
  if (*entry) return;
  if (g_type_check_instance_is_a(widget, g_type_from_name("GtkSearchEntry"))) {
    *entry = widget;
    return;
  }
  if (g_type_check_instance_is_a(widget, g_type_from_name("GtkContainer")))
    gtk_container_forall(widget, FindSearchEntry, found);
}

// OK while the chooser's search matches no font does nothing: the dialog
// stays, and cancelling it then returns no font. wx made a font of GTK's
// empty answer, and Pango complained ("desc != NULL").
TEST_F(Requesters, FontRequestOkWithNoFontChosenDoesNothing) {
  Complaints complaints;
  int step = 0;
  bool stayed = false;
  hook->Answer = [&](wxDialog *d) -> int {
    wxTimer *timer = new wxTimer;
    int ticks = 0;
    timer->Bind(wxEVT_TIMER, [&, d, timer, ticks](wxTimerEvent &) mutable {
      void *dialog = d->GetHandle();
      if (++ticks > 600) step = 9;  // a minute: give up
      if (step == 0) {
        void *entry = nullptr;
        gtk_container_forall(dialog, FindSearchEntry, &entry);
        if (entry) {
          gtk_entry_set_text(entry, "-1.5");
          step = 1;
        }
      } else if (step == 1) {
        char *font = gtk_font_chooser_get_font(dialog);
        if (!font) {
          gtk_dialog_response(dialog, GTK_OK);
          step = 2;
        }
        g_free(font);
      } else if (step == 2) {
        stayed = d->IsModal();
        step = 3;
      }
      if (step >= 3) {
        timer->Stop();
        gtk_dialog_response(dialog, GTK_CANCEL);
        d->CallAfter([timer] { delete timer; });
      }
    });
    timer->Start(100);
    return wxID_NONE;
  };
  char *result = (char *)"sentinel";
  int style = 1234;
  ASSERT_EQ(FontRequest(nullptr, "Font", 0, &result, &style, nullptr), 0);
  EXPECT_EQ(step, 3) << "the chooser's search never matched nothing";
  EXPECT_TRUE(stayed) << "OK with no font ended the dialog";
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(style, 1234);
  EXPECT_TRUE(complaints.Messages.empty()) << complaints.Messages.front();
}

TEST_F(Requesters, ColorRequestReturnsRgb) {
  struct Rgba {
    double R, G, B, A;
  };
  // The dialog is a GTK colour selection dialog; wxWidgets reads the colour
  // from its selection widget when the dialog ends with OK.
  typedef void (*RgbaFn)(void *, Rgba *);
  typedef void *(*SelectionFn)(void *);
  static SelectionFn selectionOf =
      (SelectionFn)dlsym(RTLD_DEFAULT, "gtk_color_selection_dialog_get_color_selection");
  static RgbaFn getRgba = (RgbaFn)dlsym(RTLD_DEFAULT, "gtk_color_selection_get_current_rgba");
  static RgbaFn setRgba = (RgbaFn)dlsym(RTLD_DEFAULT, "gtk_color_selection_set_current_rgba");
  ASSERT_TRUE(selectionOf && getRgba && setRgba);
  Rgba initial = {};
  hook->Answer = [&](wxDialog *d) -> int {
    if (!As<wxColourDialog>(d)) return wxID_CANCEL;
    void *selection = selectionOf(d->GetHandle());
    getRgba(selection, &initial);
    Rgba chosen = {0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 1.0};
    setRgba(selection, &chosen);
    return wxID_OK;
  };
  CvTag tags[] = {{2, 0xa0b0c0}, {0, 0}};
  int result = 0;
  ASSERT_EQ(ColorRequest(nullptr, "Colour", 0, &result, tags), 0);
  EXPECT_EQ(result, 0x123456);
  EXPECT_EQ((int)(initial.R * 255 + 0.5) << 16 | (int)(initial.G * 255 + 0.5) << 8 | (int)(initial.B * 255 + 0.5),
            0xa0b0c0);

  hook->Answer = [&](wxDialog *) -> int { return wxID_CANCEL; };
  ASSERT_EQ(ColorRequest(nullptr, "Colour", 0, &result, tags), 0);
  EXPECT_EQ(result, -1);
}

// ---------------------------------------------------------------- errors while open

// A script timer that fails while the requester's dialog runs; the dialog
// is ended from inside once the error arrived.
TEST_F(Requesters, AnErrorRaisedWhileOpenIsReturnedInsteadOfTheResult) {
  MainLoopRunning = 1;  // as inside WaitEvents: errors end loops, no error box
  struct Case {
    const char *Name;
    std::function<int(bool *wrote)> Call;
    bool Native;
  } cases[] = {
      {"string",
       [](bool *wrote) {
         char *result = (char *)"sentinel";
         int error = StringRequest(nullptr, "t", "b", 0, &result, nullptr);
         *wrote = strcmp(result ? result : "", "sentinel") != 0;
         return error;
       },
       false},
      {"list",
       [](bool *wrote) {
         int result = -7;
         int error = ListRequest(nullptr, "t", "b", "a\0b\0", 0, &result, nullptr);
         *wrote = result != -7;
         return error;
       },
       false},
      {"custom labels",
       [](bool *wrote) {
         int result = -7;
         CvTag tags[] = {{2, (intptr_t)"A|B"}, {0, 0}};
         int error = SystemRequest(nullptr, "t", "b", 0x10, &result, tags);
         *wrote = result != -7;
         return error;
       },
       false},
      {"message box",
       [](bool *wrote) {
         int result = -7;
         int error = SystemRequest(nullptr, "t", "b", 2, &result, nullptr);
         *wrote = result != -7;
         return error;
       },
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    int depthInside = -1, kindInside = -1;
    bool endedEarly = false;
    hook->Answer = [&](wxDialog *d) -> int {
      depthInside = ModalDepth();
      if (HoldRecord *level = HoldOf(ModalLevelHold(1))) kindInside = level->Kind;
      Run("corvantis.timer(5, function() error('boom in a timer') end)");
      // End the dialog as a user would, once the error has been raised.
      wxTimer *poll = new wxTimer;
      poll->Bind(wxEVT_TIMER, [=, &endedEarly](wxTimerEvent &) {
        if (!ModalErrorSlot) return;
        poll->Stop();
        endedEarly = !d->IsModal() && !c.Native;
        if (c.Native) NativeResponse(d, GTK_OK);
        else d->EndModal(wxID_OK);
        d->CallAfter([poll] { delete poll; });
      });
      poll->Start(5);
      return wxID_NONE;
    };
    bool wrote = true;
    int error = c.Call(&wrote);
    EXPECT_NE(error, 0);
    EXPECT_NE(host->ErrorText(error).find("boom in a timer"), std::string::npos) << host->ErrorText(error);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(endedEarly);  // the error did not end the native level itself
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(ModalDepth(), 0);
    EXPECT_EQ(kindInside, HoldRequester);
  }
}

// ---------------------------------------------------------------- About box

TEST_F(Requesters, AboutBoxShowsTheLogoAndTheText) {
  struct Case {
    double Scale;
    int LogoWidth, LogoHeight, DialogWidth, DialogHeight;
    double LoadScale;
  } cases[] = {{1.0, 320, 203, 420, 303, 1.0}, {2.0, 640, 406, 840, 606, 1.0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Scale);
    ScaleFactor = c.Scale;
    FreeAboutImage();
    long loads = cvhost::ImageFileLoads();
    wxSize dialogSize, bitmapSize;
    wxString title, text, firstPage, secondPage;
    long from = -1, to = -1;
    hook->Answer = [&](wxDialog *d) -> int {
      title = d->GetTitle();
      dialogSize = d->GetSize();
      wxNotebook *book = dynamic_cast<wxNotebook *>(wxWindow::FindWindowByName("notebook", d));
      if (!book || book->GetPageCount() != 2) {
        ADD_FAILURE() << "no notebook of two pages";
        return wxID_OK;
      }
      firstPage = book->GetPageText(0);
      secondPage = book->GetPageText(1);
      if (wxStaticBitmap *logo = dynamic_cast<wxStaticBitmap *>(wxWindow::FindWindowByName("staticBitmap", d)))
        bitmapSize = logo->GetBitmap().GetSize();
      if (wxTextCtrl *t = dynamic_cast<wxTextCtrl *>(wxWindow::FindWindowByName("text", d))) {
        text = t->GetValue();
        t->GetSelection(&from, &to);
      }
      return wxID_OK;
    };
    EXPECT_EQ(AboutVelkara(host->Lua()), 0);
    EXPECT_EQ(title, "About Velkara");
    EXPECT_EQ(bitmapSize, wxSize(c.LogoWidth, c.LogoHeight));
    EXPECT_EQ(dialogSize, wxSize(c.DialogWidth, c.DialogHeight));
    EXPECT_EQ(firstPage, "About");
    EXPECT_EQ(secondPage, "License");
    EXPECT_TRUE(text.StartsWith("\nVelkara 2.1\n")) << text.Left(40).ToStdString();
    EXPECT_EQ(text.Find('\033'), wxNOT_FOUND);  // the codes became styles
    EXPECT_EQ(from, to);
    EXPECT_EQ(cvhost::ImageFileLoads(), loads + 1);
    EXPECT_EQ(cvhost::LastImageFileScale(), c.LoadScale);
    EXPECT_EQ(cvhost::LiveVirtualFiles(), 0);
    EXPECT_EQ(cvhost::LiveImageFiles(), 0);
    EXPECT_EQ(host->Allocations().liveByLabel.at("aboutimg"), 1);

    // The logo is loaded once.
    EXPECT_EQ(AboutVelkara(host->Lua()), 0);
    EXPECT_EQ(cvhost::ImageFileLoads(), loads + 1);
  }
  ScaleFactor = 1.0;
  FreeAboutImage();
  auto &labels = host->Allocations().liveByLabel;
  EXPECT_TRUE(labels.find("aboutimg") == labels.end() || labels.at("aboutimg") == 0);
}

TEST_F(Requesters, AboutBoxCloseBoxEndsItsLevel) {
  hook->Answer = [&](wxDialog *d) -> int {
    d->CallAfter([d] { d->Close(); });
    return wxID_NONE;
  };
  EXPECT_EQ(AboutVelkara(host->Lua()), 0);
  EXPECT_EQ(ModalErrorSlot, RegisteredErrors[MSG_Internal]);
  EXPECT_EQ(ModalDepth(), 0);
  EXPECT_EQ(hook->Shown, 1);
}

// A script error raised while the box is open ends the box and is the
// method's error, as for a requester: it is not lost.
TEST_F(Requesters, AboutBoxPassesOnAnErrorRaisedWhileItIsOpen) {
  MainLoopRunning = 1;  // as inside WaitEvents: errors end loops, no error box
  hook->Answer = [&](wxDialog *) -> int {
    Run("corvantis.timer(5, function() error('boom behind the about box') end)");
    return wxID_NONE;
  };
  int error = AboutVelkara(host->Lua());
  MainLoopRunning = 0;
  EXPECT_NE(host->ErrorText(error).find("boom behind the about box"), std::string::npos) << error;
  EXPECT_EQ(ModalDepth(), 0);
  EXPECT_EQ(hook->Shown, 1);
}

TEST_F(Requesters, AboutBoxLogoFailuresLeaveNothingBehind) {
  FreeAboutImage();
  lua_State *L = host->Lua();
  int top = lua_gettop(L);
  long live = host->Allocations().live;
  // The script cannot make the virtual file.
  Run("saved_define = definevirtualfilefromstring "
      "definevirtualfilefromstring = function() error('no virtual files here') end");
  int error = AboutVelkara(L);
  EXPECT_NE(host->ErrorText(error).find("no virtual files here"), std::string::npos);
  Run("definevirtualfilefromstring = saved_define");
  // The host cannot load it: 1000, and the virtual file is gone again.
  Run("saved_define = definevirtualfilefromstring "
      "definevirtualfilefromstring = function(data, name) return saved_define('not a png', name) end");
  EXPECT_EQ(AboutVelkara(L), HOSTERR_NOMEM);
  Run("definevirtualfilefromstring = saved_define");
  // No memory for the pixels.
  host->FailAllocation(1, true);
  EXPECT_EQ(AboutVelkara(L), HOSTERR_NOMEM);
  host->FailAllocation(0, false);
  EXPECT_EQ(hook->Shown, 0);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(host->Allocations().live, live);
  EXPECT_EQ(cvhost::LiveVirtualFiles(), 0);
  EXPECT_EQ(cvhost::LiveImageFiles(), 0);
}

// ---------------------------------------------------------------- the command's arguments

TEST_F(Requesters, RequestCommandArgumentErrors) {
  EXPECT_NE(Fails("zoad.Request('t', 'b')"), "");
  EXPECT_NE(Fails("zoad.Request('t', {}, 'OK')"), "");
  EXPECT_NE(Fails("zoad.Request('t', 'b', 'OK', {})"), "");
  EXPECT_EQ(hook->Shown, 0);
}

}  // namespace

// ---------------------------------------------------------------- texts past a screen

extern "C" {
int gtk_widget_get_mapped(void *widget);
int gtk_widget_get_allocated_width(void *widget);
int gtk_widget_get_allocated_height(void *widget);
}

// A word longer than a line is broken, and a text longer than the rows is
// cut after them with a line holding an ellipsis; a text that fits stays as
// it is.
TEST(RequesterTexts, BrokenIntoLinesAndCutAfterTheRows) {
  const wxString more = wxString::FromUTF8("\xe2\x80\xa6");
  struct Case {
    const char *Name;
    wxString Text, Expected;
  } cases[] = {
      {"fits", "two\nwords\nfit", "two\nwords\nfit"},
      {"a long word", "abcdefghijklm", "abcdef\nghijkl\nm"},
      {"a long word after a short one", "ab cdefghij", "ab cdefgh\nij"},
      {"too many lines", "a\nb\nc\nd\ne\nf", "a\nb\nc\nd\n" + more},
      {"a word of many lines", wxString('W', 100), "WWWWWW\nWWWWWW\nWWWWWW\nWWWWWW\n" + more},
      {"lines GTK wraps count", "aa bb cc dd ee ff gg hh ii jj", "aa bb cc dd ee ff gg hh\n" + more},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TextWithinLines(c.Text, 6, 4), c.Expected);
  }
}

// A requester's body of a 1 MB word, or of 100,000 lines, is shown within the
// screen: the message box was wider and taller than X takes ("Native Windows
// wider or taller than 32767 pixels") and took seconds to end.
TEST_F(Requesters, ABodyPastTheScreenIsShownWithinIt) {
  const wxSize screen = wxGetDisplaySize();
  std::string lines;
  for (int i = 0; i < 100000; i++) lines += "line\n";
  const std::string word(1 << 20, 'W');
  struct Case {
    const char *Name;
    std::function<void(const char *body)> Call;
  } cases[] = {
      {"message box", [](const char *body) { int r; SystemRequest(nullptr, "t", body, 2, &r, nullptr); }},
      {"custom labels",
       [](const char *body) {
         int r;
         CvTag tags[] = {{2, (intptr_t)"A|B"}, {0, 0}};
         SystemRequest(nullptr, "t", body, 0x10, &r, tags);
       }},
      {"string", [](const char *body) { char *r = nullptr; StringRequest(nullptr, "t", body, 0, &r, nullptr); free(r); }},
      {"list", [](const char *body) { int r; ListRequest(nullptr, "t", body, "a\0b\0", 0, &r, nullptr); }},
      // The same texts as a list's entry or a button's label are cut to the
      // screen: GTK sized the list, or the row of buttons, to the whole text.
      {"list entry",
       [](const char *text) {
         int r;
         std::string entries = std::string(text) + '\0' + "b" + '\0';
         ListRequest(nullptr, "t", "b", entries.c_str(), 0, &r, nullptr);
       }},
      {"custom label",
       [](const char *text) {
         int r;
         std::string labels = std::string(text) + "|B";
         CvTag tags[] = {{2, (intptr_t)labels.c_str()}, {0, 0}};
         SystemRequest(nullptr, "t", "b", 0x10, &r, tags);
       }},
  };
  for (const Case &c : cases) {
    for (const std::string *body : std::vector<const std::string *>{&word, &lines}) {
      SCOPED_TRACE(std::string(c.Name) + (body == &word ? ", one word" : ", many lines"));
      Complaints complaints;
      wxSize shown;
      hook->Answer = [&](wxDialog *d) -> int {
        wxTimer *poll = new wxTimer;
        int ticks = 0;
        poll->Bind(wxEVT_TIMER, [=, &shown](wxTimerEvent &) mutable {
          void *widget = d->GetHandle();
          if (!gtk_widget_get_mapped(widget) && ++ticks < 6000) return;
          shown = wxSize(gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
          poll->Stop();
          if (dynamic_cast<wxMessageDialog *>(d)) NativeResponse(d, GTK_CANCEL);
          else d->EndModal(wxID_CANCEL);
          d->CallAfter([poll] { delete poll; });
        });
        poll->Start(10);
        return wxID_NONE;
      };
      c.Call(body->c_str());
      EXPECT_GT(shown.x, 0) << "the dialog was never shown";
      EXPECT_LE(shown.x, screen.x);
      EXPECT_LE(shown.y, screen.y);
      EXPECT_TRUE(complaints.Messages.empty()) << complaints.Messages.front();
    }
  }
}
