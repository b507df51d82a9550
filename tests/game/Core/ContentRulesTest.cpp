#include "game/Core/GameState.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <utility>
#include <vector>

using namespace roll;

namespace {

// What the game's components need from content is checked when a scene or template loads:
// a broken file is a ContentError at its place and never starts.
class ContentRules : public ::testing::Test {
protected:
  ContentRules() {
    Clean();
    ContentLoader::Init(ROLL_CONTENT_DIR);
  }
  ~ContentRules() override {
    Clean();
    ContentLoader::Shutdown();
  }
  static void Clean() { ResetGameState(); }
  /// Builds scene JSON without waking it (nothing of a broken scene may run).
  static void Build(const std::string& json) {
    Scene* scene = World::Get().CreateScene("test", "test.json", -1);
    ContentLoader::Get().BuildSceneText(json, "test.json", *scene);
  }
};

struct BadGameContent {
  const char* name;
  const char* components;  // the components of root object "A", which has children "B" and "C"
  const char* location;    // below /objects/0/components
  const char* reason;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages instead of the struct's raw bytes.
void PrintTo(const BadGameContent& c, std::ostream* os) { *os << c.name; }

const BadGameContent kBadGameContent[] = {
    {"camera follow without a target", R"({ "type": "Rigidbody" }, { "type": "CameraFollow", "rb": "/A#Rigidbody" })",
     "/1", "required reference 'target' is not given"},
    {"camera follow with a null body", R"({ "type": "CameraFollow", "target": "/A", "rb": null })", "/0/rb",
     "required reference 'rb' is empty"},
    {"opening flight without a camera", R"({ "type": "CameraStartAnimation" })", "/0",
     "required reference 'cameraTransform' is not given"},
    {"opening flight started by a scene control",  // only the level manager starts it, once a world is placed
     R"({ "type": "CameraStartAnimation", "cameraTransform": "/A" },
      { "type": "Button", "onClick": [{ "target": "/A#CameraStartAnimation", "operation": "PlayCameraAnimation" }] })",
     "/1/onClick/0/operation", "unknown operation 'PlayCameraAnimation'"},
    {"level manager without levels", R"({ "type": "CameraStartAnimation", "cameraTransform": "/A" },
      { "type": "LevelManager", "cameraStartAnimation": "/A#CameraStartAnimation" })",
     "/1", "required reference 'levelSo' is not given"},
    {"checkpoint without a spawn point", R"({ "type": "Checkpoint" })", "/0",
     "required reference 'spawnLocation' is not given"},
    {"respawn without a body", R"({ "type": "Respawn" })", "/0", "a Respawn needs a Rigidbody"},
    {"racer without a gyroscope", R"({ "type": "Rigidbody" }, { "type": "SwipeControls" },
      { "type": "PlayerMechanic", "myBody": "/A#Rigidbody", "visual": "B", "swipe": "/A#SwipeControls" })",
     "/2", "required reference 'gyroscope' is not given"},
    {"racer without a body", R"({ "type": "SwipeControls" },
      { "type": "PlayerMechanic", "visual": "B", "gyroscope": "C", "swipe": "/A#SwipeControls", "myBody": null })",
     "/1/myBody", "required reference 'myBody' is empty"},
    {"bot with a null sensor", R"({ "type": "Rigidbody" },
      { "type": "BotMechanic", "myBody": "/A#Rigidbody", "visual": "B", "gyroscope": "C",
        "obstacleSensors": ["B", null] })",
     "/1/obstacleSensors/1", "required reference 'obstacleSensors[1]' is empty"},
    {"bot with a null ground sensor", R"({ "type": "Rigidbody" },
      { "type": "BotMechanic", "myBody": "/A#Rigidbody", "visual": "B", "gyroscope": "C",
        "obstacleSensors": ["B"], "frontGroundSensors": [null, "B"] })",
     "/1/frontGroundSensors/0", "required reference 'frontGroundSensors[0]' is empty"},
    {"bot whose shortest input outlasts its longest", R"({ "type": "Rigidbody" },
      { "type": "BotMechanic", "myBody": "/A#Rigidbody", "visual": "B", "gyroscope": "C",
        "minInputTime": 0.6, "maxInputTime": 0.5 })",
     "/1", "minInputTime is above maxInputTime"},
    {"rotator that never turns", R"({ "type": "Rotator", "objectToRotateTransform": "B", "rotateSpeed": 0 })",
     "/0/rotateSpeed", "'rotateSpeed' is 0, outside its range: above 0"},
    {"rotator left at its default speed", R"({ "type": "Rotator", "objectToRotateTransform": "B" })", "/0",
     "'rotateSpeed' is 0 (not given), outside its range: above 0"},
    {"pendulum with three curves", R"({ "type": "Rigidbody", "isKinematic": true },
      { "type": "PendulumRotator", "objectBody": "/A#Rigidbody", "rotateSpeed": 10,
        "rotateEases": ["Linear", "Linear", "Linear"] })",
     "/1/rotateEases", "'rotateEases' has 3 entries; it needs at least 4"},
    {"pendulum without a body", R"({ "type": "PendulumRotator", "rotateSpeed": 10 })", "/0",
     "required reference 'objectBody' is not given"},
    {"gate without a part to move", R"({ "type": "Mover", "moveSpeed": 1 })", "/0",
     "required reference 'objectTransform' is not given"},
    {"gate that never arrives", R"({ "type": "Mover", "objectTransform": "B", "moveSpeed": 0 })", "/0/moveSpeed",
     "'moveSpeed' is 0, outside its range: above 0"},
    {"bouncer without a burst", R"({ "type": "Bouncer" })", "/0", "required reference 'bounceParticle' is not given"},
    {"belt without a renderer", R"({ "type": "ConveyorBelt" })", "/0",
     "required reference 'meshRenderer' is not given"},
    {"turning platform without its part", R"({ "type": "RotatingPlatform" })", "/0",
     "required reference 'rotatingPlatform' is not given"},
    {"mass centre without a marker", R"({ "type": "Rigidbody" }, { "type": "MassCenter", "myRig": "/A#Rigidbody" })",
     "/1", "required reference 'centerOfMass' is not given"},
    {"scene loader without its loading screen", R"({ "type": "GameSceneManager", "canvas": "B", "placeHolder": "C" })",
     "/0", "required reference 'loadingScreenAnimator' is not given"},
    {"social start-up without settings", R"({ "type": "SDKInit" })", "/0",
     "required reference 'settings' is not given"},
    {"countdown without an animator", R"({ "type": "StartRaceHelper" })", "/0",
     "required reference 'animator' is not given"},
};

class BadGameScenes : public ContentRules, public ::testing::WithParamInterface<BadGameContent> {};

TEST_P(BadGameScenes, AreContentErrorsAtTheirPlace) {
  const BadGameContent& c = GetParam();
  // The row's text becomes the body of A's component array, so a row can list several components.
  // The children give references such as "B" something to name; otherwise the missing object could
  // be the error instead of the rule under test.
  const std::string json = std::string(R"({ "objects": [ { "name": "A", "components": [ )") + c.components +
                           R"( ], "children": [ { "name": "B" }, { "name": "C" } ] } ] })";
  try {
    Build(json);
    FAIL() << "loaded:\n" << json;
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "test.json");
    // The location must match in full, while the reason need only contain the row's text, so the
    // loader may add words around it.
    EXPECT_EQ(e.location(), std::string("/objects/0/components") + c.location) << e.what();
    EXPECT_GT(e.line(), 0);
    EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Components, BadGameScenes, ::testing::ValuesIn(kBadGameContent),
                         [](const ::testing::TestParamInfo<BadGameContent>& info) {
                           // GoogleTest wants unique names made of letters, digits and
                           // underscores, so every other character becomes an underscore: "bot
                           // with a null sensor" runs as bot_with_a_null_sensor. Two rows whose
                           // names differ only in punctuation would clash.
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// Every component that needs a reference refuses to load without one, whatever else is set.
TEST_F(ContentRules, EveryComponentWithARequiredReferenceRefusesToLoadBare) {
  int checked = 0;
  // Walking the registry covers a newly registered component without a new table row.
  for (const TypeInfo* type : TypeRegistry::All()) {
    if (type->category != TypeCategory::Component || !type->create) continue;
    bool needsRef = false;
    for (const FieldInfo* f : type->AllFields())
      needsRef = needsRef || (f->rules.required && (f->type->kind == FieldKind::Ref));
    if (!needsRef) continue;
    ++checked;
    World::Get().Reset();
    try {
      Build(R"({ "objects": [ { "name": "A", "components": [ { "type": ")" + type->name + R"(" } ] } ] })");
      ADD_FAILURE() << type->name << " loaded without its required references";
    } catch (const ContentError& e) {
      // rfind with position 0 is a starts-with test: the error may lie at the component itself or
      // at a field below it.
      EXPECT_EQ(e.location().rfind("/objects/0/components/0", 0), 0u) << e.what();
    }
  }
  // Guards the loop itself: if the registry were empty or the filter let nothing through, no check
  // above would run and the test would pass unnoticed.
  EXPECT_GE(checked, 15);
}

// The game's own content keeps every rule: each template, asset and scene loads.
TEST_F(ContentRules, EveryContentFileLoads) {
  namespace fs = std::filesystem;
  const fs::path root = ROLL_CONTENT_DIR;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // generic_string gives forward slashes on every platform, which the search for '/' below
    // relies on. A file directly in the root has no slash, so its whole name becomes the top and
    // it is skipped.
    const std::string path = fs::relative(entry.path(), root).generic_string();
    SCOPED_TRACE(path);
    const std::string top = path.substr(0, path.find('/'));
    try {
      if (top == "templates") {
        ContentLoader::Get().LoadTemplate(path);
      } else if (top == "assets") {
        // An asset file without a top-level "type" is only parsed, not loaded, yet it counts as a
        // file like the others.
        if (ContentLoader::Get().ParseFile(path)->root.contains("type")) ContentLoader::Get().LoadAsset(path);
      } else if (top == "scenes" && entry.path().filename() != "index.json") {
        World::Get().Reset();
        Scene* scene = World::Get().CreateScene("test", path, -1);
        ContentLoader::Get().BuildSceneFile(path, *scene);
      } else {
        continue;
      }
      ++files;
    } catch (const ContentError& e) {
      // Non-fatal, so one run reports every file that gives a ContentError.
      ADD_FAILURE() << e.what();
    }
  }
  EXPECT_GT(files, 10);
}

// The screens read as one family: every label of a scene or UI template takes its font and
// size from a text style of the theme, never a font file or a size of its own.
TEST_F(ContentRules, EveryLabelNamesATextStyle) {
  namespace fs = std::filesystem;
  const fs::path root = ROLL_CONTENT_DIR;
  int labels = 0;
  for (const char* folder : {"scenes", "templates/ui"})
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      const std::string path = fs::relative(entry.path(), root).generic_string();
      const auto file = ContentLoader::Get().ParseFile(path);
      std::vector<std::pair<const nlohmann::json*, std::string>> stack{{&file->root, ""}};
      while (!stack.empty()) {
        auto [node, at] = stack.back();
        stack.pop_back();
        if (node->is_object() && node->value("type", "") == "Text") {
          ++labels;
          EXPECT_TRUE(node->contains("style")) << path << at << ": a label without a text style";
          EXPECT_FALSE(node->contains("font") || node->contains("fontSize")) << path << at << ": a label's own font";
        }
        if (node->is_object())
          for (auto it = node->begin(); it != node->end(); ++it) stack.push_back({&*it, ChildPointer(at, it.key())});
        else if (node->is_array())
          for (std::size_t i = 0; i < node->size(); ++i) stack.push_back({&(*node)[i], ChildPointer(at, i)});
      }
    }
  EXPECT_GT(labels, 50);
}

}  // namespace
