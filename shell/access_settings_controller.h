#pragma once
// The access settings on the teacher's screen (panel "Canvas/Access" of
// scene "TeacherSettings"): one row a setting, one button a choice, the
// chosen one dark. A press stores the choice and applies it at once.
#include <memory>

#include "platform/core/engine.h"

class AccessSettingsController : public ds::Component {
 public:
  ds::Ref<ds::Object> settingsPanel;  // the main settings, hidden while this shows
  ds::Ref<ds::Object> rows;
  std::shared_ptr<ds::Prefab> choiceBtn;

  void Open();
  void Close();
  void Build();
};
