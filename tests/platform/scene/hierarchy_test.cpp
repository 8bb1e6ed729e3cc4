// Tag lookup, placement under parents and re-parenting.
#include <gtest/gtest.h>

#include <functional>

#include "support/expect_vec.h"

#include "platform/scene/spinner.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// An object counts as active only while its ancestors are too: switching holder off hides a from
// the lookup, though a's own flag is not touched.
TEST(Hierarchy, TagLookupSeesActiveObjectsOnly) {
  test::TestEngine t;
  Scene scene(t.engine);
  GameObject& holder = scene.create_object("holder");
  GameObject& a = scene.create_object("a", &holder.transform());
  GameObject& b = scene.create_object("b");
  a.set_tag("Coin");
  b.set_tag("Coin");
  EXPECT_EQ(scene.find_all_with_tag("Coin").size(), 2u);
  holder.set_active(false);  // a is now inactive through its parent
  // Of the two coins a was made and tagged first, so the lookup has to pass over an inactive match
  // and go on to b.
  EXPECT_EQ(scene.find_with_tag("Coin"), &b);
  b.set_active(false);
  EXPECT_EQ(scene.find_with_tag("Coin"), nullptr);
  EXPECT_TRUE(scene.find_all_with_tag("Coin").empty());
}

// The level's subtree is scattered in creation order: level comes first, its coins sit between
// keep1 and keep2, and player comes last. Removing it must close several gaps without reordering
// the survivors.
TEST(Hierarchy, TagLookupAfterASubtreeIsRemovedKeepsTheOthersInOrder) {
  test::TestEngine t;
  Scene scene(t.engine);
  GameObject& level = scene.create_object("level");
  GameObject& keep1 = scene.create_object("keep1");
  for (int i = 0; i < 3; ++i)
    scene.create_object("coin", &level.transform()).set_tag("Coin");
  GameObject& keep2 = scene.create_object("keep2");
  GameObject& later = scene.create_object("later");
  GameObject& player = scene.create_object("player", &level.transform());
  for (GameObject* g : {&keep1, &keep2, &later})
    g->set_tag("Coin");
  player.set_tag("Player");
  scene.destroy(later);  // marked for the frame's end, and skipped from now on
  // No phase is running, so level, its three coins and player go at once, while later is still
  // waiting for its own removal.
  scene.destroy_now(level);
  EXPECT_EQ(scene.find_all_with_tag("Coin"), (std::vector<GameObject*>{&keep1, &keep2}));
  EXPECT_EQ(scene.find_with_tag("Player"), nullptr);
  // Now later is really removed; the answer must be the same as while it was only marked.
  scene.end_frame();
  EXPECT_EQ(scene.find_all_with_tag("Coin"), (std::vector<GameObject*>{&keep1, &keep2}));
  keep2.set_tag("Player");  // a tag change after the removal still reaches the index
  EXPECT_EQ(scene.find_with_tag("Player"), &keep2);
  // An object has one tag at a time, so joining Player takes keep2 out of the Coin list.
  EXPECT_EQ(scene.find_all_with_tag("Coin"), (std::vector<GameObject*>{&keep1}));
}

TEST(Hierarchy, ChildPlacementIsRelativeToTheParent) {
  test::TestEngine t;
  Scene scene(t.engine);
  GameObject& parent = scene.create_object("p");
  parent.transform().set_position(Vec3(10, 0, 0));
  parent.transform().set_rotation(Rotation::Yaw(90));
  parent.transform().set_local_scale(Vec3(2));
  GameObject& child = scene.create_object("c", &parent.transform());
  child.transform().set_local_position(Vec3(0, 0, 1));
  // Yaw 90 turns local +z to world +x, scaled by 2.
  EXPECT_VEC3_NEAR(child.transform().position(), Vec3(12, 0, 0));
  // The way back: the point is (0, 4, 0) from the parent, yaw leaves y alone, and dividing by the
  // scale of 2 gives a local y of 2.
  child.transform().set_position(Vec3(10, 4, 0));
  EXPECT_VEC3_NEAR(child.transform().local_position(), Vec3(0, 2, 0));
  // The direction takes the parent's turn but not its scale, so its length stays 1.
  EXPECT_VEC3_NEAR(child.transform().forward(), Vec3(1, 0, 0));
}

TEST(Hierarchy, SetPositionUnderAnyParentLandsWhereAsked) {
  // Placing a child at a world point works through the parent's placement backwards; a parent
  // chain can turn, scale unevenly and, turned under an uneven scale, shear.
  struct Case {
    const char* what;
    Vec3 grand_scale, grand_euler, parent_scale, parent_euler;
  };
  // The sheared case has no exact form as one position, rotation and scale, so a parent's
  // placement cannot be undone from those three alone. The tiny case magnifies error: undoing a
  // scale of 0.001 turns an offset of about 11 world units into local coordinates of about 11 000.
  const Case cases[] = {
      {"turned and scaled evenly", Vec3(1), Vec3(0), Vec3(2), Vec3(10, 75, -30)},
      {"scaled unevenly", Vec3(1), Vec3(0), Vec3(0.5f, 3, 1.5f), Vec3(0)},
      {"turned, then scaled unevenly", Vec3(1), Vec3(0), Vec3(0.5f, 3, 1.5f), Vec3(20, 40, 60)},
      {"sheared: turned under an uneven scale", Vec3(1, 4, 1), Vec3(0), Vec3(1), Vec3(0, 0, 35)},
      {"mirrored", Vec3(1), Vec3(0), Vec3(-1, 1, 2), Vec3(0, 30, 0)},
      {"tiny", Vec3(1e-3f), Vec3(0, 90, 0), Vec3(1), Vec3(45, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestEngine t;
    Scene scene(t.engine);
    GameObject& grand = scene.create_object("g");
    grand.transform().set_position(Vec3(3, -2, 7));
    grand.transform().set_local_scale(c.grand_scale);
    grand.transform().set_euler_angles(c.grand_euler);
    GameObject& parent = scene.create_object("p", &grand.transform());
    parent.transform().set_local_position(Vec3(1, 2, 3));
    parent.transform().set_local_scale(c.parent_scale);
    parent.transform().set_local_euler_angles(c.parent_euler);
    GameObject& child = scene.create_object("c", &parent.transform());
    // One child takes the targets in turn, so each placement after the first starts from the one
    // before.
    for (const Vec3 target : {Vec3(0), Vec3(5, 1, -4), Vec3(-0.01f, 0.02f, 0.03f)}) {
      child.transform().set_position(target);
      const Vec3 there = child.transform().position();
      // The allowance grows with distance, as float error does: 1e-4 at the origin, about 7.5e-4
      // for (5, 1, -4), whose length is about 6.5.
      EXPECT_NEAR(glm::length(there - target), 0.0f, 1e-4f * (1 + glm::length(target)))
          << there.x << " " << there.y << " " << there.z;
    }
  }
}

TEST(Hierarchy, VersionChangesWithEveryChangeOfTheWorldPlacementAndNotWithReads) {
  // Systems keep copies of world placements and look again only when the version moved, so a
  // change that leaves it alone would go unseen: through an ancestor, a re-parent, twice in a
  // row without a read in between.
  test::TestEngine t;
  Scene scene(t.engine);
  GameObject& root = scene.create_object("root");
  GameObject& mid = scene.create_object("mid", &root.transform());
  GameObject& leaf = scene.create_object("leaf", &mid.transform());
  GameObject& other = scene.create_object("other");
  Transform& l = leaf.transform();
  // Tells whether act moved the leaf's version. Reading the placement first brings the leaf up to
  // date, and none is read after act, so the version must show the change by itself.
  auto changes = [&](const std::function<void()>& act) {
    (void)l.local_to_world();  // a system looks
    const auto before = l.version();
    act();
    return l.version() != before;
  };
  EXPECT_FALSE(
      changes([&] { (void)l.position(), (void)l.rotation(), (void)root.transform().up(); }));
  EXPECT_TRUE(changes([&] { l.set_local_position(Vec3(1, 0, 0)); }));
  EXPECT_TRUE(changes([&] { root.transform().set_position(Vec3(0, 2, 0)); }));
  EXPECT_TRUE(changes([&] { mid.transform().set_local_scale(Vec3(2)); }));
  EXPECT_TRUE(changes([&] {
    mid.transform().set_local_rotation(Rotation::euler(0, 90, 0));
    root.transform().set_position(Vec3(0, 3, 0));  // again, the leaf still stale
  }));
  // Passing false keeps the local values, so leaving root and mid for other moves the leaf in the
  // world.
  EXPECT_TRUE(changes([&] { l.set_parent(&other.transform(), false); }));
  EXPECT_FALSE(changes([&] { mid.transform().set_position(Vec3(5, 5, 5)); }));  // no longer its own
}

TEST(Hierarchy, ReparentKeepsWorldPlacementOrLocalAsAsked) {
  test::TestEngine t;
  Scene scene(t.engine);
  GameObject& camera = scene.create_object("camera");
  camera.transform().set_position(Vec3(0, 5, -8));
  GameObject& coin = scene.create_object("coin");
  coin.transform().set_position(Vec3(1, 2, 3));

  // Passing true keeps the world position and works out a new local one. The camera is neither
  // turned nor scaled, so that is a subtraction: (1, 2, 3) - (0, 5, -8) = (1, -3, 11).
  ASSERT_TRUE(coin.transform().set_parent(&camera.transform(), true));
  EXPECT_VEC3_NEAR(coin.transform().position(), Vec3(1, 2, 3));
  EXPECT_VEC3_NEAR(coin.transform().local_position(), Vec3(1, -3, 11));
  camera.transform().translate(Vec3(0, 0, 1));
  EXPECT_VEC3_NEAR(coin.transform().position(), Vec3(1, 2, 4));  // travels with the camera

  GameObject& other = scene.create_object("other");
  other.transform().set_position(Vec3(100, 0, 0));
  ASSERT_TRUE(coin.transform().set_parent(&other.transform(), false));
  EXPECT_VEC3_NEAR(coin.transform().position(), Vec3(101, -3, 11));  // local kept
  // The coin already hangs under other; the refusal comes back as false, which is why the calls
  // above check their result.
  EXPECT_FALSE(other.transform().set_parent(&coin.transform()));     // would be a cycle
}

TEST(Hierarchy, FindByPathAndComponentsInChildrenSkipInactive) {
  test::TestEngine t;
  Scene scene(t.engine);
  GameObject& root = scene.create_object("runner");
  GameObject& model = scene.create_object("model", &root.transform());
  GameObject& hips = scene.create_object("hips", &model.transform());
  hips.add_component<Spinner>();
  model.add_component<Spinner>();
  // A scene path starts with the root object's own name; a path from a transform starts at its
  // children.
  EXPECT_EQ(scene.find("runner/model/hips"), &hips);
  EXPECT_EQ(root.transform().find("model/hips"), &hips.transform());
  // The search goes below direct children: hips is a grandchild. The runner has no Spinner itself,
  // so both hits come from beneath it.
  EXPECT_EQ(root.get_components_in_children<Spinner>().size(), 2u);
  hips.set_active(false);
  EXPECT_EQ(root.get_components_in_children<Spinner>().size(), 1u);
  // Passing true brings inactive objects back into the count.
  EXPECT_EQ(root.get_components_in_children<Spinner>(true).size(), 2u);
}

}  // namespace
}  // namespace tr
