#pragma once
// Says texts aloud for the engine's access parts (hold to speak, scanning):
// the clip of each text comes from sounds/speech/index.json (made by
// tools/make-content, text -> file). A text not in the index is tried line
// by line, then with its numbers as "*" (the index holds "你得到*粒星！");
// what is still missing is logged once. Lives on the kept-alive SceneHelper.
#include <deque>
#include <map>
#include <memory>
#include <string>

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
  // The index file's clip for a text, or "" (tests, tools).
  static std::string ClipFor(const std::string& text);

 private:
  void Next();
  std::deque<std::string> queue_;
  ds::Ref<ds::AudioSource> source_;
};
