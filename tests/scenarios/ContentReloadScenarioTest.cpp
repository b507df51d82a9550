// The developer's content reload stepped headless over a copy of the game's content: a file
// broken while the race runs shows its fault on the overlay after F5, the game keeps running, and
// F5 after the fix brings the race back.
#include "RealScenesFixture.h"

#include "game/Core/ContentReload.h"
#include "game/Race/RaceTrack.h"

#include "engine/ui/Text.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace roll;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

class ContentReloadScenario : public RealScenesFixture {
protected:
  void SetUp() override {
    RealScenesFixture::SetUp();
    content_ = fs::temp_directory_path() / ("rollrace-reload-" + std::to_string(::getpid()));
    fs::remove_all(content_);
    fs::copy(ROLL_CONTENT_DIR, content_, fs::copy_options::recursive);
    ContentLoader::Init(content_);
    Physics::LoadCollisionMatrix();
    scenes_ = std::make_unique<JsonSceneSource>(content_);
    SceneManager::SetSource(scenes_.get());
    ContentReload::Reset();
    ContentReload::SetEnabled(true);
  }
  void TearDown() override {
    ContentReload::SetEnabled(false);
    ContentReload::Reset();
    RealScenesFixture::TearDown();
    fs::remove_all(content_);
  }

  /// Steps the loop as the developer's game does, F5 pressed in the next frame.
  void PressF5() {
    script_.KeyDown(Time::frameCount() + 1, KeyCode::F5);
    script_.KeyUp(Time::frameCount() + 2, KeyCode::F5);
    Step(3);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) ContentReload::RunFrame(loop_);
  }
  bool StepUntil(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) ContentReload::RunFrame(loop_);
    return done();
  }
  static const Text* OverlayMessage() {
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
      if (root->name() == "Content Error")
        if (Transform* message = root->transform()->Find("Message")) return message->gameObject()->GetComponent<Text>();
    return nullptr;
  }

  fs::path content_;
};

TEST_F(ContentReloadScenario, F5ShowsABrokenFileOnScreenKeepsRunningAndReloadsOnceFixed) {
  struct Case {
    const char* file;
    const char* broken;
    const char* says;
  };
  const Case cases[] = {
      {"templates/worlds/world1.json", R"({"object": {"name": "W", "components": [{"type": "NoSuchPart"}]}})",
       "NoSuchPart"},
      {"scenes/race.json", R"({"objects": [ {"name": )", "race.json"},
  };
  GameSceneManager::Request(GameSceneManager::kGameplayScene);
  ASSERT_TRUE(StepUntil([] { return Shown(GameSceneManager::kGameplayScene) && FindObjectOfType<RaceTrack>(); }));

  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = content_ / c.file;
    const std::string good = ReadText(file);
    WriteText(file, c.broken);
    PressF5();
    ASSERT_TRUE(StepUntil([] { return !ContentReload::shownError().empty(); }, 120));
    EXPECT_NE(ContentReload::shownError().find(c.file), std::string::npos) << ContentReload::shownError();
    EXPECT_NE(ContentReload::shownError().find(c.says), std::string::npos) << ContentReload::shownError();
    const Text* message = OverlayMessage();
    ASSERT_NE(message, nullptr) << "the fault is on screen";
    EXPECT_EQ(message->text(), ContentReload::shownError());

    // The game runs on with the overlay; F5 while still broken shows the fault again.
    Step(30);
    EXPECT_EQ(FindObjectOfType<RaceTrack>(), nullptr);
    PressF5();
    Step(30);
    EXPECT_NE(OverlayMessage(), nullptr);
    EXPECT_NE(ContentReload::shownError().find(c.file), std::string::npos);
    EXPECT_FALSE(Application::quitRequested());

    WriteText(file, good);
    PressF5();
    EXPECT_TRUE(ContentReload::shownError().empty());
    ASSERT_TRUE(StepUntil([] { return Shown(GameSceneManager::kGameplayScene) && FindObjectOfType<RaceTrack>(); }))
        << "the race is back after the fix";
    EXPECT_EQ(OverlayMessage(), nullptr);
    EXPECT_TRUE(ContentReload::shownError().empty());
  }

  // With a fault on screen Escape still quits, as it does in the game's scenes.
  WriteText(content_ / "scenes/race.json", "[");
  PressF5();
  ASSERT_TRUE(StepUntil([] { return !ContentReload::shownError().empty(); }, 120));
  script_.KeyDown(Time::frameCount() + 1, KeyCode::Escape);
  Step(2);
  EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
