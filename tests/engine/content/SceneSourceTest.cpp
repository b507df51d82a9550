#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestTypes.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace roll;

namespace {

class SceneSource : public ContentTest {};

TEST_F(SceneSource, BuildsScenesByIndexPosition) {
  JsonSceneSource source(kDataDir);
  ASSERT_EQ(source.sceneCount(), 2);
  EXPECT_EQ(source.PathOf(1), "scenes/second.json");
  EXPECT_EQ(source.NameOf(1), "second");
  // LoadSceneNow takes just an index, so the source has to be set before the first load.
  SceneManager::SetSource(&source);

  Scene* first = SceneManager::LoadSceneNow(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->buildIndex(), 0);
  EXPECT_EQ(first->name(), "first");
  ASSERT_EQ(first->rootCount(), 1);
  EXPECT_NE(first->GetRootGameObjects()[0]->GetComponent<Receiver>(), nullptr);

  Scene* second = SceneManager::LoadSceneNow(1);
  ASSERT_EQ(second->rootCount(), 2);
  GameObject* racer = second->GetRootGameObjects()[1];
  EXPECT_EQ(racer->transform()->position(), Vector3(0, 0, 5));
  EXPECT_EQ(racer->GetComponent<Probe>()->awakes, 1);
  // The first root's peer points to the probe on the second root, so references between roots of
  // one scene are connected by the time the load returns.
  EXPECT_EQ(second->GetRootGameObjects()[0]->GetComponent<Probe>()->peer.get(), racer->GetComponent<Probe>());
}

TEST_F(SceneSource, TheLayerTableComesFromContent) {
  EXPECT_EQ(Layers::NameToLayer("Checkpoint"), 12);
  EXPECT_EQ(Layers::NameToLayer("Water"), -1);  // not in the test table: the table replaces the defaults
  EXPECT_EQ(Layers::LayerToName(0), "Default");
}

TEST_F(SceneSource, TheGamesOwnContentLoads) {
  ContentLoader::Init(ROLL_CONTENT_DIR);
  const std::pair<int, const char*> layers[] = {
      {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"},     {5, "UI"},
      {8, "Player"},  {9, "Bot"},           {10, "Ground"},        {11, "Obstacle"}, {12, "Checkpoint"},
      {13, "Finish"}, {14, "Kill"},         {15, "Wall"}};
  for (auto [layer, name] : layers) EXPECT_EQ(Layers::LayerToName(layer), name) << layer;

  JsonSceneSource source(ROLL_CONTENT_DIR);
  ASSERT_GE(source.sceneCount(), 1);
  EXPECT_EQ(source.PathOf(0), "scenes/startup.json");
  // The scenes themselves hold the game's components; the game's scenario tests load them.
  for (int i = 0; i < source.sceneCount(); ++i) {
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_regular_file(ContentLoader::Get().Resolve(source.PathOf(i)), ec))
        << source.PathOf(i);
  }
}

}  // namespace
