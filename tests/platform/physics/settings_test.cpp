// Physics settings: layer names, the pairs that do not collide and gravity from physics.json;
// a bad file names the field and leaves every pair colliding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics/physics_settings.h"

namespace tr {
namespace {

using ::testing::HasSubstr;

TEST(PhysicsSettingsTest, ReadsLayersIgnoredPairsAndGravity) {
  PhysicsSettings s;
  // "loose_bodies" is used under sleep_speeds before layers gives it a number, so names must
  // resolve whatever the order of the keys. The "//" key has to pass as a note, not as an unknown
  // setting.
  const auto errors = s.load_text(R"({
    "//": "a note",
    "gravity": [0, -20, 0],
    "sleep_time": 0.75,
    "solver_iterations": 6,
    "sweep_above": 0.5,
    "sleep_speeds": {"loose_bodies": [1.5, 3], "2": [0, 0]},
    "layers": {"8": "ground", "11": "loose_bodies", "9": "runner"},
    "ignore": [["loose_bodies", "runner"], [8, 8]]
  })",
                                  "physics.json");
  ASSERT_TRUE(errors.empty()) << errors[0].to_string();
  EXPECT_EQ(s.layer_named("loose_bodies"), 11);
  EXPECT_EQ(s.layer_name(8), "ground");
  EXPECT_EQ(s.layer_named("nothing"), -1);
  // The pair is listed once, as loose_bodies (11) with runner (9), and must hold in both orders;
  // [8, 8] shows that a layer can ignore itself.
  EXPECT_FALSE(s.collides(11, 9));
  EXPECT_FALSE(s.collides(9, 11));
  EXPECT_FALSE(s.collides(8, 8));
  EXPECT_TRUE(s.collides(8, 11));
  EXPECT_TRUE(s.collides(0, 31));
  // No pair with 32 was ignored: the answer is false because layers end at 31.
  EXPECT_FALSE(s.collides(0, 32));
  // Comparing the whole mask also shows that no other pair leaked in: bit 9 is clear and the 31
  // others are set.
  EXPECT_EQ(s.collision_mask(11), ~(1u << 9));
  EXPECT_EQ(s.gravity, Vec3(0, -20, 0));
  EXPECT_EQ(s.sleep_time, 0.75f);
  EXPECT_EQ(s.solver_iterations, 6);
  EXPECT_EQ(s.sweep_above, 0.5f);
  EXPECT_EQ(s.sleep_speeds(11).velocity, 1.5f);
  EXPECT_EQ(s.sleep_speeds(11).angular_velocity, 3.0f);
  // A listed 0 is a real value and must not be taken for a missing one, which would give 0.8.
  EXPECT_EQ(s.sleep_speeds(2).velocity, 0.0f);
  EXPECT_EQ(s.sleep_speeds(8).velocity, 0.8f) << "a layer not listed keeps Bullet's speeds";
  EXPECT_EQ(s.sleep_speeds(8).angular_velocity, 1.0f);
}

TEST(PhysicsSettingsTest, BadFilesNameTheFieldAndKeepTheDefaults) {
  // The field is the path to the bad value: a dot before a key, [i] for a place in a list, and
  // empty when the text cannot be parsed at all.
  struct Case {
    const char* text;
    const char* field;
    const char* message_part;
  };
  // 1e300 is a valid JSON number but above the largest float, about 3.4e38, so it must be refused
  // rather than stored as infinity.
  const Case cases[] = {
      {R"({"layers": {"40": "far"}, "ignore": [[0, 0]]})", "layers.40", "0-31"},
      {R"({"layers": {"x": "far"}})", "layers.x", "0-31"},
      {R"({"layers": {"3": "a", "4": "a"}})", "layers.4", "taken"},
      {R"({"layers": {"3": 7}})", "layers.3", "layer name"},
      {R"({"ignore": [["ground", 0]]})", "ignore[0]", "unknown layer \"ground\""},
      {R"({"ignore": [[0, 1], [2]]})", "ignore[1]", "pair"},
      {R"({"ignore": {"a": 1}})", "ignore", "list of layer pairs"},
      {R"({"gravity": [0, "down", 0]})", "gravity", "[x, y, z]"},
      {R"({"gravty": [0, -9, 0]})", "gravty", "unknown setting"},
      {R"({"sleep_time": 0})", "sleep_time", "seconds greater than 0"},
      {R"({"sleep_time": "long"})", "sleep_time", "seconds greater than 0"},
      {R"({"sleep_time": 1e300})", "sleep_time", "seconds greater than 0"},
      {R"({"sleep_speeds": {"nowhere": [1, 1]}})", "sleep_speeds.nowhere", "unknown layer"},
      {R"({"sleep_speeds": {"40": [1, 1]}})", "sleep_speeds.40", "unknown layer"},
      {R"({"sleep_speeds": {"3": [1, -1]}})", "sleep_speeds.3", "neither negative"},
      {R"({"sleep_speeds": {"3": [1]}})", "sleep_speeds.3", "[m/s, rad/s]"},
      {R"({"sleep_speeds": [1, 2]})", "sleep_speeds", "[m/s, rad/s]"},
      {R"({"solver_iterations": 0})", "solver_iterations", "1 to 100"},
      {R"({"solver_iterations": 2.5})", "solver_iterations", "1 to 100"},
      {R"({"sweep_above": -1})", "sweep_above", "0 or more"},
      {R"({"sweep_above": "far"})", "sweep_above", "0 or more"},
      {R"({"layers": )", "", "parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PhysicsSettings s;
    const auto errors = s.load_text(c.text, "assets/physics.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "assets/physics.json");
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_THAT(errors[0].message, HasSubstr(c.message_part));
    // The first case holds a valid ignore of [0, 0] beside its bad layer; this still being true
    // shows that the good part of a bad file is not applied.
    EXPECT_TRUE(s.collides(0, 0));
    EXPECT_EQ(s.gravity, Vec3(0, -9.81f, 0));
    EXPECT_EQ(s.sleep_time, 2.0f);
    EXPECT_EQ(s.sleep_speeds(3).angular_velocity, 1.0f);
    EXPECT_EQ(s.solver_iterations, 10);
    EXPECT_EQ(s.sweep_above, 0.0f);
  }
}

TEST(PhysicsSettingsTest, TheProjectFileLoads) {
  PhysicsSettings s;
  const auto errors = s.load_file(std::string(TRESSRUN_SOURCE_ASSETS) + "/physics.json");
  ASSERT_TRUE(errors.empty()) << errors[0].to_string();
  EXPECT_EQ(s.layer_named("loose_bodies"), 11);
  // A file that cannot be opened counts as an error, not as a file with nothing set.
  EXPECT_FALSE(PhysicsSettings().load_file("/no/such/physics.json").empty());
}

}  // namespace
}  // namespace tr
