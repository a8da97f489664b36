// Message ports under load, in the program that owns the port (the stand-in
// host with its script function for messages, running the event loop).
//
// burst: 100,000 small messages reach a port at once, and the script's
//   function does a little work on each (reads two bytes, checks the
//   order). Two ways: another process writes them on one connection as fast
//   as it can ("streamed"), or they already wait in the sockets of 25
//   connections when the loop starts ("waiting"). A 5 ms timer of the same loop
//   notes how late it runs. Each round notes the worst lateness with the
//   burst and, as the floor, the worst lateness over 300 ms of the loop
//   with nothing to do just before. The time until the last message reached the script is
//   compared with the best plain code doing the same visible work: the same
//   bytes read from a socket pair and handed to the same function, in one
//   go, with no event loop. Sides take turns; both sides' messages are
//   checked (all of them, once, and each connection's in order).
//
// slow peers: 20 connections each start a message of 16 MiB, send 15 MiB of
//   it and stall. Prints the growth of the resident set of the port's
//   program, how many senders were refused and whether the messages of
//   later senders still get through.
//
// Run under an X server (xvfb-run) from a Release build.
#include <lua.hpp>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "cvhost.h"
#include "rounds.h"
#include "velkara/entry.h"

namespace {

typedef std::chrono::steady_clock Clock;

const int kMessages = 100000, kRounds = 5, kConnections = 25;
const char kPrefix[] = "/tmp/org.corvantis.velkara.";

void Quiet(const wxString &, int, const wxString &, const wxString &cond, const wxString &msg) {
  fprintf(stderr, "wx assertion %s: %s\n", (const char *)cond.utf8_str(), (const char *)msg.utf8_str());
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string Word32(uint32_t v) {
  const char b[4] = {(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)};
  return std::string(b, 4);
}
const std::string ConnectMessage = std::string(1, '\x0a') + Word32(3) + "foo";
std::string PokeHeader(uint32_t size) {
  return std::string(1, '\x03') + Word32(4) + "Test" + std::string(1, '\x14') + Word32(size);
}

// The burst: message i is its number in eight digits and seven bytes more.
std::string BurstStream() {
  std::string stream;
  for (int i = 0; i < kMessages; i++) {
    char text[16];
    snprintf(text, sizeof text, "%08d-------", i);
    stream += PokeHeader(15) + std::string(text, 15);
  }
  return stream;
}

bool SendAll(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= (size_t)n;
  }
  return true;
}

int ConnectRaw(const std::string &path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (fd < 0 || connect(fd, (struct sockaddr *)&addr, sizeof addr) != 0) return -1;
  if (!SendAll(fd, ConnectMessage.data(), ConnectMessage.size())) return -1;
  return fd;
}

// A child process running body with raw system calls only; a pipe each way.
struct Child {
  explicit Child(const std::function<void(Child &)> &body) {
    if (pipe(down) != 0 || pipe(up) != 0) return;
    pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(down[1]);
      close(up[0]);
      body(*this);
      for (;;) pause();
    }
    close(down[0]);
    close(up[1]);
  }
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(down[1]);
    close(up[0]);
  }
  // In the child.
  void Tell(char c) { (void)!write(up[1], &c, 1); }
  char Hear() {
    char c = 0;
    return read(down[0], &c, 1) == 1 ? c : 0;
  }
  // In the parent: the next byte, 0 when none is there within waitMs.
  char HearFromChild(int waitMs) {
    struct pollfd p = {up[0], POLLIN, 0};
    char c = 0;
    if (poll(&p, 1, waitMs) == 1 && read(up[0], &c, 1) != 1) c = 0;
    return c;
  }
  void TellChild(char c) { (void)!write(down[1], &c, 1); }
  pid_t pid = -1;
  int down[2] = {-1, -1}, up[2] = {-1, -1};
};

// The script's function: a little work per message, and a check of the
// order of each connection's messages (connection c carries the numbers
// from c * per on). got, wrong, per and seen are globals of the script.
const char kHandler[] =
    "got, wrong, sum, per, seen = 0, 0, 0, 100000, {}\n"
    "function take(data)\n"
    "  local a, b = data:byte(1, 2)\n"
    "  sum = sum + a + b\n"
    "  local i = tonumber(data:sub(1, 8)) or -1\n"
    "  local c = math.floor(i / per)\n"
    "  if i ~= c * per + (seen[c] or 0) then wrong = wrong + 1 end\n"
    "  seen[c] = (seen[c] or 0) + 1\n"
    "  got = got + 1\n"
    "end\n"
    "corvantis.onmessage(take)\n";


void LuaRun(lua_State *L, const char *code) {
  if (luaL_dostring(L, code)) {
    fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
    exit(1);
  }
}

int LuaInt(lua_State *L, const char *name) {
  lua_getglobal(L, name);
  int v = (int)lua_tointeger(L, -1);
  lua_pop(L, 1);
  return v;
}


// Starts a count of messages with connections carrying per messages each.
void Restart(lua_State *L, int per) {
  lua_pushinteger(L, per);
  lua_setglobal(L, "per");
  LuaRun(L, "got, wrong, seen = 0, 0, {}");
}

// Runs the event loop with a 5 ms timer until done() or the limit; the
// timer's worst lateness in ms.
double RunLoopTimed(const std::function<bool()> &done, double limitMs) {
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  wxTimer timer;
  Clock::time_point start = Clock::now(), due = start + std::chrono::milliseconds(5);
  double worst = 0;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
    Clock::time_point now = Clock::now();
    worst = std::max(worst, Ms(now - due));
    if (done() || Ms(now - start) > limitMs) {
      loop.Exit();
      return;
    }
    due = now + std::chrono::milliseconds(5);
    timer.StartOnce(5);
  });
  timer.StartOnce(5);
  loop.Run();
  return worst;
}

struct BurstResult {
  double lateness, floor, deliverMs;
  bool ok;
};

// One round through the port: streamed on one connection, or waiting in
// the sockets of kConnections connections.
BurstResult PortRound(lua_State *L, const std::string &name, const std::string &stream, bool waiting) {
  const int connections = waiting ? kConnections : 1;
  Restart(L, kMessages / connections);
  std::string path = kPrefix + name;
  Child sender([&](Child &self) {
    std::vector<int> fds;
    for (int c = 0; c < connections; c++) {
      int fd = ConnectRaw(path);
      char answer = 0;
      if (fd < 0 || recv(fd, &answer, 1, 0) != 1 || answer != 10) return self.Tell('x');
      // Room for a connection's share of the messages.
      int room = 1 << 20;
      setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
      fds.push_back(fd);
    }
    self.Tell('c');
    if (self.Hear() != 'g') return;
    if (!waiting) return self.Tell(SendAll(fds[0], stream.data(), stream.size()) ? 'd' : 'x');
    const size_t share = stream.size() / connections;
    for (int c = 0; c < connections; c++)
      if (send(fds[c], stream.data() + c * share, share, MSG_DONTWAIT | MSG_NOSIGNAL) != (ssize_t)share)
        return self.Tell('x');
    self.Tell('w');
  });
  // The connections are made while the loop runs.
  char heard = 0;
  RunLoopTimed([&] { return (heard = sender.HearFromChild(0)) != 0; }, 30000);
  if (heard != 'c') return {0, 0, 0, false};
  BurstResult r;
  // The floor: the same loop with nothing to do.
  r.floor = RunLoopTimed([] { return false; }, 300);
  sender.TellChild('g');
  // Waiting: the loop starts once all of them are in the sockets.
  if (waiting && sender.HearFromChild(30000) != 'w') return {0, 0, 0, false};
  Clock::time_point start = Clock::now();
  r.lateness = RunLoopTimed([&] { return LuaInt(L, "got") >= kMessages; }, 60000);
  r.deliverMs = Ms(Clock::now() - start);
  r.ok = LuaInt(L, "got") == kMessages && LuaInt(L, "wrong") == 0;
  return r;
}

// One round of plain code: the same bytes through a socket pair, read and
// handed to the same function in one go.
double PlainRound(lua_State *L, const std::string &stream, bool *ok) {
  Restart(L, kMessages);
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return 0;
  Child sender([&](Child &self) {
    self.Hear();
    SendAll(sv[0], stream.data(), stream.size());
  });
  close(sv[0]);
  Clock::time_point start = Clock::now();
  sender.TellChild('g');
  std::string bytes;
  size_t at = 0;
  char chunk[64 << 10];
  int got = 0;
  while (got < kMessages) {
    ssize_t n = recv(sv[1], chunk, sizeof chunk, 0);
    if (n <= 0) break;
    bytes.append(chunk, (size_t)n);
    // header: code, 4 + "Test", format, 4-byte size
    while (bytes.size() - at >= 14) {
      uint32_t size = (uint8_t)bytes[at + 10] | (uint8_t)bytes[at + 11] << 8 | (uint8_t)bytes[at + 12] << 16 |
                      (uint32_t)(uint8_t)bytes[at + 13] << 24;
      if (bytes.size() - at < 14 + size) break;
      lua_getglobal(L, "take");
      lua_pushlstring(L, bytes.data() + at + 14, size);
      if (lua_pcall(L, 1, 0, 0)) {
        fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
        exit(1);
      }
      at += 14 + size;
      got++;
    }
    bytes.erase(0, at);
    at = 0;
  }
  double ms = Ms(Clock::now() - start);
  close(sv[1]);
  *ok = LuaInt(L, "got") == kMessages && LuaInt(L, "wrong") == 0;
  return ms;
}

void Burst(lua_State *L, bool waiting) {
  std::string name = "bench-burst-" + std::to_string(getpid());
  void *port = CreateIPCPort(name.c_str());
  if (!port) {
    fprintf(stderr, "CreateIPCPort failed\n");
    exit(1);
  }
  const std::string stream = BurstStream();
  std::vector<double> lateness, floors, portMs, plainMs, ratios;
  bool allOk = true;
  for (int round = 0; round < kRounds; round++) {
    BurstResult p;
    bool plainOk = false;
    double plain;
    if (round % 2) {
      plain = PlainRound(L, stream, &plainOk);
      p = PortRound(L, name, stream, waiting);
    } else {
      p = PortRound(L, name, stream, waiting);
      plain = PlainRound(L, stream, &plainOk);
    }
    allOk = allOk && p.ok && plainOk;
    lateness.push_back(p.lateness);
    floors.push_back(p.floor);
    portMs.push_back(p.deliverMs);
    plainMs.push_back(plain);
    ratios.push_back(p.deliverMs / plain);
  }
  FreeIPCPort(port);
  Stats l = Summary(lateness), f = Summary(floors), pm = Summary(portMs), bm = Summary(plainMs),
        r = Summary(ratios);
  printf("burst of %d messages, %s, %d rounds (min / median / max)\n", kMessages,
         waiting ? "waiting in 25 sockets" : "streamed on one connection", kRounds);
  printf("  worst lateness of a 5 ms timer, burst through the port  %7.1f / %7.1f / %7.1f ms\n", l.Min,
         l.Median, l.Max);
  printf("  the same timer, idle loop just before (floor)           %7.1f / %7.1f / %7.1f ms\n", f.Min,
         f.Median, f.Max);
  printf("  until the last message reached the script: port         %7.1f / %7.1f / %7.1f ms\n", pm.Min,
         pm.Median, pm.Max);
  printf("  the same messages to the same function, plain code      %7.1f / %7.1f / %7.1f ms\n", bm.Min,
         bm.Median, bm.Max);
  printf("  time ratio port / plain                                 %7.2f / %7.2f / %7.2f\n", r.Min, r.Median,
         r.Max);
  printf("  every message arrived once, in order, on both sides: %s\n", allOk ? "yes" : "NO");
}

long ResidentBytes() {
  long pages = 0, resident = 0;
  FILE *f = fopen("/proc/self/statm", "r");
  if (f) {
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

void SlowPeers(lua_State *L) {
  const int peers = 20;
  const size_t size = 16u << 20, sent = 15u << 20;
  std::string name = "bench-slow-" + std::to_string(getpid());
  void *port = CreateIPCPort(name.c_str());
  if (!port) {
    fprintf(stderr, "CreateIPCPort failed\n");
    exit(1);
  }
  Restart(L, kMessages);
  std::string path = kPrefix + name;
  long before = ResidentBytes();
  // One child opens the connections one after another; each sends its 15
  // MiB (the port reads it meanwhile) and stalls. 'w': all of it went, 'r':
  // the port refused it on the way.
  Child child([&](Child &self) {
    std::string part = PokeHeader((uint32_t)size) + std::string(sent, 's');
    std::vector<int> open;
    for (int i = 0; i < peers; i++) {
      int fd = ConnectRaw(path);
      char answer = 0;
      if (fd < 0 || recv(fd, &answer, 1, 0) != 1) {
        self.Tell('x');
        continue;
      }
      open.push_back(fd);
      self.Tell(SendAll(fd, part.data(), part.size()) ? 'w' : 'r');
    }
  });
  int written = 0, refused = 0, failed = 0;
  RunLoopTimed(
      [&] {
        while (char c = child.HearFromChild(0)) {
          written += c == 'w';
          refused += c == 'r';
          failed += c == 'x';
        }
        return written + refused + failed == peers;
      },
      120000);
  long grown = ResidentBytes() - before;
  // A message from another sender meanwhile.
  int delivered = SendIPCMessage(name.c_str(), "after", 5);
  RunLoopTimed([&] { return LuaInt(L, "got") >= 1; }, 10000);
  printf("slow peers: %d connections each stalled 15 MiB into a 16 MiB message\n", peers);
  printf("  resident set grown by                                   %7.1f MiB\n", grown / 1048576.0);
  printf("  connections whose 15 MiB all went in / refused / failed %4d / %d / %d\n", written, refused,
         failed);
  printf("  a small message sent meanwhile arrived: %s\n",
         delivered && LuaInt(L, "got") >= 1 ? "yes" : "NO");
  FreeIPCPort(port);
}

}  // namespace

int main(int argc, char **argv) {
  cvhost::Host host;
  CvPluginInfo info{};
  info.HostVersion = 10;
  if (InitPlugin(&info, host.Root()) != 1) return fprintf(stderr, "InitPlugin failed\n"), 1;
  int flags = 0;
  CvTag require[] = {{CV_REQUIRE_FLAGS_OUT, (intptr_t)&flags}, {0, 0}};
  if (RequirePlugin(host.Lua(), 0, 0, 0, require) != 0) {
    fprintf(stderr, "wxWidgets did not start (no display?)\n");
    return 1;
  }
  wxSetAssertHandler(Quiet);
  LuaRun(host.Lua(), kHandler);
  std::string only = argc > 1 ? argv[1] : "";
  if (only.empty() || only == "streamed") Burst(host.Lua(), false);
  if (only.empty() || only == "waiting") Burst(host.Lua(), true);
  if (only.empty() || only == "slow") SlowPeers(host.Lua());
  host.UnloadPlugins();
  return 0;
}
