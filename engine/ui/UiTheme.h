#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace roll {

template <class>
class TypeBuilder;
class Font;
class Sprite;

/// One named entry of a theme's fonts.
struct ThemeFont {
  std::string name;
  Ref<Font> font;
  /// Content fields: "name", "font".
  static void Reflect(TypeBuilder<ThemeFont>& t);
};

/// One named colour of a theme.
struct ThemeColor {
  std::string name;
  Color color = Color::white();
  /// Content fields: "name", "color".
  static void Reflect(TypeBuilder<ThemeColor>& t);
};

/// A text style: which of the theme's fonts, at which size (canvas units; with best fit, the
/// largest size), in which of its colours.
struct TextStyle {
  std::string name;
  std::string font;
  int fontSize = 14;
  std::string color;
  /// Content fields: "name", "font", "fontSize", "color".
  static void Reflect(TypeBuilder<TextStyle>& t);
};

/// An image style: a sprite, how it is drawn, and a colour of the theme ("" keeps white).
struct ImageStyle {
  std::string name;
  Ref<Sprite> sprite;
  ImageType imageType = ImageType::Simple;
  std::string color;
  /// Content fields: "name", "sprite", "imageType", "color".
  static void Reflect(TypeBuilder<ImageStyle>& t);
};

/// The frame drawn around the control the keys or a gamepad have selected.
struct SelectionFrameStyle {
  float width = 10.0f;
  std::string color;
  /// Content fields: "width", "color".
  static void Reflect(TypeBuilder<SelectionFrameStyle>& t);
};

/// The look of the UI in one file, so that scenes and templates name a style instead of
/// repeating fonts, sizes, colours and sprites. Content file (ui/theme.json):
///
///     { "type": "UiTheme",
///       "fonts": [{"name": "display", "font": "assets/fonts/display.json"}],
///       "colors": [{"name": "white", "color": "#FFFFFF"}, {"name": "ink", "color": "#1B2F5B"}],
///       "textStyles": [{"name": "title", "font": "display", "fontSize": 100, "color": "white"}],
///       "imageStyles": [{"name": "panel", "sprite": "ui/sprites/panel.json", "imageType": "Sliced"}],
///       "selectionFrame": {"width": 10, "color": "white"} }
///
/// A label names a text style (`"style": "title"`), an image an image style, any graphic a
/// colour (`"themeColor": "ink"`); what the component gives itself wins over its style. Names
/// are checked when the theme loads (each unique, each style's font and colour known), and a
/// name a component gives when the component loads, so a typo is a ContentError at its place.
class UiTheme final : public Asset {
public:
  /// Where the theme of a content folder lives.
  static constexpr const char* kPath = "ui/theme.json";

  /// The content folder's theme, loaded on first use; null when the folder has none (a
  /// ContentError when its file is faulty).
  static const UiTheme* Find();
  /// The same for a component that names a style: false, with the reason, when there is none.
  static const UiTheme* Require(std::string& reason);

  /// How large the styled texts are against their styles' sizes (1 until set; 1.25 and 1.5 for
  /// players who want larger text). A label that names a style, best-fit bounds included,
  /// follows it from its next layout on; a scale outside [0.5, 3] is held to that range.
  static void SetTextScale(float scale);
  static float textScale();

  const Font* font(std::string_view name) const;
  const Color* color(std::string_view name) const;
  const TextStyle* textStyle(std::string_view name) const;
  const ImageStyle* imageStyle(std::string_view name) const;
  const SelectionFrameStyle& selectionFrame() const { return selectionFrame_; }

  /// The colour a graphic names, or false with the reason.
  bool ColorFor(std::string_view name, Color& out, std::string& reason) const;

  bool Validate(std::string& reason) override;

  /// Content fields: "fonts", "colors", "textStyles", "imageStyles", "selectionFrame".
  static void Reflect(TypeBuilder<UiTheme>& t);

private:
  std::vector<ThemeFont> fonts_;
  std::vector<ThemeColor> colors_;
  std::vector<TextStyle> textStyles_;
  std::vector<ImageStyle> imageStyles_;
  SelectionFrameStyle selectionFrame_;
};

}  // namespace roll
