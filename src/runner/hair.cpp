/*
 * Simulates the hair as a chain driven by two lengths, a target and a shown one. grow, cut and
 * shave only change the target and restart the wobble; fixed_update later clamps the target, moves
 * the shown length after it and places the segments. Placement runs from the root outwards,
 * because each segment is positioned and shaped from the one before it.
 */
#include "runner/hair.h"

#include <cmath>

#include "common/spinmode.h"
#include "common/tags.h"
#include "platform/app/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "runner/player.h"

namespace tr {

void hair::visit_fields(FieldVisitor& v) {
  v.field("hairbone", hairbone);
  v.field("length", length);
  v.field("lengthcurrent", lengthcurrent);
  v.field("stiffness", stiffness);
  v.field("a", a);
  v.field("b", b);
  v.field("c", c);
  v.field("hairbouns", hairbouns);
  v.field("PL", PL);
}

void hair::validate(ContentErrors& errors) const {
  if (a == 0)
    errors.add("a", "must not be 0: segment k of the thickness profile uses the phase k / a");
  if (hairbone.empty()) errors.add("hairbone", "needs at least one segment");
}

void hair::start() {
  if (GameObject* runner = scene().find_with_tag(tags::Player))
    PL = runner->get_component<player>();
}

bool hair::chain_intact() const {
  if (hairbone.empty()) return false;
  for (const auto& s : hairbone)
    if (!s) return false;
  return true;
}

// Sets both lengths, so no easing is left to do, and ignores wind. The stored positions are set
// along with the transforms, or the next step would pull the segments from their old places. The
// wobble amplitude is kept.
void hair::FixHair(float len) {
  length = len;
  lengthcurrent = len;
  if (!chain_intact()) return;
  const Transform& root = transform();
  hairsigment& first = *hairbone[0];
  first.hairbonepos = root.position() + root.up() * length;
  first.transform().set_position(first.hairbonepos);
  for (size_t k = 1; k < hairbone.size(); ++k) {
    const Transform& prev = hairbone[k - 1]->transform();
    hairsigment& seg = *hairbone[k];
    seg.hairbonepos = prev.position() + prev.up() * length;
    seg.transform().set_position(seg.hairbonepos);
    apply_profile(static_cast<int>(k));
  }
}

// The amplitude is replaced, not added to: at a target of 0.6 it becomes 0.015 + 0.05 = 0.065.
void hair::grow(float amount) {
  hairbouns = 0.015f + (lengthcurrent - 0.1f) * 0.1f;
  lengthcurrent = lengthcurrent + amount;
}

// The target may drop below 0 here, as from 0.02 to -0.01333, until the next playing step clamps
// it.
void hair::cut() {
  hairbouns = 0.025f + (lengthcurrent - 0.1f) * 0.1f;
  lengthcurrent = lengthcurrent - 0.03333f;
}

// No constant part, so a trimmer barely shakes the hair: 0.005 at a target of 0.6.
void hair::shave() {
  hairbouns = (lengthcurrent - 0.1f) * 0.01f;
  lengthcurrent = lengthcurrent - 0.005f;
}

void hair::fixed_update() {
  if (!PL || !PL->playing()) return;
  lengthcurrent = clamp(lengthcurrent, 0.0f, 1.6f);
  length = approach(length, lengthcurrent, 0.1f);
  const float t = static_cast<float>(engine().time().time);
  // The wobble goes into the length itself, so the next step eases from the displaced value. At 13
  // radians a second it swings about twice a second.
  length = length + std::sin(13.0f * t) * hairbouns;
  // Halves the amplitude in about 23 steps.
  hairbouns = hairbouns / 1.03f;
  // Full stiffness up to a shown length of 0.3, then falling: at 1.6 it is 0.75 / 2.3, about 0.33,
  // so long hair trails more. The whirl keeps 0.75 at any length.
  stiffness = 0.75f / clamp(length + 0.7f, 1.0f, 3.0f);
  if (PL->mode() == Whirl) stiffness = 0.75f;

  if (!chain_intact()) return;
  const Transform& root = transform();
  hairsigment& first = *hairbone[0];
  const Vec3 target0 = root.position() + root.up() * length + first.wind * length;
  first.hairbonepos = approach(first.hairbonepos, target0, stiffness);
  first.transform().set_position(first.hairbonepos);
  for (size_t k = 1; k < hairbone.size(); ++k) {
    const Transform& prev = hairbone[k - 1]->transform();
    hairsigment& seg = *hairbone[k];
    const Vec3 target = prev.position() + prev.up() * length + seg.wind * length;
    seg.hairbonepos = approach(seg.hairbonepos, target, stiffness);
    seg.transform().set_position(seg.hairbonepos);
    apply_profile(static_cast<int>(k));
  }
}

void hair::apply_profile(int k) {
  const int n = static_cast<int>(hairbone.size());
  Transform& seg = hairbone[k]->transform();
  // The last two segments copy their predecessor's scale, so calls must come in rising k. With 10
  // segments, 1 to 7 are computed and 8 and 9 repeat 7.
  if (k < n - 2) {
    const float s = std::sin(b + static_cast<float>(k) / a);
    // At a shown length of 0.1 the scale is 1. With a = 1, b = 0, c = 1 and length 1.1, segment 1
    // gets 1 + sin(1), about 1.84, in x and y.
    seg.set_local_scale(Vec3(1 + c * s * (length - 0.1f), 1 + s * (length - 0.1f), 1));
  } else {
    seg.set_local_scale(hairbone[k - 1]->transform().local_scale());
  }
}

}  // namespace tr
