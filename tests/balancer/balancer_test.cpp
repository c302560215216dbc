// Two server processes on one PostgreSQL behind HAProxy, with the district
// configuration from docs/ARCHITECTURE.md, under a bounded load of keyed
// records while one server is killed and started again.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>

#include "server/raw_connection.h"
#include "server/test_postgres.h"
#include "support/child_process.h"
#include "support/closed_port.h"

namespace {

using dstest::ChildProcess;
using dstest::RawConnection;
using Clock = std::chrono::steady_clock;

constexpr const char* kHaproxy = "/usr/sbin/haproxy";

// The fenced haproxy block of the architecture notes.
std::string DocumentedConfig() {
  std::ifstream in(std::string(DS_SOURCE_DIR) + "/docs/ARCHITECTURE.md");
  std::string config, line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside && line == "```haproxy") inside = true;
    else if (inside && line == "```") return config;
    else if (inside) config += line + "\n";
  }
  return "";
}

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

class BalancerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kHaproxy)) << "HAProxy is not installed (Debian's haproxy; ./dev installs it)";
    auto& pg = dstest::TestPostgres::Get();
    ASSERT_TRUE(pg.Ok()) << "no PostgreSQL (Debian's postgresql; ./dev installs it): " << pg.Why();
    db = pg.NewDatabase();
    ASSERT_FALSE(db.empty()) << pg.Why();
    char tmpl[] = "/tmp/ds-balancer-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    balancer.reset();
    for (auto& s : servers) s.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Starts server i (port 0: a free one) and waits for its address. A
  // given port can be held for a moment by another test's connection that
  // the system gave that number: the start is tried again a few times.
  void StartServer(int i, int port) {
    std::string line;
    for (int attempt = 0; attempt < 20 && line.empty(); ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
      servers[i] = std::make_unique<ChildProcess>();
      ASSERT_TRUE(servers[i]->Start({DS_SERVER_EXE, "serve", "--db", db, "--port", std::to_string(port), "--book", "",
                                     "--max-per-address", "0", "--trusted-proxy", "127.0.0.1"},
                                    dir));
      line = servers[i]->WaitForLine("listening on http://", 120);
      if (line.empty() && servers[i]->Err().find("already in use") == std::string::npos) break;
    }
    ASSERT_FALSE(line.empty()) << "server " << i << " printed no address: " << servers[i]->Err();
    ports[i] = std::stoi(line.substr(line.rfind(':') + 1));
  }

  void StartBalancer() {
    const std::string config = DocumentedConfig();
    ASSERT_NE(config.find("backend"), std::string::npos) << "no haproxy block in docs/ARCHITECTURE.md";
    const std::string file = dir + "/balancer.cfg";
    std::ofstream(file) << config;
    // A port free a moment ago may be taken before HAProxy binds it: then
    // it ends at once, and another port is tried.
    for (int attempt = 0; attempt < 5; ++attempt) {
      front = dstest::ClosedPort();
      const std::vector<std::string> env = {"DS_BALANCER_BIND=127.0.0.1:" + std::to_string(front),
                                            "DS_SCHOOL_SERVER_1=127.0.0.1:" + std::to_string(ports[0]),
                                            "DS_SCHOOL_SERVER_2=127.0.0.1:" + std::to_string(ports[1])};
      ChildProcess check;
      ASSERT_TRUE(check.Start({kHaproxy, "-c", "-f", file}, dir, "", env));
      ASSERT_EQ(check.Wait(60), 0) << check.Out() << check.Err();
      balancer = std::make_unique<ChildProcess>();
      ASSERT_TRUE(balancer->Start({kHaproxy, "-db", "-f", file}, dir, "", env));
      // Ready once a health check through it is answered.
      const auto end = Clock::now() + std::chrono::seconds(120);
      while (Clock::now() < end && !balancer->Ended()) {
        RawConnection c(front);
        if (c.Connected() && c.Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"))
          if (const auto r = c.Read(10); r && r->status == 200) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!balancer->Ended()) break;
    }
    FAIL() << "HAProxy did not answer on port " << front << ": " << balancer->Err();
  }

  // Waits (bounded) for a line of HAProxy's about its servers.
  bool BalancerSays(const std::string& text) {
    const auto end = Clock::now() + std::chrono::minutes(2);
    while (Clock::now() < end) {
      if (balancer->Err().find(text) != std::string::npos) return true;
      if (balancer->Ended()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // The records one life of a server logged, and the addresses it logged
  // them under.
  struct LogCount {
    int stored = 0, repeats = 0;
    std::set<std::string> addresses;
  };
  static LogCount CountLog(const ChildProcess& p) {
    static const std::regex line(R"(^\S+ (\S+) POST /Testing/Insert_Record\.php 200 (stored|repeat, already stored)$)");
    LogCount n;
    std::istringstream in(p.Err());
    std::smatch m;
    for (std::string l; std::getline(in, l);)
      if (std::regex_match(l, m, line)) {
        (m[2] == "stored" ? n.stored : n.repeats)++;
        n.addresses.insert(m[1]);
      }
    return n;
  }

  std::string db, dir;
  std::unique_ptr<ChildProcess> servers[2], balancer;
  std::vector<std::unique_ptr<ChildProcess>> ended;
  int ports[2] = {0, 0};
  int front = 0;
};

TEST_F(BalancerTest, EveryRecordIsStoredOnceWhileAServerIsKilledAndStartedAgain) {
  StartServer(0, 0);
  StartServer(1, 0);
  StartBalancer();
  if (HasFatalFailure()) return;

  constexpr int kClients = 50, kPerClient = 400, kRecords = kClients * kPerClient;
  constexpr int kKillAfter = 1000, kMaxTries = 300;
  const auto started = Clock::now();
  const auto deadline = started + std::chrono::minutes(10);
  std::atomic<int> done{0}, retries{0}, gaveUp{0}, maxTries{0};
  std::mutex failuresMu;
  std::map<std::string, int> failures;  // what a failed try got

  auto body = [](int c, int n) {
    return "gameId=G05&studentId=S" + std::to_string(c) + "&level=1&score=2&time=" + std::to_string(n) +
           "&data=0%3A0%3AT";
  };
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      const std::string from = "127.0.1." + std::to_string(c + 1);
      std::unique_ptr<RawConnection> conn;
      for (int n = 0; n < kPerClient; ++n) {
        const std::string request = RawConnection::Post(
            "/Testing/Insert_Record.php", body(c, n),
            "Idempotency-Key: lb-" + std::to_string(c) + "-" + std::to_string(n) + "\r\nX-Forwarded-For: 10.6.6.6\r\n");
        int tries = 0;
        bool ok = false;
        while (!ok && tries < kMaxTries && Clock::now() < deadline) {
          ++tries;
          if (!conn) conn = std::make_unique<RawConnection>(front, from.c_str());
          std::optional<RawConnection::Reply> r;
          if (conn->Connected() && conn->Send(request)) r = conn->Read(90);
          ok = r && r->status == 200;
          if (ok) break;
          {
            std::lock_guard lock(failuresMu);
            ++failures[r ? "HTTP " + std::to_string(r->status) : "no reply"];
          }
          // As the app does: a new connection, the same key, a growing pause.
          conn.reset();
          std::this_thread::sleep_for(std::chrono::milliseconds(std::min(20 * tries, 1000)));
        }
        retries += tries - 1;
        for (int m = maxTries; tries > m && !maxTries.compare_exchange_weak(m, tries);) {
        }
        if (!ok) ++gaveUp;
        ++done;
      }
    });

  // Once the load runs, server 0 dies hard; it comes back on its port once
  // the balancer has seen it gone, and the load goes on meanwhile.
  while (done < kKillAfter && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const double killedAt = Since(started);
  servers[0]->Signal(SIGKILL);
  EXPECT_EQ(servers[0]->Wait(60), 128 + SIGKILL);
  ended.push_back(std::move(servers[0]));
  EXPECT_TRUE(BalancerSays("school_servers/s1 is DOWN")) << balancer->Err();
  const double downAt = Since(started);
  const int doneAtDown = done;
  StartServer(0, ports[0]);
  EXPECT_TRUE(BalancerSays("school_servers/s1 is UP")) << balancer->Err();
  const double upAt = Since(started);
  const int doneAtUp = done;

  for (auto& t : clients) t.join();
  const double loadSeconds = Since(started);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(gaveUp, 0) << "records whose client never got a 200";

  // The restarted server takes records again: a few more through the
  // balancer until one lands there (round robin: the second at most).
  int extra = 0;
  const auto rejoinEnd = Clock::now() + std::chrono::minutes(2);
  while (CountLog(*servers[0]).stored + CountLog(*servers[0]).repeats == 0 && Clock::now() < rejoinEnd) {
    RawConnection c(front, "127.0.2.1");
    c.Send(RawConnection::Post("/Testing/Insert_Record.php", body(kClients, extra),
                               "Idempotency-Key: lb-extra-" + std::to_string(extra) + "\r\n"));
    if (const auto r = c.Read(90); r && r->status == 200) ++extra;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  const LogCount restarted = CountLog(*servers[0]);
  EXPECT_GT(restarted.stored + restarted.repeats, 0) << "the restarted server took no record";

  // Every record once, nothing else.
  ChildProcess list;
  ASSERT_TRUE(list.Start({DS_SERVER_EXE, "records", "--db", db}, dir));
  ASSERT_EQ(list.Wait(300), 0) << list.Err();
  std::map<std::string, int> stored;
  std::istringstream in(list.Out());
  for (std::string l; std::getline(in, l);) ++stored[l];
  size_t lines = 0;
  for (const auto& [l, count] : stored) lines += count;
  EXPECT_EQ(lines, static_cast<size_t>(kRecords + extra));
  int missing = 0, twice = 0;
  for (int c = 0; c < kClients; ++c)
    for (int n = 0; n < kPerClient; ++n) {
      const int count = stored["G05,S" + std::to_string(c) + ",1,2," + std::to_string(n) + ",0:0:T"];
      missing += count == 0;
      twice += count > 1;
    }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(twice, 0);
  ChildProcess check;
  ASSERT_TRUE(check.Start({DS_SERVER_EXE, "check", "--db", db}, dir));
  EXPECT_EQ(check.Wait(300), 0) << check.Err();

  // The servers saw each client by its own address, never the balancer's
  // or the one the client wrote itself.
  std::set<std::string> addresses;
  int perLife[3] = {0, 0, 0}, repeats = 0, life = 0;
  for (const ChildProcess* p : {ended[0].get(), servers[0].get(), servers[1].get()}) {
    const LogCount n = CountLog(*p);
    addresses.insert(n.addresses.begin(), n.addresses.end());
    perLife[life++] = n.stored;
    repeats += n.repeats;
  }
  std::set<std::string> clientAddresses;
  for (int c = 0; c < kClients; ++c) clientAddresses.insert("127.0.1." + std::to_string(c + 1));
  if (extra > 0) clientAddresses.insert("127.0.2.1");
  EXPECT_EQ(addresses, clientAddresses);

  std::ostringstream figures;
  figures << "balancer run: " << kRecords << " records from " << kClients << " clients in " << loadSeconds << " s ("
          << kRecords / loadSeconds << " records/s); server 0 killed at " << killedAt << " s (" << kKillAfter
          << " answered), marked down at " << downAt << " s (" << doneAtDown << "), started again and marked up at "
          << upAt << " s (" << doneAtUp << "); stored by server 0 before the kill " << perLife[0] << ", after " << perLife[1]
          << ", by server 1 " << perLife[2] << "; answered as repeats " << repeats << "; retries " << retries
          << " (most tries for one record " << maxTries << "); failed tries:";
  for (const auto& [what, count] : failures) figures << " " << what << " x" << count;
  if (failures.empty()) figures << " none";
  std::cout << figures.str() << std::endl;
  RecordProperty("figures", figures.str());

  for (auto& s : servers) {
    s->Signal(SIGTERM);
    EXPECT_EQ(s->Wait(60), 0) << s->Err();
  }
  balancer->Signal(SIGTERM);
  balancer->Wait(60);
}

}  // namespace
