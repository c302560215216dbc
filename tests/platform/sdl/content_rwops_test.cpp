/*
 * Reads the same content files by four ways, a folder or an archive, each through the C++ file API
 * or SDL's own, and expects SDL's picture, sound and font libraries to get the same result from
 * every one. SetUp packs the fixture files into a temporary archive; a test then loops over Ways,
 * and Use switches the process-wide file API and content root before anything is opened. TearDown
 * puts those settings back and removes the archive.
 */
#include "platform/backend/sdl/content_rwops.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/audio_backend.h"
#include "platform/backend/sdl/font_set.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/content/font_files.h"
#include "platform/core/content_archive.h"
#include "platform/core/content_reader.h"
#include "sdl_fixture.h"

namespace sdl_test {
namespace {

namespace fs = std::filesystem;
const std::string kFixture = std::string(DS_FIXTURES) + "/sdl";
const char* const kFiles[] = {"pictures/park.png", "sounds/ding.wav", "sounds/chime.ogg"};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The SDL fixture's pictures and sounds, as its folder and as an archive,
// each read once through the C++ file API and once through SDL's files.
class SdlStreams : public SdlTest {
 public:
  void SetUp() override {
    SdlTest::SetUp();
    std::vector<ds::ArchiveFile> files;
    for (const char* f : kFiles) files.push_back({f, Slurp(kFixture + "/" + f)});
    std::string bytes, error;
    ASSERT_TRUE(ds::BuildArchive(files, bytes, error)) << error;
    pack = (fs::temp_directory_path() / ("ds_sdl_pack_" + std::to_string(getpid()))).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // archive before a test opens it. The process id in the name keeps test processes running side
    // by side from sharing a file.
    std::ofstream(pack, std::ios::binary) << bytes;
  }
  void TearDown() override {
    SdlTest::TearDown();
    // The mixer test uninstalls after each way too, but a failed ASSERT leaves its loop early, so
    // it is done here as well.
    ds::SdlAudio::Uninstall();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    ds::UseSdlFiles(false);
    ds::Assets::SetContentRoot("content");
    fs::remove(pack);
  }
  struct Way {
    std::string location;
    bool sdlFiles;
  };
  std::vector<Way> Ways() const { return {{kFixture, false}, {kFixture, true}, {pack, false}, {pack, true}}; }
  static void Use(const Way& w) {
    ds::UseSdlFiles(w.sdlFiles);
    // An ASSERT inside a helper returns from the helper only: the test is marked as failed, but
    // the caller carries on.
    ASSERT_TRUE(ds::Assets::SetContentRoot(w.location));
  }
  std::string pack;
};

TEST_F(SdlStreams, ThePictureLibraryDecodesTheSamePixelsFromEverySource) {
  SDL_Surface* want = IMG_Load((kFixture + "/pictures/park.png").c_str());
  ASSERT_TRUE(want) << IMG_GetError();
  // Whole rows are compared, pitch times height, so the format and the size in bytes are asserted
  // to be equal before the contents are.
  const std::string wantPixels(static_cast<const char*>(want->pixels), static_cast<size_t>(want->pitch * want->h));
  for (const Way& w : Ways()) {
    SCOPED_TRACE(w.location + (w.sdlFiles ? " through SDL's files" : ""));
    Use(w);
    std::string error;
    SDL_RWops* rw = ds::OpenContentRWops("pictures/park.png", error);
    ASSERT_TRUE(rw) << error;
    // The 1 hands the stream over: SDL_image closes it whether or not the picture decodes, so
    // there is no SDL_RWclose here.
    SDL_Surface* got = IMG_Load_RW(rw, 1);
    ASSERT_TRUE(got) << IMG_GetError();
    ASSERT_EQ(got->format->format, want->format->format);
    ASSERT_EQ(got->pitch * got->h, want->pitch * want->h);
    EXPECT_EQ(std::string(static_cast<const char*>(got->pixels), static_cast<size_t>(got->pitch * got->h)), wantPixels);
    SDL_FreeSurface(got);
  }
  SDL_FreeSurface(want);
}

TEST_F(SdlStreams, TheRWopsSeeksAndReadsWholeObjectsLikeSdlsOwn) {
  const std::string bytes = Slurp(kFixture + "/sounds/ding.wav");
  for (const Way& w : Ways()) {
    SCOPED_TRACE(w.location + (w.sdlFiles ? " through SDL's files" : ""));
    Use(w);
    std::string error;
    SDL_RWops* rw = ds::OpenContentRWops("sounds/ding.wav", error);
    ASSERT_TRUE(rw) << error;
    EXPECT_EQ(SDL_RWsize(rw), static_cast<Sint64>(bytes.size()));
    char buf[16];
    EXPECT_EQ(SDL_RWseek(rw, 8, RW_SEEK_SET), 8);
    // A WAV file has RIFF and a four-byte size first, so the form name WAVE stands at bytes 8 to
    // 11.
    ASSERT_EQ(SDL_RWread(rw, buf, 4, 1), 1u);
    EXPECT_EQ(std::string(buf, 4), "WAVE");
    // Four bytes left: one whole object of three, and the position after it.
    EXPECT_EQ(SDL_RWseek(rw, -4, RW_SEEK_END), static_cast<Sint64>(bytes.size() - 4));
    EXPECT_EQ(SDL_RWread(rw, buf, 3, 2), 1u);
    EXPECT_EQ(SDL_RWtell(rw), static_cast<Sint64>(bytes.size() - 1));
    // One byte is left here, so five forward would land four past the end, and the seek has to
    // fail.
    EXPECT_EQ(SDL_RWseek(rw, 5, RW_SEEK_CUR), -1);
    EXPECT_EQ(SDL_RWwrite(rw, "x", 1, 1), 0u) << "content is read-only";
    EXPECT_EQ(SDL_RWclose(rw), 0);
  }
  std::string error;
  // In the fixture folder this path leads back to a file that exists, so the error text shows it
  // is refused for its form and not as missing.
  EXPECT_FALSE(ds::OpenContentRWops("../sdl/sounds/ding.wav", error));
  EXPECT_EQ(error, "not a content path (a '.' or '..' part)");
}

TEST_F(SdlStreams, TheMixerDecodesTheSameSoundFromEverySource) {
  // SDL reads the hint when audio is opened, so it is set before Install. The dummy driver needs
  // no sound device.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  size_t want = 0;
  for (const Way& w : Ways()) {
    SCOPED_TRACE(w.location + (w.sdlFiles ? " through SDL's files" : ""));
    Use(w);
    ASSERT_TRUE(ds::SdlAudio::Install());
    auto& mixer = dynamic_cast<ds::SdlAudio&>(ds::AudioBackend::Current());
    std::string error;
    auto clip = ds::Assets::Load<ds::AudioClip>("sounds/chime.ogg", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NE(mixer.Play(clip, false, 1), 0);
    EXPECT_GT(mixer.decodedBytes(), 0u);
    // The first way sets the byte count that the other three must match.
    if (want == 0) want = mixer.decodedBytes();
    EXPECT_EQ(mixer.decodedBytes(), want);
    mixer.StopAll();
    ds::SdlAudio::Uninstall();
  }
}

// The fonts are the content's own, so a package brings them: no system
// font folder stands in for a missing one.
TEST_F(SdlStreams, FontsAreReadFromTheContentOnly) {
  const fs::path dir = fs::path(pack + "_dir");
  fs::create_directories(dir / "fonts");
  std::string where;
  for (bool sdlFiles : {false, true}) {
    Use({dir.string(), sdlFiles});
    // The fonts folder is still empty here, so a stream from either file API would have come from
    // somewhere else.
    EXPECT_FALSE(ds::FontSet::OpenFile(ds::fonts::kEmoji, where));
  }
  fs::create_symlink(fs::path(DS_SOURCE_DIR) / "content" / ds::fonts::kEmoji, dir / ds::fonts::kEmoji);
  for (bool sdlFiles : {false, true}) {
    Use({dir.string(), sdlFiles});
    auto s = ds::FontSet::OpenFile(ds::fonts::kEmoji, where);
    ASSERT_TRUE(s);
    EXPECT_EQ(where, (dir / ds::fonts::kEmoji).string());
    // The stream moves into the RWops, and from there to SDL_ttf, whose second argument of 1 makes
    // it close the RWops even when opening fails.
    SDL_RWops* rw = ds::ContentRWops(std::move(s));
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* f = TTF_OpenFontIndexRW(rw, 1, 109, 0);
    // An EXPECT, so that a failure still reaches TTF_Quit. A font that did open is closed before
    // that, as it must not outlive the library.
    EXPECT_TRUE(f) << TTF_GetError();
    if (f) TTF_CloseFont(f);
    TTF_Quit();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sdl_test
