/*
 * Runs one level of a picture search: the child picks items from shuffled slots, confirms, sees
 * the picks marked and then the right items, and the result is uploaded. The button methods mostly
 * just set `state`; the next Update passes that state through GameLogic for the rules and then
 * UIController for the screens, which puts it back to Playing so a request acts for one frame.
 * Start decides once whether the level is playable, and the picking and scoring steps rely on
 * that. The picks are kept as item indices in `selectedItems`, from which the answer log, the
 * result list and the uploaded record are all made. The one-time flags `started_`, `logged_` and
 * `uploaded_` keep the order start, score, upload and stop repeats.
 */
#include "games/selection/ft_game_controller.h"

#include "games/selection/clickable_object_view.h"
#include "games/selection/ft_answers.h"
#include "games/selection/selection_ui.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/item.h"
#include "shell/scene_helper.h"
#include "shell/sound_data.h"
#include "shell/timer.h"

namespace FindTreasure {

namespace {
// Declared ahead because the registration below takes its address before the body appears.
void Check(const FTGameController& g, ds::Validation& v);
using T = FTGameController;
const auto reg = ds::Register<T>("FTGameController")
                     .Field("levels", &T::levels)
                     .Field("soundData", &T::soundData)
                     .Field("animator", &T::animator)
                     .Field("answersLog", &T::answersLog)
                     .Field("soundEffect", &T::soundEffect)
                     .Field("currentLevelNumber", &T::currentLevelNumber)
                     .Field("maxScore", &T::maxScore)
                     .Field("introScreen", &T::introScreen)
                     .Field("mainGameScreen", &T::mainGameScreen)
                     .Field("itemPrefab", &T::itemPrefab)
                     .Field("background", &T::background)
                     .Field("questionText", &T::questionText)
                     .Field("rightColumn", &T::rightColumn)
                     .Field("spawningPoints", &T::spawningPoints)
                     .Field("okBtn", &T::okBtn)
                     .Field("resultScreen", &T::resultScreen)
                     .Field("resultContainer", &T::resultContainer)
                     .Field("resultCorrectStar", &T::resultCorrectStar)
                     .Field("resultItemPrefab", &T::resultItemPrefab)
                     .Field("endScreen", &T::endScreen)
                     .Field("resultText", &T::resultText)
                     .Field("correctAnsContainer", &T::correctAnsContainer)
                     .Method("StartGame", &T::StartGame)
                     .Method("SelectItem", &T::SelectItem)
                     .Method("SubmittAnswer", &T::SubmittAnswer)
                     .Method("EndLevel", &T::EndLevel)
                     .Method("NextLevel", &T::NextLevel)
                     .Method("BackToMenu", &T::BackToMenu)
                     .Validate(Check);

constexpr const char* kWho = "FindTreasure";

// Every level the game can be asked to play (0 hard, 1 easy) fits the
// search, and its item area has a slot for each item.
void Check(const FTGameController& g, ds::Validation& v) {
  if (!g.levels) {
    v.Error("levels", "no level record");
    return;
  }
  if (!g.answersLog) v.Error("answersLog", "no answer-log record");
  for (int k = 0; k < 2; ++k) {
    for (const auto& p : g.levels->SearchProblems(k)) v.Error("levels", p);
    // A level number past the end of the list has no items to count, so the slot check is skipped
    // rather than indexing out of range.
    if (k >= static_cast<int>(g.levels->levels.size())) continue;
    // Slots are the direct children of the area, as in SpawnItems, which puts item i in child i.
    // With 6 children and 8 items for level 1 the message reads "6 slots for the 8 items of level
    // 1".
    const size_t items = g.levels->levels[static_cast<size_t>(k)].items.size();
    const ds::Object* area =
        k < static_cast<int>(g.spawningPoints.size()) ? g.spawningPoints[static_cast<size_t>(k)].Get() : nullptr;
    const std::string at = "spawningPoints[" + std::to_string(k) + "]";
    if (!area)
      v.Error(at, "no item area for level " + std::to_string(k));
    else if (static_cast<size_t>(area->childCount()) < items)
      v.Error(at, std::to_string(area->childCount()) + " slots for the " + std::to_string(items) + " items of level " +
                      std::to_string(k));
  }
}

// Appends `o` itself first, then its descendants depth first. `o` must not be null.
void AllBeneath(ds::Object* o, std::vector<ds::Object*>& out) {
  out.push_back(o);
  for (const auto& c : o->children()) AllBeneath(c.get(), out);
}
}  // namespace

void FTGameController::Awake() { Instate = this; }

void FTGameController::Start() {
  Instate = this;
  // Without a SceneHelper object in the scene the authored `currentLevelNumber` stands, and the
  // level is played without a record or upload.
  if (ds::Object* holder = ds::Find("SceneHelper")) sceneHelper = holder->GetComponent<SceneHelper>();
  if (sceneHelper) currentLevelNumber = sceneHelper->isEasy ? 1 : 0;  // easy is level 1

  std::vector<std::string> problems;
  if (!levels)
    problems.push_back("no level record");
  else
    problems = levels->SearchProblems(currentLevelNumber);
  if (!answersLog) problems.push_back("no answer-log record");
  if (!itemPrefab) problems.push_back("no item template");
  // `curLevel` points into the record's own vector, so that vector must not be resized while the
  // scene runs.
  if (levels && currentLevelNumber >= 0 && currentLevelNumber < static_cast<int>(levels->levels.size()))
    curLevel = &levels->levels[static_cast<size_t>(currentLevelNumber)];
  if (levels) levels->CheckValid();
  if (answersLog && levels) answersLog->Initiate(static_cast<int>(levels->levels.size()));
  for (const auto& p : problems)
    ds::Debug::Log(std::string(kWho) + ": level " + std::to_string(currentLevelNumber) + " cannot be played: " + p);
  // When true, the level record, the answer log, the item template and `curLevel` are all present.
  // Later steps dereference them without testing again, so a new way into scoring or picking has
  // to check this flag first.
  playable_ = problems.empty() && curLevel;

  timer = GetComponent<General::Timer>();
  state = State::Intro;
  // The authored text is kept as the template, because DisplayResultText overwrites the text on
  // screen.
  if (resultText) defaultResultText = resultText->text;
  // The order matters: SwitchScreen takes an index into this list, 0 intro, 1 game, 2 result, 3
  // end.
  screens = {introScreen, mainGameScreen, resultScreen, endScreen};
  selection::SetConfirm(okBtn, false);
}

void FTGameController::Update() {
  // Logic goes first because UIController resets the state; in the other order GameLogic would
  // find Playing and skip the request.
  GameLogic();
  UIController();
}

void FTGameController::GameLogic() {
  switch (state) {
    case State::Start:
      // The playable test comes first, so an unplayable level does not use up `started_`.
      if (!playable_ || !started_.First()) break;
      if (ds::Object* area = Area()) area->SetActive(true);
      SpawnItems();
      Fire("Start");
      if (timer) timer->StartTiming();
      break;
    case State::End:
      // Going back to Playing here also keeps UIController, which runs next in the same frame,
      // from adding the result items a second time.
      if (!logged_.First()) {
        state = State::Playing;  // a second confirm scores nothing
        break;
      }
      answersLog->LogAnswers(currentLevelNumber, *curLevel, selectedItems, timer ? timer->time : 0.0f, maxScore);
      if (timer) timer->Stop();
      break;
    case State::Result:
      Fire("End");
      break;
    default:
      break;
  }
}

void FTGameController::UIController() {
  switch (state) {
    case State::Intro:
      SwitchScreen(0);
      state = State::Playing;
      break;
    case State::Start:
      SwitchScreen(1);
      ChangeItemSpawningAreaBackground();
      if (questionText && curLevel) questionText->text = curLevel->questionStr;
      state = State::Playing;
      break;
    case State::End:
      SwitchScreen(2);
      DisplayResultItem();
      BuildRecord();
      state = State::Playing;
      break;
    case State::Result:
      SwitchScreen(3);
      // The star count is the one LogAnswers stored for this level at the confirm, so End has to
      // have been handled before Result.
      if (answersLog && curLevel && currentLevelNumber < static_cast<int>(answersLog->starNum.size()))
        DisplayResultText(answersLog->starNum[static_cast<size_t>(currentLevelNumber)], curLevel->correctAnswerStr);
      DisplayCorrectItems();
      // The empty-record test precedes First(), so a missing record does not use up the single
      // upload that BackToMenu shares.
      if (sceneHelper && !record_.empty() && uploaded_.First()) sceneHelper->Upload();
      state = State::Playing;
      break;
    case State::Back2Menu:
      state = State::Playing;
      SceneHelper::Back2Menu();
      break;
    case State::Playing:
      break;
  }
}

void FTGameController::SwitchScreen(int k) {
  screen_ = k;
  selection::SwitchScreen(screens, k);
}

// Null when the level has no entry in `spawningPoints` or the entry is empty; callers test for it.
ds::Object* FTGameController::Area() const {
  if (currentLevelNumber < 0 || currentLevelNumber >= static_cast<int>(spawningPoints.size())) return nullptr;
  return spawningPoints[static_cast<size_t>(currentLevelNumber)].Get();
}

void FTGameController::StartGame() {
  // Only asks for the start; once the level has started, a further tap is ignored and cannot spawn
  // the items again.
  if (!started_.Done()) state = State::Start;
}

void FTGameController::SpawnItems() {
  ds::Object* area = Area();
  if (!area) {
    ds::Debug::Log(std::string(kWho) + ": no item area for level " + std::to_string(currentLevelNumber));
    return;
  }
  // The slots are shuffled, the ids stay the item indices. The area itself
  // is shuffled too, so it stands alone under its parent in the scene.
  std::vector<ds::Object*> all;
  // The objects are gathered before any is moved, since changing sibling order while walking the
  // children would disturb the walk.
  AllBeneath(area, all);
  const int n = static_cast<int>(all.size());
  for (ds::Object* o : all) o->SetSiblingIndex(ds::Random::Range(0, n));
  spawnedItems.clear();
  for (int i = 0; i < static_cast<int>(curLevel->items.size()); ++i) {
    ds::Object* slot = area->GetChild(i);
    if (!slot)
      ds::Debug::Log(std::string(kWho) + ": fewer slots than items; item " + std::to_string(i) + " goes in the area");
    ClickableObjectView* view = MakeView(slot ? slot : area);
    if (view) {
      view->id = i;
      view->ApplyItem(curLevel->items[static_cast<size_t>(i)]);
    }
    // A failed view is stored as an empty reference too, so that position i in `spawnedItems`
    // stays item i for SelectItem.
    spawnedItems.emplace_back(view);
  }
}

// Returns null if the copy could not be made or carries no ClickableObjectView, so callers must
// test the result.
ClickableObjectView* FTGameController::MakeView(ds::Object* parent) {
  ds::Object* copy = selection::MakeFrom(itemPrefab, parent, kWho);
  auto* view = copy ? copy->GetComponent<ClickableObjectView>() : nullptr;
  if (copy && !view) ds::Debug::Log(std::string(kWho) + ": the item template has no ClickableObjectView");
  return view;
}

// Takes a pick while the level is playable and not yet scored. Out-of-range ids, picks beyond
// `anwserNumber` and repeats are turned away before anything changes, so `selectedItems` holds
// distinct, valid indices; the result list and BuildRecord depend on that. Nothing here takes a
// pick back.
void FTGameController::SelectItem(int itemID) {
  if (!playable_ || logged_.Done()) return;
  if (itemID < 0 || itemID >= static_cast<int>(curLevel->items.size())) return;
  if (static_cast<int>(selectedItems.size()) >= curLevel->anwserNumber) {
    ds::Debug::Log("Maxium answers reached");
    return;
  }
  if (selection::Holds(selectedItems, itemID)) {
    ds::Debug::Log("This item is already selected.");
    return;
  }
  // Set before the trigger fires, so CueLastRight already answers for this pick.
  selectedItemID = itemID;
  Fire(selection::Flag(curLevel->isAnswer, itemID) ? "Correct" : "Wrong");
  selectedItems.push_back(itemID);
  SpawnSelectedItem(itemID);
  // With `anwserNumber` 3, the first two picks leave the confirm button off and the third turns it
  // on.
  if (static_cast<int>(selectedItems.size()) == curLevel->anwserNumber) selection::SetConfirm(okBtn, true);
  // The tapped item leaves the search area; its copy in the right column is a separate object made
  // from the template.
  if (itemID < static_cast<int>(spawnedItems.size()))
    if (ClickableObjectView* view = spawnedItems[static_cast<size_t>(itemID)].Get()) ds::Destroy(view->gameObject());
  state = State::Playing;
}

void FTGameController::SpawnSelectedItem(int itemID) {
  ClickableObjectView* copy = MakeView(rightColumn.Get());
  if (!copy) return;
  copy->id = itemID;
  copy->ApplyItem(curLevel->items[static_cast<size_t>(itemID)]);
  // The copy only shows the pick and is not to be tapped again.
  copy->interactable = false;
}

// Checks the number of picks itself rather than relying on the button being off, then leaves the
// scoring to the next Update.
void FTGameController::SubmittAnswer() {
  if (!playable_ || logged_.Done()) return;
  if (static_cast<int>(selectedItems.size()) < curLevel->anwserNumber) {
    ds::Debug::Log("Fewer answer than expected...");
    return;
  }
  state = State::End;
}

void FTGameController::EndLevel() {
  // Result is reachable only after scoring, which is why the end screen can use `curLevel` and the
  // star count.
  if (logged_.Done()) state = State::Result;
}

// Leads to the menu; no further level is loaded here.
void FTGameController::NextLevel() { state = State::Back2Menu; }

void FTGameController::BackToMenu() {
  // Left from the result: the searched level still counts, as from the end screen.
  if (sceneHelper && !record_.empty() && uploaded_.First()) sceneHelper->Upload();
  SceneHelper::Back2Menu();
}

std::string FTGameController::GetLog() const { return answersLog ? answersLog->logString : std::string(); }

// Flag gives false for an index outside the list, so an unset or stray `selectedItemID` counts as
// not right.
bool FTGameController::CueLastRight() const { return curLevel && selection::Flag(curLevel->isAnswer, selectedItemID); }

// Adds one entry per pick, in picking order. The entry template is read by position: child 0 is
// the picture, child 1 the mark, and a child named "Label" the optional caption. A wrong pick
// leaves the mark as the template has it.
void FTGameController::DisplayResultItem() {
  for (const int d : selectedItems) {
    ds::Object* entry = selection::MakeFrom(resultItemPrefab, resultContainer.Get(), kWho);
    if (!entry) return;
    const auto& item = curLevel->items[static_cast<size_t>(d)];
    if (ds::Object* picture = entry->GetChild(0))
      if (auto* image = picture->GetComponent<ds::Image>()) image->sprite = item ? item->image : nullptr;
    if (selection::Flag(curLevel->isAnswer, d))
      if (ds::Object* mark = entry->GetChild(1))
        if (auto* image = mark->GetComponent<ds::Image>()) image->sprite = resultCorrectStar;
    if (ds::Object* caption = entry->FindChild("Label"))
      if (auto* text = caption->GetComponent<ds::Text>()) text->text = item ? item->name : std::string();
  }
}

void FTGameController::BuildRecord() {
  // Right picks sit at their own index; the others (and a right pick whose
  // index is past the picks) take the lowest free places in picking order.
  const int m = static_cast<int>(selectedItems.size());
  std::vector<std::string> entries(static_cast<size_t>(m));
  std::vector<bool> taken(static_cast<size_t>(m), false);
  std::vector<int> rest;
  int right = 0;
  // Writes "place:answer number:T or F"; a right item with `answerNo` 12 at place 1 becomes
  // "1:12:T". A null item is written with number 0.
  auto entry = [&](int place, int d, bool ok) {
    const auto& item = curLevel->items[static_cast<size_t>(d)];
    entries[static_cast<size_t>(place)] =
        std::to_string(place) + ":" + std::to_string(item ? item->answerNo : 0) + (ok ? ":T" : ":F");
    taken[static_cast<size_t>(place)] = true;
  };
  // Example: picks 4, 1, 0 with 4 and 1 right give m = 3. Item 1 takes place 1; item 4 is right
  // but past the end, and item 0 is wrong, so both wait. The second pass puts 4 at place 0, skips
  // the taken place 1 and puts 0 at place 2, with a score of 2.
  for (const int d : selectedItems) {
    const bool ok = selection::Flag(curLevel->isAnswer, d);
    if (ok) ++right;
    if (ok && d < m)
      entry(d, d, true);
    else
      rest.push_back(d);
  }
  // `free` only moves forward, since a place once taken stays taken. There are as many places as
  // picks and the picks are distinct, so no entry stays blank.
  int free = 0;
  for (const int d : rest) {
    while (free < m && taken[static_cast<size_t>(free)]) ++free;
    if (free < m) entry(free, d, selection::Flag(curLevel->isAnswer, d));
  }
  shell::GameRecord record;
  record.level = currentLevelNumber;
  // The plain count of right picks, not scaled by `maxScore`.
  record.score = right;
  record.seconds = timer ? timer->time : 0.0f;
  for (auto& e : entries) record.Entry(std::move(e));
  if (!sceneHelper) {
    ds::Debug::Log(std::string(kWho) + ": played without the menu; no record");
    return;
  }
  // If no line comes back, `record_` stays empty and both upload points do nothing.
  if (std::optional<std::string> line = record.ForCurrentGame(kWho)) {
    record_ = *line;
    sceneHelper->log = record_;
  }
}

void FTGameController::DisplayResultText(int starNum, const std::string& correctAns) {
  if (!resultText) return;
  // The "?" in the template is replaced by the right answers only when at least one pick was
  // right.
  resultText->text = starNum < 1 ? selection::StarText(defaultResultText, starNum)
                                 : shell::ReplaceAll(selection::StarText(defaultResultText, starNum), "?", correctAns);
}

// Shows every item marked as an answer, picked or not, in item order. It stops at the first failed
// copy, as the next would use the same template.
void FTGameController::DisplayCorrectItems() {
  for (int j = 0; j < static_cast<int>(curLevel->items.size()); ++j) {
    if (!selection::Flag(curLevel->isAnswer, j)) continue;
    ClickableObjectView* view = MakeView(correctAnsContainer.Get());
    if (!view) return;
    view->id = j;
    view->ApplyItem(curLevel->items[static_cast<size_t>(j)]);
    view->interactable = false;
    // The button on the first child is switched off as well as the view, so the shown answers do
    // not react to taps.
    if (ds::Object* first = view->gameObject()->GetChild(0))
      if (auto* button = first->GetComponent<ds::Button>()) button->interactable = false;
  }
}

void FTGameController::ChangeItemSpawningAreaBackground() {
  if (background && curLevel) background->sprite = curLevel->background;
}

void FTGameController::Fire(const char* trigger) { selection::Fire(animator, trigger); }

}  // namespace FindTreasure
