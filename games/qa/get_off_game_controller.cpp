/*
 * Runs a game of several questions in which answer pictures slide past one after another and the
 * OK button takes the one that has arrived. Initialize picks and checks the level and builds the
 * pictures; each question then passes through Start, Playing, End and Result, and NextLevel begins
 * another or files one record for the whole visit. GameLogic does the timing and grading, while
 * the sliding is driven from UIController, so both must be called every frame. They share
 * `currentAns`, the picture that is graded, and `answerObjs`, used as a ring.
 */
#include "games/qa/get_off_game_controller.h"

#include "games/qa/get_off_game_level_info.h"
#include "games/qa/scenery_display.h"
#include "games/qa/scenery_display.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/scene_helper.h"

namespace {
using T = GetOffGameController;

void Check(const T& g, ds::Validation& v) {
  if (g.getOffGameLevelInfos.size() < 2) v.Error("getOffGameLevelInfos", "needs the easy and the hard level");
  for (size_t i = 0; i < g.getOffGameLevelInfos.size(); ++i)
    if (!g.getOffGameLevelInfos[i] || !g.getOffGameLevelInfos[i]->level)
      v.Error("getOffGameLevelInfos[" + std::to_string(i) + "]", "no level holder with a level");
  // Written as a negated comparison so that a NaN is refused as well as zero and negative values.
  if (!(g.scrollOffset > 0)) v.Error("scrollOffset", "must be more than 0 seconds");
  if (auto f = qa::TemplateFault(g.answerPrefab, "", {"SceneryDisplay"}, {}); !f.empty()) v.Error("answerPrefab", f);
  // Pairs each reference with its field name, so one loop can check all five and report the one at
  // fault.
  const struct {
    const char* field;
    const ds::Ref<ds::Object>& obj;
  } places[] = {{"questionObj", g.questionObj},         {"finalAnswerObj", g.finalAnswerObj},
                {"endQuestionObj", g.endQuestionObj},   {"correctAnswerObj", g.correctAnswerObj},
                {"resultQuestionObj", g.resultQuestionObj}};
  for (const auto& p : places)
    if (!p.obj || !p.obj->GetComponent<SceneryDisplay>()) v.Error(p.field, "needs an object with a SceneryDisplay");
}

const auto reg = [] {
  ds::Register<T> r("GetOffGameController");
  qa::QuestionGame::RegisterFrame(r);
  r.Field("introObj", &T::introObj)
      .Field("gameplayObj", &T::gameplayObj)
      .Field("endObj", &T::endObj)
      .Field("resultObj", &T::resultObj)
      .Field("resultObj2", &T::resultObj2)
      .Field("questionObj", &T::questionObj)
      .Field("answerObj", &T::answerObj)
      .Field("finalAnswerObj", &T::finalAnswerObj)
      .Field("endQuestionObj", &T::endQuestionObj)
      .Field("correctAnswerObj", &T::correctAnswerObj)
      .Field("resultQuestionObj", &T::resultQuestionObj)
      .Field("starObj", &T::starObj)
      .Field("answerPrefab", &T::answerPrefab)
      .Field("starImage", &T::starImage)
      .Field("hollowStarImage", &T::hollowStarImage)
      .Field("dialogueText", &T::dialogueText)
      .Field("ResultText", &T::ResultText)
      .Field("confirmButton", &T::confirmButton)
      .Field("scrollOffset", &T::scrollOffset)
      .Field("getOffGameLevelInfos", &T::getOffGameLevelInfos)
      .Field("goodStar", &T::goodStar)
      .Field("wrongStar", &T::wrongStar)
      .Field("starParent", &T::starParent)
      .Method("ConfirmAnswer", &T::ConfirmAnswer)
      .Method("Confirm", &T::Confirm)
      .Method("NextLevel", &T::NextLevel)
      .Method("Back2Menu", &T::Back2Menu)
      .Validate(Check);
  return 0;
}();

constexpr const char* kWho = "Get Off Game";

float LocalX(const ds::Ref<ds::Object>& o) { return o ? o->transform().localPosition().x : 0; }

float Width(const ds::Object* o) {
  const ds::RectTransform* rt = o ? o->rectTransform() : nullptr;
  return rt ? rt->rect().width : 0;
}

// Only x changes; the height and depth given by the template are kept.
void SetLocalX(const ds::Ref<ds::Object>& o, float x) {
  if (!o) return;
  ds::Vector3 p = o->transform().localPosition();
  p.x = x;
  o->transform().SetLocalPosition(p);
}

// Returns a reference, so the empty name must be a static that outlives the call. CheckAnswer
// treats an empty name as no match.
const std::string& NameShown(const ds::Ref<ds::Object>& o) {
  static const std::string kNone;
  const SceneryDisplay* d = o ? o->GetComponent<SceneryDisplay>() : nullptr;
  return d ? d->sceneryName : kNone;
}
}  // namespace

void GetOffGameController::Initialize() {
  if (ds::Object* holder = ds::Find("SceneHelper")) sceneHelper = holder->GetComponent<SceneHelper>();
  // Without a scene helper the difficulty already set on the component stays in force.
  if (sceneHelper) isEasy = sceneHelper->isEasy;
  state = State::Intro;
  answerObjs.clear();
  currentQuestionIndex = 0;
  isCheck = canScroll = false;
  canClickOK = true;
  usedTime = previousScrollTime = 0;

  const size_t pick = isEasy ? 0 : 1;
  // A list too short for the chosen difficulty gives no level, which is then reported as
  // unplayable instead of being read out of range.
  currentLevelInfo = pick < getOffGameLevelInfos.size() ? getOffGameLevelInfos[pick] : nullptr;
  const GetOffGameLevel* level = PlayedLevel();
  const std::string fault = level ? GetOffGameLevelFault(*level) : "no level record";
  // An empty fault text means playable. A missing level always has a text, so `level` is
  // dereferenced below only when it exists.
  playable_ = fault.empty();
  totalQuestions = playable_ ? static_cast<int>(level->questions.size()) : 0;

  // The buttons are hooked before the early return, so an unplayable level can still be left:
  // EnterStart sends it to the final screen.
  Hook(okButton, "ConfirmAnswer", [this] { ConfirmAnswer(); });
  Hook(confirmButton, "Confirm", [this] { Confirm(); });
  Hook(nextLevelButton, "NextLevel", [this] { NextLevel(); });
  Hook(startButton, "EndIntro", [this] { EndIntro(); });

  if (!playable_) {
    ds::Debug::Log(std::string(kWho) + ": level " + std::to_string(pick) + " cannot be played: " + fault);
    return;
  }
  LoadAnswer();
}

const GetOffGameLevel* GetOffGameController::PlayedLevel() const {
  return currentLevelInfo ? currentLevelInfo->level.get() : nullptr;
}

// Valid only for a playable level and an index below totalQuestions. After the last question the
// index equals the total, so Back2Menu code must not call this.
const std::shared_ptr<Scenery>& GetOffGameController::Question() const {
  return PlayedLevel()->questions[static_cast<size_t>(currentQuestionIndex)];
}

const std::shared_ptr<Scenery>& GetOffGameController::PlaceOf(const ds::Ref<ds::Object>& o) {
  static const std::shared_ptr<Scenery> kNone;
  const SceneryDisplay* d = o ? o->GetComponent<SceneryDisplay>() : nullptr;
  return d ? d->scenery : kNone;
}

void GetOffGameController::ShowPlace(const ds::Ref<ds::Object>& o, const std::shared_ptr<Scenery>& place) {
  if (SceneryDisplay* d = o ? o->GetComponent<SceneryDisplay>() : nullptr) d->Show(place);
}

// Builds one picture per answer. The first keeps the template's position and is visible at once;
// with a width of 400 the others wait at x = -400.
void GetOffGameController::LoadAnswer() {
  const auto& answers = PlayedLevel()->answers;
  ds::Debug::Log(std::to_string(answers.size()));
  if (!answerPrefab || !answerPrefab->Root() || !answerObj) return;
  const float w = Width(answerPrefab->Root());
  for (size_t i = 0; i < answers.size(); ++i) {
    ds::Object* o = ds::Instantiate(answerPrefab->Root(), answerObj.Get());
    ShowPlace(o, answers[i]);
    answerObjs.emplace_back(o);
    ds::Debug::Log(std::to_string(answerObjs.size()));
    if (i > 0) SetLocalX(o, -w);  // waiting one width left of the window
  }
  // The first child stands as the answer until the first scroll, so an OK pressed before then
  // grades that picture.
  currentAns = answerObj->GetChild(0);
}

void GetOffGameController::EnterStart() {
  // A level that cannot be played goes to the final screen: no record.
  state = playable_ ? State::Start : State::Back2Menu;
}

void GetOffGameController::LoadQuestion() {
  ShowPlace(questionObj, Question());
  state = State::Playing;
}

void GetOffGameController::GameLogic() {
  switch (state) {
    // Runs once for each question. The scroll clock starts here too, so with a scrollOffset of 3
    // and a start at 10.0 the first slide begins once the time has passed 13.0.
    case State::Start:
      isCheck = canScroll = false;
      canClickOK = true;
      previousScrollTime = usedTime = ds::Time::time;
      LoadQuestion();
      break;
    case State::Playing:
      qa::SetPressable(okButton, canClickOK);
      break;
    case State::End:
      // End lasts many frames; without the flag every one would add a star and another log entry.
      if (!isCheck) {
        isCheck = true;
        usedTime = ds::Time::time - usedTime;
        CheckAnswer();
      }
      break;
    default:
      break;
  }
}

// Holds a picture until scrollOffset seconds have passed since the last change, then starts the
// next slide; on the frames between it carries the running slide on. The offset therefore covers
// both the slide and the rest after it.
void GetOffGameController::ControlScrollAndHold() {
  if (ds::Time::time - previousScrollTime > scrollOffset) {
    canScroll = false;
    // The picture that left last time goes back to the waiting place on the left. This must come
    // before LoadScrollObjs, which makes currentAnsObj name another picture; on the first round
    // there is none yet.
    if (currentAnsObj) SetLocalX(currentAnsObj, -Width(currentAnsObj.Get()));
    previousScrollTime = ds::Time::time;
    LoadScrollObjs();
    canScroll = true;
    ScrollScenery();
  } else if (canScroll) {
    ScrollScenery();
  }
}

// Turns the ring by one. From A, B, C it takes A as leaving and B as arriving and leaves B, C, A,
// so the next call pairs B with C. With a single picture both are that picture.
void GetOffGameController::LoadScrollObjs() {
  if (answerObjs.empty()) return;
  currentAnsObj = answerObjs.front();
  answerObjs.pop_front();
  nextAnsObj = answerObjs.empty() ? currentAnsObj : answerObjs.front();
  answerObjs.push_back(currentAnsObj);
  // The arriving picture counts as the answer from the start of its slide; ScrollScenery closes
  // the OK button until it is in place.
  currentAns = nextAnsObj;
  ds::Debug::Log("current = " + (currentAnsObj ? currentAnsObj->name : std::string("none")));
  ds::Debug::Log("next = " + (nextAnsObj ? nextAnsObj->name : std::string("none")));
  ds::Debug::Log("current ans = " + (currentAns ? currentAns->name : std::string("none")));
}

// Moves both pictures one kStep to the right on each call. The button opens only on a call that
// finds the leaving picture a full width away: with a width of 400 and a step of 10 that takes 40
// moves, and the 41st call opens it.
void GetOffGameController::ScrollScenery() {
  canClickOK = false;
  // The half-unit margin keeps a rounding remainder such as -0.3 from adding one more whole step
  // and carrying the picture past its place.
  if (LocalX(nextAnsObj) < -0.5f) SetLocalX(nextAnsObj, LocalX(nextAnsObj) + kStep);
  if (LocalX(currentAnsObj) < Width(currentAnsObj.Get())) SetLocalX(currentAnsObj, LocalX(currentAnsObj) + kStep);
  else canClickOK = true;
}

void GetOffGameController::CheckAnswer() {
  // Compares the names on show. The test for an empty name matters because two missing displays
  // would otherwise be equal and earn a star.
  const bool right = !NameShown(questionObj).empty() && NameShown(questionObj) == NameShown(currentAns);
  isCorrect = right;
  if (starObj) starObj->sprite = right ? starImage : hollowStarImage;
  const std::shared_ptr<ds::Prefab>& mark = right ? goodStar : wrongStar;
  if (mark && mark->Root()) ds::Instantiate(mark->Root(), starParent.Get());
  if (right) ++totalStar;
  ds::Debug::Log(right ? "Correct!" : "Wrong!");
  const Scenery* chosen = PlaceOf(currentAns).get();
  // Adds chosen number, asked number and result: choosing 3 when 5 was asked gives 3:5:F, and a
  // missing choice is written as -1.
  log += std::to_string(chosen ? chosen->answerNo : -1) + ":" + std::to_string(Question()->answerNo) + ":" +
         (right ? "T" : "F");
  // The bar goes between entries only, so three questions may read 2:2:T|3:5:F|1:1:T.
  if (currentQuestionIndex < totalQuestions - 1) log += "|";
}

void GetOffGameController::NextLevel() {
  if (state != State::Result) return;  // one question per press, however fast the taps
  state = State::Start;
  // With three questions the index goes 1, 2, 3; at 3 the return below is not taken and the state
  // set above is replaced by Back2Menu.
  ++currentQuestionIndex;
  if (currentQuestionIndex < totalQuestions) return;
  if (nextLevelButton && nextLevelButton->gameObject()->childCount() > 0)
    if (auto* label = nextLevelButton->gameObject()->GetChild(0)->GetComponent<ds::Text>()) label->text = kDone;
  // Guards the filing, so the visit gives one record with the total of stars; the log of all
  // questions goes in as a single entry.
  if (finished_.First()) {
    shell::GameRecord record;
    record.level = isEasy ? 0 : 1;
    record.score = totalStar;
    record.seconds = usedTime;
    record.secondsFormat = shell::GameRecord::Seconds::Truncated;
    if (!log.empty()) record.Entry(log);
    if (std::optional<std::string> line = record.Submit(kWho)) record_ = std::move(*line);
  }
  state = State::Back2Menu;
}

void GetOffGameController::Back2Menu() { SceneHelper::Back2Menu(); }

// Writes the text only when it differs, because UIController repeats the call every frame.
void GetOffGameController::SetText(const ds::Ref<ds::Text>& label, const char* text) {
  if (label && label->text != text) label->text = text;
}

// Shows the objects of the current state. Start has no case, because GameLogic passes through it
// to Playing within one call.
void GetOffGameController::UIController() {
  switch (state) {
    case State::Intro:
      qa::Show(answerObj, false);
      qa::Show(gameplayObj, false);
      qa::Show(endObj, false);
      qa::Show(resultObj, false);
      break;
    case State::Playing:
      qa::Show(answerObj, true);
      qa::Show(gameplayObj, true);
      qa::Show(resultObj, false);
      qa::Show(introObj, false);
      // Called only here, so the pictures stand still in every state but Playing.
      ControlScrollAndHold();
      break;
    case State::End:
      qa::Show(answerObj, false);
      qa::Show(gameplayObj, false);
      qa::Show(endObj, true);
      ShowPlace(endQuestionObj, Question());
      // The sliding pictures are hidden now, so the chosen place is shown on a display of its own.
      ShowPlace(finalAnswerObj, PlaceOf(currentAns));
      break;
    case State::Result:
      qa::Show(resultObj, true);
      qa::Show(endObj, false);
      SetText(dialogueText, isCorrect ? kWellDone : kKeepTrying);
      ShowPlace(correctAnswerObj, Question());
      ShowPlace(resultQuestionObj, Question());
      break;
    case State::Back2Menu:
      qa::Show(resultObj, false);
      // An unplayable level comes here straight from the intro without passing Playing, so the
      // intro has to be hidden here as well.
      qa::Show(introObj, false);
      qa::Show(resultObj2, true);
      if (ResultText) {
        if (totalStar > 0) {
          // Built once and kept: no more grading happens in this state, so the total is final.
          if (shownCount_.empty()) shownCount_ = shell::ReplaceAll(kStars, "{0}", shell::CountText(totalStar));
          if (ResultText->text != shownCount_) ResultText->text = shownCount_;
        } else {
          SetText(ResultText, kNoStar);
        }
      }
      break;
    default:
      break;
  }
}
