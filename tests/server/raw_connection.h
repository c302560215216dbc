#pragma once
// A bare TCP connection to the server under test, for what an HTTP client
// library would hide: slow or idle clients, exact headers, kept-alive
// connections. Every wait is bounded.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

namespace dstest {

class RawConnection {
 public:
  // Connects from `from` (any 127.x address) to 127.0.0.1:port.
  explicit RawConnection(int port, const char* from = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawConnection() {
    if (fd_ >= 0) close(fd_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return connected_; }
  bool Send(const std::string& bytes) {
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

  struct Reply {
    int status = 0;
    std::string headers, body;
  };
  // One whole reply (by its Content-Length), or null when the connection
  // closed or nothing complete came within `seconds`.
  std::optional<Reply> Read(double seconds = 10) {
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (true) {
      const size_t head = buffer_.find("\r\n\r\n");
      if (head != std::string::npos) {
        Reply r;
        r.headers = buffer_.substr(0, head);
        r.status = std::atoi(r.headers.c_str() + r.headers.find(' ') + 1);
        size_t length = 0;
        if (const size_t at = Lower(r.headers).find("content-length:"); at != std::string::npos)
          length = std::strtoul(r.headers.c_str() + at + 15, nullptr, 10);
        if (buffer_.size() >= head + 4 + length) {
          r.body = buffer_.substr(head + 4, length);
          buffer_.erase(0, head + 4 + length);
          return r;
        }
      }
      if (!Fill(end)) return std::nullopt;
    }
  }
  // True when the server closed (or reset) the connection within `seconds`.
  bool ClosedByServer(double seconds) {
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Fill(end)) {
    }
    return closed_;
  }
  // The whole request: method, path, headers (each "Name: value\r\n"), a
  // urlencoded body, on a kept-alive connection.
  static std::string Post(const std::string& path, const std::string& body, const std::string& headers = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  // Reads what is there; false at the deadline or once the peer closed.
  bool Fill(Clock::time_point end) {
    if (closed_) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buf[16384];
    const ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
      closed_ = true;
      return false;
    }
    buffer_.append(buf, static_cast<size_t>(n));
    return true;
  }
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::string buffer_;
};

}  // namespace dstest
