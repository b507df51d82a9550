#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace roll::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

/// The code points of `text`; each invalid or truncated sequence (and each surrogate or value
/// above U+10FFFF) reads as one U+FFFD, so any bytes decode. `offsets`, when given, receives
/// the byte offset where each code point starts.
std::u32string Decode(std::string_view text, std::vector<std::uint32_t>* offsets = nullptr);
/// UTF-8 of one code point (U+FFFD for values that are not characters).
void Append(std::string& out, char32_t cp);
std::string Encode(std::u32string_view text);
/// The same text with every invalid sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

/// Number of code points.
std::size_t Length(std::string_view text);
/// Byte offset of the code point before / after the one at `pos` (clamped to the text).
std::size_t Previous(std::string_view text, std::size_t pos);
std::size_t Next(std::string_view text, std::size_t pos);
/// The byte offset of code point number `index` (the text's size past the end).
std::size_t OffsetOf(std::string_view text, std::size_t index);

}  // namespace roll::utf8
