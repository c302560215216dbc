// The weather games' content rules: each fault names file, object and field
// (the real content is checked by `--check-content` in CI).
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/content/content_check.h"
#include "support/world_fixture.h"

namespace {

// Runs the content checker over a folder of faulty weather-game levels and scenes and compares
// everything it reports with a written-out list. The checker moves the shared asset root to the
// folder it examines, so the fixture's teardown puts the root back before the base class tears
// down. Without that step a later test in the same process would look for its content in the
// broken folder.
class WeatherContent : public dstest::WorldTest {
 protected:
  void TearDown() override {
    ds::Content::UseFolder("content");  // the checker points the asset root at its folder
    WorldTest::TearDown();
  }
};

TEST_F(WeatherContent, LevelsAndScenesTheWeatherGamesCannotPlayAreNamedWithTheirField) {
  const std::string dir = DS_FIXTURES "/games/weather/broken/";
  const std::string drag = dir + "scenes/Drag.json: Canvas/GameController: ChangeClothGameController.";
  const std::string voice = dir + "scenes/Drag.json: Canvas/GameController: ClothesVoice.";
  const std::string pick = dir + "scenes/Select.json: Canvas/GameController: GCGameController.";
  // One level can be named several times, since each controller has its own rules. '落雨' fails in
  // both games, but '好熱' is faulted only under GCGameController, which wants the exact word; the
  // drag game accepts a name that merely contains one. hardLevels[1], with its single item, is
  // reported for the asset itself and again under both controllers.
  const std::vector<std::string> want = {
      dir + "records/levels.json: levels: CCLevels.hardLevels[1].anwserNumber: 2 picks from 1 items",
      drag + "levelObj.easyLevels[0].items: 2 items of warmth 1: the result shows only the last as the model for '熱'",
      drag + "levelObj.easyLevels[1].weather: '落雨' holds none of 熱, 凍, 涼: the level can never be right",
      drag + "levelObj.hardLevels[1].items: no item of warmth 4 to show as the model for '凍'",
      drag + "levelObj.hardLevels[1].items: fewer than two clothes to choose from",
      drag + "currentLevelNumber: 2 is no level of both lists",
      drag + "comments: needs entries 0 to 5 (1 right, 2 wrong, 3 to 5 the advice for hot, cool, cold)",
      drag + "itemPrefab: no clothing template",
      drag + "star: no star marks",
      voice + "title: no title clip",
      voice + "questions: 0 clips for 1 weathers (one each)",
      voice + "names: 0 clips for 1 garments (one each)",
      pick + "levelObj.easyLevels[1].weather: '落雨' is not exactly 熱, 涼 or 凍: the end screen explains nothing",
      pick + "levelObj.hardLevels[0].isAnswer: no item suits the weather: the laying out would never end",
      pick + "levelObj.hardLevels[0].itemNumber: 0 laid out of 2 items",
      pick + "levelObj.hardLevels[0].anwserNumber: 0 picks of 0 laid out",
      pick + "levelObj.hardLevels[0].weather: '好熱' is not exactly 熱, 涼 or 凍: the end screen explains nothing",
      pick + "levelObj.hardLevels[0].questionStr: no question",
      pick + "levelObj.hardLevels[1].isAnswer: no item suits the weather: the laying out would never end",
      pick + "levelObj.hardLevels[1].anwserNumber: 2 picks of 1 laid out",
      pick + "comments: needs entries 0 to 3 (with stars, without, cold or cool, hot)",
      pick + "itemPrefab: no clothing template",
      pick + "childOfClothes: the figure needs child 0 for the clothes worn",
  };
  // Comparing whole vectors makes the order and wording of the messages part of the test; an
  // extra, missing or repeated message fails it too.
  EXPECT_EQ(ds::CheckContent(dir), want);
}

}  // namespace
