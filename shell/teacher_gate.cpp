/*
 * Times a press on the game clock and loads the settings scene from Update once it has lasted
 * holdSeconds.
 */
#include "shell/teacher_gate.h"

#include "shell/game_variants.h"

namespace {
const auto reg = ds::Register<TeacherGate>("TeacherGate")
                     .Field("holdSeconds", &TeacherGate::holdSeconds)
                     .Field("scene", &TeacherGate::scene);
}  // namespace

void TeacherGate::OnPointerDown(ds::PointerEventData&) { pressedAt_ = ds::Time::Exact(); }

void TeacherGate::OnPointerUp(ds::PointerEventData&) { pressedAt_ = -1; }

void TeacherGate::Update() {
  // The small tolerance lets a hold that rounds to just under holdSeconds count.
  if (pressedAt_ < 0 || ds::Time::Exact() - pressedAt_ + 1e-6 < holdSeconds) return;
  // Cleared first, so one press acts once.
  pressedAt_ = -1;
  if (!shell::GameVariants::Listed(scene)) {
    ds::Debug::Log("Teacher settings: no scene '" + scene + "' in the scene list");
    return;
  }
  ds::Debug::Log("Teacher settings: long press on the logo");
  ds::SceneManager::LoadScene(scene);
}
