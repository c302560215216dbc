#pragma once
// The toilet queue ("ToiletGame"): the child drags every figure to the
// queue of its toilet (girls to the ladies', boys to the gents'), confirms,
// sees both queues with a star or an empty star at every figure, then the
// comment and the correct queues. One level per visit: 0 easy, 1 hard.
#include <memory>
#include <string>
#include <vector>

#include "games/selection/tg_levels.h"
#include "games/selection/voice_cue.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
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

namespace ToiletGame {

struct TGAnswers;
struct Children;
class DraggableObjectView;

class TGGameController : public ds::Component, public selection::VoiceCue {
 public:
  enum class State { Intro = 0, Start = 1, Playing = 2, End = 3, Result = 4, Back2Menu = 5 };

  State state = State::Intro;
  TGLevels::EachLevel* curLevel = nullptr;  // inside `levels`, which keeps it alive
  std::shared_ptr<TGLevels> levels;
  std::shared_ptr<SoundData> soundData;
  ds::Ref<ds::Animator> animator;
  std::shared_ptr<TGAnswers> answersLog;
  ds::Ref<ds::AudioSource> soundEffect;
  int currentLevelNumber = 0;
  std::vector<int> selectedItems;
  int maxScore = 100;
  float screenTransitionTime = 2;
  std::vector<int> selectedInGentsWC;
  std::vector<int> selectedInLadiesWC;
  ds::Ref<ds::Object> introScreen;
  float queuingSize = 0.5f;
  ds::Ref<ds::Object> mainGameScreen;  // child 1: the drag layer
  std::shared_ptr<ds::Prefab> itemPrefab;
  ds::Ref<ds::Object> toiletIcons;
  ds::Ref<ds::Text> questionText;
  ds::Ref<ds::Object> submitButton;
  std::vector<ds::Ref<DraggableObjectView>> spawnedItems;
  ds::Ref<ds::Object> selectionArea;
  ds::Ref<ds::Object> decidedQueue;
  ds::Ref<ds::Button> okBtn;
  ds::Ref<ds::Object> resultScreen;
  ds::Ref<ds::Object> resultContainer;
  ds::Ref<ds::Object> resultIcons;
  std::shared_ptr<ds::Sprite> resultLadysIcons;
  std::shared_ptr<ds::Sprite> resultManIcons;
  std::shared_ptr<ds::Prefab> resultItemPrefab;
  std::shared_ptr<ds::Sprite> emptyStar;
  std::shared_ptr<ds::Sprite> yellowStar;
  ds::Ref<ds::Object> endScreen;
  std::shared_ptr<General::Comments> comments;
  ds::Ref<ds::Text> resultText;
  ds::Ref<ds::Object> correctAnsQueue;
  ds::Ref<ds::Image> endLadysIcons;
  ds::Ref<ds::Image> endManIcons;
  bool isEasy = true;  // authored for a scene opened on its own

  static inline ds::Ref<TGGameController> Instate;

  void Awake() override;
  void Start() override;
  void Update() override;

  void StartGame();
  bool SelectItem(int itemID, bool isGirlOrBoy);
  void DeselectItem(int itemID);
  void SubmittAnswer();
  void EndLevel();
  void NextLevel();
  void Back2Menu();
  std::string GetLog() const;

  // A figure let go at `screen` (pixels): filed at the sign under it, or home.
  void Drop(DraggableObjectView& view, ds::Vector2 screen);
  // `screen` in the local units of the scene's first canvas.
  bool CanvasPoint(ds::Vector2 screen, ds::Vector2& local) const;

  const std::string& Record() const { return record_; }
  const std::string& AnswerDetail() const { return log; }
  int ManQuestion() const { return nowManQuestion; }
  int GirlQuestion() const { return nowGrilQuestion; }
  int TotalStar() const { return totalStar; }
  bool Playable() const { return playable_; }

  // selection::VoiceCue
  int CueLevel() const override { return currentLevelNumber; }
  int CueScreen() const override { return screen_; }
  int CuePicks() const override { return filings_; }
  bool CueLastRight() const override { return lastRight_; }

 private:
  void GameLogic();
  void UIController();
  void SwitchScreen(int k);
  void SpawnItems();
  void ShowLevelAreas();
  void DisplayResultItem(const Children& children, bool isCorrect);
  void DisplayResultText(int starNum);
  void DisplayCorrectItems();
  ds::Task ShowResult();
  void WriteRecord();
  bool InsideSign(int which, ds::Vector2 local) const;
  bool InsideDrawn(const ds::Object* o, ds::Vector2 local) const;
  ds::Object* LevelChild(const ds::Ref<ds::Object>& parent, int k) const;
  DraggableObjectView* ViewOf(int itemID) const;
  void Fire(const char* trigger);

  ds::Ref<General::Timer> timer;
  ds::Ref<SceneHelper> sceneHelper;
  ds::Ref<ds::Object> canvasObject;
  std::vector<ds::Ref<ds::Object>> screens;
  int nowManQuestion = 0;
  int nowGrilQuestion = 1;
  std::string log;
  int totalStar = 0;
  std::string record_;
  int screen_ = -1;
  int filings_ = 0;
  bool lastRight_ = false;
  bool playable_ = false;
  shell::Once started_;
  shell::Once confirmed_;  // one answer-log entry, one record per visit
  shell::Once ended_;      // the end screen is built once
};

}  // namespace ToiletGame
