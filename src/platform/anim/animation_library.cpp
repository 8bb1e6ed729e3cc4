/*
 * Loads clips and controllers by name and caches the outcome, success or failure. A lookup that
 * misses goes through read() for the text and then the matching parser, and the entry is stored
 * either way. Parsing a controller calls back into clip(), which touches only the clip map, so the
 * controller map is not changed in the middle of its own lookup. The add functions skip the files
 * and overwrite entries directly.
 */
#include "platform/anim/animation_library.h"

#include "platform/core/file_read.h"

namespace tr {

namespace {

// A name is a relative path below the directory, without ".." (no reaching outside it).
bool valid_name(std::string_view name) {
  // A leading slash is refused because joining an absolute path to the directory would discard the
  // directory. ".." counts only as a whole part: "a/../b" fails, "a..b" passes.
  if (name.empty() || name.front() == '/') return false;
  for (const auto& part : std::filesystem::path(name))
    if (part == "..") return false;
  return true;
}

}  // namespace

// `label` is filled even on failure: first the short form, then the real path once there is one.
// Callers put it before a parser's message, while `error` from here is already complete.
bool AnimationLibrary::read(std::string_view name, std::string& label, std::string& text,
                            std::string& error) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) about `"literal" + std::string`.
  const std::string quoted = std::string("\"").append(name).append("\"");
  label = std::string("anim/").append(name).append(".json");
  if (!valid_name(name)) {
    error = quoted + " is not a name of a file in assets/anim";
    return false;
  }
  if (dir_.empty()) {
    error = "no clip or controller named " + quoted;
    return false;
  }
  const std::filesystem::path file = dir_ / (std::string(name) + ".json");
  label = file.string();
  FileText read = read_file(file, kContentFileCap);
  if (!read.ok()) {
    error = label + ": " + read.message;
    return false;
  }
  text = std::move(read.text);
  return true;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(std::string_view name,
                                                            std::string* error) {
  // A cached failure is found here too, so changing the file on disk has no effect until
  // add_clip() replaces the entry.
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    Entry<AnimationClip> entry;
    std::string label, text;
    if (read(name, label, text, entry.error)) {
      std::string why;
      entry.value = parse_clip(text, std::string(name), why);
      if (!entry.value) entry.error = label + ": " + why;
    }
    it = clips_.emplace(std::string(name), std::move(entry)).first;
  }
  // Written on success as well, as an empty string, which clears any older text of the caller's.
  if (error) *error = it->second.error;
  return it->second.value;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view name,
                                                                       std::string* error) {
  auto it = controllers_.find(name);
  if (it == controllers_.end()) {
    Entry<AnimatorController> entry;
    std::string label, text;
    if (read(name, label, text, entry.error)) {
      std::string why;
      // Clips named by the states are loaded and cached during this call, even if the controller
      // then fails.
      entry.value = parse_controller(text, std::string(name), *this, why);
      if (!entry.value) entry.error = label + ": " + why;
    }
    it = controllers_.emplace(std::string(name), std::move(entry)).first;
  }
  if (error) *error = it->second.error;
  return it->second.value;
}

// Text that fails to parse leaves the existing entry alone. Controllers parsed earlier hold their
// own pointer to the old clip and go on playing it.
std::string AnimationLibrary::add_clip(const std::string& name, std::string_view json_text) {
  std::string why;
  auto clip = parse_clip(json_text, name, why);
  if (!clip) return "anim/" + name + ": " + why;
  clips_[name] = {std::move(clip), {}};
  return {};
}

// The states' clips are looked up now, so add them before the controller that uses them.
std::string AnimationLibrary::add_controller(const std::string& name, std::string_view json_text) {
  std::string why;
  auto c = parse_controller(json_text, name, *this, why);
  if (!c) return "anim/" + name + ": " + why;
  controllers_[name] = {std::move(c), {}};
  return {};
}

}  // namespace tr
