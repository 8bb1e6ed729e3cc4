// Callouts: short HUD labels that answer the game's notes, so each event reads at a glance:
// "+" by the hair gauge for a balm, "-" for a cut or a shave, "+1" by the coin counter for a
// stickman knocked down, "x4.7" below the middle of the screen (clear of the steps round the boss),
// in the colour of the step the boss lands on. Each label rises, swells in and fades out, then is
// removed. Presentation only: it hears the notes and changes nothing in play.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/note_inbox.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class Text;
class UIRect;

class Callouts : public Component {
 public:
  struct Look {
    std::string text;
    Vec2 anchor;    // in the HUD, 0..1 of the screen
    Vec2 position;  // from the anchor, in HUD units
    float font_size = 48;
    ColorRGBA color{1, 1, 1, 1};
    float seconds = 0.8f;
    float rise = 90;  // HUD units over its life
  };
  // What a note shows, if anything ("boss_land:4.7" shows "x4.7").
  static bool look_for(const std::string& note, Look& out);

  void awake() override;
  void update() override;

 private:
  struct Live {
    Ref<UIRect> rect;
    Ref<Text> text;
    Vec2 from;
    float age = 0;
    float seconds = 1;
    float rise = 0;
    float font_size = 48;
    float alpha = 1;
  };
  void show(const Look& look);
  // The landed step's colour, for its "x4.7".
  std::optional<ColorRGBA> landing_color(const std::string& multiplier) const;

  NoteInbox inbox_;
  std::vector<Live> live_;
  double last_shave_ = -1e9;
};

}  // namespace tr
