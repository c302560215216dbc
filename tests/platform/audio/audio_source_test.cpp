/*
 * Checks an audio source against a headless backend, where the end of a sound follows from game
 * time. Each test gets a new backend and one speaker with a 0.75 s clip, then moves time with
 * Frames and compares IsPlaying, time and the list of sounds in the backend. The clips are built
 * in memory with just a path and a length.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio.h"
#include "platform/core/engine.h"
#include "support/world_fixture.h"

namespace {

using namespace ds;

std::shared_ptr<AudioClip> Clip(const std::string& path, float length) {
  auto c = std::make_shared<AudioClip>();
  c->path = path;
  c->length = length;
  return c;
}

class Sources : public dstest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    AudioBackend::Install(nullptr);  // a fresh headless model
    speaker = World::Get().Create("Speaker");
    source = speaker->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = Clip("sounds/step.wav", 0.75f);
  }
  static std::vector<HeadlessAudio::Sounding> Playing() {
    // The cast is to a reference, so another kind of backend throws here instead of giving an
    // empty list.
    return dynamic_cast<HeadlessAudio&>(AudioBackend::Current()).Playing();
  }
  Object* speaker = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(Sources, PlaysForExactlyTheClipLengthOfGameTime) {
  struct Case {
    double dt;
    int framesStillPlaying;  // after Play; the next frame it has ended
  };
  // Reaching the end counts as ended. At 1/60 s, 44 frames are 0.733 s and frame 45 lands on 0.75;
  // at 0.1 s, 7 frames are 0.7 s and the eighth passes the end.
  for (const Case& c : {Case{1.0 / 60, 44}, Case{0.1, 7}, Case{0.25, 2}, Case{0.75, 0}}) {
    SCOPED_TRACE("dt " + std::to_string(c.dt));
    Frames(3, c.dt);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frames(c.framesStillPlaying, c.dt);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->time(), c.framesStillPlaying * c.dt, 1e-5);
    Frames(1, c.dt);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->time(), 0);
  }
}

TEST_F(Sources, IsPlayingFollowsPlayStopAndLoopOverSeededFrames) {
  Random::InitState(20240611);
  double started = -1;  // -1: stopped
  bool looping = false;
  for (int frame = 0; frame < 2000; ++frame) {
    Frames(1, Random::Range(0.005f, 0.05f));
    // Only 0 and 1 act; on other draws the source runs on, so sounds have time to reach their end
    // by themselves.
    const int action = Random::Range(0, 40);
    if (action == 0) {
      source->loop = looping = Random::Range(0, 2) == 1;
      source->Play();
      started = Time::Exact();
    } else if (action == 1) {
      source->Stop();
      started = -1;
    }
    const double elapsed = Time::Exact() - started;
    // The small slack counts a sum of frames that lands on 0.75 within rounding as ended. When
    // looping, the expected time wraps: 1.6 s in gives 0.1.
    const bool sounding = started >= 0 && (looping || elapsed + 1e-6 < 0.75);
    ASSERT_EQ(source->IsPlaying(), sounding) << "frame " << frame << ", " << elapsed << " s in";
    if (sounding) {
      ASSERT_NEAR(source->time(), looping ? std::fmod(elapsed, 0.75) : elapsed, 1e-4);
    }
  }
}

TEST_F(Sources, OneShotsPlayOverTheClipWithoutTouchingIt) {
  auto chime = Clip("sounds/chime.ogg", 1.25f);
  source->PlayOneShot(chime);
  EXPECT_FALSE(source->IsPlaying()) << "a one-shot alone is not the clip playing";
  EXPECT_EQ(Playing().size(), 1u);

  Frames(6, 0.1);
  source->Play();
  Frames(2, 0.1);
  source->PlayOneShot(chime, 0.5f);
  EXPECT_EQ(source->clip->path, "sounds/step.wav");
  EXPECT_TRUE(source->IsPlaying());
  // The first chime began 0.8 s ago and lasts 1.25 s, so it still sounds beside the clip and the
  // second chime.
  ASSERT_EQ(Playing().size(), 3u);
  EXPECT_NEAR(source->time(), 0.2, 1e-5) << "the clip went on from where it was";

  Frames(6, 0.1);  // 0.8 s: the clip has ended, the second chime goes on
  EXPECT_FALSE(source->IsPlaying());
  // 1.4 s after the first chime began: it ended at 1.25, the clip at 1.35, and the second chime
  // runs to 2.05.
  ASSERT_EQ(Playing().size(), 1u);
  EXPECT_EQ(Playing()[0].path, "sounds/chime.ogg");
  EXPECT_FLOAT_EQ(Playing()[0].volume, 0.5f);

  source->Play();
  source->Stop();  // ends the one-shots too
  EXPECT_TRUE(Playing().empty());
}

TEST_F(Sources, FollowsItsObjectAndItsVolume) {
  source->playOnAwake = true;
  source->loop = true;
  speaker->SetActive(false);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(Debug::Contains("AudioSource.Play: 'Speaker' is not active"));

  speaker->SetActive(true);  // play on awake: each time it comes on
  EXPECT_TRUE(source->IsPlaying());
  source->volume = 0.4f;
  Frames(1);
  ASSERT_EQ(Playing().size(), 1u);
  EXPECT_FLOAT_EQ(Playing()[0].volume, 0.4f);
  source->mute = true;
  Frames(1);
  EXPECT_FLOAT_EQ(Playing()[0].volume, 0);
  EXPECT_TRUE(source->IsPlaying()) << "muted still plays";

  speaker->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(Playing().empty());
  speaker->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  // A looping clip does not end by itself, so only the destroyed object can have emptied the list.
  Destroy(speaker);
  EXPECT_TRUE(Playing().empty());
}

}  // namespace
