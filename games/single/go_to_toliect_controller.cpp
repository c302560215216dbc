/*
 * Runs a game in which touching spends a fixed supply of power. Start picks the easy or hard
 * layout, and StartGame opens play. From then on Update draws the current values and then lets
 * GameLogic change them from the flags isTouch and isWrongplace, which are set through the small
 * setters. When power runs out, FinishGame runs once and Result turns the dirt value into stars,
 * message, voice and the submitted record.
 */
#include "games/single/go_to_toliect_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/scene_helper.h"
#include "shell/timer.h"

namespace {
using T = GoToToliectController;
const auto reg = ds::Register<T>("GoToToliectController")
                     .Field("LevelPlace", &T::LevelPlace)
                     .Field("RightPlace", &T::RightPlace)
                     .Field("RightPlaceHard", &T::RightPlaceHard)
                     .Field("canvas", &T::canvas)
                     .Field("IntroScreen", &T::IntroScreen)
                     .Field("MainScreen", &T::MainScreen)
                     .Field("ResultScreen", &T::ResultScreen)
                     .Field("powerBar", &T::powerBar)
                     .Field("DirtyImage", &T::DirtyImage)
                     .Field("DirtyImageHard", &T::DirtyImageHard)
                     .Field("ResultText", &T::ResultText)
                     .Field("power", &T::power)
                     .Field("ResultStars", &T::ResultStars)
                     .Field("resultVoice", &T::resultVoice)
                     .Field("goodClip", &T::goodClip)
                     .Field("tryAgainClip", &T::tryAgainClip)
                     .Method("StartGame", &T::StartGame)
                     .Method("Back2Menu", &T::Back2Menu)
                     .Validate([](const T& c, ds::Validation& v) {
                       // The order matters: initalize shows index 0 for easy and index 1 for hard.
                       if (c.LevelPlace.size() != 2 || !c.LevelPlace[0] || !c.LevelPlace[1])
                         v.Error("LevelPlace", "needs the easy and the hard layout");
                       if (!c.RightPlace || !c.RightPlace->rectTransform()) v.Error("RightPlace", "no target rectangle");
                       if (!c.RightPlaceHard || !c.RightPlaceHard->rectTransform())
                         v.Error("RightPlaceHard", "no target rectangle");
                       if (!c.canvas || !c.canvas->rectTransform()) v.Error("canvas", "no rectangle to measure in");
                       if (!c.DirtyImage) v.Error("DirtyImage", "no dirt picture");
                       if (!c.DirtyImageHard) v.Error("DirtyImageHard", "no dirt picture");
                       if (!(c.power > 0)) v.Error("power", "must be above 0, or the game ends at once");
                     });

void Show(const ds::Ref<ds::Object>& screen, bool on) {
  // UIController calls this each frame, so SetActive is called only when the state really differs.
  if (screen && screen->activeSelf() != on) screen->SetActive(on);
}
}  // namespace

int GoToToliectController::StarsFor(float d) {
  // The limits apply to raw dirt, which grows by 20 a second off the target. A value of 0.1 gives
  // 4 stars, 0.6 gives 2, and 1.0, reached after about 0.05 seconds, gives none.
  if (d < 0.2f) return 4;
  // 0.4 up to 0.5 says "做得好" too, so it gets the stars of the band below.
  if (d < 0.5f) return 3;
  if (d < 0.7f) return 2;
  if (d < 0.8f) return 1;
  return 0;
}

// Shares the 0.5 limit with StarsFor, so the praise goes with 3 or 4 stars. Result picks the
// spoken clip by the same limit; change the three together.
const char* GoToToliectController::MessageFor(float d) { return d < 0.5f ? kGood : kTryAgain; }

void GoToToliectController::Awake() { Instate = this; }

void GoToToliectController::Start() {
  if (ds::Object* holder = ds::Find("SceneHelper")) sceneHelper = holder->GetComponent<SceneHelper>();
  timer = gameObject()->GetComponent<General::Timer>();
  // Without a SceneHelper the default, easy, stays. This has to come before initalize, which reads
  // isEasy.
  if (sceneHelper) isEasy = sceneHelper->isEasy;
  initalize();
}

void GoToToliectController::initalize() {
  const size_t shown = isEasy ? 0 : 1;
  for (size_t k = 0; k < LevelPlace.size(); ++k)
    if (LevelPlace[k]) LevelPlace[k]->SetActive(k == shown);
  CorrentPlace = isEasy ? RightPlace : RightPlaceHard;
}

void GoToToliectController::Update() {
  // Drawing comes before the logic, so a change made by GameLogic appears on the next frame.
  UIController();
  GameLogic();
}

ds::Image* GoToToliectController::Dirt() const { return (isEasy ? DirtyImage : DirtyImageHard).Get(); }

void GoToToliectController::UIController() {
  if (ds::Image* dirt = Dirt()) {
    // Dirt is the picture's opacity in percent: 35 gives an alpha of 0.35. A step past 100 is
    // pulled back here.
    if (dirtyValue < 100) {
      dirt->color.a = dirtyValue * 0.01f;
    } else {
      dirtyValue = 100;
      dirt->color.a = 1;
    }
  }
  // The bar is full at 100; a last step that takes power below zero is drawn as empty.
  if (powerBar) powerBar->fillAmount = power < 0 ? 0 : power * 0.01f;
  Show(IntroScreen, state == State::Intro);
  Show(MainScreen, state == State::Playing);
  Show(ResultScreen, state == State::Result);
}

void GoToToliectController::GameLogic() {
  // The finger counts only during play: the tap on 開始 and the taps on
  // the result screen neither spend power nor make dirt.
  if (state != State::Playing) return;
  const float dt = ds::Time::deltaTime;
  if (isTouch) {
    // Rates are per second of touch, whatever the frame rate: a power of 100 lasts about 10
    // seconds, and dirt can reach 100 after 5 seconds off the target.
    if (power > 0) power -= 10 * dt;
    else power = 0;
    if (isWrongplace) {
      if (dirtyValue < 100) dirtyValue += 20 * dt;
      else dirtyValue = 100;
    }
  }
  if (power <= 0) FinishGame();
}

void GoToToliectController::StartGame() {
  state = State::Playing;
  if (timer) timer->StartTiming();
}

void GoToToliectController::FinishGame() {
  // Lets only the first call through, so the result is worked out and submitted once.
  if (!finished_.First()) return;
  state = State::Result;
  // Stopped before Result reads the time for the record.
  if (timer) timer->Stop();
  Result();
}

void GoToToliectController::Result() {
  const float d = dirtyValue;
  NumberOfStar = StarsFor(d);
  resultMsg = MessageFor(d);
  if (ResultText) ResultText->text = resultMsg;
  // With 3 stars, indices 0 to 2 are shown and the rest are hidden.
  for (size_t k = 0; k < ResultStars.size(); ++k)
    if (ResultStars[k]) ResultStars[k]->SetActive(static_cast<int>(k) < NumberOfStar);
  if (resultVoice) {
    const auto& clip = d < 0.5f ? goodClip : tryAgainClip;
    if (clip) {
      resultVoice->clip = clip;
      resultVoice->Play();
    }
  }

  shell::GameRecord record;
  record.level = isEasy ? 0 : 1;
  record.score = NumberOfStar;
  record.seconds = timer ? timer->time : 0;
  // The detail is fixed: the line ends in ", --".
  record.Entry(" --");
  // record_ stays empty when Submit returns no line.
  if (auto line = record.Submit("GoToToliet")) record_ = *line;
}

void GoToToliectController::Back2Menu() { SceneHelper::Back2Menu(); }
