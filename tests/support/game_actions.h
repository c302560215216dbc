#pragma once
// What a game test does to a scene, as a child's finger would: frames at the
// headless rate, press, release, tap, drag in steps, and finding things by
// path or by what they read. Every action goes through the event system's
// queue, so it reaches the game in the next frame's input phase, exactly as
// on a device.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/backend/headless/ui_actions.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"

namespace dstest {

constexpr double kFrame = 1.0 / 60;

// While this holds (a request to a real server is under way), each frame
// also lets its own length of real time pass, so the peer can answer within
// a test's frames. Empty: frames cost no real time.
inline std::function<bool()>& RealTimeWhile() {
  static std::function<bool()> waiting;
  return waiting;
}

inline void Step(int frames = 1, double dt = kFrame) {
  for (int i = 0; i < frames; ++i) {
    const bool waiting = RealTimeWhile() && RealTimeWhile()();
    ds::World::Get().Step(dt);
    if (waiting) std::this_thread::sleep_for(std::chrono::duration<double>(dt));
  }
}
// Frames for `seconds` of game time.
inline void Wait(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
// Steps until `done` holds; false after `seconds` of wall time.
inline bool StepUntil(const std::function<bool()>& done, double seconds = 15, double dt = kFrame) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ds::World::Get().Step(dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A child looks before pressing: frames pass while a press at `p` would be
// taken for the second tap of a double tap. Press and Tap do not wait (a
// double tap is two Taps a few frames apart); Click, ClickText and the drags
// do.
inline void Settle(ds::Vector2 p) {
  for (int i = 0; i < 60 && ds::EventSystem::Get().PressGuardLeft(p) > 0; ++i) Step();
}

// The centre of an object's rect in screen pixels.
inline ds::Vector2 At(const ds::Object* o) { return ds::Ui::ScreenCenter(o); }

inline void Press(ds::Vector2 p) {
  ds::ui::PointerDown(p);
  Step();
}
inline void Move(ds::Vector2 p) {
  ds::ui::PointerMove(p);
  Step();
}
inline void Release(ds::Vector2 p) {
  ds::ui::PointerUp(p);
  Step();
}
// Press in one frame, release in the next.
inline void Tap(ds::Vector2 p) {
  Press(p);
  Release(p);
}
// Press at `from`, move to `to` in `steps` frames, keep holding.
inline void DragHold(ds::Vector2 from, ds::Vector2 to, int steps = 6) {
  Settle(from);
  Press(from);
  for (int i = 1; i <= steps; ++i) Move(ds::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
}
inline void Drag(ds::Vector2 from, ds::Vector2 to, int steps = 6) {
  DragHold(from, to, steps);
  Release(to);
}

// A tap at the centre of the active object at `path`.
inline void Click(const std::string& path) {
  ds::Object* o = ds::Find(path);
  ASSERT_NE(o, nullptr) << "no active object " << path;
  Settle(At(o));
  o = ds::Find(path);
  ASSERT_NE(o, nullptr) << "no active object " << path;
  Tap(At(o));
}
// As a person does it: the visible, hittable thing that reads `text`.
inline void ClickText(const std::string& text) {
  ds::Object* o = ds::ui::TopmostHittableWithLabel(text);
  ASSERT_NE(o, nullptr) << "nothing visible reads " << text;
  Settle(At(o));
  o = ds::ui::TopmostHittableWithLabel(text);
  ASSERT_NE(o, nullptr) << "nothing visible reads " << text;
  Tap(At(o));
}
// A drag from what reads `from` to what reads `to`.
inline void DragText(const std::string& from, const std::string& to, int steps = 6) {
  ds::Object* a = ds::ui::TopmostHittableWithLabel(from);
  ds::Object* b = ds::ui::TopmostHittableWithLabel(to);
  ASSERT_NE(a, nullptr) << "nothing visible reads " << from;
  ASSERT_NE(b, nullptr) << "nothing visible reads " << to;
  Drag(At(a), At(b), steps);
}
// Focuses the input field at `path` and types `text` into it (one frame).
inline void Type(const std::string& path, const std::string& text) {
  ASSERT_TRUE(ds::ui::Focus(ds::Find(path))) << path << " is no input field";
  ds::ui::TypeText(text);
  Step();
}

}  // namespace dstest
