#pragma once
// The scene "OrderGame": a fast-food counter. The child taps dishes from the
// menu onto a tray that holds a fixed number of them, confirms, and hears
// the order read back dish by dish while the text shows it. Nothing is
// judged and no record is kept.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "shell/game_record.h"

namespace ds {
struct AudioClip;
class AudioSource;
class Text;
}  // namespace ds
namespace FindTreasure {
struct FTLevels;
}
class FoodItemClicker;
class SceneHelper;

class OrderGameController : public ds::Component {
 public:
  enum class State { Intro = 0, Start = 1, Playing = 2, End = 3, Result = 4, Back2Menu = 5 };

  // Authored
  std::shared_ptr<FindTreasure::FTLevels> level;
  std::shared_ptr<ds::Prefab> Food;
  ds::Ref<ds::Object> ChoicePlace;
  ds::Ref<ds::Object> RightPlace;
  ds::Ref<ds::Object> IntroScreen;
  ds::Ref<ds::Object> MainScreen;
  ds::Ref<ds::Object> ResultScreen;
  ds::Ref<ds::Text> ResultText;
  // A row of image slots: the result shows the ordered dishes' pictures,
  // in tray order, one slot each (the rest hidden).
  ds::Ref<ds::Object> ResultPictures;
  std::string resultMsg;  // its {0} becomes the dish names
  ds::Ref<ds::AudioSource> audio;
  std::vector<std::shared_ptr<ds::AudioClip>> clips;  // 0: the opening; k + 1: dish k
  // Beside the tray: trayMsg with {0} replaced by the tray's capacity.
  ds::Ref<ds::Text> trayText;
  std::string trayMsg;

  // Run time
  bool isEasy = true;
  ds::Ref<SceneHelper> sceneHelper;
  int Anwser = 0;
  std::vector<ds::Ref<ds::Object>> targets;
  State state = State::Intro;
  bool isPlaying = false;

  static inline ds::Ref<OrderGameController> Instate;

  void Awake() override;
  void Start() override;
  void Update() override { UIController(); }

  void initalize();
  void UIController();
  void ShowOrderedPictures();
  void StartGame();
  void FinishGame();
  void Result();
  void playAudio();
  ds::Task NowPlayerAudio();
  void Back2Menu();

  // A tap on a dish: onto the tray if there is room, off it if it is there.
  void Tap(FoodItemClicker& dish);
  bool OnTray(const ds::Object* dish) const;
  // The dish names on the tray in tray order, joined by ",".
  std::string TrayNames() const;
  // Clips the read-back skipped because the list has no clip for them.
  int SkippedClips() const { return skipped_; }

 private:
  shell::Once confirmed_;
  int skipped_ = 0;
};
