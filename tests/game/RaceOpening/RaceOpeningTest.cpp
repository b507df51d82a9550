#include "OpeningScene.h"

#include "game/Race/CameraStartAnimation.h"
#include "game/Race/StartRaceHelper.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"

using namespace roll;

namespace {

struct PathPoint {
  Vector3 position;
  Vector3 euler;
};

/// The five path points of the flight; the first leg turns 350° about y, which is 10° the
/// short way.
const PathPoint kPath[] = {
    {{0, 20, -30}, {30, 0, 0}}, {{10, 16, -10}, {20, 350, 0}}, {{20, 12, 20}, {15, 270, 0}},
    {{0, 8, 40}, {25, 180, 0}}, {{0, 6, 0}, {20, 0, 0}},
};

/// An opening in the shape of the race scene: the path under its tagged parent, a flight
/// camera with the flight and its fade surface, and a countdown whose animation of 4 s calls
/// `StartRace` at 3 s and `FinishStartRaceAnimation` at its end.
class RaceOpeningTest : public OpeningScene {
protected:
  static constexpr float kCountLength = 4;

  // The animator finds the helper's methods by these names. Over a length of 4 s, the normalized
  // time 0.75 falls at 3 s and 1 falls at 4 s.
  RaceOpeningTest() {
    countController.defaultState = "Count";
    AnimatorState count;
    count.name = "Count";
    count.length = kCountLength;
    AnimationEvent start;
    start.normalizedTime = 0.75f;
    start.function = "StartRace";
    AnimationEvent end;
    end.normalizedTime = 1;
    end.function = "FinishStartRaceAnimation";
    count.events = {start, end};
    countController.states.push_back(count);
  }

  // `points` may be at most 5, the size of `kPath`. The flight gets one leg fewer than it has
  // points.
  void Build(int points = 5) {
    auto* pathObject = GameObject::Create("Path");
    pathObject->SetTag("AnimationPointsParent");
    for (int i = 0; i < points; ++i) {
      auto* p = GameObject::Create("Point" + std::to_string(i), pathObject->transform());
      p->transform()->SetPosition(kPath[i].position);
      p->transform()->SetEulerAngles(kPath[i].euler);
    }

    auto* cameraObject = GameObject::Create("FlightCamera");
    flight = cameraObject->AddComponent<CameraStartAnimation>();
    flight->cameraTransform = cameraObject->transform();
    auto* fadeObject = GameObject::Create("Fade", cameraObject->transform());
    fade = fadeObject->AddComponent<MeshRenderer>();
    fade->material()->SetColor(Color(0, 0, 0, 1));
    flight->fadeImage = fade;

    auto* countdown = GameObject::Create("Countdown");
    // The object stays inactive while it is put together, so the helper already has its animator,
    // and the animator its controller, when both become active.
    countdown->SetActive(false);
    countAnimator = countdown->AddComponent<Animator>();
    countAnimator->controller = &countController;
    // Left off so that the count does not play until the helper enables it at the end of its wait.
    countAnimator->SetEnabled(false);
    helper = countdown->AddComponent<StartRaceHelper>();
    helper->animator = countAnimator;
    countdown->SetActive(true);
  }

  Transform* camera() const { return flight->cameraTransform.get(); }
  float alpha() const { return fade->material()->color().a; }

  void ExpectCameraAt(Vector3 position, Quaternion rotation, const std::string& where) const {
    SCOPED_TRACE(where);
    EXPECT_LT(Vector3::Distance(camera()->position(), position), 1e-3f);
    EXPECT_LT(Quaternion::Angle(camera()->rotation(), rotation), 0.05f);
  }
  void ExpectCameraAtPoint(int i, const std::string& where) const {
    ExpectCameraAt(kPath[i].position, Quaternion::Euler(kPath[i].euler), where);
  }

  AnimatorController countController;
  CameraStartAnimation* flight = nullptr;
  MeshRenderer* fade = nullptr;
  Animator* countAnimator = nullptr;
  StartRaceHelper* helper = nullptr;
};

}  // namespace

TEST_F(RaceOpeningTest, FiveDefaultLegsTakeEightAndAHalfSecondsThenTheCountdownStartsTwoSecondsLater) {
  Build();
  // There is no level manager in this scene, so the test starts the flight itself.
  flight->PlayCameraAnimation();
  ExpectCameraAtPoint(0, "at once");

  RunTo(0.5);
  ExpectCameraAtPoint(0, "through the start delay");
  EXPECT_FLOAT_EQ(alpha(), 1);

  // Half way through the first leg: in-out sine is at half, so are the move and the turn;
  // the fade, out-quad by default, is at three quarters.
  RunTo(1.5);
  // The middle of the leg is (5, 18, -20). The yaw goes from 0 to -10°, so it stands at -5°, or
  // 355°; a turn the long way round would be at 175° here.
  const Vector3 mid = Vector3::Lerp(kPath[0].position, kPath[1].position, 0.5f);
  ExpectCameraAt(mid, Quaternion::Euler(25, 355, 0), "half way through the first leg");
  EXPECT_NEAR(alpha(), 0.25f, 1e-3f);

  for (int leg = 1; leg <= 4; ++leg) {
    RunTo(0.5 + 2 * leg);
    ExpectCameraAtPoint(leg, "end of leg " + std::to_string(leg));
    // At the end of leg 4 the event has already been raised, so the count is only zero before
    // that.
    if (leg < 4) {
      EXPECT_EQ(recorder->Count("StartCountDown"), 0);
    }
  }
  EXPECT_FLOAT_EQ(alpha(), 0);

  // Exactly two entries, in this order: the end of the flight is announced before the countdown.
  ASSERT_EQ(recorder->entries.size(), 2u);
  EXPECT_EQ(recorder->entries[0].event, "CameraAnimationEnd");
  EXPECT_EQ(recorder->entries[1].event, "StartCountDown");
  EXPECT_NEAR(recorder->TimeOf("StartCountDown"), 8.5, 1e-4);
  EXPECT_FALSE(flight->gameObject()->activeSelf());

  RunTo(10.5 - kFrame);
  EXPECT_FALSE(countAnimator->enabled());
  RunTo(10.5);
  EXPECT_TRUE(countAnimator->enabled());
  EXPECT_EQ(countAnimator->GetCurrentStateName(), "Count");
  EXPECT_EQ(recorder->Count("StartRace"), 0);  // enabling the animator does not start the race

  RunTo(16);
  EXPECT_EQ(recorder->Count("StartRace"), 1);
  EXPECT_NEAR(recorder->TimeOf("StartRace"), 10.5 + 0.75 * kCountLength, kFrame + 1e-4);
  EXPECT_FALSE(helper->gameObject()->activeSelf());
  EXPECT_EQ(RaceActions::OnStartCountDown.subscriberCount(), 1u);  // the recorder's alone
}

TEST_F(RaceOpeningTest, SinglePointFadesAndRaisesTheCountdownRightAfterTheDelay) {
  // One point gives no leg to fly, so the countdown is raised at 0.5 s while the fade still takes
  // its own two seconds, until 2.5 s.
  Build(1);
  flight->PlayCameraAnimation();
  RunTo(0.5 - kFrame);
  EXPECT_EQ(recorder->Count("StartCountDown"), 0);
  RunTo(0.5);
  EXPECT_EQ(recorder->Count("StartCountDown"), 1);
  ExpectCameraAtPoint(0, "single point");
  RunTo(1.5);
  EXPECT_NEAR(alpha(), 0.25f, 1e-3f);
  RunTo(2.5);
  EXPECT_FLOAT_EQ(alpha(), 0);
  // The race starts at 0.5 + 2 + 3 = 5.5 s, which this passes by a second.
  RunTo(6.5);
  EXPECT_EQ(recorder->Count("StartRace"), 1);
}

TEST_F(RaceOpeningTest, DisabledCountdownStarterMeansTheRaceNeverBegins) {
  Build();
  helper->SetEnabled(false);
  flight->PlayCameraAnimation();
  // Far beyond 13.5 s, when the race would start with the helper enabled.
  RunTo(30);
  EXPECT_EQ(recorder->Count("StartCountDown"), 1);
  EXPECT_FALSE(countAnimator->enabled());
  EXPECT_EQ(recorder->Count("StartRace"), 0);
}

TEST_F(RaceOpeningTest, DeactivatedCountdownCancelsTheWaitingStart) {
  Build();
  flight->PlayCameraAnimation();
  RunTo(9.5);  // one second into the two-second wait
  helper->gameObject()->SetActive(false);
  // Activating the object again does not resume the old wait, and the countdown event is not
  // raised a second time, so nothing starts a new one.
  helper->gameObject()->SetActive(true);
  RunTo(20);
  EXPECT_EQ(recorder->Count("StartRace"), 0);
}

TEST_F(RaceOpeningTest, FlightWhoseSceneIsGoneEndsWithoutCallingBack) {
  Build();
  flight->PlayCameraAnimation();
  RunTo(3);
  // Only the world is reset. The tween manager and the clock carry on, so the running flight has
  // to notice by itself that its objects are gone.
  World::Get().Reset();  // the race scene is left in the middle of the flight
  recorder = GameObject::Create("Recorder")->AddComponent<OpeningRecorder>();
  // Past 8.5 s, when the flight would have raised its events.
  RunTo(12);
  EXPECT_TRUE(recorder->entries.empty());
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(RaceOpeningTest, FadeKeepsInStepWithTheFirstLegWhenTheDelayEndsBetweenFrames) {
  Build(2);
  // With linear ease, the share of the distance covered equals the share of the leg's time, so `p`
  // below can stand in for time.
  flight->ease = Ease::Linear;
  // Falls between frame 30 at 0.5 s and frame 31 at about 0.5167 s. A fade counted from frame 31
  // would lag by 0.0067 s, which shifts the alpha by about 0.0065 early in the leg, well over the
  // tolerance.
  flight->animationStartDelay = 0.51f;
  flight->PlayCameraAnimation();
  const float legLength = Vector3::Distance(kPath[0].position, kPath[1].position);
  // Samples run from 0.55 to 2.3 s, inside the leg that lasts from 0.51 to 2.51 s, so `p` stays
  // between 0 and 1.
  for (double t = 0.55; t < 2.5; t += 0.25) {
    RunTo(t);
    SCOPED_TRACE("time " + std::to_string(Time::timeAsDouble()));
    const float p = Vector3::Distance(kPath[0].position, camera()->position()) / legLength;
    ASSERT_GT(p, 0);
    EXPECT_NEAR(alpha(), (1 - p) * (1 - p), 1e-3f);  // out-quad, from the same moment as the leg
  }
}

// A tap or a key during the flight (its start delay included) skips to the countdown: the
// camera stands at the last point, the fade is clear, and the countdown animation follows half
// a second later. The keys that quit or open a popup do not skip.
TEST_F(RaceOpeningTest, ATapOrAKeySkipsTheFlightToTheCountdown) {
  struct Case {
    const char* what;
    double at;  // seconds after the flight was built
    bool tap;
    KeyCode key;
    bool skips;
  };
  const Case cases[] = {
      {"a tap in the start delay", 0.3, true, KeyCode::None, true},
      {"a key in the second leg", 3.0, false, KeyCode::W, true},
      {"the gamepad's A", 6.0, false, KeyCode::GamepadA, true},
      {"Escape", 3.0, false, KeyCode::Escape, false},
      {"the gamepad's Start", 3.0, false, KeyCode::GamepadStart, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    ScriptedInputSource script;
    Input::SetSource(&script);
    recorder = GameObject::Create("Recorder")->AddComponent<OpeningRecorder>();
    Build();
    auto* hint = GameObject::Create("Hint");
    hint->SetActive(false);
    flight->skipHint = hint;
    flight->PlayCameraAnimation();
    EXPECT_TRUE(hint->activeSelf()) << "the hint shows with the flight";
    const auto frame = Time::frameCount() + static_cast<std::int64_t>(c.at * 60);
    if (c.tap) {
      script.Press(frame, {500, 500});
      script.Release(frame + 1, {500, 500});
    } else {
      script.KeyDown(frame, c.key);
      script.KeyUp(frame + 1, c.key);
    }
    RunTo(c.at + 2 * kFrame);
    if (!c.skips) {
      EXPECT_EQ(recorder->Count("StartCountDown"), 0);
      EXPECT_TRUE(flight->gameObject()->activeSelf());
      RunTo(8.5);
      EXPECT_EQ(recorder->Count("StartCountDown"), 1) << "the flight plays through";
      Input::SetSource(nullptr);
      continue;
    }
    ASSERT_EQ(recorder->Count("StartCountDown"), 1);
    const double skipped = recorder->TimeOf("StartCountDown");
    EXPECT_NEAR(skipped, c.at, 2 * kFrame);
    EXPECT_EQ(recorder->Count("CameraAnimationEnd"), 1);
    ExpectCameraAtPoint(4, "the last point at once");
    EXPECT_FLOAT_EQ(alpha(), 0);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(flight->gameObject()->activeSelf());

    RunTo(skipped + StartRaceHelper::kSkippedCountDownDelay - kFrame);
    EXPECT_FALSE(countAnimator->enabled());
    RunTo(skipped + StartRaceHelper::kSkippedCountDownDelay + kFrame);
    EXPECT_TRUE(countAnimator->enabled());
    RunTo(skipped + 6);
    EXPECT_EQ(recorder->Count("StartRace"), 1);
    EXPECT_EQ(recorder->Count("StartCountDown"), 1) << "the countdown event once";
    EXPECT_FLOAT_EQ(alpha(), 0) << "no fade left running";
    Input::SetSource(nullptr);
  }
}
