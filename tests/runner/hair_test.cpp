// The hair chain: the length clamp and smoothing, the decaying wobble, the stiffness, the pull
// of each segment towards its target, the thickness profile, the straight lay-out and the
// animation gate.
#include <cmath>

#include <gtest/gtest.h>

#include "runner/runner_rig.h"
#include "support/set_field.h"

namespace tr {
namespace {

using test::expect_laid_out_straight;
using test::expect_vec_near;
using test::RunnerRig;
using test::TestEngine;

TEST(HairChain, ClampsTheTargetLengthEachStep) {
  struct Case {
    float set, expected;
  };
  // The range is 0 to 1.6 with both ends allowed, so the last two cases must come through
  // unchanged.
  const Case cases[] = {{-0.02f, 0}, {1.9f, 1.6f}, {0.7f, 0.7f}, {0, 0}, {1.6f, 1.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("lengthcurrent " + std::to_string(c.set));
    TestEngine t;
    RunnerRig r(t);
    test::set_field(*r.chain, "lengthcurrent", c.set);
    r.step();
    EXPECT_EQ(r.chain->target_length(), c.expected);  // exactly: the death test compares with 0
  }
}

TEST(HairChain, StoppedAnimationChangesNothing) {
  for (float speed : {0.0f, -1.0f}) {
    SCOPED_TRACE("playback speed " + std::to_string(speed));
    TestEngine t;
    RunnerRig r(t);
    r.anim->speed = speed;
    // A running step would change each of these values: it would clamp -0.02 to 0, move the shown
    // length towards the target, shrink the wobble and recompute the stiffness. Finding them
    // untouched shows that the gate stops the whole step, the clamp included.
    test::set_field(*r.chain, "lengthcurrent", -0.02f);
    test::set_field(*r.chain, "length", 0.4f);
    test::set_field(*r.chain, "hairbouns", 0.1f);
    r.chain->stiffness = 0.5f;
    std::vector<Vec3> where;
    for (const auto* s : r.segs)
      where.push_back(s->transform().position());
    r.step(5);
    EXPECT_EQ(r.chain->target_length(), -0.02f);
    EXPECT_EQ(r.chain->shown_length(), 0.4f);
    EXPECT_EQ(r.chain->wobble(), 0.1f);
    EXPECT_EQ(r.chain->stiffness, 0.5f);
    for (size_t k = 0; k < r.segs.size(); ++k) {
      EXPECT_EQ(r.segs[k]->transform().position(), where[k]);
      EXPECT_EQ(r.segs[k]->hairbonepos, where[k]);  // recorded at start
    }
  }
}

TEST(HairChain, ShownLengthFollowsTheTargetByATenthPerStep) {
  TestEngine t;
  RunnerRig r(t);
  test::set_field(*r.chain, "length", 0.1f);
  test::set_field(*r.chain, "lengthcurrent", 1.1f);
  r.step();
  // The gap of 1 closes by a tenth, giving 0.2. Each step leaves 0.9 of the gap, so after 30 steps
  // about 0.042 remains and the shown length is near 1.058.
  EXPECT_EQ(r.chain->shown_length(), 0.1f + (1.1f - 0.1f) * 0.1f);
  r.step(29);
  EXPECT_NEAR(r.chain->shown_length(), 1.1f - std::pow(0.9f, 30.0f), 1e-5f);
}

TEST(HairChain, WobbleEntersTheLengthAndDecays) {
  TestEngine t;
  RunnerRig r(t);
  // With the shown and target lengths equal the smoothing adds nothing, so a change in length can
  // come only from the wobble.
  test::set_field(*r.chain, "length", 0.5f);
  test::set_field(*r.chain, "lengthcurrent", 0.5f);
  r.step(7);  // move the clock off 0, where the wobble's sine is 0
  test::set_field(*r.chain, "hairbouns", 0.1f);
  // Read before the step, because the chain uses the clock as it stands when the step begins. The
  // expected length takes the full 0.1, so the wobble is used first and divided by 1.03
  // afterwards.
  const float time = static_cast<float>(t.engine.time().time);
  r.step();
  EXPECT_FLOAT_EQ(r.chain->shown_length(), 0.5f + std::sin(13 * time) * 0.1f);
  EXPECT_NE(r.chain->shown_length(), 0.5f);
  r.step(49);
  EXPECT_NEAR(r.chain->wobble(), 0.1 / std::pow(1.03, 50), 1e-7);
}

TEST(HairChain, StiffnessFallsWithLengthExceptInTheWhirl) {
  struct Case {
    float length;
    bool whirl;
    float stiffness;
  };
  // Outside the whirl the values fit 0.75 / max(1, 0.7 + length): up to 0.3 the divisor stays 1,
  // and at 1.6 it is 2.3, giving about 0.326. In the whirl the stiffness is 0.75 at any length
  // tried here.
  const Case cases[] = {
      {0.1f, false, 0.75f},        {0.3f, false, 0.75f}, {1.0f, false, 0.75f / 1.7f},
      {1.6f, false, 0.75f / 2.3f}, {1.6f, true, 0.75f},  {0, true, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length) + (c.whirl ? " whirl" : ""));
    TestEngine t;
    RunnerRig r(t);
    r.step();  // the segments record their positions at start
    if (c.whirl) test::set_field(*r.pl, "spinmode", Whirl);
    test::set_field(*r.chain, "length", c.length);
    test::set_field(*r.chain, "lengthcurrent", c.length);
    // Only segment 1 gets wind, so the loop below checks segments with and without it. The wind is
    // scaled by the length and so adds nothing at length 0.
    r.segs[1]->wind = Vec3(0, 0, 1);
    std::vector<Vec3> before;
    for (const auto* s : r.segs)
      before.push_back(s->hairbonepos);
    t.engine.run_fixed_step(r.scene);  // no frame: the whirl's spin would turn the chain
    EXPECT_FLOAT_EQ(r.chain->stiffness, c.stiffness);
    // Each segment moves that fraction of the way to one spacing (plus wind) beyond the one
    // before it, as just placed.
    const Transform* prev = &r.chain->transform();
    // The order matters: prev must be the segment already moved in this step, so an error near the
    // root would carry on down the chain.
    for (size_t k = 0; k < r.segs.size(); ++k) {
      SCOPED_TRACE("segment " + std::to_string(k));
      const Vec3 target = prev->position() + prev->up() * c.length + r.segs[k]->wind * c.length;
      const Vec3 expected = before[k] + (target - before[k]) * c.stiffness;
      expect_vec_near(r.segs[k]->hairbonepos, expected);
      expect_vec_near(r.segs[k]->transform().position(), expected);
      prev = &r.segs[k]->transform();
    }
  }
}

TEST(HairChain, FixHairLaysATrailingChainOutStraightAtOnce) {
  TestEngine t;
  RunnerRig r(t, 6);
  r.step();
  // Both the transform and hairbonepos are thrown far off, since a chain step starts from
  // hairbonepos. A lay-out that only eased towards its place would leave the segments visibly away
  // from the straight line.
  for (auto* s : r.segs) {
    s->transform().set_position(Vec3(40, -3, -90));
    s->hairbonepos = Vec3(40, -3, -90);
  }
  test::set_field(*r.chain, "hairbouns", 0.3f);
  r.chain->FixHair(0.25f);
  EXPECT_EQ(r.chain->shown_length(), 0.25f);
  EXPECT_EQ(r.chain->target_length(), 0.25f);
  EXPECT_EQ(r.chain->wobble(), 0.3f);
  expect_laid_out_straight(r, 0.25f);
}

TEST(HairChain, ThicknessProfileSwellsWithLengthAndIsNeutralAtATenth) {
  TestEngine t;
  RunnerRig r(t, 6);
  // A scale of 7 shows whether the profile replaces a segment's scale or multiplies it: at length
  // 0.1 segments 1 to 5 must read exactly 1.
  for (auto* s : r.segs)
    s->transform().set_local_scale(Vec3(7));

  r.chain->FixHair(0.1f);
  EXPECT_EQ(r.segs[0]->transform().local_scale(), Vec3(7));  // segment 0 is never scaled
  for (size_t k = 1; k < r.segs.size(); ++k)
    EXPECT_EQ(r.segs[k]->transform().local_scale(), Vec3(1)) << "segment " << k;

  // a = 2, b = 0.3, c = 0.5 in the rig; the last two segments copy the one before them.
  r.chain->FixHair(0.6f);
  // With s = sin(b + k / a), y is 1 + s * (0.6 - 0.1) and x has the same swell times c. For k = 1,
  // s = sin(0.8), about 0.717, so the scale is about (1.179, 1.359, 1).
  for (int k = 1; k <= 3; ++k) {
    const float s = std::sin(0.3f + static_cast<float>(k) / 2);
    expect_vec_near(r.segs[k]->transform().local_scale(),
                    Vec3(1 + 0.5f * s * 0.5f, 1 + s * 0.5f, 1));
  }
  EXPECT_EQ(r.segs[4]->transform().local_scale(), r.segs[3]->transform().local_scale());
  EXPECT_EQ(r.segs[5]->transform().local_scale(), r.segs[3]->transform().local_scale());

  // The chain step shapes the same way from the smoothed length.
  const Vec3 shaped = r.segs[2]->transform().local_scale();
  // FixHair left both lengths at 0.6, so the smoothing keeps 0.6 and the step must overwrite the 7
  // with the same shape.
  r.segs[2]->transform().set_local_scale(Vec3(7));
  r.step();
  expect_vec_near(r.segs[2]->transform().local_scale(), shaped);
}

TEST(HairChain, ShortChainsCopyScalesInsteadOfShaping) {
  TestEngine t;
  RunnerRig r(t, 3);
  // With three segments, the last two are 1 and 2, so none is left to shape. Segment 1 copies
  // segment 0 and segment 2 copies segment 1, which passes (3, 2, 1) down the chain despite the
  // length of 1.2.
  r.segs[0]->transform().set_local_scale(Vec3(3, 2, 1));
  r.chain->FixHair(1.2f);
  EXPECT_EQ(r.segs[1]->transform().local_scale(), Vec3(3, 2, 1));
  EXPECT_EQ(r.segs[2]->transform().local_scale(), Vec3(3, 2, 1));
}

TEST(HairChain, OneSegmentChainPlacesOnlyThatSegment) {
  TestEngine t;
  RunnerRig r(t, 1);
  // With one segment there is none before it to copy a scale from, so its scale must stay 1 while
  // its position still follows the growing length.
  r.chain->FixHair(0.3f);
  expect_laid_out_straight(r, 0.3f);
  test::set_field(*r.chain, "lengthcurrent", 0.5f);
  r.step(3);
  EXPECT_EQ(r.segs[0]->transform().local_scale(), Vec3(1));
  EXPECT_GT(distance(r.segs[0]->transform().position(), r.chain->transform().position()), 0.3f);
}

TEST(HairChain, GrowCutAndShaveWobbleFromTheLengthThereWasThenChangeTheTarget) {
  struct Case {
    const char* what;
    void (*change)(hair&);
    float before, wobble, after;
  };
  // The wobble is worked out from the old target length: growing from 1.5 gives 0.015 + 1.4 * 0.1
  // = 0.155, and using the new 1.9 would give 0.195. Below a length of 0.1 the second term turns
  // negative, so the cut from 0.02 gives 0.025 - 0.008 = 0.017.
  const Case cases[] = {
      {"grow 0.4", [](hair& h) { h.grow(0.4f); }, 1.5f, 0.015f + (1.5f - 0.1f) * 0.1f, 1.9f},
      {"cut", [](hair& h) { h.cut(); }, 0.8f, 0.025f + (0.8f - 0.1f) * 0.1f, 0.8f - 0.03333f},
      {"cut below 0", [](hair& h) { h.cut(); }, 0.02f, 0.025f + (0.02f - 0.1f) * 0.1f,
       0.02f - 0.03333f},
      {"shave", [](hair& h) { h.shave(); }, 0.8f, (0.8f - 0.1f) * 0.01f, 0.8f - 0.005f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    RunnerRig r(t);
    test::set_field(*r.chain, "lengthcurrent", c.before);
    c.change(*r.chain);
    EXPECT_EQ(r.chain->wobble(), c.wobble);
    // Unclamped until the chain's next step: the death test relies on that clamp alone.
    EXPECT_EQ(r.chain->target_length(), c.after);
    r.step();
    EXPECT_EQ(r.chain->target_length(), clamp(c.after, 0.0f, 1.6f));
  }
}

TEST(HairChain, TemplatesRefuseAZeroDivisorAndAnEmptyChain) {
  struct Case {
    const char* fields;
    const char* field;
  };
  // The profile divides the segment's index by a, so a zero there has to be refused when the
  // template is checked, before a chain can run with it.
  const Case cases[] = {{R"("a": 0, "hairbone": ["s"])", "hair.a"},
                        {R"("a": 1, "hairbone": [])", "hair.hairbone"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TestEngine t;
    auto errors = t.engine.templates().add_text(
        "bad_hair",
        std::string(R"({"name": "root", "components": [{"type": "hair", )") + c.fields +
            R"(}], "children": [{"name": "s", "components": [{"type": "hairsigment"}]}]})");
    // An error may come from add_text or from validate. Validation runs only if the first found
    // nothing, so the count of one holds whichever stage reports it.
    if (errors.empty()) errors = t.engine.templates().validate(t.engine);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_EQ(errors[0].object_path, "root");
    EXPECT_FALSE(errors[0].message.empty());
  }
}

}  // namespace
}  // namespace tr
