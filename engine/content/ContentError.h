#pragma once

#include <stdexcept>
#include <string>

namespace roll {

/// A fault in a content file: the file, where in it (a JSON pointer such as
/// "/objects/0/components/1/bounceForce", and the line when known) and what is wrong.
/// `what()` is "<file>:<line>: <location>: <reason>" (parts that are unknown are left out);
/// control bytes in any part read as "\xNN".
class ContentError : public std::runtime_error {
public:
  ContentError(std::string file, std::string location, std::string reason, int line = 0);

  const std::string& file() const { return file_; }
  /// The JSON pointer of the faulty value ("" for the whole file).
  const std::string& location() const { return location_; }
  /// 1-based line of the faulty value, 0 when unknown.
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

private:
  std::string file_;
  std::string location_;
  std::string reason_;
  int line_;
};

}  // namespace roll
