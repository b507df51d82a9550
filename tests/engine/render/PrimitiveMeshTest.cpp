#include "engine/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

using namespace roll;

namespace {

struct Expected {
  PrimitiveType type;
  Vector3 size;
  bool closed;
  int vertices;  // −1: not pinned down
};

// So that a failing case names itself in the test log.
void PrintTo(const Expected& e, std::ostream* out) { *out << PrimitiveMesh::Name(e.type); }

// Sizes as the game's content assumes them; vertex counts where a shape has a natural one.
const Expected kShapes[] = {
    {PrimitiveType::Cube, {1, 1, 1}, true, 24},      {PrimitiveType::Sphere, {1, 1, 1}, true, -1},
    {PrimitiveType::Capsule, {1, 2, 1}, true, -1},   {PrimitiveType::Cylinder, {1, 2, 1}, true, -1},
    {PrimitiveType::Plane, {10, 0, 10}, false, 121}, {PrimitiveType::Cone, {1, 1, 1}, true, -1},
    {PrimitiveType::Torus, {1, 0.2f, 1}, true, -1},  {PrimitiveType::Quad, {1, 1, 0}, false, 4},
};

class PrimitiveMeshes : public ::testing::TestWithParam<Expected> {};

std::string ShapeName(const ::testing::TestParamInfo<Expected>& info) {
  return std::string(PrimitiveMesh::Name(info.param.type));
}

// Vertices at the same place (seams, poles, hard edges) count as one point.
using Key = std::tuple<long, long, long>;
Key Weld(Vector3 p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

// The shape and, for round ones, its coarser versions: all must hold every rule below.
std::vector<const Mesh*> Versions(PrimitiveType type) {
  std::vector<const Mesh*> versions{&PrimitiveMesh::Shared(type)};
  while (const Mesh* coarse = PrimitiveMesh::Coarse(*versions.back())) versions.push_back(coarse);
  return versions;
}

}  // namespace

TEST(PrimitiveMesh, RoundShapesHaveACoarseVersionOfAtMostHalfTheTriangles) {
  for (PrimitiveType type : PrimitiveMesh::kAll) {
    SCOPED_TRACE(std::string(PrimitiveMesh::Name(type)));
    const Mesh& full = PrimitiveMesh::Shared(type);
    const Mesh* coarse = PrimitiveMesh::Coarse(full);
    const bool flat = type == PrimitiveType::Cube || type == PrimitiveType::Plane || type == PrimitiveType::Quad;
    ASSERT_EQ(coarse == nullptr, flat);
    if (flat) continue;
    EXPECT_EQ(PrimitiveMesh::Coarse(full), coarse) << "one shared coarse mesh";
    EXPECT_LE(coarse->triangleCount() * 2, full.triangleCount());
    const Mesh* coarsest = PrimitiveMesh::Coarse(*coarse);
    ASSERT_NE(coarsest, nullptr);
    EXPECT_LT(coarsest->triangleCount(), coarse->triangleCount());
    EXPECT_EQ(PrimitiveMesh::Coarse(*coarsest), nullptr) << "the coarsest version ends the line";
  }
  // Only the shared shapes: a mesh of its own (even a copy of one) is drawn as it is.
  const Mesh copy = PrimitiveMesh::Build(PrimitiveType::Sphere);
  EXPECT_EQ(PrimitiveMesh::Coarse(copy), nullptr);
}

TEST_P(PrimitiveMeshes, HasTheDocumentedSizeCentredOnTheOrigin) {
  const Expected& e = GetParam();
  for (const Mesh* version : Versions(e.type)) {
    const Mesh& m = *version;
    const float tol = 1e-4f;
    EXPECT_NEAR(m.bounds().size().x, e.size.x, tol);
    EXPECT_NEAR(m.bounds().size().y, e.size.y, tol);
    EXPECT_NEAR(m.bounds().size().z, e.size.z, tol);
    EXPECT_LT(m.bounds().center.magnitude(), tol);
    if (e.vertices >= 0) {
      EXPECT_EQ(m.vertexCount(), e.vertices);
    }
  }
}

TEST_P(PrimitiveMeshes, HasUnitNormalsAndUvsInsideTheTexture) {
  for (const Mesh* version : Versions(GetParam().type)) {
    const Mesh& m = *version;
    ASSERT_EQ(m.normals().size(), m.vertices().size());
    ASSERT_EQ(m.uv().size(), m.vertices().size());
    for (std::size_t i = 0; i < m.normals().size(); ++i) {
      EXPECT_NEAR(m.normals()[i].magnitude(), 1.0f, 1e-4f) << "vertex " << i;
      EXPECT_TRUE(m.uv()[i].x >= 0 && m.uv()[i].x <= 1 && m.uv()[i].y >= 0 && m.uv()[i].y <= 1) << "vertex " << i;
    }
    for (std::uint32_t index : m.triangles()) ASSERT_LT(index, static_cast<std::uint32_t>(m.vertexCount()));
  }
}

// Front faces are clockwise seen from outside, which makes Cross(b − a, c − a) point out: the
// renderer culls with that winding, so a face wound the other way would vanish on screen.
TEST_P(PrimitiveMeshes, FacesAreWoundOutwardAndAgreeWithTheirNormals) {
  for (const Mesh* version : Versions(GetParam().type)) {
    const Mesh& m = *version;
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto& t = m.triangles();
    ASSERT_GT(m.triangleCount(), 0);
    for (std::size_t i = 0; i < t.size(); i += 3) {
      const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      ASSERT_GT(face.magnitude(), 1e-8f) << "triangle " << i / 3 << " has no area";
      for (int k = 0; k < 3; ++k) EXPECT_GT(Vector3::Dot(face, n[t[i + k]]), 0.0f) << "triangle " << i / 3;
    }
    // Normals point away from the inside: from the centre for the convex shapes, from the tube's
    // core for the torus.
    if (!GetParam().closed) continue;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Vector3 inside =
          GetParam().type == PrimitiveType::Torus ? Vector3(v[i].x, 0, v[i].z).normalized() * 0.4f : Vector3();
      EXPECT_GT(Vector3::Dot(n[i], v[i] - inside), 0.0f) << "vertex " << i;
    }
  }
}

// A closed shape has no holes: once coincident vertices are welded, every edge is shared by
// exactly two triangles that run along it in opposite directions.
TEST(PrimitiveMesh, ClosedShapesAreWatertight) {
  for (const Expected& e : kShapes) {
    if (!e.closed) continue;
    SCOPED_TRACE(std::string(PrimitiveMesh::Name(e.type)));
    for (const Mesh* version : Versions(e.type)) {
      const Mesh& m = *version;
      std::map<std::pair<Key, Key>, int> directed;
      const auto& t = m.triangles();
      for (std::size_t i = 0; i < t.size(); i += 3)
        for (int k = 0; k < 3; ++k) ++directed[{Weld(m.vertices()[t[i + k]]), Weld(m.vertices()[t[i + (k + 1) % 3]])}];
      for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << "an edge runs the same way in two triangles";
        auto back = directed.find({edge.second, edge.first});
        EXPECT_TRUE(back != directed.end() && back->second == 1) << "an edge with one triangle only (a hole)";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMeshes, ::testing::ValuesIn(kShapes), ShapeName);

TEST(PrimitiveMesh, NamesRoundTripAndUnknownNamesAreRejected) {
  for (PrimitiveType type : PrimitiveMesh::kAll) EXPECT_EQ(PrimitiveMesh::FromName(PrimitiveMesh::Name(type)), type);
  EXPECT_FALSE(PrimitiveMesh::FromName("cube").has_value());
  EXPECT_FALSE(PrimitiveMesh::FromName("").has_value());
}

TEST(PrimitiveMesh, PlaneAndQuadFaceTheDocumentedWay) {
  for (const Vector3& n : PrimitiveMesh::Shared(PrimitiveType::Plane).normals()) EXPECT_EQ(n, Vector3::up());
  for (const Vector3& n : PrimitiveMesh::Shared(PrimitiveType::Quad).normals()) EXPECT_EQ(n, Vector3::back());
}

TEST(Mesh, MissingNormalsAreComputedFromTheFacesAndBoundsFollowTheVertices) {
  Mesh m;
  // One triangle in the xz plane, wound to face +y.
  m.Set({{0, 0, 0}, {0, 0, 2}, {3, 0, 0}}, {}, {}, {0, 1, 2});
  for (const Vector3& n : m.normals()) EXPECT_EQ(n, Vector3::up());
  EXPECT_EQ(m.bounds().min(), Vector3(0, 0, 0));
  EXPECT_EQ(m.bounds().max(), Vector3(3, 0, 2));
  const auto before = m.version();
  m.Set({{0, 0, 0}}, {}, {}, {});
  EXPECT_NE(m.version(), before);
}
