// The best run of a world: its recording packed for the store and read back, and the rule that
// only a better time replaces it.
#include "game/Race/BestRun.h"
#include "game/Race/GhostRecording.h"
#include "game/Race/RecordBytes.h"
#include "game/UI/SplitTimeUI.h"

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace roll;

namespace {

/// A run of `seconds` rolling along a wavy line and turning, 25 poses a second.
GhostRecording RecordedRun(float seconds, std::uint64_t hash = 7) {
  GhostRecording g;
  g.worldHash = hash;
  g.skinName = "Cherry";
  g.finishTime = seconds;
  g.firstPoseTime = 0.01f;
  g.poseInterval = 0.04f;
  g.checkpointTimes = {-1, 4.5f, 9.25f};
  for (int i = 0; g.firstPoseTime + 0.04f * static_cast<float>(i) <= seconds; ++i) {
    const float t = static_cast<float>(i) * 0.04f;
    g.poses.push_back({Vector3(3 * std::sin(t), 2 + std::sin(3 * t) - 0.1f * t, 9.5f * t - 40),
                       Quaternion::Euler(400 * t, 90 * std::sin(t), 30 * t)});
  }
  return g;
}

class BestRunStore : public ::testing::Test {
protected:
  void SetUp() override {
    store = KeyValueStore::OpenInMemory();
    Prefs::Use(store.get());
  }
  void TearDown() override { Prefs::Use(nullptr); }
  std::unique_ptr<KeyValueStore> store;
};

}  // namespace

TEST(GhostRecording, ReadsBackWhatItWroteWithinItsPrecision) {
  const GhostRecording g = RecordedRun(30);
  std::string error;
  const std::optional<GhostRecording> back = GhostRecording::Decode(g.Encode(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->worldHash, g.worldHash);
  EXPECT_EQ(back->skinName, "Cherry");
  EXPECT_EQ(back->finishTime, g.finishTime);
  EXPECT_EQ(back->checkpointTimes, g.checkpointTimes);
  ASSERT_EQ(back->poses.size(), g.poses.size());
  for (std::size_t i = 0; i < g.poses.size(); ++i) {
    EXPECT_LE(Vector3::Distance(back->poses[i].position, g.poses[i].position), 0.004f) << i;
    EXPECT_LE(Quaternion::Angle(back->poses[i].rotation, g.poses[i].rotation), 0.3f) << i;
  }
  EXPECT_EQ(back->CheckpointTime(0), std::nullopt) << "a checkpoint the run never reached";
  EXPECT_EQ(back->CheckpointTime(2), 9.25f);
  EXPECT_EQ(back->CheckpointTime(3), std::nullopt);
}

TEST(GhostRecording, PosesBetweenSamplesAreInterpolatedAndHeldAtTheEnds) {
  GhostRecording g;
  g.firstPoseTime = 1;
  g.poseInterval = 0.5f;
  g.poses = {{Vector3(0, 0, 0)}, {Vector3(10, 0, 0)}, {Vector3(10, 4, 0)}};
  EXPECT_EQ(g.PoseAt(0).position, Vector3(0, 0, 0));
  EXPECT_EQ(g.PoseAt(1.25f).position, Vector3(5, 0, 0));
  EXPECT_EQ(g.PoseAt(1.75f).position, Vector3(10, 2, 0));
  EXPECT_EQ(g.PoseAt(99).position, Vector3(10, 4, 0));
  EXPECT_EQ(g.LastPoseTime(), 2.0f);
}

TEST(GhostRecording, ADamagedOrForeignTextIsRefused) {
  const std::string good = GhostRecording(RecordedRun(5)).Encode();
  std::string bytes;
  ASSERT_TRUE(FromBase64(good, bytes));
  auto encoded = [](std::string b, bool fixSum) {
    if (fixSum) {
      b.resize(b.size() - 4);
      ByteWriter w;
      w.bytes = b;
      w.U32(Checksum32(b));
      b = w.bytes;
    }
    return ToBase64(b);
  };
  std::string flipped = bytes;
  flipped[bytes.size() / 2] ^= 0x10;
  std::string otherVersion = bytes;
  otherVersion[4] = 2;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not base64", "@@@@"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"a byte changed", encoded(flipped, false)},
      {"another version", encoded(otherVersion, true)},
      {"a count beyond the bytes", encoded(bytes.substr(0, 60), true)},
      {"bytes after the poses",
       encoded(bytes.substr(0, bytes.size() - 4) + "xyz" + bytes.substr(bytes.size() - 4), true)},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(GhostRecording::Decode(c.text, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(GhostRecording, NinetySecondsFitInAFewTensOfKilobytes) { EXPECT_LE(RecordedRun(90).Encode().size(), 32u * 1024); }

TEST_F(BestRunStore, TheBestTimeIsKeptOnlyWhenBeaten) {
  const BestRun::World world{"world1", 7};
  const struct {
    float time;
    bool kept;
    float best;
  } steps[] = {
      {41.5f, true, 41.5f},                        // the first finish is the best
      {45, false, 41.5f},                          // slower
      {41.5f, false, 41.5f},                       // a tie does not replace it
      {40.25f, true, 40.25f}, {0, false, 40.25f},  // no time at all
      {-3, false, 40.25f},    {std::numeric_limits<float>::quiet_NaN(), false, 40.25f},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(BestRun::Offer(world, s.time, RecordedRun(s.time > 0 ? s.time : 1)), s.kept) << s.time;
    EXPECT_EQ(BestRun::BestTime("world1"), s.best) << s.time;
    ASSERT_TRUE(BestRun::LoadGhost(world));
    EXPECT_EQ(BestRun::LoadGhost(world)->finishTime, s.best) << "the ghost is the best run's";
  }
  EXPECT_FALSE(BestRun::BestTime("world2")) << "each world keeps its own";
}

TEST_F(BestRunStore, AGhostOfChangedContentOrDamagedIsLeftOutAndTheTimeStays) {
  ASSERT_TRUE(BestRun::Offer({"world1", 7}, 30, RecordedRun(30, 7)));
  EXPECT_FALSE(BestRun::LoadGhost({"world1", 8})) << "the course has changed since";
  EXPECT_TRUE(BestRun::LoadGhost({"world1", 7}));
  Prefs::SetString(BestRun::GhostKey("world1"), "damaged");
  EXPECT_FALSE(BestRun::LoadGhost({"world1", 7}));
  EXPECT_EQ(BestRun::BestTime("world1"), 30.0f);
  Prefs::SetString(BestRun::BestTimeKey("world1"), "not a number");
  EXPECT_FALSE(BestRun::BestTime("world1"));
}

TEST_F(BestRunStore, GhostsAreOnUnlessTurnedOff) {
  EXPECT_TRUE(BestRun::GhostsOn());
  Prefs::SetInt(BestRun::kGhostSettingsKey, 1);
  EXPECT_FALSE(BestRun::GhostsOn());
  Prefs::SetInt(BestRun::kGhostSettingsKey, 0);
  EXPECT_TRUE(BestRun::GhostsOn());
}

TEST(SplitTime, TextIsSignedSecondsInHundredths) {
  const struct {
    float difference;
    const char* text;
  } cases[] = {{-1.254f, "-1.25"},
               {0.4f, "+0.40"},
               {-0.004f, "+0.00"},
               {0, "+0.00"},
               {75.3f, "+75.30"},
               {-0.006f, "-0.01"},
               {std::numeric_limits<float>::infinity(), "+0.00"}};
  for (const auto& c : cases) EXPECT_EQ(SplitTimeUI::SplitText(c.difference), c.text) << c.difference;
}
