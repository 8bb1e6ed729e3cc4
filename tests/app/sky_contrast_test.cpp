// Keeping a prop apart from the sky: under a sky of nearly its own colour the watched material
// shows its fallback, under the other skies its own colour again.
#include "app/SkyContrast.h"

#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "support/test_engine.h"

namespace tr {
namespace {

TEST(SkyContrast, APropTooLikeTheSkyShowsItsFallbackThere) {
  test::TestEngine t;
  ASSERT_EQ(t.engine.materials().load_text(R"({
      "sky": {"shader": "sky", "_FogColor": [0, 0.53, 1, 1]},
      "afro": {"shader": "lit", "_Color": [0.55, 0.12, 0.85, 1]}})",
                                           "m"),
            "");
  auto sky = t.engine.materials().find("sky");
  auto afro = t.engine.materials().find("afro");
  Scene scene(t.engine);
  SkyContrast& keep = scene.create_object("effects").add_component<SkyContrast>();
  keep.sky = sky;
  keep.material = afro;
  keep.fallback = {1, 0.62f, 0.1f, 1};
  const ColorRGBA own = afro->color();

  const struct {
    ColorRGBA sky;
    bool melts;
  } cases[] = {
      {{0, 0.53f, 1, 1}, false},         // blue
      {{0.67f, 0, 1, 1}, true},          // purple: the afro's own hue
      {{0.98f, 0.41f, 0.6f, 1}, false},  // pink
      {{0.55f, 0.12f, 0.85f, 1}, true},  // exactly its colour
      {{0, 0.53f, 1, 1}, false},         // and back
  };
  for (const auto& c : cases) {
    sky->set_color("_FogColor", c.sky);
    t.step(scene);
    EXPECT_EQ(afro->color(), c.melts ? keep.fallback : own)
        << c.sky.r << " " << c.sky.g << " " << c.sky.b;
  }
}

TEST(SkyContrast, TheDifferenceIsTheDistanceBetweenColours) {
  EXPECT_FLOAT_EQ(SkyContrast::difference({0, 0, 0, 1}, {1, 1, 1, 0}), std::sqrt(3.0f));
  EXPECT_FLOAT_EQ(SkyContrast::difference({0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 0}), 0);
  EXPECT_FLOAT_EQ(SkyContrast::difference({0.5f, 0, 0, 1}, {0, 0, 0, 1}), 0.5f);
}

}  // namespace
}  // namespace tr
