/*
 * Plays an animation clip on a small tree of widgets and checks which field each curve writes,
 * then checks that a clip naming a missing picture is refused at parse time. Picture paths resolve
 * against a content root that the tests share, so the fixture points it at the test files before
 * each test and puts it back after. Frames moves time on, and the widgets are read after each
 * step.
 */
#include "anim_fixture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace anim_test {
namespace {

using namespace ds;

class WidgetBindings : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    Assets::SetContentRoot(DS_FIXTURES);
  }
  void TearDown() override {
    Assets::SetContentRoot("content");
    AnimTest::TearDown();
  }
};

TEST_F(WidgetBindings, ClipsAnimatePictureColourAlphaAndFill) {
  Object* card = World::Get().Create("Card");
  Image* face = World::Get().Create("Face", card)->AddComponent<Image>();
  Object* panel = World::Get().Create("Panel", card);
  Image* panelImage = panel->AddComponent<Image>();
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  Image* label = World::Get().Create("Label", card)->AddComponent<Image>();
  Image* bar = World::Get().Create("Bar", card)->AddComponent<Image>();
  // Numbers and colours blend between keys, while a picture holds from its key to the next: at
  // 0.25 s the face still shows eyes_open with grey 0.75. A null key clears the picture.
  Animated(card, R"({
    "clips": {"blink": {"length": 1, "curves": [
      {"path": "Face", "property": "picture",
       "keys": [[0, "anim/pictures/eyes_open.png"], [0.5, "anim/pictures/eyes_shut.png"], [0.75, null]]},
      {"path": "Face", "property": "color", "keys": [[0, "#ffffff"], [1, "#000000"]]},
      {"path": "Panel", "property": "alpha", "keys": [[0, 1], [1, 0]]},
      {"path": "Label", "property": "alpha", "keys": [[0, 0.2]]},
      {"path": "Bar", "property": "fillAmount", "keys": [[0, 0], [1, 1]]}
    ]}},
    "layers": [{"states": [{"name": "Blink", "clip": "blink"}]}]})");
  struct Case {
    const char* picture;  // "" for none
    float grey, panelAlpha, fill;
  };
  const Case frames[] = {
      {"anim/pictures/eyes_open.png", 1, 1, 0},
      {"anim/pictures/eyes_open.png", 0.75f, 0.75f, 0.25f},
      {"anim/pictures/eyes_shut.png", 0.5f, 0.5f, 0.5f},
      {"", 0.25f, 0.25f, 0.75f},
  };
  float at = 0;
  for (const Case& c : frames) {
    // The first frame samples the clip at 0, so row n is checked at n * 0.25 s; at grows only
    // after the trace has used it.
    Frames(1, 0.25);
    SCOPED_TRACE("at " + std::to_string(at));
    at += 0.25f;
    EXPECT_EQ(face->sprite ? face->sprite->path : "", c.picture);
    EXPECT_NEAR(face->color.g, c.grey, 1e-4f);
    EXPECT_NEAR(group->alpha, c.panelAlpha, 1e-4f) << "the group's alpha, not the image's";
    EXPECT_FLOAT_EQ(panelImage->color.a, 1);
    EXPECT_NEAR(label->color.a, 0.2f, 1e-4f) << "without a group: the graphic's alpha";
    EXPECT_NEAR(bar->fillAmount, c.fill, 1e-4f);
  }
  EXPECT_EQ(face->sprite, nullptr);
}

TEST_F(WidgetBindings, AMissingPictureIsAnErrorAtItsKey) {
  std::string error;
  EXPECT_FALSE(AnimatorController::Parse(R"({
    "clips": {"c": {"length": 1, "curves": [{"property": "picture", "keys": [[0, "anim/pictures/none.png"]]}]}},
    "layers": [{"states": [{"name": "S", "clip": "c"}]}]})", error));
  // The place names the clip, then the curve and the key by index from 0.
  EXPECT_NE(error.find("clips.c.curves[0].keys[0]: no picture file"), std::string::npos) << error;
}

}  // namespace
}  // namespace anim_test
