// BoneDraw: draws, for each bone and each of its children, a sphere at the bone, four links
// from its sides to the child and the child's axes, depth first; nothing with both flags off.
#include "app/BoneDraw.h"

#include <gtest/gtest.h>

#include "platform/render/debug_draw.h"
#include "support/test_engine.h"

namespace tr {
namespace {

constexpr ColorRGBA kYellow{1, 235.0f / 255, 4.0f / 255, 1};
constexpr ColorRGBA kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

void expect_near(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(glm::length(a - b), 0, 1e-5f) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                            << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// World placements: hips at the origin turned 90 degrees (right -z, forward +x)
//   spine at (0, 1, 0) rolled 90 degrees about z (right is up)
//     head at (0, 2, 0)
//   leg at (0, -1, 0) turned like the hips
class BoneDrawTest : public ::testing::Test {
 protected:
  BoneDrawTest() {
    GameObject& hips = scene.create_object("hips");
    hips.transform().set_rotation(Rotation::Yaw(90));
    bones = &hips.add_component<BoneDraw>();
    bones->size = 0.5f;
    bones->axisSize = 2;
    GameObject& spine = scene.create_object("spine", &hips.transform());
    spine.transform().set_position(Vec3(0, 1, 0));
    spine.transform().set_rotation(Rotation::euler(0, 0, 90));
    GameObject& head = scene.create_object("head", &spine.transform());
    head.transform().set_position(Vec3(0, 2, 0));
    head.transform().set_rotation(Rotation::euler(0, 0, 90));
    GameObject& leg = scene.create_object("leg", &hips.transform());
    leg.transform().set_position(Vec3(0, -1, 0));
    leg.transform().set_rotation(Rotation::Yaw(90));
  }

  test::TestEngine t;
  Scene scene{t.engine};
  BoneDraw* bones = nullptr;
  DebugDraw draw;
};

TEST_F(BoneDrawTest, DrawsNothingWithBothFlagsOff) {
  bones->on_debug_draw(draw);
  EXPECT_TRUE(draw.lines().empty());
  EXPECT_TRUE(draw.spheres().empty());
}

TEST_F(BoneDrawTest, BonesAreASpherePerChildAndFourLinksFromTheBonesSides) {
  bones->showBones = true;
  bones->on_debug_draw(draw);
  // hips -> spine, spine -> head, hips -> leg: depth first, in child order.
  ASSERT_EQ(draw.spheres().size(), 3u);
  expect_near(draw.spheres()[0].center, Vec3(0, 0, 0), "hips sphere for spine");
  expect_near(draw.spheres()[1].center, Vec3(0, 1, 0), "spine sphere for head");
  expect_near(draw.spheres()[2].center, Vec3(0, 0, 0), "hips sphere for leg");
  for (const auto& s : draw.spheres()) {
    EXPECT_EQ(s.radius, 0.5f);
    EXPECT_EQ(s.color, kYellow);
  }
  ASSERT_EQ(draw.lines().size(), 12u);
  // From the hips: -right, +right, -forward, +forward, with right = -z and forward = +x.
  const Vec3 hips_starts[] = {{0, 0, 0.5f}, {0, 0, -0.5f}, {-0.5f, 0, 0}, {0.5f, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    expect_near(draw.lines()[i].a, hips_starts[i], "hips link start");
    expect_near(draw.lines()[i].b, Vec3(0, 1, 0), "hips link to spine");
    expect_near(draw.lines()[8 + i].a, hips_starts[i], "hips link start");
    expect_near(draw.lines()[8 + i].b, Vec3(0, -1, 0), "hips link to leg");
  }
  // The spine's right is world up.
  expect_near(draw.lines()[4].a, Vec3(0, 0.5f, 0), "spine -right");
  expect_near(draw.lines()[5].a, Vec3(0, 1.5f, 0), "spine +right");
  expect_near(draw.lines()[4].b, scene.find("hips/spine/head")->transform().position(), "to head");
  for (const auto& l : draw.lines())
    EXPECT_EQ(l.color, kYellow);
}

TEST_F(BoneDrawTest, AxesAreDrawnAtEachDescendantInItsOwnRotation) {
  bones->showAxis = true;
  bones->on_debug_draw(draw);
  EXPECT_TRUE(draw.spheres().empty());
  ASSERT_EQ(draw.lines().size(), 9u);
  const ColorRGBA colors[] = {kRed, kGreen, kBlue};
  const char* order[] = {"hips/spine", "hips/spine/head", "hips/leg"};
  for (int bone = 0; bone < 3; ++bone) {
    const Transform& tr = scene.find(order[bone])->transform();
    const Vec3 axes[] = {tr.right() * 2.0f, tr.up() * 2.0f, tr.forward() * 2.0f};
    for (int axis = 0; axis < 3; ++axis) {
      const auto& l = draw.lines()[bone * 3 + axis];
      expect_near(l.a, tr.position(), order[bone]);
      expect_near(l.b, tr.position() + axes[axis], order[bone]);
      EXPECT_EQ(l.color, colors[axis]);
    }
  }
  // The leg's x axis follows its own turn, not the world's.
  expect_near(draw.lines()[6].b, Vec3(0, -1, -2), "leg x axis");
}

TEST_F(BoneDrawTest, BothFlagsDrawBonesThenAxesForEachChild) {
  bones->showBones = true;
  bones->showAxis = true;
  bones->on_debug_draw(draw);
  ASSERT_EQ(draw.lines().size(), 21u);
  const ColorRGBA per_child[] = {kYellow, kYellow, kYellow, kYellow, kRed, kGreen, kBlue};
  for (size_t i = 0; i < draw.lines().size(); ++i)
    EXPECT_EQ(draw.lines()[i].color, per_child[i % 7]) << "line " << i;
}

}  // namespace
}  // namespace tr
