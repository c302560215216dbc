#pragma once
// Headless frames cost no real time, so a server would never answer within
// a playscript's waits: while a request runs, each frame takes its own time.
#include <chrono>
#include <thread>

#include "platform/backend/headless/runner.h"
#include "platform/net/http.h"

namespace dstest {

inline void FramesTakeRealTimeWhileTheNetworkWorks(ds::Runner& runner) {
  runner.hooks().afterFrame = [&runner] {
    if (ds::Http::InFlight() > 0) std::this_thread::sleep_for(std::chrono::duration<double>(runner.dt));
  };
}

}  // namespace dstest
