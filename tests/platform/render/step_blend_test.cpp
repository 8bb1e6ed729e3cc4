// Where a frame draws what the last fixed step moved: between its kTwo step poses by the clock's
// fraction, except what is new, what was set between steps and what jumped too far to be motion,
// which are drawn where they are. The scene itself is never changed by drawing.
#include "platform/render/step_blend.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/test_engine.h"

namespace tr {
namespace {

// Runs `act` inside the next fixed step, as game code moves things.
class InStep : public Component {
 public:
  std::function<void()> act;
  void fixed_update() override {
    if (act) act();
    act = nullptr;
  }
};

// Where the mover goes in most cases.
const Vec3 kTwo(2, 0, 0);

struct Pose {
  Vec3 position{0};
  float yaw = 0;  // degrees about y
  float scale = 1;
};

void expect_drawn_at(const Transform& t, const StepBlend& blend, const Pose& pose) {
  const Mat4 world = drawn_world(t, blend);
  const Rotation rotation = drawn_rotation(t, blend);
  const Rotation yaw = Rotation::euler(0, pose.yaw, 0);
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 unit(0);
    unit[axis] = 1;
    const Vec3 want = yaw * unit * pose.scale;
    const Vec3 got(world[axis]);
    EXPECT_NEAR(glm::distance(got, want), 0, 1e-4f) << "axis " << axis;
    EXPECT_NEAR(glm::distance(rotation * unit, yaw * unit), 0, 1e-4f) << "axis " << axis;
  }
  EXPECT_NEAR(glm::distance(Vec3(world[3]), pose.position), 0, 1e-4f)
      << "drawn at " << world[3].x << ", " << world[3].y << ", " << world[3].z;
}

TEST(StepBlend, DrawsTheLastStepsMoveByTheFractionExceptWhatIsNewSetAsideOrJumped) {
  struct Case {
    const char* name;
    // Inside the step: changes the mover and returns the transform whose drawing is checked.
    std::function<Transform&(Scene&, Transform& mover)> in_step;
    // After the step, as a frame's update or a tap would.
    std::function<void(Transform& mover)> after = nullptr;
    float fraction;
    Pose drawn;
    int quiet_steps = 0;  // steps after it that move nothing
    // Between the steps before it, as a frame's update would.
    std::function<void(Transform& mover)> before = nullptr;
  };
  const auto move_to = [](Vec3 p) {
    return [p](Scene&, Transform& m) -> Transform& {
      m.set_position(p);
      return m;
    };
  };
  // The mover goes to kTwo and the rider (its child, 1 ahead in z) is checked.
  const auto carry_rider = [](Scene&, Transform& m) -> Transform& {
    m.set_position(kTwo);
    return *m.child(0);
  };
  const auto turn_carrying_rider = [](Scene&, Transform& m) -> Transform& {
    m.set_rotation(Rotation::euler(0, 90, 0));
    return *m.child(0);
  };
  const Case cases[] = {
      {"moved, at the start of the next step", move_to(kTwo), nullptr, 0, {Vec3(0)}},
      {"moved, half through", move_to(kTwo), nullptr, 0.5f, {Vec3(1, 0, 0)}},
      {"moved, a whole step on", move_to(kTwo), nullptr, 1, {kTwo}},
      {"turned, half through",
       [](Scene&, Transform& m) -> Transform& {
         m.set_rotation(Rotation::euler(0, 90, 0));
         return m;
       },
       nullptr,
       0.5f,
       {Vec3(0), 45}},
      {"grown, a quarter through",
       [](Scene&, Transform& m) -> Transform& {
         m.set_local_scale(Vec3(3));
         return m;
       },
       nullptr,
       0.25f,
       {Vec3(0), 0, 1.5f}},
      {"a child rides its moved parent",
       [](Scene&, Transform& m) -> Transform& {
         m.set_position(kTwo);
         return *m.child(0);
       },
       nullptr,
       0.5f,
       {Vec3(1, 0, 1)}},
      {"a child moved on a parent that turned",
       [](Scene&, Transform& m) -> Transform& {
         m.set_rotation(Rotation::euler(0, 90, 0));
         m.child(0)->set_local_position(Vec3(0, 0, 3));
         return *m.child(0);
       },
       nullptr,
       0.5f,
       {Rotation::euler(0, 45, 0) * Vec3(0, 0, 2), 45}},
      {"a teleport is drawn where it lands",
       [](Scene&, Transform& m) -> Transform& {
         m.set_position(Vec3(0, 0, 200));
         m.set_rotation(Rotation::euler(0, 90, 0));
         return m;
       },
       nullptr,
       0.5f,
       {Vec3(0, 0, 200), 90}},
      {"its child lands with it",
       [](Scene&, Transform& m) -> Transform& {
         m.set_position(Vec3(0, 0, 200));
         return *m.child(0);
       },
       nullptr,
       0.5f,
       {Vec3(0, 0, 201)}},
      {"made in the step, then placed",
       [](Scene& s, Transform&) -> Transform& {
         Transform& made = s.create_object("made").transform();
         made.set_position(kTwo);
         return made;
       },
       nullptr,
       0.5f,
       {kTwo}},
      {"made in the step under the mover",
       [](Scene& s, Transform& m) -> Transform& {
         Transform& made = s.create_object("made", &m).transform();
         made.set_local_position(Vec3(0, 2, 0));
         return made;
       },
       nullptr,
       0.5f,
       {Vec3(0, 2, 0)}},
      {"set again between steps",
       move_to(kTwo),
       [](Transform& m) { m.set_position(Vec3(3, 0, 0)); },
       0.5f,
       {Vec3(3, 0, 0)}},
      {"turned between steps keeps the step's move",
       move_to(kTwo),
       [](Transform& m) { m.set_rotation(Rotation::euler(0, 90, 0)); },
       0.5f,
       {Vec3(1, 0, 0), 90}},
      {"moved a step before, at rest since", move_to(kTwo), nullptr, 0.5f, {kTwo}, 1},
      {"a child put in the world between steps stays where it was put",
       carry_rider,
       [](Transform& m) { m.child(0)->set_position(Vec3(5, 0, 1)); },
       0.5f,
       {Vec3(5, 0, 1)}},
      {"a child set locally between steps rides its parent as drawn",
       carry_rider,
       [](Transform& m) { m.child(0)->set_local_position(Vec3(0, 0, 3)); },
       0.5f,
       {Vec3(1, 0, 3)}},
      {"a child turned in the world between steps keeps that turn",
       turn_carrying_rider,
       [](Transform& m) { m.child(0)->set_rotation(Rotation::euler(0, 30, 0)); },
       0.5f,
       {Rotation::euler(0, 45, 0) * Vec3(0, 0, 1), 30}},
      {"put in the world before the step, it rides the step's move",
       carry_rider,
       nullptr,
       0.5f,
       {Vec3(6, 0, 1)},
       0,
       [](Transform& m) { m.child(0)->set_position(Vec3(5, 0, 1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine t;
    Scene scene(t.engine);
    GameObject& mover = scene.create_object("mover");
    scene.create_object("rider", &mover.transform()).transform().set_local_position(Vec3(0, 0, 1));
    InStep& in_step = mover.add_component<InStep>();
    t.step(scene);  // everything placed before the steps that count

    if (c.before) c.before(mover.transform());
    Transform* checked = nullptr;
    in_step.act = [&] { checked = &c.in_step(scene, mover.transform()); };
    t.step(scene, 1 + c.quiet_steps);
    ASSERT_NE(checked, nullptr);
    if (c.after) c.after(mover.transform());

    const Mat4 as_stepped = checked->local_to_world();
    expect_drawn_at(*checked, StepBlend{scene.fixed_steps(), c.fraction}, c.drawn);
    EXPECT_EQ(checked->local_to_world(), as_stepped) << "drawing changed the scene";
  }
}

// Headless play and a frame drawn a whole step on draw everything as the simulation left it,
// bit for bit: the blend can change no picture taken at a step.
TEST(StepBlend, AWholeStepOnDrawsTheSimulationsOwnMatrices) {
  test::TestEngine t;
  Scene scene(t.engine);
  GameObject& mover = scene.create_object("mover");
  Transform& rider = scene.create_object("rider", &mover.transform()).transform();
  rider.set_local_position(Vec3(0.1f, 0.7f, 1.3f));
  InStep& in_step = mover.add_component<InStep>();
  t.step(scene);
  in_step.act = [&] {
    mover.transform().set_position(Vec3(0.3f, 0.01f, 2.9f));
    mover.transform().set_rotation(Rotation::euler(3, 37, 11));
    rider.set_local_scale(Vec3(1.7f));
  };
  t.step(scene);
  for (const Transform* each : {&mover.transform(), &rider}) {
    EXPECT_EQ(drawn_world(*each, StepBlend{scene.fixed_steps(), 1}), each->local_to_world());
    EXPECT_EQ(drawn_rotation(*each, StepBlend{scene.fixed_steps(), 1}).quat(),
              each->rotation().quat());
  }
}

}  // namespace
}  // namespace tr
