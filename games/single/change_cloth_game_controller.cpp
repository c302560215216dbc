/*
 * Runs a dressing game in which the summed warmth of the clothes on the child must suit the
 * weather. Start picks the easy or hard list, and ChangeLevel lays out a level's clothes,
 * sometimes with one already worn. Dropped keeps each garment's selected flag up to date;
 * SubmittAnswer judges the total of those flags, and NextLevel lays out the next level or, after
 * the last, submits the record. The order is held by started_, judged_ and finished_, so repeated
 * taps change nothing. Update shows the screen that belongs to state.
 */
#include "games/single/change_cloth_game_controller.h"

#include <charconv>

#include "games/selection/cc_answers.h"
#include "games/single/weather_rule.h"
#include "games/weather/change_clothes_draggable_object_view.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/comments.h"
#include "shell/item.h"
#include "shell/scene_helper.h"
#include "shell/timer.h"

namespace ChangeClothes {

namespace {
using T = ChangeClothGameController;
// Serves both as the prefix of log messages and as the name the record is submitted under, so
// changing it changes the record too.
constexpr const char* kWho = "ChangeClothes";

// Content the game relies on: levels of both lists it may play, each with
// a weather the game knows, clothes, and one item of the model's warmth
// (the result screen shows it); comments 1 to 5.
void CheckLevels(const std::vector<CCLevels::EachLevel>& list, const std::string& name, ds::Validation& v) {
  if (list.empty()) v.Error("levelObj." + name, "no levels");
  for (size_t k = 0; k < list.size(); ++k) {
    const CCLevels::EachLevel& l = list[k];
    const std::string at = "levelObj." + name + "[" + std::to_string(k) + "]";
    if (!l.weather) continue;  // the record's own check names it
    const WeatherRule rule = WeatherRule::Of(l.weather->name);
    if (!rule.known) {
      v.Error(at + ".weather", "'" + l.weather->name + "' holds none of 熱, 凍, 涼: the level can never be right");
      continue;
    }
    int models = 0;
    // Adds 1 for each item of the model's warmth; a null item adds 0.
    for (const auto& item : l.items) models += item && item->sorting == rule.model;
    if (models == 0)
      v.Error(at + ".items", "no item of warmth " + std::to_string(rule.model) + " to show as the model for '" +
                                 l.weather->name + "'");
    if (models > 1)
      v.Error(at + ".items", std::to_string(models) + " items of warmth " + std::to_string(rule.model) +
                                 ": the result shows only the last as the model for '" + l.weather->name + "'");
    if (l.items.size() < 2) v.Error(at + ".items", "fewer than two clothes to choose from");
  }
}

void Check(const T& g, ds::Validation& v) {
  if (!g.levelObj) {
    v.Error("levelObj", "no level record");
  } else {
    CheckLevels(g.levelObj->easyLevels, "easyLevels", v);
    CheckLevels(g.levelObj->hardLevels, "hardLevels", v);
    // Whether the easy or the hard list is played is settled only in Start, so the number must
    // exist in both: with 5 easy and 3 hard levels, 2 is the highest accepted.
    const size_t shortest = std::min(g.levelObj->easyLevels.size(), g.levelObj->hardLevels.size());
    if (g.currentLevelNumber < 0 || static_cast<size_t>(g.currentLevelNumber) >= shortest)
      v.Error("currentLevelNumber", std::to_string(g.currentLevelNumber) + " is no level of both lists");
  }
  if (!g.comments || g.comments->comments.size() < 6)
    v.Error("comments", "needs entries 0 to 5 (1 right, 2 wrong, 3 to 5 the advice for hot, cool, cold)");
  if (!g.itemPrefab) v.Error("itemPrefab", "no clothing template");
  if (!g.star || !g.emptystar) v.Error("star", "no star marks");
}

const auto reg = ds::Register<T>("ChangeClothGameController")
                     .Field("levelObj", &T::levelObj)
                     .Field("isEasy", &T::isEasy)
                     .Field("currentLevelNumber", &T::currentLevelNumber)
                     .Field("introScreen", &T::introScreen)
                     .Field("mainGameScreen", &T::mainGameScreen)
                     .Field("resultScreen", &T::resultScreen)
                     .Field("endScreen", &T::endScreen)
                     .Field("canvas", &T::canvas)
                     .Field("itemPrefab", &T::itemPrefab)
                     .Field("weatherObj", &T::weatherObj)
                     .Field("rightWardrobe", &T::rightWardrobe)
                     .Field("childOfClothes", &T::childOfClothes)
                     .Field("resultText", &T::resultText)
                     .Field("starImage", &T::starImage)
                     .Field("goodStar", &T::goodStar)
                     .Field("wrongStar", &T::wrongStar)
                     .Field("correctAnsChild", &T::correctAnsChild)
                     .Field("comments", &T::comments)
                     .Field("endText", &T::endText)
                     .Field("star", &T::star)
                     .Field("emptystar", &T::emptystar)
                     .Field("starParnet", &T::starParnet)
                     .Field("answersLog", &T::answersLog)
                     .Method("StartGame", &T::StartGame)
                     .Method("SubmittAnswer", &T::SubmittAnswer)
                     .Method("NextLevel", &T::NextLevel)
                     .Method("Back2Menu", &T::Back2Menu)
                     .Validate(Check);

ds::Object* MakeFrom(const std::shared_ptr<ds::Prefab>& from, ds::Object* parent) {
  if (!from || !from->Root()) {
    ds::Debug::Log(std::string(kWho) + ": no template to make an object from");
    return nullptr;
  }
  return ds::Instantiate(from->Root(), parent);
}

// A missing comment reads as empty text, so callers can append the result unchecked. kNone is
// static because a reference to it is returned.
const std::string& Comment(const General::Comments* c, int k) {
  static const std::string kNone;
  if (!c || k < 0 || k >= static_cast<int>(c->comments.size())) return kNone;
  return c->comments[static_cast<size_t>(k)];
}
}  // namespace

void ChangeClothGameController::Awake() {
  Instate = this;
  Publish(this);
}

void ChangeClothGameController::Start() {
  Instate = this;
  Publish(this);
  if (ds::Object* holder = ds::Find("SceneHelper")) sceneHelper = holder->GetComponent<SceneHelper>();
  // Must come before the list is chosen. Without the menu the scene's own isEasy stands.
  if (sceneHelper) isEasy = sceneHelper->isEasy;  // the menu's difficulty
  // levels and curLevel point into levelObj's own lists, so those lists must not grow or shrink
  // while the game runs.
  if (levelObj) levels = isEasy ? &levelObj->easyLevels : &levelObj->hardLevels;
  const int n = levels ? static_cast<int>(levels->size()) : 0;
  // A number outside the list falls back to the first level: 7 with five levels plays from 0. With
  // no levels curLevel stays null, and ChangeLevel, SubmittAnswer and NextLevel return at once.
  if (currentLevelNumber < 0 || currentLevelNumber >= n) {
    ds::Debug::Log(std::string(kWho) + ": no level " + std::to_string(currentLevelNumber) + " of " +
                   std::to_string(n) + (n ? "; playing from the first" : "; nothing to play"));
    currentLevelNumber = 0;
  }
  curLevel = n ? &(*levels)[static_cast<size_t>(currentLevelNumber)] : nullptr;
  timer = GetComponent<General::Timer>();
  ChangeLevel();
}

void ChangeClothGameController::Update() { UIController(); }

// Called every frame, so it touches the object only when its active flag has to change.
void ChangeClothGameController::Show(ds::Object* screen, bool on) {
  if (screen && screen->activeSelf() != on) screen->SetActive(on);
}

void ChangeClothGameController::UIController() {
  Show(introScreen.Get(), state == State::Intro);
  Show(mainGameScreen.Get(), state == State::Start);
  Show(resultScreen.Get(), state == State::Result);
  Show(endScreen.Get(), state == State::End);
  // These numbers are the ones VoiceCue::CueScreen describes. Back2Menu has no number, so screen_
  // keeps its last value there.
  switch (state) {
    case State::Intro: screen_ = 0; break;
    case State::Start: screen_ = 1; break;
    case State::Result: screen_ = 2; break;
    case State::End: screen_ = 3; break;
    case State::Back2Menu: break;
  }
  SetEndText();
}

void ChangeClothGameController::SetEndText() {
  // Written every frame, into the label's own text: no allocation.
  if (!endText) return;
  std::string& text = endText->text;
  if (TotalStar <= 0) {
    text = "繼續努力!";
    return;
  }
  // Room for any 32-bit int, sign included. to_chars writes no terminating zero, so the digits are
  // appended as the range up to end; 3 stars give "恭喜你有3粒星!".
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, TotalStar).ptr;
  text.assign("恭喜你有").append(digits, end).append("粒星!");
}

// Replaces the clothes on screen with those of curLevel, so curLevel must be set first. It does
// not touch state; the caller switches the screen.
void ChangeClothGameController::ChangeLevel() {
  if (!curLevel) return;
  if (curLevel->weather) ChangeWeather(*curLevel->weather);
  const int m = static_cast<int>(curLevel->items.size());
  const int a = ds::Random::Range(0, 100);
  // Range leaves out its upper bound, so b is 0 to m - 1 and the garment worn at the start has
  // index b - 1. With a = 7 and b = 3 item 2 starts on the child; with b = 0, or a divisible by 3
  // such as 9, none does. The last item is therefore never the one worn.
  const int b = ds::Random::Range(0, m);
  // The old clothes must go before the list is cleared, since it is how they are found. Any left
  // in it would count in the next level's warmth.
  for (const auto& v : spawnedItems)
    if (v) ds::Destroy(v->gameObject());
  spawnedItems.clear();
  const std::string& weather = curLevel->weather ? curLevel->weather->name : std::string();
  for (int i = 0; i < m; ++i) {
    const auto& item = curLevel->items[static_cast<size_t>(i)];
    const bool worn = a % 3 != 0 && i == b - 1;
    ds::Object* copy = MakeFrom(itemPrefab, worn ? childOfClothes.Get() : rightWardrobe.Get());
    auto* view = copy ? copy->GetComponent<DraggableObjectView>() : nullptr;
    if (copy && !view) ds::Debug::Log(std::string(kWho) + ": the clothing template has no DraggableObjectView");
    if (view) {
      view->selected = worn;
      // In hard mode a garment worn from the start may be fixed on the child, so the answer has to
      // be built around its warmth. On a 凍 day that holds for any garment, on a 涼 day for warmth 2
      // or less: a 3 can still be taken off. On other days it stays movable.
      if (worn && !isEasy && item &&
          (weather.find("凍") != std::string::npos || (weather.find("涼") != std::string::npos && item->sorting <= 2)))
        view->canDrag = false;
      view->ApplyItem(item);
      // The id is the garment's warmth, not its place in the list; CheckAns finds the model
      // garment by it.
      view->id = item ? item->sorting : 0;
    }
    spawnedItems.emplace_back(view);
  }
  // Opens the new level for judging and at the same time makes NextLevel refuse until that has
  // happened.
  judged_ = false;
  ++serial_;
}

// Relies on the order of weatherObj's children: the name's label is child 0 and the picture child
// 1. A part that is not there is skipped.
void ChangeClothGameController::ChangeWeather(const General::Item& weather) {
  ds::Object* o = weatherObj.Get();
  if (!o) return;
  if (ds::Object* c = o->GetChild(0))
    if (auto* t = c->GetComponent<ds::Text>()) t->text = weather.name;
  if (ds::Object* c = o->GetChild(1))
    if (auto* i = c->GetComponent<ds::Image>()) i->sprite = weather.image;
}

void ChangeClothGameController::StartGame() {
  // Later calls must not pass, or they would leave a result screen for the playing screen and
  // start the timer again.
  if (!started_.First()) return;
  state = State::Start;
  if (timer) timer->StartTiming();
}

void ChangeClothGameController::SubmittAnswer() {
  // One judgement per level: a second tap, or one before the game began,
  // scores nothing.
  if (!curLevel || !started_.Done() || judged_ || finished_.Done()) return;
  judged_ = true;
  state = State::Result;
  CheckAns();
}

// Warmth adds up over everything worn: a 2 and a 3 give 5, and nothing worn gives 0. The selected
// flag decides, not where the object hangs.
int ChangeClothGameController::WornTotal() const {
  int total = 0;
  for (const auto& v : spawnedItems)
    if (v && v->selected && v->item) total += v->item->sorting;
  return total;
}

void ChangeClothGameController::CheckAns() {
  if (!curLevel) return;
  const int total = WornTotal();
  const WeatherRule rule = WeatherRule::Of(curLevel->weather ? curLevel->weather->name : std::string());
  const bool right = rule.Suits(total);
  lastRight_ = right;
  if (DraggableObjectView* model = correctAnsChild.Get()) {
    // The loop does not stop at a match, so the last garment of that warmth is shown. Without a
    // match the model keeps the item it had, which is why CheckLevels asks for exactly one.
    for (const auto& v : spawnedItems)
      if (v && v->id == rule.model) model->item = v->item;
    model->canDrag = false;
    // Called after item is set, so that it works on the new garment.
    model->OnValidate();
  }
  // Only the log takes this figure; the judgement above uses the plain total.
  const int logged = LoggedTotal(total);
  if (right) {
    ++TotalStar;
    if (starImage) starImage->sprite = goodStar;
  } else if (starImage) {
    starImage->sprite = wrongStar;
  }
  // Marks of earlier levels are left in place, so the panel gathers one for each judged level.
  MakeFrom(right ? star : emptystar, starParnet.Get());
  std::string text = Comment(comments.get(), right ? 1 : 2);
  // An entry is weather code, logged total and T or F. Code 1 with total 5 judged right, then code
  // 2 with total 3 judged wrong, read "1:5:T|2:3:F". The bar is left out after the list's last
  // level, so the log never ends in one.
  log += std::to_string(rule.code) + ":" + std::to_string(logged) + ":" + (right ? "T" : "F");
  if (levels && currentLevelNumber + 1 < static_cast<int>(levels->size())) log += "|";
  // The advice for the weather follows the verdict, whether the answer was right or wrong.
  text += Comment(comments.get(), rule.advice);
  if (resultText) resultText->text = text;
}

void ChangeClothGameController::NextLevel() {
  // Only from a judged level, once: a double tap skips nothing.
  if (!curLevel || !judged_ || finished_.Done()) return;
  // levels needs no test of its own here: curLevel is set only from it.
  if (currentLevelNumber + 1 < static_cast<int>(levels->size())) {
    ++currentLevelNumber;
    curLevel = &(*levels)[static_cast<size_t>(currentLevelNumber)];
    ChangeLevel();
    state = State::Start;
    if (timer) timer->StartTiming();
    return;
  }
  // From here on SubmittAnswer and NextLevel both refuse, so the record is submitted once.
  finished_.First();
  // Stopped before Submit, which copies the timer's time into the record.
  if (timer) timer->Stop();
  Submit();
  state = State::End;
}

// All levels go into one record: the stars as score and the joined log as a single entry. Without
// the menu no record is made, but the caller still goes on to the end screen.
void ChangeClothGameController::Submit() {
  if (!sceneHelper) {
    ds::Debug::Log(std::string(kWho) + ": played without the menu; no record");
    return;
  }
  shell::GameRecord record;
  record.level = isEasy ? 0 : 1;
  record.score = TotalStar;
  record.seconds = timer ? timer->time : 0.0f;
  if (!log.empty()) record.Entry(log);
  if (std::optional<std::string> line = record.Submit(kWho)) record_ = *line;
}

void ChangeClothGameController::Back2Menu() { SceneHelper::Back2Menu(); }

// Depends on the main screen's child order: the layer is its second child. Null when the screen is
// not set.
ds::Object* ChangeClothGameController::DragLayer() const {
  return mainGameScreen ? mainGameScreen->GetChild(1) : nullptr;
}

// On false, local must not be used: there is no canvas or the point could not be converted.
bool ChangeClothGameController::CanvasPoint(ds::Vector2 screen, ds::Vector2& local) const {
  const ds::RectTransform* rt = canvas ? canvas->rectTransform() : nullptr;
  return rt && ds::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, local);
}

// Settles where a released garment belongs and whether it counts as worn. A drop outside the zone,
// or one whose position cannot be worked out, sends it back to the wardrobe. Wearing one garment
// takes no other off, so several can add up.
void ChangeClothGameController::Dropped(DraggableObjectView& view, ds::Vector2 screen) {
  ds::Vector2 q;
  const ds::RectTransform* zone = childOfClothes ? childOfClothes->rectTransform() : nullptr;
  if (zone && CanvasPoint(screen, q) && InDropZone(*zone, q)) {
    view.selected = true;
    view.gameObject()->SetParent(childOfClothes.Get());
    // Set after the new parent, because a local position is measured from the parent; zero puts
    // the garment at the child's own origin.
    view.transform().SetLocalPosition({0, 0, 0});
    return;
  }
  view.selected = false;
  view.PutBack(rightWardrobe.Get(), spawnedItems);
}

// The pointer is borrowed from the level, so the caller must not delete it. Null when there is no
// level or it has no weather.
const General::Item* ChangeClothGameController::ShownWeather() const {
  return curLevel ? curLevel->weather.get() : nullptr;
}

}  // namespace ChangeClothes
