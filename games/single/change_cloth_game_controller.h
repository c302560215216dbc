#pragma once
// The dress-for-the-weather drag game ("ChangeClothes", game G11): each
// level shows a weather and a wardrobe; the child drags clothes onto the
// child figure and back, and submits. The warmth points of what is worn
// must suit the weather (hot below 2, cool exactly 2, cold above 2). Each
// right level earns a star; after the last one the record goes to the game
// context.
#include <memory>
#include <string>
#include <vector>

#include "games/selection/cc_levels.h"
#include "games/weather/clothes_host.h"
#include "platform/core/engine.h"
#include "shell/game_record.h"

namespace ds {
class Image;
class Text;
struct Sprite;
}  // namespace ds
namespace General {
class Timer;
struct Comments;
}  // namespace General
class SceneHelper;

namespace ChangeClothes {

class DraggableObjectView;
struct CCAnswers;

class ChangeClothGameController : public ds::Component, public ClothesHost {
 public:
  enum class State { Intro = 0, Start = 1, End = 2, Result = 3, Back2Menu = 4 };

  // Authored settings.
  std::shared_ptr<CCLevels> levelObj;
  bool isEasy = false;  // the game context's choice, where there is one, wins
  int currentLevelNumber = 0;
  ds::Ref<ds::Object> introScreen;
  ds::Ref<ds::Object> mainGameScreen;  // child 1: the drag layer
  ds::Ref<ds::Object> resultScreen;
  ds::Ref<ds::Object> endScreen;
  ds::Ref<ds::Object> canvas;
  std::shared_ptr<ds::Prefab> itemPrefab;
  ds::Ref<ds::Object> weatherObj;  // child 0 the weather's label, child 1 its picture
  ds::Ref<ds::Object> rightWardrobe;
  ds::Ref<ds::Object> childOfClothes;
  ds::Ref<ds::Text> resultText;
  ds::Ref<ds::Image> starImage;
  std::shared_ptr<ds::Sprite> goodStar;
  std::shared_ptr<ds::Sprite> wrongStar;
  ds::Ref<DraggableObjectView> correctAnsChild;
  std::shared_ptr<General::Comments> comments;
  ds::Ref<ds::Text> endText;
  std::shared_ptr<ds::Prefab> star;
  std::shared_ptr<ds::Prefab> emptystar;
  ds::Ref<ds::Object> starParnet;
  std::shared_ptr<CCAnswers> answersLog;  // held, never written

  // Run-time state.
  State state = State::Intro;
  const std::vector<CCLevels::EachLevel>* levels = nullptr;  // inside levelObj
  const CCLevels::EachLevel* curLevel = nullptr;
  std::vector<ds::Ref<DraggableObjectView>> spawnedItems;
  int TotalStar = 0;
  std::string log;

  static inline ds::Ref<ChangeClothGameController> Instate;

  void Awake() override;
  void Start() override;
  void Update() override;

  void UIController();
  void ChangeLevel();
  void ChangeWeather(const General::Item& weather);
  void StartGame();
  void SubmittAnswer();
  void CheckAns();
  void NextLevel();
  void Back2Menu();

  // The record handed to the game context (empty before the end, and when
  // none was made).
  const std::string& Record() const { return record_; }
  bool Playable() const { return curLevel != nullptr; }
  // The warmth worn now.
  int WornTotal() const;

  // ClothesHost
  ds::Object* DragLayer() const override;
  bool CanvasPoint(ds::Vector2 screen, ds::Vector2& local) const override;
  void Dropped(DraggableObjectView& view, ds::Vector2 screen) override;
  int ShownScreen() const override { return screen_; }
  int LevelSerial() const override { return serial_; }
  const General::Item* ShownWeather() const override;
  bool LastRight() const override { return lastRight_; }

 private:
  void Show(ds::Object* screen, bool on);
  void SetEndText();
  void Submit();

  ds::Ref<General::Timer> timer;
  ds::Ref<SceneHelper> sceneHelper;
  std::string record_;
  int screen_ = -1;
  int serial_ = 0;
  int shownStars_ = -1;
  bool lastRight_ = false;
  bool judged_ = false;   // this level is judged: one score per level
  shell::Once started_;   // the intro's start, once
  shell::Once finished_;  // one record per game
};

}  // namespace ChangeClothes
