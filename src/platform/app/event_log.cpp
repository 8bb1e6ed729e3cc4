#include "platform/app/event_log.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/core/log.h"

namespace tr {

namespace fs = std::filesystem;

namespace {
bool open_for_append(const fs::path& file, std::ofstream& out) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  out.open(file, std::ios::app | std::ios::binary);
  return static_cast<bool>(out);
}
}  // namespace

bool EventLog::writable() const {
  if (file_.empty()) return true;
  std::ofstream out;
  return open_for_append(file_, out);
}

bool EventLog::append(const std::string& json_line) {
  lines_.push_back(json_line);
  if (file_.empty()) return true;
  std::ofstream out;
  bool ok = open_for_append(file_, out);
  if (ok) {
    out << json_line << '\n';
    out.flush();
    ok = static_cast<bool>(out);
  }
  if (!ok && !warned_) {
    warned_ = true;
    log_warning("cannot write events to " + file_.string() + ": " + std::strerror(errno));
  }
  return ok;
}

}  // namespace tr
