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

  static constexpr const char* kTesting = "測試緊連線……";
  static constexpr const char* kSchoolAnswered = "連線成功：學校伺服器有回應";
  static constexpr const char* kNotStored = "未儲存：";  // followed by the test's verdict
  static constexpr const char* kStoredAnyway = "已照樣儲存：學校伺服器有回應之前，紀錄會留喺呢部機";

  ds::Ref<ds::InputField> addressField;
  ds::Ref<ds::Text> addressMessage;
  ds::Ref<ds::Object> confirmSaveBtn;  // shown once a save's test failed: stores that address anyway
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

  // Tests the address first (unless it has just passed) and stores it only
  // when a school server answered; else asks for ConfirmSave.
  void SaveAddress();
  void ConfirmSave();
  void ClearAddress();
  void TestConnection();
  void SendAgain();
  void Back();

  // What the test's reply says, for the teacher, in words: the technical
  // detail (the transport's message, the status) goes to the log.
  static std::string JudgeTest(const ds::HttpRequest& req);
  static std::string InEffectText();
  static std::string RefusedText(const shell::RecordOutbox& refused);
  // Why the server refused a record, from the status of its answer.
  static std::string RefusedReason(int status);

 private:
  ds::Task RunTest(std::string base, bool save);
  void Store(const std::string& base, bool answered);
  void AskToConfirm(const std::string& base);
  std::string Typed() const;
  void ShowInEffect();
  void BuildVariants();
  void BuildPractice();
  ds::Object* AddChoice(ds::Object* parent, int row, const std::string& caption, bool chosen);

  ds::HttpRequestPtr test_;
  std::string passed_;       // the address whose last test a school server answered
  std::string unconfirmed_;  // the address ConfirmSave would store
  size_t shownWaiting_ = static_cast<size_t>(-1);
  size_t shownRefused_ = static_cast<size_t>(-1);
};
