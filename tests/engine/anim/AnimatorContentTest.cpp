#include "AnimatorFixture.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Transform.h"

using namespace roll;

namespace {

class AnimatorContentTest : public AnimatorTest {
protected:
  AnimatorContentTest() { ContentLoader::Init(ROLL_TEST_DATA_DIR "/content"); }
  ~AnimatorContentTest() override {
    Clean();
    ContentLoader::Shutdown();
  }
};

}  // namespace

TEST_F(AnimatorContentTest, LoadedControllerPlaysLikeALoadingScreen) {
  ContentLoader::Get().LoadSceneFile("scenes/loading.json");
  GameObject* canvas = FindObjectOfType<Animator>()->gameObject();
  auto* a = canvas->GetComponent<Animator>();
  auto* events = canvas->GetComponent<EventLog>();
  Transform* panel = canvas->transform()->Find("Panel");
  auto* fader = panel->gameObject()->GetComponent<Fader>();
  ASSERT_EQ(a->controller->states.size(), 2u);
  EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);

  Time::SetTimeScale(0);  // a load does not depend on game time running
  ASSERT_TRUE(loop.RunUntil([&] { return a->GetNormalizedTime() > 1; }, 120));
  EXPECT_TRUE(a->IsInState("Enter"));
  EXPECT_EQ(panel->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(events->names(), std::vector<std::string>{"Count:1"});

  a->SetTrigger("OnExit");
  loop.RunFrames(10);
  EXPECT_TRUE(a->IsInState("Exit"));
  EXPECT_EQ(fader->alpha, 1.0f);
  EXPECT_TRUE(loop.RunUntil([&] { return a->IsInState("Exit") && a->GetNormalizedTime() > 1; }, 120));
  EXPECT_EQ(panel->localPosition(), Vector3(0, 10, 0));
  EXPECT_EQ(fader->alpha, 0.0f);
  EXPECT_EQ(events->names(), (std::vector<std::string>{"Count:1", "Say:covered"}));

  canvas->SetActive(false);
  canvas->SetActive(true);  // the next load plays the entry from its start
  EXPECT_TRUE(a->IsInState("Enter"));
  loop.RunFrame();
  EXPECT_LT(panel->localPosition().y, -9.0f);
}

TEST_F(AnimatorContentTest, BrokenControllerFileIsAContentError) {
  try {
    ContentLoader::Get().LoadAsset<AnimatorController>("animators/broken.json");
    FAIL() << "loaded a controller whose transition leads nowhere";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Gone\" is not a state"), std::string::npos) << e.what();
  }
}
