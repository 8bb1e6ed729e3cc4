// AudioSource: a panel that shows plays its sound, each time it shows; one that does not play
// on enable waits for its Play operation; bad fields are refused by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// Rendering moves the mixer forward, so each call hears the stretch right after the previous one
// and the order of calls matters. The result is the largest magnitude, so 0 means that each sample
// was exactly zero.
float loudest_of_next(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames));
  mixer.render(out.data(), frames);
  float p = 0;
  for (float x : out)
    p = std::max(p, std::abs(x));
  return p;
}

struct Stage {
  Stage() {
    SoundBank bank;
    Sound chime;
    chime.name = "chime";
    Tone t;
    t.freq = 880;
    // At 48000 samples a second, 0.1 s is 4800 frames, exactly one of the stretches the tests
    // render.
    t.length = 0.1f;
    chime.tones = {t};
    bank.sounds = {chime};
    // The bank goes in before the start, because a mixer that is already playing refuses a new
    // one.
    EXPECT_TRUE(t_.engine.audio().set_bank(bank).empty());
    t_.engine.audio().start(48000);
    // Both templates begin inactive, so a test chooses the moment of enabling with
    // set_active(true).
    t_.add_template("panel", R"({"name": "panel", "active": false,
      "components": [{"type": "AudioSource", "sound": "chime"}]})");
    t_.add_template("quiet", R"({"name": "quiet", "active": false,
      "components": [{"type": "AudioSource", "sound": "chime", "play_on_enable": false}]})");
  }
  Mixer& mixer() { return t_.engine.audio(); }
  test::TestEngine t_;
};

TEST(AudioSource, PlaysEachTimeItsObjectShows) {
  Stage stage;
  Scene scene(stage.t_.engine);
  GameObject* panel = scene.instantiate(*stage.t_.engine.templates().find("panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(loudest_of_next(stage.mixer(), 4800), 0.0f) << "hidden: silent";
  panel->set_active(true);
  EXPECT_GT(loudest_of_next(stage.mixer(), 4800), 0.1f);
  EXPECT_EQ(loudest_of_next(stage.mixer(), 4800), 0.0f) << "the chime is over";
  // Nothing is rendered between hiding and showing, so the sound heard next can only come from
  // this second showing.
  panel->set_active(false);
  panel->set_active(true);
  EXPECT_GT(loudest_of_next(stage.mixer(), 4800), 0.1f) << "shown again, heard again";
}

TEST(AudioSource, WithoutPlayOnEnableItWaitsForPlay) {
  Stage stage;
  Scene scene(stage.t_.engine);
  GameObject* quiet = scene.instantiate(*stage.t_.engine.templates().find("quiet"));
  ASSERT_NE(quiet, nullptr);
  quiet->set_active(true);
  EXPECT_EQ(loudest_of_next(stage.mixer(), 4800), 0.0f);
  auto* source = quiet->get_component<AudioSource>();
  // Play is looked up by name in the registry and then called on the component, so the test also
  // covers its registration.
  const auto* play = stage.t_.engine.registry().find_method(*source, "Play");
  ASSERT_NE(play, nullptr);
  (*play)(*source);
  EXPECT_GT(loudest_of_next(stage.mixer(), 4800), 0.1f);
}

TEST(AudioSource, BadFieldsAreRefusedByName) {
  test::TestEngine t;
  // The text itself is accepted; the bad values are reported only by validate().
  ASSERT_TRUE(t.engine.templates()
                  .add_text("bad", R"({"name": "panel", "components": [
        {"type": "AudioSource", "sound": "", "pitch": 0, "volume": -1}]})")
                  .empty());
  const auto errors = t.engine.templates().validate(t.engine);
  std::vector<std::string> fields;
  for (const auto& e : errors) {
    // The path names the object, "panel", not the template, "bad".
    EXPECT_EQ(e.object_path, "panel");
    fields.push_back(e.field);
  }
  // Comparing whole vectors fixes the order of the errors too, and rules out extra ones.
  EXPECT_EQ(fields, (std::vector<std::string>{"AudioSource.sound", "AudioSource.pitch",
                                              "AudioSource.volume"}));
}

}  // namespace
}  // namespace tr
