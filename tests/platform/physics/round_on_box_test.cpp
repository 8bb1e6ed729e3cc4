// Spheres and capsules on boxes, whose contacts the world works out itself: dropped onto a box
// they come to rest on its face, however the box is turned, and a capsule lying across a rail
// narrower than itself rests on the rail, held by the contact between its ends.
#include "physics_fixture.h"

namespace tr::test {
namespace {

class RoundOnBoxTest : public PhysicsTest {};

TEST_F(RoundOnBoxTest, DroppedRoundShapesRestOnTheBoxFace) {
  struct Case {
    const char* name;
    float radius, height;  // height 0: a sphere
    int direction;
    Vec3 support;       // the box's size; its top face is at y = 0
    float box_turn;     // degrees about the vertical
    float rest_height;  // of the shape's centre above the face
  };
  const Case cases[] = {
      {"sphere on a slab", 0.3f, 0, 1, Vec3(4, 1, 4), 0, 0.3f},
      {"sphere on a turned slab", 0.3f, 0, 1, Vec3(4, 1, 4), 45, 0.3f},
      {"capsule lying on a slab", 0.1f, 0.8f, 0, Vec3(4, 1, 4), 30, 0.1f},
      {"capsule standing on a slab", 0.1f, 0.8f, 1, Vec3(4, 1, 4), 0, 0.4f},
      {"capsule lying across a rail", 0.1f, 1.2f, 0, Vec3(0.1f, 1, 4), 0, 0.1f},
      {"sphere on a thin road", 0.12f, 0, 1, Vec3(6, 0.2f, 6), 20, 0.12f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine te;
    Scene s(te.engine);
    GameObject& support = s.create_object("support");
    support.transform().set_position(Vec3(0, -0.5f * c.support.y, 0));
    support.transform().set_rotation(Rotation::euler(0, c.box_turn, 0));
    support.add_component<BoxCollider>().size = c.support;
    GameObject& round = s.create_object("round");
    round.transform().set_position(Vec3(0, c.rest_height + 0.5f, 0));
    if (c.height > 0) {
      auto& capsule = round.add_component<CapsuleCollider>();
      capsule.radius = c.radius;
      capsule.height = c.height;
      capsule.direction = c.direction;
    } else {
      round.add_component<SphereCollider>().radius = c.radius;
    }
    round.add_component<Rigidbody>();
    te.step(s, 150);
    const Vec3 p = round.transform().position();
    EXPECT_NEAR(p.y, c.rest_height, 0.01f);
    EXPECT_NEAR(p.x, 0, 0.01f) << "it stays where it landed";
    EXPECT_NEAR(p.z, 0, 0.01f);
    EXPECT_LT(glm::length(round.get_component<Rigidbody>()->velocity()), 0.01f);
  }
}

}  // namespace
}  // namespace tr::test
