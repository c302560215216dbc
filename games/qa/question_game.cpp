/*
 * Runs the timed introduction and supplies helpers for the question controllers. Introduction
 * starts Wait as a task, which swaps the introduction text for the start button; EndIntro then
 * hides that button and hands over to the controller's EnterStart. The free functions change or
 * query scene objects that may be missing, examine trees and templates for the content rules, and
 * read the difficulty from the game context.
 */
#include "games/qa/question_game.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/scene_helper.h"

namespace qa {

void QuestionGame::Introduction(int seconds) { StartTask(Wait(seconds)); }

ds::Task QuestionGame::Wait(int seconds) {
  co_await ds::Seconds(seconds);
  ShowObjectOf(introText.Get(), false);
  ShowObjectOf(startButton.Get(), true);
}

void QuestionGame::EndIntro() {
  if (!InIntro()) return;  // a start button left on screen cannot restart play
  ShowObjectOf(startButton.Get(), false);
  EnterStart();
}

void QuestionGame::Hook(const ds::Ref<ds::Button>& button, const std::string& method, std::function<void()> fn) {
  if (!button) return;
  // A scene binding counts only when the target object, the component's type name and the method
  // all agree; `fn` is then dropped.
  for (const ds::BoundCall& b : button->onClick.bound)
    if (b.target.Get() == gameObject() && type() && b.component == type()->name && b.method == method) return;
  button->onClick.AddListener(std::move(fn));
}

void Show(const ds::Ref<ds::Object>& o, bool on) {
  // SetActive is called only on a real change, so callers may repeat this every frame.
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void ShowObjectOf(const ds::Component* c, bool on) {
  if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

void SetPressable(const ds::Ref<ds::Button>& button, bool on) {
  if (!button) return;
  button->interactable = on;
  if (auto* group = button->GetComponent<ds::CanvasGroup>()) group->alpha = on ? 1.0f : 0.45f;
}

void Freeze(const ds::Ref<ds::Object>& o) {
  if (auto* group = o ? o->GetComponent<ds::CanvasGroup>() : nullptr) group->blocksRaycasts = false;
}

bool Shown(const ds::Ref<ds::Object>& o) { return o && o->activeSelf(); }

const std::string& PictureName(const ds::Sprite* picture) {
  // Static, so the returned reference stays valid when there is no picture.
  static const std::string kNone;
  return picture ? picture->name : kNone;
}

namespace {
bool HasNamed(const ds::Object& o, const std::string& name) {
  if (o.name == name) return true;
  for (const auto& c : o.children())
    if (HasNamed(*c, name)) return true;
  return false;
}
}  // namespace

// Climbs to the topmost parent first, so the search covers the whole tree and not just the part
// below `c`.
bool TreeHasObject(const ds::Component& c, const std::string& name) {
  const ds::Object* root = c.gameObject();
  while (root && root->parent()) root = root->parent();
  return root && HasNamed(*root, name);
}

// Returns the first failure, in the order template, tag, components, children. An empty `tag`
// skips the tag test.
std::string TemplateFault(const std::shared_ptr<ds::Prefab>& prefab, const std::string& tag,
                          const std::vector<std::string>& components, const std::vector<std::string>& children) {
  const ds::Object* root = prefab ? prefab->Root() : nullptr;
  if (!root) return "no template";
  if (!tag.empty() && root->tag != tag) return "its root is not tagged '" + tag + "'";
  for (const auto& type : components) {
    // A type name the registry does not know leaves `found` false, so it is reported like a
    // component the root lacks.
    const ds::TypeInfo* t = ds::TypeRegistry::Find(type);
    bool found = false;
    for (const auto& comp : root->components()) found = found || (t && t->isInstance && t->isInstance(comp.get()));
    if (!found) return "its root has no " + type;
  }
  for (const auto& child : children)
    if (!root->FindChild(child)) return "it has no child '" + child + "'";
  return {};
}

bool ContextIsEasy(bool fallback) {
  // Looked up by object name on each call; an object of that name without a SceneHelper component
  // also gives the fallback.
  ds::Object* holder = ds::Find("SceneHelper");
  const SceneHelper* context = holder ? holder->GetComponent<SceneHelper>() : nullptr;
  return context ? context->isEasy : fallback;
}

}  // namespace qa
