/*
 * Plays real clips through the SDL_mixer backend and reads the result back from the backend and
 * from SDL_mixer itself. Ordinary clips and one-shots each take a mixer channel, listed by
 * channelsOf, while a streamed clip uses the single music stream, whose owner is streamingSource.
 * The tests pass source ids such as 1 and 7 directly, without any AudioSource. The fixture may
 * fail to open a device, so each test must check `mixer` before using it.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace roll;
namespace fs = std::filesystem;

namespace {

/// The mixer on SDL's silent "dummy" device, with a few seconds of 16-bit PCM on disk. The
/// device plays in real time, so the clips here are long enough to outlast each test.
class SdlMixerTest : public ::testing::Test {
protected:
  SdlMixerTest() {
    // SDL reads the variable when it opens audio, so it has to be set before Open.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixer = SdlMixerAudioBackend::Open(&error);
    file = fs::temp_directory_path() / ("roll_mixer_" + std::to_string(::getpid()) + ".wav");
    WriteWav(file, 22050, 10);
    clip = AudioClip::LoadWav(file);
  }
  ~SdlMixerTest() override {
    // Members are destroyed in reverse order, which would free `clip` first. The mixer is closed
    // here by hand so that it never outlives a clip it may still be playing.
    mixer.reset();
    fs::remove(file);
  }

  static void WriteWav(const fs::path& p, int rate, int seconds) {
    const std::uint32_t data = static_cast<std::uint32_t>(rate * 2 * seconds);
    std::vector<unsigned char> b;
    auto u32 = [&](std::uint32_t x) {
      for (int i = 0; i < 4; ++i) b.push_back((x >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](int x) {
      b.push_back(x & 0xFF);
      b.push_back((x >> 8) & 0xFF);
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // 36 is what the RIFF size counts besides the samples: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header.
    u32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(data);
    b.resize(b.size() + data, 0);
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  }

  // Filled in by Open and shown as the reason when a test is skipped.
  std::string error;
  std::unique_ptr<SdlMixerAudioBackend> mixer;
  fs::path file;
  std::unique_ptr<AudioClip> clip;
};

}  // namespace

TEST_F(SdlMixerTest, ClipAndOneShotsPlayOnChannelsOfTheirOwn) {
  if (!mixer) GTEST_SKIP() << "no dummy sound device: " << error;
  mixer->SetVolume(1, 0.5f);
  mixer->Play(1, *clip, true);
  mixer->PlayOneShot(1, *clip, 0.5f);
  mixer->PlayOneShot(1, *clip, 1.0f);
  auto ch = mixer->channelsOf(1);
  ASSERT_EQ(ch.size(), 3u);
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_FALSE(mixer->IsPlaying(2));
  // A volume of -1 only asks for the current one. Full volume is 128, so the clip at 0.5 reads 64,
  // and the one-shots read 128 * 0.5 * 0.5 = 32 and 128 * 0.5 * 1 = 64. They are compared as a
  // sum, so their channel order does not matter.
  EXPECT_EQ(Mix_Volume(ch[0], -1), 64);
  EXPECT_EQ(Mix_Volume(ch[1], -1) + Mix_Volume(ch[2], -1), 32 + 64);

  mixer->SetMute(1, true);
  for (int c : ch) EXPECT_EQ(Mix_Volume(c, -1), 0);
  mixer->SetMute(1, false);

  // Playing again replaces the clip but keeps the one-shots.
  mixer->Play(1, *clip, false);
  EXPECT_EQ(mixer->channelsOf(1).size(), 3u);

  mixer->Pause(1);
  EXPECT_FALSE(mixer->IsPlaying(1));
  mixer->UnPause(1);
  EXPECT_TRUE(mixer->IsPlaying(1));
  mixer->SetPaused(true);
  EXPECT_FALSE(mixer->IsPlaying(1));
  mixer->SetPaused(false);
  EXPECT_TRUE(mixer->IsPlaying(1));

  mixer->Stop(1);
  EXPECT_FALSE(mixer->IsPlaying(1));
  EXPECT_TRUE(mixer->channelsOf(1).empty());
}

TEST_F(SdlMixerTest, MoreChannelsAreMadeWhenAllAreBusy) {
  if (!mixer) GTEST_SKIP() << "no dummy sound device: " << error;
  // Passing -1 returns the number of channels without changing it. If that is 8, the loop starts
  // 13 one-shots, and the 10 s clip keeps them all busy while they are counted.
  const int start = Mix_AllocateChannels(-1);
  for (int i = 0; i < start + 5; ++i) mixer->PlayOneShot(7, *clip, 1);
  EXPECT_EQ(static_cast<int>(mixer->channelsOf(7).size()), start + 5);
  mixer->Release(7);
  EXPECT_FALSE(mixer->IsPlaying(7));
}

TEST_F(SdlMixerTest, ClipWithoutAFilePlaysNothing) {
  if (!mixer) GTEST_SKIP() << "no dummy sound device: " << error;
  // Create gives a clip a name and a length but no file to play from, so the backend warns with
  // the clip's name instead.
  auto made = AudioClip::Create("synth", 1);
  log::Capture log;
  mixer->Play(3, *made, false);
  EXPECT_FALSE(mixer->IsPlaying(3));
  EXPECT_TRUE(log.Contains(log::Level::Warn, "audio", "synth"));
}

TEST_F(SdlMixerTest, MusicStreamsAndFollowsVolumeMuteMasterAndPause) {
  if (!mixer) GTEST_SKIP() << "no dummy sound device: " << error;
  auto music = AudioClip::Load(fs::path(ROLL_CONTENT_DIR) / "audio" / "menu_music.ogg");
  music->SetStream(true);
  mixer->Preload(*music);
  mixer->Play(1, *music, true);
  EXPECT_EQ(mixer->streamingSource(), 1u);
  EXPECT_TRUE(mixer->channelsOf(1).empty()) << "no mixer channel: the music stream";
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_TRUE(Mix_PlayingMusic());

  mixer->SetVolume(1, 0.5f);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  mixer->SetMasterVolume(0.5f);
  // Source and master volume multiply: 128 * 0.5 * 0.5 = 32, a quarter of the maximum.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4) << "the listener's volume covers the music";
  mixer->SetMute(1, true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_TRUE(mixer->IsPlaying(1)) << "muted music runs on";
  mixer->SetMute(1, false);

  mixer->SetPaused(true);
  EXPECT_TRUE(Mix_PausedMusic());
  EXPECT_FALSE(mixer->IsPlaying(1));
  mixer->SetPaused(false);
  EXPECT_FALSE(Mix_PausedMusic());

  // One-shots of the same source still take channels of their own.
  mixer->PlayOneShot(1, *clip, 1);
  // Only the one-shot is counted, since the music holds no channel.
  EXPECT_EQ(mixer->channelsOf(1).size(), 1u);

  // A streamed clip on another source takes the stream over.
  mixer->Play(2, *music, true);
  EXPECT_EQ(mixer->streamingSource(), 2u);
  mixer->Stop(2);
  // Id 0 stands for no source, so it can't be used for a real one.
  EXPECT_EQ(mixer->streamingSource(), 0u);
  EXPECT_FALSE(Mix_PlayingMusic());
}
