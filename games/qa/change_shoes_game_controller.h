#pragma once
// The scene "Change Shoes Game": the child drags a shoe onto each girl,
// confirms, and earns a star for every girl wearing the shoe that goes with
// her outfit. One visit plays one level: child 0 of `levelObj` in easy mode,
// child 1 in hard mode.
#include <memory>
#include <vector>

#include "games/qa/question_game.h"
#include "shell/game_record.h"

class LevelInfo;
struct Level;

class ChangeShoesGameController : public qa::QuestionGame {
 public:
  enum class State { Intro = 0, Start = 1, Playing = 2, End = 3, Result = 4, Back2Menu = 5 };

  // Authored
  ds::Ref<ds::Object> introductionObj;
  ds::Ref<ds::Object> gamePlayObj;
  ds::Ref<ds::Object> resultObj;
  ds::Ref<ds::Object> levelObj;
  ds::Ref<ds::Object> questionObj;
  ds::Ref<ds::Object> answerObj;
  ds::Ref<ds::Object> resultBoxObj;
  std::shared_ptr<ds::Prefab> girlPrefab;
  std::shared_ptr<ds::Prefab> shoePrefab;
  std::shared_ptr<ds::Prefab> starPrefab;
  std::shared_ptr<ds::Prefab> hollowStarPrefab;
  ds::Ref<ds::Button> confirmButton;
  ds::Ref<ds::Text> resultText;

  // Run time
  State state = State::Intro;
  std::vector<ds::Ref<ds::Object>> questionGirlObjs;
  std::vector<ds::Ref<ds::Object>> answerObjs;
  std::vector<ds::Ref<ds::Object>> starObjs;
  ds::Ref<LevelInfo> currentLevelInfo;
  int totalAnswer = 0;
  int starCount = 0;
  float usedTime = 0;
  bool isCheck = false;
  bool isSetLog = false;

  static constexpr const char* kStars = "恭喜你有{0}粒星!";
  static constexpr const char* kTryAgain = "繼續努力!";

  void Initialize() override;
  void GameLogic() override;
  void UIController() override;

  void ConfirmAnswer() { state = State::End; }
  void Confirm() { state = State::Result; }
  void EndLevel() { state = State::Back2Menu; }
  void Reset();
  void LoadQuestion();
  void LoadAnswer();
  bool IsAllQuestionAnswered() const;
  void CheckAnswer();
  void UploadOnce();  // the graded record, posted at most once a visit
  void LoadStar(bool isCorrect);
  void LoadResult();

  // The record line built at grading, empty before (or without a context).
  const std::string& Record() const { return record_; }

 protected:
  bool InIntro() const override { return state == State::Intro; }
  void EnterStart() override { state = State::Start; }

 private:
  const Level* PlayedLevel() const;
  std::string record_;
  shell::Once leaving_;
  std::string shownResult_;
};
