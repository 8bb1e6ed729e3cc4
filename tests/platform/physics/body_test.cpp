// Rigid bodies: pushes, gravity, the kinematic switch, following and writing back transforms,
// shapes at their objects' scale, and poses that never turn endless or NaN.
#include <cmath>
#include <cstring>
#include <limits>

#include "physics_fixture.h"

namespace tr::test {
namespace {

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, ForceAndImpulseGiveTheStatedVelocityChange) {
  struct Case {
    ForceMode mode;
    Vec3 push;
    Vec3 dv;  // mass 2, step 0.02
  };
  const Case cases[] = {
      {ForceMode::force, Vec3(10, 0, -4), Vec3(0.1f, 0, -0.04f)},
      {ForceMode::impulse, Vec3(10, 0, -4), Vec3(5, 0, -2)},
      {ForceMode::force, Vec3(0, 300, 0), Vec3(0, 3, 0)},
      {ForceMode::impulse, Vec3(0, 0, 0.5f), Vec3(0, 0, 0.25f)},
  };
  ASSERT_FLOAT_EQ(t.engine.time().fixed_delta_time, 0.02f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode == ForceMode::force ? "force" : "impulse");
    GameObject& g = object("puck", Vec3(0, 10, 0));
    box(g);
    Rigidbody& rb = body(g, false, 2);
    rb.use_gravity = false;
    step();
    rb.set_velocity(Vec3(1, 0, 0));
    rb.add_force(c.push, c.mode);
    step();
    EXPECT_FLOAT_EQ(rb.velocity().x, 1 + c.dv.x);
    EXPECT_FLOAT_EQ(rb.velocity().y, c.dv.y);
    EXPECT_FLOAT_EQ(rb.velocity().z, c.dv.z);
    // A push lasts one step.
    step();
    EXPECT_FLOAT_EQ(rb.velocity().x, 1 + c.dv.x);
    scene.destroy(g);
    step();
  }
}

TEST_F(BodyTest, KinematicBodyHoldsUntilLetGoThenFallsUnderGravity) {
  GameObject& g = object("crate", Vec3(0, 20, 0));
  box(g);
  Rigidbody& rb = body(g, true);
  step(10);
  EXPECT_EQ(g.transform().position(), Vec3(0, 20, 0));
  rb.set_kinematic(false);
  const int n = 25;
  step(n);
  // Semi-implicit Euler: v = -g n dt, and y falls by g dt^2 n (n + 1) / 2.
  const float dt = 0.02f, gravity = 9.81f;
  EXPECT_NEAR(rb.velocity().y, -gravity * dt * n, 1e-4f);
  EXPECT_NEAR(g.transform().position().y, 20 - gravity * dt * dt * n * (n + 1) / 2, 1e-4f);
  rb.set_kinematic(true);
  const Vec3 held = g.transform().position();
  step(5);
  EXPECT_EQ(g.transform().position(), held);
}

TEST_F(BodyTest, DroppedBodiesComeToRestOnTheGroundAtTheirScaledSize) {
  ground();
  struct Case {
    const char* name;
    std::function<void(GameObject&)> shape;
    Vec3 scale;
    float rest_height;  // of the object's origin
  };
  const Case cases[] = {
      {"unit box", [this](GameObject& g) { box(g); }, Vec3(1), 0.5f},
      {"box scaled 2", [this](GameObject& g) { box(g); }, Vec3(2), 1.0f},
      {"ball radius 0.5 scaled 3", [this](GameObject& g) { sphere(g, 0.5f); }, Vec3(3), 1.5f},
      {"box centred 1 up", [this](GameObject& g) { box(g).center = Vec3(0, 1, 0); }, Vec3(1),
       -0.5f},
  };
  std::vector<GameObject*> objects;
  float x = -15;
  for (const Case& c : cases) {
    GameObject& g = object(c.name, Vec3(x, 4, 0));
    g.transform().set_local_scale(c.scale);
    c.shape(g);
    body(g);
    objects.push_back(&g);
    x += 10;
  }
  step(200);
  for (size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(objects[i]->transform().position().y, cases[i].rest_height, 0.02f);
    EXPECT_LT(glm::length(objects[i]->get_component<Rigidbody>()->velocity()), 0.05f);
  }
}

TEST_F(BodyTest, ChildCollidersMakeOneBodyWithTheirParts) {
  ground();
  // A dumbbell: two balls on child objects of one body, resting on both.
  GameObject& bell = object("bell", Vec3(0, 3, 0));
  body(bell, false, 3);
  sphere(object("left", Vec3(-1, 3, 0), &bell), 0.5f);
  sphere(object("right", Vec3(1, 3, 0), &bell), 0.5f);
  step(200);
  EXPECT_NEAR(bell.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(scene.find("bell/left")->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(scene.find("bell/right")->transform().position().y, 0.5f, 0.02f);
}

TEST_F(BodyTest, KinematicBodyMovedByCodePushesDynamicOnes) {
  ground();
  GameObject& pusher = object("pusher", Vec3(-3, 0.5f, 0));
  box(pusher);
  body(pusher, true);
  GameObject& crate = object("crate", Vec3(0, 0.5f, 0));
  box(crate);
  body(crate);
  step(20);  // the crate settles
  for (int i = 0; i < 100; ++i) {
    pusher.transform().translate(Vec3(0.05f, 0, 0));
    step();
  }
  // The pusher's front face ended at x = 2.5; the crate was shoved ahead of it.
  EXPECT_GT(crate.transform().position().x, 2.5f);
}

TEST_F(BodyTest, GameCodeCanPlaceASimulatedBody) {
  ground();
  GameObject& g = object("part", Vec3(0, 0.5f, 0));
  box(g);
  Rigidbody& rb = body(g);
  step(30);
  // As a conveyor does: it moves the body's object along, and the body goes with it.
  for (int i = 0; i < 10; ++i) {
    g.transform().translate(Vec3(0, 0, 0.15f));
    step();
  }
  EXPECT_NEAR(g.transform().position().z, 1.5f, 0.01f);
  EXPECT_NEAR(g.transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(rb.velocity()), 0.05f);
}

TEST_F(BodyTest, BodyKeepsItsPushWhileSwitchedOffAndTakesItWhenOn) {
  GameObject& g = object("ball", Vec3(0, 10, 0));
  sphere(g);
  Rigidbody& rb = body(g);
  rb.use_gravity = false;
  step();
  rb.set_enabled(false);
  rb.add_force(Vec3(2, 0, 0), ForceMode::impulse);
  step(3);
  EXPECT_EQ(g.transform().position(), Vec3(0, 10, 0));
  rb.set_enabled(true);
  step();
  EXPECT_FLOAT_EQ(rb.velocity().x, 2);
}

TEST_F(BodyTest, EndlessPushesAndBadPlacementsNeverReachTheSolver) {
  ground();
  GameObject& rocket = object("rocket", Vec3(0, 3, 0));
  box(rocket);
  Rigidbody& fast = body(rocket, false, 0.001f);
  // Finite, but the velocity change would not be.
  fast.add_force(Vec3(3e38f, 0, 0), ForceMode::force);
  fast.add_force(Vec3(0, std::numeric_limits<float>::quiet_NaN(), 0), ForceMode::impulse);
  // A plain collider whose object is given a rotation that is not a rotation, and a box
  // whose size turns into NaN at run time.
  GameObject& plate = object("plate", Vec3(5, 0.5f, 0));
  box(plate);
  GameObject& crate = object("crate", Vec3(5, 2, 0));
  auto& crate_box = box(crate);
  body(crate);
  step(5);
  plate.transform().set_rotation(Rotation(glm::quat(std::nanf(""), 0, 0, 0)));
  crate_box.size = Vec3(std::nanf(""), 1, 1);
  GameObject& flat = object("flat", Vec3(-5, 2, 0));
  flat.transform().set_local_scale(Vec3(0));
  box(flat);
  body(flat);
  step(100);
  for (GameObject* g : {&rocket, &crate, &flat}) {
    SCOPED_TRACE(g->name());
    EXPECT_TRUE(is_finite(g->transform().position()));
    const glm::quat q = g->transform().rotation().quat();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                std::isfinite(q.w));
    EXPECT_TRUE(is_finite(g->get_component<Rigidbody>()->velocity()));
    EXPECT_GT(g->transform().position().y, -0.1f);  // still on the ground, not through it
  }
  EXPECT_NEAR(rocket.transform().position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, ThinFastBodiesLandOnAThinFloorRatherThanPassThrough) {
  // A slab 0.2 thick with nothing below it: a part moving more than its own width in a step
  // would otherwise be past it before a contact is ever found.
  GameObject& slab = object("slab", Vec3(0, -0.1f, 0));
  box(slab, Vec3(40, 0.2f, 40));
  struct Case {
    const char* name;
    std::function<void(GameObject&)> shape;
    float speed;  // straight down, per second
  };
  const Case cases[] = {
      {"ball 0.1 across", [this](GameObject& g) { sphere(g, 0.05f); }, 30},
      {"thin limb",
       [this](GameObject& g) {
         auto& c = g.add_component<CapsuleCollider>();
         c.radius = 0.06f;
         c.height = 0.44f;
         c.direction = 0;  // lying flat
       },
       20},
      {"flat tile", [this](GameObject& g) { box(g, Vec3(0.5f, 0.08f, 0.5f)); }, 40},
  };
  std::vector<GameObject*> thrown;
  float x = -10;
  for (const Case& c : cases) {
    GameObject& g = object(c.name, Vec3(x, 1.5f, 0));
    c.shape(g);
    body(g).set_velocity(Vec3(0, -c.speed, 0));
    thrown.push_back(&g);
    x += 10;
  }
  step(60);
  for (size_t i = 0; i < thrown.size(); ++i)
    EXPECT_GT(thrown[i]->transform().position().y, 0.0f) << cases[i].name << " is on the slab";
}

TEST_F(BodyTest, TwoRunsGiveBitIdenticalPoses) {
  auto run = [](std::vector<float>& out) {
    TestEngine te;
    Scene s(te.engine);
    GameObject& floor = s.create_object("floor");
    floor.transform().set_position(Vec3(0, -0.5f, 0));
    floor.add_component<BoxCollider>().size = Vec3(40, 1, 40);
    std::vector<GameObject*> pile;
    for (int i = 0; i < 12; ++i) {
      GameObject& g = s.create_object(std::string("b").append(std::to_string(i)));
      g.transform().set_position(Vec3(0.3f * static_cast<float>(i % 3), 1 + 1.1f * i, 0.1f * i));
      g.transform().set_euler_angles(Vec3(10.0f * i, 20, 5));
      if (i % 2)
        g.add_component<BoxCollider>();
      else
        g.add_component<SphereCollider>();
      g.add_component<Rigidbody>().add_force(Vec3(i, 0, -i), ForceMode::impulse);
      pile.push_back(&g);
    }
    GameObject& sweeper = s.create_object("sweeper");
    sweeper.add_component<BoxCollider>().size = Vec3(1, 1, 6);
    sweeper.add_component<Rigidbody>().set_kinematic(true);
    for (int k = 0; k < 300; ++k) {
      sweeper.transform().set_position(Vec3(-6 + 0.04f * k, 0.5f, 0));
      te.step(s, 1);
    }
    for (GameObject* g : pile) {
      const Vec3 p = g->transform().position();
      const glm::quat q = g->transform().rotation().quat();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
  };
  std::vector<float> first, second;
  run(first);
  run(second);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST_F(BodyTest, AFastThinPartStaysAboveAFloorDeepEnoughOrSwept) {
  // A limb-thin capsule thrown down at a floor whose top is at y = 0: swept, it stops on top;
  // not swept, it passes through a thin floor between two steps, and is pushed back out on
  // top of a deep one.
  struct Case {
    const char* what;
    float floor_depth, sweep_above, speed;
    bool on_top;
  };
  const Case cases[] = {
      {"thin floor, every fast part swept", 0.2f, 0, 40, true},
      {"thin floor, only parts faster than 1 m a step swept", 0.2f, 1, 40, false},
      {"deep floor, only parts faster than 1 m a step swept", 2, 1, 40, true},
      {"deep floor, a part faster than 1 m a step swept", 2, 1, 80, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine te;
    te.engine.physics().sweep_above = c.sweep_above;
    Scene s(te.engine);
    GameObject& floor = s.create_object("floor");
    floor.transform().set_position(Vec3(0, -c.floor_depth / 2, 0));
    floor.add_component<BoxCollider>().size = Vec3(20, c.floor_depth, 20);
    GameObject& limb = s.create_object("limb");
    limb.transform().set_position(Vec3(0.3f, 1.5f, 0.1f));
    auto& capsule = limb.add_component<CapsuleCollider>();
    capsule.radius = 0.05f;
    capsule.height = 0.4f;
    Rigidbody& rb = limb.add_component<Rigidbody>();
    rb.set_velocity(Vec3(0, -c.speed, 0));
    te.step(s, 50);
    EXPECT_EQ(limb.transform().position().y > 0, c.on_top) << limb.transform().position().y;
  }
}

}  // namespace
}  // namespace tr::test
