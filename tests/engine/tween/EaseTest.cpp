/*
 * Checks the easing curves as pure functions from progress to eased value. One table of eases and
 * one of sample points feed the sweeping tests, which look at end points, closed formulas and the
 * symmetry between in and out curves. A separate table pins single values worked out by hand. The
 * symmetry test relies on the order of the ease table, so the two must change together.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using roll::Ease;
using roll::Easing;

namespace {

// Order matters: Linear stands alone at index 0, then come ten families of three, always in, out,
// in-out. A new family must keep that pattern and go in as a whole triple.
constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

// The end points 0 and 1 are left out because they have a test of their own.
constexpr float kSamples[] = {0.05f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 0.95f};

}  // namespace

TEST(Ease, EveryEaseRunsFromZeroToOne) {
  for (Ease e : kAll) {
    // A failure shows the ease as its enum number.
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(Easing::Evaluate(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(e, 1.0f), 1.0f, 1e-6f);
    // Progress outside [0, 1] is clamped.
    EXPECT_NEAR(Easing::Evaluate(e, -0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(e, 1.5f), 1.0f, 1e-6f);
  }
}

TEST(Ease, FormulasOfTheContract) {
  // This has to equal the default overshoot, because the in-back and out-back calls below pass
  // none.
  const float s = 1.70158f;
  const float pi = std::numbers::pi_v<float>;
  for (float p : kSamples) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutSine, p), -(std::cos(pi * p) - 1) / 2, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutQuad, p), -p * (p - 2), 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, p), p * p * ((s + 1) * p - s), 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, p), (p - 1) * (p - 1) * ((s + 1) * (p - 1) + s) + 1, 1e-6f);
  }
}

TEST(Ease, ValuesAtSamplePoints) {
  struct Case {
    Ease ease;
    float p;
    float expected;
  };
  // Quick checks by hand: in-out-quad is 2p² in its first half, so 0.25 gives 0.125, and by
  // symmetry 0.75 gives 0.875. In-expo at 0.5 is 2^-5 = 0.03125. In-bounce at 0.5 is 1 - 0.765625
  // = 0.234375, and in-out-bounce at 0.25 is half of that.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.25f, (1 - std::sqrt(0.75f)) / 2},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.p);
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.p), c.expected, 1e-5f);
  }
}

TEST(Ease, OutMirrorsInAndInOutIsHalfwayAtHalf) {
  // Starts after Linear and steps by family: i = 1, 4, ... 28. The bound i + 2 keeps the whole
  // triple inside the table.
  for (std::size_t i = 1; i + 2 < std::size(kAll); i += 3) {
    const Ease in = kAll[i], out = kAll[i + 1], inOut = kAll[i + 2];
    SCOPED_TRACE(static_cast<int>(in));
    // Out is in turned by half a turn: with quad, out(0.25) = 1 - 0.75² = 0.4375.
    for (float p : kSamples) EXPECT_NEAR(Easing::Evaluate(out, p), 1 - Easing::Evaluate(in, 1 - p), 1e-5f) << p;
    EXPECT_NEAR(Easing::Evaluate(inOut, 0.5f), 0.5f, 1e-5f);
  }
}

TEST(Ease, BackOvershootIsAdjustable) {
  // With no overshoot in-back is a plain cubic; the default dips below zero on the way.
  for (float p : kSamples) EXPECT_NEAR(Easing::Evaluate(Ease::InBack, p, 0.0f), p * p * p, 1e-6f);
  // At 0.3 in-back is 0.09 * (2.70158 * 0.3 - 1.70158), about -0.08. Out-back mirrors it at 0.7
  // with about 1.08, and an overshoot of 3 raises that to about 1.16.
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f, 3.0f), Easing::Evaluate(Ease::OutBack, 0.7f));
}
