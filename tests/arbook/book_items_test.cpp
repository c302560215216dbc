// Taps on a chapter's things, the see-through swap, and the pose layers.
#include <algorithm>

#include "arbook/ar_item.h"
#include "arbook/character_animion_controller.h"
#include "arbook/target_mesh_transparents.h"
#include "book_fixture.h"
#include "platform/ar/image_target.h"
#include "platform/ar/material.h"
#include "platform/ar/skinned_mesh_renderer.h"
#include "platform/core/asset.h"
#include "platform/ui/event_system.h"

namespace book_test {
namespace {

// Tries single components of a chapter: the item that answers taps, the material swap and the pose
// values that weight animator layers. Some tests show page 1 and pick objects out of its content
// by path, others put a bare object in the world so that one component can be tried without the
// rest. Results are read back from animator states, layer weights, renderer materials, the book's
// playing clip and the debug log.
std::shared_ptr<ds::AudioClip> Clip(const std::string& path) {
  std::string error;
  return ds::Assets::Load<ds::AudioClip>(path, error);
}

TEST_F(BookTest, ATapOnAnItemPlaysItsActionSoundOverTheNarration) {
  Page(1, true);
  ASSERT_EQ(Playing(), "step0");
  ds::Object* cup = Content(1)->FindChild("Main/Cup");
  const ds::Vector2 at = ds::BookTracking::Get().PageToScreen(*ds::Find("Page1")->GetComponent<ds::ImageTarget>(),
                                                             {55, -40});
  // Press and release hit the same screen point, with a frame after each, so the tap travels
  // through the event system instead of calling the item directly.
  ds::EventSystem::Get().PointerDown(at);
  Step();
  ds::EventSystem::Get().PointerUp(at);
  Step();
  EXPECT_EQ(Playing(), "action");
  EXPECT_EQ(cup->GetComponent<ds::Animator>()->GetCurrentStateInfo(0).name, "Spin");
  cup->GetComponent<ARitem>()->PlayName();
  EXPECT_EQ(Playing(), "name") << "the name stops what was playing";
}

TEST_F(BookTest, AnItemDoesWhatItHasAndNoMore) {
  ds::Object* o = ds::World::Get().Create("Ball");
  auto* anim = o->AddComponent<ds::Animator>();
  std::string error;
  anim->controller = ds::Assets::Load<ds::AnimatorController>("anim/item.json", error);
  auto* item = o->AddComponent<ARitem>();
  item->animator = anim;
  item->PlayAnimation();  // no action sound: only the trigger
  Step();
  EXPECT_EQ(anim->GetCurrentStateInfo(0).name, "Spin");
  EXPECT_EQ(Playing(), "");
  // The two halves of an action are tried apart: first an animator and no sound, now a sound and
  // no animator.
  item->animator = nullptr;
  item->actionclip = Clip("sounds/action.wav");
  item->PlayAnimation();
  EXPECT_EQ(Playing(), "action");
  // PlayName with a clip cuts off the running sound, so the action clip still playing shows that
  // the missing name is noticed before anything is stopped.
  item->clip = nullptr;
  item->PlayName();
  EXPECT_EQ(Playing(), "action") << "no name clip: nothing";
}

TEST_F(BookTest, ItemSoundsWithoutTheBookAreALogLine) {
  // The fixture's book is a raw pointer, so from here on this test must not use it, nor Playing(),
  // Title() or State(), which read through it.
  ds::World::Get().Destroy(book->gameObject());
  Step();
  ds::Object* o = ds::World::Get().Create("Ball");
  auto* item = o->AddComponent<ARitem>();
  item->clip = Clip("sounds/name.wav");
  item->PlayName();
  EXPECT_TRUE(ds::Debug::Contains("ARitem: no book sound player"));
}

TEST_F(BookTest, ASlotOutOfRangeIsNeverSwapped) {
  Page(1, true);
  auto* t = Content(1)->FindChild("Main/Boy")->GetComponent<TargetMeshTransparents>();
  auto* renderer = t->targetRenderer.Get();
  // A copy, so the later comparison is with the materials from before the call.
  const auto own = renderer->materials;
  t->targetRendererNo = 5;
  t->ChangeMaterial();
  EXPECT_EQ(renderer->materials, own);
  EXPECT_FALSE(t->changed());
  EXPECT_TRUE(ds::Debug::Contains("TargetMeshTransparents: no swap: slot 5 of 2 materials"));
}

TEST(PoseLayers, EachPoseValueDrivesItsLayer) {
  const auto& poses = CharacterAnimionController::Poses();
  struct Row {
    const char* name;
    int layer;
  };
  const Row rows[] = {{"R_Grid", 6},   {"L_Grid", 7},      {"Walk", 1},        {"NoHandWalk", 2},
                      {"Sit", 3},      {"HandsUp_R", 4},   {"HandsUp_L", 5},   {"OpenFoot", 8},
                      {"blink", 27},   {"OpenMouth", 32},  {"Private_part", 42}, {"Talking", 54},
                      {"SpineToDown", 55}};
  for (const Row& r : rows) {
    bool found = false;
    for (const auto& p : poses)
      if (std::string(p.name) == r.name) {
        EXPECT_EQ(p.layer, r.layer) << r.name;
        found = true;
      }
    // Without the flag, a name missing from the table would pass unnoticed, since no comparison
    // would run for it.
    EXPECT_TRUE(found) << r.name;
  }
  std::vector<int> layers;
  for (size_t i = 0; i < poses.size(); ++i) {
    layers.push_back(poses[i].layer);
    // Index 7 is the eighth value and must drive layer 8. The seven before it do not follow their
    // position (Walk drives 1, R_Grid 6), so they are pinned by name above.
    if (i >= 7) {
      EXPECT_EQ(poses[i].layer, static_cast<int>(i) + 1) << "from OpenFoot on, the n-th value drives layer n";
    }
  }
  std::sort(layers.begin(), layers.end());
  // Once sorted, place i must hold i + 1. Were layer 3 used twice, the second 3 would stand where
  // 4 is expected.
  for (int i = 0; i < 55; ++i) EXPECT_EQ(layers[static_cast<size_t>(i)], i + 1) << "layers 1 to 55, each once";
}

TEST_F(BookTest, PoseValuesBecomeLayerWeightsAndTheBaseIsLeftAlone) {
  Page(1, true);
  ds::Object* boy = Content(1)->FindChild("Main/Boy");
  auto* pose = boy->GetComponent<CharacterAnimionController>();
  auto* anim = boy->GetComponent<ds::Animator>();
  ASSERT_EQ(pose->anim.Get(), anim) << "found on the character before its first frame";
  pose->Walk = 1;
  pose->R_Grid = 0.5f;
  pose->SpineToDown = 0.25f;
  Step();
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(6), 0.5f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(55), 0.25f);
  // L_Grid was left unset, so its layer shows that R_Grid's 0.5 does not spill into its neighbour.
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(7), 0);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1) << "the base keeps its weight";
}

TEST_F(BookTest, ACharacterWithoutAnAnimatorIsLeftAlone) {
  ds::Object* o = ds::World::Get().Create("Statue");
  auto* pose = o->AddComponent<CharacterAnimionController>();
  pose->Walk = 1;
  Step(3);
  EXPECT_FALSE(pose->anim);
  EXPECT_FLOAT_EQ(pose->Walk, 1);
}

}  // namespace
}  // namespace book_test
