/*
 * Runs one visit to the shoe-matching scene as a state machine that GameLogic and UIController
 * both read. Start clears the round and builds girls and shoes from the chosen level, Playing
 * waits until every girl wears one shoe, End times and grades the answer, Result posts the record
 * and shows the count, and Back2Menu leaves. ConfirmAnswer, Confirm and EndLevel change only
 * `state`; the next GameLogic call does the work. Because a state lasts many frames, `isCheck`,
 * `isSetLog` and `leaving_` keep its one-time steps from repeating.
 */
#include "games/qa/change_shoes_game_controller.h"

#include "games/qa/change_shoes_game_cards.h"
#include "games/qa/girl_display.h"
#include "games/qa/level_info.h"
#include "games/qa/shoe_display.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shell/game_record.h"
#include "shell/scene_helper.h"

namespace {
using T = ChangeShoesGameController;

// Content rules of the scene. The child indexes must agree with Reset, which takes child 0 for
// easy and child 1 for hard.
void Check(const T& g, ds::Validation& v) {
  for (int i = 0; i < 2; ++i) {
    ds::Object* holder = g.levelObj ? g.levelObj->GetChild(i) : nullptr;
    const LevelInfo* info = holder ? holder->GetComponent<LevelInfo>() : nullptr;
    if (!info || !info->level)
      v.Error("levelObj", std::string("no ") + (i == 0 ? "easy" : "hard") + " level (child " + std::to_string(i) +
                              " with a LevelInfo naming a level)");
  }
  if (!g.questionObj || g.questionObj->tag != "Question") v.Error("questionObj", "the girls' parent must be tagged 'Question'");
  if (!qa::TreeHasObject(g, ChangeShoesGameDragHandler::kDragLayer))
    v.Error("", std::string("no drag layer '") + ChangeShoesGameDragHandler::kDragLayer + "' in the scene");
  if (auto f = qa::TemplateFault(g.girlPrefab, "", {"GirlDisplay", "ChangeShoesGameDropHandler"}, {}); !f.empty())
    v.Error("girlPrefab", f);
  if (auto f = qa::TemplateFault(g.shoePrefab, "Shoe", {"ShoeDisplay", "ChangeShoesGameDragHandler", "CanvasGroup"}, {});
      !f.empty())
    v.Error("shoePrefab", f);
  if (!g.resultBoxObj || !g.resultBoxObj->parent()) v.Error("resultBoxObj", "needs a parent: the star panel");
}

// Initialising `reg` runs the lambda, which registers the class. The method names must match those
// given to Hook in Initialize, or a button bound in the scene would run its operation twice per
// click.
const auto reg = [] {
  ds::Register<T> r("ChangeShoesGameController");
  qa::QuestionGame::RegisterFrame(r);
  r.Field("introductionObj", &T::introductionObj)
      .Field("gamePlayObj", &T::gamePlayObj)
      .Field("resultObj", &T::resultObj)
      .Field("levelObj", &T::levelObj)
      .Field("questionObj", &T::questionObj)
      .Field("answerObj", &T::answerObj)
      .Field("resultBoxObj", &T::resultBoxObj)
      .Field("girlPrefab", &T::girlPrefab)
      .Field("shoePrefab", &T::shoePrefab)
      .Field("starPrefab", &T::starPrefab)
      .Field("hollowStarPrefab", &T::hollowStarPrefab)
      .Field("confirmButton", &T::confirmButton)
      .Field("resultText", &T::resultText)
      .Method("ConfirmAnswer", &T::ConfirmAnswer)
      .Method("Confirm", &T::Confirm)
      .Method("EndLevel", &T::EndLevel)
      .Validate(Check);
  return 0;
}();

constexpr const char* kWho = "Change Shoes Game";

// Null when the template or its root is missing, so callers test the result before using it.
ds::Object* Make(const std::shared_ptr<ds::Prefab>& from, const ds::Ref<ds::Object>& parent) {
  return from && from->Root() ? ds::Instantiate(from->Root(), parent.Get()) : nullptr;
}

void DestroyAll(std::vector<ds::Ref<ds::Object>>& list) {
  for (auto& o : list)
    if (o) ds::Destroy(o.Get());
  list.clear();
}

ds::Object* ParentOf(const ds::Ref<ds::Object>& o) { return o ? o->parent() : nullptr; }

void Show(ds::Object* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// The shoe a girl wears: the first shoe card in her holder.
ShoeDisplay* WornShoe(const GirlDisplay& girl) {
  ds::Object* holder = girl.ShoeHolder();
  for (const auto& child : holder->children())
    if (child->tag == ChangeShoesGameDragHandler::kCardTag)
      if (auto* shoe = child->GetComponent<ShoeDisplay>()) return shoe;
  return nullptr;
}

// Counts by tag alone, so a second shoe dropped on the same girl shows up as 2, where WornShoe
// would just return the first.
int ShoesWorn(const GirlDisplay& girl) {
  int n = 0;
  for (const auto& child : girl.ShoeHolder()->children())
    if (child->tag == ChangeShoesGameDragHandler::kCardTag) ++n;
  return n;
}
}  // namespace

void ChangeShoesGameController::Initialize() {
  state = State::Intro;
  questionGirlObjs.clear();
  answerObjs.clear();
  starObjs.clear();
  Hook(okButton, "ConfirmAnswer", [this] { ConfirmAnswer(); });
  Hook(confirmButton, "Confirm", [this] { Confirm(); });
  Hook(nextLevelButton, "EndLevel", [this] { EndLevel(); });
  Hook(startButton, "EndIntro", [this] { EndIntro(); });
}

// Null until Reset has found a level holder. LoadQuestion and LoadAnswer use the result unchecked,
// so GameLogic tests it before calling them.
const Level* ChangeShoesGameController::PlayedLevel() const {
  return currentLevelInfo ? currentLevelInfo->level.get() : nullptr;
}

void ChangeShoesGameController::Reset() {
  // Without a game context the current `isEasy` is kept, so the scene still has a mode to play.
  isEasy = qa::ContextIsEasy(isEasy);
  usedTime = 0;
  isCheck = false;
  isSetLog = false;
  starCount = 0;
  record_.clear();
  currentLevelInfo = nullptr;
  if (ds::Object* holder = levelObj ? levelObj->GetChild(isEasy ? 0 : 1) : nullptr)
    currentLevelInfo = holder->GetComponent<LevelInfo>();
  const Level* level = PlayedLevel();
  totalAnswer = level ? static_cast<int>(level->answers.size()) : 0;
  DestroyAll(questionGirlObjs);
  DestroyAll(starObjs);
  DestroyAll(answerObjs);
}

void ChangeShoesGameController::LoadQuestion() {
  for (const auto& girl : PlayedLevel()->questionGirls) {
    ds::Object* o = Make(girlPrefab, questionObj);
    if (!o) continue;
    if (auto* display = o->GetComponent<GirlDisplay>()) {
      // The record has to be set before Apply, which fills the display from it.
      display->girl = girl;
      display->Apply();
    }
    questionGirlObjs.emplace_back(o);
  }
}

void ChangeShoesGameController::LoadAnswer() {
  for (const auto& shoe : PlayedLevel()->answers) {
    ds::Object* o = Make(shoePrefab, answerObj);
    if (!o) continue;
    if (auto* display = o->GetComponent<ShoeDisplay>()) {
      display->shoe = shoe;
      display->Apply();
    }
    answerObjs.emplace_back(o);
  }
}

bool ChangeShoesGameController::IsAllQuestionAnswered() const {
  // A shoe being dragged is on no girl yet, and with no girls the loop below would pass without
  // checking anything.
  if (ChangeShoesGameDragHandler::item || questionGirlObjs.empty()) return false;
  // Every girl wears exactly one shoe (the count of shoes left in the row
  // alone would pass a girl with two and one with none).
  for (const auto& o : questionGirlObjs) {
    const GirlDisplay* girl = o ? o->GetComponent<GirlDisplay>() : nullptr;
    if (!girl || ShoesWorn(*girl) != 1) return false;
  }
  return true;
}

void ChangeShoesGameController::GameLogic() {
  switch (state) {
    case State::Start: {
      Reset();
      const Level* level = PlayedLevel();
      // Each girl needs a shoe of her own: three girls with two shoes could never all be answered,
      // and OK would stay locked.
      if (!level || level->questionGirls.empty() || level->answers.size() < level->questionGirls.size()) {
        // Broken content (also caught by the content check): nothing to play,
        // nothing to record; the child goes back to the menu.
        ds::Debug::Log(std::string(kWho) + ": level " + (isEasy ? "0" : "1") +
                       " has no girls or fewer shoes than girls; it cannot be played");
        state = State::Back2Menu;
        break;
      }
      LoadQuestion();
      LoadAnswer();
      state = State::Playing;
      // While playing, `usedTime` holds the start time; End turns it into a duration.
      usedTime = ds::Time::time;
      break;
    }
    case State::Playing:
      // Set again on each call, so taking a shoe off a girl locks OK once more.
      qa::SetPressable(okButton, IsAllQuestionAnswered());
      break;
    case State::End:
      if (!isCheck) {
        // Started at 10 and confirmed at 34 gives 24. This must run once and before CheckAnswer,
        // which copies `usedTime` into the record and sets `isCheck`.
        usedTime = ds::Time::time - usedTime;
        CheckAnswer();
      }
      break;
    case State::Result:
      UploadOnce();
      LoadResult();
      break;
    case State::Back2Menu:
      if (leaving_.First()) {
        // Left from the stars (返回主目錄 before 睇結果): the graded game still counts.
        if (isCheck) UploadOnce();
        ds::Debug::Log("HI" + (SceneHelper::sc ? SceneHelper::sc->log : std::string()));
        SceneHelper::Back2Menu();
      }
      break;
    default:
      break;
  }
}

void ChangeShoesGameController::UploadOnce() {
  if (isSetLog) return;
  // Set before the context is tested, so a visit without a context or record is not tried again.
  // The line itself reached the context in CheckAnswer.
  isSetLog = true;
  if (SceneHelper* context = SceneHelper::sc.Get(); context && !record_.empty()) context->Upload();
}

// Grades the girls in child order, adding a record entry and a star mark for each. With four girls
// and three right there are four marks and a score of 3.
void ChangeShoesGameController::CheckAnswer() {
  isCheck = true;
  shell::GameRecord record;
  record.level = isEasy ? 0 : 1;
  record.secondsFormat = shell::GameRecord::Seconds::Truncated;
  record.seconds = usedTime;
  ds::Object* girls = ds::FindWithTag("Question");
  if (!girls) girls = questionObj.Get();
  const int n = girls ? girls->childCount() : 0;
  for (int i = 0; i < n; ++i) {
    const GirlDisplay* girl = girls->GetChild(i)->GetComponent<GirlDisplay>();
    if (!girl) continue;
    const ShoeDisplay* shoe = WornShoe(*girl);
    // A girl without a shoe is wrong, recorded with shoe -1.
    const bool right = shoe && girl->correctShoeName == shoe->shoeName;
    // The entry pairs the girl's number with the number of the shoe she wears: girl 2 in shoe 5
    // gives {2, 5}. A missing girl record also gives -1.
    record.Entry({girl->girl ? girl->girl->answerNo : -1, shoe && shoe->shoe ? shoe->shoe->answerNo : -1}, right);
    ds::Debug::Log(std::string("CheckAnswer: ") + (right ? "True" : "False"));
    LoadStar(right);
  }
  // Read only after the loop, because LoadStar raises `starCount` for each right answer.
  record.score = starCount;
  // Without a line `record_` stays empty, and UploadOnce then posts nothing.
  if (std::optional<std::string> line = record.ForCurrentGame(kWho)) {
    record_ = *line;
    SceneHelper::sc->log = record_;
  }
}

void ChangeShoesGameController::LoadStar(bool isCorrect) {
  ds::Object* mark = Make(isCorrect ? starPrefab : hollowStarPrefab, resultBoxObj);
  if (mark) {
    mark->SetActive(true);
    starObjs.emplace_back(mark);
  }
  // Counted even when no mark could be made, so the score does not depend on the star templates.
  if (isCorrect) ++starCount;
}

void ChangeShoesGameController::LoadResult() {
  if (!resultText) return;
  // Built once: the result screen repeats this every frame.
  if (shownResult_.empty())
    shownResult_ = starCount > 0 ? shell::ReplaceAll(kStars, "{0}", shell::CountText(starCount)) : kTryAgain;
  if (resultText->text != shownResult_) resultText->text = shownResult_;
}

// Sets visibility from `state` alone, so repeating it each frame is harmless. `resultBoxObj` holds
// the marks, and its parent is the star panel, which is what gets shown or hidden.
void ChangeShoesGameController::UIController() {
  switch (state) {
    case State::Playing:
      qa::ShowObjectOf(okButton.Get(), true);
      qa::Show(answerObj, true);
      qa::Show(resultObj, false);
      Show(ParentOf(resultBoxObj), false);
      qa::Show(introductionObj, false);
      qa::Show(gamePlayObj, true);
      break;
    case State::End:
      qa::Freeze(questionObj);  // graded: the shoes stay where they were graded
      qa::ShowObjectOf(okButton.Get(), false);
      qa::Show(answerObj, false);
      Show(ParentOf(resultBoxObj), true);
      break;
    case State::Result:
      qa::Show(gamePlayObj, false);
      Show(ParentOf(resultBoxObj), false);
      qa::Show(resultObj, true);
      break;
    default:
      break;
  }
}
