/*
 * Runs the counter from menu to read-back: copies of one dish template are placed in the menu
 * area, and taps move them between it and the tray. The list `targets` is the shared state,
 * holding the tray's dishes in the order they were tapped on; the names, the pictures and the
 * spoken clips are all drawn from it. Start reads the difficulty before the menu is built,
 * FinishGame locks in the order, and Result shows it and starts the speech task. Screens follow
 * `state`, which UIController turns into visibility.
 */
#include "games/single/order_game_controller.h"

#include <algorithm>

#include "games/selection/ft_levels.h"
#include "games/single/food_item_clicker.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/item.h"
#include "shell/scene_helper.h"

namespace {
using T = OrderGameController;

// Content check for the authored fields. It reports as many problems as it can in one pass, and
// returns early only where the later checks would have no level entries to read.
void Check(const T& c, ds::Validation& v) {
  if (!c.level) {
    v.Error("level", "no menu");
    return;
  }
  const auto& levels = c.level->levels;
  if (levels.size() < 2) {
    v.Error("level", "needs two levels (the menu and the tray of each difficulty), has " +
                         std::to_string(levels.size()));
    return;
  }
  // Both difficulties share the dishes of entry 0; entry 1 contributes only its tray size.
  const auto& dishes = levels[0].items;
  if (dishes.empty()) v.Error("level", "levels[0].items: the menu has no dishes");
  for (size_t k = 0; k < dishes.size(); ++k)
    if (!dishes[k] || dishes[k]->name.empty() || !dishes[k]->image)
      v.Error("level", "levels[0].items[" + std::to_string(k) + "]: a dish needs a name and a picture");
  for (size_t k = 0; k < 2; ++k) {
    // A size of 0 would make Tap see a full tray from the start, so no dish could be ordered and
    // FinishGame would never get past its empty test.
    const int n = levels[k].anwserNumber;
    if (n < 1 || n > static_cast<int>(dishes.size()))
      v.Error("level", "levels[" + std::to_string(k) + "].anwserNumber: a tray of " + std::to_string(n) +
                           " cannot be filled from " + std::to_string(dishes.size()) + " dishes");
  }
  // Clip 0 is the opening, so six dishes need seven clips.
  if (c.clips.size() != dishes.size() + 1)
    v.Error("clips", std::to_string(c.clips.size()) + " clips for the opening and " + std::to_string(dishes.size()) +
                         " dishes (one more than the dishes)");
  for (size_t k = 0; k < c.clips.size(); ++k)
    if (!c.clips[k]) v.Error("clips[" + std::to_string(k) + "]", "no clip");
  if (c.resultMsg.find("{0}") == std::string::npos) v.Error("resultMsg", "has no {0} for the dish names");
  if (!c.ResultPictures) {
    v.Error("ResultPictures", "no row for the ordered dishes' pictures");
  } else {
    int capacity = 0;
    // The same row of slots serves either difficulty, so it must hold the larger tray: sizes 2 and
    // 4 need four slots.
    for (const auto& l : c.level->levels) capacity = std::max(capacity, l.anwserNumber);
    if (c.ResultPictures->childCount() < capacity)
      v.Error("ResultPictures", std::to_string(c.ResultPictures->childCount()) + " picture slots for a tray of " +
                                    std::to_string(capacity));
    for (int i = 0; i < c.ResultPictures->childCount(); ++i)
      if (!c.ResultPictures->GetChild(i)->GetComponent<ds::Image>())
        v.Error("ResultPictures", "slot " + std::to_string(i) + " has no Image");
  }
  if (!c.Food || !c.Food->Root() || !c.Food->Root()->GetComponent<FoodItemClicker>())
    v.Error("Food", "the dish template needs a FoodItemClicker");
  if (!c.ChoicePlace) v.Error("ChoicePlace", "no menu area");
  if (!c.RightPlace) v.Error("RightPlace", "no tray");
  if (!c.audio) v.Error("audio", "no sound player for the read-back");
}

const auto reg = ds::Register<T>("OrderGameController")
                     .Field("level", &T::level)
                     .Field("Food", &T::Food)
                     .Field("ChoicePlace", &T::ChoicePlace)
                     .Field("RightPlace", &T::RightPlace)
                     .Field("IntroScreen", &T::IntroScreen)
                     .Field("MainScreen", &T::MainScreen)
                     .Field("ResultScreen", &T::ResultScreen)
                     .Field("ResultText", &T::ResultText)
                     .Field("ResultPictures", &T::ResultPictures)
                     .Field("resultMsg", &T::resultMsg)
                     .Field("audio", &T::audio)
                     .Field("clips", &T::clips)
                     .Field("trayText", &T::trayText)
                     .Field("trayMsg", &T::trayMsg)
                     .Method("StartGame", &T::StartGame)
                     .Method("FinishGame", &T::FinishGame)
                     .Method("playAudio", &T::playAudio)
                     .Method("Back2Menu", &T::Back2Menu)
                     .Validate(Check);

// Touches the object only when its state differs, since UIController asks for the same screens
// every frame.
void Show(const ds::Ref<ds::Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void OrderGameController::Awake() { Instate = this; }

void OrderGameController::Start() {
  if (ds::Object* holder = ds::Find("SceneHelper")) sceneHelper = holder->GetComponent<SceneHelper>();
  if (sceneHelper) isEasy = sceneHelper->isEasy;
  initalize();
}

// Sets the tray size from the entry for the chosen difficulty, then makes one dish per menu item.
// It needs `isEasy` settled beforehand, and a second call would add a second set of dishes.
void OrderGameController::initalize() {
  const size_t wanted = isEasy ? 0 : 1;
  if (!level || level->levels.size() <= wanted) {
    ds::Debug::Log("OrderGame: the level has no entry " + std::to_string(wanted) + "; no menu");
    return;
  }
  Anwser = level->levels[wanted].anwserNumber;
  if (trayText) trayText->text = shell::ReplaceAll(trayMsg, "{0}", shell::CountText(Anwser));
  if (!Food || !Food->Root()) return;
  const auto& dishes = level->levels[0].items;
  for (size_t k = 0; k < dishes.size(); ++k) {
    ds::Object* copy = ds::Instantiate(Food->Root(), ChoicePlace.Get());
    auto* dish = copy ? copy->GetComponent<FoodItemClicker>() : nullptr;
    if (!dish) continue;
    // Tap puts the dish back under this parent when it leaves the tray.
    dish->OldParent = ChoicePlace;
    // The id is the menu index, from which the read-back finds the dish's clip at id + 1.
    dish->id = static_cast<int>(k);
    dish->item = dishes[k];
    dish->Update();  // shows its name and picture before the first frame is drawn
  }
}

void OrderGameController::UIController() {
  Show(IntroScreen, state == State::Intro);
  Show(MainScreen, state == State::Playing);
  Show(ResultScreen, state == State::Result);
}

void OrderGameController::StartGame() { state = State::Playing; }

bool OrderGameController::OnTray(const ds::Object* dish) const {
  return std::any_of(targets.begin(), targets.end(), [&](const ds::Ref<ds::Object>& t) { return t.Get() == dish; });
}

// Membership is tested before capacity, so a dish can still be taken off a full tray. Removal
// keeps the order of the others: with A, B, C on the tray, tapping B leaves A, C, and tapping it
// again gives A, C, B.
void OrderGameController::Tap(FoodItemClicker& dish) {
  ds::Object* o = dish.gameObject();
  if (OnTray(o)) {
    targets.erase(std::remove_if(targets.begin(), targets.end(),
                                 [&](const ds::Ref<ds::Object>& t) { return t.Get() == o; }),
                  targets.end());
    o->SetParent(dish.OldParent.Get(), false);
    o->SetAsLastSibling();
    return;
  }
  if (static_cast<int>(targets.size()) >= Anwser) return;  // the tray is full
  targets.emplace_back(o);
  o->SetParent(RightPlace.Get(), false);
  o->SetAsLastSibling();
}

std::string OrderGameController::TrayNames() const {
  std::string names;
  for (const auto& t : targets) {
    const auto* dish = t ? t->GetComponent<FoodItemClicker>() : nullptr;
    if (!dish) continue;
    if (!names.empty()) names += ",";
    // The label's text: what the child saw on the dish.
    names += dish->text ? dish->text->text : (dish->item ? dish->item->name : std::string());
  }
  return names;
}

void OrderGameController::FinishGame() {
  // Tested before the once-guard, so confirming an empty tray doesn't use up the single
  // confirmation.
  if (targets.empty()) return;
  // The order is read back once; a second tap on 完成 in the same frame does nothing.
  if (!confirmed_.First()) return;
  state = State::Result;
  Result();
}

void OrderGameController::Result() {
  if (ResultText) ResultText->text = shell::ReplaceAll(resultMsg, "{0}", TrayNames());
  ShowOrderedPictures();
  playAudio();
}

// Fills the slots from the left in tray order and hides the rest. Dishes without an item are
// dropped first, so they leave no gap in the row.
void OrderGameController::ShowOrderedPictures() {
  ds::Object* row = ResultPictures.Get();
  if (!row) return;
  std::vector<std::shared_ptr<ds::Sprite>> pictures;
  for (const auto& t : targets)
    if (const auto* dish = t ? t->GetComponent<FoodItemClicker>() : nullptr; dish && dish->item)
      pictures.push_back(dish->item->image);
  const int shown = std::min(static_cast<int>(pictures.size()), row->childCount());
  for (int i = 0; i < row->childCount(); ++i) {
    ds::Object* slot = row->GetChild(i);
    slot->SetActive(i < shown);
    if (i >= shown) continue;
    if (auto* image = slot->GetComponent<ds::Image>()) image->sprite = pictures[static_cast<size_t>(i)];
    // Centred as a row, a slot's width and a little apart.
    if (ds::RectTransform* rt = slot->rectTransform()) {
      const float pitch = rt->Size().x * 1.1f;
      // Offsets are measured from the middle of the shown slots. With three shown and a slot width
      // of 100, the pitch is 110 and the positions are -110, 0 and 110; with two they are -55 and
      // 55.
      rt->anchoredPosition = {(static_cast<float>(i) - static_cast<float>(shown - 1) / 2.0f) * pitch, 0.0f};
    }
  }
}

void OrderGameController::playAudio() {
  // One read-back at a time: a second task would swap clips on the same player while the first is
  // waiting on it.
  if (isPlaying || !audio) return;
  isPlaying = true;
  StartTask(NowPlayerAudio());
}

// Speaks the opening, then polls every 0.1 s and starts the next dish's clip once the player has
// gone quiet. `n` stays put while a clip is sounding.
ds::Task OrderGameController::NowPlayerAudio() {
  // A missing clip is skipped (and reported by the content check), so the
  // rest of the order is still heard.
  if (!clips.empty() && clips[0]) {
    audio->clip = clips[0];
    audio->Play();
  }
  size_t n = 0;
  while (n < targets.size()) {
    co_await ds::Seconds(0.1);
    if (audio && audio->IsPlaying()) continue;
    const auto* dish = targets[n] ? targets[n]->GetComponent<FoodItemClicker>() : nullptr;
    // Dish id 2 plays clip 3. An entry without a dish gets an index past the end, which sends it
    // to the skip branch below.
    const size_t at = dish ? static_cast<size_t>(dish->id) + 1 : clips.size();
    // Advanced before the skip test, so a dish without a clip is passed over instead of being
    // tried again forever.
    ++n;
    if (at >= clips.size() || !clips[at]) {
      ++skipped_;
      continue;
    }
    if (!audio) break;
    audio->clip = clips[at];
    audio->Play();
  }
  isPlaying = false;
}

void OrderGameController::Back2Menu() { SceneHelper::Back2Menu(); }
