// The plug-in's life-cycle entry points against the stand-in host, without
// starting wxWidgets.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <wx/app.h>
#include "testsupport.h"
#include "velkara/commands.h"
#include "velkara/entry.h"
#include "velkara/errors.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"

namespace {

// Fixture that clears the plug-in's global state before and after each test, so the info record
// pointer, registered codes and string mode never carry over; tests that loop over cases must call
// ResetPluginState themselves.
class EntryPoints : public ::testing::Test {
 protected:
  void SetUp() override { ResetPluginState(); }
  void TearDown() override { ResetPluginState(); }
  // Builds a zeroed info record with only the host version fields set; InitPlugin reads these to
  // decide whether to load, then overwrites them.
  CvPluginInfo Info(uint32_t version, uint32_t revision) {
    CvPluginInfo info{};
    info.HostVersion = version;
    info.HostRevision = revision;
    return info;
  }
  // The default host; tests that need a particular interface version build their own.
  cvhost::Host host;
};

TEST_F(EntryPoints, NullRootFillsTheRecordAndRegistersNothing) {
  CvPluginInfo info = Info(10, 0);
  // With no root the plug-in still loads and fills every field, rewriting the host version fields
  // to 9.0, but calls nothing on any host.
  EXPECT_EQ(InitPlugin(&info, nullptr), 1);
  EXPECT_EQ(info.Capabilities, 0x423c02u);
  EXPECT_EQ(info.Version, 2u);
  EXPECT_EQ(info.Revision, 1u);
  EXPECT_EQ(info.HostVersion, 9u);
  EXPECT_EQ(info.HostRevision, 0u);
  EXPECT_STREQ(info.Name, "Velkara");
  EXPECT_STREQ(info.ModuleName, "velkara");
  EXPECT_STREQ(info.Description, "The Cross-Platform GUI Toolkit for Corvantis");
  EXPECT_STREQ(info.Date, "24.10.21");
  EXPECT_STREQ(info.HelpFile, "Velkara/index.html");
  EXPECT_EQ(info.Word12, 0);
  EXPECT_TRUE(info.Author && info.Notice && info.Url);
  // The plug-in keeps a pointer to the caller's record, not a copy.
  EXPECT_EQ(PluginInfoRecord, &info);
  // Nothing was registered: no messages, no event handler, and the need-require code stays 0.
  EXPECT_TRUE(host.RegisteredMessages().empty());
  EXPECT_EQ(host.LiveEventHandlers(), 0);
  EXPECT_EQ(RegisteredErrors[MSG_NeedRequire], 0);
}

TEST_F(EntryPoints, VersionGateAndStringMode) {
  struct Case { uint32_t version, revision; int loads; int utf8; };
  // Versions below 5.2 are refused; 5.2 up to any 6.x loads with string mode 0; 7.0 and above
  // loads with mode 1. For example, 5.1 fails the gate and leaves the record as given, while 6.9
  // loads in mode 0. A utf8 of -1 marks a refused case, where the mode is not checked.
  const Case cases[] = {
      {4, 9, 0, -1}, {5, 0, 0, -1}, {5, 1, 0, -1}, {5, 2, 1, 0},
      {6, 0, 1, 0},  {6, 9, 1, 0},  {7, 0, 1, 1},  {10, 0, 1, 1},
  };
  for (const Case &c : cases) {
    // Needed per case because the fixture resets only once per test.
    ResetPluginState();
    HostStringMode = 7;  // a refused load must leave it untouched
    CvPluginInfo info = Info(c.version, c.revision);
    EXPECT_EQ(InitPlugin(&info, host.Root()), c.loads) << c.version << "." << c.revision;
    if (!c.loads) {
      EXPECT_EQ(HostStringMode, 7);
      EXPECT_EQ(info.HostVersion, c.version) << "a refused load writes nothing";
      EXPECT_EQ(PluginInfoRecord, nullptr);
    } else {
      EXPECT_EQ(HostStringMode, c.utf8) << c.version << "." << c.revision;
    }
  }
}

TEST_F(EntryPoints, AllMessagesRegisteredInOrderWithDistinctCodes) {
  CvPluginInfo info = Info(10, 0);
  ASSERT_EQ(InitPlugin(&info, host.Root()), 1);
  ASSERT_EQ(host.RegisteredMessages().size(), 87u);
  std::set<int> codes;
  // Message numbers run from 1 while the host's list is indexed from 0, hence i - 1; each stored
  // code must be the one the host handed back for that exact text, and no two may be equal.
  for (int i = 1; i <= 87; i++) {
    EXPECT_EQ(host.RegisteredMessages()[i - 1], ErrorMessageTexts[i]) << i;
    EXPECT_EQ(RegisteredErrors[i], host.CodeOfMessage(ErrorMessageTexts[i])) << i;
    EXPECT_NE(RegisteredErrors[i], 0);
    codes.insert(RegisteredErrors[i]);
  }
  EXPECT_EQ(codes.size(), 87u);
  // Slot 79 holds message 80, the need-require text.
  EXPECT_EQ(host.RegisteredMessages()[79],
            "You need to @REQUIRE this plugin before you can call its functions!");
  EXPECT_EQ(host.RegisteredMessages()[17], "Cannot find ZOAD object \"%s\"!");
}

TEST_F(EntryPoints, FailWithArgumentsGiveTheHostsText) {
  CvPluginInfo info = Info(10, 0);
  ASSERT_EQ(InitPlugin(&info, host.Root()), 1);
  // Each FailWith helper returns a registered code and sets the argument the host substitutes into
  // that message's text.
  EXPECT_EQ(host.ErrorText(FailWithString(MSG_ObjectNotFound, "foo")),
            "Cannot find ZOAD object \"foo\"!");
  EXPECT_EQ(host.ErrorText(FailWithNumber(MSG_Syntax, 12)), "Syntax error in line 12!");
  // FailWithFormat applies its own format to the arguments first, and the resulting string fills
  // the message's single placeholder.
  EXPECT_EQ(host.ErrorText(FailWithFormat(MSG_UnknownAttribute, "\"%s\" in line %d!", "foo", 7)),
            "Unknown attribute \"foo\" in line 7!");
  // A 5000-character name checks that the composed argument is cut short: the text keeps its fixed
  // beginning but stays under 1100 bytes.
  std::string longName(5000, 'x');
  std::string text = host.ErrorText(FailWithFormat(MSG_UnknownElement, "<%s> in line %d!",
                                                   longName.c_str(), 3));
  EXPECT_EQ(text.compare(0, 17, "Unknown element <"), 0);
  EXPECT_LT(text.size(), 1100u) << "a composed argument is bounded";
}

TEST_F(EntryPoints, CallbacksFromInterface81) {
  struct Case { int version, revision; int callbacks; };
  // The host's interface version decides the callbacks: 8.1 and above gets two, 8.0 and 7.5 none,
  // while the event handler is always added. The info record stays at 10.0 so every case passes
  // the load gate.
  const Case cases[] = {{8, 0, 0}, {8, 1, 2}, {9, 0, 2}, {7, 5, 0}};
  for (const Case &c : cases) {
    // A fresh host per case, so its counts start at zero.
    cvhost::Host h;
    h.SetInterfaceVersion(c.version, c.revision);
    ResetPluginState();
    CvPluginInfo info = Info(10, 0);
    ASSERT_EQ(InitPlugin(&info, h.Root()), 1);
    EXPECT_EQ(h.LiveEventHandlers(), 1);
    EXPECT_EQ(h.LiveCallbacks(), c.callbacks) << c.version << "." << c.revision;
  }
}

TEST_F(EntryPoints, StringModeCallbackSetsTheMode) {
  CvPluginInfo info = Info(10, 0);
  ASSERT_EQ(InitPlugin(&info, host.Root()), 1);
  // Loading as 10.0 starts in mode 1; the host's callbacks then switch it either way.
  EXPECT_EQ(HostStringMode, 1);
  host.CallStringModeCallbacks(0);
  EXPECT_EQ(HostStringMode, 0);
  host.CallStringModeCallbacks(1);
  EXPECT_EQ(HostStringMode, 1);
}

TEST_F(EntryPoints, ClosePluginRemovesOnlyFrom81) {
  {
    cvhost::Host h;
    h.SetInterfaceVersion(8, 0);
    CvPluginInfo info = Info(10, 0);
    ASSERT_EQ(InitPlugin(&info, h.Root()), 1);
    ClosePlugin();
    EXPECT_EQ(h.removeHandlerCalls, 0) << "below 8.1 not even the event handler is removed";
    EXPECT_EQ(h.unregisterCallbackCalls, 0);
    EXPECT_EQ(h.LiveEventHandlers(), 1);
  }
  // Clears the first load's handles so they cannot reach the second host.
  ResetPluginState();
  {
    cvhost::Host h;
    h.SetInterfaceVersion(8, 1);
    CvPluginInfo info = Info(10, 0);
    ASSERT_EQ(InitPlugin(&info, h.Root()), 1);
    ClosePlugin();
    // One handler removed and two callbacks unregistered, matching what was registered at load,
    // leaving none live.
    EXPECT_EQ(h.removeHandlerCalls, 1);
    EXPECT_EQ(h.unregisterCallbackCalls, 2);
    EXPECT_EQ(h.LiveEventHandlers(), 0);
    EXPECT_EQ(h.LiveCallbacks(), 0);
  }
}

TEST_F(EntryPoints, ClosePluginWithoutRootDoesNothing) {
  // Loaded by a host that registered the handler and callbacks, then loaded
  // again without a root: the handles of the first load are not the second
  // host's, and no host may be called through them.
  cvhost::Host h;
  h.SetInterfaceVersion(8, 1);
  CvPluginInfo info = Info(10, 0);
  ASSERT_EQ(InitPlugin(&info, h.Root()), 1);
  ASSERT_EQ(h.LiveEventHandlers(), 1);
  CvPluginInfo again = Info(10, 0);
  ASSERT_EQ(InitPlugin(&again, nullptr), 1);
  ClosePlugin();
  EXPECT_EQ(h.removeHandlerCalls, 0);
  EXPECT_EQ(h.unregisterCallbackCalls, 0);
  EXPECT_EQ(h.LiveEventHandlers(), 1);
  // The fixture's default host, never used for a load here, is not called either.
  EXPECT_EQ(host.removeHandlerCalls, 0);
  EXPECT_EQ(host.unregisterCallbackCalls, 0);
}

TEST_F(EntryPoints, GetExtensions) {
  struct Case { int query, result; };
  // Only exact query values give a result: 2 gives 4 and 2048 gives 12, while 2050, holding both
  // of those bits, gives 0 like any other value.
  const Case cases[] = {{2, 4}, {2048, 12}, {1, 0}, {0, 0}, {4, 0}, {2050, 0}};
  for (const Case &c : cases) EXPECT_EQ(GetExtensions(c.query), c.result) << c.query;
}

TEST_F(EntryPoints, ScriptLibraryTables) {
  EXPECT_STREQ(GetBaseTable(), "zoad");
  const char *names[] = {"CreateApp",    "FreeApp",    "Set",        "Get",
                         "DoMethod",     "Request",    "Notify",     "CreateObject",
                         "FreeObject",   "HaveObject", "CreateDialog", "FreeDialog",
                         "FreeImage",    "UpdateImage"};
  const CvCommand *cmds = GetCommands();
  const CvHelpString *help = GetHelpStrings();
  // The command and help tables run in parallel by index; each help text must contain a dot, the
  // command's name and an opening parenthesis.
  for (int i = 0; i < 14; i++) {
    EXPECT_STREQ(cmds[i].Name, names[i]);
    EXPECT_NE(cmds[i].Handler, nullptr);
    std::string text = help[i].Text;
    EXPECT_NE(text.find(std::string(".") + names[i] + "("), std::string::npos) << text;
    EXPECT_EQ(help[i].Zero, 0);
  }
  // The command table ends with an entry whose name and handler are both null.
  EXPECT_EQ(cmds[14].Name, nullptr);
  EXPECT_EQ(cmds[14].Handler, nullptr);
  EXPECT_STREQ(help[10].Text, "zoad.CreateDialog(xml$[,parent$] -- create dialog object from an XML source");
  const CvConstant *k = GetConstants();
  // The constants table holds only its terminating entry.
  EXPECT_EQ(k[0].Name, nullptr);
  EXPECT_EQ(k[0].Value, 0);
}

TEST_F(EntryPoints, CommandsRefuseBeforeRequire) {
  CvPluginInfo info = Info(10, 0);
  ASSERT_EQ(InitPlugin(&info, host.Root()), 1);
  const int needRequire = RegisteredErrors[MSG_NeedRequire];
  struct Case { const char *name; bool refuses; };
  // Before a require, the first twelve commands return the need-require code; FreeImage and
  // UpdateImage skip that check and return some other value.
  const Case cases[] = {
      {"CreateApp", true},    {"FreeApp", true},    {"Set", true},         {"Get", true},
      {"DoMethod", true},     {"Request", true},    {"Notify", true},      {"CreateObject", true},
      {"FreeObject", true},   {"HaveObject", true}, {"CreateDialog", true}, {"FreeDialog", true},
      {"FreeImage", false},   {"UpdateImage", false},
  };
  const CvCommand *cmds = GetCommands();
  for (int i = 0; i < 14; i++) {
    // Stops the loop if the table order ever departs from the cases, since each case is matched by
    // index.
    ASSERT_STREQ(cmds[i].Name, cases[i].name);
    int r = cmds[i].Handler(host.Lua());
    if (cases[i].refuses) EXPECT_EQ(r, needRequire) << cases[i].name;
    else EXPECT_NE(r, needRequire) << cases[i].name;
  }
  EXPECT_EQ(host.ErrorText(needRequire),
            "You need to @REQUIRE this plugin before you can call its functions!");
}

// Options are all checked before anything starts.
TEST_F(EntryPoints, UnknownOptionNamesItAndStartsNothing) {
  CvPluginInfo info = Info(10, 0);
  ASSERT_EQ(InitPlugin(&info, host.Root()), 1);
  // Options form a linked list through their first field: first points at second, and second ends
  // the list.
  CvRequireOption second{nullptr, "bogus", 0, 0, 1.0};
  CvRequireOption first{&second, "ScaleGUI", 0, 0, 0.0};
  int flags = -1;
  CvTag tags[] = {{CV_REQUIRE_FLAGS_OUT, (intptr_t)&flags}, {CV_REQUIRE_OPTIONS, (intptr_t)&first}, {0, 0}};
  // Every option is checked before any is applied, so the unknown second option rejects the call
  // with code 1222, whose host text names that option.
  EXPECT_EQ(RequirePlugin(host.Lua(), 0, 0, 0, tags), 1222);
  EXPECT_EQ(host.ErrorText(1222), "Unknown option \"bogus\"!");
  // On failure the out-flags tag is not written, so the -1 sentinel remains.
  EXPECT_EQ(flags, -1);
  EXPECT_EQ(RequireFlag, 0);
  EXPECT_EQ(BackendStarted, 0);
  EXPECT_EQ(wxTheApp, nullptr) << "wxWidgets must not have been started";
  EXPECT_TRUE(host.pluginKindCalls.empty());
  // ScaleGui keeps its value of 1 even though ScaleGUI came earlier in the list.
  EXPECT_EQ(ScaleGui, 1) << "the known option before the unknown one is not applied";
}

// Once the backend has been started, a later require does not start it
// again; here it was never really started, so wxWidgets stays down.
TEST_F(EntryPoints, RequireDoesNotStartTheBackendTwice) {
  CvPluginInfo info = Info(10, 0);
  ASSERT_EQ(InitPlugin(&info, host.Root()), 1);
  // Pretends the backend is already running, so the require takes the path that skips starting it.
  BackendStarted = 1;
  int flags = 0;
  CvTag tags[] = {{CV_REQUIRE_FLAGS_OUT, (intptr_t)&flags}, {0, 0}};
  EXPECT_EQ(RequirePlugin(host.Lua(), 0, 0, 0, tags), 0);
  EXPECT_EQ(wxTheApp, nullptr);
  // On success the flags tag receives 3 and RequireFlag is set, which unlocks the commands.
  EXPECT_EQ(flags, 3);
  EXPECT_EQ(RequireFlag, 1);
  // Cleared so the pretended start does not outlive this test.
  BackendStarted = 0;
}

TEST_F(EntryPoints, RequireWithoutRootFails) {
  // With a null VM and a null tag list the call fails and leaves the require flag unset.
  EXPECT_NE(RequirePlugin(nullptr, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(RequireFlag, 0);
}

}  // namespace
