#include "game/Core/GameState.h"
#include "game/Progress/LevelsSO.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace roll;
namespace fs = std::filesystem;

namespace {

/// The test content copied to a folder of its own, with the worlds' pictures drawn there:
/// images/worlds/worldN.png, 8 + N pixels wide so that a sprite tells which one it shows.
class ContentWithPictures {
public:
  ContentWithPictures() : dir_(fs::temp_directory_path() / ("roll_world_pictures_" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::copy(ROLL_TEST_DATA_DIR "/content", dir_, fs::copy_options::recursive);
    fs::create_directories(dir_ / "images" / "worlds");
    for (int n = 0; n < 3; ++n) {
      const int w = 8 + n;
      const std::vector<unsigned char> px(static_cast<std::size_t>(w) * 8 * 4, 180);
      const fs::path file = dir_ / "images" / "worlds" / ("world" + std::to_string(n) + ".png");
      stbi_write_png(file.string().c_str(), w, 8, 4, px.data(), w * 4);
    }
  }
  ~ContentWithPictures() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }

private:
  fs::path dir_;
};

/// A clean world, an empty store, and the test content with three worlds whose asset says
/// level 7 (what the store says wins).
class LevelsSOTest : public ::testing::Test {
protected:
  LevelsSOTest() : store(KeyValueStore::OpenInMemory()) {
    Clean();
    Prefs::Use(store.get());
    ContentLoader::Init(content.dir());
    levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json");
  }
  ~LevelsSOTest() override {
    Clean();
    ContentLoader::Shutdown();
    Prefs::Use(nullptr);
  }
  static void Clean() { ResetGameState(); }

  /// Names of the root objects of the active scene.
  static std::vector<std::string> Roots() {
    std::vector<std::string> out;
    for (GameObject* go : World::Get().objects())
      if (!go->transform()->parent()) out.push_back(go->name());
    return out;
  }

  ContentWithPictures content;
  std::unique_ptr<KeyValueStore> store;
  // Owned by the content loader and usable until its shutdown; the tests do not delete it.
  LevelsSO* levels = nullptr;
};

}  // namespace

TEST_F(LevelsSOTest, FirstRunStartsAtLevelZeroWritesItAndPlaysTheFirstWorld) {
  ASSERT_FALSE(Prefs::HasKey("CurrentLevel"));
  levels->Initialize();
  EXPECT_EQ(levels->currentLevel, 0);
  ASSERT_TRUE(Prefs::HasKey("CurrentLevel"));
  // The fallback of -1 tells a stored 0 from a missing entry.
  EXPECT_EQ(Prefs::GetInt("CurrentLevel", -1), 0);
  EXPECT_EQ(levels->WorldLevel(), 0);
  EXPECT_EQ(levels->Rewards(), (std::vector<float>{100, 60, 40, 20, 10}));

  levels->LoadlLevel();
  EXPECT_EQ(Roots(), std::vector<std::string>{"World0"});
  GameObject* world = World::Get().objects().front();
  EXPECT_EQ(world->transform()->position(), Vector3(0, 0, 100));  // the template's own place
  EXPECT_EQ(world->transform()->childCount(), 1);
  EXPECT_TRUE(world->activeInHierarchy());
}

TEST_F(LevelsSOTest, LevelsCycleThroughTheWorldsAndCountTheLoops) {
  struct Case {
    int level, world, loops;
  };
  const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {4, 1, 1}, {5, 2, 1}, {6, 0, 2}, {301, 1, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Prefs::SetInt("CurrentLevel", c.level);
    levels->Initialize();
    EXPECT_EQ(levels->LevelCount(), c.level);
    EXPECT_EQ(levels->WorldLevel(), c.world);
    EXPECT_EQ(levels->LoopCount(), c.loops);
    EXPECT_EQ(levels->CurrentWorldTemplate(), levels->levels[static_cast<std::size_t>(c.world)].WorldTemplate());
    EXPECT_EQ(levels->CurrentWorldImage(), "images/worlds/world" + std::to_string(c.world) + ".png");
    ASSERT_NE(levels->CurrentWorldSprite(), nullptr);
    EXPECT_EQ(levels->CurrentWorldSprite()->textureSize().x, 8 + c.world) << "the sprite is of the world's picture";
  }
}

TEST_F(LevelsSOTest, WinningAtLevelFourStoresFiveAndTheNextRacePlaysTheThirdWorld) {
  Prefs::SetInt("CurrentLevel", 4);
  levels->Initialize();
  levels->LevelUp();
  EXPECT_EQ(levels->currentLevel, 5);
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 5);

  // The asset stays loaded: the next scene sees the same level, and so does a restart.
  EXPECT_EQ(ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json")->currentLevel, 5);
  // Stands in for a restart: the value in memory is lost, and Initialize has to bring the 5 back
  // from the store. 5 modulo 3 is 2, hence World2 below.
  levels->currentLevel = 0;
  levels->Initialize();
  EXPECT_EQ(levels->currentLevel, 5);
  levels->LoadlLevel();
  EXPECT_EQ(Roots(), std::vector<std::string>{"World2"});
}

TEST_F(LevelsSOTest, StoredLevelWinsOverTheValueTheAssetWasLoadedWith) {
  // The 7 comes from the asset file and holds until Initialize reads the store.
  EXPECT_EQ(levels->currentLevel, 7);
  Prefs::SetInt("CurrentLevel", 2);
  levels->Initialize();
  EXPECT_EQ(levels->currentLevel, 2);
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);
}

TEST_F(LevelsSOTest, DamagedStoredLevelReadsAsLevelZeroWithAWarning) {
  // A damaged or edited store: a negative level, or a level stored as another type.
  const std::function<void()> damages[] = {
      [] { Prefs::SetInt("CurrentLevel", -1); },
      [] { Prefs::SetInt("CurrentLevel", -7); },
      [] { Prefs::SetFloat("CurrentLevel", 2.0f); },
      [] { Prefs::SetString("CurrentLevel", "2"); },
  };
  // All cases write the same key, each over what the one before left there.
  for (std::size_t i = 0; i < std::size(damages); ++i) {
    SCOPED_TRACE(i);
    damages[i]();
    log::Capture capture;
    // Starting from 5 shows that Initialize itself sets the level to 0.
    levels->currentLevel = 5;
    levels->Initialize();
    EXPECT_EQ(levels->LevelCount(), 0);
    EXPECT_EQ(levels->WorldLevel(), 0);
    EXPECT_EQ(levels->LoopCount(), 0);
    bool warned = false;
    // The warning is recognised by its channel, so its wording can change freely.
    for (const auto& r : capture.records()) warned = warned || r.channel == "progress";
    EXPECT_TRUE(warned);
  }
  // The last damage is still in effect here, and a playable world must come up all the same.
  levels->LoadlLevel();
  EXPECT_EQ(Roots(), std::vector<std::string>{"World0"});
}

TEST_F(LevelsSOTest, TheTopLevelIsKeptThroughAWinAndARestart) {
  constexpr int kTop = std::numeric_limits<int>::max();
  struct Case {
    const char* what;
    std::int64_t stored;
    bool warns;
  };
  // A level beyond 32 bits would read cut (2^40 + 5 as 5) if it were not read whole.
  for (const Case& c :
       {Case{"the int's top", kTop, false}, Case{"beyond 32 bits", (std::int64_t{1} << 40) + 5, true}}) {
    SCOPED_TRACE(c.what);
    Prefs::SetInt64("CurrentLevel", c.stored);
    log::Capture capture;
    levels->Initialize();
    EXPECT_EQ(levels->currentLevel, kTop);
    EXPECT_EQ(capture.Contains(log::Level::Warn, "progress", "CurrentLevel"), c.warns);
    levels->LevelUp();
    EXPECT_EQ(levels->currentLevel, kTop) << "a win at the top keeps the level";
    levels->Initialize();
    EXPECT_EQ(levels->currentLevel, kTop) << "and the next launch finds it";
    EXPECT_GE(levels->WorldLevel(), 0);
  }
}

TEST_F(LevelsSOTest, AssetWithoutWorldsOrATemplateWithBotSettingsOutOfRangeOrAPictureMissingIsAContentError) {
  const std::pair<const char*, const char*> cases[] = {
      {"assets/no-worlds.json", "/levels: 'levels' has 0 entries; it needs at least 1"},
      {"assets/no-template.json", "/levels/0: required reference 'levelWorldTemplate' is not given"},
      // The race opening needs the world's camera path: an object so tagged with points under it.
      {"assets/no-path.json",
       "/levels/1: the world 'templates/worlds/no_path.json' has no point under its object tagged "
       "\"AnimationPointsParent\""},
      // A level's bot settings keep to their ranges, and the decision interval is given whole.
      {"assets/bots-too-fast.json", "/levels/0/bots/maxVelocity: 'maxVelocity' is 99, outside its range"},
      {"assets/bots-half-interval.json", "/levels/1/bots: minInputTime is given without maxInputTime"},
      {"assets/bots-inverted-interval.json", "/levels/0/bots: minInputTime is above maxInputTime"},
      {"assets/bots-unknown-field.json", "/levels/0/bots"},
      // A picture named is read when the list loads.
      {"assets/picture-missing.json", "/levels/1/levelWorldImage: missing file 'images/worlds/lost.png'"},
      {"assets/picture-outside.json", "/levels/0/levelWorldImage"},
  };
  for (auto& [file, reason] : cases) {
    try {
      ContentLoader::Get().LoadAsset<LevelsSO>(file);
      ADD_FAILURE() << file << " loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}
