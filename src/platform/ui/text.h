// Text: a label drawn with the UI font, either on the screen canvas (in its UIRect) or in the
// 3D scene (world_space: centred on its object, facing along the object's forward axis).
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

enum class TextAlign { left = 0, center = 1, right = 2 };

class Text : public Component {
 public:
  float font_size = 48;  // pixels on screen; world units x 100 in world space
  ColorRGBA color{1, 1, 1, 1};
  int align = 1;  // TextAlign
  bool world_space = false;
  ColorRGBA outline{0, 0, 0, 0.6f};  // alpha 0 turns the outline off

  void visit_fields(FieldVisitor& v) override;

  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace tr
