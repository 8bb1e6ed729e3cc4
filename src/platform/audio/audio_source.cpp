/*
 * Exposes a sound's settings as fields, checks them, and passes them to the mixer found through
 * the scene context. Enabling the component and calling play directly end in the same request.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/mixer.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_context.h"

namespace tr {

void AudioSource::visit_fields(FieldVisitor& v) {
  v.field("sound", sound);
  v.field("play_on_enable", play_on_enable);
  v.field("pitch", pitch);
  v.field("volume", volume);
}

void AudioSource::validate(ContentErrors& errors) const {
  if (sound.empty()) errors.add("sound", "expected the name of a sound");
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(pitch >= 0.05f && pitch <= 8)) errors.add("pitch", "expected 0.05..8");
  if (!(volume >= 0 && volume <= 4)) errors.add("volume", "expected 0..4");
}

void AudioSource::on_enable() {
  if (play_on_enable) play();
}

void AudioSource::play() {
  // Silent where no mixer is provided.
  if (Mixer* mixer = context().service<Mixer>()) mixer->play(sound, pitch, volume);
}

}  // namespace tr
