#include "server/http_front.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

namespace dsserver {
namespace {

// What the handler on this thread made of the request, for the log line.
thread_local std::string t_outcome;

const char* const kText = "text/plain; charset=utf-8";

// Paths come decoded from the client: keep log lines on one line.
std::string Printable(const std::string& s) {
  std::string out = s.size() > 200 ? s.substr(0, 200) + "..." : s;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

std::string Timestamp() {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// The form's fields from a urlencoded or multipart body, or an error reply.
bool ReadForm(const httplib::Request& req, FormFields& form, Reply& error) {
  const std::string type = req.get_header_value("Content-Type");
  std::string problem;
  if (req.is_multipart_form_data()) {
    for (const auto& [name, part] : req.files)
      if (form.Add(name, part.content, &problem) != FormFields::Status::Ok) {
        error = {413, problem + "\n", "field too long"};
        return false;
      }
    return true;
  }
  if (!type.empty() && !StartsWithNoCase(type, "application/x-www-form-urlencoded")) {
    error = {415, "send the form as application/x-www-form-urlencoded\n", "unsupported body"};
    return false;
  }
  if (FormFields::ParseUrlEncoded(req.body, form, &problem) != FormFields::Status::Ok) {
    error = {413, problem + "\n", "field too long"};
    return false;
  }
  return true;
}

const char* StatusText(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 414: return "address too long";
    case 431: return "request headers too large";
    default: return status >= 500 ? "server error" : "request refused";
  }
}

void Send(const Reply& r, httplib::Response& res) {
  res.status = r.status;
  res.set_content(r.body, kText);
  t_outcome = r.outcome;
}

}  // namespace

HttpFront::HttpFront(SchoolService& service, std::string bookFile, LogSink log)
    : service_(service), bookFile_(std::move(bookFile)), log_(std::move(log)), server_(new httplib::Server) {
  Route();
}

HttpFront::~HttpFront() = default;

void HttpFront::Log(const std::string& line) const {
  if (log_) {
    log_(line);
    return;
  }
  static std::mutex mu;
  std::lock_guard lock(mu);
  std::cerr << line << std::endl;
}

void HttpFront::Route() {
  httplib::Server& s = *server_;
  s.set_payload_max_length(kMaxBodyBytes);
  s.set_read_timeout(10);
  // An idle kept-alive connection holds a worker: a classroom of tablets
  // would queue behind them, and a stop waits for them.
  s.set_keep_alive_timeout(1);
  s.set_write_timeout(10);
  // A reply goes out as headers and body in two writes: with Nagle's rule
  // the body waits for the client's delayed ACK (40 ms) on a kept-alive
  // connection.
  s.set_tcp_nodelay(true);

  s.Post(kLoginPath, [this](const httplib::Request& req, httplib::Response& res) {
    FormFields form;
    Reply error;
    if (!ReadForm(req, form, error)) return Send(error, res);
    Send(service_.Login(form), res);
  });

  s.Post(kRecordPath, [this](const httplib::Request& req, httplib::Response& res) {
    FormFields form;
    Reply error;
    if (!ReadForm(req, form, error)) return Send(error, res);
    Send(service_.InsertRecord(form, req.get_header_value("Idempotency-Key")), res);
  });

  s.Get(kBookPath, [this](const httplib::Request&, httplib::Response& res) {
    std::error_code ec;
    const auto size = bookFile_.empty() ? 0 : std::filesystem::file_size(bookFile_, ec);
    auto file = std::make_shared<std::ifstream>(bookFile_, std::ios::binary);
    if (bookFile_.empty() || ec || !*file) {
      Send({404, "no printable book on this server\n", bookFile_.empty() ? "no book configured" : "book file missing"},
           res);
      return;
    }
    t_outcome = "book";
    res.set_content_provider(static_cast<size_t>(size), "application/pdf",
                             [file](size_t offset, size_t length, httplib::DataSink& sink) {
                               std::vector<char> buf(std::min<size_t>(length, 64 * 1024));
                               file->seekg(static_cast<std::streamoff>(offset));
                               file->read(buf.data(), static_cast<std::streamsize>(buf.size()));
                               const auto n = file->gcount();
                               return n > 0 && sink.write(buf.data(), static_cast<size_t>(n));
                             });
  });

  // Plain texts for the statuses the library sets itself (404, 413, ...).
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    if (res.status == 413)
      res.set_content("request too large (at most " + std::to_string(kMaxBodyBytes) + " bytes)\n", kText);
    else
      res.set_content(std::to_string(res.status) + " " + StatusText(res.status) + "\n", kText);
  });

  // Method, path and status only: bodies hold passwords and records.
  s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    std::string line = Timestamp() + " " + req.remote_addr + " " + Printable(req.method) + " " + Printable(req.path) +
                       " " + std::to_string(res.status);
    if (!t_outcome.empty()) line += " " + t_outcome;
    t_outcome.clear();
    Log(line);
  });
}

int HttpFront::Bind(const std::string& host, int port) {
  if (port == 0) return server_->bind_to_any_port(host);
  return server_->bind_to_port(host, port) ? port : -1;
}

bool HttpFront::Listen() { return server_->listen_after_bind(); }

void HttpFront::Stop() { server_->stop(); }

bool HttpFront::IsRunning() const { return server_->is_running(); }

}  // namespace dsserver
