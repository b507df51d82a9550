// Names and other strings a player may type or a file may carry, stored as values and as keys
// and read back byte for byte, after the store is closed and opened again.
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace roll {
namespace {

namespace fs = std::filesystem;

// One test string with the label that failure messages print for it. The bytes are kept as a
// std::string with its own length, so they may hold NULs and invalid UTF-8.
struct Sample {
  std::string name;
  std::string bytes;
};

// Appends whole units until the size is reached, then trims. The unit must not be empty, or the
// loop would never end for a size above 0. With the 23-byte emoji string and size 255, twelve
// units give 276 bytes, and the cut leaves eleven whole units (253 bytes) and 2 bytes of the next
// character.
std::string Repeat(const std::string& unit, std::size_t size) {
  std::string out;
  while (out.size() < size) out += unit;
  out.resize(size);  // may cut a sequence in two: invalid UTF-8 at the end, kept as it is
  return out;
}

std::string AllBytes() {
  std::string out;
  // The counter is an int because an 8-bit one would wrap before it reached 256.
  for (int b = 0; b < 256; ++b) out += static_cast<char>(b);
  return out;
}

// A linear congruential generator: the same seed gives the same bytes on each run, so a failure
// can be repeated. The unsigned arithmetic wraps modulo 2^32 by definition.
std::string Random(std::size_t size, std::uint32_t seed) {
  std::string out(size, '\0');
  for (char& c : out) {
    seed = seed * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    c = static_cast<char>(seed >> 24);
  }
  return out;
}

std::vector<Sample> Samples() {
  const std::string emoji =
      "\xF0\x9F\x8F\x81\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x80\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";
  const std::string rtl =
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xE2\x80\xAE"
      "abc\xE2\x80\xAC\xE2\x80\x8F";
  std::vector<Sample> samples = {
      {"empty", ""},
      {"one byte", "R"},
      {"plain name", "Rolly McRollface"},
      {"emoji with joiners and flags", emoji},
      {"right-to-left with bidi controls", rtl},
      {"control characters", std::string("\0\x01\x07\b\t\n\v\f\r\x1b\x7f", 11)},
      {"every byte value", AllBytes()},
      {"lone continuation byte", "a\x80z"},
      {"overlong slash", "\xC0\xAF"},
      {"encoded surrogate", "\xED\xA0\x80"},
      {"bytes never in UTF-8", "\xF5\xFE\xFF"},
      {"sequence cut short", "\xF0\x9F\x8F"},
      {"NUL in the middle", std::string("before\0after", 12)},
      {"quotes and SQL", "'); DROP TABLE prefs; --\"%s?1"},
  };
  for (std::size_t size : {255u, 256u, 4095u, 4096u, 4097u, 10000u}) {
    samples.push_back({"emoji, " + std::to_string(size) + " bytes", Repeat(emoji, size)});
    samples.push_back({"right-to-left, " + std::to_string(size) + " bytes", Repeat(rtl, size)});
  }
  samples.push_back({"random bytes, 10000", Random(10000, 11)});
  samples.push_back({"NULs, 10000", std::string(10000, '\0')});
  return samples;
}

// Owns a uniquely named folder and deletes it with its contents at the end of the scope. The path
// stays empty when the folder could not be made, so a test checks it first. Copying is off because
// two owners would delete the same folder.
class TempFolder {
public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "rollrace-strings-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own writable
    // buffer.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

TEST(StoredStrings, ComeBackByteForByteAsValuesAndAsKeys) {
  TempFolder dir;
  ASSERT_FALSE(dir.path().empty());
  const fs::path file = dir.path() / "prefs.db";
  const std::vector<Sample> samples = Samples();
  {
    auto store = KeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    Prefs::Use(store.get());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      ASSERT_TRUE(Prefs::SetString("value " + std::to_string(i), samples[i].bytes)) << samples[i].name;
      ASSERT_TRUE(Prefs::SetInt("key " + samples[i].bytes, static_cast<int>(i))) << samples[i].name;
    }
    for (std::size_t i = 0; i < samples.size(); ++i)
      EXPECT_TRUE(Prefs::GetString("value " + std::to_string(i)) == samples[i].bytes) << samples[i].name;
    Prefs::Use(nullptr);
  }
  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    const std::string back = store->GetString("value " + std::to_string(i), "missing");
    EXPECT_EQ(back.size(), s.bytes.size()) << s.name;
    EXPECT_TRUE(back == s.bytes) << s.name;
    EXPECT_EQ(store->GetInt("key " + s.bytes, -1), static_cast<int>(i)) << s.name;
  }
  // Keys differing in one byte, or only in what follows a NUL, stay apart.
  EXPECT_FALSE(
      store->HasKey("key \xF0\x9F\x8F"
                    "x"));
  EXPECT_FALSE(store->HasKey("key before"));
}

TEST(StoredStrings, AnInMemoryStoreKeepsThemToo) {
  auto store = KeyValueStore::OpenInMemory();
  ASSERT_NE(store, nullptr);
  for (const Sample& s : Samples()) {
    // No prefix here, so the "empty" sample also tests an empty key.
    ASSERT_TRUE(store->SetString(s.bytes, s.bytes)) << s.name;
    EXPECT_TRUE(store->GetString(s.bytes, "missing") == s.bytes) << s.name;
  }
}

}  // namespace
}  // namespace roll
