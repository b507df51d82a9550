// The engine's stand-ins for library parts some platforms lack: they must behave as the
// standard ones do wherever both exist.
#include "engine/core/Coroutine.h"
#include "engine/core/FromChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace roll {
namespace {

template <class T>
void ExpectSameAsStandard(const std::string& text) {
  SCOPED_TRACE(text);
  const char* first = text.data();
  const char* last = first + text.size();
  T ours = 7, standard = 7;
  const auto a = detail::FromCharsFloating(first, last, ours);
  const auto b = std::from_chars(first, last, standard);
  EXPECT_EQ(a.ptr - first, b.ptr - first);
  EXPECT_EQ(a.ec, b.ec);
  if (std::isnan(standard)) {
    EXPECT_TRUE(std::isnan(ours));
  } else {
    EXPECT_EQ(std::memcmp(&ours, &standard, sizeof(T)), 0) << ours << " vs " << standard;
  }
}

TEST(FromChars, FloatingTextReadsAsTheStandardReadsIt) {
  const char* cases[] = {
      "0",
      "-0",
      "1.5",
      "150.5",
      ".5",
      "5.",
      "-2.25e3",
      "1e-3",
      "3.4028235e38",
      "1.7976931348623157e308",
      "0.1",
      "123456789.123456789",
      "1e",
      "1e+",
      "2.5x",
      "12 34",
      "inf",
      "-infinity",
      "nan",
      "NaN",
      "nan(1)",
      "0x10",
      "-0x1p3",
      "+1",
      " 1",
      "",
      "-",
      ".",
      "e5",
      "x",
      "1e999",
      "-1e999",
      "1e-999",
  };
  for (const char* c : cases) {
    ExpectSameAsStandard<double>(c);
    ExpectSameAsStandard<float>(c);
  }
}

TEST(FromChars, StopsAtTheEndOfTheRangeNotAtTheEndOfTheString) {
  const std::string text = "2.5e3";
  double value = 0;
  const auto r = detail::FromCharsFloating(text.data(), text.data() + 3, value);  // "2.5"
  EXPECT_EQ(r.ec, std::errc());
  EXPECT_EQ(r.ptr, text.data() + 3);
  EXPECT_EQ(value, 2.5);
}

TEST(FromChars, WholeNumbersGoToTheStandardLibrary) {
  const std::string text = "-42z";
  int value = 0;
  const auto r = FromChars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(value, -42);
  EXPECT_EQ(r.ptr, text.data() + 3);
}

// A coroutine written with the std names the header provides, suspending and resuming.
struct Steps {
  struct promise_type {
    int* counter = nullptr;
    Steps get_return_object() { return Steps{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

Steps Count(int& counter) {
  ++counter;
  co_await std::suspend_always{};
  ++counter;
  co_await std::suspend_never{};
  ++counter;
}

TEST(Coroutine, StandardNamesSuspendAndResume) {
  int counter = 0;
  Steps steps = Count(counter);
  EXPECT_EQ(counter, 0);  // suspended before its body
  steps.handle.resume();
  EXPECT_EQ(counter, 1);
  steps.handle.resume();
  EXPECT_EQ(counter, 3);
  EXPECT_TRUE(steps.handle.done());
  steps.handle.destroy();
  EXPECT_FALSE(std::noop_coroutine().done());
}

}  // namespace
}  // namespace roll
