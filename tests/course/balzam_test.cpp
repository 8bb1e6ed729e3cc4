// Balm: the runner running into it grows the hair by `adds` (unclamped) and removes the whole
// pickup; anything else leaves it; a missed balm goes once the camera has passed it.
#include "course/balzam.h"

#include <gtest/gtest.h>

#include "course_world.h"
#include "support/set_field.h"

namespace tr {
namespace {

class BalzamTest : public test::CourseWorld {
 protected:
  BalzamTest()
      : pickup(scene.create_object("pickup")),
        bottle(scene.create_object("bottle", &pickup.transform())) {
    pickup.transform().set_position(Vec3(0, 0, 30));
    bottle.add_component<BoxCollider>().is_trigger = true;
    balm = &started(bottle.add_component<balzam>());
  }
  GameObject& pickup;
  GameObject& bottle;
  balzam* balm = nullptr;
};

TEST_F(BalzamTest, PickupGrowsFromTheLengthBeforeItAndRemovesThePickup) {
  test::set_field(*roothair, "lengthcurrent", 1.5f);
  balm->adds = 0.4f;
  Ref<GameObject> whole(&pickup);
  balm->on_trigger_enter(*runner_collider);
  EXPECT_FLOAT_EQ(roothair->target_length(), 1.9f);  // the chain step brings it to 1.6
  EXPECT_FLOAT_EQ(roothair->wobble(), 0.015f + (1.5f - 0.1f) * 0.1f);
  scene.end_frame();
  EXPECT_FALSE(whole);  // the parent, and the balm with it
}

TEST_F(BalzamTest, WorksOnceEvenIfEnteredTwiceInOneStep) {
  test::set_field(*roothair, "lengthcurrent", 0.1f);
  balm->adds = 0.4f;
  balm->on_trigger_enter(*runner_collider);
  balm->on_trigger_enter(*runner_collider);
  EXPECT_FLOAT_EQ(roothair->target_length(), 0.5f);
}

TEST_F(BalzamTest, OtherBodiesLeaveItWhereItIs) {
  test::set_field(*roothair, "lengthcurrent", 0.7f);
  balm->on_trigger_enter(*segment_colliders[0]);
  balm->on_trigger_enter(body(tags::stickman));
  balm->on_trigger_enter(body(tags::hairsegment));
  scene.end_frame();
  EXPECT_FLOAT_EQ(roothair->target_length(), 0.7f);
  EXPECT_FLOAT_EQ(roothair->wobble(), 0);
  EXPECT_EQ(scene.find("pickup/bottle"), &bottle);
}

TEST_F(BalzamTest, MissedBalmGoesOnTheStepTheCameraPassesIt) {
  Ref<GameObject> whole(&pickup);
  camera.transform().set_position(Vec3(0, 5, 30));  // level with it: stays
  t.step(scene);
  EXPECT_TRUE(whole);
  camera.transform().set_position(Vec3(0, 5, 30.01f));
  t.engine.run_frame(scene, 0.016f, 0.016f);  // a frame alone does not check
  EXPECT_TRUE(whole);
  t.step(scene);
  EXPECT_FALSE(whole);
}

TEST_F(BalzamTest, ABalmWithoutAPickupAroundItRemovesItself) {
  GameObject& lone = scene.create_object("lone");
  auto& b = started(lone.add_component<balzam>());
  Ref<GameObject> ref(&lone);
  b.on_trigger_enter(*runner_collider);
  scene.end_frame();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(scene.find("camera"));  // and nothing else
}

}  // namespace
}  // namespace tr
