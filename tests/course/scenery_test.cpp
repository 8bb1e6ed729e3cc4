// Scenery: the periodic spawner, self-removal past the camera, the endless road's segments and
// the pulsing road colour.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "course/RoadColor.h"
#include "course/emmiter.h"
#include "course/invisiondelete.h"
#include "course/roadgenerate.h"
#include "course_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace tr {
namespace {

class SceneryTest : public test::CourseWorld {};

// The expected steps are the multiples of clock + 1: clock 3 gives 4, 8 and 12, and clock 11 gives
// just step 12, the last one watched. Zero and negative clocks both come out as a spawn on each
// step.
TEST_F(SceneryTest, EmmiterSpawnsEveryClockPlusOneSteps) {
  struct Case {
    int clock;
    std::vector<int> spawn_steps;  // within the first 12
  };
  const Case cases[] = {
      {3, {4, 8, 12}},
      {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {-4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {11, {12}},
  };
  t.add_template("spark", R"({"name": "spark", "rotation": [0, 90, 0]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    GameObject& holder = scene.create_object("holder");
    holder.transform().set_position(Vec3(0, 0, 100));
    GameObject& g = scene.create_object("emitter", &holder.transform());
    g.transform().set_local_position(Vec3(1, 2, 3));
    auto& e = started(g.add_component<emmiter>());
    // Both fields are filled in after start() has run, so the emitter has to read them while
    // stepping; a value cached at start would miss the case's clock.
    e.inst = TemplateRef(t.engine.templates().find("spark"));
    e.clock = c.clock;
    std::vector<int> spawned;
    for (int step = 1; step <= 12; ++step) {
      // A spark lands at the scene root, so growth of the root list marks a spawn. The size is
      // read afresh before each step because sparks of earlier steps and cases stay in the list.
      const size_t before = scene.roots().size();
      e.fixed_update();
      if (scene.roots().size() > before) spawned.push_back(step);
    }
    EXPECT_EQ(spawned, c.spawn_steps);
    // At the scene root, at the emitter's world position, with the template's own rotation.
    GameObject& last = scene.roots().back()->game_object();
    EXPECT_EQ(last.name(), "spark");
    // The holder's (0, 0, 100) plus the local (1, 2, 3). A spawn that used the local position
    // would sit at z 3.
    EXPECT_EQ(last.transform().position(), Vec3(1, 2, 103));
    // Neither the emitter nor its holder is turned, so the 90 degrees can come from the template
    // alone.
    EXPECT_NEAR(last.transform().euler_angles().y, 90, 1e-3f);
    scene.destroy(holder);
  }
}

TEST_F(SceneryTest, InvisiondeleteGoesOnlyPastTheStrictBounds) {
  struct Case {
    Vec3 at;
    bool removed;
  };
  // With the camera at z 40, a prop goes when its y is below -5 or its z is below 40. Each removed
  // case breaks one bound while the other holds.
  camera.transform().set_position(Vec3(0, 5, 40));
  const Case cases[] = {
      {Vec3(0, -5, 50), false},  // exactly at the floor
      {Vec3(0, 0, 40), false},   // level with the camera
      {Vec3(0, -5.001f, 50), true},
      {Vec3(0, 0, 39.99f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.y << " " << c.at.z);
    GameObject& g = scene.create_object("prop");
    g.transform().set_position(c.at);
    // The child shows that the whole object goes, not just the component that asked for it.
    GameObject& child = scene.create_object("child", &g.transform());
    g.add_component<invisiondelete>();
    Ref<GameObject> ref(&g), child_ref(&child);
    t.engine.run_frame(scene, 0.016f, 0.016f);  // per frame, no fixed step needed
    EXPECT_EQ(!ref, c.removed);
    EXPECT_EQ(!child_ref, c.removed);
    // Survivors are destroyed by hand; end_frame() carries the removal out before the next case
    // starts.
    if (ref) {
      scene.destroy(g);
      scene.end_frame();
    }
  }
}

class RoadTest : public SceneryTest {
 protected:
  RoadTest() {
    // The generator's road names the segment template itself, so each new segment can spawn
    // another. The gate sits 40 along from the segment's root, which lets the tests tell an offset
    // taken from the root from one taken from the gate.
    t.add_template("segment", R"({
      "name": "segment",
      "children": [
        {"name": "deck", "components": [{"type": "MeshRenderer"}]},
        {"name": "gate", "position": [0, 1, 40],
         "components": [{"type": "BoxCollider", "is_trigger": true},
                        {"type": "roadgenerate", "coll": "gate", "road": "@segment",
                         "parentpos": ".", "addpos": [0, 0, 60]}]}
      ]
    })");
    first = scene.instantiate(*t.engine.templates().find("segment"));
    first->transform().set_position(Vec3(0, 0, 100));
    generator = first->transform().find("gate")->game_object().get_component<roadgenerate>();
  }
  // Counts root objects by name, the first segment included, so 2 means one spawn.
  int segments() const {
    int n = 0;
    for (Transform* r : scene.roots())
      n += r->game_object().name() == "segment";
    return n;
  }
  GameObject* first = nullptr;
  roadgenerate* generator = nullptr;
};

TEST_F(RoadTest, AnyBodySpawnsTheNextSegmentOnceAtTheOffset) {
  generator->on_trigger_enter(body("Untagged"));
  ASSERT_EQ(segments(), 2);
  GameObject& next = scene.roots().back()->game_object();
  EXPECT_EQ(next.transform().parent(), nullptr);
  // 100 + 60, measured from the segment's root; from the gate at 140 it would be 200.
  EXPECT_EQ(next.transform().position(), Vec3(0, 0, 160));
  EXPECT_FALSE(generator->coll->enabled());

  // These calls reach the hook directly, so the disabled collider cannot keep them out by itself.
  // The generator has to refuse a second spawn on its own.
  generator->on_trigger_enter(*runner_collider);
  generator->on_trigger_enter(body(tags::stickman));
  EXPECT_EQ(segments(), 2);

  // The new segment carries its own, armed generator, measured from itself.
  auto* second = next.transform().find("gate")->game_object().get_component<roadgenerate>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->parentpos.get(), &next.transform());
  // The second segment stands at 160, so its successor belongs at 160 + 60 = 220.
  second->on_trigger_enter(*runner_collider);
  EXPECT_EQ(segments(), 3);
  EXPECT_EQ(scene.roots().back()->game_object().transform().position(), Vec3(0, 0, 220));
}

TEST_F(RoadTest, SegmentGoesWhenTheCameraIsMoreThanEightyPastArmedOrSpent) {
  Ref<GameObject> segment(first);
  // The distance counts from the segment's root at 100, not from the gate at 140, and must exceed
  // 80 for the removal.
  camera.transform().set_position(Vec3(0, 5, 180));  // exactly 80 past
  t.engine.run_frame(scene, 0.016f, 0.016f);
  EXPECT_TRUE(segment);
  camera.transform().set_position(Vec3(0, 5, 180.01f));
  t.engine.run_frame(scene, 0.016f, 0.016f);  // armed: never entered
  EXPECT_FALSE(segment);
  EXPECT_EQ(scene.find("segment"), nullptr);  // with the generator under it
}

TEST_F(RoadTest, ASpentGeneratorStillRemovesItsSegment) {
  generator->on_trigger_enter(*runner_collider);
  Ref<GameObject> segment(first);
  // 181 - 100 = 81 removes the old segment, while 181 - 160 = 21 keeps the new one. Switching off
  // the collider on entry must therefore not stop the removal rule.
  camera.transform().set_position(Vec3(0, 5, 181));
  t.engine.run_frame(scene, 0.016f, 0.016f);
  EXPECT_FALSE(segment);
  EXPECT_EQ(segments(), 1);  // the next one, 160 along, stays
}

TEST_F(SceneryTest, RoadColorPulsesOnItsOwnMaterialCopy) {
  auto shared = std::make_shared<Material>("road");
  shared->set_color(ColorRGBA{0, 1, 0.31f, 1});
  GameObject& road = scene.create_object("road");
  auto& mr = road.add_component<MeshRenderer>();
  mr.set_shared_material(shared);
  GameObject& other = scene.create_object("other road");
  other.add_component<MeshRenderer>().set_shared_material(shared);
  auto& pulse = road.add_component<RoadColor>();
  pulse.roadmap = &mr;
  // start() records the material's colour as startcolor, one end of the blend, so the renderer and
  // its material must be set before this call.
  started(pulse);
  EXPECT_EQ(pulse.startcolor, (ColorRGBA{0, 1, 0.31f, 1}));

  struct Case {
    double time;
    ColorRGBA want;
  };
  // The samples fit k = (1 + sin(2t)) / 2, blending from the start colour at k = 0 to (1, 0, 0.15)
  // at k = 1. At time 0, k is 0.5 and blue is (0.31 + 0.15) / 2 = 0.23.
  const Case cases[] = {
      {0.0, {0.5f, 0.5f, (0.31f + 0.15f) / 2, 1}},   // halfway at time 0
      {std::numbers::pi / 4, {1, 0, 0.15f, 1}},      // k = 1
      {3 * std::numbers::pi / 4, {0, 1, 0.31f, 1}},  // k = 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // The clock is set by hand and one step is run, so the colour must follow from the time and
    // not from the number of steps.
    t.engine.time().time = c.time;
    pulse.fixed_update();
    const ColorRGBA got = mr.material().color();
    EXPECT_NEAR(got.r, c.want.r, 1e-5f);
    EXPECT_NEAR(got.g, c.want.g, 1e-5f);
    EXPECT_NEAR(got.b, c.want.b, 1e-5f);
    EXPECT_NEAR(got.a, c.want.a, 1e-5f);
  }
  EXPECT_EQ(shared->color(), (ColorRGBA{0, 1, 0.31f, 1}));  // the shared material is untouched
  EXPECT_TRUE(mr.has_own_material());

  // Someone else's change is overwritten at the next step.
  mr.material().set_color(ColorRGBA{0, 0, 1, 1});
  t.engine.time().time = 0;
  pulse.fixed_update();
  // Red was just set to 0; at time 0 the pulse brings it back to 0.5.
  EXPECT_NEAR(mr.material().color().r, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace tr
