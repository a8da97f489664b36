// Message ports in process: two ports exchanging messages that arrive as
// application event 15, a port name in use, refused names, a foreign file
// at a port's path, the socket's mode, the size checks of a message and a
// port freed while it hands a message to the host.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "displaytest.h"
#include "host_display.h"
#include "velkara/backend.h"
#include "velkara/entry.h"

namespace {

// What the host got as event 15: the receiver and a copy of the bytes,
// which are valid only during the post.
struct PortMessage {
  void *Receiver;
  std::string Bytes;
  int32_t Zero;
};
std::vector<PortMessage> Messages;
void (*HostPost)(void *, int, void *, intptr_t) = nullptr;
std::function<void()> OnMessage;

void RecordingPost(void *receiver, int kind, void *payload, intptr_t zero) {
  if (kind == CV_EVENT_PORT && payload) {
    const CvPortEvent *p = static_cast<const CvPortEvent *>(payload);
    Messages.push_back({receiver, std::string((const char *)p->Data, (size_t)p->Size), p->Zero});
  }
  HostPost(receiver, kind, payload, zero);
  if (kind == CV_EVENT_PORT && OnMessage) OnMessage();
}

const char Prefix[] = "/tmp/org.corvantis.velkara.";

class Ports : public ::testing::Test {
 protected:
  void SetUp() override {
    StartPluginWithHost(host, &info);
    HostPost = host.Root()->System->PostHostEvent;
    host.Root()->System->PostHostEvent = RecordingPost;
    Messages.clear();
    OnMessage = nullptr;
  }
  void TearDown() override {
    for (void *p : ports) FreeIPCPort(p);
    host.Root()->System->PostHostEvent = HostPost;
    PumpEvents();
  }
  // A name of this process, so that test programs running at the same time
  // never meet.
  std::string Name(const char *base) { return std::string(base) + "-" + std::to_string(getpid()); }
  void *Create(const std::string &name) {
    void *p = CreateIPCPort(name.c_str());
    if (p) ports.push_back(p);
    return p;
  }
  void Free(void *port) {
    ports.erase(std::remove(ports.begin(), ports.end(), port), ports.end());
    FreeIPCPort(port);
  }
  // Lets the loop run until count messages arrived (or a generous number
  // of rounds went by without them).
  void WaitForMessages(size_t count) {
    for (int i = 0; i < 400 && Messages.size() < count; i++) {
      PumpEvents(1);
      if (Messages.size() < count) wxMilliSleep(5);
    }
  }
  cvhost::Host host;
  CvPluginInfo info{};
  std::vector<void *> ports;
};

TEST_F(Ports, TwoPortsExchangeMessagesAsEvent15) {
  std::string a = Name("alpha"), b = Name("beta");
  ASSERT_NE(Create(a), nullptr);
  ASSERT_NE(Create(b), nullptr);

  EXPECT_EQ(SendIPCMessage(b.c_str(), "hello", 5), 1);
  WaitForMessages(1);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Receiver, GetHostContext());
  EXPECT_EQ(Messages[0].Bytes, "hello");
  EXPECT_EQ(Messages[0].Zero, 0);

  // Binary bytes, NULs included.
  const char binary[] = {'\0', '\x01', '\xff', 'z', '\0'};
  EXPECT_EQ(SendIPCMessage(a.c_str(), binary, sizeof binary), 1);
  WaitForMessages(2);
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[1].Bytes, std::string(binary, sizeof binary));
}

TEST_F(Ports, ManySendersInARowAllArriveInOrder) {
  std::string a = Name("many");
  ASSERT_NE(Create(a), nullptr);
  for (int i = 0; i < 20; i++) {
    std::string text = "message " + std::to_string(i);
    ASSERT_EQ(SendIPCMessage(a.c_str(), text.data(), (int)text.size()), 1) << i;
  }
  WaitForMessages(20);
  ASSERT_EQ(Messages.size(), 20u);
  for (int i = 0; i < 20; i++) EXPECT_EQ(Messages[i].Bytes, "message " + std::to_string(i));
}

TEST_F(Ports, ANameInUseIsRefusedAndAFreedPortAnswersNoMore) {
  std::string a = Name("twice");
  void *port = Create(a);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(Create(a), nullptr);

  Free(port);
  PumpEvents();
  EXPECT_EQ(SendIPCMessage(a.c_str(), "x", 1), 0);
  struct stat st;
  EXPECT_NE(lstat((Prefix + a).c_str(), &st), 0) << "the socket file stays after the port went";
  // The name can be used again.
  EXPECT_NE(Create(a), nullptr);

  FreeIPCPort(nullptr);
  int notAPort = 0;
  FreeIPCPort(&notAPort);
}

TEST_F(Ports, TheSocketIsTheOwnersOnly) {
  std::string a = Name("mode");
  ASSERT_NE(Create(a), nullptr);
  struct stat st;
  ASSERT_EQ(lstat((Prefix + a).c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, geteuid());
}

TEST_F(Ports, BadNamesAreRefused) {
  std::string longest(80, 'n');  // the whole path is then 107 bytes
  std::string tooLong(81, 'n');
  const char *bad[] = {"",          "../etc/passwd", "a/b",     "a..b",   "..",      "x y",
                       "tab\tname", "semi;colon",    "\xc3\xa4", "star*", "new\nline", tooLong.c_str()};
  for (const char *name : bad) {
    EXPECT_EQ(CreateIPCPort(name), nullptr) << name;
    EXPECT_EQ(SendIPCMessage(name, "x", 1), 0) << name;
  }
  EXPECT_EQ(CreateIPCPort(nullptr), nullptr);
  EXPECT_EQ(SendIPCMessage(nullptr, "x", 1), 0);

  // The longest name that fits works end to end (no other test uses it, but
  // two runs of this program at once could: tolerate a port of another run).
  std::string unique = longest.substr(0, 80 - 1 - std::to_string(getpid()).size()) + "-" +
                       std::to_string(getpid());
  ASSERT_EQ(unique.size(), 80u);
  ASSERT_NE(Create(unique), nullptr);
  EXPECT_EQ(SendIPCMessage(unique.c_str(), "end", 3), 1);
  WaitForMessages(1);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Bytes, "end");
}

TEST_F(Ports, AFileThatIsNoPortOfOursIsNeitherUsedNorRemoved) {
  std::string a = Name("planted");
  std::string path = Prefix + a;
  int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "keep", 4), 4);
  close(fd);

  EXPECT_EQ(Create(a), nullptr);
  EXPECT_EQ(SendIPCMessage(a.c_str(), "x", 1), 0);
  struct stat st;
  EXPECT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_size, 4);
  unlink(path.c_str());
}

TEST_F(Ports, MessageSizesAreChecked) {
  std::string a = Name("sizes");
  ASSERT_NE(Create(a), nullptr);
  // An empty block is nothing wxWidgets can carry.
  EXPECT_EQ(SendIPCMessage(a.c_str(), "x", -1), 0);
  EXPECT_EQ(SendIPCMessage(a.c_str(), "x", 0), 0);
  EXPECT_EQ(SendIPCMessage(a.c_str(), nullptr, 0), 0);
  EXPECT_EQ(SendIPCMessage(a.c_str(), nullptr, 5), 0);
  EXPECT_EQ(SendIPCMessage(a.c_str(), "x", (16 << 20) + 1), 0);  // larger than any message
  PumpEvents();
  EXPECT_TRUE(Messages.empty());

  // Sizes around the largest block that goes through the socket inside one
  // program, and far above it: each arrives whole.
  const int sizes[] = {64 << 10, (64 << 10) + 1, 1 << 20};
  for (int size : sizes) {
    Messages.clear();
    std::string block(size, 'b');
    block[size / 3] = 'q';
    block[size - 1] = '\0';
    EXPECT_EQ(SendIPCMessage(a.c_str(), block.data(), size), 1) << size;
    WaitForMessages(1);
    ASSERT_EQ(Messages.size(), 1u) << size;
    EXPECT_EQ(Messages[0].Bytes, block) << size;
  }
}

TEST_F(Ports, APortFreedWhileItsMessageIsHandledGoesAfterwards) {
  std::string a = Name("selffree");
  void *port = Create(a);
  ASSERT_NE(port, nullptr);
  OnMessage = [&] {
    Free(port);
    OnMessage = nullptr;
  };
  EXPECT_EQ(SendIPCMessage(a.c_str(), "bye", 3), 1);
  WaitForMessages(1);
  ASSERT_EQ(Messages.size(), 1u);
  PumpEvents();
  EXPECT_EQ(SendIPCMessage(a.c_str(), "x", 1), 0);
  EXPECT_NE(Create(a), nullptr);
}

}  // namespace
