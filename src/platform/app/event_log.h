// EventLog: the record of what the social and statistics services were asked to send, one JSON
// object per line in <data dir>/events.jsonl (in memory only when there is no data dir). Owned
// by the engine; written when a service reports an event. Nothing here leaves the machine.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tr {

class EventLog {
 public:
  EventLog() = default;  // in memory only
  explicit EventLog(std::filesystem::path file) : file_(std::move(file)) {}

  // True when events can be kept: always in memory, else the file opens for appending (its
  // directory is made if needed).
  bool writable() const;
  // Appends one event, given as a single-line JSON object. It is always kept in memory; false
  // if the file could not be written (warned about once).
  bool append(const std::string& json_line);

  const std::vector<std::string>& lines() const { return lines_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::vector<std::string> lines_;
  bool warned_ = false;
};

}  // namespace tr
