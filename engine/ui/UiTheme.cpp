#include "engine/ui/UiTheme.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace roll {
namespace {

template <class Entry>
const Entry* Named(const std::vector<Entry>& list, std::string_view name) {
  for (const Entry& e : list)
    if (e.name == name) return &e;
  return nullptr;
}

template <class Entry>
std::string NamesOf(const std::vector<Entry>& list) {
  std::string names;
  for (const Entry& e : list) names += (names.empty() ? "" : ", ") + e.name;
  return names.empty() ? "none" : names;
}

/// Every name of a list unique; false with the place of the second one otherwise.
template <class Entry>
bool UniqueNames(const std::vector<Entry>& list, const char* field, std::string& reason) {
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!seen.insert(list[i].name).second) {
      reason = std::string("/") + field + "/" + std::to_string(i) + ": the name '" + list[i].name + "' is given twice";
      return false;
    }
  return true;
}

}  // namespace

namespace {
float textScale_ = 1;
}  // namespace

void UiTheme::SetTextScale(float scale) { textScale_ = std::clamp(scale, 0.5f, 3.0f); }

float UiTheme::textScale() { return textScale_; }

const UiTheme* UiTheme::Find() {
  if (!ContentLoader::initialized()) return nullptr;
  ContentLoader& loader = ContentLoader::Get();
  std::filesystem::path file;
  std::string reason;
  std::error_code ec;
  if (!loader.TryResolve(kPath, file, reason) || !std::filesystem::exists(file, ec)) return nullptr;
  return loader.LoadAsset<UiTheme>(kPath);
}

const UiTheme* UiTheme::Require(std::string& reason) {
  const UiTheme* theme = Find();
  if (!theme) reason = std::string("a style is named, but the content folder has no theme (") + kPath + ")";
  return theme;
}

const Font* UiTheme::font(std::string_view name) const {
  const ThemeFont* f = Named(fonts_, name);
  return f ? f->font.get() : nullptr;
}

const Color* UiTheme::color(std::string_view name) const {
  const ThemeColor* c = Named(colors_, name);
  return c ? &c->color : nullptr;
}

const TextStyle* UiTheme::textStyle(std::string_view name) const { return Named(textStyles_, name); }

const ImageStyle* UiTheme::imageStyle(std::string_view name) const { return Named(imageStyles_, name); }

bool UiTheme::ColorFor(std::string_view name, Color& out, std::string& reason) const {
  const Color* c = color(name);
  if (!c) {
    reason = "unknown colour '" + std::string(name) + "' (the theme's colours: " + NamesOf(colors_) + ")";
    return false;
  }
  out = *c;
  return true;
}

bool UiTheme::Validate(std::string& reason) {
  if (!UniqueNames(fonts_, "fonts", reason) || !UniqueNames(colors_, "colors", reason) ||
      !UniqueNames(textStyles_, "textStyles", reason) || !UniqueNames(imageStyles_, "imageStyles", reason))
    return false;
  auto knownColor = [&](const std::string& name, const std::string& at) {
    if (name.empty() || color(name)) return true;
    reason = at + ": unknown colour '" + name + "' (the theme's colours: " + NamesOf(colors_) + ")";
    return false;
  };
  for (std::size_t i = 0; i < textStyles_.size(); ++i) {
    const TextStyle& s = textStyles_[i];
    const std::string at = "/textStyles/" + std::to_string(i);
    if (!font(s.font)) {
      reason = at + "/font: unknown font '" + s.font + "' (the theme's fonts: " + NamesOf(fonts_) + ")";
      return false;
    }
    if (!knownColor(s.color, at + "/color")) return false;
  }
  for (std::size_t i = 0; i < imageStyles_.size(); ++i)
    if (!knownColor(imageStyles_[i].color, "/imageStyles/" + std::to_string(i) + "/color")) return false;
  return knownColor(selectionFrame_.color, "/selectionFrame/color");
}

// clang-format off
void ThemeFont::Reflect(TypeBuilder<ThemeFont>& t) {
  t.Field("name", &ThemeFont::name).Required()
      .Field("font", &ThemeFont::font).Required();
}

void ThemeColor::Reflect(TypeBuilder<ThemeColor>& t) {
  t.Field("name", &ThemeColor::name).Required()
      .Field("color", &ThemeColor::color).Range(0, 1);
}

void TextStyle::Reflect(TypeBuilder<TextStyle>& t) {
  t.Field("name", &TextStyle::name).Required()
      .Field("font", &TextStyle::font).Required()
      .Field("fontSize", &TextStyle::fontSize).Range(1, Text::kMaxFontSize)
      .Field("color", &TextStyle::color).Required();
}

void ImageStyle::Reflect(TypeBuilder<ImageStyle>& t) {
  t.Field("name", &ImageStyle::name).Required()
      .Field("sprite", &ImageStyle::sprite).Required()
      .Field("imageType", &ImageStyle::imageType)
      .Field("color", &ImageStyle::color);
}

void SelectionFrameStyle::Reflect(TypeBuilder<SelectionFrameStyle>& t) {
  t.Field("width", &SelectionFrameStyle::width).Range(0, 1000)
      .Field("color", &SelectionFrameStyle::color);
}

void UiTheme::Reflect(TypeBuilder<UiTheme>& t) {
  t.Field("fonts", &UiTheme::fonts_).NonEmpty()
      .Field("colors", &UiTheme::colors_)
      .Field("textStyles", &UiTheme::textStyles_)
      .Field("imageStyles", &UiTheme::imageStyles_)
      .Field("selectionFrame", &UiTheme::selectionFrame_);
}
// clang-format on

ROLL_STRUCT(ThemeFont)
ROLL_STRUCT(ThemeColor)
ROLL_STRUCT(TextStyle)
ROLL_STRUCT(ImageStyle)
ROLL_STRUCT(SelectionFrameStyle)
ROLL_ASSET(UiTheme, roll::Asset)

}  // namespace roll
