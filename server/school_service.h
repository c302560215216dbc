#pragma once
// What the school's pages answer, apart from HTTP: the login form and the
// record form, on parsed fields.
#include <optional>
#include <string>

#include "server/database.h"
#include "server/form_fields.h"
#include "server/login_throttle.h"

namespace dsserver {

struct Reply {
  int status = 200;
  std::string body;
  // For the request log: what happened, never a field's value.
  std::string outcome;
};

class SchoolService {
 public:
  static constexpr const char* kRecordFields[6] = {"gameId", "studentId", "level", "score", "time", "data"};

  explicit SchoolService(Database& db) : db_(db) {}

  // "A": no such username; "C": wrong password; else "studentNumber|name".
  // `address` is the client's, for the throttle.
  Reply Login(const FormFields& form, const std::string& address = "");
  // How long this login must wait before it is checked (the throttle).
  std::chrono::milliseconds LoginDelay(const FormFields& form, const std::string& address);
  // Stores the six record fields. `idempotencyKey` null: none was sent.
  Reply InsertRecord(const FormFields& form, const std::optional<std::string>& idempotencyKey);
  // The checks of InsertRecord: the refusal, or null with *out filled.
  std::optional<Reply> ReadRecord(const FormFields& form, const std::optional<std::string>& idempotencyKey,
                                  Record* out);
  // The reply for what the store made of a record.
  Reply StoredReply(Database::StoreResult result);
  Database& Store() { return db_; }

 private:
  Database& db_;
  LoginThrottle throttle_;
};

}  // namespace dsserver
