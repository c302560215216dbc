/*
 * Answers the login and record forms as Reply values, without touching HTTP. A login asks
 * LoginDelay for its wait first, then Login checks the account and reports the outcome to the
 * throttle. A record goes through ReadRecord, the store and StoredReply, and the public steps can
 * also be called one by one. Refused records are kept in a short list in memory, guarded by its
 * own mutex.
 */
#include "server/school_service.h"

#include <chrono>
#include <ctime>

#include "server/html.h"
#include "server/password_hasher.h"
#include "server/text_rules.h"

namespace dsserver {

namespace {

// A missing field reads as empty, as on the school's PHP page.
const std::string& FieldOrEmpty(const FormFields& form, const char* name) {
  // Static, so that the returned reference stays valid; a found value instead lives as long as the
  // form.
  static const std::string kEmpty;
  const std::string* v = form.Find(name);
  return v ? *v : kEmpty;
}

std::string NowUtc() {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

// The text is put together before the lock is taken, so the mutex covers only the list. New
// entries go in front, and the 201st pushes out the oldest.
void SchoolService::NoteRefused(const FormFields& form, const std::string& reason) {
  std::string fields;
  for (int i = 0; i < 6; ++i) {
    const std::string* v = form.Find(kRecordFields[i]);
    fields += (i ? "," : "") + (v ? html::Shown(*v, 60) : std::string("(無)"));
  }
  std::lock_guard lock(refusedMu_);
  refused_.push_front({NowUtc(), reason, fields});
  if (refused_.size() > kRefusedKept) refused_.pop_back();
}

std::vector<RefusedPost> SchoolService::RefusedPosts() {
  std::lock_guard lock(refusedMu_);
  return {refused_.begin(), refused_.end()};
}

Reply SchoolService::Login(const FormFields& form, const std::string& address) {
  const std::string& user = FieldOrEmpty(form, "username");
  // No account has an empty username. The app asks this to learn that a
  // school server answers before it lets records go, several times a
  // minute from a classroom's one address: counted, it would throttle
  // every pupil behind that address.
  if (user.empty()) return {200, "A", "no username"};
  const auto found = db_.FindStudent(user);
  // A store that cannot say must not answer "no such user".
  if (found.failed) return {500, "the accounts could not be read, try again later\n", "store failed: " + db_.LastError()};
  const auto& student = found.found;
  if (!student) {
    // An unknown name counts against the address just as a wrong password does; a store failure
    // above does not.
    throttle_.Failed(address);
    return {200, "A", "unknown user"};
  }
  if (!PasswordHasher::Verify(student->passwordHash, FieldOrEmpty(form, "pw"))) {
    throttle_.Failed(address);
    return {200, "C", "wrong password"};
  }
  throttle_.Succeeded(user, address);
  return {200, student->studentId + "|" + student->name, "logged in"};
}

std::chrono::milliseconds SchoolService::LoginDelay(const FormFields& form, const std::string& address) {
  const std::string& user = FieldOrEmpty(form, "username");
  if (user.empty()) return std::chrono::milliseconds(0);  // answered "A" at once, see Login()
  return throttle_.Attempt(user, address);
}

std::optional<Reply> SchoolService::ReadRecord(const FormFields& form,
                                               const std::optional<std::string>& idempotencyKey, Record* out) {
  std::string missing;
  Record& r = *out;
  // Must keep the order of kRecordFields, since both are indexed by the same i.
  std::string* slots[6] = {&r.gameId, &r.studentId, &r.level, &r.score, &r.time, &r.data};
  for (int i = 0; i < 6; ++i) {
    const std::string* v = form.Find(kRecordFields[i]);
    if (!v) {
      missing += missing.empty() ? "" : ", ";
      missing += kRecordFields[i];
      continue;
    }
    // A bad field ends the check at once, while missing ones are gathered so that one reply names
    // them all. On a refusal *out may be partly filled.
    if (!TextRules::FitsRecordField(*v)) {
      NoteRefused(form, std::string("欄位「") + kRecordFields[i] + "」含有逗號、控制字元、分行符號或無效的 UTF-8");
      return Reply{400,
                   std::string("field '") + kRecordFields[i] +
                       "' holds a comma, a control character, a line separator or invalid UTF-8\n",
                   "bad field"};
    }
    *slots[i] = *v;
  }
  if (!missing.empty()) {
    NoteRefused(form, "缺少欄位：" + missing);
    return Reply{400, "missing field(s): " + missing + "\n", "missing fields"};
  }
  // An empty key is a sender's fault, not "no key": storing it keyless
  // would double it on the retry.
  if (idempotencyKey && !TextRules::IsIdempotencyKey(*idempotencyKey)) {
    NoteRefused(form, "Idempotency-Key 無效（須為 1 至 200 個可見的 ASCII 字元）");
    return Reply{400, "Idempotency-Key must be 1 to 200 visible ASCII characters\n", "bad key"};
  }
  return std::nullopt;
}

PlayFacts SchoolService::ReadPlay(const FormFields& form) {
  PlayFacts play;
  // Twenty characters with T and Z in place is the form "2027-01-04T09:30:00Z". The size is tested
  // first, so index 10 exists.
  if (const std::string* at = form.Find("endedAt");
      at && at->size() == 20 && html::EpochSeconds(*at) >= 0 && (*at)[10] == 'T' && at->back() == 'Z')
    play.endedAt = *at;
  // Any other text leaves the mode empty, and the record is still taken.
  if (const std::string* mode = form.Find("playMode"))
    for (const char* known : {"tap", "drag", "switch1", "switch2"})
      if (*mode == known) play.mode = *mode;
  return play;
}

Reply SchoolService::StoredReply(Database::StoreResult result, const Record& r) {
  switch (result) {
    case Database::StoreResult::Stored:
      return {200, "OK", "stored"};
    case Database::StoreResult::Repeat:
      // A repeat gets the same "OK" as a first store, so a sender that lost the first reply can
      // stop retrying.
      return {200, "OK", "repeat, already stored"};
    case Database::StoreResult::KeyConflict: {
      // NoteRefused reads a form, but only the record is at hand here, so the six fields are put
      // back into one.
      FormFields form;
      std::string problem;
      const std::string* values[6] = {&r.gameId, &r.studentId, &r.level, &r.score, &r.time, &r.data};
      for (int i = 0; i < 6; ++i) form.Add(kRecordFields[i], *values[i], &problem);
      NoteRefused(form, "Idempotency-Key 已用於另一筆不同的紀錄");
    }
      return {409, "Idempotency-Key already used for a different record\n", "key reused"};
    case Database::StoreResult::Failed:
      // Leaves the switch for the 503 below, which tells the sender to try again, unlike the 409.
      break;
  }
  return {503, "record not stored, try again later\n", "store failed: " + db_.LastError()};
}

Reply SchoolService::InsertRecord(const FormFields& form, const std::optional<std::string>& idempotencyKey) {
  Record r;
  if (auto refusal = ReadRecord(form, idempotencyKey, &r)) return *refusal;
  // An empty key means "none sent" to the store. That is unambiguous here because ReadRecord has
  // already refused a key that was sent empty.
  return StoredReply(db_.StoreRecord(r, idempotencyKey.value_or(""), ReadPlay(form)), r);
}

}  // namespace dsserver
