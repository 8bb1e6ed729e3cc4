// Particle effects: the play clock runs headless, emission follows the clock and not the frame
// cuts, each effect has its own random sequence, and stop() fades the live particles out.
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/scene/fields.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// Drives ParticleSystem components in a headless engine and checks the number, place, size and
// colour of their particles. Two things move an effect: the play clock, advanced by engine steps
// or advance_play_time(), says how much is due, and simulate(dt) emits that and ages the live
// particles. The frame helper does both in that order, while tests about ageing alone call
// simulate() directly. After play(), a simulate(0) brings out the burst at age zero.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() : scene(t.engine) {}
  ParticleSystem& make(const Vec3& at = Vec3(0)) {
    GameObject& g = scene.create_object("fx");
    g.transform().set_position(at);
    return g.add_component<ParticleSystem>();
  }
  // One frame as the windowed loop runs it: update (the clock), then the particle pass.
  void frame(ParticleSystem& p, float dt) {
    t.engine.run_frame(scene, dt, dt);
    p.simulate(dt);
  }
  // Declared before scene because members are constructed in this order and the scene takes the
  // engine; destruction runs in reverse, so the scene goes first.
  test::TestEngine t;
  Scene scene;
};

TEST_F(ParticleTest, PlayClockEndsASinglePlayHeadless) {
  ParticleSystem& p = make();
  p.duration = 0.5f;
  EXPECT_FALSE(p.is_playing());
  p.play();
  t.step(scene, 24);  // 0.48 s
  EXPECT_TRUE(p.is_playing());
  // At 0.02 s a step, the 25th reaches the 0.5 s duration and ends the play, without a single
  // simulate() call.
  t.step(scene, 1);
  EXPECT_FALSE(p.is_playing());
  EXPECT_NEAR(p.play_time(), 0.5f, 1e-4f);

  p.looping = true;
  p.play();
  t.step(scene, 100);
  EXPECT_TRUE(p.is_playing()) << "a looping effect plays until stopped";
  p.stop();
  EXPECT_FALSE(p.is_playing());
}

TEST_F(ParticleTest, BurstThenRateUntilTheEndOfThePlay) {
  ParticleSystem& p = make();
  p.burst = 10;
  p.rate = 50;
  p.duration = 0.4f;
  // Longer than the 1.2 s this test runs, so no particle retires and the count equals the number
  // emitted.
  p.lifetime = 10;
  p.play();
  frame(p, 0);
  EXPECT_EQ(p.particles().size(), 10u);
  for (int i = 0; i < 10; ++i)
    frame(p, 0.02f);  // 0.2 s: 10 more
  EXPECT_EQ(p.particles().size(), 20u);
  for (int i = 0; i < 50; ++i)
    frame(p, 0.02f);  // long past the 0.4 s of emission: 20 from the rate in all
  EXPECT_EQ(p.particles().size(), 30u);
}

TEST_F(ParticleTest, MaxParticlesCapsEvenALongCatchUp) {
  ParticleSystem& p = make();
  p.burst = 0;
  p.rate = 1000;
  p.looping = true;
  p.lifetime = 100;
  p.max_particles = 40;
  p.play();
  t.step(scene, 5000);  // 100 s of play clock without a particle pass
  // The clock now owes 100 s at 1000 a second, or 100000 particles, in a single pass; the cap has
  // to hold inside that pass.
  p.simulate(0.02f);
  EXPECT_EQ(p.particles().size(), 40u);
}

TEST_F(ParticleTest, SameEffectSameParticlesWhateverTheFrameCuts) {
  ParticleSystem& a = make(Vec3(1, 2, 3));
  ParticleSystem& b = make(Vec3(1, 2, 3));
  for (ParticleSystem* p : {&a, &b}) {
    p->burst = 5;
    p->rate = 20;
    p->duration = 2;
    p->lifetime = 3;
    p->seed = 7;
    p->play();
  }
  // The game's shared generator is left alone.
  Random reference;
  reference.set_seed(99);
  t.engine.random().set_seed(99);

  // Both bursts leave at clock zero, before the frame lengths differ.
  a.simulate(0);
  b.simulate(0);
  for (int i = 0; i < 30; ++i) {  // a: 30 frames of 20 ms; b: 10 frames of 60 ms
    a.advance_play_time(0.02f);
    a.simulate(0.02f);
    // After each third frame b catches up in one cut, so both clocks stand at 0.6 s when the
    // results are compared.
    if (i % 3 == 2) {
      b.advance_play_time(0.06f);
      b.simulate(0.06f);
    }
  }
  ASSERT_EQ(a.particles().size(), b.particles().size());
  // The burst of 5 plus 20 a second for 0.6 s, which is 12; the 3 s lifetime means none has
  // retired.
  ASSERT_EQ(a.particles().size(), 5u + 12u);
  for (size_t i = 0; i < a.particles().size(); ++i) {
    const Vec3 pa = a.particle_position(a.particles()[i]);
    const Vec3 pb = b.particle_position(b.particles()[i]);
    // At 20 a second some particles fall due inside one of b's 60 ms frames. They must be given
    // the time since they were due, or they would trail those of a; the tolerance covers rounding
    // only.
    EXPECT_NEAR(glm::length(pa - pb), 0, 1e-3f) << i;
    EXPECT_NEAR(a.particle_size(a.particles()[i]), b.particle_size(b.particles()[i]), 1e-5f);
  }
  // Both generators were seeded with 99, so an equal next value shows that the effects drew
  // nothing from the engine's.
  EXPECT_EQ(t.engine.random().next_u32(), reference.next_u32());

  ParticleSystem& other = make(Vec3(1, 2, 3));
  other.burst = 5;
  other.seed = 8;
  other.play();
  other.simulate(0);
  EXPECT_NE(other.particles()[0].velocity, a.particles()[0].velocity) << "seeds differ";
}

TEST_F(ParticleTest, ParticlesLeaveInTheConeAndFallUnderGravity) {
  ParticleSystem& p = make(Vec3(0, 5, 0));
  p.burst = 50;
  p.spread_degrees = 20;
  p.start_speed = 4;
  p.speed_variation = 0;
  p.gravity = 10;
  p.lifetime = 5;
  p.play();
  p.simulate(0);
  const float cos_spread = std::cos(20 * 3.14159265f / 180);
  for (const auto& particle : p.particles()) {
    EXPECT_NEAR(glm::length(particle.velocity), 4, 1e-4f);
    // With a speed of 4, y / 4 is the cosine of the angle to straight up. Cosine falls as the
    // angle grows, so at least cos 20°, about 0.94, means inside the cone.
    EXPECT_GE(particle.velocity.y / 4, cos_spread - 1e-5f);
    EXPECT_EQ(p.particle_position(particle), Vec3(0, 5, 0));
  }
  p.simulate(1);
  const auto& first = p.particles()[0];
  // The fall after 1 s is half of 10 times 1 squared, which is 5. The velocity is read after the
  // simulate() call, so this also relies on the particle keeping its launch velocity, with gravity
  // worked into the position instead.
  const Vec3 expected = Vec3(0, 5, 0) + first.velocity * 1.0f + Vec3(0, -5, 0);
  EXPECT_NEAR(glm::length(p.particle_position(first) - expected), 0, 1e-4f);
}

TEST_F(ParticleTest, LocalSpaceParticlesMoveWithTheirObject) {
  ParticleSystem& world = make(Vec3(0));
  ParticleSystem& local = make(Vec3(0));
  local.world_space = false;
  // Only zero-length passes follow, so the start speed moves nothing and any shift would come from
  // moving the object.
  for (ParticleSystem* p : {&world, &local}) {
    p->burst = 1;
    p->gravity = 0;
    p->play();
    p->simulate(0);
  }
  world.transform().set_position(Vec3(10, 0, 0));
  local.transform().set_position(Vec3(10, 0, 0));
  world.simulate(0);
  local.simulate(0);
  EXPECT_EQ(world.particle_position(world.particles()[0]), Vec3(0));
  // Local particles are kept in the object's frame: the renderer carries them along.
  EXPECT_EQ(local.particle_position(local.particles()[0]), Vec3(0));
  EXPECT_EQ(local.transform().transform_point(local.particle_position(local.particles()[0])),
            Vec3(10, 0, 0));
}

TEST_F(ParticleTest, StopFadesLiveParticlesOutAndEmitsNoMore) {
  ParticleSystem& p = make();
  p.burst = 8;
  p.rate = 100;
  p.looping = true;
  p.lifetime = 10;
  p.fade_out = 0.5f;
  // Equal colours at both ends hold alpha at 1 through the life, so a drop after stop() comes from
  // the fade alone.
  p.start_color = {1, 0.5f, 0, 1};
  p.end_color = {1, 0.5f, 0, 1};
  p.play();
  frame(p, 0.1f);
  const size_t before = p.particles().size();
  ASSERT_GT(before, 8u);
  EXPECT_EQ(p.particle_color(p.particles()[0]).a, 1.0f);

  p.stop();
  // Half of the 0.5 s fade gives alpha 0.5; the next quarter second completes it, and the
  // particles go although their 10 s lives are far from over.
  frame(p, 0.25f);
  EXPECT_EQ(p.particles().size(), before) << "no more are emitted";
  EXPECT_NEAR(p.particle_color(p.particles()[0]).a, 0.5f, 1e-4f);
  frame(p, 0.25f);
  EXPECT_TRUE(p.particles().empty()) << "fully faded particles are gone";

  p.play();  // a new play starts fresh and unfaded
  frame(p, 0);
  EXPECT_EQ(p.particles().size(), 8u);
  EXPECT_EQ(p.particle_color(p.particles()[0]).a, 1.0f);
}

TEST_F(ParticleTest, SizeAndColourFollowTheLife) {
  ParticleSystem& p = make();
  p.burst = 1;
  p.lifetime = 2;
  p.start_size = 1;
  p.end_size = 0;
  p.start_color = {1, 0, 0, 1};
  p.end_color = {0, 0, 1, 0};
  p.play();
  p.simulate(0);
  // Age 1 of a 2 s life is halfway, so size and each changing channel stand at 0.5.
  p.simulate(1);
  ASSERT_EQ(p.particles().size(), 1u);
  EXPECT_NEAR(p.particle_size(p.particles()[0]), 0.5f, 1e-5f);
  const ColorRGBA c = p.particle_color(p.particles()[0]);
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.b, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
  // The age now equals the lifetime, which already counts as over.
  p.simulate(1);
  EXPECT_TRUE(p.particles().empty()) << "retired at the end of its life";
}

TEST_F(ParticleTest, ValidationNamesTheField) {
  ParticleSystem& p = make();
  p.lifetime = 0;
  p.looping = true;
  p.duration = 0;
  p.spread_degrees = 200;
  ContentErrors errors;
  p.validate(errors);
  std::vector<std::string> fields;
  for (const auto& e : errors.items())
    fields.push_back(e.field);
  // The whole list is compared, so each bad field must give exactly one error, in this order, and
  // the untouched defaults none.
  EXPECT_EQ(fields, (std::vector<std::string>{"lifetime", "duration", "spread_degrees"}));
}

}  // namespace
}  // namespace tr
