#pragma once

#include <stdexcept>
#include <string>

namespace roll {

/// A fault in an input script: `what()` is "<source>:<line>: <reason>", or "<source>: <reason>"
/// for a fault of the whole file (line 0).
class InputScriptError : public std::runtime_error {
public:
  InputScriptError(std::string source, int line, std::string reason)
      : std::runtime_error(source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + reason),
        source_(std::move(source)),
        line_(line),
        reason_(std::move(reason)) {}

  const std::string& source() const { return source_; }
  /// 1-based; 0 when the fault is not on one line (an unreadable file).
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

private:
  std::string source_;
  int line_;
  std::string reason_;
};

}  // namespace roll
