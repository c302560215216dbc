#include "server/school_service.h"

#include "server/password_hasher.h"
#include "server/text_rules.h"

namespace dsserver {

namespace {

// A missing field reads as empty, as on the school's PHP page.
const std::string& FieldOrEmpty(const FormFields& form, const char* name) {
  static const std::string kEmpty;
  const std::string* v = form.Find(name);
  return v ? *v : kEmpty;
}

}  // namespace

Reply SchoolService::Login(const FormFields& form, const std::string& address) {
  const std::string& user = FieldOrEmpty(form, "username");
  const auto student = db_.FindStudent(user);
  if (!student) {
    throttle_.Failed(user, address);
    return {200, "A", "unknown user"};
  }
  if (!PasswordHasher::Verify(student->passwordHash, FieldOrEmpty(form, "pw"))) {
    throttle_.Failed(user, address);
    return {200, "C", "wrong password"};
  }
  throttle_.Succeeded(user);
  return {200, student->studentId + "|" + student->name, "logged in"};
}

std::chrono::milliseconds SchoolService::LoginDelay(const FormFields& form, const std::string& address) {
  return throttle_.DelayFor(FieldOrEmpty(form, "username"), address);
}

std::optional<Reply> SchoolService::ReadRecord(const FormFields& form,
                                               const std::optional<std::string>& idempotencyKey, Record* out) {
  std::string missing;
  Record& r = *out;
  std::string* slots[6] = {&r.gameId, &r.studentId, &r.level, &r.score, &r.time, &r.data};
  for (int i = 0; i < 6; ++i) {
    const std::string* v = form.Find(kRecordFields[i]);
    if (!v) {
      missing += missing.empty() ? "" : ", ";
      missing += kRecordFields[i];
      continue;
    }
    if (!TextRules::FitsRecordField(*v))
      return Reply{400,
                   std::string("field '") + kRecordFields[i] +
                       "' holds a comma, a control character, a line separator or invalid UTF-8\n",
                   "bad field"};
    *slots[i] = *v;
  }
  if (!missing.empty()) return Reply{400, "missing field(s): " + missing + "\n", "missing fields"};
  // An empty key is a sender's fault, not "no key": storing it keyless
  // would double it on the retry.
  if (idempotencyKey && !TextRules::IsIdempotencyKey(*idempotencyKey))
    return Reply{400, "Idempotency-Key must be 1 to 200 visible ASCII characters\n", "bad key"};
  return std::nullopt;
}

Reply SchoolService::StoredReply(Database::StoreResult result) {
  switch (result) {
    case Database::StoreResult::Stored:
      return {200, "OK", "stored"};
    case Database::StoreResult::Repeat:
      return {200, "OK", "repeat, already stored"};
    case Database::StoreResult::KeyConflict:
      return {409, "Idempotency-Key already used for a different record\n", "key reused"};
    case Database::StoreResult::Failed:
      break;
  }
  return {503, "record not stored, try again later\n", "store failed: " + db_.LastError()};
}

Reply SchoolService::InsertRecord(const FormFields& form, const std::optional<std::string>& idempotencyKey) {
  Record r;
  if (auto refusal = ReadRecord(form, idempotencyKey, &r)) return *refusal;
  return StoredReply(db_.StoreRecord(r, idempotencyKey.value_or("")));
}

}  // namespace dsserver
