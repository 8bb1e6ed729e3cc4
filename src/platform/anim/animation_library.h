// AnimationLibrary: clips and controllers by name, each loaded from assets/anim/NAME.json the
// first time it is asked for and kept for the engine's life (a failure is kept too, so a bad
// file is reported once). Owned by the Engine, which provides it to the scenes' context.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/clip.h"
#include "platform/anim/controller.h"

namespace tr {

class AnimationLibrary {
 public:
  // `dir` holds the files; empty: only what is added from text.
  explicit AnimationLibrary(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // Null if it cannot be had; then `error` (if given) says why, naming the file and field.
  std::shared_ptr<const AnimationClip> clip(std::string_view name, std::string* error = nullptr);
  std::shared_ptr<const AnimatorController> controller(std::string_view name,
                                                       std::string* error = nullptr);

  // Adds one from text under `name`, replacing any of that name (tests, tools). Returns the
  // error, empty if none.
  std::string add_clip(const std::string& name, std::string_view json_text);
  std::string add_controller(const std::string& name, std::string_view json_text);

 private:
  template <class T>
  struct Entry {
    std::shared_ptr<const T> value;
    std::string error;
  };
  // Reads NAME.json below dir_; false with `error` set if it cannot.
  bool read(std::string_view name, std::string& label, std::string& text, std::string& error);

  std::filesystem::path dir_;
  std::map<std::string, Entry<AnimationClip>, std::less<>> clips_;
  std::map<std::string, Entry<AnimatorController>, std::less<>> controllers_;
};

}  // namespace tr
