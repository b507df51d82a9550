/*
 * Turns UTF-8 bytes into code points and back, and steps through text one code point at a time.
 * DecodeAt does all the reading: Decode and Next call it directly, while Length, Previous and
 * OffsetOf go through Next, so they agree on where a character starts. A bad sequence costs one
 * byte and gives one U+FFFD, and reading resumes at the byte after it.
 */
#include "engine/ui/Utf8.h"

namespace roll::utf8 {
namespace {

/// Decodes the sequence at `i`; sets `length` to the bytes it takes (1 for an invalid lead).
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // Stays 1 on each failure below, so the caller tries again at the next byte: a text ending in E2
  // 82 gives two U+FFFD, one per byte.
  length = 1;
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return kReplacement;
  }
  // i + extra is the index of the last byte needed; checking it here keeps the loop inside the
  // text.
  if (i + static_cast<std::size_t>(extra) >= s.size()) return kReplacement;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return kReplacement;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // min refuses overlong forms such as C0 80, which would otherwise read as 0.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  length = static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

std::u32string Decode(std::string_view text, std::vector<std::uint32_t>* offsets) {
  std::u32string out;
  out.reserve(text.size());
  if (offsets) offsets->clear();
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    const char32_t cp = DecodeAt(text, i, n);
    out.push_back(cp);
    if (offsets) offsets->push_back(static_cast<std::uint32_t>(i));
    i += n;
  }
  return out;
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) Append(out, cp);
  return out;
}

std::string Sanitize(std::string_view text) { return Encode(Decode(text)); }

std::size_t Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i = Next(text, i)) ++count;
  return count;
}

std::size_t Next(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  std::size_t n = 1;
  DecodeAt(text, pos, n);
  return pos + n;
}

std::size_t Previous(std::string_view text, std::size_t pos) {
  if (pos == 0) return 0;
  if (pos > text.size()) pos = text.size();
  // Walk from the closest possible start (at most 4 bytes back) and keep the last start that
  // ends exactly at `pos`; invalid bytes count as one character each.
  std::size_t best = pos - 1;
  // Longest first, because the last byte of a character also passes as a one-byte invalid one: for
  // C3 A9 and pos 2, start 1 would match as well as start 0. With pos inside a character there may
  // be no match, and best stays pos - 1.
  for (std::size_t back = 4; back >= 1; --back) {
    if (back > pos) continue;
    const std::size_t start = pos - back;
    if (Next(text, start) == pos) {
      best = start;
      break;
    }
  }
  return best;
}

std::size_t OffsetOf(std::string_view text, std::size_t index) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < index && i < text.size(); ++k) i = Next(text, i);
  return i;
}

}  // namespace roll::utf8
