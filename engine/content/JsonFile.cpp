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
  // Only a view is kept, so the text must outlive the scanner.
  explicit Scanner(std::string_view text) : t_(text) {}

  std::size_t pos() const { return p_; }
  bool done() const { return p_ >= t_.size(); }
  // Yields a zero character at the end, so comparisons with punctuation fail there instead of
  // reading past the text.
  char peek() const { return done() ? '\0' : t_[p_]; }

  void SkipSpace() {
    while (!done() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) ++p_;
  }
  // Leading space is consumed even when the character does not match, so a following `peek` sees
  // the next token.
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
          // Encodes the code point as UTF-8. For example 00E9 takes the two-byte form: 0xC0 | 3
          // gives C3 and 0x80 | 0x29 gives A9.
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
        // Covers the quote, the backslash and the slash, which stand for themselves after a
        // backslash.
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
    // A plain value ends the loop after one pass because depth stays 0. For `[1,{"a":2}]` depth
    // goes 1, 2, 1, 0 and the cursor stops just after the last bracket. Strings are read whole, so
    // brackets inside them do not count.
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
  // Runs one step past the last character so that the final token is stored too. "/a~1b/0" gives
  // "a/b" and "0"; an empty pointer has no tokens and means the root.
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

// Works on one character at a time, so the tilde of an escape just written is not escaped again:
// "~/" becomes "~0~1".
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
std::string ChildPointer(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

int LineOfOffset(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

int LineOfPointer(std::string_view text, std::string_view pointer) {
  Scanner s(text);
  // Each token moves the cursor one level down, to the start of the chosen member or element.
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
      // At most nine digits are accepted, so the conversion below can neither throw nor overflow.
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
      // A plain value has no children, so the remaining tokens cannot be followed.
      return 0;
    }
  }
  s.SkipSpace();
  if (s.done()) return 0;
  return LineOfOffset(text, s.pos());
}

namespace {

// JSON values nested deeper than this are refused; no content file comes near it.
constexpr int kMaxJsonDepth = 512;

std::string WithoutPrefix(std::string what) {
  // nlohmann's messages start with "[json.exception.parse_error.101] ".
  auto close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

// The library's DOM builder, with every fault of the text (malformed JSON, a number too large
// for a double, nesting too deep) thrown as a ContentError at its line.
class Builder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
  Builder(nlohmann::json& root, const JsonFile& file) : json_sax_dom_parser(root), file_(file) {}

  // `sax_parse` is a template over the handler type, so these methods hide the base's and get
  // called without being virtual. Each start must count up and each end count down, or the depth
  // drifts.
  bool start_object(std::size_t n) {
    Deeper();
    return json_sax_dom_parser::start_object(n);
  }
  bool end_object() {
    --depth_;
    return json_sax_dom_parser::end_object();
  }
  bool start_array(std::size_t n) {
    Deeper();
    return json_sax_dom_parser::start_array(n);
  }
  bool end_array() {
    --depth_;
    return json_sax_dom_parser::end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string&, const Exception& e) {
    Throw(position, WithoutPrefix(e.what()));
    return false;
  }

private:
  void Deeper() {
    // Level 513 is refused before the base class adds it to the tree. The added 1 cancels the 1
    // that `Throw` takes off.
    if (++depth_ > kMaxJsonDepth)
      Throw(OffsetOfDepth(file_.text, kMaxJsonDepth + 1) + 1,
            "values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  // Where the text first opens its n-th nested array or object.
  static std::size_t OffsetOfDepth(std::string_view text, int n) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (inString) {
        // Skips the escaped character, so an escaped quote does not end the string.
        if (c == '\\')
          ++i;
        else if (c == '"')
          inString = false;
      } else if (c == '"') {
        inString = true;
      } else if (c == '[' || c == '{') {
        if (++depth == n) return i;
      } else if (c == ']' || c == '}') {
        --depth;
      }
    }
    return 0;
  }
  [[noreturn]] void Throw(std::size_t position, const std::string& reason) const {
    // The parser's position counts the bytes already read, so the last one read is at position -
    // 1. Zero is kept as it is, since subtracting would wrap around.
    const int line = LineOfOffset(file_.text, position > 0 ? position - 1 : 0);
    throw ContentError(file_.name, "", reason, line);
  }

  const JsonFile& file_;
  int depth_ = 0;
};

}  // namespace

std::shared_ptr<const JsonFile> JsonFile::Parse(std::string text, std::string name) {
  auto f = std::make_shared<JsonFile>();
  // Name and text must be in place before parsing, because `Builder` refers to this object and
  // takes both from it when it throws.
  f->name = std::move(name);
  f->text = std::move(text);
  Builder builder(f->root, *f);
  try {
    nlohmann::json::sax_parse(f->text, &builder);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(f->name, "", WithoutPrefix(e.what()));
  }
  return f;
}

void JsonFile::Fail(const std::string& pointer, const std::string& reason) const {
  throw ContentError(name, pointer, reason, LineOfPointer(text, pointer));
}

}  // namespace roll
