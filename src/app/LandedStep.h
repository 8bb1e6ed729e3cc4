// LandedStep: lights up the finish step the boss lands on. When the landing is noted it finds
// the step whose label reads the landed multiplier and pulses the step's own colour towards
// white, then leaves it brighter than its neighbours, so the landing reads from afar. The HUD's
// "x4.7" callout takes the same step's colour through step_color(). Presentation only.
#pragma once

#include <optional>
#include <string_view>

#include "app/note_inbox.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class MeshRenderer;
class Scene;

class LandedStep : public Component {
 public:
  float pulse_seconds = 1.2f;
  float pulses = 3;
  float lit = 0.35f;  // how far towards white the step stays once the pulses are over

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void awake() override;
  void update() override;

  // The block of the finish step labelled `multiplier` ("4.7"), if the scene has one.
  static MeshRenderer* find_block(const Scene& scene, std::string_view multiplier);
  // That block's colour as the level gave it.
  static std::optional<ColorRGBA> step_color(const Scene& scene, std::string_view multiplier);
  // Towards white by `amount` (0..1) of the way.
  static ColorRGBA lighten(const ColorRGBA& c, float amount);
  // How far towards white the step is `age` seconds after the landing.
  float glow(float age) const;
  // The lit step's own colour, before it was lit; none before a landing.
  std::optional<ColorRGBA> landed_color() const;

 private:
  NoteInbox inbox_;
  Ref<MeshRenderer> block_;
  ColorRGBA base_;
  float age_ = 0;
};

}  // namespace tr
