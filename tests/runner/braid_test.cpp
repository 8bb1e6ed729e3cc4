// The braid's look: each strand spans the stretch of chain that ends at its segment (from the
// root for the first), at any length and however the chain bends, and carries the chain's
// thickness profile; the segments themselves stay where the chain put them.
#include "runner/braid.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "runner/runner_rig.h"
#include "support/set_field.h"

namespace tr {
namespace {

using test::expect_vec_near;
using test::RunnerRig;
using test::TestEngine;

struct BraidRig {
  explicit BraidRig(TestEngine& t, int segments = 5) : r(t, segments) {
    GameObject& root = r.chain->game_object();
    look = &root.add_component<braid>();
    for (int k = 0; k < segments; ++k) {
      GameObject& s = r.scene.create_object("strand" + std::to_string(k), &root.transform());
      look->strands.emplace_back(&s);
    }
  }
  Transform& strand(size_t k) const { return look->strands[k]->transform(); }

  RunnerRig r;
  braid* look = nullptr;
};

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every strand lies along its stretch of chain and reaches both its ends, the first starting
// at the root and not past it (past it, it pokes out of the head); each strand's width keeps
// one ratio to its segment's thickness along the whole braid.
void expect_strands_span_the_chain(const BraidRig& b) {
  const Vec3 root = b.r.chain->transform().position();
  Vec3 from = root;
  float ratio = -1;
  for (size_t k = 0; k < b.r.segs.size(); ++k) {
    SCOPED_TRACE("strand " + std::to_string(k));
    const Transform& seg = b.r.segs[k]->transform();
    const Transform& s = b.strand(k);
    const Vec3 to = seg.position();
    const float span = glm::length(to - from);
    ASSERT_TRUE(finite(s.position()) && finite(s.up()) && finite(s.local_scale()));
    EXPECT_GT(s.local_scale().x, 0.0f);
    if (span < 1e-3f) {
      expect_vec_near(s.position(), to, 0.2f);  // a bead where the segment is
    } else {
      const Vec3 along = (to - from) / span;
      EXPECT_NEAR(glm::dot(s.up(), along), 1.0f, 1e-4f);
      // The strand mesh is one unit across: its ends are half its y scale from its centre.
      const Vec3 near_end = s.position() - s.up() * (s.local_scale().y / 2);
      const Vec3 far_end = s.position() + s.up() * (s.local_scale().y / 2);
      EXPECT_LE(glm::dot(near_end - from, along), 1e-4f);
      EXPECT_GE(glm::dot(far_end - to, along), -1e-4f);
      if (k == 0) {
        EXPECT_GE(glm::dot(near_end - root, along), -1e-4f) << "pokes past the root";
      }
    }
    const float r = s.local_scale().x / seg.local_scale().x;
    if (ratio < 0) ratio = r;
    EXPECT_NEAR(r, ratio, 1e-4f);
    from = to;
  }
}

TEST(Braid, StrandsSpanTheChainAtEveryLengthAndBend) {
  struct Case {
    const char* what;
    float length;
    float sideways;  // the runner's move across the road before the chain steps
  } cases[] = {
      {"bald: every segment on the root", 0.0f, 0.0f},
      {"the level's start", 0.1f, 0.0f},
      {"full length", 1.6f, 0.0f},
      {"full length, bent by a swerve", 1.6f, 2.0f},
      {"short, bent by a swerve", 0.25f, -1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    BraidRig b(t);
    b.r.step();
    b.r.chain->FixHair(c.length);
    b.r.root->transform().translate(Vec3(c.sideways, 0, 0));
    b.r.step(3);
    expect_strands_span_the_chain(b);
  }
}

TEST(Braid, LeavesTheSegmentsWhereTheChainPutsThem) {
  TestEngine t;
  RunnerRig plain(t, 5);
  TestEngine t2;
  BraidRig b(t2, 5);
  for (RunnerRig* r : {&plain, &b.r}) {
    test::set_field(*r->chain, "lengthcurrent", 1.2f);
    r->root->transform().translate(Vec3(1, 0, 0));
    r->step(20);
  }
  for (size_t k = 0; k < plain.segs.size(); ++k) {
    EXPECT_EQ(b.r.segs[k]->transform().position(), plain.segs[k]->transform().position());
    EXPECT_EQ(b.r.segs[k]->transform().local_scale(), plain.segs[k]->transform().local_scale());
  }
}

TEST(Braid, TemplatesRefuseNoStrandsAndStrandsOfNoSize) {
  struct Case {
    const char* fields;
    const char* field;
  };
  const Case cases[] = {{R"("strands": [])", "braid.strands"},
                        {R"("strands": ["s"], "width": 0)", "braid.width"},
                        {R"("strands": ["s"], "depth": -1)", "braid.depth"},
                        {R"("strands": ["s"], "reach": -0.5)", "braid.reach"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TestEngine t;
    auto errors = t.engine.templates().add_text(
        "bad_braid", std::string(R"({"name": "root", "components": [{"type": "braid", )") +
                         c.fields + R"(}], "children": [{"name": "s"}]})");
    if (errors.empty()) errors = t.engine.templates().validate(t.engine);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_EQ(errors[0].object_path, "root");
    EXPECT_FALSE(errors[0].message.empty());
  }
}

}  // namespace
}  // namespace tr
