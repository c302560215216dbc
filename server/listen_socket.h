#pragma once
// The server's listening socket, made here rather than by the HTTP library
// so that a port already in use is refused with a clear message: no
// SO_REUSEPORT, which would let a second server share the port silently.
#include <string>

namespace dsserver {

class ListenSocket {
 public:
  ListenSocket() = default;
  ~ListenSocket();
  ListenSocket(const ListenSocket&) = delete;
  ListenSocket& operator=(const ListenSocket&) = delete;

  // Binds host:port (0: a free port) and listens. False with *error set.
  bool Open(const std::string& host, int port, int backlog, std::string* error);
  int fd() const { return fd_; }
  int port() const { return port_; }
  // Hands the socket over (to the HTTP library, which closes it).
  int Release();

 private:
  int fd_ = -1;
  int port_ = -1;
};

}  // namespace dsserver
