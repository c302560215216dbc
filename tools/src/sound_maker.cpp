/*
 * Turns queued sounds into command lists first and runs them later. AddNarration and AddEffect
 * only append a job; Run then shares the jobs among threads, and RunJob carries out one job's
 * commands in order, since later commands read the files that earlier ones wrote. Jobs are
 * independent of each other because their intermediate files and logs carry the job's index.
 */
#include "sound_maker.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "process.h"

namespace tools {

namespace {

// sox applies format options to the file named next, so these must stand directly before the
// output path.
const std::vector<std::string> kOutputFormat = {"-r", "22050", "-c", "1", "-b", "16"};
// Spoken clips are most of the content's bytes; 4-bit IMA ADPCM keeps a
// voice clear at a quarter of the size, and the same input gives the same bytes.
const std::vector<std::string> kSpokenFormat = {"-r", "22050", "-c", "1", "-e", "ima-adpcm"};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> pieces) {
  std::vector<std::string> out;
  for (const auto& piece : pieces) out.insert(out.end(), piece.begin(), piece.end());
  return out;
}

std::string Quoted(const std::vector<std::string>& argv) {
  std::string out;
  for (const std::string& a : argv) {
    if (!out.empty()) out += ' ';
    out.append(1, '\'').append(a).append(1, '\'');
  }
  return out;
}

}  // namespace

// The index in the name keeps jobs running at the same time from overwriting each other's files.
std::string SoundMaker::WorkFile(size_t job, const std::string& suffix) const {
  return workDir_ + "/" + std::to_string(job) + suffix;
}

// The raw speech goes to a work file, which sox then trims and encodes into outPath. Padding comes
// last, or the trimming would cut it off again.
void SoundMaker::AddNarration(const std::string& text, const NarrationVoice& voice, const std::string& outPath) {
  const size_t index = jobs_.size();
  const std::string raw = WorkFile(index, "_speech.wav");
  Job job{outPath, {}};
  job.commands.push_back({"espeak-ng", "-v", voice.voice, "-s", std::to_string(voice.speed), "-p",
                          std::to_string(voice.pitch), "-b", "1", "-w", raw, text});
  // Trim both ends (silence is only cut from the start, hence the reverses),
  // level to -3 dB, then a short pad so the start is not clipped by a mixer.
  job.commands.push_back(Joined({{"sox", "-R", raw}, kSpokenFormat,
                                 {outPath, "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%",
                                  "reverse", "norm", "-3", "pad", "0.04", "0.08"}}));
  jobs_.push_back(std::move(job));
}

// Job 3 with two parts writes 3_part0.wav and 3_part1.wav, each from sox's null input (-n). The
// last command names both as inputs, which sox plays one after the other, and applies the recipe's
// effects to the whole.
void SoundMaker::AddEffect(const SoundRecipe& recipe, const std::string& outPath) {
  const size_t index = jobs_.size();
  Job job{outPath, {}};
  std::vector<std::string> join = {"sox", "-R"};
  for (size_t i = 0; i < recipe.parts.size(); ++i) {
    const std::string part = WorkFile(index, "_part" + std::to_string(i) + ".wav");
    job.commands.push_back(Joined({{"sox", "-R", "-n"}, kOutputFormat, {part}, recipe.parts[i]}));
    join.push_back(part);
  }
  job.commands.push_back(Joined({join, kOutputFormat, {outPath}, recipe.effects}));
  jobs_.push_back(std::move(job));
}

// Stops at the first command that fails, as the next would lack its input. An empty result means
// success.
std::string SoundMaker::RunJob(size_t index) {
  const Job& job = jobs_[index];
  const std::string log = WorkFile(index, ".log");
  for (const auto& command : job.commands) {
    const int code = RunProcess(command, log);
    if (code == 0) continue;
    std::ifstream in(log);
    std::stringstream printed;
    printed << in.rdbuf();
    return job.outPath + ": " + Quoted(command) + " failed (exit " + std::to_string(code) + ")\n" + printed.str();
  }
  return {};
}

// The shared counter hands each index to one worker. Jobs are read without a lock, so nothing may
// be queued while this runs.
std::vector<std::string> SoundMaker::Run(int threads) {
  std::vector<std::string> failures;
  std::mutex failuresMutex;
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < jobs_.size(); i = next++) {
      std::string failure = RunJob(i);
      if (failure.empty()) continue;
      std::lock_guard<std::mutex> lock(failuresMutex);
      failures.push_back(std::move(failure));
    }
  };
  std::vector<std::thread> pool;
  const int count = std::clamp(threads, 1, 64);
  for (int t = 0; t < count; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  // Threads finish in varying order; sorting makes the report repeatable, ordered by output path.
  std::sort(failures.begin(), failures.end());
  return failures;
}

}  // namespace tools
