// The tracking as the book sees it: objects under a page target switch with
// the page, taps on the page reach what is drawn there, materials swap.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <opencv2/imgcodecs.hpp>

#include "platform/ar/book_tracking.h"
#include "platform/ar/box_collider.h"
#include "platform/ar/camera_feed.h"
#include "platform/ar/image_target.h"
#include "platform/ar/simulated_camera.h"
#include "platform/ar/skinned_mesh_renderer.h"
#include "platform/vision/synthetic_pages.h"
#include "platform/core/engine.h"
#include "platform/ui/access_options.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/switch_scan.h"
#include "platform/ui/tap_carry.h"
#include "platform/ui/ui.h"
#include "support/pointer_recorder.h"
#include "support/switch_keys.h"
#include "tests/platform/ar/yuv_frames.h"

namespace ds {
namespace {

namespace fs = std::filesystem;

// Runs the book's page tracking against a small page scene: a cup with a collider and a pointer
// recorder, and a label canvas with an image, both under one page target. A page is shown through
// the simulated camera, a folder of frames or a feed pushed from another thread. World steps then
// carry the result to the target, whose found state must switch the colliders, canvas and image
// together. Later tests put taps, switch scanning and material swaps on top of a found page.
// World, tracking, access options and pointer log are shared by the whole process, so they are
// reset around each test.
class BookTrackingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Ui::Reset();
    BookTracking::Get().Reset();
    Screen::SetSize(1920, 1080);
    dstest::PointerRecorder::Log().clear();
    // The process id keeps test processes running at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("book-tracking-" + std::to_string(::getpid()));
    fs::create_directories(dir / "pictures");
    page = MakePagePicture(3);
    cv::imwrite((dir / "pictures/page1.png").string(), page);
    // The target's picture path is relative to this root, so it names the file just written.
    Assets::SetContentRoot(dir.string());

    target = World::Get().Create("Page1");
    auto* t = target->AddComponent<ImageTarget>();
    t->picture = "pictures/page1.png";
    t->size = {210, 280};
    t->page = 1;
    pageCollider = target->AddComponent<BoxCollider>();
    pageCollider->size = t->size;
    item = World::Get().Create("Cup", target);
    // Centred on (50, 60) and 40 wide and high, the cup covers 30 to 70 across and 40 to 80 up the
    // page. The tap and scanning tests rely on these edges.
    item->rectTransform()->anchoredPosition = {50, 60};
    item->rectTransform()->sizeDelta = {40, 40};
    itemCollider = item->AddComponent<BoxCollider>();
    itemCollider->size = {40, 40};
    item->AddComponent<dstest::PointerRecorder>();
    label = World::Get().Create("Label", target);
    labelCanvas = label->AddComponent<Canvas>();
    picture = World::Get().Create("Picture", label)->AddComponent<Image>();
    imageTarget = t;
    // After this step the tests start with the page not found and everything under it switched
    // off.
    World::Get().Step(1.0 / 30);
  }
  void TearDown() override {
    // Tests change these options in place; the defaults go back so that the next test does not
    // inherit tap or scan settings.
    AccessOptions::Get() = AccessOptions{};
    World::Get().Reset();
    BookTracking::Get().Reset();
    Ui::Reset();
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Compares each part with the wanted state, so AllOn(false) means that every one is off, not
  // just that some are.
  bool AllOn(bool on) const {
    return pageCollider->enabled() == on && itemCollider->enabled() == on && labelCanvas->enabled() == on &&
           picture->enabled() == on;
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) World::Get().Step(1.0 / 30);  // one camera frame each
  }
  // Takes a point in page units and presses where the camera shows it. The screen point is worked
  // out once, so press and release land on the same spot, with a frame between them.
  void Tap(Vector2 pagePoint) {
    const Vector2 s = BookTracking::Get().PageToScreen(*imageTarget, pagePoint);
    EventSystem::Get().PointerDown(s);
    Step();
    EventSystem::Get().PointerUp(s);
    Step();
  }

  fs::path dir;
  cv::Mat page;
  Object* target = nullptr;
  Object* item = nullptr;
  Object* label = nullptr;
  ImageTarget* imageTarget = nullptr;
  BoxCollider* pageCollider = nullptr;
  BoxCollider* itemCollider = nullptr;
  Canvas* labelCanvas = nullptr;
  Image* picture = nullptr;
};

TEST_F(BookTrackingTest, ObjectsUnderAPageSwitchWithTheSimulatedCamera) {
  EXPECT_FALSE(imageTarget->found());
  EXPECT_TRUE(AllOn(false));
  // The switch is seen only at the next step, so each change of page is followed by one.
  SimulatedCamera::SetPage(1, true);
  Step();
  EXPECT_TRUE(imageTarget->found());
  EXPECT_TRUE(AllOn(true));
  SimulatedCamera::SetPage(1, false);
  Step();
  EXPECT_TRUE(AllOn(false));
}

TEST_F(BookTrackingTest, AVideoCameraFindsLosesAfterAFewFramesAndFindsThePageAgain) {
  // Ten frames with the page, ten without; the folder then starts over.
  auto frames = MakeSweep(page, 10, 5);
  // A fixed seed makes the same pageless frames on every run.
  cv::RNG rng(4);
  for (int i = 0; i < 10; ++i) frames.push_back(MakeFrame({page}, {FrameKind::NoPage}, rng));
  std::string error;
  ASSERT_TRUE(WriteSet(frames, (dir / "camera").string(), error)) << error;
  ASSERT_TRUE(BookTracking::Get().OpenCamera((dir / "camera").string(), false, error)) << error;

  std::vector<bool> found;
  // Frames 0 to 9 show the page, 10 to 19 do not, and 20 to 23 are the start of the folder's
  // second round.
  for (int i = 0; i < 24; ++i) {
    Step();
    found.push_back(imageTarget->found());
    EXPECT_TRUE(AllOn(imageTarget->found())) << "frame " << i;
  }
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(found[static_cast<size_t>(i)]) << "frame " << i;
  // Held through the first missed frames, then off.
  const int hold = BookTracking::Get().lostAfterFrames;
  // If the hold were 3, frames 10 to 12 would still count as found and 13 to 19 as lost.
  EXPECT_TRUE(found[static_cast<size_t>(10 + hold - 1)]);
  for (int i = 10 + hold; i < 20; ++i) EXPECT_FALSE(found[static_cast<size_t>(i)]) << "frame " << i;
  // Finding again has no delay: frame 20, the first with the page, already counts.
  EXPECT_TRUE(found[20] && found[23]);
}

// A platform camera's callback thread pushes NV21 frames; the tracker's own
// thread reads them and the main thread takes results without waiting.
TEST_F(BookTrackingTest, APushedCameraFindsThePageItsProducerThreadShows) {
  const auto sweep = MakeSweep(page, 30, 7);
  std::vector<dstest::EncodedImage> frames;
  // Encoded beforehand, so the producer thread does nothing but push.
  for (const auto& f : sweep) frames.push_back(dstest::Encode(f.image, PixelFormat::Nv21));
  auto feed = std::make_shared<CameraFeed>("the tablet's camera");
  BookTracking::Get().OpenFeed(feed, true);
  EXPECT_EQ(BookTracking::Get().cameraName(), "the tablet's camera");
  std::atomic<bool> stop{false};
  std::string refused;
  // Nothing between here and the join may return early, as a fatal assertion would: destroying a
  // thread that is still joinable ends the program.
  std::thread producer([&] {
    for (size_t i = 0; !stop; i = (i + 1) % frames.size()) {
      std::string why;
      if (!feed->Push(frames[i].image, why)) refused = why;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  bool found = false;
  for (int i = 0; i < 500 && !found; ++i) {  // at most five seconds
    Step();
    found = imageTarget->found();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stop = true;
  // The producer writes the refusal text without a lock, so it may be read only after this join.
  producer.join();
  EXPECT_TRUE(found);
  EXPECT_TRUE(AllOn(true));
  EXPECT_EQ(refused, "");
  EXPECT_EQ(BookTracking::Get().cameraSize().x, 640);
  EXPECT_TRUE(BookTracking::Get().cameraTrouble().empty());
}

TEST_F(BookTrackingTest, ARefusedCameraPermissionPutsTheBookBackOnTheSimulatedCamera) {
  auto feed = std::make_shared<CameraFeed>();
  BookTracking::Get().OpenFeed(feed, true);
  Step();
  // Opening the feed is enough to leave the simulated camera, even before a frame has come.
  EXPECT_FALSE(BookTracking::Get().simulated());
  feed->Fail("the camera permission was refused");
  Step();
  EXPECT_TRUE(BookTracking::Get().simulated());
  EXPECT_EQ(BookTracking::Get().cameraTrouble(), "the camera permission was refused");
  EXPECT_TRUE(Debug::Contains("book camera: the camera permission was refused; the picture book uses the simulated camera"));
  SimulatedCamera::SetPage(1, true);  // the teacher can still show pages
  Step();
  EXPECT_TRUE(imageTarget->found());

  // A camera that gives a frame clears the trouble.
  std::string error;
  ASSERT_TRUE(WriteSet(MakeSweep(page, 2, 1), (dir / "camera").string(), error)) << error;
  ASSERT_TRUE(BookTracking::Get().OpenCamera((dir / "camera").string(), false, error)) << error;
  // Opening a camera does not clear the trouble by itself; the first frame, taken in the next
  // step, does.
  EXPECT_FALSE(BookTracking::Get().cameraTrouble().empty());
  Step();
  EXPECT_TRUE(BookTracking::Get().cameraTrouble().empty());
  // A failed open returns false and also leaves its reason as the camera trouble.
  EXPECT_FALSE(BookTracking::Get().OpenCamera("7", false, error));
  EXPECT_EQ(BookTracking::Get().cameraTrouble(), "no camera 7");
}

TEST_F(BookTrackingTest, ATapOnAPosedObjectReachesItAndATapBesideItDoesNot) {
  // The cup's recorder takes drags too: with tap to carry the first tap
  // would pick it up and the next deliver it.
  AccessOptions::Get().tapToCarry = false;
  SimulatedCamera::SetPage(1, true);
  Step();
  Tap({50, 60});
  // At 85 across, this is 15 past the cup's right edge at 70.
  Tap({50 + 35, 60});   // beside the cup, still on the page
  // At 35 up, this is 5 below the cup's lower edge at 40.
  Tap({50, 60 - 25});
  // One tap on the cup logs three entries, from down to click, so a total of three shows that the
  // two misses added none.
  ASSERT_EQ(dstest::PointerRecorder::Log().size(), 3u);
  EXPECT_EQ(dstest::PointerRecorder::Log()[0], "Cup:down");
  EXPECT_EQ(dstest::PointerRecorder::Log()[2], "Cup:click");
  // A lost page takes no taps.
  SimulatedCamera::SetPage(1, false);
  Step();
  dstest::PointerRecorder::Log().clear();
  Tap({50, 60});
  EXPECT_TRUE(dstest::PointerRecorder::Log().empty());
}

// A page lists what on it takes taps and where it is on screen: scanning
// stops there, its frame goes round it as the camera shows it, and a card
// carried from the widgets is delivered onto it.
TEST_F(BookTrackingTest, ScanningReachesAPosedObjectFramesItWhereItIsShownAndDropsOnIt) {
  Object* canvas = World::Get().Create("Canvas");
  canvas->AddComponent<Canvas>();
  Object* card = World::Get().Create("Card", canvas);
  card->rectTransform()->anchoredPosition = {-700, -400};
  card->rectTransform()->sizeDelta = {200, 200};
  card->AddComponent<Image>();
  card->AddComponent<dstest::PointerRecorder>();
  AccessOptions::Get() = AccessOptions{};
  AccessOptions::Get().scan = ScanMode::TwoSwitches;
  const auto press = [](const char* key) { dstest::SwitchKey(key, 1.0 / 30); };
  const auto focus = [] { return SwitchScan::Get().focus(); };
  Step();
  EXPECT_EQ(SwitchScan::Get().Controls(), (std::vector<Object*>{card})) << "the page is not in view";

  SimulatedCamera::SetPage(1, true);
  Step();
  // The page's object comes before the card in scanning order.
  EXPECT_EQ(SwitchScan::Get().Controls(), (std::vector<Object*>{item, card}));
  Vector2 lo, hi;
  ASSERT_TRUE(Ui::ScreenBounds(item, lo, hi));
  // The cup's opposite corners: its centre (50, 60) less and plus half its size, 20.
  const Vector2 a = BookTracking::Get().PageToScreen(*imageTarget, {30, 40});
  const Vector2 b = BookTracking::Get().PageToScreen(*imageTarget, {70, 80});
  // The smaller and larger of the two are taken because a corner that is lower on the page need
  // not be lower on screen.
  EXPECT_NEAR(lo.x, std::min(a.x, b.x), 0.5f);
  EXPECT_NEAR(hi.y, std::max(a.y, b.y), 0.5f);
  const Vector2 c = Ui::ScreenCenter(item);
  const Vector2 m = BookTracking::Get().PageToScreen(*imageTarget, {50, 60});
  EXPECT_NEAR(c.x, m.x, 0.5f);
  EXPECT_NEAR(c.y, m.y, 0.5f);

  while (focus() != card) press("Space");
  // The first Return picks the card up; the later one, with the focus on the cup, delivers it.
  press("Return");
  Step();
  ASSERT_EQ(TapCarry::Get().carried(), card);
  while (focus() != item) press("Space");
  Step();
  Object* frame = World::Get().Find("AccessHighlight")->GetChild(1);
  Vector2 flo, fhi;
  Ui::ScreenBounds(frame->GetChild(0), flo, fhi);  // the dark top bar
  EXPECT_GT(flo.y, hi.y) << "the frame is drawn round the cup where the camera shows it";
  EXPECT_LT(flo.x, lo.x);
  // Drops what picking the card up may have logged, so the list below holds the delivery alone.
  dstest::PointerRecorder::Log().clear();
  press("Return");
  // The delivery is given four frames to play out as a whole drag, in which the cup gets its drop
  // before the card's drag ends.
  Step(4);
  EXPECT_EQ(dstest::PointerRecorder::Log(), (std::vector<std::string>{"Card:down", "Card:begin", "Card:drag",
                                                                      "Cup:drop(Card)", "Card:end", "Card:up"}));
}

TEST_F(BookTrackingTest, SwappingASlotsMaterialDrawsItsPartsSeeThroughAndOnlyThose) {
  {
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // loaded.
    std::ofstream(dir / "clear.json") << R"({"color": "#ffffff", "alpha": 0.3})";
  }
  std::string error;
  auto clear = Assets::Load<Material>("clear.json", error);
  ASSERT_TRUE(clear) << error;
  Object* body = World::Get().Create("Body", target);
  auto* coat = World::Get().Create("Coat", body)->AddComponent<Image>();
  auto* face = World::Get().Create("Face", body)->AddComponent<Image>();
  // A tint other than white, so that the later check can tell whether a material swap wrote to the
  // image's own colour.
  face->color = {1, 0.8f, 0.7f, 1};
  auto* r = body->AddComponent<SkinnedMeshRenderer>();
  r->materials = {nullptr, nullptr};
  r->slots.resize(2);
  // Slots and materials share an index: slot 0 is the face and slot 1 the coat, so changing
  // material 1 must leave the face alone.
  r->slots[0].parts = {Ref<Image>(face)};
  r->slots[1].parts = {Ref<Image>(coat)};
  r->Awake();
  SimulatedCamera::SetPage(1, true);
  Step();

  auto alphaOf = [&](const Image* img) {
    std::vector<DrawItem> items;
    DrawList::BuildSurface(target, items);
    for (const auto& d : items)
      if (d.graphic == img) return d.alpha;
    // An image that is not drawn at all gives -1, which no expected alpha matches.
    return -1.0f;
  };
  auto list = r->GetMaterials();
  list[1] = clear;
  // Editing the list changes nothing drawn until it is handed back here.
  r->SetMaterials(list);
  EXPECT_FLOAT_EQ(alphaOf(coat), 0.3f);
  EXPECT_FLOAT_EQ(alphaOf(face), 1.0f);
  EXPECT_EQ(face->color, (Color{1, 0.8f, 0.7f, 1}));
  // An empty material puts the slot back to its plain look, at full alpha.
  list[1] = nullptr;
  r->SetMaterials(list);
  EXPECT_FLOAT_EQ(alphaOf(coat), 1.0f);
  // The page's content is drawn on the page, not on the screen.
  DrawList::Build();
  for (const auto& d : DrawList::Items()) EXPECT_NE(d.graphic, coat);
}

}  // namespace
}  // namespace ds
