/*
 * Finds a sound's length, rate and channel count without decoding it. ReadInfo looks at the first
 * twelve bytes and passes the stream to the WAV or the Ogg reader; both use absolute positions, so
 * neither depends on where the stream stood before. WAV length comes from walking the chunks up to
 * the sound data, Ogg length from the first page and the last usable one. LoadFile adds the name
 * and is what the asset loader registered here calls.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/content_reader.h"

namespace ds {
namespace {

// Assembles little-endian bytes by shifts, so neither the host's byte order nor the alignment of p
// matters.
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
int64_t I64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return static_cast<int64_t>(v);
}

// A short read counts as failure, so callers never parse a partly filled buffer.
bool ReadAt(ContentStream& in, uint64_t pos, unsigned char* out, size_t n) {
  return in.Seek(static_cast<int64_t>(pos), SEEK_SET) >= 0 && in.Read(out, n) == n;
}

constexpr uint16_t kImaAdpcm = 0x11;

bool Wav(ContentStream& in, uint64_t size, AudioClip& out, std::string& error) {
  uint16_t format = 0, blockAlign = 0, samplesPerBlock = 0;
  uint32_t rate = 0, factFrames = 0;
  bool haveFmt = false, haveFact = false;
  uint64_t dataBytes = 0;
  bool haveData = false;
  // Chunks start after the 12-byte RIFF header, each with a 4-byte id and a 4-byte size. The walk
  // ends at "data", so a format or fact chunk placed after it is not seen.
  uint64_t pos = 12;
  unsigned char h[16];
  while (!haveData && pos + 8 <= size && ReadAt(in, pos, h, 8)) {
    const uint64_t chunk = U32(h + 4);
    const uint64_t body = pos + 8;
    if (!std::memcmp(h, "fmt ", 4) && chunk >= 16 && ReadAt(in, body, h, 16)) {
      format = U16(h);
      out.channels = U16(h + 2);
      rate = U32(h + 4);
      blockAlign = U16(h + 12);
      haveFmt = true;
      if (chunk >= 20 && ReadAt(in, body + 18, h, 2)) samplesPerBlock = U16(h);  // after cbSize
    } else if (!std::memcmp(h, "fact", 4) && chunk >= 4 && ReadAt(in, body, h, 4)) {
      factFrames = U32(h);
      haveFact = true;
    } else if (!std::memcmp(h, "data", 4)) {
      // Streams written without knowing their end leave the size open.
      dataBytes = std::min<uint64_t>(chunk, size - body);
      haveData = true;
    }
    // Chunks are padded to an even length: one of 5 bytes with its body at 20 puts the next at 26.
    pos = body + chunk + (chunk & 1);
  }
  if (!haveFmt || !haveData || rate == 0 || blockAlign == 0) {
    error = "damaged WAV file (no format or no sound data)";
    return false;
  }
  const bool pcm = format == 1 || format == 3 || format == 0xFFFE;
  out.frequency = static_cast<int>(rate);
  // For PCM a block is one sample of every channel: 176400 bytes with blockAlign 4 give 44100
  // samples, one second at 44100 Hz. A compressed block holds many samples, so there the fact
  // count is preferred; without it, 10 blocks of 505 samples give 5050.
  const int64_t blocks = static_cast<int64_t>(dataBytes / blockAlign);
  if (!pcm && haveFact) {
    out.samples = factFrames;
  } else if (format == kImaAdpcm && samplesPerBlock > 0) {
    out.samples = blocks * samplesPerBlock;  // no fact chunk: whole blocks, the last one padded
  } else {
    out.samples = blocks;
  }
  out.length = static_cast<float>(static_cast<double>(out.samples) / rate);
  return true;
}

bool Ogg(ContentStream& in, uint64_t size, AudioClip& out, std::string& error) {
  unsigned char page[27 + 255];
  if (!ReadAt(in, 0, page, 27) || page[4] != 0) {
    error = "damaged Ogg file";
    return false;
  }
  // Identifies the stream, so the search for the end can pass over pages of other streams in the
  // same file.
  const uint32_t serial = U32(page + 14);
  const unsigned segments = page[26];
  unsigned char packet[19];
  // The first packet follows the 27 fixed header bytes and the segment table, which has one byte
  // per segment.
  if (!ReadAt(in, 27 + segments, packet, sizeof packet)) {
    error = "damaged Ogg file (no stream header)";
    return false;
  }
  int64_t preSkip = 0;
  uint32_t granuleRate = 0;
  if (packet[0] == 1 && !std::memcmp(packet + 1, "vorbis", 6)) {
    out.channels = packet[11];
    out.frequency = static_cast<int>(U32(packet + 12));
    granuleRate = U32(packet + 12);
  } else if (!std::memcmp(packet, "OpusHead", 8)) {
    out.channels = packet[9];
    preSkip = U16(packet + 10);
    out.frequency = 48000;  // Opus positions always count at 48 kHz
    granuleRate = 48000;
  } else {
    error = "an Ogg file that is not Vorbis sound";
    return false;
  }
  if (granuleRate == 0) {
    error = "damaged Vorbis header (sample rate 0)";
    return false;
  }
  // The last page of this stream that ends a packet holds the end position.
  // Pages are at most 65307 bytes, so the tail normally holds it; else widen.
  for (uint64_t tail = std::min<uint64_t>(size, 70000);; tail = std::min<uint64_t>(size, tail * 4)) {
    std::vector<unsigned char> buf(static_cast<size_t>(tail));
    if (!ReadAt(in, size - tail, buf.data(), buf.size())) break;
    // Searches backwards so that the first match is the last page. The index is unsigned, hence
    // the break at 0 before it could wrap. Sound data can contain "OggS" by chance, so the version
    // byte and the serial must match too.
    for (size_t i = buf.size() >= 27 ? buf.size() - 27 : 0; i + 27 <= buf.size(); --i) {
      if (!std::memcmp(&buf[i], "OggS", 4) && buf[i + 4] == 0 && U32(&buf[i + 14]) == serial) {
        const int64_t granule = I64(&buf[i + 6]);
        if (granule > 0) {  // header pages hold 0, a page ending no packet -1
          // Opus positions include the samples to skip at the start: position 96312 with a skip of
          // 312 leaves 96000, two seconds at 48 kHz.
          out.samples = std::max<int64_t>(0, granule - preSkip);
          out.length = static_cast<float>(static_cast<double>(out.samples) / granuleRate);
          return true;
        }
      }
      if (i == 0) break;
    }
    // Gives up once the whole file has been searched; until then the tail grows from 70000 to
    // 280000 bytes and so on.
    if (tail == size) break;
  }
  error = "damaged Ogg file (no sound pages)";
  return false;
}

std::string Stem(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  // Only the last extension goes: "fx/step.one.ogg" becomes "step.one", and a name whose only dot
  // comes first stays whole.
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

const auto reg = [] {
  Assets::SetLoader(typeid(AudioClip), [](const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
    return AudioClip::LoadFile(path, error);
  });
  return true;
}();

}  // namespace

bool AudioClip::ReadInfo(const std::string& file, AudioClip& out, std::string& error) {
  auto in = ContentReader::OpenFile(file, error);
  return in && ReadInfo(*in, out, error);
}

// On failure `out` may already hold some fields, such as channels, so use it only after true;
// LoadFile drops its clip in that case.
bool AudioClip::ReadInfo(ContentStream& in, AudioClip& out, std::string& error) {
  const uint64_t size = static_cast<uint64_t>(in.Size());
  unsigned char magic[12];
  if (size >= 12 && ReadAt(in, 0, magic, 12)) {
    if (!std::memcmp(magic, "RIFF", 4) && !std::memcmp(magic + 8, "WAVE", 4)) return Wav(in, size, out, error);
    if (!std::memcmp(magic, "OggS", 4)) return Ogg(in, size, out, error);
  }
  error = "not a WAV or Ogg Vorbis sound";
  return false;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string& error) {
  auto clip = std::make_shared<AudioClip>();
  std::string why;
  auto in = ContentReader::Open(path, why);
  if (!in || !ReadInfo(*in, *clip, why)) {
    error = "sound '" + path + "': " + why;
    return nullptr;
  }
  clip->name = Stem(path);
  return clip;
}

}  // namespace ds
