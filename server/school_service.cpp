#include "server/school_service.h"

#include "server/password_hasher.h"
#include "server/text_rules.h"

namespace dsserver {

Reply SchoolService::Login(const FormFields& form) {
  // A missing field reads as empty, as on the school's PHP page.
  static const std::string kEmpty;
  const std::string* user = form.Find("username");
  const std::string* pw = form.Find("pw");
  const auto student = db_.FindStudent(user ? *user : kEmpty);
  if (!student) return {200, "A", "unknown user"};
  if (!PasswordHasher::Verify(student->passwordHash, pw ? *pw : kEmpty)) return {200, "C", "wrong password"};
  return {200, student->studentId + "|" + student->name, "logged in"};
}

Reply SchoolService::InsertRecord(const FormFields& form, const std::string& idempotencyKey) {
  std::string missing;
  Record r;
  std::string* slots[6] = {&r.gameId, &r.studentId, &r.level, &r.score, &r.time, &r.data};
  for (int i = 0; i < 6; ++i) {
    const std::string* v = form.Find(kRecordFields[i]);
    if (!v) {
      missing += missing.empty() ? "" : ", ";
      missing += kRecordFields[i];
      continue;
    }
    if (!TextRules::FitsRecordField(*v))
      return {400, std::string("field '") + kRecordFields[i] + "' holds a comma or a control character\n",
              "bad field"};
    *slots[i] = *v;
  }
  if (!missing.empty()) return {400, "missing field(s): " + missing + "\n", "missing fields"};
  if (!idempotencyKey.empty() && !TextRules::IsIdempotencyKey(idempotencyKey))
    return {400, "Idempotency-Key must be 1 to 200 visible ASCII characters\n", "bad key"};

  switch (db_.StoreRecord(r, idempotencyKey)) {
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

}  // namespace dsserver
