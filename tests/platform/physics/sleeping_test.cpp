// Sleeping: a body slower than its layer's sleep speeds for the world's sleep time stops being
// simulated and keeps its place until it is pushed or struck.
#include "physics_fixture.h"

namespace tr::test {
namespace {

// Builds bodies whose speed stays as given, so that whether one may sleep depends only on its
// layer's sleep speeds.
class SleepingTest : public PhysicsTest {
 protected:
  // A body with no gravity, away from everything, moving as given.
  Rigidbody& drifter(const std::string& name, int layer, float x, const Vec3& velocity,
                     const Vec3& spin) {
    GameObject& g = object(name, Vec3(x, 10, 0));
    g.set_layer(layer);
    sphere(g, 0.3f);
    Rigidbody& rb = body(g);
    rb.use_gravity = false;
    // Drag would slow a body until it dropped below the sleep speed, and the cases that must stay
    // awake could fall asleep.
    rb.drag = 0;
    rb.angular_drag = 0;
    rb.set_velocity(velocity);
    rb.set_angular_velocity(spin);
    return rb;
  }
};

TEST_F(SleepingTest, BodiesSleepAfterTheSleepTimeBelowTheirLayersSpeeds) {
  t.engine.physics().sleep_time = 0.5f;  // 25 steps
  struct Case {
    const char* name;
    Vec3 velocity, spin;
    float sleep_velocity, sleep_angular_velocity;
    bool sleeps;
  };
  // Both speeds must be below their limits for a body to sleep: the second case does not turn, but
  // drifts at 0.5 over a limit of 0.3. The comparison is strict, so limits of 0 keep even a still
  // body awake.
  const Case cases[] = {
      {"drifting slower than its sleep speed", Vec3(0.5f, 0, 0), Vec3(0), 0.8f, 1, true},
      {"drifting faster than its sleep speed", Vec3(0.5f, 0, 0), Vec3(0), 0.3f, 1, false},
      {"spinning slower than its turning sleep speed", Vec3(0), Vec3(0, 2, 0), 0.8f, 3, true},
      {"spinning faster than its turning sleep speed", Vec3(0), Vec3(0, 2, 0), 0.8f, 1, false},
      {"still, with sleep speeds of 0", Vec3(0), Vec3(0), 0, 0, false},
  };
  std::vector<Rigidbody*> bodies;
  float x = -20;
  int layer = 1;
  for (const Case& c : cases) {
    // A layer per case lets five pairs of limits run in one world. The bodies start 10 apart and
    // drift at 0.5 m/s at most, so they do not meet.
    t.engine.physics().set_sleep_speeds(layer, {c.sleep_velocity, c.sleep_angular_velocity});
    bodies.push_back(&drifter(c.name, layer++, x, c.velocity, c.spin));
    x += 10;
  }
  // 20 steps are 0.4 s, short of the 0.5 s sleep time; the 15 after them make 0.7 s, past it.
  step(20);
  for (size_t i = 0; i < bodies.size(); ++i)
    EXPECT_FALSE(bodies[i]->is_sleeping()) << cases[i].name << ": before the sleep time";
  step(15);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Rigidbody& rb = *bodies[i];
    EXPECT_EQ(rb.is_sleeping(), cases[i].sleeps);
    const Vec3 before = rb.transform().position();
    const glm::quat turn = rb.transform().rotation().quat();
    step(5);
    if (cases[i].sleeps) {
      EXPECT_EQ(rb.transform().position(), before) << "asleep, it keeps its place";
      EXPECT_EQ(rb.transform().rotation().quat(), turn);
      EXPECT_EQ(rb.velocity(), Vec3(0));
    } else if (cases[i].velocity != Vec3(0) || cases[i].spin != Vec3(0)) {
      EXPECT_FALSE(rb.transform().position() == before && rb.transform().rotation().quat() == turn)
          << "awake, it moves on";
    }
  }
}

TEST_F(SleepingTest, ABodyMovedToAnotherLayerTakesThatLayersSpeeds) {
  t.engine.physics().sleep_time = 0.5f;
  t.engine.physics().set_sleep_speeds(3, {0.3f, 1});
  t.engine.physics().set_sleep_speeds(4, {0.8f, 1});
  Rigidbody& rb = drifter("drifter", 3, 0, Vec3(0.5f, 0, 0), Vec3(0));
  step(40);
  ASSERT_FALSE(rb.is_sleeping());
  // 0.5 m/s is above layer 3's 0.3 and below layer 4's 0.8, so only the change of layer can put
  // this body to sleep.
  rb.game_object().set_layer(4);
  step(40);
  EXPECT_TRUE(rb.is_sleeping());
}

TEST_F(SleepingTest, TheWorldsSleepTimeCountsAndASleeperWakesWhenPushedOrStruck) {
  t.engine.physics().sleep_time = 1.0f;  // 50 steps
  ground();
  GameObject& crate = object("crate", Vec3(0, 0.5f, 0));
  box(crate);
  Rigidbody& crate_body = body(crate);
  GameObject& block = object("block", Vec3(5, 0.5f, 0));
  box(block);
  Rigidbody& block_body = body(block);
  step(40);
  EXPECT_FALSE(crate_body.is_sleeping()) << "still for 0.8 s of the 1 s";
  step(30);
  ASSERT_TRUE(crate_body.is_sleeping());
  ASSERT_TRUE(block_body.is_sleeping());

  // Pushed by game code: it moves at once.
  crate_body.add_force(Vec3(0, 0, 3), ForceMode::impulse);
  step();
  EXPECT_FALSE(crate_body.is_sleeping());
  // Moving 0.02 in one step of 0.02 s takes about 1 m/s, so the impulse has to act in this very
  // step.
  EXPECT_GT(crate.transform().position().z, 0.02f);

  // Struck by a falling ball: it is woken and knocked on.
  GameObject& ball = object("ball", Vec3(5.3f, 3, 0));
  // The ball's underside starts at 2.7 and the block's top is at 1, a fall of 1.7 that takes about
  // 0.59 s or 30 steps, so the 60 steps below cover the strike.
  sphere(ball, 0.3f);
  body(ball, false, 4);
  const Vec3 rest = block.transform().position();
  bool woke = false;
  for (int i = 0; i < 60; ++i) {
    step();
    woke = woke || !block_body.is_sleeping();
  }
  EXPECT_TRUE(woke);
  EXPECT_NE(block.transform().position(), rest);
}

}  // namespace
}  // namespace tr::test
