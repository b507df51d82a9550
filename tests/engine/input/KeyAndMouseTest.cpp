#include "InputFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

using namespace roll;

namespace {

// The defaulted comparison lets EXPECT_EQ check the three flags at once.
struct Flags {
  bool down, held, up;
  friend bool operator==(const Flags&, const Flags&) = default;
};

void PrintTo(const Flags& f, std::ostream* os) {
  *os << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}

Flags KeyFlags(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }
Flags MouseFlags(int b) { return {Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b)}; }

// The stages of a press. Held is already true in the frame of the press and already false in the
// frame of the release.
constexpr Flags kNone{false, false, false};
constexpr Flags kDown{true, true, false};
constexpr Flags kHeld{false, true, false};
constexpr Flags kUp{false, false, true};

/// Reads the key in Update, as game code does.
class KeyReader : public Component {
public:
  // Not owned. It must be set before the key is first active, since Update writes through it
  // without a check.
  std::vector<std::string>* seen = nullptr;
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Space)) seen->push_back("down");
    if (Input::GetKey(KeyCode::Space)) seen->push_back("held");
    if (Input::GetKeyUp(KeyCode::Space)) seen->push_back("up");
  }
};

}  // namespace

TEST_F(InputTest, KeyDownAndUpHoldOnlyInTheirFrame) {
  script.KeyDown(2, KeyCode::D);
  script.KeyUp(5, KeyCode::D);
  // Entry frame - 1 belongs to that frame: pressed in 2, held in 3 and 4, released in 5.
  const Flags expected[] = {kNone, kDown, kHeld, kHeld, kUp, kNone};
  for (int frame = 1; frame <= 6; ++frame) {
    Step();
    EXPECT_EQ(KeyFlags(KeyCode::D), expected[frame - 1]) << "frame " << frame;
    EXPECT_EQ(KeyFlags(KeyCode::A), kNone) << "frame " << frame;
    EXPECT_EQ(Input::anyKeyDown(), frame == 2) << "frame " << frame;
    EXPECT_EQ(Input::anyKey(), frame >= 2 && frame < 5) << "frame " << frame;
  }
}

TEST_F(InputTest, ComponentsSeeTheFrameStateInUpdate) {
  auto* go = GameObject::Create("Reader");
  std::vector<std::string> seen;
  go->AddComponent<KeyReader>()->seen = &seen;
  script.KeyDown(2, KeyCode::Space);
  script.KeyUp(3, KeyCode::Space);
  Step(4);
  // Frame 2 adds both "down" and "held", frame 3 only "up"; frames 1 and 4 add nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "held", "up"}));
}

TEST_F(InputTest, KeyRepeatAndStrayReleaseAreIgnored) {
  script.KeyUp(1, KeyCode::W);  // never pressed
  script.KeyDown(2, KeyCode::W);
  script.KeyDown(3, KeyCode::W);  // repeat while held
  Step();
  EXPECT_EQ(KeyFlags(KeyCode::W), kNone);
  Step();
  EXPECT_EQ(KeyFlags(KeyCode::W), kDown);
  Step();
  EXPECT_EQ(KeyFlags(KeyCode::W), kHeld);
}

// A press and a release in one frame would otherwise leave nothing to see; they are shown
// over two frames, and the same goes for a release and a new press.
TEST_F(InputTest, PressAndReleaseInOneFrameAreSpreadOverTwoFrames) {
  // Four events for frame 2 play out over frames 2 to 5 as down, up, down, up. Their order is
  // kept, and no kHeld comes between because each release is next in line.
  script.KeyDown(2, KeyCode::S);
  script.KeyUp(2, KeyCode::S);
  script.KeyDown(2, KeyCode::S);
  script.KeyUp(2, KeyCode::S);
  script.MousePress(2, {10, 10}, 1);
  script.MouseRelease(2, {20, 20}, 1);
  const Flags expected[] = {kNone, kDown, kUp, kDown, kUp, kNone};
  for (int frame = 1; frame <= 6; ++frame) {
    Step();
    EXPECT_EQ(KeyFlags(KeyCode::S), expected[frame - 1]) << "frame " << frame;
  }
  EXPECT_TRUE(script.pendingCount() == 0);
}

TEST_F(InputTest, MouseButtonsAndPosition) {
  script.MouseMove(1, {5, 6});
  script.MousePress(2, {10, 700}, 0);
  script.MousePress(2, {10, 700}, 2);
  script.MouseMove(3, {300, 200});
  script.MouseRelease(4, {310, 210}, 0);
  // Press and release of button 1 share frame 5, so the release is put off to frame 6 and its
  // position (2, 2) with it; frame 5 still shows (1, 1).
  script.MousePress(5, {1, 1}, 1);
  script.MouseRelease(5, {2, 2}, 1);

  Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(5, 6, 0));
  Step();
  EXPECT_EQ(MouseFlags(0), kDown);
  EXPECT_EQ(MouseFlags(1), kNone);
  EXPECT_EQ(MouseFlags(2), kDown);
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 700, 0));
  Step();
  EXPECT_EQ(MouseFlags(0), kHeld);
  EXPECT_EQ(Input::mousePosition(), Vector3(300, 200, 0));
  Step();
  EXPECT_EQ(MouseFlags(0), kUp);
  EXPECT_EQ(MouseFlags(2), kHeld);
  EXPECT_EQ(Input::mousePosition(), Vector3(310, 210, 0));
  Step();
  EXPECT_EQ(MouseFlags(1), kDown);
  EXPECT_EQ(Input::mousePosition(), Vector3(1, 1, 0));
  Step();
  EXPECT_EQ(MouseFlags(1), kUp);
  EXPECT_EQ(Input::mousePosition(), Vector3(2, 2, 0));

  // Button numbers outside 0 to 2 read as not pressed instead of throwing, unlike GetTouch with a
  // bad index.
  for (int b : {-1, 3}) EXPECT_EQ(MouseFlags(b), kNone) << "button " << b;
}

TEST_F(InputTest, TextTypedIsThereForOneFrame) {
  script.TypeText(2, "he");
  // Pieces typed in the same frame are joined in the order they were queued.
  script.TypeText(2, "llo");
  script.TypeText(4, "!");
  Step();
  EXPECT_EQ(Input::inputString(), "");
  Step();
  EXPECT_EQ(Input::inputString(), "hello");
  Step();
  EXPECT_EQ(Input::inputString(), "");
  Step();
  EXPECT_EQ(Input::inputString(), "!");
}

TEST_F(InputTest, EventsForAFrameGoneByComeAtTheNextPoll) {
  Step(3);
  // Three frames have run, so frame 1 is past; the event is delivered in frame 4 rather than lost.
  script.KeyDown(1, KeyCode::Escape);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, WithoutASourceDownFlagsStillClear) {
  script.KeyDown(1, KeyCode::A);
  Step();
  ASSERT_TRUE(Input::GetKeyDown(KeyCode::A));
  // The frame state must move on even with nothing to poll: the down flag clears, while the key
  // stays held because no release arrived.
  Input::SetSource(nullptr);
  Step();
  EXPECT_EQ(KeyFlags(KeyCode::A), kHeld);
}

TEST_F(InputTest, CompositionStaysUntilCommittedAndTheWheelCountsPerFrame) {
  script.Compose(1, "ni");
  script.Compose(2, "nih");
  script.TypeText(4, "\xe6\x97\xa5");  // committed: the composition ends
  script.MouseWheel(5, {0, 1});
  script.MouseWheel(5, {0, 2});
  Step();
  EXPECT_EQ(Input::compositionString(), "ni");
  // Frame 2 replaces "ni" with "nih" instead of appending to it; frame 3 has no event and must
  // keep it.
  Step(2);
  EXPECT_EQ(Input::compositionString(), "nih");  // still composing in frame 3
  EXPECT_EQ(Input::inputString(), "");
  Step();
  EXPECT_EQ(Input::compositionString(), "");
  // Text outside ASCII must come back byte for byte.
  EXPECT_EQ(Input::inputString(), "\xe6\x97\xa5");
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2());
  Step();
  // The two wheel events of frame 5 add up, 1 + 2 = 3, and the next frame starts again from zero.
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
  Step();
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2());
}

TEST_F(InputTest, TextInputAndClipboardGoThroughTheSource) {
  // There is no Step in this test: starting and stopping text input and setting the clipboard take
  // effect at once, not at the next poll.
  EXPECT_FALSE(Input::isTextInputActive());
  Input::StartTextInput({10, 20, 300, 40});
  EXPECT_TRUE(Input::isTextInputActive());
  Input::SetClipboardText("copied");
  EXPECT_EQ(Input::clipboardText(), "copied");
  Input::StopTextInput();
  EXPECT_FALSE(Input::isTextInputActive());
}

TEST_F(InputTest, NothingIsTakenWhileTheAppHoldsStill) {
  using Event = AppLifecycle::Event;
  script.KeyDown(1, KeyCode::D);
  script.Press(1, {50, 50});
  script.KeyDown(4, KeyCode::A);
  script.Press(4, {60, 60}, 1);
  script.TypeText(4, "x");
  script.KeyUp(5, KeyCode::D);
  script.Press(6, {70, 70}, 2);  // the click that brings the focus back
  script.KeyDown(7, KeyCode::W);
  Step(2);
  ASSERT_TRUE(Input::GetKey(KeyCode::D));
  ASSERT_EQ(Input::touchCount(), 1);

  AppLifecycle::Notify(Event::FocusLost);
  Step();  // frame 3: what was held is let go, with no "up" to act on
  EXPECT_EQ(KeyFlags(KeyCode::D), kNone);
  EXPECT_EQ(MouseFlags(0), kNone);
  EXPECT_EQ(Input::touchCount(), 0);
  Step(2);  // frames 4 and 5: presses, text and releases are dropped
  EXPECT_EQ(KeyFlags(KeyCode::A), kNone);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_FALSE(Input::anyKey());

  AppLifecycle::Notify(Event::FocusGained);
  Step();  // frame 6: the focusing click
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(MouseFlags(0), kNone);
  Step();  // frame 7: input again
  EXPECT_EQ(KeyFlags(KeyCode::W), kDown);
}
