#pragma once
// The uploader: posts each finished game's record to the school server as
// the six-field form. Records go through the outbox first and leave it only
// when a 2xx answers them from a server that showed itself to be a school
// server in the same round (SchoolProbe: an empty login, answered as the
// login protocol allows). A round first asks that; a server that does not
// answer so is a failed try for every record that was due. Then the due
// records go one at a time until one is delivered, and after that the rest,
// waiting or not, several at a time. A record that fails waits on its own
// (30 s, doubling to 10 min). A record the server refuses (4xx other than
// 408/429) a few times moves to the kept list of refused records
// (refused.json), is not posted again, and waits for the teacher's "send
// again".
// Lives on the game-context object for the whole run, so a post under way
// survives the game leaving its scene.
#include <string>
#include <utility>
#include <vector>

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
  // Posts under way together once a round has delivered one (the HTTP
  // client keeps 6 connections to a server; the rest queue there).
  static constexpr int kPostsAtOnce = 32;
  static constexpr const char* kFieldNames[6] = {"gameId", "studentId", "level", "score", "time", "data"};
  static constexpr const char* kEndedAtField = "endedAt";
  static constexpr const char* kPlayModeField = "playMode";
  // When a game ends: now, UTC, "2027-01-04T09:30:05Z".
  static std::string NowUtc();
  // How games are played under the access settings now: "switch1" or
  // "switch2" while scanning, else "tap" with tap-to-carry on (a drag
  // works too then), else "drag".
  static std::string PlayMode();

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
  // The key of a record whose post is under way, or empty.
  const std::string& Posting() const { return posting_; }
  // Record posts under way now.
  int PostsUnderWay() const { return static_cast<int>(underWay_.size()); }
  bool Retrying() const { return retrying_; }
  // Seconds a record waits after `failedPosts` posts in a row went wrong.
  static double BackoffSeconds(int failedPosts);

 private:
  enum class Outcome { Delivered, Refused, Failed };
  using Post = std::pair<std::string, ds::HttpRequestPtr>;  // key, its request
  static Outcome Judge(const ds::HttpRequest& req);
  static bool Due(const shell::OutboxEntry& e);
  std::vector<std::string> DueKeys() const;
  ds::HttpRequestPtr Send(const std::string& base, const shell::OutboxEntry& entry);
  // What a finished post means for its record. True when delivered.
  bool Settle(const std::string& key, const ds::HttpRequest& req);
  void Failed(shell::OutboxEntry& e, const std::string& why);
  void SaveRemovals(bool force);
  bool KeepRefused(const std::string& key);
  void ScheduleNext();
  ds::Task RetryRound();
  ds::Task PostTogether(std::string base, std::vector<std::string> keys);
  ds::Task RetryAt(double seconds);

  std::string dataUploadLink;
  shell::RecordOutbox outbox_;
  shell::RecordOutbox refused_;
  std::string posting_;
  std::vector<Post> underWay_;
  int unsavedRemovals_ = 0;
  bool unsavedChanges_ = false;
  bool retrying_ = false;
  bool retryAgain_ = false;
  ds::TaskId timer_{};
};
