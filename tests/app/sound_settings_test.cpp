// The title scene's sound and vibration switches: they start on, their labels show the state, a
// tap flips one, and the choice survives a restart through the store's file, beside the game's
// own keys.
// The saved choice is applied to the mixer at start-up, before any scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/game_sounds.h"
#include "app/sound_settings.h"
#include "platform/app/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// Each test gets its own data directory, named from the process id and the test's name, so tests
// and parallel runs don't read each other's saves. Within one test every launch shares that
// directory, which is what makes a second launch act as a restart.
class SoundSettingsTest : public ::testing::Test {
 protected:
  SoundSettingsTest()
      : dir_(fs::temp_directory_path() /
             ("tressrun-sound-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Clears what an earlier run with the same process id may have left; a directory that isn't
    // there is no error.
    fs::remove_all(dir_);
  }
  ~SoundSettingsTest() override { fs::remove_all(dir_); }

  // A fresh process: the engine, the game's sounds installed, then the title scene.
  std::unique_ptr<test::TestEngine> launch() {
    EngineConfig c;
    c.assets_dir = TRESSRUN_SOURCE_ASSETS;
    c.data_dir = dir_;
    // The caller owns the engine. Letting the pointer go out of scope ends that run, and the next
    // launch knows only what reached the data directory.
    auto t = std::make_unique<test::TestEngine>(c);
    EXPECT_TRUE(t->engine.load_content().empty());
    EXPECT_TRUE(install_game_sounds(t->engine).empty());
    return t;
  }
  static Scene& open_title(test::TestEngine& t) {
    EXPECT_TRUE(t.engine.scenes().load_now("title"));
    Scene& title = *t.engine.scenes().active();
    // The labels are read only after these two steps. The reference returned belongs to the
    // engine's scene manager, so it must not be used after t is gone.
    t.step(title, 2);
    return title;
  }
  // Finds a switch by the method it calls, not by its object's name. With no match it throws after
  // recording the failure, because there is no button to return a reference to.
  static Button& button(Scene& title, const std::string& method) {
    for (Button* b : title.find_components<Button>())
      if (b->method == method) return *b;
    ADD_FAILURE() << "no button calls " << method;
    throw std::runtime_error("no button");
  }
  static std::string label(Button& b) {
    return b.game_object().get_components_in_children<Text>().front()->text();
  }
  // The saved file as raw text. If it can't be opened the result is an empty string, so a search
  // in it fails the test.
  std::string file_text() const {
    std::ifstream in(dir_ / "save.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

TEST_F(SoundSettingsTest, TheChoiceSurvivesARestartBesideTheGamesKeys) {
  {
    auto t = launch();
    t->engine.store().set_int("IndLevel", 4);
    t->engine.store().set_int("Money", 120);
    // Writes the game's own keys. The test never calls save again after the tap below, so the
    // switch's new value has to reach the file without its help.
    ASSERT_TRUE(t->engine.store().save());
    Scene& title = open_title(*t);
    Button& effects = button(title, "ToggleSoundEffects");
    Button& music = button(title, "ToggleMusic");
    EXPECT_EQ(label(effects), "SOUND: ON");
    EXPECT_EQ(label(music), "MUSIC: ON");
    EXPECT_FALSE(t->engine.audio().muted(Channel::effects));
    ASSERT_TRUE(effects.click());
    EXPECT_EQ(label(effects), "SOUND: OFF");
    EXPECT_EQ(label(music), "MUSIC: ON");
    EXPECT_TRUE(t->engine.audio().muted(Channel::effects));
    EXPECT_FALSE(t->engine.audio().muted(Channel::music));
  }
  // The file holds the key, a space and the value, with 0 for off.
  EXPECT_NE(file_text().find("SoundEffects 0"), std::string::npos) << file_text();
  {
    auto t = launch();
    // Applied at start-up, before the title scene is there.
    EXPECT_TRUE(t->engine.audio().muted(Channel::effects));
    EXPECT_FALSE(t->engine.audio().muted(Channel::music));
    EXPECT_EQ(t->engine.store().get_int("IndLevel"), 4);
    EXPECT_EQ(t->engine.store().get_int("Money"), 120);
    Scene& title = open_title(*t);
    EXPECT_EQ(label(button(title, "ToggleSoundEffects")), "SOUND: OFF");
    EXPECT_EQ(label(button(title, "ToggleHaptics")), "BUZZ: ON");
    // From the saved state of effects off, music on and vibration on, one tap each leaves effects
    // 1, music 0 and haptics 0 for the third launch to find.
    ASSERT_TRUE(button(title, "ToggleMusic").click());
    ASSERT_TRUE(button(title, "ToggleSoundEffects").click());
    ASSERT_TRUE(button(title, "ToggleHaptics").click());
    EXPECT_EQ(label(button(title, "ToggleHaptics")), "BUZZ: OFF");
  }
  {
    auto t = launch();
    EXPECT_FALSE(t->engine.audio().muted(Channel::effects));
    EXPECT_TRUE(t->engine.audio().muted(Channel::music));
    Scene& title = open_title(*t);
    EXPECT_EQ(label(button(title, "ToggleSoundEffects")), "SOUND: ON");
    EXPECT_EQ(label(button(title, "ToggleMusic")), "MUSIC: OFF");
    EXPECT_EQ(label(button(title, "ToggleHaptics")), "BUZZ: OFF");
    EXPECT_EQ(t->engine.store().get_int("IndLevel"), 4);
    EXPECT_EQ(t->engine.store().get_int("Money"), 120);
    EXPECT_EQ(t->engine.store().get_int("SoundEffects"), 1);
    EXPECT_EQ(t->engine.store().get_int("Music"), 0);
    EXPECT_EQ(t->engine.store().get_int("Haptics"), 0);
  }
}

TEST_F(SoundSettingsTest, SwitchingEffectsOffSilencesTheGamesNotes) {
  auto t = launch();
  Scene& title = open_title(*t);
  Mixer& mixer = t->engine.audio();
  ASSERT_TRUE(button(title, "ToggleMusic").click());  // only the effects are listened to here
  mixer.start(48000);
  // Notes one event and returns the peak of the next 4800 samples, a tenth of a second at 48000
  // Hz. No engine step comes between, so the note must reach the mixer at once.
  auto loudness_after = [&](const char* note) {
    t->engine.note(note);
    std::vector<float> out(4800);
    mixer.render(out.data(), static_cast<int>(out.size()));
    float p = 0;
    for (float x : out)
      p = std::max(p, std::abs(x));
    return p;
  };
  EXPECT_GT(loudness_after("balm"), 0.05f);
  ASSERT_TRUE(button(title, "ToggleSoundEffects").click());
  // This note has no sound of its own, so the call only moves the mixer on by 0.1 s. Without it
  // the tail of the fade could count in the next peak, which must be exactly zero.
  loudness_after("saved");  // the fade to silence
  EXPECT_EQ(loudness_after("balm"), 0.0f);
  mixer.stop();
}

TEST(SoundChoice, UnsavedMeansOnAndAnyNonZeroIsOn) {
  // An empty store, as on a first run: a missing key reads as on. The 7 below shows that on means
  // anything but 0, not just the 1 a switch saves.
  KeyValueStore store;
  EXPECT_TRUE(read_sound_settings(store).effects);
  EXPECT_TRUE(read_sound_settings(store).music);
  EXPECT_TRUE(read_sound_settings(store).haptics);
  store.set_int("SoundEffects", 0);
  store.set_int("Music", 7);
  store.set_int("Haptics", 0);
  EXPECT_FALSE(read_sound_settings(store).effects);
  EXPECT_TRUE(read_sound_settings(store).music);
  EXPECT_FALSE(read_sound_settings(store).haptics);
}

}  // namespace
}  // namespace tr
