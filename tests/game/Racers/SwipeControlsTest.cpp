#include "game/Core/GameState.h"
#include "game/Racers/SwipeControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

// Comparing the four flags as one value catches an extra flag as well as a missing one, and the
// stream operator makes a failure readable, for example {L0 R1 U1 D0}.
struct Flags {
  bool left, right, up, down;
  friend bool operator==(const Flags&, const Flags&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{L" << f.left << " R" << f.right << " U" << f.up << " D" << f.down << "}";
  }
};

constexpr Flags kNone{false, false, false, false};

class SwipeControlsTest : public ::testing::Test {
protected:
  SwipeControlsTest() {
    Clean();
    Input::SetSource(&script);
    swipe = GameObject::Create("Player")->AddComponent<SwipeControls>();
  }
  ~SwipeControlsTest() override { Clean(); }
  static void Clean() { ResetGameState(); }
  Flags Read() const { return {swipe->SwipeLeft(), swipe->SwipeRight(), swipe->SwipeUp(), swipe->SwipeDown()}; }
  /// Runs frames up to and including `frame` (frames are numbered from 1).
  void RunTo(std::int64_t frame) { loop.RunFrames(static_cast<int>(frame - Time::frameCount())); }

  ScriptedInputSource script;
  FixedStepClock clock;
  // Built from clock, so it must stay declared after it.
  PlayerLoop loop{clock};
  SwipeControls* swipe = nullptr;
};

struct StrokeCase {
  const char* name;
  Vector2 delta;
  Flags expected;
};

// The length of the stroke decides, not its single axes, and it must exceed 125: {-89, 89} is
// about 125.9 long and counts, {-88, 88} is about 124.5 and does not. Once it counts, each axis
// gives one flag by its sign, with zero taken as right or up, so a swipe sets exactly two flags.
const StrokeCase kStrokes[] = {
    {"exactly 125 pixels is not a swipe", {125, 0}, kNone},
    {"126 pixels is a swipe; y = 0 counts as up", {126, 0}, {false, true, true, false}},
    {"straight up; x = 0 counts as right", {0, 126}, {false, true, true, false}},
    {"straight down", {0, -126}, {false, true, false, true}},
    {"200 pixels down-left", {-141.43f, -141.43f}, {true, false, false, true}},
    {"just over the threshold up-left", {-89, 89}, {true, false, true, false}},
    {"just under the threshold up-left", {-88, 88}, kNone},
};

}  // namespace

TEST_F(SwipeControlsTest, MouseStrokesAgainstTheThreshold) {
  const Vector2 start{400, 300};
  std::int64_t frame = 2;
  for (const auto& c : kStrokes) {
    SCOPED_TRACE(c.name);
    script.MousePress(frame, start);
    script.MouseMove(frame + 1, start + c.delta);
    script.MouseRelease(frame + 2, start + c.delta);
    // Read in the frame of the move, before the release: a swipe is reported as soon as the stroke
    // is long enough.
    RunTo(frame + 1);
    EXPECT_EQ(Read(), c.expected);
    RunTo(frame + 3);
    EXPECT_EQ(Read(), kNone);
    // Four frames per case: the first presses in frame 2, moves in 3, releases in 4 and is idle in
    // 5, so the next press comes in 6 and strokes never overlap.
    frame += 4;
  }
}

TEST_F(SwipeControlsTest, TouchStrokesAgainstTheThreshold) {
  const Vector2 start{400, 300};
  std::int64_t frame = 2;
  for (const auto& c : kStrokes) {
    SCOPED_TRACE(c.name);
    // The same table and timing as for the mouse, so both kinds of input must agree on threshold
    // and directions.
    script.Press(frame, start);
    script.Move(frame + 1, start + c.delta);
    script.Release(frame + 2, start + c.delta);
    RunTo(frame + 1);
    EXPECT_EQ(Read(), c.expected);
    RunTo(frame + 3);
    EXPECT_EQ(Read(), kNone);
    frame += 4;
  }
}

TEST_F(SwipeControlsTest, FlagHoldsForOneFrameAndThePressYieldsOneSwipe) {
  script.Press(2, {100, 100});
  script.Move(3, {300, 100});
  // Both later moves are long enough to count again, whether measured from the press or from the
  // previous position, so silence in frames 4 and 5 shows that the press is used up.
  script.Move(4, {600, 100});
  script.Move(5, {900, 400});
  RunTo(3);
  EXPECT_EQ(Read(), (Flags{false, true, true, false}));
  // The delta is already back to zero in the very frame that raises the flags.
  EXPECT_EQ(swipe->SwipeDelta(), Vector2::zero());
  for (std::int64_t f = 4; f <= 5; ++f) {
    RunTo(f);
    EXPECT_EQ(Read(), kNone) << "frame " << f;
    EXPECT_EQ(swipe->SwipeDelta(), Vector2::zero());
  }

  // A fresh press is a fresh stroke.
  script.Release(6, {900, 400});
  script.Press(7, {900, 400});
  // 200 pixels to the left with y unchanged, hence left and up.
  script.Move(8, {700, 400});
  RunTo(8);
  EXPECT_EQ(Read(), (Flags{true, false, true, false}));
}

TEST_F(SwipeControlsTest, ReleaseBeforeTheThresholdForgetsTheStroke) {
  script.MousePress(2, {100, 100});
  script.MouseMove(3, {200, 100});
  RunTo(3);
  EXPECT_EQ(swipe->SwipeDelta(), Vector2(100, 0));
  script.MouseRelease(4, {200, 100});
  // The pointer moves on with no button held. Measured from the forgotten start this would be
  // {800, 800}, far over the threshold, so a start point that survived the release would raise
  // flags here.
  script.MouseMove(5, {900, 900});
  for (std::int64_t f = 4; f <= 6; ++f) {
    RunTo(f);
    EXPECT_EQ(Read(), kNone) << "frame " << f;
    EXPECT_EQ(swipe->SwipeDelta(), Vector2::zero());
  }
}

TEST_F(SwipeControlsTest, StrokesThatBeginOnTheUiSteerNothing) {
  Screen::SetSize(1080, 1920);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* button = GameObject::Create("Settings", canvas->transform());
  button->AddComponent<RectTransform>()->SetSizeDelta({200, 200});  // at the screen's centre
  button->AddComponent<Image>();
  button->AddComponent<Button>();

  // The button covers x from 440 to 640 and y from 860 to 1060. The first stroke ends at x = 840,
  // outside it, so it is the place of the press that decides; the second has the same length and
  // direction but begins on free screen.
  const Vector2 onButton{540, 960}, elsewhere{540, 300};
  script.Press(2, onButton);
  script.Move(3, onButton + Vector2(300, 0));
  script.Release(4, onButton + Vector2(300, 0));
  script.Press(6, elsewhere);
  script.Move(7, elsewhere + Vector2(300, 0));
  script.Release(8, elsewhere + Vector2(300, 0));
  RunTo(3);
  EXPECT_EQ(Read(), kNone);
  RunTo(7);
  EXPECT_EQ(Read(), (Flags{false, true, true, false}));
  // Clean does not touch the screen size, so it is restored here for the tests that follow.
  Screen::Reset();
}
