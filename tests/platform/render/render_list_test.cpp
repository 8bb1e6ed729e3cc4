// The render list follows the components' lives: enabled and active means listed; disabling,
// deactivating, removing or moving to another scene takes them out.
#include "platform/render/render_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// Checks which components a scene's RenderList holds as they are enabled, deactivated, destroyed
// or moved between scenes, and which camera and settings it picks from them. The list holds plain
// pointers and is reached through scene.system<RenderList>(). Changes show in the next query
// without a refresh, except destruction, which waits for end_frame(). The last test turns to
// RenderSettings content and what validation refuses in it.
bool listed(Scene& scene, MeshRenderer* r) {
  const auto& list = scene.system<RenderList>().renderers();
  return std::find(list.begin(), list.end(), r) != list.end();
}

TEST(RenderList, FollowsEnableActivityAndRemoval) {
  test::TestEngine t;
  Scene scene(t.engine);
  GameObject& parent = scene.create_object("parent");
  GameObject& child = scene.create_object("child", &parent.transform());
  auto* a = &parent.add_component<MeshRenderer>();
  auto* b = &child.add_component<MeshRenderer>();
  auto* c = &scene.create_object("other").add_component<MeshRenderer>();
  EXPECT_TRUE(listed(scene, a) && listed(scene, b) && listed(scene, c));

  b->set_enabled(false);
  EXPECT_FALSE(listed(scene, b));
  b->set_enabled(true);
  EXPECT_TRUE(listed(scene, b));

  parent.set_active(false);  // the child goes inactive with it
  EXPECT_FALSE(listed(scene, a));
  EXPECT_FALSE(listed(scene, b));
  EXPECT_TRUE(listed(scene, c));
  parent.set_active(true);
  EXPECT_TRUE(listed(scene, a) && listed(scene, b));

  b->visible = false;  // hiding is the renderer's business, not the list's
  EXPECT_TRUE(listed(scene, b));

  scene.destroy(parent);
  EXPECT_TRUE(listed(scene, a)) << "removal waits for the end of the frame";
  scene.end_frame();
  // Destroying the parent takes the child with it, so only c is left. From here on a and b must
  // not be dereferenced.
  EXPECT_EQ(scene.system<RenderList>().renderers(), std::vector<MeshRenderer*>{c});
}

TEST(RenderList, ManyRemovalsKeepEveryOtherEntryListed) {
  test::TestEngine t;
  Scene scene(t.engine);
  std::vector<GameObject*> objects;
  std::vector<MeshRenderer*> renderers;
  for (int i = 0; i < 50; ++i) {
    objects.push_back(&scene.create_object(std::string("o").append(std::to_string(i))));
    renderers.push_back(&objects.back()->add_component<MeshRenderer>());
  }
  // Takes out 0, 3, 6 and so on up to 48, which is 17 of the 50, all within one frame.
  for (int i = 0; i < 50; i += 3)
    scene.destroy(*objects[i]);
  scene.end_frame();
  const auto& list = scene.system<RenderList>().renderers();
  EXPECT_EQ(list.size(), 50u - 17u);
  // Only presence is checked and not position, so a removal is free to reorder the list as long as
  // no survivor drops out.
  for (int i = 0; i < 50; ++i) {
    if (i % 3 == 0) continue;
    EXPECT_TRUE(listed(scene, renderers[i])) << i;
  }
}

TEST(RenderList, MainCameraIsTheTaggedOneElseTheFirst) {
  test::TestEngine t;
  Scene scene(t.engine);
  // Without a camera the answer is null, which callers have to handle.
  EXPECT_EQ(scene.system<RenderList>().main_camera(), nullptr);
  auto* first = &scene.create_object("first").add_component<Camera>();
  EXPECT_EQ(scene.system<RenderList>().main_camera(), first);
  GameObject& tagged = scene.create_object("main");
  tagged.set_tag("MainCamera");
  auto* main = &tagged.add_component<Camera>();
  // The tag outranks order: this camera was added second and still wins.
  EXPECT_EQ(scene.system<RenderList>().main_camera(), main);
  // An inactive object's camera no longer counts, tagged or not, so the choice falls back to the
  // first one instead of null.
  tagged.set_active(false);
  EXPECT_EQ(scene.system<RenderList>().main_camera(), first);
}

TEST(RenderList, FirstLiveSettingsWin) {
  test::TestEngine t;
  Scene scene(t.engine);
  auto* a = &scene.create_object("a").add_component<RenderSettings>();
  auto* b = &scene.create_object("b").add_component<RenderSettings>();
  EXPECT_EQ(scene.system<RenderList>().settings(), a);
  a->set_enabled(false);
  EXPECT_EQ(scene.system<RenderList>().settings(), b);
  a->set_enabled(true);
  // Enabling a again lists it behind b. First means longest listed, not first created, so
  // switching settings off and on can change which ones apply.
  EXPECT_EQ(scene.system<RenderList>().settings(), b);
}

TEST(RenderList, ObjectsMovedToTheNextSceneJoinItsList) {
  test::TestEngine t;
  Scene first(t.engine), second(t.engine);
  GameObject& kept = first.create_object("kept");
  auto* r = &kept.add_component<MeshRenderer>();
  auto* p = &kept.add_component<ParticleSystem>();
  // The components keep their addresses through the move, so r and p, taken before it, can be
  // looked up in the second scene's list.
  first.move_to(kept, second);
  EXPECT_TRUE(first.system<RenderList>().renderers().empty());
  EXPECT_TRUE(first.system<RenderList>().particle_systems().empty());
  EXPECT_TRUE(listed(second, r));
  EXPECT_EQ(second.system<RenderList>().particle_systems(), std::vector<ParticleSystem*>{p});
}

TEST(RenderSettings, RefusesASkyWithoutFogColourAndBackwardsFog) {
  test::TestEngine t;
  // A sky material without _FogColor loads without complaint; it becomes an error only once
  // RenderSettings uses it as the sky.
  ASSERT_EQ(t.engine.materials().load_text(R"({"plain": {"shader": "sky"}})", "m"), "");
  t.engine.templates().add_text("s", R"({"name": "s", "components": [{"type": "RenderSettings",
      "sky_material": "plain", "fog_start": 50, "fog_end": 10}]})");
  const auto errors = t.engine.templates().validate(t.engine);
  // Both mistakes sit in one component, so validation has to carry on after the first. The second
  // is a fog that ends at 10, nearer than its start at 50.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].field, "RenderSettings.sky_material");
  EXPECT_NE(errors[0].message.find("_FogColor"), std::string::npos);
  EXPECT_EQ(errors[1].field, "RenderSettings.fog_end");
}

}  // namespace
}  // namespace tr
