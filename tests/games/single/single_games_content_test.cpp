// Content rules of the urinal, toilet-paper, food-ordering and journey
// games: each fault names file, object and field (the real content is
// checked by `--check-content` in CI).
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/content/content_check.h"
#include "support/world_fixture.h"

namespace {

class SingleGamesContent : public dstest::WorldTest {
 protected:
  void TearDown() override {
    // Runs after each test of the fixture, failed ones too, and before the base class takes the
    // world down, so a later test loads its assets from the usual folder and not from the broken
    // one.
    ds::Content::UseFolder("content");  // the checker points the asset root at its folder
    WorldTest::TearDown();
  }
};

// The returned list is compared whole, so a lost message, an extra one or a changed order fails
// alike. A new rule that these broken scenes violate needs its line added here, at the place where
// the checker reports it.
TEST_F(SingleGamesContent, ScenesTheGamesCannotPlayAreNamedWithTheirField) {
  const std::string dir = DS_FIXTURES "/games/single/broken_more/";
  const std::string order = dir + "scenes/Order.json: Canvas/GameController: OrderGameController.";
  const std::string urinal = dir + "scenes/Urinal.json: Canvas/GameController: GoToToliectController.";
  const std::string paper = dir + "scenes/Paper.json: Canvas/GameController: ToiletPaperGameController.";
  // This prefix stops after the object, unlike the three above, because two components are named
  // under it: NewGetOffGameController and JourneyNarration.
  const std::string journey = dir + "scenes/Journey.json: Canvas/GameController: ";
  // The second line counts one opening clip plus one for each dish: 2 dishes need 3 clips, so 2
  // are reported as a fault.
  const std::vector<std::string> want = {
      order + "level: levels[1].anwserNumber: a tray of 3 cannot be filled from 2 dishes",
      order + "clips: 2 clips for the opening and 2 dishes (one more than the dishes)",
      order + "resultMsg: has no {0} for the dish names",
      order + "ResultPictures: no row for the ordered dishes' pictures",
      order + "Food: the dish template needs a FoodItemClicker",
      urinal + "LevelPlace: needs the easy and the hard layout",
      urinal + "RightPlaceHard: no target rectangle",
      urinal + "DirtyImageHard: no dirt picture",
      urinal + "power: must be above 0, or the game ends at once",
      paper + "scrollbar: no roll to pull",
      paper + "StarObj: no mark for a right answer",
      paper + "NonStarObj: no mark for a wrong answer",
      journey + "NewGetOffGameController.getoffEasyLevel: no level",
      journey + "NewGetOffGameController.getoffHardLevel: no level",
      journey + "NewGetOffGameController.oldAnswerImg: needs an Animator with its scroll",
      journey + "NewGetOffGameController.star: the mark template needs an image",
      journey + "NewGetOffGameController.nonStar: the mark template needs an image",
      journey + "NewGetOffGameController.timer: no timer: the stops have no clock",
      journey + "NewGetOffGameController.stopTime: must be above 0",
      journey + "JourneyNarration.clips: 0 clips for 1 places",
  };
  EXPECT_EQ(ds::CheckContent(dir), want);
}

}  // namespace
