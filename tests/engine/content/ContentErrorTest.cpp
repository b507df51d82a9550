#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/content/TypeRegistry.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestTypes.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

using namespace roll;

namespace {

// One faulty scene together with the error it must give. The scene should hold a single fault,
// because the checks compare one location and one line.
struct BadCase {
  // Also becomes the name of the test, with everything but letters and digits turned into '_'. Two
  // names that differ only in punctuation would therefore clash.
  const char* name;
  const char* json;
  const char* reason;    // a part of the reason
  const char* location;  // the JSON pointer
  // Counted from 1 at the start of the JSON text. When something is absent, there is no value to
  // point at, so the line is that of the enclosing object: a component without "type" is reported
  // at the component itself.
  int line;
};

// So that a failing case names itself in the test log.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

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
    {"relative path out of the file",
     R"({ "objects": [ { "components": [ { "type": "Probe", "other": "../X" } ] } ] })", "dangling reference",
     "/objects/0/components/0/other", 1},
    {"missing component", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "receiver": "/A" } ] } ] })",
     "dangling reference '/A'", "/objects/0/components/0/receiver", 2},
    {"missing component after #", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "peer": "/A#Receiver" } ] } ] })",
     "dangling reference '/A#Receiver'", "/objects/0/components/0/peer", 2},
    {"component of the wrong type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Receiver" },
  { "type": "Probe", "peer": "/A#Receiver" } ] } ] })",
     "wrong type", "/objects/0/components/1/peer", 2},
    {"unknown type after #",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "peer": "/A#Nope" } ] } ] })",
     "dangling reference", "/objects/0/components/0/peer", 1},
    {"asset of the wrong type", R"({ "objects": [ { "components": [ { "type": "Probe",
  "track": "assets/other.json" } ] } ] })",
     "wrong type: 'assets/other.json' holds a OtherAsset", "/objects/0/components/0/track", 2},
    {"missing template file", R"({ "objects": [
  { "template": "templates/nope.json" } ] })",
     "missing file 'templates/nope.json'", "/objects/0/template", 2},
    {"missing asset file",
     R"({ "objects": [ { "components": [ { "type": "Probe", "track": "assets/nope.json" } ] } ] })", "missing file",
     "/objects/0/components/0/track", 1},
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
    {"argument for an operation without parameter",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Receiver" },
  { "type": "Probe", "onPing": [ { "target": "/A#Receiver", "operation": "Ping", "argument": 1 } ] } ] } ] })",
     "takes no argument", "/objects/0/components/1/onPing/0/argument", 2},
    {"dangling listener target", R"({ "objects": [ { "components": [ { "type": "Probe",
  "onPing": [ { "target": "/B#Receiver", "operation": "Ping" } ] } ] } ] })",
     "dangling reference '/B#Receiver'", "/objects/0/components/0/onPing/0/target", 2},
    {"listener without target", R"({ "objects": [ { "components": [ { "type": "Probe",
  "onPing": [ { "operation": "Ping" } ] } ] } ] })",
     "no \"target\"", "/objects/0/components/0/onPing/0", 2},
    // Rules declared beside the fields.
    {"required reference null", R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "points": ["/A"],
    "target": null } ] } ] })",
     "required reference 'target' is empty", "/objects/0/components/0/target", 2},
    {"required reference not given", R"({ "objects": [ { "name": "A", "components": [
    { "type": "Strict", "points": ["/A"] } ] } ] })",
     "required reference 'target' is not given", "/objects/0/components/0", 2},
    {"required list with a null entry",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "target": "/A",
    "points": ["/A",
      null] } ] } ] })",
     "required reference 'points[1]' is empty", "/objects/0/components/0/points/1", 3},
    {"empty list that needs entries",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "target": "/A",
    "points": [] } ] } ] })",
     "'points' has 0 entries; it needs at least 1", "/objects/0/components/0/points", 2},
    {"number above its range",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "target": "/A", "points": ["/A"],
    "speed": 20 } ] } ] })",
     "'speed' is 20, outside its range: from 0.1 to 10", "/objects/0/components/0/speed", 2},
    {"int below its minimum",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "target": "/A", "points": ["/A"],
    "lives": 0 } ] } ] })",
     "'lives' is 0, outside its range: at least 1", "/objects/0/components/0/lives", 2},
    {"vector component out of range",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "target": "/A", "points": ["/A"],
    "size": [1, -2, 1] } ] } ] })",
     "component 1 of 'size' is -2", "/objects/0/components/0/size", 2},
    {"list entry out of range",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "target": "/A", "points": ["/A"],
    "weights": [0.5,
      2] } ] } ] })",
     "'weights[1]' is 2", "/objects/0/components/0/weights/1", 3},
    {"list too long",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "target": "/A", "points": ["/A"],
    "weights": [0, 0, 0, 0] } ] } ] })",
     "takes at most 3", "/objects/0/components/0/weights", 2},
    {"empty string that must not be",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "target": "/A", "points": ["/A"],
    "label": "" } ] } ] })",
     "'label' must not be empty", "/objects/0/components/0/label", 2},
    {"rule on the whole object", R"({ "objects": [ { "name": "A", "components": [
    { "type": "Strict", "target": "/A", "points": ["/A"], "weights": [0, 1] } ] } ] })",
     "more weights than points", "/objects/0/components/0", 2},
    {"rule of a struct field", R"({ "objects": [ { "components": [ { "type": "Probe", "laps": [ {},
    { "number": -1 } ] } ] } ] })",
     "'number' is -1, outside its range: at least 0", "/objects/0/components/0/laps/1/number", 2},
    // Content paths stay inside the content folder.
    {"content path leading out",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "target": "/A", "points": ["/A"],
    "file": "../../../../../../../../etc/passwd" } ] } ] })",
     "leads out of the content folder", "/objects/0/components/0/file", 2},
    {"absolute content path",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "target": "/A", "points": ["/A"],
    "file": "/etc/passwd" } ] } ] })",
     "is not a content path", "/objects/0/components/0/file", 2},
    {"missing content path",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Strict", "target": "/A", "points": ["/A"],
    "file": "assets/nope.json" } ] } ] })",
     "missing file 'assets/nope.json'", "/objects/0/components/0/file", 2},
    {"template path leading out", R"({ "objects": [
  { "template": "../../../../../../../../../etc/passwd" } ] })",
     "leads out of the content folder", "/objects/0/template", 2},
    {"absolute template path", R"({ "objects": [
  { "template": "/etc/passwd" } ] })",
     "is not a content path", "/objects/0/template", 2},
    {"template field leading out", R"({ "objects": [ { "components": [ { "type": "Probe",
  "spawn": "templates/../../../../../../../../../etc/passwd" } ] } ] })",
     "leads out of the content folder", "/objects/0/components/0/spawn", 2},
    {"asset path leading out", R"({ "objects": [ { "components": [ { "type": "Probe",
  "track": "../data/../../../../../../../../../etc/passwd" } ] } ] })",
     "leads out of the content folder", "/objects/0/components/0/track", 2},
    {"absolute asset path", R"({ "objects": [ { "components": [ { "type": "Probe",
  "track": "/etc/passwd" } ] } ] })",
     "is not a content path", "/objects/0/components/0/track", 2},
    // Overrides of a placed template's fields are checked like any field.
    {"override of an unknown field", R"({ "objects": [ { "template": "templates/racer.json", "overrides": {
    "Body#Receiver": { "gian": 2 } } } ] })",
     "unknown field 'gian' of Receiver", "/objects/0/overrides/Body#Receiver/gian", 2},
    {"override of the wrong type", R"({ "objects": [ { "template": "templates/racer.json", "overrides": {
    "#Probe": { "count": "many" } } } ] })",
     "wrong type", "/objects/0/overrides/#Probe/count", 2},
    {"override of a missing object", R"({ "objects": [ { "template": "templates/racer.json", "overrides": {
    "Wheel#Probe": { "count": 1 } } } ] })",
     "no object 'Wheel' in the placed template", "/objects/0/overrides/Wheel#Probe", 2},
    {"override of a missing component", R"({ "objects": [ { "template": "templates/racer.json", "overrides": {
    "#Receiver": { "gain": 1 } } } ] })",
     "has no Receiver", "/objects/0/overrides/#Receiver", 2},
    {"override without a component", R"({ "objects": [ { "template": "templates/racer.json", "overrides": {
    "Body": { "gain": 1 } } } ] })",
     "an override is keyed \"path#Component\"", "/objects/0/overrides/Body", 2},
    {"override out of range", R"({ "objects": [ { "template": "templates/strict.json", "overrides": {
    "#Strict": { "speed": 0 } } } ] })",
     "'speed' is 0, outside its range", "/objects/0/overrides/#Strict/speed", 2},
    {"override emptying a required reference", R"({ "objects": [ { "template": "templates/strict.json", "overrides": {
    "#Strict": { "target": null } } } ] })",
     "required reference 'target' is empty", "/objects/0/overrides/#Strict/target", 2},
    {"override reference dangling", R"({ "objects": [ { "template": "templates/strict.json", "overrides": {
    "#Strict": { "target": "/Nowhere" } } } ] })",
     "dangling reference '/Nowhere'", "/objects/0/overrides/#Strict/target", 2},
    {"overrides of the wrong type", R"({ "objects": [ { "template": "templates/strict.json",
    "overrides": [] } ] })",
     "wrong type", "/objects/0/overrides", 2},
    {"unknown key of a listener", R"({ "objects": [ { "components": [ { "type": "Probe",
  "onPing": [ { "target": "/A", "operation": "SetActive", "arg": true } ] } ] } ] })",
     "unknown field 'arg'", "/objects/0/components/0/onPing/0/arg", 2},
};

// ContentTest gives each case a clean world and a fresh loader, so a scene that failed halfway
// leaves nothing for the next case.
class BadContent : public ContentTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContent, IsAContentErrorNamingFileLocationAndLine) {
  const BadCase& c = GetParam();
  ContentError e = LoadError(c.json, "scenes/bad.json");
  EXPECT_EQ(e.file(), "scenes/bad.json");
  EXPECT_EQ(e.location(), c.location);
  EXPECT_EQ(e.line(), c.line);
  EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
  EXPECT_EQ(std::string(e.what()), "scenes/bad.json:" + std::to_string(c.line) + ": " + c.location + ": " + e.reason());
}

// Makes one test per row of kBadScenes, so a new row needs no further code.
INSTANTIATE_TEST_SUITE_P(Scenes, BadContent, ::testing::ValuesIn(kBadScenes),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, and the names must differ within the suite. "wrong
                           // type: enabled" becomes "wrong_type__enabled".
                           std::string n;
                           // The cast to unsigned char matters because isalnum is undefined for
                           // negative values, which a plain char can hold.
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// Adds nothing to ContentTest; it only gives these tests a suite name of their own.
class ContentErrors : public ContentTest {};

// The comma before the closing brace on the second line is the fault. Text that does not parse has
// no tree to point into, so the checks rest on the line and the parser's message rather than on a
// location.
TEST_F(ContentErrors, MalformedJsonGivesTheParseErrorsLine) {
  ContentError e = LoadError("{ \"objects\": [\n  { \"name\": \"A\", }\n] }", "scenes/broken.json");
  EXPECT_EQ(e.file(), "scenes/broken.json");
  EXPECT_EQ(e.line(), 2);
  EXPECT_NE(e.reason().find("parse error"), std::string::npos) << e.what();
  // The parser's own message names a line too, and it must agree with the line the error carries.
  EXPECT_NE(e.reason().find("line 2"), std::string::npos) << e.what();
  // rfind with position 0 can match only at the start, so this is a prefix test. The line number
  // must follow the file name directly.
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
  EXPECT_THROW(JsonSceneSource(kDataDir + "/templates"), ContentError);      // no scene index there
}

// The scene itself is valid; the fault lies in the template it places. The error must lead to the
// file that has to be edited, not to the placement.
TEST_F(ContentErrors, AFaultInATemplateNamesTheTemplateFile) {
  ContentError e = LoadError(R"({ "objects": [ { "template": "templates/bad_field.json" } ] })");
  EXPECT_EQ(e.file(), "templates/bad_field.json");
  // The pointer starts at the root of the template file, where the content sits under "object". A
  // pointer into the scene would have started with "/objects/0".
  EXPECT_EQ(e.location(), "/object/components/0/speeed");
  // A line of the template file. The scene text has just one line, so a mix-up of the two texts
  // would show here.
  EXPECT_EQ(e.line(), 5);
  EXPECT_NE(e.reason().find("unknown field"), std::string::npos);
  // Nothing of the failed build is left in the scene's place, and the template is not kept.
  EXPECT_THROW(Loader().LoadTemplate("templates/bad_field.json"), ContentError);
}

// Three ways for a template to reach itself: through children that place other templates, from a
// scene that places a member of such a ring, and through a field. Without the check, loading would
// go on without end.
TEST_F(ContentErrors, TemplateCyclesAreFound) {
  try {
    Loader().LoadTemplate("templates/loop_a.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(e.reason().find("template cycle"), std::string::npos) << e.what();
    // The location is the placement that closes the ring, in whichever file of the ring holds it.
    EXPECT_EQ(e.location(), "/object/children/0/template") << e.what();
    // LineOfPointer gives 0 for a pointer that leads nowhere, so a positive line shows that the
    // location was found in the text.
    EXPECT_GT(e.line(), 0);
  }
  // Placing a template inside itself directly is a cycle too.
  ContentError e = LoadError(R"({ "objects": [ { "template": "templates/loop_b.json" } ] })");
  // Entering the ring from a scene and at its other member must give the same kind of error, so
  // the check cannot depend on where loading began.
  EXPECT_NE(e.reason().find("template cycle"), std::string::npos) << e.what();
  // So is a template field naming its own template (a burst that is the obstacle itself).
  try {
    // The template names itself in a component field, not among its children. Such a reference
    // counts as a step of the ring just as a placement does.
    Loader().LoadTemplate("templates/spawner.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "templates/spawner.json");
    EXPECT_EQ(e.location(), "/object/components/0/spawn");
    // The chain lists the files in the order they were entered and ends with the one met again, so
    // a template that names itself appears twice.
    EXPECT_EQ(e.reason(), "template cycle: templates/spawner.json -> templates/spawner.json");
  }
}

// A content folder of its own, written by the test.
class TempContent : public ContentTest {
protected:
  // ContentTest's constructor has already started a loader on the shared data folder. This one
  // only prepares the new folder; the loader moves to it when the test calls Start.
  TempContent() {
    // The test name and the process id keep tests that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("roll_content_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(getpid()));
    // Process ids are reused, so a folder left by an earlier run that broke off may still be
    // there, and its files would mix with the new ones.
    std::filesystem::remove_all(dir_);
    // Init throws a ContentError for a folder without a layer table, so each test gets the
    // smallest one from the start.
    Write("settings/layers.json", R"({ "layers": { "0": "Default" } })");
  }
  // The error_code overload reports a failure instead of throwing it, because an exception that
  // leaves a destructor ends the program. This runs before ContentTest's destructor shuts the
  // loader down.
  ~TempContent() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Makes the parent folders as needed and replaces a file that is already there. The stream is a
  // temporary, so the file is closed and complete when the statement ends and can be loaded at
  // once.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((dir_ / path).parent_path());
    std::ofstream(dir_ / path) << text;
  }
  // Starts the loader again on this folder. The layer table must be in place by then; templates
  // and assets are read when asked for and can be written later.
  void Start() { ContentLoader::Init(dir_); }
  std::filesystem::path dir_;
};

// The JSON parser refuses these numbers before any field is looked at. That differs from the 1e300
// case in kBadScenes, which fits a double and is refused only because the field is a float.
TEST_F(TempContent, NumbersTooLargeForADoubleAreContentErrorsInEveryFile) {
  // In a scene, a template, an asset, the layer table and the scene index alike.
  for (const std::string& n : {std::string("1e999"), std::string("-1E400"), std::string(400, '9')}) {
    // Adds the number to the message of a failure inside this round, as the checks are the same
    // for all three.
    SCOPED_TRACE(n);
    Write("templates/t.json", "{ \"object\": {\n  \"position\": [0, " + n + ", 0] } }");
    Write("assets/a.json", "{ \"type\": \"OtherAsset\",\n  \"x\": " + n + " }");
    // Needed in each round, since the round before ended with an Init that threw.
    Start();
    ContentError e = LoadError("{ \"objects\": [\n  { \"position\": [" + n + ", 0, 0] } ] }", "scenes/huge.json");
    EXPECT_EQ(e.file(), "scenes/huge.json");
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(e.reason().find("number overflow"), std::string::npos) << e.what();
    for (const char* path : {"templates/t.json", "assets/a.json"}) {
      try {
        // Tests for the prefix "templates" to choose the call that fits the path.
        if (std::string(path).rfind("templates", 0) == 0)
          Loader().LoadTemplate(path);
        else
          Loader().LoadAsset(path);
        // ADD_FAILURE goes on with the next path, where FAIL would leave the whole test.
        ADD_FAILURE() << path;
      } catch (const ContentError& e) {
        // This e is the one just caught and hides the scene's error of the same name above.
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.line(), 2) << e.what();
      }
    }
    Write("scenes/index.json", "{ \"scenes\": [\n  " + n + " ] }");
    try {
      // The constructor reads scenes/index.json, so the error comes from here and not from a later
      // load.
      JsonSceneSource source(dir_);
      ADD_FAILURE();
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "scenes/index.json");
      EXPECT_EQ(e.line(), 2);
    }
    Write("settings/layers.json", "{ \"layers\": { \"0\": \"Default\" },\n \"x\": " + n + " }");
    try {
      ContentLoader::Init(dir_);
      ADD_FAILURE();
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "settings/layers.json");
      EXPECT_EQ(e.line(), 2);
    }
    // Puts the valid table back, or Start would throw in the next round before anything was
    // checked.
    Write("settings/layers.json", R"({ "layers": { "0": "Default" } })");
  }
}

TEST_F(TempContent, NestingThroughTemplatesIsCapped) {
  // A chain of 300 templates, each placing the next.
  for (int i = 0; i < 300; ++i)
    Write(
        "templates/chain/" + std::to_string(i) + ".json",
        R"({ "object": { "children": [ { "template": "templates/chain/)" + std::to_string(i + 1) + R"(.json" } ] } })");
  Write("templates/chain/300.json", R"({ "object": {} })");
  // 24 templates, each placing the next twice: 2^24 objects.
  for (int i = 0; i < 24; ++i) {
    std::string next = "templates/twice/" + std::to_string(i + 1) + ".json";
    Write("templates/twice/" + std::to_string(i) + ".json",
          R"({ "object": { "children": [ { "template": ")" + next + R"(" }, { "template": ")" + next + R"(" } ] } })");
  }
  Write("templates/twice/24.json", R"({ "object": {} })");
  // Deep children inside one file.
  std::string deep = "{}";
  for (int i = 0; i < 200; ++i) deep = "{ \"children\": [" + deep + "] }";
  Write("templates/deep.json", "{ \"object\": " + deep + " }");
  Start();
  for (const char* path : {"templates/chain/0.json", "templates/deep.json"}) {
    try {
      Loader().LoadTemplate(path);
      ADD_FAILURE() << path;
    } catch (const ContentError& e) {
      EXPECT_NE(e.reason().find("nested deeper than"), std::string::npos) << e.what();
      EXPECT_FALSE(e.location().empty()) << e.what();
    }
  }
  try {
    Loader().LoadTemplate("templates/twice/0.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(e.reason().find("objects in one load"), std::string::npos) << e.what();
  }
  // A shorter chain of the same kind loads.
  EXPECT_NO_THROW(Loader().LoadTemplate("templates/chain/260.json"));
  EXPECT_NO_THROW(Loader().LoadTemplate("templates/twice/14.json"));
}

// A ring may mix the two kinds of step, so fields and placements have to be followed by one and
// the same check.
TEST_F(TempContent, CyclesThroughFieldsAndPlacementsTogether) {
  // A's field names B, and B places A.
  Write("templates/a.json", R"({ "object": { "components": [ { "type": "Probe", "spawn": "templates/b.json" } ] } })");
  // This placement closes the ring, which is why the error below names b.json although a.json was
  // the file asked for.
  Write("templates/b.json", R"({ "object": { "children": [ { "template": "templates/a.json" } ] } })");
  // An asset naming a template that names the asset is fine: assets hold no copies.
  Write("assets/t.json", R"({ "type": "TrackAsset", "laps": [ {} ], "prop": "templates/c.json" })");
  // The asset names this template as its prop, and this template names the asset as its track. It
  // looks like a ring but must load.
  Write("templates/c.json", R"({ "object": { "components": [ { "type": "Probe", "track": "assets/t.json" } ] } })");
  Start();
  try {
    Loader().LoadTemplate("templates/a.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "templates/b.json");
    // The chain starts at the template asked for, passes the field step, then the placement step,
    // and ends where it began.
    EXPECT_EQ(e.reason(), "template cycle: templates/a.json -> templates/b.json -> templates/a.json");
  }
  EXPECT_NO_THROW(Loader().LoadAsset("assets/t.json"));
}

// None of these paths contains "..", so looking at the text of a path is not enough: the links
// have to be resolved before the loader can tell where a file lies.
TEST_F(TempContent, SymbolicLinksOutOfTheFolderAreRefused) {
  // A sibling of the test's folder, not a part of it. The destructor therefore does not remove it,
  // and the test does so itself at the end.
  const std::filesystem::path outside = dir_.string() + "_outside";
  std::filesystem::create_directories(outside);
  // A valid template, so the only reason left to refuse it is where it lies.
  std::ofstream(outside / "t.json") << R"({ "object": {} })";
  Write("templates/real.json", R"({ "object": {} })");
  std::filesystem::create_symlink(outside / "t.json", dir_ / "templates/link.json");
  // Here the link is a folder in the middle of the path, and the last part, t.json, is an ordinary
  // file.
  std::filesystem::create_directory_symlink(outside, dir_ / "templates/away");
  // The counterpart: this link leads to a template inside the same folder.
  std::filesystem::create_symlink(dir_ / "templates/real.json", dir_ / "templates/inner.json");
  Start();
  for (const char* path : {"templates/link.json", "templates/away/t.json"}) {
    ContentError e = LoadError(std::string(R"({ "objects": [ { "template": ")") + path + R"(" } ] })");
    EXPECT_NE(e.reason().find("leads out of the content folder"), std::string::npos) << e.what();
    EXPECT_EQ(e.location(), "/objects/0/template");
    // The same path given from code must be refused too, not only one read from a scene.
    EXPECT_THROW(Loader().LoadTemplate(path), ContentError);
  }
  // A link that stays inside is followed.
  EXPECT_NO_THROW(Load(R"({ "objects": [ { "template": "templates/inner.json" } ] })"));
  std::error_code ec;
  // Done with an error_code, so that a failure to tidy up does not fail the test.
  std::filesystem::remove_all(outside, ec);
}

// Three faults that concern assets alone: a rule on the whole asset, a reference into a scene, and
// a request for another type than the file holds.
TEST_F(ContentErrors, AssetFaults) {
  try {
    Loader().LoadAsset("assets/empty_track.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "assets/empty_track.json");
    // The whole reason is compared here, both the general opening and the rule that was broken.
    EXPECT_EQ(e.reason(), "broken invariant of an asset: a track needs at least one lap");
  }
  try {
    // An asset is kept while scenes come and go, so a reference to an object of one scene would be
    // left without a target.
    Loader().LoadAsset("assets/scene_ref.json");
    FAIL();
  } catch (const ContentError& e) {
    // The fields of an asset sit at the root of its file, so the pointer has no "/object" in
    // front.
    EXPECT_EQ(e.location(), "/start");
    EXPECT_EQ(e.line(), 4);
    EXPECT_NE(e.reason().find("cannot refer to scene objects"), std::string::npos);
  }
  try {
    // The file is valid and would load as what it is; the fault is that the caller asks for a
    // TrackAsset. The table above has the same mismatch for a field.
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
  const char* values[] = {"null",   "true", "-1",        "4294967296", "1.5",  "\"x\"", "\"/T\"",           "\"#\"",
                          "\"..\"", "[]",   "[1, 2, 3]", "[\"a\"]",    "[{}]", "{}",    "{ \"target\": 1 }"};
  for (const FieldInfo* f : TypeRegistry::Find("Probe")->AllFields()) {
    for (const char* v : values) {
      World::Get().Reset();
      std::string text = R"({ "objects": [ { "name": "T", "components": [ { "type": "Probe", ")" + f->name +
                         "\": " + v + R"( }, { "type": "Receiver" } ] } ] })";
      try {
        Load(text);
      } catch (const ContentError& e) {
        EXPECT_EQ(e.location().rfind("/objects/0/components/0/" + f->name, 0), 0u) << e.what();
      }
    }
  }
}

// The lines in the errors above are only useful if a pointer finds its value in the raw text,
// whatever the strings and nesting before it.
TEST(JsonLines, PointersMapToTheLineOfTheirValue) {
  const std::string text = "{\n  \"a\": [1,\n    {\"b~/c\": \"x\\\"y\",\n     \"d\": { \"e\": [] }}],\n  \"f\": 2\n}";
  EXPECT_EQ(LineOfPointer(text, ""), 1);
  EXPECT_EQ(LineOfPointer(text, "/a"), 2);
  EXPECT_EQ(LineOfPointer(text, "/a/0"), 2);
  EXPECT_EQ(LineOfPointer(text, "/a/1"), 3);
  // In a JSON pointer "~0" stands for '~' and "~1" for '/', so b~0~1c is the key b~/c. Unescaped,
  // the slash would split the key into two steps.
  EXPECT_EQ(LineOfPointer(text, "/a/1/b~0~1c"), 3);
  EXPECT_EQ(LineOfPointer(text, "/a/1/d/e"), 4);
  EXPECT_EQ(LineOfPointer(text, "/f"), 5);
  // 0 means that the pointer leads nowhere; real lines begin at 1.
  EXPECT_EQ(LineOfPointer(text, "/g"), 0);
  // The list has two entries, so index 2 is one past its end.
  EXPECT_EQ(LineOfPointer(text, "/a/2"), 0);
  // "f" is a number, and there is nothing below a number to step into.
  EXPECT_EQ(LineOfPointer(text, "/f/x"), 0);
}

}  // namespace

TEST(ContentErrorText, ControlBytesInAnyPartReadAsEscapes) {
  const ContentError e(std::string("a\x1b[2Jb.json"), "/x\n", std::string("chunk \x01\x7f unknown"));
  EXPECT_STREQ(e.what(), "a\\x1B[2Jb.json: /x\\x0A: chunk \\x01\\x7F unknown");
  EXPECT_EQ(e.reason(), "chunk \\x01\\x7F unknown");
  EXPECT_EQ(ContentError("f.json", "", "caf\xC3\xA9").reason(), "caf\xC3\xA9");  // UTF-8 stays
}
