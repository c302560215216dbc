#pragma once
// The uploader: posts each finished game's record to the school server as
// the six-field form. Records go through the outbox first and leave it only
// when a 2xx answers them. Records are independent: a round posts every
// record that is due, one at a time, in the order the games finished; a
// record that fails waits on its own (30 s, doubling to 10 min) while the
// others go on. A record the server refuses (4xx other than 408/429) a few
// times moves to the kept list of refused records (refused.json), is not
// posted again, and waits for the teacher's "send again".
// Lives on the game-context object for the whole run, so a post under way
// survives the game leaving its scene.
#include <string>

#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "shell/record_outbox.h"

class DataController : public ds::Component {
 public:
  static inline ds::Ref<DataController> instate;

  static constexpr const char* kRecordPath = "/Testing/Insert_Record.php";
  static constexpr const char* kKeyHeader = "Idempotency-Key";
  static constexpr const char* kRefusedFileName = "refused.json";
  static constexpr double kFirstBackoffSeconds = 30;
  static constexpr double kMaxBackoffSeconds = 600;
  static constexpr int kRefusalsBeforeKept = 3;
  static constexpr const char* kFieldNames[6] = {"gameId", "studentId", "level", "score", "time", "data"};

  void Awake() override;
  void Start() override;

  ds::Task UploadDataToWeb(std::string data);
  void Upload(const std::string& data);
  // Starts a round over the records that are due unless one is running
  // (that one then goes round once more).
  void RetryOutbox();
  // The teacher's "send again": refused records go back into the outbox and
  // every waiting record is due now.
  void SendAgain();

  const shell::RecordOutbox& Outbox() const { return outbox_; }
  const shell::RecordOutbox& Refused() const { return refused_; }
  // The key of the record whose post is under way, or empty.
  const std::string& Posting() const { return posting_; }
  bool Retrying() const { return retrying_; }
  // Seconds a record waits after `failedPosts` posts in a row went wrong.
  static double BackoffSeconds(int failedPosts);

 private:
  enum class Outcome { Delivered, Refused, Failed };
  static Outcome Judge(const ds::HttpRequest& req);
  static bool Due(const shell::OutboxEntry& e);
  ds::HttpRequestPtr Post(const shell::OutboxEntry& entry);
  bool KeepRefused(const std::string& key);
  void ScheduleNext();
  ds::Task RetryRound();
  ds::Task RetryAt(double seconds);

  std::string dataUploadLink;
  shell::RecordOutbox outbox_;
  shell::RecordOutbox refused_;
  std::string posting_;
  bool retrying_ = false;
  bool retryAgain_ = false;
  ds::TaskId timer_{};
};
