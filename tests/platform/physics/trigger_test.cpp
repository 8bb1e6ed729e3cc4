// Trigger events: enter, stay and leave from real shape overlap, who hears them, and what
// happens when handlers switch colliders off or remove objects in the middle of delivery.
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace tr::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, BodyMovedThroughByPositionEntersStaysOncePerStepAndLeaves) {
  GameObject& gate = object("gate");
  box(gate, Vec3(2), true);
  Listener& at_gate = listen(gate);
  // A kinematic body with its collider on a child object: the collider's object and the body's
  // object both hear the events.
  GameObject& mover = object("mover", Vec3(-5, 0, 0));
  body(mover, true);
  Listener& at_body = listen(mover);
  GameObject& part = object("part", Vec3(-5, 0, 0), &mover);
  sphere(part, 0.5f);
  Listener& at_part = listen(part);

  std::vector<long long> steps;
  for (int x = -5; x <= 5; ++x) {
    mover.transform().set_position(Vec3(static_cast<float>(x), 0, 0));
    if (x == -1) steps.push_back(t.engine.time().fixed_step_count);  // the step about to run
    step();
  }
  // Overlapping at x = -1, 0 and 1 (|x| < 1 + 0.5).
  EXPECT_THAT(at_gate.names(), ElementsAre("enter part", "stay part", "stay part", "exit part"));
  EXPECT_THAT(at_part.names(), ElementsAre("enter gate", "stay gate", "stay gate", "exit gate"));
  EXPECT_THAT(at_body.names(), ElementsAre("enter gate", "stay gate", "stay gate", "exit gate"));
  ASSERT_EQ(at_gate.events.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(at_gate.events[i].step, steps[0] + static_cast<long long>(i));
}

TEST_F(TriggerTest, OnlyOverlappingShapesCountNotTheirBoxes) {
  GameObject& ball = object("ball");
  sphere(ball, 1.0f, true);
  Listener& heard = listen(ball);
  // The cube's bounding box overlaps the ball's, but its nearest corner is 1.13 from the centre.
  GameObject& cube = object("cube", Vec3(1.0f, 1.0f, 0));
  box(cube, Vec3(0.4f));
  step(3);
  EXPECT_THAT(heard.names(), IsEmpty());
  cube.transform().set_position(Vec3(0.6f, 0.6f, 0));
  step();
  EXPECT_THAT(heard.names(), ElementsAre("enter cube"));
}

TEST_F(TriggerTest, StaticCollidersAndDynamicBodiesMeetTriggersToo) {
  ground();
  GameObject& zone = object("zone", Vec3(0, 2, 0));
  box(zone, Vec3(4, 1, 4), true);
  Listener& heard = listen(zone);
  GameObject& crate = object("crate", Vec3(0, 4, 0));
  box(crate, Vec3(0.5f));
  body(crate);
  step(60);  // falls through the zone and lands on the ground, below it
  std::vector<std::string> names = heard.names();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names.front(), "enter crate");
  EXPECT_EQ(names.back(), "exit crate");
  for (size_t i = 1; i + 1 < names.size(); ++i)
    EXPECT_EQ(names[i], "stay crate");
}

TEST_F(TriggerTest, SwitchingOffOrRemovingEndsOverlapsWithoutLeaveEvents) {
  struct Case {
    const char* name;
    std::function<void(Scene&, GameObject&, Collider&)> leave;
    std::function<void(GameObject&, Collider&)> come_back;  // null: cannot
  };
  const Case cases[] = {
      {"collider off", [](Scene&, GameObject&, Collider& c) { c.set_enabled(false); },
       [](GameObject&, Collider& c) { c.set_enabled(true); }},
      {"object inactive", [](Scene&, GameObject& g, Collider&) { g.set_active(false); },
       [](GameObject& g, Collider&) { g.set_active(true); }},
      {"object removed", [](Scene& s, GameObject& g, Collider&) { s.destroy(g); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine te;
    Scene s(te.engine);
    GameObject& gate = s.create_object("gate");
    gate.add_component<BoxCollider>().is_trigger = true;
    Listener& heard = gate.add_component<Listener>();
    GameObject& visitor = s.create_object("visitor");
    auto& collider = visitor.add_component<SphereCollider>();
    te.step(s, 2);
    ASSERT_THAT(heard.names(), ElementsAre("enter visitor", "stay visitor"));
    c.leave(s, visitor, collider);
    te.step(s, 3);
    EXPECT_THAT(heard.names(), ElementsAre("enter visitor", "stay visitor"));
    if (c.come_back) {
      c.come_back(visitor, collider);
      te.step(s, 1);
      EXPECT_THAT(heard.names(), ElementsAre("enter visitor", "stay visitor", "enter visitor"));
    }
  }
}

TEST_F(TriggerTest, HandlerRemovingTheOtherObjectStopsItsEventsAndDoesNotCrash) {
  GameObject& pickup = object("pickup");
  box(pickup, Vec3(1), true);
  Listener& taker = listen(pickup);
  taker.react = [&](const std::string& what, Collider& other) {
    if (what == "enter") scene.destroy(other.game_object());
  };
  // The coins' listeners go with the coins, so what they hear is kept outside them.
  std::vector<std::string> heard_by_coins;
  for (int i = 0; i < 3; ++i) {
    GameObject& coin = object("coin" + std::to_string(i), Vec3(0.1f * static_cast<float>(i), 0, 0));
    sphere(coin, 0.2f);
    listen(coin).react = [&](const std::string& what, Collider& other) {
      heard_by_coins.push_back(what + " " + other.game_object().name());
    };
  }
  step();  // removal happens at the end of the frame
  EXPECT_THAT(taker.names(), ElementsAre("enter coin0", "enter coin1", "enter coin2"));
  // The pickup's handler ran first for each pair; the removed coins heard nothing.
  EXPECT_TRUE(heard_by_coins.empty());
  EXPECT_EQ(scene.find("coin0"), nullptr);
  step(2);
  EXPECT_EQ(taker.events.size(), 3u);
}

TEST_F(TriggerTest, HandlerSwitchingCollidersOffMidDeliveryStopsTheRest) {
  GameObject& blade = object("blade");
  auto& edge = box(blade, Vec3(2), true);
  Listener& cut = listen(blade);
  // The first entry switches the blade off: the other pairs of that step are not delivered.
  cut.react = [&](const std::string&, Collider&) { edge.set_enabled(false); };
  GameObject& a = object("a", Vec3(-0.3f, 0, 0));
  sphere(a, 0.2f);
  Listener& heard_a = listen(a);
  GameObject& b = object("b", Vec3(0.3f, 0, 0));
  sphere(b, 0.2f);
  Listener& heard_b = listen(b);
  step(3);
  EXPECT_THAT(cut.names(), ElementsAre("enter a"));
  EXPECT_TRUE(heard_a.events.empty());
  EXPECT_TRUE(heard_b.events.empty());
}

TEST_F(TriggerTest, HandlerDeactivatingItsOwnObjectAndSpawningColliders) {
  GameObject& door = object("door");
  box(door, Vec3(2), true);
  Listener& heard = listen(door);
  int spawned = 0;
  heard.react = [&](const std::string& what, Collider&) {
    if (what != "enter") return;
    // A new trigger right here joins at the next step; the door goes quiet at once.
    GameObject& next = scene.create_object("next" + std::to_string(spawned++));
    next.add_component<BoxCollider>().is_trigger = true;
    door.set_active(false);
  };
  GameObject& walker = object("walker");
  sphere(walker, 0.3f);
  Listener& walker_heard = listen(walker);
  step(2);
  EXPECT_THAT(heard.names(), ElementsAre("enter walker"));
  EXPECT_EQ(spawned, 1);
  // The walker's own handler was skipped when the door left, then it meets the new trigger.
  EXPECT_THAT(walker_heard.names(), ElementsAre("enter next0"));
}

TEST_F(TriggerTest, PartsOfOneBodyNeverMeetEachOther) {
  GameObject& runner = object("runner");
  body(runner, true);
  box(runner, Vec3(1));
  GameObject& hand = object("hand", Vec3(0.2f, 0, 0), &runner);
  sphere(hand, 0.5f, true);
  Listener& heard = listen(hand);
  // Two colliders on one plain object do not meet either.
  GameObject& post = object("post", Vec3(10, 0, 0));
  box(post, Vec3(1));
  sphere(post, 0.8f, true);
  Listener& post_heard = listen(post);
  step(3);
  EXPECT_TRUE(heard.events.empty());
  EXPECT_TRUE(post_heard.events.empty());
}

TEST_F(TriggerTest, LayerMatrixDecidesWhichPairsMeet) {
  struct Case {
    int trigger_layer, visitor_layer;
    bool meets;
  };
  const Case cases[] = {{8, 9, false}, {9, 8, false}, {8, 10, true}, {8, 8, true}, {11, 9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.trigger_layer) + " with " + std::to_string(c.visitor_layer));
    TestEngine te;
    te.engine.physics().set_collides(8, 9, false);
    Scene s(te.engine);
    GameObject& zone = s.create_object("zone");
    zone.set_layer(c.trigger_layer);
    zone.add_component<BoxCollider>().is_trigger = true;
    Listener& heard = zone.add_component<Listener>();
    GameObject& visitor = s.create_object("visitor");
    visitor.set_layer(c.visitor_layer);
    visitor.add_component<SphereCollider>();
    te.step(s, 1);
    EXPECT_EQ(heard.events.size(), c.meets ? 1u : 0u);
  }
}

TEST_F(TriggerTest, LayerChangeTakesEffectAtTheNextStep) {
  t.engine.physics().set_collides(8, 11, false);
  GameObject& zone = object("zone");
  zone.set_layer(8);
  box(zone, Vec3(2), true);
  Listener& heard = listen(zone);
  GameObject& visitor = object("visitor");
  sphere(visitor);
  body(visitor, true);
  step(2);
  visitor.set_layer(11);  // onto a layer the zone does not see: the pair ends
  step(2);
  visitor.set_layer(0);
  step(1);
  EXPECT_THAT(heard.names(),
              ElementsAre("enter visitor", "stay visitor", "exit visitor", "enter visitor"));
}

}  // namespace
}  // namespace tr::test
