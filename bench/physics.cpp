// One fixed step of a busy world, through our physics layer and on bare Bullet side by side in
// one run: 100 ragdolls of 11 bodies falling onto a ground, 500 static boxes, and 200 triggers
// with a kinematic body moving through each. Prints the mean and median microseconds per step of
// both and their ratios, over the whole run and over the fall (the first 100 steps), and checks
// every trigger event of ours against the step it belongs on.
// The last line is the whole run's ratio of means, as tools/bench.sh reads it.
//   bench_physics [steps]
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "platform/app/engine.h"
#include "platform/app/platform_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"

namespace {

using tr::Vec3;

// Both worlds place their movers by this step, but only the bare world hands it to its simulation.
// Our layer steps by the engine's own fixed step, so the two runs cover the same time only while
// that step is also 0.02 s.
constexpr float kStep = 0.02f;
constexpr int kRagdolls = 100;
constexpr int kStaticBoxes = 500;
// Keep this a multiple of 20, the length of a row in trigger_position. Counter::wrong_at expects a
// neighbour at each place of its row, so with 210 triggers the last one would wait for events from
// a mover 210 that does not exist.
constexpr int kTriggers = 200;
// Bullet keeps (1 - damping) of a body's spin per second, here 0.9512, which is what a drag of
// 0.05 leaves after one second: exp(-0.05) = 0.9512. The bones' JSON sets no angular_drag, so our
// side runs on the layer's default and this value has to follow it.
constexpr float kAngularDamping = 0.0488f;  // what our layer makes of angular_drag 0.05

// ---- The ragdoll, described once and built both ways ----------------------------------------

enum class Shape { box, sphere, capsule };
// The root bone must be none: add_ragdoll then skips the joint and never looks up a body at parent
// index -1.
enum class JointKind { none, cone, hinge };

struct Bone {
  const char* name;
  int parent;     // index into the table, -1 for the hips
  Vec3 position;  // relative to the parent bone
  Shape shape;
  Vec3 dims;  // box: size; sphere: (r); capsule: (r, height end to end, direction)
  Vec3 center;
  float mass;
  JointKind joint;
  Vec3 axis;
  float a, b, c;  // cone: swing1, swing2, twist; hinge: low, high
};

// A parent must stand before its children, because add_ragdoll reads the parent's position and
// body while walking the table once. The hips must stay at index 0 and be the only root:
// bone_json(0) starts the template there, and both worlds measure the height of that bone. Angles
// are in degrees.
const Bone kBones[] = {
    {"hips",
     -1,
     {0, 1.0f, 0},
     Shape::box,
     {0.36f, 0.2f, 0.24f},
     {0, 0, 0},
     3,
     JointKind::none,
     {1, 0, 0},
     0,
     0,
     0},
    {"spine",
     0,
     {0, 0.1f, 0},
     Shape::capsule,
     {0.13f, 0.45f, 1},
     {0, 0.22f, 0},
     3,
     JointKind::cone,
     {0, 1, 0},
     30,
     30,
     15},
    {"head",
     1,
     {0, 0.5f, 0},
     Shape::sphere,
     {0.12f, 0, 0},
     {0, 0.12f, 0},
     1,
     JointKind::cone,
     {0, 1, 0},
     30,
     30,
     30},
    {"arm_l",
     1,
     {-0.2f, 0.4f, 0},
     Shape::capsule,
     {0.06f, 0.32f, 0},
     {-0.16f, 0, 0},
     1,
     JointKind::cone,
     {-1, 0, 0},
     60,
     60,
     20},
    {"forearm_l",
     3,
     {-0.32f, 0, 0},
     Shape::capsule,
     {0.05f, 0.3f, 0},
     {-0.15f, 0, 0},
     0.8f,
     JointKind::hinge,
     {0, 1, 0},
     0,
     120,
     0},
    {"arm_r",
     1,
     {0.2f, 0.4f, 0},
     Shape::capsule,
     {0.06f, 0.32f, 0},
     {0.16f, 0, 0},
     1,
     JointKind::cone,
     {1, 0, 0},
     60,
     60,
     20},
    {"forearm_r",
     5,
     {0.32f, 0, 0},
     Shape::capsule,
     {0.05f, 0.3f, 0},
     {0.15f, 0, 0},
     0.8f,
     JointKind::hinge,
     {0, 1, 0},
     -120,
     0,
     0},
    {"thigh_l",
     0,
     {-0.1f, -0.1f, 0},
     Shape::capsule,
     {0.08f, 0.45f, 1},
     {0, -0.22f, 0},
     2,
     JointKind::cone,
     {0, -1, 0},
     40,
     40,
     10},
    {"shin_l",
     7,
     {0, -0.45f, 0},
     Shape::capsule,
     {0.07f, 0.45f, 1},
     {0, -0.22f, 0},
     1.5f,
     JointKind::hinge,
     {1, 0, 0},
     -120,
     0,
     0},
    {"thigh_r",
     0,
     {0.1f, -0.1f, 0},
     Shape::capsule,
     {0.08f, 0.45f, 1},
     {0, -0.22f, 0},
     2,
     JointKind::cone,
     {0, -1, 0},
     40,
     40,
     10},
    {"shin_r",
     9,
     {0, -0.45f, 0},
     Shape::capsule,
     {0.07f, 0.45f, 1},
     {0, -0.22f, 0},
     1.5f,
     JointKind::hinge,
     {1, 0, 0},
     -120,
     0,
     0},
};
constexpr int kBoneCount = sizeof(kBones) / sizeof(kBones[0]);

// Walks up to the root and joins the names on the way back, so forearm_l gives
// "hips/spine/arm_l/forearm_l". The path starts at the hips, not at the template's own root object
// above them.
std::string path_of(int i) {
  return kBones[i].parent < 0 ? kBones[i].name : path_of(kBones[i].parent) + "/" + kBones[i].name;
}

// Writes a JSON array with %g, so six significant digits survive. A float takes at most 12
// characters this way, and three of them with the brackets fit well inside the buffer.
std::string vec(const Vec3& v) {
  char s[96];
  std::snprintf(s, sizeof s, "[%g, %g, %g]", v.x, v.y, v.z);
  return s;
}

// Builds the JSON of one bone and, by recursion, of everything below it, so a call for index 0
// yields the whole ragdoll. The components array is opened here and closed only after the optional
// joint.
std::string bone_json(int i) {
  const Bone& b = kBones[i];
  std::string j =
      "{\"name\": \"" + std::string(b.name) + "\", \"position\": " + vec(b.position) +
      ", \"components\": [{\"type\": \"Rigidbody\", \"mass\": " + std::to_string(b.mass) + "}, ";
  // Each case leaves its collider object open, since the center that follows the switch is common
  // to all three shapes and closes it.
  switch (b.shape) {
    case Shape::box:
      j += "{\"type\": \"BoxCollider\", \"size\": " + vec(b.dims);
      break;
    case Shape::sphere:
      j += "{\"type\": \"SphereCollider\", \"radius\": " + std::to_string(b.dims.x);
      break;
    case Shape::capsule:
      j += "{\"type\": \"CapsuleCollider\", \"radius\": " + std::to_string(b.dims.x) +
           ", \"height\": " + std::to_string(b.dims.y) +
           ", \"direction\": " + std::to_string(static_cast<int>(b.dims.z));
      break;
  }
  j += ", \"center\": " + vec(b.center) + "}";
  if (b.joint == JointKind::cone)
    j += ", {\"type\": \"ConeTwistJoint\", \"connected_body\": \"" + path_of(b.parent) +
         "\", \"axis\": " + vec(b.axis) + ", \"swing1_span\": " + std::to_string(b.a) +
         ", \"swing2_span\": " + std::to_string(b.b) + ", \"twist_span\": " + std::to_string(b.c) +
         "}";
  if (b.joint == JointKind::hinge)
    j += ", {\"type\": \"HingeJoint\", \"connected_body\": \"" + path_of(b.parent) +
         "\", \"axis\": " + vec(b.axis) + ", \"low\": " + std::to_string(b.a) +
         ", \"high\": " + std::to_string(b.b) + "}";
  j += "], \"children\": [";
  bool first = true;
  // Children are found by scanning the table for rows that name this bone as parent. A bone
  // without any, such as the head, ends with an empty children array. The scan is quadratic, but
  // the text is built only once, outside the timing.
  for (int k = 0; k < kBoneCount; ++k) {
    if (kBones[k].parent != i) continue;
    if (!first) j += ", ";
    j += bone_json(k);
    first = false;
  }
  return j + "]}";
}

// A 10 by 10 grid 2 m apart, with three heights so that the ragdolls do not all land in the same
// step. Number 37 gets (4, 1, -4). The feet hang about 0.995 below the hips, which start 1 above
// this point, so the drop is between roughly 0.5 and 1.5 m.
Vec3 ragdoll_origin(int i) {
  return Vec3(-10 + 2.0f * static_cast<float>(i % 10), 0.5f + 0.5f * static_cast<float>(i % 3),
              -10 + 2.0f * static_cast<float>(i / 10));
}
// Rows of 25 with 0.5 m gaps between 1 m cubes that rest on the ground, whose top is at y = 0. Box
// 26 stands at (21.5, 0.5, -13.5). The field starts at x = 20, clear of the ragdolls' starting
// grid, which ends at x = 8.
Vec3 static_box_position(int i) {
  return Vec3(20 + 1.5f * static_cast<float>(i % 25), 0.5f,
              -15 + 1.5f * static_cast<float>(i / 25));
}
// Rows of 20, 3 m apart both ways. At y = 2 the 2 m boxes span 1 to 3 and stay off the ground, and
// at x from -80 to -23 they are far from where the ragdolls start. Counter::wrong_at repeats the
// row length of 20.
Vec3 trigger_position(int i) {
  return Vec3(-80 + 3.0f * static_cast<float>(i % 20), 2, -15 + 3.0f * static_cast<float>(i / 20));
}
// Each kinematic body swings in and out of its trigger.
Vec3 mover_position(int i, int step) {
  // The position depends on the step number alone, not on the previous position, so both worlds
  // and the check in wrong_at get identical values. The 0.1 phase per index spreads the crossings
  // over different steps.
  const float t = static_cast<float>(step) * kStep;
  return trigger_position(i) + Vec3(2.5f * std::sin(3 * t + 0.1f * static_cast<float>(i)), 0, 0);
}

// ---- Our layer ---------------------------------------------------------------------------------

class Mover : public tr::Component {
 public:
  int index = 0;
  int step = 0;
  // The increment comes first, so the first fixed step places the body for step 1, as
  // BareWorld::step does, and the number agrees with the one main passes to check_triggers.
  void fixed_update() override { transform().set_position(mover_position(index, ++step)); }
};

// The trigger events of each step, checked after it against the truth: a mover is inside a
// trigger while its centre is within 1.4 (half the box and the ball's radius) of the box's centre
// along x. Movers swing into the triggers beside their own too.
class Counter : public tr::Component {
 public:
  // The value several marks more than one event from the same mover in one step. The expected
  // outcome is never several, so a doubled event counts as wrong.
  enum Heard { nothing, enter, stay, exit, several };
  // Shared by all counters, so main can tell a run in which no events arrived at all.
  static inline long long events = 0;
  int index = 0;
  // Must be emptied after each step, which check_triggers does; otherwise the events of an earlier
  // step would be judged with the next one and show up as several.
  std::vector<std::pair<int, Heard>> heard;  // by mover, this step

  void on_trigger_enter(tr::Collider& other) override { note(other, enter); }
  void on_trigger_stay(tr::Collider& other) override { note(other, stay); }
  void on_trigger_exit(tr::Collider& other) override { note(other, exit); }

  // How many movers' events of step `step` were not the truth's; a placement within 1 mm of the
  // boundary could go either way and is not judged.
  int wrong_at(int step) const {
    int wrong = 0;
    const int row = index / 20;
    // Only the mover of this trigger and its direct neighbours in the row can get inside. A
    // neighbour 3 m away swinging 2.5 m comes within 0.5 of the centre, but one 6 m away gets no
    // nearer than 3.5, and the next row is 3 m off in z, beyond the 1.4 reach.
    for (int m = std::max(index - 1, row * 20); m <= std::min(index + 1, row * 20 + 19); ++m) {
      // Positive while the mover is inside, computed from the motion formula and not from the
      // simulated body. Mover 0 at step 1 is 2.5 * sin(0.06) = 0.15 from the centre, so its depth
      // is 1.25. With the -1 used for the time before, the expected event is enter.
      auto depth = [&](int at) {
        return 1.4f - std::abs(mover_position(m, at).x - trigger_position(index).x);
      };
      // Before the first step nothing was inside.
      const float now = depth(step), before = step > 1 ? depth(step - 1) : -1;
      // Either side of the pair can make it undecidable: a borderline previous step leaves open
      // whether this one is an enter or a stay, even if the mover is now deep inside.
      if (std::abs(now) < 1e-3f || std::abs(before) < 1e-3f) continue;
      const Heard truth = now > 0 ? (before > 0 ? stay : enter) : (before > 0 ? exit : nothing);
      Heard got = nothing;
      for (const auto& [mover, h] : heard)
        if (mover == m) got = got == nothing ? h : several;
      if (got != truth) ++wrong;
    }
    return wrong;
  }

 private:
  void note(tr::Collider& other, Heard h) {
    ++events;
    // Looks up the mover on the other object and uses it at once, so nothing but movers may touch
    // a trigger. The layout has to keep the ground, boxes and ragdolls away from the zones.
    heard.emplace_back(other.game_object().get_component<Mover>()->index, h);
  }
};

// Builds the scene through the engine's own objects and components, with the same positions, sizes
// and masses that BareWorld uses. A change to one constructor needs the same change in the other,
// or the ratio compares different work.
struct OurWorld {
  OurWorld() {
    // The template text names its components by type, so the types are registered before it is
    // added.
    tr::register_platform_components(engine.registry());
    auto errors = engine.templates().add_text(
        "ragdoll", "{\"name\": \"ragdoll\", \"children\": [" + bone_json(0) + "]}");
    if (!errors.empty()) {
      std::fprintf(stderr, "%s\n", errors[0].to_string().c_str());
      std::exit(1);
    }
    tr::GameObject& ground = scene.create_object("ground");
    ground.transform().set_position(Vec3(0, -0.5f, 0));
    ground.add_component<tr::BoxCollider>().size = Vec3(200, 1, 200);
    for (int i = 0; i < kStaticBoxes; ++i) {
      tr::GameObject& g = scene.create_object("box");
      g.transform().set_position(static_box_position(i));
      // No size is set here, while the bare world builds 1 m cubes. The two match only while the
      // collider's default is a unit cube.
      g.add_component<tr::BoxCollider>();
    }
    for (int i = 0; i < kTriggers; ++i) {
      tr::GameObject& zone = scene.create_object("zone");
      zone.transform().set_position(trigger_position(i));
      auto& box = zone.add_component<tr::BoxCollider>();
      box.size = Vec3(2);
      box.is_trigger = true;
      // The scene keeps the components; this list and hips only point at them, so the objects must
      // stay in the scene for as long as the world is used.
      counters.push_back(&zone.add_component<Counter>());
      counters.back()->index = i;
      tr::GameObject& mover = scene.create_object("mover");
      // Starts at the step 0 position, just as the bare movers do, so the first step is a small
      // move and not a jump from the origin.
      mover.transform().set_position(mover_position(i, 0));
      mover.add_component<tr::SphereCollider>().radius = 0.4f;
      mover.add_component<tr::Rigidbody>().set_kinematic(true);
      mover.add_component<Mover>().index = i;
    }
    const tr::Template& ragdoll = *engine.templates().find("ragdoll");
    for (int i = 0; i < kRagdolls; ++i) {
      tr::GameObject* r = scene.instantiate(ragdoll);
      // Moving the root carries all bones along, so the spacing from the table is kept.
      r->transform().set_position(ragdoll_origin(i));
      hips.push_back(r->transform().find("hips"));
    }
  }
  void step() { engine.run_fixed_step(scene); }
  // Checks the events of the step just run (step `n`, counting from 1) and clears them.
  void check_triggers(int n) {
    for (Counter* c : counters) {
      off_step += c->wrong_at(n);
      c->heard.clear();
    }
  }
  // A plausibility figure for comparing how the ragdolls of both worlds came to rest. It is
  // printed but does not affect the exit code.
  float mean_hips_height() const {
    float sum = 0;
    for (const tr::Transform* h : hips)
      sum += h->position().y;
    return hips.empty() ? 0 : sum / static_cast<float>(hips.size());
  }
  std::vector<tr::Transform*> hips;
  std::vector<Counter*> counters;
  long long off_step = 0;  // (trigger, mover, step) whose events were not the truth's

  // The engine must be declared before the scene, which is constructed from it and has to be
  // destroyed first.
  tr::Engine engine;
  tr::Scene scene{engine};
};

// ---- Bare Bullet -------------------------------------------------------------------------------

struct BareWorld {
  // Sets up the same world with plain Bullet calls. There is no enter, stay and exit bookkeeping
  // here, so the cost of delivering those events counts against our layer in the ratio.
  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    add_static(box(Vec3(200, 1, 200)), Vec3(0, -0.5f, 0));
    for (int i = 0; i < kStaticBoxes; ++i)
      add_static(box(Vec3(1)), static_box_position(i));
    for (int i = 0; i < kTriggers; ++i) {
      auto trigger = std::make_unique<btCollisionObject>();
      trigger->setCollisionShape(box(Vec3(2)));
      // Overlaps are still detected, but the solver does not push the bodies apart, so the movers
      // pass through.
      trigger->setCollisionFlags(trigger->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
      trigger->setWorldTransform(at(trigger_position(i)));
      // Not the static filter the world would give it: a trigger must meet kinematic bodies.
      world.addCollisionObject(trigger.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
      objects.push_back(std::move(trigger));
      btRigidBody* mover = add_body(sphere(0.4f), 0, at(mover_position(i, 0)), true);
      movers.push_back(mover);
    }
    for (int r = 0; r < kRagdolls; ++r)
      add_ragdoll(ragdoll_origin(r));
  }
  // The Bullet world does not own what was added to it. The owning vectors are declared after it
  // and are therefore freed before it, so everything is taken out first or the world would end
  // with dangling pointers.
  ~BareWorld() {
    for (auto& c : constraints)
      world.removeConstraint(c.get());
    for (auto& o : objects)
      world.removeCollisionObject(o.get());
  }

  btCollisionShape* box(const Vec3& size) {
    // Bullet takes half extents: a size of 2 becomes 1 in each direction.
    auto s = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
    shapes.push_back(std::move(s));
    return shapes.back().get();
  }
  btCollisionShape* sphere(float r) {
    shapes.push_back(std::make_unique<btSphereShape>(r));
    return shapes.back().get();
  }
  static btTransform at(const Vec3& p) {
    return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
  }
  void add_static(btCollisionShape* shape, const Vec3& p) { add_body(shape, 0, at(p)); }
  // A mass of 0 makes the body static and leaves its inertia at zero. The returned pointer is for
  // use only; objects keeps the body alive, and shapes must keep its shape.
  btRigidBody* add_body(btCollisionShape* shape, float mass, const btTransform& pose,
                        bool kinematic = false) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;  // also the kinematic bodies' "last" pose: no kick
    auto body = std::make_unique<btRigidBody>(info);
    btRigidBody* raw = body.get();
    if (kinematic) {
      raw->setCollisionFlags(raw->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // The movers are driven from outside by setWorldTransform, so Bullet must not put them to
      // sleep.
      raw->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(raw);
    objects.push_back(std::move(body));
    return raw;
  }

  void add_ragdoll(const Vec3& origin) {
    std::vector<Vec3> bone_at(kBoneCount);
    std::vector<btRigidBody*> bodies(kBoneCount);
    for (int i = 0; i < kBoneCount; ++i) {
      const Bone& b = kBones[i];
      // Adds up offsets from the root, relying on the parent's entry being filled already. The
      // spine of a ragdoll at height 0.5 lands at 0.5 + 1.0 + 0.1 = 1.6.
      bone_at[i] = (b.parent < 0 ? origin : bone_at[b.parent]) + b.position;
      btCollisionShape* shape = nullptr;
      if (b.shape == Shape::box) shape = box(b.dims);
      if (b.shape == Shape::sphere) shape = sphere(b.dims.x);
      if (b.shape == Shape::capsule) {
        // Our height runs from end to end, while Bullet wants only the part between the two half
        // spheres. For the spine that is 0.45 - 2 * 0.13 = 0.19. A height below the diameter gives
        // 0, which leaves a ball.
        const float cylinder = std::max(b.dims.y - 2 * b.dims.x, 0.0f);
        const int axis = static_cast<int>(b.dims.z);
        if (axis == 0)
          shapes.push_back(std::make_unique<btCapsuleShapeX>(b.dims.x, cylinder));
        else
          shapes.push_back(std::make_unique<btCapsuleShape>(b.dims.x, cylinder));
        shape = shapes.back().get();
      }
      // A Bullet body's origin is its centre of mass, so the collider's offset goes into the pose.
      // The bone's origin, where the joint sits, is therefore not the body's origin.
      bodies[i] = add_body(shape, b.mass, at(bone_at[i] + b.center));
      bodies[i]->setDamping(0, kAngularDamping);
      if (b.joint == JointKind::none) continue;
      // The joint frame at the bone's origin: a cone twists about x, a hinge turns about z.
      const btVector3 axis(b.axis.x, b.axis.y, b.axis.z);
      const btVector3 hint = std::abs(axis.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
      btMatrix3x3 basis;
      if (b.joint == JointKind::cone) {
        btVector3 z = axis.cross(btVector3(0, 1, 0));
        // An upright axis, as for the spine, is parallel to (0, 1, 0) and gives a cross product of
        // zero, which cannot be normalized. The hint then supplies another direction: z becomes
        // (0, 0, -1) and y becomes (1, 0, 0). The three vectors form the columns of the matrix.
        z = z.length2() < 1e-6f ? axis.cross(hint).normalized() : z.normalized();
        const btVector3 y = z.cross(axis);
        basis.setValue(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z());
      } else {
        // Any x at right angles to the axis will do to complete the frame, and the hint is chosen
        // so as never to be parallel to it. The shin's axis (1, 0, 0) takes the hint (0, 1, 0),
        // giving x = (0, 0, 1) and y = (0, -1, 0).
        const btVector3 x = axis.cross(hint).normalized();
        const btVector3 y = axis.cross(x);
        basis.setValue(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z());
      }
      const btTransform frame(basis, btVector3(bone_at[i].x, bone_at[i].y, bone_at[i].z));
      btRigidBody& a = *bodies[i];
      btRigidBody& p = *bodies[b.parent];
      // The same world frame is expressed in each body's own space, so the joint starts without
      // any error to correct. For forearm_l the pivot is at +0.15 along x in its own body and at
      // -0.16 in the upper arm's.
      const btTransform fa = a.getWorldTransform().inverse() * frame;
      const btTransform fb = p.getWorldTransform().inverse() * frame;
      constexpr float deg = 0.017453292519943295f;
      if (b.joint == JointKind::cone) {
        auto c = std::make_unique<btConeTwistConstraint>(a, p, fa, fb);
        c->setLimit(b.b * deg, b.a * deg, b.c * deg);
        constraints.push_back(std::move(c));
      } else {
        auto c = std::make_unique<btHingeConstraint>(a, p, fa, fb);
        c->setLimit(b.a * deg, b.b * deg);
        constraints.push_back(std::move(c));
      }
      // The true turns off collision between the two joined bodies. Neighbouring bones overlap at
      // rest, for example the spine's capsule reaches 0.005 into the hips' box, and would
      // otherwise push against their own joint.
      world.addConstraint(constraints.back().get(), true);
    }
    hips.push_back(bodies[0]);
  }

  void step() {
    ++steps;
    for (size_t i = 0; i < movers.size(); ++i)
      movers[i]->setWorldTransform(at(mover_position(static_cast<int>(i), steps)));
    // With zero substeps Bullet advances exactly once by the time given, without accumulating or
    // interpolating, so each call is one full step like ours.
    world.stepSimulation(kStep, 0, kStep);
  }
  // Reads the body's centre where our side reads the bone's transform. The two agree because the
  // center of the hips is zero.
  float mean_hips_height() const {
    float sum = 0;
    for (const btRigidBody* h : hips)
      sum += h->getWorldTransform().getOrigin().y();
    return hips.empty() ? 0 : sum / static_cast<float>(hips.size());
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Must come after the four parts it points to, so that they are built before it and outlive it.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  std::vector<btRigidBody*> movers, hips;
  int steps = 0;
};

// Sorts its own copy, so the caller's samples stay in step order. With an even count it takes the
// upper of the two middle values: index 200 of 400.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double mean(const std::vector<double>& v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  // At least 100 steps, because the report on the fall reads the first 100 samples. Text that is
  // no number comes out of atoi as 0 and so gives 100 too.
  const int steps = argc > 1 ? std::max(100, std::atoi(argv[1])) : 400;
  OurWorld ours;
  BareWorld bare;
  std::vector<double> ours_s, bare_s;
  for (int i = 0; i < steps; ++i) {
    // Alternate which goes first so neither always finds the caches warm.
    auto time = [](auto& world) {
      const double start = bench::now_seconds();
      world.step();
      return bench::seconds_since(start);
    };
    if (i % 2) {
      ours_s.push_back(time(ours));
      bare_s.push_back(time(bare));
    } else {
      bare_s.push_back(time(bare));
      ours_s.push_back(time(ours));
    }
    // Runs outside the timed part, so the checking is not charged to our layer. It must follow
    // every step, since it also clears the events heard.
    ours.check_triggers(i + 1);
  }
  // The mean ratio of the steps from..to; prints both builds' means and medians.
  auto report = [&](const char* label, size_t from, size_t to) {
    // The range is half open: 0 to 100 takes the steps 0 to 99.
    const std::vector<double> o(ours_s.begin() + from, ours_s.begin() + to);
    const std::vector<double> b(bare_s.begin() + from, bare_s.begin() + to);
    const double mo = bench::checked(mean(o), "our mean step");
    const double mb = bench::checked(mean(b), "bare Bullet's mean step");
    const double ho = bench::checked(median(o), "our median step");
    const double hb = bench::checked(median(b), "bare Bullet's median step");
    std::printf(
        "%-18s mean: ours %7.1f us, bare Bullet %7.1f us, ratio %.3f; median: %7.1f / %7.1f us, "
        "ratio %.3f\n",
        label, mo * 1e6, mb * 1e6, mo / mb, ho * 1e6, hb * 1e6, ho / hb);
    return mo / mb;
  };
  std::printf(
      "%d ragdolls x %d bodies, %d static boxes, %d triggers with kinematic bodies; %d "
      "steps of %.2f s\n",
      kRagdolls, kBoneCount, kStaticBoxes, kTriggers, steps, kStep);
  report("fall (steps 0-99)", 0, 100);
  const double ratio = report("whole run", 0, ours_s.size());
  std::printf("mean hips height at the end: ours %.3f, bare %.3f\n", ours.mean_hips_height(),
              bare.mean_hips_height());
  std::printf("trigger events delivered %lld; trigger steps off the truth %lld\n", Counter::events,
              ours.off_step);
  // Fails before the ratio line is printed, so a run with wrong events leaves no figure to be read
  // as a result.
  if (Counter::events == 0 || ours.off_step > 0) {
    std::fprintf(stderr, "bench_physics: the trigger events are wrong\n");
    return 1;
  }
  bench::line("physics_vs_bare_bullet", ratio, "of_bare_bullet_by_mean", "target <= 1.25");
  return 0;
}
