#include "shell/data_controller.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "platform/store/data_dir.h"
#include "platform/ui/access_options.h"
#include "shell/log_text.h"
#include "shell/play_wording.h"
#include "shell/record_text.h"
#include "shell/school_probe.h"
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

std::string DataController::NowUtc() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// The way of playing as the instructions word it, with the switches told apart.
std::string DataController::PlayMode() {
  switch (PlayWording::Now()) {
    case PlayWording::Way::Switches:
      return ds::AccessOptions::Get().scan == ds::ScanMode::OneSwitch ? "switch1" : "switch2";
    case PlayWording::Way::Taps:
      return "tap";
    case PlayWording::Way::Finger:
      break;
  }
  return "drag";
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
  entry.endedAt = NowUtc();
  entry.playMode = PlayMode();
  const std::string key = entry.key;
  if (!outbox_.Add(std::move(entry)))
    ds::Debug::Log("Upload: record " + ShortKey(key) + " is not on disk; it is kept until the app ends");
  RetryOutbox();
}

ds::HttpRequestPtr DataController::Send(const std::string& base, const shell::OutboxEntry& entry) {
  dataUploadLink = base + kRecordPath;
  ds::Http::Fields form;
  for (size_t i = 0; i < 6; ++i) form.emplace_back(kFieldNames[i], entry.fields[i]);
  // After the six, so a page that reads only those sees the form it knows.
  if (!entry.endedAt.empty()) form.emplace_back(kEndedAtField, entry.endedAt);
  if (!entry.playMode.empty()) form.emplace_back(kPlayModeField, entry.playMode);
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

std::vector<std::string> DataController::DueKeys() const {
  std::vector<std::string> keys;
  for (const auto& e : outbox_.Entries())
    if (Due(e)) keys.push_back(e.key);
  return keys;
}

void DataController::Failed(shell::OutboxEntry& e, const std::string& why) {
  e.lastError = why;
  e.lastStatus = 0;
  e.lastRefused = false;
  ++e.failedPosts;
  e.nextTry = ds::Time::Exact() + BackoffSeconds(e.failedPosts);
  unsavedChanges_ = true;
}

// Removals reach the disk after every few (a crash in between only means
// repeats, which the server answers without storing again).
void DataController::SaveRemovals(bool force) {
  if (unsavedChanges_ || unsavedRemovals_ >= kRemovalsPerSave || (force && unsavedRemovals_ > 0)) {
    outbox_.Save();
    unsavedRemovals_ = 0;
    unsavedChanges_ = false;
  }
}

bool DataController::Settle(const std::string& key, const ds::HttpRequest& req) {
  ds::Debug::Log(req.Error());  // an empty line when it went through
  shell::OutboxEntry* e = outbox_.Find(key);  // the list may have changed meanwhile
  if (!e) return false;
  const Outcome outcome = Judge(req);
  if (outcome == Outcome::Delivered) {
    if (outbox_.Remove(key)) ++unsavedRemovals_;
    return true;
  }
  const std::string why = req.Error() + (req.Text().empty() ? "" : ": " + shell::LogText(req.Text()));
  if (outcome == Outcome::Refused) {
    e->lastError = why;
    e->lastStatus = static_cast<int>(req.Status());
    // Kept aside, or (when the kept list cannot be written) it waits like any other.
    if (++e->refusals >= kRefusalsBeforeKept && KeepRefused(key)) return false;
  }
  Failed(*e, why);
  e->lastStatus = static_cast<int>(req.Status());
  e->lastRefused = outcome == Outcome::Refused;
  ds::Debug::Log("Outbox: record " + ShortKey(key) + (outcome == Outcome::Refused ? " was refused" : " did not go") +
                 "; next try in " + std::to_string(static_cast<int>(BackoffSeconds(e->failedPosts))) + " s" +
                 (outcome == Outcome::Refused ? " (" + e->lastError + ")" : ""));
  return false;
}

// A round: is a school server there? Then the due records one at a time
// until one is delivered, then every other record several at a time, also
// those still waiting after failed posts (the server is back). A record
// whose wait is for a refusal keeps it: posting it again at once would
// only use up its refusals.
ds::Task DataController::RetryRound() {
  do {
    retryAgain_ = false;
    std::vector<std::string> due = DueKeys();
    if (due.empty()) continue;
    // Read at every round: the teacher may have changed the address. The
    // round's posts all go where its probe was answered.
    const std::string base = shell::ServerConfig::BaseUrl();
    auto probe = shell::SchoolProbe::Send(base);
    co_await *probe;
    if (shell::SchoolProbe::Judge(*probe) != shell::SchoolProbe::Verdict::School) {
      const std::string why = "no school server answered (" + shell::SchoolProbe::Detail(*probe) + ")";
      for (const auto& key : due)
        if (shell::OutboxEntry* e = outbox_.Find(key)) Failed(*e, why);
      ds::Debug::Log("Outbox: " + base + " did not answer as a school server does (" +
                     shell::SchoolProbe::Detail(*probe) + "); nothing was sent");
      SaveRemovals(true);
      continue;
    }
    size_t tried = 0;
    bool delivered = false;
    while (tried < due.size() && !delivered) {
      const std::string key = due[tried++];
      const shell::OutboxEntry* entry = outbox_.Find(key);
      if (!entry || !Due(*entry)) continue;
      posting_ = key;
      auto req = Send(base, *entry);
      co_await *req;
      posting_.clear();
      delivered = Settle(key, *req);
    }
    if (delivered) {
      std::vector<std::string> rest;
      const std::vector<std::string> done(due.begin(), due.begin() + static_cast<long>(tried));
      for (const auto& e : outbox_.Entries())
        if ((Due(e) || !e.lastRefused) && std::find(done.begin(), done.end(), e.key) == done.end())
          rest.push_back(e.key);
      co_await PostTogether(base, std::move(rest));
    }
    SaveRemovals(true);
  } while (retryAgain_);
  if (!outbox_.Empty()) ds::Debug::Log("Outbox: " + std::to_string(outbox_.Size()) + " record(s) wait");
  retrying_ = false;
  ScheduleNext();
}

// Up to kPostsAtOnce under way; each frame settles what finished and tops up.
ds::Task DataController::PostTogether(std::string base, std::vector<std::string> keys) {
  size_t next = 0;
  while (next < keys.size() || !underWay_.empty()) {
    while (next < keys.size() && underWay_.size() < static_cast<size_t>(kPostsAtOnce)) {
      const std::string& key = keys[next++];
      if (const shell::OutboxEntry* e = outbox_.Find(key)) underWay_.emplace_back(key, Send(base, *e));
    }
    if (underWay_.empty()) continue;
    posting_ = underWay_.front().first;
    co_await ds::WaitUntil{[this] {
      return std::any_of(underWay_.begin(), underWay_.end(), [](const Post& p) { return p.second->IsDone(); });
    }};
    std::vector<Post> finished;
    std::erase_if(underWay_, [&](Post& p) {
      if (!p.second->IsDone()) return false;
      finished.push_back(std::move(p));
      return true;
    });
    for (const auto& [key, req] : finished) Settle(key, *req);
    SaveRemovals(false);
  }
  posting_.clear();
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
