// The book controller on the fixture book: the step counter, titles,
// narration and panel as a child meets them through the panel's buttons.
#include "arbook/target_mesh_transparents.h"
#include "book_fixture.h"
#include "platform/ar/box_collider.h"
#include "platform/ar/camera_feed.h"
#include "platform/ar/material.h"
#include "platform/ar/skinned_mesh_renderer.h"
#include "platform/vision/synthetic_pages.h"
#include "platform/ui/access_options.h"
#include "platform/ui/event_system.h"

namespace book_test {
namespace {

// Drives the book controller on the fixture book by calling its button handlers and by showing or
// hiding simulated pages, then checks the step counter, title, animation state, narration and
// panel. Each test first needs a page in view, because that makes a chapter current and fills the
// state the handlers work on. Handlers change the counter at once, while the tests step the world
// before reading animation states and panel visibility. The camera tests replace the hint's text
// through the tracking singleton and expect the trouble message to last until a working feed
// delivers a frame.
TEST_F(BookTest, NextRunsThroughTheStepsAndWrapsToTheFirst) {
  Page(1, true);
  ASSERT_NE(book->nowChapterController.Get(), nullptr);
  ASSERT_EQ(book->MaxAnimationNo(), 2);
  struct Row {
    int step;
    const char* title;
    const char* state;
  };
  // The chapter starts at step 0 with a highest step of 2, so four presses give 1, 2, 0, 1: one
  // full round and the first step after the wrap.
  const Row rows[] = {{1, "二", "s1"}, {2, "三", "s2"}, {0, "一", "s0"}, {1, "二", "s1"}};
  EXPECT_EQ(Title(), "一");
  for (const Row& r : rows) {
    book->NextAction();
    Step();
    EXPECT_EQ(book->nowAnimationNo, r.step);
    EXPECT_EQ(Title(), r.title) << "step " << r.step;
    EXPECT_EQ(State(), r.state) << "the animation keeps step with the counter (\"Next\" at the wrap too)";
  }
}

TEST_F(BookTest, BackGoesBackOnlyFromTheSecondStepOn) {
  Page(1, true);
  book->NextAction();
  Step();
  EXPECT_TRUE(Shown("Canvas/ARUI/Back")) << "shown from step 1";
  book->BackAction();
  Step();
  EXPECT_EQ(book->nowAnimationNo, 1) << "step 1 stays";
  EXPECT_EQ(State(), "s1") << "no \"Back\" fired";
  book->NextAction();
  Step();
  book->BackAction();
  Step();
  EXPECT_EQ(book->nowAnimationNo, 1);
  EXPECT_EQ(State(), "s1");
  EXPECT_EQ(Title(), "二");
  // Two presses without a frame between them still count separately: 1 to 2, then 2 back to 0.
  book->NextAction();  // 2
  book->NextAction();  // 0
  Step();
  EXPECT_FALSE(Shown("Canvas/ARUI/Back")) << "hidden at step 0";
}

TEST_F(BookTest, TheNarrationButtonLetsAPlayingClipPlayOnAndRestartsAnEndedOne) {
  Page(1, true);
  ASSERT_EQ(Playing(), "step0") << "a chapter starts with its first narration";
  Step(6);  // 0.2 s into the 0.75 s clip
  const float into = book->acc->time();
  ASSERT_GT(into, 0.1f);
  book->PlaySound();
  EXPECT_GE(book->acc->time(), into) << "the same clip goes on undisturbed";
  // One second of frames outlasts what remains of the 0.75 s clip, so the next press meets a
  // source that has stopped.
  Step(30);
  ASSERT_EQ(Playing(), "");
  book->PlaySound();
  EXPECT_EQ(Playing(), "step0");
  EXPECT_LT(book->acc->time(), 0.05f) << "from the start";
  book->NextAction();
  // Read without a frame in between: the clip is switched inside NextAction itself.
  EXPECT_EQ(Playing(), "step1") << "a new step stops the old clip";
}

TEST_F(BookTest, AShortNarrationListMeansNoClipAndNoButtonPastItsEnd) {
  Page(2, true);
  ASSERT_EQ(book->nowChapterNo, 1);
  EXPECT_EQ(Title(), "\n甲") << "the line feed of a CR LF text stays in the first title";
  EXPECT_TRUE(Shown("Canvas/ARUI/Sound"));
  book->NextAction();
  Step();
  EXPECT_EQ(Title(), "乙");
  // The clip list is indexed by step, so a list of one covers step 0 only, although the chapter
  // has two titles.
  EXPECT_FALSE(Shown("Canvas/ARUI/Sound")) << "step 1 has no entry in a one-clip list";
  Step(30);
  book->PlaySound();
  EXPECT_EQ(Playing(), "") << "and its narration button plays nothing";
  EXPECT_FALSE(Shown("Canvas/ARUI/SeeThrough")) << "chapter 2 has no see-through character";
  EXPECT_FALSE(Shown("Canvas/ARUI/Hide"));
}

TEST_F(BookTest, TheHintShowsUntilAPageIsSeenAndThePanelWhileAChapterIsCurrent) {
  EXPECT_TRUE(Shown("Canvas/Hint"));
  EXPECT_FALSE(Shown("Canvas/ARUI"));
  Page(1, true);
  EXPECT_FALSE(Shown("Canvas/Hint"));
  EXPECT_TRUE(Shown("Canvas/ARUI"));
  EXPECT_TRUE(Shown("Canvas/ARUI/SeeThrough"));
  EXPECT_TRUE(Shown("Canvas/ARUI/Hide"));
  Page(1, false);
  EXPECT_TRUE(Shown("Canvas/Hint"));
  EXPECT_FALSE(Shown("Canvas/ARUI"));
  EXPECT_EQ(Title(), "一") << "the label keeps its last text";
  // A page in view whose chapter is not (yet) there hides the hint too.
  PageObject(1)->Followobj.reset();
  // The collider is enabled by hand, so the controller meets a detected page while no chapter can
  // come from page 1.
  book->itemcoliders.front()->SetEnabled(true);
  Step();
  EXPECT_FALSE(Shown("Canvas/Hint"));
}

TEST_F(BookTest, RePlayStartsTheCurrentStateAgainAndLeavesTheNarration) {
  Page(1, true);
  book->NextAction();
  // Half a second of frames takes the state past 0.4 of its length, so a value under 0.1 after
  // RePlay can only come from a restart.
  Step(15);
  ASSERT_EQ(State(), "s1");
  ASSERT_GT(book->anims->GetCurrentStateInfo(0).normalizedTime, 0.4f);
  const std::string narration = Playing();
  book->RePlay();
  Step();
  EXPECT_EQ(State(), "s1");
  EXPECT_LT(book->anims->GetCurrentStateInfo(0).normalizedTime, 0.1f);
  EXPECT_EQ(Playing(), narration);
}

TEST_F(BookTest, ButtonsWithoutAnAnimationControllerDoNothing) {
  Page(1, true);
  // With a page in view the chapter is current, so the missing animator is the only thing left to
  // stop the three handlers.
  book->anims = nullptr;
  book->NextAction();
  book->BackAction();
  book->RePlay();
  Step();
  EXPECT_EQ(book->nowAnimationNo, 0);
}

TEST_F(BookTest, AChapterWithoutATitleLineGetsOneEmptyTitleAndALogLine) {
  // Replaced before the page appears, because the titles are taken when the chapter becomes
  // current. One line serves chapter 1 only; chapter 2 would need index 1.
  book->chapterTitleString = {"a,b"};
  Page(2, true);
  EXPECT_EQ(book->nowchapterTitleString, std::vector<std::string>{""});
  EXPECT_EQ(book->MaxAnimationNo(), 0);
  EXPECT_TRUE(ds::Debug::Contains("chapter 2 has no line in MyTitleText"));
  // A single title makes 0 the highest step, so the press leaves the counter at 0.
  book->NextAction();
  EXPECT_EQ(book->nowAnimationNo, 0);
}

TEST_F(BookTest, JoinChapterTakesTheTitlesAgainWithoutBackslashN) {
  Page(1, true);
  book->NextAction();
  // The text holds a backslash and the letter n as two characters, not a line feed. Both are
  // removed, and the comma then cuts the rest into two titles.
  book->chapterTitleString[0] = "上\\n車,落車";
  book->JoinChapter(book->nowChapterController.Get());
  EXPECT_EQ(book->nowchapterTitleString, (std::vector<std::string>{"上車", "落車"}));
  EXPECT_EQ(book->nowAnimationNo, 1) << "the counter is left as it is";
  EXPECT_TRUE(ds::Debug::Contains("1"));
}

TEST_F(BookTest, SeeThroughAndHideShowGoThroughTheCurrentChapter) {
  Page(1, true);
  ds::Object* content = Content(1);
  ASSERT_NE(content, nullptr);
  auto* renderer = content->FindChild("Main/Boy")->GetComponent<ds::SkinnedMeshRenderer>();
  // A copy of the slot list, so it still holds the original entries after the renderer's own list
  // is changed.
  const auto own = renderer->materials;
  book->TransparentMesh();
  EXPECT_NEAR(renderer->materials[1]->color.a, 0.3f, 1e-4);
  EXPECT_EQ(renderer->materials[0], own[0]) << "other slots never change";
  book->TransparentMesh();
  EXPECT_EQ(renderer->materials, own) << "two swaps bring back the own look";
  ds::Object* leaves = content->FindChild("Main/Tree/Leaves");
  book->DisapperOther();
  EXPECT_FALSE(leaves->activeSelf());
  book->DisapperOther();
  EXPECT_TRUE(leaves->activeSelf());
}

TEST_F(BookTest, TheAKeyAndEscapeLeaveForTheMenuAsBackMainDoes) {
  for (const char* key : {"a", "Escape"}) {
    // The scene is loaded anew for each key, since the key before it has already left for the
    // menu.
    ds::SceneManager::LoadNow("AR");
    Step();
    ds::Input::KeyDown(key);
    // Pressed and released before any frame runs: the press must still be noticed in the next
    // step.
    ds::Input::KeyUp(key);
    Step();
    EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main") << key;
  }
}

}  // namespace
}  // namespace book_test

namespace book_test {
namespace {

TEST_F(BookTest, ACameraThatCannotBeUsedAsksTheChildToGetTheTeacher) {
  std::vector<std::string> said;
  // Puts the global options back even when an ASSERT leaves the test early. It is declared after
  // the list that the speak callback refers to, so it is destroyed first and the callback never
  // outlives that list.
  struct Restore {
    ~Restore() { ds::AccessOptions::Get() = ds::AccessOptions{}; }
  } restore;
  ds::AccessOptions::Get().speak = [&](const std::string& t) { said.push_back(t); };
  ds::Text* hint = ds::World::Get().Find("Canvas/Hint")->GetComponent<ds::Text>();
  const std::string authored = hint->text;
  std::string error;
  ASSERT_FALSE(ds::BookTracking::Get().OpenCamera("7", false, error));
  Step();
  EXPECT_EQ(hint->text, ARController::kCameraTrouble);
  EXPECT_TRUE(Shown("Canvas/Hint"));
  EXPECT_TRUE(ds::Debug::Contains("book: the camera cannot be used (no camera 7)"));

  // Heard on hold.
  const ds::Vector2 at = ds::Ui::ScreenCenter(hint->gameObject());
  ds::EventSystem::Get().PointerDown(at);
  // About 0.83 s of frames with the pointer down, long enough to count as a hold.
  Step(25);
  ds::EventSystem::Get().PointerUp(at);
  Step();
  EXPECT_EQ(said, std::vector<std::string>{ARController::kCameraTrouble});

  // Hidden while a chapter is shown (the simulated camera still shows pages).
  Page(1, true);
  EXPECT_FALSE(Shown("Canvas/Hint"));
  Page(1, false);
  EXPECT_TRUE(Shown("Canvas/Hint"));
  EXPECT_EQ(hint->text, ARController::kCameraTrouble);

  // Gone once a camera gives a frame.
  const std::string frames = (dataDir / "camera").string();
  // The frames go into the test's data folder, which TearDown removes; OpenCamera takes that
  // folder's path in place of a camera number.
  ASSERT_TRUE(ds::WriteSet(ds::MakeSweep(ds::MakePagePicture(1), 2, 1), frames, error)) << error;
  ASSERT_TRUE(ds::BookTracking::Get().OpenCamera(frames, false, error)) << error;
  Step(2);
  EXPECT_EQ(hint->text, authored);
}

// As on a tablet: the book asks for the camera when it opens, and a refused
// permission ends the feed.
TEST_F(BookTest, ARefusedCameraPermissionAsksForTheTeacherAndTheNextOpeningAsksAgain) {
  int asked = 0;
  std::shared_ptr<ds::CameraFeed> feed;
  // Set after SetUp has already loaded the scene once, so only the loads below are counted.
  ds::BookTracking::Get().cameraWanted = [&] {
    ++asked;
    feed = std::make_shared<ds::CameraFeed>("the tablet's camera");
    ds::BookTracking::Get().OpenFeed(feed, true);
  };
  ASSERT_TRUE(ds::SceneManager::LoadNow("AR"));
  Step();
  EXPECT_EQ(asked, 1);
  ds::Text* hint = ds::World::Get().Find("Canvas/Hint")->GetComponent<ds::Text>();
  EXPECT_NE(hint->text, ARController::kCameraTrouble) << "nothing is wrong while the question is open";
  ASSERT_TRUE(ds::SceneManager::LoadNow("AR"));
  Step();
  EXPECT_EQ(asked, 1) << "the camera is in use";

  // A failed feed no longer counts as a camera in use, so the third load asks again and the count
  // goes from 1 to 2.
  feed->Fail("the camera permission was refused");
  Step(2);
  // Looked up again because the scene was reloaded since the earlier lookup, and the old pointer
  // belongs to the previous load.
  hint = ds::World::Get().Find("Canvas/Hint")->GetComponent<ds::Text>();
  EXPECT_EQ(hint->text, ARController::kCameraTrouble);
  EXPECT_TRUE(ds::Debug::Contains("book: the camera cannot be used (the camera permission was refused)"));
  ASSERT_TRUE(ds::SceneManager::LoadNow("AR"));
  Step();
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace book_test
