// The main menu and its shop laid over the showroom stage: at phone and desktop window shapes,
// no control covers the turntable or the model standing on it, and the bars' parts keep apart.
#include "MenuScene.h"

#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace roll;

namespace {

class MenuLayout : public MenuScene {
protected:
  /// The screen rectangle, in pixels, of every mesh on the turntable (plate, rim and model).
  static Rect StageOnScreen(GameObject* turntable) {
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    const Camera* camera = Camera::main();
    for (const MeshRenderer* mesh : turntable->GetComponentsInChildren<MeshRenderer>()) {
      const Bounds b = mesh->bounds();
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                        corner & 4 ? b.max().z : b.min().z);
        const Vector3 s = camera->WorldToScreenPoint(p);
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
      }
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
  }
  Rect OnScreen(const std::string& path) const {
    GameObject* go = Find(path);
    EXPECT_NE(go, nullptr) << path;
    if (!go) return {};
    const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  }
};

}  // namespace

TEST_F(MenuLayout, NoControlCoversTheShowroomStageAtAnyWindowShape) {
  const std::pair<int, int> sizes[] = {{540, 960}, {1080, 2400}, {600, 1300}, {1280, 720}, {2560, 1080}, {1024, 768}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Clean();
    Screen::SetSize(w, h);
    PlayerName::SavePlayerName("Ana");
    Open(150);
    loop.RunFrames(2);
    GameObject* turntable = nullptr;
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
      if (root->name() == "Turntable") turntable = root;
    ASSERT_NE(turntable, nullptr);
    const Rect stage = StageOnScreen(turntable);
    // The whole stage is on screen, and the model on it is not a speck.
    EXPECT_GE(stage.x, 0);
    EXPECT_LE(stage.xMax(), w);
    EXPECT_GE(stage.height, h * 0.15f);
    for (const char* control : {"Race Button", "Shop Button", "Settings Button", "Level Badge", "Title", "Top Bar"})
      EXPECT_FALSE(Overlap(stage, OnScreen(control))) << control;
    EXPECT_FALSE(Overlap(OnScreen("Top Bar/Player Name"), OnScreen("Top Bar/Coins")));

    // The shop keeps the stage between its cards and its buttons, and covers the menu's row.
    Find("Shop Panel")->SetActive(true);
    loop.RunFrames(2);
    for (const char* part : {"Shop Panel/Cards Panel", "Shop Panel/Bottom", "Shop Panel/Header"})
      EXPECT_FALSE(Overlap(stage, OnScreen(part))) << part;
    // The header hides the menu's top bar (name and coins) under it, and its title sits between
    // the back button and the coins.
    const Rect header = OnScreen("Shop Panel/Header"), bar = OnScreen("Top Bar");
    EXPECT_TRUE(header.x <= bar.x && header.y <= bar.y && header.xMax() >= bar.xMax() && header.yMax() >= bar.yMax());
    EXPECT_EQ(Find("Shop Panel/Header")->GetComponent<Image>()->color().a, 1.0f);
    const Rect title = OnScreen("Shop Panel/Header/Title");
    EXPECT_FALSE(Overlap(title, OnScreen("Shop Panel/Header/Coins")));
    EXPECT_FALSE(Overlap(title, OnScreen("Shop Panel/Header/Back Button")));
    const Rect bottom = OnScreen("Shop Panel/Bottom");
    for (const char* control : {"Shop Button", "Settings Button", "Race Button"})
      EXPECT_LE(OnScreen(control).yMax(), bottom.yMax()) << control << " shows above the shop's buttons";
  }
}
