#include "play/autoplay.h"

#include <cmath>

#include "common/spinmode.h"
#include "common/tags.h"
#include "platform/app/engine.h"
#include "platform/physics/raycast.h"
#include "platform/render/camera.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "runner/player.h"

namespace tr {

namespace {

// The screen row the bot's finger works on: low on the screen, as a thumb would.
constexpr float kFingerRow = 400;
constexpr float kLookAhead = 28;
constexpr int kRescanSteps = 15;

struct Interest {
  const char* kind;
  float collect;   // weight for the collect strategy
  float reckless;  // weight for the reckless strategy
};
constexpr Interest kInterests[] = {
    {"scissors", -6, 6}, {"trimmer", -6, 6},    {"dryer", -2, 0},
    {"balzam", 4, -1},   {"stickman", 1.5f, 0},
};

Camera* main_camera(Scene& scene) {
  GameObject* g = scene.find_with_tag(tags::MainCamera);
  return g ? g->get_component<Camera>() : nullptr;
}

}  // namespace

std::unique_ptr<Autoplay> Autoplay::make(const std::string& name) {
  if (name == "straight") return std::make_unique<Autoplay>(Strategy::straight);
  if (name == "collect") return std::make_unique<Autoplay>(Strategy::collect);
  if (name == "reckless") return std::make_unique<Autoplay>(Strategy::reckless);
  return nullptr;
}

float Autoplay::weight_of(const Scene& scene, const Component& c) {
  const std::type_info* type = &typeid(c);
  const auto known = weights_.find(type);
  if (known != weights_.end()) return known->second;
  float w = 0;
  if (const auto* kind = scene.engine().registry().find(c))
    for (const Interest& i : kInterests)
      if (kind->name == i.kind) w = strategy_ == Strategy::collect ? i.collect : i.reckless;
  weights_.emplace(type, w);
  return w;
}

void Autoplay::scan(Scene& scene) {
  things_.clear();
  std::vector<Transform*> stack(scene.roots().begin(), scene.roots().end());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& g = t->game_object();
    if (!g.active_in_hierarchy()) continue;
    for (const auto& c : g.components())
      if (const float w = weight_of(scene, *c); w != 0) things_.push_back({Ref<GameObject>(&g), w});
    stack.insert(stack.end(), t->children().begin(), t->children().end());
  }
}

float Autoplay::choose_x(Scene& scene, const Vec3& runner) const {
  (void)scene;
  // Score a handful of lanes by what lies ahead in each; nearer things count more.
  float best_x = runner.x, best = -1e9f;
  for (int lane = 0; lane <= 8; ++lane) {
    const float x = -2.2f + lane * 0.55f;
    float score = -0.15f * std::abs(x - runner.x);  // prefer small moves
    for (const Thing& th : things_) {
      if (!th.object) continue;
      const Vec3 p = th.object->transform().position();
      const float ahead = p.z - runner.z;
      if (ahead < -1 || ahead > kLookAhead) continue;
      const float near = 1.0f - ahead / (kLookAhead + 1);
      const float dx = std::abs(p.x - x);
      const float reach = th.weight < 0 ? 1.3f : 0.9f;
      if (dx < reach) score += th.weight * near * (1.0f - dx / reach);
    }
    if (score > best) {
      best = score;
      best_x = x;
    }
  }
  return best_x;
}

bool Autoplay::screen_point_for(Scene& scene, float ground_x, Vec2& out) const {
  Camera* cam = main_camera(scene);
  if (!cam) return false;
  const Vec2 size = cam->viewport_size();
  const auto hit = raycast(scene, cam->screen_point_to_ray(Vec3(size.x * 0.5f, kFingerRow, 0)));
  if (!hit) return false;
  const Vec3 s = cam->world_to_screen_point(Vec3(ground_x, hit->point.y, hit->point.z));
  // Keep the finger on the screen; the steering clamps the runner anyway.
  out = Vec2(clamp(s.x, 1.0f, size.x - 1), kFingerRow);
  return true;
}

void Autoplay::step(Scene& scene, long long step, const Touch& touch) {
  GameObject* runner_object = scene.find_with_tag(tags::Player);
  player* runner = runner_object ? runner_object->get_component<player>() : nullptr;
  if (!runner) return;
  const int mode = runner->spinmode;
  if (mode == Ready) {
    // Tap to start (down now, up on a later step).
    if (!down_) {
      finger_ = Vec2(360, kFingerRow);
      touch(ScriptEvent::down, finger_);
      down_ = true;
    } else {
      touch(ScriptEvent::up, finger_);
      down_ = false;
    }
    last_mode_ = mode;
    return;
  }
  if (strategy_ == Strategy::straight || mode != Run) {
    if (down_ && mode != Run && mode != IntroSpin) {
      touch(ScriptEvent::up, finger_);
      down_ = false;
    }
    last_mode_ = mode;
    return;
  }
  if (step >= next_scan_) {
    scan(scene);
    next_scan_ = step + kRescanSteps;
  }
  const Vec3 pos = runner->transform().position();
  if (last_mode_ != Run || !down_) {
    // A fresh press once running takes the steering anchor where the finger lands.
    if (down_) touch(ScriptEvent::up, finger_);
    Vec2 p;
    if (!screen_point_for(scene, pos.x, p)) return;
    finger_ = p;
    touch(ScriptEvent::down, finger_);
    down_ = true;
    anchor_runner_x_ = pos.x;
    anchor_ground_x_ = pos.x;
    last_mode_ = mode;
    return;
  }
  const float target = choose_x(scene, pos);
  Vec2 p;
  if (screen_point_for(scene, anchor_ground_x_ + (target - anchor_runner_x_) / 1.25f, p) &&
      p != finger_) {
    finger_ = p;
    touch(ScriptEvent::move, finger_);
  }
  last_mode_ = mode;
}

}  // namespace tr
