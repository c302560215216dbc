/*
 * Opens a TCP listening socket for a host and port and owns it until Release. Open walks the
 * addresses the host resolves to and keeps the first that both binds and listens. The destructor
 * closes whatever is still held, so a caller that hands the descriptor on must call Release.
 */
#include "server/listen_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dsserver {

ListenSocket::~ListenSocket() {
  if (fd_ >= 0) close(fd_);
}

int ListenSocket::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool ListenSocket::Open(const std::string& host, int port, int backlog, std::string* error) {
  const std::string where = host + ":" + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
    *error = "cannot listen on " + where + ": " + gai_strerror(rc);
    return false;
  }
  int lastErrno = 0;
  for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
    // Non-blocking for the event-driven server, and closed on exec so that a child program does
    // not inherit the port.
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) {
      lastErrno = errno;
      continue;
    }
    // Lets a restarted server take its port back from connections still
    // closing; on Linux it never lets two servers listen on one port.
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, backlog) != 0) {
      // Saved before close, which may change errno. The message below reports the last failure.
      lastErrno = errno;
      close(fd);
      continue;
    }
    fd_ = fd;
  }
  freeaddrinfo(found);
  if (fd_ < 0) {
    *error = lastErrno == EADDRINUSE
                 ? "port " + std::to_string(port) + " on " + host +
                       " is already in use (is another server running there?)"
                 : "cannot listen on " + where + ": " + std::strerror(lastErrno);
    return false;
  }
  // Asks the kernel for the port, since with port 0 it has just chosen one. sockaddr_storage is
  // large enough for either address family.
  sockaddr_storage bound{};
  socklen_t len = sizeof bound;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &len);
  port_ = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                      : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  return true;
}

}  // namespace dsserver
