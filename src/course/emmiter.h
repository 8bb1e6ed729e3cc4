// emmiter: a spawner that instantiates `inst` at its own position, at the scene root, once
// every `clock` + 1 physics steps (the first on its step `clock` + 1).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace tr {

class emmiter : public Component {
 public:
  TemplateRef inst;
  int clock = 0;  // the period is clock + 1 physics steps; 0 or below spawns every step

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void fixed_update() override;

 private:
  int timer = 0;  // steps since the last spawn
};

}  // namespace tr
