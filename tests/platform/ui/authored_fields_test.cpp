/*
 * Builds widgets from JSON: a type is looked up by name in the registry and created, then each
 * JSON key is matched to the field of that name, which parses the value into the new component.
 * Problems are gathered as texts in the Context and do not stop the read, so a test can check both
 * that good input gives none and what the texts say for bad input.
 */
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Collects errors; refs and assets are not needed for these fields.
class Context : public ds::ReadContext {
 public:
  std::vector<std::string> errors;
  void Error(const std::string& m) override { errors.push_back(m); }
  void DeferRef(ds::RefBase*, const std::string&, const ds::TypeInfo*) override {}
  std::shared_ptr<void> LoadAsset(std::type_index, const std::string&) override { return nullptr; }
  std::shared_ptr<void> LoadRecord(const std::string&, const ds::TypeInfo*) override { return nullptr; }
  void PushField(const std::string&) override {}
  void PopField() override {}
};

// Reads `fields` into a new component of the named type, as content does.
std::unique_ptr<ds::Component> Read(const std::string& type, const ds::json& fields, Context& ctx) {
  const ds::TypeInfo* t = ds::TypeRegistry::Find(type);
  if (!t || !t->create) {
    // ADD_FAILURE marks the test as failed but does not leave the function, so null goes back and
    // the caller has to check before using it.
    ADD_FAILURE() << "no component type " << type;
    return nullptr;
  }
  auto c = t->create();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const ds::FieldInfo* f = t->FindField(it.key());
    // An unknown key becomes an error text and the loop goes on, so one wrong name does not hide
    // problems in the fields after it.
    if (!f) ctx.Error("no field " + it.key());
    else f->read(c.get(), it.value(), ctx);
  }
  return c;
}

TEST(AuthoredFields, WidgetsReadTheirSettingsByName) {
  Context ctx;
  auto text = Read("Text", {{"text", "你好"}, {"fontSize", 40}, {"alignment", "MiddleCenter"}, {"color", "#ff000080"},
                            {"raycastTarget", false}, {"wrap", false}, {"bold", true}, {"lineSpacing", 1.5}},
                   ctx);
  auto field = Read("InputField", {{"contentType", "Password"}, {"characterLimit", 8}, {"interactable", false}}, ctx);
  auto grid = Read("GridLayoutGroup",
                   {{"cellSize", {120, 80}}, {"padding", {{"left", 4}, {"top", 6}}}, {"constraint", 1},
                    {"startCorner", "UpperLeft"}, {"childAlignment", "LowerRight"}},
                   ctx);
  ASSERT_TRUE(text && field && grid);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
  // The casts here are unchecked. Each relies on the type name passed to Read above making exactly
  // that class.
  auto* t = static_cast<ds::Text*>(text.get());
  EXPECT_EQ(t->text, "你好");
  EXPECT_EQ(t->fontSize, 40);
  EXPECT_EQ(t->alignment, ds::TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(t->color.r, 1);
  // The last two hex digits of the colour are alpha: 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(t->color.a, 128 / 255.0f, 1e-6f);
  EXPECT_FALSE(t->raycastTarget);
  EXPECT_FALSE(t->wrap);
  EXPECT_TRUE(t->bold);
  auto* f = static_cast<ds::InputField*>(field.get());
  EXPECT_EQ(f->contentType, ds::ContentType::Password);
  EXPECT_EQ(f->characterLimit, 8);
  EXPECT_FALSE(f->interactable);
  auto* g = static_cast<ds::GridLayoutGroup*>(grid.get());
  EXPECT_EQ(g->cellSize, (ds::Vector2{120, 80}));
  EXPECT_EQ(g->padding.left, 4);
  EXPECT_EQ(g->padding.top, 6);
  // Given in the JSON as the number 1, while the alignments are given by name: enumeration fields
  // take both forms.
  EXPECT_EQ(g->constraint, ds::GridConstraint::FixedColumnCount);
  EXPECT_EQ(g->childAlignment, ds::TextAnchor::LowerRight);
  for (const char* type : {"Canvas", "CanvasGroup", "Image", "Button", "Scrollbar"})
    EXPECT_TRUE(ds::TypeRegistry::Find(type)) << type;
}

TEST(AuthoredFields, BadEnumerationValuesSayWhatIsAllowed) {
  Context ctx;
  Read("Text", {{"alignment", "Middle"}}, ctx);
  Read("Image", {{"imageType", 7}}, ctx);
  // An ASSERT, because the lines below index the list. A wrong name is answered with the list of
  // names, a number out of range with the range.
  ASSERT_EQ(ctx.errors.size(), 2u);
  EXPECT_NE(ctx.errors[0].find("UpperLeft, UpperCenter"), std::string::npos) << ctx.errors[0];
  EXPECT_NE(ctx.errors[1].find("0 to 1"), std::string::npos) << ctx.errors[1];
}

}  // namespace
}  // namespace ui_test
