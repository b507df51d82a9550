// The human-like autopilot races world 1 of the real race scene headless: what reaches the
// game is watched at the input, frame by frame, and held against the driver's own decisions.
#include "game/Core/GameState.h"
#include "game/Race/HumanAutopilot.h"
#include "game/Race/PlayerFinder.h"
#include "game/Race/RaceManager.h"
#include "game/Race/RaceRunner.h"
#include "game/Racers/GameMechanic.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace roll;

namespace {

/// The keys that went down in one frame, as the game saw them.
struct SeenPress {
  double time = 0;
  bool a = false, d = false, w = false, s = false;
};

struct HumanRace {
  RaceResult result;
  std::map<std::int64_t, SeenPress> pressed;  // by frame
  /// Taps whose frame ran before the race ended (the frames after it are never run).
  std::vector<HumanAutopilot::Tap> taps;
};

/// One race of world 1; `eachFrame`, when given, runs before every frame and returning false ends
/// the race there.
HumanRace Race(std::uint32_t seed, int fps, std::function<bool()> eachFrame = {}) {
  ResetGameState();
  auto store = KeyValueStore::OpenInMemory();
  Prefs::Use(store.get());
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Physics::LoadCollisionMatrix();
  JsonSceneSource scenes(ROLL_CONTENT_DIR);
  SceneManager::SetSource(&scenes);
  ScriptedInputSource script;
  Input::SetSource(&script);
  Random::InitState(seed);
  FixedStepClock clock(1.0 / fps);
  PlayerLoop loop(clock);

  HumanRace race;
  RaceRunner::Settings settings;
  settings.seed = seed;
  settings.world = 1;
  settings.autopilotTemplate = "templates/race/human_autopilot.json";
  // The driver is held from the start: a finished racer's object is no longer found.
  Ref<HumanAutopilot> driver;
  // Before each frame the input still holds the last frame's key-downs.
  std::int64_t lastFrame = 0;
  settings.beforeFrame = [&race, &driver, &lastFrame, &eachFrame] {
    if (!driver) driver = FindObjectOfType<HumanAutopilot>();
    lastFrame = Time::frameCount();
    SeenPress p{Time::timeAsDouble(), Input::GetKeyDown(KeyCode::A), Input::GetKeyDown(KeyCode::D),
                Input::GetKeyDown(KeyCode::W), Input::GetKeyDown(KeyCode::S)};
    if (p.a || p.d || p.w || p.s) race.pressed[Time::frameCount()] = p;
    return !eachFrame || eachFrame();
  };
  race.result = RaceRunner::Run(settings, loop);
  if (driver)
    for (const HumanAutopilot::Tap& tap : driver->Taps())
      if (tap.frame <= lastFrame) race.taps.push_back(tap);
  ResetGameState();
  ContentLoader::Shutdown();
  Prefs::Use(nullptr);
  return race;
}

SeenPress KeysOf(HumanAutopilot::Direction way) {
  using D = HumanAutopilot::Direction;
  SeenPress k;
  k.w = way == D::UpLeft || way == D::Up || way == D::UpRight;
  k.d = way == D::UpRight || way == D::Right || way == D::DownRight;
  k.s = way == D::DownRight || way == D::Down || way == D::DownLeft;
  k.a = way == D::DownLeft || way == D::Left || way == D::UpLeft;
  return k;
}

}  // namespace

TEST(HumanAutopilot, TapsLateAndFewWithATenthWrongAndFinishesAtAnyFrameRate) {
  struct Case {
    std::uint32_t seed;
    int fps;
  };
  int taps = 0;
  int wrong = 0;
  for (const Case c : {Case{1, 60}, Case{2, 60}, Case{4, 30}, Case{3, 144}}) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " at " << c.fps << " fps");
    const HumanRace race = Race(c.seed, c.fps);
    const RacerResult* player = nullptr;
    for (const RacerResult& r : race.result.racers)
      if (r.isPlayer) player = &r;
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->time.has_value()) << "the player did not finish\n" << race.result.ToJson();
    ASSERT_GT(race.taps.size(), 40u);

    // Every tap the driver made reached the game as its keys, in its frame, and nothing else did.
    EXPECT_EQ(race.pressed.size(), race.taps.size());
    std::vector<double> times;
    for (const HumanAutopilot::Tap& tap : race.taps) {
      auto seen = race.pressed.find(tap.frame);
      ASSERT_NE(seen, race.pressed.end()) << "no keys went down in frame " << tap.frame;
      const SeenPress want = KeysOf(tap.pressed);
      const SeenPress& got = seen->second;
      EXPECT_TRUE(got.a == want.a && got.d == want.d && got.w == want.w && got.s == want.s)
          << "frame " << tap.frame << " pressed other keys than way " << tap.pressed;
      // A quarter second after the decision, in the first frame that ends then or later.
      const double lag = got.time - tap.decidedAt;
      EXPECT_GE(lag, 0.25 - 1e-6) << "frame " << tap.frame;
      EXPECT_LT(lag, 0.25 + 1.0 / c.fps + 1e-6) << "frame " << tap.frame;
      times.push_back(got.time);
      ++taps;
      wrong += tap.pressed != tap.intended ? 1 : 0;
    }
    // Five taps never fit in one second.
    for (std::size_t i = 4; i < times.size(); ++i)
      EXPECT_GE(times[i] - times[i - 4], 1.0 - 1e-6)
          << "five taps from " << times[i - 4] << " s to " << times[i] << " s";
  }
  ASSERT_GT(taps, 400);
  const double share = static_cast<double>(wrong) / taps;
  EXPECT_GT(share, 0.07) << wrong << " of " << taps << " taps went the wrong way";
  EXPECT_LT(share, 0.13) << wrong << " of " << taps << " taps went the wrong way";
}

TEST(HumanAutopilot, ASeedGivesOneRace) {
  const HumanRace a = Race(7, 60);
  const HumanRace b = Race(7, 60);
  EXPECT_EQ(a.result.ToJson(false), b.result.ToJson(false));
  ASSERT_EQ(a.taps.size(), b.taps.size());
  for (std::size_t i = 0; i < a.taps.size(); ++i) {
    EXPECT_EQ(a.taps[i].frame, b.taps[i].frame);
    EXPECT_EQ(a.taps[i].pressed, b.taps[i].pressed);
  }
}

TEST(HumanAutopilot, HeldUpForASpellItMakesForTheClearestWayThenGoesBackToDodging) {
  // At the start the player's racer is pinned in place behind a wall the rays see, so the rules
  // say dodge sideways and the racer never gets further. Across the whole track the wall leaves
  // no clearer way, and the driver rolls straight on; with a gap a little to one side it steers
  // for the gap.
  using D = HumanAutopilot::Direction;
  enum class Escape { StraightOn, TowardTheGap };
  for (const Escape escape : {Escape::StraightOn, Escape::TowardTheGap}) {
    SCOPED_TRACE(escape == Escape::StraightOn ? "wall across the track" : "gap beside the ball");
    double start = -1;
    float gapSide = 0;  // +1: the gap lies toward +x
    const HumanRace race = Race(5, 60, [&] {
      RaceManager* manager = RaceManager::instance();
      if (start < 0 && manager && manager->RaceStarted()) {
        start = Time::fixedTimeAsDouble();
        auto* racer = PlayerFinder::instance()->GetComponent<GameMechanic>();
        racer->myBody->SetIsKinematic(true);
        const Vector3 at = racer->transform()->position();
        auto* wall = GameObject::Create("Held Up");
        wall->SetLayer(Layers::NameToLayer("Obstacle"));
        if (escape == Escape::StraightOn) {
          wall->transform()->SetPosition(at + Vector3(0, 0, 2.5f));
          wall->AddComponent<BoxCollider>()->SetSize({30, 2, 0.5f});
        } else {
          // The wall ends 1 unit to the side of the ball's centre, toward the middle of the track.
          gapSide = at.x > 0 ? -1.0f : 1.0f;
          wall->transform()->SetPosition(at + Vector3(-gapSide * 14, 0, 2.5f));
          wall->AddComponent<BoxCollider>()->SetSize({30, 2, 0.5f});
        }
      }
      return start < 0 || Time::fixedTimeAsDouble() < start + 7;
    });
    ASSERT_GE(start, 0);
    auto ahead = [](D way) { return way == D::UpLeft || way == D::Up || way == D::UpRight; };
    // The retry comes at the first decision 3 s on (decisions are at most 0.5 s apart) and lasts
    // 1.5 s; the next one is 3 s after it.
    struct Spell {
      double from, to;
      bool retrying;
    };
    for (const Spell spell : {Spell{0.5, 2.95, false}, Spell{3.55, 4.45, true}, Spell{5.05, 5.95, false}}) {
      SCOPED_TRACE(testing::Message() << spell.from << " s to " << spell.to << " s after the start");
      int taps = 0;
      for (const HumanAutopilot::Tap& tap : race.taps) {
        const double at = tap.decidedAt - start;
        if (at < spell.from || at > spell.to) continue;
        ++taps;
        if (!spell.retrying || escape == Escape::StraightOn)
          EXPECT_EQ(ahead(tap.intended), spell.retrying) << "a decision at " << at << " s wanted way " << tap.intended;
        else
          EXPECT_EQ(tap.intended, gapSide > 0 ? D::Right : D::Left)
              << "a decision at " << at << " s wanted way " << tap.intended;
      }
      EXPECT_GT(taps, 0);
    }
  }
}
