// Autoplay: a bot that plays by touches through the same path as a finger, reading the scene
// as a player sees it (where the hazards, balm and stickmen stand on the road ahead).
//   straight  one press to start, then no steering
//   collect   steers for balm and stickmen and away from scissors, trimmers and dryers
//   reckless  steers into the cutters
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "play/script.h"

namespace tr {

class Scene;
class GameObject;
class Component;

class Autoplay {
 public:
  using Touch = std::function<void(ScriptEvent::Kind, Vec2)>;
  enum class Strategy { straight, collect, reckless };

  explicit Autoplay(Strategy strategy) : strategy_(strategy) {}
  static std::unique_ptr<Autoplay> make(const std::string& name);

  void step(Scene& scene, long long step, const Touch& touch);
  // The runner x the bot wants for the road ahead (exposed for tests).
  float choose_x(Scene& scene, const Vec3& runner) const;

 private:
  struct Thing {
    Ref<GameObject> object;  // things go (balm picked up, cutters passed) between scans
    float weight;            // > 0 seek, < 0 avoid
  };
  void scan(Scene& scene);
  // The strategy's weight for a component of this type (0: of no interest), looked up in the
  // registry once per type.
  float weight_of(const Scene& scene, const Component& c);
  bool screen_point_for(Scene& scene, float ground_x, Vec2& out) const;

  Strategy strategy_;
  std::vector<Thing> things_;
  std::unordered_map<const std::type_info*, float> weights_;
  long long next_scan_ = 0;
  bool down_ = false;
  int last_mode_ = -1;
  float anchor_ground_x_ = 0;
  float anchor_runner_x_ = 0;
  Vec2 finger_{360, 400};
};

}  // namespace tr
