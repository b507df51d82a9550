#include "OpeningScene.h"

#include "game/Progress/LevelsSO.h"
#include "game/Race/CameraFollow.h"
#include "game/Race/CameraStartAnimation.h"
#include "game/Race/Checkpoint.h"
#include "game/Race/FinishLine.h"
#include "game/Race/StartRaceHelper.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

using namespace roll;

namespace {

constexpr const char* kScene = "scenes/sandbox/race_opening.json";

/// The race-opening sandbox scene and the first world, from the game's own content, run
/// headless at 1/60 s per frame without input.
class RaceOpeningContentTest : public OpeningScene {
protected:
  RaceOpeningContentTest() {
    Input::SetSource(&script);
    ContentLoader::Init(ROLL_CONTENT_DIR);
  }
  ~RaceOpeningContentTest() override {
    Clean();
    ContentLoader::Shutdown();
  }

  // Kept out of the constructor because the layout test loads the level list first, and because a
  // fatal ASSERT can only be used in a function that returns void.
  void Open() {
    ContentLoader::Get().LoadSceneFile(kScene);
    // The test reads its events from this recorder, which starts with an empty list after the
    // load.
    recorder = GameObject::Create("Recorder")->AddComponent<OpeningRecorder>();
    flight = FindIn<CameraStartAnimation>("Flight Camera");
    follow = FindIn<CameraFollow>("Race Camera");
    helper = FindIn<StartRaceHelper>("Countdown");
    ASSERT_TRUE(flight && follow && helper);
  }

  template <class T>
  static T* FindIn(const std::string& name) {
    // An object with the right name but without a `T` does not end the search, so a later namesake
    // that has the component is still found.
    for (GameObject* go : World::Get().objects())
      if (go->name() == name)
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
  }
  static GameObject* Root(const std::string& name) {
    for (GameObject* go : World::Get().objects())
      if (!go->transform()->parent() && go->name() == name) return go;
    return nullptr;
  }

  float FadeAlpha() const { return flight->fadeImage->material()->color().a; }

  ScriptedInputSource script;
  CameraStartAnimation* flight = nullptr;
  CameraFollow* follow = nullptr;
  StartRaceHelper* helper = nullptr;
};

}  // namespace

TEST_F(RaceOpeningContentTest, FirstWorldOpensWithTheFlightTheFadeAndTheCountdownOnTime) {
  Open();
  EXPECT_EQ(Root("World1"), nullptr);
  loop.RunFrame();
  GameObject* world = Root("World1");
  ASSERT_NE(world, nullptr);
  GameObject* pathObject = GameObject::FindWithTag("AnimationPointsParent");
  ASSERT_NE(pathObject, nullptr);
  // The tagged path must come with the placed world; a path left in the scene itself would fail
  // here.
  ASSERT_TRUE(pathObject->transform()->IsChildOf(world->transform()));
  Transform* path = pathObject->transform();
  // Five points make four legs of 2 s, so with the 0.5 s delay the flight ends at 8.5 s.
  ASSERT_EQ(path->childCount(), 5);
  EXPECT_EQ(Camera::main(), flight->GetComponent<Camera>());

  Transform* camera = flight->cameraTransform.get();
  auto expectAtPoint = [&](int i) {
    SCOPED_TRACE("path point " + std::to_string(i) + " at " + std::to_string(Time::timeAsDouble()));
    EXPECT_LT(Vector3::Distance(camera->position(), path->GetChild(i)->position()), 1e-3f);
    EXPECT_LT(Quaternion::Angle(camera->rotation(), path->GetChild(i)->rotation()), 0.05f);
  };
  expectAtPoint(0);
  EXPECT_FLOAT_EQ(FadeAlpha(), 1);

  RunTo(0.5);
  expectAtPoint(0);
  EXPECT_FLOAT_EQ(FadeAlpha(), 1);
  RunTo(1.5);
  // One second into the two-second fade, out-quad leaves (1 - 0.5)² = 0.25 of the alpha.
  EXPECT_NEAR(FadeAlpha(), 0.25f, 1e-3f);
  // The fourth leg is left out here, because at its end the flight's object is switched off and
  // the race camera takes over.
  for (int leg = 1; leg <= 3; ++leg) {
    RunTo(0.5 + 2 * leg);
    expectAtPoint(leg);
  }
  EXPECT_FLOAT_EQ(FadeAlpha(), 0);
  EXPECT_EQ(recorder->Count("StartCountDown"), 0);

  // The flight ends on the race camera's own framing, so switching cameras shows no jump.
  RunTo(8.5 - kFrame);
  // Sampled one frame before the end, while the flight camera is still the one in use. The limits
  // of 0.25 units and 1° below leave room for the last frame's movement.
  const Vector3 flightEnd = camera->position();
  const Quaternion flightTurn = camera->rotation();
  RunTo(8.5);
  EXPECT_NEAR(recorder->TimeOf("CameraAnimationEnd"), 8.5, 1e-4);
  EXPECT_NEAR(recorder->TimeOf("StartCountDown"), 8.5, 1e-4);
  EXPECT_FALSE(flight->gameObject()->activeSelf());
  EXPECT_EQ(Camera::main(), follow->GetComponent<Camera>());
  EXPECT_LT(Vector3::Distance(follow->transform()->position(), flightEnd), 0.25f);
  EXPECT_LT(Quaternion::Angle(follow->transform()->rotation(), flightTurn), 1.0f);

  auto* animator = helper->GetComponent<Animator>();
  // The countdown waits 2 s after its event at 8.5 s. Looking one frame earlier as well proves
  // that the animator is not switched on too soon.
  RunTo(10.5 - kFrame);
  EXPECT_FALSE(animator->enabled());
  RunTo(10.5);
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(recorder->Count("StartRace"), 0);

  RunTo(16);
  EXPECT_EQ(recorder->Count("StartRace"), 1);
  EXPECT_NEAR(recorder->TimeOf("StartRace"), 13.5, kFrame + 1e-4);  // as "GO" appears, 3 s in
  EXPECT_FALSE(helper->gameObject()->activeSelf());

  // The race camera frames the player from behind and above, as tuned in the scene.
  const Vector3 toPlayer = follow->target->position() - follow->transform()->position();
  EXPECT_NEAR(toPlayer.magnitude(), follow->_distanceFromTarget, 1e-3f);
  EXPECT_NEAR(follow->transform()->eulerAngles().x, follow->cameraX, 1e-3f);
}

TEST_F(RaceOpeningContentTest, FirstWorldCarriesTheRaceLayout) {
  auto* levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json");
  ASSERT_GE(levels->levels.size(), 3u);
  EXPECT_EQ(levels->levels[0].WorldTemplate(), ContentLoader::Get().LoadTemplate("templates/worlds/world1.json"));

  Open();
  loop.RunFrame();
  Transform* world = Root("World1")->transform();

  Transform* spawns = world->Find("Spawn Points");
  ASSERT_NE(spawns, nullptr);
  EXPECT_EQ(spawns->childCount(), 9);
  // One reward for every place a race on these spawn points can produce.
  EXPECT_GE(levels->Rewards().size(), static_cast<std::size_t>(spawns->childCount()));

  Transform* checkpoints = world->Find("Checkpoints");
  ASSERT_NE(checkpoints, nullptr);
  ASSERT_GE(checkpoints->childCount(), 2);
  float previous = -1e9f;
  for (int i = 0; i < checkpoints->childCount(); ++i) {
    SCOPED_TRACE("checkpoint " + std::to_string(i));
    auto* checkpoint = checkpoints->GetChild(i)->GetComponent<Checkpoint>();
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_EQ(checkpoint->gameObject()->layer(), LayerMask::NameToLayer("Checkpoint"));
    ASSERT_TRUE(checkpoint->spawnLocation);
    EXPECT_GT(checkpoint->transform()->position().z, previous);  // in track order
    previous = checkpoint->transform()->position().z;
  }

  Transform* line = world->Find("Finish/Line");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->GetComponent<FinishLine>(), nullptr);
  EXPECT_GT(line->position().z, previous);
  Transform* kill = world->Find("Kill Floor");
  ASSERT_NE(kill, nullptr);
  EXPECT_EQ(kill->gameObject()->layer(), LayerMask::NameToLayer("Kill"));
  EXPECT_NE(world->Find("Final Line"), nullptr);
}
