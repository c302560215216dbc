#pragma once
// While a request runs, each playscript frame takes its own real time.
#include "platform/backend/headless/runner.h"
#include "platform/net/http.h"

namespace dstest {

inline void FramesTakeRealTimeWhileTheNetworkWorks(ds::Runner& runner) {
  runner.hooks().waitingOnOutside = [] { return ds::Http::InFlight() > 0; };
  runner.hooks().waitOutside = [](double seconds) { ds::Http::Wait(seconds); };
}

}  // namespace dstest
