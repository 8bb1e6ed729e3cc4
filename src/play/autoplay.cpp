#include "play/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "common/spinmode.h"
#include "common/tags.h"
#include "flow/GameManager.h"
#include "platform/app/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/raycast.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "runner/hair.h"
#include "runner/player.h"

namespace tr {

namespace {

// The screen row the bot's finger works on, as a share of the view's height from the bottom: low
// on the screen, as a thumb would. A share, so a smaller window plays as the full-size view does.
constexpr float kFingerRow = 400.0f / 1280.0f;
// How far beyond the front of the hair the bot looks.
constexpr float kLookAhead = 28;
// Course objects come with the level: a look round now and then finds what the last one missed.
constexpr int kRescanSteps = 120;
// Half the width of road a cutter spoils for the hair (its blades plus a segment and a margin).
constexpr float kCutterReach = 1.3f;
constexpr float kPickupReach = 0.9f;

// How much each strategy wants to meet what an object does: > 0 seek, < 0 avoid, 0 ignore.
float weight(RoadEffect effect, Autoplay::Strategy strategy) {
  const bool collect = strategy == Autoplay::Strategy::collect;
  switch (effect) {
    case RoadEffect::cuts_hair:
      return collect ? -6 : 6;
    case RoadEffect::grows_hair:
      return collect ? 4 : -1;
    case RoadEffect::pays_coin:
      return collect ? 1.5f : 0;
    case RoadEffect::blows:
      return 0;  // not a goal: it bends the path instead (wind_shift)
  }
  return 0;
}

Camera* main_camera(Scene& scene) {
  GameObject* g = scene.find_with_tag(tags::MainCamera);
  return g ? g->get_component<Camera>() : nullptr;
}

// Where a thing seen at x, moving by v per step, will be after `steps`, turning at +-edge.
float sliding_x_after(float x, float v, float steps, float edge) {
  if (v == 0 || steps <= 0) return x;
  const float span = 2 * edge;
  float t = std::fmod(x + edge + v * steps, 2 * span);
  if (t < 0) t += 2 * span;
  return (t <= span ? t : 2 * span - t) - edge;
}

// The road's layers, as the steering reads the finger: loose bodies flying between the camera
// and the road must not move where the bot presses.
LayerMask ground_mask(Scene& scene) {
  GameObject* g = scene.find_with_tag(tags::GM);
  const GameManager* gm = g ? g->get_component<GameManager>() : nullptr;
  return gm ? gm->GroundMasklayers : LayerMask::all();
}

}  // namespace

std::unique_ptr<Autoplay> Autoplay::make(const std::string& name) {
  if (name == "straight") return std::make_unique<Autoplay>(Strategy::straight);
  if (name == "collect") return std::make_unique<Autoplay>(Strategy::collect);
  if (name == "reckless") return std::make_unique<Autoplay>(Strategy::reckless);
  return nullptr;
}

void Autoplay::scan(Scene& scene) {
  // Keep what was seen of things already known (a trimmer's motion), drop what has gone.
  std::unordered_map<const GameObject*, Thing> old;
  for (const Thing& th : things_)
    if (th.object) old.emplace(th.object.get(), th);
  things_.clear();
  dryers_.clear();
  std::vector<Transform*> stack(scene.roots().begin(), scene.roots().end());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& g = t->game_object();
    if (!g.active_in_hierarchy()) continue;
    for (const auto& c : g.components()) {
      const auto* road_object = dynamic_cast<const RoadObject*>(c.get());
      if (!road_object) continue;
      const RoadObjectView view = road_object->road_view();
      if (view.effect == RoadEffect::blows) {
        dryers_.push_back({Ref<Component>(c.get()), road_object});
        continue;
      }
      const float w = weight(view.effect, strategy_);
      if (w == 0) continue;
      const auto known = old.find(&g);
      things_.push_back(known != old.end() ? known->second : Thing{Ref<GameObject>(&g), view, w});
    }
    stack.insert(stack.end(), t->children().begin(), t->children().end());
  }
}

void Autoplay::watch_motion() {
  for (Thing& th : things_) {
    if (!th.object || th.view.turns_at == 0) continue;
    const Vec3 p = th.object->transform().position();
    if (th.seen) th.speed_x = p.x - th.last.x;
    th.last = p;
    th.seen = true;
  }
}

float Autoplay::HairView::x_at(float z, float fallback) const {
  float best = 1e9f, x = fallback;
  for (const Vec3& s : segments) {
    const float d = std::abs(s.z - z);
    if (d < best) {
      best = d;
      x = s.x;
    }
  }
  return best < 2 * spacing + 0.5f ? x : fallback;
}

Autoplay::HairView Autoplay::look_at_hair(const player& runner) const {
  HairView h;
  const Vec3 body = runner.transform().position();
  h.lo = h.hi = body.z;
  const hair* chain = runner.roothair.get();
  if (!chain) return h;
  h.spacing = chain->shown_length();
  for (const auto& seg : chain->hairbone) {
    if (!seg) continue;
    const Vec3 p = seg->transform().position();
    h.segments.push_back(p);
    h.lo = std::min(h.lo, p.z);
    h.hi = std::max(h.hi, p.z);
  }
  return h;
}

float Autoplay::wind_shift(float z, const HairView& hair) const {
  // Hair that passes a dryer's volume comes out bent downwind, and stays bent beyond it.
  const float reach = hair.hi - hair.lo;
  float shift = 0;
  for (const Dryer& dryer : dryers_) {
    if (!dryer.component) continue;
    // It bends the hair only inside its volume; the segments beyond keep the bend.
    const RoadObjectView view = dryer.road_object->road_view();
    const float dz = z - dryer.component->transform().position().z;
    if (dz <= 0 || dz > reach + view.blow_depth) continue;
    shift += view.blows_along.x * std::min(view.blow_depth, reach) * 0.8f;
  }
  return shift;
}

float Autoplay::choose_x(const Vec3& runner, const HairView& hair) const {
  const float pace = 0.25f;
  // What matters this step, worked out once: each thing's x where the bot will meet it, and
  // whether the hair lies beside it already (then moving sweeps the hair across it).
  struct Seen {
    bool cutter;
    bool beside;
    float weight, x, near;
    float hair_x;  // beside: where the hair is at the thing's z now
  };
  std::vector<Seen> seen;
  for (const Thing& th : things_) {
    if (!th.object) continue;
    const Vec3 p = th.object->transform().position();
    if (th.view.effect == RoadEffect::cuts_hair) {
      if (p.z < hair.lo - 1) continue;  // passed
      // Cutters meet the front of the hair first.
      const float ahead = p.z - hair.hi;
      if (ahead > kLookAhead) continue;
      float cx = p.x;
      if (th.view.turns_at != 0)
        cx = sliding_x_after(p.x, th.speed_x, std::max(0.0f, ahead) / pace, th.view.turns_at);
      if (ahead > 0)
        seen.push_back({true, false, th.weight, cx - wind_shift(p.z, hair),
                        1.0f - ahead / (kLookAhead + 1), 0});
      else
        seen.push_back({true, true, th.weight, cx, 1, hair.x_at(p.z, runner.x)});
      continue;
    }
    // Balm needs the body, stickmen fall to the hair or the body.
    const float ahead = p.z - (th.view.meets_body ? runner.z : hair.hi);
    if (p.z < runner.z - 1 || ahead > kLookAhead) continue;
    seen.push_back(
        {false, false, th.weight, p.x, 1.0f - std::max(0.0f, ahead) / (kLookAhead + 1), 0});
  }

  // Score a handful of lanes by what lies ahead in each; nearer things count more.
  float best_x = runner.x, best = -1e9f;
  for (int lane = 0; lane <= 8; ++lane) {
    const float x = -2.2f + lane * 0.55f;
    float score = -0.15f * std::abs(x - runner.x);  // prefer small moves
    for (const Seen& t : seen) {
      if (t.beside) {
        // Everything between where the hair is now and where it will be is swept.
        const float then = x + (t.hair_x - runner.x);
        const float lo = std::min(t.hair_x, then), hi = std::max(t.hair_x, then);
        const float gap = std::max({lo - t.x, t.x - hi, 0.0f});
        if (gap < kCutterReach) score += t.weight * (1.0f - gap / kCutterReach);
        continue;
      }
      const float reach = t.cutter ? kCutterReach : kPickupReach;
      const float dx = std::abs(t.x - x);
      if (dx < reach) score += t.weight * t.near * (1.0f - dx / reach);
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
  const float row = size.y * kFingerRow;
  const auto hit = raycast(scene, cam->screen_point_to_ray(Vec3(size.x * 0.5f, row, 0)),
                           std::numeric_limits<float>::infinity(), ground_mask(scene));
  if (!hit) return false;
  const Vec3 s = cam->world_to_screen_point(Vec3(ground_x, hit->point.y, hit->point.z));
  // Keep the finger on the screen; the steering clamps the runner anyway.
  out = Vec2(clamp(s.x, 1.0f, size.x - 1), row);
  return true;
}

void Autoplay::step(Scene& scene, long long step, InputSystem& input) {
  GameObject* runner_object = scene.find_with_tag(tags::Player);
  player* runner = runner_object ? runner_object->get_component<player>() : nullptr;
  if (!runner) return;
  const int mode = runner->mode();
  if (mode == Ready) {
    next_scan_ = 0;  // a new level: look round as soon as it runs
    // Tap to start (down now, up on a later step).
    if (!down_) {
      const Camera* cam = main_camera(scene);
      const Vec2 size = cam ? cam->viewport_size() : Vec2(720, 1280);
      finger_ = Vec2(size.x * 0.5f, size.y * kFingerRow);
      input.touch({TouchEvent::down, finger_});
      down_ = true;
    } else {
      input.touch({TouchEvent::up, finger_});
      down_ = false;
    }
    last_mode_ = mode;
    return;
  }
  if (strategy_ == Strategy::straight || mode != Run) {
    // Straight lifts its finger once the run has started and leaves the road to the runner;
    // the others hold it through the intro spin and let go when the run is over.
    if (down_ && (strategy_ == Strategy::straight || (mode != Run && mode != IntroSpin))) {
      input.touch({TouchEvent::up, finger_});
      down_ = false;
    }
    last_mode_ = mode;
    return;
  }
  if (step >= next_scan_) {
    scan(scene);
    next_scan_ = step + kRescanSteps;
  }
  watch_motion();
  const Vec3 pos = runner->transform().position();
  if (last_mode_ != Run || !down_) {
    // A fresh press once running takes the steering anchor where the finger lands.
    if (down_) input.touch({TouchEvent::up, finger_});
    Vec2 p;
    if (!screen_point_for(scene, pos.x, p)) return;
    finger_ = p;
    input.touch({TouchEvent::down, finger_});
    down_ = true;
    anchor_runner_x_ = pos.x;
    anchor_ground_x_ = pos.x;
    last_mode_ = mode;
    return;
  }
  const float target = choose_x(pos, look_at_hair(*runner));
  Vec2 p;
  if (screen_point_for(scene, anchor_ground_x_ + (target - anchor_runner_x_) / 1.25f, p) &&
      p != finger_) {
    finger_ = p;
    input.touch({TouchEvent::move, finger_});
  }
  last_mode_ = mode;
}

}  // namespace tr
