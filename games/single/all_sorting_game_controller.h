#pragma once
// The scene "AllSortingGame": the nine step activities. The child drags the
// routine's step cards from a rotated row onto numbered slots, confirms, earns
// a star for every slot holding the step of its place, and may then look at
// the correct order. The routine and the difficulty come from the game
// context; the record goes to it for upload.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "shell/game_record.h"

namespace ds {
class AudioSource;
class Text;
struct Sprite;
}  // namespace ds
namespace General {
class Timer;
}
class AnsDropController;
class SceneHelper;
struct SoundData;
struct SortingAllLevel;
struct SortingLevel;

class AllSortingGameController : public ds::Component {
 public:
  enum class State { Intro = 0, Start = 1, Playing = 2, End = 3, Result = 4, Back2Menu = 5 };

  // Authored
  ds::Ref<ds::Object> IntroScreen;
  ds::Ref<ds::Object> MainScreen;
  ds::Ref<ds::Object> ResultScreen;
  ds::Ref<ds::Object> EndScreen;
  ds::Ref<ds::Text> resultTxt;
  ds::Ref<ds::Text> titleTxt;
  ds::Ref<ds::Text> titleTxt2;
  ds::Ref<ds::Text> ruleTxt;
  std::shared_ptr<ds::Prefab> ansObj;
  ds::Ref<ds::Object> ansPanel;
  ds::Ref<ds::Object> ResultAnsPanel;
  ds::Ref<ds::Object> EndAnsPanel;
  std::shared_ptr<ds::Prefab> chooseObj;
  ds::Ref<ds::Object> choosePanel;
  std::shared_ptr<ds::Prefab> star;
  std::shared_ptr<ds::Prefab> nonStar;
  ds::Ref<ds::Object> StarPanel;
  std::shared_ptr<SortingAllLevel> sortingAllLevel;
  ds::Ref<General::Timer> timer;
  ds::Ref<ds::Object> emptySlotHint;  // shown a moment when 完成 finds an empty slot
  std::shared_ptr<SoundData> feedback;
  ds::Ref<ds::AudioSource> feedbackSound;

  // Run time
  ds::Ref<SceneHelper> sceneHelper;
  State state = State::Intro;
  bool isEasy = true;
  int chapter = 1;
  std::shared_ptr<SortingLevel> correctSortingLevel;
  std::vector<std::string> itemTitleList;
  std::string msg;
  std::string titleMsg;
  std::string ruleMsg;
  std::vector<std::shared_ptr<ds::Sprite>> sprites;
  std::vector<ds::Ref<AnsDropController>> myAnsList;
  std::vector<ds::Ref<AnsDropController>> myChooseList;
  int nowNo = 0;
  bool isDrag = false;
  int starCount = 0;

  static inline ds::Ref<AllSortingGameController> instate;

  static constexpr const char* kTryAgain = "繼續努力";
  static constexpr float kHintSeconds = 2;

  void Awake() override;
  void Start() override { Initialize(); }
  void Update() override;

  void Initialize();
  void UIController();
  void StartGame();
  void FinishGame();
  void EndGame();
  void Back2Menu();
  void ReturnChooseObj(int n);
  bool CheckAnsObj() const;
  bool CheckAnsObj(int n) const;
  void Result();

  // Step j of the routine, or nothing when j is out of range.
  std::shared_ptr<ds::Sprite> StepSprite(int j) const;
  std::string StepText(int j) const;
  // The row's rotation drawn at start: choice card k shows step (r + k) mod N.
  int Rotation() const { return rotation_; }
  // The game record handed to the context, empty until the result.
  const std::string& Record() const { return record_; }
  bool Finished() const { return finished_.Done(); }

 private:
  AnsDropController* MakeCard(const std::shared_ptr<ds::Prefab>& from, const ds::Ref<ds::Object>& parent);
  void Hold(AnsDropController* card, int step);
  void MakeMark(const std::shared_ptr<ds::Prefab>& from);
  void WriteRecord(const std::string& detail);

  void HintEmptySlot();

  int rotation_ = 0;
  std::string record_;
  shell::Once finished_;  // scoring and the record happen once per game
  float hintLeft_ = 0;
};
