#include "UiFixture.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Scene.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTheme.h"

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace roll;

namespace {

/// A content folder of its own for one test, removed afterwards.
class TempContent {
public:
  // The process id keeps test processes running side by side out of each other's folder. The layer
  // settings are written before Init so that they are in place when the loader starts.
  TempContent() : dir_(std::filesystem::temp_directory_path() / ("roll_ui_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_ / "settings");
    Write("settings/layers.json", R"({"layers": {"0": "Default"}})");
    ContentLoader::Init(dir_);
  }
  // Shuts the loader down while its folder still exists. The path is the same for every
  // TempContent in a process, so removing it keeps one test's files from the next.
  ~TempContent() {
    ContentLoader::Shutdown();
    std::filesystem::remove_all(dir_);
  }
  /// A PNG of the given size (its pixels do not matter here).
  void WritePng(const std::string& path, int width, int height) {
    std::filesystem::create_directories((dir_ / path).parent_path());
    // Four bytes per pixel, all 255, which makes opaque white; width * 4 below is the length of
    // one row.
    std::vector<unsigned char> px(static_cast<std::size_t>(width * height * 4), 255);
    stbi_write_png((dir_ / path).string().c_str(), width, height, 4, px.data(), width * 4);
  }
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((dir_ / path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test loads it.
    std::ofstream(dir_ / path) << text;
  }

private:
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(UiTest, Content_TheUiSandboxLoadsAndTheButtonIsWired) {
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Scene* scene = ContentLoader::Get().LoadSceneFile("scenes/sandbox/ui.json");
  ASSERT_NE(scene, nullptr);
  Step(2);
  auto canvases = Canvas::SortedRoots();
  ASSERT_EQ(canvases.size(), 1u);
  Transform* popupT = canvases[0]->transform()->Find("Popup");
  ASSERT_NE(popupT, nullptr);
  GameObject* popup = popupT->gameObject();
  EXPECT_FALSE(popup->activeSelf());
  // The race button opens the popup; a tap on the popup closes it.
  Transform* race = canvases[0]->transform()->Find("Race Button");
  const auto c = race->gameObject()->GetComponent<RectTransform>()->GetWorldCorners();
  // The midpoint of two opposite corners, in the screen pixels that Tap expects.
  const Vector2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  Tap(Time::frameCount() + 1, centre);
  Step(3);
  EXPECT_TRUE(popup->activeSelf());
  // The same point as before: the open popup now covers the race button there and has to take the
  // tap itself.
  Tap(Time::frameCount() + 1, centre);
  Step(3);
  EXPECT_FALSE(popup->activeSelf());
  ContentLoader::Shutdown();
}

TEST_F(UiTest, Content_FontsAndSpritesAreCheckedWhenTheyLoad) {
  TempContent content;
  content.Write("fonts/bad.json", R"({"type": "Font", "faces": ["/etc/passwd"]})");
  content.Write("fonts/escape.json", R"({"type": "Font", "faces": ["../../etc/fonts.ttf"]})");
  content.Write("fonts/missing.json", R"({"type": "Font", "faces": ["truetype/none/Nothing.ttf"]})");
  content.Write("sprites/missing.json", R"({"type": "Sprite", "texture": "ui/none.png"})");
  content.Write("sprites/outside.json", R"({"type": "Sprite", "texture": "../secret.png"})");
  for (const char* path :
       {"fonts/bad.json", "fonts/escape.json", "fonts/missing.json", "sprites/missing.json", "sprites/outside.json"}) {
    try {
      ContentLoader::Get().LoadAsset(path);
      ADD_FAILURE() << path << " loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

TEST_F(UiTest, Content_RequiredReferencesOfControls) {
  TempContent content;
  // Each control is given by its type alone, so the reference it cannot work without is left unset
  // and the build must throw.
  content.Write("scenes/scroll.json", R"({"objects": [{"name": "S", "components": [
      {"type": "RectTransform"}, {"type": "ScrollRect"}]}]})");
  content.Write("scenes/field.json", R"({"objects": [{"name": "F", "components": [
      {"type": "RectTransform"}, {"type": "InputField"}]}]})");
  for (const char* path : {"scenes/scroll.json", "scenes/field.json"}) {
    Scene* scene = World::Get().CreateScene("x", path, -1);
    EXPECT_THROW(ContentLoader::Get().BuildSceneFile(path, *scene), ContentError) << path;
  }
}

TEST_F(UiTest, Content_InputFieldTextFromTheSceneIsCleanedAndShown) {
  TempContent content;
  // The line break goes first and the limit of 4 applies afterwards: "abcdef" is cut to "abcd".
  // Cutting first would leave only "abc".
  content.Write("scenes/field.json", R"({"objects": [{"name": "Canvas", "components": [
      {"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Field", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "InputField", "text": "ab\ncdef", "characterLimit": 4, "textComponent": "Text#Text",
         "placeholder": "Hint#Text"}],
       "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                    {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Name"}]}]}]}]})");
  ContentLoader::Get().LoadSceneFile("scenes/field.json");
  auto* field = Canvas::SortedRoots().at(0)->transform()->Find("Field")->gameObject()->GetComponent<InputField>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "abcd");
  EXPECT_EQ(field->textComponent()->text(), "abcd");
  // The field has text, so the hint must be switched off as soon as the scene is loaded.
  EXPECT_FALSE(field->placeholder()->enabled());
}

TEST_F(UiTest, Content_SpritePartsOfAnAtlasCountFromTheTopLeft) {
  TempContent content;
  content.WritePng("ui/atlas.png", 256, 128);
  content.Write("ui/coin.json", R"({"type": "Sprite", "texture": "ui/atlas.png", "rect": [64, 0, 32, 32],
                                    "pixelsPerUnit": 200})");
  // 240 + 32 = 272 runs past the texture's width of 256, so loading this sprite must throw.
  content.Write("ui/bad.json", R"({"type": "Sprite", "texture": "ui/atlas.png", "rect": [240, 0, 32, 32]})");
  auto* coin = ContentLoader::Get().LoadAsset<Sprite>("ui/coin.json");
  EXPECT_EQ(coin->textureSize(), Vector2(256, 128));
  // At 200 pixels per unit, the 32-pixel part reports a size of 16.
  EXPECT_EQ(coin->nativeSize(), Vector2(16, 16));
  const Rect uv = coin->uvRect();  // v = 0 at the picture's bottom: the top row is v = 1
  // u runs from 64 / 256 to 96 / 256. The part's 32 rows are the top quarter of 128, so v runs
  // from 1 - 32 / 128 = 0.75 up to 1.
  EXPECT_FLOAT_EQ(uv.xMin(), 0.25f);
  EXPECT_FLOAT_EQ(uv.xMax(), 0.375f);
  EXPECT_FLOAT_EQ(uv.yMin(), 0.75f);
  EXPECT_FLOAT_EQ(uv.yMax(), 1.0f);
  EXPECT_THROW(ContentLoader::Get().LoadAsset("ui/bad.json"), ContentError);
}

TEST_F(UiTest, Content_UiNumbersOutOfTheirRangesAreRefused) {
  TempContent content;
  const struct {
    const char* type;
    const char* field;
    const char* value;
  } cases[] = {
      {"Text", "fontSize", "1000000000"},
      {"Text", "resizeTextMaxSize", "100000"},
      {"Text", "lineSpacing", "1e38"},
      {"CanvasScaler", "scaleFactor", "1e-30"},
      {"CanvasScaler", "scaleFactor", "1e30"},
      {"CanvasScaler", "referenceResolution", "[1e30, 1920]"},
      {"RectTransform", "sizeDelta", "[3e38, 0]"},
      {"RectTransform", "anchoredPosition", "[0, -3e38]"},
      {"GridLayoutGroup", "cellSize", "[0, 100]"},
      {"GridLayoutGroup", "cellSize", "[1e30, 100]"},
      {"GridLayoutGroup", "padding", R"({"left": 2000000000, "right": 2000000000})"},
      {"GridLayoutGroup", "constraintCount", "2147483647"},
      {"VerticalLayoutGroup", "spacing", "1e30"},
      {"LayoutElement", "preferredWidth", "3e38"},
  };
  for (const auto& c : cases) {
    const std::string first = std::string(c.type) == "RectTransform" ? "" : R"({"type": "RectTransform"}, )";
    content.Write("scenes/range.json", std::string(R"({"objects": [{"name": "N", "components": [)") + first +
                                           R"({"type": ")" + c.type + R"(", ")" + c.field + "\": " + c.value + "}]}]}");
    try {
      ContentLoader::Get().LoadSceneFile("scenes/range.json");
      ADD_FAILURE() << c.type << "." << c.field << " = " << c.value << " loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "scenes/range.json");
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
    World::Get().Reset();
  }
}

TEST_F(UiTest, Content_PicturesThatCannotBeDrawnAreRefusedNamingTheirFile) {
  TempContent content;
  content.WritePng("ui/wide.png", 16385, 1);
  content.WritePng("ui/fine.png", 16384, 1);
  content.Write("ui/broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really a picture");
  content.Write("ui/wide.json", R"({"type": "Sprite", "texture": "ui/wide.png"})");
  content.Write("ui/fine.json", R"({"type": "Sprite", "texture": "ui/fine.png"})");
  content.Write("ui/broken.json", R"({"type": "Sprite", "texture": "ui/broken.png"})");
  const std::pair<const char*, const char*> cases[] = {
      {"ui/wide.json", "cannot read the texture 'ui/wide.png': the picture is 16385x1 pixels"},
      {"ui/broken.json", "cannot read the texture 'ui/broken.png': a damaged PNG"},
  };
  for (auto [asset, reason] : cases) {
    try {
      ContentLoader::Get().LoadAsset(asset);
      ADD_FAILURE() << asset << " loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), asset);
      EXPECT_NE(e.reason().find(reason), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(ContentLoader::Get().LoadAsset("ui/fine.json"));
}

namespace {

/// A theme with two fonts, three colours, text and image styles and a frame.
void WriteTheme(TempContent& content, const std::string& textStyles = "") {
  content.WritePng("ui/panel.png", 8, 8);
  content.Write("ui/panel.json", R"({"type": "Sprite", "texture": "ui/panel.png", "border": {"left": 2}})");
  content.Write("fonts/display.json", R"({"type": "Font", "faces": ["truetype/dejavu/DejaVuSans-Bold.ttf"]})");
  content.Write("fonts/text.json", R"({"type": "Font", "faces": ["truetype/dejavu/DejaVuSans.ttf"]})");
  content.Write("ui/theme.json",
                R"({"type": "UiTheme",
      "fonts": [{"name": "display", "font": "fonts/display.json"}, {"name": "text", "font": "fonts/text.json"}],
      "colors": [{"name": "white", "color": "#FFFFFF"}, {"name": "ink", "color": "#1B2F5B"},
                 {"name": "frame", "color": "#FF0000"}],
      "textStyles": [)" +
                    (textStyles.empty() ? R"({"name": "title", "font": "display", "fontSize": 100, "color": "white"},
                     {"name": "body", "font": "text", "fontSize": 56, "color": "ink"})"
                                        : textStyles) +
                    R"(],
      "imageStyles": [{"name": "panel", "sprite": "ui/panel.json", "imageType": "Sliced", "color": "ink"}],
      "selectionFrame": {"width": 6, "color": "frame"}})");
}

/// One object of the given components, under a canvas.
std::string SceneOf(const std::string& components) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "N", "components": [{"type": "RectTransform"}, )" +
         components + "]}]}]}";
}

GameObject* LoadedNode() { return Canvas::SortedRoots().at(0)->transform()->Find("N")->gameObject(); }

}  // namespace

TEST_F(UiTest, Theme_StylesGiveWhatTheComponentLeavesOut) {
  TempContent content;
  WriteTheme(content);
  const auto* theme = ContentLoader::Get().LoadAsset<UiTheme>("ui/theme.json");
  const Font* display = theme->font("display");
  const Font* text = theme->font("text");
  ASSERT_NE(display, nullptr);
  const Color ink = *theme->color("ink");

  const struct {
    const char* components;
    const Font* font;
    int size, maxSize;
    Color color;
  } cases[] = {
      {R"({"type": "Text", "style": "title"})", display, 100, 40, Color::white()},
      {R"({"type": "Text", "style": "body"})", text, 56, 40, ink},
      // What the label gives wins, and a theme colour by name stands for "color".
      {R"({"type": "Text", "style": "title", "fontSize": 30, "color": "#000000"})", display, 30, 40, Color::black()},
      {R"({"type": "Text", "style": "title", "font": "fonts/text.json", "themeColor": "ink"})", text, 100, 40, ink},
      // With best fit the style's size is the largest, unless the label says otherwise.
      {R"({"type": "Text", "style": "title", "resizeTextForBestFit": true})", display, 100, 100, Color::white()},
      {R"({"type": "Text", "style": "title", "resizeTextForBestFit": true, "resizeTextMaxSize": 70})", display, 100, 70,
       Color::white()},
  };
  for (const auto& c : cases) {
    content.Write("scenes/styled.json", SceneOf(c.components));
    ContentLoader::Get().LoadSceneFile("scenes/styled.json");
    const Text* label = LoadedNode()->GetComponent<Text>();
    EXPECT_EQ(label->font(), c.font) << c.components;
    EXPECT_EQ(label->fontSize, c.size) << c.components;
    EXPECT_EQ(label->resizeTextMaxSize, c.maxSize) << c.components;
    EXPECT_EQ(label->color(), c.color) << c.components;
    World::Get().Reset();
  }

  content.Write("scenes/image.json", SceneOf(R"({"type": "Image", "style": "panel"}, {"type": "Button"})"));
  ContentLoader::Get().LoadSceneFile("scenes/image.json");
  const Image* image = LoadedNode()->GetComponent<Image>();
  EXPECT_EQ(image->sprite(), ContentLoader::Get().LoadAsset<Sprite>("ui/panel.json"));
  EXPECT_EQ(image->type, ImageType::Sliced);
  EXPECT_EQ(image->color(), ink);
  // Every control takes the theme's selection frame unless it sets its own.
  const Button* button = LoadedNode()->GetComponent<Button>();
  EXPECT_FLOAT_EQ(button->selectionFrameWidth, 6.0f);
  EXPECT_EQ(button->selectionFrameColor, *theme->color("frame"));
  World::Get().Reset();

  // An override on a placed copy changes what it names and keeps what the template gave.
  content.Write("templates/label.json", R"({"object": {"name": "L", "components": [{"type": "RectTransform"},
      {"type": "Text", "style": "title", "fontSize": 30}, {"type": "Button", "selectionFrameWidth": 3}]}})");
  const struct {
    const char* overrides;
    const Font* font;
    int size;
    Color color;
    float frame;
  } placed[] = {
      {R"({"#Text": {"color": "#000000"}, "#Button": {"interactable": false}})", display, 30, Color::black(), 3},
      {R"({"#Text": {"themeColor": "ink"}})", display, 30, ink, 3},
      {R"({"#Text": {"style": "body"}})", text, 56, ink, 3},
  };
  for (const auto& c : placed) {
    content.Write("scenes/placed.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "Canvas"}], "children": [{"template": "templates/label.json", "name": "N", "overrides": )" +
                                            std::string(c.overrides) + "}]}]}");
    ContentLoader::Get().LoadSceneFile("scenes/placed.json");
    const Text* label = LoadedNode()->GetComponent<Text>();
    EXPECT_EQ(label->font(), c.font) << c.overrides;
    EXPECT_EQ(label->fontSize, c.size) << c.overrides;
    EXPECT_EQ(label->color(), c.color) << c.overrides;
    EXPECT_FLOAT_EQ(LoadedNode()->GetComponent<Button>()->selectionFrameWidth, c.frame) << c.overrides;
    World::Get().Reset();
  }
}

TEST_F(UiTest, Theme_FaultsAreContentErrorsNamingFileAndPlace) {
  TempContent content;
  const struct {
    const char* textStyles;  // "" for the good theme
    const char* components;  // of the scene's object
    const char* file;        // where the fault is reported
    const char* place;       // in the location or the reason
    const char* reason;
  } cases[] = {
      {"", R"({"type": "Text", "style": "titel"})", "scenes/s.json", "/objects/0/children/0/components/1",
       "unknown text style 'titel'"},
      {"", R"({"type": "Image", "style": "frame"})", "scenes/s.json", "/objects/0/children/0/components/1",
       "unknown image style 'frame'"},
      {"", R"({"type": "Image", "themeColor": "inc"})", "scenes/s.json", "/objects/0/children/0/components/1",
       "unknown colour 'inc'"},
      {"", R"({"type": "Text", "color": "#FFFFFF", "themeColor": "ink"})", "scenes/s.json",
       "/objects/0/children/0/components/1", "not both"},
      {R"({"name": "title", "font": "displya", "fontSize": 100, "color": "white"})",
       R"({"type": "Text", "style": "title"})", "ui/theme.json", "/textStyles/0/font", "unknown font 'displya'"},
      {R"({"name": "title", "font": "display", "fontSize": 100, "color": "blak"})",
       R"({"type": "Text", "style": "title"})", "ui/theme.json", "/textStyles/0/color", "unknown colour 'blak'"},
      {R"({"name": "title", "font": "display", "fontSize": 100, "color": "white"},
          {"name": "title", "font": "text", "fontSize": 50, "color": "white"})",
       R"({"type": "Text", "style": "title"})", "ui/theme.json", "/textStyles/1", "given twice"},
      {R"({"name": "title", "font": "display", "fontSize": 0, "color": "white"})",
       R"({"type": "Text", "style": "title"})", "ui/theme.json", "/textStyles/0/fontSize", "outside its range"},
  };
  for (const auto& c : cases) {
    WriteTheme(content, c.textStyles);
    content.Write("scenes/s.json", SceneOf(c.components));
    ContentLoader::Init(ContentLoader::Get().contentDir());  // forgets the theme loaded before
    try {
      ContentLoader::Get().LoadSceneFile("scenes/s.json");
      ADD_FAILURE() << c.components << " with " << c.textStyles << " loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), c.file) << e.what();
      EXPECT_NE((e.location() + " " + e.reason()).find(c.place), std::string::npos) << e.what();
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    }
    World::Get().Reset();
  }
  // A bad colour value in the theme is refused where it stands.
  WriteTheme(content);
  content.Write("ui/theme.json", R"({"type": "UiTheme", "fonts": [{"name": "text", "font": "fonts/text.json"}],
      "colors": [{"name": "ink", "color": "#1B2F5"}]})");
  ContentLoader::Init(ContentLoader::Get().contentDir());
  try {
    ContentLoader::Get().LoadAsset("ui/theme.json");
    ADD_FAILURE() << "a bad colour loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.location(), "/colors/0/color") << e.what();
  }
  // Without a theme, naming a style is a fault, and a control keeps its own frame.
  std::filesystem::remove(ContentLoader::Get().contentDir() / "ui/theme.json");
  ContentLoader::Init(ContentLoader::Get().contentDir());
  content.Write("scenes/s.json", SceneOf(R"({"type": "Text", "style": "title"})"));
  EXPECT_THROW(ContentLoader::Get().LoadSceneFile("scenes/s.json"), ContentError);
  World::Get().Reset();
  content.Write("scenes/s.json", SceneOf(R"({"type": "Image"}, {"type": "Button"})"));
  ContentLoader::Get().LoadSceneFile("scenes/s.json");
  EXPECT_FLOAT_EQ(LoadedNode()->GetComponent<Button>()->selectionFrameWidth, 10.0f);
}
