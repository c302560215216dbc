#pragma once
// Says texts aloud for the engine's access parts (hold to speak, scanning):
// the clips come from sounds/speech/index.json (made by tools/make-content,
// text -> file), a text built at run time said clip by clip (SpeechPlan).
// Typed texts (the logged-in child's name and login, what a field holds)
// have no clips and are left out quietly; any other part without one is logged. Lives on the kept-alive
// SceneHelper.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
struct AudioClip;
class AudioSource;
}  // namespace ds

class AccessVoice : public ds::Component {
 public:
  static void Install(ds::Object* on);  // adds the voice and its source, once
  void Say(const std::string& text);
  void Update() override;
  // The clips (content paths) a text is said with, and what has none.
  static std::vector<std::string> ClipsFor(const std::string& text, std::vector<std::string>* missing = nullptr);

 private:
  void Next();
  std::deque<std::string> queue_;
  ds::Ref<ds::AudioSource> source_;
};
