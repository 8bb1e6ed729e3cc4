// Many objects leaving the world at once (a level replaced, a crowd removed, a crowd knocked
// down and rebuilt as simulated bodies): they take only their own pairs with them, and what
// stays keeps its contacts and its trigger overlaps.
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace tr::test {
namespace {

using ::testing::Each;

class RemovalTest : public PhysicsTest {};

TEST_F(RemovalTest, HalfARowRemovedInOneFrameLeavesTheOtherHalfAsItWas) {
  ground();
  GameObject& zone = object("zone", Vec3(0, 0.5f, 0));
  box(zone, Vec3(30, 2, 2), true);
  Listener& heard = listen(zone);
  // Twenty balls on the ground, inside the zone; plain posts between them.
  std::vector<GameObject*> balls, posts;
  for (int i = 0; i < 20; ++i) {
    const float x = -9.5f + static_cast<float>(i);
    GameObject& ball = object("ball" + std::to_string(i), Vec3(x, 0.3f, 0));
    sphere(ball, 0.3f);
    body(ball);
    balls.push_back(&ball);
    GameObject& post = object("post" + std::to_string(i), Vec3(x + 0.5f, 0.5f, 0.6f));
    box(post, Vec3(0.2f, 1, 0.2f));
    posts.push_back(&post);
  }
  step(30);
  const int objects = world().collision_object_count();
  heard.events.clear();
  for (int i = 0; i < 20; i += 2) {
    scene.destroy(*balls[i]);
    scene.destroy(*posts[i]);
  }
  step();
  EXPECT_EQ(world().collision_object_count(), objects - 20);
  // The zone hears the ten balls, the ten posts and the ground stay; none leaves, none enters
  // again.
  std::vector<std::string> what;
  for (const auto& e : heard.events)
    what.push_back(e.what);
  EXPECT_EQ(what.size(), 21u);
  EXPECT_THAT(what, Each("stay"));
  step(60);
  for (int i = 1; i < 20; i += 2) {
    SCOPED_TRACE(balls[i]->name());
    EXPECT_NEAR(balls[i]->transform().position().y, 0.3f, 0.02f) << "still on the ground";
    EXPECT_NEAR(balls[i]->transform().position().x, -9.5f + static_cast<float>(i), 0.02f);
  }
}

TEST_F(RemovalTest, ACrowdLetGoAtOnceLandsAndWhatStoodOnARemovedFloorFalls) {
  ground();
  GameObject& shelf = object("shelf", Vec3(0, 2, 0));
  box(shelf, Vec3(4, 0.2f, 4));
  GameObject& cup = object("cup", Vec3(0, 2.4f, 0));
  box(cup, Vec3(0.4f));
  body(cup);
  // Thirty held bodies, let go in the same step: they leave Bullet and come back together.
  std::vector<Rigidbody*> held;
  for (int i = 0; i < 30; ++i) {
    GameObject& g = object("held" + std::to_string(i), Vec3(-14.5f + static_cast<float>(i), 3, 8));
    box(g, Vec3(0.5f));
    held.push_back(&body(g, true));
  }
  step(60);  // the cup comes to rest on the shelf
  const float on_shelf = cup.transform().position().y;
  EXPECT_NEAR(on_shelf, 2.3f, 0.03f);
  for (Rigidbody* rb : held)
    rb->set_kinematic(false);
  scene.destroy(shelf);
  step(120);
  for (Rigidbody* rb : held)
    EXPECT_NEAR(rb->transform().position().y, 0.25f, 0.03f) << rb->game_object().name();
  EXPECT_NEAR(cup.transform().position().y, 0.2f, 0.03f) << "woken when its shelf went";
}

}  // namespace
}  // namespace tr::test
