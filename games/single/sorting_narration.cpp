/*
 * Watches the step-card game each frame and plays a voice clip when something new needs saying.
 * Update speaks the title once in the intro, then compares each card's isTouch with the last frame
 * to catch the moment of a press. SpeakTitle and SpeakStep look up the clip by chapter and step,
 * and both play it through Say.
 */
#include "games/single/sorting_narration.h"

#include "games/single/all_sorting_game_controller.h"
#include "games/single/ans_drop_controller.h"
#include "games/single/sorting_all_level.h"
#include "platform/audio/audio_source.h"

namespace {

// A clip for every routine's title and for each of its steps.
void Check(const SortingNarration& n, ds::Validation& v) {
  const SortingAllLevel* all = SortingRoutinesNear(*n.gameObject());
  if (!all) return;
  const auto& levels = all->sortingLevels;
  if (n.titles.size() < levels.size())
    v.Error("titles", std::to_string(n.titles.size()) + " clips for " + std::to_string(levels.size()) + " routines");
  if (n.steps.size() < levels.size())
    v.Error("steps", std::to_string(n.steps.size()) + " lists for " + std::to_string(levels.size()) + " routines");
  // Bounded by both lists, as a shortage of step lists has already been reported above.
  for (size_t i = 0; i < levels.size() && i < n.steps.size(); ++i)
    if (levels[i] && n.steps[i].size() < levels[i]->sprites.size())
      v.Error("steps[" + std::to_string(i) + "]", std::to_string(n.steps[i].size()) + " clips for the " +
                                                      std::to_string(levels[i]->sprites.size()) + " steps of routine " +
                                                      std::to_string(i + 1));
}

const auto reg = ds::Register<SortingNarration>("SortingNarration")
                     .Field("voice", &SortingNarration::voice)
                     .Field("titles", &SortingNarration::titles)
                     .Field("steps", &SortingNarration::steps)
                     .Method("SpeakTitle", &SortingNarration::SpeakTitle)
                     .Validate(Check);

// Returns a pointer into the list, or null when the index is out of range, so a missing clip means
// silence.
template <class V>
const typename V::value_type* At(const V& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

void SortingNarration::Update() {
  const AllSortingGameController* game = AllSortingGameController::instate.Get();
  if (!game) return;
  if (game->state == AllSortingGameController::State::Intro && !titleSpoken_) {
    // Set before speaking and not reset here, so the title is spoken once by itself even if its
    // clip is missing.
    titleSpoken_ = true;
    SpeakTitle();
  }
  const auto& cards = game->myChooseList;
  // Cards new to the list start as not held, so a press on one is noticed at once.
  held_.resize(cards.size(), false);
  for (size_t i = 0; i < cards.size(); ++i) {
    const bool held = cards[i] && cards[i]->isTouch;
    // Speaks only on the change from free to held; a card held for 30 frames is spoken once. The
    // card's no serves as the zero-based step index.
    if (held && !held_[i]) SpeakStep(cards[i]->no);
    held_[i] = held;
  }
}

void SortingNarration::SpeakTitle() {
  const AllSortingGameController* game = AllSortingGameController::instate.Get();
  if (!game) return;
  if (const auto* clip = At(titles, game->chapter - 1)) Say(*clip);
}

void SortingNarration::SpeakStep(int step) {
  const AllSortingGameController* game = AllSortingGameController::instate.Get();
  if (!game) return;
  if (const auto* routine = At(steps, game->chapter - 1))
    if (const auto* clip = At(*routine, step)) Say(*clip);
}

void SortingNarration::Say(const std::shared_ptr<ds::AudioClip>& clip) {
  if (!voice || !clip || !voice->isActiveAndEnabled()) return;
  // A new card cuts the last one short: the child hears what they hold.
  voice->clip = clip;
  voice->Play();
}
