#pragma once
// The HTTP side of the school server: routes, size caps, the request log
// and the printable book. Request handling itself is SchoolService's.
#include <functional>
#include <memory>
#include <string>

#include "server/school_service.h"

namespace httplib {
class Server;
}

namespace dsserver {

class HttpFront {
 public:
  static constexpr size_t kMaxBodyBytes = 64 * 1024;
  static constexpr const char* kLoginPath = "/Testing/Login2.php";
  static constexpr const char* kRecordPath = "/Testing/Insert_Record.php";
  static constexpr const char* kBookPath = "/Quillory.pdf";

  using LogSink = std::function<void(const std::string& line)>;

  // `bookFile` empty: the book answers 404.
  HttpFront(SchoolService& service, std::string bookFile, LogSink log = nullptr);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Port 0 picks a free one. Returns the bound port, or -1.
  int Bind(const std::string& host, int port);
  // Serves on the bound socket until Stop(); false if it could not.
  bool Listen();
  void Stop();
  bool IsRunning() const;

 private:
  void Route();
  void Log(const std::string& line) const;
  SchoolService& service_;
  std::string bookFile_;
  LogSink log_;
  std::unique_ptr<httplib::Server> server_;
};

}  // namespace dsserver
