// The physics world under values no designer means but code or content can produce: sizes that
// overflow a float once scaled, nonsense masses and drags, bodies born in one spot, a velocity
// or a gravity at the edge of a float. No pose, velocity or spin turns endless or NaN.
#include <cmath>
#include <limits>

#include "physics_fixture.h"

namespace tr::test {
namespace {

// Gives the physics world inputs that overflow or make no sense, steps it, then passes the objects
// to expect_finite. That helper looks at position and rotation, and at velocity and spin only
// where the object has a Rigidbody, so it also serves static colliders. Its checks do not stop the
// test, so one bad object does not hide the results of the rest.
class ExtremeValuesTest : public PhysicsTest {
 protected:
  void expect_finite(GameObject& g) {
    SCOPED_TRACE(g.name());
    EXPECT_TRUE(is_finite(g.transform().position())) << g.transform().position().x;
    const glm::quat q = g.transform().rotation().quat();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                std::isfinite(q.w));
    if (auto* rb = g.get_component<Rigidbody>()) {
      EXPECT_TRUE(is_finite(rb->velocity()));
      EXPECT_TRUE(is_finite(rb->angular_velocity()));
    }
  }
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

TEST_F(ExtremeValuesTest, ShapesWhoseScaledSizeOverflowsStayFinite) {
  ground();
  // 1e30 is a valid float, and so is the scale; their product is not.
  GameObject& slab = object("slab", Vec3(0, -3, 0));
  slab.transform().set_local_scale(Vec3(1e30f));
  box(slab, Vec3(1e30f, 1, 1e30f));
  GameObject& ball = object("ball", Vec3(0, 2, 0));
  // Only x is stretched: 1e20 times the radius 1e25 is 1e45, past the float limit of about 3.4e38,
  // while y and z keep a scale of 1.
  ball.transform().set_local_scale(Vec3(1e20f, 1, 1));
  sphere(ball, 1e25f);
  body(ball);
  GameObject& pill = object("pill", Vec3(3, 2, 0));
  auto& capsule = pill.add_component<CapsuleCollider>();
  // The radius is still finite by itself, but doubling it for a width overflows; the height is
  // endless and negative as well.
  capsule.radius = kMax;
  capsule.height = -kInf;
  body(pill);
  GameObject& crate = object("crate", Vec3(-3, 2, 0));
  box(crate);
  body(crate);
  step(60);
  for (GameObject* g : {&slab, &ball, &pill, &crate})
    expect_finite(*g);
}

TEST_F(ExtremeValuesTest, NonsenseMassesAndDragsStayFinite) {
  ground();
  const float values[] = {0, -1, kNaN, kInf, -kInf, 1e-30f, kMax};
  std::vector<GameObject*> made;
  for (size_t i = 0; i < std::size(values); ++i) {
    GameObject& g = object(std::string("b").append(std::to_string(i)),
                           Vec3(2.0f * static_cast<float>(i), 2, 0));
    box(g);
    Rigidbody& rb = body(g, false, values[i]);
    rb.drag = values[i];
    // Shifted by three places and wrapped, so each body mixes different values: the first has mass
    // and drag 0 with an endless angular drag.
    rb.angular_drag = values[(i + 3) % std::size(values)];
    rb.add_force(Vec3(0, 5, 1), ForceMode::impulse);
    made.push_back(&g);
  }
  step(80);
  for (GameObject* g : made)
    expect_finite(*g);
}

TEST_F(ExtremeValuesTest, BodiesBornInOneSpotSeparateWithFinitePoses) {
  ground();
  std::vector<GameObject*> pile;
  for (int i = 0; i < 4; ++i) {
    GameObject& g = object("same" + std::to_string(i), Vec3(0, 1, 0));
    // Alternating shapes give box on box, ball on ball and box on ball, all with no distance
    // between centres to push along.
    if (i % 2)
      sphere(g, 0.5f);
    else
      box(g);
    body(g);
    pile.push_back(&g);
  }
  step(100);
  for (GameObject* g : pile)
    expect_finite(*g);
  // Finite poses alone would also pass if the bodies stayed stuck together.
  EXPECT_NE(pile[0]->transform().position(), pile[1]->transform().position());
}

TEST_F(ExtremeValuesTest, AVelocityOrGravityAtTheEdgeOfAFloatIsStoppedNotCarriedOn) {
  struct Case {
    const char* name;
    Vec3 velocity;
    Vec3 gravity;
  };
  const Case cases[] = {
      {"velocity", Vec3(kMax, 0, -kMax), Vec3(0, -9.81f, 0)},
      {"spin only", Vec3(0), Vec3(0, -9.81f, 0)},
      {"gravity", Vec3(0), Vec3(0, -kMax, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine per case keeps one case's gravity out of the next.
    TestEngine te;
    te.engine.physics().gravity = c.gravity;
    Scene s(te.engine);
    GameObject& g = s.create_object("shot");
    g.transform().set_position(Vec3(0, 5, 0));
    g.add_component<SphereCollider>();
    Rigidbody& rb = g.add_component<Rigidbody>();
    te.step(s, 1);
    rb.set_velocity(c.velocity);
    // True only for the middle case: the first has a velocity, and the last has a gravity far
    // below -10.
    rb.set_angular_velocity(c.velocity == Vec3(0) && c.gravity.y > -10 ? Vec3(kMax) : Vec3(0));
    te.step(s, 20);
    expect_finite(g);
  }
}

}  // namespace
}  // namespace tr::test
