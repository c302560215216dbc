// The question games' content rules: each fault names file, record or
// object, and field (the real content is checked by `--check-content` in CI).
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/content/content_check.h"
#include "support/world_fixture.h"

namespace {

// Runs the content checker over a fixture folder of unplayable levels and compares everything it
// returns with a fixed list of faults. The checker gets the folder as an argument, so no scene is
// loaded and no game object is needed. After each test the teardown puts the content folder back
// to the default before the base class cleans up.
class QaContent : public dstest::WorldTest {
 protected:
  void TearDown() override {
    ds::Content::UseFolder("content");
    WorldTest::TearDown();
  }
};

// The whole vector is compared, so order, count and wording all matter: an extra fault fails the
// test just as a missing one does. A new rule that the fixtures break needs its line added here at
// its place.
TEST_F(QaContent, LevelsThatCannotBePlayedAreNamedWithTheirField) {
  // The macro must expand to a string literal, because it is joined to the path by literal
  // concatenation.
  const std::string dir = DS_FIXTURES "/games/qa/broken";
  const std::string bus = dir + "/scenes/Get Off Game.json: ";
  const std::string steps = dir + "/scenes/SortingGame.json: ";
  const std::string levels = dir + "/records/levels.json: ";
  // Scenes come before records. One fault does not stop the check: 'blank' is listed for its name
  // and again for its picture, and 'mismatch' for its shoe count and then for each of its two
  // girls.
  const std::vector<std::string> want = {
      bus + "Canvas/GameController: GetOffGameController.getOffGameLevelInfos: needs the easy and the hard level",
      bus + "Canvas/GameController: GetOffGameController.getOffGameLevelInfos[0]: no level holder with a level",
      bus + "Canvas/GameController: GetOffGameController.scrollOffset: must be more than 0 seconds",
      bus + "Canvas/GameController: GetOffGameController.answerPrefab: no template",
      bus + "Canvas/GameController: GetOffGameController.questionObj: needs an object with a SceneryDisplay",
      bus + "Canvas/GameController: GetOffGameController.finalAnswerObj: needs an object with a SceneryDisplay",
      bus + "Canvas/GameController: GetOffGameController.endQuestionObj: needs an object with a SceneryDisplay",
      bus + "Canvas/GameController: GetOffGameController.correctAnswerObj: needs an object with a SceneryDisplay",
      bus + "Canvas/GameController: GetOffGameController.resultQuestionObj: needs an object with a SceneryDisplay",
      steps + "Canvas/GameController: SortingGameController.levelObject: the easy level has fewer than 2 steps",
      steps + "Canvas/GameController: SortingGameController.levelObject: the hard level shows 'a' twice; steps are told apart by their pictures' names",
      steps + "Canvas/GameController: SortingGameController.levelObject: the hard level names 0 steps for 2 pictures; each card shows its step's name",
      steps + "Canvas/GameController: SortingGameController: no drag layer 'Main Game' in the scene",
      steps + "Canvas/GameController: SortingGameController.itemPrefab: no template",
      steps + "Canvas/GameController: SortingGameController.answerBlockPrefab: no template",
      levels + "blank: Scenery.name: a place without a name",
      levels + "blank: Scenery.image: a place without a picture",
      levels + "short: GetOffGameLevel.answers: 1 passing pictures; a level needs at least two",
      levels + "short: GetOffGameLevel.questions[0]: '' never passes the window",
      levels + "empty: GetOffGameLevel.questions: a level needs at least one place to ask",
      levels + "mismatch: Level.answers: 1 shoes for 2 girls",
      levels + "mismatch: Level.questionGirls[0]: her shoe '皮鞋' is not among the level's shoes",
      levels + "mismatch: Level.questionGirls[1]: her shoe '皮鞋' is not among the level's shoes",
  };
  EXPECT_EQ(ds::CheckContent(dir), want);
}

}  // namespace
