/*
 * Loads PNG sprites from the test fixtures and checks their size, the error text for bad files,
 * and the rectangle and texture coordinates an image draws with. The fixture points the asset
 * loader's content root at the test pictures before each test and sets it to the normal folder
 * afterwards, because that root is shared state. The geometry cases reuse one 300 by 300 image and
 * overwrite its settings before each check.
 */
#include "platform/core/asset.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class Pictures : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ds::Assets::SetContentRoot(DS_FIXTURES "/ui");
  }
  void TearDown() override {
    ds::Assets::SetContentRoot("content");
    UiTest::TearDown();
  }
};

TEST_F(Pictures, SpriteSizeComesFromThePngHeader) {
  std::string error;
  auto s = ds::Assets::Load<ds::Sprite>("pictures/red_3x2.png", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->path, "pictures/red_3x2.png");
  EXPECT_EQ(s->width, 3);
  EXPECT_EQ(s->height, 2);
}

TEST_F(Pictures, MissingOrBrokenFilesAreClearErrors) {
  struct Case {
    const char* path;
    const char* says;
  };
  const Case cases[] = {
      {"pictures/nowhere.png", "no picture file '" DS_FIXTURES "/ui/pictures/nowhere.png'"},
      {"pictures/not_a_picture.png", "not_a_picture.png' is not a PNG picture"},
      {"pictures/truncated.png", "truncated.png' is not a PNG picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(ds::Assets::Load<ds::Sprite>(c.path, error));
    // Compares by substring, so a row may give just the end of a message and leave out the folder
    // in front of the file name.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// The picture is 3:2 in a square of 300, so keeping its aspect gives 300 by 200, centred from y
// -100. A fill cuts rect and uv by the same share: 0.25 from the left is 75 wide with uv width
// 0.25, and 0.5 from the right starts at x 0 and u 0.5. The "simple" row sets a fill of 0.3 to
// show that an unfilled image ignores it.
TEST_F(Pictures, ImageGeometryFollowsAspectAndFill) {
  std::string error;
  ds::Image* img = MakeImage("Img", canvasObj, {0, 0}, {300, 300});
  img->sprite = ds::Assets::Load<ds::Sprite>("pictures/red_3x2.png", error);
  ASSERT_TRUE(img->sprite) << error;
  struct Case {
    const char* what;
    bool preserveAspect;
    ds::ImageType type;
    float fill;
    ds::FillOrigin origin;
    ds::Rect rect, uv;
  };
  const Case cases[] = {
      {"simple", false, ds::ImageType::Simple, 0.3f, ds::FillOrigin::Left, {-150, -150, 300, 300}, {0, 0, 1, 1}},
      {"aspect kept", true, ds::ImageType::Simple, 1, ds::FillOrigin::Left, {-150, -100, 300, 200}, {0, 0, 1, 1}},
      {"filled from the left", false, ds::ImageType::Filled, 0.25f, ds::FillOrigin::Left, {-150, -150, 75, 300},
       {0, 0, 0.25f, 1}},
      {"filled from the right", false, ds::ImageType::Filled, 0.5f, ds::FillOrigin::Right, {0, -150, 150, 300},
       {0.5f, 0, 0.5f, 1}},
      {"fill beyond 1 is full", false, ds::ImageType::Filled, 3, ds::FillOrigin::Left, {-150, -150, 300, 300},
       {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    img->preserveAspect = c.preserveAspect;
    img->type = c.type;
    img->fillAmount = c.fill;
    img->fillOrigin = c.origin;
    ds::Rect r, uv;
    img->DrawGeometry(r, uv);
    EXPECT_EQ(r, c.rect);
    EXPECT_EQ(uv, c.uv);
  }
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->Size(), (ds::Vector2{3, 2}));
}

}  // namespace
}  // namespace ui_test
