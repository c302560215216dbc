/*
 * Holds the table of access settings with their offered values and copies the chosen ones into the
 * engine's shared options and volume levels. Set writes the store and then calls Apply, which
 * reads the settings back through Value, so only offered values reach the engine. The volume
 * getters return the levels in use, not the stored texts.
 */
#include "shell/access_settings.h"

#include <cstdlib>

#include "platform/audio/audio_mix.h"
#include "platform/store/settings.h"
#include "platform/ui/access_options.h"

namespace shell {
namespace {

// Only offered values come here ("1.5", "0.6", ...). std::strtof: the NDK's
// libc++ has no floating-point std::from_chars; the app sets no locale, so
// the decimal point is always '.'.
float ToFloat(const std::string& s, float fallback) {
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // The whole text must be a number: "1.5" gives 1.5, while "1.5s" stops at the s and an empty
  // text moves nothing, so both give the fallback.
  return end != s.c_str() && *end == '\0' ? v : fallback;
}

const AccessSetting& ByKey(const char* key) {
  for (const auto& s : AccessSettings::All())
    if (std::string_view(s.key) == key) return s;
  // A key that is not in the table gets the first setting, not an error.
  return AccessSettings::All().front();
}

}  // namespace

const std::vector<AccessSetting>& AccessSettings::All() {
  // The scan speed lists 1.5 ahead of 1 because the default comes first. Apply finds settings by
  // these keys and compares values such as "on" and "one", so a change here needs the same change
  // there.
  static const std::vector<AccessSetting> all = {
      {"access.tapToCarry", "輕按搬動", {{"on", "開"}, {"off", "關"}}},
      {"access.scan", "掃描", {{"off", "關"}, {"one", "一個掣"}, {"two", "兩個掣"}}},
      {"access.scanSeconds", "掃描速度", {{"1.5", "1.5 秒"}, {"1", "1 秒"}, {"2", "2 秒"}, {"3", "3 秒"}}},
      {"access.speakOnScan", "掃描時讀出", {{"off", "關"}, {"on", "開"}}},
      {"access.speakOnHold", "按住讀出", {{"on", "開"}, {"off", "關"}}},
      {"access.reducedMotion", "減少動畫", {{"off", "關"}, {"on", "開"}}},
      {"access.voiceVolume", "旁白音量", {{"1", "大"}, {"0.6", "中"}, {"0.3", "細"}, {"0", "靜音"}}},
      {"access.effectsVolume", "音效音量", {{"1", "大"}, {"0.6", "中"}, {"0.3", "細"}, {"0", "靜音"}}},
  };
  return all;
}

std::string AccessSettings::Value(const AccessSetting& s) {
  const std::string v = ds::Settings::GetString(s.key, s.choices.front().value);
  for (const auto& c : s.choices)
    if (v == c.value) return v;
  return s.choices.front().value;
}

void AccessSettings::Set(const AccessSetting& s, const std::string& value) {
  ds::Settings::SetString(s.key, value);
  Apply();
}

void AccessSettings::Apply() {
  ds::AccessOptions& o = ds::AccessOptions::Get();
  const auto on = [](const char* key) { return Value(ByKey(key)) == "on"; };
  o.tapToCarry = on("access.tapToCarry");
  const std::string scan = Value(ByKey("access.scan"));
  o.scan = scan == "one" ? ds::ScanMode::OneSwitch : scan == "two" ? ds::ScanMode::TwoSwitches : ds::ScanMode::Off;
  o.scanSeconds = ToFloat(Value(ByKey("access.scanSeconds")), 1.5f);
  o.speakOnScan = on("access.speakOnScan");
  o.speakOnHold = on("access.speakOnHold");
  o.reducedMotion = on("access.reducedMotion");
  ds::AudioMix::voice = ToFloat(Value(ByKey("access.voiceVolume")), 1);
  ds::AudioMix::effects = ToFloat(Value(ByKey("access.effectsVolume")), 1);
}

float AccessSettings::VoiceVolume() { return ds::AudioMix::voice; }
float AccessSettings::EffectsVolume() { return ds::AudioMix::effects; }

}  // namespace shell
