#include "shell/data_controller.h"

#include <vector>

#include "platform/store/data_dir.h"
#include "shell/log_text.h"
#include "shell/record_text.h"
#include "shell/server_config.h"

namespace {
const auto reg = ds::Register<DataController>("DataController")
                     .Method("Upload", &DataController::Upload)
                     .Method("RetryOutbox", &DataController::RetryOutbox);

// Removals saved together in a long retry round (a crash in between only
// means a repeat, which the server answers without storing again).
constexpr int kRemovalsPerSave = 16;

std::string ShortKey(const std::string& key) { return key.substr(0, 8); }
}  // namespace

void DataController::Awake() {
  if (instate && instate.Get() != this) return;  // a copy that its object removes
  instate = this;
  dataUploadLink = shell::ServerConfig::Url(kRecordPath);
  outbox_ = shell::RecordOutbox(ds::DataDir::File(shell::RecordOutbox::kFileName));
  outbox_.Load();
}

void DataController::Start() {
  if (instate.Get() != this) return;
  if (!outbox_.Empty()) {
    ds::Debug::Log("Outbox: " + std::to_string(outbox_.Size()) + " record(s) from an earlier run wait to be sent");
    RetryOutbox();
  }
  StartTask(RetryPeriodically());
}

void DataController::Upload(const std::string& data) { StartTask(UploadDataToWeb(data)); }

// The record is on disk before anything is sent; the posting itself is the
// outbox round's, so records reach the server one at a time, oldest first.
ds::Task DataController::UploadDataToWeb(std::string data) {
  const std::vector<std::string> pieces = shell::CutAtCommas(data);
  if (pieces.size() < 6) co_return;
  shell::OutboxEntry entry;
  entry.key = shell::RecordOutbox::NewKey();
  for (size_t i = 0; i < 6; ++i) entry.fields[i] = pieces[i];
  const std::string key = entry.key;
  if (!outbox_.Add(std::move(entry)))
    ds::Debug::Log("Upload: record " + ShortKey(key) + " is not on disk; it is kept until the app ends");
  RetryOutbox();
}

ds::HttpRequestPtr DataController::Post(const shell::OutboxEntry& entry) {
  ds::Http::Fields form;
  for (size_t i = 0; i < 6; ++i) form.emplace_back(kFieldNames[i], entry.fields[i]);
  return ds::Http::PostForm(dataUploadLink, form, {{kKeyHeader, entry.key}});
}

DataController::Outcome DataController::Judge(const ds::HttpRequest& req) {
  if (req.Succeeded()) return Outcome::Delivered;
  const long s = req.Status();
  // A refusal of this one record; the server itself is up.
  if (s >= 400 && s < 500 && s != 408 && s != 429) return Outcome::Refused;
  return Outcome::Failed;  // no answer, 5xx, a redirect: later records would fare no better
}

void DataController::RetryOutbox() {
  if (retrying_) {
    retryAgain_ = true;
    return;
  }
  if (outbox_.Empty()) return;
  retrying_ = true;
  StartTask(RetryRound());
}

// One post at a time, oldest first; a failure of the server or the network
// ends the round, a refusal of one record does not.
ds::Task DataController::RetryRound() {
  bool failed = false;
  do {
    retryAgain_ = false;
    std::vector<std::string> keys;
    for (const auto& e : outbox_.Entries()) keys.push_back(e.key);
    int removed = 0;
    for (const auto& key : keys) {
      const shell::OutboxEntry* entry = outbox_.Find(key);
      if (!entry) continue;
      posting_ = key;
      auto req = Post(*entry);
      co_await *req;
      posting_.clear();
      ds::Debug::Log(req->Error());  // an empty line when it went through
      const Outcome outcome = Judge(*req);
      if (outcome == Outcome::Delivered) {
        if (outbox_.Remove(key) && ++removed % kRemovalsPerSave == 0) outbox_.Save();
        continue;
      }
      if (outcome == Outcome::Refused)
        ds::Debug::Log("Outbox: the server refused record " + ShortKey(key) + "; it stays and is tried again" +
                       (req->Text().empty() ? "" : " (" + shell::LogText(req->Text()) + ")"));
      if (outcome == Outcome::Failed) {
        failed = true;
        break;
      }
    }
    if (removed % kRemovalsPerSave != 0) outbox_.Save();
  } while (retryAgain_ && !failed);
  if (failed)
    ds::Debug::Log("Outbox: " + std::to_string(outbox_.Size()) + " record(s) wait; next try in " +
                   std::to_string(static_cast<int>(kRetrySeconds)) + " s or with the next record");
  retryAgain_ = false;
  retrying_ = false;
}

ds::Task DataController::RetryPeriodically() {
  for (;;) {
    co_await ds::Seconds(kRetrySeconds);
    if (!outbox_.Empty()) RetryOutbox();
  }
}
