// Scissors: each hair segment entering the switched-on cutting volume cuts once, throwing off
// one or two loose pieces drawn from the shared generator; the scissors go once passed.
#include "course/scissors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "course_world.h"
#include "platform/scene/registry.h"
#include "support/set_field.h"

namespace tr {
namespace {

class ScissorsTest : public test::CourseWorld {
 protected:
  // The volume and the piece template are assigned before start() runs. Position (1, 0, 20) is
  // what the piece and removal checks count from.
  ScissorsTest() : cutter_object(scene.create_object("scissors")) {
    cutter_object.transform().set_position(Vec3(1, 0, 20));
    hit = &cutter_object.add_component<BoxCollider>();
    hit->is_trigger = true;
    cutter = &cutter_object.add_component<scissors>();
    cutter->hit = hit;
    cutter->hairsigment = piece;
    started(*cutter);
  }
  GameObject& cutter_object;
  BoxCollider* hit = nullptr;
  scissors* cutter = nullptr;
};

// Starting at 0.5, a cut leaves a wobble of 0.025 + 0.4 * 0.1 = 0.065 and a length of 0.46667. The
// wobble is not reset between the lengths, so the exact match also shows that a cut sets it and
// does not add to it.
TEST_F(ScissorsTest, CutUsesTheLengthBeforeItAndIsNotClamped) {
  for (float before : {0.5f, 1.6f, 0.02f, 0.0f}) {
    SCOPED_TRACE(before);
    test::set_field(*roothair, "lengthcurrent", before);
    cutter->on_trigger_enter(*segment_colliders[0]);
    EXPECT_FLOAT_EQ(roothair->wobble(), 0.025f + (before - 0.1f) * 0.1f);
    EXPECT_FLOAT_EQ(roothair->target_length(), before - 0.03333f);
  }
  EXPECT_LT(roothair->target_length(), 0);  // the chain step clamps it, not the scissors
}

TEST_F(ScissorsTest, PiecesFollowTheSharedDrawOrder) {
  // The replica starts from the fixture's seed and repeats the draws in the order the scissors
  // must make them: the count first, then seven numbers per piece. Swapping two draws in the
  // scissors breaks the match even if the ranges stay right.
  Random replica;
  replica.set_seed(7);
  cutter->on_trigger_enter(*segment_colliders[0]);

  const int n = replica.range(1, 3);
  ASSERT_EQ(pieces(), n);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    // Each draw has its own statement because C++ leaves the evaluation order of call arguments
    // open; drawing inside the euler() call could shuffle the angles.
    const float s = replica.range(0.5f, 1.0f);
    const float ax = replica.range(0.0f, 360.0f);
    const float ay = replica.range(0.0f, 360.0f);
    const float az = replica.range(0.0f, 360.0f);
    const float vx = replica.range(-2.0f, 2.0f);
    const float vy = replica.range(4.0f, 8.0f);
    const float vz = replica.range(2.0f, 5.0f);
    GameObject& p = level.transform().child(i)->game_object();
    EXPECT_EQ(p.tag(), tags::hairsegment);
    const Vec3 pos = p.transform().position();
    EXPECT_FLOAT_EQ(pos.x, 1);
    EXPECT_FLOAT_EQ(pos.y, 1);  // one above the scissors
    EXPECT_FLOAT_EQ(pos.z, 20);
    // One factor scales the template's (0.2, 0.4, 0.2), so proportions are kept: s = 0.5 gives 0.1
    // by 0.2.
    EXPECT_FLOAT_EQ(p.transform().local_scale().x, 0.2f * s);
    EXPECT_FLOAT_EQ(p.transform().local_scale().y, 0.4f * s);
    const glm::quat want = Rotation::euler(ax, ay, az).quat();
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(p.transform().rotation().quat(), want)), 1.0f, 1e-5f);
    const Vec3 v = p.get_component<Rigidbody>()->velocity();
    EXPECT_EQ(v, Vec3(vx, vy, vz));
  }
  // Nothing else was drawn.
  EXPECT_EQ(t.engine.random().next_u32(), replica.next_u32());
}

TEST_F(ScissorsTest, PiecesFallBackToTheSceneRootAndDrawsNeverDependOnContent) {
  // No game manager: the piece still flies, from the scene root.
  gm_object.set_tag("Untagged");
  // A second pair is needed because the fixture's scissors were started while the game manager
  // still had its tag.
  GameObject& lone = scene.create_object("lone scissors");
  auto& lone_hit = lone.add_component<BoxCollider>();
  auto& s = lone.add_component<scissors>();
  s.hit = &lone_hit;
  s.hairsigment = piece;
  started(s);
  const size_t roots = scene.roots().size();
  Random replica;
  replica.set_seed(7);
  s.on_trigger_enter(*segment_colliders[0]);
  const int n = replica.range(1, 3);
  // The level object still exists, yet without a tagged manager it must receive nothing; the n
  // pieces show up as new roots.
  EXPECT_EQ(pieces(), 0);
  EXPECT_EQ(scene.roots().size(), roots + n);

  // No piece template: nothing is built, but the same seven draws per piece are made.
  s.hairsigment = TemplateRef();
  t.engine.random().set_seed(11);
  replica.set_seed(11);
  s.on_trigger_enter(*segment_colliders[0]);
  const int m = replica.range(1, 3);
  // Seven draws per piece are one scale, three angles and three velocity parts, each taking one
  // raw number, so two pieces skip 14.
  for (int i = 0; i < 7 * m; ++i)
    replica.next_u32();
  EXPECT_EQ(scene.roots().size(), roots + n);
  EXPECT_EQ(t.engine.random().next_u32(), replica.next_u32());
}

TEST_F(ScissorsTest, TwoSegmentsInOneStepCutTwice) {
  test::set_field(*roothair, "lengthcurrent", 1.0f);
  Random replica;
  replica.set_seed(7);
  cutter->on_trigger_enter(*segment_colliders[0]);
  const int first = replica.range(1, 3);
  // Skips the first cut's piece draws so that the replica stands at the second cut's count.
  for (int i = 0; i < 7 * first; ++i)
    replica.next_u32();
  cutter->on_trigger_enter(*segment_colliders[1]);
  const int second = replica.range(1, 3);

  // The length goes 1.0, 0.96667, 0.93334: the second cut starts from what the first one left.
  EXPECT_FLOAT_EQ(roothair->target_length(), 1.0f - 0.03333f - 0.03333f);
  EXPECT_EQ(pieces(), first + second);
  EXPECT_GE(pieces(), 2);
  EXPECT_LE(pieces(), 4);
}

TEST_F(ScissorsTest, NothingIsCutByOtherBodiesOrWhileTheVolumeIsOff) {
  struct Case {
    const char* tag;
    bool hit_on;
  };
  const Case cases[] = {
      {tags::Player, true}, {tags::stickman, true}, {tags::hairsegment, true}, {tags::Hair, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    hit->set_enabled(c.hit_on);
    test::set_field(*roothair, "lengthcurrent", 0.8f);
    test::set_field(*roothair, "hairbouns", 0.0f);
    // The first number a generator seeded with 7 gives. The engine's generator is reseeded below,
    // so a single draw inside the hook would make the final comparison fail.
    const std::uint32_t next = [] {
      Random r;
      r.set_seed(7);
      return r.next_u32();
    }();
    t.engine.random().set_seed(7);
    // Comparing through std::string compares the characters; two const char* would compare
    // addresses.
    cutter->on_trigger_enter(c.tag == std::string(tags::Player) ? *runner_collider : body(c.tag));
    EXPECT_FLOAT_EQ(roothair->target_length(), 0.8f);
    EXPECT_FLOAT_EQ(roothair->wobble(), 0);
    EXPECT_EQ(pieces(), 0);
    EXPECT_EQ(t.engine.random().next_u32(), next);  // no draw either
  }
}

TEST_F(ScissorsTest, AnimationEventsSwitchTheCuttingVolume) {
  // The animation calls the operations by name.
  EXPECT_EQ(cutter_object.send_message("offcollider"), 1);
  EXPECT_FALSE(hit->enabled());
  test::set_field(*roothair, "lengthcurrent", 0.8f);
  // The call bypasses physics, so the scissors themselves must check that the volume is on.
  cutter->on_trigger_enter(*segment_colliders[0]);
  EXPECT_FLOAT_EQ(roothair->target_length(), 0.8f);

  EXPECT_EQ(cutter_object.send_message("oncollider"), 1);
  EXPECT_TRUE(hit->enabled());
  cutter->on_trigger_enter(*segment_colliders[0]);
  EXPECT_FLOAT_EQ(roothair->target_length(), 0.8f - 0.03333f);
}

TEST_F(ScissorsTest, RemovedEachFrameOnlyPastTheStrictBounds) {
  struct Case {
    float y, camera_z;
    bool removed;
  };
  // The scissors stand at z 20, so the camera must be beyond 30 or y below -5; either is enough,
  // as the fallen case with its camera far behind shows.
  const Case cases[] = {
      {-5.0f, 30.0f, false},     // exactly at the floor, camera exactly 10 ahead
      {-5.001f, -100.0f, true},  // fallen
      {0.0f, 30.001f, true},     // passed
      {0.0f, -100.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.camera_z);
    GameObject& g = scene.create_object("s");
    g.transform().set_position(Vec3(0, c.y, 20));
    // No volume or template is assigned: the removal rule must work without them. The fixture's
    // own scissors also stand at z 20 and are subject to the same rule, so the checks follow this
    // object and leave cutter alone.
    g.add_component<scissors>();
    camera.transform().set_position(Vec3(0, 5, c.camera_z));
    Ref<GameObject> ref(&g);
    // A frame without a fixed step: the rule runs per frame.
    t.engine.run_frame(scene, 0.016f, 0.016f);
    EXPECT_EQ(!ref, c.removed);
    if (ref) {
      scene.destroy(g);
      scene.end_frame();
    }
  }
}

}  // namespace
}  // namespace tr
