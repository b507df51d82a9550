#include "apps/rollrace/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

std::string CheckOutputFile(const fs::path& path) {
  if (path.empty()) return "no file name";
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return "not a regular file";
  } else if (errno != ENOENT) {
    return std::strerror(errno);
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "no folder " + folder.string();
  if (path.filename().empty() || path.filename() == "." || path.filename() == "..") return "not a file name";
  return {};
}

bool WriteOutputFile(const fs::path& path, std::string_view bytes, std::string& error) {
  error = CheckOutputFile(path);
  if (!error.empty()) return false;
  const fs::path hidden = "." + path.filename().string();
  std::string temp = (path.has_parent_path() ? path.parent_path() / hidden : hidden).string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  auto fail = [&](int code) {
    error = std::strerror(code);
    ::unlink(temp.c_str());
    return false;
  };
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int code = n < 0 ? errno : ENOSPC;
      ::close(fd);
      return fail(code);
    }
    done += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file 0600; an output is an ordinary file of the user's.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  (void)::fchmod(fd, 0666 & ~mask);
  if (::fsync(fd) != 0) {
    const int code = errno;
    ::close(fd);
    return fail(code);
  }
  if (::close(fd) != 0) return fail(errno);
  // The target may have changed while the run went on; it is checked again just before.
  if (std::string why = CheckOutputFile(path); !why.empty()) {
    ::unlink(temp.c_str());
    error = why;
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  return true;
}
