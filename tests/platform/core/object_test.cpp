/*
 * Checks how objects and components are referred to, copied, ordered, moved and found. The tests
 * build small trees directly in the world and look at the result at once; only the first one steps
 * a frame, to get past the point where destroyed memory is freed. Raw pointers are used for
 * objects known to be alive, and refs where the question is whether something still exists. Holder
 * and Volume are registered by name, while Marker is empty because only its presence and identity
 * matter.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/world_fixture.h"

namespace {

using namespace ds;

// The fields cover one case each for copying: a ref into the template, one out of it, one to a
// component, a list of refs and a plain value.
struct Holder : Component {
  Ref<Object> inside;
  Ref<Object> outside;
  Ref<Holder> peer;
  std::vector<Ref<Object>> list;
  int number = 0;
};
const auto holderReg = Register<Holder>("TestHolder")
                           .Field("inside", &Holder::inside)
                           .Field("outside", &Holder::outside)
                           .Field("peer", &Holder::peer)
                           .Field("list", &Holder::list)
                           .Field("number", &Holder::number);

struct Marker : Component {};

class ObjectTest : public dstest::WorldTest {};

TEST_F(ObjectTest, RefsFailAtOnceAfterDestroyIncludingChildrenAndTheirComponents) {
  World& w = World::Get();
  Object* root = w.Create("Root");
  Object* child = w.Create("Child", root);
  Object* grandchild = w.Create("Grand", child);
  Ref<Object> rootRef = root, childRef = child;
  Ref<Marker> deepComponent = grandchild->AddComponent<Marker>();
  Ref<Marker> rootComponent = root->AddComponent<Marker>();

  // Destroys the middle of three levels, so the checks look both ways: the root above must
  // survive, and the grandchild below must fail without being named.
  Destroy(child);
  EXPECT_TRUE(rootRef);
  EXPECT_TRUE(rootComponent);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(deepComponent);
  EXPECT_EQ(root->childCount(), 0) << "destroy detaches at once";
  EXPECT_EQ(Find("Grand"), nullptr);
  w.Step(1.0 / 60);  // memory freed; the refs stay failed, even if the slot is reused
  Object* reuse = w.Create("Reuse");
  (void)reuse;
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(deepComponent);
}

TEST_F(ObjectTest, DestroyedComponentAloneFailsItsRefButNotTheObject) {
  Object* o = World::Get().Create("O");
  Ref<Marker> m = o->AddComponent<Marker>();
  // Destroys the component only; the object that carried it stays alive.
  Destroy(m.Get());
  EXPECT_FALSE(m);
  EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
  EXPECT_TRUE(Ref<Object>(o));
}

TEST_F(ObjectTest, InstantiateRemapsRefsInsideTheTemplateAndKeepsOutsideOnes) {
  World& w = World::Get();
  Object* outside = w.Create("Outside");
  Object* tmpl = w.Create("Card");
  Object* label = w.Create("Label", tmpl);
  Object* icon = w.Create("Icon", tmpl);
  auto* h = tmpl->AddComponent<Holder>();
  // Gives peer a component to point at on a child of the template. Its own fields stay unset.
  auto* iconHolder = icon->AddComponent<Holder>();
  h->inside = label;
  h->outside = outside;
  h->peer = iconHolder;
  // Mixes two refs into the template with one out of it, so each element has to be remapped or
  // kept by itself.
  h->list = {label, icon, outside};
  h->number = 7;

  // The parent of the copy is also the target of the outside ref. Being placed under it must not
  // make that ref count as an inside one.
  Object* copy = Instantiate(tmpl, outside);
  ASSERT_NE(copy, nullptr);
  auto* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->number, 7);
  EXPECT_EQ(ch->inside.Get(), copy->FindChild("Label"));
  EXPECT_NE(ch->inside.Get(), label);
  EXPECT_EQ(ch->outside.Get(), outside);
  EXPECT_EQ(ch->peer.Get(), copy->FindChild("Icon")->GetComponent<Holder>());
  ASSERT_EQ(ch->list.size(), 3u);
  EXPECT_EQ(ch->list[0].Get(), copy->FindChild("Label"));
  EXPECT_EQ(ch->list[1].Get(), copy->FindChild("Icon"));
  EXPECT_EQ(ch->list[2].Get(), outside);
  EXPECT_EQ(copy->parent(), outside);
  // The template is untouched.
  EXPECT_EQ(h->inside.Get(), label);
}

TEST_F(ObjectTest, SiblingOrder) {
  World& w = World::Get();
  Object* p = w.Create("P");
  Object* a = w.Create("A", p);
  Object* b = w.Create("B", p);
  Object* c = w.Create("C", p);
  auto names = [&] {
    std::string s;
    for (const auto& ch : p->children()) s += ch->name;
    return s;
  };
  struct Case {
    Object* who;
    int index;
    const char* expect;
  };
  // Applied one after the other.
  const Case cases[] = {{a, 99, "BCA"}, {a, 0, "ABC"}, {c, 1, "ACB"}, {b, -5, "BAC"}, {b, 2, "ACB"}};
  for (const auto& k : cases) {
    // The index counts after the object has been taken out, and is held within the list. From ABC,
    // moving a to 99 gives BCA. From BAC, moving b to 2 leaves AC and then gives ACB, while -5
    // acts as 0.
    k.who->SetSiblingIndex(k.index);
    EXPECT_EQ(names(), k.expect) << k.who->name << " -> " << k.index;
    // Looks the object up again by the index it reports, which also covers indexes that were out
    // of range.
    EXPECT_EQ(p->GetChild(k.who->GetSiblingIndex()), k.who);
  }
  a->SetAsLastSibling();
  EXPECT_EQ(names(), "CBA");
  a->SetAsFirstSibling();
  EXPECT_EQ(names(), "ACB");
}

TEST_F(ObjectTest, SetParentKeepsWorldPositionOrLocal) {
  World& w = World::Get();
  Object* p1 = w.Create("P1", nullptr, false);
  Object* p2 = w.Create("P2", nullptr, false);
  p1->transform().SetLocalPosition({100, 0, 0});
  p2->transform().SetLocalPosition({0, 50, 0});
  p2->transform().SetLocalScale({2, 2, 1});
  Object* o = w.Create("O", p1, false);
  o->transform().SetLocalPosition({10, 10, 0});
  // Keeps the world position of (110, 10). Under a parent at (0, 50) with scale 2, the local x
  // becomes 110 / 2 = 55.
  o->SetParent(p2, true);
  EXPECT_NEAR(o->transform().position().x, 110, 1e-4);
  EXPECT_NEAR(o->transform().position().y, 10, 1e-4);
  EXPECT_NEAR(o->transform().localPosition().x, 55, 1e-4);
  // Keeps the local position instead, so the world x changes to 100 + 55 = 155.
  o->SetParent(p1, false);
  EXPECT_NEAR(o->transform().localPosition().x, 55, 1e-4);
  EXPECT_NEAR(o->transform().position().x, 155, 1e-4);
  // A parent cannot move under its own child.
  p1->SetParent(o, true);
  // O is a child of P1 at this point, so the move would close a loop. The call leaves P1 at the
  // top level.
  EXPECT_EQ(p1->parent(), nullptr);
}

TEST_F(ObjectTest, FindSeesActiveObjectsByNameTagAndPath) {
  World& w = World::Get();
  Object* canvas = w.Create("Canvas");
  Object* menu = w.Create("Menu", canvas);
  Object* btn = w.Create("Btn", menu);
  Object* btn2 = w.Create("Btn", menu);
  btn2->tag = "Player";
  // Two objects share this name, and the first one created under Menu is found. Indexes in a path
  // count from 0, so Btn[1] below is the second.
  EXPECT_EQ(Find("Btn"), btn);
  EXPECT_EQ(Find("Canvas/Menu/Btn[1]"), btn2);
  // A mistyped index names nothing rather than the first of that name.
  for (const char* bad : {"Menu/Btn[x]", "Menu/Btn[", "Menu/Btn[-1]", "Menu//Btn", "Menu/Btn]"})
    EXPECT_EQ(canvas->FindChild(bad), nullptr) << bad;
  EXPECT_EQ(FindWithTag("Player"), btn2);
  menu->SetActive(false);
  EXPECT_EQ(Find("Btn"), nullptr);
  EXPECT_EQ(FindWithTag("Player"), nullptr);
  // Switching Menu off hides the button from searches without touching its own flag, which is why
  // activeSelf stays true.
  EXPECT_FALSE(btn->ActiveInHierarchy());
  EXPECT_TRUE(btn->activeSelf());
}

TEST_F(ObjectTest, GetComponentsInChildrenSkipsInactiveUnlessAsked) {
  World& w = World::Get();
  Object* root = w.Create("R");
  Object* a = w.Create("A", root);
  Object* b = w.Create("B", root);
  a->AddComponent<Marker>();
  b->AddComponent<Marker>();
  b->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), a->GetComponent<Marker>());
}

struct Volume : Component {
  // Starts at a value that neither call passes, so a call that did nothing would show.
  float level = -1;
  void Set(float v) { level = v; }
};
const auto volumeReg = Register<Volume>("TestVolume").Method("Set", &Volume::Set);

TEST_F(ObjectTest, AScenesWholeNumberArgumentReachesAFloatMethod) {
  auto* v = World::Get().Create("V")->AddComponent<Volume>();
  const MethodInfo* m = TypeRegistry::Find("TestVolume")->FindMethod("Set");
  ASSERT_TRUE(m);
  // The argument is built from an int while Set takes a float, so the call has to convert it. If
  // it were dropped, level would stay at -1.
  m->call(v, MethodArg{1});  // content wrote "arg": 1
  EXPECT_EQ(v->level, 1.0f);
  m->call(v, MethodArg{0.25f});
  // 0.25 and 1 are exact as floats, so plain equality is enough here.
  EXPECT_EQ(v->level, 0.25f);
}

}  // namespace
