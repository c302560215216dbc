#pragma once
// The scene "GoToToliet": aiming at the urinal. While a finger is on the
// screen the aiming mark (TouchController) follows it and the power runs
// down; off the target the dirt builds up. When the power is used up the
// game ends by itself: the less dirt, the more stars.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "shell/game_record.h"

namespace ds {
struct AudioClip;
class AudioSource;
class Image;
class Text;
}  // namespace ds
namespace General {
class Timer;
}
class SceneHelper;

class GoToToliectController : public ds::Component {
 public:
  enum class State { Intro = 0, Start = 1, Playing = 2, End = 3, Result = 4, Back2Menu = 5 };

  // Authored
  std::vector<ds::Ref<ds::Object>> LevelPlace;  // easy layout, hard layout
  // Rectangles: the target areas and the area the finger is measured in.
  ds::Ref<ds::Object> RightPlace;
  ds::Ref<ds::Object> RightPlaceHard;
  ds::Ref<ds::Object> canvas;
  ds::Ref<ds::Object> IntroScreen;
  ds::Ref<ds::Object> MainScreen;
  ds::Ref<ds::Object> ResultScreen;
  ds::Ref<ds::Image> powerBar;
  ds::Ref<ds::Image> DirtyImage;
  ds::Ref<ds::Image> DirtyImageHard;
  ds::Ref<ds::Text> ResultText;
  float power = 100;
  // Beside the message: star k is shown while k < NumberOfStar, and the
  // message is spoken.
  std::vector<ds::Ref<ds::Object>> ResultStars;
  ds::Ref<ds::AudioSource> resultVoice;
  std::shared_ptr<ds::AudioClip> goodClip;
  std::shared_ptr<ds::AudioClip> tryAgainClip;

  // Run time
  bool isEasy = true;
  ds::Ref<SceneHelper> sceneHelper;
  ds::Ref<General::Timer> timer;
  ds::Ref<ds::Object> CorrentPlace;
  bool isTouch = false;
  bool isWrongplace = false;
  float dirtyValue = 0;
  int NumberOfStar = 0;
  std::string resultMsg;
  State state = State::Intro;

  static inline ds::Ref<GoToToliectController> Instate;

  static constexpr const char* kGood = "做得好! 記住要保持廁所清潔";
  static constexpr const char* kTryAgain = "繼續努力! 記住要保持廁所清潔";

  // Stars and message for a dirt value d (0..100, thresholds on the raw value).
  static int StarsFor(float d);
  static const char* MessageFor(float d);

  void Awake() override;
  void Start() override;
  void Update() override;

  void initalize();
  void UIController();
  void GameLogic();
  void StartGame();
  void FinishGame();
  void Result();
  void isTouchOn() { isTouch = true; }
  void isTouchOff() { isTouch = false; }
  void isWrongplaceOn() { isWrongplace = true; }
  void isWrongplaceOff() { isWrongplace = false; }
  void Back2Menu();

  ds::Image* Dirt() const;
  // The record handed to the context, empty until the result.
  const std::string& Record() const { return record_; }

 private:
  shell::Once finished_;
  std::string record_;
};
