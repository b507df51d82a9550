#include "RenderFixture.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace roll;
namespace fs = std::filesystem;

namespace {

// An output stream does not create missing folders, so the parents are made first. The stream is a
// temporary, closed at the end of its statement, so the text is on disk when this returns.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A content folder made for the test: the layer table, a texture and two materials.
class RenderContent : public RenderTest {
protected:
  // One folder per process: CTest runs the tests of this file side by side.
  RenderContent() : dir_(fs::path(::testing::TempDir()) / ("render_content_" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    Write(dir_ / "settings/layers.json", R"({ "layers": { "0": "Default" } })");
    fs::create_directories(dir_ / "textures");
    const unsigned char checker[16] = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    stbi_write_png((dir_ / "textures/checker.png").string().c_str(), 2, 2, 4, checker, 8);
    Write(dir_ / "materials/belt.json",
          R"({ "type": "Material", "color": "#80808080", "texture": "textures/checker.png",
                                             "tiling": [1, 4], "offset": [0, 0.5], "smoothness": 0.1 })");
    Write(dir_ / "materials/broken.json", R"({ "type": "Material", "texture": "textures/missing.png" })");
    ContentLoader::Init(dir_);
  }
  ~RenderContent() override {
    ContentLoader::Shutdown();
    fs::remove_all(dir_);
  }

  // Builds the scene from text, then wakes its roots, so components wake with their loaded fields
  // already set. The roots come back in file order, which lets tests index them. A ContentError is
  // not caught here but passes to the caller.
  std::vector<GameObject*> Load(const std::string& json) {
    Scene* s = World::Get().CreateScene("test", "test.json", -1);
    World::Get().SetActiveScene(s);
    auto roots = ContentLoader::Get().BuildSceneText(json, "test.json", *s);
    World::Get().Wake(roots);
    return roots;
  }

  fs::path dir_;
};

}  // namespace

TEST_F(RenderContent, SceneFilesSetEveryRenderFieldByName) {
  auto roots = Load(R"({ "objects": [
    { "name": "Cam", "tag": "MainCamera", "components": [
      { "type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.1, "farClipPlane": 200, "backgroundColor": "#336699" } ] },
    { "name": "Sun", "components": [
      { "type": "Light", "lightType": "Directional", "color": [1, 0.9, 0.8, 1], "intensity": 1.2, "shadows": "Hard",
        "shadowStrength": 0.5 } ] },
    { "name": "Ball", "components": [
      { "type": "MeshFilter", "mesh": "Sphere" },
      { "type": "MeshRenderer", "color": "#FF0000", "emission": [0.1, 0, 0, 1], "castShadows": false } ] },
    { "name": "Belt", "components": [
      { "type": "MeshFilter", "mesh": "Quad" },
      { "type": "MeshRenderer", "material": "materials/belt.json", "receiveShadows": false } ] },
    { "name": "Fx", "components": [
      { "type": "ParticleSystem", "burstCount": 7, "lifetime": 0.5, "speed": 2, "size": 0.1, "color": "#FFFF00",
        "gravityModifier": 1, "playOnAwake": false, "shape": "Hemisphere", "stopAction": "Disable" } ] },
    { "name": "Lighting", "components": [
      { "type": "SceneLighting", "ambientLight": "#000000", "fog": true, "fogColor": "#808080",
        "fogStartDistance": 10, "fogEndDistance": 50, "shadowDistance": 25 } ] } ] })");
  // Fatal on a mismatch, because the checks below index this vector: 2 is Ball, 3 is Belt and 4 is
  // Fx.
  ASSERT_EQ(roots.size(), 6u);

  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView, 45);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
  EXPECT_EQ(cam->farClipPlane, 200);
  // Each pair of hex digits is one channel over 255: 0x33 is 51, so red is 51 / 255 = 0.2, and
  // likewise green is 0.4 and blue 0.6.
  EXPECT_EQ(cam->backgroundColor, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f));

  Light* sun = Light::sun();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->shadows, LightShadows::Hard);
  EXPECT_FLOAT_EQ(sun->intensity, 1.2f);
  EXPECT_FLOAT_EQ(sun->shadowStrength, 0.5f);

  auto* ball = roots[2]->GetComponent<MeshRenderer>();
  EXPECT_EQ(roots[2]->GetComponent<MeshFilter>()->mesh, PrimitiveType::Sphere);
  EXPECT_EQ(ball->sharedMaterial()->color(), Color::red());
  EXPECT_EQ(ball->sharedMaterial()->emission(), Color(0.1f, 0, 0, 1));
  EXPECT_FALSE(ball->castShadows);

  auto* belt = roots[3]->GetComponent<MeshRenderer>();
  // Taken before the call to material() below, since that call gives the renderer its own copy and
  // sharedMaterial() would then return the copy.
  const Material* shared = belt->sharedMaterial();
  EXPECT_EQ(shared->mainTexture(), "textures/checker.png");
  EXPECT_EQ(shared->mainTextureScale(), Vector2(1, 4));
  EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0.5f));
  EXPECT_TRUE(shared->isTransparent());
  EXPECT_FALSE(belt->receiveShadows);
  EXPECT_NE(belt->material(), shared) << "a conveyor scrolls its own copy";

  auto* fx = roots[4]->GetComponent<ParticleSystem>();
  EXPECT_EQ(fx->burstCount, 7);
  EXPECT_EQ(fx->shape, ParticleSystemShape::Hemisphere);
  EXPECT_EQ(fx->stopAction, ParticleSystemStopAction::Disable);
  // Load has already woken the object, so this shows that playOnAwake false held through waking.
  EXPECT_FALSE(fx->isPlaying());

  EXPECT_EQ(RenderSettings::ambientLight(), Color::black());
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogEndDistance(), 50);
  EXPECT_EQ(RenderSettings::shadowDistance(), 25);
}

TEST_F(RenderContent, UnknownShapesAndMissingTexturesAreContentErrors) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "MeshFilter", "mesh": "Teapot" } ] } ] })", "Teapot"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "MeshRenderer", "material": "materials/broken.json" } ] } ] })",
       "textures/missing.png"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Light", "shadows": "Blurry" } ] } ] })", "Blurry"},
      // A texture named on the renderer itself is read when it loads: one that is no picture is refused.
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "MeshRenderer", "texture": "materials/belt.json" } ] } ] })",
       "cannot read the texture 'materials/belt.json': not a picture"},
  };
  for (const Case& c : cases) {
    try {
      Load(c.json);
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}
