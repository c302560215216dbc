/*
 * Adds each frame's time to the total while running. Stop and Pause both keep the total, so a
 * later StartTiming goes on from it until Reset.
 */
#include "shell/timer.h"

namespace {
using General::Timer;
const auto reg = ds::Register<Timer>("Timer")
                     .Field("time", &Timer::time)
                     .Method("StartTiming", &Timer::StartTiming)
                     .Method("Stop", &Timer::Stop)
                     .Method("Pause", &Timer::Pause)
                     .Method("Reset", &Timer::Reset);
}  // namespace

namespace General {

void Timer::Start() {
  if (used_) return;
  time = 0;
  isTiming = false;
}

void Timer::Update() {
  if (isTiming) time += ds::Time::deltaTime;
}

}  // namespace General
