// TitleRecords: the title's line of progress: the level to play, the levels cleared and the
// coins earned, and below it the bests. Read from the store when the title starts.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class Text;

class TitleRecords : public Component {
 public:
  Ref<Text> Progress;
  Ref<Text> Bests;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
};

}  // namespace tr
