// The instructions of the games follow the way of playing the teacher set:
// a finger drags (拖), tap to carry taps twice, a switch user selects twice;
// a change while the screen shows rewords it at once, and the shoes'
// spoken instruction says the words shown.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/access_options.h"
#include "platform/ui/text.h"
#include "support/game_scene_test.h"

namespace {

using Way = std::pair<bool, ds::ScanMode>;  // tap to carry, scanning
constexpr Way kFinger{false, ds::ScanMode::Off};
constexpr Way kTaps{true, ds::ScanMode::Off};
constexpr Way kSwitch{true, ds::ScanMode::OneSwitch};

// The options are one shared object, so a way set here stays in force across scene loads until it
// is set again.
void Set(Way w) {
  ds::AccessOptions::Get().tapToCarry = w.first;
  ds::AccessOptions::Get().scan = w.second;
}

// A missing object or text returns a marker with the path, so a failed comparison shows which
// label was not found instead of crashing on a null.
std::string Shown(const std::string& path) {
  ds::Object* o = ds::Find(path);
  const ds::Text* t = o ? o->GetComponent<ds::Text>() : nullptr;
  return t ? t->text : "<nothing at " + path + ">";
}

class PlayWordingTest : public dstest::GameSceneTest {
 protected:
  // Leaves tap to carry on and scanning off whatever way a test ended with, since the shared
  // options outlive the scene.
  void TearDown() override {
    Set(kTaps);
    ds::AccessOptions::Get().scan = ds::ScanMode::Off;
    GameSceneTest::TearDown();
  }
};

TEST_F(PlayWordingTest, EachGamesInstructionSaysHowTheChildPlaysNow) {
  struct Case {
    const char* scene;
    const char* start;  // empty: the label shows from the start
    const char* label;
    Way way;
    const char* shown;
  };
  // The shoes game is checked in all three ways, the others only in some of them. A change to an
  // instruction in a scene has to be repeated here word for word.
  const Case cases[] = {
      {"Change Shoes Game", "開始", "Canvas/Gameplay/Hint", kFinger, "將鞋拖去女仔度，揀好就撳「確定」"},
      {"Change Shoes Game", "開始", "Canvas/Gameplay/Hint", kTaps, "撳一下鞋，再撳女仔，揀好就撳「確定」"},
      {"Change Shoes Game", "開始", "Canvas/Gameplay/Hint", kSwitch, "用掣揀鞋，再揀女仔，揀好就揀「確定」"},
      {"SortingGame", "", "Canvas/Intro/IntroText", kTaps, "撳一下刷牙嘅圖卡，再撳有號碼嘅格，按次序排好"},
      {"ToiletGame", "", "Canvas/IntroScreen/Hint", kSwitch, "女仔去女廁，男仔去男廁：用掣揀小朋友，再揀啱嘅廁所排隊"},
      {"AllSortingGame", "開始", "Canvas/MainScreen/RuleText", kFinger, "請將圖卡拖到正確嘅次序"},
      {"AllSortingGame", "開始", "Canvas/MainScreen/RuleText", kSwitch, "請用掣揀圖卡，再揀正確嘅格"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.shown);
    Clean();
    // Set before loading, so this test covers the wording a scene opens with; the next test covers
    // a change while it shows.
    Set(c.way);
    ASSERT_TRUE(ds::SceneManager::LoadNow(c.scene));
    dstest::Step(3);
    // An empty start string skips the press, as for SortingGame, whose label is read on the intro
    // screen.
    if (*c.start) {
      dstest::Wait(3.2);
      ds::Object* start = ds::ui::TopmostHittableWithLabel(c.start);
      ASSERT_NE(start, nullptr);
      dstest::Tap(dstest::At(start));
      dstest::Step(3);
    }
    EXPECT_EQ(Shown(c.label), c.shown);
  }
}

TEST_F(PlayWordingTest, ATeachersChangeRewordsTheShownInstructionAndTheSpokenOneFollowsTheWords) {
  Set(kFinger);
  ASSERT_TRUE(ds::SceneManager::LoadNow("Change Shoes Game"));
  dstest::Step(3);
  dstest::Wait(3.2);
  dstest::Tap(dstest::At(ds::ui::TopmostHittableWithLabel("開始")));
  dstest::Step(3);
  auto* voice = ds::Find("Canvas/Gameplay/Hint")->GetComponent<ds::AudioSource>();
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->clip->name, "question") << "the finger wording keeps its narration";
  // The scene is not reloaded here: a single step must be enough for the label to change.
  Set(kSwitch);
  dstest::Step();
  EXPECT_EQ(Shown("Canvas/Gameplay/Hint"), "用掣揀鞋，再揀女仔，揀好就揀「確定」");
  // The switch way is still set, so the second load opens with it. The voice is looked up again
  // because the earlier pointer belonged to the scene that was replaced.
  Clean();
  ASSERT_TRUE(ds::SceneManager::LoadNow("Change Shoes Game"));
  dstest::Step(3);
  dstest::Wait(3.2);
  dstest::Tap(dstest::At(ds::ui::TopmostHittableWithLabel("開始")));
  dstest::Step(3);
  voice = ds::Find("Canvas/Gameplay/Hint")->GetComponent<ds::AudioSource>();
  ASSERT_TRUE(voice && voice->clip);
  // Only the clip's name is compared, so this proves that the finger narration was replaced, not
  // what the new clip says.
  EXPECT_NE(voice->clip->name, "question") << "the clip made for the switch wording";
}

}  // namespace
