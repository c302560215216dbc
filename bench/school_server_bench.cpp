// The reference school server under load on loopback: kept-alive clients
// posting records, a post behind many idle and slow connections, a login.
// Runs the real executable with a fresh database.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "tests/server/raw_connection.h"
#include "tests/support/child_process.h"

namespace {

using dstest::RawConnection;
using Clock = std::chrono::steady_clock;

// Form-encoded: the data field decodes to 0:0:T|1:2:F. The student id must be the one Server adds
// to its database.
const std::string kBody = "gameId=G04&studentId=S1&level=0&score=3&time=12.5&data=0%3A0%3AT%7C1%3A2%3AF";

// One server process and database shared by all the benchmarks here. Get() starts it on first use,
// ahead of their timed loops, and records from earlier benchmarks stay in the database for later
// ones.
struct Server {
  std::string dir;
  dstest::ChildProcess process;
  int port = 0;
  Server() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/ds-server-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    dstest::ChildProcess add;
    add.Start({DS_SERVER_EXE, "add-student", "--db", dir + "/school.db", "--username", "amy", "--student-id", "S1",
               "--name", "Amy"},
              dir, "Bench-Pass-1\n");
    // The student must be in the database before the server opens it, so this command is waited
    // for. BM_RightLogin posts the same user name and password.
    add.Wait();
    // Port 0 lets the system pick a free port. All clients come from one address, more than 1,000
    // at once in BM_PostBehindIdleAndSlow, so a low cap per address would get in the way.
    process.Start({DS_SERVER_EXE, "serve", "--db", dir + "/school.db", "--port", "0", "--max-per-address", "0"}, dir);
    const std::string line = process.WaitForLine("listening on http://");
    // The last colon is the one before the port; an earlier one belongs to "http:". A line without
    // a number there makes stoi throw.
    port = std::stoi(line.substr(line.rfind(':') + 1));
  }
  ~Server() {
    // The process is stopped and waited for before its database folder is removed.
    process.Signal(SIGTERM);
    process.Wait(20);
    std::filesystem::remove_all(dir);
  }
  static Server& Get() {
    static Server s;
    return s;
  }
};

// Takes a copy, so sorting leaves the caller's order alone. The index is p times the count,
// rounded down and capped: for 50 values, 0.5 picks v[25], and 1.0 gives 50, capped to 49, the
// maximum. An empty list gives 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// 50 clients, each on one kept-alive connection, posting records with keys.
void BM_KeptAliveRecords(benchmark::State& state) {
  const int port = Server::Get().port;
  constexpr int kClients = 50, kEach = 200;
  // Static, so the number keeps rising across iterations and calls and no key repeats within a
  // run. Key b0-3-17 is round 0, client 3, its 18th post.
  static std::atomic<int> round{0};
  for (auto _ : state) {
    const int r = round++;
    // Each thread appends only to its own list, so no lock is needed; the lists are merged after
    // the joins. The shared failure count is atomic.
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> failed{0};
    const auto t = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
      clients.emplace_back([&, c] {
        RawConnection conn(port);
        for (int i = 0; i < kEach; ++i) {
          const auto s = Clock::now();
          conn.Send(RawConnection::Post("/Testing/Insert_Record.php", kBody,
                                        "Idempotency-Key: b" + std::to_string(r) + "-" + std::to_string(c) + "-" +
                                            std::to_string(i) + "\r\n"));
          const auto reply = conn.Read(10);
          // A missing or refused answer still adds its latency below and still counts in
          // records_per_s, so read those figures together with "failed".
          if (!reply || reply->status != 200) ++failed;
          latencies[c].push_back(Ms(Clock::now() - s));
        }
      });
    for (auto& th : clients) th.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - t).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    // Set anew each iteration, so the last round is what gets reported. The seconds include
    // starting the threads and connecting, which the latencies leave out.
    state.counters["records_per_s"] = kClients * kEach / seconds;
    state.counters["p50_ms"] = Percentile(all, 0.50);
    state.counters["p99_ms"] = Percentile(all, 0.99);
    state.counters["failed"] = failed.load();
  }
}
// Wall time is used because this thread spends the round blocked in join, using hardly any
// processor time.
BENCHMARK(BM_KeptAliveRecords)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// One client posting one record at a time, as the app's outbox does: the
// ceiling of its drain rate (each answer waits for its own commit).
void BM_OneClientRecords(benchmark::State& state) {
  RawConnection conn(Server::Get().port);
  static int n = 0;
  for (auto _ : state) {
    conn.Send(RawConnection::Post("/Testing/Insert_Record.php", kBody, "Idempotency-Key: one-" + std::to_string(n++) + "\r\n"));
    const auto reply = conn.Read(10);
    if (!reply || reply->status != 200) state.SkipWithError("a post failed");
  }
  state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneClientRecords)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// One post on a new connection while 1,000 idle and 50 slow ones are open.
void BM_PostBehindIdleAndSlow(benchmark::State& state) {
  const int port = Server::Get().port;
  std::vector<std::unique_ptr<RawConnection>> idle, slow;
  for (int i = 0; i < 1000; ++i) idle.push_back(std::make_unique<RawConnection>(port));
  for (int i = 0; i < 50; ++i) slow.push_back(std::make_unique<RawConnection>(port));
  const std::string request = RawConnection::Post("/Testing/Insert_Record.php", kBody);
  size_t sent = 0;
  std::vector<double> latencies;
  for (auto _ : state) {
    // Each slow connection gets one more byte of a valid request per iteration. The modulus leaves
    // out the final byte, and 50 iterations send fewer bytes than the body alone has, so these
    // requests stay unfinished throughout.
    for (auto& s : slow) s->Send(request.substr(sent % (request.size() - 1), 1));
    ++sent;
    // Started after the slow sends, so the latency covers connecting, posting and reading the
    // answer.
    const auto t = Clock::now();
    RawConnection c(port);
    c.Send(request);
    const auto reply = c.Read(10);
    latencies.push_back(Ms(Clock::now() - t));
    if (!reply || reply->status != 200) state.SkipWithError("a post failed");
    // The pause falls outside the latency but inside the iteration time, so p50_ms and max_ms are
    // the figures to read.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  state.counters["p50_ms"] = Percentile(latencies, 0.5);
  state.counters["max_ms"] = Percentile(latencies, 1.0);
}
BENCHMARK(BM_PostBehindIdleAndSlow)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// A login with the right password (the password hash is most of it).
void BM_RightLogin(benchmark::State& state) {
  RawConnection c(Server::Get().port);
  for (auto _ : state) {
    c.Send(RawConnection::Post("/Testing/Login2.php", "username=amy&pw=Bench-Pass-1"));
    const auto reply = c.Read(10);
    // The expected body is the student id and name given to add-student in Server, so the two must
    // change together.
    if (!reply || reply->body != "S1|Amy") state.SkipWithError("login failed");
  }
}
BENCHMARK(BM_RightLogin)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
