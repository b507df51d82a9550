#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace roll;

namespace {

// A clock that moves only when the game works or the pacer sleeps.
struct FakeTime {
  double now = 100;
  std::vector<double> sleeps;
  FramePacer pacer{[this] { return now; },
                   [this](double s) {
                     sleeps.push_back(s);
                     now += s;
                   }};
  double Frame(double work, int fps) {
    now += work;
    return pacer.Wait(fps);
  }
};

}  // namespace

TEST(FramePacer, HoldsFramesToTheTargetRateAndKeepsTheAverageAfterALongFrame) {
  FakeTime t;
  t.Frame(0.004, 50);  // first paced frame: the schedule starts here
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(t.Frame(0.005, 50), 0.015, 1e-9);
  // 5 ms over: the next wait is shorter, so two frames still take 40 ms.
  EXPECT_NEAR(t.Frame(0.025, 50), 0.0, 1e-9);
  EXPECT_NEAR(t.Frame(0.005, 50), 0.010, 1e-9);
  EXPECT_NEAR(t.Frame(0.005, 50), 0.015, 1e-9);
}

TEST(FramePacer, AFrameMoreThanAPeriodLateStartsAFreshScheduleInsteadOfABurst) {
  FakeTime t;
  t.Frame(0.001, 50);
  t.Frame(0.001, 50);
  EXPECT_NEAR(t.Frame(0.5, 50), 0.0, 1e-9);  // a hitch
  EXPECT_NEAR(t.Frame(0.001, 50), 0.019, 1e-9) << "the next frame is paced again at once";
}

TEST(FramePacer, NoTargetMeansNoWaitingAndARateChangeRestartsTheSchedule) {
  FakeTime t;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.Frame(0.001, -1), 0.0);
  EXPECT_EQ(t.Frame(0.001, 0), 0.0);
  EXPECT_TRUE(t.sleeps.empty());
  t.Frame(0.001, 30);
  EXPECT_NEAR(t.Frame(0.001, 30), 1.0 / 30 - 0.001, 1e-9);
  t.Frame(0.001, 60);
  EXPECT_NEAR(t.Frame(0.001, 60), 1.0 / 60 - 0.001, 1e-9);
}

TEST(FramePacer, AWindowIsPacedToTheWishTheRefreshOrTheDefaultButNeverUncapped) {
  struct Case {
    int target;
    bool vSync;
    int refresh;
    bool unpaced;
    int rate;
  };
  const Case cases[] = {
      {60, false, 0, false, 60},                   // the game's own target
      {30, true, 144, false, 30},                  // a wish wins over the display
      {-1, true, 144, false, 144},                 // no wish, vertical sync on a known display
      {-1, true, 0, false, kDefaultFrameRate},     // refresh unknown
      {-1, false, 120, false, kDefaultFrameRate},  // no vertical sync (an offscreen window)
      {0, false, 0, false, kDefaultFrameRate},
      {60, true, 60, true, 0},  // a benchmark runs unpaced
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseFrameRate(c.target, c.vSync, c.refresh, c.unpaced), c.rate)
        << c.target << " " << c.vSync << " " << c.refresh << " " << c.unpaced;
}
