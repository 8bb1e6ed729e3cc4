// Collects the log's warnings and errors for a test's life, and restores the sink after.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace tr::test {

struct LogCapture {
  LogCapture() {
    previous = set_log_sink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::error) errors.emplace_back(m);
      if (level == LogLevel::warning) warnings.emplace_back(m);
    });
  }
  ~LogCapture() { set_log_sink(previous); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> errors, warnings;
  LogSink previous;
};

}  // namespace tr::test
