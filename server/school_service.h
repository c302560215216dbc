#pragma once
// What the school's pages answer, apart from HTTP: the login form and the
// record form, on parsed fields.
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/database.h"
#include "server/form_fields.h"
#include "server/login_throttle.h"

namespace dsserver {

struct Reply {
  Reply(int s = 200, std::string b = {}, std::string o = {}, std::string type = {},
        std::vector<std::pair<std::string, std::string>> h = {})
      : status(s), body(std::move(b)), outcome(std::move(o)), contentType(std::move(type)), headers(std::move(h)) {}
  int status = 200;
  std::string body;
  // For the request log: what happened, never a field's value.
  std::string outcome;
  std::string contentType;  // empty: plain UTF-8 text
  std::vector<std::pair<std::string, std::string>> headers;
};

// A record post that was refused, for the teacher's pages.
struct RefusedPost {
  std::string when;    // UTC, ISO 8601
  std::string reason;  // why, for the teacher
  std::string fields;  // the six fields as far as sent, made safe to show
};

class SchoolService {
 public:
  static constexpr const char* kRecordFields[6] = {"gameId", "studentId", "level", "score", "time", "data"};

  explicit SchoolService(Database& db) : db_(db) {}

  // "A": no such username; "C": wrong password; else "studentNumber|name".
  // `address` is the client's, for the throttle.
  Reply Login(const FormFields& form, const std::string& address = "");
  // How long this login must wait before it is checked (the throttle);
  // once per login request, before Login().
  std::chrono::milliseconds LoginDelay(const FormFields& form, const std::string& address);
  // Stores the six record fields. `idempotencyKey` null: none was sent.
  Reply InsertRecord(const FormFields& form, const std::optional<std::string>& idempotencyKey);
  // The checks of InsertRecord: the refusal, or null with *out filled.
  std::optional<Reply> ReadRecord(const FormFields& form, const std::optional<std::string>& idempotencyKey,
                                  Record* out);
  // The app's extra fields "endedAt" and "playMode"; one that is not in
  // its form is left out, never a reason to refuse the record.
  static PlayFacts ReadPlay(const FormFields& form);
  // The reply for what the store made of a record.
  Reply StoredReply(Database::StoreResult result, const Record& r);
  // The latest refused record posts since the start, newest first.
  static constexpr size_t kRefusedKept = 200;
  std::vector<RefusedPost> RefusedPosts();
  Database& Store() { return db_; }

 private:
  void NoteRefused(const FormFields& form, const std::string& reason);
  Database& db_;
  LoginThrottle throttle_;
  std::mutex refusedMu_;
  std::deque<RefusedPost> refused_;
};

}  // namespace dsserver
