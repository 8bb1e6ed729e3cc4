#include "platform/app/event_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"

namespace tr {

namespace fs = std::filesystem;

namespace {
// A link in the log's place is not followed: the game writes inside its data dir only.
int open_for_append(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}
}  // namespace

bool EventLog::writable() const {
  if (file_.empty()) return true;
  const int fd = open_for_append(file_);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

bool EventLog::append(const std::string& json_line) {
  lines_.push_back(json_line);
  if (file_.empty()) return true;
  int error = 0;
  const int fd = open_for_append(file_);
  if (fd < 0) {
    error = errno;
  } else {
    // One write per line: with O_APPEND the lines of two processes never interleave.
    const std::string line = json_line + '\n';
    errno = EIO;  // what a short write leaves to report
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) error = errno;
    ::close(fd);
  }
  if (error != 0 && !warned_) {
    warned_ = true;
    log_warning("cannot write events to " + file_.string() + ": " + std::strerror(error));
  }
  return error == 0;
}

}  // namespace tr
