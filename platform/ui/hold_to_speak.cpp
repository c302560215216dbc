#include "platform/ui/hold_to_speak.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/access_options.h"
#include "platform/ui/access_text.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace ds {
namespace {
const int holdPhase = World::Get().AddPhase(static_cast<Phase>(11), [] { HoldToSpeak::Get().Update(); });
}  // namespace

HoldToSpeak& HoldToSpeak::Get() {
  static HoldToSpeak hold;
  return hold;
}

void HoldToSpeak::Update() {
  EventSystem& es = EventSystem::Get();
  if (!es.pressed()) {
    tracking_ = false;
    return;
  }
  const PointerEventData& d = es.pointer();
  if (!tracking_ || d.pressPosition != pressAt_) {
    tracking_ = true;
    spoken_ = false;
    pressAt_ = d.pressPosition;
    since_ = Time::Exact() - Time::deltaTime;  // the press came with this frame's input
    // A bell rang with the press, and its screen may go before the hold is
    // up: what it says is taken now.
    const Object* pressed = d.pointerPress.Get();
    const auto* bell = pressed ? pressed->GetComponent<Button>() : nullptr;
    bellSays_ = bell && bell->clickOnPress ? SpokenText(pressed) : std::string();
  }
  const AccessOptions& o = AccessOptions::Get();
  if (spoken_ || !o.speakOnHold || d.dragging || (d.position - pressAt_).Length() >= es.dragThreshold) return;
  if (Time::Exact() - since_ + 1e-6 < o.holdSeconds) return;
  spoken_ = true;
  const Object* label = LabelAt(pressAt_.x, pressAt_.y);
  const Object* pressed = d.pointerPress ? d.pointerPress.Get() : d.rawPointerPress.Get();
  const std::string text = !bellSays_.empty() ? bellSays_ : SpokenText(label ? label : pressed);
  if (text.empty()) return;
  o.Speak(text);
  es.CancelClick();
}

}  // namespace ds
