// The "Paused" cover of a game that has lost the focus: it covers every screen while the game
// holds still, and neither a tap nor a key reaches what lies under it.
#include "game/Core/GameSceneManager.h"
#include "game/UI/PauseCover.h"

#include "RealScenesFixture.h"

#include "engine/core/GameObject.h"
#include "engine/platform/AppLifecycle.h"

#include <gtest/gtest.h>

using namespace roll;
using Lifecycle = AppLifecycle::Event;

namespace {

class PauseCoverFlow : public RealScenesFixture {
protected:
  void TapAt(const RectTransform* rect) {
    ASSERT_NE(rect, nullptr);
    const auto c = rect->GetWorldCorners();
    const Vector2 at((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    const std::int64_t next = Time::frameCount() + 1;
    script_.Press(next, at);
    script_.Release(next + 1, at);
    loop_.RunFrames(3);
  }
  void PressR() {
    script_.KeyDown(Time::frameCount() + 1, KeyCode::R);
    script_.KeyUp(Time::frameCount() + 2, KeyCode::R);
    loop_.RunFrames(3);
  }
  static bool CoverShown() { return PauseCover::instance() && PauseCover::instance()->cover->activeInHierarchy(); }
};

}  // namespace

TEST_F(PauseCoverFlow, ThePausedCoverTakesNoInput) {
  ASSERT_NE(SceneManager::LoadSceneNow(1), nullptr);
  ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 600));
  ASSERT_NE(PauseCover::instance(), nullptr) << "the boot scene brings the cover";
  EXPECT_FALSE(CoverShown());
  GameSceneManager* loader = GameSceneManager::instance();

  // The menu: a tap on the race button while the window has no focus loads nothing.
  AppLifecycle::Notify(Lifecycle::FocusLost);
  loop_.RunFrames(1);
  EXPECT_TRUE(CoverShown());
  TapAt(SceneRect("/Menu Canvas/Race Button"));
  loop_.RunFrames(30);
  EXPECT_EQ(loader->loadsUnderWay(), 0);
  EXPECT_EQ(loader->GetCurrentSceneIndex(), GameSceneManager::kMainMenuScene);

  AppLifecycle::Notify(Lifecycle::FocusGained);
  loop_.RunFrames(2);
  EXPECT_FALSE(CoverShown());
  TapAt(SceneRect("/Menu Canvas/Race Button"));
  EXPECT_EQ(loader->loadsUnderWay(), 1) << "with the focus back the same tap works";
  ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kGameplayScene); }, 600));

  // The race: the cover is there too, and R restarts nothing under it.
  AppLifecycle::Notify(Lifecycle::Minimized);
  loop_.RunFrames(1);
  EXPECT_TRUE(CoverShown());
  PressR();
  EXPECT_EQ(loader->loadsUnderWay(), 0);
  AppLifecycle::Notify(Lifecycle::Restored);
  loop_.RunFrames(2);
  EXPECT_FALSE(CoverShown());
  PressR();
  EXPECT_EQ(loader->loadsUnderWay(), 1);
}
