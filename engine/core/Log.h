#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace roll::log {

enum class Level { Trace, Debug, Info, Warn, Error, Off };

/// One line of the log, as kept by a `Capture`.
struct Record {
  Level level;
  std::string channel;
  std::string text;
};

/// Writes one line on a channel ("store", "content", ...). Lines below the current level are
/// dropped before anything is formatted.
void Write(Level level, std::string_view channel, std::string_view text);
bool Enabled(Level level);
void SetLevel(Level level);
Level GetLevel();
/// "trace", "debug", "info", "warn", "error", "off"; false for anything else.
bool ParseLevel(std::string_view name, Level& out);

template <class... Args>
void Trace(std::string_view channel, fmt::format_string<Args...> f, Args&&... args) {
  if (Enabled(Level::Trace)) Write(Level::Trace, channel, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Debug(std::string_view channel, fmt::format_string<Args...> f, Args&&... args) {
  if (Enabled(Level::Debug)) Write(Level::Debug, channel, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Info(std::string_view channel, fmt::format_string<Args...> f, Args&&... args) {
  if (Enabled(Level::Info)) Write(Level::Info, channel, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Warn(std::string_view channel, fmt::format_string<Args...> f, Args&&... args) {
  if (Enabled(Level::Warn)) Write(Level::Warn, channel, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Error(std::string_view channel, fmt::format_string<Args...> f, Args&&... args) {
  if (Enabled(Level::Error)) Write(Level::Error, channel, fmt::format(f, std::forward<Args>(args)...));
}

/// Collects every line written while it lives (whatever the level), for tests.
/// Captures nest; each sees every line written during its life.
class Capture {
public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<Record>& records() const { return records_; }
  /// True when some captured line at `level` (or above) on `channel` contains `part`.
  bool Contains(Level level, std::string_view channel, std::string_view part) const;
  void Clear() { records_.clear(); }

private:
  friend void Write(Level, std::string_view, std::string_view);
  std::vector<Record> records_;
};

}  // namespace roll::log

namespace roll {

using AssertHandler = std::function<void(const char* condition, const char* message, const char* file, int line)>;
/// Replaces what a failed ROLL_ASSERT does (by default: log the failure and abort).
void SetAssertHandler(AssertHandler handler);
void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace roll

#define ROLL_ASSERT(cond, msg)                                           \
  do {                                                                   \
    if (!(cond)) ::roll::AssertFailed(#cond, (msg), __FILE__, __LINE__); \
  } while (0)
