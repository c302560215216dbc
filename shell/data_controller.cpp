#include "shell/data_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/store/data_dir.h"
#include "shell/log_text.h"
#include "shell/record_text.h"
#include "shell/server_config.h"

namespace {
const auto reg = ds::Register<DataController>("DataController")
                     .Method("Upload", &DataController::Upload)
                     .Method("RetryOutbox", &DataController::RetryOutbox)
                     .Method("SendAgain", &DataController::SendAgain);

// Removals saved together in a long round (a crash in between only means a
// repeat, which the server answers without storing again).
constexpr int kRemovalsPerSave = 16;

std::string ShortKey(const std::string& key) { return key.substr(0, 8); }
}  // namespace

void DataController::Awake() {
  if (instate && instate.Get() != this) return;  // a copy that its object removes
  instate = this;
  dataUploadLink = shell::ServerConfig::Url(kRecordPath);
  outbox_ = shell::RecordOutbox(ds::DataDir::File(shell::RecordOutbox::kFileName));
  outbox_.Load();
  refused_ = shell::RecordOutbox(ds::DataDir::File(kRefusedFileName));
  refused_.Load();
}

void DataController::Start() {
  if (instate.Get() != this) return;
  if (!outbox_.Empty())
    ds::Debug::Log("Outbox: " + std::to_string(outbox_.Size()) + " record(s) from an earlier run wait to be sent");
  if (!refused_.Empty())
    ds::Debug::Log("Outbox: " + std::to_string(refused_.Size()) + " record(s) refused by the server are kept in " +
                   refused_.File() + " for the teacher");
  RetryOutbox();
}

void DataController::Upload(const std::string& data) { StartTask(UploadDataToWeb(data)); }

// The record is on disk before anything is sent; the posting itself is the
// round's, so records reach the server one at a time, in the order they came.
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
  // Read at every post: the teacher may have changed the address.
  dataUploadLink = shell::ServerConfig::Url(kRecordPath);
  ds::Http::Fields form;
  for (size_t i = 0; i < 6; ++i) form.emplace_back(kFieldNames[i], entry.fields[i]);
  return ds::Http::PostForm(dataUploadLink, form, {{kKeyHeader, entry.key}});
}

DataController::Outcome DataController::Judge(const ds::HttpRequest& req) {
  if (req.Succeeded()) return Outcome::Delivered;
  const long s = req.Status();
  // A refusal of this one record; 408 and 429 only say "not now".
  if (s >= 400 && s < 500 && s != 408 && s != 429) return Outcome::Refused;
  return Outcome::Failed;
}

double DataController::BackoffSeconds(int failedPosts) {
  if (failedPosts < 1) return 0;
  const double d = kFirstBackoffSeconds * std::ldexp(1.0, std::min(failedPosts - 1, 30));
  return std::min(d, kMaxBackoffSeconds);
}

bool DataController::Due(const shell::OutboxEntry& e) { return e.nextTry <= ds::Time::Exact() + 1e-6; }

void DataController::RetryOutbox() {
  if (retrying_) {
    retryAgain_ = true;
    return;
  }
  const auto& entries = outbox_.Entries();
  if (std::none_of(entries.begin(), entries.end(), Due)) {
    ScheduleNext();
    return;
  }
  retrying_ = true;
  StartTask(RetryRound());
}

void DataController::SendAgain() {
  for (const auto& e : refused_.Entries()) {
    shell::OutboxEntry* w = outbox_.Find(e.key);  // a crash between two writes can leave it in both
    if (!w) {
      outbox_.Add(e);
      w = outbox_.Find(e.key);
    }
    w->refusals = 0;
  }
  for (const auto& e : outbox_.Entries()) {
    shell::OutboxEntry* w = outbox_.Find(e.key);
    w->failedPosts = 0;
    w->nextTry = 0;
  }
  // The outbox holds them on disk before the kept list lets them go.
  if (!refused_.Empty() && outbox_.Save()) {
    refused_.Clear();
    refused_.Save();
  }
  ds::Debug::Log("Outbox: sending " + std::to_string(outbox_.Size()) + " record(s) again");
  RetryOutbox();
}

// Written to the kept list before it leaves the outbox: a crash in between
// leaves it in both, never in neither.
bool DataController::KeepRefused(const std::string& key) {
  const shell::OutboxEntry* e = outbox_.Find(key);
  if (!e) return false;
  bool kept = refused_.Find(key) != nullptr;
  if (!kept && !(kept = refused_.Add(*e))) refused_.Remove(key);  // only what is on disk counts as kept
  ds::Debug::Log("Outbox: the server refused record " + ShortKey(key) + " " + std::to_string(e->refusals) +
                 " times; " + (kept ? "it is kept in " + refused_.File() + " and not sent again" :
                                      "it stays in the outbox (the kept list cannot be written)") +
                 (e->lastError.empty() ? "" : " (" + e->lastError + ")"));
  if (kept) {
    outbox_.Remove(key);
    outbox_.Save();
  }
  return kept;
}

// Every due record gets its post, whatever happened to the ones before it.
ds::Task DataController::RetryRound() {
  do {
    retryAgain_ = false;
    std::vector<std::string> keys;
    for (const auto& e : outbox_.Entries())
      if (Due(e)) keys.push_back(e.key);
    int removed = 0;
    bool changed = false;
    for (const auto& key : keys) {
      const shell::OutboxEntry* entry = outbox_.Find(key);
      if (!entry || !Due(*entry)) continue;
      posting_ = key;
      auto req = Post(*entry);
      co_await *req;
      posting_.clear();
      ds::Debug::Log(req->Error());  // an empty line when it went through
      shell::OutboxEntry* e = outbox_.Find(key);  // the list may have grown meanwhile
      if (!e) continue;
      const Outcome outcome = Judge(*req);
      if (outcome == Outcome::Delivered) {
        if (outbox_.Remove(key) && ++removed % kRemovalsPerSave == 0) outbox_.Save();
        continue;
      }
      changed = true;
      e->lastError = req->Error() + (req->Text().empty() ? "" : ": " + shell::LogText(req->Text()));
      // Kept aside, or (when the kept list cannot be written) it waits like any other.
      if (outcome == Outcome::Refused && ++e->refusals >= kRefusalsBeforeKept && KeepRefused(key)) continue;
      ++e->failedPosts;
      e->nextTry = ds::Time::Exact() + BackoffSeconds(e->failedPosts);
      ds::Debug::Log("Outbox: record " + ShortKey(key) + (outcome == Outcome::Refused ? " was refused" : " did not go") +
                     "; next try in " + std::to_string(static_cast<int>(BackoffSeconds(e->failedPosts))) + " s" +
                     (outcome == Outcome::Refused ? " (" + e->lastError + ")" : ""));
    }
    if (changed || removed % kRemovalsPerSave != 0) outbox_.Save();
  } while (retryAgain_);
  if (!outbox_.Empty()) ds::Debug::Log("Outbox: " + std::to_string(outbox_.Size()) + " record(s) wait");
  retrying_ = false;
  ScheduleNext();
}

// One timer for the earliest record that waits; none when nothing waits.
void DataController::ScheduleNext() {
  if (timer_.id) StopTask(timer_);
  timer_ = {};
  if (outbox_.Empty()) return;
  double next = outbox_.Entries().front().nextTry;
  for (const auto& e : outbox_.Entries()) next = std::min(next, e.nextTry);
  timer_ = StartTask(RetryAt(std::max(next - ds::Time::Exact(), 0.0)));
}

ds::Task DataController::RetryAt(double seconds) {
  co_await ds::Seconds(seconds);
  timer_ = {};
  RetryOutbox();
}
