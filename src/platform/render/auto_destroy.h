// AutoDestroy: removes its object (with its children) once it has been live for `seconds` of
// scaled game time, counted frame by frame. Hit effects and confetti carry one so that they
// clean up after themselves.
#pragma once

#include "platform/scene/component.h"

namespace tr {

class AutoDestroy : public Component {
 public:
  float seconds = 2;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void update() override;

  float elapsed() const { return elapsed_; }

 private:
  float elapsed_ = 0;
};

}  // namespace tr
