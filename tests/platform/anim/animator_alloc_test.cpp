// Counts heap allocations while a window is open. Replacing the global
// operator new affects only this test binary, and it only counts: every
// allocation still goes to malloc.
#include <cstdlib>
#include <new>

#include "anim_fixture.h"

namespace {
bool g_counting = false;
long g_allocations = 0;

void* Allocate(std::size_t n) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t al) {
  if (g_counting) ++g_allocations;
  const std::size_t a = static_cast<std::size_t>(al);
  if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every form, so that each new meets its own delete (the address sanitizer
// checks the pairs).
void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t al) { return AllocateAligned(n, al); }
void* operator new[](std::size_t n, std::align_val_t al) { return AllocateAligned(n, al); }
void* operator new(std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(n, al);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, std::align_val_t al, const std::nothrow_t& t) noexcept {
  return operator new(n, al, t);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace anim_test {
namespace {

using namespace ds;

// A base layer and 55 pose layers, each posing a part of its own: moved,
// turned, shown or hidden.
std::string PoseController() {
  std::string clips, layers = R"({"name": "Base", "states": [{"name": "Idle", "clip": "idle", "loop": true}]})";
  clips = R"("idle": {"length": 2, "curves": [{"property": "position", "keys": [[0, [0, 0]], [2, [0, 30]]]}]})";
  for (int i = 1; i <= 55; ++i) {
    const std::string n = std::to_string(i), part = "Part" + n;
    clips += ",\"pose" + n + "\": {\"length\": 1, \"curves\": [" +
             "{\"path\": \"" + part + "\", \"property\": \"position\", \"keys\": [[0, [0, 0]], [1, [" + n + ", 5]]]}," +
             "{\"path\": \"" + part + "\", \"property\": \"rotation\", \"keys\": [[0, 0], [0.5, 45], [1, 0]]}," +
             "{\"path\": \"" + part + "/Hand\", \"property\": \"active\", \"keys\": [[0, true], [0.5, false]]}]}";
    layers += ",{\"name\": \"Pose " + n + "\", \"weight\": 0, \"states\": [{\"name\": \"Hold\", \"clip\": \"pose" + n +
              "\", \"loop\": true}]}";
  }
  return "{\"clips\": {" + clips + "}, \"layers\": [" + layers + "]}";
}

TEST_F(AnimTest, SettingFiftyFiveLayerWeightsEveryFrameAllocatesNothing) {
  Object* body = World::Get().Create("Body");
  for (int i = 1; i <= 55; ++i) World::Get().Create("Hand", World::Get().Create("Part" + std::to_string(i), body));
  Animator* a = Animated(body, PoseController());
  ASSERT_EQ(a->layerCount(), 56);
  auto frame = [&](int f) {
    for (int i = 1; i <= 55; ++i) a->SetLayerWeight(i, (f + i) % 3 == 0 ? 1.0f : 0.25f);
    World::Get().Step(1.0 / 60);
  };
  frame(0);  // the first frame binds and reads the values before animation
  g_counting = true;
  for (int f = 1; f <= 200; ++f) frame(f);
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);

  // It did animate: at 200/60 s the poses are a third into their loop; pose 1
  // has weight 1 on frame 200, pose 2 a quarter.
  EXPECT_NEAR(body->FindChild("Part1")->rectTransform()->anchoredPosition.x, 1.0f / 3, 1e-3f);
  EXPECT_NEAR(body->FindChild("Part2")->rectTransform()->anchoredPosition.x, 0.25f * 2 / 3, 1e-3f);
  EXPECT_TRUE(body->FindChild("Part1/Hand")->activeSelf()) << "hidden only from half a pass on";

  // The counter does see allocations (else the check above proves nothing).
  g_allocations = 0;
  g_counting = true;
  void* volatile p = ::operator new(16);
  g_counting = false;
  ::operator delete(p);
  EXPECT_EQ(g_allocations, 1);
}

// A character's pose values, copied into layer weights every frame as the
// book's characters do.
class Poser : public Component {
 public:
  float Walk = 0, R_Grid = 0;
  Animator* anim = nullptr;
  void Update() override {
    anim->SetLayerWeight(1, Walk);
    anim->SetLayerWeight(6, R_Grid);
  }
};
const auto poserReg = Register<Poser>("TestPoser").Field("Walk", &Poser::Walk).Field("R_Grid", &Poser::R_Grid);

TEST_F(AnimTest, ClipsDriveAComponentsPoseValuesAndTheyDriveLayerWeightsWithoutAllocating) {
  Object* body = World::Get().Create("Body");
  for (int i = 1; i <= 55; ++i) World::Get().Create("Hand", World::Get().Create("Part" + std::to_string(i), body));
  std::string text = PoseController();
  // The base layer's clip also fades Walk in over a second and holds R_Grid at a half.
  const std::string idle = R"("idle": {"length": 2, "curves": [)";
  text.replace(text.find(idle), idle.size(),
               idle + R"({"property": "TestPoser.Walk", "keys": [[0, 0], [1, 1]]},)" +
                   R"({"property": "TestPoser.R_Grid", "keys": [[0, 0.5]]},)");
  auto* poser = body->AddComponent<Poser>();
  Animator* a = Animated(body, text);
  poser->anim = a;
  World::Get().Step(1.0 / 60);
  g_allocations = 0;
  g_counting = true;
  for (int f = 0; f < 29; ++f) World::Get().Step(1.0 / 60);
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);
  EXPECT_NEAR(poser->Walk, 0.5f, 0.02f);  // half a second in, give or take the first frame
  World::Get().Step(1.0 / 60);  // the copy runs in Update, before this frame's animation
  EXPECT_NEAR(a->GetLayerWeight(1), 0.5f, 0.02f);
  EXPECT_NEAR(a->GetLayerWeight(6), 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f);
}

}  // namespace
}  // namespace anim_test
