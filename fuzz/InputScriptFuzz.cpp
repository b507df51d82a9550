// An input script, as `--input-script` gives one, through the script parser: a script loads or
// is an InputScriptError naming its line, never a crash.
#include "engine/input/InputScriptError.h"
#include "engine/input/ScriptedInputSource.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  roll::ScriptedInputSource source;
  try {
    source.LoadScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  } catch (const roll::InputScriptError& e) {
    // A fault of a script text is on one of its lines.
    if (e.source() != "fuzz.txt" || e.line() <= 0) __builtin_trap();
    return 0;
  }
  // What loaded can be played back.
  std::vector<roll::InputEvent> events;
  source.Poll(events);
  return 0;
}
