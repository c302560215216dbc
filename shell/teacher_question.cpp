/*
 * Draws a sum in Start and hides the settings panel behind the gate panel. A right answer swaps
 * the two panels; a wrong one or Cancel leaves for the menu.
 */
#include "shell/teacher_question.h"

#include "platform/core/random.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/scene_helper.h"

namespace {
const auto reg = ds::Register<TeacherQuestion>("TeacherQuestion")
                     .Field("questionTxt", &TeacherQuestion::questionTxt)
                     .Field("answerField", &TeacherQuestion::answerField)
                     .Field("gatePanel", &TeacherQuestion::gatePanel)
                     .Field("settingsPanel", &TeacherQuestion::settingsPanel)
                     .Method("CheckAnswer", &TeacherQuestion::CheckAnswer)
                     .Method("Cancel", &TeacherQuestion::Cancel);
}  // namespace

void TeacherQuestion::Start() {
  // The upper bound is exclusive, so the sum lies between 22 and 98.
  a_ = ds::Random::Range(11, 50);
  b_ = ds::Random::Range(11, 50);
  if (questionTxt) questionTxt->text = std::to_string(a_) + " + " + std::to_string(b_) + " = ？";
  if (gatePanel) gatePanel->SetActive(true);
  if (settingsPanel) settingsPanel->SetActive(false);
}

void TeacherQuestion::CheckAnswer() {
  std::string given = answerField ? answerField->text : "";
  while (!given.empty() && given.back() == ' ') given.pop_back();
  while (!given.empty() && given.front() == ' ') given.erase(0, 1);
  // Compared as text: for 12 + 30 only "42" passes once outer spaces are gone, while "042" or an
  // empty field counts as wrong.
  if (given != std::to_string(Answer())) {
    ds::Debug::Log("Teacher settings: wrong answer; back to the menu");
    SceneHelper::Back2Menu();
    return;
  }
  if (gatePanel) gatePanel->SetActive(false);
  if (settingsPanel) settingsPanel->SetActive(true);
}

void TeacherQuestion::Cancel() { SceneHelper::Back2Menu(); }
