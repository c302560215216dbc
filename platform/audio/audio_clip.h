#pragma once
// A sound file of the content (WAV or Ogg Vorbis). Only its header
// is read here, for the length; a front end decodes it when it plays it and
// may keep the decoded sound in `backendData`.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/content_stream.h"

namespace ds {

struct AudioClip : Asset {
  std::string name;   // file name without folder and extension
  float length = 0;   // seconds
  int frequency = 0;  // samples per second
  int channels = 0;
  int64_t samples = 0;  // per channel
  std::shared_ptr<void> backendData;

  // Reads the header of a file (a real path, not content-relative); false
  // with `error` when it is missing or neither WAV nor Ogg Vorbis.
  static bool ReadInfo(const std::string& file, AudioClip& out, std::string& error);
  static bool ReadInfo(ContentStream& in, AudioClip& out, std::string& error);
  // Loads a content-relative file (what the asset loader does).
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string& error);
};

}  // namespace ds
