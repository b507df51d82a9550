#include "RenderFixture.h"

#include "engine/render/DebugDraw.h"

#include <set>

using namespace roll;

TEST_F(RenderTest, DebugDraw_KeepsNothingWhileDisabled) {
  DebugDraw::Line({0, 0, 0}, {1, 0, 0});
  DebugDraw::WireSphere({0, 0, 0}, 1);
  DebugDraw::WireBox({0, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(DebugDraw::lines().empty());
}

TEST_F(RenderTest, DebugDraw_RenderSeesTheFramesShapesOnceAndTheNextFrameStartsEmpty) {
  DebugDraw::SetEnabled(true);
  std::vector<std::size_t> seenAtRender;
  int queue = PlayerLoop::AddSystem(PlayerLoop::Phase::Tweens, [] {
    DebugDraw::Line({0, 0, 0}, {0, 1, 0}, Color::red());
  });
  int look =
      PlayerLoop::AddSystem(PlayerLoop::Phase::Render, [&] { seenAtRender.push_back(DebugDraw::lines().size()); });
  loop.RunFrames(3);
  EXPECT_EQ(seenAtRender, (std::vector<std::size_t>{1, 1, 1}));
  PlayerLoop::RemoveSystem(queue);
  loop.RunFrame();
  EXPECT_EQ(seenAtRender.back(), 0u) << "last frame's shapes are gone";
  PlayerLoop::RemoveSystem(look);

  // Headless runs queue every frame and never draw: the queue must not grow.
  for (int i = 0; i < 100; ++i) {
    DebugDraw::WireSphere({0, 0, 0}, 1);
    loop.RunFrame();
  }
  DebugDraw::Line({0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(DebugDraw::lines().size(), 1u);
}

TEST_F(RenderTest, DebugDraw_WireShapesLieOnTheirSurfaces) {
  DebugDraw::SetEnabled(true);
  const Vector3 c(1, 2, 3);
  DebugDraw::WireSphere(c, 2);
  ASSERT_FALSE(DebugDraw::lines().empty());
  for (const DebugLine& l : DebugDraw::lines()) {
    EXPECT_NEAR(Vector3::Distance(l.a, c), 2, 1e-4);
    EXPECT_NEAR(Vector3::Distance(l.b, c), 2, 1e-4);
  }

  // Empties the list of the sphere's lines, so the count of 12 below is the box's edges alone.
  loop.RunFrame();
  const Quaternion turn = Quaternion::Euler(0, 90, 0);
  DebugDraw::WireBox(c, {2, 4, 6}, turn, Color::green());
  const auto& lines = DebugDraw::lines();
  ASSERT_EQ(lines.size(), 12u);
  std::set<std::tuple<long, long, long>> corners;
  for (const DebugLine& l : lines) {
    for (Vector3 p : {l.a, l.b}) {
      // Undoing the offset and the turn brings each end back to box space, where a size of {2, 4,
      // 6} puts corners at ±1, ±2, ±3.
      const Vector3 local = Quaternion::Inverse(turn) * (p - c);
      EXPECT_NEAR(std::fabs(local.x), 1, 1e-4);
      EXPECT_NEAR(std::fabs(local.y), 2, 1e-4);
      EXPECT_NEAR(std::fabs(local.z), 3, 1e-4);
      // Rounding to hundredths merges ends that differ only by float noise: 12 edges have 24 ends,
      // three meeting at each of 8 corners.
      corners.insert({std::lround(p.x * 100), std::lround(p.y * 100), std::lround(p.z * 100)});
    }
    // Each edge runs along one of the box's own axes.
    const Vector3 d = Quaternion::Inverse(turn) * (l.b - l.a);
    const int axes = (std::fabs(d.x) > 1e-3f) + (std::fabs(d.y) > 1e-3f) + (std::fabs(d.z) > 1e-3f);
    EXPECT_EQ(axes, 1);
    EXPECT_EQ(l.color, Color::green());
  }
  EXPECT_EQ(corners.size(), 8u);
}
