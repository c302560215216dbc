#pragma once
// The uploader: posts each finished game's record to the school server as
// the six-field form. Records go through the outbox first, so one that the
// network or the server fails is sent again (oldest first: at start-up, at
// every new upload and every 30 s while any wait) until a 2xx answers it.
// Posts go one at a time, in the order the games finished.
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
  static constexpr double kRetrySeconds = 30;
  static constexpr const char* kFieldNames[6] = {"gameId", "studentId", "level", "score", "time", "data"};

  void Awake() override;
  void Start() override;

  ds::Task UploadDataToWeb(std::string data);
  void Upload(const std::string& data);
  // Starts a retry round over the outbox unless one is running (that one
  // then goes round once more).
  void RetryOutbox();

  const shell::RecordOutbox& Outbox() const { return outbox_; }
  // The key of the record whose post is under way, or empty.
  const std::string& Posting() const { return posting_; }
  bool Retrying() const { return retrying_; }

 private:
  enum class Outcome { Delivered, Refused, Failed };
  static Outcome Judge(const ds::HttpRequest& req);
  ds::HttpRequestPtr Post(const shell::OutboxEntry& entry);
  ds::Task RetryRound();
  ds::Task RetryPeriodically();

  std::string dataUploadLink;
  shell::RecordOutbox outbox_;
  std::string posting_;
  bool retrying_ = false;
  bool retryAgain_ = false;
};
