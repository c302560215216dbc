/*
 * Runs the step-ordering scene: shuffled picture cards are placed on numbered blocks and graded
 * against the level's picture order. GameLogic picks the level, grades, plays sounds and writes
 * the record, while UIController builds and shows the objects. GameLogic must run first in a
 * frame: in Start it sets `totalItem`, from which UIController builds the blocks, and in Result it
 * grades while `starUI` is still hidden, before UIController shows it. End writes the record from
 * the `star` and `time` that Result left, so Result has to come before End.
 */
#include "games/qa/sorting_game_controller.h"

#include "games/qa/sorting_game_cards.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/record_text.h"
#include "shell/resource.h"
#include "shell/scene_helper.h"

namespace SortingGame {
namespace {
using T = SortingGameController;

// Compares each pair of steps once, as `b` starts after `a`: three steps give 0-1, 0-2 and 1-2.
// Picture names must differ because CheckAnswer compares names, so cards with equal names would be
// right in each other's place.
void Check(const T& g, ds::Validation& v) {
  for (int i = 0; i < 2; ++i) {
    ds::Object* o = g.levelObject ? g.levelObject->GetChild(i) : nullptr;
    const Resource* r = o ? o->GetComponent<Resource>() : nullptr;
    const std::string which = i == 0 ? "easy" : "hard";
    if (!r) v.Error("levelObject", "no " + which + " level (child " + std::to_string(i) + " with a Resource)");
    else if (r->stepSprites.size() < 2) v.Error("levelObject", "the " + which + " level has fewer than 2 steps");
    else
      for (size_t a = 0; a < r->stepSprites.size(); ++a)
        for (size_t b = a + 1; b < r->stepSprites.size(); ++b)
          if (r->stepSprites[a] && r->stepSprites[b] && r->stepSprites[a]->name == r->stepSprites[b]->name)
            v.Error("levelObject", "the " + which + " level shows '" + r->stepSprites[a]->name +
                                       "' twice; steps are told apart by their pictures' names");
    if (r && r->stepSprites.size() >= 2 && r->stepNames.size() != r->stepSprites.size())
      v.Error("levelObject", "the " + which + " level names " + std::to_string(r->stepNames.size()) + " steps for " +
                                 std::to_string(r->stepSprites.size()) + " pictures; each card shows its step's name");
  }
  if (!qa::TreeHasObject(g, SortingGameDragHandler::kDragLayer))
    v.Error("", std::string("no drag layer '") + SortingGameDragHandler::kDragLayer + "' in the scene");
  if (auto f = qa::TemplateFault(g.itemPrefab, "Item", {"Image", "CanvasGroup", "SortingGameDragHandler"}, {});
      !f.empty())
    v.Error("itemPrefab", f);
  // These are the children that LoadAnswerBlocks and LoadCorrectAnswer look up by name: the
  // number, the arrow and the solution's picture.
  if (auto f = qa::TemplateFault(g.answerBlockPrefab, "", {"SortingGameDropHandler"}, {"Text", "Arrow", "Image"});
      !f.empty())
    v.Error("answerBlockPrefab", f);
}

const auto reg = [] {
  ds::Register<T> r("SortingGameController");
  qa::QuestionGame::RegisterFrame(r);
  r.Field("introObj", &T::introObj)
      .Field("startSound", &T::startSound)
      .Field("endSound", &T::endSound)
      .Field("correctSound", &T::correctSound)
      .Field("wrongSound", &T::wrongSound)
      .Field("levelObject", &T::levelObject)
      .Field("itemPrefab", &T::itemPrefab)
      .Field("answerBlockPrefab", &T::answerBlockPrefab)
      .Field("starPrefab", &T::starPrefab)
      .Field("hollowStarPrefab", &T::hollowStarPrefab)
      .Field("mainGameUI", &T::mainGameUI)
      .Field("endGameUI", &T::endGameUI)
      .Field("answerFieldsUI", &T::answerFieldsUI)
      .Field("itemFieldsUI", &T::itemFieldsUI)
      .Field("starUI", &T::starUI)
      .Field("correctAnswerUI", &T::correctAnswerUI)
      .Field("questionText", &T::questionText)
      .Field("resultText", &T::resultText)
      .Field("backgroundImage", &T::backgroundImage)
      .Field("nextButton", &T::nextButton)
      .Field("animator", &T::animator)
      .Field("audioSource", &T::audioSource)
      .Method("ConfirmAnswer", &T::ConfirmAnswer)
      .Method("Next", &T::Next)
      .Method("EndLevel", &T::EndLevel)
      .Method("BackToMenu", &T::BackToMenu)
      .Validate(Check);
  return 0;
}();

// Indexed by the numeric value of `state`, so the order has to follow the enum.
constexpr const char* kStateNames[] = {"Intro", "Start", "Playing", "End", "Result", "Back2Menu"};

// Picks a size factor by the number of steps: 7 gives `seven`, while 5 or 9 gives `other`.
float ByCount(int n, float six, float seven, float eight, float other) {
  return n == 6 ? six : n == 7 ? seven : n == 8 ? eight : other;
}

ds::Object* Make(const std::shared_ptr<ds::Prefab>& from, const ds::Ref<ds::Object>& parent) {
  return from && from->Root() ? ds::Instantiate(from->Root(), parent.Get()) : nullptr;
}

// Multiplies the current cell size, so calls add up: 0.9 applied twice leaves 0.81 of the first
// size. Call it once for each row that is built.
void ScaleCells(const ds::Ref<ds::Object>& o, float sx, float sy) {
  if (auto* grid = o ? o->GetComponent<ds::GridLayoutGroup>() : nullptr)
    grid->cellSize = {grid->cellSize.x * sx, grid->cellSize.y * sy};
}

// A dropped card becomes its block's last child, so this finds the card on a filled block. On an
// unfilled one it finds the block's own last child, or null if there is none.
ds::Object* Last(const ds::Object* o) { return o && o->childCount() > 0 ? o->GetChild(o->childCount() - 1) : nullptr; }

void ShowChild(ds::Object* o, const char* name, bool on) {
  if (ds::Object* c = o ? o->FindChild(name) : nullptr) c->SetActive(on);
}
}  // namespace

float T::ItemFieldFactor(int n) { return ByCount(n, 0.9f, 0.8f, 0.7f, 1); }
float T::AnswerBlockFactor(int n) { return ByCount(n, 0.8f, 0.7f, 0.6f, 1); }
float T::StarFactor(int n) { return ByCount(n, 0.9f, 0.8f, 0.7f, 1); }
// Falls back to 0.8 where the other factors use 1, so a five-step solution is drawn smaller than
// the five blocks the child filled.
float T::SolutionFactor(int n) { return ByCount(n, 0.8f, 0.7f, 0.6f, 0.8f); }

void SortingGameController::Initialize() {
  ds::Debug::Log(kStateNames[static_cast<int>(state)]);
  state = State::Intro;
  // Only forgets the entries; destroying built objects is left to RemoveListItems.
  itemObjects.clear();
  answerFieldObjects.clear();
  correctAnswerObjects.clear();
  starObjects.clear();
  totalLevel = levelObject ? levelObject->childCount() : 0;
  time = 0;
  star = 0;
  log.clear();
  qa::Show(endGameUI, false);
  Hook(okButton, "ConfirmAnswer", [this] { ConfirmAnswer(); });
  Hook(nextButton, "Next", [this] { Next(); });
  Hook(nextLevelButton, "EndLevel", [this] { EndLevel(); });
  Hook(startButton, "EndIntro", [this] { EndIntro(); });
}

// Null when the child or its Resource is missing or has fewer than two steps, since one card
// leaves nothing to order. Callers must test for it.
const Resource* SortingGameController::Level() const {
  ds::Object* o = levelObject && currentLevel < levelObject->childCount() ? levelObject->GetChild(currentLevel) : nullptr;
  const Resource* r = o ? o->GetComponent<Resource>() : nullptr;
  return r && r->stepSprites.size() >= 2 ? r : nullptr;
}

void SortingGameController::Reset() {
  isEasy = qa::ContextIsEasy(isEasy);
  // Level() reads `currentLevel`, so Reset has to run before the level is looked up for a new
  // round.
  currentLevel = isEasy ? 0 : 1;
  RemoveListItems(itemObjects);
  RemoveListItems(answerFieldObjects);
  RemoveListItems(correctAnswerObjects);
  RemoveListItems(starObjects);
  isLogUpdate = false;
  star = 0;
  qa::Show(endGameUI, false);
}

void SortingGameController::RemoveListItems(std::vector<ds::Ref<ds::Object>>& list) {
  for (auto& o : list)
    if (o) ds::Destroy(o.Get());
  list.clear();
}

void SortingGameController::GameLogic() {
  // Handled before the level lookup, so leaving also works when no playable level was found.
  if (state == State::Back2Menu) {
    if (leaving_.First()) {
      if (ds::Object* holder = ds::Find("SceneHelper"))
        if (auto* context = holder->GetComponent<SceneHelper>()) context->log = log;
      SceneHelper::Back2Menu();
    }
    return;
  }
  if (state == State::Start) {
    Reset();
    const Resource* level = Level();
    if (!level) {
      // Nothing to play: the child is taken back to the menu, with no answer.
      ds::Debug::Log("SortingGame: no level " + std::to_string(currentLevel) + " with at least two steps");
      log.clear();
      state = State::Back2Menu;
      return;
    }
    // UIController uses this count later in the same frame to build the answer blocks.
    totalItem = static_cast<int>(level->stepSprites.size());
    if (backgroundImage && level->background) backgroundImage->sprite = level->background;
    PlayAnimation("start");
    PlayOnce(startSound);
    return;
  }
  const Resource* level = Level();
  if (!level) {
    log.clear();
    return;
  }
  switch (state) {
    case State::Playing:
      // Not while a card is held: the field is empty then, but a card is still unplaced.
      qa::SetPressable(okButton, itemFieldsUI && itemFieldsUI->childCount() == 0 && !SortingGameDragHandler::item);
      break;
    case State::Result:
      // A hidden `starUI` means not graded yet. UIController shows it later in this frame, which
      // keeps the stars and the time from being counted again.
      if (starUI && !starUI->activeSelf()) {
        // `time` held the start of play and now becomes the duration: started at 40 and graded at
        // 65 gives 25.
        time = ds::Time::time - time;
        const int cards = static_cast<int>(itemObjects.size());
        // `i` is the position of a block, not of a card. The card count serves as the limit
        // because there is one block for each step.
        for (int i = 0; i < cards; ++i) LoadStar(CheckAnswer(i));
        ScaleStar(StarFactor(totalItem));
        // Only a full score counts as correct: five right out of six plays the "wrong" animation
        // and sound.
        if (star == totalItem) {
          PlayAnimation("correct");
          PlayOnce(correctSound);
        } else {
          PlayAnimation("wrong");
          PlayOnce(wrongSound);
        }
      }
      break;
    case State::End:
      if (!isLogUpdate) {
        // One record holds the child's order, the right order, the seconds and the stars, closed
        // by "|". For steps a and b placed the wrong way round it starts "b>a, a>b, " and its star
        // count is 0.
        log += GetPlayerAnswer() + ", " + GetCorrectAnswer() + ", " + shell::SecondsText(time) + ", " +
               shell::CountText(star) + "|";
        isLogUpdate = true;
        PlayAnimation("End");
        PlayOnce(endSound);
        ds::Debug::Log("GameLogic: log = " + log);
      }
      break;
    default:
      break;
  }
}

void SortingGameController::UIController() {
  const Resource* level = Level();
  // The introduction is let through because it needs no level. Past this test `level` can be null
  // only in Intro, so Start may dereference it.
  if (!level && state != State::Intro) {
    log.clear();
    return;
  }
  switch (state) {
    case State::Intro:
      qa::Show(introObj, true);
      qa::Show(mainGameUI, false);
      break;
    case State::Start:
      LoadItems(*level);
      LoadAnswerBlocks(totalItem);
      qa::Show(introObj, false);
      qa::Show(mainGameUI, true);
      qa::Show(itemFieldsUI, true);
      qa::ShowObjectOf(okButton.Get(), true);
      qa::Show(questionText, true);
      qa::Show(starUI, false);
      qa::ShowObjectOf(nextButton.Get(), false);
      // Leaving Start here, once everything is built, keeps the next frame from building a second
      // set. The clock starts after the building, so that work is not counted as playing time.
      state = State::Playing;
      time = ds::Time::time;
      break;
    case State::Result:
      qa::Freeze(answerFieldsUI);  // the answer line must read what was graded
      qa::Show(starUI, true);
      qa::ShowObjectOf(nextButton.Get(), true);
      qa::Show(itemFieldsUI, false);
      qa::ShowObjectOf(okButton.Get(), false);
      qa::Show(questionText, false);
      break;
    case State::End: {
      if (auto* label = resultText ? resultText->GetComponent<ds::Text>() : nullptr) {
        if (shownResult_.empty()) shownResult_ = shell::ReplaceAll(kResult, "{0}", shell::CountText(star));
        if (label->text != shownResult_) label->text = shownResult_;
      }
      // Must come before `endGameUI` is shown below: its being hidden is the sign that the
      // solution is not built yet. Otherwise each frame would add more cards and shrink the cells
      // again.
      if (!qa::Shown(endGameUI)) LoadCorrectAnswer(totalItem);
      if (auto* label = nextLevelButton ? nextLevelButton->GetComponentInChildren<ds::Text>(true) : nullptr)
        if (label->text != kFinish) label->text = kFinish;
      qa::Show(endGameUI, true);
      qa::Show(mainGameUI, false);
      break;
    }
    default:
      break;
  }
}

// Deals the steps in random order, drawing again whenever a step is already used. With three steps
// and step 1 dealt, a second 1 is thrown away until 0 or 2 comes. The indexing relies on Range(0,
// n) staying below n.
void SortingGameController::LoadItems(const Resource& level) {
  const int n = static_cast<int>(level.stepSprites.size());
  std::vector<bool> used(static_cast<size_t>(n), false);
  for (int k = 0; k < n; ++k) {
    int a = ds::Random::Range(0, n);
    while (used[static_cast<size_t>(a)]) a = ds::Random::Range(0, n);
    used[static_cast<size_t>(a)] = true;
    ds::Object* card = Make(itemPrefab, itemFieldsUI);
    if (!card) continue;
    const auto& picture = level.stepSprites[static_cast<size_t>(a)];
    if (auto* image = card->GetComponent<ds::Image>()) image->sprite = picture;
    // The object's name is the card's identity: CheckAnswer compares it with the level's picture
    // names and GetPlayerAnswer writes it to the record.
    card->name = qa::PictureName(picture.get());
    if (ds::Object* caption = card->FindChild("Caption"))
      if (auto* label = caption->GetComponent<ds::Text>(); label && a < static_cast<int>(level.stepNames.size()))
        label->text = level.stepNames[static_cast<size_t>(a)];
    card->SetActive(true);
    itemObjects.emplace_back(card);
  }
  ScaleItemFields(ItemFieldFactor(n));
}

// Labels count from 1 while `answerFieldObjects` counts from 0, so "Block1" is entry 0 and takes
// the level's first picture.
void SortingGameController::LoadAnswerBlocks(int count) {
  for (int b = 1; b <= count; ++b) {
    ds::Object* block = Make(answerBlockPrefab, answerFieldsUI);
    if (!block) continue;
    block->name = "Block" + std::to_string(b);
    if (ds::Object* text = block->FindChild("Text"))
      if (auto* label = text->GetComponent<ds::Text>()) label->text = std::to_string(b);
    // The last block has no following step for an arrow to point to.
    if (b == count) ShowChild(block, "Arrow", false);
    answerFieldObjects.emplace_back(block);
  }
  ScaleAnswerFields(AnswerBlockFactor(count), answerFieldsUI);
}

// Raises `star` as well as returning the result, so it must be called only once per block in a
// grading. An index outside the blocks or the steps is simply wrong.
bool SortingGameController::CheckAnswer(int stepIndex) {
  const Resource* level = Level();
  if (!level || stepIndex < 0 || stepIndex >= static_cast<int>(answerFieldObjects.size()) ||
      stepIndex >= static_cast<int>(level->stepSprites.size()))
    return false;
  const ds::Object* placed = Last(answerFieldObjects[static_cast<size_t>(stepIndex)].Get());
  // A block whose last child is no step card (its own "Image", say) is wrong.
  const bool right = placed && placed->tag == SortingGameDragHandler::kCardTag &&
                     placed->name == qa::PictureName(level->stepSprites[static_cast<size_t>(stepIndex)].get());
  if (right) ++star;
  return right;
}

void SortingGameController::LoadStar(bool isCorrect) {
  if (ds::Object* mark = Make(isCorrect ? starPrefab : hollowStarPrefab, starUI)) starObjects.emplace_back(mark);
}

// Builds the solution from the same template as the answer blocks, with the picture filled in and
// the number hidden. The cards follow the level's own order, which is the right one.
void SortingGameController::LoadCorrectAnswer(int count) {
  const Resource* level = Level();
  for (int i = 0; i < count && level && i < static_cast<int>(level->stepSprites.size()); ++i) {
    ds::Object* card = Make(answerBlockPrefab, correctAnswerUI);
    if (!card) continue;
    card->name = "Answer" + std::to_string(i + 1);
    if (ds::Object* image = card->FindChild("Image"))
      if (auto* picture = image->GetComponent<ds::Image>()) picture->sprite = level->stepSprites[static_cast<size_t>(i)];
    ShowChild(card, "Text", false);
    if (i == count - 1) ShowChild(card, "Arrow", false);
    correctAnswerObjects.emplace_back(card);
  }
  ScaleAnswerFields(SolutionFactor(count), correctAnswerUI);
}

void SortingGameController::ScaleItemFields(float s) {
  ScaleCells(itemFieldsUI, s, s);
  for (const auto& card : itemObjects)
    if (card) card->transform().SetLocalScale({s, s, 0});
}

void SortingGameController::ScaleAnswerFields(float s, const ds::Ref<ds::Object>& parent) {
  // Only the width of the cells shrinks, so more blocks fit in a row at the same row height; the
  // blocks themselves shrink both ways.
  ScaleCells(parent, s, 1);
  if (!parent) return;
  for (const auto& child : parent->children()) child->transform().SetLocalScale({s, s, 0});
}

void SortingGameController::ScaleStar(float s) { ScaleCells(starUI, s, s); }

// Reads the blocks as they stand now, so cards must not move between grading and the record.
// Blocks holding a, b and c give "a>b>c".
std::string SortingGameController::GetPlayerAnswer() const {
  std::string out;
  if (!answerFieldsUI) return out;
  for (const auto& block : answerFieldsUI->children()) {
    if (!out.empty()) out += ">";
    if (const ds::Object* placed = Last(block.get())) out += placed->name;
  }
  return out;
}

// Uses the same form as GetPlayerAnswer, so the two parts of a record can be compared directly.
std::string SortingGameController::GetCorrectAnswer() const {
  std::string out;
  if (const Resource* level = Level())
    for (const auto& picture : level->stepSprites) {
      if (!out.empty()) out += ">";
      out += qa::PictureName(picture.get());
    }
  return out;
}

void SortingGameController::PlayAnimation(const std::string& parameter) {
  if (animator) animator->SetTrigger(parameter);
}

void SortingGameController::PlayOnce(const std::shared_ptr<ds::AudioClip>& clip) {
  // Sound is optional: a missing source or clip, or a disabled source, just stays silent and play
  // goes on.
  if (audioSource && clip && audioSource->isActiveAndEnabled()) audioSource->PlayOneShot(clip);
}

// Goes to the menu at once, without passing through the Back2Menu state that hands `log` to the
// context.
void SortingGameController::BackToMenu() { SceneHelper::Back2Menu(); }

}  // namespace SortingGame
