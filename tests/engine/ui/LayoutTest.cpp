#include "UiFixture.h"

#include "engine/core/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace roll;

namespace {

/// Top-left corner of a rect in canvas units from the canvas's top-left (canvas scale 1).
Vector2 TopLeft(RectTransform* rt) {
  const auto c = rt->GetWorldCorners();
  return {c[1].x, 1920 - c[1].y};
}

}  // namespace

TEST_F(UiTest, VerticalLayoutStacksChildrenAndTheFitterGrowsTheList) {
  Canvas* canvas = MakeCanvas();
  RectTransform* list = Node(canvas->gameObject(), "List", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 10, 20, 30};
  group->spacing = 5;
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = FitMode::PreferredSize;
  std::vector<RectTransform*> cards;
  for (int i = 0; i < 3; ++i) cards.push_back(Box(list->gameObject(), "Card", {0, 0}, {100, 100.0f + 10 * i}));
  UiSystem::LayoutAll(1080, 1920);
  EXPECT_EQ(TopLeft(cards[0]), Vector2(10, 20));
  EXPECT_EQ(TopLeft(cards[1]), Vector2(10, 125));
  EXPECT_EQ(TopLeft(cards[2]), Vector2(10, 240));
  EXPECT_NEAR(cards[1]->size().x, 1060, 1e-3f);  // stretched to the inner width
  EXPECT_NEAR(list->size().y, 20 + 100 + 5 + 110 + 5 + 120 + 30, 1e-3f);

  // A card appended later (a racer that finished) lands below the others and the list grows,
  // at once when asked.
  cards.push_back(Box(list->gameObject(), "Card", {0, 0}, {100, 50}));
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(TopLeft(cards[3]), Vector2(10, 365));
  EXPECT_NEAR(list->size().y, 445, 1e-3f);
  // An inactive card takes no room.
  cards[1]->gameObject()->SetActive(false);
  UiSystem::LayoutAll(1080, 1920);
  EXPECT_EQ(TopLeft(cards[2]), Vector2(10, 125));
}

TEST_F(UiTest, GridFillsRowsFromTheTopLeft) {
  Canvas* canvas = MakeCanvas();
  RectTransform* grid = Node(canvas->gameObject(), "Grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {700, 0});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {200, 150};
  g->spacing = {20, 10};
  auto* fitter = grid->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = FitMode::PreferredSize;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(Box(grid->gameObject(), "Cell", {0, 0}, {10, 10}));
  UiSystem::LayoutAll(1080, 1920);
  // 700 wide fits three 200-wide cells with 20 between.
  EXPECT_EQ(TopLeft(cells[0]), Vector2(0, 0));
  EXPECT_EQ(TopLeft(cells[2]), Vector2(440, 0));
  EXPECT_EQ(TopLeft(cells[3]), Vector2(0, 160));
  EXPECT_EQ(TopLeft(cells[6]), Vector2(0, 320));
  EXPECT_EQ(cells[4]->size(), Vector2(200, 150));
  EXPECT_NEAR(grid->size().y, 470, 1e-3f);
  g->constraint = GridConstraint::FixedColumnCount;
  g->constraintCount = 2;
  UiSystem::LayoutAll(1080, 1920);
  EXPECT_EQ(TopLeft(cells[2]), Vector2(0, 160));
  EXPECT_NEAR(grid->size().y, 4 * 150 + 3 * 10, 1e-3f);
  // Paddings as large as an int holds are summed without overflow, and a tiny cell in a wide
  // grid gives no more columns than children.
  g->padding.left = g->padding.right = 2000000000;
  EXPECT_GT(g->PreferredSize(*grid, 700).x, 3.9e9f);
  g->padding = {};
  g->constraint = GridConstraint::Flexible;
  g->cellSize = {1e-30f, 1e-30f};
  g->spacing = {0, 0};
  UiSystem::LayoutAll(1080, 1920);
  EXPECT_EQ(TopLeft(cells[6]).y, 0);
}

TEST_F(UiTest, Batching_QuadsThatDoNotOverlapShareDrawCalls) {
  Canvas* canvas = MakeCanvas();
  // Ten buttons, each a plain image with a label: one draw call for the rectangles, one for
  // the glyphs, however many buttons.
  for (int i = 0; i < 10; ++i) {
    RectTransform* b = Box(canvas->gameObject(), "Button", {0, -700.0f + 150 * i}, {600, 120});
    b->gameObject()->AddComponent<Image>()->SetColor(Color::green());
    auto* label = Box(b->gameObject(), "Label", {0, 0}, {600, 120})->gameObject()->AddComponent<Text>();
    label->SetText("Button " + std::to_string(i));
    label->fontSize = 50;
  }
  UiDrawList list;
  UiStats stats;
  UiSystem::BuildDrawList(1080, 1920, list, &stats);
  EXPECT_EQ(stats.graphics, 20);
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].texture.kind, UiTexture::Kind::Solid);
  EXPECT_EQ(list.commands[1].texture.kind, UiTexture::Kind::Atlas);

  // Sprites of another texture under the labels: one call for the sprites below, one for the
  // glyphs above them, whatever the hierarchy order.
  Sprite sprite;
  sprite.SetForTest("ui/panel.png", {64, 64});
  for (int i = 0; i < 10; ++i)
    canvas->transform()->GetChild(i)->gameObject()->GetComponent<Image>()->SetSprite(&sprite);
  UiSystem::BuildDrawList(1080, 1920, list, &stats);
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].texture.kind, UiTexture::Kind::Sprite);
  EXPECT_EQ(list.commands[1].texture.kind, UiTexture::Kind::Atlas);
  EXPECT_EQ(list.indices.size(), static_cast<std::size_t>(stats.quads) * 6);
}

TEST_F(UiTest, RectMaskClipsDrawingAndHits) {
  Canvas* canvas = MakeCanvas();
  RectTransform* view = Box(canvas->gameObject(), "Viewport", {0, 0}, {200, 200});
  view->gameObject()->AddComponent<RectMask2D>();
  int inside = 0;
  Button* b = MakeButton(view->gameObject(), "Tall", {0, 0}, {100, 1000}, &inside);
  (void)b;
  Tap(1, {540, 960 + 300});  // on the button, outside the viewport
  Tap(3, {540, 960 + 50});
  Step(5);
  EXPECT_EQ(inside, 1);
  UiDrawList list;
  UiSystem::BuildDrawList(1080, 1920, list);
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_TRUE(list.commands[0].clipped);
  EXPECT_EQ(list.commands[0].clipY, 860);
  EXPECT_EQ(list.commands[0].clipHeight, 200);
}

TEST_F(UiTest, CanvasGroupAlphaMultipliesIntoTheSubtree) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = Box(canvas->gameObject(), "Panel", {0, 0}, {200, 200});
  panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  RectTransform* inner = Box(panel->gameObject(), "Inner", {0, 0}, {100, 100});
  inner->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  inner->gameObject()->AddComponent<Image>()->SetColor({1, 1, 1, 0.8f});
  UiDrawList list;
  UiSystem::BuildDrawList(1080, 1920, list);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_EQ(list.vertices[0].a, 51);  // 0.5 × 0.5 × 0.8 of 255
  panel->GetComponent<CanvasGroup>()->SetAlpha(0);
  UiSystem::BuildDrawList(1080, 1920, list);
  EXPECT_TRUE(list.vertices.empty());
}

TEST_F(UiTest, PressedButtonDrawsSmallerAboutItsCentre) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  Button* b = MakeButton(canvas->gameObject(), "B", {0, 0}, {200, 100}, &clicks);
  b->pressScale = 0.9f;
  script.Press(1, {540, 960});
  Step();
  UiDrawList list;
  UiSystem::BuildDrawList(1080, 1920, list);
  ASSERT_EQ(list.vertices.size(), 4u);
  float minX = 1e9f, maxX = -1e9f;
  for (const UiVertex& v : list.vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
  }
  EXPECT_NEAR(minX, 450, 1e-3f);
  EXPECT_NEAR(maxX, 630, 1e-3f);
}

TEST_F(UiTest, ShadowAndOutlineDrawTheGraphicAgainUnderIt) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = Box(canvas->gameObject(), "Badge", {0, 0}, {100, 100});
  rt->gameObject()->AddComponent<Image>()->SetColor({1, 1, 0, 0.5f});
  auto* shadow = rt->gameObject()->AddComponent<Shadow>();
  shadow->effectColor = {0, 0, 0, 1};
  shadow->effectDistance = {4, -6};
  UiDrawList list;
  UiSystem::BuildDrawList(1080, 1920, list);
  ASSERT_EQ(list.vertices.size(), 8u);
  // The shadow comes first, moved and black, with the graphic's alpha; one draw call for both.
  EXPECT_EQ(list.vertices[0].x, 494);
  EXPECT_EQ(list.vertices[0].y, 904);
  EXPECT_EQ(list.vertices[0].r, 0);
  EXPECT_EQ(list.vertices[0].a, 128);
  EXPECT_EQ(list.vertices[4].x, 490);
  EXPECT_EQ(list.vertices[4].g, 255);
  EXPECT_EQ(list.commands.size(), 1u);
  shadow->SetEnabled(false);
  rt->gameObject()->AddComponent<Outline>();
  UiSystem::BuildDrawList(1080, 1920, list);
  EXPECT_EQ(list.vertices.size(), 20u);
}

TEST_F(UiTest, SlicedImageKeepsItsBordersAndSimpleOnesKeepTheirAspect) {
  Canvas* canvas = MakeCanvas();
  Sprite sprite;
  // 64 × 32 pixels at 200 per 100 units (art drawn at twice the size): borders of 8 pixels
  // are 4 units on screen.
  sprite.SetForTest("ui/panel.png", {64, 32}, {8, 8, 8, 8}, 200);
  RectTransform* rt = Box(canvas->gameObject(), "Panel", {0, 0}, {200, 100});
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->SetSprite(&sprite);
  image->type = ImageType::Sliced;
  UiDrawList list;
  UiSystem::BuildDrawList(1080, 1920, list);
  ASSERT_EQ(list.vertices.size(), 36u);
  // The first quad is the bottom-left corner: 4 × 4 units, texture 8 × 8 pixels.
  EXPECT_EQ(list.vertices[0].x, 440);
  EXPECT_EQ(list.vertices[2].x, 444);
  EXPECT_EQ(list.vertices[2].y, 914);
  EXPECT_FLOAT_EQ(list.vertices[2].u, 8.0f / 64);
  EXPECT_FLOAT_EQ(list.vertices[2].v, 8.0f / 32);
  // Without its middle only the frame is drawn.
  image->fillCenter = false;
  UiSystem::BuildDrawList(1080, 1920, list);
  EXPECT_EQ(list.vertices.size(), 32u);

  // A simple image with its aspect kept: 64 × 32 fits 200 × 100 exactly, 100 × 100 gets bars.
  image->type = ImageType::Simple;
  image->preserveAspect = true;
  rt->SetSizeDelta({100, 100});
  UiSystem::BuildDrawList(1080, 1920, list);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_EQ(list.vertices[0].x, 490);
  EXPECT_EQ(list.vertices[0].y, 935);
  EXPECT_EQ(list.vertices[2].y, 985);
  image->SetNativeSize();
  UiSystem::LayoutAll(1080, 1920);
  EXPECT_EQ(rt->size(), Vector2(32, 16));
}
