#include "games/qa/question_game.h"

#include "platform/ui/button.h"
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
  for (const ds::BoundCall& b : button->onClick.bound)
    if (b.target.Get() == gameObject() && type() && b.component == type()->name && b.method == method) return;
  button->onClick.AddListener(std::move(fn));
}

void Show(const ds::Ref<ds::Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void ShowObjectOf(const ds::Component* c, bool on) {
  if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

bool Shown(const ds::Ref<ds::Object>& o) { return o && o->activeSelf(); }

std::string PictureName(const ds::Sprite* picture) {
  if (!picture) return {};
  const std::string& path = picture->path;
  const size_t slash = path.find_last_of('/');
  const size_t from = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  return path.substr(from, dot == std::string::npos || dot < from ? std::string::npos : dot - from);
}

bool ContextIsEasy(bool fallback) {
  ds::Object* holder = ds::Find("SceneHelper");
  const SceneHelper* context = holder ? holder->GetComponent<SceneHelper>() : nullptr;
  return context ? context->isEasy : fallback;
}

}  // namespace qa
