#include "engine/render/PrimitiveMesh.h"

#include "engine/math/Mathf.h"

#include <array>
#include <cmath>
#include <memory>

namespace roll {
namespace {

struct Builder {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> triangles;

  std::uint32_t Add(Vector3 p, Vector3 n, Vector2 t) {
    vertices.push_back(p);
    normals.push_back(n);
    uv.push_back(t);
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  // Corners in the order (−u, −v), (+u, −v), (+u, +v), (−u, +v) where u is "right" and v is "up"
  // as seen from the front; wound clockwise from there.
  void Quad(std::uint32_t i0, std::uint32_t i1, std::uint32_t i2, std::uint32_t i3) {
    triangles.insert(triangles.end(), {i0, i2, i1, i0, i3, i2});
  }
  Mesh Finish() {
    Mesh m;
    m.Set(std::move(vertices), std::move(normals), std::move(uv), std::move(triangles));
    return m;
  }
};

// A flat grid: `u` is "right" and `v` "up" seen from the front, which faces Cross(v, u).
void Grid(Builder& b, Vector3 center, Vector3 u, Vector3 v, int cells) {
  const Vector3 n = Vector3::Cross(v, u).normalized();
  const auto base = static_cast<std::uint32_t>(b.vertices.size());
  const int row = cells + 1;
  for (int j = 0; j <= cells; ++j) {
    for (int i = 0; i <= cells; ++i) {
      const float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
      b.Add(center + u * (s - 0.5f) + v * (t - 0.5f), n, {s, t});
    }
  }
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      const auto at = [&](int di, int dj) { return base + static_cast<std::uint32_t>((j + dj) * row + i + di); };
      b.Quad(at(0, 0), at(1, 0), at(1, 1), at(0, 1));
    }
  }
}

// One point of a profile in the plane (r, y) that is swept about the y axis; the normal is
// given in the same plane.
struct ProfilePoint {
  float r, y;
  float nr, ny;
  float v;
};

// Sweeps a profile about the y axis. The profile runs so that the surface's outside lies on
// its right (the tangent turned clockwise in the (r, y) plane). Points with r = 0 are poles:
// they get one vertex per segment (at the segment's middle angle) and fans instead of quads.
// With `planarUv` the texture is laid flat across the xz plane (for caps).
void Lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments, bool planarUv = false) {
  const auto base = static_cast<std::uint32_t>(b.vertices.size());
  const int row = segments + 1;
  float rMax = 0;
  for (auto& p : profile) rMax = std::max(rMax, p.r);
  for (std::size_t k = 0; k < profile.size(); ++k) {
    const ProfilePoint& p = profile[k];
    // A pole's vertex s serves segment s when the pole starts the profile, segment s − 1 when
    // it ends it; one vertex per row is left over either way.
    const float shift = p.r != 0.0f ? 0.0f : (k == 0 ? 0.5f : -0.5f);
    for (int s = 0; s <= segments; ++s) {
      const float u = Mathf::Clamp01((s + shift) / segments);
      const float a = u * 2.0f * Mathf::PI;
      const Vector3 d(std::cos(a), 0, std::sin(a));
      const Vector3 pos = d * p.r + Vector3(0, p.y, 0);
      const Vector3 n = (d * p.nr + Vector3(0, p.ny, 0)).normalized();
      const Vector2 t = planarUv ? Vector2(0.5f + 0.5f * pos.x / rMax, 0.5f + 0.5f * pos.z / rMax) : Vector2(u, p.v);
      b.Add(pos, n, t);
    }
  }
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    const bool lowPole = profile[k].r == 0.0f, highPole = profile[k + 1].r == 0.0f;
    if (lowPole && highPole) continue;
    for (int s = 0; s < segments; ++s) {
      const auto at = [&](std::size_t kk, int ss) { return base + static_cast<std::uint32_t>(kk * row + ss); };
      const std::uint32_t i0 = at(k, s), i1 = at(k, s + 1), i2 = at(k + 1, s + 1), i3 = at(k + 1, s);
      // At a pole two corners meet and one of the quad's triangles has no area.
      if (!lowPole) b.triangles.insert(b.triangles.end(), {i0, i2, i1});
      if (!highPole) b.triangles.insert(b.triangles.end(), {i0, i3, i2});
    }
  }
}

// An arc of a circle of radius `radius` centred at (0, cy) in the (r, y) plane, from angle a0 to
// a1 (radians, 0 = +r, π/2 = +y), with outward normals.
void Arc(std::vector<ProfilePoint>& out, float radius, float cy, float a0, float a1, int steps, float v0, float v1) {
  for (int i = 0; i <= steps; ++i) {
    const float f = static_cast<float>(i) / steps;
    const float a = a0 + (a1 - a0) * f;
    float r = radius * std::cos(a);
    if (std::fabs(r) < 1e-6f) r = 0;  // exact poles
    out.push_back({r, cy + radius * std::sin(a), std::cos(a), std::sin(a), v0 + (v1 - v0) * f});
  }
}

// A flat disc at height y facing up (+y) or down.
void Disc(Builder& b, float y, float radius, bool up, int segments) {
  if (up) {
    Lathe(b, {{radius, y, 0, 1, 0}, {0, y, 0, 1, 1}}, segments, true);
  } else {
    Lathe(b, {{0, y, 0, -1, 0}, {radius, y, 0, -1, 1}}, segments, true);
  }
}

constexpr int kSegments = 24;

Mesh Cube() {
  Builder b;
  struct Face {
    Vector3 n, u, v;
  };
  // u and v per face are "right" and "up" as seen from outside it.
  const Face faces[] = {
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Face& f : faces) Grid(b, f.n * 0.5f, f.u, f.v, 1);
  return b.Finish();
}

// `detail` 0 is the full shape; 1 halves the segments round it and (about) the steps along it:
// the coarse version; 2 is coarser still, for shapes a few pixels across. The counts stay
// multiples of four, so the extremes stay on the shape and its size does not change.
constexpr std::array<int, 3> kRound = {kSegments, kSegments / 2, 8};
int Round(int detail) { return kRound[static_cast<std::size_t>(detail)]; }
// Steps along a half circle (a sphere's profile, a capsule's two ends together, a torus's tube).
int HalfCircle(int detail) { return 16 >> detail; }

Mesh Sphere(int detail) {
  Builder b;
  std::vector<ProfilePoint> profile;
  Arc(profile, 0.5f, 0, -Mathf::PI / 2, Mathf::PI / 2, HalfCircle(detail), 0, 1);
  Lathe(b, profile, Round(detail));
  return b.Finish();
}

Mesh Capsule(int detail) {
  Builder b;
  std::vector<ProfilePoint> profile;
  // v follows the height: the hemispheres take a quarter each.
  Arc(profile, 0.5f, -0.5f, -Mathf::PI / 2, 0, HalfCircle(detail) / 2, 0, 0.25f);
  Arc(profile, 0.5f, 0.5f, 0, Mathf::PI / 2, HalfCircle(detail) / 2, 0.75f, 1);
  Lathe(b, profile, Round(detail));
  return b.Finish();
}

Mesh Cylinder(int detail) {
  Builder b;
  Lathe(b, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}}, Round(detail));
  Disc(b, 1, 0.5f, true, Round(detail));
  Disc(b, -1, 0.5f, false, Round(detail));
  return b.Finish();
}

Mesh Cone(int detail) {
  Builder b;
  // The side's normal is perpendicular to the slant from the rim (0.5, −0.5) to the tip (0, 0.5).
  Lathe(b, {{0.5f, -0.5f, 1, 0.5f, 0}, {0, 0.5f, 1, 0.5f, 1}}, Round(detail));
  Disc(b, -0.5f, 0.5f, false, Round(detail));
  return b.Finish();
}

Mesh Torus(int detail) {
  Builder b;
  constexpr float kTube = 0.1f, kRing = 0.4f;
  std::vector<ProfilePoint> profile;
  // Steps in fours, so the tube's top and bottom stay on the profile and the height stays 0.2.
  const int steps = std::array<int, 3>{12, 8, 4}[static_cast<std::size_t>(detail)];
  for (int i = 0; i <= steps; ++i) {
    // Counter-clockwise round the tube from its innermost point, so the outside is on the right.
    const float a = Mathf::PI + 2.0f * Mathf::PI * i / steps;
    profile.push_back(
        {kRing + kTube * std::cos(a), kTube * std::sin(a), std::cos(a), std::sin(a), static_cast<float>(i) / steps});
  }
  Lathe(b, profile, Round(detail));
  return b.Finish();
}

Mesh Plane() {
  Builder b;
  Grid(b, {}, {10, 0, 0}, {0, 0, 10}, 10);
  return b.Finish();
}

Mesh QuadMesh() {
  Builder b;
  Grid(b, {}, {1, 0, 0}, {0, 1, 0}, 1);
  return b.Finish();
}

constexpr std::array<std::string_view, 8> kNames = {"Cube",  "Sphere", "Capsule", "Cylinder",
                                                    "Plane", "Cone",   "Torus",   "Quad"};

}  // namespace

namespace {

// The round shapes have a coarse version; the flat ones are as coarse as they get.
bool HasCoarse(PrimitiveType type) {
  return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder ||
         type == PrimitiveType::Cone || type == PrimitiveType::Torus;
}

Mesh Build(PrimitiveType type, int detail) {
  switch (type) {
    case PrimitiveType::Cube: return Cube();
    case PrimitiveType::Sphere: return Sphere(detail);
    case PrimitiveType::Capsule: return Capsule(detail);
    case PrimitiveType::Cylinder: return Cylinder(detail);
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Cone: return Cone(detail);
    case PrimitiveType::Torus: return Torus(detail);
    case PrimitiveType::Quad: return QuadMesh();
  }
  return Cube();
}

const Mesh& SharedAt(PrimitiveType type, int detail) {
  static std::array<std::array<std::unique_ptr<Mesh>, kNames.size()>, kRound.size()> meshes;
  auto& slot = meshes[static_cast<std::size_t>(detail)][static_cast<std::size_t>(type)];
  if (!slot) slot = std::make_unique<Mesh>(Build(type, detail));
  return *slot;
}

}  // namespace

Mesh PrimitiveMesh::Build(PrimitiveType type) { return roll::Build(type, 0); }

const Mesh& PrimitiveMesh::Shared(PrimitiveType type) { return SharedAt(type, 0); }

const Mesh* PrimitiveMesh::Coarse(const Mesh& mesh) {
  for (PrimitiveType type : kAll) {
    if (!HasCoarse(type)) continue;
    for (int detail = 0; detail + 1 < static_cast<int>(kRound.size()); ++detail)
      if (&mesh == &SharedAt(type, detail)) return &SharedAt(type, detail + 1);
  }
  return nullptr;
}

std::string_view PrimitiveMesh::Name(PrimitiveType type) { return kNames[static_cast<std::size_t>(type)]; }

std::optional<PrimitiveType> PrimitiveMesh::FromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<PrimitiveType>(i);
  return std::nullopt;
}

}  // namespace roll
