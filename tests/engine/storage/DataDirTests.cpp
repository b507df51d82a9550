/*
 * Checks where the data folder is placed and how it is created. The location tests set
 * XDG_DATA_HOME and HOME through EnvOverride, which restores them after each case; the creation
 * tests work in a temporary folder.
 */
#include "engine/storage/DataDir.h"

#include "tests/engine/storage/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

namespace roll {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Sets or unsets an environment variable for its lifetime.
class EnvOverride {
public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    // A null value unsets the variable, which differs from setting it to an empty string.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvOverride() { saved_ ? setenv(name_, saved_->c_str(), 1) : unsetenv(name_); }
  // A copy would restore the variable a second time, possibly over a later change.
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DefaultDataDir, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An XDG path that is unset, empty or relative falls back to HOME; if HOME is unset or relative
  // too, the result is an empty path.
  const Case cases[] = {
      {"/srv/data", "/home/rolly", "/srv/data/rollrace"},
      {nullptr, "/home/rolly", "/home/rolly/.local/share/rollrace"},
      {"", "/home/rolly", "/home/rolly/.local/share/rollrace"},
      {"relative/data", "/home/rolly", "/home/rolly/.local/share/rollrace"},
      {nullptr, "relative-home", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EnvOverride xdg("XDG_DATA_HOME", c.xdg);
    EnvOverride home("HOME", c.home);
    EXPECT_EQ(DefaultDataDir(), fs::path(c.expected))
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

TEST(EnsureDataDir, CreatesParentsAndAPrivateFolder) {
  TempDir temp;
  const fs::path dir = temp.path() / "share" / "more" / "rollrace";
  std::string error;
  ASSERT_TRUE(EnsureDataDir(dir, &error)) << error;
  EXPECT_TRUE(fs::is_directory(dir));

  struct stat info {};
  ASSERT_EQ(stat(dir.c_str(), &info), 0);
  // The mask drops the file type but keeps the special bits, so none of those may be set either.
  EXPECT_EQ(info.st_mode & 07777, 0700u);

  EXPECT_TRUE(EnsureDataDir(dir, &error)) << "an existing folder is fine: " << error;
}

TEST(EnsureDataDir, FailsWithAReason) {
  TempDir temp;
  test::WriteFile(temp.path() / "rollrace", "not a folder");
  test::WriteFile(temp.path() / "file", "not a folder");
  // A file where the folder should be, a file where its parent should be, and no path.
  const fs::path bad[] = {temp.path() / "rollrace", temp.path() / "file" / "rollrace", fs::path()};
  for (const fs::path& dir : bad) {
    std::string error;
    EXPECT_FALSE(EnsureDataDir(dir, &error)) << dir;
    EXPECT_FALSE(error.empty()) << dir;
  }
  // The reason is optional: a null pointer must still give a plain false.
  EXPECT_FALSE(EnsureDataDir(fs::path(), nullptr));
}

}  // namespace
}  // namespace roll
