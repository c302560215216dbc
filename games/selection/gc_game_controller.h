#pragma once
// The wardrobe selection ("ChangeClothes_Select"): the weather games'
// levels played one after the other in random order. Each shows the
// weather and a random handful of clothes; the child puts the asked number
// on the child figure and confirms; the last item put on is judged (a star),
// and an end screen explains which clothes suit the weather. It builds no
// game record: the answer log goes to the game context when the child
// leaves after the last level.
#include <memory>
#include <string>
#include <vector>

#include "games/selection/cc_levels.h"
#include "games/weather/clothes_host.h"
#include "platform/core/engine.h"
#include "platform/core/task.h"
#include "shell/game_record.h"

namespace ds {
class Animator;
class AudioSource;
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace ds
namespace General {
class Timer;
struct Comments;
}  // namespace General
struct SoundData;
class SceneHelper;

namespace ChangeClothes {

class DraggableObjectView;
struct CCAnswers;

class GCGameController : public ds::Component, public ClothesHost {
 public:
  enum class State { Intro = 0, Start = 1, Playing = 2, End = 3, Result = 4, Back2Menu = 5 };

  State state = State::Intro;
  CCLevels::EachLevel* curLevel = nullptr;  // inside levelObj
  std::shared_ptr<CCLevels> levelObj;
  std::shared_ptr<SoundData> soundData;
  ds::Ref<ds::Animator> animator;
  std::shared_ptr<CCAnswers> answersLog;
  ds::Ref<ds::AudioSource> soundEffect;
  int currentLevelNumber = 0;
  int selectedItemID = -1;        // slot of the last item put on
  std::vector<int> selectedItems;  // slots of the items on the figure, in order
  int maxScore = 100;
  float screenTransitionTime = 2;
  std::vector<CCLevels::EachLevel>* levels = nullptr;  // the record's own list
  ds::Ref<ds::Object> introScreen;
  ds::Ref<ds::Object> mainGameScreen;  // child 1: the drag layer
  std::shared_ptr<ds::Prefab> itemPrefab;
  ds::Ref<ds::Object> weatherObj;  // child 0 the weather's label, child 1 its picture
  ds::Ref<ds::Text> questionText;
  ds::Ref<ds::Object> submitButton;
  ds::Ref<ds::Object> backButton;
  ds::Ref<ds::Object> nextButton;
  std::vector<ds::Ref<DraggableObjectView>> spawnedItems;  // by slot
  ds::Ref<ds::Object> rightWardrobe;
  ds::Ref<ds::Object> childOfClothes;  // child 0 holds what is worn
  ds::Ref<ds::Image> starImage;
  ds::Ref<ds::Object> star;
  std::shared_ptr<ds::Sprite> emptyStar;
  std::shared_ptr<ds::Sprite> yellowStar;
  ds::Ref<ds::Button> okBtn;
  ds::Ref<ds::Object> endScreen;
  std::shared_ptr<General::Comments> comments;
  ds::Ref<ds::Text> resultText;
  ds::Ref<ds::Object> correctAnsChild;
  bool isEasy = false;  // the game context's choice, where there is one, wins

  static inline ds::Ref<GCGameController> Instate;

  void Awake() override;
  void Start() override;
  void Update() override;

  void StartGame();
  bool SelectItem(int itemID);
  // Takes item `itemID` (a slot) off; -1: the last one put on.
  void DeselectItem(int itemID);
  void SubmittAnswer();
  void EndLevel();
  void NextLevel();
  void Back2Menu();
  std::string GetLog() const;

  // The level index in the record of the item in slot `slot`, or -1.
  int ItemOfSlot(int slot) const;
  // The item indices of what is worn, in the order put on.
  std::vector<int> WornItems() const;
  bool Playable() const { return curLevel != nullptr; }

  // ClothesHost
  ds::Object* DragLayer() const override;
  bool CanvasPoint(ds::Vector2 screen, ds::Vector2& local) const override;
  void Dropped(DraggableObjectView& view, ds::Vector2 screen) override;
  int ShownScreen() const override { return screen_; }
  int LevelSerial() const override { return currentLevelNumber; }
  const General::Item* ShownWeather() const override;
  bool LastRight() const override { return lastRight_; }

 private:
  void GameLogic();
  void UIController();
  void SwitchScreen(int k);
  void SpawnItems();
  void ChangeWeather();
  ds::Task ShowResult(int level);
  void DisplayResultText(int starNum, const std::string& correctAns);
  void DisplayCorrectItems();
  void ClearScreen();
  void HandOver();
  void Play(int type);
  DraggableObjectView* MakeView(ds::Object* parent);
  int Needed() const;

  ds::Ref<General::Timer> timer;
  ds::Ref<SceneHelper> sceneHelper;
  ds::Ref<ds::Object> canvas;
  std::vector<ds::Ref<ds::Object>> screens;
  std::vector<int> slotItem_;  // slot -> item index of the level
  int screen_ = -1;
  bool lastRight_ = false;
  bool confirmed_ = false;    // this level is confirmed: one log entry
  bool resultShown_ = false;  // this level's end screen is up
  shell::Once started_;
  shell::Once handedOver_;
};

}  // namespace ChangeClothes
