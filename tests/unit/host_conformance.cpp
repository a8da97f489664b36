// The stand-in host's script VM and event services behave as the plug-in
// relies on.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <lua.hpp>
#include "testsupport.h"
#include "velkara/purefuncs.h"

namespace {

// Fixture giving each test a host whose Lua state is seen both raw and as the VM handle with its
// function table; UseHost points the free host functions at this host.
class HostVM : public ::testing::Test {
 protected:
  // Members are built in declaration order, so host exists before L, vm and V read from it.
  HostVM() : L(host.Lua()), vm(host.Lua()), V(host.Root()->VM) { UseHost(host); }
  void Run(const char *code) {
    // On failure the Lua error message is on top of the stack and is shown in the report.
    ASSERT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1);
  }
  cvhost::Host host;
  lua_State *L;
  CvVM vm;
  CvVMTable *V;
};

TEST_F(HostVM, ProtectedCallRestoresTheStack) {
  // A value under the call that must survive it.
  lua_pushstring(L, "below");
  int top = lua_gettop(L);
  Run("function fails(a, b) error('went wrong: ' .. a .. b, 0) end");
  lua_getglobal(L, "fails");
  lua_pushstring(L, "x");
  lua_pushstring(L, "y");
  // On error the function and both arguments are gone and nothing is pushed, so the stack returns
  // to top; the error comes back as a code whose host text is the Lua message.
  int code = V->CallProtected(vm, 2, 1, 0);
  EXPECT_NE(code, 0);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_STREQ(lua_tostring(L, -1), "below");
  EXPECT_EQ(host.ErrorText(code), "went wrong: xy");

  Run("function adds(a, b) return a + b end");
  lua_getglobal(L, "adds");
  V->PushNumber(vm, 2);
  V->PushNumber(vm, 3);
  // On success the function and its arguments are replaced by one result: top + 1, holding 2 + 3 =
  // 5.
  EXPECT_EQ(V->CallProtected(vm, 2, 1, 0), 0);
  EXPECT_EQ(lua_gettop(L), top + 1);
  EXPECT_EQ(V->ToNumber(vm, -1), 5);
}

TEST_F(HostVM, ArgumentChecksReturnCodesNamingTheArgument) {
  // The command name set here appears in the argument error texts.
  host.SetCurrentCommand("Set");
  lua_settop(L, 0);
  lua_pushstring(L, "id");
  lua_pushnil(L);
  lua_pushboolean(L, 1);
  // The stack is now 1 "id", 2 nil, 3 true, 4 "12.5"; index 5 lies past the top.
  lua_pushstring(L, "12.5");
  const char *s = nullptr;
  double d = -1;
  EXPECT_EQ(V->CheckStringArg(vm, 1, &s, nullptr), 0);
  EXPECT_STREQ(s, "id");
  int code = V->CheckStringArg(vm, 2, &s, nullptr);
  ASSERT_NE(code, 0);
  EXPECT_EQ(host.ErrorText(code), "bad argument #2 to 'Set' (string expected, got nil)");
  // An index past the top is reported as "no value" rather than nil.
  code = V->CheckNumberArg(vm, 5, &d);
  EXPECT_EQ(host.ErrorText(code), "bad argument #5 to 'Set' (number expected, got no value)");
  EXPECT_EQ(V->CheckNumberArg(vm, 3, &d), 0);
  EXPECT_EQ(d, 1) << "booleans read as 1/0";
  // A numeric string converts; the non-numeric string at index 1 fails.
  EXPECT_EQ(V->CheckNumberArg(vm, 4, &d), 0);
  EXPECT_EQ(d, 12.5);
  EXPECT_NE(V->CheckNumberArg(vm, 1, &d), 0);
  // Optional arguments take the default both for nil and for an index past the top.
  EXPECT_EQ(V->OptNumberArg(vm, 2, 7, &d), 0);
  EXPECT_EQ(d, 7);
  EXPECT_EQ(V->OptStringArg(vm, 9, "def", &s, nullptr), 0);
  EXPECT_STREQ(s, "def");
  EXPECT_EQ(lua_gettop(L), 4) << "checks leave the stack alone";
}

TEST_F(HostVM, IndicesTypesAndTables) {
  lua_settop(L, 0);
  Run("answer = 42");
  V->GetField(vm, CV_GLOBALSINDEX, "answer");
  EXPECT_EQ(V->Type(vm, -1), CV_TNUMBER);
  EXPECT_EQ(V->ToNumber(vm, -1), 42);
  EXPECT_EQ(V->Type(vm, 5), -1) << "an index above the top is no value";
  EXPECT_EQ(V->ToString(vm, 5, nullptr), nullptr);
  V->NewTable(vm);
  V->PushString(vm, "v");
  V->SetField(vm, -2, "k");
  V->PushNumber(vm, 9);
  V->RawSetI(vm, -2, 1);
  V->GetField(vm, -1, "k");
  EXPECT_STREQ(V->ToString(vm, -1, nullptr), "v");
  // A top of -2 drops one value, as lua_settop does.
  V->SetTop(vm, -2);
  V->RawGetI(vm, -1, 1);
  EXPECT_EQ(V->ToNumber(vm, -1), 9);
  V->SetTop(vm, -2);
  // Operations on a value that is not a table do nothing and do not raise.
  V->PushNumber(vm, 1);
  V->PushString(vm, "x");
  V->SetField(vm, -2, "k");
  V->GetField(vm, -1, "k");
  EXPECT_EQ(V->Type(vm, -1), CV_TNIL);
  // Four values remain: answer, the table, the number 1 and the nil just read, so SetField still
  // popped "x" although it set nothing.
  EXPECT_EQ(V->GetTop(vm), 4);
}

TEST_F(HostVM, RegistryReferences) {
  lua_settop(L, 0);
  V->PushString(vm, "kept");
  // RefCreate pops the value it stores, leaving the stack empty.
  int ref = V->RefCreate(vm);
  EXPECT_NE(ref, CV_NOREF);
  EXPECT_EQ(V->GetTop(vm), 0);
  V->RefPush(vm, ref);
  EXPECT_STREQ(V->ToString(vm, -1, nullptr), "kept");
  V->RefFree(vm, ref);
  V->PushNil(vm);
  // A nil value gives CV_NOREF instead of a reference, and pushing CV_NOREF yields nil.
  EXPECT_EQ(V->RefCreate(vm), CV_NOREF);
  V->RefPush(vm, CV_NOREF);
  EXPECT_EQ(V->Type(vm, -1), CV_TNIL);
}

TEST_F(HostVM, ConstantsAndCatalog) {
  Run("corvantis.constant('MyValue', 12) corvantis.constant('#Title', 'hello')"
      " corvantis.catalog{[3] = 'drei'}");
  double n = 0;
  const char *s = nullptr;
  // Lookup ignores case and a leading '#': "#MYVALUE" finds MyValue, and "title" finds "#Title".
  EXPECT_EQ(V->FindConstant(vm, "#MYVALUE", &n, &s), CV_CONST_NUMBER);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(V->FindConstant(vm, "title", &n, &s), CV_CONST_STRING);
  EXPECT_STREQ(s, "hello");
  EXPECT_EQ(V->FindConstant(vm, "missing", &n, &s), CV_CONST_MISSING);
  const char *def = "default";
  EXPECT_STREQ(GetCatalogString(3, def), "drei");
  EXPECT_EQ(GetCatalogString(4, def), def) << "the default pointer itself";
}

TEST_F(HostVM, AppInfoTags) {
  Run("corvantis.appinfo{title = 'T', version = '1.2', author = 'A'}");
  const char *v[5] = {};
  CvTag tags[] = {{26, (intptr_t)&v[0]}, {29, (intptr_t)&v[1]}, {27, (intptr_t)&v[2]},
                  {28, (intptr_t)&v[3]}, {30, (intptr_t)&v[4]}, {0, 0}};
  // Returns how many tags were answered; while app info is set all five are, and a tag whose value
  // was never given gets an empty string.
  EXPECT_EQ(QueryHostTags(tags), 5);
  EXPECT_STREQ(v[0], "T");
  EXPECT_STREQ(v[1], "A");
  EXPECT_STREQ(v[2], "1.2");
  EXPECT_STREQ(v[3], "");
  Run("corvantis.appinfo(false)");
  // Once app info is cleared, no tag is answered.
  EXPECT_EQ(QueryHostTags(tags), 0);
}

TEST_F(HostVM, AllocationsVisibleToScripts) {
  void *a = HostAlloc(8, "zo");
  // The script sees live counts per label and in total, and how many blocks were ever made.
  Run("local a = corvantis.allocations() assert(a.zo == 1 and a.total == 1 and a.made == 1)");
  // A count of 1 fails only the next allocation; adding true fails every allocation from then on;
  // nil turns failure off.
  Run("corvantis.failalloc(1)");
  EXPECT_EQ(HostAlloc(8, "zo"), nullptr);
  Run("corvantis.failalloc(1, true)");
  EXPECT_EQ(HostAlloc(8, "zo"), nullptr);
  EXPECT_EQ(HostAlloc(8, "zo"), nullptr);
  Run("corvantis.failalloc(nil)");
  void *b = HostAlloc(8, "zo");
  EXPECT_NE(b, nullptr);
  HostFree(a);
  HostFree(b);
  EXPECT_EQ(host.Allocations().live, 0);
}

// ---- event handlers

struct Note {
  const char *text;
};
// Counts FillMessage calls, so tests can see that withdrawn notes are never filled.
int fills = 0;
// Fill callback: the message table is on top of the stack when it runs, and the record's text
// becomes that table's text field.
void FillMessage(CvVM vm, uintptr_t, void *record) {
  fills++;
  lua_State *L = (lua_State *)vm;
  lua_pushstring(L, ((Note *)record)->text);
  lua_setfield(L, -2, "text");
}

TEST_F(HostVM, QueuedNotificationsReachTheScriptHandler) {
  fills = 0;
  uintptr_t h = AddEventHandler("Velkara", FillMessage);
  ASSERT_NE(h, 0u);
  Run("got = {} corvantis.handler('Velkara', function(msg) got[#got + 1] = msg.action .. ':' .."
      " msg.text .. ':' .. tostring(msg.userdata) end, 'ud')");
  Note a{"a"}, b{"b"}, c{"c"};
  // Withdrawing b before dispatch removes it and returns 1; handler h + 1 does not exist, so
  // queueing to it fails.
  EXPECT_EQ(QueueNotification(L, h, &a), 0);
  EXPECT_EQ(QueueNotification(L, h, &b), 0);
  EXPECT_EQ(QueueNotification(L, h, &c), 0);
  EXPECT_EQ(WithdrawNotification(&b), 1);
  EXPECT_NE(QueueNotification(L, h + 1, &a), 0) << "unknown handler";
  int top = lua_gettop(L);
  // One poll delivers a and c in queue order; only they are filled, and the stack is left as it
  // was found.
  EXPECT_EQ(HostDispatchEvents(L, CV_DISPATCH_POLL), 0);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(fills, 2);
  // Each message carries the handler's name as action and the userdata given when the handler was
  // set.
  Run("assert(#got == 2 and got[1] == 'Velkara:a:ud' and got[2] == 'Velkara:c:ud', table.concat(got, ','))");
  int ud = 0;
  // Returns a reference to the script function and, through ud, to its userdata; an unknown name
  // yields CV_NOREF for both.
  int ref = GetEventHandlerRef(vm, "Velkara", &ud);
  EXPECT_NE(ref, CV_NOREF);
  EXPECT_NE(ud, CV_NOREF);
  EXPECT_EQ(GetEventHandlerRef(vm, "Other", &ud), CV_NOREF);
  EXPECT_EQ(ud, CV_NOREF);
}

// Each note, filled, queues the one ten places on: the queue never empties
// while it is delivered.
const int kChained = 300;
Note chained[kChained];
// Eight bytes hold up to "299" and its terminator.
char chainedTexts[kChained][8];
void FillAndQueueOn(CvVM vm, uintptr_t handler, void *record) {
  FillMessage(vm, handler, record);
  // The record's index in the array, found by pointer difference.
  int i = (int)((Note *)record - chained);
  if (i + 10 < kChained) QueueNotification(vm, handler, &chained[i + 10]);
}

TEST_F(HostVM, NotificationsQueuedWhileTheQueueIsDeliveredKeepTheirOrder) {
  for (int i = 0; i < kChained; i++) {
    snprintf(chainedTexts[i], sizeof chainedTexts[i], "%d", i);
    chained[i].text = chainedTexts[i];
  }
  uintptr_t h = AddEventHandler("Velkara", FillAndQueueOn);
  Run("got = {} corvantis.handler('Velkara', function(msg) got[#got + 1] = msg.text end)");
  for (int i = 0; i < 10; i++) ASSERT_EQ(QueueNotification(L, h, &chained[i]), 0);
  // A dispatch delivers what was queued before it: ten notes each time.
  EXPECT_EQ(HostDispatchEvents(L, CV_DISPATCH_POLL), 0);
  // The first poll delivered notes 0 to 9, which queued notes 10 to 19.
  EXPECT_EQ(host.QueuedNotifications(), 10u);
  // Note 15 waits; withdrawn, it is not delivered, nor queues 25 and on.
  EXPECT_EQ(WithdrawNotification(&chained[15]), 1);
  // Bounded by kChained turns, so a queue that never empties cannot loop forever.
  for (int turn = 0; turn < kChained && host.QueuedNotifications() > 0; turn++)
    EXPECT_EQ(HostDispatchEvents(L, CV_DISPATCH_POLL), 0);
  std::string want;
  // Expected: every note below 15, then all others except 15, 25, 35 and on, since withdrawing 15
  // ends its chain.
  for (int i = 0; i < kChained; i++)
    if (i < 15 || i % 10 != 5) want += (want.empty() ? "" : ",") + std::to_string(i);
  Run("text = table.concat(got, ',')");
  lua_getglobal(L, "text");
  EXPECT_EQ(std::string(lua_tostring(L, -1)), want);
  lua_pop(L, 1);
}

TEST_F(HostVM, AnErrorInAHandlerIsReturnedWithItsText) {
  uintptr_t h = AddEventHandler("Velkara", FillMessage);
  Run("corvantis.handler('Velkara', function(msg) error('handler says ' .. msg.text, 0) end)");
  Note a{"no"};
  QueueNotification(L, h, &a);
  int top = lua_gettop(L);
  // The script handler's error becomes the return code; the stack is restored and the queue is
  // still emptied.
  int code = HostDispatchEvents(L, CV_DISPATCH_IDLE);
  EXPECT_EQ(host.ErrorText(code), "handler says no");
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(host.QueuedNotifications(), 0u);
}

}  // namespace
