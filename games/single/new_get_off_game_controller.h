#pragma once
// The scene "GetOffJourney": a minibus ride in stages. Each stage names a
// destination; the bus passes a loop of places, standing at each for
// `stopTime` seconds before the window scrolls on. The child calls the stop
// ("唔該，有落！") while the bus stands at the destination; 2.5 s later the
// stage is judged. After the last stage the record goes to the context.
// Shares the minibus level records with the get-off game.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "shell/game_record.h"

namespace ds {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace ds
namespace General {
class Timer;
}
class SceneHelper;
struct GetOffGameLevel;

class NewGetOffGameController : public ds::Component {
 public:
  enum class State { Intro = 0, Start = 1, Playing = 2, End = 3, Result = 4, Back2Menu = 5 };

  // Authored
  ds::Ref<ds::Object> IntroScreen;
  ds::Ref<ds::Object> MainScreen;
  ds::Ref<ds::Object> EndScreen;
  ds::Ref<ds::Object> ResultScreen;
  ds::Ref<ds::Object> Back2MenuScreen;
  ds::Ref<ds::Text> resultTxt;
  ds::Ref<ds::Image> QuestionImg1;
  ds::Ref<ds::Image> QuestionImg2;
  ds::Ref<ds::Image> QuestionImg3;
  ds::Ref<ds::Image> AnswerImg;
  ds::Ref<ds::Image> RealAnswerImg;
  ds::Ref<ds::Image> nextAnswerImg;
  ds::Ref<ds::Image> oldAnswerImg;  // with an Animator whose clip is one scroll
  ds::Ref<ds::Image> ResultStarImg;
  ds::Ref<ds::Button> FinishBtn;
  ds::Ref<ds::Object> GetoffDialog;
  ds::Ref<ds::AudioSource> GetoffSound;
  std::shared_ptr<ds::Prefab> star;
  std::shared_ptr<ds::Prefab> nonStar;
  ds::Ref<ds::Object> StarPanel;
  std::shared_ptr<GetOffGameLevel> getoffEasyLevel;
  std::shared_ptr<GetOffGameLevel> getoffHardLevel;
  ds::Ref<General::Timer> timer;
  float stopTime = 3;

  // Run time
  ds::Ref<SceneHelper> sceneHelper;
  bool isEasy = true;
  std::shared_ptr<GetOffGameLevel> correctgetoffLevel;
  State state = State::Intro;
  State oldstate = State::Intro;
  int totalStage = 0;
  int nowStage = 0;
  int nowAnswer = 0;
  int oldAnswer = 0;
  int NextAnswer = 0;
  bool isAns = false;
  bool isScroll = false;
  float waitingTime = 0;
  int totalStar = 0;
  std::vector<int> myAnsList;
  std::vector<std::string> myAnsCurrectList;

  static inline ds::Ref<NewGetOffGameController> instate;

  static constexpr const char* kGameId = "G16";
  static constexpr const char* kTryAgain = "繼續努力";
  static constexpr const char* kStars = "恭喜你有{0}粒星!";
  static constexpr float kJudgeDelay = 2.5f;

  void Awake() override { instate = this; }
  void Start() override { Initialize(); }
  void Update() override;

  void Initialize();
  void UIController();
  void GameLogic();
  void ChangeStatePage();
  void ChangeLocation();
  void StartGame();
  void FinishGame();
  void GoToEnd();
  void Result();
  void AnswerGame();
  void NextStage();
  void ResultEnd();
  void Back2Menu();

  bool Playable() const { return playable_; }
  float TimerReading() const;
  // The record handed to the context, empty until the last stage is over.
  const std::string& Record() const { return record_; }

 private:
  void ShowPlaces();
  void LogStop() const;
  int Places() const;

  bool playable_ = false;
  bool judged_ = false;  // the current stage has its mark
  int shownStars_ = -1;
  shell::Once ended_;
  std::string record_;
};
