// The step activities' content rules: each fault names file, record or
// object, and field (the real content is checked by `--check-content` in CI).
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/content/content_check.h"
#include "support/world_fixture.h"

namespace {

class SortingContent : public dstest::WorldTest {
 protected:
  void TearDown() override {
    ds::Content::UseFolder("content");  // the checker points the asset root at its folder
    WorldTest::TearDown();
  }
};

TEST_F(SortingContent, BrokenRoutinesAreNamedWithTheirField) {
  const std::string dir = DS_FIXTURES "/games/single/broken";
  const std::string scene = dir + "/scenes/AllSortingGame.json: ";
  const std::string levels = dir + "/records/levels.json: ";
  const std::vector<std::string> want = {
      levels + "short: SortingLevel.title: a routine without a title",
      levels + "short: SortingLevel.sprites: 1 pictures; a routine has 2 to 8 steps",
      levels + "short: SortingLevel.itemList: 3 step texts for 1 pictures",
      levels + "short: SortingLevel.itemList: step 2 has no text",
      levels + "long: SortingLevel.sprites: 9 pictures; a routine has 2 to 8 steps",
      levels + "long: SortingLevel.itemList: step 9 '一二三四五六七八九十一二三四五' is longer than 14 characters (two "
               "lines on its card)",
      scene + "Canvas/GameController: SortingNarration.titles: 2 clips for 3 routines",
      scene + "Canvas/GameController: SortingNarration.steps[2]: 2 clips for the 9 steps of routine 3",
      scene + "Canvas/Picture: SortingIntroPicture.pictures: 1 pictures for 3 routines",
      levels + "none: SortingAllLevel.sortingLevels: no routines",
  };
  EXPECT_EQ(ds::CheckContent(dir), want);
}

}  // namespace
