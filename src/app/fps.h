// fps: a label showing the frame rate of a single frame, refreshed on the first frame after
// more than 30 physics steps. No physics steps (time scale 0) means no refresh.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class Text;

class fps : public Component {
 public:
  Ref<Text> text;
  int timer = 0;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void fixed_update() override;
  void update() override;
};

}  // namespace tr
