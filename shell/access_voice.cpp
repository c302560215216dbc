#include "shell/access_voice.h"

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/content_reader.h"
#include "platform/ui/access_options.h"

namespace {

const std::map<std::string, std::string>& Index() {
  static std::string loadedFrom;
  static std::map<std::string, std::string> index;
  const char* const path = "sounds/speech/index.json";
  const std::string file = ds::ContentReader::Shown(path);
  if (file == loadedFrom) return index;
  loadedFrom = file;
  index.clear();
  std::string text, why;
  ds::ContentReader::ReadAll(path, text, why);
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    ds::Debug::Log("AccessVoice: no spoken texts (" + file + " is missing or damaged)");
    return index;
  }
  for (const auto& [text, clip] : j.items())
    if (clip.is_string()) index.emplace(text, clip.get<std::string>());
  return index;
}

std::string Find(const std::string& text) {
  const auto& index = Index();
  if (auto it = index.find(text); it != index.end()) return "sounds/speech/" + it->second;
  return "";
}

std::string NumbersAsStars(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      if (out.empty() || out.back() != '*') out += '*';
    } else {
      out += text[i];
    }
  }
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

std::string AccessVoice::ClipFor(const std::string& text) {
  std::string clip = Find(text);
  if (clip.empty()) clip = Find(NumbersAsStars(text));
  return clip;
}

void AccessVoice::Say(const std::string& text) {
  queue_.clear();  // a new text cuts the last one short
  if (std::string clip = ClipFor(text); !clip.empty()) {
    queue_.push_back(clip);
  } else {
    std::istringstream lines(text);
    std::set<std::string> said;
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || !said.insert(line).second) continue;
      if (std::string c = ClipFor(line); !c.empty()) queue_.push_back(c);
      else ds::Debug::Log("AccessVoice: no clip for '" + line + "'");
    }
  }
  ds::Debug::Log("AccessVoice: " + text);
  if (source_) source_->Stop();
  Next();
}

void AccessVoice::Next() {
  if (!source_ || queue_.empty()) return;
  std::string error;
  auto clip = ds::Assets::Load<ds::AudioClip>(queue_.front(), error);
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
