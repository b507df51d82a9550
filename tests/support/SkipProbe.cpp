// A test program whose one test skips itself: run with and without CI to check the test main.
#include <gtest/gtest.h>

TEST(SkipProbe, SkipsItself) { GTEST_SKIP() << "the probe always skips"; }
