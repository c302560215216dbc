// The frame shared by the question games: the timed introduction and the
// start button, hooks bound once, the one-card drag state, and where a card
// goes back to.
#include <functional>
#include <vector>

#include "games/qa/change_shoes_game_cards.h"
#include "games/qa/change_shoes_game_controller.h"
#include "games/qa/csg_game_controller.h"
#include "games/qa/get_off_game_controller.h"
#include "games/qa/go_game_controller.h"
#include "games/qa/sg_game_controller.h"
#include "games/qa/sorting_game_cards.h"
#include "games/qa/sorting_game_controller.h"
#include "platform/ui/image.h"
#include "qa_fixture.h"

namespace {

using namespace qa_test;

class FrameTest : public QaGameTest {};

TEST_F(FrameTest, TheStartButtonComesAfterTheIntroductionAndStartsPlayOnce) {
  struct Case {
    const char* scene;
    const char* intro;
    const char* start;
  };
  const Case cases[] = {{"Change Shoes Game", "Canvas/Introduction/IntroText", "Canvas/Introduction/StartButton"},
                        {"Get Off Game", "Canvas/Intro/IntroText", "Canvas/Intro/StartButton"},
                        {"SortingGame", "Canvas/Intro/IntroText", "Canvas/Intro/StartButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    LoadAlone(c.scene);
    ds::Object* start = ds::Find(std::string(c.start));
    EXPECT_EQ(start, nullptr) << "hidden as the scene has it";
    Wait(2.8);
    EXPECT_NE(ds::Find(c.intro), nullptr);
    Wait(0.3);  // the scene called Introduction(3) when it started
    EXPECT_EQ(ds::Find(c.intro), nullptr);
    ASSERT_NE(ds::Find(c.start), nullptr);
    auto* button = ds::Find(c.start)->GetComponent<ds::Button>();
    EXPECT_EQ(button->onClick.ListenerCount(), 1) << "bound once";
    Tap(c.start);
    EXPECT_EQ(ds::Find(c.start), nullptr) << "pressing it hides it";
    button->Press();  // a button left on screen cannot restart play
    Step();
    EXPECT_FALSE(HasLog("cannot be played"));
    ds::World::Get().Reset();
    ds::Ui::Reset();
  }
}

TEST_F(FrameTest, ASceneBindingAndTheControllersOwnHookRunAnOperationOnce) {
  LoadAlone("Get Off Game");
  // A scene that binds NextLevel on the button as well: one call per click.
  ds::Object* o = ds::World::Get().Create("Extra", ds::Find("Canvas"));
  o->rectTransform()->sizeDelta = {200, 200};
  o->AddComponent<ds::Image>();
  auto* button = o->AddComponent<ds::Button>();
  auto& game = *GOGameController::Instance->GetOffGameController.Get();
  button->onClick.bound.push_back({game.gameObject(), "GetOffGameController", "NextLevel", {}});
  game.nextLevelButton = button;
  game.Initialize();
  EXPECT_EQ(button->onClick.ListenerCount(), 1);
}

TEST_F(FrameTest, OneCardAtATimeAndADropWithoutADragChangesNothing) {
  LoadAlone("SortingGame");
  Begin("Canvas/Intro/StartButton");
  auto& game = *SGGameController::Instate->sortingGameController.Get();
  ds::Object* a = game.itemObjects[0].Get();
  ds::Object* b = game.itemObjects[1].Get();
  ds::Object* field = a->parent();
  ds::PointerEventData e;
  e.position = {100, 100};
  // A drop with nothing held: nothing moves.
  game.answerFieldObjects[0]->GetComponent<SortingGame::SortingGameDropHandler>()->OnDrop(e);
  EXPECT_EQ(game.answerFieldObjects[0]->childCount(), 3);
  a->GetComponent<SortingGame::SortingGameDragHandler>()->OnBeginDrag(e);
  EXPECT_EQ(SortingGame::SortingGameDragHandler::item.Get(), a);
  // A second finger's card: ignored, also its drag and end.
  auto* second = b->GetComponent<SortingGame::SortingGameDragHandler>();
  second->OnBeginDrag(e);
  second->OnDrag(e);
  second->OnEndDrag(e);
  EXPECT_EQ(SortingGame::SortingGameDragHandler::item.Get(), a);
  EXPECT_EQ(b->parent(), field);
  EXPECT_EQ(a->parent(), ds::Find("Canvas/Main Game"));
  a->GetComponent<SortingGame::SortingGameDragHandler>()->OnEndDrag(e);
  EXPECT_EQ(a->parent(), field);
  // The two games' drag states are their own.
  EXPECT_FALSE(ChangeShoesGameDragHandler::item);
}

std::vector<ds::Object*> Children(const ds::Object* o) {
  std::vector<ds::Object*> out;
  for (const auto& c : o->children()) out.push_back(c.get());
  return out;
}

TEST_F(FrameTest, ACardLetGoOverNothingOrSwappedBackTakesItsOwnPlaceInTheRow) {
  struct Case {
    const char* scene;
    const char* start;
    const char* row;
    ds::Vector2 nothing;  // screen point with no target
    std::function<ds::Object*()> target;
  };
  const Case cases[] = {
      {"Change Shoes Game", "Canvas/Introduction/StartButton", "Canvas/Gameplay/Shoes", {960, 1060},
       [] { return CSGGameController::Instance->changeShoesGameController->questionGirlObjs[0].Get(); }},
      {"SortingGame", "Canvas/Intro/StartButton", "Canvas/Main Game/ItemFields", {1900, 1060},
       [] { return SGGameController::Instate->sortingGameController->answerFieldObjects[0].Get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    LoadAlone(c.scene);
    Begin(c.start);
    ds::Object* row = Must(c.row);
    ASSERT_NE(row, nullptr);
    const std::vector<ds::Object*> first = Children(row);
    ASSERT_GE(first.size(), 4u);
    Drag(first[1], c.nothing);
    Step(2);
    EXPECT_EQ(Children(row), first) << "the second card stays second";
    Drag(first[2], c.target());
    Step(2);
    // The first card onto the same target: the card there takes its place.
    Drag(first[0], c.target());
    Step(2);
    std::vector<ds::Object*> swapped = first;
    swapped.erase(swapped.begin() + 2);
    swapped[0] = first[2];
    EXPECT_EQ(Children(row), swapped);
    ds::World::Get().Reset();
    ds::Ui::Reset();
  }
}

}  // namespace
