/*
 * Runs the wardrobe game as a small state machine. Button handlers and drops only record what was
 * asked, mostly by setting `state`, and the next Update acts on it, with GameLogic handling items,
 * sound and the answer log and UIController handling screens and texts. A level goes from laying
 * out clothes, through drops on the figure and the confirmation, to a judged star and an end
 * screen, after which NextLevel starts the cycle again. Two numberings meet here: selections hold
 * slots of the laid-out clothes, while the level record uses item indices, and `slotItem_`
 * translates from one to the other.
 */
#include "games/selection/gc_game_controller.h"

#include <algorithm>

#include "games/selection/cc_answers.h"
#include "games/selection/selection_ui.h"
#include "games/weather/change_clothes_draggable_object_view.h"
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

namespace ChangeClothes {

namespace {
using T = GCGameController;
constexpr const char* kWho = "ChangeClothes_Select";
// Draws of the laid-out items before an answer item is put in by force.
constexpr int kDraws = 64;

// A null weather matches no word, so callers can pass it on unchecked.
bool Exactly(const General::Item* weather, const char* word) { return weather && weather->name == word; }

// 熱 0, 涼 1, 凍 2; -1 for anything else.
int Coldness(const General::Item* weather) {
  // A larger number means colder, which the comparisons in Misses and DisplayResultText depend on.
  return Exactly(weather, "熱") ? 0 : Exactly(weather, "涼") ? 1 : Exactly(weather, "凍") ? 2 : -1;
}

// How an item that does not suit `weather` misses it, from the weathers it
// suits in the levels: +1 too warm (it suits only colder ones), -1 too cool
// (only hotter ones), 0 when the levels do not tell.
int Misses(const CCLevels& record, const General::Item* item, int weather) {
  // Scans both difficulty lists, whichever one is being played. With weather 熱 (0), an item that
  // is an answer only in a 凍 level sets `colder` alone and gives +1. With weather 涼 (1), an item
  // that suits both 熱 and 凍 sets both flags and gives 0.
  if (!item) return 0;
  bool colder = false, hotter = false;
  for (const auto* list : {&record.easyLevels, &record.hardLevels})
    for (const CCLevels::EachLevel& l : *list)
      for (size_t j = 0; j < l.items.size(); ++j) {
        // Items are matched by name, not by pointer, so a garment held as separate objects in
        // different levels still counts as the same one.
        if (!l.items[j] || l.items[j]->name != item->name || !selection::Flag(l.isAnswer, static_cast<int>(j))) continue;
        const int c = Coldness(l.weather.get());
        colder = colder || c > weather;
        // The check for c >= 0 keeps an unrecognised weather (-1) from counting as hotter. The
        // line above needs no such check, because -1 is not greater than any weather the caller
        // passes.
        hotter = hotter || (c >= 0 && c < weather);
      }
  return colder == hotter ? 0 : colder ? 1 : -1;
}

// Levels the selection can lay out and judge: an answer among the items,
// a number laid out between 1 and the items, at least one pick and no more
// picks than laid out, a weather named exactly 熱, 涼 or 凍.
void CheckLevels(const std::vector<CCLevels::EachLevel>& list, const std::string& name, ds::Validation& v) {
  if (list.empty()) v.Error("levelObj." + name, "no levels");
  for (size_t k = 0; k < list.size(); ++k) {
    const CCLevels::EachLevel& l = list[k];
    const std::string at = "levelObj." + name + "[" + std::to_string(k) + "]";
    const int n = static_cast<int>(l.items.size());
    bool answer = false;
    for (int j = 0; j < n; ++j) answer = answer || selection::Flag(l.isAnswer, j);
    if (!answer) v.Error(at + ".isAnswer", "no item suits the weather: the laying out would never end");
    if (l.itemNumber < 1 || l.itemNumber > n)
      v.Error(at + ".itemNumber", std::to_string(l.itemNumber) + " laid out of " + std::to_string(n) + " items");
    // The upper limit is kept at 1 or more, so a level with itemNumber 0 and one pick is reported
    // for its itemNumber alone and not a second time here.
    if (l.anwserNumber < 1 || l.anwserNumber > std::max(1, std::min(l.itemNumber, n)))
      v.Error(at + ".anwserNumber", std::to_string(l.anwserNumber) + " picks of " + std::to_string(l.itemNumber) +
                                        " laid out");
    const General::Item* w = l.weather.get();
    if (w && !Exactly(w, "熱") && !Exactly(w, "涼") && !Exactly(w, "凍"))
      v.Error(at + ".weather", "'" + w->name + "' is not exactly 熱, 涼 or 凍: the end screen explains nothing");
    if (l.questionStr.empty()) v.Error(at + ".questionStr", "no question");
  }
}

void Check(const T& g, ds::Validation& v) {
  if (!g.levelObj) {
    v.Error("levelObj", "no level record");
  } else {
    CheckLevels(g.levelObj->easyLevels, "easyLevels", v);
    CheckLevels(g.levelObj->hardLevels, "hardLevels", v);
  }
  if (!g.answersLog) v.Error("answersLog", "no answer log");
  // DisplayResultText picks entry 0 or 1 for its first line and entry 2 or 3 for the advice, hence
  // four entries.
  if (!g.comments || g.comments->comments.size() < 4)
    v.Error("comments", "needs entries 0 to 3 (with stars, without, cold or cool, hot)");
  if (!g.itemPrefab) v.Error("itemPrefab", "no clothing template");
  if (!g.childOfClothes || !g.childOfClothes->GetChild(0))
    v.Error("childOfClothes", "the figure needs child 0 for the clothes worn");
}

// The strings are the names under which fields and methods are bound, so renaming a member must
// leave its string alone or change the data that uses it. SelectItem is not registered; here it is
// reached through Dropped.
const auto reg = ds::Register<T>("GCGameController")
                     .Field("levelObj", &T::levelObj)
                     .Field("soundData", &T::soundData)
                     .Field("animator", &T::animator)
                     .Field("answersLog", &T::answersLog)
                     .Field("soundEffect", &T::soundEffect)
                     .Field("currentLevelNumber", &T::currentLevelNumber)
                     .Field("maxScore", &T::maxScore)
                     .Field("screenTransitionTime", &T::screenTransitionTime)
                     .Field("introScreen", &T::introScreen)
                     .Field("mainGameScreen", &T::mainGameScreen)
                     .Field("itemPrefab", &T::itemPrefab)
                     .Field("weatherObj", &T::weatherObj)
                     .Field("questionText", &T::questionText)
                     .Field("submitButton", &T::submitButton)
                     .Field("backButton", &T::backButton)
                     .Field("nextButton", &T::nextButton)
                     .Field("rightWardrobe", &T::rightWardrobe)
                     .Field("childOfClothes", &T::childOfClothes)
                     .Field("starImage", &T::starImage)
                     .Field("star", &T::star)
                     .Field("emptyStar", &T::emptyStar)
                     .Field("yellowStar", &T::yellowStar)
                     .Field("okBtn", &T::okBtn)
                     .Field("endScreen", &T::endScreen)
                     .Field("comments", &T::comments)
                     .Field("resultText", &T::resultText)
                     .Field("correctAnsChild", &T::correctAnsChild)
                     .Field("isEasy", &T::isEasy)
                     .Method("StartGame", &T::StartGame)
                     .Method("DeselectItem", &T::DeselectItem)
                     .Method("SubmittAnswer", &T::SubmittAnswer)
                     .Method("EndLevel", &T::EndLevel)
                     .Method("NextLevel", &T::NextLevel)
                     .Method("Back2Menu", &T::Back2Menu)
                     .Validate(Check);

// Returns a reference, so the empty fallback is static and outlives the call. A missing record or
// an index out of range gives the empty text.
const std::string& Comment(const General::Comments* c, int k) {
  static const std::string kNone;
  if (!c || k < 0 || k >= static_cast<int>(c->comments.size())) return kNone;
  return c->comments[static_cast<size_t>(k)];
}

void SetShown(const ds::Ref<ds::Object>& o, bool on) {
  if (o) o->SetActive(on);
}

// Destroying detaches at once, so the children are taken first.
void DestroyChildren(ds::Object* parent) {
  if (!parent) return;
  std::vector<ds::Object*> all;
  for (const auto& c : parent->children()) all.push_back(c.get());
  for (ds::Object* c : all) ds::Destroy(c);
}
}  // namespace

void GCGameController::Awake() {
  Instate = this;
  Publish(this);
}

void GCGameController::Start() {
  Instate = this;
  Publish(this);
  if (ds::Object* holder = ds::Find("SceneHelper")) sceneHelper = holder->GetComponent<SceneHelper>();
  if (sceneHelper) isEasy = sceneHelper->isEasy;  // the menu's difficulty
  if (levelObj) levels = isEasy ? &levelObj->easyLevels : &levelObj->hardLevels;
  // The shuffle below walks k from n down to 2 and swaps place k-1 with a random place from 0 to
  // k-1. With three levels, place 2 trades with one of 0 to 2, then place 1 with 0 or 1. With n at
  // 0 or 1 nothing moves, so a missing list is not touched.
  const int n = levels ? static_cast<int>(levels->size()) : 0;
  // A new order on every play, kept in the record.
  for (int k = n; k >= 2; --k) std::swap((*levels)[static_cast<size_t>(k - 1)], (*levels)[static_cast<size_t>(ds::Random::Range(0, k))]);
  if (currentLevelNumber < 0 || currentLevelNumber >= n) {
    ds::Debug::Log(std::string(kWho) + ": no level " + std::to_string(currentLevelNumber) + " of " +
                   std::to_string(n) + (n ? "; playing from the first" : "; nothing to play"));
    currentLevelNumber = 0;
  }
  // Taken after the shuffle, since this points into the record's own vector. Reordering the list
  // later would put another level behind the pointer, and resizing it could leave the pointer
  // dangling.
  curLevel = n ? &(*levels)[static_cast<size_t>(currentLevelNumber)] : nullptr;
  selectedItemID = -1;
  SetShown(star, false);
  SetShown(submitButton, true);
  if (levelObj) levelObj->CheckValid();
  if (answersLog) answersLog->Initiate(n);
  timer = GetComponent<General::Timer>();
  state = State::Intro;
  if (ds::RectTransform* rt = selection::FirstCanvasRect()) canvas = rt->gameObject();
  // The position in this list is the number given to SwitchScreen: 0 intro, 1 game, 2 end screen.
  screens = {introScreen, mainGameScreen, endScreen};
  selection::SetConfirm(okBtn, false);
}

// The order matters: UIController sets the state back to Playing, so GameLogic must see it first.
// Together they handle a requested state once, within a single frame.
void GCGameController::Update() {
  GameLogic();
  UIController();
}

void GCGameController::GameLogic() {
  switch (state) {
    case State::Start:
      SpawnItems();
      Play(static_cast<int>(SoundData::Type::Start));
      selection::Fire(animator, "Start");
      if (timer) timer->StartTiming();
      break;
    case State::End:
      // The entry is written before UIController starts ShowResult in this same Update, and the
      // time is read before the timer is stopped. WornItems turns slots into item indices, which
      // is what the level's own lists are indexed by.
      if (answersLog && curLevel)
        answersLog->LogAnswers(currentLevelNumber, *curLevel, WornItems(), timer ? timer->time : 0.0f, maxScore);
      if (timer) timer->Stop();
      break;
    case State::Result:
      Play(static_cast<int>(SoundData::Type::End));
      selection::Fire(animator, "End");
      break;
    case State::Back2Menu:
      HandOver();
      // This state has no case in UIController, so it is reset here; otherwise the next Update
      // would ask for the menu again.
      state = State::Playing;
      SceneHelper::Back2Menu();
      break;
    default:
      break;
  }
}

void GCGameController::UIController() {
  switch (state) {
    case State::Intro:
      SwitchScreen(0);
      state = State::Playing;
      break;
    case State::Start:
      SwitchScreen(1);
      ChangeWeather();
      if (questionText && curLevel) questionText->text = curLevel->questionStr;
      state = State::Playing;
      break;
    case State::End:
      StartTask(ShowResult(currentLevelNumber));
      state = State::Playing;
      break;
    case State::Result:
      // From here on NextLevel is allowed, while EndLevel and a ShowResult that is still waiting
      // no longer ask for the end screen.
      resultShown_ = true;
      SwitchScreen(2);
      if (answersLog && curLevel && currentLevelNumber < static_cast<int>(answersLog->starNum.size()))
        DisplayResultText(answersLog->starNum[static_cast<size_t>(currentLevelNumber)], curLevel->correctAnswerStr);
      DisplayCorrectItems();
      state = State::Playing;
      break;
    default:
      break;
  }
}

void GCGameController::SwitchScreen(int k) {
  screen_ = k == 2 ? 3 : k;  // the narration counts the end screen as 3
  selection::SwitchScreen(screens, k);
}

void GCGameController::StartGame() {
  // The level is tested first, so a call with nothing to play does not use up the one start.
  if (!curLevel || !started_.First()) return;
  state = State::Start;
}

// The number of clothes that must be worn before confirming. If the level asks for 3 but only 2
// are laid out, 2 are enough. The result is at least 1 while there is a level, so an empty figure
// cannot be confirmed.
int GCGameController::Needed() const {
  if (!curLevel) return 0;
  const int laid = static_cast<int>(spawnedItems.size());
  return std::clamp(curLevel->anwserNumber, 1, std::max(1, laid));
}

void GCGameController::SpawnItems() {
  if (!curLevel) return;
  const int n = static_cast<int>(curLevel->items.size());
  // The answer flags belong to the level but `correct` sits on the item, so they are copied over
  // for the level about to be played. ShowResult judges by `correct`.
  for (int i = 0; i < n; ++i)
    if (const auto& item = curLevel->items[static_cast<size_t>(i)]) item->correct = selection::Flag(curLevel->isAnswer, i);
  // An itemNumber of 0 becomes 1, and 9 out of 6 items becomes 6. The empty level is handled apart
  // because clamp needs its lower bound not to exceed the upper one.
  const int count = n ? std::clamp(curLevel->itemNumber, 1, n) : 0;
  if (count != curLevel->itemNumber)
    ds::Debug::Log(std::string(kWho) + ": itemNumber " + std::to_string(curLevel->itemNumber) + " laid out as " +
                   std::to_string(count));
  bool answer = false;
  for (int j = 0; j < n; ++j) answer = answer || selection::Flag(curLevel->isAnswer, j);
  std::vector<int> pool;
  // Each pass draws a whole new hand without repeats. From the pool 0, 1, 2, 3 a k of 2 takes item
  // 2 and leaves 0, 1, 3, so another k of 2 takes item 3. The first hand holding an answer is
  // kept; in a level without answers the first hand is kept whatever it holds.
  for (int draw = 0; draw < kDraws; ++draw) {
    pool.clear();
    for (int j = 0; j < n; ++j) pool.push_back(j);
    slotItem_.clear();
    bool drawnAnswer = false;
    for (int i = 0; i < count; ++i) {
      const int k = ds::Random::Range(0, static_cast<int>(pool.size()));
      slotItem_.push_back(pool[static_cast<size_t>(k)]);
      drawnAnswer = drawnAnswer || selection::Flag(curLevel->isAnswer, pool[static_cast<size_t>(k)]);
      pool.erase(pool.begin() + k);
    }
    if (drawnAnswer || !answer) break;
    if (draw + 1 == kDraws)  // unlucky for that long: the last slot takes an answer
      for (const int j : pool)
        if (selection::Flag(curLevel->isAnswer, j)) {
          // The pool holds only items left out of this hand, so the replacement cannot duplicate
          // one, and the hand had no answer that could be lost.
          slotItem_.back() = j;
          break;
        }
  }
  if (!answer) ds::Debug::Log(std::string(kWho) + ": level " + std::to_string(currentLevelNumber) + " has no answer item");
  // Worn clothes hang under the figure and not in the wardrobe, so they are destroyed through this
  // list; emptying the wardrobe alone would leave them behind.
  for (const auto& v : spawnedItems)
    if (v) ds::Destroy(v->gameObject());
  spawnedItems.clear();
  DestroyChildren(rightWardrobe.Get());
  for (int i = 0; i < count; ++i) {
    DraggableObjectView* view = MakeView(rightWardrobe.Get());
    if (view) {
      // The id is the slot, not the item index. It is what SelectItem and DeselectItem receive
      // from Dropped.
      view->id = i;
      view->ApplyItem(curLevel->items[static_cast<size_t>(slotItem_[static_cast<size_t>(i)])]);
    }
    // Added even when the view is null, so that the position in `spawnedItems` stays equal to the
    // slot.
    spawnedItems.emplace_back(view);
  }
}

DraggableObjectView* GCGameController::MakeView(ds::Object* parent) {
  ds::Object* copy = selection::MakeFrom(itemPrefab, parent, kWho);
  auto* view = copy ? copy->GetComponent<DraggableObjectView>() : nullptr;
  if (copy && !view) ds::Debug::Log(std::string(kWho) + ": the clothing template has no DraggableObjectView");
  return view;
}

// With `slotItem_` holding 4, 0, 2, slot 1 is item 0. The -1 also covers a `selectedItemID` of -1,
// when nothing is worn.
int GCGameController::ItemOfSlot(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slotItem_.size())) return -1;
  return slotItem_[static_cast<size_t>(slot)];
}

std::vector<int> GCGameController::WornItems() const {
  std::vector<int> out;
  for (const int slot : selectedItems)
    if (const int j = ItemOfSlot(slot); j >= 0) out.push_back(j);
  return out;
}

// Returns true only when the item was put on, and Dropped marks the view as selected on that
// answer. Once the level is confirmed, the selection is closed until NextLevel opens it again.
bool GCGameController::SelectItem(int itemID) {
  if (!curLevel || !started_.Done() || confirmed_) return false;
  // Right after StartGame the clothes are not laid out until the next Update; until then the list
  // is empty and this refuses every slot.
  if (itemID < 0 || itemID >= static_cast<int>(spawnedItems.size())) return false;
  DraggableObjectView* view = spawnedItems[static_cast<size_t>(itemID)].Get();
  const bool full = static_cast<int>(selectedItems.size()) >= Needed();
  if (full || selection::Holds(selectedItems, itemID)) {
    ds::Debug::Log(full ? "Maxium answers reached" : "This item is already selected.");
    if (view) {
      view->selected = false;
      view->PutBack(view->originParent ? view->originParent.Get() : rightWardrobe.Get(), spawnedItems);
    }
    return false;
  }
  ds::Object* worn = childOfClothes ? childOfClothes->GetChild(0) : nullptr;
  if (view && worn) {
    view->gameObject()->SetParent(worn);
    view->transform().SetLocalPosition({0, 0, 0});
  }
  selectedItemID = itemID;
  selectedItems.push_back(itemID);
  // Testing for equality is enough: picks grow by one at a time, and a full figure was refused
  // above.
  if (static_cast<int>(selectedItems.size()) == Needed()) selection::SetConfirm(okBtn, true);
  state = State::Playing;
  return true;
}

// Changes only the lists; the view itself is put back by Dropped. With slots 2, 0, 1 worn, taking
// off 1 makes slot 0 the judged one, while taking off 2 leaves slot 1 as the judged one.
void GCGameController::DeselectItem(int itemID) {
  if (confirmed_) return;
  auto at = itemID < 0 ? (selectedItems.empty() ? selectedItems.end() : selectedItems.end() - 1)
                       : std::find(selectedItems.begin(), selectedItems.end(), itemID);
  if (at != selectedItems.end()) selectedItems.erase(at);
  // The judged item is the last one still worn.
  selectedItemID = selectedItems.empty() ? -1 : selectedItems.back();
  selection::SetConfirm(okBtn, false);
}

// Setting `confirmed_` closes SelectItem, DeselectItem and this method at once, so the worn items
// logged in the next Update are the ones judged.
void GCGameController::SubmittAnswer() {
  if (!curLevel || !started_.Done() || confirmed_) return;
  if (static_cast<int>(selectedItems.size()) < Needed()) {
    ds::Debug::Log("Fewer answer than expected...");
    return;
  }
  confirmed_ = true;  // one entry and one star per level
  SetShown(submitButton, false);
  state = State::End;
}

// Judges only the last item put on, shows the star, then waits before asking for the end screen.
// The level number is kept as an argument so it can be compared after the wait: if the child cut
// level 0 short and is already on level 1, the late task changes nothing.
ds::Task GCGameController::ShowResult(int level) {
  SetShown(star, true);
  const int j = ItemOfSlot(selectedItemID);
  // With no valid slot there is nothing to judge, and the pick counts as wrong.
  const General::Item* judged = curLevel && j >= 0 ? curLevel->items[static_cast<size_t>(j)].get() : nullptr;
  lastRight_ = judged && judged->correct;
  if (starImage) starImage->sprite = lastRight_ ? yellowStar : emptyStar;
  Play(static_cast<int>(lastRight_ ? SoundData::Type::Correct : SoundData::Type::Wrong));
  selection::Fire(animator, lastRight_ ? "Correct" : "Wrong");
  co_await ds::Seconds(screenTransitionTime);
  // Late for a level already left, or for an end screen already up.
  if (level == currentLevelNumber && !resultShown_) state = State::Result;
}

// Lets the child skip the rest of the wait in ShowResult. It does nothing before the confirmation
// or once the end screen is up.
void GCGameController::EndLevel() {
  if (confirmed_ && !resultShown_) state = State::Result;
}

void GCGameController::NextLevel() {
  // From the end screen of a confirmed level only: a double tap skips nothing.
  if (!resultShown_ || !levels) return;
  ++currentLevelNumber;
  const int n = static_cast<int>(levels->size());
  if (currentLevelNumber < n) {
    curLevel = &(*levels)[static_cast<size_t>(currentLevelNumber)];
    ClearScreen();
    SetShown(submitButton, true);
    selectedItems.clear();
    selectedItemID = -1;
    selection::SetConfirm(okBtn, false);
    // Clearing both flags reopens the selection and blocks a second tap on next until this level
    // has its own end screen.
    confirmed_ = false;
    resultShown_ = false;
    state = State::Start;
    // On the last level the next control is hidden, so the way out is Back2Menu. With three levels
    // this happens on moving from index 1 to 2.
    if (currentLevelNumber == n - 1) SetShown(nextButton, false);
    return;
  }
  // Reached when next is used on the last level, for example when the record has a single level
  // and the hiding above never ran. Clearing the flag makes a further tap do nothing.
  resultShown_ = false;
  state = State::Back2Menu;
}

// The correct answers must be emptied too, because DisplayCorrectItems only adds views and would
// otherwise show them beside those of the previous level.
void GCGameController::ClearScreen() {
  for (const auto& v : spawnedItems)
    if (v) ds::Destroy(v->gameObject());
  spawnedItems.clear();
  slotItem_.clear();
  DestroyChildren(rightWardrobe.Get());
  DestroyChildren(correctAnsChild.Get());
  SetShown(star, false);
}

void GCGameController::Back2Menu() {
  // After the last level (whose next control is hidden) leaving is the end
  // of the game: the answer log goes with it. Earlier it stays behind.
  if (levels && currentLevelNumber == static_cast<int>(levels->size()) - 1 && confirmed_) HandOver();
  SceneHelper::Back2Menu();
}

void GCGameController::HandOver() {
  // Both the Back2Menu state and the Back2Menu method can lead here, so the log is handed over at
  // most once. It is cleared after copying, so these entries are not left in the answer log.
  if (!answersLog || !handedOver_.First()) return;
  if (!sceneHelper) {
    ds::Debug::Log(std::string(kWho) + ": played without the menu; the answer log stays");
    return;
  }
  sceneHelper->log = answersLog->logString;
  answersLog->logString.clear();
  ds::Debug::Log(std::string(kWho) + ": answer log to the game context: " + sceneHelper->log);
}

std::string GCGameController::GetLog() const { return answersLog ? answersLog->logString : std::string(); }

void GCGameController::ChangeWeather() {
  ds::Object* o = weatherObj.Get();
  const General::Item* w = curLevel ? curLevel->weather.get() : nullptr;
  if (!o || !w) return;
  if (ds::Object* c = o->GetChild(0))
    if (auto* t = c->GetComponent<ds::Text>()) t->text = w->name;
  if (ds::Object* c = o->GetChild(1))
    if (auto* i = c->GetComponent<ds::Image>()) i->sprite = w->image;
}

void GCGameController::DisplayResultText(int starNum, const std::string& correctAns) {
  if (!resultText) return;
  const std::string first = shell::ReplaceAll(Comment(comments.get(), starNum < 1 ? 1 : 0), "*", shell::CountText(starNum));
  const General::Item* w = curLevel ? curLevel->weather.get() : nullptr;
  // The advice follows what the child wears: a down coat on a cool day asks
  // for lighter clothes, shorts for warmer ones; with nothing amiss, what
  // the weather asks for.
  const int coldness = Coldness(w);
  // Each worn item that does not suit the weather adds its +1, -1 or 0. On a 涼 day a garment that
  // suits only 凍 gives 1 and leads to comment 3; one that suits only 熱 gives -1 and comment 2.
  // Wearing both sums to 0, and the weather decides: 涼 is 1, so comment 2.
  int misses = 0;
  if (curLevel && levelObj && coldness >= 0)
    for (const int j : WornItems())
      if (!selection::Flag(curLevel->isAnswer, j))
        misses += Misses(*levelObj, curLevel->items[static_cast<size_t>(j)].get(), coldness);
  std::string why;
  if (misses < 0 || (misses == 0 && coldness >= 1)) why = Comment(comments.get(), 2);
  else if (misses > 0 || coldness == 0) why = Comment(comments.get(), 3);
  // In the advice "?" stands for the weather's name and "#" for the correct answers. Without a
  // weather the advice is already empty, so skipping the replacement loses nothing.
  if (w) why = shell::ReplaceAll(shell::ReplaceAll(why, "?", w->name), "#", correctAns);
  resultText->text = first + "\n" + why;
}

// Shows every answer item of the level, including those the random hand left out.
void GCGameController::DisplayCorrectItems() {
  if (!curLevel) return;
  for (int j = 0; j < static_cast<int>(curLevel->items.size()); ++j) {
    if (!selection::Flag(curLevel->isAnswer, j)) continue;
    DraggableObjectView* view = MakeView(correctAnsChild.Get());
    // All views come from the same template, so if one cannot be made the rest are not tried.
    if (!view) return;
    view->ApplyItem(curLevel->items[static_cast<size_t>(j)]);
    // The clothing template is reused here only as a picture, so dragging is switched off.
    view->canDrag = false;
  }
}

void GCGameController::Play(int type) {
  if (!soundEffect || !soundData || !soundEffect->isActiveAndEnabled()) return;
  if (auto clip = soundData->Clip(static_cast<SoundData::Type>(type))) soundEffect->PlayOneShot(clip);
}

ds::Object* GCGameController::DragLayer() const { return mainGameScreen ? mainGameScreen->GetChild(1) : nullptr; }

// Converts a screen position into the canvas's own coordinates, which Dropped needs for its
// drop-zone test. Returns false when Start found no canvas, and a drop then counts as off the
// figure.
bool GCGameController::CanvasPoint(ds::Vector2 screen, ds::Vector2& local) const {
  const ds::RectTransform* rt = canvas ? canvas->rectTransform() : nullptr;
  return rt && ds::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, local);
}

// Decides by where the item landed and whether it was already worn. Paths that leave it on the
// figure return early; the others fall through to the end, where it is unmarked and goes back to
// its original parent, or to the wardrobe if it has none.
void GCGameController::Dropped(DraggableObjectView& view, ds::Vector2 screen) {
  ds::Vector2 q;
  const ds::RectTransform* zone = childOfClothes ? childOfClothes->rectTransform() : nullptr;
  const bool onFigure = zone && CanvasPoint(screen, q) && InDropZone(*zone, q);
  ds::Object* home = view.originParent ? view.originParent.Get() : rightWardrobe.Get();
  if (onFigure) {
    // A worn item must not go through SelectItem again, which would refuse it as already selected
    // and send it back to the wardrobe.
    if (view.selected && !confirmed_) {  // moved about on the figure: still worn
      if (ds::Object* worn = childOfClothes->GetChild(0)) view.gameObject()->SetParent(worn);
      view.transform().SetLocalPosition({0, 0, 0});
      return;
    }
    // A refusal, such as a figure already wearing the needed number, falls through to the return
    // at the end.
    if (SelectItem(view.id)) {
      view.selected = true;
      return;
    }
  } else if (view.selected && !confirmed_) {
    DeselectItem(view.id);
  } else if (view.selected) {  // after the confirmation the worn clothes stay on
    if (ds::Object* worn = childOfClothes->GetChild(0)) view.gameObject()->SetParent(worn);
    view.transform().SetLocalPosition({0, 0, 0});
    return;
  }
  view.selected = false;
  view.PutBack(home, spawnedItems);
}

const General::Item* GCGameController::ShownWeather() const { return curLevel ? curLevel->weather.get() : nullptr; }

}  // namespace ChangeClothes
