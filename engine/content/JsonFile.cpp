#include "engine/content/JsonFile.h"

#include "engine/content/ContentError.h"

#include <algorithm>
#include <vector>

namespace roll {
namespace {

// A small scanner over text already known to be valid JSON: enough to walk to a value and
// tell its line, without keeping positions for every value of every file.
class Scanner {
public:
  explicit Scanner(std::string_view text) : t_(text) {}

  std::size_t pos() const { return p_; }
  bool done() const { return p_ >= t_.size(); }
  char peek() const { return done() ? '\0' : t_[p_]; }

  void SkipSpace() {
    while (!done() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) ++p_;
  }
  bool Eat(char c) {
    SkipSpace();
    if (peek() != c) return false;
    ++p_;
    return true;
  }
  // Reads a string at the cursor (decoding the escapes object keys may hold).
  bool String(std::string& out) {
    SkipSpace();
    if (peek() != '"') return false;
    ++p_;
    out.clear();
    while (!done()) {
      char c = t_[p_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (done()) return false;
      char e = t_[p_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (p_ + 4 > t_.size()) return false;
          unsigned cp = static_cast<unsigned>(std::stoul(std::string(t_.substr(p_, 4)), nullptr, 16));
          p_ += 4;
          if (cp < 0x80) {
            out += static_cast<char>(cp);
          } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
          } else {
            // Surrogate pairs are rare in keys; they only need to compare unequal to plain
            // names, which any encoding here does.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
          }
          break;
        }
        default: out += e; break;
      }
    }
    return false;
  }
  // Skips one value of any kind, without recursion.
  void SkipValue() {
    SkipSpace();
    int depth = 0;
    std::string dummy;
    do {
      SkipSpace();
      char c = peek();
      if (c == '"') {
        if (!String(dummy)) return;
      } else if (c == '{' || c == '[') {
        ++depth;
        ++p_;
      } else if (c == '}' || c == ']') {
        --depth;
        ++p_;
      } else if (c == ',' || c == ':') {
        ++p_;
      } else if (done()) {
        return;
      } else {
        while (!done() && std::string_view(" \t\r\n,:]}").find(t_[p_]) == std::string_view::npos) ++p_;
      }
    } while (depth > 0);
  }

private:
  std::string_view t_;
  std::size_t p_ = 0;
};

std::vector<std::string> PointerTokens(std::string_view pointer) {
  std::vector<std::string> out;
  if (pointer.empty()) return out;
  std::size_t i = 1;  // the leading '/'
  std::string cur;
  for (; i <= pointer.size(); ++i) {
    if (i == pointer.size() || pointer[i] == '/') {
      out.push_back(cur);
      cur.clear();
    } else if (pointer[i] == '~' && i + 1 < pointer.size()) {
      cur += pointer[i + 1] == '1' ? '/' : '~';
      ++i;
    } else {
      cur += pointer[i];
    }
  }
  return out;
}

std::string EscapeToken(std::string_view key) {
  std::string s;
  for (char c : key) {
    if (c == '~')
      s += "~0";
    else if (c == '/')
      s += "~1";
    else
      s += c;
  }
  return s;
}

}  // namespace

std::string ChildPointer(const std::string& pointer, std::string_view key) { return pointer + "/" + EscapeToken(key); }
std::string ChildPointer(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

int LineOfOffset(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

int LineOfPointer(std::string_view text, std::string_view pointer) {
  Scanner s(text);
  for (const std::string& token : PointerTokens(pointer)) {
    s.SkipSpace();
    if (s.Eat('{')) {
      std::string key;
      bool found = false;
      while (!s.Eat('}')) {
        if (!s.String(key) || !s.Eat(':')) return 0;
        if (key == token) {
          found = true;
          break;
        }
        s.SkipValue();
        if (!s.Eat(',') && s.peek() != '}') return 0;
      }
      if (!found) return 0;
    } else if (s.Eat('[')) {
      std::size_t index = 0;
      if (token.empty() || token.size() > 9 || token.find_first_not_of("0123456789") != std::string::npos) return 0;
      const std::size_t want = std::stoul(token);
      bool found = false;
      while (!s.Eat(']')) {
        if (index == want) {
          found = true;
          break;
        }
        s.SkipValue();
        ++index;
        if (!s.Eat(',') && s.peek() != ']') return 0;
      }
      if (!found) return 0;
    } else {
      return 0;
    }
  }
  s.SkipSpace();
  if (s.done()) return 0;
  return LineOfOffset(text, s.pos());
}

std::shared_ptr<const JsonFile> JsonFile::Parse(std::string text, std::string name) {
  auto f = std::make_shared<JsonFile>();
  f->name = std::move(name);
  f->text = std::move(text);
  try {
    f->root = nlohmann::json::parse(f->text);
  } catch (const nlohmann::json::parse_error& e) {
    // nlohmann's message starts with "[json.exception.parse_error.101] ".
    std::string what = e.what();
    auto close = what.find("] ");
    if (close != std::string::npos) what = what.substr(close + 2);
    std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    throw ContentError(f->name, "", what, LineOfOffset(f->text, at));
  }
  return f;
}

void JsonFile::Fail(const std::string& pointer, const std::string& reason) const {
  throw ContentError(name, pointer, reason, LineOfPointer(text, pointer));
}

}  // namespace roll
