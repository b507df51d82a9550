#include "AudioFixture.h"

#include "engine/EngineState.h"
#include "engine/audio/OggInfo.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace roll;
namespace fs = std::filesystem;

namespace {

/// The bytes of a WAV file, chunk by chunk.
class WavBytes {
public:
  // A negative `blockAlign` means "work it out": 2 channels of 16 bits give 2 * 16 / 8 = 4. Zero
  // or more is written as given, which is how a test makes a header that contradicts itself. The
  // byte rate follows from the block size either way.
  WavBytes& Format(std::uint16_t tag, int channels, int rate, int bits, int blockAlign = -1, bool extensible = false) {
    std::vector<unsigned char> f;
    if (blockAlign < 0) blockAlign = channels * bits / 8;
    U16(f, extensible ? 0xFFFE : tag);
    U16(f, channels);
    U32(f, rate);
    U32(f, rate * blockAlign);
    U16(f, blockAlign);
    U16(f, bits);
    if (extensible) {
      // The extension's size: 2 bytes of valid bits, 4 of channel mask and 16 of sub-format GUID
      // make 22.
      U16(f, 22);
      U16(f, bits);
      U32(f, 0);
      U16(f, tag);  // first two bytes of the sub-format GUID
      f.resize(f.size() + 14);
    }
    return Chunk("fmt ", f);
  }
  // `declared` is the size written in the chunk header, and 0 means the true size. Data(100, 1000)
  // therefore claims 1000 bytes and holds 100.
  WavBytes& Data(std::size_t bytes, std::uint32_t declared = 0) {
    std::vector<unsigned char> d(bytes, 0x11);
    return Chunk("data", d, declared ? declared : static_cast<std::uint32_t>(bytes));
  }
  // `id` must have at least four characters, as exactly four are copied. An odd body gets a zero
  // byte after it that the declared size leaves out, as RIFF requires: 3 bytes are declared as 3
  // but take up 4, and the next chunk starts on an even offset.
  WavBytes& Chunk(const char* id, const std::vector<unsigned char>& body, std::uint32_t declared = 0) {
    body_.insert(body_.end(), id, id + 4);
    U32(body_, declared ? declared : static_cast<std::uint32_t>(body.size()));
    body_.insert(body_.end(), body.begin(), body.end());
    if (body.size() & 1) body_.push_back(0);
    return *this;
  }
  std::vector<unsigned char> Bytes(const char* riff = "RIFF") const {
    std::vector<unsigned char> out(riff, riff + 4);
    // The RIFF size covers the four letters of "WAVE" and the chunks, but not its own 8-byte
    // header.
    U32(out, static_cast<std::uint32_t>(body_.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
  }

private:
  static void U16(std::vector<unsigned char>& v, int x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
  }
  static void U32(std::vector<unsigned char>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
  }
  std::vector<unsigned char> body_;
};

class WavFiles : public AudioTest {
protected:
  WavFiles() : dir(fs::temp_directory_path() / ("roll_audio_" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  ~WavFiles() override { fs::remove_all(dir); }

  fs::path Write(const std::string& name, const std::vector<unsigned char>& bytes) {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return p;
  }

  fs::path dir;
};

constexpr std::uint16_t kPcm = 1, kFloat = 3, kAdpcm = 2;

}  // namespace

TEST_F(WavFiles, ClipReadsLengthChannelsAndFrequency) {
  // The seconds are data bytes / (frequency * bytes per frame): 22000 / (22000 * 4) = 0.25 for the
  // 16-bit stereo clip, and 288000 / (48000 * 4) = 1.5 for the float one. The three-byte LIST
  // chunk makes the reader step over a pad byte before it finds the data.
  const struct {
    const char* name;
    WavBytes wav;
    int channels, frequency;
    double seconds;
    WavInfo::Encoding encoding;
  } cases[] = {
      {"pcm16_stereo", WavBytes().Format(kPcm, 2, 22000, 16).Data(22000), 2, 22000, 0.25, WavInfo::Encoding::Pcm},
      {"float_mono", WavBytes().Format(kFloat, 1, 48000, 32).Data(48000 * 4 * 3 / 2), 1, 48000, 1.5,
       WavInfo::Encoding::Float},
      {"pcm8_odd_chunk_first", WavBytes().Format(kPcm, 1, 8000, 8).Chunk("LIST", {1, 2, 3}).Data(4000), 1, 8000, 0.5,
       WavInfo::Encoding::Pcm},
      {"extensible_pcm24", WavBytes().Format(kPcm, 2, 44100, 24, -1, true).Data(44100 * 6), 2, 44100, 1.0,
       WavInfo::Encoding::Pcm},
  };
  for (const auto& c : cases) {
    auto clip = AudioClip::LoadWav(Write(std::string(c.name) + ".wav", c.wav.Bytes()));
    EXPECT_EQ(clip->channels(), c.channels) << c.name;
    EXPECT_EQ(clip->frequency(), c.frequency) << c.name;
    EXPECT_NEAR(clip->length(), c.seconds, 1e-6) << c.name;
    EXPECT_EQ(clip->info().encoding, c.encoding) << c.name;
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->diskPath(), dir / (std::string(c.name) + ".wav"));
  }
}

TEST_F(WavFiles, BrokenFilesAreContentErrorsWithTheReason) {
  // Each entry breaks one rule and expects part of the message. In "bad_block" 2 channels of 16
  // bits need 4 bytes per frame, but the header says 3. "no_format" lacks the data chunk as well,
  // and the missing format is the fault to be reported.
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* reason;
  } cases[] = {
      {"not_riff", WavBytes().Format(kPcm, 1, 8000, 16).Data(100).Bytes("RIFX"), "not a WAV file"},
      {"empty", {}, "not a WAV file"},
      {"adpcm", WavBytes().Format(kAdpcm, 1, 8000, 4).Data(100).Bytes(), "unsupported sample format"},
      {"float16", WavBytes().Format(kFloat, 1, 8000, 16).Data(100).Bytes(), "unsupported sample format"},
      {"bad_block", WavBytes().Format(kPcm, 2, 8000, 16, 3).Data(100).Bytes(), "inconsistent"},
      {"no_channels", WavBytes().Format(kPcm, 0, 8000, 16, 0).Data(100).Bytes(), "inconsistent"},
      {"data_cut_short", WavBytes().Format(kPcm, 1, 8000, 16).Data(100, 1000).Bytes(), "cut short (100 of 1000"},
      {"data_first", WavBytes().Data(100).Format(kPcm, 1, 8000, 16).Bytes(), "before the format"},
      {"no_data", WavBytes().Format(kPcm, 1, 8000, 16).Bytes(), "no data chunk"},
      {"no_format", WavBytes().Chunk("LIST", {1, 2}).Bytes(), "no format chunk"},
  };
  for (const auto& c : cases) {
    fs::path p = Write(std::string(c.name) + ".wav", c.bytes);
    try {
      AudioClip::LoadWav(p);
      ADD_FAILURE() << "no error for " << c.name;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), p.string()) << c.name;
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.name << ": " << e.reason();
    }
  }
  EXPECT_THROW(AudioClip::LoadWav(dir / "missing.wav"), ContentError);
}

TEST_F(WavFiles, ClipFromAFilePlaysForItsLength) {
  // 1200 bytes at 12000 bytes per second last 0.1 s, or 6 frames of 1/60 s: still playing after 5,
  // over after the sixth.
  auto clip = AudioClip::LoadWav(Write("beep.wav", WavBytes().Format(kPcm, 1, 6000, 16).Data(6000 * 2 / 10).Bytes()));
  ASSERT_NEAR(clip->length(), 0.1f, 1e-6);
  AudioSource* s = AddSource(clip.get());
  loop.RunFrames(5);
  EXPECT_TRUE(s->isPlaying());
  loop.RunFrame();
  EXPECT_FALSE(s->isPlaying());
}

namespace {

/// A content folder with a layer table, for loading clips and sources the way the game does.
class AudioContent : public WavFiles {
protected:
  AudioContent() {
    fs::create_directories(dir / "settings");
    fs::create_directories(dir / "audio");
    Text("settings/layers.json", R"({"layers": {"0": "Default"}})");
    ContentLoader::Init(dir);
  }
  ~AudioContent() override {
    ResetEngineState();
    ContentLoader::Shutdown();
  }

  void Text(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

}  // namespace

TEST_F(AudioContent, SceneSourcePlaysItsClipAssetWithTheLoadedFields) {
  Write("audio/beep.wav", WavBytes().Format(kPcm, 1, 8000, 16).Data(8000 * 2 / 4).Bytes());
  Text("audio/beep.json", R"({"type": "AudioClip", "file": "audio/beep.wav"})");
  Text("scene.json", R"({"objects": [{"name": "Speaker", "components": [
      {"type": "AudioListener"},
      {"type": "AudioSource", "clip": "audio/beep.json", "volume": 0.4, "loop": true, "mute": true,
       "playOnAwake": true}]}]})");
  ContentLoader::Get().LoadSceneFile("scene.json");

  auto* s = FindObjectOfType<AudioSource>();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_NEAR(s->clip()->length(), 0.25f, 1e-6);
  EXPECT_EQ(s->clip()->diskPath(), dir / "audio/beep.wav");
  // Loading the asset again must give the same clip object, not a second copy.
  EXPECT_EQ(s->clip(), ContentLoader::Get().LoadAsset<AudioClip>("audio/beep.json"));
  EXPECT_NE(FindObjectOfType<AudioListener>(), nullptr);

  // No frame has run yet: loading alone wakes the source and plays it. The fixture cleared the
  // backend's list, so these three calls are the source's own, with volume and mute ahead of Play.
  ASSERT_EQ(backend.calls().size(), 3u);
  EXPECT_EQ(backend.calls()[0].op, AudioCall::Op::SetVolume);
  EXPECT_FLOAT_EQ(backend.calls()[0].value, 0.4f);
  EXPECT_TRUE(backend.calls()[1].flag) << "mute";
  EXPECT_EQ(backend.calls()[2].op, AudioCall::Op::Play);
  EXPECT_TRUE(backend.calls()[2].flag) << "loop";
  // One second is four times the clip's 0.25 s, so only looping keeps it playing.
  loop.RunFrames(60);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioContent, ClipAssetFaultsNameTheAssetFile) {
  Write("audio/cut.wav", WavBytes().Format(kPcm, 1, 8000, 16).Data(10, 5000).Bytes());
  // Files that are not files: opening a FIFO would wait for a writer for ever.
  ASSERT_EQ(::mkfifo((dir / "audio/fifo.ogg").c_str(), 0600), 0);
  fs::create_directories(dir / "audio/folder.wav");
  fs::create_symlink("/etc/hostname", dir / "audio/outside.wav");
  const struct {
    const char* asset;
    const char* json;
    const char* reason;
  } cases[] = {
      {"audio/missing.json", R"({"type": "AudioClip", "file": "audio/none.wav"})", "missing file 'audio/none.wav'"},
      {"audio/cut.json", R"({"type": "AudioClip", "file": "audio/cut.wav"})",
       "audio/cut.wav: the samples are cut short"},
      {"audio/nofile.json", R"({"type": "AudioClip"})", "'file' must not be empty"},
      {"audio/fifo.json", R"({"type": "AudioClip", "file": "audio/fifo.ogg"})",
       "'audio/fifo.ogg' is not a regular file"},
      {"audio/folder.json", R"({"type": "AudioClip", "file": "audio/folder.wav"})", "not a regular file"},
      {"audio/outside.json", R"({"type": "AudioClip", "file": "audio/outside.wav"})",
       "leads out of the content folder"},
      {"audio/up.json", R"({"type": "AudioClip", "file": "../x.wav"})", "leads out of the content folder"},
  };
  for (const auto& c : cases) {
    Text(c.asset, c.json);
    try {
      ContentLoader::Get().LoadAsset<AudioClip>(c.asset);
      ADD_FAILURE() << "no error for " << c.asset;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), c.asset);
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST_F(WavFiles, HeaderReadersRefuseWhatIsNotAFileWithoutWaiting) {
  ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
  for (const fs::path& p : {dir / "fifo.wav", fs::path("/dev/zero"), dir}) {
    WavInfo info;
    std::string reason;
    EXPECT_FALSE(WavInfo::Read(p, info, reason)) << p;
    EXPECT_NE(reason.find("not a regular file"), std::string::npos) << reason;
    reason.clear();
    EXPECT_FALSE(ReadOggInfo(p, info, reason)) << p;
    EXPECT_NE(reason.find("not a regular file"), std::string::npos) << reason;
  }
}
