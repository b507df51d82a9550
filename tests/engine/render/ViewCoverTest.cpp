/*
 * Checks when a quad hides everything a camera sees, and how far away its corners are. Each case
 * turns a position, rotation and scale into a model matrix and passes it to QuadCoversView with
 * one fixed camera; a result with a value means the view is covered.
 */
#include "engine/render/ViewCover.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

// A camera at the origin looking along +z, 66° tall, 16:9, as the race's cameras are.
Matrix4x4 ViewProjection() {
  // The projection looks along -z, so the z flip turns it to +z.
  return Matrix4x4::Perspective(66, 16.0f / 9.0f, 0.3f, 500) * Matrix4x4::Scale({1, 1, -1});
}

}  // namespace

TEST(ViewCover, AQuadFillingTheViewAtItsFrontCoversIt) {
  struct Case {
    const char* name;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
    bool covers;
  };
  // At depth 0.4 the view reaches 0.4 * tan(33°) = 0.26 up and 0.46 sideways. A scale of 2 reaches
  // 1 and covers it; a width of 0.5 reaches 0.25 and does not.
  const Case cases[] = {
      {"a screen fade in front of the lens", {0, 0, 0.4f}, {0, 0, 0}, {2, 2, 1}, true},
      {"mirrored, so drawn from its other side", {0, 0, 0.4f}, {0, 0, 0}, {-2, 2, 1}, true},
      {"turned about the view axis, still wide enough", {0, 0, 0.4f}, {0, 0, 30}, {2, 2, 1}, true},
      {"too narrow for the wide view", {0, 0, 0.4f}, {0, 0, 0}, {0.5f, 2, 1}, false},
      {"off to one side", {0.8f, 0, 0.4f}, {0, 0, 0}, {2, 2, 1}, false},
      {"its back to the camera", {0, 0, 0.4f}, {0, 180, 0}, {2, 2, 1}, false},
      {"mirrored in depth, so it is drawn from the far side", {0, 0, 0.4f}, {0, 0, 0}, {2, 2, -1}, false},
      {"cut by the near plane", {0, 0, 0.4f}, {60, 0, 0}, {2, 2, 1}, false},
      {"behind the camera", {0, 0, -0.4f}, {0, 180, 0}, {2, 2, 1}, false},
      {"beyond the far plane", {0, 0, 600}, {0, 0, 0}, {2000, 2000, 1}, false},
      {"squashed flat", {0, 0, 0.4f}, {0, 0, 0}, {2, 0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Matrix4x4 model = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z), c.scale);
    const auto cover = QuadCoversView(model, ViewProjection(), Vector3::zero(), Vector3::forward());
    EXPECT_EQ(cover.has_value(), c.covers);
  }
}

TEST(ViewCover, ReportsTheFarthestCorner) {
  const Matrix4x4 model = Matrix4x4::TRS({0, 0, 0.4f}, Quaternion::identity(), {2, 2, 1});
  const auto cover = QuadCoversView(model, ViewProjection(), Vector3::zero(), Vector3::forward());
  ASSERT_TRUE(cover);
  EXPECT_FLOAT_EQ(cover->farDepth, 0.4f);
  // The corners lie at (±1, ±1, 0.4), so the distance is sqrt(2.16), about 1.47, while the depth
  // stays 0.4.
  EXPECT_NEAR(cover->farDistance, std::sqrt(0.4f * 0.4f + 2.0f), 1e-5f);
}
