#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

/// Little-endian packing for the race recordings (ghosts, replays): fixed-size numbers, floats
/// bit for bit, and variable-length whole numbers. The reader never reads past its end: once a
/// read falls short it stays failed and gives zeros.
class ByteWriter {
public:
  void U8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void F32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
  }
  void Var(std::uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<std::uint8_t>(v));
  }
  /// A signed number as a variable-length one, small magnitudes short.
  void ZigZag(std::int64_t v) { Var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  void Text(std::string_view s) {
    Var(s.size());
    bytes.append(s);
  }

  std::string bytes;
};

class ByteReader {
public:
  explicit ByteReader(std::string_view b) : bytes(b) {}

  std::uint8_t U8() {
    if (at >= bytes.size()) {
      failed = true;
      return 0;
    }
    return static_cast<std::uint8_t>(bytes[at++]);
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return v;
  }
  std::uint64_t U64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
    return v;
  }
  float F32() {
    const std::uint32_t u = U32();
    float v;
    std::memcpy(&v, &u, 4);
    return v;
  }
  std::uint64_t Var() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = U8();
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    failed = true;  // longer than any 64-bit number
    return 0;
  }
  std::int64_t ZigZag() {
    const std::uint64_t u = Var();
    return static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
  }
  /// A text of at most `most` bytes; a longer one fails the reader.
  std::string Text(std::size_t most) {
    const std::uint64_t n = Var();
    if (n > most || n > bytes.size() - at) {
      failed = true;
      return {};
    }
    std::string s(bytes.substr(at, static_cast<std::size_t>(n)));
    at += static_cast<std::size_t>(n);
    return s;
  }
  std::size_t Left() const { return bytes.size() - at; }

  std::string_view bytes;
  std::size_t at = 0;
  bool failed = false;
};

/// 32-bit FNV-1a, the checksum at the end of each recording.
inline std::uint32_t Checksum32(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

/// Base64 (RFC 4648, with padding), so a recording is plain text in the store.
std::string ToBase64(std::string_view bytes);
/// False for anything that is not base64 text.
bool FromBase64(std::string_view text, std::string& bytes);
