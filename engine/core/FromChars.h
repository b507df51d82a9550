#pragma once

#include <charconv>
#include <system_error>
#include <type_traits>

namespace roll {

namespace detail {
/// `std::from_chars` for float and double in the general format, for standard libraries that
/// lack it (Emscripten's libc++ 14): the same accepted text (an optional '-', no leading space
/// or '+', "inf" and "nan", no "0x"), `ptr` past the number, `result_out_of_range` leaving
/// `value` as it was.
std::from_chars_result FromCharsFloating(const char* first, const char* last, float& value);
std::from_chars_result FromCharsFloating(const char* first, const char* last, double& value);
}  // namespace detail

/// `std::from_chars` for any arithmetic type on every standard library the engine builds with.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  static_assert(std::is_arithmetic_v<T>);
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::from_chars(first, last, value);
#else
  if constexpr (std::is_floating_point_v<T>)
    return detail::FromCharsFloating(first, last, value);
  else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace roll
