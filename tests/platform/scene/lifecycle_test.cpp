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

}  // namespace
}  // namespace tr
