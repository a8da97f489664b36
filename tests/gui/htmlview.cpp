// The HTML view: file URLs of script paths, creation from URL, File or
// Contents (only the first given), HTML texts based on the working
// directory, the attributes and methods that Set, Get and DoMethod reach.
// WebKit loads asynchronously: each check waits for the page it expects,
// bounded by a generous limit so that a broken load fails instead of hanging.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <memory>
#include <string>

#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "factorytest.h"
#include "velkara/backend.h"
#include "velkara/errors.h"

using namespace factorytest;

extern "C" {
void *webkit_web_context_get_default(void);
unsigned long g_signal_connect_data(void *instance, const char *signal, void (*handler)(void), void *data,
                                    void (*destroy)(void *, void *), int flags);
const char *g_get_user_cache_dir(void);
const char *g_get_user_data_dir(void);
const char *g_get_prgname(void);
}

namespace {

// Run as htmlview_downloads_folder (tests/CMakeLists.txt), the download test
// sets up a downloads folder in the program's home folder first; run as
// htmlview, the home folder has none, and WebKit would save a download into
// the home folder itself.
const bool HomeWithDownloads = getenv("VELKARA_TEST_DOWNLOADS_FOLDER") != nullptr;

::testing::Environment *const Env = ::testing::AddGlobalTestEnvironment(new Environment);

std::string Utf8(const wxString &s) { return std::string(s.utf8_str()); }

// A fresh folder that becomes the working directory for one test.
class TempCwd {
 public:
  TempCwd() {
    path_ = MakeTempFolder("velkara-html", false);
    saved_ = wxFileName::GetCwd();
    wxSetWorkingDirectory(path_);
  }
  ~TempCwd() {
    wxSetWorkingDirectory(saved_);
    wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE);
  }
  const std::string &Path() const { return path_; }
  // Writes a page with a title and a body into the folder.
  std::string Page(const std::string &name, const std::string &title, const std::string &body = "") {
    std::string file = path_ + "/" + name;
    wxFileName::Mkdir(wxFileName(file).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream(file) << "<html><head><title>" << title << "</title></head><body>" << body
                        << "</body></html>";
    return file;
  }

 private:
  std::string path_;
  wxString saved_;
};

class HtmlView : public ::testing::Test {
 protected:
  void SetUp() override {
    window = scene.Frame();
    frame = (wxFrame *)window->BackendObject;
    frame->Show();
  }

  wxWebView *Make(std::vector<TagPair> tags) {
    ZoadObject *o = scene.Record(ClassHTMLview, tags);
    wxObject *made = scene.Widget("HTMLview.mcc", window, o);
    return made ? KindCast<wxWebView>(made) : nullptr;
  }

  // Waits until the view shows a finished page with this title.
  static bool WaitForTitle(wxWebView *web, const std::string &title) {
    return WaitFor([&] { return !web->IsBusy() && Utf8(web->GetCurrentTitle()) == title; });
  }

  Scene scene;
  ZoadObject *window = nullptr;
  wxFrame *frame = nullptr;
};

TEST(HtmlFileUrl, PathsBecomeAbsoluteFileUrls) {
  TempCwd cwd;
  const std::string home = Utf8(wxGetHomeDir());
  struct Case {
    std::string path, url;
  } cases[] = {
      {"docs/../index.html", "file://" + cwd.Path() + "/index.html"},
      {"./a/./b.html", "file://" + cwd.Path() + "/a/b.html"},
      {"/opt/app/x.html", "file:///opt/app/x.html"},
      {"~/page.html", "file://" + home + "/page.html"},
      {"a b.html", "file://" + cwd.Path() + "/a%20b.html"},
      // "file:/" inside the path is part of the path, not a scheme to fix.
      {"/tmp/file:/x.html", "file:///tmp/file:/x.html"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Utf8(HtmlFileUrl(wxString::FromUTF8(c.path.c_str()))), c.url);
  }
}

TEST_F(HtmlView, ContentsAreShownWithTheWorkingDirectoryAsBase) {
  TempCwd cwd;
  wxWebView *web = Make({{TAG_Contents, (intptr_t) "<html><head><title>From text</title></head>"
                                                   "<body><p>needle</p></body></html>"}});
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->GetParent(), (wxWindow *)window->ContainerWindow);
  ASSERT_TRUE(WaitForTitle(web, "From text"));
  // The base is the folder taken as a full path: no trailing '/'.
  EXPECT_EQ(Utf8(web->GetCurrentURL()), "file://" + cwd.Path());

  // Get reaches the title through the view's host string buffer.
  intptr_t out = 0;
  EXPECT_EQ(GetHtmlViewAttr(web, TAG_HTMLview_Title, &out), 0);
  ASSERT_NE(out, 0);
  EXPECT_STREQ((const char *)out, "From text");
  EXPECT_EQ(GetHtmlViewAttr(web, TAG_Contents, &out), 0);
  ASSERT_NE(out, 0);
  EXPECT_NE(strstr((const char *)out, "needle"), nullptr);

  // Set replaces the page.
  EXPECT_EQ(SetHtmlViewAttr(web, TAG_Contents, (intptr_t) "<title>Second</title>"), 0);
  EXPECT_TRUE(WaitForTitle(web, "Second"));
}

TEST_F(HtmlView, AFileIsLoadedRelativeToTheWorkingDirectory) {
  TempCwd cwd;
  cwd.Page("page one.html", "Page one");
  wxWebView *web = Make({{TAG_HTMLview_File, (intptr_t) "sub/../page one.html"}});
  ASSERT_NE(web, nullptr);
  ASSERT_TRUE(WaitForTitle(web, "Page one"));
  EXPECT_EQ(Utf8(web->GetCurrentURL()), "file://" + cwd.Path() + "/page%20one.html");
  intptr_t out = 0;
  EXPECT_EQ(GetHtmlViewAttr(web, TAG_HTMLview_URL, &out), 0);
  ASSERT_NE(out, 0);
  EXPECT_EQ(std::string((const char *)out), "file://" + cwd.Path() + "/page%20one.html");
}

// A File that is there but is no regular file (a FIFO nobody writes, a
// folder) is not handed to WebKit: the view shows an empty page, and the
// next file loads as usual.
TEST_F(HtmlView, AFileThatIsNoRegularFileShowsAnEmptyPage) {
  TempCwd cwd;
  cwd.Page("page.html", "Regular");
  ASSERT_EQ(mkfifo((cwd.Path() + "/fifo.html").c_str(), 0600), 0);
  ASSERT_TRUE(wxFileName::Mkdir(cwd.Path() + "/folder.html"));
  for (const char *name : {"fifo.html", "folder.html"}) {
    SCOPED_TRACE(name);
    wxWebView *web = Make({{TAG_HTMLview_File, (intptr_t)name}});
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !web->IsBusy(); }));
    EXPECT_EQ(Utf8(web->GetCurrentURL()), "about:blank");
    EXPECT_EQ(SetHtmlViewAttr(web, TAG_HTMLview_File, (intptr_t) "page.html"), 0);
    EXPECT_TRUE(WaitForTitle(web, "Regular"));
  }
}

// Every file under the folder, with its size.
std::map<std::string, uintmax_t> FilesUnder(const std::string &folder) {
  std::map<std::string, uintmax_t> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    files[it->path().string()] = it->is_regular_file(error) ? it->file_size(error) : 0;
  }
  return files;
}

// WebKit keeps its caches and site data in folders of its own named after
// the program, and fills them whenever it likes (its cache storage may only
// be set up at the second page): files there are no downloads.
bool WebKitsOwn(const std::string &path) {
  const char *program = g_get_prgname();
  if (!program) return false;
  for (const char *base : {g_get_user_cache_dir(), g_get_user_data_dir()}) {
    const std::string own = std::string(base) + "/" + program + "/";
    if (path.compare(0, own.size(), own) == 0) return true;
  }
  return false;
}

// The downloads WebKit started and the ones that ended (saved, failed or
// cancelled), as its signals tell them.
int DownloadsStarted = 0, DownloadsEnded = 0;
void DownloadEnded(void *, void *) { DownloadsEnded++; }
void DownloadStarted(void *, void *download, void *) {
  DownloadsStarted++;
  g_signal_connect_data(download, "finished", (void (*)(void))DownloadEnded, nullptr, nullptr, 0);
}

// A page whose own script clicks a link with a download attribute, shown as
// Contents and as a File: WebKit starts a download each time, and it ends
// without a file anywhere under the home folder or the working folder.
TEST_F(HtmlView, APageCannotSaveFiles) {
  TempCwd cwd;
  const std::string home = Utf8(wxGetHomeDir());
  ASSERT_EQ(home, getenv("HOME"));
  if (HomeWithDownloads && !wxFileName::DirExists(home + "/Downloads")) {
    // (GLib reads the setting when it is first asked for the folder.)
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(mkdir((home + "/Downloads").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((home + "/.config").c_str(), 0700), 0);
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
  }
  static bool watching = false;
  if (!watching)
    g_signal_connect_data(webkit_web_context_get_default(), "download-started", (void (*)(void))DownloadStarted,
                          nullptr, nullptr, 0);
  watching = true;
  const std::string page =
      "<html><head><title>Clicks</title></head><body>"
      "<a id='save' download='plain.txt' href='data:text/plain,x'>save</a>"
      "<script>document.getElementById('save').click()</script></body></html>";
  std::ofstream(cwd.Path() + "/clicks.html") << page;
  struct Case {
    const char *name;
    TagPair tag;
  } cases[] = {{"Contents", {TAG_Contents, (intptr_t)page.c_str()}},
               {"File", {TAG_HTMLview_File, (intptr_t) "clicks.html"}}};
  // A first page makes WebKit set up what it keeps of its own in the home
  // folder (its caches), which is not what this test looks for.
  wxWebView *first = Make({{TAG_Contents, (intptr_t) "<title>First</title>"}});
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(WaitForTitle(first, "First"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, uintmax_t> homeBefore = FilesUnder(home), cwdBefore = FilesUnder(cwd.Path());
    int started = DownloadsStarted, ended = DownloadsEnded;
    wxWebView *web = Make({c.tag});
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(WaitForTitle(web, "Clicks"));
    ASSERT_TRUE(WaitFor([&] { return DownloadsStarted > started && DownloadsEnded > ended; }))
        << "WebKit started no download, or it never ended";
    std::map<std::string, uintmax_t> homeAfter = FilesUnder(home), cwdAfter = FilesUnder(cwd.Path());
    for (const auto &file : homeAfter)
      EXPECT_TRUE(homeBefore.count(file.first) || WebKitsOwn(file.first)) << "new file " << file.first;
    EXPECT_EQ(cwdAfter, cwdBefore);
  }
}

TEST_F(HtmlView, OnlyTheFirstOfUrlFileAndContentsIsLoaded) {
  TempCwd cwd;
  std::string a = cwd.Page("a.html", "By URL");
  cwd.Page("b.html", "By file");
  std::string url = "file://" + a;
  const char *contents = "<title>By contents</title>";
  struct Case {
    std::vector<TagPair> tags;
    const char *title;
  } cases[] = {
      {{{TAG_Contents, (intptr_t)contents}, {TAG_HTMLview_URL, (intptr_t)url.c_str()}}, "By URL"},
      {{{TAG_HTMLview_File, (intptr_t) "b.html"}, {TAG_HTMLview_URL, (intptr_t)url.c_str()}}, "By URL"},
      {{{TAG_Contents, (intptr_t)contents}, {TAG_HTMLview_File, (intptr_t) "b.html"}}, "By file"},
      {{{TAG_Contents, (intptr_t)contents}}, "By contents"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    wxWebView *web = Make(c.tags);
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(WaitForTitle(web, c.title));
  }
}

TEST_F(HtmlView, HistoryAndSearch) {
  TempCwd cwd;
  cwd.Page("one.html", "One", "<p>the first haystack</p>");
  cwd.Page("two.html", "Two", "<p>Needle in the second</p>");
  wxWebView *web = Make({{TAG_HTMLview_File, (intptr_t) "one.html"}});
  ASSERT_NE(web, nullptr);
  ASSERT_TRUE(WaitForTitle(web, "One"));
  auto Method = [&](std::vector<intptr_t> words, int *error = nullptr) {
    int e = -1;
    intptr_t r = DoHtmlViewMethod(web, words.data(), &e);
    if (error) *error = e;
    else EXPECT_EQ(e, 0);
    return r;
  };
  auto Flag = [&](uint32_t tag) {
    intptr_t out = -1;
    EXPECT_EQ(GetHtmlViewAttr(web, tag, &out), 0);
    return out;
  };
  EXPECT_EQ(SetHtmlViewAttr(web, TAG_HTMLview_File, (intptr_t) "two.html"), 0);
  ASSERT_TRUE(WaitForTitle(web, "Two"));
  EXPECT_TRUE(WaitFor([&] { return Flag(TAG_CanGoBack) == 1; }));

  // Search: case-sensitive (1) and backwards (4) flags; repeating a search
  // (the next match) answers as the search did.
  struct Search {
    const char *text;
    intptr_t flags, found;
  } searches[] = {
      {"needle", 0, 1}, {"needle", 0, 1}, {"needle", 4, 1}, {"needle", 1, 0}, {"needle", 1, 0},
      {"Needle", 5, 1}, {"haystack", 0, 0}, {"haystack", 0, 0}, {"", 0, 0},   {"second", 0, 1},
  };
  for (const Search &s : searches) {
    SCOPED_TRACE(std::string(s.text) + " " + std::to_string(s.flags));
    EXPECT_EQ(Method({(intptr_t)0xad00301f, (intptr_t)s.text, s.flags}), s.found);
  }

  Method({(intptr_t)0x80000078});
  ASSERT_TRUE(WaitForTitle(web, "One"));
  EXPECT_TRUE(WaitFor([&] { return Flag(TAG_CanGoForward) == 1; }));
  Method({(intptr_t)0x80000079});
  ASSERT_TRUE(WaitForTitle(web, "Two"));
  // WebKit keeps its back and forward list: ClearHistory only must not fail.
  Method({(intptr_t)0x8000007e});
  Method({(intptr_t)0xad003019});
  EXPECT_TRUE(WaitForTitle(web, "Two"));

  int error = 0;
  Method({(intptr_t)0x8000002b}, &error);
  EXPECT_EQ(error, HOSTERR_WRONG_USAGE);
}

TEST_F(HtmlView, GoingBackOrForwardWithoutHistoryDoesNothing) {
  wxWebView *web = Make({});
  ASSERT_NE(web, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !web->IsBusy(); }));
  for (intptr_t id : {(intptr_t)0x80000078, (intptr_t)0x80000079}) {
    intptr_t message[1] = {id};
    int error = -1;
    DoHtmlViewMethod(web, message, &error);
    EXPECT_EQ(error, 0);
  }
  // A script's answer comes from the page's process after it has taken
  // everything asked of it before: had a step gone anywhere, it would have
  // started by then.
  auto answered = std::make_shared<bool>(false);
  web->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT, [answered](wxWebViewEvent &) { *answered = true; });
  web->RunScriptAsync("1");
  ASSERT_TRUE(WaitFor([&] { return *answered; })) << "the page never answered a script";
  ASSERT_TRUE(LoopWentPast());
  EXPECT_EQ(Utf8(web->GetCurrentURL()), "about:blank");
  EXPECT_FALSE(web->CanGoBack());
}

TEST_F(HtmlView, OtherObjectsAreRefused) {
  void *frameObject = window->BackendObject;
  intptr_t out = 5;
  EXPECT_EQ(LoadHtmlFile(frameObject, "x.html"), HOSTERR_WRONG_USAGE);
  EXPECT_EQ(SetHtmlContents(nullptr, "x"), HOSTERR_WRONG_USAGE);
  EXPECT_EQ(LoadHtmlURL(frameObject, "about:blank"), HOSTERR_WRONG_USAGE);
  EXPECT_EQ(GetHtmlViewAttr(frameObject, TAG_HTMLview_Title, &out), HOSTERR_WRONG_USAGE);
  EXPECT_EQ(out, 5);
  intptr_t message[1] = {(intptr_t)0xad003019};
  int error = 0;
  DoHtmlViewMethod(frameObject, message, &error);
  EXPECT_EQ(error, HOSTERR_WRONG_USAGE);
}

}  // namespace
