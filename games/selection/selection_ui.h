#pragma once
// Small scene chores the selection games share.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
class Button;
class Animator;
class Canvas;
}  // namespace ds

namespace selection {

// The object of a template copy made under `parent`, or null with one log
// line naming `who` when there is no template.
ds::Object* MakeFrom(const std::shared_ptr<ds::Prefab>& from, ds::Object* parent, const char* who);
// Shows screen k of `screens` and hides the others.
void SwitchScreen(const std::vector<ds::Ref<ds::Object>>& screens, int k);
// Enables or disables a confirm button; a CanvasGroup on it dims it too.
void SetConfirm(const ds::Ref<ds::Button>& button, bool on);
void Fire(const ds::Ref<ds::Animator>& animator, const char* trigger);
// The rect of the scene's first root canvas.
ds::RectTransform* FirstCanvasRect();
// Whether `list` holds `value`.
bool Holds(const std::vector<int>& list, int value);
// The comment: "繼續努力!" under one star, else `text` with every "*" the
// star count in decimal.
std::string StarText(const std::string& text, int stars);

}  // namespace selection
