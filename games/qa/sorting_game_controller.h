#pragma once
// The scene "SortingGame": the child drags the pictured steps of brushing
// teeth onto numbered blocks in their order, confirms, sees a star under each
// block that holds the step of its place, then the correct order. The answer
// text goes to the game context on the way back; nothing is recorded or
// uploaded. Easy mode plays child 0 of `levelObject`, hard mode child 1.
#include <memory>
#include <string>
#include <vector>

#include "games/qa/question_game.h"
#include "shell/game_record.h"

namespace ds {
class Animator;
struct AudioClip;
class AudioSource;
class Image;
}  // namespace ds
class Resource;

namespace SortingGame {

enum class State { Intro = 0, Start = 1, Playing = 2, End = 3, Result = 4, Back2Menu = 5 };

class SortingGameController : public qa::QuestionGame {
 public:
  // Authored
  ds::Ref<ds::Object> introObj;
  std::shared_ptr<ds::AudioClip> startSound, endSound, correctSound, wrongSound;
  ds::Ref<ds::Object> levelObject;
  std::shared_ptr<ds::Prefab> itemPrefab;
  std::shared_ptr<ds::Prefab> answerBlockPrefab;
  std::shared_ptr<ds::Prefab> starPrefab;
  std::shared_ptr<ds::Prefab> hollowStarPrefab;
  ds::Ref<ds::Object> mainGameUI;
  ds::Ref<ds::Object> endGameUI;
  ds::Ref<ds::Object> answerFieldsUI;
  ds::Ref<ds::Object> itemFieldsUI;
  ds::Ref<ds::Object> starUI;
  ds::Ref<ds::Object> correctAnswerUI;
  ds::Ref<ds::Object> questionText;
  ds::Ref<ds::Object> resultText;
  ds::Ref<ds::Image> backgroundImage;
  ds::Ref<ds::Button> nextButton;
  ds::Ref<ds::Animator> animator;
  ds::Ref<ds::AudioSource> audioSource;

  // Run time
  State state = State::Intro;
  std::string log;
  std::vector<ds::Ref<ds::Object>> itemObjects;
  std::vector<ds::Ref<ds::Object>> answerFieldObjects;
  std::vector<ds::Ref<ds::Object>> correctAnswerObjects;
  std::vector<ds::Ref<ds::Object>> starObjects;
  int currentLevel = 0;
  int totalLevel = 0;
  int star = 0;
  int totalItem = 0;
  float time = 0;
  bool isLogUpdate = false;

  static constexpr const char* kResult = "恭喜你有{0}粒星!\n記得要依次序刷牙呀!";
  static constexpr const char* kFinish = "結束";

  // Scale factors by number of steps.
  static float ItemFieldFactor(int n);
  static float AnswerBlockFactor(int n);
  static float StarFactor(int n);
  static float SolutionFactor(int n);

  void Initialize() override;
  void GameLogic() override;
  void UIController() override;

  void ConfirmAnswer() { state = State::Result; }
  void Next() { state = State::End; }
  void EndLevel() { state = State::Back2Menu; }
  void BackToMenu();
  void Reset();
  static void RemoveListItems(std::vector<ds::Ref<ds::Object>>& list);
  void LoadItems(const Resource& level);
  void LoadAnswerBlocks(int count);
  bool CheckAnswer(int stepIndex);
  void LoadStar(bool isCorrect);
  void LoadCorrectAnswer(int count);
  void ScaleItemFields(float s);
  void ScaleAnswerFields(float s, const ds::Ref<ds::Object>& parent);
  void ScaleStar(float s);
  std::string GetPlayerAnswer() const;
  std::string GetCorrectAnswer() const;
  void PlayAnimation(const std::string& parameter);

  // The level played, or none.
  const Resource* Level() const;

 protected:
  bool InIntro() const override { return state == State::Intro; }
  void EnterStart() override { state = State::Start; }

 private:
  void PlayOnce(const std::shared_ptr<ds::AudioClip>& clip);
  shell::Once leaving_;
  std::string shownResult_;
};

}  // namespace SortingGame
