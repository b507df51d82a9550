/*
 * These tests script touch and mouse events for numbered frames, run the frames with Step, and
 * then check click counters, button state or scroll position. An event has to be scripted before
 * its frame is run, so frame numbers in a test keep counting on from the frames already stepped.
 * The first half covers which target gets a press and whether it reacts. The second half builds a
 * scroll view through ScrollTest::Build and drags, flings or wheels it, reading the result from
 * the content's anchored position.
 */
#include "UiFixture.h"

#include "engine/ui/ScrollRect.h"

using namespace roll;

namespace {

// The middle of a 1080 × 1920 screen. Boxes placed at {0, 0} are centred here, so a 200-wide
// button covers x 440 to 640.
constexpr Vector2 kCentre{540, 960};

}  // namespace

TEST_F(UiTest, Pointer_TopMostTargetTakesTheClick) {
  Canvas* canvas = MakeCanvas();
  int back = 0, front = 0;
  MakeButton(canvas->gameObject(), "Back", {0, 0}, {400, 400}, &back);
  MakeButton(canvas->gameObject(), "Front", {0, 0}, {200, 200}, &front);  // later sibling: on top
  Tap(1, kCentre);
  // x is 690 here: past the front button's right edge at 640, but inside the back one's 340 to
  // 740.
  Tap(3, kCentre + Vector2(150, 0));  // only the back one is there
  Step(5);
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 1);
}

TEST_F(UiTest, Pointer_HigherSortOrderCanvasIsOnTop) {
  // Created first on purpose: if creation order decided, the low canvas would win, so only the
  // sort order can explain the result.
  Canvas* high = MakeCanvas(5);
  Canvas* low = MakeCanvas(0);  // enabled later, but lower in order
  int h = 0, l = 0;
  MakeButton(high->gameObject(), "High", {0, 0}, {200, 200}, &h);
  MakeButton(low->gameObject(), "Low", {0, 0}, {200, 200}, &l);
  Tap(1, kCentre);
  Step(3);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(l, 0);
}

TEST_F(UiTest, Pointer_CanvasGroupThatBlocksNothingLetsHitsThrough) {
  Canvas* canvas = MakeCanvas();
  int back = 0, front = 0;
  MakeButton(canvas->gameObject(), "Back", {0, 0}, {400, 400}, &back);
  RectTransform* overlay = Box(canvas->gameObject(), "Overlay", {0, 0}, {400, 400});
  auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  MakeButton(overlay->gameObject(), "Front", {0, 0}, {200, 200}, &front);
  // The image makes the overlay itself a graphic as large as Back. The group must therefore let
  // hits through its own object as well as through its child Front.
  overlay->gameObject()->AddComponent<Image>();
  Tap(1, kCentre);
  Step(3);
  EXPECT_EQ(front, 0);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(EventSystem::RaycastAt(kCentre)->name(), "Back");

  // A nested group that ignores its parents blocks again.
  auto* inner = overlay->transform()->GetChild(0)->gameObject()->AddComponent<CanvasGroup>();
  inner->ignoreParentGroups = true;
  // Frames 1 to 3 have been played, so 4 is the next frame that can still receive input.
  Tap(4, kCentre);
  Step(3);
  // The counters run on from the first tap: Front goes from 0 to 1, and Back stays at the 1 it
  // already had.
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 1);
}

TEST_F(UiTest, Pointer_ButtonReactsOnlyWhenItAndEveryGroupAboveAreInteractable) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = Box(canvas->gameObject(), "Panel", {0, 0}, {600, 600});
  auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
  RectTransform* body = Box(panel->gameObject(), "Body", {0, 0}, {600, 600});
  auto* innerGroup = body->gameObject()->AddComponent<CanvasGroup>();
  int back = 0, clicks = 0;
  MakeButton(canvas->gameObject(), "Behind", {0, 0}, {800, 800}, &back);
  // The panel is child 0 and "Behind" was added second, so it is child 1. As first sibling it lies
  // under the panel, yet at 800 × 800 it is still there to catch a hit that falls through.
  canvas->transform()->GetChild(1)->SetAsFirstSibling();  // behind the panel
  Button* b = MakeButton(body->gameObject(), "Okay", {0, 0}, {200, 100}, &clicks);

  // One row with everything on, then one row for each switch turned off alone, so a switch that is
  // ignored shows up as an unexpected click.
  struct Case {
    bool button, outer, inner;
    int clicks;
  } cases[] = {{true, true, true, 1}, {false, true, true, 0}, {true, false, true, 0}, {true, true, false, 0}};
  // Stays the next unplayed frame throughout the loop. The Step(3) and the += 3 below have to
  // change together, or a tap would land on a frame already run.
  std::int64_t frame = Time::frameCount() + 1;
  for (const Case& c : cases) {
    b->SetInteractable(c.button);
    outer->interactable = c.outer;
    innerGroup->interactable = c.inner;
    // Reset for each row, whereas back is left to add up, so the single check after the loop
    // covers all four taps.
    clicks = 0;
    Tap(frame, kCentre);
    Step(3);
    frame += 3;
    EXPECT_EQ(clicks, c.clicks) << c.button << c.outer << c.inner;
    // In the last two rows the button's own flag is true and only a group is off, so
    // IsInteractable has to report the combined state and not just that flag.
    EXPECT_EQ(b->IsInteractable(), c.clicks == 1);
  }
  // A control that does not react still takes the hit: nothing behind it is clicked.
  EXPECT_EQ(back, 0);
}

TEST_F(UiTest, Pointer_ButtonTintAndPressState) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  Button* b = MakeButton(canvas->gameObject(), "B", {0, 0}, {200, 200}, &clicks);
  auto* image = b->GetComponent<Image>();
  script.Press(1, kCentre);
  script.Release(3, kCentre);
  // Stops between the press in frame 1 and the release in frame 3, the only time the held state
  // can be seen.
  Step(1);
  EXPECT_TRUE(b->isPressed());
  b->UpdateVisualState();
  EXPECT_EQ(image->tint(), b->colors.pressedColor);
  // Plays frames 2 and 3; the release in frame 3 ends the press and counts the click.
  Step(2);
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(clicks, 1);
  b->SetInteractable(false);
  b->UpdateVisualState();
  EXPECT_EQ(image->tint(), b->colors.disabledColor);
}

TEST_F(UiTest, Pointer_ReleaseElsewhereDoesNotClick) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas->gameObject(), "B", {0, 0}, {200, 200}, &clicks);
  script.Press(1, kCentre);
  // x becomes 840, well past the button's right edge at 640, and the release happens there too.
  script.Move(2, kCentre + Vector2(300, 0));
  script.Release(3, kCentre + Vector2(300, 0));
  Step(4);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, Pointer_StrokesTakenByTheUiAreReportedForTheSwipeDetector) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas->gameObject(), "B", {0, 0}, {200, 200}, &clicks);
  script.Press(1, kCentre);
  script.Move(2, kCentre + Vector2(0, 400));  // leaves the button: still the UI's stroke
  script.Release(3, kCentre + Vector2(0, 400));
  // The button covers x 440 to 640 and y 860 to 1060, so this point misses it.
  script.Press(5, {100, 100});  // empty screen: the game's
  script.Release(6, {100, 100});
  std::vector<bool> taken;
  for (int i = 0; i < 6; ++i) {
    // One frame at a time, so entry i holds the answer for frame i + 1. The release frame 3 must
    // still read true; frame 4 has no stroke, and frames 5 and 6 belong to the game.
    Step();
    taken.push_back(EventSystem::PointerTakenByUI());
  }
  EXPECT_EQ(taken, (std::vector<bool>{true, true, true, false, false, false}));
}

TEST_F(UiTest, Pointer_MouseWorksLikeAFinger) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas->gameObject(), "B", {0, 0}, {200, 200}, &clicks);
  script.MousePress(1, kCentre);
  script.MouseRelease(2, kCentre);
  Step(3);
  EXPECT_EQ(clicks, 1);
}

namespace {

/// A vertical scroll view 400 high over content of ten 100-high buttons.
struct ScrollSetup {
  ScrollRect* scroll;
  RectTransform* content;
  std::vector<Button*> buttons;
  // One counter for all ten cards, so a test sees that some card was clicked but not which.
  int clicks = 0;
};

}  // namespace

class ScrollTest : public UiTest {
protected:
  // Fills a setup owned by the caller. The click listeners keep a reference to s, so it must stay
  // in place for as long as cards can be clicked.
  void Build(ScrollSetup& s, MovementType movement = MovementType::Elastic) {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = Box(canvas->gameObject(), "Scroll View", {0, 0}, {600, 400});
    view->gameObject()->AddComponent<Image>();
    s.scroll = view->gameObject()->AddComponent<ScrollRect>();
    // Anchored and pivoted at the view's top edge, so anchoredPosition().y tells how far the list
    // has moved up: 0 at the top end, 1000 - 400 = 600 at the bottom end.
    s.content = Node(view->gameObject(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    s.scroll->SetContent(s.content);
    s.scroll->horizontal = false;
    s.scroll->movementType = movement;
    for (int i = 0; i < 10; ++i) {
      RectTransform* r = Node(s.content->gameObject(), "Card", {0, 1}, {1, 1}, {0.5f, 1},
                              {0, -100.0f * static_cast<float>(i)}, {0, 100});
      r->gameObject()->AddComponent<Image>();
      auto* b = r->gameObject()->AddComponent<Button>();
      b->onClick.AddListener([&s] { ++s.clicks; });
      s.buttons.push_back(b);
    }
    // Lays out at once, because some tests read or set the scroll position before any frame has
    // run.
    UiSystem::LayoutAll();
  }
};

TEST_F(ScrollTest, PressThatBecomesADragScrollsAndNeverClicks) {
  ScrollSetup s;
  Build(s);
  Tap(1, kCentre);
  Step(3);
  EXPECT_EQ(s.clicks, 1);  // a tap on a card clicks it

  script.Press(4, kCentre);
  // The finger rises 30 a frame, from 30 in frame 5 to 180 in frame 10. The check below accepts a
  // little less than the full 180.
  for (int f = 5; f <= 10; ++f) script.Move(f, kCentre + Vector2(0, 30.0f * static_cast<float>(f - 4)));
  script.Release(11, kCentre + Vector2(0, 180));
  // Plays frames 4 to 11, so it ends on the release.
  Step(8);
  EXPECT_EQ(s.clicks, 1);
  EXPECT_FALSE(s.buttons[4]->isPressed());  // let go when the drag began
  EXPECT_GT(s.content->anchoredPosition().y, 150);
  EXPECT_GT(s.scroll->verticalNormalizedPosition(), 0.0f);
  EXPECT_LT(s.scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollTest, NormalizedPositionMapsTheEnds) {
  ScrollSetup s;
  Build(s);
  // Content top at the viewport's top: the top end, 1.
  EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
  s.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(s.content->anchoredPosition().y, 600, 1e-3f);  // 1000 - 400 hidden
  EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
  s.scroll->SetNormalizedPosition({0.3f, 0.25f});
  // 0.25 leaves three quarters of the hidden 600 above the view: 0.75 × 600 = 450.
  EXPECT_NEAR(s.content->anchoredPosition().y, 450, 1e-3f);
  EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
  EXPECT_NEAR(s.content->anchoredPosition().x, 0, 1e-4f);  // horizontal content fits: no move

  // Content that fits the viewport reads 0 and does not move.
  s.content->SetSizeDelta({0, 300});
  s.content->SetAnchoredPosition({0, 0});
  UiSystem::LayoutAll();
  s.scroll->SetVerticalNormalizedPosition(0.7f);
  EXPECT_EQ(s.content->anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(s.scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollTest, InertiaGlidesAfterAFlingAndStops) {
  ScrollSetup s;
  Build(s);
  // Puts y at 300, midway between the ends, so the drag of 100 reaches neither of them.
  s.scroll->SetVerticalNormalizedPosition(0.5f);
  const float start = s.content->anchoredPosition().y;
  script.Press(1, kCentre);
  for (int f = 2; f <= 6; ++f) script.Move(f, kCentre + Vector2(0, 20.0f * static_cast<float>(f - 1)));
  script.Release(7, kCentre + Vector2(0, 100));
  Step(7);
  const float released = s.content->anchoredPosition().y;
  EXPECT_GT(s.scroll->velocity().y, 100);
  Step(10);
  EXPECT_GT(s.content->anchoredPosition().y, released);  // still gliding up
  // It comes to rest: no speed left and no spring past an end.
  int frames = 0;
  // One off the real position, so the loop runs at least one frame even if the speed is already
  // zero.
  float last = s.content->anchoredPosition().y - 1;
  // Rest needs both no speed and a frame without movement. The limit of 600 frames turns an
  // endless glide into a failure instead of a hang.
  while ((s.scroll->velocity().sqrMagnitude() > 0 || s.content->anchoredPosition().y != last) && frames < 600) {
    last = s.content->anchoredPosition().y;
    Step();
    ++frames;
  }
  EXPECT_LT(frames, 600) << "the glide never stopped";
  const float rest = s.content->anchoredPosition().y;
  // The exact comparison after 30 more frames catches slow drift that a tolerance would hide.
  Step(30);
  EXPECT_EQ(s.content->anchoredPosition().y, rest);
  EXPECT_GT(rest, start);
  // Elastic ends: the glide ends inside the content's range.
  EXPECT_LE(rest, 600.01f);
}

TEST_F(ScrollTest, ElasticEndSpringsBack) {
  ScrollSetup s;
  Build(s);
  // Dragged 300 below the top end.
  script.Press(1, kCentre);
  // Moves down 50 a frame until 300 in frame 7. The list starts at its top end, so the whole drag
  // pulls past it and y turns negative.
  for (int f = 2; f <= 7; ++f) script.Move(f, kCentre - Vector2(0, 50.0f * static_cast<float>(f - 1)));
  script.Release(8, kCentre - Vector2(0, 300));
  Step(8);
  const float stretched = s.content->anchoredPosition().y;
  EXPECT_LT(stretched, -20);   // past the end ...
  EXPECT_GT(stretched, -300);  // ... but less than the finger went
  Step(120);
  EXPECT_NEAR(s.content->anchoredPosition().y, 0, 0.5f);
  EXPECT_EQ(s.scroll->velocity(), Vector2());
}

TEST_F(ScrollTest, ClampedContentStopsAtTheEnds) {
  ScrollSetup s;
  Build(s, MovementType::Clamped);
  script.Press(1, kCentre);
  for (int f = 2; f <= 7; ++f) script.Move(f, kCentre - Vector2(0, 50.0f * static_cast<float>(f - 1)));
  script.Release(8, kCentre - Vector2(0, 300));
  Step(10);
  EXPECT_NEAR(s.content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollTest, MouseWheelScrollsTheViewUnderTheMouseWithinItsEnds) {
  ScrollSetup s;
  Build(s);
  // With 100 per wheel unit, a scroll of -2 moves the content up by 200.
  s.scroll->scrollSensitivity = 100;
  script.MouseMove(1, kCentre);
  script.MouseWheel(2, {0, -2});  // toward the user: further down the list
  Step(2);
  EXPECT_NEAR(s.content->anchoredPosition().y, 200, 1e-3f);
  // Asks for another 1000 from y = 200, but only 400 is left before the end at 600.
  script.MouseWheel(3, {0, -10});
  Step();
  EXPECT_NEAR(s.content->anchoredPosition().y, 600, 1e-3f);  // the bottom end, not past it
  script.MouseWheel(4, {0, 1});
  Step();
  EXPECT_NEAR(s.content->anchoredPosition().y, 500, 1e-3f);
  // The view covers x 240 to 840 and y 760 to 1160, so the mouse is now outside it.
  script.MouseMove(5, {10, 10});  // off the view: nothing scrolls
  script.MouseWheel(6, {0, 3});
  Step(2);
  EXPECT_NEAR(s.content->anchoredPosition().y, 500, 1e-3f);
  // A wheel step must leave no glide behind: the position is unchanged after 60 idle frames.
  Step(60);
  EXPECT_NEAR(s.content->anchoredPosition().y, 500, 1e-3f);
}
