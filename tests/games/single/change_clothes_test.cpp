// The dress-for-the-weather drag game on its real scene and content: the
// warmth bands, the logged total, the item worn at the start, the figure's
// drop zone at its edges, one judgement per level, and the record a real
// school server stores for a logged-in child and not for a guest.
#include "games/selection/selection_fixture.h"

#include "games/single/change_cloth_game_controller.h"
#include "games/single/weather_rule.h"
#include "games/weather/change_clothes_draggable_object_view.h"
#include "games/weather/clothes_voice.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "shell/item.h"

namespace {

using namespace selection_test;
using ChangeClothes::ChangeClothGameController;
using ChangeClothes::DraggableObjectView;
using ChangeClothes::LoggedTotal;
using ChangeClothes::WeatherRule;
using CC = ChangeClothGameController;

// Looks the controller up again on each call, because the tests load the scene more than once and
// a kept reference would outlive its controller. Call it only while the ChangeClothes scene is
// loaded.
CC& G() { return *CC::Instate.Get(); }
ds::Object* Wardrobe() { return G().rightWardrobe.Get(); }
ds::Object* Figure() { return G().childOfClothes.Get(); }
ds::Vector2 OnScreen(float x, float y) { return ds::Canvas::ReferenceToScreen({x, y}); }
// Finds a garment by its item's name among those laid out for the current level. Null means the
// level does not have it, so callers check before dragging.
DraggableObjectView* Named(const std::string& name) {
  for (const auto& v : G().spawnedItems)
    if (v && v->item && v->item->name == name) return v.Get();
  return nullptr;
}
void Begin() {
  Click("Canvas/IntroScreen/StartBtn");
  Step();
}
// Everything off the figure, then `names` onto it.
void Wear(const std::vector<std::string>& names) {
  // Undressing first makes the worn total depend on the names alone, so an empty list simply
  // strips the figure. A garment with canDrag off stays on, so this suits levels without a locked
  // one.
  for (const auto& v : G().spawnedItems)
    if (v && v->selected) Drag(At(v->gameObject()), At(Wardrobe()));
  for (const auto& n : names) {
    DraggableObjectView* v = Named(n);
    // A fatal assertion returns from this helper only. A caller that must not go on half dressed
    // has to check HasFatalFailure itself.
    ASSERT_NE(v, nullptr) << n << " is not in this level";
    Drag(At(v->gameObject()), At(Figure()));
  }
}

// Heat accepts a total up to 1, cool exactly 2, cold 3 and more. An unknown weather shares code 0
// and advice 3 with heat, so model 0 is what tells the two apart.
TEST(WeatherRuleTest, EachWeatherJudgesTheWornTotalAtTheEdgesOfItsBand) {
  struct Case {
    const char* weather;
    int total;
    bool right;
    int code, model, advice;
  } cases[] = {
      {"熱", 0, true, 0, 1, 3},   {"熱", 1, true, 0, 1, 3},   {"熱", 2, false, 0, 1, 3},
      {"涼", 1, false, 1, 2, 4},  {"涼", 2, true, 1, 2, 4},   {"涼", 3, false, 1, 2, 4},
      {"凍", 2, false, 2, 4, 5},  {"凍", 3, true, 2, 4, 5},   {"凍", 9, true, 2, 4, 5},
      {"好熱又好凍", 0, true, 0, 1, 3},  // hot is tested first
      {"凍涼", 3, true, 2, 4, 5},        // cold before cool
      {"有啲涼", 2, true, 1, 2, 4},      // the word inside a longer name
      {"落雨", 0, false, 0, 0, 3},       {"落雨", 2, false, 0, 0, 3},  // unknown: never right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.weather) + " " + std::to_string(c.total));
    const WeatherRule rule = WeatherRule::Of(c.weather);
    EXPECT_EQ(rule.Suits(c.total), c.right);
    EXPECT_EQ(rule.code, c.code);
    EXPECT_EQ(rule.model, c.model);
    EXPECT_EQ(rule.advice, c.advice);
  }
}

// Totals are cut to the range 0 to 3 for the log: 5 and 12 both become 3, and -1 becomes 0.
TEST(WeatherRuleTest, TheLoggedTotalKeepsOneAndTwoAndClampsTheRest) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 3}, {12, 3}, {-1, 0}};
  for (const auto& [total, logged] : cases) EXPECT_EQ(LoggedTotal(total), logged) << total;
}

class ChangeClothesTest : public SelectionTest {};

TEST_F(ChangeClothesTest, AtMostOneItemStartsWornNeverTheLastAndHardLocksItAsTheWeatherSays) {
  for (const bool easy : {true, false}) {
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    StartFromMenu(MakeContext(), 2, easy, 1, "ChangeClothes");
    ASSERT_TRUE(G().Playable());
    int worn = 0, locked = 0;
    for (int k = 0; k < static_cast<int>(G().levels->size()); ++k) {
      // The number and the pointer are set together by hand, since ChangeLevel lays out the level
      // they name. This reaches all levels without playing through them.
      G().currentLevelNumber = k;
      G().curLevel = &(*G().levels)[static_cast<size_t>(k)];
      const std::string& weather = G().curLevel->weather->name;
      const int m = static_cast<int>(G().curLevel->items.size());
      for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE((easy ? "easy, " : "hard, ") + weather + ", seed " + std::to_string(seed));
        ds::Random::InitState(seed);
        // Predicts the draws ChangeLevel will make from this seed: first one out of 100, then one
        // over the item count. A draw added or reordered in ChangeLevel breaks the prediction,
        // even if the rule stays the same.
        const int a = ds::Random::Range(0, 100), b = ds::Random::Range(0, m);
        // The index of the garment worn at the start, or -1 for none. With a = 50 and b = 4, 50 %
        // 3 is 2, so garment 3 is worn; a = 51 or b = 0 gives none.
        const int want = a % 3 != 0 && b > 0 ? b - 1 : -1;
        // Rewinds the generator, so ChangeLevel gets the same two numbers that were just drawn
        // here.
        ds::Random::InitState(seed);
        G().ChangeLevel();
        ASSERT_EQ(static_cast<int>(G().spawnedItems.size()), m);
        for (int i = 0; i < m; ++i) {
          DraggableObjectView* v = G().spawnedItems[static_cast<size_t>(i)].Get();
          EXPECT_EQ(v->item, G().curLevel->items[static_cast<size_t>(i)]);
          EXPECT_EQ(v->id, v->item->sorting);
          EXPECT_EQ(v->selected, i == want);
          EXPECT_EQ(v->gameObject()->parent(), i == want ? Figure() : Wardrobe());
          // Only a garment worn at the start in hard mode can be locked: in the cold whatever it
          // is, in cool weather only when its sorting is 2 or less, in the heat not at all.
          const bool lock = i == want && !easy &&
                            (weather.find("凍") != std::string::npos ||
                             (weather.find("涼") != std::string::npos && v->item->sorting <= 2));
          EXPECT_EQ(v->canDrag, !lock);
          worn += i == want;
          locked += lock;
        }
        // The later tests rely on this: they take the last garment as one that starts in the
        // wardrobe and can be dragged.
        EXPECT_NE(want, m - 1);
      }
    }
    // Without these counts the loops would also pass if no seed ever dressed the figure or locked
    // a garment.
    EXPECT_GT(worn, 0);
    if (!easy) {
      EXPECT_GT(locked, 0);
    }
  }
}

TEST_F(ChangeClothesTest, ALockedItemStaysOnTheFigureAndCounts) {
  StartFromMenu(MakeContext(), 2, false, 1, "ChangeClothes");
  // Hard, the cold level, with an item worn from the start.
  G().currentLevelNumber = 2;
  G().curLevel = &(*G().levels)[2];
  uint64_t seed = 1;
  auto wornAtStart = [] {
    for (const auto& v : G().spawnedItems)
      if (v->selected) return v.Get();
    return static_cast<DraggableObjectView*>(nullptr);
  };
  // Whether a garment starts worn depends on the seed, so the level is laid out again until one
  // does. If none of the seeds gives one, the null check below fails the test.
  for (; seed < 50; ++seed) {
    ds::Random::InitState(seed);
    G().ChangeLevel();
    if (wornAtStart()) break;
  }
  Begin();
  DraggableObjectView* v = wornAtStart();
  ASSERT_NE(v, nullptr);
  ASSERT_FALSE(v->canDrag);
  Drag(At(v->gameObject()), At(Wardrobe()));
  EXPECT_EQ(v->gameObject()->parent(), Figure());
  EXPECT_TRUE(v->selected);
  // At most one garment starts worn, so the total is that garment's sorting alone.
  EXPECT_EQ(G().WornTotal(), v->item->sorting);
}

TEST_F(ChangeClothesTest, ADropCountsInsideTheFigureFromItsLowCornerUpToButNotItsHighCorner) {
  StartFromMenu(MakeContext(), 2, true, 3, "ChangeClothes");
  Begin();
  // The figure: P = (-260, 300), S = (640, 720), so the zone is
  // [-900, -260) x [-420, 300) in canvas units.
  const ds::Vector3 p = Figure()->rectTransform()->localPosition();
  const ds::Vector2 s = Figure()->rectTransform()->Size();
  // Pins the authored layout, so a moved or resized figure fails here and not as puzzling drop
  // results below.
  ASSERT_EQ(p.x, -260);
  ASSERT_EQ(s.x, 640);
  struct Case {
    float x, y;
    bool worn;
  } cases[] = {
      {p.x - s.x, p.y - s.y, true},          // the low corner itself
      {p.x - 0.5f, p.y - 0.5f, true},        // just inside the high corner
      {p.x, p.y - 100, false},               // on the right edge
      {p.x - 100, p.y, false},               // on the top edge
      {p.x - s.x - 0.5f, p.y - 100, false},  // just left of the zone
      {p.x - 100, p.y - s.y - 0.5f, false},  // just below it
  };
  Wear({});
  DraggableObjectView* v = G().spawnedItems.back().Get();
  // The cases run on one garment without a reset. The third drags it off the figure after two worn
  // drops, while the last three start from the wardrobe.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    Drag(At(v->gameObject()), OnScreen(c.x, c.y));
    EXPECT_EQ(v->selected, c.worn);
    EXPECT_EQ(v->gameObject()->parent(), c.worn ? Figure() : Wardrobe());
  }
  // Worn, then let go outside: back in the wardrobe, in its own place, and
  // no longer counted.
  Drag(At(v->gameObject()), At(Figure()));
  ASSERT_TRUE(v->selected);
  // This point is right of the zone's edge at -260 and above its top at 300, so it is outside on
  // both axes.
  Drag(At(v->gameObject()), OnScreen(0, 480));
  EXPECT_FALSE(v->selected);
  // The garment is the last one laid out and the figure is empty, so its own place is the last
  // among the wardrobe's children.
  EXPECT_EQ(v->gameObject()->GetSiblingIndex(), static_cast<int>(Wardrobe()->children().size()) - 1);
  EXPECT_EQ(G().WornTotal(), 0);
}

TEST_F(ChangeClothesTest, TheRecordOfThreeLevelsReachesTheServerForAChildAndNotForAGuest) {
  StartServer();
  std::string stored;  // what the server holds: the child's record only
  // The child plays first, so the guest's round must leave that one stored line unchanged; a
  // guest's upload would show up as an extra line.
  for (const bool guest : {false, true}) {
    SCOPED_TRACE(guest ? "guest" : "logged in");
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    SceneHelper* context = MakeContext(guest ? "" : "S1|Amy");
    if (guest) LoginController::instate->GuestLogin();
    StartFromMenu(context, 2, true, 7, "ChangeClothes");
    Begin();
    // Hot: a short-sleeved shirt (1, right); cool: nothing (0, wrong);
    // cold: the down coat (4, logged 3, right).
    const std::vector<std::vector<std::string>> wear = {{"短袖衫"}, {}, {"羽絨"}};
    for (size_t k = 0; k < wear.size(); ++k) {
      Wear(wear[k]);
      if (HasFatalFailure()) return;
      Click("Canvas/MainScreen/Board/OkBtn");
      Step();
      EXPECT_TRUE(ds::Find("Canvas/ResultScreen"));
      Click("Canvas/ResultScreen/NextBtn");
      Step();
    }
    EXPECT_EQ(G().state, CC::State::End);
    EXPECT_EQ(TextAt("Canvas/EndScreen/EndText"), "恭喜你有2粒星!");
    EXPECT_EQ(ds::Find("Canvas/EndScreen/Stars")->children().size(), 3u);
    const std::string record = G().Record();
    // Searching backwards from position 0 tests for a prefix. The time played comes next and
    // varies, so the head and the detail after the last comma are checked separately.
    EXPECT_EQ(record.rfind(std::string("G11,") + (guest ? LoginController::kGuestId : "S1") + ",0,2,", 0), 0u)
        << record;
    // An entry is level, logged total and verdict. The down coat's 4 appears as 3, and the bar
    // after the last entry is gone.
    EXPECT_EQ(record.substr(record.rfind(',') + 1), "0:1:T|1:0:F|2:3:T");
    EXPECT_EQ(context->log, record);
    // The server is read only after the outbox is empty and no request is in flight; otherwise a
    // late upload could be missed.
    ASSERT_TRUE(StepUntilReal([] { return OutboxEmpty() && ds::Http::InFlight() == 0; }, 20));
    if (!guest) stored = record + "\n";
    EXPECT_EQ(Records(), stored);
  }
}

TEST_F(ChangeClothesTest, TheChildHearsTheTitleTheWeathersQuestionAndAGarmentsNameOnATap) {
  StartFromMenu(MakeContext(), 2, true, 5, "ChangeClothes");
  ChangeClothes::ClothesVoice& voice = *ChangeClothes::ClothesVoice::Instate.Get();
  Step();
  EXPECT_EQ(voice.voice->clip, voice.title);
  Begin();
  Step();
  // Weathers and questions are parallel lists matched by index, as are clothes and names below.
  // The flag stays false if the weather is not listed, so a missing entry fails too.
  bool asked = false;
  for (size_t k = 0; k < voice.weathers.size(); ++k)
    if (voice.weathers[k] == G().curLevel->weather) asked = voice.voice->clip == voice.questions[k];
  EXPECT_TRUE(asked) << G().curLevel->weather->name;
  DraggableObjectView* v = G().spawnedItems.back().Get();
  Tap(At(v->gameObject()));
  bool named = false;
  for (size_t k = 0; k < voice.clothes.size(); ++k)
    if (voice.clothes[k] == v->item) named = voice.voice->clip == voice.names[k];
  EXPECT_TRUE(named) << v->item->name;
  EXPECT_EQ(v->gameObject()->parent(), Wardrobe());  // a tap moves nothing
}

TEST_F(ChangeClothesTest, ASecondSubmitOrNextScoresAndSkipsNothing) {
  SceneHelper* context = MakeContext("S1|Amy");
  StartFromMenu(context, 2, false, 9, "ChangeClothes");
  Begin();
  // The shirt counts 1, which suits the heat of the first level. Heat locks nothing even in hard
  // mode, so the figure can be stripped first.
  Wear({"短袖衫"});
  G().SubmittAnswer();
  G().SubmittAnswer();
  EXPECT_EQ(G().TotalStar, 1);
  // The bar stays at the end while more levels are to come.
  EXPECT_EQ(G().log, "0:1:T|");
  // The first call moves on to level 1 and puts the state back to Start, so the second finds
  // nothing judged and is ignored.
  G().NextLevel();
  G().NextLevel();
  EXPECT_EQ(G().currentLevelNumber, 1);
  EXPECT_EQ(G().state, CC::State::Start);
  // Next before the level is judged does nothing either.
  G().NextLevel();
  EXPECT_EQ(G().currentLevelNumber, 1);
  EXPECT_TRUE(context->log.empty());
}

TEST_F(ChangeClothesTest, WithoutTheMenuTheGamePlaysToTheEndWithNoRecordAndTheChildCanLeave) {
  LoadAlone("ChangeClothes", 4);
  ASSERT_TRUE(G().Playable());
  EXPECT_TRUE(G().isEasy);  // the authored difficulty
  Begin();
  EXPECT_EQ(G().endText->text, "繼續努力!");  // set every frame, shown at the end
  // Nothing worn: right only in the heat.
  for (int k = 0; k < 3; ++k) {
    // Easy mode locks nothing, so this takes off whatever the draw put on. The total is then 0,
    // which is right in the heat and wrong in the cool and the cold.
    Wear({});
    Click("Canvas/MainScreen/Board/OkBtn");
    Step();
    Click("Canvas/ResultScreen/NextBtn");
    Step();
  }
  EXPECT_EQ(G().state, CC::State::End);
  EXPECT_EQ(G().log, "0:0:T|1:0:F|2:0:F");
  EXPECT_EQ(TextAt("Canvas/EndScreen/EndText"), "恭喜你有1粒星!");
  EXPECT_TRUE(Logged("played without the menu; no record"));
  // The log above is complete, yet without a menu context no record is built from it.
  EXPECT_TRUE(G().Record().empty());
  Click("Canvas/EndScreen/BackBtn");
  Step(3);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

}  // namespace
