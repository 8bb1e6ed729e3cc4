#include "platform/anim/animator.h"

#include "platform/scene/fields.h"

namespace tr {

void Animator::visit_fields(FieldVisitor& v) {
  v.field("speed", speed);
}

void Animator::set_bool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
}

bool Animator::get_bool(std::string_view name) const {
  const auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::play(std::string_view state) {
  requested_ = std::string(state);
  state_ = requested_;
}

}  // namespace tr
