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
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/sckipc.h>
#include <wx/socket.h>

#include <errno.h>
#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "../backend/wxbackend.h"
#include "velkara/backend.h"
#include "velkara/purefuncs.h"

namespace {

const char ServicePrefix[] = "/tmp/org.corvantis.velkara.";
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
bool PeerIsSameUser(wxSocketBase *socket) {
  if (!socket) return false;
  struct ucred cred;
  socklen_t size = sizeof cred;
  if (getsockopt(socket->GetSocket(), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
  return cred.uid == geteuid();
}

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

class MyServer;

// A connection accepted by a port.
class MyConnection : public wxTCPConnection {
 public:
  explicit MyConnection(MyServer *server) : Server(server) {}
  ~MyConnection() override {}
  bool OnPoke(const wxString &topic, const wxString &item, const void *data, size_t size,
              wxIPCFormat format) override;
  bool OnDisconnect() override;

  MyServer *Server;
};

class MyServer : public wxTCPServer {
 public:
  MyServer() {}
  ~MyServer() override { DeleteConnections(); }
  wxConnectionBase *OnAcceptConnection(const wxString &topic) override;
  // Posts a message to the host as event 15.
  void Deliver(const void *data, size_t size);
  // Deletes every connection still open.
  void DeleteConnections();
  // A connection that disconnected goes, and only that one.
  void DeleteConnection(MyConnection *connection);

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
};

// Ports handed out and not yet freed.
std::unordered_set<MyServer *> LiveServers;

void DeleteServerLater(MyServer *server) {
  if (server->DeleteScheduled) return;
  server->DeleteScheduled = true;
  if (wxTheApp) wxTheApp->CallAfter([server] { delete server; });
  else delete server;
}

bool MyConnection::OnPoke(const wxString &, const wxString &, const void *data, size_t size,
                          wxIPCFormat) {
  MyServer *server = Server;
  if (!server || server->FreePending || (!data && size) || size > MaxMessageSize) return false;
  // Only this user can open the socket; the peer is checked once more.
  if (!PeerIsSameUser(m_sock)) return false;
  server->Deliver(data, size);
  return false;
}

void MyServer::Deliver(const void *data, size_t size) {
  CvPortEvent payload = {data, (int32_t)size, 0};
  Busy++;
  PostHostEvent(GetHostContext(), CV_EVENT_PORT, &payload);
  Busy--;
  // The host freed the port while it took the message: the server (and the
  // connection that brought the message) go once wxWidgets is done with the
  // event.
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
  connection->Server = nullptr;
  delete connection;
}

void MyServer::DeleteConnections() {
  std::unordered_set<MyConnection *> open;
  open.swap(Connections);
  Connection = nullptr;
  for (MyConnection *c : open) {
    c->Server = nullptr;
    delete c;
  }
}

// The connection of a sender: plain, with the peer check.
class MyClientConnection : public wxTCPConnection {
 public:
  bool PeerIsSameUser() { return ::PeerIsSameUser(m_sock); }
};

class MyClient : public wxTCPClient {
 public:
  MyClient() {}
  ~MyClient() override { Disconnect(); }

  wxConnectionBase *OnMakeConnection() override { return new MyClientConnection; }

  // Connects to the port of service; true when a connection to a port of
  // this user was made, which the client keeps.
  bool Connect(const wxString &host, const wxString &service, const wxString &topic) {
    Disconnect();
    if (InspectSocketFile(service) != SOCKET_OURS) return false;
    wxLogNull quiet;
    LoopScope loop;
    wxConnectionBase *made = MakeConnection(host, service, topic);
    MyClientConnection *connection = dynamic_cast<MyClientConnection *>(made);
    if (made && !connection) {
      delete made;
      return false;
    }
    Connection = connection;
    if (Connection && !Connection->PeerIsSameUser()) Disconnect();
    return Connection != nullptr;
  }

  void Disconnect() {
    if (!Connection) return;
    wxLogNull quiet;
    Connection->Disconnect();
    delete Connection;
    Connection = nullptr;
  }

  MyClientConnection *Connection = nullptr;
};

}  // namespace

namespace adapter {

void *CreateIPCPort(const char *name) {
  if (!wxTheApp) return nullptr;
  wxString service = ServicePath(name);
  if (service.empty()) return nullptr;
  {
    // A port that answers exists already, in this program or another.
    MyClient client;
    if (client.Connect(wxString(IpcHost, wxConvLibc), service, wxString(IpcTopic, wxConvLibc)))
      return nullptr;
  }
  // What is left at the path must be a stale socket of this user (which
  // the server replaces); anything else is not removed and not used.
  if (InspectSocketFile(service) == SOCKET_FOREIGN) return nullptr;
  MyServer *server = new MyServer;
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
  {
    wxLogNull quiet;
    LoopScope loop;
    // A message lost after the connection was made still counts as sent.
    client.Connection->Poke(wxString(IpcItem, wxConvLibc), data, (size_t)size, wxIPC_PRIVATE);
    client.Disconnect();
  }
  return 1;
}

}  // namespace adapter
