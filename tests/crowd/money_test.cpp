// Coins: the glide to their first goal in the camera's frame, the flight to the counter, their
// size on screen, and counting on any trigger entry.
#include "crowd/money.h"

#include <gtest/gtest.h>

#include "crowd/crowd_scene.h"

namespace tr {
namespace {

using test::CrowdScene;

class MoneyTest : public ::testing::Test {
 protected:
  // A coin as a spawner leaves it: a child of the camera at `local`, aiming at `selftarget`.
  money& coin_at(const Vec3& local, const Vec3& selftarget) {
    GameObject* c = w.scene.instantiate(w.coin, &w.camera->transform());
    c->transform().set_local_position(local);
    money& m = *c->get_component<money>();
    m.selftarget = selftarget;
    return m;
  }

  test::TestEngine t;
  CrowdScene w{t};
};

TEST_F(MoneyTest, GlidesInTheCameraFrameThenFliesToTheCounter) {
  money& m = coin_at(Vec3(0, 0, 5), Vec3(0, 2, 5));
  w.step();
  EXPECT_FALSE(m.moving());
  EXPECT_VEC3_NEAR(m.transform().local_position(), Vec3(0, 0.1f, 5));  // 5 % of the way

  // The camera's own motion carries the coin along; it closes only on its local goal.
  w.camera->transform().translate(Vec3(0, 0, 3));
  w.step();
  EXPECT_VEC3_NEAR(m.transform().local_position(), Vec3(0, 0.195f, 5));

  int steps = 2;
  while (!m.moving() && steps < 200) {
    w.step();
    ++steps;
  }
  ASSERT_TRUE(m.moving());
  // It switched in the first step that found it within 0.1 and flew in that same step, so it
  // has left the glide path towards the counter.
  EXPECT_GT(distance(m.transform().local_position(), Vec3(0, 2, 5)), 0.1f);

  const Vec3 counter = w.counter->transform().position();
  const Vec3 before = m.transform().position();
  w.step();
  EXPECT_VEC3_NEAR(m.transform().position(), before + (counter - before) * 0.05f);
}

TEST_F(MoneyTest, StartsFlyingAtOnceWhenItsGoalIsWithinATenth) {
  money& m = coin_at(Vec3(1, 0, 5), Vec3(1, 0.09f, 5));
  const Vec3 before = m.transform().position();
  w.step();
  EXPECT_TRUE(m.moving());
  const Vec3 counter = w.counter->transform().position();
  EXPECT_VEC3_NEAR(m.transform().position(), before + (counter - before) * 0.05f);
}

TEST_F(MoneyTest, KeepsItsSizeOnScreenAtAnyDistance) {
  // The test coin's scale is 10: a tenth of its distance to the camera, measured before it moves.
  money& near = coin_at(Vec3(0, 0, 5), Vec3(0, 3, 5));
  money& far = coin_at(Vec3(3, 0, 40), Vec3(3, 3, 40));
  w.step();
  EXPECT_VEC3_NEAR(near.transform().local_scale(), Vec3(0.5f));
  EXPECT_VEC3_NEAR(far.transform().local_scale(), Vec3(distance(Vec3(0), Vec3(3, 0, 40)) / 10));
}

TEST_F(MoneyTest, CountedOnceOnAnyEntryAndRemoved) {
  w.step();  // the counter reads the stored total (none: 0)
  money& m = coin_at(Vec3(0, 0, 5), Vec3(0, 2, 5));
  w.step();
  Collider& anything = w.toucher(Vec3(0), "Untagged");
  m.on_trigger_enter(anything);
  m.on_trigger_enter(anything);  // a second report in the same step
  EXPECT_TRUE(m.game_object().marked_for_removal());
  EXPECT_EQ(w.gm->Money, 1);
  EXPECT_EQ(w.gm->CurLevelMoney, 1);
  EXPECT_EQ(w.coinlabel->text(), "1");
  EXPECT_VEC3_NEAR(w.icon->local_scale(), Vec3(1.1f));
}

TEST(MoneyContent, RefusesAScaleOfZero) {
  test::TestEngine t;
  const auto errors = t.engine.templates().add_text(
      "bad_coin", R"({"name": "coin", "components": [{"type": "money", "scale": 0}]})");
  auto all = errors;
  if (all.empty()) all = t.engine.templates().validate(t.engine);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].field, "money.scale");
  EXPECT_EQ(all[0].object_path, "coin");
}

}  // namespace
}  // namespace tr
