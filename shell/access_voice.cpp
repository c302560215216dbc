/*
 * Turns a text into a queue of recorded clips and plays them one after another through a single
 * audio source. Say plans the clips, fills the queue and starts the first; Update starts the next
 * once the source has fallen silent. Install comes first: it creates the component and its source
 * and hooks Say into the engine's access options.
 */
#include "shell/access_voice.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/content_reader.h"
#include "platform/ui/access_options.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui.h"
#include "shell/login_controller.h"
#include "shell/speech_plan.h"

namespace {

const std::map<std::string, std::string>& Index() {
  static std::string loadedFrom;
  static std::map<std::string, std::string> index;
  const char* const path = "sounds/speech/index.json";
  const std::string file = ds::ContentReader::Shown(path);
  // The index is parsed again only when Shown gives another file. The name is remembered before
  // parsing, so a damaged file is logged once and leaves an empty index instead of being read on
  // every call.
  if (file == loadedFrom) return index;
  loadedFrom = file;
  index.clear();
  std::string bytes, why;
  ds::ContentReader::ReadAll(path, bytes, why);
  const auto j = nlohmann::json::parse(bytes, nullptr, false);
  if (!j.is_object()) {
    ds::Debug::Log("AccessVoice: no spoken texts (" + file + " is missing or damaged)");
    return index;
  }
  for (const auto& [text, clip] : j.items())
    if (clip.is_string()) index.emplace(text, clip.get<std::string>());
  return index;
}

// Typed texts: the child's name and login, and what the fields hold, are no
// words the voice knows (unless one is: 訪客).
std::vector<std::string> QuietTexts(const std::map<std::string, std::string>& index) {
  std::vector<std::string> out;
  auto add = [&](const std::string& t) {
    if (!t.empty() && !index.count(t)) out.push_back(t);
  };
  if (const LoginController* login = LoginController::instate.Get()) {
    add(login->name);
    add(login->username);
  }
  for (const ds::InputField* f : ds::Ui::InputFieldsInDrawOrder()) add(f->text);
  return out;
}

}  // namespace

void AccessVoice::Install(ds::Object* on) {
  if (!on || on->GetComponent<AccessVoice>()) return;
  auto* source = on->AddComponent<ds::AudioSource>();
  source->playOnAwake = false;
  auto* voice = on->AddComponent<AccessVoice>();
  voice->source_ = source;
  const ds::Ref<AccessVoice> self(voice);
  ds::AccessOptions::Get().speak = [self](const std::string& text) {
    if (self) self->Say(text);
  };
}

std::vector<std::string> AccessVoice::ClipsFor(const std::string& text, std::vector<std::string>* missing) {
  const auto& index = Index();
  const auto plan = shell::SpeechPlan::Make(text, index, QuietTexts(index));
  if (missing) *missing = plan.missing;
  std::vector<std::string> clips;
  // The plan was made from this same index; at() would throw for a text that is not one of its
  // keys.
  for (const std::string& c : plan.clips) clips.push_back("sounds/speech/" + index.at(c));
  return clips;
}

void AccessVoice::Say(const std::string& text) {
  queue_.clear();  // a new text cuts the last one short
  std::vector<std::string> missing;
  for (std::string& c : ClipsFor(text, &missing)) queue_.push_back(std::move(c));
  for (const std::string& m : missing) ds::Debug::Log("AccessVoice: no clip for '" + m + "'");
  ds::Debug::Log("AccessVoice: " + text);
  // Needed even when the new text has no clips: Next then returns at once, and the old clip would
  // play on.
  if (source_) source_->Stop();
  Next();
}

void AccessVoice::Next() {
  if (!source_ || queue_.empty()) return;
  std::string error;
  auto clip = ds::Assets::Load<ds::AudioClip>(queue_.front(), error);
  // Removed before the load is checked, so a clip that fails to load is dropped and Update goes on
  // to the one after it instead of trying the same one again each time.
  queue_.pop_front();
  if (!clip) {
    ds::Debug::Log("AccessVoice: " + error);
    return;
  }
  source_->clip = clip;
  source_->Play();
}

void AccessVoice::Update() {
  if (source_ && !queue_.empty() && !source_->IsPlaying()) Next();
}
