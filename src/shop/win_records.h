// WinRecords: the records lines of the win screen. When the game manager shows the win screen it
// hands over the level just won: the records in the store take it in (saved with the level's
// progress by the game manager's save that follows), and two labels say how the landing and the
// level's coins stand against the bests ("NEW BEST!").
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "shop/records.h"

namespace tr {

class Text;

class WinRecords : public Component {
 public:
  Ref<Text> LandingLabel;
  Ref<Text> CoinsLabel;
  ColorRGBA BestColor{1, 0.85f, 0.2f, 1};  // a label that reports a new best
  ColorRGBA PlainColor{1, 1, 1, 0.9f};

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;

  void level_won(const WonLevel& won);
  const NewBests& last_bests() const { return bests_; }

 private:
  NewBests bests_;
};

}  // namespace tr
