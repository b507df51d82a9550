#include "InputFixture.h"

#include <stdexcept>

using namespace roll;

namespace {

// Expected state of touch 0 after one step; with `touches` at 0 the other fields are not looked
// at.
struct Frame {
  int touches;
  TouchPhase phase;
  Vector2 position;
  Vector2 delta;
};

}  // namespace

TEST_F(InputTest, TouchPhasesOverPressMoveHoldRelease) {
  script.Press(2, {100, 100});
  script.Move(3, {110, 120});
  script.Move(5, {130, 120});
  script.Move(5, {150, 100});  // two moves in one frame add up
  // The release has a position of its own, so the Ended frame still reports movement: (160, 90) -
  // (150, 100) = (10, -10).
  script.Release(7, {160, 90});
  const Frame expected[] = {
      {0, {}, {}, {}},
      {1, TouchPhase::Began, {100, 100}, {0, 0}},
      {1, TouchPhase::Moved, {110, 120}, {10, 20}},
      {1, TouchPhase::Stationary, {110, 120}, {0, 0}},
      {1, TouchPhase::Moved, {150, 100}, {40, -20}},
      {1, TouchPhase::Stationary, {150, 100}, {0, 0}},
      {1, TouchPhase::Ended, {160, 90}, {10, -10}},
      {0, {}, {}, {}},
  };
  for (int frame = 1; frame <= 8; ++frame) {
    Step();
    const Frame& e = expected[frame - 1];
    ASSERT_EQ(Input::touchCount(), e.touches) << "frame " << frame;
    // GetTouch(0) throws when there are no touches.
    if (e.touches == 0) continue;
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, e.phase) << "frame " << frame;
    EXPECT_EQ(t.position, e.position) << "frame " << frame;
    EXPECT_EQ(t.deltaPosition, e.delta) << "frame " << frame;
  }
}

TEST_F(InputTest, TouchIsAlsoTheLeftMouseButton) {
  script.Press(2, {100, 100});
  script.Move(3, {200, 300});
  script.Release(5, {250, 320});
  struct {
    bool down, held, up;
    Vector3 position;
  } const expected[] = {
      {false, false, false, {0, 0, 0}},    {true, true, false, {100, 100, 0}},  {false, true, false, {200, 300, 0}},
      {false, true, false, {200, 300, 0}}, {false, false, true, {250, 320, 0}}, {false, false, false, {250, 320, 0}},
  };
  for (int frame = 1; frame <= 6; ++frame) {
    Step();
    const auto& e = expected[frame - 1];
    EXPECT_EQ(Input::GetMouseButtonDown(0), e.down) << "frame " << frame;
    EXPECT_EQ(Input::GetMouseButton(0), e.held) << "frame " << frame;
    EXPECT_EQ(Input::GetMouseButtonUp(0), e.up) << "frame " << frame;
    EXPECT_EQ(Input::mousePosition(), e.position) << "frame " << frame;
  }
}

TEST_F(InputTest, OnlyTheFirstFingerDrivesTheMouse) {
  script.Press(1, {10, 10}, 0);
  script.Press(2, {500, 500}, 1);
  script.Move(3, {600, 600}, 1);
  script.Release(4, {600, 600}, 1);
  script.Move(5, {20, 20}, 0);
  script.Release(6, {30, 30}, 0);

  Step(2);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  // The second finger's press must not look like a new click while the first still holds the
  // button.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  Step(2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // Finger 1 has moved to (600, 600) and lifted by now, and neither moved the mouse nor released
  // its button.
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
  Step();
  // Finger 1 was still listed as Ended in frame 4 and drops out here.
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::mousePosition(), Vector3(20, 20, 0));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// A second finger that stays after the first one lifts does not take over the mouse: the
// stroke the mouse reports has ended.
TEST_F(InputTest, MouseStrokeEndsWithItsFinger) {
  script.Press(1, {10, 10}, 0);
  script.Press(2, {500, 500}, 1);
  script.Release(3, {10, 10}, 0);
  script.Move(4, {550, 550}, 1);
  Step(3);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
  // Index 0 is now finger 1, because finger 0 has left the list. An index is a place in the list,
  // not a finger number.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenOverTwoFrames) {
  script.Press(2, {40, 50});
  script.Release(2, {42, 50});
  // Both events belong to frame 2, but only the press shows there; the release waits for frame 3.
  Step(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The release keeps its own position, two pixels from the press, although it is delivered a
  // frame late.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(42, 50));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, CanceledTouchReleasesTheMouse) {
  script.Press(1, {40, 50});
  script.Cancel(2, {40, 50});
  Step(2);
  ASSERT_EQ(Input::touchCount(), 1);
  // The phase tells a cancel from a normal end, yet the mouse button is released all the same, so
  // it cannot stay stuck down.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, StrayTouchEventsAreIgnored) {
  script.Move(1, {1, 1}, 3);  // a finger that never went down
  script.Release(1, {1, 1}, 3);
  script.Press(2, {5, 5}, 0);
  script.Press(3, {9, 9}, 0);  // the same finger again while down
  Step(3);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(5, 5));
}

TEST_F(InputTest, GetTouchOutOfRangeThrows) {
  script.Press(1, {5, 5});
  Step();
  EXPECT_NO_THROW(Input::GetTouch(0));
  // Valid indices run from 0 to touchCount() - 1, so with one touch both 1 and -1 are out of
  // range.
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}
