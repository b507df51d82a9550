#include "engine/platform/WindowFit.h"

#include <gtest/gtest.h>

using namespace roll;

TEST(WindowFit, AWindowTooBigForTheDisplayKeepsItsShapeAndFits) {
  struct Case {
    WindowSize wanted, usable, expected;
  };
  const Case cases[] = {
      {{540, 960}, {1920, 1080}, {540, 960}},    // fits
      {{540, 960}, {1280, 720}, {372, 662}},     // a 720-pixel-high laptop: scaled down
      {{540, 960}, {1366, 728}, {376, 669}},     // the same with a task bar
      {{2000, 900}, {1280, 1024}, {1280, 576}},  // too wide
      {{1280, 720}, {1280, 1024}, {1280, 720}},  // as wide as the display: it fits
      {{540, 960}, {0, 0}, {540, 960}},          // no display information
  };
  for (const Case& c : cases) {
    WindowSize got = FitWindowToDisplay(c.wanted, c.usable);
    EXPECT_EQ(got.width, c.expected.width) << c.usable.width << "x" << c.usable.height;
    EXPECT_EQ(got.height, c.expected.height) << c.usable.width << "x" << c.usable.height;
    if (c.usable.height > 0) {
      EXPECT_NEAR(static_cast<double>(got.width) / got.height, static_cast<double>(c.wanted.width) / c.wanted.height,
                  0.01);
    }
  }
}
