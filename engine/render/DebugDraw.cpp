#include "engine/render/DebugDraw.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace roll {
namespace {
constexpr int kCircleSegments = 24;
}

void DebugDraw::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) lines_.clear();
}

// The queue belongs to one frame: the first call of a new frame drops the last frame's shapes.
// This needs no hook at the end of the frame, so it also holds in headless runs where nothing
// draws the lines.
void DebugDraw::BeginFrameIfNew() {
  if (frame_ != Time::frameCount()) {
    frame_ = Time::frameCount();
    lines_.clear();
  }
}

const std::vector<DebugLine>& DebugDraw::lines() {
  BeginFrameIfNew();
  return lines_;
}

void DebugDraw::Line(Vector3 a, Vector3 b, Color color) {
  if (!enabled_) return;
  BeginFrameIfNew();
  lines_.push_back({a, b, color});
}

void DebugDraw::WireSphere(Vector3 center, float radius, Color color) {
  if (!enabled_) return;
  const Vector3 axes[3][2] = {
      {Vector3::right(), Vector3::up()}, {Vector3::up(), Vector3::forward()}, {Vector3::forward(), Vector3::right()}};
  for (auto& [u, v] : axes) {
    Vector3 prev = center + u * radius;
    for (int i = 1; i <= kCircleSegments; ++i) {
      const float a = 2 * Mathf::PI * i / kCircleSegments;
      const Vector3 next = center + (u * std::cos(a) + v * std::sin(a)) * radius;
      Line(prev, next, color);
      prev = next;
    }
  }
}

void DebugDraw::WireBox(Vector3 center, Vector3 size, Quaternion rotation, Color color) {
  if (!enabled_) return;
  const Vector3 h = size * 0.5f;
  auto corner = [&](int i) {
    const Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    return center + rotation * local;
  };
  // Corners differing in exactly one bit share an edge.
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) Line(corner(i), corner(i | bit), color);
}

}  // namespace roll
