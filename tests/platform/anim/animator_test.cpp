// The animator in a scene: transitions on its parameters, playback speed, the enabled flag,
// clip events, its place in the frame, and its content checks.
#include "platform/anim/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "anim_helpers.h"
#include "platform/anim/animation_library.h"
#include "platform/anim/animation_system.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace tr {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The scissors' blade: its cutting collider is switched by the clip's events.
class Blade : public Component {
 public:
  // Counters and not flags, so that an event called twice for one crossing shows up.
  int on = 0, off = 0;
  void oncollider() { ++on; }
  void offcollider() { ++off; }
};

// Notes the arm's angle when the frame's update runs (before the pose) and late (after it).
class PoseWatcher : public Component {
 public:
  Ref<Transform> arm;
  std::vector<float> in_update, in_late;
  // The arm is dereferenced in each frame, so a test must set it before the first one.
  void update() override { in_update.push_back(angle()); }
  void late_update() override { in_late.push_back(angle()); }
  float angle() const { return test::degrees_between(arm->local_rotation(), Rotation()); }
};

// Shared by the fixture and by the tests that build an engine of their own. Each add returns an
// error text, empty on success.
void add_animation_content(AnimationLibrary& library) {
  auto ok = [](const std::string& error) { EXPECT_EQ(error, "") << error; };
  ok(library.add_clip("hold", R"({"bones": {"arm": {"rotation": [[0, 0, 0, 0]]}}})"));
  // 90 degrees a second about x, for a second.
  ok(library.add_clip("swing",
                      R"({"bones": {"arm": {"rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]}}})"));
  // The events lie at a quarter and three quarters of a looping one-second clip, so each pass
  // calls both once, oncollider first.
  ok(library.add_clip("snip", R"({"loop": true, "length": 1,
      "bones": {"arm": {"rotation": [[0, 0, 0, 0], [0.5, 0, 0, 40], [1, 0, 0, 0]]}},
      "events": [{"time": 0.25, "call": "oncollider"}, {"time": 0.75, "call": "offcollider"}]})"));
  // "stand" names both a state and a parameter. The state is left as soon as the parameter is
  // false, so a test that wants to stay in it sets the parameter to true first.
  ok(library.add_controller("body", R"({"default": "stand",
      "states": {"stand": "hold", "walk": "swing", "fast": {"clip": "swing", "speed": 2}},
      "transitions": [{"from": "stand", "to": "walk", "when": {"stand": false}, "fade": 0.2},
                      {"from": "any", "to": "stand", "when": {"halt": true, "dance": false},
                       "fade": 0}]})"));
  ok(library.add_controller("scissors", R"({"states": {"cut": "snip"}})"));
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The component type with its callable methods and the animation content are in place before the
  // templates that name them.
  AnimatorTest() {
    t.engine.registry()
        .add<Blade>("Blade")
        .method("oncollider", &Blade::oncollider)
        .method("offcollider", &Blade::offcollider);
    add_animation_content(t.engine.animations());
    t.add_template("character", R"({"name": "body", "children": [{"name": "arm"}],
        "components": [{"type": "Animator", "controller": "body"}]})");
    t.add_template("scissors", R"({"name": "scissors", "children": [{"name": "arm"}],
        "components": [{"type": "Blade"}, {"type": "Animator", "controller": "scissors"}]})");
  }

  Animator& make(const char* name) {
    GameObject* g = scene.instantiate(*t.engine.templates().find(name));
    EXPECT_NE(g, nullptr);
    return *g->get_component<Animator>();
  }
  // The angle from the unrotated pose, without a sign or an axis: a turn the other way reads the
  // same.
  static float arm_angle(Animator& a) {
    return test::degrees_between(a.transform().find("arm")->local_rotation(), Rotation());
  }
  // n frames of 0.02 s.
  void frames(int n) { t.step(scene, n); }

  // The scene uses the engine, so the engine is declared first and thereby destroyed last.
  test::TestEngine t;
  Scene scene{t.engine};
};

TEST_F(AnimatorTest, ABooleanParameterChangesStateWithACrossFade) {
  Animator& a = make("character");
  EXPECT_EQ(a.current_state(), "stand") << "the default state, from creation";
  a.set_bool("stand", true);
  frames(5);
  EXPECT_EQ(a.current_state(), "stand");
  EXPECT_NEAR(arm_angle(a), 0, 0.01f);

  a.set_bool("stand", false);
  EXPECT_FALSE(a.get_bool("stand"));
  frames(1);
  EXPECT_EQ(a.current_state(), "walk");
  EXPECT_TRUE(a.fading());
  // Half way through the 0.2 s fade: half of the clip's pose at 0.1 s (9 degrees).
  frames(4);
  EXPECT_NEAR(arm_angle(a), 0.5f * 9, 0.05f);
  // Ten frames make 0.2 s, the length of the fade. The clip then counts in full: 90 * 0.2 = 18
  // degrees.
  frames(5);
  EXPECT_FALSE(a.fading());
  EXPECT_NEAR(arm_angle(a), 18, 0.05f);

  // Back on a transition from any state, with no fade: at once.
  a.set_bool("stand", true);
  // The transition also asks for "dance" to be false, and that parameter has not been set yet, so
  // an unset one counts as false.
  a.set_bool("halt", true);
  frames(1);
  EXPECT_EQ(a.current_state(), "stand");
  EXPECT_NEAR(arm_angle(a), 0, 0.01f);
  // Every condition of a transition must hold.
  a.set_bool("halt", false);
  // "halt" is cleared first, since the transition from any state would otherwise take the animator
  // straight out of "walk".
  a.play("walk");
  // Now "halt" holds but "dance" does not, so the transition must not fire.
  a.set_bool("dance", true);
  a.set_bool("halt", true);
  frames(3);
  EXPECT_EQ(a.current_state(), "walk");
}

TEST_F(AnimatorTest, SpeedZeroFreezesThePoseAndTwoDoublesItsRate) {
  Animator& a = make("character");
  // play() enters a state directly, without a fade and without regard to the transitions'
  // conditions.
  a.play("walk");
  frames(10);  // 0.2 s at speed 1
  EXPECT_NEAR(arm_angle(a), 18, 0.05f);
  a.speed = 0;
  frames(10);
  EXPECT_NEAR(arm_angle(a), 18, 0.05f);
  // The state's time counts clip seconds, scaled by the speed, so it stands still at speed 0.
  EXPECT_NEAR(a.state_time(), 0.2, 1e-6);
  a.speed = 2;
  // The clip moves on by 0.1 * 2 = 0.2 s, from 0.2 to 0.4, and 0.4 * 90 = 36 degrees.
  frames(5);  // 0.1 s at twice the rate
  EXPECT_NEAR(arm_angle(a), 36, 0.05f);
  EXPECT_NEAR(a.state_time(), 0.4, 1e-6);

  // A state's own speed multiplies the playback speed.
  a.speed = 1;
  a.play("fast");
  // The state starts over, and its own speed of 2 turns 0.1 s into 0.2 s of the clip: 18 degrees.
  frames(5);
  EXPECT_NEAR(arm_angle(a), 18, 0.05f);
  // A one-shot clip holds its last pose.
  frames(100);
  EXPECT_NEAR(arm_angle(a), 90, 0.05f);
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesTheBonesWhereTheyAre) {
  Animator& a = make("character");
  a.play("walk");
  frames(10);
  Transform& arm = *a.transform().find("arm");
  a.set_enabled(false);
  // A disabled animator is taken off the system's list, so no frame reaches it.
  EXPECT_EQ(scene.system<AnimationSystem>().size(), 0u);
  // A pose about another axis than the clip's, set as physics might set it while the animator is
  // off.
  const Rotation ragdoll = Rotation::euler(0, 0, 30);
  arm.set_local_rotation(ragdoll);
  arm.set_local_position(Vec3(0, -1, 0));
  frames(10);
  // Compared exactly, because the animator must not write to the bone at all, not even a nearly
  // equal pose.
  EXPECT_EQ(arm.local_rotation(), ragdoll);
  EXPECT_EQ(arm.local_position(), Vec3(0, -1, 0));
  EXPECT_NEAR(a.state_time(), 0.2, 1e-6) << "its clock stops too";

  // Enabled again (the level reset plays its start state), it takes the bones back.
  a.set_enabled(true);
  a.play("walk");
  frames(5);
  // The restarted clip is 0.1 s in and gives 9 degrees, with nothing left of the 30 degrees about
  // z.
  EXPECT_NEAR(arm_angle(a), 9, 0.05f);
}

TEST_F(AnimatorTest, AClipEventCallsItsOperationOncePerCrossing) {
  Animator& a = make("scissors");
  // The events call methods of another component on the animator's own object.
  Blade& blade = *a.game_object().get_component<Blade>();
  frames(10);  // 0.2 s
  EXPECT_EQ(blade.on, 0);
  frames(5);  // 0.3 s
  EXPECT_EQ(blade.on, 1);
  EXPECT_EQ(blade.off, 0);
  // Fifty frames in all bring the clip to the end of its first pass, beyond 0.75 but not yet at
  // the next 0.25.
  frames(35);  // 1.0 s
  EXPECT_EQ(blade.on, 1);
  EXPECT_EQ(blade.off, 1);
  frames(50);  // 2.0 s: the second pass
  EXPECT_EQ(blade.on, 2);
  EXPECT_EQ(blade.off, 2);
  // One long frame of two passes calls each twice.
  t.engine.run_frame(scene, 2.0f, 2.0f);
  // The single frame covers two whole passes of the clip, so each count rises from 2 to 4. Looking
  // at just the last pass would give 3.
  EXPECT_EQ(blade.on, 4);
  EXPECT_EQ(blade.off, 4);
  // Frozen, nothing is crossed.
  a.speed = 0;
  // At speed 1 these frames would make two passes and add two calls to each count.
  frames(100);
  EXPECT_EQ(blade.on, 4);
  EXPECT_EQ(blade.off, 4);
}

TEST_F(AnimatorTest, PosesAfterTheUpdatesAndBeforeTheLateUpdates) {
  Animator& a = make("character");
  auto& watcher = a.game_object().add_component<PoseWatcher>();
  watcher.arm = Ref<Transform>(a.transform().find("arm"));
  a.play("walk");
  frames(2);
  ASSERT_EQ(watcher.in_update.size(), 2u);
  // The update sees the pose of the frame before and the late update the new one, so each pose of
  // 1.8 degrees per frame appears first in in_late and a frame later in in_update.
  EXPECT_NEAR(watcher.in_update[0], 0, 0.01f);
  EXPECT_NEAR(watcher.in_late[0], 1.8f, 0.01f);
  EXPECT_NEAR(watcher.in_update[1], 1.8f, 0.01f);
  EXPECT_NEAR(watcher.in_late[1], 3.6f, 0.01f);
}

TEST_F(AnimatorTest, PlayJumpsToTheStartOfAStateAndRefusesUnknownOnes) {
  Animator& a = make("character");
  a.play("walk");
  frames(10);
  a.play("walk");
  // Playing the current state again restarts it instead of being ignored.
  EXPECT_EQ(a.state_time(), 0);
  frames(1);
  EXPECT_NEAR(arm_angle(a), 1.8f, 0.01f);
  test::LogCapture log;
  a.play("fly");
  // An unknown name leaves the current state playing and logs one error that names the object, the
  // state and the controller.
  EXPECT_EQ(a.current_state(), "walk");
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_THAT(log.errors[0],
              HasSubstr("Animator on \"body\": no state \"fly\" in controller \"body\""));
}

TEST_F(AnimatorTest, RemovedWithItsObject) {
  Animator& a = make("character");
  frames(1);
  EXPECT_EQ(scene.system<AnimationSystem>().size(), 1u);
  scene.destroy(a.game_object());
  // Destruction takes effect at the end of a frame, so frames must run before the list is checked.
  frames(2);
  EXPECT_EQ(scene.system<AnimationSystem>().size(), 0u);
}

TEST_F(AnimatorTest, ContentFaultsNameTheObjectAndField) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"name": "r", "components": [{"type": "Animator", "controller": "nothing"}]})",
       "no clip or controller named \"nothing\""},
      {R"({"name": "r", "components": [{"type": "Animator", "controller": "body"}]})",
       "state \"fast\": clip \"swing\" moves \"arm\", which is not below this object"},
      {R"({"name": "r", "children": [{"name": "arm"}],
           "components": [{"type": "Animator", "controller": "scissors"}]})",
       "clip \"snip\" calls \"oncollider\", which no component of this object offers"},
      {R"({"name": "r", "children": [{"name": "arm"}],
           "components": [{"type": "Animator", "controller": "body", "speed": -1}]})",
       "expected 0 or more"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string name = "bad" + std::to_string(i++);
    // A new engine for each case keeps the faults of earlier templates out of errors[0].
    test::TestEngine fresh;
    add_animation_content(fresh.engine.animations());
    // The text itself is accepted. The faults appear in validate(), which checks the fields
    // against the components and the animation content.
    ASSERT_TRUE(fresh.engine.templates().add_text(name, c.json).empty());
    const auto errors = fresh.engine.templates().validate(fresh.engine);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].object_path, "r");
    EXPECT_THAT(errors[0].field, HasSubstr("Animator."));
    EXPECT_THAT(errors[0].message, HasSubstr(c.message));
  }
}

TEST(AnimationFiles, LoadedByNameWhenFirstAskedForAndKept) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "tressrun_anim_files";
  // A failed ASSERT below returns before the clean-up at the end, so files of an earlier run may
  // still be here.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "anim" / "stickman");
  auto write = [&](const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the engine reads it.
    std::ofstream(dir / "anim" / (name + ".json")) << text;
  };
  write("stickman/walk",
        R"({"loop": true, "length": 1, "bones": {"hips": {"rotation": [[0, 0, 0, 0]]}}})");
  // The slash in a name leads into a subfolder of "anim". Asking for this controller also loads
  // the clip it names.
  write("stickman", R"({"states": {"walk": "stickman/walk"}})");
  // The clip named here is never written, so the fault is found while the controller is being
  // loaded.
  write("broken", R"({"states": {"walk": "stickman/run"}})");
  EngineConfig config;
  config.assets_dir = dir;
  Engine engine(config);
  auto c = engine.animations().controller("stickman");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->states[0].clip->name, "stickman/walk");
  EXPECT_TRUE(c->states[0].clip->loop);
  // Kept: a later change on disk is not seen, and the same controller comes back.
  write("stickman", "{}");
  // Equal pointers show that the kept controller itself came back. Reading the file again would
  // have met the empty "{}".
  EXPECT_EQ(engine.animations().controller("stickman"), c);

  std::string why;
  EXPECT_EQ(engine.animations().controller("broken", &why), nullptr);
  // The reason runs from the outside in: the controller's file, the state within it, then the clip
  // file that is missing.
  EXPECT_THAT(why, HasSubstr((dir / "anim" / "broken.json").string() + ": states.walk: "));
  EXPECT_THAT(why, HasSubstr("stickman/run.json: does not exist"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tr
