#include "UiFixture.h"

#include "engine/core/Transform.h"

#include <cctype>
#include <ostream>

using namespace roll;

namespace {

struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
  bool nested;  // under the 200 × 100 centred box instead of the canvas
  // Bottom-left and top-right corners in pixels on a 1080 × 1920 screen and a 1280 × 720 one
  // (reference 1080 × 1920, Expand: the height sets the scale 0.375).
  Vector2 portraitMin, portraitMax, landscapeMin, landscapeMax;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

const LayoutCase kCases[] = {
    {"stretched over the canvas",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     false,
     {0, 0},
     {1080, 1920},
     {0, 0},
     {1280, 720}},
    {"centred box",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     false,
     {440, 910},
     {640, 1010},
     {602.5f, 341.25f},
     {677.5f, 378.75f}},
    {"top-left corner with its pivot there",
     {0, 1},
     {0, 1},
     {0, 1},
     {20, -30},
     {100, 50},
     false,
     {20, 1840},
     {120, 1890},
     {7.5f, 690},
     {45, 708.75f}},
    {"bar along the bottom with margins",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 40},
     {-100, 80},
     false,
     {50, 40},
     {1030, 120},
     {18.75f, 15},
     {1261.25f, 45}},
    {"pivot off the centre moves the rect, not the anchor",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {1, 0},
     {0, 0},
     {100, 40},
     false,
     {440, 960},
     {540, 1000},
     {602.5f, 360},
     {640, 375}},
    {"top-right corner of the centred box",
     {1, 1},
     {1, 1},
     {1, 1},
     {0, 0},
     {50, 20},
     true,
     {590, 990},
     {640, 1010},
     {658.75f, 371.25f},
     {677.5f, 378.75f}},
    {"left half of the centred box, inset",
     {0, 0},
     {0.5f, 1},
     {0.5f, 0.5f},
     {5, 0},
     {-10, -20},
     true,
     {450, 920},
     {540, 1000},
     {606.25f, 345},
     {640, 375}},
};

class RectLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

void ExpectCorners(RectTransform* rt, Vector2 min, Vector2 max, const char* screen) {
  // Index 0 is the bottom-left corner, 1 top-left, 2 top-right and 3 bottom-right.
  const auto c = rt->GetWorldCorners();
  EXPECT_NEAR(c[0].x, min.x, 0.01f) << screen;
  EXPECT_NEAR(c[0].y, min.y, 0.01f) << screen;
  EXPECT_NEAR(c[2].x, max.x, 0.01f) << screen;
  EXPECT_NEAR(c[2].y, max.y, 0.01f) << screen;
  // Clockwise from the bottom-left.
  EXPECT_NEAR(c[1].x, min.x, 0.01f);
  EXPECT_NEAR(c[1].y, max.y, 0.01f);
  EXPECT_NEAR(c[3].x, max.x, 0.01f);
  EXPECT_NEAR(c[3].y, min.y, 0.01f);
}

}  // namespace

TEST_P(RectLayout, CornersFollowAnchorsPivotAndScaler) {
  const LayoutCase& k = GetParam();
  Canvas* canvas = MakeCanvas();
  RectTransform* box = Box(canvas->gameObject(), "Box", {0, 0}, {200, 100});
  RectTransform* rt = Node(k.nested ? box->gameObject() : canvas->gameObject(), "Node", k.anchorMin, k.anchorMax,
                           k.pivot, k.position, k.sizeDelta);
  UiSystem::LayoutAll(1080, 1920);
  ExpectCorners(rt, k.portraitMin, k.portraitMax, "portrait");
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  // The same objects are laid out again without being rebuilt, so anything left over from the
  // portrait pass would show in the corners.
  UiSystem::LayoutAll(1280, 720);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.375f);
  ExpectCorners(rt, k.landscapeMin, k.landscapeMax, "landscape");
  // The anchored position survives both layouts.
  EXPECT_EQ(rt->anchoredPosition(), k.position);
}

INSTANTIATE_TEST_SUITE_P(Table, RectLayout, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

TEST(CanvasScaler, MatchModesForAPortraitLayoutInALandscapeWindow) {
  CanvasScaler s;
  s.referenceResolution = {1080, 1920};
  s.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  s.matchWidthOrHeight = 0;
  // The width alone decides at 0, about 1.185; at 1 the height alone does, 720 / 1920 = 0.375.
  EXPECT_NEAR(s.ScaleFor(1280, 720), 1280.0f / 1080, 1e-5f);
  s.matchWidthOrHeight = 1;
  EXPECT_NEAR(s.ScaleFor(1280, 720), 0.375f, 1e-5f);
  // Blended in log space: twice as wide and half as high averages to 1.
  s.matchWidthOrHeight = 0.5f;
  // The ratios are 2160 / 1080 = 2 and 960 / 1920 = 0.5, whose geometric mean is 1. A plain
  // average would give 1.25.
  EXPECT_NEAR(s.ScaleFor(2160, 960), 1.0f, 1e-5f);
  s.screenMatchMode = ScreenMatchMode::Expand;
  // Expand takes the smaller of the two ratios and Shrink the larger.
  EXPECT_NEAR(s.ScaleFor(1280, 720), 0.375f, 1e-5f);
  s.screenMatchMode = ScreenMatchMode::Shrink;
  EXPECT_NEAR(s.ScaleFor(1280, 720), 1280.0f / 1080, 1e-5f);
  // A high-DPI phone (drawable pixels) gets a larger factor and the same layout.
  s.screenMatchMode = ScreenMatchMode::Expand;
  EXPECT_NEAR(s.ScaleFor(2160, 3840), 2.0f, 1e-5f);
  s.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  s.scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(s.ScaleFor(1280, 720), 1.5f);
}

TEST_F(UiTest, RectTransform_TweenedLocalPositionIsTheAnchoredPosition) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = Node(canvas->gameObject(), "Top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {200, 100});
  UiSystem::LayoutAll(1080, 1920);
  // Code (a local-x tween) moves the transform: the rect takes it as its anchored position and
  // keeps it through later layouts, also on another screen.
  Vector3 p = rt->transform()->localPosition();
  // Only x is shifted and y is written back as read, so the anchored position must go from (0,
  // -100) to (30, -100).
  rt->transform()->SetLocalPosition({p.x + 30, p.y, p.z});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(30, -100));
  UiSystem::LayoutAll(1280, 720);
  EXPECT_EQ(rt->anchoredPosition(), Vector2(30, -100));
  rt->SetAnchoredPosition({-10, -50});
  // No layout runs in between, so the corners have to follow the new position by themselves. The
  // top edge is 50 units below the screen's top, 18.75 pixels at this scale.
  EXPECT_NEAR(rt->GetWorldCorners()[2].y, 720 - 50 * 0.375f, 0.01f);
}

TEST_F(UiTest, RectTransform_ScaleAndRotationOfTheTransformApply) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = Box(canvas->gameObject(), "Box", {0, 0}, {200, 100});
  rt->transform()->SetLocalScale({0.5f, 0.5f, 1});
  UiSystem::LayoutAll(1080, 1920);
  auto c = rt->GetWorldCorners();
  // Half scale about the centred pivot leaves 100 × 50: x from 490 to 590 and y from 935 to 985.
  // The point at x = 600 below would be inside the unscaled box.
  EXPECT_NEAR(c[0].x, 490, 0.01f);
  EXPECT_NEAR(c[2].y, 985, 0.01f);
  EXPECT_TRUE(rt->ContainsScreenPoint({540, 960}));
  EXPECT_FALSE(rt->ContainsScreenPoint({600, 960}));
  rt->transform()->SetLocalScale({1, 1, 1});
  rt->transform()->SetLocalEulerAngles({0, 0, 90});
  UiSystem::LayoutAll(1080, 1920);
  // 80 above the centre is outside the unrotated half height of 50, but inside the rotated one of
  // 100. The next point, 80 to the right, is the reverse.
  EXPECT_TRUE(rt->ContainsScreenPoint({540, 1040}));  // now 100 wide and 200 high
  EXPECT_FALSE(rt->ContainsScreenPoint({620, 960}));
}
