/*
 * Plays clips through the current audio backend in two settings: with no usable device, where
 * playing time follows the stepped game clock, and on SDL's dummy driver, where it follows the
 * real clock. The driver hint is set before Install, since Install acts on it. The backend, the
 * content root and the log lines are shared by the whole process, so TearDown puts back the
 * backend and the hint.
 */
#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "sdl_fixture.h"

namespace sdl_test {
namespace {

// The content root stays on the sdl fixtures after this returns. A failed load is recorded but
// does not end the test.
std::shared_ptr<ds::AudioClip> Clip(const std::string& path) {
  ds::Assets::SetContentRoot(std::string(DS_FIXTURES) + "/sdl");
  std::string error;
  auto c = ds::Assets::Load<ds::AudioClip>(path, error);
  EXPECT_TRUE(c) << error;
  return c;
}

class AudioTest : public SdlTest {
 public:
  void TearDown() override {
    SdlTest::TearDown();  // sources stop before the device goes
    ds::SdlAudio::Uninstall();
    // Clears the driver choice so that a later test in the same process does not inherit it.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  }
  ds::AudioSource* Source(const std::string& name) {
    auto* s = ds::World::Get().Create(name, canvasObj)->AddComponent<ds::AudioSource>();
    // Keeps the first Step from starting the clip, so that the explicit Play sets the start time.
    s->playOnAwake = false;
    return s;
  }
  // Waits (real time, bounded) until `done` holds.
  template <class F>
  static bool WaitFor(F done, double seconds) {
    // The steady clock ignores changes to the system time. The condition is tried before the
    // deadline, so one that already holds succeeds even with a limit of 0.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
};

TEST_F(AudioTest, WithoutASoundDeviceSoundsKeepTheirTimingAndOneLineIsLogged) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-device");
  // A failed Install still has to leave a backend that works: the cast below expects the headless
  // one.
  EXPECT_FALSE(ds::SdlAudio::Install());
  int lines = 0;
  for (const auto& l : ds::Debug::Lines()) lines += l.find("sound: no sound device") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_NE(dynamic_cast<ds::HeadlessAudio*>(&ds::AudioBackend::Current()), nullptr);
  ds::AudioSource* s = Source("Speaker");
  s->clip = Clip("sounds/ding.wav");  // 0.3 s
  Step();
  s->Play();
  // Ten steps must stay under the clip's 0.3 s and twenty must reach it, which holds for a step of
  // roughly 15 to 30 ms. Nothing sleeps here, so real time plays no part.
  Step(10);
  EXPECT_TRUE(s->IsPlaying());
  Step(10);
  EXPECT_FALSE(s->IsPlaying()) << "over after its length of game time";
}

TEST_F(AudioTest, OnADeviceAClipIsPlayingExactlyWhileItSounds) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // a device that plays at real speed, silently
  ASSERT_TRUE(ds::SdlAudio::Install()) << (ds::Debug::Lines().empty() ? "" : ds::Debug::Lines().back());
  // The concrete type is needed for mixerChannels(). A cast to a reference throws if another
  // backend is current, which fails the test.
  auto& mixer = dynamic_cast<ds::SdlAudio&>(ds::AudioBackend::Current());
  ds::AudioSource* s = Source("Speaker");
  s->clip = Clip("sounds/ding.wav");  // 0.3 s
  Step();
  const auto start = std::chrono::steady_clock::now();
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  // A one-shot plays over it on a channel of its own; the main clip goes on.
  s->PlayOneShot(Clip("sounds/chime.ogg"));
  EXPECT_TRUE(s->IsPlaying());
  ASSERT_TRUE(WaitFor([&] { return !s->IsPlaying(); }, 5));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Only the lower bound is tight, 0.1 s under the clip's length; a slow machine can only make the
  // wait longer.
  EXPECT_GT(took, 0.2) << "it sounded for about its length";
  // Stop ends it at once; a looping clip plays until stopped.
  s->loop = true;
  s->Play();
  // Longer than the 0.3 s clip, so still playing afterwards means that it went round again.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  // All channels busy: more are opened rather than one cut off.
  std::vector<int> plays;
  // All 40 are started before the first is checked, so a channel taken from an earlier play would
  // show up as an id that has stopped.
  for (int i = 0; i < 40; ++i) plays.push_back(mixer.Play(Clip("sounds/chime.ogg"), true, 0.1f));
  for (int id : plays) EXPECT_TRUE(mixer.IsPlaying(id));
  EXPECT_GE(mixer.mixerChannels(), 40);
  mixer.StopAll();
  for (int id : plays) EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST_F(AudioTest, SpokenClipsInImaAdpcmPlayThroughTheMixerForTheirLength) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  ASSERT_TRUE(ds::SdlAudio::Install());
  // This fixture lies beside the sdl folder, so Clip(), which resets the root, is not used.
  ds::Assets::SetContentRoot(std::string(DS_FIXTURES) + "/audio");
  std::string error;
  auto clip = ds::Assets::Load<ds::AudioClip>("tone_adpcm.wav", error);  // 0.5 s, as make-content writes speech
  ASSERT_TRUE(clip) << error;
  EXPECT_NEAR(clip->length, 0.5f, 1e-4f);
  ds::AudioSource* s = Source("Voice");
  s->clip = clip;
  Step();
  const auto start = std::chrono::steady_clock::now();
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  ASSERT_TRUE(WaitFor([&] { return !s->IsPlaying(); }, 5));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A decoder that dropped more than a fifth of the 0.5 s would end before this bound.
  EXPECT_GT(took, 0.4) << "decoded to its whole length, not cut short";
  for (const auto& l : ds::Debug::Lines()) EXPECT_EQ(l.find("cannot play"), std::string::npos) << l;
}

TEST_F(AudioTest, AFileThatCannotBeDecodedIsNamedOnceAndDoesNotPlay) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  ASSERT_TRUE(ds::SdlAudio::Install());
  // Built by hand because Load would report the failure itself; this way the error is first met in
  // Play.
  auto clip = std::make_shared<ds::AudioClip>();
  clip->path = "sounds/none.wav";
  clip->length = 1;
  // 0 means that nothing was started. The second call checks that the failure is remembered and
  // not logged again.
  EXPECT_EQ(ds::AudioBackend::Current().Play(clip, false, 1), 0);
  EXPECT_EQ(ds::AudioBackend::Current().Play(clip, false, 1), 0);
  int lines = 0;
  for (const auto& l : ds::Debug::Lines()) lines += l.find("sounds/none.wav: cannot play the sound") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace sdl_test
