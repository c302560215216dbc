// The selection games' content rules: each fault names file, record or
// object, and field (the real content is checked by `--check-content` in CI).
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/content/content_check.h"
#include "support/world_fixture.h"

namespace {

class SelectionContent : public dstest::WorldTest {
 protected:
  void TearDown() override {
    // The asset root is global and would stay on the broken fixture folder for whatever test runs
    // next in this process.
    ds::Content::UseFolder("content");  // the checker points the asset root at its folder
    WorldTest::TearDown();
  }
};

TEST_F(SelectionContent, LevelsTheGamesCannotPlayAreNamedWithTheirField) {
  const std::string dir = DS_FIXTURES "/games/selection/broken/";
  // Three prefixes for two kinds of place: a fault in a record is named by its file and record, a
  // fault that shows when a scene uses the record by the scene file and the object holding the
  // controller.
  const std::string levels = dir + "records/levels.json: ";
  const std::string search = dir + "scenes/Search.json: Canvas/GameController: ";
  const std::string queue = dir + "scenes/Queue.json: Canvas/GameController: ";
  // The same list can turn up twice. In the search record, level 0 has one flag for two items,
  // reported under the record, and no answer among its flags, reported under the scene that plays
  // it.
  const std::vector<std::string> want = {
      levels + "search: FTLevels.levels[0].isAnswer: 1 entries for 2 items (one per item)",
      search + "FTGameController.answersLog: no answer-log record",
      search + "FTGameController.levels: levels[0].isAnswer: the level has no answer",
      search +
          "FTGameController.levels: levels[0].anwserNumber: 0 picks cannot be made from 2 items (the confirm button "
          "would never work)",
      search + "FTGameController.spawningPoints[0]: 1 slots for the 2 items of level 0",
      search +
          "FTGameController.levels: levels[1].isAnswer[2]: an answer must come before item 1 (answers first, "
          "distractors after)",
      search + "FTGameController.levels: levels[1].questionStr: empty",
      search + "FTGameController.spawningPoints[1]: no item area for level 1",
      levels + "queue: TGLevels.levels[0].gentsIcon: no sign for the gents' toilet",
      levels + "queue: TGLevels.levels[1].ladiesIcon: 1 signs for 2 gents' signs (they pair by index)",
      queue + "TGGameController.comments: no comment for one star or more",
      queue + "TGGameController.selectionArea: 1 children; needs 2",
      queue + "TGGameController.toiletIcons: 1 children; needs 2",
      queue + "TGGameController.decidedQueue: 1 children; needs 2",
      queue + "TGGameController.toiletIcons[0][1]: the sign has no picture (child 0)",
      levels + "wardrobe: CCLevels.easyLevels[0].itemNumber: 3 of 2 items",
  };
  // Compares the complete list in order, so an extra, missing or moved message fails as well. A
  // new check that also finds something in this folder needs its message added above, at the
  // position where the checker reports it.
  EXPECT_EQ(ds::CheckContent(dir), want);
}

}  // namespace
