/*
 * Checks the rectangle's containment, overlap and edge arithmetic, with edge cases chosen so that
 * rectangles laid side by side neither share a point nor overlap.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

using roll::Rect;
using roll::Vector2;

TEST(Rect, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
  const Rect r(10, 20, 30, 40);
  struct Case {
    Vector2 point;
    bool inside;
  };
  // The rectangle spans x from 10 to 40 and y from 20 to 60.
  const Case cases[] = {
      {{10, 20}, true},  {{25, 40}, true},     {{39.99f, 59.99f}, true}, {{40, 30}, false},
      {{20, 60}, false}, {{9.99f, 30}, false}, {{20, 19.99f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
}

TEST(Rect, OverlapsNeedsSharedInterior) {
  const Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
  EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
  // Touches r along x = 10; the next one touches along y = 0.
  EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(0, -5, 10, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(20, 20, 1, 1)));
}

TEST(Rect, EdgesCenterAndMinMaxConstruction) {
  const Rect r = Rect::MinMaxRect(-2, 1, 6, 5);
  // Width is 6 - (-2) = 8, height 5 - 1 = 4.
  EXPECT_EQ(r, Rect(-2, 1, 8, 4));
  EXPECT_EQ(r.xMin(), -2.0f);
  EXPECT_EQ(r.yMax(), 5.0f);
  EXPECT_EQ(r.center(), Vector2(2, 3));
  EXPECT_EQ(r.size(), Vector2(8, 4));
  EXPECT_EQ(r.position(), Vector2(-2, 1));
}
