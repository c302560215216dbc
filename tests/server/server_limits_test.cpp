// The server under bad clients: slow, idle, too many, too fast with
// passwords. The time bounds here are far above a sound server's answer
// and far below what the faults they guard against took.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>

#include "server/raw_connection.h"
#include "server/server_fixture.h"

namespace {

using dstest::RawConnection;
using dstest::ServerTest;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

const std::string kRecordBody = "gameId=G01&studentId=S1&level=0&score=1&time=2&data=0%3A1%3AT";

// One record posted on a fresh connection; its status, or 0.
int PostRecord(int port, const std::string& headers = "", const std::string& body = kRecordBody) {
  RawConnection c(port);
  if (!c.Send(RawConnection::Post("/Testing/Insert_Record.php", body, headers))) return 0;
  const auto r = c.Read(10);
  return r ? r->status : 0;
}

TEST_F(ServerTest, SlowAndIdleClientsDoNotHoldUpOthers) {
  StartServer();
  const int port = Port();
  std::vector<std::unique_ptr<RawConnection>> idle, keptAlive, slow;
  for (int i = 0; i < 200; ++i) idle.push_back(std::make_unique<RawConnection>(port));  // never send
  for (int i = 0; i < 20; ++i) {  // one request, then silent on a kept-alive connection
    keptAlive.push_back(std::make_unique<RawConnection>(port));
    keptAlive.back()->Send(RawConnection::Post("/Testing/Insert_Record.php", kRecordBody));
    ASSERT_TRUE(keptAlive.back()->Read()) << i;
  }
  for (int i = 0; i < 20; ++i) slow.push_back(std::make_unique<RawConnection>(port, "127.0.0.2"));
  const std::string request = RawConnection::Post("/Testing/Insert_Record.php", kRecordBody);
  size_t sent = 0;
  auto trickle = [&] {  // one byte each for every slow client
    for (auto& s : slow) s->Send(request.substr(sent, 1));
    ++sent;
  };
  trickle();
  for (int round = 0; round < 3; ++round) {
    trickle();
    const auto t = Clock::now();
    EXPECT_EQ(PostRecord(port), 200);
    EXPECT_LT(SecondsSince(t), 5.0) << "a post behind idle and slow connections, round " << round;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // The kept-alive ones are still served.
  keptAlive[0]->Send(request);
  const auto again = keptAlive[0]->Read();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(Tool({"records", "--db", db}).out.size(), (20 + 3 + 1) * std::string("G01,S1,0,1,2,0:1:T\n").size());
}

TEST_F(ServerTest, ARequestMustArriveWholeWithinTheTimeLimit) {
  StartServer("serve", {"--request-seconds", "1"});
  const int port = Port();
  RawConnection trickling(port), silent(port);
  const std::string request = RawConnection::Post("/Testing/Insert_Record.php", kRecordBody);
  const auto t = Clock::now();
  bool cut = false;
  for (size_t i = 0; i < request.size() && SecondsSince(t) < 5; ++i) {
    trickling.Send(request.substr(i, 1));  // a byte every 100 ms: never idle for the library
    if (trickling.ClosedByServer(0.1)) {
      cut = true;
      break;
    }
  }
  EXPECT_TRUE(cut) << "a request trickling in for " << SecondsSince(t) << " s was never cut";
  EXPECT_TRUE(silent.ClosedByServer(3)) << "a connection that never sends is closed too";
  EXPECT_EQ(PostRecord(port), 200);  // a whole request in time is served
  EXPECT_EQ(Tool({"records", "--db", db}).out, "G01,S1,0,1,2,0:1:T\n");
}

TEST_F(ServerTest, ConnectionsPerAddressAreCapped) {
  StartServer("serve", {"--max-per-address", "5"});
  const int port = Port();
  std::vector<std::unique_ptr<RawConnection>> held;
  // Each answered once, so all five are surely taken in (and kept alive).
  for (int i = 0; i < 5; ++i) {
    held.push_back(std::make_unique<RawConnection>(port));
    held.back()->Send(RawConnection::Post("/Testing/Insert_Record.php", kRecordBody));
    ASSERT_TRUE(held.back()->Read(30)) << i;
  }
  RawConnection sixth(port);
  EXPECT_TRUE(sixth.ClosedByServer(3)) << "a sixth connection from one address";
  // Another address is not shut out by the first one's connections.
  RawConnection other(port, "127.0.0.2");
  other.Send(RawConnection::Post("/Testing/Insert_Record.php", kRecordBody));
  const auto r = other.Read();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
}

TEST_F(ServerTest, ConnectionsQueueWhileTheServerIsBusy) {
  StartServer();
  const int port = Port();
  server->Signal(SIGSTOP);  // not accepting at all: the kernel's queue alone holds them
  std::vector<int> fds;
  for (int i = 0; i < 150; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fds.push_back(fd);
  }
  // The kernel completes the handshakes the queue has room for (one it has
  // no room for is retried after a second or more): counted until the
  // queue's 128 are in, at most 10 s on a busy machine.
  auto count = [&] {
    int n = 0;
    for (int fd : fds) {
      pollfd p{fd, POLLOUT, 0};
      int err = 0;
      socklen_t len = sizeof err;
      if (poll(&p, 1, 0) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) ++n;
    }
    return n;
  };
  const auto until = Clock::now() + std::chrono::seconds(10);
  int established = count();
  while (established < 128 && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    established = count();
  }
  server->Signal(SIGCONT);
  for (int fd : fds) close(fd);
  EXPECT_GE(established, 128);
  EXPECT_EQ(PostRecord(port), 200);
}

TEST_F(ServerTest, RepliesOnAKeptAliveConnectionDoNotStall) {
  StartServer();
  auto c = std::make_unique<RawConnection>(Port());
  // A reply sent in two writes without TCP_NODELAY waits for the client's
  // delayed acknowledgement, about 40 ms each time. Refused records: no
  // disk in the way, only the replies.
  const auto t = Clock::now();
  int reconnects = 0;
  for (int i = 0; i < 40; ++i) {
    const std::string request = RawConnection::Post("/Testing/Insert_Record.php", "gameId=G01&studentId=S" + std::to_string(i));
    c->Send(request);
    auto r = c->Read();
    if (!r && reconnects++ < 20) {  // a server may close a kept-alive connection after a few requests
      c = std::make_unique<RawConnection>(Port());
      c->Send(request);
      r = c->Read();
    }
    ASSERT_TRUE(r) << i;
    ASSERT_EQ(r->status, 400) << i;
  }
  EXPECT_LT(SecondsSince(t), 1.0) << "40 replies in a row, " << reconnects << " new connections";
}

TEST_F(ServerTest, ASecondServerOnAPortInUseIsRefused) {
  StartServer();
  const Run second = Tool({"serve", "--db", dir + "/other.db", "--port", std::to_string(Port())});
  EXPECT_EQ(second.code, 1);
  EXPECT_NE(second.err.find("port " + std::to_string(Port()) + " on 127.0.0.1 is already in use"), std::string::npos)
      << second.err;
  EXPECT_EQ(second.out.find("listening"), std::string::npos);
  EXPECT_EQ(PostRecord(Port()), 200);  // the first one serves on
}

TEST_F(ServerTest, RecordHeadersAndFieldsAreCheckedOverHttp) {
  StartServer();
  struct Case {
    const char* what;
    std::string headers, body;
    int status;
  };
  const Case cases[] = {
      {"empty Idempotency-Key", "Idempotency-Key: \r\n", kRecordBody, 400},
      {"U+2028 in data", "", "gameId=G01&studentId=S1&level=0&score=1&time=2&data=a%E2%80%A8b", 400},
      {"invalid UTF-8 in studentId", "", "gameId=G01&studentId=S%FF&level=0&score=1&time=2&data=", 400},
      {"wrong method", "", "", 405},
      {"a key", "Idempotency-Key: k-1\r\n", kRecordBody, 200},
  };
  for (const auto& c : cases) {
    RawConnection conn(Port());
    if (std::string(c.what) == "wrong method") conn.Send("GET /Testing/Insert_Record.php HTTP/1.1\r\nHost: x\r\n\r\n");
    else conn.Send(RawConnection::Post("/Testing/Insert_Record.php", c.body, c.headers));
    const auto r = conn.Read();
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
  }
  EXPECT_EQ(Tool({"records", "--db", db}).out, "G01,S1,0,1,2,0:1:T\n");
}

// A chunked body as the record form, one chunk.
std::string Chunked(const std::string& body) {
  char size[16];
  std::snprintf(size, sizeof size, "%zx", body.size());
  return std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n";
}

TEST_F(ServerTest, RequestsWhoseLengthReadsTwoWaysAreRefusedAndTheConnectionClosed) {
  StartServer();
  const std::string head = "POST /Testing/Insert_Record.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                           "Content-Type: application/x-www-form-urlencoded\r\n";
  // What a reader that frames the body the other way sees as a second request.
  const std::string hidden = RawConnection::Post("/Testing/Insert_Record.php",
                                                 "gameId=G99&studentId=HIDDEN&level=0&score=1&time=2&data=");
  const std::string chunked = Chunked(kRecordBody);
  struct Case {
    const char* what;
    std::string request;
  };
  const Case cases[] = {
      {"Content-Length, then chunked",
       head + "Content-Length: " + std::to_string(chunked.size()) + "\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked +
           hidden},
      {"chunked, then Content-Length",
       head + "Transfer-Encoding: chunked\r\nContent-Length: " + std::to_string(chunked.size()) + "\r\n\r\n" + chunked +
           hidden},
      {"chunked, identity", head + "Transfer-Encoding: chunked, identity\r\n\r\n" + chunked},
      {"xchunked", head + "Transfer-Encoding: xchunked\r\n\r\n" + chunked},
      {"chunked twice", head + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked},
      {"two lengths", head + "Content-Length: 5\r\nContent-Length: " + std::to_string(kRecordBody.size()) + "\r\n\r\n" +
                          kRecordBody},
      {"HTTP/1.1 without Host",
       "POST /Testing/Insert_Record.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       "Content-Length: " + std::to_string(kRecordBody.size()) + "\r\n\r\n" + kRecordBody},
  };
  for (const auto& c : cases) {
    RawConnection conn(Port());
    ASSERT_TRUE(conn.Send(c.request)) << c.what;
    // At once: well inside the request time limit (30 s), which a body
    // of unknown length would otherwise wait out.
    const auto r = conn.Read(10);
    ASSERT_TRUE(r) << c.what << ": no reply";
    EXPECT_EQ(r->status, 400) << c.what << ": " << r->body;
    EXPECT_TRUE(conn.ClosedByServer(5)) << c.what << ": the connection stays open for what follows";
    EXPECT_FALSE(conn.Read(0.1)) << c.what << ": a second reply";
  }
  // HTTP/1.0 needs no Host, and a sound chunked post is stored.
  {
    RawConnection conn(Port());
    conn.Send("POST /Testing/Insert_Record.php HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Content-Length: " + std::to_string(kRecordBody.size()) + "\r\n\r\n" + kRecordBody);
    const auto r = conn.Read();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
  }
  {
    RawConnection conn(Port());
    conn.Send(head + "Transfer-Encoding: chunked\r\n\r\n" + chunked);
    const auto r = conn.Read();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
  }
  EXPECT_EQ(Tool({"records", "--db", db}).out, "G01,S1,0,1,2,0:1:T\nG01,S1,0,1,2,0:1:T\n") << "nothing hidden stored";
}

TEST_F(ServerTest, ABodyPastTheLimitIsRefusedWithoutReadingItToTheEnd) {
  StartServer();
  RawConnection conn(Port());
  ASSERT_TRUE(conn.Send("POST /Testing/Insert_Record.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                        "Transfer-Encoding: chunked\r\n\r\n"));
  // A chunked flood: no length to refuse it by before it comes.
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
  size_t sent = 0;
  std::optional<RawConnection::Reply> reply;
  while (sent < (size_t(256) << 20) && !reply) {
    if (!conn.Send(chunk)) break;  // the server closed its end
    sent += chunk.size();
    reply = conn.Read(0.005);
  }
  if (!reply) reply = conn.Read(5);
  ASSERT_TRUE(reply) << "no reply after " << sent << " bytes";
  EXPECT_EQ(reply->status, 413) << reply->body;
  EXPECT_LT(sent, size_t(16) << 20) << "the server read on past the limit";
  EXPECT_TRUE(conn.ClosedByServer(5));
  EXPECT_EQ(PostRecord(Port()), 200) << "and serves on";
}

TEST_F(ServerTest, StoppingAnswersEveryRequestUnderWayThenCloses) {
  StartServer("serve", {"--max-per-address", "0"});
  const int port = Port();
  // Connections served once already, so each is surely taken in; the
  // second request on each is under way when the server is told to stop.
  constexpr int kNames = 12, kTriesEach = 10, kRecords = 150;
  auto served = [port](const char* from) {
    auto c = std::make_unique<RawConnection>(port, from);
    c->Send(RawConnection::Post("/Testing/Insert_Record.php", kRecordBody));
    const auto r = c->Read();
    return r && r->status == 200 ? std::move(c) : nullptr;
  };
  std::vector<std::unique_ptr<RawConnection>> logins, records;
  std::vector<std::string> addresses;
  for (int n = 0; n < kNames; ++n) addresses.push_back("127.0.1." + std::to_string(n + 1));
  for (int i = 0; i < kNames * kTriesEach; ++i) {
    logins.push_back(served(addresses[i % kNames].c_str()));
    ASSERT_TRUE(logins.back()) << i;
  }
  for (int i = 0; i < kRecords; ++i) {
    records.push_back(served("127.0.0.1"));
    ASSERT_TRUE(records.back()) << i;
  }
  // Made-up names, tried again and again: after the first few, each waits
  // its turn in the throttle.
  for (int i = 0; i < kNames * kTriesEach; ++i)
    logins[i]->Send(RawConnection::Post("/Testing/Login2.php", "username=nobody" + std::to_string(i % kNames) + "&pw=x"));
  for (int i = 0; i < kRecords; ++i)
    records[i]->Send(RawConnection::Post("/Testing/Insert_Record.php",
                                         "gameId=G02&studentId=S" + std::to_string(i) + "&level=0&score=1&time=2&data="));
  server->Signal(SIGTERM);
  int stopping = 0;
  for (size_t i = 0; i < logins.size(); ++i) {
    const auto r = logins[i]->Read(30);
    ASSERT_TRUE(r) << "login " << i << " got no answer";
    if (r->status == 200) {
      EXPECT_EQ(r->body, "A") << i;
      continue;
    }
    EXPECT_EQ(r->status, 503) << i;
    EXPECT_NE(r->body.find("stopping"), std::string::npos) << i << ": " << r->body;
    ++stopping;
  }
  EXPECT_GT(stopping, 0) << "no login was still waiting";
  int stored = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const auto r = records[i]->Read(30);
    ASSERT_TRUE(r) << "record " << i << " got no answer";
    if (r->status == 200) {
      ++stored;
      continue;
    }
    EXPECT_EQ(r->status, 503) << i;
    EXPECT_NE(r->body.find("stopping"), std::string::npos) << i << ": " << r->body;
  }
  for (auto& c : logins) EXPECT_TRUE(c->ClosedByServer(10));
  EXPECT_EQ(server->Wait(30), 0);
  const std::string listed = Tool({"records", "--db", db}).out;
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), kNames * kTriesEach + kRecords + stored)
      << "every record answered 200 is stored, and only those";
}

TEST_F(ServerTest, RepeatedWrongPasswordsAreSlowedButAnsweredAsBefore) {
  AddStudent("amy", "S1001", "陳小美", "Right-Pass-1");
  StartServer();
  auto timedLogin = [this](const std::string& pw, double* seconds) {
    const auto t = Clock::now();
    const std::string reply = Login("amy", pw);
    *seconds = SecondsSince(t);
    return reply;
  };
  double s = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(timedLogin("guess-" + std::to_string(i), &s), "C");
  EXPECT_EQ(timedLogin("guess-3", &s), "C");
  EXPECT_GE(s, 0.25) << "the fourth wrong try in a row";
  EXPECT_EQ(timedLogin("guess-4", &s), "C");
  EXPECT_GE(s, 0.5);
  // The right password waits as long (the wait tells nothing), then works.
  EXPECT_EQ(timedLogin("Right-Pass-1", &s), "S1001|陳小美");
  EXPECT_GE(s, 1.0);
}

TEST_F(ServerTest, AGuesserCannotFillTheLoginQueueForPupilsOrTeachers) {
  AddStudent("amy", "S1001", "陳小美", "Amy-Pass-1");
  StartServer("serve", {"--max-per-address", "0"});
  const int port = Port();
  constexpr int kTries = 540;  // more than the whole queue holds
  struct Case {
    const char* what;
    std::function<std::string(int)> from, username;
  };
  // One name's tries wait their turns, ever longer, so they stay queued.
  const Case cases[] = {
      {"one made-up name from many addresses", [](int i) { return "127.0.2." + std::to_string(i % 200 + 1); },
       [](int) { return std::string("made-up"); }},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<RawConnection>> tries;
    for (int i = 0; i < kTries; ++i) {
      tries.push_back(std::make_unique<RawConnection>(port, c.from(i).c_str()));
      tries.back()->Send(RawConnection::Post("/Testing/Login2.php", "username=" + c.username(i) + "&pw=guess"));
    }
    // Once the queue has taken what it will, the rest are answered at once;
    // before that, a pupil's login could still slip in.
    std::vector<bool> answered(kTries, false);
    int replies = 0;
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (replies < kTries - 512 && Clock::now() < end)
      for (int i = 0; i < kTries; ++i)
        if (!answered[i] && tries[i]->Read(0.005)) answered[i] = true, ++replies;
    ASSERT_GE(replies, kTries - 512) << c.what;
    // The guesser keeps the queue topped up: once one of these is turned
    // away, the queue (or the name's share of it) is full again.
    std::vector<std::unique_ptr<RawConnection>> more;
    for (int i = 0; i < 10; ++i) {
      more.push_back(std::make_unique<RawConnection>(port, c.from(i).c_str()));
      more.back()->Send(RawConnection::Post("/Testing/Login2.php", "username=" + c.username(i) + "&pw=guess"));
    }
    bool turnedAway = false;
    for (int round = 0; round < 1000 && !turnedAway; ++round)
      for (auto& m : more)
        if (const auto r = m->Read(0.005)) turnedAway = turnedAway || r->status == 503;
    ASSERT_TRUE(turnedAway) << c.what;
    // While the guesses wait, a pupil logs in and a teacher's page answers.
    RawConnection pupil(port, "127.0.0.9");
    pupil.Send(RawConnection::Post("/Testing/Login2.php", "username=amy&pw=Amy-Pass-1"));
    const auto login = pupil.Read(30);
    ASSERT_TRUE(login) << c.what;
    EXPECT_EQ(login->status, 200) << c.what << ": " << login->body;
    EXPECT_EQ(login->body, "S1001|陳小美") << c.what;
    RawConnection teacher(port, "127.0.0.9");
    teacher.Send("GET /teacher/login HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const auto page = teacher.Read(30);
    ASSERT_TRUE(page) << c.what;
    EXPECT_EQ(page->status, 200) << c.what << ": " << page->body;
  }
}

TEST_F(ServerTest, EveryTabletsProbeIsAnsweredAtOnce) {
  StartServer("serve", {"--max-per-address", "0"});
  // A classroom's tablets all ask whether this is a school server (a login
  // with no username) at the same moment, from the school's one address.
  std::vector<std::unique_ptr<RawConnection>> probes;
  for (int i = 0; i < 200; ++i) probes.push_back(std::make_unique<RawConnection>(Port(), "127.0.0.9"));
  for (auto& p : probes) p->Send(RawConnection::Post("/Testing/Login2.php", "username=&pw="));
  for (size_t i = 0; i < probes.size(); ++i) {
    const auto r = probes[i]->Read(10);
    ASSERT_TRUE(r) << i;
    EXPECT_EQ(r->status, 200) << i << ": " << r->body;
    EXPECT_EQ(r->body, "A") << i;
  }
}

TEST_F(ServerTest, ALoginFloodDoesNotHoldUpRecords) {
  // Many accounts, a few logins each: one account's logins sent together
  // are spaced out by the throttle, which is not what is measured here.
  constexpr int kAccounts = 40, kEach = 4;
  for (int i = 0; i < kAccounts; ++i)
    AddStudent("kid" + std::to_string(i), "S" + std::to_string(i), "Kid", "Pass-" + std::to_string(i));
  StartServer();
  const int port = Port();
  std::vector<std::future<int>> logins;
  const auto t = Clock::now();
  for (int i = 0; i < kAccounts * kEach; ++i)
    logins.push_back(std::async(std::launch::async, [port, i] {
      RawConnection c(port, "127.0.0.3");
      const std::string n = std::to_string(i % kAccounts);
      c.Send(RawConnection::Post("/Testing/Login2.php", "username=kid" + n + "&pw=Pass-" + n));
      // 160 password checks of 64 MiB each on a busy two-core machine take
      // minutes; what is measured is relative, so the wait is generous.
      const auto r = c.Read(300);
      return r && r->body == "S" + n + "|Kid" ? 1 : 0;
    }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  double worst = 0;
  for (int i = 0; i < 10; ++i) {
    const auto p = Clock::now();
    EXPECT_EQ(PostRecord(port), 200);
    worst = std::max(worst, SecondsSince(p));
  }
  int right = 0;
  for (auto& l : logins) right += l.get();
  const double flood = SecondsSince(t);
  EXPECT_EQ(right, kAccounts * kEach);
  // Measured against the flood itself, so a loaded machine slowing both
  // does not decide it: checked on the serving threads, records wait for
  // most of the flood.
  EXPECT_LT(worst, flood / 4) << "slowest record post during a flood of logins lasting " << flood << " s";
}

}  // namespace
