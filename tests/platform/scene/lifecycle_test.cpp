// The order of component moments, as the application loop drives them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/fields.h"
#include "support/test_engine.h"

namespace tr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string>* g_log = nullptr;

class Recorder : public Component {
 public:
  std::string label = "r";
  TemplateRef spawn;  // instantiated at the first fixed step, to test mid-step creation
  bool spawned = false;

  void visit_fields(FieldVisitor& v) override {
    v.field("label", label);
    v.field("spawn", spawn);
  }
  void note(const char* what) { g_log->push_back(label + ":" + what); }
  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void on_disable() override { note("disable"); }
  void start() override { note("start"); }
  void fixed_update() override {
    note("fixed");
    if (spawn && !spawned) {
      spawned = true;
      scene().instantiate(spawn);
    }
  }
  void update() override { note("update"); }
  void late_update() override { note("late"); }
};

// Removes its target with destroy_now() from inside the frame update, or makes an object late in
// the frame and destroys it again before the frame ends.
class Remover : public Component {
 public:
  Ref<GameObject> target;
  bool make_and_drop_late = false;
  void update() override {
    if (target) scene().destroy_now(*target);
  }
  void late_update() override {
    if (!make_and_drop_late) return;
    make_and_drop_late = false;
    GameObject& made = scene().create_object("late");
    made.add_component<Recorder>().label = "late";
    scene().destroy(made);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() {
    g_log = &log;
    t.engine.registry().add<Recorder>("Recorder");
  }
  ~LifecycleTest() override { g_log = nullptr; }
  test::TestEngine t;
  std::vector<std::string> log;
};

TEST_F(LifecycleTest, CreationEnableStartThenStepFrameLate) {
  Scene scene(t.engine);
  GameObject& g = scene.create_object("a");
  g.add_component<Recorder>();
  t.step(scene, 2);
  EXPECT_THAT(log, ElementsAre("r:awake", "r:enable", "r:start", "r:fixed", "r:update", "r:late",
                               "r:fixed", "r:update", "r:late"));
}

TEST_F(LifecycleTest, ObjectMadeDuringAStepStartsBeforeItsFirstCall) {
  t.add_template("child",
                 R"({"name": "child", "components": [{"type": "Recorder", "label": "c"}]})");
  t.add_template("parent",
                 R"({"components": [{"type": "Recorder", "label": "p", "spawn": "@child"}]})");
  Scene scene(t.engine);
  scene.instantiate(*t.engine.templates().find("parent"));
  log.clear();
  t.step(scene, 1);
  // The child is created inside p's fixed step: it awakes at once, starts before its first
  // call (the frame update), and gets no fixed step in the step that made it.
  EXPECT_THAT(log, ElementsAre("p:start", "p:fixed", "c:awake", "c:enable", "c:start", "p:update",
                               "c:update", "p:late", "c:late"));
}

TEST_F(LifecycleTest, DisableAndReenableWithoutASecondStart) {
  Scene scene(t.engine);
  GameObject& g = scene.create_object("a");
  auto& r = g.add_component<Recorder>();
  t.step(scene, 1);
  log.clear();
  r.set_enabled(false);
  t.step(scene, 1);
  g.set_active(false);
  r.set_enabled(true);  // the object is inactive: nothing happens yet
  t.step(scene, 1);
  g.set_active(true);
  t.step(scene, 1);
  EXPECT_THAT(log, ElementsAre("r:disable", "r:enable", "r:fixed", "r:update", "r:late"));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
  Scene scene(t.engine);
  GameObject& parent = scene.create_object("p");
  parent.set_active(false);
  GameObject& child = scene.create_object("c", &parent.transform());
  child.add_component<Recorder>();
  t.step(scene, 1);
  EXPECT_THAT(log, IsEmpty());
  parent.set_active(true);
  EXPECT_THAT(log, ElementsAre("r:awake", "r:enable"));
}

TEST_F(LifecycleTest, RemovedObjectsGetNoFurtherCallsAndRefsTurnEmpty) {
  Scene scene(t.engine);
  GameObject& parent = scene.create_object("p");
  GameObject& child = scene.create_object("c", &parent.transform());
  auto& r = child.add_component<Recorder>();
  Ref<Recorder> ref(&r);
  Ref<GameObject> parent_ref(&parent);
  t.step(scene, 1);
  log.clear();
  scene.destroy(parent);
  // Still there until the end of the frame, but skipped.
  EXPECT_TRUE(ref);
  t.engine.run_fixed_step(scene);
  EXPECT_THAT(log, IsEmpty());
  t.engine.run_frame(scene, 0.02f, 0.02f);
  EXPECT_THAT(log, ElementsAre("r:disable"));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(parent_ref);
  EXPECT_EQ(scene.object_count(), 0u);
}

TEST_F(LifecycleTest, DestroyNowRemovesAtOnceBetweenPhasesAndAtTheFrameEndInsideOne) {
  Scene scene(t.engine);
  GameObject& parent = scene.create_object("p");
  scene.create_object("c", &parent.transform()).add_component<Recorder>();
  Ref<GameObject> gone(&parent);
  t.step(scene, 1);
  log.clear();
  // Between phases, where a button press reaches the game: removed here and now.
  scene.destroy_now(parent);
  EXPECT_THAT(log, ElementsAre("r:disable"));
  EXPECT_FALSE(gone);
  EXPECT_EQ(scene.object_count(), 0u);

  // Inside the frame update: only marked, skipped for the rest of the frame, removed at its end.
  Remover& remover = scene.create_object("remover").add_component<Remover>();
  GameObject& victim = scene.create_object("v");
  victim.add_component<Recorder>().label = "v";  // awake and enable ran under the default label
  remover.target = Ref<GameObject>(&victim);
  Ref<GameObject> marked(&victim);
  t.step(scene, 1);
  EXPECT_FALSE(marked);
  EXPECT_THAT(log,
              ElementsAre("r:disable", "r:awake", "r:enable", "v:start", "v:fixed", "v:disable"));
}

TEST_F(LifecycleTest, RemovedBeforeItsStartIsNeverStarted) {
  Scene scene(t.engine);
  // Made between phases (its start waits for the next step), then removed at once.
  GameObject& early = scene.create_object("early");
  early.add_component<Recorder>().label = "early";
  scene.destroy_now(early);
  // Made late in a frame and destroyed in it: removed at the frame's end, before its start.
  scene.create_object("maker").add_component<Remover>().make_and_drop_late = true;
  t.step(scene, 3);
  // Awake and enable ran under the default label, before the labels were set.
  EXPECT_THAT(log, ElementsAre("r:awake", "r:enable", "early:disable", "r:awake", "r:enable",
                               "late:disable"));
}

}  // namespace
}  // namespace tr
