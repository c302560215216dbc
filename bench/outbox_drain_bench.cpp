// How fast waiting records drain into the real school server on loopback:
// the outbox holds N records of an earlier run, the uploader starts, and
// frames run at 60 a second with each frame's spare time spent in
// Http::Wait, as the front ends spend it. Target: at least 500 records a
// second (one record a frame, 60 a second, before rounds sent several at
// once).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "platform/store/data_dir.h"
#include "shell/data_controller.h"
#include "shell/record_outbox.h"
#include "shell/server_config.h"
#include "bench/demo_server.h"

namespace {

using Clock = std::chrono::steady_clock;

dsbench::DemoServer& TheServer() {
  static dsbench::DemoServer s("ds_outbox_bench");
  return s;
}

void WriteOutbox(const std::string& dataDir, int n, int run) {
  std::vector<shell::OutboxEntry> entries;
  for (int i = 0; i < n; ++i)
    entries.push_back({shell::RecordOutbox::NewKey(),
                       {"G01", "D0001", "0", std::to_string(i % 4), "12.5", "0:0:T|1:" + std::to_string(run) + ":F"}});
  std::filesystem::create_directories(dataDir);
  std::ofstream(dataDir + "/" + shell::RecordOutbox::kFileName) << shell::RecordOutbox::Encode(entries);
}

void BM_OutboxDrain(benchmark::State& state) {
  auto& s = TheServer();
  if (!s.ok) {
    state.SkipWithError("the school server did not start");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const std::string dataDir = s.dir + "/data";
  ds::DataDir::Set(dataDir);
  shell::ServerConfig::SetBaseUrl(s.server.Base());
  constexpr double dt = 1.0 / 60;
  double seconds = 0;
  long frames = 0;
  int runs = 0;
  bool drained = true;
  for (auto _ : state) {
    state.PauseTiming();
    ds::World::Get().Reset();
    ds::Debug::ClearLines();
    WriteOutbox(dataDir, n, runs++);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    auto* up = ds::World::Get().Create("SceneHelper")->AddComponent<DataController>();
    long f = 0;
    while ((!up->Outbox().Empty() || up->Retrying()) && f < 60 * 120) {
      const auto frameStart = Clock::now();
      ds::World::Get().Step(dt);
      ++f;
      const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
      if (spent < dt) ds::Http::Wait(dt - spent);
    }
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    frames += f;
    drained = drained && up->Outbox().Empty();
  }
  ds::World::Get().Reset();
  if (!drained) state.SkipWithError("the outbox did not drain within two minutes");
  const size_t stored = s.server.Records().size();
  if (stored != static_cast<size_t>(n) * runs)
    state.SkipWithError(("the server stored " + std::to_string(stored) + " records, not " +
                         std::to_string(static_cast<size_t>(n) * runs)).c_str());
  state.counters["records_per_s"] = n * runs / seconds;
  state.counters["frames"] = static_cast<double>(frames) / runs;
  state.counters["target_per_s"] = 500;
}
BENCHMARK(BM_OutboxDrain)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
