/*
 * Plays one round of putting a routine's steps in order, from the intro to the finished record.
 * Initialize copies the chosen routine and builds three rows of cards: slots to fill, a rotated
 * row to choose from, and the correct order for the end screen. The cards fill and empty the slots
 * themselves, calling back through instate, and FinishGame later reads the outcome from the slots'
 * no and sprite. The game's methods mostly just set state and msg; Update turns them into screens
 * and labels every frame. Scoring waits until no slot is empty and then runs once.
 */
#include "games/single/all_sorting_game_controller.h"

#include "games/single/ans_drop_controller.h"
#include "games/single/sorting_all_level.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/login_controller.h"
#include "shell/menu_controller.h"
#include "shell/play_wording.h"
#include "shell/game_record.h"
#include "shell/record_text.h"
#include "shell/scene_helper.h"
#include "shell/sound_data.h"
#include "shell/timer.h"

namespace {
using T = AllSortingGameController;
const auto reg = ds::Register<T>("AllSortingGameController")
                     .Field("IntroScreen", &T::IntroScreen)
                     .Field("MainScreen", &T::MainScreen)
                     .Field("ResultScreen", &T::ResultScreen)
                     .Field("EndScreen", &T::EndScreen)
                     .Field("resultTxt", &T::resultTxt)
                     .Field("titleTxt", &T::titleTxt)
                     .Field("titleTxt2", &T::titleTxt2)
                     .Field("ruleTxt", &T::ruleTxt)
                     .Field("ansObj", &T::ansObj)
                     .Field("ansPanel", &T::ansPanel)
                     .Field("ResultAnsPanel", &T::ResultAnsPanel)
                     .Field("EndAnsPanel", &T::EndAnsPanel)
                     .Field("chooseObj", &T::chooseObj)
                     .Field("choosePanel", &T::choosePanel)
                     .Field("star", &T::star)
                     .Field("nonStar", &T::nonStar)
                     .Field("StarPanel", &T::StarPanel)
                     .Field("sortingAllLevel", &T::sortingAllLevel)
                     .Field("timer", &T::timer)
                     .Field("emptySlotHint", &T::emptySlotHint)
                     .Field("feedback", &T::feedback)
                     .Field("feedbackSound", &T::feedbackSound)
                     .Method("StartGame", &T::StartGame)
                     .Method("FinishGame", &T::FinishGame)
                     .Method("EndGame", &T::EndGame)
                     .Method("Back2Menu", &T::Back2Menu);

void Show(const ds::Ref<ds::Object>& screen, bool on) {
  if (screen) screen->SetActive(on);
}

// Every '*' becomes the whole count in decimal: "* of *" with 12 stars gives "12 of 12". Going
// byte by byte is enough for Chinese text in UTF-8, where no byte of a longer character equals
// '*'.
std::string ReplaceStars(const std::string& message, int stars) {
  const std::string count = std::to_string(stars);
  std::string out;
  for (const char c : message) {
    if (c == '*') out += count;
    else out += c;
  }
  return out;
}
}  // namespace

void AllSortingGameController::Awake() { instate = this; }

// Meant to run once, from Start: it appends to the card lists without clearing them. When the
// routine cannot be played it returns before making a card, and the empty myAnsList then makes
// FinishGame do nothing.
void AllSortingGameController::Initialize() {
  if (ds::Object* holder = ds::Find("SceneHelper")) sceneHelper = holder->GetComponent<SceneHelper>();
  if (sceneHelper) {
    isEasy = sceneHelper->isEasy;
    chapter = sceneHelper->chapter;
  }

  static const std::vector<std::shared_ptr<SortingLevel>> kNone;
  // kNone is static so that the reference stays valid without a level record; its size of 0 makes
  // the next check refuse any chapter.
  const auto& levels = sortingAllLevel ? sortingAllLevel->sortingLevels : kNone;
  // Chapters count from 1, so chapter 1 reads sortingLevels[0].
  if (chapter < 1 || chapter > static_cast<int>(levels.size()) || !levels[static_cast<size_t>(chapter - 1)]) {
    ds::Debug::Log("AllSortingGame: no routine " + std::to_string(chapter) + " in sortingLevels");
    return;
  }
  correctSortingLevel = levels[static_cast<size_t>(chapter - 1)];
  itemTitleList = shell::CutAtCommas(correctSortingLevel->itemList);
  msg = correctSortingLevel->Resultmsg;
  titleMsg = correctSortingLevel->title;
  ruleMsg = correctSortingLevel->rule;
  sprites = correctSortingLevel->sprites;
  const int n = static_cast<int>(sprites.size());
  // The pictures decide the number of steps: 6 pictures with 7 texts play 6 steps, while 5 texts
  // would leave a step unnamed. Below two steps the draw of the rotation would have no values to
  // choose from.
  if (n < 2 || static_cast<int>(itemTitleList.size()) < n) {
    ds::Debug::Log("AllSortingGame: routine " + std::to_string(chapter) + " has " + std::to_string(n) +
                   " pictures and " + std::to_string(itemTitleList.size()) + " step texts; it cannot be played");
    return;
  }

  // Never N - 1: the row must not start with the last step.
  rotation_ = ds::Random::Range(0, n - 1);
  // With n = 5 and rotation_ = 2 the choice cards show steps 2, 3, 4, 0, 1, while the slots are
  // numbered 1 to 5 and start empty.
  for (int k = 0; k < n; ++k) {
    const int a = (rotation_ + k) % n;
    AnsDropController* slot = MakeCard(ansObj, ansPanel);
    AnsDropController* choice = MakeCard(chooseObj, choosePanel);
    AnsDropController* shown = MakeCard(ansObj, EndAnsPanel);
    if (slot) slot->id = k + 1;
    if (choice) {
      choice->id = k;
      Hold(choice, a);
    }
    if (shown) {
      shown->id = k + 1;
      shown->sprite = sprites[static_cast<size_t>(k)];
      shown->msg = itemTitleList[static_cast<size_t>(k)];
    }
    // Easy mode gives away the first and last steps. Their choice cards are hidden rather than
    // left out, because a drop may still replace a locked slot's card, and ReturnChooseObj then
    // has to bring the hidden one back.
    if (isEasy) {
      if (slot && (k == 0 || k == n - 1)) {
        Hold(slot, k);
        slot->islock = true;
      }
      if (choice && (a == 0 || a == n - 1)) choice->gameObject()->SetActive(false);
    }
    // A card that could not be made is still added, as an empty reference, so that index k in
    // myAnsList remains place k; Result scores by that index.
    myAnsList.emplace_back(slot);
    myChooseList.emplace_back(choice);
  }
}

// Returns null without a template or when the copy lacks the component, so callers test the result
// before using it.
AnsDropController* AllSortingGameController::MakeCard(const std::shared_ptr<ds::Prefab>& from,
                                                      const ds::Ref<ds::Object>& parent) {
  if (!from || !from->Root()) return nullptr;
  ds::Object* copy = ds::Instantiate(from->Root(), parent.Get());
  auto* card = copy ? copy->GetComponent<AnsDropController>() : nullptr;
  if (!card) ds::Debug::Log("AllSortingGame: the card template '" + from->path + "' has no AnsDropController");
  return card;
}

// Gives a card everything that stands for a step. The card must exist; a step out of range leaves
// it without picture and text, which on a slot means empty.
void AllSortingGameController::Hold(AnsDropController* card, int step) {
  card->no = step;
  card->sprite = StepSprite(step);
  card->msg = StepText(step);
}

std::shared_ptr<ds::Sprite> AllSortingGameController::StepSprite(int j) const {
  return j >= 0 && j < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(j)] : nullptr;
}

std::string AllSortingGameController::StepText(int j) const {
  return j >= 0 && j < static_cast<int>(itemTitleList.size()) ? itemTitleList[static_cast<size_t>(j)] : std::string();
}

void AllSortingGameController::Update() {
  // Counted down before the screens are refreshed, so the hint disappears in the same frame its
  // time runs out.
  if (hintLeft_ > 0) hintLeft_ -= ds::Time::deltaTime;
  UIController();
}

// Labels and screens are rewritten from the current values every frame, so other methods need only
// change state, msg or hintLeft_. Start and Back2Menu match none of the four screens.
void AllSortingGameController::UIController() {
  if (resultTxt) resultTxt->text = msg;
  if (titleTxt) titleTxt->text = titleMsg;
  if (titleTxt2) titleTxt2->text = titleMsg;
  if (ruleTxt) ruleTxt->text = PlayWording::For(ruleMsg);  // worded for the way of playing on now
  Show(IntroScreen, state == State::Intro);
  Show(MainScreen, state == State::Playing);
  Show(EndScreen, state == State::End);
  Show(ResultScreen, state == State::Result);
  Show(emptySlotHint, hintLeft_ > 0);
}

void AllSortingGameController::StartGame() {
  state = State::Playing;
  // Time spent on the intro is not counted.
  if (timer) timer->StartTiming();
}

void AllSortingGameController::FinishGame() {
  // No slots: the routine could not be played, so there is nothing to score.
  if (myAnsList.empty()) return;
  // Tested before finished_, because First() uses up the game's single scoring; a press with a
  // slot still empty must leave it available.
  if (CheckAnsObj()) {
    HintEmptySlot();
    return;
  }
  // A second press in the same frame (or a bound call) scores nothing.
  if (!finished_.First()) return;
  hintLeft_ = 0;
  state = State::Result;
  // Stopped before Result, which reads the time for the record.
  if (timer) timer->Stop();
  Result();
}

void AllSortingGameController::HintEmptySlot() {
  if (state != State::Playing || finished_.Done()) return;
  // Another press while the hint is up starts its two seconds again.
  hintLeft_ = kHintSeconds;
  if (feedbackSound && feedback) {
    feedbackSound->clip = feedback->Clip(SoundData::Type::Wrong);
    feedbackSound->Play();
  }
}

void AllSortingGameController::EndGame() { state = State::End; }

void AllSortingGameController::Back2Menu() { SceneHelper::Back2Menu(); }

// Here n is a step, compared with the card's no, and not the card's place in the row. Cards call
// this when their step leaves a slot.
void AllSortingGameController::ReturnChooseObj(int n) {
  for (const auto& card : myChooseList)
    if (card && !card->gameObject()->activeSelf() && card->no == n) card->gameObject()->SetActive(true);
}

// True while some slot is empty. Slots that could not be made are skipped, so they do not block
// finishing. An empty list gives false, which is why FinishGame tests for that first.
bool AllSortingGameController::CheckAnsObj() const {
  for (const auto& slot : myAnsList)
    if (slot && !slot->sprite) return true;
  return false;
}

// Tells a released choice card whether its step n now lies in a slot. The picture must be tested
// too: a slot emptied by CancelFuction keeps its no, and the number alone would count a card
// already taken back.
bool AllSortingGameController::CheckAnsObj(int n) const {
  for (const auto& slot : myAnsList)
    if (slot && slot->no == n && slot->sprite) return true;
  return false;
}

// Slot k is right when it holds step k. Steps 0, 2, 1 in three slots earn one star and give the
// detail "0:0:T|1:2:F|2:1:F".
void AllSortingGameController::Result() {
  std::string detail;
  const int n = static_cast<int>(myAnsList.size());
  for (int k = 0; k < n; ++k) {
    AnsDropController* slot = myAnsList[static_cast<size_t>(k)].Get();
    // A missing slot reads as -1, which equals no place and so counts as wrong.
    const int no = slot ? slot->no : -1;
    // The child's own slots move to the result screen, not copies, so they leave the playing
    // screen for good.
    if (slot && ResultAnsPanel) slot->gameObject()->SetParent(ResultAnsPanel.Get(), false);
    detail += std::to_string(k) + ":" + std::to_string(no) + ":";
    if (no == k) {
      MakeMark(star);
      ++starCount;
      detail += "T";
    } else {
      MakeMark(nonStar);
      detail += "F";
    }
    if (k < n - 1) detail += "|";
  }
  // The count goes into the routine's own message, and UIController shows it at its next run.
  // Without a star kTryAgain replaces the message.
  msg = starCount >= 1 ? ReplaceStars(correctSortingLevel ? correctSortingLevel->Resultmsg : "", starCount) : kTryAgain;
  WriteRecord(detail);
}

// Without a template the mark is left out, but the star still counts in starCount.
void AllSortingGameController::MakeMark(const std::shared_ptr<ds::Prefab>& from) {
  if (from && from->Root()) ds::Instantiate(from->Root(), StarPanel.Get());
}

// Must follow the scoring loop and the timer's stop, as it copies starCount and the time. Level is
// 0 for easy and 1 for hard; without a timer the time is 0. record_ stays empty unless Submit
// returns a line.
void AllSortingGameController::WriteRecord(const std::string& detail) {
  if (!sceneHelper) return;  // played without the menu: nothing is recorded
  shell::GameRecord record;
  record.level = isEasy ? 0 : 1;
  record.score = starCount;
  record.seconds = timer ? timer->time : 0.0f;
  if (!detail.empty()) record.Entry(detail);
  if (std::optional<std::string> line = record.Submit("AllSortingGame")) record_ = std::move(*line);
}
