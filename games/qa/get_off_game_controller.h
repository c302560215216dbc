#pragma once
// The scene "Get Off Game": each question names the stop; pictures of places
// pass the minibus window one after another, and the child presses OK when
// the stop is in the window. After the last question the record goes to the
// game context and a final screen counts the stars.
#include <deque>
#include <memory>
#include <string>

#include "games/qa/question_game.h"
#include "shell/game_record.h"

namespace ds {
class Image;
}
class GetOffGameLevelInfo;
class SceneHelper;
struct Scenery;
struct GetOffGameLevel;

class GetOffGameController : public qa::QuestionGame {
 public:
  enum class State { Intro = 0, Start = 1, Playing = 2, End = 3, Result = 4, Back2Menu = 5 };

  // Authored
  ds::Ref<ds::Object> introObj;
  ds::Ref<ds::Object> gameplayObj;
  ds::Ref<ds::Object> endObj;
  ds::Ref<ds::Object> resultObj;
  ds::Ref<ds::Object> resultObj2;
  ds::Ref<ds::Object> questionObj;
  ds::Ref<ds::Object> answerObj;
  ds::Ref<ds::Object> finalAnswerObj;
  ds::Ref<ds::Object> endQuestionObj;
  ds::Ref<ds::Object> correctAnswerObj;
  ds::Ref<ds::Object> resultQuestionObj;
  ds::Ref<ds::Image> starObj;
  std::shared_ptr<ds::Prefab> answerPrefab;
  std::shared_ptr<ds::Sprite> starImage;
  std::shared_ptr<ds::Sprite> hollowStarImage;
  ds::Ref<ds::Text> dialogueText;
  ds::Ref<ds::Text> ResultText;
  ds::Ref<ds::Button> confirmButton;
  float scrollOffset = 3;
  std::vector<ds::Ref<GetOffGameLevelInfo>> getOffGameLevelInfos;
  std::shared_ptr<ds::Prefab> goodStar;
  std::shared_ptr<ds::Prefab> wrongStar;
  ds::Ref<ds::Object> starParent;

  // Run time
  State state = State::Intro;
  ds::Ref<SceneHelper> sceneHelper;
  ds::Ref<GetOffGameLevelInfo> currentLevelInfo;
  int totalQuestions = 0;
  int currentQuestionIndex = 0;
  std::deque<ds::Ref<ds::Object>> answerObjs;
  ds::Ref<ds::Object> currentAnsObj;
  ds::Ref<ds::Object> nextAnsObj;
  ds::Ref<ds::Object> currentAns;
  float previousScrollTime = 0;
  float usedTime = 0;
  bool canScroll = false;
  bool canClickOK = true;
  bool isCheck = false;
  bool isCorrect = false;
  std::string log;
  int totalStar = 0;

  static constexpr const char* kWellDone = "做得好，坐車記得叫落車!";
  static constexpr const char* kKeepTrying = "繼續努力，坐車記得叫落車!";
  static constexpr const char* kStars = "恭喜你有{0}粒星!";
  static constexpr const char* kNoStar = "繼續努力";
  static constexpr const char* kDone = "完成";
  static constexpr float kStep = 10;  // units per frame, not scaled by the frame's time

  void Initialize() override;
  void GameLogic() override;
  void UIController() override;

  void ConfirmAnswer() { state = State::End; }
  void Confirm() { state = State::Result; }
  void NextLevel();
  void Back2Menu();
  void LoadAnswer();
  void LoadQuestion();
  void ControlScrollAndHold();
  void LoadScrollObjs();
  void ScrollScenery();
  void CheckAnswer();

  const std::string& Record() const { return record_; }

 protected:
  bool InIntro() const override { return state == State::Intro; }
  void EnterStart() override;

 private:
  const GetOffGameLevel* PlayedLevel() const;
  const std::shared_ptr<Scenery>& Question() const;
  static const std::shared_ptr<Scenery>& PlaceOf(const ds::Ref<ds::Object>& o);
  static void ShowPlace(const ds::Ref<ds::Object>& o, const std::shared_ptr<Scenery>& place);
  void SetText(const ds::Ref<ds::Text>& label, const char* text);

  bool playable_ = false;
  std::string record_;
  shell::Once finished_;
  std::string shownCount_;
};
