#pragma once
// A switch pressed as its user presses it: a select comes once the scanner
// takes one (not in the moment the frame lands on another control).
#include <string_view>

#include "platform/core/engine.h"
#include "platform/ui/access_options.h"
#include "platform/ui/input.h"
#include "platform/ui/switch_scan.h"

namespace dstest {

inline void SwitchKey(const char* key, double dt = 1.0 / 60) {
  const std::string_view k = key;
  const bool selects = k == "Return" || k == "Enter" || k == "KeypadEnter" ||
                       (k == "Space" && ds::AccessOptions::Get().scan == ds::ScanMode::OneSwitch);
  for (int i = 0; selects && i < 60 && ds::SwitchScan::Get().SelectGuardLeft() > 0; ++i) ds::World::Get().Step(dt);
  ds::Input::KeyDown(key);
  ds::Input::KeyUp(key);
  ds::World::Get().Step(dt);
}

}  // namespace dstest
