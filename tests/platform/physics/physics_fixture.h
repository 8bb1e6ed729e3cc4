// A headless scene for physics tests: bodies, colliders and triggers made in a line of code,
// stepped as the application loop steps them, and a Listener that records the trigger events
// its object hears ("enter other", with the step they came in).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/test_engine.h"

namespace tr::test {

class Listener : public Component {
 public:
  struct Event {
    long long step;
    std::string what;   // "enter", "stay" or "exit"
    std::string other;  // the other collider's object
    Ref<Collider> collider;
  };
  std::vector<Event> events;
  // Runs after each event is recorded, to act as a game handler would.
  std::function<void(const std::string& what, Collider& other)> react;

  void on_trigger_enter(Collider& other) override { note("enter", other); }
  void on_trigger_stay(Collider& other) override { note("stay", other); }
  void on_trigger_exit(Collider& other) override { note("exit", other); }

  // The events as "what other" strings.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Event& e : events)
      out.push_back(e.what + " " + e.other);
    return out;
  }

 private:
  void note(const std::string& what, Collider& other) {
    events.push_back({engine().time().fixed_step_count, what, other.game_object().name(),
                      Ref<Collider>(&other)});
    if (react) react(what, other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  GameObject& object(const std::string& name, const Vec3& position = Vec3(0),
                     GameObject* parent = nullptr) {
    GameObject& g = scene.create_object(name, parent ? &parent->transform() : nullptr);
    g.transform().set_position(position);
    return g;
  }
  BoxCollider& box(GameObject& g, const Vec3& size = Vec3(1), bool trigger = false) {
    auto& c = g.add_component<BoxCollider>();
    c.size = size;
    c.is_trigger = trigger;
    return c;
  }
  SphereCollider& sphere(GameObject& g, float radius = 0.5f, bool trigger = false) {
    auto& c = g.add_component<SphereCollider>();
    c.radius = radius;
    c.is_trigger = trigger;
    return c;
  }
  Rigidbody& body(GameObject& g, bool kinematic = false, float mass = 1) {
    auto& rb = g.add_component<Rigidbody>();
    rb.mass = mass;
    rb.set_kinematic(kinematic);
    return rb;
  }
  Listener& listen(GameObject& g) { return g.add_component<Listener>(); }
  // A wide static box whose top face is at y = 0.
  GameObject& ground(int layer = 0) {
    GameObject& g = object("ground", Vec3(0, -0.5f, 0));
    g.set_layer(layer);
    box(g, Vec3(40, 1, 40));
    return g;
  }

  void step(int n = 1) { t.step(scene, n); }
  PhysicsWorld& world() { return scene.system<PhysicsWorld>(); }

  TestEngine t;
  Scene scene{t.engine};
};

}  // namespace tr::test
