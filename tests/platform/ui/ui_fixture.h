#pragma once
// A root canvas on a fresh world, helpers to build rects in canvas units and
// to drive the real event system with injected pointer events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "support/pointer_recorder.h"

namespace ui_test {

using Recorder = dstest::PointerRecorder;

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ds::World::Get().Reset();
    ds::Ui::Reset();
    Recorder::Log().clear();
    canvasObj = ds::World::Get().Create("Canvas");
    canvas = canvasObj->AddComponent<ds::Canvas>();
  }
  void TearDown() override {
    ds::World::Get().Reset();
    ds::Ui::Reset();
  }

  // A rect centred at `pos` (canvas units from the parent's centre).
  static ds::Object* MakeRect(const std::string& name, ds::Object* parent, ds::Vector2 pos, ds::Vector2 size) {
    ds::Object* o = ds::World::Get().Create(name, parent);
    o->rectTransform()->anchoredPosition = pos;
    o->rectTransform()->sizeDelta = size;
    return o;
  }
  static ds::Image* MakeImage(const std::string& name, ds::Object* parent, ds::Vector2 pos, ds::Vector2 size) {
    return MakeRect(name, parent, pos, size)->AddComponent<ds::Image>();
  }
  static ds::Vector2 Screen(ds::Vector2 canvasUnits) { return ds::Canvas::ReferenceToScreen(canvasUnits); }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) ds::World::Get().Step(1.0 / 60);
  }
  static ds::EventSystem& Events() { return ds::EventSystem::Get(); }
  // A later, deliberate press: frames pass while a press at this point
  // (canvas units) would be taken for a double tap's second tap.
  static void Settle(ds::Vector2 at) {
    for (int i = 0; i < 60 && Events().PressGuardLeft(Screen(at)) > 0; ++i) Step();
  }
  // Press and release at one point (canvas units), one frame each.
  static void Click(ds::Vector2 at) {
    Settle(at);
    Events().PointerDown(Screen(at));
    Step();
    Events().PointerUp(Screen(at));
    Step();
  }
  // Press, move in `steps` frames, release (canvas units).
  static void Drag(ds::Vector2 from, ds::Vector2 to, int steps = 4) {
    Settle(from);
    Events().PointerDown(Screen(from));
    Step();
    for (int i = 1; i <= steps; ++i) {
      Events().PointerMove(Screen(ds::Vector2::Lerp(from, to, static_cast<float>(i) / steps)));
      Step();
    }
    Events().PointerUp(Screen(to));
    Step();
  }
  static std::vector<std::string>& Log() { return Recorder::Log(); }

  ds::Object* canvasObj = nullptr;
  ds::Canvas* canvas = nullptr;
};

}  // namespace ui_test
