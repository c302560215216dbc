#pragma once
// A game's four feedback sounds, indexed by SoundData::Type. Authored record.
#include <memory>
#include <vector>

namespace ds {
struct AudioClip;
}

struct SoundData {
  enum class Type { Start = 0, End = 1, Correct = 2, Wrong = 3 };
  std::vector<std::shared_ptr<ds::AudioClip>> clips;

  // The clip for `t`, or null when the record has none for it.
  std::shared_ptr<ds::AudioClip> Clip(Type t) const;
};
