#include "engine/core/FromChars.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace roll::detail {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// strtod reads the same general format as from_chars, with three differences dealt with
// here: it skips leading space and takes '+', and it reads "0x" as hexadecimal. It follows the
// C locale, which the engine never changes.
template <class T, class Reader>
std::from_chars_result Parse(const char* first, const char* last, T& value, Reader parse) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || !(IsDigit(*p) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
    return {first, std::errc::invalid_argument};
  std::string text(first, last);  // strtod needs the end of the text marked
  const std::size_t digits = static_cast<std::size_t>(p - first);
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text.resize(digits + 1);
  char* end = nullptr;
  errno = 0;
  const T parsed = parse(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  // Too large for T, or so small that nothing but zero is left.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {ptr, std::errc::result_out_of_range};
  value = parsed;
  return {ptr, std::errc()};
}

}  // namespace

std::from_chars_result FromCharsFloating(const char* first, const char* last, float& value) {
  return Parse(first, last, value, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::from_chars_result FromCharsFloating(const char* first, const char* last, double& value) {
  return Parse(first, last, value, [](const char* s, char** end) { return std::strtod(s, end); });
}

}  // namespace roll::detail
