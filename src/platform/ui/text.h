// Text: a label drawn with the UI font, either on the screen canvas (in its UIRect, or in the
// rectangle of its nearest UI ancestor) or in the 3D scene (world_space: on its object, in the
// plane through the object's position across its forward axis, depth-tested against the scene).
// A world-space label keeps the object's up axis as its up and reads left to right for the
// camera from either side, so it is never seen mirrored.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

enum class TextAlign { left = 0, center = 1, right = 2 };

class Text : public Component {
 public:
  float font_size = 48;  // em size: pixels on screen; in world space 100 = one world unit
  ColorRGBA color{1, 1, 1, 1};
  int align = 1;  // TextAlign; a world-space label is aligned on its object's position
  bool world_space = false;
  ColorRGBA outline{0, 0, 0, 0.6f};  // alpha 0 turns the outline off

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void on_enable() override;
  void on_disable() override;

  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }
  TextAlign alignment() const;

 private:
  std::string text_;
};

}  // namespace tr
