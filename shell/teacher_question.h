#pragma once
// The sum a teacher answers before the settings show: two numbers from 11
// to 49 to add. A wrong answer or "返回" goes back to the menu.
#include "platform/core/engine.h"

namespace ds {
class InputField;
class Text;
}  // namespace ds

class TeacherQuestion : public ds::Component {
 public:
  ds::Ref<ds::Text> questionTxt;
  ds::Ref<ds::InputField> answerField;
  ds::Ref<ds::Object> gatePanel;
  ds::Ref<ds::Object> settingsPanel;

  void Start() override;
  void CheckAnswer();
  void Cancel();
  int Answer() const { return a_ + b_; }

 private:
  int a_ = 0, b_ = 0;
};
