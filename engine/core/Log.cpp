#include "engine/core/Log.h"

#include "engine/math/Quaternion.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>

namespace roll::log {
namespace {

Level gLevel = Level::Info;
std::vector<Capture*> gCaptures;

spdlog::logger& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto l = std::make_shared<spdlog::logger>("rollrace", sink);
    l->set_pattern("%^%L%$ %v");
    // spdlog's own filter is opened fully, leaving gLevel as the single threshold.
    l->set_level(spdlog::level::trace);
    return l;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpd(Level level) {
  switch (level) {
    case Level::Trace: return spdlog::level::trace;
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warn: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
    case Level::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}

}  // namespace

// Math cannot log by itself; its warnings come here.
struct MathWarningsToLog {
  // The global instance below installs the handler during static initialisation.
  MathWarningsToLog() {
    SetMathWarningHandler([](const char* message) { Warn("math", "{}", message); });
  }
} gMathWarningsToLog;

// A live Capture enables every level, because Write records messages below the threshold as well.
// With gLevel at Warn, Debug is enabled only while a Capture exists.
bool Enabled(Level level) { return level >= gLevel || !gCaptures.empty(); }

void SetLevel(Level level) { gLevel = level; }
Level GetLevel() { return gLevel; }

bool ParseLevel(std::string_view name, Level& out) {
  static constexpr std::pair<std::string_view, Level> kNames[] = {{"trace", Level::Trace}, {"debug", Level::Debug},
                                                                  {"info", Level::Info},   {"warn", Level::Warn},
                                                                  {"error", Level::Error}, {"off", Level::Off}};
  for (auto& [n, l] : kNames) {
    if (n == name) {
      out = l;
      return true;
    }
  }
  return false;
}

void Write(Level level, std::string_view channel, std::string_view text) {
  for (Capture* c : gCaptures) c->records_.push_back({level, std::string(channel), std::string(text)});
  // The test for Off matters when gLevel is itself Off, since the first comparison would then let
  // an Off message through.
  if (level >= gLevel && level != Level::Off) Logger().log(ToSpd(level), "[{}] {}", channel, text);
}

Capture::Capture() { gCaptures.push_back(this); }
// Searches for its own address, so captures may end in any order.
Capture::~Capture() { gCaptures.erase(std::find(gCaptures.begin(), gCaptures.end(), this)); }

// `level` is a minimum, the channel must match exactly and `part` may occur anywhere in the text.
bool Capture::Contains(Level level, std::string_view channel, std::string_view part) const {
  return std::any_of(records_.begin(), records_.end(), [&](const Record& r) {
    return r.level >= level && r.channel == channel && r.text.find(part) != std::string::npos;
  });
}

}  // namespace roll::log

namespace roll {
namespace {
AssertHandler gAssertHandler;
}

void SetAssertHandler(AssertHandler handler) { gAssertHandler = std::move(handler); }

// With a handler installed this returns and the caller carries on after the failed condition;
// without one it logs and aborts.
void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  if (gAssertHandler) {
    gAssertHandler(condition, message, file, line);
    return;
  }
  log::Error("assert", "{}:{}: {} ({})", file, line, message, condition);
  std::abort();
}

}  // namespace roll
