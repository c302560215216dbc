// Lookups that games make by what they see: a picture's name, the first
// canvas of the loaded scenes.
#include "platform/core/asset.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class GameLookups : public UiTest {
 protected:
  void TearDown() override {
    ds::Assets::SetContentRoot("content");
    UiTest::TearDown();
  }
};

TEST_F(GameLookups, APicturesNameIsItsFileStem) {
  ds::Assets::SetContentRoot(DS_FIXTURES "/ui");
  std::string error;
  auto s = ds::Assets::Load<ds::Sprite>("pictures/red_3x2.png", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->name, "red_3x2");

  const std::pair<const char*, const char*> cases[] = {
      {"pictures/steps/r1_s2.png", "r1_s2"}, {"a.b/c.d.png", "c.d"}, {"noext", "noext"},
      {"x.y/noext", "noext"},                {".hidden", ".hidden"}, {"", ""},
  };
  for (const auto& [path, stem] : cases) EXPECT_EQ(ds::Asset::StemOf(path), stem) << path;
}

TEST_F(GameLookups, TheFirstCanvasIsTheFirstActiveOneInTreeOrder) {
  // The fixture's root canvas comes first; a nested one inside it is later.
  ds::Object* nested = MakeRect("Nested", canvasObj, {0, 0}, {10, 10});
  nested->AddComponent<ds::Canvas>();
  EXPECT_EQ(ds::FindObjectOfType<ds::Canvas>(), canvas);

  // An inactive root is skipped; a destroyed one is gone at once.
  canvasObj->SetActive(false);
  ds::Object* other = ds::World::Get().Create("Other");
  ds::Canvas* second = other->AddComponent<ds::Canvas>();
  EXPECT_EQ(ds::FindObjectOfType<ds::Canvas>(), second);

  ds::Destroy(other);
  EXPECT_EQ(ds::FindObjectOfType<ds::Canvas>(), nullptr);
  canvasObj->SetActive(true);
  EXPECT_EQ(ds::FindObjectOfType<ds::Canvas>(), canvas);
}

}  // namespace
}  // namespace ui_test
