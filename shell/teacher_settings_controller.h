#pragma once
// The teacher's settings (scene "TeacherSettings", behind TeacherGate and
// TeacherQuestion): the school server's address with a connection test,
// the records that wait in the outbox or were refused and a button to send
// them again, which variant each routine's mini-game opens, and the extra
// practice scenes that no menu entry opens.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "shell/record_outbox.h"

namespace ds {
class InputField;
class Text;
}  // namespace ds

class TeacherSettingsController : public ds::Component {
 public:
  static constexpr const char* kSceneName = "TeacherSettings";

  ds::Ref<ds::InputField> addressField;
  ds::Ref<ds::Text> addressMessage;
  ds::Ref<ds::Text> inEffectTxt;
  ds::Ref<ds::Text> outboxTxt;
  ds::Ref<ds::Text> outboxMessage;
  ds::Ref<ds::Text> refusedTxt;  // the first refused records, what they are and why
  ds::Ref<ds::Object> variantsParent;
  ds::Ref<ds::Text> variantsNote;
  ds::Ref<ds::Object> practiceParent;
  ds::Ref<ds::Text> practiceNote;
  std::shared_ptr<ds::Prefab> choiceBtn;

  void Start() override;
  void Update() override;

  void SaveAddress();
  void ClearAddress();
  void TestConnection();
  void SendAgain();
  void Back();

  // What the test's reply says, for the teacher.
  static std::string JudgeTest(const ds::HttpRequest& req);
  static std::string InEffectText();
  static std::string RefusedText(const shell::RecordOutbox& refused);

 private:
  ds::Task RunTest(std::string base);
  void ShowInEffect();
  void BuildVariants();
  void BuildPractice();
  ds::Object* AddChoice(ds::Object* parent, int row, const std::string& caption, bool chosen);

  ds::HttpRequestPtr test_;
  size_t shownWaiting_ = static_cast<size_t>(-1);
  size_t shownRefused_ = static_cast<size_t>(-1);
};
