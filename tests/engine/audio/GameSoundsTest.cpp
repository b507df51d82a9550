// The game's rendered sounds: every clip the scores list is in content as an Ogg Vorbis file
// with a clip asset, and reads back with the format and length it was made with.
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggInfo.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace roll;
namespace fs = std::filesystem;

namespace {

struct Listed {
  std::string name;
  bool loop;
};

// Reads one clip per line as name, source and kind. Text from '#' on is dropped, and a line with
// fewer than three words, such as a blank one, is skipped. "loop" is the one kind that sets the
// flag. A file that can't be opened gives an empty list, not an error.
std::vector<Listed> ListedClips() {
  std::ifstream in(fs::path(ROLL_CONTENT_DIR) / "audio" / "scores" / "clips.txt");
  std::vector<Listed> out;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string name, source, kind;
    if (words >> name >> source >> kind) out.push_back({name, kind == "loop"});
  }
  return out;
}

class GameSounds : public ::testing::Test {
protected:
  GameSounds() { ContentLoader::Init(ROLL_CONTENT_DIR); }
  ~GameSounds() override { ContentLoader::Shutdown(); }
};

}  // namespace

TEST_F(GameSounds, EveryListedClipLoadsWithItsFormatAndALengthThatFitsItsUse) {
  const auto clips = ListedClips();
  // Without this lower bound, an unreadable or empty list would pass with nothing checked.
  ASSERT_GE(clips.size(), 15u);
  for (const Listed& c : clips) {
    SCOPED_TRACE(c.name);
    AudioClip* clip = ContentLoader::Get().LoadAsset<AudioClip>("assets/audio/" + c.name + ".json");
    EXPECT_EQ(clip->frequency(), 44100);
    // The kind decides the rules: loops are streamed stereo of 30 to 90 s, the rest are unstreamed
    // mono under 5 s.
    if (c.loop) {
      EXPECT_TRUE(clip->stream()) << "music streams";
      EXPECT_EQ(clip->channels(), 2);
      EXPECT_GE(clip->length(), 30.0f);
      EXPECT_LE(clip->length(), 90.0f);
    } else {
      EXPECT_FALSE(clip->stream());
      EXPECT_EQ(clip->channels(), 1);
      EXPECT_GT(clip->length(), 0.05f);
      EXPECT_LT(clip->length(), 5.0f);
    }
  }
}

TEST(OggInfo, BrokenFilesAreRefusedWithTheReason) {
  const fs::path good = fs::path(ROLL_CONTENT_DIR) / "audio" / "click.ogg";
  std::ifstream in(good, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Makes sure the byte changed and the 40-byte cut below lie inside the file.
  ASSERT_GT(bytes.size(), 200u);
  const fs::path file = fs::temp_directory_path() / ("roll_ogg_" + std::to_string(::getpid()) + ".ogg");
  struct Case {
    const char* name;
    std::string content;
    const char* reason;
  };
  std::string notVorbis = bytes;
  // The first page's header takes 28 bytes, 27 fixed and one segment length. The packet's type
  // byte is at 28, so 29 holds the "v".
  notVorbis[29] = 'X';  // "vorbis" of the identification header
  // Cutting at 40 bytes ends inside the identification header. Half the file keeps the headers but
  // loses the last page, whose position gives the stream's total length.
  const Case cases[] = {
      {"empty", "", "not an Ogg file"},
      {"a WAV", "RIFF....WAVEfmt ", "not an Ogg file"},
      {"cut in the first page", bytes.substr(0, 40), "Vorbis"},
      {"not Vorbis", notVorbis, "not Ogg Vorbis"},
      {"last page missing", bytes.substr(0, bytes.size() / 2), "no last page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream is a temporary, so the file is flushed and closed before it is read on the lines
    // below.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
    WavInfo info;
    std::string reason;
    EXPECT_FALSE(ReadOggInfo(file, info, reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_THROW(AudioClip::Load(file), ContentError);
  }
  fs::remove(file);

  WavInfo info;
  std::string reason;
  ASSERT_TRUE(ReadOggInfo(good, info, reason)) << reason;
  EXPECT_EQ(info.channels, 1);
  // 4410 frames are 0.1 s at 44100 Hz.
  EXPECT_GT(info.frames, 4410u);
}
