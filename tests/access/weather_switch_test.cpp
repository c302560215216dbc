// The weather games by one switch, with nothing on the figure yet (the
// selection's every level, the drag game's cold level): the figure is a
// stop, and selecting it with a garment carried puts the garment on. A
// figure the scan skips leaves a switch user nothing to drop the garment on.
#include <gtest/gtest.h>

#include <string>

#include "games/weather/change_clothes_draggable_object_view.h"
#include "platform/ui/access_options.h"
#include "platform/ui/input.h"
#include "platform/ui/switch_scan.h"
#include "platform/ui/tap_carry.h"
#include "support/game_scene_test.h"

namespace {

class WeatherSwitchTest : public dstest::GameSceneTest {
 protected:
  void TearDown() override {
    ds::AccessOptions::Get() = ds::AccessOptions{};
    GameSceneTest::TearDown();
  }
  static void Key(const char* key) {
    ds::Input::KeyDown(key);
    ds::Input::KeyUp(key);
    dstest::Step();
  }
  // Moves the frame on (two switches: Space) until it is on `o`; false when
  // a whole round of the screen's stops never reached it.
  static bool ScanTo(const ds::Object* o) {
    for (int i = 0; i < 40; ++i) {
      if (ds::SwitchScan::Get().focus() == o) return true;
      Key("Space");
    }
    return false;
  }
};

TEST_F(WeatherSwitchTest, AGarmentCarriedBySwitchGoesOntoTheEmptyFigure) {
  struct Case {
    const char* scene;
    const char* worn;  // where the clothes on the figure hang
  };
  const Case cases[] = {
      {"ChangeClothes", "Canvas/MainScreen/Board/ChildOfClothes"},
      {"ChangeClothes_Select", "Canvas/MainScreen/Board/ChildOfClothes/Worn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Clean();
    ds::AccessOptions::Get() = ds::AccessOptions{};
    ds::Random::InitState(3);
    ASSERT_TRUE(ds::SceneManager::LoadNow(c.scene));
    dstest::Step(3);
    dstest::ClickText("開始");
    dstest::Step(3);
    ds::Object* figure = ds::Find("Canvas/MainScreen/Board/ChildOfClothes");
    ds::Object* wardrobe = ds::Find("Canvas/MainScreen/Board/Wardrobe");
    ds::Object* worn = ds::Find(c.worn);
    ASSERT_TRUE(figure && wardrobe && worn);
    // What the level put on from the start comes off first (a finger's drag).
    while (worn->childCount() > 0) {
      dstest::Drag(dstest::At(worn->GetChild(0)), dstest::At(wardrobe));
      dstest::Step(2);
    }
    ASSERT_GT(wardrobe->childCount(), 0);
    ds::Object* garment = wardrobe->GetChild(0);

    ds::AccessOptions::Get().scan = ds::ScanMode::TwoSwitches;
    dstest::Step();
    ASSERT_TRUE(ScanTo(garment));
    Key("Return");
    dstest::Step(2);
    ASSERT_EQ(ds::TapCarry::Get().carried(), garment);
    ASSERT_TRUE(ScanTo(figure)) << "the scan never stops on the figure";
    Key("Return");
    dstest::Step(5);
    EXPECT_EQ(garment->parent(), worn);
    EXPECT_TRUE(garment->GetComponent<ChangeClothes::DraggableObjectView>()->selected);
  }
}

}  // namespace
