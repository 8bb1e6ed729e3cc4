// The shipped crowd templates: what the crowd's code relies on in them (tags, references, the
// ragdolls' resting switches, coins), a knocked-down stickman flying as one jointed ragdoll,
// and the boss of the finish piece landing on a step picked by the hair length.
#include <cmath>

#include <gtest/gtest.h>

#include "crowd/afroboss.h"
#include "crowd/afroman.h"
#include "crowd/crowd_scene.h"
#include "crowd/finish.h"
#include "crowd/stickman.h"
#include "crowd/stup.h"
#include "platform/physics/joint.h"
#include "support/set_field.h"

namespace tr {
namespace {

// A bystander's or an enemy's ragdoll: the hips (carrying the chest and head), two upper arms
// (carrying the forearms) and two thighs (carrying the shins). The boss keeps a body per limb part.
constexpr size_t kCrowdRagdollBodies = 5;
constexpr size_t kBossRagdollBodies = 11;

EngineConfig shipped_content() {
  EngineConfig config;
  config.assets_dir = TRESSRUN_SOURCE_ASSETS;
  return config;
}

class CrowdContent : public ::testing::Test {
 protected:
  CrowdContent() : t(shipped_content()) {
    for (const auto& e : t.engine.load_content())
      ADD_FAILURE() << e.to_string();
  }
  GameObject& make(const char* name, const Vec3& at) {
    const Template* tpl = t.engine.templates().find(name);
    EXPECT_NE(tpl, nullptr) << name;
    GameObject* g = w.scene.instantiate(*tpl);
    g->transform().set_position(at);
    return *g;
  }
  // Every rigid body below `root` is joined to another one, and all but the first are held.
  static void expect_jointed_ragdoll(GameObject& root) {
    const auto bodies = root.get_components_in_children<Rigidbody>(true);
    EXPECT_EQ(bodies.size(), kCrowdRagdollBodies);
    EXPECT_EQ(root.get_components_in_children<Joint>(true).size(), bodies.size() - 1);
    for (Rigidbody* rb : bodies)
      EXPECT_TRUE(rb->is_kinematic()) << rb->game_object().name();
  }

  test::TestEngine t;
  test::CrowdScene w{t};
};

TEST_F(CrowdContent, StickmanCarriesWhatItsCodeExpects) {
  GameObject& g = make("crowd/stickman", Vec3(0, 0, 20));
  EXPECT_EQ(g.tag(), tags::stickman);
  auto* s = g.get_component<stickman>();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->anim && s->hips && s->coll && s->model && s->stickmanm && s->Coin && s->particle);
  EXPECT_TRUE(s->coll->is_trigger);
  EXPECT_FALSE(s->coll->enabled()) << "the capsule stays off until the runner comes near";
  EXPECT_EQ(&s->coll->game_object(), &g);
  expect_jointed_ragdoll(g);
  for (Collider* c : g.get_components_in_children<Collider>(true)) {
    if (c != s->coll.get()) {
      EXPECT_FALSE(c->enabled()) << c->game_object().name();
    }
  }
  EXPECT_GT(s->pushstreange, 0);
}

TEST_F(CrowdContent, CoinAndCounterMeetOnTheirOwnLayers) {
  GameObject& coin = make("crowd/coin", Vec3(0));
  EXPECT_EQ(coin.tag(), tags::Coin);
  ASSERT_NE(coin.get_component<money>(), nullptr);
  auto* sphere = coin.get_component<SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->is_trigger);

  GameObject& counter = make("crowd/coin_target", Vec3(0));
  EXPECT_EQ(counter.tag(), tags::CoinTarget);
  EXPECT_NE(counter.get_component<CoinManager>(), nullptr);
  EXPECT_NE(counter.get_component<Collider>(), nullptr);

  const PhysicsSettings& physics = t.engine.physics();
  EXPECT_TRUE(physics.collides(coin.layer(), counter.layer()));
  // Coins start together at the finish: meeting each other would count them at once.
  EXPECT_FALSE(physics.collides(coin.layer(), coin.layer()));
  for (int layer : {0, 8, kLooseBodyLayer})
    EXPECT_FALSE(physics.collides(coin.layer(), layer)) << "layer " << layer;
}

TEST_F(CrowdContent, AfromanAndBossCarryWhatTheirCodeExpects) {
  GameObject& enemy = make("crowd/afroman", Vec3(0, 0, 30));
  auto* a = enemy.get_component<afroman>();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->anim && a->coll && a->model && a->particle);
  EXPECT_TRUE(a->coll->enabled());
  expect_jointed_ragdoll(enemy);

  GameObject& boss = make("crowd/boss", Vec3(0, 0, 60));
  auto* b = boss.get_component<afroboss>();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->anim && b->rb);
  EXPECT_EQ(b->rb->game_object().tag(), tags::afrobossroot);
  // The whole boss hangs below its tagged root body, so a step stops all of it.
  EXPECT_EQ(b->rb->game_object().get_components_in_children<Rigidbody>().size(),
            kBossRagdollBodies);
  // One launch impulse for every body: equal masses keep the ragdoll together in flight.
  for (Rigidbody* rb : boss.get_components_in_children<Rigidbody>())
    EXPECT_FLOAT_EQ(rb->mass, b->rb->mass);
  // The boss is never switched to its ragdoll colliders: they are on from the start.
  for (Collider* c : boss.get_components_in_children<Collider>())
    EXPECT_TRUE(c->enabled()) << c->game_object().name();
}

TEST_F(CrowdContent, AKnockedDownStickmanFliesAwayInOnePiece) {
  GameObject& g = make("crowd/stickman", Vec3(0.5f, 0, 20));
  auto* s = g.get_component<stickman>();
  w.step();  // wakes: the runner is 20 away
  ASSERT_TRUE(s->model->active_self());
  const Vec3 start = s->hips->transform().position();
  // Hit from behind, as the runner's hair does.
  s->on_trigger_enter(w.toucher(g.transform().position() + Vec3(0, 1, -0.6f)));
  float highest = start.y;
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    w.step();
    const Vec3 hips = s->hips->transform().position();
    highest = std::max(highest, hips.y);
    for (Rigidbody* rb : g.get_components_in_children<Rigidbody>()) {
      ASSERT_TRUE(is_finite(rb->transform().position()));
      widest = std::max(widest, distance(rb->transform().position(), hips));
    }
  }
  const Vec3 end = s->hips->transform().position();
  EXPECT_GT(end.z - start.z, 2.0f) << "thrown away from the runner, along the road";
  EXPECT_GT(highest - start.y, 0.5f) << "and lifted";
  EXPECT_LT(widest, 1.6f) << "the joints hold the limbs to the body";
}

TEST_F(CrowdContent, KnockedStickmenPassThroughEachOtherLandOnTheRoadAndSleep) {
  GameObject& road = w.scene.create_object("road");
  road.set_layer(8);
  road.transform().set_position(Vec3(0, -0.1f, 30));
  road.add_component<BoxCollider>().size = Vec3(40, 0.2f, 80);
  // Two bystanders in one place: knocked down alike, their parts overlap from the first step.
  stickman* pair[2];
  for (stickman*& s : pair)
    s = make("crowd/stickman", Vec3(0.5f, 0, 20)).get_component<stickman>();
  w.step();
  for (stickman* s : pair)
    s->on_trigger_enter(w.toucher(Vec3(0.5f, 1, 19.4f)));
  float apart = 0;
  bool asleep = false;
  for (int i = 0; i < 400 && !asleep; ++i) {
    w.step();
    if (i < 40)  // in the air: after landing they part as any two falls would
      apart = std::max(apart, distance(pair[0]->hips->transform().position(),
                                       pair[1]->hips->transform().position()));
    asleep = true;
    for (stickman* s : pair)
      for (Rigidbody* rb : s->game_object().get_components_in_children<Rigidbody>())
        asleep = asleep && rb->is_sleeping();
  }
  EXPECT_LT(apart, 0.1f) << "neither pushed the other away";
  EXPECT_TRUE(asleep) << "both settle within 8 s and sleep";
  for (stickman* s : pair) {
    const float y = s->hips->transform().position().y;
    EXPECT_GT(y, 0.0f) << "lying on the road, not through it";
    EXPECT_LT(y, 0.4f);
  }
}

// The step on which the boss of the game's finish piece lands when the runner strikes with hair
// length `length`.
int landing_step(float length) {
  test::TestEngine t(shipped_content());
  t.engine.load_content();
  test::CrowdScene w(t);
  w.runner->transform().set_position(Vec3(0, 0, 80));
  GameObject* piece = w.scene.instantiate(*t.engine.templates().find("road/finish_piece"));
  piece->transform().set_position(Vec3(0, 0, 100));
  w.step();
  test::set_field(*w.runner, "spinmode", BossStrike);
  test::set_field(*w.roothair, "lengthcurrent", length);
  for (int i = 0; i < 400 && !w.gm->next; ++i)
    w.step();
  int index = 0;
  for (Transform* step : w.level->transform().children()) {
    if (step->child_count() > 0 && step->children().back()->game_object().name() == "fire")
      return index;
    ++index;
  }
  return -1;
}

TEST(CrowdFinishPiece, TheHairLengthPicksTheLandingStep) {
  const int short_hair = landing_step(0.5f);
  const int middle = landing_step(1.0f);
  const int full = landing_step(1.6f);
  EXPECT_GE(short_hair, 0);
  EXPECT_LE(short_hair, 5) << "a short hair lands on the first few steps";
  EXPECT_GT(middle, short_hair);
  EXPECT_GT(full, middle);
  EXPECT_GE(full, 33) << "a full hair lands near the end of the row";
  EXPECT_LE(full, 40);
  EXPECT_EQ(landing_step(0.2f), short_hair) << "below 0.5 the launch is that of 0.5";
}

}  // namespace
}  // namespace tr
