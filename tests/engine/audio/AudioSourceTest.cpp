#include "AudioFixture.h"

#include "engine/core/Log.h"

#include <vector>

using namespace roll;
using Op = AudioCall::Op;

namespace {

/// Plays a one-shot from its Update on given frames, as game code does.
class Shooter : public Component {
public:
  AudioSource* source = nullptr;
  AudioClip* clip = nullptr;
  std::vector<std::int64_t> frames;
  // Shooting from Update makes the call land inside a frame, so the recorded frame number is the
  // one listed in `frames`.
  void Update() override {
    for (auto f : frames)
      if (f == Time::frameCount()) source->PlayOneShot(clip, 0.5f);
  }
};

}  // namespace

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
  auto clip = Clip(2);
  // Two frames go by first so that the recorded frame, 2, can't be mistaken for a default of 0.
  loop.RunFrames(2);
  AudioSource* s = AddSource(clip.get());
  auto plays = backend.Calls(Op::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].frame, 2);
  EXPECT_EQ(plays[0].clip, clip.get());
  EXPECT_FALSE(plays[0].flag);
  EXPECT_TRUE(s->isPlaying());

  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  // Disabling stops the clip in the backend rather than pausing it, and enabling issues a fresh
  // Play.
  EXPECT_EQ(backend.Calls(Op::Stop).size(), 1u);
  s->SetEnabled(true);
  EXPECT_EQ(backend.Calls(Op::Play).size(), 2u);

  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, WithoutPlayOnAwakeNothingPlaysUntilAsked) {
  auto clip = Clip(2);
  AudioSource* s = AddSource(clip.get(), false, true);
  EXPECT_TRUE(backend.Calls(Op::Play).empty());
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  auto plays = backend.Calls(Op::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(plays[0].flag) << "loop reaches the backend";
}

TEST_F(AudioTest, DisabledSourceRefusesToPlay) {
  auto clip = Clip(1);
  AudioSource* s = AddSource(clip.get(), false);
  s->SetEnabled(false);
  log::Capture log;
  s->Play();
  s->PlayOneShot(clip.get());
  EXPECT_TRUE(backend.Calls(Op::Play).empty());
  EXPECT_TRUE(backend.Calls(Op::PlayOneShot).empty());
  // The warning carries the name of the object, which AddSource calls "Speaker".
  EXPECT_TRUE(log.Contains(log::Level::Warn, "audio", "Speaker"));
}

TEST_F(AudioTest, IsPlayingEndsOnceTheClipLengthHasPassed) {
  auto clip = Clip(0.5f);
  AudioSource* s = AddSource(clip.get());
  // Played between frames 0 and 1: after 30 frames of 1/60 s the half second is over.
  for (int frame = 1; frame <= 31; ++frame) {
    loop.RunFrame();
    EXPECT_EQ(s->isPlaying(), frame < 30) << "frame " << frame;
  }
}

TEST_F(AudioTest, ClipTimeIsRealTimeAndHeldByPause) {
  auto clip = Clip(0.5f);
  AudioSource* s = AddSource(clip.get());
  Time::SetTimeScale(0);  // a paused game still hears its sounds out
  // These 10 frames count although game time stands still. The 100 paused ones do not, so 19 more
  // make 29 of the clip's 30 frames and the next one ends it.
  loop.RunFrames(10);
  s->Pause();
  loop.RunFrames(100);
  EXPECT_FALSE(s->isPlaying()) << "a paused source is not playing";
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  loop.RunFrames(19);
  EXPECT_TRUE(s->isPlaying());
  loop.RunFrame();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopingClipGoesOnUntilStopped) {
  auto clip = Clip(0.1f);
  AudioSource* s = AddSource(clip.get(), true, true);
  loop.RunFrames(100);
  EXPECT_TRUE(s->isPlaying());
  s->SetLoop(false);
  EXPECT_TRUE(backend.Calls(Op::SetLoop).back().flag == false);
  // Six frames are one whole clip length, so the pass under way has time to finish wherever the
  // loop had got to.
  loop.RunFrames(6);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndEndOnTheirOwn) {
  auto music = Clip(10, "music");
  auto hit = Clip(0.5f, "hit");
  AudioSource* s = AddSource(music.get(), false);
  auto* shooter = s->gameObject()->AddComponent<Shooter>();
  shooter->source = s;
  shooter->clip = hit.get();
  shooter->frames = {2, 11};

  // Each shot lasts 30 frames: the first from 2 to 32, the second from 11 to 41. The steps of 11,
  // 21 and 9 frames stop at 11, 32 and 41, where two, one and no shots are left.
  loop.RunFrames(11);
  auto shots = backend.Calls(Op::PlayOneShot);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].frame, 2);
  EXPECT_EQ(shots[1].frame, 11);
  EXPECT_EQ(shots[1].clip, hit.get());
  EXPECT_FLOAT_EQ(shots[1].value, 0.5f);
  EXPECT_EQ(backend.oneShotCount(s->sourceId()), 2);
  // The source's own clip was never started, so a one-shot alone makes the source count as
  // playing.
  EXPECT_TRUE(s->isPlaying());

  loop.RunFrames(21);  // frame 32: the first shot (frames 2 to 32) is over
  EXPECT_EQ(backend.oneShotCount(s->sourceId()), 1);
  EXPECT_TRUE(s->isPlaying());
  loop.RunFrames(9);
  EXPECT_FALSE(s->isPlaying());

  // A one-shot does not touch the source's own clip, and Stop ends both.
  s->Play();
  s->PlayOneShot(hit.get());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(backend.oneShotCount(s->sourceId()), 0);
}

TEST_F(AudioTest, VolumeAndMuteReachTheBackend) {
  auto clip = Clip(1);
  AudioSource* s = AddSource(clip.get(), false);
  s->SetVolume(0.3f);
  s->Play();  // the handle is made here, with the volume and mute handed over first
  ASSERT_GE(backend.calls().size(), 3u);
  EXPECT_EQ(backend.calls()[0].op, Op::SetVolume);
  EXPECT_FLOAT_EQ(backend.calls()[0].value, 0.3f);
  EXPECT_EQ(backend.calls()[1].op, Op::SetMute);
  EXPECT_FALSE(backend.calls()[1].flag);
  EXPECT_EQ(backend.calls()[2].op, Op::Play);

  const struct { float given, expected; } volumes[] = {{0.8f, 0.8f}, {1.5f, 1.0f}, {-0.2f, 0.0f}};
  for (auto v : volumes) {
    s->SetVolume(v.given);
    EXPECT_FLOAT_EQ(s->volume(), v.expected);
    EXPECT_FLOAT_EQ(backend.Calls(Op::SetVolume).back().value, v.expected);
    EXPECT_FLOAT_EQ(backend.volume(s->sourceId()), v.expected);
  }

  s->SetMute(true);
  EXPECT_TRUE(backend.Calls(Op::SetMute).back().flag);
  EXPECT_TRUE(backend.mute(s->sourceId()));
  EXPECT_TRUE(s->isPlaying()) << "a muted source goes on playing";
}

TEST_F(AudioTest, NewClipStopsTheOldOne) {
  auto a = Clip(5, "a");
  auto b = Clip(5, "b");
  AudioSource* s = AddSource(a.get());
  s->SetClip(b.get());
  // Changing the clip stops playback and does not start the new one; that takes another Play.
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_EQ(backend.Calls(Op::Play).back().clip, b.get());
}

TEST_F(AudioTest, DestroyedSourceIsReleased) {
  auto clip = Clip(5);
  AudioSource* s = AddSource(clip.get());
  // The id is copied now because the source is gone once the frame below has run.
  const AudioSourceId id = s->sourceId();
  ASSERT_NE(id, 0u);
  Object::Destroy(s->gameObject());
  // Destroy takes effect during the next frame, so until then the sound goes on and nothing is
  // released.
  EXPECT_TRUE(backend.IsPlaying(id));
  loop.RunFrame();
  auto released = backend.Calls(Op::Release);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].source, id);
  EXPECT_FALSE(backend.IsPlaying(id));
}

TEST_F(AudioTest, ListenerVolumeAndPauseReachTheBackend) {
  auto clip = Clip(0.5f);
  AudioSource* s = AddSource(clip.get());

  AudioListener::SetVolume(0.25f);
  EXPECT_FLOAT_EQ(backend.Calls(Op::SetMasterVolume).back().value, 0.25f);
  AudioListener::SetVolume(3);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FLOAT_EQ(backend.masterVolume(), 1.0f);

  AudioListener::SetPause(true);
  EXPECT_TRUE(backend.Calls(Op::SetPaused).back().flag);
  // None of these 100 frames count towards the clip, so it still has its full 30 to play
  // afterwards.
  loop.RunFrames(100);
  AudioListener::SetPause(false);
  EXPECT_TRUE(s->isPlaying()) << "the listener's pause holds every clip";
  loop.RunFrames(30);
  EXPECT_FALSE(s->isPlaying());

  // A backend set later gets the listener's state at once.
  AudioListener::SetVolume(0.5f);
  RecordingAudioBackend other;
  AudioSystem::SetBackend(&other);
  EXPECT_FLOAT_EQ(other.masterVolume(), 0.5f);
  // `other` is local to this test, so it is detached before it goes out of scope and leaves
  // AudioSystem with a dangling pointer.
  AudioSystem::SetBackend(nullptr);
}
