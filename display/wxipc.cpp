// Named message ports between programs of the same user. A port is a
// wxWidgets IPC server on a Unix-domain socket whose path is made from the
// port's name; a message is one poke of a block of bytes, and arrives at the
// receiving program as application event 15 of its host.
//
// The socket lives in /tmp, which every user can write to, so:
// - a port name is a plain name (letters, digits, '.', '_', '-'; no "..")
//   short enough that the whole path fits a socket address; anything else is
//   refused instead of being cut or turned into another path;
// - the socket file is made with mode 0600, so only its owner can connect;
// - a sender connects only to a socket file that belongs to its own user and
//   checks the peer's user again on the connection before it sends;
// - a received message is a bounded block of bytes, handed to the host as it
//   is and never interpreted here.
// A port holds its name with a lock (flock) on a file beside the socket, from
// before it looks at the path until it has gone: of two programs opening the
// same name at the same moment one gets it, and only the holder of the lock
// ever removes or replaces the socket file. The lock dies with its process,
// so the files a program that crashed left behind block nobody.
// A peer may be slow, stall or stop reading, so a port reads what has
// arrived without waiting for the rest of a message, and a sender gives up
// when the port takes nothing more for a few seconds.
// The bytes that have arrived and are not taken yet are held in memory: a
// sender that stalls half way through a large message holds them for as
// long as it likes. The read buffers of all ports together hold at most
// HeldBound bytes; a connection whose message would need more is refused, and
// its sender's writes fail from then on.
// Messages may also come in bursts far larger than one turn of the event
// loop should take: the ports of a program take messages for at most a slice
// of time per turn of the loop, and what is left waits for the next turn,
// which timers and input get before it.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/sckipc.h>
#include <wx/socket.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "../backend/wxbackend.h"
#include "velkara/backend.h"
#include "wxipc.h"
#include "velkara/purefuncs.h"

namespace {

const char ServicePrefix[] = "/tmp/org.corvantis.velkara.";
// The lock file of a port: beside the socket, under a name that no port's
// socket can have (a port name never makes "velkara-lock.").
const char LockPrefix[] = "/tmp/org.corvantis.velkara-lock.";
// A socket address holds the path and its NUL; a longer path would silently
// name a different (abstract) socket.
const size_t MaxServicePath = sizeof(((sockaddr_un *)nullptr)->sun_path) - 1;
const size_t MaxPortName = MaxServicePath - (sizeof ServicePrefix - 1);
// The largest message sent or passed on.
const size_t MaxMessageSize = 16u << 20;
// A message to a port of this same program goes through the socket only up
// to this size, which the socket holds without waiting: the sender waits in
// this thread, and so would the port that reads it, each for the other.
// Larger ones are handed to the port directly on a later turn of the loop.
const size_t MaxSocketMessageInProcess = 64u << 10;

typedef std::chrono::steady_clock SteadyClock;

// How far a read runs ahead of what has been taken: a window of small
// messages, or the whole of a larger message in front. A read takes at most
// ReadChunk bytes from the socket at a time.
const size_t ReadWindow = 256u << 10;
const size_t ReadChunk = 64u << 10;

// The memory that the read buffers of all ports may hold together: room for
// four of the largest messages at once, with their headers.
const size_t DefaultHeldBound = 4 * (MaxMessageSize + (64u << 10));
size_t HeldBound = DefaultHeldBound;
// The memory they hold (their capacity), and the most they held since the
// bound was last set.
size_t HeldBytes = 0, HeldPeak = 0;

// A peer's read buffer, whose memory counts against HeldBound.
class PeerBuffer {
 public:
  PeerBuffer() = default;
  PeerBuffer(const PeerBuffer &) = delete;
  PeerBuffer &operator=(const PeerBuffer &) = delete;
  ~PeerBuffer() {
    free(data_);
    HeldBytes -= capacity_;
  }
  const char *Data() const { return data_; }
  size_t Size() const { return size_; }
  size_t Capacity() const { return capacity_; }
  size_t Spare() const { return capacity_ - size_; }

  // Gives the buffer room for capacity bytes (never less than it holds);
  // false when the memory cannot be had or, unless forced, more than
  // HeldBound would be held.
  bool SetCapacity(size_t capacity, bool force) {
    if (capacity < size_) capacity = size_;
    if (capacity == capacity_) return true;
    const size_t room = HeldBound > HeldBytes ? HeldBound - HeldBytes : 0;
    if (capacity > capacity_ && !force && capacity - capacity_ > room) return false;
    char *moved = nullptr;
    if (capacity > 0) {
      moved = static_cast<char *>(realloc(data_, capacity));
      if (!moved) return false;
    } else {
      free(data_);
    }
    data_ = moved;
    HeldBytes = HeldBytes - capacity_ + capacity;
    if (HeldBytes > HeldPeak) HeldPeak = HeldBytes;
    capacity_ = capacity;
    return true;
  }

  // Appends count bytes; the buffer grows in doubling steps up to limit
  // (and always as far as the bytes need). False when it cannot grow.
  bool Append(const char *bytes, size_t count, size_t limit) {
    if (Spare() < count) {
      size_t needed = size_ + count;
      size_t step = std::max(needed, std::min(limit, capacity_ * 2));
      if (!SetCapacity(step, false) && !SetCapacity(needed, false)) return false;
    }
    memcpy(data_ + size_, bytes, count);
    size_ += count;
    return true;
  }

  // Reads up to count bytes from socket into the spare room; how many came.
  size_t ReadFrom(wxSocketBase *socket, size_t count) {
    socket->Read(data_ + size_, std::min(count, Spare()));
    size_t got = socket->LastReadCount();
    size_ += got;
    return got;
  }

  void EraseFront(size_t count) {
    memmove(data_, data_ + count, size_ - count);
    size_ -= count;
  }

 private:
  char *data_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

// The time that taking messages may use in one turn of the event loop, for
// all ports together. A slice that no idle pass closed (no loop runs the
// idle passes) ends after SliceExpiry.
const std::chrono::milliseconds SliceTime(5);
const std::chrono::milliseconds SliceExpiry(100);

const char IpcHost[] = "localhost";
const char IpcTopic[] = "foo";
const char IpcItem[] = "Test";

bool ValidPortName(const char *name) {
  if (!name) return false;
  size_t length = strnlen(name, MaxPortName + 1);
  if (length == 0 || length > MaxPortName) return false;
  for (size_t i = 0; i < length; i++) {
    char c = name[i];
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  return strstr(name, "..") == nullptr;
}

// The socket path of a port, or an empty string for a refused name.
wxString ServicePath(const char *name) {
  if (!ValidPortName(name)) return wxString();
  return wxString::FromUTF8(ServicePrefix) + wxString::FromUTF8(name);
}

// The lock file of a valid port name.
std::string LockPath(const char *name) { return std::string(LockPrefix) + name; }

// Takes the name whose lock file is at path: the open lock file, or -1 when
// the name is held by a live port (of this program or another) or the file
// is not a plain file of this user. The holder removes the file when it lets
// the name go; a file whose holder died is taken over as it is.
int LockName(const std::string &path) {
  // The file can be removed by the port that held it between the open and
  // the lock: the lock then guards nothing, and the name's file is opened
  // again. A file that keeps changing under us is given up on.
  for (int attempt = 0; attempt < 16; attempt++) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat opened, named;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != geteuid() ||
        flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return -1;
    }
    if (lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
      return fd;
    close(fd);
  }
  return -1;
}

// Lets a name go: its lock file is removed while the lock is still held, so
// that nobody can lock the file and count on it afterwards.
void UnlockName(const std::string &path, int fd) {
  if (fd < 0) return;
  struct stat opened, named;
  if (fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
      named.st_ino == opened.st_ino)
    unlink(path.c_str());
  close(fd);
}

// Called just before a port binds its socket, when set (tests).
std::function<void(const char *)> BeforeBind;

enum SocketFile { SOCKET_NONE, SOCKET_OURS, SOCKET_FOREIGN };

// What lies at the path: nothing, a socket of this user, or anything else
// (another user's file, or something that is no socket).
SocketFile InspectSocketFile(const wxString &path) {
  struct stat st;
  if (lstat(path.fn_str(), &st) != 0) return errno == ENOENT ? SOCKET_NONE : SOCKET_FOREIGN;
  if (S_ISSOCK(st.st_mode) && st.st_uid == geteuid()) return SOCKET_OURS;
  return SOCKET_FOREIGN;
}

// True when the other end of a connected socket runs as this user.
bool PeerIsSameUser(int fd) {
  struct ucred cred;
  socklen_t size = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
  return cred.uid == geteuid();
}

bool PeerIsSameUser(wxSocketBase *socket) { return socket && PeerIsSameUser((int)socket->GetSocket()); }

// While the IPC classes wait for an answer they run the active event loop,
// which is how a port of this same process gets to accept the connection.
// Outside of any loop they would only wait, so a loop is made active for the
// duration.
class LoopScope {
 public:
  LoopScope() {
    if (!wxEventLoopBase::GetActive() && wxTheApp) {
      loop_.reset(new wxGUIEventLoop);
      activator_.reset(new wxEventLoopActivator(loop_.get()));
    }
  }
  ~LoopScope() {
    activator_.reset();
    loop_.reset();
  }

 private:
  std::unique_ptr<wxEventLoopBase> loop_;
  std::unique_ptr<wxEventLoopActivator> activator_;
};

// wxWidgets' IPC messages on the socket: a code byte, then the message's
// fields; a string or a block of data is a 32-bit little-endian length and
// that many bytes. A sender connects with {IPC_CONNECT, topic}, and the port
// answers with one code byte; a poke is {IPC_POKE, item, format byte, data}.
enum : uint8_t { IPC_POKE = 3, IPC_FAIL = 9, IPC_CONNECT = 10, IPC_DISCONNECT = 11 };
// The longest topic or item name a port takes.
const size_t MaxIpcName = 1024;
// The connections a port accepts at one event of its listening socket.
const int AcceptsPerEvent = 64;
// How long a sender waits for room in the port's queue of connections, for
// the port's answer, or for the port to take more of its message.
const long SendTimeoutSeconds = 5;

class MyServer;

// A connection accepted by a port. Its socket is read by the port (below),
// not by wxWidgets' own reader, so the connection has no streams.
class MyConnection : public wxTCPConnection {
 public:
  explicit MyConnection(MyServer *server) : Server(server) {}
  ~MyConnection() override;
  bool OnPoke(const wxString &topic, const wxString &item, const void *data, size_t size,
              wxIPCFormat format) override;
  bool OnDisconnect() override;

  // Takes over the socket of a peer whose connect message named topic.
  void Attach(wxSocketBase *socket, const wxString &topic) {
    m_sock = socket;
    m_topic = topic;
  }
  wxSocketBase *Socket() const { return m_sock; }
  const wxString &Topic() const { return m_topic; }

  MyServer *Server;
};

// A socket accepted by a port: the bytes that arrived and were not taken
// yet, and the connection once the peer's connect message was read.
struct Peer {
  wxSocketBase *Socket = nullptr;  // the connection's once there is one
  MyConnection *Connection = nullptr;
  PeerBuffer Bytes;
  // Bytes before this have been taken. Messages are taken where they lie;
  // only what is left of an incomplete one moves to the front, once a read
  // has taken everything that came whole.
  size_t Taken = 0;
  bool Reading = false;  // being read: an event meanwhile only asks for more
  bool Again = false;
  bool Lost = false;
  // Its taking was put off to a later turn of the loop: until then nothing
  // more is read from it, and what it sends waits in the socket.
  bool Waiting = false;
  // Refused for want of room: it sends nothing more.
  bool Shut = false;
};

// What reading a peer's next message came to.
enum TakeResult { TAKE_DONE, TAKE_WAIT, TAKE_GONE };

class MyServer : public wxTCPServer {
 public:
  MyServer() { Events.Bind(wxEVT_SOCKET, &MyServer::OnSocketEvent, this); }
  ~MyServer() override;
  bool Create(const wxString &service) override;
  wxConnectionBase *OnAcceptConnection(const wxString &topic) override;
  // Posts a message to the host as event 15.
  void Deliver(const void *data, size_t size);
  // Deletes every connection still open.
  void DeleteConnections();
  // A connection that disconnected goes, and only that one.
  void DeleteConnection(MyConnection *connection);
  // Goes on reading and taking the messages of a peer whose turn was put
  // off, if it is still there.
  void Resume(wxSocketBase *socket);

  // The name's lock, held from before the port looked at its path until it
  // has gone.
  int NameLock = -1;
  std::string NameLockPath;
  // Every accepted connection that has not disconnected; the one accepted
  // last is the kept connection.
  wxString Service;
  std::unordered_set<MyConnection *> Connections;
  MyConnection *Connection = nullptr;
  // Pokes being handed to the host, and whether the host freed the port
  // meanwhile.
  int Busy = 0;
  bool FreePending = false;
  bool DeleteScheduled = false;

 private:
  // The port's sockets report here: wxWidgets' own reader waits for a
  // message to arrive whole, running the event loop meanwhile (where the
  // port could be freed under it) or, with no loop running, blocking, for up
  // to the socket's ten-minute timeout. Each event here reads only what has
  // arrived, and a message goes to the host once it is whole.
  void OnSocketEvent(wxSocketEvent &event);
  void Accept();
  // Accepts one waiting connection; false when none was waiting.
  bool AcceptOne();
  void Read(Peer *peer, bool lost);
  // Appends what the socket holds, up to a window of messages or the whole
  // of the message in front (more: there may be more); false when the peer
  // is gone. full: the buffer could not grow for the bound of all ports.
  bool ReadAvailable(Peer *peer, bool *more, bool *full);
  // Refuses a peer whose message cannot grow for the bound of all ports.
  void Overflow(Peer *peer);
  TakeResult TakeMessage(Peer *peer);
  // Moves what is left after the taken bytes to the front of the buffer.
  void Compact(Peer *peer);
  // The code byte is followed by a name (the topic of a connect, the item
  // of a poke): TAKE_DONE with its length once that has arrived, TAKE_WAIT
  // before; a name longer than any a port takes drops the peer (TAKE_GONE).
  TakeResult TakeNameLength(Peer *peer, uint32_t *length);
  void Drop(Peer *peer);
  // Puts the peer's taking off to a later turn of the loop.
  void PutOff(Peer *peer);
  // Drops a peer whose bytes cannot be taken.
  TakeResult Refuse(Peer *peer) {
    Drop(peer);
    return TAKE_GONE;
  }
  void EndBusy();

  wxEvtHandler Events;
  std::unordered_map<wxSocketBase *, std::unique_ptr<Peer>> Peers;
};

unsigned long long BytesMoved = 0;

// Ports handed out and not yet freed.
std::unordered_set<MyServer *> LiveServers;

// The slice of time of this turn of the loop, once taking began in it.
bool SliceOpen = false;
SteadyClock::time_point SliceStart;

// True when taking has used up the slice of this turn of the loop. The
// first call of a turn opens the slice.
bool SliceSpent() {
  SteadyClock::time_point now = SteadyClock::now();
  if (!SliceOpen || now - SliceStart >= SliceExpiry) {
    SliceOpen = true;
    SliceStart = now;
    return false;
  }
  return now - SliceStart >= SliceTime;
}

// Peers whose taking was put off, oldest first: their port and their socket
// (the peer may have gone by its turn).
std::deque<std::pair<MyServer *, wxSocketBase *>> PutOffPeers;
bool Resuming = false;
bool IdleWatched = false;

// At the end of each turn of the loop (its idle pass, after the socket
// events): the peers put off get their turns within what is left of the
// slice, oldest first, and the slice closes. While peers wait, the loop is
// asked for another idle pass, which comes after the timers and input that
// are due.
void OnLoopIdle(wxIdleEvent &event) {
  // The application's own idle work goes on after this.
  event.Skip();
  // (The host may run a loop while it takes a message: its idle passes
  // leave the turn to the outer one.)
  if (Resuming) return;
  Resuming = true;
  for (size_t n = PutOffPeers.size(); n > 0 && !PutOffPeers.empty() && !SliceSpent(); n--) {
    std::pair<MyServer *, wxSocketBase *> next = PutOffPeers.front();
    PutOffPeers.pop_front();
    if (LiveServers.count(next.first)) next.first->Resume(next.second);
  }
  Resuming = false;
  if (!PutOffPeers.empty()) event.RequestMore();
  SliceOpen = false;
}

// Makes the application call OnLoopIdle at its idle passes (it lives as
// long as wxWidgets runs, which starts once per program).
void WatchIdle() {
  if (IdleWatched || !wxTheApp) return;
  wxTheApp->Bind(wxEVT_IDLE, &OnLoopIdle);
  IdleWatched = true;
}

void DeleteServerLater(MyServer *server) {
  if (server->DeleteScheduled) return;
  server->DeleteScheduled = true;
  if (wxTheApp) wxTheApp->CallAfter([server] { delete server; });
  else delete server;
}

uint32_t LittleEndian32(const char *bytes) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

void AppendWord32(std::string &bytes, uint32_t v) {
  const char word[4] = {(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)};
  bytes.append(word, 4);
}

// A string as the IPC messages carry it: its length and its UTF-8 bytes.
void AppendString(std::string &bytes, const wxString &text) {
  wxScopedCharBuffer utf8 = text.utf8_str();
  AppendWord32(bytes, (uint32_t)utf8.length());
  bytes.append(utf8.data(), utf8.length());
}

void WriteCode(wxSocketBase *socket, uint8_t code) {
  if (socket) socket->Write(&code, 1);
}

MyConnection::~MyConnection() {
  // Says goodbye as wxWidgets' connections do, unless the peer left first;
  // the base class then closes the socket and releases it.
  if (GetConnected()) WriteCode(m_sock, IPC_DISCONNECT);
  SetConnected(false);
}

bool MyConnection::OnPoke(const wxString &, const wxString &, const void *data, size_t size,
                          wxIPCFormat) {
  MyServer *server = Server;
  // (Only this user can open the socket; the peer was checked once more
  // when the port accepted it.) A message holds 1 byte to MaxMessageSize: a
  // peer's poke of 0 bytes is dropped, as a send of 0 bytes is refused. The
  // topic and item names are not looked at, empty ones included.
  if (!server || server->FreePending || !data || size == 0 || size > MaxMessageSize) return false;
  server->Deliver(data, size);
  return false;
}

void MyServer::Deliver(const void *data, size_t size) {
  CvPortEvent payload = {data, (int32_t)size, 0};
  Busy++;
  PostHostEvent(GetHostContext(), CV_EVENT_PORT, &payload);
  EndBusy();
}

void MyServer::EndBusy() {
  Busy--;
  // The host freed the port while it took a message: the server (and the
  // connection that brought the message) go once the event is done with.
  if (Busy == 0 && FreePending) DeleteServerLater(this);
}

// The port of this program at service, NULL when there is none.
MyServer *LocalServer(const wxString &service) {
  for (MyServer *s : LiveServers)
    if (!s->FreePending && s->Service == service) return s;
  return nullptr;
}

bool MyConnection::OnDisconnect() {
  if (Server) Server->DeleteConnection(this);
  else delete this;
  return true;
}

bool MyServer::Create(const wxString &service) {
  if (!wxTCPServer::Create(service) || !m_server) return false;
  // The listening socket reports to this port instead of to wxWidgets'
  // reader.
  m_server->SetClientData(nullptr);
  m_server->SetEventHandler(Events);
  return true;
}

MyServer::~MyServer() {
  if (m_server) m_server->Notify(false);
  DeleteConnections();
  // Peers whose connect message had not arrived yet.
  for (auto &entry : Peers) entry.second->Socket->Destroy();
  Peers.clear();
  // The socket closes and its file goes while the name is still held (so
  // the file is surely this port's), and only then the name.
  if (m_server) {
    m_server->Destroy();
    m_server = nullptr;
  }
  if (!m_filename.empty()) {
    remove(m_filename.fn_str());
    m_filename.clear();
  }
  UnlockName(NameLockPath, NameLock);
  for (auto it = PutOffPeers.begin(); it != PutOffPeers.end();)
    it = it->first == this ? PutOffPeers.erase(it) : it + 1;
}

wxConnectionBase *MyServer::OnAcceptConnection(const wxString &) {
  if (FreePending) return nullptr;
  MyConnection *connection = new MyConnection(this);
  Connections.insert(connection);
  Connection = connection;
  return connection;
}

void MyServer::DeleteConnection(MyConnection *connection) {
  if (!Connections.erase(connection)) return;
  if (Connection == connection) Connection = nullptr;
  Peers.erase(connection->Socket());
  connection->Server = nullptr;
  delete connection;
}

void MyServer::DeleteConnections() {
  std::unordered_set<MyConnection *> open;
  open.swap(Connections);
  Connection = nullptr;
  for (MyConnection *c : open) {
    Peers.erase(c->Socket());
    c->Server = nullptr;
    delete c;
  }
}

void MyServer::OnSocketEvent(wxSocketEvent &event) {
  wxSocketBase *socket = event.GetSocket();
  if (m_server && socket == m_server) {
    if (event.GetSocketEvent() == wxSOCKET_CONNECTION) Accept();
    return;
  }
  auto found = Peers.find(socket);
  if (found != Peers.end()) Read(found->second.get(), event.GetSocketEvent() == wxSOCKET_LOST);
}

void MyServer::Accept() {
  // Every connection waiting in the queue, up to a bound per event: a
  // sender finds room in the queue as soon as possible, and a crowd of
  // connections does not keep the loop here.
  for (int i = 0; i < AcceptsPerEvent && !FreePending; i++)
    if (!AcceptOne()) break;
}

bool MyServer::AcceptOne() {
  wxSocketBase *socket = m_server->Accept(false);
  if (!socket) return false;
  // Only this user can open the socket; the peer is checked once more
  // while it is surely still there.
  if (!socket->IsOk() || FreePending || !PeerIsSameUser(socket)) {
    socket->Destroy();
    return true;
  }
  // Reads take what is there and writes (one code byte at a time) never
  // wait.
  socket->SetFlags(wxSOCKET_NOWAIT);
  socket->SetEventHandler(Events);
  socket->SetNotify(wxSOCKET_INPUT_FLAG | wxSOCKET_LOST_FLAG);
  socket->Notify(true);
  Peer *peer = new Peer;
  peer->Socket = socket;
  Peers[socket].reset(peer);
  // The connect message may be there already.
  Read(peer, false);
  return true;
}

void MyServer::Read(Peer *peer, bool lost) {
  if (lost) peer->Lost = true;
  if (peer->Reading) {
    // The host runs the event loop while it takes a message of this peer:
    // what arrived meanwhile is read when that is done.
    peer->Again = true;
    return;
  }
  // Its turn comes at an idle pass.
  if (peer->Waiting) return;
  if (SliceSpent()) {
    PutOff(peer);
    return;
  }
  Busy++;
  peer->Reading = true;
  TakeResult taken = TAKE_WAIT;
  bool more = false, spent = false;
  do {
    peer->Again = false;
    bool full = false;
    more = false;
    if (!peer->Shut && !ReadAvailable(peer, &more, &full)) peer->Lost = true;
    size_t before = peer->Taken;
    while (!FreePending && !(spent = SliceSpent()) && (taken = TakeMessage(peer)) == TAKE_DONE) {
    }
    if (taken == TAKE_GONE) break;
    if (full && !spent && !FreePending) {
      // Taking made room in the buffer, or nothing can: then the peer is
      // refused, and what it had sent whole is taken in another round.
      if (peer->Taken == before) Overflow(peer);
      more = true;
    }
    // (A peer put off keeps its bytes where they lie until its turn.)
    if (!spent) Compact(peer);
  } while (!FreePending && !spent && (peer->Again || more));
  if (taken != TAKE_GONE) {
    peer->Reading = false;
    if (spent && !FreePending) {
      // The rest (and the peer's end, if it left) in a later turn.
      PutOff(peer);
    } else if (peer->Lost && !FreePending) {
      // What is left of a message that never came whole is dropped with it.
      Drop(peer);
    }
  }
  EndBusy();
}

void MyServer::PutOff(Peer *peer) {
  peer->Waiting = true;
  PutOffPeers.emplace_back(this, peer->Socket);
  WatchIdle();
  wxWakeUpIdle();
}

void MyServer::Resume(wxSocketBase *socket) {
  auto found = Peers.find(socket);
  if (found == Peers.end() || !found->second->Waiting) return;
  found->second->Waiting = false;
  Read(found->second.get(), false);
}

// The size of the message at the front of a peer's bytes not taken yet, once
// its header has come; 0 before. (Bytes that are no message the port takes
// count as one byte: taking them refuses the peer.)
size_t FrontSize(const Peer *peer) {
  const char *b = peer->Bytes.Data() + peer->Taken;
  const size_t n = peer->Bytes.Size() - peer->Taken;
  if (n == 0) return 0;
  const uint8_t code = (uint8_t)b[0];
  if (peer->Connection ? code != IPC_POKE : code != IPC_CONNECT) return 1;
  if (n < 5) return 0;
  const size_t name = LittleEndian32(b + 1);
  if (name > MaxIpcName) return 1;
  if (!peer->Connection) return 5 + name;
  if (n < 5 + name + 5) return 0;
  const size_t length = LittleEndian32(b + 5 + name + 1);
  return length > MaxMessageSize ? 1 : 5 + name + 5 + length;
}

bool MyServer::ReadAvailable(Peer *peer, bool *more, bool *full) {
  char chunk[ReadChunk];
  PeerBuffer &buffer = peer->Bytes;
  *more = *full = false;
  for (;;) {
    const size_t have = buffer.Size() - peer->Taken;
    const size_t target = std::max(ReadWindow, FrontSize(peer));
    if (have >= target) {
      *more = true;
      break;
    }
    // What the buffer may still take: its spare room and what the bound of
    // all ports leaves.
    const size_t room = buffer.Spare() + (HeldBound > HeldBytes ? HeldBound - HeldBytes : 0);
    const size_t wanted = std::min(std::min(target - have, sizeof chunk), room);
    if (wanted == 0) {
      *full = true;
      break;
    }
    peer->Socket->Read(chunk, wanted);
    const size_t count = peer->Socket->LastReadCount();
    if (count == 0) break;
    if (!buffer.Append(chunk, count, peer->Taken + target)) {
      // No memory for bytes that were read: the stream cannot go on.
      return false;
    }
    if (count < wanted) break;
  }
  return !peer->Socket->IsClosed() && peer->Socket->IsConnected();
}

void MyServer::Overflow(Peer *peer) {
  // The sender's writes fail from now on, so it learns that its message
  // was not taken.
  const int fd = (int)peer->Socket->GetSocket();
  shutdown(fd, SHUT_RD);
  peer->Shut = true;
  peer->Lost = true;
  // What it wrote before went in: if that completes the message in front,
  // the sender counts it as sent, and it is taken all the same (the bound
  // is passed by that much, until it is).
  int queued = 0;
  const size_t front = FrontSize(peer);
  const size_t have = peer->Bytes.Size() - peer->Taken;
  if (ioctl(fd, FIONREAD, &queued) != 0 || queued <= 0 || (front && have + (size_t)queued < front)) return;
  if (peer->Bytes.SetCapacity(peer->Bytes.Size() + (size_t)queued, true))
    while (peer->Bytes.Spare() > 0 && peer->Bytes.ReadFrom(peer->Socket, peer->Bytes.Spare()) > 0) {
    }
}

void MyServer::Compact(Peer *peer) {
  if (peer->Taken == 0) return;
  PeerBuffer &buffer = peer->Bytes;
  buffer.EraseFront(peer->Taken);
  peer->Taken = 0;
  BytesMoved += buffer.Size();
  // The memory that a large message needed goes back once it was taken.
  if (buffer.Capacity() > ReadWindow && buffer.Capacity() > 2 * buffer.Size())
    buffer.SetCapacity(std::max(buffer.Size(), ReadWindow), false);
}

TakeResult MyServer::TakeMessage(Peer *peer) {
  // The message starts at the first byte not taken.
  const char *bytes = peer->Bytes.Data() + peer->Taken;
  const size_t size = peer->Bytes.Size() - peer->Taken;
  if (size == 0) return TAKE_WAIT;
  uint8_t code = (uint8_t)bytes[0];

  if (!peer->Connection) {
    // The connect message: IPC_CONNECT and the topic.
    if (code != IPC_CONNECT) {
      return Refuse(peer);
    }
    uint32_t length = 0;
    TakeResult name = TakeNameLength(peer, &length);
    if (name != TAKE_DONE) return name;
    if (size < 5 + (size_t)length) return TAKE_WAIT;
    wxString topic = wxString::FromUTF8(bytes + 5, length);
    peer->Taken += 5 + (size_t)length;
    wxConnectionBase *made = OnAcceptConnection(topic);
    MyConnection *connection = dynamic_cast<MyConnection *>(made);
    if (!connection) {
      delete made;
      WriteCode(peer->Socket, IPC_FAIL);
      return Refuse(peer);
    }
    connection->Attach(peer->Socket, topic);
    peer->Connection = connection;
    WriteCode(peer->Socket, IPC_CONNECT);
    return TAKE_DONE;
  }

  MyConnection *connection = peer->Connection;
  if (code == IPC_DISCONNECT) {
    // The peer said goodbye: no answer, the connection goes.
    connection->SetConnected(false);
    connection->OnDisconnect();
    return TAKE_GONE;
  }
  if (code != IPC_POKE) {
    // Nothing else is sent to a port: the rest of the stream cannot be read.
    return Refuse(peer);
  }
  // IPC_POKE, item, format, size, data.
  uint32_t itemLength = 0;
  TakeResult name = TakeNameLength(peer, &itemLength);
  if (name != TAKE_DONE) return name;
  size_t at = 5 + (size_t)itemLength;
  if (size < at + 5) return TAKE_WAIT;
  uint8_t format = (uint8_t)bytes[at];
  uint32_t length = LittleEndian32(bytes + at + 1);
  if (length > MaxMessageSize) {
    return Refuse(peer);
  }
  at += 5;
  if (size < at + length) return TAKE_WAIT;
  wxString item = wxString::FromUTF8(bytes + 5, itemLength);
  // The bytes stay where they are while the host takes them: events of this
  // peer meanwhile only ask for another read afterwards.
  peer->Taken += at + length;
  connection->OnPoke(connection->Topic(), item, bytes + at, length, (wxIPCFormat)format);
  return TAKE_DONE;
}

TakeResult MyServer::TakeNameLength(Peer *peer, uint32_t *length) {
  if (peer->Bytes.Size() - peer->Taken < 5) return TAKE_WAIT;
  *length = LittleEndian32(peer->Bytes.Data() + peer->Taken + 1);
  if (*length <= MaxIpcName) return TAKE_DONE;
  return Refuse(peer);
}

void MyServer::Drop(Peer *peer) {
  if (MyConnection *connection = peer->Connection) {
    connection->SetConnected(false);
    connection->OnDisconnect();
    return;
  }
  wxSocketBase *socket = peer->Socket;
  Peers.erase(socket);
  socket->Destroy();
}

// A sender's connection to a port. It speaks the IPC protocol above over a
// plain socket, so that every wait (for room in the port's queue of
// connections, for the port's answer, for the port to take more of a
// message) ends after SendTimeoutSeconds without progress: wxWidgets' own
// client fails at once when the port's queue is full, and waits for a
// port's answer for ten minutes. While it waits the event loop runs, which
// is how a port of this same program accepts it and takes its message.
class MyClient {
 public:
  ~MyClient() { Disconnect(); }

  // Connects to the port of service (host is not used: ports are local);
  // true when a port of this user answered, and the client keeps the
  // connection.
  bool Connect(const wxString &host, const wxString &service, const wxString &topic) {
    Disconnect();
    Reached = false;
    if (InspectSocketFile(service) != SOCKET_OURS) return false;
    wxLogNull quiet;
    LoopScope loop;
    if (!Open(service)) return false;
    Reached = true;
    std::string hello(1, (char)IPC_CONNECT);
    AppendString(hello, topic);
    uint8_t answer = 0;
    if (!PeerIsSameUser(Fd) || !Send(hello.data(), hello.size()) || !Receive(&answer) ||
        answer != IPC_CONNECT) {
      Disconnect();
      return false;
    }
    return true;
  }

  // Sends one message; true when all of it went into the socket.
  bool Poke(const wxString &item, const void *data, size_t size, wxIPCFormat format) {
    if (Fd < 0 || Broken) return false;
    wxLogNull quiet;
    LoopScope loop;
    std::string header(1, (char)IPC_POKE);
    AppendString(header, item);
    header += (char)format;
    AppendWord32(header, (uint32_t)size);
    return Send(header.data(), header.size()) && Send(data, size);
  }

  // True when the last Connect found something listening at the path, even
  // if it did not answer in time: a program whose loop is busy still owns
  // its port.
  bool Reached = false;

  // Says goodbye (unless the port stopped taking bytes) and closes.
  void Disconnect() {
    if (Fd < 0) return;
    if (!Broken) {
      wxLogNull quiet;
      LoopScope loop;
      uint8_t bye = IPC_DISCONNECT;
      Send(&bye, 1);
    }
    close(Fd);
    Fd = -1;
    Broken = false;
  }

 private:
  typedef std::chrono::steady_clock Clock;
  static Clock::time_point Deadline() { return Clock::now() + std::chrono::seconds(SendTimeoutSeconds); }

  // Lets the event loop run for a moment, or (fd given, no loop) waits for
  // the socket for that moment.
  static void Pause(int fd, short events) {
    if (wxEventLoopBase *loop = wxEventLoopBase::GetActive()) {
      loop->DispatchTimeout(5);
      return;
    }
    struct pollfd p = {fd, events, 0};
    poll(&p, fd < 0 ? 0 : 1, 5);
  }

  // Waits until the socket is ready for events; false once the deadline
  // passed.
  static bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
      struct pollfd p = {fd, events, 0};
      if (poll(&p, 1, 0) > 0) return true;
      if (Clock::now() >= deadline) return false;
      Pause(fd, events);
    }
  }

  // Connects a new socket to the path. A port whose queue of connections
  // is full (EAGAIN) is alive: the connect is tried again until it gets
  // through or the wait runs out, and the port counts as reached.
  bool Open(const wxString &service) {
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    wxScopedCharBuffer path = service.fn_str();
    if (!path.data() || path.length() > MaxServicePath) return false;
    memcpy(address.sun_path, path.data(), path.length() + 1);
    Clock::time_point deadline = Deadline();
    for (;;) {
      int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd < 0) return false;
      if (connect(fd, (struct sockaddr *)&address, sizeof address) == 0) {
        Fd = fd;
        return true;
      }
      int error = errno;
      if (error == EINPROGRESS) {
        int result = 0;
        socklen_t size = sizeof result;
        if (WaitFor(fd, POLLOUT, deadline) &&
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &size) == 0 && result == 0) {
          Fd = fd;
          return true;
        }
        close(fd);
        Reached = true;
        return false;
      }
      close(fd);
      if (error == EINTR) continue;
      if (error != EAGAIN && error != EWOULDBLOCK) return false;
      Reached = true;
      if (Clock::now() >= deadline) return false;
      Pause(-1, 0);
    }
  }

  bool Send(const void *bytes, size_t size) {
    const char *at = static_cast<const char *>(bytes);
    Clock::time_point deadline = Deadline();
    while (size > 0) {
      ssize_t n = send(Fd, at, size, MSG_NOSIGNAL);
      if (n > 0) {
        at += n;
        size -= (size_t)n;
        deadline = Deadline();
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(Fd, POLLOUT, deadline)) continue;
      Broken = true;
      return false;
    }
    return true;
  }

  // One byte from the port.
  bool Receive(uint8_t *byte) {
    Clock::time_point deadline = Deadline();
    for (;;) {
      ssize_t n = recv(Fd, byte, 1, 0);
      if (n == 1) return true;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(Fd, POLLIN, deadline)) continue;
      return false;
    }
  }

  int Fd = -1;
  bool Broken = false;  // a transfer failed: nothing more goes out
};

}  // namespace

namespace adapter {

unsigned long long PortBytesMoved() { return BytesMoved; }

void SetBeforePortBind(std::function<void(const char *name)> hook) { BeforeBind = std::move(hook); }

size_t SetPortMemoryBound(size_t bytes) {
  size_t previous = HeldBound;
  HeldBound = bytes ? bytes : DefaultHeldBound;
  HeldPeak = HeldBytes;
  return previous;
}

size_t PortMemoryHeld() { return HeldBytes; }

size_t PortMemoryPeak() { return HeldPeak; }

void *CreateIPCPort(const char *name) {
  if (!wxTheApp) return nullptr;
  wxString service = ServicePath(name);
  if (service.empty()) return nullptr;
  // The name is taken first: from here on no other port can take it, and
  // nothing else removes or binds the socket file.
  std::string lockPath = LockPath(name);
  int lock = LockName(lockPath);
  if (lock < 0) return nullptr;
  MyServer *server = new MyServer;
  server->NameLock = lock;
  server->NameLockPath = lockPath;
  {
    // A port that answers exists all the same (a program that holds its
    // ports without a lock); so does one that is listening but too busy to
    // answer.
    MyClient client;
    if (client.Connect(wxString(IpcHost, wxConvLibc), service, wxString(IpcTopic, wxConvLibc)) ||
        client.Reached) {
      delete server;
      return nullptr;
    }
  }
  // What is left at the path must be a stale socket of this user (which
  // the server replaces); anything else is not removed and not used.
  if (InspectSocketFile(service) == SOCKET_FOREIGN) {
    delete server;
    return nullptr;
  }
  if (BeforeBind) BeforeBind(name);
  {
    wxLogNull quiet;
    if (!server->Create(service)) {
      delete server;
      return nullptr;
    }
  }
  // wxWidgets makes the socket under a private umask; the mode is set
  // explicitly all the same.
  if (chmod(service.fn_str(), 0600) != 0) {
    delete server;
    return nullptr;
  }
  server->Service = service;
  LiveServers.insert(server);
  WatchIdle();
  return server;
}

void FreeIPCPort(void *port) {
  MyServer *server = static_cast<MyServer *>(port);
  if (!server || !LiveServers.erase(server)) return;
  if (server->Busy > 0) {
    // Inside one of this port's own messages: it goes when that is done.
    server->FreePending = true;
    return;
  }
  delete server;
}

int SendIPCMessage(const char *name, const void *data, int size) {
  // wxWidgets cannot carry an empty block: its reader fails on it.
  if (!wxTheApp || !data || size <= 0 || (size_t)size > MaxMessageSize) return 0;
  wxString service = ServicePath(name);
  if (service.empty()) return 0;
  if ((size_t)size > MaxSocketMessageInProcess && LocalServer(service)) {
    std::shared_ptr<std::string> bytes =
        std::make_shared<std::string>(static_cast<const char *>(data), (size_t)size);
    wxTheApp->CallAfter([service, bytes] {
      if (MyServer *server = LocalServer(service)) server->Deliver(bytes->data(), bytes->size());
    });
    return 1;
  }
  MyClient client;
  if (!client.Connect(wxString(IpcHost, wxConvLibc), service, wxString(IpcTopic, wxConvLibc)))
    return 0;
  // Sent means that the whole message went into the socket; a port that
  // stopped taking it fails the send.
  return client.Poke(wxString(IpcItem, wxConvLibc), data, (size_t)size, wxIPC_PRIVATE) ? 1 : 0;
}

}  // namespace adapter
