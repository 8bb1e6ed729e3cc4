// The shipped runner and camera rig templates: what the game's code relies on in them (tags,
// references, the ragdoll's resting state, a hair chain that trails behind and stays above
// the road) and that the authored hair is the chain's own lay-out at 0.1.
#include <gtest/gtest.h>

#include "common/tags.h"
#include "platform/render/camera.h"
#include "runner/runner_rig.h"

namespace tr {
namespace {

using test::TestEngine;

class RunnerContent : public ::testing::Test {
 protected:
  RunnerContent() : t(EngineConfig{TRESSRUN_SOURCE_ASSETS}), scene(t.engine) {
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
  EXPECT_EQ(pl->spinmode, Ready);
  EXPECT_TRUE(pl->anim && pl->neck && pl->hips && pl->stickman && pl->hair && pl->particle);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->game_object().tag(), tags::RootHair);
  // Hiding the runner's hair object must freeze the chain: it is the chain's root.
  EXPECT_EQ(pl->hair.get(), &chain->game_object());
  ASSERT_EQ(chain->hairbone.size(), 16u);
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

TEST_F(RunnerContent, RunnerFacesForwardAtYaw180) {
  const Transform* head = runner->transform().find("model/hips/spine/chest/neck/head");
  const Transform* nose = runner->transform().find("model/hips/spine/chest/neck/head/nose");
  ASSERT_TRUE(head && nose);
  EXPECT_GT(nose->position().z, head->position().z);
}

TEST_F(RunnerContent, AuthoredHairIsTheLayOutAtATenth) {
  std::vector<Vec3> authored;
  for (const auto& s : chain->hairbone)
    authored.push_back(s->transform().position());
  chain->FixHair(0.1f);
  for (size_t k = 0; k < authored.size(); ++k)
    test::expect_vec_near(chain->hairbone[k]->transform().position(), authored[k], 1e-4f);
}

TEST_F(RunnerContent, LongHairTrailsBehindAboveTheRoad) {
  pl->spinmode = tr::Run;
  chain->lengthcurrent = 1.6f;
  t.step(scene, 200);
  EXPECT_NEAR(chain->length, 1.6f, 1e-3f);
  float z = chain->transform().position().z;
  for (const auto& s : chain->hairbone) {
    SCOPED_TRACE(s->game_object().name());
    const Vec3 p = s->transform().position();
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.z, z);
    z = p.z;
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
