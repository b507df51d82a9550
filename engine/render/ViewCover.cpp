#include "engine/render/ViewCover.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace roll {

std::optional<ViewCover> QuadCoversView(const Matrix4x4& model, const Matrix4x4& viewProjection, Vector3 eye,
                                        Vector3 forward) {
  // The quad's front faces −z: Cross(up, right) of its own axes. A mirroring matrix turns its
  // winding, and the renderer turns the culling with it, so the side drawn flips too.
  const Vector3 right = model.MultiplyVector({1, 0, 0}), up = model.MultiplyVector({0, 1, 0});
  Vector3 front = Vector3::Cross(up, right);
  if (model.determinant() < 0) front = -front;
  const Vector3 center = model.MultiplyPoint3x4({0, 0, 0});
  if (Vector3::Dot(eye - center, front) <= 0) return std::nullopt;

  // Corners in order round the quad, in clip space; each must lie inside the depth range, so
  // nothing of the quad is clipped away.
  constexpr std::array<std::array<float, 2>, 4> kCorners = {
      {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
  std::array<std::array<float, 2>, 4> screen{};
  ViewCover cover{0, 0};
  for (std::size_t i = 0; i < kCorners.size(); ++i) {
    const Vector3 world = model.MultiplyPoint3x4({kCorners[i][0], kCorners[i][1], 0});
    const auto clip = [&](int row) {
      return Vector3::Dot(viewProjection.GetRow(row), world) + viewProjection.GetRowW(row);
    };
    const float w = clip(3), z = clip(2);
    if (!(w > 0) || !(z > -w) || !(z < w)) return std::nullopt;
    screen[i] = {clip(0) / w, clip(1) / w};
    cover.farDepth = std::max(cover.farDepth, Vector3::Dot(world - eye, forward));
    cover.farDistance = std::max(cover.farDistance, (world - eye).magnitude());
  }

  // A quad in front of the eye projects to a convex outline; every corner of the screen must
  // lie on the inner side of each of its edges.
  const auto cross = [&](std::size_t i, float x, float y) {
    const auto& a = screen[i];
    const auto& b = screen[(i + 1) % 4];
    return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
  };
  float area = 0;
  for (std::size_t i = 0; i < 4; ++i) area += cross(i, screen[(i + 2) % 4][0], screen[(i + 2) % 4][1]);
  if (!(std::fabs(area) > 0)) return std::nullopt;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (std::size_t i = 0; i < 4; ++i)
        if (cross(i, x, y) * area < 0) return std::nullopt;
  return cover;
}

}  // namespace roll
