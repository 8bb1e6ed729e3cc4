// The scene's context without an engine: services found by their type only, and a scene whose
// modules fall back to their defaults when nobody provides their services.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_context.h"

namespace tr {
namespace {

struct Volume {
  int level = 0;
};
struct Weather {};

TEST(SceneContext, ServicesAreFoundByTheirTypeAndTheLastOneProvidedWins) {
  SceneContext context;
  EXPECT_EQ(context.service<Volume>(), nullptr);
  Volume first{1}, second{2};
  context.provide(first);
  EXPECT_EQ(context.service<Volume>(), &first);
  EXPECT_EQ(context.service<Weather>(), nullptr);
  context.provide(second);
  EXPECT_EQ(context.service<Volume>(), &second);
}

TEST(SceneContext, APlainContextRunsASceneOnTheModulesDefaults) {
  SceneContext context;
  context.time().fixed_delta_time = 0.02f;
  Scene scene(context);
  GameObject& crate = scene.create_object("crate");
  crate.transform().set_position(Vec3(0, 10, 0));
  crate.add_component<BoxCollider>();
  crate.add_component<Rigidbody>();
  for (int i = 0; i < 50; ++i)
    scene.fixed_step();
  // One second under the default gravity of 9.81: about 4.9 down.
  EXPECT_NEAR(crate.transform().position().y, 10 - 4.9f, 0.3f);

  // Without the engine's animations a controller cannot be found, and says so.
  auto& animator = scene.create_object("dancer").add_component<Animator>();
  animator.controller = "dance";
  ContentErrors errors;
  animator.validate(errors);
  ASSERT_EQ(errors.items().size(), 1u);
  EXPECT_EQ(errors.items()[0].message, "no animations are loaded");
}

}  // namespace
}  // namespace tr
