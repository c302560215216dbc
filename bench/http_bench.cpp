// Requests to the real school server on loopback, as the app sends them:
// how many frames (at 60 a second, each frame's spare time spent as the
// front ends spend it) and how much wall time a login and a record take
// from the frame that sends to the frame that has the answer. Each figure
// is printed beside its floor, measured in the same run: the same request
// sent by a plain blocking libcurl call (the server's password hash and the
// loopback round trip, nothing of the frame loop).
//   frames_sleeping: the frame's spare time asleep, the client driven only
//   in the input step (the loop as it was); frames_waiting: spare time spent
//   in Http::Wait on the request's sockets.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "bench/demo_server.h"

namespace {

using Clock = std::chrono::steady_clock;

dsbench::DemoServer& TheServer() {
  static dsbench::DemoServer s("ds_http_bench");
  return s;
}

const ds::Http::Fields kLogin = {{"username", "demo"}, {"pw", "demo1234"}};
ds::Http::Fields Record(int n) {
  return {{"gameId", "G01"}, {"studentId", "D0001"}, {"level", "0"}, {"score", std::to_string(n % 7)},
          {"time", "12.5"}, {"data", "0:0:T"}};
}

size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

double BlockingMs(const std::string& url, const ds::Http::Fields& fields) {
  CURL* e = curl_easy_init();
  const std::string body = ds::Http::EncodeForm(fields);
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);
  const auto t0 = Clock::now();
  curl_easy_perform(e);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  curl_easy_cleanup(e);
  return ms;
}

// Frames from the one that sends to the one whose input step hands over the
// answer; the frame's logic costs nothing here, its spare time is the frame.
int Frames(const std::string& url, const ds::Http::Fields& fields, bool waiting, double& ms, bool& answered) {
  constexpr double dt = 1.0 / 60;
  const auto t0 = Clock::now();
  auto req = ds::Http::PostForm(url, fields);
  int frames = 0;
  while (!req->IsDone() && frames < 600) {
    if (waiting) ds::Http::Wait(dt);
    else std::this_thread::sleep_for(std::chrono::duration<double>(dt));
    ds::World::Get().Step(dt);  // the input step polls the client
    ++frames;
  }
  ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  answered = answered && req->Succeeded();  // a refusal would time the wrong thing
  return frames;
}

void Run(benchmark::State& state, const std::string& path, bool login) {
  auto& s = TheServer();
  if (!s.ok) {
    state.SkipWithError("the school server did not start");
    return;
  }
  const std::string url = s.server.Base() + path;
  double floorMs = 0, sleepMs = 0, waitMs = 0;
  int sleepFrames = 0, waitFrames = 0, n = 0;
  bool answered = true;
  for (auto _ : state) {
    ++n;
    const ds::Http::Fields f = login ? kLogin : Record(n);
    floorMs += BlockingMs(url, f);
    double ms = 0;
    sleepFrames += Frames(url, login ? kLogin : Record(n + 1000), false, ms, answered);
    sleepMs += ms;
    waitFrames += Frames(url, login ? kLogin : Record(n + 2000), true, ms, answered);
    waitMs += ms;
  }
  if (!answered) state.SkipWithError("the server did not answer 2xx");
  state.counters["floor_ms"] = floorMs / n;
  state.counters["frames_sleeping"] = static_cast<double>(sleepFrames) / n;
  state.counters["ms_sleeping"] = sleepMs / n;
  state.counters["frames_waiting"] = static_cast<double>(waitFrames) / n;
  state.counters["ms_waiting"] = waitMs / n;
}

void BM_Login(benchmark::State& state) { Run(state, "/Testing/Login2.php", true); }
void BM_Record(benchmark::State& state) { Run(state, "/Testing/Insert_Record.php", false); }
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_Record)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
