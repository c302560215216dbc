// Several server processes on one PostgreSQL database, as behind a
// district's load balancer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <sstream>

#include "server/raw_connection.h"
#include "server/server_fixture.h"

namespace {

using dstest::RawConnection;
using dstest::ServerTest;

// Sixteen threads, eight for each server, send 400 keys to both processes, so 800 posts must leave
// 400 stored records.
TEST_F(ServerTest, TwoServersOnOneDatabaseStoreEachKeyOnce) {
  if (!dstest::UsePostgres()) GTEST_SKIP() << "runs on PostgreSQL only (the test server_tests_on_postgresql)";
  StartServer();
  dstest::ChildProcess second;
  ASSERT_TRUE(second.Start({DS_SERVER_EXE, "serve", "--db", db, "--port", "0"}, dir));
  const std::string line = second.WaitForLine("listening on http://");
  ASSERT_FALSE(line.empty()) << second.Err();
  // Port 0 lets the system choose a port, so the number is read back from what follows the last
  // colon of the printed line.
  const int ports[2] = {Port(), std::stoi(line.substr(line.rfind(':') + 1))};

  // Every key is posted to both servers at about the same moment, as a
  // tablet retrying through the balancer would.
  constexpr int kKeys = 400, kThreadsPerServer = 8;
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int s = 0; s < 2; ++s)
    for (int t = 0; t < kThreadsPerServer; ++t)
      threads.emplace_back([&, s, t] {
        RawConnection c(ports[s]);
        // Thread t takes keys t, t + 8, t + 16 and so on, and the same t runs for both servers:
        // key 11 comes from thread 3 of each.
        for (int k = t; k < kKeys; k += kThreadsPerServer) {
          const std::string body =
              "gameId=G05&studentId=S" + std::to_string(k) + "&level=1&score=2&time=3.5&data=0%3A0%3AT";
          c.Send(RawConnection::Post("/Testing/Insert_Record.php", body, "Idempotency-Key: shared-" + std::to_string(k) + "\r\n"));
          const auto r = c.Read(20);
          // The repeated post must get a 200 too; no answer counts as a refusal.
          if (!r || r->status != 200) ++refused;
        }
      });
  for (auto& t : threads) t.join();
  EXPECT_EQ(refused, 0);

  const auto listed = Tool({"records", "--db", db});
  ASSERT_EQ(listed.code, 0) << listed.err;
  std::istringstream in(listed.out);
  // A multiset keeps equal lines apart, so a record stored twice shows in the size and in its
  // count.
  std::multiset<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.insert(l);
  EXPECT_EQ(lines.size(), static_cast<size_t>(kKeys));
  for (int k = 0; k < kKeys; ++k)
    EXPECT_EQ(lines.count("G05,S" + std::to_string(k) + ",1,2,3.5,0:0:T"), 1u) << "key " << k;
  EXPECT_EQ(Tool({"check", "--db", db}).code, 0);
  second.Signal(SIGTERM);
  EXPECT_EQ(second.Wait(30), 0);
}

}  // namespace
