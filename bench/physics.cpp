// One fixed step of a busy world, through our physics layer and on bare Bullet side by side in
// one run: 100 ragdolls of 11 bodies falling onto a ground, 500 static boxes, and 200 triggers
// with a kinematic body moving through each. Prints the median microseconds per step of both
// and their ratio, over the whole run and over the fall (the first 100 steps).
//   bench_physics [steps]
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/app/platform_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"

namespace {

using tr::Vec3;

constexpr float kStep = 0.02f;
constexpr int kRagdolls = 100;
constexpr int kStaticBoxes = 500;
constexpr int kTriggers = 200;
constexpr float kAngularDamping = 0.0488f;  // what our layer makes of angular_drag 0.05

// ---- The ragdoll, described once and built both ways ----------------------------------------

enum class Shape { box, sphere, capsule };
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

std::string path_of(int i) {
  return kBones[i].parent < 0 ? kBones[i].name : path_of(kBones[i].parent) + "/" + kBones[i].name;
}

std::string vec(const Vec3& v) {
  char s[96];
  std::snprintf(s, sizeof s, "[%g, %g, %g]", v.x, v.y, v.z);
  return s;
}

std::string bone_json(int i) {
  const Bone& b = kBones[i];
  std::string j =
      "{\"name\": \"" + std::string(b.name) + "\", \"position\": " + vec(b.position) +
      ", \"components\": [{\"type\": \"Rigidbody\", \"mass\": " + std::to_string(b.mass) + "}, ";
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
  for (int k = 0; k < kBoneCount; ++k) {
    if (kBones[k].parent != i) continue;
    if (!first) j += ", ";
    j += bone_json(k);
    first = false;
  }
  return j + "]}";
}

Vec3 ragdoll_origin(int i) {
  return Vec3(-10 + 2.0f * static_cast<float>(i % 10), 0.5f + 0.5f * static_cast<float>(i % 3),
              -10 + 2.0f * static_cast<float>(i / 10));
}
Vec3 static_box_position(int i) {
  return Vec3(20 + 1.5f * static_cast<float>(i % 25), 0.5f,
              -15 + 1.5f * static_cast<float>(i / 25));
}
Vec3 trigger_position(int i) {
  return Vec3(-80 + 3.0f * static_cast<float>(i % 20), 2, -15 + 3.0f * static_cast<float>(i / 20));
}
// Each kinematic body swings in and out of its trigger.
Vec3 mover_position(int i, int step) {
  const float t = static_cast<float>(step) * kStep;
  return trigger_position(i) + Vec3(2.5f * std::sin(3 * t + 0.1f * static_cast<float>(i)), 0, 0);
}

// ---- Our layer ---------------------------------------------------------------------------------

class Mover : public tr::Component {
 public:
  int index = 0;
  int step = 0;
  void fixed_update() override { transform().set_position(mover_position(index, ++step)); }
};

class Counter : public tr::Component {
 public:
  static inline long long events = 0;
  void on_trigger_enter(tr::Collider&) override { ++events; }
  void on_trigger_stay(tr::Collider&) override { ++events; }
  void on_trigger_exit(tr::Collider&) override { ++events; }
};

struct OurWorld {
  OurWorld() {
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
      g.add_component<tr::BoxCollider>();
    }
    for (int i = 0; i < kTriggers; ++i) {
      tr::GameObject& zone = scene.create_object("zone");
      zone.transform().set_position(trigger_position(i));
      auto& box = zone.add_component<tr::BoxCollider>();
      box.size = Vec3(2);
      box.is_trigger = true;
      zone.add_component<Counter>();
      tr::GameObject& mover = scene.create_object("mover");
      mover.transform().set_position(mover_position(i, 0));
      mover.add_component<tr::SphereCollider>().radius = 0.4f;
      mover.add_component<tr::Rigidbody>().set_kinematic(true);
      mover.add_component<Mover>().index = i;
    }
    const tr::Template& ragdoll = *engine.templates().find("ragdoll");
    for (int i = 0; i < kRagdolls; ++i)
      scene.instantiate(ragdoll)->transform().set_position(ragdoll_origin(i));
  }
  void step() { engine.run_fixed_step(scene); }
  float mean_hips_height() {
    float sum = 0;
    int n = 0;
    for (tr::GameObject* g : scene.find_all_with_tag("Untagged"))
      if (g->name() == "hips") sum += g->transform().position().y, ++n;
    return n ? sum / static_cast<float>(n) : 0;
  }

  tr::Engine engine;
  tr::Scene scene{engine};
};

// ---- Bare Bullet -------------------------------------------------------------------------------

struct BareWorld {
  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    add_static(box(Vec3(200, 1, 200)), Vec3(0, -0.5f, 0));
    for (int i = 0; i < kStaticBoxes; ++i)
      add_static(box(Vec3(1)), static_box_position(i));
    for (int i = 0; i < kTriggers; ++i) {
      auto trigger = std::make_unique<btCollisionObject>();
      trigger->setCollisionShape(box(Vec3(2)));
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
  ~BareWorld() {
    for (auto& c : constraints)
      world.removeConstraint(c.get());
    for (auto& o : objects)
      world.removeCollisionObject(o.get());
  }

  btCollisionShape* box(const Vec3& size) {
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
      bone_at[i] = (b.parent < 0 ? origin : bone_at[b.parent]) + b.position;
      btCollisionShape* shape = nullptr;
      if (b.shape == Shape::box) shape = box(b.dims);
      if (b.shape == Shape::sphere) shape = sphere(b.dims.x);
      if (b.shape == Shape::capsule) {
        const float cylinder = std::max(b.dims.y - 2 * b.dims.x, 0.0f);
        const int axis = static_cast<int>(b.dims.z);
        if (axis == 0)
          shapes.push_back(std::make_unique<btCapsuleShapeX>(b.dims.x, cylinder));
        else
          shapes.push_back(std::make_unique<btCapsuleShape>(b.dims.x, cylinder));
        shape = shapes.back().get();
      }
      bodies[i] = add_body(shape, b.mass, at(bone_at[i] + b.center));
      bodies[i]->setDamping(0, kAngularDamping);
      if (b.joint == JointKind::none) continue;
      // The joint frame at the bone's origin: a cone twists about x, a hinge turns about z.
      const btVector3 axis(b.axis.x, b.axis.y, b.axis.z);
      const btVector3 hint = std::abs(axis.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
      btMatrix3x3 basis;
      if (b.joint == JointKind::cone) {
        btVector3 z = axis.cross(btVector3(0, 1, 0));
        z = z.length2() < 1e-6f ? axis.cross(hint).normalized() : z.normalized();
        const btVector3 y = z.cross(axis);
        basis.setValue(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z());
      } else {
        const btVector3 x = axis.cross(hint).normalized();
        const btVector3 y = axis.cross(x);
        basis.setValue(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z());
      }
      const btTransform frame(basis, btVector3(bone_at[i].x, bone_at[i].y, bone_at[i].z));
      btRigidBody& a = *bodies[i];
      btRigidBody& p = *bodies[b.parent];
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
      world.addConstraint(constraints.back().get(), true);
    }
    hips.push_back(bodies[0]);
  }

  void step() {
    ++steps;
    for (size_t i = 0; i < movers.size(); ++i)
      movers[i]->setWorldTransform(at(mover_position(static_cast<int>(i), steps)));
    world.stepSimulation(kStep, 0, kStep);
  }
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
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  std::vector<btRigidBody*> movers, hips;
  int steps = 0;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::max(100, std::atoi(argv[1])) : 400;
  OurWorld ours;
  BareWorld bare;
  using clock = std::chrono::steady_clock;
  std::vector<double> ours_us, bare_us;
  for (int i = 0; i < steps; ++i) {
    // Alternate which goes first so neither always finds the caches warm.
    auto time = [](auto& world) {
      const auto start = clock::now();
      world.step();
      return std::chrono::duration<double, std::micro>(clock::now() - start).count();
    };
    if (i % 2) {
      ours_us.push_back(time(ours));
      bare_us.push_back(time(bare));
    } else {
      bare_us.push_back(time(bare));
      ours_us.push_back(time(ours));
    }
  }
  auto report = [&](const char* label, size_t from, size_t to) {
    const std::vector<double> o(ours_us.begin() + from, ours_us.begin() + to);
    const std::vector<double> b(bare_us.begin() + from, bare_us.begin() + to);
    const double mo = median(o), mb = median(b);
    std::printf("%-22s ours %8.1f us   bare Bullet %8.1f us   ratio %.3f\n", label, mo, mb,
                mb > 0 ? mo / mb : 0.0);
  };
  std::printf(
      "%d ragdolls x %d bodies, %d static boxes, %d triggers with kinematic bodies; %d "
      "steps of %.2f s\n",
      kRagdolls, kBoneCount, kStaticBoxes, kTriggers, steps, kStep);
  report("fall (steps 0-99)", 0, 100);
  report("whole run", 0, ours_us.size());
  std::printf("mean hips height at the end: ours %.3f, bare %.3f; trigger events delivered %lld\n",
              ours.mean_hips_height(), bare.mean_hips_height(), Counter::events);
  return 0;
}
