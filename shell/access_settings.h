#pragma once
// The teacher's access settings, kept in the settings store and applied to
// the engine (ds::AccessOptions) at start-up and whenever one changes. A
// stored value that is not one of the offered ones counts as the default.
#include <string>
#include <vector>

namespace shell {

struct AccessChoice {
  const char* value;
  const char* label;
};

struct AccessSetting {
  const char* key;    // settings key
  const char* title;  // what the teacher reads
  std::vector<AccessChoice> choices;  // the first is the default
};

class AccessSettings {
 public:
  static const std::vector<AccessSetting>& All();
  static std::string Value(const AccessSetting& s);  // the stored value, or the default
  static void Set(const AccessSetting& s, const std::string& value);  // stores and applies
  static void Apply();
  static float VoiceVolume();
  static float EffectsVolume();
};

}  // namespace shell
