// The shipped runner and camera rig templates: what the game's code relies on in them (tags,
// references, the ragdoll's resting state), that face, feet and braid follow the body in
// every pose the modes give it, that the braid trails behind above the road, and that the
// authored hair is the chain's own lay-out at 0.1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/tags.h"
#include "platform/render/camera.h"
#include "runner/braid.h"
#include "runner/runner_rig.h"
#include "support/set_field.h"

namespace tr {
namespace {

using test::TestEngine;

class RunnerContent : public ::testing::Test {
 protected:
  RunnerContent() : t(test::game_content()), scene(t.engine) {
    for (const auto& e : t.engine.load_content())
      ADD_FAILURE() << e.to_string();
    runner = scene.instantiate(*t.engine.templates().find("runner"));
    camera = scene.instantiate(*t.engine.templates().find("camera_rig"));
    pl = runner->get_component<player>();
    chain = pl->roothair.get();
  }
  TestEngine t;
  Scene scene;
  GameObject* runner = nullptr;
  GameObject* camera = nullptr;
  player* pl = nullptr;
  hair* chain = nullptr;
};

TEST_F(RunnerContent, RunnerCarriesWhatTheGameLooksFor) {
  ASSERT_NE(pl, nullptr);
  EXPECT_EQ(runner->tag(), tags::Player);
  EXPECT_EQ(pl->mode(), Ready);
  EXPECT_TRUE(pl->anim && pl->neck && pl->hips && pl->stickman && pl->hair && pl->particle);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->game_object().tag(), tags::RootHair);
  // Hiding the runner's hair object must freeze the chain: it is the chain's root.
  EXPECT_EQ(pl->hair.get(), &chain->game_object());
  // One strand of the braid per segment, and a chain long enough to trail.
  ASSERT_GE(chain->hairbone.size(), 2u);
  auto* look = chain->game_object().get_component<braid>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->strands.size(), chain->hairbone.size());
  for (const auto& s : chain->hairbone) {
    SCOPED_TRACE(s->game_object().name());
    EXPECT_EQ(s->game_object().tag(), tags::Hair);
    auto* sphere = s->game_object().get_component<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->is_trigger);
    auto* body = s->game_object().get_component<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->is_kinematic());
    // Siblings: no segment moves another when the chain places it.
    EXPECT_EQ(s->transform().parent(), &chain->transform());
  }
  ASSERT_FALSE(pl->rbs.empty());
  ASSERT_EQ(pl->rbs.size(), pl->colls.size());
  for (size_t i = 0; i < pl->rbs.size(); ++i) {
    EXPECT_TRUE(pl->rbs[i]->is_kinematic());
    EXPECT_FALSE(pl->colls[i]->enabled());
  }
}

// Which way a point lies from another, flattened onto the road.
Vec3 flat_direction(const Vec3& from, const Vec3& to) {
  Vec3 d = to - from;
  d.y = 0;
  return glm::normalize(d);
}

TEST_F(RunnerContent, FaceFeetAndHairFollowTheBodyInEveryPose) {
  // The body's yaw in each pose comes from whoever turns it: the scene and the level reset
  // (180, facing the camera), the steering while running (0 straight on, or turned by the
  // sideways move), the strike pose and the spin. While running the neck holds the head
  // looking down the road (the head sway swings it by up to 22.4 degrees).
  struct Case {
    const char* what;
    int mode;
    float yaw_set;   // written to the body first, as the steering does; NAN: left alone
    float spin;      // spinangle for the spin
    float body_yaw;  // after the pose step
    float face_yaw;
  } cases[] = {
      {"waiting at the start", tr::Ready, NAN, 180, 180, 180},
      {"running straight on", tr::Run, 0, 180, 0, 0},
      {"running while steering right", tr::Run, 20, 180, 20, 0},
      {"running while steering left", tr::Run, -20, 180, -20, 0},
      {"striking the boss", tr::BossStrike, NAN, 180, -13, -13},
      {"whirling", tr::Whirl, NAN, 300, 300, 300},
  };
  const char* head_path = "model/hips/spine/chest/neck/head";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s(t.engine);  // a runner of its own in each case
    GameObject* r = s.instantiate(*t.engine.templates().find("runner"));
    player* p = r->get_component<player>();
    test::set_field(*p, "spinmode", c.mode);
    p->spinangle = c.spin;
    if (!std::isnan(c.yaw_set)) r->transform().set_rotation(Rotation::Yaw(c.yaw_set));
    t.step(s);
    const Vec3 body = Rotation::Yaw(c.body_yaw) * Vec3(0, 0, 1);
    test::expect_vec_near(r->transform().rotation() * Vec3(0, 0, 1), body, 1e-4f);
    const Vec3 head = r->transform().find(head_path)->position();
    const Vec3 nose = r->transform().find(std::string(head_path) + "/nose")->position();
    const Vec3 face = Rotation::Yaw(c.face_yaw) * Vec3(0, 0, 1);
    EXPECT_GT(glm::dot(flat_direction(head, nose), face), 0.9f) << "the face looks away";
    for (const char* leg : {"model/hips/thigh_l/shin_l", "model/hips/thigh_r/shin_r"}) {
      const Vec3 shin = r->transform().find(leg)->position();
      const Vec3 foot = r->transform().find(std::string(leg) + "/foot")->position();
      EXPECT_GT(glm::dot(flat_direction(shin, foot), body), 0.9f) << leg << ": toes back";
    }
    // The braid hangs from the back of the head and leaves it backwards and downwards.
    const Transform& root = p->roothair->transform();
    EXPECT_LT(glm::dot(root.position() - head, body), 0.0f);
    EXPECT_LT(glm::dot(root.up(), body), -0.5f);
    EXPECT_LT(root.up().y, 0.0f);
  }
}

TEST_F(RunnerContent, AuthoredHairIsTheLayOutAtATenth) {
  std::vector<Vec3> authored;
  for (const auto& s : chain->hairbone)
    authored.push_back(s->transform().position());
  chain->FixHair(0.1f);
  for (size_t k = 0; k < authored.size(); ++k)
    test::expect_vec_near(chain->hairbone[k]->transform().position(), authored[k], 1e-4f);
}

TEST_F(RunnerContent, LongHairTrailsBehindTheRunnerAboveTheRoad) {
  // Running along +z with the body where the steering holds it: straight on, or turned by a
  // sideways move. The braid droops from the back of the head to just above the road and
  // runs back from there, every segment further behind than the one before, and it swings
  // out against the turn.
  for (const float yaw : {0.0f, 20.0f, -20.0f}) {
    SCOPED_TRACE("yaw " + std::to_string(yaw));
    Scene s(t.engine);  // a runner of its own in each case
    GameObject* r = s.instantiate(*t.engine.templates().find("runner"));
    player* p = r->get_component<player>();
    hair& braid = *p->roothair;
    test::set_field(*p, "spinmode", tr::Run);
    r->transform().set_rotation(Rotation::Yaw(yaw));
    test::set_field(braid, "lengthcurrent", 1.6f);
    t.step(s, 200);
    EXPECT_NEAR(braid.shown_length(), 1.6f, 1e-3f);
    const Vec3 head = r->transform().find("model/hips/spine/chest/neck/head")->position();
    const Vec3 root = braid.transform().position();
    Vec3 prev = root;
    for (const auto& seg : braid.hairbone) {
      SCOPED_TRACE(seg->game_object().name());
      const Vec3 at = seg->transform().position();
      EXPECT_GT(at.y, 0.1f);
      EXPECT_LT(at.z, prev.z);
      EXPECT_LT(at.z, head.z);
      prev = at;
    }
    const Vec3 first = braid.hairbone.front()->transform().position();
    const Vec3 last = braid.hairbone.back()->transform().position();
    EXPECT_LT(first.y, root.y);
    EXPECT_LT(last.y, first.y);
    if (yaw != 0)
      EXPECT_LT((last.x - root.x) * yaw, 0.0f) << "the braid swings with the turn";
    else
      EXPECT_NEAR(last.x, root.x, 1e-3f);
  }
}

TEST_F(RunnerContent, AnimationWaitsThenRunsOnStart) {
  Animator& anim = *pl->anim;
  t.step(scene);
  EXPECT_EQ(anim.current_state(), "start");
  const Transform* thigh = runner->transform().find("model/hips/thigh_l");
  ASSERT_NE(thigh, nullptr);
  const Rotation standing = thigh->local_rotation();
  anim.set_bool("start", true);
  t.step(scene, 20);
  EXPECT_EQ(anim.current_state(), "run");
  EXPECT_FALSE(thigh->local_rotation() == standing);
}

TEST_F(RunnerContent, CameraRigSitsBehindAndAboveTheRunner) {
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->tag(), tags::MainCamera);
  EXPECT_NE(camera->get_component<Camera>(), nullptr);
  auto* rig = camera->get_component<campos>();
  ASSERT_NE(rig, nullptr);
  rig->target = &runner->transform();
  t.step(scene);
  EXPECT_GT(rig->len.y, 2.0f);
  EXPECT_LT(rig->len.z, -2.0f);
  // Looking forward and down at the runner.
  const Vec3 view = camera->transform().forward();
  EXPECT_GT(view.z, 0.5f);
  EXPECT_LT(view.y, 0.0f);
}

}  // namespace
}  // namespace tr
