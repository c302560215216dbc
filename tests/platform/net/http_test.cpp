// The HTTP client against a small server of its own on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "support/closed_port.h"
#include "support/world_fixture.h"

namespace {

using namespace ds;
using Clock = std::chrono::steady_clock;

// Echoes what it was sent; /slow holds its reply until released.
class LocalServer {
 public:
  // Sets up the routes before the listener thread starts, and binds the port on the calling thread
  // so that Url is valid once the constructor returns.
  LocalServer() {
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      std::string out = "body:" + req.body + "\n";
      out += "type:" + req.get_header_value("Content-Type") + "\n";
      out += "key:" + req.get_header_value("Idempotency-Key") + "\n";
      // These are the decoded fields, while the body line above holds the raw text, so one reply
      // shows both sides of the encoding.
      for (const auto& [k, v] : req.params) out += k + "=" + v + "\n";
      res.set_content(out, "text/plain");
    });
    server_.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello from the test server", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mu_);
      // The wait gives up the lock, so Release can take it. After 5 seconds the reply goes out
      // even if nothing released it.
      cv_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the loop runs would be lost.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Release comes first, or a handler waiting in /slow could hold up the shutdown for as long as 5
  // seconds. stop() then ends the listen loop, without which join() would not return.
  ~LocalServer() {
    Release();
    server_.stop();
    thread_.join();
  }
  void Release() {
    std::lock_guard lock(mu_);
    // Not set back, so a later /slow request on this server is answered at once.
    released_ = true;
    cv_.notify_all();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  // Guarded by mu_.
  bool released_ = false;
};

class HttpTest : public dstest::WorldTest {
 protected:
  // Runs before the server member is destroyed, so the client lets go of its connections first.
  // The limits outlast a test, so the defaults are put back for the next one.
  void TearDown() override {
    Http::Reset();  // the server's workers see their connections close
    Http::SetLimits(Http::Limits{});
    dstest::WorldTest::TearDown();
  }
  // Steps frames until `done` holds, for at most `seconds` of wall time.
  template <class Pred>
  static bool FramesUntil(Pred done, double seconds = 10) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the first step, so one that already holds succeeds without a
    // frame. Each step advances game time by 1/60 s however long it really took, and the short
    // sleep gives the server's threads time to answer.
    while (!done()) {
      if (Clock::now() > end) return false;
      World::Get().Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  static bool Finish(const HttpRequestPtr& r, double seconds = 10) {
    return FramesUntil([&] { return r->IsDone(); }, seconds);
  }
  LocalServer server;
};

TEST_F(HttpTest, PostFormSendsEncodedFieldsInOrderWithHeaders) {
  // The values hold characters with a meaning of their own in a form body, such as &, =, + and %,
  // besides a space and non-ASCII text. They must come back unchanged after decoding.
  const std::string name = "陳 小&明=+%";
  const std::string pw = "p@ss word/?#";
  auto r = Http::PostForm(server.Url("/echo"), {{"username", name}, {"pw", pw}}, {{"Idempotency-Key", "k-123"}});
  EXPECT_FALSE(r->IsDone());  // runs inside the frame loop, not in the call
  ASSERT_TRUE(Finish(r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(r->Status(), 200);
  EXPECT_EQ(r->Error(), "");
  const std::string& t = r->Text();
  EXPECT_NE(t.find("body:username="), std::string::npos) << t;
  // The & inside name is sent encoded, so "&pw=" can only match the separator in the raw body.
  EXPECT_LT(t.find("username="), t.find("&pw=")) << "fields keep their order";
  EXPECT_NE(t.find("type:application/x-www-form-urlencoded"), std::string::npos) << t;
  EXPECT_NE(t.find("key:k-123\n"), std::string::npos) << t;
  EXPECT_NE(t.find("username=" + name + "\n"), std::string::npos) << t;
  EXPECT_NE(t.find("pw=" + pw + "\n"), std::string::npos) << t;
  // The password must not appear in any log line.
  for (const auto& line : Debug::Lines()) EXPECT_EQ(line.find(pw), std::string::npos) << line;
}

TEST_F(HttpTest, EmptyFieldsArePostedAsEmpty) {
  // An empty value keeps its name and equals sign; the field is not left out.
  EXPECT_EQ(Http::EncodeForm({{"gameId", "G01"}, {"studentId", ""}, {"data", ""}}), "gameId=G01&studentId=&data=");
  // Each ':' becomes %3A and the '|' becomes %7C.
  EXPECT_EQ(Http::EncodeForm({{"data", "0:0:T|1:2:F"}}), "data=0%3A0%3AT%7C1%3A2%3AF");
}

TEST_F(HttpTest, FailuresAreReportedAsErrorsNotSuccess) {
  struct Case {
    const char* what;
    std::function<HttpRequestPtr()> start;
    // 0 where no HTTP reply was accepted, which leaves Error() to tell what happened.
    long status;
    // Null skips the check of the body.
    const char* text;
    // Only a fragment: "onnect" and "rotocol" lack their first letter, so either case matches.
    const char* errorHas;
  };
  const std::string refused = "http://127.0.0.1:" + std::to_string(dstest::ClosedPort()) + "/x";
  const Case cases[] = {
      {"server error", [&] { return Http::PostForm(server.Url("/fail"), {{"a", "b"}}); }, 500, "boom", "HTTP 500"},
      {"no such page", [&] { return Http::Get(server.Url("/missing")); }, 404, nullptr, "HTTP 404"},
      {"connection refused", [&] { return Http::PostForm(refused, {{"a", "b"}}); }, 0, "", "onnect"},
      {"not http", [&] { return Http::Get("file:///etc/passwd"); }, 0, "", "rotocol"},
      {"header injection", [&] { return Http::Get(server.Url("/hello"), {{"X-A", "1\r\nX-B: 2"}}); }, 0, "",
       "invalid header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = c.start();
    ASSERT_TRUE(Finish(r));
    EXPECT_FALSE(r->Succeeded());
    EXPECT_EQ(r->Status(), c.status);
    if (c.text) {
      EXPECT_EQ(r->Text(), c.text);
    }
    EXPECT_NE(r->Error().find(c.errorHas), std::string::npos) << r->Error();
  }
}

TEST_F(HttpTest, TotalTimeOutEndsARequestThatGetsNoReply) {
  Http::Limits limits;
  // 300 ms is far below the 5 s that /slow holds its reply, and Finish waits 4 s at most, so a
  // pass cannot come from the server's late answer.
  limits.totalTimeoutMs = 300;
  Http::SetLimits(limits);
  auto r = Http::Get(server.Url("/slow"));
  ASSERT_TRUE(Finish(r, 4)) << "the time-out did not end the request";
  EXPECT_FALSE(r->Succeeded());
  EXPECT_EQ(r->Status(), 0);
  EXPECT_NE(r->Error().find("timed out"), std::string::npos) << r->Error();
  server.Release();
}

TEST_F(HttpTest, ResponseLargerThanTheLimitIsAnError) {
  Http::Limits limits;
  // The /hello reply is 26 bytes long, well over this limit.
  limits.maxResponseBytes = 8;
  Http::SetLimits(limits);
  auto r = Http::Get(server.Url("/hello"));
  ASSERT_TRUE(Finish(r));
  EXPECT_FALSE(r->Succeeded());
  EXPECT_NE(r->Error().find("larger than 8 bytes"), std::string::npos) << r->Error();
}

TEST_F(HttpTest, AbortFinishesARunningRequestAtOnce) {
  auto r = Http::Get(server.Url("/slow"));
  // One step lets the frame loop take up the request, so Abort meets it in progress.
  World::Get().Step(1.0 / 60);
  r->Abort();
  // No step runs after Abort, so the request must be done, and out of the in-flight count, when
  // the call returns.
  EXPECT_TRUE(r->IsDone());
  EXPECT_EQ(r->Error(), "aborted");
  EXPECT_EQ(Http::InFlight(), 0);
  server.Release();
}

TEST_F(HttpTest, ManyRequestsAtOnceAllFinishWithTheirOwnReplies) {
  constexpr int kCount = 60;
  std::vector<HttpRequestPtr> requests;
  for (int i = 0; i < kCount; ++i)
    requests.push_back(Http::PostForm(server.Url("/echo"), {{"n", std::to_string(i)}}));
  requests.push_back(Http::Get(server.Url("/slow")));  // one slow request holds up none of the others
  ASSERT_TRUE(FramesUntil([&] {
    // Waits for the first 60 only; the slow request is the last element and stays out of the
    // condition.
    for (int i = 0; i < kCount; ++i)
      if (!requests[i]->IsDone()) return false;
    return true;
  }));
  for (int i = 0; i < kCount; ++i) {
    EXPECT_TRUE(requests[i]->Succeeded()) << i << ": " << requests[i]->Error();
    // The newline in front picks the decoded field line rather than "body:n=...", and the one
    // behind keeps 1 from matching 10.
    EXPECT_NE(requests[i]->Text().find("\nn=" + std::to_string(i) + "\n"), std::string::npos) << i;
  }
  // Holds as long as the other replies arrive within the 5 s that /slow waits.
  EXPECT_FALSE(requests.back()->IsDone());
  server.Release();
  ASSERT_TRUE(Finish(requests.back()));
  EXPECT_EQ(requests.back()->Text(), "late");
}

// Waits in a task, as the login and the uploader do.
struct Poster : Component {
  // Start reads url and useCompletion, so both must be set before the first step after the
  // component is added.
  std::string url;
  bool useCompletion = false;
  HttpRequestPtr request;
  int stage = 0;
  int resumedFrame = -1;
  std::string reply;
  void Start() override { StartTask(Run()); }
  Task Run() {
    stage = 1;
    request = Http::PostForm(url, {{"x", "1"}});
    // Both ways of waiting, on the completion or on the request itself, must resume the task in
    // the same frame.
    if (useCompletion) {
      co_await request->done;
    } else {
      co_await *request;
    }
    stage = 2;
    resumedFrame = Time::frameCount;
    reply = request->Text();
  }
};

TEST_F(HttpTest, TasksResumeInTheFrameTheirRequestFinishes) {
  for (bool useCompletion : {false, true}) {
    SCOPED_TRACE(useCompletion ? "co_await request->done" : "co_await *request");
    auto* p = World::Get().Create("Poster")->AddComponent<Poster>();
    p->url = server.Url("/echo");
    p->useCompletion = useCompletion;
    // This step runs Start, which posts the request and stops at the co_await, so stage is 1
    // afterwards.
    World::Get().Step(1.0 / 60);
    ASSERT_EQ(p->stage, 1);
    int doneFrame = -1;
    ASSERT_TRUE(FramesUntil([&] {
      // Tested after every step, so it notes the first frame in which the request is seen done. A
      // task resumed one step later would give a higher resumedFrame.
      if (p->request->IsDone() && doneFrame < 0) doneFrame = Time::frameCount;
      return p->stage == 2;
    }));
    EXPECT_EQ(p->resumedFrame, doneFrame);
    EXPECT_NE(p->reply.find("x=1"), std::string::npos);
  }
}

TEST_F(HttpTest, ATaskDestroyedWhileWaitingIsDroppedCleanly) {
  Object* o = World::Get().Create("Poster");
  auto* p = o->AddComponent<Poster>();
  p->url = server.Url("/echo");
  World::Get().Step(1.0 / 60);
  // The component goes away with its object, so the test holds its own pointer to the request.
  HttpRequestPtr r = p->request;
  Destroy(o);
  ASSERT_TRUE(Finish(r));
  // The request still completes after its waiter is gone; these extra frames would expose a task
  // that was wrongly left to resume.
  for (int i = 0; i < 3; ++i) World::Get().Step(1.0 / 60);
  EXPECT_TRUE(r->Succeeded());
  EXPECT_EQ(Scheduler::Get().RunningTaskCount(), 0);
}

}  // namespace
