// finish: builds the row of 41 finish steps when the level starts, each with its multiplier
// label (1.0 to 5.0) and a colour that drifts through a fixed palette along the row. Lives in
// the level's finish section; the steps become children of the game manager's CurLevel.
#pragma once

#include "common/game_flow.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tr {

class finish : public Component {
 public:
  TemplateRef stup;      // the step template, carrying a stup component
  Vec3 addpos{0, 0, 1};  // offset from one step to the next
  Ref<GameFlow> GM;      // found at start through the tag "GM"
  Ref<GameObject> Cam;   // found at start through the tag "MainCamera"

  static constexpr int kSteps = 41;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
};

}  // namespace tr
