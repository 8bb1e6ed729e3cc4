/*
 * Sends each message to the installed sink or, without one, to standard error with a prefix for
 * its level.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <utility>

namespace tr {

namespace {
LogSink g_sink;
bool g_verbose = false;

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::info:
      return "";
    case LogLevel::warning:
      return "warning: ";
    case LogLevel::error:
      return "error: ";
  }
  return "";
}
}  // namespace

void log(LogLevel level, std::string_view message) {
  // The sink comes before the verbose check, so it also receives info messages that standard error
  // would drop.
  if (g_sink) {
    g_sink(level, message);
    return;
  }
  if (level == LogLevel::info && !g_verbose) return;
  // A string_view need not end in a null character, so its length is passed along.
  std::fprintf(stderr, "tressrun: %s%.*s\n", prefix(level), static_cast<int>(message.size()),
               message.data());
}

LogSink set_log_sink(LogSink sink) {
  return std::exchange(g_sink, std::move(sink));
}
void set_log_verbose(bool verbose) {
  g_verbose = verbose;
}

}  // namespace tr
