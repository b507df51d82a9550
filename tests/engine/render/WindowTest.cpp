/*
 * Checks that opening a window without a display fails with a useful reason, given to the caller
 * or else logged. EnvUnset hides the variables that could lead to a display or choose a driver.
 */
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace roll;

namespace {

// Unsets a variable for the test's life and puts it back afterwards.
class EnvUnset {
public:
  explicit EnvUnset(const char* name) : name_(name) {
    // Copied into a string before unsetenv, since the pointer from getenv may not survive the
    // change.
    if (const char* v = std::getenv(name)) old_ = v;
    unsetenv(name);
  }
  ~EnvUnset() {
    // A variable that was not set before stays unset.
    if (old_) setenv(name_, old_->c_str(), 1);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

// SDL would quietly open an invisible window instead of failing.
TEST(Window, WithoutADisplayOpeningFailsAndPointsToHeadless) {
  EnvUnset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
  log::Capture capture;
  std::string error;
  EXPECT_EQ(Window::Open({}, &error), nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
  EXPECT_FALSE(capture.Contains(log::Level::Error, "platform", "")) << "the caller reports the reason it took";
  EXPECT_EQ(Window::current(), nullptr);

  EXPECT_EQ(Window::Open({}), nullptr);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "platform", "--headless")) << "a reason nobody takes is logged";
}
