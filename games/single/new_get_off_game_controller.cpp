/*
 * Runs a ride round a loop of places in which the player calls a stop at the wanted one. While a
 * stage is playing, GameLogic waits until the timer passes waitingTime, then ChangeLocation plays
 * the scroll and moves the place indices on. FinishGame takes a call, GoToEnd judges it after a
 * delay, AnswerGame shows the result, and NextStage starts another stage or submits the record.
 * The flags isAns and judged_ keep these steps in order, and playable_ guards the code that
 * indexes into the level.
 */
#include "games/single/new_get_off_game_controller.h"

#include "games/qa/get_off_game_level.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/menu_controller.h"
#include "shell/scene_helper.h"
#include "shell/timer.h"

namespace {
using T = NewGetOffGameController;

// Result copies the sprite of this same image to the result picture, so a template without one
// could not show the outcome.
bool MarkHasPicture(const std::shared_ptr<ds::Prefab>& mark) {
  return mark && mark->Root() && mark->Root()->GetComponentInChildren<ds::Image>(true);
}

void Check(const T& c, ds::Validation& v) {
  if (!c.getoffEasyLevel) v.Error("getoffEasyLevel", "no level");
  if (!c.getoffHardLevel) v.Error("getoffHardLevel", "no level");
  if (!c.oldAnswerImg) {
    v.Error("oldAnswerImg", "no scrolling picture");
  } else {
    // ChangeLocation reads this animator to know when a scroll is over.
    const auto* anim = c.oldAnswerImg->gameObject()->GetComponent<ds::Animator>();
    if (!anim || !anim->controller) v.Error("oldAnswerImg", "needs an Animator with its scroll");
  }
  if (!MarkHasPicture(c.star)) v.Error("star", "the mark template needs an image");
  if (!MarkHasPicture(c.nonStar)) v.Error("nonStar", "the mark template needs an image");
  if (!c.StarPanel) v.Error("StarPanel", "no place for the marks");
  if (!c.timer) v.Error("timer", "no timer: the stops have no clock");
  if (!(c.stopTime > 0)) v.Error("stopTime", "must be above 0");
}

const auto reg = ds::Register<T>("NewGetOffGameController")
                     .Field("IntroScreen", &T::IntroScreen)
                     .Field("MainScreen", &T::MainScreen)
                     .Field("EndScreen", &T::EndScreen)
                     .Field("ResultScreen", &T::ResultScreen)
                     .Field("Back2MenuScreen", &T::Back2MenuScreen)
                     .Field("resultTxt", &T::resultTxt)
                     .Field("QuestionImg1", &T::QuestionImg1)
                     .Field("QuestionImg2", &T::QuestionImg2)
                     .Field("QuestionImg3", &T::QuestionImg3)
                     .Field("AnswerImg", &T::AnswerImg)
                     .Field("RealAnswerImg", &T::RealAnswerImg)
                     .Field("nextAnswerImg", &T::nextAnswerImg)
                     .Field("oldAnswerImg", &T::oldAnswerImg)
                     .Field("ResultStarImg", &T::ResultStarImg)
                     .Field("FinishBtn", &T::FinishBtn)
                     .Field("GetoffDialog", &T::GetoffDialog)
                     .Field("GetoffSound", &T::GetoffSound)
                     .Field("star", &T::star)
                     .Field("nonStar", &T::nonStar)
                     .Field("StarPanel", &T::StarPanel)
                     .Field("getoffEasyLevel", &T::getoffEasyLevel)
                     .Field("getoffHardLevel", &T::getoffHardLevel)
                     .Field("timer", &T::timer)
                     .Field("stopTime", &T::stopTime)
                     .Method("StartGame", &T::StartGame)
                     .Method("FinishGame", &T::FinishGame)
                     .Method("AnswerGame", &T::AnswerGame)
                     .Method("NextStage", &T::NextStage)
                     .Method("Back2Menu", &T::Back2Menu)
                     .Validate(Check);

// Pages are switched only on a real difference, so repeated calls cost little.
void Show(const ds::Ref<ds::Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
void SetPicture(const ds::Ref<ds::Image>& img, const std::shared_ptr<Scenery>& place) {
  if (img && place && img->sprite != place->image) img->sprite = place->image;
}
}  // namespace

int NewGetOffGameController::Places() const {
  return correctgetoffLevel ? static_cast<int>(correctgetoffLevel->answers.size()) : 0;
}

float NewGetOffGameController::TimerReading() const { return timer ? timer->time : 0; }

void NewGetOffGameController::Initialize() {
  if (ds::Object* holder = ds::Find("SceneHelper")) sceneHelper = holder->GetComponent<SceneHelper>();
  // Without a SceneHelper, isEasy keeps the value it already has.
  if (sceneHelper) isEasy = sceneHelper->isEasy;
  correctgetoffLevel = isEasy ? getoffEasyLevel : getoffHardLevel;
  ChangeStatePage();
  const std::string fault = correctgetoffLevel ? GetOffGameLevelFault(*correctgetoffLevel) : "no level";
  // An empty fault text means the level can be played. ShowPlaces, Result and LogStop index into
  // the level without further checks once this is true.
  playable_ = fault.empty();
  if (!playable_) ds::Debug::Log("GetOffJourney: the level cannot be played (" + fault + ")");
  totalStage = correctgetoffLevel ? static_cast<int>(correctgetoffLevel->questions.size()) : 0;
  // One slot per stage, indexed by nowStage; Result writes them and ResultEnd reads them.
  myAnsList.assign(static_cast<size_t>(totalStage), 0);
  myAnsCurrectList.assign(static_cast<size_t>(totalStage), std::string());
  if (oldAnswerImg) oldAnswerImg->gameObject()->SetActive(false);
  const int L = Places();
  // Never L - 1: the ride does not start at the last place of the loop.
  const int r = L >= 2 ? ds::Random::Range(0, L - 1) : 0;
  // With 5 places and r = 3, the current and old place are 3 and the next is 4. The wrap to 0 is
  // needed only when there are fewer than two places.
  nowAnswer = oldAnswer = r;
  NextAnswer = r + 1 >= L ? 0 : r + 1;
}

void NewGetOffGameController::Update() {
  UIController();
  GameLogic();
  // After the logic, so the window and the call button show this frame's
  // ride: a scroll that starts now takes the button away before the next
  // tap, and a scroll that ends now shows the new place at once.
  ShowPlaces();
  if (FinishBtn) {
    FinishBtn->interactable = !isScroll;
    // Faded while the bus moves, so the child sees when a call is taken.
    if (auto* look = FinishBtn->gameObject()->GetComponent<ds::CanvasGroup>()) look->alpha = isScroll ? 0.45f : 1;
  }
}

void NewGetOffGameController::ChangeStatePage() {
  Show(IntroScreen, state == State::Intro);
  Show(MainScreen, state == State::Playing);
  Show(EndScreen, state == State::End);
  Show(ResultScreen, state == State::Result);
  Show(Back2MenuScreen, state == State::Back2Menu);
}

// Runs twice per frame, once before and once after the logic; SetPicture skips sprites that are
// already right.
void NewGetOffGameController::ShowPlaces() {
  if (!playable_) return;
  const auto& level = *correctgetoffLevel;
  const auto& destination = level.questions[static_cast<size_t>(nowStage)];
  // The destination stays the same for the whole stage, while the window pictures below follow the
  // bus.
  SetPicture(QuestionImg1, destination);
  SetPicture(QuestionImg2, destination);
  SetPicture(QuestionImg3, destination);
  SetPicture(AnswerImg, level.answers[static_cast<size_t>(nowAnswer)]);
  SetPicture(RealAnswerImg, level.answers[static_cast<size_t>(nowAnswer)]);
  SetPicture(nextAnswerImg, level.answers[static_cast<size_t>(NextAnswer)]);
  SetPicture(oldAnswerImg, level.answers[static_cast<size_t>(oldAnswer)]);
}

void NewGetOffGameController::UIController() {
  // Pages change only here and in Initialize, so a new state set by a button shows on the next
  // update.
  if (state != oldstate) {
    ChangeStatePage();
    oldstate = state;
  }
  ShowPlaces();
  // Rebuilt only when the count changes, so an idle frame allocates nothing.
  if (resultTxt && shownStars_ != totalStar) {
    shownStars_ = totalStar;
    // Zero stars gives the encouraging text; otherwise the count takes the place of {0} in the
    // message.
    resultTxt->text = totalStar <= 0 ? std::string(kTryAgain)
                                     : shell::ReplaceAll(kStars, "{0}", shell::CountText(totalStar));
  }
}

void NewGetOffGameController::GameLogic() {
  if (state != State::Playing || !playable_) return;
  // Once a call is taken, the clock no longer starts a scroll, so the bus does not drive on while
  // the judgement is pending.
  if (!isAns) {
    // With a stopTime of 3 and an arrival at reading 10, the bus stands until the reading goes
    // above 13.
    if (TimerReading() <= waitingTime) {
      isScroll = false;
      return;
    }
    isScroll = true;
    ChangeLocation();
  } else if (isScroll) {
    ChangeLocation();  // a scroll under way is finished; no new one starts
  }
}

void NewGetOffGameController::ChangeLocation() {
  ds::Animator* scroll = oldAnswerImg ? oldAnswerImg->gameObject()->GetComponent<ds::Animator>() : nullptr;
  // A scroll takes several calls. The first only switches the picture on and returns, later ones
  // return until the animation has run through once, and the last one hides the picture and moves
  // the bus.
  if (oldAnswerImg && !oldAnswerImg->gameObject()->activeSelf()) {
    oldAnswerImg->gameObject()->SetActive(true);  // its scroll starts from the beginning
    return;
  }
  // With no animator this test is skipped, and the move is completed on the call after the picture
  // was switched on.
  if (scroll && scroll->GetCurrentStateInfo(0).normalizedTime < 1) return;
  if (oldAnswerImg) oldAnswerImg->gameObject()->SetActive(false);
  isScroll = false;
  // The indices move only after the scroll, so until then nowAnswer is the place being left. With
  // 5 places and NextAnswer at 4, the bus now stands at 4 and NextAnswer becomes 0.
  nowAnswer = oldAnswer = NextAnswer;
  NextAnswer = NextAnswer + 1 >= Places() ? 0 : NextAnswer + 1;
  // Counted from the arrival, so the length of the scroll does not shorten the stop.
  waitingTime = TimerReading() + stopTime;
  LogStop();
}

void NewGetOffGameController::LogStop() const {
  // What the window shows, for logs and playscripts (the pictures carry
  // the place's name on a sign).
  if (!playable_) return;
  ds::Debug::Log("GetOffJourney: stage " + std::to_string(nowStage + 1) + ": the bus stands at " +
                 correctgetoffLevel->answers[static_cast<size_t>(nowAnswer)]->name);
}

// Used for the first stage and again by NextStage. Clearing judged_ allows a new call and a new
// judgement, while the place indices are left alone.
void NewGetOffGameController::StartGame() {
  state = State::Playing;
  judged_ = false;
  if (timer) timer->StartTiming();
  // Read after StartTiming, so the deadline is measured on the clock as it stands once started.
  waitingTime = TimerReading() + stopTime;
  LogStop();
}

void NewGetOffGameController::FinishGame() {
  // Once per stage: a second call before the stage is judged, or any call
  // after it, is ignored.
  if (isAns || judged_ || !playable_) return;
  if (GetoffDialog) GetoffDialog->SetActive(true);
  if (GetoffSound) GetoffSound->Play();
  // The delay leaves the dialog and its sound time before the end screen; isAns blocks further
  // calls until GoToEnd runs.
  Invoke(&NewGetOffGameController::GoToEnd, kJudgeDelay);
  isAns = true;
}

void NewGetOffGameController::GoToEnd() {
  state = State::End;
  if (timer) timer->Stop();
  // Cleared for the next stage. Result sets judged_ in the same call, so FinishGame stays blocked
  // until StartGame.
  isAns = false;
  if (GetoffDialog) GetoffDialog->SetActive(false);
  Result();
}

void NewGetOffGameController::Result() {
  if (judged_ || !playable_) return;
  judged_ = true;
  const auto& level = *correctgetoffLevel;
  // Compares answer numbers, not list positions, because questions and answers are separate lists.
  // Two places with the same number would both be right.
  const bool right = level.questions[static_cast<size_t>(nowStage)]->answerNo ==
                     level.answers[static_cast<size_t>(nowAnswer)]->answerNo;
  if (right) ++totalStar;
  const auto& mark = right ? star : nonStar;
  if (mark && mark->Root()) {
    // Adds one mark per judged stage under StarPanel, so the row grows as the journey goes on.
    ds::Instantiate(mark->Root(), StarPanel.Get());
    const auto* picture = mark->Root()->GetComponentInChildren<ds::Image>(true);
    if (ResultStarImg && picture) ResultStarImg->sprite = picture->sprite;
  }
  myAnsCurrectList[static_cast<size_t>(nowStage)] = right ? "T" : "F";
  // Stores the index into answers, not the answer number; ResultEnd translates it.
  myAnsList[static_cast<size_t>(nowStage)] = nowAnswer;
}

void NewGetOffGameController::AnswerGame() { state = State::Result; }

void NewGetOffGameController::NextStage() {
  // One step per judged stage: a double tap on the button moves on once.
  if (!judged_) return;
  // With 3 stages, stages 0 and 1 lead to the next one, and stage 2 ends the journey.
  if (nowStage < totalStage - 1) {
    ++nowStage;
    StartGame();  // the bus goes on from where the child got off
    return;
  }
  // judged_ stays set here, so a further tap comes this way again; ended_ keeps the record from
  // being submitted twice.
  state = State::Back2Menu;
  ResultEnd();
  if (timer) timer->Stop();
}

void NewGetOffGameController::ResultEnd() {
  if (!ended_.First()) return;
  shell::GameRecord record;
  record.level = isEasy ? 0 : 1;
  record.score = totalStar;
  record.seconds = TimerReading();
  // The level exists here: NextStage needs judged_, which Result sets only for a playable level.
  const auto& level = *correctgetoffLevel;
  for (int i = 0; i < totalStage; ++i) {
    const size_t s = static_cast<size_t>(i);
    // One entry per stage holds the wanted number, the chosen number and the verdict: wanting 4
    // and getting off at 2 gives "4:2:F".
    record.Entry(std::to_string(level.questions[s]->answerNo) + ":" +
                 std::to_string(level.answers[static_cast<size_t>(myAnsList[s])]->answerNo) + ":" +
                 myAnsCurrectList[s]);
  }
  // The journey's id is G16. Opened other than through the menu's table
  // (a practice list), the context still holds the last game's realid:
  // such a ride is not posted under another game's id.
  const SceneHelper* context = SceneHelper::sc.Get();
  // With no context at all the check is skipped and the record is still submitted.
  if (context) {
    const int realid = context->realid;
    const bool known = realid >= 0 && realid < static_cast<int>(MenuController::gameRealid.size());
    // The range test comes first, so an unknown realid is never used as an index.
    if (!known || MenuController::Instate.gameRealid[static_cast<size_t>(realid)] != kGameId) {
      ds::Debug::Log("GetOffJourney: not opened as the minibus game (realid " + std::to_string(realid) +
                     "); no record");
      return;
    }
  }
  // record_ changes only when Submit returns a line.
  if (auto line = record.Submit("GetOffJourney")) record_ = *line;
}

void NewGetOffGameController::Back2Menu() { SceneHelper::Back2Menu(); }
