// The page objects on the simulated camera: content made afresh on every
// recognition, two pages in view, a lost page's narration.
#include "arbook/show_in_vison.h"
#include "arbook/target_mesh_transparents.h"
#include "book_fixture.h"

namespace book_test {
namespace {

// Follows a page's content from recognition to loss and back, and checks which chapter the book
// treats as current meanwhile. Pages are switched on the simulated camera and frames are stepped
// until tracking reacts; the tests then compare the book's current chapter, step and sound with
// the content the page holds. References to old content are kept to tell a remade object from a
// surviving one.
TEST_F(BookTest, APageLostAndFoundAgainGetsNewContentAtStepZero) {
  Page(1, true);
  // A Ref turns empty when its object is destroyed, which the check after the loss relies on; a
  // raw pointer could not show it.
  ds::Ref<ds::Object> first = Content(1);
  ASSERT_TRUE(first);
  // Step and look are both moved off their starting values, so that the checks after the return
  // can tell a reset from a leftover.
  book->NextAction();
  book->TransparentMesh();
  Page(1, false);
  EXPECT_FALSE(first) << "the old content is gone";
  EXPECT_EQ(book->nowChapterController.Get(), nullptr);
  EXPECT_EQ(Playing(), "") << "the narration stops with its page";
  Page(1, true);
  ds::Object* again = Content(1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(book->nowChapterController.Get(), again->GetComponent<ChapterController>());
  EXPECT_EQ(book->nowAnimationNo, 0);
  EXPECT_EQ(Title(), "一");
  EXPECT_EQ(Playing(), "step0");
  EXPECT_FALSE(again->FindChild("Main/Boy")->GetComponent<TargetMeshTransparents>()->changed())
      << "the look is as authored";
}

TEST_F(BookTest, WithTwoPagesTheFirstIsCurrentAndTheSecondWaitsHidden) {
  Page(1, true);
  Page(2, true);
  ds::Ref<ds::Object> second = Content(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(book->nowChapterNo, 0);
  EXPECT_FALSE(second->FindChild("Main")->activeSelf()) << "the second chapter waits unseen";
  book->NextAction();

  ds::SimulatedCamera::SetPage(1, false);
  // Waits for content that is not the old one, at most 20 frames, so a page that never remakes it
  // fails the checks below instead of hanging the test.
  for (int i = 0; i < 20 && !(Content(2) && Content(2) != second.Get()); ++i) Step();
  EXPECT_FALSE(second) << "the waiting content destroyed itself";
  ASSERT_NE(Content(2), nullptr) << "and its page made it again";
  EXPECT_EQ(book->nowChapterNo, 1);
  // The first chapter had been moved on by NextAction, so 0 shows that its step is not carried
  // over.
  EXPECT_EQ(book->nowAnimationNo, 0);
  EXPECT_TRUE(Content(2)->FindChild("Main")->activeSelf());
  EXPECT_EQ(Playing(), "step1") << "with its narration";
}

TEST_F(BookTest, LosingAHiddenChaptersPageLeavesTheCurrentOne) {
  Page(1, true);
  Page(2, true);
  ChapterController* current = book->nowChapterController.Get();
  Page(2, false);
  EXPECT_EQ(Content(2), nullptr);
  EXPECT_EQ(book->nowChapterController.Get(), current);
  EXPECT_NE(Content(1), nullptr);
}

TEST_F(BookTest, AFollowerIsShownExactlyWhileItsPageIsSeen) {
  ds::Object* page = ds::Find("Page2");
  ds::Object* sign = ds::World::Get().Create("Sign");
  auto* follow = page->AddComponent<showInVison>();
  follow->Followobj = sign;
  page->GetComponent<VisionAR>()->Followobj.reset();
  // One frame with the page not yet seen: the sign has to be hidden from the start, not only after
  // a loss.
  Step();
  EXPECT_FALSE(sign->activeSelf());
  Page(2, true);
  EXPECT_TRUE(sign->activeSelf());
  Page(2, false);
  EXPECT_FALSE(sign->activeSelf());
}

}  // namespace
}  // namespace book_test
