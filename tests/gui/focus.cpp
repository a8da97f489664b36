// Focus advance, default close handlers, polled editor states and the file
// drop target.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <memory>
#include <string>
#include <vector>

#include "../../backend/wxlayout.h"
#include "../../backend/wxmenus.h"
#include "../../backend/wxnotify.h"
#include "../../display/displayrecord.h"
#include "fakehost_loop.h"
#include "testsupport.h"
#include "velkara/backend.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"

namespace {

// Its address is handed to the backend when the test environment starts.
int ContextWord;

// Installs the fake host loop and starts the backend once for the whole program. HostStringMode 1
// is the default that the encoding test sets to 0 for a moment and then restores.
class FocusEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fakeloop::Install();
    fakeloop::StartBackendForTests(&ContextWord);
    HostStringMode = 1;
  }
};

::testing::Environment *const Env = ::testing::AddGlobalTestEnvironment(new FocusEnvironment);

// A shown frame with a panel of controls; destroyed with the fixture.
class FrameFixture : public ::testing::Test {
 protected:
  // Each test gets a fresh 400x300 frame with one panel for its controls.
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "focus", wxPoint(40, 40), wxSize(400, 300));
    panel = new wxPanel(frame, wxID_ANY);
  }
  // Destroy only schedules the deletion, so TearDown waits until the frame is gone before the next
  // test makes its own.
  void TearDown() override {
    frame->Destroy();
    WaitFor([&] { return !wxTheApp->IsScheduledForDestruction(frame); });
  }
  // Focus may not move at once, so this waits until FindFocus reports w, and the test fails
  // otherwise.
  void ShowAndFocus(wxWindow *w) {
    frame->Show();
    frame->Raise();
    w->SetFocus();
    WaitFor([&] { return wxWindow::FindFocus() == w; });
    ASSERT_EQ(wxWindow::FindFocus(), w);
  }
  wxFrame *frame;
  wxPanel *panel;
};

// ---------------------------------------------------------------- focus

using FocusNextTest = FrameFixture;

// Focus must move from first past the hidden entry and the disabled button, landing on target.
TEST_F(FocusNextTest, SkipsHiddenAndDisabledSiblings) {
  wxTextCtrl *first = new wxTextCtrl(panel, wxID_ANY);
  wxTextCtrl *hidden = new wxTextCtrl(panel, wxID_ANY);
  wxButton *disabled = new wxButton(panel, wxID_ANY, "off");
  wxTextCtrl *target = new wxTextCtrl(panel, wxID_ANY);
  hidden->Hide();
  disabled->Disable();
  ShowAndFocus(first);

  FocusNext(first);
  WaitFor([&] { return wxWindow::FindFocus() == target; });
  EXPECT_EQ(wxWindow::FindFocus(), target);
}

// The only control after last is disabled, and FocusNext does not wrap around, so the focus stays
// where it is.
TEST_F(FocusNextTest, LastFocusableEntryKeepsTheFocus) {
  wxTextCtrl *first = new wxTextCtrl(panel, wxID_ANY);
  wxTextCtrl *last = new wxTextCtrl(panel, wxID_ANY);
  wxButton *disabled = new wxButton(panel, wxID_ANY, "off");
  disabled->Disable();
  ShowAndFocus(last);

  FocusNext(last);  // no wrap-around to first
  EXPECT_TRUE(LoopWentPast());
  EXPECT_EQ(wxWindow::FindFocus(), last);
  (void)first;
}

// BindAdvanceOnCR needs the record's class and widget to be set first. The Enter event is sent
// straight to the entry, and focus must then move to the next control.
TEST_F(FocusNextTest, ReturnInAnEntryMovesTheFocus) {
  wxTextCtrl *entry = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
  wxTextCtrl *next = new wxTextCtrl(panel, wxID_ANY);
  ZoadObject object{};
  object.ClassIndex = ClassTextentry;
  SetObjectWidget(&object, (wxObject *)entry);
  BindAdvanceOnCR(&object);
  ShowAndFocus(entry);

  wxCommandEvent enter(wxEVT_TEXT_ENTER, entry->GetId());
  enter.SetEventObject(entry);
  entry->ProcessWindowEvent(enter);
  WaitFor([&] { return wxWindow::FindFocus() == next; });
  EXPECT_EQ(wxWindow::FindFocus(), next);
}

// ---------------------------------------------------------------- closing

TEST(CloseHandler, FrameEndsTheMainLoopAndStaysOpen) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "close");
  ZoadObject object{};
  object.ClassIndex = ClassWindow;
  SetObjectWidget(&object, (wxObject *)frame);
  // The close handler sets MainLoopExitCode to 1003 and keeps the frame open, so the frame is
  // still shown and is not scheduled for destruction.
  BindCloseHandler(&object);
  frame->Show();
  MainLoopExitCode = 0;
  frame->Close();
  EXPECT_EQ(MainLoopExitCode, 1003);
  EXPECT_TRUE(frame->IsShown());
  EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
  // Reset so the exit code does not leak into later tests.
  MainLoopExitCode = 0;
  frame->Destroy();
}

// Closing a dialog only hides it: the main loop is not asked to end, and the dialog is not
// destroyed.
TEST(CloseHandler, ModelessDialogHides) {
  wxDialog *dialog = new wxDialog(nullptr, wxID_ANY, "close");
  ZoadObject object{};
  object.ClassIndex = ClassDialog;
  SetObjectWidget(&object, (wxObject *)dialog);
  BindCloseHandler(&object);
  dialog->Show();
  MainLoopExitCode = 0;
  dialog->Close();
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(MainLoopExitCode, 0);
  EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(dialog));
  dialog->Destroy();
}

// ---------------------------------------------------------------- polling

// A watched object whose records are polled; rows live as long as it does.
struct Watched {
  // Records link into object.Notifications in the order they are watched.
  ZoadObject object{};
  // Held by unique_ptr, so each row and each record keeps its address while the vectors grow.
  std::vector<std::unique_ptr<AttributeRow>> rows;
  std::vector<std::unique_ptr<NotifyRecord>> records;

  // Makes a row for tag and a record that points at that row and at the object, then walks the
  // Next chain to append the record at the tail.
  NotifyRecord *Watch(uint32_t tag) {
    rows.push_back(std::make_unique<AttributeRow>());
    rows.back()->Tag = tag;
    records.push_back(std::make_unique<NotifyRecord>());
    NotifyRecord *r = records.back().get();
    r->Row = rows.back().get();
    r->Object = &object;
    NotifyRecord **link = &object.Notifications;
    while (*link) link = &(*link)->Next;
    *link = r;
    return r;
  }
};

// How many times the record was handed to the host since the last call.
int Posted(NotifyRecord *r) {
  // Counts every queue entry equal to r, so a record posted twice shows 2.
  auto &q = fakeloop::Host().Queued;
  int n = 0;
  for (void *p : q) n += p == r;
  return n;
}

using PollTest = FrameFixture;

// Only the cursor and marked records have idle bindings, yet bold is reported too, while the
// Acknowledge record never is. Each poll clears the host queue first, so Posted counts only what
// that poll sent.
TEST_F(PollTest, TextEditorStatesAreReportedOncePerChange) {
  wxTextCtrl *text = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(300, 100),
                                    wxTE_MULTILINE | wxTE_RICH2);
  Watched w;
  w.object.ClassIndex = ClassTexteditor;
  SetObjectWidget(&w.object, (wxObject *)text);
  NotifyRecord *cursor = w.Watch(TAG_Texteditor_CursorPos);
  NotifyRecord *marked = w.Watch(TAG_AreaMarked);
  NotifyRecord *bold = w.Watch(TAG_Bold);
  NotifyRecord *other = w.Watch(TAG_Acknowledge);
  // One binding per state, as the wiring makes them.
  text->Bind(wxEVT_IDLE, &PollEditorState, wxID_ANY, wxID_ANY, new wxMyUserData(cursor, &w.object));
  text->Bind(wxEVT_IDLE, &PollEditorState, wxID_ANY, wxID_ANY, new wxMyUserData(marked, &w.object));
  auto poll = [&] {
    fakeloop::Host().Queued.clear();
    wxIdleEvent idle;
    text->ProcessWindowEvent(idle);
  };

  text->SetValue("hello world");
  text->SetStyle(0, 5, wxTextAttr(wxNullColour, wxNullColour, wxFont(wxFontInfo(10).Bold())));
  text->SetInsertionPoint(7);
  // Position 7 is in the plain second word and nothing is selected, so marked and bold keep their
  // values and only the cursor is posted.
  poll();
  EXPECT_EQ(Posted(cursor), 1);
  EXPECT_EQ(cursor->LastValue, 7);
  EXPECT_EQ(Posted(marked), 0);
  EXPECT_EQ(Posted(bold), 0);
  EXPECT_EQ(Posted(other), 0);

  poll();  // nothing changed
  EXPECT_EQ(fakeloop::Host().Queued.size(), 0u);

  text->SetInsertionPoint(2);  // inside the bold word
  poll();
  EXPECT_EQ(Posted(cursor), 1);
  EXPECT_EQ(Posted(bold), 1);
  EXPECT_EQ(bold->LastValue, 1);

  text->SetSelection(6, 9);  // a plain area: bold stays frozen at 1
  poll();
  EXPECT_EQ(Posted(marked), 1);
  EXPECT_EQ(marked->LastValue, 1);
  EXPECT_EQ(Posted(bold), 0);
  EXPECT_EQ(bold->LastValue, 1);

  text->SetInsertionPoint(8);  // selection gone, plain text under the cursor
  poll();
  EXPECT_EQ(Posted(marked), 1);
  EXPECT_EQ(marked->LastValue, 0);
  EXPECT_EQ(Posted(bold), 1);
  EXPECT_EQ(bold->LastValue, 0);

  cursor->Disabled = 1;  // switched off: the value is kept, nothing is posted
  text->SetInsertionPoint(1);
  poll();
  EXPECT_EQ(cursor->LastValue, 1);
  EXPECT_EQ(Posted(cursor), 0);
}

// ---------------------------------------------------------------- dropping

struct DropCase {
  // The watched object carries one DropFile record, and the target reports to that object with no
  // display record.
  Watched w;
  NotifyRecord *record;
  MyFileDropTarget target;
  DropCase() : record(w.Watch(TAG_DropFile)), target(&w.object, nullptr) {}
  // Frees whatever list the last drop left on the record.
  ~DropCase() { HostFree(record->DroppedFiles); }
};

wxArrayString Names(std::initializer_list<const char *> names) {
  wxArrayString out;
  for (const char *n : names) out.Add(wxString::FromUTF8(n));
  return out;
}

// Copies a list of NUL-terminated names up to and including the empty name that ends it; for a
// then b the result is five bytes: a, NUL, b, NUL, NUL.
std::string ListBytes(const char *list) {
  std::string out;
  for (const char *p = list;; p += strlen(p) + 1) {
    out.append(p, strlen(p) + 1);
    if (!*p) break;
  }
  return out;
}

// The drop position is packed into EventValue with x in the high 16 bits and y in the low 16 bits,
// so 10 and 20 give 0x000A0014.
TEST(DropFiles, WatchedObjectGetsTheListAndPosition) {
  fakeloop::ClearRecords();
  DropCase d;
  EXPECT_TRUE(d.target.OnDropFiles(10, 20, Names({"a", "b"})));
  ASSERT_NE(d.record->DroppedFiles, nullptr);
  EXPECT_EQ(ListBytes(d.record->DroppedFiles), std::string("a\0b\0\0", 5));
  EXPECT_EQ(d.record->EventValue, 0x000A0014);
  EXPECT_EQ(Posted(d.record), 1);
}

// The second list replaces the first, and the first is freed, so only one more block is live than
// before. EventValue takes the newer position 3,4 as 0x00030004.
TEST(DropFiles, SecondDropReplacesAndFreesThePendingList) {
  fakeloop::ClearRecords();
  DropCase d;
  long live = fakeloop::Host().LiveBlocks;
  ASSERT_TRUE(d.target.OnDropFiles(1, 2, Names({"first"})));
  ASSERT_TRUE(d.target.OnDropFiles(3, 4, Names({"second", "third"})));
  EXPECT_EQ(fakeloop::Host().LiveBlocks, live + 1);
  EXPECT_EQ(ListBytes(d.record->DroppedFiles), std::string("second\0third\0\0", 14));
  EXPECT_EQ(d.record->EventValue, 0x00030004);
}

// Every refused drop must leave no list behind, and the live block count at the end proves that
// nothing leaked across all four cases.
TEST(DropFiles, UnreportedListsAreNeverKept) {
  fakeloop::ClearRecords();
  long live = fakeloop::Host().LiveBlocks;
  {  // no DropFile record: refused
    Watched w;
    w.Watch(TAG_Acknowledge);
    MyFileDropTarget target(&w.object, nullptr);
    EXPECT_FALSE(target.OnDropFiles(1, 1, Names({"x"})));
  }
  {  // switched off: refused, nothing stored
    DropCase d;
    d.record->Disabled = 1;
    EXPECT_FALSE(d.target.OnDropFiles(1, 1, Names({"x"})));
    EXPECT_EQ(d.record->DroppedFiles, nullptr);
  }
  {  // no memory for the list: refused
    DropCase d;
    fakeloop::Host().FailAllocsAfter = 0;
    EXPECT_FALSE(d.target.OnDropFiles(1, 1, Names({"x"})));
    fakeloop::Host().FailAllocsAfter = -1;
    EXPECT_EQ(d.record->DroppedFiles, nullptr);
  }
  {  // the host does not take the notification: the list goes at once
    // Static so that the captureless lambda below can return it; a lambda with captures could not
    // be stored as the host's function pointer.
    static const int refusal = fakeloop::HostErrorCode("queue refused");
    // The host's function is saved here and put back after the drop.
    int (*saved)(CvContext, uintptr_t, void *) = HostApi->System->QueueNotification;
    HostApi->System->QueueNotification = [](CvContext, uintptr_t, void *) { return refusal; };
    fakeloop::Host().DeclinedCodes.push_back(refusal);  // no error box
    DropCase d;
    EXPECT_FALSE(d.target.OnDropFiles(1, 1, Names({"x"})));
    HostApi->System->QueueNotification = saved;
    EXPECT_EQ(d.record->DroppedFiles, nullptr);
  }
  EXPECT_EQ(fakeloop::Host().LiveBlocks, live);
  fakeloop::ClearRecords();
}

TEST(DropFiles, NamesTheHostEncodingCannotCarryAreLeftOut) {
  fakeloop::ClearRecords();
  HostStringMode = 0;  // ISO-8859-1
  DropCase d;
  // The first name cannot be carried in the host encoding and is left out. The second is
  // re-encoded with one byte per character, and b passes through unchanged.
  EXPECT_TRUE(d.target.OnDropFiles(0, 0, Names({"\xe2\x82\xac", "caf\xc3\xa9", "b"})));
  HostStringMode = 1;
  EXPECT_EQ(ListBytes(d.record->DroppedFiles), std::string("caf\xe9\0b\0\0", 8));
}

// ---------------------------------------------------------------- freed records

// A wx object can outlive the records it was made for (a window waiting for
// its delayed destruction keeps its sizer items, bindings and drop target):
// once the records are freed it finds none, and does nothing.
TEST(FreedRecords, WidgetsFindNoRecordOnceItIsFreed) {
  // Clears records left by earlier tests, so only the ones made here exist.
  fakeloop::ClearRecords();
  AttributeRow dropRow{};
  dropRow.Tag = TAG_DropFile;
  ZoadObject *object = nullptr;
  ASSERT_EQ(CreateObjectRecord(ClassListview, nullptr, 0, &object, 0, "dropping"), 0);
  NotifyRecord *drop = (NotifyRecord *)HostAllocClear(sizeof(NotifyRecord), "mn");
  drop->Row = &dropRow;
  drop->Object = object;
  object->Notifications = drop;

  wxSizerUserData item(object);
  MyFileDropTarget target(object, nullptr);
  // A binding as the wiring makes it; the handler reports what the event
  // finds.
  wxEvtHandler source;
  NotifyRecord *found = nullptr;
  ZoadObject *watched = nullptr;
  source.Bind(wxEVT_BUTTON, [&](wxCommandEvent &event) { found = NotifyRecordOf(event, &watched); },
              wxID_ANY, wxID_ANY, new wxMyUserData(drop, object));
  auto send = [&] {
    found = nullptr;
    watched = nullptr;
    wxCommandEvent event(wxEVT_BUTTON);
    source.ProcessEvent(event);
  };

  send();
  EXPECT_EQ(found, drop);
  EXPECT_EQ(watched, object);
  EXPECT_EQ((ZoadObject *)item.Object, object);
  EXPECT_TRUE(target.OnDropFiles(1, 2, Names({"a"})));
  EXPECT_EQ(Posted(drop), 1);

  // Freeing the record is what makes the holders below find nothing.
  FreeObjectRecord(nullptr, object, 0);
  HostFree(object);
  // A record made now may take the freed one's memory: it is not found in
  // its place.
  ZoadObject *next = nullptr;
  ASSERT_EQ(CreateObjectRecord(ClassListview, nullptr, 0, &next, 0, "next"), 0);
  fakeloop::Host().Queued.clear();

  // The same holders now find no record, even if next took the old record's address.
  send();
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(watched, nullptr);
  EXPECT_EQ((ZoadObject *)item.Object, nullptr);
  EXPECT_FALSE(target.OnDropFiles(1, 2, Names({"b"})));
  EXPECT_TRUE(fakeloop::Host().Queued.empty());
  FreeObjectRecord(nullptr, next, 0);
  HostFree(next);
  fakeloop::ClearRecords();
}

// One captured call to PostHostEvent: the receiver, the event kind and a copy of the drop payload.
struct PostedEvent {
  void *receiver;
  int kind;
  CvDropEvent drop;
};
std::vector<PostedEvent> PostedEvents;

// A target with a display record and no object record posts a drop event to the display's host
// handle, expected with kind 11, instead of queueing a notification.
TEST(DropFiles, DisplayTargetPostsEvent11AndHandsTheListOver) {
  PostedEvents.clear();
  auto saved = HostApi->System->PostHostEvent;
  // Captureless, so it converts to the host's function pointer; each call is stored in the global
  // PostedEvents.
  HostApi->System->PostHostEvent = [](void *receiver, int kind, void *payload, intptr_t) {
    PostedEvent e{receiver, kind, {}};
    memcpy(&e.drop, payload, sizeof e.drop);
    PostedEvents.push_back(e);
  };
  DisplayRecord display{};
  int hostHandle;
  display.HostDisplay = &hostHandle;
  MyFileDropTarget target(nullptr, &display);
  EXPECT_TRUE(target.OnDropFiles(5, 6, Names({"dir/file.txt"})));
  // Put back before any assertion, so a failure cannot leave the host's function replaced.
  HostApi->System->PostHostEvent = saved;

  ASSERT_EQ(PostedEvents.size(), 1u);
  const PostedEvent &e = PostedEvents[0];
  EXPECT_EQ(e.receiver, &hostHandle);
  EXPECT_EQ(e.kind, 11);
  EXPECT_EQ(e.drop.Display, (void *)&display);
  EXPECT_EQ(e.drop.X, 5);
  EXPECT_EQ(e.drop.Y, 6);
  EXPECT_EQ(e.drop.Zero, 0);
  const char *list = e.drop.Names;
  EXPECT_EQ(ListBytes(list), std::string("dir/file.txt\0\0", 14));
  // The list was allocated under the label dropfiles and is handed over with the event, so the
  // test frees it.
  EXPECT_EQ(fakeloop::Host().AllocLabels.back(), "dropfiles");
  HostFree((void *)list);  // the host's now
}

}  // namespace
