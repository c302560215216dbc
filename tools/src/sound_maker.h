#pragma once

#include <string>
#include <vector>

#include "content_source.h"

namespace tools {

// Queues the sounds to make and makes them with espeak-ng and sox, several
// at once. Every output is mono WAV at 22050 Hz: speech 4-bit IMA ADPCM,
// effects 16-bit PCM; sox runs in its repeatable mode so dither and synth
// noise are the same on every run.
class SoundMaker {
 public:
  explicit SoundMaker(std::string workDir) : workDir_(std::move(workDir)) {}

  // Speech for the text, trimmed of the silence before and after, levelled.
  void AddNarration(const std::string& text, const NarrationVoice& voice, const std::string& outPath);
  // The parts made one after the other with sox, joined, then the effects.
  void AddEffect(const SoundRecipe& recipe, const std::string& outPath);

  // Makes everything queued on up to `threads` threads. Returns one message
  // per sound that failed, with what its tools printed.
  std::vector<std::string> Run(int threads);

 private:
  struct Job {
    std::string outPath;
    std::vector<std::vector<std::string>> commands;
  };

  std::string WorkFile(size_t job, const std::string& suffix) const;
  std::string RunJob(size_t index);

  std::string workDir_;
  std::vector<Job> jobs_;
};

}  // namespace tools
