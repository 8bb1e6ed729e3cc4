// An advisory lock on the data directory, held for the life of the object, so that one process
// at a time keeps its progress there. The engine takes it at start; a process that cannot have
// it reads the data but writes none. The system drops the lock when the process ends, however
// it ends.
#pragma once

#include <filesystem>
#include <string>

namespace tr {

class DataDirLock {
 public:
  // Takes the lock on `dir`, making the directory if it is missing. Never waits.
  explicit DataDirLock(const std::filesystem::path& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Not held because another process holds it (rather than a fault of the directory).
  bool in_use() const { return in_use_; }
  // Why it is not held: "another tressrun is using it", or the system's reason.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool in_use_ = false;
  std::string problem_;
};

}  // namespace tr
