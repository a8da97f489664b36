// Message ports: two ports exchanging messages that arrive as application
// event 15, a port name in use, refused names, a foreign file at a port's
// path, the socket's mode, the size checks of a message and a port freed
// while it hands a message to the host; and, with a second process, messages
// that arrive slowly or stall, a port that takes nothing, and two programs
// sending each other large messages at once.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../display/wxipc.h"
#include "displaytest.h"
#include <lua.hpp>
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
const char LockPrefix[] = "/tmp/org.corvantis.velkara-lock.";

class Ports : public ::testing::Test {
 protected:
  void SetUp() override {
    StartPluginWithHost(host, &info);
    // wxWidgets starts once per program, with the first test's host as the
    // application's context: the dispatches of idle time go to this one.
    StartWx(host.Lua());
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
  // Sends text to the port of name and expects it to arrive, alone.
  void ExpectDelivered(const std::string &name, const std::string &text) {
    Messages.clear();
    EXPECT_EQ(SendIPCMessage(name.c_str(), text.data(), (int)text.size()), 1) << name;
    WaitForMessages(1);
    ASSERT_EQ(Messages.size(), 1u) << name;
    EXPECT_EQ(Messages[0].Bytes, text) << name;
  }
  // Lets the loop run until count messages arrived (or a generous while
  // went by without them).
  void WaitForMessages(size_t count) {
    WaitFor([&] { return Messages.size() >= count; });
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
  ExpectDelivered(unique, "end");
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

// ---------------------------------------------------------------- other processes

// A second process, started by the test and ended by its id, with a pipe
// each way for the few words the two sides exchange.
class OtherProcess {
 public:
  // Runs body in a child of this process: raw system calls only, then the
  // child waits to be ended.
  explicit OtherProcess(const std::function<void(OtherProcess &)> &body) {
    if (!OpenPipes()) return;
    pid_ = fork();
    if (pid_ == 0) {
      EndWithTheTest();
      KeepChildEnds();
      body(*this);
      for (;;) pause();
    }
    KeepParentEnds();
  }
  // Runs this test program again with only the named (disabled) test and
  // the given environment; the pipes' numbers go in VELKARA_PEER_FDS.
  OtherProcess(const char *test, const std::vector<std::string> &environment) {
    if (!OpenPipes()) return;
    std::string filter = std::string("--gtest_filter=") + test;
    std::string fds = "VELKARA_PEER_FDS=" + std::to_string(toChild_[0]) + "," +
                      std::to_string(toParent_[1]);
    std::vector<std::string> env = environment;
    env.push_back(fds);
    pid_ = fork();
    if (pid_ == 0) {
      EndWithTheTest();
      for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
      execl("/proc/self/exe", "peer", filter.c_str(), "--gtest_also_run_disabled_tests",
            (char *)nullptr);
      _exit(127);
    }
    KeepParentEnds();
  }
  // In a peer started by the constructor above: its ends of the pipes.
  struct Inherited {};
  explicit OtherProcess(Inherited) {
    const char *fds = getenv("VELKARA_PEER_FDS");
    if (!fds || sscanf(fds, "%d,%d", &in_, &out_) != 2) in_ = out_ = -1;
  }
  OtherProcess(const OtherProcess &) = delete;
  OtherProcess &operator=(const OtherProcess &) = delete;
  ~OtherProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
  }
  bool Started() const { return pid_ > 0; }

  // One byte to the other side.
  void Tell(char c) {
    if (write(out_, &c, 1) != 1) {
    }
  }
  // The next byte from the other side; 0 when none came within the wait
  // (-1: no wait).
  char Hear(int waitMs = 60000) {
    struct pollfd p = {in_, POLLIN, 0};
    char c = 0;
    if (poll(&p, 1, waitMs) == 1 && read(in_, &c, 1) != 1) c = 0;
    return c;
  }

 private:
  // A test that crashes takes its second process with it.
  static void EndWithTheTest() { prctl(PR_SET_PDEATHSIG, SIGKILL); }
  bool OpenPipes() { return pipe(toChild_) == 0 && pipe(toParent_) == 0; }
  void KeepChildEnds() {
    close(toChild_[1]);
    close(toParent_[0]);
    in_ = toChild_[0];
    out_ = toParent_[1];
  }
  void KeepParentEnds() {
    close(toChild_[0]);
    close(toParent_[1]);
    in_ = toParent_[0];
    out_ = toChild_[1];
  }
  pid_t pid_ = -1;
  int toChild_[2] = {-1, -1}, toParent_[2] = {-1, -1};
  int in_ = -1, out_ = -1;
};

// Removes a socket file that a second process (or the test itself) made at
// path when the test ends, however it ends.
struct RemoveAtEnd {
  std::string path;
  ~RemoveAtEnd() { unlink(path.c_str()); }
};

// wxWidgets' IPC messages as a peer of its own writes them: a code byte, and
// strings and blocks as a 32-bit little-endian length and the bytes.
std::string Word32(uint32_t v) {
  const char b[4] = {(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)};
  return std::string(b, 4);
}
const std::string ConnectMessage = std::string(1, '\x0a') + Word32(3) + "foo";
std::string PokeHeader(uint32_t size) {
  return std::string(1, '\x03') + Word32(4) + "Test" + std::string(1, '\x14') + Word32(size);
}

// A block whose bytes tell where in it they stand.
std::string Pattern(size_t size, char seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; i++) s[i] = (char)(seed + i * 7 + (i >> 12));
  return s;
}

// In a child: a socket connected to the port at path, past the connect
// message and the port's answer; -1 on failure.
int ConnectRaw(const std::string &path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (fd < 0 || connect(fd, (struct sockaddr *)&addr, sizeof addr) != 0) return -1;
  if (send(fd, ConnectMessage.data(), ConnectMessage.size(), MSG_NOSIGNAL) != (ssize_t)ConnectMessage.size())
    return -1;
  char answer = 0;
  if (recv(fd, &answer, 1, 0) != 1 || answer != 10) return -1;
  return fd;
}

// In a child: sends bytes [from, to) of message in pieces, a pause after
// each; stops quietly when the port is gone.
void SendSlowly(int fd, const std::string &message, size_t from, size_t to, int pauseUs) {
  for (size_t at = from; at < to;) {
    size_t n = std::min<size_t>(16 << 10, to - at);
    ssize_t sent = send(fd, message.data() + at, n, MSG_NOSIGNAL);
    if (sent <= 0) return;
    at += (size_t)sent;
    usleep(pauseUs);
  }
}

// Lets the loop run until the other process says something; what it said,
// 0 when it said nothing for a generous while.
char PumpUntilHeard(OtherProcess &peer) {
  for (int i = 0; i < 20000; i++) {
    PumpEvents(1);
    if (char c = peer.Hear(1)) return c;
  }
  return 0;
}

// In a child: connects to the port at path and sends message in two
// halves, the second once the test says 'c'; 'h' tells the test that the
// first half went, 'x' that no connection was made.
void SendInTwoHalves(OtherProcess &self, const std::string &path, const std::string &message,
                     int pauseUs) {
  int fd = ConnectRaw(path);
  if (fd < 0) return self.Tell('x');
  SendSlowly(fd, message, 0, message.size() / 2, pauseUs);
  self.Tell('h');
  if (self.Hear() != 'c') return;
  SendSlowly(fd, message, message.size() / 2, message.size(), pauseUs);
}

// A second process sends a 1 MB message in pieces, and a timer of the
// receiving program, running in an event loop, frees the port half way
// (the peer goes on once it did): the half message is dropped with the port
// and never reaches the host.
TEST_F(Ports, APortFreedWhileAMessageOfAnotherProcessArrives) {
  std::string a = Name("arriving");
  void *port = Create(a);
  ASSERT_NE(port, nullptr);
  const std::string path = Prefix + a;
  const std::string message = PokeHeader(1 << 20) + Pattern(1 << 20, 'm');
  OtherProcess peer([&](OtherProcess &self) { SendInTwoHalves(self, path, message, 1000); });
  ASSERT_TRUE(peer.Started());

  // As inside the host's main loop: waits run the event loop.
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  bool freed = false;
  char heard = 0;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
    if (!heard) heard = peer.Hear(0);
    if (heard == 'h' && !freed) {
      Free(port);
      freed = true;
      peer.Tell('c');
    }
  });
  timer.Start(2);
  for (int i = 0; i < 20000 && !freed && heard != 'x'; i++) {
    PumpEvents(1);
    wxMilliSleep(1);
  }
  timer.Stop();
  ASSERT_NE(heard, 'x') << "the peer could not connect";
  ASSERT_TRUE(freed);
  PumpEvents();
  EXPECT_TRUE(Messages.empty()) << "a message cut short never reaches the host";

  // The name serves again.
  ASSERT_NE(Create(a), nullptr);
  ExpectDelivered(a, "again");
}

// A second process stops half way through a message, with no event loop
// running in the receiver: handling events returns meanwhile, and once the
// peer goes on the message arrives whole, once.
TEST_F(Ports, APeerThatStallsMidMessageHoldsNobody) {
  std::string a = Name("stalling");
  ASSERT_NE(Create(a), nullptr);
  const std::string path = Prefix + a;
  const std::string data = Pattern(300000, 's');
  const std::string message = PokeHeader((uint32_t)data.size()) + data;
  OtherProcess peer([&](OtherProcess &self) {
    SendInTwoHalves(self, path, message, 0);
    self.Tell('d');
  });
  ASSERT_TRUE(peer.Started());
  ASSERT_EQ(PumpUntilHeard(peer), 'h');
  // The half that came is read; nothing waits for the rest.
  PumpEvents(20);
  EXPECT_TRUE(Messages.empty());
  peer.Tell('c');
  ASSERT_EQ(PumpUntilHeard(peer), 'd');
  WaitForMessages(1);
  PumpEvents(20);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Bytes, data);
}

// A second process writes several large messages on one connection without
// a pause: the port takes them in turns, and each arrives whole, in order.
TEST_F(Ports, LargeMessagesBackToBackOnOneConnectionAllArrive) {
  std::string a = Name("stream");
  ASSERT_NE(Create(a), nullptr);
  const std::string path = Prefix + a;
  std::vector<std::string> blocks;
  std::string stream;
  for (char seed : {'p', 'q', 'r', 's', 't'}) {
    blocks.push_back(Pattern(4 << 20, seed));
    stream += PokeHeader(4 << 20) + blocks.back();
  }
  OtherProcess peer([&](OtherProcess &self) {
    int fd = ConnectRaw(path);
    if (fd < 0) return self.Tell('x');
    SendSlowly(fd, stream, 0, stream.size(), 0);
    self.Tell('d');
  });
  ASSERT_TRUE(peer.Started());
  ASSERT_EQ(PumpUntilHeard(peer), 'd');
  WaitForMessages(blocks.size());
  ASSERT_EQ(Messages.size(), blocks.size());
  for (size_t i = 0; i < blocks.size(); i++) EXPECT_TRUE(Messages[i].Bytes == blocks[i]) << i;
}

// A second process writes 100,000 small messages on one connection without
// a pause, so that each read of the port holds thousands of them: each one
// arrives whole, in order, and they are taken where they lie. Moving what
// is left of the buffer to its front after every message would cost time
// that grows with the square of the messages in one read; the bytes moved
// stay below one copy of the stream.
TEST_F(Ports, ManySmallMessagesInOneReadAreTakenWhereTheyLie) {
  std::string a = Name("small");
  ASSERT_NE(Create(a), nullptr);
  const int count = 100000;
  std::string stream;
  for (int i = 0; i < count; i++) {
    char text[16];
    snprintf(text, sizeof text, "%015d", i);
    stream += PokeHeader(15) + text;
  }
  unsigned long long before = adapter::PortBytesMoved();
  OtherProcess peer([&](OtherProcess &self) {
    int fd = ConnectRaw(Prefix + a);
    if (fd < 0) return self.Tell('x');
    SendSlowly(fd, stream, 0, stream.size(), 0);
    self.Tell('s');
  });
  ASSERT_TRUE(peer.Started());
  ASSERT_EQ(PumpUntilHeard(peer), 's');
  WaitFor([&] { return Messages.size() >= (size_t)count; });
  ASSERT_EQ(Messages.size(), (size_t)count);
  for (int i = 0; i < count; i++) {
    char text[16];
    snprintf(text, sizeof text, "%015d", i);
    if (Messages[i].Bytes != text) {
      ADD_FAILURE() << "message " << i << " is " << Messages[i].Bytes;
      break;
    }
  }
  EXPECT_LT(adapter::PortBytesMoved() - before, (unsigned long long)stream.size());
}

// Lets the loop run until done() or a generous while went by.
void PumpUntil(const std::function<bool()> &done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done() && std::chrono::steady_clock::now() < deadline) PumpEvents(1);
}

// In this program: count raw connections to the port at path, each past the
// port's answer (the loop runs meanwhile); fewer when some failed.
std::vector<int> ConnectMany(const std::string &path, int count) {
  std::vector<int> fds;
  for (int i = 0; i < count; i++) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (fd < 0 || connect(fd, (struct sockaddr *)&addr, sizeof addr) != 0 ||
        send(fd, ConnectMessage.data(), ConnectMessage.size(), MSG_NOSIGNAL) !=
            (ssize_t)ConnectMessage.size()) {
      if (fd >= 0) close(fd);
      break;
    }
    char answer = 0;
    PumpUntil([&] { return recv(fd, &answer, 1, MSG_DONTWAIT) == 1; });
    if (answer != 10) {
      close(fd);
      break;
    }
    fds.push_back(fd);
  }
  return fds;
}

// A peer's poke of 0 bytes is no message: it is taken and dropped, and the
// messages around it on the same connection arrive, in order. The item name
// is not looked at, an empty one included.
TEST_F(Ports, APeersEmptyMessageIsDropped) {
  std::string a = Name("empty");
  ASSERT_NE(Create(a), nullptr);
  std::vector<int> fds = ConnectMany(Prefix + a, 1);
  ASSERT_EQ(fds.size(), 1u);
  const std::string emptyItem = std::string(1, '\x03') + Word32(0) + std::string(1, '\x14');
  const std::string stream = PokeHeader(0) + PokeHeader(1) + "a" + emptyItem + Word32(0) +
                             PokeHeader(0) + emptyItem + Word32(1) + "b" + PokeHeader(0) +
                             PokeHeader(1) + "c";
  ASSERT_EQ(send(fds[0], stream.data(), stream.size(), MSG_NOSIGNAL), (ssize_t)stream.size());
  WaitForMessages(3);
  close(fds[0]);
  PumpEvents();
  std::vector<std::string> got;
  for (const PortMessage &m : Messages) got.push_back(m.Bytes);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c"}));
}

// 100,000 small messages arrive at once: 25 connections' sockets hold all of
// them before the loop runs. The port takes them in slices with the loop
// running between (a timer fires after the first message went to the host
// and before the last); every message arrives once, and the messages of
// each connection in order.
TEST_F(Ports, ABurstIsTakenInSlicesWithTheLoopRunningBetween) {
  std::string a = Name("burst");
  ASSERT_NE(Create(a), nullptr);
  const int connections = 25, each = 4000;
  std::vector<int> fds = ConnectMany(Prefix + a, connections);
  ASSERT_EQ(fds.size(), (size_t)connections);
  for (int c = 0; c < connections; c++) {
    std::string stream;
    for (int i = 0; i < each; i++) {
      std::string text = std::to_string(c) + ":" + std::to_string(i);
      stream += PokeHeader((uint32_t)text.size()) + text;
    }
    // Room in the socket for all of it, which goes in without a wait.
    int room = 1 << 20;
    setsockopt(fds[c], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    ASSERT_EQ(send(fds[c], stream.data(), stream.size(), MSG_DONTWAIT | MSG_NOSIGNAL), (ssize_t)stream.size())
        << "connection " << c;
  }
  long ticks = 0;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { ticks++; });
  timer.Start(1);
  std::vector<long> ticksAt;
  OnMessage = [&] { ticksAt.push_back(ticks); };
  const size_t total = (size_t)connections * each;
  PumpUntil([&] { return Messages.size() >= total; });
  timer.Stop();
  OnMessage = nullptr;
  for (int fd : fds) close(fd);

  ASSERT_EQ(Messages.size(), total);
  std::vector<int> next(connections, 0);
  for (size_t n = 0; n < Messages.size(); n++) {
    int c = -1, i = -1;
    ASSERT_EQ(sscanf(Messages[n].Bytes.c_str(), "%d:%d", &c, &i), 2) << n;
    ASSERT_TRUE(c >= 0 && c < connections) << Messages[n].Bytes;
    ASSERT_EQ(i, next[c]) << "connection " << c << ", message " << n;
    next[c]++;
  }
  EXPECT_LT(ticksAt.front(), ticksAt.back()) << "the loop ran between the first message and the last";
}

// The host hands 100,000 queued port messages to the script's function in
// slices: a timer of the loop fires between the first message and the last,
// and the function gets every message once, in order. The messages leave
// nothing behind in the host's record of posted events, which would grow
// without end with them.
long HostTicks = 0;
TEST_F(Ports, TheHostHandsABurstToTheScriptInSlices) {
  lua_State *L = host.Lua();
  HostTicks = 0;
  lua_pushcfunction(L, [](lua_State *L) -> int {
    lua_pushnumber(L, (lua_Number)HostTicks);
    return 1;
  });
  lua_setglobal(L, "ticks");
  ASSERT_EQ(luaL_dostring(L, "got, at = {}, {}\n"
                             "corvantis.onmessage(function(data)\n"
                             "  got[#got + 1] = data\n"
                             "  at[#at + 1] = ticks()\n"
                             "end)"),
            0)
      << lua_tostring(L, -1);
  const size_t recorded = host.Displays().posted.size();
  const int count = 100000;
  for (int i = 0; i < count; i++) {
    std::string text = std::to_string(i);
    CvPortEvent payload = {text.data(), (int32_t)text.size(), 0};
    host.Root()->System->PostHostEvent(GetHostContext(), CV_EVENT_PORT, &payload, 0);
  }
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { HostTicks++; });
  timer.Start(1);
  auto delivered = [&] {
    lua_getglobal(L, "got");
    int n = (int)lua_objlen(L, -1);
    lua_pop(L, 1);
    return n;
  };
  PumpUntil([&] { return delivered() >= count; });
  timer.Stop();
  ASSERT_EQ(delivered(), count);
  EXPECT_EQ(host.Displays().posted.size(), recorded);
  ASSERT_EQ(luaL_dostring(L, "for i = 1, #got do\n"
                             "  if got[i] ~= tostring(i - 1) then\n"
                             "    error('message ' .. i .. ' is ' .. got[i])\n"
                             "  end\n"
                             "end\n"
                             "first, last = at[1], at[#at]\n"
                             "corvantis.onmessage(nil)"),
            0)
      << lua_tostring(L, -1);
  lua_getglobal(L, "first");
  lua_getglobal(L, "last");
  EXPECT_LT(lua_tonumber(L, -2), lua_tonumber(L, -1))
      << "the loop ran between the first message and the last";
  lua_pop(L, 2);
}

// The sender of MessagesStillArrivingAreHeldWithinOneBound, in a program of
// its own: each time the test says 'g', sends a block of VELKARA_PEER_SIZE
// bytes to the port VELKARA_PEER_TARGET, then says 'y' when the send
// succeeded and 'n' when it failed.
TEST_F(Ports, DISABLED_BlockSendPeer) {
  OtherProcess parent{OtherProcess::Inherited()};
  const char *target = getenv("VELKARA_PEER_TARGET"), *size = getenv("VELKARA_PEER_SIZE");
  ASSERT_TRUE(target && size);
  std::string block = Pattern((size_t)atol(size), 'z');
  parent.Tell('r');
  while (parent.Hear() == 'g')
    parent.Tell(SendIPCMessage(target, block.data(), (int)block.size()) ? 'y' : 'n');
}

// The messages still arriving are held within one bound for all ports, made
// small here: what the two stalled senders' whole messages need (or what
// they hold, when their buffers grew beyond that), and 512 KiB more. Another
// program's send of a 2 MiB message would pass it: its connection is
// refused, the send fails and nothing of it arrives, and the memory held
// never passes the bound. Once the stalled senders go on, their messages
// arrive whole, in whichever order the port finishes them, and then the
// same send gets through.
TEST_F(Ports, MessagesStillArrivingAreHeldWithinOneBound) {
  std::string a = Name("bounded");
  ASSERT_NE(Create(a), nullptr);
  const std::string path = Prefix + a;
  const size_t size = 2u << 20, stall = 1536u << 10;
  const std::string messages[2] = {PokeHeader(size) + Pattern(size, 'f'),
                                   PokeHeader(size) + Pattern(size, 'g')};
  // Two connections of a second process each send 1.5 MiB of their message
  // and say 'h' once the port has read all of it; on 'c' they send the rest
  // and say 'd'.
  OtherProcess stalled([&](OtherProcess &self) {
    int fds[2] = {ConnectRaw(path), ConnectRaw(path)};
    if (fds[0] < 0 || fds[1] < 0) return self.Tell('x');
    for (int i = 0; i < 2; i++) SendSlowly(fds[i], messages[i], 0, stall, 0);
    for (int fd : fds) {
      int queued = 1;
      while (ioctl(fd, SIOCOUTQ, &queued) == 0 && queued > 0) usleep(1000);
    }
    self.Tell('h');
    if (self.Hear() != 'c') return;
    for (int i = 0; i < 2; i++) SendSlowly(fds[i], messages[i], stall, messages[i].size(), 0);
    self.Tell('d');
  });
  ASSERT_TRUE(stalled.Started());
  ASSERT_EQ(PumpUntilHeard(stalled), 'h');
  // The buffers hold 1.5 MiB of each message in 1.75 to 2 MiB of memory,
  // as far as their growth went: the bound leaves room for both to finish
  // before the port hands either on.
  const size_t whole = messages[0].size() + messages[1].size();
  const size_t bound = std::max(adapter::PortMemoryHeld(), whole) + (512u << 10);
  struct RestoreBound {
    size_t bound;
    ~RestoreBound() { adapter::SetPortMemoryBound(bound); }
  } restore{adapter::SetPortMemoryBound(bound)};

  OtherProcess sender("Ports.DISABLED_BlockSendPeer",
                      {"VELKARA_PEER_TARGET=" + a, "VELKARA_PEER_SIZE=" + std::to_string(size)});
  ASSERT_TRUE(sender.Started());
  ASSERT_EQ(sender.Hear(), 'r');
  sender.Tell('g');
  EXPECT_EQ(PumpUntilHeard(sender), 'n') << "a send that would pass the bound fails";
  PumpEvents(20);
  EXPECT_TRUE(Messages.empty());
  EXPECT_LE(adapter::PortMemoryPeak(), bound);

  stalled.Tell('c');
  ASSERT_EQ(PumpUntilHeard(stalled), 'd');
  WaitForMessages(2);
  ASSERT_EQ(Messages.size(), 2u);
  std::vector<std::string> got = {Messages[0].Bytes, Messages[1].Bytes};
  std::sort(got.begin(), got.end());
  EXPECT_TRUE(got[0] == Pattern(size, 'f') && got[1] == Pattern(size, 'g'))
      << "the stalled messages came whole";

  Messages.clear();
  sender.Tell('g');
  EXPECT_EQ(PumpUntilHeard(sender), 'y') << "the same send gets through once there is room";
  WaitForMessages(1);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_TRUE(Messages[0].Bytes == Pattern(size, 'z'));
  EXPECT_LE(adapter::PortMemoryPeak(), bound);
}

// A port whose program does not answer the connect message, or answers it
// and then takes nothing of the message: the send gives up after a bounded
// wait and reports the message as not sent, and the name stays in use.
TEST_F(Ports, ASendToAPortThatTakesNothingFails) {
  struct Case {
    const char *name;
    bool answers;
  } cases[] = {{"mute", false}, {"deaf", true}};
  for (const Case &c : cases) {
    std::string a = Name(c.name);
    const std::string path = Prefix + a;
    RemoveAtEnd remove{path};
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(listener, (struct sockaddr *)&addr, sizeof addr), 0) << c.name;
    ASSERT_EQ(listen(listener, 4), 0) << c.name;
    OtherProcess peer([&](OtherProcess &) {
      int fd = accept(listener, nullptr, nullptr);
      char connect[16];
      if (!c.answers || fd < 0 ||
          recv(fd, connect, ConnectMessage.size(), MSG_WAITALL) != (ssize_t)ConnectMessage.size())
        return;
      char yes = 10;
      send(fd, &yes, 1, MSG_NOSIGNAL);
    });
    close(listener);
    ASSERT_TRUE(peer.Started()) << c.name;
    std::string block = Pattern(4 << 20, 'd');
    EXPECT_EQ(SendIPCMessage(a.c_str(), block.data(), (int)block.size()), 0) << c.name;
    EXPECT_EQ(Create(a), nullptr) << c.name;
  }
}

// One of the senders of ConcurrentSendersAllGetThrough, run in a process of
// its own: sends its messages once the test says 'g', then says 'y' when
// every send reported success.
TEST_F(Ports, DISABLED_ManySendsPeer) {
  OtherProcess parent{OtherProcess::Inherited()};
  const char *target = getenv("VELKARA_PEER_TARGET"), *id = getenv("VELKARA_PEER_ID");
  const char *count = getenv("VELKARA_PEER_COUNT");
  ASSERT_TRUE(target && id && count);
  parent.Tell('r');
  ASSERT_EQ(parent.Hear(), 'g');
  int sent = 0, n = atoi(count);
  for (int i = 0; i < n; i++) {
    std::string text = std::string(id) + ":" + std::to_string(i);
    sent += SendIPCMessage(target, text.data(), (int)text.size());
  }
  parent.Tell(sent == n ? 'y' : 'n');
  parent.Hear();  // ended by the test
}

// Lets the loop run until every message of every sender arrived, once; true
// when they did. Each sender's messages are "<sender>:<number>".
bool AllArrived(int senders, int each, const std::function<void()> &meanwhile) {
  size_t total = (size_t)senders * each;
  // A generous while: the senders start as programs of their own.
  for (int i = 0; i < 60000 && Messages.size() < total; i++) {
    size_t before = Messages.size();
    PumpEvents(1);
    if (meanwhile) meanwhile();
    if (Messages.size() == before) wxMilliSleep(1);
  }
  std::vector<std::string> got, want;
  for (const PortMessage &m : Messages) got.push_back(m.Bytes);
  for (int s = 0; s < senders; s++)
    for (int i = 0; i < each; i++) want.push_back(std::to_string(s) + ":" + std::to_string(i));
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got.size(), want.size());
  return got == want;
}

// Eight programs send 500 messages each to one port at the same moment:
// more connections wait to be accepted than the port's queue holds, and a
// sender that finds the queue full waits for room instead of failing. Every
// send succeeds and every message arrives.
TEST_F(Ports, ConcurrentSendersAllGetThrough) {
  std::string a = Name("crowded");
  ASSERT_NE(Create(a), nullptr);
  const int senders = 8, each = 500;
  std::vector<std::unique_ptr<OtherProcess>> peers;
  for (int s = 0; s < senders; s++) {
    peers.emplace_back(new OtherProcess("Ports.DISABLED_ManySendsPeer",
                                        {"VELKARA_PEER_TARGET=" + a, "VELKARA_PEER_ID=" + std::to_string(s),
                                         "VELKARA_PEER_COUNT=" + std::to_string(each)}));
    ASSERT_TRUE(peers.back()->Started());
  }
  for (auto &peer : peers) ASSERT_EQ(peer->Hear(), 'r');
  for (auto &peer : peers) peer->Tell('g');
  std::string answers;
  EXPECT_TRUE(AllArrived(senders, each, [&] {
    for (auto &peer : peers)
      if (char c = peer->Hear(0)) answers += c;
  }));
  for (int i = 0; i < 20000 && answers.size() < (size_t)senders; i++) {
    PumpEvents(1);
    wxMilliSleep(1);
    for (auto &peer : peers)
      if (char c = peer->Hear(0)) answers += c;
  }
  EXPECT_EQ(answers, std::string(senders, 'y')) << "every send reported success";
}

// A second process opens 1,100 connections to a port and leaves them idle,
// while this program sends 50 messages to the same port: the port's queue
// is full again and again, and each send waits for its turn. Every send
// succeeds and every message arrives.
TEST_F(Ports, SendsGetThroughAmongManyIdleConnections) {
  std::string a = Name("idle");
  ASSERT_NE(Create(a), nullptr);
  const std::string path = Prefix + a;
  const int idle = 1100;
  OtherProcess crowd([&](OtherProcess &self) {
    std::vector<int> open;
    self.Tell('s');
    for (int i = 0; i < idle; i++) {
      int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      struct sockaddr_un addr = {};
      addr.sun_family = AF_UNIX;
      memcpy(addr.sun_path, path.c_str(), path.size() + 1);
      if (fd < 0 || connect(fd, (struct sockaddr *)&addr, sizeof addr) != 0) break;
      open.push_back(fd);
    }
    self.Tell(open.size() == (size_t)idle ? 'i' : 'x');
  });
  ASSERT_TRUE(crowd.Started());
  ASSERT_EQ(crowd.Hear(), 's');
  int sent = 0;
  for (int i = 0; i < 50; i++) {
    std::string text = "0:" + std::to_string(i);
    sent += SendIPCMessage(a.c_str(), text.data(), (int)text.size());
  }
  EXPECT_EQ(sent, 50);
  EXPECT_TRUE(AllArrived(1, 50, nullptr));
  EXPECT_EQ(PumpUntilHeard(crowd), 'i') << "the idle connections were all accepted";
}

// The other side of TwoProgramsSendEachOtherLargeMessagesAtOnce, run in the
// second process that test starts.
TEST_F(Ports, DISABLED_LargeMessagePeer) {
  OtherProcess parent{OtherProcess::Inherited()};
  const char *own = getenv("VELKARA_PEER_PORT"), *other = getenv("VELKARA_PEER_TARGET");
  ASSERT_TRUE(own && other);
  ASSERT_NE(Create(own), nullptr);
  std::string block = Pattern(4 << 20, 'B');
  parent.Tell('r');
  ASSERT_EQ(parent.Hear(), 'g');
  int sent = SendIPCMessage(other, block.data(), (int)block.size());
  WaitForMessages(1);
  bool got = Messages.size() == 1 && Messages[0].Bytes == Pattern(4 << 20, 'A');
  parent.Tell(sent == 1 && got ? 'y' : 'n');
  parent.Hear();  // ended by the test
}

// Two programs send each other 4 MiB at the same moment: each one's port
// takes the other's message while its own send waits, and both arrive.
TEST_F(Ports, TwoProgramsSendEachOtherLargeMessagesAtOnce) {
  std::string a = Name("mutual-a"), b = Name("mutual-b");
  ASSERT_NE(Create(a), nullptr);
  // The other program is ended before it frees its port.
  RemoveAtEnd remove{Prefix + b}, removeLock{LockPrefix + b};
  OtherProcess peer("Ports.DISABLED_LargeMessagePeer",
                    {"VELKARA_PEER_PORT=" + b, "VELKARA_PEER_TARGET=" + a});
  ASSERT_TRUE(peer.Started());
  ASSERT_EQ(peer.Hear(), 'r');
  std::string block = Pattern(4 << 20, 'A');
  peer.Tell('g');
  EXPECT_EQ(SendIPCMessage(b.c_str(), block.data(), (int)block.size()), 1);
  WaitForMessages(1);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_TRUE(Messages[0].Bytes == Pattern(4 << 20, 'B'));
  EXPECT_EQ(peer.Hear(), 'y') << "the other program sent its message and got this one";
}

// ---------------------------------------------------------------- one name, one port

// The rival of OneOfTwoPortsOpeningANameAtOnceGetsIt and the program of
// AKilledProgramsPortFilesBlockNobody, run in a process of its own: opens
// the port named in VELKARA_PEER_PORT once the test says 'g', and says 'y'
// when it got it, 'n' when not.
TEST_F(Ports, DISABLED_OpenPortPeer) {
  OtherProcess parent{OtherProcess::Inherited()};
  const char *own = getenv("VELKARA_PEER_PORT");
  ASSERT_TRUE(own);
  parent.Tell('r');
  ASSERT_EQ(parent.Hear(), 'g');
  parent.Tell(Create(own) ? 'y' : 'n');
  parent.Hear();  // ended by the test
}

// Two ports open one name at the same moment: the rival's CreateIPCPort runs
// while the first one has made its checks and is about to bind its socket.
// Whether the rival is in this program or another, the first gets the name
// and its messages and the rival gets NULL; once the first is freed, the
// name serves again.
TEST_F(Ports, OneOfTwoPortsOpeningANameAtOnceGetsIt) {
  struct Case {
    const char *rival;
    bool otherProgram;
  } cases[] = {{"a rival in this program", false}, {"a rival in another program", true}};
  for (const Case &c : cases) {
    std::string a = Name(c.otherProgram ? "race-other" : "race-self");
    // A rival program is ended by the test, port and all.
    RemoveAtEnd removeSocket{Prefix + a}, removeLock{LockPrefix + a};
    std::unique_ptr<OtherProcess> peer;
    if (c.otherProgram) {
      peer.reset(new OtherProcess("Ports.DISABLED_OpenPortPeer", {"VELKARA_PEER_PORT=" + a}));
      ASSERT_TRUE(peer->Started());
      ASSERT_EQ(peer->Hear(), 'r');
    }
    bool rivalGotIt = false;
    int binds = 0;
    adapter::SetBeforePortBind([&](const char *) {
      if (binds++) return;  // the rival's own bind, if it gets that far
      if (peer) {
        peer->Tell('g');
        rivalGotIt = peer->Hear() == 'y';
      } else {
        rivalGotIt = Create(a) != nullptr;
      }
    });
    void *first = Create(a);
    adapter::SetBeforePortBind(nullptr);
    ASSERT_GE(binds, 1) << c.rival;
    EXPECT_NE(first, nullptr) << c.rival;
    EXPECT_FALSE(rivalGotIt) << c.rival << " got the name as well";
    if (!first) continue;
    ExpectDelivered(a, "to the holder");

    Free(first);
    PumpEvents();
    ASSERT_NE(Create(a), nullptr) << c.rival;
    ExpectDelivered(a, "again");
  }
}

// A program that held a port and was killed leaves its socket and lock
// files behind: they block nobody. The name opens again, its messages
// arrive, and freeing the port removes both files.
TEST_F(Ports, AKilledProgramsPortFilesBlockNobody) {
  std::string a = Name("killed");
  RemoveAtEnd removeSocket{Prefix + a}, removeLock{LockPrefix + a};
  {
    OtherProcess peer("Ports.DISABLED_OpenPortPeer", {"VELKARA_PEER_PORT=" + a});
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(peer.Hear(), 'r');
    peer.Tell('g');
    ASSERT_EQ(peer.Hear(), 'y');
    // While the program lives, the name is its.
    EXPECT_EQ(Create(a), nullptr);
  }
  struct stat st;
  ASSERT_EQ(lstat((Prefix + a).c_str(), &st), 0) << "the killed program left its socket";
  ASSERT_EQ(lstat((LockPrefix + a).c_str(), &st), 0) << "the killed program left its lock file";
  void *port = Create(a);
  ASSERT_NE(port, nullptr);
  ExpectDelivered(a, "after the crash");
  Free(port);
  PumpEvents();
  EXPECT_NE(lstat((Prefix + a).c_str(), &st), 0) << "the socket file stays after the port went";
  EXPECT_NE(lstat((LockPrefix + a).c_str(), &st), 0) << "the lock file stays after the port went";
}

}  // namespace
