// Project-wide physics settings from assets/physics.json: the names of layers 0-31, which pairs
// of layers collide (every pair unless the file says otherwise), gravity, how slow and for how
// long a body must be before it sleeps, and the solver's passes per step. The Engine owns them,
// loads them with the content and provides them to the scenes' context; each scene's
// PhysicsWorld reads them there (or the defaults where nobody provides them).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/template.h"

namespace tr {

class PhysicsSettings {
 public:
  static constexpr int kLayers = 32;

  PhysicsSettings();

  // Reads a settings file. On any error the defaults stay and the errors name the file and the
  // field.
  std::vector<ContentError> load_file(const std::filesystem::path& file);
  std::vector<ContentError> load_text(const std::string& text, const std::string& file_label);

  // Layers outside 0-31 collide with nothing.
  bool collides(int a, int b) const;
  void set_collides(int a, int b, bool collide);
  // The layers that `layer` collides with, as a bit set.
  std::uint32_t collision_mask(int layer) const;

  const std::string& layer_name(int layer) const;
  // The layer of that name, or -1.
  int layer_named(std::string_view name) const;

  Vec3 gravity{0, -9.81f, 0};
  // A body below both speeds of its layer for sleep_time seconds goes to sleep, with everything
  // it touches or is jointed to. Bullet's own speeds unless the file names the layer.
  struct SleepSpeeds {
    float velocity = 0.8f;          // m/s
    float angular_velocity = 1.0f;  // rad/s
  };
  const SleepSpeeds& sleep_speeds(int layer) const;
  void set_sleep_speeds(int layer, const SleepSpeeds& speeds);
  float sleep_time = 2;
  // Passes of the contact and joint solver per step: fewer are cheaper, and joints stretch more.
  int solver_iterations = 10;
  // A simulated body's motion is swept (so it cannot pass through something thin between two
  // steps) only when it moves more than twice its own thinnest part and more than this (m) in
  // one step. Sweeping costs; colliders deep enough for what moves slower make it unneeded.
  float sweep_above = 0;

 private:
  std::array<std::uint32_t, kLayers> masks_;
  std::array<std::string, kLayers> names_;
  std::array<SleepSpeeds, kLayers> sleep_;
};

}  // namespace tr
