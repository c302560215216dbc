/*
 * Tests scene loading, seeded random numbers and frame phases on the live engine. The scene tests
 * install a builder that makes root objects in memory, load scenes, and then look at which objects
 * and tasks are left. LoadNow switches within the call, while LoadScene only files a request, so a
 * frame has to be stepped before its result can be checked.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/world_fixture.h"

namespace {

using namespace ds;

int g_loopResumes = 0;

struct Looper : Component {
  void Start() override { StartTask(Loop()); }
  Task Loop() {
    for (;;) {
      co_await NextFrame();
      ++g_loopResumes;
    }
  }
};

// Requests a load and records what it sees right after the request.
struct Switcher : Component {
  std::string target;
  bool sawOwnSceneAfterRequest = false;
  void Go() {
    SceneManager::LoadScene(target);
    // The old scene must still be active and this object still alive, since the caller goes on
    // running after its request.
    sawOwnSceneAfterRequest = SceneManager::ActiveSceneName() != target && Ref<Object>(gameObject());
  }
};

class SceneTest : public dstest::WorldTest {
 protected:
  void SetUp() override {
    dstest::WorldTest::SetUp();
    g_loopResumes = 0;
    SceneManager::SetSceneList({"Splash", "Main", "Game"});
    // Each name yields one root with one Looper, so a loaded scene adds exactly one running task:
    // "Main" gives "MainRoot".
    SceneManager::SetBuilder([](const std::string& name, std::vector<std::unique_ptr<Object>>& roots, std::string&) {
      auto root = std::make_unique<Object>(name + "Root");
      root->AddComponent<Looper>();
      roots.push_back(std::move(root));
      return true;
    });
  }
};

TEST_F(SceneTest, LoadAppliesAtEndOfFrameDestroysOldObjectsAndTasksKeepsKeptOnes) {
  ASSERT_TRUE(SceneManager::LoadNow("Splash"));
  World& w = World::Get();
  Object* kept = w.Create("Context");
  kept->AddComponent<Looper>();
  KeepAlive(kept);
  Object* doomed = w.Create("Doomed");
  auto* sw = doomed->AddComponent<Switcher>();
  sw->target = "Main";
  // The load destroys Doomed, after which the raw pointer dangles but the Ref tests false.
  Ref<Object> doomedRef = doomed, keptRef = kept;
  Frames(2);  // both loopers running
  ASSERT_EQ(Scheduler::Get().RunningTaskCount(), 2);

  sw->Go();
  // Read before the next frame, because sw is destroyed together with Doomed.
  EXPECT_TRUE(sw->sawOwnSceneAfterRequest);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
  EXPECT_FALSE(doomedRef);
  EXPECT_EQ(Find("SplashRoot"), nullptr);
  EXPECT_NE(Find("MainRoot"), nullptr);
  EXPECT_TRUE(keptRef);
  EXPECT_EQ(Find("Context"), kept);
  Frames(2);
  // The splash looper is gone; the kept one and the new scene's run.
  EXPECT_EQ(Scheduler::Get().RunningTaskCount(), 2);
}

TEST_F(SceneTest, LoadByIndexAndUnknownScenesKeepTheCurrentScene) {
  ASSERT_TRUE(SceneManager::LoadNow("Splash"));
  // Indexes count from 0 in the list Splash, Main, Game, so 1 is Main.
  SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
  Object* mainRoot = Find("MainRoot");

  SceneManager::LoadScene("Nowhere");
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
  // Comparing pointers tells the untouched root from a rebuilt one of the same name.
  EXPECT_EQ(Find("MainRoot"), mainRoot);
  EXPECT_TRUE(Debug::Contains("Scene 'Nowhere' is not in the scene list; staying in 'Main'"));

  SceneManager::LoadScene(7);
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
  EXPECT_TRUE(Debug::Contains("Scene index 7 is not in the scene list"));
}

TEST_F(SceneTest, ABrokenSceneKeepsTheCurrentOne) {
  ASSERT_TRUE(SceneManager::LoadNow("Main"));
  // Swapped in only after Main is up, so it is the load of Game that fails. The error text it sets
  // must reach the log.
  SceneManager::SetBuilder([](const std::string&, std::vector<std::unique_ptr<Object>>&, std::string& error) {
    error = "content/scenes/Game.json: not valid JSON";
    return false;
  });
  SceneManager::LoadScene("Game");
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
  EXPECT_NE(Find("MainRoot"), nullptr);
  EXPECT_TRUE(Debug::Contains("not valid JSON"));
}

// Keeps one live copy across scene loads. The first Awake stores itself in sc and marks its object
// as kept; a later copy finds sc set and destroys its own object. Since sc is static it outlasts a
// test, so the test clears it before and after.
struct SingleInstance : Component {
  static inline Ref<SingleInstance> sc;
  int value = 0;
  void Awake() override {
    if (sc) {
      Destroy(gameObject());
      return;
    }
    sc = this;
    KeepAlive(gameObject());
  }
};

TEST_F(SceneTest, KeptSingleInstanceSurvivesRepeatedLoadsOfItsScene) {
  SingleInstance::sc = nullptr;
  SceneManager::SetBuilder([](const std::string& name, std::vector<std::unique_ptr<Object>>& roots, std::string&) {
    if (name == "Main") {
      auto helper = std::make_unique<Object>("SceneHelper");
      helper->AddComponent<SingleInstance>();
      roots.push_back(std::move(helper));
    }
    roots.push_back(std::make_unique<Object>(name + "Root"));
    return true;
  });
  ASSERT_TRUE(SceneManager::LoadNow("Main"));
  SingleInstance::sc->value = 42;
  // Game builds no helper, so the kept one must survive alone. Each load of Main then builds
  // another helper, which has to remove itself in Awake.
  for (const char* next : {"Game", "Main", "Main"}) {
    SceneManager::LoadScene(next);
    Frames(1);
  }
  int helpers = 0;
  for (const auto& r : World::Get().roots()) helpers += r->name == "SceneHelper";
  EXPECT_EQ(helpers, 1);
  ASSERT_TRUE(SingleInstance::sc);
  // A fresh copy would hold 0, so 42 shows that the first instance is the one that stayed.
  EXPECT_EQ(SingleInstance::sc->value, 42);
  SingleInstance::sc = nullptr;
}

TEST(RandomTest, RangeIsHalfOpenAndSeedReplays) {
  Random::InitState(5);
  std::vector<int> first;
  bool sawMin = false, sawMaxMinusOne = false;
  // With 2000 draws from four values, missing 0 or 3 is practically impossible. The first 20 are
  // kept for the replay below.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    sawMin |= v == 0;
    sawMaxMinusOne |= v == 3;
    if (i < 20) first.push_back(v);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(Random::Range(3, 3), 3);
  EXPECT_EQ(Random::Range(5, 2), 5);
  Random::InitState(5);
  for (int v : first) EXPECT_EQ(Random::Range(0, 4), v);
}

TEST(RandomTest, ASeedFromTheSystemDiffersEachTimeAndReplaysItsStream) {
  // SeedFromSystem both seeds the generator and returns the seed, so the draws that follow can be
  // replayed with InitState.
  const uint64_t seed = Random::SeedFromSystem();
  std::vector<uint64_t> stream;
  for (int i = 0; i < 8; ++i) stream.push_back(Random::NextU64());
  // This call seeds again, so the stream has to be collected before it.
  EXPECT_NE(Random::SeedFromSystem(), seed);
  Random::InitState(seed);
  for (uint64_t v : stream) EXPECT_EQ(Random::NextU64(), v);
}

}  // namespace

namespace {

TEST(PhaseTest, APhaseAddedByARunningPhaseJoinsFromTheNextStep) {
  World& w = World::Get();
  int calls = 0;
  int outer = 0;
  std::vector<int> ids;
  const int id = w.AddPhase(Phase::Input, [&] {
    if (outer++ == 0)  // enough to make the list grow under the walk
      for (int i = 0; i < 50; ++i) ids.push_back(w.AddPhase(Phase::Input, [&] { ++calls; }));
  });
  // The first step runs the outer phase, which adds 50 phases to the list being walked; none of
  // them may run yet. The second step runs each once.
  w.Step(0.1);
  EXPECT_EQ(calls, 0);
  w.Step(0.1);
  EXPECT_EQ(calls, 50);
  // The phases refer to locals of this test, so they must be removed before it returns. The third
  // step shows that none still runs.
  w.RemovePhase(id);
  for (int i : ids) w.RemovePhase(i);
  w.Step(0.1);
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(calls, 50);
}

}  // namespace
