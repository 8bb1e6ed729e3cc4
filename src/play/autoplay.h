// Autoplay: a bot that plays by touches through the same path as a finger, reading the scene
// as a player sees it: what stands on the road ahead, as each object describes itself (what it
// does, where it turns, which way it blows), where its hair lies, and how the sliding things
// move as it watches them. Called by the play session before every fixed step; its touches go
// into the input system as a finger's do.
//   straight  one press to start, then no steering
//   collect   steers for balm and stickmen and keeps its hair away from scissors and trimmers
//   reckless  steers into the cutters
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/road_object.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace tr {

class Scene;
class GameObject;
class InputSystem;
class player;

class Autoplay {
 public:
  enum class Strategy { straight, collect, reckless };

  explicit Autoplay(Strategy strategy) : strategy_(strategy) {}
  static std::unique_ptr<Autoplay> make(const std::string& name);

  void step(Scene& scene, long long step, InputSystem& input);

 private:
  struct Thing {
    Ref<GameObject> object;  // things go (balm picked up, cutters passed) between scans
    RoadObjectView view;     // as it described itself when the scan found it
    float weight;            // > 0 seek, < 0 avoid
    Vec3 last{0};            // where it was one step ago, for its speed
    float speed_x = 0;       // sideways motion per step, as seen
    bool seen = false;
  };
  // Where the hair lies this step: its z range (with the runner's body) and its segments.
  struct HairView {
    float lo = 0, hi = 0;
    float spacing = 0;
    std::vector<Vec3> segments;
    float x_at(float z, float fallback) const;
  };

  void scan(Scene& scene);
  void watch_motion();
  HairView look_at_hair(const player& runner) const;
  float choose_x(const Vec3& runner, const HairView& hair) const;
  float wind_shift(float z, const HairView& hair) const;
  bool screen_point_for(Scene& scene, float ground_x, Vec2& out) const;

  Strategy strategy_;
  std::vector<Thing> things_;
  struct Dryer {
    Ref<Component> component;
    const RoadObject* road_object;  // the component itself, while it lives
  };
  std::vector<Dryer> dryers_;
  long long next_scan_ = 0;
  bool down_ = false;
  int last_mode_ = -1;
  float anchor_ground_x_ = 0;
  float anchor_runner_x_ = 0;
  Vec2 finger_{360, 400};
};

}  // namespace tr
