/*
 * Plays small animation controllers on object trees and checks both what the animator reports and
 * what it writes to the objects. Most controllers are JSON text parsed in place; Frames then
 * advances the world by a fixed step, and the tests compare state names, normalized times and
 * poses. A trigger takes effect in the next frame's animation phase, and the first frame in a
 * state shows its starting time without advancing, so expected times count one frame fewer than
 * were run. The reduced-motion option and the content root are shared settings, so the tests that
 * change them put them back.
 */
#include "anim_fixture.h"
#include "platform/ui/access_options.h"

namespace anim_test {
namespace {

using namespace ds;

// Idle loops a 1 s swing of the arm; "wave" plays a 0.5 s wave, then Idle again.
const char* kWaver = R"({
  // rotation of the child "Arm", position of the animator's own object
  "clips": {
    "idle": {"length": 1, "curves": [{"path": "Arm", "property": "rotation", "keys": [[0, 0], [1, 90]]}]},
    "wave": {"length": 0.5, "curves": [
      {"path": "Arm", "property": "rotation", "keys": [[0, 10], [0.5, 20]]},
      {"property": "position", "keys": [[0, [0, 0]], [0.5, [100, 50]]]}
    ]}
  },
  "layers": [{
    "name": "Base", "default": "Idle",
    "states": [{"name": "Idle", "clip": "idle", "loop": true}, {"name": "Wave", "clip": "wave"}],
    "transitions": [
      {"from": "Idle", "trigger": "wave", "to": "Wave"},
      {"from": "Wave", "exitTime": 1, "to": "Idle"}
    ]
  }]
})";

// Gives each test a hero with one arm, both driven by kWaver. Only the wave clip writes the hero's
// position while both clips turn the arm, so the two values together tell which clip wrote last.
class AnimatorStates : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    hero = World::Get().Create("Hero");
    // The curves find this object by the path "Arm" relative to the animator's own object, so both
    // its name and its parent matter.
    arm = World::Get().Create("Arm", hero);
    animator = Animated(hero, kWaver);
  }
  float ArmRotation() const { return arm->transform().localEulerAngles().z; }
  // Normalized time counts passes through the clip: 0.4 is 0.4 s into the 1 s idle clip but only
  // 0.2 s into the 0.5 s wave. Looping states go past 1.
  void ExpectState(const char* name, float normalized) const {
    const AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName(name)) << "in state " << info.name;
    EXPECT_NEAR(info.normalizedTime, normalized, 1e-4f) << "in state " << info.name;
  }
  Object* hero = nullptr;
  Object* arm = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorStates, TriggerMovesTheStateAndExitTimeBringsItBack) {
  Frames(1, 0.1);  // the first frame shows the default state's start
  ExpectState("Idle", 0);
  EXPECT_NEAR(ArmRotation(), 0, 1e-3f);
  Frames(4, 0.1);
  // Four steps of 0.1 s after the starting frame make 0.4 of the 1 s clip, and the arm stands at
  // 0.4 * 90 = 36 degrees.
  ExpectState("Idle", 0.4f);
  EXPECT_NEAR(ArmRotation(), 36, 1e-3f);

  animator->SetTrigger("wave");
  ExpectState("Idle", 0.4f);  // nothing moves before the animation phase
  Frames(1, 0.1);
  ExpectState("Wave", 0);
  // The wave's first key is 10 degrees, so the switch takes the new clip's start directly, with no
  // fade from the 36 degrees of Idle.
  EXPECT_NEAR(ArmRotation(), 10, 1e-3f);
  const AnimatorStateInfo wave = animator->GetCurrentStateInfo(0);
  EXPECT_FLOAT_EQ(wave.length, 0.5f);
  EXPECT_FALSE(wave.loop);
  const auto clips = animator->GetCurrentClips(0);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].clip->name, "wave");
  EXPECT_FLOAT_EQ(clips[0].clip->length, 0.5f);

  // 0.2 s of a 0.5 s clip is 0.4: the arm is at 10 + 0.4 * 10 = 14 degrees and the hero at 0.4 of
  // (100, 50).
  Frames(2, 0.1);
  ExpectState("Wave", 0.4f);
  EXPECT_NEAR(ArmRotation(), 14, 1e-3f);
  EXPECT_NEAR(hero->rectTransform()->anchoredPosition.x, 40, 1e-3f);
  EXPECT_NEAR(hero->rectTransform()->anchoredPosition.y, 20, 1e-3f);
  Frames(2, 0.1);
  ExpectState("Wave", 0.8f);
  Frames(1, 0.1);  // reaches its end: back to Idle, from its start
  ExpectState("Idle", 0);
  EXPECT_NEAR(ArmRotation(), 0, 1e-3f);
  // Idle has no position curve, so nothing overwrites x. It was 80 a frame ago, so 100 also shows
  // that the wave's end pose is written in the very frame that leaves the state.
  EXPECT_NEAR(hero->rectTransform()->anchoredPosition.x, 100, 1e-3f) << "the last written pose stays";

  // The trigger was used up; the looping state counts on past 1.
  Frames(12, 0.1);
  ExpectState("Idle", 1.2f);
  // The pose uses the part of the time past the last whole pass: 0.2 * 90 = 18 degrees.
  EXPECT_NEAR(ArmRotation(), 18, 1e-3f);
}

// Reduced motion: a state that ends shows its end pose in the frame after
// it starts (and moves on by exit time); a looping one holds its first pose.
TEST_F(AnimatorStates, ReducedMotionShowsTheEndAtOnceAndHoldsLoops) {
  // Has to be set before the first frame, since Idle is expected never to leave its first pose
  // over the five frames below.
  AccessOptions::Get().reducedMotion = true;
  Frames(5, 0.1);
  ExpectState("Idle", 0);
  EXPECT_NEAR(ArmRotation(), 0, 1e-3f);
  animator->SetTrigger("wave");
  Frames(1, 0.1);  // the switch shows the first pose, as always
  ExpectState("Wave", 0);
  Frames(1, 0.1);  // then the end at once, and on by exit time
  ExpectState("Idle", 0);
  // Only 0.1 s has passed since the wave's first pose; at normal speed x would be 20 here.
  EXPECT_NEAR(hero->rectTransform()->anchoredPosition.x, 100, 1e-3f);
  AccessOptions::Get().reducedMotion = false;
}

TEST_F(AnimatorStates, UnknownTriggersAndStatesChangeNothing) {
  // Leaves Idle at 0.2, so the 0.3 expected below shows that the unknown names neither restarted
  // nor paused it.
  Frames(3, 0.1);
  animator->SetTrigger("jump");
  animator->Play("Jump");
  EXPECT_TRUE(Debug::Contains("has no trigger 'jump'"));
  EXPECT_TRUE(Debug::Contains("has no state 'Jump'"));
  Frames(1, 0.1);
  ExpectState("Idle", 0.3f);

  animator->SetTrigger("wave");
  // Taken back before any animation phase has seen it, so the next frame finds no trigger and Idle
  // simply runs on.
  animator->ResetTrigger("wave");
  Frames(1, 0.1);
  ExpectState("Idle", 0.4f);
}

TEST_F(AnimatorStates, ComingBackOnRestartsTheDefaultStateAndDropsTriggers) {
  Object* root = World::Get().Create("Root");
  // A parent above the hero lets the animator go inactive in two ways: through its own object and
  // through an ancestor whose change leaves the hero's own flag alone.
  hero->SetParent(root);
  Frames(2, 0.1);
  animator->SetTrigger("wave");
  Frames(3, 0.1);
  // The first of the three frames makes the switch, the other two add 0.2 s of the 0.5 s clip.
  ExpectState("Wave", 0.4f);

  struct Case {
    const char* what;
    Object* toggled;
  };
  for (const Case& c : {Case{"own object", hero}, Case{"parent", root}}) {
    SCOPED_TRACE(c.what);
    // Starts halfway through the wave, so that a state that was kept can be told from one that was
    // restarted.
    animator->Play("Wave", 0, 0.5f);
    animator->SetTrigger("wave");  // pending, but lost with the restart
    c.toggled->SetActive(false);
    Frames(2, 0.1);  // switched off: not evaluated
    ExpectState("Wave", 0.5f);
    c.toggled->SetActive(true);
    // The restart shows as soon as the object is active again, before a frame has run.
    ExpectState("Idle", 0);
    Frames(1, 0.1);
    // A trigger that had survived would move Idle to Wave in this frame.
    ExpectState("Idle", 0);
    EXPECT_NEAR(ArmRotation(), 0, 1e-3f);
    Frames(1, 0.1);
    // Time runs on normally from the second frame after coming back.
    ExpectState("Idle", 0.1f);
  }
}

TEST_F(AnimTest, PlayOnLayerMinusOnePicksTheFirstLayerHavingTheState) {
  Object* o = World::Get().Create("Doll");
  Animator* a = Animated(o, R"({
    "clips": {"two": {"length": 2}},
    "layers": [
      {"name": "Body", "states": [{"name": "Stand"}, {"name": "Sit"}]},
      {"name": "Face", "states": [{"name": "Calm"}, {"name": "Smile", "clip": "two"}]},
      {"name": "Hands", "states": [{"name": "Still"}, {"name": "Smile", "clip": "two"}, {"name": "Clap"}]}
    ]})");
  ASSERT_EQ(a->layerCount(), 3);
  struct Case {
    const char* state;
    int layer;
    float normalized;
    const char* want[3];  // current state of each layer afterwards
  };
  const Case cases[] = {
      {"Smile", -1, 0, {"Stand", "Smile", "Still"}},  // Face is the first with Smile
      {"Sit", -1, 0, {"Sit", "Calm", "Still"}},
      {"Clap", -1, 0, {"Stand", "Calm", "Clap"}},
      {"Smile", 2, 0.25f, {"Stand", "Calm", "Smile"}},
      {"Sit", 1, 0, {"Stand", "Calm", "Still"}},  // no Sit in Face: nothing happens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " on layer " + std::to_string(c.layer));
    // Puts each layer back in its first state by explicit layer number, so that no case inherits
    // the result of the one before.
    for (int i = 0; i < 3; ++i) a->Play(a->controller->layers[static_cast<size_t>(i)].states[0].name, i);
    a->Play(c.state, c.layer, c.normalized);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a->GetCurrentStateInfo(i).name, c.want[i]) << "layer " << i;
    // The layer whose time is checked, or -1 for none. With layer -1 only Smile is followed, found
    // in layer 1; Sit and Clap have no clip to measure time against. The IsName test below then
    // drops the case where Sit was asked of Face, which stays in Calm.
    const int played = c.layer >= 0 ? c.layer : (std::string(c.state) == "Smile" ? 1 : -1);
    if (played >= 0 && a->GetCurrentStateInfo(played).IsName(c.state)) {
      EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(played).normalizedTime, c.normalized);
      Frames(1, 0.5);  // the first evaluation shows the start it was given
      EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(played).normalizedTime, c.normalized);
      Frames(1, 0.5);
      // Half a second of the 2 s clip is a quarter of a pass, so the case that starts at 0.25 ends
      // at 0.5.
      EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(played).normalizedTime, c.normalized + 0.25f);
    }
  }
  EXPECT_TRUE(Debug::Contains("has no state 'Sit' in layer 1"));
}

// A property that only some objects have, plugged in the way other modules do.
struct Tint : Component {
  // White and the red of the "over" clip differ in green and blue only, so green falls from 1 to 0
  // as the weight rises.
  Color color = Color::White();
};

// The lambda runs when this variable is initialized, which puts "testTint" among the known
// properties before a test parses a controller that names it.
const bool tintRegistered = [] {
  AnimProperty p;
  p.name = "testTint";
  p.kind = AnimKind::Colour;
  // Returning false says that this object lacks the property; the curve on "Leg" is skipped that
  // way.
  p.get = [](Object& o, AnimValue& v) {
    const Tint* t = o.GetComponent<Tint>();
    if (!t) return false;
    v.n[0] = t->color.r, v.n[1] = t->color.g, v.n[2] = t->color.b, v.n[3] = t->color.a;
    return true;
  };
  // Has no check of its own: it counts on being called only for objects that the getter accepted.
  p.set = [](Object& o, const AnimValue& v) { o.GetComponent<Tint>()->color = {v.n[0], v.n[1], v.n[2], v.n[3]}; };
  AnimBindings::Register(std::move(p));
  return true;
}();

TEST_F(AnimTest, LaterLayersBlendOverEarlierOnesByWeight) {
  ASSERT_TRUE(tintRegistered);
  Object* hero = World::Get().Create("Hero");
  Object* arm = World::Get().Create("Arm", hero);
  World::Get().Create("Leg", hero);  // no Tint: its tint curve is skipped
  arm->AddComponent<Tint>();
  // These starting values show through wherever the base clip has no curve. Its position key gives
  // x only, so y stays 10, and no base curve turns the arm, so it stays at 20 degrees.
  arm->rectTransform()->anchoredPosition = {0, 10};
  arm->transform().SetLocalEulerAngles({0, 0, 20});
  Animator* a = Animated(hero, R"({
    "clips": {
      "base": {"length": 1, "curves": [
        {"path": "Arm", "property": "position", "keys": [[0, [100]]]},
        {"path": "Arm", "property": "active", "keys": [[0, true]]},
        {"path": "Leg", "property": "testTint", "keys": [[0, "#000000"]]}
      ]},
      "over": {"length": 1, "curves": [
        {"path": "Arm", "property": "position", "keys": [[0, [200, 40]]]},
        {"path": "Arm", "property": "active", "keys": [[0, false]]},
        {"path": "Arm", "property": "testTint", "keys": [[0, [1, 0, 0, 1]]]}
      ]},
      "turn": {"length": 1, "curves": [{"path": "Arm", "property": "rotation", "keys": [[0, 80]]}]}
    },
    "layers": [
      {"name": "Base", "states": [{"name": "B", "clip": "base"}]},
      {"name": "Over", "weight": 0, "states": [{"name": "O", "clip": "over"}]},
      {"name": "Turn", "weight": 0, "states": [{"name": "T", "clip": "turn"}]}
    ]})");
  a->SetLayerWeight(0, 0);  // the first layer is the base: always applied in full
  struct Case {
    float over, turn;
    Vector2 position;
    bool active;
    float green;  // of the arm's tint, white blended towards red
    float rotation;
  };
  // In the second row x is 100 + 0.25 * 100 = 125, y is 10 + 0.25 * 30 = 17.5 and the rotation 20
  // + 0.5 * 60 = 50. The weights go down again in later rows, which shows that each frame blends
  // from the values before animation and not from the last result.
  const Case cases[] = {
      {0, 0, {100, 10}, true, 1, 20},  // y and rotation: the values before animation
      {0.25f, 0.5f, {125, 17.5f}, true, 0.75f, 50},
      {0.5f, 1, {150, 25}, false, 0.5f, 80},  // on/off values switch at weight 0.5
      {1, 0, {200, 40}, false, 0, 20},
      {0.4f, 0.25f, {140, 22}, true, 0.6f, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("weights " + std::to_string(c.over) + ", " + std::to_string(c.turn));
    a->SetLayerWeight(1, c.over);
    a->SetLayerWeight(2, c.turn);
    Frames(1);
    EXPECT_NEAR(arm->rectTransform()->anchoredPosition.x, c.position.x, 1e-3f);
    EXPECT_NEAR(arm->rectTransform()->anchoredPosition.y, c.position.y, 1e-3f);
    EXPECT_EQ(arm->activeSelf(), c.active);
    EXPECT_NEAR(arm->GetComponent<Tint>()->color.g, c.green, 1e-3f);
    // Red is 1 in both colours, so no weight may change it.
    EXPECT_NEAR(arm->GetComponent<Tint>()->color.r, 1, 1e-3f);
    EXPECT_NEAR(arm->transform().localEulerAngles().z, c.rotation, 1e-3f);
  }
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.4f);
}

TEST(AnimatorController, ContentErrorsNameTheirPlace) {
  // Builds a controller text from the inside of "clips" and a single layer, so a case spells out
  // only the part that is wrong.
  const auto wrap = [](const std::string& clips, const std::string& layer) {
    return "{\"clips\": {" + clips + "}, \"layers\": [" + layer + "]}";
  };
  // Valid as long as a clip "c" parses, so in the cases using it the fault can lie only in the
  // clip. okClip serves the layer cases in the same way.
  const std::string okLayer = R"({"states": [{"name": "A", "clip": "c"}, {"name": "B"}]})";
  const std::string okClip = R"("c": {"length": 1})";
  struct Case {
    std::string text;
    std::string error;
  };
  // Places count from 0, so states[1] is the second state. The misspelt "wieght" is deliberate:
  // unknown keys are refused, not ignored.
  const Case cases[] = {
      {"{\"layers\": [", "parse error"},
      {R"({"layers": []})", "layers: expected a list of at least one layer"},
      {wrap(okClip, R"({"states": [{"name": "A", "clip": "nope"}]})"), "layers[0].states[0].clip: no clip 'nope'"},
      {wrap(okClip, R"({"states": [{"name": "A"}, {"name": "A"}]})"), "layers[0].states[1].name: a second state 'A'"},
      {wrap(okClip, R"({"default": "Z", "states": [{"name": "A"}]})"), "layers[0].default: no state 'Z'"},
      {wrap(okClip, R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Q", "trigger": "t"}]})"),
       "layers[0].transitions[0].to: no state 'Q'"},
      {wrap(okClip, R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A", "exitTime": 1}]})"),
       "layers[0].transitions[0]: a transition from \"any\" needs a trigger"},
      {wrap(okClip, R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})"),
       "needs a trigger, an exitTime or both"},
      {wrap(okClip, R"({"wieght": 1, "states": [{"name": "A"}]})"), "layers[0]: unknown key 'wieght'"},
      {wrap(R"("c": {"length": 0})", okLayer), "clips.c.length: must be more than 0"},
      {wrap(R"("c": {"length": 1, "curves": [{"property": "glow", "keys": [[0, 1]]}]})", okLayer),
       "clips.c.curves[0].property: no animatable property 'glow'"},
      {wrap(R"("c": {"length": 1, "curves": [{"property": "rotation", "keys": [[0.5, 1], [0.2, 2]]}]})", okLayer),
       "clips.c.curves[0].keys[1]: key times must not decrease"},
      {wrap(R"("c": {"length": 1, "curves": [{"property": "position", "keys": [[0, [1, 2]], [1, [1]]]}]})", okLayer),
       "clips.c.curves[0].keys[1]: every key of a curve needs the same number of values"},
      {wrap(R"("c": {"length": 1, "curves": [{"property": "position", "keys": [[0, 3]]}]})", okLayer),
       "clips.c.curves[0].keys[0]: expected a list of 1 to 3 numbers"},
      {wrap(R"("c": {"length": 1, "curves": [{"property": "active", "keys": [[0, 1]]}]})", okLayer),
       "clips.c.curves[0].keys[0]: expected true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ds::AnimatorController::Parse(c.text, error));
    // Looks for the expected words anywhere in the message, so a case may give just the part that
    // matters.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(AnimTest, ControllerFileLoadsOnceAndPlaysNestedPathsAtItsSpeed) {
  // Asset paths are resolved against this shared root; the last line of the test sets it back for
  // the tests that follow.
  Assets::SetContentRoot(DS_FIXTURES);
  std::string error;
  auto door = Assets::Load<AnimatorController>("anim/door.json", error);
  ASSERT_TRUE(door) << error;
  EXPECT_EQ(door->path, "anim/door.json");
  // Compares pointers: the second load must hand out the same controller, not an equal copy.
  EXPECT_EQ(door, Assets::Load<AnimatorController>("anim/door.json", error)) << "loaded once, shared";

  Object* o = World::Get().Create("Door");
  Object* leaf = World::Get().Create("Leaf", o, false);
  // Two levels below the animator, so a curve reaches it only through a path with both names.
  Object* handle = World::Get().Create("Handle", leaf, false);
  auto* a = o->AddComponent<Animator>();
  a->controller = door;
  Frames(2, 0.05);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Closed"));
  a->SetTrigger("open");
  Frames(1, 0.05);
  // The reported length is already divided by the state's speed, and normalized time is counted
  // against it.
  EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(0).length, 0.25f) << "0.5 s clip at speed 2";
  Frames(5, 0.05);  // 0.25 s: the clip's end
  EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 1, 1e-4f);
  EXPECT_NEAR(leaf->transform().localEulerAngles().z, 90, 1e-3f);
  EXPECT_FALSE(handle->activeSelf());
  Frames(9, 0.05);  // the clip holds its end pose while its time counts on to 3
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Open"));
  // Fourteen frames since the switch make 0.7 s, and 0.7 / 0.25 = 2.8.
  EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 2.8f, 1e-4f);
  EXPECT_NEAR(leaf->transform().localEulerAngles().z, 90, 1e-3f);
  Frames(1, 0.05);
  // The fifteenth frame reaches 0.75 / 0.25 = 3 passes, where the door leaves Open and takes up
  // the closed pose in the same frame.
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Closed"));
  EXPECT_NEAR(leaf->transform().localEulerAngles().z, 0, 1e-3f);

  // A file that exists but does not parse gives a null result, and the message puts the file's
  // path before the place inside it.
  EXPECT_FALSE(Assets::Load<AnimatorController>("anim/broken_door.json", error));
  EXPECT_NE(error.find("anim/broken_door.json: layers[0].transitions[0].from: no state 'Ajar'"), std::string::npos)
      << error;
  EXPECT_FALSE(Assets::Load<AnimatorController>("anim/missing.json", error));
  EXPECT_NE(error.find("no animation controller 'anim/missing.json'"), std::string::npos) << error;
  Assets::SetContentRoot("content");
}

}  // namespace
}  // namespace anim_test
