/*
 * Drives a user field, a password field and a login button through injected clicks, text and keys,
 * and checks what the fields store against what the screen shows. Input is queued and takes effect
 * on the next frame, so the helpers step once after sending it. Listeners gather the ended edits,
 * value changes and login clicks in the fixture, which lets a test check order and count as well
 * as the final state. Masking is checked on drawn text, on label contents and on written-out
 * fields.
 */
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ds::Vector2;

class InputFields : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    user = MakeField("User", {0, 100}, ds::ContentType::Standard);
    pass = MakeField("Pass", {0, -100}, ds::ContentType::Password);
    ds::Image* b = MakeImage("Login", canvasObj, {0, -300}, {200, 80});
    login = b->gameObject()->AddComponent<ds::Button>();
    login->onClick.AddListener([this] { ++loginClicks; });
    // Only the password field gets a default button; the Enter test relies on the user field
    // having none.
    pass->defaultButton = login;
    for (ds::InputField* f : {user, pass}) {
      // Appends the field's name each time an edit ends, so one string records both how often and
      // in what order.
      f->onEndEdit.AddListener([this, f] { ended += f->name() + ";"; });
      f->onValueChanged.AddListener([this] { ++changes; });
    }
  }
  // Builds a field with two text children, one for the typed text and one for the hint shown while
  // it is empty. The field's image is what a click lands on.
  ds::InputField* MakeField(const std::string& name, Vector2 at, ds::ContentType type) {
    ds::Object* o = MakeImage(name, canvasObj, at, {400, 80})->gameObject();
    auto* label = MakeRect("Text", o, {0, 0}, {380, 60})->AddComponent<ds::Text>();
    auto* hint = MakeRect("Placeholder", o, {0, 0}, {380, 60})->AddComponent<ds::Text>();
    hint->text = "請輸入";
    auto* f = o->AddComponent<ds::InputField>();
    f->textComponent = label;
    f->placeholder = hint;
    f->contentType = type;
    return f;
  }
  static ds::Text* Label(ds::InputField* f) { return f->textComponent.Get(); }
  static ds::Graphic* Hint(ds::InputField* f) { return f->placeholder.Get(); }
  static void Type(const std::string& s) {
    Events().TypeText(s);
    Step();
  }
  // Sends press and release before a single frame, so that frame sees both edges and the key does
  // not stay held for the next call.
  static void Key(const char* name) {
    ds::Input::KeyDown(name);
    ds::Input::KeyUp(name);
    Step();
  }
  // Everything any text layer would show this frame.
  static std::string AllVisibleText() {
    std::string all;
    for (const ds::DrawItem& d : ds::Ui::GraphicsInDrawOrder())
      if (auto* t = dynamic_cast<ds::Text*>(d.graphic)) all += ds::Ui::VisibleText(t) + "\n";
    return all;
  }

  ds::InputField* user = nullptr;
  ds::InputField* pass = nullptr;
  ds::Button* login = nullptr;
  int loginClicks = 0;
  int changes = 0;
  std::string ended;
};

TEST_F(InputFields, APasswordNeverShowsItsText) {
  Click({0, -100});
  ASSERT_TRUE(pass->isFocused());
  Type("ab1密碼");
  Events().SetComposition("mi");
  Step();
  EXPECT_EQ(pass->text, "ab1密碼");
  const std::string shown = AllVisibleText();
  // Single characters are searched for as well, so a mask that leaves just one letter readable
  // also fails.
  for (const char* secret : {"ab1", "密碼", "mi", "a", "b", "1"})
    EXPECT_EQ(shown.find(secret), std::string::npos) << secret;
  EXPECT_EQ(ds::Ui::VisibleText(Label(pass)), "•••••••");  // five typed, two composing
  EXPECT_EQ(Label(pass)->text, "•••••••");
  // Written-out fields (scene dumps) are masked too; a plain field is not.
  const ds::TypeInfo* t = pass->type();
  ASSERT_TRUE(t && t->FindField("text"));
  // Written-out text has five bullets, not seven: the composing "mi" is not yet part of the stored
  // text.
  EXPECT_EQ(t->FindField("text")->write(pass), "•••••");
  user->SetText("chan");
  EXPECT_EQ(t->FindField("text")->write(user), "chan");
  EXPECT_NE(AllVisibleText().find("chan"), std::string::npos);
  // Even a label overwritten by game code is shown masked.
  Label(pass)->text = "ab1密碼";
  // Checked before the next frame, so the mask must be applied when visible text is read. The Step
  // below then shows that the field also rewrites the label itself.
  EXPECT_EQ(AllVisibleText().find("ab1"), std::string::npos);
  Step();
  EXPECT_EQ(Label(pass)->text, "•••••••");
}

TEST_F(InputFields, TypingEditsTheFocusedFieldInCodePoints) {
  Type("lost");  // nothing focused yet
  EXPECT_EQ(user->text, "");
  Click({0, 100});
  // The limit counts code points, not bytes: six characters are typed and the first four stay,
  // though each takes three bytes in UTF-8.
  user->characterLimit = 4;
  Type("你好嗎？朋友");
  EXPECT_EQ(user->text, "你好嗎？");
  Key("Backspace");
  EXPECT_EQ(user->text, "你好嗎");
  // Malformed bytes and control characters never get in.
  Type("\xff\n\t\x7f" "a\xe4\xbd");
  EXPECT_EQ(user->text, "你好嗎a");
  EXPECT_EQ(changes, 3);  // typed, erased, typed; the limit's cut was one change
  // The first press is a fresh one and the other five are marked as repeats. Six erasures meet
  // four characters, so the last two act on an empty field and must do nothing. All of them arrive
  // in one frame, where the press edge still shows.
  for (int i = 0; i < 6; ++i) ds::Input::KeyDown("Backspace", i > 0);  // held down
  ds::Input::KeyUp("Backspace");
  Step();
  EXPECT_EQ(user->text, "");
  EXPECT_TRUE(ds::Input::GetKeyDown("Backspace"));
}

TEST_F(InputFields, CompositionShowsUntilCommittedAndThePlaceholderOnlyWhenEmpty) {
  Step();
  EXPECT_TRUE(Hint(user)->enabled());
  EXPECT_NE(AllVisibleText().find("請輸入"), std::string::npos);
  Click({0, 100});
  Events().SetComposition("nei");
  Step();
  EXPECT_EQ(Label(user)->text, "nei");
  EXPECT_EQ(user->text, "");
  // Composing text hides the hint although the stored text is still empty, so the hint depends on
  // both.
  EXPECT_FALSE(Hint(user)->enabled());
  // Committing text ends the composition, so "nei" is replaced by the typed character and not
  // joined to it.
  Type("你");
  EXPECT_EQ(user->composition(), "");
  EXPECT_EQ(Label(user)->text, "你");
  Key("Backspace");
  EXPECT_TRUE(Hint(user)->enabled());
}

TEST_F(InputFields, ClicksAndTabMoveTheFocusInDrawingOrder) {
  ds::InputField* hidden = MakeField("Hidden", {0, 300}, ds::ContentType::Standard);
  hidden->gameObject()->SetActive(false);
  Key("Tab");
  EXPECT_TRUE(user->isFocused());
  Key("Tab");
  EXPECT_TRUE(pass->isFocused());
  Key("Tab");  // wraps, skipping the inactive field
  EXPECT_TRUE(user->isFocused());
  // Shift stays down while Tab is sent, so the focus goes backwards: from User, the first field,
  // it wraps to Pass.
  ds::Input::KeyDown("LeftShift");
  Key("Tab");
  ds::Input::KeyUp("LeftShift");
  EXPECT_TRUE(pass->isFocused());
  // An edit is reported when focus leaves a field: User, Pass, then User again by Shift+Tab. Pass
  // still has the focus and is not listed yet.
  EXPECT_EQ(ended, "User;Pass;User;");
  Click({0, 100});
  EXPECT_TRUE(user->isFocused());
  Click({700, 400});  // nothing there: the edit ends
  EXPECT_EQ(ds::EventSystem::Get().focused(), nullptr);
  EXPECT_EQ(ended, "User;Pass;User;Pass;User;");
}

TEST_F(InputFields, EnterEndsTheEditAndPressesTheDefaultButton) {
  Click({0, -100});
  Type("pw");
  Key("Return");
  EXPECT_EQ(loginClicks, 1);
  EXPECT_EQ(ended, "Pass;");
  EXPECT_FALSE(pass->isFocused());
  // Focused again, with the button switched off: Enter only ends the edit.
  Click({0, -100});
  // The second Enter still adds "Pass;" to the record, but the click count stays at 1.
  login->interactable = false;
  Key("Return");
  EXPECT_EQ(loginClicks, 1);
  // The user field has no default button.
  Click({0, 100});
  Key("Return");
  EXPECT_EQ(loginClicks, 1);
  EXPECT_EQ(ended, "Pass;Pass;User;");
}

}  // namespace
}  // namespace ui_test
