#pragma once
// What the three question games share: the fields every controller has, the
// timed introduction (`Introduction` -> `Wait` -> start button), `EndIntro`,
// and the hooking of buttons. A controller keeps its own `State` and decides
// in `EnterStart` what pressing the start button does.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
class Button;
class Text;
struct Sprite;
}  // namespace ds

namespace qa {

class QuestionGame : public ds::Component {
 public:
  ds::Ref<ds::Text> introText;
  ds::Ref<ds::Button> startButton;
  ds::Ref<ds::Button> okButton;
  ds::Ref<ds::Button> nextLevelButton;
  bool isEasy = false;

  virtual void Initialize() = 0;
  virtual void GameLogic() = 0;
  virtual void UIController() = 0;

  // Called by the scene (no game logic calls it).
  void Introduction(int seconds);
  ds::Task Wait(int seconds);
  // The start button: hides it and starts play, only from the introduction.
  void EndIntro();

 protected:
  virtual bool InIntro() const = 0;
  virtual void EnterStart() = 0;

  // Adds `fn` to the button's click listeners unless the scene already binds
  // `method` of this component to it: each operation runs once per click.
  void Hook(const ds::Ref<ds::Button>& button, const std::string& method, std::function<void()> fn);

 public:
  // Registers the shared fields and operations for controller `T`.
  template <class T>
  static void RegisterFrame(ds::Register<T>& reg) {
    reg.Field("introText", static_cast<ds::Ref<ds::Text> T::*>(&T::introText))
        .Field("startButton", static_cast<ds::Ref<ds::Button> T::*>(&T::startButton))
        .Field("okButton", static_cast<ds::Ref<ds::Button> T::*>(&T::okButton))
        .Field("nextLevelButton", static_cast<ds::Ref<ds::Button> T::*>(&T::nextLevelButton))
        .Method("Introduction", static_cast<void (T::*)(int)>(&T::Introduction))
        .Method("EndIntro", static_cast<void (T::*)()>(&T::EndIntro));
  }
};

// Shows or hides an object that may be missing.
void Show(const ds::Ref<ds::Object>& o, bool on);
void ShowObjectOf(const ds::Component* c, bool on);
// Makes a button pressable or not; one with a CanvasGroup also looks it
// (faded while it cannot be pressed).
void SetPressable(const ds::Ref<ds::Button>& button, bool on);
// Lets the pointer through an object's subtree (its CanvasGroup, if it has
// one): the cards of a graded answer can no longer be moved.
void Freeze(const ds::Ref<ds::Object>& o);
// Whether an object that may be missing is active itself.
bool Shown(const ds::Ref<ds::Object>& o);

// A picture's name (its file stem), "" for none.
const std::string& PictureName(const ds::Sprite* picture);

// Content rules shared by the games' checks: whether the tree `c` sits in
// holds an object named `name`; what a template's root lacks ("" when fine).
bool TreeHasObject(const ds::Component& c, const std::string& name);
std::string TemplateFault(const std::shared_ptr<ds::Prefab>& prefab, const std::string& tag,
                          const std::vector<std::string>& components, const std::vector<std::string>& children);

// The game context's difficulty, or `fallback` when there is no context.
bool ContextIsEasy(bool fallback);

}  // namespace qa
