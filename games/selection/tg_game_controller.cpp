/*
 * Runs one visit to the toilet queue as a state machine. Start picks the level and decides whether
 * it can be played; StartGame, SubmittAnswer, EndLevel and NextLevel request a step through
 * `state`, and the next Update acts on it. In between, drags arrive through Drop, which files
 * figures by item id in `selectedItems` and the two queue lists. Confirming writes the answer log,
 * builds the marked columns and submits the record; after a wait the end screen shows the comment
 * and the correct queues. An item's index is also its view's index and its index in `isCorrect`,
 * so these must stay in step.
 */
#include "games/selection/tg_game_controller.h"

#include <algorithm>

#include "games/selection/children.h"
#include "games/selection/toilet_game_draggable_object_view.h"
#include "games/selection/selection_ui.h"
#include "games/selection/tg_answers.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/comments.h"
#include "shell/item.h"
#include "shell/scene_helper.h"
#include "shell/sound_data.h"
#include "shell/timer.h"

namespace ToiletGame {

namespace {
// Declared ahead because the registration below hands it to Validate before its body appears.
void Check(const TGGameController& g, ds::Validation& v);
using T = TGGameController;
const auto reg = ds::Register<T>("TGGameController")
                     .Field("levels", &T::levels)
                     .Field("soundData", &T::soundData)
                     .Field("animator", &T::animator)
                     .Field("answersLog", &T::answersLog)
                     .Field("soundEffect", &T::soundEffect)
                     .Field("maxScore", &T::maxScore)
                     .Field("screenTransitionTime", &T::screenTransitionTime)
                     .Field("introScreen", &T::introScreen)
                     .Field("queuingSize", &T::queuingSize)
                     .Field("mainGameScreen", &T::mainGameScreen)
                     .Field("itemPrefab", &T::itemPrefab)
                     .Field("toiletIcons", &T::toiletIcons)
                     .Field("questionText", &T::questionText)
                     .Field("submitButton", &T::submitButton)
                     .Field("selectionArea", &T::selectionArea)
                     .Field("decidedQueue", &T::decidedQueue)
                     .Field("okBtn", &T::okBtn)
                     .Field("resultScreen", &T::resultScreen)
                     .Field("resultContainer", &T::resultContainer)
                     .Field("resultIcons", &T::resultIcons)
                     .Field("resultItemPrefab", &T::resultItemPrefab)
                     .Field("emptyStar", &T::emptyStar)
                     .Field("yellowStar", &T::yellowStar)
                     .Field("endScreen", &T::endScreen)
                     .Field("comments", &T::comments)
                     .Field("resultText", &T::resultText)
                     .Field("correctAnsQueue", &T::correctAnsQueue)
                     .Field("endLadysIcons", &T::endLadysIcons)
                     .Field("endManIcons", &T::endManIcons)
                     .Field("isEasy", &T::isEasy)
                     .Method("StartGame", &T::StartGame)
                     .Method("SubmittAnswer", &T::SubmittAnswer)
                     .Method("EndLevel", &T::EndLevel)
                     .Method("NextLevel", &T::NextLevel)
                     .Method("Back2Menu", &T::Back2Menu)
                     .Validate(Check);

constexpr const char* kWho = "ToiletGame";

// Passes a null object through, so callers can chain optional scene children and test once at the
// end.
ds::Image* ImageOf(ds::Object* o) { return o ? o->GetComponent<ds::Image>() : nullptr; }
void Show(ds::Object* o, bool on) {
  if (o) o->SetActive(on);
}
// The kept ids move forward in order and the tail is cut: {2, 0, 3} without 0 is {2, 3}. An id
// that is not there leaves the list as it was.
void Remove(std::vector<int>& list, int value) { list.erase(std::remove(list.begin(), list.end(), value), list.end()); }

// Per level k: a start area, a pair of signs each with its picture, a pair
// of queues; two result columns and two correct queues.
void Check(const TGGameController& g, ds::Validation& v) {
  // Without levels there is no count to measure the scene against, so the remaining checks are
  // skipped.
  if (!g.levels) {
    v.Error("levels", "no level record");
    return;
  }
  if (!g.answersLog) v.Error("answersLog", "no answer-log record");
  if (!g.comments || g.comments->comments.empty()) v.Error("comments", "no comment for one star or more");
  const int count = static_cast<int>(g.levels->levels.size());
  // Reports a parent with too few children, then still looks into those it has: for two levels, a
  // `toiletIcons` with one child gives "1 children; needs 2", and that child is still checked for
  // its two signs. Surplus children pass.
  auto needs = [&](const ds::Ref<ds::Object>& parent, const char* field, int children, int grandChildren) {
    if (!parent) {
      v.Error(field, "not set");
      return;
    }
    if (parent->childCount() < children)
      v.Error(field, std::to_string(parent->childCount()) + " children; needs " + std::to_string(children));
    for (int k = 0; k < children && k < parent->childCount(); ++k)
      if (parent->GetChild(k)->childCount() < grandChildren)
        v.Error(std::string(field) + "[" + std::to_string(k) + "]",
                "needs " + std::to_string(grandChildren) + " children");
  };
  needs(g.selectionArea, "selectionArea", count, 0);
  needs(g.toiletIcons, "toiletIcons", count, 2);
  needs(g.decidedQueue, "decidedQueue", count, 2);
  needs(g.resultContainer, "resultContainer", 2, 0);
  needs(g.resultIcons, "resultIcons", 2, 0);
  needs(g.correctAnsQueue, "correctAnsQueue", 2, 0);
  // Both loops also stop at the real child counts, since a shortfall is already reported above and
  // must not be indexed here.
  if (g.toiletIcons)
    for (int k = 0; k < count && k < g.toiletIcons->childCount(); ++k)
      for (int s = 0; s < 2 && s < g.toiletIcons->GetChild(k)->childCount(); ++s) {
        const ds::Object* sign = g.toiletIcons->GetChild(k)->GetChild(s);
        if (!sign->GetChild(0) || !sign->GetChild(0)->GetComponent<ds::Image>())
          v.Error("toiletIcons[" + std::to_string(k) + "][" + std::to_string(s) + "]",
                  "the sign has no picture (child 0)");
      }
  if (!g.mainGameScreen || !g.mainGameScreen->GetChild(1)) v.Error("mainGameScreen", "no drag layer (child 1)");
}
}  // namespace

// Figures find the game through `Instate`, so it is set before Start has run.
void TGGameController::Awake() { Instate = this; }

// Collects every reason the level cannot be played and resets the scene to the intro. A fault does
// not stop the screens; it leaves `playable_` false, which blocks spawning, filing and confirming.
void TGGameController::Start() {
  Instate = this;
  if (ds::Object* holder = ds::Find("SceneHelper")) sceneHelper = holder->GetComponent<SceneHelper>();
  // The helper's choice replaces the authored flag; without a helper the authored one stands.
  if (sceneHelper) isEasy = sceneHelper->isEasy;
  currentLevelNumber = isEasy ? 0 : 1;

  std::vector<std::string> problems;
  if (!levels)
    problems.push_back("no level record");
  else if (currentLevelNumber >= static_cast<int>(levels->levels.size()))
    problems.push_back("no level " + std::to_string(currentLevelNumber));
  if (!answersLog) problems.push_back("no answer-log record");
  if (!itemPrefab) problems.push_back("no figure template");
  if (levels && problems.empty()) {
    // Points into the vector, so `levels->levels` must not be resized during play. The index was
    // found in range above, or `problems` would not be empty.
    curLevel = &levels->levels[static_cast<size_t>(currentLevelNumber)];
    const std::string at = "levels[" + std::to_string(currentLevelNumber) + "].";
    // Only lines that start with this level's prefix count: on the easy level a "levels[0]." line
    // blocks play, while a "levels[1]." line is ignored.
    for (const auto& p : levels->Problems())
      if (p.rfind(at, 0) == 0) problems.push_back(p);
  }
  for (const auto& p : problems)
    ds::Debug::Log(std::string(kWho) + ": level " + std::to_string(currentLevelNumber) + " cannot be played: " + p);
  playable_ = problems.empty() && curLevel;

  Show(submitButton.Get(), true);
  if (levels) levels->CheckValid();
  if (answersLog && levels) answersLog->Initiate(static_cast<int>(levels->levels.size()));
  timer = GetComponent<General::Timer>();
  state = State::Intro;
  if (ds::RectTransform* rt = selection::FirstCanvasRect()) canvasObject = rt->gameObject();
  // The order gives the numbers SwitchScreen takes: 0 intro, 1 game, 2 result, 3 end.
  screens = {introScreen, mainGameScreen, resultScreen, endScreen};
  selection::SetConfirm(okBtn, false);
}

// GameLogic must go first: UIController sets a handled state back to Playing, so in the other
// order the spawning and logging would be missed. That reset also keeps a request from running
// again on the next frame.
void TGGameController::Update() {
  GameLogic();
  UIController();
}

void TGGameController::GameLogic() {
  switch (state) {
    case State::Start:
      // First() is tried only on a playable level; once it has been taken, the figures are not
      // spawned again.
      if (!playable_ || !started_.First()) break;
      SpawnItems();
      Fire("Start");
      if (timer) timer->StartTiming();
      break;
    case State::End:
      // SubmittAnswer asks for End only on a playable level, so `answersLog` and `curLevel` are
      // set here.
      answersLog->LogAnswers(currentLevelNumber, *curLevel, selectedInGentsWC, selectedInLadiesWC,
                             timer ? timer->time : 0.0f, maxScore);
      if (timer) timer->Stop();
      break;
    case State::Result:
      Fire("End");
      break;
    case State::Back2Menu:
      // The text goes to the helper before it is cleared; the other order would hand over an empty
      // log.
      if (sceneHelper && answersLog) sceneHelper->log = answersLog->logString;
      if (answersLog) answersLog->logString.clear();
      // Left before the scene change, so a further Update does not repeat the hand-over.
      state = State::Playing;
      SceneHelper::Back2Menu();
      break;
    default:
      break;
  }
}

void TGGameController::UIController() {
  switch (state) {
    case State::Intro:
      SwitchScreen(0);
      state = State::Playing;
      break;
    case State::Start:
      SwitchScreen(1);
      if (playable_) ShowLevelAreas();
      state = State::Playing;
      break;
    case State::End:
      SwitchScreen(2);
      // The answers were logged earlier in this same Update. The task asks for Result itself once
      // its wait is over.
      StartTask(ShowResult());
      state = State::Playing;
      break;
    case State::Result:
      SwitchScreen(3);
      // The star count comes from the answer log, not from `totalStar`; a log with no slot for
      // this level leaves the text unchanged.
      if (answersLog && currentLevelNumber < static_cast<int>(answersLog->starNum.size()))
        DisplayResultText(answersLog->starNum[static_cast<size_t>(currentLevelNumber)]);
      DisplayCorrectItems();
      state = State::Playing;
      break;
    default:
      break;
  }
}

void TGGameController::SwitchScreen(int k) {
  // CueScreen reports this number to the voice; it is -1 until the intro is shown.
  screen_ = k;
  selection::SwitchScreen(screens, k);
}

void TGGameController::StartGame() {
  // Ignored once the figures have been spawned, so a second call cannot bring the game back to
  // Start.
  if (!started_.Done()) state = State::Start;
}

ds::Object* TGGameController::LevelChild(const ds::Ref<ds::Object>& parent, int k) const {
  return parent ? parent->GetChild(k) : nullptr;
}

// Makes one figure per item in the level's start area. A copy without a view still takes a slot,
// as null, because ViewOf uses the item id as an index into `spawnedItems`.
void TGGameController::SpawnItems() {
  ds::Object* area = LevelChild(selectionArea, currentLevelNumber);
  if (!area) ds::Debug::Log(std::string(kWho) + ": no start area for level " + std::to_string(currentLevelNumber));
  spawnedItems.clear();
  for (int i = 0; i < static_cast<int>(curLevel->items.size()); ++i) {
    ds::Object* copy = selection::MakeFrom(itemPrefab, area, kWho);
    auto* view = copy ? copy->GetComponent<DraggableObjectView>() : nullptr;
    if (view) {
      // Putting copy i at a random place from 0 to i shuffles the figures on screen; for i = 2 the
      // place is 0, 1 or 2. The ids keep the authored order.
      copy->SetSiblingIndex(ds::Random::Range(0, i + 1));
      view->id = i;
      view->ApplyItem(curLevel->items[static_cast<size_t>(i)], curLevel->useAltImage);
    }
    spawnedItems.emplace_back(view);
  }
}

void TGGameController::ShowLevelAreas() {
  const int count = levels ? static_cast<int>(levels->levels.size()) : 0;
  for (int k = 0; k < count; ++k) {
    const bool on = k == currentLevelNumber;
    Show(LevelChild(selectionArea, k), on);
    Show(LevelChild(toiletIcons, k), on);
    Show(LevelChild(decidedQueue, k), on);
    if (!on) continue;
    // One draw serves both lists, as the signs are paired by index. `gentsIcon` must not be empty
    // and `ladiesIcon` must reach as far.
    const int a = ds::Random::Range(0, static_cast<int>(curLevel->gentsIcon.size()));
    const auto& man = curLevel->gentsIcon[static_cast<size_t>(a)];
    const auto& lady = curLevel->ladiesIcon[static_cast<size_t>(a)];
    resultManIcons = man ? man->image : nullptr;
    resultLadysIcons = lady ? lady->image : nullptr;
    ds::Object* signs = LevelChild(toiletIcons, k);
    if (ds::Image* i = ImageOf(signs && signs->GetChild(0) ? signs->GetChild(0)->GetChild(0) : nullptr))
      i->sprite = resultManIcons;
    if (ds::Image* i = ImageOf(signs && signs->GetChild(1) ? signs->GetChild(1)->GetChild(0) : nullptr))
      i->sprite = resultLadysIcons;
    // Each pair has two question numbers, even for the gents and odd for the ladies: a = 1 gives 2
    // and 3. ShowResult writes them into the log.
    nowManQuestion = 2 * a;
    nowGrilQuestion = 2 * a + 1;
  }
  ds::Object* icons = resultIcons.Get();
  // Unlike the signs above, the result and end icons keep the picture they have when the drawn one
  // is missing.
  if (resultManIcons) {
    if (ds::Image* i = ImageOf(icons && icons->GetChild(0) ? icons->GetChild(0)->GetChild(0) : nullptr))
      i->sprite = resultManIcons;
    if (endManIcons) endManIcons->sprite = resultManIcons;
  }
  if (resultLadysIcons) {
    if (ds::Image* i = ImageOf(icons && icons->GetChild(1) ? icons->GetChild(1)->GetChild(0) : nullptr))
      i->sprite = resultLadysIcons;
    if (endLadysIcons) endLadysIcons->sprite = resultLadysIcons;
  }
  if (questionText) questionText->text = curLevel->questionStr;
}

// False when there is no canvas or the point cannot be mapped; Drop then treats the figure as let
// go outside both signs.
bool TGGameController::CanvasPoint(ds::Vector2 screen, ds::Vector2& local) const {
  const ds::RectTransform* rt = canvasObject ? canvasObject->rectTransform() : nullptr;
  return rt && ds::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, local);
}

bool TGGameController::InsideDrawn(const ds::Object* o, ds::Vector2 local) const {
  // The rect's corners and the pointer, both in the canvas's units: an
  // object nested anywhere under the canvas is judged where it is drawn.
  const ds::RectTransform* rt = o ? o->rectTransform() : nullptr;
  // Hidden objects catch nothing.
  if (!rt || !o->ActiveInHierarchy()) return false;
  ds::Vector3 corners[4];
  // Corner 0 is the lower left, corner 2 the upper right. CanvasPoint reads them as screen pixels,
  // so world units must equal pixels on this canvas.
  rt->GetWorldCorners(corners);
  ds::Vector2 low, high;
  if (!CanvasPoint({corners[0].x, corners[0].y}, low) || !CanvasPoint({corners[2].x, corners[2].y}, high)) return false;
  // Low edges count as inside and high edges do not: a rect from x = -200 to 0 takes -200 but not
  // 0, so boxes that touch do not share an edge.
  return local.x >= low.x && local.y >= low.y && local.x < high.x && local.y < high.y;
}

// `which` is 0 for the gents' and 1 for the ladies', the child order in both `toiletIcons` and
// `decidedQueue`.
bool TGGameController::InsideSign(int which, ds::Vector2 local) const {
  // The sign's rect, and the queue box drawn beside it: a child who lets a
  // figure go anywhere on the box they see has filed it.
  ds::Object* signs = LevelChild(toiletIcons, currentLevelNumber);
  ds::Object* queues = LevelChild(decidedQueue, currentLevelNumber);
  return InsideDrawn(signs ? signs->GetChild(which) : nullptr, local) ||
         InsideDrawn(queues ? queues->GetChild(which) : nullptr, local);
}

// Ends a drag in one of three ways: filed at a sign, refused there and sent home, or let go
// elsewhere, which also takes back an earlier filing.
void TGGameController::Drop(DraggableObjectView& view, ds::Vector2 screen) {
  ds::Vector2 p;
  const bool known = CanvasPoint(screen, p);
  int sign = -1;
  if (known && InsideSign(0, p))
    sign = 0;  // the gents' is tested first
  else if (known && InsideSign(1, p))
    sign = 1;
  if (sign >= 0) {
    if (SelectItem(view.id, sign == 1)) {
      view.selected = true;
      // The figure now hangs under its queue, so the offset left over from the drag is cleared
      // against the new parent.
      view.transform().SetLocalPosition({0, 0, 0});
    } else {
      view.selected = false;
      view.ReturnHome(-1);
    }
    return;
  }
  if (view.selected) {
    // Must run while `selected` is still true. With the flag cleared first, the id would stay in
    // its queue list and the picture would keep its queue size.
    DeselectItem(view.id);
    view.selected = false;
  }
  view.ReturnHome(view.index);
}

DraggableObjectView* TGGameController::ViewOf(int itemID) const {
  if (itemID < 0 || itemID >= static_cast<int>(spawnedItems.size())) return nullptr;
  return spawnedItems[static_cast<size_t>(itemID)].Get();
}

// Returns whether the figure was accepted; `isGirlOrBoy` true means the ladies' queue. Drop sets
// `view.selected` only afterwards, so a flag already set here comes from an earlier filing.
bool TGGameController::SelectItem(int itemID, bool isGirlOrBoy) {
  if (!playable_ || confirmed_.Done() || itemID < 0 || itemID >= static_cast<int>(curLevel->items.size())) return false;
  const char* refusal = nullptr;
  if (selection::Holds(selectedItems, itemID))
    refusal = "This item is already selected.";
  else if (selectedItems.size() >= curLevel->items.size())
    refusal = "Maxium answers reached";
  // A filed figure dropped on either sign is taken back, not moved: id 2 going from the gents' to
  // the ladies' is still held, so it regains full size, leaves the lists, and the false result
  // sends it home.
  if (refusal) {
    ds::Debug::Log(refusal);
    if (DraggableObjectView* view = ViewOf(itemID); view && view->selected) {
      view->ScalePicture(1);
      DeselectItem(itemID);
    }
    return false;
  }
  const auto& figure = curLevel->items[static_cast<size_t>(itemID)];
  // A missing figure counts as wrong. The mark is overwritten at each filing, so the last choice
  // is the one judged.
  const bool right = figure && isGirlOrBoy == figure->isGirlOrBoy;
  curLevel->isCorrect.resize(curLevel->items.size(), false);
  curLevel->isCorrect[static_cast<size_t>(itemID)] = right;
  Fire(right ? "Correct" : "Wrong");
  lastRight_ = right;
  // Does not go down on a take-back, so filing the same figure again counts as a new pick for the
  // voice.
  ++filings_;
  selectedItems.push_back(itemID);

  ds::Object* queues = LevelChild(decidedQueue, currentLevelNumber);
  DraggableObjectView* view = ViewOf(itemID);
  // The newest lady takes the last sibling slot, the newest gent the first. Both id lists append,
  // so they hold filing order: boys 0 then 3 stand as 3, 0 but are listed as 0, 3.
  if (isGirlOrBoy) {
    if (view && queues && queues->GetChild(1)) view->gameObject()->SetParent(queues->GetChild(1));
    if (view) view->gameObject()->SetAsLastSibling();
    selectedInLadiesWC.push_back(itemID);
  } else {
    if (view && queues && queues->GetChild(0)) view->gameObject()->SetParent(queues->GetChild(0));
    if (view) view->gameObject()->SetAsFirstSibling();
    selectedInGentsWC.push_back(itemID);
  }
  if (view) view->ScalePicture(queuingSize);
  // Confirming opens with the last figure filed; DeselectItem closes it again.
  if (selectedItems.size() == curLevel->items.size()) selection::SetConfirm(okBtn, true);
  state = State::Playing;
  return true;
}

// The queue lists and the size change only while the view is marked selected; the id leaves
// `selectedItems` in either case.
void TGGameController::DeselectItem(int itemID) {
  if (DraggableObjectView* view = ViewOf(itemID); view && view->selected) {
    view->ScalePicture(1);
    Remove(selectedInGentsWC, itemID);
    Remove(selectedInLadiesWC, itemID);
  }
  Remove(selectedItems, itemID);
  selection::SetConfirm(okBtn, false);
}

void TGGameController::SubmittAnswer() {
  if (!playable_ || confirmed_.Done()) return;
  // Tested before `confirmed_` is taken, so a call that comes too early does not use up the one
  // confirmation.
  if (selectedItems.size() < curLevel->items.size()) {
    ds::Debug::Log("Fewer answer than expected...");
    return;
  }
  confirmed_.First();
  Show(submitButton.Get(), false);
  state = State::End;
}

void TGGameController::EndLevel() {
  // Cuts short the wait in ShowResult; before confirming it does nothing.
  if (confirmed_.Done()) state = State::Result;
}

// Goes through the state so that GameLogic hands the log over before leaving.
void TGGameController::NextLevel() { state = State::Back2Menu; }

// Leaves at once, without the log hand-over that NextLevel leads to.
void TGGameController::Back2Menu() { SceneHelper::Back2Menu(); }

std::string TGGameController::GetLog() const { return answersLog ? answersLog->logString : std::string(); }

// Also counts the star, so `totalStar` is complete only after ShowResult has gone through every
// figure.
void TGGameController::DisplayResultItem(const Children& children, bool isCorrect) {
  // A figure stood in the ladies' queue when a girl was right or a boy wrong.
  const bool ladies = children.isGirlOrBoy == isCorrect;
  ds::Object* column = resultContainer ? resultContainer->GetChild(ladies ? 1 : 0) : nullptr;
  ds::Object* entry = selection::MakeFrom(resultItemPrefab, column, kWho);
  if (!entry) return;
  if (ds::Object* picture = entry->GetChild(0)) {
    if (ds::Image* i = ImageOf(picture))
      i->sprite = curLevel->useAltImage && children.queuingImage ? children.queuingImage : children.image;
    if (ds::RectTransform* rt = picture->rectTransform()) {
      // Read once before either axis changes: 200 by 300 at a `queuingSize` of 0.5 becomes 100 by
      // 150.
      const ds::Vector2 size = rt->Size();
      rt->SetSizeWithCurrentAnchors(0, size.x * queuingSize);
      rt->SetSizeWithCurrentAnchors(1, size.y * queuingSize);
    }
  }
  if (isCorrect) ++totalStar;
  if (ds::Image* mark = ImageOf(entry->GetChild(1))) mark->sprite = isCorrect ? yellowStar : emptyStar;
  if (ds::Object* caption = entry->FindChild("Label"))
    if (auto* text = caption->GetComponent<ds::Text>()) text->text = children.name;
}

// Builds the columns and the log in filing order. An entry is question, answer and mark, where the
// question follows the figure's own kind, not the queue it was put in: with signs a = 1, a girl
// whose `answerNo` is 4, filed rightly, gives "3:4:T".
ds::Task TGGameController::ShowResult() {
  log.clear();
  totalStar = 0;
  for (size_t n = 0; n < selectedItems.size(); ++n) {
    const int d = selectedItems[n];
    const auto& figure = curLevel->items[static_cast<size_t>(d)];
    if (!figure) continue;
    const bool c = selection::Flag(curLevel->isCorrect, d);
    DisplayResultItem(*figure, c);
    if (n) log += "|";
    log += std::to_string(figure->isGirlOrBoy ? nowGrilQuestion : nowManQuestion) + ":" +
           std::to_string(figure->answerNo) + ":" + (c ? "T" : "F");
  }
  // Stored and uploaded before the wait: leaving during it loses nothing.
  WriteRecord();
  co_await ds::Seconds(screenTransitionTime);
  state = State::Result;
}

// Relies on `totalStar` and `log` being finished. `record_` changes only when Submit returns a
// line.
void TGGameController::WriteRecord() {
  if (!sceneHelper) {
    ds::Debug::Log(std::string(kWho) + ": played without the menu; no record");
    return;
  }
  shell::GameRecord record;
  record.level = isEasy ? 0 : 1;
  record.score = totalStar;
  record.seconds = timer ? timer->time : 0.0f;
  if (!log.empty()) record.Entry(log);
  if (std::optional<std::string> line = record.Submit(kWho)) record_ = *line;
}

void TGGameController::DisplayResultText(int starNum) {
  if (!resultText) return;
  // Only the first comment serves as the template: "* stars" with a count of 3 becomes "3 stars".
  const std::string tmpl = comments && !comments->comments.empty() ? comments->comments[0] : std::string();
  resultText->text = selection::StarText(tmpl, starNum);
}

void TGGameController::DisplayCorrectItems() {
  // Result can come twice, from EndLevel and again when the wait in ShowResult ends; without this
  // the queues would be filled double.
  if (!ended_.First()) return;
  for (int j = 0; j < static_cast<int>(curLevel->items.size()); ++j) {
    const auto& figure = curLevel->items[static_cast<size_t>(j)];
    if (!figure) continue;
    ds::Object* queue = correctAnsQueue ? correctAnsQueue->GetChild(figure->isGirlOrBoy ? 1 : 0) : nullptr;
    ds::Object* copy = selection::MakeFrom(itemPrefab, queue, kWho);
    auto* view = copy ? copy->GetComponent<DraggableObjectView>() : nullptr;
    if (!view) continue;
    view->id = j;
    view->ApplyItem(figure, false);
    // These copies are only for looking at; with dragging off, their drag handlers return before
    // reaching Drop.
    view->canDrag = false;
  }
}

void TGGameController::Fire(const char* trigger) { selection::Fire(animator, trigger); }

}  // namespace ToiletGame
