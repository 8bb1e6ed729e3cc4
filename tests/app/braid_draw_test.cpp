// The drawn braid: one smooth plait from the back of the head to the hair's tip, in place of the
// strands; hanging down the runner's back (never standing up) while the chain is not simulated;
// longer hair draws a longer braid; a cut flashes it; and the segments stay where play put them.
#include "app/BraidDraw.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/tags.h"
#include "platform/app/scene_manager.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "runner/braid.h"
#include "runner/hair.h"
#include "support/expect_vec.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// The game scene as a level starts: the runner waits for the first touch, its chain laid out.
struct DrawnRunner {
  explicit DrawnRunner(test::TestEngine& t) {
    for (const auto& e : t.engine.load_content())
      ADD_FAILURE() << e.to_string();
    EXPECT_TRUE(t.engine.scenes().load_now("game"));
    scene = t.engine.scenes().active();
    t.step(*scene, 3);
    runner = scene->find_with_tag(tags::Player);
    root = scene->find_with_tag(tags::RootHair);
    chain = root->get_component<hair>();
  }
  std::vector<const Transform*> lobes() const {
    std::vector<const Transform*> out;
    for (const Transform* c : root->transform().children())
      if (c->game_object().name() == "lobe") out.push_back(c);
    return out;
  }
  Scene* scene = nullptr;
  GameObject* runner = nullptr;
  GameObject* root = nullptr;
  hair* chain = nullptr;
};

TEST(BraidDraw, HangsDownTheBackBeforeTheRunAndGrowsWithTheHair) {
  test::TestEngine t(test::game_content());
  DrawnRunner r(t);
  t.step(*r.scene);
  const BraidDraw* draw = r.root->get_component<BraidDraw>();
  ASSERT_NE(draw, nullptr);
  ASSERT_EQ(r.lobes().size(), static_cast<size_t>(draw->lobes));
  for (const auto& strand : r.root->get_component<braid>()->strands)
    EXPECT_FALSE(strand->get_component<MeshRenderer>()->visible);

  float reach_before = 0;
  for (float length : {0.1f, 0.4f, 1.0f}) {
    SCOPED_TRACE(length);
    r.chain->FixHair(length);
    std::vector<Vec3> segments;
    for (const auto& s : r.chain->hairbone)
      segments.push_back(s->transform().position());
    t.step(*r.scene);
    const Vec3 head = r.root->transform().position();
    const Vec3 behind = -r.runner->transform().forward();
    const float ground = r.runner->transform().position().y;
    for (const Transform* lobe : r.lobes()) {
      const Vec3 p = lobe->position();
      EXPECT_LE(p.y, head.y + 0.05f);  // no candle above the head
      EXPECT_GE(p.y, ground);
      EXPECT_GE(glm::dot(p - head, behind), -0.05f);  // behind the runner, not in front
    }
    // Down the back: the tip hangs well below the head, not out of it like a candle; both
    // figures scale with how long the chain is laid out.
    const float chain = length * static_cast<float>(r.chain->hairbone.size());
    EXPECT_LT(r.lobes().back()->position().y, head.y - 0.4f * chain);
    const float reach = distance(r.lobes().back()->position(), head);
    EXPECT_GT(reach, reach_before + 0.25f * chain);  // a longer braid at a glance
    reach_before = reach;
    for (size_t k = 0; k < segments.size(); ++k)
      EXPECT_EQ(r.chain->hairbone[k]->transform().position(), segments[k]);
  }
}

TEST(BraidDraw, ACutFlashesTheBraidAndItFadesBack) {
  test::TestEngine t(test::game_content());
  DrawnRunner r(t);
  t.step(*r.scene);
  const auto hair_colour = t.engine.find_material("runner_hair")->color();
  const MeshRenderer* lobe = r.lobes().front()->game_object().get_component<MeshRenderer>();
  EXPECT_EQ(lobe->shared_material()->color(), hair_colour);
  for (const char* note : {"cut", "shave"}) {
    SCOPED_TRACE(note);
    t.engine.note(note);
    t.step(*r.scene);
    const ColorRGBA lit = lobe->shared_material()->color();
    EXPECT_GT(lit.r + lit.g + lit.b, hair_colour.r + hair_colour.g + hair_colour.b + 0.3f);
    t.step(*r.scene, 20);
    EXPECT_EQ(lobe->shared_material()->color(), hair_colour);
  }
  // The shared hair material itself is never changed.
  EXPECT_EQ(t.engine.find_material("runner_hair")->color(), hair_colour);
}

TEST(BraidDraw, TheCurveRunsThroughItsPointsByLength) {
  const std::vector<Vec3> line = {Vec3(0), Vec3(0, 0, 1), Vec3(0, 0, 2)};
  const struct {
    float t;
    Vec3 at;
  } cases[] = {{0, Vec3(0)},  {1, Vec3(0, 0, 2)}, {0.5f, Vec3(0, 0, 1)}, {0.25f, Vec3(0, 0, 0.5f)},
               {-1, Vec3(0)}, {2, Vec3(0, 0, 2)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_VEC3_NEAR(BraidDraw::along(line, c.t), c.at);
  }
  EXPECT_EQ(BraidDraw::along({}, 0.5f), Vec3(0));
  EXPECT_EQ(BraidDraw::along({Vec3(1, 2, 3)}, 0.5f), Vec3(1, 2, 3));
  // All points in one place: no division by a zero length.
  EXPECT_EQ(BraidDraw::along({Vec3(1), Vec3(1), Vec3(1)}, 0.7f), Vec3(1));
  // A bent run passes through its middle point.
  const std::vector<Vec3> bent = {Vec3(0), Vec3(1, 0, 0), Vec3(1, 0, 1)};
  EXPECT_VEC3_NEAR(BraidDraw::along(bent, 0.5f), Vec3(1, 0, 0));
}

TEST(BraidDraw, TheHangingShapeLeavesTheHeadBackwardsAndStopsAtTheFloor) {
  const Vec3 root(0, 1.7f, 0);
  const std::vector<Vec3> hang = BraidDraw::hanging(root, Vec3(0, 0, -1), 0.3f, 16, 0.1f);
  ASSERT_EQ(hang.size(), 17u);
  EXPECT_EQ(hang.front(), root);
  for (size_t k = 1; k < hang.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_LT(hang[k].z, hang[k - 1].z);  // always further back
    EXPECT_LE(hang[k].y, hang[k - 1].y);  // never rising
    EXPECT_GE(hang[k].y, 0.1f);           // never through the floor
    EXPECT_LE(distance(hang[k], hang[k - 1]), 0.3f + 1e-5f);
  }
  EXPECT_FLOAT_EQ(hang.back().y, 0.1f);  // long hair lies on the ground behind
}

}  // namespace
}  // namespace tr
