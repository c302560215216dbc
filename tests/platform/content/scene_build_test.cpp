#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "content_test_types.h"
#include "platform/content/content.h"
#include "platform/content/content_loader.h"
#include "platform/content/scene_dump.h"
#include "support/world_fixture.h"

namespace {

using namespace ds;
using ctest::Label;
using ctest::Probe;

class SceneBuildTest : public dstest::WorldTest {
 protected:
  void SetUp() override {
    dstest::WorldTest::SetUp();
    ASSERT_TRUE(Content::Install(ctest::Fixture("good")));
  }
  // Inactive objects too (World::Find sees active ones only).
  static Object* At(const std::string& path) {
    std::vector<Object*> roots;
    for (const auto& r : World::Get().roots()) roots.push_back(r.get());
    bool malformed = false;
    return ContentLoader::FindPath(roots, path, malformed);
  }
  static Probe* ProbeAt(const std::string& path) {
    Object* o = At(path);
    return o ? o->GetComponent<Probe>() : nullptr;
  }
  static std::vector<std::string> ContentErrorLines() {
    std::vector<std::string> out;
    for (const auto& l : Debug::Lines())
      if (l.find(ctest::Fixture("good")) != std::string::npos) out.push_back(l);
    return out;
  }
};

TEST_F(SceneBuildTest, BuildsObjectsPlacementAndFieldValuesWithoutErrors) {
  ASSERT_TRUE(SceneManager::LoadNow("Main"));
  EXPECT_EQ(ContentErrorLines(), std::vector<std::string>{});
  const auto& roots = World::Get().roots();
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]->name, "Canvas");
  EXPECT_EQ(roots[0]->tag, "MainCanvas");
  EXPECT_EQ(roots[0]->rectTransform()->sizeDelta, (Vector2{1920, 1080}));
  EXPECT_EQ(roots[0]->rectTransform()->pivot, (Vector2{0, 0}));

  Object* world = At("World");
  ASSERT_TRUE(world);
  EXPECT_EQ(world->rectTransform(), nullptr);
  EXPECT_EQ(world->transform().localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(world->transform().localEulerAngles(), (Vector3{0, 90, 0}));
  EXPECT_EQ(world->transform().localScale(), (Vector3{2, 2, 2}));

  EXPECT_FALSE(At("Canvas/Row/Cell[1]")->activeSelf());
  EXPECT_TRUE(At("Canvas/Row/Cell[2]")->activeSelf());

  Probe* p = ProbeAt("Canvas");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->text, "說話");
  EXPECT_FLOAT_EQ(p->color.r, 1.0f);
  EXPECT_NEAR(p->color.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->offset, (Vector2{4, -2}));
  EXPECT_EQ(p->values, (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(p->picture);
  EXPECT_EQ(p->picture->text, "apple");
  EXPECT_EQ(p->picture->path, "pictures/apple.txt");
}

TEST_F(SceneBuildTest, RefsFindObjectsByPathAndIndexAndComponentsOnThem) {
  ASSERT_TRUE(SceneManager::LoadNow("Main"));
  Probe* p = ProbeAt("Canvas");
  ASSERT_TRUE(p);
  Object* otherCell1 = At("Other")->GetChild(1);
  EXPECT_EQ(p->target.Get(), otherCell1);  // "Other/Cell[1]": the second Cell
  Object* caption = At("Canvas/Row")->GetChild(2)->GetChild(0);
  EXPECT_EQ(p->label.Get(), caption->GetComponent<Label>());
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0].Get(), At("Canvas")->GetChild(0));
  EXPECT_EQ(p->targets[1].Get(), At("Other"));
  EXPECT_EQ(p->targets[2].Get(), At("Canvas/Row")->GetChild(1));  // an inactive object is found too
  // Refs inside value structs and lists of them.
  EXPECT_EQ(p->slot.label, "first");
  EXPECT_EQ(p->slot.target.Get(), At("Canvas/Row")->GetChild(0));
  ASSERT_EQ(p->slots.size(), 2u);
  EXPECT_EQ(p->slots[0].target.Get(), At("Other"));
  EXPECT_FALSE(p->slots[1].target);
  // A bound call's target is a ref like any other.
  p->onClick.Invoke();
  EXPECT_EQ(ProbeAt("Other")->pings, 2);
}

TEST_F(SceneBuildTest, AwakeSeesRefsResolvedAcrossRoots) {
  ASSERT_TRUE(SceneManager::LoadNow("Main"));
  Probe* canvas = ProbeAt("Canvas");
  Probe* other = ProbeAt("Other");
  ASSERT_TRUE(canvas && other);
  // Canvas is woken first, yet its ref into the later root Other is already there.
  EXPECT_TRUE(canvas->awakeSawTarget);
  EXPECT_EQ(canvas->awakeLabelText, "third");
  // Other's label is inside a template instance, with the instance's override applied.
  EXPECT_TRUE(other->awakeSawTarget);
  EXPECT_EQ(other->awakeLabelText, "開始");
}

TEST_F(SceneBuildTest, TemplateInstancesPointAtTheirOwnObjectsAndTakeOverrides) {
  ASSERT_TRUE(SceneManager::LoadNow("Main"));
  Probe* start = ProbeAt("Canvas/Start");
  Probe* quit = ProbeAt("Canvas/Quit");
  ASSERT_TRUE(start && quit);
  EXPECT_EQ(start->target.Get(), At("Canvas/Start/Label"));
  EXPECT_EQ(quit->target.Get(), At("Canvas/Quit/Label"));
  EXPECT_NE(start->label.Get(), quit->label.Get());
  EXPECT_EQ(start->label->text, "開始");  // override on a child, by path
  EXPECT_EQ(quit->label->text, "按鈕");   // the template's value
  EXPECT_EQ(start->count, 7);             // override on the instance root
  EXPECT_EQ(quit->count, 1);
  EXPECT_EQ(At("Canvas/Start")->rectTransform()->anchoredPosition, (Vector2{0, -200}));
  EXPECT_EQ(At("Canvas/Start")->rectTransform()->sizeDelta, (Vector2{300, 80}));  // kept from the template
  EXPECT_FALSE(At("Canvas/Quit")->activeSelf());
  ASSERT_EQ(At("Canvas/Quit")->childCount(), 2);  // extra children come after the template's
  EXPECT_EQ(At("Canvas/Quit")->GetChild(1)->name, "Badge");
  EXPECT_EQ(At("Canvas/Start")->components().size(), 1u);  // an override changes, it does not add

  // A template inside a template.
  Probe* panel = ProbeAt("Canvas/Panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->label.Get(), At("Canvas/Panel/Btn/Label")->GetComponent<Label>());
  EXPECT_EQ(ProbeAt("Canvas/Panel/Btn")->target.Get(), At("Canvas/Panel/Btn/Label"));

  // The template itself: one shared asset, outside every scene, never awake.
  std::string error;
  auto btn = Assets::Load<Prefab>("prefabs/Btn.json", error);
  ASSERT_TRUE(btn && btn->Root()) << error;
  EXPECT_EQ(ProbeAt("Canvas")->prefab, btn);
  EXPECT_TRUE(btn->Root()->IsTemplate());
  EXPECT_FALSE(World::Get().IsLive(btn->Root()));
  Probe* inTemplate = btn->Root()->GetComponent<Probe>();
  EXPECT_FALSE(inTemplate->awoken);
  EXPECT_EQ(inTemplate->target.Get(), btn->Root()->GetChild(0));
  // A template that names itself gets the finished asset.
  auto panelPrefab = Assets::Load<Prefab>("prefabs/Panel.json", error);
  EXPECT_EQ(panel->prefab, panelPrefab);
  ASSERT_TRUE(panelPrefab->Root());

  // Copies made at run time are remapped the same way and do wake.
  Object* copy = Instantiate(btn->Root(), At("Canvas"));
  Probe* cp = copy->GetComponent<Probe>();
  EXPECT_TRUE(cp->awoken);
  EXPECT_EQ(cp->target.Get(), copy->GetChild(0));
  EXPECT_EQ(cp->awakeLabelText, "按鈕");
}

TEST_F(SceneBuildTest, RecordsAreLoadedOnceAndSharedByReference) {
  ASSERT_TRUE(SceneManager::LoadNow("Main"));
  Probe* canvas = ProbeAt("Canvas");
  Probe* other = ProbeAt("Other");
  ASSERT_TRUE(canvas->item && canvas->level);
  auto apple = canvas->item;
  EXPECT_EQ(apple->id, "apple");
  EXPECT_EQ(apple->label, "蘋果");
  EXPECT_EQ(other->item, apple);  // two scene objects, one record
  ASSERT_EQ(canvas->level->items.size(), 2u);
  EXPECT_EQ(canvas->level->items[0], apple);  // a record naming a record
  auto pear = canvas->level->items[1];
  ASSERT_TRUE(pear);
  EXPECT_EQ(pear->label, "梨");
  // Two records (the level and apple) name pear: one pear. The cycle
  // apple -> pear -> apple ends and closes on the same objects.
  EXPECT_EQ(apple->next, pear);
  EXPECT_EQ(pear->next, apple);
  // Assets named by records are shared with the scene's.
  EXPECT_EQ(apple->picture, canvas->picture);

  // A field of a record type takes records of types derived from it.
  ASSERT_EQ(canvas->items.size(), 1u);
  ASSERT_TRUE(canvas->items[0]);
  EXPECT_EQ(canvas->items[0]->label, "金蘋果");
  EXPECT_EQ(static_cast<ctest::SpecialItem*>(canvas->items[0].get())->bonus, 5);

  // Loading the scene again reads no record twice.
  SceneManager::LoadScene("Splash");
  Frames(1);
  SceneManager::LoadScene("Main");
  Frames(1);
  EXPECT_EQ(ProbeAt("Canvas")->item, apple);
  EXPECT_EQ(ProbeAt("Canvas")->level->items[1], pear);
}

TEST_F(SceneBuildTest, SceneListComesFromTheIndexAndUnknownScenesKeepTheCurrentOne) {
  EXPECT_EQ(SceneManager::SceneList(), (std::vector<std::string>{"Splash", "Main"}));
  ASSERT_TRUE(SceneManager::LoadNow("Splash"));
  Object* splash = At("SplashCanvas");
  ASSERT_TRUE(splash);

  SceneManager::LoadScene("Nowhere");
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
  EXPECT_EQ(At("SplashCanvas"), splash);
  EXPECT_TRUE(Debug::Contains("Scene 'Nowhere' is not in the scene list; staying in 'Splash'"));

  SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
  EXPECT_EQ(At("SplashCanvas"), nullptr);
  EXPECT_TRUE(At("Canvas/Start/Label"));
}

TEST_F(SceneBuildTest, DumpListsTheTreeWithPlacementAndFieldValues) {
  ASSERT_TRUE(SceneManager::LoadNow("Main"));
  Object* kept = World::Get().Create("Context");
  KeepAlive(kept);
  const json d = SceneDump::Tree();
  EXPECT_EQ(d["scene"], "Main");
  const json& roots = d["roots"];
  ASSERT_EQ(roots.size(), 4u);
  const json& canvas = roots[0];
  EXPECT_EQ(canvas["name"], "Canvas");
  EXPECT_EQ(canvas["tag"], "MainCanvas");
  EXPECT_EQ(canvas["rect"]["size"], json::array({1920.0, 1080.0}));
  EXPECT_EQ(canvas["rect"]["screen"], json::array({0.0, 0.0, 1920.0, 1080.0}));
  const json& probe = canvas["components"][0];
  EXPECT_EQ(probe["type"], "TestProbe");
  EXPECT_EQ(probe["enabled"], true);
  EXPECT_EQ(probe["count"], 3);
  EXPECT_EQ(probe["text"], "說話");
  EXPECT_EQ(probe["picture"], "pictures/apple.txt");
  EXPECT_EQ(probe["target"], true);
  const json& quit = canvas["children"][2];
  EXPECT_EQ(quit["name"], "Quit");
  EXPECT_EQ(quit["active"], false);
  EXPECT_EQ(quit["children"][0]["components"][0]["text"], "按鈕");
  EXPECT_EQ(roots[2]["transform"]["position"], json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ(roots[3]["name"], "Context");
  EXPECT_EQ(roots[3]["kept"], true);

  const std::string file = ::testing::TempDir() + "content_dump.json";
  std::string error;
  ASSERT_TRUE(SceneDump::Write(file, error)) << error;
  std::ifstream in(file);
  EXPECT_EQ(json::parse(in), d);
  std::remove(file.c_str());
  EXPECT_FALSE(SceneDump::Write("/nonexistent-dir/x.json", error));
}

}  // namespace
