/*
 * Keeps three on/off choices in step between the key-value store, the mixer and the button labels.
 * The free functions read, write and apply a SoundChoice without needing the component. The
 * component loads its own copy in start(), and after that each toggle changes one flag and passes
 * through save_and_apply().
 */
#include "app/sound_settings.h"

#include "platform/app/engine.h"
#include "platform/audio/mixer.h"
#include "platform/core/kv_store.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace tr {

namespace {
// These strings name values in players' saved data; changing one would orphan the stored choice
// and bring that switch back to on.
constexpr const char* kEffectsKey = "SoundEffects";
constexpr const char* kMusicKey = "Music";
constexpr const char* kHapticsKey = "Haptics";
}  // namespace

// Any non-zero value counts as on, and the default of 1 makes a missing key read as on.
SoundChoice read_sound_settings(const KeyValueStore& store) {
  return {store.get_int(kEffectsKey, 1) != 0, store.get_int(kMusicKey, 1) != 0,
          store.get_int(kHapticsKey, 1) != 0};
}

void write_sound_settings(KeyValueStore& store, SoundChoice choice) {
  store.set_int(kEffectsKey, choice.effects ? 1 : 0);
  store.set_int(kMusicKey, choice.music ? 1 : 0);
  store.set_int(kHapticsKey, choice.haptics ? 1 : 0);
}

// The mixer stores mutes, so each choice is inverted. Haptics have no channel here and are not
// applied.
void apply_sound_settings(Mixer& mixer, SoundChoice choice) {
  mixer.set_muted(Channel::effects, !choice.effects);
  mixer.set_muted(Channel::music, !choice.music);
}

void SoundSettings::visit_fields(FieldVisitor& v) {
  v.field("EffectsLabel", EffectsLabel);
  v.field("MusicLabel", MusicLabel);
  v.field("HapticsLabel", HapticsLabel);
}

void SoundSettings::validate(ContentErrors& errors) const {
  if (!EffectsLabel) errors.add("EffectsLabel", "needs the Text of the sound effects button");
  if (!MusicLabel) errors.add("MusicLabel", "needs the Text of the music button");
  if (!HapticsLabel) errors.add("HapticsLabel", "needs the Text of the vibration button");
}

// The choice is read first because both the mixer and the labels are set from it.
void SoundSettings::start() {
  choice_ = read_sound_settings(engine().store());
  apply_sound_settings(engine().audio(), choice_);
  show();
}

void SoundSettings::ToggleSoundEffects() {
  choice_.effects = !choice_.effects;
  save_and_apply();
}

void SoundSettings::ToggleMusic() {
  choice_.music = !choice_.music;
  save_and_apply();
}

void SoundSettings::ToggleHaptics() {
  choice_.haptics = !choice_.haptics;
  save_and_apply();
}

// All three keys are written from choice_, even though one flag changed. The save comes after the
// writes so that it includes them.
void SoundSettings::save_and_apply() {
  KeyValueStore& store = engine().store();
  write_sound_settings(store, choice_);
  store.save();
  apply_sound_settings(engine().audio(), choice_);
  show();
}

// A missing label is skipped, so the switches still work without their text.
void SoundSettings::show() {
  if (EffectsLabel) EffectsLabel->set_text(choice_.effects ? "SOUND: ON" : "SOUND: OFF");
  if (MusicLabel) MusicLabel->set_text(choice_.music ? "MUSIC: ON" : "MUSIC: OFF");
  if (HapticsLabel) HapticsLabel->set_text(choice_.haptics ? "BUZZ: ON" : "BUZZ: OFF");
}

}  // namespace tr
