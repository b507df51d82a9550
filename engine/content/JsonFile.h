#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace roll {

/// A parsed content file: its name (as errors show it), its text and its JSON. Kept by
/// templates, which are built from it again and again.
struct JsonFile {
  std::string name;
  std::string text;
  nlohmann::json root;

  /// Parses `text`; a ContentError naming `name` and the line of the fault when malformed.
  static std::shared_ptr<const JsonFile> Parse(std::string text, std::string name);

  /// Throws a ContentError at a JSON pointer of this file, with the pointer's line.
  [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const;
};

/// The pointer to a member or an element below `pointer`.
std::string ChildPointer(const std::string& pointer, std::string_view key);
std::string ChildPointer(const std::string& pointer, std::size_t index);

/// The 1-based line where the value at a JSON pointer starts in well-formed JSON text, or 0
/// when there is no such value.
int LineOfPointer(std::string_view text, std::string_view pointer);
/// The 1-based line of a byte offset.
int LineOfOffset(std::string_view text, std::size_t offset);

}  // namespace roll
