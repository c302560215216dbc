/*
 * Checks that a sound's length, frequency and channel count are read from its header, and that
 * unreadable files give the right error text. Inputs are recorded fixtures, cut or patched copies
 * of them, and small WAV files put together byte by byte, which ClipFiles writes to a scratch
 * folder and removes afterwards. The last test goes through the asset cache instead, which adds
 * the content path to errors and hands out a shared clip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/audio_clip.h"

namespace {

using ds::AudioClip;
namespace fs = std::filesystem;

std::string Fixture(const std::string& name) { return std::string(DS_FIXTURES) + "/audio/" + name; }

// Lowest byte first, as RIFF stores its numbers: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i) & 0xff);
}
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}

// A WAV with a list chunk of odd size (padded) before its data.
std::string Wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames, bool openEnded = false) {
  // Bytes in one frame over all channels: 2 channels of 16 bits give 4, and 44100 frames a second
  // then give a byte rate of 176400.
  const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
  std::string fmt;
  // Format 1 is plain PCM.
  Put16(fmt, 1);
  Put16(fmt, channels);
  Put32(fmt, rate);
  Put32(fmt, rate * block);
  Put16(fmt, block);
  Put16(fmt, bits);
  std::string body = "WAVE";
  body += "fmt ";
  Put32(body, 16);
  body += fmt;
  body += "LIST";
  Put32(body, 5);
  // Chunks start at even offsets, but the size field leaves the pad byte out. A reader that steps
  // by 5 instead of 6 lands on the pad and misses the data chunk.
  body += std::string("INFOx") + '\0';  // 5 bytes and the pad byte
  body += "data";
  // An open-ended file claims the largest size there is while only the real samples follow, so the
  // length has to come from where the file ends.
  Put32(body, openEnded ? 0xFFFFFFFFu : frames * block);
  body += std::string(frames * block, '\0');
  std::string file = "RIFF";
  // The RIFF size leaves out its own 8 bytes of tag and size, which is just the size of the body.
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

class ClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ds_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(dir);
  }
  // Runs after a failed assertion too, so the written files do not pile up.
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = (dir / name).string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Reads at most n bytes and trims the result to what was there, so a large n such as 1 << 20
  // gives the whole of a shorter file.
  static std::string Head(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
  }
  // The same file without its fact chunk (some writers leave it out).
  static std::string WithoutFact(std::string wav) {
    const size_t at = wav.find("fact");
    // The chunk is 12 bytes: tag, size and a 4-byte sample count. If there were no such chunk,
    // erase would throw and fail the test.
    wav.erase(at, 12);
    // The RIFF size must shrink with the file, or the header would claim 12 bytes too many.
    const uint32_t riff = static_cast<uint32_t>(wav.size() - 8);
    std::string size;
    Put32(size, riff);
    wav.replace(4, 4, size);
    return wav;
  }
  fs::path dir;
};

TEST_F(ClipFiles, LengthComesFromTheHeader) {
  struct Case {
    std::string what, file;
    float length;
    int frequency, channels;
  };
  // For the ADPCM file the fact chunk gives the true 0.5 s, 11025 samples. Without it only whole
  // blocks can be counted: 22 * 505 = 11110 samples, about 0.504 s. The Ogg length is written as a
  // sample count because 1.25 itself is off by more than the tolerance of 1e-5.
  const Case cases[] = {
      {"wav from sox", Fixture("beep_750ms.wav"), 0.75f, 8000, 1},
      {"ogg vorbis from sox", Fixture("chime_1250ms.ogg"), 27562.0f / 22050, 22050, 1},
      {"stereo 16 bit, a list chunk first", Write("s.wav", Wav(44100, 2, 16, 22050)), 0.5f, 44100, 2},
      {"data size left open", Write("open.wav", Wav(16000, 1, 16, 4000, true)), 0.25f, 16000, 1},
      {"4-bit IMA ADPCM from sox: the fact chunk", Fixture("tone_adpcm.wav"), 0.5f, 22050, 1},
      {"ADPCM without a fact chunk: 22 blocks of 505", Write("nofact.wav", WithoutFact(Head(Fixture("tone_adpcm.wav"), 1 << 20))),
       22 * 505 / 22050.0f, 22050, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(AudioClip::ReadInfo(c.file, clip, error)) << error;
    EXPECT_NEAR(clip.length, c.length, 1e-5f);
    EXPECT_EQ(clip.frequency, c.frequency);
    EXPECT_EQ(clip.channels, c.channels);
  }
}

TEST_F(ClipFiles, BadFilesAreClearErrors) {
  const std::string ogg = Head(Fixture("chime_1250ms.ogg"), 1 << 20);
  std::string notVorbis = ogg;
  // The new word is as long as the old one, so nothing after it in the file moves.
  notVorbis.replace(notVorbis.find("vorbis"), 6, "theora");
  struct Case {
    std::string what, file, error;
  };
  // The cut at 36 bytes falls right behind the fmt chunk: 12 bytes of RIFF header, 8 of chunk
  // header and 16 of format.
  const Case cases[] = {
      {"missing", (dir / "none.wav").string(), "no such file"},
      {"text", Write("notes.wav", "just some words, not a sound at all"), "not a WAV or Ogg Vorbis sound"},
      {"empty", Write("empty.ogg", ""), "not a WAV or Ogg Vorbis sound"},
      {"wav without data", Write("cut.wav", Wav(8000, 1, 8, 100).substr(0, 36)), "damaged WAV file"},
      {"ogg cut after its headers", Write("cut.ogg", ogg.substr(0, 3000)), "damaged Ogg file (no sound pages)"},
      {"ogg of something else", Write("video.ogg", notVorbis), "not Vorbis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(AudioClip::ReadInfo(c.file, clip, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(ClipAssets, LoadThroughTheAssetCacheByContentPath) {
  ds::Assets::SetContentRoot(DS_FIXTURES);
  std::string error;
  auto clip = ds::Assets::Load<AudioClip>("audio/chime_1250ms.ogg", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name, "chime_1250ms");
  EXPECT_EQ(clip->path, "audio/chime_1250ms.ogg");
  // Compares pointers: the second load must return the same clip, not an equal one.
  EXPECT_EQ(clip, ds::Assets::Load<AudioClip>("audio/chime_1250ms.ogg", error));
  EXPECT_FALSE(ds::Assets::Load<AudioClip>("audio/nothing.wav", error));
  EXPECT_EQ(error, "sound 'audio/nothing.wav': no such file");
  // The content root is shared by the whole process, so it is set back for the tests that follow.
  ds::Assets::SetContentRoot("content");
}

}  // namespace
