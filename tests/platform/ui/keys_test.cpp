/*
 * Checks how injected key and pointer events turn into per-frame state: pressed this frame, held,
 * released this frame. Events wait in a queue until a frame's input phase, so the tests step
 * between sending and reading. A last test confirms that events still reach new objects after the
 * world has been reset.
 */
#include "platform/ui/input.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class Keys : public UiTest {};

TEST_F(Keys, EdgesHoldForExactlyTheFrameAfterTheEvent) {
  // What an Update saw in each frame.
  struct Probe : ds::Component {
    std::string seen;
    void Update() override {
      // Writes three marks per frame: D for the press edge, H for held, U for the release edge.
      // The differing letter case of "Escape" also shows that key names are matched without regard
      // to case.
      seen += std::string(ds::Input::GetKeyDown("Escape") ? "D" : "-") + (ds::Input::GetKey("escape") ? "H" : "-") +
              (ds::Input::GetKeyUp("ESCAPE") ? "U" : "-") + " ";
    }
  };
  auto* probe = canvasObj->AddComponent<Probe>();
  ds::Input::KeyDown("Escape");
  EXPECT_FALSE(ds::Input::GetKey("Escape")) << "applied in the next frame's input phase, not at once";
  Step();
  Step();
  ds::Input::KeyUp("Escape");
  Step();
  Step();
  ds::Input::KeyDown("Escape");  // down and up within one frame: both edges
  ds::Input::KeyUp("Escape");
  Step();
  // A press and release within one frame give "D-U": both edges show, but the key is already up
  // when Update reads it.
  EXPECT_EQ(probe->seen, "DH- -H- --U --- D-U ");
}

TEST_F(Keys, PointerStateFollowsTheInjectedEvents) {
  Events().PointerDown({100, 200});
  Step();
  EXPECT_TRUE(ds::Input::PointerDown());
  EXPECT_TRUE(ds::Input::PointerPressedThisFrame());
  EXPECT_EQ(ds::Input::PointerPosition(), (ds::Vector2{100, 200}));
  Events().PointerMove({150, 250});
  Step();
  EXPECT_TRUE(ds::Input::PointerDown());
  EXPECT_FALSE(ds::Input::PointerPressedThisFrame());
  EXPECT_EQ(Events().pointer().delta, (ds::Vector2{50, 50}));
  Events().PointerUp({150, 250});
  Step();
  EXPECT_FALSE(ds::Input::PointerDown());
  EXPECT_TRUE(ds::Input::PointerReleasedThisFrame());
  Step();
  EXPECT_FALSE(ds::Input::PointerReleasedThisFrame());
}

TEST_F(Keys, EventsAreStillDispatchedAfterAWorldReset) {
  // The reset takes the fixture's canvas with it, so a new one must be made before anything can be
  // hit.
  ds::World::Get().Reset();
  canvasObj = ds::World::Get().Create("Canvas");
  canvasObj->AddComponent<ds::Canvas>();
  MakeImage("Target", canvasObj, {0, 0}, {100, 100})->gameObject()->AddComponent<Recorder>();
  Click({0, 0});
  EXPECT_EQ(Log(), (std::vector<std::string>{"Target:down", "Target:up", "Target:click"}));
}

}  // namespace
}  // namespace ui_test
