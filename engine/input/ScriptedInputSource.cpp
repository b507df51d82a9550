#include "engine/input/ScriptedInputSource.h"

#include "engine/core/FromChars.h"
#include "engine/core/Time.h"
#include "engine/input/InputScriptError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

namespace roll {
namespace {

using Type = InputEvent::Type;

// One word of the script language: the event type it produces and the shape of the arguments that
// Parse reads after it.
struct Command {
  std::string_view name;
  Type type;
  enum Args { Position, PositionAndId, Key, Text, Stick } args;
};

// Parse also builds its list of known commands from this table, so a new row with an existing
// argument shape shows up there by itself.
constexpr Command kCommands[] = {
    {"touch_down", Type::TouchDown, Command::PositionAndId},
    {"touch_move", Type::TouchMove, Command::PositionAndId},
    {"touch_up", Type::TouchUp, Command::PositionAndId},
    {"touch_cancel", Type::TouchCancel, Command::PositionAndId},
    {"mouse_down", Type::MouseDown, Command::PositionAndId},
    {"mouse_up", Type::MouseUp, Command::PositionAndId},
    {"mouse_move", Type::MouseMove, Command::Position},
    {"mouse_wheel", Type::MouseWheel, Command::Position},
    {"key_down", Type::KeyDown, Command::Key},
    {"key_up", Type::KeyUp, Command::Key},
    {"text", Type::Text, Command::Text},
    {"compose", Type::Composition, Command::Text},
    {"stick", Type::Stick, Command::Stick},
};

// '\r' counts as a blank so that lines ending in "\r\n" parse like the others; '\n' is gone by
// then, as LoadScript splits on it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/// Splits off the next word of `rest`, skipping the blanks before it.
std::string_view NextWord(std::string_view& rest) {
  std::size_t start = 0;
  while (start < rest.size() && IsSpace(rest[start])) ++start;
  std::size_t end = start;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  std::string_view word = rest.substr(start, end - start);
  // The blank that ended the word stays in `rest`, and the text command relies on that. With only
  // blanks left the word is empty, which callers take as a missing argument.
  rest.remove_prefix(end);
  return word;
}

template <class T>
bool ParseNumber(std::string_view word, T& out) {
  auto [ptr, ec] = FromChars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && ptr == word.data() + word.size();
}

// Parses one line made of a frame, a command and its arguments: "12 touch_down 100 200 1" gives
// frame 12 and finger 1 going down at (100, 200).
class LineParser {
public:
  LineParser(const std::string& source, int line) : source_(source), line_(line) {}

  // Never returns, so the code after a failed check may rely on what was checked, such as
  // `command` not being null.
  [[noreturn]] void Fail(const std::string& reason) const { throw InputScriptError(source_, line_, reason); }

  float Coordinate(std::string_view word, const Command& c) const {
    if (word.empty()) Fail(std::string(c.name) + " needs X and Y pixel positions");
    float v = 0;
    if (!ParseNumber(word, v)) Fail("'" + std::string(word) + "' is not a number");
    return v;
  }

  std::pair<std::int64_t, InputEvent> Parse(std::string_view text) const {
    std::string_view rest = text;
    std::string_view frameWord = NextWord(rest);
    std::int64_t frame = 0;
    if (!ParseNumber(frameWord, frame)) Fail("'" + std::string(frameWord) + "' is not a frame number");
    if (frame < 1) Fail("frame " + std::to_string(frame) + " never comes: frames count from 1");

    std::string_view name = NextWord(rest);
    if (name.empty()) Fail("a command must follow the frame number");
    const Command* command = nullptr;
    for (const Command& c : kCommands)
      if (c.name == name) command = &c;
    if (!command) {
      std::string known;
      for (const Command& c : kCommands) known += (known.empty() ? "" : ", ") + std::string(c.name);
      Fail("unknown command '" + std::string(name) + "' (known: " + known + ")");
    }

    InputEvent e;
    e.type = command->type;
    // A '#' ends the line, except in text, which is taken as typed.
    if (command->args != Command::Text) rest = rest.substr(0, rest.find('#'));
    switch (command->args) {
      case Command::Text: {
        // The text is the rest of the line after the one blank that ends the command.
        // A composition may be empty (it ended); typed text may not.
        if (command->type == Type::Text && (rest.empty() || rest.size() == 1)) Fail("text needs the text to type");
        // Drops only the first blank: after "5 text" followed by two blanks and "hi", `rest` holds
        // both blanks and the text becomes " hi".
        e.text = rest.size() > 1 ? std::string(rest.substr(1)) : std::string();
        while (!e.text.empty() && e.text.back() == '\r') e.text.pop_back();
        // Returns here because the text has used up the line; the check for extra words below
        // would refuse it.
        return {frame, e};
      }
      case Command::Key: {
        std::string_view keyName = NextWord(rest);
        if (keyName.empty()) Fail(std::string(name) + " needs a key name");
        auto key = KeyCodeFromName(keyName);
        if (!key) Fail("unknown key '" + std::string(keyName) + "'");
        e.key = *key;
        break;
      }
      case Command::Stick: {
        float v[2] = {0, 0};
        for (float& a : v) {
          std::string_view word = NextWord(rest);
          // The range test is negated so that NaN, which from_chars can read, fails too:
          // comparisons with NaN are false.
          if (!ParseNumber(word, a) || !(a >= -1 && a <= 1)) Fail("stick needs X and Y, each from -1 to 1");
        }
        e.position = {v[0], v[1]};
        break;
      }
      case Command::Position:
      case Command::PositionAndId: {
        float x = Coordinate(NextWord(rest), *command);
        float y = Coordinate(NextWord(rest), *command);
        e.position = {x, y};
        if (command->args == Command::PositionAndId) {
          std::string_view idWord = NextWord(rest);
          bool mouse = command->type == Type::MouseDown || command->type == Type::MouseUp;
          // The id may be left out and then stays 0, the left button or finger 0.
          if (!idWord.empty()) {
            if (!ParseNumber(idWord, e.id)) Fail("'" + std::string(idWord) + "' is not a whole number");
            if (mouse && (e.id < 0 || e.id > 2)) Fail("mouse button " + std::to_string(e.id) + " is not 0, 1 or 2");
            if (!mouse && e.id < 0) Fail("finger " + std::to_string(e.id) + " is negative");
          }
        }
        break;
      }
    }
    // Arguments a command does not take are refused rather than ignored: "3 mouse_move 10 20 1"
    // fails at "1", since a move has no button.
    std::string_view extra = NextWord(rest);
    if (!extra.empty()) Fail("unexpected '" + std::string(extra) + "' after " + std::string(name));
    return {frame, e};
  }

private:
  // A reference, so the parser must not outlive the name it was given; LoadScript uses it only
  // within one expression.
  const std::string& source_;
  int line_;
};

}  // namespace

void ScriptedInputSource::Press(std::int64_t frame, Vector2 position, int finger) {
  Schedule(frame, InputEvent::Touch(Type::TouchDown, finger, position));
}
void ScriptedInputSource::Move(std::int64_t frame, Vector2 position, int finger) {
  Schedule(frame, InputEvent::Touch(Type::TouchMove, finger, position));
}
void ScriptedInputSource::Release(std::int64_t frame, Vector2 position, int finger) {
  Schedule(frame, InputEvent::Touch(Type::TouchUp, finger, position));
}
void ScriptedInputSource::Cancel(std::int64_t frame, Vector2 position, int finger) {
  Schedule(frame, InputEvent::Touch(Type::TouchCancel, finger, position));
}
void ScriptedInputSource::MousePress(std::int64_t frame, Vector2 position, int button) {
  Schedule(frame, InputEvent::Mouse(Type::MouseDown, button, position));
}
void ScriptedInputSource::MouseMove(std::int64_t frame, Vector2 position) {
  Schedule(frame, InputEvent::Mouse(Type::MouseMove, 0, position));
}
void ScriptedInputSource::MouseRelease(std::int64_t frame, Vector2 position, int button) {
  Schedule(frame, InputEvent::Mouse(Type::MouseUp, button, position));
}
void ScriptedInputSource::MoveStick(std::int64_t frame, Vector2 position) {
  Schedule(frame, InputEvent::Stick(position));
}
void ScriptedInputSource::KeyDown(std::int64_t frame, KeyCode key) {
  Schedule(frame, InputEvent::Key(Type::KeyDown, key));
}
void ScriptedInputSource::KeyUp(std::int64_t frame, KeyCode key) { Schedule(frame, InputEvent::Key(Type::KeyUp, key)); }
void ScriptedInputSource::TypeText(std::int64_t frame, std::string text) {
  Schedule(frame, InputEvent::Typed(std::move(text)));
}

void ScriptedInputSource::MouseWheel(std::int64_t frame, Vector2 delta) { Schedule(frame, InputEvent::Wheel(delta)); }

void ScriptedInputSource::Compose(std::int64_t frame, std::string text) {
  Schedule(frame, InputEvent::Composing(std::move(text)));
}

void ScriptedInputSource::Schedule(std::int64_t frame, InputEvent event) {
  // A multimap keeps equal keys in insertion order.
  events_.emplace(frame, std::move(event));
}

void ScriptedInputSource::LoadScript(std::string_view text, const std::string& sourceName) {
  std::vector<std::pair<std::int64_t, InputEvent>> parsed;
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a '\n'; the text is then emptied, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    std::string_view probe = line;
    std::string_view first = NextWord(probe);
    // Blank and comment lines are skipped only after being counted, so reported line numbers match
    // the file.
    if (first.empty() || first.front() == '#') continue;
    parsed.push_back(LineParser(sourceName, lineNumber).Parse(line));
  }
  // Adds to what is already scheduled; within one frame, earlier events come first and the
  // script's follow in line order.
  for (auto& [frame, e] : parsed) Schedule(frame, std::move(e));
}

void ScriptedInputSource::LoadFile(const std::filesystem::path& path) {
  auto fail = [&](const std::string& reason) { throw InputScriptError(path.string(), 0, reason); };
  // Non-blocking, so that a FIFO fails the type check below instead of waiting for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fail(std::string("cannot open the input script: ") + std::strerror(errno));
  // Closes the descriptor on every way out, including the exceptions from `fail` and LoadScript.
  // It is made after the open check, so it holds a valid descriptor.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asks about the open descriptor, not the path, so the checks concern the same file that is read
  // below.
  if (::fstat(fd, &info) != 0) fail(std::string("cannot read the input script: ") + std::strerror(errno));
  // Opening a folder for reading succeeds, so it has to be caught here.
  if (S_ISDIR(info.st_mode)) fail("is a folder; the input script must be a file");
  if (!S_ISREG(info.st_mode)) fail("is not a regular file (a FIFO, socket or device); the input script must be a file");
  if (info.st_size > static_cast<off_t>(kMaxScriptBytes))
    fail("is " + std::to_string(info.st_size) + " bytes; an input script may have at most " +
         std::to_string(kMaxScriptBytes));

  // Reads past the limit by at most one chunk, in case the file grew since it was looked at.
  std::string text;
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A signal interrupted the read before any data came; it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(std::string("cannot read the input script: ") + std::strerror(errno));
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    if (text.size() > kMaxScriptBytes)
      fail("is over " + std::to_string(kMaxScriptBytes) + " bytes, the most an input script may have");
  }
  LoadScript(text, path.string());
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& events) {
  const std::int64_t now = Time::frameCount();
  // The first event after the current frame: with events at 3, 5, 5 and 8 and `now` at 5, the
  // first three go out and 8 stays. Frames that were skipped are caught up the same way, in frame
  // order.
  auto end = events_.upper_bound(now);
  for (auto it = events_.begin(); it != end; ++it) events.push_back(std::move(it->second));
  // Only the events were moved from, not their keys, so the range can still be erased; this is
  // what keeps an event from being delivered twice.
  events_.erase(events_.begin(), end);
}

}  // namespace roll
