// The shipped course templates: each object's trigger sits where its component hears it, the
// pieces the components rely on are wired up, and the endless road keeps itself going.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/spinmode.h"
#include "common/tags.h"
#include "course/Deadend.h"
#include "course/RoadColor.h"
#include "course/balzam.h"
#include "course/dryer.h"
#include "course/emmiter.h"
#include "course/invisiondelete.h"
#include "course/roadgenerate.h"
#include "course/scissors.h"
#include "course/startspin.h"
#include "course/stoprandom.h"
#include "course/trimmer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "runner/hair.h"
#include "support/set_field.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// The first component of kind T on `g` or below it, or nullptr.
template <class T>
Component* first(GameObject& g) {
  // Returned as the base Component* whatever T is, so that every instantiation has the one
  // signature the Case table's function pointer needs.
  auto all = g.get_components_in_children<T>();
  return all.empty() ? nullptr : all.front();
}

// Gives each test its own engine with the shipped assets loaded and an empty scene to build
// templates in.
class CourseContent : public ::testing::Test {
 protected:
  static EngineConfig shipped() {
    EngineConfig c;
    c.assets_dir = TRESSRUN_SOURCE_ASSETS;
    return c;
  }
  CourseContent() : t(shipped()), scene(t.engine) {
    // Load errors are recorded without stopping: gtest's fatal assertions cannot be used in a
    // constructor, so the test body still runs and is already marked failed.
    const auto errors = t.engine.load_content();
    for (const auto& e : errors)
      ADD_FAILURE() << e.to_string();
  }
  // Returns a reference, so a template that is absent or cannot be built fails the test and yields
  // an empty object named "missing". The caller's own ASSERT_NE on the component it wants then
  // ends the test.
  GameObject& make(const std::string& name) {
    const Template* tmpl = t.engine.templates().find(name);
    EXPECT_NE(tmpl, nullptr) << name;
    GameObject* g = tmpl ? scene.instantiate(*tmpl) : nullptr;
    if (!g) {
      ADD_FAILURE() << "cannot build " << name;
      return scene.create_object("missing");
    }
    return *g;
  }
  // The trigger collider on the object of `c`, so that the component hears its events.
  static BoxCollider* own_trigger(const Component& c) {
    // Looks only at the object itself, not its children, and only at the one box get_component
    // returns; a solid box there gives nullptr.
    auto* box = c.game_object().get_component<BoxCollider>();
    return box && box->is_trigger ? box : nullptr;
  }
  // Must stay declared before the scene, which is built from t.engine: members are constructed in
  // this order and destroyed in reverse, so the engine outlives the scene.
  test::TestEngine t;
  Scene scene;
};

TEST_F(CourseContent, EveryTriggeredComponentHasItsTriggerOnItsOwnObject) {
  struct Case {
    const char* name;
    Component* (*find)(GameObject&);
  };
  const Case cases[] = {
      {"course/scissors", &first<scissors>},
      {"course/trimmer", &first<trimmer>},
      {"course/dryer", &first<dryer>},
      {"course/balm", &first<balzam>},
      {"course/whirl_trigger", &first<startspin>},
      {"course/boss_trigger", &first<startspin>},
      {"course/stoprandom_trigger", &first<stoprandom>},
      {"course/deadend", &first<Deadend>},
      {"course/endless_road", &first<roadgenerate>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& g = make(c.name);
    Component* comp = c.find(g);
    ASSERT_NE(comp, nullptr);
    EXPECT_NE(own_trigger(*comp), nullptr);
  }
}

TEST_F(CourseContent, CuttersThrowPiecesTheDryerCanBlow) {
  GameObject& s = make("course/scissors");
  auto* cutter = s.get_component<scissors>();
  ASSERT_NE(cutter, nullptr);
  // It has to be the very same collider, since the tests below read hit->enabled() to tell whether
  // the blades can cut.
  EXPECT_EQ(cutter->hit.get(), own_trigger(*cutter));
  auto* clip = make("course/trimmer").get_component<trimmer>();
  ASSERT_NE(clip, nullptr);
  EXPECT_NE(clip->speed.x, 0);
  for (const TemplateRef& piece : {cutter->hairsigment, clip->hairsigment}) {
    ASSERT_TRUE(piece);
    GameObject* p = scene.instantiate(piece);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tag(), tags::hairsegment);
    EXPECT_NE(p->get_component<Rigidbody>(), nullptr);
    EXPECT_NE(p->get_component<Collider>(), nullptr);  // on the tagged root: the dryer reads it
  }
}

TEST_F(CourseContent, BalmSitsUnderThePickupItRemoves) {
  GameObject& pickup = make("course/balm");
  auto balms = pickup.get_components_in_children<balzam>();
  ASSERT_EQ(balms.size(), 1u);
  EXPECT_EQ(balms[0]->transform().parent(), &pickup.transform());
}

TEST_F(CourseContent, DryerBlowsAcrossTheWholeRoadFromItsSide) {
  GameObject& g = make("course/dryer");
  g.transform().set_position(Vec3(-3.8f, 0, 50));  // at the left edge, as its note says
  auto* d = g.get_component<dryer>();
  ASSERT_NE(d, nullptr);
  const BoxCollider* box = own_trigger(*d);
  ASSERT_NE(box, nullptr);
  // The box centre is local, so it is taken to world space before its reach is measured. The size
  // is used as it stands, which assumes an unturned dryer at scale 1: a box 6 wide centred at x =
  // 0.2 would span -2.8 to 3.2 and pass.
  const Vec3 mid = g.transform().transform_point(box->center);
  EXPECT_LE(mid.x - box->size.x / 2, -2.5f);
  EXPECT_GE(mid.x + box->size.x / 2, 2.5f);
  auto air = g.get_components_in_children<ParticleSystem>();
  ASSERT_EQ(air.size(), 1u);
  const Vec3 along = air[0]->transform().up();  // particles leave along their object's up
  // Both are unit vectors, so a dot product of 1 means the same direction, to within about 0.8
  // degrees; air blown the opposite way would give -1.
  EXPECT_NEAR(glm::dot(along, g.transform().right()), 1, 1e-4f);
}

TEST_F(CourseContent, ModeTriggersCarryTheirModesAndHideTheirMarkers) {
  struct Case {
    const char* name;
    int mode;
  };
  for (const Case c :
       {Case{"course/whirl_trigger", Whirl}, Case{"course/boss_trigger", BossStrike}}) {
    SCOPED_TRACE(c.name);
    auto* trigger = make(c.name).get_component<startspin>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->spinmode, c.mode);
    ASSERT_TRUE(trigger->MR);
    // Checked before the step as well as after, so a template shipped with its marker already
    // hidden fails instead of passing for a component that hides it.
    EXPECT_TRUE(trigger->MR->visible);
    t.step(scene);
    EXPECT_FALSE(trigger->MR->visible);
  }
}

TEST_F(CourseContent, EndlessRoadBuildsItselfAgainAndItsGateTouchesNoGround) {
  GameObject& segment = make("course/endless_road");
  auto gens = segment.get_components_in_children<roadgenerate>();
  ASSERT_EQ(gens.size(), 1u);
  roadgenerate& gen = *gens[0];
  EXPECT_EQ(gen.parentpos.get(), &segment.transform());
  // The reference to its own template is what makes the road endless: each segment built from it
  // carries a generator that can build the next.
  EXPECT_EQ(gen.road.get(), t.engine.templates().find("course/endless_road"));
  EXPECT_GT(gen.addpos.z, 0);

  // A gate overlapping the segment's own solid colliders would fire as soon as it was built.
  const BoxCollider& gate = *gen.coll;
  const Vec3 gate_mid = gate.transform().transform_point(gate.center);
  // Half extents along the world axes, scaled but not rotated, so the comparison below holds for
  // boxes that are not turned.
  const Vec3 gate_half = gate.size * gate.transform().lossy_scale() * 0.5f;
  for (BoxCollider* solid : segment.get_components_in_children<BoxCollider>()) {
    // Other triggers do not matter here, and the gate compared with itself would count as
    // touching.
    if (solid->is_trigger) continue;
    SCOPED_TRACE(solid->game_object().name());
    const Vec3 mid = solid->transform().transform_point(solid->center);
    const Vec3 half = solid->size * solid->transform().lossy_scale() * 0.5f;
    // A gap on one axis is enough to part two boxes. With half widths 0.5 and 1, centres 2 apart
    // are clear (2 > 1.5), while 1.5 apart is touching and fails.
    const bool apart = std::abs(mid.x - gate_mid.x) > half.x + gate_half.x ||
                       std::abs(mid.y - gate_mid.y) > half.y + gate_half.y ||
                       std::abs(mid.z - gate_mid.z) > half.z + gate_half.z;
    EXPECT_TRUE(apart);
  }
}

TEST_F(CourseContent, SceneryPiecesCleanUpAfterThemselves) {
  auto* chute = make("course/curler_chute").get_component<emmiter>();
  ASSERT_NE(chute, nullptr);
  // Built straight from the chute's reference, without waiting for the chute to emit one.
  GameObject* curler = scene.instantiate(chute->inst);
  ASSERT_NE(curler, nullptr);
  EXPECT_NE(curler->get_component<invisiondelete>(), nullptr);  // spawned at the root
  auto* pulse = make("course/pulse_road").get_component<RoadColor>();
  ASSERT_NE(pulse, nullptr);
  EXPECT_TRUE(pulse->roadmap);
}

TEST_F(CourseContent, ScissorsCutOnlyWhileTheirBladesAreShut) {
  GameObject& g = make("course/scissors");
  auto* cutter = g.get_component<scissors>();
  ASSERT_NE(cutter, nullptr);
  ASSERT_TRUE(cutter->hit);
  EXPECT_FALSE(cutter->hit->enabled());  // off until the first snip
  Transform* blade = g.transform().find("pivot/half_front");
  ASSERT_NE(blade, nullptr);
  int on_steps = 0, switches = 0;
  bool was_on = false;
  for (int step = 0; step < 120; ++step) {  // two snips at 0.02 s a step
    t.step(scene);
    const bool on = cutter->hit->enabled();
    if (on) {
      // Turning the blade by an angle a about z moves its up vector's x to -sin a, so |x| measures
      // the opening either way; the limit, sin 6°, is about 0.105.
      ++on_steps;
      // Shut: the front half is turned no more than a few degrees from closed.
      const Vec3 tip = blade->rotation() * Vec3(0, 1, 0);
      EXPECT_LT(std::abs(tip.x), std::sin(glm::radians(6.0f))) << "step " << step;
    }
    // Counts changes of state, starting from the off state asserted above. Two snips give on, off,
    // on, off; a collider left on at the end would make the count odd.
    switches += on != was_on;
    was_on = on;
  }
  EXPECT_EQ(switches, 4);  // on and off once per snip
  // Over both snips together: the blades must be shut for 11 to 39 of the 120 steps, so neither a
  // mere flicker nor a collider left on most of the time passes.
  EXPECT_GT(on_steps, 10);
  EXPECT_LT(on_steps, 40);
}

// A kinematic body carried forward along the road, as the runner and its hair are.
GameObject& mover(Scene& scene, const std::string& tag, const Vec3& from) {
  // Kinematic, so gravity and contacts do not move it and its path is exactly what the test's
  // translate calls make it. The tag decides how course components treat it.
  GameObject& g = scene.create_object("mover_" + tag);
  g.set_tag(tag);
  g.transform().set_position(from);
  g.add_component<Rigidbody>().set_kinematic(true);
  g.add_component<SphereCollider>().radius = 0.3f;
  return g;
}

TEST_F(CourseContent, EndlessRoadGrowsOnceForABodyPassingItsGateAndNeverOnItsOwn) {
  GameObject& segment = make("course/endless_road");
  segment.transform().set_position(Vec3(0, 0, 0));
  // Counts scene roots only, by name, so a segment parented under another object would be missed.
  auto count = [&] {
    int n = 0;
    for (Transform* r : scene.roots())
      n += r->game_object().name() == "endless_road";
    return n;
  };
  t.step(scene, 10);
  EXPECT_EQ(count(), 1);  // the road itself does not set its gate off
  GameObject& body = mover(scene, "Untagged", Vec3(0, 1.5f, -3));
  // Forty moves of 0.25 carry it from z = -3 to 7. Each is shorter than the sphere's 0.6 diameter,
  // so it cannot jump over the gate between steps.
  for (int i = 0; i < 40; ++i) {
    body.transform().translate(Vec3(0, 0, 0.25f));
    t.step(scene);
  }
  // Exactly one more: a gate firing on every step of the overlap would build several.
  EXPECT_EQ(count(), 2);
}

TEST_F(CourseContent, ShutScissorsCutHairPassingThroughThem) {
  // The tagged objects are made before the scissors, so a lookup by tag finds them from its first
  // step.
  GameObject& gm = scene.create_object("gm");
  gm.set_tag(tags::GM);
  GameObject& root = scene.create_object("roothair");
  root.set_tag(tags::RootHair);
  auto& h = root.add_component<hair>();
  // Starts with length to lose, as a cut is recognised below by target_length() falling.
  test::set_field(h, "lengthcurrent", 1.0f);
  GameObject& g = make("course/scissors");
  g.transform().set_position(Vec3(0, 0, 10));
  auto* cutter = g.get_component<scissors>();
  ASSERT_NE(cutter, nullptr);

  // A hair segment comes through while the blades snip, at the height they cut.
  GameObject& segment = mover(scene, tags::Hair, Vec3(0, 1.4f, 0));
  int cuts = 0;
  float before = h.target_length();
  for (int i = 0; i < 200; ++i) {
    // Moves from z = 0 to 20 in 200 steps, its centre level with the scissors at z = 10 around
    // step 100.
    segment.transform().translate(Vec3(0, 0, 0.1f));
    t.step(scene);
    if (h.target_length() < before) {
      ++cuts;
      EXPECT_TRUE(cutter->hit->enabled()) << "step " << i;
      // Lowering the mark makes each drop count once, not again on every later step.
      before = h.target_length();
    }
  }
  // Without a single cut the check inside the loop would never run and the test would prove
  // nothing. The exact number is left open, as it depends on where in the snip the segment
  // arrives.
  EXPECT_GE(cuts, 1);
}

}  // namespace
}  // namespace tr
