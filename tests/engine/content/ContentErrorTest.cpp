#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/content/TypeRegistry.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestTypes.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace roll;

namespace {

struct BadCase {
  const char* name;
  const char* json;
  const char* reason;    // a part of the reason
  const char* location;  // the JSON pointer
  int line;
};

// Each object entry sits on its own line, so that the line of the fault is known.
const BadCase kBadScenes[] = {
    {"unknown component type", R"({ "objects": [
  { "name": "A", "components": [
    { "type": "Nope" } ] } ] })",
     "unknown type", "/objects/0/components/0/type", 3},
    {"struct type as component", R"({ "objects": [ { "components": [ { "type": "Lap" } ] } ] })", "unknown type",
     "/objects/0/components/0/type", 1},
    {"component without type", R"({ "objects": [
  { "components": [
    { "speed": 1 } ] } ] })",
     "unknown type", "/objects/0/components/0", 3},
    {"unknown field", R"({ "objects": [
  { "name": "A", "components": [
    { "type": "Probe",
      "speeed": 15 } ] } ] })",
     "unknown field 'speeed' of Probe", "/objects/0/components/0/speeed", 4},
    {"unknown field of a struct", R"({ "objects": [
  { "components": [ { "type": "Probe", "lap": {
    "numbr": 1 } } ] } ] })",
     "unknown field 'numbr' of Lap", "/objects/0/components/0/lap/numbr", 3},
    {"unknown key of an object entry", R"({ "objects": [
  { "name": "A",
    "posiiton": [0, 0, 0] } ] })",
     "unknown field 'posiiton'", "/objects/0/posiiton", 3},
    {"unknown key of a template placement", R"({ "objects": [
  { "template": "templates/racer.json", "components": [] } ] })",
     "unknown field 'components'", "/objects/0/components", 2},
    {"unknown key of the scene file", R"({ "objects": [],
  "objs": [] })",
     "unknown field 'objs'", "/objs", 2},
    {"wrong type: string for a float", R"({ "objects": [
  { "components": [ { "type": "Probe",
    "speed": "fast" } ] } ] })",
     "wrong type", "/objects/0/components/0/speed", 3},
    {"wrong type: fraction for an int", R"({ "objects": [ { "components": [ { "type": "Probe", "count": 1.5 } ] } ] })",
     "wrong type", "/objects/0/components/0/count", 1},
    {"int out of range", R"({ "objects": [ { "components": [ { "type": "Probe", "count": 3000000000 } ] } ] })",
     "out of range", "/objects/0/components/0/count", 1},
    {"float out of range", R"({ "objects": [ { "components": [ { "type": "Probe", "speed": 1e300 } ] } ] })",
     "out of range for a float", "/objects/0/components/0/speed", 1},
    {"wrong type: array element", R"({ "objects": [ { "components": [ { "type": "Probe",
  "numbers": [1,
    "two"] } ] } ] })",
     "wrong type", "/objects/0/components/0/numbers/1", 3},
    {"wrong type: vector length", R"({ "objects": [ { "components": [ { "type": "Probe", "offset": [1, 2] } ] } ] })",
     "wrong type", "/objects/0/components/0/offset", 1},
    {"wrong type: object entry", R"({ "objects": [
  "A" ] })",
     "wrong type", "/objects/0", 2},
    {"wrong type: objects", R"({ "objects": {} })", "wrong type", "/objects", 1},
    {"wrong type: enabled", R"({ "objects": [ { "components": [ { "type": "Probe", "enabled": 1 } ] } ] })",
     "wrong type", "/objects/0/components/0/enabled", 1},
    {"wrong type: reference", R"({ "objects": [ { "components": [ { "type": "Probe", "anchor": 3 } ] } ] })",
     "wrong type", "/objects/0/components/0/anchor", 1},
    {"bad colour", R"({ "objects": [ { "components": [ { "type": "Probe", "tint": "#12345" } ] } ] })", "wrong type",
     "/objects/0/components/0/tint", 1},
    {"unknown enum value", R"({ "objects": [ { "components": [ { "type": "Probe", "mode": "Swim" } ] } ] })",
     "unknown value 'Swim' of enum Mode", "/objects/0/components/0/mode", 1},
    {"unknown enum number", R"({ "objects": [ { "components": [ { "type": "Probe", "mode": 3 } ] } ] })",
     "unknown value 3", "/objects/0/components/0/mode", 1},
    {"unknown layer", R"({ "objects": [
  { "layer": "Lava" } ] })",
     "unknown layer 'Lava'", "/objects/0/layer", 2},
    {"layer out of range", R"({ "objects": [ { "layer": 32 } ] })", "outside 0 to 31", "/objects/0/layer", 1},
    {"unknown layer in a mask", R"({ "objects": [ { "components": [ { "type": "Probe",
  "mask": ["Player",
    "Lava"] } ] } ] })",
     "unknown layer 'Lava'", "/objects/0/components/0/mask/1", 3},
    {"dangling absolute path", R"({ "objects": [
  { "name": "Track", "components": [ { "type": "Probe",
    "anchor": "/Track/Spawns/CP9" } ] } ] })",
     "dangling reference '/Track/Spawns/CP9'", "/objects/0/components/0/anchor", 3},
    {"dangling root", R"({ "objects": [ { "components": [ { "type": "Probe", "other": "/Nowhere" } ] } ] })",
     "dangling reference", "/objects/0/components/0/other", 1},
    {"relative path out of the file", R"({ "objects": [ { "components": [ { "type": "Probe", "other": "../X" } ] } ] })",
     "dangling reference", "/objects/0/components/0/other", 1},
    {"missing component", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "receiver": "/A" } ] } ] })",
     "dangling reference '/A'", "/objects/0/components/0/receiver", 2},
    {"missing component after #", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "peer": "/A#Receiver" } ] } ] })",
     "dangling reference '/A#Receiver'", "/objects/0/components/0/peer", 2},
    {"component of the wrong type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Receiver" },
  { "type": "Probe", "peer": "/A#Receiver" } ] } ] })",
     "wrong type", "/objects/0/components/1/peer", 2},
    {"unknown type after #", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "peer": "/A#Nope" } ] } ] })",
     "dangling reference", "/objects/0/components/0/peer", 1},
    {"asset of the wrong type", R"({ "objects": [ { "components": [ { "type": "Probe",
  "track": "assets/other.json" } ] } ] })",
     "wrong type: 'assets/other.json' holds a OtherAsset", "/objects/0/components/0/track", 2},
    {"missing template file", R"({ "objects": [
  { "template": "templates/nope.json" } ] })",
     "missing file 'templates/nope.json'", "/objects/0/template", 2},
    {"missing asset file", R"({ "objects": [ { "components": [ { "type": "Probe", "track": "assets/nope.json" } ] } ] })",
     "missing file", "/objects/0/components/0/track", 1},
    {"unknown operation", R"({ "objects": [ { "name": "A", "components": [ { "type": "Receiver" },
  { "type": "Probe", "onPing": [ { "target": "/A#Receiver",
    "operation": "Bounce" } ] } ] } ] })",
     "unknown operation 'Bounce' of Receiver", "/objects/0/components/1/onPing/0/operation", 3},
    {"unknown operation of a game object", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "onPing": [ { "target": "/A", "operation": "Ping" } ] } ] } ] })",
     "unknown operation 'Ping' of GameObject", "/objects/0/components/0/onPing/0/operation", 2},
    {"operation needs an argument", R"({ "objects": [ { "name": "A", "components": [ { "type": "Receiver" },
  { "type": "Probe", "onPing": [ { "target": "/A#Receiver", "operation": "SetCount" } ] } ] } ] })",
     "takes int and the event passes nothing", "/objects/0/components/1/onPing/0/operation", 2},
    {"argument of the wrong type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Receiver" },
  { "type": "Probe", "onPing": [ { "target": "/A#Receiver", "operation": "SetCount",
    "argument": "five" } ] } ] } ] })",
     "wrong type", "/objects/0/components/1/onPing/0/argument", 3},
    {"argument for an operation without parameter", R"({ "objects": [ { "name": "A", "components": [ { "type": "Receiver" },
  { "type": "Probe", "onPing": [ { "target": "/A#Receiver", "operation": "Ping", "argument": 1 } ] } ] } ] })",
     "takes no argument", "/objects/0/components/1/onPing/0/argument", 2},
    {"dangling listener target", R"({ "objects": [ { "components": [ { "type": "Probe",
  "onPing": [ { "target": "/B#Receiver", "operation": "Ping" } ] } ] } ] })",
     "dangling reference '/B#Receiver'", "/objects/0/components/0/onPing/0/target", 2},
    {"listener without target", R"({ "objects": [ { "components": [ { "type": "Probe",
  "onPing": [ { "operation": "Ping" } ] } ] } ] })",
     "no \"target\"", "/objects/0/components/0/onPing/0", 2},
    {"unknown key of a listener", R"({ "objects": [ { "components": [ { "type": "Probe",
  "onPing": [ { "target": "/A", "operation": "SetActive", "arg": true } ] } ] } ] })",
     "unknown field 'arg'", "/objects/0/components/0/onPing/0/arg", 2},
};

class BadContent : public ContentTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContent, IsAContentErrorNamingFileLocationAndLine) {
  const BadCase& c = GetParam();
  ContentError e = LoadError(c.json, "scenes/bad.json");
  EXPECT_EQ(e.file(), "scenes/bad.json");
  EXPECT_EQ(e.location(), c.location);
  EXPECT_EQ(e.line(), c.line);
  EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
  EXPECT_EQ(std::string(e.what()),
            "scenes/bad.json:" + std::to_string(c.line) + ": " + c.location + ": " + e.reason());
}

INSTANTIATE_TEST_SUITE_P(Scenes, BadContent, ::testing::ValuesIn(kBadScenes),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

class ContentErrors : public ContentTest {};

TEST_F(ContentErrors, MalformedJsonGivesTheParseErrorsLine) {
  ContentError e = LoadError("{ \"objects\": [\n  { \"name\": \"A\", }\n] }", "scenes/broken.json");
  EXPECT_EQ(e.file(), "scenes/broken.json");
  EXPECT_EQ(e.line(), 2);
  EXPECT_NE(e.reason().find("parse error"), std::string::npos) << e.what();
  EXPECT_NE(e.reason().find("line 2"), std::string::npos) << e.what();
  EXPECT_EQ(std::string(e.what()).rfind("scenes/broken.json:2: ", 0), 0u) << e.what();
}

TEST_F(ContentErrors, MissingFilesAreNamed) {
  Scene* s = World::Get().CreateScene("x", "", -1);
  try {
    Loader().BuildSceneFile("scenes/nope.json", *s);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "scenes/nope.json");
    EXPECT_NE(e.reason().find("missing file"), std::string::npos);
  }
  EXPECT_THROW(Loader().LoadTemplate("templates/nope.json"), ContentError);
  EXPECT_THROW(Loader().LoadAsset("assets/nope.json"), ContentError);
  EXPECT_THROW(ContentLoader::Init(kDataDir + "/templates"), ContentError);  // no layer table there
  EXPECT_THROW(JsonSceneSource(kDataDir + "/templates"), ContentError);     // no scene index there
}

TEST_F(ContentErrors, AFaultInATemplateNamesTheTemplateFile) {
  ContentError e = LoadError(R"({ "objects": [ { "template": "templates/bad_field.json" } ] })");
  EXPECT_EQ(e.file(), "templates/bad_field.json");
  EXPECT_EQ(e.location(), "/object/components/0/speeed");
  EXPECT_EQ(e.line(), 5);
  EXPECT_NE(e.reason().find("unknown field"), std::string::npos);
  // Nothing of the failed build is left in the scene's place, and the template is not kept.
  EXPECT_THROW(Loader().LoadTemplate("templates/bad_field.json"), ContentError);
}

TEST_F(ContentErrors, TemplateCyclesAreFound) {
  try {
    Loader().LoadTemplate("templates/loop_a.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(e.reason().find("template cycle"), std::string::npos) << e.what();
    EXPECT_EQ(e.location(), "/object/children/0/template") << e.what();
    EXPECT_GT(e.line(), 0);
  }
  // Placing a template inside itself directly is a cycle too.
  ContentError e = LoadError(R"({ "objects": [ { "template": "templates/loop_b.json" } ] })");
  EXPECT_NE(e.reason().find("template cycle"), std::string::npos) << e.what();
}

TEST_F(ContentErrors, AssetFaults) {
  try {
    Loader().LoadAsset("assets/empty_track.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "assets/empty_track.json");
    EXPECT_EQ(e.reason(), "broken invariant of an asset: a track needs at least one lap");
  }
  try {
    Loader().LoadAsset("assets/scene_ref.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.location(), "/start");
    EXPECT_EQ(e.line(), 4);
    EXPECT_NE(e.reason().find("cannot refer to scene objects"), std::string::npos);
  }
  try {
    Loader().LoadAsset<TrackAsset>("assets/other.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(e.reason().find("is a OtherAsset, not a TrackAsset"), std::string::npos) << e.what();
  }
}

// Whatever a file holds, loading it ends in a scene or in a ContentError, never a crash: every
// prefix of a valid scene, and every field given every kind of JSON value.
TEST_F(ContentErrors, NothingCrashesOnMalformedContent) {
  const std::string scene = R"({ "objects": [
    { "name": "T", "layer": "Bot", "components": [
      { "type": "Probe", "count": 2, "lap": { "number": 1, "notes": ["a"] }, "laps": [ { "time": 2 } ],
        "anchor": "/T/C", "peer": "C#Probe", "mask": ["Player"], "tint": "#102030",
        "onScore": [ { "target": "/T/C#Receiver", "operation": "SetCount" } ] } ],
      "children": [ { "name": "C", "components": [ { "type": "Probe" }, { "type": "Receiver" } ] },
                    { "template": "templates/racer.json", "name": "R" } ] } ] })";
  EXPECT_NO_THROW(Load(scene));
  for (std::size_t n = 0; n < scene.size(); ++n) {
    World::Get().Reset();
    try {
      Load(scene.substr(0, n));
      ADD_FAILURE() << "a prefix of " << n << " bytes loaded";
    } catch (const ContentError&) {
    }
  }
  const char* values[] = {"null", "true", "-1", "4294967296", "1.5", "\"x\"", "\"/T\"", "\"#\"", "\"..\"",
                          "[]", "[1, 2, 3]", "[\"a\"]", "[{}]", "{}", "{ \"target\": 1 }"};
  for (const FieldInfo* f : TypeRegistry::Find("Probe")->AllFields()) {
    for (const char* v : values) {
      World::Get().Reset();
      std::string text = R"({ "objects": [ { "name": "T", "components": [ { "type": "Probe", ")" + f->name + "\": " + v +
                         R"( }, { "type": "Receiver" } ] } ] })";
      try {
        Load(text);
      } catch (const ContentError& e) {
        EXPECT_EQ(e.location().rfind("/objects/0/components/0/" + f->name, 0), 0u) << e.what();
      }
    }
  }
}

TEST(JsonLines, PointersMapToTheLineOfTheirValue) {
  const std::string text = "{\n  \"a\": [1,\n    {\"b~/c\": \"x\\\"y\",\n     \"d\": { \"e\": [] }}],\n  \"f\": 2\n}";
  EXPECT_EQ(LineOfPointer(text, ""), 1);
  EXPECT_EQ(LineOfPointer(text, "/a"), 2);
  EXPECT_EQ(LineOfPointer(text, "/a/0"), 2);
  EXPECT_EQ(LineOfPointer(text, "/a/1"), 3);
  EXPECT_EQ(LineOfPointer(text, "/a/1/b~0~1c"), 3);
  EXPECT_EQ(LineOfPointer(text, "/a/1/d/e"), 4);
  EXPECT_EQ(LineOfPointer(text, "/f"), 5);
  EXPECT_EQ(LineOfPointer(text, "/g"), 0);
  EXPECT_EQ(LineOfPointer(text, "/a/2"), 0);
  EXPECT_EQ(LineOfPointer(text, "/f/x"), 0);
}

}  // namespace
