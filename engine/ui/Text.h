#pragma once

#include "engine/core/Object.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextShaper.h"

#include <string>

namespace roll {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// A text label: UTF-8 text shaped with the font's chain of faces (kerning, right-to-left
/// runs, fallback faces), laid out in its rect and drawn from the glyph atlas. Bytes that are
/// not UTF-8 show as U+FFFD. `fontSize` is in canvas units; with `resizeTextForBestFit` the
/// label takes the largest size in [resizeTextMinSize, resizeTextMaxSize] at which the text
/// fits its rect with every word whole (failing that, the largest at which its wrapped lines
/// fit); a text of one word, such as a number, that does not fit whole even at the smallest
/// size goes below it rather than be cut across lines. Layout is cached and redone only when
/// the text, the font, the size or the rect changes.
///
/// A label given a `key` (in content, or `SetLocalized` from code) shows that key's text in the
/// language chosen, and reads it again when the language changes. In a right-to-left language
/// a label whose rect is mirrored also swaps its left and right alignment, and text without a
/// strong letter of its own (a number) reads right to left.
class Text final : public Graphic {
public:
  /// The largest font size content may give (canvas units): several times a phone's height.
  static constexpr int kMaxFontSize = 1000;

  /// The text shown (for a label by key: in the language shown now).
  const std::string& text() const;
  /// Shows `text` as it is: no key any more.
  void SetText(std::string text);
  /// Shows the text of a key, with its arguments, in whatever language is chosen.
  void SetLocalized(LocalText text);
  void SetKey(std::string key) { SetLocalized(LocalText(std::move(key))); }
  /// Shows a number given as plain decimal text ("1234.5", a time "01:02:03") in the digits and
  /// marks of whatever language is chosen.
  void SetNumberText(std::string plain);
  /// The key shown, "" for text set as it is.
  const std::string& key() const { return key_; }

  const Font* font() const;
  void SetFont(const Font* font) { font_ = Ref<Font>(const_cast<Font*>(font)); }
  /// The UI theme's text style content named for the label ("" when none). When the label
  /// loads, the style gives its font, `fontSize`, colour and, with best fit, its largest size,
  /// each unless the label gives that field itself.
  const std::string& style() const { return style_; }
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  float lineSpacing = 1.0f;

  /// The laid-out lines for the rect as of the last layout (em units; see `fontSizeUsed`).
  struct Layout {
    std::vector<LaidLine> lines;
    float size = 0;  // font size used
    float lineHeight = 0;
    float firstBaseline = 0;   // local y
    std::vector<float> lineX;  // local x of each line's left end
    /// Per line: its glyphs' x never falls from one to the next, so the glyphs in view are
    /// found by bisection.
    std::vector<char> lineOrdered;
  };
  const Layout& LayoutFor(const Rect& rect);
  const ShapedText& shaped();
  float fontSizeUsed() const { return layout_.size; }

  /// The size the text wants: its widest line without wrapping, and its height when wrapped
  /// at `width` (canvas units; 0 or less: not wrapped).
  float PreferredWidth();
  float PreferredHeight(float width);

  /// The caret's place before code point `index` of the text: local x, baseline y and the line
  /// (for input fields). Uses the last layout.
  struct Caret {
    float x = 0, baseline = 0, height = 0;
  };
  /// In right-to-left text the caret stands at the right edge of the character after it.
  Caret CaretAt(std::size_t index);
  /// The span of the character at code point `index` on its line (local x, left to right, and
  /// the line's baseline), for selections; false when it is not laid out.
  bool CharacterSpan(std::size_t index, float& left, float& right, float& baseline);
  /// The direction the label gives text without strong letters, and its alignment as shown.
  TextDirection direction() const;
  TextAnchor shownAlignment() const;

  void Populate(UiQuadSink& sink, const Rect& rect, float pixelsPerUnit) override;

  /// Content fields: "text", "style", "font", "fontSize", "alignment", "horizontalOverflow",
  /// "verticalOverflow", "resizeTextForBestFit", "resizeTextMinSize", "resizeTextMaxSize",
  /// "lineSpacing" (and those of Graphic).
  static void Reflect(TypeBuilder<Text>& t);

private:
  std::vector<LaidLine> Break(float size, float width) const;
  float BlockHeight(std::size_t lineCount, float size) const;

  /// Reads a label's key again after a change of language.
  void Refresh() const;

  mutable std::string text_;
  std::string style_;
  std::string key_;
  std::vector<std::pair<std::string, LocalText::Value>> args_;
  std::string number_;  // plain decimal text shown in the language's digits, if any
  mutable int localVersion_ = -1;
  Ref<Font> font_;
  // Caches.
  std::string shapedText_;
  /// A size of this label as shown: a label that takes a text style follows the theme's text
  /// scale (the player's text size); at least 1.
  int Scaled(int size) const;

  const Font* shapedFont_ = nullptr;
  TextDirection shapedDirection_ = TextDirection::Auto;
  bool hasShape_ = false;
  ShapedText shape_;
  Layout layout_;
  struct LayoutKey {
    int version = -1;
    float x = 0, y = 0, width = 0, height = 0;
    int fontSize = 0, minSize = 0, maxSize = 0;
    bool bestFit = false, wrap = false, truncate = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 0;
    bool operator==(const LayoutKey&) const = default;
  } layoutKey_;
  int shapeVersion_ = 0;
  struct PreferredKey {
    int version = -1, fontSize = 0;
    float width = 0, lineSpacing = 0;
    bool wrap = false;
    bool operator==(const PreferredKey&) const = default;
  };
  PreferredKey widthKey_, heightKey_;
  float preferredWidth_ = 0, preferredHeight_ = 0;
};

}  // namespace roll
