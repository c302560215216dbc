// Game records to the school server: which are sent, what the form holds,
// and the outbox that keeps them through network failures and restarts.
#include <signal.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/ui/access_options.h"
#include "server/database.h"
#include "shell/school_probe.h"
#include "tests/shell/school_server.h"
#include "tests/shell/scripted_server.h"
#include "tests/shell/shell_test.h"

namespace {

using namespace dstest;

// Follows game records from Context()->Upload() into the DataController's outbox on disk, over
// HTTP to a server, and out of the outbox once a 2xx answer comes. ScriptedServer gives chosen
// replies and keeps the requests it saw; SchoolServer shows which records were really stored.
// Tests set the server address before Ready() or Restart(), because loading Main can already post
// records left on disk. Waits between posts run on game time, so tests step large frames, while
// Settle() and StepUntil() give the sockets real time.
const char* const kRecordPath = "/Testing/Insert_Record.php";

class ShellUpload : public ShellTest {
 protected:
  // Logged in from the store with the menu open, as after a game.
  void Ready() {
    // The account is stored before Main loads, since the menu logs in from the store as it starts.
    StoreAccount("S1|Amy");
    LoadMain();
    Step(2);
  }
  // Steps no frame itself, so a test can look at the outbox right after the call, before any post
  // has gone out.
  static void Finish(const std::string& record) {
    Context()->log = record;
    Context()->Upload();
  }
  // Both parts count: the outbox holds nothing and no round of posts is still running. Tests whose
  // record is meant to stay wait on Retrying() alone.
  static bool OutboxEmpty() { return Uploader()->Outbox().Empty() && !Uploader()->Retrying(); }
  // Reads the file and not the controller's list, so it shows what the app would find after a
  // restart.
  std::vector<shell::OutboxEntry> OutboxOnDisk() const {
    std::ifstream in(OutboxFile());
    std::stringstream text;
    text << in.rdbuf();
    std::vector<shell::OutboxEntry> entries;
    std::string why;
    shell::RecordOutbox::Decode(text.str(), entries, why);
    return entries;
  }
  // Game time runs on (half-second frames) until the periodic retry has run.
  static void PassRetryPeriod() {
    // 62 frames of 0.5 s make 31 s, just past a record's first wait of 30 s. The second wait is 60
    // s and needs two calls.
    for (int i = 0; i < 62; ++i) Step(1, 0.5);
  }
};

TEST_F(ShellUpload, OnlyALoggedInNonGuestSendsRecords) {
  struct Case {
    bool isLogin, isGuest, sent;
  };
  ScriptedServer server;
  UseServer(server.Base());
  Ready();
  size_t expected = 0;
  // All four combinations of the two flags; only logged in and not a guest may send.
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                       Case{false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.isLogin) + std::to_string(c.isGuest));
    Login()->isLogin = c.isLogin;
    Login()->isGuest = c.isGuest;
    Finish("G01,S1,0,3,12.5,0:0:T");
    if (c.sent) {
      ++expected;
      EXPECT_EQ(Uploader()->Outbox().Size(), 1u);  // on disk before the post
    } else {
      EXPECT_TRUE(Uploader()->Outbox().Empty());
    }
    ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
    // A few more frames, so that a post that should not happen has time to show in the count,
    // which runs on over the cases.
    Step(5);
    EXPECT_EQ(server.Requests(kRecordPath).size(), expected);
  }
}

TEST_F(ShellUpload, TheRecordIsCutIntoTheSixFieldsOfTheForm) {
  struct Case {
    const char* record;
    const char* stored;  // nullptr: nothing is sent
  };
  const Case cases[] = {
      {"G04,S1,0,3,12.5,0:0:T|1:2:F", "G04,S1,0,3,12.5,0:0:T|1:2:F"},
      {"G02,S1,1,2,3.25,1:T,7:F", "G02,S1,1,2,3.25,1:T"},  // a seventh piece is not sent
      {"G01,,1,0,3.2,", "G01,,1,0,3.2,"},                  // empty pieces are empty fields
      {",,,,,", ",,,,,"},
      {"G03,S1,0,3,12.5", nullptr},  // five pieces
      {"", nullptr},
  };
  SchoolServer server(dir);
  ASSERT_TRUE(server.Start());
  UseServer(server.Base());
  Ready();
  std::vector<std::string> want;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    Finish(c.record);
    if (c.stored) want.push_back(c.stored);
    else EXPECT_TRUE(Uploader()->Outbox().Empty());
    ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
  }
  EXPECT_EQ(server.Records(), want);
  // The reference server keeps when and how each was played beside them.
  std::string error;
  const auto store = dsserver::Database::Open(server.Db(), dsserver::Database::Mode::MustExist, &error);
  ASSERT_TRUE(store) << error;
  const auto stored = store->StoredRecords();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), want.size());
  for (const auto& r : *stored) {
    EXPECT_EQ(r.play.mode, ds::AccessOptions::Get().tapToCarry ? "tap" : "drag");
    EXPECT_EQ(r.play.endedAt.size(), 20u) << r.play.endedAt;
    EXPECT_LE(r.play.endedAt.substr(0, 19), r.receivedAt.substr(0, 19)) << "ended before it arrived";
  }
}

// The six fields first, as a school server's page reads them; then when
// the game ended and how it was played, which such a page never looks at:
// the scripted server answers as it does, and the record is delivered.
TEST_F(ShellUpload, ThePostIsTheSixFieldsInOrderWithTheRecordsKeyThenWhenAndHowItWasPlayed) {
  struct Case {
    bool tapToCarry;
    ds::ScanMode scan;
    const char* mode;
  } cases[] = {{true, ds::ScanMode::Off, "tap"},
               {false, ds::ScanMode::Off, "drag"},
               {true, ds::ScanMode::OneSwitch, "switch1"},
               {false, ds::ScanMode::TwoSwitches, "switch2"}};
  ScriptedServer server;
  UseServer(server.Base());
  Ready();
  const ds::AccessOptions kept = ds::AccessOptions::Get();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].mode);
    ds::AccessOptions::Get().tapToCarry = cases[i].tapToCarry;
    ds::AccessOptions::Get().scan = cases[i].scan;
    const std::time_t before = std::time(nullptr);
    Finish("G04,S1,0,3,12.5,0:0:T|1:2:F");
    ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
    const auto seen = server.Requests(kRecordPath);
    ASSERT_EQ(seen.size(), i + 1);
    const std::string six = "gameId=G04&studentId=S1&level=0&score=3&time=12.5&data=0%3A0%3AT%7C1%3A2%3AF";
    ASSERT_EQ(seen[i].body.substr(0, six.size()), six);
    std::smatch m;
    const std::string extra = seen[i].body.substr(six.size());
    ASSERT_TRUE(std::regex_match(extra, m,
                                 std::regex("&endedAt=(\\d{4}-\\d\\d-\\d\\d)T(\\d\\d)%3A(\\d\\d)%3A(\\d\\d)Z&playMode=(\\w+)")))
        << seen[i].body;
    std::tm tm{};
    strptime((m[1].str() + " " + m[2].str() + ":" + m[3].str() + ":" + m[4].str()).c_str(), "%Y-%m-%d %H:%M:%S", &tm);
    const std::time_t ended = timegm(&tm);
    EXPECT_GE(ended, before);
    EXPECT_LE(ended, std::time(nullptr)) << "the time the game ended, in UTC";
    EXPECT_EQ(m[5].str(), cases[i].mode);
    EXPECT_TRUE(std::regex_match(seen[i].key,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << seen[i].key;
  }
  ds::AccessOptions::Get() = kept;
  EXPECT_EQ(ds::Debug::Lines().back(), "");  // the request's error text: none
}

// A guest network's sign-in page answers every address with 200 and a web
// page; some servers answer 204 to anything. Neither showed itself to be a
// school server, so no record is even posted: each waits as after a
// failed post, and goes once a school server answers there.
TEST_F(ShellUpload, ARecordLeavesOnlyOnceASchoolServerAnsweredInTheSameRound) {
  struct Case {
    const char* what;
    ScriptedServer::Reply everything;
  };
  const Case cases[] = {
      {"a sign-in page", {200, "<!DOCTYPE html><html><body><form>請先登入 Wi-Fi|guest</form></body></html>", 0}},
      {"204 to anything", {204, "", 0}},
      {"200 and nothing", {200, "", 0}},
      {"a refusal outside 2xx", {403, "A", 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dataDir);
    shell::RecordOutbox box(OutboxFile());
    for (int i = 0; i < 10; ++i)
      ASSERT_TRUE(box.Add({shell::RecordOutbox::NewKey(), {"G01", "S1", "0", std::to_string(i), "2", "x"}}));
    ScriptedServer server;
    server.AnswerEverything(c.everything);
    UseServer(server.Base());
    Restart(false);
    Ready();
    ASSERT_TRUE(StepUntil([] { return !Uploader()->Retrying(); }));
    PassRetryPeriod();  // the next round asks again
    ASSERT_TRUE(StepUntil([] { return !Uploader()->Retrying(); }));
    EXPECT_EQ(server.Requests("/Testing/Login2.php").size(), 2u);
    EXPECT_TRUE(server.Requests(kRecordPath).empty());
    EXPECT_EQ(Uploader()->Outbox().Size(), 10u);
    EXPECT_EQ(OutboxOnDisk().size(), 10u);
    EXPECT_TRUE(ds::Debug::Contains("did not answer as a school server does")) << ds::Debug::Lines().back();
    // The same address, a school server now.
    server.SetLogin({200, "A", 0});
    server.SetRecordDefault({200, "OK", 0});
    for (int i = 0; i < 3; ++i) PassRetryPeriod();
    ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
    EXPECT_EQ(server.Requests(kRecordPath).size(), 10u);
    EXPECT_TRUE(OutboxOnDisk().empty());
  }
}

// What counts as a school server's answer to the empty login.
TEST(SchoolProbeReply, OnlyARepliesTheLoginProtocolAllowsCount) {
  using V = shell::SchoolProbe::Verdict;
  struct Case {
    long status;
    const char* text;
    const char* error;
    V verdict;
  };
  const Case cases[] = {
      {200, "A", "", V::School},
      {200, "C", "", V::School},
      {200, "S1|Amy", "", V::School},
      {200, "S1|Amy|x", "", V::School},
      {200, "A\n", "", V::OtherReply},
      {200, " A", "", V::OtherReply},
      {200, "", "", V::OtherReply},
      {204, "", "", V::OtherReply},
      {200, "OK", "", V::OtherReply},
      {200, "<html><a href=\"x|y\">", "", V::OtherReply},
      {200, "S1|Amy\n<p>sign in</p>", "", V::OtherReply},
      {302, "", "HTTP 302", V::Status},
      {404, "A", "HTTP 404", V::Status},
      {503, "C", "HTTP 503", V::Status},
      {0, "", "Couldn't connect to server", V::NoAnswer},
  };
  for (const auto& c : cases) {
    ds::HttpRequest req("http://127.0.0.1:1/Testing/Login2.php");
    req.Finish(c.status, c.text, c.error);
    EXPECT_EQ(shell::SchoolProbe::Judge(req), c.verdict) << c.status << " '" << c.text << "'";
  }
}

// Records waited after failed posts, finished at different times; once the
// server is back, the first post that goes takes every one of them along,
// several at a time, without waiting out their waits. A record whose wait
// is for a refusal keeps it.
TEST_F(ShellUpload, OnceAPostGoesTheWaitingRecordsFollowSeveralAtATime) {
  ScriptedServer server;
  server.ReplyForGame("G09", {400, "no", 0});
  UseServer(server.Base());
  Ready();
  Finish("G09,S1,0,1,2,r");  // refused once: waits 30 s
  ASSERT_TRUE(StepUntil([] { return !Uploader()->Retrying(); }));
  server.AnswerEverything({503, "busy", 0});  // away
  const double t0 = ds::Time::Exact();
  for (int i = 0; i < 12; ++i) Finish("G01,S1,0," + std::to_string(i) + ",2,a");
  ASSERT_TRUE(StepUntil([] { return !Uploader()->Retrying(); }));
  for (int i = 0; i < 20; ++i) Step(1, 0.5);
  for (int i = 0; i < 12; ++i) Finish("G02,S1,0," + std::to_string(i) + ",2,b");  // due 10 s after the first
  ASSERT_TRUE(StepUntil([] { return !Uploader()->Retrying(); }));
  ASSERT_EQ(Uploader()->Outbox().Size(), 25u);
  const size_t before = server.Requests(kRecordPath).size();
  server.SetLogin({200, "A", 0});  // back
  server.SetRecordDefault({200, "OK", 100});
  while (ds::Time::Exact() - t0 < 30.5) Step(1, 0.5);
  ASSERT_TRUE(StepUntil([] { return Uploader()->Outbox().Size() == 1 && !Uploader()->Retrying(); }, 15, 0.001));
  EXPECT_LT(ds::Time::Exact() - t0, 39.5);  // before the later records' wait was over
  EXPECT_EQ(Uploader()->Outbox().Entries()[0].fields[0], "G09");
  EXPECT_EQ(server.Requests(kRecordPath).size() - before, 25u);  // G09 when due, the 24 others once each
  EXPECT_GT(server.MaxRecordsAtOnce(), 1);
}

TEST_F(ShellUpload, TwoGamesFinishedWhileTheFirstPostIsUnderWayAreBothPosted) {
  ScriptedServer server;
  // The third number is the delay of the reply in milliseconds. 300 ms keeps the first post open
  // long enough for a second game to finish meanwhile.
  server.QueueRecordReplies({{200, "OK", 300}, {200, "OK", 0}});
  UseServer(server.Base());
  Ready();
  Finish("G01,S1,0,1,1.5,0:0:T");
  Step(2);
  // If the first post were already over, the rest of the test would prove nothing about
  // overlapping games.
  ASSERT_FALSE(Uploader()->Posting().empty());
  Finish("G02,S1,1,2,2.5,0:1:F");
  // A record being posted stays in the outbox until its answer is in, so both are counted here.
  EXPECT_EQ(Uploader()->Outbox().Size(), 2u);
  ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
  const auto seen = server.Requests(kRecordPath);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].body.substr(0, 10), "gameId=G01");  // in the order they finished
  EXPECT_EQ(seen[1].body.substr(0, 10), "gameId=G02");
  EXPECT_NE(seen[0].key, seen[1].key);
}

TEST_F(ShellUpload, ARecordPostedWhileTheServerIsDownArrivesOnceItIsBack) {
  SchoolServer server(dir);
  ASSERT_TRUE(server.Start());
  // The port is remembered before the stop, because the app keeps using this address and the
  // server has to come back on it.
  const int port = server.Port();
  UseServer(server.Base());
  server.Stop();
  Ready();
  Finish("G16,S1,1,4,20.5,1:2:T|2:0:F");
  // Settle() ends when the failed request is no longer in flight; the frame after it lets the
  // controller deal with the result.
  ASSERT_TRUE(Settle());
  Step();
  EXPECT_EQ(Uploader()->Outbox().Size(), 1u);
  EXPECT_EQ(OutboxOnDisk().size(), 1u);
  EXPECT_TRUE(ds::Debug::Contains("Outbox: 1 record(s) wait"));
  ASSERT_TRUE(server.Start(port));  // back on the same address
  // The server's return triggers nothing by itself; the record goes only when its wait of 30 s is
  // over.
  EXPECT_TRUE(server.Records().empty());
  PassRetryPeriod();
  ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
  EXPECT_TRUE(OutboxOnDisk().empty());
  // Another 31 s with the server up: a record that was let go must not be posted a second time.
  PassRetryPeriod();
  EXPECT_EQ(server.Records(), std::vector<std::string>{"G16,S1,1,4,20.5,1:2:T|2:0:F"});
}

// The server was away while two games ended; a third finished once it is
// back goes at once and takes the two waiting ones along.
TEST_F(ShellUpload, ANewRecordGoesAtOnceAndTakesTheWaitingOnesAlong) {
  SchoolServer server(dir);
  ASSERT_TRUE(server.Start());
  const int port = server.Port();
  UseServer(server.Base());
  server.Stop();
  Ready();
  Finish("G01,S1,0,1,1,a");
  Finish("G02,S1,0,2,2,b");
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(StepUntil([] { return !Uploader()->Retrying(); }));
  ASSERT_EQ(Uploader()->Outbox().Size(), 2u);
  const double failed = ds::Time::Exact();
  ASSERT_TRUE(server.Start(port));
  Finish("G03,S1,0,3,3,c");
  ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }, 10, 0.001));
  EXPECT_LT(ds::Time::Exact() - failed, 25);  // well inside their 30 s wait
  // The two went together: either may be stored first.
  auto stored = server.Records();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0], "G03,S1,0,3,3,c");
  std::sort(stored.begin() + 1, stored.end());
  EXPECT_EQ(stored, (std::vector<std::string>{"G03,S1,0,3,3,c", "G01,S1,0,1,1,a", "G02,S1,0,2,2,b"}));
}

TEST_F(ShellUpload, EveryPostOfARecordCarriesItsKeyAndOnlyA2xxLetsItGo) {
  ScriptedServer server;
  server.QueueRecordReplies({{503, "busy", 0}, {200, "OK", 0}, {400, "field 'data' holds a comma", 0}});
  UseServer(server.Base());
  Ready();
  Finish("G05,S1,0,1,2,x");  // 503: it stays and waits
  ASSERT_TRUE(StepUntil([] { return !Uploader()->Retrying(); }));
  EXPECT_EQ(Uploader()->Outbox().Size(), 1u);
  EXPECT_TRUE(ds::Debug::Contains("HTTP 503"));
  Finish("G06,S1,0,1,2,y");  // goes at once and takes the waiting one along: 400, refused, it stays
  ASSERT_TRUE(StepUntil([] { return !Uploader()->Retrying(); }));
  ASSERT_EQ(Uploader()->Outbox().Size(), 1u);
  EXPECT_EQ(Uploader()->Outbox().Entries()[0].fields[0], "G05");
  EXPECT_TRUE(ds::Debug::Contains("was refused"));
  PassRetryPeriod();  // its second wait is 60 s
  ASSERT_TRUE(StepUntil([] { return !Uploader()->Retrying(); }));
  EXPECT_EQ(Uploader()->Outbox().Size(), 1u);
  EXPECT_EQ(server.Requests(kRecordPath).size(), 3u);
  PassRetryPeriod();
  PassRetryPeriod();
  ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
  const auto seen = server.Requests(kRecordPath);
  ASSERT_EQ(seen.size(), 4u);  // G05 503, G06 200, G05 400, G05 200
  EXPECT_EQ(seen[1].body.substr(0, 10), "gameId=G06");
  EXPECT_EQ(seen[0].key, seen[2].key);
  EXPECT_EQ(seen[0].key, seen[3].key);
  EXPECT_NE(seen[0].key, seen[1].key);
}

// Records from an earlier run; the first one the server always fails.
TEST_F(ShellUpload, ARecordTheServerKeepsFailingHoldsBackNoOther) {
  ScriptedServer server;
  server.ReplyForGame("G05", {503, "busy", 0});
  UseServer(server.Base());
  // The file is filled before Main loads, so the controller finds these records as it starts, as
  // if left by an earlier run.
  shell::RecordOutbox box(OutboxFile());
  for (const char* id : {"G05", "G06", "G07"}) ASSERT_TRUE(box.Add({shell::RecordOutbox::NewKey(), {id, "S1", "0", "1", "2", "x"}}));
  Ready();
  // G05 stands first and fails, yet G06 and G07 go in the same round. No retry period is passed
  // here, so three requests are one for each record.
  ASSERT_TRUE(StepUntil([] { return !Uploader()->Retrying() && Uploader()->Outbox().Size() == 1; }));
  EXPECT_EQ(Uploader()->Outbox().Entries()[0].fields[0], "G05");
  EXPECT_EQ(server.Requests(kRecordPath).size(), 3u);
  EXPECT_EQ(OutboxOnDisk().size(), 1u);
}

// The server always fails one record: its posts come 30 s, then 60, 120 ...
// apart up to 10 minutes.
TEST_F(ShellUpload, EachRecordWaitsOnItsOwnDoublingUpToTenMinutes) {
  ScriptedServer server;
  server.ReplyForGame("G05", {503, "busy", 0});
  UseServer(server.Base());
  Ready();
  const double t0 = ds::Time::Exact();
  Finish("G05,S1,0,1,2,x");
  std::vector<double> posts;  // game seconds since t0 of each G05 post
  size_t seen = 0;
  while (ds::Time::Exact() - t0 < 2200) {
    ds::World::Get().Step(1.0);
    if (ds::Http::InFlight() > 0) {
      ASSERT_TRUE(Settle());
    }
    const auto all = server.Requests(kRecordPath);
    for (; seen < all.size(); ++seen)
      if (all[seen].body.rfind("gameId=G05", 0) == 0) posts.push_back(ds::Time::Exact() - t0);
  }
  const std::vector<double> gaps = {30, 60, 120, 240, 480, 600, 600};
  ASSERT_GE(posts.size(), gaps.size() + 1);
  for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(posts[i + 1] - posts[i], gaps[i], 1.5) << "gap " << i;
  EXPECT_EQ(Uploader()->Outbox().Size(), 1u);
}

// 4xx but 408/429 refuses the record itself: after three such answers it
// is kept aside, never posted again, and survives a restart; the teacher's
// "send again" brings it back. "Not now" answers and 5xx keep it waiting.
TEST_F(ShellUpload, ARecordRefusedAFewTimesIsKeptAsideUntilTheTeacherSendsItAgain) {
  struct Case {
    const char* game;
    int status;
    bool kept;
  };
  // The status alone decides: these 4xx answers count as refusals of the record, while 408, 429
  // and 500 leave it waiting however often they come.
  const Case cases[] = {{"G01", 400, true},  {"G02", 404, true},  {"G03", 409, true}, {"G04", 413, true},
                        {"G07", 408, false}, {"G08", 429, false}, {"G09", 500, false}};
  ScriptedServer server;
  for (const auto& c : cases) server.ReplyForGame(c.game, {c.status, "no", 0});
  UseServer(server.Base());
  Ready();
  for (const auto& c : cases) Finish(std::string(c.game) + ",S1,0,1,2,x");
  // 1000 s is enough for posts at 0, 30, 90, 210, 450 and 930 s. Refused records reach their limit
  // of three at about 90 s, so the remaining time shows that they stay silent.
  for (int i = 0; i < 1000; ++i) {
    ds::World::Get().Step(1.0);
    if (ds::Http::InFlight() > 0) {
      ASSERT_TRUE(Settle());
    }
  }
  // gameId is the first field of the form, so the start of the body tells whose post it is.
  const auto postsOf = [&](const char* game) {
    const auto all = server.Requests(kRecordPath);
    return std::count_if(all.begin(), all.end(),
                         [&](const auto& s) { return s.body.rfind(std::string("gameId=") + game, 0) == 0; });
  };
  const auto inList = [](const shell::RecordOutbox& box, const char* game) {
    const auto& es = box.Entries();
    return std::any_of(es.begin(), es.end(), [&](const auto& e) { return e.fields[0] == game; });
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.game) + " " + std::to_string(c.status));
    EXPECT_EQ(inList(Uploader()->Refused(), c.game), c.kept);
    EXPECT_EQ(inList(Uploader()->Outbox(), c.game), !c.kept);
    if (c.kept) EXPECT_EQ(postsOf(c.game), DataController::kRefusalsBeforeKept);
    else EXPECT_GE(postsOf(c.game), 5);  // 0, 30, 90, 210, 450, 930 s
  }
  EXPECT_TRUE(ds::Debug::Contains("refused.json and not sent again"));

  // The world is reset and Main loaded again, so both lists now come from their files and not from
  // memory.
  Restart();
  Step();
  EXPECT_EQ(Uploader()->Refused().Size(), 4u);
  EXPECT_TRUE(ds::Debug::Contains("4 record(s) refused by the server are kept"));
  ASSERT_TRUE(Settle());
  // Starting up must not post the kept records: the count for G01 is still the one from before the
  // restart.
  EXPECT_EQ(postsOf("G01"), DataController::kRefusalsBeforeKept);

  // The replies are cleared first, otherwise the records sent again would meet the same refusals.
  server.ClearGameReplies();
  Uploader()->SendAgain();
  ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
  EXPECT_TRUE(Uploader()->Refused().Empty());
  // A second restart shows that the files were emptied too, and not just the lists in memory.
  Restart();
  EXPECT_TRUE(Uploader()->Refused().Empty());
  EXPECT_TRUE(Uploader()->Outbox().Empty());
}

// The kept list cannot be written (a folder stands where the file goes):
// the refused record stays in the outbox and keeps waiting between posts.
TEST_F(ShellUpload, ARefusedRecordThatCannotBeKeptAsideStillWaitsBetweenPosts) {
  ScriptedServer server;
  server.ReplyForGame("G01", {400, "no", 0});
  UseServer(server.Base());
  Ready();
  // A folder with the file's name makes every write of the kept list fail.
  std::filesystem::create_directories(dataDir + "/" + DataController::kRefusedFileName);
  Finish("G01,S1,0,1,2,x");
  for (int i = 0; i < 500; ++i) {
    ds::World::Get().Step(1.0);
    if (ds::Http::InFlight() > 0) {
      ASSERT_TRUE(Settle());
    }
  }
  EXPECT_EQ(Uploader()->Outbox().Size(), 1u);
  EXPECT_TRUE(ds::Debug::Contains("it stays in the outbox (the kept list cannot be written)"));
  // Normally posts would end with the third refusal at 90 s. Here they go on at 210 s and 450 s,
  // still with doubled waits; the next one, at 930 s, lies beyond the 500 frames.
  EXPECT_EQ(server.Requests(kRecordPath).size(), 5u);  // 0, 30, 90, 210, 450 s
}

TEST_F(ShellUpload, ATimedOutPostIsTriedAgainAfterItsWaitNotAtOnce) {
  ScriptedServer server;
  server.QueueRecordReplies({{200, "OK", 1500}});
  UseServer(server.Base());
  const ds::Http::Limits before = ds::Http::GetLimits();
  ds::Http::Limits quick = before;
  quick.totalTimeoutMs = 300;
  ds::Http::SetLimits(quick);
  Ready();
  Finish("G05,S1,0,1,2,x");
  ASSERT_TRUE(StepUntil([] { return !Uploader()->Retrying(); }));
  EXPECT_EQ(Uploader()->Outbox().Size(), 1u);
  ds::Http::SetLimits(before);
  for (int i = 0; i < 40; ++i) Step(1, 0.5);  // 20 s: inside its wait
  ASSERT_EQ(server.Requests(kRecordPath).size(), 1u);
  PassRetryPeriod();
  ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
  const auto seen = server.Requests(kRecordPath);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].key, seen[0].key);
}

// The real server refuses a record with a control character in a field
// (it would break the six-field line); the records after it still arrive.
TEST_F(ShellUpload, ARecordTheSchoolServerRefusesIsKeptAsideAndTheOthersArrive) {
  SchoolServer server(dir);
  ASSERT_TRUE(server.Start());
  UseServer(server.Base());
  Ready();
  Finish("G01,S1,0,1,2,a\tb");
  Finish("G02,S1,0,2,3,c");
  // Ends as soon as the outbox is empty: G02 leaves it by being accepted, G01 by its third refusal
  // at about 90 s.
  for (int i = 0; i < 200 && !Uploader()->Outbox().Empty(); ++i) {
    ds::World::Get().Step(1.0);
    if (ds::Http::InFlight() > 0) {
      ASSERT_TRUE(Settle());
    }
  }
  EXPECT_TRUE(Uploader()->Outbox().Empty());
  ASSERT_EQ(Uploader()->Refused().Size(), 1u);
  // The kept record still holds the tab, so setting it aside has not altered its fields.
  EXPECT_EQ(Uploader()->Refused().Entries()[0].fields[5], "a\tb");
  EXPECT_NE(Uploader()->Refused().Entries()[0].lastError.find("HTTP 400"), std::string::npos);
  EXPECT_EQ(server.Records(), std::vector<std::string>{"G02,S1,0,2,3,c"});
}

// Files written before records carried their refusals read as before, and
// a record without any is written exactly as they were.
TEST(RecordOutboxFile, TheAddedFieldsAreOptionalBothWays) {
  struct Case {
    const char* text;
    int refusals;
    const char* lastError;
  };
  const Case cases[] = {
      {R"({"records": [{"key": "k1", "fields": ["G01","S1","0","1","2","a"]}]})", 0, ""},
      {R"({"records": [{"key": "k1", "fields": ["G01","S1","0","1","2","a"], "refusals": 2, "lastError": "HTTP 400"}]})", 2, "HTTP 400"},
      {R"({"records": [{"key": "k1", "fields": ["G01","S1","0","1","2","a"], "refusals": "x", "lastError": 5}]})", 0, ""},
      {R"({"records": [{"key": "k1", "fields": ["G01","S1","0","1","2","a"], "refusals": -1, "later": true}]})", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<shell::OutboxEntry> got;
    std::string why;
    ASSERT_TRUE(shell::RecordOutbox::Decode(c.text, got, why)) << why;
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].refusals, c.refusals);
    EXPECT_EQ(got[0].lastError, c.lastError);
  }
  shell::OutboxEntry fresh{"k1", {"G01", "S1", "0", "1", "2", "a"}};
  EXPECT_EQ(shell::RecordOutbox::Encode({fresh}),
            "{\"records\": [\n  {\"fields\":[\"G01\",\"S1\",\"0\",\"1\",\"2\",\"a\"],\"key\":\"k1\"}\n]}\n");
  fresh.refusals = 1;
  fresh.lastError = "HTTP 400";
  fresh.endedAt = "2027-01-04T09:30:05Z";
  fresh.playMode = "switch2";
  std::vector<shell::OutboxEntry> back;
  std::string why;
  ASSERT_TRUE(shell::RecordOutbox::Decode(shell::RecordOutbox::Encode({fresh}), back, why));
  EXPECT_EQ(back[0].refusals, 1);
  EXPECT_EQ(back[0].lastError, "HTTP 400");
  EXPECT_EQ(back[0].endedAt, "2027-01-04T09:30:05Z") << "a record sent after a restart still says when it was played";
  EXPECT_EQ(back[0].playMode, "switch2");
}

TEST_F(ShellUpload, ARetryAfterALostReplyIsNotStoredTwice) {
  SchoolServer server(dir);
  ASSERT_TRUE(server.Start());
  UseServer(server.Base());
  // The server stored the record but its answer never reached the app,
  // which then ended with the record still in its outbox.
  shell::OutboxEntry e{shell::RecordOutbox::NewKey(), {"G12", "S1", "1", "3", "40.5", "0:1:T"}};
  // Plays the lost round by hand: the same six fields and key as the entry are posted directly, so
  // the server has stored the record before the app sends it.
  auto first = ds::Http::PostForm(server.Base() + kRecordPath,
                                  {{"gameId", "G12"}, {"studentId", "S1"}, {"level", "1"}, {"score", "3"},
                                   {"time", "40.5"}, {"data", "0:1:T"}},
                                  {{"Idempotency-Key", e.key}});
  ASSERT_TRUE(StepUntil([&] { return first->IsDone(); }));
  ASSERT_TRUE(first->Succeeded()) << first->Error();
  // The entry goes into the app's own outbox file before Restart(), which is what makes the app
  // post it again with the same key.
  shell::RecordOutbox box(OutboxFile());
  ASSERT_TRUE(box.Add(e));
  Restart();
  ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
  EXPECT_TRUE(ds::Debug::Contains("1 record(s) from an earlier run"));
  // The record was posted twice under one key and is stored once.
  EXPECT_EQ(server.Records(), std::vector<std::string>{"G12,S1,1,3,40.5,0:1:T"});
}

// Run only as the child of the next test: records a game with the server
// down, then ends the process abruptly.
TEST_F(ShellUpload, ChildRecordsAndIsKilled) {
  // In a normal run of the whole suite the variable is not set and the test skips itself.
  const char* data = std::getenv("DS_SHELL_CHILD_DATA");
  if (!data) GTEST_SKIP() << "runs as a child process only";
  // The parent's data folder replaces the one from SetUp(), so the outbox written here outlives
  // this process. The server address stays on the closed port, so the post fails.
  ds::DataDir::Set(data);
  ds::Settings::Open(data);
  Ready();
  Finish("G13,S1,0,5,33.5,1:1:T|2:2:T");
  Settle();
  // SIGKILL leaves no chance for TearDown(), so the child's own temporary folder is removed first.
  // The outbox is not in it.
  std::filesystem::remove_all(dir);
  raise(SIGKILL);
}

TEST_F(ShellUpload, ARecordInTheOutboxOfAKilledAppArrivesAfterTheRestart) {
  char self[4096];
  // readlink() does not end the string with a zero, so one byte is kept free for it.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  ChildProcess child;
  ASSERT_TRUE(child.Start({self, "--gtest_filter=ShellUpload.ChildRecordsAndIsKilled"}, dir, "",
                          {"DS_SHELL_CHILD_DATA=" + dataDir}));
  // 128 + SIGKILL is 137: the child was really killed, and did not skip or stop at a failed check.
  ASSERT_EQ(child.Wait(60), 128 + SIGKILL) << child.Out();
  const auto waiting = OutboxOnDisk();
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0].fields[0], "G13");

  SchoolServer server(dir);
  ASSERT_TRUE(server.Start());
  UseServer(server.Base());
  Restart();  // nobody logs in: the records of an earlier run go anyway
  ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
  EXPECT_TRUE(OutboxOnDisk().empty());
  EXPECT_EQ(server.Records(), std::vector<std::string>{"G13,S1,0,5,33.5,1:1:T|2:2:T"});
}

TEST_F(ShellUpload, ADamagedOutboxIsKeptAsideAndUploadsGoOn) {
  // The file is written before anything else has needed the folder, so the folder is made here.
  std::filesystem::create_directories(dataDir);
  // The first record is complete; the second has a number for its key and no fields. The file as a
  // whole counts as damaged and is kept under another name, while the first record is still sent.
  std::ofstream(OutboxFile()) << "{\"records\": [{\"key\": \"k1\", \"fields\": [\"G01\",\"S1\",\"0\",\"1\",\"2\",\"a\"]},"
                                 " {\"key\": 5}]}";
  ScriptedServer server;
  UseServer(server.Base());
  Ready();
  EXPECT_TRUE(ds::Debug::Contains("is damaged"));
  EXPECT_TRUE(std::filesystem::exists(OutboxFile() + ".damaged-1"));
  // The old record goes out before the new game finishes, which fixes the order of the two
  // requests checked below.
  ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
  Finish("G02,S1,0,1,2,b");
  ASSERT_TRUE(StepUntil([] { return OutboxEmpty(); }));
  const auto seen = server.Requests(kRecordPath);
  ASSERT_EQ(seen.size(), 2u);  // the readable record, then the new one
  // The key from the damaged file is used as it stands, not replaced by a new one.
  EXPECT_EQ(seen[0].key, "k1");
}

}  // namespace
