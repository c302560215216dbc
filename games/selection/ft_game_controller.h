#pragma once
// The treasure searches ("FindTreasure", "FindTreasure_1"): the child taps
// the things a routine needs among scattered items, confirms, sees which
// picks were right, and gets stars, a comment and the right items. One
// level per visit; easy plays level 1, hard level 0. The two scenes differ
// only in content; the game id comes from the game context.
#include <memory>
#include <string>
#include <vector>

#include "games/selection/ft_levels.h"
#include "games/selection/voice_cue.h"
#include "platform/core/engine.h"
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
}
struct SoundData;
class SceneHelper;

namespace FindTreasure {

struct FTAnswers;
class ClickableObjectView;

class FTGameController : public ds::Component, public selection::VoiceCue {
 public:
  enum class State { Intro = 0, Start = 1, Playing = 2, End = 3, Result = 4, Back2Menu = 5 };

  State state = State::Intro;
  FTLevels::EachLevel* curLevel = nullptr;  // inside `levels`, which keeps it alive
  std::shared_ptr<FTLevels> levels;
  std::shared_ptr<SoundData> soundData;
  ds::Ref<ds::Animator> animator;
  std::shared_ptr<FTAnswers> answersLog;
  ds::Ref<ds::AudioSource> soundEffect;
  int currentLevelNumber = 0;
  int selectedItemID = -1;
  std::vector<int> selectedItems;
  int maxScore = 100;
  ds::Ref<ds::Object> introScreen;
  ds::Ref<ds::Object> mainGameScreen;
  std::shared_ptr<ds::Prefab> itemPrefab;
  ds::Ref<ds::Image> background;
  ds::Ref<ds::Text> questionText;
  std::vector<ds::Ref<ClickableObjectView>> spawnedItems;
  ds::Ref<ds::Object> rightColumn;
  std::vector<ds::Ref<ds::Object>> spawningPoints;
  ds::Ref<ds::Button> okBtn;
  ds::Ref<ds::Object> resultScreen;
  ds::Ref<ds::Object> resultContainer;
  std::shared_ptr<ds::Sprite> resultCorrectStar;
  std::shared_ptr<ds::Prefab> resultItemPrefab;
  ds::Ref<ds::Object> endScreen;
  ds::Ref<ds::Text> resultText;
  ds::Ref<ds::Object> correctAnsContainer;

  static inline ds::Ref<FTGameController> Instate;

  void Awake() override;
  void Start() override;
  void Update() override;

  void StartGame();
  void SelectItem(int itemID);
  void SubmittAnswer();
  void EndLevel();
  void NextLevel();
  void BackToMenu();
  std::string GetLog() const;

  // The record built at the result (empty before, and without a context).
  const std::string& Record() const { return record_; }
  // Whether the level can be played (a level record that fits the search).
  bool Playable() const { return playable_; }

  // selection::VoiceCue
  int CueLevel() const override { return currentLevelNumber; }
  int CueScreen() const override { return screen_; }
  int CuePicks() const override { return static_cast<int>(selectedItems.size()); }
  bool CueLastRight() const override;

 private:
  void GameLogic();
  void UIController();
  void SwitchScreen(int k);
  void SpawnItems();
  ds::Object* Area() const;  // the item area of the played level
  void SpawnSelectedItem(int itemID);
  void DisplayResultItem();
  void DisplayResultText(int starNum, const std::string& correctAns);
  void DisplayCorrectItems();
  void ChangeItemSpawningAreaBackground();
  void BuildRecord();
  void Fire(const char* trigger);
  ClickableObjectView* MakeView(ds::Object* parent);

  ds::Ref<General::Timer> timer;
  ds::Ref<SceneHelper> sceneHelper;
  std::vector<ds::Ref<ds::Object>> screens;
  std::string defaultResultText;
  std::string record_;
  int screen_ = -1;
  bool playable_ = false;
  shell::Once started_;   // the items are laid out once
  shell::Once logged_;    // one answer-log entry and one record per visit
  shell::Once uploaded_;  // one upload, however often the end screen is asked for
};

}  // namespace FindTreasure
