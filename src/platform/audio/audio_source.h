// AudioSource: plays a sound of the engine's mixer when its object shows (a win or lose panel)
// or when a button or event calls its Play operation. Placed in scenes and templates.
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace tr {

class AudioSource : public Component {
 public:
  std::string sound;  // a name in the mixer's sound bank
  bool play_on_enable = true;
  float pitch = 1;
  float volume = 1;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void on_enable() override;
  void play();
};

}  // namespace tr
