// Races of world 1 on one store: the first finish becomes the best run, and the next race rolls
// its ghost along and tells the split times.
#include "game/Core/GameState.h"
#include "game/Race/BestRun.h"
#include "game/Race/GhostRacer.h"
#include "game/Race/RaceManager.h"
#include "game/Race/RaceRunner.h"
#include "game/UI/SplitTimeUI.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace roll;

namespace {

std::vector<GhostRacer::Split> gSplits;
void KeepSplit(const GhostRacer::Split& s) { gSplits.push_back(s); }

/// One race of world 1 on `store`; `eachFrame` runs before every frame (false stops the race).
RaceResult Race(KeyValueStore& store, std::uint32_t seed, const std::function<bool()>& eachFrame = {}) {
  ResetGameState();
  Prefs::Use(&store);
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Physics::LoadCollisionMatrix();
  JsonSceneSource scenes(ROLL_CONTENT_DIR);
  SceneManager::SetSource(&scenes);
  ScriptedInputSource script;
  Input::SetSource(&script);
  Random::InitState(seed);
  FixedStepClock clock;
  PlayerLoop loop(clock);
  RaceRunner::Settings settings;
  settings.seed = seed;
  settings.world = 1;
  settings.beforeFrame = eachFrame;
  gSplits.clear();
  GhostRacer::OnSplit.Subscribe(&KeepSplit);
  RaceResult result = RaceRunner::Run(settings, loop);
  GhostRacer::OnSplit.Unsubscribe(&KeepSplit);
  ResetGameState();
  SceneManager::SetSource(nullptr);
  Input::SetSource(nullptr);
  ContentLoader::Shutdown();
  Prefs::Use(nullptr);
  return result;
}

std::optional<float> PlayerTime(const RaceResult& r) {
  for (const RacerResult& racer : r.racers)
    if (racer.isPlayer) return racer.time;
  return std::nullopt;
}

}  // namespace

TEST(BestRunRace, TheNextRaceRunsAgainstTheGhostOfTheBestWithSplitTimes) {
  auto store = KeyValueStore::OpenInMemory();
  const std::optional<float> first = PlayerTime(Race(*store, 1));
  ASSERT_TRUE(first) << "the autopilot finishes world 1";
  EXPECT_EQ(store->GetFloat(BestRun::BestTimeKey("world1")), *first);
  ASSERT_TRUE(store->HasKey(BestRun::GhostKey("world1")));
  const std::optional<GhostRecording> best = GhostRecording::Decode(store->GetString(BestRun::GhostKey("world1")));
  ASSERT_TRUE(best);
  EXPECT_EQ(best->finishTime, *first);
  EXPECT_NEAR(best->LastPoseTime(), *first, 0.1f);
  EXPECT_FALSE(best->checkpointTimes.empty());

  // Every frame of the second race: the ghost, once shown, wears the skin of the best run (not
  // the one equipped since), is no body and no collider, casts no shadow and is see-through;
  // the split label shows the split of the last checkpoint.
  store->SetInt("Cherry", 1);
  store->SetInt("Player Skin Index", 1);
  std::string ghostSkin, runSkin;
  int framesWithGhost = 0;
  bool checked = false;
  std::string labelAtSplit;
  std::size_t splitsSeen = 0;
  const std::optional<float> second = PlayerTime(Race(*store, 2, [&] {
    const GhostRacer* ghost = FindObjectOfType<GhostRacer>();
    if (GameObject* model = ghost ? ghost->GhostModel() : nullptr; model && model->activeSelf()) {
      ++framesWithGhost;
      if (!checked) {
        checked = true;
        ghostSkin = model->name();
        runSkin = ghost->Run().skinName;
        EXPECT_TRUE(model->GetComponentsInChildren<Collider>(true).empty());
        EXPECT_TRUE(model->GetComponentsInChildren<Rigidbody>(true).empty());
        const auto renderers = model->GetComponentsInChildren<MeshRenderer>(true);
        EXPECT_FALSE(renderers.empty());
        for (MeshRenderer* r : renderers) {
          EXPECT_FALSE(r->castShadows);
          EXPECT_LT(r->sharedMaterial()->color().a, 1.0f);
        }
        // A racer's ray down through the ghost meets the course, not the ghost.
        RaycastHit hit;
        if (Physics::Raycast(ghost->transform()->position() + Vector3(0, 5, 0), Vector3::down(), hit, 20)) {
          EXPECT_FALSE(hit.collider->transform()->IsChildOf(model->transform()));
        }
      }
    }
    if (gSplits.size() > splitsSeen) {
      splitsSeen = gSplits.size();
      // The finish's split has a panel of its own, above the ranking table.
      if (const SplitTimeUI* ui = FindObjectOfType<SplitTimeUI>())
        labelAtSplit = (gSplits.back().checkpoint < 0 ? ui->finishLabel : ui->label)->text();
    }
    return true;
  }));
  EXPECT_GT(framesWithGhost, 600) << "the ghost rolls along the race";
  EXPECT_EQ(ghostSkin, "Skin Classic Blue");
  EXPECT_EQ(runSkin, "Cherry") << "this run keeps the skin worn in it, for the next ghost";
  ASSERT_FALSE(gSplits.empty());
  for (const GhostRacer::Split& s : gSplits)
    if (s.checkpoint >= 0) {
      ASSERT_TRUE(best->CheckpointTime(s.checkpoint));
    }
  EXPECT_EQ(labelAtSplit, SplitTimeUI::SplitText(gSplits.back().difference));
  ASSERT_TRUE(second);
  EXPECT_EQ(gSplits.back().checkpoint, -1) << "the finish tells the final difference";
  EXPECT_NEAR(gSplits.back().difference, *second - *first, 1e-4f);
  EXPECT_EQ(store->GetFloat(BestRun::BestTimeKey("world1")), std::min(*first, *second)) << "kept only when beaten";
}

TEST(BestRunRace, ARaceLeftBeforeTheFinishKeepsNothingAndGhostsOffShowNone) {
  auto store = KeyValueStore::OpenInMemory();
  int frames = 0;
  Race(*store, 1, [&] { return ++frames < 900; });
  EXPECT_FALSE(store->HasKey(BestRun::BestTimeKey("world1")));
  EXPECT_FALSE(store->HasKey(BestRun::GhostKey("world1")));

  ASSERT_TRUE(PlayerTime(Race(*store, 1)));
  store->SetInt(BestRun::kGhostSettingsKey, 1);
  bool ghostSeen = false;
  Race(*store, 2, [&] {
    const GhostRacer* ghost = FindObjectOfType<GhostRacer>();
    ghostSeen = ghostSeen || (ghost && ghost->GhostModel());
    return true;
  });
  EXPECT_FALSE(ghostSeen);
  EXPECT_FALSE(gSplits.empty()) << "the split times come without the ghost too";
}
