/*
 * Stateless helpers for building views, switching screens, dimming buttons and wording results.
 * Missing templates, screens, buttons, animators and canvases are tolerated, so callers need not
 * check first, but must handle the null that two of the helpers can return.
 */
#include "games/selection/selection_ui.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "shell/game_record.h"

namespace selection {

ds::Object* MakeFrom(const std::shared_ptr<ds::Prefab>& from, ds::Object* parent, const char* who) {
  if (!from || !from->Root()) {
    ds::Debug::Log(std::string(who) + ": no template to make a view from");
    return nullptr;
  }
  return ds::Instantiate(from->Root(), parent);
}

void SwitchScreen(const std::vector<ds::Ref<ds::Object>>& screens, int k) {
  // Each entry is visited, so a k outside the list, such as -1, hides them all; empty references
  // are skipped.
  for (int i = 0; i < static_cast<int>(screens.size()); ++i)
    if (ds::Object* s = screens[static_cast<size_t>(i)].Get()) s->SetActive(i == k);
}

void SetConfirm(const ds::Ref<ds::Button>& button, bool on) {
  if (!button) return;
  button->interactable = on;
  // The CanvasGroup is optional: without one the button still switches, only its opacity stays
  // unchanged.
  if (auto* group = button->GetComponent<ds::CanvasGroup>()) group->alpha = on ? 1.0f : 0.4f;
}

void Fire(const ds::Ref<ds::Animator>& animator, const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

ds::RectTransform* FirstCanvasRect() {
  ds::Canvas* canvas = ds::FindObjectOfType<ds::Canvas>();
  return canvas ? canvas->rectTransform() : nullptr;
}

bool Holds(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

std::string StarText(const std::string& text, int stars) {
  // Zero or fewer stars ignore `text` entirely, so its "*" is never filled with 0.
  if (stars < 1) return "繼續努力!";
  return shell::ReplaceAll(text, "*", shell::CountText(stars));
}

}  // namespace selection
