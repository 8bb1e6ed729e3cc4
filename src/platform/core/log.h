// Logging to standard error. A sink can be installed so tests and the trace can read messages.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tr {

enum class LogLevel { info, warning, error };

void log(LogLevel level, std::string_view message);
inline void log_info(std::string_view m) {
  log(LogLevel::info, m);
}
inline void log_warning(std::string_view m) {
  log(LogLevel::warning, m);
}
inline void log_error(std::string_view m) {
  log(LogLevel::error, m);
}

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink; an empty sink restores standard error. Returns the previous one.
LogSink set_log_sink(LogSink sink);
// Info messages are dropped unless verbose (warnings and errors always pass).
void set_log_verbose(bool verbose);

}  // namespace tr
