// ScreenShake: jolts the drawn view when the boss is launched and when it lands, on the camera
// of its object. It writes only the camera's view_jolt, which the renderer alone reads, so the
// camera's transform, and with it play and the traces, stay as they were.
#pragma once

#include <string>

#include "app/note_inbox.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

class ScreenShake : public Component {
 public:
  float launch_amplitude = 0.18f;  // view units at the start of the launch's shake
  float launch_seconds = 0.35f;
  float land_amplitude = 0.35f;
  float land_seconds = 0.55f;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void awake() override;
  void late_update() override;

  // The jolt `age` seconds into a shake of `seconds` from `amplitude`: a quick wobble in the
  // view's plane, dying away to nothing at its end.
  static Vec3 jolt(float age, float seconds, float amplitude);

 private:
  void begin_shake(float amplitude, float seconds);

  NoteInbox inbox_;
  float age_ = 0;
  float seconds_ = 0;
  float amplitude_ = 0;
};

}  // namespace tr
