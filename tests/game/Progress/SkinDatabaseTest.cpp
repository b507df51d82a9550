#include "game/Core/GameState.h"
#include "game/Progress/BotAttributeDatabase.h"
#include "game/Progress/PlayerSkinDatabase.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

using namespace roll;
namespace fs = std::filesystem;

namespace {

/// The test content copied to a folder of its own, with the skins' shop icons drawn there as
/// small PNGs (icons/a.png, b.png, c.png).
class ContentWithIcons {
public:
  // The process id keeps test programs running side by side out of each other's folder. Ids come
  // round again, so an old folder of that name is removed first.
  ContentWithIcons() : dir_(fs::temp_directory_path() / ("roll_skin_icons_" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::copy(ROLL_TEST_DATA_DIR "/content", dir_, fs::copy_options::recursive);
    fs::create_directories(dir_ / "icons");
    // Eight by eight pixels of four bytes, all 200. The last argument of the write call is the
    // length of a row in bytes, 8 * 4 = 32.
    const std::vector<unsigned char> px(8 * 8 * 4, 200);
    for (const char* name : {"a", "b", "c"})
      stbi_write_png((dir_ / "icons" / (std::string(name) + ".png")).string().c_str(), 8, 8, 4, px.data(), 8 * 4);
  }
  ~ContentWithIcons() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }

private:
  fs::path dir_;
};

/// An empty store and the test content: three player skins ("Starter", "Second Skin",
/// "Third Skin") and four bot skins with the default bot names.
class SkinDatabaseTest : public ::testing::Test {
protected:
  SkinDatabaseTest() : store(KeyValueStore::OpenInMemory()) {
    ResetGameState();
    Prefs::Use(store.get());
    ContentLoader::Init(content.dir());
    skins = ContentLoader::Get().LoadAsset<PlayerSkinDatabase>("assets/three_skins.json");
    bots = ContentLoader::Get().LoadAsset<BotAttributeDatabase>("assets/four_bot_skins.json");
  }
  ~SkinDatabaseTest() override {
    ResetGameState();
    ContentLoader::Shutdown();
    Prefs::Use(nullptr);
  }

  // Declared first, so the icons are on disk before the constructor's body loads the databases
  // that read them, and the folder is deleted after the other members are gone.
  ContentWithIcons content;
  std::unique_ptr<KeyValueStore> store;
  PlayerSkinDatabase* skins = nullptr;
  BotAttributeDatabase* bots = nullptr;
};

}  // namespace

TEST_F(SkinDatabaseTest, FirstRunOwnsTheStarterSkinOnlyAndEquipsIt) {
  skins->Initialize();
  // The fallback of -1 tells a missing key from a stored 0: Initialize() has to write a flag for
  // every skin, the unowned ones too.
  EXPECT_EQ(store->GetInt("Starter", -1), 1);
  EXPECT_EQ(store->GetInt("Second Skin", -1), 0);
  EXPECT_EQ(store->GetInt("Third Skin", -1), 0);
  EXPECT_EQ(store->GetInt("Player Skin Index", -1), 0);
  // Compares addresses: the equipped skin is the entry in the list itself, not a copy.
  EXPECT_EQ(&skins->EqquippedSkin(), &skins->skins[0]);
  EXPECT_TRUE(skins->skins[0].IsPurchased());
  EXPECT_FALSE(skins->skins[1].IsPurchased());
  EXPECT_FLOAT_EQ(skins->skins[2].Cost(), 250.5f);
  // Each icon was read at load: an 8-pixel picture at twice the UI's density.
  for (const PlayerSkin& skin : skins->skins) {
    ASSERT_NE(skin.IconSprite(), nullptr) << skin.name;
    EXPECT_EQ(skin.IconSprite()->textureSize(), Vector2(8, 8));
    EXPECT_EQ(skin.IconSprite()->nativeSize(), Vector2(4, 4));
  }
}

// A purchase and an equip as the shop makes them, then a real restart: the store file closed
// and opened again, the database loaded afresh, nothing carried over in memory.
TEST_F(SkinDatabaseTest, ThePurchaseAndTheEquippedSkinSurviveARestart) {
  const fs::path file = content.dir() / "prefs.db";
  auto saved = KeyValueStore::Open(file);
  ASSERT_NE(saved, nullptr);
  Prefs::Use(saved.get());
  skins->Initialize();
  skins->skins[2].SetIsPurchased(true);
  skins->SetEquipedSkinIndex(2);
  skins->skins[1].SaveSkin(true);
  EXPECT_FALSE(skins->skins[1].IsPurchased()) << "SaveSkin writes the store only";

  Prefs::Use(nullptr);
  saved.reset();
  ResetGameState();
  ContentLoader::Shutdown();
  auto reopened = KeyValueStore::Open(file);
  ASSERT_NE(reopened, nullptr);
  Prefs::Use(reopened.get());
  ContentLoader::Init(content.dir());
  PlayerSkinDatabase* after = ContentLoader::Get().LoadAsset<PlayerSkinDatabase>("assets/three_skins.json");
  ASSERT_FALSE(after->skins[2].IsPurchased()) << "a fresh database knows nothing yet";
  after->Initialize();
  EXPECT_TRUE(after->skins[0].IsPurchased());
  EXPECT_TRUE(after->skins[1].IsPurchased());
  EXPECT_TRUE(after->skins[2].IsPurchased());
  EXPECT_EQ(after->EquipedSkinIndex(), 2);
  EXPECT_EQ(after->EqquippedSkin().name, "Third Skin");
  Prefs::Use(store.get());
}

TEST_F(SkinDatabaseTest, TheStarterSkinIsOwnedEvenIfItsKeyWasCleared) {
  skins->Initialize();
  // Index 0 is also where a bad stored index falls back to, so that skin has to be owned.
  // Initialize() repairs both the flag in memory and the key in the store.
  store->SetInt("Starter", 0);
  skins->Initialize();
  EXPECT_EQ(store->GetInt("Starter"), 1);
  EXPECT_TRUE(skins->skins[0].IsPurchased());
}

TEST_F(SkinDatabaseTest, ADamagedStoreNeverGivesAnIndexPastTheList) {
  struct Case {
    const char* what;
    void (*damage)(KeyValueStore&);
    int equipped;
  };
  const Case cases[] = {
      {"past the list", [](KeyValueStore& s) { s.SetInt("Player Skin Index", 3); }, 0},
      {"negative", [](KeyValueStore& s) { s.SetInt("Player Skin Index", -1); }, 0},
      {"not a number", [](KeyValueStore& s) { s.SetString("Player Skin Index", "2"); }, 0},
      // 2^32 + 2, cut to 32 bits, would equip skin 2, never bought.
      {"beyond 32 bits", [](KeyValueStore& s) { s.SetInt64("Player Skin Index", 4294967298); }, 0},
      {"last skin", [](KeyValueStore& s) { s.SetInt("Player Skin Index", 2); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage(*store);
    log::Capture capture;
    skins->Initialize();
    EXPECT_EQ(skins->EquipedSkinIndex(), c.equipped);
    EXPECT_EQ(capture.Contains(log::Level::Warn, "progress", "Player Skin Index"), c.equipped == 0);
  }
  // Equipping a skin that is not in the list is refused and stores nothing.
  skins->SetEquipedSkinIndex(1);
  skins->SetEquipedSkinIndex(7);
  EXPECT_EQ(skins->EquipedSkinIndex(), 1);
  EXPECT_EQ(store->GetInt("Player Skin Index"), 1);
  // A purchase flag of another type or value counts as not bought.
  store->SetString("Second Skin", "1");
  store->SetInt("Third Skin", 2);
  skins->Initialize();
  EXPECT_FALSE(skins->skins[1].IsPurchased());
  EXPECT_FALSE(skins->skins[2].IsPurchased());
}

TEST_F(SkinDatabaseTest, BotsNeverWearTheSkinAtThePlayersEquippedIndex) {
  skins->Initialize();
  skins->SetEquipedSkinIndex(2);
  // A fixed seed makes the draws the same on every run.
  Random::InitState(9);
  std::map<const Skin*, int> drawn;
  // With one of four bot skins left out, each of the others should come up about 3000 / 3 = 1000
  // times. The allowed gap of 3000 / 20 = 150 is nearly six standard deviations.
  constexpr int kDraws = 3000;
  for (int i = 0; i < kDraws; ++i) ++drawn[&bots->RandomSkin()];
  // The two lists are matched by position alone: the player wears index 2 of one, so index 2 of
  // the other is never drawn.
  EXPECT_EQ(drawn.count(&bots->skins[2]), 0u);
  for (int k : {0, 1, 3}) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(drawn[&bots->skins[static_cast<std::size_t>(k)]], kDraws / 3, kDraws / 20);
  }
}

TEST_F(SkinDatabaseTest, NamesCycleFromARandomStartAndEveryRaceDrawsANewOne) {
  ASSERT_EQ(bots->names.size(), 7u);
  EXPECT_EQ(bots->names[0], "3D Waffle");
  std::set<int> starts;
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    Random::InitState(seed);
    bots->SetRandomName();
    starts.insert(bots->RandomNameIndex());
  }
  EXPECT_EQ(starts.size(), 7u) << "every name can start a race";
  for (int start = 0; start < 7 && bots->RandomNameIndex() != 5; ++start) bots->SetRandomName();
  ASSERT_EQ(bots->RandomNameIndex(), 5);
  const char* want[] = {"Pepper Legs", "Houston",   "3D Waffle",   "Hightower",
                        "Papa Smurf",  "57 Pixels", "Hog Butcher", "Pepper Legs"};
  for (const char* name : want) EXPECT_EQ(bots->GetRandomName(), name);
}

TEST_F(SkinDatabaseTest, BrokenDatabasesAreContentErrors) {
  struct Case {
    const char* file;                // loaded
    std::vector<const char*> names;  // what the message names: a field, a value or a place
    const char* at = nullptr;        // the file at fault, when not the one loaded
  };
  const Case cases[] = {
      {"assets/skins-same-name.json", {"Twin"}},
      {"assets/skins-money-key.json", {"Money"}},
      {"assets/skins-none.json", {"skins"}},
      {"assets/skins-negative-cost.json", {"cost"}},
      {"assets/skins-huge-cost.json", {"cost"}},
      {"assets/skins-steering-key.json", {"Mouse Steering"}},
      {"assets/skins-activations-key.json", {"Social App Activations"}},
      {"assets/bots-one-skin.json", {"skins"}},
      {"assets/bots-no-names.json", {"names"}},
      {"assets/skins-icon-none.json", {"/skins/1", "icon"}},
      {"assets/skins-icon-missing.json", {"/skins/1/icon", "icons/lost.png"}},
      {"assets/skins-icon-unreadable.json", {"/skins/0", "icon", "cannot read"}},
      {"assets/skins-icon-outside.json", {"/skins/0/icon", "out of the content folder"}},
      // A model's own files are checked when the database loads it, at their place in the model.
      {"assets/skins-model-bad-texture.json", {"texture", "textures/lost.png"}, "templates/skins/bad_texture.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      ContentLoader::Get().LoadAsset(c.file);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.at ? c.at : c.file), std::string::npos) << what;
      for (const char* name : c.names) EXPECT_NE(what.find(name), std::string::npos) << name << ": " << what;
    }
  }
}

TEST(GameSkinContent, EightSkinsTheFirstFreeAndEnoughBotNames) {
  auto store = KeyValueStore::OpenInMemory();
  Prefs::Use(store.get());
  ContentLoader::Init(ROLL_CONTENT_DIR);
  auto* skins = ContentLoader::Get().LoadAsset<PlayerSkinDatabase>("assets/player_skins.json");
  auto* bots = ContentLoader::Get().LoadAsset<BotAttributeDatabase>("assets/bot_attributes.json");
  ASSERT_EQ(skins->skins.size(), 8u);
  EXPECT_EQ(skins->skins[0].Cost(), 0.0f);
  // Strictly rising costs from a first cost of 0 mean that just one skin is free and no two cost
  // the same.
  for (std::size_t i = 1; i < skins->skins.size(); ++i) EXPECT_GT(skins->skins[i].Cost(), skins->skins[i - 1].Cost());
  EXPECT_GE(bots->names.size(), 30u);
  EXPECT_EQ(std::set<std::string>(bots->names.begin(), bots->names.end()).size(), bots->names.size());
  // Gives every index the player can equip a bot skin at the same place.
  EXPECT_GE(bots->skins.size(), skins->skins.size());
  // The link inside the bots' file must lead to the very object loaded above; with a second copy
  // the bots would not follow the index the player equips.
  EXPECT_EQ(bots->playerDatabase.get(), skins);
  skins->Initialize();
  EXPECT_TRUE(skins->skins[0].IsPurchased());
  ContentLoader::Shutdown();
  Prefs::Use(nullptr);
}
