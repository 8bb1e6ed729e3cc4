/*
 * Turns service calls into JSON lines appended to an EventLog. Both services write through record;
 * the social one does so only once init has found the log writable, while visibility changes go to
 * the stored callback and are not logged.
 */
#include "platform/app/social.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/app/event_log.h"

namespace tr {

namespace {
void record(EventLog& log, const char* service, const char* event,
            nlohmann::ordered_json extra = {}) {
  nlohmann::ordered_json line = {{"service", service}, {"event", event}};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  line["time_ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  // The default extra is null rather than an object and is skipped; keys of an object overwrite
  // equal ones already in the line.
  if (extra.is_object()) line.update(extra);
  log.append(line.dump());
}
}  // namespace

void SocialService::init(InitCallback on_init, VisibilityCallback on_visibility) {
  on_visibility_ = std::move(on_visibility);
  initialized_ = log_.writable();
  if (initialized_) record(log_, "social", "init");
  // Runs even when the log cannot be written, so a caller learns the outcome from is_initialized.
  if (on_init) on_init();
}

void SocialService::activate_app() {
  if (initialized_) record(log_, "social", "activate_app");
}

void SocialService::log_app_event(const std::string& name,
                                  const std::map<std::string, std::string>& params) {
  if (!initialized_) return;
  record(log_, "social", "app_event", {{"name", name}, {"params", params}});
}

void SocialService::notify_visibility(bool shown) {
  if (on_visibility_) on_visibility_(shown);
}

void StatisticsService::initialize() {
  if (initialized_) return;
  initialized_ = true;
  record(log_, "statistics", "initialize");
}

}  // namespace tr
