#include "app/BraidDraw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "common/spinmode.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/step_blend.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "runner/braid.h"
#include "runner/hair.h"
#include "runner/player.h"

namespace tr {

namespace {
// Lobes lean this far either way from the braid's line, so the plait's crossings show.
constexpr float kLeanDegrees = 26;
// Lobes are this much fuller than the braid's strands were, since one plait replaces the
// strands' swollen middles.
constexpr float kBulk = 1.3f;
// How many lobe lengths each lobe covers: they overlap into one surface.
constexpr float kOverlap = 2.2f;

Vec3 catmull_rom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float s) {
  const float s2 = s * s, s3 = s2 * s;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * s3);
}

float smooth(float x) {
  x = clamp01(x);
  return x * x * (3 - 2 * x);
}
}  // namespace

void BraidDraw::visit_fields(FieldVisitor& v) {
  v.field("lobes", lobes);
  v.field("taper", taper);
  v.field("hang_seconds", hang_seconds);
  v.field("flash_seconds", flash_seconds);
}

void BraidDraw::validate(ContentErrors& errors) const {
  if (lobes < 2 || lobes > 200) errors.add("lobes", "must be 2-200");
  if (!(taper >= 0 && taper < 1)) errors.add("taper", "must be 0 or more and below 1");
  if (!(hang_seconds > 0)) errors.add("hang_seconds", "must be above 0");
  if (!(flash_seconds >= 0)) errors.add("flash_seconds", "must not be below 0");
}

void BraidDraw::awake() {
  inbox_.listen(engine());
}

void BraidDraw::start() {
  chain_ = game_object().get_component<hair>();
  style_ = game_object().get_component<braid>();
  // The plait is drawn here; the braid's strands still follow the chain, unseen.
  if (style_)
    for (const auto& strand : style_->strands)
      if (strand)
        if (auto* r = strand->get_component<MeshRenderer>()) r->visible = false;
  if (auto shared = context().find_material("runner_hair"))
    material_ = shared->clone("braid_drawn");
  for (int k = 0; k < lobes; ++k) {
    GameObject& o = scene().create_object("lobe", &transform());
    MeshRenderer& r = o.add_component<MeshRenderer>();
    r.mesh = "sphere";
    r.flat = false;
    if (material_) r.set_shared_material(material_);
    lobes_.emplace_back(&o);
  }
}

BraidDraw::Curve::Curve(const std::vector<Vec3>& points) : points_(points), at_(points.size(), 0) {
  for (size_t i = 1; i < points.size(); ++i)
    at_[i] = at_[i - 1] + distance(points[i - 1], points[i]);
}

Vec3 BraidDraw::Curve::at(float t) const {
  const std::vector<Vec3>& points = points_;
  if (points.empty()) return Vec3(0);
  if (points.size() == 1) return points[0];
  const float total = at_.back();
  if (!(total > 1e-6f)) return points[0];
  const float want = clamp01(t) * total;
  size_t i = 0;
  while (i + 2 < points.size() && at_[i + 1] < want)
    ++i;
  const float span = at_[i + 1] - at_[i];
  const float s = span > 1e-6f ? clamp01((want - at_[i]) / span) : 0;
  const Vec3& p1 = points[i];
  const Vec3& p2 = points[i + 1];
  const Vec3 p0 = i > 0 ? points[i - 1] : 2.0f * p1 - p2;
  const Vec3 p3 = i + 2 < points.size() ? points[i + 2] : 2.0f * p2 - p1;
  return catmull_rom(p0, p1, p2, p3, s);
}

std::vector<Vec3> BraidDraw::hanging(const Vec3& root, const Vec3& behind, float spacing, int count,
                                     float floor) {
  std::vector<Vec3> out{root};
  Vec3 p = root;
  const Vec3 back = normalized_or_zero(Vec3(behind.x, 0, behind.z));
  for (int k = 0; k < count; ++k) {
    // Out behind the head first, then down the back, then along the ground.
    const float bend = glm::radians(15.0f + 70.0f * std::min(1.0f, static_cast<float>(k) / 5));
    p += (back * std::cos(bend) - Vec3(0, std::sin(bend), 0)) * spacing;
    if (p.y < floor) p.y = floor;
    out.push_back(p);
  }
  return out;
}

std::vector<Vec3> BraidDraw::drawn_points() const {
  // Where the head and the segments are drawn this frame (between their last two step poses),
  // so the plait stays on the head that is drawn.
  const StepBlend blend = StepBlend::of(scene());
  const Vec3 root(drawn_world(transform(), blend)[3]);
  std::vector<Vec3> chain{root};
  for (const auto& seg : chain_->hairbone)
    if (seg) chain.push_back(Vec3(drawn_world(seg->transform(), blend)[3]));
  if (running_ >= 1) return chain;
  const player* runner = chain_->PL.get();
  const Vec3 behind = runner ? -runner->transform().forward() : Vec3(0, 0, -1);
  const float floor = (runner ? runner->transform().position().y : root.y - 1.7f) + 0.06f;
  const std::vector<Vec3> hang =
      hanging(root, behind, chain_->shown_length(), static_cast<int>(chain.size()) - 1, floor);
  const float w = smooth(running_);
  for (size_t i = 0; i < chain.size(); ++i)
    chain[i] = hang[i] + (chain[i] - hang[i]) * w;
  return chain;
}

void BraidDraw::late_update() {
  if (!chain_) return;
  const float dt = engine().time().delta_time;
  for (const std::string& note : inbox_.take())
    if (note == "cut" || note == "shave") flash_ = flash_seconds;
  flash_ = std::max(0.0f, flash_ - dt);
  // Waiting for the first touch the chain stands stiff out of the head; it only trails once
  // the runner moves.
  const bool trailing = chain_->PL && chain_->PL->playing() && chain_->PL->mode() != Ready;
  running_ = clamp01(running_ + (trailing ? dt : -dt) / hang_seconds);

  if (material_)
    if (auto shared = context().find_material("runner_hair")) {
      const ColorRGBA c = shared->color();
      const float f = flash_seconds > 0 ? 0.75f * flash_ / flash_seconds : 0;
      material_->set_color(
          ColorRGBA{c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a});
    }

  const std::vector<Vec3> points = drawn_points();
  const Curve curve(points);
  const float total = curve.length();
  const float width = style_ ? style_->width : 0.34f;
  const float depth = style_ ? style_->depth : 0.16f;
  const Vec3 facing = transform().rotation() * Vec3(0, 0, 1);
  const float step = 1.0f / static_cast<float>(lobes_.size());
  for (size_t k = 0; k < lobes_.size(); ++k) {
    if (!lobes_[k]) continue;
    Transform& lobe = lobes_[k]->transform();
    const float t = (static_cast<float>(k) + 0.5f) * step;
    const Vec3 tangent = normalized_or_zero(curve.at(t + step * 0.5f) - curve.at(t - step * 0.5f));
    const Vec3 line = glm::dot(tangent, tangent) > 0 ? tangent : Vec3(0, -1, 0);
    // The flat side faces the root's z, made square to the line (its x when z runs along it).
    Vec3 normal = facing - line * glm::dot(facing, line);
    if (glm::dot(normal, normal) < 1e-6f) normal = transform().rotation() * Vec3(1, 0, 0);
    normal = normalized_or_zero(normal - line * glm::dot(normal, line));
    const float thick = 1 - taper * t;
    const float extent = std::max(total * step * kOverlap, width * thick * 0.8f);
    // A long lobe leans less, so its ends stay within the braid's width: a plait, not a zigzag.
    const float most = std::asin(std::min(1.0f, 0.35f * width * thick / (0.5f * extent)));
    const float lean = std::min(glm::radians(kLeanDegrees), most) * (k % 2 == 0 ? 1.0f : -1.0f);
    const Rotation tilt(glm::angleAxis(lean, normal));
    lobe.set_position(curve.at(t));
    lobe.set_rotation(tilt * Rotation::look(normal, line));
    lobe.set_local_scale(
        Vec3(kBulk * width * thick, extent, kBulk * depth * (0.6f + 0.4f * thick)));
  }
}

}  // namespace tr
