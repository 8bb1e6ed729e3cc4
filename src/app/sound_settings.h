// SoundSettings: the title scene's sound effects, music and vibration switches. Reads the saved
// choice when it starts, and its three buttons flip one, save it in the key-value store
// ("SoundEffects", "Music", "Haptics": 1 on, 0 off; on when never saved) and apply it to the
// mixer (the vibrations read it as they come); the buttons' labels show the state.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class KeyValueStore;
class Mixer;
class Text;

struct SoundChoice {
  bool effects = true;
  bool music = true;
  bool haptics = true;
};

SoundChoice read_sound_settings(const KeyValueStore& store);
void write_sound_settings(KeyValueStore& store, SoundChoice choice);
void apply_sound_settings(Mixer& mixer, SoundChoice choice);

class SoundSettings : public Component {
 public:
  Ref<Text> EffectsLabel;
  Ref<Text> MusicLabel;
  Ref<Text> HapticsLabel;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;

  void ToggleSoundEffects();
  void ToggleMusic();
  void ToggleHaptics();

  const SoundChoice& choice() const { return choice_; }

 private:
  void save_and_apply();
  void show();

  SoundChoice choice_;
};

}  // namespace tr
