// The test programs' main: GoogleTest's own, except that on CI (CI set in the environment) a
// test that skips itself fails. A skip says the machine lacks something a test needs (a GL
// context, a font, a sound device); on a developer's machine that is worth a note, but a CI
// run that skips has not checked what it reports green.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace {

bool OnCi() {
  const char* ci = std::getenv("CI");
  if (!ci) return false;
  const std::string_view v(ci);
  return !v.empty() && v != "0" && v != "false";
}

class SkipFailsOnCi : public ::testing::EmptyTestEventListener {
  // Listeners hear of a test's end in reverse order, so this one comes before the printer,
  // which then reports the test as failed instead of skipped.
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (info.result()->Skipped()) ADD_FAILURE() << "skipped on CI (CI is set): the run must not pass without it";
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The game follows the system's language; tests read the source language whatever the
  // machine's locale, and those of other languages choose them.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) unsetenv(name);
  if (OnCi()) ::testing::UnitTest::GetInstance()->listeners().Append(new SkipFailsOnCi);
  return RUN_ALL_TESTS();
}
