// Trigger timing: enter, stay and exit come on the very step the shapes start and stop
// overlapping, for every shape the game uses and every kind of body, checked against the overlap
// worked out by hand for each step's placement (the placement the step leaves the bodies at).
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "physics_fixture.h"

namespace tr::test {
namespace {

enum class ShapeKind { sphere, box, capsule };
enum class BodyKind { plain, kinematic, dynamic };
enum class Motion { crossing, grazing, stopping, teleported, removed, switched_off };

constexpr float kStep = 0.02f;
// A placement closer than this to a boundary could go either way (box margins, the
// penetration solver's tolerance): the paths below keep every step further away.
constexpr float kTolerance = 0.04f;

struct Part {
  ShapeKind kind;
  Vec3 dims;  // sphere: (radius); box: size; capsule: (radius, height end to end), along y
  Vec3 offset{0};
};

// Every shape here is axis-aligned: an aligned box (points and segments included) swept by a
// ball. Two of them overlap when the gap between their boxes is shorter than the two radii.
struct Core {
  Vec3 center, half;
  float radius;
};

Core core_of(const Part& p, const Vec3& at) {
  switch (p.kind) {
    case ShapeKind::sphere:
      return {at + p.offset, Vec3(0), p.dims.x};
    case ShapeKind::box:
      return {at + p.offset, p.dims * 0.5f, 0};
    case ShapeKind::capsule:
      return {at + p.offset, Vec3(0, p.dims.y * 0.5f - p.dims.x, 0), p.dims.x};
  }
  return {};
}

// Negative inside: how deep the shapes overlap; positive: how far apart they are.
float signed_distance(const Core& a, const Core& b) {
  const Vec3 gap = glm::abs(a.center - b.center) - (a.half + b.half);
  const float deepest = std::max({gap.x, gap.y, gap.z});
  const float apart = deepest > 0 ? glm::length(glm::max(gap, Vec3(0))) : deepest;
  return apart - a.radius - b.radius;
}

struct Shape {
  const char* name;
  std::vector<Part> parts;
};

const Shape kTriggers[] = {
    {"box trigger", {{ShapeKind::box, Vec3(2, 1.6f, 1.2f)}}},
    {"sphere trigger", {{ShapeKind::sphere, Vec3(0.9f, 0, 0)}}},
    {"capsule trigger", {{ShapeKind::capsule, Vec3(0.6f, 2.4f, 0)}}},
};
const Shape kVisitors[] = {
    {"sphere", {{ShapeKind::sphere, Vec3(0.4f, 0, 0)}}},
    {"box", {{ShapeKind::box, Vec3(0.6f, 0.8f, 0.5f)}}},
    {"capsule", {{ShapeKind::capsule, Vec3(0.3f, 1.2f, 0)}}},
    {"compound",
     {{ShapeKind::box, Vec3(0.5f), Vec3(-0.3f, 0, 0)},
      {ShapeKind::sphere, Vec3(0.25f, 0, 0), Vec3(0.35f, -0.1f, 0)}}},
};

const char* name_of(BodyKind k) {
  switch (k) {
    case BodyKind::plain:
      return "plain collider";
    case BodyKind::kinematic:
      return "kinematic body";
    case BodyKind::dynamic:
      return "dynamic body";
  }
  return "";
}
const char* name_of(Motion m) {
  switch (m) {
    case Motion::crossing:
      return "crossing";
    case Motion::grazing:
      return "grazing";
    case Motion::stopping:
      return "stopping inside";
    case Motion::teleported:
      return "teleported out";
    case Motion::removed:
      return "removed inside";
    case Motion::switched_off:
      return "switched off inside";
  }
  return "";
}

// Where the visitor's object is after each step, and the step (if any) at which it is removed or
// switched off. Paths run along x through the trigger's centre, or above it for a graze.
struct Path {
  std::vector<Vec3> at;
  int gone_at = -1;
};

constexpr int kSteps = 40;
constexpr float kSpeed = 0.23f;  // per step: 11.5 m/s, a runner's pace

float min_distance_over_x(const Shape& trigger, const Shape& visitor, float y) {
  float best = 1e9f;
  for (float x = -4; x <= 4; x += 0.01f)
    for (const Part& t : trigger.parts)
      for (const Part& v : visitor.parts)
        best = std::min(best, signed_distance(core_of(t, Vec3(0)), core_of(v, Vec3(x, y, 0))));
  return best;
}

// The height above the trigger's centre at which the visitor's deepest overlap along x is
// `depth`.
float graze_height(const Shape& trigger, const Shape& visitor, float depth) {
  float lo = 0, hi = 4;
  for (int i = 0; i < 30; ++i) {
    const float mid = 0.5f * (lo + hi);
    (min_distance_over_x(trigger, visitor, mid) < -depth ? lo : hi) = mid;
  }
  return hi;
}

Path path_for(Motion motion, float y, float phase) {
  Path p;
  const float start = -3.5f + phase;
  int stop = kSteps;  // the step at which it reaches the centre and stays
  if (motion != Motion::crossing && motion != Motion::grazing)
    stop = static_cast<int>(std::ceil(-start / kSpeed));
  for (int k = 0; k < kSteps; ++k) {
    float x = k < stop ? start + kSpeed * static_cast<float>(k) : start + kSpeed * stop;
    if (motion == Motion::teleported && k >= stop + 4) x = 9;
    p.at.push_back(Vec3(x, y, 0));
  }
  if (motion == Motion::removed || motion == Motion::switched_off) p.gone_at = stop + 4;
  return p;
}

// A resting body beside the path, for the crowded runs: asleep after a few steps.
struct Sleeper {
  Part part;
  Vec3 at;
};

std::vector<Sleeper> crowd_around(const Shape& trigger) {
  std::vector<Sleeper> crowd;
  const Part cube{ShapeKind::box, Vec3(0.3f)};
  for (float z : {-1.9f, -0.75f, 0.75f, 1.9f})
    for (float x = -3; x <= 3.01f; x += 0.5f) {
      const Vec3 at(x, 0, z);
      const float d = signed_distance(core_of(trigger.parts[0], Vec3(0)), core_of(cube, at));
      if (std::abs(d) >= kTolerance) crowd.push_back({cube, at});
    }
  return crowd;
}

struct Case {
  const Shape* trigger;
  const Shape* visitor;
  BodyKind kind;
  Motion motion;
  bool crowded;
  std::string name() const {
    return std::string(trigger->name) + ", " + visitor->name + " " + name_of(kind) + ", " +
           name_of(motion) + (crowded ? ", among sleeping bodies" : "");
  }
};

// One step's events for one collider: "enter", "stay", "exit" or "".
using Timeline = std::vector<std::string>;

std::string describe(const Timeline& line) {
  std::string out;
  for (size_t k = 0; k < line.size(); ++k) {
    if (line[k].empty() || (k > 0 && line[k] == line[k - 1])) continue;
    size_t last = k;
    while (last + 1 < line.size() && line[last + 1] == line[k])
      ++last;
    out += (out.empty() ? "" : ", ") + line[k] + " " + std::to_string(k);
    if (last > k) out += "-" + std::to_string(last);
  }
  return out.empty() ? "nothing" : out;
}

Timeline truth(const std::vector<bool>& inside, int gone_at) {
  Timeline line(inside.size());
  for (size_t k = 0; k < inside.size(); ++k) {
    if (gone_at >= 0 && static_cast<int>(k) >= gone_at) break;  // gone without an exit
    const bool before = k > 0 && inside[k - 1];
    if (inside[k]) line[k] = before ? "stay" : "enter";
    if (!inside[k] && before) line[k] = "exit";
  }
  return line;
}

// Moves the visitor along its path in each fixed update, as game code would.
class Driver : public Component {
 public:
  Path path;
  BodyKind kind = BodyKind::plain;
  GameObject* visitor = nullptr;
  bool removes = true;  // at path.gone_at: removed, or its colliders switched off
  long long first_step = 0;

  void fixed_update() override {
    const long long k = engine().time().fixed_step_count - first_step;
    if (k < 0 || k >= static_cast<long long>(path.at.size()) || !visitor) return;
    if (k == path.gone_at) {
      if (removes) {
        scene().destroy(*visitor);
      } else {
        for (Collider* c : visitor->get_components_in_children<Collider>())
          c->set_enabled(false);
      }
      visitor = nullptr;
      return;
    }
    const Vec3 target = path.at[k];
    Transform& t = visitor->transform();
    if (kind != BodyKind::dynamic || k == 0) {
      if (t.position() != target) t.set_position(target);
      return;
    }
    // A simulated body gets there by its velocity, or is placed when it jumps.
    Rigidbody& rb = *visitor->get_component<Rigidbody>();
    const Vec3 move = target - path.at[k - 1];
    if (glm::length(move) > 1) {
      t.set_position(target);
      rb.set_velocity(Vec3(0));
    } else if (move / kStep != rb.velocity()) {
      rb.set_velocity(move / kStep);
    }
  }
};

class TriggerTimingTest : public ::testing::Test {
 protected:
  // Runs one case; an empty result means every event came on its step.
  std::string run(const Case& c) {
    // A path that keeps every placement clear of the boundaries: the phase along it, and for a
    // graze the depth (the shallowest that works).
    Path path;
    float clearest = -1;
    for (float depth : {0.12f, 0.16f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f}) {
      const float y = c.motion == Motion::grazing ? graze_height(*c.trigger, *c.visitor, depth) : 0;
      for (float phase = 0; phase < kSpeed; phase += 0.01f) {
        Path p = path_for(c.motion, y, phase);
        float nearest = 1e9f;
        for (const Vec3& at : p.at)
          for (const Part& v : c.visitor->parts)
            nearest = std::min(
                nearest,
                std::abs(signed_distance(core_of(c.trigger->parts[0], Vec3(0)), core_of(v, at))));
        if (nearest > clearest) clearest = nearest, path = std::move(p);
      }
      if (clearest >= kTolerance || c.motion != Motion::grazing) break;
    }
    if (clearest < kTolerance) return "no path keeps clear of the boundaries";

    TestEngine te;
    te.engine.physics().sleep_time = 0.1f;  // the crowd sleeps within five steps
    Scene scene(te.engine);
    GameObject& zone = scene.create_object("zone");
    add_part(zone, c.trigger->parts[0], true);
    Listener& heard = zone.add_component<Listener>();

    GameObject& visitor = scene.create_object("visitor");
    visitor.transform().set_position(path.at[0]);
    for (size_t i = 0; i < c.visitor->parts.size(); ++i) {
      const Part& p = c.visitor->parts[i];
      // One part sits on the body's own object; more are child objects (a compound shape).
      GameObject& holder =
          c.visitor->parts.size() == 1
              ? visitor
              : scene.create_object("part" + std::to_string(i), &visitor.transform());
      if (&holder != &visitor) holder.transform().set_local_position(p.offset);
      add_part(holder, Part{p.kind, p.dims}, false);
    }
    if (c.kind != BodyKind::plain) {
      Rigidbody& rb = visitor.add_component<Rigidbody>();
      rb.set_kinematic(c.kind == BodyKind::kinematic);
      rb.use_gravity = false;
      rb.drag = 0;
      rb.angular_drag = 0;
    }
    std::vector<Sleeper> crowd;
    std::vector<Rigidbody*> sleepers;
    if (c.crowded) crowd = crowd_around(*c.trigger);
    for (size_t i = 0; i < crowd.size(); ++i) {
      GameObject& g = scene.create_object("sleeper" + std::to_string(i));
      g.transform().set_position(crowd[i].at);
      add_part(g, crowd[i].part, false);
      sleepers.push_back(&g.add_component<Rigidbody>());
      sleepers.back()->use_gravity = false;
    }

    GameObject& driver_object = scene.create_object("driver");
    Driver& driver = driver_object.add_component<Driver>();
    driver.path = path;
    driver.kind = c.kind;
    driver.visitor = &visitor;
    driver.removes = c.motion == Motion::removed;
    driver.first_step = te.engine.time().fixed_step_count;
    te.step(scene, kSteps);

    std::map<std::string, Timeline> got, want;
    for (const Listener::Event& e : heard.events) {
      Timeline& line = got[e.other];
      line.resize(kSteps);
      const long long k = e.step - driver.first_step;
      if (k < 0 || k >= kSteps) continue;
      line[k] += line[k].empty() ? e.what : "+" + e.what;
    }
    const Core zone_core = core_of(c.trigger->parts[0], Vec3(0));
    for (size_t i = 0; i < c.visitor->parts.size(); ++i) {
      std::vector<bool> inside;
      for (const Vec3& at : path.at)
        inside.push_back(signed_distance(zone_core, core_of(c.visitor->parts[i], at)) < 0);
      want[c.visitor->parts.size() == 1 ? "visitor" : "part" + std::to_string(i)] =
          truth(inside, path.gone_at);
    }
    for (size_t i = 0; i < crowd.size(); ++i) {
      const bool in = signed_distance(zone_core, core_of(crowd[i].part, crowd[i].at)) < 0;
      want["sleeper" + std::to_string(i)] = truth(std::vector<bool>(kSteps, in), -1);
    }
    std::string wrong;
    for (const Rigidbody* rb : sleepers)
      if (!rb->is_sleeping()) wrong += "\n  " + rb->game_object().name() + " is awake";
    for (const auto& [who, line] : want) {
      Timeline seen = got.count(who) ? got[who] : Timeline(kSteps);
      if (seen != line)
        wrong += "\n  " + who + ": want " + describe(line) + "; got " + describe(seen);
    }
    for (const auto& [who, line] : got)
      if (!want.count(who)) wrong += "\n  " + who + " should not be heard: " + describe(line);
    return wrong;
  }

  static void add_part(GameObject& g, const Part& p, bool trigger) {
    Collider* c = nullptr;
    switch (p.kind) {
      case ShapeKind::sphere:
        c = &g.add_component<SphereCollider>();
        static_cast<SphereCollider*>(c)->radius = p.dims.x;
        break;
      case ShapeKind::box:
        c = &g.add_component<BoxCollider>();
        static_cast<BoxCollider*>(c)->size = p.dims;
        break;
      case ShapeKind::capsule: {
        auto& cap = g.add_component<CapsuleCollider>();
        cap.radius = p.dims.x;
        cap.height = p.dims.y;
        c = &cap;
        break;
      }
    }
    c->is_trigger = trigger;
  }

  void run_table(bool crowded) {
    int failed = 0, total = 0;
    for (const Shape& trigger : kTriggers)
      for (const Shape& visitor : kVisitors)
        for (BodyKind kind : {BodyKind::plain, BodyKind::kinematic, BodyKind::dynamic})
          for (Motion motion : {Motion::crossing, Motion::grazing, Motion::stopping,
                                Motion::teleported, Motion::removed, Motion::switched_off}) {
            const Case c{&trigger, &visitor, kind, motion, crowded};
            const std::string wrong = run(c);
            ++total;
            if (wrong.empty()) continue;
            ++failed;
            ADD_FAILURE() << c.name() << wrong;
          }
    if (failed) ADD_FAILURE() << failed << " of " << total << " cases off their steps";
  }
};

TEST_F(TriggerTimingTest, EveryShapeAndBodyKindMeetsTriggersOnTheExactSteps) {
  run_table(false);
}

TEST_F(TriggerTimingTest, SleepingBodiesAroundChangeNothingOfTheTiming) {
  run_table(true);
}

// A body knocked by a contact moves further in its step than the broadphase foresaw: the
// trigger still hears of it on the step it ends up inside. The truth here is the overlap at the
// poses each step leaves the bodies at.
TEST_F(TriggerTimingTest, ABodyKnockedIntoATriggerIsHeardOnTheStepItArrives) {
  for (float gap : {0.05f, 0.1f, 0.2f}) {
    SCOPED_TRACE("trigger " + std::to_string(gap) + " m beyond the ball");
    TestEngine te;
    Scene scene(te.engine);
    GameObject& zone = scene.create_object("zone");
    zone.transform().set_position(Vec3(0.4f + gap + 1, 0, 0));
    add_part(zone, {ShapeKind::box, Vec3(2)}, true);
    Listener& heard = zone.add_component<Listener>();
    GameObject& ball = scene.create_object("ball");
    add_part(ball, {ShapeKind::sphere, Vec3(0.4f, 0, 0)}, false);
    Rigidbody& rb = ball.add_component<Rigidbody>();
    rb.use_gravity = false;
    // A kinematic paddle sweeps into the ball at 15 m/s.
    GameObject& paddle = scene.create_object("paddle");
    add_part(paddle, {ShapeKind::box, Vec3(0.2f, 2, 2)}, false);
    paddle.add_component<Rigidbody>().set_kinematic(true);
    std::vector<bool> inside;
    for (int k = 0; k < 12; ++k) {
      paddle.transform().set_position(Vec3(-2.5f + 0.3f * static_cast<float>(k), 0, 0));
      te.step(scene);
      const Core ball_core =
          core_of({ShapeKind::sphere, Vec3(0.4f, 0, 0)}, ball.transform().position());
      const Core zone_core = core_of({ShapeKind::box, Vec3(2)}, zone.transform().position());
      const float d = signed_distance(zone_core, ball_core);
      ASSERT_GE(std::abs(d), kTolerance) << "step " << k << " ends too near the boundary";
      inside.push_back(d < 0);
    }
    ASSERT_TRUE(inside.back()) << "the ball never reached the trigger";
    Timeline got(inside.size());
    for (const Listener::Event& e : heard.events)
      if (e.other == "ball") got[e.step] += e.what;
    EXPECT_EQ(describe(got), describe(truth(inside, -1)));
  }
}

}  // namespace
}  // namespace tr::test
