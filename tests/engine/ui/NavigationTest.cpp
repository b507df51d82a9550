#include "UiFixture.h"

#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include <array>

using namespace roll;

namespace {

/// A 3 x 3 grid of buttons 200 wide, 300 apart, named "r0c0" (top-left) to "r2c2", on a
/// canvas where the directions navigate.
class Navigation : public UiTest {
protected:
  Navigation() {
    Input::SetDirectionMode(DirectionMode::Navigate);
    canvas = MakeCanvas();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        grid[r][c] =
            MakeButton(canvas->gameObject(), "r" + std::to_string(r) + "c" + std::to_string(c),
                       {static_cast<float>(c - 1) * 300, static_cast<float>(1 - r) * 300}, {200, 200}, &clicks[r][c]);
  }

  /// Presses a key in the next frame and lets it go the frame after.
  void Press(KeyCode key) {
    // Frames are counted from the current one, so presses can follow each other at any point of a
    // test. Both frames have run on return: the key is up again and cannot start repeating.
    script.KeyDown(Time::frameCount() + 1, key);
    script.KeyUp(Time::frameCount() + 2, key);
    Step(2);
  }
  // Gives "none" when nothing is selected, so a missing selection compares as a plain string
  // instead of dereferencing null.
  static std::string Selected() {
    GameObject* go = EventSystem::currentSelectedGameObject();
    return go ? go->name() : "none";
  }

  Canvas* canvas = nullptr;
  std::array<std::array<Button*, 3>, 3> grid{};
  int clicks[3][3] = {};
};

// The pad's directions are kept apart from the arrow keys, because a focused text field takes the
// arrows for itself but lets the pad navigate.
constexpr KeyCode kUp = KeyCode::GamepadDpadUp, kDown = KeyCode::GamepadDpadDown, kLeft = KeyCode::GamepadDpadLeft,
                  kRight = KeyCode::GamepadDpadRight;

}  // namespace

TEST_F(Navigation, TheFirstMoveSelectsTheTopLeftAndMovesFollowTheGrid) {
  Step();
  EXPECT_EQ(Selected(), "none");
  Press(kDown);  // whichever direction: nothing was selected
  EXPECT_EQ(Selected(), "r0c0");
  EXPECT_TRUE(EventSystem::selectionShown());
  EXPECT_TRUE(grid[0][0]->isSelected());

  struct Case {
    KeyCode key;
    const char* to;
  } path[] = {{kRight, "r0c1"},
              {kRight, "r0c2"},
              {kRight, "r0c2"} /* the edge */,
              {kUp, "r0c2"},
              {kDown, "r1c2"},
              {kDown, "r2c2"},
              {kDown, "r2c2"},
              {kLeft, "r2c1"},
              {kLeft, "r2c0"},
              {kLeft, "r2c0"},
              {kUp, "r1c0"},
              {KeyCode::RightArrow, "r1c1"},
              {KeyCode::UpArrow, "r0c1"}};
  for (const Case& c : path) {
    Press(c.key);
    EXPECT_EQ(Selected(), c.to) << KeyCodeName(c.key);
  }
  EXPECT_FALSE(grid[0][0]->isSelected());
}

TEST_F(Navigation, HiddenInactiveAndDisabledButtonsAreSkipped) {
  // Each row loses its middle button in a different way, so a sideways move has to jump the gap
  // from one outer column to the other.
  grid[1][1]->SetInteractable(false);
  grid[0][1]->gameObject()->SetActive(false);
  grid[2][1]->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
  EventSystem::SetSelectedGameObject(grid[1][2]->gameObject());
  Press(kLeft);
  EXPECT_EQ(Selected(), "r1c0") << "past the disabled middle";
  Press(kRight);
  EXPECT_EQ(Selected(), "r1c2");
  EventSystem::SetSelectedGameObject(grid[0][0]->gameObject());
  Press(kRight);
  EXPECT_EQ(Selected(), "r0c2") << "past the inactive one";
  EventSystem::SetSelectedGameObject(grid[2][0]->gameObject());
  Press(kRight);
  EXPECT_EQ(Selected(), "r2c2") << "past the transparent one";

  // Tab runs in reading order over what takes part, and wraps around.
  std::string order;
  // Six buttons still take part and the selection starts on r2c2, the last of them. The first Tab
  // therefore wraps to r0c0, and the seventh wraps there again.
  for (int i = 0; i < 7; ++i) {
    Press(KeyCode::Tab);
    order += Selected() + " ";
  }
  EXPECT_EQ(order, "r0c0 r0c2 r1c0 r1c2 r2c0 r2c2 r0c0 ");
}

TEST_F(Navigation, ASelectionThatIsDisabledOrDestroyedIsDroppedSafely) {
  EventSystem::SetSelectedGameObject(grid[0][0]->gameObject());
  Step();
  grid[0][0]->SetInteractable(false);
  Step();
  // A shown selection is replaced in the next frame without any key press.
  EXPECT_EQ(Selected(), "r0c1") << "the first one that still takes part";
  Object::Destroy(grid[0][1]->gameObject());
  Step(2);
  // With r0c0 disabled and r0c1 destroyed, r0c2 is now the first in reading order.
  EXPECT_EQ(Selected(), "r0c2");
  Press(kLeft);
  EXPECT_EQ(Selected(), "r1c1") << "nothing is left on its row: the nearest one to the left below";
  Press(kDown);
  EXPECT_EQ(Selected(), "r2c1");

  // In steering mode a shown selection goes away, and the arrows select nothing.
  Input::SetDirectionMode(DirectionMode::Steer);
  Step();
  EXPECT_EQ(Selected(), "none");
  Press(kDown);
  Press(KeyCode::DownArrow);
  EXPECT_EQ(Selected(), "none");
}

TEST_F(Navigation, APopupOverTheScreenKeepsTheSelectionAndGivesItBackWhenItCloses) {
  EventSystem::SetSelectedGameObject(grid[2][1]->gameObject());
  Step();
  // A popup on the same canvas: a backdrop over the whole screen, two buttons on a card.
  RectTransform* popup = Node(canvas->gameObject(), "Popup", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // This image is what makes the popup cover the grid; the last part of the test disables it to
  // open the screen again.
  popup->gameObject()->AddComponent<Image>();
  int yes = 0, no = 0;
  MakeButton(popup->gameObject(), "Yes", {-150, 0}, {200, 100}, &yes);
  MakeButton(popup->gameObject(), "No", {150, 0}, {200, 100}, &no);
  Step();
  EXPECT_EQ(Selected(), "Yes") << "the covered selection moves into the popup";
  // Pushes in all four directions. The move right leads to No, and the two downs after it must
  // stay there although grid buttons lie below it on the screen.
  for (KeyCode key : {kUp, kDown, kLeft, kUp, kRight, kDown, kDown}) Press(key);
  EXPECT_EQ(Selected(), "No") << "never behind the popup";
  Press(KeyCode::GamepadA);
  EXPECT_EQ(no, 1);
  popup->gameObject()->SetActive(false);
  Step();
  EXPECT_EQ(Selected(), "r2c1") << "back where it was before the popup";

  // A popup that leaves the screen behind it open lets the selection out.
  popup->gameObject()->GetComponent<Image>()->SetEnabled(false);
  popup->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(Selected(), "r2c1");
  // Yes and No leave a gap from x = -50 to 50, so the centre of r1c1, at (0, 0), stays uncovered.
  Press(kUp);
  EXPECT_EQ(Selected(), "r1c1") << "the popup's card does not cover the middle button";
}

TEST_F(Navigation, SubmitClicksTheSelectedButtonOnceAndAPointerEndsNavigation) {
  Press(KeyCode::GamepadA);
  EXPECT_EQ(Selected(), "r0c0") << "A with nothing selected only selects";
  EXPECT_EQ(clicks[0][0], 0);
  script.KeyDown(Time::frameCount() + 1, KeyCode::GamepadA);
  script.KeyUp(Time::frameCount() + 10, KeyCode::GamepadA);  // held for a while
  // Twelve frames run past the release in the tenth, so neither the hold nor the release may add a
  // second click.
  Step(12);
  EXPECT_EQ(clicks[0][0], 1);
  Press(KeyCode::Return);
  EXPECT_EQ(clicks[0][0], 2);
  grid[0][0]->SetInteractable(false);
  Press(KeyCode::GamepadA);
  EXPECT_EQ(clicks[0][0], 2) << "a disabled button does not click";
  EXPECT_EQ(Selected(), "r0c1") << "the selection left it";

  // A pointer press ends navigation: nothing is shown selected and nothing is chosen for it.
  Tap(Time::frameCount() + 1, {540 + 300, 960 - 300});
  // The tapped point is 300 right of and 300 below the screen centre, which is r2c2.
  Step(3);
  EXPECT_EQ(clicks[2][2], 1);
  EXPECT_FALSE(EventSystem::selectionShown());
  EXPECT_FALSE(grid[2][2]->isSelected());

  // A lone control that can be reached (a full-screen "tap to continue") is confirmed at once.
  RectTransform* cover = Node(canvas->gameObject(), "Cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Hides the whole grid, which leaves Continue as the one control that can be reached.
  cover->gameObject()->AddComponent<Image>();
  int continued = 0;
  MakeButton(cover->gameObject(), "Continue", {0, 0}, {1080, 1920}, &continued);
  Step();
  EXPECT_EQ(Selected(), "none");
  // Selects and clicks in a single press, unlike the first press of this test, which had nine
  // buttons to choose from and only selected.
  Press(KeyCode::GamepadA);
  EXPECT_EQ(Selected(), "Continue");
  EXPECT_EQ(continued, 1);
}

TEST_F(Navigation, AHeldArrowRepeatsAndAScrollViewBringsTheSelectionIntoSight) {
  // A list of 8 rows in a viewport that shows 3 of them, beside the grid.
  RectTransform* view = Box(canvas->gameObject(), "View", {0, -700}, {400, 330});
  view->gameObject()->AddComponent<Image>();
  view->gameObject()->AddComponent<RectMask2D>();
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  RectTransform* content = Node(view->gameObject(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 880});
  scroll->SetContent(content);
  int rows[8] = {};
  for (int i = 0; i < 8; ++i)
    Node(content->gameObject(), "", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10.0f - 110.0f * static_cast<float>(i)},
         {300, 100});
  for (int i = 0; i < 8; ++i) {
    GameObject* row = content->transform()->GetChild(i)->gameObject();
    row->SetName("row" + std::to_string(i));
    row->AddComponent<Image>();
    row->AddComponent<Button>()->onClick.AddListener([&rows, i] { ++rows[i]; });
  }
  EventSystem::SetSelectedGameObject(grid[2][1]->gameObject());
  Step();
  Press(kDown);
  EXPECT_EQ(Selected(), "row0");

  // Held: one move at once, the next after 0.4 s, then one every 0.12 s.
  script.KeyDown(Time::frameCount() + 1, KeyCode::DownArrow);
  Step(1);
  EXPECT_EQ(Selected(), "row1");
  Step(23);
  EXPECT_EQ(Selected(), "row1");
  Step(1);
  EXPECT_EQ(Selected(), "row2");
  Step(8 * 7 + 4);
  EXPECT_EQ(Selected(), "row7") << "scrolled-out rows take part through their scroll view";
  script.KeyUp(Time::frameCount() + 1, KeyCode::DownArrow);
  Step(2);
  UiSystem::LayoutAll();
  auto* last = content->transform()->GetChild(7)->gameObject()->GetComponent<RectTransform>();
  const auto v = view->GetWorldCorners(), r = last->GetWorldCorners();
  EXPECT_GE(r[0].y, v[0].y - 0.5f) << "the selected row is inside the viewport";
  EXPECT_LE(r[1].y, v[1].y + 0.5f);
  Press(KeyCode::GamepadA);
  EXPECT_EQ(rows[7], 1);
  Press(kUp);
  EXPECT_EQ(Selected(), "row6");
}

TEST_F(Navigation, ATextFieldKeepsTheArrowKeysButNotThePadOrTab) {
  RectTransform* fieldRect = Box(canvas->gameObject(), "Field", {0, 700}, {600, 120});
  fieldRect->gameObject()->AddComponent<Image>();
  RectTransform* textRect = Node(fieldRect->gameObject(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* text = textRect->gameObject()->AddComponent<Text>();
  auto* field = fieldRect->gameObject()->AddComponent<InputField>();
  field->SetTextComponent(text);
  Step();
  Press(kDown);
  EXPECT_EQ(Selected(), "Field") << "the topmost";
  EXPECT_TRUE(field->isFocused()) << "selected by the pad, it takes typed text";
  script.TypeText(Time::frameCount() + 1, "ab");
  Step();
  // Typing "ab" left the caret at 2, so one step left puts it at 1.
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(Selected(), "Field");
  EXPECT_EQ(field->caretPosition(), 1u) << "the arrow moved the caret";
  Press(KeyCode::DownArrow);
  EXPECT_EQ(Selected(), "Field");
  // The pad's down leaves the field, ending its edit, for the button straight below it.
  Press(kDown);
  EXPECT_EQ(Selected(), "r0c1");
  EXPECT_FALSE(field->isFocused());
}

TEST_F(Navigation, TheSelectedStateDrawsAFrameThatAScrollViewDoesNotCutOff) {
  // One card touching the left and bottom edges of a masked viewport.
  RectTransform* view = Box(canvas->gameObject(), "View", {0, -700}, {400, 300});
  view->gameObject()->AddComponent<RectMask2D>();
  view->gameObject()->AddComponent<Image>()->raycastTarget = false;
  int clicks = 0;
  Button* card = MakeButton(view->gameObject(), "Card", {-100, -50}, {200, 200}, &clicks);
  // Picks the ring out by its exact colour. The dark rim is left out, and the check before
  // selecting shows that nothing else is drawn in this yellow.
  const auto frameVertices = [](const UiDrawList& list) {
    std::vector<UiVertex> out;
    for (const UiVertex& v : list.vertices)
      if (v.r == 255 && v.g == 199 && v.b == 0) out.push_back(v);  // the frame's yellow
    return out;
  };
  UiDrawList list;
  UiStats plain, selected;
  UiSystem::BuildDrawList(1080, 1920, list, &plain);
  EXPECT_TRUE(frameVertices(list).empty());

  EventSystem::SetSelectedGameObject(card->gameObject());
  Step();
  UiSystem::BuildDrawList(1080, 1920, list, &selected);
  EXPECT_EQ(selected.quads, plain.quads + 8) << "a yellow ring and a dark rim, four sides each";
  const std::vector<UiVertex> frame = frameVertices(list);
  // Four sides of one quad each, with four vertices to a quad.
  ASSERT_EQ(frame.size(), 16u);
  const auto corners = view->GetWorldCorners();
  // A ring drawn outside the card would cross the mask's left and bottom edges and be cut there,
  // so every vertex has to lie within the viewport, give or take half a unit.
  for (const UiVertex& v : frame) {
    EXPECT_GE(v.x, corners[0].x - 0.5f);
    EXPECT_GE(v.y, corners[0].y - 0.5f) << "pulled in at the bottom edge";
    EXPECT_LE(v.x, corners[2].x + 0.5f);
    EXPECT_LE(v.y, corners[2].y + 0.5f);
  }
  // Away from the edges it sits outside the card, leaving the card's face clear.
  RectTransform* rt = card->GetComponent<RectTransform>();
  rt->SetAnchoredPosition({40, 0});
  rt->SetSizeDelta({100, 100});
  UiSystem::BuildDrawList(1080, 1920, list, &selected);
  const auto c = rt->GetWorldCorners();
  // Holds the smallest distance from the card's centre along either axis. The card is 100 wide, so
  // its half width of 50 grows to 52.5 at the selected scale, and even the nearest ring vertex
  // must lie beyond that.
  float inner = 1e9f;
  for (const UiVertex& v : frameVertices(list))
    inner = std::min({inner, std::fabs(v.x - (c[0].x + c[2].x) / 2), std::fabs(v.y - (c[0].y + c[2].y) / 2)});
  EXPECT_GT(inner, 50.0f * 1.05f) << "outside the card as drawn, grown by its selected scale";
}
