#pragma once
// The scene "ToiletPaperGame": the child pulls the paper off a roll (a
// scroll bar) and confirms; exactly four squares is right. Keeps no time
// and no record.
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace ds {
class Scrollbar;
class Text;
}  // namespace ds
class SceneHelper;

class ToiletPaperGameController : public ds::Component {
 public:
  enum class State { Intro = 0, Start = 1, Playing = 2, End = 3, Result = 4, Back2Menu = 5 };

  // Authored
  ds::Ref<ds::Object> IntroScreen;
  ds::Ref<ds::Object> MainScreen;
  ds::Ref<ds::Object> ResultScreen;
  ds::Ref<ds::Object> EndScreen;
  ds::Ref<ds::Scrollbar> scrollbar;
  ds::Ref<ds::Text> TotalText;
  ds::Ref<ds::Text> TotalText2;
  ds::Ref<ds::Text> ResultText;
  std::string resultMsg;
  std::shared_ptr<ds::Prefab> StarObj;
  std::shared_ptr<ds::Prefab> NonStarObj;
  ds::Ref<ds::Object> StarParent;
  ds::Ref<ds::Object> Tips;

  // Run time
  bool isEasy = true;
  ds::Ref<SceneHelper> sceneHelper;
  State state = State::Intro;

  static inline ds::Ref<ToiletPaperGameController> Instate;

  static constexpr int kRight = 4;
  static constexpr const char* kGood = "做得好";
  static constexpr const char* kTryAgain = "繼續努力";

  // Squares taken for a scroll bar value: value x 8, truncated, 0 to 8.
  static int Squares(float value);
  int Taken() const;

  void Awake() override { Instate = this; }
  void Start() override;
  void Update() override { UIController(); }

  void UIController();
  void StartGame();
  void FinishGame();
  void Result();
  void Back2Menu();
};
