// Course triggers: the mode trigger and the flag trigger act for the runner on every entry and
// for nothing else; the conveyor carries only bodies on the loose-body layer. Their marker
// meshes are hidden at start.
#include <gtest/gtest.h>

#include "course/Deadend.h"
#include "course/startspin.h"
#include "course/stoprandom.h"
#include "course_world.h"
#include "platform/render/mesh_renderer.h"
#include "support/set_field.h"

namespace tr {
namespace {

class TriggersTest : public test::CourseWorld {
 protected:
  // A trigger object with a visible marker and the component T on it, started.
  template <class T>
  T& make(const Vec3& at) {
    GameObject& g = scene.create_object("trigger");
    g.transform().set_position(at);
    g.add_component<BoxCollider>().is_trigger = true;
    marker = &g.add_component<MeshRenderer>();
    auto& c = g.add_component<T>();
    c.MR = marker;
    EXPECT_TRUE(marker->visible);
    return started(c);
  }
  MeshRenderer* marker = nullptr;
};

TEST_F(TriggersTest, StartspinSetsModePositionAndAngleOnEveryEntry) {
  struct Case {
    int mode;
    float angle;
  };
  for (const Case c : {Case{tr::Whirl, 90}, Case{tr::BossStrike, -13}}) {
    SCOPED_TRACE(c.mode);
    auto& trigger = make<startspin>(Vec3(1.5f, 0.5f, 120));
    EXPECT_FALSE(marker->visible);
    trigger.spinmode = c.mode;
    trigger.angle = c.angle;
    for (int entry = 0; entry < 2; ++entry) {
      test::set_field(*runner, "spinmode", tr::Run);
      runner->triggerpos = Vec3(0);
      runner->spinangle = 180;
      trigger.on_trigger_enter(*runner_collider);
      EXPECT_EQ(runner->mode(), c.mode);
      EXPECT_EQ(runner->triggerpos, Vec3(1.5f, 0.5f, 120));
      EXPECT_FLOAT_EQ(runner->spinangle, c.angle);
    }
  }
}

TEST_F(TriggersTest, StartspinIgnoresEverythingButTheRunner) {
  auto& trigger = make<startspin>(Vec3(0, 0, 50));
  trigger.spinmode = tr::Whirl;
  test::set_field(*runner, "spinmode", tr::Run);
  // A body tagged "Player" without a runner on it, a hair segment, a stickman.
  trigger.on_trigger_enter(*segment_colliders[0]);
  trigger.on_trigger_enter(body(tags::stickman));
  trigger.on_trigger_enter(body(tags::Player));
  EXPECT_EQ(runner->mode(), tr::Run);
  EXPECT_EQ(runner->triggerpos, Vec3(0));
}

TEST_F(TriggersTest, StoprandomRecordsItsValueForTheRunnerOnly) {
  auto& trigger = make<stoprandom>(Vec3(0, 0, 50));
  EXPECT_FALSE(marker->visible);
  for (bool value : {true, false, true}) {
    trigger.rand = value;
    trigger.on_trigger_enter(*runner_collider);
    EXPECT_EQ(gm->stoprandom, value);
  }
  trigger.rand = false;
  trigger.on_trigger_enter(*segment_colliders[0]);
  trigger.on_trigger_enter(body(tags::stickman));
  EXPECT_TRUE(gm->stoprandom);
}

TEST_F(TriggersTest, DeadendCarriesOnlyLooseBodiesEachByItsOwnCollider) {
  auto& conveyor = make<Deadend>(Vec3(0, 0, 200));
  EXPECT_FALSE(marker->visible);

  // A knocked-down ragdoll: two parts on the loose-body layer under an upright parent.
  GameObject& ragdoll = scene.create_object("ragdoll");
  ragdoll.transform().set_position(Vec3(0, 0, 200));
  GameObject& chest = scene.create_object("chest", &ragdoll.transform());
  GameObject& leg = scene.create_object("leg", &ragdoll.transform());
  chest.set_layer(kLooseBodyLayer);
  leg.set_layer(kLooseBodyLayer);
  leg.transform().set_local_position(Vec3(0, -1, 0));
  Collider& chest_collider = chest.add_component<BoxCollider>();
  Collider& leg_collider = leg.add_component<BoxCollider>();

  Collider& standing = body(tags::stickman, Vec3(1, 0, 200));  // layer 0, still upright
  runner_object.transform().set_position(Vec3(0, 0, 200));

  for (int step = 0; step < 3; ++step) {
    conveyor.on_trigger_stay(chest_collider);
    conveyor.on_trigger_stay(leg_collider);
    conveyor.on_trigger_stay(standing);
    conveyor.on_trigger_stay(*runner_collider);
  }
  EXPECT_NEAR(chest.transform().position().z, 200.45f, 1e-4f);
  EXPECT_NEAR(leg.transform().position().z, 200.45f, 1e-4f);
  EXPECT_FLOAT_EQ(leg.transform().position().y, -1);
  EXPECT_FLOAT_EQ(ragdoll.transform().position().z, 200);
  EXPECT_FLOAT_EQ(standing.transform().position().z, 200);
  EXPECT_FLOAT_EQ(runner_object.transform().position().z, 200);
}

}  // namespace
}  // namespace tr
