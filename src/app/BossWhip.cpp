/*
 * Shows a short-lived whip made of a fixed set of sphere lobes, created hidden at the start and
 * reused for each launch. A "boss_launch" note sets the age to 0; every late update then finds the
 * two ends, advances the age and lays the lobes along a swinging curve between them. When the time
 * is up or an end can't be found, the lobes are hidden.
 */
#include "app/BossWhip.h"

#include <cmath>
#include <string>

#include "common/game_flow.h"
#include "common/tags.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/step_blend.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "runner/hair.h"

namespace tr {

void BossWhip::visit_fields(FieldVisitor& v) {
  v.field("lobes", lobes);
  v.field("seconds", seconds);
  v.field("thickness", thickness);
  v.field("wave", wave);
}

void BossWhip::validate(ContentErrors& errors) const {
  if (lobes < 2 || lobes > 200) errors.add("lobes", "must be 2-200");
  if (!(seconds > 0)) errors.add("seconds", "must be above 0");
  if (!(thickness > 0)) errors.add("thickness", "must be above 0");
}

void BossWhip::awake() {
  inbox_.listen(engine());
}

void BossWhip::start() {
  for (int k = 0; k < lobes; ++k) {
    GameObject& o = scene().create_object("whip", &transform());
    MeshRenderer& r = o.add_component<MeshRenderer>();
    r.mesh = "sphere";
    r.flat = false;
    r.set_shared_material(context().find_material("runner_hair"));
    r.visible = false;
    lobes_.emplace_back(&o);
  }
}

// Returns false when the hair, its last segment or the boss is missing. `from` may already be
// written by then, so use the ends only on true.
bool BossWhip::ends(Vec3& from, Vec3& to) const {
  GameObject* root = scene().find_with_tag(tags::RootHair);
  const hair* chain = root ? root->get_component<hair>() : nullptr;
  if (!chain || chain->hairbone.empty() || !chain->hairbone.back()) return false;
  // Where they are drawn this frame, so the whip stays on the hair and the boss on screen.
  const StepBlend blend = StepBlend::of(scene());
  auto drawn = [&](const Transform& t) { return Vec3(drawn_world(t, blend)[3]); };
  from = drawn(chain->hairbone.back()->transform());
  GameObject* gm = scene().find_with_tag(tags::GM);
  const GameFlow* flow = gm ? gm->get_component<GameFlow>() : nullptr;
  GameObject* boss = flow ? flow->boss() : nullptr;
  if (!boss) return false;
  // The boss flies as a ragdoll: aim at the middle of its bodies.
  const auto bodies = boss->get_components_in_children<Rigidbody>();
  if (bodies.empty()) {
    to = drawn(boss->transform());
    return true;
  }
  // The average of the body positions, so one flung limb moves the aim only by its share.
  to = Vec3(0);
  for (const Rigidbody* b : bodies)
    to += b->transform().position();
  to /= static_cast<float>(bodies.size());
  return true;
}

Vec3 BossWhip::point(const Vec3& from, const Vec3& to, const Vec3& side, float u, float age) const {
  const float t = clamp01(age / seconds);
  // A wave runs from the hair to the boss and dies down as the whip straightens.
  const float swing = wave * (1 - t) * std::sin(kPi * u) * std::sin(2 * kPi * (1.5f * u - 2 * t));
  // sin(pi * u) pins both ends. Halfway along at age 0 the swing is -wave, and at t = 1 it is
  // gone.
  return from + (to - from) * u + side * swing;
}

void BossWhip::late_update() {
  for (const std::string& note : inbox_.take())
    if (note == "boss_launch") age_ = 0;
  Vec3 from, to;
  // The age is tested before it advances, so a launch noted this frame shows at once. ends() runs
  // only while the whip is live, and from and to are set whenever `out` is true.
  const bool out = age_ >= 0 && age_ < seconds && ends(from, to);
  if (age_ >= 0) age_ += engine().time().delta_time;
  for (const auto& lobe : lobes_)
    if (lobe)
      if (auto* r = lobe->get_component<MeshRenderer>()) r->visible = out;
  if (!out) return;
  const Vec3 line = to - from;
  Vec3 side = glm::cross(normalized_or_zero(line), Vec3(1, 0, 0));
  // The cross product vanishes when the whip runs along x or both ends coincide; up is used then.
  if (glm::dot(side, side) < 1e-6f) side = Vec3(0, 1, 0);
  side = normalized_or_zero(side);
  const float n = static_cast<float>(lobes_.size());
  // Thins away over its last third.
  const float life = clamp01((seconds - age_) / (seconds / 3));
  for (size_t k = 0; k < lobes_.size(); ++k) {
    if (!lobes_[k]) continue;
    const float u = (static_cast<float>(k) + 0.5f) / n;
    // Each lobe spans its own 1/n of the curve: with 28 lobes the first runs from u = 0 to 1/28.
    // Missing lobes still count in n, so the rest keep their places.
    const Vec3 a = point(from, to, side, u - 0.5f / n, age_);
    const Vec3 b = point(from, to, side, u + 0.5f / n, age_);
    const float thick = thickness * (1 - 0.6f * u) * life;
    Transform& t = lobes_[k]->transform();
    t.set_position((a + b) * 0.5f);
    t.set_rotation(Rotation::look(side, normalized_or_zero(b - a)));
    // Stretched to 1.8 times its span so neighbours overlap, and never shorter than it is thick.
    t.set_local_scale(Vec3(thick, std::max(distance(a, b) * 1.8f, thick), thick));
  }
}

}  // namespace tr
