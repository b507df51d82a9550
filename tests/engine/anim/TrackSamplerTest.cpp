#include "engine/anim/TrackSampler.h"

#include <gtest/gtest.h>

using namespace roll;

TEST(TrackSampler, HoldsTheEndsAndBlendsOrStepsBetweenKeys) {
  struct Case {
    KeyInterpolation interpolation;
    float time;
    float expected;
  };
  const Case cases[] = {
      {KeyInterpolation::Linear, -1, 0},       {KeyInterpolation::Linear, 0, 0},
      {KeyInterpolation::Linear, 0.25f, 2.5f}, {KeyInterpolation::Linear, 1, 10},
      {KeyInterpolation::Linear, 1.5f, 10},    {KeyInterpolation::Linear, 3, 4},
      {KeyInterpolation::Constant, 0.99f, 0},  {KeyInterpolation::Constant, 1, 10},
      {KeyInterpolation::Constant, 2.5f, 4},
  };
  for (const Case& c : cases) {
    TransformTrack track;
    track.interpolation = c.interpolation;
    track.keys = {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {10, 0, 0}}, {2.5f, {4, 0, 0}}};
    AlphaTrack alpha;
    alpha.interpolation = c.interpolation;
    alpha.keys = {{0, 0}, {1, 10}, {2, 10}, {2.5f, 4}};
    EXPECT_FLOAT_EQ(TrackSampler::SampleVector3(track, c.time).x, c.expected) << "at " << c.time;
    EXPECT_FLOAT_EQ(TrackSampler::SampleAlpha(alpha, c.time), c.expected) << "at " << c.time;
  }
}

TEST(TrackSampler, RotationTakesTheShorterArcWhileEulerAnglesTurnAllTheWay) {
  TransformTrack track;
  track.keys = {{0, {0, 0, 0}}, {1, {0, 270, 0}}};
  // A turn of 270 degrees ends where one of -90 does, so halfway along the shorter arc is -45.
  EXPECT_EQ(TrackSampler::SampleRotation(track, 0.5f), Quaternion::Euler(0, -45, 0));
  EXPECT_FLOAT_EQ(TrackSampler::SampleVector3(track, 0.5f).y, 135);

  TransformTrack one;
  one.keys = {{0.3f, {0, 90, 0}}};
  EXPECT_EQ(TrackSampler::SampleRotation(one, 0), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(TrackSampler::SampleRotation(one, 5), Quaternion::Euler(0, 90, 0));
}
